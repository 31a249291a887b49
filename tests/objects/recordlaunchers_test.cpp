// The object card's launchers of the per-object record windows, with the
// real windows: an empty and a filled list, the refusals, the context.
#include "objects/automatics.h"
#include "objects/civildefence.h"
#include "objects/emergencies.h"
#include "objects/objectcard.h"
#include "objects/recordwindows.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "tests/objects/objfixture.h"
#include "tests/support/appenv.h"

#include <QDate>
#include <vector>

using namespace objtest;
using objects::Launcher;

namespace {

// Runs four launchers of the object card against their real windows, one case per launcher with
// its table, a seed row and the window expected. run() queues a dialog handler, starts the
// launcher and reports which window came up and the Tag seen inside it; the tests compare that
// with the questions, messages and stored rows. The tests share the opened factory and the
// process-wide Global, so a value changed there has to be put back. Launchers that ask before
// opening an empty list also go through a second suite, which covers the refusals.
struct LauncherCase {
    Launcher launcher;
    const char* table;
    const char* insert;     // one row of the factory (:R department)
    const char* windowName; // objectName of the window
    int page;
    const char* question;   // first line of the offer; empty: the window shows without one
    int tagInside;
};

// Tag inside the window is 10 for SR_PPA and CHS_OBG and 9 for the two GO tables, while 9 is
// expected after each launch. The empty question marks the launcher whose window opens on an empty
// list too. Each insert binds just :R, so the seed row lands in the department that rows() counts.
const LauncherCase kCases[] = {
    {Launcher::FireAutomatics, "SR_PPA",
     "insert into SR_PPA (ID_RAION, UNI, COD_IDENT, TIP, KOL_PPA, T_SOST, DAT_P) values (:R, 1, '1021011', 1, 1, 1, "
     "current_date)",
     "PPA_FORM", objects::kPageEknd, "", 10},
    {Launcher::CivilDefenceObjects, "GO_OBJCT",
     "insert into GO_OBJCT (ID_RAION, UNI, OBJCT_COD, NOM, VID) values (:R, 1, 11, 1, 1)", "Form_objct_GO",
     objects::kPageGngo, "Информация по объектам(сооружениям ГО)", 9},
    {Launcher::CivilDefenceProperty, "GO_VESHI",
     "insert into GO_VESHI (ID_RAION, UNI, OBJCT_COD, NOM, VID) values (:R, 1, 11, 1, 1)", "Form_go_veshi",
     objects::kPageGngo, "Информация по имуществу ГО", 9},
    {Launcher::Emergencies, "CHS_OBG",
     "insert into CHS_OBG (ID_RAION, UNI, COD_IDENT, DATE_ZVK) values (:R, 1, '1021011', current_date)", "CHS_FORM",
     objects::kPageChs, "Информация о ЧС", 10},
};

class RecordLaunchers : public ObjectsTest, public ::testing::WithParamInterface<LauncherCase> {
protected:
    void SetUp() override
    {
        ObjectsTest::SetUp();
        objects::registerObjectRecordWindows();
        openObject(kFactory);
    }
    // Openers are registered under class names with a leading T and outlive the test object, so
    // they are removed here, including two that no case launches. The flag is reset here too, so a
    // test that stops halfway does not leave it at 1.
    void TearDown() override
    {
        for (const char* c : {"TPPA_FORM", "TForm_objct_GO", "TForm_go_veshi", "TCHS_FORM", "Tvodopr_form",
                              "TMemo_form"})
            unregisterWindowOpener(QString::fromLatin1(c));
        Global.Flags_karta_zemk = 0;
        ObjectsTest::TearDown();
    }
    // Runs the launcher; returns the window's objectName and the Tag inside when it was shown.
    std::pair<QString, int> run(const LauncherCase& c, objects::TKOD_FORM& card)
    {
        // An empty name and -1 stand for "no window"; the handler overwrites both while the window
        // is up.
        std::pair<QString, int> shown{QString(), -1};
        messages().dialogs.push_back([&](QDialog* d) {
            shown = {d->objectName(), Global.Tag};
            return int(QDialog::Accepted);
        });
        card.runLauncher(c.launcher, c.page, QStringLiteral("Btn"));
        // A launcher that was refused or answered No leaves its handler unused. Left in the queue,
        // it could run on a later dialog and write through a reference to a local that no longer
        // exists.
        if (shown.first.isEmpty())
            messages().dialogs.clear();
        return shown;
    }
    // The table name is joined into the text because SQL cannot bind a name; the department is
    // bound.
    qint64 rows(const LauncherCase& c)
    {
        return count(QStringLiteral("select count(*) from ") + QString::fromLatin1(c.table) +
                         QStringLiteral(" where ID_RAION=:R"),
                     {{"R", kOwn}});
    }
};

TEST_P(RecordLaunchers, AFilledListOpensAtOnce)
{
    const LauncherCase c = GetParam();
    exec(QString::fromUtf8(c.insert), {{"R", kOwn}});
    objects::TKOD_FORM card;
    const auto [name, tag] = run(c, card);
    EXPECT_EQ(name, QString::fromLatin1(c.windowName));
    EXPECT_EQ(tag, c.tagInside);
    EXPECT_TRUE(questions().isEmpty());
    EXPECT_EQ(rows(c), 1);
    // Checked after the window has closed: for SR_PPA the handler saw 10, and 9 must be back here.
    EXPECT_EQ(Global.Tag, 9);
    EXPECT_EQ(Global.typ_nadzor, 0);
}

TEST_P(RecordLaunchers, AnEmptyListOffersAFirstRecord)
{
    const LauncherCase c = GetParam();
    objects::TKOD_FORM card;
    // This No is meant for the offer of a first record. The SR_PPA launcher asks nothing, so its
    // window appears in spite of it.
    messages().answers = {false};
    auto shown = run(c, card);
    const QString q = QString::fromUtf8(c.question);
    if (q.isEmpty()) {
        // The window offers its rows itself.
        EXPECT_EQ(shown.first, QString::fromLatin1(c.windowName));
        EXPECT_TRUE(questions().isEmpty());
        EXPECT_EQ(rows(c), 0);
        return;
    }
    EXPECT_TRUE(shown.first.isEmpty());
    // An assertion that stops the test, because the next line indexes the first question.
    ASSERT_EQ(questions().size(), 1);
    EXPECT_EQ(questions()[0], q + QStringLiteral("\rна данном объекте ОТСУТСТВУЕТ\rВвести НОВУЮ ЗАПИСЬ ?"));
    EXPECT_EQ(rows(c), 0);
    EXPECT_EQ(Global.Tag, 9);

    // Second try with the same card: Yes stores the first record, so one row exists although the
    // handler entered nothing.
    messages().answers = {true};
    shown = run(c, card);
    EXPECT_EQ(shown.first, QString::fromLatin1(c.windowName));
    EXPECT_EQ(shown.second, c.tagInside);
    EXPECT_EQ(rows(c), 1);
    EXPECT_EQ(Global.Tag, 9);
}

// The launchers whose empty list offers a first record.
class OfferingLaunchers : public RecordLaunchers {};

std::vector<LauncherCase> offeringCases()
{
    std::vector<LauncherCase> cases;
    // Tests the first character of the question. SR_PPA has an empty one and drops out, which
    // leaves three of the four cases.
    for (const LauncherCase& c : kCases)
        if (*c.question)
            cases.push_back(c);
    return cases;
}

TEST_P(OfferingLaunchers, NewRecordsAreRefusedToTheLimitedUserAndInThePortableDatabase)
{
    const LauncherCase c = GetParam();
    objects::TKOD_FORM card;
    Global.Flags_karta_zemk = 1;
    EXPECT_TRUE(run(c, card).first.isEmpty());
    Global.Flags_karta_zemk = 0;
    // The flag is back at 0 by now, so this second refusal can come from tip_bd alone.
    Global.tip_bd = 99;
    EXPECT_TRUE(run(c, card).first.isEmpty());
    Global.tip_bd = 1;
    const QString q = QString::fromUtf8(c.question) + QStringLiteral("\rна данном объекте ОТСУТСТВУЕТ");
    const QString caption = QStringLiteral("Отказано в доступе!: ");
    // Compares the whole list, so each of the two runs must have produced exactly one message, in
    // this order, each with its own reason.
    EXPECT_EQ(messages().captioned(ui::MessageKind::Plain),
              (QStringList{caption + q + QStringLiteral(" У вас недостаточно прав для создания новой записи."),
                           caption + q +
                               QStringLiteral(". В мобильной базе данных создание записи доступно только из "
                                              "соответствующей проверки.")}));
    EXPECT_EQ(rows(c), 0);
    EXPECT_EQ(Global.Tag, 9);
}

// Another user deleted the object while this card still showed it: the
// first record offered is refused with a plain message, nothing to load, and
// nothing is stored.
TEST_P(OfferingLaunchers, AnObjectAnotherUserDeletedTakesNoFirstRecord)
{
    const LauncherCase c = GetParam();
    objects::TKOD_FORM card;
    testing_support::writtenElsewhere(dm(), {QStringLiteral("delete from OBJCT where ID_RAION=:R and OBJCT_COD=:O")},
                                      {{QStringLiteral("R"), kOwn}, {QStringLiteral("O"), kFactory}});
    messages().answers = {true};
    // The launch may end in db::Abort or return normally; both are accepted, and the checks below
    // decide the outcome.
    try {
        run(c, card);
    } catch (const db::Abort&) {
        // told in a box already
    }
    EXPECT_EQ(warnings(), QStringList{QStringLiteral("Объект, к которому относится запись, удалил другой "
                                                     "пользователь. Запись не сохранена.")});
    ASSERT_EQ(questions().size(), 1) << "the offer of a first record only";
    EXPECT_EQ(rows(c), 0);
}

// The two suites are instantiated separately: four cases for the two general tests and three for
// the two offering tests, 14 runs in all.
INSTANTIATE_TEST_SUITE_P(Windows, RecordLaunchers, ::testing::ValuesIn(kCases));
INSTANTIATE_TEST_SUITE_P(Windows, OfferingLaunchers, ::testing::ValuesIn(offeringCases()));

} // namespace
