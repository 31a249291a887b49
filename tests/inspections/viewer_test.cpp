// The journal viewer over two departments, every object card with a copied
// card, with the clock fixed on an afternoon: each journal's period,
// departments and filters, its count, the rows a duplicate-prone join could
// repeat, the weekly summary against the reference statement, the correction
// checks and the window itself.
#include "inspections/actsshared.h"
#include "inspections/viewer.h"
#include "inspections/viewerform.h"
#include "platform/office/desktop.h"
#include "platform/ui/screenshot.h"
#include "schema/schema.h"
#include "shell/clock.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "shell/handlers.h"
#include "shell/mainlogic.h"
#include "shell/objectkinds.h"
#include "shell/routines.h"
#include "tests/inspections/acts_fixture.h"
#include "tests/inspections/weekly_reference.h"
#include "tests/support/copiedcards.h"

#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <algorithm>
#include <functional>

using namespace acttest;
using namespace inspections;

namespace {

// Runs the journal viewer through its logic object, its statement builder and its window against
// real databases, and compares keys, counts, messages and cell values. A case usually makes a
// ViewerLogic for a journal number, sets its public filters, calls apply() and then reads rows()
// and count(). One fixture inserts its own records around a fixed date; the other generates
// demonstration data and checks the viewer's statements against separately written or differently
// sorted ones. Both steer the viewer through the process-wide Global record, so whatever a case
// changes there has to be put back before the next.
const QDate kToday(2031, 3, 12);
// The default period includes both ends: 5 to 12 March 2031, eight dates. A row dated 4 or 13
// March must stay out.
const QDate kFrom = kToday.addDays(-7);
// The apostrophe is the point of this name: pasted into SQL text it would end the string literal
// early, so a filter by it works only if the value travels as a parameter or is escaped.
const QString kColleague = QStringLiteral("О'Брайен П.Р.");

// A journal's main table as the cases write it.
struct JournalCase {
    // The journal number as ViewerLogic takes it. Two numbers may share a table, as 11 and 12 do,
    // told apart by the fixed COD_P value.
    int tag;
    const char* table;
    const char* key;     // UNI, or COD for the violation items
    const char* date;    // the default date column
    const char* extra;   // a fixed column=value the journal needs, or ""
    bool typColumn;      // the table has TYP_NADZOR
    bool bySupervision;  // the journal restricts by supervision
};

// The cases address this array by position, not by journal number: kCases[7] is journal 8 and the
// last entry, at index 13, is journal 15. An entry inserted in the middle would silently move
// those cases to another table. Journal 14 is absent because it summarises inspectors and has no
// rows of one table to insert.
const JournalCase kCases[] = {
    {1, "PROV_OB", "UNI", "DAT_BEG", "", true, true},
    {2, "OB_ACT", "UNI", "DAT", "", true, true},
    {3, "OB_PREDP", "UNI", "DAT", "", true, true},
    {4, "AGIT_RAB", "UNI", "DAT", "", true, true},
    {5, "SR_PPA", "UNI", "DAT_Y", "", false, false},
    {6, "OB_OBUH", "UNI", "DAT_OBUH", "", true, true},
    {7, "OB_PROP", "UNI", "DAT_PROP", "", false, false},
    {8, "POG_OBG", "UNI", "DAT_POG", "", false, false},
    {9, "OB_NOR", "UNI", "REG_ZEMK", "OBJCT_COD", false, false},
    {10, "OB_DECLAR", "UNI", "DAT_NOM", "OBJCT_COD", false, false},
    {11, "OB_PRED", "UNI", "DAT_S", "COD_P=1", true, false},
    {12, "OB_PRED", "UNI", "DAT_S", "COD_P=30", true, true},
    {13, "CHS_OBG", "UNI", "DATE_ZVK", "", false, false},
    {15, "AGS_WORK", "COD", "SROK_VIP", "", false, true},
};

// Each case starts from one department, supervision defaults and an empty journal period. The
// helpers insert rows with explicit keys, so a case can name exactly which keys it expects back.
class ViewerTest : public DocumentsTest {
protected:
    void SetUp() override
    {
        DocumentsTest::SetUp();
        // Half past three in the afternoon leaves room for a record stamped 14:00 the same day,
        // which the period's last day must still include.
        clock_ = std::make_unique<appclock::FixedNow>(QDateTime(kToday, QTime(15, 30)));
        Global.id_raion = kOwn;
        Global.tip_bd = 1;
        Global.mode_work = 1;
        Global.current_fio_Admin = false;
        ObjectKindFilter.clear();
        // Read before the copied cards are installed, so the lookup cannot return the code of a
        // copy. Journals that point to an object by OBJCT_COD use this value in addRow.
        objectCod_ = value(QStringLiteral("select OBJCT_COD from OBJCT where ID_RAION=:R and COD_IDENT=:C"),
                           {{QStringLiteral("R"), kOwn}, {QStringLiteral("C"), kSchool}});
        testing_support::installCopiedCards(dm().IBDatabase_main);
    }
    void TearDown() override
    {
        // The openers registered by the cases capture local variables by reference. Left
        // registered, a later call would write into locals that no longer exist.
        for (const char* c : {"TACT_FORM", "TPPA_FORM", "TOBUH_FORM", "TPR_OB_FORM"})
            unregisterWindowOpener(QString::fromLatin1(c));
        Global.Tag = 0;
        Global.typ_nadzor = 0;
        Global.tip_bd = 1;
        Global.current_fio_Admin = false;
        Global.subordinate_raion.clear();
        ObjectKindFilter.clear();
        clock_.reset();
        DocumentsTest::TearDown();
    }

    // A row of a journal's main table (for the violation items, with a
    // prescription of its own carrying the inspector and the supervision).
    void addRow(const JournalCase& c, int key, int raion, const QVariant& date, const QString& fam, int typ = 1,
                const QString& code = kSchool)
    {
        // Builds the insert from the journal's description, so one helper serves every entry of
        // kCases. The key, the department and the date are common to all tables; the branches
        // below add how the table names its inspector, its object and its supervision. Where the
        // table has no supervision column, the typ argument is ignored.
        QStringList columns{QStringLiteral("ID_RAION"), QString::fromLatin1(c.key), QString::fromLatin1(c.date)};
        QVariantMap p{{QStringLiteral("ID_RAION"), raion}, {QString::fromLatin1(c.key), key},
                      {QString::fromLatin1(c.date), date}};
        if (c.tag == 15) {
            // A violation item has neither inspector nor supervision itself, so it gets a
            // prescription carrying them. The offset of 50000 keeps these prescriptions apart from
            // those inserted for journal 3: item 8151 hangs on prescription 58151.
            exec(QStringLiteral("insert into OB_PREDP (ID_RAION, UNI, FAM, TYP_NADZOR, COD_IDENT, BLANC_NOM) values "
                                "(:R, :U, :F, :T, :C, '1')"),
                 {{QStringLiteral("R"), raion},
                  {QStringLiteral("U"), key + 50000},
                  {QStringLiteral("F"), fam},
                  {QStringLiteral("T"), typ},
                  {QStringLiteral("C"), code}});
            columns << QStringLiteral("PREDP");
            p.insert(QStringLiteral("PREDP"), key + 50000);
        } else {
            columns << QStringLiteral("FAM");
            p.insert(QStringLiteral("FAM"), fam);
            // The extra text has two forms. The bare word OBJCT_COD means the table points to its
            // object by the card's code instead of COD_IDENT; a text such as COD_P=30 is an
            // additional column with its value.
            if (QString::fromLatin1(c.extra) == QLatin1String("OBJCT_COD")) {
                columns << QStringLiteral("OBJCT_COD");
                p.insert(QStringLiteral("OBJCT_COD"), objectCod_);
            } else {
                columns << QStringLiteral("COD_IDENT");
                p.insert(QStringLiteral("COD_IDENT"), code);
            }
            if (QString::fromLatin1(c.extra).startsWith(QLatin1String("COD_P="))) {
                columns << QStringLiteral("COD_P");
                // The prefix COD_P= is six characters long, so COD_P=30 yields 30.
                p.insert(QStringLiteral("COD_P"), QString::fromLatin1(c.extra).mid(6).toInt());
            }
            if (c.typColumn) {
                columns << QStringLiteral("TYP_NADZOR");
                p.insert(QStringLiteral("TYP_NADZOR"), typ);
            }
        }
        // Each placeholder is the column's own name with a colon, which is why the parameter map
        // can be keyed by column name. A column added to the list without an entry in the map
        // would leave its placeholder unset.
        QStringList names;
        for (const QString& col : columns)
            names << QLatin1Char(':') + col;
        exec(QStringLiteral("insert into ") + QString::fromLatin1(c.table) + QStringLiteral(" (") +
                 columns.join(QStringLiteral(", ")) + QStringLiteral(") values (") + names.join(QStringLiteral(", ")) +
                 QLatin1Char(')'),
             p);
    }

    // Walks the rows to their end and returns the keys sorted, so a comparison does not depend on
    // the journal's ordering. Repeated keys stay repeated, which is how a join that doubles a row
    // shows up. The cursor is left past the last row.
    static QList<int> keys(ViewerLogic& l, const char* key = "UNI")
    {
        QList<int> out;
        db::Dataset& d = l.rows();
        for (d.first(); !d.eof(); d.next())
            out << d.value(QString::fromLatin1(key)).toInt();
        std::sort(out.begin(), out.end());
        return out;
    }

    // Switches to a regional database with both departments ticked. The three lists run in
    // parallel: position 0 is the entry for all departments with code 0, left unticked, and
    // positions 1 and 2 are the own and the neighbouring one.
    void tickBothDepartments()
    {
        Global.tip_bd = 3;
        TSubordinateR& sub = Global.subordinate_raion;
        sub.clear();
        sub.List_nameraion = {QStringLiteral("Все районы"), QStringLiteral("Свой"), QStringLiteral("Соседний")};
        sub.List_codraion = {QStringLiteral("0"), QString::number(kOwn), QString::number(kNeighbour)};
        sub.List_checkraion = {QStringLiteral("N"), QStringLiteral("Y"), QStringLiteral("Y")};
    }
    // A fire in each of the two departments, only the own one ticked.
    void firesOfBothDepartmentsOwnTicked()
    {
        const JournalCase fires = kCases[7];
        addRow(fires, 8501, kOwn, kToday, kInspector);
        addRow(fires, 8502, kNeighbour, kToday, kInspector);
        tickBothDepartments();
        // Has to follow tickBothDepartments, which ticks both. Now the neighbour's fire 8502
        // exists but stays unlisted until a case ticks position 2.
        Global.subordinate_raion.List_checkraion = {QStringLiteral("N"), QStringLiteral("Y"), QStringLiteral("N")};
    }

    // Holds the clock fixed for as long as it lives. TearDown releases it before the base fixture
    // is taken down.
    std::unique_ptr<appclock::FixedNow> clock_;
    QVariant objectCod_;
};

// Runs the same sequence over every journal of kCases: default period, inspector, other
// supervision, both departments, then each ordering. Rows from earlier journals stay in the
// database, so the keys and the fixed column values have to keep the journals apart.
TEST_F(ViewerTest, EveryJournalListsItsPeriodDepartmentsAndFilters)
{
    for (const JournalCase& c : kCases) {
        SCOPED_TRACE(c.tag);
        // Ten keys are reserved for each journal: journal 12 uses 8121 to 8126. That keeps it
        // clear of journal 11, which writes 8111 to 8116 into the same table.
        const int k = 8000 + c.tag * 10;
        // Journal 10 is given a date with a time. An upper bound taken as midnight of the last day
        // would lose its row of 14:00.
        const bool timestamp = c.tag == 10;
        // On both ends (the last one in the afternoon), just outside both,
        // in the neighbouring department, under another supervision.
        addRow(c, k + 1, kOwn, kFrom, kInspector);
        addRow(c, k + 2, kOwn, timestamp ? QVariant(QDateTime(kToday, QTime(14, 0))) : QVariant(kToday), kColleague);
        addRow(c, k + 3, kOwn, kFrom.addDays(-1), kInspector);
        addRow(c, k + 4, kOwn, kToday.addDays(1), kInspector);
        addRow(c, k + 5, kNeighbour, kToday, kInspector);
        // The last argument is supervision 2. In a journal that restricts by supervision this row
        // is hidden at first; in the others it belongs to the expected rows, hence the extra key
        // added below.
        addRow(c, k + 6, kOwn, kToday, kInspector, 2);

        Global.tip_bd = 1;
        ViewerLogic l(dm(), c.tag);
        EXPECT_EQ(l.from, kFrom);
        EXPECT_EQ(l.to, kToday);
        EXPECT_FALSE(l.journal().caption.isEmpty());
        // The department column closes the column list of every journal here except 13.
        EXPECT_EQ(l.journal().columns.last().field == QLatin1String("RAION"), c.tag != 13);
        EXPECT_EQ(l.supervision, c.bySupervision ? 1 : 0);
        l.apply();
        QList<int> expected{k + 1, k + 2};
        if (!c.bySupervision)
            expected << k + 6;
        // Keys, count and caption are checked separately because they come by different ways: the
        // keys from the opened rows, the number from the count.
        EXPECT_EQ(keys(l, c.key), expected);
        EXPECT_EQ(l.count(), expected.size());
        EXPECT_EQ(l.countText(), QStringLiteral("Всего записей - ") + QString::number(expected.size()));

        // The colleague's name with its apostrophe.
        l.inspector = kColleague;
        l.apply();
        EXPECT_EQ(keys(l, c.key), QList<int>{k + 2});
        l.inspector.clear();

        // Another supervision, where the journal has the choice.
        if (c.bySupervision) {
            // Only the row inserted with supervision 2 may remain. The value is put back to 1
            // afterwards, because the same logic object goes on to the department check.
            l.supervision = 2;
            l.apply();
            EXPECT_EQ(keys(l, c.key), QList<int>{k + 6});
            l.supervision = 1;
        }

        // Both departments ticked in a regional database.
        tickBothDepartments();
        l.apply();
        expected << k + 5;
        // The neighbour's key k + 5 was appended after k + 6 in some journals, while keys()
        // returns them in ascending order.
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(keys(l, c.key), expected);
        EXPECT_EQ(l.count(), expected.size());
        Global.subordinate_raion.clear();
        Global.tip_bd = 1;

        // Every ordering opens and lists the same rows.
        for (int o = 0; o < l.journal().orders.size(); ++o) {
            l.orderIndex = o;
            l.apply();
            EXPECT_EQ(l.count(), qint64(keys(l, c.key).size())) << o;
        }
    }
}

TEST_F(ViewerTest, AJournalLongerThanItsFirstPageIsCountedByItsStatement)
{
    const JournalCase propaganda = kCases[3];
    // Thirty rows beyond the first page make sure that the first fetch cannot hold them all,
    // whatever the page size is set to.
    const int n = kViewerFirstPage + 30;
    // The remainder of i by 8 runs from 0 to 7 days back, so all n rows fall between the two
    // inclusive ends. Row 7999, eight days back, is the one that must not be counted.
    for (int i = 1; i <= n; ++i)
        addRow(propaganda, 7000 + i, kOwn, kToday.addDays(-(i % 8)), kInspector);
    addRow(propaganda, 7999, kOwn, kFrom.addDays(-1), kInspector);
    ViewerLogic l(dm(), 4);
    l.apply();
    // Checked before anything that might read further. If the first fetch already held all rows,
    // the count below would prove nothing about where it comes from.
    EXPECT_LT(l.rows().fetchedCount(), n); // the grid reads the rest as it scrolls
    EXPECT_EQ(l.count(), n);
    EXPECT_EQ(l.countText(), QStringLiteral("Всего записей - ") + QString::number(n));
    EXPECT_EQ(l.rows().recordCount(), n);
}

// Looks at the statement's text rather than its rows. Every filter is set on every journal,
// including those that lack the column: such a filter must leave no trace in the text, and no
// value may appear in it.
TEST_F(ViewerTest, TheFiltersTakeTheirColumnsAndNeverTheTextOfAValue)
{
    struct Case {
        int tag;
        QString kinds, inspector, supervision, types;
    };
    // Each string is the alias and column the restriction has to use; an empty one means the
    // journal ignores that filter. In journal 3 the types are matched against a joined table,
    // F.TIP_P, and not against the prescription itself.
    const Case cases[] = {
        {1, "A.COD_IDENT", "A.FAM", "A.TYP_NADZOR", "A.TIP_P"},
        {2, "A.COD_IDENT", "A.FAM", "A.TYP_NADZOR", "A.TIP_O"},
        {3, "A.COD_IDENT", "A.FAM", "A.TYP_NADZOR", "F.TIP_P"},
        {5, "A.COD_IDENT", "A.FAM", "", ""},
        {9, "C.COD_IDENT", "A.FAM", "", ""},
        {10, "C.COD_IDENT", "A.FAM", "", ""},
        {11, "A.COD_IDENT", "A.FAM", "", "A.TIP_O"},
        {12, "A.COD_IDENT", "A.FAM", "A.TYP_NADZOR", "A.TIP_O"},
        {14, "B.COD_IDENT", "A.TMP", "B.TYP_NADZOR", ""},
        {15, "B.COD_IDENT", "B.FAM", "B.TYP_NADZOR", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        ViewerLogic l(dm(), c.tag);
        l.inspector = kColleague;
        l.kinds = {172};
        l.supervision = 2;
        l.types = {1, 3};
        const ViewerStatement s = l.statement();
        EXPECT_FALSE(s.text().contains(QLatin1String("Брайен")));
        // The name has to be found whole among the parameters, apostrophe included, since the text
        // only carries the placeholder FAM.
        EXPECT_EQ(s.params.value(QStringLiteral("FAM")).toString(), kColleague);
        EXPECT_TRUE(s.body.contains(c.kinds + QStringLiteral(" starting with :K0")));
        EXPECT_TRUE(s.body.contains(c.inspector + QStringLiteral("=:FAM")));
        // Both directions are checked: supervision 2 is set for journal 5 as well, yet its
        // statement must not contain the parameter.
        EXPECT_EQ(s.body.contains(QStringLiteral("TYP_NADZOR=:TYP")), !c.supervision.isEmpty());
        if (!c.supervision.isEmpty()) {
            EXPECT_TRUE(s.body.contains(c.supervision + QStringLiteral("=:TYP")));
        }
        // Two types give two numbered placeholders, T0 and T1, so the list's length shapes the
        // text but its values do not.
        EXPECT_EQ(s.body.contains(QStringLiteral(" in (:T0,:T1)")), !c.types.isEmpty());
        if (!c.types.isEmpty()) {
            EXPECT_TRUE(s.body.contains(c.types + QStringLiteral(" in (:T0,:T1)")));
        }
        // The statement runs.
        EXPECT_NO_THROW(l.apply());
        // Nothing matches these filters, so the purpose of running the statement is to let the
        // server resolve its columns and placeholders.
        EXPECT_EQ(l.count(), 0);
    }
}

// Two result columns of one name would make a lookup by name ambiguous. The first part compares
// the names the opened journal returns; the second compares the names the viewer adds with the
// columns the table itself has.
TEST_F(ViewerTest, NoAddedNameRepeatsAColumnOfTheMainTable)
{
    for (int tag = 1; tag <= 15; ++tag) {
        if (tag == 14)
            continue;
        SCOPED_TRACE(tag);
        QStringList own;
        db::Statement q(dm().IBDatabase_main, dm().IBTransaction1,
                        QStringLiteral("select trim(RDB$FIELD_NAME) from RDB$RELATION_FIELDS where "
                                       "RDB$RELATION_NAME=:T"));
        q.setParam(QStringLiteral("T"), viewerMainTable(tag));
        q.execute();
        for (; !q.eof(); q.next())
            own << q.value(0).toString();
        q.close();
        // A misspelt table name would give an empty list, and every added name would then seem
        // free.
        ASSERT_FALSE(own.isEmpty());
        // Opening the journal gives each name once.
        ViewerLogic l(dm(), tag);
        l.apply();
        QStringList names;
        for (int i = 0; i < l.rows().fieldCount(); ++i)
            names << l.rows().field(i).name();
        QStringList repeated;
        for (const QString& n : names)
            if (names.count(n) > 1)
                repeated << n;
        EXPECT_TRUE(repeated.isEmpty()) << repeated.join(QLatin1Char(',')).toStdString();
        for (const QString& added : viewerAddedNames(tag))
            EXPECT_FALSE(own.contains(added)) << added.toStdString();
    }
    // The fire-proofing firm keeps its caption under a name of its own.
    const ViewerJournal& j = viewerJournal(7);
    const auto firm = std::find_if(j.columns.begin(), j.columns.end(),
                                   [](const ViewerColumn& c) { return c.title == QStringLiteral("Фирма"); });
    ASSERT_NE(firm, j.columns.end());
    // OB_PROP has a column FIRMA of its own, filled by hand, so the looked-up firm name needs a
    // different one. Showing FIRMA under this caption would display the record's text instead of
    // the firm's.
    EXPECT_NE(firm->field, QStringLiteral("FIRMA"));
}

// Gives each look-up more than one candidate and expects a single row with one particular
// candidate. The rows are arranged so that a wrong choice shows a different value, not merely a
// different count.
TEST_F(ViewerTest, JoinsThatCouldRepeatARowGiveOne)
{
    // One INN in both departments, the neighbour's first by key.
    const QString inn = QStringLiteral("7700000011");
    // The neighbour's firm has the lowest key, 9001. A look-up that took the first firm with this
    // INN without regard to the department would show it; the expected one is 9002, the lower of
    // the two own firms.
    exec(QStringLiteral("insert into OB_ORGANIZ (ID_RAION, COD, INN, NAME) values (:R, 9001, :I, 'Соседняя фирма')"),
         {{QStringLiteral("R"), kNeighbour}, {QStringLiteral("I"), inn}});
    exec(QStringLiteral("insert into OB_ORGANIZ (ID_RAION, COD, INN, NAME) values (:R, 9002, :I, 'Своя фирма')"),
         {{QStringLiteral("R"), kOwn}, {QStringLiteral("I"), inn}});
    exec(QStringLiteral("insert into OB_ORGANIZ (ID_RAION, COD, INN, NAME) values (:R, 9003, :I, 'Своя фирма 2')"),
         {{QStringLiteral("R"), kOwn}, {QStringLiteral("I"), inn}});
    exec(QStringLiteral("insert into OB_PROP (ID_RAION, UNI, DAT_PROP, INN, COD_IDENT, FIRMA) values (:R, 8801, :D, "
                        ":I, :C, 'своя запись')"),
         {{QStringLiteral("R"), kOwn}, {QStringLiteral("D"), kToday}, {QStringLiteral("I"), inn},
          {QStringLiteral("C"), kSchool}});
    // Two licences of an expert organisation.
    exec(QStringLiteral("insert into OB_ORG_LICENCE (ID_RAION, UNI, INN, NOM_LIC) values (:R, 9005, :I, 'Л-2')"),
         {{QStringLiteral("R"), kOwn}, {QStringLiteral("I"), inn}});
    exec(QStringLiteral("insert into OB_ORG_LICENCE (ID_RAION, UNI, INN, NOM_LIC) values (:R, 9004, :I, 'Л-1')"),
         {{QStringLiteral("R"), kOwn}, {QStringLiteral("I"), inn}});
    exec(QStringLiteral("insert into OB_NOR (ID_RAION, UNI, OBJCT_COD, REG_ZEMK, INN) values (:R, 8802, :O, :D, :I)"),
         {{QStringLiteral("R"), kOwn}, {QStringLiteral("O"), objectCod_}, {QStringLiteral("D"), kToday},
          {QStringLiteral("I"), inn}});
    // Two control inspections of one prescription.
    exec(QStringLiteral("insert into OB_PREDP (ID_RAION, UNI, DAT, COD_IDENT, TYP_NADZOR) values (:R, 8803, :D, :C, "
                        "1)"),
         {{QStringLiteral("R"), kOwn}, {QStringLiteral("D"), kToday}, {QStringLiteral("C"), kSchool}});
    // Inspection 42 starts on the last day of the period and 41 on its first. The journal is
    // expected to show 42, the later of the two.
    for (const auto& [uni, nom, beg] : {std::tuple{8804, 41, kFrom}, std::tuple{8805, 42, kToday}})
        exec(QStringLiteral("insert into PROV_OB (ID_RAION, UNI, NOM, UNI_PREDP, DAT_BEG, TIP_P) values (:R, :U, :N, "
                            "8803, :B, 2)"),
             {{QStringLiteral("R"), kOwn}, {QStringLiteral("U"), uni}, {QStringLiteral("N"), nom},
              {QStringLiteral("B"), beg}});

    struct Case {
        int tag;
        int key;
        const char* field;
        QVariant value;
    };
    const Case cases[] = {
        {7, 8801, "FIRMA_NAME", QStringLiteral("Своя фирма")},
        {7, 8801, "FIRMA", QStringLiteral("своя запись")},
        {9, 8802, "EXP_LIC", QStringLiteral("Л-1")},
        {3, 8803, "PROVERKA_NOM", 42},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        ViewerLogic l(dm(), c.tag);
        l.apply();
        ASSERT_EQ(keys(l), QList<int>{c.key});
        // Compared as text, so the same check serves names and the number 42 whatever numeric type
        // the column returns.
        EXPECT_EQ(l.rows().value(QString::fromLatin1(c.field)).toString(), c.value.toString());
    }
}

// Asks the server which tables the counting statement touches, for each journal with and without
// filters. A look-up that begins to appear in a plan means the count has taken on a join it does
// not need, or that the join now decides the rows.
TEST_F(ViewerTest, TheCountReadsOnlyTheTablesThatDecideTheRows)
{
    // The look-ups of names, addresses, firms and the control inspection
    // neither drop nor repeat a row: the count reads none of them, unless a
    // filter restricts its columns. A cause or a place of a fire is found by
    // a code that is not its key (a code given twice repeats the fire).
    struct Case {
        int tag;
        int supervision; // -1: the journal's own default
        QList<int> kinds;
        QList<int> types;
        bool byInspector;
        QStringList tables;
    };
    // Each table list is in code-unit order, as the sorted result below will be: OBJCT comes
    // before OB_NOR because J sorts before the underscore. Journal 15 shows the principle: its
    // prescription is read while supervision or inspector is restricted and drops out when neither
    // is.
    const Case cases[] = {
        {1, -1, {}, {}, true, {"PROV_OB"}},
        {2, -1, {}, {}, true, {"OB_ACT"}},
        {3, -1, {}, {}, true, {"OB_PREDP"}},
        {3, -1, {172}, {1, 3}, true, {"OB_PREDP", "PROV_OB"}},
        {4, -1, {}, {}, true, {"AGIT_RAB"}},
        {5, -1, {}, {}, true, {"SR_PPA"}},
        {6, -1, {}, {}, true, {"OB_OBUH"}},
        {7, -1, {}, {}, true, {"OB_PROP"}},
        {8, -1, {172}, {}, true, {"AGS_MEST", "AGS_PRIC", "POG_OBG"}},
        {9, -1, {}, {}, true, {"OB_NOR"}},
        {9, -1, {172}, {}, true, {"OBJCT", "OB_NOR"}},
        {10, -1, {}, {}, true, {"OB_DECLAR"}},
        {10, -1, {172}, {}, true, {"OBJCT", "OB_DECLAR"}},
        {11, -1, {}, {1}, true, {"OB_PRED"}},
        {12, -1, {}, {}, true, {"OB_PRED"}},
        {13, -1, {}, {}, true, {"CHS_OBG"}},
        {15, -1, {}, {}, true, {"AGS_WORK", "OB_PREDP"}},
        {15, 0, {}, {}, false, {"AGS_WORK"}},
    };
    // Picks the quoted table names out of the detailed plan text, so the check depends on the
    // wording in which Firebird explains a plan.
    static const QRegularExpression table(QStringLiteral("Table \"(\\w+)\""));
    // The department pass comes first on purpose: tickBothDepartments is not undone within the
    // loop, so the reverse order would run both passes as regional.
    for (const bool region : {false, true}) {
        if (region)
            tickBothDepartments();
        for (const Case& c : cases) {
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.tag).arg(region ? "regional" : "department").toStdString());
            ViewerLogic l(dm(), c.tag);
            if (c.supervision >= 0)
                l.supervision = c.supervision;
            l.kinds = c.kinds;
            l.types = c.types;
            if (c.byInspector)
                l.inspector = kColleague;
            const ViewerStatement s = l.statement();
            // The statement is prepared to obtain its plan and is not executed here, which is why
            // no parameter values are set.
            db::Statement q(dm().IBDatabase_main, dm().IBTransaction1, s.countText());
            QStringList read;
            for (auto it = table.globalMatch(q.plan(true)); it.hasNext();)
                read << it.next().captured(1);
            // A table may occur several times in one plan. What matters is whether it is read at
            // all, not how often.
            read.removeDuplicates();
            read.sort();
            EXPECT_EQ(read, c.tables) << q.plan(true).toStdString();
        }
    }
}

TEST_F(ViewerTest, APrescriptionTakesTheCardOfItsSubObjectOrOfItsObjectAndNoneWithoutACode)
{
    // Most prescriptions name no sub-object (COD_IDENT_OBJCT empty), and a
    // department may keep cards without a code: such a card is never taken
    // for a record's. One prescription names its object only, one a
    // sub-object too, one neither; the copied cards stand beside each card.
    exec(QStringLiteral("insert into OBJCT (ID_RAION, OBJCT_COD, OBJCT_NAME, REAL_KND) values (:R, 88001, "
                        "'Карточка без кода', '99')"),
         {{QStringLiteral("R"), kOwn}});
    // An invalid QVariant is stored as null, which is how the rows below leave out the object or
    // the sub-object.
    const auto insert = [&](int uni, const QVariant& code, const QVariant& sub) {
        exec(QStringLiteral("insert into OB_PREDP (ID_RAION, UNI, DAT, COD_IDENT, COD_IDENT_OBJCT, TYP_NADZOR) values "
                            "(:R, :U, :D, :C, :S, 1)"),
             {{QStringLiteral("R"), kOwn},
              {QStringLiteral("U"), uni},
              {QStringLiteral("D"), kToday},
              {QStringLiteral("C"), code},
              {QStringLiteral("S"), sub}});
    };
    insert(8861, kSchool, QVariant());
    insert(8862, kSchool, kSchool2);
    insert(8863, QVariant(), QVariant());
    // Several cards share one code once the copies are installed. Ordering by OBJCT_COD settles
    // which of them the expectation is taken from: the lowest, and the journal has to pick the
    // same.
    const auto card = [&](const QString& code, const char* column) {
        return value(QStringLiteral("select ") + QString::fromLatin1(column) +
                         QStringLiteral(" from OBJCT where ID_RAION=:R and COD_IDENT=:C order by OBJCT_COD"),
                     {{QStringLiteral("R"), kOwn}, {QStringLiteral("C"), code}})
            .toString();
    };
    const QString school = card(kSchool, "OBJCT_NAME");
    const QString school2 = card(kSchool2, "OBJCT_NAME");
    ASSERT_FALSE(school.isEmpty());
    ASSERT_FALSE(school2.isEmpty());
    // If both objects bore the same name, the check on prescription 8862 could not tell which card
    // was used.
    ASSERT_NE(school, school2);

    ViewerLogic l(dm(), 3);
    l.apply();
    // The list stands in parentheses because the macro would otherwise split it at its commas;
    // braces do not protect them.
    ASSERT_EQ(keys(l), (QList<int>{8861, 8862, 8863}));
    EXPECT_EQ(l.count(), 3);
    // Collected by key, so the checks below do not depend on the order in which the journal lists
    // the three prescriptions.
    QMap<int, QPair<QVariant, QVariant>> shown;
    db::Dataset& d = l.rows();
    for (d.first(); !d.eof(); d.next())
        shown.insert(d.value(QStringLiteral("UNI")).toInt(),
                     {d.value(QStringLiteral("OBJCT_NAME")), d.value(QStringLiteral("REAL_KND"))});
    EXPECT_EQ(shown.value(8861).first.toString(), school);
    EXPECT_EQ(shown.value(8861).second.toString(), card(kSchool, "REAL_KND"));
    // The sub-object's name, the object's number.
    EXPECT_EQ(shown.value(8862).first.toString(), school2);
    EXPECT_EQ(shown.value(8862).second.toString(), card(kSchool, "REAL_KND"));
    // The row itself is kept and its card columns are null: a missing code must neither drop the
    // prescription nor borrow a card.
    EXPECT_TRUE(shown.value(8863).first.isNull());
    EXPECT_TRUE(shown.value(8863).second.isNull());
}

// An ordering by the number cannot work when one of the numbers carries a letter. The journal must
// tell the user and list its rows unordered instead of failing.
TEST_F(ViewerTest, TheActsJournalWithALetteredNumberFallsBackToNoOrder)
{
    const JournalCase acts = kCases[1];
    addRow(acts, 8901, kOwn, kToday, kInspector);
    addRow(acts, 8902, kOwn, kToday, kInspector);
    // Act 8901 gets 12 and act 8902 gets the same digits followed by a Cyrillic letter, which
    // cannot be converted to a number.
    exec(QStringLiteral("update OB_ACT set BLANC_NOM=case UNI when 8901 then '12' else '12а' end where UNI in (8901, "
                        "8902)"));
    ViewerLogic l(dm(), 2);
    l.orderIndex = 0; // "По номеру акта"
    l.apply();
    EXPECT_EQ(spravki(), QStringList{QStringLiteral(
                             "Сортировка была отключена. Возможная причина: Некорректный номер в одном из актов.")});
    // Both acts are still listed, including the one whose number caused the trouble.
    EXPECT_EQ(keys(l), (QList<int>{8901, 8902}));
    EXPECT_EQ(l.count(), 2);

    // Any other journal's failure reaches the error box; the window stays usable.
    messages().said.clear();
    Global.tip_bd = 1;
    TProsmotr_form form(2);
    EXPECT_TRUE(errors().isEmpty());
    EXPECT_EQ(form.LabelCount->text(), QStringLiteral("Всего записей - 2"));
}

// Computes the weekly summary twice, by the viewer's statement and by the reference text, and
// compares every column of every row. The inserted data deliberately include names that could be
// counted twice, omitted or attributed to the wrong department.
TEST_F(ViewerTest, TheWeeklySummaryMatchesTheReferenceStatementCellByCell)
{
    const QString reference = QString::fromUtf8(kWeeklyReference);
    int uni = 9000;
    // Each call takes the next key, so rows need no numbering by hand. Entries in more are added
    // to the common parameters and replace one of the same name.
    auto add = [&](const char* sql, const QDate& date, const QVariantMap& more = {}) {
        QVariantMap p{{QStringLiteral("R"), kOwn}, {QStringLiteral("U"), ++uni}, {QStringLiteral("D"), date},
                      {QStringLiteral("F"), kInspector}, {QStringLiteral("C"), kSchool}};
        p.insert(more);
        exec(QString::fromUtf8(sql), p);
    };
    for (int tip : {1, 1, 2, 8, 3, 35})
        add("insert into PROV_OB (ID_RAION, UNI, DAT_F, FAM, COD_IDENT, TIP_P, TYP_NADZOR) values (:R, :U, :D, :F, :C, "
            ":T, 1)",
            kToday, {{QStringLiteral("T"), tip}});
    // One day before the period begins, so this inspection must not raise any count.
    add("insert into PROV_OB (ID_RAION, UNI, DAT_F, FAM, COD_IDENT, TIP_P, TYP_NADZOR) values (:R, :U, :D, :F, :C, 1, "
        "1)",
        kFrom.addDays(-1));
    for (int m : {3, 4})
        add("insert into OB_ACT (ID_RAION, UNI, DAT_VIP, FAM, COD_IDENT, KOL_M, TYP_NADZOR) values (:R, :U, :D, :F, :C, "
            ":M, 1)",
            kFrom, {{QStringLiteral("M"), m}});
    add("insert into OB_PREDP (ID_RAION, UNI, DAT, DAT_K_P, FAM, COD_IDENT, KOL_M, KOL_NV, TYP_NADZOR) values (:R, :U, "
        ":D, :D, :F, :C, 5, 2, 1)",
        kToday);
    add("insert into OB_ADMPR (ID_RAION, UNI, DAT_PRTCL, DAT_POST, TIP_AD_PR, SUMMA, FAM, COD_IDENT, TYP_NADZOR) "
        "values (:R, :U, :D, :D, 'Штраф', 1500.50, :F, :C, 1)",
        kToday);
    add("insert into OB_ADMPR (ID_RAION, UNI, DAT_PRTCL, DAT_POST, TIP_AD_PR, FAM, COD_IDENT, TYP_NADZOR) values (:R, "
        ":U, :D, :D, 'Предупреждение', :F, :C, 1)",
        kFrom);
    // A neighbouring department with an inspector of the same name, a
    // colleague without work, a dismissed one and a name no inspector bears;
    // the own inspector twice on the list.
    exec(QStringLiteral("insert into DISP_RAION (COD, NAME, FULL_NAME) values (:R, 'Соседний', 'Соседний отдел')"),
         {{QStringLiteral("R"), kNeighbour}});
    // Writes the name into both FAM and TMP. The passwords differ in every call, which keeps the
    // two entries of the same inspector distinct.
    auto inspector = [&](int raion, const char* password, const QString& tmp, const char* dismissed) {
        exec(QStringLiteral("insert into FIO (ID_RAION, F_PASSWORD, FAM, TMP, UVOLEN) values (:R, :P, :T, :T, :U)"),
             {{QStringLiteral("R"), raion},
              {QStringLiteral("P"), QString::fromLatin1(password)},
              {QStringLiteral("T"), tmp},
              {QStringLiteral("U"), QString::fromLatin1(dismissed)}});
    };
    inspector(kNeighbour, "n1", kInspector, "N");
    inspector(kOwn, "c1", kColleague, "N");
    inspector(kOwn, "d1", QStringLiteral("Ушедший У.У."), "Y");
    inspector(kOwn, "p2", kInspector, "N");
    // Each of these acts would carry 2 points into the summary if it were attributed wrongly: to
    // the namesake next door, to the dismissed inspector or to a name missing from the list.
    for (const auto& [raion, fam] : {std::pair{kNeighbour, kInspector}, std::pair{kOwn, QStringLiteral("Ушедший У.У.")},
                                     std::pair{kOwn, QStringLiteral("Никто Н.Н.")}})
        exec(QStringLiteral("insert into OB_ACT (ID_RAION, UNI, DAT_VIP, FAM, COD_IDENT, KOL_M, TYP_NADZOR) values (:R, "
                            ":U, :D, :F, :C, 2, 1)"),
             {{QStringLiteral("R"), raion}, {QStringLiteral("U"), ++uni}, {QStringLiteral("D"), kToday},
              {QStringLiteral("F"), fam}, {QStringLiteral("C"), kSchool}});

    // Reads the cells by the journal's column names and sorts the rows, so neither the order of
    // columns nor that of rows in the two statements matters. Only the values have to agree.
    auto table = [&](const QString& sql, const QVariantMap& params) {
        QList<QStringList> out;
        db::Statement q(dm().IBDatabase_main, dm().IBTransaction1, sql);
        for (auto it = params.begin(); it != params.end(); ++it)
            if (q.hasParam(it.key()))
                q.setParam(it.key(), it.value());
        q.execute();
        for (; !q.eof(); q.next()) {
            QStringList row;
            for (const ViewerColumn& c : viewerJournal(14).columns)
                row << q.value(q.columnIndex(c.field)).toString();
            out << row;
        }
        q.close();
        std::sort(out.begin(), out.end());
        return out;
    };
    struct Case {
        QList<int> kinds;
        int supervision;
        bool region;
        QString inspector;
    };
    // Kind 999 matches no object and the colleague has no work. Both still have to give rows,
    // because the summary lists inspectors and fills in their counts, zero or empty, rather than
    // listing work.
    const Case cases[] = {{{}, 1, false, {}},   {{172}, 1, false, {}},        {{999}, 1, false, {}},
                          {{}, 2, false, {}},   {{}, 1, true, {}},            {{}, 1, true, kInspector},
                          {{}, 1, false, kColleague}};
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3 %4")
                         .arg(c.kinds.value(0))
                         .arg(c.supervision)
                         .arg(c.region)
                         .arg(c.inspector)
                         .toStdString());
        if (c.region)
            tickBothDepartments();
        ViewerLogic l(dm(), 14);
        l.kinds = c.kinds;
        l.supervision = c.supervision;
        l.inspector = c.inspector;
        const ViewerStatement ours = l.statement();
        QString kinds = c.kinds.isEmpty() ? QString()
                                          : QStringLiteral(" and (B.COD_IDENT starting with '") +
                                                QString::number(c.kinds.first()) + QStringLiteral("')");
        QString ref = reference;
        // The reference takes its conditions as text in two marked places, while the viewer passes
        // them as parameters. The marks have to be replaced before the statement can run.
        ref.replace(QStringLiteral("MYFILTER02"), kinds);
        ref.replace(QStringLiteral("MYFILTER03"), QStringLiteral(" and B.TYP_NADZOR=") + QString::number(c.supervision));
        // Here the name does become part of the SQL text, so its apostrophe is doubled: О'Брайен
        // is written О''Брайен inside the literal.
        if (!c.inspector.isEmpty())
            ref += QStringLiteral(" and A.TMP='") + QString(c.inspector).replace(QLatin1Char('\''), QStringLiteral("''")) +
                   QLatin1Char('\'');
        // Appended with a leading and, so the reference text has to end inside its where clause. A
        // trailing group or order clause there would break these additions.
        ref += c.region ? QStringLiteral(" and A.ID_RAION in (%1,%2)").arg(kOwn).arg(kNeighbour)
                        : QStringLiteral(" and A.ID_RAION=%1").arg(kOwn);
        const auto expected = table(ref, {{QStringLiteral("P1"), kFrom}, {QStringLiteral("P2"), kToday}});
        const auto got = table(ours.text(), ours.params);
        // Two empty results would be equal too, so the comparison counts only once the reference
        // is known to have rows.
        ASSERT_FALSE(expected.isEmpty());
        EXPECT_EQ(got, expected);
        l.apply();
        EXPECT_EQ(l.count(), expected.size());
        EXPECT_EQ(l.rows().fetchedCount(), expected.size());
        Global.subordinate_raion.clear();
        Global.tip_bd = 1;
    }
    // The inspector's own row with every count filled.
    ViewerLogic l(dm(), 14);
    l.inspector = kInspector;
    l.apply();
    // The inspector stands twice on the own department's list and must still make a single row.
    ASSERT_EQ(l.count(), 1);
    db::Dataset& d = l.rows();
    d.first();
    EXPECT_EQ(d.value(QStringLiteral("KOLPROV_OB1")).toInt(), 2);
    EXPECT_EQ(d.value(QStringLiteral("KOLPROV_OB3")).toInt(), 2);
    // The two acts with 3 and 4 points give 7. The namesake's act in the neighbouring department
    // has 2 more, so 9 would mean that the departments were mixed.
    EXPECT_EQ(d.value(QStringLiteral("KOLOB_ACTPUNKT")).toInt(), 7);
    // Two rulings were inserted and only one is a fine; the warning must not be counted here.
    EXPECT_EQ(d.value(QStringLiteral("KOLPOSTANSHTRAF")).toInt(), 1);
}

// Calls correct() under different rights, filters and journals and checks four things each time:
// its result, what was said, whether a form opened, and that Global.Tag came back unchanged.
TEST_F(ViewerTest, CorrectionChecksTheRowTheRightsAndTheInspectorFilter)
{
    const JournalCase acts = kCases[1];
    addRow(acts, 8701, kOwn, kToday, kInspector);
    addRow(acts, 8702, kOwn, kToday, kColleague);
    QList<QList<QVariant>> opened;
    // Stands in for the act form. It records the state a form would find at the moment of opening:
    // the tag and the key of the current row in the shared data set Q_PROSM.
    registerWindowOpener(QStringLiteral("TACT_FORM"), [&](const OpenContext&) {
        db::Dataset& q = dm().ds(QStringLiteral("Q_PROSM"));
        opened.append({Global.Tag, q.value(QStringLiteral("UNI"))});
    });

    struct Case {
        const char* name;
        int tag;
        bool admin;
        QString who;
        QString filter;
        bool rows;
        // An expected refusal may be silent, so an empty text here does not mean that the form
        // opens; the next field says that.
        QString said; // empty: nothing said
        bool opens;
    };
    const Case cases[] = {
        {"administrator without filter", 2, true, kInspector, {}, true, {}, true},
        {"own filter", 2, false, kInspector, kInspector, true, {}, true},
        {"a colleague's filter", 2, false, kInspector, kColleague, true,
         QStringLiteral("У вас нет прав для корректировки данных инспектора \"") + kColleague + QLatin1Char('"'), false},
        {"no filter", 2, false, kInspector, {}, true,
         QStringLiteral("Для перехода в режим корректировки введите фильтр по инспектору."), false},
        {"nobody identified", 2, false, {}, kInspector, true, {}, false},
        {"empty journal", 2, true, kInspector, {}, false, QStringLiteral("Нет данных для корректировки!"), false},
        {"emergencies", 13, true, kInspector, {}, true, QStringLiteral("опция недоступна"), false},
        {"weekly summary", 14, true, kInspector, {}, true, {}, false},
        {"violations", 15, true, kInspector, {}, true, {}, false},
    };
    // Gives the emergencies journal a row, so that an empty journal cannot be the reason why its
    // correction is refused.
    exec(QStringLiteral("insert into CHS_OBG (ID_RAION, UNI, DATE_ZVK, COD_IDENT) values (:R, 8703, :D, :C)"),
         {{QStringLiteral("R"), kOwn}, {QStringLiteral("D"), kToday}, {QStringLiteral("C"), kSchool}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages().said.clear();
        opened.clear();
        Global.current_fio_Admin = c.admin;
        Global.who_rab = c.who;
        Global.Tag = 1;
        ViewerLogic l(dm(), c.tag);
        // Moves both ends of the period to a day without records. This empties the journal while
        // the acts stay in the database for the other cases.
        if (!c.rows)
            l.from = l.to = kToday.addDays(-100);
        l.inspector = c.filter;
        l.apply();
        l.rows().first();
        EXPECT_EQ(l.correct(), c.opens);
        // Only information messages are compared, in full and in order, so an additional one fails
        // the case as well.
        QStringList said;
        for (const ui::Said& s : messages().said)
            if (s.kind == ui::MessageKind::Spravka)
                said << s.text;
        EXPECT_EQ(said, c.said.isEmpty() ? QStringList{} : QStringList{c.said});
        EXPECT_EQ(opened.size(), c.opens ? 1 : 0);
        if (c.opens) {
            // The form sees tag 90 while it opens. The caller's own value, 1, is expected back
            // afterwards, also when correction is refused.
            EXPECT_EQ(opened.first().first().toInt(), 90);
        }
        EXPECT_EQ(Global.Tag, 1);
    }
}

// Follows the path from a viewer row into three editing forms. Each opener plays the form's part
// and notes what it can see while it is being opened, since some of that state is restored as soon
// as correct() returns.
TEST_F(ViewerTest, TheEditingFormTakesTheViewersStatementWithEveryParameterAndItsRow)
{
    const JournalCase acts = kCases[1];
    addRow(acts, 8711, kOwn, kToday, kInspector);
    addRow(acts, 8712, kOwn, kFrom, kInspector);
    addRow(acts, 8713, kNeighbour, kToday, kInspector);
    tickBothDepartments();
    Global.current_fio_Admin = true;
    ViewerLogic l(dm(), 2);
    l.inspector = kInspector;
    l.orderIndex = 2;
    l.apply();
    ASSERT_EQ(l.count(), 3);
    // The row chosen is neither the first nor the last one inserted, so a form that merely opened
    // at its first record would probably not stand on it.
    ASSERT_TRUE(l.rows().locate(QStringLiteral("UNI"), 8712));
    QList<int> seen;
    int rows = -1;
    registerWindowOpener(QStringLiteral("TACT_FORM"), [&](const OpenContext&) {
        // Opens the documents the way the act form is expected to. Period, inspector and both
        // departments have to arrive with the statement: 3 rows include the neighbour's act 8713,
        // which would be lost if the department choice were not passed on.
        selectDocuments(dm(), QStringLiteral("OB_ACT"));
        db::Dataset& a = dm().ds(QStringLiteral("OB_ACT"));
        a.fetchAll();
        rows = a.recordCount();
        seen << a.value(QStringLiteral("UNI")).toInt() << Global.Tag;
    });
    ASSERT_TRUE(l.correct());
    EXPECT_EQ(rows, 3);
    EXPECT_EQ(seen, (QList<int>{8712, 90}));

    // The training journal gives the form the row's supervision, then restores it.
    Global.typ_nadzor = 3;
    const JournalCase training = kCases[5];
    addRow(training, 8714, kOwn, kToday, kInspector, 1);
    ViewerLogic t(dm(), 6);
    t.apply();
    // A value no row has, so an opener that was never called cannot pass for a correct result.
    int typ = -1;
    registerWindowOpener(QStringLiteral("TOBUH_FORM"), [&](const OpenContext&) { typ = Global.typ_nadzor; });
    t.rows().first();
    ASSERT_TRUE(t.correct());
    EXPECT_EQ(typ, 1);
    EXPECT_EQ(Global.typ_nadzor, 3);

    // The automatics journal names its row for its form.
    const JournalCase automatics = kCases[4];
    addRow(automatics, 8715, kOwn, kToday, kInspector);
    ViewerLogic p(dm(), 5);
    p.apply();
    QList<int> named;
    registerWindowOpener(QStringLiteral("TPPA_FORM"), [&](const OpenContext&) {
        named << Global.ppr_result_id_raion << Global.ppr_result_uni;
    });
    p.rows().first();
    ASSERT_TRUE(p.correct());
    // The form receives the department along with the key, since keys are numbered within a
    // department.
    EXPECT_EQ(named, (QList<int>{kOwn, 8715}));
}

// Operates the window through its own controls and checks which changes act at once and which wait
// for the apply button. The data are laid out so that each step gives a different number of rows.
TEST_F(ViewerTest, TheWindowFollowsItsControls)
{
    const JournalCase orders = kCases[0];
    addRow(orders, 8601, kOwn, kToday, kInspector);
    addRow(orders, 8602, kOwn, kToday.addDays(-10), kInspector);
    // Both orders get the same planned date, ten days back and outside the default period. By
    // planned date the journal would therefore be empty until the period is widened as well.
    exec(QStringLiteral("update PROV_OB set DAT_P=:D, NOM=UNI where UNI in (8601, 8602)"),
         {{QStringLiteral("D"), kToday.addDays(-10)}});
    // Order 8601 covers two objects and 8602 one, so the lower grid's row count shows which order
    // it is following.
    exec(QStringLiteral("insert into OB_PROV_TO_OBJCT (ID_RAION, UNI, UNI_PROVERKA, COD_IDENT) values (:R, 8611, 8601, "
                        ":C)"),
         {{QStringLiteral("R"), kOwn}, {QStringLiteral("C"), kSchool}});
    exec(QStringLiteral("insert into OB_PROV_TO_OBJCT (ID_RAION, UNI, UNI_PROVERKA, COD_IDENT) values (:R, 8612, 8601, "
                        ":C)"),
         {{QStringLiteral("R"), kOwn}, {QStringLiteral("C"), kSchool2}});
    exec(QStringLiteral("insert into OB_PROV_TO_OBJCT (ID_RAION, UNI, UNI_PROVERKA, COD_IDENT) values (:R, 8613, 8602, "
                        ":C)"),
         {{QStringLiteral("R"), kOwn}, {QStringLiteral("C"), kSchool}});
    TProsmotr_form form(1);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Журнал распоряжений"));
    EXPECT_EQ(form.LabelCount->text(), QStringLiteral("Всего записей - 1"));
    EXPECT_EQ(form.GroupBox1->title(), QStringLiteral("Период анализа \"По дате начала проверки\""));
    // isVisibleTo asks whether the panel would be visible if the window were shown. The window has
    // not been shown yet, so isVisible would be false for every panel.
    EXPECT_FALSE(form.PanelDistrict->isVisibleTo(&form));
    EXPECT_TRUE(form.PanelObjects->isVisibleTo(&form));
    EXPECT_EQ(form.logic().orderObjects().recordCount(), 2);

    // The date menu: the caption at once, the rows at the next apply.
    form.PopupMenuDatAnalyz->actions().at(1)->trigger();
    EXPECT_EQ(form.GroupBox1->title(), QStringLiteral("Период анализа \"По дате по плану\""));
    EXPECT_TRUE(form.PopupMenuDatAnalyz->actions().at(1)->isChecked());
    EXPECT_FALSE(form.PopupMenuDatAnalyz->actions().at(0)->isChecked());
    // Still 1: had the new date column been applied at once, neither order would lie in the period
    // and the caption would say 0.
    EXPECT_EQ(form.LabelCount->text(), QStringLiteral("Всего записей - 1"));
    form.DateTimePicker1->setDate(kToday.addDays(-20));
    form.BitBtn1->click();
    EXPECT_EQ(form.LabelCount->text(), QStringLiteral("Всего записей - 2"));

    // The lower grid follows the current order.
    db::Dataset& rows = form.logic().rows();
    // Moving the cursor is all that happens here; the lower grid's data set has to follow it
    // without another apply.
    ASSERT_TRUE(rows.locate(QStringLiteral("UNI"), 8602));
    EXPECT_EQ(form.logic().orderObjects().recordCount(), 1);
    ASSERT_TRUE(rows.locate(QStringLiteral("UNI"), 8601));
    EXPECT_EQ(form.logic().orderObjects().recordCount(), 2);

    // The export under the caption's name.
    QTemporaryDir out;
    Global.Path_save_doc = out.path();
    // The hook takes the place of opening the finished file in a desktop program. The previous one
    // is put back right after the export so that other cases keep theirs.
    const office::OpenFileHook previous = office::setOpenFileHook([](const QString&) { return true; });
    const QString written = form.exportGrid();
    office::setOpenFileHook(previous);
    EXPECT_EQ(written, out.filePath(QStringLiteral("Журнал распоряжений.xlsx")));
    EXPECT_TRUE(QFile::exists(written));

    // "Внеплановые" carries its check to its children; its own code is never listed.
    QTreeWidgetItem* unplanned = nullptr;
    // Searches by the item's stored code and not by its caption or position, so rearranging the
    // tree does not disturb the case.
    for (QTreeWidgetItemIterator it(form.JvCheckTreeView1); *it; ++it)
        if ((*it)->data(0, Qt::UserRole).toInt() == -2)
            unplanned = *it;
    ASSERT_NE(unplanned, nullptr);
    // Without children the loop below would check nothing and the number of types would trivially
    // agree.
    ASSERT_GT(unplanned->childCount(), 0);
    unplanned->setCheckState(0, Qt::Checked);
    for (int i = 0; i < unplanned->childCount(); ++i)
        EXPECT_EQ(unplanned->child(i)->checkState(0), Qt::Checked);
    EXPECT_EQ(form.logic().types.size(), unplanned->childCount());
    EXPECT_FALSE(form.logic().types.contains(-2));
    // Neither order was given a type, so the filter leaves none. The caption changes without the
    // apply button: ticking the tree takes effect immediately.
    EXPECT_EQ(form.LabelCount->text(), QStringLiteral("Всего записей - 0"));

}

// Ticks made in the open list are collected and carried out once, when the list closes. Refreshing
// at each tick would reopen the journal for every department on the way.
TEST_F(ViewerTest, ADepartmentTickRefreshesWhenTheListCloses)
{
    firesOfBothDepartmentsOwnTicked();
    TProsmotr_form form(8);
    EXPECT_TRUE(form.PanelDistrict->isVisibleTo(&form));
    EXPECT_FALSE(form.GroupBoxSupervision->isVisibleTo(&form));
    EXPECT_EQ(form.LabelCount->text(), QStringLiteral("Всего записей - 1"));
    CheckedComboBox& box = *form.JvCheckedComboBox1;
    // Three items: the entry for all departments and the two departments, in the order of the
    // parallel lists in Global.
    ASSERT_EQ(box.itemCount(), 3);
    form.show();
    box.showPopup();
    box.setChecked(1, true);
    box.setChecked(2, true);
    // The flag marks a choice that has been changed but not yet carried out. The caption still
    // gives the old count at this point.
    EXPECT_TRUE(Global.check_raion_on);
    EXPECT_EQ(form.LabelCount->text(), QStringLiteral("Всего записей - 1"));
    box.hidePopup();
    EXPECT_EQ(form.LabelCount->text(), QStringLiteral("Всего записей - 2"));
    // Carrying out the choice clears the flag, which the next case uses as its sign of whether the
    // choice ran.
    EXPECT_FALSE(Global.check_raion_on);
}

// Ticks the list has not been closed on are not carried out by the window
// closing (Qt hides a combo's list whenever the combo is hidden), and a
// window destroyed with the list open calls nothing back: the choice would
// run on a window whose own part is already gone.
TEST_F(ViewerTest, ClosingOrDestroyingTheWindowDoesNotRunTheDepartmentChoice)
{
    firesOfBothDepartmentsOwnTicked();
    {
        TProsmotr_form form(8);
        form.show();
        // Made without opening the list, so no closing of the list follows that could carry it out
        // before the window closes.
        form.JvCheckedComboBox1->setChecked(2, true);
        form.close();
        EXPECT_EQ(form.LabelCount->text(), QStringLiteral("Всего записей - 1"));
        EXPECT_TRUE(Global.check_raion_on);
    }
    for (const bool withFocus : {false, true}) {
        SCOPED_TRACE(withFocus ? "the focus in the inspector's field" : "the list open");
        // Held by pointer so that the destruction happens at a chosen moment, after the list was
        // opened or the focus moved, and not at the end of the scope.
        auto form = std::make_unique<TProsmotr_form>(8);
        form->show();
        CheckedComboBox& box = *form->JvCheckedComboBox1;
        // Reverses the present state, so each pass leaves a real change pending whatever the
        // previous pass did to the shared ticks.
        box.setChecked(1, !box.checked(1));
        if (withFocus) {
            form->activateWindow();
            form->EditInspector->setFocus();
        } else {
            box.showPopup();
        }
        form.reset();
    }
    // Had the choice run during destruction, the flag would have been cleared, as it is when the
    // list closes normally.
    EXPECT_TRUE(Global.check_raion_on);
}

// The demonstration data as the program's first start makes it (the objects
// and a year of activity, dated from today): every journal opened as a
// fresh window opens it lists rows, in a department's database and in a
// regional one; the windows of a few journals are pictured over them.
class ViewerDemoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        env_ = std::make_unique<testing_support::AppEnv>(true);
        // Both files are removed first so that records left by an earlier run cannot be mixed with
        // the new ones. The data module is started only after the pair has been created.
        QFile::remove(env_->mainPath());
        QFile::remove(env_->docsPath());
        schema::createPair(env_->mainPath(), env_->docsPath(), true, {}, true);
        dm_ = &env_->startDataModule();
        installDataModuleHandlers(*dm_);
        Global.id_raion = kOwn;
        testing_support::installCopiedCards(dm_->IBDatabase_main);
    }
    void TearDown() override
    {
        Global.tip_bd = 1;
        Global.subordinate_raion.clear();
        env_.reset();
    }
    // Lists the own department alone, ticked. The regional way of building the statement is
    // exercised this way while the records stay those of one department.
    void regional()
    {
        Global.tip_bd = 3;
        TSubordinateR& sub = Global.subordinate_raion;
        sub.clear();
        sub.List_nameraion = {QStringLiteral("Все районы"), QStringLiteral("ОНДиПР по г. Краснодару")};
        sub.List_codraion = {QStringLiteral("0"), QString::number(kOwn)};
        sub.List_checkraion = {QStringLiteral("N"), QStringLiteral("Y")};
    }
    void useRegion(bool region)
    {
        // Going back to a department resets only the mode; the department lists stay filled.
        if (region)
            regional();
        else
            Global.tip_bd = 1;
    }
    // A statement's rows, read to their end.
    std::unique_ptr<db::Dataset> readWhole(const QString& sql, const QVariantMap& params)
    {
        auto d = std::make_unique<db::Dataset>(dm_->IBDatabase_main, dm_->IBTransaction1);
        d->setSelectSql(sql);
        for (auto it = params.begin(); it != params.end(); ++it)
            d->setParam(it.key(), it.value());
        d->open();
        // Everything is fetched so that fetchedCount gives the full number of rows and not just
        // those of the first page.
        d->fetchAll();
        return d;
    }

    std::unique_ptr<testing_support::AppEnv> env_;
    // Borrowed from env_, which ends its life; it must not be used after env_ has been reset.
    TDataModule1* dm_ = nullptr;
};

// Compares each journal with a count over its own table, written here without any object card. Any
// surplus in the journal can then only come from its joins.
TEST_F(ViewerDemoTest, EveryJournalListsEachDemonstrationRecordOnceWhateverCardsItsObjectHas)
{
    // The demonstration's own copied card and a copy of every card.
    ASSERT_GT(env_->value(QStringLiteral("select count(*) from OBJCT where ID_RAION=:R and COD_IDENT=:C and ARJ is "
                                         "distinct from 'Y'"),
                          {{QStringLiteral("R"), kOwn}, {QStringLiteral("C"), kSchool}})
                  .toInt(),
              1);
    Global.tip_bd = 1;
    // Three years back and one ahead of today, to take in the generated activity together with
    // records whose dates lie in the future.
    const QDate from = QDate::currentDate().addYears(-3);
    const QDate to = QDate::currentDate().addYears(1);
    for (const JournalCase& c : kCases) {
        SCOPED_TRACE(c.tag);
        const QString table = QString::fromLatin1(c.table);
        const QString date = QString::fromLatin1(c.date);
        // The records of the journal's table in the period, counted by themselves.
        QString sql = QStringLiteral("select count(*) from ") + table + QStringLiteral(" A");
        // The violation item keeps its supervision on the prescription. Joining by department and
        // key together finds at most the one prescription it belongs to.
        if (c.tag == 15)
            sql += QStringLiteral(" left join OB_PREDP B on B.ID_RAION=A.ID_RAION and B.UNI=A.PREDP");
        sql += QStringLiteral(" where A.ID_RAION=:R and A.") + date + QStringLiteral(" between :P1 and :P2");
        if (c.tag == 11)
            sql += QStringLiteral(" and A.COD_P=1");
        if (c.tag == 12)
            sql += QStringLiteral(" and A.COD_P>29");
        if (c.bySupervision)
            sql += c.tag == 15 ? QStringLiteral(" and B.TYP_NADZOR=1") : QStringLiteral(" and A.TYP_NADZOR=1");
        // The same conditions the journal applies by default are repeated by hand, so this number
        // does not depend on the viewer's own statement builder.
        const qint64 records =
            env_->value(sql, {{QStringLiteral("R"), kOwn}, {QStringLiteral("P1"), from}, {QStringLiteral("P2"), to}})
                .toLongLong();
        ViewerLogic l(*dm_, c.tag);
        l.from = from;
        l.to = to;
        l.apply();
        EXPECT_EQ(l.count(), records);
        EXPECT_EQ(l.rows().recordCount(), records);
    }
}

// The count is a statement of its own, with joins left out, so it may drift from the listing.
// Every journal is listed in full and counted under many combinations of filters, in both database
// modes, and the two numbers must agree.
TEST_F(ViewerDemoTest, EveryJournalCountsTheRowsItsStatementLists)
{
    // A cause of fire given twice under the code of a demonstration fire's
    // cause: the journal lists that fire twice, and counts it twice.
    env_->execRaw(QStringLiteral("insert into AGS_PRIC (COD, PARENT, NAME, UNICOD) select first 1 9999, 9999, "
                                 "'Та же причина', ID_PRICH from POG_OBG where ID_PRICH is not null"));
    const QVariantMap own{{QStringLiteral("R"), kOwn}};
    // Takes the leading three characters of an existing object code, so the filter by kind is
    // known to fit at least one card in the data.
    const int kind =
        env_->value(QStringLiteral("select first 1 substring(COD_IDENT from 1 for 3) from OBJCT where ID_RAION=:R and "
                                   "COD_IDENT is not null order by OBJCT_COD"),
                    own)
            .toInt();
    const QString inspector =
        env_->value(QStringLiteral("select first 1 FAM from OB_PREDP where ID_RAION=:R and FAM is not null order by "
                                   "DAT desc"),
                    own)
            .toString();
    ASSERT_GT(kind, 0);
    ASSERT_FALSE(inspector.isEmpty());
    // Counts by actually reading every row, which makes it independent of the counting statement
    // it is compared with.
    const auto listed = [&](const ViewerStatement& s) { return qint64(readWhole(s.text(), s.params)->fetchedCount()); };
    const auto wide = [](ViewerFilters& f) {
        f.from = QDate::currentDate().addYears(-3);
        f.to = QDate::currentDate().addYears(1);
    };
    // A named change to a journal's default filters. The journal is passed in because the last
    // date column or the last ordering depends on how many it has.
    struct Variant {
        const char* name;
        std::function<void(ViewerFilters&, const ViewerJournal&)> set;
    };
    QList<Variant> variants{
        {"first week", [](ViewerFilters&, const ViewerJournal&) {}},
        {"years", [&](ViewerFilters& f, const ViewerJournal&) { wide(f); }},
        {"every supervision", [&](ViewerFilters& f, const ViewerJournal&) { wide(f); f.supervision = 0; }},
        {"second supervision", [&](ViewerFilters& f, const ViewerJournal&) { wide(f); f.supervision = 2; }},
        {"inspector", [&](ViewerFilters& f, const ViewerJournal&) { wide(f); f.inspector = inspector; }},
        {"kinds", [&](ViewerFilters& f, const ViewerJournal&) { wide(f); f.kinds = {kind, 999}; }},
        {"types", [&](ViewerFilters& f, const ViewerJournal&) { wide(f); f.types = {1, 8}; }},
        {"unplanned types", [&](ViewerFilters& f, const ViewerJournal&) { wide(f); f.types = {2, 3, 4, 24}; }},
        {"overdue", [&](ViewerFilters& f, const ViewerJournal&) { wide(f); f.overdue = true; }},
        {"ordered",
         [&](ViewerFilters& f, const ViewerJournal& j) {
             wide(f);
             // For a journal without orderings this gives -1, which stands for no ordering.
             f.orderIndex = int(j.orders.size()) - 1;
         }},
        {"all together",
         [&](ViewerFilters& f, const ViewerJournal& j) {
             wide(f);
             f.dateIndex = int(j.dates.size()) - 1;
             f.supervision = 0;
             f.inspector = inspector;
             f.kinds = {kind};
             f.types = {1, 2, 3};
             f.overdue = true;
         }},
    };
    // Each further date column (a journal with fewer takes its first).
    for (const char* name : {"date column 2", "date column 3", "date column 4", "date column 5", "date column 6"})
        variants.append({name, [&, index = name[12] - '1'](ViewerFilters& f, const ViewerJournal&) {
                             // Character 12 of the name is its digit, so date column 2 gives index
                             // 1, the second column counted from zero. The index is captured by
                             // value, since name changes with each pass and the functions run only
                             // after the loop.
                             wide(f);
                             f.dateIndex = index;
                         }});
    for (const bool region : {false, true}) {
        useRegion(region);
        for (int tag = 1; tag <= 15; ++tag) {
            qint64 all = 0;
            for (const Variant& v : variants) {
                SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(tag).arg(region ? "regional" : "department").arg(v.name)
                                 .toStdString());
                ViewerFilters f = viewerDefaultFilters(tag);
                v.set(f, viewerJournal(tag));
                const ViewerStatement s = viewerStatement(tag, f);
                const qint64 rows = listed(s);
                EXPECT_EQ(countRows(*dm_, s.countText(), s.params), rows);
                // Equal numbers prove little if they are all zero, so every journal must list
                // something in at least one variant.
                all += rows;
            }
            EXPECT_GT(all, 0) << tag;
        }
    }
    // The repeated cause repeats a fire.
    ViewerFilters f = viewerDefaultFilters(8);
    wide(f);
    const qint64 fires =
        env_->value(QStringLiteral("select count(*) from POG_OBG where ID_RAION=:R and DAT_POG between :P1 and :P2"),
                    {{QStringLiteral("R"), kOwn}, {QStringLiteral("P1"), f.from}, {QStringLiteral("P2"), f.to}})
            .toLongLong();
    // The listing has to exceed the plain number of fires in the same period, which shows that the
    // inserted cause really doubles a row and that the agreement above was tested on such a case.
    EXPECT_GT(listed(viewerStatement(8, f)), fires);
}

// Some journals sort a narrow set of keys first and fetch the full rows afterwards. Their result
// is compared with the plain form, which sorts whole rows: same columns, same order of sorted
// values, same rows.
TEST_F(ViewerDemoTest, AJournalSortedByItsKeysFirstListsTheRowsOfItsWholeStatementInItsOrder)
{
    // A cause of fire given twice: the fire is listed twice, in its place.
    env_->execRaw(QStringLiteral("insert into AGS_PRIC (COD, PARENT, NAME, UNICOD) select first 1 9999, 9999, "
                                 "'Та же причина', ID_PRICH from POG_OBG where ID_PRICH is not null"));
    const QString inspector =
        env_->value(QStringLiteral("select first 1 FAM from OB_PROP where ID_RAION=:R and FAM is not null"),
                    {{QStringLiteral("R"), kOwn}})
            .toString();
    struct Listing {
        QStringList columns;
        QList<QStringList> rows;
    };
    const auto list = [&](const QString& sql, const QVariantMap& params) {
        const std::unique_ptr<db::Dataset> whole = readWhole(sql, params);
        const db::Dataset& d = *whole;
        Listing out;
        for (int c = 0; c < d.fieldCount(); ++c)
            out.columns << d.fieldName(c);
        for (int r = 0; r < d.fetchedCount(); ++r) {
            QStringList row;
            for (int c = 0; c < d.fieldCount(); ++c) {
                const QVariant v = d.valueAt(r, c);
                // Null gets a text of its own; converted directly it would look like an empty
                // string and a difference between the two would go unnoticed.
                row << (v.isNull() ? QStringLiteral("<null>") : v.toString());
            }
            out.rows << row;
        }
        return out;
    };
    int journals = 0;
    for (const bool region : {false, true}) {
        useRegion(region);
        for (int tag = 1; tag <= 15; ++tag) {
            const ViewerJournal& j = viewerJournal(tag);
            // Journals that do not sort this way have no second form to compare. The counter below
            // makes sure that the loop did not skip all of them.
            if (!j.narrowSort)
                continue;
            ++journals;
            qint64 listed = 0;
            for (int order = 0; order < j.orders.size(); ++order) {
                for (const bool byInspector : {false, true}) {
                    SCOPED_TRACE(QStringLiteral("%1 %2 order %3%4")
                                     .arg(tag)
                                     .arg(region ? "regional" : "department")
                                     .arg(order)
                                     .arg(byInspector ? " inspector" : "")
                                     .toStdString());
                    ViewerFilters f = viewerDefaultFilters(tag);
                    f.from = QDate::currentDate().addYears(-3);
                    f.to = QDate::currentDate().addYears(1);
                    if (byInspector)
                        f.inspector = inspector;
                    f.orderIndex = order;
                    const ViewerStatement s = viewerStatement(tag, f);
                    // The same journal as one statement sorting its whole rows.
                    f.orderIndex = -1;
                    const ViewerStatement whole = viewerStatement(tag, f);
                    const QString clause = j.orders[order].clause;
                    // If the two texts were the same, the statement would only be compared with
                    // itself.
                    ASSERT_NE(s.text(), whole.body + clause);
                    const Listing got = list(s.text(), s.params);
                    const Listing want = list(whole.body + clause, whole.params);
                    ASSERT_EQ(got.columns, want.columns);
                    // The rows in the order's values (rows of equal values in any order).
                    const int sorted = int(want.columns.indexOf(clause.section(QLatin1Char('.'), 1).trimmed().section(QLatin1Char(' '), 0, 0)));
                    ASSERT_GE(sorted, 0);
                    ASSERT_EQ(got.rows.size(), want.rows.size());
                    // Row by row only the sorted column is compared, because rows with equal
                    // values may come in either order. The complete rows are compared below, after
                    // both lists have been sorted alike.
                    for (qsizetype r = 0; r < got.rows.size(); ++r)
                        EXPECT_EQ(got.rows[r][sorted], want.rows[r][sorted]) << r;
                    QList<QStringList> a = got.rows, b = want.rows;
                    std::sort(a.begin(), a.end());
                    std::sort(b.begin(), b.end());
                    EXPECT_EQ(a, b);
                    EXPECT_EQ(countRows(*dm_, s.countText(), s.params), qint64(got.rows.size()));
                    listed += got.rows.size();
                }
            }
            EXPECT_GT(listed, 0) << tag;
        }
    }
    EXPECT_GT(journals, 0);
}

// Opens journals with the filters a new window has and expects rows in each. For a few of them the
// window is shown as well, its grid measured and a picture saved.
TEST_F(ViewerDemoTest, EveryJournalShowsDemonstrationRowsInItsFirstWeek)
{
    QTemporaryDir shots;
    // The pictures go to a temporary folder that disappears with the case, unless the environment
    // variable names a folder to keep them in.
    const QString folder = qEnvironmentVariable("KESTOR_SCREENSHOT_DIR", shots.path());
    for (const bool region : {false, true}) {
        useRegion(region);
        for (int tag = 1; tag <= 15; ++tag) {
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(tag).arg(region ? "regional" : "department").toStdString());
            ViewerLogic l(*dm_, tag);
            EXPECT_EQ(l.to, QDate::currentDate());
            l.apply();
            EXPECT_GT(l.count(), 0) << viewerJournal(tag).caption.toStdString();
            EXPECT_EQ(l.count(), l.rows().recordCount());
        }
        for (const int tag : {1, 2, 3, 8, 14, 15}) {
            SCOPED_TRACE(tag);
            TProsmotr_form form(tag);
            form.show();
            // The grid fetches the rows it has room for as it lays itself out.
            QAbstractItemModel* grid = form.JvDBGrid1->model();
            // Runs the event loop until the grid holds all rows, for at most 20 rounds, so a grid
            // that stops fetching fails the checks below instead of hanging the case.
            for (int i = 0; i < 20 && grid->rowCount() < form.logic().count(); ++i)
                QApplication::processEvents();
            EXPECT_GT(grid->rowCount(), 0);
            EXPECT_EQ(grid->rowCount(), form.logic().count());
            // No date is cut.
            static const QRegularExpression date(QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d{4}$"));
            // Recognises date columns by the text in the first row, such as 05.03.2031. A column
            // whose first cell is empty is therefore not measured.
            for (int c = 0; c < grid->columnCount() && grid->rowCount() > 0; ++c) {
                const QString text = grid->index(0, c).data().toString();
                if (!form.JvDBGrid1->isColumnHidden(c) && date.match(text).hasMatch()) {
                    // The column has to be at least as wide as the text drawn in the grid's own
                    // font, otherwise the end of the year would be cut off.
                    EXPECT_GE(form.JvDBGrid1->columnWidth(c), form.JvDBGrid1->fontMetrics().horizontalAdvance(text))
                        << grid->headerData(c, Qt::Horizontal).toString().toStdString();
                }
            }
            EXPECT_TRUE(ui::saveScreenshot(
                &form, QStringLiteral("%1/viewer_%2_%3.png").arg(folder).arg(tag).arg(region ? "region" : "department")));
        }
    }
}

} // namespace
