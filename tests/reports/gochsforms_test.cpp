// Forms 10-, 11- and 12-ГОЧС built through their builders over a hand-made
// fixture of two departments, read back from the saved workbook: every
// counted cell, the names and the quarter title, on a department's database
// and on a regional one with one and with two departments ticked; a month
// without control checks; a start in the year before; the quarters.
#include "platform/db/decimal.h"
#include "platform/office/excel.h"
#include "platform/office/xlsx.h"
#include "reports/gochsforms.h"
#include "shell/global.h"
#include "tests/reports/reportrun.h"
#include "tests/reports/twodepartments.h"

#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <map>

using namespace reptest;
using namespace reports;

namespace {

// Two departments so that a count which ignores the department filter shows up as a wrong figure.
constexpr int kA = kAdmA; // "ОНД Северного района"
constexpr int kB = kAdmB; // "ОНД Южного района", the lower code
// The year defaults to the one most of the fixture lies in; only dates outside it name their own.
QDate d(int day, int month, int year = 2014) { return QDate(year, month, day); }
// The second quarter. Records sit on both end dates and just outside them, so the bounds are
// tested as inclusive.
const QDate kFrom = d(1, 4);
const QDate kTo = d(30, 6);
// Has the shape ident() gives, for object 99999, so only the lookup of the card fails and not the
// format.
const QString kGone = QStringLiteral("1099999"); // an identity no card has

// Usable as a marker because no count or sum expected here is negative.
constexpr double kNone = -1; // not written: the blank's cell stays

// Each test gets a freshly filled fixture and then sets Global for the kind of database it needs
// before building. The helpers insert one record apiece, and fill() combines them so that nearly
// each record probes one condition of the forms.
class GochsFormsTest : public BuilderTest {
protected:
    void SetUp() override
    {
        BuilderTest::SetUp();
        // A failed assertion in the base SetUp only leaves that function, so without this check
        // the inserts would run on a database that was not set up.
        if (HasFatalFailure())
            return;
        // The names are converted from UTF-8 because they are Cyrillic; the forms print them in
        // the cell that lists the departments.
        for (const auto& [cod, name] : {std::pair{kA, "ОНД Северного района"}, std::pair{kB, "ОНД Южного района"}})
            insert(QStringLiteral("DISP_RAION"), {{QStringLiteral("COD"), cod},
                                                  {QStringLiteral("NAME"), QString::fromUtf8(name)},
                                                  {QStringLiteral("FULL_NAME"), QString::fromUtf8(name)},
                                                  {QStringLiteral("TIP_BD"), 1},
                                                  {QStringLiteral("COD_PREDOK"), kDemo}});
        fill();
    }

    // Pads the number to five digits after "10": object 1 becomes 1000001 and object 10 becomes
    // 1000010.
    static QString ident(int object) { return QStringLiteral("10%1").arg(object, 5, 10, QLatin1Char('0')); }

    // go and chs are the two supervision flags, "Y" or "N". Without an identity the card gets the
    // one of its own number; passing another object's identity makes a second card under the same
    // code.
    void object(int raion, int cod, const char* go, const char* chs, const QVariant& kind, const QVariant& cls,
                const QVariant& arj = {}, const QString& identity = {})
    {
        insert(QStringLiteral("OBJCT"), {{QStringLiteral("ID_RAION"), raion},
                                         {QStringLiteral("OBJCT_COD"), cod},
                                         {QStringLiteral("COD_IDENT"), identity.isEmpty() ? ident(cod) : identity},
                                         {QStringLiteral("NADZOR_GO"), QString::fromLatin1(go)},
                                         {QStringLiteral("NADZOR_CHS"), QString::fromLatin1(chs)},
                                         {QStringLiteral("VID_ORGANIZ1"), kind},
                                         {QStringLiteral("CLASS_CHS"), cls},
                                         {QStringLiteral("ARJ"), arj}});
    }
    struct Inspection {
        int raion;
        int typ;
        int tip;
        QDate datF;
        // Null means the inspection names no object, which differs from an identity that has no
        // card.
        QVariant object; // identity
        // False is stored as null, not as "N", so the on-site rows are tested with an empty mark.
        bool documentary = false;
        QDate datP = {};
        QDate begun = {};
    };
    // A finished inspection without a start date is taken to have begun on the day it finished.
    // With neither date DAT_BEG stays null, which is what makes a planned inspection due.
    void inspection(const Inspection& i)
    {
        // uni_ goes up before each use and is shared by the record tables, so no two records get
        // the same number.
        insert(QStringLiteral("PROV_OB"),
               {{QStringLiteral("ID_RAION"), i.raion},
                {QStringLiteral("UNI"), ++uni_},
                {QStringLiteral("TYP_NADZOR"), i.typ},
                {QStringLiteral("TIP_P"), i.tip},
                {QStringLiteral("DAT_F"), dateOrNull(i.datF)},
                {QStringLiteral("DAT_P"), dateOrNull(i.datP)},
                {QStringLiteral("DAT_BEG"), dateOrNull(i.begun.isValid() ? i.begun : i.datF)},
                {QStringLiteral("COD_IDENT"), i.object},
                {QStringLiteral("DOCUMENTAR"), i.documentary ? QVariant(QStringLiteral("Y")) : QVariant()}});
    }
    // The violations go into KOL_M, the column the forms sum; tip separates row 38, which takes
    // TIP_O 1 only, from row 55, which takes them all.
    void act(int raion, int typ, int tip, const QDate& dat, int violations)
    {
        insert(QStringLiteral("OB_ACT"), {{QStringLiteral("ID_RAION"), raion},
                                          {QStringLiteral("UNI"), ++uni_},
                                          {QStringLiteral("TYP_NADZOR"), typ},
                                          {QStringLiteral("TIP_O"), tip},
                                          {QStringLiteral("DAT"), dat},
                                          {QStringLiteral("KOL_M"), violations}});
    }
    // dat is the date of issue and control the date of the check; an invalid control date is
    // stored as null. notDone may be null for an unknown result, which is not the same as 0. tip
    // matters to form 12, whose rows 47 to 60 take only TIP_O 2.
    void prescription(int raion, int typ, const QDate& dat, const QVariant& object, const QDate& control,
                      const QVariant& measures, const QVariant& notDone, int tip = 1)
    {
        insert(QStringLiteral("OB_PREDP"), {{QStringLiteral("ID_RAION"), raion},
                                            {QStringLiteral("UNI"), ++uni_},
                                            {QStringLiteral("TYP_NADZOR"), typ},
                                            {QStringLiteral("TIP_O"), tip},
                                            {QStringLiteral("DAT"), dat},
                                            {QStringLiteral("COD_IDENT"), object},
                                            {QStringLiteral("DAT_K_P"), dateOrNull(control)},
                                            {QStringLiteral("KOL_M"), measures},
                                            {QStringLiteral("KOL_NV"), notDone}});
    }
    // datV and posted are independent: the protocol rows go by the first, the decision rows by the
    // second, so one case can fall into either group, both or neither. person and decision hold
    // the stored Cyrillic texts and must match the values the form binds exactly.
    void adminCase(int raion, int typ, const QVariant& article, const QVariant& kind, const QDate& datV,
                   const char* person, const char* decision, const QDate& posted, const QVariant& sum = {})
    {
        insert(QStringLiteral("OB_ADMPR"), {{QStringLiteral("ID_RAION"), raion},
                                            {QStringLiteral("UNI"), ++uni_},
                                            {QStringLiteral("TYP_NADZOR"), typ},
                                            {QStringLiteral("COD_N"), article},
                                            {QStringLiteral("TIP_O"), kind},
                                            {QStringLiteral("DAT_V"), dateOrNull(datV)},
                                            {QStringLiteral("LISO"), QString::fromUtf8(person)},
                                            {QStringLiteral("TIP_AD_PR"), QString::fromUtf8(decision)},
                                            {QStringLiteral("DAT_POST"), dateOrNull(posted)},
                                            {QStringLiteral("SUMMA"), sum}});
    }

    void fill()
    {
        const QVariant none;
        // Objects of A: kinds 1 (ordinary), 9, 8, 7 and none; an archived
        // one; an emergency one; one under both supervisions; a copy of
        // object 1's card under another kind (its records count once, under
        // object 1's own kind: the card with the lowest key). B: one ordinary
        // object.
        object(kA, 1, "Y", "N", 1, none);
        // "N" must count as not archived just as null does: objects 1 to 5 and 8 make the six of
        // J18.
        object(kA, 2, "Y", "N", 9, none, QStringLiteral("N"));
        object(kA, 3, "Y", "N", 8, none);
        object(kA, 4, "Y", "N", 7, none);
        object(kA, 5, "Y", "N", none, none);
        // Bears both flags but is archived, so it must appear in no object count, neither J18 nor
        // J74.
        object(kA, 6, "Y", "Y", 1, 3, QStringLiteral("Y"));
        object(kA, 7, "N", "Y", 7, 2);
        // Counts under both supervisions: once in J18 to J22 and again in J74 to J78.
        object(kA, 8, "Y", "Y", 9, 1);
        // Kind 9 and class 4 differ from object 1's, so choosing the wrong card moves records to
        // another row: the inspection of TIP_P 24 belongs in J48 and would turn up in J49.
        object(kA, 10, "N", "N", 9, 4, none, ident(1));
        object(kB, 9, "Y", "N", 1, none);

        // An invalid date, which the helpers store as null.
        const QDate no;
        // For A and type 2, eight inspections finish within the quarter (J23). Two of them have
        // TIP_P 1 (J31) and one has 6, which leaves five unplanned (J41). The one whose object is
        // gone stays in these totals but in no row by kind, so J48 to J51 add up to four.
        for (const Inspection& i : std::vector<Inspection>{
                 {kA, 2, 1, d(10, 4), ident(1)},
                 {kA, 2, 1, d(15, 5), ident(5), true},
                 {kA, 2, 1, no, ident(2), false, d(20, 6)},       // due, not begun
                 {kA, 2, 1, no, none, false, d(1, 7)},            // due after the period
                 {kA, 2, 2, d(1, 4), ident(3), true},
                 {kA, 2, 3, d(30, 6), ident(4)},
                 {kA, 2, 18, d(20, 5), kGone},                    // its object is gone
                 {kA, 2, 24, d(21, 5), ident(1)},
                 {kA, 2, 4, d(22, 5), ident(2)},
                 {kA, 2, 6, d(23, 5), ident(1)},                  // a fire kind
                 {kA, 2, 5, d(31, 3), ident(1)},                  // before the period
                 {kA, 2, 1, no, ident(5), true, d(10, 5)},        // due, documentary
                 {kA, 3, 1, d(12, 5), ident(7)},
                 {kA, 3, 2, d(12, 5), ident(8), true},
                 {kA, 3, 3, d(13, 5), kGone},
                 {kA, 1, 1, d(10, 4), ident(1)},                  // fire supervision
                 {kA, 2, 5, d(15, 12, 2013), none},               // the year before
                 {kB, 2, 1, d(10, 4), ident(9)},
             })
            inspection(i);

        // J38 takes only the first act, 3. J55 takes the second as well, 3 + 4 = 7. The third is
        // dated one day after the quarter and serves the July test.
        act(kA, 2, 1, d(10, 4), 3);
        act(kA, 2, 2, d(20, 5), 4);
        act(kA, 2, 1, d(1, 7), 5);
        act(kA, 3, 1, d(12, 5), 2);

        // Control checks: 90 %, 1 of 3 (33.33... %), no measures, not-done
        // unknown, never checked; B: 90 % and no measures.
        prescription(kA, 2, d(10, 4), ident(1), d(20, 5), 10, 1);
        // Issued before the quarter but checked within it: left out of J52, yet counted in J56 and
        // in the mean.
        prescription(kA, 2, d(15, 3), ident(2), d(10, 6), 3, 2);
        // Adds nothing to the sums and must stay out of the mean: counted as 0 % it would pull
        // 61.67 down to 41.11.
        prescription(kA, 2, d(1, 5), kGone, d(15, 6), 0, 0);
        // With the result unknown this one enters neither the sums nor the mean, but it still
        // counts as issued in J52.
        prescription(kA, 2, d(2, 5), ident(5), d(16, 6), 3, none);
        prescription(kA, 2, d(3, 5), ident(3), no, 4, none);
        // Of B's two only the first has measures, so B's mean is 90 and the mean of both
        // departments is (90 + 33.33 + 90) / 3 = 71.11.
        prescription(kB, 2, d(10, 4), ident(9), d(20, 5), 10, 1);
        prescription(kB, 2, d(11, 4), ident(9), d(21, 5), 0, 0);
        // Emergencies: after a control inspection, with its object gone, and a planned one's.
        prescription(kA, 3, d(12, 5), ident(8), d(20, 6), 6, 2, 2);
        // J46 sums the measures of the three, 6 + 5 + 2 = 13. J47 keeps only the 6, because this
        // record has no card and the next one has TIP_O 1.
        prescription(kA, 3, d(13, 5), kGone, no, 5, none, 2);
        prescription(kA, 3, d(14, 5), ident(7), no, 2, none, 1);

        // Cases.
        const QVariant fine1500 = QVariant::fromValue(db::Decimal(150000, 2));
        // Amounts are given as an integer and a scale: 150000 with two decimals is 1500.00.
        adminCase(kA, 2, 7, 9, d(10, 4), "Гражданское лицо", "Штраф", d(20, 4), fine1500);
        // The half unit, 200000.50, shows that the sum keeps its fraction on the way into the
        // workbook.
        adminCase(kA, 2, 8, 10, d(11, 4), "Юридическое лицо", "Штраф", d(21, 4),
                  QVariant::fromValue(db::Decimal(20000050, 2)));
        // Article 99 has no column, so this case appears only in the total column J. Its person
        // belongs to neither group, hence J26 is filled while J27 and J28 stay at 0.
        adminCase(kA, 2, 99, 16, d(12, 4), "Индивид. предпр.", "Предупреждение", d(22, 4));
        // TIP_O 11 is no protocol kind, so the case is missing from row 18 but present in rows 29
        // and 30.
        adminCase(kA, 2, 9, 11, d(13, 4), "Частный предпр.", "Прекрашение по ст.24.5", d(23, 4));
        // The protocol date lies before the quarter and the decision within it; the next case is
        // the reverse, with a decision one day too late.
        adminCase(kA, 3, 54, 9, d(10, 3), "Должностное лицо", "Прекрашение по ст.2.9", d(5, 4));
        adminCase(kA, 3, 7, 9, d(14, 4), "Должностное лицо", "Прекр.(преступление)", d(1, 7));
        // A fine without an amount: it counts in G21 and G22, while the sum in G23 stays
        // unwritten.
        adminCase(kA, 2, 10, none, no, "Гражданское лицо", "Штраф", d(24, 4));
        // Type 1 belongs to no column, so this fine must not raise D21 or J23.
        adminCase(kA, 1, 7, 9, d(10, 4), "Гражданское лицо", "Штраф", d(20, 4), fine1500);
        adminCase(kB, 2, 7, 9, d(10, 4), "Юридическое лицо", "Штраф", d(15, 4),
                  QVariant::fromValue(db::Decimal(3000000, 2)));
    }

    // Uses EXPECT because a fatal assertion cannot stand in a function that returns a value; on
    // failure the caller goes on with an empty path.
    QString buildForm(const ReportBuilder& builder, int tag, const QDate& from, const QDate& to)
    {
        const QString path = buildOpened(builder, requestFor(tag, from, to));
        EXPECT_FALSE(path.isEmpty());
        return path;
    }

    // Starts from zero in each test, since the framework creates a new fixture object for each.
    int uni_ = 0;
};

// A cell's expected values for A alone, B alone and both (kNone: not
// written); both defaults to what A and B add up to.
struct Expect {
    const char* cell;
    double a;
    // The default 0 suits counts, which write their zero. A row that sums must give kNone when B
    // has nothing.
    double b = 0;
    // -2 stands for not given. It has to differ from kNone, which is an expectation in its own
    // right.
    double both = -2;
};

enum class Scope { A, B, Both };

double expected(const Expect& e, Scope scope)
{
    if (scope == Scope::A)
        return e.a;
    if (scope == Scope::B)
        return e.b;
    // An explicit figure is needed where the parts do not add up, as for the mean in J66: 61.67
    // and 90 give 71.11.
    if (e.both != -2)
        return e.both;
    if (e.a == kNone && e.b == kNone)
        return kNone;
    // kNone counts as nothing here: for J38, 3 and kNone give 3, where adding the marker itself
    // would give 2.
    return std::max(e.a, 0.0) + std::max(e.b, 0.0);
}

// Row and column of "J18".
std::pair<int, int> rowColumn(const QString& cell) { return {cell.mid(1).toInt(), cell.at(0).unicode() - 'A' + 1}; }

// Every cell the form counts: as expected, or "0" for a count and nothing
// for a sum that the table does not name.
void checkCells(const QString& path, const QStringList& cells, const QSet<int>& sumRows,
                const std::vector<Expect>& table, Scope scope)
{
    // The assertion on opening ends only this helper; the calling test carries on.
    office::Xlsx wb;
    QString error;
    ASSERT_TRUE(wb.open(path, &error)) << error.toStdString();
    std::map<QString, double> want;
    for (const Expect& e : table)
        want[QString::fromLatin1(e.cell)] = expected(e, scope);
    // Goes by the list of cells the form says it fills, not by the table, so a cell wrongly filled
    // is found even if the table does not mention it.
    for (const QString& cell : cells) {
        SCOPED_TRACE(cell.toStdString());
        const auto [row, col] = rowColumn(cell);
        auto it = want.find(cell);
        // The default depends on the row: an unnamed sum must be absent and an unnamed count must
        // be 0.
        const double value = it != want.end() ? it->second : sumRows.contains(row) ? kNone : 0;
        const QVariant got = wb.value(gochs::kSheet, row, col);
        if (value == kNone)
            EXPECT_FALSE(got.isValid()) << got.toString().toStdString();
        else
            EXPECT_EQ(got, QVariant(value));
        // Whatever remains after the loop was expected in a cell outside the form's list, such as
        // a mistyped name, and would otherwise go unchecked.
        want.erase(cell);
    }
    EXPECT_TRUE(want.empty()) << "expected cells the form does not count";
}

// The rows of type 3 are those of type 2 shifted by 56. J27 is not named, so it must be 0: of the
// two due inspections one is on an object of kind 9 (J28) and the other on one without a kind.
std::vector<Expect> form10Expected()
{
    return {
        {"J18", 6, 1}, {"J19", 1, 1}, {"J20", 2}, {"J21", 1}, {"J22", 1},
        {"J23", 8, 1}, {"J24", 2}, {"J25", 1}, {"J26", 1}, {"J28", 1},
        {"J31", 2, 1}, {"J32", 1}, {"J33", 1, 1}, {"J34", 1, 1},
        {"J38", 3, kNone}, {"J41", 5}, {"J42", 1}, {"J43", 4}, {"J44", 1}, {"J45", 2}, {"J46", 1}, {"J47", 1},
        {"J48", 1}, {"J49", 1}, {"J50", 1}, {"J51", 1},
        {"J52", 4, 2}, {"J55", 7, kNone},
        {"J56", 3, 1}, {"J57", 1, 1}, {"J58", 2, kNone},
        {"J61", 10, 9}, {"J62", 9, 9}, {"J63", 1, kNone},
        {"J66", 61.67, 90, 71.11},
        {"J74", 2}, {"J76", 1}, {"J78", 1},
        {"J79", 3}, {"J87", 1}, {"J89", 1}, {"J93", 1},
        {"J94", 2, kNone}, {"J97", 2}, {"J98", 1}, {"J99", 1}, {"J100", 1}, {"J101", 1}, {"J105", 1},
        {"J108", 3}, {"J111", 2, kNone},
        {"J112", 2, kNone}, {"J114", 2, kNone}, {"J117", 4, kNone}, {"J119", 4, kNone}, {"J122", 66.67, kNone},
    };
}
QSet<int> form10Sums()
{
    // 94 is row 38 in the second block. The loop adds 55 to 66 together with 111 to 122, the means
    // included.
    QSet<int> rows{38, 94};
    for (int r = 55; r <= 66; ++r)
        rows << r << r + 56;
    return rows;
}

// J and S are the totals of the two types and can exceed the columns beside them: J18 is 3 for A
// because D18 and E18 hold one each and the third case has an article without a column.
std::vector<Expect> form11Expected()
{
    return {
        {"D18", 1, 1}, {"D19", 1}, {"D20", 0, 1}, {"D21", 1, 1}, {"D22", 1}, {"D23", 1500, kNone},
        {"D24", 0, 1}, {"D25", kNone, 30000},
        {"E18", 1}, {"E20", 1}, {"E21", 1}, {"E24", 1}, {"E25", 200000.5, kNone},
        {"F29", 1}, {"F30", 1},
        {"G21", 1}, {"G22", 1},
        {"J18", 3, 1}, {"J19", 1}, {"J20", 1, 1}, {"J21", 3, 1}, {"J22", 2}, {"J23", 1500, kNone},
        {"J24", 1, 1}, {"J25", 200000.5, 30000}, {"J26", 1}, {"J29", 1}, {"J30", 1},
        {"K29", 1}, {"K31", 1}, {"L18", 1}, {"L19", 1},
        {"S18", 1}, {"S19", 1}, {"S29", 1}, {"S31", 1},
    };
}

// J29 is 1 although two unplanned inspections of type 3 fall in the quarter: the object of one is
// gone, and this form asks for the flag on the card. J46 needs no card and so includes the 5
// measures J47 lacks.
std::vector<Expect> form12Expected()
{
    return {
        {"J13", 2}, {"J14", 1}, {"J15", 1},
        {"J20", 1}, {"J22", 1}, {"J28", 1},
        {"J29", 1}, {"J30", 1}, {"J36", 1}, {"J37", 1},
        {"J39", 2}, {"J40", 1}, {"J41", 1},
        {"J46", 13, kNone}, {"J47", 6, kNone}, {"J48", 6, kNone}, {"J54", 4, kNone}, {"J55", 4, kNone},
    };
}
QSet<int> form12Sums()
{
    // From row 46 on the form sums measures; the rows above it count and write zeros.
    QSet<int> rows;
    for (int r = 46; r <= 60; ++r)
        rows << r;
    return rows;
}

// What a test needs to build and check one form, so that the three go through the same loop.
struct FormCase {
    const char* name;
    ReportBuilder builder;
    int tag;
    QStringList cells;
    QSet<int> sums;
    std::vector<Expect> table;
    QString namesCell;
    QString titleCell;
};

// The cell lists come from the production code while the expectations are written out by hand;
// checkCells compares the two.
std::vector<FormCase> forms()
{
    return {{"10-ГОЧС", &gochs::ReportForm10Gochs, gochs::kTag10, gochs::cells10(), form10Sums(), form10Expected(),
             QStringLiteral("A10"), QStringLiteral("A13")},
            {"11-ГОЧС", &gochs::ReportForm11Gochs, gochs::kTag11, gochs::cells11(), {23, 25}, form11Expected(),
             QStringLiteral("B11"), QStringLiteral("B13")},
            {"12-ГОЧС", &gochs::ReportForm12Gochs, gochs::kTag12, gochs::cells12(), form12Sums(), form12Expected(),
             QStringLiteral("B7"), QStringLiteral("C9")}};
}

// An error in opening is returned as the text, so it shows in the failed comparison of the caller.
QString textAt(const QString& path, const QString& cell)
{
    office::Xlsx wb;
    QString error;
    if (!wb.open(path, &error))
        return error;
    // Handles single-letter columns only, which is enough for these forms.
    const auto [row, col] = rowColumn(cell);
    return wb.value(1, row, col).toString();
}

} // namespace

TEST_F(GochsFormsTest, DepartmentDatabaseCountsItsOwnDepartment)
{
    // The department is chosen by Global alone, and it must be set before the build. B's records
    // are in the same tables and must not be counted.
    Global.id_raion = kA;
    Global.tip_bd = 1;
    for (const FormCase& f : forms()) {
        SCOPED_TRACE(f.name);
        const QString path = buildForm(f.builder, f.tag, kFrom, kTo);
        checkCells(path, f.cells, f.sums, f.table, Scope::A);
        EXPECT_EQ(textAt(path, f.namesCell), QStringLiteral("ОНД Северного района"));
        EXPECT_EQ(textAt(path, f.titleCell), QStringLiteral("за 2 квартал 2014 года"));
        // Called only after the cells of this form have been read, before the next form is built.
        office::QuitExcel();
    }
}

TEST_F(GochsFormsTest, RegionalDatabaseCountsTheTickedDepartments)
{
    struct Case {
        const char* name;
        // The flags follow the order of the list given to makeRegional, with the one for all
        // departments in front.
        QStringList flags; // "Все районы", own, A, B
        Scope scope;
        QString names;
    };
    const Case cases[] = {
        {"B alone", {QStringLiteral("N"), QStringLiteral("N"), QStringLiteral("N"), QStringLiteral("Y")}, Scope::B, QStringLiteral("ОНД Южного района")},
        {"A and B, names in code order",
         {QStringLiteral("N"), QStringLiteral("N"), QStringLiteral("Y"), QStringLiteral("Y")},
         Scope::Both,
         QStringLiteral("ОНД Южного района, ОНД Северного района")},
    };
    // Two choices of departments with three forms make six builds, and the regional state is set
    // again before each of them.
    for (const Case& c : cases)
        for (const FormCase& f : forms()) {
            SCOPED_TRACE(std::string(c.name) + " " + f.name);
            Global.id_raion = kDemo;
            makeRegional({kDemo, kA, kB}, c.flags);
            const QString path = buildForm(f.builder, f.tag, kFrom, kTo);
            checkCells(path, f.cells, f.sums, f.table, c.scope);
            // A and B are ticked in the order A, B, but the names must come by code, so B stands
            // first.
            EXPECT_EQ(textAt(path, f.namesCell), c.names);
            office::QuitExcel();
        }
}

TEST_F(GochsFormsTest, BlankKeepsItsMarksAndTheSumsOfAMonthWithoutControlChecks)
{
    Global.id_raion = kA;
    // With July as the period nothing was checked, so this exercises the sums and the mean over no
    // rows.
    Global.tip_bd = 1;
    // July: an act and a due inspection, no prescription issued or checked.
    const QString path = buildForm(&gochs::ReportForm10Gochs, gochs::kTag10, d(1, 7), d(31, 7));
    office::Xlsx wb;
    QString error;
    ASSERT_TRUE(wb.open(path, &error)) << error.toStdString();
    EXPECT_EQ(wb.value(1, 13, 1).toString(), QStringLiteral("за 3 квартал 2014 года"));
    // The act of 1 July with its 5 violations, which the second quarter leaves out.
    EXPECT_EQ(wb.value(1, 38, 10), QVariant(5.0));
    // The inspection planned for 1 July and never begun.
    EXPECT_EQ(wb.value(1, 24, 10), QVariant(1.0));
    EXPECT_EQ(wb.value(1, 52, 10), QVariant(0.0));  // counts write their zero
    EXPECT_EQ(wb.value(1, 18, 10), QVariant(6.0));  // objects whatever the period
    // Covers the sums of the control checks and the mean in both blocks. A mean over no rows must
    // end as an empty cell and not as 0 or an error.
    for (int row = 56; row <= 66; ++row) {
        SCOPED_TRACE(row);
        EXPECT_FALSE(wb.value(1, row, 10).isValid());
        EXPECT_FALSE(wb.value(1, row + 56, 10).isValid());
    }
    // Rows the program does not count keep the blank's mark.
    for (int row : {39, 40, 53, 54, 95, 96, 109, 110})
        EXPECT_EQ(wb.value(1, row, 10).toString(), QStringLiteral("Not")) << row;
    // The format must survive even though no value was written to the cell.
    EXPECT_EQ(wb.numberFormat(1, 66, 10), QStringLiteral("0.00"));
    office::QuitExcel();

    const QString path12 = buildForm(&gochs::ReportForm12Gochs, gochs::kTag12, d(1, 7), d(31, 7));
    office::Xlsx wb12;
    ASSERT_TRUE(wb12.open(path12, &error)) << error.toStdString();
    // Form 12 shows the same contrast: a count of no records is a written 0, while the rows of
    // sums stay empty.
    EXPECT_EQ(wb12.value(1, 39, 10), QVariant(0.0));
    for (int row = 46; row <= 60; ++row)
        EXPECT_FALSE(wb12.value(1, row, 10).isValid()) << row;
}

TEST_F(GochsFormsTest, StartInTheYearBeforeCountsTheWholeSpan)
{
    Global.id_raion = kA;
    Global.tip_bd = 1;
    // The period runs over a change of year, so a comparison by month or by the end date's year
    // alone would lose December.
    const QString path = buildForm(&gochs::ReportForm10Gochs, gochs::kTag10, d(1, 10, 2013), d(31, 1));
    office::Xlsx wb;
    QString error;
    ASSERT_TRUE(wb.open(path, &error)) << error.toStdString();
    EXPECT_EQ(wb.value(1, 13, 1).toString(), QStringLiteral("за 1 квартал 2014 года"));
    // The only inspection finished in this span is that of 15 December 2013. Its TIP_P 5 puts it
    // in the total, among the unplanned and in row 45, and it names no object.
    EXPECT_EQ(wb.value(1, 23, 10), QVariant(1.0));
    EXPECT_EQ(wb.value(1, 41, 10), QVariant(1.0));
    EXPECT_EQ(wb.value(1, 45, 10), QVariant(1.0));
}

TEST(GochsQuarterTitle, NamesTheEndDatesQuarterAndYear)
{
    // The first day of a quarter is the critical case: 1 April must already give 2, and 1 July 3.
    const std::pair<QDate, const char*> cases[] = {
        {QDate(2014, 1, 31), "за 1 квартал 2014 года"},  {QDate(2014, 3, 31), "за 1 квартал 2014 года"},
        {QDate(2014, 4, 1), "за 2 квартал 2014 года"},   {QDate(2014, 7, 1), "за 3 квартал 2014 года"},
        {QDate(2014, 10, 1), "за 4 квартал 2014 года"},  {QDate(2015, 12, 31), "за 4 квартал 2015 года"},
    };
    for (const auto& [end, text] : cases)
        EXPECT_EQ(gochs::quarterTitle(end), QString::fromUtf8(text)) << end.toString().toStdString();
}

TEST(GochsMean, RoundsTheDatabasesMeanToTwoDecimals)
{
    // Given as integers with nine decimals. 12.344999999 must give 12.34: rounding to three
    // decimals first would make it 12.345 and then 12.35. Exactly half goes up, and 90.00 keeps
    // its zeros.
    const std::pair<db::Decimal, QString> cases[] = {
        {db::Decimal(61666666666, 9), QStringLiteral("61.67")},
        {db::Decimal(90000000000, 9), QStringLiteral("90.00")},
        {db::Decimal(12344999999, 9), QStringLiteral("12.34")},
        {db::Decimal(12345000000, 9), QStringLiteral("12.35")},
    };
    for (const auto& [mean, text] : cases)
        EXPECT_EQ(gochs::twoDecimals(QVariant::fromValue(mean)).value<db::Decimal>().toString(), text);
    // A mean over no rows has no value and must not become 0.00.
    EXPECT_FALSE(gochs::twoDecimals(QVariant()).isValid());
}

TEST(GochsStatements, AreFewAndBindTheirValues)
{
    // Seven statements for form 10, three for form 12, one for form 11.
    EXPECT_EQ(gochs::sources10().size(), 7u);
    // The sizes below are the counts of cells: 2 * 45 for form 10, 14 rows by 16 columns for form
    // 11, and rows 13 to 60 for form 12.
    EXPECT_EQ(gochs::sources12().size(), 3u);
    EXPECT_EQ(gochs::cells10().size(), 90);
    EXPECT_EQ(gochs::cells11().size(), 14 * 16);
    EXPECT_EQ(gochs::cells12().size(), 48);
    // Any list text will do here, as the statements are only searched and not run.
    QStringList texts{gochs::statement11(QStringLiteral("(:D0)"))};
    for (const auto& list : {gochs::sources10(), gochs::sources12()})
        for (const PositionSource& s : list)
            texts << sourceSql(s, QStringLiteral("(:D0)"));
    for (const QString& sql : texts) {
        // Looks for a date written as dd.mm.yyyy. The next two lines look for the person and
        // decision words, which have to be passed as parameters.
        EXPECT_FALSE(sql.contains(QRegularExpression(QStringLiteral("\\d\\d\\.\\d\\d\\.\\d{4}"))));
        EXPECT_FALSE(sql.contains(QStringLiteral("лицо")));
        EXPECT_FALSE(sql.contains(QStringLiteral("Штраф")));
    }
}

TEST_F(GochsFormsTest, MeasuresOfAPrescriptionOnAnObjectWithTwoCardsCountOnce)
{
    Global.id_raion = kA;
    Global.tip_bd = 1;
    // Object 1's code is on two cards of the department (objects 1 and 10),
    // each with its copy: five measures proposed in one emergency prescription.
    ASSERT_EQ(value(QStringLiteral("select count(*) from OBJCT where ID_RAION=:r and COD_IDENT=:c"),
                    {{QStringLiteral("r"), kA}, {QStringLiteral("c"), ident(1)}})
                  .toInt(),
              4);
    // With no control date and no result it stays out of the rows on control checks, so only the
    // measures issued can change.
    prescription(kA, 3, d(15, 5), ident(1), QDate(), 5, QVariant());
    const QString path = buildForm(&gochs::ReportForm12Gochs, gochs::kTag12, kFrom, kTo);
    // J46 sums the measures of the emergency prescriptions themselves.
    const QVariant measures = value(QStringLiteral("select sum(KOL_M) from OB_PREDP where ID_RAION=:r and "
                                                   "TYP_NADZOR=3 and DAT between :p1 and :p2"),
                                    {{QStringLiteral("r"), kA},
                                     {QStringLiteral("p1"), kFrom},
                                     {QStringLiteral("p2"), kTo}});
    // The 13 of the fixture and the 5 just added. If the join repeated the record for each of the
    // four cards, the form would show 13 + 4 * 5 = 33.
    EXPECT_EQ(measures.toInt(), 18);
    EXPECT_EQ(textAt(path, QStringLiteral("J46")), QStringLiteral("18"));
    // Neither card of object 1 is under emergency supervision: the rows split
    // by the object stay as they were.
    EXPECT_EQ(textAt(path, QStringLiteral("J39")), QStringLiteral("2"));
    EXPECT_EQ(textAt(path, QStringLiteral("J47")), QStringLiteral("6"));
}
