#pragma once
// The register import module without a screen: the staging connection of
// one opening, the two browsing grids with their filters, and the
// background work (import run, copy into the register, pick lists, the
// workbook export) with its counters and the close guard.
//
// The grids read through the module's own staging attachment on the main
// thread; every worker opens attachments of its own and reports back
// through queued calls. Every filter value reaches SQL as a parameter.
#include "organisations/registerexport.h"
#include "organisations/registerimport.h"
#include "organisations/staging.h"
#include "platform/db/dataset.h"

#include <QDate>
#include <QObject>
#include <QPointer>
#include <QThread>
#include <QVariantMap>
#include <atomic>
#include <memory>

namespace taxreg {

// A grid column of a workbook export: the selected column and its caption.
struct WorkbookColumn {
    QString field;
    QString caption;
};

struct WorkbookProgress {
    std::atomic<qint64> written{0};
    std::atomic<qint64> total{0};
    std::atomic<bool> stopRequested{false};
};

struct WorkbookResult {
    qint64 rows = 0;
    bool stopped = false;
    QString error, note;
};

// Opening contexts (the window's Tag).
enum ModuleTag : int { kFromSearch = 1, kFromMenu = 2, kRefresh = 3 };

inline const QString kCaption = QStringLiteral("Импорт/Экспорт ЕГРЮЛ и ЕГРИП из ФНС v13.07(23)");
inline const QString kCopyIpCaption = QStringLiteral("Скопировать выбранного ИП в реестр ЮЛ/ИП");
inline const QString kCopyUlCaption = QStringLiteral("Скопировать выбранного ЮЛ в реестр ЮЛ/ИП");
inline const QString kExportIpCaption = QStringLiteral("Экспорт отобранных ИП в КЕСТОР");
inline const QString kExportUlCaption = QStringLiteral("Экспорт отобранных ЮЛ в КЕСТОР");
inline const QString kStopQuestion = QStringLiteral(
    "Во избежании ошибок экспорта рекомендуется дождаться окончания процесса!\rОстановить экспорт данных? ");
inline const QString kNothingFound = QStringLiteral("Поиск результатов не дал");

struct Query {
    QString sql;
    QVariantMap params;
};

struct IpFilter {
    QString ogrn, inn, surname, organ, status;
    QDate from, to;
};

struct UlFilter {
    QString ogrn, inn, name, kpp;
    bool extra = false; // "Включить": the further conditions below count
    QString organ, status, region, district, city, settlement;
    QDate from, to;
};

Query ipFilterQuery(const IpFilter& f);
Query ulFilterQuery(const UlFilter& f);
// "Записей " + n
QString rowsHint(qint64 n);

class ImportModule : public QObject {
    Q_OBJECT
public:
    // mainParams: where copies go; department: ID_RAION of new register rows.
    ImportModule(const db::ConnectParams& mainParams, int department, QObject* parent = nullptr);
    ~ImportModule() override;

    // Connects to the staging database and brings it up to date. On failure
    // says "Не могу присоединится к базе XML.GDB…" and stays disconnected.
    bool open();
    bool connected() const { return base_.connected(); }
    const db::ConnectParams& stagingParams() const { return staging_; }

    int tag() const { return tag_; }
    void setTag(int t) { tag_ = t; }

    // ---- counts and grids
    const RowCounts& counts() const { return counts_; }
    void rereadCounts();
    db::Dataset& ip() { return *ip_; }
    db::Dataset& ul() { return *ul_; }
    // The grid's rows are loaded (by a filter or the full query).
    bool ipLoaded() const { return ip_->isOpen(); }
    bool ulLoaded() const { return ul_->isOpen(); }
    // Shows a panel's grid: the whole table the first time.
    void ensureIpLoaded();
    void ensureUlLoaded();
    void filterIp(const IpFilter& f);
    void filterUl(const UlFilter& f);
    // Rows by INN (the entries).
    void selectIpByInn(const QStringList& inns);
    void selectUlByInn(const QStringList& inns);
    const Query& ipQuery() const { return ipQuery_; }
    const Query& ulQuery() const { return ulQuery_; }
    qint64 stagingCount(FileKind kind, const QString& inn);

    // ---- import run
    QString importFolder() const;
    void startImport();
    bool importRunning() const { return importThread_ != nullptr; }
    ImportProgress& importProgress() { return importProgress_; }

    // ---- copy into the register
    // The grid's current row only with Tag 1 or 2 (when it has an INN); else
    // every row of the grid's query.
    void startExport(FileKind kind);
    // The given INNs (the refresh entries).
    void startExportOf(FileKind kind, const QStringList& inns);
    bool exportRunning() const { return exportThread_ != nullptr; }
    ExportProgress& exportProgress() { return exportProgress_; }
    void setQuiet(bool q) { quiet_ = q; }
    bool exportedAny() const { return exportedAny_; }
    QString lastExportedInn() const { return lastExportedInn_; }
    // The status line of the copy under way (or just ended).
    QString exportStatusLine() const;

    // ---- pick lists and workbooks
    void loadPickLists();
    bool pickListsLoaded() const { return pickListsLoaded_; }
    void loadDistricts(const QString& region);
    bool districtsLoading() const { return districtThread_ != nullptr; }
    // Writes the rows of the panel's query as they are read, the given grid
    // columns under their captions (every selected column under its name
    // when none is given); the rows that do not fit on a sheet go on to the next.
    void exportWorkbook(FileKind kind, const QString& path, const QList<WorkbookColumn>& columns = {});
    bool workbookRunning() const { return workbookThread_ != nullptr; }
    WorkbookProgress& workbookProgress() { return workbookProgress_; }
    // "Экспорт в Excel: записано N, осталось M".
    QString workbookStatusLine() const;

    // ---- closing
    bool busy() const { return importRunning() || exportRunning() || workbookRunning(); }
    enum class CloseVerdict { MayClose, Refused, Stopping };
    // Nothing running: may close. Otherwise asks whether to stop: Yes sets
    // the stop flags (the work under way ends, then `closeNow` is emitted).
    CloseVerdict closeQuery();
    bool stopAsked() const { return stopAsked_; }

    // Waits for every worker (tests, destruction).
    void waitForWorkers();

signals:
    // failed: the run stopped on an error (message is its text), otherwise
    // message is the run's summary.
    void importFinished(const QString& message, bool failed = false);
    void exportFinished(const QString& text);
    void pickListsReady(const QStringList& regions, const QStringList& districts);
    void districtsReady(const QStringList& districts);
    // error: the workbook could not be written; note: what the user is told
    // about a written one (rows over a sheet's limit, a stopped export).
    void workbookFinished(const QString& error, const QString& note);
    void busyChanged();
    // The work stopped by the close guard has ended: the window closes.
    void closeNow();

private:
    void attach();
    void detach();
    void workerEnded();
    void launchExport(ExportRequest r);
    QThread* runWorker(QThread*& slot, std::function<void()> work, std::function<void()> done);

    db::ConnectParams main_, staging_;
    int department_;
    int tag_ = kFromMenu;
    db::Database base_;
    bool counted_ = false; // base_ is among the process's staging attachments
    db::Transaction read_;
    std::unique_ptr<db::Dataset> ip_, ul_;
    Query ipQuery_, ulQuery_;
    RowCounts counts_;
    ImportProgress importProgress_;
    ExportProgress exportProgress_;
    WorkbookProgress workbookProgress_;
    FileKind exportKind_ = FileKind::Entrepreneurs;
    qint64 exportStarted_ = 0;
    QThread* importThread_ = nullptr;
    QThread* exportThread_ = nullptr;
    QThread* pickThread_ = nullptr;
    QThread* districtThread_ = nullptr;
    QThread* workbookThread_ = nullptr;
    bool pickListsLoaded_ = false;
    bool quiet_ = false;
    bool exportedAny_ = false;
    QString lastExportedInn_;
    bool stopAsked_ = false;
};

} // namespace taxreg
