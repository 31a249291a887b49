// The register of supervised objects: every condition of the filter table
// over one fixture department, the orderings, the counters, the looked-up
// columns, row marks, search texts with quotes and percent signs, the
// debounced search fields and the actions that open the object card.
#include "objects/kindpicker.h"
#include "objects/objectcard.h"
#include "objects/objectregister.h"
#include "objects/objectregisterform.h"
#include "platform/ui/debounce.h"
#include "schema/schema.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "shell/handlers.h"
#include "shell/login.h"
#include "shell/mainlogic.h"
#include "shell/pickers.h"
#include "shell/routines.h"
#include "shell/spravform.h"
#include "tests/support/appenv.h"
#include "tests/support/searchtexts.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTableView>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <tuple>

using namespace objreg;

namespace {

// The fixture department and a second one of a regional database.
constexpr int kDept = 123050;
// Holds one object, kOtherSklad, whose name, INN and KND number resemble those of kSklad. A list
// over kDept alone must leave it out, and a regional list takes it in once this department is
// ticked, so it shows whether the department condition really works.
constexpr int kOther = 123051;

// An INN has ten digits for a legal entity and twelve for an entrepreneur, and the counters test
// expects the two to be counted apart. The first three share the prefix 231100000, so a prefix
// search for it reaches their objects and leaves out the one with kInnUnknown.
const QString kInnAlfa = QStringLiteral("2311000001");     // legal entity, two rows in OB_ORGANIZ
const QString kInnOrlov = QStringLiteral("231100000212");  // entrepreneur
const QString kInnArtagnan = QStringLiteral("2311000003"); // legal entity, a quote in its name
const QString kInnUnknown = QStringLiteral("7700000000");  // in no organisation row
const QString kPetrenko = QStringLiteral("Петренко А.В.");
const QString kShevchenko = QStringLiteral("Шевченко О.И.");

// Objects of the fixture (OBJCT_COD in department kDept unless said).
enum : int {
    // The enum is unscoped so that the names go straight into std::set<int> and int parameters.
    // The codes are distinct across both departments because codes() and valueOf() look at
    // OBJCT_COD alone and could not tell two objects of the same code apart.
    kSklad = 1,     // kind 102, Petrenko, Alfa, street 1 house 10, settlement 1, KND 5
    kShop100 = 2,   // kind 402, Shevchenko, Orlov, "МАГАЗИН 100% СКИДКИ", street 2 house "5а", KVO
    kShop1005 = 3,  // kind 611 (transport), no INN, civil defence only, forest, no head
    kCafe = 4,      // kind 501, "КАФЕ "Д'АРТАНЬЯН"", emergencies too, port territory, KND "А-1"
    kClub = 5,      // archived, basement without its state
    kRuin = 6,      // kind 410, no fire resistance, no water-supply text, forest territory
    kNoKind = 7,    // empty COD_IDENT: never listed
    kNoNumber = 8,  // COD_IDENT "Б/Н": not a number, still listed
    kOtherSklad = 9 // department kOther
};

// Works through DataModule1, so AppEnv::startDataModule() has to run before anything here writes.
// Values go in as named parameters, which lets the fixture store names with quotes and apostrophes
// without escaping them.
void exec(const QString& sql, const QVariantMap& params = {}) { DataModule1->execWrite(sql, params); }

// An object with every required column filled unless overridden.
void addObject(int cod, const QVariantMap& over)
{
    // The defaults describe an object with fire safety supervision only. For cod 7 they give
    // COD_IDENT "1021007", REAL_KND "107" and the name "ОБЪЕКТ 7". INN, ADR_COD, DOM, ID_TERRITORY
    // and SOST_PODV have no default and stay unset unless the caller passes them.
    QVariantMap v{{QStringLiteral("ID_RAION"), kDept},
                  {QStringLiteral("OBJCT_COD"), cod},
                  {QStringLiteral("COD_IDENT"), QStringLiteral("102") + QString::number(1000 + cod)},
                  {QStringLiteral("VAGN"), 1},
                  {QStringLiteral("REAL_KND"), QString::number(100 + cod)},
                  {QStringLiteral("OBJCT_NAME"), QStringLiteral("ОБЪЕКТ %1").arg(cod)},
                  {QStringLiteral("INSPEK"), kPetrenko},
                  {QStringLiteral("RUKOV"), QStringLiteral("Директор Иванов И.И.")},
                  {QStringLiteral("TELEFON"), QStringLiteral("(861) 200-00-0%1").arg(cod)},
                  {QStringLiteral("NADZOR_GPN"), QStringLiteral("Y")},
                  {QStringLiteral("NADZOR_GO"), QStringLiteral("N")},
                  {QStringLiteral("NADZOR_CHS"), QStringLiteral("N")},
                  {QStringLiteral("KVO"), 0},
                  {QStringLiteral("ARJ"), QStringLiteral("N")},
                  {QStringLiteral("VEDOM"), 2},
                  {QStringLiteral("SOBSTV"), 14},
                  {QStringLiteral("OWNER"), 1},
                  {QStringLiteral("VID_ORG"), 10},
                  {QStringLiteral("VID_OB"), 3},
                  {QStringLiteral("VID_ORGANIZ1"), 7},
                  {QStringLiteral("NP_COD"), 1},
                  {QStringLiteral("PCHCOD_RW"), 4},
                  {QStringLiteral("DIST_PCH"), 2},
                  {QStringLiteral("ETAG"), QStringLiteral("2")},
                  {QStringLiteral("OGNEST"), QStringLiteral("2")},
                  {QStringLiteral("PODVAL"), 0},
                  {QStringLiteral("TIMBERLINE"), QStringLiteral("N")},
                  {QStringLiteral("INFORM"), QStringLiteral("ПГ 50 м")}};
    // An override replaces the default under the same key or adds a column the defaults lack. An
    // invalid QVariant counts as an override too: the column stays in the statement and is written
    // as null.
    for (auto it = over.constBegin(); it != over.constEnd(); ++it)
        v[it.key()] = it.value();
    // Column names and parameter names are built from the same keys in one pass, so both lists
    // keep the same order and :INN binds the value stored under INN. A new column needs no change
    // here.
    QStringList cols, params;
    for (auto it = v.constBegin(); it != v.constEnd(); ++it) {
        cols << it.key();
        params << QLatin1Char(':') + it.key();
    }
    exec(QStringLiteral("insert into OBJCT (") + cols.join(QLatin1Char(',')) + QStringLiteral(") values (") +
             params.join(QLatin1Char(',')) + QLatin1Char(')'),
         v);
}

// Used as an override to make a column null that addObject would otherwise fill, such as OGNEST or
// RUKOV. Leaving the column out of the overrides would keep its default instead.
QVariant null() { return QVariant(); }

// Fills the fixture departments into the demonstration database.
void fillFixture()
{
    // This department has the KND prefix "50-" and the neighbouring one is inserted without any.
    // The same REAL_KND 5 therefore shows as "50-5" for kSklad and as plain "5" for kOtherSklad.
    exec(QStringLiteral("insert into DISP_RAION (COD, NAME, FULL_NAME, KND_NAMENKALTUR, TIP_BD, COD_PREDOK) "
                        "values (:c, 'Отдел тестовый', 'ОНД тестовый', '50-', 1, 123001)"),
         {{QStringLiteral("c"), kDept}});
    exec(QStringLiteral("insert into DISP_RAION (COD, NAME, FULL_NAME, TIP_BD, COD_PREDOK) "
                        "values (:c, 'Отдел соседний', 'ОНД соседний', 1, 123001)"),
         {{QStringLiteral("c"), kOther}});
    // Settlements (formation 3 has none) and streets (street code 1 twice: the lowest row names it).
    for (auto [id, name, munic] : {std::tuple{1, "г.Тестовск", 1}, {2, "ст.Опытная", 1}, {3, "х.Дальний", 2}})
        exec(QStringLiteral("insert into PUNKT (ID_RAION, ID, NAME, MUNICIP) values (:r, :i, :n, :m)"),
             {{QStringLiteral("r"), kDept}, {QStringLiteral("i"), id}, {QStringLiteral("n"), QString::fromUtf8(name)},
              {QStringLiteral("m"), munic}});
    // Formation 1 owns settlements 1 and 2, so a filter by it has to gather the objects of both.
    // Formation 2 owns just settlement 3, where kRuin lies. Formation 3 must give an empty list
    // and not fall back to an unfiltered one.
    for (auto [uni, name] : {std::pair{1, "Тестовское ГП"}, {2, "Дальнее СП"}, {3, "Пустое СП"}})
        exec(QStringLiteral("insert into OB_MUNIC_OFFICE (ID_RAION, UNI, NAME) values (:r, :u, :n)"),
             {{QStringLiteral("r"), kDept}, {QStringLiteral("u"), uni}, {QStringLiteral("n"), QString::fromUtf8(name)}});
    // Street code 1 is held by the rows 1 and 4. A search for "красн" or for "аллея" must find the
    // same objects, since both rows carry their code, while the STREET column shows the name from
    // row 1.
    for (auto [uni, code, name] : {std::tuple{1, 1, "КРАСНАЯ"}, {2, 2, "СЕВЕРНАЯ"}, {3, 3, "ПРОМЫШЛЕННАЯ"},
                                   {4, 1, "АЛЛЕЯ СТАРАЯ"}})
        exec(QStringLiteral("insert into NADR (ADMRN_COD, UNI, ADR_COD, ABR, ADR_NAME) values (:r, :u, :c, 'ул.', :n)"),
             {{QStringLiteral("r"), kDept}, {QStringLiteral("u"), uni}, {QStringLiteral("c"), code},
              {QStringLiteral("n"), QString::fromUtf8(name)}});
    // Territory kinds come with the demonstration data (3 a railway station, 9 an industrial zone).
    exec(QStringLiteral("insert into OB_TERRITORY (ID_RAION, UNI, NAME, VID) values (:r, 1, 'Порт Южный', 3)"),
         {{QStringLiteral("r"), kDept}});
    // The transport condition has to take an object on territory 1, of kind 3, and leave one on
    // territory 2, of kind 9. That is why kCafe is expected there beside kShop1005 and kRuin is
    // not.
    exec(QStringLiteral("insert into OB_TERRITORY (ID_RAION, UNI, NAME, VID) values (:r, 2, 'Промзона Северная', 9)"),
         {{QStringLiteral("r"), kDept}});
    // TMP must equal the text that the objects carry in INSPEK. The inspector picker test locates
    // this row by TMP, and the filter then compares the chosen text with the objects.
    exec(QStringLiteral("insert into FIO (ID_RAION, F_PASSWORD, FAM, NAME, OTCH, UVOLEN, TMP) "
                        "values (:r, 'sh', 'Шевченко', 'Ольга', 'Игоревна', 'N', :t)"),
         {{QStringLiteral("r"), kDept}, {QStringLiteral("t"), kShevchenko}});
    // Organisations: the own department's row of Alfa wins over the imported one.
    auto org = [](int raion, int cod, const QString& name, const QString& inn, const QString& ogrn, int type) {
        // VID_ORGANIZ1 exists in this table and in OBJCT with separate values. setOkvedType(20) is
        // expected to match the organisation's value written here, setOrganisationType(8) the one
        // on the object itself.
        exec(QStringLiteral("insert into OB_ORGANIZ (ID_RAION, COD, NAME, INN, OGRN, VID_ORGANIZ1) "
                            "values (:r, :c, :n, :i, :o, :t)"),
             {{QStringLiteral("r"), raion}, {QStringLiteral("c"), cod}, {QStringLiteral("n"), name},
              {QStringLiteral("i"), inn}, {QStringLiteral("o"), ogrn}, {QStringLiteral("t"), type}});
    };
    // The same INN and OGRN as the next row, under department 0. A plain join by INN would list
    // the objects of kInnAlfa twice and might show the imported name. The row counter would give
    // the doubling away, because codes() returns a set.
    org(0, 8999, QStringLiteral("АЛЬФА (ИМПОРТ)"), kInnAlfa, QStringLiteral("1022300000001"), 20);
    org(kDept, 9001, QStringLiteral("ООО \"Альфа\""), kInnAlfa, QStringLiteral("1022300000001"), 20);
    org(kDept, 9002, QStringLiteral("ИП Орлов Олег Петрович"), kInnOrlov, QStringLiteral("304230000000012"), 18);
    org(kDept, 9003, QStringLiteral("ООО \"Д'Артаньян\""), kInnArtagnan, QStringLiteral("1022300000003"), 19);

    const QString n = QStringLiteral("NP_COD"), a = QStringLiteral("ADR_COD"), d = QStringLiteral("DOM");
    // Shares street, house and settlement with kNoNumber and the KND number 5 with kClub. These
    // two pairs make the counts of distinct addresses and of distinct KND numbers come out one
    // below the number of rows.
    addObject(kSklad, {{QStringLiteral("COD_IDENT"), QStringLiteral("1021001")},
                       {QStringLiteral("OBJCT_NAME"), QStringLiteral("СКЛАД ОСНОВНОЙ")},
                       {QStringLiteral("INN"), kInnAlfa}, {a, 1}, {d, QStringLiteral("10")}, {n, 1},
                       {QStringLiteral("REAL_KND"), QStringLiteral("5")}});
    // The house is stored in lower case as "5а", while the search puts the house into capitals, so
    // "север,5А" finds it only if the comparison ignores case. VEDOM 9 is shared with kShop1005
    // for the fire-hazard condition.
    addObject(kShop100, {{QStringLiteral("COD_IDENT"), QStringLiteral("4021002")},
                         {QStringLiteral("OBJCT_NAME"), QStringLiteral("МАГАЗИН 100% СКИДКИ")},
                         {QStringLiteral("INSPEK"), kShevchenko}, {QStringLiteral("INN"), kInnOrlov}, {a, 2},
                         {d, QStringLiteral("5а")}, {n, 2}, {QStringLiteral("REAL_KND"), QStringLiteral("7")},
                         {QStringLiteral("VEDOM"), 9}, {QStringLiteral("KVO"), 1}, {QStringLiteral("VID_ORGANIZ1"), 8}});
    // The name has 100 followed by a 5, so an unescaped percent sign in a search for "100%" would
    // match this object as well as kShop100. An unescaped underscore in "МАГАЗИН_1" would likewise
    // match both shops, where no row is expected.
    addObject(kShop1005, {{QStringLiteral("COD_IDENT"), QStringLiteral("6111003")},
                          {QStringLiteral("OBJCT_NAME"), QStringLiteral("МАГАЗИН 1005 МЕЛОЧЕЙ")},
                          {QStringLiteral("INN"), null()}, {QStringLiteral("SOBSTV"), 12}, {a, 1},
                          {d, QStringLiteral("12")}, {n, 1}, {QStringLiteral("REAL_KND"), QStringLiteral("8")},
                          {QStringLiteral("VEDOM"), 9}, {QStringLiteral("NADZOR_GPN"), QStringLiteral("N")},
                          {QStringLiteral("NADZOR_GO"), QStringLiteral("Y")},
                          {QStringLiteral("TIMBERLINE"), QStringLiteral("Y")}, {QStringLiteral("RUKOV"), null()},
                          {QStringLiteral("VID_ORGANIZ1"), 9}});
    // The name mixes double quotes with an apostrophe to test quoting in searches. "А-1" is the
    // one REAL_KND in this department that is not a number, and it makes the numeric KND ordering
    // fail unless a filter leaves this object out.
    addObject(kCafe, {{QStringLiteral("COD_IDENT"), QStringLiteral("5011004")},
                      {QStringLiteral("OBJCT_NAME"), QStringLiteral("КАФЕ \"Д'АРТАНЬЯН\"")},
                      {QStringLiteral("INSPEK"), kShevchenko}, {QStringLiteral("INN"), kInnArtagnan}, {a, 3},
                      {d, QStringLiteral("1")}, {n, 2}, {QStringLiteral("REAL_KND"), QStringLiteral("А-1")},
                      {QStringLiteral("NADZOR_CHS"), QStringLiteral("Y")}, {QStringLiteral("ID_TERRITORY"), 1},
                      {QStringLiteral("VID_ORGANIZ1"), 17}});
    // PODVAL 1 with a null SOST_PODV is what the check of basic data must notice here; the
    // object's other columns are filled. Being archived as well, it disappears when the archive
    // filter is on.
    addObject(kClub, {{QStringLiteral("COD_IDENT"), QStringLiteral("8021005")},
                      {QStringLiteral("OBJCT_NAME"), QStringLiteral("СТАРЫЙ КЛУБ")},
                      {QStringLiteral("ARJ"), QStringLiteral("Y")}, {QStringLiteral("INN"), kInnAlfa}, {a, 2},
                      {d, QStringLiteral("1")}, {n, 1}, {QStringLiteral("REAL_KND"), QStringLiteral("5")},
                      {QStringLiteral("PODVAL"), 1}, {QStringLiteral("SOST_PODV"), null()}});
    // No ADR_COD is passed, so STREET must come out null instead of dropping the row. Like
    // kShop1005 it has no INN, but SOBSTV is 16 here and 12 there, and the check of legal data is
    // expected to list kShop1005 alone.
    addObject(kRuin, {{QStringLiteral("COD_IDENT"), QStringLiteral("4101006")},
                      {QStringLiteral("OBJCT_NAME"), QStringLiteral("НЕДОСТРОЙ")}, {QStringLiteral("INN"), null()},
                      {QStringLiteral("SOBSTV"), 16}, {n, 3}, {QStringLiteral("REAL_KND"), QStringLiteral("10")},
                      {QStringLiteral("OGNEST"), null()}, {QStringLiteral("INFORM"), null()},
                      {QStringLiteral("ID_TERRITORY"), 2}});
    // Apart from the empty COD_IDENT it is an ordinary object on the defaults, so nothing else can
    // explain its absence from the lists. kAllListed leaves it out for the same reason.
    addObject(kNoKind, {{QStringLiteral("COD_IDENT"), QString()}, {QStringLiteral("OBJCT_NAME"), QStringLiteral("БЕЗ ВИДА")}});
    // Its INN is in no OB_ORGANIZ row, which tests that ORGANIZ falls back to the INN itself. The
    // address equals that of kSklad, so seven listed rows have six different addresses.
    addObject(kNoNumber, {{QStringLiteral("COD_IDENT"), QStringLiteral("Б/Н")},
                          {QStringLiteral("OBJCT_NAME"), QStringLiteral("ОБЪЕКТ БЕЗ НОМЕРА")},
                          {QStringLiteral("INSPEK"), kShevchenko}, {QStringLiteral("INN"), kInnUnknown}, {a, 1},
                          {d, QStringLiteral("10")}, {n, 1}, {QStringLiteral("REAL_KND"), QStringLiteral("11")}});
    // ID_RAION overrides the default kDept. With the INN of kInnAlfa and a name starting like that
    // of kSklad, it would turn up in the searches of the first department if the department
    // condition were lost.
    addObject(kOtherSklad, {{QStringLiteral("ID_RAION"), kOther}, {QStringLiteral("COD_IDENT"), QStringLiteral("1021009")},
                            {QStringLiteral("OBJCT_NAME"), QStringLiteral("СКЛАД СОСЕДЕЙ")},
                            {QStringLiteral("INN"), kInnAlfa}, {QStringLiteral("REAL_KND"), QStringLiteral("5")}});
}

// The fixture department as the program runs for it.
void actAsFixtureDepartment()
{
    // Global and ObjectKindFilter outlive a test, and several tests switch the database kind, the
    // administrator flag or the ticked departments. The fixtures therefore call this in SetUp, and
    // a test that needs another setting changes it afterwards, before it rebuilds the list or
    // creates a window.
    Global.id_raion = kDept;
    Global.tip_bd = 1;
    Global.mode_work = 1;
    // An inspector without administrator rights. Objects with kPetrenko in INSPEK count as his own
    // and may be edited, those with kShevchenko are refused, unless a test sets current_fio_Admin.
    Global.who_rab = kPetrenko;
    Global.current_fio_Admin = false;
    Global.subordinate_raion.clear();
    ObjectKindFilter.clear();
}

std::set<int> codes(db::Dataset& ds)
{
    // Reads OBJCT_COD by row index and returns a set, so order and repeated rows are lost. Tests
    // of the order use column() instead, and comparing the size with counters().kol reveals a row
    // listed twice.
    std::set<int> out;
    const int f = ds.fieldIndex(QStringLiteral("OBJCT_COD"));
    for (int i = 0; i < ds.recordCount(); ++i)
        out.insert(ds.valueAt(i, f).toInt());
    return out;
}

QStringList column(db::Dataset& ds, const QString& name)
{
    // Keeps the order of the rows, which is what the ordering tests compare. A null value turns
    // into an empty string here, so it cannot be told apart from empty text; use valueOf() where
    // that matters.
    QStringList out;
    const int f = ds.fieldIndex(name);
    for (int i = 0; i < ds.recordCount(); ++i)
        out << ds.valueAt(i, f).toString();
    return out;
}

QVariant valueOf(db::Dataset& ds, int cod, const QString& name)
{
    // Searches by object code, not by the current row, so the ordering of the list does not
    // matter.
    const int f = ds.fieldIndex(QStringLiteral("OBJCT_COD"));
    for (int i = 0; i < ds.recordCount(); ++i)
        if (ds.valueAt(i, f).toInt() == cod)
            return ds.valueAt(i, ds.fieldIndex(name));
    // ADD_FAILURE records the failure but does not stop the test. The invalid QVariant returned
    // next would satisfy an isNull() check, and the recorded failure keeps such a test from
    // passing.
    ADD_FAILURE() << "object " << cod << " not listed";
    return {};
}

// One environment for the read-only tests of the suite.
class RegisterQuery : public ::testing::Test {
protected:
    // The parameterised suite and RegisterWindow inherit this function, so each suite builds a
    // database of its own and keeps it in the one static env_. The tests of a suite share it and
    // must not leave changed rows behind; tests that write use RegisterActions.
    static void SetUpTestSuite()
    {
        // The order is fixed: the environment first, then the data module, and the fixture last,
        // because exec() writes through DataModule1.
        env_ = new testing_support::AppEnv();
        env_->startDataModule();
        fillFixture();
    }
    static void TearDownTestSuite()
    {
        delete env_;
        env_ = nullptr;
    }
    void SetUp() override
    {
        // The globals are set before the register or a derived fixture's window is created, and
        // the messages of the preceding test are dropped so that checks on said see only this
        // test's own. A new register for every test keeps filter entries from leaking into the
        // next one.
        actAsFixtureDepartment();
        env_->messages().said.clear();
        reg_ = std::make_unique<ObjectRegister>(*DataModule1);
    }
    void TearDown() override { reg_.reset(); }

    static testing_support::AppEnv* env_;
    std::unique_ptr<ObjectRegister> reg_;
};
testing_support::AppEnv* RegisterQuery::env_ = nullptr;

// Seven of the eight objects of kDept: kNoKind is missing. The archived kClub belongs to it,
// because clearFilters() leaves the archive condition off, unlike prepareForShow().
const std::set<int> kAllListed{kSklad, kShop100, kShop1005, kCafe, kClub, kRuin, kNoNumber};

// ---------------------------------------------------------------- conditions, one by one

struct ConditionCase {
    const char* name;
    // Runs after clearFilters() and before rebuild(), so a case only sets its conditions and never
    // reads the list itself.
    std::function<void(ObjectRegister&)> apply;
    std::set<int> expected;
    // With -1 the case expects its input to be ignored, as with a search text of two characters,
    // and the full list in expected is the proof.
    int entry; // the entry that must be on (-1: none)
};

// GoogleTest finds this by argument-dependent lookup and prints the name in its messages. Without
// it a failing case would be shown as a dump of the struct's bytes.
void PrintTo(const ConditionCase& c, std::ostream* os) { *os << c.name; }

class RegisterCondition : public RegisterQuery, public ::testing::WithParamInterface<ConditionCase> {};

TEST_P(RegisterCondition, ListsTheRowsItShould)
{
    const ConditionCase& c = GetParam();
    // Starts from no condition at all, so the expected set is the effect of the case alone and not
    // of filters a newly shown window would have.
    reg_->clearFilters();
    c.apply(*reg_);
    // Checks that the condition landed in the entry the case names. A correct list could also come
    // from a condition stored under a wrong entry, which would later be cleared or replaced at the
    // wrong moment.
    if (c.entry >= 0) {
        EXPECT_FALSE(reg_->entry(c.entry).filt.isEmpty()) << c.name;
    }
    reg_->rebuild();
    // The statement is printed on failure, because the two sets alone do not tell which condition
    // was wrong.
    EXPECT_EQ(codes(reg_->list()), c.expected) << c.name << "\n" << reg_->currentQuery().sql.toStdString();
    // The counters come from a separate statement, so this shows that it carries the same
    // conditions as the list. It also catches rows doubled by a join, which the set from codes()
    // hides.
    EXPECT_EQ(reg_->counters().kol, qint64(c.expected.size())) << c.name;
    // Entry 5 is never set.
    EXPECT_TRUE(reg_->entry(kArchiveUnused).filt.isEmpty());
}

auto search(int tag, const char* text)
{
    // The lambda keeps the bare pointer, so text has to outlive it. The table below passes string
    // literals, which last as long as the program.
    return [tag, text](ObjectRegister& r) { r.setSearch(tag, QString::fromUtf8(text)); };
}

// Expected sets are worked out from fillFixture(). For " Красная , 12 " the text splits at the
// comma and is trimmed; the street has code 1, held by kSklad, kShop1005 and kNoNumber with houses
// 10, 12 and 10, so kShop1005 remains. The table is built before main() from constants above it,
// and one source file initialises in order of definition, so it has to stay below them. A new
// object in the fixture may change many of these sets.
const ConditionCase kConditionCases[] = {
    {"none", [](ObjectRegister&) {}, kAllListed, -1},
    {"inspector", [](ObjectRegister& r) { r.setInspector(kShevchenko); }, {kShop100, kCafe, kNoNumber}, kInspector},
    {"street", search(kTagStreet, "красн"), {kSklad, kShop1005, kNoNumber}, kStreet},
    {"street by a later row of the code", search(kTagStreet, "аллея"), {kSklad, kShop1005, kNoNumber}, kStreet},
    {"street and house", search(kTagStreet, " Красная , 12 "), {kShop1005}, kStreet},
    {"street and lower-case house", search(kTagStreet, "север,5А"), {kShop100}, kStreet},
    {"street with only a trailing comma", search(kTagStreet, "северная,"), {kShop100, kClub}, kStreet},
    {"street of two characters", search(kTagStreet, "кр"), kAllListed, -1},
    {"settlement", [](ObjectRegister& r) { r.setSettlement(2); }, {kShop100, kCafe}, kSettlement},
    {"object name", search(kTagObjectName, "мага"), {kShop100, kShop1005}, kObjectName},
    {"object name with a percent sign", search(kTagObjectName, "100%"), {kShop100}, kObjectName},
    {"object name with a quote", search(kTagObjectName, "д'арт"), {kCafe}, kObjectName},
    {"object name of percent signs", search(kTagObjectName, "%%%"), {}, kObjectName},
    {"object name with an underscore", search(kTagObjectName, "МАГАЗИН_1"), {}, kObjectName},
    {"KND number of one character", search(kTagKnd, "5"), {kSklad, kClub}, kKnd},
    {"KND number in any case", search(kTagKnd, " а-1 "), {kCafe}, kKnd},
    {"municipal formation", [](ObjectRegister& r) { r.setMunicipality(1); },
     {kSklad, kShop100, kShop1005, kCafe, kClub, kNoNumber}, kMunicipality},
    {"municipal formation of one settlement", [](ObjectRegister& r) { r.setMunicipality(2); }, {kRuin}, kMunicipality},
    {"municipal formation without settlements", [](ObjectRegister& r) { r.setMunicipality(3); }, {}, kMunicipality},
    {"INN prefix", search(kTagInn, "231100000"), {kSklad, kShop100, kCafe, kClub}, kInn},
    {"INN whole", search(kTagInn, "2311000003"), {kCafe}, kInn},
    {"INN of two characters", search(kTagInn, "23"), kAllListed, -1},
    {"object kinds", [](ObjectRegister& r) { r.setKindFilter(ObjectKinds{402, 611}); }, {kShop100, kShop1005}, kKind},
    {"object kinds that are no kind codes", [](ObjectRegister& r) { r.setKindFilter(ObjectKinds{0, -4, 1000}); },
     kAllListed, -1},
    {"OGRN prefix", search(kTagOgrn, "3042"), {kShop100}, kOgrn},
    {"organisation name with a quote", search(kTagOrgName, "д'арт"), {kCafe}, kOrgName},
    {"organisation name", search(kTagOrgName, "альфа"), {kSklad, kClub}, kOrgName},
    {"archived hidden", [](ObjectRegister& r) { r.setShowArchived(false); },
     {kSklad, kShop100, kShop1005, kCafe, kRuin, kNoNumber}, kArchive},
    {"fire-hazard class", [](ObjectRegister& r) { r.setFireHazardClass(9); }, {kShop100, kShop1005}, kFireHazard},
    {"fire safety supervision", [](ObjectRegister& r) { r.setSupervision(1); },
     {kSklad, kShop100, kCafe, kClub, kRuin, kNoNumber}, kGpn},
    {"civil defence supervision", [](ObjectRegister& r) { r.setSupervision(2); }, {kShop1005}, kGo},
    {"emergencies supervision", [](ObjectRegister& r) { r.setSupervision(3); }, {kCafe}, kChs},
    {"all supervision kinds", [](ObjectRegister& r) {
         // The emergencies filter is switched on first so that 0 has something to remove. With
         // setSupervision(0) alone the case would also pass if the call did nothing.
         r.setSupervision(3);
         r.setSupervision(0);
     }, kAllListed, -1},
    {"people day and night", [](ObjectRegister& r) { r.setRoundTheClock(true); }, {kShop100}, kRoundTheClock},
    {"type of organisation", [](ObjectRegister& r) { r.setOrganisationType(8); }, {kShop100}, kOrgType},
    {"borders on forest", [](ObjectRegister& r) { r.setTimberline(true); }, {kShop1005}, kTimberline},
    {"type of the organisation", [](ObjectRegister& r) { r.setOkvedType(20); }, {kSklad, kClub}, kOkvedType},
    {"kind of territory", [](ObjectRegister& r) { r.setTerritoryKind(9); }, {kRuin}, kTerritoryKind},
    {"territory name", search(kTagTerritory, "порт"), {kCafe}, kTerritoryName},
    {"transport infrastructure", [](ObjectRegister& r) { r.setTransportOnly(true); }, {kShop1005, kCafe}, kTransport},
    {"quality: basic data", [](ObjectRegister& r) { r.setQuality({true, false, false, true, false}); },
     {kClub, kRuin}, kQuality},
    {"quality: legal data", [](ObjectRegister& r) { r.setQuality({true, true, false, false, false}); },
     {kShop1005}, kQuality},
    {"quality: head", [](ObjectRegister& r) { r.setQuality({true, false, true, false, false}); }, {kShop1005}, kQuality},
    {"quality: water supply", [](ObjectRegister& r) { r.setQuality({true, false, false, false, true}); }, {kRuin},
     kQuality},
    {"quality: head or water supply", [](ObjectRegister& r) { r.setQuality({true, false, true, false, true}); },
     {kShop1005, kRuin}, kQuality},
    {"quality unticked", [](ObjectRegister& r) { r.setQuality({false, true, true, true, true}); }, kAllListed, -1},
    {"two conditions together", [](ObjectRegister& r) {
         // Supervision 1 leaves out kShop1005 and the name leaves just the two shops, so kShop100
         // is the one object that meets both. Joining the conditions with "or" would list many
         // more.
         r.setSupervision(1);
         r.setSearch(kTagObjectName, QStringLiteral("мага"));
     }, {kShop100}, kObjectName},
};

INSTANTIATE_TEST_SUITE_P(Entries, RegisterCondition, ::testing::ValuesIn(kConditionCases),
                         [](const ::testing::TestParamInfo<ConditionCase>& i) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, and they must be unique. Other characters become underscores
                             // and the index keeps names apart that would then be equal: the case
                             // "street" at index 2 becomes "street_2".
                             QString n = QString::fromUtf8(i.param.name);
                             n.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]")), QStringLiteral("_"));
                             return n.toStdString() + "_" + std::to_string(i.index);
                         });

// ---------------------------------------------------------------- the statement

TEST_F(RegisterQuery, SearchTextsTravelAsParametersOnly)
{
    // Every text below holds an apostrophe, which would end a string literal if it were pasted
    // into the statement. All the fields are filled at once, so one statement has to carry all of
    // the parameters.
    reg_->clearFilters();
    reg_->setSearch(kTagObjectName, QStringLiteral("Д'Арт 100%"));
    reg_->setSearch(kTagOrgName, QStringLiteral("О'Нил"));
    reg_->setSearch(kTagStreet, QStringLiteral("Красная', 1'"));
    reg_->setSearch(kTagKnd, QStringLiteral("7'"));
    reg_->setSearch(kTagInn, QStringLiteral("23'1"));
    reg_->setSearch(kTagOgrn, QStringLiteral("10'2"));
    reg_->setSearch(kTagTerritory, QStringLiteral("По'рт"));
    reg_->setInspector(QStringLiteral("Д'Артаньян Ш."));
    const Query q = reg_->listQuery();
    // The comparison ignores case because a search text is put into capitals before it is bound,
    // and a pasted text could appear in either form.
    for (const char* typed : {"Д'", "О'", "Красн", "7'", "23'", "10'", "По'", "Артаньян"})
        EXPECT_FALSE(q.sql.contains(QString::fromUtf8(typed), Qt::CaseInsensitive)) << typed;
    // The text "Д'Арт 100%" is put into capitals, its own percent sign gets a backslash, and a
    // percent sign is added at each end for a search anywhere in the name. The doubled backslash
    // in the C++ literal is a single one in the value.
    EXPECT_EQ(q.params.value(QStringLiteral("F6")).toString(), QStringLiteral("%Д'АРТ 100\\%%"));
    // "Красная', 1'" splits at the comma, and the house part goes into a parameter of its own,
    // trimmed and with its apostrophe kept.
    EXPECT_EQ(q.params.value(QStringLiteral("F3_DOM")).toString(), QStringLiteral("1'"));
    // And the statement runs with all of them.
    EXPECT_NO_THROW(reg_->rebuild());
    // No object meets all these conditions together, so an empty list is the right answer and
    // shows that the statement was read through to its result.
    EXPECT_TRUE(reg_->list().isEmpty());
}

TEST_F(RegisterQuery, SearchTextsOfAnyLengthAndCharacterFindNothingAndFailNothing)
{
    // Each search field with the length of the column it compares.
    const std::pair<int, int> fields[] = {{kTagStreet, 200}, {kTagObjectName, 200}, {kTagKnd, 10}, {kTagInn, 12},
                                          {kTagOgrn, 15},    {kTagOrgName, 1000},   {kTagTerritory, 1000}};
    reg_->clearFilters();
    reg_->setOrdering(0);
    reg_->rebuild();
    // The unfiltered set is what a text too short to filter must still give, so it is read once
    // before the loop.
    const std::set<int> all = codes(reg_->list());
    // The ordering's text is kept for comparison. A statement that fails with an ordering on may
    // be taken for a failed sort, and the ordering would then be dropped, so finding it unchanged
    // is part of the proof that nothing failed.
    const QString ordering = reg_->entry(kOrder).filt;
    ASSERT_FALSE(ordering.isEmpty());
    for (const auto& [tag, length] : fields) {
        for (const testing_support::SearchText& t : testing_support::strangeSearchTexts(length)) {
            SCOPED_TRACE("field " + std::to_string(tag) + ": " + t.name);
            reg_->setSearch(tag, t.text);
            EXPECT_NO_THROW(reg_->rebuild());
            EXPECT_TRUE(env_->messages().said.isEmpty()) << env_->messages().said.value(0).text.toStdString();
            EXPECT_EQ(reg_->entry(kOrder).filt, ordering);
            const std::set<int> listed = codes(reg_->list());
            // searchInForce() decides which result is right: a text that is too short, or blank,
            // leaves the full list, any other must find nothing. The test so follows the same rule
            // as the register and needs no expectation for each text.
            EXPECT_EQ(listed, searchInForce(tag, t.text) ? std::set<int>{} : all);
            EXPECT_EQ(reg_->counters().kol, qint64(listed.size()));
            // The field is emptied after each text so that the next one, and later the next field,
            // is tried alone and an empty result cannot come from a search left over.
            reg_->setSearch(tag, QString());
        }
    }
}

TEST_F(RegisterQuery, ASearchWithCharactersTheDatabaseLacksFindsNothingAndTheOrderingStays)
{
    reg_->clearFilters();
    reg_->setOrdering(0);
    reg_->rebuild();
    // List, counters and ordering are kept so that the test can compare the state after the search
    // is cleared with the one before it.
    const std::set<int> before = codes(reg_->list());
    const Counters counted = reg_->counters();
    const QString ordering = reg_->entry(kOrder).filt;
    // A character the database's character set has no place for: no stored
    // name holds it, so the search finds nothing, and the database is not
    // asked to take a text it would refuse.
    reg_->setSearch(kTagObjectName, QStringLiteral("склад \U0001F525"));
    EXPECT_NO_THROW(reg_->rebuild());
    EXPECT_TRUE(env_->messages().said.isEmpty());
    EXPECT_EQ(reg_->entry(kOrder).filt, ordering);
    // Finding nothing has to leave an open dataset with no rows, not a closed one. The text
    // without its last character, "склад", would match kSklad, so the empty result also shows that
    // the character was not simply dropped.
    EXPECT_TRUE(reg_->list().isOpen());
    EXPECT_TRUE(codes(reg_->list()).empty());
    EXPECT_EQ(reg_->counters().kol, 0);
    // Cleared, the search gives back the list it started from.
    reg_->setSearch(kTagObjectName, QString());
    reg_->rebuild();
    EXPECT_EQ(codes(reg_->list()), before);
    EXPECT_EQ(reg_->counters().kol, counted.kol);
    EXPECT_EQ(qint64(before.size()), counted.kol);
}

TEST_F(RegisterQuery, ConditionsFollowInAscendingOrderAndTheOrderingComesLast)
{
    // prepareForShow() switches on the archive, fire safety and ordering entries. The other three
    // are then set out of order, name before inspector before department, so the sequence in the
    // statement cannot come from the order of the calls.
    reg_->prepareForShow();
    reg_->setSearch(kTagObjectName, QStringLiteral("склад"));
    reg_->setInspector(kPetrenko);
    reg_->setDepartmentCondition();
    const QString sql = reg_->listQuery().sql;
    const int base = int(sql.indexOf(baseCondition()));
    const int dept = int(sql.indexOf(reg_->entry(kDepartment).filt));
    const int insp = int(sql.indexOf(reg_->entry(kInspector).filt));
    const int name = int(sql.indexOf(reg_->entry(kObjectName).filt));
    const int arch = int(sql.indexOf(reg_->entry(kArchive).filt));
    const int gpn = int(sql.indexOf(reg_->entry(kGpn).filt));
    // indexOf() gives -1 for a text it does not find. Once base is above zero, the rising chain
    // that follows also proves that each later condition is present.
    ASSERT_GT(base, 0);
    EXPECT_LT(base, dept);
    EXPECT_LT(dept, insp);
    EXPECT_LT(insp, name);
    EXPECT_LT(name, arch);
    EXPECT_LT(arch, gpn);
    // Over one department the department leads the order (the same order).
    EXPECT_TRUE(sql.endsWith(QStringLiteral("\n order by A.ID_RAION, A.INN")));
    // On a regional database the list may span departments, so ID_RAION no longer leads the
    // ordering. setDepartmentCondition() is called again because the ordering text depends on the
    // database kind at that moment.
    Global.tip_bd = 3;
    reg_->setDepartmentCondition();
    EXPECT_TRUE(reg_->listQuery().sql.endsWith(QStringLiteral("\n order by A.INN")));
    // The counters have the same conditions and no ordering.
    const QString count = reg_->countQuery().sql;
    EXPECT_TRUE(count.contains(reg_->entry(kObjectName).filt));
    EXPECT_FALSE(count.contains(QStringLiteral("order by"), Qt::CaseInsensitive));
}

TEST_F(RegisterQuery, ShowingStartsWithFireSafetyObjectsNotArchivedByInn)
{
    // A kind filter and an inspector are set on purpose beforehand. prepareForShow() must remove
    // both, or a newly opened window would show a filter from an earlier use.
    ObjectKindFilter = ObjectKinds{402};
    reg_->setKindFilter(ObjectKindFilter);
    reg_->setInspector(kShevchenko);
    reg_->prepareForShow();
    for (int i = 0; i < kFilterCount; ++i) {
        const bool on = i == kOrder || i == kArchive || i == kGpn;
        EXPECT_EQ(!reg_->entry(i).filt.isEmpty(), on) << "entry " << i;
    }
    reg_->rebuild();
    // Of the seven objects kClub drops out as archived and kShop1005 because its NADZOR_GPN is
    // "N".
    EXPECT_EQ(codes(reg_->list()), (std::set<int>{kSklad, kShop100, kCafe, kRuin, kNoNumber}));
}

TEST_F(RegisterQuery, NonNumericIdentificationNumbersAreListedAndEmptyOnesAreNot)
{
    reg_->clearFilters();
    reg_->rebuild();
    const std::set<int> listed = codes(reg_->list());
    // A condition that turned COD_IDENT into a number would fail on "Б/Н". The rule is only that
    // the text must not be empty.
    EXPECT_TRUE(listed.count(kNoNumber));
    EXPECT_FALSE(listed.count(kNoKind));
}

TEST_F(RegisterQuery, RegionalDatabaseListsTheTickedDepartments)
{
    Global.tip_bd = 3;
    // The three lists run in parallel by index. Entry 0, with the code 0, means all departments,
    // and its tick counts although the departments themselves are unticked.
    TSubordinateR& s = Global.subordinate_raion;
    s.List_nameraion = {QStringLiteral("Все районы"), QStringLiteral("ОНД тестовый"), QStringLiteral("ОНД соседний")};
    s.List_codraion = {QStringLiteral("0"), QString::number(kDept), QString::number(kOther)};
    s.List_checkraion = {QStringLiteral("Y"), QStringLiteral("N"), QStringLiteral("N")};
    reg_->clearFilters();
    reg_->setSearch(kTagObjectName, QStringLiteral("склад"));
    // The flag says that ticks have changed and the list is due for a new reading; rebuild()
    // clears it. Further down the ticks change without the flag, and rebuild() still follows them,
    // so it does not decide whether they are read.
    Global.check_raion_on = true;
    reg_->rebuild();
    EXPECT_FALSE(Global.check_raion_on);
    EXPECT_EQ(codes(reg_->list()), (std::set<int>{kSklad, kOtherSklad}));
    s.List_checkraion = {QStringLiteral("N"), QStringLiteral("N"), QStringLiteral("Y")};
    reg_->rebuild();
    EXPECT_EQ(codes(reg_->list()), (std::set<int>{kOtherSklad}));
    // Department codes travel as parameters like the search texts, so the code is absent from the
    // statement although the list depends on it.
    EXPECT_FALSE(reg_->currentQuery().sql.contains(QString::number(kOther)));
    // With no tick at all the list is empty. It must not fall back to all departments or to
    // id_raion.
    s.List_checkraion = {QStringLiteral("N"), QStringLiteral("N"), QStringLiteral("N")};
    reg_->rebuild();
    EXPECT_TRUE(reg_->list().isEmpty());
}

TEST_F(RegisterQuery, RowsCarryTheLookedUpColumns)
{
    reg_->clearFilters();
    // A regional database with entry 0 ticked lists both departments in one go, so the KND number
    // can be compared with and without a prefix.
    Global.tip_bd = 3;
    Global.subordinate_raion.List_codraion = {QStringLiteral("0"), QString::number(kDept), QString::number(kOther)};
    Global.subordinate_raion.List_checkraion = {QStringLiteral("Y"), QStringLiteral("N"), QStringLiteral("N")};
    reg_->rebuild();
    db::Dataset& l = reg_->list();
    // The own department's organisation row, not the imported one.
    EXPECT_EQ(valueOf(l, kSklad, QStringLiteral("ORGANIZ")).toString(), QStringLiteral("ООО \"Альфа\""));
    EXPECT_EQ(valueOf(l, kSklad, QStringLiteral("OGRN")).toString(), QStringLiteral("1022300000001"));
    // An INN without an organisation row shows itself; no INN shows nothing.
    EXPECT_EQ(valueOf(l, kNoNumber, QStringLiteral("ORGANIZ")).toString(), kInnUnknown);
    EXPECT_TRUE(valueOf(l, kRuin, QStringLiteral("ORGANIZ")).isNull());
    // The street of the lowest row of the code; settlement; territory.
    EXPECT_EQ(valueOf(l, kSklad, QStringLiteral("STREET")).toString(), QStringLiteral("КРАСНАЯ"));
    EXPECT_EQ(valueOf(l, kSklad, QStringLiteral("NASPUNKT")).toString(), QStringLiteral("г.Тестовск"));
    EXPECT_EQ(valueOf(l, kCafe, QStringLiteral("TERRITORY_NAME")).toString(), QStringLiteral("Порт Южный"));
    EXPECT_TRUE(valueOf(l, kRuin, QStringLiteral("STREET")).isNull());
    // KND number with the department's prefix, or bare without one.
    EXPECT_EQ(valueOf(l, kSklad, QStringLiteral("REAL_KND_NEW")).toString(), QStringLiteral("50-5"));
    EXPECT_EQ(valueOf(l, kOtherSklad, QStringLiteral("REAL_KND_NEW")).toString(), QStringLiteral("5"));
    EXPECT_EQ(valueOf(l, kSklad, QStringLiteral("FULL_NAME")).toString(), QStringLiteral("ОНД тестовый"));
    // The fixture does not set this text, so the test checks only that the lookup found something.
    EXPECT_EQ(valueOf(l, kShop100, QStringLiteral("FPONAME")).toString().isEmpty(), false);
    // The stored "Y" and "N" come with a readable column beside them. kCafe has one of each and
    // covers both results.
    EXPECT_EQ(valueOf(l, kCafe, QStringLiteral("NADZOR_CHS_YN")).toString(), QStringLiteral("Да"));
    EXPECT_EQ(valueOf(l, kCafe, QStringLiteral("NADZOR_GO_YN")).toString(), QStringLiteral("Нет"));
}

// ---------------------------------------------------------------- orderings

TEST_F(RegisterQuery, OrderingsSortTheList)
{
    struct Case {
        int item;
        const char* column;
    };
    reg_->clearFilters();
    // Items -1 and 0 both mean the ordering by INN. Item 4, the numeric KND number, is left out
    // because it fails over the whole department; it has tests of its own below.
    for (const Case& c : {Case{-1, "INN"}, Case{0, "INN"}, Case{1, "COD_IDENT"}, Case{2, "OBJCT_NAME"},
                          Case{3, "STREET"}, Case{5, "VEDOM"}}) {
        reg_->setOrdering(c.item);
        // rebuild() returns false when it had to drop the ordering. Without this check an unsorted
        // list that happened to be in order would pass.
        EXPECT_TRUE(reg_->rebuild()) << c.item;
        const QStringList values = column(reg_->list(), QString::fromLatin1(c.column));
        ASSERT_EQ(values.size(), int(kAllListed.size()));
        QStringList sorted = values;
        // VEDOM is a number, so its texts are compared as integers. The other columns use
        // QString's comparison by code unit, and fixture names have to be such that the server's
        // order agrees with it.
        if (QString::fromLatin1(c.column) == QLatin1String("VEDOM"))
            std::sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
        else
            std::sort(sorted.begin(), sorted.end()); // nulls ("") first, as the server orders them
        EXPECT_EQ(values, sorted) << "item " << c.item;
    }
    // By address: street, then house.
    reg_->setOrdering(3);
    // Three objects lie on street code 1, inserted with the houses 10, 12 and 10. The result 10,
    // 10, 12 therefore needs the second sort key; the street alone would not ensure it.
    reg_->setSearch(kTagStreet, QStringLiteral("красная"));
    reg_->rebuild();
    EXPECT_EQ(column(reg_->list(), QStringLiteral("DOM")),
              (QStringList{QStringLiteral("10"), QStringLiteral("10"), QStringLiteral("12")}));
}

TEST_F(RegisterQuery, KndOrderingIsNumeric)
{
    reg_->clearFilters();
    // The inspector keeps out kCafe, whose "А-1" cannot be cast. The rest have 5, 8, 5 and 10, and
    // sorting them as text would put "10" first, so the expected order proves a numeric sort.
    reg_->setInspector(kPetrenko);
    reg_->setOrdering(4);
    EXPECT_TRUE(reg_->rebuild());
    EXPECT_EQ(column(reg_->list(), QStringLiteral("REAL_KND")),
              (QStringList{QStringLiteral("5"), QStringLiteral("5"), QStringLiteral("8"), QStringLiteral("10")}));
    EXPECT_TRUE(env_->messages().said.isEmpty());
}

TEST_F(RegisterQuery, KndOrderingOverATextNumberIsDroppedWithAMessage)
{
    reg_->clearFilters();
    // Without a filter the cast meets "А-1" and the statement fails. rebuild() then warns, clears
    // the ordering entry and reads the list again without it, so the user keeps all the rows and
    // loses only the order.
    reg_->setOrdering(4);
    EXPECT_FALSE(reg_->rebuild());
    EXPECT_EQ(env_->messages().texts(ui::MessageKind::Warning), QStringList{kSortFailed});
    EXPECT_TRUE(reg_->entry(kOrder).filt.isEmpty());
    EXPECT_FALSE(reg_->currentQuery().sql.contains(QStringLiteral("cast(A.REAL_KND as float)")));
    EXPECT_EQ(codes(reg_->list()), kAllListed);
}

// ---------------------------------------------------------------- counters

TEST_F(RegisterQuery, CountersCountRowsAddressesKndNumbersAndOrganisations)
{
    reg_->clearFilters();
    reg_->rebuild();
    // kol counts rows, kol3 different KND numbers and kol1 different addresses. kRuin, which has
    // no street, still counts as an address: the seven objects have six addresses because kSklad
    // and kNoNumber share one. kInnAlfa has two organisation rows and two objects here but counts
    // as one organisation.
    const Counters& c = reg_->counters();
    EXPECT_EQ(c.kol, 7);
    EXPECT_EQ(c.kol3, 6);  // KND 5 twice
    EXPECT_EQ(c.kol1, 6);  // the object without number stands at the warehouse's address
    EXPECT_EQ(c.innUl, 3); // Alfa, Artagnan, the unknown INN
    EXPECT_EQ(c.innIp, 1); // Orlov
    EXPECT_EQ(c.ul, 4);
    // The caption does not follow the order of the fields: it starts with the addresses, then
    // gives the KND numbers and then the rows.
    EXPECT_EQ(countersCaption(c), QStringLiteral(" Объектов защиты - 6,  Количество КНД - 6,  Количество ЭКНД - 7, "
                                                 "Организаций - 4 (ЮЛ - 3, ИП - 1)"));
    // This leaves kShop1005, which has no INN, so a row is counted while the number of
    // organisations is zero. The counters must handle that without an error.
    reg_->setSupervision(2);
    reg_->rebuild();
    EXPECT_EQ(reg_->counters().kol, 1);
    EXPECT_EQ(reg_->counters().ul, 0);
}

TEST_F(RegisterQuery, AnotherOrderingAloneCountsNothing)
{
    reg_->clearFilters();
    reg_->rebuild();
    const Counters all = reg_->counters();
    // countStatements() tells how many counting statements have run, which equal counter values
    // could not show.
    const int counted = reg_->countStatements();
    EXPECT_EQ(counted, 1);
    // The loop ends with the ordering that fails. Its list is read twice, once with the ordering
    // and once without, and even then nothing is counted again.
    for (int item : {2, 1, 3, 5, 4}) { // 4 fails over the text numbers and is dropped
        reg_->setOrdering(item);
        reg_->rebuild();
        EXPECT_EQ(reg_->countStatements(), counted) << item;
        EXPECT_EQ(reg_->counters(), all) << item;
    }
    // The same conditions in another ordering in the background: nothing to count either.
    reg_->setCountInBackground(true);
    reg_->setOrdering(2);
    reg_->rebuild();
    EXPECT_FALSE(reg_->counting());
    EXPECT_EQ(reg_->countStatements(), counted);
    // Another condition counts again, and so does a change of the data.
    reg_->setCountInBackground(false);
    reg_->setSupervision(2);
    reg_->rebuild();
    EXPECT_EQ(reg_->countStatements(), counted + 1);
    EXPECT_EQ(reg_->counters().kol, 1);
    // recount() counts even though the conditions are the same, because the data may have changed
    // since. rebuild() alone would keep the stored counters here.
    reg_->recount();
    EXPECT_EQ(reg_->countStatements(), counted + 2);
}

TEST_F(RegisterQuery, BackgroundCountersFollowTheRowsAndAStaleResultIsDropped)
{
    // What counting at once gives for the two conditions.
    reg_->clearFilters();
    // recount() is called without a rebuild(), so the department condition has to be set
    // explicitly. Otherwise the count would not be limited to this department.
    reg_->setDepartmentCondition();
    const Counters all = reg_->recount();
    reg_->setSupervision(2);
    const Counters civilDefence = reg_->recount();
    // If both conditions gave the same counters, the test could not tell a stale result from the
    // right one, so it stops here.
    ASSERT_NE(all, civilDefence);

    // A register of its own, so that counters already stored in reg_ cannot answer for it and its
    // first rebuild() has to start a count.
    ObjectRegister r(*DataModule1);
    r.setCountInBackground(true);
    std::vector<Counters> taken;
    r.countersChanged = [&] { taken.push_back(r.counters()); };
    r.clearFilters();
    r.rebuild();
    // The rows are there before the counters.
    EXPECT_EQ(codes(r.list()), kAllListed);
    // No event loop runs between rebuild() and this line, so a finished count cannot have been
    // taken over yet. The rows, in contrast, are read before rebuild() returns.
    EXPECT_TRUE(r.counting());
    EXPECT_TRUE(taken.empty());
    // Conditions changed while counting: the first count's result is dropped.
    r.setSupervision(2);
    // Starts a second count while the first is still open. The first result belongs to conditions
    // no longer in force and must not reach counters() or the callback.
    r.rebuild();
    EXPECT_EQ(codes(r.list()), (std::set<int>{kShop1005}));
    // Ends the counting within the test. The callback refers to the local vector, so it must not
    // be left waiting when the test returns.
    r.waitForCounters();
    EXPECT_FALSE(r.counting());
    // One call and not two: countersChanged is raised for the accepted result only, although the
    // statement counter below shows that both counts ran.
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken[0], civilDefence);
    EXPECT_EQ(r.counters(), civilDefence);
    EXPECT_EQ(r.countStatements(), 2); // both ran
}

TEST_F(RegisterQuery, AFailedBackgroundCountIsReportedAndTriedAgain)
{
    reg_->clearFilters();
    reg_->setDepartmentCondition();
    // The result of a count that succeeds, to compare with the second try at the end.
    const Counters all = reg_->recount();
    // The worker attaches by the connection's settings; the list reads over
    // the attachment already open.
    db::Database db(DataModule1->IBDatabase_main.params());
    // A connection of its own with the same settings, so its path can be changed without touching
    // the data module's connection. The transactions and the register are declared after it and
    // are destroyed before it.
    db.connect();
    db::Transaction read(db, db::ReadCommitted | db::RecVersion | db::ReadOnly);
    db::Transaction write(db);
    ObjectRegister r(db, read, write);
    r.setCountInBackground(true);
    const QString path = db.path();
    // The attachment is already open, so the changed path affects new attachments only. The list
    // still reads, while the counting worker finds no database.
    db.setPath(env_->root() + QStringLiteral("/missing.fdb"));
    r.clearFilters();
    r.rebuild();
    EXPECT_EQ(codes(r.list()), kAllListed);
    r.waitForCounters();
    EXPECT_EQ(env_->messages().texts(ui::MessageKind::Error).size(), 1);
    // A failed count leaves the counters at zero and shows no half-finished figures.
    EXPECT_EQ(r.counters(), Counters{});
    db.setPath(path);
    // The conditions have not changed since the failed count, yet this rebuild() counts again. A
    // failure must not be remembered as the counters of these conditions, or the figures would
    // stay at zero.
    r.rebuild();
    r.waitForCounters();
    EXPECT_EQ(r.counters(), all);
    EXPECT_EQ(env_->messages().texts(ui::MessageKind::Error).size(), 1);
}

// ---------------------------------------------------------------- pure rules

TEST(RegisterRules, StreetSearchSplitsStreetAndHouse)
{
    struct Case {
        const char* text;
        const char* street;
        const char* house;
    };
    for (const Case& c : {Case{"Красная, 12", "Красная", "12"}, Case{" Красная ,5а ", "Красная", "5А"},
                          Case{"Красная,", "Красная", ""}, Case{"Красная", "Красная", ""},
                          Case{"Мира,1,корп", "Мира", "1,КОРП"}}) {
        // Only the first comma divides the text: "Мира,1,корп" gives the street "Мира" and the
        // house "1,КОРП". Both parts are trimmed; the house is put into capitals and the street
        // keeps its case here.
        const StreetSearch s = parseStreetSearch(QString::fromUtf8(c.text));
        EXPECT_EQ(s.street, QString::fromUtf8(c.street)) << c.text;
        EXPECT_EQ(s.house, QString::fromUtf8(c.house)) << c.text;
    }
}

TEST(RegisterRules, SearchesActFromTheThirdCharacterAndTheKndNumberFromTheFirst)
{
    // " аб " has four characters but two after trimming, so spaces do not help a text over the
    // limit of three. The KND number has no such limit and needs just one character that is not
    // blank.
    for (int tag : {kTagStreet, kTagObjectName, kTagInn, kTagOgrn, kTagOrgName, kTagTerritory}) {
        EXPECT_FALSE(searchInForce(tag, QStringLiteral(" аб "))) << tag;
        EXPECT_TRUE(searchInForce(tag, QStringLiteral("абв"))) << tag;
    }
    EXPECT_TRUE(searchInForce(kTagKnd, QStringLiteral("1")));
    EXPECT_FALSE(searchInForce(kTagKnd, QStringLiteral("  ")));
}

TEST_F(RegisterQuery, KindFilterCarriesTheCodesAsParameters)
{
    // The result tells whether the filter is on, so an empty selection returns false and clears
    // the entry. Parameters are numbered by position; "starting with" compares the first digits,
    // so kind 402 matches the COD_IDENT "4021002".
    EXPECT_TRUE(reg_->setKindFilter(ObjectKinds{402, 611}));
    EXPECT_EQ(reg_->entry(kKind).filt,
              QStringLiteral(" and (A.COD_IDENT starting with :F10_0 or A.COD_IDENT starting with :F10_1)"));
    EXPECT_EQ(reg_->entryParams(kKind),
              (QVariantMap{{QStringLiteral("F10_0"), QStringLiteral("402")}, {QStringLiteral("F10_1"), QStringLiteral("611")}}));
    EXPECT_FALSE(reg_->setKindFilter(ObjectKinds{}));
    EXPECT_TRUE(reg_->entry(kKind).filt.isEmpty());
}

TEST(RegisterRules, RowMarks)
{
    QVariantMap complete;
    for (const QString& c : requiredColumns())
        complete[c] = 1;
    // rowMark() asks for values by column name through a function, so a plain map can serve as the
    // row. A key that is not in the map gives an invalid QVariant, the same as a null column.
    auto mark = [](const QVariantMap& m) { return rowMark([&](const QString& f) { return m.value(f); }); };
    EXPECT_EQ(mark(complete), RowMark::Normal);
    // Each required column is blanked in turn with the others filled, so a column forgotten in the
    // check is named in the failure. A single space has to count as empty.
    for (const QString& c : requiredColumns()) {
        QVariantMap m = complete;
        m[c] = QStringLiteral(" ");
        EXPECT_EQ(mark(m), RowMark::Incomplete) << c.toStdString();
    }
    // An archived row that is also incomplete: the archive mark has to win, so that old objects
    // are not shown as unfinished work.
    QVariantMap archived = complete;
    archived[QStringLiteral("ARJ")] = QStringLiteral("Y");
    archived.remove(QStringLiteral("OGNEST"));
    EXPECT_EQ(mark(archived), RowMark::Archived);
    EXPECT_EQ(rowMarkColour(RowMark::Archived), QColor(128, 0, 128));
    EXPECT_EQ(rowMarkColour(RowMark::Incomplete), QColor(255, 0, 0));
    // An invalid colour means that the row keeps the view's own text colour, which the model
    // passes on as an invalid QVariant.
    EXPECT_FALSE(rowMarkColour(RowMark::Normal).isValid());
}

// ---------------------------------------------------------------- the window

void typeInto(QLineEdit* e, const QString& text)
{
    // Key presses reach the editor as if typed, so textEdited is emitted, which setText() would
    // not do. sendEvent() delivers at once and needs no keyboard focus. The text goes in by QChar,
    // so a character outside the basic plane would arrive as two presses.
    for (QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(e, &press);
    }
}

class RegisterWindow : public RegisterQuery {
protected:
    void SetUp() override
    {
        // The base fixture sets the globals first, because the window chooses its panels, columns
        // and filters from them.
        RegisterQuery::SetUp();
        form_ = std::make_unique<TFObiectInspektor>();
        form_->show();
        QApplication::processEvents();
        // Showing the window starts a count in the background. Waiting for it here gives every
        // test a settled title and counters, so a count seen later was caused by the test itself.
        form_->logic().waitForCounters();
    }
    void TearDown() override
    {
        // The window goes first, while the data module it reads from still exists.
        form_.reset();
        RegisterQuery::TearDown();
    }
    std::unique_ptr<TFObiectInspektor> form_;
};

TEST_F(RegisterWindow, SearchWaitsForTheTimerAndActsFromTheThirdCharacter)
{
    db::Dataset& l = form_->logic().list();
    EXPECT_EQ(form_->Timer1->interval(), 1000);
    typeInto(form_->Edit_filtr_nazv, QStringLiteral("ма"));
    EXPECT_TRUE(form_->Timer1->pending());
    EXPECT_EQ(form_->lastSearchField(), QStringLiteral("Edit_filtr_nazv"));
    // flush() runs the waiting action at once instead of after a second. Most tests use it; the
    // real delay is measured once below.
    form_->Timer1->flush();
    EXPECT_TRUE(form_->logic().entry(kObjectName).filt.isEmpty());
    EXPECT_FALSE(form_->Label_nazv->font().bold());
    const std::set<int> before = codes(l);

    typeInto(form_->Edit_filtr_nazv, QStringLiteral("г"));
    EXPECT_EQ(form_->Edit_filtr_nazv->text(), QStringLiteral("МАГ")); // kept in capitals
    // Nothing happens before the second is over.
    QElapsedTimer t;
    t.start();
    // Events are processed during the wait so that a timer set too short would get its chance to
    // fire and be noticed.
    while (t.elapsed() < 300)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_TRUE(form_->Timer1->pending());
    EXPECT_EQ(codes(l), before);
    // Waits until the search has run but no longer than three seconds, so a timer that never fires
    // fails the checks below and does not hang the test.
    while (form_->Timer1->pending() && t.elapsed() < 3000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    // The limit lies below 1000 because the clock starts after the key press, and a Qt timer of
    // the default kind may be off by five percent.
    EXPECT_GE(t.elapsed(), 950);
    EXPECT_FALSE(form_->logic().entry(kObjectName).filt.isEmpty());
    EXPECT_TRUE(form_->Label_nazv->font().bold());
    // kShop1005 also has "МАГ" in its name, but a newly shown window lists fire safety objects
    // only, and that one is not among them.
    EXPECT_EQ(codes(l), (std::set<int>{kShop100}));
    // The text was changed to capitals after typing, and the cursor has to stay behind the last
    // letter so that the next one is not inserted elsewhere.
    EXPECT_EQ(form_->Edit_filtr_nazv->cursorPosition(), 3);

    // The KND number filters from its first character.
    typeInto(form_->Edit_knd, QStringLiteral("7"));
    form_->Timer1->flush();
    EXPECT_TRUE(form_->Label_knd->font().bold());
    EXPECT_EQ(codes(l), (std::set<int>{kShop100}));
    // A double click on the label empties its field, and the filter goes.
    form_->Label_nazv->doubleClicked();
    form_->Timer1->flush();
    EXPECT_TRUE(form_->Edit_filtr_nazv->text().isEmpty());
    EXPECT_TRUE(form_->logic().entry(kObjectName).filt.isEmpty());
    EXPECT_FALSE(form_->Label_nazv->font().bold());
}

TEST_F(RegisterWindow, ALongSearchTextFindsNothingAndKeepsTheWindowInStep)
{
    const int sortItem = 1;
    // setCurrentIndex() does not emit activated(), which Qt keeps for a choice by the user, so the
    // test emits it itself. The other tests that use combo boxes do the same.
    form_->ComboBox1->setCurrentIndex(sortItem);
    form_->ComboBox1->activated(sortItem);
    // 199 and 200 lie at the length used for this column further up, and 400 is well past it. The
    // two percent signs added around a name search make even the first one longer than 200.
    for (int length : {199, 200, 400}) {
        SCOPED_TRACE(length);
        form_->Edit_filtr_nazv->clear();
        typeInto(form_->Edit_filtr_nazv, QString(length, QChar(u'Ю')));
        form_->Timer1->flush();
        // The counters follow the rows from their own thread.
        form_->logic().waitForCounters();
        EXPECT_TRUE(env_->messages().said.isEmpty()) << env_->messages().said.value(0).text.toStdString();
        EXPECT_TRUE(form_->logic().list().isEmpty());
        EXPECT_EQ(form_->model()->rowCount(), 0);
        EXPECT_EQ(form_->GroupBox_grid->title(), countersCaption(Counters{}));
        // If the long text made the statement fail, it could be taken for a failed sort, and the
        // box and the ordering entry would be reset. Both must still show the chosen ordering.
        EXPECT_EQ(form_->ComboBox1->currentIndex(), sortItem);
        EXPECT_FALSE(form_->logic().entry(kOrder).filt.isEmpty());
    }
}

TEST_F(RegisterWindow, ShowsCountersColoursAndTheColumnsOfTheDatabaseKind)
{
    EXPECT_EQ(form_->windowTitle(), kCaption);
    EXPECT_EQ(form_->GroupBox_grid->title(), countersCaption(form_->logic().counters()));
    EXPECT_TRUE(form_->SpeedButton_gpn->font().bold());
    EXPECT_FALSE(form_->SpeedButton_all->font().bold());
    // Archived objects appear when asked; the colours follow the marks.
    form_->CheckBox_arj->click();
    RegisterModel* m = form_->model();
    const int nameCol = 5;
    // Checks the position by its heading, so a column inserted before this one stops the test here
    // and not with puzzling colour errors.
    ASSERT_EQ(m->headerData(nameCol, Qt::Horizontal).toString(), QStringLiteral("Наименование объекта"));
    // Maps object codes to rows, because the ordering decides where an object lies. Model rows and
    // dataset rows have the same index, and all rows are fetched into both before the map is
    // filled.
    std::map<int, int> rowOf;
    db::Dataset& l = form_->logic().list();
    l.fetchAll();
    while (m->canFetchMore({}))
        m->fetchMore({});
    for (int r = 0; r < m->rowCount(); ++r)
        rowOf[l.valueAt(r, l.fieldIndex(QStringLiteral("OBJCT_COD"))).toInt()] = r;
    // The lambda below uses operator[], which would insert row 0 for a code that is missing, so
    // the test must not go on without these three.
    ASSERT_TRUE(rowOf.count(kClub) && rowOf.count(kRuin) && rowOf.count(kSklad));
    auto cell = [&](int cod, int role) { return m->data(m->index(rowOf[cod], nameCol), role); };
    EXPECT_EQ(cell(kClub, Qt::ForegroundRole).value<QColor>(), QColor(128, 0, 128));
    // Marked rows show the name with a leading space and plain rows without it. Code that compares
    // displayed names with stored ones has to allow for that.
    EXPECT_EQ(cell(kClub, Qt::DisplayRole).toString(), QStringLiteral(" СТАРЫЙ КЛУБ"));
    EXPECT_EQ(cell(kRuin, Qt::ForegroundRole).value<QColor>(), QColor(255, 0, 0));
    EXPECT_EQ(cell(kRuin, Qt::DisplayRole).toString(), QStringLiteral(" НЕДОСТРОЙ"));
    EXPECT_FALSE(cell(kSklad, Qt::ForegroundRole).isValid());
    EXPECT_EQ(cell(kSklad, Qt::DisplayRole).toString(), QStringLiteral("СКЛАД ОСНОВНОЙ"));
    EXPECT_EQ(cell(kSklad, Qt::ToolTipRole).toString(), QStringLiteral("СКЛАД ОСНОВНОЙ"));
    EXPECT_EQ(m->headerData(nameCol, Qt::Horizontal, Qt::ToolTipRole).toString(), QStringLiteral("Наименование объекта"));
    // Department kind 1: no settlement and no department column.
    EXPECT_TRUE(form_->JvDBGrid1->isColumnHidden(6));
    EXPECT_TRUE(form_->JvDBGrid1->isColumnHidden(14));
    EXPECT_FALSE(form_->JvDBGrid1->isColumnHidden(0));
    // The other database kinds are checked through the column table alone, without opening a
    // window for each: kind 2 shows the settlement and kind 3 the department.
    EXPECT_EQ(registerColumns(2)[6].shown, true);
    EXPECT_EQ(registerColumns(3)[14].shown, true);
}

TEST_F(RegisterWindow, RowsShowFirstTheCountersFollowAndAnOrderingKeepsThem)
{
    ObjectRegister& r = form_->logic();
    db::Dataset& l = r.list();
    const QString shown = form_->GroupBox_grid->title();
    EXPECT_EQ(shown, countersCaption(r.counters()));
    // Showing the window has already counted, so the checks below use the difference from this
    // number.
    const int counted = r.countStatements();

    // Another ordering: the list is read again in that order, the counters stay.
    form_->ComboBox1->setCurrentIndex(2);
    form_->ComboBox1->activated(2);
    l.fetchAll();
    QStringList names = column(l, QStringLiteral("OBJCT_NAME"));
    QStringList sorted = names;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(names, sorted);
    EXPECT_FALSE(r.counting());
    EXPECT_EQ(r.countStatements(), counted);
    EXPECT_EQ(form_->GroupBox_grid->title(), shown);

    // Another filter: the rows are there at once, the counters come after
    // them through the event loop.
    form_->SpeedButton_chs->click();
    EXPECT_EQ(codes(l), (std::set<int>{kCafe}));
    // click() works synchronously and no events are processed before this line, so the rows are
    // new while the title still shows the counters of the old filter.
    EXPECT_TRUE(r.counting());
    EXPECT_EQ(form_->GroupBox_grid->title(), shown);
    QElapsedTimer t;
    t.start();
    // The result of the counting thread is taken over in the event loop. The limit of 30 seconds
    // only keeps the test from hanging if it never arrives.
    while (r.counting() && t.elapsed() < 30000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_FALSE(r.counting());
    EXPECT_EQ(r.countStatements(), counted + 1);
    EXPECT_EQ(r.counters().kol, 1);
    EXPECT_EQ(form_->GroupBox_grid->title(), countersCaption(r.counters()));
}

TEST_F(RegisterWindow, SupervisionButtonsAndSortFailureResetTheControls)
{
    form_->SpeedButton_chs->click();
    EXPECT_TRUE(form_->SpeedButton_chs->font().bold());
    EXPECT_FALSE(form_->SpeedButton_gpn->font().bold());
    EXPECT_EQ(codes(form_->logic().list()), (std::set<int>{kCafe}));
    // Takes the supervision filter off. The following sort by KND number still fails, since kCafe
    // with "А-1" is listed either way.
    form_->SpeedButton_all->click();
    form_->ComboBox1->setCurrentIndex(4);
    form_->ComboBox1->activated(4);
    // After a failed sort the box has to show no choice, because the list is no longer in any
    // order it offers.
    EXPECT_EQ(form_->ComboBox1->currentIndex(), -1);
    EXPECT_EQ(env_->messages().texts(ui::MessageKind::Warning), QStringList{kSortFailed});
    // The first entry of the organisation-type boxes means no filter.
    EXPECT_EQ(form_->ComboBox_tip_knd->itemData(0).toInt(), 0);
    form_->ComboBox_tip_knd->setCurrentIndex(form_->ComboBox_tip_knd->findData(8));
    form_->ComboBox_tip_knd->activated(form_->ComboBox_tip_knd->currentIndex());
    EXPECT_EQ(codes(form_->logic().list()), (std::set<int>{kShop100}));
    form_->ComboBox_tip_knd->setCurrentIndex(0);
    form_->ComboBox_tip_knd->activated(0);
    EXPECT_TRUE(form_->logic().entry(kOrgType).filt.isEmpty());
}

TEST_F(RegisterWindow, KindPickerResultTicksTheBoxAndClosingForgetsTheFilter)
{
    // No kind picker installed: the button says so and no filter is on.
    form_->BitBtn_vid->click();
    EXPECT_EQ(env_->messages().texts(ui::MessageKind::Spravka),
              QStringList{notAvailableText(pickers::kKindPickerName)});
    EXPECT_FALSE(form_->CheckBox_vid->isChecked());

    QWidget* parent = nullptr;
    // The picker reports its choice through ObjectKindFilter and its result: true means that
    // something was chosen. The window passes itself as the parent.
    pickers::setKindPicker([&parent](QWidget* p) {
        parent = p;
        ObjectKindFilter = ObjectKinds{611};
        return true;
    });
    form_->BitBtn_vid->click();
    // The picker holds a reference to a local variable and is kept globally, so it is removed as
    // soon as it has been used.
    pickers::setKindPicker({});
    EXPECT_EQ(parent, form_.get());
    EXPECT_TRUE(form_->CheckBox_vid->isChecked());
    // kShop1005 has no fire safety supervision, so it appears only after the window's starting
    // filter is lifted. The kind filter must survive that change.
    form_->SpeedButton_all->click();
    EXPECT_EQ(codes(form_->logic().list()), (std::set<int>{kShop1005}));
    form_->BitBtn_clear_vid->click();
    EXPECT_FALSE(form_->CheckBox_vid->isChecked());
    EXPECT_TRUE(ObjectKindFilter.isEmpty());
    ObjectKindFilter = ObjectKinds{611};
    // ObjectKindFilter is global and outlives the window. Closing has to empty it, or the next
    // register opened would begin with a filter nobody chose.
    form_->reject();
    EXPECT_TRUE(ObjectKindFilter.isEmpty());
}

TEST_F(RegisterWindow, PickedInspectorAndTerritoryFilterTheList)
{
    // The test environment calls the queued function when the next dialog is run and uses what it
    // returns as the dialog's result. It has to be queued before the click, because click()
    // returns only after the dialog has ended.
    env_->messages().dialogs.push_back([](QDialog* d) {
        auto* f = qobject_cast<Tsprav_Form*>(d);
        EXPECT_NE(f, nullptr);
        EXPECT_TRUE(DataModule1->IBQ_main().locate(QStringLiteral("TMP"), kShevchenko));
        f->choose();
        return int(QDialog::Accepted);
    });
    form_->BitBtn_inspek->click();
    EXPECT_EQ(form_->Label_inspek->text(), kShevchenko);
    EXPECT_EQ(codes(form_->logic().list()), (std::set<int>{kShop100, kCafe, kNoNumber}));
    form_->BitBtn_all_inspek->click();
    EXPECT_TRUE(form_->Label_inspek->text().isEmpty());
    EXPECT_TRUE(form_->logic().entry(kInspector).filt.isEmpty());

    // The territory list leaves its dataset on the chosen row with tag 30.
    registerWindowOpener(QStringLiteral("TForm_territory"), [](const OpenContext& ctx) {
        EXPECT_EQ(ctx.formTag, 3);
        db::Dataset& t = DataModule1->ds(QStringLiteral("OB_TERRITORY"));
        // The ordering by UNI puts 'Порт Южный' in the first row, where the dataset stands after
        // the reading. That row is the one the window takes as chosen.
        DataModule1->reselect(t, QStringLiteral("select * from OB_TERRITORY where ID_RAION=123050 order by UNI"));
        // The tag 30 tells the window that a row was chosen and not just looked at. The window
        // sets it back to 0 when it has taken the name, so an old choice cannot be taken twice.
        t.tag = 30;
    });
    form_->BitBtn_terr->click();
    unregisterWindowOpener(QStringLiteral("TForm_territory"));
    EXPECT_EQ(form_->Edit_filt_terr->text(), QStringLiteral("Порт Южный"));
    EXPECT_EQ(DataModule1->ds(QStringLiteral("OB_TERRITORY")).tag, 0);
    // The picked name goes through the same delayed search as typed text, so the list changes only
    // when the timer has run.
    EXPECT_TRUE(form_->Timer1->pending());
    form_->Timer1->flush();
    EXPECT_EQ(codes(form_->logic().list()), (std::set<int>{kCafe}));
}

TEST_F(RegisterQuery, SettlementPanelOfADatabaseOfKindTwo)
{
    // The window chooses its panels from the database kind when it is shown, so the kind is set
    // first and the test creates its own window instead of using RegisterWindow.
    Global.tip_bd = 2;
    TFObiectInspektor f;
    f.show();
    QApplication::processEvents();
    EXPECT_FALSE(f.Panel_np->isHidden());
    EXPECT_TRUE(f.Panel_raion->isHidden());
    EXPECT_FALSE(f.JvDBGrid1->isColumnHidden(6)); // settlement column
    // The three formations of the fixture and the entry for all of them.
    ASSERT_EQ(f.ComboBox_munic->count(), 4);
    EXPECT_EQ(f.ComboBox_munic->itemText(0), QStringLiteral("Все мун. образования"));
    f.ComboBox_munic->setCurrentIndex(f.ComboBox_munic->findText(QStringLiteral("Пустое СП")));
    f.ComboBox_munic->activated(f.ComboBox_munic->currentIndex());
    EXPECT_TRUE(f.logic().list().isEmpty());
    // The formation filter is taken off before a settlement is chosen. Left on, it would keep the
    // list empty whatever the settlement.
    f.ComboBox_munic->setCurrentIndex(0);
    f.ComboBox_munic->activated(0);
    f.ComboBox_np->setCurrentIndex(f.ComboBox_np->findText(QStringLiteral("ст.Опытная")));
    f.ComboBox_np->activated(f.ComboBox_np->currentIndex());
    EXPECT_EQ(codes(f.logic().list()), (std::set<int>{kShop100, kCafe}));
}

TEST_F(RegisterQuery, TickedDepartmentsWaitForTheNextResize)
{
    Global.tip_bd = 3;
    TSubordinateR& s = Global.subordinate_raion;
    s.List_nameraion = {QStringLiteral("Все районы"), QStringLiteral("ОНД тестовый"), QStringLiteral("ОНД соседний")};
    s.List_codraion = {QStringLiteral("0"), QString::number(kDept), QString::number(kOther)};
    // One department is ticked at first, so the neighbouring object is absent and its later
    // appearance can only come from the second tick.
    s.List_checkraion = {QStringLiteral("N"), QStringLiteral("Y"), QStringLiteral("N")};
    TFObiectInspektor f;
    f.show();
    QApplication::processEvents();
    EXPECT_FALSE(f.Panel_raion->isHidden());
    EXPECT_FALSE(f.JvDBGrid1->isColumnHidden(14)); // department column
    EXPECT_FALSE(codes(f.logic().list()).count(kOtherSklad));
    // The index in the box is the index in the parallel lists, so 2 changes the third entry of
    // List_checkraion and raises check_raion_on. The list itself is not read yet.
    f.ComboBox_raion->setChecked(2, true); // the neighbouring department
    EXPECT_TRUE(Global.check_raion_on);
    EXPECT_EQ(s.List_checkraion, (QStringList{QStringLiteral("N"), QStringLiteral("Y"), QStringLiteral("Y")}));
    EXPECT_FALSE(codes(f.logic().list()).count(kOtherSklad)); // not yet
    // The resize brings about the reading that the flag asked for. The width really has to change,
    // because Qt sends no resize event for an unchanged size.
    f.resize(f.width() + 10, f.height());
    QApplication::processEvents();
    EXPECT_FALSE(Global.check_raion_on);
    EXPECT_TRUE(codes(f.logic().list()).count(kOtherSklad));
}

// ---------------------------------------------------------------- actions

class RegisterActions : public ::testing::Test {
protected:
    void SetUp() override
    {
        // These tests insert, change and delete objects, so each gets a database of its own. That
        // costs time but lets a test rely on exact counts and keys whatever ran before it.
        env_ = std::make_unique<testing_support::AppEnv>();
        env_->startDataModule();
        fillFixture();
        actAsFixtureDepartment();
        reg_ = std::make_unique<ObjectRegister>(*DataModule1);
        reg_->clearFilters();
        reg_->rebuild();
    }
    void TearDown() override
    {
        // The openers installed by the tests capture local variables and are kept globally, so
        // they must go before another test can open the card. After that the register goes before
        // the environment it reads from.
        unregisterWindowOpener(QStringLiteral("TKOD_FORM"));
        reg_.reset();
        env_.reset();
    }
    // The actions work on the current row of the list. A false result means that the object is not
    // listed, and tests check it before acting, since the action would otherwise hit another
    // object.
    bool moveTo(int cod) { return reg_->list().locate(QStringLiteral("OBJCT_COD"), cod); }

    std::unique_ptr<testing_support::AppEnv> env_;
    std::unique_ptr<ObjectRegister> reg_;
};

TEST_F(RegisterActions, NewObjectOpensTheCardOnAPreparedRow)
{
    Global.current_fio_Admin = true;
    // Tag is shared by many windows. newObject() sets it to 9 for the card and has to put the
    // caller's value back, so the test begins with a different number.
    Global.Tag = 4;
    int seenTag = -1;
    // The opener takes the part of the card: it checks what the register has prepared, fills in
    // the two missing texts and posts the row.
    registerWindowOpener(QStringLiteral("TKOD_FORM"), [&](const OpenContext&) {
        seenTag = Global.Tag;
        db::Dataset& obj = DataModule1->OBJ();
        EXPECT_EQ(obj.state(), db::DataSetState::Insert);
        EXPECT_EQ(obj.field(QStringLiteral("ID_RAION")).asInt(), kDept);
        EXPECT_EQ(obj.field(QStringLiteral("INSPEK")).asString(), kPetrenko);
        EXPECT_EQ(obj.field(QStringLiteral("RANK")).asString(), QStringLiteral("1"));
        EXPECT_EQ(obj.field(QStringLiteral("NADZOR_GPN")).asString(), QStringLiteral("Y"));
        EXPECT_EQ(obj.field(QStringLiteral("NADZOR_GO")).asString(), QStringLiteral("N"));
        EXPECT_EQ(obj.field(QStringLiteral("NADZOR_CHS")).asString(), QStringLiteral("N"));
        EXPECT_EQ(obj.field(QStringLiteral("TIMBERLINE")).asString(), QStringLiteral("N"));
        EXPECT_EQ(obj.field(QStringLiteral("PODVAL")).asInt(), 0);
        // asInt() would also give 0 for a null, so the check above could not show by itself that
        // the zero was really written.
        EXPECT_FALSE(obj.field(QStringLiteral("PODVAL")).isNull());
        obj.field(QStringLiteral("COD_IDENT")).setValue(QStringLiteral("1029999"));
        obj.field(QStringLiteral("OBJCT_NAME")).setValue(QStringLiteral("НОВЫЙ СКЛАД"));
        obj.post();
    });
    const qint64 code = reg_->newObject();
    // The key comes from a generator. The fixture wrote the codes 1 to 8 directly and did not move
    // it.
    EXPECT_EQ(code, 26); // the demonstration data used 25
    EXPECT_EQ(seenTag, 9);
    EXPECT_EQ(Global.Tag, 4);
    // The test does not rebuild the list, so newObject() has to bring the stored object into the
    // list and the counters itself.
    EXPECT_TRUE(codes(reg_->list()).count(int(code)));
    EXPECT_EQ(reg_->counters().kol, 8);
}

TEST_F(RegisterActions, NewObjectWithoutACardLeavesNothingPending)
{
    Global.current_fio_Admin = true;
    const qint64 code = reg_->newObject();
    // A code is returned even though no card could be opened, so a positive result does not prove
    // that an object was stored. The prepared row must be cancelled, or the dataset would stay in
    // the insert state.
    EXPECT_GT(code, 0);
    EXPECT_NE(DataModule1->OBJ().state(), db::DataSetState::Insert);
    EXPECT_EQ(env_->messages().texts(ui::MessageKind::Spravka).size(), 1); // not available yet
}

TEST_F(RegisterActions, EditOpensTheCardForTheObjectsInspectorOrAnAdministrator)
{
    int opened = 0;
    registerWindowOpener(QStringLiteral("TKOD_FORM"), [&](const OpenContext&) {
        ++opened;
        EXPECT_EQ(Global.Tag, 9);
        db::Dataset& obj = DataModule1->OBJ();
        EXPECT_EQ(obj.field(QStringLiteral("OBJCT_COD")).asInt(), kSklad);
        obj.edit();
        obj.field(QStringLiteral("OBJCT_NAME")).setValue(QStringLiteral("СКЛАД ПЕРЕИМЕНОВАННЫЙ"));
        obj.post();
    });
    ASSERT_TRUE(moveTo(kSklad));
    EXPECT_TRUE(reg_->editObject()); // Petrenko's own object
    EXPECT_EQ(opened, 1);
    // The list shows the changed name without a rebuild by the test. The looked-up ORGANIZ has to
    // be still there as well, since it comes from another table and not from the row the card has
    // posted.
    EXPECT_EQ(reg_->list().field(QStringLiteral("OBJCT_NAME")).asString(), QStringLiteral("СКЛАД ПЕРЕИМЕНОВАННЫЙ"));
    EXPECT_EQ(reg_->list().field(QStringLiteral("ORGANIZ")).asString(), QStringLiteral("ООО \"Альфа\""));

    // Another inspector's object: refused, and the identity is forgotten.
    ASSERT_TRUE(moveTo(kShop100));
    EXPECT_FALSE(reg_->editObject());
    EXPECT_EQ(opened, 1);
    // The refusal names the inspector the object belongs to. Afterwards who_rab is empty, so a
    // later step in the same test would need a new identity.
    EXPECT_EQ(env_->messages().texts(ui::MessageKind::Spravka).last(), kNoRightsEdit + kShevchenko);
    EXPECT_TRUE(Global.who_rab.isEmpty());
}

TEST_F(RegisterActions, EditOfAnEmptyListSaysSo)
{
    // A text no object has gives an open but empty list, where there is no current row to work on.
    // Both actions must say so before they read a field or ask a question.
    reg_->setSearch(kTagObjectName, QStringLiteral("нет такого"));
    reg_->rebuild();
    EXPECT_FALSE(reg_->editObject());
    EXPECT_FALSE(reg_->deleteObject());
    EXPECT_EQ(env_->messages().texts(ui::MessageKind::Spravka), (QStringList{kNothingToEdit, kNothingToDelete}));
}

TEST_F(RegisterActions, DeleteIsRefusedWhileDocumentsNameTheObject)
{
    Global.current_fio_Admin = true;
    // Acts refer to the object by COD_IDENT, here '1021001', and declarations by OBJCT_COD. The
    // check before deleting has to search each table by its own column, and the different counts
    // show in the message which is which.
    for (int uni : {1, 2})
        exec(QStringLiteral("insert into OB_ACT (ID_RAION, UNI, COD_IDENT) values (:r, :u, '1021001')"),
             {{QStringLiteral("r"), kDept}, {QStringLiteral("u"), uni}});
    exec(QStringLiteral("insert into OB_DECLAR (ID_RAION, UNI, OBJCT_COD) values (:r, 1, :c)"),
         {{QStringLiteral("r"), kDept}, {QStringLiteral("c"), kSklad}});
    ASSERT_TRUE(moveTo(kSklad));
    EXPECT_FALSE(reg_->deleteObject());
    EXPECT_EQ(env_->messages().texts(ui::MessageKind::Spravka),
              QStringList{QStringLiteral("По данному объекту составлены документы:\r Актов: 2\r Деклараций: 1\r"
                                         "Сначала удалите документы на объекте и затем сам объект!")});
    EXPECT_TRUE(codes(reg_->list()).count(kSklad));
}

TEST_F(RegisterActions, DeleteRemovesTheRowAfterYesAndRecounts)
{
    Global.current_fio_Admin = true;
    exec(QStringLiteral("insert into POD_OBJ (ID_RAION, UNI, COD_IDENT) values (:r, 1, '4101006')"),
         {{QStringLiteral("r"), kDept}}); // sub-objects do not block
    ASSERT_TRUE(moveTo(kRuin));
    // No answer is queued, and the question then counts as answered with No. Nothing may be
    // deleted, and the counters stay as they were.
    EXPECT_FALSE(reg_->deleteObject()); // No
    EXPECT_EQ(reg_->counters().kol, 7);
    env_->messages().answers.push_back(true);
    // The position is set again, because the test does not rely on where the refused delete left
    // the list.
    ASSERT_TRUE(moveTo(kRuin));
    EXPECT_TRUE(reg_->deleteObject());
    EXPECT_EQ(env_->messages().texts(ui::MessageKind::Question), (QStringList{kDeleteQuestion, kDeleteQuestion}));
    // The row leaves the list and the counters before any rebuild. The rebuild further down then
    // shows that it has not been removed from the list alone.
    EXPECT_FALSE(codes(reg_->list()).count(kRuin));
    EXPECT_EQ(reg_->counters().kol, 6);
    reg_->rebuild();
    EXPECT_FALSE(codes(reg_->list()).count(kRuin)); // gone from the database too
    db::Statement q(DataModule1->IBDatabase_main, DataModule1->IBTransaction1,
                    QStringLiteral("select count(*) from POD_OBJ where ID_RAION=:r"));
    q.setParam(QStringLiteral("r"), kDept);
    q.execute();
    EXPECT_EQ(q.value(0).toInt(), 0); // its sub-objects went with it
}

TEST_F(RegisterActions, DeleteOfAnotherDepartmentsObjectIsRefused)
{
    Global.current_fio_Admin = true;
    // The regional list makes an object of another department selectable in the first place.
    // Administrator rights do not help: the department rule is separate from the rule about
    // inspectors.
    Global.tip_bd = 3;
    Global.subordinate_raion.List_codraion = {QStringLiteral("0"), QString::number(kDept), QString::number(kOther)};
    Global.subordinate_raion.List_checkraion = {QStringLiteral("Y"), QStringLiteral("N"), QStringLiteral("N")};
    reg_->rebuild();
    ASSERT_TRUE(moveTo(kOtherSklad));
    EXPECT_FALSE(reg_->deleteObject());
    // The refusal has to come before the question, so that nobody confirms a deletion that cannot
    // happen.
    EXPECT_TRUE(env_->messages().texts(ui::MessageKind::Question).isEmpty());
    ASSERT_EQ(env_->messages().texts(ui::MessageKind::Spravka).size(), 1);
    EXPECT_TRUE(env_->messages().texts(ui::MessageKind::Spravka)[0].startsWith(QStringLiteral("Нельзя удалять")));
}

TEST_F(RegisterActions, DeleteByAnotherInspectorIsRefused)
{
    // The identity is kPetrenko without administrator rights, so the inspector rule applies. The
    // object has no documents that could block the deletion first.
    ASSERT_TRUE(moveTo(kCafe)); // Shevchenko's
    EXPECT_FALSE(reg_->deleteObject());
    EXPECT_EQ(env_->messages().texts(ui::MessageKind::Spravka), QStringList{kNoRightsDelete + kShevchenko});
    EXPECT_TRUE(codes(reg_->list()).count(kCafe));
}

// ---------------------------------------------------------------- the demonstration department

TEST(RegisterDemo, ListsTheDemonstrationObjectsAndSavesAPicture)
{
    testing_support::AppEnv env;
    env.startDataModule();
    // Runs on the demonstration data without the fixture, so the test compares with the database
    // and not with fixed codes.
    Global.tip_bd = 1;
    registerObjectRegisterWindow();
    EXPECT_TRUE(hasWindowOpener(QStringLiteral("TFObiectInspektor")));
    unregisterWindowOpener(QStringLiteral("TFObiectInspektor"));
    TFObiectInspektor f;
    f.show();
    QApplication::processEvents();
    db::Dataset& l = f.logic().list();
    const int listed = l.recordCount();
    EXPECT_GT(listed, 15);
    // Counts independently what a newly shown window should list: fire safety objects, not
    // archived, with an identification number. ARJ needs its own null test, because a comparison
    // with null is not true and would drop such rows.
    db::Statement s(DataModule1->IBDatabase_main, DataModule1->IBTransaction1,
                    QStringLiteral("select count(*) from OBJCT where ID_RAION=123001 and NADZOR_GPN='Y' and "
                                   "(ARJ is null or ARJ<>'Y') and COD_IDENT<>''"));
    s.execute();
    EXPECT_EQ(listed, s.value(0).toInt());
    s.close();
    f.logic().waitForCounters();
    EXPECT_EQ(f.logic().counters().kol, listed);
    EXPECT_TRUE(f.GroupBox_grid->title().startsWith(QStringLiteral(" Объектов защиты - ")));
    l.first();
    QApplication::processEvents();
    // grab() draws the window into a picture without a screenshot. The file goes into the
    // environment's own folder, and the test only checks that it could be written.
    EXPECT_TRUE(f.grab().save(env.root() + QStringLiteral("/objectregister.png")));
}

// ---------------------------------------------------------------- a new object of the demonstration

// The demonstration department as a person starts it: the register's window
// open, the object card installed, a user identified by the password, the
// department asking an inspector for it again before every new object. A
// full root is the one kestor-db --demo makes (every demonstration object and
// the department's work); otherwise the tests' smaller set.
class RegisterDemoNewObject : public ::testing::Test {
protected:
    void start(bool fullRoot, const char* password)
    {
        // The steps follow a real start and build on each other: the data root has to exist before
        // the data module opens it, the department is loaded before the login, and the window
        // comes last because it reads the identity and the department.
        env_ = std::make_unique<testing_support::AppEnv>();
        if (fullRoot) {
            schema::createDataRoot(env_->root(), true, true);
            env_->setRegion(testing_support::AppEnv::kDemoRaion);
        }
        installDataModuleHandlers(env_->startDataModule());
        loadDepartment();
        LoginLogic login;
        login.activate();
        login.submit(QString::fromLatin1(password));
        ASSERT_FALSE(Global.who_rab.isEmpty());
        objects::registerObjectWindows();
        window_ = std::make_unique<TFObiectInspektor>();
        window_->show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // The window goes before the environment. The card's opener and the kind picker installed
        // by start() are global and have to be removed, since other tests expect to run without
        // them.
        window_.reset();
        unregisterWindowOpener(QStringLiteral("TKOD_FORM"));
        pickers::setKindPicker({});
        env_.reset();
    }

    // A value of the department's rows (:R), of the object named :N when given.
    QVariant value(const QString& sql, const QString& name = {})
    {
        QVariantMap p{{QStringLiteral("R"), testing_support::AppEnv::kDemoRaion}};
        // The name is bound only when it is given, because some statements have no :N and a
        // parameter must not be bound to a name that does not occur.
        if (!name.isEmpty())
            p.insert(QStringLiteral("N"), name);
        return env_->value(sql, p);
    }
    qint64 objectsNamed(const QString& name)
    {
        return value(QStringLiteral("select count(*) from OBJCT where ID_RAION=:R and OBJCT_NAME=:N"), name).toLongLong();
    }
    // What a new object needs before the card lets it go: a hospital's kind
    // from the picker, the name typed, the rest as the school (object 1) has it.
    void fill(objects::TKOD_FORM& card, const QString& name)
    {
        // Queued before the click, because BtnKind runs the picker as a dialog and does not return
        // before it ends. Any other dialog is rejected, which leaves the kind unset and lets the
        // later checks fail.
        env_->messages().dialogs.push_back([](QDialog* d) {
            auto* p = qobject_cast<objects::Tvib_objct*>(d);
            if (!p)
                return int(QDialog::Rejected);
            p->selectKind(230);
            p->apply();
            return p->result();
        });
        card.BtnKind->click();
        db::Dataset& obj = DataModule1->OBJ();
        // Copies the values of object 1, so they are valid codes in whichever demonstration set is
        // in use. It writes into the row OBJ() has open, so the card must already be inserting.
        for (const char* f : {"NP_COD", "PCHCOD_RW", "DIST_PCH", "ETAG", "OGNEST", "VEDOM", "SOBSTV", "VID_ORG",
                              "VID_ORGANIZ1", "OWNER", "VID_OB"})
            obj.field(QString::fromLatin1(f)) =
                value(QStringLiteral("select ") + QLatin1String(f) + QStringLiteral(" from OBJCT where ID_RAION=:R and OBJCT_COD=1"));
        // The name goes in through the editor and not through the field, so the card stores it the
        // way it stores a user's typing.
        card.EditName->setFocus();
        typeInto(card.EditName, name);
    }

    std::unique_ptr<testing_support::AppEnv> env_;
    std::unique_ptr<TFObiectInspektor> window_;
};

// "Новая" on the data root scripts/run makes: the inspector's new objects,
// one after the other, are stored as they are left with "Выход", each under a
// key no stored object held, and the register lists them.
TEST_F(RegisterDemoNewObject, AnInspectorsNewObjectsAreStoredOnTheDemonstrationRoot)
{
    start(true, testing_support::AppEnv::kInspectorPassword);
    const qint64 largest = value(QStringLiteral("select max(OBJCT_COD) from OBJCT where ID_RAION=:R")).toLongLong();
    // Starts at the largest stored key and is raised after each object, so the loop proves that
    // the first key is above all stored ones and the second above the first.
    qint64 previous = largest;
    for (const QString& name : {QStringLiteral("Склад № 77 ООО \"Новый объект\""), QStringLiteral("Гараж № 3")}) {
        SCOPED_TRACE(name.toStdString());
        env_->messages().said.clear();
        int result = -1;
        // Dialogs are answered in the order queued: the password question first, then the card.
        // fill() adds the answer for the kind picker while the card is running, which gives the
        // three names checked below in that order.
        env_->messages().dialogs.push_back(testing_support::AppEnv::typePassword(testing_support::AppEnv::kInspectorPassword));
        env_->messages().dialogs.push_back([&](QDialog* d) {
            auto* card = qobject_cast<objects::TKOD_FORM*>(d);
            if (!card)
                return int(QDialog::Rejected);
            fill(*card, name);
            // The button stores the object as it leaves the card. The result is kept in a variable
            // outside, because the card is no longer at hand after the click that opened it.
            card->BtnExit->click();
            result = card->result();
            return result;
        });
        window_->BitBtn_new->click();
        EXPECT_EQ(env_->messages().texts(ui::MessageKind::Exec),
                  (QStringList{QStringLiteral("TPAS_FORM"), QStringLiteral("KOD_FORM"), QStringLiteral("vib_objct")}));
        EXPECT_TRUE(env_->messages().texts(ui::MessageKind::Error).isEmpty())
            << env_->messages().texts(ui::MessageKind::Error).join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(env_->messages().texts(ui::MessageKind::Spravka).isEmpty())
            << env_->messages().texts(ui::MessageKind::Spravka).join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(result, int(QDialog::Accepted));
        // Stops here if the object is missing or stored twice, since the queries below expect
        // exactly one row of this name.
        ASSERT_EQ(objectsNamed(name), 1);
        const qint64 code =
            value(QStringLiteral("select OBJCT_COD from OBJCT where ID_RAION=:R and OBJCT_NAME=:N"), name).toLongLong();
        EXPECT_GT(code, previous);
        previous = code;
        EXPECT_TRUE(value(QStringLiteral("select COD_IDENT from OBJCT where ID_RAION=:R and OBJCT_NAME=:N"), name)
                        .toString()
                        .startsWith(QStringLiteral("230")));
        EXPECT_EQ(value(QStringLiteral("select INSPEK from OBJCT where ID_RAION=:R and OBJCT_NAME=:N"), name).toString(),
                  kPetrenko);
        // The window's list has to know the new object without any action by the test, so the
        // register must have read it after the card closed.
        EXPECT_TRUE(window_->logic().list().locate(QStringLiteral("OBJCT_COD"), code));
    }
}

// A new card whose key another object holds (its generator set back) is
// refused at "Выход" and stays open; "Удалить" then ends it: the window
// closes, nothing of it is stored and the other object stays as it was.
TEST_F(RegisterDemoNewObject, ANewCardRefusedForAHeldKeyIsEndedByDelete)
{
    // An administrator is not asked for the password again before a new object, so the card is the
    // first dialog to be answered.
    start(false, testing_support::AppEnv::kAdminPassword);
    // Joins three columns into one text, so a single comparison shows whether the other object was
    // touched. In SQL a null part makes the whole text null, and the check that it is not empty
    // would notice that.
    const QString held = QStringLiteral("select OBJCT_NAME || '|' || COD_IDENT || '|' || INSPEK from OBJCT "
                                        "where ID_RAION=:R and OBJCT_COD=5");
    const QString before = value(held).toString();
    ASSERT_FALSE(before.isEmpty());
    const qint64 objects = value(QStringLiteral("select count(*) from OBJCT where ID_RAION=:R")).toLongLong();
    // The generator's next value is then 5, the key of the object read above. The new card gets
    // this key when it opens, and the clash comes to light when it is stored.
    env_->execRaw(QStringLiteral("SET GENERATOR GEN_OBJCT_ID TO 4"));
    const QString name = QStringLiteral("Павильон у рынка");
    QStringList errorsAtExit;
    bool openAfterExit = false;
    int result = -1;
    env_->messages().dialogs.push_back([&](QDialog* d) {
        auto* card = qobject_cast<objects::TKOD_FORM*>(d);
        if (!card)
            return int(QDialog::Rejected);
        // The function runs in place of the dialog's own loop, so the card is shown by hand.
        // Without that isVisible() would be false from the start and could not tell an open card
        // from a closed one.
        card->show();
        fill(*card, name);
        card->BtnExit->click();
        // The errors are read between the two buttons, so the message is known to come from
        // leaving the card and not from the deletion after it.
        errorsAtExit = env_->messages().texts(ui::MessageKind::Error);
        openAfterExit = card->isVisible() && card->result() != QDialog::Accepted;
        // The answer is queued before the click, because the question is asked and answered inside
        // it.
        env_->messages().answers.push_back(true); // "Удалить запись?"
        card->BtnDelete->click();
        result = card->result();
        EXPECT_FALSE(card->isVisible());
        return result;
    });
    window_->BitBtn_new->click();
    ASSERT_EQ(errorsAtExit.size(), 1);
    EXPECT_TRUE(errorsAtExit.first().startsWith(QStringLiteral("Такая запись уже есть в базе данных")))
        << errorsAtExit.first().toStdString();
    EXPECT_TRUE(openAfterExit);
    EXPECT_EQ(env_->messages().texts(ui::MessageKind::Question), QStringList{QStringLiteral("Удалить запись?")});
    EXPECT_EQ(result, int(QDialog::Accepted));
    EXPECT_EQ(objectsNamed(name), 0);
    // Total number, name and the snapshot of object 5 are checked together: deleting by key alone
    // would have removed the object that really holds key 5 and not the unsaved card.
    EXPECT_EQ(value(QStringLiteral("select count(*) from OBJCT where ID_RAION=:R")).toLongLong(), objects);
    EXPECT_EQ(value(held).toString(), before);
    // The refused row must not stay behind in the shared dataset, where a later post would try to
    // store it again.
    EXPECT_NE(DataModule1->OBJ().state(), db::DataSetState::Insert);
}

} // namespace
