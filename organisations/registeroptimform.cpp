/*
 * Runs the register optimisation from a dialog while keeping the window responsive. A click on the
 * button leads to OptimWindowLogic::start(), which checks the login and starts a worker thread
 * with its own RegisterOptimisation. The worker's callbacks come back as queued calls, are stored
 * in the logic object and go on to the widgets as signals. The last queued call is onFinished(),
 * which ends the thread and makes the dialog close, showing the summary on the way. A non-null
 * thread_ marks a run in progress; it blocks both a second start and closing.
 */
#include "organisations/registeroptimform.h"

#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "shell/launch.h"
#include "shell/login.h"
#include "shell/mainlogic.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

namespace organisations {

// For tip_bd 3 or 4 the list comes from List_codraion, starting at index 1 and leaving out entries
// that are not numbers or are zero. For example, {"5", "12", " 7 ", "x", "0"} gives {12, 7}. If
// nothing usable remains, or for another tip_bd, the result is the single code id_raion.
QList<int> optimisationDepartments()
{
    if (Global.tip_bd == 3 || Global.tip_bd == 4) {
        QList<int> out;
        const QStringList& codes = Global.subordinate_raion.List_codraion;
        for (int i = 1; i < codes.size(); ++i) {
            bool ok = false;
            const int code = codes[i].trimmed().toInt(&ok);
            if (ok && code != 0)
                out << code;
        }
        if (!out.isEmpty())
            return out;
    }
    return {Global.id_raion};
}

OptimWindowLogic::OptimWindowLogic(db::ConnectParams main, QList<int> departments, QObject* parent)
    : QObject(parent), main_(std::move(main)), departments_(std::move(departments))
{
}

// Blocks until the steps have ended, as a run cannot be cancelled. The worker posts to this object
// up to its last action, so the object must not go away earlier.
OptimWindowLogic::~OptimWindowLogic()
{
    if (thread_) {
        thread_->wait();
        delete thread_;
    }
}

// Returns true only if a run has begun. thread_ stays set until onFinished() has been delivered,
// so a new run cannot overlap the end of the previous one. The login dialog's outcome is read from
// Global.
bool OptimWindowLogic::start(const OptimOptions& options)
{
    if (thread_)
        return false;
    ShowLoginDialog();
    if (Global.who_rab.isEmpty() || !Global.current_fio_Admin) {
        ui::messages().spravka(kNoRights);
        return false;
    }
    s_.clear();
    log_.clear();
    ticks_.clear();
    progress_ = 0;

    // The display reaches this object by queued calls; the worker touches
    // nothing of the window.
    QPointer<OptimWindowLogic> self(this);
    // Qt runs the functor in the thread this object lives in, so stored values and widgets are
    // touched there only. Calls queued to one receiver arrive in the order posted, which puts
    // onFinished() after the last log line. Functors capture their values by copy because they run
    // later.
    auto post = [self](auto f) {
        QMetaObject::invokeMethod(
            self.data(), [self, f] {
                if (self)
                    f(*self);
            },
            Qt::QueuedConnection);
    };
    OptimDisplay d;
    d.log = [post](const QString& t) {
        post([t](OptimWindowLogic& w) {
            w.log_ << t;
            emit w.logged(t);
        });
    };
    d.stage = [post](const QString& t) {
        post([t](OptimWindowLogic& w) {
            w.stage_ = t;
            emit w.staged(t);
        });
    };
    d.counter = [post](const QString& t) {
        post([t](OptimWindowLogic& w) {
            w.counter_ = t;
            emit w.counted(t);
        });
    };
    d.progress = [post](int v) {
        post([v](OptimWindowLogic& w) {
            w.progress_ = v;
            emit w.progressed(v);
        });
    };
    d.tick = [post](int v) {
        post([v](OptimWindowLogic& w) {
            w.ticks_ << v;
            emit w.ticked(v);
        });
    };
    d.warn = [post](const QString& t) { post([t](OptimWindowLogic&) { ui::messages().warning(t); }); };
    d.inform = [post](const QString& t) { post([t](OptimWindowLogic&) { ui::messages().spravka(t); }); };

    // Everything the thread needs is captured by copy. The inner try sits inside the lifetime of
    // run, so the summary of the steps already done can still be read after an error. No exception
    // may leave a thread function, hence the outer catch of everything. By the time onFinished()
    // is posted, run has been destroyed and its attachment released.
    thread_ = QThread::create([post, params = main_, depts = departments_, d, options] {
        QString summary, error;
        try {
            RegisterOptimisation run(params, depts, d);
            try {
                run.run(options);
            } catch (const db::Error& e) {
                error = e.message();
            } catch (const std::exception& e) {
                error = QString::fromUtf8(e.what());
            }
            summary = run.summary();
        } catch (...) {
            error = QStringLiteral("Ошибка оптимизации");
        }
        post([summary, error](OptimWindowLogic& w) { w.onFinished(summary, error); });
    });
    thread_->start(QThread::LowPriority);
    emit runningChanged(true);
    return true;
}

// The wait is short, since posting this call was the worker's last action. thread_ must be null
// before finished() is emitted: that signal leads to mayClose(), which refuses while it is set.
void OptimWindowLogic::onFinished(const QString& summary, const QString& error)
{
    if (thread_) {
        thread_->wait();
        delete thread_;
        thread_ = nullptr;
    }
    s_ += summary;
    emit runningChanged(false);
    if (!error.isEmpty())
        ui::messages().warning(error);
    emit finished();
}

// Shows a pending summary and clears it, so it appears once. With no run active and nothing to
// report, closing goes ahead without a message.
bool OptimWindowLogic::mayClose()
{
    if (thread_) {
        ui::messages().warning(kWaitForOptimisation);
        return false;
    }
    if (!s_.isEmpty()) {
        ui::messages().warning(s_);
        s_.clear();
    }
    return true;
}

} // namespace organisations

using organisations::OptimWindowLogic;

TfrmOptim::TfrmOptim(db::ConnectParams main, QList<int> departments, QWidget* parent)
    : QDialog(parent), logic_(main, std::move(departments))
{
    setObjectName(QStringLiteral("frmOptim"));
    setWindowTitle(QStringLiteral("Оптимизация реестра ЮЛ/ИП"));
    resize(640, 520);

    Edit1 = ui::edit(QStringLiteral("Edit1"), this);
    Edit1->setReadOnly(true);
    Edit1->setFocusPolicy(Qt::ClickFocus);
    Edit1->setText(main.path);
    Edit1->setStyleSheet(QStringLiteral("background-color: #E1E1E1"));

    GroupBox1 = new QGroupBox(QStringLiteral("Варианты оптимизации"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    CheckBox1 = ui::checkBox(QStringLiteral("CheckBox1"), QStringLiteral("Удаление ЮЛ/ИП не используемых в объектах"), GroupBox1);
    CheckBox2 = ui::checkBox(QStringLiteral("CheckBox2"), QStringLiteral("Базовая оптимизация"), GroupBox1);
    CheckBox2->setToolTip(QStringLiteral("Очистка от дублирующей информации, пустых записей в реестре ЮЛ/ИП"));
    CheckBox2->setChecked(true);
    CheckBox3 = ui::checkBox(QStringLiteral("CheckBox3"), QStringLiteral("Удалить ЮЛ/ИП исключенные из ЕГРЮЛ/ЕГРИП более 3-х лет"), GroupBox1);
    CheckBox4 = ui::checkBox(QStringLiteral("CheckBox4"), QStringLiteral("Определить тип организации по ОКВЭД"), GroupBox1);
    auto* opts = new QVBoxLayout(GroupBox1);
    for (QCheckBox* c : {CheckBox1, CheckBox2, CheckBox3, CheckBox4})
        opts->addWidget(c);

    GroupBox2 = new QGroupBox(QStringLiteral("Стадии базовой оптимизации"), this);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    // The stage boxes are only indicators: disabling the group keeps the user from clicking them,
    // while setChecked() from the ticked signal still works.
    GroupBox2->setEnabled(false);
    auto* stages = new QVBoxLayout(GroupBox2);
    const char* const names[] = {"Проверка связи с БД", "Удаление пустых записей", "Поиск дублей", "Очистка дублей"};
    for (int i = 0; i < 4; ++i) {
        Stage[i] = ui::checkBox(QStringLiteral("Stage%1").arg(i + 1), QString::fromUtf8(names[i]), GroupBox2);
        stages->addWidget(Stage[i]);
    }
    stages->addStretch();

    Button1 = ui::button(QStringLiteral("Button1"), QStringLiteral("Выполнить оптимизацию"), this);
    Button1->setAutoDefault(false);

    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    auto* processed = new QLabel(QStringLiteral("Обработанно:"), this);
    processed->setObjectName(QStringLiteral("Label1"));
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label3 = new QLabel(this);
    Label3->setObjectName(QStringLiteral("Label3"));
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);

    auto* top = new QHBoxLayout;
    top->addWidget(GroupBox1, 3);
    top->addWidget(GroupBox2, 2);
    auto* db = new QHBoxLayout;
    db->addWidget(new QLabel(QStringLiteral("База данных:"), this));
    db->addWidget(Edit1, 1);
    auto* status = new QHBoxLayout;
    status->addWidget(processed);
    status->addWidget(Label2, 1);
    status->addWidget(Label3, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(db);
    layout->addLayout(top);
    layout->addLayout(buttons);
    layout->addWidget(ListBox1, 1);
    layout->addLayout(status);
    layout->addWidget(ProgressBar1);

    connect(Button1, &QPushButton::clicked, this, [this] {
        ui::runGuarded([this] {
            for (QCheckBox* c : Stage)
                c->setChecked(false);
            ListBox1->clear();
            logic_.start(options());
        });
    });
    connect(&logic_, &OptimWindowLogic::runningChanged, this, [this](bool running) { Button1->setEnabled(!running); });
    connect(&logic_, &OptimWindowLogic::logged, this, [this](const QString& line) {
        ListBox1->addItem(line);
        ListBox1->setCurrentRow(ListBox1->count() - 1);
    });
    connect(&logic_, &OptimWindowLogic::staged, Label2, &QLabel::setText);
    connect(&logic_, &OptimWindowLogic::counted, Label3, &QLabel::setText);
    connect(&logic_, &OptimWindowLogic::progressed, ProgressBar1, &QProgressBar::setValue);
    connect(&logic_, &OptimWindowLogic::ticked, this, [this](int i) {
        if (i >= 0 && i < 4)
            Stage[i]->setChecked(true);
    });
    connect(&logic_, &OptimWindowLogic::finished, this, [this] { done(QDialog::Accepted); });
}

organisations::OptimOptions TfrmOptim::options() const
{
    organisations::OptimOptions o;
    o.unused = CheckBox1->isChecked();
    o.base = CheckBox2->isChecked();
    o.excluded = CheckBox3->isChecked();
    o.types = CheckBox4->isChecked();
    return o;
}

// QDialog sends accept, reject, Esc and the close box through done(), so this one override keeps
// the window open during a run. The finished signal ends here too, which is how the summary gets
// shown.
void TfrmOptim::done(int r)
{
    if (!logic_.mayClose())
        return;
    QDialog::done(r);
}

// The run receives the main database's connection parameters, not its connection, and opens its
// own from them. An empty caption keeps the dialog's default title.
void registerRegisterOptimisationWindow()
{
    registerWindowOpener(QStringLiteral("TfrmOptim"), [](const OpenContext& ctx) {
        if (!DataModule1)
            return;
        ui::runGuarded([&] {
            TfrmOptim f(DataModule1->IBDatabase_main.params(), organisations::optimisationDepartments(),
                        QApplication::activeWindow());
            if (!ctx.caption.isEmpty())
                f.setWindowTitle(ctx.caption);
            ui::messages().exec(&f);
        });
    });
}
