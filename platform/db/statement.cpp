/*
 * Carries an SQL text with named parameters through one Firebird statement: the names become "?"
 * marks, the handle is prepared at the first need, the values are written into an input message
 * and the rows come back through an output buffer. The text must be set before values are, since
 * setting it rebuilds the value list. An execution runs prepare, clearRun and buildInput in that
 * order, then opens a cursor or makes a single call. A fetched row stays as raw bytes until it is
 * decoded, at once or on first access, and blobs need the transaction still alive for that.
 * InputMessage, RowLayout and RowPacker work on the same message bytes by offset, outside the
 * statement: they fill parameters, read raw rows and pack them tightly.
 */
#include "platform/db/statement.h"

#include "platform/db/fbapi.h"
#include "platform/db/preparedobserver.h"

#include <QTimeZone>
#include <algorithm>
#include <climits>
#include <cstring>

using namespace Firebird;

namespace db {

using detail::call;
using detail::Status;

namespace {

// Firebird's character set ids: the first marks raw bytes that must not be decoded or trimmed, the
// second UTF-8, whose declared lengths count four bytes a character.
constexpr unsigned kCharsetOctets = 1;
constexpr unsigned kCharsetUtf8 = 4;

// A parameter name must start with a letter (of any alphabet) or an underscore, so the colon in
// "1:2" stays plain text.
bool isIdentStart(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
bool isIdentChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$'); }

// The template type decides how many bytes are written, so callers name it outright: put<short>
// for a null flag, not the int of the literal. memcpy is used because a packed place need not be
// aligned. Nothing checks the bounds: the offset must come from the metadata that sized the
// buffer.
template <typename T>
void put(std::vector<unsigned char>& buf, unsigned off, const T& v)
{
    std::memcpy(buf.data() + off, &v, sizeof(T));
}

// Copies the bytes out rather than casting the pointer, since a slot of a packed row may lie at an
// odd address.
template <typename T>
T get(const unsigned char* buf, unsigned off)
{
    T v;
    std::memcpy(&v, buf + off, sizeof(T));
    return v;
}

template <typename T>
T get(const std::vector<unsigned char>& buf, unsigned off)
{
    return get<T>(buf.data(), off);
}

// A column's value from where it lies: `p` at its bytes (of a text, at its
// characters, `textLength` of them). Blobs are read by the statement.
void decodeValue(unsigned type, FieldType ft, int scale, const unsigned char* p, unsigned textLength, QVariant& out)
{
    // The type is expected without its null bit, as fieldsOf() gives it. A type not listed here
    // leaves `out` as it was, which for these callers is an invalid QVariant.
    switch (type) {
    case SQL_TEXT: {
        const char* t = reinterpret_cast<const char*>(p);
        // BinaryBlob on a text slot means a column of raw bytes (see describe()); its trailing
        // 0x20 bytes are data and stay.
        if (ft == FieldType::BinaryBlob) {
            out = QByteArray(t, int(textLength));
        } else {
            // Fixed-width text comes padded with blanks: give the text without them.
            int l = int(textLength);
            // Testing single bytes is enough in UTF-8, where 0x20 never occurs inside a longer
            // character. "AB" in a five-byte slot gives l = 2, and a slot of blanks gives an empty
            // string, not null.
            while (l > 0 && t[l - 1] == ' ')
                --l;
            out = QString::fromUtf8(t, l);
        }
        break;
    }
    case SQL_VARYING: {
        const char* t = reinterpret_cast<const char*>(p);
        if (ft == FieldType::BinaryBlob)
            out = QByteArray(t, int(textLength));
        else
            out = QString::fromUtf8(t, int(textLength));
        break;
    }
    case SQL_SHORT: {
        qint64 v = get<short>(p, 0);
        // The message holds the unscaled integer: 12.34 in a NUMERIC(4,2) arrives as 1234 and
        // becomes Decimal(1234, 2). The scale here is already the positive one of Column.
        out = ft == FieldType::Decimal ? QVariant::fromValue(Decimal(v, scale)) : QVariant(int(v));
        break;
    }
    case SQL_LONG: {
        qint64 v = get<qint32>(p, 0);
        out = ft == FieldType::Decimal ? QVariant::fromValue(Decimal(v, scale)) : QVariant(int(v));
        break;
    }
    case SQL_INT64: {
        qint64 v = get<qint64>(p, 0);
        out = ft == FieldType::Decimal ? QVariant::fromValue(Decimal(v, scale)) : QVariant(v);
        break;
    }
    case SQL_FLOAT: out = double(get<float>(p, 0)); break;
    case SQL_DOUBLE:
    case SQL_D_FLOAT: out = get<double>(p, 0); break;
    case SQL_TYPE_DATE: {
        unsigned y, m, d;
        detail::util()->decodeDate(get<ISC_DATE>(p, 0), &y, &m, &d);
        out = QDate(int(y), int(m), int(d));
        break;
    }
    case SQL_TYPE_TIME: {
        unsigned h, mi, s, f;
        detail::util()->decodeTime(get<ISC_TIME>(p, 0), &h, &mi, &s, &f);
        // Firebird counts fractions in ten-thousandths of a second and QTime in milliseconds: 1239
        // becomes 123, and the last digit is dropped.
        out = QTime(int(h), int(mi), int(s), int(f / 10));
        break;
    }
    case SQL_TIMESTAMP: {
        ISC_TIMESTAMP ts = get<ISC_TIMESTAMP>(p, 0);
        unsigned y, m, d, h, mi, s, f;
        detail::util()->decodeDate(ts.timestamp_date, &y, &m, &d);
        detail::util()->decodeTime(ts.timestamp_time, &h, &mi, &s, &f);
        // Without a zone given, the QDateTime is in local time; the column itself carries no zone.
        out = QDateTime(QDate(int(y), int(m), int(d)), QTime(int(h), int(mi), int(s), int(f / 10)));
        break;
    }
    case SQL_BOOLEAN: out = p[0] != 0; break;
    default: break;
    }
}

// A column's value from the message; blobs are read by the statement.
void decodeField(const MessageField& slot, const Column& c, const unsigned char* buf, QVariant& out)
{
    const unsigned char* p = buf + slot.offset;
    switch (slot.type) {
    case SQL_TEXT: decodeValue(slot.type, c.type, c.scale, p, slot.length, out); break;
    // A varying text starts with its two-byte length, so the characters lie two bytes further on:
    // for "abc" the slot holds 3 and then the three characters.
    case SQL_VARYING: decodeValue(slot.type, c.type, c.scale, p + 2, get<unsigned short>(p, 0), out); break;
    default: decodeValue(slot.type, c.type, c.scale, p, 0, out); break;
    }
}

// The most bytes a text of a message carries: longer texts go as blobs.
constexpr qsizetype kMaxVaryingBytes = 32765;

// The room a message gives a text of n bytes (rounded up, so that texts of
// about one length share a layout; n at most kMaxVaryingBytes).
unsigned roundUpLength(unsigned n)
{
    // Doubles from 32 until the text fits: 33 bytes get 64. From 16385 bytes on the doubling
    // reaches 32768, which the cap brings back to 32765.
    unsigned r = 32;
    while (r < n)
        r *= 2;
    return std::min(r, unsigned(kMaxVaryingBytes));
}

// Leaves the check of the date to the caller: putField() tests it first.
ISC_DATE iscDate(QDate d)
{
    return detail::util()->encodeDate(unsigned(d.year()), unsigned(d.month()), unsigned(d.day()));
}

// The reverse of the decoding: 250 milliseconds become 2500 ten-thousandths.
ISC_TIME iscTime(QTime t)
{
    return detail::util()->encodeTime(unsigned(t.hour()), unsigned(t.minute()), unsigned(t.second()),
                                      unsigned(t.msec() * 10));
}

} // namespace

QString fieldTypeName(FieldType t)
{
    switch (t) {
    case FieldType::Text: return QStringLiteral("text");
    case FieldType::Integer: return QStringLiteral("integer");
    case FieldType::BigInt: return QStringLiteral("bigint");
    case FieldType::Decimal: return QStringLiteral("decimal");
    case FieldType::Float: return QStringLiteral("float");
    case FieldType::Date: return QStringLiteral("date");
    case FieldType::Time: return QStringLiteral("time");
    case FieldType::Timestamp: return QStringLiteral("timestamp");
    case FieldType::TextBlob: return QStringLiteral("text blob");
    case FieldType::BinaryBlob: return QStringLiteral("binary blob");
    case FieldType::Boolean: return QStringLiteral("boolean");
    case FieldType::Unknown: break;
    }
    return QStringLiteral("unknown");
}

// Walks the text once and copies quoted parts and comments whole, so that a colon inside them is
// no parameter. "A = :id or B = ':x'" gives the text "A = ? or B = ':x'" and the names {ID}. A
// name is added for each occurrence, repeated ones too, so names[i] belongs to the i-th "?" put
// in.
ParsedSql parseNamedParams(const QString& sql)
{
    ParsedSql out;
    out.text.reserve(sql.size());
    const int n = sql.size();
    for (int i = 0; i < n;) {
        QChar c = sql[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            int j = i + 1;
            while (j < n) {
                if (sql[j] == c) {
                    // A doubled quote stands for one quote inside the literal, so 'it''s :x' is
                    // passed over as a whole instead of ending at the second quote.
                    if (j + 1 < n && sql[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            // With no closing quote j is n: mid() stops at the end of the text, and i = n + 1 ends
            // the loop.
            out.text += sql.mid(i, j - i + 1);
            i = j + 1;
        } else if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
            // The line break itself is left for the next round, which copies it; without it the
            // comment would swallow the line after it.
            int j = sql.indexOf(QLatin1Char('\n'), i);
            if (j < 0)
                j = n;
            out.text += sql.mid(i, j - i);
            i = j;
        } else if (c == QLatin1Char('/') && i + 1 < n && sql[i + 1] == QLatin1Char('*')) {
            int j = sql.indexOf(QStringLiteral("*/"), i + 2);
            j = j < 0 ? n : j + 2;
            out.text += sql.mid(i, j - i);
            i = j;
        } else if (c == QLatin1Char(':') && i + 1 < n && isIdentStart(sql[i + 1])) {
            int j = i + 1;
            while (j < n && isIdentChar(sql[j]))
                ++j;
            // Names are kept in upper case and looked up in upper case, which makes them
            // case-insensitive.
            out.names << sql.mid(i + 1, j - i - 1).toUpper();
            out.text += QLatin1Char('?');
            i = j;
        } else {
            out.text += c;
            ++i;
        }
    }
    return out;
}

// Only registers with the database and prepares the listener; no SQL is sent. The listener is
// added to the transaction when execute() opens a cursor. It captures `this`, and its address is
// what the transaction is given, so both must stay in place while a cursor is open.
Statement::Statement(Database& db, Transaction& tr) : db_(&db), tr_(&tr)
{
    db_->attach(this);
    onTxEnding_ = [this] {
        // A row fetched but not yet turned into values is turned now, while
        // its blobs can still be read, so that it stays readable as one
        // turned at once does. The transaction must end whatever happens here.
        if (rowPending_) {
            try {
                decodeRow();
            } catch (const Error&) {
                row_.clear();
            }
        }
        // The cursor dies with its transaction.
        if (cursor_) {
            cursor_->release();
            cursor_ = nullptr;
        }
        eof_ = true;
        tr_->removeListener(&onTxEnding_);
    };
}

// The text is parsed here, but the server first sees it in prepare().
Statement::Statement(Database& db, Transaction& tr, const QString& sql) : Statement(db, tr)
{
    setSql(sql);
}

// The handles go first, while the statement is still attached to its database. A row not yet
// decoded is dropped.
Statement::~Statement()
{
    releaseHandles();
    db_->detach(this);
}

// The cursor is closed while tr_ is still the old transaction, because close() takes the listener
// off tr_. The prepared handle and the parameter values stay for the new one.
void Statement::setTransaction(Transaction& tr)
{
    close();
    tr_ = &tr;
}

// Gives up what prepare() and the executions obtained from the server, and throws nothing from
// closing or freeing, since the destructor relies on it. The SQL, the values, the columns and the
// decoded row are not touched.
void Statement::releaseHandles()
{
    if (cursor_) {
        tr_->removeListener(&onTxEnding_);
        try {
            // A successful close gives up the reference itself, so release() is called only when
            // closing failed; calling both would release it twice. The same holds for free()
            // below.
            call([&](Status& st) { cursor_->close(&st); });
        } catch (...) {
            cursor_->release();
        }
        cursor_ = nullptr;
    }
    eof_ = true;
    if (sendMeta_) {
        sendMeta_->release();
        sendMeta_ = nullptr;
    }
    if (fixedMeta_) {
        fixedMeta_->release();
        fixedMeta_ = nullptr;
        // The length goes with its metadata: a ready message is then refused by execute(message)
        // until inputMessage() has built the layout again.
        fixedLength_ = 0;
    }
    if (inMeta_) {
        inMeta_->release();
        inMeta_ = nullptr;
    }
    if (outMeta_) {
        outMeta_->release();
        outMeta_ = nullptr;
    }
    inFields_.clear();
    outFields_.clear();
    sendFields_.clear();
    // Without a statement there is no one to ask for the count; rowsAffected() goes on giving the
    // last one known.
    affectedAsked_ = true;
    if (stmt_) {
        try {
            call([&](Status& st) { stmt_->free(&st); });
        } catch (...) {
            stmt_->release();
        }
        stmt_ = nullptr;
    }
    sendKinds_.clear();
}

// Setting the same text again returns at once and keeps the prepared statement and the parameter
// values, so a loop may call it on each pass. A different text drops both.
void Statement::setSql(const QString& sql)
{
    if (sql == sql_ && !parsed_.text.isEmpty())
        return;
    unprepare();
    sql_ = sql;
    parsed_ = parseNamedParams(sql);
    uniqueNames_.clear();
    positionToValue_.clear();
    // Each different name gets one value, and each "?" the index of its value. The names A, B, A
    // give uniqueNames_ {A, B} and positionToValue_ {0, 1, 0}.
    for (const QString& nm : parsed_.names) {
        int idx = uniqueNames_.indexOf(nm);
        if (idx < 0) {
            uniqueNames_ << nm;
            idx = uniqueNames_.size() - 1;
        }
        positionToValue_.push_back(idx);
    }
    // A parameter that is never set holds an invalid QVariant, which is sent as NULL.
    values_.assign(uniqueNames_.size(), QVariant());
    columns_.clear();
}

// Sends the text as it is, so colons reach the server, as the variables in a PSQL body need. With
// no names parsed the statement has no values, and setParam() throws for any name or index.
void Statement::setSqlRaw(const QString& sql)
{
    unprepare();
    sql_ = sql;
    parsed_.text = sql;
    parsed_.names.clear();
    uniqueNames_.clear();
    positionToValue_.clear();
    values_.clear();
}

// A row still pending is decoded first because decodeRow() needs the output fields, the columns
// and, for blobs, the transaction; the steps after it empty the first two. A blob that cannot be
// read therefore makes this throw before anything is released.
void Statement::unprepare()
{
    if (rowPending_)
        decodeRow(); // the row stays readable, as it does when decoded at once
    releaseHandles();
    columns_.clear();
}

bool Statement::hasParam(const QString& name) const
{
    return uniqueNames_.contains(name.toUpper());
}

// One call serves all the places where the name occurs. The value is kept as given and converted
// only when the statement runs.
void Statement::setParam(const QString& name, const QVariant& value)
{
    int idx = uniqueNames_.indexOf(name.toUpper());
    if (idx < 0)
        throw Error(QStringLiteral("Параметр %1 не найден в запросе").arg(name));
    values_[size_t(idx)] = value;
}

// The index counts different names in order of first appearance, not "?" marks: for A, B, A index
// 1 is B and index 2 is refused.
void Statement::setParam(int index, const QVariant& value)
{
    if (index < 0 || size_t(index) >= values_.size())
        throw Error(QStringLiteral("Нет параметра с номером %1").arg(index));
    values_[size_t(index)] = value;
}

// An unknown name gives the same invalid value as a parameter not set; hasParam() tells them
// apart.
QVariant Statement::param(const QString& name) const
{
    int idx = uniqueNames_.indexOf(name.toUpper());
    return idx < 0 ? QVariant() : values_[size_t(idx)];
}

// The names stay, so the next execution sends NULL for the parameters not set again.
void Statement::clearParams()
{
    for (auto& v : values_)
        v = QVariant();
}

// Does nothing when the statement is already prepared, so the methods that need the handle or the
// metadata simply call it first. It needs a transaction handle even when only the columns are
// wanted.
void Statement::prepare()
{
    if (stmt_)
        return;
    if (parsed_.text.trimmed().isEmpty())
        throw Error(QStringLiteral("Пустой текст запроса"));
    IAttachment* att = db_->handle();
    ITransaction* tra = tr_->handle();
    QByteArray text = parsed_.text.toUtf8();
    call([&](Status& st) {
        // A length of 0 tells Firebird that the text ends at its null byte, which constData()
        // provides; 3 is the SQL dialect.
        stmt_ = att->prepare(&st, tra, 0, text.constData(), 3, IStatement::PREPARE_PREFETCH_METADATA);
        stmtType_ = stmt_->getType(&st);
        inMeta_ = stmt_->getInputMetadata(&st);
        outMeta_ = stmt_->getOutputMetadata(&st);
        // One buffer serves all rows: each fetch overwrites it, so a pending row must be decoded
        // before the next one is fetched if it is wanted.
        outBuf_.assign(outMeta_->getMessageLength(&st), 0);
    });
    inFields_ = fieldsOf(inMeta_);
    outFields_ = fieldsOf(outMeta_);
    // Runs after fieldsOf(outMeta_), since it reads types and lengths from outFields_. The layout
    // made from the former columns is dropped with them.
    describe();
    layout_.reset();
    // plan() calls prepare(), which returns at once because stmt_ is set by now, so the observer
    // may ask for the plan without a new round.
    if (preparedObserverSet())
        notifyPrepared(sql_, [this] { return plan(true); });
}

// Copies the metadata into plain structures, so that reading a row makes no interface calls.
// Offsets belong to the very metadata given: those of the declared input do not fit the message
// buildInput() sends.
std::vector<Statement::Field> Statement::fieldsOf(IMessageMetadata* meta)
{
    std::vector<Field> out;
    call([&](Status& st) {
        const unsigned n = meta->getCount(&st);
        out.resize(n);
        for (unsigned i = 0; i < n; ++i) {
            Field& f = out[i];
            // The lowest bit of a Firebird type only says that the field may be null: 449 is a
            // nullable SQL_VARYING, 448. Without clearing it the switches over types would miss
            // such fields.
            f.type = meta->getType(&st, i) & ~1u;
            f.subType = meta->getSubType(&st, i);
            f.length = meta->getLength(&st, i);
            f.scale = meta->getScale(&st, i);
            f.charset = meta->getCharSet(&st, i);
            f.offset = meta->getOffset(&st, i);
            f.nullOffset = meta->getNullOffset(&st, i);
        }
    });
    return out;
}

// Turns the server's description into Columns, one for each output field and in the same order;
// decodeRow() relies on columns_[i] and outFields_[i] being the same field.
void Statement::describe()
{
    columns_.clear();
    call([&](Status& st) {
        for (unsigned i = 0; i < unsigned(outFields_.size()); ++i) {
            const Field& f = outFields_[i];
            Column c;
            c.name = QString::fromUtf8(outMeta_->getAlias(&st, i));
            c.field = QString::fromUtf8(outMeta_->getField(&st, i));
            c.relation = QString::fromUtf8(outMeta_->getRelation(&st, i));
            // A column without an alias is found by its field name.
            if (c.name.isEmpty())
                c.name = c.field;
            const unsigned t = f.type;
            const int scale = f.scale;
            const unsigned cs = f.charset;
            const unsigned len = f.length;
            c.nullable = outMeta_->isNullable(&st, i);
            switch (t) {
            case SQL_TEXT:
            case SQL_VARYING:
                // Text without a character set is bytes, and the BinaryBlob type keeps it from
                // being decoded or trimmed later.
                c.type = cs == kCharsetOctets ? FieldType::BinaryBlob : FieldType::Text;
                // The length arrives in bytes: VARCHAR(20) in UTF-8 is reported as 80 and shown as
                // 20. For other character sets the number is kept.
                c.length = int(cs == kCharsetUtf8 ? len / 4 : len);
                break;
            case SQL_SHORT:
            case SQL_LONG:
                // NUMERIC and DECIMAL columns arrive as integers with a negative scale; only with
                // scale 0 is the value a plain integer.
                c.type = scale < 0 ? FieldType::Decimal : FieldType::Integer;
                c.bytes = t == SQL_SHORT ? 2 : 4;
                break;
            case SQL_INT64:
                c.type = scale < 0 ? FieldType::Decimal : FieldType::BigInt;
                c.bytes = 8;
                break;
            case SQL_FLOAT:
            case SQL_DOUBLE:
            case SQL_D_FLOAT:
                c.type = FieldType::Float;
                break;
            case SQL_TYPE_DATE: c.type = FieldType::Date; break;
            case SQL_TYPE_TIME: c.type = FieldType::Time; break;
            case SQL_TIMESTAMP: c.type = FieldType::Timestamp; break;
            case SQL_BLOB:
                c.type = f.subType == 1 ? FieldType::TextBlob : FieldType::BinaryBlob;
                break;
            case SQL_BOOLEAN: c.type = FieldType::Boolean; break;
            default: c.type = FieldType::Unknown; break;
            }
            // The server gives the scale as a power of ten, -2 for two decimals; Column keeps the
            // number of decimals, 2.
            c.scale = scale < 0 ? -scale : 0;
            columns_.push_back(c);
        }
    });
}

// Preparing is enough to know the columns, so they can be asked for before anything is executed.
const std::vector<Column>& Statement::columns()
{
    prepare();
    return columns_;
}

// Ignores case, and of several columns with one name gives the first.
int columnIndex(const std::vector<Column>& columns, const QString& name)
{
    for (size_t i = 0; i < columns.size(); ++i)
        if (columns[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

// Looks only at the columns already described: before prepare() it gives -1 for any name.
int Statement::columnIndex(const QString& name) const { return db::columnIndex(columns_, name); }

// True only for what is read through a cursor. A statement may return columns without being a
// selection, as EXECUTE PROCEDURE does, and execute() handles that case apart.
bool Statement::isSelect()
{
    prepare();
    return stmtType_ == isc_info_sql_stmt_select || stmtType_ == isc_info_sql_stmt_select_for_upd;
}

Statement::SendKind Statement::textKind(const QByteArray& bytes, unsigned declaredLength, unsigned charset)
{
    // A text longer than a message's text goes as a blob of its characters:
    // the engine stores it whole where the column holds it and refuses it as
    // too long where not (the length of a message's text would not hold its
    // size, and the engine would take it as empty).
    if (bytes.size() > kMaxVaryingBytes)
        return {SQL_BLOB, charset == kCharsetOctets ? 0u : 1u, 8, 0, charset};
    // Takes the declared length when the text fits it, so that values of differing lengths share
    // one layout: 10 bytes for a declared 80 get 80. A longer text gets its rounded size, 100
    // bytes giving 128, and the server decides whether it can be used.
    return {SQL_VARYING, 0, std::max(declaredLength, roundUpLength(unsigned(bytes.size()))), 0, charset};
}

// Works in two passes. The first picks for each "?" the type to send, from the value's own type
// and the declared one, and turns texts into bytes. The second writes the values at the offsets of
// the message. Between them the metadata is rebuilt only if the types or lengths differ from the
// last execution's.
void Statement::buildInput()
{
    const size_t n = parsed_.names.size();
    // Kept from one execution to the next, so that running again allocates nothing.
    std::vector<unsigned>& kinds = sendPlanKinds_; // flattened SendKind fields
    kinds.clear();
    kinds.reserve(n * 5);
    std::vector<SendPlan>& plans = sendPlans_;
    plans.resize(n);
    struct Forget { // the texts are not kept past the execution
        std::vector<SendPlan>& plans;
        ~Forget()
        {
            for (SendPlan& p : plans)
                p.bytes.clear();
        }
    } forget{plans};
    call([&](Status& st) {
        for (size_t i = 0; i < n; ++i) {
            // A name used twice is planned and written twice, once for each of its positions.
            const QVariant& v = values_[size_t(positionToValue_[i])];
            const Field& declared = inFields_[i];
            const unsigned dt = declared.type;
            const unsigned dsub = unsigned(declared.subType);
            const unsigned dlen = declared.length;
            const int dscale = declared.scale;
            const unsigned dcs = declared.charset;
            SendPlan& p = plans[i];
            if (!v.isValid() || v.isNull()) {
                // SQL_NULL is the type of a parameter in "? is null", which has none of its own; a
                // small text stands in for it. Other nulls keep the declared type, so that they do
                // not change the layout needlessly.
                if (dt == SQL_NULL)
                    p.k = {SQL_VARYING, 0, 8, 0, kCharsetUtf8};
                else
                    p.k = {dt, dsub, dlen, dscale, dcs};
            } else if (dt == SQL_BLOB) {
                // Bytes go to the blob as they are; any other value is sent as its text in UTF-8.
                if (v.typeId() == QMetaType::QByteArray)
                    p.bytes = v.toByteArray();
                else
                    p.bytes = v.toString().toUtf8();
                p.k = {SQL_BLOB, dsub, 8, 0, dcs};
            } else if (dt == SQL_BOOLEAN) {
                p.k = {SQL_BOOLEAN, 0, 1, 0, 0};
                p.bytes = QByteArray(1, v.toBool() ? 1 : 0);
            } else {
                // From here on the value's type decides, not the column's: a number for a text
                // column goes as a number, and the server converts it.
                switch (v.typeId()) {
                case QMetaType::Int:
                case QMetaType::UInt:
                case QMetaType::LongLong:
                case QMetaType::ULongLong:
                case QMetaType::Long:
                case QMetaType::Short:
                case QMetaType::UShort:
                case QMetaType::Bool:
                    // The integer types all go as 64 bits, so switching between int and qint64
                    // does not rebuild the metadata.
                    p.k = {SQL_INT64, 0, 8, 0, 0};
                    break;
                case QMetaType::Double:
                case QMetaType::Float:
                    p.k = {SQL_DOUBLE, 0, 8, 0, 0};
                    break;
                case QMetaType::QDate:
                    p.k = {SQL_TYPE_DATE, 0, 4, 0, 0};
                    break;
                case QMetaType::QTime:
                    p.k = {SQL_TYPE_TIME, 0, 4, 0, 0};
                    break;
                case QMetaType::QDateTime:
                    p.k = {SQL_TIMESTAMP, 0, 8, 0, 0};
                    break;
                case QMetaType::QByteArray:
                    p.bytes = v.toByteArray();
                    p.k = textKind(p.bytes, dlen, kCharsetOctets);
                    break;
                default:
                    if (v.userType() == qMetaTypeId<Decimal>()) {
                        Decimal d = v.value<Decimal>();
                        // The mantissa goes as an integer and the scale with its sign turned:
                        // 12.34 is sent as 1234 with scale -2. Values with differing numbers of
                        // decimals therefore have different layouts.
                        p.k = {SQL_INT64, 0, 8, -d.scale(), 0};
                    } else {
                        p.bytes = v.toString().toUtf8();
                        // The declared length counts only when the parameter is a text itself. A
                        // text of 10 bytes for a numeric parameter gets 32, the smallest rounded
                        // size.
                        p.k = textKind(p.bytes, dt == SQL_VARYING || dt == SQL_TEXT ? dlen : 0u,
                                       dcs == kCharsetOctets ? kCharsetOctets : kCharsetUtf8);
                    }
                }
            }
            // Five numbers for each parameter, so that two plans are compared as plain vectors.
            kinds.insert(kinds.end(), {p.k.type, p.k.subType, p.k.length, unsigned(p.k.scale), p.k.charset});
        }
        // Texts of 10 and then 25 bytes with no declared length both get 32, so the second
        // execution reuses the metadata and the buffer.
        if (!sendMeta_ || kinds != sendKinds_) {
            if (sendMeta_) {
                sendMeta_->release();
                sendMeta_ = nullptr;
            }
            IMetadataBuilder* b = inMeta_->getBuilder(&st);
            for (size_t i = 0; i < n; ++i) {
                const SendKind& k = plans[i].k;
                // The null bit is set on every field, also where the server declared none, so that
                // NULL can be sent for any parameter.
                b->setType(&st, unsigned(i), k.type | 1u);
                b->setSubType(&st, unsigned(i), int(k.subType));
                b->setLength(&st, unsigned(i), k.length);
                b->setScale(&st, unsigned(i), k.scale);
                b->setCharSet(&st, unsigned(i), k.charset);
            }
            sendMeta_ = b->getMetadata(&st);
            b->release();
            sendKinds_ = kinds;
            // A changed length moves the fields behind it, so the offsets and the buffer must be
            // renewed together with the metadata.
            sendFields_ = fieldsOf(sendMeta_);
            inBuf_.assign(sendMeta_->getMessageLength(&st), 0);
        }
        // Every field's null flag and value are written below; what a text
        // leaves of its field is never read, so the message is not cleared.
        IAttachment* att = db_->handle();
        for (size_t i = 0; i < n; ++i) {
            const QVariant& v = values_[size_t(positionToValue_[i])];
            const unsigned off = sendFields_[i].offset;
            const unsigned noff = sendFields_[i].nullOffset;
            if (!v.isValid() || v.isNull()) {
                // A negative flag means NULL; the bytes of the value are then ignored and left as
                // they were.
                put<short>(inBuf_, noff, -1);
                continue;
            }
            put<short>(inBuf_, noff, 0);
            const SendPlan& p = plans[i];
            switch (p.k.type) {
            case SQL_VARYING: {
                // The bytes fit: textKind() made the field at least as long as the text, and what
                // exceeds 32765 bytes has become a blob.
                put<unsigned short>(inBuf_, off, static_cast<unsigned short>(p.bytes.size()));
                std::memcpy(inBuf_.data() + off + 2, p.bytes.constData(), size_t(p.bytes.size()));
                break;
            }
            case SQL_INT64:
                // Both kinds share the 64-bit field: a Decimal gives its mantissa, whose scale is
                // in the metadata, and the others their integer value.
                if (v.userType() == qMetaTypeId<Decimal>())
                    put<qint64>(inBuf_, off, v.value<Decimal>().mantissa());
                else
                    put<qint64>(inBuf_, off, v.toLongLong());
                break;
            case SQL_DOUBLE: put<double>(inBuf_, off, v.toDouble()); break;
            case SQL_TYPE_DATE: put<ISC_DATE>(inBuf_, off, iscDate(v.toDate())); break;
            case SQL_TYPE_TIME: put<ISC_TIME>(inBuf_, off, iscTime(v.toTime())); break;
            case SQL_TIMESTAMP: {
                const QDateTime dtm = v.toDateTime();
                put<ISC_TIMESTAMP>(inBuf_, off, ISC_TIMESTAMP{iscDate(dtm.date()), iscTime(dtm.time())});
                break;
            }
            case SQL_BOOLEAN: inBuf_[off] = static_cast<unsigned char>(p.bytes[0]); break;
            case SQL_BLOB: {
                // The content is sent to the server here, before the statement runs, and the
                // message carries only the blob's id. The blob belongs to the current transaction,
                // so each execution creates a new one.
                ISC_QUAD id{};
                IBlob* blob = att->createBlob(&st, tr_->handle(), &id, 0, nullptr);
                const char* data = p.bytes.constData();
                qsizetype left = p.bytes.size();
                while (left > 0) {
                    // Segments are at most 32768 bytes: 70000 bytes go as 32768, 32768 and 4464.
                    // An empty value writes none and gives an empty blob, not NULL.
                    unsigned chunk = unsigned(std::min<qsizetype>(left, 32768));
                    blob->putSegment(&st, chunk, data);
                    data += chunk;
                    left -= chunk;
                }
                blob->close(&st);
                put<ISC_QUAD>(inBuf_, off, id);
                break;
            }
            default: break;
            }
        }
    });
}

// prepare() comes first because buildInput() reads the declared fields. The former cursor is
// closed before the new values are built.
void Statement::startExecution()
{
    prepare();
    clearRun();
    buildInput();
}

// Forgets the former run's results, so that a failing execution does not leave an old row to be
// read. -1 means that no count is known, and affectedAsked_ = true that there is none to ask for.
void Statement::clearRun()
{
    if (cursor_)
        close();
    affected_ = -1;
    affectedAsked_ = true;
    row_.clear();
    rowPending_ = false;
}

// After it the first row, if there is one, is already current, so a loop reads the row first and
// calls next() afterwards. An empty selection shows itself by eof. Other statements run in one
// call, with at most one returned row.
void Statement::execute()
{
    startExecution();
    ITransaction* tra = tr_->handle();
    if (isSelect()) {
        call([&](Status& st) {
            cursor_ = stmt_->openCursor(&st, tra, sendMeta_, inBuf_.empty() ? nullptr : inBuf_.data(), outMeta_, 0);
        });
        // Registered only once the cursor exists, and before the first fetch, so that a
        // transaction ending at any later moment releases the cursor.
        tr_->addListener(&onTxEnding_);
        eof_ = false;
        next();
        return;
    }
    bool hasOut = !columns_.empty();
    call([&](Status& st) {
        stmt_->execute(&st, tra, sendMeta_, inBuf_.empty() ? nullptr : inBuf_.data(), hasOut ? outMeta_ : nullptr,
                       hasOut ? outBuf_.data() : nullptr);
    });
    // Only notes that a count can be had; rowsAffected() asks the server for it when it is wanted.
    affectedAsked_ = false;
    if (hasOut) {
        // The single returned row lies in outBuf_ as a fetched one would. There is no cursor, so a
        // following next() reports the end.
        fetchRow();
        eof_ = false;
    } else {
        eof_ = true;
    }
}

// Gives a layout built from the declared types rather than from the values, so that one layout
// fits every execution and messages can be filled outside the statement. Unlike buildInput(),
// whose layout follows the values, it leaves no room for longer texts or other types.
InputMessage Statement::inputMessage()
{
    prepare();
    InputMessage m;
    call([&](Status& st) {
        // Built once for each preparation; later calls give the same layout, so messages filled
        // earlier still fit.
        if (!fixedMeta_) {
            IMetadataBuilder* b = inMeta_->getBuilder(&st);
            for (unsigned i = 0; i < unsigned(inFields_.size()); ++i)
                b->setType(&st, i, inFields_[i].type | 1u); // every parameter may be null
            fixedMeta_ = b->getMetadata(&st);
            b->release();
            fixedLength_ = fixedMeta_->getMessageLength(&st);
        }
        m.length_ = fixedLength_;
    });
    m.fields_ = fieldsOf(fixedMeta_);
    m.positionToValue_ = positionToValue_;
    m.valueCount_ = values_.size();
    // Gives each value used exactly once its position, for direct writing. For the names A, B, A
    // it becomes {-1, 1}: A needs a search through its positions, and B is at 1.
    m.valueToPosition_.assign(m.valueCount_, -1);
    std::vector<int> uses(m.valueCount_, 0);
    for (size_t i = 0; i < m.positionToValue_.size(); ++i) {
        const int v = m.positionToValue_[i];
        if (v >= 0 && size_t(v) < m.valueCount_ && ++uses[size_t(v)] == 1)
            m.valueToPosition_[size_t(v)] = int(i);
    }
    for (size_t v = 0; v < m.valueCount_; ++v)
        if (uses[v] > 1)
            m.valueToPosition_[v] = -1;
    return m;
}

// Skips buildInput(): the message goes to the server as it is, together with the metadata of
// inputMessage(), which must have been called since the last preparation. Statements that return
// columns are refused, as no output buffer is passed. The values given by setParam() play no part.
void Statement::execute(const std::vector<unsigned char>& message)
{
    prepare();
    if (!fixedMeta_ || message.size() != fixedLength_ || !columns_.empty() || isSelect())
        throw Error(QStringLiteral("Готовое сообщение параметров не для этого запроса: ") + sql_);
    clearRun();
    call([&](Status& st) {
        stmt_->execute(&st, tr_->handle(), fixedMeta_, const_cast<unsigned char*>(message.data()), nullptr, nullptr);
    });
    affectedAsked_ = false;
    eof_ = true;
}

namespace {

// One value into its place of a message; false when it does not fit there.
bool putField(std::vector<unsigned char>& out, const MessageField& f, const QVariant& v)
{
    // The value must already suit the declared type, since nothing converts here as buildInput()
    // lets the server do. NULL suits every type, even those the switch below refuses.
    if (!v.isValid() || v.isNull()) {
        put<short>(out, f.nullOffset, -1);
        return true;
    }
    // The flag is written before the value is checked, so after a false the field is marked as
    // filled without its new value: such a message must not be sent.
    put<short>(out, f.nullOffset, 0);
    const int id = v.typeId();
    switch (f.type) {
    case SQL_VARYING: {
        QByteArray bytes;
        if (id == QMetaType::QByteArray && f.charset == kCharsetOctets)
            bytes = v.toByteArray();
        else if (id == QMetaType::QString && (f.charset == kCharsetUtf8 || f.charset == kCharsetOctets))
            bytes = v.toString().toUtf8();
        else
            return false;
        // Both lengths are in bytes: VARCHAR(10) in UTF-8 has room for 40. A longer text is
        // refused, not cut.
        if (unsigned(bytes.size()) > f.length)
            return false;
        put<unsigned short>(out, f.offset, static_cast<unsigned short>(bytes.size()));
        if (!bytes.isEmpty())
            std::memcpy(out.data() + f.offset + 2, bytes.constData(), size_t(bytes.size()));
        return true;
    }
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64: {
        // A column with decimals is refused because the integer would be taken as its mantissa: 5
        // in a NUMERIC(9,2) would be read as 0.05.
        if (f.scale != 0 || (id != QMetaType::Int && id != QMetaType::LongLong && id != QMetaType::UInt))
            return false;
        const qint64 n = v.toLongLong();
        if (f.type == SQL_SHORT) {
            // 40000 does not fit a SMALLINT and is refused here; the cast below would turn it into
            // another number.
            if (n < -32768 || n > 32767)
                return false;
            put<short>(out, f.offset, short(n));
        } else if (f.type == SQL_LONG) {
            if (n < INT_MIN || n > INT_MAX)
                return false;
            put<int>(out, f.offset, int(n));
        } else {
            put<qint64>(out, f.offset, n);
        }
        return true;
    }
    case SQL_TYPE_DATE:
    case SQL_TIMESTAMP: {
        QDate d;
        QTime t(0, 0);
        // A plain date for a timestamp means midnight. A date with a time is refused for a DATE
        // column, where the time would be lost.
        if (id == QMetaType::QDate)
            d = v.toDate();
        else if (id == QMetaType::QDateTime && f.type == SQL_TIMESTAMP) {
            const QDateTime dt = v.toDateTime();
            d = dt.date();
            t = dt.time();
        } else
            return false;
        if (!d.isValid() || !t.isValid())
            return false;
        if (f.type == SQL_TYPE_DATE)
            put<ISC_DATE>(out, f.offset, iscDate(d));
        else
            put<ISC_TIMESTAMP>(out, f.offset, ISC_TIMESTAMP{iscDate(d), iscTime(t)});
        return true;
    }
    default:
        // CHAR, TIME, floating point, BOOLEAN and blob fields end here: a value other than NULL
        // for them has to go through setParam() and the ordinary execute().
        return false;
    }
}

} // namespace

// Writes the whole message from a list in the order of the statement's unique names. Zeroing first
// means that a reused buffer keeps nothing of its former row. After a false the message is only
// partly filled.
bool InputMessage::fill(const std::vector<QVariant>& values, std::vector<unsigned char>& out) const
{
    out.assign(length_, 0);
    for (size_t i = 0; i < fields_.size(); ++i) {
        const int at = positionToValue_[i];
        if (at < 0 || size_t(at) >= values.size())
            return false;
        if (!putField(out, fields_[i], values[size_t(at)]))
            return false;
    }
    return true;
}

// Saves the temporary QByteArray for a value that has one place in the statement. A value used
// several times or not at all, or a message of another length, goes through put(), which searches
// the positions or refuses.
bool InputMessage::putBytes(std::vector<unsigned char>& out, size_t value, const char* bytes, qsizetype size) const
{
    if (out.size() != length_ || value >= valueToPosition_.size() || valueToPosition_[value] < 0)
        return put(out, value, QVariant(QByteArray(bytes, size)));
    const MessageField& f = fields_[size_t(valueToPosition_[value])];
    if (f.type != SQL_VARYING || f.charset != kCharsetOctets || size < 0 || unsigned(size) > f.length)
        return false;
    // The namespace is named because inside the class "put" means the member function, which hides
    // the template.
    db::put<short>(out, f.nullOffset, 0);
    db::put<unsigned short>(out, f.offset, static_cast<unsigned short>(size));
    if (size > 0)
        std::memcpy(out.data() + f.offset + 2, bytes, size_t(size));
    return true;
}

// Begins a message that is filled value by value: it gives the length put() and putBytes() demand,
// and marks each field as NULL, so that a value not put is sent as NULL.
void InputMessage::start(std::vector<unsigned char>& out) const
{
    out.assign(length_, 0);
    for (const MessageField& f : fields_)
        db::put<short>(out, f.nullOffset, -1);
}

// Writes one value into a message begun by start(), at all the places where its name occurs. False
// means that the message has another length, the value does not fit its field or the statement
// does not use it.
bool InputMessage::put(std::vector<unsigned char>& out, size_t value, const QVariant& v) const
{
    if (out.size() != length_)
        return false;
    if (value < valueToPosition_.size() && valueToPosition_[value] >= 0)
        return putField(out, fields_[size_t(valueToPosition_[value])], v);
    bool any = false;
    for (size_t i = 0; i < fields_.size(); ++i) {
        if (positionToValue_[i] != int(value))
            continue;
        // Places written before the failing one keep the new value.
        if (!putField(out, fields_[i], v))
            return false;
        any = true;
    }
    return any;
}

// Reads a selection expected to give one row by a single call, without opening a cursor; the
// server reports an error if there are more rows. No listener is needed, and a following next()
// gives the end.
void Statement::executeSingle()
{
    if (!isSelect()) {
        execute();
        return;
    }
    startExecution();
    // The server answers a selection without rows with "end of stream": here that is eof.
    CheckStatusWrapper st(detail::master()->getStatus());
    // Frees the status on each way out, including the exception from raise().
    struct Release {
        CheckStatusWrapper& s;
        ~Release() { s.dispose(); }
    } release{st};
    stmt_->execute(&st, tr_->handle(), sendMeta_, inBuf_.empty() ? nullptr : inBuf_.data(), outMeta_, outBuf_.data());
    if (st.getState() & IStatus::STATE_ERRORS) {
        // The error list starts with a tag, and the code follows it at index 1. The end of the
        // stream is an ordinary outcome here, and the row stays empty, as clearRun() left it.
        if (st.getErrors()[1] != isc_stream_eof)
            detail::raise(&st);
        eof_ = true;
        return;
    }
    fetchRow();
    eof_ = false;
}

// Asks the server once for each execution and remembers the answer. The mark is set before the
// call, so that a failing request is not repeated. After a selection the result is -1.
qint64 Statement::rowsAffected() const
{
    if (!affectedAsked_ && stmt_) {
        affectedAsked_ = true;
        affected_ = qint64(call([&](Status& st) { return stmt_->getAffectedRecords(&st); }));
    }
    return affected_;
}

// Prepares the statement if needed but does not run it. The text belongs to the statement's
// handle, so it is copied into a QString at once.
QString Statement::plan(bool detailed)
{
    prepare();
    const char* text = call([&](Status& st) { return stmt_->getPlan(&st, detailed); });
    return text ? QString::fromUtf8(text).trimmed() : QString();
}

// Without a cursor (not executed, a single row, or a transaction that has ended) it simply reports
// the end. At the end of the rows the current row is cleared, while the cursor stays open until
// close(), the next execution or the end of the transaction.
bool Statement::next()
{
    if (!cursor_) {
        eof_ = true;
        return false;
    }
    int r = call([&](Status& st) { return cursor_->fetchNext(&st, outBuf_.data()); });
    if (r != IStatus::RESULT_OK) {
        eof_ = true;
        row_.clear();
        rowPending_ = false;
        return false;
    }
    fetchRow();
    return true;
}

// Unlike releaseHandles() it passes a failure on to the caller. The member is cleared before the
// call, so that a cursor whose closing failed is not closed again. The statement stays prepared.
void Statement::close()
{
    if (cursor_) {
        tr_->removeListener(&onTxEnding_);
        IResultSet* c = cursor_;
        cursor_ = nullptr;
        try {
            call([&](Status& st) { c->close(&st); });
        } catch (...) {
            c->release();
            throw;
        }
    }
    eof_ = true;
}

// With onDemand_ set the row is decoded on its first reading, so rows that are only counted or
// copied as bytes cost no conversion.
void Statement::fetchRow()
{
    rowPending_ = true;
    if (!onDemand_)
        decodeRow();
}

// The mark is cleared first, so a blob that cannot be read throws once and is not tried again; the
// row then holds the values decoded up to it and invalid ones after. Const because reading a row
// may trigger it.
void Statement::decodeRow() const
{
    rowPending_ = false;
    const size_t n = columns_.size();
    row_.assign(n, QVariant());
    for (size_t i = 0; i < n; ++i) {
        const Field& slot = outFields_[i];
        if (get<short>(outBuf_, slot.nullOffset) != 0)
            continue;
        const Column& c = columns_[i];
        QVariant& out = row_[i];
        if (slot.type != SQL_BLOB) {
            decodeField(slot, c, outBuf_.data(), out);
            continue;
        }
        // The message holds only the blob's id, whose content is read through the current
        // transaction.
        ISC_QUAD id = get<ISC_QUAD>(outBuf_, slot.offset);
        QByteArray data;
        call([&](Status& st) {
            IBlob* blob = db_->handle()->openBlob(&st, tr_->handle(), &id, 0, nullptr);
            char buf[32768];
            for (;;) {
                unsigned got = 0;
                int r = blob->getSegment(&st, sizeof(buf), buf, &got);
                // A segment larger than the buffer comes in several parts with a different result
                // code; they are data as well, so only "no data" ends the loop.
                if (r == IStatus::RESULT_NO_DATA)
                    break;
                data.append(buf, int(got));
            }
            blob->close(&st);
        });
        if (c.type == FieldType::TextBlob)
            out = QString::fromUtf8(data);
        else
            out = data;
    }
}

// The reference shows the statement's own row, which the next fetch or execution replaces;
// takeRow() gives a row to keep.
const Row& Statement::row() const
{
    if (rowPending_)
        decodeRow();
    return row_;
}

// Moves the values out instead of copying them. The statement's row is then used up and must not
// be read again before the next fetch.
Row Statement::takeRow()
{
    if (rowPending_)
        decodeRow();
    return std::move(row_);
}

// Built on first request and kept until the statement is prepared anew, so the reference must not
// be held beyond that. It copies the fields and columns, and a copy of it can outlive the
// statement.
const RowLayout& Statement::layout()
{
    prepare();
    if (!layout_) {
        layout_ = std::make_unique<RowLayout>();
        layout_->fields = outFields_;
        layout_->columns = columns_;
        layout_->length = unsigned(outBuf_.size());
    }
    return *layout_;
}

bool RowLayout::hasBlobs() const
{
    return std::any_of(fields.begin(), fields.end(), [](const MessageField& f) { return f.type == SQL_BLOB; });
}

bool RowLayout::isNull(const unsigned char* message, size_t column) const
{
    return get<short>(message, fields[column].nullOffset) != 0;
}

// A blob gives an invalid value, just as NULL does, since its content is not in the message;
// isNull() tells the two apart.
QVariant RowLayout::value(const unsigned char* message, size_t column) const
{
    QVariant out;
    if (!isNull(message, column) && fields[column].type != SQL_BLOB)
        decodeField(fields[column], columns[column], message, out);
    return out;
}

Row RowLayout::values(const unsigned char* message) const
{
    Row r(fields.size());
    for (size_t i = 0; i < fields.size(); ++i)
        r[i] = value(message, i);
    return r;
}

// A view into the message, valid only as long as the message is unchanged. Text comes without its
// length prefix and, for a CHAR with a character set, without trailing blanks; other types come as
// the raw bytes of the slot. NULL gives a view without data, while an empty text still points into
// the message.
QByteArrayView RowLayout::valueBytes(const unsigned char* message, size_t column) const
{
    if (isNull(message, column))
        return {};
    const MessageField& f = fields[column];
    const auto* p = reinterpret_cast<const char*>(message + f.offset);
    switch (f.type) {
    case SQL_VARYING: return {p + 2, qsizetype(get<unsigned short>(message, f.offset))};
    case SQL_TEXT: {
        qsizetype n = f.length;
        if (f.charset != kCharsetOctets)
            while (n > 0 && p[n - 1] == ' ')
                --n;
        return {p, n};
    }
    default: return {p, qsizetype(f.length)};
    }
}

// Copies only the bytes that carry a value: for "abc" in a VARCHAR(100) that is 2 + 3 bytes. The
// rest of `to` keeps its former content, so two copies of one row need not be equal byte for byte.
void RowLayout::copy(const unsigned char* from, unsigned char* to) const
{
    for (const MessageField& f : fields) {
        std::memcpy(to + f.nullOffset, from + f.nullOffset, sizeof(short));
        if (get<short>(from, f.nullOffset) != 0)
            continue;
        const unsigned n = f.type == SQL_VARYING ? 2u + get<unsigned short>(from, f.offset) : f.length;
        std::memcpy(to + f.offset, from + f.offset, n);
    }
}

// A packed row: the null bits (one per column, from the first byte on), then
// each column's fixed slot in column order: a fixed-width value as the
// message holds it, a text's end (4 bytes, from the row's start); then the
// texts' characters, in column order, each starting where the text before it
// ends (the first where the fixed part ends). A null text ends where it starts.
RowPacker::RowPacker(const RowLayout& layout)
{
    const size_t n = layout.fields.size();
    cols_.resize(n);
    // Rounded up to whole bytes: 8 columns need one, 9 need two.
    unsigned at = unsigned((n + 7) / 8);
    int lastText = -1;
    for (size_t i = 0; i < n; ++i) {
        Col& c = cols_[i];
        c.field = layout.fields[i];
        c.type = layout.columns[i].type;
        c.scale = layout.columns[i].scale;
        c.slot = at;
        c.text = c.field.type == SQL_TEXT || c.field.type == SQL_VARYING;
        // Blanks are cut while packing, but only where decodeValue() would drop them anyway, so
        // the value read back is the same.
        c.trim = c.field.type == SQL_TEXT && c.type != FieldType::BinaryBlob;
        if (c.text) {
            // A text's start is not stored but taken from the end of the text column before it; -1
            // marks the first one, which starts right after the fixed part.
            c.prevText = lastText;
            lastText = int(i);
            at += sizeof(quint32);
        } else {
            at += c.field.length;
        }
    }
    fixed_ = at;
}

// The room pack() needs for this message. Both must measure texts alike, blanks included, or
// pack() would write past the end. A VARCHAR adds only its characters, since its length is
// replaced by the end kept in the slot.
size_t RowPacker::packedSize(const unsigned char* message) const
{
    size_t n = fixed_;
    for (const Col& c : cols_) {
        if (!c.text || get<short>(message, c.field.nullOffset) != 0)
            continue;
        const unsigned char* p = message + c.field.offset;
        if (c.field.type == SQL_VARYING) {
            n += get<unsigned short>(p, 0);
        } else {
            unsigned l = c.field.length;
            if (c.trim)
                while (l > 0 && p[l - 1] == ' ')
                    --l;
            n += l;
        }
    }
    return n;
}

// `to` must have at least packedSize(message) bytes. The slot of a null value that is not a text
// is not written and keeps what the memory held, so packed rows are to be compared by value, not
// as a block.
void RowPacker::pack(const unsigned char* message, unsigned char* to) const
{
    // Cleared first, because the loop only sets bits and never resets them.
    std::memset(to, 0, (cols_.size() + 7) / 8);
    quint32 end = fixed_;
    for (size_t i = 0; i < cols_.size(); ++i) {
        const Col& c = cols_[i];
        const bool null = get<short>(message, c.field.nullOffset) != 0;
        // Eight columns share a byte: column 10 is bit 2 of byte 1.
        if (null)
            to[i >> 3] |= static_cast<unsigned char>(1u << (i & 7));
        const unsigned char* p = message + c.field.offset;
        if (!c.text) {
            if (!null)
                std::memcpy(to + c.slot, p, c.field.length);
            continue;
        }
        unsigned l = 0;
        if (!null) {
            if (c.field.type == SQL_VARYING) {
                l = get<unsigned short>(p, 0);
                p += 2;
            } else {
                l = c.field.length;
                if (c.trim)
                    while (l > 0 && p[l - 1] == ' ')
                        --l;
            }
            std::memcpy(to + end, p, l);
        }
        end += l;
        // Written for a null text too, with the end unchanged, because the next text takes its
        // start from here.
        std::memcpy(to + c.slot, &end, sizeof end);
    }
}

// With ends 15 and 16 the second text starts at 15 and has 16 - 15 = 1 byte. The result points
// into the packed row.
const unsigned char* RowPacker::textOf(const unsigned char* packed, const Col& c, unsigned& length) const
{
    const quint32 start = c.prevText < 0 ? fixed_ : get<quint32>(packed, cols_[size_t(c.prevText)].slot);
    length = get<quint32>(packed, c.slot) - start;
    return packed + start;
}

// A column outside the row, a NULL and a blob all give an invalid value.
QVariant RowPacker::value(const unsigned char* packed, size_t column) const
{
    QVariant out;
    if (column >= cols_.size() || isNull(packed, column))
        return out;
    const Col& c = cols_[column];
    if (c.text) {
        unsigned l = 0;
        const unsigned char* p = textOf(packed, c, l);
        decodeValue(c.field.type, c.type, c.scale, p, l, out);
    } else if (c.field.type != SQL_BLOB) {
        decodeValue(c.field.type, c.type, c.scale, packed + c.slot, 0, out);
    }
    return out;
}

Row RowPacker::values(const unsigned char* packed) const
{
    Row r(cols_.size());
    for (size_t i = 0; i < cols_.size(); ++i)
        r[i] = value(packed, i);
    return r;
}

// Compares two fields of possibly different layouts without building values. True means the same
// value; false may also mean that the forms differ, as with 5 in an INTEGER and 5 in a BIGINT, or
// that the fields are blobs, whose ids say nothing about their content. Two NULLs count as the
// same.
bool sameBytes(const RowLayout& a, const unsigned char* ma, size_t ca, const RowLayout& b, const unsigned char* mb,
               size_t cb)
{
    const bool na = a.isNull(ma, ca), nb = b.isNull(mb, cb);
    if (na || nb)
        return na == nb;
    const MessageField& fa = a.fields[ca];
    const MessageField& fb = b.fields[cb];
    if (fa.type != fb.type || fa.scale != fb.scale || fa.type == SQL_BLOB ||
        (fa.charset == kCharsetOctets) != (fb.charset == kCharsetOctets))
        return false;
    const unsigned char* pa = ma + fa.offset;
    const unsigned char* pb = mb + fb.offset;
    switch (fa.type) {
    case SQL_VARYING: {
        const auto la = get<unsigned short>(pa, 0), lb = get<unsigned short>(pb, 0);
        // The room declared for the two columns may differ; only the lengths in use and the
        // characters count.
        return la == lb && std::memcmp(pa + 2, pb + 2, la) == 0;
    }
    case SQL_TEXT: {
        // Text as its value is given: without the trailing blanks (bytes as they are).
        unsigned la = fa.length, lb = fb.length;
        if (fa.charset != kCharsetOctets) {
            while (la > 0 && pa[la - 1] == ' ')
                --la;
            while (lb > 0 && pb[lb - 1] == ' ')
                --lb;
        }
        return la == lb && std::memcmp(pa, pb, la) == 0;
    }
    default:
        // Dates and numbers are compared as stored, so a floating-point 0.0 and -0.0 differ here.
        return fa.length == fb.length && std::memcmp(pa, pb, fa.length) == 0;
    }
}

// An index outside the row gives an invalid value, as does any index when there is no current row.
QVariant Statement::value(int column) const
{
    const Row& r = row();
    if (column < 0 || size_t(column) >= r.size())
        return QVariant();
    return r[size_t(column)];
}

// Unlike the index form it throws for a column that does not exist. The name is searched for on
// each call, so a long loop does better to take columnIndex() once.
QVariant Statement::value(const QString& name) const
{
    int i = columnIndex(name);
    if (i < 0)
        throw Error(QStringLiteral("Поле %1 не найдено").arg(name));
    return value(i);
}

} // namespace db
