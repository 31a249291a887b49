// What a dataset's save checks before it writes (another user's change of
// the same fields, the row's owner still stored) and what the datasets on the
// same database show of a write.
#include "platform/db/dataset.h"
#include "platform/db/fieldvalue.h"
#include "platform/db/writeunit.h"

#include <QPointer>
#include <algorithm>
#include <QRegularExpression>

namespace db {

namespace {

bool sameStored(const QVariant& a, const QVariant& b, FieldType t)
{
    const bool an = !a.isValid() || a.isNull(), bn = !b.isValid() || b.isNull();
    if (an || bn)
        return an && bn;
    if (t == FieldType::BinaryBlob)
        return a.toByteArray() == b.toByteArray();
    if (t == FieldType::Text || t == FieldType::TextBlob)
        return a.toString() == b.toString();
    return detail::sameValue(a, b, LocateOptions{}, t);
}

} // namespace

QString Dataset::fieldCaption(const QString& field) const
{
    const QString c = captions_.value(field.toUpper());
    return c.isEmpty() ? field.toUpper() : c;
}

void Dataset::setFieldCaption(const QString& field, const QString& caption)
{
    captions_.insert(field.toUpper(), caption);
}

void Dataset::checkNobodyElseChanged(Transaction& t, const std::vector<int>& changed)
{
    QStringList cols, where;
    for (int i : changed)
        cols << columns_[size_t(i)].field.toUpper();
    for (int k = 0; k < updKeys_.size(); ++k)
        where << updKeys_[k] + QStringLiteral("=:K") + QString::number(k);
    Statement q(*db_, t,
                QStringLiteral("select ") + cols.join(QStringLiteral(", ")) + QStringLiteral(" from ") + updTable_ +
                    QStringLiteral(" where ") + where.join(QStringLiteral(" and ")));
    for (int k = 0; k < updKeys_.size(); ++k) {
        const int i = fieldIndex(updKeys_[k]);
        q.setParam(QStringLiteral("K") + QString::number(k), i >= 0 ? oldValues_[size_t(i)] : QVariant());
    }
    q.execute();
    if (q.eof()) {
        q.close();
        throw ConflictError(ConflictError::deletedMeanwhile(), {}, true);
    }
    std::vector<QString> theirs;
    for (size_t c = 0; c < changed.size(); ++c) {
        const int i = changed[c];
        const FieldType ty = columns_[size_t(i)].type;
        const QVariant stored = q.value(int(c));
        if (!sameStored(stored, oldValues_[size_t(i)], ty) && !sameStored(stored, editBuffer_[size_t(i)], ty))
            theirs.push_back(fieldCaption(columns_[size_t(i)].name));
    }
    q.close();
    if (theirs.empty())
        return;
    QStringList names;
    for (const QString& n : theirs)
        names << QStringLiteral("«") + n + QStringLiteral("»");
    throw ConflictError(QStringLiteral("Пока вы редактировали запись, другой пользователь изменил в ней %1. "
                                       "Ваши изменения не сохранены.")
                            .arg(names.join(QStringLiteral(", "))),
                        std::move(theirs), false);
}

void Dataset::postChangedColumns(Transaction& t)
{
    // The program's own stamps (who corrected the row, when) go with the
    // user's changes: set in this edit, they are written whenever anything
    // else is (the later save's stamp stands, even one equal to what this
    // window read), never compared with another user's stamp, and alone they
    // write nothing.
    std::vector<int> changed, stamps;
    for (int i : updCols_) {
        if (std::find(stampsSet_.begin(), stampsSet_.end(), i) != stampsSet_.end())
            stamps.push_back(i);
        else if (!sameStored(editBuffer_[size_t(i)], oldValues_[size_t(i)], columns_[size_t(i)].type))
            changed.push_back(i);
    }
    if (changed.empty())
        return; // nothing of this table changed: nothing to write
    checkNobodyElseChanged(t, changed);
    changed.insert(changed.end(), stamps.begin(), stamps.end());
    QStringList sets, where;
    for (size_t c = 0; c < changed.size(); ++c)
        sets << columns_[size_t(changed[c])].field.toUpper() + QStringLiteral("=:V") + QString::number(c);
    for (int k = 0; k < updKeys_.size(); ++k)
        where << updKeys_[k] + QStringLiteral("=:K") + QString::number(k);
    Statement q(*db_, t,
                QStringLiteral("update ") + updTable_ + QStringLiteral(" set ") + sets.join(QStringLiteral(", ")) +
                    QStringLiteral(" where ") + where.join(QStringLiteral(" and ")));
    for (size_t c = 0; c < changed.size(); ++c)
        q.setParam(QStringLiteral("V") + QString::number(c), editBuffer_[size_t(changed[c])]);
    for (int k = 0; k < updKeys_.size(); ++k) {
        const int i = fieldIndex(updKeys_[k]);
        q.setParam(QStringLiteral("K") + QString::number(k), i >= 0 ? oldValues_[size_t(i)] : QVariant());
    }
    q.execute();
    if (q.rowsAffected() != 1)
        throw Error(QStringLiteral("Update Failed"));
}

void Dataset::checkOwnerStored(Transaction& t, const QString& table, bool inserting)
{
    try {
        db_->checkOwnerStored(
            t, table, inserting,
            [this](const QString& column) {
                const int i = fieldIndex(column);
                return i < 0 ? QVariant() : editBuffer_[size_t(i)]; // not named: not written
            },
            [this](const QString& column) {
                const int i = fieldIndex(column);
                return i >= 0 && size_t(i) < oldValues_.size() &&
                       !sameStored(editBuffer_[size_t(i)], oldValues_[size_t(i)], columns_[size_t(i)].type);
            },
            [this](const QString& column) {
                const int i = fieldIndex(column);
                return i >= 0 && std::find(chosen_.begin(), chosen_.end(), i) != chosen_.end();
            });
    } catch (const OwnerRenumbered& e) {
        // The row stays as typed, naming its owner by the number it has now:
        // saved again, it is stored with it.
        for (auto it = e.numbers().begin(); it != e.numbers().end(); ++it) {
            const int i = fieldIndex(it.key());
            if (i < 0 || editBuffer_[size_t(i)] == it.value())
                continue;
            editBuffer_[size_t(i)] = it.value();
            modified_ = true;
            emit fieldChanged(cur_, i);
        }
        throw;
    }
}

namespace {

// The table and key columns a hand-written update statement writes:
// "update T set ... where K1=:OLD_K1 and ...", "delete from T where ...".
bool tableOfStatement(const QString& sql, QString& table, QStringList& keys)
{
    static const QRegularExpression head(
        QStringLiteral("^\\s*(?:update\\s+|delete\\s+from\\s+|insert\\s+into\\s+)([A-Za-z_][A-Za-z0-9_$]*)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression key(QStringLiteral("([A-Za-z_][A-Za-z0-9_$]*)\\s*=\\s*:OLD_([A-Za-z_][A-Za-z0-9_$]*)"),
                                        QRegularExpression::CaseInsensitiveOption);
    const auto m = head.match(sql);
    if (!m.hasMatch())
        return false;
    table = m.captured(1).toUpper();
    const int w = sql.lastIndexOf(QLatin1String("where"), -1, Qt::CaseInsensitive);
    if (w < 0)
        return true;
    auto it = key.globalMatch(sql.mid(w));
    while (it.hasNext())
        keys << it.next().captured(1).toUpper();
    return true;
}

} // namespace

QString Dataset::writtenTable(bool inserting) const
{
    if (update_ == &own_ && !updTable_.isEmpty())
        return updTable_;
    QString table;
    QStringList keys;
    if (update_)
        tableOfStatement(inserting ? update_->insertSql : update_->modifySql, table, keys);
    return table;
}

Dataset::Write Dataset::describeWrite(WriteKind kind, const Rec& r, const Row& before, int at) const
{
    Write w{kind, r.id, at, before, {}, {}, {}, {}, {}, {}};
    QString table = updTable_;
    QStringList keys = updKeys_;
    if (update_ != &own_ || table.isEmpty()) {
        table.clear();
        keys.clear();
        if (update_) {
            const QString& sql = kind == WriteKind::Deleted ? update_->deleteSql : update_->modifySql;
            tableOfStatement(sql, table, keys);
        }
    }
    if (table.isEmpty() || keys.isEmpty())
        return w;
    const Row values = kind == WriteKind::Deleted ? before : rowOf(r);
    for (const QString& k : keys) {
        int i = -1;
        for (int c = 0; c < realColumns_ && i < 0; ++c)
            if (columns_[size_t(c)].field.compare(k, Qt::CaseInsensitive) == 0 &&
                (columns_[size_t(c)].relation.isEmpty() ||
                 columns_[size_t(c)].relation.compare(table, Qt::CaseInsensitive) == 0))
                i = c;
        if (i < 0)
            return w;
        w.key << values[size_t(i)];
    }
    w.table = table;
    w.keys = keys;
    for (int c = 0; c < realColumns_; ++c) {
        const Column& col = columns_[size_t(c)];
        if (col.relation.compare(table, Qt::CaseInsensitive) == 0)
            w.stored.insert(col.field.toUpper(), values[size_t(c)]);
    }
    return w;
}

void Dataset::written(Write w)
{
    Transaction* t = writeTransaction();
    WriteUnit* unit = t ? t->writeUnit() : nullptr;
    if (!unit) {
        showStored(w, true);
        return;
    }
    QPointer<Dataset> self(this);
    auto shared = std::make_shared<Write>(std::move(w));
    unit->noteWrite(
        [self, shared] {
            if (self)
                self->undoWrite(*shared);
        },
        [self, shared] {
            if (self)
                self->showStored(*shared, true);
        });
}

// A write unit rolled back: the database holds the row as it was before the
// write, and the row the user stands on goes back to being edited as it was
// typed (a new one as new), so that keeping one's edits keeps all of them and
// the next save writes them again. Another row of the dataset (one edit at a
// time) shows what is stored.
void Dataset::undoWrite(const Write& w)
{
    int at = -1;
    for (size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i]->id == w.rec)
            at = int(i);
    const bool typedHere = at >= 0 && cur_ == at && !w.typed.empty() && w.kind != WriteKind::Deleted;
    switch (w.kind) {
    case WriteKind::Inserted: {
        if (at < 0)
            return;
        if (typedHere) {
            backIntoEdit(w);
            return;
        }
        if (editing() && cur_ == at)
            cancel();
        if (at < int(rows_.size()) && rows_[size_t(at)]->id == w.rec) {
            eraseRow(at);
            cur_ = rows_.empty() ? -1 : std::min(cur_ > at ? cur_ - 1 : cur_, int(rows_.size()) - 1);
            eof_ = rows_.empty();
            emit rowRemoved(at);
            emit currentChanged(cur_);
        }
        return;
    }
    case WriteKind::Modified:
        if (at < 0)
            return;
        setValues(*rows_[size_t(at)], w.before);
        if (typedHere)
            backIntoEdit(w);
        else
            emit rowChanged(at);
        return;
    case WriteKind::Deleted: {
        if (at >= 0 || !isOpen())
            return;
        Rec* rec = recs_.take();
        rec->values = w.before;
        rec->id = w.rec;
        const int to = std::clamp(w.at, 0, int(rows_.size()));
        rows_.insert(rows_.begin() + to, rec);
        if (cur_ >= to)
            ++cur_;
        if (cur_ < 0)
            cur_ = to;
        eof_ = bof_ = false;
        emit rowInserted(to);
        emit currentChanged(cur_);
        return;
    }
    }
}

void Dataset::backIntoEdit(const Write& w)
{
    Rec& r = *rows_[size_t(cur_)];
    const bool inserted = w.kind == WriteKind::Inserted;
    if (!editing()) {
        // No event of a new edit: the edit that was posted goes on.
        editBuffer_ = w.typed;
        stampsSet_ = w.stamps;
        modified_ = true;
    }
    // A later write of the same row was taken back first: its edit stands,
    // and only what it is compared with goes further back.
    if (inserted) {
        setValues(r, Row(columns_.size()));
        oldValues_ = Row(columns_.size());
    } else {
        oldValues_ = w.before;
    }
    r.fresh = inserted;
    const DataSetState s = inserted ? DataSetState::Insert : DataSetState::Edit;
    const bool stateMoved = state_ != s;
    state_ = s;
    emit rowChanged(cur_);
    if (stateMoved)
        emit stateChanged(state_);
}

// Another window of this program stored the row being edited here: what the
// user has not changed shows the stored value, and the stored values become
// the edit's old values, so that the save writes only the user's own changes
// and takes this program's own write for no other user's.
void Dataset::takeStoredIntoEdit(const Write& w)
{
    Rec& r = *rows_[size_t(cur_)];
    for (int c = 0; c < realColumns_; ++c) {
        const Column& col = columns_[size_t(c)];
        if (col.relation.compare(w.table, Qt::CaseInsensitive) != 0)
            continue;
        auto it = w.stored.find(col.field.toUpper());
        if (it == w.stored.end())
            continue;
        const bool untouched = sameStored(editBuffer_[size_t(c)], oldValues_[size_t(c)], col.type);
        oldValues_[size_t(c)] = it.value();
        valuesOf(r)[size_t(c)] = it.value();
        if (untouched && !sameStored(editBuffer_[size_t(c)], it.value(), col.type)) {
            editBuffer_[size_t(c)] = it.value();
            emit fieldChanged(cur_, c);
        }
    }
}

void Dataset::refreshReaders(Database& db, const QStringList& tables, const Dataset* except)
{
    for (Dataset* d : std::set<Dataset*>(db.datasets())) {
        if (d == except || !db.datasets().count(d) || !d->isOpen() || d->editing())
            continue;
        const bool reads = std::any_of(d->columns_.begin(), d->columns_.begin() + d->realColumns_, [&](const Column& c) {
            return tables.contains(c.relation, Qt::CaseInsensitive);
        });
        if (reads)
            d->refresh();
    }
}

void Dataset::showStored(const Write& w, bool readAgain)
{
    Database& db = *db_;
    const Dataset* writer = this;
    if (w.table.isEmpty())
        return;
    const QStringList& keys = w.keys;
    if (keys.size() != w.key.size())
        return;
    for (Dataset* d : std::set<Dataset*>(db.datasets())) {
        if (!db.datasets().count(d) || !d->isOpen() || d->columns_.empty())
            continue;
        std::vector<int> keyCols;
        for (const QString& k : keys) {
            int found = -1;
            for (int c = 0; c < d->realColumns_ && found < 0; ++c) {
                const Column& col = d->columns_[size_t(c)];
                if (col.relation.compare(w.table, Qt::CaseInsensitive) == 0 &&
                    col.field.compare(k, Qt::CaseInsensitive) == 0)
                    found = c;
            }
            if (found < 0)
                break;
            keyCols.push_back(found);
        }
        if (keyCols.size() != size_t(keys.size()))
            continue;
        for (int row = 0; row < int(d->rows_.size()); ++row) {
            Rec& r = *d->rows_[size_t(row)];
            if (d == writer && r.id == w.rec && w.kind != WriteKind::Deleted)
                continue; // the writer's own row is read again where it was posted
            bool match = true;
            for (size_t k = 0; k < keyCols.size() && match; ++k)
                match = sameStored(d->cell(r, keyCols[k]), w.key[int(k)], d->columns_[size_t(keyCols[k])].type);
            if (!match)
                continue;
            if (d->editing() && d->cur_ == row) {
                if (w.kind != WriteKind::Deleted)
                    d->takeStoredIntoEdit(w);
                continue; // the user's edit stays
            }
            if (w.kind == WriteKind::Deleted) {
                d->eraseRow(row);
                const int cur = d->cur_ > row ? d->cur_ - 1 : d->cur_;
                d->cur_ = d->rows_.empty() ? -1 : std::min(cur, int(d->rows_.size()) - 1);
                d->eof_ = d->rows_.empty();
                emit d->rowRemoved(row);
                emit d->currentChanged(d->cur_);
                --row;
                continue;
            }
            bool reread = false;
            if (readAgain && d->update_ && !d->update_->refreshSql.trimmed().isEmpty() &&
                d->writtenTable() == w.table) {
                d->refreshRow(r);
                reread = true;
            }
            if (!reread) {
                for (int c = 0; c < d->realColumns_; ++c) {
                    const Column& col = d->columns_[size_t(c)];
                    if (col.relation.compare(w.table, Qt::CaseInsensitive) != 0)
                        continue;
                    auto it = w.stored.find(col.field.toUpper());
                    if (it != w.stored.end())
                        d->valuesOf(r)[size_t(c)] = it.value();
                }
                d->calcFields(r);
            }
            emit d->rowChanged(row);
        }
    }
}

} // namespace db
