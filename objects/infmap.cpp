/*
 * Fills the information card workbook for the objects of a register query and runs that job on a
 * worker thread. readCard collects the listed keys and gathers one CardRow per key in memory;
 * writeRows and writeNote then put them into the workbook. A printout goes from prepareShow
 * through the first tick to startPrnt and start, whose worker reads, writes and saves, then
 * reports back through queued calls tagged with the run number. The buttons and the worker meet
 * only in the atomic flags: a button raises cancel or stop, and the worker looks at them between
 * objects and between departments. The window closes from a later tick, once done is set.
 */
#include "objects/infmap.h"

#include "documents/datamodule3.h"
#include "platform/db/statement.h"
#include "platform/office/desktop.h"
#include "platform/office/xlsx.h"
#include "platform/text/russian_text.h"
#include "platform/ui/messages.h"
#include "shell/datamodule.h"
#include "shell/global.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QSet>
#include <QThread>
#include <cmath>

namespace infmap {

// ---------------------------------------------------------------- texts

QString startQuestion(qint64 listed)
{
    // Russian nouns take three forms after a number, as with 1, 2 and 5, so all three are passed.
    return QStringLiteral("Вы вошли в меню печати информационной карты 1го приложения. Выбрано ") +
           rutext::CountWithWords(listed, QStringLiteral("объект"), QStringLiteral("объекта"), QStringLiteral("объектов")) +
           QStringLiteral(". Операция может занять несколько минут, желаете продолжить?");
}

// ---------------------------------------------------------------- the clock

QString Clock::tick()
{
    // The 60th second turns into a minute here, so seconds stays within 0 to 59. From 1 min 59 s
    // the text is "2мин", and the next tick gives "2мин 1сек".
    if (seconds == 59) {
        ++minutes;
        seconds = 0;
        return QString::number(minutes) + QStringLiteral("мин");
    }
    ++seconds;
    if (minutes > 0)
        return QString::number(minutes) + QStringLiteral("мин ") + QString::number(seconds) + QStringLiteral("сек");
    return QString::number(seconds) + QStringLiteral("сек");
}

int remainingEstimate(int total, int elapsedSeconds, int done)
{
    if (done <= 0)
        return 0;
    // Assumes the remaining objects take as long on average as those done: 20 of 100 in 30 s gives
    // 100 * 30 / 20 - 30 = 120 s. Computing in double keeps the product from overflowing an int on
    // a long list.
    const double e = double(total) * elapsedSeconds / done - elapsedSeconds;
    return int(std::llround(e));
}

QString remainingText(int estimate)
{
    // Unlike Clock::tick, a whole minute keeps its zero seconds: 120 gives "2мин 0сек", 125 gives
    // "2мин 5сек", and 0 gives "0сек".
    const int minutes = estimate / 60;
    const int seconds = estimate % 60;
    if (minutes <= 0)
        return QString::number(seconds) + QStringLiteral("сек");
    return QString::number(minutes) + QStringLiteral("мин ") + QString::number(seconds) + QStringLiteral("сек");
}

QString processedText(int done, int total) { return QString::number(done) + QLatin1Char('/') + QString::number(total); }

// ---------------------------------------------------------------- one object's row

QString headText(const QString& rukov, const QString& telefon)
{
    QString s = telefon.isEmpty() ? rukov : rukov + QStringLiteral(", ") + telefon;
    // Each character is replaced on its own, so a CR LF pair becomes two blanks.
    s.replace(QLatin1Char('\r'), QLatin1Char(' '));
    s.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return s;
}

QString inspectionText(int nom, const QDate& datBeg, const QDate& datF)
{
    // An invalid date becomes empty text while the punctuation around it stays, so number 5 begun
    // on 01.02.2024 without an end reads "№5 от 01.02.2024-".
    auto date = [](const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : QString(); };
    return QStringLiteral("№") + QString::number(nom) + QStringLiteral(" от ") + date(datBeg) + QLatin1Char('-') +
           date(datF);
}

void writeRow(office::Xlsx& book, int row, const CardRow& c)
{
    // The two halves of the row are independent: an inspection can be found for a key whose object
    // row was not, and then A to F keep what the prepared row holds. Columns 7 and 8 are not
    // touched in either case.
    if (c.object) {
        book.setValue(kSheet, row, 1, c.department);
        book.setValue(kSheet, row, 2, c.objectName);
        book.setValue(kSheet, row, 3, c.ownership);
        book.setValue(kSheet, row, 4, headText(c.rukov, c.telefon));
        book.setValue(kSheet, row, 5, c.ognest);
        book.setValue(kSheet, row, 6, c.etag);
    }
    if (!c.inspected)
        return;
    book.setValue(kSheet, row, 9, inspectionText(c.nom, c.datBeg, c.datF));
    // Zero counts are written here as 0, unlike the counts by kind below, where a zero leaves the
    // cell as it is.
    book.setValue(kSheet, row, 10, c.prescriptions);
    book.setValue(kSheet, row, 11, c.cases);
    book.setValue(kSheet, row, 12, c.measures);
    // Index k stands for measure kind k + 1, so kind 1 goes to column 13 (M) and kind 13 to column
    // 25 (Y).
    for (int k = 0; k < kMeasureKinds; ++k) {
        if (c.byKind[size_t(k)] != 0)
            book.setValue(kSheet, row, kFirstMeasureColumn + k, c.byKind[size_t(k)]);
    }
}

int writeRows(office::Xlsx& book, const CardData& data, const std::function<bool(int)>& next)
{
    const int total = int(data.list.size());
    // Every object row takes the format of the prepared row: a copy of it
    // kept below the list serves the rows after the first.
    const int first = 1 + kRowOffset;
    // With 3 objects the list takes rows 6 to 8 and the spare copy goes to row 9. It has to be
    // made before the loop, because the first pass fills row 6 with data and later copies of that
    // row would carry the data along.
    const int spare = total + kRowOffset + 1;
    if (total > 1)
        book.copyRow(kSheet, first, spare);
    int n = 0;
    while (n < total) {
        const ObjectKey& k = data.list[size_t(n)];
        ++n;
        // n has already been advanced, so it is the object's number from 1; the first object uses
        // the prepared row itself and needs no copy.
        if (n > 1)
            book.copyRow(kSheet, spare, n + kRowOffset);
        // A key for which nothing was read still takes its formatted row, so the row numbers keep
        // matching the list. A key listed twice is written twice from the same CardRow.
        const auto row = data.rows.constFind(k);
        if (row != data.rows.constEnd())
            writeRow(book, n + kRowOffset, *row);
        // The question comes after the object is written, so an interrupted run ends on a whole
        // row and n counts it.
        if (next && !next(n))
            break;
    }
    // Reached after an early break too, so the helper row does not stay in the workbook.
    if (total > 1)
        book.deleteRows(kSheet, spare, 1);
    return n;
}

void writeNote(office::Xlsx& book, int written, int total)
{
    // The list stands on the object after the last one written (on the
    // last object when the list was written to its end).
    const int current = qMax(1, qMin(written + 1, total));
    // After 3 of 10 objects the current position is 4 and the note goes to row 11; after all 10 it
    // stays at 10 and goes to row 17. With nothing written the position is 1, which gives row 8.
    book.setValue(kNoteSheet, current + kNoteOffset, 1, kNote);
}

// ---------------------------------------------------------------- reading

size_t qHash(const ObjectKey& k, size_t seed) { return ::qHash(k.knd, seed) ^ ::qHash(k.raion, seed); }

namespace {

void bind(db::Statement& s, const QVariantMap& params)
{
    // Parameters the statement does not use are skipped, so one map can serve statements that
    // contain only some of them.
    for (auto it = params.constBegin(); it != params.constEnd(); ++it) {
        if (s.hasParam(it.key()))
            s.setParam(it.key(), it.value());
    }
}

ObjectKey keyOf(const db::Statement& s)
{
    // Relies on the column order of the keys statement in readCard: the department first, then the
    // object's number.
    return ObjectKey{s.value(0).toInt(), s.value(1).toString()};
}

} // namespace

CardData readCard(db::Database& db, db::Transaction& tr, const objreg::Query& q,
                  const std::function<bool()>& stopRequested, const std::function<void(int)>& listed)
{
    CardData d;
    // Besides answering, this records the outcome, so a caller that gets true only has to return
    // d. The rows gathered by then may be incomplete, and the worker writes rows only for the
    // outcome Ready.
    auto stopped = [&] {
        if (stopRequested && stopRequested()) {
            d.outcome = CardData::Stopped;
            return true;
        }
        return false;
    };
    QElapsedTimer clock;
    clock.start();

    // The keys in the list's order. The statement itself is only described:
    // its rows are read through a derived table that takes the two keys.
    {
        db::Statement list(db, tr, q.sql);
        // Preparing is enough to learn the result columns, so the names are checked without
        // running the query. Without both keys the derived table below could not be built.
        list.prepare();
        bool hasKnd = false, hasRaion = false;
        for (const db::Column& c : list.columns()) {
            hasKnd = hasKnd || c.name == QLatin1String("COD_IDENT");
            hasRaion = hasRaion || c.name == QLatin1String("ID_RAION");
        }
        if (!hasKnd || !hasRaion) {
            // Whether there are rows decides which message comes first.
            bind(list, q.params);
            list.execute();
            d.outcome = list.eof() ? CardData::Empty : CardData::NoKeyColumns;
            list.close();
            return d;
        }
    }
    {
        // The line breaks around the inner statement keep a line comment at its end from
        // swallowing the closing bracket.
        db::Statement keys(db, tr, QStringLiteral("select L.ID_RAION, L.COD_IDENT from (\n") + q.sql +
                                       QStringLiteral("\n) L"));
        bind(keys, q.params);
        for (keys.execute(); !keys.eof(); keys.next())
            d.list.push_back(keyOf(keys));
    }
    d.keysMs = clock.restart();
    if (d.list.empty()) {
        d.outcome = CardData::Empty;
        return d;
    }
    if (listed)
        listed(int(d.list.size()));
    if (stopped())
        return d;

    // Each source is read per department of the list with one statement
    // (prepared once) and matched to the listed objects here: along the
    // department's key this reads in order, where a join to the list would
    // look every row up one at a time.
    QSet<int> departments;
    // The sources return whole departments, so this set filters out the objects that are not in
    // the list. It also drops repeated keys, which d.list keeps.
    QSet<ObjectKey> inList;
    inList.reserve(qsizetype(d.list.size()));
    for (const ObjectKey& k : d.list) {
        departments.insert(k.raion);
        inList.insert(k);
    }
    d.rows.reserve(qsizetype(d.list.size()));
    // Runs a prepared statement once for each department and hands its rows to take; false means a
    // stop was asked for and the outcome is already set. The set has no fixed order, which does
    // not matter because everything gathered is keyed by department.
    auto perDepartment = [&](db::Statement& s, const std::function<void(int, db::Statement&)>& take) {
        for (const int raion : departments) {
            s.setParam(QStringLiteral("R"), raion);
            for (s.execute(); !s.eof(); s.next())
                take(raion, s);
            if (stopped())
                return false;
        }
        return true;
    };

    // A to F: the object (the lowest OBJCT_COD of a repeated number), its
    // department and its ownership.
    {
        db::Statement s(db, tr,
                        QStringLiteral("select A.COD_IDENT, A.OBJCT_COD, A.OBJCT_NAME, B.FULL_NAME, C.NAME as SOBSTV_NAME,"
                                       " A.RUKOV, A.TELEFON, A.OGNEST, A.ETAG"
                                       "\nfrom OBJCT A"
                                       "\nleft join DISP_RAION B on B.COD=A.ID_RAION"
                                       "\nleft join AGS_SOB C on C.COD=A.SOBSTV"
                                       "\nwhere A.ID_RAION=:R"));
        QHash<ObjectKey, qint64> chosen;
        if (!perDepartment(s, [&](int raion, db::Statement& s) {
                const ObjectKey k{raion, s.value(0).toString()};
                if (!inList.contains(k))
                    return;
                const qint64 cod = s.value(1).toLongLong();
                auto at = chosen.find(k);
                // The rows arrive in no particular order, so the lowest code seen so far is
                // remembered: after 12 a row with 7 replaces it, and after 7 a row with 12 is
                // skipped. A replacement sets every object field again, so nothing of the earlier
                // row remains.
                if (at != chosen.end() && *at <= cod)
                    return;
                chosen.insert(k, cod);
                CardRow& r = d.rows[k];
                r.object = true;
                r.objectName = s.value(2).toString();
                r.department = s.value(3).toString();
                r.ownership = s.value(4).toString();
                r.rukov = s.value(5).toString();
                r.telefon = s.value(6).toString();
                r.ognest = s.value(7);
                r.etag = s.value(8);
            }))
            return d;
    }

    // I: the latest completed fire-safety inspection (types 1, 2) of each
    // object, chosen here (the latest end, then the highest number).
    {
        db::Statement s(db, tr,
                        QStringLiteral("select P.COD_IDENT, D.UNI, D.NOM, D.DAT_BEG, D.DAT_F"
                                       "\nfrom PROV_OB D"
                                       "\njoin OB_PROV_TO_OBJCT P on P.ID_RAION=D.ID_RAION and P.UNI_PROVERKA=D.UNI"
                                       "\nwhere D.ID_RAION=:R and D.TIP_P in (1,2) and D.DAT_F is not null"
                                       " and D.TYP_NADZOR=1"));
        if (!perDepartment(s, [&](int raion, db::Statement& s) {
                const ObjectKey k{raion, s.value(0).toString()};
                if (!inList.contains(k))
                    return;
                const QDate datF = s.value(4).toDate();
                const int uni = s.value(1).toInt();
                CardRow& r = d.rows[k];
                // Inspections ending on the same day are told apart by UNI, not by the NOM that
                // gets printed: with equal ends, UNI 8 replaces UNI 5 whichever comes first. The
                // date is kept in the row and the UNI in inspectionOf, so both must be updated
                // together.
                if (r.inspected && (r.datF > datF || (r.datF == datF && d.inspectionOf.value(k) >= uni)))
                    return;
                r.inspected = true;
                r.nom = s.value(2).toInt();
                r.datBeg = s.value(3).toDate();
                r.datF = datF;
                // Also the link for the later steps, which find an object's prescriptions and
                // cases through this UNI.
                d.inspectionOf.insert(k, uni);
            }))
            return d;
    }

    // J to Y for those inspections: the object's prescriptions and their
    // measures, the inspection's administrative cases.
    {
        // The row of the object whose chosen inspection this is, if any.
        auto rowOf = [&d](int raion, int uni, const QString& knd) -> CardRow* {
            const ObjectKey k{raion, knd};
            const auto at = d.inspectionOf.constFind(k);
            if (at == d.inspectionOf.constEnd() || *at != uni)
                return nullptr;
            // The inspection step put this key into both hashes, so the lookup inserts nothing.
            // That matters because ofPrescription keeps these pointers: an insertion into d.rows
            // before the measures are counted could move the rows and leave the pointers dangling.
            return &d.rows[k];
        };
        // The prescriptions and measures are read as rows, not grouped:
        // counting them here spares the engine a sort of every row.
        QHash<std::pair<int, int>, CardRow*> ofPrescription; // (department, OB_PREDP.UNI)
        db::Statement predp(db, tr,
                            QStringLiteral("select R.UNI, R.UNI_PROVERKA, R.COD_IDENT_OBJCT, R.KOL_M"
                                           "\nfrom OB_PREDP R where R.ID_RAION=:R"));
        if (!perDepartment(predp, [&](int raion, db::Statement& s) {
                CardRow* r = rowOf(raion, s.value(1).toInt(), s.value(2).toString());
                if (!r)
                    return;
                ofPrescription.insert({raion, s.value(0).toInt()}, r);
                ++r->prescriptions;
                // Null amounts are skipped, so the sum stays null, not 0, until a real value
                // comes. Amounts 3, null and 4 give 7, the null variant counting as 0 in the first
                // addition.
                if (!s.value(3).isNull())
                    r->measures = r->measures.toLongLong() + s.value(3).toLongLong();
            }))
            return d;
        // The range in the condition also protects the array index below: kinds 1 to 13 become 0
        // to 12. Widening it requires raising kMeasureKinds as well.
        db::Statement measures(db, tr,
                               QStringLiteral("select W.PREDP, W.COD_MEROPR from AGS_WORK W where W.ID_RAION=:R"
                                              " and W.NAME is not null and W.COD_MEROPR between 1 and 13"));
        if (!perDepartment(measures, [&](int raion, db::Statement& s) {
                // A prescription that belongs to no chosen inspection yields a null pointer, and
                // its measure is not counted.
                if (CardRow* r = ofPrescription.value({raion, s.value(0).toInt()}))
                    ++r->byKind[size_t(s.value(1).toInt() - 1)];
            }))
            return d;
        QHash<std::pair<int, int>, qint64> perInspection;
        db::Statement cases(db, tr,
                            QStringLiteral("select X.UNI_PROVERKA, count(X.UNI)"
                                           "\nfrom OB_ADMPR X where X.ID_RAION=:R group by X.UNI_PROVERKA"));
        if (!perDepartment(cases, [&](int raion, db::Statement& s) {
                perInspection.insert({raion, s.value(0).toInt()}, s.value(1).toLongLong());
            }))
            return d;
        // Cases are counted per inspection, not per object, so objects that share an inspection
        // show the same number. An inspection without cases gets 0.
        for (auto it = d.inspectionOf.constBegin(); it != d.inspectionOf.constEnd(); ++it)
            d.rows[it.key()].cases = perInspection.value({it.key().raion, it.value()});
    }
    d.groupedMs = clock.elapsed();
    return d;
}

// ---------------------------------------------------------------- the run

Printout::Printout(QObject* parent) : QObject(parent) {}

Printout::~Printout()
{
    // The worker uses this object directly, so it must have ended before the members go. Nothing
    // is cancelled here: the wait lasts until the run finishes by itself.
    if (thread_) {
        thread_->wait();
        delete thread_;
    }
}

void Printout::joinWorker()
{
    if (!thread_)
        return;
    thread_->wait();
    delete thread_;
    thread_ = nullptr;
}

void Printout::waitForWorker()
{
    // The order matters: only after the thread has ended are all its reports in the queue, and
    // delivering them may already join and delete the thread, in which case the last call finds
    // nothing to do.
    if (thread_)
        thread_->wait();
    // The worker's last reports are queued to this thread.
    QCoreApplication::sendPostedEvents(this);
    joinWorker();
}

void Printout::prepareShow()
{
    // A run that was stopped may still be finishing its object: its flags
    // must not reach the new showing.
    waitForWorker();
    // Raised after the old reports were delivered; a report that carries another number is ignored
    // by the handlers. The flags are cleared only now because the worker sets done as its very
    // last step.
    ++run_;
    panelText = kWaitText;
    running = false;
    done = false;
    cancel = false;
    stop = false;
    clock_ = Clock{};
    minutes = 0;
    seconds = 0;
    estimate = 0;
    panelVisible = true;
    progress = 0;
    progressMax = 0;
    total_ = 0;
    processed.clear();
    elapsed.clear();
    remaining.clear();
    savedPath.clear();
    openedAfterSave = false;
    timerTag = 1;
    emit changed();
}

void Printout::tick()
{
    // Starting from the timer leaves the window one interval to appear with its waiting text
    // before the blank is fetched.
    if (timerTag == 1) {
        // The first tick starts the printout; the clock counts from the next.
        timerTag = 0;
        startPrnt();
        return;
    }
    // Checked before running, which is already false at this point. Taking the flag down makes the
    // close happen once.
    if (done) {
        done = false;
        panelVisible = false;
        emit changed();
        exitClicked();
        return;
    }
    if (!running)
        return;
    elapsed = clock_.tick();
    minutes = clock_.minutes;
    seconds = clock_.seconds;
    remaining = remainingText(estimate);
    emit changed();
}

void Printout::startPrnt()
{
    // Stays false on every refusal and on an error handled by the guard, so the window is closed
    // in one place below.
    bool started = false;
    ui::runGuarded([&] {
        if (!DataModule3 || !DataModule1)
            throw db::Error(QStringLiteral("Модуль бланков не создан"));
        Global.blanc_type_doc = QString::number(kBlankCode);
        QString path;
        try {
            DataModule3->DATASET_BLANC_REOPEN(path, TDataModule3::ModeByCode);
        } catch (const db::Abort&) {
            return; // said
        }
        if (!DataModule3->writeCurrentBlank(path))
            return; // "Закройте файл ..." said
        Job job;
        job.params = DataModule1->IBDatabase_main.params();
        job.source = source;
        job.blankPath = path;
        job.cancelledPath = documents::documentsFolder() + QLatin1Char('/') + kCancelledFileName;
        start(job);
        started = true;
    });
    if (!started)
        exitClicked();
}

void Printout::start(const Job& job)
{
    joinWorker();
    // The worker carries its own copy of the number, as run_ belongs to the main thread and can
    // move on.
    const quint64 run = run_;
    panelVisible = true;
    clock_ = Clock{};
    minutes = 0;
    seconds = 0;
    estimate = 0;
    // Running from here: a button pressed before the worker's first object
    // already finds the printout under way.
    running = true;
    emit changed();

    QPointer<Printout> self(this);
    // Hands a piece of work to the main thread's event loop, where it may touch the non-atomic
    // members and show messages. Calls are delivered in the order they were posted.
    auto post = [self](auto f) {
        QMetaObject::invokeMethod(
            self.data(), [self, f] {
                if (self)
                    f(*self);
            },
            Qt::QueuedConnection);
    };
    const std::function<void(int)> hook = afterObject;
    thread_ = QThread::create([this, job, run, post, hook] {
        QElapsedTimer clock;
        clock.start();
        qint64 readMs = 0;
        // running is cleared before the report goes out, so that exitClicked in onFailed closes
        // the window and does not turn into a cancel.
        auto fail = [&](const QString& text) {
            running = false;
            post([run, text](Printout& p) { p.onFailed(run, text); });
        };
        office::Xlsx book;
        QString error;
        if (!book.open(job.blankPath, &error)) {
            fail(QStringLiteral("Не удалось открыть файл ") + job.blankPath + QLatin1Char('\n') + error);
            return;
        }
        // The attachment and the transaction live only in the block below, so the database is
        // released before the slower work on the workbook begins.
        CardData data;
        try {
            db::Database db(job.params);
            db.connect();
            db::Transaction tr(db, db::ReadCommitted | db::RecVersion | db::ReadOnly);
            data = readCard(
                db, tr, job.source, [this] { return cancel.load() || stop.load(); },
                [post, run](int total) { post([run, total](Printout& p) { p.onTotal(run, total); }); });
            tr.commit();
            db.disconnect();
        } catch (const std::exception& e) {
            fail(ui::failureText(e));
            return;
        }
        // The clock was started before the workbook was opened, so the read time includes the
        // opening.
        readMs = clock.restart();
        if (data.outcome == CardData::Empty || data.outcome == CardData::NoKeyColumns) {
            fail(data.outcome == CardData::Empty ? kNothingToProcess : kNoKeyColumns);
            return;
        }

        const int total = int(data.list.size());
        int n = 0;
        QElapsedTimer shown;
        shown.start();
        // A run stopped while reading skips the rows, yet still goes on to the note and the saving
        // with n = 0.
        if (data.outcome == CardData::Ready) {
            n = writeRows(book, data, [&](int i) {
                // The elapsed time comes from the window's timer, so until its first tick after
                // the start the estimate is 0.
                estimate = remainingEstimate(total, minutes * 60 + seconds, i);
                // Reports are held to one in about 40 ms, since one per object could flood the
                // main thread's queue; the last object is reported regardless.
                if (shown.elapsed() >= 40 || i == total) {
                    post([run, i](Printout& p) { p.onProgress(run, i); });
                    shown.restart();
                }
                if (hook)
                    hook(i);
                if (cancel || stop)
                    return false;
                // The rest of the program keeps its share of the processor.
                QThread::yieldCurrentThread();
                return true;
            });
            // After an early end the last report may have been held back, so the true count is
            // sent once more.
            post([run, n](Printout& p) { p.onProgress(run, n); });
        }
        writeNote(book, n, total);

        QString saved;
        bool toOpen = false;
        QString failure;
        // A cancelled run goes to its own file and is not opened. A stopped run takes the other
        // branch: it is saved to the blank's file and opened like a complete one.
        if (cancel) {
            if (book.saveAs(job.cancelledPath, &error))
                saved = job.cancelledPath;
            else
                failure = QStringLiteral("Не удалось сохранить файл ") + job.cancelledPath + QLatin1Char('\n') + error;
        } else if (book.save(&error)) {
            saved = job.blankPath;
            toOpen = true; // by the main thread, as the desktop wants it
        } else {
            failure = QStringLiteral("Не удалось сохранить файл ") + job.blankPath + QLatin1Char('\n') + error;
        }
        const qint64 writeMs = clock.elapsed();
        // Cleared before done is set: if a tick saw done while running was still true, exitClicked
        // would cancel instead of closing.
        running = false;
        if (!failure.isEmpty())
            post([failure](Printout&) { ui::messages().warning(failure); });
        // Sent after a failed save too, with an empty path, so that the thread is joined in that
        // case as well.
        post([run, saved, toOpen, readMs, writeMs](Printout& p) { p.onFinished(run, saved, toOpen, readMs, writeMs); });
        done = true;
    });
    thread_->start(QThread::LowPriority);
}

void Printout::onTotal(quint64 run, int total)
{
    if (run != run_)
        return;
    total_ = total;
    progressMax = total;
    processed = processedText(0, total);
    emit changed();
}

void Printout::onProgress(quint64 run, int n)
{
    if (run != run_)
        return;
    progress = n;
    processed = processedText(n, total_);
    emit changed();
}

void Printout::onFailed(quint64 run, const QString& text)
{
    // Joining comes before the check of the run number, so the thread object is released even when
    // the report itself is out of date. The wait is short, as the report is among the worker's
    // last steps.
    joinWorker();
    if (run != run_)
        return;
    ui::messages().spravka(text);
    exitClicked();
}

void Printout::onFinished(quint64 run, const QString& saved, bool open, qint64 rMs, qint64 wMs)
{
    joinWorker();
    if (run != run_)
        return;
    savedPath = saved;
    // The file is opened only when the worker asked for it. The window is not closed here; the
    // next tick does that on finding done set.
    openedAfterSave = open && office::openInDefaultProgram(saved);
    readMs = rMs;
    writeMs = wMs;
}

void Printout::cancelClicked()
{
    if (!running) {
        ui::messages().spravka(kNotRunning);
        return;
    }
    panelText = kFinishingText;
    // The window does not close at once: done is left to the worker, so the closing tick comes
    // after the file has been saved.
    cancel = true;
    running = false;
    panelVisible = false;
    emit changed();
}

void Printout::stopClicked()
{
    if (!running) {
        ui::messages().spravka(kNotRunning);
        return;
    }
    panelText = kFinishingText;
    stop = true;
    running = false;
    // Set here without waiting for the worker, so the next tick closes the window while the worker
    // is still saving; the file is opened later by onFinished.
    done = true;
    emit changed();
}

void Printout::exitClicked()
{
    // Leaving during a run counts as a cancel. The tick that later finds done comes back here with
    // running false and closes the window.
    if (running) {
        cancelClicked();
        return;
    }
    timerTag = 0;
    emit closeRequested();
}

} // namespace infmap
