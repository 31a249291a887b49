// The journal of passports: the list, its filters and count, correction in
// the passport editor and the reports' opening.
#include "objects/passport.h"
#include "objects/passportjournal.h"
#include "platform/ui/screenshot.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "shell/launch.h"
#include "shell/mainlogic.h"
#include "shell/objectkinds.h"
#include "shell/routines.h"
#include "tests/objects/objfixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

using namespace objtest;
using namespace objects;

namespace {

// Checks the journal's list, counter, window and report launches over five passports inserted by
// hand. The filters live partly in the logic object (the inspector) and partly in globals:
// ObjectKindFilter, and Global.subordinate_raion with Global.tip_bd. A changed filter reaches the
// list only when sql_execute() runs, which the window does on opening and on its apply button.
// Correction and reports open other windows by registered names, so TearDown removes those openers
// and resets the department globals.
class PassportJournal : public ObjectsTest {
protected:
    void SetUp() override
    {
        ObjectsTest::SetUp();
        // Replaces the 9 left by the base SetUp; the correction test expects to find this 0 again
        // afterwards.
        Global.Tag = 0;
        // The tests compare complete lists of UNI, so other passports must not remain.
        exec("delete from OB_PASPORT_OBJ");
        passport(1, kOwn, 1, "1721001", "Петренко А.В.");
        passport(2, kOwn, 2, "1721002", "Петренко А.В.");
        passport(3, kOwn, 4, "2301004", "Шевченко О.И.");
        // The same object number and code as passport 1 in another department, so a list that
        // ignored ID_RAION would show it.
        passport(4, kNeighbour, 1, "1721001", "Петренко А.В.");
        passport(5, kOwn, 999, "9991999", "Шевченко О.И."); // its object is gone
    }
    void TearDown() override
    {
        unregisterWindowOpener(QStringLiteral("TPKB_FORM"));
        unregisterWindowOpener(QStringLiteral("TFmWait"));
        Global.tip_bd = 0;
        Global.subordinate_raion.clear();
        ObjectsTest::TearDown();
    }
    void passport(int uni, int raion, int objectCod, const char* ident, const char* fam)
    {
        exec("insert into OB_PASPORT_OBJ (ID_RAION, UNI, OBJCT_COD, COD_IDENT, TYPE_OBJ, FAM) values (:R, :U, :O, :C, "
             "16, :F)",
             {{"R", raion}, {"U", uni}, {"O", objectCod}, {"C", QString::fromLatin1(ident)},
              {"F", QString::fromUtf8(fam)}});
    }
    // Walks the dataset to its end and leaves the cursor there, so a caller that needs a row must
    // locate it afterwards. Sorting keeps the tests independent of the list's own order.
    QList<int> unis(db::Dataset& d)
    {
        QList<int> out;
        d.first();
        while (!d.eof()) {
            out << d.value(QStringLiteral("UNI")).toInt();
            d.next();
        }
        std::sort(out.begin(), out.end());
        return out;
    }
};

TEST_F(PassportJournal, FiltersAndCount)
{
    PassportJournalLogic l(dm());
    struct Case {
        const char* name;
        const char* inspector;
        ObjectKinds kinds;
        QList<int> listed;
    };
    // Passport 5 has no object, yet it counts for the department and for its inspector; a kind
    // filter leaves it out. In the last case the inspector has passports, but none on an object of
    // kind 230.
    const Case cases[] = {
        {"the own department", "", {}, {1, 2, 3, 5}},
        {"an inspector", "Шевченко О.И.", {}, {3, 5}},
        {"an inspector without passports", "Бондаренко В.А.", {}, {}},
        {"a kind", "", ObjectKinds{172}, {1, 2}},
        {"a kind and an inspector", "Петренко А.В.", ObjectKinds{230}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The kind is read from the global and the inspector from the logic, so both are set
        // before sql_execute().
        ObjectKindFilter = c.kinds;
        l.setInspector(QString::fromUtf8(c.inspector));
        l.sql_execute();
        const QList<int>& expected = c.listed;
        EXPECT_EQ(unis(l.list()), expected);
        EXPECT_EQ(l.count(), expected.size());
        // The wording does not bend with the number: an empty list reads "Всего 0 паспортов КБ".
        EXPECT_EQ(l.countText(), QStringLiteral("Всего %1 паспортов КБ").arg(expected.size()));
    }
    // A missing object's passport is listed with empty object columns.
    ObjectKindFilter.clear();
    l.setInspector(QString());
    l.sql_execute();
    ASSERT_TRUE(l.list().locate(QStringLiteral("UNI"), 5));
    EXPECT_TRUE(l.list().value(QStringLiteral("OBJCT_NAME")).isNull());
    ASSERT_TRUE(l.list().locate(QStringLiteral("UNI"), 1));
    // The fixture gives each passport type 16, and T_O shows that type's text.
    EXPECT_EQ(l.list().value(QStringLiteral("T_O")).toString(), QStringLiteral("Общеобразовательные учреждения"));
}

TEST_F(PassportJournal, RegionalDatabaseListsTheTickedDepartments)
{
    // With 3 here the list follows the ticked departments and not just the own one.
    Global.tip_bd = 3;
    TSubordinateR& s = Global.subordinate_raion;
    s.clear();
    // Names, codes and ticks are parallel lists joined by index. Index 0 stands for all
    // departments and has the code 0.
    s.List_nameraion << QStringLiteral("Все районы") << QStringLiteral("Один") << QStringLiteral("Другой");
    s.List_codraion << QStringLiteral("0") << QString::number(kOwn) << QString::number(kNeighbour);
    PassportJournalLogic l(dm());
    // A tick on index 0 alone lists both departments, so passport 4 joins the own four.
    const std::pair<QStringList, QList<int>> cases[] = {
        {{QStringLiteral("Y"), QStringLiteral("N"), QStringLiteral("N")}, {1, 2, 3, 4, 5}},
        {{QStringLiteral("N"), QStringLiteral("N"), QStringLiteral("Y")}, {4}},
        {{QStringLiteral("N"), QStringLiteral("Y"), QStringLiteral("N")}, {1, 2, 3, 5}},
    };
    for (const auto& [flags, listed] : cases) {
        s.List_checkraion = flags;
        l.sql_execute();
        EXPECT_EQ(unis(l.list()), listed) << flags.join(QLatin1Char(',')).toStdString();
    }
}

TEST_F(PassportJournal, TickedDepartmentsWaitForApply)
{
    Global.tip_bd = 3;
    TSubordinateR& s = Global.subordinate_raion;
    s.clear();
    s.List_nameraion << QStringLiteral("Все районы") << QStringLiteral("Один") << QStringLiteral("Другой");
    s.List_codraion << QStringLiteral("0") << QString::number(kOwn) << QString::number(kNeighbour);
    // Only the neighbour is ticked at the start, which gives the count of 1: passport 4.
    s.List_checkraion = QStringList{QStringLiteral("N"), QStringLiteral("N"), QStringLiteral("Y")};
    TFmStatPB f;
    f.show();
    EXPECT_TRUE(f.Panel_raion->isVisible());
    EXPECT_EQ(f.logic().count(), 1);
    // Ticking the own department in the box stores the ticks; the list waits.
    f.ComboBox_raion->setChecked(1, true);
    // The flag marks ticks that are not applied yet; the apply button clears it.
    EXPECT_TRUE(Global.check_raion_on);
    EXPECT_EQ(s.List_checkraion, (QStringList{QStringLiteral("N"), QStringLiteral("Y"), QStringLiteral("Y")}));
    EXPECT_EQ(f.logic().count(), 1);
    f.BitBtn_apply->click();
    // Four passports of the own department and one of the neighbour.
    EXPECT_EQ(f.logic().count(), 5);
    EXPECT_FALSE(Global.check_raion_on);
}

TEST_F(PassportJournal, TheWindowShowsAKindFilterLeftByAnotherWindow)
{
    // Set before the window is built, which must take the filter over and tick its box.
    ObjectKindFilter = ObjectKinds{172};
    TFmStatPB f;
    f.show();
    EXPECT_TRUE(f.CheckBox_vid->isChecked());
    EXPECT_EQ(f.logic().count(), 2);
    EXPECT_EQ(f.StatusBar1->text(), QStringLiteral("Всего 2 паспортов КБ"));
    EXPECT_FALSE(f.Panel_raion->isVisible());
    // Clearing the kind waits for "Применить".
    f.SpeedButton_clear_vid->click();
    EXPECT_FALSE(f.CheckBox_vid->isChecked());
    // The button empties the global filter at once, but the list keeps its 2 rows until it is
    // applied.
    EXPECT_TRUE(ObjectKindFilter.isEmpty());
    EXPECT_EQ(f.logic().count(), 2);
    f.BitBtn_apply->click();
    EXPECT_EQ(f.StatusBar1->text(), QStringLiteral("Всего 4 паспортов КБ"));
    // Lets pending layout and paint events run before the picture is taken.
    QApplication::processEvents();
    EXPECT_TRUE(ui::saveScreenshot(&f, qEnvironmentVariable("KESTOR_SHOTS", env_->root()) +
                                           QStringLiteral("/passportjournal.png")));
}

TEST_F(PassportJournal, CorrectionOpensThePassportOfTheRow)
{
    // A second passport of the school: the editor opens on the row's one.
    passport(6, kOwn, 1, "1721001", "Шевченко О.И.");
    registerPassportWindow();
    PassportJournalLogic l(dm());
    l.sql_execute();
    ASSERT_TRUE(l.list().locate(QStringLiteral("UNI"), 6));
    // Filled by the callback while correct() runs and checked after it returns.
    int shownUni = 0, tagWhileShown = 0;
    messages().dialogs.push_back([&](QDialog* d) {
        auto* f = dynamic_cast<TPKB_FORM*>(d);
        EXPECT_NE(f, nullptr);
        // EXPECT_NE does not stop the callback, so the pointer is tested again before use.
        if (f)
            shownUni = f->logic().passports().value(QStringLiteral("UNI")).toInt();
        tagWhileShown = Global.Tag;
        return int(QDialog::Rejected);
    });
    l.correct();
    EXPECT_EQ(shownUni, 6);
    // correct() sets 70 for the time the editor is open, then puts the earlier value back and
    // leaves OBJ closed.
    EXPECT_EQ(tagWhileShown, 70);
    EXPECT_EQ(Global.Tag, 0);
    EXPECT_FALSE(dm().OBJ().isOpen());
    EXPECT_TRUE(spravki().isEmpty());

    // A passport whose object is gone.
    ASSERT_TRUE(l.list().locate(QStringLiteral("UNI"), 5));
    // No dialog is queued for this call: the refusal must come before an editor opens.
    l.correct();
    EXPECT_EQ(spravki(), QStringList{QStringLiteral("Объект не найден")});
    EXPECT_EQ(Global.Tag, 0);
}

TEST_F(PassportJournal, ReportsOpenTheWaitWindowForTheDepartment)
{
    // Statistics and summary share one caption, so only the "report" option tells the wait window
    // which to write.
    const std::tuple<PassportReport, const char*, const char*> cases[] = {
        {PassportReport::Register, "register", "Печать обобщеных сведений ПКБ"},
        {PassportReport::Statistics, "statistics", "Печать статистических сведений"},
        {PassportReport::Summary, "summary", "Печать статистических сведений"},
    };
    for (const auto& [kind, name, caption] : cases) {
        const OpenContext ctx = PassportJournalLogic::reportContext(kind);
        EXPECT_EQ(ctx.caption, QString::fromUtf8(caption));
        EXPECT_EQ(ctx.options.value(QStringLiteral("report")).toString(), QString::fromLatin1(name));
        EXPECT_FALSE(ctx.options.value(QStringLiteral("singleObject")).toBool());
        EXPECT_EQ(ctx.options.value(QStringLiteral("ID_RAION")).toInt(), kOwn);
        EXPECT_EQ(ctx.options.value(QStringLiteral("raionName")).toString(),
                  value("select FULL_NAME from DISP_RAION where COD=:C", {{"C", kOwn}}).toString());
    }
    // The menu's journal is registered with its reports.
    registerPassportJournalWindows();
    EXPECT_TRUE(hasWindowOpener(QStringLiteral("TFmStatPB")));
    EXPECT_TRUE(hasWindowOpener(QStringLiteral("TFmWait")));
    // TearDown removes the two other openers but not this one.
    unregisterWindowOpener(QStringLiteral("TFmStatPB"));
}

} // namespace
