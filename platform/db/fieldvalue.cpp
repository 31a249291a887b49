/*
 * Converts between what users type or see and the types that columns hold, and decides when two
 * values count as equal. convertTo goes inward: it returns a value for the column's type, an
 * invalid QVariant for a null, or throws Error. displayText goes outward, in forms for dates and
 * decimals that convertTo can read back. Decimal is handled apart throughout, because it is a
 * custom metatype and not one of QVariant's built-in types. A Field keeps no value of its own: its
 * getters ask the dataset each time, so the dataset must outlive it.
 */
#include "platform/db/fieldvalue.h"

#include <climits>

namespace db {

namespace {

bool isNumeric(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Short:
    case QMetaType::Long:
        return true;
    default:
        // Decimal's type id is assigned at run time, so it cannot be a case label.
        return v.userType() == qMetaTypeId<Decimal>();
    }
}

std::optional<Decimal> toDecimal(const QVariant& v)
{
    if (v.userType() == qMetaTypeId<Decimal>())
        return v.value<Decimal>();
    // Six decimals absorb binary noise: 0.1 + 0.2 becomes 0.300000 and equals a stored 0.3. The
    // 'f' format is needed because parse refuses an exponent. A double of 1e13 no longer fits the
    // mantissa with six digits added, and gives nothing.
    if (v.typeId() == QMetaType::Double)
        return Decimal::parse(QString::number(v.toDouble(), 'f', 6));
    if (isNumeric(v))
        return Decimal::fromInt(v.toLongLong());
    return Decimal::parse(v.toString());
}

QDate parseDate(const QString& s)
{
    const QString t = s.trimmed();
    for (const char* f : {"dd.MM.yyyy", "d.M.yyyy", "dd.MM.yy", "yyyy-MM-dd"}) {
        QDate d = QDate::fromString(t, QString::fromLatin1(f));
        if (d.isValid()) {
            // Qt reads a two-digit year as 19yy: 05.03.24 arrives as 1924 and becomes 2024, while
            // 05.03.75 stays 1975. The format is tested too, so that a year typed in full as 1924
            // is left alone.
            if (QString::fromLatin1(f) == QLatin1String("dd.MM.yy") && d.year() < 1950)
                d = d.addYears(100);
            return d;
        }
    }
    return {};
}

} // namespace

namespace detail {

bool sameValue(const QVariant& a, const QVariant& b, const LocateOptions& o, FieldType t)
{
    // Nulls are settled first, so the comparisons below see only real values.
    const bool an = !a.isValid() || a.isNull(), bn = !b.isValid() || b.isNull();
    if (an || bn)
        return an && bn;
    if (t == FieldType::Text || t == FieldType::TextBlob || a.typeId() == QMetaType::QString) {
        // The value asked for is put in display form: a Decimal 12.50 is compared with the stored
        // text as 12,50.
        const QString x = a.toString(), y = Dataset::displayText(b, FieldType::Unknown);
        const Qt::CaseSensitivity cs = o.caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
        return o.partialKey ? x.startsWith(y, cs) : x.compare(y, cs) == 0;
    }
    if (isNumeric(a) || isNumeric(b)) {
        // Through Decimal a stored 12.50 equals a typed "12,5". A side that cannot be read as a
        // number makes the two unequal and raises nothing.
        auto x = toDecimal(a), y = toDecimal(b);
        return x && y && *x == *y;
    }
    // Unlike the numeric branch, this one throws Error when b is text that is not a date.
    if (t == FieldType::Date)
        return a.toDate() == Dataset::convertTo(FieldType::Date, b, {}).toDate();
    return a == b;
}

} // namespace detail

// ---------------------------------------------------------------- Field

QString Field::name() const { return ds_->fieldName(i_); }
FieldType Field::type() const { return ds_->column(i_).type; }
// Indexes below realColumns_ belong to real columns; calculated ones follow them.
bool Field::isCalculated() const { return i_ >= ds_->realColumns_; }
QVariant Field::value() const { return ds_->value(i_); }
bool Field::isNull() const
{
    QVariant v = value();
    return !v.isValid() || v.isNull();
}
QString Field::asString() const { return Dataset::displayText(value(), type()); }
// A Decimal is cut toward zero, not rounded: -12.75 reads as -12.
int Field::asInt() const
{
    QVariant v = value();
    if (v.userType() == qMetaTypeId<Decimal>())
        return int(v.value<Decimal>().integerPart());
    return v.toInt();
}
qint64 Field::asInt64() const
{
    QVariant v = value();
    if (v.userType() == qMetaTypeId<Decimal>())
        return v.value<Decimal>().integerPart();
    return v.toLongLong();
}
// A null and a text that is not a number both read as 0; callers that must tell a null from a zero
// ask isNull first.
Decimal Field::asDecimal() const
{
    if (isNull())
        return {};
    return toDecimal(value()).value_or(Decimal());
}
double Field::asFloat() const
{
    QVariant v = value();
    if (v.userType() == qMetaTypeId<Decimal>())
        return v.value<Decimal>().toDouble();
    return v.toDouble();
}
QDate Field::asDate() const
{
    QVariant v = value();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    // QVariant's own conversion from text expects ISO dates, so typed forms such as 05.03.2024 go
    // through parseDate.
    if (v.typeId() == QMetaType::QString)
        return parseDate(v.toString());
    return v.toDate();
}
QDateTime Field::asDateTime() const
{
    QVariant v = value();
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().startOfDay();
    return v.toDateTime();
}
QByteArray Field::asBytes() const
{
    QVariant v = value();
    if (v.typeId() == QMetaType::QString)
        return v.toString().toUtf8();
    return v.toByteArray();
}
void Field::setValue(const QVariant& v) { ds_->setValue(i_, v); }

// ---------------------------------------------------------------- conversions

QVariant Dataset::convertTo(FieldType t, const QVariant& v, const QString& fieldName, int scale)
{
    if (!v.isValid() || v.isNull())
        return {};
    const bool isText = v.typeId() == QMetaType::QString;
    const QString s = isText ? v.toString().trimmed() : QString();
    // Blank input clears a number, date or other non-text field to null, while a text column keeps
    // its blanks.
    if (isText && s.isEmpty() && t != FieldType::Text && t != FieldType::TextBlob)
        return {};
    auto bad = [&](const QString& what) {
        // The three-argument arg fills all places at once, so a "%2" inside the typed value is not
        // replaced in turn.
        return Error(QStringLiteral("'%1' не является %2 (поле %3)").arg(v.toString(), what, fieldName));
    };
    switch (t) {
    case FieldType::Text:
    case FieldType::TextBlob:
        if (v.userType() == qMetaTypeId<Decimal>() || v.typeId() == QMetaType::QDate ||
            v.typeId() == QMetaType::QDateTime)
            return displayText(v, FieldType::Unknown);
        // The untrimmed value is returned, since s serves only the other types.
        return v.toString();
    case FieldType::Integer:
    case FieldType::BigInt: {
        if (v.userType() == qMetaTypeId<Decimal>())
            return QVariant::fromValue(qint64(v.value<Decimal>().integerPart()));
        bool ok = true;
        // Typed digits may be grouped by blanks, as an amount's are.
        qint64 n = isText ? Decimal::withoutDigitGroups(s).toLongLong(&ok) : v.toLongLong(&ok);
        // An Integer column holds 32 bits: 3000000000 is accepted for BigInt and refused here.
        if (!ok || (t == FieldType::Integer && (n < INT_MIN || n > INT_MAX)))
            throw bad(QStringLiteral("целым числом"));
        return t == FieldType::Integer ? QVariant(int(n)) : QVariant(n);
    }
    case FieldType::Decimal: {
        auto d = toDecimal(v);
        if (!d)
            throw bad(QStringLiteral("числом"));
        // Extra digits are refused only if dropping them changes the value. At scale 2, 12.500
        // passes, but 12.345 rescales to 12.35 and throws. This also lets doubles through, which
        // arrive with six decimals. A negative scale turns the check off.
        if (scale >= 0 && d->scale() > scale && d->rescaled(scale) != *d)
            throw Error(QStringLiteral("'%1': слишком много знаков после запятой (поле %2 хранит не больше %3)")
                            .arg(v.toString(), fieldName)
                            .arg(scale));
        // The number keeps the scale it came with; it is not rescaled to the column's.
        return QVariant::fromValue(*d);
    }
    case FieldType::Float: {
        if (v.userType() == qMetaTypeId<Decimal>())
            return v.value<Decimal>().toDouble();
        bool ok = true;
        double d = isText ? QString(s).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok) : v.toDouble(&ok);
        if (!ok)
            throw bad(QStringLiteral("числом"));
        return d;
    }
    case FieldType::Date: {
        if (v.typeId() == QMetaType::QDate)
            return v;
        if (v.typeId() == QMetaType::QDateTime)
            return v.toDateTime().date();
        // For a value that is neither a date nor text, s is empty, so it ends in the error below.
        QDate d = parseDate(s);
        if (!d.isValid())
            throw bad(QStringLiteral("датой"));
        return d;
    }
    case FieldType::Timestamp: {
        if (v.typeId() == QMetaType::QDateTime)
            return v;
        if (v.typeId() == QMetaType::QDate)
            return v.toDate().startOfDay();
        // The last format takes an hour of one digit, as in 05.03.2024 9:05. Text with no time
        // falls through to parseDate and means the start of that day.
        for (const char* f : {"dd.MM.yyyy hh:mm:ss", "dd.MM.yyyy hh:mm", "dd.MM.yyyy H:mm"}) {
            QDateTime dt = QDateTime::fromString(s, QString::fromLatin1(f));
            if (dt.isValid())
                return dt;
        }
        QDate d = parseDate(s);
        if (!d.isValid())
            throw bad(QStringLiteral("датой"));
        return d.startOfDay();
    }
    case FieldType::Time: {
        if (v.typeId() == QMetaType::QTime)
            return v;
        QTime tm = QTime::fromString(s, QStringLiteral("hh:mm:ss"));
        if (!tm.isValid())
            tm = QTime::fromString(s, QStringLiteral("hh:mm"));
        if (!tm.isValid())
            throw bad(QStringLiteral("временем"));
        return tm;
    }
    case FieldType::BinaryBlob:
        return isText ? QVariant(v.toString().toUtf8()) : QVariant(v.toByteArray());
    case FieldType::Boolean:
        return v.toBool();
    case FieldType::Unknown:
        break;
    }
    return v;
}

// The type matters only for a QDateTime and a QByteArray; for other values the variant's own type
// decides the form.
QString Dataset::displayText(const QVariant& v, FieldType t)
{
    if (!v.isValid() || v.isNull())
        return {};
    if (v.userType() == qMetaTypeId<Decimal>())
        return v.value<Decimal>().toString(QLatin1Char(','));
    switch (v.typeId()) {
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    case QMetaType::QDateTime: {
        QDateTime dt = v.toDateTime();
        // A time of exactly midnight is left out; convertTo reads the bare date back as the start
        // of the same day.
        if (t == FieldType::Date || dt.time() == QTime(0, 0))
            return dt.toString(QStringLiteral("dd.MM.yyyy"));
        return dt.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
    }
    case QMetaType::QTime:
        return v.toTime().toString(QStringLiteral("hh:mm:ss"));
    case QMetaType::Double:
        // Fifteen significant digits hide binary noise: 0.1 + 0.2 shows as 0,3.
        return QString::number(v.toDouble(), 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
    case QMetaType::QByteArray:
        // Bytes are decoded as UTF-8 text unless the caller says the column is a binary blob.
        return t == FieldType::BinaryBlob ? QStringLiteral("(BLOB)") : QString::fromUtf8(v.toByteArray());
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return v.toString();
    }
}

} // namespace db
