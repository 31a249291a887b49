/*
 * Runs each test against a fresh application environment with a logged-in inspector, and gives
 * tests short helpers to seed rows, run SQL and read results. SetUp must run first, because the
 * helpers work through the env_ and dm_ pointers it fills. Process-wide settings are reset on both
 * sides of a test so that none leak into the next.
 */
#include "tests/objects/objfixture.h"

#include "objects/objectidentity.h"
#include "platform/db/statement.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "shell/handlers.h"
#include "shell/login.h"
#include "shell/mainlogic.h"

namespace objtest {

void ObjectsTest::SetUp()
{
    env_ = std::make_unique<testing_support::AppEnv>(true);
    dm_ = &env_->startDataModule();
    // Handlers go in before the login below, so they are already attached when it runs.
    installDataModuleHandlers(*dm_);
    LoginLogic l;
    l.activate();
    l.submit(QString::fromLatin1(testing_support::AppEnv::kInspectorPassword));
    Global.Tag = 9;
    ObjectKindFilter.clear();
    objects::setMunicipalKndSettings({});
}

void ObjectsTest::TearDown()
{
    objects::setMunicipalKndSettings({});
    ObjectKindFilter.clear();
    env_.reset();
    // dm_ only borrows from env_, so it is cleared once its source is gone.
    dm_ = nullptr;
}

void ObjectsTest::exec(const QString& sql, const QVariantMap& params) { dm_->execWrite(sql, params); }

void ObjectsTest::execRaw(const QString& sql) { env_->execRaw(sql); }

QVariant ObjectsTest::value(const QString& sql, const QVariantMap& params) { return env_->value(sql, params); }

QStringList ObjectsTest::names(db::Dataset& d)
{
    QStringList out;
    // Rewinds first, so the caller's cursor position is lost and ends at eof; an empty dataset
    // gives an empty list.
    d.first();
    while (!d.eof()) {
        out << d.field("NAME").asString();
        d.next();
    }
    return out;
}

db::Dataset& ObjectsTest::openObject(int objctCod, int raion)
{
    db::Dataset& obj = dm_->OBJ();
    // Closed before its query and parameters are replaced, since an earlier call may have left it
    // open.
    obj.close();
    obj.setSelectSql(QStringLiteral("select * from OBJCT where ID_RAION=:P1 and OBJCT_COD=:P2"));
    obj.setParam(QStringLiteral("P1"), raion);
    obj.setParam(QStringLiteral("P2"), objctCod);
    obj.open();
    return obj;
}

void ObjectsTest::addRow(const char* table, const char* keyColumn, int key, const char* column, const QVariant& v,
                         int raion)
{
    // Identifiers cannot be bound as parameters, so they are concatenated; only the three values
    // are bound.
    exec(QStringLiteral("insert into ") + QLatin1String(table) + QStringLiteral(" (ID_RAION, ") +
             QLatin1String(keyColumn) + QStringLiteral(", ") + QLatin1String(column) +
             QStringLiteral(") values (:R, :K, :V)"),
         {{QStringLiteral("R"), raion}, {QStringLiteral("K"), key}, {QStringLiteral("V"), v}});
}

void ObjectsTest::setObjectGenerator(qint64 v)
{
    // Sets the current value, so after 100 a GEN_ID step of 1 yields 101.
    execRaw(QStringLiteral("SET GENERATOR GEN_OBJCT TO ") + QString::number(v));
}

} // namespace objtest
