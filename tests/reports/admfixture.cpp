/*
 * Fills the report database with two departments, their inspectors and whatever cases, grounds,
 * case records and letters a test asks for, so that a test states just the columns it cares about.
 * SetUp lays down the departments and inspectors first; the test body then calls the row helpers,
 * each of which ends in the insert inherited from the base fixture. Row numbers come from
 * per-table counters held in the fixture, and since GoogleTest builds a new fixture object for
 * each test, numbering restarts every time. The number returned by adm is what links other rows to
 * a case.
 */
#include "tests/reports/admfixture.h"

#include "platform/db/decimal.h"

namespace reptest {

// Keys are read as Latin-1, so column names must stay ASCII; a column named twice keeps its last
// value.
QVariantMap cols(Row row)
{
    QVariantMap m;
    for (const auto& [k, v] : row)
        m.insert(QString::fromLatin1(k), v);
    return m;
}

// The second argument is the number of decimal places: 12345 kopecks become 123.45 with no
// floating-point rounding.
QVariant money(qint64 kopecks) { return QVariant::fromValue(db::Decimal(kopecks, 2)); }

void AdmCasesTest::SetUp()
{
    ReportsTest::SetUp();
    // A fatal assertion in the base SetUp leaves just that function, so without this check the
    // inserts would run on a half-prepared fixture.
    if (HasFatalFailure())
        return;
    department(kA, QStringLiteral("ОНД Северного района"), QStringLiteral("Соколов Олег Петрович"));
    department(kB, QStringLiteral("ОНД Южного района"), QStringLiteral("Кравец Анна Сергеевна"));
    inspector(kA, "i1", "Иванов", "Иван", "Иванович", "Инспектор", "майор внутренней службы", "(86137) 2-11-02");
    inspector(kA, "s1", "Соколов", "Олег", "Петрович", "Начальник отдела", "полковник внутренней службы",
              "(86137) 2-11-00");
    inspector(kA, "p1", "Петренко", "Павел", "Ильич", "Инспектор", "капитан внутренней службы", "(86137) 2-11-05");
    inspector(kB, "k1", "Кравцов", "Борис", "Олегович", "Инспектор", "капитан внутренней службы", "");
}

void AdmCasesTest::department(int cod, const QString& name, const QString& head)
{
    insert(QStringLiteral("DISP_RAION"), {{QStringLiteral("COD"), cod},
                                          {QStringLiteral("NAME"), name},
                                          {QStringLiteral("FULL_NAME"), name},
                                          {QStringLiteral("FIO_NACH"), head},
                                          {QStringLiteral("TIP_BD"), 1},
                                          {QStringLiteral("COD_PREDOK"), kDemo}});
}

void AdmCasesTest::inspector(int raion, const char* password, const char* fam, const char* name, const char* otch,
                             const char* dolg, const char* zvan, const char* tel)
{
    insert(QStringLiteral("FIO"), {{QStringLiteral("ID_RAION"), raion},
                                   {QStringLiteral("F_PASSWORD"), QString::fromUtf8(password)},
                                   {QStringLiteral("FAM"), QString::fromUtf8(fam)},
                                   {QStringLiteral("NAME"), QString::fromUtf8(name)},
                                   {QStringLiteral("OTCH"), QString::fromUtf8(otch)},
                                   {QStringLiteral("DOLG"), QString::fromUtf8(dolg)},
                                   {QStringLiteral("ZVAN"), QString::fromUtf8(zvan)},
                                   {QStringLiteral("TEL"), QString::fromUtf8(tel)},
                                   {QStringLiteral("UVOLEN"), QStringLiteral("N")}});
}

// The map is taken by value, so the defaults added here never reach the caller's copy.
int AdmCasesTest::adm(int raion, QVariantMap columns)
{
    // A given UNI leaves the counter untouched: the first automatic number is 1001 even after a
    // case with UNI 7, so explicit numbers should stay out of the range the counter will reach.
    const int uni = columns.contains(QStringLiteral("UNI")) ? columns.value(QStringLiteral("UNI")).toInt() : ++uni_;
    // Replaces any ID_RAION already in the map; the argument wins.
    columns.insert(QStringLiteral("ID_RAION"), raion);
    columns.insert(QStringLiteral("UNI"), uni);
    // Follows the resolved UNI, so a case given UNI 7 and no NOM gets NOM 7.
    if (!columns.contains(QStringLiteral("NOM")))
        columns.insert(QStringLiteral("NOM"), uni);
    if (!columns.contains(QStringLiteral("TYP_NADZOR")))
        columns.insert(QStringLiteral("TYP_NADZOR"), 1);
    insert(QStringLiteral("OB_ADMPR"), columns);
    return uni;
}

// COD runs on across departments, and with uni omitted the column receives an invalid QVariant,
// leaving the ground tied to no case.
void AdmCasesTest::ground(int raion, int reshen, const QDateTime& registered, const QVariant& uni, int typPovod,
                          int supervision)
{
    insert(QStringLiteral("OB_POVOD"), {{QStringLiteral("ID_RAION"), raion},
                                        {QStringLiteral("COD"), ++ground_},
                                        {QStringLiteral("RESHEN"), reshen},
                                        {QStringLiteral("DAT_REG"), registered},
                                        {QStringLiteral("UNI"), uni},
                                        {QStringLiteral("TYP_POVOD"), typPovod},
                                        {QStringLiteral("TYP_NADZOR"), supervision}});
}

// The case's number goes into COD, while UNI is the record's own: for case 1001 the first record
// has UNI 1 and COD 1001.
void AdmCasesTest::caseRecord(int raion, int caseUni)
{
    insert(QStringLiteral("OB_ADMDELO"), {{QStringLiteral("ID_RAION"), raion},
                                          {QStringLiteral("UNI"), ++record_},
                                          {QStringLiteral("COD"), caseUni},
                                          {QStringLiteral("TYP_NADZOR"), 1}});
}

void AdmCasesTest::letter(int raion, int kind, const QDate& sent, int supervision)
{
    insert(QStringLiteral("OB_PRED"), {{QStringLiteral("ID_RAION"), raion},
                                       {QStringLiteral("UNI"), ++letter_},
                                       {QStringLiteral("COD_P"), kind},
                                       {QStringLiteral("DAT_S"), sent},
                                       {QStringLiteral("TYP_NADZOR"), supervision}});
}

} // namespace reptest
