/*
 * Holds what the document windows share: choosing the rows for an opening context, deleting a
 * document with its items, and small counting helpers. A context number becomes a Selection (a
 * condition and its parameters), which selectDocuments() joins to a query head and an order and
 * opens on a shared dataset. Deletion asks the user first and then does the work in one write
 * unit, checking again under a lock. The functions keep no state of their own; they rely on Global
 * and on the data module's datasets.
 */
#include "inspections/actsshared.h"

#include "platform/db/writeunit.h"
#include "platform/ui/messages.h"
#include "schema/ownership.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "shell/routines.h"

#include <QDialog>

namespace inspections {

// ---------------------------------------------------------------- shared datasets

bool hasCurrentRow(const db::Dataset& ds) { return ds.isOpen() && ds.recNo() >= 0; }

db::Dataset& currentInspection(TDataModule1& dm)
{
    db::Dataset& insp = dm.ds(QStringLiteral("PROV_OBS"));
    // A row without UNI is refused too, since a document made from it could not refer back to its
    // inspection.
    if (!hasCurrentRow(insp) || insp.field(QStringLiteral("UNI")).isNull())
        throw db::Error(QStringLiteral("Нет текущей проверки: документ создается из проверки."));
    return insp;
}

// A list of exclusions: a context number not named here counts as one that creates documents.
bool contextCreatesDocuments(int context)
{
    switch (context) {
    case 10:
    case 90:
    case 95:
    case 96:
        return false;
    default:
        return true;
    }
}

// Two kinds of "nothing" are kept apart. A known context without a current row gives the condition
// 1=0, an empty list; an unknown context gives nullopt, which lets the caller decide.
std::optional<Selection> contextCondition(TDataModule1& dm, int context)
{
    Selection s;
    switch (context) {
    case 5: {
        db::Dataset& insp = dm.ds(QStringLiteral("PROV_OBS"));
        if (!hasCurrentRow(insp))
            return Selection{QStringLiteral("1=0"), {}};
        s.where = QStringLiteral("ID_RAION=:R and UNI_PROVERKA=:U");
        s.params = {{QStringLiteral("R"), insp.value(QStringLiteral("ID_RAION"))},
                    {QStringLiteral("U"), insp.value(QStringLiteral("UNI"))}};
        // An inspection without a supervision type shows its documents of whatever type instead of
        // comparing with NULL, which would match no row.
        if (!insp.field(QStringLiteral("TYP_NADZOR")).isNull()) {
            s.where += QStringLiteral(" and TYP_NADZOR=:T");
            s.params.insert(QStringLiteral("T"), insp.value(QStringLiteral("TYP_NADZOR")));
        }
        return s;
    }
    case 10: {
        db::Dataset& obj = dm.OBJ();
        if (!hasCurrentRow(obj))
            return Selection{QStringLiteral("1=0"), {}};
        // Finds documents of the object in two ways: through an inspection linked to it, or by its
        // own code in the document. R and C occur several times in the text but are set once by
        // name.
        s.where = QStringLiteral("ID_RAION=:R and (UNI_PROVERKA in (select UNI_PROVERKA from OB_PROV_TO_OBJCT "
                                 "where ID_RAION=:R and COD_IDENT=:C) or COD_IDENT=:C)");
        s.params = {{QStringLiteral("R"), obj.value(QStringLiteral("ID_RAION"))},
                    {QStringLiteral("C"), obj.field(QStringLiteral("COD_IDENT")).asString()}};
        if (Global.typ_nadzor != 0) {
            s.where += QStringLiteral(" and TYP_NADZOR=:T");
            s.params.insert(QStringLiteral("T"), int(Global.typ_nadzor));
        }
        return s;
    }
    case 95:
    case 96:
        s.where = QStringLiteral("ID_RAION=:R and UNI=:U");
        s.params = {{QStringLiteral("R"), Global.ppr_result_id_raion}, {QStringLiteral("U"), Global.ppr_result_uni}};
        return s;
    default:
        return std::nullopt;
    }
}

void selectDocuments(TDataModule1& dm, const QString& table, const ContextCondition& extraContexts)
{
    selectDocuments(dm, table, QStringLiteral("select * from ") + table + QStringLiteral(" where "),
                    QStringLiteral(" order by NOM_GOD, NOM"), [&](int context) {
                        // The window's own contexts are asked first, so they can override a shared
                        // one; nullopt passes the question on to contextCondition().
                        std::optional<Selection> s = extraContexts ? extraContexts(context) : std::nullopt;
                        return s ? s : contextCondition(dm, context);
                    });
}

void selectDocuments(TDataModule1& dm, const QString& dataset, const QString& selectHead, const QString& order,
                     const ContextCondition& conditions)
{
    db::Dataset& d = dm.ds(dataset);
    // Read from Global at the time of the call, so the tag must still hold the opening context.
    const int context = Global.Tag;
    // Pending edits are settled while the old query is still open, before close() and the change
    // of SQL.
    d.checkBrowse();
    d.close();
    if (context == 90) {
        // The journal viewer's query with every one of its parameters (the
        // period and the filters), then its current row.
        db::Dataset& viewer = dm.ds(QStringLiteral("Q_PROSM"));
        // The parameters are copied by name after the SQL is set, because the names come from the
        // new text; a name the viewer lacks is left unset.
        d.setSelectSql(viewer.selectSql());
        for (const QString& name : d.paramNames())
            if (viewer.hasParam(name))
                d.setParam(name, viewer.param(name));
        d.open();
        if (hasCurrentRow(viewer))
            withoutScrollCheck(d, [&] {
                d.locate(QStringList{QStringLiteral("ID_RAION"), QStringLiteral("UNI")},
                         QVariantList{viewer.value(QStringLiteral("ID_RAION")), viewer.value(QStringLiteral("UNI"))});
            });
        return;
    }
    std::optional<Selection> s = conditions ? conditions(context) : std::nullopt;
    if (!s)
        s = Selection{QStringLiteral("1=0"), {}}; // a context the window does not serve
    // The parts are joined as plain text, so selectHead has to end with "where " and order has to
    // begin with a space.
    d.setSelectSql(selectHead + s->where + order);
    for (auto it = s->params.begin(); it != s->params.end(); ++it)
        d.setParam(it.key(), it.value());
    withoutScrollCheck(d, [&] {
        d.open();
        d.fetchAll(); // the documents of one inspection, object or record are few
    });
}

// ---------------------------------------------------------------- deletion

bool deleteWithItems(TDataModule1& dm, db::Dataset& ds, const QString& documentTable)
{
    if (!hasCurrentRow(ds) || ds.isEmpty()) {
        ui::messages().spravka(QStringLiteral("Нет данных для удаления!"));
        return false;
    }
    // What keeps the document is told before the question.
    if (ds.state() != db::DataSetState::Insert) {
        // A first look outside the write unit, to spare the user a question that could only end in
        // refusal. It does not replace the check under the lock, as rows may be added while the
        // question is open.
        schema::OwnerDeletion seen;
        for (db::Database::OwnedCount& c : dm.IBDatabase_main.countOwnedRows(
                 dm.IBTransaction1, documentTable,
                 {{QStringLiteral("ID_RAION"), ds.value(QStringLiteral("ID_RAION"))},
                  {QStringLiteral("UNI"), ds.value(QStringLiteral("UNI"))}}))
            if (c.count > 0)
                seen.refusing.push_back(std::move(c));
        if (seen.refused()) {
            ui::messages().spravka(seen.refusingLabels());
            return false;
        }
    }
    if (!ui::messages().question(QStringLiteral("Удалить запись?"), QStringLiteral("Справка")))
        return false;
    if (ds.state() == db::DataSetState::Insert) {
        // Never stored: nothing of it is in the database.
        ds.cancel();
        return true;
    }
    // Changes to a document about to be deleted are dropped, not posted, so they cannot fail a
    // field check on the way.
    if (ds.editing())
        ds.cancel();
    const QVariant raion = ds.value(QStringLiteral("ID_RAION"));
    const QVariant uni = ds.value(QStringLiteral("UNI"));

    // The items and the document in one transaction, the document locked
    // first: an item added before the lock goes with it, none after; what
    // keeps the document is counted there and refuses the deletion.
    bool removed = false;
    // Filled inside the unit and shown after it, so no lock is held while the message waits for
    // the user.
    QString refusal;
    try {
        db::WriteUnit unit = dm.writeUnit({&ds});
        db::Transaction& t = unit.transaction();
        const schema::OwnerDeletion d = schema::lockAndClearOwner(
            dm.IBDatabase_main, t, documentTable, {QStringLiteral("ID_RAION"), QStringLiteral("UNI")}, {raion, uni});
        // Someone else deleted the document in the meantime. Like a refusal, this leaves the unit
        // without a commit, and the refresh below takes the stale row off the list.
        if (!d.stored()) {
            refusal = schema::alreadyDeletedText(documentTable);
        } else if (d.refused()) {
            refusal = d.refusingLabels();
        } else {
            withoutScrollCheck(ds, [&] { ds.remove(); });
            // Set between the removal and the commit: if the commit fails, the handler knows that
            // the dataset has lost a row and reads it again.
            removed = true;
            unit.commit();
        }
    } catch (...) {
        if (removed) // the buffer lost a row the database kept
            withoutScrollCheck(ds, [&] { ds.refresh(); });
        throw;
    }
    if (refusal.isEmpty())
        return true;
    // Told once the unit has ended; the list shows what is stored now.
    ui::messages().spravka(refusal);
    // A refusal at this stage still returns true, since the refreshed list may differ; callers
    // have to look at the dataset again. The early refusal above returns false because nothing was
    // changed.
    withoutScrollCheck(ds, [&] { ds.refresh(); });
    return true;
}

// ---------------------------------------------------------------- figures

std::optional<int> optionalInt(const db::Dataset& ds, const QString& field)
{
    const QVariant v = ds.value(field);
    // NULL is told apart from a stored 0, which toInt() alone would not do.
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    return v.toInt();
}

std::optional<int> percentDone(std::optional<int> written, std::optional<int> notDone)
{
    // Rejects missing or contradictory figures and a zero divisor, which keeps the result between
    // 0 and 100.
    if (!written || !notDone || *written <= 0 || *notDone < 0 || *notDone > *written)
        return std::nullopt;
    // Multiplies before dividing to keep the fraction, then rounds down: 8 written and 3 not done
    // give 5 * 100 / 8 = 62.
    return (*written - *notDone) * 100 / *written;
}

qint64 countRows(TDataModule1& dm, const QString& sql, const QVariantMap& params)
{
    db::Statement q(dm.IBDatabase_main, dm.IBTransaction1, sql);
    for (auto it = params.begin(); it != params.end(); ++it)
        q.setParam(it.key(), it.value());
    q.execute();
    // The first column of the first row is the result, so the SQL should be a count; no row at all
    // gives 0.
    const qint64 n = q.eof() ? 0 : q.value(0).toLongLong();
    q.close();
    return n;
}

} // namespace inspections
