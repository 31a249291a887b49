/*
 * Collects a date period and a report choice in a dialog and runs the data-entry control report
 * for them. The widgets push each change into logic_ through signals, and dispatch takes the
 * period and the choice from there, not from the widgets. The other way round, showDates copies
 * logic_ into the date editors with their signals blocked. The form is itself the ReportProgress
 * handed to dispatch, so a builder drives the bar in GroupBox3 through it. registerOrvelWindow
 * ties the window to its class name for the launcher.
 */
#include "reports/orvelwindow.h"

#include "platform/ui/messages.h"
#include "platform/ui/teardown.h"
#include "reports/controlreports.h"
#include "shell/clock.h"
#include "shell/launch.h"
#include "shell/mainlogic.h"
#include "shell/periodmenu.h"

#include <QApplication>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

namespace reports {

// ---------------------------------------------------------------- logic

OrvelWindowLogic::OrvelWindowLogic() { FormShow(); }

void OrvelWindowLogic::FormShow()
{
    // The date is read once, so both ends come from the same day even if midnight passes
    // meanwhile. On 10 February 2024 the period is 01.01.2024 to 29.02.2024. The report choice is
    // left as it was.
    const QDate today = appclock::today();
    from = QDate(today.year(), 1, 1);
    to = QDate(today.year(), today.month(), today.daysInMonth());
}

bool OrvelWindowLogic::dispatch(ReportProgress& progress)
{
    if (!reportChosen) {
        ui::messages().spravka(QStringLiteral("Не выбран отчет для формирования"));
        return false;
    }
    // True tells that the builder was called and came back, not what it produced; an exception
    // from it leaves before the return.
    control::buildEntryControl(from, to, progress);
    return true;
}

// ---------------------------------------------------------------- form

namespace {
// Hands the same pointer back with its own type, so a widget can be created, named and assigned in
// one expression. The name must be plain Latin-1 text.
template <class W> W* named(W* w, const char* name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

QDateEdit* datePicker(const char* name, QWidget* parent)
{
    auto* d = named(new QDateEdit(parent), name);
    d->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    d->setCalendarPopup(true);
    d->setMinimumWidth(120);
    return d;
}
} // namespace

// logic_ is constructed before this body runs and already holds the default period, so the last
// step can show it.
TForm_otchet_orvel::TForm_otchet_orvel(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form_otchet_orvel"));
    setWindowTitle(QStringLiteral("Отчеты УНД"));

    GroupBox2 = named(new QGroupBox(QStringLiteral("Выберите интересующий вас отчет"), this), "GroupBox2");
    auto* heading = new QLabel(QStringLiteral("Другие"), GroupBox2);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    RadioButton1 = named(new QRadioButton(QStringLiteral("Контроль сведений из подразделений"), GroupBox2),
                         "RadioButton1");
    RadioButton1->setProperty("Tag", 1);
    auto* v2 = new QVBoxLayout(GroupBox2);
    v2->addWidget(heading);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(14, 0, 0, 0);
    row->addWidget(RadioButton1);
    v2->addLayout(row);
    v2->addStretch();

    GroupBox1 = named(new QGroupBox(QStringLiteral("Дополнительные опции"), this), "GroupBox1");
    GroupBox6 = named(new QGroupBox(QStringLiteral("Период анализа"), GroupBox1), "GroupBox6");
    DateTimePicker1 = datePicker("DateTimePicker1", GroupBox6);
    DateTimePicker2 = datePicker("DateTimePicker2", GroupBox6);
    auto* h6 = new QHBoxLayout;
    h6->addWidget(new QLabel(QStringLiteral("С"), GroupBox6));
    h6->addWidget(DateTimePicker1);
    h6->addSpacing(12);
    h6->addWidget(new QLabel(QStringLiteral("ПО"), GroupBox6));
    h6->addWidget(DateTimePicker2);
    h6->addStretch();
    Label_hint = named(new QLabel(QStringLiteral("Используйте дополнительный выбор даты по правой кнопке мыши"),
                                  GroupBox6),
                       "Label_hint");
    Label_hint->setWordWrap(true);
    auto* v6 = new QVBoxLayout(GroupBox6);
    v6->addLayout(h6);
    v6->addWidget(Label_hint);
    auto* v1 = new QVBoxLayout(GroupBox1);
    v1->addWidget(GroupBox6);
    v1->addStretch();

    BitBtn2 = named(new QPushButton(QStringLiteral("Сформировать отчет"), this), "BitBtn2");
    BitBtn2->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in a date field
    // could then start the report.
    BitBtn2->setAutoDefault(false);
    BitBtn2->setMinimumHeight(32);
    BitBtn1 = named(new QPushButton(QStringLiteral("Выход"), this), "BitBtn1");
    BitBtn1->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    BitBtn1->setAutoDefault(false);
    GroupBox3 = named(new QGroupBox(QStringLiteral("Выполняется"), this), "GroupBox3");
    ProgressBar1 = named(new QProgressBar(GroupBox3), "ProgressBar1");
    // This range is what gaugeMaximum reports, so positions are set on a scale of 0 to 100.
    ProgressBar1->setRange(0, 100);
    auto* h3 = new QHBoxLayout(GroupBox3);
    h3->addWidget(ProgressBar1);
    GroupBox3->setVisible(false);

    auto* top = new QHBoxLayout;
    top->addWidget(GroupBox2, 1);
    top->addWidget(GroupBox1, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(GroupBox3, 1);
    bottom->addStretch();
    bottom->addWidget(BitBtn2);
    bottom->addWidget(BitBtn1);
    auto* main = new QVBoxLayout(this);
    main->addLayout(top, 1);
    main->addLayout(bottom);

    // toggled also fires with false, so the flag follows the button in both directions.
    connect(RadioButton1, &QRadioButton::toggled, this, [this](bool on) { logic_.reportChosen = on; });
    connect(DateTimePicker1, &QDateEdit::dateChanged, this, [this](const QDate& d) { logic_.from = d; });
    connect(DateTimePicker2, &QDateEdit::dateChanged, this, [this](const QDate& d) { logic_.to = d; });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    // The window's cancel button: Esc closes it as the button does.
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
    need_component_Form().attach(GroupBox6);
    showDates();
}

// The body runs while logic_ still exists. The child widgets are deleted later, by the QWidget
// destructor, and a signal of theirs reaching the lambdas then would touch a destroyed member.
TForm_otchet_orvel::~TForm_otchet_orvel() { ui::silenceChildren(this); }

void TForm_otchet_orvel::showDates()
{
    // Without the blockers dateChanged would write each date straight back into logic_ while it is
    // being copied out. They restore the former signal state on leaving the scope.
    const QSignalBlocker b1(DateTimePicker1);
    const QSignalBlocker b2(DateTimePicker2);
    DateTimePicker1->setDate(logic_.from);
    DateTimePicker2->setDate(logic_.to);
}

void TForm_otchet_orvel::FormShow()
{
    logic_.FormShow();
    showDates();
}

void TForm_otchet_orvel::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // A show event can come again, for instance after the window was hidden, and the flag keeps
    // the dates picked by the user from being reset then. Dates put into logic() before the first
    // show are replaced here.
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

void TForm_otchet_orvel::BitBtn2Click()
{
    // repaint draws at once, where update would only queue the drawing until this click handler
    // gives control back.
    repaint();
    // The result is not needed, since dispatch itself tells the user when no report is chosen.
    ui::runGuarded([this] { logic_.dispatch(*this); });
}

void TForm_otchet_orvel::showProgress()
{
    GroupBox3->setVisible(true);
    repaint();
}

void TForm_otchet_orvel::hideProgress() { GroupBox3->setVisible(false); }
// isHidden looks at the box's own state; isVisible would also be false while the whole window is
// not on screen.
bool TForm_otchet_orvel::progressShown() const { return !GroupBox3->isHidden(); }
// QProgressBar ignores a value outside its range, so the bar then stays where it was.
void TForm_otchet_orvel::setGaugePosition(int position) { ProgressBar1->setValue(position); }
int TForm_otchet_orvel::gaugePosition() const { return ProgressBar1->value(); }
int TForm_otchet_orvel::gaugeMaximum() const { return ProgressBar1->maximum(); }

void registerOrvelWindow()
{
    registerWindowOpener(QStringLiteral("TForm_otchet_orvel"), [](const OpenContext& ctx) {
        ui::runGuarded([&] {
            // The window lives on the stack for one launch and is destroyed when this lambda ends,
            // so nothing may keep its address afterwards.
            TForm_otchet_orvel f(QApplication::activeWindow());
            finishWindowLaunch(ctx, &f);
        });
    });
}

} // namespace reports
