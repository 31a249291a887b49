// The street classifier import: a small classifier of region 61 made by each
// test (a district with a city of its own, a city of no district, another
// district, an empty one, outdated rows), imported into the demonstration
// department.
#include "objects/kladrimport.h"
#include "objects/kladrimportform.h"
#include "platform/db/statement.h"
#include "platform/ui/screenshot.h"
#include "schema/schema.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "tests/objects/objfixture.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

using namespace objtest;
using namespace objects;

namespace {

// Region 61: Таганрог (a city of no district) with Приморский; the district
// Азовский with two villages and the town Койсуг (with Лесной) of its own; the
// district Аксайский; the district Пустой with a village and no streets.
const char* const kClassifierRows = R"SQL(
INSERT INTO REGINA (NAME, SOCR, CODE) VALUES ('Ростовская', 'обл', '6100000000000');
INSERT INTO REGINA (NAME, SOCR, CODE) VALUES ('Адыгея', 'Респ', '0100000000000');
INSERT INTO KLADR (NAME, SOCR, CODE, "INDEX", GNINMB, UNO, OCATD, STATUS) VALUES ('Ростовская', 'обл', '6100000000000', NULL, '6100', NULL, '60000000000', '0');
INSERT INTO KLADR (NAME, SOCR, CODE, "INDEX", GNINMB, UNO, OCATD, STATUS) VALUES ('Таганрог', 'г', '6100000200000', '347900', '6154', '01', '60437000000', '2');
INSERT INTO KLADR (NAME, SOCR, CODE, "INDEX", GNINMB, UNO, OCATD, STATUS) VALUES ('Приморский', 'п', '6100000200100', '347901', '6154', NULL, '60437000001', '0');
INSERT INTO KLADR (NAME, SOCR, CODE, "INDEX", GNINMB, UNO, OCATD, STATUS) VALUES ('Аксайский', 'р-н', '6100300000000', NULL, '6102', NULL, '60202000000', '0');
INSERT INTO KLADR (NAME, SOCR, CODE, "INDEX", GNINMB, UNO, OCATD, STATUS) VALUES ('Аксай', 'г', '6100300000100', '346720', '6102', NULL, '60202501000', '1');
INSERT INTO KLADR (NAME, SOCR, CODE, "INDEX", GNINMB, UNO, OCATD, STATUS) VALUES ('Азовский', 'р-н', '6100400000000', NULL, '6101', NULL, '60201000000', '0');
INSERT INTO KLADR (NAME, SOCR, CODE, "INDEX", GNINMB, UNO, OCATD, STATUS) VALUES ('Кагальник', 'с', '6100400000100', '346770', '6101', NULL, '60201816001', '0');
INSERT INTO KLADR (NAME, SOCR, CODE, "INDEX", GNINMB, UNO, OCATD, STATUS) VALUES ('Александровка', 'с', '6100400000200', '346751', '6101', NULL, '60201804001', '0');
INSERT INTO KLADR (NAME, SOCR, CODE, "INDEX", GNINMB, UNO, OCATD, STATUS) VALUES ('Кагальниково', 'с', '6100400000951', '346770', '6101', NULL, '60201816001', '0');
INSERT INTO KLADR (NAME, SOCR, CODE, "INDEX", GNINMB, UNO, OCATD, STATUS) VALUES ('Койсуг', 'г', '6100400100000', '346780', '6101', NULL, '60201501000', '1');
INSERT INTO KLADR (NAME, SOCR, CODE, "INDEX", GNINMB, UNO, OCATD, STATUS) VALUES ('Лесной', 'п', '6100400100100', '346781', '6101', NULL, '60201501001', '0');
INSERT INTO KLADR (NAME, SOCR, CODE, "INDEX", GNINMB, UNO, OCATD, STATUS) VALUES ('Пустой', 'р-н', '6100500000000', NULL, '6103', NULL, '60203000000', '0');
INSERT INTO KLADR (NAME, SOCR, CODE, "INDEX", GNINMB, UNO, OCATD, STATUS) VALUES ('Тихое', 'с', '6100500000100', '346800', '6103', NULL, '60203000001', '0');
INSERT INTO STREET (NAME, SOCR, CODE, "INDEX", GNINMB, UNO, OCATD) VALUES ('Петровская', 'ул', '61000002000000100', '347900', '6154', '01', '60437000000');
INSERT INTO STREET (NAME, SOCR, CODE, "INDEX", GNINMB, UNO, OCATD) VALUES ('Чехова', 'пер', '61000002000000200', '347900', '6154', NULL, '60437000000');
INSERT INTO STREET (NAME, SOCR, CODE, "INDEX", GNINMB, UNO, OCATD) VALUES ('Морская', 'ул', '61000002001000100', '347901', '6154', NULL, '60437000001');
INSERT INTO STREET (NAME, SOCR, CODE, "INDEX", GNINMB, UNO, OCATD) VALUES ('Старая', 'ул', '61000002000000351', '347900', '6154', NULL, '60437000000');
INSERT INTO STREET (NAME, SOCR, CODE, "INDEX", GNINMB, UNO, OCATD) VALUES ('Донская', 'ул', '61003000001000100', '346720', '6102', NULL, '60202501000');
INSERT INTO STREET (NAME, SOCR, CODE, "INDEX", GNINMB, UNO, OCATD) VALUES ('Ленина', 'ул', '61004000001000100', '346770', '6101', NULL, '60201816001');
INSERT INTO STREET (NAME, SOCR, CODE, "INDEX", GNINMB, UNO, OCATD) VALUES ('Степная', 'ул', '61004000001000200', '346770', '6101', NULL, '60201816001');
INSERT INTO STREET (NAME, SOCR, CODE, "INDEX", GNINMB, UNO, OCATD) VALUES ('Садовая', 'ул', '61004000002000100', '346751', '6101', NULL, '60201804001');
INSERT INTO STREET (NAME, SOCR, CODE, "INDEX", GNINMB, UNO, OCATD) VALUES ('Вокзальная', 'ул', '61004001000000100', '346780', '6101', NULL, '60201501000');
INSERT INTO STREET (NAME, SOCR, CODE, "INDEX", GNINMB, UNO, OCATD) VALUES ('Лесная', 'ул', '61004001001000100', '346781', '6101', NULL, '60201501001');
INSERT INTO STREET (NAME, SOCR, CODE, "INDEX", GNINMB, UNO, OCATD) VALUES ('Новая', 'ул', '61004000001000351', '346770', '6101', NULL, '60201816001');
)SQL";

class KladrImport : public ObjectsTest {
protected:
    void SetUp() override
    {
        ObjectsTest::SetUp();
        // A folder in mixed case: the path must reach the engine as chosen.
        path_ = env_->root() + QStringLiteral("/Fias/Kladr.GDB");
        makeClassifier(path_);
    }

    void makeClassifier(const QString& path, const QStringList& more = {})
    {
        db::ConnectParams p;
        p.path = path;
        schema::createDatabase(p, QStringList{schema::kladrScript(), QString::fromUtf8(kClassifierRows)} + more);
    }

    // Rows of a selection on the main database, each as its values joined by "|".
    QStringList rows(const QString& sql, const QVariantMap& params = {{"R", kOwn}})
    {
        db::Transaction t(dm().IBDatabase_main, db::ReadCommitted | db::RecVersion | db::ReadOnly);
        db::Statement q(dm().IBDatabase_main, t, sql);
        for (auto it = params.begin(); it != params.end(); ++it)
            q.setParam(it.key(), it.value());
        QStringList out;
        for (q.execute(); !q.eof(); q.next()) {
            QStringList v;
            for (const QVariant& x : q.row())
                v << (x.isNull() ? QStringLiteral("∅") : x.toString().trimmed());
            out << v.join(QLatin1Char('|'));
        }
        return out;
    }
    // The department's settlements and streets of region 61.
    QStringList settlements()
    {
        return rows(QStringLiteral("select ID, NAME, CODE, KLADR_INDEX, GNINMB, OCATD, STATUS from PUNKT "
                                   "where ID_RAION = :R and CODE starting with '61' order by ID"));
    }
    QStringList streets()
    {
        return rows(QStringLiteral("select n.CODE, n.ABR, n.ADR_NAME, n.INFOM_UT, p.NAME, n.KLADR_INDEX, n.UNO "
                                   "from NADR n left join PUNKT p on p.ID_RAION = n.ADMRN_COD and p.ID = n.NP_COD "
                                   "where n.ADMRN_COD = :R and n.CODE starting with '61' order by n.CODE"));
    }
    // Everything of the department's address reference, to compare before and after.
    QStringList everything()
    {
        return rows(QStringLiteral("select ID, NAME, CODE from PUNKT where ID_RAION = :R order by ID")) +
               rows(QStringLiteral("select UNI, ADR_COD, NP_COD, ADR_NAME, CODE from NADR where ADMRN_COD = :R "
                                   "order by UNI"));
    }

    // Connects, chooses region 61 and the area, and imports.
    bool importArea(KladrImportLogic& l, const QString& area)
    {
        if (!l.classifier().connected() && !l.connectTo(path_))
            return false;
        return l.chooseRegion(QStringLiteral("6100000000000")) && l.chooseArea(area) && l.importStreets();
    }

    QString path_;
};

// ---------------------------------------------------------------- pure rules

TEST(KladrRules, AcceptedFileNamesLetterCaseAside)
{
    const std::pair<const char*, bool> cases[] = {
        {"/data/kladr.gdb", true},          {"C:\\FIAS\\KLADR.GDB", true},  {"srv:/base/Kladr2011.gdb", true},
        {"/data/Fias2013.gdb", true},       {"/data/FIAS2013.GDB", true},   {"  /data/kladr.gdb ", true},
        {"/data/mykladr.gdb", false},       {"/data/kladr.gdb.bak", false}, {"/data/kladr.fdb", false},
        {"/data/kladr.gdb/streets", false}, {"", false},                     {"/kladr.gdb/", false},
    };
    for (const auto& [path, accepted] : cases)
        EXPECT_EQ(kladr::acceptedFileName(QString::fromUtf8(path)), accepted) << path;
}

TEST(KladrRules, AreaOfACode)
{
    struct Case {
        const char* code;
        const char* area; // nullptr: none
        bool city;
    };
    const Case cases[] = {
        {"6100400000000", "61004", false}, // district
        {"6100000200000", "61000002", true}, // city of no district
        {"6100400100000", "61004001", true}, // city of a district
        {"6100000000000", "61000", false},
        {"6100400", nullptr, false},
        {"", nullptr, false},
    };
    for (const Case& c : cases) {
        const auto a = kladr::areaOf(QString::fromLatin1(c.code));
        ASSERT_EQ(a.has_value(), c.area != nullptr) << c.code;
        if (a) {
            EXPECT_EQ(a->code, QString::fromLatin1(c.area)) << c.code;
            EXPECT_EQ(a->city, c.city) << c.code;
        }
    }
}

TEST(KladrRules, CaptionColoursFollowTheStep)
{
    const QColor green(0, 0x80, 0), navy(0, 0, 0x80), grey(0x80, 0x80, 0x80);
    EXPECT_EQ(KladrImportLogic::captionColour(KladrStep::Connect, KladrStep::Connect), green);
    EXPECT_EQ(KladrImportLogic::captionColour(KladrStep::Region, KladrStep::Connect), grey);
    EXPECT_EQ(KladrImportLogic::captionColour(KladrStep::Connect, KladrStep::Area), navy);
    EXPECT_EQ(KladrImportLogic::captionColour(KladrStep::Region, KladrStep::Area), navy);
    EXPECT_EQ(KladrImportLogic::captionColour(KladrStep::Area, KladrStep::Area), green);
    EXPECT_EQ(KladrImportLogic::captionColour(KladrStep::Streets, KladrStep::Area), grey);
}

// ---------------------------------------------------------------- lists

TEST_F(KladrImport, ListsRegionsAreasAndStreets)
{
    KladrImportLogic l(dm());
    ASSERT_TRUE(l.connectTo(path_));
    EXPECT_EQ(l.step(), KladrStep::Region);
    QStringList texts;
    for (const auto& r : l.regions())
        texts << r.text + QLatin1Char('/') + r.code;
    EXPECT_EQ(texts, (QStringList{"Адыгея/0100000000000", "Ростовская/6100000000000"}));

    ASSERT_TRUE(l.chooseRegion(QStringLiteral("6100000000000")));
    texts.clear();
    for (const auto& a : l.areas())
        texts << a.text + QLatin1Char('/') + a.code;
    // Districts and cities of no district; not the region itself, nor a
    // town of a district, nor a settlement.
    EXPECT_EQ(texts, (QStringList{"г Таганрог/6100000200000", "р-н Аксайский/6100300000000",
                                  "р-н Азовский/6100400000000", "р-н Пустой/6100500000000"}));

    const std::pair<const char*, QStringList> lists[] = {
        {"6100400000000", {"Ленина", "Степная", "Садовая", "Вокзальная", "Лесная"}},
        {"6100000200000", {"Петровская", "Чехова", "Морская"}},
        {"6100400100000", {"Вокзальная", "Лесная"}},
        {"6100500000000", {}},
    };
    for (const auto& [area, names] : lists) {
        ASSERT_TRUE(l.chooseArea(QString::fromLatin1(area)));
        EXPECT_EQ(l.step(), KladrStep::Streets);
        QStringList got;
        db::Dataset& s = l.streets();
        for (s.first(); !s.eof(); s.next())
            got << s.field(QStringLiteral("NAME")).asString();
        EXPECT_EQ(got, names) << area;
    }
    EXPECT_TRUE(messages().said.isEmpty());
}

// ---------------------------------------------------------------- import

struct AreaCase {
    const char* name;
    const char* area;
    QStringList settlements;
    QStringList streets;
    const char* summary; // nullptr: none is shown
    const char* again;
};

class KladrImportArea : public KladrImport, public ::testing::WithParamInterface<AreaCase> {};

TEST_P(KladrImportArea, AddsTheAreaOnceAndNothingTheSecondTime)
{
    const AreaCase& c = GetParam();
    const QStringList before = everything();
    const qint64 generator = value(QStringLiteral("select gen_id(GEN_NADR_ID, 0) from rdb$database")).toLongLong();
    {
        KladrImportLogic l(dm());
        ASSERT_TRUE(importArea(l, QString::fromLatin1(c.area)));
    }
    EXPECT_EQ(settlements(), c.settlements);
    EXPECT_EQ(streets(), c.streets);
    EXPECT_EQ(spravki(), c.summary ? QStringList{QString::fromUtf8(c.summary)} : QStringList{});
    // New streets take their keys from GEN_NADR_ID, ADR_COD = UNI.
    EXPECT_EQ(count(QStringLiteral("select count(*) from NADR where ADMRN_COD = :R and CODE starting with '61' and "
                                   "(ADR_COD <> UNI or UNI <= :G)"),
                    {{"R", kOwn}, {"G", generator}}),
              0);
    EXPECT_EQ(value(QStringLiteral("select gen_id(GEN_NADR_ID, 0) from rdb$database")).toLongLong(),
              generator + c.streets.size());

    const QStringList after = everything();
    messages().said.clear();
    {
        KladrImportLogic l(dm());
        ASSERT_TRUE(importArea(l, QString::fromLatin1(c.area)));
    }
    EXPECT_EQ(everything(), after);
    EXPECT_EQ(spravki(), c.again ? QStringList{QString::fromUtf8(c.again)} : QStringList{});
    EXPECT_EQ(after.size(), before.size() + c.settlements.size() + c.streets.size());
}

INSTANTIATE_TEST_SUITE_P(
    Areas, KladrImportArea,
    ::testing::Values(
        // A district: every current entry but the district itself, numbered
        // after the department's last settlement; the streets of its
        // villages, of its town and of the town's settlement.
        AreaCase{"district", "6100400000000",
                 {"6|с.Кагальник|6100400000100|346770|6101|60201816001|0",
                  "7|с.Александровка|6100400000200|346751|6101|60201804001|0",
                  "8|г.Койсуг|6100400100000|346780|6101|60201501000|1",
                  "9|п.Лесной|6100400100100|346781|6101|60201501001|0"},
                 {"61004000001000100|УЛ.|ЛЕНИНА|с.Кагальник|с.Кагальник|346770|∅",
                  "61004000001000200|УЛ.|СТЕПНАЯ|с.Кагальник|с.Кагальник|346770|∅",
                  "61004000002000100|УЛ.|САДОВАЯ|с.Александровка|с.Александровка|346751|∅",
                  "61004001000000100|УЛ.|ВОКЗАЛЬНАЯ|г.Койсуг|г.Койсуг|346780|∅",
                  "61004001001000100|УЛ.|ЛЕСНАЯ|п.Лесной|п.Лесной|346781|∅"},
                 "Добавлено нас. пунктов: 4. Добавлено улиц: 5/5",
                 "Добавлено нас. пунктов: 0. Добавлено улиц: 0/5"},
        // A city: itself and its settlement, with their streets only.
        AreaCase{"city", "6100000200000",
                 {"6|г.Таганрог|6100000200000|347900|6154|60437000000|2",
                  "7|п.Приморский|6100000200100|347901|6154|60437000001|0"},
                 {"61000002000000100|УЛ.|ПЕТРОВСКАЯ|г.Таганрог|г.Таганрог|347900|01",
                  "61000002000000200|ПЕР.|ЧЕХОВА|г.Таганрог|г.Таганрог|347900|∅",
                  "61000002001000100|УЛ.|МОРСКАЯ|п.Приморский|п.Приморский|347901|∅"},
                 "Добавлено нас. пунктов: 2. Добавлено улиц: 3/3",
                 "Добавлено нас. пунктов: 0. Добавлено улиц: 0/3"},
        // A district without streets: its settlement is kept, nothing is said.
        AreaCase{"noStreets", "6100500000000", {"6|с.Тихое|6100500000100|346800|6103|60203000001|0"}, {}, nullptr,
                 nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(KladrImport, RecodesOnlyTheOwnStreetsAndOnlyToACodeTheClassifierHolds)
{
    // The department's village stands under a code the classifier replaced
    // by Кагальник's; another village's code was replaced by one KLADR lacks.
    makeClassifier(path_ = env_->root() + QStringLiteral("/Fias/kladr2011.gdb"),
                   {QStringLiteral("INSERT INTO ALTNAMES (OLDCODE, NEWCODE) VALUES ('6100400000900', '6100400000100');"),
                    QStringLiteral("INSERT INTO ALTNAMES (OLDCODE, NEWCODE) VALUES ('6100400000800', '6100400000600');")});
    exec("insert into PUNKT (ID_RAION, ID, NAME, CODE) values (:R, 20, 'с.Кагальниково', '6100400000900')", {{"R", kOwn}});
    exec("insert into PUNKT (ID_RAION, ID, NAME, CODE) values (:R, 21, 'х.Ушедший', '6100400000800')", {{"R", kOwn}});
    const char* street = "insert into NADR (ADMRN_COD, UNI, ADR_COD, ABR, ADR_NAME, NP_COD, CODE) "
                         "values (:R, :U, :U, 'УЛ.', :N, :P, :C)";
    exec(street, {{"R", kOwn}, {"U", 901}, {"N", "ЛЕНИНА"}, {"P", 20}, {"C", "61004000009000100"}});
    exec(street, {{"R", kOwn}, {"U", 902}, {"N", "СТЕПНАЯ"}, {"P", 20}, {"C", "61004000009000200"}});
    exec(street, {{"R", kOwn}, {"U", 903}, {"N", "ПОЛЕВАЯ"}, {"P", 21}, {"C", "61004000008000100"}});
    // Another department's street under the same old settlement part.
    exec(street, {{"R", kNeighbour}, {"U", 901}, {"N", "ЛЕНИНА"}, {"P", 20}, {"C", "61004000009000100"}});

    KladrImportLogic l(dm());
    ASSERT_TRUE(importArea(l, QStringLiteral("6100400000000")));
    EXPECT_EQ(settlements(), (QStringList{"20|с.Кагальник|6100400000100|346770|6101|60201816001|0",
                                          "21|х.Ушедший|6100400000800|∅|∅|∅|∅",
                                          "22|с.Александровка|6100400000200|346751|6101|60201804001|0",
                                          "23|г.Койсуг|6100400100000|346780|6101|60201501000|1",
                                          "24|п.Лесной|6100400100100|346781|6101|60201501001|0"}));
    // The re-coded streets are the classifier's: not added again.
    EXPECT_EQ(rows(QStringLiteral("select UNI, CODE from NADR where ADMRN_COD = :R and UNI between 901 and 903 order by UNI")),
              (QStringList{"901|61004000001000100", "902|61004000001000200", "903|61004000008000100"}));
    EXPECT_EQ(rows(QStringLiteral("select UNI, CODE from NADR where ADMRN_COD = :R and CODE starting with '61'"),
                   {{"R", kNeighbour}}),
              QStringList{"901|61004000009000100"});
    EXPECT_EQ(spravki(), QStringList{"Добавлено нас. пунктов: 3. Добавлено улиц: 3/5"});
    EXPECT_EQ(l.lastCounts()->settlementsRecoded, 1);
}

TEST_F(KladrImport, AStreetWhoseSettlementTheClassifierLacksIsSkippedAndCounted)
{
    makeClassifier(path_ = env_->root() + QStringLiteral("/Fias/Fias2013.gdb"),
                   {QStringLiteral("INSERT INTO STREET (NAME, SOCR, CODE) VALUES ('Дачная', 'ул', '61004000005000100');"),
                    QStringLiteral("INSERT INTO STREET (NAME, SOCR, CODE) VALUES ('Ягодная', 'ул', '61004000005000200');")});
    KladrImportLogic l(dm());
    ASSERT_TRUE(importArea(l, QStringLiteral("6100400000000")));
    EXPECT_EQ(spravki(), QStringList{"Добавлено нас. пунктов: 4. Добавлено улиц: 5/7. Пропущено улиц, чьих "
                                     "населенных пунктов нет в ФИАС: 2"});
    EXPECT_EQ(count(QStringLiteral("select count(*) from NADR where ADMRN_COD = :R and CODE starting with '61004000005'"),
                    {{"R", kOwn}}),
              0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from PUNKT where ID_RAION = :R and (NAME = '.' or CODE is null and ID > 5)"),
                    {{"R", kOwn}}),
              0);
    EXPECT_EQ(streets().size(), 5);
}

TEST_F(KladrImport, TheDemonstrationClassifierFitsTheDemonstrationDepartment)
{
    schema::ensureDemoClassifier(env_->root());
    KladrImportLogic l(dm());
    ASSERT_TRUE(l.connectTo(schema::demoClassifierPath(env_->root())));
    ASSERT_TRUE(l.chooseRegion(QStringLiteral("2300000000000")));
    ASSERT_TRUE(l.chooseArea(QStringLiteral("2300000100000")));
    ASSERT_TRUE(l.importStreets());
    // The farmstead re-coded with its streets, the village Лорис and the new
    // streets added, the street of a settlement the classifier lacks skipped.
    EXPECT_EQ(spravki(), QStringList{"Добавлено нас. пунктов: 1. Добавлено улиц: 9/40. Пропущено улиц, чьих "
                                     "населенных пунктов нет в ФИАС: 1"});
    EXPECT_EQ(rows(QStringLiteral("select ID, NAME, CODE from PUNKT where ID_RAION = :R and ID in (3, 6) order by ID")),
              (QStringList{"3|х.Ленина|2300000100200", "6|п.Лорис|2300000100500"}));
    EXPECT_EQ(count(QStringLiteral("select count(*) from NADR where ADMRN_COD = :R and CODE starting with '23000001009'"),
                    {{"R", kOwn}}),
              0);
}

// ---------------------------------------------------------------- failures

TEST_F(KladrImport, AWrongFileNameIsRefusedBeforeConnecting)
{
    // A real classifier under another name.
    const QString other = env_->root() + QStringLiteral("/Fias/streets.gdb");
    ASSERT_TRUE(QFile::copy(path_, other));
    KladrImportLogic l(dm());
    EXPECT_FALSE(l.connectTo(other));
    EXPECT_FALSE(l.classifier().connected());
    EXPECT_EQ(l.step(), KladrStep::Connect);
    EXPECT_EQ(messages().texts(ui::MessageKind::Plain), QStringList{kladr::kWrongFile});
    EXPECT_TRUE(l.regions().isEmpty());
}

TEST_F(KladrImport, AFileThatCannotBeAttachedSaysWhy)
{
    // A file of an older engine: its header names on-disk structure 10.
    const QString old = env_->root() + QStringLiteral("/old/KLADR.GDB");
    makeClassifier(old);
    {
        QFile f(old);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.seek(18));
        const QByteArray ods = f.read(2);
        ASSERT_EQ(quint8(ods[1]) & 0x80, 0x80); // a Firebird structure
        ASSERT_TRUE(f.seek(18));
        f.write(QByteArray("\x0A\x80", 2));
    }
    KladrImportLogic l(dm());
    EXPECT_FALSE(l.connectTo(old));
    ASSERT_EQ(spravki().size(), 1);
    EXPECT_TRUE(spravki()[0].startsWith(kladr::kCannotAttach + QStringLiteral("\rФайл базы создан сервером баз данных "
                                                                             "другой версии (структура 10.")))
        << spravki()[0].toStdString();
    EXPECT_FALSE(l.classifier().connected());

    // A missing file: the engine's own reason.
    messages().said.clear();
    EXPECT_FALSE(l.connectTo(env_->root() + QStringLiteral("/nowhere/kladr.gdb")));
    ASSERT_EQ(spravki().size(), 1);
    EXPECT_TRUE(spravki()[0].startsWith(kladr::kCannotAttach + QLatin1Char('\r'))) << spravki()[0].toStdString();
    EXPECT_GT(spravki()[0].size(), kladr::kCannotAttach.size() + 10);

    // A database without the regions.
    messages().said.clear();
    const QString bare = env_->root() + QStringLiteral("/bare/kladr.gdb");
    db::ConnectParams p;
    p.path = bare;
    schema::createDatabase(p, {QStringLiteral("CREATE TABLE T (X INTEGER);")});
    EXPECT_FALSE(l.connectTo(bare));
    EXPECT_EQ(spravki(), QStringList{kladr::kNoRegions});
    EXPECT_EQ(l.step(), KladrStep::Connect);
}

// A classifier is a file from outside: one that would run code of its own
// (an on-connect trigger writing into the main database, a trigger or a view
// among the tables read, a stored procedure) is refused before anything is read, and the main
// database stays as it was.
TEST_F(KladrImport, AClassifierWithCodeOfItsOwnIsRefusedAndRunsNothing)
{
    const db::ConnectParams main = dm().IBDatabase_main.params();
    const QString intrusion =
        QStringLiteral("execute statement 'update PUNKT set NAME = ''чужое''' on external '%1' as user '%2' password '%3'")
            .arg(main.path, main.user, main.password);
    struct Case {
        const char* what;
        QStringList more;
        const char* said;
    };
    const Case cases[] = {
        {"an on-connect trigger", {QStringLiteral("create trigger INTRUDE on connect as begin %1; end").arg(intrusion)},
         "в присланной базе есть триггер базы данных INTRUDE"},
        {"a trigger on a table read",
         {QStringLiteral("create trigger INTRUDE for STREET before insert as begin %1; end").arg(intrusion)},
         "посторонний триггер INTRUDE таблицы STREET в присланной базе"},
        {"a view in place of a table",
         {QStringLiteral("create table ALT2 (OLDCODE VARCHAR(19), NEWCODE VARCHAR(19), \"LEVEL\" VARCHAR(1))"),
          QStringLiteral("drop table ALTNAMES"), QStringLiteral("create view ALTNAMES as select * from ALT2")},
         "ALTNAMES присланной базы — не таблица (представление)"},
        {"a procedure of its own",
         {QStringLiteral("create procedure INTRUDE returns (N integer) as begin %1; N = 1; suspend; end").arg(intrusion)},
         "посторонняя процедура INTRUDE в присланной базе"},
    };
    const QStringList before = everything();
    ASSERT_FALSE(before.isEmpty());
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = env_->root() + QStringLiteral("/forged%1/KLADR.GDB").arg(++n);
        makeClassifier(path);
        // The code is added through an attachment that runs none of it, and no other follows before the import's.
        db::ConnectParams forged = main;
        forged.path = path;
        forged.noDbTriggers = true;
        db::Database d(forged);
        d.connect();
        for (const QString& sql : c.more)
            db::inTransaction(d, db::ReadCommitted | db::Wait, [&](db::Transaction& t) {
                db::Statement st(d, t);
                st.setSqlRaw(sql);
                st.execute();
            });
        d.disconnect();
        messages().said.clear();
        KladrImportLogic l(dm());
        EXPECT_FALSE(l.connectTo(path));
        EXPECT_EQ(spravki(), QStringList{kladr::kCannotAttach + QLatin1Char('\r') + QString::fromUtf8(c.said)});
        EXPECT_FALSE(l.classifier().connected());
        EXPECT_TRUE(l.regions().isEmpty());
        EXPECT_EQ(everything(), before);
    }
    // The first one is potent: attached the ordinary way its trigger writes into the main database.
    db::ConnectParams plain = main;
    plain.path = env_->root() + QStringLiteral("/forged1/KLADR.GDB");
    {
        db::Database d(plain);
        d.connect();
    }
    EXPECT_NE(everything(), before);
}

struct FailureCase {
    const char* name;
    bool clash; // another user holds the next settlement number; else a value too long mid-way
};

class KladrImportFailure : public KladrImport, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(KladrImportFailure, NothingOfAFailedImportIsKept)
{
    const FailureCase& c = GetParam();
    // Re-coding, new settlements and streets all come before the failure.
    QStringList more{QStringLiteral("INSERT INTO ALTNAMES (OLDCODE, NEWCODE) VALUES ('6100400000900', '6100400000100');"),
                     QStringLiteral("ALTER TABLE STREET ALTER COLUMN \"INDEX\" TYPE VARCHAR(10);")};
    if (!c.clash) // the last street of the list
        more << QStringLiteral("INSERT INTO STREET (NAME, SOCR, CODE, \"INDEX\") VALUES ('Хвойная', 'ул', "
                               "'61004001001000200', '3467810');");
    makeClassifier(path_ = env_->root() + QStringLiteral("/Fias/kladr.gdb"), more);
    exec("insert into PUNKT (ID_RAION, ID, NAME, CODE) values (:R, 20, 'с.Кагальниково', '6100400000900')", {{"R", kOwn}});
    exec("insert into NADR (ADMRN_COD, UNI, ADR_COD, ADR_NAME, NP_COD, CODE) values (:R, 901, 901, 'ЛЕНИНА', 20, "
         "'61004000009000100')",
         {{"R", kOwn}});
    const QStringList before = everything();

    db::Database other(dm().IBDatabase_main.params());
    other.connect();
    db::Transaction otherTx(other, db::ReadCommitted | db::RecVersion | db::NoWait);
    if (c.clash) {
        db::Statement ins(other, otherTx,
                          QStringLiteral("insert into PUNKT (ID_RAION, ID, NAME) values (:R, 21, 'х.Чужой')"));
        ins.setParam(QStringLiteral("R"), kOwn);
        ins.execute();
    }
    KladrImportLogic l(dm());
    EXPECT_FALSE(importArea(l, QStringLiteral("6100400000000")));
    ASSERT_EQ(errors().size(), 1);
    EXPECT_TRUE(errors()[0].startsWith(kladr::kImportFailed + QLatin1Char('\r'))) << errors()[0].toStdString();
    EXPECT_TRUE(spravki().isEmpty());
    EXPECT_EQ(everything(), before);

    // The write transaction is free again: once the other user is done, the import goes through.
    if (otherTx.active())
        otherTx.rollback();
    messages().said.clear();
    if (c.clash) {
        EXPECT_TRUE(l.importStreets());
        EXPECT_EQ(spravki(), QStringList{"Добавлено нас. пунктов: 3. Добавлено улиц: 4/5"});
    }
}

INSTANTIATE_TEST_SUITE_P(Failures, KladrImportFailure,
                         ::testing::Values(FailureCase{"clash", true}, FailureCase{"tooLong", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- the window

TEST_F(KladrImport, TheWindowOpensItsGroupsStepByStep)
{
    TForm_Add_street_from_kladr f;
    auto colour = [](QWidget* w) { return w->property("captionColour").value<QColor>(); };
    const QColor green(0, 0x80, 0), navy(0, 0, 0x80), grey(0x80, 0x80, 0x80);
    EXPECT_FALSE(f.GroupBox_region->isEnabled());
    EXPECT_FALSE(f.GroupBox_area->isEnabled());
    EXPECT_FALSE(f.GroupBox_streets->isEnabled());
    EXPECT_EQ(colour(f.Label_path), green);
    EXPECT_EQ(colour(f.GroupBox_streets), grey);

    // The chosen file goes into the field as it is.
    messages().files.push_back(path_);
    f.findChild<QPushButton*>(QStringLiteral("BitBtn_dir"))->click();
    EXPECT_EQ(f.Edit_path->text(), path_);
    f.findChild<QPushButton*>(QStringLiteral("BitBtn_connect"))->click();
    EXPECT_TRUE(f.GroupBox_region->isEnabled());
    EXPECT_FALSE(f.GroupBox_area->isEnabled());
    EXPECT_EQ(colour(f.Label_path), navy);
    EXPECT_EQ(colour(f.GroupBox_region), green);
    auto* regions = f.findChild<QComboBox*>(QStringLiteral("ComboBox_region"));
    ASSERT_EQ(regions->count(), 2);
    EXPECT_EQ(regions->currentIndex(), -1);
    EXPECT_EQ(regions->itemText(1), QStringLiteral("Ростовская"));

    regions->setCurrentIndex(1);
    auto* areas = f.findChild<QComboBox*>(QStringLiteral("ComboBox_area"));
    EXPECT_TRUE(f.GroupBox_area->isEnabled());
    EXPECT_EQ(colour(f.GroupBox_region), navy);
    EXPECT_EQ(colour(f.GroupBox_area), green);
    ASSERT_EQ(areas->count(), 4);
    EXPECT_EQ(regions->currentIndex(), 1);

    areas->setCurrentIndex(2);
    EXPECT_TRUE(f.GroupBox_streets->isEnabled());
    EXPECT_EQ(colour(f.GroupBox_area), navy);
    EXPECT_EQ(colour(f.GroupBox_streets), green);
    EXPECT_EQ(f.logic().streets().recordCount(), 5);
    f.show();
    EXPECT_TRUE(ui::saveScreenshot(&f, env_->root() + QStringLiteral("/kestor_kladr_import.png")));
    EXPECT_EQ(f.DBGrid1->model()->rowCount(), 5);
    EXPECT_EQ(f.DBGrid1->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("сокр"));
    EXPECT_EQ(f.DBGrid1->model()->index(0, 1).data().toString(), QStringLiteral("Ленина"));
    f.findChild<QPushButton*>(QStringLiteral("BitBtn_import"))->click();
    EXPECT_EQ(spravki(), QStringList{"Добавлено нас. пунктов: 4. Добавлено улиц: 5/5"});
    EXPECT_EQ(streets().size(), 5);

    // Choosing another region closes the later steps again.
    regions->setCurrentIndex(0);
    EXPECT_FALSE(f.GroupBox_streets->isEnabled());
    EXPECT_EQ(areas->count(), 0);
    EXPECT_EQ(f.DBGrid1->model()->rowCount(), 0);
    f.hide();
}

} // namespace
