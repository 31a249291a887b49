#pragma once
// What the acts window and the prescriptions window share: the selection of
// the documents of an opening context, deleting a document together with its
// items, and the control percentage. Their openers show them through the
// shell's finishWindowLaunch (shell/launch.h).
#include "platform/db/dataset.h"
#include "shell/mainlogic.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

class QDialog;
class TDataModule1;

namespace inspections {

// ---------------------------------------------------------------- shared datasets

// Whether a dataset is open and stands on a row.
bool hasCurrentRow(const db::Dataset& ds);

// The current inspection of the shared PROV_OBS; raises db::Error when there
// is none (a document is always made from an inspection).
db::Dataset& currentInspection(TDataModule1& dm);

// Selects the documents of a table ("OB_ACT", "OB_PREDP") for the opening
// context Global.Tag into the shared dataset of the same name and positions
// it (check detached): 5 the current inspection's documents, 10 the current
// object's, 95/96 the one record Global.ppr_result_id_raion/_uni, 90 the
// journal viewer's query Q_PROSM with all its parameters taken over and its row
// located. extraContexts lets a window add contexts of its own: it returns
// the condition (with its parameters) for a context it serves, or nothing.
struct Selection {
    QString where;
    QVariantMap params;
};
using ContextCondition = std::function<std::optional<Selection>(int context)>;
void selectDocuments(TDataModule1& dm, const QString& table, const ContextCondition& extraContexts = {});
// The same for a window with a selection of its own: the shared dataset
// `dataset` selects selectHead + condition + order, the condition coming
// from `conditions` alone (nothing: no row); context 90 as above.
void selectDocuments(TDataModule1& dm, const QString& dataset, const QString& selectHead, const QString& order,
                     const ContextCondition& conditions);
// The condition of the standard contexts 5, 10, 95 and 96 (unqualified
// columns ID_RAION, UNI, UNI_PROVERKA, COD_IDENT, TYP_NADZOR); nothing for
// any other context.
std::optional<Selection> contextCondition(TDataModule1& dm, int context);

// Whether the context lets the window create documents ("      Новая").
bool contextCreatesDocuments(int context);

// ---------------------------------------------------------------- deletion

// Deletes the current document of ds (documentTable, keyed by ID_RAION and
// UNI) after "Удалить запись?", together with its items (what the main
// database's ownership declares goes with it), in one transaction with the
// document locked first: either both go or nothing does. "Нет данных для удаления!"
// when there is no current row. What the ownership declares keeps the
// document (a control inspection of a prescription) refuses the deletion in
// its label's words: before the question, and again in the deletion's own
// write when it came meanwhile. A document another user deleted first, or one
// something came to meanwhile, is told once the write has ended and the list
// read again. Returns true when the list changed (the document deleted, or
// the list read again).
bool deleteWithItems(TDataModule1& dm, db::Dataset& ds, const QString& documentTable);

// ---------------------------------------------------------------- figures

// A count field of a document: the value, or nothing when it is empty.
std::optional<int> optionalInt(const db::Dataset& ds, const QString& field);

// The share of items carried out, in whole percent: (written − not carried
// out) / written × 100, rounded down. Nothing when either count is missing,
// when nothing was written (0 items: there is nothing to take a share of),
// or when the counts are out of order (negative, or more items outstanding
// than written).
std::optional<int> percentDone(std::optional<int> written, std::optional<int> notDone);

// Counts rows with a parametrised selection "select count(*) ..." (read transaction).
qint64 countRows(TDataModule1& dm, const QString& sql, const QVariantMap& params);

} // namespace inspections
