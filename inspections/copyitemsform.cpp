/*
 * Builds the window for copying violation items and passes the user's actions to CopyItemsLogic,
 * which holds the filter, the lists and the selection. The three grids show the logic's datasets
 * through models, so a handler only calls the logic and does not fill a grid itself. Filter
 * controls are read into the logic just before a search, by BitBtn3Click() or by Timer1Timer()
 * after typing; readFilter() goes the other way when the window opens. Calls that reach the
 * database run inside ui::runGuarded().
 */
#include "inspections/copyitemsform.h"

#include "inspections/copyitems.h"
#include "platform/ui/datasetmodel.h"
#include "platform/ui/debounce.h"
#include "platform/ui/messages.h"
#include "platform/ui/teardown.h"
#include "platform/ui/widgets.h"
#include "shell/datamodule.h"
#include "shell/pickers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

using inspections::CopyItemsLogic;

namespace {

// The grids of the window: compact rows, each with its own pop-up menu.
QTableView* grid(const char* name, QWidget* parent)
{
    QTableView* g = ui::grid(QString::fromLatin1(name), parent, ui::kCompactGrid);
    // Without this policy Qt does not emit customContextMenuRequested, which the pop-up menus
    // wired in build() wait for.
    g->setContextMenuPolicy(Qt::CustomContextMenu);
    return g;
}

QAction* menuItem(QMenu* menu, const char* name, const QString& text)
{
    QAction* a = menu->addAction(text);
    a->setObjectName(QString::fromLatin1(name));
    return a;
}

} // namespace

// The logic is created before the body because build() binds the grids to its datasets. An unknown
// tag makes its constructor throw, and the exception leaves this constructor as well.
TForm_meropr_copy::TForm_meropr_copy(int tag, QWidget* parent)
    : QDialog(parent), logic_(std::make_unique<CopyItemsLogic>(*DataModule1, tag))
{
    setObjectName(QStringLiteral("TForm_meropr_copy"));
    setWindowTitle(QStringLiteral("Скопировать нарушения"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);
    build();
    // Created after build() although Edit2Change() uses it: that handler answers only to editing
    // by the user, which cannot happen before the constructor has finished.
    Timer1 = new ui::Debounce(500, [this] { Timer1Timer(); }, this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    resize(1180, 820);

    // What showing the window does: a fresh selection over the last two weeks.
    ui::runGuarded([this] { logic_->show(); });
    // Must follow show(), which sets the period and the document kind that the controls and
    // captions take over.
    readFilter();
    updateHeading();
}

TForm_meropr_copy::~TForm_meropr_copy()
{
    // The kind filter belongs to this visit only.
    if (logic_)
        logic_->clearKindFilter();
    // Has to run in the destructor's body: logic_ is destroyed right after it, while the child
    // widgets and their models, which point to the logic's datasets, live on until the QWidget
    // base deletes them.
    ui::silenceChildren(this);
}

int TForm_meropr_copy::Tag() const { return logic_->tag(); }

// Creates the widgets from top to bottom, then the models, menus and connections. The models need
// both the grids and the logic's datasets, and nothing is queried here.
void TForm_meropr_copy::build()
{
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(8, 8, 8, 8);
    root->setSpacing(6);

    Label_head = new QLabel(this);
    Label_head->setObjectName(QStringLiteral("Label_head"));
    QFont hf = Label_head->font();
    hf.setBold(true);
    Label_head->setFont(hf);
    root->addWidget(Label_head);

    // ---- filter
    auto* filter = new QGroupBox(QStringLiteral("Отбор документов"), this);
    filter->setObjectName(QStringLiteral("GroupBox1"));
    auto* fg = new QGridLayout(filter);
    fg->setHorizontalSpacing(8);
    fg->addWidget(new QLabel(QStringLiteral("Период с"), filter), 0, 0);
    DateTimePicker1 = new QDateEdit(filter);
    DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
    DateTimePicker1->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    DateTimePicker1->setCalendarPopup(true);
    fg->addWidget(DateTimePicker1, 0, 1);
    fg->addWidget(new QLabel(QStringLiteral("по"), filter), 0, 2);
    DateTimePicker2 = new QDateEdit(filter);
    DateTimePicker2->setObjectName(QStringLiteral("DateTimePicker2"));
    DateTimePicker2->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    DateTimePicker2->setCalendarPopup(true);
    fg->addWidget(DateTimePicker2, 0, 3);

    fg->addWidget(new QLabel(QStringLiteral("Отображать документы:"), filter), 0, 4);
    ComboBox1 = new QComboBox(filter);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    // The order is that of CopyItemsLogic::DocKind, since the index is cast to the kind and back:
    // index 2, "Протоколы", is Protocols.
    ComboBox1->addItems({QStringLiteral("Предписания"), QStringLiteral("Акты"), QStringLiteral("Протоколы")});
    ComboBox1->setMinimumWidth(150);
    fg->addWidget(ComboBox1, 0, 5);

    RadioGroup1 = new QGroupBox(QStringLiteral("Надзор"), filter);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    auto* rg = new QHBoxLayout(RadioGroup1);
    rg->setContentsMargins(6, 2, 6, 2);
    RadioAll = new QRadioButton(QStringLiteral("Все"), RadioGroup1);
    RadioGpn = new QRadioButton(QStringLiteral("ГПН"), RadioGroup1);
    RadioGo = new QRadioButton(QStringLiteral("ГНГО"), RadioGroup1);
    RadioChs = new QRadioButton(QStringLiteral("ГНЗНТЧС"), RadioGroup1);
    // Radio buttons with one parent exclude each other, so the shared group box is what keeps a
    // single choice. The initial "Все" matches the logic's starting supervision of 0.
    RadioAll->setChecked(true);
    for (QRadioButton* r : {RadioAll, RadioGpn, RadioGo, RadioChs})
        rg->addWidget(r);
    fg->addWidget(RadioGroup1, 0, 6, 2, 1);

    fg->addWidget(new QLabel(QStringLiteral("Наименование объекта"), filter), 1, 0);
    Edit2 = new QLineEdit(filter);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->setPlaceholderText(QStringLiteral("срабатывание по 3-му символу"));
    Edit2->setClearButtonEnabled(true);
    fg->addWidget(Edit2, 1, 1, 1, 3);

    auto* kindRow = new QHBoxLayout;
    CheckBox1 = new QCheckBox(QStringLiteral("Использовать фильтр по виду объекта"), filter);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    Button3 = ui::button("Button3", QStringLiteral("Вид объекта..."), filter, QStyle::SP_FileDialogListView);
    SpeedButton2 = new QToolButton(filter);
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    SpeedButton2->setIcon(style()->standardIcon(QStyle::SP_DialogResetButton));
    SpeedButton2->setToolTip(QStringLiteral("Очистить поле ТИП ОБЪЕКТА"));
    kindRow->addWidget(CheckBox1);
    kindRow->addWidget(Button3);
    kindRow->addWidget(SpeedButton2);
    kindRow->addStretch(1);
    fg->addLayout(kindRow, 1, 4, 1, 2);

    BitBtn3 = ui::button("BitBtn3", QStringLiteral("Применить"), filter, QStyle::SP_BrowserReload);
    fg->addWidget(BitBtn3, 0, 7, 2, 1);
    fg->setColumnStretch(6, 1);
    root->addWidget(filter);

    // ---- documents, their items, the selection
    auto* split = new QSplitter(Qt::Vertical, this);
    split->setObjectName(QStringLiteral("Splitter1"));
    split->setChildrenCollapsible(false);

    auto* docsBox = new QWidget(split);
    auto* dl = new QVBoxLayout(docsBox);
    dl->setContentsMargins(0, 0, 0, 0);
    Label_docs = new QLabel(docsBox);
    Label_docs->setObjectName(QStringLiteral("Label_docs"));
    dl->addWidget(Label_docs);
    DBGrid4 = grid("DBGrid4", docsBox);
    dl->addWidget(DBGrid4);

    auto* itemsBox = new QWidget(split);
    auto* il = new QVBoxLayout(itemsBox);
    il->setContentsMargins(0, 0, 0, 0);
    il->addWidget(new QLabel(QStringLiteral("Пункты документа (двойной щелчок — добавить к выбранным):"), itemsBox));
    DBGrid5 = grid("DBGrid5", itemsBox);
    il->addWidget(DBGrid5);

    auto* selBox = new QWidget(split);
    auto* sl = new QVBoxLayout(selBox);
    sl->setContentsMargins(0, 0, 0, 0);
    sl->addWidget(new QLabel(QStringLiteral("Выбранные для копирования пункты (двойной щелчок — удалить):"), selBox));
    DBGrid1 = grid("DBGrid1", selBox);
    sl->addWidget(DBGrid1);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 4);
    split->setStretchFactor(2, 4);
    root->addWidget(split, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    BitBtn1 = ui::button("BitBtn1", QStringLiteral("Скопировать"), this, QStyle::SP_DialogSaveButton);
    BtnClose = ui::button("BtnClose", QStringLiteral("Выход"), this, QStyle::SP_DialogCloseButton);
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BtnClose);
    root->addLayout(buttons);

    // ---- grids
    auto* docs = new ui::DatasetModel(&logic_->documents(), DBGrid4);
    docs->addColumn(QStringLiteral("NOM"), QStringLiteral("№ п/п"), 60, Qt::AlignCenter);
    docs->addColumn(QStringLiteral("DAT"), QStringLiteral("Дата Выдачи"), 105, Qt::AlignCenter);
    docs->addColumn(QStringLiteral("NAME2"), QStringLiteral("Меропр. при кт выписано"), 260);
    docs->addColumn(QStringLiteral("OBJCT_NAME"), QStringLiteral("Объект"), 600);
    ui::bindTableView(DBGrid4, docs);
    // Needs the model bound first, because a header section exists only once there is a column for
    // it. The index counts the addColumn() calls, so 3 is the object name; inserting a column
    // before it shifts the number.
    DBGrid4->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);
    auto* items = new ui::DatasetModel(&logic_->items(), DBGrid5);
    items->addColumn(QStringLiteral("NAIMEN"), QStringLiteral("Наименование"), 520);
    items->addColumn(QStringLiteral("NAME"), QStringLiteral("Вид"), 200);
    items->addColumn(QStringLiteral("FULL_NAME_DOC"), QStringLiteral("Полное наимен. документа:"), 260);
    // Shown for orientation only: the selection query does not read MESTO_NAR, so it is neither in
    // the lower grid nor among the values copy() passes on.
    items->addColumn(QStringLiteral("MESTO_NAR"), QStringLiteral("Место нарушения"), 160);
    ui::bindTableView(DBGrid5, items);
    DBGrid5->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    auto* sel = new ui::DatasetModel(&logic_->selection(), DBGrid1);
    // One set of columns serves items of prescriptions, acts and cases alike, because the
    // selection's union gives them common names.
    sel->addColumn(QStringLiteral("NAIMEN"), QStringLiteral("Наименование"), 620);
    sel->addColumn(QStringLiteral("NAME"), QStringLiteral("Вид"), 220);
    sel->addColumn(QStringLiteral("FULL_NAME_DOC"), QStringLiteral("Полное наимен. документа:"), 280);
    ui::bindTableView(DBGrid1, sel);
    DBGrid1->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);

    // ---- menus
    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    connect(menuItem(PopupMenu2, "N2", QStringLiteral("Скопировать все пункты")), &QAction::triggered, this,
            [this] { N2Click(); });
    PopupMenu3 = new QMenu(this);
    PopupMenu3->setObjectName(QStringLiteral("PopupMenu3"));
    connect(menuItem(PopupMenu3, "N3", QStringLiteral("Скопировать выбранный пункт")), &QAction::triggered, this,
            [this] { N3Click(); });
    connect(menuItem(PopupMenu3, "N4", QStringLiteral("Скопировать все пункты")), &QAction::triggered, this,
            [this] { N4Click(); });
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    connect(menuItem(PopupMenu1, "N1", QStringLiteral("Удалить")), &QAction::triggered, this, [this] { N1Click(); });
    connect(menuItem(PopupMenu1, "N5", QStringLiteral("Удалить всё")), &QAction::triggered, this,
            [this] { N5Click(); });
    // The position arrives in the coordinates of the grid's viewport, not of the grid with its
    // headers, so it is the viewport that converts it to the screen. The menu is the context
    // object, which ends the connection when the menu is destroyed.
    auto popup = [](QTableView* g, QMenu* m) {
        QObject::connect(g, &QWidget::customContextMenuRequested, m,
                         [g, m](const QPoint& at) { m->popup(g->viewport()->mapToGlobal(at)); });
    };
    popup(DBGrid4, PopupMenu2);
    popup(DBGrid5, PopupMenu3);
    popup(DBGrid1, PopupMenu1);

    // ---- handlers
    connect(DBGrid4, &QTableView::doubleClicked, this, [this] { N2Click(); });
    connect(DBGrid5, &QTableView::doubleClicked, this, [this] { N3Click(); });
    connect(DBGrid1, &QTableView::doubleClicked, this, [this] { N1Click(); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    // Emitted only for a choice by the user, so setCurrentIndex() in readFilter() does not start a
    // search.
    connect(ComboBox1, &QComboBox::activated, this, [this] { ComboBox1Change(); });
    // Each choice of supervision searches at once; clicked, unlike toggled, fires for the button
    // pressed and not also for the one switched off.
    for (QRadioButton* r : {RadioAll, RadioGpn, RadioGo, RadioChs})
        connect(r, &QRadioButton::clicked, this, [this] { BitBtn3Click(); });
    // textEdited is not emitted by setText(), so the upper-casing in Edit2Change() does not call
    // the handler again.
    connect(Edit2, &QLineEdit::textEdited, this, [this] { Edit2Change(); });
    connect(CheckBox1, &QCheckBox::clicked, this, [this] { CheckBox1Click(); });
    connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { SpeedButton2Click(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BtnClose, &QPushButton::clicked, this, [this] { reject(); });
}

void TForm_meropr_copy::readFilter()
{
    // The window's controls show the logic's filter.
    syncing_ = true;
    DateTimePicker1->setDate(logic_->periodFrom());
    DateTimePicker2->setDate(logic_->periodTo());
    ComboBox1->setCurrentIndex(int(logic_->docKind()));
    Edit2->clear();
    CheckBox1->setChecked(logic_->kindFilterActive());
    // The flag makes BitBtn3Click() return at once while the controls are being set, so
    // half-updated controls cannot overwrite the logic's filter.
    syncing_ = false;
}

// Called after each search because the list caption depends on the document kind just stored, and
// the heading on the current target document.
void TForm_meropr_copy::updateHeading()
{
    Label_head->setText(logic_->heading());
    Label_docs->setText(logic_->listCaption());
}

void TForm_meropr_copy::BitBtn3Click()
{
    if (syncing_)
        return;
    logic_->setPeriod(DateTimePicker1->date(), DateTimePicker2->date());
    // A combo box without a choice reports -1, which is raised to 0 and so means prescriptions.
    logic_->setDocKind(CopyItemsLogic::DocKind(std::max(0, ComboBox1->currentIndex())));
    // Maps the buttons to the logic's numbers: "ГПН" gives 1, "ГНГО" 2, "ГНЗНТЧС" 3, anything else
    // 0, for all types.
    logic_->setSupervision(RadioGpn->isChecked() ? 1 : RadioGo->isChecked() ? 2 : RadioChs->isChecked() ? 3 : 0);
    // The name pattern is not read from Edit2 here; the one last set by the timer stays in force.
    // A failed query leaves the lists empty, since apply() absorbs database errors itself.
    ui::runGuarded([this] { logic_->apply(); });
    updateHeading();
}

void TForm_meropr_copy::ComboBox1Change() { BitBtn3Click(); }

void TForm_meropr_copy::Edit2Change()
{
    // setText() moves the caret to the end, so its place is kept and restored. If "к" is typed as
    // the second letter of "ШкОЛА", the caret stands at 2, would jump to 5 and is put back to 2.
    const int caret = Edit2->cursorPosition();
    const QString upper = Edit2->text().toUpper();
    if (upper != Edit2->text()) {
        Edit2->setText(upper);
        Edit2->setCursorPosition(caret);
    }
    // Asks the logic first, so one or two letters with no filter in force do not start the timer,
    // while shortening a text whose filter is active does.
    if (logic_->nameEdited(Edit2->text()))
        Timer1->trigger();
}

void TForm_meropr_copy::Timer1Timer()
{
    Timer1->cancel();
    // The date fields have no change handler, so their values are taken here; otherwise a name
    // search would still use the period of the last search. Supervision is not read, because a
    // click on its buttons has already applied it.
    logic_->setPeriod(DateTimePicker1->date(), DateTimePicker2->date());
    logic_->setDocKind(CopyItemsLogic::DocKind(std::max(0, ComboBox1->currentIndex())));
    ui::runGuarded([this] { logic_->nameTimer(Edit2->text()); });
    updateHeading();
    // Typing can go on after the search, at the end of the text.
    Edit2->setFocus();
    Edit2->setCursorPosition(int(Edit2->text().size()));
}

// Changes the shared kind filter and the box that mirrors it, but starts no search; the new kinds
// count from the next one. CheckBox1Click() adds the search itself.
void TForm_meropr_copy::Button3Click()
{
    pickers::chooseObjectKinds(this);
    CheckBox1->setChecked(logic_->kindFilterActive());
}

// Qt has already toggled the box when clicked arrives, so the toggle is undone first and the box
// is then set from the filter itself. An unticked box becomes ticked by the click, is unticked
// again, and ends up ticked only if the picker left some kinds in the filter.
void TForm_meropr_copy::CheckBox1Click()
{
    // The box shows whether a kind filter is in force; a click asks for the kinds.
    CheckBox1->setChecked(!CheckBox1->isChecked());
    Button3Click();
    BitBtn3Click();
}

void TForm_meropr_copy::SpeedButton2Click()
{
    logic_->clearKindFilter();
    // The box is set by hand because it does not watch the filter. The document list keeps its
    // rows until the next search.
    CheckBox1->setChecked(false);
}

// Does the same as N4Click() from the document list: the row clicked is current by then and its
// items are already loaded, so all of them can be taken from the item list.
void TForm_meropr_copy::N2Click()
{
    ui::runGuarded([this] { logic_->addAllItems(); });
}

void TForm_meropr_copy::N3Click()
{
    ui::runGuarded([this] { logic_->addCurrentItem(); });
}

void TForm_meropr_copy::N4Click()
{
    ui::runGuarded([this] { logic_->addAllItems(); });
}

void TForm_meropr_copy::N1Click()
{
    // The row leaves the selection only; the item in its source document is not touched.
    ui::runGuarded([this] { logic_->removeCurrentSelected(); });
}

void TForm_meropr_copy::N5Click()
{
    // runGuarded() reports by its result whether the call went through, which decides whether the
    // message is shown.
    if (!ui::runGuarded([this] { logic_->removeAll(); }))
        ui::messages().spravka(QStringLiteral("Ошибка при удалении всех записей!"));
}

void TForm_meropr_copy::BitBtn1Click()
{
    // Without a current target document copy() throws, and the guard takes the error. The window
    // stays open and the selection is kept, so another click appends the same items once more.
    ui::runGuarded([this] { logic_->copy(); });
}

// QDialog routes accept(), reject() and the window's close button through done(), which makes this
// the common exit. The timer is stopped first so that a search still pending does not run after
// closing; the destructor clears the filter as well, for a window destroyed without being closed.
void TForm_meropr_copy::done(int result)
{
    Timer1->cancel();
    // The kind filter belongs to this visit only.
    logic_->clearKindFilter();
    QDialog::done(result);
}
