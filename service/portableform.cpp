/*
 * Puts the build, refresh and transfer work of MobileInspLogic behind one dialog. build() creates
 * the widgets of all three tabs and wires the buttons; the constructor then takes out the tabs
 * that do not fit the current mode and connects the logic's signals, and the first show fills the
 * fields and reads the list. Clicks go down to the logic, and results come back as signals that
 * move the step panels, the times and the list. The list model keeps no rows of its own: it reads
 * the logic's, so it must be reset after they change and must not outlive the logic.
 */
#include "service/portableform.h"

#include "platform/ui/datasetmodel.h"
#include "platform/ui/messages.h"
#include "platform/ui/teardown.h"
#include "platform/ui/widgets.h"
#include "shell/datamodule.h"
#include "shell/mainlogic.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QVBoxLayout>

namespace portable {

// ---------------------------------------------------------------- list model

namespace {
// Indexed by column, in the same order as kWidths and the cases of data(). A new column also needs
// the 6 in columnCount(), headerData() and build() raised.
const char* const kTitles[] = {"Отметить для передачи", "Документ", "Дата", "Номер докумета", "Инспектор", "ЭКНД"};
// Zero means no width of its own: build() starts such a column at 80, so the tick and the date
// begin at 80 and the last column at 224.
const int kWidths[] = {0, 100, 0, 100, 101, 224};
} // namespace

// Only a reference to the logic is kept, so the logic has to live longer than the model; the
// window's destructor sees to that.
TransferListModel::TransferListModel(MobileInspLogic& logic, QObject* parent) : QAbstractTableModel(parent), logic_(logic)
{
}

int TransferListModel::rowCount(const QModelIndex& parent) const
{
    // The table is flat: a valid parent is a cell, and a cell has no children.
    return parent.isValid() ? 0 : int(logic_.rows().size());
}

int TransferListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 6; }

QVariant TransferListModel::data(const QModelIndex& index, int role) const
{
    // The row is checked against the logic's present size, because an index taken before the list
    // shrank may still be asked about until reload() runs.
    if (!index.isValid() || index.row() >= int(logic_.rows().size()))
        return {};
    const ListRow& r = logic_.rows()[size_t(index.row())];
    if (index.column() == 0) {
        // The tick is given as a check state, which TickDelegate reads back to draw the box; the
        // cell has no text for any other role.
        if (role == Qt::CheckStateRole || role == Qt::EditRole)
            return r.ticked ? Qt::Checked : Qt::Unchecked;
        return {};
    }
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case 1: return r.docum;
    // An invalid date gives an empty cell; the 5th of March 2024 gives 05.03.2024.
    case 2: return r.dat.isValid() ? r.dat.toString(QStringLiteral("dd.MM.yyyy")) : QString();
    case 3: return r.blancNom;
    case 4: return r.fam;
    case 5: return r.objctName;
    default: return {};
    }
}

QVariant TransferListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers get nothing from here, and the section check keeps the index inside the six
    // titles.
    if (orientation != Qt::Horizontal || section < 0 || section >= 6)
        return {};
    if (role == Qt::DisplayRole)
        return QString::fromUtf8(kTitles[section]);
    // Only the last title is centred; the others keep the header's own alignment.
    if (role == Qt::TextAlignmentRole && section == 5)
        return int(Qt::AlignCenter);
    return {};
}

Qt::ItemFlags TransferListModel::flags(const QModelIndex& index) const
{
    // The tick cell is deliberately not ItemIsUserCheckable: a tick changes only through the click
    // handler in build(), which calls toggle() on the logic.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

void TransferListModel::reload()
{
    // Nothing stands between the two calls because the logic's rows have already changed. The
    // reset makes the grid drop its old indexes, the current row and the selection, and ask for
    // the row count again.
    beginResetModel();
    endResetModel();
}

void TickDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // A delegate may be asked to paint without a widget; the application's style then stands in.
    QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    QStyleOptionButton frame;
    // One pixel is left free on each side, so a cell of 100 by 20 gets a bevel of 98 by 18.
    frame.rect = option.rect.adjusted(1, 1, -1, -1);
    frame.state = QStyle::State_Enabled | QStyle::State_Raised;
    style->drawControl(QStyle::CE_PushButtonBevel, &frame, painter, option.widget);
    QStyleOptionButton box;
    const int side = style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, option.widget);
    // The box is centred by its half side: with a centre at x = 50 and a side of 16 it starts at
    // 42. It is drawn after the bevel, which would otherwise cover it.
    box.rect = QRect(option.rect.center().x() - side / 2, option.rect.center().y() - side / 2, side, side);
    box.state = QStyle::State_Enabled |
                (index.data(Qt::CheckStateRole).toInt() == Qt::Checked ? QStyle::State_On : QStyle::State_Off);
    style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, option.widget);
}

// ---------------------------------------------------------------- window

TMobile_insp_form::TMobile_insp_form(QWidget* parent)
    : QDialog(parent), logic_(std::make_unique<MobileInspLogic>(*DataModule1))
{
    setObjectName(QStringLiteral("TMobile_insp_form"));
    setWindowTitle(QStringLiteral("ВОРСЕЛ"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);
    // Has to come before the lines below, which use the tabs and labels it creates. The logic
    // already exists by then, as the list model needs it.
    build();
    const bool mobile = MobileInspLogic::portableMode();
    // Hidden tabs are taken out: the tab in front is the first one left.
    if (mobile)
        PageControl1->removeTab(PageControl1->indexOf(TabSheet1));
    else {
        // removeTab() takes a page out of the tab bar without deleting it, so the pointers to its
        // widgets stay valid in both modes. The index is looked up anew each time because a
        // removal shifts the pages after it.
        PageControl1->removeTab(PageControl1->indexOf(TabSheet3));
        PageControl1->removeTab(PageControl1->indexOf(TabSheet2));
    }
    Panel_top->setVisible(mobile);
    if (mobile)
        PageControl1->setCurrentWidget(TabSheet3);

    connect(logic_.get(), &MobileInspLogic::buildProgress, BuildStep, &QLabel::setText);
    connect(&logic_->refresh(), &RefreshRun::stepStarted, this, &TMobile_insp_form::onStep);
    connect(&logic_->refresh(), &RefreshRun::tick, this, [this](RefreshStep s, const QString& text) {
        // There are three time labels for four steps: any step but Backup and Disconnect writes to
        // the third label.
        const int i = s == RefreshStep::Backup ? 0 : s == RefreshStep::Disconnect ? 1 : 2;
        TimeLabels[i]->setText(text);
    });
    connect(&logic_->refresh(), &RefreshRun::finished, this, &TMobile_insp_form::onRefreshFinished);
    connect(logic_.get(), &MobileInspLogic::listChanged, this, &TMobile_insp_form::listRead);
    resize(1060, 640);
}

TMobile_insp_form::~TMobile_insp_form()
{
    // The logic goes before the widgets do, and a window still shown lays out
    // its list once more while it hides: the list lets go of its model, which
    // reads the logic, and nothing of the logic reaches this window any more.
    disconnect(logic_.get(), nullptr, this, nullptr);
    // The refresh run is a sender of its own, so disconnecting the logic does not cut its signals.
    disconnect(&logic_->refresh(), nullptr, this, nullptr);
    DBGrid1->setModel(nullptr);
    // The grid owns the model and would delete it only after logic_ is gone, since members die
    // before child widgets. Deleting it here takes it off the grid's children, so it is not
    // deleted twice.
    delete model_;
    model_ = nullptr;
    ui::silenceChildren(this);
}

void TMobile_insp_form::build()
{
    // All three tabs are built whatever the mode. The signals are connected at the very end, so
    // that filling the widgets does not set off their handlers.
    auto* root = new QVBoxLayout(this);

    Panel_top = new QGroupBox(QStringLiteral("Настройки мобильного инспектора"), this);
    Panel_top->setObjectName(QStringLiteral("Panel_top"));
    auto* top = new QGridLayout(Panel_top);
    Edit1 = ui::edit(QStringLiteral("Edit1"), Panel_top);
    Edit2 = ui::edit(QStringLiteral("Edit2"), Panel_top);
    BitBtn2 = ui::button(QStringLiteral("BitBtn2"), QStringLiteral("Выход"), Panel_top, QStyle::SP_DialogCloseButton);
    top->addWidget(ui::caption(QStringLiteral("Путь к основной БД ОНД"), Panel_top), 0, 0);
    top->addWidget(Edit1, 0, 1);
    top->addWidget(ui::caption(QStringLiteral("Папка с временными файлами"), Panel_top), 1, 0);
    top->addWidget(Edit2, 1, 1);
    top->addWidget(BitBtn2, 0, 2, 2, 1, Qt::AlignCenter);
    top->setColumnStretch(1, 1);
    root->addWidget(Panel_top);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    root->addWidget(PageControl1, 1);

    // Build.
    TabSheet1 = new QWidget;
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    {
        auto* l = new QHBoxLayout(TabSheet1);
        RichEdit1 = new QTextEdit(TabSheet1);
        RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
        RichEdit1->setReadOnly(true);
        RichEdit1->setPlainText(instructionText());
        l->addWidget(RichEdit1, 1);
        auto* side = new QVBoxLayout;
        BitBtn4 = ui::button(QStringLiteral("BitBtn4"), QStringLiteral("Сформировать мобильную версию программы"),
                             TabSheet1);
        BitBtn5 = ui::button(QStringLiteral("BitBtn5"), QStringLiteral("Выход"), TabSheet1, QStyle::SP_DialogCloseButton);
        BuildStep = new QLabel(TabSheet1);
        BuildStep->setObjectName(QStringLiteral("BuildStep"));
        BuildStep->setWordWrap(true);
        BuildProgress = new QProgressBar(TabSheet1);
        BuildProgress->setObjectName(QStringLiteral("BuildProgress"));
        // An empty range makes the bar show movement without a percentage.
        BuildProgress->setRange(0, 0);
        BuildProgress->setVisible(false);
        side->addWidget(BitBtn4);
        side->addWidget(BuildStep);
        side->addWidget(BuildProgress);
        side->addStretch(1);
        side->addWidget(BitBtn5);
        l->addLayout(side);
    }
    PageControl1->addTab(TabSheet1, QStringLiteral("Формирование мобильного инспектора"));

    // Refresh.
    TabSheet2 = new QWidget;
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    {
        auto* l = new QHBoxLayout(TabSheet2);
        auto* steps = new QVBoxLayout;
        auto* header = new QLabel(QStringLiteral("    Этапы формирования мобильной базы:"), TabSheet2);
        header->setObjectName(QStringLiteral("Label_steps"));
        QFont bold = header->font();
        bold.setBold(true);
        header->setFont(bold);
        steps->addWidget(header);
        // The order is that of the steps: onStep() picks Panels[i] by the same index.
        const char* captions[] = {"      1. Резервирование основной базы данных",
                                  "      2. Обрыв текущих подключений к базе данных",
                                  "      3. Восстановление основной базы данных",
                                  "      4. Настройка мобильной базы базы данных"};
        for (int i = 0; i < 4; ++i) {
            auto* p = new QFrame(TabSheet2);
            p->setObjectName(QStringLiteral("Panel%1").arg(i + 1));
            p->setFrameShape(QFrame::Panel);
            p->setFrameShadow(QFrame::Raised);
            p->setLineWidth(2);
            auto* pl = new QHBoxLayout(p);
            pl->addWidget(new QLabel(QString::fromUtf8(captions[i]), p), 1);
            // The last step has a panel but no time label, as TimeLabels holds three.
            if (i < 3) {
                TimeLabels[i] = new QLabel(p);
                TimeLabels[i]->setObjectName(QStringLiteral("LabelTime%1").arg(i + 1));
                // Room for a long time is reserved at once, so the panels do not change width as
                // the text grows.
                TimeLabels[i]->setMinimumWidth(QFontMetrics(TimeLabels[i]->font()).horizontalAdvance(
                                                   QStringLiteral("000мин 00сек")));
                pl->addWidget(TimeLabels[i]);
            }
            Panels[i] = p;
            steps->addWidget(p);
        }
        steps->addStretch(1);
        l->addLayout(steps);
        auto* right = new QVBoxLayout;
        BitBtn3 = ui::button(QStringLiteral("BitBtn3"), QStringLiteral("Обновить мобильную базу"), TabSheet2);
        RichEdit2 = new QTextEdit(TabSheet2);
        RichEdit2->setObjectName(QStringLiteral("RichEdit2"));
        RichEdit2->setReadOnly(true);
        RichEdit2->setPlainText(instructionText());
        right->addWidget(BitBtn3);
        right->addWidget(RichEdit2, 1);
        l->addLayout(right, 1);
    }
    PageControl1->addTab(TabSheet2, QStringLiteral("Обновление мобильное базы данных их основной"));

    // Transfer.
    TabSheet3 = new QWidget;
    TabSheet3->setObjectName(QStringLiteral("TabSheet3"));
    {
        auto* l = new QVBoxLayout(TabSheet3);
        auto* head = new QHBoxLayout;
        head->addWidget(new QLabel(QStringLiteral("Выберите тип данных для передачи"), TabSheet3));
        ComboBox1 = ui::combo(QStringLiteral("ComboBox1"), TabSheet3);
        ComboBox1->addItems(docKindCaptions());
        head->addWidget(ComboBox1);
        head->addWidget(new QLabel(QStringLiteral("Документы из"), TabSheet3));
        ComboSource = ui::combo(QStringLiteral("ComboSource"), TabSheet3);
        head->addWidget(ComboSource);
        head->addStretch(1);
        l->addLayout(head);
        auto* body = new QHBoxLayout;
        DBGrid1 = ui::grid(QStringLiteral("DBGrid1"), TabSheet3);
        // The model is made before the first reading of the list and reads the logic's rows
        // whenever the grid asks.
        model_ = new TransferListModel(*logic_, DBGrid1);
        DBGrid1->setModel(model_);
        DBGrid1->setItemDelegateForColumn(0, new TickDelegate(DBGrid1));
        DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
        DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
        DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
        // Each column as wide as its width or its title, whichever is wider.
        for (int c = 0; c < 6; ++c)
            DBGrid1->setColumnWidth(c, kWidths[c] > 0 ? kWidths[c] : 80);
        ui::fitColumnsToTitles(DBGrid1);
        body->addWidget(DBGrid1, 1);
        auto* side = new QVBoxLayout;
        BitBtn1 = ui::button(QStringLiteral("BitBtn1"), QStringLiteral("Перенести данные"), TabSheet3);
        side->addWidget(BitBtn1);
        side->addStretch(1);
        body->addLayout(side);
        l->addLayout(body, 1);
    }
    PageControl1->addTab(TabSheet3, QStringLiteral("Передача данных из мобильной в БД ОНД"));

    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    connect(BitBtn5, &QPushButton::clicked, this, &QDialog::reject);
    connect(BitBtn4, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { BitBtn4Click(); }); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { BitBtn3Click(); }); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { BitBtn1Click(); }); });
    connect(DBGrid1, &QTableView::clicked, this, [this](const QModelIndex& i) {
        if (i.column() != 0)
            return;
        // The logic changes the tick without the model's knowledge; the signal after it makes the
        // grid repaint the cell. Clicks in other columns only select the row.
        logic_->toggle(i.row());
        emit model_->dataChanged(i, i);
    });
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this](int i) {
        // The position in the box is taken as the DocKind, so docKindCaptions() must follow the
        // order of the enum. An empty box reports -1, which becomes 0.
        logic_->kind = DocKind(std::max(0, i));
        logic_->refreshList();
    });
    connect(ComboSource, &QComboBox::activated, this, [this](int i) {
        // When the logic refuses the chosen copy, the box goes back to its first entry, the
        // running portable database. The list is read again in either case.
        if (!logic_->setSource(ComboSource->itemData(i).toString())) {
            QSignalBlocker still(ComboSource);
            ComboSource->setCurrentIndex(0);
        }
        logic_->refreshList();
    });
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] {
        // Taking tabs out in the constructor also changes the current tab; the visibility check
        // keeps that from reading the list before showEvent() does.
        if (MobileInspLogic::portableMode() && isVisible())
            logic_->refreshList();
    });
}

void TMobile_insp_form::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // A window is shown again after being hidden, and paths the user has typed must survive that.
    if (shownOnce_)
        return;
    shownOnce_ = true;
    // The fields take their defaults once, when the window is first shown.
    Edit1->setText(Global.Path_main_from_mobile);
    Edit2->setText(defaultTempFolder());
    if (MobileInspLogic::portableMode()) {
        // The sources are filled before the list is read, so the box already names the database
        // the first list comes from.
        fillSources();
        logic_->refreshList();
        // The cursor starts in the date column of the first row, away from the tick. An empty list
        // has no row to stand on.
        if (!logic_->rows().empty())
            DBGrid1->setCurrentIndex(model_->index(0, 2));
    }
}

void TMobile_insp_form::fillSources()
{
    // A copy kept when the portable database was replaced can still be carried back.
    QSignalBlocker quiet(ComboSource);
    ComboSource->clear();
    ComboSource->addItem(QStringLiteral("текущей мобильной базы"), QString());
    // The entry shows the file name only; the full path travels as its data, which the handler in
    // build() passes to setSource().
    for (const QString& kept : logic_->keptSources())
        ComboSource->addItem(QStringLiteral("сохранённой копии ") + QFileInfo(kept).fileName(), kept);
    // With no kept copy there is one entry and nothing to choose; one kept copy makes two and
    // enables the box.
    ComboSource->setEnabled(ComboSource->count() > 1);
}

void TMobile_insp_form::listRead()
{
    // The model is reset first, so the grid no longer holds rows the logic has dropped. An empty
    // list leaves the grid disabled.
    model_->reload();
    DBGrid1->setEnabled(!logic_->rows().empty());
}

void TMobile_insp_form::done(int r)
{
    // The exit buttons and the Escape key reach this method through reject(), so one check covers
    // them.
    if (logic_->busy())
        return; // a build or refresh in progress keeps the window
    QDialog::done(r);
}

void TMobile_insp_form::closeEvent(QCloseEvent* e)
{
    // The title bar's close button arrives as an event, which is refused here before QDialog acts
    // on it.
    if (logic_->busy()) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

void TMobile_insp_form::BitBtn4Click()
{
    BitBtn4->setEnabled(false);
    BuildProgress->setVisible(true);
    BuildStep->clear();
    // The lines after this call take its return as the end of the build and put the tab back to
    // its idle look.
    logic_->build();
    BuildProgress->setVisible(false);
    BuildStep->clear();
    BitBtn4->setEnabled(true);
}

void TMobile_insp_form::raisePanels()
{
    // onStep() only sinks panels, so they are raised together once the run is over.
    for (QFrame* p : Panels)
        p->setFrameShadow(QFrame::Raised);
}

void TMobile_insp_form::BitBtn3Click()
{
    // The button is disabled during a run, but this method can also be called directly; a second
    // call would wipe the times of the run in progress.
    if (logic_->refresh().running())
        return;
    for (QLabel* l : TimeLabels) {
        // The last run left its times standing and greyed out; they are cleared and made active
        // for the new one.
        l->clear();
        l->setEnabled(true);
    }
    // The button is disabled only if the run has started, because onRefreshFinished() is what
    // enables it again.
    if (logic_->startRefresh(Edit1->text(), Edit2->text()))
        BitBtn3->setEnabled(false);
}

void TMobile_insp_form::onStep(RefreshStep step)
{
    // Any step but the three named ones is the fourth panel. Earlier panels stay sunken, so during
    // Restore the first three are all pressed in.
    const int i = step == RefreshStep::Backup       ? 0
                  : step == RefreshStep::Disconnect ? 1
                  : step == RefreshStep::Restore    ? 2
                                                    : 3;
    Panels[i]->setFrameShadow(QFrame::Sunken);
}

void TMobile_insp_form::onRefreshFinished(const QString& message)
{
    // The times are greyed but not cleared, so they can still be read until the next run.
    for (QLabel* l : TimeLabels)
        l->setEnabled(false);
    raisePanels();
    // The window is back in its idle state before the message appears.
    BitBtn3->setEnabled(true);
    ui::messages().plain(message);
}

// The path is read at the click, so what the user has typed counts, not the default set at the
// first show.
void TMobile_insp_form::BitBtn1Click() { logic_->transfer(Edit1->text()); }

void registerPortableWindow()
{
    // The window lives only while exec() runs: each opening starts with new logic, an unread list
    // and default paths. Its construction is inside the guard too.
    registerWindowOpener(QStringLiteral("TMobile_insp_form"), [](const OpenContext&) {
        ui::runGuarded([] {
            TMobile_insp_form f;
            ui::messages().exec(&f);
        });
    });
}

} // namespace portable
