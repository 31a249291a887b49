/*
 * Builds the dialog in which the departments of a region are listed, added, removed and edited,
 * and registers it to be opened by name. Picking in ListBox1 fills ListBox2, picking there makes
 * logic_ load the departments, and showList() draws them as grid and tree and ends in
 * showCurrent(), which fills the edit panel. An edit goes the other way: a slot takes the code
 * from current(), passes the change to logic_ and has showList() draw the result. While filling_
 * is set, code is filling the widgets, and the slots that test it do nothing.
 */
#include "shell/structureform.h"

#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "shell/datamodule.h"
#include "shell/mainlogic.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <map>

using structure::Department;

TAdd_raion_form::TAdd_raion_form(TDataModule1& dm, QWidget* parent) : QDialog(parent), logic_(dm)
{
    setObjectName(QStringLiteral("Add_raion_form"));
    setWindowTitle(QStringLiteral("Настройка структуры ГПН"));
    resize(1000, 600);

    TreeView1 = new QTreeWidget(this);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    // The tree is just for looking at; the department being edited is the grid's current row, see
    // current().
    TreeView1->setSelectionMode(QAbstractItemView::NoSelection);

    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox2 = new QListWidget(this);
    ListBox2->setObjectName(QStringLiteral("ListBox2"));

    DBGrid1 = new QTableWidget(0, 3, this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setHorizontalHeaderLabels({QStringLiteral("Код"), QStringLiteral("Сокр. название"), QStringLiteral("Полное название")});
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    DBGrid1->setColumnWidth(0, 90);
    DBGrid1->setColumnWidth(1, 240);
    DBGrid1->setWordWrap(false);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    SpinEdit1 = new QSpinBox(Panel1);
    SpinEdit1->setObjectName(QStringLiteral("SpinEdit1"));
    // 0 is what showCurrent() puts here when no department is current; entered by the user for a
    // department, it is refused by renumber() with a message.
    SpinEdit1->setRange(0, 999);
    DBEdit1 = ui::edit(QStringLiteral("DBEdit1"), Panel1, 500);
    DBEdit2 = ui::edit(QStringLiteral("DBEdit2"), Panel1, 500);
    DBLookupComboBox1 = ui::combo(QStringLiteral("DBLookupComboBox1"), Panel1, 30);
    SpeedButton1 = ui::navButton(QStringLiteral("SpeedButton1"), QStyle::SP_DialogDiscardButton,
                                 QStringLiteral("Очистить"), Panel1);
    DBComboBox1 = ui::combo(QStringLiteral("DBComboBox1"), Panel1);
    // The TIP_BD number travels as item data: setKind() stores it, and showCurrent() finds the
    // item by it.
    for (const auto& [text, kind] : structure::databaseKinds())
        DBComboBox1->addItem(text, kind);
    auto* superior = new QHBoxLayout;
    superior->addWidget(DBLookupComboBox1, 1);
    superior->addWidget(SpeedButton1);
    auto* form = new QFormLayout(Panel1);
    form->addRow(QStringLiteral("Код:"), SpinEdit1);
    form->addRow(QStringLiteral("Сокращенное название:"), DBEdit1);
    form->addRow(QStringLiteral("Полное название:"), DBEdit2);
    form->addRow(QStringLiteral("Вышестоящий орган:"), superior);
    form->addRow(QStringLiteral("Тип базы"), DBComboBox1);

    BitBtn1 = ui::button(QStringLiteral("BitBtn1"), QStringLiteral("Добавить"), this);
    BitBtn2 = ui::button(QStringLiteral("BitBtn2"), QStringLiteral("Удалить"), this);
    BitBtn3 = ui::button(QStringLiteral("BitBtn3"), QStringLiteral("Выход"), this);

    auto* lists = new QHBoxLayout;
    auto* subj = new QVBoxLayout;
    subj->addWidget(new QLabel(QStringLiteral("Выберите регион"), this));
    subj->addWidget(ListBox1);
    auto* reg = new QVBoxLayout;
    reg->addWidget(new QLabel(QStringLiteral("Выберите субъект"), this));
    reg->addWidget(ListBox2);
    lists->addLayout(subj);
    lists->addLayout(reg);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    buttons->addStretch();
    buttons->addWidget(BitBtn3);
    auto* right = new QWidget(this);
    auto* rl = new QVBoxLayout(right);
    rl->setContentsMargins(0, 0, 0, 0);
    rl->addLayout(lists, 1);
    rl->addWidget(DBGrid1, 2);
    rl->addWidget(Panel1);
    rl->addLayout(buttons);
    auto* split = new QSplitter(this);
    split->addWidget(TreeView1);
    split->addWidget(right);
    split->setStretchFactor(1, 3);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(split);

    // The handlers query the database, which can throw, and Qt does not support exceptions leaving
    // a slot, so each handler wrapped here runs through ui::runGuarded.
    auto guarded = [](auto f) { return [f] { ui::runGuarded(f); }; };
    connect(ListBox1, &QListWidget::currentRowChanged, this, guarded([this] { ListBox1Click(); }));
    connect(ListBox2, &QListWidget::currentRowChanged, this, guarded([this] { ListBox2Click(); }));
    // Filling the grid moves the current cell too; without the test showCurrent() would run in the
    // middle of showList().
    connect(DBGrid1, &QTableWidget::currentCellChanged, this, [this] {
        if (!filling_)
            ui::runGuarded([this] { showCurrent(); });
    });
    connect(BitBtn1, &QPushButton::clicked, this, guarded([this] { BitBtn1Click(); }));
    connect(BitBtn2, &QPushButton::clicked, this, guarded([this] { BitBtn2Click(); }));
    connect(BitBtn3, &QPushButton::clicked, this, &QDialog::accept);
    // Also comes when the box merely loses the focus; renumber() then finds the code unchanged and
    // writes nothing.
    connect(SpinEdit1, &QSpinBox::editingFinished, this, guarded([this] { SpinEdit1Exit(); }));
    // The comparison keeps a visit without a change from writing. The pointer from find() is used
    // up before setShortName(), whose reload invalidates it.
    connect(DBEdit1, &QLineEdit::editingFinished, this, guarded([this] {
                if (const int c = current(); c && !filling_ && logic_.find(c) && logic_.find(c)->fullName != DBEdit1->text()) {
                    logic_.setShortName(c, DBEdit1->text());
                    showList(c);
                }
            }));
    connect(DBEdit2, &QLineEdit::editingFinished, this, guarded([this] {
                if (const int c = current(); c && !filling_ && logic_.find(c) && logic_.find(c)->name != DBEdit2->text()) {
                    logic_.setFullName(c, DBEdit2->text());
                    showList(c);
                }
            }));
    // activated comes from the user's choice and not from setCurrentIndex(), so filling the panel
    // cannot write and filling_ need not be tested.
    connect(DBComboBox1, &QComboBox::activated, this, guarded([this] {
                if (const int c = current()) {
                    logic_.setKind(c, DBComboBox1->currentData());
                    showList(c);
                }
            }));
    connect(DBLookupComboBox1, &QComboBox::activated, this, guarded([this] {
                if (const int c = current()) {
                    logic_.setSuperior(c, DBLookupComboBox1->currentData());
                    showList(c);
                }
            }));
    // A null superior moves the department to the top level of the tree.
    connect(SpeedButton1, &QToolButton::clicked, this, guarded([this] {
                if (const int c = current()) {
                    logic_.setSuperior(c, QVariant());
                    showList(c);
                }
            }));
    // Comes last because it reaches into the lists, grid, tree, panel and buttons made above.
    FormActivate();
}

// Clearing and adding items can change the current row, so filling_ holds back the two list
// handlers meanwhile.
void TAdd_raion_form::FormActivate()
{
    filling_ = true;
    ListBox2->clear();
    ListBox1->clear();
    for (const auto& [code, name] : logic_.subjects()) {
        auto* item = new QListWidgetItem(name, ListBox1);
        item->setData(Qt::UserRole, code);
    }
    filling_ = false;
    forgetRegion();
}

// choose() refuses subject 0, which empties the department list, and showList(0) then clears the
// grid, tree and panel. Adding and deleting stay off until ListBox2Click() has a region.
void TAdd_raion_form::forgetRegion()
{
    logic_.choose(0, QString());
    BitBtn1->setEnabled(false);
    BitBtn2->setEnabled(false);
    Panel1->setEnabled(false);
    showList(0);
}

int TAdd_raion_form::subjectCode() const
{
    const QListWidgetItem* i = ListBox1->currentItem();
    return i ? i->data(Qt::UserRole).toInt() : 0;
}

// ListBox2 shows names without codes, so its row number indexes regions_, and the two must be
// filled in the same order. With no row picked, the empty text makes choose() refuse.
QString TAdd_raion_form::regionCode() const
{
    const int r = ListBox2->currentRow();
    return r >= 0 && r < regions_.size() ? regions_[r].first : QString();
}

// The regions do not depend on the subject; the same full list is read again, and what matters is
// that the earlier choice is undone.
void TAdd_raion_form::ListBox1Click()
{
    if (filling_)
        return;
    filling_ = true;
    ListBox2->clear();
    regions_ = logic_.regions();
    for (const auto& r : regions_)
        ListBox2->addItem(r.second);
    // No region is preselected, so the user has to pick one for the new subject before departments
    // are listed.
    ListBox2->setCurrentRow(-1);
    filling_ = false;
    forgetRegion();
}

void TAdd_raion_form::ListBox2Click()
{
    if (filling_)
        return;
    logic_.choose(subjectCode(), regionCode());
    // Needed even with a row picked, since a stored region code that is not two characters long is
    // refused too.
    if (!logic_.regionChosen()) {
        ui::messages().spravka(structure::kChooseRegion);
        showList(0);
        return;
    }
    BitBtn1->setEnabled(true);
    BitBtn2->setEnabled(true);
    showList(0);
    TreeView1->expandAll();
}

// Rebuilds grid and tree from logic_ and makes keep the current row. A code that is not listed
// falls back to the first row; callers pass 0 to ask for that.
void TAdd_raion_form::showList(int keep)
{
    filling_ = true;
    const auto& list = logic_.departments();
    DBGrid1->setRowCount(int(list.size()));
    int row = list.empty() ? -1 : 0;
    for (int i = 0; i < int(list.size()); ++i) {
        const Department& d = list[i];
        auto* cod = new QTableWidgetItem(QString::number(d.cod));
        cod->setData(Qt::UserRole, d.cod);
        DBGrid1->setItem(i, 0, cod);
        DBGrid1->setItem(i, 1, new QTableWidgetItem(d.fullName));
        DBGrid1->setItem(i, 2, new QTableWidgetItem(d.name));
        if (d.cod == keep)
            row = i;
    }
    // The tree: each department under the listed row whose code is its superior.
    TreeView1->clear();
    // Items are made first and joined in a second pass, because the list is sorted by code and a
    // superior can come after its subordinate.
    std::map<int, QTreeWidgetItem*> items;
    for (const Department& d : list) {
        auto* item = new QTreeWidgetItem(QStringList{d.fullName});
        item->setData(0, Qt::UserRole, d.cod);
        items[d.cod] = item;
    }
    for (const Department& d : list) {
        QTreeWidgetItem* item = items[d.cod];
        // A superior from another region is not among the items, so such a department ends up at
        // the top level.
        auto up = d.predok.isNull() ? items.end() : items.find(d.predok.toInt());
        // A department is never put under itself or below one of its own.
        bool loop = false;
        // Walks from the superior up to its root. If 123005 and 123007 name each other, 123005
        // goes under 123007 first; then 123007 is met above 123005 and stays at the top.
        for (QTreeWidgetItem* p = up == items.end() ? nullptr : up->second; p && !loop; p = p->parent())
            loop = p == item;
        if (up != items.end() && up->second != item && !loop)
            up->second->addChild(item);
    }
    // Whatever has no parent by now must be handed to the tree, which deletes its items in
    // clear(); the map holds plain pointers and frees nothing.
    for (const Department& d : list)
        if (!items[d.cod]->parent())
            TreeView1->addTopLevelItem(items[d.cod]);
    TreeView1->expandAll();
    if (row >= 0)
        DBGrid1->setCurrentCell(row, 0);
    filling_ = false;
    Panel1->setEnabled(!list.empty());
    // Moving the current cell above was ignored because of filling_, so the panel is filled once
    // here, with the grid complete.
    showCurrent();
}

// Gives 0 when no row is current, which the slots take as nothing to edit.
int TAdd_raion_form::current() const
{
    const int r = DBGrid1->currentRow();
    const QTableWidgetItem* i = r >= 0 ? DBGrid1->item(r, 0) : nullptr;
    return i ? i->data(Qt::UserRole).toInt() : 0;
}

// Moving the current cell also fills the panel through currentCellChanged. A code that is not
// listed changes nothing.
void TAdd_raion_form::selectDepartment(int cod)
{
    for (int r = 0; r < DBGrid1->rowCount(); ++r)
        if (DBGrid1->item(r, 0)->data(Qt::UserRole).toInt() == cod)
            DBGrid1->setCurrentCell(r, 0);
}

// Clears the panel when no department is current. The earlier value of filling_ is put back
// instead of false, so a caller still filling keeps its protection.
void TAdd_raion_form::showCurrent()
{
    const bool was = filling_;
    filling_ = true;
    const Department* d = logic_.find(current());
    // Shows the number within the region: 5 for 123005.
    SpinEdit1->setValue(d ? d->cod % 1000 : 0);
    DBEdit1->setText(d ? d->fullName : QString());
    DBEdit2->setText(d ? d->name : QString());
    // The stored kind is turned into an int like the items' data; without one the box shows no
    // choice.
    DBComboBox1->setCurrentIndex(d ? DBComboBox1->findData(d->tipBd.isNull() ? QVariant() : QVariant(d->tipBd.toInt())) : -1);
    DBLookupComboBox1->clear();
    if (d) {
        // Built anew for each department, since the choices depend on what lies below it. A
        // superior missing from them leaves the box without a choice.
        for (const Department& s : logic_.superiorChoices(d->cod))
            DBLookupComboBox1->addItem(s.fullName, s.cod);
        DBLookupComboBox1->setCurrentIndex(d->predok.isNull() ? -1 : DBLookupComboBox1->findData(d->predok.toInt()));
    }
    filling_ = was;
}

// On 0 add() has already told the user why. Otherwise the focus goes to the short name, which is
// still empty for a department other than the directorate.
void TAdd_raion_form::BitBtn1Click()
{
    const int code = logic_.add();
    if (!code)
        return;
    showList(code);
    Panel1->setEnabled(true);
    DBEdit1->setFocus();
}

void TAdd_raion_form::BitBtn2Click()
{
    if (logic_.departments().empty()) {
        ui::messages().spravka(structure::kNothingToDelete);
        return;
    }
    // remove() asks and reports by itself, so its answer is not needed: the list is drawn again
    // either way, with the first row current.
    logic_.remove(current());
    showList(0);
}

// A refusal returns the old code, so drawing with the result also resets the box: 0 entered for
// 123005 brings a message, and the box shows 5 again.
void TAdd_raion_form::SpinEdit1Exit()
{
    const int c = current();
    if (!c || filling_)
        return;
    const int code = logic_.renumber(c, SpinEdit1->value());
    showList(code);
}

// DataModule1 is tested when the window is opened, not here, so registering may come before the
// data module exists. The form lives for one modal run and holds a reference to the module.
void registerStructureWindow()
{
    registerWindowOpener(QStringLiteral("TAdd_raion_form"), [](const OpenContext&) {
        if (!DataModule1)
            return;
        ui::runGuarded([&] {
            TAdd_raion_form f(*DataModule1, QApplication::activeWindow());
            ui::messages().exec(&f);
        });
    });
}
