// "Сведения по ФГПН по ОНД" built through the window's table of builders over
// a hand-made fixture of three departments, read back from the saved
// workbook: the columns of the departments in reverse tree order with their
// notes, "Все районы", a zero that keeps the blank's cell, an empty sum that
// clears it, the planning week after a Wednesday end, the title and the
// sheet's name, and a build that fails part-way.
#include "platform/db/statement.h"
#include "platform/office/excel.h"
#include "platform/office/xlsx.h"
#include "platform/ui/messages.h"
#include "reports/inspectioncounts.h"
#include "reports/ondsummary.h"
#include "schema/schema.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "tests/reports/reportfixture.h"

#include <map>

using namespace reptest;
using namespace reports;

namespace {

// Tree order X, Y, Z; the codes in another order.
constexpr int kX = 123093; // figures mostly zero and empty sums
constexpr int kY = 123091; // every figure
constexpr int kZ = 123092; // a few figures

// The last complete Thursday-to-Wednesday week before Friday 16.05.2014.
const QDate kFrom(2014, 5, 8);
const QDate kTo(2014, 5, 14);
QDate d(int day, int month) { return QDate(2014, month, day); }
// An invalid date becomes a null variant, so that a date left out reaches the database as NULL.
QVariant dv(const QDate& date) { return date.isValid() ? QVariant(date) : QVariant(); }

// What the blank holds in the department column before the build (the test
// marks its figure cells, so that a kept cell shows).
const QString kMark = QStringLiteral("—");

// The figure rows of the column.
const int kRows[] = {9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 20, 21, 22, 23, 25,
                     26, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37};

// Expected figures by row; a row not listed is 0, kEmpty an aggregate over no rows.
constexpr int kEmpty = -1;
using Figures = std::map<int, int>;

// X has one inspection that counts. Its only prescription lies a day before the period, so the
// rows that add up amounts find nothing to add and are empty, while rows that count simply give 0.
Figures figuresX() { return {{9, 1}, {14, kEmpty}, {16, kEmpty}, {18, kEmpty}}; }
Figures figuresY()
{
    // Each figure follows from the rows in fillY(). Row 9 is 2 because inspections finished on the
    // first and on the last day of the period both count. Row 14 is 3 from prescriptions with 3
    // and NULL, and row 16 is 15 from 5 + 4 + 6. Row 36 is 2 from the plans for 15.05 and 21.05,
    // and row 37 is 1 from the unplanned one for 17.05. A change to the fixture has to be carried
    // into this table.
    return {{9, 2},  {10, 4}, {11, 1}, {12, 2}, {13, 2}, {14, 3}, {15, 1}, {16, 15}, {17, 2},
            {18, 9}, {20, 1}, {21, 2}, {22, 2}, {23, 2}, {25, 1}, {26, 1}, {28, 1},  {29, 1},
            {30, 1}, {31, 1}, {32, 1}, {33, 1}, {34, 1}, {35, 1}, {36, 2}, {37, 1}};
}
// One prescription with an amount of 2 gives the 1 in row 13 and the 2 in row 14; the plan for
// 20.05 gives row 36.
Figures figuresZ() { return {{9, 1}, {13, 1}, {14, 2}, {16, kEmpty}, {18, kEmpty}, {36, 1}}; }

// SetUp adds three departments, replaces the stored blank by a marked copy and fills each
// department with rows that count and rows that narrowly do not. build() then runs the report
// through the table of builders and returns the path of the file it opened. The expected figures
// stand in figuresX(), figuresY() and figuresZ(), and checkColumn() compares one department's
// column with them.
class DepartmentSummaryTest : public ReportsTest {
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        if (HasFatalFailure())
            return;
        department(kX, "ОНД Приморского района");
        department(kY, "ОНД Горного района");
        department(kZ, "ОНД Степного района");
        markBlank();
        fillX();
        fillY();
        fillZ();
    }
    void TearDown() override
    {
        // Both tags are emptied because build() registers its builders through
        // registerSupervisionSummaries and not one by one.
        registerReportBuilder(ondsummary::kTag, {});
        registerReportBuilder(inspectioncounts::kTag, {});
        ReportsTest::TearDown();
    }

    // The full name is made to differ from the short one, so a column headed with FULL_NAME
    // instead of NAME fails the check.
    void department(int cod, const char* name)
    {
        insert(QStringLiteral("DISP_RAION"), {{QStringLiteral("COD"), cod},
                                              {QStringLiteral("NAME"), QString::fromUtf8(name)},
                                              {QStringLiteral("FULL_NAME"), QString::fromUtf8(name) + QStringLiteral(" (полное)")},
                                              {QStringLiteral("TIP_BD"), 1},
                                              {QStringLiteral("COD_PREDOK"), kDemo}});
    }
    // Blank 20 with the department column's figure cells marked.
    void markBlank()
    {
        QByteArray data;
        for (const schema::SystemBlank& b : schema::systemBlanks())
            if (b.uni == ondsummary::kBlankCode)
                data = schema::systemBlankData(b);
        office::Xlsx wb;
        QString error;
        ASSERT_TRUE(wb.openData(data, &error)) << error.toStdString();
        // Column 6 is F, the blank's own department column. The mark makes a cell the builder left
        // alone distinguishable from one it cleared.
        for (int row : kRows)
            ASSERT_TRUE(wb.setValue(1, row, 6, kMark));
        const QByteArray marked = wb.toData(&error);
        // The marked copy overwrites the stored document in the blanks database, in a transaction
        // of its own, before a build reads it.
        db::inTransaction(dm().IBDatabase_blanc, db::ReadCommitted | db::RecVersion | db::NoWait,
                          [&](db::Transaction& t) {
                              db::Statement st(dm().IBDatabase_blanc, t,
                                               QStringLiteral("update BLANC set DOC=:D where UNI=20"));
                              st.setParam(QStringLiteral("D"), marked);
                              st.execute();
                          });
    }

    // Filled by position, with trailing members left out where they do not matter. An inspection
    // with datF is a finished one; one with datP alone is merely planned.
    struct Inspection {
        int raion;
        int tip;
        QString ident;
        QDate datF;
        QDate datP = {};
        QDate datBeg = {};
        int typ = 1;
        // UNI of the prescription that a control inspection follows up, in the same department.
        QVariant uniPredp = {};
    };
    // An empty identity is stored as NULL, for the inspection that belongs to neither kind of
    // object.
    void inspection(const Inspection& i)
    {
        insert(QStringLiteral("PROV_OB"), {{QStringLiteral("ID_RAION"), i.raion},
                                           {QStringLiteral("UNI"), ++uni_},
                                           {QStringLiteral("TIP_P"), i.tip},
                                           {QStringLiteral("COD_IDENT"), i.ident.isEmpty() ? QVariant() : QVariant(i.ident)},
                                           {QStringLiteral("TYP_NADZOR"), i.typ},
                                           {QStringLiteral("DAT_F"), dv(i.datF)},
                                           {QStringLiteral("DAT_P"), dv(i.datP)},
                                           {QStringLiteral("DAT_BEG"), dv(i.datBeg)},
                                           {QStringLiteral("UNI_PREDP"), i.uniPredp}});
    }
    // The key is given by the caller, unlike those of the other helpers, because a control
    // inspection has to refer to it through uniPredp.
    void prescription(int raion, int uni, const QString& ident, const QDate& dat, const QVariant& kolM,
                      const QVariant& kolNv = {}, int typ = 1)
    {
        insert(QStringLiteral("OB_PREDP"), {{QStringLiteral("ID_RAION"), raion},
                                            {QStringLiteral("UNI"), uni},
                                            {QStringLiteral("COD_IDENT"), ident},
                                            {QStringLiteral("DAT"), dat},
                                            {QStringLiteral("TYP_NADZOR"), typ},
                                            {QStringLiteral("KOL_M"), kolM},
                                            {QStringLiteral("KOL_NV"), kolNv}});
    }
    // Everything except the type is optional and goes in as NULL, so a case states just the facts
    // that are to bring it into some count.
    struct Case {
        int tipO;
        QVariant liso = {};
        QDate datV = {};
        QVariant codN = {};
        QDate datPost = {};
        QVariant decision = {};
        QVariant nom1 = {};
        QDate datReg = {};
        QDate zapDatV = {};
        QVariant nomZapret = {};
        int typ = 1;
    };
    void adminCase(int raion, const Case& c)
    {
        // One number serves as the key and the number of the case and as the key of its row in
        // OB_ADMDELO, which keeps the pair together.
        ++case_;
        insert(QStringLiteral("OB_ADMPR"), {{QStringLiteral("ID_RAION"), raion},
                                            {QStringLiteral("UNI"), case_},
                                            {QStringLiteral("NOM"), case_},
                                            {QStringLiteral("TIP_O"), c.tipO},
                                            {QStringLiteral("LISO"), c.liso},
                                            {QStringLiteral("DAT_V"), dv(c.datV)},
                                            {QStringLiteral("COD_N"), c.codN},
                                            {QStringLiteral("DAT_POST"), dv(c.datPost)},
                                            {QStringLiteral("TIP_AD_PR"), c.decision},
                                            {QStringLiteral("NOM1"), c.nom1},
                                            {QStringLiteral("DAT_REG"), dv(c.datReg)},
                                            {QStringLiteral("ZAP_DAT_V"), dv(c.zapDatV)},
                                            {QStringLiteral("TYP_NADZOR"), c.typ}});
        insert(QStringLiteral("OB_ADMDELO"), {{QStringLiteral("ID_RAION"), raion},
                                              {QStringLiteral("UNI"), case_},
                                              {QStringLiteral("COD"), case_},
                                              {QStringLiteral("NOM_ZAPRET"), c.nomZapret},
                                              {QStringLiteral("TYP_NADZOR"), c.typ}});
    }
    // nAdm links the letter to an administrative case and may be NULL for a letter without one.
    void representation(int raion, const QDate& dat, const QVariant& nom, const QVariant& nAdm, int typ = 1)
    {
        insert(QStringLiteral("OB_PRED"), {{QStringLiteral("ID_RAION"), raion},
                                           {QStringLiteral("UNI"), ++letter_},
                                           {QStringLiteral("COD_P"), 1},
                                           {QStringLiteral("DAT_S"), dat},
                                           {QStringLiteral("NOM"), nom},
                                           {QStringLiteral("N_ADM"), nAdm},
                                           {QStringLiteral("TYP_NADZOR"), typ}});
    }

    void fillX()
    {
        // The one row that counts for X. The inspection of the other supervision and the early
        // prescription below must leave the figures unchanged.
        inspection({kX, 1, QStringLiteral("1010001"), d(11, 5)});
        inspection({kX, 1, QStringLiteral("1010002"), d(11, 5), {}, {}, 3}); // civil defence
        prescription(kX, 1, QStringLiteral("1010001"), d(7, 5), 4);           // the day before the start
    }
    void fillY()
    {
        const QString ident = QStringLiteral("1020");
        // The first three rows probe the edges of the period: the first day and the last day
        // count, the day before the first does not. The others vary the type, the supervision and
        // the kind of object, the 274 and 275 identities being kept apart from the 1020 ones. The
        // planned rows probe the week after the end in the same way: 15.05 and 21.05 are in, 22.05
        // and 10.05 are out, and one that has begun is no longer a plan.
        for (const Inspection& i : std::vector<Inspection>{
                 {kY, 1, ident + QStringLiteral("001"), kFrom},
                 {kY, 1, ident + QStringLiteral("002"), kTo},
                 {kY, 1, ident + QStringLiteral("003"), kFrom.addDays(-1)},
                 {kY, 1, ident + QStringLiteral("004"), d(10, 5), {}, {}, 2},
                 {kY, 3, ident + QStringLiteral("006"), d(9, 5)},
                 {kY, 8, ident + QStringLiteral("007"), d(9, 5)},
                 {kY, 4, QStringLiteral("2740008"), d(9, 5)},
                 {kY, 35, QStringLiteral("2750009"), d(9, 5)},
                 {kY, 3, QString(), d(9, 5)},                            // no identity: neither kind of object
                 // Planned for the week after the end.
                 {kY, 1, ident + QStringLiteral("012"), {}, d(15, 5)},
                 {kY, 1, ident + QStringLiteral("013"), {}, d(21, 5)},
                 {kY, 1, ident + QStringLiteral("014"), {}, d(22, 5)},
                 {kY, 1, ident + QStringLiteral("015"), {}, d(10, 5)},
                 {kY, 1, ident + QStringLiteral("016"), {}, d(16, 5), d(16, 5)}, // already begun
                 {kY, 2, ident + QStringLiteral("017"), {}, d(17, 5)},
                 {kY, 2, QStringLiteral("2740018"), {}, d(17, 5)},
                 {kY, 1, ident + QStringLiteral("019"), {}, d(18, 5), {}, 2},
             })
            inspection(i);
        // Control inspections of earlier prescriptions.
        prescription(kY, 101, ident + QStringLiteral("005"), d(1, 4), 5, 0);
        // KOL_NV is NULL here and 0 in the prescription above. Both amounts enter row 18, 4 + 5 =
        // 9, while the 6 of prescription 103, with KOL_NV 2, does not.
        prescription(kY, 102, QStringLiteral("2740019"), d(1, 4), 4);
        prescription(kY, 103, ident + QStringLiteral("020"), d(1, 4), 6, 2);
        // Belongs to object 099, yet the inspection of object 021 refers to it. Its 8 must stay
        // out of the sum in row 16.
        prescription(kY, 104, ident + QStringLiteral("099"), d(1, 4), 8, 0);
        inspection({kY, 2, ident + QStringLiteral("005"), d(9, 5), {}, {}, 1, 101});
        inspection({kY, 2, QStringLiteral("2740019"), d(12, 5), {}, {}, 1, 102});
        inspection({kY, 2, ident + QStringLiteral("020"), d(13, 5), {}, {}, 1, 103});
        inspection({kY, 2, ident + QStringLiteral("021"), d(13, 5), {}, {}, 1, 104}); // another object's prescription
        // Prescriptions issued in the period.
        prescription(kY, 105, ident + QStringLiteral("005"), kFrom, 3);
        // Issued on the last day and without an amount: it counts as a prescription, making 2 in
        // row 13, but adds nothing to the sum in row 14.
        prescription(kY, 106, ident + QStringLiteral("006"), kTo, QVariant());
        // Its identity begins with 275, so the 7 does not appear in row 14.
        prescription(kY, 107, QStringLiteral("2750007"), d(10, 5), 7);
        prescription(kY, 108, ident + QStringLiteral("008"), d(10, 5), 9, {}, 2);
        // Cases.
        for (const Case& c : std::vector<Case>{
                 {9, QStringLiteral("Гражданское лицо"), d(8, 5)},
                 {16, QStringLiteral("Должностное лицо"), d(9, 5)},
                 {10, QStringLiteral("Индивид. предпр."), d(9, 5), 8},
                 {11, QStringLiteral("Юридическое лицо"), d(10, 5), 47, {}, {}, {}, {}, d(10, 5)},
                 {12, QStringLiteral("Юридическое лицо"), d(10, 5), 5, {}, {}, {}, {}, d(10, 5), 1},
                 {13, {}, d(11, 5), {}, d(12, 5), QStringLiteral("Штраф"), 1},
                 {14, {}, d(11, 5), {}, d(12, 5), QStringLiteral("Штраф"), 1}, // the same resolution
                 {9, {}, d(1, 4), {}, d(13, 5), QStringLiteral("Предупреждение"), 2},
                 {11, {}, d(12, 5), 24, {}, QStringLiteral("Приост.деятельности"), 3, d(13, 5)},
                 {10, {}, d(1, 4), {}, d(12, 5), QStringLiteral("Прекр.(преступление)"), 4},
                 {9, QStringLiteral("Гражданское лицо"), d(9, 5), {}, {}, {}, {}, {}, {}, {}, 2},
                 {9, QStringLiteral("Гражданское лицо"), d(15, 5)},
             })
            adminCase(kY, c);
        // The three letters differ in one respect each: one is tied to a case, one is not, and one
        // belongs to another supervision.
        representation(kY, d(9, 5), 1, 5);
        representation(kY, d(9, 5), 2, QVariant());
        representation(kY, d(9, 5), 3, 6, 2);
    }
    void fillZ()
    {
        inspection({kZ, 1, QStringLiteral("1030001"), d(10, 5)});
        // Falls into the planning week of 15.05 to 21.05 but out of the one that starts on 22.05,
        // which the test of the planning week relies on.
        inspection({kZ, 1, QStringLiteral("1030002"), {}, d(20, 5)});
        prescription(kZ, 201, QStringLiteral("1030001"), d(10, 5), 2);
    }

    QString build(const QDate& from, const QDate& to, RecordingProgress& progress)
    {
        ReportRequest r;
        r.tag = ondsummary::kTag;
        r.from = from;
        r.to = to;
        // Fills the table with the program's own builders, so the registration is exercised along
        // with the report.
        registerSupervisionSummaries();
        // The list of opened files grows over a test with several builds, so the result is
        // recognised by its growth and not by its size.
        const int before = int(opened().size());
        // A failure inside the builder is caught here and shows up in errors(), which lets a test
        // examine an unsuccessful build.
        ui::runGuarded([&] { runReportBuilder(r, progress); });
        // An empty path means that the run did not open exactly one further file.
        return int(opened().size()) == before + 1 ? opened().last() : QString();
    }
    // For builds that are meant to succeed: adds the checks that the progress window was shown
    // once and is hidden again. A test of a failure uses the overload above, where the bar need
    // not end full.
    QString build(const QDate& from, const QDate& to)
    {
        RecordingProgress progress;
        const QString path = build(from, to, progress);
        EXPECT_FALSE(progress.shown);
        EXPECT_EQ(progress.showCount, 1);
        EXPECT_EQ(progress.position, progress.maximum); // the bar ends full with the last department
        return path;
    }

    // Separate counters for the keys of inspections, cases and letters. They run on over the
    // departments, so a key is not repeated within its table.
    int uni_ = 0;
    int case_ = 0;
    int letter_ = 0;
};

// The notes by row, as the positions declare them.
std::map<int, QString> notesByRow()
{
    std::map<int, QString> out;
    for (const GroupedSource& s : ondsummary::sources())
        for (const GroupedPosition& p : s.positions)
            out[p.cell.mid(1).toInt()] = p.note;
    return out;
}

// Column `col` holds a department's figures; `fromBlank`: the blank's own column.
void checkColumn(const office::Xlsx& wb, int col, const QString& name, const Figures& figures, bool fromBlank)
{
    SCOPED_TRACE(name.toStdString());
    EXPECT_EQ(wb.value(1, 7, col).toString(), name);
    const std::map<int, QString> notes = notesByRow();
    // A failed comparison inside the loop names both the department and the row through the two
    // traces.
    for (int row : kRows) {
        SCOPED_TRACE(row);
        const auto it = figures.find(row);
        // A row missing from the table of figures is expected to be 0, which is why those tables
        // can stay short.
        const int expected = it == figures.end() ? 0 : it->second;
        const QVariant got = wb.value(1, row, col);
        // A count of 0 is not written, so the blank's own column still shows the mark, while an
        // added column has nothing there. An empty sum is different: it clears the cell even in
        // the blank's column, so the mark must be gone. Asking for 0 and the blank's column first
        // keeps these two outcomes apart.
        if (expected == 0 && fromBlank)
            EXPECT_EQ(got.toString(), kMark); // kept
        else if (expected == 0 || expected == kEmpty)
            EXPECT_FALSE(got.isValid()) << got.toString().toStdString(); // cleared, or a new column's empty cell
        else
            EXPECT_EQ(got, QVariant(double(expected)));
        // at() throws for a row that no position declares, so a figure row without a declared note
        // fails the test as well.
        EXPECT_EQ(wb.note(1, row, col), notes.at(row)); // written whatever the value
    }
    // The gaps between the runs of figure rows in kRows, which must not receive a note.
    for (int row : {8, 19, 24, 27})
        EXPECT_TRUE(wb.note(1, row, col).isEmpty());
    // Added columns have to take over the width of column E.
    EXPECT_EQ(wb.columnWidth(1, col), wb.columnWidth(1, 5));
}

void checkTitle(const office::Xlsx& wb, const QString& ownName, const QString& sheetName, int lastColumn)
{
    EXPECT_EQ(wb.value(1, 3, 2).toString(), QStringLiteral("о надзорной деятельности ") + ownName);
    EXPECT_EQ(wb.value(1, 4, 3).toString(), QStringLiteral("за период с 08.05.2014г. по 14.05.2014г."));
    EXPECT_EQ(wb.sheetName(1), sheetName);
    // The title spans the departments' columns; the captions stay in A to E.
    const QString last = QString(QChar(char16_t(u'A' + lastColumn - 1)));
    EXPECT_TRUE(wb.mergedAreas(1).contains(QStringLiteral("B3:") + last + QStringLiteral("3")))
        << wb.mergedAreas(1).join(' ').toStdString();
    // These captions stand to the left of the department columns, so adding columns must not move
    // them.
    EXPECT_EQ(wb.value(1, 9, 5).toString(), QStringLiteral("ед."));
    EXPECT_EQ(wb.value(1, 9, 2).toString(), QStringLiteral("Проведено плановых проверок"));
    // The heading row ends with the last department; a value here would mean one column too many.
    EXPECT_FALSE(wb.value(1, 7, lastColumn + 1).isValid());
}

} // namespace

TEST_F(DepartmentSummaryTest, DepartmentDatabaseFillsColumnFAlone)
{
    // The database now belongs to one department, which is the sole column and the name in the
    // title.
    Global.id_raion = kY;
    Global.tip_bd = 1;
    const QString path = build(kFrom, kTo);
    ASSERT_FALSE(path.isEmpty());
    EXPECT_TRUE(errors().isEmpty()) << errors().join('\n').toStdString();
    office::Xlsx wb;
    QString error;
    ASSERT_TRUE(wb.open(path, &error)) << error.toStdString();
    checkColumn(wb, 6, QStringLiteral("ОНД Горного района"), figuresY(), true);
    checkTitle(wb, QStringLiteral("ОНД Горного района"), QStringLiteral("08.05.2014-14.05.2014"), 6);
}

TEST_F(DepartmentSummaryTest, RegionalDatabasePutsTheDepartmentsRightToLeft)
{
    // The name of the database's own department comes with the prepared data, so it is read
    // instead of being written out here.
    const QString own = value(QStringLiteral("select NAME from DISP_RAION where COD=:c"), {{QStringLiteral("c"), kDemo}})
                            .toString();
    ASSERT_FALSE(own.isEmpty());
    const QString n = QStringLiteral("N"), y = QStringLiteral("Y");
    // Three of the tree ticked: Z in F, Y in G, X (the blank's column) in H.
    {
        Global.id_raion = kDemo;
        // Five flags for four departments: the first is "Все районы", the next is the own
        // department, then X, Y and Z.
        makeRegional({kDemo, kX, kY, kZ}, {n, n, y, y, y});
        const QString path = build(kFrom, kTo);
        ASSERT_FALSE(path.isEmpty());
        office::Xlsx wb;
        QString error;
        ASSERT_TRUE(wb.open(path, &error)) << error.toStdString();
        // Only this column is the blank's own. Two columns were added to its left, which pushed it
        // from F to H, so the marks are looked for here and nowhere else.
        checkColumn(wb, 8, QStringLiteral("ОНД Приморского района"), figuresX(), true);
        checkColumn(wb, 7, QStringLiteral("ОНД Горного района"), figuresY(), false);
        checkColumn(wb, 6, QStringLiteral("ОНД Степного района"), figuresZ(), false);
        checkTitle(wb, own, QStringLiteral("08.05.2014-14.05.2014"), 8);
        // Closes the first result before the second build starts, as both passes run in one test.
        office::QuitExcel();
    }
    // "Все районы": every department of the tree, the own one first and so furthest right.
    {
        // The first flag alone is set: it brings in the whole tree although no single department
        // is ticked.
        makeRegional({kDemo, kX, kY, kZ}, {y, n, n, n, n});
        const QString path = build(kFrom, kTo);
        ASSERT_FALSE(path.isEmpty());
        office::Xlsx wb;
        QString error;
        ASSERT_TRUE(wb.open(path, &error)) << error.toStdString();
        // The own department now takes the blank's column, pushed to I. X therefore stands in an
        // added column, and its zeros are expected as empty cells instead of marks.
        EXPECT_EQ(wb.value(1, 7, 9).toString(), own);
        checkColumn(wb, 8, QStringLiteral("ОНД Приморского района"), figuresX(), false);
        checkColumn(wb, 7, QStringLiteral("ОНД Горного района"), figuresY(), false);
        checkColumn(wb, 6, QStringLiteral("ОНД Степного района"), figuresZ(), false);
        checkTitle(wb, own, QStringLiteral("08.05.2014-14.05.2014"), 9);
        office::QuitExcel();
    }
    EXPECT_TRUE(errors().isEmpty()) << errors().join('\n').toStdString();
}

TEST_F(DepartmentSummaryTest, PlanningWeekFollowsTheEndWhateverTheStart)
{
    // The start varies from months before to the last day itself; rows 36 and 37 must not react to
    // it.
    for (const QDate& from : {kFrom, QDate(2014, 1, 1), kTo}) {
        SCOPED_TRACE(from.toString(QStringLiteral("dd.MM.yyyy")).toStdString());
        // Counts directly, without a workbook, which gives the figures by department and by the
        // cell they are declared for.
        const DepartmentValues v = ondsummary::count({kY, kZ}, from, kTo);
        EXPECT_EQ(v.at(kY).at(QStringLiteral("F36")).toInt(), 2);
        EXPECT_EQ(v.at(kY).at(QStringLiteral("F37")).toInt(), 1);
        EXPECT_EQ(v.at(kZ).at(QStringLiteral("F36")).toInt(), 1);
    }
    // An end a week later moves the planning week with it: 22.05 to 28.05.
    const DepartmentValues later = ondsummary::count({kY, kZ}, kFrom, kTo.addDays(7));
    // Only the plan for 22.05 falls into the later week; those for 15.05, 17.05, 20.05 and 21.05
    // are behind it.
    EXPECT_EQ(later.at(kY).at(QStringLiteral("F36")).toInt(), 1);
    EXPECT_EQ(later.at(kY).at(QStringLiteral("F37")).toInt(), 0);
    EXPECT_EQ(later.at(kZ).at(QStringLiteral("F36")).toInt(), 0);
    // The planning week runs from the day after the end to the seventh day after it: 14.05 gives
    // 15.05 and 21.05.
    EXPECT_EQ(ondsummary::periodParams(kFrom, kTo).value(QStringLiteral("P3")).toDate(), QDate(2014, 5, 15));
    EXPECT_EQ(ondsummary::periodParams(kFrom, kTo).value(QStringLiteral("P4")).toDate(), QDate(2014, 5, 21));
}

TEST_F(DepartmentSummaryTest, FailurePartWayOpensNothing)
{
    Global.id_raion = kDemo;
    const QString n = QStringLiteral("N"), y = QStringLiteral("Y");
    makeRegional({kDemo, kX, kY, kZ}, {n, n, y, y, y});
    // A count that fails: the prohibitions' table loses a column.
    {
        // Renaming the column makes a statement that names NOM_ZAPRET fail in the database, while
        // counts that do not use it still work.
        execRaw(QStringLiteral("alter table OB_ADMDELO alter column NOM_ZAPRET to NOM_ZAPRET_OLD"));
        RecordingProgress progress;
        // Uses the overload with its own recorder, since the full bar expected after a success
        // does not apply here.
        EXPECT_TRUE(build(kFrom, kTo, progress).isEmpty());
        ASSERT_EQ(errors().size(), 1);
        // The column's name in the message shows that the intended failure was met and not some
        // other one.
        EXPECT_TRUE(errors().first().contains(QLatin1String("NOM_ZAPRET"))) << errors().first().toStdString();
        // The progress window has to be hidden on the way out of a failed build, too.
        EXPECT_FALSE(progress.shown);
        // No half-filled workbook may stay open in Excel after the failure.
        EXPECT_EQ(office::WorkbookCount(), 0);
    }
    EXPECT_TRUE(opened().isEmpty());
}
