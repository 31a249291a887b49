/*
 * Builds two dialogs in code and passes their events to BlankEditorLogic, which holds the state
 * both of them work on. The opener installed at the end constructs Tzp_bl, calls FormShow to open
 * the blank and set which controls are usable, and only then runs the dialog. The parameter table
 * is refilled through STGZamenFilter from the group and the two search texts. Saving as a new
 * blank passes through TInputBoxForm, which uses the same logic object by reference. Closing the
 * editor ends in done(), where the logic may refuse.
 */
#include "documents/blankeditorform.h"

#include "documents/blankdesigner.h"
#include "documents/datamodule3.h"
#include "platform/ui/debounce.h"
#include "platform/ui/messages.h"
#include "platform/ui/teardown.h"
#include "platform/ui/widgets.h"
#include "shell/global.h"

#include <QAction>
#include <QEvent>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace documents {

// The editor is kept by reference and must outlive the box. BtnSaveClick meets this by creating
// the box on the stack over its own logic_.
TInputBoxForm::TInputBoxForm(BlankEditorLogic& editor, QWidget* parent) : QDialog(parent), editor_(editor)
{
    setObjectName(QStringLiteral("InputBoxForm"));
    setWindowTitle(QStringLiteral("Сохранение бланка"));
    EdNameBlank = ui::edit(QStringLiteral("EdNameBlank"), this, 200);
    EdNameBlank->setText(editor.name());
    BtnPersonal = ui::button(QStringLiteral("BtnPersonal"), QStringLiteral("Личный"), this);
    BtnCommon = ui::button(QStringLiteral("BtnCommon"), QStringLiteral("Общий"), this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Введите название бланка"), this));
    layout->addWidget(EdNameBlank);
    layout->addWidget(new QLabel(QStringLiteral("Сохранить бланк как:"), this));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BtnPersonal);
    buttons->addWidget(BtnCommon);
    layout->addLayout(buttons);
    connect(BtnPersonal, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { save(false); }); });
    connect(BtnCommon, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { save(true); }); });
    EdNameBlank->setFocus();
}

// A non-zero number from saveNew closes the box as accepted. Zero leaves it open with the typed
// name still in place, so the user can change it and press again.
void TInputBoxForm::save(bool common)
{
    savedUni = editor_.saveNew(common, EdNameBlank->text());
    if (savedUni)
        accept();
}

// logic_ is declared before designer_ and so is initialised first, which is why it takes the
// parameter and not the member. The blank itself is not opened here but in FormShow.
Tzp_bl::Tzp_bl(TDataModule3& dm3, BlankDesignerLogic* designer, int savedTag, QWidget* parent)
    : QDialog(parent), logic_(dm3, designer, savedTag), designer_(designer)
{
    setObjectName(QStringLiteral("zp_bl"));
    setWindowTitle(QStringLiteral("Редактор бланка"));
    resize(1100, 680);

    LabelName = new QLabel(QStringLiteral("Название бланка : ") + logic_.name(), this);
    LabelName->setObjectName(QStringLiteral("LabelName"));
    LabelName->setWordWrap(true);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    // Filled before textChanged is connected below, so this first text is not written back into
    // logic_.info.
    Memo1->setPlainText(logic_.info);
    Memo1->setMaximumHeight(90);

    auto* filters = new QGroupBox(QStringLiteral("Фильтры переменных параметров"), this);
    filters->setObjectName(QStringLiteral("GroupFilters"));
    ComboGroups = ui::combo(QStringLiteral("ComboGroups"), filters);
    EditSearchName = ui::edit(QStringLiteral("EditSearchName"), filters);
    EditSearchToken = ui::edit(QStringLiteral("EditSearchToken"), filters);
    auto* ff = new QFormLayout(filters);
    ff->addRow(QStringLiteral("Группы параметров"), ComboGroups);
    ff->addRow(QStringLiteral("Поиск по названию"), EditSearchName);
    ff->addRow(QStringLiteral("Поиск по замене"), EditSearchToken);
    LabelFilter = new QLabel(this);
    LabelFilter->setObjectName(QStringLiteral("LabelFilter"));

    STGZamen = new QTableWidget(0, 2, this);
    STGZamen->setObjectName(QStringLiteral("STGZamen"));
    STGZamen->setHorizontalHeaderLabels({QStringLiteral("Название"), QStringLiteral("Замена")});
    STGZamen->setColumnWidth(0, 350);
    STGZamen->setColumnWidth(1, 125);
    STGZamen->setSelectionBehavior(QAbstractItemView::SelectRows);
    STGZamen->setSelectionMode(QAbstractItemView::SingleSelection);
    STGZamen->setEditTriggers(QAbstractItemView::NoEditTriggers);
    STGZamen->verticalHeader()->hide();
    STGZamen->verticalHeader()->setDefaultSectionSize(17);
    STGZamen->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    STGZamen->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    STGZamen->horizontalHeader()->setStretchLastSection(true);
    // With this policy Qt builds the context menu from the table's own actions, so adding copy to
    // the table is all the menu needs.
    STGZamen->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* copy = new QAction(QStringLiteral("Копировать в буфер обмена"), STGZamen);
    STGZamen->addAction(copy);

    BtnSave = ui::button(QStringLiteral("BtnSave"), QStringLiteral("Сохранить"), this);
    BtnFill = ui::button(QStringLiteral("BtnFill"), QStringLiteral("Сформировать"), this);
    BtnExit = ui::button(QStringLiteral("BtnExit"), QStringLiteral("Выход"), this);
    CheckNew = ui::checkBox(QStringLiteral("CheckNew"), QStringLiteral("Сохранить как новый бланк"), this);
    // Set before toggled is connected, so the start value does not travel back to the logic. When
    // the logic forces a new blank the box is locked and only displays the state.
    CheckNew->setChecked(logic_.saveAsNew);
    CheckNew->setEnabled(!logic_.forcedNew());
    BtnTokens = ui::button(QStringLiteral("BtnTokens"), QStringLiteral("Открыть файл замен"), this);

    LabelEditor = new QLabel(this);
    LabelEditor->setObjectName(QStringLiteral("LabelEditor"));
    LabelEditor->setWordWrap(true);
    LabelEditor->setAlignment(Qt::AlignCenter);
    BtnReopen = ui::button(QStringLiteral("BtnReopen"), QStringLiteral("Открыть бланк в текстовом редакторе"), this);

    auto* left = new QVBoxLayout;
    left->addWidget(LabelName);
    left->addWidget(new QLabel(QStringLiteral("Описание бланка :"), this));
    left->addWidget(Memo1);
    left->addWidget(filters);
    left->addWidget(LabelFilter);
    left->addWidget(STGZamen, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BtnSave);
    buttons->addWidget(BtnFill);
    buttons->addWidget(BtnExit);
    left->addLayout(buttons);
    left->addWidget(CheckNew);
    left->addWidget(BtnTokens);
    auto* right = new QVBoxLayout;
    right->addStretch();
    right->addWidget(LabelEditor);
    right->addWidget(BtnReopen, 0, Qt::AlignCenter);
    right->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(right, 1);

    // Both search fields trigger this one object, and STGZamenFilter reads both texts when it
    // runs, so one call covers edits made in either field.
    search_ = new ui::Debounce(500, [this] { STGZamenFilter(); }, this);
    connect(EditSearchName, &QLineEdit::textChanged, search_, &ui::Debounce::trigger);
    connect(EditSearchToken, &QLineEdit::textChanged, search_, &ui::Debounce::trigger);
    // Choosing a group drops both search texts. Their signals are blocked meanwhile so that
    // clear() does not trigger search_ as well; the filter is run once, directly. activated comes
    // only from the user's choice, so filling the list in FormShow does not get here.
    connect(ComboGroups, &QComboBox::activated, this, [this] {
        EditSearchName->blockSignals(true);
        EditSearchToken->blockSignals(true);
        EditSearchName->clear();
        EditSearchToken->clear();
        EditSearchName->blockSignals(false);
        EditSearchToken->blockSignals(false);
        ui::runGuarded([this] { STGZamenFilter(); });
    });
    connect(STGZamen, &QTableWidget::cellDoubleClicked, this, [this] { copyCurrentToken(); });
    connect(copy, &QAction::triggered, this, [this] { copyCurrentToken(); });
    connect(CheckNew, &QCheckBox::toggled, this, [this](bool on) { logic_.saveAsNew = on; });
    // Also runs for the changes eventFilter makes with clear() and setPlainText(), so logic_.info
    // follows those too.
    connect(Memo1, &QPlainTextEdit::textChanged, this, [this] { logic_.info = Memo1->toPlainText(); });
    // Two filters are needed: focus events reach the text edit itself, mouse presses reach its
    // viewport.
    Memo1->installEventFilter(this);
    Memo1->viewport()->installEventFilter(this);
    connect(BtnSave, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { BtnSaveClick(); }); });
    connect(BtnFill, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { BtnFillClick(); }); });
    // reject() leads to done(), so this button is subject to logic_.close() like the other ways
    // out.
    connect(BtnExit, &QPushButton::clicked, this, &QDialog::reject);
    connect(BtnTokens, &QPushButton::clicked, this, [this] {
        ui::runGuarded([this] {
            if (designer_)
                designer_->openTokenList();
        });
    });
    connect(BtnReopen, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { logic_.reopen(); }); });
}

// Members such as logic_ are destroyed before the base class deletes the child widgets, whose
// handlers use logic_. The call is therefore made in the destructor body, while both still exist.
Tzp_bl::~Tzp_bl() { ui::silenceChildren(this); }

// Neither branch consumes the event: it goes on to the base class, so the click still places the
// cursor and the focus change still completes.
bool Tzp_bl::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Memo1 && event->type() == QEvent::FocusOut) {
        const QString left = BlankEditorLogic::descriptionLeft(Memo1->toPlainText());
        // Setting the text resets the cursor and the undo history and emits textChanged, so it is
        // done only when the text differs.
        if (left != Memo1->toPlainText())
            Memo1->setPlainText(left);
    } else if (watched == Memo1->viewport() && event->type() == QEvent::MouseButtonPress) {
        if (BlankEditorLogic::clickClearsDescription(Memo1->toPlainText()))
            Memo1->clear();
    }
    return QDialog::eventFilter(watched, event);
}

// Must run before the dialog is executed. The groups are filled first because STGZamenFilter at
// the end reads the current index. If open() fails the dialog still appears, with saving, filling,
// the description and reopening disabled.
void Tzp_bl::FormShow()
{
    ComboGroups->clear();
    ComboGroups->addItems(logic_.groups());
    ComboGroups->setCurrentIndex(0);
    const bool loaded = logic_.open();
    BtnSave->setEnabled(loaded);
    BtnFill->setEnabled(loaded);
    Memo1->setEnabled(loaded);
    CheckNew->setEnabled(loaded && !logic_.forcedNew());
    BtnReopen->setEnabled(loaded);
    LabelEditor->setText(loaded ? QStringLiteral("Бланк открыт в текстовом редакторе.\nСохраните его там, затем нажмите "
                                                 "\"Сохранить\" или \"Сформировать\".")
                                : QStringLiteral("Бланк не удалось открыть."));
    STGZamenFilter();
}

void Tzp_bl::STGZamenFilter()
{
    const int group = ComboGroups->currentIndex();
    const std::vector<CatalogueRow> rows = logic_.catalogue(group, EditSearchName->text(), EditSearchToken->text());
    // Index 0 stands for no chosen group, and an empty list gives -1; both clear the label.
    if (group > 0)
        LabelFilter->setText(QStringLiteral("Выполнена сортировка замен по пункту: ") + ComboGroups->currentText());
    else
        LabelFilter->clear();
    // The table keeps at least one row: for an empty result max(1, 0) gives 1, a row without
    // items. copyCurrentToken has to allow for it.
    STGZamen->setRowCount(std::max<int>(1, int(rows.size())));
    STGZamen->clearContents();
    for (int i = 0; i < int(rows.size()); ++i) {
        STGZamen->setItem(i, 0, new QTableWidgetItem(rows[i].note));
        STGZamen->setItem(i, 1, new QTableWidgetItem(rows[i].token));
    }
}

void Tzp_bl::copyCurrentToken()
{
    const int r = STGZamen->currentRow();
    // The item is null when no row is current (-1) or when the current row is the empty filler,
    // and then nothing is copied.
    const QTableWidgetItem* i = r >= 0 ? STGZamen->item(r, 1) : nullptr;
    if (!i || i->text().isEmpty())
        return;
    setWindowTitle(logic_.copyToken(i->text()));
    STGZamen->setFocus();
}

void Tzp_bl::BtnSaveClick()
{
    try {
        if (!logic_.saveAsNew) {
            logic_.saveOver();
            return;
        }
        // Tested before the name box opens, so a locked copy ends the save before a name is asked
        // for.
        if (fileLocked(logic_.filledCopy())) {
            ui::messages().spravka(kCloseFilledCopy);
            return;
        }
        TInputBoxForm box(logic_, this);
        ui::messages().exec(&box);
        // Brings the check box in line with the logic after the box closes. toggled fires only on
        // a real change and then writes back the same value, so this cannot loop.
        if (!logic_.forcedNew())
            CheckNew->setChecked(logic_.saveAsNew);
    } catch (const db::Error&) {
        ui::messages().spravka(QStringLiteral("Документ не сохранен!"));
    }
}

// Only db::Error becomes this message; any other exception passes on to the runGuarded call around
// the click handler.
void Tzp_bl::BtnFillClick()
{
    try {
        logic_.testFill();
    } catch (const db::Error&) {
        ui::messages().spravka(QStringLiteral("Ошибка открытия файла, закройте сформированный ранее документ"));
    }
}

// accept(), reject() and the window's close button all arrive here. Returning without the base
// call keeps the dialog open and its modal loop running.
void Tzp_bl::done(int r)
{
    if (!logic_.close())
        return;
    QDialog::done(r);
}

void installBlankEditor()
{
    setBlankEditorOpener([](BlankDesignerLogic& designer, int savedTag) {
        // The editor lives on the stack for one modal run, so the designer passed by reference is
        // needed only until exec returns.
        Tzp_bl f(designer.dataModule(), &designer, savedTag, QApplication::activeWindow());
        f.FormShow();
        ui::messages().exec(&f);
    });
}

} // namespace documents
