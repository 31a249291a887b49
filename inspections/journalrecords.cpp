/*
 * Stores prefilled rows and supplies the frame that the journal record windows build on. A derived
 * window supplies its dataset through recordRows(), and the buttons look that dataset up when
 * clicked, not when they are built. "      Новая" and "  Удалить" first store the focused editor
 * and do nothing if that fails. Closing goes through mayClose(), which stores the editor and then
 * runs the window's own closeRecordRows(). That method may use closeRecords(), where the order is
 * required-field check, post, close.
 */
#include "inspections/journalrecords.h"

#include "platform/ui/binder.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "shell/datamodule.h"
#include "shell/routines.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <functional>

namespace inspections {

void appendStoredRow(db::Dataset& ds, const QVariantMap& values)
{
    // The append stays outside the try, so the handler below deals only with a row that was really
    // started.
    ds.append();
    try {
        for (auto it = values.begin(); it != values.end(); ++it)
            ds.field(it.key()) = it.value();
        ds.post();
    } catch (...) {
        // The failed row is cancelled only while it is still being edited; the exception then goes
        // on to the caller unchanged.
        if (ds.editing())
            ds.cancel();
        throw;
    }
}

void refreshWithNames(db::Dataset& ds, const QString& selectHead)
{
    // selectHead must end with "where ", because the key condition is joined straight onto it.
    // Nothing is set on a closed dataset or on one without an update object.
    if (db::UpdateSql* u = ds.updateObject(); u && ds.isOpen())
        u->refreshSql = selectHead + QStringLiteral("A.ID_RAION=:ID_RAION and A.UNI=:UNI");
}

void rereadRow(db::Dataset& ds)
{
    if (!ds.isOpen() || ds.recNo() < 0)
        return;
    if (ds.editing())
        ds.post(); // the row is read back with the post
    else
        ds.refreshRecord();
}

void closeRecords(TDataModule1& dm, db::Dataset& ds)
{
    // The check comes before the post and the close: when it raises, the dataset is still open and
    // the user's edit is still pending.
    if (ds.isOpen() && !ds.isEmpty() && ds.recNo() >= 0)
        dm.CheckRecord(ds);
    if (ds.editing())
        ds.post();
    ds.close();
}

JournalRecordWindow::JournalRecordWindow(QWidget* parent) : objects::RecordDialog(parent) {}

void JournalRecordWindow::showObjectName()
{
    if (DBTextObject)
        ui::showLongText(DBTextObject, ObjectTitle(DataModule1->OBJ()));
}

void JournalRecordWindow::addPeopleRows(QGridLayout* grid, int row, db::DataSource* src)
{
    // Wraps a step so that it runs only on an open dataset with a current row. The step is
    // captured by value because the button keeps it after this method has returned.
    auto onRow = [this](const std::function<void(db::Dataset&)>& step) {
        return [this, step] {
            db::Dataset& d = recordRows();
            if (d.isOpen() && d.recNo() >= 0)
                step(d);
        };
    };
    BtnSubObject = objects::actionButton(QStringLiteral("BtnSubObject"), QStringLiteral("Подобъект :"), this,
                                         onRow([](db::Dataset& d) { ChooseSubObject(&d); }));
    DBEditPOD_OBJ = ui::edit(QStringLiteral("DBEditPOD_OBJ"), this, 50);
    objects::upperCaseInput(DBEditPOD_OBJ);
    BtnClearSubObject = objects::actionButton(QStringLiteral("BtnClearSubObject"), QStringLiteral("X"), this,
                                              onRow([](db::Dataset& d) { ClearField(d, QStringLiteral("POD_OBJ")); }));
    BtnClearSubObject->setToolTip(QStringLiteral("Удалить улицу"));
    BtnClearSubObject->setMaximumWidth(28);
    auto* sub = new QHBoxLayout;
    sub->addWidget(DBEditPOD_OBJ, 1);
    sub->addWidget(BtnClearSubObject);
    grid->addWidget(BtnSubObject, row, 0);
    // The editor spans the columns after the first: in a grid of four columns it takes three, in a
    // grid of two just one. The count covers what the grid holds by now, so wider rows have to be
    // added before this call.
    grid->addLayout(sub, row, 1, 1, grid->columnCount() > 2 ? grid->columnCount() - 1 : 1);

    BtnInspector = objects::actionButton(QStringLiteral("BtnInspector"), QStringLiteral("Другой инспектор :"), this,
                                         onRow([](db::Dataset& d) { ChooseInspector(d, QStringLiteral("FAM")); }));
    DBEditFAM = ui::edit(QStringLiteral("DBEditFAM"), this);
    grid->addWidget(BtnInspector, row + 1, 0);
    grid->addWidget(DBEditFAM, row + 1, 1);

    ui::Binder::bind(DBEditPOD_OBJ, src, QStringLiteral("POD_OBJ"));
    ui::Binder::bind(DBEditFAM, src, QStringLiteral("FAM"))->setReadOnly(true);
}

void JournalRecordWindow::addObjectName(QVBoxLayout* layout)
{
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Объект"), this));
    DBTextObject = ui::wrappedLabel(QStringLiteral("DBTextObject"), this);
    DBTextObject->setFrameShape(QFrame::StyledPanel);
    DBTextObject->setTextInteractionFlags(Qt::TextSelectableByMouse);
    row->addWidget(DBTextObject, 1);
    layout->addLayout(row);
    showObjectName();
}

QVBoxLayout* JournalRecordWindow::commandColumn(bool creates)
{
    auto* col = new QVBoxLayout;
    BtnNew = objects::actionButton(QStringLiteral("BtnNew"), QStringLiteral("      Новая"), this, [this] {
        if (ui::Binder::storeFocused())
            newRecord();
    });
    BtnDelete = objects::actionButton(QStringLiteral("BtnDelete"), QStringLiteral("  Удалить"), this, [this] {
        if (ui::Binder::storeFocused())
            deleteClicked();
    });
    BtnExit = objects::actionButton(QStringLiteral("BtnExit"), QStringLiteral("Выход"), this, [this] { closeWindow(); });
    BtnNew->setVisible(creates);
    for (QPushButton* b : {BtnNew, BtnDelete}) {
        b->setMinimumWidth(110);
        col->addWidget(b);
    }
    col->addStretch(1);
    BtnExit->setMinimumWidth(110);
    col->addWidget(BtnExit);
    return col;
}

void JournalRecordWindow::placeFrame(QWidget* grid, QWidget* card, bool nameAbove, bool creates)
{
    auto* root = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    if (nameAbove)
        addObjectName(left);
    left->addWidget(grid, 1);
    if (!nameAbove)
        addObjectName(left);
    left->addWidget(card);
    root->addLayout(left, 1);
    root->addLayout(commandColumn(creates));
}

void JournalRecordWindow::deleteClicked()
{
    if (!DeleteCurrentRecord(&recordRows()))
        return;
    // Reached only when no row is left. A failure while closing the rows is caught by the guard,
    // and the window closes all the same.
    ui::runGuarded([this] { closeRecordRows(); });
    closeNow();
}

bool JournalRecordWindow::mayClose()
{
    // Text still in the focused editor must reach the row before the closing rules check and post
    // it. If closeRecordRows() raises, true is never returned.
    if (!ui::Binder::storeFocused())
        return false;
    closeRecordRows();
    return true;
}

} // namespace inspections
