// The journal of protected objects built through its builder over a small
// fixture with the report clock on 16.05.2014 (years 2010 to 2019), read
// back from the saved workbook: order and numbering by case number, the
// texts of the objects and of their inspections in both layouts, the year
// window, orders covering several objects, objects of two departments with
// one identity, the filters, the three files, a locked file and no objects.
#include "platform/office/excel.h"
#include "platform/office/xlsx.h"
#include "platform/ui/messages.h"
#include "reports/frame.h"
#include "reports/objectjournal.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "shell/objectkinds.h"
#include "tests/reports/reportfixture.h"
#include "tests/support/copiedcards.h"

#include <QFile>
#include <QFileInfo>

using namespace reptest;
using namespace reports;

namespace {

// Checks the journal at three depths: the rule functions alone, the workbook saved by a run
// through the table of builders, and read() called directly. A workbook test inserts its rows
// first and then calls build(), which runs the builder, quits Excel and opens the saved file into
// book_, where cell() and column() look. Supervision 0 gives the fire layout with the years from
// column G; 1 and 2 share the second layout with the years from column I. SetUp ticks department
// kA and leaves kB unticked, so a test that needs both calls makeRegional again.
constexpr int kA = 123061;
constexpr int kB = 123062;
constexpr int kPlanned = 9101; // MASTER rows of the fixture
constexpr int kUnplanned = 9102;
// The line feed that separates the lines inside one cell.
const QString kLf(QChar(10));

// An object of the fixture; the supervision flags of all three by default.
struct Obj {
    // The tests fill these members by position, for example {kA, 1, identity, name, case number},
    // so inserting or reordering a member silently shifts the values of those lists.
    int raion = kA;
    int cod = 0;
    // The first three digits give the kind of object: 4020001 is of kind 402, which is what the
    // kind filter and the group name in the fire layout go by.
    QString ident;
    QString name;
    // A default QVariant is stored as NULL, which the ordering treats differently from an empty
    // string.
    QVariant knd = {};
    QVariant arj = {};
    QString inspek = QStringLiteral("Петров");
    QVariant inn = {};
    // Matches the ADR_COD of the streets that SetUp inserts in both departments, so an object with
    // the defaults gets an address in either of them.
    QVariant adrCod = 1;
    QVariant dom = QStringLiteral("5");
    QVariant korp = {};
    QVariant liter = {};
};

// Holds the insert helpers, the run of the builder and the reading of the result. GoogleTest makes
// a new instance for each test, so the link counter starts again at 0 and book_ starts out null.
class ObjectJournalTest : public ReportsTest {
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        if (HasFatalFailure())
            return;
        // The journal lists the cards themselves, archived ones too: a copied
        // card is a row of its own here (see OneCodeOnTwoCardsGivesTwoRows).
        testing_support::removeCopiedCards(dm().IBDatabase_main);
        department(kA, QStringLiteral("ОНД Северного района"), QStringLiteral("КНД-"));
        department(kB, QStringLiteral("ОНД Южного района"), QStringLiteral("Ю-"));
        // The first flag stands for all departments together and the others follow the departments
        // in order: here kA is ticked and kB is not.
        makeRegional({kA, kB}, {QStringLiteral("N"), QStringLiteral("Y"), QStringLiteral("N")});
        insert(QStringLiteral("MASTER"), {{QStringLiteral("UNICOD"), kPlanned}, {QStringLiteral("NAME2"), QStringLiteral("Плановая")}});
        insert(QStringLiteral("MASTER"), {{QStringLiteral("UNICOD"), kUnplanned}, {QStringLiteral("NAME2"), QStringLiteral("Внеплановая")}});
        // The mixed letter case is deliberate input: the address has to come out as "ул. Ленина".
        street(kA, 1, 1, QStringLiteral("г. Северск"), QStringLiteral("УЛ."), QStringLiteral("лЕНИНА"));
        // Shares ADR_COD 1 with the row above but has UNI 2. The expected addresses use the text
        // of UNI 1, and an object must not turn into two rows because its street has two.
        street(kA, 2, 1, QStringLiteral("другой"), QStringLiteral("пер."), QStringLiteral("другой")); // a later row of one street
        street(kB, 1, 1, QStringLiteral("г. Южный"), QStringLiteral("пр."), QStringLiteral("мира"));
    }
    void TearDown() override
    {
        // An empty builder replaces the test's one. Doing it in TearDown covers a test that
        // stopped at a failed assertion, too.
        registerReportBuilder(journal::kTag, {});
        ReportsTest::TearDown();
    }

    // Adds a department directly under kDemo. The nomenclature is the prefix of its case numbers:
    // "КНД-" and number 12 give "КНД-12" in the journal.
    void department(int cod, const QString& name, const QString& nomenclature)
    {
        insert(QStringLiteral("DISP_RAION"), {{QStringLiteral("COD"), cod},
                                              {QStringLiteral("NAME"), name},
                                              {QStringLiteral("FULL_NAME"), name},
                                              {QStringLiteral("KND_NAMENKALTUR"), nomenclature},
                                              {QStringLiteral("TIP_BD"), 1},
                                              {QStringLiteral("COD_PREDOK"), kDemo}});
    }
    // uni tells the rows of one department apart, while cod is the value an object refers to;
    // several rows may therefore carry the same cod.
    void street(int raion, int uni, int cod, const QVariant& settlement, const QVariant& abr, const QVariant& name)
    {
        insert(QStringLiteral("NADR"), {{QStringLiteral("ADMRN_COD"), raion},
                                        {QStringLiteral("UNI"), uni},
                                        {QStringLiteral("ADR_COD"), cod},
                                        {QStringLiteral("INFOM_UT"), settlement},
                                        {QStringLiteral("ABR"), abr},
                                        {QStringLiteral("ADR_NAME"), name}});
    }
    // Writes one card. Nothing here requires ident to be unique, and the tests use that to put two
    // cards under one identity; cod is what differs between cards of a department.
    void object(const Obj& o)
    {
        insert(QStringLiteral("OBJCT"), {{QStringLiteral("ID_RAION"), o.raion},
                                         {QStringLiteral("OBJCT_COD"), o.cod},
                                         {QStringLiteral("COD_IDENT"), o.ident},
                                         {QStringLiteral("OBJCT_NAME"), o.name},
                                         {QStringLiteral("REAL_KND"), o.knd},
                                         {QStringLiteral("ARJ"), o.arj},
                                         {QStringLiteral("INSPEK"), o.inspek},
                                         {QStringLiteral("INN"), o.inn},
                                         {QStringLiteral("ADR_COD"), o.adrCod},
                                         {QStringLiteral("DOM"), o.dom},
                                         {QStringLiteral("KORP"), o.korp},
                                         {QStringLiteral("LITER"), o.liter},
                                         {QStringLiteral("NADZOR_GPN"), QStringLiteral("Y")},
                                         {QStringLiteral("NADZOR_GO"), QStringLiteral("Y")},
                                         {QStringLiteral("NADZOR_CHS"), QStringLiteral("Y")}});
    }
    // Filled by position as well. The year is stored apart from the dates, so a test has to give
    // both consistently; typ 1 belongs to the fire journal and typ 2 to the civil-defence one.
    struct Insp {
        int raion = kA;
        int uni = 0;
        QString ident;
        int year = 2014;
        int typ = 1;
        int tip = kPlanned;
        QDate planned = {};
        QDate begun = {};
        QDate finished = {};
        QVariant podObj = {};
    };
    // Writes the inspection, which names one object itself, and one link row per object its order
    // covers. The two can differ, and the layouts are expected to differ with them: the fire
    // layout shows the inspection at the linked objects, the second layout at the named one.
    void inspection(const Insp& i, const QStringList& covered = {})
    {
        // Turns a date that was not given into a null variant, so that the column receives NULL
        // and the inspection counts as not begun or not finished.
        auto date = [](const QDate& d) { return d.isValid() ? QVariant(d) : QVariant(); };
        insert(QStringLiteral("PROV_OB"), {{QStringLiteral("ID_RAION"), i.raion},
                                           {QStringLiteral("UNI"), i.uni},
                                           {QStringLiteral("COD_IDENT"), i.ident},
                                           {QStringLiteral("NOM_GOD"), i.year},
                                           {QStringLiteral("TYP_NADZOR"), i.typ},
                                           {QStringLiteral("TIP_P"), i.tip},
                                           {QStringLiteral("DAT_P"), date(i.planned)},
                                           {QStringLiteral("DAT_BEG"), date(i.begun)},
                                           {QStringLiteral("DAT_F"), date(i.finished)},
                                           {QStringLiteral("POD_OBJ"), i.podObj}});
        // The order's objects: the named one unless others are given.
        const QStringList objects = covered.isEmpty() ? QStringList{i.ident} : covered;
        // The link's own key comes from a counter that runs on over all calls of a test, so links
        // of different inspections do not collide.
        for (const QString& ident : objects)
            insert(QStringLiteral("OB_PROV_TO_OBJCT"), {{QStringLiteral("ID_RAION"), i.raion},
                                                         {QStringLiteral("UNI"), ++link_},
                                                         {QStringLiteral("UNI_PROVERKA"), i.uni},
                                                         {QStringLiteral("COD_IDENT"), ident}});
    }
    // The sub-object hangs on the identity within a department, not on a card. Its name may be
    // NULL, in which case the journal is expected to leave it out of the list.
    void subObject(int raion, int uni, const QString& ident, const QVariant& name)
    {
        insert(QStringLiteral("POD_OBJ"), {{QStringLiteral("ID_RAION"), raion},
                                           {QStringLiteral("UNI"), uni},
                                           {QStringLiteral("COD_IDENT"), ident},
                                           {QStringLiteral("XAR_STREET"), name}});
    }
    // An organisation is found from an object through the INN, and the same INN may be registered
    // in several departments under different names.
    void organisation(int raion, int cod, const QString& inn, const QString& name, const QString& ogrn)
    {
        insert(QStringLiteral("OB_ORGANIZ"), {{QStringLiteral("ID_RAION"), raion},
                                              {QStringLiteral("COD"), cod},
                                              {QStringLiteral("INN"), inn},
                                              {QStringLiteral("NAME"), name},
                                              {QStringLiteral("OGRN"), ogrn}});
    }

    // The fire journal has a name of its own, while the other two share a stem and differ by the
    // mark that journal::fileMark supplies. The tests look for the file under this name, so it has
    // to follow the builder's naming.
    static QString fileOf(int supervision)
    {
        return supervision == 0 ? QStringLiteral("Журнал учета объектов защиты(ГПН).xlsx")
                                : QStringLiteral("Журнал учета объектов защиты ГО и ЧС") +
                                      journal::fileMark(supervision) + QStringLiteral(".xlsx");
    }
    QString pathOf(int supervision) const { return docsFolder() + QLatin1Char('/') + fileOf(supervision); }

    // The journal built through the table of builders, as the window runs it.
    bool build(int supervision, const QString& inspector = {})
    {
        // Registered anew on every call, so a test can build several journals in a row without
        // caring what the table held before.
        registerReportBuilder(journal::kTag, &journal::Button4Click);
        ReportRequest r;
        r.tag = journal::kTag;
        r.supervision = supervision;
        r.inspector = inspector;
        // Starts from a fresh recorder, so what a test reads from progress_ afterwards belongs to
        // its last build alone.
        progress_ = RecordingProgress();
        // ok tells whether the guarded run went through; a test that expects a refusal can carry
        // on and look at the messages.
        const bool ok = ui::runGuarded([&] { runReportBuilder(r, progress_); });
        // Quit before the result is looked at, whether the run succeeded or not, so that no
        // workbook stays open from one build to the next.
        office::QuitExcel();
        if (!ok || !errors().isEmpty())
            return false;
        // A new reader for each result keeps cells of the previous workbook from showing through.
        // When build() returns false before this point, book_ still refers to the earlier file, so
        // cell() and column() are meaningful only after a successful build.
        book_ = std::make_unique<office::Xlsx>();
        QString error;
        return book_->open(pathOf(supervision), &error);
    }
    // Turns numbers into text with up to 15 significant digits, so that a stored 1.0 reads "1" and
    // can be compared in one list with text cells. An empty cell gives an empty string.
    QString cell(int row, int col) const
    {
        const QVariant v = book_->value(1, row, col);
        if (v.typeId() == QMetaType::Double)
            return QString::number(v.toDouble(), 'g', 15);
        return v.toString();
    }
    // Column values of rows 4 on, as many as the sheet holds.
    QStringList column(int col) const
    {
        QStringList out;
        // Empty cells are kept as empty strings, so the position in the list stays tied to the
        // row: index 0 is row 4, index 2 is row 6. A superfluous row at the bottom would lengthen
        // the list and fail the comparison.
        for (int r = journal::kFirstRow; r <= book_->lastRow(1); ++r)
            out << cell(r, col);
        return out;
    }

    // Null until the first build gets as far as opening its file.
    std::unique_ptr<office::Xlsx> book_;
    RecordingProgress progress_;
    // Last key given out in OB_PROV_TO_OBJCT, shared by both departments.
    int link_ = 0;
};

// ---------------------------------------------------------------- order and numbering

struct OrderCase {
    // Becomes the suffix of the test's name, so it must be unique among the cases and consist of
    // letters, digits and underscores.
    const char* name;
    std::vector<QVariant> knd;   // case numbers of objects "О1", "О2", ... (identities 4020001, ...)
    QStringList names;           // the order of column B
    // An empty entry means a row whose number cell stays blank, as happens to the second object
    // with a shared case number.
    QStringList numbers;         // column A
};

// Joins the database fixture with the parameter, so each case runs in a fixture of its own and the
// objects of one case do not appear in the next.
class JournalOrder : public ObjectJournalTest, public ::testing::WithParamInterface<OrderCase> {};

// A case number that is NULL, as opposed to the empty string that the last case uses.
const QVariant kNull;

// With numbers and NULLs, the order is numeric with NULLs first. In the second case О2 and О5
// (NULL) get 1 and 2, О1 and О3 share number 5, so only О1 gets 3, and О4 with number 10 continues
// with 4. One value that is not a number switches the whole list to text order, where "10" comes
// before "2"; there the two empty numbers of the last case come first and are numbered 1 and 2
// separately.
INSTANTIATE_TEST_SUITE_P(
    Cases, JournalOrder,
    ::testing::Values(
        OrderCase{"numbers_2_before_10", {QStringLiteral("10"), QStringLiteral("2")}, {"О2", "О1"}, {"1", "2"}},
        OrderCase{"shared_number_and_nulls",
                  {QStringLiteral("5"), kNull, QStringLiteral("5"), QStringLiteral("10"), kNull},
                  {"О2", "О5", "О1", "О3", "О4"},
                  {"1", "2", "3", "", "4"}},
        OrderCase{"a_letter_switches_to_text",
                  {QStringLiteral("10"), QStringLiteral("2"), QStringLiteral("А7")},
                  {"О1", "О2", "О3"},
                  {"1", "2", "3"}},
        OrderCase{"an_empty_number_switches_to_text_and_numbers_anew",
                  {QStringLiteral("2"), QString(), QStringLiteral("10"), QString()},
                  {"О2", "О4", "О3", "О1"},
                  {"1", "2", "3", "4"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_P(JournalOrder, ObjectsFollowTheirCaseNumbers)
{
    const OrderCase& c = GetParam();
    // Index 0 becomes code 1, identity 4020001 and name О1. Identities and names thus rise in the
    // order of insertion, and a different order in the result can come only from the case numbers.
    for (size_t i = 0; i < c.knd.size(); ++i)
        object({kA, int(i) + 1, QStringLiteral("40200%1").arg(i + 1, 2, 10, QLatin1Char('0')),
                QStringLiteral("О%1").arg(i + 1), c.knd[i]});
    // The second layout is used because its column B holds the bare name when an object has no
    // sub-objects; the fire layout would put the kind and the address into the same cell.
    ASSERT_TRUE(build(1));
    EXPECT_EQ(column(2), c.names);
    EXPECT_EQ(column(1), c.numbers);
    // The objects fill rows 4 on and nothing is left below them.
    EXPECT_EQ(book_->lastRow(1), journal::kFirstRow + int(c.knd.size()) - 1);
}

// The prefix comes from the department's row and the number from the card. The case number stands
// in column E of the fire layout and in column F of the second one.
TEST_F(ObjectJournalTest, CaseNumberCarriesTheDepartmentNomenclature)
{
    object({kA, 1, QStringLiteral("4020001"), QStringLiteral("Магазин"), QStringLiteral("12")});
    ASSERT_TRUE(build(0));
    EXPECT_EQ(cell(4, 5), QStringLiteral("КНД-12"));
    ASSERT_TRUE(build(2));
    EXPECT_EQ(cell(4, 6), QStringLiteral("КНД-12"));
}

TEST(ObjectJournalRules, NumericCaseNumbers)
{
    // NULL counts as numeric, so a missing case number does not switch the journal to text order.
    EXPECT_TRUE(journal::numericCaseNumber(QVariant()));
    EXPECT_TRUE(journal::numericCaseNumber(QStringLiteral("10")));
    EXPECT_TRUE(journal::numericCaseNumber(QStringLiteral(" 7 ")));
    // Built from an empty Latin-1 string so that the value is empty but not null; it must count as
    // not numeric, in contrast to the NULL above.
    EXPECT_FALSE(journal::numericCaseNumber(QString(QLatin1String(""))));
    EXPECT_FALSE(journal::numericCaseNumber(QStringLiteral("12а")));
}

// An .xls or .xlsx ending is cut off in any letter case, and the result ends in .xlsx in every
// case listed. The last case has a dot in the folder's name and none in the file's: that dot must
// not be taken for the start of an extension.
TEST(ObjectJournalRules, TheMarkReplacesTheExtensionWhateverItsCase)
{
    struct Case {
        const char* blank;
        int supervision;
        const char* file;
    } cases[] = {
        {"/d/Журнал.xls", 0, "/d/Журнал(ГПН).xlsx"},
        {"/d/Журнал.XLS", 1, "/d/Журнал(ГО).xlsx"},
        {"/d/Журнал.xlsx", 2, "/d/Журнал(ЗНТЧС).xlsx"},
        {"/d/Журнал.XlsX", 0, "/d/Журнал(ГПН).xlsx"},
        {"/d.x/Журнал", 1, "/d.x/Журнал(ГО).xlsx"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(journal::markedPath(QString::fromUtf8(c.blank), c.supervision), QString::fromUtf8(c.file))
            << c.blank;
}

// The comma belongs to the settlement and appears only when something follows it: with house 5 the
// text is "г. Северск, 5", with nothing more it is "г. Северск". The abbreviation, house, building
// and letter are put in lower case, and the street gets one leading capital, so "лЕНИНА" becomes
// "Ленина" and "ок" becomes "Ок". The marks "корп." and "лит." are written only together with
// their values.
TEST(ObjectJournalRules, AddressLeavesOutEmptyParts)
{
    struct Case {
        const char *settlement, *abr, *street, *house, *building, *letter, *text;
    } cases[] = {
        {"г. Северск", "УЛ.", "лЕНИНА", "5А", "2Б", "В", "г. Северск, ул. Ленина 5а корп.2б лит.в"},
        {"г. Северск", "", "", "5", "", "", "г. Северск, 5"},
        {"", "ул.", "мир", "", "", "", "ул. Мир"},
        {"г. Северск", "", "", "", "", "", "г. Северск"},
        {"", "", "ок", "1", "", "", "Ок 1"},
        {"", "", "", "", "", "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(journal::addressText(QString::fromUtf8(c.settlement), QString::fromUtf8(c.abr),
                                       QString::fromUtf8(c.street), QString::fromUtf8(c.house),
                                       QString::fromUtf8(c.building), QString::fromUtf8(c.letter)),
                  QString::fromUtf8(c.text))
            << c.text;
}

// ---------------------------------------------------------------- texts of the first layout

TEST_F(ObjectJournalTest, FireLayoutDescribesTheObjectAndWritesItsHeaders)
{
    // This object has everything the descriptive cell can show: a kind with a group name, an owner
    // found by INN, two sub-objects and a full address.
    object({kA, 1, QStringLiteral("4020001"), QStringLiteral("Магазин \"Мир\""), QStringLiteral("3"), {},
            QStringLiteral("Петров"), QStringLiteral("7701000001"), 1, QStringLiteral("5А"), QStringLiteral("2"),
            QStringLiteral("Б")});
    organisation(kA, 1, QStringLiteral("7701000001"), QStringLiteral("ООО \"Мир\""), QStringLiteral("1027700000001"));
    subObject(kA, 1, QStringLiteral("4020001"), QStringLiteral("Склад"));
    subObject(kA, 2, QStringLiteral("4020001"), QStringLiteral("Котельная"));
    // The counterpart with almost nothing: address code 7 has no street row, the house is NULL and
    // there is no INN, so the owner's line has to disappear altogether instead of leaving an empty
    // one.
    object({kA, 2, QStringLiteral("9990001"), QStringLiteral("Без вида"), QStringLiteral("4"), QStringLiteral("Y"),
            QStringLiteral("Сидоров"), {}, 7, {}});
    ASSERT_TRUE(build(0));

    // In the fire layout the builder writes these captions itself, so their wording and line
    // breaks are part of what is checked.
    EXPECT_EQ(cell(1, 2), QStringLiteral("Наименование объекта защиты,") + kLf +
                              QStringLiteral("перечень его правообладателей,") + kLf +
                              QStringLiteral("наименование органа власти,") + kLf +
                              QStringLiteral("адрес места нахождения"));
    EXPECT_EQ(cell(1, 3), QStringLiteral("За кем закреплен объект защиты"));
    EXPECT_EQ(cell(1, 5), QStringLiteral("№ контрольно-наблюдательного дела"));
    EXPECT_EQ(cell(1, 6), QStringLiteral("Отметка о прекращении существования (эксплуатации) объекта защиты"));
    EXPECT_EQ(cell(1, 7), QStringLiteral("Сроки и виды проводимых проверок"));

    // Read line by line: the group of kind 402, the name, the owner with the sub-objects, then the
    // address. The sub-objects are joined by a bare comma here, whereas the second layout puts a
    // space after it. House "5А" and letter "Б" come out in lower case.
    EXPECT_EQ(cell(4, 2), QStringLiteral("Объекты торговли, ") + kLf + QStringLiteral("Магазин \"Мир\",") + kLf +
                              QStringLiteral("ООО \"Мир\", Подобъекты:Склад,Котельная") + kLf +
                              QStringLiteral("Адрес: г. Северск, ул. Ленина 5а корп.2 лит.б"));
    EXPECT_EQ(cell(4, 3), QStringLiteral("Петров"));
    EXPECT_EQ(cell(4, 4), QString());
    EXPECT_EQ(cell(4, 6), QString());
    // A kind without a group, no street row, no house: the address is empty; archived.
    EXPECT_EQ(cell(5, 2), QStringLiteral("Без вида,") + kLf + QStringLiteral("Адрес: "));
    EXPECT_EQ(cell(5, 3), QStringLiteral("Сидоров"));
    EXPECT_EQ(cell(5, 6), QStringLiteral("В архиве"));
}

// ---------------------------------------------------------------- inspections

TEST_F(ObjectJournalTest, YearCellsListTheInspectionsOfTheTenYears)
{
    // The inspections below surround the window of 2010 to 2019: one lies just before it, one on
    // its first and one on its last year. In the fire layout a year's column is 7 plus the year
    // less 2010, so 2014 is column 11 and 2019 is column 16.
    object({kA, 1, QStringLiteral("4020001"), QStringLiteral("Магазин"), QStringLiteral("1")});
    inspection({kA, 1, QStringLiteral("4020001"), 2009, 1, kPlanned, QDate(2009, 3, 1)});   // Y0 - 1
    inspection({kA, 2, QStringLiteral("4020001"), 2010, 1, kPlanned, QDate(2010, 3, 1)});   // Y0, planned only
    inspection({kA, 3, QStringLiteral("4020001"), 2014, 1, kPlanned, QDate(2014, 4, 1), QDate(2014, 4, 2)}); // begun
    inspection({kA, 4, QStringLiteral("4020001"), 2014, 1, kUnplanned, {}, QDate(2014, 5, 5), QDate(2014, 5, 6),
                QStringLiteral("Склад")});                                                   // finished, sub-object
    inspection({kA, 5, QStringLiteral("4020001"), 2019, 1, kPlanned, QDate(2019, 1, 9)});   // Y0 + 9
    inspection({kA, 6, QStringLiteral("4020001"), 2012, 2, kPlanned, QDate(2012, 1, 9)});   // civil defence
    ASSERT_TRUE(build(0));

    QStringList years;
    for (int k = 0; k < 10; ++k)
        years << cell(2, 7 + k);
    EXPECT_EQ(years, QStringList({"2010г.", "2011г.", "2012г.", "2013г.", "2014г.", "2015г.", "2016г.", "2017г.",
                                  "2018г.", "2019г."}));
    // Not begun, so the planned date stands alone without a hyphen.
    EXPECT_EQ(cell(4, 7), QStringLiteral("Плановая 01.03.2010"));
    EXPECT_EQ(cell(4, 9), QString()); // the civil-defence inspection is not the fire journal's
    // The first inspection was planned for 01.04 and begun on 02.04: the actual start replaces the
    // planned date, and the hyphen with nothing after it shows that it is not finished. The second
    // has both dates and then its sub-object. Inspections of one year share a cell, separated by a
    // line feed.
    EXPECT_EQ(cell(4, 11), QStringLiteral("Плановая 02.04.2014-") + kLf +
                               QStringLiteral("Внеплановая 05.05.2014-06.05.2014 Склад"));
    EXPECT_EQ(cell(4, 16), QStringLiteral("Плановая 09.01.2019"));
    // Nothing is written to the right of the tenth year.
    EXPECT_EQ(book_->lastColumn(1), 16);

    // The civil-defence journal: years in I to R, its own inspections only.
    ASSERT_TRUE(build(1));
    EXPECT_EQ(cell(2, 9), QStringLiteral("2010г."));
    EXPECT_EQ(cell(2, 18), QStringLiteral("2019г."));
    // Years start at column 9 here, so 2012 is column 11. The same sheet position in the fire
    // journal was 2014.
    EXPECT_EQ(cell(4, 11), QStringLiteral("Плановая 09.01.2012"));
    // Column 13 is 2014, for which the fixture has fire inspections only.
    EXPECT_EQ(cell(4, 13), QString());
}

TEST_F(ObjectJournalTest, AnOrderShowsAtEveryObjectItCoversInTheFireLayoutOnly)
{
    object({kA, 1, QStringLiteral("4020001"), QStringLiteral("Первый"), QStringLiteral("1")});
    object({kA, 2, QStringLiteral("4020002"), QStringLiteral("Второй"), QStringLiteral("2")});
    object({kA, 3, QStringLiteral("4020003"), QStringLiteral("Без проверок"), QStringLiteral("3")});
    // The type doubles as the inspection's key, which gives one fire and one civil-defence
    // inspection, each covering the same two objects.
    for (int typ : {1, 2})
        inspection({kA, typ, QStringLiteral("4020001"), 2013, typ, kPlanned, QDate(2013, 6, 1)},
                   {QStringLiteral("4020001"), QStringLiteral("4020002")});
    ASSERT_TRUE(build(0));
    // Column 10 is 2013 in the fire layout, 7 + 3; the third object is covered by no order and its
    // cell stays empty.
    EXPECT_EQ(column(10), QStringList({"Плановая 01.06.2013", "Плановая 01.06.2013", ""}));
    ASSERT_TRUE(build(1));
    // The same year is 9 + 3 in the second layout. Only the object named in the inspection itself
    // shows it, although the link rows name the second one too.
    EXPECT_EQ(column(12), QStringList({"Плановая 01.06.2013", "", ""}));
    // One row per object, none left empty below the last.
    EXPECT_EQ(column(2), QStringList({"Первый", "Второй", "Без проверок"}));
}

// Inspections are tied to the identity, so both cards have to show the one inspection. If the join
// multiplied the rows, the sheet would have more than two rows or a cell would hold the text
// twice.
TEST_F(ObjectJournalTest, OneCodeOnTwoCardsGivesTwoRowsEachWithItsInspectionsOnce)
{
    object({kA, 1, QStringLiteral("4020001"), QStringLiteral("Северный"), QStringLiteral("1")});
    object({kA, 2, QStringLiteral("4020001"), QStringLiteral("Северный (копия карточки)"), QStringLiteral("1")});
    inspection({kA, 1, QStringLiteral("4020001"), 2011, 2, kPlanned, QDate(2011, 2, 1)});
    ASSERT_TRUE(build(1));
    QStringList names = column(2);
    // The cards agree in both case number and identity, so their order relative to each other is
    // not part of the expectation.
    names.sort();
    EXPECT_EQ(names, QStringList({"Северный", "Северный (копия карточки)"}));
    EXPECT_EQ(column(10), QStringList({"Плановая 01.02.2011", "Плановая 01.02.2011"}));
}

TEST_F(ObjectJournalTest, OneIdentityInTwoDepartmentsGivesTwoObjects)
{
    // Ticks both departments, overriding the choice made in SetUp.
    makeRegional({kA, kB}, {QStringLiteral("N"), QStringLiteral("Y"), QStringLiteral("Y")});
    object({kA, 1, QStringLiteral("4020001"), QStringLiteral("Северный"), QStringLiteral("1")});
    object({kB, 1, QStringLiteral("4020001"), QStringLiteral("Южный"), QStringLiteral("2")});
    // The inspections of kA and kB share the identity and, for the first of each, even the key UNI
    // 1. Only ID_RAION tells them apart, so a join that left the department out would mix their
    // texts.
    inspection({kA, 1, QStringLiteral("4020001"), 2011, 2, kPlanned, QDate(2011, 2, 1)});
    inspection({kA, 2, QStringLiteral("4020001"), 2012, 2, kPlanned, QDate(2012, 2, 1)});
    inspection({kB, 1, QStringLiteral("4020001"), 2011, 2, kUnplanned, QDate(2011, 3, 1)});
    subObject(kB, 1, QStringLiteral("4020001"), QStringLiteral("Гараж"));
    // Has no name: the expected list goes from "Гараж" straight to "Склад" without an empty item
    // between the commas.
    subObject(kB, 2, QStringLiteral("4020001"), QVariant());
    subObject(kB, 3, QStringLiteral("4020001"), QStringLiteral("Склад"));
    ASSERT_TRUE(build(1));
    EXPECT_EQ(column(2), QStringList({"Северный", "Южный" + kLf + " Подобъекты:Гараж, Склад"}));
    EXPECT_EQ(column(6), QStringList({"КНД-1", "Ю-2"}));
    // Both objects have address code 1, and each resolves it among the streets of its own
    // department.
    EXPECT_EQ(column(3), QStringList({"г. Северск, ул. Ленина 5", "г. Южный, пр. Мира 5"}));
    EXPECT_EQ(column(10), QStringList({"Плановая 01.02.2011", "Внеплановая 01.03.2011"}));
    EXPECT_EQ(column(11), QStringList({"Плановая 01.02.2012", ""}));
}

TEST_F(ObjectJournalTest, CivilLayoutWritesOwnerAndColumns)
{
    object({kA, 1, QStringLiteral("4020001"), QStringLiteral("Склад"), QStringLiteral("8"), QStringLiteral("Y"),
            QStringLiteral("Петров"), QStringLiteral("7701000001")});
    // Carries the same INN in another department and is inserted first, so a lookup by INN alone
    // could pick it up; its OGRN must not appear in the journal.
    organisation(kB, 1, QStringLiteral("7701000001"), QStringLiteral("Чужая"), QStringLiteral("1111111111111"));
    organisation(kA, 2, QStringLiteral("7701000001"), QStringLiteral("Своя"), QStringLiteral("1027700000001"));
    ASSERT_TRUE(build(2));
    EXPECT_EQ(cell(4, 1), QStringLiteral("1"));
    EXPECT_EQ(cell(4, 4), QStringLiteral("1027700000001")); // the object's department's organisation
    EXPECT_EQ(cell(4, 5), QStringLiteral("7701000001"));
    EXPECT_EQ(cell(4, 6), QStringLiteral("КНД-8"));
    EXPECT_EQ(cell(4, 7), QStringLiteral("Петров"));
    EXPECT_EQ(cell(4, 8), QStringLiteral("В архиве"));
    // Kept as text, not as a number in exponent form.
    EXPECT_EQ(book_->value(1, 4, 4).typeId(), QMetaType::QString);
    EXPECT_EQ(cell(1, 2), QStringLiteral("Наименование объекта защиты")); // the blank's own header
}

// ---------------------------------------------------------------- filters and files

TEST_F(ObjectJournalTest, KindAndInspectorFiltersNarrowTheObjects)
{
    // The apostrophe would end a string literal if the name were spliced into a statement's text,
    // so a successful build also shows that the filter copes with such a name.
    const QString apostrophe = QStringLiteral("О'Брайен");
    object({kA, 1, QStringLiteral("4020001"), QStringLiteral("Магазин О'Брайена"), QStringLiteral("1"), {}, apostrophe});
    object({kA, 2, QStringLiteral("4020002"), QStringLiteral("Магазин Петрова"), QStringLiteral("2")});
    object({kA, 3, QStringLiteral("8010001"), QStringLiteral("Театр О'Брайена"), QStringLiteral("3"), {}, apostrophe});
    object({kA, 4, QStringLiteral("4020004"), QString(), QStringLiteral("4")}); // no name: not listed
    ASSERT_TRUE(build(0, apostrophe));
    // Column C of the fire layout is the inspector; objects 1 and 3 remain.
    EXPECT_EQ(column(3), QStringList({apostrophe, apostrophe}));
    // A global setting that stays in force for both builds below. Kind 402 keeps the objects whose
    // identity begins with 402 and drops the theatre, which is of kind 801.
    ObjectKindFilter = ObjectKinds{402};
    ASSERT_TRUE(build(0));
    EXPECT_EQ(column(3), QStringList({apostrophe, QStringLiteral("Петров")}));
    // The two filters apply together: of the inspector's two objects only the shop is of kind 402.
    ASSERT_TRUE(build(0, apostrophe));
    EXPECT_EQ(column(3), QStringList{apostrophe});
}

TEST_F(ObjectJournalTest, EachSupervisionHasItsOwnFile)
{
    object({kA, 1, QStringLiteral("4020001"), QStringLiteral("Магазин"), QStringLiteral("1")});
    for (int s : {0, 1, 2})
        ASSERT_TRUE(build(s)) << s;
    for (int s : {0, 1, 2})
        EXPECT_TRUE(QFileInfo::exists(pathOf(s))) << fileOf(s).toStdString();
    // opened() collects the files in the order of the builds, one entry per supervision.
    EXPECT_EQ(opened(), QStringList({pathOf(0), pathOf(1), pathOf(2)}));
    EXPECT_FALSE(progress_.shown);
}

TEST_F(ObjectJournalTest, LockedFileIsNamedAndNothingIsBuilt)
{
    object({kA, 1, QStringLiteral("4020001"), QStringLiteral("Магазин"), QStringLiteral("1")});
    ASSERT_TRUE(build(1));
    // The lock file an office program of the LibreOffice family keeps beside an open document:
    // ".~lock.", the file's name and "#". It is created empty and closed at once, since its
    // presence is what has to be noticed.
    QFile lock(docsFolder() + QStringLiteral("/.~lock.") + fileOf(1) + QLatin1Char('#'));
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.close();
    // The result is not asserted here; the message and the unchanged list of opened files are the
    // evidence.
    build(1);
    EXPECT_EQ(spravki(), QStringList{QStringLiteral("Закройте файл ") + pathOf(1) + QStringLiteral(" и повторите попытку")});
    EXPECT_EQ(opened(), QStringList{pathOf(1)}); // the first build only
    // The other supervisions' files are not held by that lock.
    ASSERT_TRUE(build(2));
}

// The object exists, but in a department that is not chosen, so the journal has to cope with an
// empty selection and still save a file.
TEST_F(ObjectJournalTest, NoObjectsLeavesHeadersAndYearsOnly)
{
    object({kB, 1, QStringLiteral("4020001"), QStringLiteral("Чужой"), QStringLiteral("1")}); // not ticked
    ASSERT_TRUE(build(0));
    EXPECT_EQ(cell(2, 7), QStringLiteral("2010г."));
    EXPECT_EQ(cell(1, 3), QStringLiteral("За кем закреплен объект защиты"));
    EXPECT_EQ(book_->lastRow(1), journal::kFirstRow); // the prepared row, empty
    EXPECT_EQ(cell(4, 1), QString());
    EXPECT_EQ(cell(4, 2), QString());
}

TEST_F(ObjectJournalTest, ReadsWithFewStatementsWhateverTheNumberOfObjects)
{
    // Case numbers 1 to 30 are numeric, so object i lands at index i - 1; comparing as text would
    // have put 10 before 2.
    for (int i = 1; i <= 30; ++i) {
        const QString ident = QStringLiteral("4020%1").arg(i, 3, 10, QLatin1Char('0'));
        object({kA, i, ident, QStringLiteral("О%1").arg(i), QString::number(i)});
        inspection({kA, i, ident, 2012, 1, kPlanned, QDate(2012, 1, 1)});
    }
    // read() is called without the builder and the window, so the departments and the first year
    // are set by hand.
    journal::Options o;
    o.departments = {kA};
    o.firstYear = 2010;
    db::Transaction t(dm().IBDatabase_main, db::ReadCommitted | db::RecVersion | db::Wait);
    const journal::Journal j = journal::read(dm().IBDatabase_main, t, o);
    // The count has to stay at 5 with thirty objects; one extra query per object or per inspection
    // would show here at once.
    EXPECT_EQ(j.statements, 5);
    ASSERT_EQ(j.rows.size(), 30u);
    EXPECT_EQ(j.rows[29].number, QStringLiteral("30"));
    // The index is the distance from the first year: 2012 - 2010 = 2.
    EXPECT_EQ(j.rows[29].years[2], QStringLiteral("Плановая 01.01.2012"));
}

} // namespace
