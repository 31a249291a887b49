// The demonstration data a new user meets first, as the program's first
// start makes it (the objects and a year of activity): every record holds
// what its own card requires, checked by the cards' own checks. An object
// card can be left and its pages turned, a record of a table with required
// fields can be saved as it stands, and every inspection that has begun has
// the order its documents ask for. Left out are only the records the
// data-quality control is there to find.
#include "inspections/inspectioncardlogic.h"
#include "objects/objectcardlogic.h"
#include "platform/db/dataset.h"
#include "platform/db/statement.h"
#include "schema/schema.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "shell/handlers.h"
#include "shell/requiredfields.h"
#include "tests/support/appenv.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

constexpr int kDemo = testing_support::AppEnv::kDemoRaion;

class DemoRecordsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The larger demonstration set, made once for the suite's tests.
        made_ = new QTemporaryDir;
        schema::createPair(made_->filePath(QStringLiteral("KESTOR.GDB")), made_->filePath(QStringLiteral("DOCS.GDB")),
                           true, {}, true);
    }
    static void TearDownTestSuite()
    {
        delete made_;
        made_ = nullptr;
    }
    void SetUp() override
    {
        env_ = std::make_unique<testing_support::AppEnv>(true);
        QFile::remove(env_->mainPath());
        ASSERT_TRUE(QFile::copy(made_->filePath(QStringLiteral("KESTOR.GDB")), env_->mainPath()));
        QFile::setPermissions(env_->mainPath(), QFile::ReadOwner | QFile::WriteOwner);
        dm_ = &env_->startDataModule();
        installDataModuleHandlers(*dm_);
        Global.id_raion = kDemo;
    }
    void TearDown() override { env_.reset(); }

    // The rows of a selection on the demonstration department, each as its columns.
    QList<QVariantList> rows(const QString& sql)
    {
        db::Statement q(dm_->IBDatabase_main, dm_->IBTransaction1, sql);
        if (q.hasParam(QStringLiteral("R")))
            q.setParam(QStringLiteral("R"), kDemo);
        q.execute();
        QList<QVariantList> out;
        for (; !q.eof(); q.next()) {
            QVariantList r;
            for (int i = 0; i < int(q.columns().size()); ++i)
                r << q.value(i);
            out << r;
        }
        q.close();
        return out;
    }

    static QTemporaryDir* made_;
    std::unique_ptr<testing_support::AppEnv> env_;
    TDataModule1* dm_ = nullptr;
};

QTemporaryDir* DemoRecordsTest::made_ = nullptr;

} // namespace

// Every object card passes the card's own check of its required fields, the
// objects of inspector Петренко's inspections without an act among them; only
// the card the data-quality control finds without a kind stops there.
TEST_F(DemoRecordsTest, EveryObjectCardHoldsItsRequiredFields)
{
    // Inspector Петренко's inspections without an act, on their objects.
    const QList<QVariantList> actless = rows(QStringLiteral(
        "select distinct L.COD_IDENT from PROV_OB P join OB_PROV_TO_OBJCT L on L.ID_RAION = P.ID_RAION and "
        "L.UNI_PROVERKA = P.UNI where P.ID_RAION = :R and P.FAM = 'Петренко А.В.' and not exists (select 1 from "
        "OB_ACT A where A.ID_RAION = P.ID_RAION and A.UNI_PROVERKA = P.UNI)"));
    ASSERT_GE(actless.size(), 5);

    objects::ObjectCardLogic card(*dm_);
    db::Dataset& obj = dm_->OBJ();
    QStringList refused;
    int checked = 0;
    for (const QVariantList& o : rows(QStringLiteral("select OBJCT_COD from OBJCT where ID_RAION = :R order by OBJCT_COD"))) {
        obj.close();
        obj.setSelectSql(QStringLiteral("select * from OBJCT where ID_RAION=:R and OBJCT_COD=:C"));
        obj.setParam(QStringLiteral("R"), kDemo);
        obj.setParam(QStringLiteral("C"), o.value(0));
        obj.open();
        ASSERT_GE(obj.recNo(), 0);
        const objects::RequiredCheck c = card.checkRequiredCardFields();
        if (!c.ok)
            refused << obj.value(QStringLiteral("OBJCT_NAME")).toString() + QStringLiteral(": ") + c.field;
        ++checked;
    }
    EXPECT_GT(checked, 300);
    EXPECT_EQ(refused, QStringList{QStringLiteral("Павильон (вид объекта не выбран): COD_IDENT")})
        << refused.join(QLatin1Char('\n')).toStdString();
}

// Every row of a table whose card requires fields holds them, by the data
// module's own check that a save runs (prescription 9/1/1 names its object):
// only last year's act without its number of items and prescription without
// its deadline, which the data-quality control is there to find, do not.
TEST_F(DemoRecordsTest, EveryRecordHoldsTheFieldsItsCardRequires)
{
    QStringList refused;
    int tables = 0;
    for (const TTable& t : mandatory_fields()) {
        if (t.fields_name.isEmpty())
            continue;
        ++tables;
        db::Dataset d(dm_->IBDatabase_main, dm_->IBTransaction1, t.TibDSet);
        // A street names its department in a column of its own.
        d.setSelectSql(QStringLiteral("select * from ") + t.Table_name +
                       (t.Table_name == QLatin1String("NADR") ? QStringLiteral(" where ADMRN_COD = :R")
                                                             : QStringLiteral(" where ID_RAION = :R")));
        d.setParam(QStringLiteral("R"), kDemo);
        d.setReadOnly(true);
        d.open();
        for (d.first(); !d.eof(); d.next()) {
            try {
                dm_->CheckRecord(d);
            } catch (const db::Error& e) {
                const QString number = d.hasField(QStringLiteral("BLANC_NOM"))
                                           ? d.value(QStringLiteral("BLANC_NOM")).toString()
                                           : QString::number(d.recNo());
                refused << t.Table_name + QLatin1Char(' ') + number + QStringLiteral(": ") + e.message();
            }
        }
        d.close();
    }
    EXPECT_GE(tables, 15);
    const QStringList expected{
        QStringLiteral("OB_ACT 903: Не введены обязательные поля: количество выписанных пунктов!!!"),
        QStringLiteral("OB_PREDP 912: Не введены обязательные поля: срок выполнения предписания!!!"),
    };
    EXPECT_EQ(refused, expected) << refused.join(QLatin1Char('\n')).toStdString();
    const QList<QVariantList> prescription =
        rows(QStringLiteral("select COD_IDENT_OBJCT from OB_PREDP where ID_RAION = :R and BLANC_NOM = '9/1/1'"));
    ASSERT_EQ(prescription.size(), 1);
    EXPECT_FALSE(prescription[0].value(0).toString().trimmed().isEmpty());
}

// Every inspection that has begun has the order its documents ask for (the
// inspection card's own check before "Акт проверки" and the other
// documents): inspection 20 among them, with its date and issuer.
TEST_F(DemoRecordsTest, EveryBegunInspectionHasTheOrderItsDocumentsAskFor)
{
    QStringList refused;
    int begun = 0;
    bool twenty = false;
    for (const QVariantList& r : rows(QStringLiteral("select UNI, DAT_VINES, DAT_BEG, FAM_VINES, NOM, TIP_P from PROV_OB "
                                                     "where ID_RAION = :R and DAT_BEG is not null order by UNI"))) {
        inspections::OrderData d;
        d.datVines = r.value(1).toDate();
        d.datBeg = r.value(2).toDate();
        d.famVines = r.value(3).toString();
        d.nom = r.value(4);
        d.tipP = r.value(5).toInt();
        const QString message = inspections::documentCheckMessage(d);
        if (!message.isEmpty())
            refused << r.value(0).toString() + QStringLiteral(": ") + message;
        ++begun;
        twenty = twenty || r.value(0).toInt() == 20;
    }
    EXPECT_GT(begun, 50);
    EXPECT_TRUE(twenty);
    EXPECT_TRUE(refused.isEmpty()) << refused.join(QLatin1Char('\n')).toStdString();
    // A number an order holds is not handed out again.
    for (const QVariantList& r : rows(QStringLiteral(
             "select P.TYP_NADZOR, P.NOM_GOD, max(P.NOM), (select max(S.NOM) from SERIAL_NOM S where S.TABLE_NAME = "
             "'PROV_OB' and S.ID_RAION = 0 and S.TYP_NADZOR = P.TYP_NADZOR and S.NOM_GOD = P.NOM_GOD) from PROV_OB P "
             "where P.ID_RAION = :R and P.NOM is not null group by P.TYP_NADZOR, P.NOM_GOD")))
        EXPECT_GE(r.value(3).toInt(), r.value(2).toInt()) << r.value(0).toInt() << " " << r.value(1).toInt();
}

// No text of the demonstration data comes padded with blanks: a word stored
// as it is shows as its choice in its box (a fine's outcome, an inspector).
TEST_F(DemoRecordsTest, NoTextIsPaddedWithBlanks)
{
    QStringList padded;
    const QList<QVariantList> columns = rows(QStringLiteral(
        "select trim(F.RDB$RELATION_NAME), trim(F.RDB$FIELD_NAME) from RDB$RELATION_FIELDS F join RDB$FIELDS T on "
        "T.RDB$FIELD_NAME = F.RDB$FIELD_SOURCE join RDB$RELATIONS R on R.RDB$RELATION_NAME = F.RDB$RELATION_NAME "
        "where T.RDB$FIELD_TYPE = 37 and coalesce(R.RDB$SYSTEM_FLAG, 0) = 0 and R.RDB$VIEW_BLR is null"));
    ASSERT_GT(columns.size(), 300);
    for (const QVariantList& c : columns) {
        const QString table = c.value(0).toString(), column = c.value(1).toString();
        // Names read from the catalogue, not from a user.
        const int n = rows(QStringLiteral("select count(*) from ") + table + QStringLiteral(" where char_length(") + column +
                           QStringLiteral(") > char_length(trim(trailing from ") + column + QStringLiteral("))"))
                          .value(0)
                          .value(0)
                          .toInt();
        if (n > 0)
            padded << table + QLatin1Char('.') + column + QStringLiteral(": ") + QString::number(n);
    }
    EXPECT_TRUE(padded.isEmpty()) << padded.join(QLatin1Char('\n')).toStdString();
}
