#pragma once
// A buffered selection with a current row, the way the program's windows
// work on shared data: open with a selection text and parameters, step and
// locate, edit the current row in an edit buffer, post it through update
// statements (:FIELD for new values, :OLD_FIELD for the values as read) run in
// an update transaction that commits at once, and events around every step.
//
// A before-event refuses by throwing: db::Error (a message for the user) or
// db::Abort (the whole operation ends silently). The dataset then stays on
// its row and in its state.
#include "platform/db/statement.h"

#include <QHash>
#include <QObject>
#include <QVariantList>
#include <functional>
#include <memory>
#include <optional>

namespace db {

enum class DataSetState { Inactive, Browse, Edit, Insert };

// Update statements of one table, run in their write transaction: a dataset
// whose update object has none, or names the dataset's own reading
// transaction, refuses to write. Each statement is committed at once (and
// rolled back when it fails) unless a write unit holds the transaction; then
// the unit commits or rolls back (see writeunit.h), and autoCommit is off only
// while a unit has taken the update object.
struct UpdateSql {
    QString refreshSql;
    QString modifySql;
    QString insertSql;
    QString deleteSql;
    Transaction* transaction = nullptr;
    bool autoCommit = true;
};

enum class PostErrorAction { Fail, Abort, Retry };

class Dataset;

// Typed access to one field of the current row (or of the edit buffer).
class Field {
public:
    Field(Dataset* ds, int index) : ds_(ds), i_(index) {}
    int index() const { return i_; }
    QString name() const;
    FieldType type() const;
    bool isCalculated() const;

    QVariant value() const;
    bool isNull() const;
    QString asString() const;      // dates as dd.MM.yyyy, decimals with a comma
    int asInt() const;             // 0 when null
    qint64 asInt64() const;
    Decimal asDecimal() const;     // exact; 0 when null
    double asFloat() const;
    QDate asDate() const;          // invalid when null
    QDateTime asDateTime() const;
    QByteArray asBytes() const;
    bool asFlag() const { return asString() == QLatin1String("Y"); } // "Y"/"N" flags

    void setValue(const QVariant& v);
    void clear() { setValue(QVariant()); }
    Field& operator=(const QVariant& v)
    {
        setValue(v);
        return *this;
    }

private:
    Dataset* ds_;
    int i_;
};

struct LocateOptions {
    bool caseInsensitive = false;
    bool partialKey = false; // text fields match by prefix
};

class Dataset : public QObject {
    Q_OBJECT
public:
    Dataset(Database& db, Transaction& tr, const QString& name = {}, QObject* parent = nullptr);
    ~Dataset() override;

    Database& database() const { return *db_; }
    Transaction& transaction() const { return *tr_; }
    void setTransaction(Transaction& tr);

    // Selection. Changing it closes the dataset.
    void setSelectSql(const QString& sql);
    QString selectSql() const;
    QStringList paramNames() const { return stmt_.paramNames(); }
    bool hasParam(const QString& name) const { return stmt_.hasParam(name); }
    void setParam(const QString& name, const QVariant& value) { stmt_.setParam(name, value); }
    QVariant param(const QString& name) const { return stmt_.param(name); }

    // Update statements: an update object shared elsewhere, or the dataset's own.
    void setUpdateObject(UpdateSql* u) { update_ = u; }
    UpdateSql* updateObject() const { return update_; }
    UpdateSql& ownUpdate()
    {
        update_ = &own_;
        return own_;
    }
    // Update statements made from the selection itself: the columns that come
    // from this table, keyed by the given key columns (:OLD_ values), run in
    // the given transaction and committed at once. Joined and calculated
    // columns are left out.
    void setUpdateTable(const QString& table, const QStringList& keys, Transaction* tx);
    QString updateTable() const { return updTable_; }
    bool readOnly() const { return readOnly_; }
    void setReadOnly(bool r) { readOnly_ = r; }

    // Calculated fields are added before opening and filled by onCalcFields.
    void addCalcField(const QString& name, FieldType type = FieldType::Text);

    // Client-side filter: rows for which it returns false are not shown.
    void setFilter(std::function<bool(Dataset&)> f);
    bool filtered() const { return bool(filter_); }

    // Master-detail: whenever the master moves or opens, the parameters named
    // after master fields take the master's current values and this dataset reopens.
    void setMaster(Dataset* master, const QStringList& params = {});
    Dataset* master() const { return master_; }

    void open();
    void close();
    bool isOpen() const { return state_ != DataSetState::Inactive; }
    // Reads the selection again and returns to the same row number.
    void refresh();
    // Reads the current row again through the refresh statement.
    void refreshRecord();
    // Reads again every open dataset of db that shows a column of one of the
    // tables, but one being edited and except: after a write that changed
    // rows no dataset wrote (a value carried into the records naming it),
    // every open window shows what was stored.
    static void refreshReaders(Database& db, const QStringList& tables, const Dataset* except = nullptr);
    void fetchAll();
    bool fetchedAll() const { return fetchedAll_; }
    // Fetches up to n more rows; returns how many came.
    int fetchMore(int n);

    // Navigation. Rows are numbered from 0; -1 means no current row.
    int recordCount();              // fetches all rows
    int fetchedCount() const { return int(rows_.size()); }
    int recNo() const { return cur_; }
    bool isEmpty() const { return rows_.empty(); }
    bool eof() const { return eof_; }
    bool bof() const { return bof_; }
    void first();
    void last();
    void next();
    void prior();
    void moveBy(int n);
    void moveTo(int row);
    bool locate(const QStringList& fields, const QVariantList& values, LocateOptions o = {});
    bool locate(const QString& field, const QVariant& value, LocateOptions o = {})
    {
        return locate(QStringList{field}, QVariantList{value}, o);
    }
    QVariant lookup(const QStringList& keyFields, const QVariantList& keyValues, const QString& resultField);

    using Bookmark = quint64;
    Bookmark bookmark() const;
    bool bookmarkValid(Bookmark b) const;
    void gotoBookmark(Bookmark b);

    // Fields.
    int fieldCount() const { return int(columns_.size()); }
    const Column& column(int i) const { return columns_[size_t(i)]; }
    QString fieldName(int i) const { return columns_[size_t(i)].name; }
    int fieldIndex(const QString& name) const; // -1 when absent
    bool hasField(const QString& name) const { return fieldIndex(name) >= 0; }
    Field field(const QString& name);
    Field field(int i) { return Field(this, i); }
    Field operator[](const QString& name) { return field(name); }
    QVariant value(const QString& name) const;
    QVariant value(int field) const;
    QVariant valueAt(int row, int field) const; // for grids; the edit buffer on the current row
    QVariant oldValue(const QString& name) const;
    void setValue(const QString& name, const QVariant& v);
    void setValue(int field, const QVariant& v);

    // Editing.
    DataSetState state() const { return state_; }
    bool editing() const { return state_ == DataSetState::Edit || state_ == DataSetState::Insert; }
    bool modified() const { return modified_; }
    void edit();
    void append();
    void insert();
    void post();
    void cancel();
    void remove();
    // Posts a pending edit (as a scroll would).
    void checkBrowse();
    // The edit's value of column was chosen from the list of the owner it
    // names (an organisation picked in the register): a save that changes it
    // checks the owner is still there (Checked::ChosenWhenChanged). A value
    // set into the column afterwards (typed, copied) and the next edit
    // forget it.
    void markChosen(const QString& column);

    // Events. Before-events may throw to refuse.
    std::function<void(Dataset&)> beforeOpen, afterOpen, beforeClose, afterClose;
    std::function<void(Dataset&)> beforeScroll, afterScroll;
    std::function<void(Dataset&)> beforeInsert, afterInsert, beforeEdit, afterEdit;
    std::function<void(Dataset&)> beforePost, afterPost, beforeCancel, afterCancel;
    std::function<void(Dataset&)> beforeDelete, afterDelete;
    std::function<void(Dataset&)> onNewRecord, onCalcFields;
    std::function<PostErrorAction(Dataset&, const Error&)> onPostError;
    // Runs in the write of a post, in its transaction, before the row itself
    // is written: writes that belong with the row's (the records that name
    // the row by a value it changes take the new value). What it writes is
    // stored or undone with the row; raising refuses the post as a failed
    // write does.
    std::function<void(Dataset&, Transaction&)> whileWriting;

    // Any integer a caller wants to hang on the dataset (pick protocols use it).
    int tag = 0;

    // Value conversion shared with bindings: text typed by a user to a field's type.
    // scale >= 0 refuses a decimal with more places than the column holds.
    static QVariant convertTo(FieldType t, const QVariant& v, const QString& fieldName, int scale = -1);

    // The caption a window shows for a field, named in messages about it.
    void setFieldCaption(const QString& field, const QString& caption);
    QString fieldCaption(const QString& field) const;
    // The caption of the first text field whose value is longer than its
    // column holds; empty when none is.
    QString tooLongField(const Row& values) const;
    static QString displayText(const QVariant& v, FieldType t);

signals:
    void opened();
    void closed();
    void rowsReset();                 // open, close, refresh: everything may have changed
    void rowsFetched(int first, int last);
    void rowInserted(int row);
    void rowRemoved(int row);
    void rowChanged(int row);         // values of a row changed (post, refresh, edits)
    void currentChanged(int row);     // the current row moved
    void fieldChanged(int row, int field);
    void stateChanged(db::DataSetState state);

private:
    friend class Field;
    // One write of a row, kept by the write unit it ran in until the unit
    // ends: taken back on rollback, shown in every other dataset on commit.
    enum class WriteKind { Inserted, Modified, Deleted };
    struct Write {
        WriteKind kind;
        quint64 rec;
        int at;          // row number when deleted
        Row before;      // the row buffer before the write (nothing for an insert)
        Row typed;       // the edit buffer posted (nothing for a deletion)
        std::vector<int> stamps; // the stamp columns set in that edit
        QString table;   // the table written, upper-case; empty when unknown
        QStringList keys;             // its key columns
        QVariantList key;             // their values
        QHash<QString, QVariant> stored; // its columns as stored, by column name
    };
    void undoWrite(const Write& w);
    void backIntoEdit(const Write& w);
    void written(Write w);
    void showStored(const Write& w, bool readAgain);
    void takeStoredIntoEdit(const Write& w);
    void checkNobodyElseChanged(Transaction& t, const std::vector<int>& changed);
    Transaction* writeTransaction();
    QString writtenTable(bool inserting = false) const;
    // Refuses (as a row deleted meanwhile) to write a row whose owner (an
    // item's document, a document's object) is no longer stored; the owner
    // stays locked until the write ends. See Database::addOwner.
    void checkOwnerStored(Transaction& t, const QString& table, bool inserting);
    void reloadAfterConflict(bool deleted);
    void runWrite(const std::function<void(Transaction&)>& work);
    // A row. One fetched as it came (no blobs, no calculated fields) stays
    // packed (see RowPacker) until it changes; any other holds its values.
    struct Rec {
        const unsigned char* packed = nullptr; // while set, values is empty
        Row values;
        quint64 id = 0;
        bool fresh = false; // inserted and not yet posted
    };
    // The rows' records, taken from a few blocks that grow geometrically: a
    // removed row's record serves the next new one. All go with the rows.
    class RecPool {
    public:
        Rec* take();
        void give(Rec* r); // r's row is gone
        void clear();

    private:
        std::vector<std::unique_ptr<Rec[]>> blocks_;
        size_t used_ = 0, size_ = 0; // of the last block
        std::vector<Rec*> free_;
    };
    // The packed rows' bytes, in blocks that grow geometrically to a bound
    // (no row's bytes are a heap allocation of their own, and no block is
    // large enough for the C library to map it separately); a row too large
    // for a block has one of its own. All go with the rows.
    class ByteArena {
    public:
        unsigned char* take(size_t n);
        void giveBackLast(const unsigned char* p); // the last take, not kept after all
        void clear();

    private:
        std::vector<std::unique_ptr<unsigned char[]>> blocks_;
        unsigned char* at_ = nullptr;
        unsigned char* end_ = nullptr;
        size_t next_ = 0;        // the size of the next block
        int ownBlock_ = -1;      // the block of the last row too large for a block, while it is the last take
    };
    void doOpen();
    void setCurrent(int row, bool fireEvents);
    void scrollTo(int row);
    bool fetchOne(bool notify = true);
    // The statement's current row as a record (packed when the rows are).
    Rec* makeRec();
    void dropRec(Rec* r); // a record never shown (the filter refused it)
    // Whether the filter takes the record; a refused one is dropped.
    bool accept(Rec* rec);
    void eraseRow(int row);
    void clearRows(bool keepCapacity);
    // A row's value, its values, and its values to change (a packed row is unpacked).
    QVariant cell(const Rec& r, int field) const;
    Row rowOf(const Rec& r) const;
    Row& valuesOf(Rec& r);
    void setValues(Rec& r, Row values);
    void calcFields(Rec& r);
    void applyUpdate(const QString& sql, const Row& newValues, const Row& oldValues);
    void executeUpdate(Transaction& t, const QString& sql, const Row& newValues, const Row& oldValues);
    void refreshRow(Rec& r, Transaction* via = nullptr);
    Write describeWrite(WriteKind kind, const Rec& r, const Row& before, int at) const;
    void postChangedColumns(Transaction& t);
    bool generatedUpdate() const { return update_ == &own_ && !updTable_.isEmpty() && !updCols_.empty(); }
    void setState(DataSetState s);
    void onTransactionEnding();
    void followMaster();

    Database* db_;
    Transaction* tr_;
    Statement stmt_;
    UpdateSql own_;
    UpdateSql* update_ = nullptr;
    QString updTable_;
    QStringList updKeys_;
    std::vector<int> updCols_; // fields written to updTable_
    QHash<QString, QString> captions_;
    void buildTableUpdate();
    bool readOnly_ = false;

    std::vector<Column> columns_;
    int realColumns_ = 0;
    std::vector<Column> calcColumns_;
    std::vector<Rec*> rows_;
    RecPool recs_;
    ByteArena bytes_;
    RowPacker packer_;     // how the rows are packed; empty: they are not
    quint64 nextId_ = 1;
    int cur_ = -1;
    bool eof_ = true, bof_ = true;
    bool fetchedAll_ = true;
    DataSetState state_ = DataSetState::Inactive;
    Row editBuffer_;
    Row oldValues_;
    bool modified_ = false;
    std::vector<int> stampsSet_; // stamp columns set in the current edit
    std::vector<int> chosen_;    // columns of the current edit chosen from their owner's list
    int insertedAt_ = -1;
    Rec* calcTarget_ = nullptr;
    std::function<bool(Dataset&)> filter_;
    Dataset* master_ = nullptr;
    QStringList masterParams_;
    QMetaObject::Connection masterConn_, masterConn2_;
    std::function<void()> onTxEnding_;
};

// A data source: the link between a dataset and the controls bound to it.
// Relays the dataset's changes as data-change and state-change notifications.
class DataSource : public QObject {
    Q_OBJECT
public:
    explicit DataSource(Dataset* ds = nullptr, const QString& name = {}, QObject* parent = nullptr);
    Dataset* dataset() const { return ds_; }
    void setDataset(Dataset* ds);
    int tag = 0;
    bool enabled = true;

signals:
    // field is empty when the whole record changed (scroll, open, post).
    void dataChanged(const QString& field);
    void stateChanged(db::DataSetState state);

private:
    Dataset* ds_ = nullptr;
    QList<QMetaObject::Connection> conns_;
};

} // namespace db
