/*
 * Builds SQL text that doubles the rows of OBJCT, then undoes it. The column list comes from
 * Firebird's system tables, so a column added to OBJCT is copied without a change here. One value
 * builder serves both the first bulk insert and the trigger, which keeps the two kinds of copy
 * alike. OBJCT must exist before the call, and the triggers stay in the database until they are
 * dropped.
 */
#include "tests/support/copiedcards.h"

#include "platform/db/database.h"
#include "platform/db/statement.h"

#include <QStringList>

namespace testing_support {

namespace {

// Gives each statement a transaction of its own, so the bulk insert and each trigger take effect
// separately.
void run(db::Database& database, const QString& sql)
{
    db::inTransaction(database, db::ReadCommitted | db::RecVersion | db::Wait, [&](db::Transaction& t) {
        db::Statement st(database, t);
        st.setSqlRaw(sql);
        st.execute();
    });
}

} // namespace

// The trigger names are fixed, so a second call needs removeCopiedCards first.
void installCopiedCards(db::Database& database)
{
    QStringList columns;
    db::inTransaction(database, db::ReadCommitted | db::RecVersion | db::Wait, [&](db::Transaction& t) {
        // Computed columns are left out because Firebird refuses writes to them.
        db::Statement st(database, t,
                         QStringLiteral("select trim(F.RDB$FIELD_NAME) from RDB$RELATION_FIELDS F join RDB$FIELDS D "
                                        "on D.RDB$FIELD_NAME=F.RDB$FIELD_SOURCE where F.RDB$RELATION_NAME='OBJCT' and "
                                        "D.RDB$COMPUTED_BLR is null order by F.RDB$FIELD_POSITION"));
        for (st.execute(); !st.eof(); st.next())
            columns << st.value(0).toString().trimmed();
        st.close();
    });
    const QString offset = QString::number(kCopiedCardOffset);
    // The copy's values from the card source.
    auto copyOf = [&](const QString& source) {
        // Values follow the order of columns, to match the insert list: ID_RAION, OBJCT_COD, ARJ
        // from "O" give "O.ID_RAION, O.OBJCT_COD + 100000000, 'Y'".
        QStringList values;
        for (const QString& c : columns) {
            if (c == QLatin1String("OBJCT_COD"))
                values << source + QStringLiteral(".OBJCT_COD + ") + offset;
            else if (c == QLatin1String("ARJ"))
                values << QStringLiteral("'Y'");
            else
                values << source + QLatin1Char('.') + c;
        }
        return values.join(QStringLiteral(", "));
    };
    const QString list = columns.join(QStringLiteral(", "));
    run(database, QStringLiteral("insert into OBJCT (") + list + QStringLiteral(") select ") + copyOf(QStringLiteral("O")) +
                      QStringLiteral(" from OBJCT O where O.OBJCT_COD < ") + offset +
                      QStringLiteral(" and O.COD_IDENT is not null"));
    // Writing the copy fires this trigger again; the key test ends it there, since 100000005, the
    // copy of card 5, is not below the offset.
    run(database, QStringLiteral("create trigger TEST_COPIED_CARD_AIU for OBJCT after insert or update position 10 as "
                                 "begin if (new.OBJCT_COD < ") +
                      offset + QStringLiteral(" and new.COD_IDENT is not null) then update or insert into OBJCT (") +
                      list + QStringLiteral(") values (") + copyOf(QStringLiteral("new")) +
                      QStringLiteral(") matching (ID_RAION, OBJCT_COD); end"));
    // Deleting card 5 deletes 100000005, which fires the trigger once more for 200000005, normally
    // matching no row.
    run(database, QStringLiteral("create trigger TEST_COPIED_CARD_AD for OBJCT after delete position 10 as begin "
                                 "delete from OBJCT where ID_RAION=old.ID_RAION and OBJCT_COD=old.OBJCT_COD + ") +
                      offset + QStringLiteral("; end"));
}

void removeCopiedCards(db::Database& database)
{
    run(database, QStringLiteral("drop trigger TEST_COPIED_CARD_AIU"));
    run(database, QStringLiteral("drop trigger TEST_COPIED_CARD_AD"));
    // Goes by key alone, so a card a test itself stored at or above the offset is deleted too.
    run(database, QStringLiteral("delete from OBJCT where OBJCT_COD >= ") + QString::number(kCopiedCardOffset));
}

} // namespace testing_support
