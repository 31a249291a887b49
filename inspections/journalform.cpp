/*
 * Builds the journal dialog and connects its widgets to JournalLogic, which owns the filters and
 * the datasets. The constructor creates the widgets, binds models and signals, loads the fresh
 * settings into the widgets and ends with a first apply. From then on the widgets are the source
 * of the filters: apply copies them into the logic, lets it reopen the journal, then shows the
 * title and count hint it gives back. A change of the current journal row reloads the document
 * datasets behind the four lower grids. Object kinds and districts bypass this path, being stored
 * outside the dialog as soon as they are chosen.
 */
#include "inspections/journalform.h"

#include "inspections/actsshared.h"
#include "inspections/journalprint.h"
#include "platform/ui/columnchooser.h"
#include "platform/ui/datasetmodel.h"
#include "platform/ui/messages.h"
#include "platform/ui/teardown.h"
#include "platform/ui/widgets.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "shell/inspekpicker.h"
#include "shell/launch.h"
#include "shell/mainlogic.h"
#include "shell/objectkinds.h"
#include "shell/periodmenu.h"
#include "shell/pickers.h"
#include "shell/routines.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

namespace inspections {

namespace {

QDateEdit* datePicker(const char* name, QWidget* parent)
{
    auto* d = new QDateEdit(parent);
    d->setObjectName(QString::fromLatin1(name));
    d->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    d->setCalendarPopup(true);
    d->setMinimumWidth(120);
    return d;
}

// The label's font can only be read in place, so a copy is made bold and set back; changing the
// copy alone would have no effect.
QLabel* boldLabel(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

// A document panel: its title, "Корректировка" and its grid.
QWidget* documentPanel(const QString& title, const char* gridName, QTableView** grid, QPushButton** correct,
                       QWidget* parent)
{
    auto* w = new QWidget(parent);
    auto* v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    auto* h = new QHBoxLayout;
    h->addWidget(boldLabel(title, w));
    // The stretch between title and button keeps "Корректировка" at the right edge however wide
    // the panel grows.
    h->addStretch(1);
    *correct = ui::button(QStringLiteral("BitBtnCorrect_") + QString::fromLatin1(gridName), QStringLiteral("Корректировка"),
                          w, QStyle::SP_FileDialogDetailedView);
    h->addWidget(*correct);
    v->addLayout(h);
    *grid = ui::grid(QString::fromLatin1(gridName), w, ui::kCompactGrid);
    (*grid)->setMinimumHeight(110);
    v->addWidget(*grid, 1);
    return w;
}

// Binds one document grid to its dataset. Each column is given as field name, title and width; the
// titles hold Cyrillic and are read as UTF-8, the field names are plain Latin. The model belongs
// to the view but only points at the dataset, which JournalLogic owns.
ui::DatasetModel* documentModel(db::Dataset& ds, QTableView* view,
                                std::initializer_list<std::tuple<const char*, const char*, int>> columns)
{
    auto* m = new ui::DatasetModel(&ds, view);
    for (const auto& [field, title, width] : columns)
        m->addColumn(QString::fromLatin1(field), QString::fromUtf8(title), width);
    ui::bindTableView(view, m);
    return m;
}

} // namespace

// Order matters here: the logic exists before anything is bound to it, build comes before bind,
// which needs the widgets, and apply comes last, because it reads every filter back from the
// widgets. DataModule1 must already exist, as it is dereferenced in the initialiser.
Tresult_PPR::Tresult_PPR(QWidget* parent) : QDialog(parent), logic_(std::make_unique<JournalLogic>(*DataModule1))
{
    setObjectName(QStringLiteral("Tresult_PPR"));
    setWindowTitle(QStringLiteral("Журнал учета проверок"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);
    // Must be filled before bind, which makes one grid column per entry. The position in this list
    // is from then on the column's index in the grid.
    columns_ = journalColumns(Global.tip_bd);
    build();
    bind();
    // Show: the settings of a fresh journal, then the first apply.
    logic_->resetFilters();
    const bool dep = logic_->departmentJournal();
    PanelFilter->setVisible(dep);
    BitBtnExit2->setVisible(!dep);
    CheckBoxAllDocs->setVisible(!dep);
    // setChecked does not emit clicked, so this reset does not run the document reload connected
    // to the box.
    CheckBoxAllDocs->setChecked(false);
    // The district choice exists only for database kinds 3 and 4, and only in the department
    // journal.
    PanelDistrict->setVisible(dep && (Global.tip_bd == 3 || Global.tip_bd == 4));
    // isVisibleTo asks whether the panel would show together with the dialog. Plain isVisible
    // would be false here, since the dialog itself is not on screen yet, and the list would stay
    // empty.
    if (PanelDistrict->isVisibleTo(this))
        FillDistrictList(*ComboDistrict);
    // The logic's fresh period goes into the pickers, as the coming apply overwrites the logic's
    // dates with whatever the pickers hold.
    DateTimePicker1->setDate(logic_->from);
    DateTimePicker2->setDate(logic_->to);
    // This and the two indexes below repeat the defaults of JournalLogic (byEnd true, type 0, sort
    // 3). They have to agree with resetFilters, because the first apply takes the widgets' values.
    RadioEnd->setChecked(true);
    ComboBoxType->setCurrentIndex(0);
    ComboBoxSort->setCurrentIndex(3);
    refreshKindBox();
    resize(1280, 860);
    apply();
}

// The body runs while logic_ still exists. The child widgets are deleted later, by the base class
// and after the members, so for a while the grids and models outlive the datasets they point to;
// the children are silenced before that starts.
Tresult_PPR::~Tresult_PPR() { ui::silenceChildren(this); }

// Creates and lays out the widgets without connecting the dialog's own signals, which is left to
// bind. The member pointers own nothing: each widget is deleted by its Qt parent.
void Tresult_PPR::build()
{
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(8, 8, 8, 8);

    // ---- the filter panel of the department journal
    PanelFilter = new QGroupBox(this);
    PanelFilter->setObjectName(QStringLiteral("PanelFilter"));
    auto* f = new QGridLayout(PanelFilter);
    auto* period = new QGroupBox(QStringLiteral("Период"), PanelFilter);
    period->setObjectName(QStringLiteral("GroupBoxPeriod"));
    period->setToolTip(QStringLiteral("Используйте дополнительный выбор даты по правой кнопке мыши"));
    DateTimePicker1 = datePicker("DateTimePicker1", period);
    DateTimePicker2 = datePicker("DateTimePicker2", period);
    auto* ph = new QHBoxLayout(period);
    ph->addWidget(new QLabel(QStringLiteral("С"), period));
    ph->addWidget(DateTimePicker1);
    ph->addWidget(new QLabel(QStringLiteral("ПО"), period));
    ph->addWidget(DateTimePicker2);
    need_component_Form().attach(period);
    f->addWidget(period, 0, 0, 2, 1);
    // Both radio buttons have the same parent, so Qt makes them exclude each other. That is why
    // readFilters needs to look at RadioEnd only.
    RadioBegin = new QRadioButton(QStringLiteral("По дате начала"), PanelFilter);
    RadioBegin->setObjectName(QStringLiteral("RadioBegin"));
    RadioEnd = new QRadioButton(QStringLiteral("По дате оконч."), PanelFilter);
    RadioEnd->setObjectName(QStringLiteral("RadioEnd"));
    f->addWidget(RadioBegin, 0, 1);
    f->addWidget(RadioEnd, 1, 1);
    ComboBoxSort = ui::combo(QStringLiteral("ComboBoxSort"), PanelFilter);
    // The position in this list is what reaches the logic as sortIndex, and the constructor
    // selects position 3, so reordering the items changes what is sorted by.
    ComboBoxSort->addItems(journalSortItems());
    f->addWidget(ui::caption(QStringLiteral("Сортировка:"), PanelFilter), 0, 2);
    f->addWidget(ComboBoxSort, 0, 3);
    ComboBoxType = ui::combo(QStringLiteral("ComboBoxType"), PanelFilter);
    // The position is passed on as typeIndex; position 0 is the one a fresh journal starts with.
    ComboBoxType->addItems(journalTypeItems());
    f->addWidget(ui::caption(QStringLiteral("Тип проверки:"), PanelFilter), 1, 2);
    f->addWidget(ComboBoxType, 1, 3);
    auto* kinds = new QHBoxLayout;
    BitBtnKind = ui::button(QStringLiteral("BitBtnKind"), QStringLiteral("Тип объекта :"), PanelFilter,
                            QStyle::SP_FileDialogListView);
    CheckBoxKind = ui::checkBox(QStringLiteral("CheckBoxKind"), QStringLiteral("Вид объекта"), PanelFilter);
    BitBtnKindClear = ui::button(QStringLiteral("BitBtnKindClear"), QString(), PanelFilter,
                                 QStyle::SP_DialogDiscardButton);
    BitBtnKindClear->setToolTip(QStringLiteral("Очистить поле ТИП ОБЪЕКТА"));
    BitBtnKindClear->setFixedWidth(32);
    kinds->addWidget(BitBtnKind);
    kinds->addWidget(CheckBoxKind);
    kinds->addWidget(BitBtnKindClear);
    kinds->addStretch(1);
    f->addLayout(kinds, 2, 0, 1, 2);
    const DistrictPanel district = makeDistrictPanel(PanelFilter, QStringLiteral("PanelDistrict"),
                                                     QStringLiteral("BitBtnDistrict"), QStringLiteral("ComboDistrict"), 300);
    PanelDistrict = district.panel;
    BitBtnDistrict = district.button;
    ComboDistrict = district.combo;
    f->addWidget(PanelDistrict, 2, 2, 1, 2);
    BitBtnApply = ui::button(QStringLiteral("BitBtnApply"), QStringLiteral("Применить"), PanelFilter,
                             QStyle::SP_BrowserReload);
    BitBtnApply->setMinimumHeight(34);
    f->addWidget(BitBtnApply, 0, 4, 2, 1);
    auto* prints = new QVBoxLayout;
    BitBtnJournal = ui::button(QStringLiteral("BitBtnJournal"), QStringLiteral("Журнал учета проверок"), PanelFilter,
                               QStyle::SP_FileDialogContentsView);
    BitBtnJournalNpr = ui::button(QStringLiteral("BitBtnJournalNpr"), QStringLiteral("Журнал НПР"), PanelFilter,
                                  QStyle::SP_FileDialogContentsView);
    BitBtnResult = ui::button(QStringLiteral("BitBtnResult"), QStringLiteral("Результат НД"), PanelFilter,
                              QStyle::SP_FileDialogContentsView);
    BitBtnExit = ui::button(QStringLiteral("BitBtnExit"), QStringLiteral("Выход"), PanelFilter,
                            QStyle::SP_DialogCloseButton);
    for (QPushButton* b : {BitBtnJournal, BitBtnJournalNpr, BitBtnResult})
        prints->addWidget(b);
    // The print buttons form a column of their own beside all three filter rows.
    f->addLayout(prints, 0, 5, 3, 1);
    f->addWidget(BitBtnExit, 2, 4);
    // Column 6 holds nothing and takes the spare width, so the filters stay together at the left.
    f->setColumnStretch(6, 1);
    root->addWidget(PanelFilter);

    // ---- the journal
    auto* split = new QSplitter(Qt::Vertical, this);
    auto* top = new QWidget(split);
    auto* tv = new QVBoxLayout(top);
    tv->setContentsMargins(0, 0, 0, 0);
    auto* th = new QHBoxLayout;
    LabelJournal = boldLabel(QStringLiteral("Проведенные проверки"), top);
    LabelJournal->setObjectName(QStringLiteral("LabelJournal"));
    th->addWidget(LabelJournal);
    th->addStretch(1);
    CheckBoxAllDocs = ui::checkBox(QStringLiteral("CheckBoxAllDocs"), QStringLiteral("Все документы по объекту"), top);
    th->addWidget(CheckBoxAllDocs);
    BitBtnColumns = ui::button(QStringLiteral("BitBtnColumns"), QStringLiteral("Выбрать колонки"), top,
                               QStyle::SP_FileDialogListView);
    th->addWidget(BitBtnColumns);
    BitBtnControlSheet = ui::button(QStringLiteral("BitBtnControlSheet"), QStringLiteral("Лист контроля НПР"), top,
                                    QStyle::SP_FileDialogContentsView);
    th->addWidget(BitBtnControlSheet);
    // Index 0 is the journal's own button; the document panels below fill 1 to 4 in the order of
    // JournalLogic::Panel. bind pairs buttons and panels by this index.
    BitBtnCorrect[0] = ui::button(QStringLiteral("BitBtnCorrect_DBGridJournal"), QStringLiteral("Корректировка"), top,
                                  QStyle::SP_FileDialogDetailedView);
    th->addWidget(BitBtnCorrect[0]);
    tv->addLayout(th);
    DBGridJournal = ui::grid(QStringLiteral("DBGridJournal"), top, ui::kCompactGrid);
    DBGridJournal->setMinimumHeight(220);
    tv->addWidget(DBGridJournal, 1);
    Gauge1 = new QProgressBar(top);
    Gauge1->setObjectName(QStringLiteral("Gauge1"));
    // Hidden except during a printout; print shows it and hides it again.
    Gauge1->setVisible(false);
    tv->addWidget(Gauge1);

    auto* bottom = new QWidget(split);
    auto* bg = new QGridLayout(bottom);
    bg->setContentsMargins(0, 0, 0, 0);
    bg->addWidget(documentPanel(QStringLiteral("Акты"), "DBGridActs", &DBGridActs, &BitBtnCorrect[1], bottom), 0, 0);
    bg->addWidget(
        documentPanel(QStringLiteral("Предписания"), "DBGridPredp", &DBGridPredp, &BitBtnCorrect[2], bottom), 0, 1);
    bg->addWidget(
        documentPanel(QStringLiteral("Представления"), "DBGridPredst", &DBGridPredst, &BitBtnCorrect[3], bottom), 1, 0);
    bg->addWidget(documentPanel(QStringLiteral("Административная практика"), "DBGridAdm", &DBGridAdm,
                                &BitBtnCorrect[4], bottom),
                  1, 1);
    // Both halves are already children of the splitter. Adding them in turn settles their order,
    // the journal above its documents.
    split->addWidget(top);
    split->addWidget(bottom);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    root->addWidget(split, 1);
    auto* exitRow = new QHBoxLayout;
    exitRow->addStretch(1);
    // A second exit button outside PanelFilter: the object journal hides that panel, and
    // BitBtnExit disappears with it.
    BitBtnExit2 = ui::button(QStringLiteral("BitBtnExit2"), QStringLiteral("Выход"), this, QStyle::SP_DialogCloseButton);
    exitRow->addWidget(BitBtnExit2);
    root->addLayout(exitRow);
}

// Attaches the models to the logic's datasets and connects the signals. It is called once, so a
// later apply only has to reopen the datasets for the grids to follow.
void Tresult_PPR::bind()
{
    JournalLogic& l = *logic_;
    journalModel_ = new ui::DatasetModel(&l.journal(), DBGridJournal);
    // Columns are added in the order of columns_, so column i of the grid is columns_[i]. The
    // hiding below, setColumnShown and columnShown all rely on that.
    for (const JournalColumn& c : columns_) {
        ui::GridColumn g;
        g.field = c.field;
        g.title = c.title;
        g.width = c.width;
        if (c.centred)
            g.alignment = Qt::AlignCenter;
        journalModel_->addColumn(g);
    }
    journalModel_->setFetchBatch(200);
    ui::bindTableView(DBGridJournal, journalModel_);
    // Hiding has to wait until the model is bound, because before that the header has no sections
    // to hide.
    for (int i = 0; i < columns_.size(); ++i)
        DBGridJournal->setColumnHidden(i, !columns_[i].shown);

    using P = JournalLogic::Panel;
    // The field names here and in the three grids below must match the columns of the dataset
    // behind the panel.
    documentModel(l.documents(P::Acts), DBGridActs,
                  {{"NOM", "№ акта", 70}, {"DAT_VIP", "Дата выписки", 104}, {"KOL_M", "Кол-во пункт", 90},
                   {"POD_OBJ", "Подобъект", 120}});
    documentModel(l.documents(P::Prescriptions), DBGridPredp,
                  {{"NOM", "№ предп.", 70},
                   {"DAT", "Дата выдачи", 90},
                   {"KOL_M", "Кол-во мер.", 80},
                   {"DAT_VIEP", "Срок выполнения", 124},
                   {"DAT_K_P", "Дата контр.", 90},
                   {"OBJCT_NAME", "Объект", 160},
                   {"POD_OBJ", "Подобъект", 100}});
    documentModel(l.documents(P::Representations), DBGridPredst,
                  {{"NOM", "№", 50},
                   {"DAT_S", "Дата отпр.", 90},
                   {"DAT_P", "Дата получ.", 90},
                   {"VID", "Вид", 160},
                   {"REZ", "Результат", 120},
                   {"POD_OBJ", "Подобъект", 100}});
    documentModel(l.documents(P::Cases), DBGridAdm,
                  {{"NOM", "№ прот.", 60},
                   {"DAT_V", "Дата вын.", 80},
                   {"NAME_TIP_O", "Тип адм. дела", 180},
                   {"NAME_COD_N", "Статья КоАПРФ", 160},
                   {"LISO", "Статус наруш.", 100},
                   {"FIO_NAK", "Ф.И.О.", 140},
                   {"NOM1", "№ постан.", 100},
                   {"DAT_POST", "Дата пост.", 80},
                   {"TIP_AD_PR", "Решение", 90},
                   {"SUMMA", "Сумма", 80},
                   {"WHO_ISP", "Исполнение", 100}});

    // The row number passed by the signal is not needed, as loadDocuments works from the journal's
    // current row. The call is guarded because database errors travel as exceptions, which must
    // not leave a Qt slot.
    connect(&l.journal(), &db::Dataset::currentChanged, this,
            [this](int) { ui::runGuarded([this] { logic_->loadDocuments(); }); });
    connect(BitBtnApply, &QPushButton::clicked, this, [this] { apply(); });
    connect(BitBtnKind, &QPushButton::clicked, this, [this] { chooseKinds(); });
    // clicked comes from the user only, so the setChecked inside refreshKindBox cannot start the
    // picker again.
    connect(CheckBoxKind, &QCheckBox::clicked, this, [this](bool) {
        // The box only shows the picker's outcome: undo the click, then choose.
        refreshKindBox();
        chooseKinds();
    });
    // Empties the filter without reopening the journal; the rows change at the next apply.
    connect(BitBtnKindClear, &QPushButton::clicked, this, [this] {
        ObjectKindFilter.clear();
        refreshKindBox();
    });
    // District checks are stored at every change of the list, so readFilters has nothing to
    // collect for them.
    ComboDistrict->onChange = [this] { StoreDistrictChecks(*ComboDistrict); };
    // The combo is loaded from the stored choice before it is stored again; the other way round
    // its old checks would overwrite what was picked in the tree. The dialog's result is not
    // looked at, so this happens after a cancel as well.
    connect(BitBtnDistrict, &QPushButton::clicked, this, [this] {
        TFormCheckTreeView tree(this);
        ui::messages().exec(&tree);
        LoadDistrictChecks(*ComboDistrict);
        StoreDistrictChecks(*ComboDistrict);
    });
    // Takes effect at once, without "Применить". The flag goes straight into the logic because
    // loadDocuments reads it there, and the other filters stay as last applied.
    connect(CheckBoxAllDocs, &QCheckBox::clicked, this, [this](bool on) {
        logic_->allDocuments = on;
        ui::runGuarded([this] { logic_->loadDocuments(); });
    });
    connect(BitBtnColumns, &QPushButton::clicked, this,
            [this] { ui::runGuarded([this] { ui::chooseColumns(DBGridJournal); }); });
    // Must keep the order in which build filled BitBtnCorrect, otherwise a button would open the
    // card of another panel.
    const P panels[] = {P::Inspections, P::Acts, P::Prescriptions, P::Representations, P::Cases};
    // Each connection keeps its own copy of the panel, since the array and the loop counter no
    // longer exist when a button is clicked.
    for (int i = 0; i < 5; ++i)
        connect(BitBtnCorrect[i], &QPushButton::clicked, this,
                [this, p = panels[i]] { ui::runGuarded([&] { logic_->correct(p); }); });
    // The texts passed here and below are keys that print translates into a printout.
    connect(BitBtnControlSheet, &QPushButton::clicked, this, [this] { print(QStringLiteral("42")); });
    connect(BitBtnJournalNpr, &QPushButton::clicked, this, [this] { print(QStringLiteral("41")); });
    connect(BitBtnJournal, &QPushButton::clicked, this, [this] { print(QStringLiteral("40")); });
    connect(BitBtnResult, &QPushButton::clicked, this, [this] { print(QStringLiteral("60")); });
    connect(BitBtnExit, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
    connect(BitBtnExit2, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
}

// Copies the widgets into the logic, one way and without checks; the period is judged later, when
// the statement is built. Object kinds and districts are absent because they are stored when
// chosen.
void Tresult_PPR::readFilters()
{
    JournalLogic& l = *logic_;
    l.from = DateTimePicker1->date();
    l.to = DateTimePicker2->date();
    l.byEnd = RadioEnd->isChecked();
    l.typeIndex = ComboBoxType->currentIndex();
    l.sortIndex = ComboBoxSort->currentIndex();
    l.allDocuments = CheckBoxAllDocs->isChecked();
}

void Tresult_PPR::apply()
{
    // Has to come first, as the logic builds its statement from these fields alone.
    readFilters();
    ui::runGuarded([this] { logic_->apply(); });
    // Title and hint are taken after the logic has run, since both come from its new counts. An
    // empty hint also clears the one left by an earlier failure.
    LabelJournal->setText(logic_->title());
    DBGridJournal->setToolTip(logic_->countHint());
}

void Tresult_PPR::keyPressEvent(QKeyEvent* e)
{
    // Enter in either date picker applies the filters.
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    // May be null when no widget of the application has the focus. isAncestorOf is false for the
    // picker itself, so a focus inside the picker and a focus on it are tested separately.
    QWidget* f = QApplication::focusWidget();
    if (enter && f && (DateTimePicker1->isAncestorOf(f) || f == DateTimePicker1 || DateTimePicker2->isAncestorOf(f) ||
                       f == DateTimePicker2)) {
        apply();
        // Returning here keeps the key from QDialog, which would otherwise press its default
        // button on Enter.
        return;
    }
    QDialog::keyPressEvent(e);
}

// The outcome is read from ObjectKindFilter and not from the picker's result, so the box is right
// after a cancel too. The journal is not reopened here.
void Tresult_PPR::chooseKinds()
{
    pickers::chooseObjectKinds(this);
    refreshKindBox();
}

void Tresult_PPR::refreshKindBox()
{
    // No signal leaves the box while its mark is brought in line with the filter, so this never
    // looks like a choice.
    const QSignalBlocker block(CheckBoxKind);
    CheckBoxKind->setChecked(!ObjectKindFilter.isEmpty());
}

// A field that is not among the columns changes nothing.
void Tresult_PPR::setColumnShown(const QString& field, bool shown)
{
    for (int i = 0; i < columns_.size(); ++i)
        if (columns_[i].field == field)
            DBGridJournal->setColumnHidden(i, !shown);
}

bool Tresult_PPR::columnShown(const QString& field) const
{
    for (int i = 0; i < columns_.size(); ++i)
        if (columns_[i].field == field)
            return !DBGridJournal->isColumnHidden(i);
    // An unknown field counts as not shown.
    return false;
}

// Maps the button's key to a printout and runs it with the progress bar on show. Any key other
// than "42", "41" and "40" gives the result printout.
void Tresult_PPR::print(const QString& which)
{
    JournalPrintRequest rq;
    rq.printout = which == QLatin1String("42")   ? JournalPrintout::ControlSheet
                  : which == QLatin1String("41") ? JournalPrintout::JournalNpr
                  : which == QLatin1String("40") ? JournalPrintout::JournalOfInspections
                                                 : JournalPrintout::Result;
    rq.from = DateTimePicker1->date();
    rq.to = DateTimePicker2->date();
    // The maximum is set at every step because the total can grow while rows are being read.
    rq.progress = [this](int done, int total) {
        Gauge1->setMaximum(total);
        Gauge1->setValue(done);
    };
    Gauge1->setValue(0);
    Gauge1->setVisible(true);
    ui::runGuarded([&] { printJournal(*DataModule1, *logic_, rq); });
    // Outside the guarded call, so that a printout that ended early does not leave the bar
    // standing.
    Gauge1->setVisible(false);
    Gauge1->setValue(0);
}

// The common way out: the exit buttons call it directly, while Esc and the title bar's close
// button reach it through reject. Dropping the object-kind filter here therefore covers them all.
void Tresult_PPR::done(int r)
{
    logic_->closeWindow();
    PanelFilter->setVisible(true);
    QDialog::done(r);
}

// Registers the opener under the class name. The form lives on the stack of the opener, so the
// window lasts only as long as finishWindowLaunch runs. An empty caption keeps the title set by
// the constructor.
void registerJournalWindow()
{
    registerWindowOpener(QStringLiteral("Tresult_PPR"), [](const OpenContext& ctx) {
        ui::runGuarded([&] {
            Tresult_PPR form(QApplication::activeWindow());
            if (!ctx.caption.isEmpty())
                form.setWindowTitle(ctx.caption);
            finishWindowLaunch(ctx, &form);
        });
    });
}

} // namespace inspections
