// The write of one document carried from a portable copy: its own row, its
// items and the rows it brings, everything they name written as the main
// database names it (portablecarried.h).
#include "service/portabletransfer.h"

#include "adminpractice/caserenumber.h"
#include "objects/objectidentity.h"
#include "schema/ownership.h"
#include "service/portabletransfer_p.h"

#include <QRegularExpression>
#include <algorithm>

namespace portable {

using namespace transfer_detail;

namespace {

// Tells whether a value refers to no row: null, invalid, blank and a numeric zero do not, so "0"
// and " 0 " name nothing while "-1" and "A12" do. officeKey() and officeNumber() pass such values
// on unchanged instead of looking them up.
bool namesNothing(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return true;
    const QString text = v.toString().trimmed();
    bool number = false;
    const qint64 n = text.toLongLong(&number);
    return text.isEmpty() || (number && n == 0);
}

// The columns whose change is no change of the row itself: its keys and the
// number of its object (which a change of the object's kind renews).
QStringList notItsChange(const CarriedTable& t)
{
    // The list serves changedSince() alone. The merges skip just ID_RAION and the key, so a link
    // that the copy changed can still be written there.
    QStringList skip{QStringLiteral("ID_RAION"), t.key};
    for (const CarriedColumn& c : t.columns)
        if (c.kind == ColumnKind::ObjectNumber || c.kind == ColumnKind::Link)
            skip << c.column;
    return skip;
}

// The row without the columns given.
RowValues without(const RowValues& row, const QStringList& columns)
{
    // Names and values are parallel lists, so both are appended together; dropping only one would
    // shift every later value to a wrong column.
    RowValues out;
    for (int i = 0; i < row.names.size(); ++i) {
        if (columns.contains(row.names[i]))
            continue;
        out.names << row.names[i];
        out.values.push_back(row.values[size_t(i)]);
    }
    return out;
}

// "12 за 2026 год": a case's number as the report names it.
QString caseNumberText(const RowValues& r)
{
    return textOf(r, "NOM") + QStringLiteral(" за ") + textOf(r, "NOM_GOD") + QStringLiteral(" год");
}

} // namespace

// Brings the copy's changes to one row of the main database. mergeRow() sets the copy's row, the
// main row and the base against each other and gives the columns to write and those in clash. The
// copy's row must already have passed through mapped(), since its values are written as they
// stand.
RowMerge Transfer::mergeInto(const QString& table, const QString& keyColumn, const RowValues& copy,
                             const RowValues& main, const QVariant& mainKey, const QStringList& skip,
                             const QString& label)
{
    // The base is looked up under the copy's own key, which mapped() leaves in the row; the update
    // further down goes to mainKey, which may be another number.
    const RowMerge m =
        mergeRow(copy, main, baseOf(table, copy.value(QStringLiteral("ID_RAION")), copy.value(keyColumn)), skip);
    if (!m.write.isEmpty()) {
        // An owner a written column names is checked as the row's own save in the office checks it.
        checkOwners(
            table, label,
            [&](const QString& column) { return m.write.contains(column) ? copy.value(column) : main.value(column); },
            [&](const QString& column) { return m.write.contains(column); });
        // Columns A and B give "A=:V1,B=:V2". The parameters are bound below in the same order,
        // counted from 1, so both loops must walk m.write alike.
        QStringList sets;
        for (int i = 0; i < m.write.size(); ++i)
            sets << m.write[i] + QStringLiteral("=:V%1").arg(i + 1);
        db::Statement& q = mainStatement(QStringLiteral("update ") + table + QStringLiteral(" set ") +
                                         sets.join(QLatin1Char(',')) + QStringLiteral(" where ID_RAION=:WR and ") +
                                         keyColumn + QStringLiteral("=:WK"));
        for (int i = 0; i < m.write.size(); ++i)
            q.setParam(QStringLiteral("V%1").arg(i + 1), copy.value(m.write[i]));
        q.setParam(QStringLiteral("WR"), main.value(QStringLiteral("ID_RAION")));
        q.setParam(QStringLiteral("WK"), mainKey);
        q.execute();
    }
    // Clashing columns are reported even when others of the same row were written: the update and
    // the clash line do not exclude each other.
    if (!m.clashes.isEmpty())
        clashes_ << label + QStringLiteral(": ") + m.clashes.join(QStringLiteral(", "));
    return m;
}

// Carries a row that both databases hold, never inserting one. The result is 1, 0 or -1 as told at
// the end, and 0 also when either side lacks the row; a caller that must tell these apart passes
// found. The table must be a declared one, because its declaration is used without a test.
int Transfer::carryRow(const QString& table, const QVariant& copyKey, const QVariant& mainKey, bool withItems,
                       bool* found)
{
    const CarriedTable& t = *carriedTable(table);
    // Set to false before the first early return, so it turns true only when both rows were read.
    if (found)
        *found = false;
    const std::vector<RowValues> rows =
        readPortableRows(QStringLiteral("select * from ") + table + QStringLiteral(" where ID_RAION=:R and ") + t.key +
                             QStringLiteral("=:K"),
                         {{QStringLiteral("R"), own_}, {QStringLiteral("K"), copyKey}});
    if (rows.empty())
        return 0;
    // A row gone from the main database is left gone: nothing is written and no base is kept for
    // it.
    const RowValues main = readMainRow(table, t.key, own_, mainKey);
    if (main.names.isEmpty())
        return 0;
    if (found)
        *found = true;
    const QString label = rowLabel(table, main, QString());
    // Registered before anything is mapped, so that items and links naming this document resolve
    // to mainKey through officeKey().
    if (t.role == CarriedRole::Document)
        writeKeys_[{table, copyKey.toLongLong()}] = mainKey.toLongLong();
    // A document brought along by a copy of an earlier build brings the office's items as themselves.
    if (withItems && t.role == CarriedRole::Document && !built_.recorded(table) &&
        carriedKey(table, own_, copyKey) == 0 && copyKey.toLongLong() == mainKey.toLongLong() &&
        earlierDocument(table, rows.front()) == Earlier::Office)
        takeAsBuilt(table, rows.front());
    // Two forms of the row are used from here on: rows.front() with the copy's own keys, by which
    // its items are found in the copy, and this one with the main database's keys, which is
    // written.
    const RowValues copy = mapped(table, rows.front(), baseOf(table, own_, copyKey), label);
    const RowMerge m = mergeInto(table, t.key, copy, main, mainKey, {QStringLiteral("ID_RAION"), t.key}, label);
    // A document brought along brings its items.
    if (withItems)
        carryItems(table, rows.front(), copy, mainKey.toLongLong(), label, nullptr, false);
    // For a document the base also holds the keys of its items, so that an item added or removed
    // later shows as a change of the document.
    const RowValues base = t.role == CarriedRole::Document ? withItemKeys(table, copy, copyKey) : copy;
    keepBase(table, own_, copyKey, &base, &rows.front());
    // Counted updated when a change of the copy was written, not updated when
    // only what both changed was there, not at all when nothing changed.
    return !m.write.isEmpty() ? 1 : !m.clashes.isEmpty() ? 0 : -1;
}

// Takes an object number changed in the copy to the main database and returns true only when it
// was changed there. With 100 in the base, copy 200 and office 100 carries 200; copy 100 returns
// false whatever the office has; copy 200 and office 300 throws. writeDocument() calls it before
// writing the document, so a throw stops that write early.
bool Transfer::settleObjectNumber(const RowValues& doc)
{
    const QVariant number = doc.value(QStringLiteral("COD_IDENT"));
    if (number.isNull() || number.toString().trimmed().isEmpty())
        return false;
    const std::vector<RowValues> cards =
        readPortableRows(QStringLiteral("select * from OBJCT where ID_RAION=:R and COD_IDENT=:C"),
                         {{QStringLiteral("R"), own_}, {QStringLiteral("C"), number}});
    if (cards.empty())
        return false;
    const RowValues& copy = cards.front();
    const QVariant objctCod = copy.value(QStringLiteral("OBJCT_COD"));
    // The object is sought by OBJCT_COD and not by its number, since the number is the very thing
    // that may differ.
    const RowValues main = readMainRow(QStringLiteral("OBJCT"), QStringLiteral("OBJCT_COD"), own_, objctCod);
    if (main.names.isEmpty())
        return false;
    const QVariant officeNumber = main.value(QStringLiteral("COD_IDENT"));
    const QVariant copyNumber = copy.value(QStringLiteral("COD_IDENT"));
    // A further document of the same object ends here once the number carried with the first one
    // stands in the main database.
    if (officeNumber.toString() == copyNumber.toString())
        return false;
    // Only a number the copy changed and the office did not is carried (a
    // copy that kept no base cannot tell: its document is checked as it is).
    // One only the office changed is the number the document is written with.
    const std::optional<BaseRow> base = baseOf(QStringLiteral("OBJCT"), own_, objctCod);
    if (!base || base->holds(QStringLiteral("COD_IDENT"), copyNumber))
        return false;
    const QString name = QStringLiteral("идентификационный номер ЭКНД «") + textOf(main, "OBJCT_NAME") +
                         QStringLiteral("» изменён в мобильной базе");
    if (!base->holds(QStringLiteral("COD_IDENT"), officeNumber))
        throw db::Error(name + QStringLiteral(" на ") + copyNumber.toString() +
                        QStringLiteral(", а в основной базе на ") + officeNumber.toString());
    const QString what = name + QStringLiteral(" с ") + officeNumber.toString() + QStringLiteral(" на ") +
                         copyNumber.toString();
    // The kind group goes with it unless the office changed that.
    const QVariant group =
        base->holds(QStringLiteral("VAGN"), main.value(QStringLiteral("VAGN"))) ? copy.value(QStringLiteral("VAGN"))
                                                                               : QVariant();
    try {
        // The office's current number is passed along with the new one. The group is an invalid
        // QVariant when the office changed VAGN itself, and then the base below keeps its VAGN
        // too.
        objects::carryObjectNumber(main_, mainWrite_, own_, objctCod, officeNumber.toString(),
                                   copyNumber.toString(), group);
    } catch (const db::Error& e) {
        // A lock conflict or a lost connection says nothing about the number, so it goes on
        // unchanged; other errors are wrapped in a sentence that names the object and both
        // numbers.
        if (e.failure() == db::Failure::LockConflict || connectionLost(e))
            throw;
        throw db::Error(what + QStringLiteral(", но в основной базе его изменить нельзя: ") +
                        withoutFullStop(e.message()));
    }
    // The copy's base knows the number (and group) carried; the card's other changes are still its own.
    BaseRow carried = *base;
    carried.replace(QStringLiteral("COD_IDENT"), officeNumber, copyNumber);
    if (group.isValid())
        carried.replace(QStringLiteral("VAGN"), main.value(QStringLiteral("VAGN")), group);
    pendingBase_.push_back({QStringLiteral("OBJCT"), own_, objctCod, carried.bytes()});
    // numbers_ remembers which office number belongs to each number of the copy. The renumbering
    // makes those answers stale, and a mapping done after it would write the old number.
    numbers_.clear();
    return true;
}

// Settles the number of a case already in the main database and returns the columns the caller
// must leave out of its own write. With 12 in the base, copy 12 and office 15 keeps 15; copy 14
// and office 12 is renumbered to 14; copy 14 and office 15 is a clash. With whole set the base is
// not asked and a differing number of the copy is tried at once.
QStringList Transfer::settleCaseNumber(const RowValues& doc, qint64 key, const std::optional<BaseRow>& base,
                                       bool whole, const QString& number, const QString& label)
{
    QStringList own;
    for (const CarriedColumn& c : carriedTable(schema::kCaseTable)->columns)
        if (c.kind == ColumnKind::OwnNumber)
            own << c.column;
    QStringList skip = own;
    const QVariant raion = doc.value(QStringLiteral("ID_RAION"));
    const RowValues main = readMainRow(schema::kCaseTable, QStringLiteral("UNI"), raion, key);
    if (main.names.isEmpty())
        return skip; // the write of the row finds it gone
    QStringList differ;
    for (const QString& c : own)
        if (doc.value(c).toString().trimmed() != main.value(c).toString().trimmed())
            differ << c;
    if (differ.isEmpty())
        return skip;
    // False without a base. A merge of a case with no base therefore reports a differing number as
    // a clash instead of choosing a side.
    const auto holdsNumber = [&](const RowValues& r) {
        return base && std::all_of(own.begin(), own.end(), [&](const QString& c) { return base->holds(c, r.value(c)); });
    };
    if (!whole && holdsNumber(doc))
        return skip; // the office's number
    // A resolution numbered by its case's number on both sides is the number's to follow.
    const auto byItsNumber = [](const RowValues& r) {
        const QString nom = textOf(r, "NOM");
        return !nom.isEmpty() && textOf(r, "NOM1") == nom && textOf(r, "NUM_POST") == nom;
    };
    // With NOM, NOM1 and NUM_POST all 12 on one side and all 14 on the other, the two resolution
    // columns are left out of the merge. If either side numbers its resolution separately, they
    // are merged like other columns.
    if (byItsNumber(doc) && byItsNumber(main))
        skip << QStringLiteral("NOM1") << QStringLiteral("NUM_POST");
    // The number was changed on both sides, or there is no base to tell: the office's stays and
    // the differing columns are named in the report.
    if (!whole && !holdsNumber(main)) {
        clashes_ << label + QStringLiteral(": ") + differ.join(QStringLiteral(", "));
        return skip;
    }
    const QString head = QStringLiteral(" Протокол № ") + number;
    // The savepoint lets a refused renumbering be undone alone, while whatever this transaction
    // wrote before it stays.
    db::Statement& mark = mainStatement(QStringLiteral("savepoint CASE_NUMBER"));
    mark.execute();
    try {
        // The last argument holds the number just read from the main database, so the call knows
        // which number it is replacing.
        adminpractice::carryCaseNumber(main_, mainWrite_,
                                       {{QStringLiteral("ID_RAION"), raion},
                                        {QStringLiteral("UNI"), key},
                                        {QStringLiteral("NOM"), doc.value(QStringLiteral("NOM"))},
                                        {QStringLiteral("NOM_GOD"), doc.value(QStringLiteral("NOM_GOD"))}},
                                       {{QStringLiteral("NOM"), main.value(QStringLiteral("NOM"))},
                                        {QStringLiteral("NOM_GOD"), main.value(QStringLiteral("NOM_GOD"))}});
        notes_ += head + QStringLiteral(" - номер дела в основной базе изменён, как в мобильной базе: был ") +
                  caseNumberText(main) + QStringLiteral(", стал ") + caseNumberText(doc) + QLatin1Char(';');
    } catch (const db::ConflictError&) {
        throw; // another user changed the number meanwhile: the document stays marked
    } catch (const db::Error& e) {
        // These errors leave the function, so the document is not written with a number left
        // undecided. Any other error is taken as a refusal of the number alone.
        if (e.failure() == db::Failure::LockConflict || connectionLost(e) ||
            e.message() == adminpractice::kCaseNumberBusy)
            throw;
        // The number is refused: the case keeps the office's, its other changes go on.
        mainStatement(QStringLiteral("rollback to savepoint CASE_NUMBER")).execute();
        // The message becomes a clause after a colon: its ending kCaseNotSaved and the full stop
        // are cut and the first letter is made small. An empty rest is tested before its first
        // letter is touched.
        QString why = e.message();
        if (why.endsWith(adminpractice::kCaseNotSaved))
            why.chop(adminpractice::kCaseNotSaved.size());
        why = withoutFullStop(why);
        if (!why.isEmpty())
            why[0] = why[0].toLower();
        notes_ += head + QStringLiteral(" - номер дела ") + caseNumberText(doc) +
                  QStringLiteral(", присвоенный в мобильной базе, в основной базе не присвоен: ") + why +
                  QStringLiteral(". В основной базе дело осталось под номером ") + caseNumberText(main) +
                  QLatin1Char(';');
    }
    // The list is the same whether the number was changed or refused: in both cases the row's own
    // update must not write the number again.
    return skip;
}

// Translates an object number of the copy into the one the main database has now. An empty
// optional means the object has no card there. A number that names nothing, that does not belong
// to exactly one card of the copy, or that comes from a copy without a record of its build, is
// returned as it is.
std::optional<QVariant> Transfer::officeNumber(const QVariant& number)
{
    if (namesNothing(number))
        return number;
    const QString text = number.toString();
    // The cache also holds empty answers, so an object known to be absent is not looked up again.
    const auto cached = numbers_.find(text);
    if (cached != numbers_.end())
        return cached->second;
    std::optional<QVariant> out = number;
    // The object the copy names by this number, known by its key.
    const std::vector<RowValues> cards =
        readPortableRows(QStringLiteral("select OBJCT_COD from OBJCT where ID_RAION=:R and COD_IDENT=:C"),
                         {{QStringLiteral("R"), own_}, {QStringLiteral("C"), number}});
    // With two cards under one number it cannot be told which is meant, so the number is left
    // alone.
    if (cards.size() == 1 && built_.recorded(QStringLiteral("OBJCT"))) {
        const QVariant objctCod = cards.front().value(QStringLiteral("OBJCT_COD"));
        const std::optional<QVariant> key = officeKey(QStringLiteral("OBJCT"), own_, objctCod);
        const RowValues main =
            key ? readMainRow(QStringLiteral("OBJCT"), QStringLiteral("OBJCT_COD"), own_, *key) : RowValues();
        if (main.names.isEmpty())
            out.reset(); // the copy made it, or the office deleted it
        else
            out = main.value(QStringLiteral("COD_IDENT"));
    }
    numbers_[text] = out;
    return out;
}

// Translates a key of the copy into the main database's, or gives an empty optional for a row the
// copy added and nobody carried. A row the copy was built with keeps its key, say 77. One added as
// 501 and carried as 9007 gives 9007; added and not carried, it gives nothing.
std::optional<QVariant> Transfer::officeKey(const QString& target, const QVariant& raion, const QVariant& key)
{
    if (namesNothing(key))
        return key;
    // Asked first because keys given during the current write outrank the recorded ones: a
    // document written again after its deletion has a new key here while the record may still name
    // the old one.
    const auto given = writeKeys_.find({target, key.toLongLong()});
    if (given != writeKeys_.end())
        return QVariant(given->second);
    const CarriedTable* t = carriedTable(target);
    // Only tables with a generator are asked for a carried key; rows of the others are known by
    // the key they were built with.
    if (t && !t->generator.isEmpty()) {
        const qint64 carried = carriedKey(target, raion, key);
        if (carried != 0)
            return QVariant(carried);
    }
    // A copy that recorded nothing at its build names rows as they are.
    if (!built_.recorded(target) || built_.has(target, raion, key))
        return key;
    return std::nullopt;
}

// Makes the sentence for a name that cannot be resolved, with one of three endings: the row is not
// found, it is a document the user can mark for transfer too, or it was added in the copy and is
// of a kind that is not carried.
QString Transfer::uncarriedText(const QString& label, const QString& column, const QString& target,
                                const QVariant& key)
{
    const BuiltTable* b = builtTable(target);
    const QString where = label + QStringLiteral(", ") + column + QStringLiteral(": ");
    std::vector<RowValues> rows;
    if (b)
        rows = readPortableRows(QStringLiteral("select * from ") + target + QStringLiteral(" where ") + b->raionColumn +
                                    QStringLiteral("=:R and ") + b->keyColumn + QStringLiteral("=:K"),
                                {{QStringLiteral("R"), own_}, {QStringLiteral("K"), key}});
    const QString caption = b ? b->caption : target;
    if (rows.empty())
        return where + caption + QLatin1Char(' ') + key.toString() + QStringLiteral(" нет ни в мобильной, ни в основной базе");
    if (docTable(target))
        return where + QStringLiteral("документ «") + rowLabel(target, rows.front(), QString()) +
               QStringLiteral("» из мобильной базы ещё не перенесён в основную базу: отметьте для передачи и его");
    return where + caption + QLatin1Char(' ') + key.toString() +
           QStringLiteral(" добавлена в мобильной базе и в основную базу не переносится");
}

// Returns the row with its references rewritten from the copy's keys and numbers to the main
// database's; its own key stays the copy's. When missing is given, a document's absent inspection
// or object is noted there and the caller decides; otherwise an absent inspection can end in
// NamesUncarried. With numbers false, object numbers are left as they are, as the checks for
// changes need.
RowValues Transfer::mapped(const QString& table, const RowValues& row, const std::optional<BaseRow>& base,
                           const QString& label, QStringList* missing, bool numbers)
{
    RowValues out = row;
    const CarriedTable* t = carriedTable(table);
    if (!t)
        return out;
    const QVariant raion = row.value(QStringLiteral("ID_RAION"));
    // A name the main database cannot resolve: kept when it is what the row
    // named already and the copy made nothing under it; otherwise the row
    // names what neither database has.
    auto unresolved = [&](const CarriedColumn& c, const QVariant& v, bool heldBefore) {
        // Looks whether the copy itself has the row named. If it does, an old name is no excuse,
        // because the copy has since made a row under that key.
        const BuiltTable* b = builtTable(c.target);
        const bool copyHasIt =
            b && !readPortableRows(QStringLiteral("select first 1 1 from ") + c.target + QStringLiteral(" where ") +
                                       b->raionColumn + QStringLiteral("=:R and ") + b->keyColumn +
                                       QStringLiteral("=:K"),
                                   {{QStringLiteral("R"), own_}, {QStringLiteral("K"), v}})
                      .empty();
        // Returning quietly leaves the value as it is: a name that led nowhere before the copy was
        // used is not held against the document.
        if (heldBefore && !copyHasIt)
            return;
        throw NamesUncarried{c.target, v.toLongLong(), uncarriedText(label, c.column, c.target, v)};
    };
    for (int i = 0; i < out.names.size(); ++i) {
        const CarriedColumn* c = t->column(out.names[i]);
        if (!c)
            continue; // a column the declaration does not know is a value
        // A reference into out, so assigning to v changes the returned row. heldBefore is taken
        // first, while v still holds the copy's value.
        QVariant& v = out.values[size_t(i)];
        const bool heldBefore = base && base->holds(c->column, v);
        switch (c->kind) {
        case ColumnKind::Link:
        case ColumnKind::RowKey: {
            const std::optional<QVariant> k = officeKey(c->target, raion, v);
            if (k) {
                // writeKeys_ is consulted inside officeKey(), so a link to a document registered
                // in this write already gets its new key here.
                v = *k;
            } else if (missing && t->role == CarriedRole::Document && c->target == schema::kInspectionTable) {
                *missing << schema::kInspectionTable; // the document's own check says so
            } else {
                unresolved(*c, v, heldBefore);
            }
            break;
        }
        case ColumnKind::KeyList: {
            // An empty list is left as it is and never reaches the check of its form.
            if (namesNothing(v) || v.toString().trimmed().isEmpty())
                break;
            // "(-1,12,40)" and "( 5 )" pass; "12,40" and "()" do not.
            static const QRegularExpression list(QStringLiteral("^\\(\\s*-?\\d+(\\s*,\\s*-?\\d+)*\\s*\\)$"));
            const QString text = v.toString().trimmed();
            if (!list.match(text).hasMatch()) {
                // A list out of form that the base already holds was not written by the copy's
                // user, so it stays; a new one refuses the document.
                if (heldBefore)
                    break;
                throw db::Error(label + QStringLiteral(", ") + c->column +
                                QStringLiteral(": список номеров записан не по форме «(-1,номер,...)»: ") + text);
            }
            QList<qint64> keys;
            for (qint64 n : keyListNumbers(text)) {
                // Zero and negative entries such as the leading -1 name no row and are kept in
                // their places. With 40 carried as 905, the entries -1, 12, 40 become -1, 12, 905.
                if (n <= 0) {
                    keys << n;
                    continue;
                }
                const std::optional<QVariant> k = officeKey(c->target, raion, n);
                // With false as its last argument the lambda always throws, so a key that cannot
                // be resolved never gets into the rewritten list, even when the list is an old
                // one.
                if (!k)
                    unresolved(*c, n, false);
                keys << (k ? k->toLongLong() : n);
            }
            v = keyListText(keys);
            break;
        }
        case ColumnKind::ObjectNumber: {
            if (!numbers)
                break;
            // An object absent from the main database is noted only for the document's own
            // COD_IDENT and only when missing is given; otherwise the number stays as the copy has
            // it.
            const std::optional<QVariant> n = officeNumber(v);
            if (n)
                v = *n;
            else if (missing && t->role == CarriedRole::Document && c->column == QLatin1String("COD_IDENT"))
                *missing << schema::kObjectTable;
            break;
        }
        case ColumnKind::Value:
            // An organisation named by its INN, an inspector by his short name:
            // a value the copy wrote names the row as the office names it now.
            if (!heldBefore)
                v = officeName(namedByValue(table, c->column), raion, v, label, c->column);
            break;
        // These columns pass unchanged. The new key is handed to insertRow() separately, and the
        // number of a case already carried is settled by settleCaseNumber().
        case ColumnKind::Raion:
        case ColumnKind::Key:
        case ColumnKind::OwnNumber:
        case ColumnKind::Reference:
        case ColumnKind::Stamp: break;
        }
    }
    return out;
}

// Adds to the row, for each kind of item linked by key, the keys its items have in the copy.
// Comparing such rows shows an item added or removed even when no column of the document changed.
// copyKey must be the copy's key, since the items are read from the copy.
RowValues Transfer::withItemKeys(const QString& table, RowValues row, const QVariant& copyKey)
{
    for (const CarriedTable* item : itemsOf(table)) {
        // Items without a link column are not tied to the document by its key, so they are not
        // part of this comparison.
        if (item->link.isEmpty())
            continue;
        const std::vector<RowValues> items = readPortableRows(
            QStringLiteral("select ") + item->key + QStringLiteral(" from ") + item->table +
                QStringLiteral(" where ID_RAION=:R and ") + item->link + QStringLiteral("=:D"),
            {{QStringLiteral("R"), row.value(QStringLiteral("ID_RAION"))}, {QStringLiteral("D"), copyKey}});
        QList<qint64> keys;
        for (const RowValues& i : items)
            keys << i.value(item->key).toLongLong();
        addItemKeys(row, item->table, keys);
    }
    return row;
}

// Builds the condition that finds a document's items, with its parameters. It serves both
// databases: copyItems() passes the document as the copy has it, carryItems() the one as it stands
// in the main database. The queries must name the item table T.
Transfer::ItemRows Transfer::itemRows(const CarriedTable& item, const RowValues& doc)
{
    ItemRows out;
    if (!item.link.isEmpty()) {
        out.where = QStringLiteral("T.ID_RAION=:R and T.") + item.link + QStringLiteral("=:D");
        out.params = {{QStringLiteral("R"), doc.value(QStringLiteral("ID_RAION"))},
                      {QStringLiteral("D"), doc.value(carriedTable(item.document)->key)}};
        return out;
    }
    // Named as the declaration of owners links it to its document; the
    // condition's parameters take the document's columns.
    const db::Database::Owner& link = schema::declaredLink(item.table, item.document);
    QStringList where;
    // Item column A tied to owner column B gives "T.A=:B"; the parameter bears the name of the
    // document's column and is filled from it below.
    for (qsizetype i = 0; i < link.itemColumns.size(); ++i)
        where << QStringLiteral("T.") + link.itemColumns[i] + QStringLiteral("=:") + link.ownerColumns[i];
    // Its value comes from the declaration, not from the document. It is inserted before the scan
    // below, which leaves parameters that are already there alone.
    if (!link.matchColumn.isEmpty()) {
        where << QStringLiteral("T.") + link.matchColumn + QStringLiteral("=:LINK_MATCH");
        out.params.insert(QStringLiteral("LINK_MATCH"), link.matchValue);
    }
    if (!link.rowsCondition.isEmpty())
        where << QLatin1Char('(') + link.rowsCondition + QLatin1Char(')');
    out.where = where.join(QStringLiteral(" and "));
    // The finished text is scanned, so parameters inside rowsCondition are found as well. Each
    // name must be a column of the document, from which its value is taken.
    static const QRegularExpression param(QStringLiteral(":(\\w+)"));
    for (auto it = param.globalMatch(out.where); it.hasNext();) {
        const QString name = it.next().captured(1);
        if (!out.params.contains(name))
            out.params.insert(name, doc.value(name));
    }
    return out;
}

std::vector<RowValues> Transfer::copyItems(const CarriedTable& item, const RowValues& doc)
{
    const ItemRows rows = itemRows(item, doc);
    std::vector<RowValues> out =
        readPortableRows(QStringLiteral("select * from ") + item.table + QStringLiteral(" T where ") + rows.where +
                             QStringLiteral(" order by T.") + item.key,
                         rows.params);
    // The rows come in the order of their keys, so for such a table the one with the lowest key is
    // kept.
    if (item.firstOnly && out.size() > 1)
        out.resize(1);
    return out;
}

// Tells whether the copy changed a document or its items since the base was kept. writeDocument()
// asks it when the main database no longer has the document: the answer decides between leaving it
// deleted and writing it again.
bool Transfer::documentChanged(const QString& table, const RowValues& doc, const std::optional<BaseRow>& base)
{
    // Without a base nothing can be compared, and the document counts as changed, so it is written
    // again rather than dropped unseen.
    if (!base)
        return true;
    const CarriedTable& t = *carriedTable(table);
    const QString label = rowLabel(table, doc, QString());
    const QVariant copyKey = doc.value(t.key);
    // Object numbers are not translated, since notItsChange() leaves them out of the comparison
    // anyway. The item keys added here reveal linked items that the copy deleted, which the loop
    // below cannot meet.
    const RowValues row = withItemKeys(table, mapped(table, doc, base, label, nullptr, false), copyKey);
    if (changedSince(row, *base, notItsChange(t)))
        return true;
    for (const CarriedTable* item : itemsOf(table)) {
        for (const RowValues& r : copyItems(*item, doc)) {
            const QVariant key = r.value(item->key);
            const std::optional<BaseRow> itemBase = baseOf(item->table, doc.value(QStringLiteral("ID_RAION")), key);
            // An item without a base counts as a change; one with a base is compared column by
            // column after mapping.
            if (!itemBase ||
                changedSince(mapped(item->table, r, itemBase, rowLabel(item->table, r, label), nullptr, false),
                             *itemBase, notItsChange(*item)))
                return true;
        }
    }
    return false;
}

// Brings a document's items in two passes: first those the copy has, each merged, left deleted or
// inserted, then those in the main database that the copy no longer has. doc is the document as
// the copy holds it, docThere as the main database names it, and key its key there. fresh says the
// document was written anew, so items without a row there are inserted.
void Transfer::carryItems(const QString& table, const RowValues& doc, const RowValues& docThere, qint64 key,
                          const QString& docLabel, DocCounts* counts, bool fresh)
{
    const QVariant raion = doc.value(QStringLiteral("ID_RAION"));
    RowValues there = docThere;
    const CarriedTable& t = *carriedTable(table);
    // After an insert docThere still bears the copy's key; without this the main database would be
    // searched for the items of a wrong document.
    if (const qsizetype k = there.names.indexOf(t.key); k >= 0)
        there.values[size_t(k)] = key;
    for (const CarriedTable* item : itemsOf(table)) {
        const QStringList skip{QStringLiteral("ID_RAION"), item->key};
        // The document's items in the main database that came from the copy:
        // carried from it (by their keys there), or those it was built with.
        std::map<qint64, qint64> mainOf;
        {
            const ItemRows rows = itemRows(*item, there);
            // The left join gives C.PK_UNI, the item's key in the copy, for an item carried from
            // this copy and null for the rest.
            db::Statement& q = mainStatement(
                QStringLiteral("select T.") + item->key + QStringLiteral(", C.PK_UNI from ") + item->table +
                QStringLiteral(" T left join MOBILE_CARRIED C on C.COPY_ID=:COPY_ID and C.TABLE_NAME=:TABLE_NAME and "
                               "C.PK_ID_RAION=T.ID_RAION and C.MAIN_UNI=T.") +
                item->key + QStringLiteral(" where ") + rows.where);
            for (auto it = rows.params.begin(); it != rows.params.end(); ++it)
                q.setParam(it.key(), it.value());
            q.setParam(QStringLiteral("COPY_ID"), copyId_);
            q.setParam(QStringLiteral("TABLE_NAME"), item->table);
            // Fills mainOf from copy key to main key. Item 905 carried from 40 gives 40 to 905;
            // item 12 from the build gives 12 to 12. An item the office added itself enters under
            // neither rule, so the second pass cannot delete it.
            for (q.execute(); !q.eof(); q.next()) {
                const qint64 mainKey = q.value(0).toLongLong();
                if (!q.value(1).isNull())
                    mainOf[q.value(1).toLongLong()] = mainKey;
                else if (builtWith(item->table, raion, mainKey) && carriedKey(item->table, raion, mainKey) == 0)
                    mainOf[mainKey] = mainKey;
            }
            q.close();
        }
        // An item naming its document otherwise than by key (a representation
        // its case by number) names it as the main database has it, at its
        // number there; its base keeps what the copy names.
        const auto named = [&](RowValues row) {
            if (!item->link.isEmpty())
                return row;
            const db::Database::Owner& link = schema::declaredLink(item->table, item->document);
            for (qsizetype i = 0; i < link.itemColumns.size(); ++i)
                if (const qsizetype c = row.names.indexOf(link.itemColumns[i]); c >= 0)
                    row.values[size_t(c)] = there.value(link.ownerColumns[i]);
            return row;
        };
        // Writes the copy's row of an item the main database holds.
        auto merge = [&](const RowValues& r, qint64 mainKey, const QString& label) {
            // The base is kept for row, before named() puts in the main database's values, and
            // under the copy's key. The update itself goes to mainKey.
            const QVariant copyKey = r.value(item->key);
            const RowValues row = mapped(item->table, r, baseOf(item->table, raion, copyKey), label);
            const RowValues main = readMainRow(item->table, item->key, raion, mainKey);
            mergeInto(item->table, item->key, named(row), main, mainKey, skip, rowLabel(item->table, main, docLabel));
            keepBase(item->table, raion, copyKey, &row, &r);
        };
        std::set<qint64> kept;
        for (const RowValues& r : copyItems(*item, doc)) {
            const QVariant copyKey = r.value(item->key);
            // Noted before any branch leaves the loop, so the second pass does not take an item
            // handled here for one deleted in the copy.
            kept.insert(copyKey.toLongLong());
            const Identity id = identify(item->table, raion, copyKey);
            const QString label = rowLabel(item->table, r, docLabel);
            // The item has a known key and its row is there: its changes are merged in.
            if (id.mainKey != 0 && id.stored) {
                writeKeys_[{item->table, copyKey.toLongLong()}] = id.mainKey;
                merge(r, id.mainKey, label);
                continue;
            }
            // With fresh set this branch is passed over, and an item whose earlier row is gone is
            // inserted again together with its document.
            if (id.mainKey != 0 && !fresh) {
                // Carried before and deleted in the main database since: it stays deleted.
                const std::optional<BaseRow> base = baseOf(item->table, raion, copyKey);
                // An item the copy did not touch stays deleted without a word; one it changed, or
                // one without a base to tell by, is named in the report.
                if (!base || changedSince(mapped(item->table, r, base, label, nullptr, false), *base, notItsChange(*item)))
                    clashes_ << label + QStringLiteral(": изменено в мобильной базе, удалено в основной");
                keepBase(item->table, raion, copyKey, &r);
                continue;
            }
            // New, or written anew with its document.
            const qint64 itemKey = nextKey(item->generator);
            // Registered before the row is mapped, so that items handled later can name this one
            // by its new key.
            writeKeys_[{item->table, copyKey.toLongLong()}] = itemKey;
            // Mapped without a base, so no name is excused as an old one: a link that cannot be
            // resolved stops the write.
            const RowValues row = mapped(item->table, r, std::nullopt, label);
            Image image = imageOf(named(row));
            if (!item->link.isEmpty())
                image.set(item->link, key);
            insertRow(item->table, image, item->key, itemKey);
            // Ties the copy's key to the new one, so that a later transfer finds this row and
            // updates it instead of adding a second.
            recordCarried(item->table, raion, copyKey, itemKey);
            keepBase(item->table, raion, copyKey, &row, &r);
            if (counts && item->counted)
                ++counts->items;
        }
        // Items the copy deleted go, unless the office changed them meanwhile: then they
        // stay as the office's own. One the copy still has under another document
        // (a ground taken out of a case) is written as the copy has it.
        for (const auto& [copyKey, mainKey] : mainOf) {
            if (kept.count(copyKey))
                continue;
            // Sought by its key alone, whatever document it belongs to, which tells an item moved
            // to another document from one deleted.
            const std::vector<RowValues> moved =
                readPortableRows(QStringLiteral("select * from ") + item->table +
                                     QStringLiteral(" where ID_RAION=:R and ") + item->key + QStringLiteral("=:K"),
                                 {{QStringLiteral("R"), raion}, {QStringLiteral("K"), copyKey}});
            if (!moved.empty()) {
                merge(moved.front(), mainKey, rowLabel(item->table, moved.front(), docLabel));
                continue;
            }
            const RowValues main = readMainRow(item->table, item->key, raion, mainKey);
            const std::optional<BaseRow> base = baseOf(item->table, raion, copyKey);
            // skip holds only ID_RAION and the key here, so a changed link or object number in the
            // office's row counts as its change and saves the item from deletion. Without a base
            // the item is deleted.
            if (base && changedSince(main, *base, skip)) {
                clashes_ << rowLabel(item->table, main, docLabel) +
                                QStringLiteral(": удалено в мобильной базе, изменено в основной");
            } else {
                db::Statement& del = mainStatement(QStringLiteral("delete from ") + item->table +
                                                   QStringLiteral(" where ID_RAION=:R and ") + item->key +
                                                   QStringLiteral("=:K"));
                del.setParam(QStringLiteral("R"), raion);
                del.setParam(QStringLiteral("K"), mainKey);
                del.execute();
            }
            // Done on both paths: a row the office keeps is from now on not recorded as carried
            // from this copy, and the base for the copy's key goes too.
            db::Statement& forget = mainStatement(QStringLiteral(
                "delete from MOBILE_CARRIED where COPY_ID=:I and TABLE_NAME=:T and PK_ID_RAION=:R and PK_UNI=:U"));
            bindCarried(forget, item->table, raion, copyKey);
            forget.execute();
            keepBase(item->table, raion, copyKey, nullptr);
        }
    }
}

// Locks the case whose resolution this case shares. caseRow has the main database's keys, while
// named is the same reference as the copy writes it, needed for the lookup in pending_ and for the
// message.
void Transfer::lockResolution(const RowValues& caseRow, qint64 key, const QVariant& named, const QString& label)
{
    const QVariant resolution = caseRow.value(QStringLiteral("NUM_UNI"));
    // A case with no resolution, or one that refers to itself, has no other row to lock.
    if (namesNothing(resolution) || resolution.toLongLong() == key)
        return;
    // The case whose resolution it joins, carried by this transfer, gives it its resolution first.
    if (!lastRound_ && pending_.count({schema::kCaseTable, named.toLongLong()}))
        throw NamesUncarried{schema::kCaseTable, named.toLongLong(),
                             uncarriedText(label, QStringLiteral("NUM_UNI"), schema::kCaseTable, named)};
    schema::lockNamedOwner(main_, mainWrite_, schema::declaredLink(schema::kCaseTable, schema::kCaseTable),
                           {{QStringLiteral("ID_RAION"), caseRow.value(QStringLiteral("ID_RAION"))},
                            {QStringLiteral("NUM_UNI"), resolution}});
}

// Only adds a note; the case is written either way. It looks for another case with the same
// number, year and TYP_NADZOR whose object differs, and names the first one found.
void Transfer::noteSameCaseNumber(const RowValues& caseRow, qint64 key, const QString& number)
{
    const QVariant nom = caseRow.value(QStringLiteral("NOM"));
    if (namesNothing(nom))
        return;
    // "is not distinct from" treats two nulls as equal, where "=" would find nothing for cases
    // without a year. For COD_IDENT "is distinct from" likewise lets a case without an object
    // count as a different one.
    db::Statement& q = mainStatement(QStringLiteral(
        "select first 1 C.COD_IDENT, (select first 1 O.OBJCT_NAME from OBJCT O where O.ID_RAION=C.ID_RAION and "
        "O.COD_IDENT=C.COD_IDENT) from OB_ADMPR C where C.ID_RAION=:R and C.NOM=:N and C.NOM_GOD is not distinct "
        "from :G and C.TYP_NADZOR is not distinct from :T and C.UNI<>:U and C.COD_IDENT is distinct from :C"));
    q.setParam(QStringLiteral("R"), caseRow.value(QStringLiteral("ID_RAION")));
    q.setParam(QStringLiteral("N"), nom);
    q.setParam(QStringLiteral("G"), caseRow.value(QStringLiteral("NOM_GOD")));
    q.setParam(QStringLiteral("T"), caseRow.value(QStringLiteral("TYP_NADZOR")));
    q.setParam(QStringLiteral("U"), key);
    q.setParam(QStringLiteral("C"), caseRow.value(QStringLiteral("COD_IDENT")));
    q.execute();
    if (!q.eof()) {
        const QString year = caseRow.value(QStringLiteral("NOM_GOD")).toString();
        // The part about the year is left out when the case has none.
        notes_ += QStringLiteral(" Протокол № ") + number + QStringLiteral(" перенесён, но в основной базе") +
                  (year.isEmpty() ? QString() : QStringLiteral(" за ") + year + QStringLiteral(" год")) +
                  QStringLiteral(" уже есть дело № ") + nom.toString() + QStringLiteral(" по другому ЭКНД («") +
                  q.value(1).toString().trimmed() + QStringLiteral("», ") + q.value(0).toString().trimmed() +
                  QStringLiteral("): номера дел совпадают, при необходимости измените номер вручную;");
    }
    q.close();
}

// Writes one document and what comes with it. It finds the document's row in the main database,
// settles the object's number, then inserts or updates the row and its items, keeps the new base,
// and last brings the object's card and, for an act, the inspection and the prescription it
// controlled. Refusals come either as Outcome::Refused or as exceptions, so writes made before an
// exception rest on the caller's transaction.
Transfer::Outcome Transfer::writeDocument(const QString& table, const RowValues& docRow, const QString& number,
                                          DocCounts& counts)
{
    const CarriedTable& t = *carriedTable(table);
    const QVariant uni = docRow.value(t.key);
    const QVariant code = docRow.value(QStringLiteral("ID_RAION"));
    const QString docLabel = rowLabel(table, docRow, QString());

    Identity id = identify(table, code, uni);
    // A copy built before its build recorded its rows: its document may be the office's own.
    if (id.mainKey == 0 && !built_.recorded(table)) {
        const Earlier earlier = earlierDocument(table, docRow);
        // Thrown before anything of this document is written, since writing could overwrite a
        // different document that bears the same key.
        if (earlier == Earlier::Unknown)
            throw db::Error(earlierUnknownText(table, readMainRow(table, t.key, code, uni)));
        // Once taken as built, the document is identified again, so the steps below treat it as an
        // existing row and not as a new one.
        if (earlier == Earlier::Office) {
            takeAsBuilt(table, docRow);
            id = identify(table, code, uni);
        }
    }
    // The object's number changed in the copy reaches the office first, with every record of it.
    const bool renumbered = settleObjectNumber(docRow);
    const std::optional<BaseRow> base = baseOf(table, code, uni);
    Outcome outcome = Outcome::Added;
    qint64 key = id.mainKey;
    // Registered before documentChanged() and the mapping, so that items naming this document
    // resolve. If it has to be written anew, the entry is replaced by the new key.
    if (key != 0)
        writeKeys_[{table, uni.toLongLong()}] = key;
    if (key != 0 && !id.stored) {
        // The office deleted it since the copy was built, or since it was
        // carried: it stays deleted unless the copy changed it since.
        if (!documentChanged(table, docRow, base)) {
            // The object's number may have been changed although the document itself stays
            // deleted, and the summary should count that.
            if (renumbered)
                counts.object = 1;
            return Outcome::StaysDeleted;
        }
        // A zero key sends the document into the branch for new ones, where it gets a fresh key;
        // only the outcome still tells that it existed before.
        outcome = Outcome::Readded;
        key = 0;
    }
    RowValues doc;
    if (key == 0) {
        key = nextKey(t.generator);
        writeKeys_[{table, uni.toLongLong()}] = key;
        QStringList missing;
        // Mapped without a base, so each link must resolve. An absent inspection or object is
        // gathered in missing for the check that follows, which can then name it in its own words.
        doc = mapped(table, docRow, std::nullopt, docLabel, &missing);
        if (CheckDocumentTransferable(table, doc, number, missing) != 0)
            return Outcome::Refused;
        // Done before the insert, so a case that must wait for another one is put off before its
        // row exists. The copy's own NUM_UNI is passed along because doc already has the
        // translated one.
        if (table == schema::kCaseTable)
            lockResolution(doc, key, docRow.value(QStringLiteral("NUM_UNI")), docLabel);
        // The row goes in before its items, which name it by key. The key is recorded at once, so
        // a repeated transfer updates this row.
        insertRow(table, imageOf(doc), t.key, key);
        recordCarried(table, code, uni, key);
        carryItems(table, docRow, doc, key, docLabel, &counts, true);
        if (table == schema::kCaseTable)
            noteSameCaseNumber(doc, key, number);
    } else {
        outcome = id.built ? Outcome::OfficeUpdated : Outcome::Updated;
        doc = mapped(table, docRow, base, docLabel);
        // Carried before: the copy's changes since go to its row and items. A
        // document carried when the copy kept nothing of what it carried is taken whole.
        bool merge = base.has_value() || id.built;
        // Reached without a base: an item found in the main database with a record of coming from
        // this copy shows that item keys were tracked, and the document is merged. With no such
        // item it is overwritten whole.
        for (const CarriedTable* it : itemsOf(table))
            if (!merge && !it->link.isEmpty())
                merge = mainHas(QStringLiteral("select first 1 1 from ") + it->table +
                                    QStringLiteral(" I join MOBILE_CARRIED C on C.COPY_ID=:I and C.TABLE_NAME=:T and "
                                                   "C.PK_ID_RAION=I.ID_RAION and C.MAIN_UNI=I.") +
                                    it->key + QStringLiteral(" where I.ID_RAION=:R and I.") + it->link +
                                    QStringLiteral("=:D"),
                                {{QStringLiteral("I"), copyId_},
                                 {QStringLiteral("T"), it->table},
                                 {QStringLiteral("R"), code},
                                 {QStringLiteral("D"), key}});
        // A case's number changed in the copy goes through the office's renumbering first.
        const bool isCase = table == schema::kCaseTable;
        if (merge) {
            QStringList skip{QStringLiteral("ID_RAION"), t.key};
            if (isCase)
                skip << settleCaseNumber(doc, key, base, false, number, docLabel);
            // The main row is read only now, after settleCaseNumber() may have changed it, so the
            // merge compares with the number as it stands.
            const RowMerge m = mergeInto(table, t.key, doc, readMainRow(table, t.key, code, key), key, skip, docLabel);
            // The lock is needed only when this merge made the case join another resolution; an
            // unchanged NUM_UNI brings no new dependence.
            if (isCase && m.write.contains(QStringLiteral("NUM_UNI")))
                lockResolution(doc, key, docRow.value(QStringLiteral("NUM_UNI")), docLabel);
            // Read once more after the merge, because items tied by other columns than the key
            // take their values from the document as it is now.
            carryItems(table, docRow, readMainRow(table, t.key, code, key), key, docLabel, nullptr, false);
        } else {
            const QStringList numbers =
                isCase ? settleCaseNumber(doc, key, std::nullopt, true, number, docLabel) : QStringList();
            // The number columns are taken out because settleCaseNumber() has already written them
            // or decided to keep the office's; overwriting would undo that.
            overwriteRow(table, imageOf(without(doc, numbers)), key, docLabel);
            // The old items go first and the copy's are then carried with fresh set, so those
            // without a row are inserted rather than taken for deleted by the office.
            deleteItems(table, code, key);
            carryItems(table, docRow, readMainRow(table, t.key, code, key), key, docLabel, nullptr, true);
        }
    }
    // The base now holds the document as just mapped, with its item keys, so the next transfer
    // sees only what the copy changes from here on.
    const RowValues base2 = withItemKeys(table, doc, uni);
    keepBase(table, code, uni, &base2, &docRow);
    // The card of the document's object comes with it.
    const std::vector<RowValues> cards =
        readPortableRows(QStringLiteral("select OBJCT_COD from OBJCT where ID_RAION=:R and COD_IDENT=:C"),
                         {{QStringLiteral("R"), code}, {QStringLiteral("C"), docRow.value(QStringLiteral("COD_IDENT"))}});
    // The card is found in the copy by the copy's own number, then translated by its key. It stays
    // empty when the copy has no such card or added it itself, and then no card is carried.
    const std::optional<QVariant> card =
        cards.empty() ? std::nullopt
                      : officeKey(QStringLiteral("OBJCT"), code, cards.front().value(QStringLiteral("OBJCT_COD")));
    counts.object = card ? carryRow(QStringLiteral("OBJCT"), cards.front().value(QStringLiteral("OBJCT_COD")), *card)
                         : 0;
    // carryRow() may find nothing else to change in the card and return -1, which would hide the
    // renumbering from the count.
    if (renumbered)
        counts.object = 1; // its number changed in this write
    if (table == QLatin1String("OB_ACT")) {
        const QVariant inspection = docRow.value(QStringLiteral("UNI_PROVERKA"));
        // The inspection is read under the copy's key and written under the one in doc, which has
        // already been translated.
        if (!namesNothing(inspection))
            counts.inspection = carryRow(QStringLiteral("PROV_OB"), inspection, doc.value(QStringLiteral("UNI_PROVERKA")));
        counts.controlled = 0;
        if (!namesNothing(inspection)) {
            // Taken from the copy's inspection, since it is the copy that knows which prescription
            // was controlled there.
            const std::vector<RowValues> inspections =
                readPortableRows(QStringLiteral("select UNI_PREDP from PROV_OB where ID_RAION=:R and UNI=:U"),
                                 {{QStringLiteral("R"), code}, {QStringLiteral("U"), inspection}});
            const QVariant controlled =
                inspections.empty() ? QVariant() : inspections.front().value(QStringLiteral("UNI_PREDP"));
            const std::optional<QVariant> there =
                namesNothing(controlled) ? std::nullopt : officeKey(QStringLiteral("OB_PREDP"), code, controlled);
            // The prescription the inspection controlled comes with its measures, and is carried.
            bool found = false;
            // The fourth argument brings the prescription's items too. found is needed because a
            // result of 0 can mean a clash as well as a missing row.
            if (there)
                counts.controlled = carryRow(QStringLiteral("OB_PREDP"), controlled, *there, true, &found);
            // The prescription is listed for unmarking even when it had no change to write; it is
            // left out when either database lacks it.
            if (found)
                alsoUnmarked_.push_back({QStringLiteral("OB_PREDP"), code, controlled});
        }
    }
    return outcome;
}

} // namespace portable
