// The planning window: its two views, filters, orderings and counts, the
// overdue rows and the inspection carried out, in a department of its own.
#include "inspections/planning.h"
#include "inspections/planningform.h"
#include "shell/mainlogic.h"
#include "shell/objectkinds.h"
#include "tests/inspections/planning_fixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#if defined(__GNUC__)
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif
using namespace plantest;
using namespace planning;

namespace {

// Runs most checks on PlanningLogic alone and builds the real form only where headers, buttons or
// row marking are at stake. Tests write their rows first, then call logic(), set filters and call
// apply() before they read the grid.
class PlanningWindowTest : public PlanningTest {
protected:
    void TearDown() override
    {
        // The kind filter and the opener registry are global. One test registers a lambda that
        // captures its locals by reference, so it must not outlive that test, even when an ASSERT
        // ends it early.
        ObjectKindFilter.clear();
        unregisterWindowOpener(QStringLiteral("TPR_OB_FORM"));
        PlanningTest::TearDown();
    }
    std::unique_ptr<PlanningLogic> logic(int mode = 1)
    {
        // The inspector is emptied after prepareForShow, so that the result does not depend on an
        // inspector the preparation may have set. The caller still has to call apply().
        auto l = std::make_unique<PlanningLogic>(dm());
        l->prepareForShow(mode);
        l->setInspector(QString());
        return l;
    }
    // Every row of the grid: object code / sub-object key → the values of the given fields.
    static QMap<QString, QStringList> rows(PlanningLogic& l, const QStringList& fields)
    {
        // A QMap sorts its keys, so comparisons of keys() check which rows are present and say
        // nothing about the order of the grid. With no fields asked for, the values are empty
        // lists and only the keys count.
        QMap<QString, QStringList> out;
        db::Dataset& g = l.grid();
        g.fetchAll();
        for (g.first(); !g.eof(); g.next()) {
            QStringList v;
            for (const QString& f : fields)
                v << g.field(f).asString();
            // An object's own row has nothing after the slash, as in "1921000001/", and its
            // sub-object has the key there, as in "1921000001/А". Both parts are trimmed so that
            // padding cannot make two keys differ.
            const QString key = g.value(QStringLiteral("COD_IDENT")).toString().trimmed() + QLatin1Char('/') +
                                g.value(QStringLiteral("XAR_STREET")).toString().trimmed();
            EXPECT_FALSE(out.contains(key)) << "a repeated row " << key.toStdString();
            out.insert(key, v);
        }
        return out;
    }
};

// The field name carries the offset from the current year, not the year shown. With the clock in
// 2026 and a start year of 2027, DAT_P22030 is offset 4, so it holds the unscheduled dates of 2027
// + 4 = 2031. DAT_P12027 is offset 1, the year 2028, where nothing is planned.
TEST_F(PlanningWindowTest, TitlesFollowTheStartYearWhileTheFieldNamesFollowTheCurrentYear)
{
    addObject({.codIdent = QStringLiteral("1921000001")});
    plan({.codIdent = QStringLiteral("1921000001"), .nomGod = 2027, .datP = QDate(2027, 4, 1)});
    plan({.codIdent = QStringLiteral("1921000001"), .tipP = 2, .nomGod = 2031, .datP = QDate(2031, 6, 2)});
    auto l = logic(2);
    EXPECT_EQ(l->startYearText, QStringLiteral("2027"));
    l->monthView = false;
    ASSERT_TRUE(l->apply());
    const auto r = rows(*l, {QStringLiteral("DAT_P12026"), QStringLiteral("DAT_P22030"), QStringLiteral("DAT_P12027")});
    EXPECT_EQ(r.value(QStringLiteral("1921000001/")),
              (QStringList{QStringLiteral("01.04.2027"), QStringLiteral("02.06.2031"), QString()}));
    EXPECT_EQ(dateTitle(2027, 0, 1), QStringLiteral("2027: пл."));
    EXPECT_EQ(dateTitle(2027, 4, 2), QStringLiteral("2031: внепл."));

    // The window's headers carry the start year.
    inspections::TPlanirovanie_Form form(2);
    QAbstractItemModel* m = form.DBGrid1->model();
    // Each year takes two columns, scheduled then unscheduled: offset 0 starts at column 7, and
    // the unscheduled one of offset 4 is 7 + 2 * 4 + 1 = 16.
    EXPECT_EQ(m->headerData(7, Qt::Horizontal).toString(), QStringLiteral("2027: пл."));
    EXPECT_EQ(m->headerData(16, Qt::Horizontal).toString(), QStringLiteral("2031: внепл."));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Ежегодное планирование"));
    // The month view of mode 2.
    form.logic().grid().first();
    EXPECT_EQ(form.logic().grid().field(QStringLiteral("DAT_P12026")).asString(), QStringLiteral("апрель"));
}

// Writes inspections that differ in one respect each, then reads the same column under different
// view settings. A setting changes nothing in the grid until apply() rebuilds it, hence the call
// after each switch.
TEST_F(PlanningWindowTest, OneRowPerObjectAndSubObjectWithEveryOpenDateOfEachYearAndKind)
{
    const QString school = QStringLiteral("1921000001");
    addObject({.codIdent = school});
    addSubObject(school, QStringLiteral("А"));
    addSubObject(school, QStringLiteral("Б"));
    addObject({.codIdent = QStringLiteral("1921000002"), .arj = QVariant()});                 // ARJ empty: shown
    addObject({.codIdent = QStringLiteral("1921000003"), .arj = QStringLiteral("Y")});       // archived
    addObject({.codIdent = QStringLiteral("1921000004"), .raion = acttest::kOwn});            // another department
    plan({.codIdent = school, .datP = QDate(2027, 5, 20)});
    plan({.codIdent = school, .datP = QDate(2027, 3, 1)}); // several open ones: one row, every date
    plan({.codIdent = school, .datP = QDate(2027, 1, 5), .datF = QDate(2027, 1, 6)});      // finished
    plan({.codIdent = school, .datP = QDate(2027, 2, 5), .datOtkaz = QDate(2027, 1, 6)});  // cancelled
    plan({.codIdent = school, .datP = QDate(2027, 7, 7), .pod = QStringLiteral("А")});
    plan({.codIdent = school, .datP = QDate(2027, 8, 8), .pod = QString()});               // empty key: own row
    plan({.codIdent = school, .typ = 2, .datP = QDate(2027, 9, 9)});                       // civil defence
    // Five in one year, written out of order.
    for (const int month : {8, 2, 10, 6, 4})
        plan({.codIdent = QStringLiteral("1921000002"), .datP = QDate(2027, month, 1)});

    auto l = logic(2);
    l->monthView = false;
    ASSERT_TRUE(l->apply());
    const QStringList f{QStringLiteral("DAT_P12026")};
    const auto r = rows(*l, f);
    // Sub-object Б has no inspection and still gets a row, with an empty cell. The archived object
    // and the one of the other department get none.
    EXPECT_EQ(r.keys(), (QStringList{QStringLiteral("1921000001/"), QStringLiteral("1921000001/А"),
                                     QStringLiteral("1921000001/Б"), QStringLiteral("1921000002/")}));
    // Of the seven inspections of the school three remain: the finished, the cancelled and the
    // civil defence one drop out, and 07.07.2027 belongs to sub-object А.
    EXPECT_EQ(r.value(QStringLiteral("1921000001/")), QStringList{QStringLiteral("01.03.2027, 20.05.2027, 08.08.2027")});
    EXPECT_EQ(r.value(QStringLiteral("1921000001/А")), QStringList{QStringLiteral("07.07.2027")});
    EXPECT_EQ(r.value(QStringLiteral("1921000001/Б")), QStringList{QString()});
    EXPECT_EQ(r.value(QStringLiteral("1921000002/")),
              QStringList{QStringLiteral("01.02.2027, 01.04.2027, 01.06.2027, 01.08.2027, 01.10.2027")});

    // The month view names the month of each.
    l->monthView = true;
    ASSERT_TRUE(l->apply());
    EXPECT_EQ(rows(*l, f).value(QStringLiteral("1921000001/")), QStringList{QStringLiteral("март, май, август")});
    l->monthView = false;

    // The completed view: every completion instead.
    plan({.codIdent = school, .datP = QDate(2027, 1, 1), .datF = QDate(2027, 4, 4)});
    l->completedView = true;
    ASSERT_TRUE(l->apply());
    // The cell now shows DAT_F: 06.01.2027 comes from the inspection planned for 05.01.2027, and
    // 04.04.2027 from the one planned for 01.01.2027.
    EXPECT_EQ(rows(*l, f).value(QStringLiteral("1921000001/")),
              QStringList{QStringLiteral("06.01.2027, 04.04.2027")});

    // Civil defence inspections with their supervision type.
    l->completedView = false;
    l->inspectionSupervision = 2;
    ASSERT_TRUE(l->apply());
    EXPECT_EQ(rows(*l, f).value(QStringLiteral("1921000001/")), QStringList{QStringLiteral("09.09.2027")});
}

TEST_F(PlanningWindowTest, TypedFiltersTravelAsParametersFromTheirMinimumLength)
{
    addStreet(7, QStringLiteral("Садовая"));
    addOrganisation(QStringLiteral("2310000001"), QStringLiteral("ООО \"Д'АРТ\""));
    addObject({.codIdent = QStringLiteral("1921000001"), .name = QStringLiteral("ШКОЛА О'НИЛ"),
               .inn = QStringLiteral("2310000001"), .adrCod = 7, .realKnd = QStringLiteral("17")});
    addObject({.codIdent = QStringLiteral("1921000002"), .name = QStringLiteral("БОЛЬНИЦА"), .realKnd = QStringLiteral("x")});
    // The field set is what setSearch must return: whether the text was long enough to become a
    // filter. A text that is too short leaves both objects in the result.
    struct Case {
        Entry entry;
        QString text;
        bool set;
        QStringList codes;
    };
    const QString one = QStringLiteral("1921000001/");
    const QString both[] = {one, QStringLiteral("1921000002/")};
    // The pairs mark the limits: an object name filters from 3 characters ("ШК" does not, "О'Н"
    // does), a street from 4 ("Сад" does not, "Садо" does), while one character is enough for the
    // case number. The lone "%" is too short for a name, so it never gets to act as a wildcard.
    const Case cases[] = {
        {kObjectName, QStringLiteral("ШК"), false, {both[0], both[1]}},
        {kObjectName, QStringLiteral("О'Н"), true, {one}},
        {kObjectName, QStringLiteral("%"), false, {both[0], both[1]}},
        {kStreet, QStringLiteral("Сад"), false, {both[0], both[1]}},
        {kStreet, QStringLiteral("Садо"), true, {one}},
        {kOrgName, QStringLiteral("Д'А"), true, {one}},
        {kOrgName, QStringLiteral("ЯЯЯ"), true, {}},
        {kKnd, QStringLiteral("17"), true, {one}},
        {kKnd, QStringLiteral("'"), true, {}},
    };
    for (const Case& c : cases) {
        auto l = logic(3);
        EXPECT_EQ(l->setSearch(c.entry, c.text), c.set) << c.text.toStdString();
        // The filter text may hold only a parameter, never what was typed. Otherwise the
        // apostrophe in "О'Н" would end the SQL literal early.
        EXPECT_FALSE(l->entry(c.entry).filt.contains(c.text)) << "spliced: " << c.text.toStdString();
        ASSERT_TRUE(l->apply()) << c.text.toStdString();
        EXPECT_EQ(rows(*l, {}).keys(), c.codes) << c.text.toStdString();
    }
    EXPECT_TRUE(spravki().isEmpty()) << spravki().join(QLatin1Char('|')).toStdString();

    // Sorting by case number over a number that is not whole: told, dropped, applied again.
    auto l = logic(3);
    // The second object has "x" as its case number, so sorting by number fails. apply() must still
    // succeed: it resets the sort to 0, gives one notice and returns both rows.
    l->setSort(kSortByKnd);
    ASSERT_TRUE(l->apply());
    EXPECT_TRUE(l->sortDropped());
    EXPECT_EQ(l->sort(), 0);
    EXPECT_EQ(spravki(), QStringList{kSortFailed});
    EXPECT_EQ(rows(*l, {}).size(), 2);
}

TEST_F(PlanningWindowTest, AStartYearThatIsNotAWholeNumberStopsEveryRebuild)
{
    auto l = logic(1);
    // Zero is refused although it is a whole number, and so is an empty text. Each refused apply()
    // gives its own notice, which makes three.
    for (const char* year : {"20x7", "0", ""}) {
        l->startYearText = QString::fromLatin1(year);
        EXPECT_FALSE(l->apply());
    }
    EXPECT_EQ(spravki(), (QStringList{kBadYear, kBadYear, kBadYear}));

    inspections::TPlanirovanie_Form form(1);
    // The three notices from above are still in the list; without this the form's single one could
    // not be compared.
    messages().said.clear();
    form.EditYear->setText(QStringLiteral("2o27"));
    form.BitBtnYearOk->click();
    EXPECT_EQ(spravki(), QStringList{kBadYear});
}

// The grid has one row for each link, not for each inspection. Open in 2026 are the first (1 row),
// the second with its covered object (2 rows) and the June one (1 row), 4 in all.
TEST_F(PlanningWindowTest, TheExecutionViewCountsItsRowsAndDrawsOverdueOnesRed)
{
    addStreet(7, QStringLiteral("Садовая"));
    addObject({.codIdent = QStringLiteral("1921000001"), .name = QStringLiteral("ШКОЛА"), .adrCod = 7});
    addObject({.codIdent = QStringLiteral("1921000002"), .name = QStringLiteral("САД"),
               .inspek = QStringLiteral("Шевченко О.И.")});
    const int first = plan({.codIdent = QStringLiteral("1921000001"), .nomGod = 2026, .datP = QDate(2026, 12, 1)});
    const int second = plan({.codIdent = QStringLiteral("1921000001"), .tipP = 2, .nomGod = 2026,
                             .datP = QDate(2026, 12, 2), .covers = {QStringLiteral("1921000002")}});
    plan({.codIdent = QStringLiteral("1921000002"), .nomGod = 2026, .datP = QDate(2026, 6, 2),
          .fam = QStringLiteral("Шевченко О.И.")});
    plan({.codIdent = QStringLiteral("1921000002"), .nomGod = 2026, .datP = QDate(2026, 6, 3),
          .datF = QDate(2026, 6, 4)});                                                       // finished
    plan({.codIdent = QStringLiteral("1921000002"), .nomGod = 2027, .datP = QDate(2027, 1, 3)}); // after the period

    auto l = logic(4);
    EXPECT_TRUE(l->execution());
    EXPECT_EQ(l->periodFrom, QDate(2026, 1, 1));
    EXPECT_EQ(l->periodTo, QDate(2026, 12, 31));
    struct Case {
        QString inspector;
        Entry entry;
        QString text;
        int rows;
    };
    // Here kSort only means that no search is set. The default inspector gives 1 + 2 = 3 rows,
    // including the covered object that names another inspector, so FAM of the inspection decides
    // and not INSPEK of the object.
    const Case cases[] = {
        {QString(), kSort, QString(), 4},
        {QStringLiteral("Петренко А.В."), kSort, QString(), 3},
        {QString(), kObjectName, QStringLiteral("ШКО"), 2},
        {QString(), kStreet, QStringLiteral("Садов"), 2},
    };
    for (const Case& c : cases) {
        l->setInspector(c.inspector);
        if (c.entry != kSort)
            l->setSearch(c.entry, c.text);
        ASSERT_TRUE(l->apply());
        EXPECT_EQ(l->grid().recordCount(), c.rows) << c.text.toStdString();
        EXPECT_EQ(l->count(), c.rows);
        EXPECT_EQ(l->statusText(), kTotal + QString::number(c.rows));
        // Takes the search off again, so that the next case does not inherit it. The inspector
        // needs no such step because each round sets it anew.
        if (c.entry != kSort)
            l->setSearch(c.entry, QString());
    }

    // The 1st of the current month is overdue, the 2nd is not.
    EXPECT_TRUE(overdue(QDate(2026, 12, 1), kToday));
    EXPECT_FALSE(overdue(QDate(2026, 12, 2), kToday));
    inspections::TPlanirovanie_Form form(4, true);
    form.EditInspek->clear();
    form.logic().setInspector(QString());
    form.apply();
    db::Dataset& g = form.logic().grid();
    g.fetchAll();
    QMap<int, bool> red;
    // An inspection that covers several objects appears in several rows with the same UNI, so the
    // marks are joined with |= and one red row is enough. The bound fetchedCount() covers the
    // whole grid only after fetchAll().
    for (int row = 0; row < g.fetchedCount(); ++row)
        red[g.valueAt(row, g.fieldIndex(QStringLiteral("UNI"))).toInt()] |= form.rowOverdue(row);
    EXPECT_TRUE(red.value(first));
    EXPECT_FALSE(red.value(second));
    EXPECT_EQ(form.StatusBar->text(), kTotal + QString::number(g.fetchedCount()));
}

TEST_F(PlanningWindowTest, CarryingOutOpensTheInspectionCardInContext35OrSaysItIsNotFound)
{
    addObject({.codIdent = QStringLiteral("1921000001")});
    const int uni = plan({.codIdent = QStringLiteral("1921000001"), .typ = 3, .nomGod = 2026, .datP = QDate(2026, 5, 5)});
    struct Seen {
        int tag, raion, uni, typ;
        QString caption;
    };
    QList<Seen> seen;
    registerWindowOpener(QStringLiteral("TPR_OB_FORM"), [&](const OpenContext& ctx) {
        // The values are copied while the opener runs, because the caller puts Global.Tag and
        // Global.typ_nadzor back once it returns.
        seen << Seen{Global.Tag, Global.ppr_result_id_raion, Global.ppr_result_uni, Global.typ_nadzor, ctx.caption};
    });
    // Any value other than 35 would do; finding 7 again afterwards shows that the tag was
    // restored.
    Global.Tag = 7;
    auto l = logic(4);
    // Has to match the inspection's typ of 3, or the grid would be empty and there would be no row
    // to open.
    l->inspectionSupervision = 3;
    ASSERT_TRUE(l->apply());
    EXPECT_TRUE(l->openPlannedInspection());
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen[0].tag, 35);
    EXPECT_EQ(seen[0].raion, kDep);
    EXPECT_EQ(seen[0].uni, uni);
    EXPECT_EQ(seen[0].typ, 3);
    EXPECT_EQ(seen[0].caption, QStringLiteral("Отработка проверки"));
    EXPECT_EQ(Global.Tag, 7);
    EXPECT_EQ(Global.typ_nadzor, 0);

    // Gone meanwhile, or no row at all.
    exec(QStringLiteral("delete from PROV_OB where ID_RAION=:R and UNI=:U"),
         {{QStringLiteral("R"), kDep}, {QStringLiteral("U"), uni}});
    EXPECT_FALSE(l->openPlannedInspection());
    l->inspectionSupervision = 1;
    ASSERT_TRUE(l->apply());
    EXPECT_FALSE(l->openPlannedInspection());
    EXPECT_EQ(spravki(), (QStringList{kNotFound, kNotFound}));
    EXPECT_EQ(seen.size(), 1);
}

TEST_F(PlanningWindowTest, KindsAndOrganisationTypesShareOneSlotAndTheKindsAreDroppedOnClose)
{
    addObject({.codIdent = QStringLiteral("1921000001"), .vidOrganiz1 = 8});
    addObject({.codIdent = QStringLiteral("2271000002"), .vidOrganiz1 = 34});
    auto l = logic(3);
    EXPECT_TRUE(l->setKinds(ObjectKinds{227}));
    ASSERT_TRUE(l->apply());
    EXPECT_EQ(rows(*l, {}).keys(), QStringList{QStringLiteral("2271000002/")});
    // Replaces the kinds filter instead of adding to it: with 227 still in force, the object
    // starting with 192 could not appear.
    l->setOrganisationType(8);
    ASSERT_TRUE(l->apply());
    EXPECT_EQ(rows(*l, {}).keys(), QStringList{QStringLiteral("1921000001/")});

    ObjectKindFilter = ObjectKinds{192};
    {
        inspections::TPlanirovanie_Form form(3);
        form.BitBtnExit->click();
    }
    EXPECT_TRUE(ObjectKindFilter.isEmpty());
}

} // namespace

namespace {

// The inspector choice and "Отразить все объекты района" are in the window
// for everyone; only an administrator can press them.
TEST_F(PlanningWindowTest, TheInspectorButtonsAreShownToEveryoneAndEnabledForAnAdministrator)
{
    for (const bool admin : {false, true}) {
        inspections::TPlanirovanie_Form form(3, admin);
        // isVisible() stays false for a button until its window is shown, whatever the button's
        // own state.
        form.show();
        for (QPushButton* b : {form.BitBtnInspek, form.BitBtnAllInspek}) {
            EXPECT_TRUE(b->isVisible()) << b->objectName().toStdString();
            EXPECT_EQ(b->isEnabled(), admin) << b->objectName().toStdString();
        }
        EXPECT_EQ(form.BitBtnAllInspek->text(), QStringLiteral("Отразить все объекты района"));
        EXPECT_EQ(form.BitBtnInspek->text(), QStringLiteral("Инспектор :"));
        form.BitBtnExit->click();
    }
}

} // namespace
