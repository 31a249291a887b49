/*
 * Copies staged entrepreneurs or legal entities into OB_ORGANIZ and words the result and progress
 * texts. exportToRegister() clears the shared counters and builds a Copier, whose constructor
 * connects, starts both transactions and prepares the statements. Its run() then feeds rows() with
 * one select per batch of INNs, or with the request's own selection. For a staging row, rows()
 * looks the INN up, chooses update or insert and fills it from the column map of the kind. A
 * db::Error while a row is handled is noted and the copying goes on; an exception outside that
 * ends the run and becomes the failure text.
 */
#include "organisations/registerexport.h"

#include "organisations/staging.h"
#include "platform/db/statement.h"

#include <QElapsedTimer>
#include <cmath>
#include <memory>

namespace taxreg {

QString ExportResult::text() const
{
    if (!failure.isEmpty())
        return failure;
    QString t = QStringLiteral(" Новых записей: %1\r Изменено записей: %2\r Всего обработанно: %3\r")
                    .arg(added)
                    .arg(changed)
                    .arg(processed);
    // The entries carry their own leading space, so joining them with nothing between still gives
    // " ИП:3 ИП:7".
    if (!writeErrors.isEmpty())
        return t + QStringLiteral(" за ") + elapsedText(elapsedMs) + QStringLiteral("\r Ошибки записи: ") +
               writeErrors.join(QString());
    return t + QStringLiteral(" Время обработки: ") + elapsedText(elapsedMs);
}

QString entrepreneurShortName(const QString& surname, const QString& name, const QString& patronymic)
{
    // Trimming comes first so that a patronymic of blanks counts as missing; then the name's
    // initial is left out too, and the result is "ИП " with the surname alone.
    const QString n = name.trimmed();
    const QString o = patronymic.trimmed();
    if (!n.isEmpty() && !o.isEmpty())
        return QStringLiteral("ИП ") + surname.trimmed() + QLatin1Char(' ') + n.left(1) + QLatin1Char('.') + o.left(1) +
               QLatin1Char('.');
    return QStringLiteral("ИП ") + surname.trimmed();
}

QString exportProgressLine(FileKind kind, int processed, int total, int added, int changed, qint64 elapsedMs)
{
    qint64 remaining = 0;
    if (processed > 0) {
        const double a = double(elapsedMs) / processed;
        // Average time per row so far, scaled up by a factor that shrinks to 1 as processed nears
        // total. With 1000 of 10000 rows done in 10000 ms, a is 10, the root of 20000/11000 is
        // about 1.348, and about 124840 ms remain, shown as 00:02:04; legal entities get half of
        // that.
        double r = total * a * std::sqrt((total + 10000.0) / (processed + 10000.0)) - double(elapsedMs);
        if (kind == FileKind::LegalEntities)
            r /= 2;
        // The estimate turns negative when total is below processed, so it is held at zero.
        remaining = std::max<qint64>(0, qint64(r));
    }
    return QStringLiteral(" Обработанно %1 %2 из %3; добавленно новых %4; изменены %5; оставшееся время: %6")
        .arg(kind == FileKind::LegalEntities ? QStringLiteral("ЮЛ") : QStringLiteral("ИП"))
        .arg(processed)
        .arg(total)
        .arg(added)
        .arg(changed)
        .arg(elapsedText(remaining));
}

namespace {

// Register column <- staging value, for one kind.
struct Mapping {
    // Also names the statement parameter, with "p" before it, so a target may stand only once in a
    // map.
    const char* target;
    const char* source; // staging column; null for the computed ones
    int cut = 0;        // first n characters
};

// An entry with a null source needs a branch for its target in rows(), because the general branch
// there reads the staging column by that name.
const Mapping kIpMap[] = {
    {"OGRN", "OGRN"},
    {"SOST", "SOST", 100},
    {"ORGAN_REG", "ORGAN_REG"},
    {"SERIYA_SVIDET", "SERIYA_SVIDET"},
    {"NOMER_SVIDET", "NOMER_SVIDET"},
    {"NAME", nullptr},
    {"FIO_RUK", "FAM_RUK"},
    {"NAME_RUK", "NAME_RUK"},
    {"OTCH_RUK", "OTCH_RUK"},
    {"VID", nullptr},
    {"DAT_REG", "DAT_REG"},
    {"VID_ORGANIZ1", nullptr},
};

const Mapping kUlMap[] = {
    {"OGRN", "OGRN"},
    {"SOST", "SOST", 100},
    {"ORGAN_REG", "ORGAN_REG"},
    {"NAME", "FULL_NAME", 200},
    {"VID", nullptr},
    {"KPP", "KPP"},
    {"NAME_SOCR", "SOCR_NAME", 100},
    {"MAIN_VID_DEYAT", "VID_DEYAT"},
    {"VID_ORG_FORMA", nullptr},
    {"KOD_GORODA", "KODGOROD"},
    {"NAME_RAION", "RAION"},
    {"NAME_PUNKT", "NASPUNKT"},
    {"DAT_REG", "DAT_REG"},
    {"UR_ADR", "STREET"},
    {"NAME_GOROD", "GOROD"},
    {"SUBIEKT_RF", "REGION"},
    {"POCHT_INDEX", "INDEKS"},
    {"NOM_DOM", "DOM"},
    {"TEL", "TEL"},
    {"NOM_KVARTIRA", "KVART"},
    {"FAX", "FAX"},
    {"OKATO", "OKATO"},
    {"DATE_INPUT_ABOUT_SOST", "DT_ABOUT"},
    {"VID_ORGANIZ1", nullptr},
};

class Copier {
public:
    // With NoWait a row locked by another transaction raises at once, and rows() records it as a
    // write error instead of waiting. The request, progress and result are held by reference and
    // must outlive this object.
    Copier(const ExportRequest& req, ExportProgress& progress, ExportResult& res)
        : req_(req), progress_(progress), res_(res), ip_(req.kind == FileKind::Entrepreneurs),
          staging_(req.staging), main_(req.main), stx_(staging_, db::ReadCommitted | db::RecVersion | db::NoWait),
          mtx_(main_, db::ReadCommitted | db::RecVersion | db::NoWait)
    {
        try {
            staging_.connect();
        } catch (const db::Error& e) {
            // The database's own message goes to the log only; the text thrown next is what the
            // caller gets as the failure.
            writeLog(e.message());
            throw db::Error(QStringLiteral("Не могу соединиться к базе XML.GDB\rERROR 1002"));
        }
        main_.connect();
        stx_.start();
        mtx_.start();
        classifier_ = std::make_unique<db::Statement>(staging_, stx_,
                                                      QStringLiteral("select COD_TIP from OKVED where COD = :COD"));
        lookup_ = std::make_unique<db::Statement>(
            main_, mtx_,
            QStringLiteral("select VID_ORGANIZ1, DATE_INPUT_ABOUT_SOST from OB_ORGANIZ where INN = :INN"));
        // One map yields the pieces of both statements: OGRN gives the column "OGRN", the value
        // ":pOGRN" and the assignment "OGRN = :pOGRN". Update and insert can therefore be filled
        // by the same loop in rows().
        QStringList cols, params, sets;
        for (const Mapping& m : mapping()) {
            const QString c = QString::fromLatin1(m.target);
            cols << c;
            params << QStringLiteral(":p") + c;
            sets << c + QStringLiteral(" = :p") + c;
        }
        update_ = std::make_unique<db::Statement>(main_, mtx_,
                                                  QStringLiteral("update OB_ORGANIZ set ") + sets.join(QLatin1Char(',')) +
                                                      QStringLiteral(", EDIT_US = null where INN = :pINN"));
        // Preparing the insert here brings a refusal to light before the first row. It does not
        // end the run: organisations already in the register can still be updated, and rows()
        // reports the kept message for each new one.
        try {
            insert_ = std::make_unique<db::Statement>(
                main_, mtx_,
                QStringLiteral("insert into OB_ORGANIZ (INN, COD, ID_RAION, ") + cols.join(QLatin1Char(',')) +
                    QStringLiteral(") values (:pINN, gen_id(GEN_OB_ORGANIZ, 1), :pID_RAION, ") +
                    params.join(QLatin1Char(',')) + QLatin1Char(')'));
            insert_->prepare();
        } catch (const db::Error& e) {
            insert_.reset();
            insertFailure_ = e.message();
        }
    }

    ~Copier()
    {
        // After a completed run only the staging transaction is still open. After an exception
        // this undoes register writes made since the last retaining commit. Nothing may be thrown
        // out of a destructor, least of all while another exception is unwinding.
        try {
            if (mtx_.active())
                mtx_.rollback();
            if (stx_.active())
                stx_.rollback();
        } catch (...) {
        }
    }

    void run()
    {
        const QString table = ip_ ? QStringLiteral("IP") : QStringLiteral("UL");
        // The INN list wins over the selection; with neither, nothing is copied and the counts
        // stay zero.
        if (!req_.inns.isEmpty()) {
            progress_.total = req_.inns.size();
            const int batch = ip_ ? kIpBatch : kUlBatch;
            // 130 entrepreneurs go as 60, 60 and 10. A stop in mid-batch still reaches the commit
            // below, so rows already written are kept.
            for (int from = 0; from < req_.inns.size() && !progress_.stopRequested; from += batch) {
                const QStringList piece = req_.inns.mid(from, batch);
                QStringList marks;
                QVariantMap params;
                for (int i = 0; i < piece.size(); ++i) {
                    marks << QStringLiteral(":I%1").arg(i);
                    params.insert(QStringLiteral("I%1").arg(i), piece[i]);
                }
                rows(QStringLiteral("select * from ") + table + QStringLiteral(" where INN in (") +
                         marks.join(QLatin1Char(',')) + QLatin1Char(')'),
                     params);
                // Makes the batch permanent while the transaction stays open for the prepared
                // statements to go on with.
                mtx_.commitRetaining();
            }
        } else if (!req_.selectSql.isEmpty()) {
            rows(req_.selectSql, req_.selectParams);
            mtx_.commitRetaining();
        }
        mtx_.commit();
    }

private:
    const Mapping* begin() const { return ip_ ? std::begin(kIpMap) : std::begin(kUlMap); }
    const Mapping* end() const { return ip_ ? std::end(kIpMap) : std::end(kUlMap); }
    std::vector<Mapping> mapping() const { return std::vector<Mapping>(begin(), end()); }

    QVariant organisationType(const QVariant& held, const QString& code)
    {
        // A non-zero type already in the register is kept and the classifier is not asked.
        // Otherwise the activity code decides, and a blank code, an unknown one or a type of zero
        // gives null.
        if (!held.isNull() && held.toInt() != 0)
            return held;
        if (code.trimmed().isEmpty())
            return {};
        classifier_->setParam(QStringLiteral("COD"), code.trimmed());
        classifier_->execute();
        QVariant t = classifier_->eof() ? QVariant() : classifier_->value(0);
        classifier_->close();
        if (t.isNull() || t.toInt() == 0)
            return {};
        return t.toInt();
    }

    void rows(const QString& sql, const QVariantMap& params)
    {
        db::Statement src(staging_, stx_, sql);
        for (auto it = params.begin(); it != params.end(); ++it)
            src.setParam(it.key(), it.value());
        const QString kindText = ip_ ? QStringLiteral("ИП") : QStringLiteral("ЮЛ");
        const QString dateColumn = ip_ ? QStringLiteral("DATE_ZAP") : QStringLiteral("DT_ABOUT");
        for (src.execute(); !src.eof() && !progress_.stopRequested; src.next()) {
            auto col = [&](const char* c) { return src.value(QString::fromLatin1(c)); };
            const QString inn = col("INN").toString().trimmed();
            res_.lastInn = inn;
            // Numbers the rows over the whole run, not per batch; the write errors name a row by
            // this number.
            const int n = ++res_.processed;
            progress_.processed = n;
            // The size of a selection is not counted beforehand, so total follows the rows read.
            if (req_.inns.isEmpty() && progress_.total < n)
                progress_.total = n;
            QString letter = ip_ ? QString() : QStringLiteral("U ");
            try {
                lookup_->setParam(QStringLiteral("INN"), inn);
                lookup_->execute();
                const bool exists = !lookup_->eof();
                const QVariant heldType = exists ? lookup_->value(0) : QVariant();
                const QDate stateDate = exists ? lookup_->value(1).toDate() : QDate();
                // Both values are taken before the close, which frees the statement for the next
                // row's look-up.
                lookup_->close();

                const QDate rowDate = col(dateColumn.toLatin1().constData()).toDate();
                // Only a strictly earlier staging date skips the row; equal dates are written
                // again, and a missing date on either side does not hinder writing. A skipped row
                // counts as processed, but neither as added nor as changed.
                if (exists && rowDate.isValid() && stateDate.isValid() && rowDate < stateDate)
                    continue; // the register knows a later state

                db::Statement* stmt = exists ? update_.get() : insert_.get();
                if (!ip_ && !exists)
                    letter = QStringLiteral("I ");
                // Caught below like any failed write, so only this row is lost.
                if (!stmt)
                    throw db::Error(insertFailure_);
                // The statement is reused from row to row, so values bound for an earlier one are
                // dropped first.
                stmt->clearParams();
                for (const Mapping& m : mapping()) {
                    const QString target = QString::fromLatin1(m.target);
                    QVariant v;
                    // Only the entrepreneurs' NAME is composed; that of legal entities has a
                    // source column and takes the general branch with its cut to 200.
                    if (target == QLatin1String("NAME") && !m.source)
                        v = entrepreneurShortName(col("FAM_RUK").toString(), col("NAME_RUK").toString(),
                                                  col("OTCH_RUK").toString());
                    else if (target == QLatin1String("VID"))
                        v = ip_ ? 6 : 4;
                    else if (target == QLatin1String("VID_ORGANIZ1"))
                        v = organisationType(heldType, col("OKVAD").toString());
                    else if (target == QLatin1String("VID_ORG_FORMA")) {
                        // A code that is no whole number is stored as null rather than as the 0
                        // that toInt() returns on failure.
                        bool ok = false;
                        const int f = col("KOD_OPF").toString().trimmed().toInt(&ok);
                        v = ok ? QVariant(f) : QVariant();
                    } else {
                        v = col(m.source);
                        // Null is left alone, since toString() would turn it into an empty text.
                        if (m.cut > 0 && !v.isNull())
                            v = v.toString().left(m.cut);
                    }
                    stmt->setParam(QStringLiteral("p") + target, v);
                }
                stmt->setParam(QStringLiteral("pINN"), inn);
                // The update has no such parameter: an organisation already registered keeps its
                // ID_RAION.
                if (!exists)
                    stmt->setParam(QStringLiteral("pID_RAION"), req_.department);
                stmt->execute();
                // Counted after execute(), so a refused row raises neither number.
                if (exists)
                    progress_.changed = ++res_.changed;
                else
                    progress_.added = ++res_.added;
            } catch (const db::Error& e) {
                writeLog(letter + kindText + QLatin1Char(':') + inn + QStringLiteral(" Er:") +
                         e.message());
                res_.writeErrors << QStringLiteral(" ") + kindText + QStringLiteral(":%1").arg(n);
            }
        }
    }

    const ExportRequest& req_;
    ExportProgress& progress_;
    ExportResult& res_;
    bool ip_;
    // Members are destroyed in reverse order: statements first, then transactions, then the
    // databases they refer to. Keep this order of declaration.
    db::Database staging_, main_;
    db::Transaction stx_, mtx_;
    std::unique_ptr<db::Statement> classifier_, lookup_, update_, insert_;
    QString insertFailure_;
};

} // namespace

ExportResult exportToRegister(const ExportRequest& req, ExportProgress& progress)
{
    ExportResult res;
    QElapsedTimer clock;
    clock.start();
    // stopRequested is not cleared here, so a stop asked for before the start holds and no row is
    // copied.
    progress.processed = 0;
    progress.added = 0;
    progress.changed = 0;
    progress.total = 0;
    try {
        // Lives inside the try block, so its destructor has rolled back open work before the
        // handler runs.
        Copier c(req, progress, res);
        c.run();
    } catch (const std::exception& e) {
        res.failure = QString::fromUtf8(e.what());
    }
    // Set before the log line below, because text() prints the elapsed time.
    res.elapsedMs = clock.elapsed();
    res.exportedAny = res.added + res.changed > 0;
    writeLog(QStringLiteral("-[экспорт ") +
             (req.kind == FileKind::LegalEntities ? QStringLiteral("ЮЛ") : QStringLiteral("ИП")) +
             QStringLiteral("] ") + res.text());
    return res;
}

} // namespace taxreg
