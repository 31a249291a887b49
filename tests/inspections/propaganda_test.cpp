// Propaganda work: its contexts, new rows, the second count and the kind tree.
#include "inspections/propaganda.h"
#include "shell/clock.h"
#include "tests/inspections/journals_fixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#if defined(__GNUC__)
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif

using namespace insptest;
using namespace inspections;

namespace {

// Runs the propaganda window TAGIT_RAB_FORM and its kind dialog against a test database, checking
// both the open dataset and the stored rows. Each test fills AGIT_RAB and sets the globals that
// choose the context before it builds the form: Global.Tag is 5 for an open inspection, 10 for the
// object card and 90 for a viewer's query, and Global.typ_nadzor narrows the supervision type.
// Answers to questions are queued before the click that asks them.
class PropagandaTest : public JournalTest {
protected:
    // An empty QVariant for the inspection or the type stands for null, which gives work done
    // outside any inspection. The theme is filled in because the window refuses to close on a row
    // that lacks a date and a theme.
    void addWork(int uni, const QString& cod, const QVariant& inspection, const QVariant& typ, const QDate& day,
                 int kind = 8)
    {
        exec(QStringLiteral("insert into AGIT_RAB (ID_RAION, UNI, DAT, VID, KOL, KOL_L, TEMA, COD_IDENT, "
                            "UNI_PROVERKA, TYP_NADZOR) values (:R, :U, :D, :V, 1, 0, 1, :C, :P, :T)"),
             {{"R", kRaion}, {"U", uni}, {"D", day}, {"V", kind}, {"C", cod}, {"P", inspection}, {"T", typ}});
    }
    // The seven works give each filter something to leave out. Inspection 7302 is the
    // kindergarten's but is linked to the school, so its work 903 is listed for the school too;
    // 7303 has no such link, so 906 and 907 are not.
    void seedWork()
    {
        seed({.uni = 7301, .cod = kSchool, .tipP = 1, .typ = 1, .datBeg = QDate(2024, 3, 1)});
        seed({.uni = 7302, .cod = kKindergarten, .tipP = 1, .typ = 2, .datBeg = QDate(2024, 4, 1)});
        link(7302, kSchool, 9300);
        seed({.uni = 7303, .cod = kKindergarten, .tipP = 3, .typ = 1, .datBeg = QDate(2024, 5, 1)});
        // Clears the type that seed was given. If 7303 kept type 1, work 907 of type 3 would be
        // filtered out, just as 902 is under 7301.
        exec(QStringLiteral("update PROV_OB set TYP_NADZOR=null where UNI=7303"));
        addWork(901, kSchool, 7301, 1, QDate(2024, 3, 2));
        addWork(902, kSchool, 7301, 2, QDate(2024, 3, 3)); // another supervision under the same order
        addWork(903, kKindergarten, 7302, 2, QDate(2024, 4, 2));
        // Works without an inspection are told apart by the object alone: 904 is the school's and
        // is listed there, 905 is the kindergarten's and must stay out.
        addWork(904, kSchool, QVariant(), 1, QDate(2024, 1, 5));
        addWork(905, kKindergarten, QVariant(), 1, QDate(2024, 1, 6));
        addWork(906, kKindergarten, 7303, 1, QDate(2024, 5, 2));
        addWork(907, kKindergarten, 7303, 3, QDate(2024, 5, 3));
    }
};

TEST_F(PropagandaTest, EachContextListsItsWork)
{
    seedWork();
    // Rows are expected in date order, not key order: for the school 904 of 5 January comes before
    // 901 of 2 March. Supervision 2 then keeps just 902 and 903 of those four, while 0 means no
    // filter.
    struct Case {
        int tag;
        int inspection;
        int supervision;
        QList<int> rows;
    } cases[] = {
        {5, 7301, 0, {901}},             // the inspection's own supervision type
        {5, 7303, 0, {906, 907}},        // an inspection without a supervision type: all its work
        {10, 0, 0, {904, 901, 902, 903}}, // the school's own and the covering inspections' work
        {10, 0, 2, {902, 903}},
    };
    openObject(1);
    for (const Case& c : cases) {
        // The sum differs for each case (7801, 7803, 1000 and 1002), so a failure message points
        // to one of them.
        SCOPED_TRACE(c.tag * 100 + c.inspection + c.supervision);
        Global.Tag = c.tag;
        Global.typ_nadzor = quint8(c.supervision);
        // Cases with 0 here belong to the object card and rely on the object opened before the
        // loop.
        if (c.inspection)
            openInspection(c.inspection);
        TAGIT_RAB_FORM f;
        EXPECT_EQ(unis(f.logic().works()), c.rows);
        f.closeWindow();
    }
}

TEST_F(PropagandaTest, TheViewersQueryAndRowAreTaken)
{
    seedWork();
    // Of the seven works this keeps 901 and 906: 902, 903 and 907 have other types, and 904 and
    // 905 are dated before 1 March. The final argument is the key of the row the window must open
    // on.
    openViewer(QStringLiteral("select A.*, B.NAME as AGS_AGITNAME, C.NAME as AGS_TEM_NAME from AGIT_RAB A left join "
                              "AGS_AGIT B on A.VID=B.COD left join AGS_TEM C on A.TEMA=C.COD where A.ID_RAION=:R and "
                              "A.DAT between :P1 and :P2 and A.TYP_NADZOR=:T order by A.DAT"),
               {{"R", kRaion}, {"P1", QDate(2024, 3, 1)}, {"P2", QDate(2024, 12, 31)}, {"T", 1}}, 906);
    Global.Tag = 90;
    TAGIT_RAB_FORM f;
    db::Dataset& d = f.logic().works();
    // Checked before the rows are listed, so that it shows the position the window itself took.
    EXPECT_EQ(d.field("UNI").asInt(), 906);
    EXPECT_EQ(unis(d), (QList<int>{901, 906}));

    // "      Новая" fills only the department, key, inspector and counts.
    d.locate(QStringLiteral("UNI"), 906);
    // Row 906, current until now, has a date, an inspection and a theme, so the nulls below also
    // prove that nothing is copied from it.
    f.BtnNew->click();
    EXPECT_EQ(d.field("ID_RAION").asInt(), kRaion);
    EXPECT_EQ(d.field("VID").asInt(), 8);
    EXPECT_EQ(d.field("KOL").asInt(), 1);
    EXPECT_EQ(d.field("KOL_L").asInt(), 0);
    EXPECT_EQ(d.field("FAM").asString(), Global.who_rab);
    EXPECT_TRUE(d.field("DAT").isNull());
    EXPECT_TRUE(d.field("UNI_PROVERKA").isNull());
    EXPECT_TRUE(d.field("TEMA").isNull());
    f.closeWindow();
    EXPECT_FALSE(f.wasClosed()); // no date and no theme
}

TEST_F(PropagandaTest, NewRowsPerContext)
{
    // Today is 9 August and the inspection starts on 1 August, so the date of a new row shows
    // which of the two it was taken from.
    appclock::FixedNow now(QDate(2024, 8, 9));
    seed({.uni = 7401, .cod = kSchool, .tipP = 3, .typ = 2, .datBeg = QDate(2024, 8, 1)});
    exec(QStringLiteral("update PROV_OB set POD_OBJ='КОРПУС 1' where UNI=7401"));
    openObject(1);
    {
        Global.Tag = 5;
        openInspection(7401);
        TAGIT_RAB_FORM f;
        f.New_zap();
        db::Dataset& d = f.logic().works();
        EXPECT_EQ(d.field("UNI_PROVERKA").asInt(), 7401);
        EXPECT_EQ(d.field("COD_IDENT").asString(), kSchool);
        EXPECT_EQ(d.field("POD_OBJ").asString(), QStringLiteral("КОРПУС 1"));
        EXPECT_EQ(d.field("DAT").asDate(), QDate(2024, 8, 1));
        EXPECT_EQ(d.field("TIP_O").asInt(), 3);
        EXPECT_EQ(d.field("TYP_NADZOR").asInt(), 2);
        EXPECT_EQ(d.field("VID").asInt(), 8);
        EXPECT_EQ(d.field("AGS_AGITNAME").asString(), QStringLiteral("Встречи с населением, беседа на противопож. тему"));
        EXPECT_FALSE(f.DBEditKOL_L->isHidden());
        // The theme has to be stored before closing, otherwise the window would stay open.
        d.edit();
        d.field("TEMA") = 1;
        d.post();
        f.closeWindow();
        EXPECT_TRUE(f.wasClosed());
    }
    {
        Global.Tag = 10;
        // On the object card the type comes from this global and the date from the clock.
        // Inspection 7401 was opened in the block above, yet the new row must not be tied to it.
        Global.typ_nadzor = 3;
        TAGIT_RAB_FORM f;
        f.New_zap();
        db::Dataset& d = f.logic().works();
        EXPECT_EQ(d.field("COD_IDENT").asString(), kSchool);
        EXPECT_EQ(d.field("DAT").asDate(), QDate(2024, 8, 9));
        EXPECT_EQ(d.field("TYP_NADZOR").asInt(), 3);
        EXPECT_TRUE(d.field("UNI_PROVERKA").isNull());
    }
}

TEST_F(PropagandaTest, TheSecondCountFollowsTheKind)
{
    // Both sides are compared for kinds inside and outside the list, so a kind wrongly added to
    // the rule fails as well as one dropped from it.
    for (int kind = 1; kind <= 24; ++kind)
        EXPECT_EQ(hasSecondCount(kind), QList<int>({3, 4, 7, 8, 9, 10, 13, 14, 17, 18, 19}).contains(kind)) << kind;
    addWork(951, kSchool, QVariant(), 1, QDate(2024, 1, 5), 8);
    Global.Tag = 10;
    openObject(1);
    TAGIT_RAB_FORM f;
    EXPECT_FALSE(f.DBEditKOL_L->isHidden());
    // Kind 1 has no second count, so the box must go at once, and the joined kind name must change
    // along with the code.
    f.logic().setKind(1);
    EXPECT_TRUE(f.DBEditKOL_L->isHidden());
    EXPECT_EQ(f.logic().works().field("AGS_AGITNAME").asString(), QStringLiteral("Опубликовано статей"));
}

TEST_F(PropagandaTest, TheKindTreeHangsKindsUnderTheirHeadings)
{
    addWork(961, kSchool, QVariant(), 1, QDate(2024, 1, 5), 8);
    Global.Tag = 10;
    openObject(1);
    TAGIT_RAB_FORM f;
    db::Dataset& d = f.logic().works();
    {
        TFormTreeAGSAGIT t(d);
        // An assertion that stops the test, because the loop below dereferences seven headings.
        ASSERT_EQ(t.TreeView1->topLevelItemCount(), 7);
        QList<int> counts;
        for (int i = 0; i < 7; ++i)
            counts << t.TreeView1->topLevelItem(i)->childCount();
        EXPECT_EQ(counts, (QList<int>{3, 1, 5, 7, 2, 2, 4}));
        EXPECT_TRUE(t.TreeView1->topLevelItem(0)->font(0).bold());
        // A heading, or nothing selected: nothing happens.
        t.apply();
        // Heading 3 has seven kinds under it, but it is not a kind itself, so the dialog stays
        // open and the row keeps kind 8.
        t.TreeView1->setCurrentItem(t.TreeView1->topLevelItem(3));
        t.apply();
        EXPECT_EQ(t.result(), 0);
        EXPECT_EQ(d.field("VID").asInt(), 8);
        QTreeWidgetItem* item = t.TreeView1->topLevelItem(0)->child(1); // "Опубликовано заметок"
        t.TreeView1->setCurrentItem(item);
        t.apply();
        EXPECT_EQ(t.result(), int(QDialog::Accepted));
    }
    // Read from the table rather than the dataset: apply has already stored the choice, with no
    // post by the test.
    EXPECT_EQ(value("select VID from AGIT_RAB where UNI=961").toInt(), 2);

    // A row outside 0 to 6 is left out.
    exec(QStringLiteral("insert into AGS_AGIT (COD, NAME, ZAGOLOVOK) values (90, 'Без раздела', 9)"));
    // A second dialog is needed to see the row just inserted. Its heading number 9 has no branch,
    // so the total stays at 3 + 1 + 5 + 7 + 2 + 2 + 4 = 24.
    TFormTreeAGSAGIT t(d);
    int children = 0;
    for (int i = 0; i < t.TreeView1->topLevelItemCount(); ++i)
        children += t.TreeView1->topLevelItem(i)->childCount();
    EXPECT_EQ(children, 24);
}

TEST_F(PropagandaTest, DeletingTheLastRowClosesTheWindow)
{
    addWork(971, kSchool, QVariant(), 1, QDate(2024, 1, 5));
    Global.Tag = 10;
    openObject(1);
    TAGIT_RAB_FORM f;
    // The confirmation must be waiting before the click, since the question is asked while the
    // click is handled.
    messages().answers.push_back(true);
    f.BtnDelete->click();
    EXPECT_TRUE(f.wasClosed());
}

} // namespace
