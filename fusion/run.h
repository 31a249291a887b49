#pragma once
// A merge run: the checks before it, the backup of the common database into
// the day's folder, the statistics day, then every received archive, oldest
// first for each department, each merged in one transaction and filed away:
// into the day's folder when merged (or already merged before), into its
// "Bugs" folder when it can never merge, left where it is when it may merge
// at another run. Ends with the log text that the window stores.
//
// While an archive's commit writes its pages, the next archive of another
// department merges through a second attachment; it is filed, and its lines
// logged, only after the one before, as if they had merged one by one. It
// waits for that commit before it reads what the one before may have written:
// rows of departments both may carry, organisation cards, or rows its own
// refer to.
#include "fusion/merger.h"
#include "fusion/tally.h"
#include "platform/db/database.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>

namespace fusion {

inline const QString kFusionVersion = QStringLiteral(" v14.03(06+)");

struct RunSettings {
    db::ConnectParams common;  // PATHBD with the account
    QString archiveFolder;     // PATHARCHIV
    bool oneBackup = true;     // ONE_BACKUP: one complete backup a day is enough
    QString toolFolder;        // where the backup tool is looked for before PATH
    QDate day = QDate::currentDate();
    int days = 0;            // KOL_D: statistics days of a whole database to merge (0: all)
    bool synchronise = false; // "Режим синхронизации данных"
    int writeRows = 0;        // rows of one write sent in one exchange (0: as suits the connection)
};

// What the window shows of a run.
struct RunSnapshot {
    int state = 0; // 0 idle, 1 running, 2 finished
    Counters run;
    qint64 repaired = 0;
    int filesDone = 0;
    int filesTotal = 0;
    QString table;
    QString operation;
    QStringList log;
};

class MergeRun {
public:
    explicit MergeRun(RunSettings s);
    ~MergeRun();

    // The checks before a run, their findings appended; true when it may start.
    static bool CheckBeforeMerge(const RunSettings& s, QStringList& findings);
    // The day's folder of a run.
    static QString datedFolder(const QString& archiveFolder, const QDate& day);
    // The pattern of the folder each run makes new for unpacking and
    // restoring the archives, and removes at its end.
    static QString privateFolderTemplate();
    // Removes the private folders of this account's runs that were killed.
    static void removeAbandonedFolders();

    // The whole run, on the calling thread. False when the common database
    // could not be connected (then nothing was done: connectError says why).
    bool run();

    std::atomic<bool> stop{false};
    // Called on the run's thread after each archive and now and then between.
    std::function<void(const RunSnapshot&)> onProgress;

    QString connectError;
    const Tally& tally() const { return tally_; }
    const QStringList& summaries() const { return summaries_; }
    const QStringList& log() const { return log_; }
    int filesDone() const { return filesDone_; }
    int filesTotal() const { return filesTotal_; }
    // The log as it is stored: the run's head line, the archives received
    // (newest first), the totals, then every line of the run.
    QString finalLog() const;

private:
    struct Pending;
    struct InFlight;
    bool BackupCommonBase();
    void TouchStatisticsDate();
    void mergeOne(Pending& p);
    // The merger of an archive that may merge while another one's commit is
    // under way; its own attachment, opened when first wanted. Null when
    // there is none: the archive waits for the commit.
    Merger* spareMerger();
    // A merger over that attachment, with the run's progress, waits and settings.
    std::unique_ptr<Merger> makeMerger(db::Database& on);
    // Shows the table and the counts now and then as m merges.
    std::function<void()> progressOf(const Merger& m);
    // Makes an archive that reads what the archive still committing may
    // have written wait for that commit.
    std::function<void(const QSet<int>&)> awaitingOthers();
    // Waits for the commit under way and files its archive.
    void settleInFlight();
    // The run day's folder in the archive folder, and its "Bugs" folder.
    QString dayFolder() const;
    QString bugsFolder() const;
    // Files a merged or refused archive and writes its summary.
    void finishOne(const Pending& p, Merger& merger, ArchiveResult r, const Counters& counts);
    // A whole department database: unpacked, restored and merged; the result text.
    ArchiveResult mergeWhole(Pending& p);
    // An archive exported later than the run's own time: logged, left in
    // the archive folder unmerged. True when held.
    bool heldForLater(const ArchiveInput& in);
    // The archive's counts are written when the result is empty (merged).
    void LogFileSummary(const QString& fileName, int code, const QString& result, const Counters& counts = {});
    void publish();
    void say(const QString& line) { log_ << line; }
    bool moveArchive(const QString& path, const QString& folder);

    RunSettings s_;
    db::Database common_;
    std::unique_ptr<Merger> merger_;
    // A second attachment to the common database: the next archive merges
    // through it while the last one's commit writes its pages.
    std::unique_ptr<db::Database> spare_;
    std::unique_ptr<Merger> spareMerger_;
    bool spareFailed_ = false;
    std::unique_ptr<InFlight> inFlight_;
    int records_ = 0;
    Tally tally_;
    QStringList log_;
    QStringList summaries_;
    QString table_, operation_;
    int filesDone_ = 0, filesTotal_ = 0;
};

} // namespace fusion
