/*
 * Brings database generators up to the largest key already stored, so that the next keys drawn do
 * not repeat existing ones. For each entry raiseKeyGenerators checks the names, compares
 * largestKey with generatorValue and advances the generator by the difference. Generators are only
 * moved forward.
 */
#include "platform/db/keygenerators.h"

#include "platform/db/statement.h"

namespace db {

namespace {

// Read committed lets max() count rows that other transactions committed after this one began.
constexpr unsigned kWrite = ReadCommitted | RecVersion | Wait;

bool generatorExists(Database& d, Transaction& t, const QString& generator)
{
    // The name is matched as the catalogue stores it, in upper case for a generator created
    // without quotes.
    Statement q(d, t, QStringLiteral("select 1 from rdb$generators where rdb$generator_name = :g"));
    q.setParam(QStringLiteral("g"), generator);
    q.execute();
    const bool found = !q.eof();
    q.close();
    return found;
}

} // namespace

// Table and column names cannot be parameters and are joined into the text, so the caller must
// have checked them.
qint64 largestKey(Database& d, Transaction& t, const KeyGenerator& g)
{
    const QString table = QString::fromLatin1(g.table), column = QString::fromLatin1(g.column);
    QString sql;
    switch (g.form) {
    case KeyForm::Whole:
        sql = QStringLiteral("select max(") + column + QStringLiteral(") from ") + table;
        break;
    case KeyForm::CodeNumber:
        // The number starts at the fourth character: ABC00123 gives 123. Codes with other
        // characters there are skipped, as the cast would fail on them, and 18 digits always fit a
        // bigint.
        sql = QStringLiteral("select max(cast(substring(") + column + QStringLiteral(" from 4) as bigint)) from ") +
              table + QStringLiteral(" where char_length(") + column + QStringLiteral(") > 3 and substring(") + column +
              QStringLiteral(" from 4) similar to '[0-9]{1,18}'");
        break;
    case KeyForm::DepartmentNumber:
        // Only the last three digits count: of 7001 and 3045 the result is 45.
        sql = QStringLiteral("select max(mod(") + column + QStringLiteral(", 1000)) from ") + table;
        break;
    }
    Statement q(d, t, sql);
    q.execute();
    const qint64 largest = q.eof() ? 0 : q.value(0).toLongLong();
    q.close();
    return largest;
}

qint64 generatorValue(Database& d, Transaction& t, const QString& generator)
{
    // A step of 0 reads the generator without advancing it; rdb$database supplies exactly one row.
    Statement q(d, t, QStringLiteral("select gen_id(") + generator + QStringLiteral(", 0) from rdb$database"));
    q.execute();
    const qint64 v = q.value(0).toLongLong();
    q.close();
    return v;
}

int raiseKeyGenerators(Database& d, const std::vector<KeyGenerator>& list)
{
    int raised = 0;
    for (const KeyGenerator& g : list) {
        const QString generator = QString::fromLatin1(g.generator);
        const QString table = QString::fromLatin1(g.table), column = QString::fromLatin1(g.column);
        if (!d.hasColumn(table, column))
            throw Error(QStringLiteral("Нет поля %1.%2, которому генератор %3 выдаёт ключи").arg(table, column, generator));
        // Generator changes are not undone by a rollback, so when a later entry throws, the
        // generators raised before it stay raised.
        inTransaction(d, kWrite, [&](Transaction& t) {
            // The names are checked before they enter a statement.
            if (!generatorExists(d, t, generator))
                throw Error(QStringLiteral("Нет генератора %1 (ключи %2.%3)").arg(generator, table, column));
            const qint64 largest = largestKey(d, t, g);
            const qint64 current = generatorValue(d, t, generator);
            if (current >= largest)
                return;
            // The step is relative: from 95 to 100 it is 5. If another client draws two keys
            // meanwhile, the generator ends at 102 and is not set back.
            Statement up(d, t, QStringLiteral("select gen_id(") + generator +
                                   QStringLiteral(", cast(:step as bigint)) from rdb$database"));
            up.setParam(QStringLiteral("step"), largest - current);
            up.execute();
            up.close();
            ++raised;
        });
    }
    return raised;
}

} // namespace db
