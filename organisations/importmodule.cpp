/*
 * Runs the staging database of taxpayer records: filtering the IP and UL tables for the grids,
 * importing files, exporting to the main register and writing Excel workbooks. The last query of
 * each grid is remembered, and the exports repeat it, so they cover what the grid shows. Long jobs
 * go through runWorker(), which keeps one thread slot per kind of job and delivers the result on
 * the module's thread. Workers get copies of the connection parameters and share only progress
 * objects with the module. Closing while busy sets stop flags, and the last worker to end emits
 * closeNow.
 */
#include "organisations/importmodule.h"

#include "platform/db/statement.h"
#include "shell/workbookexport.h"
#include "platform/settings/paths.h"
#include "platform/ui/messages.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <algorithm>

namespace taxreg {

namespace {

// A LIKE pattern matching the text as typed, "!" escaping.
QString likeEscaped(const QString& text)
{
    // Works only together with escape '!' in the statement. The sign itself is doubled: "5%_a!"
    // becomes "5!%!_a!!".
    QString out;
    for (QChar c : text) {
        if (c == QLatin1Char('!') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            out += QLatin1Char('!');
        out += c;
    }
    return out;
}

// A blank value leaves the query unchanged, so an empty filter field does not restrict anything.
// The column and parameter names go into the SQL text as they are and have to be literals; the
// typed value travels only as a parameter. Within one query each parameter name may be used once,
// since a second insert would replace the first value.
void addEqual(Query& q, const QString& column, const QString& param, const QString& value)
{
    if (value.trimmed().isEmpty())
        return;
    q.sql += QStringLiteral(" and ") + column + QStringLiteral(" = :") + param;
    q.params.insert(param, value.trimmed());
}

// Compares without regard to case by raising both sides to upper case. STARTING WITH has no
// wildcards, so a typed "%" or "_" needs no escaping here.
void addPrefix(Query& q, const QString& column, const QString& param, const QString& value)
{
    if (value.trimmed().isEmpty())
        return;
    q.sql += QStringLiteral(" and UPPER(") + column + QStringLiteral(") STARTING WITH :") + param;
    q.params.insert(param, value.trimmed().toUpper());
}

// Either end may be missing: an invalid date leaves that side open. Both days are included, as the
// upper bound is the last second of its day; from and to on 1 March cover 00:00:00 to 23:59:59 of
// that day.
void addPeriod(Query& q, const QDate& from, const QDate& to)
{
    if (from.isValid()) {
        q.sql += QStringLiteral(" and DATE_FNS >= :DFROM");
        q.params.insert(QStringLiteral("DFROM"), QDateTime(from, QTime(0, 0)));
    }
    if (to.isValid()) {
        q.sql += QStringLiteral(" and DATE_FNS <= :DTO");
        q.params.insert(QStringLiteral("DTO"), QDateTime(to, QTime(23, 59, 59)));
    }
}

// Readers see the latest committed version of a row and do not wait for a transaction that is
// writing it, so the grids and lists can be read while an import runs.
constexpr unsigned kReadFlags = db::ReadCommitted | db::RecVersion | db::NoWait;

// Returns the first column of the result, trimmed, without blank values. Duplicates are not
// removed here; the callers group in SQL.
QStringList column(db::Database& d, db::Transaction& tr, const QString& sql, const QVariantMap& params = {})
{
    QStringList out;
    db::Statement s(d, tr, sql);
    for (auto it = params.begin(); it != params.end(); ++it)
        s.setParam(it.key(), it.value());
    for (s.execute(); !s.eof(); s.next()) {
        const QString v = s.value(0).toString().trimmed();
        if (!v.isEmpty())
            out << v;
    }
    return out;
}

// Gives each INN its own parameter: two of them yield "where INN in (:I0,:I1)" with I0 and I1
// filled in order. The list has to hold at least one INN, as "in ()" is not valid SQL.
Query innQuery(const QString& table, const QStringList& inns)
{
    Query q;
    QStringList marks;
    for (int i = 0; i < inns.size(); ++i) {
        marks << QStringLiteral(":I%1").arg(i);
        q.params.insert(QStringLiteral("I%1").arg(i), inns[i]);
    }
    q.sql = QStringLiteral("select * from ") + table + QStringLiteral(" where INN in (") + marks.join(QLatin1Char(',')) +
            QLatin1Char(')');
    return q;
}

} // namespace

Query ipFilterQuery(const IpFilter& f)
{
    // The condition that is always true lets every added part start with " and ", whichever of
    // them comes first or whether there is one at all.
    Query q{QStringLiteral("select * from IP where (1=1)"), {}};
    addEqual(q, QStringLiteral("OGRN"), QStringLiteral("OGRN"), f.ogrn);
    addEqual(q, QStringLiteral("INN"), QStringLiteral("INN"), f.inn);
    addPrefix(q, QStringLiteral("FAM_RUK"), QStringLiteral("FAM"), f.surname);
    addPrefix(q, QStringLiteral("ORGAN_REG"), QStringLiteral("ORGAN"), f.organ);
    addEqual(q, QStringLiteral("SOST"), QStringLiteral("SOST"), f.status);
    addPeriod(q, f.from, f.to);
    return q;
}

Query ulFilterQuery(const UlFilter& f)
{
    Query q{QStringLiteral("select * from UL where (1=1)"), {}};
    addEqual(q, QStringLiteral("OGRN"), QStringLiteral("OGRN"), f.ogrn);
    addEqual(q, QStringLiteral("INN"), QStringLiteral("INN"), f.inn);
    addEqual(q, QStringLiteral("KPP"), QStringLiteral("KPP"), f.kpp);
    // The name is searched anywhere in the column, so it needs LIKE and escaping: "abc_1" is sent
    // as "%ABC!_1%" and matches a real underscore only.
    if (!f.name.trimmed().isEmpty()) {
        q.sql += QStringLiteral(" and UPPER(SOCR_NAME) like :NAME escape '!'");
        q.params.insert(QStringLiteral("NAME"),
                        QLatin1Char('%') + likeEscaped(f.name.trimmed().toUpper()) + QLatin1Char('%'));
    }
    // The fields of the extended part count only when it is switched on; values left in them are
    // otherwise ignored. The registering body has to match in full here, while the IP filter takes
    // a prefix.
    if (f.extra) {
        if (!f.organ.trimmed().isEmpty()) {
            q.sql += QStringLiteral(" and UPPER(ORGAN_REG) = :ORGAN");
            q.params.insert(QStringLiteral("ORGAN"), f.organ.trimmed().toUpper());
        }
        addEqual(q, QStringLiteral("SOST"), QStringLiteral("SOST"), f.status);
        addPeriod(q, f.from, f.to);
        addPrefix(q, QStringLiteral("REGION"), QStringLiteral("REGION"), f.region);
        addPrefix(q, QStringLiteral("RAION"), QStringLiteral("RAION"), f.district);
        addPrefix(q, QStringLiteral("GOROD"), QStringLiteral("GOROD"), f.city);
        addPrefix(q, QStringLiteral("NASPUNKT"), QStringLiteral("NASPUNKT"), f.settlement);
    }
    return q;
}

QString rowsHint(qint64 n) { return QStringLiteral("Записей ") + QString::number(n); }

// ---------------------------------------------------------------- module

ImportModule::ImportModule(const db::ConnectParams& mainParams, int department, QObject* parent)
    : QObject(parent), main_(mainParams), staging_(taxreg::stagingParams(mainParams)), department_(department),
      read_(base_, kReadFlags)
{
    // Only the parameters are set here; the connection is made in attach(). Both grids share this
    // connection and the one read transaction.
    base_.setParams(staging_);
    ip_ = std::make_unique<db::Dataset>(base_, read_, QStringLiteral("IBQuery_IP"));
    ul_ = std::make_unique<db::Dataset>(base_, read_, QStringLiteral("IBQuery_UL"));
    ip_->setReadOnly(true);
    ul_->setReadOnly(true);
}

// The order matters: the workers write into progress members of this object, so they are told to
// stop and waited for before anything goes away. The datasets are closed before the connection
// they read through.
ImportModule::~ImportModule()
{
    importProgress_.stopRequested = true;
    exportProgress_.stopRequested = true;
    workbookProgress_.stopRequested = true;
    waitForWorkers();
    ip_->close();
    ul_->close();
    detach();
}

namespace {

// The modules of the process attached to the staging database now (modules
// live on the main thread; their workers attach only while theirs is open).
int attachedModules = 0;

} // namespace

// May be called again at any time: a connected module that is already counted returns at once.
// When the connection cannot be made, the exception goes to the caller and the module stays
// uncounted.
void ImportModule::attach()
{
    if (counted_ && base_.connected())
        return;
    // The first attachment of the process sets the write mode; one that
    // may not (a user other than the owner) connects with the mode as it is.
    if (attachedModules == 0) {
        // A failure here is not reported, because the ordinary connection below is still to be
        // tried.
        try {
            base_.setParams(stagingFirstAttachment(staging_));
            base_.connect();
        } catch (const std::exception&) {
        }
        // The special parameters serve the first attempt only; any later connection of this module
        // uses the ordinary ones.
        base_.setParams(staging_);
    }
    if (!base_.connected())
        base_.connect();
    // A module that connects anew after losing its connection is already in the count and must not
    // be added twice.
    if (!counted_)
        ++attachedModules;
    counted_ = true;
}

// The counter goes down only for a module that was counted, so a second call, such as the
// destructor's after a failed open(), changes nothing.
void ImportModule::detach()
{
    if (base_.connected())
        base_.disconnect();
    if (counted_)
        --attachedModules;
    counted_ = false;
}

// True means connected, with the structure brought up to date and the row counts read. Every
// failure is shown to the user here, so the caller needs no message of its own.
bool ImportModule::open()
{
    try {
        attach();
    } catch (const std::exception&) {
        ui::messages().error(kConnectFailed);
        return false;
    }
    try {
        // The upgrade has to come before the counts are read. A problem reported in countsError is
        // shown but does not stop the opening; only an exception does.
        const UpgradeReport rep = upgradeStaging(base_);
        if (!rep.countsError.isEmpty())
            ui::messages().spravka(rep.countsError);
        rereadCounts();
    } catch (const std::exception& e) {
        // A structure that cannot be brought up to date is not used.
        ui::messages().error(ui::failureText(e));
        detach();
        return false;
    }
    return true;
}

// Without a connection the earlier counts are kept.
void ImportModule::rereadCounts()
{
    if (base_.connected())
        counts_ = readRowCounts(base_);
}

// Loads the whole table on first use only. A selection already loaded, filtered or not, is left as
// it is.
void ImportModule::ensureIpLoaded()
{
    if (ipLoaded())
        return;
    // The query is remembered as well as opened, because the exports read it from here and not
    // from the dataset.
    ipQuery_ = {QStringLiteral("select * from IP"), {}};
    ip_->setSelectSql(ipQuery_.sql);
    ip_->open();
}

void ImportModule::ensureUlLoaded()
{
    if (ulLoaded())
        return;
    ulQuery_ = {QStringLiteral("select * from UL"), {}};
    ul_->setSelectSql(ulQuery_.sql);
    ul_->open();
}

namespace {
// The dataset is closed before its SQL changes, and the parameters follow the new text because
// their names belong to it.
void openWith(db::Dataset& d, const Query& q)
{
    d.close();
    d.setSelectSql(q.sql);
    for (auto it = q.params.begin(); it != q.params.end(); ++it)
        d.setParam(it.key(), it.value());
    d.open();
}
} // namespace

void ImportModule::filterIp(const IpFilter& f)
{
    ipQuery_ = ipFilterQuery(f);
    openWith(*ip_, ipQuery_);
}

void ImportModule::filterUl(const UlFilter& f)
{
    ulQuery_ = ulFilterQuery(f);
    openWith(*ul_, ulQuery_);
}

// Replaces the grid's filter by a list of INNs; a later export without a single chosen row then
// covers exactly these.
void ImportModule::selectIpByInn(const QStringList& inns)
{
    ipQuery_ = innQuery(QStringLiteral("IP"), inns);
    openWith(*ip_, ipQuery_);
}

void ImportModule::selectUlByInn(const QStringList& inns)
{
    ulQuery_ = innQuery(QStringLiteral("UL"), inns);
    openWith(*ul_, ulQuery_);
}

// Runs on the calling thread over the module's own connection, which has to be open. A count query
// returns one row even when nothing matches, so the value is read without checking for the end.
qint64 ImportModule::stagingCount(FileKind kind, const QString& inn)
{
    qint64 n = 0;
    db::inTransaction(base_, kReadFlags, [&](db::Transaction& tr) {
        db::Statement s(base_, tr,
                        kind == FileKind::LegalEntities ? QStringLiteral("select count(*) from UL where INN = :INN")
                                                        : QStringLiteral("select count(*) from IP where INN = :INN"));
        s.setParam(QStringLiteral("INN"), inn);
        s.execute();
        n = s.value(0).toLongLong();
    });
    return n;
}

// ---------------------------------------------------------------- workers

QThread* ImportModule::runWorker(QThread*& slot, std::function<void()> work, std::function<void()> done)
{
    // A filled slot marks the job as running. It is captured by reference and cleared later, so
    // callers have to pass a member of this module and not a local variable.
    QThread* t = QThread::create(std::move(work));
    slot = t;
    // With this object as the context, the ending runs on the module's thread and may touch
    // widgets and members. The slot is freed before done(), so done() may start the same kind of
    // job again; workerEnded() comes last, when a job started by done() already counts as busy.
    connect(t, &QThread::finished, this, [this, t, &slot, done = std::move(done)] {
        slot = nullptr;
        t->deleteLater();
        done();
        emit busyChanged();
        workerEnded();
    });
    t->start();
    emit busyChanged();
    return t;
}

// Acts only after the user has agreed to stop in closeQuery(). With several workers running, the
// earlier ones find the module still busy and the last one asks the window to close.
void ImportModule::workerEnded()
{
    if (stopAsked_ && !busy())
        emit closeNow();
}

void ImportModule::waitForWorkers()
{
    // Blocks until each running thread has returned. The slots are not cleared meanwhile, since
    // the endings are queued to the thread that is waiting here.
    for (QThread* t : {importThread_, exportThread_, pickThread_, districtThread_, workbookThread_})
        if (t)
            t->wait();
    // Let the queued endings run, so that the slots are free again.
    QCoreApplication::sendPostedEvents(this);
    QCoreApplication::sendPostedEvents();
}

QString ImportModule::importFolder() const { return paths::programDir() + QStringLiteral("/Import/"); }

// A second call during a running import does nothing.
void ImportModule::startImport()
{
    if (importRunning())
        return;
    writeLog(QStringLiteral("___________ Запущен ИМПОРТ... ___________"));
    // Once closing has been agreed, a run that still gets started finds the stop flag already set.
    importProgress_.stopRequested = stopAsked_;
    // Summary and failure text are shared by the worker and the ending. The worker writes them
    // before it finishes and the ending reads them afterwards, so they need no lock.
    auto summary = std::make_shared<ImportSummary>();
    auto failure = std::make_shared<QString>();
    const db::ConnectParams staging = staging_;
    // Worked out before the thread starts. The worker below has to name the namespace to reach the
    // import function, because this class has a method of the same name.
    const QString folder = importFolder();
    ImportProgress* progress = &importProgress_;
    runWorker(
        importThread_,
        [=] {
            try {
                *summary = taxreg::importFolder(staging, folder, *progress);
            } catch (const std::exception& e) {
                *failure = QString::fromUtf8(e.what());
            }
        },
        [this, summary, failure] {
            // Exceptions do not cross the thread boundary, so the worker leaves their text here.
            // After a failure the row counts are not read again and the signal carries the error
            // mark.
            if (!failure->isEmpty()) {
                writeLog(QStringLiteral("Ошибка: ") + *failure);
                emit importFinished(*failure, true);
                return;
            }
            rereadCounts();
            writeLog(summaryLogLine(*summary, importProgress_.statusText()));
            emit importFinished(finalMessage(*summary));
        });
}

// Opened from the search or the menu, the export takes just the current row, provided it has an
// INN. In any other case it takes the whole remembered selection of the grid.
void ImportModule::startExport(FileKind kind)
{
    db::Dataset& d = kind == FileKind::LegalEntities ? *ul_ : *ip_;
    const QString inn = d.isOpen() && !d.isEmpty() ? d.field(QStringLiteral("INN")).asString().trimmed() : QString();
    if ((tag_ == kFromSearch || tag_ == kFromMenu) && !inn.isEmpty()) {
        startExportOf(kind, {inn});
        return;
    }
    const Query& q = kind == FileKind::LegalEntities ? ulQuery_ : ipQuery_;
    ExportRequest r;
    r.kind = kind;
    // No query is remembered until the grid has been loaded or filtered; the whole table is then
    // meant.
    r.selectSql = q.sql.isEmpty() ? (kind == FileKind::LegalEntities ? QStringLiteral("select * from UL")
                                                                      : QStringLiteral("select * from IP"))
                                  : q.sql;
    r.selectParams = q.params;
    launchExport(std::move(r));
}

void ImportModule::startExportOf(FileKind kind, const QStringList& inns)
{
    ExportRequest r;
    r.kind = kind;
    r.inns = inns;
    launchExport(std::move(r));
}

// Both ways of asking for an export end here, where the request gets its connections and
// department. A request made while an export runs is dropped without a message.
void ImportModule::launchExport(ExportRequest r)
{
    if (exportRunning())
        return;
    writeLog(r.kind == FileKind::LegalEntities ? QStringLiteral("___________ Запущен ЭКСПОРТ ЮЛ... ___________")
                                               : QStringLiteral("___________ Запущен ЭКСПОРТ ИП... ___________"));
    r.staging = staging_;
    r.main = main_;
    r.department = department_;
    exportKind_ = r.kind;
    exportProgress_.stopRequested = stopAsked_;
    auto result = std::make_shared<ExportResult>();
    ExportProgress* progress = &exportProgress_;
    // Has to be set before the worker starts, since exportStatusLine() measures the elapsed
    // milliseconds from it.
    exportStarted_ = QDateTime::currentMSecsSinceEpoch();
    runWorker(
        exportThread_, [=] { *result = exportToRegister(r, *progress); },
        [this, result] {
            // Adds up over all runs of this module: a later run that exports nothing clears
            // neither the mark nor the last INN.
            exportedAny_ = exportedAny_ || result->exportedAny;
            if (result->exportedAny)
                lastExportedInn_ = result->lastInn;
            // Quiet mode suppresses only the message box; the signal is emitted either way.
            if (!quiet_)
                ui::messages().warning(result->text(), QStringLiteral("Внимание"));
            emit exportFinished(result->text());
        });
}

QString ImportModule::exportStatusLine() const
{
    return exportProgressLine(exportKind_, exportProgress_.processed, exportProgress_.total, exportProgress_.added,
                              exportProgress_.changed, QDateTime::currentMSecsSinceEpoch() - exportStarted_);
}

// Does nothing while the lists are being read or once they have been delivered.
void ImportModule::loadPickLists()
{
    if (pickThread_ || pickListsLoaded_)
        return;
    auto regions = std::make_shared<QStringList>();
    auto districts = std::make_shared<QStringList>();
    const db::ConnectParams p = staging_;
    runWorker(
        pickThread_,
        [=] {
            try {
                // The worker opens its own connection, so the one used by the grids stays with the
                // module's thread.
                db::Database d(p);
                d.connect();
                db::inTransaction(d, kReadFlags, [&](db::Transaction& tr) {
                    *regions = column(d, tr, QStringLiteral("select REGION from UL group by REGION"));
                    *districts = column(d, tr, QStringLiteral("select RAION from UL group by RAION"));
                });
                d.disconnect();
            } catch (...) {
                // the lists stay as they are
            }
        },
        [this, regions, districts] {
            pickListsLoaded_ = true;
            emit pickListsReady(*regions, *districts);
        });
}

// One request at a time: a call made while another is running is dropped. The region is copied
// into the worker, so the caller's string need not outlive the call.
void ImportModule::loadDistricts(const QString& region)
{
    if (districtThread_)
        return;
    auto districts = std::make_shared<QStringList>();
    auto failed = std::make_shared<bool>(false);
    const db::ConnectParams p = staging_;
    runWorker(
        districtThread_,
        [=] {
            try {
                db::Database d(p);
                d.connect();
                db::inTransaction(d, kReadFlags, [&](db::Transaction& tr) {
                    *districts = column(d, tr, QStringLiteral("select RAION from UL where REGION = :R group by RAION"),
                                        {{QStringLiteral("R"), region}});
                });
                d.disconnect();
            } catch (...) {
                *failed = true;
            }
        },
        [this, districts, failed] {
            // Listeners get a list only on success; after a failure the user sees a message and
            // districtsReady is not emitted.
            if (*failed)
                ui::messages().error(QStringLiteral("Ошибка SQL запроса"), QStringLiteral("Внимание!"));
            else
                emit districtsReady(*districts);
        });
}

void ImportModule::exportWorkbook(FileKind kind, const QString& path, const QList<WorkbookColumn>& columns)
{
    if (workbookThread_)
        return;
    const bool ul = kind == FileKind::LegalEntities;
    writeLog(ul ? QStringLiteral("___________ Запущен ЭКСПОРТ ЮЛ в Excel... ___________")
                : QStringLiteral("___________ Запущен ЭКСПОРТ ИП в Excel... ___________"));
    if (!ul)
        importProgress_.stopRequested = false;
    // A copy, so that filtering the grid during the export does not change what is being written.
    Query q = ul ? ulQuery_ : ipQuery_;
    if (q.sql.isEmpty())
        q.sql = ul ? QStringLiteral("select * from UL") : QStringLiteral("select * from IP");
    workbookProgress_.written = 0;
    workbookProgress_.total = 0;
    workbookProgress_.stopRequested = false;
    auto result = std::make_shared<WorkbookResult>();
    const db::ConnectParams p = staging_;
    WorkbookProgress* progress = &workbookProgress_;
    runWorker(
        workbookThread_,
        [=] {
            try {
                db::Database d(p);
                d.connect();
                db::inTransaction(d, kReadFlags, [&](db::Transaction& tr) {
                    // The count first, for the rows left to show.
                    db::Statement count(d, tr, QStringLiteral("select count(*) from (") + q.sql + QLatin1Char(')'));
                    // The count wraps the same selection, so it needs the same parameters as the
                    // reading below.
                    for (auto it = q.params.begin(); it != q.params.end(); ++it)
                        count.setParam(it.key(), it.value());
                    count.execute();
                    if (!count.eof())
                        progress->total = count.value(0).toLongLong();
                    db::Statement s(d, tr, q.sql);
                    for (auto it = q.params.begin(); it != q.params.end(); ++it)
                        s.setParam(it.key(), it.value());
                    s.execute();
                    const auto& cols = s.columns();
                    // The grid's columns in its order under its captions; the
                    // selection's own columns when no grid is given.
                    std::vector<int> at;
                    QStringList captions;
                    // Finds each grid column in the selection by name, ignoring case, and leaves
                    // out those it lacks. With the selection OGRN, INN, KPP and the grid columns
                    // kpp, inn the positions become 2, 1.
                    for (const WorkbookColumn& c : columns)
                        for (int i = 0; i < int(cols.size()); ++i)
                            if (cols[size_t(i)].name.compare(c.field, Qt::CaseInsensitive) == 0) {
                                at.push_back(i);
                                captions << c.caption;
                                break;
                            }
                    // Also taken when none of the given columns was found, so the sheet is not
                    // left without columns.
                    if (at.empty())
                        for (int i = 0; i < int(cols.size()); ++i) {
                            at.push_back(i);
                            captions << cols[size_t(i)].name;
                        }
                    WorkbookExport book(path, captions);
                    std::vector<office::XlsxStreamWriter::Cell> row(at.size());
                    for (; !s.eof(); s.next()) {
                        // Checked before each row. Stopping only leaves the loop: the book is
                        // still finished below and keeps the rows written so far.
                        if (progress->stopRequested) {
                            result->stopped = true;
                            break;
                        }
                        for (size_t c = 0; c < at.size(); ++c)
                            row[c] = ExportCell(s.value(at[c]), cols[size_t(at[c])].type);
                        // A refused row ends the loop without being counted as written; any note
                        // about it comes from overflowNote().
                        if (!book.add(row))
                            break;
                        ++progress->written;
                    }
                    result->rows = book.rows();
                    // Returns from the inner function only, so the disconnect below still runs;
                    // the error text has already been stored.
                    if (!book.finish(&result->error))
                        return;
                    result->note = book.overflowNote();
                });
                d.disconnect();
            } catch (const std::exception& e) {
                result->error = QString::fromUtf8(e.what());
            }
        },
        [this, result] {
            // A stop requested by the user replaces the note from the book, while an error takes
            // precedence over both.
            if (result->error.isEmpty() && result->stopped)
                result->note = QStringLiteral("Экспорт в Excel остановлен: записано строк ") +
                               QString::number(result->rows) + QLatin1Char('.');
            emit workbookFinished(result->error, result->note);
        });
}

// Until the count has arrived the total is 0, and the limit keeps the rest from going negative.
// With 120 of 500 rows written it shows 380 left.
QString ImportModule::workbookStatusLine() const
{
    const qint64 written = workbookProgress_.written, total = workbookProgress_.total;
    return QStringLiteral("Экспорт в Excel: записано ") + QString::number(written) + QStringLiteral(", осталось ") +
           QString::number(std::max<qint64>(0, total - written));
}

// Stopping means the window must stay for now and wait for closeNow; the workers end on their own
// time. Without running work no question is asked.
ImportModule::CloseVerdict ImportModule::closeQuery()
{
    if (!busy())
        return CloseVerdict::MayClose;
    if (!ui::messages().question(kStopQuestion, QStringLiteral("Внимание!")))
        return CloseVerdict::Refused;
    // Kept apart from the flags below because it lasts: workerEnded() tests it, and later imports
    // and register exports start from it. The reading of the pick lists and districts has no stop
    // flag and runs to its end.
    stopAsked_ = true;
    importProgress_.stopRequested = true;
    exportProgress_.stopRequested = true;
    workbookProgress_.stopRequested = true;
    return CloseVerdict::Stopping;
}

} // namespace taxreg
