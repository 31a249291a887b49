// A portable copy built while the office goes on working: what the copy
// changed since its build (or its last transfer) reaches the main database,
// what only the office changed stays, and a column both changed stays as the
// office has it and is named in the summary. The same for a document carried
// again, its items edited, added and deleted on both sides.
#include "objects/objectidentity.h"
#include "service/portablebase.h"
#include "service/portabletransfer.h"
#include "service/portablewindow.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "tests/service/portable_fixture.h"
#include "tests/support/appenv.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace portable;
using namespace portable_testing;
using testing_support::AppEnv;

namespace {

class PortableCarry : public ::testing::Test {
protected:
    void SetUp() override
    {
        dm_ = &env_.startDataModule();
        Global.id_raion = AppEnv::kDemoRaion;
        main_ = env_.mainPath();
        // An open inspection of the school controlling a prescription, in the main database before the build.
        execOn(main_, {QStringLiteral("insert into PROV_OB (ID_RAION, UNI, COD_IDENT, FAM, UNI_PREDP, PRIM, "
                                      "SOVMESTNO) values (123001, 900001, '1721001', 'Петренко А.В.', 900002, "
                                      "'плановая', 'с МЧС')"),
                       QStringLiteral("insert into OB_PREDP (ID_RAION, UNI, UNI_PROVERKA, COD_IDENT, BLANC_NOM, PRIM) "
                                      "values (123001, 900002, 900001, '1721001', 'П-1', 'на контроле')"),
                       QStringLiteral("update OBJCT set TELEFON='20-00-00', RUKOV='Иванов И.И.', ETAG='2', "
                                      "WHO_KOR='Петренко 01.12.2026' where ID_RAION=123001 and COD_IDENT='1721001'")});
        execOn(main_, officeBeforeTheBuild());
        MobileInspLogic builder(*dm_);
        builder.desktopFolder = desktop_.path();
        const BuildResult built = builder.build();
        ASSERT_TRUE(built.ok) << built.message.toStdString();
        copy_ = builder.layout.mainDatabase();
    }

    // What else the office holds when the copy is built.
    virtual QStringList officeBeforeTheBuild() const { return {}; }

    struct Carried {
        QString summary, report;
        QStringList clashes;
        TransferCounters counters;
    };
    // Carries the listed acts of the copy, or only the one of that number (the
    // controlled prescription edited in the field is listed too: it travels with the act).
    Carried carry(const QString& only = {})
    {
        db::Database copy(fileParams(copy_)), main(fileParams(main_));
        copy.connect();
        main.connect();
        std::vector<ListRow> rows = readTransferList(copy, AppEnv::kDemoRaion, DocKind::Acts);
        for (ListRow& r : rows)
            r.ticked = only.isEmpty() || r.blancNom == only;
        Carried out;
        {
            Transfer t(copy, main, AppEnv::kDemoRaion);
            t.run(rows);
            out = {t.summary(), t.report(), t.clashes(), t.counters()};
        }
        copy.disconnect();
        main.disconnect();
        return out;
    }

    QString card(const char* column)
    {
        return valueOn(main_, QStringLiteral("select ") + QString::fromLatin1(column) +
                                  QStringLiteral(" from OBJCT where ID_RAION=123001 and COD_IDENT='1721001'"))
            .toString();
    }
    QString inMain(const QString& sql) { return valueOn(main_, sql).toString(); }
    bool marked(const char* blancNom)
    {
        return valueOn(copy_, QStringLiteral("select count(*) from MOBILE_TABLE M join OB_ACT A on A.ID_RAION="
                                             "M.PK_ID_RAION and A.UNI=M.PK_UNI where M.TABLE_NAME='OB_ACT' and "
                                             "A.BLANC_NOM=:N"),
                       {{QStringLiteral("N"), QString::fromUtf8(blancNom)}})
                   .toInt() == 1;
    }

    AppEnv env_;
    TDataModule1* dm_ = nullptr;
    QTemporaryDir desktop_;
    QString main_, copy_;
};

const QString kSchool = QStringLiteral(" where ID_RAION=123001 and COD_IDENT='1721001'");

TEST_F(PortableCarry, AnActCarriesTheCopysChangesKeepsTheOfficesAndNamesTheColumnBothChanged)
{
    // The office, after the build: the card's name and telephone (and its stamp), the
    // inspection's note, the prescription's deduction.
    execOn(main_, {QStringLiteral("update OBJCT set OBJCT_NAME='Школа № 47 им. Гагарина', TELEFON='20-11-11', "
                                  "WHO_KOR='Сидоров 10.12.2026'") + kSchool,
                   QStringLiteral("update PROV_OB set PRIM='внеплановая' where ID_RAION=123001 and UNI=900001"),
                   QStringLiteral("update OB_PREDP set OTCHISL='отчислено' where ID_RAION=123001 and UNI=900002")});
    // Out in the field: the same telephone, the director, the floors, the distance; the
    // inspector, the hours and a text cleared; the prescription's note; an act with two violations.
    execOn(copy_, {QStringLiteral("update OBJCT set TELEFON='20-22-22', RUKOV='Сергеев С.С.', ETAG='3', "
                                  "DIST_PCH=12.35, WHO_KOR='Шевченко 12.12.2026'") + kSchool,
                   QStringLiteral("update PROV_OB set FAM='Шевченко О.И.', KOL_HOURS=2.75, SOVMESTNO=null "
                                  "where ID_RAION=123001 and UNI=900001"),
                   QStringLiteral("update OB_PREDP set PRIM='исполнено' where ID_RAION=123001 and UNI=900002"),
                   QStringLiteral("insert into OB_ACT (ID_RAION, UNI, UNI_PROVERKA, COD_IDENT, BLANC_NOM) values "
                                  "(123001, 800010, 900001, '1721001', 'А-10')"),
                   QStringLiteral("insert into ACT_NAR (ID_RAION, COD, ACT, NUM_PP, NAME) values "
                                  "(123001, 810001, 800010, 1, 'нарушение 1')"),
                   QStringLiteral("insert into ACT_NAR (ID_RAION, COD, ACT, NUM_PP, NAME) values "
                                  "(123001, 810002, 800010, 2, 'нарушение 2')")});
    const Carried c = carry();
    EXPECT_EQ(c.report, QString()) << c.report.toStdString();
    EXPECT_EQ(c.counters.actsAdded, 1);
    EXPECT_EQ(c.counters.actItemsAdded, 2);

    const struct {
        const char* select;
        const char* expected;
    } stored[] = {
        {"OBJCT_NAME from OBJCT", "Школа № 47 им. Гагарина"},     // the office's
        {"TELEFON from OBJCT", "20-11-11"},                       // both: the office's stays
        {"RUKOV from OBJCT", "Сергеев С.С."},                     // the field's
        {"ETAG from OBJCT", "3"},                                 // the field's
        {"cast(DIST_PCH as varchar(20)) from OBJCT", "12.35"},    // the field's
        {"WHO_KOR from OBJCT", "Шевченко 12.12.2026"},            // the carry wrote last
        {"FAM from PROV_OB", "Шевченко О.И."},                    // the field's
        {"cast(KOL_HOURS as varchar(20)) from PROV_OB", "2.75"},  // the field's
        {"PRIM from PROV_OB", "внеплановая"},                     // the office's
        {"coalesce(SOVMESTNO, '-') from PROV_OB", "-"},           // cleared in the field
        {"PRIM from OB_PREDP", "исполнено"},                      // the field's
        {"OTCHISL from OB_PREDP", "отчислено"},                   // the office's
    };
    auto check = [&] {
        for (const auto& s : stored) {
            const QString select = QString::fromUtf8(s.select);
            const QString where = select.endsWith(QLatin1String("OBJCT")) ? kSchool
                                  : select.endsWith(QLatin1String("PROV_OB"))
                                      ? QStringLiteral(" where ID_RAION=123001 and UNI=900001")
                                      : QStringLiteral(" where ID_RAION=123001 and UNI=900002");
            EXPECT_EQ(inMain(QStringLiteral("select ") + select + where), QString::fromUtf8(s.expected)) << s.select;
        }
    };
    check();
    // The column both changed is named; the card counts as updated (the field's changes arrived).
    EXPECT_EQ(c.clashes, QStringList{QStringLiteral("ЭКНД «Школа № 47 им. Гагарина» (1721001): TELEFON")});
    EXPECT_TRUE(c.summary.endsWith(
        QStringLiteral("Обновлено проверок = 1;, Обновлено ЭКНД = 1;, Обновлено предписаний по которым проводилась "
                       "проверка = 1;\nИзменено и в мобильной, и в основной базе, оставлено как в основной: "
                       "ЭКНД «Школа № 47 им. Гагарина» (1721001): TELEFON.")))
        << c.summary.toStdString();
    EXPECT_EQ(c.counters.objectsNotUpdated, 0);
    EXPECT_EQ(c.counters.objectsUpdated, 1);
    EXPECT_EQ(c.counters.inspectionsUpdated, 1);
    EXPECT_EQ(c.counters.controlledUpdated, 1);

    // Carried again after another edit in the field: the new change goes, the office's
    // telephone stays and is not named a second time.
    execOn(main_, {QStringLiteral("update OBJCT set INFORM='сверено'") + kSchool});
    execOn(copy_, {QStringLiteral("update OBJCT set ETAG='4'") + kSchool,
                   QStringLiteral("update OB_ACT set PRIM='дополнено' where UNI=800010")});
    const Carried again = carry();
    EXPECT_EQ(again.counters.actsAdded + again.counters.actsNotAdded, 0);
    EXPECT_EQ(again.clashes, QStringList{});
    EXPECT_EQ(again.counters.objectsUpdated, 1);
    EXPECT_EQ(card("ETAG"), QStringLiteral("4"));
    EXPECT_EQ(card("INFORM"), QStringLiteral("сверено"));
    EXPECT_EQ(card("TELEFON"), QStringLiteral("20-11-11"));
    EXPECT_EQ(inMain(QStringLiteral("select PRIM from OB_ACT where BLANC_NOM='А-10'")), QStringLiteral("дополнено"));
}

// A document carried again: the items the office corrected or added stay, the
// field's edits and new items arrive, an item deleted in the field goes unless
// the office changed it, and a column both changed is named.
TEST_F(PortableCarry, ADocumentCarriedAgainMergesItsItems)
{
    QStringList made = {QStringLiteral("insert into OB_ACT (ID_RAION, UNI, UNI_PROVERKA, COD_IDENT, BLANC_NOM, FAM) "
                                       "values (123001, 800010, 900001, '1721001', 'А-10', 'Шевченко О.И.')")};
    for (int i : {1, 2, 3})
        made << QStringLiteral("insert into ACT_NAR (ID_RAION, COD, ACT, NUM_PP, NAME, MESTO_NAR) values "
                               "(123001, %1, 800010, %2, 'нарушение %2', 'коридор')")
                    .arg(810000 + i)
                    .arg(i);
    execOn(copy_, made);
    const Carried first = carry();
    ASSERT_EQ(first.counters.actsAdded, 1);
    ASSERT_EQ(first.clashes, QStringList{});
    const QString act = inMain(QStringLiteral("select UNI from OB_ACT where BLANC_NOM='А-10'"));
    ASSERT_FALSE(act.isEmpty());
    const QString ofAct = QStringLiteral(" where ID_RAION=123001 and ACT=") + act;

    // The office corrects the carried act and its violations and adds one of its own.
    execOn(main_, {QStringLiteral("update OB_ACT set FAM='Сидоров П.П.' where UNI=") + act,
                   QStringLiteral("update ACT_NAR set NAME='нарушение 1 (уточнено)'") + ofAct + QStringLiteral(" and NUM_PP=1"),
                   QStringLiteral("update ACT_NAR set MESTO_NAR='подвал'") + ofAct + QStringLiteral(" and NUM_PP=2"),
                   QStringLiteral("update ACT_NAR set NAIMEN='п. 5 ППР'") + ofAct + QStringLiteral(" and NUM_PP=3"),
                   QStringLiteral("insert into ACT_NAR (ID_RAION, COD, ACT, NUM_PP, NAME) values "
                                  "(123001, gen_id(GEN_ACT_NAR, 1), ") + act + QStringLiteral(", 4, 'нарушение 4')"),
                   QStringLiteral("update OBJCT set TELEFON='20-11-11'") + kSchool});
    // Out in the field again.
    execOn(copy_, {QStringLiteral("update OB_ACT set PRIM='дополнено' where UNI=800010"),
                   QStringLiteral("update ACT_NAR set NAME='нарушение 2 (в поле)', MESTO_NAR='чердак' where COD=810002"),
                   QStringLiteral("delete from ACT_NAR where COD=810003"),
                   QStringLiteral("insert into ACT_NAR (ID_RAION, COD, ACT, NUM_PP, NAME) values "
                                  "(123001, 810005, 800010, 5, 'нарушение 5')")});
    auto items = [&] {
        return inMain(QStringLiteral("select list(NUM_PP || ':' || NAME || ':' || coalesce(MESTO_NAR, ''), ',') from "
                                     "(select NUM_PP, NAME, MESTO_NAR from ACT_NAR") +
                      ofAct + QStringLiteral(" order by NUM_PP)"));
    };
    const Carried second = carry();
    EXPECT_EQ(second.counters.actsAdded + second.counters.actsNotAdded, 0);
    EXPECT_EQ(inMain(QStringLiteral("select count(*) from OB_ACT where BLANC_NOM='А-10'")), QStringLiteral("1"));
    EXPECT_EQ(inMain(QStringLiteral("select FAM from OB_ACT where UNI=") + act), QStringLiteral("Сидоров П.П."));
    EXPECT_EQ(inMain(QStringLiteral("select PRIM from OB_ACT where UNI=") + act), QStringLiteral("дополнено"));
    EXPECT_EQ(items(), QStringLiteral("1:нарушение 1 (уточнено):коридор,2:нарушение 2 (в поле):подвал,"
                                      "3:нарушение 3:коридор,4:нарушение 4:,5:нарушение 5:"));
    EXPECT_EQ(card("TELEFON"), QStringLiteral("20-11-11"));
    EXPECT_EQ(second.clashes,
              (QStringList{QStringLiteral("акт № А-10, нарушение № 2: MESTO_NAR"),
                           QStringLiteral("акт № А-10, нарушение № 3: удалено в мобильной базе, изменено в основной")}));

    // A third time: the new violation deleted in the field goes; nothing is named again.
    execOn(copy_, {QStringLiteral("delete from ACT_NAR where COD=810005")});
    const Carried third = carry();
    EXPECT_EQ(third.clashes, QStringList{});
    EXPECT_EQ(items(), QStringLiteral("1:нарушение 1 (уточнено):коридор,2:нарушение 2 (в поле):подвал,"
                                      "3:нарушение 3:коридор,4:нарушение 4:"));
    EXPECT_EQ(valueOn(copy_, QStringLiteral("select count(*) from MOBILE_TABLE")).toInt(), 0);
}

// Which columns of a row go, stay or clash, by what the copy was built with.
TEST(PortableMerge, EachColumnByWhoChangedIt)
{
    const QStringList names{QStringLiteral("ID_RAION"), QStringLiteral("UNI"), QStringLiteral("A"),
                            QStringLiteral("WHO_KOR"), QStringLiteral("STAT")};
    auto row = [&](const QVariant& a, const QVariant& stamp, const QVariant& stat) {
        return RowValues{names, {123001, 7, a, stamp, stat}};
    };
    const QVariant none;
    const struct {
        const char* what;
        QVariant base, copy, main;
        QVariant baseStamp, copyStamp, mainStamp;
        bool withBase;
        QStringList write, clashes;
    } cases[] = {
        {"nobody", QStringLiteral("x"), QStringLiteral("x"), QStringLiteral("x"), none, none, none, true, {}, {}},
        {"the copy", QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("x"), none, none, none, true,
         {QStringLiteral("A")}, {}},
        {"the copy cleared it", QStringLiteral("x"), none, QStringLiteral("x"), none, none, none, true,
         {QStringLiteral("A")}, {}},
        {"the office", QStringLiteral("x"), QStringLiteral("x"), QStringLiteral("z"), none, none, none, true, {}, {}},
        {"both alike", QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("y"), none, none, none, true, {}, {}},
        {"both", QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z"), none, none, none, true, {},
         {QStringLiteral("A")}},
        {"no base", QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z"), none, none, none, false, {},
         {QStringLiteral("A")}},
        {"a number of another kind", QVariant::fromValue(db::Decimal(1250, 2)), QVariant::fromValue(db::Decimal(125, 1)),
         QVariant::fromValue(db::Decimal(1250, 2)), none, none, none, true, {}, {}},
        {"stamps with a change", QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("x"), QStringLiteral("a"),
         QStringLiteral("b"), QStringLiteral("c"), true, {QStringLiteral("A"), QStringLiteral("WHO_KOR")}, {}},
        {"stamps alone", QStringLiteral("x"), QStringLiteral("x"), QStringLiteral("x"), QStringLiteral("a"),
         QStringLiteral("b"), QStringLiteral("c"), true, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const RowValues base = row(c.base, c.baseStamp, 1);
        const std::optional<BaseRow> b =
            c.withBase ? std::optional<BaseRow>(BaseRow::fromBytes(BaseRow(base.names, base.values).bytes()))
                       : std::nullopt;
        const RowMerge m = mergeRow(row(c.copy, c.copyStamp, 2), row(c.main, c.mainStamp, 3), b,
                                    {QStringLiteral("ID_RAION"), QStringLiteral("UNI")});
        EXPECT_EQ(m.write, c.write);
        EXPECT_EQ(m.clashes, c.clashes);
    }
}

// The school alone under its number. Its kind changed in the field: the copy
// gives it a new number and carries it to every record of the school there,
// as the office's own change of kind does.
class PortableSchool : public PortableCarry {
protected:
    void SetUp() override
    {
        PortableCarry::SetUp();
        // The demonstration's second card under the school's number is not the school.
        for (const QString& path : {main_, copy_})
            execOn(path, {QStringLiteral("delete from OBJCT where ID_RAION=123001 and COD_IDENT='1721001' and "
                                         "OBJCT_NAME like '%копия карточки%'")});
        school_ = valueOn(copy_, QStringLiteral("select OBJCT_COD from OBJCT") + kSchool).toInt();
        ASSERT_NE(school_, 0);
    }
    void changeKindInCopy(const QString& number, int group)
    {
        db::Database copy(fileParams(copy_));
        copy.connect();
        db::inTransaction(copy, db::ReadCommitted | db::RecVersion | db::NoWait, [&](db::Transaction& t) {
            objects::carryObjectNumber(copy, t, AppEnv::kDemoRaion, school_, QStringLiteral("1721001"), number,
                                       group);
        });
        copy.disconnect();
    }
    // The office's own inspection of the school and its act, made while the copy was away.
    void officeInspects()
    {
        execOn(main_, {QStringLiteral("insert into PROV_OB (ID_RAION, UNI, COD_IDENT, FAM) values "
                                      "(123001, 900050, '1721001', 'Сидоров П.П.')"),
                       QStringLiteral("insert into OB_ACT (ID_RAION, UNI, UNI_PROVERKA, COD_IDENT, BLANC_NOM) values "
                                      "(123001, 900051, 900050, '1721001', 'А-50')")});
    }
    int numbered(const char* table, const char* number)
    {
        return valueOn(main_,
                       QStringLiteral("select count(*) from ") + QString::fromLatin1(table) +
                           QStringLiteral(" where ID_RAION=123001 and COD_IDENT=:C"),
                       {{QStringLiteral("C"), QString::fromLatin1(number)}})
            .toInt();
    }
    // Every record of the school in the office carries the new number and none the old.
    void expectRenumbered()
    {
        for (const char* table : {"OBJCT", "PROV_OB", "OB_ACT", "OB_PREDP"})
            EXPECT_EQ(numbered(table, "1721001"), 0) << table;
        EXPECT_EQ(numbered("OBJCT", "1019001"), 1);
        EXPECT_EQ(inMain(QStringLiteral("select VAGN from OBJCT where ID_RAION=123001 and OBJCT_COD=") +
                         QString::number(school_)),
                  QStringLiteral("7"));
        EXPECT_EQ(inMain(QStringLiteral("select COD_IDENT from PROV_OB where UNI=900050")), QStringLiteral("1019001"));
        EXPECT_EQ(inMain(QStringLiteral("select COD_IDENT from OB_ACT where UNI=900051")), QStringLiteral("1019001"));
        EXPECT_EQ(inMain(QStringLiteral("select COD_IDENT from OB_ACT where BLANC_NOM='А-10'")),
                  QStringLiteral("1019001"));
        EXPECT_FALSE(marked("А-10"));
    }
    int school_ = 0;
};

TEST_F(PortableSchool, AfterTheFirstCarryTheOfficesRecordsOfTheObjectTakeItsNewNumber)
{
    execOn(copy_, {QStringLiteral("insert into OB_ACT (ID_RAION, UNI, UNI_PROVERKA, COD_IDENT, BLANC_NOM) values "
                                  "(123001, 800010, 900001, '1721001', 'А-10')")});
    const Carried first = carry(QStringLiteral("А-10"));
    ASSERT_EQ(first.counters.actsAdded, 1) << first.report.toStdString();
    changeKindInCopy(QStringLiteral("1019001"), 7);
    ASSERT_TRUE(marked("А-10")); // the copy's renumbering marked it again
    officeInspects();

    const Carried second = carry(QStringLiteral("А-10"));
    EXPECT_EQ(second.report,
              QStringLiteral(" Акт № А-10 - документ уже был перенесён ранее и обновлён в основной базе;"));
    EXPECT_EQ(second.clashes, QStringList{});
    EXPECT_EQ(second.counters.objectsUpdated, 1);
    expectRenumbered();
}

// The kind changed before the act was made: the act names the new number. A
// new number the office gave another object meanwhile refuses the act, which
// stays marked, and nothing of it is written; once the office frees the
// number the act and the school's number arrive together.
TEST_F(PortableSchool, BeforeTheFirstCarryTheNewNumberArrivesWithTheActOrTheActIsRefused)
{
    changeKindInCopy(QStringLiteral("1019001"), 7);
    execOn(copy_, {QStringLiteral("insert into OB_ACT (ID_RAION, UNI, UNI_PROVERKA, COD_IDENT, BLANC_NOM) values "
                                  "(123001, 800010, 900001, '1019001', 'А-10')")});
    officeInspects();
    execOn(main_, {QStringLiteral("insert into OBJCT (ID_RAION, OBJCT_COD, COD_IDENT, OBJCT_NAME) values "
                                  "(123001, 990001, '1019001', 'Склад')")});
    const QString name = inMain(QStringLiteral("select OBJCT_NAME from OBJCT") + kSchool);

    const Carried refused = carry(QStringLiteral("А-10"));
    EXPECT_EQ(refused.report, QStringLiteral(" Акт № А-10 не перенесён: идентификационный номер ЭКНД «") + name +
                                  QStringLiteral("» изменён в мобильной базе с 1721001 на 1019001, но в основной базе "
                                                 "его изменить нельзя: Идентификационный номер 1019001 уже присвоен "
                                                 "другому объекту. Вид объекта не изменен;"));
    EXPECT_EQ(refused.counters.actsNotAdded, 1);
    EXPECT_TRUE(marked("А-10"));
    EXPECT_EQ(numbered("OBJCT", "1721001"), 1);
    EXPECT_EQ(numbered("OB_ACT", "1019001"), 0);
    EXPECT_EQ(inMain(QStringLiteral("select count(*) from OB_ACT where BLANC_NOM='А-10'")), QStringLiteral("0"));

    execOn(main_, {QStringLiteral("delete from OBJCT where ID_RAION=123001 and OBJCT_COD=990001")});
    const Carried carried = carry(QStringLiteral("А-10"));
    EXPECT_EQ(carried.report, QString());
    EXPECT_EQ(carried.counters.actsAdded, 1);
    EXPECT_EQ(carried.counters.objectsUpdated, 1);
    expectRenumbered();
}

// Owners both databases had when the copy was built: a territory, a
// prescription, an inspection and a store.
class PortableSchoolOwners : public PortableSchool {
protected:
    QStringList officeBeforeTheBuild() const override
    {
        return {QStringLiteral("insert into OB_TERRITORY (ID_RAION, UNI, NAME) values (123001, 990100, 'Парк')"),
                QStringLiteral("insert into OB_PREDP (ID_RAION, UNI, COD_IDENT, BLANC_NOM) values "
                               "(123001, 990200, '1721001', 'П-2')"),
                QStringLiteral("insert into PROV_OB (ID_RAION, UNI, COD_IDENT) values (123001, 990300, '1721001')"),
                QStringLiteral("insert into OBJCT (ID_RAION, OBJCT_COD, COD_IDENT, OBJCT_NAME) values "
                               "(123001, 990400, '1019400', 'Склад')")};
    }
};

// What the field chose for the act's inspection, object card and controlled
// prescription names an owner the office deleted meanwhile: the act is
// refused with the row and the owner named, stays marked, and goes once the
// choice is undone in the field.
TEST_F(PortableSchoolOwners, AnActWhoseCarriedRowsNameAnOwnerTheOfficeDeletedIsRefused)
{
    const QString name = inMain(QStringLiteral("select OBJCT_NAME from OBJCT") + kSchool);
    const QString school = QStringLiteral("ЭКНД «") + name + QStringLiteral("» (1721001): ");
    execOn(copy_, {QStringLiteral("insert into OB_ACT (ID_RAION, UNI, UNI_PROVERKA, COD_IDENT, BLANC_NOM) values "
                                  "(123001, 800010, 900001, '1721001', 'А-10')")});
    const struct {
        const char* what;
        QString chosen, undone, deleted, refusal;
    } cases[] = {
        {"the card's territory", QStringLiteral("update OBJCT set ID_TERRITORY=990100") + kSchool,
         QStringLiteral("update OBJCT set ID_TERRITORY=null") + kSchool,
         QStringLiteral("delete from OB_TERRITORY where UNI=990100"),
         school + QStringLiteral("Территорию, на которой расположен объект, удалил другой пользователь. Запись не сохранена")},
        {"the inspection's controlled prescription",
         QStringLiteral("update PROV_OB set UNI_PREDP=990200 where UNI=900001"),
         QStringLiteral("update PROV_OB set UNI_PREDP=900002 where UNI=900001"),
         QStringLiteral("delete from OB_PREDP where UNI=990200"),
         QStringLiteral("проверка 900001: Предписание, к которому относится запись, удалил другой пользователь. "
                        "Запись не сохранена")},
        {"the inspection's object", QStringLiteral("update PROV_OB set COD_IDENT='1019400' where UNI=900001"),
         QStringLiteral("update PROV_OB set COD_IDENT='1721001' where UNI=900001"),
         QStringLiteral("delete from OBJCT where OBJCT_COD=990400"),
         QStringLiteral("проверка 900001: Объект, к которому относится запись, удалил другой пользователь. Запись не "
                        "сохранена")},
        {"the prescription's inspection", QStringLiteral("update OB_PREDP set UNI_PROVERKA=990300 where UNI=900002"),
         QStringLiteral("update OB_PREDP set UNI_PROVERKA=900001 where UNI=900002"),
         QStringLiteral("delete from PROV_OB where UNI=990300"),
         QStringLiteral("предписание № П-1: Проверку, к которой относится запись, удалил другой пользователь. Запись "
                        "не сохранена")},
        // The store deleted by the case before.
        {"the prescription's object", QStringLiteral("update OB_PREDP set COD_IDENT='1019400' where UNI=900002"),
         QStringLiteral("update OB_PREDP set COD_IDENT='1721001' where UNI=900002"), QString(),
         QStringLiteral("предписание № П-1: Объект, к которому относится запись, удалил другой пользователь. Запись "
                        "не сохранена")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        execOn(copy_, {c.chosen});
        if (!c.deleted.isEmpty())
            execOn(main_, {c.deleted});
        const Carried refused = carry(QStringLiteral("А-10"));
        EXPECT_EQ(refused.report.toStdString(),
                  (QStringLiteral(" Акт № А-10 не перенесён: ") + c.refusal + QLatin1Char(';')).toStdString());
        EXPECT_EQ(refused.counters.actsAdded, 0);
        EXPECT_TRUE(marked("А-10"));
        EXPECT_EQ(inMain(QStringLiteral("select count(*) from OB_ACT where BLANC_NOM='А-10'")), QStringLiteral("0"));
        execOn(copy_, {c.undone});
    }
    EXPECT_EQ(inMain(QStringLiteral("select coalesce(ID_TERRITORY, 0) from OBJCT") + kSchool), QStringLiteral("0"));
    const Carried carried = carry(QStringLiteral("А-10"));
    EXPECT_EQ(carried.report, QString());
    EXPECT_EQ(carried.counters.actsAdded, 1);
    EXPECT_FALSE(marked("А-10"));
}

// The summary counts an inspection, card or controlled prescription as
// updated when a change of the field reached it, and not when none did.
TEST_F(PortableSchool, TheSummaryCountsOnlyRowsAChangeReached)
{
    execOn(copy_, {QStringLiteral("insert into OB_ACT (ID_RAION, UNI, UNI_PROVERKA, COD_IDENT, BLANC_NOM) values "
                                  "(123001, 800010, 900001, '1721001', 'А-10')")});
    const Carried unchanged = carry(QStringLiteral("А-10"));
    ASSERT_EQ(unchanged.counters.actsAdded, 1);
    EXPECT_TRUE(unchanged.summary.endsWith(QStringLiteral(", Обновлено проверок = 0;, Обновлено ЭКНД = 0;, Обновлено "
                                                          "предписаний по которым проводилась проверка = 0;")))
        << unchanged.summary.toStdString();

    // Again, the act and the inspection changed in the field; only the inspection counts.
    execOn(copy_, {QStringLiteral("update OB_ACT set PRIM='дополнено' where UNI=800010"),
                   QStringLiteral("update PROV_OB set FAM='Шевченко О.И.' where UNI=900001")});
    const Carried again = carry(QStringLiteral("А-10"));
    EXPECT_TRUE(again.summary.endsWith(QStringLiteral(", Обновлено проверок = 1;, Обновлено ЭКНД = 0;, Обновлено "
                                                      "предписаний по которым проводилась проверка = 0;")))
        << again.summary.toStdString();
}

} // namespace
