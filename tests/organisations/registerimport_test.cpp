/*
 * Tests how importFolder() reads XML deliveries into the staging tables IP, UL and UL_REAL and
 * keeps their row counts in OB_COUNTS. A StagingEnv supplies a database, an import folder and a
 * log; a test puts files into the folder, runs the import and compares the summary, the log and
 * the stored rows. Small builders of record and file text leave each test to state only what
 * differs. Further tests cover the upgrade of older databases, and the switching of filter indexes
 * and counting triggers off for a large run and on again at its end.
 */
#include "organisations/registerimport.h"
#include "organisations/staging.h"

#include "platform/db/statement.h"
#include "platform/office/xlsx.h"
#include "schema/schema.h"
#include "tests/organisations/stagingfixture.h"
#include "tests/support/processio.h"

#include <QDate>
#include <algorithm>
#include <QDateTime>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <thread>

using namespace taxreg;
using stagingtest::StagingEnv;
using stagingtest::validInn;

namespace {

// These must match the INNs in the fixture files. Ten digits are completed with two check digits
// to an entrepreneur's twelve, nine with one to a legal entity's ten.
const QString kIp1 = validInn(QStringLiteral("2301000001")); // in RIV_basic.xml
const QString kIp2 = validInn(QStringLiteral("2301000002"));
const QString kUl1 = validInn(QStringLiteral("230100001"));  // in RUV_basic.xml

// Runs the import with its own progress object, so a stop or count of an earlier run cannot leak
// in, and leaves the treatment of the filter indexes to the default.
ImportSummary runImport(const StagingEnv& env)
{
    ImportProgress p;
    return importFolder(env.params(), env.importDir(), p);
}

// The column is pasted into the SQL text, so an expression such as count(*) works too; the INN is
// bound as a parameter.
QVariant ipValue(const StagingEnv& env, const QString& column, const QString& inn)
{
    return env.value(QStringLiteral("select ") + column + QStringLiteral(" from IP where INN = :i"),
                     {{QStringLiteral("i"), inn}});
}

QVariant ulValue(const StagingEnv& env, const QString& column, const QString& inn)
{
    return env.value(QStringLiteral("select ") + column + QStringLiteral(" from UL where INN = :i"),
                     {{QStringLiteral("i"), inn}});
}

// One entrepreneur record.
QString ipRecord(const QString& inn, const QString& surname, const QString& dateZap, const QString& extra = {})
{
    // DTREG, standing beside SOSTZAP, is what arrives as DATE_ZAP, the date that decides between
    // versions. Each record ends its line, because tests check line numbers. The four values are
    // filled in by one arg() call, so a percent sign inside one of them is not taken for a place
    // to fill.
    return QStringLiteral("<IP OGRNIP=\"304230100000099\" INN=\"%1\"><FL FAM_FL=\"%2\" NAME_FL=\"Олег\" "
                          "DTSTART=\"01.01.2005\"/><REGEGRIP DTREG=\"%3\"><SOSTZAP/></REGEGRIP>%4</IP>\n")
        .arg(inn, surname, dateZap, extra);
}

// An empty header leaves a blank line and a file without a stamp.
QString egrip(const QString& records, const QString& header = QStringLiteral("<HEADER TIMESTAMP=\"15.07.2013_10.20.30\"/>"))
{
    return QStringLiteral("<EGRIP>\n") + header + QStringLiteral("\n") + records + QStringLiteral("</EGRIP>\n");
}

} // namespace

// ---------------------------------------------------------------- pure rules

TEST(RegisterImportRules, FileKindByName)
{
    // The name decides the kind, and letter case matters: riv1.xml is no delivery. With both marks
    // in a name, RIV goes before RUV.
    struct Case {
        const char* name;
        FileKind kind;
    } cases[] = {
        {"RIV1.xml", FileKind::Entrepreneurs},
        {"VO_RIV_0001_20130715.xml", FileKind::Entrepreneurs},
        {"RUV1.xml", FileKind::LegalEntities},
        {"RIV_RUV_A.xml", FileKind::Entrepreneurs}, // read once, as one kind
        {"notes.xml", FileKind::None},
        {"riv1.xml", FileKind::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fileKindOf(QString::fromLatin1(c.name)), c.kind) << c.name;
}

TEST(RegisterImportRules, HeaderStampIsNormalised)
{
    EXPECT_EQ(parseHeaderStamp(QStringLiteral("15.07.2013_10.20.30")),
              QDateTime(QDate(2013, 7, 15), QTime(10, 20, 30)));
    // Empty text, a missing time, an hour of 25 and another date order all give an invalid stamp,
    // which the caller can test for.
    for (const char* bad : {"", "15.07.2013", "15.07.2013_25.20.30", "2013-07-15T10:20:30"})
        EXPECT_FALSE(parseHeaderStamp(QString::fromLatin1(bad)).isValid()) << bad;
}

TEST(RegisterImportRules, DatesAreReadAsDayMonthYearOnly)
{
    // After trimming, the text must be exactly two, two and four digits with points between, and a
    // real day: 29 February passes in 2024 and not in 2023. Anything else gives a null date, even
    // when a date stands at its beginning.
    struct Case {
        const char* text;
        QDate date;
    } cases[] = {
        {"01.02.2004", QDate(2004, 2, 1)},
        {" 31.12.1999 ", QDate(1999, 12, 31)},
        {"29.02.2024", QDate(2024, 2, 29)},
        {"29.02.2023", QDate()},
        {"32.01.2004", QDate()},
        {"01.13.2004", QDate()},
        {"00.01.2004", QDate()},
        {"01.01.0000", QDate()},
        {"1.02.2004", QDate()},
        {"01.02.04", QDate()},
        {"01-02-2004", QDate()},
        {"2004.02.01", QDate()},
        {"0a.02.2004", QDate()},
        {"01.02.200x", QDate()},
        {"01.02.2004 10:00", QDate()},
        {"", QDate()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseDate(QString::fromLatin1(c.text)), c.date) << c.text;
}

TEST(RegisterImportRules, OtherCodesAreCutOnlyAfterAWholeCode)
{
    RegisterRecord r;
    r.otherCodes = {QStringLiteral("01.11"), QStringLiteral("01.12")};
    // A bar follows the last code as well, so a whole code can be told by its bar.
    EXPECT_EQ(r.okbadO(), QStringLiteral("01.11|01.12|"));

    // 183 codes of five characters fill 1098 characters; the next would pass 1100.
    r.otherCodes.clear();
    // Gives 200 different codes from 10.00 to 11.99, each five characters long.
    for (int i = 0; i < 200; ++i)
        r.otherCodes << QStringLiteral("%1.%2").arg(i / 100 + 10).arg(i % 100, 2, 10, QLatin1Char('0'));
    const QString cut = r.okbadO();
    // With its bar a code takes six characters: 183 of them make 1098, and 184 would make 1104.
    // The list stops at the last whole code instead of filling the remaining two places.
    EXPECT_EQ(cut.size(), 1098);
    EXPECT_TRUE(cut.endsWith(QLatin1Char('|')));
    EXPECT_EQ(cut.count(QLatin1Char('|')), 183);
}

// ---------------------------------------------------------------- mappings

TEST(RegisterImport, EntrepreneurFileMapsTheValueTable)
{
    StagingEnv env;
    env.copyFixture(QStringLiteral("RIV_basic.xml"));
    const ImportSummary s = runImport(env);
    EXPECT_EQ(s.files, 1);
    EXPECT_EQ(s.records, 2);
    EXPECT_EQ(s.added, 2);
    // Holds files refused as a whole; files with single records left out are listed in withSkips.
    EXPECT_TRUE(s.rejected.empty());

    // One row for each column, so a failure names the column whose mapping went wrong.
    struct Case {
        const char* column;
        QVariant expected;
    } cases[] = {
        {"OGRN", QStringLiteral("304230100000011")},
        {"FAM_RUK", QStringLiteral("Иванов")},
        {"NAME_RUK", QStringLiteral("Иван")},
        {"OTCH_RUK", QStringLiteral("Петрович")},
        {"ORGAN_REG", QStringLiteral("ИФНС России № 1 по г. Краснодару")},
        {"SOST", QStringLiteral("Действующий")},
        {"ID_SOST", QStringLiteral("101")},
        {"DAT_REG", QDate(2004, 2, 1)},
        {"DATE_ZAP", QDate(2010, 6, 5)},          // the latest SOSTZAP date
        {"SERIYA_SVIDET", QStringLiteral("23")},  // of the REGEGRIP dated as DTSTART
        {"NOMER_SVIDET", QStringLiteral("000111")},
        {"VID_DEYAT", QStringLiteral("Розничная торговля")},
        {"OKVAD", QStringLiteral("52.11")},
        {"OKBAD_O", QStringLiteral("01.11|01.12|")},
        {"DATE_FNS", QDateTime(QDate(2013, 7, 15), QTime(10, 20, 30))},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ipValue(env, QString::fromLatin1(c.column), kIp1), c.expected) << c.column;

    // The old registration date wins over the start date; a missing attribute is empty.
    EXPECT_EQ(ipValue(env, QStringLiteral("DAT_REG"), kIp2), QVariant(QDate(1999, 3, 3)));
    // A missing attribute is stored as null.
    EXPECT_TRUE(ipValue(env, QStringLiteral("OTCH_RUK"), kIp2).isNull());
    EXPECT_TRUE(ipValue(env, QStringLiteral("OKBAD_O"), kIp2).isNull());

    // In SQL a null in any part makes the whole concatenation null, so this one comparison also
    // proves that all seven address columns are filled.
    EXPECT_EQ(env.value(QStringLiteral("select STREET || '|' || KLADR_STREET || '|' || GOROD || '|' || REGION || '|' || "
                                       "DOM || '|' || KVART || '|' || INDEKS from UL_REAL where INN = :i"),
                        {{QStringLiteral("i"), kIp1}})
                  .toString(),
              QStringLiteral("Красная|230000010000001|Краснодар|Краснодарский край|5|12|350000"));
    // Only the first of the two entrepreneurs gets an address row; a record without an address
    // leaves none.
    EXPECT_EQ(env.count(QStringLiteral("UL_REAL")), 1);
    // The stored count has to match the two rows in IP.
    EXPECT_EQ(env.value(QStringLiteral("select COL from OB_COUNTS where NAME_TABLE = 'IP'")).toLongLong(), 2);
}

TEST(RegisterImport, LegalEntityFileMapsTheValueTable)
{
    StagingEnv env;
    env.copyFixture(QStringLiteral("RUV_basic.xml"));
    const ImportSummary s = runImport(env);
    // The value checks below need the one row to be there.
    ASSERT_EQ(s.added, 1);

    struct Case {
        const char* column;
        QVariant expected;
    } cases[] = {
        {"OGRN", QStringLiteral("1022300000011")},
        {"KPP", QStringLiteral("230101001")},
        {"FULL_NAME", QStringLiteral("Общество с ограниченной ответственностью \"Зверобой\"")},
        {"SOCR_NAME", QStringLiteral("ООО \"Зверобой\"")},
        {"DAT_REG", QDate(2002, 12, 12)},
        {"DT_ABOUT", QDate(2012, 6, 5)}, // latest of three REGEGRUL dates
        {"SOST", QStringLiteral("Действующее")},
        {"ID_SOST", QStringLiteral("1")},
        {"ORGAN_REG", QStringLiteral("ИФНС № 2")},
        {"TEL", QStringLiteral("123456")},
        {"KODGOROD", QStringLiteral("861")},
        {"FAX", QStringLiteral("654321")},
        {"KOD_OPF", QStringLiteral("65")},
        {"INDEKS", QStringLiteral("350001")},
        {"DOM", QStringLiteral("7")},
        {"OKATO", QStringLiteral("03401000000")},
        {"KVART", QStringLiteral("3")},
        {"REGION", QStringLiteral("Краснодарский край")},
        {"RAION", QStringLiteral("Прикубанский")},
        {"GOROD", QStringLiteral("Краснодар")},
        {"STREET", QStringLiteral("Северная")},
        {"KLADR_STREET", QStringLiteral("230000010000002")},
        {"VID_DEYAT", QStringLiteral("Строительство")},
        {"OKVAD", QStringLiteral("45.21")},
        {"DATE_FNS", QDateTime(QDate(2013, 8, 20), QTime(9, 0, 5))},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ulValue(env, QString::fromLatin1(c.column), kUl1), c.expected) << c.column;
    // A legal entity has two addresses: the one in its UL row, with the street checked above, and
    // this separate one in UL_REAL. Mixing them up would put the wrong street here.
    EXPECT_EQ(env.value(QStringLiteral("select STREET || '|' || DOM || '|' || KORP from UL_REAL where INN = :i"),
                        {{QStringLiteral("i"), kUl1}})
                  .toString(),
              QStringLiteral("Мира|1|2"));
}

TEST(RegisterImport, EntrepreneurStatusIsCutLegalEntityStatusKept)
{
    StagingEnv env;
    // Half as long again as the 100 characters that are kept.
    const QString longStatus(150, QChar(0x0416)); // 150 × "Ж"
    const QString inn = validInn(QStringLiteral("2301000077"));
    env.writeXml(QStringLiteral("RIV_status.xml"),
                 egrip(ipRecord(inn, QStringLiteral("Жуков"), QStringLiteral("01.01.2010"),
                                QStringLiteral("<STATUS NAME=\"%1\" ID=\"12345678901234\"/>").arg(longStatus))));
    runImport(env);
    // A status that is too long is shortened and the record kept, unlike a surname over its limit,
    // which costs the whole record.
    EXPECT_EQ(ipValue(env, QStringLiteral("SOST"), inn).toString(), longStatus.left(100));
    // The same holds for the status number: the first ten of its fourteen digits stay.
    EXPECT_EQ(ipValue(env, QStringLiteral("ID_SOST"), inn).toString(), QStringLiteral("1234567890"));
}

// ---------------------------------------------------------------- bad records

TEST(RegisterImport, BadRecordsAreSkippedAloneAndNamed)
{
    const QString good = validInn(QStringLiteral("2301000011"));
    const QString other = validInn(QStringLiteral("2301000012"));
    QString wrongCheck = other;
    // Raises the last of the twelve digits by one, with 9 turning to 0, so the number has the
    // right length and fails only by its check digit.
    wrongCheck[11] = QChar(u'0' + (wrongCheck.at(11).digitValue() + 1) % 10);
    // The message is only a part of the log line, enough to show the cause and, in some cases, the
    // name and value the user needs to find the record. The overlong surname has 101 characters,
    // one more than fits.
    struct Case {
        const char* what;
        QString record;
        QString inMessage;
    } cases[] = {
        {"no INN", QStringLiteral("<IP OGRNIP=\"304000000000777\"><FL FAM_FL=\"Безинн\"/></IP>"),
         QStringLiteral("ОГРН 304000000000777 Безинн: нет ИНН")},
        {"empty INN", QStringLiteral("<IP INN=\"\" OGRNIP=\"304000000000778\"><FL FAM_FL=\"Пустой\"/></IP>"),
         QStringLiteral("нет ИНН")},
        {"INN of a legal entity", ipRecord(validInn(QStringLiteral("230100009")), QStringLiteral("Короткий"),
                                           QStringLiteral("01.01.2010")),
         QStringLiteral("неверный ИНН")},
        {"check digit", ipRecord(wrongCheck, QStringLiteral("Чужой"), QStringLiteral("01.01.2010")),
         QStringLiteral("неверный ИНН: INN=\"") + wrongCheck + QLatin1Char('"')},
        {"a quote in the INN", ipRecord(QStringLiteral("23' or '1'='1"), QStringLiteral("Взлом"), QStringLiteral("01.01.2010")),
         QStringLiteral("неверный ИНН")},
        {"non-date", ipRecord(other, QStringLiteral("Датов"), QStringLiteral("31.02.2010")),
         QStringLiteral("Датов Олег: не дата: DTREG=\"31.02.2010\"")},
        {"too long", ipRecord(other, QString(101, QChar(0x0414)), QStringLiteral("01.01.2010")),
         QStringLiteral("значение длиннее 100 символов: FAM_FL=")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StagingEnv env;
        // The faulty record stands between two good ones, so the test sees both that the rows
        // before it are kept and that reading goes on after it.
        env.writeXml(QStringLiteral("RIV_bad.xml"),
                     egrip(ipRecord(good, QStringLiteral("Хороший"), QStringLiteral("01.01.2010")) + c.record +
                           ipRecord(validInn(QStringLiteral("2301000013")), QStringLiteral("Последний"),
                                    QStringLiteral("01.01.2010"))));
        const ImportSummary s = runImport(env);
        EXPECT_TRUE(s.rejected.empty());
        // The file is taken, with its two good records, and is listed here for the one it lost.
        ASSERT_EQ(s.withSkips.size(), 1u);
        EXPECT_EQ(s.withSkips[0].skipped, 1);
        EXPECT_EQ(s.withSkips[0].imported, 2);
        EXPECT_EQ(env.count(QStringLiteral("IP")), 2); // the records around it are imported
        const QString log = env.logText();
        EXPECT_TRUE(log.contains(QStringLiteral("RIV_bad.xml: запись 2, строка 5, "))) << log.toStdString();
        EXPECT_TRUE(log.contains(c.inMessage)) << log.toStdString();
        // The user is told the same numbers in the closing message.
        EXPECT_TRUE(finalMessage(s).contains(QStringLiteral("RIV_bad.xml: принято 2, пропущено 1")));
    }
}

TEST(RegisterImport, ARowTheDatabaseRefusesIsSkippedAloneAmongMany)
{
    // Forty new entrepreneurs with an address each; the database refuses one row
    // (a new one) and one address (of a row that changes).
    StagingEnv env;
    // These constraints make the database itself refuse a value that the import's own checks let
    // through, so the failure comes only when rows are being written.
    env.exec(QStringLiteral("alter table IP add constraint CK_TEST_IP check (FAM_RUK <> 'Отказ')"));
    env.exec(QStringLiteral("alter table UL_REAL add constraint CK_TEST_REAL check (GOROD <> 'Отказ')"));
    // The number is padded to five digits: 7 gives the stem 2302000007.
    auto inn = [](int i) { return validInn(QStringLiteral("23020%1").arg(i, 5, 10, QLatin1Char('0'))); };
    auto address = [](const QString& city) {
        return QStringLiteral("<ADDRESS_REAL><GOROD NAME=\"%1\"/></ADDRESS_REAL>").arg(city);
    };
    // Both positions have other records on either side, so a batch holding a refused row must
    // still store its neighbours.
    const int refusedRow = 7, refusedAddress = 30;
    // Stores number 30 beforehand with an older date and an address, so that the second file
    // changes this row instead of adding it.
    env.writeXml(QStringLiteral("RIV_1.xml"), egrip(ipRecord(inn(refusedAddress), QStringLiteral("Был"),
                                                              QStringLiteral("01.01.2009"), address(QStringLiteral("Старый")))));
    runImport(env);
    // Leaves only the second file for the next run.
    env.clearImport();
    QString records;
    for (int i = 1; i <= 40; ++i)
        records += ipRecord(inn(i), i == refusedRow ? QStringLiteral("Отказ") : QStringLiteral("Фам%1").arg(i),
                            QStringLiteral("01.01.2010"), address(i == refusedAddress ? QStringLiteral("Отказ") : QStringLiteral("Город%1").arg(i)));
    env.writeXml(QStringLiteral("RIV_2.xml"), egrip(records));
    const ImportSummary s = runImport(env);
    // Of forty records, number 7 is refused and number 30 changes a stored row, which leaves 38
    // new ones.
    EXPECT_EQ(s.added, 38);
    ASSERT_EQ(s.withSkips.size(), 1u);
    // A refused address counts its record as skipped, although the row itself is written.
    EXPECT_EQ(s.withSkips[0].skipped, 2);
    EXPECT_EQ(s.withSkips[0].imported, 38);
    const QString log = env.logText();
    for (int i : {refusedRow, refusedAddress}) {
        // The database's own error is logged first and the line about the skipped record after it,
        // each with what is needed to find the record.
        const qsizetype er = log.indexOf(QStringLiteral("RIV_2.xml IMP ИП:") + inn(i) + QStringLiteral(" Er:"));
        const qsizetype skip = log.indexOf(QStringLiteral("RIV_2.xml: запись %1, ").arg(i));
        EXPECT_GE(er, 0) << i << log.toStdString();
        EXPECT_GT(skip, er) << i;
    }
    // The row stored first and the 38 added; only number 7 is absent.
    EXPECT_EQ(env.count(QStringLiteral("IP")), 39);
    EXPECT_EQ(env.value(QStringLiteral("select COL from OB_COUNTS where NAME_TABLE = 'IP'")).toLongLong(), 39);
    for (int i = 1; i <= 40; ++i) {
        // The changed row whose address was refused keeps its new values, as each record alone would.
        const QVariant city = env.value(QStringLiteral("select GOROD from UL_REAL where INN = :i"), {{QStringLiteral("i"), inn(i)}});
        // Number 30 has no address at all now: the old one went with the change, and its
        // replacement was refused.
        if (i == refusedRow || i == refusedAddress)
            EXPECT_FALSE(city.isValid()) << i;
        else
            EXPECT_EQ(city.toString(), QStringLiteral("Город%1").arg(i)) << i;
        EXPECT_EQ(ipValue(env, QStringLiteral("count(*)"), inn(i)).toInt(), i == refusedRow ? 0 : 1) << i;
    }
    // The row holds the name from the second file, so the failed address did not undo the change.
    EXPECT_EQ(ipValue(env, QStringLiteral("FAM_RUK"), inn(refusedAddress)).toString(), QStringLiteral("Фам30"));
}

// A UTF-8 file may hold characters the staging tables' code page lacks: such
// a record is skipped alone, never stored garbled; the code page's own
// letters arrive intact.
TEST(RegisterImport, ATextOutsideTheCodePageIsSkippedAlone)
{
    StagingEnv env;
    auto inn = [](int i) { return validInn(QStringLiteral("23060%1").arg(i, 5, 10, QLatin1Char('0'))); };
    auto city = [](const QString& name) { return QStringLiteral("<ADDRESS_REAL><GOROD NAME=\"%1\"/></ADDRESS_REAL>").arg(name); };
    // The first record uses letters and signs that windows-1251 has, the second has a foreign
    // letter in its surname, the third has one only in its address, and the fourth is plain and
    // shows that the import goes on.
    const QString records = ipRecord(inn(1), QStringLiteral("Ёжиков №1 «Ъ»"), QStringLiteral("01.01.2010"), city(QStringLiteral("Орёл"))) +
                            ipRecord(inn(2), QStringLiteral("Müller"), QStringLiteral("01.01.2010")) +
                            ipRecord(inn(3), QStringLiteral("Ли"), QStringLiteral("01.01.2010"), city(QStringLiteral("北京"))) +
                            ipRecord(inn(4), QStringLiteral("Щукин"), QStringLiteral("01.01.2010"));
    // Written as bytes, so that the encoding declared in the first line and the one really used
    // are both UTF-8.
    env.writeBytes(QStringLiteral("RIV_utf8.xml"),
                   QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n") + egrip(records).toUtf8());
    const ImportSummary s = runImport(env);
    EXPECT_TRUE(s.rejected.empty());
    ASSERT_EQ(s.withSkips.size(), 1u);
    // The second record for its surname and the third for its city.
    EXPECT_EQ(s.withSkips[0].skipped, 2);
    EXPECT_EQ(s.withSkips[0].imported, 2);
    EXPECT_EQ(ipValue(env, QStringLiteral("FAM_RUK"), inn(1)).toString(), QStringLiteral("Ёжиков №1 «Ъ»"));
    EXPECT_EQ(env.value(QStringLiteral("select GOROD from UL_REAL where INN = :i"), {{QStringLiteral("i"), inn(1)}}).toString(),
              QStringLiteral("Орёл"));
    EXPECT_EQ(ipValue(env, QStringLiteral("FAM_RUK"), inn(4)).toString(), QStringLiteral("Щукин"));
    // The refused row is not stored; a row whose address is refused keeps
    // its values, as when the database refuses an address.
    EXPECT_EQ(ipValue(env, QStringLiteral("count(*)"), inn(2)).toInt(), 0);
    EXPECT_EQ(ipValue(env, QStringLiteral("FAM_RUK"), inn(3)).toString(), QStringLiteral("Ли"));
    // Only the first record's address is stored: the second and fourth carry none, and the third's
    // was refused.
    EXPECT_EQ(env.count(QStringLiteral("UL_REAL")), 1);
    // Three rows, those of records 1, 3 and 4.
    EXPECT_EQ(env.value(QStringLiteral("select COL from OB_COUNTS where NAME_TABLE = 'IP'")).toLongLong(), 3);
    const QString log = env.logText();
    // The log quotes the whole refused value, in characters the table itself could not hold.
    EXPECT_TRUE(log.contains(QStringLiteral("символ вне кодировки windows-1251: \"Müller\""))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("символ вне кодировки windows-1251: \"北京\""))) << log.toStdString();
}

// A column of another character set than windows-1251 (an older staging
// database) takes its texts converted by the database, as before.
TEST(RegisterImport, AColumnOfAnotherCharacterSetTakesItsTextConverted)
{
    StagingEnv env;
    // The column is made anew in UTF-8, while its neighbours keep their character set, so one row
    // mixes both ways of storing text.
    env.exec(QStringLiteral("alter table IP drop NAME_RUK"));
    env.exec(QStringLiteral("alter table IP add NAME_RUK varchar(100) character set UTF8"));
    env.writeXml(QStringLiteral("RIV_1.xml"), egrip(ipRecord(kIp1, QStringLiteral("Ёжиков"), QStringLiteral("01.01.2010"))));
    const ImportSummary s = runImport(env);
    EXPECT_EQ(s.added, 1);
    EXPECT_TRUE(s.withSkips.empty());
    // Both names must be readable, the one in the changed column and the one in the column left as
    // it was.
    EXPECT_EQ(ipValue(env, QStringLiteral("NAME_RUK"), kIp1).toString(), QStringLiteral("Олег"));
    EXPECT_EQ(ipValue(env, QStringLiteral("FAM_RUK"), kIp1).toString(), QStringLiteral("Ёжиков"));
}

TEST(RegisterImport, UnreadableFilesAreRejectedWholeWithTheirLine)
{
    const QString inn = validInn(QStringLiteral("2301000021"));
    const QByteArray head = stagingtest::cp1251(QStringLiteral("<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<EGRIP>\n") +
                                                ipRecord(inn, QStringLiteral("Первый"), QStringLiteral("01.01.2010")));
    // The contents are bytes because some are not valid text in their own encoding: 0x98 is the
    // one byte to which windows-1251 gives no character, and a lone 0xD0 is half a UTF-8 letter.
    struct Case {
        const char* what;
        QByteArray bytes;
        qint64 line;
    } cases[] = {
        {"truncated", head + "<IP INN=\"", 4},
        {"0x98 byte", head + "<IP INN=\"1\"><FL FAM_FL=\"\x98\"/></IP>\n</EGRIP>\n", 4},
        {"empty", QByteArray(), 1},
        {"broken UTF-8", QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<EGRIP>\n<IP INN=\"") +
                             inn.toLatin1() + "\"><FL FAM_FL=\"\xD0\"/></IP>\n</EGRIP>\n",
         3},
        // Forged files are refused as early as they are found, whatever their size.
        {"document type",
         QByteArray("<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<!DOCTYPE EGRIP [<!ENTITY e \"") +
             QByteArray(1 << 20, 'x') + "\">]>\n<EGRIP>&e;</EGRIP>\n",
         2},
        {"an element of 200,000 attributes", head + [] {
             // Builds one start tag with attributes A0 to A199999, all different, so that only
             // their number is unusual.
             QByteArray tag = "<IP";
             for (int k = 0; k < 200000; ++k)
                 tag += " A" + QByteArray::number(k) + "=\"1\"";
             return tag + "/>\n</EGRIP>\n";
         }(),
         4},
        {"a value of 64 MB", head + "<IP INN=\"" + QByteArray(64 << 20, '7') + "\"/>\n</EGRIP>\n", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StagingEnv env;
        env.writeBytes(QStringLiteral("RIV_broken.xml"), c.bytes);
        // Takes the process's read counter before the run. The run may then read at most 16 MiB in
        // all, the database included, so a file with a value of 64 MiB cannot have been read to
        // its end.
        const testing_support::ProcessIo before = testing_support::processIo();
        // A negative value would make the comparison after the run meaningless.
        ASSERT_GE(before.read, 0);
        const ImportSummary s = runImport(env);
        // Refused where the fault stands: the file is not read to its end.
        EXPECT_LE(testing_support::processIo().read - before.read, qint64(16) << 20);
        ASSERT_EQ(s.rejected.size(), 1u);
        EXPECT_EQ(s.rejected[0].file, QStringLiteral("RIV_broken.xml"));
        // The line is part of what the user needs for finding the fault, so it must be the line of
        // the fault and not that of the file's end.
        EXPECT_EQ(s.rejected[0].line, c.line) << s.rejected[0].reason.toStdString();
        // The good record before the fault is gone as well: a refused file is undone as a whole.
        EXPECT_EQ(env.count(QStringLiteral("IP")), 0);
        EXPECT_EQ(env.count(QStringLiteral("UL_REAL")), 0);
        // The count is undone together with the rows.
        EXPECT_EQ(env.value(QStringLiteral("select COL from OB_COUNTS where NAME_TABLE = 'IP'")).toLongLong(), 0);
        EXPECT_EQ(s.added, 0);
        const QString msg = finalMessage(s);
        // The closing message repeats the file and the line.
        EXPECT_TRUE(msg.contains(QStringLiteral(" Файлы:\rRIV_broken.xml (строка %1: ").arg(c.line)));
        EXPECT_TRUE(msg.contains(QStringLiteral(" не могут быть импортированы.")));
        EXPECT_TRUE(env.logText().contains(QStringLiteral("RIV_broken.xml Синтаксическая ошибка:\"")));
    }
}

TEST(RegisterImport, LeavesTheDatabaseWriteModeAsItFoundIt)
{
    for (const bool forced : {true, false}) {
        SCOPED_TRACE(forced ? "forced writes" : "writes through the cache");
        StagingEnv env;
        {
            // Connecting with this parameter set puts the database itself into the mode, as the
            // assertion after it confirms. The block closes that connection before the import
            // opens its own.
            db::ConnectParams p = env.params();
            p.forcedWrites = forced ? 1 : 0;
            db::Database d(p);
            d.connect();
            ASSERT_EQ(d.forcedWrites(), forced);
        }
        env.writeXml(QStringLiteral("RIV_1.xml"), egrip(ipRecord(kIp1, QStringLiteral("Первый"), QStringLiteral("01.01.2010"))));
        const ImportSummary s = runImport(env);
        EXPECT_EQ(s.added, 1);
        EXPECT_TRUE(s.rejected.empty());
        // Asked through a new connection, so the answer is the database's state and not something
        // the run remembered.
        db::Database d(env.params());
        d.connect();
        EXPECT_EQ(d.forcedWrites(), forced);
        EXPECT_EQ(env.count(QStringLiteral("IP")), 1);
    }
}

TEST(RegisterImport, HeaderStampBelongsToItsOwnFile)
{
    StagingEnv env;
    const QString a = validInn(QStringLiteral("2301000031"));
    const QString b = validInn(QStringLiteral("2301000032"));
    env.writeXml(QStringLiteral("RIV_1.xml"), egrip(ipRecord(a, QStringLiteral("Аистов"), QStringLiteral("01.01.2010"))));
    // The second file has no header, while the one before it has a stamp that must not be carried
    // over.
    env.writeXml(QStringLiteral("RIV_2.xml"),
                 egrip(ipRecord(b, QStringLiteral("Бобров"), QStringLiteral("01.01.2010")), QString()));
    runImport(env);
    EXPECT_EQ(ipValue(env, QStringLiteral("DATE_FNS"), a), QVariant(QDateTime(QDate(2013, 7, 15), QTime(10, 20, 30))));
    // Null is right here: the stamp tells the age of the data, and a borrowed one would be false.
    EXPECT_TRUE(ipValue(env, QStringLiteral("DATE_FNS"), b).isNull());
}

TEST(RegisterImport, LaterVersionWinsInAnyOrder)
{
    const QString inn = validInn(QStringLiteral("2301000041"));
    // Makes a version of one and the same INN, with a street of its own, so that the row and the
    // address both show which version won.
    auto version = [&](const QString& surname, const QString& date, const QString& street) {
        return ipRecord(inn, surname, date,
                        QStringLiteral("<ADDRESS_REAL><STREET NAME=\"%1\" KOD_ST=\"1\"/></ADDRESS_REAL>").arg(street));
    };
    // The two versions are a single day apart.
    const QString older = version(QStringLiteral("Старый"), QStringLiteral("01.01.2010"), QStringLiteral("Старая"));
    const QString newer = version(QStringLiteral("Новый"), QStringLiteral("02.01.2010"), QStringLiteral("Новая"));
    struct Case {
        const char* what;
        QStringList files; // one entry per file, in name order
    } cases[] = {
        {"one file, older first", {older + newer}},
        {"one file, newer first", {newer + older}},
        {"two files, older first", {older, newer}},
        {"two files, newer first", {newer, older}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StagingEnv env;
        // Files are numbered in list order, so the order of the names is the order of the case.
        for (int i = 0; i < c.files.size(); ++i)
            env.writeXml(QStringLiteral("RIV_%1.xml").arg(i), egrip(c.files[i]));
        runImport(env);
        EXPECT_EQ(env.count(QStringLiteral("IP")), 1);
        EXPECT_EQ(ipValue(env, QStringLiteral("FAM_RUK"), inn).toString(), QStringLiteral("Новый"));
        // The later date is stored with the name it came with; the two may not come from different
        // versions.
        EXPECT_EQ(ipValue(env, QStringLiteral("DATE_ZAP"), inn), QVariant(QDate(2010, 1, 2)));
        EXPECT_EQ(env.count(QStringLiteral("UL_REAL")), 1);
        // Needs no condition, since a single address row is left; the losing version's street is
        // neither added nor kept.
        EXPECT_EQ(env.value(QStringLiteral("select STREET from UL_REAL")).toString(), QStringLiteral("Новая"));
    }
}

TEST(RegisterImport, StoredRowsAreFoundAmongManyRecords)
{
    // Three hundred records, every third of an INN already stored with an
    // older date (one of them stored with a trailing blank), the rest new;
    // one INN comes twice, older version second.
    StagingEnv env;
    auto inn = [](int i) { return validInn(QStringLiteral("23030%1").arg(i, 5, 10, QLatin1Char('0'))); };
    // Stores the INNs 0, 3, 6 up to 297, a hundred rows. Number 150 gets a blank at its end and
    // must still be recognised as the same INN.
    for (int i = 0; i < 300; i += 3)
        env.exec(QStringLiteral("insert into IP (INN, FAM_RUK, DATE_ZAP) values ('%1%2', 'Был', '01.01.2001')")
                     .arg(inn(i), i == 150 ? QStringLiteral(" ") : QString()));
    QString records;
    for (int i = 0; i < 300; ++i) {
        records += ipRecord(inn(i), QStringLiteral("Стал%1").arg(i), QStringLiteral("01.01.2010"));
        // Number 200 is not among the stored ones, so its older second version meets a row that
        // this same run has just brought.
        if (i == 200)
            records += ipRecord(inn(i), QStringLiteral("Старше"), QStringLiteral("01.01.2009"));
    }
    env.writeXml(QStringLiteral("RIV_1.xml"), egrip(records));
    const ImportSummary s = runImport(env);
    // Of 300 INNs a hundred were stored before, which leaves 200 new ones.
    EXPECT_EQ(s.added, 200);
    // The older version of number 200 adds nothing to this.
    EXPECT_EQ(s.changed, 100);
    EXPECT_TRUE(s.rejected.empty());
    EXPECT_TRUE(s.withSkips.empty());
    EXPECT_EQ(env.count(QStringLiteral("IP")), 300);
    // A stored INN, a new one, the one with the blank, the one that comes twice and the last. SQL
    // comparison ignores blanks at the end, so number 150 is found either way, and its new name
    // proves that the old row was the one changed.
    for (int i : {0, 1, 150, 200, 299})
        EXPECT_EQ(env.value(QStringLiteral("select FAM_RUK from IP where INN = :i"), {{QStringLiteral("i"), inn(i)}}).toString(),
                  QStringLiteral("Стал%1").arg(i))
            << i;
    // On the second run the dates are equal, and an equal date does not count as later.
    const ImportSummary again = runImport(env);
    EXPECT_EQ(again.added, 0);
    EXPECT_EQ(again.changed, 0);
    EXPECT_EQ(env.count(QStringLiteral("IP")), 300);
}

TEST(RegisterImport, AddressesFollowTheWinningVersionAmongManyRecords)
{
    // Three hundred entrepreneurs with an address each around the cases, so
    // that the cases fall into several batches and look-ups; some INNs keep
    // addresses of an earlier import, two of them without their row.
    StagingEnv env;
    // The number is padded to five digits, which keeps the stems at ten.
    auto inn = [](int i) { return validInn(QStringLiteral("23040%1").arg(i, 5, 10, QLatin1Char('0'))); };
    auto address = [](const QString& street) {
        return QStringLiteral("<ADDRESS_REAL><STREET NAME=\"%1\" KOD_ST=\"1\"/></ADDRESS_REAL>").arg(street);
    };
    struct Version {
        const char* date;
        const char* street; // none when null
    };
    // One situation: what the database holds before the import, which versions arrive, and which
    // streets must remain. The position spreads the cases over the file.
    struct Case {
        int at;
        const char* what;
        const char* storedDate;   // the row kept before; none when null
        const char* storedStreet; // its address, or an address without a row
        std::vector<Version> versions;
        bool lastAtTheEnd; // the last version comes after all the others, in a later batch
        const char* streets; // the INN's addresses afterwards
    } cases[] = {
        {10, "a new INN with an address left without its row", nullptr, "Сирота", {{"01.01.2010", "Новая"}}, false, "Новая"},
        {40, "a new INN without an address, one left without its row", nullptr, "Сирота", {{"01.01.2010", nullptr}}, false,
         ""},
        {70, "a later version of a stored row", "01.01.2001", "Старая", {{"01.01.2010", "Новая"}}, false, "Новая"},
        {100, "an earlier version of a stored row", "01.01.2020", "Своя", {{"01.01.2010", "Чужая"}}, false, "Своя"},
        {130, "two versions, older first", nullptr, nullptr, {{"01.01.2009", "Ранняя"}, {"01.01.2010", "Поздняя"}}, false,
         "Поздняя"},
        {160, "two versions, newer first", nullptr, nullptr, {{"01.01.2010", "Поздняя"}, {"01.01.2009", "Ранняя"}}, false,
         "Поздняя"},
        {250, "two versions in different batches", nullptr, nullptr, {{"01.01.2009", "Ранняя"}, {"01.01.2010", "Поздняя"}},
         true, "Поздняя"},
    };
    for (const Case& c : cases) {
        // The row and the address are stored independently, so a case can leave an address that
        // belongs to no row.
        if (c.storedDate)
            env.exec(QStringLiteral("insert into IP (INN, FAM_RUK, DATE_ZAP) values ('%1', 'Был', '%2')")
                         .arg(inn(c.at), QString::fromUtf8(c.storedDate)));
        if (c.storedStreet)
            env.exec(QStringLiteral("insert into UL_REAL (INN, STREET) values ('%1', '%2')")
                         .arg(inn(c.at), QString::fromUtf8(c.storedStreet)));
    }
    // A version without a street gets no address element at all, which is different from an
    // address with an empty street.
    auto versionText = [&](int i, const Version& v) {
        return ipRecord(inn(i), QStringLiteral("Лицо%1").arg(i), QString::fromUtf8(v.date),
                        v.street ? address(QString::fromUtf8(v.street)) : QString());
    };
    // Tail collects the records that must come after all the others.
    QString records, tail;
    int fillers = 0;
    for (int i = 0; i < 300; ++i) {
        // Positions without a case get an ordinary record with an address, and these are counted
        // for the sums below.
        const auto c = std::find_if(std::begin(cases), std::end(cases), [&](const Case& k) { return k.at == i; });
        if (c == std::end(cases)) {
            records += ipRecord(inn(i), QStringLiteral("Лицо%1").arg(i), QStringLiteral("01.01.2010"),
                                address(QStringLiteral("Улица%1").arg(i)));
            ++fillers;
            continue;
        }
        // Only the last version of a case marked for the end goes into the tail. Number 250
        // therefore meets its first version in place and its later one after record 299.
        for (size_t v = 0; v < c->versions.size(); ++v)
            (c->lastAtTheEnd && v + 1 == c->versions.size() ? tail : records) += versionText(i, c->versions[v]);
    }
    env.writeXml(QStringLiteral("RIV_1.xml"), egrip(records + tail));
    // Joins all of an INN's streets in order, so an address left over shows up as a second name;
    // no address gives an empty text.
    auto streets = [&](int i) {
        return env
            .value(QStringLiteral("select list(STREET, ',') from (select STREET from UL_REAL where INN = :i order by STREET)"),
                   {{QStringLiteral("i"), inn(i)}})
            .toString();
    };
    // The second run shows that repeating the file leaves addresses as well as rows alone.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run == 0 ? "first import" : "the same file again");
        const ImportSummary s = runImport(env);
        EXPECT_TRUE(s.rejected.empty());
        EXPECT_TRUE(s.withSkips.empty());
        // Seven cases leave 293 ordinary records. Five cases begin without a stored row, those at
        // 10, 40, 130, 160 and 250, which makes 298 added.
        EXPECT_EQ(s.added, run == 0 ? fillers + 5 : 0);
        EXPECT_EQ(s.changed, run == 0 ? 3 : 0); // the stored row bettered, and the later second versions
        for (const Case& c : cases)
            EXPECT_EQ(streets(c.at), QString::fromUtf8(c.streets)) << c.what;
        // Ordinary records at the beginning, right after a case, near the two-batch case and at
        // the end.
        for (int i : {0, 11, 255, 299})
            EXPECT_EQ(streets(i), QStringLiteral("Улица%1").arg(i)) << i;
        // Every case but the one at 40 ends with one address, so the seven cases give six.
        EXPECT_EQ(env.count(QStringLiteral("UL_REAL")), fillers + 6);
    }
}

TEST(RegisterImport, DatedRecordBeatsUndatedRow)
{
    StagingEnv env;
    const QString inn = validInn(QStringLiteral("2301000051"));
    // The record has no registration element and so no date.
    env.writeXml(QStringLiteral("RIV_1.xml"),
                 egrip(QStringLiteral("<IP INN=\"%1\"><FL FAM_FL=\"Бездатов\"/></IP>").arg(inn)));
    runImport(env);
    EXPECT_TRUE(ipValue(env, QStringLiteral("DATE_ZAP"), inn).isNull());
    // The record is stored all the same; the log says what it lacks.
    EXPECT_TRUE(env.logText().contains(QStringLiteral(" IMP ИП:") + inn +
                                       QStringLiteral(" Err: Недостаточно обязательных полей, отсутствует дата регистрации")));
    env.clearImport();
    env.writeXml(QStringLiteral("RIV_2.xml"), egrip(ipRecord(inn, QStringLiteral("Датов"), QStringLiteral("01.01.2000"))));
    const ImportSummary s = runImport(env);
    // Any date is better than none, even one of the year 2000.
    EXPECT_EQ(s.changed, 1);
    EXPECT_EQ(ipValue(env, QStringLiteral("FAM_RUK"), inn).toString(), QStringLiteral("Датов"));
}

TEST(RegisterImport, SameFilesTwiceChangeAndCountNothing)
{
    StagingEnv env;
    env.copyFixture(QStringLiteral("RIV_basic.xml"));
    env.copyFixture(QStringLiteral("RUV_basic.xml"));
    env.writeXml(QStringLiteral("notes.xml"), QStringLiteral("<notes/>"));
    // The two entrepreneurs and the one legal entity make the three rows added.
    const ImportSummary first = runImport(env);
    EXPECT_EQ(first.files, 2); // notes.xml is neither read nor counted
    EXPECT_EQ(first.added, 3);
    const ImportSummary second = runImport(env);
    // Files and records are counted as handled even when they change nothing.
    EXPECT_EQ(second.files, 2);
    EXPECT_EQ(second.added, 0);
    EXPECT_EQ(second.changed, 0);
    EXPECT_EQ(env.count(QStringLiteral("IP")), 2);
    EXPECT_EQ(env.count(QStringLiteral("UL")), 1);
    // One address from each of the two files, with none doubled by the second run.
    EXPECT_EQ(env.count(QStringLiteral("UL_REAL")), 2);
    EXPECT_EQ(env.value(QStringLiteral("select COL from OB_COUNTS where NAME_TABLE = 'IP'")).toLongLong(), 2);
    EXPECT_EQ(env.value(QStringLiteral("select COL from OB_COUNTS where NAME_TABLE = 'UL'")).toLongLong(), 1);
    // The caller passes the ending of the line; the two blanks before the word for records belong
    // to the expected text.
    EXPECT_EQ(summaryLogLine(second, QStringLiteral("новых(0) изменено(0)")),
              QStringLiteral("-[Импорт] Обработано файлов 2, Обработано записей 3, Добавлено  записей новых(0) изменено(0)"));
}

TEST(RegisterImport, CountsFollowTheCountingTriggersAsTheyAre)
{
    // The row another writer added first is counted by the trigger in every
    // case; the run's rows by the run unless the trigger counts them, so that
    // the counts equal the rows.
    struct Case {
        // Change is a statement run before the import; an empty one leaves the trigger as the
        // upgrade made it.
        const char* name;
        const char* change; // of the IP trigger, before the import
        qint64 ipCount;
    };
    const Case cases[] = {
        {"as made", "", 3},
        {"an older one counting for every writer",
         "CREATE OR ALTER TRIGGER IP_AI0 FOR IP ACTIVE AFTER INSERT POSITION 0 AS begin "
         "update ob_counts set col=col+1 where NAME_TABLE='IP'; end",
         3},
        {"switched off", "ALTER TRIGGER IP_AI0 INACTIVE", 3},
    };
    for (const Case& c : cases) {
        StagingEnv env;
        // Inserted while the trigger is still as made, so in each case the count starts at 1.
        env.exec(QStringLiteral("insert into IP (INN) values ('1')"));
        if (*c.change)
            env.exec(QString::fromLatin1(c.change));
        env.copyFixture(QStringLiteral("RIV_basic.xml"));
        env.copyFixture(QStringLiteral("RUV_basic.xml"));
        // Two rows of IP and one of UL.
        EXPECT_EQ(runImport(env).added, 3) << c.name;
        EXPECT_EQ(runImport(env).added, 0) << c.name;
        EXPECT_EQ(env.count(QStringLiteral("IP")), 3) << c.name;
        // The run has to notice who counts. If it added its own two rows on top of a trigger that
        // counts for every writer, the result would be 5; if it relied on a trigger that is off,
        // it would stay 1.
        EXPECT_EQ(env.value(QStringLiteral("select COL from OB_COUNTS where NAME_TABLE = 'IP'")).toLongLong(), c.ipCount)
            << c.name;
        EXPECT_EQ(env.value(QStringLiteral("select COL from OB_COUNTS where NAME_TABLE = 'UL'")).toLongLong(), 1) << c.name;
    }
}

TEST(StagingUpgrade, AnOlderCountingTriggerIsReplacedOnce)
{
    StagingEnv env;
    // A trigger that lacks the KESTOR_COUNTS text found in the present ones, as an older database
    // may have it.
    env.exec(QStringLiteral("CREATE OR ALTER TRIGGER UL_AD0 FOR UL ACTIVE AFTER DELETE POSITION 0 AS begin "
                            "update ob_counts set col=col-1 where NAME_TABLE='UL'; end"));
    db::Database d(env.params());
    d.connect();
    // Structural tells whether anything had to be altered: the first call replaces the trigger,
    // the second finds nothing to do.
    EXPECT_TRUE(upgradeStaging(d, {}).structural);
    EXPECT_FALSE(upgradeStaging(d, {}).structural);
    d.disconnect();
    // Both triggers whose names begin with UL_A carry the new text, the replaced one for deletes
    // and the one for inserts.
    EXPECT_EQ(env.value(QStringLiteral("select count(*) from rdb$triggers where rdb$trigger_name starting with 'UL_A' and "
                                       "rdb$trigger_source containing 'KESTOR_COUNTS'"))
                  .toInt(),
              2);
    env.exec(QStringLiteral("insert into UL (INN) values ('1')"));
    env.exec(QStringLiteral("insert into UL (INN) values ('2')"));
    env.exec(QStringLiteral("delete from UL where INN = '1'"));
    // Two inserts less one delete leave 1, so the new triggers count in both directions.
    EXPECT_EQ(env.value(QStringLiteral("select COL from OB_COUNTS where NAME_TABLE = 'UL'")).toLongLong(), 1);
}

TEST(RegisterImport, StopBeforeTheRunReadsNoFile)
{
    StagingEnv env;
    env.copyFixture(QStringLiteral("RIV_basic.xml"));
    ImportProgress p;
    // Set before the import begins, so the run must look at it before it opens the first file.
    p.stopRequested = true;
    const ImportSummary s = importFolder(env.params(), env.importDir(), p);
    EXPECT_EQ(s.files, 0);
    EXPECT_EQ(env.count(QStringLiteral("IP")), 0);
    // The message opens with the working time, 13 characters, which means that no list of refused
    // files goes before it.
    EXPECT_EQ(finalMessage(s).left(13), QStringLiteral("Время работы:"));
}

// ---------------------------------------------------------------- upgrade

// The classifier workbook's cells are read only as texts its table holds:
// a name one character longer than the column, or one long shared string
// named by every row, refuses the file with the cell; a name that fits is
// read whole.
TEST(StagingUpgrade, AClassifierCellLongerThanItsColumnRefusesTheFile)
{
    // Refusal holds the end of the expected error; empty means that the file must be accepted.
    struct Case {
        const char* name;
        QString text; // the name of every row
        QString refusal;
    };
    const Case cases[] = {
        {"500 characters", QString(500, QChar(0x0416)), {}},
        {"501 characters", QString(501, QChar(0x0416)), QStringLiteral("ячейка C2: текст длиннее 500 знаков")},
        {"one mebibyte", QStringLiteral(" ") + QString(1 << 20, QLatin1Char('x')),
         QStringLiteral("ячейка C2: текст длиннее 500 знаков")},
    };
    QTemporaryDir dir;
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        office::Xlsx x;
        x.create();
        // Fifty rows from row 2 on, since row 1 is the place of the headings. The name goes into
        // column 3, which is column C of the sheet.
        for (int r = 2; r <= 51; ++r) {
            x.setValue(1, r, 1, r);
            x.setText(1, r, 2, QStringLiteral("01.%1").arg(r));
            x.setText(1, r, 3, c.text);
        }
        // Each case writes a file of its own.
        const QString path = dir.filePath(QStringLiteral("okved%1.xlsx").arg(++n));
        QString error;
        ASSERT_TRUE(x.saveAs(path, &error)) << error.toStdString();
        QStringList bad;
        error.clear();
        // Rows with faults of their own go into bad, while a fault that refuses the file goes into
        // error; this test expects only the second kind.
        const std::vector<ClassifierRow> rows = readClassifier(path, &bad, &error);
        EXPECT_TRUE(bad.isEmpty());
        if (c.refusal.isEmpty()) {
            EXPECT_TRUE(error.isEmpty()) << error.toStdString();
            ASSERT_EQ(rows.size(), 50u);
            // The last row is looked at because it shows that the name is whole even at the end.
            EXPECT_EQ(rows.back().name, c.text);
        } else {
            // All fifty rows have the same fault, but reading stops at the first, cell C2.
            EXPECT_EQ(error, QStringLiteral("Файл ") + path + QStringLiteral(" не принят: ") + c.refusal);
            // A refused file gives no rows at all, so a part of the classifier cannot be taken for
            // the whole.
            EXPECT_TRUE(rows.empty());
        }
    }
}

TEST(StagingUpgrade, BringsABareDatabaseUpToDateOnce)
{
    StagingEnv env(false);
    // This row is there before any counting trigger, so the upgrade has to take it into the count
    // itself.
    env.exec(QStringLiteral("insert into IP (INN, FAM_RUK) values ('1', 'Был')"));
    db::Database d(env.params());
    d.connect();
    // The second name holds quotation marks and an apostrophe, and its type is null; both must
    // pass through unharmed.
    std::vector<ClassifierRow> rows{{1, QStringLiteral("01.11"), QStringLiteral("Выращивание"), 7},
                                    {2, QStringLiteral("52.11"), QStringLiteral("Магазин \"Д'Артаньян\""), QVariant()}};
    const UpgradeReport first = upgradeStaging(d, rows);
    EXPECT_TRUE(first.structural);
    // Columns that later versions of the import write, and without which whole files would fail.
    for (const char* col : {"ID_SOST", "DATE_ZAP", "DATE_FNS", "VID_DEYAT", "OKVAD", "OKBAD_O"})
        EXPECT_TRUE(d.hasColumn(QStringLiteral("IP"), QString::fromLatin1(col))) << col;
    for (const char* col : {"KOD_OPF", "OKATO", "DT_ABOUT", "DATE_FNS", "RAION", "NASPUNKT", "OKVAD", "ID_SOST", "OKBAD_O"})
        EXPECT_TRUE(d.hasColumn(QStringLiteral("UL"), QString::fromLatin1(col))) << col;
    EXPECT_TRUE(d.hasTable(QStringLiteral("UL_REAL")));
    d.disconnect();
    EXPECT_EQ(env.value(QStringLiteral("select NAME from OKVED where ID = 2")).toString(),
              QStringLiteral("Магазин \"Д'Артаньян\""));
    // One row, the one stored before the upgrade.
    EXPECT_EQ(env.value(QStringLiteral("select COL from OB_COUNTS where NAME_TABLE = 'IP'")).toLongLong(), 1);
    for (const char* ix : {"IP_IDX1", "UL_IDX1", "UL_NASPUNKT", "OKVED_IDX1", "IP_UP_FAM_RUK"})
        EXPECT_EQ(env.value(QStringLiteral("select count(*) from rdb$indices where rdb$index_name = :n"),
                            {{QStringLiteral("n"), QString::fromLatin1(ix)}})
                      .toInt(),
                  1)
            << ix;
    const QString log = env.logText();
    // The heading is the mark of one upgrade in the log.
    EXPECT_EQ(log.count(QStringLiteral("__ Обновление БАЗЫ __")), 1);

    // The triggers keep the counts from now on.
    env.exec(QStringLiteral("insert into IP (INN) values ('2')"));
    env.exec(QStringLiteral("delete from IP where INN = '1'"));
    // From 1, one insert and one delete lead back to 1.
    EXPECT_EQ(env.value(QStringLiteral("select COL from OB_COUNTS where NAME_TABLE = 'IP'")).toLongLong(), 1);

    // Up to date: nothing more is written to the log.
    d.connect();
    const UpgradeReport second = upgradeStaging(d, rows);
    d.disconnect();
    EXPECT_FALSE(second.structural);
    EXPECT_EQ(env.logText().count(QStringLiteral("__ Обновление БАЗЫ __")), 1);
}

TEST(StagingUpgrade, UnindexedClassifierKeepsItsRowsAndGetsItsIndex)
{
    StagingEnv env(false);
    // The table exists already, but without its index, so the upgrade cannot treat it as simply
    // missing.
    env.exec(QStringLiteral("CREATE TABLE OKVED (ID INTEGER, COD VARCHAR(50), NAME VARCHAR(500), COD_TIP INTEGER)"));
    env.exec(QStringLiteral("insert into OKVED (ID, COD, NAME) values (5, '45.21', 'Строительство')"));
    env.upgrade();
    // The upgrade adds the index to the table it finds, and the row stays.
    EXPECT_EQ(env.count(QStringLiteral("OKVED")), 1);
    EXPECT_EQ(env.value(QStringLiteral("select count(*) from rdb$indices where rdb$index_name = 'OKVED_IDX1'")).toInt(), 1);
}

TEST(StagingUpgrade, StagingPathFromTheSettings)
{
    StagingEnv env;
    // With no path in the settings, XML.GDB is taken from the main database's folder. The drive
    // letter is replaced by the environment's root and the backslashes turn round.
    EXPECT_EQ(stagingPathFrom(QString(), QStringLiteral("D:\\base\\MAIN.GDB")), env.root() + QStringLiteral("/base/XML.GDB"));
    // A path that is given wins over the main database's place.
    EXPECT_EQ(stagingPathFrom(QStringLiteral("C:\\GPN\\X.GDB"), QStringLiteral("D:\\base\\MAIN.GDB")),
              env.root() + QStringLiteral("/GPN/X.GDB"));
    // A path with a server name belongs to that server and is left as it is.
    EXPECT_EQ(stagingPathFrom(QStringLiteral("srv:/data/XML.GDB"), QString()), QStringLiteral("srv:/data/XML.GDB"));
}

TEST(RegisterImport, DemonstrationFilesImportWithTheirOneLaterVersionAndOneBadRecord)
{
    StagingEnv env;
    schema::writeDemoImportFiles(env.root());
    const ImportSummary s = runImport(env);
    EXPECT_TRUE(s.rejected.empty());
    EXPECT_EQ(s.files, 2);
    EXPECT_EQ(env.count(QStringLiteral("IP")), 30);
    EXPECT_EQ(env.count(QStringLiteral("UL")), 24);
    // One later version for each kind would give this number; the two are changes to rows that
    // this same run has added.
    EXPECT_EQ(s.changed, 2);
    ASSERT_EQ(s.withSkips.size(), 2u);
    // Both files are listed, and the sum is two, so each lost exactly one record.
    EXPECT_EQ(s.withSkips[0].skipped + s.withSkips[1].skipped, 2);

    QStringList bad;
    QString error;
    const std::vector<ClassifierRow> rows = readClassifier(classifierWorkbookPath(), &bad, &error);
    // Checked here so that the count after the upgrade can be compared with it.
    EXPECT_EQ(rows.size(), 12u);
    EXPECT_TRUE(bad.isEmpty());
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    db::Database d(env.params());
    d.connect();
    // Called without rows, and OKVED still ends up with the workbook's twelve.
    const UpgradeReport rep = upgradeStaging(d);
    d.disconnect();
    EXPECT_TRUE(rep.structural);
    EXPECT_EQ(env.count(QStringLiteral("OKVED")), 12);
}

// ---------------------------------------------------------------- large deliveries

namespace {

// Filter indexes of IP and UL switched off now.
int inactiveFilterIndexes(const StagingEnv& env)
{
    // The system table may hold null for an index that was not switched off, and coalesce counts
    // that as active.
    return env
        .value(QStringLiteral("select count(*) from rdb$indices where rdb$relation_name in ('IP', 'UL') and "
                               "coalesce(rdb$index_inactive, 0) = 1"))
        .toInt();
}

// The window's surname filter: the row count and whether its expression index serves it.
std::pair<int, bool> surnameFilter(const StagingEnv& env, const QString& prefix)
{
    // Opens its own connection, so the filter is planned from the indexes as they are now.
    db::Database d(env.params());
    d.connect();
    std::pair<int, bool> result;
    db::inTransaction(d, db::ReadCommitted | db::RecVersion | db::ReadOnly, [&](db::Transaction& tr) {
        db::Statement q(d, tr, QStringLiteral("select count(*) from IP where UPPER(FAM_RUK) STARTING WITH :p"));
        // The plan is known once the statement is prepared, before it runs. The index can serve
        // only if the condition uses the same expression as the index, so the text of the query
        // matters.
        result.second = q.plan().contains(QStringLiteral("IP_UP_FAM_RUK"));
        // Only the column is put into capitals, so the caller must give the prefix in capitals.
        q.setParam(0, prefix);
        q.executeSingle();
        result.first = q.value(0).toInt();
    });
    return result;
}

// Counts the triggers of both tables that are off, with null again meaning active.
int inactiveCountingTriggers(const StagingEnv& env)
{
    return env
        .value(QStringLiteral("select count(*) from rdb$triggers where rdb$relation_name in ('IP', 'UL') and "
                               "coalesce(rdb$trigger_inactive, 0) = 1"))
        .toInt();
}

// Compares the counts with the rows themselves, so it holds whatever was imported and whoever did
// the counting.
void expectCountsEqualRows(const StagingEnv& env)
{
    EXPECT_EQ(env.value(QStringLiteral("select COL from OB_COUNTS where NAME_TABLE = 'IP'")).toLongLong(),
              env.count(QStringLiteral("IP")));
    EXPECT_EQ(env.value(QStringLiteral("select COL from OB_COUNTS where NAME_TABLE = 'UL'")).toLongLong(),
              env.count(QStringLiteral("UL")));
}

// A row of IP and one of UL written by another writer are counted by the triggers.
void expectOtherWritersCounted(const StagingEnv& env)
{
    // The surname also answers the filter used elsewhere, so a test that counts surnames does that
    // before calling this.
    env.exec(QStringLiteral("insert into IP (INN, FAM_RUK) values ('1', 'Щукин')"));
    env.exec(QStringLiteral("insert into UL (INN, FULL_NAME) values ('2', 'ООО')"));
    expectCountsEqualRows(env);
}

// The phrases that end in a colon are followed in the log by the names concerned; a check can add
// the first name to see that it stands right there.
const QString kSwitchedOff = QStringLiteral("Индексы фильтров отключены на время импорта: ");
const QString kNotSwitchedOff = QStringLiteral("Индексы фильтров не отключены: ");
const QString kRebuilt = QStringLiteral("Индексы фильтров перестроены");
const QString kLeftOff = QStringLiteral("Индексы фильтров не включены");
const QString kTriggersOff = QStringLiteral("Триггеры счётчиков отключены на время импорта: ");

} // namespace

TEST(RegisterImportRules, LargeDeliveryByItsSizeAgainstTheTable)
{
    // A mebibyte, so 10 of them are 10,485,760 bytes.
    const qint64 mb = 1 << 20;
    // The cases fix two limits: at least 10 MiB, and at least 1024 bytes of delivery for each row
    // already stored. 300 MiB over 300,000 rows is about 1048 bytes a row and counts as large;
    // over 310,000 rows it is about 1014 and does not. 10 MiB over 10,240 rows is exactly 1024 and
    // still counts.
    struct Case {
        qint64 bytes, rows;
        bool large;
    } cases[] = {
        {0, 0, false},           {9 * mb, 0, false},         {10 * mb, 0, true},         {300 * mb, 0, true},
        {300 * mb, 300000, true}, {300 * mb, 310000, false}, {100 * mb, 2000000, false}, {10 * mb, 10240, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(largeDelivery(c.bytes, c.rows), c.large) << c.bytes << " bytes, " << c.rows << " rows";
}

TEST(StagingUpgrade, FilterIndexesAreAllButTheInnLookUps)
{
    // The order is compared too; the log's list of indexes begins with the first of these.
    EXPECT_EQ(filterIndexes(QStringLiteral("IP")),
              QStringList({QStringLiteral("IP_OGRN"), QStringLiteral("IP_FAM_RUK"), QStringLiteral("IP_ORGAN_REG"),
                           QStringLiteral("IP_UP_FAM_RUK"), QStringLiteral("IP_UP_ORGAN_REG")}));
    const QStringList ul = filterIndexes(QStringLiteral("UL"));
    // With the five of IP this makes the 17 that another test expects to find switched off.
    EXPECT_EQ(ul.size(), 12);
    // The index for looking up by INN must stay on during a run, because the import itself
    // searches with it.
    EXPECT_FALSE(ul.contains(QStringLiteral("UL_IDX1")));
    EXPECT_TRUE(ul.contains(QStringLiteral("UL_UP_NASPUNKT")));
    EXPECT_TRUE(filterIndexes(QStringLiteral("UL_REAL")).isEmpty());
}

// Switched off for the run, the filter indexes are on again however it
// ends, serve the window's filters and the counts equal the rows.
TEST(RegisterImport, FilterIndexesOffForALargeRunAndOnAgainAtEveryEnd)
{
    // A case gives the mode asked for, whether a broken file is added, and whether the indexes are
    // expected to go off.
    struct Case {
        const char* what;
        FilterIndexes mode;
        bool broken; // a file rejected (rolled back)
        bool off;    // switched off for the run
    } cases[] = {
        {"switched off, files sound", FilterIndexes::Suspend, false, true},
        {"switched off, a file rejected", FilterIndexes::Suspend, true, true},
        {"small delivery", FilterIndexes::BySize, false, false},
        {"kept up", FilterIndexes::Keep, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StagingEnv env;
        env.copyFixture(QStringLiteral("RIV_basic.xml"));
        env.copyFixture(QStringLiteral("RUV_basic.xml"));
        // Two surnames that differ in case and ending, so that the filter by capitals has
        // something to find in both.
        env.writeXml(QStringLiteral("RIV_more.xml"),
                     egrip(ipRecord(validInn(QStringLiteral("2301000051")), QStringLiteral("Щукин"), QStringLiteral("01.01.2010")) +
                           ipRecord(validInn(QStringLiteral("2301000052")), QStringLiteral("щукина"), QStringLiteral("01.01.2010"))));
        // By its name this file comes after the sound RIV files, so their rows are already written
        // when it fails.
        if (c.broken)
            env.writeBytes(QStringLiteral("RIV_zbroken.xml"), stagingtest::cp1251(QStringLiteral(
                                                                   "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<EGRIP>\n")) +
                                                                   "<IP INN=\"");
        ImportProgress p;
        const ImportSummary s = importFolder(env.params(), env.importDir(), p, c.mode);
        EXPECT_EQ(s.rejected.size(), c.broken ? 1u : 0u);
        // Two from each of the RIV files and one legal entity; the broken file adds nothing and
        // takes nothing away.
        EXPECT_EQ(s.added, 5);
        // Whatever the case, no index may be off after the run.
        EXPECT_EQ(inactiveFilterIndexes(env), 0);
        const QString log = env.logText();
        // The beginning of the list is enough to tell that the switching off took place.
        EXPECT_EQ(log.contains(kSwitchedOff + QStringLiteral("IP_OGRN")), c.off);
        EXPECT_EQ(log.contains(kRebuilt), c.off);
        EXPECT_FALSE(log.contains(kNotSwitchedOff));
        // The counting triggers too, for the kinds whose indexes went off.
        EXPECT_EQ(log.contains(kTriggersOff + QStringLiteral("IP_AI0, UL_AI0")), c.off);
        EXPECT_EQ(inactiveCountingTriggers(env), 0);
        // The prefix finds both spellings, and the query must run through the rebuilt index, which
        // shows that the index is usable and not only marked as on.
        const auto [rows, indexed] = surnameFilter(env, QStringLiteral("ЩУКИН"));
        EXPECT_EQ(rows, 2);
        EXPECT_TRUE(indexed);
        expectCountsEqualRows(env);
        // ... and count other writers' rows again.
        expectOtherWritersCounted(env);
    }
}

// A counting trigger found off (a run killed before switching it on) is
// switched on by the next upgrade, as the module connects.
TEST(RegisterImport, CountingTriggersLeftOffAreSwitchedOnByTheNextUpgrade)
{
    StagingEnv env;
    env.exec(QStringLiteral("ALTER TRIGGER IP_AI0 INACTIVE"));
    env.exec(QStringLiteral("ALTER TRIGGER UL_AI0 INACTIVE"));
    // Makes sure that the starting state is really the one to be repaired.
    EXPECT_EQ(inactiveCountingTriggers(env), 2);
    const UpgradeReport rep = env.upgrade();
    // An empty note means that the upgrade met nothing it had to report.
    EXPECT_TRUE(rep.note.isEmpty()) << rep.note.toStdString();
    EXPECT_EQ(inactiveCountingTriggers(env), 0);
    // Each repair leaves its statement in the log.
    EXPECT_TRUE(env.logText().contains(QStringLiteral("ALTER TRIGGER IP_AI0 ACTIVE")));
    EXPECT_TRUE(env.logText().contains(QStringLiteral("ALTER TRIGGER UL_AI0 ACTIVE")));
    expectOtherWritersCounted(env);
}

// A stop asked for while the run starts: whatever it caught, the indexes
// are on at the end and the counts equal the rows.
TEST(RegisterImport, FilterIndexesOnAgainAfterAStop)
{
    StagingEnv env;
    env.copyFixture(QStringLiteral("RIV_basic.xml"));
    env.copyFixture(QStringLiteral("RUV_basic.xml"));
    ImportProgress p;
    // The environment and the progress object are used by both threads; join() comes before either
    // goes out of scope.
    std::thread run([&] { importFolder(env.params(), env.importDir(), p, FilterIndexes::Suspend); });
    // The stop may land before the run has begun or in the middle of it, so the checks below claim
    // only what holds for each of these moments.
    p.stopRequested = true;
    run.join();
    // At most the file in hand is finished.
    EXPECT_LE(p.files.load(), 1);
    EXPECT_EQ(inactiveFilterIndexes(env), 0);
    expectCountsEqualRows(env);
}

// Another attachment changing one of them: the run keeps them up, says
// nothing to the user and logs why.
TEST(RegisterImport, FilterIndexesThatCannotBeSwitchedOffAreKeptUp)
{
    StagingEnv env;
    env.copyFixture(QStringLiteral("RIV_basic.xml"));
    db::Database other(env.params());
    other.connect();
    // The transaction stays open while the import runs, and its change of the index is
    // uncommitted; that is what keeps the run from switching the index off.
    db::Transaction ddl(other, db::ReadCommitted | db::RecVersion | db::Wait);
    db::Statement alter(other, ddl);
    alter.setSqlRaw(QStringLiteral("ALTER INDEX IP_UP_FAM_RUK ACTIVE"));
    alter.execute();
    ImportProgress p;
    const ImportSummary s = importFolder(env.params(), env.importDir(), p, FilterIndexes::Suspend);
    // Undone only after the import has ended, so that the conflict lasts through the whole run.
    ddl.rollback();
    EXPECT_TRUE(s.rejected.empty());
    // The import goes on with the indexes in place, only slower.
    EXPECT_EQ(s.added, 2);
    // The message begins with the working time, so the user sees no complaint.
    EXPECT_EQ(finalMessage(s).left(13), QStringLiteral("Время работы:"));
    EXPECT_TRUE(env.logText().contains(kNotSwitchedOff));
    // All or nothing: one index that cannot be switched off leaves the others on as well.
    EXPECT_FALSE(env.logText().contains(kSwitchedOff));
    EXPECT_EQ(inactiveFilterIndexes(env), 0);
    expectCountsEqualRows(env);
}

// One left off (the rebuild refused at the run's end while another
// attachment had rows of the table uncommitted, or the run killed) is
// switched on by the next upgrade, as the module connects.
TEST(RegisterImport, FilterIndexesLeftOffAreSwitchedOnByTheNextUpgrade)
{
    StagingEnv env;
    env.copyFixture(QStringLiteral("RIV_basic.xml"));
    // The row that the other connection is going to change; it must exist before the import
    // starts.
    env.exec(QStringLiteral("insert into IP (INN, FAM_RUK) values ('1', 'Щукин')"));
    db::Database other(env.params());
    other.connect();
    db::Transaction writing(other, db::ReadCommitted | db::RecVersion | db::Wait);
    // The change is left uncommitted, and this is what stands in the way of rebuilding the indexes
    // at the end of the run.
    db::Statement(other, writing, QStringLiteral("update IP set FAM_RUK = 'Щукина' where INN = '1'")).execute();
    ImportProgress p;
    const ImportSummary s = importFolder(env.params(), env.importDir(), p, FilterIndexes::Suspend);
    // The data are imported whole, although the indexes stay off.
    EXPECT_EQ(s.added, 2);
    EXPECT_TRUE(env.logText().contains(kLeftOff));
    // The five of IP; the delivery held no legal entities, so those of UL were left alone.
    EXPECT_EQ(inactiveFilterIndexes(env), 5);
    // Ends what blocks the table, so that the later upgrade can succeed.
    writing.commit();
    other.disconnect();
    expectCountsEqualRows(env);
    // The filter still finds the row without its index, so only the count is checked here and not
    // the plan.
    EXPECT_EQ(surnameFilter(env, QStringLiteral("ЩУКИН")).first, 1);

    // A killed run leaves those of UL off too.
    for (const QString& name : filterIndexes(QStringLiteral("UL")))
        env.exec(QStringLiteral("ALTER INDEX ") + name + QStringLiteral(" INACTIVE"));
    // The five of IP still off and the twelve of UL.
    EXPECT_EQ(inactiveFilterIndexes(env), 17);
    const UpgradeReport rep = env.upgrade();
    EXPECT_TRUE(rep.note.isEmpty()) << rep.note.toStdString();
    EXPECT_EQ(inactiveFilterIndexes(env), 0);
    // One of UL stands for the rest; the count above shows that none is left off.
    EXPECT_TRUE(env.logText().contains(QStringLiteral("ALTER INDEX UL_UP_GOROD ACTIVE")));
    const auto [rows, indexed] = surnameFilter(env, QStringLiteral("ЩУКИН"));
    EXPECT_EQ(rows, 1);
    EXPECT_TRUE(indexed);
}

// A delivery large by its size into a table that already has rows: the
// filter indexes go off only when the run writes much of it. Delivered
// again unchanged, or with one record later, it rebuilds nothing; with
// every record later they go off at its first write, beside the file's
// transaction, and are on again at its end.
TEST(RegisterImport, FilterIndexesOfAFilledTableGoOffOnlyForAManyWritesDelivery)
{
    // 24 entrepreneurs padded to 12 MB: a large delivery by its size.
    const QString pad = QStringLiteral("<NOTE TEXT=\"%1\"/>").arg(QString(500 * 1024, QLatin1Char('x')));
    // Two digits are enough for the 24 numbers.
    auto inn = [](int i) { return validInn(QStringLiteral("23010002%1").arg(i, 2, 10, QLatin1Char('0'))); };
    // Makes the same delivery with the first laterCount records carrying the later date; the
    // others keep 1 February 2013. Odd numbers are called Щукин, which gives twelve of them.
    auto delivery = [&](const QString& later, int laterCount) {
        QString records;
        for (int i = 0; i < 24; ++i)
            records += ipRecord(inn(i), i % 2 ? QStringLiteral("Щукин") : QStringLiteral("Орлов"),
                                i < laterCount ? later : QStringLiteral("01.02.2013"), pad);
        return egrip(records);
    };
    StagingEnv env;
    // The first delivery meets an empty table, so its size alone is enough for switching off.
    env.writeXml(QStringLiteral("RIV_big.xml"), delivery({}, 0));
    ASSERT_EQ(runImport(env).added, 24);
    EXPECT_TRUE(env.logText().contains(kSwitchedOff + QStringLiteral("IP_OGRN")));
    // The steps build on one another: each delivery meets the rows that the step before it left.
    struct Step {
        const char* what;
        const char* later;
        int laterCount;
        bool off;
    } steps[] = {
        {"delivered again", "01.02.2013", 0, false},
        {"one record later", "01.03.2014", 1, false},
        {"every record later", "01.04.2015", 24, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // Replaces the file under the same name, so each run reads just one delivery.
        env.writeXml(QStringLiteral("RIV_big.xml"), delivery(QString::fromLatin1(step.later), step.laterCount));
        // The log keeps growing, so its length is noted here and only what this run adds is
        // judged.
        const qsizetype logged = env.logText().size();
        const ImportSummary s = runImport(env);
        EXPECT_TRUE(s.rejected.empty());
        EXPECT_EQ(s.added, 0);
        // Only records with a later date than the stored one are written again.
        EXPECT_EQ(s.changed, step.laterCount);
        const QString log = env.logText().mid(logged);
        // By size each of the three would be large against only 24 rows; what differs is how much
        // is written, and that is what decides.
        EXPECT_EQ(log.contains(kSwitchedOff + QStringLiteral("IP_OGRN")), step.off) << log.toStdString();
        EXPECT_EQ(log.contains(kRebuilt), step.off);
        EXPECT_FALSE(log.contains(kNotSwitchedOff)) << log.toStdString();
        EXPECT_EQ(inactiveFilterIndexes(env), 0);
        // Record 0 is the first to get the later date, so it shows in each step whether the change
        // arrived.
        EXPECT_EQ(ipValue(env, QStringLiteral("DATE_ZAP"), inn(0)).toDate(),
                  QDate::fromString(QString::fromLatin1(step.laterCount > 0 ? step.later : "01.02.2013"),
                                    QStringLiteral("dd.MM.yyyy")));
        const auto [rows, indexed] = surnameFilter(env, QStringLiteral("ЩУКИН"));
        EXPECT_EQ(rows, 12);
        EXPECT_TRUE(indexed);
        expectCountsEqualRows(env);
    }
}

// ---------------------------------------------------------------- a first import

TEST(RegisterImportRules, WrittenInnsNeverForgetAndRarelyImagine)
{
    // Remembers INNs approximately: it may say yes to one it was not given, which costs a look-up
    // in vain, but it may not say no to one it was given, since the import would then take its own
    // row for a new one.
    WrittenInns seen;
    auto inn = [](int i) { return QStringLiteral("77%1").arg(i, 10, 10, QLatin1Char('0')); };
    // Adds the even numbers only; the odd ones are for finding false answers.
    for (int i = 0; i < 300000; i += 2)
        seen.add(inn(i));
    int imagined = 0;
    // An even number answered with no ends the test at once, while a wrong yes for an odd number
    // is only counted.
    for (int i = 0; i < 300000; ++i) {
        if (i % 2 == 0)
            ASSERT_TRUE(seen.mayHave(inn(i))) << i;
        else if (seen.mayHave(inn(i)))
            ++imagined;
    }
    // There are 150,000 odd numbers, so 150 is one in a thousand.
    EXPECT_LT(imagined, 150); // under one in a thousand
    // With nothing added the answer is no, and so an empty database asks for no look-ups.
    EXPECT_FALSE(WrittenInns().mayHave(inn(0)));
}

// Into an empty staging database the run looks up only INNs it has written
// itself: versions of one INN across batches and files still meet, for row
// and address.
TEST(RegisterImport, AFirstImportFindsItsOwnRowsAcrossBatchesAndFiles)
{
    StagingEnv env;
    auto inn = [](int i) { return validInn(QStringLiteral("23050%1").arg(i, 5, 10, QLatin1Char('0'))); };
    // The street repeats the surname, so row and address can be checked against the same word.
    auto record = [&](int i, const QString& surname, const QString& date) {
        return ipRecord(inn(i), surname, date,
                        QStringLiteral("<ADDRESS_REAL><STREET NAME=\"%1\" KOD_ST=\"1\"/></ADDRESS_REAL>").arg(surname));
    };
    QString first, second;
    // Enough records that those added after the loop are far away from the ones they belong to.
    for (int i = 0; i < 600; ++i)
        first += record(i, QStringLiteral("Был%1").arg(i), QStringLiteral("01.01.2010"));
    // Far beyond a batch in the same file: a later version and an earlier one.
    first += record(10, QStringLiteral("Стал10"), QStringLiteral("02.01.2010"));
    // An earlier version, which must lose to the row written before it in this run.
    first += record(20, QStringLiteral("Старше20"), QStringLiteral("01.01.2009"));
    // In the next file.
    second += record(30, QStringLiteral("Стал30"), QStringLiteral("02.01.2010"));
    // An INN that neither file had before, so a new row is also seen in the second file.
    second += record(700, QStringLiteral("Новый700"), QStringLiteral("01.01.2010"));
    env.writeXml(QStringLiteral("RIV_1.xml"), egrip(first));
    env.writeXml(QStringLiteral("RIV_2.xml"), egrip(second));
    const ImportSummary s = runImport(env);
    // The 600 of the first file and number 700.
    EXPECT_EQ(s.added, 601);
    // Numbers 10 and 30; the older version of 20 is passed over.
    EXPECT_EQ(s.changed, 2);
    EXPECT_EQ(env.count(QStringLiteral("IP")), 601);
    EXPECT_EQ(env.count(QStringLiteral("UL_REAL")), 601);
    // One INN left alone, then the later version in the same file, the earlier one, the later one
    // in the next file, and the new one.
    const std::pair<int, const char*> expected[] = {{0, "Был0"}, {10, "Стал10"}, {20, "Был20"}, {30, "Стал30"}, {700, "Новый700"}};
    for (const auto& [i, surname] : expected) {
        EXPECT_EQ(ipValue(env, QStringLiteral("FAM_RUK"), inn(i)).toString(), QString::fromUtf8(surname)) << i;
        EXPECT_EQ(env.value(QStringLiteral("select STREET from UL_REAL where INN = :i"), {{QStringLiteral("i"), inn(i)}}).toString(),
                  QString::fromUtf8(surname))
            << i;
    }
    expectCountsEqualRows(env);
    // By now the database is no longer empty, so this run has to find its rows by looking them up
    // there.
    const ImportSummary again = runImport(env);
    EXPECT_EQ(again.added, 0);
    EXPECT_EQ(again.changed, 0);
    EXPECT_EQ(env.count(QStringLiteral("IP")), 601);
}

// What the log and the final message say of a file: one without a header is
// named in a warning line (its rows imported with an empty stamp); a file
// whose rows the database cannot take is "Ошибка файла: " with the cause, not
// a syntax error at line 0; a skipped legal entity is named by its short name.
TEST(RegisterImport, TheLogNamesAFileWithoutAHeaderADatabaseFailureAndASkippedEntity)
{
    {
        SCOPED_TRACE("no header");
        StagingEnv env;
        env.writeXml(QStringLiteral("RIV_nohead.xml"),
                     egrip(ipRecord(validInn(QStringLiteral("2301000021")), QStringLiteral("Безшапкин"),
                                    QStringLiteral("01.01.2010")),
                           QString()));
        // A file with a header runs beside it, to show that the warning names only the one that
        // lacks it.
        env.writeXml(QStringLiteral("RIV_head.xml"), egrip(ipRecord(validInn(QStringLiteral("2301000022")),
                                                                    QStringLiteral("Сшапкой"), QStringLiteral("01.01.2010"))));
        const ImportSummary s = runImport(env);
        // A missing header is only a warning, not a reason to refuse the file.
        EXPECT_TRUE(s.rejected.empty());
        EXPECT_EQ(env.count(QStringLiteral("IP")), 2);
        EXPECT_TRUE(ipValue(env, QStringLiteral("DATE_FNS"), validInn(QStringLiteral("2301000021"))).isNull());
        const QString log = env.logText();
        EXPECT_TRUE(log.contains(QStringLiteral("RIV_nohead.xml Предупреждение: в файле нет заголовка")))
            << log.toStdString();
        EXPECT_FALSE(log.contains(QStringLiteral("RIV_head.xml Предупреждение")));
    }
    {
        SCOPED_TRACE("the database fails");
        StagingEnv env;
        // Without this column no row of the file can be written, so the fault lies with the
        // database and not with a record, and the file is refused as a whole.
        env.exec(QStringLiteral("alter table IP drop OKBAD_O"));
        env.writeXml(QStringLiteral("RIV_db.xml"), egrip(ipRecord(validInn(QStringLiteral("2301000023")),
                                                                  QStringLiteral("Базов"), QStringLiteral("01.01.2010"))));
        const ImportSummary s = runImport(env);
        ASSERT_EQ(s.rejected.size(), 1u);
        const QString log = env.logText();
        EXPECT_TRUE(log.contains(QStringLiteral("Ошибка файла: RIV_db.xml: "))) << log.toStdString();
        // The cause from the database names the missing column, which is what the reader of the
        // log needs.
        EXPECT_TRUE(log.contains(QStringLiteral("OKBAD_O"))) << log.toStdString();
        EXPECT_FALSE(log.contains(QStringLiteral("Синтаксическая ошибка")));
        const QString msg = finalMessage(s);
        EXPECT_TRUE(msg.contains(QStringLiteral("RIV_db.xml (Ошибка файла: "))) << msg.toStdString();
        // A database failure has no place in the file, so no line is given.
        EXPECT_FALSE(msg.contains(QStringLiteral("строка 0")));
    }
    {
        SCOPED_TRACE("a skipped legal entity");
        StagingEnv env;
        // The INN has two digits, and the record carries a full and a short name, so the log shows
        // which of them it takes.
        env.writeXml(QStringLiteral("RUV_bad.xml"),
                     QStringLiteral("<EGRUL>\n<UL INN=\"12\" OGRN=\"1022300000399\"><UL_NAME NAMEP=\"Общество с "
                                    "ограниченной ответственностью Длинное\" NAMES=\"ООО Короткое\"/>"
                                    "<REGEGRUL DTREG=\"01.02.2011\"/></UL>\n</EGRUL>\n"));
        runImport(env);
        const QString log = env.logText();
        EXPECT_TRUE(log.contains(QStringLiteral("ИНН 12 ООО Короткое: неверный ИНН"))) << log.toStdString();
        // The full name stays out of the log entirely.
        EXPECT_FALSE(log.contains(QStringLiteral("Длинное")));
    }
}
