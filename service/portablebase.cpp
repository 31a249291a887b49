#include "service/portablebase.h"

#include "platform/db/decimal.h"

#include <QCryptographicHash>
#include <QDate>
#include <QDateTime>
#include <QTime>
#include <algorithm>

namespace portable {

namespace {

QByteArray valueBytes(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return QByteArrayLiteral("N");
    if (v.userType() == qMetaTypeId<db::Decimal>())
        return 'D' + v.value<db::Decimal>().toShortString().toUtf8();
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
        return 'D' + QByteArray::number(v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float: {
        const double x = v.toDouble();
        if (x == double(qint64(x)))
            return 'D' + QByteArray::number(qint64(x));
        return 'F' + QByteArray::number(x, 'g', 17);
    }
    case QMetaType::Bool: return v.toBool() ? QByteArrayLiteral("b1") : QByteArrayLiteral("b0");
    case QMetaType::QDate: return 'd' + v.toDate().toString(Qt::ISODate).toLatin1();
    case QMetaType::QTime: return 't' + v.toTime().toString(QStringLiteral("HH:mm:ss.zzz")).toLatin1();
    case QMetaType::QDateTime:
        return 'T' + v.toDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")).toLatin1();
    case QMetaType::QByteArray: return 'B' + v.toByteArray();
    default: return 'S' + v.toString().toUtf8();
    }
}

bool isStamp(const QString& column) { return column == QLatin1String("WHO_KOR"); }

// The rows a freshly built copy can carry back: its key column and the selection.
struct BuildRows {
    const char* table;
    const char* key;
    const char* sql;
};
const BuildRows kBuildRows[] = {
    {"OBJCT", "OBJCT_COD", "select * from OBJCT where ID_RAION=:R"},
    {"PROV_OB", "UNI",
     "select * from PROV_OB P where P.ID_RAION=:R and not exists "
     "(select 1 from OB_ACT A where A.ID_RAION=P.ID_RAION and A.UNI_PROVERKA=P.UNI)"},
    {"OB_PREDP", "UNI",
     "select * from OB_PREDP D where D.ID_RAION=:R and not exists (select 1 from PROV_OB P where "
     "P.ID_RAION=D.ID_RAION and P.UNI_PREDP=D.UNI and exists "
     "(select 1 from OB_ACT A where A.ID_RAION=P.ID_RAION and A.UNI_PROVERKA=P.UNI))"},
};

} // namespace

quint64 fingerprint(const QString& column, const QVariant& value)
{
    QCryptographicHash h(QCryptographicHash::Sha1);
    h.addData(column.toUpper().toUtf8());
    h.addData(QByteArrayView("\0", 1));
    h.addData(valueBytes(value));
    const QByteArray r = h.result();
    quint64 out = 0;
    for (int i = 0; i < 8; ++i)
        out = (out << 8) | quint8(r[i]);
    return out;
}

BaseRow::BaseRow(const QStringList& columns, const std::vector<QVariant>& values)
{
    prints_.reserve(values.size());
    for (int i = 0; i < columns.size() && size_t(i) < values.size(); ++i)
        prints_.push_back(fingerprint(columns[i], values[size_t(i)]));
    std::sort(prints_.begin(), prints_.end());
}

BaseRow BaseRow::fromBytes(const QByteArray& bytes)
{
    BaseRow b;
    for (qsizetype i = 0; i + 8 <= bytes.size(); i += 8) {
        quint64 p = 0;
        for (int k = 0; k < 8; ++k)
            p = (p << 8) | quint8(bytes[i + k]);
        b.prints_.push_back(p);
    }
    std::sort(b.prints_.begin(), b.prints_.end());
    return b;
}

QByteArray BaseRow::bytes() const
{
    QByteArray out;
    out.reserve(qsizetype(prints_.size() * 8));
    for (quint64 p : prints_)
        for (int k = 7; k >= 0; --k)
            out.append(char((p >> (8 * k)) & 0xff));
    return out;
}

bool BaseRow::holds(const QString& column, const QVariant& value) const
{
    return std::binary_search(prints_.begin(), prints_.end(), fingerprint(column, value));
}

QVariant RowValues::value(const QString& name) const
{
    const qsizetype i = names.indexOf(name);
    return i < 0 ? QVariant() : values[size_t(i)];
}

RowMerge mergeRow(const RowValues& copy, const RowValues& main, const std::optional<BaseRow>& base,
                  const QStringList& skip)
{
    RowMerge m;
    QStringList stamps;
    for (int i = 0; i < copy.names.size(); ++i) {
        const QString& n = copy.names[i];
        if (skip.contains(n) || n == QLatin1String("STAT") || !main.has(n))
            continue;
        const QVariant& mine = copy.values[size_t(i)];
        const QVariant theirs = main.value(n);
        if (fingerprint(n, mine) == fingerprint(n, theirs))
            continue;
        if (base && base->holds(n, mine))
            continue; // the office's change
        if (isStamp(n))
            stamps << n;
        else if (base && base->holds(n, theirs))
            m.write << n;
        else
            m.clashes << n;
    }
    // The corrector's stamp tells who wrote the row last: the copy, when it writes anything.
    if (!m.write.isEmpty())
        m.write << stamps;
    return m;
}

bool changedSince(const RowValues& row, const BaseRow& base, const QStringList& skip)
{
    for (int i = 0; i < row.names.size(); ++i)
        if (!skip.contains(row.names[i]) && row.names[i] != QLatin1String("STAT") &&
            !base.holds(row.names[i], row.values[size_t(i)]))
            return true;
    return false;
}

RowValues readRow(db::Statement& q)
{
    RowValues r;
    if (q.eof())
        return r;
    const std::vector<db::Column>& cols = q.columns();
    for (size_t i = 0; i < cols.size(); ++i) {
        r.names << cols[i].name.toUpper();
        r.values.push_back(q.value(int(i)));
    }
    return r;
}

void writeBuildBase(db::Database& d, db::Transaction& t, int raion)
{
    db::Statement clear(d, t, QStringLiteral("delete from MOBILE_BASE"));
    clear.execute();
    db::Statement add(d, t,
                      QStringLiteral("insert into MOBILE_BASE (TABLE_NAME, PK_ID_RAION, PK_UNI, PRINTS) "
                                     "values (:T, :R, :U, :P)"));
    for (const BuildRows& b : kBuildRows) {
        db::Statement q(d, t, QString::fromLatin1(b.sql));
        q.setParam(QStringLiteral("R"), raion);
        const QString key = QString::fromLatin1(b.key);
        for (q.execute(); !q.eof(); q.next()) {
            const RowValues row = readRow(q);
            add.setParam(QStringLiteral("T"), QString::fromLatin1(b.table));
            add.setParam(QStringLiteral("R"), raion);
            add.setParam(QStringLiteral("U"), row.value(key));
            add.setParam(QStringLiteral("P"), BaseRow(row.names, row.values).bytes());
            add.execute();
        }
    }
}

} // namespace portable
