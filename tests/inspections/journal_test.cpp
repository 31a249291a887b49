// The journal of inspections: its filters, the object journal, the counts
// and the correction, on the demonstration database.
#include "inspections/journal.h"
#include "inspections/journalform.h"
#include "inspections/lettersform.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "shell/mainlogic.h"
#include "shell/objectkinds.h"
#include "tests/inspections/acts_fixture.h"
#include "tests/support/copiedcards.h"

#include <QPushButton>
#include <QCheckBox>
#include <QLabel>
#include <QTableView>
#include <tuple>


// Inspections are described by the fields that matter to each case.
#if defined(__GNUC__)
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif
using namespace acttest;
using namespace inspections;

namespace {

// Checks which inspections the journal lists, what it counts and which window a correction opens,
// by writing rows into the database and reading them back through JournalLogic. A test adds its
// own inspections, chooses the mode through Global (Tag 1 for the department journal, Tag 10 for
// the journal of one object) and calls apply() to fill the lists. Corrections are followed through
// window openers that the tests register and that record the context they were called in. Global
// and the registered openers outlive a test, so TearDown puts them back.
const QDate kFrom(2014, 5, 1);
const QDate kTo(2014, 5, 31);

class JournalTest : public DocumentsTest {
protected:
    // The base fixture comes first because the statements below need its database. With tip_bd 1
    // the journal keeps to the department in id_raion; the test with two departments switches it
    // to 3 itself. Clearing DAT_BEG hides the existing inspections, since one that has not begun
    // is not listed.
    void SetUp() override
    {
        DocumentsTest::SetUp();
        Global.id_raion = kOwn;
        Global.tip_bd = 1;
        Global.mode_work = 1;
        // The journal lists only what the tests write.
        exec(QStringLiteral("update PROV_OB set DAT_BEG=null where ID_RAION=:R"), {{QStringLiteral("R"), kOwn}});
        testing_support::installCopiedCards(dm().IBDatabase_main);
    }
    // The openers registered by the tests capture local variables of the test body by reference,
    // so one left registered would write into a dead variable when called later. The three names
    // are unregistered whether or not the test used them, and the base fixture goes last.
    void TearDown() override
    {
        Global.Tag = 0;
        Global.typ_nadzor = 0;
        Global.current_fio_Admin = false;
        ObjectKindFilter.clear();
        for (const char* c : {"TPR_OB_FORM", "TPredst_Form", "TInf_letter_Form"})
            unregisterWindowOpener(QString::fromLatin1(c));
        DocumentsTest::TearDown();
    }
    // The department journal for the period of May 2014, by end date.
    std::unique_ptr<JournalLogic> department(int typ)
    {
        // The mode is set before the logic object is built and stays set, because apply() reads
        // typ_nadzor again on every call. A typ of 0 does not filter by supervision. The journal
        // comes back unfilled, so that the caller can still change byEnd, sortIndex or typeIndex
        // before apply().
        Global.Tag = 1;
        Global.typ_nadzor = quint8(typ);
        auto l = std::make_unique<JournalLogic>(dm());
        l->from = kFrom;
        l->to = kTo;
        return l;
    }
    // Returns the keys in journal order. The walk moves the journal's own cursor to the end, so a
    // test that needs a particular row afterwards has to locate it again.
    static QList<int> unis(JournalLogic& l)
    {
        QList<int> out;
        db::Dataset& j = l.journal();
        for (j.first(); !j.eof(); j.next())
            out << j.value(QStringLiteral("UNI")).toInt();
        return out;
    }
    // Adds one more object to an inspection, besides the object code the inspection itself
    // carries. The link row takes its key from the fixture's running counter, so that repeated
    // calls do not collide.
    void cover(int inspection, const QString& code, int raion = kOwn)
    {
        exec(QStringLiteral("insert into OB_PROV_TO_OBJCT (ID_RAION, UNI, UNI_PROVERKA, COD_IDENT) values (:R, :L, :U, "
                            ":C)"),
             {{QStringLiteral("R"), raion},
              {QStringLiteral("L"), ++nextUni_},
              {QStringLiteral("U"), inspection},
              {QStringLiteral("C"), code}});
    }
};

TEST_F(JournalTest, TheDepartmentJournalKeepsToItsSupervisionPeriodAndBegunInspections)
{
    // One inspection that belongs in the list for each supervision kind, then one row for each
    // reason to be left out: not begun, not finished, outside the period, another department. The
    // journal selects by end date at first, which is why the unfinished one is missing until byEnd
    // is switched off.
    const int gpn = addInspection({.typNadzor = 1, .datBeg = QDate(2014, 5, 5), .datF = QDate(2014, 5, 6)});
    const int go = addInspection({.typNadzor = 2, .datBeg = QDate(2014, 5, 7), .datF = QDate(2014, 5, 8)});
    addInspection({.typNadzor = 2, .datBeg = QDate(), .datF = QDate(2014, 5, 9)});          // not begun
    const int open = addInspection({.typNadzor = 2, .datBeg = QDate(2014, 5, 10)});         // not finished
    addInspection({.typNadzor = 2, .datBeg = QDate(2014, 6, 1), .datF = QDate(2014, 6, 2)}); // after the period
    addInspection({.typNadzor = 2, .datBeg = QDate(2014, 5, 7), .raion = kNeighbour, .datF = QDate(2014, 5, 8)});

    auto l = department(2);
    l->sortIndex = 0;
    l->apply();
    EXPECT_EQ(unis(*l), QList<int>{go});
    EXPECT_EQ(l->rowCount(), 1);

    auto all = department(0);
    all->sortIndex = 0;
    all->apply();
    EXPECT_EQ(unis(*all), (QList<int>{gpn, go}));

    // By the beginning: the unfinished one is there, the one not begun never.
    all->byEnd = false;
    // The unfinished inspection began on 10 May and now falls into the period. The one that begins
    // on 1 June is still after kTo, so three rows remain, in the order of their dates 5, 7 and 10
    // May.
    all->apply();
    EXPECT_EQ(unis(*all), (QList<int>{gpn, go, open}));
    EXPECT_EQ(all->title(),
              QStringLiteral("Проведенные проверки(количество записей = 3)(проверено правообладателей по плановым "
                             "проверкам= 3)"));

    // Planned only / unplanned only.
    all->typeIndex = 2;
    // The inspections above are planned ones, so the unplanned filter leaves nothing. The acts
    // must be empty too and not left over from the row that was current before this apply().
    all->apply();
    EXPECT_TRUE(unis(*all).isEmpty());
    EXPECT_EQ(all->rowCount(), 0);
    EXPECT_TRUE(all->documents(JournalLogic::Panel::Acts).isEmpty());
}

TEST_F(JournalTest, TheRightHolderCountCountsTheObjectsOfPlannedOrders)
{
    const int planned = addInspection({.tipP = 1, .datBeg = QDate(2014, 5, 5), .datF = QDate(2014, 5, 6)});
    cover(planned, kSchool2);
    cover(planned, QStringLiteral("1721003"));
    const int unplanned = addInspection({.tipP = 3, .datBeg = QDate(2014, 5, 5), .datF = QDate(2014, 5, 6)});
    cover(unplanned, kSchool2);
    auto l = department(1);
    l->apply();
    EXPECT_EQ(l->rowCount(), 2);
    // The planned inspection counts three objects, its own and the two added; the unplanned one
    // counts once although it also covers a second object: 3 + 1 = 4.
    EXPECT_EQ(l->holders(), 4);
    EXPECT_EQ(l->current().params.value(QStringLiteral("D1")).toDate(), kFrom);
    // The two inspections cover five objects between them and still make two rows. The query has
    // to get there without DISTINCT, and the period reaches it as a bound parameter, not as text.
    EXPECT_FALSE(l->current().text().contains(QLatin1String("DISTINCT"), Qt::CaseInsensitive));
}

TEST_F(JournalTest, TheRightHolderCountKeepsTheDepartmentsOfARegionApart)
{
    // One number in two departments: two unplanned inspections.
    for (int raion : {kOwn, kNeighbour})
        exec(QStringLiteral("insert into PROV_OB (ID_RAION, UNI, TIP_P, TYP_NADZOR, DAT_BEG, DAT_F) values (:R, 7777, 3, "
                            "1, :B, :F)"),
             {{QStringLiteral("R"), raion}, {QStringLiteral("B"), QDate(2014, 5, 5)}, {QStringLiteral("F"), QDate(2014, 5, 6)}});
    // In regional mode the departments come from three parallel lists, matched by index. Here the
    // entry with code 0 is ticked and the two departments are not, which selects both. A count by
    // UNI alone would merge the two 7777 rows into one; the expected count is 2.
    Global.tip_bd = 3;
    TSubordinateR& sub = Global.subordinate_raion;
    sub.List_nameraion = {QStringLiteral("Все районы"), QStringLiteral("Свой"), QStringLiteral("Соседний")};
    sub.List_codraion = {QStringLiteral("0"), QString::number(kOwn), QString::number(kNeighbour)};
    sub.List_checkraion = {QStringLiteral("Y"), QStringLiteral("N"), QStringLiteral("N")};
    auto l = department(1);
    l->apply();
    EXPECT_EQ(l->rowCount(), 2);
    EXPECT_EQ(l->holders(), 2);
    // TearDown of this class does not clear the list of departments, so the test does it itself.
    sub.clear();
    Global.tip_bd = 1;
}

TEST_F(JournalTest, TheRepresentationsGridListsEveryKindOfTheInspection)
{
    const int inspection = addInspection({.datBeg = QDate(2014, 5, 5), .datF = QDate(2014, 5, 6)});
    const int other = addInspection({.datBeg = QDate(2014, 5, 7), .datF = QDate(2014, 5, 8)});
    // A representation, two information letters of the inspection, and a
    // letter of another inspection.
    const std::tuple<int, int, int, QDate> rows[] = {
        {1, inspection, 1, QDate(2014, 5, 20)},
        {2, inspection, 30, QDate(2014, 5, 10)},
        {3, inspection, 36, QDate(2014, 5, 15)},
        {4, other, 30, QDate(2014, 5, 12)},
    };
    // The keys become 5001 to 5004. The fourth belongs to the other inspection and must not appear
    // in the grid of the first.
    for (const auto& [uni, owner, kind, date] : rows)
        exec(QStringLiteral("insert into OB_PRED (ID_RAION, UNI, COD_P, DAT_S, UNI_PROVERKA, COD_IDENT, TYP_NADZOR) "
                            "values (:R, :U, :K, :D, :P, :C, 1)"),
             {{QStringLiteral("R"), kOwn},
              {QStringLiteral("U"), 5000 + uni},
              {QStringLiteral("K"), kind},
              {QStringLiteral("D"), date},
              {QStringLiteral("P"), owner},
              {QStringLiteral("C"), kSchool}});
    auto l = department(1);
    l->sortIndex = 0;
    l->apply();
    // apply() loads the documents for the first journal row, so that row has to be the inspection
    // that owns the papers. Walking the journal in unis() does not reload them.
    ASSERT_EQ(unis(*l).value(0), inspection);
    db::Dataset& r = l->documents(JournalLogic::Panel::Representations);
    QList<int> listed;
    for (r.first(); !r.eof(); r.next())
        listed << r.value(QStringLiteral("UNI")).toInt();
    EXPECT_EQ(listed, (QList<int>{5002, 5003, 5001})); // by date sent

    // Correction opens a letter in the letters' window and a representation
    // in the representations' window, each showing the row it was opened on.
    QList<std::pair<QString, QList<int>>> opened;
    // The real window is built inside the opener, while the context set by correct() is still in
    // force. The name is captured by value, because the loop variable changes before the opener
    // runs. isHidden() is asked because the window is never shown here, and isVisible() would be
    // false for any button.
    for (const char* name : {"TInf_letter_Form", "TPredst_Form"})
        registerWindowOpener(QString::fromLatin1(name), [&opened, name](const OpenContext& ctx) {
            std::unique_ptr<PaperWindow> w;
            if (QLatin1String(name) == QLatin1String("TInf_letter_Form"))
                w = std::make_unique<TInf_letter_Form>();
            else
                w = std::make_unique<TPredst_Form>();
            EXPECT_EQ(w->BitBtnNew->isHidden(), true) << name;
            QList<int> shown;
            db::Dataset& papers = w->logic().papers();
            for (papers.first(); !papers.eof(); papers.next())
                shown << papers.value(QStringLiteral("UNI")).toInt();
            opened.append({QString::fromLatin1(name) + QLatin1Char('/') + ctx.caption, shown});
            w->logic().closeWindow();
        });
    // With this flag on, correction is not refused for papers of another inspector. correct() acts
    // on the row under the cursor of r, so stepping through r opens the papers in the grid's
    // order.
    Global.current_fio_Admin = true;
    for (r.first(); !r.eof(); r.next())
        EXPECT_TRUE(l->correct(JournalLogic::Panel::Representations));
    const QList<std::pair<QString, QList<int>>> expected{
        {QStringLiteral("TInf_letter_Form/Информационные письма"), {5002}},
        {QStringLiteral("TInf_letter_Form/Информационные письма"), {5003}},
        {QStringLiteral("TPredst_Form/Представления"), {5001}},
    };
    EXPECT_EQ(opened, expected);
    // After the windows close, Tag is the department journal's 1 again.
    EXPECT_EQ(Global.Tag, 1);
}

TEST_F(JournalTest, TheObjectJournalListsOrdersCoveringTheObjectInItsDepartment)
{
    // Both listed inspections lie outside May 2014 and no period is set, so the object journal
    // does not depend on one. The second carries another object's code and is found only through
    // its covering row.
    const int own = addInspection({.datBeg = QDate(2013, 3, 1)});
    const int covering = addInspection({.datBeg = QDate(2014, 2, 1), .codIdent = kSchool2});
    cover(covering, kSchool);
    addInspection({.datBeg = QDate(2014, 2, 1), .codIdent = kSchool2}); // another object only
    addInspection({.datBeg = QDate(), .datF = QDate(2014, 2, 3)});       // not begun
    const int neighbour = addInspection({.raion = kNeighbour});
    (void)neighbour;
    addAct(own, QDate(2013, 3, 2));
    addAct(covering, QDate(2014, 2, 2));

    Global.Tag = 10;
    Global.typ_nadzor = 1;
    JournalLogic l(dm());
    EXPECT_FALSE(l.departmentJournal());
    l.apply();
    EXPECT_EQ(unis(l).size(), 2);
    EXPECT_TRUE(unis(l).contains(own));
    EXPECT_TRUE(unis(l).contains(covering));
    // The walks in unis() left the cursor at the end, so the wanted row is located first, and
    // loadDocuments() then reads the acts for it: one. With allDocuments on, the acts of both
    // listed inspections appear.
    l.journal().locate(QStringLiteral("UNI"), own);
    l.loadDocuments();
    EXPECT_EQ(l.documents(JournalLogic::Panel::Acts).recordCount(), 1);
    l.allDocuments = true;
    l.loadDocuments();
    EXPECT_EQ(l.documents(JournalLogic::Panel::Acts).recordCount(), 2);
}

TEST_F(JournalTest, AnApostropheInTheObjectCodeAndTheInspectorsName)
{
    // The doubled apostrophe is SQL's way of writing one inside a literal, so the stored code is
    // 17'01 and the name contains О'Нил. Elsewhere the code and the inspector's name are passed as
    // plain strings with a single apostrophe.
    exec(QStringLiteral("insert into OBJCT (ID_RAION, OBJCT_COD, COD_IDENT, OBJCT_NAME) values (:R, 9901, '17''01', "
                        "'Кафе \"О''Нил\"')"),
         {{QStringLiteral("R"), kOwn}});
    const int insp = addInspection({.fam = QStringLiteral("О'Нил Р.Т."), .codIdent = QStringLiteral("17'01")});
    // The object journal takes its object from this dataset. It has to be closed and reopened with
    // the new parameters before the journal is applied.
    db::Dataset& obj = dm().OBJ();
    obj.close();
    obj.setParam(QStringLiteral("P1"), kOwn);
    obj.setParam(QStringLiteral("P2"), QStringLiteral("17'01"));
    obj.open();
    Global.Tag = 10;
    JournalLogic l(dm());
    l.apply();
    EXPECT_EQ(unis(l), QList<int>{insp});
    EXPECT_EQ(l.journal().value(QStringLiteral("OBJCT_NAME")).toString(), QStringLiteral("Кафе \"О'Нил\""));

    auto d = department(1);
    d->from = QDate(2014, 5, 1);
    d->byEnd = false;
    d->apply();
    ASSERT_EQ(unis(*d), QList<int>{insp});
    // The refusal quotes the inspector's name, which shows that the apostrophe came through the
    // query and the message unchanged.
    d->correct(JournalLogic::Panel::Inspections);
    EXPECT_EQ(spravki(), QStringList{QStringLiteral("У вас нет прав для корректировки данных инспектора \"О'Нил Р.Т.\"")});
}

TEST_F(JournalTest, CorrectionRefusalsAndTheContextAfterwards)
{
    auto l = department(0);
    l->byEnd = false;
    l->apply();
    // The journal is empty at this point, and correction from either panel answers with the same
    // message and opens nothing.
    EXPECT_FALSE(l->correct(JournalLogic::Panel::Inspections));
    EXPECT_FALSE(l->correct(JournalLogic::Panel::Acts));

    const struct {
        const char* column;
        QVariant value;
        QString message;
    } cases[] = {
        {"COD_IDENT", QStringLiteral(" "), QStringLiteral("Код объекта не определён. Ошибка, обратитесь к разработчикам.")},
        {"TYP_NADZOR", 0, QStringLiteral("Вид надзора не определён. Ошибка, обратитесь к разработчикам.")},
        {"UNI", 0, QStringLiteral("Первичный ключ не определён. Ошибка, обратитесь к разработчикам.")},
    };
    QStringList expected{QStringLiteral("Нет данных для корректировки."),
                         QStringLiteral("Нет данных для корректировки.")};
    // Each round spoils one column of an otherwise correctable inspection, so the message can come
    // only from that column. The supervision filter is 0, otherwise the row with TYP_NADZOR 0
    // would not be listed at all. Deleting by department also removes the row whose UNI was
    // overwritten with 0.
    for (const auto& c : cases) {
        const int insp = addInspection({.fam = kInspector});
        exec(QStringLiteral("update PROV_OB set ") + QString::fromLatin1(c.column) +
                 QStringLiteral("=:V where ID_RAION=:R and UNI=:U"),
             {{QStringLiteral("V"), c.value}, {QStringLiteral("R"), kOwn}, {QStringLiteral("U"), insp}});
        l->apply();
        ASSERT_EQ(l->rowCount(), 1) << c.column;
        EXPECT_FALSE(l->correct(JournalLogic::Panel::Inspections));
        expected << c.message;
        exec(QStringLiteral("delete from PROV_OB where ID_RAION=:R"), {{QStringLiteral("R"), kOwn}});
    }
    EXPECT_EQ(spravki(), expected);

    // An inspection of another inspector: refused in the department journal,
    // opened from the object journal; the own one opens in context 95.
    const int other = addInspection({.typNadzor = 2, .fam = QStringLiteral("Шевченко О.И.")});
    QList<QList<int>> seen;
    // Records what the card would find in Global at the moment it opens: the context tag, the
    // supervision kind and the two-part key of the inspection.
    registerWindowOpener(QStringLiteral("TPR_OB_FORM"), [&](const OpenContext&) {
        seen << QList<int>{Global.Tag, Global.typ_nadzor, Global.ppr_result_id_raion, Global.ppr_result_uni};
    });
    l->apply();
    EXPECT_FALSE(l->correct(JournalLogic::Panel::Inspections));
    EXPECT_EQ(spravki().last(), QStringLiteral("У вас нет прав для корректировки данных инспектора \"Шевченко О.И.\""));
    Global.current_fio_Admin = true;
    EXPECT_TRUE(l->correct(JournalLogic::Panel::Inspections));
    Global.current_fio_Admin = false;
    // The supervision kind is 2, taken from the row, although the journal itself runs with 0. Once
    // the card has closed, both Tag and typ_nadzor have the journal's values again.
    EXPECT_EQ(seen, (QList<QList<int>>{{95, 2, kOwn, other}}));
    EXPECT_EQ(Global.Tag, 1);
    EXPECT_EQ(Global.typ_nadzor, 0);

    Global.Tag = 10;
    Global.typ_nadzor = 1;
    JournalLogic objectJournal(dm());
    objectJournal.apply();
    ASSERT_EQ(objectJournal.rowCount(), 0); // supervision 1 only
    Global.typ_nadzor = 0;
    objectJournal.apply();
    ASSERT_EQ(objectJournal.rowCount(), 1);
    // The administrator flag is off again, yet another inspector's card opens from the object
    // journal, under tag 96 instead of 95.
    EXPECT_TRUE(objectJournal.correct(JournalLogic::Panel::Inspections));
    EXPECT_EQ(seen.last(), (QList<int>{96, 2, kOwn, other}));
    EXPECT_EQ(Global.Tag, 10);
    EXPECT_EQ(Global.typ_nadzor, 0);
}

TEST_F(JournalTest, TheWindowShowsItsCountsAndClosingDropsTheKindFilter)
{
    // The window chooses its own period when it is built, so the dates are counted back from today
    // and not fixed in 2014.
    addInspection({.datBeg = QDate::currentDate().addDays(-3), .datF = QDate::currentDate().addDays(-2)});
    ObjectKindFilter = ObjectKinds{172};
    Global.Tag = 1;
    Global.typ_nadzor = 1;
    {
        Tresult_PPR form;
        EXPECT_TRUE(form.LabelJournal->text().startsWith(QStringLiteral("Проведенные проверки(количество записей = 1)")));
        EXPECT_FALSE(form.columnShown(QStringLiteral("INFO_ORGANIZ")));
        EXPECT_TRUE(form.columnShown(QStringLiteral("FULL_NAME")));
        EXPECT_TRUE(form.CheckBoxAllDocs->isHidden());
        // The filter is looked at after the window has been closed and destroyed, so the next
        // journal starts unfiltered.
        form.done(0);
    }
    EXPECT_TRUE(ObjectKindFilter.isEmpty());
}

} // namespace

namespace {

// A plain join on the object code would list the inspection three times here. One row is expected,
// with the name that belongs to the smallest OBJCT_COD, 9901.
TEST_F(JournalTest, AnObjectCodeGivenTwiceListsTheInspectionOnceWithTheLowestRow)
{
    // Written out of key order, so that neither the first row written nor the last one is the lowest.
    for (const auto& [cod, name] : {std::pair{9903, "СКЛАД 3"}, std::pair{9901, "СКЛАД 1"}, std::pair{9902, "СКЛАД 2"}})
        exec(QStringLiteral("insert into OBJCT (ID_RAION, OBJCT_COD, COD_IDENT, OBJCT_NAME) values (:R, :O, '1799001', "
                            ":N)"),
             {{QStringLiteral("R"), kOwn}, {QStringLiteral("O"), cod}, {QStringLiteral("N"), QString::fromUtf8(name)}});
    const int insp = addInspection({.datBeg = QDate(2014, 5, 5), .codIdent = QStringLiteral("1799001"),
                                    .datF = QDate(2014, 5, 6)});
    auto l = department(1);
    l->apply();
    ASSERT_EQ(unis(*l), QList<int>{insp});
    EXPECT_EQ(l->rowCount(), 1);
    EXPECT_EQ(l->journal().value(QStringLiteral("OBJCT_NAME")).toString(), QStringLiteral("СКЛАД 1"));
}

} // namespace
