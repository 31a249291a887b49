/*
 * Holds what the window shows and carries out what it asks: the settings, the logs of past runs,
 * the merge journal and the merge run itself. start() comes first, because it creates the settings
 * base that the other calls use. A run works on a thread of its own, sends snapshots back to this
 * object's thread through queued calls, and ends in onFinished(), which stores its log. state_ is
 * 1 while a run works and 2 afterwards; starting a run, clearing the journal and closing the
 * program depend on it.
 */
#include "fusion/fusionlogic.h"

#include "platform/exchange/backup.h"
#include "platform/settings/paths.h"
#include "platform/ui/messages.h"
#include "platform/ui/termination.h"

#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QThread>
#include <QUrl>

namespace fusion {

void fusionBox(const QString& caption, const QString& text, bool error)
{
    QMessageBox box(error ? QMessageBox::Critical : QMessageBox::Information, caption, text, QMessageBox::Ok);
    box.setObjectName(text);
    ui::messages().exec(&box);
}

namespace {
const QString kAttention = QStringLiteral("Внимание");
const QString kDialog = QStringLiteral("Диалоговое окно fusion");
} // namespace

FusionLogic::FusionLogic(QObject* parent) : QObject(parent)
{
    // A replaceable hook for opening a saved log; saveLog() tests it before the call, so it may
    // also be left empty.
    openFile = [](const QString& path) { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };
    spinner_.setInterval(100);
    connect(&spinner_, &QTimer::timeout, this, &FusionLogic::tick);
}

// The worker thread uses run_, so it has to end before the members are destroyed. The run is told
// to stop and waited for, which blocks until it reacts. After a finished run thread_ is null and
// there is nothing to wait for.
FusionLogic::~FusionLogic()
{
    if (thread_) {
        if (run_)
            run_->stop = true;
        thread_->wait();
        delete thread_;
    }
}

// Only a settings base that cannot be opened is fatal. If it opens but cannot be read, the error
// is shown, settings_ keeps the values it has, and the program goes on.
bool FusionLogic::start()
{
    base_ = std::make_unique<SettingsBase>(settingsConnection());
    try {
        base_->open();
    } catch (const db::Error&) {
        fusionBox(QStringLiteral("Ошибка"), QStringLiteral("Не могу присоединится к базе модуля!"), true);
        return false;
    }
    try {
        settings_ = base_->read();
        reloadLog();
    } catch (const db::Error& e) {
        ui::messages().spravka(e.message());
    }
    emit changed();
    return true;
}

// settings_ already holds the new value here. When writing fails the value stays in use for this
// session, and changed is emitted either way so that the window shows what is in force.
void FusionLogic::store()
{
    try {
        base_->write(settings_);
    } catch (const db::Error& e) {
        ui::messages().spravka(e.message());
    }
    emit changed();
}

void FusionLogic::setCommonDatabase(const QString& path)
{
    // Keeps the module's own base from being taken as the target of the merge. The comparison is
    // made in capitals, so "Base_Merg.gdb" is refused too, and the setting keeps its former value.
    if (path.toUpper().contains(QLatin1String("BASE_MERG.GDB"))) {
        fusionBox(QStringLiteral("Ошибка"),
                  QStringLiteral("Необходимо указать путь к общей базе данных КЕСТОР, а не к базе данных fusion!"), true);
        return;
    }
    settings_.PATHBD = path;
    store();
}

void FusionLogic::setArchiveFolder(const QString& folder)
{
    QString f = folder;
    // An empty folder stays empty, since adding the slash would turn it into "/", the root. A
    // backslash counts as an ending as well, because stored paths may be written the Windows way.
    if (!f.isEmpty() && !f.endsWith(QLatin1Char('/')) && !f.endsWith(QLatin1Char('\\')))
        f += QLatin1Char('/');
    settings_.PATHARCHIV = f;
    store();
}

void FusionLogic::setDays(int days)
{
    settings_.KOL_D = std::max(0, days);
    store();
}

void FusionLogic::setOneBackup(bool on)
{
    settings_.ONE_BACKUP = on;
    store();
}

void FusionLogic::chooseCommonDatabase()
{
    const QString path = ui::messages().openFile(QStringLiteral("Общая база данных"),
                                                 QFileInfo(paths::mapPath(settings_.PATHBD)).absolutePath(),
                                                 QStringLiteral("файлы баз данных (*.gdb *.fdb);;все  файлы (*)"));
    // An empty path means the dialog was cancelled and leaves the setting alone. A chosen one goes
    // through the setter, so its check applies here as it does to a typed path.
    if (!path.isEmpty())
        setCommonDatabase(path);
}

void FusionLogic::chooseArchiveFolder()
{
    const QString folder = ui::messages().chooseFolder(QStringLiteral("Папка с архивами"), paths::mapPath(settings_.PATHARCHIV));
    if (!folder.isEmpty())
        setArchiveFolder(folder);
}

db::ConnectParams FusionLogic::commonParams() const
{
    // The common database is opened with the connection parameters of the settings base; only the
    // path is replaced.
    db::ConnectParams p = base_->database().params();
    p.path = paths::mapPath(settings_.PATHBD);
    return p;
}

// Opens a connection for this one reading. The result is assigned only after the reading has
// succeeded, so it is empty when the connection or the query fails.
std::vector<JournalEntry> FusionLogic::journal(int department)
{
    std::vector<JournalEntry> out;
    ui::runGuarded([&] {
        db::Database common(commonParams());
        common.connect();
        out = journalEntries(common, department);
        common.disconnect();
    });
    return out;
}

// Deletes a department's journal entries after an administrator's password and two confirmations.
// It is refused during a run. Each return inside the guarded block leaves only that block, with
// done still false, so true means that at least one entry was removed.
bool FusionLogic::clearJournal(int department)
{
    if (state_ == 1 || department <= 0)
        return false;
    bool done = false;
    ui::runGuarded([&] {
        db::Database common(commonParams());
        common.connect();
        const std::vector<JournalEntry> entries = journalEntries(common, department);
        if (entries.empty()) {
            fusionBox(kDialog, QStringLiteral("В журнале слияний нет записей подразделения %1.").arg(department));
            return;
        }
        // An administrator of the common database only.
        QDialog ask;
        ask.setObjectName(QStringLiteral("AdminPassword"));
        ask.setWindowTitle(QStringLiteral("Пароль администратора"));
        auto* layout = new QVBoxLayout(&ask);
        layout->addWidget(new QLabel(QStringLiteral("Введите пароль администратора:")));
        auto* password = new QLineEdit;
        password->setObjectName(QStringLiteral("Password"));
        password->setEchoMode(QLineEdit::Password);
        layout->addWidget(password);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        QObject::connect(buttons, &QDialogButtonBox::accepted, &ask, &QDialog::accept);
        QObject::connect(buttons, &QDialogButtonBox::rejected, &ask, &QDialog::reject);
        layout->addWidget(buttons);
        if (ui::messages().exec(&ask) != QDialog::Accepted)
            return;
        if (!isAdministratorPassword(common, password->text())) {
            fusionBox(QStringLiteral("Ошибка"), QStringLiteral("Недостаточно прав!"), true);
            return;
        }
        // Shown as the last accepted archive, so this relies on journalEntries() giving the newest
        // entry first. The empty list has been dealt with above, so front() exists.
        const QString last = entries.front().exported.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
        if (!ui::messages().question(
                QStringLiteral("Удалить из журнала слияний записи подразделения %1 (%2, последний принятый архив выгружен %3)?")
                    .arg(department)
                    .arg(entries.size())
                    .arg(last),
                QStringLiteral("Удаление данных")))
            return;
        if (!ui::messages().question(QStringLiteral("После удаления архивы подразделения %1 будут приниматься снова, "
                                                    "в том числе уже принятые. Удалить записи?")
                                         .arg(department),
                                     QStringLiteral("Удаление данных")))
            return;
        const int removed = removeJournalEntries(common, department);
        common.disconnect();
        done = removed > 0;
        fusionBox(kDialog, QStringLiteral("Удалено записей журнала слияний подразделения %1: %2.").arg(department).arg(removed));
    });
    return done;
}

void FusionLogic::reloadLog()
{
    // The window addresses logs by their position in logRows_, so the signal has to follow at once
    // for the grid to be rebuilt from the same rows.
    logRows_ = base_->logRows();
    emit logChanged();
}

void FusionLogic::deleteLog(int row)
{
    if (row < 0 || size_t(row) >= logRows_.size())
        return;
    if (!ui::messages().question(QStringLiteral("Удалить запись?"), QStringLiteral("Удаление данных")))
        return;
    try {
        // The grid row is turned into the record's own key, uni. The list is read again below even
        // after a failed deletion, so it shows what the base really holds.
        base_->deleteLog(logRows_[size_t(row)].uni);
    } catch (const db::Error& e) {
        ui::messages().spravka(e.message());
    }
    reloadLog();
}

void FusionLogic::saveLog(int row)
{
    if (row < 0 || size_t(row) >= logRows_.size())
        return;
    const LogRow& r = logRows_[size_t(row)];
    const QString file = QDir(paths::mapPath(settings_.PATHARCHIV))
                             .filePath(QStringLiteral("лог_") + QString::number(r.uni) + QStringLiteral(".txt"));
    const QString shown = QDir::toNativeSeparators(file);
    // An existing file is never overwritten; the user is asked to delete it first.
    if (QFileInfo::exists(file)) {
        fusionBox(QStringLiteral("Ошибка создания файла"),
                  QStringLiteral(" Удалите файл:\"") + shown + QStringLiteral("\" и повторите попытку."), true);
        return;
    }
    QFile f(file);
    if (f.open(QIODevice::WriteOnly)) {
        f.write(r.log.toUtf8());
        f.close();
    }
    // An open that failed has left no file, and that is what is tested here.
    if (!QFileInfo::exists(file)) {
        fusionBox(kDialog, QStringLiteral(" Ошибка создания файла."), true);
        return;
    }
    fusionBox(kDialog, QStringLiteral(" Файл:\"") + shown + QStringLiteral("\" успешно создан."));
    if (openFile)
        openFile(file);
}

void FusionLogic::showCounters(const Counters& c, qint64 repaired)
{
    display_.processed = QString::number(c.processed);
    display_.inserted = QString::number(c.inserted);
    display_.updated = QString::number(c.updated);
    display_.deleted = QString::number(c.deleted);
    display_.errors = QString::number(c.errors);
    // Foreign key refusals and, after the slash, those repaired by a later attempt: 5 refusals
    // with 3 repaired read "5 / 3".
    display_.fkErrors = QString::number(c.fkErrors) + QStringLiteral(" / ") + QString::number(repaired);
    display_.critical = QString::number(c.critical);
}

// Checks the archive folder, resets the display and starts the run on its own thread. The run gets
// a copy of the settings, so later edits do not affect it.
void FusionLogic::startRun()
{
    if (state_ == 1)
        return;
    RunSettings s;
    s.common = base_->database().params();
    s.common.path = paths::mapPath(settings_.PATHBD);
    s.archiveFolder = paths::mapPath(settings_.PATHARCHIV);
    s.oneBackup = settings_.ONE_BACKUP;
    s.days = settings_.KOL_D;
    s.synchronise = synchronisation;
    s.toolFolder = paths::programDir() + QStringLiteral("/ExeFile");
    QStringList findings;
    if (!MergeRun::CheckBeforeMerge(s, findings)) {
        display_.log = findings;
        emit changed();
        // A missing archive folder is said as it is; else the leftovers' request.
        const bool noFolder = s.archiveFolder.isEmpty() || !QFileInfo(s.archiveFolder).isDir();
        fusionBox(QStringLiteral("Ошибка перед запуском модуля"),
                  noFolder ? findings.join(QLatin1Char('\n')).trimmed()
                           : QStringLiteral("  Удалите из папки:\"") + QDir::toNativeSeparators(s.archiveFolder) +
                                 QStringLiteral("\" все файлы с раширением: *.xml, *.gbk, *.gdb и повторите попытку"),
                  true);
        return;
    }
    display_ = Display();
    display_.status = QStringLiteral("Предварительная оценка");
    display_.gaugeShown = true;
    display_.running = true;
    showCounters(Counters(), 0);
    // Set before the thread starts, because onProgress() drops snapshots that arrive in any other
    // state.
    state_ = 1;
    spin_ = 0;
    run_ = std::make_unique<MergeRun>(s);
    QPointer<FusionLogic> self(this);
    // Called on the worker thread. The snapshot is copied into a queued call, so the display is
    // changed only on this object's thread, and the guarded pointer is tested again when the call
    // is delivered.
    run_->onProgress = [self](const RunSnapshot& snap) {
        QMetaObject::invokeMethod(
            self.data(), [self, snap] {
                if (self)
                    self->onProgress(snap);
            },
            Qt::QueuedConnection);
    };
    // The thread uses a plain pointer to the run. It stays valid because run_ is replaced only by
    // startRun(), which returns while state_ is 1, and the destructor waits for the thread.
    MergeRun* run = run_.get();
    thread_ = QThread::create([run] { run->run(); });
    connect(thread_, &QThread::finished, this, &FusionLogic::onFinished);
    spinner_.start();
    thread_->start();
    emit changed();
}

void FusionLogic::onProgress(const RunSnapshot& s)
{
    if (state_ != 1)
        return;
    showCounters(s.run, s.repaired);
    display_.table = s.table;
    display_.operation = s.operation;
    // At least 1, since QProgressBar shows a busy indicator when its minimum and maximum are both
    // 0.
    display_.gaugeMax = std::max(1, s.filesTotal);
    display_.gaugeValue = s.filesDone;
    display_.files = QString::number(s.filesDone) + QLatin1Char('/') + QString::number(s.filesTotal);
    display_.log = s.log;
    emit changed();
}

void FusionLogic::tick()
{
    static const char* const signs[] = {"/", "--", "\\", "|"};
    // The counter runs on and the remainder picks the sign: 0 gives "/", 3 gives "|", and 4 gives
    // "/" again.
    display_.spinner = QString::fromLatin1(signs[spin_++ % 4]);
    display_.status = run_ && run_->stop ? QStringLiteral("Выполняется, режим STOP") : QStringLiteral("Выполняется");
    emit changed();
}

// Runs on this object's thread after the worker has ended, so the run's results can be read
// directly without a snapshot.
void FusionLogic::onFinished()
{
    spinner_.stop();
    thread_->deleteLater();
    // A null pointer tells the destructor that no thread is left to wait for; deleteLater() frees
    // the object itself.
    thread_ = nullptr;
    state_ = 2;
    display_.running = false;
    display_.spinner.clear();
    display_.status = QStringLiteral("Операция закончена");
    // The run never reached the common database: its own log is shown and no record is added to
    // the past runs.
    if (!run_->connectError.isEmpty()) {
        display_.log = run_->log();
        emit changed();
        fusionBox(QStringLiteral("Ошибка"), QStringLiteral("Не могу присоединится к базе."), true);
        emit runFinished();
        return;
    }
    showCounters(run_->tally().run, run_->tally().repaired);
    display_.files = QString::number(run_->filesDone()) + QLatin1Char('/') + QString::number(run_->filesTotal());
    display_.gaugeMax = std::max(1, run_->filesTotal());
    display_.gaugeValue = run_->filesDone();
    const QString text = run_->finalLog();
    // The final log is one text with "\r\n" between its lines; the base stores it whole, while the
    // window's list takes it line by line.
    display_.log = text.split(QStringLiteral("\r\n"));
    display_.operation.clear();
    try {
        base_->addLog(text);
    } catch (const db::Error& e) {
        ui::messages().spravka(e.message());
    }
    reloadLog();
    emit changed();
    emit runFinished();
    if (terminating_)
        ui::endAllEventLoops(0);
}

// Ends the program at once when no run works. Otherwise it only asks the run to stop, and
// onFinished() ends the event loops once the log is stored.
void FusionLogic::terminate()
{
    if (state_ != 1) {
        ui::endAllEventLoops(0);
        return;
    }
    terminating_ = true;
    run_->stop = true;
}

// During a run the answer is false whatever the user chooses. The first attempt asks and sets the
// stop flag, a further one only repeats that the current file is being finished. Unlike
// terminate(), this does not end the program after the run.
bool FusionLogic::mayClose()
{
    if (state_ == 1) {
        if (run_->stop) {
            fusionBox(kAttention, QStringLiteral("Программа уже переведена в режим завершения. Дождитесь пока будет закончена работа с текущим файлом и закройте программу."));
        } else if (ui::messages().question(
                       QStringLiteral("Идёт соединение данных. Вы уверены, что хотите прервать операцию?"), kAttention)) {
            run_->stop = true;
            fusionBox(kAttention, QStringLiteral("Программа переведена в режим завершения. Дождитесь пока будет закончена работа с текущим файлом и закройте программу."));
        }
        return false;
    }
    return true;
}

} // namespace fusion
