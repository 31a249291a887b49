/*
 * Builds the progress window of the information card and keeps one instance of it for repeated
 * use. Timer ticks and button clicks go to logic_, and its changed signal brings the new state
 * back through refresh(). The window closes when logic_ sends closeRequested.
 * startInformationCard() checks for a register, asks the question, sets the source and only then
 * executes the window.
 */
#include "objects/infmapform.h"

#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "shell/mainlogic.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

TInfMap_Form::TInfMap_Form(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("InfMap_Form"));
    setWindowTitle(infmap::kCaption);
    setMinimumWidth(520);

    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel3"));
    panel->setFrameShape(QFrame::StyledPanel);
    Panel3 = panel;
    PanelText = new QLabel(Panel3);
    PanelText->setObjectName(QStringLiteral("Panel3Text"));
    PanelText->setAlignment(Qt::AlignCenter);
    QFont big = PanelText->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.2);
    PanelText->setFont(big);
    auto* panelLayout = new QVBoxLayout(Panel3);
    panelLayout->addWidget(PanelText);

    JvProgressBar1 = new QProgressBar(this);
    JvProgressBar1->setObjectName(QStringLiteral("JvProgressBar1"));
    // A range of 0 to 0 would turn a QProgressBar into a busy indicator, so the idle range is 0 to
    // 1.
    JvProgressBar1->setRange(0, 1);
    JvProgressBar1->setValue(0);

    auto label = [this](const char* name) {
        auto* l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(name));
        l->setMinimumWidth(120);
        return l;
    };
    StTxt_objct = label("StTxt_objct");
    StTxt_ObrTime = label("StTxt_ObrTime");
    StTxt_EndTime = label("StTxt_EndTime");
    auto* texts = new QGridLayout;
    texts->addWidget(ui::caption(QStringLiteral("Обработано объектов :"), this), 0, 0);
    texts->addWidget(StTxt_objct, 0, 1);
    texts->addWidget(ui::caption(QStringLiteral("Время обработки :"), this), 1, 0);
    texts->addWidget(StTxt_ObrTime, 1, 1);
    texts->addWidget(ui::caption(QStringLiteral("Время до завершения :"), this), 2, 0);
    texts->addWidget(StTxt_EndTime, 2, 1);
    texts->setColumnStretch(1, 1);

    BitBtn_stop = ui::button(QStringLiteral("BitBtn_stop"), QStringLiteral("Остановить и открыть обработанное"), this,
                             QStyle::SP_MediaStop);
    BitBtn_cancel = ui::button(QStringLiteral("BitBtn_cancel"), QStringLiteral("Отменить"), this,
                               QStyle::SP_DialogCancelButton);
    BitBtn_exit = ui::button(QStringLiteral("BitBtn_exit"), QStringLiteral("Выйти"), this, QStyle::SP_DialogCloseButton);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BitBtn_stop);
    buttons->addStretch();
    buttons->addWidget(BitBtn_cancel);
    buttons->addWidget(BitBtn_exit);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Panel3);
    layout->addWidget(JvProgressBar1);
    layout->addLayout(texts);
    layout->addStretch();
    layout->addLayout(buttons);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);

    connect(Timer1, &QTimer::timeout, this, [this] { logic_.tick(); });
    connect(BitBtn_cancel, &QPushButton::clicked, this, [this] { logic_.cancelClicked(); });
    connect(BitBtn_stop, &QPushButton::clicked, this, [this] { logic_.stopClicked(); });
    connect(BitBtn_exit, &QPushButton::clicked, this, [this] { logic_.exitClicked(); });
    connect(&logic_, &infmap::Printout::changed, this, [this] { refresh(); });
    // Ends the dialog through QDialog::done(), since reject() is overridden to ask logic_ and
    // would not close it. The timer is stopped because the window object survives and would go on
    // ticking while hidden.
    connect(&logic_, &infmap::Printout::closeRequested, this, [this] {
        Timer1->stop();
        QDialog::done(QDialog::Accepted);
    });
    refresh();
}

// Runs again when the reused window is shown for another printout. prepareShow() comes before the
// timer starts, so the first tick, a second later, finds it done.
void TInfMap_Form::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    logic_.prepareShow();
    Timer1->start();
}

// Esc arrives here as well. The base reject() is not called, so the window stays open until
// closeRequested.
void TInfMap_Form::reject() { logic_.exitClicked(); }

void TInfMap_Form::refresh()
{
    PanelText->setText(logic_.panelText);
    Panel3->setVisible(logic_.panelVisible);
    JvProgressBar1->setRange(0, qMax(1, logic_.progressMax));
    // QProgressBar ignores a value outside its range, so progress is capped: 7 with a maximum of 5
    // shows 5, and a maximum of 0 counts as 1.
    JvProgressBar1->setValue(qMin(logic_.progress, qMax(1, logic_.progressMax)));
    StTxt_objct->setText(logic_.processed);
    StTxt_ObrTime->setText(logic_.elapsed);
    StTxt_EndTime->setText(logic_.remaining);
}

namespace infmap {

namespace {
// Turns null by itself when the window is deleted elsewhere, so the next start makes a new one.
QPointer<TInfMap_Form> window;
} // namespace

TInfMap_Form* informationCardWindow() { return window.data(); }

void releaseInformationCardWindow()
{
    delete window.data();
    window = nullptr;
}

void startInformationCard()
{
    objreg::ObjectRegister* reg = objreg::activeRegister();
    if (!reg) {
        ui::messages().spravka(kNothingToProcess);
        return;
    }
    // The question below quotes kol, so counting that still runs is waited for first.
    if (reg->counting())
        reg->waitForCounters();
    if (!ui::messages().question(startQuestion(reg->counters().kol), kQuestionCaption))
        return;
    if (!window) {
        // No parent owns the window, so it is deleted at aboutToQuit, while the QApplication that
        // widgets need still exists.
        window = new TInfMap_Form;
        // The window lives as long as the program; its worker is waited for.
        if (qApp)
            QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] { releaseInformationCardWindow(); });
    }
    // Set on each start, before exec(), because showing the window calls prepareShow().
    window->logic().source = reg->currentQuery();
    ui::messages().exec(window);
}

} // namespace infmap

void registerInformationCardWindow()
{
    registerWindowOpener(QStringLiteral("TInfMap_Form"), [](const OpenContext&) {
        ui::runGuarded([] { infmap::startInformationCard(); });
    });
}
