// What a row belongs to: the check of its owners when it is written, and the
// rows an owner's deletion counts or removes with it.
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/statement.h"

#include <QElapsedTimer>
#include <QSet>
#include <algorithm>
#include <QThread>
#include <stdexcept>

namespace db {

namespace {

// A value that names no owner: null, blank, or the number 0 (no key is 0).
bool namesNothing(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return true;
    const QString s = v.toString().trimmed();
    if (s.isEmpty())
        return true;
    bool isNumber = false;
    // The whole text must read as a number, so "0" and "000" name nothing, while "0A" fails the
    // conversion and stands as a key.
    const qint64 n = s.toLongLong(&isNumber);
    return isNumber && n == 0;
}

QString goneTextOf(const Database::Owner& owner)
{
    return owner.goneText.isEmpty()
               ? QStringLiteral("То, к чему относится новая запись, удалил другой пользователь. Запись не сохранена.")
               : owner.goneText;
}

// The item rows of one link that name the owner's row: "(T.A=:A and T.B=:B)
// or (...)", with its match and fixed condition; empty when the owner's row
// names none of its key (a blank object number).
QString linkCondition(const Database::Owner& link, const QVariantMap& ownerRow, const QString& matchParam)
{
    // One column without a value is enough to drop the link. ownerRow must be keyed by upper-case
    // names, as addOwner stores them; a column missing from it reads as invalid and counts as
    // unnamed.
    for (const QString& c : link.ownerColumns)
        if (namesNothing(ownerRow.value(c)))
            return {};
    // With owner columns A, B, item columns X, Y and second item columns P, Q this gives ((T.X=:A
    // and T.Y=:B) or (T.P=:A and T.Q=:B)). The parameters bear the owner's column names, which
    // lets bindOwnerRow fill them straight from the owner's row.
    QStringList alternatives;
    for (const QStringList* columns : {&link.itemColumns, &link.alsoItemColumns}) {
        if (columns->isEmpty() || columns->size() != link.ownerColumns.size())
            continue;
        QStringList parts;
        for (int k = 0; k < columns->size(); ++k)
            parts << QStringLiteral("T.") + columns->at(k) + QStringLiteral("=:") + link.ownerColumns[k];
        alternatives << QStringLiteral("(") + parts.join(QStringLiteral(" and ")) + QStringLiteral(")");
    }
    if (alternatives.isEmpty())
        return {};
    // The outer parentheses hold the alternatives together: without them the conditions added
    // below would bind to the last alternative alone.
    QString where = QStringLiteral("(") + alternatives.join(QStringLiteral(" or ")) + QStringLiteral(")");
    if (!link.matchColumn.isEmpty())
        where += QStringLiteral(" and T.") + link.matchColumn + QStringLiteral("=:") + matchParam;
    // The fixed condition goes in as written, so an "or" at its top level needs parentheses of its
    // own.
    if (!link.rowsCondition.isEmpty())
        where += QStringLiteral(" and ") + link.rowsCondition;
    return where;
}

// The owner row's columns by name; a link's match value by its own name.
void bindOwnerRow(Statement& st, const QVariantMap& ownerRow, const QVariantMap& matches)
{
    // The match values are looked up first, then the owner's row; both maps need upper-case keys.
    // A parameter found in neither is set to an invalid value.
    for (const QString& name : st.paramNames())
        st.setParam(name, matches.contains(name.toUpper()) ? matches.value(name.toUpper())
                                                             : ownerRow.value(name.toUpper()));
}

// The rows of item (alias T) that meet the condition, as the engine places
// them in t: the same row is the same place for the whole transaction, a
// change of it included.
QSet<QByteArray> placesOf(Database& db, Transaction& t, const QString& item, const QString& where,
                          const QVariantMap& ownerRow, const QVariantMap& matches)
{
    QSet<QByteArray> out;
    // An empty condition comes from an owner that names nothing, and so stands for no rows, not
    // for the whole table.
    if (where.isEmpty())
        return out;
    // The row's database key is raw bytes; the octets character set keeps them from being
    // converted as text.
    Statement q(db, t,
                QStringLiteral("select cast(T.RDB$DB_KEY as varchar(8) character set octets) from ") + item +
                    QStringLiteral(" T where ") + where);
    bindOwnerRow(q, ownerRow, matches);
    for (q.execute(); !q.eof(); q.next())
        out.insert(q.value(0).toByteArray());
    q.close();
    return out;
}

} // namespace

// Refuses a wrong declaration with std::logic_error when it is added, before a write or deletion
// can depend on it. Links keep the order they were added in, and the checks, counts and deletions
// below follow that order.
void Database::addOwner(const QString& itemTable, Owner owner)
{
    const std::string link = (itemTable + QStringLiteral(" -> ") + owner.table).toStdString();
    if (owner.onDelete == OnOwnerDelete::Undeclared)
        throw std::logic_error("the link " + link + " does not say what its owner's deletion does");
    // The second set of item columns may be absent, but one that is given must pair with the
    // owner's columns by position. linkCondition and checkOwnerStored pass over a set of another
    // length without a word, so it has to be caught here.
    if (owner.table.isEmpty() || owner.ownerColumns.isEmpty() || owner.itemColumns.size() != owner.ownerColumns.size() ||
        (!owner.alsoItemColumns.isEmpty() && owner.alsoItemColumns.size() != owner.ownerColumns.size()))
        throw std::logic_error("the link " + link + " does not name its columns one for one");
    if (owner.onDelete == OnOwnerDelete::Refuses && owner.label.isEmpty())
        throw std::logic_error("the refusing link " + link + " has no label");
    // Later code compares these names with == and uses them as map keys, so one case is needed
    // throughout. The fixed condition and the match value stay as given.
    owner.table = owner.table.toUpper();
    for (QStringList* list : {&owner.itemColumns, &owner.ownerColumns, &owner.alsoItemColumns})
        for (QString& c : *list)
            c = c.toUpper();
    owner.matchColumn = owner.matchColumn.toUpper();
    owners_.append({itemTable.toUpper(), std::move(owner)});
}

void Database::addRenumbering(Renumbering r)
{
    if (r.table.isEmpty() || r.numberColumns.isEmpty() || r.keyColumns.isEmpty())
        throw std::logic_error("a renumbering of " + r.table.toStdString() + " names no columns");
    r.table = r.table.toUpper();
    for (QStringList* list : {&r.numberColumns, &r.keyColumns})
        for (QString& c : *list)
            c = c.toUpper();
    renumberings_.append(std::move(r));
}

// Finds the row that used to bear the number by what the open datasets still show: a fetched row
// with the old number gives its key, and the table is then read by that key. Returns the row as
// transaction t sees it, by upper-case column names, or an empty map when no dataset helps.
QVariantMap Database::shownUnderNumber(Transaction& t, const Renumbering& r, const QVariantList& number)
{
    for (Dataset* d : datasets_) {
        if (!d->isOpen())
            continue;
        const auto columnOf = [&](const QString& name) {
            for (int i = 0; i < d->fieldCount(); ++i) {
                const Column& c = d->column(i);
                if (c.relation.compare(r.table, Qt::CaseInsensitive) == 0 &&
                    c.field.compare(name, Qt::CaseInsensitive) == 0)
                    return i;
            }
            return -1;
        };
        std::vector<int> numberAt, keyAt;
        for (const QString& c : r.numberColumns)
            numberAt.push_back(columnOf(c));
        for (const QString& c : r.keyColumns)
            keyAt.push_back(columnOf(c));
        // Both the number and the key are needed: a dataset lacking a single one of these columns
        // is passed over.
        if (std::count(numberAt.begin(), numberAt.end(), -1) + std::count(keyAt.begin(), keyAt.end(), -1) > 0)
            continue;
        for (int row = 0; row < d->fetchedCount(); ++row) {
            bool same = true;
            // Values are compared as trimmed text, so the number 12 equals a padded "12  ". The
            // caller gives one value per number column, in the same order.
            for (size_t k = 0; k < numberAt.size() && same; ++k)
                same = d->valueAt(row, numberAt[k]).toString().trimmed() == number[int(k)].toString().trimmed();
            QVariantList key;
            for (int i : keyAt)
                key << d->valueAt(row, i);
            // A row whose key is null, blank or 0 cannot be looked up in the table.
            if (!same || std::any_of(key.begin(), key.end(), namesNothing))
                continue;
            QStringList where;
            for (int k = 0; k < r.keyColumns.size(); ++k)
                where << r.keyColumns[k] + QStringLiteral("=:K") + QString::number(k);
            Statement q(*this, t,
                        QStringLiteral("select * from ") + r.table + QStringLiteral(" where ") +
                            where.join(QStringLiteral(" and ")));
            for (int k = 0; k < key.size(); ++k)
                q.setParam(QStringLiteral("K") + QString::number(k), key[k]);
            q.execute();
            QVariantMap stored;
            if (!q.eof())
                for (size_t c = 0; c < q.columns().size(); ++c)
                    stored.insert(q.columns()[c].name.toUpper(), q.value(int(c)));
            q.close();
            // A row deleted since it was fetched leaves the map empty, and the search goes on with
            // the next row and then the next dataset.
            if (!stored.isEmpty())
                return stored;
        }
    }
    return {};
}

QList<Database::Owner> Database::ownersOf(const QString& itemTable) const
{
    QList<Owner> out;
    const QString t = itemTable.toUpper();
    for (const auto& [item, owner] : owners_)
        if (item == t)
            out << owner;
    return out;
}

// The item table comes with each link because the callers build their statements on it.
QList<QPair<QString, Database::Owner>> Database::linksTo(const QString& ownerTable) const
{
    QList<QPair<QString, Owner>> out;
    const QString t = ownerTable.toUpper();
    for (const auto& link : owners_)
        if (link.second.table == t)
            out << link;
    return out;
}

// For each link that applies to this write, reads the owner's key from the row through valueOf and
// locks the owner's row with lockRow; a missing owner ends the write with an exception. Since the
// locks belong to t, the row itself must be written in the same transaction.
void Database::checkOwnerStored(Transaction& t, const QString& itemTable, bool newRow,
                                const std::function<QVariant(const QString& column)>& valueOf,
                                const std::function<bool(const QString& column)>& changed,
                                const std::function<bool(const QString& column)>& chosen)
{
    if (itemTable.isEmpty())
        return;
    // Does this write change a column of the link (for a stored row), to a
    // value chosen from the owner's list when onlyChosen?
    const auto changesLink = [&](const Owner& owner, bool onlyChosen = false) {
        // Without a changed function a column counts as changed when valueOf gives a valid value;
        // without a chosen function nothing counts as chosen.
        for (const QStringList* columns : {&owner.itemColumns, &owner.alsoItemColumns})
            for (const QString& c : *columns)
                if ((changed ? changed(c) : valueOf(c).isValid()) && (!onlyChosen || (chosen && chosen(c))))
                    return true;
        return false;
    };
    // Each owner row once, however many links name it.
    QList<QPair<QString, QVariantList>> checked;
    for (const Owner& owner : ownersOf(itemTable)) {
        if (owner.checked == Checked::NotOnWrite)
            continue;
        // A choice made in a window: only a window's write that changes it
        // to what was chosen from the owner's list.
        if (owner.checked == Checked::ChosenWhenChanged && !changesLink(owner, true))
            continue;
        const bool onChange = owner.checked == Checked::WhenChanged || owner.checked == Checked::ChoiceWhenChanged;
        // A new row passes this test whatever the mode. A stored row is skipped for NewRowsOnly,
        // and for the two change modes when no column of the link changes; a mode not named in
        // these tests is checked on every write.
        if (!newRow && (owner.checked == Checked::NewRowsOnly || (onChange && !changesLink(owner))))
            continue;
        // A choice the row stands without is refused keeping the row's edit.
        const bool choice =
            owner.checked == Checked::ChoiceWhenChanged || owner.checked == Checked::ChosenWhenChanged;
        // The link holds only for rows whose match column has the link's value. With a match value
        // of 2, a row holding "2 " goes on to the check, while one holding 3 or a blank is
        // skipped.
        if (!owner.matchColumn.isEmpty()) {
            const QVariant v = valueOf(owner.matchColumn);
            if (namesNothing(v) || v.toString().trimmed() != owner.matchValue.toString())
                continue;
        }
        for (const QStringList* columns : {&owner.itemColumns, &owner.alsoItemColumns}) {
            if (columns->isEmpty() || columns->size() != owner.ownerColumns.size())
                continue;
            QVariantList key;
            for (const QString& c : *columns) {
                const QVariant v = valueOf(c);
                // A key is whole or absent: with 5 in the first column and null in the second, the
                // 5 is dropped too and the row names no owner through this set.
                if (namesNothing(v)) {
                    key.clear();
                    break;
                }
                key << v;
            }
            // A key met again needs no second lock: had its owner been missing, the first meeting
            // would have thrown.
            if (key.isEmpty() || checked.contains({owner.table + owner.ownerColumns.join(QLatin1Char(',')), key}))
                continue;
            checked.append({owner.table + owner.ownerColumns.join(QLatin1Char(',')), key});
            // Locked until this write ends: the owner cannot go in between.
            if (!lockRow(t, owner.table, owner.ownerColumns, key).isEmpty())
                continue;
            // Tested before newRow, so a missing choice raises the plain Error for new and stored
            // rows alike.
            if (choice)
                throw Error(goneTextOf(owner));
            if (newRow) {
                // Goes first because it can throw the more exact OwnerRenumbered, which carries
                // the new numbers. When it returns, no new number was found and the owner is
                // reported as gone.
                refuseRenumbered(t, owner, key, valueOf);
                throw ConflictError(goneTextOf(owner), {}, true, true);
            }
            // An item goes with its owner: it is gone as well. A row that
            // keeps its owner is still stored, naming what it named before.
            if (owner.onDelete == OnOwnerDelete::Removed)
                throw ConflictError(ConflictError::deletedMeanwhile(), {}, true);
            throw ConflictError(goneTextOf(owner), {}, false);
        }
    }
}

// Tells an owner that was given another number from one that was deleted. Either throws
// OwnerRenumbered with the columns to change, or returns and leaves the refusal to
// checkOwnerStored.
void Database::refuseRenumbered(Transaction& t, const Owner& owner, const QVariantList& key,
                                const std::function<QVariant(const QString& column)>& valueOf)
{
    for (const Renumbering& r : renumberings_) {
        // The lists are compared in order: a renumbering declared on A, B does not serve a link
        // declared on B, A.
        if (r.table != owner.table || r.numberColumns != owner.ownerColumns)
            continue;
        const QVariantMap now = shownUnderNumber(t, r, key);
        if (now.isEmpty())
            return;
        // Every column of the new row that holds the old number takes the new one.
        QHash<QString, QVariant> numbers;
        QStringList shown;
        for (int k = 0; k < owner.ownerColumns.size(); ++k) {
            const QString& number = owner.ownerColumns[k];
            // Parts of the number that belong to the row's key, or did not change, are left out.
            // Say the number is DEP, NUM with DEP in the key, and 3, 17 has become 3, 21: DEP is
            // skipped, the message shows 21, and the item columns paired with NUM that hold 17 are
            // given 21.
            if (r.keyColumns.contains(number) || now.value(number).toString() == key[k].toString())
                continue;
            shown << now.value(number).toString().trimmed();
            for (const QStringList* columns : {&owner.itemColumns, &owner.alsoItemColumns})
                if (k < columns->size() &&
                    valueOf(columns->at(k)).toString().trimmed() == key[k].toString().trimmed())
                    numbers.insert(columns->at(k), now.value(number));
        }
        if (numbers.isEmpty())
            return;
        throw OwnerRenumbered(r.text.arg(shown.join(QStringLiteral(", "))), std::move(numbers));
    }
}

// Returns the first row the key names, by upper-case column names, or an empty map when there is
// none, which is how checkOwnerStored learns that the owner is gone. The key's values go in the
// order of keyColumns.
QVariantMap Database::lockRow(Transaction& t, const QString& table, const QStringList& keyColumns,
                              const QVariantList& key)
{
    QStringList where;
    for (int k = 0; k < keyColumns.size(); ++k)
        where << keyColumns[k] + QStringLiteral("=:K") + QString::number(k);
    // The lock holds the row as an update would, without changing it, until transaction t ends.
    const QString sql = QStringLiteral("select * from ") + table + QStringLiteral(" where ") +
                        where.join(QStringLiteral(" and ")) + QStringLiteral(" with lock");
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        try {
            Statement q(*this, t, sql);
            for (int k = 0; k < key.size(); ++k)
                q.setParam(QStringLiteral("K") + QString::number(k), key[k]);
            q.execute();
            QVariantMap row;
            if (!q.eof()) {
                const std::vector<Column>& columns = q.columns();
                for (size_t c = 0; c < columns.size(); ++c)
                    row.insert(columns[c].name.toUpper(), q.value(int(c)));
            }
            // Every row the key names is locked as it is fetched.
            while (!q.eof())
                q.next();
            q.close();
            return row;
        } catch (const Error& e) {
            // Another user's write in progress on the row: it is waited for a
            // few seconds (the statement alone is undone; the write goes on).
            if (e.failure() != Failure::LockConflict || waited.elapsed() >= lockWaitMs_)
                throw;
            QThread::msleep(50);
        }
    }
}

// Builds one subquery per refusing link and reads the results back by position. Links with no rows
// are returned too, with a count of 0, so the caller has to look at the counts and not at whether
// the list is empty.
std::vector<Database::OwnedCount> Database::countOwnedRows(Transaction& t, const QString& ownerTable,
                                                           const QVariantMap& ownerRow)
{
    // Every refusing link counted in one statement.
    std::vector<OwnedCount> out;
    QStringList counts;
    QVariantMap matches;
    for (const auto& [item, link] : linksTo(ownerTable)) {
        if (link.onDelete != OnOwnerDelete::Refuses)
            continue;
        // All links share one statement here, so each needs a match parameter of its own:
        // LINK_MATCH0, LINK_MATCH1 and so on. The owner's columns can share theirs, as they have
        // the same value in every subquery.
        const QString match = QStringLiteral("LINK_MATCH") + QString::number(out.size());
        const QString where = linkCondition(link, ownerRow, match);
        // An owner that names nothing still gets a literal 0, which keeps column i of the result
        // in step with out[i].
        counts << (where.isEmpty() ? QStringLiteral("0")
                                   : QStringLiteral("(select count(*) from ") + item + QStringLiteral(" T where ") +
                                         where + QStringLiteral(")"));
        if (!link.matchColumn.isEmpty())
            matches.insert(match, link.matchValue);
        out.push_back({item, link.label, 0});
    }
    // With no refusing link the select list would be empty and the statement invalid.
    if (out.empty())
        return out;
    // RDB$DATABASE holds exactly one row, so the counts come back as a single row.
    Statement q(*this, t, QStringLiteral("select ") + counts.join(QStringLiteral(", ")) +
                              QStringLiteral(" from RDB$DATABASE"));
    bindOwnerRow(q, ownerRow, matches);
    q.execute();
    for (size_t i = 0; i < out.size(); ++i)
        out[i].count = q.value(int(i)).toLongLong();
    q.close();
    return out;
}

// Moves the item rows from the owner's stored number to its new one, then compares the rows that
// named the owner before with those that name it now. Both maps need upper-case names, and newRow
// needs all the owner columns of a link: if one is missing there, every row found before counts as
// left.
std::vector<Database::CarriedRows> Database::carryRenumbered(Transaction& t, const QString& ownerTable,
                                                             const QVariantMap& storedRow, const QVariantMap& newRow)
{
    std::vector<CarriedRows> out;
    const QString owner = ownerTable.toUpper();
    QStringList number; // the columns of the number that are not the row's key
    for (const Renumbering& r : renumberings_)
        if (r.table == owner)
            for (const QString& c : r.numberColumns)
                if (!r.keyColumns.contains(c) && !number.contains(c))
                    number << c;
    if (number.isEmpty())
        return out;
    const QString match = QStringLiteral("LINK_MATCH");
    for (const auto& [item, link] : linksTo(owner)) {
        // A link that names the owner by other columns than the changed number's still holds after
        // the change.
        if (std::none_of(link.ownerColumns.begin(), link.ownerColumns.end(),
                         [&](const QString& c) { return number.contains(c); }))
            continue;
        const QVariantMap matches{{match, link.matchValue}};
        const QString storedWhere = linkCondition(link, storedRow, match);
        // Taken before the updates: afterwards the stored number no longer leads to the moved
        // rows.
        const QSet<QByteArray> own = placesOf(*this, t, item, storedWhere, storedRow, matches);
        // Each set of the item's columns naming the owner takes the new
        // number where it names the stored one.
        for (const QStringList* columns : {&link.itemColumns, &link.alsoItemColumns}) {
            if (own.isEmpty() || columns->isEmpty() || columns->size() != link.ownerColumns.size())
                continue;
            // The condition is narrowed to one set of columns, so that a row is changed only where
            // it names this owner. With 17 becoming 21, a row holding 17 in the first set and 8 in
            // the second keeps its 8.
            Owner one = link;
            one.itemColumns = *columns;
            one.alsoItemColumns.clear();
            const QString where = linkCondition(one, storedRow, match);
            QStringList sets;
            QVariantMap values;
            for (int k = 0; k < columns->size(); ++k) {
                const QString& c = link.ownerColumns[k];
                if (!number.contains(c) || !newRow.contains(c) ||
                    newRow.value(c).toString().trimmed() == storedRow.value(c).toString().trimmed())
                    continue;
                // The new value needs a parameter of its own, because the condition already uses
                // the column's name for the stored value.
                const QString param = QStringLiteral("CARRY") + QString::number(k);
                sets << columns->at(k) + QStringLiteral("=:") + param;
                values.insert(param, newRow.value(c));
            }
            if (sets.isEmpty() || where.isEmpty())
                continue;
            Statement u(*this, t,
                        QStringLiteral("update ") + item + QStringLiteral(" T set ") + sets.join(QStringLiteral(", ")) +
                            QStringLiteral(" where ") + where);
            // This binds every parameter of the statement, the CARRY ones to an invalid value, so
            // the new values must be set after it; in the other order they would be wiped.
            bindOwnerRow(u, storedRow, matches);
            for (auto it = values.constBegin(); it != values.constEnd(); ++it)
                u.setParam(it.key(), it.value());
            u.execute();
            u.close();
        }
        const QSet<QByteArray> now = placesOf(*this, t, item, linkCondition(link, newRow, match), newRow, matches);
        CarriedRows c{item, link.label, 0, 0};
        // Left rows named the stored number but do not name the new one; taken rows name the new
        // number though they were not this owner's before. If rows a, b were the owner's and b, c
        // are now, one is left and one is taken.
        for (const QByteArray& p : own)
            if (!now.contains(p))
                ++c.left;
        for (const QByteArray& p : now)
            if (!own.contains(p))
                ++c.taken;
        out.push_back(std::move(c));
    }
    return out;
}

// Removes the rows of the links declared Removed and returns how many went. It goes one level
// deep: what belongs to the removed rows is not followed here.
qint64 Database::deleteOwnedRows(Transaction& t, const QString& ownerTable, const QVariantMap& ownerRow)
{
    qint64 deleted = 0;
    for (const auto& [item, link] : linksTo(ownerTable)) {
        if (link.onDelete != OnOwnerDelete::Removed)
            continue;
        // Each link has a statement to itself, so one name for the match parameter is enough,
        // unlike in countOwnedRows.
        const QString where = linkCondition(link, ownerRow, QStringLiteral("LINK_MATCH"));
        if (where.isEmpty())
            continue;
        Statement q(*this, t, QStringLiteral("delete from ") + item + QStringLiteral(" T where ") + where);
        bindOwnerRow(q, ownerRow, {{QStringLiteral("LINK_MATCH"), link.matchValue}});
        q.execute();
        // A row reached by two links is counted once, since the first delete has already taken it.
        deleted += q.rowsAffected();
        q.close();
    }
    return deleted;
}

} // namespace db
