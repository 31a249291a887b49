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

class QAction;
class QDialog;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QTableView;
class QVBoxLayout;
class QWidget;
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

// ---------------------------------------------------------------- window pieces

// Small builders the two document windows share.
namespace formkit {
QPushButton* button(const QString& name, const QString& text, QWidget* parent);
QLineEdit* edit(const QString& name, QWidget* parent, int maxLength = 0);
// Digits only, at most `digits` of them.
void digitsOnly(QLineEdit* e, int digits);
// Whatever is typed is shown and stored in upper case.
void upperCase(QLineEdit* e);
QLabel* caption(const QString& text, QWidget* parent);
// A read-only grid of whole rows.
QTableView* grid(const QString& name, QWidget* parent);
// The bold label under a list that shows the current object's name.
QLabel* objectNameLabel(QWidget* parent);

// The card rows "Другой инспектор :" (with the read-only inspector's name)
// at `row` and "Подобъект :" (upper-case sub-object, with its clear button)
// at row + 1 of the card's grid.
struct PerformerRows {
    QPushButton* inspector = nullptr;
    QLineEdit* inspectorName = nullptr;
    QPushButton* subObject = nullptr;
    QLineEdit* subObjectName = nullptr;
    QPushButton* clearSubObject = nullptr;
};
PerformerRows performerRows(QGridLayout* g, QWidget* card, int row);

// The bold heading over the items grid with "Сформировать" at its right.
struct ItemsHeading {
    QHBoxLayout* layout = nullptr;
    QPushButton* form = nullptr;
};
ItemsHeading itemsHeading(const QString& text, QWidget* parent);

// The column of command buttons at a document window's right: "      Новая",
// "  Удалить", the print button (printText, printTip) with its pop-up menu
// "Выбрать бланк для печати" on the right mouse button, the hidden print
// progress bar, and "Выход"; the buttons and the bar are `width` wide.
struct CommandColumn {
    QVBoxLayout* layout = nullptr;
    QPushButton* create = nullptr;
    QPushButton* remove = nullptr;
    QPushButton* print = nullptr;
    QPushButton* exit = nullptr;
    QProgressBar* gauge = nullptr;
    QMenu* printMenu = nullptr;
    QAction* chooseBlank = nullptr;
};
CommandColumn commandColumn(QWidget* owner, const QString& printText, const QString& printTip, int width);
// The label under a list: the current object's formatted name (its
// FORMAT_OBJCT_NAME when the data module computes it, else its name).
QString objectCaption(TDataModule1& dm);
} // namespace formkit

} // namespace inspections
