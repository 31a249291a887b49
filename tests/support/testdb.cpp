#include "tests/support/testdb.h"

#include "platform/db/statement.h"

namespace testing_support {

TempDatabase::TempDatabase(const QString& name)
{
    path_ = dir_.path() + QLatin1Char('/') + name + QStringLiteral(".fdb");
    db::Database::create(params());
}

db::ConnectParams TempDatabase::params() const
{
    db::ConnectParams p;
    p.path = path_;
    return p;
}

void TempDatabase::exec(const QStringList& statements)
{
    db::Database d(params());
    d.connect();
    for (const QString& s : statements)
        db::inTransaction(d, db::ReadCommitted | db::RecVersion | db::Wait, [&](db::Transaction& t) {
            db::Statement st(d, t, s);
            st.execute();
        });
    d.disconnect();
}

} // namespace testing_support
