/*
 * Turns query results into printable text and builds SQL pieces for the queries. Rows from
 * statementRows are maps whose values can be passed to printText, while sqlDate and
 * lowestStreetJoin return text to be joined into a statement before it runs.
 */
#include "inspections/printrows.h"

#include "platform/db/decimal.h"
#include "platform/db/statement.h"

#include <QDate>
#include <QDateTime>

namespace inspections {

QList<QVariantMap> statementRows(db::Database& database, db::Transaction& reading, const QString& sql,
                                 const QVariantMap& params)
{
    QList<QVariantMap> out;
    db::Statement q(database, reading, sql);
    for (auto it = params.begin(); it != params.end(); ++it)
        if (q.hasParam(it.key()))
            q.setParam(it.key(), it.value());
    q.execute();
    const auto& cols = q.columns();
    while (!q.eof()) {
        QVariantMap r;
        // insert replaces an existing key, so of two columns with the same upper-case name the
        // later one wins. Joined columns that are both needed must have different aliases.
        for (int i = 0; i < int(cols.size()); ++i)
            r.insert(cols[size_t(i)].name.toUpper(), q.value(i));
        out << r;
        q.next();
    }
    q.close();
    return out;
}

QString printText(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return {};
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    // The time of day is dropped.
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date().toString(QStringLiteral("dd.MM.yyyy"));
    if (v.canConvert<db::Decimal>() && v.typeId() == qMetaTypeId<db::Decimal>())
        return v.value<db::Decimal>().toString(QLatin1Char(','));
    return v.toString().trimmed();
}

QString sqlDate(const QString& column)
{
    // For 5 March 2024 this gives 05.03.2024: lpad turns 5 into 05 and 3 into 03. A null date
    // makes the whole text null.
    return QStringLiteral("lpad(extract(day from %1), 2, '0') || '.' || lpad(extract(month from %1), 2, '0') || '.' "
                          "|| extract(year from %1)")
        .arg(column);
}

QString lowestStreetJoin(const QString& street, const QString& object)
{
    // If NADR holds UNI 12 and 40 for one street code, only 12 is joined. The object alias must
    // not be N, because the inner NADR N would hide it.
    return QStringLiteral(" left join NADR ") + street + QStringLiteral(" on ") + street +
           QStringLiteral(".ADMRN_COD=") + object + QStringLiteral(".ID_RAION and ") + street +
           QStringLiteral(".ADR_COD=") + object + QStringLiteral(".ADR_COD and ") + street +
           QStringLiteral(".UNI=(select min(N.UNI) from NADR N where N.ADMRN_COD=") + object +
           QStringLiteral(".ID_RAION and N.ADR_COD=") + object + QStringLiteral(".ADR_COD)");
}

} // namespace inspections
