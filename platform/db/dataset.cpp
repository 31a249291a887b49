/*
 * Keeps the rows of one SELECT on the client and writes edits back through separate SQL. Opening
 * runs the statement in the reading transaction; later rows are pulled one by one through fetchOne
 * as navigation, searches or counting need them, and the rest are drained when that transaction is
 * about to end. An edit lives in a buffer until post sends it through runWrite in a different,
 * writing transaction, stores it in the row and reads the row back. Scrolling to another row posts
 * a pending edit first, so state_, cur_ and the buffers have to change together. DataSource passes
 * the dataset's signals on as data and state changes.
 */
#include "platform/db/dataset.h"

#include "platform/db/fieldvalue.h"
#include "platform/db/writeunit.h"

#include <algorithm>
#include <climits>

namespace db {

using detail::sameValue;

// ---------------------------------------------------------------- Dataset

Dataset::Dataset(Database& db, Transaction& tr, const QString& name, QObject* parent)
    : QObject(parent), db_(&db), tr_(&tr), stmt_(db, tr)
{
    setObjectName(name);
    // Rows are packed from the fetched message (or taken whole when they
    // cannot be): none is turned into values that nobody reads.
    stmt_.setDecodeOnDemand(true);
    // The transaction knows the listener by the address of this member, so the same pointer has to
    // be used to add and to remove it.
    onTxEnding_ = [this] { onTransactionEnding(); };
    db_->attach(this);
}

Dataset::~Dataset()
{
    // Only the registrations are undone: close() is not called, so no close handlers or signals
    // run during destruction.
    tr_->removeListener(&onTxEnding_);
    db_->detach(this);
}

void Dataset::setTransaction(Transaction& tr)
{
    // An open cursor belongs to the old transaction, so the dataset is closed first and stays
    // closed until someone opens it again.
    close();
    tr_->removeListener(&onTxEnding_);
    tr_ = &tr;
    stmt_.setTransaction(tr);
}

void Dataset::setSelectSql(const QString& sql)
{
    // Setting the same text again keeps an open dataset and its rows; a different text closes it.
    if (sql == stmt_.sql())
        return;
    close();
    stmt_.setSql(sql);
}

QString Dataset::selectSql() const { return stmt_.sql(); }

// Names the table and key columns from which the write statements are generated. The SQL stays
// empty here because the columns are known only once the SELECT has run; doOpen then calls
// buildTableUpdate. With autoCommit set, a save outside a write unit is committed by runWrite
// itself. A null tx leaves the dataset without a write transaction, and runWrite refuses to save.
void Dataset::setUpdateTable(const QString& table, const QStringList& keys, Transaction* tx)
{
    updTable_ = table.toUpper();
    updKeys_.clear();
    for (const QString& k : keys)
        updKeys_ << k.toUpper();
    own_ = UpdateSql();
    own_.transaction = tx;
    own_.autoCommit = true;
    update_ = &own_;
}

void Dataset::buildTableUpdate()
{
    // A non-empty modifySql means the statements are already built, which is why doOpen clears it
    // before calling here.
    if (updTable_.isEmpty() || !own_.modifySql.isEmpty() || columns_.empty())
        return;
    QStringList cols;
    updCols_.clear();
    for (int i = 0; i < realColumns_; ++i) {
        const Column& c = columns_[size_t(i)];
        // Only columns read straight from the table, under their own names.
        if (c.relation.compare(updTable_, Qt::CaseInsensitive) == 0 && c.name.compare(c.field, Qt::CaseInsensitive) == 0) {
            cols << c.field.toUpper();
            // Holds column indexes in the same order as the names in cols.
            updCols_.push_back(i);
        }
    }
    if (cols.isEmpty())
        return;
    QStringList where, sets, params;
    // The where clause binds the values from before the edit, so a key column can itself be
    // changed. For table T with key ID and columns ID and NAME the result is "update T set ID=:ID,
    // NAME=:NAME where ID=:OLD_ID".
    for (const QString& k : updKeys_)
        where << k + QStringLiteral("=:OLD_") + k;
    for (const QString& c : cols) {
        sets << c + QStringLiteral("=:") + c;
        params << QLatin1Char(':') + c;
    }
    const QString w = where.join(QStringLiteral(" and "));
    own_.modifySql = QStringLiteral("update ") + updTable_ + QStringLiteral(" set ") + sets.join(QStringLiteral(", ")) +
                     QStringLiteral(" where ") + w;
    own_.insertSql = QStringLiteral("insert into ") + updTable_ + QStringLiteral(" (") + cols.join(QStringLiteral(", ")) +
                     QStringLiteral(") values (") + params.join(QStringLiteral(", ")) + QLatin1Char(')');
    own_.deleteSql = QStringLiteral("delete from ") + updTable_ + QStringLiteral(" where ") + w;
    // The read-back looks the row up by its present key, since it runs after the write, when the
    // old key may no longer exist.
    QStringList keyNew;
    for (const QString& k : updKeys_)
        keyNew << k + QStringLiteral("=:") + k;
    own_.refreshSql = QStringLiteral("select ") + cols.join(QStringLiteral(", ")) + QStringLiteral(" from ") + updTable_ +
                      QStringLiteral(" where ") + keyNew.join(QStringLiteral(" and "));
}

// Adds a column that the SELECT does not supply. It takes effect at the next doOpen, which appends
// these columns after the real ones.
void Dataset::addCalcField(const QString& name, FieldType type)
{
    Column c;
    c.name = name.toUpper();
    c.field = c.name;
    c.type = type;
    calcColumns_.push_back(c);
}

void Dataset::setFilter(std::function<bool(Dataset&)> f)
{
    // Rejected rows are not kept, so a new filter cannot be applied to what is in memory: the
    // query has to run again.
    filter_ = std::move(f);
    if (isOpen())
        refresh();
}

// Makes this dataset follow another one: each time the master moves or reloads, an open detail is
// queried again with the master's values. An empty params list means that doOpen tries the
// statement's own parameter names. Passing null ends the link, and the parameters keep their last
// values.
void Dataset::setMaster(Dataset* master, const QStringList& params)
{
    QObject::disconnect(masterConn_);
    QObject::disconnect(masterConn2_);
    master_ = master;
    masterParams_ = params;
    if (!master_)
        return;
    masterConn_ = connect(master_, &Dataset::currentChanged, this, [this] { followMaster(); });
    masterConn2_ = connect(master_, &Dataset::rowsReset, this, [this] { followMaster(); });
}

void Dataset::followMaster()
{
    // A closed detail is not opened by its master, so after the master closes and takes the detail
    // with it, the detail has to be reopened by hand.
    if (!master_ || !isOpen())
        return;
    if (!master_->isOpen()) {
        close();
        return;
    }
    close();
    open();
}

void Dataset::open()
{
    if (isOpen())
        return;
    if (beforeOpen)
        beforeOpen(*this);
    // State, rows and cursor are all set before the first signal, so listeners can read the
    // current row at once.
    doOpen();
    emit rowsReset();
    emit opened();
    emit stateChanged(state_);
    emit currentChanged(cur_);
    if (afterOpen)
        afterOpen(*this);
    if (afterScroll)
        afterScroll(*this);
}

// Runs the statement and takes its first row, for both open() and refresh(). It emits nothing
// itself: the callers announce the result once the cursor stands where they want it.
void Dataset::doOpen()
{
    if (master_ && master_->isOpen()) {
        const QStringList names = masterParams_.isEmpty() ? stmt_.paramNames() : masterParams_;
        // A name the statement lacks is skipped; one the master has no field for, or any name
        // while the master has no current row, is bound as null.
        for (const QString& p : names)
            if (stmt_.hasParam(p))
                stmt_.setParam(p, master_->cur_ >= 0 && master_->hasField(p) ? master_->value(p) : QVariant());
    }
    clearRows(true);
    cur_ = -1;
    tr_->addListener(&onTxEnding_);
    stmt_.execute();
    columns_ = stmt_.columns();
    // Indexes below realColumns_ come from the SELECT, those from it upward are calculated.
    // Refreshing and generating SQL rely on this split.
    realColumns_ = int(columns_.size());
    columns_.insert(columns_.end(), calcColumns_.begin(), calcColumns_.end());
    // Rows without blobs (read while the transaction lasts) or calculated
    // fields (set by the window) are kept packed as they came.
    const RowLayout& layout = stmt_.layout();
    packer_ = calcColumns_.empty() && !layout.hasBlobs() ? RowPacker(layout) : RowPacker();
    if (!updTable_.isEmpty()) {
        // The selection may have changed: make the statements anew from its columns.
        own_.modifySql.clear();
        buildTableUpdate();
    }
    fetchedAll_ = false;
    state_ = DataSetState::Browse;
    // The statement stands on its first row: take it (or the first the filter accepts).
    if (stmt_.eof()) {
        fetchedAll_ = true;
        stmt_.close();
        tr_->removeListener(&onTxEnding_);
    } else {
        // Executing already put the statement on a row, so it is taken without next(); calling
        // fetchOne straight away would skip it.
        Rec* rec = makeRec();
        if (accept(rec))
            rows_.push_back(rec);
        else
            fetchOne(false);
    }
    cur_ = rows_.empty() ? -1 : 0;
    bof_ = true;
    eof_ = rows_.empty();
}

// Turns the row the statement stands on into a record with a fresh id. With a usable packer the
// message is packed into the byte arena; otherwise the values are taken over and calculated fields
// filled in. The record is not yet in rows_, so the caller either adds it or lets accept() drop
// it.
Dataset::Rec* Dataset::makeRec()
{
    if (!packer_.empty()) {
        const unsigned char* message = stmt_.message();
        unsigned char* bytes = bytes_.take(packer_.packedSize(message));
        packer_.pack(message, bytes);
        Rec* r = recs_.take();
        r->packed = bytes;
        r->id = nextId_++;
        return r;
    }
    Row values = stmt_.takeRow();
    // The statement supplies only the selected columns; the added places are null until calcFields
    // sets them.
    values.resize(columns_.size());
    Rec* r = recs_.take();
    r->values = std::move(values);
    r->id = nextId_++;
    try {
        if (!calcColumns_.empty())
            calcFields(*r);
    } catch (...) {
        dropRec(r);
        throw;
    }
    return r;
}

// Discards a record that was just made. The bytes go back before the record does, because give()
// resets the record and the pointer with it. Only the newest record may come here, as the arena
// can take back just its last piece.
void Dataset::dropRec(Rec* r)
{
    if (r->packed)
        bytes_.giveBackLast(r->packed);
    recs_.give(r);
}

// Asks the filter about a record that is not yet in rows_. While calcTarget_ is set, value() reads
// from that record, so the filter can use the dataset as if it stood there. On false or an
// exception the record has already gone back to the pool and the caller must not touch it.
bool Dataset::accept(Rec* rec)
{
    if (!filter_)
        return true;
    bool ok = false;
    calcTarget_ = rec;
    try {
        ok = filter_(*this);
    } catch (...) {
        calcTarget_ = nullptr;
        dropRec(rec);
        throw;
    }
    calcTarget_ = nullptr;
    if (!ok)
        dropRec(rec);
    return ok;
}

// Takes a row out of the list and returns its record for reuse. Packed bytes stay in the arena
// until clearRows, and the caller has to correct cur_.
void Dataset::eraseRow(int row)
{
    Rec* r = rows_[size_t(row)];
    rows_.erase(rows_.begin() + row);
    recs_.give(r);
}

// Drops the rows with the storage behind them, so no Rec pointer survives this call. A requery
// keeps the list's capacity for the rows to come, while closing swaps with an empty vector to
// release that memory too.
void Dataset::clearRows(bool keepCapacity)
{
    if (keepCapacity)
        rows_.clear();
    else
        std::vector<Rec*>().swap(rows_);
    recs_.clear();
    bytes_.clear();
}

QVariant Dataset::cell(const Rec& r, int field) const
{
    if (r.packed)
        return packer_.value(r.packed, size_t(field));
    return r.values[size_t(field)];
}

Row Dataset::rowOf(const Rec& r) const
{
    if (!r.packed)
        return r.values;
    Row values = packer_.values(r.packed);
    values.resize(columns_.size());
    return values;
}

// Gives write access to a row's values. Packed bytes cannot be changed in place, so the row is
// unpacked on first use and stays unpacked.
Row& Dataset::valuesOf(Rec& r)
{
    if (r.packed) {
        r.values = rowOf(r);
        r.packed = nullptr; // its bytes stay with the others until the rows go
    }
    return r.values;
}

void Dataset::setValues(Rec& r, Row values)
{
    r.values = std::move(values);
    r.packed = nullptr;
}

// ---------------------------------------------------------------- RecPool, ByteArena

Dataset::Rec* Dataset::RecPool::take()
{
    if (!free_.empty()) {
        Rec* r = free_.back();
        free_.pop_back();
        return r;
    }
    // Both counters start at zero, so the first call also lands here and makes the first block.
    if (used_ == size_) {
        // 16 records first, doubling to 1,024 (some 48 KiB) a block.
        size_ = blocks_.empty() ? 16 : std::min<size_t>(size_ * 2, 1024);
        blocks_.push_back(std::make_unique<Rec[]>(size_));
        used_ = 0;
    }
    return &blocks_.back()[used_++];
}

// Resets the record before keeping it for reuse, so that the next take() finds no values, packed
// pointer or fresh mark left over.
void Dataset::RecPool::give(Rec* r)
{
    *r = Rec();
    free_.push_back(r);
}

void Dataset::RecPool::clear()
{
    blocks_.clear();
    std::vector<Rec*>().swap(free_);
    // Equal counters make the next take() allocate a block instead of reaching into one that is
    // gone.
    used_ = size_ = 0;
}

namespace {
// 1 KiB first, doubling to 64 KiB: well under the size from which the C
// library maps a block of its own (128 KiB by default).
constexpr size_t kFirstBlock = 1024, kLastBlock = 64 * 1024;
} // namespace

// Cuts pieces one after another from the newest block; they are freed together by clear(), apart
// from the last one, which can be given back. ownBlock_ remembers whether that last piece had a
// block to itself.
unsigned char* Dataset::ByteArena::take(size_t n)
{
    if (size_t(end_ - at_) >= n) {
        unsigned char* p = at_;
        at_ += n;
        ownBlock_ = -1;
        return p;
    }
    if (n > kLastBlock / 4) {
        // A large row has a block of its own, put before the block in use.
        auto block = std::unique_ptr<unsigned char[]>(new unsigned char[n]);
        // The shared block has to stay last in blocks_, because giveBackLast finds it through
        // back(). Putting the large block before it also leaves the remaining room of the shared
        // block in use.
        unsigned char* p = block.get();
        const auto at = blocks_.empty() ? blocks_.end() : blocks_.end() - 1;
        ownBlock_ = int(blocks_.insert(at, std::move(block)) - blocks_.begin());
        return p;
    }
    // A piece larger than the planned size sets the size itself: 3,000 bytes as the first request
    // give a block of 3,000, and the next is planned at 6,000.
    const size_t size = std::max(next_ ? next_ : kFirstBlock, n);
    next_ = std::min(size * 2, kLastBlock);
    blocks_.push_back(std::unique_ptr<unsigned char[]>(new unsigned char[size]));
    at_ = blocks_.back().get();
    end_ = at_ + size;
    unsigned char* p = at_;
    at_ += n;
    ownBlock_ = -1;
    return p;
}

// Undoes the latest take(): a block made for one row is freed, and in a shared block the free
// position moves back to p. An earlier pointer would release the rows after it as well, so this is
// for the newest piece alone.
void Dataset::ByteArena::giveBackLast(const unsigned char* p)
{
    if (ownBlock_ >= 0) {
        if (blocks_[size_t(ownBlock_)].get() == p)
            blocks_.erase(blocks_.begin() + ownBlock_);
        ownBlock_ = -1;
        return;
    }
    if (!blocks_.empty() && p >= blocks_.back().get() && p < at_)
        at_ = const_cast<unsigned char*>(p);
}

void Dataset::ByteArena::clear()
{
    blocks_.clear();
    at_ = end_ = nullptr;
    next_ = 0;
    ownBlock_ = -1;
}

// Runs the handler with value() and setValue() directed at this record. The previous target is put
// back even on an exception; otherwise later reads would keep going to this record instead of the
// current row.
void Dataset::calcFields(Rec& r)
{
    if (!onCalcFields || calcColumns_.empty())
        return;
    Rec* saved = calcTarget_;
    calcTarget_ = &r;
    try {
        onCalcFields(*this);
    } catch (...) {
        calcTarget_ = saved;
        throw;
    }
    calcTarget_ = saved;
}

// Appends the next row that passes the filter, skipping the rejected ones. At the end of the
// cursor it closes the statement, stops listening to the transaction and returns false. Callers
// that announce a whole range themselves pass notify as false.
bool Dataset::fetchOne(bool notify)
{
    while (!fetchedAll_) {
        if (!stmt_.next()) {
            fetchedAll_ = true;
            stmt_.close();
            tr_->removeListener(&onTxEnding_);
            return false;
        }
        Rec* rec = makeRec();
        if (!accept(rec))
            continue;
        rows_.push_back(rec);
        if (notify)
            emit rowsFetched(int(rows_.size()) - 1, int(rows_.size()) - 1);
        return true;
    }
    return false;
}

// Fetches up to n rows and reports them in one signal: with 50 rows present and 20 fetched, it
// emits 50 and 69. It returns how many were added, which is fewer than n at the end of the data.
int Dataset::fetchMore(int n)
{
    if (fetchedAll_ || n <= 0)
        return 0;
    const int before = int(rows_.size());
    int got = 0;
    while (got < n && fetchOne(false))
        ++got;
    if (got > 0)
        emit rowsFetched(before, before + got - 1);
    return got;
}

void Dataset::fetchAll()
{
    // Batches keep the signals few: 2,500 remaining rows are announced as 1,000, 1,000 and 500.
    while (!fetchedAll_)
        fetchMore(1000);
}

void Dataset::onTransactionEnding()
{
    // Rows not yet fetched would be lost with the cursor: fetch them now.
    if (!fetchedAll_ && stmt_.isOpen())
        fetchAll();
    // Draining has already done this at the end of the cursor; the call here covers an ending at
    // which there was nothing to drain.
    tr_->removeListener(&onTxEnding_);
}

// Discards a pending edit without posting it. beforeClose still sees the rows and the edit, so a
// handler that wants to save has to do it there.
void Dataset::close()
{
    if (!isOpen())
        return;
    if (beforeClose)
        beforeClose(*this);
    tr_->removeListener(&onTxEnding_);
    stmt_.close();
    clearRows(false);
    editBuffer_.clear();
    oldValues_.clear();
    modified_ = false;
    cur_ = -1;
    eof_ = bof_ = true;
    // With nothing left to fetch, fetchOne and fetchAll do nothing on a closed dataset.
    fetchedAll_ = true;
    state_ = DataSetState::Inactive;
    emit rowsReset();
    emit closed();
    emit stateChanged(state_);
    emit currentChanged(-1);
    if (afterClose)
        afterClose(*this);
}

// Runs the query again and returns to the same row number, not to the same record. A pending edit
// is posted first, and a closed dataset is simply opened.
void Dataset::refresh()
{
    if (!isOpen()) {
        open();
        return;
    }
    checkBrowse();
    const int at = cur_;
    tr_->removeListener(&onTxEnding_);
    stmt_.close();
    doOpen();
    // Rows are fetched until the old position exists again. If the result is now shorter the last
    // row is taken: position 7 with 5 rows left becomes 4.
    while (at >= int(rows_.size()) && fetchOne()) {
    }
    cur_ = rows_.empty() ? -1 : std::min(at, int(rows_.size()) - 1);
    eof_ = rows_.empty();
    bof_ = cur_ <= 0;
    emit rowsReset();
    emit currentChanged(cur_);
    if (afterScroll)
        afterScroll(*this);
}

void Dataset::refreshRecord()
{
    if (cur_ < 0)
        return;
    checkBrowse();
    refreshRow(*rows_[size_t(cur_)]);
    emit rowChanged(cur_);
}

// Reads one row again with refreshSql and overwrites its stored values. A given via transaction is
// used instead of the reading one, so that changes not yet committed there are visible. If no row
// comes back the old values stay.
void Dataset::refreshRow(Rec& r, Transaction* via)
{
    if (!update_ || update_->refreshSql.trimmed().isEmpty())
        return;
    Statement q(*db_, via ? *via : *tr_, update_->refreshSql);
    for (const QString& p : q.paramNames()) {
        // Old and new values are the same thing for a stored row, so OLD_ID is filled from ID. A
        // parameter matching no column is bound as null.
        QString f = p.startsWith(QLatin1String("OLD_")) && fieldIndex(p.mid(4)) >= 0 ? p.mid(4) : p;
        int i = fieldIndex(f);
        q.setParam(p, i >= 0 ? cell(r, i) : QVariant());
    }
    q.execute();
    if (!q.eof()) {
        const auto& cols = q.columns();
        for (size_t c = 0; c < cols.size(); ++c) {
            int i = fieldIndex(cols[c].name);
            // Columns are matched by name, so refreshSql may list fewer of them or in another
            // order. Calculated ones are left to calcFields below.
            if (i >= 0 && i < realColumns_)
                valuesOf(r)[size_t(i)] = q.value(int(c));
        }
    }
    q.close();
    calcFields(r);
}

// Has to read the whole result to know the count, which is costly on a large selection. Rows the
// filter rejected are not counted, a row being inserted is.
int Dataset::recordCount()
{
    fetchAll();
    return int(rows_.size());
}

void Dataset::scrollTo(int row)
{
    if (row < 0 || row >= int(rows_.size()))
        return;
    // Going to the row already current does nothing, so an edit in progress there is not posted.
    if (row == cur_)
        return;
    checkBrowse();
    if (beforeScroll)
        beforeScroll(*this);
    setCurrent(row, true);
}

// Makes a row current and clears both end marks, so callers that want eof_ or bof_ set must do so
// afterwards.
void Dataset::setCurrent(int row, bool fireEvents)
{
    cur_ = row;
    eof_ = bof_ = false;
    emit currentChanged(cur_);
    if (fireEvents && afterScroll)
        afterScroll(*this);
}

void Dataset::first()
{
    if (!isOpen())
        return;
    if (!rows_.empty())
        scrollTo(0);
    bof_ = true;
    eof_ = rows_.empty();
}

void Dataset::last()
{
    if (!isOpen())
        return;
    checkBrowse();
    fetchAll();
    if (!rows_.empty())
        scrollTo(int(rows_.size()) - 1);
    eof_ = true;
    bof_ = rows_.empty();
}

// Steps forward, fetching when the known rows run out. eof_ is set only by an attempt to go past
// the last row, and the cursor then stays on that row, so a loop until eof_ still visits it.
void Dataset::next()
{
    if (!isOpen())
        return;
    checkBrowse();
    if (cur_ + 1 >= int(rows_.size()) && !fetchOne()) {
        eof_ = true;
        return;
    }
    scrollTo(cur_ + 1);
}

void Dataset::prior()
{
    if (!isOpen())
        return;
    checkBrowse();
    if (cur_ <= 0) {
        bof_ = true;
        return;
    }
    scrollTo(cur_ - 1);
}

// Goes step by step, so scroll handlers run for each row passed. With two rows left, moveBy(5)
// moves twice, the third step sets eof_ and the loop stops.
void Dataset::moveBy(int n)
{
    for (; n > 0 && !eof_; --n)
        next();
    for (; n < 0 && !bof_; ++n)
        prior();
}

void Dataset::moveTo(int row)
{
    if (!isOpen())
        return;
    checkBrowse();
    // Fetches until the wanted row exists. If the data end earlier the cursor stays where it was.
    while (row >= int(rows_.size()) && fetchOne()) {
    }
    if (row >= 0 && row < int(rows_.size()))
        scrollTo(row);
}

// Searches from the first row, fetching as it goes, and moves to the first match. A pending edit
// is posted before the search. When nothing matches the cursor stays, but the whole result has
// been read by then.
bool Dataset::locate(const QStringList& fields, const QVariantList& values, LocateOptions o)
{
    if (!isOpen() || fields.size() != values.size())
        return false;
    checkBrowse();
    std::vector<int> idx;
    for (const QString& f : fields) {
        int i = fieldIndex(f);
        if (i < 0)
            throw Error(QStringLiteral("Поле %1 не найдено").arg(f));
        idx.push_back(i);
    }
    for (size_t r = 0;; ++r) {
        if (r >= rows_.size() && !fetchOne())
            return false;
        bool ok = true;
        for (size_t k = 0; k < idx.size() && ok; ++k)
            ok = sameValue(cell(*rows_[r], idx[k]), values[int(k)], o, columns_[size_t(idx[k])].type);
        if (ok) {
            scrollTo(int(r));
            // Scroll handlers may have moved the cursor on, so success is judged by where it ended
            // up.
            return cur_ == int(r);
        }
    }
}

// Finds a row as locate does, but leaves the cursor and a pending edit alone, and answers an
// unknown field with an empty value instead of an error. It compares stored values, so unsaved
// input in the current row is not seen.
QVariant Dataset::lookup(const QStringList& keyFields, const QVariantList& keyValues, const QString& resultField)
{
    if (!isOpen())
        return {};
    std::vector<int> idx;
    for (const QString& f : keyFields)
        idx.push_back(fieldIndex(f));
    int res = fieldIndex(resultField);
    if (res < 0 || std::find(idx.begin(), idx.end(), -1) != idx.end())
        return {};
    for (size_t r = 0;; ++r) {
        if (r >= rows_.size() && !fetchOne())
            return {};
        bool ok = true;
        for (size_t k = 0; k < idx.size() && ok; ++k)
            ok = sameValue(cell(*rows_[r], idx[k]), keyValues[int(k)], {}, columns_[size_t(idx[k])].type);
        if (ok)
            return cell(*rows_[r], res);
    }
}

// A bookmark is the record's id, not its position, so it survives rows being inserted or removed
// before it. A requery gives the rows new ids, and earlier bookmarks then match nothing.
Dataset::Bookmark Dataset::bookmark() const
{
    return cur_ >= 0 ? rows_[size_t(cur_)]->id : 0;
}

bool Dataset::bookmarkValid(Bookmark b) const
{
    for (const auto& r : rows_)
        if (r->id == b)
            return true;
    return false;
}

void Dataset::gotoBookmark(Bookmark b)
{
    for (size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i]->id == b) {
            scrollTo(int(i));
            return;
        }
}

// Compares without regard to case. When the SELECT yields the same name twice, the first column is
// found, and a calculated field hides behind a real one of that name.
int Dataset::fieldIndex(const QString& name) const
{
    for (size_t i = 0; i < columns_.size(); ++i)
        if (columns_[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

Field Dataset::field(const QString& name)
{
    int i = fieldIndex(name);
    if (i < 0)
        throw Error(QStringLiteral("%1: поле '%2' не найдено").arg(objectName(), name));
    return Field(this, i);
}

QVariant Dataset::value(const QString& name) const
{
    int i = fieldIndex(name);
    if (i < 0)
        throw Error(QStringLiteral("%1: поле '%2' не найдено").arg(objectName(), name));
    return value(i);
}

QVariant Dataset::value(int field) const
{
    if (field < 0 || field >= int(columns_.size()))
        return {};
    // The record being filtered or calculated comes first: it need not be the current row, and
    // cur_ may still be -1 at that time.
    if (calcTarget_)
        return cell(*calcTarget_, field);
    if (cur_ < 0)
        return {};
    if (editing())
        return editBuffer_[size_t(field)];
    return cell(*rows_[size_t(cur_)], field);
}

QVariant Dataset::valueAt(int row, int field) const
{
    if (row < 0 || row >= int(rows_.size()) || field < 0 || field >= int(columns_.size()))
        return {};
    if (row == cur_ && editing())
        return editBuffer_[size_t(field)];
    return cell(*rows_[size_t(row)], field);
}

// Gives the value from before the edit; outside an edit that is the stored value, and for a new
// row it is null.
QVariant Dataset::oldValue(const QString& name) const
{
    int i = fieldIndex(name);
    if (i < 0 || cur_ < 0)
        return {};
    if (editing())
        return oldValues_[size_t(i)];
    return cell(*rows_[size_t(cur_)], i);
}

void Dataset::setValue(const QString& name, const QVariant& v)
{
    int i = fieldIndex(name);
    if (i < 0)
        throw Error(QStringLiteral("%1: поле '%2' не найдено").arg(objectName(), name));
    setValue(i, v);
}

void Dataset::setValue(int field, const QVariant& v)
{
    if (field < 0 || field >= int(columns_.size()))
        throw Error(QStringLiteral("%1: нет поля с номером %2").arg(objectName()).arg(field));
    const Column& c = columns_[size_t(field)];
    // Typed text is never rounded to the column's places: it is refused.
    QVariant conv = convertTo(c.type, v, fieldCaption(c.name), v.typeId() == QMetaType::QString ? c.scale : -1);
    // While a record is being calculated the value goes straight into it: no edit mode is needed,
    // and neither modified_ nor fieldChanged is touched.
    if (calcTarget_) {
        valuesOf(*calcTarget_)[size_t(field)] = conv;
        return;
    }
    if (!editing())
        throw Error(QStringLiteral("%1: набор данных не в режиме редактирования").arg(objectName()));
    // Stands before the comparison below on purpose: a stamp column counts as set even when the
    // value given equals the one already there.
    if (field < realColumns_ && !updTable_.isEmpty() && c.relation.compare(updTable_, Qt::CaseInsensitive) == 0 &&
        db_->isStampColumn(updTable_, c.field) &&
        std::find(stampsSet_.begin(), stampsSet_.end(), field) == stampsSet_.end())
        stampsSet_.push_back(field);
    // Null is compared separately, so that a change between null and a value comparing equal to it
    // still counts.
    if (editBuffer_[size_t(field)] == conv && editBuffer_[size_t(field)].isNull() == conv.isNull())
        return;
    editBuffer_[size_t(field)] = conv;
    modified_ = true;
    // A changed value drops the mark made by markChosen, so a column has to be marked after its
    // value is set.
    std::erase(chosen_, field);
    // Calculated fields are worked out on a temporary record holding the edit buffer, so they
    // follow unsaved input while the stored row stays as it was.
    if (field < realColumns_ && onCalcFields && !calcColumns_.empty()) {
        Rec tmp;
        tmp.values = editBuffer_;
        calcFields(tmp);
        editBuffer_ = tmp.values;
    }
    emit fieldChanged(cur_, field);
}

void Dataset::setState(DataSetState s)
{
    if (state_ == s)
        return;
    state_ = s;
    emit stateChanged(s);
}

void Dataset::markChosen(const QString& column)
{
    const int i = field(column).index(); // refuses a column it lacks
    if (!editing())
        throw Error(QStringLiteral("%1: набор данных не в режиме редактирования").arg(objectName()));
    if (std::find(chosen_.begin(), chosen_.end(), i) == chosen_.end())
        chosen_.push_back(i);
}

// Saves a pending edit before the dataset moves on. If post throws, the exception passes through
// the caller and its move does not take place.
void Dataset::checkBrowse()
{
    if (editing())
        post();
}

void Dataset::edit()
{
    if (!isOpen())
        throw Error(QStringLiteral("%1: набор данных закрыт").arg(objectName()));
    if (editing())
        return;
    // With no row to edit, editing turns into adding one.
    if (cur_ < 0) {
        append();
        return;
    }
    if (readOnly_)
        throw Error(QStringLiteral("%1: набор данных только для чтения").arg(objectName()));
    if (beforeEdit)
        beforeEdit(*this);
    // Edits work on a copy. The stored row stays untouched until post, which is what lets cancel
    // just drop the buffers.
    editBuffer_ = rowOf(*rows_[size_t(cur_)]);
    oldValues_ = editBuffer_;
    modified_ = false;
    stampsSet_.clear();
    chosen_.clear();
    setState(DataSetState::Edit);
    if (afterEdit)
        afterEdit(*this);
}

void Dataset::append()
{
    if (!isOpen())
        throw Error(QStringLiteral("%1: набор данных закрыт").arg(objectName()));
    checkBrowse();
    // The new row is to stand after the last row of the result, so the rest has to be fetched
    // first. insertedAt_ passes that place on to insert(), which uses it once.
    fetchAll();
    insertedAt_ = int(rows_.size());
    insert();
}

void Dataset::insert()
{
    if (!isOpen())
        throw Error(QStringLiteral("%1: набор данных закрыт").arg(objectName()));
    if (readOnly_)
        throw Error(QStringLiteral("%1: набор данных только для чтения").arg(objectName()));
    checkBrowse();
    // Without a place given by append(), the new row goes before the current one: at position 3 it
    // becomes row 3 and the old row 3 becomes row 4.
    const int at = insertedAt_ >= 0 ? insertedAt_ : std::max(cur_, 0);
    insertedAt_ = -1;
    if (beforeInsert)
        beforeInsert(*this);
    if (beforeScroll && !rows_.empty())
        beforeScroll(*this);
    // An empty record takes its place in rows_ at once, so that row numbers agree with what
    // listeners show. cancel removes it again.
    Rec* rec = recs_.take();
    rec->values.assign(columns_.size(), QVariant());
    rec->id = nextId_++;
    rec->fresh = true;
    rows_.insert(rows_.begin() + at, rec);
    emit rowInserted(at);
    cur_ = at;
    eof_ = bof_ = false;
    editBuffer_ = rec->values;
    oldValues_ = rec->values;
    modified_ = false;
    stampsSet_.clear();
    chosen_.clear();
    state_ = DataSetState::Insert;
    emit currentChanged(cur_);
    emit stateChanged(state_);
    // The insert state and the buffer are ready by now, so the handler can fill in defaults
    // through setValue.
    if (onNewRecord)
        onNewRecord(*this);
    if (afterInsert)
        afterInsert(*this);
    if (afterScroll)
        afterScroll(*this);
}

Transaction* Dataset::writeTransaction() { return update_ ? update_->transaction : nullptr; }

// Runs the work in the write transaction and settles the outcome. Outside a write unit it commits
// on success and rolls back on failure, a failed commit included. Inside a unit it does neither
// and only passes the exception on, since the unit covers other writes as well.
void Dataset::runWrite(const std::function<void(Transaction&)>& work)
{
    if (!update_ || !update_->transaction)
        throw Error(QStringLiteral("%1: нет транзакции записи, изменения не сохранены").arg(objectName()));
    Transaction& t = *update_->transaction;
    // A commit or rollback here would end the transaction that the open cursor reads in.
    if (&t == tr_)
        throw Error(QStringLiteral("%1: запись в читающей транзакции запрещена").arg(objectName()));
    // Inside a write unit the unit commits; anything else is committed at once.
    const bool inUnit = t.writeUnit() != nullptr;
    if (!inUnit && !update_->autoCommit)
        throw Error(QStringLiteral("%1: запись вне единицы записи осталась бы неподтверждённой").arg(objectName()));
    try {
        work(t);
        if (!inUnit)
            t.commit();
    } catch (...) {
        if (!inUnit) {
            try {
                t.rollback();
            } catch (...) {
                // A rollback that fails must not replace the first error: the transaction is ended
                // by force, and the throw below still passes on the original exception.
                t.forceEnd();
            }
        }
        throw;
    }
}

void Dataset::applyUpdate(const QString& sql, const Row& newValues, const Row& oldValues)
{
    runWrite([&](Transaction& t) { executeUpdate(t, sql, newValues, oldValues); });
}

void Dataset::executeUpdate(Transaction& t, const QString& sql, const Row& newValues, const Row& oldValues)
{
    Statement q(*db_, t, sql);
    for (const QString& p : q.paramNames()) {
        // The full name is tried before the prefix is cut, so a column really named OLD_X is bound
        // to its new value, not taken for the old value of X.
        int i = fieldIndex(p);
        if (i >= 0) {
            q.setParam(p, newValues[size_t(i)]);
        } else if (p.startsWith(QLatin1String("OLD_")) && (i = fieldIndex(p.mid(4))) >= 0) {
            q.setParam(p, oldValues[size_t(i)]);
        }
    }
    q.execute();
    // Zero rows mean that the key no longer finds the row, several that it is not unique. Throwing
    // inside runWrite undoes the statement when no write unit is open.
    if (q.rowsAffected() != 1)
        throw Error(QStringLiteral("Update Failed"));
}

// Writes the edit buffer to the database and then to the row. The buffers are kept until the write
// has succeeded, so after most failures the user can correct the input and post again.
void Dataset::post()
{
    if (!editing())
        return;
    // The dataset is still in edit mode here, so the handler may change fields; the statement is
    // chosen only afterwards.
    if (beforePost)
        beforePost(*this);
    const bool inserting = state_ == DataSetState::Insert;
    const QString sql = update_ ? (inserting ? update_->insertSql : update_->modifySql) : QString();
    if (sql.trimmed().isEmpty())
        throw Error(QStringLiteral("%1: нет запроса для сохранения изменений").arg(objectName()));
    const QString table = writtenTable(inserting);
    // Only a Retry from onPostError goes round again; success leaves by the break and the other
    // outcomes by an exception.
    for (;;) {
        try {
            runWrite([&](Transaction& t) {
                checkOwnerStored(t, table, inserting);
                if (whileWriting)
                    whileWriting(*this, t);
                if (!inserting && generatedUpdate())
                    postChangedColumns(t);
                else
                    executeUpdate(t, sql, editBuffer_, oldValues_);
            });
            break;
        } catch (const ConflictError& e) {
            // With nobody to ask, the conflict goes to the caller and the edit stays open.
            if (!db_->askReloadOnConflict)
                throw;
            // Inside a write unit the whole unit fails with this save: it is
            // rolled back before the user is asked, so that nothing it locked
            // (this row's owners, the rows written before it) is held while
            // the question is up.
            if (Transaction* wt = writeTransaction(); wt && wt->writeUnit())
                wt->writeUnit()->rollBack();
            // Whatever the answer, the save ends in Abort. If the user declines to reload, the
            // typed values remain in the buffer.
            if (db_->askReloadOnConflict(e))
                reloadAfterConflict(e.deleted());
            throw Abort();
        } catch (const Error& caught) {
            // A text too long for its column is told with the field it was typed in.
            const QString tooLong = caught.failure() == Failure::Truncation && caught.field().isEmpty()
                                        ? tooLongField(editBuffer_)
                                        : QString();
            const Error& e = tooLong.isEmpty() ? caught : caught.withField(tooLong);
            PostErrorAction a = onPostError ? onPostError(*this, e) : PostErrorAction::Fail;
            if (a == PostErrorAction::Retry)
                continue;
            if (a == PostErrorAction::Abort)
                throw Abort();
            // Rethrowing keeps the exact type of the exception; throwing e sends a plain Error
            // with the field name added.
            if (tooLong.isEmpty())
                throw;
            throw e;
        }
    }
    Rec& r = *rows_[size_t(cur_)];
    // Both copies are taken now: the next steps overwrite the row and clear the buffer, and
    // reading the row back may change what was typed.
    const Row before = inserting ? Row() : rowOf(r);
    Row typed = editBuffer_;
    std::vector<int> stamps = std::move(stampsSet_);
    stampsSet_.clear();
    // The row must hold the new values before refreshRow, which takes its key parameters from
    // them. After an insert the record has nothing else to be found by.
    setValues(r, editBuffer_);
    r.fresh = false;
    editBuffer_.clear();
    oldValues_.clear();
    modified_ = false;
    state_ = DataSetState::Browse;
    // Inside a write unit the row is read back through the unit's own
    // transaction: the reading one sees it only once the unit commits.
    Transaction* wt = writeTransaction();
    refreshRow(r, wt && wt->writeUnit() ? wt : nullptr);
    // refreshRow returns early when there is no refreshSql, so the calculated fields are brought
    // up to date here for that case.
    calcFields(r);
    Write w = describeWrite(inserting ? WriteKind::Inserted : WriteKind::Modified, r, before, cur_);
    w.typed = std::move(typed);
    w.stamps = std::move(stamps);
    written(std::move(w));
    emit rowChanged(cur_);
    emit stateChanged(state_);
    if (afterPost)
        afterPost(*this);
}

// Finds the first text column whose value is longer than the column allows, and returns its
// caption. An empty result means that none of the selected columns explains the error.
QString Dataset::tooLongField(const Row& values) const
{
    for (int i = 0; i < realColumns_ && size_t(i) < values.size(); ++i) {
        const Column& c = columns_[size_t(i)];
        const QVariant& v = values[size_t(i)];
        if (c.type == FieldType::Text && c.length > 0 && v.typeId() == QMetaType::QString &&
            v.toString().size() > c.length)
            return fieldCaption(c.name);
    }
    return {};
}

void Dataset::reloadAfterConflict(bool deleted)
{
    const int at = cur_;
    if (state_ == DataSetState::Insert) {
        // A new row refused: its document is gone, and with it what this
        // selection showed of it.
        cancel();
        refresh();
        return;
    }
    // Leaving edit mode first matters: refreshRecord calls checkBrowse, which would otherwise post
    // the refused values again.
    cancel();
    if (at < 0 || at >= int(rows_.size()))
        return;
    if (!deleted) {
        refreshRecord();
        return;
    }
    // The row is already gone from the database, so it is taken out of the list without running
    // any SQL. If it was the last of 5, at position 4, the cursor goes to 3.
    eraseRow(at);
    cur_ = rows_.empty() ? -1 : std::min(at, int(rows_.size()) - 1);
    eof_ = rows_.empty();
    emit rowRemoved(at);
    emit currentChanged(cur_);
    if (afterScroll)
        afterScroll(*this);
}

void Dataset::cancel()
{
    if (!editing())
        return;
    if (beforeCancel)
        beforeCancel(*this);
    // A new row exists only in this list and is erased; the row that was pushed down becomes
    // current again, or the last one if the new row stood at the end.
    if (state_ == DataSetState::Insert) {
        const int at = cur_;
        eraseRow(at);
        state_ = DataSetState::Browse;
        editBuffer_.clear();
        oldValues_.clear();
        modified_ = false;
        // Listeners of the removal may read the current row: it is a real one by then.
        cur_ = rows_.empty() ? -1 : std::min(at, int(rows_.size()) - 1);
        eof_ = rows_.empty();
        emit rowRemoved(at);
        emit stateChanged(state_);
        emit currentChanged(cur_);
    } else {
        // The stored row was not changed by the edit, so dropping the buffers is enough to bring
        // the old values back.
        state_ = DataSetState::Browse;
        editBuffer_.clear();
        oldValues_.clear();
        modified_ = false;
        emit rowChanged(cur_);
        emit stateChanged(state_);
    }
    if (afterCancel)
        afterCancel(*this);
}

void Dataset::remove()
{
    // A row being inserted has not been stored, so there is nothing to delete in the database.
    if (state_ == DataSetState::Insert) {
        cancel();
        return;
    }
    if (!isOpen() || cur_ < 0)
        return;
    if (editing())
        cancel();
    if (readOnly_)
        throw Error(QStringLiteral("%1: набор данных только для чтения").arg(objectName()));
    if (beforeDelete)
        beforeDelete(*this);
    const QString sql = update_ ? update_->deleteSql : QString();
    if (sql.trimmed().isEmpty())
        throw Error(QStringLiteral("%1: нет запроса для удаления").arg(objectName()));
    const Row values = rowOf(*rows_[size_t(cur_)]);
    // The stored values serve as both new and old, so a delete statement may name its key as :ID
    // or as :OLD_ID.
    applyUpdate(sql, values, values);
    const int at = cur_;
    // The description is made while the record still holds its values, because eraseRow resets it.
    const Write w = describeWrite(WriteKind::Deleted, *rows_[size_t(at)], values, at);
    eraseRow(at);
    written(w);
    cur_ = rows_.empty() ? -1 : std::min(at, int(rows_.size()) - 1);
    emit rowRemoved(at);
    // When the last fetched row was deleted, one more is fetched so that the cursor goes forward
    // if it can. With 5 rows and position 4 deleted, the cursor first falls to 3, then returns to
    // 4 once a row arrives.
    if (at >= int(rows_.size()))
        fetchOne();
    cur_ = rows_.empty() ? -1 : std::min(at, int(rows_.size()) - 1);
    eof_ = rows_.empty();
    emit currentChanged(cur_);
    if (afterDelete)
        afterDelete(*this);
    if (afterScroll)
        afterScroll(*this);
}

// ---------------------------------------------------------------- DataSource

DataSource::DataSource(Dataset* ds, const QString& name, QObject* parent) : QObject(parent)
{
    setObjectName(name);
    setDataset(ds);
}

// Switches to another dataset, or to none with null. The old connections are cut first, so signals
// from the former dataset no longer reach the listeners. The switch itself emits nothing.
void DataSource::setDataset(Dataset* ds)
{
    for (auto& c : conns_)
        QObject::disconnect(c);
    conns_.clear();
    ds_ = ds;
    if (!ds_)
        return;
    // An empty field name tells listeners that the whole record may have changed; fieldChanged
    // below names a single field instead. enabled is looked at when a signal arrives, so it can be
    // switched without reconnecting.
    auto whole = [this] {
        if (enabled)
            emit dataChanged(QString());
    };
    conns_ << connect(ds_, &Dataset::currentChanged, this, whole);
    conns_ << connect(ds_, &Dataset::rowsReset, this, whole);
    conns_ << connect(ds_, &Dataset::rowChanged, this, [this, whole](int row) {
        // Changes to rows other than the current one do not concern listeners that show a single
        // record.
        if (row == ds_->recNo())
            whole();
    });
    conns_ << connect(ds_, &Dataset::fieldChanged, this, [this](int, int field) {
        if (enabled)
            emit dataChanged(ds_->fieldName(field));
    });
    conns_ << connect(ds_, &Dataset::stateChanged, this, [this](DataSetState s) {
        if (enabled)
            emit stateChanged(s);
    });
}

} // namespace db
