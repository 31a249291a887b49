#include "tests/support/testdb.h"

#include "platform/db/statement.h"

namespace testing_support {

TempDatabase::TempDatabase(const QString& name)
{
    path_ = dir_.path() + QLatin1Char('/') + name + QStringLiteral(".fdb");
    // A test's database needs no durability across a power cut: its pages
    // are written through the system's cache.
    db::ConnectParams p = params();
    p.forcedWrites = 0;
    db::Database::create(p);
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
