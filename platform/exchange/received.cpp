/*
 * Opens a received database with its database-level triggers off and looks through its catalogue
 * for code and table kinds that do not belong there. A connection from attachReceived goes to
 * receivedShapeFault, which in one read-only transaction checks database triggers, then the listed
 * tables, then the stored routines through routineFault. The checks stop at the first fault and
 * return its text for the user; an empty text means none was found. The callbacks in ReceivedShape
 * decide which code is the schema's own, and a callback that is not set accepts nothing.
 */
#include "platform/exchange/received.h"

#include "platform/db/statement.h"


namespace exchange {

QString normalizedSource(const QString& source)
{
    // Runs of white space, line breaks included, shrink to one blank before the prefix is looked
    // for, so "as", a line break and "begin  end" give "BEGIN END". Texts differing only in
    // layout, letter case or the leading AS compare equal.
    QString s = source.simplified().toUpper();
    if (s.startsWith(QLatin1String("AS ")))
        s = s.mid(3);
    return s;
}

std::unique_ptr<db::Database> attachReceived(db::ConnectParams p)
{
    // Must be set before connect(), since ON CONNECT triggers would run during the attachment
    // itself. The parameters are a copy, so the caller's own stay unchanged.
    p.noDbTriggers = true;
    auto d = std::make_unique<db::Database>(p);
    d->connect();
    return d;
}

namespace {

// The first stored routine that is not the schema's own: a package, an
// external procedure or function (a library's or an engine's), or one in
// the database's language whose name and text the schema does not give.
QString routineFault(db::Database& received, db::Transaction& t, const ReceivedShape& shape)
{
    {
        // Any package that is not a system one is a fault, without asking ownRoutine. The system
        // flag may be null, hence the coalesce.
        db::Statement q(received, t,
                        QStringLiteral("select first 1 trim(RDB$PACKAGE_NAME) from RDB$PACKAGES "
                                       "where coalesce(RDB$SYSTEM_FLAG, 0) = 0"));
        q.executeSingle();
        if (!q.eof())
            return QStringLiteral("пакет %1 в присланной базе").arg(q.value(0).toString());
    }
    struct Kind {
        const char* kind;
        const char* sql; // name, source, whether it is external, whether it is packaged
        const char* named;
    };
    // Both queries return the same four columns in the same order, because one loop reads them by
    // position. Functions have two more marks of external code, a module name and the legacy flag.
    static const Kind kinds[] = {
        {"PROCEDURE",
         "select trim(RDB$PROCEDURE_NAME), RDB$PROCEDURE_SOURCE, iif(RDB$ENGINE_NAME is null, 0, 1), "
         "iif(RDB$PACKAGE_NAME is null, 0, 1) from RDB$PROCEDURES where coalesce(RDB$SYSTEM_FLAG, 0) = 0",
         "посторонняя процедура %1 в присланной базе"},
        {"FUNCTION",
         "select trim(RDB$FUNCTION_NAME), RDB$FUNCTION_SOURCE, iif(RDB$ENGINE_NAME is null and RDB$MODULE_NAME is null "
         "and coalesce(RDB$LEGACY_FLAG, 0) = 0, 0, 1), iif(RDB$PACKAGE_NAME is null, 0, 1) from RDB$FUNCTIONS "
         "where coalesce(RDB$SYSTEM_FLAG, 0) = 0",
         "посторонняя функция %1 в присланной базе"},
    };
    for (const Kind& k : kinds) {
        db::Statement q(received, t, QString::fromLatin1(k.sql));
        for (q.execute(); !q.eof(); q.next()) {
            const ReceivedRoutine r{QString::fromLatin1(k.kind), q.value(0).toString(), q.value(1).toString()};
            // Tested before ownRoutine is asked, so an external routine is refused even if its
            // name is one of the schema's.
            if (q.value(2).toInt() != 0)
                return QStringLiteral("внешняя %1 %2 в присланной базе")
                    .arg(r.kind == QLatin1String("PROCEDURE") ? QStringLiteral("процедура") : QStringLiteral("функция"),
                         r.name);
            // The order matters: an unset ownRoutine is caught before it could be called, and a
            // packaged routine never gets that far.
            if (q.value(3).toInt() != 0 || !shape.ownRoutine || !shape.ownRoutine(r))
                return QString::fromUtf8(k.named).arg(r.name);
        }
    }
    return {};
}

} // namespace

QString receivedShapeFault(db::Database& received, const ReceivedShape& shape)
{
    // Checked before a transaction is opened, because with triggers on, the start of a transaction
    // could already run code of the received database.
    if (!received.params().noDbTriggers)
        return QStringLiteral("присланная база подключена с её триггерами");
    QString fault;
    // A return inside the lambda leaves only the lambda; the result travels out through fault.
    db::inTransaction(received, db::Concurrency | db::ReadOnly, [&](db::Transaction& t) {
        // Database-level triggers: no schema of ours has one.
        {
            // A trigger without a relation belongs to the database as a whole: it fires on
            // connections, transactions or DDL statements.
            db::Statement q(received, t,
                            QStringLiteral("select first 1 trim(RDB$TRIGGER_NAME) from RDB$TRIGGERS "
                                           "where RDB$RELATION_NAME is null and coalesce(RDB$SYSTEM_FLAG, 0) = 0"));
            q.executeSingle();
            if (!q.eof()) {
                fault = QStringLiteral("в присланной базе есть триггер базы данных ") + q.value(0).toString();
                return;
            }
        }
        // These four statements are built once and run again for each table with its name as the
        // parameter, so each is closed before its next use.
        db::Statement relation(received, t,
                               QStringLiteral("select iif(RDB$VIEW_BLR is null, 0, 1), "
                                              "iif(RDB$EXTERNAL_FILE is null, 0, 1), coalesce(RDB$RELATION_TYPE, 0) "
                                              "from RDB$RELATIONS where RDB$RELATION_NAME = :P0"));
        db::Statement computed(received, t,
                               QStringLiteral("select first 1 trim(rf.RDB$FIELD_NAME) from RDB$RELATION_FIELDS rf "
                                              "join RDB$FIELDS f on f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE "
                                              "where rf.RDB$RELATION_NAME = :P0 and f.RDB$COMPUTED_BLR is not null"));
        db::Statement expression(received, t,
                                 QStringLiteral("select trim(RDB$INDEX_NAME), RDB$EXPRESSION_SOURCE from RDB$INDICES "
                                                "where RDB$RELATION_NAME = :P0 and RDB$EXPRESSION_BLR is not null"));
        db::Statement triggers(received, t,
                               QStringLiteral("select trim(RDB$TRIGGER_NAME), RDB$TRIGGER_SOURCE from RDB$TRIGGERS "
                                              "where RDB$RELATION_NAME = :P0 and coalesce(RDB$SYSTEM_FLAG, 0) = 0"));
        for (const QString& table : shape.tables) {
            relation.setParam(0, table);
            relation.executeSingle();
            // A listed table that the received database lacks is passed over, not reported.
            if (relation.eof())
                continue;
            // The values are copied out before close(), as the message below still needs them.
            const bool view = relation.value(0).toInt() != 0;
            const bool external = relation.value(1).toInt() != 0;
            const int type = relation.value(2).toInt();
            relation.close();
            // An ordinary persistent table has type 0; a global temporary table, for one, does
            // not.
            if (view || external || type != 0) {
                fault = QStringLiteral("%1 присланной базы — не таблица (%2)")
                            .arg(table, view ? QStringLiteral("представление")
                                             : external ? QStringLiteral("внешний файл")
                                                        : QStringLiteral("особый вид таблицы"));
                return;
            }
            // Reading a computed column evaluates its expression, so even one is a fault, with no
            // callback to allow it.
            computed.setParam(0, table);
            computed.executeSingle();
            if (!computed.eof()) {
                fault = QStringLiteral("вычисляемый столбец %1.%2 в присланной базе").arg(table, computed.value(0).toString());
                return;
            }
            computed.close();
            // The first of the table's pieces of code that is not the schema's own.
            auto foreign = [&](db::Statement& q, const std::function<bool(const ReceivedCode&)>& own) -> QString {
                q.setParam(0, table);
                QString name;
                // The loop ends once a name is set, so the first foreign piece is the one
                // reported. An empty result means every piece was accepted or there were none.
                for (q.execute(); !q.eof() && name.isEmpty(); q.next()) {
                    const ReceivedCode code{q.value(0).toString(), table, q.value(1).toString()};
                    if (!own || !own(code))
                        name = code.name;
                }
                q.close();
                return name;
            };
            if (const QString ix = foreign(expression, shape.ownIndex); !ix.isEmpty()) {
                fault = QStringLiteral("посторонний индекс по выражению %1 таблицы %2 в присланной базе").arg(ix, table);
                return;
            }
            if (const QString tr = foreign(triggers, shape.ownTrigger); !tr.isEmpty()) {
                fault = QStringLiteral("посторонний триггер %1 таблицы %2 в присланной базе").arg(tr, table);
                return;
            }
        }
        // Routines belong to no table, so they are checked once, after the loop. Every earlier
        // fault has already returned, so this assignment cannot overwrite one.
        fault = routineFault(received, t, shape);
    });
    return fault;
}

} // namespace exchange
