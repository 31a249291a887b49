// A copy built before its build recorded its rows: which of its documents
// are the office's own.
#include "service/portabletransfer.h"

#include "service/portabletransfer_p.h"

#include <QDate>

namespace portable {

namespace transfer_detail {

QString earlierUnknownText(const QString& table, const RowValues& office)
{
    QString what = rowLabel(table, office, QString());
    const QDate day = office.value(table == QLatin1String("OB_ADMPR") ? QStringLiteral("DAT_V") : QStringLiteral("DAT"))
                          .toDate();
    if (day.isValid())
        what += QStringLiteral(" от ") + day.toString(QStringLiteral("dd.MM.yyyy"));
    return QStringLiteral("мобильная база сформирована прежней версией программы, и по ней нельзя определить, изменён "
                          "ли в ней документ основной базы (") +
           what +
           QStringLiteral(") или добавлен новый под тем же ключом записи; внесите изменения этого документа в "
                          "основную базу вручную");
}

} // namespace transfer_detail

using namespace transfer_detail;

bool Transfer::builtWith(const QString& table, const QVariant& raion, const QVariant& key) const
{
    return built_.has(table, raion, key) || takenAsBuilt_.count({table, key.toLongLong()}) != 0;
}

qint64 Transfer::earlierBuildTx()
{
    if (!earlierTx_) {
        // The build wrote the base in the unit that made the copy, after the
        // restore; a transfer rewrites a row of it later.
        db::Statement& q = portableQuery(QStringLiteral("select min(RDB$RECORD_VERSION) from MOBILE_BASE"));
        q.execute();
        earlierTx_ = q.eof() || q.value(0).isNull() ? 0 : q.value(0).toLongLong();
        q.close();
    }
    return *earlierTx_;
}

std::set<qint64> Transfer::officeItemKeys(const CarriedTable& item, const RowValues& officeDoc)
{
    const ItemRows rows = itemRows(item, officeDoc);
    db::Statement& q = mainStatement(QStringLiteral("select T.") + item.key + QStringLiteral(" from ") + item.table +
                                     QStringLiteral(" T where ") + rows.where);
    for (auto it = rows.params.begin(); it != rows.params.end(); ++it)
        q.setParam(it.key(), it.value());
    std::set<qint64> keys;
    for (q.execute(); !q.eof(); q.next())
        keys.insert(q.value(0).toLongLong());
    q.close();
    return keys;
}

Transfer::Earlier Transfer::earlierDocument(const QString& table, const RowValues& doc)
{
    const CarriedTable& t = *carriedTable(table);
    const QVariant raion = doc.value(QStringLiteral("ID_RAION"));
    const QVariant key = doc.value(t.key);
    const RowValues office = readMainRow(table, t.key, raion, key);
    // The office holds nothing under its key: made in the field (or deleted in the office since).
    if (office.names.isEmpty())
        return Earlier::Field;
    // A prescription the copy started with, or one carried since by its act.
    if (baseOf(table, raion, key))
        return Earlier::Office;
    // The document or one of its items as the build left it: an item of the
    // office's document under the same key.
    const qint64 builtTx = earlierBuildTx();
    if (builtTx > 0) {
        const std::vector<RowValues> self =
            readPortableRows(QStringLiteral("select RDB$RECORD_VERSION from ") + table +
                                 QStringLiteral(" where ID_RAION=:R and ") + t.key + QStringLiteral("=:K"),
                             {{QStringLiteral("R"), raion}, {QStringLiteral("K"), key}});
        if (!self.empty() && self.front().values.front().toLongLong() <= builtTx)
            return Earlier::Office;
        for (const CarriedTable* item : itemsOf(table)) {
            const ItemRows rows = itemRows(*item, doc);
            QVariantMap params = rows.params;
            params.insert(QStringLiteral("BUILT_TX"), builtTx);
            const std::vector<RowValues> untouched = readPortableRows(
                QStringLiteral("select T.") + item->key + QStringLiteral(" from ") + item->table +
                    QStringLiteral(" T where ") + rows.where + QStringLiteral(" and T.RDB$RECORD_VERSION<=:BUILT_TX"),
                params);
            if (untouched.empty())
                continue;
            const std::set<qint64> there = officeItemKeys(*item, office);
            for (const RowValues& r : untouched)
                if (there.count(r.values.front().toLongLong()))
                    return Earlier::Office;
        }
    }
    // An act of an inspection that had no act at the build (the copy's base
    // holds it as such) was made after it, in the field; one of the
    // inspection that the office's act of that key closes is that act.
    if (table == QLatin1String("OB_ACT")) {
        const QVariant inspection = doc.value(QStringLiteral("UNI_PROVERKA"));
        if (!inspection.isNull() && inspection.toLongLong() != 0) {
            if (baseOf(QStringLiteral("PROV_OB"), raion, inspection))
                return Earlier::Field;
            if (office.value(QStringLiteral("UNI_PROVERKA")).toLongLong() == inspection.toLongLong())
                return Earlier::Office;
        }
    }
    return Earlier::Unknown;
}

void Transfer::takeAsBuilt(const QString& table, const RowValues& doc)
{
    const CarriedTable& t = *carriedTable(table);
    const QVariant raion = doc.value(QStringLiteral("ID_RAION"));
    const QVariant key = doc.value(t.key);
    takenAsBuilt_.insert({table, key.toLongLong()});
    const RowValues office = readMainRow(table, t.key, raion, key);
    for (const CarriedTable* item : itemsOf(table)) {
        const std::set<qint64> there = officeItemKeys(*item, office);
        for (const RowValues& r : copyItems(*item, doc)) {
            const qint64 itemKey = r.value(item->key).toLongLong();
            if (there.count(itemKey))
                takenAsBuilt_.insert({item->table, itemKey});
        }
    }
}

} // namespace portable
