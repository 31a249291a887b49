// Documents made in a portable copy carried into the main database: the
// refusals of the checks, acts, prescriptions and protocols with their items
// and new keys, values copied exactly, failures that leave a document in
// neither database, the closing summary, and the marks the portable database
// writes itself.
#include "service/portablebase.h"
#include "service/portabletransfer.h"
#include "service/portablewindow.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "tests/service/portable_fixture.h"
#include "tests/support/appenv.h"
#include "tests/support/copiedcards.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>

using namespace portable;
using namespace portable_testing;
using testing_support::AppEnv;

namespace {

// What both databases hold before the copy went out: inspection 900001 of the
// school with its controlled prescription 900002, inspection 900004 (which
// the main database already has an act for), a prescription "П-2" and a
// protocol 77 of inspection 900001 in the main database only.
const QStringList kShared = {
    QStringLiteral("insert into PROV_OB (ID_RAION, UNI, COD_IDENT, FAM, UNI_PREDP, KOL_HOURS) values "
                   "(123001, 900001, '1721001', 'Петренко А.В.', 900002, 1.5)"),
    QStringLiteral("insert into PROV_OB (ID_RAION, UNI, COD_IDENT) values (123001, 900004, '1721001')"),
    QStringLiteral("insert into OB_PREDP (ID_RAION, UNI, UNI_PROVERKA, COD_IDENT, BLANC_NOM, PRIM) values "
                   "(123001, 900002, 900001, '1721001', 'П-1', 'на контроле')"),
    QStringLiteral("alter table OB_ACT add AREA double precision"),
};
const QStringList kMainOnly = {
    QStringLiteral("insert into OB_ACT (ID_RAION, UNI, UNI_PROVERKA, COD_IDENT, BLANC_NOM) values "
                   "(123001, 900010, 900004, '1721001', 'А-прежний')"),
    QStringLiteral("insert into OB_PREDP (ID_RAION, UNI, UNI_PROVERKA, COD_IDENT, BLANC_NOM) values "
                   "(123001, 900011, 900001, '1721001', 'П-2')"),
    QStringLiteral("insert into OB_ADMPR (ID_RAION, UNI, COD_IDENT, NOM, UNI_PROVERKA) values "
                   "(123001, 900012, '1721001', 77, 900001)"),
    QStringLiteral("set generator GEN_OB_ACT_ID to 5000"),
    QStringLiteral("set generator GEN_ACT_NAR to 7000"),
    QStringLiteral("set generator GEN_OB_PREDP_ID to 6000"),
    QStringLiteral("set generator GEN_PREDP to 8000"),
    QStringLiteral("set generator GEN_OB_ADMPR_ID to 3000"),
    QStringLiteral("set generator GEN_OB_ADMDELO to 3100"),
    QStringLiteral("set generator GEN_ADMP_NAR_ID to 3200"),
};
const QStringList kPortableOnly = {
    QStringLiteral("insert into OBJCT (ID_RAION, OBJCT_COD, COD_IDENT, OBJCT_NAME) values "
                   "(123001, 990001, '9999999', 'Склад (только в копии)')"),
    QStringLiteral("insert into PROV_OB (ID_RAION, UNI, COD_IDENT) values (123001, 900003, '1721001')"),
};

// Why a document is refused while another user's write holds what it needs.
const QString kBeingChanged =
    QStringLiteral("Эти данные сейчас изменяет другой пользователь. Подождите немного и повторите;");

// The summary of a transfer that carried nothing.
const QString kNothingCarried = QStringLiteral(
    "Добавлено актов/нарушений = 0/0, Добавлено предписаний/нарушений = 0/0, "
    "Добавлено протоколов/нарушений = 0/0, Обновлено проверок = 0;, "
    "Обновлено ЭКНД = 0;, Обновлено предписаний по которым проводилась проверка = 0;");

class PortableTransfer : public ::testing::Test {
protected:
    void SetUp() override
    {
        dm_ = &env_.startDataModule();
        main_ = dir_.filePath(QStringLiteral("KESTOR.GDB"));
        testing_support::copyMainTemplate(true, main_);
        execOn(main_, kShared + kMainOnly);
        for (const QString& s : kShared + kPortableOnly)
            env_.execRaw(s);
        // The copy is built here: it keeps what it starts with.
        db::inTransaction(dm_->IBDatabase_main, db::ReadCommitted | db::RecVersion | db::Wait,
                          [&](db::Transaction& t) { writeBuildBase(dm_->IBDatabase_main, t, AppEnv::kDemoRaion); });
        // Changes made out in the field to what the act carries back.
        env_.execRaw(QStringLiteral("update PROV_OB set FAM='Шевченко О.И.', KOL_HOURS=2.75 where UNI=900001"));
        env_.execRaw(QStringLiteral("update OBJCT set OBJCT_NAME='Школа № 47 (уточнено)', DIST_PCH=12.35 "
                                    "where ID_RAION=123001 and COD_IDENT='1721001'"));
        env_.execRaw(QStringLiteral("update OB_PREDP set PRIM='исполнено' where UNI=900002"));
        env_.execRaw(QStringLiteral("update DISP_RAION set TIP_BD=99 where COD=123001"));
        env_.execRaw(QStringLiteral("delete from MOBILE_TABLE"));
        // What the copy holds now is what it was built with.
        recordAsBuilt(env_.mainPath(), env_.docsPath());
        mainDb_.setParams(fileParams(main_));
        mainDb_.connect();
    }
    void TearDown() override { mainDb_.disconnect(); }

    // Runs the transfer over the list with the rows of the given numbers ticked.
    std::unique_ptr<Transfer> transfer(const QList<qint64>& ticked)
    {
        rows_ = readTransferList(dm_->IBDatabase_main, AppEnv::kDemoRaion, DocKind::All);
        for (ListRow& r : rows_)
            r.ticked = ticked.contains(r.uni);
        auto t = std::make_unique<Transfer>(dm_->IBDatabase_main, mainDb_, AppEnv::kDemoRaion);
        t->run(rows_);
        for (const ListRow& r : rows_)
            EXPECT_FALSE(r.ticked) << r.uni;
        return t;
    }
    QVariant inMain(const QString& sql, const QVariantMap& p = {}) { return valueOn(main_, sql, p); }
    // A row written into both databases here was in both when the copy was
    // built: the copy records it as one it was built with.
    void builtWith(const QString& table, qint64 key)
    {
        const QByteArray keys =
            env_.value(QStringLiteral("select KEYS from MOBILE_BUILT_KEYS where TABLE_NAME=:t and PK_ID_RAION=123001"),
                       {{QStringLiteral("t"), table}})
                .toByteArray();
        std::vector<qint64> all = BuiltKeys::unpack(keys);
        all.push_back(key);
        db::inTransaction(dm_->IBDatabase_main, db::ReadCommitted | db::RecVersion | db::Wait, [&](db::Transaction& t) {
            db::Statement q(dm_->IBDatabase_main, t,
                            QStringLiteral("update MOBILE_BUILT_KEYS set KEYS=:k where TABLE_NAME=:t and PK_ID_RAION=123001"));
            q.setParam(QStringLiteral("k"), BuiltKeys::pack(all));
            q.setParam(QStringLiteral("t"), table);
            q.execute();
        });
    }
    bool marked(const QString& table, qint64 uni)
    {
        return env_.value(QStringLiteral("select count(*) from MOBILE_TABLE where TABLE_NAME=:t and PK_UNI=:u"),
                          {{QStringLiteral("t"), table}, {QStringLiteral("u"), uni}})
                   .toInt() == 1;
    }
    // An act made in the copy (which marks it itself) of the object and, when
    // one is given, of the inspection, with two violations named after it
    // ("<number>-н1", "<number>-н2").
    void actOfTheCopy(qint64 uni, const QString& number, const QString& object, qint64 inspection = 0)
    {
        env_.execRaw(QStringLiteral("insert into OB_ACT (ID_RAION, UNI, UNI_PROVERKA, COD_IDENT, BLANC_NOM) values "
                                    "(123001, %1, %2, '%3', '%4')")
                         .arg(uni)
                         .arg(inspection != 0 ? QString::number(inspection) : QStringLiteral("null"), object, number));
        for (int i : {1, 2})
            env_.execRaw(QStringLiteral("insert into ACT_NAR (ID_RAION, COD, ACT, NAME) values (123001, %1, %2, '%3-н%4')")
                             .arg((uni + 10000) * 10 + i)
                             .arg(uni)
                             .arg(number)
                             .arg(i));
    }
    // The violations of the act of that number in the main database.
    int violationsInMain(const QString& number)
    {
        return inMain(QStringLiteral("select count(*) from ACT_NAR where NAME starting with :n"),
                      {{QStringLiteral("n"), number + QLatin1Char('-')}})
            .toInt();
    }
    // Each row of the table (an act's violations unless told) written in the
    // main database runs the statement at once from a connection of its own
    // (another user's work while a document's write is open); its failure is
    // passed over. Until stopped.
    void runOnEveryViolationWritten(const QString& sql, const QString& table = QStringLiteral("ACT_NAR"))
    {
        execOn(main_, {QStringLiteral("create trigger %1_AI_TEST for %1 after insert as begin begin "
                                      "execute statement '")
                               .arg(table) +
                       QString(sql).replace(QLatin1Char('\''), QStringLiteral("''")) +
                       QStringLiteral("' with autonomous transaction on external '") + main_ +
                       QStringLiteral("' as user 'SYSDBA' password 'masterkey'; when any do begin end end end")});
    }
    void stopRunningOnViolations(const QString& table = QStringLiteral("ACT_NAR"))
    {
        execOn(main_, {QStringLiteral("drop trigger %1_AI_TEST").arg(table)});
    }
    // The school's name, changed in the field, is changed in the office too;
    // an act carries the card back in a transfer whose summary is never
    // shown (the program closed). Returns the clash as a summary names it.
    QString clashOfATransferWhoseSummaryWasNotShown()
    {
        Global.id_raion = AppEnv::kDemoRaion;
        Global.tip_bd = 99;
        execOn(main_, {QStringLiteral("update OBJCT set OBJCT_NAME='Школа № 47 им. Гагарина' "
                                      "where ID_RAION=123001 and COD_IDENT='1721001'")});
        env_.execRaw(QStringLiteral("insert into OB_ACT (ID_RAION, UNI, UNI_PROVERKA, COD_IDENT, BLANC_NOM) values "
                                    "(123001, 800010, 900001, '1721001', 'А-10')"));
        const QString clash = QStringLiteral("ЭКНД «Школа № 47 им. Гагарина» (1721001): OBJCT_NAME");
        EXPECT_EQ(transfer({800010})->clashes(), QStringList{clash});
        return clash;
    }
    // The window's source lists nothing: its transfer says so and names the
    // clash after it; the next one says so alone.
    void expectTheClashNamedOnceWithNothingListed(MobileInspLogic& logic, const QString& clash)
    {
        logic.refreshList();
        ASSERT_TRUE(logic.rows().empty());
        const QString nothing = QStringLiteral("Нет данных для передачи");
        const QString named = kNothingCarried +
                              QStringLiteral("\nИзменено и в мобильной, и в основной базе, оставлено как в основной: ") +
                              clash + QLatin1Char('.');
        env_.messages().said.clear();
        EXPECT_EQ(logic.transfer(main_), named);
        EXPECT_EQ(env_.messages().texts(ui::MessageKind::Spravka), (QStringList{nothing, named}));
        env_.messages().said.clear();
        EXPECT_EQ(logic.transfer(main_), nothing);
        EXPECT_EQ(env_.messages().texts(ui::MessageKind::Spravka), QStringList{nothing});
    }

    AppEnv env_;
    TDataModule1* dm_ = nullptr;
    QTemporaryDir dir_;
    QString main_;
    db::Database mainDb_;
    std::vector<ListRow> rows_;
};

TEST_F(PortableTransfer, EachCheckRefusesItsDocumentWhichKeepsItsMark)
{
    const struct {
        const char* insert;
        const char* table;
        qint64 uni;
        const char* sentence;
    } cases[] = {
        {"insert into OB_ACT (ID_RAION, UNI, COD_IDENT, BLANC_NOM) values (123001, 800001, '9999999', 'А-1')", "OB_ACT",
         800001, " Акт № А-1 не перенесён т.к. в основной базе отсутствует необходимое ЭКНД;"},
        {"insert into OB_PREDP (ID_RAION, UNI, COD_IDENT, BLANC_NOM) values (123001, 800006, '9999999', 'П-8')",
         "OB_PREDP", 800006, " Предписание № П-8 не перенесено т.к. в основной базе отсутствует необходимое ЭКНД;"},
        {"insert into OB_ADMPR (ID_RAION, UNI, COD_IDENT, NOM) values (123001, 800007, '9999999', 78)", "OB_ADMPR",
         800007, " Протокол № 78 не перенесён т.к. в основной базе отсутствует необходимое ЭКНД;"},
        {"insert into OB_PREDP (ID_RAION, UNI, UNI_PROVERKA, COD_IDENT, BLANC_NOM) values "
         "(123001, 800002, 900003, '1721001', 'П-9')",
         "OB_PREDP", 800002, " Предписание № П-9 не перенесено т.к. в основной базе отсутствует необходимая проверка;"},
        {"insert into OB_ACT (ID_RAION, UNI, UNI_PROVERKA, COD_IDENT, BLANC_NOM) values "
         "(123001, 800008, 900003, '1721001', 'А-8')",
         "OB_ACT", 800008, " Акт № А-8 не перенесён т.к. в основной базе отсутствует необходимая проверка;"},
        {"insert into OB_ACT (ID_RAION, UNI, UNI_PROVERKA, COD_IDENT, BLANC_NOM) values "
         "(123001, 800003, 900004, '1721001', 'А-3')",
         "OB_ACT", 800003, " Акт № А-3 не перенесён т.к. в основной базе уже присутствует акт по данной проверке;"},
        {"insert into OB_PREDP (ID_RAION, UNI, UNI_PROVERKA, COD_IDENT, BLANC_NOM) values "
         "(123001, 800004, 900001, '1721001', 'П-2')",
         "OB_PREDP", 800004,
         " Предписание № П-2 не перенесено т.к. в основной базе уже присутствует предписание с таким номером;"},
        {"insert into OB_ADMPR (ID_RAION, UNI, COD_IDENT, NOM, UNI_PROVERKA) values (123001, 800005, '1721001', 77, "
         "900001)",
         "OB_ADMPR", 800005,
         " Протокол № 77 не перенесен т.к. в основной базе уже присутствует протокол с таким номером по данному ЭКНД: "
         "измените номер дела в мобильной базе вручную и перенесите его снова;"},
    };
    QList<qint64> all;
    for (const auto& c : cases) {
        env_.execRaw(QString::fromUtf8(c.insert));
        all << c.uni;
    }
    const auto t = transfer(all);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.uni);
        EXPECT_TRUE(t->report().contains(QString::fromUtf8(c.sentence))) << t->report().toStdString();
        EXPECT_TRUE(marked(QString::fromLatin1(c.table), c.uni));
    }
    EXPECT_EQ(t->counters().actsNotAdded, 3);
    EXPECT_EQ(t->counters().prescriptionsNotAdded, 3);
    EXPECT_EQ(t->counters().protocolsNotAdded, 2);
    EXPECT_EQ(t->counters().actsAdded + t->counters().prescriptionsAdded + t->counters().protocolsAdded, 0);
    EXPECT_EQ(inMain(QStringLiteral("select count(*) from OB_ACT where UNI>=5000 and UNI<800000")).toInt(), 0);
    EXPECT_EQ(readTransferList(dm_->IBDatabase_main, AppEnv::kDemoRaion, DocKind::All).size(), std::size(cases));
}

TEST_F(PortableTransfer, AnActCarriesItsViolationsInspectionObjectCardAndControlledPrescription)
{
    env_.execRaw(QStringLiteral("insert into OB_ACT (ID_RAION, UNI, UNI_PROVERKA, COD_IDENT, BLANC_NOM, DAT, PRIM, AREA) "
                                "values (123001, 800010, 900001, '1721001', 'А-10''бис', '2026-11-02', "
                                "'Директор O''Brien', 1234567.891)"));
    for (int i : {1, 2})
        env_.execRaw(QStringLiteral("insert into ACT_NAR (ID_RAION, COD, ACT, NUM_PP, NAME) values "
                                    "(123001, %1, 800010, %2, 'нарушение %2')")
                         .arg(810000 + i)
                         .arg(i));
    ASSERT_TRUE(marked(QStringLiteral("OB_ACT"), 800010));
    const auto t = transfer({800010});
    EXPECT_EQ(t->report(), QString());
    const TransferCounters& c = t->counters();
    EXPECT_EQ(c.actsAdded, 1);
    EXPECT_EQ(c.actItemsAdded, 2);
    EXPECT_EQ(c.inspectionsUpdated, 1);
    EXPECT_EQ(c.objectsUpdated, 1);
    EXPECT_EQ(c.controlledUpdated, 1);

    // The new key from the main database's generator, the values exact.
    EXPECT_EQ(inMain(QStringLiteral("select BLANC_NOM from OB_ACT where UNI=5001")).toString(), QStringLiteral("А-10'бис"));
    EXPECT_EQ(inMain(QStringLiteral("select PRIM from OB_ACT where UNI=5001")).toString(), QStringLiteral("Директор O'Brien"));
    EXPECT_EQ(inMain(QStringLiteral("select AREA from OB_ACT where UNI=5001")).toDouble(), 1234567.891);
    EXPECT_EQ(inMain(QStringLiteral("select DAT from OB_ACT where UNI=5001")).toDate(), QDate(2026, 11, 2));
    EXPECT_EQ(inMain(QStringLiteral("select count(*) from ACT_NAR where ACT=5001 and COD in (7001, 7002)")).toInt(), 2);
    EXPECT_EQ(inMain(QStringLiteral("select FAM from PROV_OB where UNI=900001")).toString(), QStringLiteral("Шевченко О.И."));
    EXPECT_EQ(inMain(QStringLiteral("select cast(KOL_HOURS as varchar(20)) from PROV_OB where UNI=900001")).toString(),
              QStringLiteral("2.75"));
    EXPECT_EQ(inMain(QStringLiteral("select OBJCT_NAME from OBJCT where ID_RAION=123001 and COD_IDENT='1721001'")).toString(),
              QStringLiteral("Школа № 47 (уточнено)"));
    EXPECT_EQ(inMain(QStringLiteral("select cast(DIST_PCH as varchar(20)) from OBJCT where ID_RAION=123001 and "
                                    "COD_IDENT='1721001'"))
                  .toString(),
              QStringLiteral("12.35"));
    EXPECT_EQ(inMain(QStringLiteral("select PRIM from OB_PREDP where UNI=900002")).toString(), QStringLiteral("исполнено"));
    EXPECT_FALSE(marked(QStringLiteral("OB_ACT"), 800010));
    // The main database is not a portable one: nothing there is marked.
    EXPECT_EQ(inMain(QStringLiteral("select count(*) from MOBILE_TABLE")).toInt(), 0);
}

TEST_F(PortableTransfer, PrescriptionsActsWithoutInspectionAndProtocolsWithTheirItems)
{
    const QStringList made = {
        // An act without inspection: the object card alone is updated.
        QStringLiteral("insert into OB_ACT (ID_RAION, UNI, COD_IDENT, BLANC_NOM) values (123001, 800011, '1721001', 'А-11')"),
        // Two prescriptions of one inspection with different numbers.
        QStringLiteral("insert into OB_PREDP (ID_RAION, UNI, UNI_PROVERKA, COD_IDENT, BLANC_NOM) values "
                       "(123001, 800012, 900001, '1721001', 'П-5')"),
        QStringLiteral("insert into OB_PREDP (ID_RAION, UNI, UNI_PROVERKA, COD_IDENT, BLANC_NOM) values "
                       "(123001, 800013, 900001, '1721001', 'П-6')"),
        QStringLiteral("insert into AGS_WORK (ID_RAION, COD, PREDP, NAME) values (123001, 820001, 800012, 'мера 1')"),
        QStringLiteral("insert into AGS_WORK (ID_RAION, COD, PREDP, NAME) values (123001, 820002, 800012, 'мера 2')"),
        QStringLiteral("insert into AGS_WORK (ID_RAION, COD, PREDP, NAME) values (123001, 820003, 800013, 'мера 3')"),
        // A protocol with its case record and violations, and a wage with kopecks.
        QStringLiteral("insert into OB_ADMPR (ID_RAION, UNI, COD_IDENT, NOM, UNI_PROVERKA, ZARP_NAK) values "
                       "(123001, 800014, '1721001', 90, 900001, 12345.67)"),
        QStringLiteral("insert into OB_ADMDELO (ID_RAION, UNI, COD) values (123001, 830001, 800014)"),
        QStringLiteral("insert into ADMP_NAR (ID_RAION, UNI, COD, NAME) values (123001, 840001, 800014, 'ст. 20.4')"),
        QStringLiteral("insert into ADMP_NAR (ID_RAION, UNI, COD, NAME) values (123001, 840002, 800014, 'ст. 20.4 ч.2')"),
    };
    for (const QString& s : made)
        env_.execRaw(s);
    const auto t = transfer({800011, 800012, 800013, 800014});
    EXPECT_EQ(t->report(), QString());
    const TransferCounters& c = t->counters();
    EXPECT_EQ(c.actsAdded, 1);
    EXPECT_EQ(c.actItemsAdded, 0);
    EXPECT_EQ(c.inspectionsUpdated + c.inspectionsNotUpdated, 0);
    EXPECT_EQ(c.objectsUpdated, 1);
    EXPECT_EQ(c.controlledUpdated, 0);
    EXPECT_EQ(c.controlledNotUpdated, 1);
    EXPECT_EQ(c.prescriptionsAdded, 2);
    EXPECT_EQ(c.measuresAdded, 3);
    EXPECT_EQ(c.protocolsAdded, 1);
    EXPECT_EQ(c.protocolItemsAdded, 2);
    EXPECT_EQ(inMain(QStringLiteral("select count(*) from OB_PREDP where UNI in (6001, 6002) and UNI_PROVERKA=900001")).toInt(), 2);
    const int p5 = inMain(QStringLiteral("select UNI from OB_PREDP where BLANC_NOM='П-5'")).toInt();
    EXPECT_EQ(inMain(QStringLiteral("select count(*) from AGS_WORK where PREDP=:p and COD>8000"), {{QStringLiteral("p"), p5}}).toInt(), 2);
    EXPECT_EQ(inMain(QStringLiteral("select COD from OB_ADMDELO where UNI=3101")).toInt(), 3001);
    EXPECT_EQ(inMain(QStringLiteral("select count(*) from ADMP_NAR where COD=3001 and UNI in (3201, 3202)")).toInt(), 2);
    EXPECT_EQ(inMain(QStringLiteral("select cast(ZARP_NAK as varchar(20)) from OB_ADMPR where UNI=3001")).toString(),
              QStringLiteral("12345.67"));
    EXPECT_TRUE(readTransferList(dm_->IBDatabase_main, AppEnv::kDemoRaion, DocKind::All).empty());
}

TEST_F(PortableTransfer, AColumnOnlyThePortableTableHasIsLeftOut)
{
    env_.execRaw(QStringLiteral("alter table OB_PREDP add MOBILE_NOTE varchar(40)"));
    env_.execRaw(QStringLiteral("insert into OB_PREDP (ID_RAION, UNI, UNI_PROVERKA, COD_IDENT, BLANC_NOM, MOBILE_NOTE) "
                                "values (123001, 800020, 900001, '1721001', 'П-20', 'черновик')"));
    const auto t = transfer({800020});
    EXPECT_EQ(t->counters().prescriptionsAdded, 1);
    EXPECT_EQ(inMain(QStringLiteral("select BLANC_NOM from OB_PREDP where UNI=6001")).toString(), QStringLiteral("П-20"));
}

// A document whose items fail is in neither database; one whose mark cannot
// be deleted is in the main database once and still marked, and the next
// transfer only brings it up to date and deletes the mark.
TEST_F(PortableTransfer, AFailingItemKeepsTheDocumentOutAndAMarkThatStaysOnlyDelaysItsEnd)
{
    execOn(main_, {QStringLiteral("alter table ACT_NAR add constraint CHK_TEST_NAME check (NAME is null or NAME <> 'сбой')")});
    env_.execRaw(QStringLiteral("create exception E_TEST_MARK 'метка занята'"));
    env_.execRaw(QStringLiteral("create trigger MOBILE_TABLE_BD_TEST for MOBILE_TABLE before delete as begin "
                                "if (old.PK_UNI = 800031) then exception E_TEST_MARK; end"));
    const QStringList made = {
        QStringLiteral("insert into OB_ACT (ID_RAION, UNI, COD_IDENT, BLANC_NOM) values (123001, 800030, '1721001', 'А-30')"),
        QStringLiteral("insert into ACT_NAR (ID_RAION, COD, ACT, NAME) values (123001, 810030, 800030, 'верно')"),
        QStringLiteral("insert into ACT_NAR (ID_RAION, COD, ACT, NAME) values (123001, 810031, 800030, 'сбой')"),
        QStringLiteral("insert into OB_PREDP (ID_RAION, UNI, COD_IDENT, BLANC_NOM) values (123001, 800031, '1721001', 'П-31')"),
        QStringLiteral("insert into AGS_WORK (ID_RAION, COD, PREDP, NAME) values (123001, 820031, 800031, 'мера')"),
        QStringLiteral("insert into OB_PREDP (ID_RAION, UNI, COD_IDENT, BLANC_NOM) values (123001, 800032, '1721001', 'П-32')"),
    };
    for (const QString& s : made)
        env_.execRaw(s);
    const auto t = transfer({800030, 800031, 800032});
    EXPECT_TRUE(t->report().contains(QStringLiteral(" Акт № А-30 не перенесён: "))) << t->report().toStdString();
    EXPECT_TRUE(t->report().contains(QStringLiteral("CHK_TEST_NAME"))) << t->report().toStdString();
    EXPECT_TRUE(t->report().contains(QStringLiteral(" Предписание № П-31 - документ записан в основную базу, но "
                                                    "отметка в мобильной базе не снята")))
        << t->report().toStdString();
    EXPECT_TRUE(t->report().contains(QStringLiteral("метка занята"))) << t->report().toStdString();
    EXPECT_EQ(t->counters().actsNotAdded, 1);
    EXPECT_EQ(t->counters().actItemsAdded, 0);
    EXPECT_EQ(t->counters().prescriptionsAdded, 2);
    EXPECT_EQ(inMain(QStringLiteral("select count(*) from OB_ACT where BLANC_NOM='А-30'")).toInt(), 0);
    EXPECT_EQ(inMain(QStringLiteral("select count(*) from ACT_NAR where NAME='верно'")).toInt(), 0);
    EXPECT_EQ(inMain(QStringLiteral("select count(*) from OB_PREDP where BLANC_NOM='П-31'")).toInt(), 1);
    EXPECT_EQ(inMain(QStringLiteral("select count(*) from OB_PREDP where BLANC_NOM='П-32'")).toInt(), 1);
    EXPECT_TRUE(marked(QStringLiteral("OB_ACT"), 800030));
    EXPECT_TRUE(marked(QStringLiteral("OB_PREDP"), 800031));
    EXPECT_FALSE(marked(QStringLiteral("OB_PREDP"), 800032));

    // The mark can go now: the prescription is not written a second time.
    env_.execRaw(QStringLiteral("drop trigger MOBILE_TABLE_BD_TEST"));
    const auto again = transfer({800031});
    EXPECT_TRUE(again->report().contains(
        QStringLiteral(" Предписание № П-31 - документ уже был перенесён ранее и обновлён в основной базе;")))
        << again->report().toStdString();
    EXPECT_EQ(again->counters().prescriptionsAdded, 0);
    EXPECT_EQ(again->counters().prescriptionsNotAdded, 0);
    EXPECT_EQ(inMain(QStringLiteral("select count(*) from OB_PREDP where BLANC_NOM='П-31'")).toInt(), 1);
    EXPECT_EQ(inMain(QStringLiteral("select count(*) from AGS_WORK W join OB_PREDP P on P.ID_RAION=W.ID_RAION and "
                                    "P.UNI=W.PREDP where P.BLANC_NOM='П-31' and W.NAME='мера'"))
                  .toInt(),
              1);
    EXPECT_FALSE(marked(QStringLiteral("OB_PREDP"), 800031));
}

// Acts and prescriptions without an inspection, edited in the copy after
// they were carried back, update their own rows and items in the main
// database on the next transfer; nothing is inserted twice.
TEST_F(PortableTransfer, ADocumentEditedAfterItsTransferUpdatesItsRowOnTheNextOne)
{
    for (const QString& s : {
             QStringLiteral("insert into OB_ACT (ID_RAION, UNI, COD_IDENT, BLANC_NOM, PRIM) values (123001, 800050, '1721001', 'А-50', 'первично')"),
             QStringLiteral("insert into ACT_NAR (ID_RAION, COD, ACT, NAME) values (123001, 810050, 800050, 'первое')"),
             QStringLiteral("insert into ACT_NAR (ID_RAION, COD, ACT, NAME) values (123001, 810051, 800050, 'второе')"),
             QStringLiteral("insert into OB_PREDP (ID_RAION, UNI, COD_IDENT, BLANC_NOM, PRIM) values (123001, 800051, '1721001', 'П-51', 'первично')"),
             QStringLiteral("insert into AGS_WORK (ID_RAION, COD, PREDP, NAME) values (123001, 820051, 800051, 'мера 1')"),
         })
        env_.execRaw(s);
    const auto first = transfer({800050, 800051});
    EXPECT_EQ(first->counters().actsAdded, 1);
    EXPECT_EQ(first->counters().prescriptionsAdded, 1);
    const qint64 act = inMain(QStringLiteral("select UNI from OB_ACT where BLANC_NOM='А-50'")).toLongLong();
    const qint64 predp = inMain(QStringLiteral("select UNI from OB_PREDP where BLANC_NOM='П-51'")).toLongLong();
    ASSERT_GT(act, 5000);
    ASSERT_GT(predp, 6000);
    EXPECT_FALSE(marked(QStringLiteral("OB_ACT"), 800050));

    // Out in the field again: the act's note, one violation gone and one new; a second measure.
    env_.execRaw(QStringLiteral("update OB_ACT set PRIM='дополнено' where UNI=800050"));
    env_.execRaw(QStringLiteral("delete from ACT_NAR where COD=810051"));
    env_.execRaw(QStringLiteral("insert into ACT_NAR (ID_RAION, COD, ACT, NAME) values (123001, 810052, 800050, 'третье')"));
    env_.execRaw(QStringLiteral("insert into AGS_WORK (ID_RAION, COD, PREDP, NAME) values (123001, 820052, 800051, 'мера 2')"));
    EXPECT_TRUE(marked(QStringLiteral("OB_ACT"), 800050));
    EXPECT_TRUE(marked(QStringLiteral("OB_PREDP"), 800051));

    const auto second = transfer({800050, 800051});
    EXPECT_EQ(second->counters().actsAdded + second->counters().prescriptionsAdded, 0);
    EXPECT_EQ(second->counters().actsNotAdded + second->counters().prescriptionsNotAdded, 0);
    EXPECT_EQ(inMain(QStringLiteral("select count(*) from OB_ACT where BLANC_NOM='А-50'")).toInt(), 1);
    EXPECT_EQ(inMain(QStringLiteral("select count(*) from OB_PREDP where BLANC_NOM='П-51'")).toInt(), 1);
    EXPECT_EQ(inMain(QStringLiteral("select PRIM from OB_ACT where UNI=:u"), {{QStringLiteral("u"), act}}).toString(),
              QStringLiteral("дополнено"));
    EXPECT_EQ(inMain(QStringLiteral("select list(NAME, ',') from (select NAME from ACT_NAR where ID_RAION=123001 and "
                                    "ACT=:u order by NAME)"),
                     {{QStringLiteral("u"), act}})
                  .toString(),
              QStringLiteral("первое,третье"));
    EXPECT_EQ(inMain(QStringLiteral("select count(*) from AGS_WORK where ID_RAION=123001 and PREDP=:u"),
                     {{QStringLiteral("u"), predp}})
                  .toInt(),
              2);
    EXPECT_FALSE(marked(QStringLiteral("OB_ACT"), 800050));
    EXPECT_FALSE(marked(QStringLiteral("OB_PREDP"), 800051));

    // A row deleted in the main database meanwhile is written anew, once.
    execOn(main_, {QStringLiteral("delete from OB_PREDP where BLANC_NOM='П-51'")});
    env_.execRaw(QStringLiteral("update OB_PREDP set PRIM='третий раз' where UNI=800051"));
    const auto third = transfer({800051});
    EXPECT_EQ(third->counters().prescriptionsAdded, 1);
    EXPECT_EQ(inMain(QStringLiteral("select count(*) from OB_PREDP where BLANC_NOM='П-51' and PRIM='третий раз'")).toInt(), 1);
}

// With copied cards (two cards under one object code) each document is
// listed once; carried with every row ticked it is in the main database once,
// and a list read before the transfer passes over what has lost its mark.
TEST_F(PortableTransfer, CopiedCardsListEachDocumentOnceAndAStaleListCarriesNothingTwice)
{
    testing_support::installCopiedCards(dm_->IBDatabase_main);
    for (const QString& s : {
             QStringLiteral("insert into OB_ACT (ID_RAION, UNI, COD_IDENT, BLANC_NOM) values (123001, 800070, '1721001', 'А-70')"),
             QStringLiteral("insert into OB_PREDP (ID_RAION, UNI, COD_IDENT, BLANC_NOM) values (123001, 800071, '1721001', 'П-71')"),
             QStringLiteral("insert into OB_PREDP (ID_RAION, UNI, COD_IDENT, BLANC_NOM) values (123001, 800072, '1721001', 'П-72')"),
             QStringLiteral("insert into OB_ADMPR (ID_RAION, UNI, COD_IDENT, NOM) values (123001, 800073, '1721001', 73)"),
         })
        env_.execRaw(s);
    const QList<qint64> all{800070, 800071, 800072, 800073};
    const auto t = transfer(all);
    QList<qint64> listed;
    for (const ListRow& r : rows_)
        listed << r.uni;
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, all);
    EXPECT_EQ(t->counters().actsAdded + t->counters().prescriptionsAdded + t->counters().protocolsAdded, 4);

    // The same rows ticked again before the list is read anew.
    for (ListRow& r : rows_)
        r.ticked = true;
    Transfer stale(dm_->IBDatabase_main, mainDb_, AppEnv::kDemoRaion);
    stale.run(rows_);
    EXPECT_EQ(stale.counters().actsAdded + stale.counters().prescriptionsAdded + stale.counters().protocolsAdded, 0);
    EXPECT_EQ(stale.report(), QString());
    EXPECT_EQ(inMain(QStringLiteral("select count(*) from OB_ACT where BLANC_NOM='А-70'")).toInt(), 1);
    EXPECT_EQ(inMain(QStringLiteral("select count(*) from OB_PREDP where BLANC_NOM in ('П-71', 'П-72')")).toInt(), 2);
    EXPECT_EQ(inMain(QStringLiteral("select count(*) from OB_ADMPR where NOM=73")).toInt(), 1);
}

// The copy's own database typed as the main one, however it is written, is
// refused before anything is carried.
TEST_F(PortableTransfer, TheCopysOwnDatabaseIsRefusedAsTheMainOne)
{
    env_.execRaw(QStringLiteral("insert into OB_PREDP (ID_RAION, UNI, COD_IDENT, BLANC_NOM) values (123001, 800080, '1721001', 'П-80')"));
    const QFileInfo own(env_.mainPath());
    QString flipped = own.fileName();
    for (QChar& c : flipped)
        c = c.isUpper() ? c.toLower() : c.toUpper();
    const QString linkedFile = dir_.filePath(QStringLiteral("link.gdb"));
    const QString linkedFolder = dir_.filePath(QStringLiteral("Base"));
    ASSERT_TRUE(QFile::link(own.absoluteFilePath(), linkedFile));
    ASSERT_TRUE(QFile::link(own.absolutePath(), linkedFolder));
    Global.id_raion = AppEnv::kDemoRaion;
    MobileInspLogic logic(*dm_);
    for (const QString& typed : {own.absoluteFilePath(), QStringLiteral("  ") + own.absoluteFilePath(),
                                 own.absolutePath() + QLatin1Char('/') + flipped, linkedFile,
                                 linkedFolder + QLatin1Char('/') + flipped,
                                 QStringLiteral("localhost:") + own.absoluteFilePath()}) {
        env_.messages().said.clear();
        logic.refreshList();
        ASSERT_EQ(logic.rows().size(), 1u);
        logic.toggle(0);
        EXPECT_EQ(logic.transfer(typed), kSamePathMessage) << typed.toStdString();
        EXPECT_EQ(env_.messages().texts(ui::MessageKind::Error), QStringList{kSamePathMessage}) << typed.toStdString();
        EXPECT_TRUE(marked(QStringLiteral("OB_PREDP"), 800080)) << typed.toStdString();
        EXPECT_EQ(env_.value(QStringLiteral("select count(*) from OB_PREDP where BLANC_NOM='П-80'")).toInt(), 1);
    }
    // The main database itself is taken.
    env_.messages().said.clear();
    logic.refreshList();
    logic.toggle(0);
    logic.transfer(main_);
    EXPECT_TRUE(env_.messages().texts(ui::MessageKind::Error).isEmpty());
    EXPECT_FALSE(marked(QStringLiteral("OB_PREDP"), 800080));
    EXPECT_EQ(inMain(QStringLiteral("select count(*) from OB_PREDP where BLANC_NOM='П-80'")).toInt(), 1);
}

TEST_F(PortableTransfer, AKeyTheMainDatabaseCannotGiveStopsTheDocument)
{
    execOn(main_, {QStringLiteral("drop generator GEN_OB_PREDP_ID")});
    env_.execRaw(QStringLiteral("insert into OB_PREDP (ID_RAION, UNI, COD_IDENT, BLANC_NOM) values (123001, 800040, '1721001', 'П-40')"));
    env_.execRaw(QStringLiteral("insert into OB_ADMPR (ID_RAION, UNI, COD_IDENT, NOM) values (123001, 800041, '1721001', 41)"));
    execOn(main_, {QStringLiteral("drop generator GEN_ADMP_NAR_ID")});
    env_.execRaw(QStringLiteral("insert into ADMP_NAR (ID_RAION, UNI, COD, NAME) values (123001, 840041, 800041, 'ст.')"));
    const auto t = transfer({800040, 800041});
    EXPECT_TRUE(t->report().contains(QStringLiteral(
        " Нарушения по предписанию № П-40 не были добавлены из-за ошибки уникального номера(=0) ;")))
        << t->report().toStdString();
    EXPECT_TRUE(t->report().contains(
        QStringLiteral(" Не вся информация по адм. делу № 41 была добавлена из-за ошибки уникального номера(=0) ;")));
    EXPECT_EQ(inMain(QStringLiteral("select count(*) from OB_PREDP where UNI=0 or BLANC_NOM='П-40'")).toInt(), 0);
    EXPECT_EQ(inMain(QStringLiteral("select count(*) from OB_ADMPR where NOM=41")).toInt(), 0);
    EXPECT_TRUE(marked(QStringLiteral("OB_PREDP"), 800040));
    EXPECT_TRUE(marked(QStringLiteral("OB_ADMPR"), 800041));
}

// The main database's server stops after the first document: that one is
// carried, the others keep their marks, and the report says once, in words,
// that the main database cannot be reached, which documents are left and
// what to do.
TEST_F(PortableTransfer, AMainDatabaseThatStopsAnsweringIsSaidOnceForTheDocumentsLeft)
{
    for (const char* n : {"50", "51", "52"})
        env_.execRaw(QStringLiteral("insert into OB_PREDP (ID_RAION, UNI, COD_IDENT, BLANC_NOM) values (123001, 8000") +
                     QString::fromLatin1(n) + QStringLiteral(", '1721001', 'П-") + QString::fromLatin1(n) +
                     QStringLiteral("')"));
    // Once the first mark goes, every other attachment of the main database is cut off.
    env_.execRaw(QStringLiteral("create trigger MOBILE_TABLE_AD_TEST for MOBILE_TABLE after delete as begin "
                                "execute statement 'delete from MON$ATTACHMENTS where MON$ATTACHMENT_ID <> "
                                "CURRENT_CONNECTION' with autonomous transaction on external '") +
                 main_ + QStringLiteral("' as user 'SYSDBA' password 'masterkey'; end"));
    const auto t = transfer({800050, 800051, 800052});
    env_.execRaw(QStringLiteral("drop trigger MOBILE_TABLE_AD_TEST"));
    const QString report = t->report();
    EXPECT_EQ(report.count(QStringLiteral("Основная база данных ") + QDir::toNativeSeparators(main_) +
                           QStringLiteral(" недоступна: её сервер не отвечает. Проверьте")),
              1)
        << report.toStdString();
    // The first of the list is carried; the others stay marked and are named, in the list's order.
    QStringList left;
    int carried = 0;
    for (const ListRow& r : rows_) {
        if (marked(QStringLiteral("OB_PREDP"), r.uni))
            left << QStringLiteral("Предписание № ") + r.blancNom;
        else
            ++carried;
    }
    EXPECT_EQ(carried, 1);
    EXPECT_EQ(left.size(), 2);
    EXPECT_TRUE(report.contains(QStringLiteral("Не перенесены и остаются отмеченными в списке: ") +
                                left.join(QStringLiteral(", ")) + QLatin1Char(';')))
        << report.toStdString();
    for (const char* engine : {"уникального номера", "shutdown", "connection", "Перенос не начат"})
        EXPECT_FALSE(report.contains(QString::fromUtf8(engine), Qt::CaseInsensitive)) << engine;
    EXPECT_EQ(t->counters().prescriptionsAdded, 1);
    EXPECT_EQ(inMain(QStringLiteral("select count(*) from OB_PREDP where BLANC_NOM starting with 'П-5'")).toInt(), 1);
}

TEST_F(PortableTransfer, TheWindowsTransferSaysTheSummaryAndReadsTheListAgain)
{
    Global.id_raion = AppEnv::kDemoRaion;
    Global.tip_bd = 99;
    MobileInspLogic logic(*dm_);
    logic.refreshList();
    ASSERT_TRUE(logic.rows().empty());
    // An empty list: said alone, the copy keeping no clash to name.
    const QString zero = kNothingCarried;
    EXPECT_EQ(logic.transfer(main_), QStringLiteral("Нет данных для передачи"));
    EXPECT_EQ(env_.messages().texts(ui::MessageKind::Spravka), QStringList{QStringLiteral("Нет данных для передачи")});

    // Nothing ticked.
    env_.execRaw(QStringLiteral("insert into OB_PREDP (ID_RAION, UNI, UNI_PROVERKA, COD_IDENT, BLANC_NOM, DAT) values "
                                "(123001, 800050, 900001, '1721001', 'П-50', '2026-12-01')"));
    env_.execRaw(QStringLiteral("insert into OB_ACT (ID_RAION, UNI, COD_IDENT, BLANC_NOM) values (123001, 800051, '9999999', 'А-51')"));
    logic.refreshList();
    ASSERT_EQ(logic.rows().size(), 2u);
    EXPECT_EQ(logic.transfer(main_), zero);
    ASSERT_EQ(logic.rows().size(), 2u);

    // One refused, one moved (with the card of its object, changed in the field).
    for (size_t i = 0; i < logic.rows().size(); ++i)
        logic.toggle(int(i));
    EXPECT_EQ(logic.transfer(main_),
              QStringLiteral(" Акт № А-51 не перенесён т.к. в основной базе отсутствует необходимое ЭКНД;"
                             "Добавлено актов/нарушений = 0/0, Добавлено предписаний/нарушений = 1/0, "
                             "Добавлено протоколов/нарушений = 0/0, Обновлено проверок = 0;, "
                             "Обновлено ЭКНД = 1;, Обновлено предписаний по которым проводилась проверка = 0;"));
    ASSERT_EQ(logic.rows().size(), 1u);
    EXPECT_EQ(logic.rows().front().uni, 800051);
    EXPECT_FALSE(logic.rows().front().ticked);

    // A main database that cannot be reached.
    env_.messages().said.clear();
    logic.toggle(0);
    EXPECT_EQ(logic.transfer(dir_.filePath(QStringLiteral("нет.gdb"))), zero);
    EXPECT_EQ(env_.messages().texts(ui::MessageKind::Error),
              QStringList{QStringLiteral("Не могу присоединится к главной базе: ") + dir_.filePath(QStringLiteral("нет.gdb"))});
}

// A transfer that ended before its summary was shown (the program closed, the
// machine went down) found a column both changed: the window's next transfer
// names it, with nothing listed too, and the one after that does not.
TEST_F(PortableTransfer, TheWindowNamesAClashOfATransferWhoseSummaryWasNotShown)
{
    const QString clash = clashOfATransferWhoseSummaryWasNotShown();
    MobileInspLogic logic(*dm_);
    expectTheClashNamedOnceWithNothingListed(logic, clash);
    EXPECT_EQ(inMain(QStringLiteral("select OBJCT_NAME from OBJCT where ID_RAION=123001 and COD_IDENT='1721001'"))
                  .toString(),
              QStringLiteral("Школа № 47 им. Гагарина"));
}

// A transfer that ended after its last document, before its summary (the
// program closed): the clash it found is kept in the copy, no document is
// marked. "Обновить" asks before it replaces the copy and, on "Да", keeps the
// old one under its dated name; carried from that kept copy, with nothing
// listed, the clash is named, and the kept copy keeps it no longer.
TEST_F(PortableTransfer, AClashOfATransferWhoseSummaryWasNotShownOutlivesTheRefresh)
{
    const QString clash = clashOfATransferWhoseSummaryWasNotShown();
    ASSERT_TRUE(readTransferList(dm_->IBDatabase_main, AppEnv::kDemoRaion, DocKind::All).empty());

    MobileInspLogic logic(*dm_);
    QSignalSpy done(&logic.refresh(), &RefreshRun::finished);
    const QString temp = dir_.filePath(QStringLiteral("temp"));
    // No (the default answer): nothing starts, the clash stays.
    EXPECT_FALSE(logic.startRefresh(main_, temp));
    EXPECT_EQ(env_.messages().texts(ui::MessageKind::Question).size(), 1);
    EXPECT_EQ(env_.value(QStringLiteral("select count(*) from MOBILE_CLASH")).toInt(), 1);

    env_.messages().answers.push_back(true);
    ASSERT_TRUE(logic.startRefresh(main_, temp));
    ASSERT_TRUE(done.wait(120000));
    EXPECT_EQ(done.back().front().toString(), kRefreshDoneMessage);
    const QString kept = logic.refresh().keptAs();
    ASSERT_FALSE(kept.isEmpty());
    EXPECT_EQ(logic.keptSources(), QStringList{kept});
    EXPECT_EQ(env_.value(QStringLiteral("select count(*) from MOBILE_CLASH")).toInt(), 0);

    ASSERT_TRUE(logic.setSource(kept));
    expectTheClashNamedOnceWithNothingListed(logic, clash);
    EXPECT_EQ(valueOn(kept, QStringLiteral("select count(*) from MOBILE_CLASH")).toInt(), 0);
}

// The office deletes the object of an act while the act is carried back. Its
// delete not yet committed when the act is checked: the act is refused, stays
// marked and is named in the report, and once the delete is committed
// neither the act nor its violations are in the main database. The delete
// made from another connection while the act's violations are written: the
// object is locked until the act's write ends, the delete is refused, and
// the act is stored with its object. Never an act without its object.
TEST_F(PortableTransfer, AnObjectTheOfficeDeletesWhileItsActIsCarriedNeverLeavesTheActWithoutIt)
{
    const QString object = QStringLiteral("update or insert into OBJCT (ID_RAION, OBJCT_COD, COD_IDENT, OBJCT_NAME) "
                                          "values (123001, 990077, '1721077', 'Гараж') matching (ID_RAION, OBJCT_COD)");
    const QString deleteObject = QStringLiteral("delete from OBJCT where ID_RAION=123001 and COD_IDENT='1721077'");
    env_.execRaw(object);
    builtWith(QStringLiteral("OBJCT"), 990077);
    const struct {
        const char* name;
        bool beforeTheCheck; // else during the write
        qint64 uni;
        const char* number;
    } cases[] = {
        {"deleted before the check, not yet committed", true, 800077, "А-77"},
        {"deleted from another connection during the write", false, 800078, "А-78"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString number = QString::fromUtf8(c.number);
        execOn(main_, {object});
        actOfTheCopy(c.uni, number, QStringLiteral("1721077"));
        db::Database office(fileParams(main_));
        office.connect();
        db::Transaction pending(office, db::ReadCommitted | db::RecVersion | db::NoWait);
        if (c.beforeTheCheck) {
            db::Statement d(office, pending, deleteObject);
            d.execute();
        } else {
            // Each violation written deletes the object.
            runOnEveryViolationWritten(deleteObject);
        }
        const auto t = transfer({c.uni});
        if (pending.active())
            pending.commit();
        office.disconnect();
        if (!c.beforeTheCheck)
            stopRunningOnViolations();

        const int objects = inMain(QStringLiteral("select count(*) from OBJCT where ID_RAION=123001 and COD_IDENT='1721077'")).toInt();
        const int acts = inMain(QStringLiteral("select count(*) from OB_ACT where BLANC_NOM=:n"), {{QStringLiteral("n"), number}}).toInt();
        const int violations = violationsInMain(number);
        EXPECT_TRUE(objects == 1 || acts + violations == 0)
            << acts << " act(s) and " << violations << " violation(s) without their object";
        if (c.beforeTheCheck) {
            EXPECT_EQ(objects, 0);
            EXPECT_EQ(acts, 0);
            EXPECT_EQ(violations, 0);
            EXPECT_TRUE(marked(QStringLiteral("OB_ACT"), c.uni));
            EXPECT_TRUE(t->report().contains(QStringLiteral(" Акт № ") + number + QStringLiteral(" не перенесён: ") +
                                             kBeingChanged))
                << t->report().toStdString();
            EXPECT_EQ(t->counters().actsNotAdded, 1);
        } else {
            EXPECT_EQ(objects, 1);
            EXPECT_EQ(acts, 1);
            EXPECT_EQ(violations, 2);
            EXPECT_FALSE(marked(QStringLiteral("OB_ACT"), c.uni));
            EXPECT_EQ(t->counters().actsAdded, 1);
        }
    }
}

// The office deletes the inspection of an act while the act is carried back.
// Deleted and committed before: the act is refused as one of no inspection.
// Its delete not yet committed when the act is checked: the act is refused,
// stays marked and the summary names it with the reason, and once the delete
// is committed neither the act nor its violations are in the main database.
// The delete made from another connection while the act's violations are
// written: the inspection is locked until the act's write ends, the delete
// is refused, and the act is stored with its inspection. Never an act
// without its inspection.
TEST_F(PortableTransfer, AnInspectionTheOfficeDeletesWhileItsActIsCarriedNeverLeavesTheActWithoutIt)
{
    enum class Deleted { Before, PendingAtTheCheck, DuringTheWrite };
    const struct {
        const char* name;
        Deleted when;
        qint64 uni;
        const char* number;
    } cases[] = {
        {"deleted and committed before the transfer", Deleted::Before, 800086, "А-86"},
        {"deleted before the check, not yet committed", Deleted::PendingAtTheCheck, 800087, "А-87"},
        {"deleted from another connection during the write", Deleted::DuringTheWrite, 800088, "А-88"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString number = QString::fromUtf8(c.number);
        const qint64 inspection = c.uni + 100000;
        const QVariantMap p{{QStringLiteral("i"), inspection}};
        const QString deleteInspection =
            QStringLiteral("delete from PROV_OB where ID_RAION=123001 and UNI=") + QString::number(inspection);
        const QString addInspection =
            QStringLiteral("insert into PROV_OB (ID_RAION, UNI, COD_IDENT) values (123001, %1, '1721001')")
                .arg(inspection);
        execOn(main_, {addInspection});
        env_.execRaw(addInspection);
        builtWith(QStringLiteral("PROV_OB"), inspection);
        actOfTheCopy(c.uni, number, QStringLiteral("1721001"), inspection);
        db::Database office(fileParams(main_));
        office.connect();
        db::Transaction pending(office, db::ReadCommitted | db::RecVersion | db::NoWait);
        if (c.when == Deleted::Before) {
            execOn(main_, {deleteInspection});
        } else if (c.when == Deleted::PendingAtTheCheck) {
            db::Statement d(office, pending, deleteInspection);
            d.execute();
        } else {
            // Each violation written deletes the inspection.
            runOnEveryViolationWritten(deleteInspection);
        }
        const auto t = transfer({c.uni});
        if (pending.active())
            pending.commit();
        office.disconnect();
        if (c.when == Deleted::DuringTheWrite)
            stopRunningOnViolations();

        const int inspections =
            inMain(QStringLiteral("select count(*) from PROV_OB where ID_RAION=123001 and UNI=:i"), p).toInt();
        const int acts = inMain(QStringLiteral("select count(*) from OB_ACT where UNI_PROVERKA=:i"), p).toInt();
        const int violations = violationsInMain(number);
        EXPECT_TRUE(inspections == 1 || acts + violations == 0)
            << acts << " act(s) and " << violations << " violation(s) without their inspection";
        const QString summary = t->summary();
        if (c.when == Deleted::DuringTheWrite) {
            EXPECT_EQ(inspections, 1);
            EXPECT_EQ(acts, 1);
            EXPECT_EQ(violations, 2);
            EXPECT_FALSE(marked(QStringLiteral("OB_ACT"), c.uni));
            EXPECT_EQ(t->counters().actsAdded, 1);
            EXPECT_TRUE(summary.startsWith(QStringLiteral("Добавлено актов/нарушений = 1/2,"))) << summary.toStdString();
            continue;
        }
        EXPECT_EQ(inspections, 0);
        EXPECT_EQ(acts, 0);
        EXPECT_EQ(violations, 0);
        EXPECT_TRUE(marked(QStringLiteral("OB_ACT"), c.uni));
        EXPECT_EQ(t->counters().actsNotAdded, 1);
        const QString refused = QStringLiteral(" Акт № ") + number + QStringLiteral(" не перенесён");
        const QString why = c.when == Deleted::Before
                                ? QStringLiteral(" т.к. в основной базе отсутствует необходимая проверка;")
                                : QStringLiteral(": ") + kBeingChanged;
        EXPECT_TRUE(summary.startsWith(refused + why)) << summary.toStdString();
        EXPECT_TRUE(summary.contains(QStringLiteral("Добавлено актов/нарушений = 0/0,"))) << summary.toStdString();
    }
}

// A protocol carried before gets a new violation in the copy; the office
// deletes its case while the violation is written. The case is locked until
// the protocol's write ends: the delete is refused and the violation is
// stored with its case. Never a violation without its case.
TEST_F(PortableTransfer, ACaseTheOfficeDeletesWhileItsProtocolIsCarriedAgainNeverLeavesItsViolationsWithoutIt)
{
    env_.execRaw(QStringLiteral("insert into OB_ADMPR (ID_RAION, UNI, COD_IDENT, NOM) values (123001, 800090, '1721001', 90)"));
    env_.execRaw(QStringLiteral("insert into ADMP_NAR (ID_RAION, UNI, COD, NAME) values (123001, 840090, 800090, 'П90-н1')"));
    EXPECT_EQ(transfer({800090})->counters().protocolsAdded, 1);
    const qint64 theCase = inMain(QStringLiteral("select UNI from OB_ADMPR where ID_RAION=123001 and NOM=90")).toLongLong();
    ASSERT_GT(theCase, 3000);
    const QVariantMap p{{QStringLiteral("c"), theCase}};

    env_.execRaw(QStringLiteral("insert into ADMP_NAR (ID_RAION, UNI, COD, NAME) values (123001, 840091, 800090, 'П90-н2')"));
    ASSERT_TRUE(marked(QStringLiteral("OB_ADMPR"), 800090));
    runOnEveryViolationWritten(QStringLiteral("delete from OB_ADMPR where ID_RAION=123001 and UNI=") +
                                   QString::number(theCase),
                               QStringLiteral("ADMP_NAR"));
    const auto again = transfer({800090});
    stopRunningOnViolations(QStringLiteral("ADMP_NAR"));

    const int cases = inMain(QStringLiteral("select count(*) from OB_ADMPR where ID_RAION=123001 and UNI=:c"), p).toInt();
    const int violations =
        inMain(QStringLiteral("select count(*) from ADMP_NAR where ID_RAION=123001 and COD=:c"), p).toInt();
    EXPECT_TRUE(cases == 1 || violations == 0) << violations << " violation(s) without their case";
    EXPECT_EQ(cases, 1);
    EXPECT_EQ(violations, 2);
    EXPECT_FALSE(marked(QStringLiteral("OB_ADMPR"), 800090));
    EXPECT_EQ(again->counters().protocolsNotAdded, 0);
}

TEST_F(PortableTransfer, TheListShowsTheOwnDepartmentsMarkedDocumentsByKind)
{
    env_.execRaw(QStringLiteral("insert into OB_ACT (ID_RAION, UNI, COD_IDENT, BLANC_NOM, FAM, DAT) values "
                                "(123001, 800060, '1721001', 'А-60', 'Петренко А.В.', '2026-12-02')"));
    env_.execRaw(QStringLiteral("insert into OB_ADMPR (ID_RAION, UNI, COD_IDENT, NOM, DAT_V) values "
                                "(123001, 800061, '1721001', 61, '2026-12-03')"));
    env_.execRaw(QStringLiteral("insert into MOBILE_TABLE (TABLE_NAME, PK_ID_RAION, PK_UNI) values ('OB_ACT', 555555, 800060)"));
    const auto all = readTransferList(dm_->IBDatabase_main, AppEnv::kDemoRaion, DocKind::All);
    ASSERT_EQ(all.size(), 2u);
    const auto acts = readTransferList(dm_->IBDatabase_main, AppEnv::kDemoRaion, DocKind::Acts);
    ASSERT_EQ(acts.size(), 1u);
    EXPECT_EQ(acts.front().docum, QStringLiteral("акт"));
    EXPECT_EQ(acts.front().blancNom, QStringLiteral("А-60"));
    EXPECT_EQ(acts.front().fam, QStringLiteral("Петренко А.В."));
    EXPECT_EQ(acts.front().dat, QDate(2026, 12, 2));
    EXPECT_EQ(acts.front().objctName,
              env_.value(QStringLiteral("select OBJCT_NAME from OBJCT where ID_RAION=123001 and COD_IDENT='1721001'")).toString());
    const auto protocols = readTransferList(dm_->IBDatabase_main, AppEnv::kDemoRaion, DocKind::Protocols);
    ASSERT_EQ(protocols.size(), 1u);
    EXPECT_EQ(protocols.front().docum, QStringLiteral("адм. дело"));
    EXPECT_EQ(protocols.front().blancNom, QStringLiteral("61"));
    EXPECT_EQ(protocols.front().dat, QDate(2026, 12, 3));
    EXPECT_TRUE(readTransferList(dm_->IBDatabase_main, AppEnv::kDemoRaion, DocKind::Prescriptions).empty());
    EXPECT_TRUE(readTransferList(dm_->IBDatabase_main, 555555, DocKind::All).empty());
}

TEST_F(PortableTransfer, ThePortableDatabaseMarksWhatIsMadeOrChangedInIt)
{
    auto marks = [&] { return env_.value(QStringLiteral("select count(*) from MOBILE_TABLE")).toInt(); };
    const struct {
        const char* statement;
        const char* table;
        qint64 uni;
    } cases[] = {
        {"insert into OB_ACT (ID_RAION, UNI, COD_IDENT) values (123001, 800070, '1721001')", "OB_ACT", 800070},
        {"update OB_PREDP set PRIM='снова' where UNI=900002", "OB_PREDP", 900002},
        {"insert into OB_ADMPR (ID_RAION, UNI, COD_IDENT, NOM) values (123001, 800071, '1721001', 71)", "OB_ADMPR", 800071},
        {"insert into ACT_NAR (ID_RAION, COD, ACT) values (123001, 810070, 900010)", "OB_ACT", 900010},
        {"update ACT_NAR set NAME='x' where COD=810070", "OB_ACT", 900010},
        {"delete from ACT_NAR where COD=810070", "OB_ACT", 900010},
        {"insert into AGS_WORK (ID_RAION, COD, PREDP) values (123001, 820070, 900002)", "OB_PREDP", 900002},
        {"insert into OB_ADMDELO (ID_RAION, UNI, COD) values (123001, 830070, 900012)", "OB_ADMPR", 900012},
        {"insert into ADMP_NAR (ID_RAION, UNI, COD) values (123001, 840070, 900013)", "OB_ADMPR", 900013},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.statement);
        env_.execRaw(QStringLiteral("delete from MOBILE_TABLE"));
        env_.execRaw(QString::fromUtf8(c.statement));
        EXPECT_EQ(marks(), 1);
        EXPECT_TRUE(marked(QString::fromLatin1(c.table), c.uni));
    }
    // Nothing outside a department of kind 99: another department here, and the main database.
    env_.execRaw(QStringLiteral("delete from MOBILE_TABLE"));
    env_.execRaw(QStringLiteral("insert into OB_ACT (ID_RAION, UNI, COD_IDENT) values (555555, 800072, '1721001')"));
    env_.execRaw(QStringLiteral("insert into ACT_NAR (ID_RAION, COD, ACT) values (555555, 810072, 800072)"));
    env_.execRaw(QStringLiteral("insert into ACT_NAR (ID_RAION, COD) values (123001, 810073)"));
    EXPECT_EQ(marks(), 0);
    execOn(main_, {QStringLiteral("insert into OB_ACT (ID_RAION, UNI, COD_IDENT) values (123001, 800073, '1721001')"),
                   QStringLiteral("insert into ACT_NAR (ID_RAION, COD, ACT) values (123001, 810074, 800073)")});
    EXPECT_EQ(inMain(QStringLiteral("select count(*) from MOBILE_TABLE")).toInt(), 0);
}

TEST(PortableSummary, CountsInTheirPlaces)
{
    TransferCounters c;
    c.actsAdded = 1;
    c.actItemsAdded = 2;
    c.prescriptionsAdded = 3;
    c.measuresAdded = 4;
    c.protocolsAdded = 5;
    c.protocolItemsAdded = 6;
    c.inspectionsUpdated = 7;
    c.objectsUpdated = 8;
    c.controlledUpdated = 9;
    c.actsNotAdded = c.inspectionsNotUpdated = 40;
    EXPECT_EQ(transferSummary(QStringLiteral(" Ошибка запроса: x;"), c),
              QStringLiteral(" Ошибка запроса: x;Добавлено актов/нарушений = 1/2, Добавлено предписаний/нарушений = 3/4, "
                             "Добавлено протоколов/нарушений = 5/6, Обновлено проверок = 7;, Обновлено ЭКНД = 8;, "
                             "Обновлено предписаний по которым проводилась проверка = 9;"));
}

} // namespace
