#pragma once
// A statement with named parameters (":P1", ":p1": case-insensitive; one
// name may stand several times), prepared once and run again with new values.
// A selection opens a cursor that steps forward; values are read by column.
#include "platform/db/database.h"
#include "platform/db/decimal.h"

#include <QByteArrayView>
#include <QDate>
#include <QDateTime>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

namespace Firebird {
class IStatement;
class IMessageMetadata;
class IResultSet;
} // namespace Firebird

namespace db {

// Kinds of column values as the layer hands them out.
enum class FieldType { Unknown, Text, Integer, BigInt, Decimal, Float, Date, Time, Timestamp, TextBlob, BinaryBlob, Boolean };

struct Column {
    QString name;     // alias as the selection gives it, upper-case unless quoted
    QString field;    // underlying column name
    QString relation; // table it comes from, empty for expressions
    FieldType type = FieldType::Unknown;
    int length = 0;   // characters for text columns
    int scale = 0;    // digits after the point for exact numbers
    int bytes = 0;    // exact numbers: the bytes their stored integer takes (2, 4 or 8)
    bool nullable = true;
};

using Row = std::vector<QVariant>;

// One column of a message the client exchanges with the database: its kind
// as the client lays it out (without the nullable bit), and where its value
// and its null flag lie.
struct MessageField {
    unsigned type = 0;
    int subType = 0;
    unsigned length = 0;
    int scale = 0;
    unsigned charset = 0;
    unsigned offset = 0, nullOffset = 0;
};

// The rows of a selection as the client's messages hold them. A row kept as
// those bytes is turned into values only when wanted, and two rows' columns
// compare without being converted.
struct RowLayout {
    std::vector<MessageField> fields;
    std::vector<Column> columns;
    unsigned length = 0; // bytes of one message

    bool hasBlobs() const;
    bool isNull(const unsigned char* message, size_t column) const;
    // The column's value as Statement::value gives it. A blob's content is
    // not in the message: a blob column gives null.
    QVariant value(const unsigned char* message, size_t column) const;
    Row values(const unsigned char* message) const;
    // The bytes by which the column's value compares (sameBytes): a text's
    // characters (a fixed-width one's without its trailing blanks), a blob's
    // place (not its content), a number's or a date's stored bytes. Empty for
    // null, which isNull tells from an empty text.
    QByteArrayView valueBytes(const unsigned char* message, size_t column) const;
    // Copies a message's null flags and values (of a text, only its length
    // and characters): what the layout's readers look at, not the unused rest.
    void copy(const unsigned char* from, unsigned char* to) const;
};

// Rows of a selection kept compactly, as a dataset keeps the rows it fetched:
// each row packed from its message into as many bytes as its values take
// (null flags as bits, fixed-width values as they are, texts without the
// unused rest of their field or their trailing blanks), turned into values
// only when a column is asked for. A packed row gives the same values as the
// message it was packed from (RowLayout::value). For layouts without blobs.
class RowPacker {
public:
    RowPacker() = default;
    explicit RowPacker(const RowLayout& layout);
    bool empty() const { return cols_.empty(); }
    size_t columnCount() const { return cols_.size(); }
    // The bytes the message's row takes packed.
    size_t packedSize(const unsigned char* message) const;
    // Packs the message's row into `to`, packedSize(message) bytes.
    void pack(const unsigned char* message, unsigned char* to) const;
    bool isNull(const unsigned char* packed, size_t column) const
    {
        return (packed[column >> 3] >> (column & 7)) & 1u;
    }
    QVariant value(const unsigned char* packed, size_t column) const;
    Row values(const unsigned char* packed) const;

private:
    struct Col {
        MessageField field;
        FieldType type = FieldType::Unknown;
        int scale = 0;
        unsigned slot = 0;  // where its value (or, of a text, where the text ends) lies in the row
        int prevText = -1;  // the text column before it, whose end is where its text starts
        bool text = false;  // SQL_TEXT or SQL_VARYING: the characters follow the fixed part
        bool trim = false;  // fixed-width text given without its trailing blanks
    };
    const unsigned char* textOf(const unsigned char* packed, const Col& c, unsigned& length) const;
    std::vector<Col> cols_;
    unsigned fixed_ = 0; // bytes of the null bits and the fixed-width slots
};

// Whether two columns (of two rows, laid out alike or not) hold the same
// value by their bytes: both null, or of the same kind, width and scale with
// the same bytes (fixed-width text without its trailing blanks). Blobs never
// do: their messages hold only where the content lies.
bool sameBytes(const RowLayout& a, const unsigned char* messageA, size_t columnA, const RowLayout& b,
               const unsigned char* messageB, size_t columnB);

// The position of the named column (any case) among the columns; -1 when absent.
int columnIndex(const std::vector<Column>& columns, const QString& name);

// Splits a statement text into the text the server sees ('?' for each
// parameter) and the parameter names in order of appearance (upper-cased).
// Quoted literals, quoted identifiers and comments are left alone.
struct ParsedSql {
    QString text;
    QStringList names;
};
ParsedSql parseNamedParams(const QString& sql);

// The parameters' message of a statement, filled away from it (on another
// thread, ahead of its execution) and run with Statement::execute(message).
// It is laid out as the statement declares its parameters. A value that does
// not fit that layout (a text longer than its parameter, bytes for a text
// parameter, a kind the layout does not take) makes fill() answer false: the
// caller then runs the statement the usual way, with setParam().
class InputMessage {
public:
    // `values` by parameter index, as setParam(int) takes them.
    bool fill(const std::vector<QVariant>& values, std::vector<unsigned char>& out) const;
    // The same value by value, with no list of values to make: start() lays
    // the message out with every value null, put() gives one value (wherever
    // its parameter stands) as fill() would; false when it does not fit, the
    // message then not to be run.
    void start(std::vector<unsigned char>& out) const;
    bool put(std::vector<unsigned char>& out, size_t value, const QVariant& v) const;
    // A text parameter of octets given its bytes as they are (a code page's
    // text made by the caller): put() of a QByteArray without making one.
    bool putBytes(std::vector<unsigned char>& out, size_t value, const char* bytes, qsizetype size) const;
    bool empty() const { return fields_.empty(); }
    // How many values fill() takes: one per parameter name.
    size_t valueCount() const { return valueCount_; }

private:
    friend class Statement;
    std::vector<MessageField> fields_;
    std::vector<int> positionToValue_;
    // The position of each value's parameter; -1 where it has none or stands
    // at several positions (put() then goes through them all).
    std::vector<int> valueToPosition_;
    size_t valueCount_ = 0;
    unsigned length_ = 0;
};

class Statement {
public:
    Statement(Database& db, Transaction& tr);
    Statement(Database& db, Transaction& tr, const QString& sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Database& database() const { return *db_; }
    Transaction& transaction() const { return *tr_; }
    void setTransaction(Transaction& tr);

    void setSql(const QString& sql);
    // Text sent as written, with no parameters (scripts, procedure bodies).
    void setSqlRaw(const QString& sql);
    const QString& sql() const { return sql_; }
    bool prepared() const { return stmt_ != nullptr; }
    void prepare();
    void unprepare();

    // Parameters. Names are case-insensitive; a name unknown to the text raises.
    const QStringList& paramNames() const { return uniqueNames_; }
    bool hasParam(const QString& name) const;
    void setParam(const QString& name, const QVariant& value);
    void setParam(int index, const QVariant& value); // by position of first appearance
    void setParamNull(const QString& name) { setParam(name, QVariant()); }
    QVariant param(const QString& name) const;
    void clearParams();

    // Runs the statement. A selection opens its cursor and stands on its first
    // row (eof() when there is none); any other statement runs to the end,
    // and a statement with outputs (execute procedure, returning) fills the row.
    void execute();
    bool isSelect();
    bool eof() const { return eof_; }
    // Steps to the next row; false at the end.
    bool next();
    void close();
    bool isOpen() const { return cursor_ != nullptr; }
    // Runs a selection that gives at most one row (a look-up by key, an
    // aggregate) in one exchange with the server and keeps no cursor: stands
    // on the row, or eof() when there is none. More than one row raises.
    // Any other statement runs as execute() runs it.
    void executeSingle();
    // The layout of the parameters' message (prepares first), and a run with
    // a message it filled. Only for a statement that returns nothing; the
    // layout holds while the statement stays prepared.
    InputMessage inputMessage();
    void execute(const std::vector<unsigned char>& message);
    // Rows the last statement wrote; asked of the server when first read.
    qint64 rowsAffected() const;
    // The access plan the server chose (prepares first); `detailed` asks for
    // the tree form with the indexes and joins spelled out.
    QString plan(bool detailed = false);

    const std::vector<Column>& columns();
    int columnIndex(const QString& name) const; // -1 when absent
    QVariant value(int column) const;
    QVariant value(const QString& name) const;  // raises when absent
    const Row& row() const;
    // The current row's values handed over (converted first when waiting):
    // the statement keeps none of them, so they are not copied.
    Row takeRow();
    // Rows fetched from now on are turned into values only when row() or
    // value() first asks for them, so a caller comparing rows by their bytes
    // (message()) converts none it passes over; a row still waiting when its
    // transaction ends is converted then. Off by default: a reference to
    // row() then holds the new row only once row() is asked again.
    void setDecodeOnDemand(bool on) { onDemand_ = on; }
    // The current row as the client fetched it, laid out as layout() says.
    const unsigned char* message() const { return outBuf_.data(); }
    const RowLayout& layout();

    // Releases the server handles (the database is going away).
    void releaseHandles();

private:
    using Field = MessageField;
    static std::vector<Field> fieldsOf(Firebird::IMessageMetadata* meta);
    // How one parameter goes into the message we send.
    struct SendKind {
        unsigned type = 0, subType = 0, length = 0;
        int scale = 0;
        unsigned charset = 0;
    };
    // How a text (or bytes) of the given charset goes: in the message, or as a blob.
    static SendKind textKind(const QByteArray& bytes, unsigned declaredLength, unsigned charset);
    struct SendPlan {
        SendKind k;
        QByteArray bytes; // text, binary or blob content
    };

    void fetchRow();
    void decodeRow() const;
    void describe();
    void buildInput();
    void startExecution();
    void clearRun(); // forgets the last run's cursor, row and count

    Database* db_;
    Transaction* tr_;
    QString sql_;
    ParsedSql parsed_;
    QStringList uniqueNames_;
    std::vector<QVariant> values_; // by unique name
    std::vector<int> positionToValue_;

    Firebird::IStatement* stmt_ = nullptr;
    Firebird::IMessageMetadata* inMeta_ = nullptr;  // as the server describes
    Firebird::IMessageMetadata* outMeta_ = nullptr;
    Firebird::IMessageMetadata* sendMeta_ = nullptr; // what we send (built from values)
    Firebird::IMessageMetadata* fixedMeta_ = nullptr; // the declared layout, for filled messages
    unsigned fixedLength_ = 0;
    std::vector<unsigned> sendKinds_;                  // value kinds sendMeta_ was built for
    std::vector<unsigned> sendPlanKinds_;              // those of the execution under way
    std::vector<SendPlan> sendPlans_;
    // The three messages' layouts, read once: they hold while the statement
    // stays prepared (sendFields_: while sendMeta_ stays).
    std::vector<Field> inFields_, outFields_, sendFields_;
    Firebird::IResultSet* cursor_ = nullptr;
    unsigned stmtType_ = 0;
    std::vector<Column> columns_;
    std::vector<unsigned char> inBuf_, outBuf_;
    mutable Row row_;
    mutable bool rowPending_ = false; // fetched, not yet turned into values
    bool onDemand_ = false;
    std::unique_ptr<RowLayout> layout_;
    bool eof_ = true;
    mutable qint64 affected_ = -1;
    mutable bool affectedAsked_ = true; // false: the server has the count, not yet asked
    std::function<void()> onTxEnding_;
};

// Text helpers shared with the datasets.
QString fieldTypeName(FieldType t);

} // namespace db
