/*
 * Runs one merge session over a folder of received archives. It connects to the common database
 * and backs it up, then opens each archive far enough to learn its sender and export time, sorts
 * the accepted ones and merges them in turn. A change set's commit may run on a second thread
 * while the next archive merges through a spare connection. At most one commit is under way, and
 * settleInFlight files its archive before the next one is filed. The log, summaries and tallies
 * stay with the run's own thread; the commit thread calls nothing but commitHeld.
 */
#include "fusion/run.h"

#include "fusion/deptmerge.h"

#include "platform/db/statement.h"
#include "platform/exchange/archive.h"
#include "platform/exchange/backup.h"
#include "platform/settings/paths.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QTemporaryDir>
#include <algorithm>
#include <filesystem>
#ifdef Q_OS_UNIX
#include <unistd.h>
#endif
#include <future>
#include <system_error>

namespace fusion {

namespace {

// This counts total attempts, the first included. The day's row and both kinds of archive share
// the limit, and attempts follow one another without a pause.
constexpr int kConflictRetries = 10;
// How far an archive's export time may run ahead of the run's own clock.

QString sha256(const QString& path)
{
    QFile f(path);
    QCryptographicHash h(QCryptographicHash::Sha256);
    // The hash reads the device piece by piece, so a backup of several gigabytes is not held in
    // memory. A file that does not open yields the digest of no data instead of an error.
    if (f.open(QIODevice::ReadOnly))
        h.addData(&f);
    return QString::fromLatin1(h.result().toHex());
}

// The export date an archive's name gives ("vexo12_5_3.zip": 5 March), in the
// latest year that does not put it after today.
QDateTime dateFromName(const QString& fileName, const QDate& today)
{
    // The name must have at least three parts: "vexo12_5_3.zip" splits into "vexo12", "5" and "3".
    // Parts after the third are ignored.
    const QStringList parts = QFileInfo(fileName).completeBaseName().split(QLatin1Char('_'));
    if (parts.size() < 3)
        return {};
    // The name puts the day before the month. A part that is not a number becomes 0, which makes
    // the date invalid, so the caller gets an empty time.
    QDate d(today.year(), parts[2].toInt(), parts[1].toInt());
    // On 10 January 2024 a name ending in "_28_12" first gives 28 December 2024, which is still to
    // come, so 28 December 2023 is taken.
    if (d.isValid() && d > today)
        d = QDate(today.year() - 1, d.month(), d.day());
    return d.isValid() ? QDateTime(d, QTime(0, 0)) : QDateTime();
}

QString gbakName() { return exchange::toolFileName(QStringLiteral("gbak")); }

// The finding when the backup tool is not in its folder.
QString gbakMissing(const QString& toolFolder)
{
    return QStringLiteral("Файл ") + QDir::toNativeSeparators(QDir(toolFolder).filePath(gbakName())) +
           QStringLiteral(" не найден!");
}

const QString kWholeBackup = QStringLiteral("kestor.gbk");
const QString kManifest = QStringLiteral("manifest.xml");
// The lock a run holds in its private folder while it lasts.
const QString kRunLock = QStringLiteral("run.lock");

// The most a member of a received archive may unpack to (a change set, a
// whole database's backup, a manifest), and all its members together.
constexpr exchange::ExtractLimits kChangeSetLimit{qint64(256) << 20, qint64(512) << 20};
// These are 4 GiB for one member and 5 GiB for the whole archive. The cast comes before the shift
// because 4 << 30 does not fit a 32-bit int.
constexpr exchange::ExtractLimits kBackupLimit{qint64(4) << 30, qint64(5) << 30};
// A manifest may take 1 MiB, but it travels in the same archive as the backup, so the total must
// stay that of kBackupLimit.
constexpr exchange::ExtractLimits kManifestLimit{qint64(1) << 20, qint64(5) << 30};

// The result text of an archive that did not unpack, by the cause.
QString unpackReason(const exchange::ArchiveOutcome& x)
{
    // The text for a local fault promises that the archive stays where it is, so callers must not
    // move it in that case: run keeps it in place and mergeWhole answers Transient.
    switch (x.fault) {
    case exchange::ArchiveFault::Forged:
        return QStringLiteral(" Данные не добавлены(архив подделан: ") + x.message + QStringLiteral(").");
    case exchange::ArchiveFault::TooLarge:
        return QStringLiteral(" Данные не добавлены(") + x.message + QStringLiteral(").");
    case exchange::ArchiveFault::Local:
        return QStringLiteral(" Данные не добавлены(архив не распакован на этом компьютере: ") + x.message +
               QStringLiteral("; архив оставлен в папке архивов до следующего слияния).");
    default:
        return QStringLiteral(" Данные не добавлены(не распакован архив).");
    }
}

bool isArchiveName(const QString& name)
{
    return name.endsWith(QLatin1String(".rar"), Qt::CaseInsensitive) ||
           name.endsWith(QLatin1String(".zip"), Qt::CaseInsensitive);
}

} // namespace

// An archive that passed the first pass of run. InFlight keeps a pointer to its element, so the
// vector of these must not grow or be reordered once merging has begun.
struct MergeRun::Pending {
    QString path;     // the archive
    QString name;     // its file name
    ArchiveInput input; // a whole database: xmlPath is its own private folder
    // Selects the path in mergeOne: a whole database goes through mergeWhole and commits inside
    // the merge, while a change set may have its commit held.
    bool whole = false;
};

// The database is built from the member s_, since the parameter has been moved from by then. This
// needs s_ declared before common_ in the class.
MergeRun::MergeRun(RunSettings s) : s_(std::move(s)), common_(s_.common) {}

MergeRun::~MergeRun() = default;

QString MergeRun::datedFolder(const QString& archiveFolder, const QDate& day)
{
    // 5 March 2024 gives the subfolder "05.03.2024". The day's backups, its filed archives and the
    // "Bugs" folder share it.
    return QDir(archiveFolder).filePath(day.toString(QStringLiteral("dd.MM.yyyy")));
}

QString MergeRun::privateFolderTemplate()
{
    // QTemporaryDir replaces the six X with a unique ending. removeAbandonedFolders cuts off
    // exactly six characters to get the common prefix, so the two must change together.
    return QDir(QDir::tempPath()).filePath(QStringLiteral("kestor-fusion-XXXXXX"));
}

void MergeRun::removeAbandonedFolders()
{
    // A killed run leaves its folder behind. Only this account's own real
    // folders of the pattern whose run is gone (its lock taken by a process
    // no longer there) are removed, links inside them removed as links.
    const QDir temp(QDir::tempPath());
    const QString prefix = QFileInfo(privateFolderTemplate()).fileName().chopped(6);
    for (const QFileInfo& f : temp.entryInfoList({prefix + QLatin1Char('*')}, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
        // The folder filter also lists links that point to folders, and these must not be taken
        // for a run's own folder.
        if (f.isSymLink() || !f.isDir())
            continue;
#ifdef Q_OS_UNIX
        if (f.ownerId() != ::getuid())
            continue;
#endif
        const QString lockPath = QDir(f.filePath()).filePath(kRunLock);
        // A run makes its folder first and its lock just after, so a folder without a lock may
        // belong to a run that is only starting. It is left alone.
        if (!QFileInfo(lockPath).isFile() || QFileInfo(lockPath).isSymLink())
            continue;
        QLockFile lock(lockPath);
        // With zero a lock does not go stale by age, so a run lasting hours keeps its folder. A
        // lock whose process has died can still be taken over.
        lock.setStaleLockTime(0);
        if (!lock.tryLock(0))
            continue; // a run under way
        // The lock file lies inside the folder about to go, and on Windows a file still held open
        // could not be deleted.
        lock.unlock();
        std::error_code ec;
        // The error code variant reports a failed deletion through ec instead of throwing, so a
        // folder that cannot be removed does not stop the new run.
        std::filesystem::remove_all(std::filesystem::path(f.filePath().toStdU16String()), ec);
    }
}

// Works from the settings alone and does not open the database. A missing archive folder ends the
// check at once; otherwise the findings are gathered first and the advice for each kind follows,
// so one call tells about both leftovers and a missing tool.
bool MergeRun::CheckBeforeMerge(const RunSettings& s, QStringList& findings)
{
    bool ok = true;
    const QString folder = QDir::toNativeSeparators(s.archiveFolder);
    if (s.archiveFolder.isEmpty() || !QFileInfo(s.archiveFolder).isDir()) {
        findings << QStringLiteral("  Папка архивов \"") + folder + QStringLiteral("\" не найдена.");
        return false;
    }
    bool leftovers = false;
    for (const char* ext : {"xml", "gbk", "gdb"}) {
        const QString mask = QStringLiteral("*.") + QString::fromLatin1(ext);
        // Only files directly in the folder count. The dated subfolders hold kestor.gbk backups as
        // a matter of course and must not trip this check.
        if (!QDir(s.archiveFolder).entryList({mask}, QDir::Files).isEmpty()) {
            findings << QStringLiteral("  В папке \"") + folder + QStringLiteral("\" не должно содержаться файлов с расширением ") +
                            mask + QLatin1Char('.');
            leftovers = true;
        }
    }
    bool toolMissing = false;
    // The tool matters only when the common database is on a server; BackupCommonBase passes an
    // empty tool name for a local one.
    if (paths::isServerPath(s.common.path) && exchange::findTool(gbakName(), {s.toolFolder}).isEmpty()) {
        findings << gbakMissing(s.toolFolder);
        toolMissing = true;
    }
    if (leftovers) {
        findings << QStringLiteral("  Удалите из папки:\"") + folder +
                        QStringLiteral("\" все файлы с раширением: *.xml, *.gbk, *.gdb и повторите попытку");
        ok = false;
    }
    if (toolMissing) {
        findings << QStringLiteral("  У вас установлена не полная версия программы. Скопируйте файл ") + gbakName() +
                        QStringLiteral(" в необходимый каталог и повторите попытку");
        ok = false;
    }
    return ok;
}

void MergeRun::publish()
{
    // Each snapshot carries the complete state, so a receiver need not remember earlier ones. The
    // callback runs in the merging thread, and the merge waits until it returns.
    if (!onProgress)
        return;
    RunSnapshot s;
    s.state = 1;
    s.run = tally_.run;
    s.repaired = tally_.repaired;
    s.filesDone = filesDone_;
    s.filesTotal = filesTotal_;
    s.table = table_;
    s.operation = operation_;
    s.log = log_;
    onProgress(s);
}

// Returns true once the archive is in the folder and gone from its old place. The callers go on
// after a failure: a merged archive that could not be moved is met again by the next run, where
// the journal shows it as a repeat.
bool MergeRun::moveArchive(const QString& path, const QString& folder)
{
    if (!QDir().mkpath(folder))
        return false;
    const QString target = QDir(folder).filePath(QFileInfo(path).fileName());
    if (exchange::replaceFile(path, target))
        return true;
    // QFile::copy refuses to overwrite, so a file of the same name goes first. The source is
    // removed only after the copy has succeeded.
    QFile::remove(target);
    return QFile::copy(path, target) && QFile::remove(path);
}

bool MergeRun::BackupCommonBase()
{
    const QString dated = dayFolder();
    const QString first = QDir(dated).filePath(QStringLiteral("kestor.gbk"));
    // With this setting the day's first backup is enough, and later runs of the same day go on
    // without making another.
    if (s_.oneBackup && QFileInfo(first).isFile())
        return true;
    if (!QDir().mkpath(dated)) {
        say(QStringLiteral("Не удалось создать папку ") + QDir::toNativeSeparators(dated));
        return false;
    }
    QString target = first;
    // The names tried are kestor.gbk, then kestor0.gbk up to kestor99.gbk. An existing backup is
    // not overwritten; when the last of these names is taken too, n reaches 100 and the backup
    // fails, which ends the run.
    for (int n = 0; QFileInfo(target).exists(); ++n) {
        if (n > 99) {
            say(QStringLiteral("Нет свободного имени для резервной копии в папке ") + QDir::toNativeSeparators(dated));
            return false;
        }
        target = QDir(dated).filePath(QStringLiteral("kestor%1.gbk").arg(n));
    }
    QString gbak;
    if (paths::isServerPath(s_.common.path)) {
        gbak = exchange::findTool(gbakName(), {s_.toolFolder});
        if (gbak.isEmpty()) {
            say(gbakMissing(s_.toolFolder));
            return false;
        }
    }
    operation_ = QStringLiteral(" Выполняется резервное сохранение общей базы данных.");
    publish();
    const exchange::BackupOutcome b = exchange::backupDatabase(s_.common, target, gbak);
    if (b.ok)
        return true;
    if (b.exitCode >= 0)
        say(QStringLiteral("Ошибка: код - ") + QString::number(b.exitCode) + QStringLiteral(", строка:") + b.commandLine);
    say(QStringLiteral("Ошибка: ") + b.message);
    say(QStringLiteral("Ошибка резервирования, операция отменена! Не удалось сохранить резервную копию БД. Обратитесь к разработчикам."));
    return false;
}

// Makes sure that the newest row of STATISTICS_DATE is the run's day. A failure is logged after
// the last attempt and does not stop the run.
void MergeRun::TouchStatisticsDate()
{
    // The newest day is locked while the next one is opened, so that two runs
    // on one day open one day between them.
    for (int attempt = 0; attempt < kConflictRetries; ++attempt) {
        try {
            db::inTransaction(common_, db::ReadCommitted | db::RecVersion | db::Wait, [&](db::Transaction& t) {
                // The lock waits for a run that holds it; once granted, the
                // newest day is read again by a statement of its own, which
                // sees a day the other run opened and committed meanwhile
                // (the locked row itself is the one that was newest before).
                db::Statement lock(common_, t,
                                   QStringLiteral("select first 1 UNI from STATISTICS_DATE order by UNI desc "
                                                  "with lock"));
                lock.execute();
                // Closing the statement ends its cursor only; the row lock lasts until the
                // transaction ends, so the reading and the insert below are still covered by it.
                lock.close();
                db::Statement q(common_, t,
                                QStringLiteral("select first 1 CUR_DATE from STATISTICS_DATE order by UNI desc"));
                q.execute();
                const bool none = q.eof();
                const QDate newest = none ? QDate() : q.value(0).toDate();
                q.close();
                // This return leaves only the lambda. The transaction ends normally without an
                // insert, and the return after it leaves the retry loop.
                if (!none && newest == s_.day)
                    return;
                // The generator hands out growing numbers, so the new row is the one that "order
                // by UNI desc" finds first from now on.
                db::Statement ins(common_, t,
                                  QStringLiteral("insert into STATISTICS_DATE (UNI, CUR_DATE) values "
                                                 "(gen_id(GEN_STATISTICS_DATE, 1), :P0)"));
                ins.setParam(0, s_.day);
                ins.execute();
            });
            return;
        } catch (const db::Error& e) {
            if (attempt + 1 == kConflictRetries) {
                say(QStringLiteral(" Ошибка вставки записи в таблицу Statistics_date: ") + e.message());
                return;
            }
        }
    }
}

// Returns true when the archive must wait, having logged why; the caller then drops the unpacked
// files and leaves the archive in place. For an archive read at 12:00:00, an export time of
// 12:10:00 is still accepted and 12:10:01 is held. No error is counted.
bool MergeRun::heldForLater(const ArchiveInput& in)
{
    // A sender's clock that runs ahead: merged, the archive would make every
    // genuine one after it look older than the last merged until that time.
    if (in.exported <= in.runStarted.addSecs(kFutureTolerance))
        return false;
    const QString when = in.exported.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    say(QStringLiteral(" ") + in.fileName + QStringLiteral(": подразделение ") + QString::number(in.sender) +
        QStringLiteral(" выгрузило архив в ") + when + QStringLiteral(", позже времени слияния; архив оставлен в папке архивов"));
    LogFileSummary(in.fileName, in.sender,
                   QStringLiteral(" Данные не добавлены(время выгрузки подразделения %1 — %2 — ещё не наступило; "
                                  "архив оставлен в папке архивов).")
                       .arg(in.sender)
                       .arg(when));
    return true;
}

// Adds the archive's line to the summaries. A non-empty result is the reason it was not merged; an
// empty one is replaced by the counts. The department is looked up through common_, which a commit
// thread may be using, so callers settle the commit under way before they call this.
void MergeRun::LogFileSummary(const QString& fileName, int code, const QString& result, const Counters& counts)
{
    QString line;
    if (code == 0) {
        line = fileName + QStringLiteral(": не определено.") + result;
    } else {
        // This head stands when the department is unknown or the query fails: a missing name must
        // not cost the archive its summary line.
        QString head = fileName + QLatin1Char('.');
        try {
            db::inTransaction(common_, db::ReadCommitted | db::RecVersion | db::ReadOnly, [&](db::Transaction& t) {
                db::Statement q(common_, t, QStringLiteral("select FULL_NAME, VERSION from DISP_RAION where COD = :P0"));
                q.setParam(0, code);
                q.execute();
                if (!q.eof())
                    head = fileName + QStringLiteral(": ") + q.value(0).toString() + QLatin1Char(' ') +
                           q.value(1).toString().section(QLatin1Char(':'), 0, 0) + QLatin1Char('.');
            });
        } catch (const db::Error&) {
        }
        line = head + result;
        if (result.isEmpty()) {
            line += QStringLiteral(" Информация по слиянию I:%1, U:%2, D:%3, ER:%4(FK=%5, M_ERR=%6).")
                        .arg(counts.inserted)
                        .arg(counts.updated)
                        .arg(counts.deleted)
                        .arg(counts.errors)
                        .arg(counts.fkErrors)
                        .arg(counts.critical);
            if (counts.foreignCards > 0)
                line += QStringLiteral(" Удалено карточек организаций других подразделений: %1.").arg(counts.foreignCards);
        }
    }
    summaries_ << line;
}

QString MergeRun::dayFolder() const
{
    return datedFolder(s_.archiveFolder, s_.day);
}

QString MergeRun::bugsFolder() const
{
    return QDir(dayFolder()).filePath(QStringLiteral("Bugs"));
}

// The archive whose commit runs on another thread, with what is needed to file it afterwards. Its
// merger must not be used for anything else until the commit has ended.
struct MergeRun::InFlight {
    const Pending* p;
    Merger* merger;
    // A copy is needed because tally_.archive is cleared as soon as the next archive begins.
    Counters counts;       // the archive's, as merged
    qsizetype logAt;       // where its lines end in the log
    // A future from std::async waits for its thread when destroyed, so dropping this object cannot
    // leave a commit running on a merger that is gone.
    std::future<std::optional<db::Error>> commit;
};

// The callback refers to the merger that stores it, so both live equally long. The counter is
// shared by the two mergers: progress appears at every 500th record of the run, not of the
// archive.
std::function<void()> MergeRun::progressOf(const Merger& m)
{
    return [this, &m] {
        if (++records_ % 500 == 0) {
            table_ = m.currentTable();
            publish();
        }
    };
}

std::function<void(const QSet<int>&)> MergeRun::awaitingOthers()
{
    // An empty set means that any department may be concerned, so the wait is unconditional. wait
    // leaves the future's result in place, and settleInFlight takes it later with get, which works
    // only once.
    return [this](const QSet<int>& departments) {
        // Only the commit is waited for: its archive is filed and logged in its turn.
        if (inFlight_ && (departments.isEmpty() || inFlight_->merger->districts().intersects(departments)))
            inFlight_->commit.wait();
    };
}

// Both mergers are built here and share one tally and one log. A writeRows of zero or less in the
// settings keeps the merger's own block size.
std::unique_ptr<Merger> MergeRun::makeMerger(db::Database& on)
{
    auto m = std::make_unique<Merger>(on, tally_, [this](const QString& l) { say(l); });
    m->onRecord = progressOf(*m);
    m->awaitOthers = awaitingOthers();
    if (s_.writeRows > 0)
        m->writeRows = s_.writeRows;
    return m;
}

// Gives the merger on the second connection, opened when it is first needed, or null when it
// cannot be had. On null the caller waits for the commit under way and uses the main merger.
Merger* MergeRun::spareMerger()
{
    if (spareMerger_)
        return spareMerger_.get();
    // One failure settles it for the run, so the connection is not tried again for each archive.
    if (spareFailed_)
        return nullptr;
    try {
        spare_ = std::make_unique<db::Database>(s_.common);
        spare_->connect();
        spareMerger_ = makeMerger(*spare_);
        spareMerger_->shareCatalogue(*merger_);
        return spareMerger_.get();
    } catch (const db::Error&) {
        // Archives then merge one after another's commit, as they may.
        spare_.reset();
        spareFailed_ = true;
        return nullptr;
    }
}

// Waits for the commit under way, if there is one, and files its archive. Without one it does
// nothing, so it may be called freely wherever order matters.
void MergeRun::settleInFlight()
{
    if (!inFlight_)
        return;
    // The member is emptied first, so an exception further down cannot lead to the same archive
    // being settled a second time.
    const std::unique_ptr<InFlight> f = std::move(inFlight_);
    // What was said since the archive's merge ended follows its outcome.
    const QStringList later = log_.mid(f->logAt);
    log_.erase(log_.begin() + f->logAt, log_.end());
    try {
        // get waits for the thread and rethrows here whatever it threw. settleHeld belongs on this
        // thread, after the commit has ended.
        const ArchiveResult r = f->merger->settleHeld(f->commit.get());
        finishOne(*f->p, *f->merger, r, f->counts);
    } catch (const std::exception& e) {
        say(QStringLiteral("Ошибка: ") + QString::fromUtf8(e.what()));
        // The run's totals are raised directly, because tally_.archive may already belong to the
        // next archive.
        tally_.run.errors += 1;
        tally_.run.critical += 1;
        LogFileSummary(f->p->name, f->p->input.sender, QStringLiteral(" Данные не добавлены(") + QString::fromUtf8(e.what()) +
                                                           QStringLiteral(")."));
    }
    log_ << later;
}

// Takes one archive from journal check to filing. It picks a merger that is not committing, turns
// away repeats and older archives, merges, and then either files the result or hands the commit to
// a thread. Before this archive is filed the previous one is settled, so log and summaries keep
// the merge order.
void MergeRun::mergeOne(Pending& p)
{
    operation_ = QStringLiteral("файл ") + p.name;
    table_.clear();
    tally_.archive = Counters();
    publish();
    const int code = p.input.sender;
    // A department's next archive builds on its last one, and a whole
    // database merges alone: they wait for the commit under way.
    if (inFlight_ && (p.whole || inFlight_->p->input.sender == code))
        settleInFlight();
    Merger* chosen = merger_.get();
    // With two mergers and at most one commit under way, one of them is free. If the spare is the
    // one committing, the main merger is used, so in a run of change sets they tend to alternate.
    if (inFlight_ && inFlight_->merger == chosen)
        chosen = spareMerger();
    if (!chosen) {
        settleInFlight();
        chosen = merger_.get();
    }
    Merger& merger = *chosen;
    db::Database& db = merger.database();
    // What the journal already knows of the department.
    bool repeat = false;
    // Stays invalid when the journal has no row for the department. An earlier archive of the same
    // department has been settled above, so its row is not missed here.
    QDateTime last;
    QString journalError;
    try {
        db::inTransaction(db, db::ReadCommitted | db::RecVersion | db::ReadOnly, [&](db::Transaction& t) {
            // A time taken from the archive's head identifies it alone. Two archives named for 5
            // March both carry 00:00 of that day: with different checksums neither is a repeat,
            // and since equal times do not count as older, both are merged.
            db::Statement q(db, t,
                            QStringLiteral("select max(EXPORTED), sum(case when EXPORTED = :P1 and (:P3 = 0 or "
                                           "CHECKSUM = :P2) then 1 else 0 end) from MERGE_JOURNAL where ID_RAION = :P0"));
            q.setParam(QStringLiteral("P0"), code);
            q.setParam(QStringLiteral("P1"), p.input.exported);
            // An older writer's archives of one day share their time (the
            // day's midnight): their content tells them apart.
            q.setParam(QStringLiteral("P2"), p.input.checksum);
            q.setParam(QStringLiteral("P3"), p.input.exportedFromName ? 1 : 0);
            q.execute();
            // An aggregate without grouping returns one row even when nothing matches, so no end
            // check is needed. Its nulls then become an invalid time and a zero.
            last = q.value(0).toDateTime();
            repeat = q.value(1).toInt() > 0;
        });
    } catch (const db::Error& e) {
        journalError = e.message();
    }
    const bool older = last.isValid() && p.input.exported < last;
    // An archive not merged is filed after the one before.
    if (!journalError.isEmpty() || repeat || older)
        settleInFlight();
    // The archive is not moved: without the journal nobody can tell whether it was merged, so it
    // waits for another run.
    if (!journalError.isEmpty()) {
        say(QStringLiteral("Ошибка при чтении журнала слияний: ") + journalError);
        tally_.add(&Counters::errors);
        tally_.add(&Counters::critical);
        LogFileSummary(p.name, code, QStringLiteral(" Данные не добавлены(нет доступа к журналу слияний)."));
        return;
    }
    // Checked before the age, because an archive merged earlier is usually both a repeat and older
    // than the last. It belongs in the day's folder, not in "Bugs".
    if (repeat) {
        say(QStringLiteral(" ") + p.name + QStringLiteral(": архив уже был принят, перенесён без слияния"));
        moveArchive(p.path, dayFolder());
        LogFileSummary(p.name, code, QStringLiteral(" Данные не добавлены(архив уже был принят)."));
        return;
    }
    if (older) {
        say(QStringLiteral(" ") + p.name + QStringLiteral(": архив старше последнего принятого от подразделения (") +
            last.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")) + QLatin1Char(')'));
        moveArchive(p.path, bugsFolder());
        LogFileSummary(p.name, code, QStringLiteral(" Данные не добавлены(архив старше последнего принятого)."));
        return;
    }
    ArchiveResult r;
    // mergeWhole uses merger_ directly. That is the merger chosen here as well, since a whole
    // database has just waited for the commit under way, so the flag is set on the right object.
    merger.holdCommits = !p.whole;
    if (p.whole) {
        r = mergeWhole(p);
    } else {
        // Only a conflict is worth repeating; another verdict ends the loop. If the last attempt
        // conflicts too, the verdict stays Conflict and finishOne leaves the archive in place.
        for (int attempt = 0; attempt < kConflictRetries; ++attempt) {
            r = merger.merge(p.input);
            if (r.verdict != Verdict::Conflict)
                break;
            say(QStringLiteral(" ") + p.name + QStringLiteral(": строки заняты другим пользователем, повторное слияние"));
        }
    }
    // The archive before is filed first: its commit has had this merge's time.
    settleInFlight();
    if (merger.held()) {
        auto f = std::make_unique<InFlight>();
        f->p = &p;
        f->merger = &merger;
        f->counts = tally_.archive;
        // Taken after settleInFlight, which cuts and rewrites the end of the log; a position noted
        // earlier could point into the wrong archive's lines.
        f->logAt = log_.size();
        Merger* m = &merger;
        try {
            // The thread gets the merger's pointer and nothing of the run, so the log and the
            // tallies need no locking.
            f->commit = std::async(std::launch::async, [m] { return m->commitHeld(); });
        } catch (const std::system_error&) {
            // No thread to commit on: the archive commits here.
            finishOne(p, merger, merger.settleHeld(merger.commitHeld()), tally_.archive);
            return;
        }
        // Stored only once the thread has started, so an archive in flight has a valid future to
        // wait for.
        inFlight_ = std::move(f);
        return;
    }
    finishOne(p, merger, r, tally_.archive);
}

// Files an archive by its verdict and writes its summary. The merger must still hold this
// archive's deletions and table name, so it may not begin another merge before this call. The
// result is taken by value because a conflict has its reason filled in here.
void MergeRun::finishOne(const Pending& p, Merger& merger, ArchiveResult r, const Counters& counts)
{
    table_ = merger.currentTable();
    for (const QString& t : merger.deletions().order) {
        say(QStringLiteral("Информация по удалению"));
        say(QStringLiteral(" Таблица:") + t + QStringLiteral(" Удалено=") + QString::number(merger.deletions().counts.at(t)));
    }
    switch (r.verdict) {
    case Verdict::Merged:
    case Verdict::Repeat:
    case Verdict::OldVersion:
        moveArchive(p.path, dayFolder());
        break;
    case Verdict::Older:
    case Verdict::Refused:
        moveArchive(p.path, bugsFolder());
        break;
    // Like a transient failure, a conflict leaves the archive in the archive folder, where the
    // next run finds it again.
    case Verdict::Conflict:
        r.reason = QStringLiteral(" Данные не добавлены(строки заняты другим пользователем).");
        break;
    case Verdict::Transient:
        break;
    }
    LogFileSummary(p.name, p.input.sender, r.reason, counts);
}

// Unpacks the backup into the archive's private folder, restores it as a local database, checks
// its structure and merges from it through merger_. The verdict decides the filing: Transient
// keeps the archive for another run, Refused sends it to "Bugs". The restored copy is deleted on
// the ways out that follow the restore.
ArchiveResult MergeRun::mergeWhole(Pending& p)
{
    const QString folder = p.input.xmlPath;
    const int code = p.input.sender;
    operation_ = QStringLiteral("файл ") + p.name;
    publish();
    const exchange::ArchiveOutcome x = exchange::extractMember(p.path, kWholeBackup, folder, kBackupLimit);
    if (!x.ok) {
        say(QStringLiteral("Ошибка распаковки архива: ") + p.name + QStringLiteral(" (") + x.message + QLatin1Char(')'));
        tally_.add(&Counters::errors);
        // A local fault says nothing against the archive, so it must not end up in "Bugs" for it.
        return {x.fault == exchange::ArchiveFault::Local ? Verdict::Transient : Verdict::Refused, unpackReason(x)};
    }
    say(QStringLiteral(" ") + p.name + QStringLiteral(" успешно распакован"));
    // The copy is restored and opened by the engine in this process, wherever the common database is.
    db::ConnectParams copy = s_.common;
    copy.path = QDir(folder).filePath(QStringLiteral("kestor.gdb"));
    // The copy is only read and then thrown away: its indexes are built only
    // where the merge reads by them, and its writes need not wait for the disk.
    const exchange::BackupOutcome b = exchange::restoreDatabase(x.path, copy, {}, {}, {true, true});
    // The unpacked backup may take up to 4 GiB and is not needed after the restore, whether that
    // succeeded or not, so its space is freed at once.
    QFile::remove(x.path);
    if (!b.ok) {
        say(QStringLiteral("Ошибка преобразования GBK в GDB"));
        say(QStringLiteral("Ошибка: ") + b.message);
        tally_.add(&Counters::errors);
        QFile::remove(copy.path);
        return {Verdict::Refused, QStringLiteral(" Данные не добавлены(ошибка преобразования GBK в GDB).")};
    }
    say(QStringLiteral(" Успешное преобразование GBK в GDB"));
    copy.forcedWrites = 0;
    // A received database runs none of its own code: attached with its
    // database triggers off, and read only when its catalogue holds plain
    // tables and the schema's own triggers.
    copy.noDbTriggers = true;
    db::Database incoming(copy);
    // Builds the result for a database that could not be opened or read: counted as critical, yet
    // Transient, so the archive stays for the next run.
    auto failed = [&](const QString& line, const QString& why) -> ArchiveResult {
        say(line);
        tally_.add(&Counters::errors);
        tally_.add(&Counters::critical);
        return {Verdict::Transient, QStringLiteral(" Данные не добавлены(") + why + QStringLiteral(").")};
    };
    try {
        incoming.connect();
    } catch (const db::Error& e) {
        return failed(QStringLiteral(" Не могу подсоединиться к базе: ") + QDir::toNativeSeparators(copy.path) +
                          QStringLiteral(" ") + e.message(),
                      QStringLiteral("не удалось открыть присланную базу"));
    }
    QString forged;
    try {
        forged = exchange::receivedShapeFault(incoming, departmentShape());
    } catch (const db::Error& e) {
        // A catalogue that cannot be read counts as a failed check, not as a transient failure, so
        // the archive is refused.
        forged = QStringLiteral("каталог присланной базы не читается: ") + e.message();
    }
    if (!forged.isEmpty()) {
        say(QStringLiteral("Архив отклонён: ") + forged);
        tally_.add(&Counters::errors);
        // The copy is detached before its file is deleted, since an attached engine keeps the file
        // open. An error in detaching changes nothing about the refusal.
        try {
            incoming.disconnect();
        } catch (const db::Error&) {
        }
        QFile::remove(copy.path);
        return {Verdict::Refused, QStringLiteral(" Данные не добавлены(") + forged + QStringLiteral(").")};
    }
    // Done only after the structure check has passed. Without the indexes the merge still works by
    // slower reading, so a failure is just logged.
    if (QString why; !activateReadingIndexes(incoming, &why))
        say(QStringLiteral(" Индексы присланной базы не построены (чтение будет медленнее): ") + why);
    // The second callback puts its line before the last one of the log: with five lines it goes to
    // index 4, and with none to 0. No commit is in flight during a whole database, so no stored
    // log position is shifted by this.
    DepartmentSource source(
        incoming, code, {s_.days, s_.synchronise}, [this](const QString& l) { say(l); },
        [this](const QString& l) { log_.insert(std::max<qsizetype>(0, log_.size() - 1), l); });
    ArchiveResult r;
    try {
        if (!source.holdsSender()) {
            say(QStringLiteral(" В присланной базе нет подразделения ") + QString::number(code));
            tally_.add(&Counters::errors);
            r = {Verdict::Refused, QStringLiteral(" Данные не добавлены(в присланной базе нет подразделения %1).").arg(code)};
        } else {
            for (int attempt = 0; attempt < kConflictRetries; ++attempt) {
                // The same source serves each attempt, so it must be able to hand out its items
                // again from the start.
                r = merger_->merge(p.input, source);
                if (r.verdict != Verdict::Conflict)
                    break;
                say(QStringLiteral(" ") + p.name + QStringLiteral(": строки заняты другим пользователем, повторное слияние"));
            }
        }
    } catch (const Refusal& e) {
        say(QStringLiteral("Архив отклонён: ") + e.why());
        tally_.add(&Counters::errors);
        r = {Verdict::Refused, QStringLiteral(" Данные не добавлены(") + e.why() + QStringLiteral(").")};
    } catch (const db::Error& e) {
        r = failed(QStringLiteral("Ошибка: ") + e.message(), e.message());
    }
    try {
        incoming.disconnect();
    } catch (const db::Error&) {
    }
    QFile::remove(copy.path);
    return r;
}

// Returns false when the common database cannot be opened or its journal prepared, with the cause
// in connectError. A failed backup or private folder still returns true and is told through the
// log and the error counts.
bool MergeRun::run()
{
    say(QStringLiteral("fusion ") + kFusionVersion);
    try {
        common_.connect();
        ensureJournal(common_);
        merger_ = makeMerger(common_);
    } catch (const db::Error& e) {
        connectError = e.message();
        return false;
    }
    publish();
    // No archive is merged without a backup: if it fails, the run ends here and the archives stay
    // untouched.
    if (!BackupCommonBase()) {
        say(QStringLiteral("Не удалось выполнить резервное сохранение общей БД. Операция отменена!"));
        tally_.run.critical += 1;
        tally_.run.errors += 1;
        operation_.clear();
        return true;
    }
    // The list is read once, so an archive that arrives during the run waits for the next one.
    QStringList names = QDir(s_.archiveFolder).entryList(QDir::Files, QDir::Name);
    names.erase(std::remove_if(names.begin(), names.end(), [](const QString& n) { return !isArchiveName(n); }),
                names.end());
    filesTotal_ = int(names.size());
    filesDone_ = 0;
    TouchStatisticsDate();
    publish();

    // Every archive is opened and its head read first, so that each
    // department's archives merge oldest first. What a killed run left in
    // the private folder goes first.
    // A folder of this run's own, made new (readable by this account alone)
    // and removed at the end: nothing another account put in the temporary
    // area is followed or emptied.
    removeAbandonedFolders();
    QTemporaryDir workDir(privateFolderTemplate());
    // Declared after workDir so that it is destroyed first: on an early return the lock is
    // released before the folder is removed.
    std::unique_ptr<QLockFile> workLock;
    if (workDir.isValid()) {
        workLock = std::make_unique<QLockFile>(QDir(workDir.path()).filePath(kRunLock));
        workLock->setStaleLockTime(0);
    }
    // The order of the two tests matters, because workLock is null when the folder could not be
    // made.
    if (!workDir.isValid() || !workLock->tryLock(0)) {
        say(QStringLiteral("Не удалось создать временную папку: ") + workDir.errorString());
        tally_.run.errors += 1;
        tally_.run.critical += 1;
        operation_.clear();
        return true;
    }
    const QString work = workDir.path();
    std::vector<Pending> pending;
    const QString bugs = bugsFolder();
    for (const QString& name : names) {
        const QString path = QDir(s_.archiveFolder).filePath(name);
        const int code = DistrictCodeFromName(name);
        operation_ = QStringLiteral("файл ") + name;
        // Each earlier name is either in pending or counted in filesDone_, so the sum is this
        // name's position: three pending and two done give folder "5". A path that did neither
        // would make two archives share a folder.
        const QString folder = QDir(work).filePath(QString::number(pending.size() + filesDone_));
        QDir().mkpath(folder);
        if (name.toUpper().contains(QLatin1String("KESTOR"))) {
            // A whole database: its manifest (an older writer sent none) names the sender and the export time.
            QString reason;
            QDateTime exported;
            // The backup itself is left packed until mergeWhole, so the restored databases of
            // several archives do not fill the disk at once.
            const exchange::ArchiveOutcome m = exchange::extractMember(path, kManifest, folder, kManifestLimit);
            bool leave = false;
            if (!m.ok && m.fault != exchange::ArchiveFault::Damaged) {
                // An archive without a manifest is an older writer's; any other failure tells.
                say(QStringLiteral("Ошибка распаковки архива: ") + name + QStringLiteral(" (") + m.message + QLatin1Char(')'));
                reason = unpackReason(m);
                leave = m.fault == exchange::ArchiveFault::Local;
            }
            if (m.ok) {
                try {
                    const ChangeSetReader reader(m.path);
                    // A manifest must name the same department as the file name; unlike in a
                    // change set, a sender of 0 is not excused.
                    if (reader.head().sender != code)
                        reason = QStringLiteral(" Данные не добавлены(код отправителя %1 не совпадает с именем файла).")
                                     .arg(reader.head().sender);
                    exported = reader.head().exported;
                } catch (const MalformedChangeSet& e) {
                    say(QStringLiteral("Ошибка чтения файла: ") + e.why());
                    reason = QStringLiteral(" Данные не добавлены(файл повреждён: ") + e.why() + QStringLiteral(").");
                }
                // The reader has left its scope by now, so the file is no longer open when it is
                // deleted.
                QFile::remove(m.path);
            }
            if (reason.isEmpty() && code == 0)
                reason = QStringLiteral(" Данные не добавлены(не определён код подразделения).");
            // Covers both a missing manifest and one without a valid time. The flag later makes
            // the journal check compare checksums too.
            const bool fromName = !exported.isValid();
            if (fromName)
                exported = dateFromName(name, s_.day);
            if (reason.isEmpty() && !exported.isValid())
                reason = QStringLiteral(" Данные не добавлены(не определена дата выгрузки).");
            // The first reason found is the one reported, since the checks above run only while it
            // is empty. A local fault leaves the archive where it is.
            if (!reason.isEmpty()) {
                tally_.add(&Counters::errors);
                if (!leave)
                    moveArchive(path, bugs);
                LogFileSummary(name, code, reason);
                QDir(folder).removeRecursively();
                ++filesDone_;
                continue;
            }
            Pending p;
            p.whole = true;
            p.path = path;
            p.name = name;
            p.input.xmlPath = folder;
            p.input.fileName = name;
            p.input.sender = code;
            p.input.exported = exported;
            p.input.exportedFromName = fromName;
            // Taken over the archive as received, not over what it unpacks to, so the same file
            // sent again gives the same value.
            p.input.checksum = sha256(path);
            p.input.runStarted = QDateTime::currentDateTime();
            if (heldForLater(p.input)) {
                QDir(folder).removeRecursively();
                ++filesDone_;
                continue;
            }
            pending.push_back(std::move(p));
            continue;
        }
        // Unlike the test above, this one depends on letter case. A file of unknown kind stays in
        // place with a summary line and is not counted as an error.
        if (!name.contains(QLatin1String("vexo"))) {
            say(QStringLiteral(" ") + name + QStringLiteral(": архив неизвестного вида оставлен в папке архивов"));
            LogFileSummary(name, code, QStringLiteral(" Данные не добавлены(неизвестный вид архива)."));
            ++filesDone_;
            continue;
        }
        // The change set must be named after its archive: "vexo12_5_3.zip" is searched for
        // "vexo12_5_3.xml".
        const QString member = QFileInfo(name).completeBaseName() + QStringLiteral(".xml");
        const exchange::ArchiveOutcome x = exchange::extractMember(path, member, folder, kChangeSetLimit);
        QString reason;
        Pending p;
        if (!x.ok) {
            say(QStringLiteral("Ошибка распаковки архива: ") + name + QStringLiteral(" (") + x.message + QLatin1Char(')'));
            reason = unpackReason(x);
            if (x.fault == exchange::ArchiveFault::Local) {
                // This computer's failure, not the archive's: it stays for another run.
                tally_.add(&Counters::errors);
                LogFileSummary(name, code, reason);
                QDir(folder).removeRecursively();
                ++filesDone_;
                continue;
            }
        } else {
            say(QStringLiteral(" ") + name + QStringLiteral(" успешно распакован"));
            try {
                const ChangeSetReader reader(x.path);
                const ChangeSetHead& h = reader.head();
                // A head with sender 0 names nobody, so the code from the file name is taken. If
                // that is 0 as well, the archive is refused below.
                if (h.sender != 0 && h.sender != code)
                    reason = QStringLiteral(" Данные не добавлены(код отправителя %1 не совпадает с именем файла).").arg(h.sender);
                else if (code == 0)
                    reason = QStringLiteral(" Данные не добавлены(не определён код подразделения).");
                p.input.exportedFromName = !h.exported.isValid();
                p.input.exported = h.exported.isValid() ? h.exported : dateFromName(name, s_.day);
                if (reason.isEmpty() && !p.input.exported.isValid())
                    reason = QStringLiteral(" Данные не добавлены(не определена дата выгрузки).");
            } catch (const MalformedChangeSet& e) {
                say(QStringLiteral("Ошибка чтения файла: ") + e.why());
                reason = QStringLiteral(" Данные не добавлены(файл повреждён: ") + e.why() + QStringLiteral(").");
            }
        }
        if (!reason.isEmpty()) {
            // An unpacked file may still lie in the private folder at this point; it goes with the
            // folder at the end of the run.
            tally_.add(&Counters::errors);
            moveArchive(path, bugs);
            LogFileSummary(name, code, reason);
            ++filesDone_;
            continue;
        }
        p.path = path;
        p.name = name;
        p.input.xmlPath = x.path;
        p.input.fileName = name;
        p.input.sender = code;
        p.input.checksum = sha256(path);
        p.input.runStarted = QDateTime::currentDateTime();
        if (heldForLater(p.input)) {
            QFile::remove(x.path);
            ++filesDone_;
            continue;
        }
        pending.push_back(std::move(p));
    }
    // If a department's archive of 5 March were merged before that of 3 March, the latter would be
    // turned away as older. The sort is stable, so archives with equal times keep the order of
    // their names.
    std::stable_sort(pending.begin(), pending.end(), [](const Pending& a, const Pending& b) {
        if (a.input.sender != b.input.sender)
            return a.input.sender < b.input.sender;
        return a.input.exported < b.input.exported;
    });
    publish();
    for (Pending& p : pending) {
        // A stop takes effect between archives. The one being merged is finished, a commit under
        // way is settled after the loop, and the rest stay in the archive folder.
        if (stop)
            break;
        try {
            mergeOne(p);
        } catch (const std::exception& e) {
            // The previous archive is filed first, so that this error follows it in the log and
            // the summary may use common_.
            settleInFlight();
            say(QStringLiteral("Ошибка: ") + QString::fromUtf8(e.what()));
            tally_.add(&Counters::errors);
            tally_.add(&Counters::critical);
            LogFileSummary(p.name, p.input.sender, QStringLiteral(" Данные не добавлены(") + QString::fromUtf8(e.what()) +
                                                         QStringLiteral(")."));
        }
        // A change set has been read in full when mergeOne returns, so its file may go even while
        // the commit is still running; filing needs only the archive itself.
        if (p.whole)
            QDir(p.input.xmlPath).removeRecursively();
        else
            QFile::remove(p.input.xmlPath);
        ++filesDone_;
        publish();
    }
    settleInFlight();
    publish();
    // The lock file is inside the folder and is released first, or its open handle could keep the
    // folder from being removed on Windows.
    workLock->unlock();
    workDir.remove();
    operation_.clear();
    // The mergers hold references to the databases and statements prepared on them, so they go
    // before the connections are closed.
    spareMerger_.reset();
    merger_.reset();
    try {
        if (spare_)
            spare_->disconnect();
        common_.disconnect();
    } catch (const db::Error&) {
    }
    return true;
}

// Builds the report from the top: the log's first line, the summaries with the newest first, the
// run's totals, then the detailed log. It changes nothing, so it may be called more than once.
QString MergeRun::finalLog() const
{
    QStringList out;
    out << (log_.isEmpty() ? QStringLiteral("fusion ") + kFusionVersion : log_.first());
    out << QString() << QStringLiteral(" Присланные файлы:");
    for (auto it = summaries_.crbegin(); it != summaries_.crend(); ++it)
        out << *it;
    out << QString();
    const Counters& c = tally_.run;
    out << QStringLiteral(" Всего обработано записей=%1").arg(c.processed)
        << QStringLiteral("   из них добавлено=%1").arg(c.inserted) << QStringLiteral("   из них обновлено=%1").arg(c.updated)
        << QStringLiteral("   из них удалено=%1").arg(c.deleted)
        << QStringLiteral(" Всего ошибок во время работы=%1").arg(c.errors)
        << QStringLiteral("   из них вторичного ключа=%1").arg(c.fkErrors)
        << QStringLiteral("   устранено ошибок вторичного ключа=%1").arg(tally_.repaired)
        << QStringLiteral("   из них критических=%1").arg(c.critical);
    // The first line already stands at the top of the report, so the log continues from the
    // second.
    out << log_.mid(1);
    return out.join(QStringLiteral("\r\n"));
}

} // namespace fusion
