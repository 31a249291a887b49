/*
 * Lays out the report dialog and keeps its widgets in step with one ReportWindowLogic object. User
 * input flows inward through handlers that call setters or choose() on the logic, and showView()
 * then copies the resulting ChoiceView outward to dates, panels and hint. Pressing BitBtn6 hands
 * the dialog itself to the logic as the progress display for the builder registered under the
 * chosen tag. District flags and the object-kind filter live outside the dialog and are shared
 * with other code, so the controls for them are reread after a picker closes.
 * registerReportWindows() must have run before the dialog can be opened by name.
 */
#include "reports/reportwindow.h"

#include "platform/ui/messages.h"
#include "platform/ui/teardown.h"
#include "reports/admbyinspector.h"
#include "reports/budget.h"
#include "reports/catalogue.h"
#include "reports/form1gpn.h"
#include "reports/inspectorledger.h"
#include "reports/prosecutorreport.h"
#include "reports/frame.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "shell/inspekpicker.h"
#include "shell/launch.h"
#include "shell/mainlogic.h"
#include "shell/periodmenu.h"
#include "shell/pickers.h"
#include "shell/routines.h"
#include "shell/spravform.h"
#include "reports/admpracticeform.h"
#include "reports/form3gpn.h"
#include "reports/gochsforms.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

using namespace reports;

namespace {

// Returns the pointer with its own type, so a widget can be created, named and assigned to its
// member in one expression. The name is read as Latin-1.
template <class W> W* named(W* w, const char* name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// SP_CustomBase stands for "no icon" here, which is why it is the default and is tested before an
// icon is set.
QPushButton* button(const char* name, const QString& text, QWidget* parent,
                    QStyle::StandardPixmap icon = QStyle::SP_CustomBase)
{
    auto* b = named(new QPushButton(text, parent), name);
    if (icon != QStyle::SP_CustomBase)
        b->setIcon(parent->style()->standardIcon(icon));
    // Push buttons in a QDialog are auto-default unless told otherwise, so without this Enter
    // pressed in a date field could click one of them.
    b->setAutoDefault(false);
    return b;
}

QFrame* panel(const char* name, QWidget* parent)
{
    auto* f = named(new QFrame(parent), name);
    f->setFrameShape(QFrame::NoFrame);
    return f;
}

QLabel* heading(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    l->setContentsMargins(0, 6, 0, 0);
    return l;
}

QDateEdit* datePicker(const char* name, QWidget* parent)
{
    auto* d = named(new QDateEdit(parent), name);
    d->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    d->setCalendarPopup(true);
    d->setMinimumWidth(120);
    return d;
}

void setTick(QCheckBox* box, bool on)
{
    const QSignalBlocker block(box);
    box->setChecked(on);
}

// Shows a date the logic already holds. With signals blocked, dateChanged does not send it back
// through setFrom() or setTo().
void setDate(QDateEdit* edit, const QDate& date)
{
    const QSignalBlocker block(edit);
    edit->setDate(date);
}

} // namespace

// The order matters: logic_ exists before build() connects handlers that use it, and FormCreate()
// touches widgets that build() creates.
TForm1_APD::TForm1_APD(QWidget* parent) : QDialog(parent), logic_(std::make_unique<ReportWindowLogic>())
{
    setObjectName(QStringLiteral("Form1_APD"));
    setWindowTitle(QStringLiteral("Отчеты ОНД"));
    build();
    FormCreate();
}

// The child widgets are deleted by the QWidget base destructor, after logic_ has been destroyed.
// The call is made here, while both still exist, because the children's handlers reach into
// logic_.
TForm1_APD::~TForm1_APD() { ui::silenceChildren(this); }

void TForm1_APD::build()
{
    BitBtn2 = button("BitBtn2", QStringLiteral("Выход"), this, QStyle::SP_DialogCloseButton);
    BitBtn6 = button("BitBtn6", QStringLiteral("Сформировать отчет"), this, QStyle::SP_FileDialogDetailedView);
    BitBtn6->setMinimumHeight(32);
    QFont bold = BitBtn6->font();
    bold.setBold(true);
    BitBtn6->setFont(bold);
    SpeedButton4 = named(new QToolButton(this), "SpeedButton4");
    SpeedButton4->setIcon(style()->standardIcon(QStyle::SP_MessageBoxQuestion));
    SpeedButton4->setIconSize(QSize(24, 24));
    SpeedButton4->setAutoRaise(true);
    SpeedButton4->setToolTip(QStringLiteral("Нажмите, чтобы узнать каким образом считается отчет"));
    GroupBox1 = named(new QGroupBox(QStringLiteral("Выполняется"), this), "GroupBox1");
    Gauge1 = named(new QProgressBar(GroupBox1), "Gauge1");
    Gauge1->setRange(0, 100);
    auto* g1 = new QHBoxLayout(GroupBox1);
    g1->addWidget(Gauge1);

    // Both builders must run before the connections below, which use widgets they create, such as
    // BitBtn7, Button33 and the date pickers.
    QWidget* list = buildReportList();
    QWidget* options = buildOptions();

    auto* top = new QHBoxLayout;
    top->addStretch();
    top->addWidget(BitBtn2);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(SpeedButton4);
    bottom->addWidget(GroupBox1, 1);
    bottom->addStretch();
    bottom->addWidget(BitBtn6);
    auto* right = new QVBoxLayout;
    right->addLayout(top);
    right->addWidget(options, 1);
    right->addLayout(bottom);

    auto* main = new QHBoxLayout(this);
    main->addWidget(list);
    main->addLayout(right, 1);

    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    // Not wrapped in runGuarded here, unlike its neighbours, because BitBtn6Click() does its own
    // wrapping around the dispatch.
    connect(BitBtn6, &QPushButton::clicked, this, [this] { BitBtn6Click(); });
    connect(SpeedButton4, &QToolButton::clicked, this, [this] { ui::runGuarded([this] { SpeedButton4Click(); }); });
    connect(BitBtn7, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { BitBtn7Click(); }); });
    JvCheckedComboBox1->onChange = [this] { ui::runGuarded([this] { JvCheckedComboBox1Change(); }); };
    connect(BitBtn_inspek, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { BitBtn_inspekClick(); }); });
    connect(BitBtn_inspekall, &QPushButton::clicked, this, [this] { BitBtn_inspekallClick(); });
    connect(Button33, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { Button33Click(); }); });
    // Uses clicked rather than toggled: setChecked() from code does not emit clicked, so the
    // handler answers the user alone and can set the tick itself without calling itself again.
    connect(CheckBox2, &QCheckBox::clicked, this, [this] { ui::runGuarded([this] { CheckBox2Click(); }); });
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { SpeedButton2Click(); });
    connect(DateTimePicker1, &QDateEdit::dateChanged, this, [this](const QDate& d) { logic_->setFrom(d); });
    connect(DateTimePicker2, &QDateEdit::dateChanged, this, [this](const QDate& d) { logic_->setTo(d); });
    connect(ComboBox1, &QComboBox::currentTextChanged, this, [this](const QString& t) { logic_->setKbk(t); });
    // The index is passed on as the supervision value, so the order in which buildOptions() adds
    // the three entries is part of the contract with the builders: 0, 1, 2 from the top.
    connect(ComboBox_vid_obj, &QComboBox::currentIndexChanged, this, [this](int i) { logic_->setSupervision(i); });
    need_component_Form().attach(GroupBox6);
}

// Makes one radio button per catalogue entry, in catalogue order, with any headings of the entry
// placed above it. The tag is stored three ways: as the button's property for
// RadioButton23Click(), as its id in the group, and as the key that radio() looks up. Tags should
// be unique, since a repeated one would replace the earlier button in the map.
QWidget* TForm1_APD::buildReportList()
{
    GroupBox3 = named(new QGroupBox(QStringLiteral("Выберите интересующий вас отчет"), this), "GroupBox3");
    GroupBox3->setFixedWidth(490);
    reportButtons = new QButtonGroup(this);
    reportButtons->setExclusive(true);
    auto* v = new QVBoxLayout(GroupBox3);
    v->setSpacing(3);
    QHBoxLayout* row = nullptr;
    for (const ReportInfo& r : reportCatalogue()) {
        for (const QString& h : r.headings)
            v->addWidget(heading(h, GroupBox3));
        auto* b = new QRadioButton(r.caption, GroupBox3);
        b->setObjectName(r.radio);
        b->setProperty("tag", r.tag);
        b->setToolTip(r.hint);
        reportButtons->addButton(b, r.tag);
        radios[r.tag] = b;
        // toggled fires for the button being switched off as well as the one switched on; the test
        // keeps a change of report to a single call. It also fires on setChecked() from code,
        // which enterJournalMode() relies on.
        connect(b, &QRadioButton::toggled, this, [this, b](bool on) {
            if (on)
                ui::runGuarded([this, b] { RadioButton23Click(b); });
        });
        // An unlisted report still gets a button in the group and the map, so code can check it
        // through radio(); it is merely hidden and left out of the layout.
        if (!r.listed) {
            b->setVisible(false);
            continue;
        }
        // Joins the row of the last listed button. The row pointer is still null before the first
        // listed entry, and such an entry then starts a row of its own even if marked beside.
        if (r.beside && row) {
            row->addWidget(b);
            row->addStretch();
            continue;
        }
        row = new QHBoxLayout;
        row->setContentsMargins(14, 0, 0, 0);
        row->addWidget(b);
        v->addLayout(row);
    }
    v->addStretch();
    return GroupBox3;
}

QWidget* TForm1_APD::buildOptions()
{
    GroupBox5 = named(new QGroupBox(QStringLiteral("Дополнительные опции "), this), "GroupBox5");
    auto* v = new QVBoxLayout(GroupBox5);

    Panel15 = panel("Panel15", GroupBox5);
    BitBtn7 = button("BitBtn7", QStringLiteral("Фильтр по району"), Panel15, QStyle::SP_FileDialogListView);
    JvCheckedComboBox1 = named(new CheckedComboBox(Panel15), "JvCheckedComboBox1");
    JvCheckedComboBox1->setMinimumWidth(260);
    auto* h15 = new QHBoxLayout(Panel15);
    h15->setContentsMargins(0, 0, 0, 0);
    h15->addWidget(BitBtn7);
    h15->addWidget(JvCheckedComboBox1, 1);
    v->addWidget(Panel15);

    GroupBox6 = named(new QGroupBox(QStringLiteral("Период анализа"), GroupBox5), "GroupBox6");
    DateTimePicker1 = datePicker("DateTimePicker1", GroupBox6);
    DateTimePicker2 = datePicker("DateTimePicker2", GroupBox6);
    auto* h6 = new QHBoxLayout(GroupBox6);
    h6->addWidget(new QLabel(QStringLiteral("С"), GroupBox6));
    h6->addWidget(DateTimePicker1);
    h6->addSpacing(12);
    h6->addWidget(new QLabel(QStringLiteral("ПО"), GroupBox6));
    h6->addWidget(DateTimePicker2);
    h6->addStretch();
    v->addWidget(GroupBox6);

    Panel8 = panel("Panel8", GroupBox5);
    ComboBox1 = named(new QComboBox(Panel8), "ComboBox1");
    ComboBox1->setMinimumWidth(220);
    auto* h8 = new QHBoxLayout(Panel8);
    h8->setContentsMargins(0, 0, 0, 0);
    h8->addWidget(new QLabel(QStringLiteral("Наименование КБК:"), Panel8));
    h8->addWidget(ComboBox1, 1);
    v->addWidget(Panel8);

    Panel6 = panel("Panel6", GroupBox5);
    ComboBox_vid_obj = named(new QComboBox(Panel6), "ComboBox_vid_obj");
    ComboBox_vid_obj->addItems({QStringLiteral("Обрабатывать объекты ГПН"), QStringLiteral("Обрабатывать объекты ГНГО"),
                                QStringLiteral("Обрабатывать объекты ГНЗНТЧС")});
    ComboBox_vid_obj->setCurrentIndex(0);
    auto* h6b = new QHBoxLayout(Panel6);
    h6b->setContentsMargins(0, 0, 0, 0);
    h6b->addWidget(ComboBox_vid_obj, 1);
    v->addWidget(Panel6);

    Panel5 = panel("Panel5", GroupBox5);
    Button33 = button("Button33", QStringLiteral("Тип объекта :"), Panel5);
    CheckBox2 = named(new QCheckBox(QStringLiteral(" Использовать фильтр по виду объекта"), Panel5), "CheckBox2");
    SpeedButton2 = named(new QToolButton(Panel5), "SpeedButton2");
    SpeedButton2->setIcon(style()->standardIcon(QStyle::SP_DialogResetButton));
    SpeedButton2->setToolTip(QStringLiteral("Очистить поле ТИП ОБЪЕКТА"));
    auto* h5 = new QHBoxLayout(Panel5);
    h5->setContentsMargins(0, 0, 0, 0);
    h5->addWidget(Button33);
    h5->addWidget(CheckBox2, 1);
    h5->addWidget(SpeedButton2);
    v->addWidget(Panel5);

    Panel2 = panel("Panel2", GroupBox5);
    BitBtn_inspek = button("BitBtn_inspek", QStringLiteral("Оставить только объекты инспектора:"), Panel2);
    StaticText1 = named(new QLabel(Panel2), "StaticText1");
    StaticText1->setFrameShape(QFrame::StyledPanel);
    StaticText1->setFrameShadow(QFrame::Sunken);
    StaticText1->setMinimumWidth(140);
    BitBtn_inspekall = button("BitBtn_inspekall", QStringLiteral("Выбрать все"), Panel2);
    auto* h2 = new QHBoxLayout(Panel2);
    h2->setContentsMargins(0, 0, 0, 0);
    h2->addWidget(BitBtn_inspek);
    h2->addWidget(StaticText1, 1);
    h2->addWidget(BitBtn_inspekall);
    v->addWidget(Panel2);

    Label_info = named(new QLabel(QStringLiteral("Информация об отчете:"), GroupBox5), "Label_info");
    Memo1 = named(new QPlainTextEdit(GroupBox5), "Memo1");
    Memo1->setReadOnly(true);
    Memo1->setMinimumHeight(90);
    v->addSpacing(6);
    v->addWidget(Label_info);
    v->addWidget(Memo1, 1);
    return GroupBox5;
}

// Runs once, from the constructor. The district panel is shown and filled for regional databases
// only; otherwise its combo box stays empty and hidden.
void TForm1_APD::FormCreate()
{
    const bool regional = regionalDatabase();
    Panel15->setVisible(regional);
    if (regional) {
        FillDistrictList(*JvCheckedComboBox1);
        // The flags are program-wide: a choice of single departments made
        // elsewhere is the one in force here, and the box shows it.
        const QStringList& flags = Global.subordinate_raion.List_checkraion;
        // An empty flag list, or one that starts with "Y", leaves the box as FillDistrictList()
        // filled it.
        if (!flags.isEmpty() && flags.first() != QLatin1String("Y"))
            LoadDistrictChecks(*JvCheckedComboBox1);
    }
    GroupBox1->setVisible(false);
    showView();
}

// Only the dates are proposed afresh. A report chosen before the window appears, as
// enterJournalMode() does, keeps its tag, panels and hint.
void TForm1_APD::FormShow()
{
    GroupBox1->setVisible(false);
    logic_->FormShow();
    showView();
}

void TForm1_APD::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // A dialog can receive further show events, for instance after being hidden and shown again.
    // Without the flag each of them would replace the dates the user has entered.
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

// One-way copy from the logic to the widgets, to be called after anything that may change the
// view. Hiding a panel does not clear the value set in it; the logic keeps that value in its
// request.
void TForm1_APD::showView()
{
    const ChoiceView& v = logic_->view();
    setDate(DateTimePicker1, v.from);
    setDate(DateTimePicker2, v.to);
    DateTimePicker1->setEnabled(v.fromEnabled);
    GroupBox6->setVisible(v.period);
    Panel8->setVisible(v.kbk);
    Panel6->setVisible(v.supervision);
    Panel5->setVisible(v.kinds);
    Panel2->setVisible(v.inspector);
    SpeedButton4->setVisible(v.help);
    Memo1->setPlainText(logic_->info());
}

void TForm1_APD::RadioButton23Click(QRadioButton* sender)
{
    logic_->choose(sender->property("tag").toInt());
    // choose() has just loaded the codes for this report, so the list can be refilled only after
    // it. Signals are blocked because adding items to an empty combo box selects the first one,
    // and currentTextChanged would then pass a code the user never picked to setKbk(). Index -1
    // leaves nothing selected.
    if (logic_->chosenTag() == 9) {
        const QSignalBlocker block(ComboBox1);
        ComboBox1->clear();
        ComboBox1->addItems(logic_->kbkCodes());
        ComboBox1->setCurrentIndex(-1);
    }
    showView();
}

void TForm1_APD::BitBtn6Click()
{
    // repaint() draws at once instead of queueing, so the window is up to date before the builder
    // takes over the GUI thread.
    repaint();
    ui::runGuarded([this] { logic_->dispatch(*this); });
}

void TForm1_APD::SpeedButton4Click() { logic_->help(); }

// The result of the tree dialog is not looked at: however it was closed, the box is reloaded from
// the shared flags and then stored back through the same path as a change made in the box.
void TForm1_APD::BitBtn7Click()
{
    TFormCheckTreeView tree(this);
    tree.setWindowTitle(QStringLiteral("Выберите район за который необходимо отобразить информацию"));
    ui::messages().exec(&tree);
    LoadDistrictChecks(*JvCheckedComboBox1);
    JvCheckedComboBox1Change();
}

void TForm1_APD::JvCheckedComboBox1Change() { StoreDistrictChecks(*JvCheckedComboBox1); }

void TForm1_APD::BitBtn_inspekClick()
{
    Tsprav_Form f(this);
    // The picker takes the departments as a bracketed list. Outside a regional database that list
    // holds the one current department, so an id of 7 gives "(7)".
    f.inspek_vibor(regionalDatabase() ? BuildDistrictIdList()
                                      : QLatin1Char('(') + QString::number(Global.id_raion) + QLatin1Char(')'));
    ui::messages().exec(&f);
    if (f.takeChoice()) {
        // The chosen name comes from the current record of the shared query, so it has to be read
        // before the close() below. That close() follows a cancelled choice too.
        const QString name = DataModule1->IBQ_main().field(QStringLiteral("TMP")).asString();
        StaticText1->setText(name);
        logic_->setInspector(name);
    }
    DataModule1->IBQ_main().close();
}

// Clears the label and the logic together, so that the name on screen and the one in the request
// agree.
void TForm1_APD::BitBtn_inspekallClick()
{
    StaticText1->clear();
    logic_->setInspector(QString());
}

void TForm1_APD::Button33Click()
{
    pickers::chooseObjectKinds(this);
    // The box only reports whether a filter is in force.
    setTick(CheckBox2, ReportWindowLogic::kindFilterOn());
}

// By the time clicked arrives Qt has already flipped the box, so the first line flips it back. The
// tick then follows the filter, not the click: an empty box that is clicked turns ticked, is
// unticked again, and ends ticked only if the picker leaves at least one kind in the filter.
void TForm1_APD::CheckBox2Click()
{
    setTick(CheckBox2, !CheckBox2->isChecked());
    Button33Click();
}

void TForm1_APD::SpeedButton2Click()
{
    setTick(CheckBox2, false);
    ReportWindowLogic::clearKindFilter();
}

void TForm1_APD::FormClose() { logic_->FormClose(); }

// accept(), reject() and closing a visible dialog all end up here, which makes it the one place
// for clean-up. closed_ keeps FormClose() to a single run if done() is called again.
void TForm1_APD::done(int result)
{
    if (!closed_) {
        closed_ = true;
        FormClose();
    }
    QDialog::done(result);
}

void TForm1_APD::enterJournalMode(const QString& caption)
{
    // The list has a fixed width, whether it has been laid out yet or not.
    const int listWidth = GroupBox3->minimumWidth();
    GroupBox3->setVisible(false);
    // Takes the width of the hidden list off the window without going below what the remaining
    // controls need. A window 1000 wide with the list at 490 becomes 510, or the minimum hint if
    // that is larger. The caller must therefore set the full size first.
    const int narrowed = std::max(minimumSizeHint().width(), width() - listWidth);
    resize(narrowed, height());
    setWindowTitle(caption);
    // Checking the button emits toggled, which runs RadioButton23Click() and so choose(13). The
    // catalogue must contain tag 13, as radio() returns a null pointer for an unknown tag.
    radio(13)->setChecked(true);
}

QRadioButton* TForm1_APD::radio(int tag) const
{
    auto it = radios.find(tag);
    return it == radios.end() ? nullptr : it->second;
}

// ---------------------------------------------------------------- progress

void TForm1_APD::showProgress()
{
    // Painted immediately, because a builder working in the GUI thread may not return to the event
    // loop for some time.
    GroupBox1->setVisible(true);
    repaint();
}

void TForm1_APD::hideProgress() { GroupBox1->setVisible(false); }

// isHidden() reflects the explicit hide on the box itself. isVisible() would also be false
// whenever the dialog around it is not on screen.
bool TForm1_APD::progressShown() const { return !GroupBox1->isHidden(); }

// QProgressBar ignores a value outside its range, set to 0 to 100 in build(), and keeps the
// previous position.
void TForm1_APD::setGaugePosition(int position) { Gauge1->setValue(position); }

int TForm1_APD::gaugePosition() const { return Gauge1->value(); }

int TForm1_APD::gaugeMaximum() const { return Gauge1->maximum(); }

// ---------------------------------------------------------------- registration

void registerReportWindows()
{
    // The number is the report tag that dispatch() puts in the request, so it has to match the tag
    // in the catalogue and the case in ReportWindowLogic::choose().
    registerReportBuilder(16, &form1gpn::ReportForm1Gpn);
    registerReportBuilder(21, &ledger::ReportInspectorLedger);
    registerReportBuilder(11, &prosecutor::ReportProsecutor);
    registerReportBuilder(15, &form3gpn::ReportForm3Gpn);
    registerReportBuilder(3, &admform::Button5Click);
    registerReportBuilder(8, &admbyinspector::ReportAdmByInspector);
    registerReportBuilder(9, &budget::ReportKbkJournal);
    registerReportBuilder(10, &budget::ReportKbkSummary);
    gochs::registerGochsForms();
    registerWindowOpener(QStringLiteral("TForm1_APD"), [](const OpenContext& ctx) {
        ui::runGuarded([&] {
            // The dialog is a local object and ceases to exist when this block ends, so nothing
            // may keep a pointer to it afterwards.
            TForm1_APD f(QApplication::activeWindow());
            f.resize(f.sizeHint().expandedTo(QSize(1000, 640)));
            // A missing option yields an invalid QVariant, which converts to false and opens the
            // ordinary window. The resize above comes first because enterJournalMode() subtracts
            // from the current width.
            if (ctx.options.value(QStringLiteral("objectJournal")).toBool())
                f.enterJournalMode(ctx.caption);
            else if (!ctx.caption.isEmpty())
                f.setWindowTitle(ctx.caption);
            finishWindowLaunch(ctx, &f);
        });
    });
}
