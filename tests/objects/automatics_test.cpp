// The fire-protection automatics of an object: numbering, tabs, the
// "needed" flag, copying the organisations, the roles, the journal's
// context and the closing check.
#include "objects/automatics.h"
#include "objects/recordwindows.h"
#include "platform/ui/binder.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "shell/pickers.h"
#include "shell/spravform.h"
#include "tests/objects/objfixture.h"

#include <QLabel>
#include <QCheckBox>
#include <QDate>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>

using namespace objtest;
using objects::AutomaticsLogic;
using objects::TPPA_FORM;

namespace {

// Every test starts with the school as the current object and Global.Tag at 10, which gives the
// window with tabs; the journal test switches to 90 before building its form.
class Automatics : public ObjectsTest {
protected:
    void SetUp() override
    {
        ObjectsTest::SetUp();
        Global.Tag = 10;
        Global.tip_numeric = 2; // numbers per department
        openObject(kSchool);
    }
    void TearDown() override
    {
        // The picker set by the roles test captures that test's locals by reference, so it must
        // not outlive the test.
        pickers::setOrganisationPicker({});
        ObjectsTest::TearDown();
    }
    // Inserts one installation for the school, with extra columns from more: an entry N_PR adds
    // the column N_PR, the placeholder :N_PR and its value. Columns already in the fixed list must
    // not be repeated there, as the insert would name them twice; tests change KOL_PPA, T_SOST or
    // NADO with a later update instead. DAT_P and DAT_Y get the same date.
    void addInstallation(int uni, int tip, const QVariantMap& more = {})
    {
        QString cols = QStringLiteral("ID_RAION, UNI, COD_IDENT, TIP, KOL_PPA, T_SOST, DAT_P, DAT_Y, NADO");
        QString vals = QStringLiteral(":R, :U, :C, :T, 1, 1, :D, :D, 'N'");
        QVariantMap p{{"R", kOwn}, {"U", uni}, {"C", kSchoolCode}, {"T", tip}, {"D", QDate(2024, 5, 6)}};
        for (auto it = more.begin(); it != more.end(); ++it) {
            cols += QStringLiteral(", ") + it.key();
            vals += QStringLiteral(", :") + it.key();
            p.insert(it.key(), it.value());
        }
        exec(QStringLiteral("insert into SR_PPA (") + cols + QStringLiteral(") values (") + vals + QStringLiteral(")"),
             p);
    }
    // Walks the whole dataset and leaves it at the end, so a caller that needs a particular row
    // has to position it again.
    QList<int> listed(db::Dataset& d, const char* field)
    {
        QList<int> out;
        d.first();
        while (!d.eof()) {
            out << d.field(QString::fromLatin1(field)).asInt();
            d.next();
        }
        return out;
    }
};

TEST_F(Automatics, NumbersRunPerYearAndDepartmentWhateverTheSupervisionType)
{
    const int year = QDate::currentDate().year();
    // Another department's and last year's numbers do not count.
    exec("insert into SERIAL_NOM (TABLE_NAME, TYP_NADZOR, ID_RAION, NOM_GOD, NOM) values ('SR_PPA', 0, :R, :Y, 40)",
         {{"R", kNeighbour}, {"Y", year}});
    // Had either of these counters been picked up, the first number would be 41 or 18 and not 1.
    exec("insert into SERIAL_NOM (TABLE_NAME, TYP_NADZOR, ID_RAION, NOM_GOD, NOM) values ('SR_PPA', 0, :R, :Y, 17)",
         {{"R", kOwn}, {"Y", year - 1}});
    TPPA_FORM f;
    AutomaticsLogic& l = f.logic();
    QList<int> numbers;
    // The supervision type changes with every new installation, yet the numbers must go on as 1,
    // 2, 3; a counter kept per type would give 1 three times.
    for (int t : {1, 2, 3}) {
        Global.typ_nadzor = quint8(t);
        f.BtnNew->click();
        numbers << l.installations().field("NOMER").asInt();
        EXPECT_EQ(l.installations().field("GOD").asInt(), year);
    }
    // Global outlives the test, so the type is put back before anything else reads it.
    Global.typ_nadzor = 0;
    EXPECT_EQ(numbers, (QList<int>{1, 2, 3}));
    db::Dataset& s = l.installations();
    EXPECT_EQ(s.field("TIP").asInt(), 1); // the tab's first kind
    EXPECT_EQ(s.field("KOL_PPA").asInt(), 1);
    EXPECT_EQ(s.field("T_SOST").asInt(), 1);
    EXPECT_EQ(s.field("NADO").asString(), QStringLiteral("N"));
    EXPECT_EQ(s.field("FAM").asString(), Global.who_rab);
    // No post() is called in this test, so the rows counted here were stored by the window's own
    // handling of the button.
    EXPECT_EQ(count("select count(*) from SR_PPA where ID_RAION=:R and COD_IDENT=:C", {{"R", kOwn}, {"C", kSchoolCode}}),
              3);
}

// What one tab must show: the installations it lists, out of the eight inserted by the test, and
// the kinds it offers for choice.
struct TabCase {
    int tab;
    QList<int> rows;  // TIP of the listed installations
    QList<int> kinds; // COD offered
};

class AutomaticsTabs : public Automatics, public ::testing::WithParamInterface<TabCase> {};

TEST_P(AutomaticsTabs, ATabListsAndOffersOnlyItsKinds)
{
    const TabCase c = GetParam();
    int uni = 500;
    // The kinds are picked from the edges of each tab's set, so each of the eight rows belongs to
    // exactly one tab and a shifted boundary shows up as a missing or extra row.
    for (int tip : {1, 9, 10, 12, 16, 17, 18, 19})
        addInstallation(++uni, tip);
    TPPA_FORM f;
    ASSERT_NE(f.TabControl1, nullptr);
    f.TabControl1->setCurrentIndex(c.tab);
    EXPECT_EQ(f.logic().tab(), c.tab);
    EXPECT_EQ(listed(f.logic().installations(), "TIP"), c.rows);
    EXPECT_EQ(listed(f.logic().kinds(), "COD"), c.kinds);
}

// The third tab is not a continuous range: 10, 11 and 17 lie on both sides of the second tab's 12
// to 16. The four sets do not overlap and make 9 + 5 + 3 + 2 = 19 kinds, the number the journal
// test expects without tabs.
INSTANTIATE_TEST_SUITE_P(Tabs, AutomaticsTabs,
                         ::testing::Values(TabCase{0, {1, 9}, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
                                           TabCase{1, {12, 16}, {12, 13, 14, 15, 16}},
                                           TabCase{2, {10, 17}, {10, 11, 17}}, TabCase{3, {18, 19}, {18, 19}}));

TEST_F(Automatics, NeededInstallationClearsTheDateAndHidesTheOrganisations)
{
    addInstallation(501, 2);
    TPPA_FORM f;
    // isHidden() is used because the form is never shown: isVisible() would be false for all
    // widgets, while isHidden() tells only what was hidden explicitly.
    EXPECT_FALSE(f.GroupPlanner->isHidden());
    f.CheckNado->click();
    db::Dataset& s = f.logic().installations();
    EXPECT_TRUE(s.field("DAT_Y").isNull());
    EXPECT_EQ(s.field("NADO").asString(), QStringLiteral("Y"));
    for (QWidget* w : QList<QWidget*>{f.GroupPlanner, f.GroupInstall, f.GroupServicing, f.PanelNotes, f.DBEditDAT_Y})
        EXPECT_TRUE(w->isHidden()) << w->objectName().toStdString();
    // The second click brings the groups and the N flag back. The cleared date is not checked
    // again, so nothing here promises its return.
    f.CheckNado->click();
    EXPECT_FALSE(f.GroupPlanner->isHidden());
    EXPECT_EQ(s.field("NADO").asString(), QStringLiteral("N"));
}

TEST_F(Automatics, CopyingFromAnInstallerOnlyRowTakesTheInstallerAlone)
{
    // The source has an installer but neither planner nor servicing organisation. DAT_TO and
    // PLOSAD are filled on purpose, to show that they are left behind even when they hold values.
    addInstallation(501, 3,
                    {{"INN_INSTALL", "2310031475"},
                     {"DAT_PROEKT", QDate(2023, 4, 1)},
                     {"N_PR", "15/2"},
                     {"DAT_TO", QDate(2023, 5, 1)},
                     {"PLOSAD", "д-12"}});
    addInstallation(502, 4, {{"INN_PLANNER", "2309001660"}});
    exec("update SR_PPA set NADO='Y' where UNI=502 and ID_RAION=:R", {{"R", kOwn}}); // marked missing: not offered
    exec("update SR_PPA set T_SOST=3 where UNI=501 and ID_RAION=:R", {{"R", kOwn}});
    TPPA_FORM f;
    int offered = -1;
    // The handler plays the user in the selection window, which opens during the click on BtnCopy,
    // so it has to be queued first. Its return value serves as the dialog's result.
    messages().dialogs.push_back([&](QDialog* d) {
        auto* p = dynamic_cast<Tsprav_Form*>(d);
        EXPECT_NE(p, nullptr);
        // EXPECT_NE does not stop the lambda, and a fatal assertion cannot be used in a function
        // returning a value, so a wrong dialog type leaves here with 0, which is
        // QDialog::Rejected.
        if (!p)
            return 0;
        offered = p->search().dataset()->recordCount();
        p->search().dataset()->first();
        p->choose();
        return int(QDialog::Accepted);
    });
    f.BtnCopy->click();
    EXPECT_EQ(offered, 1);
    db::Dataset& s = f.logic().installations();
    EXPECT_EQ(s.field("INN_INSTALL").asString(), QStringLiteral("2310031475"));
    EXPECT_EQ(s.field("DAT_PROEKT").asDate(), QDate(2023, 4, 1));
    EXPECT_EQ(s.field("N_PR").asString(), QStringLiteral("15/2"));
    EXPECT_EQ(s.field("T_SOST").asInt(), 3);
    EXPECT_TRUE(s.field("INN_PLANNER").isNull());
    EXPECT_TRUE(s.field("INN_SERVICING").isNull());
    EXPECT_TRUE(s.field("DAT_TO").isNull());
    EXPECT_TRUE(s.field("PLOSAD").isNull());
    // The copied values sit in an edit that is not yet posted, on a row other than the source 501.
    EXPECT_TRUE(s.editing());
    EXPECT_NE(s.field("UNI").asInt(), 501);
}

TEST_F(Automatics, CopyingWithoutSourcesOrObjectCodeSaysSo)
{
    TPPA_FORM f;
    EXPECT_FALSE(f.logic().copyFromExisting());
    dm().OBJ().edit();
    // The object still has no installations, so getting the COD_IDENT message and not the first
    // one shows that the code is checked before sources are looked for. cancel() then discards the
    // cleared field.
    dm().OBJ().field("COD_IDENT").clear();
    EXPECT_FALSE(f.logic().copyFromExisting());
    dm().OBJ().cancel();
    EXPECT_EQ(spravki(), (QStringList{QStringLiteral("Нет данных для копирования."),
                                      QStringLiteral("Ошибка запроса. Не введен COD_IDENT объекта!")}));
}

// role is both the argument of chooseOrganisation() and the context the picker must receive;
// column is the INN field that belongs to this role.
struct RoleCase {
    int role;
    const char* column;
    pickers::UsedInn used;
};

class AutomaticsRoles : public Automatics, public ::testing::WithParamInterface<RoleCase> {};

TEST_P(AutomaticsRoles, EachRolePicksInItsContextWithTheRowsInn)
{
    const RoleCase c = GetParam();
    addInstallation(501, 1, {{c.column, "2312345678"}});
    pickers::OrganisationRequest seen;
    pickers::setOrganisationPicker([&](const pickers::OrganisationRequest& r) {
        seen = r;
        r.target->edit();
        // The picker writes its choice straight into the dataset it was given, so the request must
        // point at the window's own installations and not at a copy. callerInn, in contrast, has
        // to hold the INN from before the choice.
        r.target->field(QString::fromLatin1(c.column)) = QStringLiteral("2309001660");
        return r.context + 100;
    });
    TPPA_FORM f;
    f.logic().chooseOrganisation(c.role);
    EXPECT_EQ(seen.context, c.role);
    EXPECT_EQ(seen.callerInn, QStringLiteral("2312345678"));
    EXPECT_EQ(seen.target, &f.logic().installations());
    EXPECT_EQ(seen.usedInn, c.used);
    EXPECT_EQ(f.logic().installations().field(c.column).asString(), QStringLiteral("2309001660"));
}

INSTANTIATE_TEST_SUITE_P(Roles, AutomaticsRoles,
                         ::testing::Values(RoleCase{6, "INN_PLANNER", pickers::UsedInn::Planner},
                                           RoleCase{7, "INN_INSTALL", pickers::UsedInn::Installer},
                                           RoleCase{8, "INN_SERVICING", pickers::UsedInn::Servicing}));

TEST_F(Automatics, FromTheJournalTheWindowShowsOneInstallationWithoutTabs)
{
    addInstallation(501, 1);
    addInstallation(502, 18);
    // These globals are set before the form is built, since the window is checked right after
    // construction. The pair of district and UNI selects row 502, although 501 belongs to the same
    // object.
    Global.Tag = 90;
    Global.ppr_result_id_raion = kOwn;
    Global.ppr_result_uni = 502;
    TPPA_FORM f;
    EXPECT_EQ(f.TabControl1, nullptr);
    EXPECT_EQ(listed(f.logic().installations(), "UNI"), QList<int>{502});
    EXPECT_EQ(f.logic().kinds().recordCount(), 19);
}

TEST_F(Automatics, ClosingChecksTheRequiredFieldsAndDeletingTheLastCloses)
{
    addInstallation(501, 1);
    // addInstallation always writes 1 into KOL_PPA, so the required field is emptied afterwards.
    exec("update SR_PPA set KOL_PPA=null where UNI=501 and ID_RAION=:R", {{"R", kOwn}});
    {
        TPPA_FORM f;
        f.BtnExit->click();
        EXPECT_FALSE(f.wasClosed());
        // The size is asserted fatally because errors()[0] is read next and would be out of range
        // on an empty list.
        ASSERT_EQ(errors().size(), 1);
        EXPECT_TRUE(errors()[0].contains(QStringLiteral("количество единиц"))) << errors()[0].toStdString();
        db::Dataset& s = f.logic().installations();
        s.edit();
        s.field("KOL_PPA") = 2;
        // The second exit stores the pending edit, closes the window and both datasets; the value
        // 2 is read back from the table below.
        f.BtnExit->click();
        EXPECT_TRUE(f.wasClosed());
        EXPECT_FALSE(s.isOpen());
        EXPECT_FALSE(f.logic().kinds().isOpen());
    }
    EXPECT_EQ(value("select KOL_PPA from SR_PPA where UNI=501 and ID_RAION=:R", {{"R", kOwn}}).toInt(), 2);
    TPPA_FORM g;
    messages().answers = {true};
    // Row 501 is the only one left, so after the confirmed deletion the window has nothing to show
    // and closes itself.
    g.BtnDelete->click();
    EXPECT_TRUE(g.wasClosed());
    EXPECT_EQ(count("select count(*) from SR_PPA where ID_RAION=:R", {{"R", kOwn}}), 0);
}

TEST_F(Automatics, AnEmptyListDisablesTheEditorsUntilTheFirstInstallation)
{
    TPPA_FORM f;
    EXPECT_FALSE(f.PanelDetail->isEnabled());
    EXPECT_FALSE(f.BtnDelete->isEnabled());
    f.BtnNew->click();
    EXPECT_TRUE(f.PanelDetail->isEnabled());
    EXPECT_TRUE(f.BtnDelete->isEnabled());
}

} // namespace

namespace {

// The window names its object as the other record windows do, and only the
// tab being shown has a bold caption.
TEST_F(Automatics, TheObjectsFormattedNameAndOnlyTheCurrentTabInBold)
{
    db::Dataset& obj = dm().OBJ();
    const QString formatted = obj.value(QStringLiteral("FORMAT_OBJCT_NAME")).toString();
    ASSERT_FALSE(formatted.isEmpty());
    // Were both names equal, the label check below could not tell which of them the window
    // displays.
    ASSERT_NE(formatted, obj.value(QStringLiteral("OBJCT_NAME")).toString());
    TPPA_FORM f;
    f.show();
    EXPECT_EQ(f.LabelObject->text(), formatted);
    ASSERT_NE(f.TabControl1, nullptr);
    for (int tab : {2, 0}) {
        f.TabControl1->setCurrentIndex(tab);
        // A bold font on the tab bar itself would make all captions bold, so the weight must come
        // from the style rule for the selected tab alone.
        EXPECT_FALSE(f.TabControl1->font().bold()) << tab;
        EXPECT_TRUE(f.TabControl1->styleSheet().contains(QStringLiteral("tab:selected { font-weight: bold")));
    }
}

} // namespace
