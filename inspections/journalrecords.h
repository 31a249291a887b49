#pragma once
// What the record windows of the object journals share (training,
// fire-proofing, fires, propaganda): appending a prefilled row that is
// stored at once, the closing rules, and the card's common rows ("Подобъект :"
// with its clear button, "Другой инспектор :", the object's name) with the
// column of command buttons.
#include "objects/recordwidgets.h"
#include "platform/db/dataset.h"

#include <QString>
#include <QVariantMap>

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class TDataModule1;

namespace inspections {

// Appends a row with these values and posts it; on a failure the row is
// dropped (nothing stored) and the failure raised. Keys and numbers are
// taken by the caller before: a failed request stops before the append.
void appendStoredRow(db::Dataset& ds, const QVariantMap& values);

// Rows of a selection that joins names to its table (aliased A, keyed by
// ID_RAION and UNI) are read back after each post with those names:
// selectHead is the selection up to its "where ".
void refreshWithNames(db::Dataset& ds, const QString& selectHead);
// Posts a pending edit and reads the current row again.
void rereadRow(db::Dataset& ds);

// Closing a record window: the current row passes the required-field check
// (raises, and the window stays), a pending edit is posted, the dataset closed.
void closeRecords(TDataModule1& dm, db::Dataset& ds);

// The frame of a journal record window: the card's shared rows
// ("Подобъект :" with its clear button, "Другой инспектор :"), the object's
// name and the command column ("      Новая", "  Удалить", "Выход"), acting
// on the window's rows. Deleting the last row closes the window; closing
// runs the window's closing rules, which may refuse.
class JournalRecordWindow : public objects::RecordDialog {
    Q_OBJECT
public:
    QLabel* DBTextObject = nullptr;      // FORMAT_OBJCT_NAME of the current object
    QPushButton* BtnSubObject = nullptr; // "Подобъект :"
    QLineEdit* DBEditPOD_OBJ = nullptr;
    QPushButton* BtnClearSubObject = nullptr;
    QPushButton* BtnInspector = nullptr; // "Другой инспектор :"
    QLineEdit* DBEditFAM = nullptr;
    QPushButton* BtnNew = nullptr;       // "      Новая"
    QPushButton* BtnDelete = nullptr;    // "  Удалить"
    QPushButton* BtnExit = nullptr;      // "Выход"

    // Shows the current object's name.
    void showObjectName();

protected:
    explicit JournalRecordWindow(QWidget* parent);
    // The window's rows, a new row ("      Новая"), the closing rules.
    virtual db::Dataset& recordRows() = 0;
    virtual void newRecord() = 0;
    virtual void closeRecordRows() = 0;

    // The rows "Подобъект :" and "Другой инспектор :" at row and row + 1 of
    // grid, bound to src.
    void addPeopleRows(QGridLayout* grid, int row, db::DataSource* src);
    // "Объект" with the object's name, into layout.
    void addObjectName(QVBoxLayout* layout);
    // The command column; "      Новая" hidden when creates is false.
    QVBoxLayout* commandColumn(bool creates);
    // The grid above the card (with the object's name above or below it)
    // and the command column at the right.
    void placeFrame(QWidget* grid, QWidget* card, bool nameAbove, bool creates);
    bool mayClose() override;

private:
    void deleteClicked();
};

} // namespace inspections
