/*
 * Lets the user choose one inspector row or tick departments in a tree. The inspector picker
 * passes nothing back itself: the grid and the caller share the FIO dataset, and the choice is its
 * current row plus a tag. The department picker works on a copy: the flags are loaded into plain
 * tick values, every click changes those values first, and the tree is then redrawn from them.
 * Only the apply button writes the copy back to the global list, so leaving the dialog in another
 * way keeps the old flags.
 */
#include "shell/inspekpicker.h"

#include "platform/ui/datasetmodel.h"
#include "platform/ui/messages.h"
#include "platform/ui/windowfit.h"
#include "shell/datamodule.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <functional>

// ---------------------------------------------------------------- TW_INS_FORM

TW_INS_FORM::TW_INS_FORM(QWidget* parent) : QDialog(parent), fio_(nullptr)
{
    setObjectName(QStringLiteral("W_INS_FORM"));
    setWindowTitle(QStringLiteral("Инспекторы"));
    // Without a data module fio_ stays null, and choose() then closes the dialog without setting a
    // tag.
    if (DataModule1)
        fio_ = &DataModule1->FIO();

    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->verticalHeader()->hide();
    DBGrid1->verticalHeader()->setDefaultSectionSize(22);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    // The grid is the model's parent, so the model is destroyed together with it.
    auto* model = new ui::DatasetModel(fio_, DBGrid1);
    model->addColumn(QStringLiteral("FAM"), QStringLiteral("Фамилия"), 109);
    model->addColumn(QStringLiteral("NAME"), QStringLiteral("Имя"), 90);
    model->addColumn(QStringLiteral("OTCH"), QStringLiteral("Отчество"), 95);
    model->addColumn(QStringLiteral("DOLG"), QStringLiteral("Должность"), 165);
    model->addColumn(QStringLiteral("RAION_NAME"), QStringLiteral("Район"), 139);
    ui::bindTableView(DBGrid1, model);
    connect(DBGrid1, &QTableView::doubleClicked, this, [this] { choose(); });

    BitBtn1 = new QPushButton(QStringLiteral("Выбрать"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    BitBtn1->setMinimumWidth(100);
    BitBtn2 = new QPushButton(QStringLiteral("Отмена"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setMinimumWidth(100);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { choose(); });
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto* root = new QVBoxLayout(this);
    root->addWidget(DBGrid1);
    root->addLayout(buttons);
    setFixedSize(660, 420);
}

void TW_INS_FORM::showEvent(QShowEvent* e)
{
    // The columns are fitted at each showing, because the rows are chosen by the caller and may
    // differ from one showing to the next.
    QDialog::showEvent(e);
    // Long positions show whole; the department column takes what is left.
    ui::fitColumnsToContents(DBGrid1);
}

void TW_INS_FORM::choose()
{
    // The tag is the caller's only sign of a choice besides the dialog result; cancelling leaves
    // it as the caller set it.
    if (fio_)
        fio_->tag = 1;
    accept();
}

// ---------------------------------------------------------------- DistrictTreeChecks

void DistrictTreeChecks::load(const TSubordinateR& s)
{
    nodes_.clear();
    // Visits a node before its children, so a parent's index is smaller than theirs. A top node A
    // with children B and C, followed by a top node D, gives the parents -1, 0, 0, -1. The lambda
    // is held in a std::function because it calls itself by name.
    std::function<void(const TDeptNode&, int)> walk = [&](const TDeptNode& n, int parent) {
        nodes_.push_back({n.name, n.data.top, parent});
        // The index is kept rather than a reference, since push_back in the recursion may move the
        // vector's elements.
        const int me = int(nodes_.size()) - 1;
        for (const TDeptNode& c : n.children)
            walk(c, me);
    };
    for (const TDeptNode& n : s.TreeView1)
        walk(n, -1);
    ticks_.assign(nodes_.size(), false);
    // The two lists may differ in length: nodes beyond the end of the flag list stay unticked, and
    // surplus flags are not read.
    for (int i = 0; i < count() && i < s.List_checkraion.size(); ++i)
        ticks_[size_t(i)] = s.List_checkraion[i] == QLatin1String("Y");
}

void DistrictTreeChecks::setTicked(int i, bool on)
{
    if (i < 0 || i >= count())
        return;
    ticks_[size_t(i)] = on;
    // The rule follows the node that changed, not its new value: with nodes 0 to 3 and 1 and 2
    // ticked, setting node 0 to false still clears both.
    if (i != 0) {
        ticks_[0] = false;
    } else {
        for (size_t k = 1; k < ticks_.size(); ++k)
            ticks_[k] = false;
    }
}

void DistrictTreeChecks::apply(TSubordinateR& s) const
{
    // Runs over the flag list, whose length is kept. For an index past the last node ticked()
    // returns false, so such a flag becomes "N".
    for (int i = 0; i < s.List_checkraion.size(); ++i)
        s.List_checkraion[i] = ticked(i) ? QStringLiteral("Y") : QStringLiteral("N");
}

// ---------------------------------------------------------------- TFormCheckTreeView

TFormCheckTreeView::TFormCheckTreeView(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormCheckTreeView"));
    setWindowTitle(QStringLiteral("Выберите район за который необходимо отобразить информацию"));

    TreeView1 = new QTreeWidget(this);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    TreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);

    checks_.load(Global.subordinate_raion);
    const auto& nodes = checks_.nodes();
    items_.reserve(nodes.size());
    for (const auto& n : nodes) {
        QTreeWidgetItem* it = n.parent < 0 ? new QTreeWidgetItem(TreeView1)
                                           : new QTreeWidgetItem(items_[size_t(n.parent)]);
        it->setText(0, n.name);
        it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        items_.push_back(it);
    }
    TreeView1->expandAll();
    showTicks();
    if (!items_.empty())
        TreeView1->setCurrentItem(items_.front());
    // Connected after the first showTicks(), so that filling the tree does not count as a user's
    // change.
    connect(TreeView1, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* it, int) { itemChanged(it); });

    BitBtn1 = new QPushButton(QStringLiteral("Применить"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setMinimumWidth(100);
    BitBtn2 = new QPushButton(QStringLiteral("Выход"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setMinimumWidth(100);
    connect(BitBtn1, &QPushButton::clicked, this, &TFormCheckTreeView::apply);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto* root = new QVBoxLayout(this);
    root->addWidget(TreeView1);
    root->addLayout(buttons);
    resize(std::max(520, ui::titleWidth(this)), 420);
}

QTreeWidgetItem* TFormCheckTreeView::item(int i) const
{
    return i >= 0 && i < int(items_.size()) ? items_[size_t(i)] : nullptr;
}

void TFormCheckTreeView::showTicks()
{
    // setCheckState() emits itemChanged for an item whose state changes; the flag makes that
    // handler return at once, otherwise redrawing would alter the ticks and start another redraw.
    updating_ = true;
    for (int i = 0; i < int(items_.size()); ++i)
        items_[size_t(i)]->setCheckState(0, checks_.ticked(i) ? Qt::Checked : Qt::Unchecked);
    updating_ = false;
}

void TFormCheckTreeView::itemChanged(QTreeWidgetItem* it)
{
    if (updating_)
        return;
    for (int i = 0; i < int(items_.size()); ++i)
        if (items_[size_t(i)] == it) {
            checks_.setTicked(i, it->checkState(0) == Qt::Checked);
            break;
        }
    // One click can clear other nodes too, so the whole tree is redrawn and not just the clicked
    // item.
    showTicks();
}

void TFormCheckTreeView::apply()
{
    checks_.apply(Global.subordinate_raion);
    accept();
}
