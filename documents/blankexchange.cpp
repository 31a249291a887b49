/*
 * Carries blanks between databases by way of a zip or rar archive holding one small Firebird
 * database, pat.gdb. Export creates that database, copies the chosen rows into it, disconnects and
 * packs it; import unpacks it, checks its shape and inserts its rows under new numbers in a single
 * transaction. Both directions work in a temporary folder that goes away with the call, and report
 * through ExchangeOutcome. The installed handlers add the administrator check and the messages
 * around them.
 */
#include "documents/blankexchange.h"

#include "documents/blankdesigner.h"
#include "documents/datamodule3.h"
#include "platform/db/statement.h"
#include "platform/exchange/archive.h"
#include "platform/exchange/received.h"
#include "platform/settings/paths.h"
#include "platform/ui/messages.h"
#include "shell/datamodule.h"
#include "shell/global.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace documents {

namespace {

const QString kPat = QStringLiteral("pat.gdb");

// Takes over the connection parameters of the open documents database; only the path and the
// forcedWrites setting differ.
db::ConnectParams exchangeParams(const db::Database& like, const QString& path)
{
    db::ConnectParams p = like.params();
    p.path = path;
    p.forcedWrites = -1;
    return p;
}

// The most a pat.gdb may unpack to: the blanks it carries are of 1 MB at
// the most each, and the documents' own packages are bounded alike.
constexpr qint64 kMaxExchangeBytes = qint64(256) << 20;

} // namespace

// Day and month are not padded: department 12 on 5 March gives export_blanc12_5_3.zip. The year is
// not part of the name, so the same day of another year gives the same name.
QString blankArchiveName(int department, const QDate& day)
{
    return QStringLiteral("export_blanc") + QString::number(department) + QLatin1Char('_') + QString::number(day.day()) +
           QLatin1Char('_') + QString::number(day.month()) + QStringLiteral(".zip");
}

// The suffix takes 26 characters, so at most 1974 of the source are kept and the sum stays within
// the 2000 of INFO_DOC. The source is cut at its end and the import mark is always whole.
QString importedDescription(const QString& source, const QDate& day)
{
    const QString suffix = QStringLiteral(" (Импортирован ") + day.toString(QStringLiteral("dd.MM.yyyy")) + QLatin1Char(')');
    return source.left(2000 - suffix.size()) + suffix;
}

QString exchangeFolder() { return QDir(paths::programDir()).filePath(QStringLiteral("Temp")); }

// Only a reference to the database is kept, so it must stay alive as long as this object.
BlankExchange::BlankExchange(db::Database& documents, int department, QString folder)
    : docs_(documents), department_(department), folder_(std::move(folder))
{
}

ExchangeOutcome BlankExchange::exportBlanks(const QList<int>& unis, const QDate& today)
{
    ExchangeOutcome out;
    if (unis.isEmpty()) {
        out.message = kChooseOneBlank;
        return out;
    }
    // QTemporaryDir does not create missing parent folders, so the folder has to exist first.
    QDir().mkpath(folder_);
    // pat.gdb is made in a folder of this export's own and removed with it.
    QTemporaryDir work(QDir(folder_).filePath(QStringLiteral("pat-XXXXXX")));
    const QString pat = QDir(work.path()).filePath(kPat);
    const db::ConnectParams p = exchangeParams(docs_, pat);
    try {
        db::Database::create(p);
    } catch (const db::Error&) {
        out.message = QStringLiteral("Ошибка создания базы!");
        return out;
    }
    {
        // This block ends the connection before the file is packed, so the archive is made from a
        // database that is no longer in use.
        db::Database ex(p);
        ex.connect();
        // The table is created and committed in a transaction of its own, because Firebird lets
        // statements use a new table only after that commit.
        db::inTransaction(ex, db::ReadCommitted | db::RecVersion | db::Wait, [&](db::Transaction& t) {
            db::Statement ddl(ex, t);
            ddl.setSqlRaw(kExchangeTable);
            ddl.execute();
        });
        db::Transaction read(docs_, db::ReadCommitted | db::RecVersion | db::NoWait | db::ReadOnly);
        // If a number occurs under several departments, only the first row by ID_RAION is taken.
        // The statement is prepared once and run again for each number.
        db::Statement from(docs_, read,
                           QStringLiteral("select first 1 UNI, TYPE_DOC, INFO_DOC, DOC, RAS, DEF, NAME from BLANC "
                                          "where UNI = :u order by ID_RAION"));
        db::inTransaction(ex, db::ReadCommitted | db::RecVersion | db::Wait, [&](db::Transaction& t) {
            db::Statement to(ex, t,
                             QStringLiteral("insert into BLANC (ID_RAION, UNI, TYPE_DOC, INFO_DOC, DOC, RAS, DEF, NAME) "
                                            "values (:r, :u, :t, :i, :d, :ras, :def, :n)"));
            for (int uni : unis) {
                from.setParam(QStringLiteral("u"), uni);
                from.execute();
                // A number with no row is passed over, so out.blanks can be smaller than the list
                // given.
                if (!from.eof()) {
                    // The row carries the exporting department, not the ID_RAION it was stored
                    // under.
                    to.setParam(QStringLiteral("r"), department_);
                    to.setParam(QStringLiteral("u"), from.value(0));
                    to.setParam(QStringLiteral("t"), from.value(1));
                    to.setParam(QStringLiteral("i"), from.value(2));
                    to.setParam(QStringLiteral("d"), from.value(3));
                    to.setParam(QStringLiteral("ras"), from.value(4));
                    to.setParam(QStringLiteral("def"), from.value(5));
                    to.setParam(QStringLiteral("n"), from.value(6));
                    to.execute();
                    ++out.blanks;
                }
                // The cursor is closed before the next number executes the same statement.
                from.close();
            }
        });
        read.commit();
        ex.disconnect();
    }
    // Written beside the temporary folder, not inside it, so the archive remains when that folder
    // is removed.
    out.archive = QDir(folder_).filePath(blankArchiveName(department_, today));
    const exchange::ArchiveOutcome packed = exchange::writeZip(out.archive, kPat, pat);
    if (!packed.ok) {
        out.message = kPackFailed;
        // Cleared so that a filled archive path means the file was written.
        out.archive.clear();
        return out;
    }
    out.ok = true;
    out.message = QStringLiteral("Файл ") + QDir::toNativeSeparators(out.archive) + QStringLiteral(" успешно создан!");
    return out;
}

// Each stage that fails returns at once with its own message and ok still false. The blanks count
// is raised row by row, so it has a meaning only when ok is true.
ExchangeOutcome BlankExchange::importArchive(const QString& archive, const std::function<int()>& newUni, const QDate& today)
{
    ExchangeOutcome out;
    const QString suffix = QFileInfo(archive).fileName().section(QLatin1Char('.'), -1);
    // section() returns the whole name when there is no dot, so a file called just "zip" would
    // match without the first test. The comparison is case-sensitive: "ZIP" is refused.
    if (!archive.contains(QLatin1Char('.')) || (suffix != QLatin1String("rar") && suffix != QLatin1String("zip"))) {
        out.message = kWrongArchive;
        return out;
    }
    QDir().mkpath(folder_);
    // Declared before the received database, so on every return the connection is destroyed first
    // and the folder is removed after it.
    QTemporaryDir work(QDir(folder_).filePath(QStringLiteral("pat-XXXXXX")));
    const exchange::ArchiveOutcome unpacked =
        exchange::extractMember(archive, kPat, work.path(), exchange::ExtractLimits{kMaxExchangeBytes});
    if (!unpacked.ok) {
        out.message = kUnpackFailed;
        // A damaged archive says no more; one too large or forged, or a failed write here, says why.
        if (unpacked.fault != exchange::ArchiveFault::Damaged)
            out.message += QLatin1Char('\n') + unpacked.message;
        return out;
    }
    const QString pat = QDir(work.path()).filePath(kPat);
    // Checked apart from the unpacking result so that an absent pat.gdb gets a message of its own.
    if (!QFileInfo::exists(pat)) {
        out.message = QStringLiteral("Файл ") + kPat + QStringLiteral(" в архиве не найден!");
        return out;
    }
    // A received database runs none of its code: attached with its database
    // triggers off, and read only when BLANC is a plain table with nothing
    // that runs as it is read.
    std::unique_ptr<db::Database> received;
    try {
        received = exchange::attachReceived(exchangeParams(docs_, pat));
    } catch (const db::Error& e) {
        qWarning().noquote() << "blank archive:" << e.message();
        // An error with failure() None is shown in its own words; for any other the user gets the
        // fixed text about a damaged file, while the log holds the original message in both cases.
        out.message = QStringLiteral("Файл ") + kPat + QStringLiteral(" из архива не открывается как база данных Firebird 3: ") +
                      (e.failure() == db::Failure::None ? e.message()
                                                        : QStringLiteral("файл повреждён или это не база данных."));
        return out;
    }
    db::Database& ex = *received;
    try {
        // An empty answer means the shape is accepted. This has to come before the first select on
        // BLANC.
        const QString forged = exchange::receivedShapeFault(ex, exchange::ReceivedShape{{QStringLiteral("BLANC")}, {}, {}, {}});
        if (!forged.isEmpty()) {
            ex.disconnect();
            out.message = QStringLiteral("Архив не принят: ") + forged + QLatin1Char('.');
            return out;
        }
        db::Transaction read(ex, db::Concurrency | db::ReadOnly | db::NoWait);
        // The old numbers are used only for this order: newUni is called in the sequence of the
        // old UNI values, and those values are not stored.
        db::Statement rows(ex, read,
                           QStringLiteral("select TYPE_DOC, INFO_DOC, DOC, RAS, DEF, NAME from BLANC order by UNI, ID_RAION"));
        // One transaction for the whole archive: a failing row leaves nothing behind.
        db::inTransaction(docs_, db::ReadCommitted | db::RecVersion | db::NoWait, [&](db::Transaction& t) {
            // FAM is written as null and ID_RAION as this department, whatever the archive holds,
            // which makes the rows common blanks of the own department.
            db::Statement to(docs_, t,
                             QStringLiteral("insert into BLANC (ID_RAION, UNI, TYPE_DOC, INFO_DOC, FAM, DOC, RAS, DEF, NAME, DAT) "
                                            "values (:r, :u, :t, :i, null, :d, :ras, :def, :n, :dat)"));
            for (rows.execute(); !rows.eof(); rows.next()) {
                // A name that would not be a plain file name in the documents
                // folder refuses the archive: nothing of it is kept.
                const QString unfit = unfitBlankName(rows.value(5).toString(), rows.value(3).toString());
                // Thrown as db::Error so that it leaves the transaction like a failed insert and
                // reaches the handler below, which shows its text.
                if (!unfit.isEmpty())
                    throw db::Error(QStringLiteral("Архив не принят. ") + unfit);
                // Asked for only after the name has passed, so a refused row does not draw a
                // number.
                const int uni = newUni();
                to.setParam(QStringLiteral("r"), department_);
                to.setParam(QStringLiteral("u"), uni);
                to.setParam(QStringLiteral("t"), rows.value(0));
                to.setParam(QStringLiteral("i"), importedDescription(rows.value(1).toString(), today));
                to.setParam(QStringLiteral("d"), rows.value(2));
                to.setParam(QStringLiteral("ras"), rows.value(3));
                to.setParam(QStringLiteral("def"), rows.value(4));
                to.setParam(QStringLiteral("n"), rows.value(5));
                to.setParam(QStringLiteral("dat"), today);
                to.execute();
                ++out.blanks;
            }
            rows.close();
        });
        read.commit();
    } catch (const db::Error& e) {
        // The statement and the read transaction were local to the try block and are already
        // destroyed when the connection is closed here.
        ex.disconnect();
        out.message = e.message();
        return out;
    }
    ex.disconnect();
    out.ok = true;
    // Worded as a question because the import handler shows it with question() and deletes the
    // archive on a yes.
    out.message = QStringLiteral("Данные успешно импортированы! Удалить файл ") + QDir::toNativeSeparators(archive) +
                  QLatin1Char('?');
    return out;
}

void installBlankExchange()
{
    // The first handler exports, the second imports. Both test for the administrator before
    // touching a file or the database.
    setBlankExchange(
        [](BlankDesignerLogic& designer) {
            if (!Global.current_fio_Admin) {
                ui::messages().spravka(kExchangeAdminOnly);
                return;
            }
            BlankExchange ex(DataModule1->IBDatabase_blanc, Global.id_raion, exchangeFolder());
            const ExchangeOutcome o = ex.exportBlanks(designer.markedBlanks());
            ui::messages().spravka(o.message);
        },
        [](BlankDesignerLogic& designer) {
            if (!Global.current_fio_Admin) {
                ui::messages().spravka(kExchangeAdminOnly);
                return;
            }
            const QString file = ui::messages().openFile(QStringLiteral("Открыть"), exchangeFolder(),
                                                         QStringLiteral("Архивы (*.zip *.rar)"));
            if (file.isEmpty())
                return;
            BlankExchange ex(DataModule1->IBDatabase_blanc, Global.id_raion, exchangeFolder());
            TDataModule3& dm3 = designer.dataModule();
            // Capturing dm3 by reference is enough, since newUni is called only while
            // importArchive runs.
            const ExchangeOutcome o = ex.importArchive(file, [&dm3] { return dm3.nextBlancUni(); });
            if (!o.ok) {
                ui::messages().spravka(o.message);
                return;
            }
            // Shows the new rows in the designer's list; a list that is not open is left alone.
            if (designer.blanks().isOpen())
                designer.blanks().refresh();
            if (ui::messages().question(o.message, ui::kSpravkaCaption))
                QFile::remove(file);
        });
}

} // namespace documents
