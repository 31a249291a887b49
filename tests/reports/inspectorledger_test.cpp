// The inspectors' ledger built through its builder over a hand-made
// fixture and read back from the saved workbook: the rows of headings and
// inspectors on a department's database and on a regional one (one and three
// departments ticked), who gets a row, every figure of a fully documented
// inspector, F's cases, an empty sum, an apostrophe in a name, the headings'
// declension and L8.
#include "platform/office/excel.h"
#include "platform/office/xlsx.h"
#include "reports/inspectorledger.h"
#include "schema/schema.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "tests/reports/reportfixture.h"
#include "tests/reports/reportrun.h"

#include <map>

using namespace reptest;
using namespace reports;

namespace {

// Tree order 1, 2, 3; code order 2, 3, 1.
constexpr int kD1 = 123063; // "Ленинский": five active inspectors
constexpr int kD2 = 123061; // "Центральный": none
constexpr int kD3 = 123062; // "Братск": two

// The period is closed at both ends and the other dates probe its edges: kIn2 is kTo itself and
// must count, kOut is the day after and kBefore the day before, and neither may count. A record
// dated kFrom or kIn2 therefore fails the tests if a bound turns strict.
const QDate kFrom(2014, 1, 1);
const QDate kTo(2014, 4, 30);
const QDate kIn(2014, 3, 10);
const QDate kIn2(2014, 4, 30);
const QDate kOut(2014, 5, 1);
const QDate kBefore(2013, 12, 31);

const QString kAbramov = QStringLiteral("Абрамов А.А.");
const QString kOneil = QStringLiteral("О'Нил О.О.");

// Fills a fresh database with departments, inspectors and documents for each test, then offers a
// build and cell access to the saved workbook. The tests differ in the database kind, the ticked
// departments and the cells they look at; the records are the same, so a record added in fill()
// can shift figures in several tests at once.
class LedgerTest : public BuilderTest {
protected:
    void SetUp() override
    {
        BuilderTest::SetUp();
        // A fatal assertion in the base SetUp returns from that function only, so without this
        // check fill() would go on to insert into a database that was not set up.
        if (HasFatalFailure())
            return;
        fill();
    }

    // Hangs the department under kDemo as its parent. The order of the calls in fill() differs
    // from the order of the codes, which lets the tests tell tree order from code order.
    void department(int cod, const QString& name)
    {
        insert(QStringLiteral("DISP_RAION"), {{QStringLiteral("COD"), cod},
                                              {QStringLiteral("NAME"), name},
                                              {QStringLiteral("FULL_NAME"), name},
                                              {QStringLiteral("TIP_BD"), 1},
                                              {QStringLiteral("COD_PREDOK"), kDemo}});
    }
    // The short name in TMP is what documents carry in their FAM, so it ties a figure to a row;
    // the surname in FAM only orders the rows. The counter gives F_PASSWORD a different value in
    // each record.
    void inspector(int raion, const QString& fam, const QVariant& tmp, const QVariant& uvolen = QStringLiteral("N"))
    {
        insert(QStringLiteral("FIO"), {{QStringLiteral("ID_RAION"), raion},
                                       {QStringLiteral("F_PASSWORD"), QString::number(++key_)},
                                       {QStringLiteral("FAM"), fam},
                                       {QStringLiteral("TMP"), tmp},
                                       {QStringLiteral("UVOLEN"), uvolen}});
    }
    // Returns the new UNI, which act() needs to link a control act to the inspection it checks.
    // Column D counts distinct objects by ident, dated by DAT_F.
    int inspection(int raion, const QString& fam, const QString& ident, const QDate& finished, int typ = 1,
                   const QVariant& prescription = {})
    {
        insert(QStringLiteral("PROV_OB"), {{QStringLiteral("ID_RAION"), raion},
                                           {QStringLiteral("UNI"), ++key_},
                                           {QStringLiteral("COD_IDENT"), ident},
                                           {QStringLiteral("TIP_P"), 1},
                                           {QStringLiteral("TYP_NADZOR"), typ},
                                           {QStringLiteral("DAT_F"), finished},
                                           {QStringLiteral("UNI_PREDP"), prescription},
                                           {QStringLiteral("FAM"), fam}});
        return key_;
    }
    // The two dates feed different columns: DAT decides whether the prescription is counted in E,
    // DAT_K_P whether its KOL_NV is summed in G. One record can thus count in one column and not
    // in the other.
    int prescription(int raion, const QString& fam, const QVariant& dat, const QVariant& control,
                     const QVariant& kolNv, int typ = 1)
    {
        insert(QStringLiteral("OB_PREDP"), {{QStringLiteral("ID_RAION"), raion},
                                            {QStringLiteral("UNI"), ++key_},
                                            {QStringLiteral("TYP_NADZOR"), typ},
                                            {QStringLiteral("DAT"), dat},
                                            {QStringLiteral("DAT_K_P"), control},
                                            {QStringLiteral("KOL_NV"), kolNv},
                                            {QStringLiteral("FAM"), fam}});
        return key_;
    }
    // An act; a control act (TIP_O 2) checks an inspection whose prescription left kolNv items.
    void act(int raion, const QString& fam, const QVariant& tipO, int kolM, const QDate& done, int controlKolNv = -1)
    {
        QVariant inspectionUni;
        const QString ident = QStringLiteral("0010001");
        // Zero is a real value here (nothing left undone), so absence is marked by -1. The chain
        // runs from the act through UNI_PROVERKA to the inspection and through its UNI_PREDP to
        // the prescription. Both helpers carry a name that no inspector has and a date before the
        // period, so they add nothing to D, E or G.
        if (controlKolNv >= 0) {
            const int p = prescription(raion, QStringLiteral("—"), kBefore, kBefore, controlKolNv);
            // The inspection takes the same ident as the act, because the reference statement for
            // S2 joins the two on the object's code as well as on the UNI.
            inspectionUni = inspection(raion, QStringLiteral("—"), ident, kBefore, 1, p);
        }
        insert(QStringLiteral("OB_ACT"), {{QStringLiteral("ID_RAION"), raion},
                                          {QStringLiteral("UNI"), ++key_},
                                          {QStringLiteral("UNI_PROVERKA"), inspectionUni},
                                          {QStringLiteral("COD_IDENT"), ident},
                                          {QStringLiteral("TIP_O"), tipO},
                                          {QStringLiteral("TYP_NADZOR"), 1},
                                          {QStringLiteral("KOL_M"), kolM},
                                          {QStringLiteral("DAT_VIP"), done},
                                          {QStringLiteral("FAM"), fam}});
    }
    // The date drawn governs H and the article columns, the date decided together with the kind
    // and sum governs AV, AW and AX. Passing kBefore as the first and a date of the period as the
    // second tests a decision without adding to the protocols drawn.
    void protocol(int raion, const QString& fam, int article, const QVariant& drawn, const QVariant& decided = {},
                  const QVariant& kind = {}, const QVariant& sum = {}, int typ = 1, int tipO = 1,
                  const QString& ident = QStringLiteral("0020002"))
    {
        insert(QStringLiteral("OB_ADMPR"), {{QStringLiteral("ID_RAION"), raion},
                                            {QStringLiteral("UNI"), ++key_},
                                            {QStringLiteral("COD_IDENT"), ident},
                                            {QStringLiteral("COD_N"), article},
                                            {QStringLiteral("TYP_NADZOR"), typ},
                                            {QStringLiteral("TIP_O"), tipO},
                                            {QStringLiteral("DAT_PRTCL"), drawn},
                                            {QStringLiteral("DAT_POST"), decided},
                                            {QStringLiteral("TIP_AD_PR"), kind},
                                            {QStringLiteral("SUMMA"), sum},
                                            {QStringLiteral("FAM"), fam.left(25)}});
    }
    // A letter counts in AY only if its object also has a case, so the default ident is the one
    // protocol() uses. Letters are counted by distinct NOM, hence each call in fill() gives its
    // own number.
    void representation(int raion, const QString& fam, int nom, int codP, const QDate& sent,
                        const QString& ident = QStringLiteral("0020002"))
    {
        insert(QStringLiteral("OB_PRED"), {{QStringLiteral("ID_RAION"), raion},
                                           {QStringLiteral("UNI"), ++key_},
                                           {QStringLiteral("COD_IDENT"), ident},
                                           {QStringLiteral("NOM"), nom},
                                           {QStringLiteral("COD_P"), codP},
                                           {QStringLiteral("TYP_NADZOR"), 1},
                                           {QStringLiteral("DAT_S"), sent},
                                           {QStringLiteral("FAM"), fam}});
    }
    // The date of the fire feeds AZ, the date of the decision feeds one of BA to BD chosen by the
    // result: 4, 3, 2 and 1 in that order. A fire can count in either, both or neither.
    void fire(int raion, const QString& fam, const QVariant& happened, const QVariant& decided, int result)
    {
        insert(QStringLiteral("POG_OBG"), {{QStringLiteral("ID_RAION"), raion},
                                           {QStringLiteral("UNI"), ++key_},
                                           {QStringLiteral("DAT_POG"), happened},
                                           {QStringLiteral("DAT_RAZ"), decided},
                                           {QStringLiteral("ID_REZ"), result},
                                           {QStringLiteral("FAM"), fam}});
    }

    // Most records come in groups where some must count and the rest each miss by one condition: a
    // date outside the period, another kind, another supervision type or another inspector. The
    // expected figures in the tests are worked out from these calls, so change both together.
    void fill()
    {
        department(kD1, QStringLiteral("Ленинский"));
        department(kD2, QStringLiteral("Центральный"));
        department(kD3, QStringLiteral("Братск"));
        // Upper-cased surnames order the rows: "баранов" between А and В.
        inspector(kD1, QStringLiteral("Воронин"), QStringLiteral("Воронин В.В."));
        // The apostrophe is a quote character in SQL and would end the literal if the name were
        // pasted into a statement's text.
        inspector(kD1, QStringLiteral("О'Нил"), kOneil);
        inspector(kD1, QStringLiteral("баранов"), QStringLiteral("Баранов Б.Б."));
        // An empty UVOLEN is not a dismissal: this inspector has a row in the expected lists.
        inspector(kD1, QStringLiteral("Гусев"), QStringLiteral("Гусев Г.Г."), QVariant());
        inspector(kD1, QStringLiteral("Абрамов"), kAbramov);
        inspector(kD1, QStringLiteral("Дмитриев"), QStringLiteral("Дмитриев Д.Д."), QStringLiteral("Y")); // dismissed
        inspector(kD1, QStringLiteral("Егоров"), QVariant());                                              // no short name
        // An empty short name is treated like a missing one; neither inspector gets a row.
        inspector(kD1, QStringLiteral("Жуков"), QString());
        inspector(kD3, QStringLiteral("Ильин"), QStringLiteral("Ильин И.И."));
        // Figures therefore have to be kept by department and short name together; by name alone
        // the two rows would share their counts.
        inspector(kD3, QStringLiteral("Абрамов"), kAbramov); // the same short name in another department

        // Абрамов of the first department: every column.
        inspection(kD1, kAbramov, QStringLiteral("0030001"), kIn);
        inspection(kD1, kAbramov, QStringLiteral("0030001"), kIn2); // the same object again
        // Dated on the first day of the period, it is the second object in D: 0030001 twice and
        // 0030002 once give 2.
        inspection(kD1, kAbramov, QStringLiteral("0030002"), kFrom);
        inspection(kD1, kAbramov, QStringLiteral("0030003"), kOut);
        inspection(kD1, kAbramov, QStringLiteral("0030004"), kIn, 2); // civil defence
        // E counts this one and the next, issued within the period, and gives 2. G sums by the
        // control date: 3 here and 2 from the one issued before give 5, while the 7 is checked too
        // late, the empty KOL_NV adds nothing and the 9 is of the other type.
        prescription(kD1, kAbramov, kIn, kIn, 3);
        prescription(kD1, kAbramov, kFrom, kOut, 7);   // issued in, checked after
        prescription(kD1, kAbramov, kBefore, kIn2, 2); // issued before, checked in
        prescription(kD1, kAbramov, kBefore, kIn, QVariant());
        prescription(kD1, kAbramov, kIn, kIn, 9, 2); // civil defence
        // S1 is this 10 alone. The act without a kind is lost to both sums because comparing NULL
        // with 2 is neither equal nor unequal in SQL. S2 is 6 - 2 = 4, so F is 10 - 4 = 6.
        act(kD1, kAbramov, 1, 10, kIn);
        act(kD1, kAbramov, QVariant(), 4, kIn); // no kind: neither sum
        act(kD1, kAbramov, 2, 6, kIn, 2);       // control: 6 - 2 left
        act(kD1, kAbramov, 1, 50, kOut);
        // H is 3: this protocol and the next two, the last two lying on the first and last day.
        // Their article codes 1, 44 and 24 land in I, AU and O. The later ones are drawn outside
        // the period or belong to type 2.
        protocol(kD1, kAbramov, 1, kIn);
        protocol(kD1, kAbramov, 44, kFrom);
        protocol(kD1, kAbramov, 24, kIn2);
        protocol(kD1, kAbramov, 2, kOut);
        protocol(kD1, kAbramov, 3, kIn, {}, {}, {}, 2); // civil defence
        // From here on the protocols are drawn before the period and count only by their decision.
        // AV takes this warning alone, AW the two fines decided within the period, and AX their
        // sum in thousands: (1500 + 2750) / 1000 = 4.25. The fine of 100000 is decided a day late
        // and would be plain to see in AX.
        protocol(kD1, kAbramov, 1, kBefore, kIn, QStringLiteral("Предупреждение"));
        protocol(kD1, kAbramov, 2, kBefore, kIn, QStringLiteral("Предупреждение")); // a warning, not under article 1
        protocol(kD1, kAbramov, 2, kBefore, kIn, QStringLiteral("Штраф"), 1500);
        protocol(kD1, kAbramov, 5, kBefore, kIn2, QStringLiteral("Штраф"), 2750);
        protocol(kD1, kAbramov, 5, kBefore, kOut, QStringLiteral("Штраф"), 100000);
        // The only letter that counts in AY. Its object has many protocols of this inspector, so a
        // join yields the letter several times and the distinct NOM brings it back to 1.
        representation(kD1, kAbramov, 5, 1, kIn);
        representation(kD1, kAbramov, 6, 2, kIn); // another kind of letter
        representation(kD1, kAbramov, 7, 1, kIn, QStringLiteral("0090009")); // an object without cases
        representation(kD1, kAbramov, 8, 1, kOut);
        // An object whose only case is another inspector's: not counted.
        protocol(kD1, QStringLiteral("Дмитриев Д.Д."), 1, kIn, {}, {}, {}, 1, 1, QStringLiteral("0070007"));
        representation(kD1, kAbramov, 9, 1, kIn, QStringLiteral("0070007"));
        // AZ is 3: the fires that happened on kIn, whatever was decided later. By decision, result
        // 4 gives BA = 1, result 3 gives BB = 1, result 2 gives BC = 1 (the other is decided on
        // kOut) and result 1 gives BD = 2.
        fire(kD1, kAbramov, kIn, kIn, 4);
        fire(kD1, kAbramov, kIn, kIn2, 1);
        fire(kD1, kAbramov, kBefore, kIn, 1);
        fire(kD1, kAbramov, kBefore, kIn, 3);
        fire(kD1, kAbramov, kBefore, kIn, 2);
        fire(kD1, kAbramov, kIn, kOut, 2);

        // F's cases: none; only a control whose S2 exceeds S1; S2 below 0; an apostrophe.
        act(kD1, QStringLiteral("Воронин В.В."), 2, 5, kIn, 0);
        // S1 is 3 and S2 is 1 - 4 = -3. Subtracting it would raise F to 6, but a negative S2 is
        // left out and F stays 3.
        act(kD1, QStringLiteral("Гусев Г.Г."), 1, 3, kIn);
        act(kD1, QStringLiteral("Гусев Г.Г."), 2, 1, kIn, 4);
        act(kD1, kOneil, 1, 7, kIn);
        protocol(kD1, kOneil, 46, kIn);
        // The dismissed inspector's documents count nowhere.
        inspection(kD1, QStringLiteral("Дмитриев Д.Д."), QStringLiteral("0030009"), kIn);
        // Абрамов of the third department.
        protocol(kD3, kAbramov, 2, kIn);
    }

    QString build(const QDate& from = kFrom, const QDate& to = kTo)
    {
        return buildOpened(&ledger::ReportInspectorLedger, requestFor(21, from, to));
    }

    // ASSERT_TRUE can stand only in a function returning void, so the opened workbook is left in
    // book_ and not returned. The cell helpers below read from it and need this call first.
    void openSaved(const QString& path)
    {
        QString error;
        ASSERT_TRUE(book_.open(path, &error)) << error.toStdString();
    }
    // Takes a reference such as "AX13" apart into its letters and its row number. Expects capital
    // Latin letters followed by digits.
    QVariant cell(const QString& ref)
    {
        int i = 0;
        while (i < ref.size() && ref.at(i).isLetter())
            ++i;
        // Column letters are a base 26 number with digits 1 to 26 and no zero: "AX" is 1 * 26 + 24
        // = 50, "BD" is 2 * 26 + 4 = 56.
        int col = 0;
        for (QChar c : ref.left(i))
            col = col * 26 + (c.unicode() - 'A' + 1);
        return book_.value(1, ref.mid(i).toInt(), col);
    }
    QString text(const QString& ref) { return cell(ref).toString(); }

    // Column A (heading) or B (inspector) of each row from 12 on, until an empty row.
    QStringList rows()
    {
        QStringList out;
        for (int r = 12;; ++r) {
            const QString a = text(QStringLiteral("A%1").arg(r));
            const QString b = text(QStringLiteral("B%1").arg(r));
            // Both cells must be empty to stop, since a heading fills A and an inspector's row
            // leaves A empty. The loop has no other end.
            if (a.isEmpty() && b.isEmpty())
                return out;
            out << (a.isEmpty() ? b : a);
        }
    }

    office::Xlsx book_;
    // One counter serves all tables, so a UNI is not repeated even between tables and a link to
    // the wrong table cannot match by chance. It starts again from 0 in each test, as googletest
    // creates a new fixture object.
    int key_ = 0;
};

// Takes the name already declined and does not call ledger::headingText, so the expected text does
// not depend on the code under test.
QString heading(const char* dative)
{
    return QStringLiteral("Отдел (отделение) надзорной деятельности по ") + QString::fromUtf8(dative) +
           QStringLiteral(" району");
}

} // namespace

// The surname "баранов" in lower case shows the ordering: by raw character codes it would follow
// all the capitalised ones, upper-cased it comes second. The dismissed inspector and the two
// without a short name are absent from the list.
TEST_F(LedgerTest, ADepartmentDatabaseHoldsOneHeadingAndItsActiveInspectorsByUpperCasedSurname)
{
    Global.tip_bd = 1;
    Global.id_raion = kD1;
    openSaved(build());
    EXPECT_EQ(rows(), (QStringList{heading("Ленинскому"), kAbramov, QStringLiteral("Баранов Б.Б."),
                                   QStringLiteral("Воронин В.В."), QStringLiteral("Гусев Г.Г."), kOneil}));
    // L8 holds the name as the database has it; only the heading rows decline it.
    EXPECT_EQ(text(QStringLiteral("L8")), QStringLiteral("Ленинский"));
    // The heading keeps the merged area of the blank's heading cell.
    EXPECT_TRUE(book_.mergedAreas(1).contains(QStringLiteral("A12:BD12")));
}

TEST_F(LedgerTest, ThreeDepartmentsGiveHeadingsInTreeOrderEachFollowedByItsInspectors)
{
    // Four flags go with three departments. With the first alone set, all three departments
    // appear; in the next test the third alone brings in kD2, so the flags of the departments
    // start from the second.
    makeRegional({kD1, kD2, kD3}, {QStringLiteral("Y"), QStringLiteral("N"), QStringLiteral("N"), QStringLiteral("N")});
    openSaved(build());
    EXPECT_EQ(rows(), (QStringList{heading("Ленинскому"), kAbramov, QStringLiteral("Баранов Б.Б."),
                                   QStringLiteral("Воронин В.В."), QStringLiteral("Гусев Г.Г."), kOneil,
                                   heading("Центральному"), heading("Братску"), kAbramov,
                                   QStringLiteral("Ильин И.И.")}));
    // Here the names follow the codes 123061, 123062, 123063, while the heading rows above follow
    // the tree.
    EXPECT_EQ(text(QStringLiteral("L8")), QStringLiteral("Центральный, Братск, Ленинский"));
    // Each inspector's figures are his department's: Абрамов of the third has one protocol.
    EXPECT_EQ(cell(QStringLiteral("H20")), QVariant(1.0));
    // That one protocol is under article code 2, whose column is J.
    EXPECT_EQ(cell(QStringLiteral("J20")), QVariant(1.0));
    // The namesake in the first department keeps his own 3; adding the two together would give 4.
    EXPECT_EQ(cell(QStringLiteral("H13")), QVariant(3.0));
    // The heading rows: 12, then 18 after five inspectors, then 19 at once, since the second
    // department has none.
    for (int r : {12, 18, 19})
        EXPECT_TRUE(book_.mergedAreas(1).contains(QStringLiteral("A%1:BD%1").arg(r))) << r;
}

// A department is not dropped for want of inspectors: its heading is written and the next row is
// already empty.
TEST_F(LedgerTest, OneTickedDepartmentWithoutInspectorsGetsItsHeadingAlone)
{
    makeRegional({kD1, kD2, kD3}, {QStringLiteral("N"), QStringLiteral("N"), QStringLiteral("Y"), QStringLiteral("N")});
    openSaved(build());
    EXPECT_EQ(rows(), QStringList{heading("Центральному")});
    EXPECT_EQ(text(QStringLiteral("L8")), QStringLiteral("Центральный"));
}

TEST_F(LedgerTest, EveryFigureOfAFullyDocumentedInspector)
{
    Global.tip_bd = 1;
    Global.id_raion = kD1;
    openSaved(build());
    // Fatal, because all the figures below are read from row 13 and would mean nothing for another
    // inspector.
    ASSERT_EQ(text(QStringLiteral("B13")), kAbramov);
    // Only the columns that are not zero; the sums behind them are worked out beside the records
    // in fill().
    std::map<QString, double> expected = {
        {QStringLiteral("D"), 2},  {QStringLiteral("E"), 2},  {QStringLiteral("F"), 6},    {QStringLiteral("G"), 5},
        {QStringLiteral("H"), 3},  {QStringLiteral("I"), 1},  {QStringLiteral("O"), 1},    {QStringLiteral("AU"), 1},
        {QStringLiteral("AV"), 1}, {QStringLiteral("AW"), 2}, {QStringLiteral("AX"), 4.25}, {QStringLiteral("AY"), 1},
        {QStringLiteral("AZ"), 3}, {QStringLiteral("BA"), 1}, {QStringLiteral("BB"), 1},   {QStringLiteral("BC"), 1},
        {QStringLiteral("BD"), 2}};
    // Walks all the figure columns, not just the map's keys, so a document counted in a wrong
    // column fails as well: a column missing from the map must hold exactly 0, not an empty cell.
    for (const QString& column : ledger::rowColumns()) {
        const auto it = expected.find(column);
        EXPECT_EQ(cell(column + QStringLiteral("13")), QVariant(it == expected.end() ? 0.0 : it->second))
            << column.toStdString();
    }
}

TEST_F(LedgerTest, ItemsColumnEmptySumsAndAnApostropheInAName)
{
    Global.tip_bd = 1;
    Global.id_raion = kD1;
    openSaved(build());
    struct Case {
        int row;
        const char* who;
        double f;
    };
    // Баранов has no acts; Воронин only a control act whose S2 exceeds S1;
    // Гусев's control left more than it found (S2 below 0, not subtracted).
    for (const Case& c : {Case{14, "Баранов Б.Б.", 0}, Case{15, "Воронин В.В.", 0}, Case{16, "Гусев Г.Г.", 3},
                          Case{17, "О'Нил О.О.", 7}}) {
        SCOPED_TRACE(c.who);
        EXPECT_EQ(text(QStringLiteral("B%1").arg(c.row)), QString::fromUtf8(c.who));
        // F is 0 and not empty even where both sums are missing, because itemsColumn turns a
        // missing sum into 0.
        EXPECT_EQ(cell(QStringLiteral("F%1").arg(c.row)), QVariant(c.f));
        // No fines and no prescription checks: the sums leave their cells empty.
        EXPECT_EQ(cell(QStringLiteral("AX%1").arg(c.row)), QVariant());
        EXPECT_EQ(cell(QStringLiteral("G%1").arg(c.row)), QVariant());
        // A count over no records is 0, unlike the sums above, which are NULL in SQL when there is
        // nothing to add.
        EXPECT_EQ(cell(QStringLiteral("D%1").arg(c.row)), QVariant(0.0));
    }
    EXPECT_EQ(cell(QStringLiteral("AI17")), QVariant(1.0)); // О'Нил's protocol under article code 46
    EXPECT_EQ(cell(QStringLiteral("H17")), QVariant(1.0));
}

// Checks the pure functions without a database, so it uses plain TEST. The reference used by the
// grouped test takes its article list and itemsColumn from the same code, which leaves these
// direct checks to catch a mistake in them.
TEST(LedgerParts, ItemsColumnAndHeadings)
{
    struct Case {
        QVariant s1, s2;
        qint64 f;
    };
    // F is S1 less S2, with a missing value as 0, a negative S2 ignored and the result not below
    // 0: 10 and 4 give 6, 10 and -3 stay 10, 3 and 5 give 0.
    for (const Case& c : {Case{{}, {}, 0}, Case{10, {}, 10}, Case{10, 4, 6}, Case{10, -3, 10}, Case{{}, 5, 0},
                          Case{3, 5, 0}, Case{5, 0, 5}})
        EXPECT_EQ(ledger::itemsColumn(c.s1, c.s2), c.f) << c.s1.toString().toStdString() << " "
                                                         << c.s2.toString().toStdString();
    // The department's name in the heading: declined once, never "району району".
    const std::pair<const char*, const char*> headings[] = {
        {"Ленинский", "Отдел (отделение) надзорной деятельности по Ленинскому району"},
        {"Центральный", "Отдел (отделение) надзорной деятельности по Центральному району"},
        {"Братск", "Отдел (отделение) надзорной деятельности по Братску району"},
        {"Северный район", "Отдел (отделение) надзорной деятельности по Северному району"},
        {"ОНД по Северному району", "Отдел (отделение) надзорной деятельности по Северному району"},
        {"Отдел надзорной деятельности по Центральному району г. Краснодара",
         "Отдел (отделение) надзорной деятельности по Центральному району г. Краснодара"},
        {"ОНД ПО Заводскому району ", "Отдел (отделение) надзорной деятельности по Заводскому району"},
    };
    // The samples cover a bare adjective, a noun, a name that already has "район", and full names
    // whose part after "по" is declined already: there the old beginning is replaced, in any
    // letter case, the tail after "району" is kept and a trailing blank is dropped.
    for (const auto& [name, expected] : headings)
        EXPECT_EQ(ledger::headingText(QString::fromUtf8(name)), QString::fromUtf8(expected)) << name;
    // The article columns: I to AU, each once.
    EXPECT_EQ(ledger::articleColumns().size(), 39u);
    EXPECT_EQ(QString::fromLatin1(ledger::articleColumns().front().column), QStringLiteral("I"));
    EXPECT_EQ(QString::fromLatin1(ledger::articleColumns().back().column), QStringLiteral("AU"));
    // D is column 4 and BD column 56, so the span without gaps is 53.
    EXPECT_EQ(ledger::rowColumns().size(), 53);
}

TEST_F(LedgerTest, ABuildFailingPartWayLeavesNothingThatLooksFinished)
{
    Global.tip_bd = 1;
    Global.id_raion = kD1;
    // The rename comes after SetUp has filled the table, so the inserts still work and the failure
    // arises in the build, when it asks for the fires by decision date.
    execRaw(QStringLiteral("alter table POG_OBG alter column DAT_RAZ to DAT_RAZ_OLD"));
    expectUnfinished(&ledger::ReportInspectorLedger, requestFor(21, kFrom, kTo));
}

// The articles' columns are headed as they count: column M counts article
// code 5, part 5 of article 20.4 (not part 12 of article 19.5, which AI counts).
TEST(LedgerBlank, TheArticleColumnsAreHeadedAsTheyCount)
{
    const schema::SystemBlank* blank = nullptr;
    for (const schema::SystemBlank& b : schema::systemBlanks())
        if (b.uni == 700009)
            blank = &b;
    // Fatal, as the pointer is dereferenced just below.
    ASSERT_NE(blank, nullptr);
    office::Xlsx book;
    QString error;
    ASSERT_TRUE(book.openData(schema::systemBlankData(*blank), &error)) << error.toStdString();
    // Column numbers against the heads in row 10 of the blank: 9 is I, 10 is J, 13 is M, and 35 to
    // 37 are AI to AK.
    const std::map<int, QString> heads = {{9, "20.4 ч.1"},  {10, "20.4 ч.2"},  {13, "20.4 ч.5"},
                                          {35, "19.5 ч.12"}, {36, "19.5 ч.13"}, {37, "19.5 ч.14"}};
    for (const auto& [column, head] : heads)
        EXPECT_EQ(book.value(1, 10, column).toString(), head) << column;
}
