// A portable copy built while the office goes on working: what the copy
// changed since its build (or its last transfer) reaches the main database,
// what only the office changed stays, and a column both changed stays as the
// office has it and is named in the summary. The same for a document carried
// again, its items edited, added and deleted on both sides.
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
        MobileInspLogic builder(*dm_);
        builder.desktopFolder = desktop_.path();
        const BuildResult built = builder.build();
        ASSERT_TRUE(built.ok) << built.message.toStdString();
        copy_ = builder.layout.mainDatabase();
    }

    struct Carried {
        QString summary, report;
        QStringList clashes;
        TransferCounters counters;
    };
    // Carries the listed acts of the copy (the controlled prescription edited in the
    // field is listed too: it travels with the act).
    Carried carry()
    {
        db::Database copy(fileParams(copy_)), main(fileParams(main_));
        copy.connect();
        main.connect();
        std::vector<ListRow> rows = readTransferList(copy, AppEnv::kDemoRaion, DocKind::Acts);
        for (ListRow& r : rows)
            r.ticked = true;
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
    // The column both changed is named; the card counts as not updated.
    EXPECT_EQ(c.clashes, QStringList{QStringLiteral("ЭКНД «Школа № 47 им. Гагарина» (1721001): TELEFON")});
    EXPECT_TRUE(c.summary.endsWith(
        QStringLiteral("Обновлено проверок = 1;, Обновлено ЭКНД = 0;, Обновлено предписаний по которым проводилась "
                       "проверка = 1;\nИзменено и в мобильной, и в основной базе, оставлено как в основной: "
                       "ЭКНД «Школа № 47 им. Гагарина» (1721001): TELEFON.")))
        << c.summary.toStdString();
    EXPECT_EQ(c.counters.objectsNotUpdated, 1);
    EXPECT_EQ(c.counters.objectsUpdated, 0);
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

} // namespace
