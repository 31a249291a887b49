#pragma once
// What the acts window and the prescriptions window share: the opening
// protocol their openers follow, quiet positioning of a shared dataset, the
// selection of the documents of an opening context, deleting a document
// together with its items, and the control percentage.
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

// ---------------------------------------------------------------- opening protocol

// Option keys of the OpenContext the openers of "TACT_FORM" and "TPREDP_form"
// read (the object card and the inspection card pass them):
//   "lastRow"   (bool)  with rows, the last one is made current (the
//                       required-field check detached meanwhile);
//   "empty"     (text)  what happens when the window's selection is empty:
//                       "show" (default) shown all the same;
//                       "refuse" the information box with "emptyText", not shown;
//                       "refuseActs" a warning box with "emptyText", not shown;
//                       "ask" the question "emptyText" + "\r" + "Ввести НОВУЮ ЗАПИСЬ ?";
//                       "askShared" AskNewRecord("emptyText");
//                           after either question Yes appends a new document
//                           (NEW_ZAP) and shows the window, No closes it unshown;
//                       "new" appends a new document at once and shows the window;
//                       "close" not shown, nothing said;
//   "emptyText" (text)  the text of the rules above.
namespace open_option {
inline const QString kLastRow = QStringLiteral("lastRow");
inline const QString kEmpty = QStringLiteral("empty");
inline const QString kEmptyText = QStringLiteral("emptyText");
} // namespace open_option

// The opener's part after the window's creation has selected its documents:
// applies the options above and shows the window modally through
// ui::messages().exec. Returns whether the window was shown.
bool finishDocumentLaunch(const OpenContext& ctx, QDialog* window, db::Dataset& ds,
                          const std::function<void()>& newRecord);

// ---------------------------------------------------------------- shared datasets

// Runs step with the dataset's before-scroll handler (the required-field
// check) detached, and puts the handler back whatever happens.
void withoutScrollCheck(db::Dataset& ds, const std::function<void()>& step);

// Whether a dataset is open and stands on a row.
bool hasCurrentRow(const db::Dataset& ds);

// The current inspection of the shared PROV_OBS; raises db::Error when there
// is none (a document is always made from an inspection).
db::Dataset& currentInspection(TDataModule1& dm);

// Selects the documents of a table ("OB_ACT", "OB_PREDP") for the opening
// context Global.Tag into the shared dataset of the same name and positions
// it (check detached): 5 the current inspection's documents, 10 the current
// object's, 95/96 the one record Global.ppr_result_id_raion/_uni, 90 the
// journal viewer's query Q_PROSM with its period taken over and its row
// located. extraContexts lets a window add contexts of its own: it returns
// the condition (with its parameters) for a context it serves, or nothing.
struct Selection {
    QString where;
    QVariantMap params;
};
using ContextCondition = std::function<std::optional<Selection>(int context)>;
void selectDocuments(TDataModule1& dm, const QString& table, const ContextCondition& extraContexts = {});

// Whether the context lets the window create documents ("      Новая").
bool contextCreatesDocuments(int context);

// ---------------------------------------------------------------- deletion

// Deletes the current document of ds (its table keyed by ID_RAION and UNI)
// after "Удалить запись?", together with its items (itemsTable, linked by
// itemsLink = the document's UNI in the same department), in one
// transaction: either both go or nothing does. "Нет данных для удаления!"
// when there is no current row. Returns true when a document was deleted.
bool deleteWithItems(TDataModule1& dm, db::Dataset& ds, const QString& itemsTable, const QString& itemsLink);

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
