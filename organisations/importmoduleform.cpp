/*
 * Puts an ImportModule on screen as a dialog with three stacked panels (import run, entrepreneurs,
 * legal entities) and offers entry functions that open it, search through it or use it without
 * showing it. The widgets gather filter text and show state, while queries, worker threads and
 * stop flags live in the module. Control goes from a button to a module call and comes back as a
 * signal connected in the constructor; meanwhile a timer polls the module's counters. Closing asks
 * the module's closeQuery first, and closing_ marks that the answer is settled. The entry
 * functions open the module, hand it to a form, set the tag and then filter or copy, in that
 * order.
 */
#include "organisations/importmoduleform.h"

#include "organisations/orgregister.h"
#include "platform/settings/paths.h"
#include "platform/ui/datasetmodel.h"
#include "platform/ui/messages.h"
#include "platform/ui/teardown.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "shell/mainlogic.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace taxreg;

namespace {

QLineEdit* edit(const QString& name, QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    return e;
}

// A date box whose empty text is "  .  ." (dd.MM.yyyy).
QLineEdit* dateBox(const QString& name, QWidget* parent)
{
    // The mask keeps the dots in place even when no digit was typed, so emptiness can't be tested
    // on the text; dateOf turns such a box into a null date instead.
    QLineEdit* e = edit(name, parent);
    e->setInputMask(QStringLiteral("99.99.9999"));
    e->setMaximumWidth(90);
    return e;
}

// Blank, half-filled and impossible dates come out alike as a null QDate: "05.07.2023" parses,
// "31.02.2023" does not. The filter therefore can't tell an empty box from a mistyped one.
QDate dateOf(const QLineEdit* e) { return QDate::fromString(e->text(), QStringLiteral("dd.MM.yyyy")); }

QPushButton* button(const QString& name, const QString& caption, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

// Labelled boxes in rows of a grid layout.
void row(QGridLayout* g, int r, int c, const QString& caption, QWidget* w)
{
    // A logical column takes two grid columns: c = 1 puts the caption in column 2 and the box in
    // column 3. The caption has no parent here and gets one when the layout is attached to a
    // widget.
    g->addWidget(new QLabel(caption), r, c * 2);
    g->addWidget(w, r, c * 2 + 1);
}

// Grid columns of a field and a title each, the rest as a column's defaults.
QList<ui::GridColumn> gridColumns(std::initializer_list<std::pair<QString, QString>> fieldsAndTitles)
{
    QList<ui::GridColumn> out;
    for (const auto& [field, title] : fieldsAndTitles)
        out << ui::GridColumn{.field = field, .title = title};
    return out;
}

// The position in this list is the model's column number. toExcel uses that number to get back
// from the header to a field and its caption, so order and pairing matter beyond the display.
const QList<ui::GridColumn> kIpGrid = gridColumns({
    {QStringLiteral("OGRN"), QStringLiteral("ОГРНИП")},
    {QStringLiteral("INN"), QStringLiteral("ИНН ФЛ")},
    {QStringLiteral("FAM_RUK"), QStringLiteral("Фамилия")},
    {QStringLiteral("NAME_RUK"), QStringLiteral("Имя")},
    {QStringLiteral("OTCH_RUK"), QStringLiteral("Отчество")},
    {QStringLiteral("SOST"), QStringLiteral("Состояние ФЛ")},
    {QStringLiteral("DAT_REG"), QStringLiteral("Дата внесения записи в гос.реестр")},
    {QStringLiteral("ORGAN_REG"), QStringLiteral("Наименование регистрирующего органа")},
    {QStringLiteral("SERIYA_SVIDET"), QStringLiteral("Серия свидетельства")},
    {QStringLiteral("NOMER_SVIDET"), QStringLiteral("Номер свидетельства")},
    {QStringLiteral("DATE_FNS"), QStringLiteral("Актуальность")},
});

const QList<ui::GridColumn> kUlGrid = gridColumns({
    {QStringLiteral("OGRN"), QStringLiteral("ОГРН")},
    {QStringLiteral("INN"), QStringLiteral("ИНН")},
    {QStringLiteral("KPP"), QStringLiteral("КПП")},
    {QStringLiteral("FULL_NAME"), QStringLiteral("Полное наименование ЮЛ")},
    {QStringLiteral("SOCR_NAME"), QStringLiteral("Сокращенное наименование ЮЛ")},
    {QStringLiteral("SOST"), QStringLiteral("Состояние ЮЛ")},
    {QStringLiteral("ORGAN_REG"), QStringLiteral("Наименование регистрирующего органа")},
    {QStringLiteral("INDEKS"), QStringLiteral("Почтовый индекс")},
    {QStringLiteral("REGION"), QStringLiteral("Субъект РФ")},
    {QStringLiteral("GOROD"), QStringLiteral("Наименование города")},
    {QStringLiteral("RAION"), QStringLiteral("Район")},
    {QStringLiteral("NASPUNKT"), QStringLiteral("Нас. пункт")},
    {QStringLiteral("STREET"), QStringLiteral("Наименование улицы")},
    {QStringLiteral("DOM"), QStringLiteral("Дом")},
    {QStringLiteral("DAT_REG"), QStringLiteral("Дата регистрации при образовании ЮЛ")},
    {QStringLiteral("VID_DEYAT"), QStringLiteral("Основной вид деятельности")},
    {QStringLiteral("KOD_OPF"), QStringLiteral("Код ОПФ")},
    {QStringLiteral("OKATO"), QStringLiteral("OKATO")},
    {QStringLiteral("DT_ABOUT"), QStringLiteral("Дата изменения состояния")},
    {QStringLiteral("DATE_FNS"), QStringLiteral("Актуальность")},
});

} // namespace

// Takes over the module, which must not be null: the panel builders bind the grids to its datasets
// and read its import folder. The order of the body matters too, since setTag and showPanel at the
// end touch buttons, grids and the status bar built before them.
TForm1_XML::TForm1_XML(std::unique_ptr<ImportModule> module, QWidget* parent)
    : QDialog(parent), module_(std::move(module))
{
    setObjectName(QStringLiteral("Form1_XML"));
    setWindowTitle(kCaption);
    resize(904, 567);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* menu = new QMenuBar(this);
    QMenu* file = menu->addMenu(QStringLiteral("Файл"));
    // Goes through close(), so the menu item meets the same question about running work as the
    // window's close button.
    QAction* exitAction = file->addAction(QStringLiteral("Выход"), this, [this] { close(); });
    exitAction->setObjectName(QStringLiteral("mnuExit"));
    exitAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F4));
    QMenu* help = menu->addMenu(QStringLiteral("Справка"));
    help->addSeparator();
    QAction* about = help->addAction(QStringLiteral("О программе..."), this, [this] {
        TfrmAbout a(this);
        ui::messages().exec(&a);
    });
    about->setObjectName(QStringLiteral("mnuAbout"));
    about->setShortcut(QKeySequence(Qt::Key_F1));
    outer->setMenuBar(menu);

    auto* body = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    auto* group = new QButtonGroup(this);
    const QString captions[3] = {QStringLiteral("Импорт из ФНС"), QStringLiteral("Экспорт ИП"), QStringLiteral("Экспорт ЮЛ")};
    // The loop index serves as button id, Panel value and page number at once. The captions, the
    // Panel enum and the order of the addWidget calls on pages_ must stay in step, or a button
    // opens the wrong page.
    for (int i = 0; i < 3; ++i) {
        auto* b = new QToolButton(this);
        b->setObjectName(QStringLiteral("SpeedButton%1").arg(4 + i));
        b->setText(captions[i]);
        b->setCheckable(true);
        b->setMinimumSize(110, 40);
        group->addButton(b, i);
        left->addWidget(b);
        panelButtons_[i] = b;
    }
    left->addStretch();
    // idClicked comes from user clicks and not from setChecked, so showPanel can check the button
    // itself without being called again.
    connect(group, &QButtonGroup::idClicked, this, [this](int id) { ui::runGuarded([&] { showPanel(Panel(id)); }); });
    body->addLayout(left);

    pages_ = new QStackedWidget(this);
    pages_->addWidget(buildImportPanel());
    pages_->addWidget(buildIpPanel());
    pages_->addWidget(buildUlPanel());
    body->addWidget(pages_, 1);
    outer->addLayout(body, 1);

    // Belongs to no layout: it floats at a fixed place over the pages, and toggleExtra raises it
    // when the pick lists start loading.
    waitPanel_ = new QLabel(QStringLiteral("Подождите ..."), this);
    waitPanel_->setObjectName(QStringLiteral("PanelWait"));
    waitPanel_->setAlignment(Qt::AlignCenter);
    waitPanel_->setStyleSheet(QStringLiteral("background: #FFFFE1; border: 1px solid gray; font-weight: bold"));
    waitPanel_->resize(200, 40);
    waitPanel_->move(352, 260);
    waitPanel_->hide();

    status_ = new QStatusBar(this);
    status_->setObjectName(QStringLiteral("StatusBar1"));
    status_->setSizeGripEnabled(false);
    outer->addWidget(status_);

    // One polling timer serves the import, the copy and the workbook. The import button and
    // setBusyButtons start it.
    timer2_ = new QTimer(this);
    timer2_->setObjectName(QStringLiteral("Timer2"));
    timer2_->setInterval(100);
    connect(timer2_, &QTimer::timeout, this, &TForm1_XML::pollProgress);
    // Delays the close by 100 ms after closeNow, so the dialog ends from the event loop and not
    // inside the module's signal. closing_ is set before done() so that a further close request
    // passes without a new question.
    timer1_ = new QTimer(this);
    timer1_->setObjectName(QStringLiteral("Timer1"));
    timer1_->setInterval(100);
    timer1_->setSingleShot(true);
    connect(timer1_, &QTimer::timeout, this, [this] {
        closing_ = true;
        done(QDialog::Rejected);
    });

    ImportModule* m = module_.get();
    connect(m, &ImportModule::importFinished, this, &TForm1_XML::importEnded);
    // The text of the signal is dropped here; exportEnded takes the final status line from the
    // module instead.
    connect(m, &ImportModule::exportFinished, this, [this](const QString&) { exportEnded(); });
    connect(m, &ImportModule::busyChanged, this, &TForm1_XML::setBusyButtons);
    connect(m, &ImportModule::closeNow, timer1_, qOverload<>(&QTimer::start));
    connect(m, &ImportModule::pickListsReady, this, [this](const QStringList& regions, const QStringList& districts) {
        region_->clear();
        region_->addItems(regions);
        district_->clear();
        district_->addItems(districts);
        // Adding items to an empty combo box selects the first one. Without the reset to -1 that
        // region and district would slip into the filter although the user picked nothing.
        region_->setCurrentIndex(-1);
        district_->setCurrentIndex(-1);
        // If the extra conditions were switched off while the lists were loading, the boxes stay
        // inert all the same, because Qt keeps the children of a disabled group box disabled.
        region_->setEnabled(true);
        district_->setEnabled(true);
        waitPanel_->hide();
    });
    connect(m, &ImportModule::districtsReady, this, [this](const QStringList& districts) {
        district_->clear();
        district_->addItems(districts);
        district_->setCurrentIndex(-1);
    });
    connect(m, &ImportModule::workbookFinished, this, [this](const QString& error, const QString& note) {
        // The buttons and the status line are brought up to date before a message box can hold
        // things up. An error takes precedence over a note, and with neither the status line is
        // the sole report.
        setBusyButtons();
        status_->showMessage(module_->workbookStatusLine());
        if (!error.isEmpty())
            ui::messages().error(error);
        else if (!note.isEmpty())
            ui::messages().spravka(note);
    });

    const QString base = QStringLiteral("Путь к базе XML.GDB: ") + m->stagingParams().path;
    // Without a data module the second path is simply left blank.
    fileText_->setText(base + QStringLiteral("\nПуть к базе КЕСТОР: ") +
                       (DataModule1 ? DataModule1->IBDatabase_main.path() : QString()));
    // The panels were built with the captions for exporting the filtered rows. Applying the
    // module's tag, kFromMenu unless someone changed it, replaces them with the captions for
    // copying the selected row.
    setTag(m->tag());
    showPanel(ImportPanel);
}

TForm1_XML::~TForm1_XML()
{
    // The workers are waited for while the module and the widgets both still exist. After this
    // body module_ is destroyed first and Qt deletes the child widgets later, so the grid models
    // outlive the datasets they point at and must not be made to read in between.
    if (module_)
        module_->waitForWorkers();
    ui::silenceChildren(this);
}

void TForm1_XML::setTag(int tag)
{
    // The tag is stored in the module because it steers more than captions: startExport picks one
    // row or the whole query by it, and exportEnded decides by it whether the window closes.
    // kRefresh gets the captions for the filtered rows.
    module_->setTag(tag);
    const bool copyOne = tag == kFromSearch || tag == kFromMenu;
    ipExport_->setText(copyOne ? kCopyIpCaption : kExportIpCaption);
    ulExport_->setText(copyOne ? kCopyUlCaption : kExportUlCaption);
}

QWidget* TForm1_XML::buildImportPanel()
{
    auto* w = new QWidget(this);
    w->setObjectName(QStringLiteral("PanelImport"));
    auto* v = new QVBoxLayout(w);
    v->addWidget(new QLabel(QStringLiteral("Скопируйте в нижеуказанную папку файлы для подсоединения")));
    auto* folder = new QLabel(QDir::toNativeSeparators(module_->importFolder()), w);
    folder->setObjectName(QStringLiteral("LabelFolder"));
    folder->setStyleSheet(QStringLiteral("color: navy; font-weight: bold"));
    folder->setTextInteractionFlags(Qt::TextSelectableByMouse);
    v->addWidget(folder);
    importButton_ = button(QStringLiteral("Button1"), QStringLiteral("Импортировать данные из XML"), w);
    importButton_->setMinimumHeight(36);
    v->addWidget(importButton_, 0, Qt::AlignLeft);
    auto* g = new QGridLayout;
    filesLabel_ = new QLabel(w);
    filesLabel_->setObjectName(QStringLiteral("LabelFiles"));
    recordsLabel_ = new QLabel(w);
    recordsLabel_->setObjectName(QStringLiteral("LabelRecords"));
    statusLabel_ = new QLabel(w);
    statusLabel_->setObjectName(QStringLiteral("LabelStatus"));
    const QString captions[3] = {QStringLiteral("Обработано файлов"), QStringLiteral("Обработано записей"),
                                 QStringLiteral("Добавлено  записей")};
    QLabel* values[3] = {filesLabel_, recordsLabel_, statusLabel_};
    for (int i = 0; i < 3; ++i) {
        auto* c = new QLabel(captions[i], w);
        g->addWidget(c, i, 0);
        g->addWidget(values[i], i, 1);
        // Caption and value go into one list, so the whole progress block can be shown when a run
        // starts and hidden when it ends.
        progressWidgets_ << c << values[i];
    }
    g->setColumnStretch(2, 1);
    v->addLayout(g);
    fileText_ = new QLabel(w);
    fileText_->setObjectName(QStringLiteral("LabelFileText"));
    fileText_->setStyleSheet(QStringLiteral("font-size: 11pt"));
    fileText_->setWordWrap(true);
    v->addWidget(fileText_);
    v->addStretch();
    for (QWidget* p : progressWidgets_)
        p->hide();
    connect(importButton_, &QPushButton::clicked, this, [this] {
        ui::runGuarded([&] {
            // Locked before the run starts, so a second click can't ask for another one;
            // importEnded unlocks it.
            importButton_->setEnabled(false);
            for (QWidget* p : progressWidgets_)
                p->show();
            module_->startImport();
            timer2_->start();
        });
    });
    return w;
}

QWidget* TForm1_XML::buildIpPanel()
{
    auto* w = new QWidget(this);
    w->setObjectName(QStringLiteral("PanelIp"));
    auto* v = new QVBoxLayout(w);
    auto* g = new QGridLayout;
    ipOgrn_ = edit(QStringLiteral("EditIpOgrn"), w);
    ipInn_ = edit(QStringLiteral("EditIpInn"), w);
    ipSurname_ = edit(QStringLiteral("EditIpSurname"), w);
    ipOrgan_ = edit(QStringLiteral("EditIpOrgan"), w);
    ipStatus_ = edit(QStringLiteral("EditIpStatus"), w);
    row(g, 0, 0, QStringLiteral("Фильтр по ОГРН"), ipOgrn_);
    row(g, 1, 0, QStringLiteral("Фильтр по ИНН"), ipInn_);
    row(g, 2, 0, QStringLiteral("Фильтр по фамилии"), ipSurname_);
    // row() takes a single widget, so the box and its button are wrapped in a holder. Setting the
    // layout on the holder also makes it the parent of both.
    auto withPick = [&](QLineEdit* e) {
        auto* h = new QHBoxLayout;
        h->addWidget(e);
        h->addWidget(new QPushButton(QStringLiteral("выбрать"), w));
        auto* holder = new QWidget(w);
        holder->setLayout(h);
        h->setContentsMargins(0, 0, 0, 0);
        return holder;
    };
    row(g, 0, 1, QStringLiteral("Орган регистрации"), withPick(ipOrgan_));
    row(g, 1, 1, QStringLiteral("Статус ИП"), withPick(ipStatus_));
    ipFrom_ = dateBox(QStringLiteral("DateIpFrom"), w);
    ipTo_ = dateBox(QStringLiteral("DateIpTo"), w);
    auto* period = new QHBoxLayout;
    period->addWidget(new QLabel(QStringLiteral("С")));
    period->addWidget(ipFrom_);
    period->addWidget(new QLabel(QStringLiteral("ПО")));
    period->addWidget(ipTo_);
    period->addStretch();
    // The period boxes need a widget around them for the same reason, and it also gives the
    // tooltip one place that covers the whole period.
    auto* periodBox = new QWidget(w);
    periodBox->setLayout(period);
    periodBox->setToolTip(QStringLiteral("Фильтр по дате предоставленных данных из ФНС"));
    period->setContentsMargins(0, 0, 0, 0);
    row(g, 2, 1, QStringLiteral("Период данных"), periodBox);
    v->addLayout(g);
    auto* buttons = new QHBoxLayout;
    auto* filter = button(QStringLiteral("BitBtn1"), QStringLiteral("Фильтровать"), w);
    ipExport_ = button(QStringLiteral("Button3"), kExportIpCaption, w);
    ipExcel_ = button(QStringLiteral("BitBtn3"), QStringLiteral("В Excel"), w);
    buttons->addWidget(filter);
    buttons->addWidget(ipExport_);
    buttons->addWidget(ipExcel_);
    buttons->addStretch();
    v->addLayout(buttons);
    ipGrid_ = new QTableView(w);
    ipGrid_->setObjectName(QStringLiteral("DBGridIp"));
    // The model gets a bare pointer: the dataset stays the module's property, while the model
    // belongs to the grid.
    ipModel_ = new ui::DatasetModel(&module_->ip(), ipGrid_);
    ipModel_->setColumns(kIpGrid);
    ui::bindTableView(ipGrid_, ipModel_);
    v->addWidget(ipGrid_, 1);
    connect(filter, &QPushButton::clicked, this, [this] { ui::runGuarded([&] { runIpFilter(); }); });
    connect(ipExport_, &QPushButton::clicked, this, [this] {
        ui::runGuarded([&] {
            module_->startExport(FileKind::Entrepreneurs);
        });
    });
    connect(ipExcel_, &QPushButton::clicked, this, [this] { toExcel(FileKind::Entrepreneurs); });
    return w;
}

QWidget* TForm1_XML::buildUlPanel()
{
    auto* w = new QWidget(this);
    w->setObjectName(QStringLiteral("PanelUl"));
    auto* v = new QVBoxLayout(w);
    auto* g = new QGridLayout;
    ulOgrn_ = edit(QStringLiteral("EditUlOgrn"), w);
    ulInn_ = edit(QStringLiteral("EditUlInn"), w);
    ulName_ = edit(QStringLiteral("EditUlName"), w);
    ulKpp_ = edit(QStringLiteral("EditUlKpp"), w);
    row(g, 0, 0, QStringLiteral("Фильтр по ОГРН"), ulOgrn_);
    row(g, 1, 0, QStringLiteral("Фильтр по ИНН"), ulInn_);
    row(g, 0, 1, QStringLiteral("Фильтр по наименованию"), ulName_);
    row(g, 1, 1, QStringLiteral("Фильтр по КПП"), ulKpp_);
    v->addLayout(g);

    extra_ = new QCheckBox(QStringLiteral("Включить"), w);
    extra_->setObjectName(QStringLiteral("CheckBox2"));
    v->addWidget(extra_);
    extraGroup_ = new QGroupBox(QStringLiteral(" Дополнительные параметры фильтра "), w);
    extraGroup_->setObjectName(QStringLiteral("GroupExtra"));
    auto* eg = new QGridLayout(extraGroup_);
    ulOrgan_ = edit(QStringLiteral("EditUlOrgan"), extraGroup_);
    ulStatus_ = edit(QStringLiteral("EditUlStatus"), extraGroup_);
    ulFrom_ = dateBox(QStringLiteral("DateUlFrom"), extraGroup_);
    ulTo_ = dateBox(QStringLiteral("DateUlTo"), extraGroup_);
    region_ = new QComboBox(extraGroup_);
    region_->setObjectName(QStringLiteral("ComboBox1"));
    district_ = new QComboBox(extraGroup_);
    district_->setObjectName(QStringLiteral("ComboBox2"));
    // Editable, so a region or district missing from the lists can be typed in; ulFilter reads the
    // text and not the selected item.
    for (QComboBox* c : {region_, district_}) {
        c->setEditable(true);
        c->setMinimumWidth(180);
    }
    ulCity_ = edit(QStringLiteral("EditUlCity"), extraGroup_);
    ulSettlement_ = edit(QStringLiteral("EditUlSettlement"), extraGroup_);
    row(eg, 0, 0, QStringLiteral("Орган регистрации"), ulOrgan_);
    eg->addWidget(new QPushButton(QStringLiteral("выбрать"), extraGroup_), 0, 2);
    row(eg, 1, 0, QStringLiteral("Статус ЮЛ"), ulStatus_);
    eg->addWidget(new QPushButton(QStringLiteral("выбрать"), extraGroup_), 1, 2);
    auto* period = new QHBoxLayout;
    period->addWidget(new QLabel(QStringLiteral("С")));
    period->addWidget(ulFrom_);
    period->addWidget(new QLabel(QStringLiteral("ПО")));
    period->addWidget(ulTo_);
    period->addStretch();
    eg->addWidget(new QLabel(QStringLiteral("Период данных")), 2, 0);
    eg->addLayout(period, 2, 1, 1, 2);
    // These pairs are placed by hand because row() with c = 1 would use columns 2 and 3, and
    // column 2 already holds the pick buttons. Captions go to column 3 and boxes to column 4.
    eg->addWidget(new QLabel(QStringLiteral("Субъект РФ")), 0, 3);
    eg->addWidget(region_, 0, 4);
    eg->addWidget(new QLabel(QStringLiteral("Район")), 1, 3);
    eg->addWidget(district_, 1, 4);
    eg->addWidget(new QLabel(QStringLiteral("Город")), 2, 3);
    eg->addWidget(ulCity_, 2, 4);
    eg->addWidget(new QLabel(QStringLiteral("Населенный пункт")), 3, 3);
    eg->addWidget(ulSettlement_, 3, 4);
    v->addWidget(extraGroup_);
    // Sets the starting state directly, since an unchecked box sends no toggled signal on its own.
    // Just the off branch can run at this point: the on branch needs waitPanel_, which the
    // constructor creates after the panels.
    toggleExtra(false);

    auto* buttons = new QHBoxLayout;
    auto* filter = button(QStringLiteral("BitBtn2"), QStringLiteral("Фильтровать"), w);
    ulExport_ = button(QStringLiteral("Button4"), kExportUlCaption, w);
    ulExcel_ = button(QStringLiteral("BitBtn4"), QStringLiteral("В Excel"), w);
    buttons->addWidget(filter);
    buttons->addWidget(ulExport_);
    buttons->addWidget(ulExcel_);
    buttons->addStretch();
    v->addLayout(buttons);
    ulGrid_ = new QTableView(w);
    ulGrid_->setObjectName(QStringLiteral("DBGridUl"));
    ulModel_ = new ui::DatasetModel(&module_->ul(), ulGrid_);
    ulModel_->setColumns(kUlGrid);
    ui::bindTableView(ulGrid_, ulModel_);
    v->addWidget(ulGrid_, 1);

    connect(extra_, &QCheckBox::toggled, this, &TForm1_XML::toggleExtra);
    // activated reports a choice made by the user. Filling the combo from pickListsReady does not
    // trigger it, so the full district list isn't replaced at once by that of one region.
    connect(region_, &QComboBox::activated, this, [this](int i) {
        if (i >= 0)
            module_->loadDistricts(region_->itemText(i));
    });
    connect(filter, &QPushButton::clicked, this, [this] { ui::runGuarded([&] { runUlFilter(); }); });
    connect(ulExport_, &QPushButton::clicked, this, [this] {
        ui::runGuarded([&] { module_->startExport(FileKind::LegalEntities); });
    });
    connect(ulExcel_, &QPushButton::clicked, this, [this] { toExcel(FileKind::LegalEntities); });
    return w;
}

// Switching on enables the extra conditions and, if the pick lists aren't there yet, has them
// loaded in the background. Switching off wipes the entered values, so switching on again starts
// from empty conditions.
void TForm1_XML::toggleExtra(bool on)
{
    extraGroup_->setEnabled(on);
    extraGroup_->setStyleSheet(on ? QStringLiteral("QGroupBox { color: black }") : QStringLiteral("QGroupBox { color: gray }"));
    if (on) {
        // Both combo boxes stay locked and the wait label stays up until pickListsReady arrives.
        // Once the lists are loaded, later switches skip this step.
        if (!module_->pickListsLoaded()) {
            waitPanel_->show();
            waitPanel_->raise();
            region_->setEnabled(false);
            district_->setEnabled(false);
            module_->loadPickLists();
        }
        return;
    }
    for (QLineEdit* e : {ulOrgan_, ulStatus_, ulCity_, ulSettlement_, ulFrom_, ulTo_})
        e->clear();
    region_->setCurrentIndex(-1);
    // Resetting the index concerns the selected item, whereas ulFilter reads currentText, which in
    // an editable box is the content of the edit field. The text is therefore cleared explicitly
    // as well.
    region_->setEditText(QString());
    district_->setCurrentIndex(-1);
    district_->setEditText(QString());
}

// Switches the page and loads a grid's rows on the first visit, so opening the window on the
// import panel costs no query on either table.
void TForm1_XML::showPanel(Panel p)
{
    pages_->setCurrentIndex(int(p));
    panelButtons_[int(p)]->setChecked(true);
    if (p == IpPanel) {
        // A filter counts as loaded too. After a search has filled the grid, showing the panel
        // keeps the rows found and doesn't replace them with the whole table.
        if (!module_->ipLoaded()) {
            status_->showMessage(QStringLiteral("Подожите, идет обработка запросов..."));
            // The load runs on the main thread and holds up the event loop. A forced repaint gets
            // the message onto the screen before that; an ordinary update would be drawn after the
            // wait is over.
            status_->repaint();
            module_->ensureIpLoaded();
            ui::fitColumnsToContents(ipGrid_);
        }
        ipGrid_->setToolTip(rowsHint(module_->counts().ip));
        status_->showMessage(QStringLiteral("Количество всех записей: %1").arg(module_->counts().ip));
    } else if (p == UlPanel) {
        if (!module_->ulLoaded()) {
            status_->showMessage(QStringLiteral("Подожите, идет обработка запросов..."));
            status_->repaint();
            module_->ensureUlLoaded();
            ui::fitColumnsToContents(ulGrid_);
        }
        ulGrid_->setToolTip(rowsHint(module_->counts().ul));
        status_->showMessage(QStringLiteral("Количество всех записей: %1").arg(module_->counts().ul));
    } else {
        status_->clearMessage();
    }
}

TForm1_XML::Panel TForm1_XML::panel() const { return Panel(pages_->currentIndex()); }

IpFilter TForm1_XML::ipFilter() const
{
    // The texts go over as typed, without trimming, and dates that don't parse go over as null.
    // SearchTaxRegister trims its own text before it fills the boxes.
    IpFilter f;
    f.ogrn = ipOgrn_->text();
    f.inn = ipInn_->text();
    f.surname = ipSurname_->text();
    f.organ = ipOrgan_->text();
    f.status = ipStatus_->text();
    f.from = dateOf(ipFrom_);
    f.to = dateOf(ipTo_);
    return f;
}

UlFilter TForm1_XML::ulFilter() const
{
    UlFilter f;
    f.ogrn = ulOgrn_->text();
    f.inn = ulInn_->text();
    f.name = ulName_->text();
    f.kpp = ulKpp_->text();
    // The further fields are copied whatever the state of the check box; this flag tells
    // ulFilterQuery whether they count.
    f.extra = extra_->isChecked();
    f.organ = ulOrgan_->text();
    f.status = ulStatus_->text();
    f.region = region_->currentText();
    f.district = district_->currentText();
    f.city = ulCity_->text();
    f.settlement = ulSettlement_->text();
    f.from = dateOf(ulFrom_);
    f.to = dateOf(ulTo_);
    return f;
}

// Runs to its end before returning, which SearchTaxRegister relies on: it looks at the dataset
// right after the call.
void TForm1_XML::runIpFilter() { module_->filterIp(ipFilter()); }

void TForm1_XML::runUlFilter() { module_->filterUl(ulFilter()); }

void TForm1_XML::pollProgress()
{
    // The import worker keeps updating these counters, so one tick may show a file count and a
    // record count taken at slightly different moments. That is enough for a display, and
    // importEnded polls once more for the final numbers.
    ImportProgress& p = module_->importProgress();
    filesLabel_->setText(QString::number(p.files.load()));
    recordsLabel_->setText(QString::number(p.records.load()));
    statusLabel_->setText(p.statusText());
    const QString file = p.currentFile();
    // With no current file the previous text stays, so the label doesn't flicker between files.
    if (!file.isEmpty())
        fileText_->setText(QStringLiteral("Путь к базе XML.GDB: ") + module_->stagingParams().path +
                           QStringLiteral("\nОбработка файла: ") + file);
    // There is one status line for two kinds of work: while a copy and a workbook run together,
    // the copy is the one shown.
    if (module_->exportRunning())
        status_->showMessage(module_->exportStatusLine());
    else if (module_->workbookRunning())
        status_->showMessage(module_->workbookStatusLine());
}

void TForm1_XML::importEnded(const QString& message, bool failed)
{
    // The last tick may be up to 100 ms old, so the counters are read once more before the timer
    // stops.
    pollProgress();
    timer2_->stop();
    for (QWidget* p : progressWidgets_)
        p->hide();
    fileText_->setText(QStringLiteral("Путь к базе XML.GDB: ") + module_->stagingParams().path +
                       QStringLiteral("\nИмпорт - закончен"));
    importButton_->setEnabled(true);
    // The row totals in both tooltips are refreshed here because an import can change either
    // table; the loaded grid rows are left as they are.
    ipGrid_->setToolTip(rowsHint(module_->counts().ip));
    ulGrid_->setToolTip(rowsHint(module_->counts().ul));
    // Both outcomes use the warning box. A failure appears under its default title, a finished run
    // under the title given here.
    if (failed)
        ui::messages().warning(message);
    else
        ui::messages().warning(message, QStringLiteral("Внимание"));
}

void TForm1_XML::exportEnded()
{
    // After a search or a refresh the copy was the purpose of the window, so it closes as accepted
    // and the caller goes on. Opened from the menu it stays, ready for the next row.
    status_->showMessage(module_->exportStatusLine());
    setBusyButtons();
    if (module_->tag() == kFromSearch || module_->tag() == kRefresh) {
        closing_ = true;
        done(QDialog::Accepted);
    }
}

void TForm1_XML::setBusyButtons()
{
    // Works out the button states afresh from the module's flags, so it can be called at any
    // moment and in any order of signals. Both copy buttons lock together because the module has a
    // single slot for the copy, shared by the two kinds.
    const bool exporting = module_->exportRunning();
    ipExport_->setEnabled(!exporting);
    ulExport_->setEnabled(!exporting);
    importButton_->setEnabled(!module_->importRunning());
    ipExcel_->setEnabled(!module_->workbookRunning());
    ulExcel_->setEnabled(!module_->workbookRunning());
    // Copies and workbooks get their polling started here, while the import button starts the
    // timer itself. A timer already ticking is left alone, so its interval isn't restarted.
    if ((exporting || module_->workbookRunning()) && !timer2_->isActive())
        timer2_->start();
}

void TForm1_XML::toExcel(FileKind kind)
{
    ui::runGuarded([&] {
        // The configured document folder comes first, the user's Documents folder when none is
        // set. The proposed name depends on the kind: ЮЛ.xlsx for legal entities, ИП.xlsx for
        // entrepreneurs.
        const QString dir = Global.Path_save_doc.isEmpty()
                                ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                                : Global.Path_save_doc;
        const QString path = ui::messages().saveFile(
            QStringLiteral("В Excel"),
            dir + (kind == FileKind::LegalEntities ? QStringLiteral("/ЮЛ.xlsx") : QStringLiteral("/ИП.xlsx")),
            QStringLiteral("Книга Excel (*.xlsx)"));
        // An empty path means the user cancelled the dialog.
        if (path.isEmpty())
            return;
        // The grid's visible columns, in its order and under its captions.
        const QTableView* grid = kind == FileKind::LegalEntities ? ulGrid_ : ipGrid_;
        const ui::DatasetModel* model = kind == FileKind::LegalEntities ? ulModel_ : ipModel_;
        QList<WorkbookColumn> columns;
        for (int i = 0; i < model->columns().size(); ++i) {
            // i runs over positions on screen and logicalIndex gives the model column shown there.
            // If KPP, model column 2 of the legal entities' grid, has been moved to the front,
            // then i = 0 yields at = 2 and KPP becomes the first workbook column. Hidden columns
            // are skipped.
            const int at = grid->horizontalHeader()->logicalIndex(i);
            if (at >= 0 && at < model->columns().size() && !grid->isColumnHidden(at))
                columns.append({model->columns()[at].field, model->columns()[at].title});
        }
        // Should the user have hidden all the columns, the list is empty, which exportWorkbook
        // takes as a request for every selected column under its field name.
        module_->exportWorkbook(kind, path, columns);
        setBusyButtons();
    });
}

void TForm1_XML::closeEvent(QCloseEvent* e)
{
    // The decision has already been made, by an earlier answer or by finished work, so the user
    // isn't asked a second time.
    if (closing_) {
        e->accept();
        return;
    }
    switch (module_->closeQuery()) {
    case ImportModule::CloseVerdict::MayClose:
        closing_ = true;
        e->accept();
        break;
    // In both cases the window stays. After Stopping it closes later by itself, once the work has
    // ended and closeNow has started timer1_.
    case ImportModule::CloseVerdict::Refused:
    case ImportModule::CloseVerdict::Stopping:
        e->ignore();
        break;
    }
}

void TForm1_XML::reject()
{
    // Esc arrives here and not in closeEvent, so the same guard is repeated. Without it Esc would
    // dismiss the dialog in the middle of a copy or an import.
    if (closing_) {
        QDialog::reject();
        return;
    }
    if (module_->closeQuery() == ImportModule::CloseVerdict::MayClose) {
        closing_ = true;
        QDialog::reject();
    }
}

// ---------------------------------------------------------------- small windows

TfrmLoadP::TfrmLoadP(QWidget* parent) : QDialog(parent, Qt::FramelessWindowHint | Qt::Dialog)
{
    // The window has neither frame nor buttons; loadByInn ends it when the copy reports that it
    // has finished.
    setObjectName(QStringLiteral("frmLoadP"));
    setWindowTitle(QStringLiteral("LOAD"));
    setFixedSize(120, 46);
    auto* l = new QLabel(QStringLiteral("Подожтите..."), this);
    l->setStyleSheet(QStringLiteral("color: navy; font-weight: bold"));
    l->setAlignment(Qt::AlignCenter);
    auto* v = new QVBoxLayout(this);
    v->addWidget(l);
}

TfrmAbout::TfrmAbout(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("О программе..."));
    setFixedSize(306, 366);
    setStyleSheet(QStringLiteral("QDialog { background: white }"));
    auto* v = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("Программа экспорта/импорта данных ЕРГИП / ЕГРЮЛ из органов ФНС в КЕСТОР"), this);
    title->setWordWrap(true);
    title->setStyleSheet(QStringLiteral("color: navy; font-weight: bold"));
    v->addWidget(title);
    // The version is written out in three places: here, at the head of the history below and in
    // kCaption. They have to be changed together.
    auto* version = new QLabel(QStringLiteral("Версия: 13.07(23)"), this);
    version->setStyleSheet(QStringLiteral("color: maroon"));
    v->addWidget(version);
    auto* history = new QPlainTextEdit(this);
    history->setReadOnly(true);
    history->setPlainText(QStringLiteral(
        "13.07(23)\n"
        "- файлы читаются потоком, запись за записью; плохая запись пропускается одна, с сообщением;\n"
        "- файл, который нельзя прочитать, не импортируется целиком и называется в итоговом сообщении;\n"
        "- строка меняется только более поздней записью; адреса берутся из победившей версии;\n"
        "- копирование в реестр идёт своим соединением и своей транзакцией."));
    v->addWidget(history, 1);
    auto* exit = new QPushButton(QStringLiteral("Выход"), this);
    exit->setObjectName(QStringLiteral("Button1"));
    connect(exit, &QPushButton::clicked, this, &QDialog::accept);
    v->addWidget(exit, 0, Qt::AlignCenter);
}

// ---------------------------------------------------------------- entries

namespace {

// Returns a connected module or null. The main connection's parameters tell it where copies go,
// and Global.id_raion becomes the department of new register rows. Callers just give up on null,
// since open() has already told the user about a failed connection.
std::unique_ptr<ImportModule> openModule()
{
    if (!DataModule1)
        return nullptr;
    auto m = std::make_unique<ImportModule>(DataModule1->IBDatabase_main.params(), Global.id_raion);
    if (!m->open())
        return nullptr;
    return m;
}

// Copies one INN from staging into the register behind a small wait window; the main form is built
// but not shown. False means an empty number, no module or no such INN in staging. True means that
// a copy was started and has ended, not that rows were written.
bool loadByInn(FileKind kind, const QString& inn, bool quiet)
{
    const QString number = inn.trimmed();
    if (number.isEmpty())
        return false;
    std::unique_ptr<ImportModule> m = openModule();
    if (!m)
        return false;
    // Checked before the form is built, so a number unknown to staging costs one count and no
    // window appears.
    if (m->stagingCount(kind, number) == 0)
        return false;
    m->setQuiet(quiet);
    TForm1_XML form(std::move(m), QApplication::activeWindow());
    // With kRefresh the copy takes every row of the grid's query instead of the current row. That
    // is why the query is narrowed to this one INN before startExport.
    form.setTag(kRefresh);
    ImportModule& logic = form.logic();
    if (kind == FileKind::LegalEntities)
        logic.selectUlByInn({number});
    else
        logic.selectIpByInn({number});
    TfrmLoadP wait(QApplication::activeWindow());
    bool ended = false;
    // Connected before the copy starts, so its end can't be missed. The wait window is the context
    // object, so the connection ends with it, before the local variables captured by reference go
    // away.
    QObject::connect(&logic, &ImportModule::exportFinished, &wait, [&] {
        ended = true;
        wait.done(QDialog::Accepted);
    });
    logic.startExport(kind);
    // The copy may end before the wait window shows: then it is not shown.
    if (!ended)
        ui::messages().exec(&wait);
    // The wait window can be dismissed with Esc while the copy is still running. Waiting here
    // keeps the form and its module alive until the worker is through.
    logic.waitForWorkers();
    return true;
}

} // namespace

bool OpenImportExportModule()
{
    // The result tells whether the window could be opened at all; what the user did in it is not
    // reported.
    std::unique_ptr<ImportModule> m = openModule();
    if (!m)
        return false;
    TForm1_XML form(std::move(m), QApplication::activeWindow());
    form.setTag(kFromMenu);
    ui::messages().exec(&form);
    return true;
}

bool LoadEntrepreneursByInn(const QString& inn, bool quiet) { return loadByInn(FileKind::Entrepreneurs, inn, quiet); }

bool LoadLegalEntitiesByInn(const QString& inn, bool quiet) { return loadByInn(FileKind::LegalEntities, inn, quiet); }

// Looks the text up in the staging tables and shows the window on the panel with the hits. kind
// selects the field: 0 is surname or name, 1 INN, 2 OGRN, 3 KPP. Returns the INN last copied, or
// an empty string when nothing was found or copied.
QString SearchTaxRegister(const QString& text, int kind, bool* found)
{
    // Cleared first, so the early returns below leave it false.
    if (found)
        *found = false;
    std::unique_ptr<ImportModule> m = openModule();
    if (!m)
        return {};
    TForm1_XML form(std::move(m), QApplication::activeWindow());
    form.setTag(kFromSearch);
    ImportModule& logic = form.logic();
    const QString t = text.trimmed();
    bool hit = false;
    // The loaded state is tested first, so isEmpty is asked of an open dataset only.
    auto ipRows = [&] { return logic.ipLoaded() && !logic.ip().isEmpty(); };
    auto ulRows = [&] { return logic.ulLoaded() && !logic.ul().isEmpty(); };
    // Filters both tables and prefers entrepreneurs: with 2 of them and 5 legal entities found,
    // the entrepreneurs' panel opens. The other 5 rows are loaded already and show up when the
    // user changes panels.
    auto common = [&] {
        form.runIpFilter();
        form.runUlFilter();
        if (ipRows()) {
            form.showPanel(TForm1_XML::IpPanel);
            hit = true;
        } else if (ulRows()) {
            form.showPanel(TForm1_XML::UlPanel);
            hit = true;
        }
    };
    switch (kind) {
    case 0:
        form.ipSurnameBox()->setText(t);
        form.ulNameBox()->setText(t);
        common();
        break;
    case 1:
        // The length decides the table: a personal INN has 12 digits, that of an organisation 10.
        // Text of another length, say 11 characters, runs no query and ends as nothing found.
        if (t.size() == 12) {
            form.ipInnBox()->setText(t);
            form.runIpFilter();
            hit = ipRows();
            if (hit)
                form.showPanel(TForm1_XML::IpPanel);
        } else if (t.size() == 10) {
            form.ulInnBox()->setText(t);
            form.runUlFilter();
            hit = ulRows();
            if (hit)
                form.showPanel(TForm1_XML::UlPanel);
        }
        break;
    case 2:
        form.ipOgrnBox()->setText(t);
        form.ulOgrnBox()->setText(t);
        common();
        break;
    // KPP is a box of the legal entities' filter alone, so the entrepreneurs' table isn't queried.
    case 3:
        form.ulKppBox()->setText(t);
        form.runUlFilter();
        hit = ulRows();
        if (hit)
            form.showPanel(TForm1_XML::UlPanel);
        break;
    default:
        break;
    }
    if (!hit) {
        ui::messages().spravka(kNothingFound, QStringLiteral("Внимание!"));
        return {};
    }
    if (found)
        *found = true;
    // With the tag kFromSearch a finished copy closes the window by itself, which brings control
    // back here with the copied INN.
    ui::messages().exec(&form);
    logic.waitForWorkers();
    // Closing the window without copying gives an empty string although found is true, so a caller
    // can tell "found but not taken" from "not found".
    return logic.exportedAny() ? logic.lastExportedInn() : QString();
}

// Hooks the module into the program: a window opener under a name for the shell, and three
// functions for the organisations register, which can so use this module without depending on its
// form.
void registerImportModule()
{
    registerWindowOpener(QStringLiteral("OpenImportExportModule"), [](const OpenContext&) {
        ui::runGuarded([] { OpenImportExportModule(); });
    });
    orgs::TaxRegisterEntries e;
    // The entries carry fewer arguments than the functions behind them: found and quiet are left
    // at their defaults.
    e.SearchTaxRegister = [](const QString& text, int mode) { return SearchTaxRegister(text, mode); };
    e.LoadEntrepreneursByInn = [](const QString& inn) { return LoadEntrepreneursByInn(inn); };
    e.LoadLegalEntitiesByInn = [](const QString& inn) { return LoadLegalEntitiesByInn(inn); };
    orgs::setTaxRegisterEntries(std::move(e));
}
