/*
 * Builds a dialog with a document list, an editing card, an items grid and a command column, and
 * passes the user's commands to the callbacks in actions_. The building steps depend on one
 * another: beginCard creates the layouts, the row methods and endCard fill the card, and endFrame
 * adds the items and calls endCommands itself. Binding comes after that, because bindCard and
 * followData work on widgets that must already exist. Callbacks run inside ui::runGuarded, whose
 * result tells the caller whether the action went through. Closing by button, by title bar or
 * after the last deletion ends in done(), which can refuse.
 */
#include "inspections/documentwindow.h"

#include "inspections/actsshared.h"
#include "platform/db/dataset.h"
#include "platform/ui/binder.h"
#include "platform/ui/messages.h"
#include "platform/ui/teardown.h"
#include "platform/ui/widgets.h"
#include "platform/ui/windowfit.h"
#include "shell/datamodule.h"
#include "shell/routines.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>
#include <QValidator>

namespace inspections {

namespace {

// Rewrites the text in place instead of rejecting it: validate receives the editor's input by
// reference, so typing "abc" leaves "ABC". The answer is Acceptable for every input, including an
// empty one, so this validator never blocks a keystroke.
class UpperCaseValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override
    {
        input = input.toUpper();
        return Acceptable;
    }
};

// The bold label under the list that shows the current object's name.
QLabel* objectNameLabel(QWidget* parent)
{
    QLabel* l = ui::wrappedLabel(QStringLiteral("DBText1"), parent);
    l->setStyleSheet(QStringLiteral("color: #1F4E9A; font-weight: bold;"));
    return l;
}

} // namespace

// The pattern must match the whole text, and its lower bound of 0 lets the field be emptied. With
// digits = 3 it becomes \d{0,3}: "12" passes, "12a" is refused. The editor is the validator's
// parent, so it deletes the validator along with itself.
void digitsOnly(QLineEdit* e, int digits)
{
    e->setMaxLength(digits);
    e->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("\\d{0,%1}").arg(digits)), e));
}

DocumentWindow::DocumentWindow(QWidget* parent) : QDialog(parent)
{
    // setWindowFlags replaces the whole set, so Qt::Dialog has to be repeated here for the window
    // to remain a dialog. The list has no minimize button.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);
}

// Runs while actions_ still exists. The child widgets are deleted later, in the QWidget
// destructor, when actions_ and whatever a derived window owned are already gone, so a late signal
// from a child must not reach the handlers.
DocumentWindow::~DocumentWindow() { ui::silenceChildren(this); }

// ---------------------------------------------------------------- building

QGridLayout* DocumentWindow::beginCard(const QString& cardTitle, int listHeight)
{
    const ui::ScrolledWindow parts = ui::scrolledWithCommands(this, Qt::RightEdge);
    // Kept for endCommands, which fills this column as the last building step.
    commands_ = parts.commands;
    left_ = new QVBoxLayout(parts.content);
    left_->setContentsMargins(8, 8, 8, 8);
    left_->setSpacing(6);

    // ---- the documents
    DBGrid1 = ui::grid(QStringLiteral("DBGrid1"), this);
    DBGrid1->setMinimumHeight(listHeight);
    // Stretch 3 here against 2 for DBGrid2 shares the spare height 3:2 between the two grids; the
    // card between them has no stretch of its own.
    left_->addWidget(DBGrid1, 3);
    DBText1 = objectNameLabel(this);
    left_->addWidget(DBText1);

    // ---- the card of the current document
    GroupBoxCard = new QGroupBox(cardTitle, this);
    GroupBoxCard->setObjectName(QStringLiteral("GroupBoxCard"));
    // The card is not in left_ yet; endCard puts it there once its rows are complete. A window can
    // add its own rows through the returned grid until then.
    card_ = new QGridLayout(GroupBoxCard);
    card_->setHorizontalSpacing(8);
    card_->setVerticalSpacing(6);

    DBLookupComboBox1 = ui::combo(QStringLiteral("DBLookupComboBox1"), GroupBoxCard);
    DBLookupComboBox1->setMinimumWidth(420);
    card_->addWidget(ui::caption(QStringLiteral("Проверка по распоряжению №:"), GroupBoxCard), 0, 0);
    // Spans columns 1 to 5, which makes the card six columns wide, counting the caption in column
    // 0.
    card_->addWidget(DBLookupComboBox1, 0, 1, 1, 5);
    return card_;
}

void DocumentWindow::numberRow(int row, const QString& numberCaption, const QString& placeCaption)
{
    DBEditBLANC_NOM = ui::edit(QStringLiteral("DBEditBLANC_NOM"), GroupBoxCard, 99);
    DBEditNOM = ui::edit(QStringLiteral("DBEditNOM"), GroupBoxCard);
    // Nine digits give at most 999999999, which still fits a signed 32-bit integer.
    digitsOnly(DBEditNOM, 9);
    card_->addWidget(ui::caption(numberCaption, GroupBoxCard), row, 0);
    card_->addWidget(DBEditBLANC_NOM, row, 1);
    card_->addWidget(ui::caption(placeCaption, GroupBoxCard), row, 2);
    card_->addWidget(DBEditNOM, row, 3);
}

// Only DBDateDAT is kept as a member and bound by bindCard. The second editor is handed back to
// the caller, who has to bind it to its own field.
ui::DateEdit* DocumentWindow::dateRow(int row, const QString& dateCaption, const QString& secondName,
                                      const QString& secondCaption)
{
    DBDateDAT = new ui::DateEdit(GroupBoxCard);
    DBDateDAT->setObjectName(QStringLiteral("DBDateDAT"));
    auto* second = new ui::DateEdit(GroupBoxCard);
    second->setObjectName(secondName);
    card_->addWidget(ui::caption(dateCaption, GroupBoxCard), row, 0);
    card_->addWidget(DBDateDAT, row, 1);
    card_->addWidget(ui::caption(secondCaption, GroupBoxCard), row, 2);
    card_->addWidget(second, row, 3);
    return second;
}

void DocumentWindow::countRow(int row)
{
    DBEditKOL_M = ui::edit(QStringLiteral("DBEditKOL_M"), GroupBoxCard);
    digitsOnly(DBEditKOL_M, 3);
    DBEditKOL_M->setMaximumWidth(70);
    card_->addWidget(ui::caption(QStringLiteral("Кол-во выписанных пунктов :"), GroupBoxCard), row, 0);
    card_->addWidget(DBEditKOL_M, row, 1, Qt::AlignLeft);
}

// Takes three rows of the grid: with row = 4 the inspector is in row 4, the sub-object in row 5
// and the note in row 6. The caller must leave all three free.
void DocumentWindow::endCard(int row, const QString& noteCaption, int noteLines)
{
    QWidget* card = GroupBoxCard;
    BitBtnInspector = ui::button(QStringLiteral("BitBtnInspector"), QStringLiteral("Другой инспектор :"), card,
                                 QStyle::SP_FileDialogDetailedView);
    DBEditFAM = ui::edit(QStringLiteral("DBEditFAM"), card, 50);
    DBEditFAM->setReadOnly(true);
    card_->addWidget(BitBtnInspector, row, 0);
    card_->addWidget(DBEditFAM, row, 1, 1, 3);

    BitBtnSubObject =
        ui::button(QStringLiteral("BitBtnSubObject"), QStringLiteral("Подобъект :"), card, QStyle::SP_DirOpenIcon);
    DBEditPOD_OBJ = ui::edit(QStringLiteral("DBEditPOD_OBJ"), card, 100);
    DBEditPOD_OBJ->setValidator(new UpperCaseValidator(DBEditPOD_OBJ));
    BitBtnClearSubObject =
        ui::button(QStringLiteral("BitBtnClearSubObject"), QString(), card, QStyle::SP_DialogDiscardButton);
    BitBtnClearSubObject->setToolTip(QStringLiteral("Очистить подобъект"));
    BitBtnClearSubObject->setFixedWidth(32);
    card_->addWidget(BitBtnSubObject, row + 1, 0);
    card_->addWidget(DBEditPOD_OBJ, row + 1, 1, 1, 3);
    card_->addWidget(BitBtnClearSubObject, row + 1, 4);

    DBMemoPRIM = new QPlainTextEdit(card);
    DBMemoPRIM->setObjectName(QStringLiteral("DBMemoPRIM"));
    // Fixed height from the font: three lines of 16 pixels plus 14 for the margins give 62 pixels.
    DBMemoPRIM->setFixedHeight(DBMemoPRIM->fontMetrics().height() * noteLines + 14);
    QLabel* noteLabel = ui::caption(noteCaption, card);
    noteLabel->setAlignment(Qt::AlignRight | Qt::AlignTop);
    card_->addWidget(noteLabel, row + 2, 0);
    card_->addWidget(DBMemoPRIM, row + 2, 1, 1, 5);
    // Extra width goes to the editor columns 1, 3 and 5 in the ratio 2:2:1, while the caption
    // columns keep their natural width.
    card_->setColumnStretch(1, 2);
    card_->setColumnStretch(3, 2);
    card_->setColumnStretch(5, 1);
    left_->addWidget(card);
}

void DocumentWindow::endFrame(const QString& itemsTitle, int itemsHeight, const QString& printText,
                              const QString& printTip, int commandWidth)
{
    // ---- the items
    auto* heading = new QHBoxLayout;
    auto* itemsCaption = new QLabel(itemsTitle, this);
    QFont bold = itemsCaption->font();
    bold.setBold(true);
    itemsCaption->setFont(bold);
    heading->addWidget(itemsCaption);
    heading->addStretch(1);
    BitBtnItems = ui::button(QStringLiteral("BitBtnItems"), QStringLiteral("Сформировать"), this,
                             QStyle::SP_FileDialogListView);
    BitBtnItems->setMinimumWidth(150);
    heading->addWidget(BitBtnItems);
    left_->addLayout(heading);
    DBGrid2 = ui::grid(QStringLiteral("DBGrid2"), this);
    DBGrid2->setMinimumHeight(itemsHeight);
    left_->addWidget(DBGrid2, 2);
    // actions_ is read at the click, not at connection time, so setActions may come after
    // building, but must come before the user can press anything: calling an empty std::function
    // throws.
    connect(BitBtnItems, &QPushButton::clicked, this,
            [this] { ui::runGuarded([this] { actions_.formItems(); }); });
    endCommands(printText, printTip, commandWidth);
}

// Needs beginCard for the column and endCard for the inspector and sub-object buttons connected
// below. With an empty printText, BitBtnPrint, Gauge1 and PopupMenu1 all stay null, so code using
// them must check first.
void DocumentWindow::endCommands(const QString& printText, const QString& printTip, int commandWidth)
{
    // ---- the command column
    QBoxLayout* commands = commands_;
    commands->setContentsMargins(0, 8, 8, 8);
    commands->setSpacing(6);
    BitBtnNew = ui::button(QStringLiteral("BitBtnNew"), QStringLiteral("      Новая"), this, QStyle::SP_FileIcon);
    BitBtnDelete = ui::button(QStringLiteral("BitBtnDelete"), QStringLiteral("  Удалить"), this, QStyle::SP_TrashIcon);
    BitBtnExit = ui::button(QStringLiteral("BitBtnExit"), QStringLiteral("Выход"), this, QStyle::SP_DialogCloseButton);
    QList<QPushButton*> all{BitBtnNew, BitBtnDelete, BitBtnExit};
    if (!printText.isEmpty()) {
        BitBtnPrint = ui::button(QStringLiteral("BitBtnPrint"), printText, this, QStyle::SP_FileDialogContentsView);
        BitBtnPrint->setToolTip(printTip);
        all << BitBtnPrint;
    }
    for (QPushButton* b : all) {
        b->setMinimumWidth(commandWidth);
        b->setMinimumHeight(30);
    }
    commands->addWidget(BitBtnNew);
    commands->addWidget(BitBtnDelete);
    // The pointer doubles as the flag for the print group, being set above only when there is a
    // print caption.
    if (BitBtnPrint) {
        commands->addSpacing(12);
        commands->addWidget(BitBtnPrint);
        Gauge1 = new QProgressBar(this);
        Gauge1->setObjectName(QStringLiteral("Gauge1"));
        Gauge1->setMaximumWidth(commandWidth);
        Gauge1->setVisible(false);
        commands->addWidget(Gauge1);

        // The print button's pop-up menu on the right mouse button.
        PopupMenu1 = new QMenu(this);
        PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
        QAction* chooseBlank = PopupMenu1->addAction(QStringLiteral("Выбрать бланк для печати"));
        chooseBlank->setObjectName(QStringLiteral("N1"));
        // With this policy the button emits a signal instead of handling the right click itself.
        // The signal's point is relative to the button, while popup expects screen coordinates,
        // hence mapToGlobal.
        BitBtnPrint->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(BitBtnPrint, &QWidget::customContextMenuRequested, this,
                [this](const QPoint& at) { PopupMenu1->popup(BitBtnPrint->mapToGlobal(at)); });
        connect(chooseBlank, &QAction::triggered, this, [this] { ui::runGuarded([this] { actions_.print(1); }); });
        connect(BitBtnPrint, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { actions_.print(0); }); });
    }
    commands->addStretch(1);
    commands->addWidget(BitBtnExit);

    // ---- actions
    auto guarded = [this](const std::function<void()> DocumentActions::*action) {
        // Captures a pointer to the member, not the function stored in it, so the callback is
        // looked up at each click. It fits only actions without arguments or result; print and
        // remove are connected separately for that reason.
        return [this, action] { ui::runGuarded([this, action] { (actions_.*action)(); }); };
    };
    connect(BitBtnNew, &QPushButton::clicked, this, guarded(&DocumentActions::create));
    connect(BitBtnDelete, &QPushButton::clicked, this, [this] { deleteClicked(); });
    connect(BitBtnInspector, &QPushButton::clicked, this, guarded(&DocumentActions::chooseInspector));
    connect(BitBtnSubObject, &QPushButton::clicked, this, guarded(&DocumentActions::chooseSubObject));
    connect(BitBtnClearSubObject, &QPushButton::clicked, this, guarded(&DocumentActions::clearSubObject));
    connect(BitBtnExit, &QPushButton::clicked, this, [this] { exitClicked(); });
}

// ---------------------------------------------------------------- binding

void DocumentWindow::bindCard(db::DataSource* src)
{
    TDataModule1& dm = *DataModule1;
    ui::Binder::bindLookup(DBLookupComboBox1, src, QStringLiteral("UNI_PROVERKA"),
                           &dm.ds(QStringLiteral("LIST_OF_PROV_OB")), QStringLiteral("UNI"), QStringLiteral("CONCAT"));
    // The number, date and count rows are optional, so their editors may be null. The inspection
    // combo, FAM, POD_OBJ and PRIM are used unchecked, which requires beginCard and endCard to
    // have run.
    if (DBEditBLANC_NOM)
        ui::Binder::bind(DBEditBLANC_NOM, src, QStringLiteral("BLANC_NOM"));
    if (DBEditNOM)
        ui::Binder::bind(DBEditNOM, src, QStringLiteral("NOM"));
    if (DBDateDAT)
        ui::Binder::bind(DBDateDAT, src, QStringLiteral("DAT"));
    if (DBEditKOL_M)
        ui::Binder::bind(DBEditKOL_M, src, QStringLiteral("KOL_M"));
    ui::Binder::bind(DBEditFAM, src, QStringLiteral("FAM"))->setReadOnly(true);
    ui::Binder::bind(DBEditPOD_OBJ, src, QStringLiteral("POD_OBJ"));
    ui::Binder::bind(DBMemoPRIM, src, QStringLiteral("PRIM"));
}

void DocumentWindow::followData(db::DataSource* src, db::Dataset& documents)
{
    connect(src, &db::DataSource::dataChanged, this, [this](const QString& field) {
        // Edits of other fields pass through here too and are ignored; the field name is compared
        // without regard to case.
        if (field.compare(QLatin1String("UNI_PROVERKA"), Qt::CaseInsensitive) == 0)
            ui::runGuarded([this] { actions_.inspectionChosen(); });
    });
    connect(&documents, &db::Dataset::currentChanged, this,
            [this](int) { ui::runGuarded([this] { actions_.syncItems(); }); });
    // The source belongs to the shared data module, not to this window; passing this as context
    // drops the connection when the window is destroyed. Connecting displays nothing by itself, so
    // the first name needs a direct showObjectName call.
    connect(&DataModule1->src(QStringLiteral("DS_OBJCT")), &db::DataSource::dataChanged, this,
            [this](const QString&) { showObjectName(); });
}

void DocumentWindow::showObjectName() { ui::showLongText(DBText1, ObjectTitle(DataModule1->OBJ())); }

// ---------------------------------------------------------------- commands

void DocumentWindow::NEW_ZAP() { actions_.create(); }

void DocumentWindow::exitClicked() { done(QDialog::Accepted); }

void DocumentWindow::deleteClicked()
{
    // Stays false if remove fails, so a failed deletion leaves the window open. When the last
    // document is gone the window closes through done(), where the closing rules still apply.
    bool none = false;
    if (ui::runGuarded([&] { none = actions_.remove(); }) && none)
        done(QDialog::Accepted);
}

// Every way out passes here, including the title bar button, which QDialog routes through
// reject(). A refusal leaves closing_ false, so the next attempt runs the rules again. Once they
// have passed, closing_ stays true and later calls go straight to QDialog::done without repeating
// them.
void DocumentWindow::done(int r)
{
    if (!closing_) {
        if (!ui::runGuarded([this] { actions_.close(); }))
            return; // refused: the window stays open
        closing_ = true;
    }
    QDialog::done(r);
}

} // namespace inspections
