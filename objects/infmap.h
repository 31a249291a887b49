#pragma once
// The information card (blank 46) without a screen: what is read for the
// objects of the register's list, how one object's row is written, the
// timer texts, and the run on a worker thread with its own attachment and
// its own workbook. The window (infmapform.h) only binds and forwards.
//
// Reading does not run statements per object: the register's statement
// gives the listed keys in its order, and a few statements per department of
// the list (the objects with their department and ownership, the completed
// fire-safety inspections, the prescriptions, the measures by kind, the
// administrative cases) are matched to them in memory. The rows are then
// written in the list's order, one object at a time, so that "Отменить" and
// "Остановить и открыть обработанное" take effect between objects.
#include "objects/objectregister.h"
#include "platform/db/database.h"

#include <QDate>
#include <QHash>
#include <QObject>
#include <QString>
#include <QVariant>
#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class QThread;

namespace office {
class Xlsx;
}

namespace infmap {

// ---------------------------------------------------------------- texts

inline const QString kCaption = QStringLiteral("Печать информационной карты");
inline const QString kWaitText = QStringLiteral("Ждите, информация обрабатывается");
inline const QString kFinishingText = QStringLiteral("Завершение обработки...");
inline const QString kQuestionCaption = QStringLiteral("Информация");
inline const QString kNothingToProcess = QStringLiteral("Объектов для обработки не найдено.");
inline const QString kNoKeyColumns =
    QStringLiteral("Ошибка выполнения SQL запроса. Поля COD_IDENT и ID_RAION не найдены!");
inline const QString kNotRunning =
    QStringLiteral("Объектов для отображения не найдено. Закройте форму и повторите попытку!");
inline const QString kNote = QStringLiteral(
    "* Примечание: По результатам обобщения информации указать фактическое состояние объектов в целом.");
// Where "Отменить" leaves what was written, in the documents folder.
inline const QString kCancelledFileName = QStringLiteral("InfMap_p1_xls.xlsx");

constexpr int kBlankCode = 46;
// The n-th object (from 1) goes to row n + kRowOffset of sheet 1.
constexpr int kRowOffset = 5;
constexpr int kSheet = 1;
// The closing note: column A of sheet 3, kNoteOffset rows below the list's row.
constexpr int kNoteSheet = 3;
constexpr int kNoteOffset = 7;
// Measures of kinds 1 to 13 go to columns M to Y.
constexpr int kMeasureKinds = 13;
constexpr int kFirstMeasureColumn = 13; // M

// "Вы вошли в меню печати ... Выбрано <n объектов>. Операция может занять ..."
QString startQuestion(qint64 listed);

// ---------------------------------------------------------------- the clock

// The elapsed time as the window's timer counts it, one tick a second.
struct Clock {
    int minutes = 0;
    int seconds = 0;
    // One second more; returns the text: minutes + "мин" on a whole minute,
    // minutes + "мин " + seconds + "сек" after the first minute, else
    // seconds + "сек".
    QString tick();
    int totalSeconds() const { return minutes * 60 + seconds; }
};

// The remaining seconds: total × elapsed ÷ done − elapsed, to the nearest
// second (0 before the first object is done).
int remainingEstimate(int total, int elapsedSeconds, int done);
// (e mod 60) + "сек" under a minute, else (e ÷ 60) + "мин " + (e mod 60) + "сек".
QString remainingText(int estimate);
// n + "/" + total.
QString processedText(int done, int total);

// ---------------------------------------------------------------- one object's row

struct CardRow {
    bool object = false;         // the OBJCT row was found
    QString department;          // A: DISP_RAION.FULL_NAME
    QString objectName;          // B
    QString ownership;           // C: AGS_SOB.NAME
    QString rukov, telefon;      // D
    QVariant ognest;             // E
    QVariant etag;               // F
    bool inspected = false;      // a completed fire-safety inspection (types 1, 2) exists
    int nom = 0;
    QDate datBeg, datF;
    qint64 prescriptions = 0;    // J
    qint64 cases = 0;            // K
    QVariant measures;           // L: sum of KOL_M (null without prescriptions)
    std::array<qint64, kMeasureKinds> byKind{}; // M..Y, 0: not written
};

// D: RUKOV + ", " + TELEFON (RUKOV alone without a telephone), every
// carriage return and line feed a blank.
QString headText(const QString& rukov, const QString& telefon);
// I: "№" + NOM + " от " + DAT_BEG + "-" + DAT_F, dates as dd.MM.yyyy.
QString inspectionText(int nom, const QDate& datBeg, const QDate& datF);
// The row of an object into sheet 1, row r: A to F, and I to Y after an inspection.
void writeRow(office::Xlsx& book, int row, const CardRow& c);

// ---------------------------------------------------------------- reading

struct ObjectKey {
    int raion = 0;
    QString knd;
    bool operator==(const ObjectKey&) const = default;
};
size_t qHash(const ObjectKey& k, size_t seed = 0);

// The list's keys in its order, and what the card writes for each key.
struct CardData {
    enum Outcome { Ready, Empty, NoKeyColumns, Stopped };
    Outcome outcome = Ready;
    std::vector<ObjectKey> list;
    QHash<ObjectKey, CardRow> rows;
    // The chosen inspection (PROV_OB.UNI) of each inspected object.
    QHash<ObjectKey, int> inspectionOf;
    // Time spent reading.
    qint64 keysMs = 0, groupedMs = 0;
};

// Reads the card's data for the list of q through the attachment and
// transaction given: first the keys in the list's order (the statement as a
// derived table; reported through listed), then per department of the list
// the objects, the completed inspections, the prescriptions, the measures
// and the cases, each with one statement. stopRequested, asked between
// statements, ends the reading early (outcome Stopped).
CardData readCard(db::Database& db, db::Transaction& tr, const objreg::Query& q,
                  const std::function<bool()>& stopRequested = {},
                  const std::function<void(int)>& listed = {});

// Writes the objects of data in the list's order from row 6, each row first
// given the format of the prepared row 6; after each object next(n) says
// whether to go on. Returns how many were written.
int writeRows(office::Xlsx& book, const CardData& data, const std::function<bool(int)>& next = {});
// The closing note on sheet 3, column A, at the list's current row + 7.
void writeNote(office::Xlsx& book, int written, int total);

// ---------------------------------------------------------------- the run

// What a printout works on, taken on the main thread at its start.
struct Job {
    db::ConnectParams params;   // the main database, for the worker's own attachment
    objreg::Query source;       // the register's statement
    QString blankPath;          // the written blank: filled, saved and opened
    QString cancelledPath;      // documents folder + "/InfMap_p1_xls.xlsx"
};

// The window's state and the worker. All public members except the atomics
// belong to the main thread; the worker reads and writes only the atomics
// and reports everything else through queued calls.
class Printout : public QObject {
    Q_OBJECT
public:
    explicit Printout(QObject* parent = nullptr);
    ~Printout() override;

    // ---- values shared with the worker (each written by one side only)
    std::atomic<bool> running{false}, done{false}, cancel{false}, stop{false};
    std::atomic<int> minutes{0}, seconds{0}; // written by the timer
    std::atomic<int> estimate{0};            // written by the worker

    // ---- what the window shows
    QString panelText;
    bool panelVisible = false;
    QString processed, elapsed, remaining;
    int progressMax = 0;
    int progress = 0;
    // The timer's tag: 1 until the first tick has started the printout.
    int timerTag = 0;
    // The list to print: the register's statement when the printout was asked for.
    objreg::Query source;

    // Showing the window: a run still finishing is waited for, the flags and
    // counters cleared, the panel shown with the waiting text, the texts
    // emptied, the progress at 0 and the timer's tag 1.
    void prepareShow();
    // One timer tick: StartPrnt on the first, the close when done, and
    // while running the elapsed and remaining times.
    void tick();
    // The blank is fetched and written by the caller (startPrinting); this
    // starts the worker on it.
    void start(const Job& job);
    // StartPrnt: blank 46 by code, written to its file (a file open
    // elsewhere is refused), the worker started over `source`; any refusal
    // presses "Выйти".
    void startPrnt();

    // The buttons.
    void cancelClicked();  // "Отменить"
    void stopClicked();    // "Остановить и открыть обработанное"
    void exitClicked();    // "Выйти"

    // Whether a worker thread exists (it may still be finishing after the
    // window closed).
    bool workerAlive() const { return thread_ != nullptr; }
    // Waits for the worker and takes its queued reports (tests, shutdown).
    void waitForWorker();

    // Called on the worker thread after each written object with its number
    // (tests use it to press a button at a known place). Set before start.
    std::function<void(int)> afterObject;
    // What the last run did with the workbook: the file saved ("" when none).
    QString savedPath;
    bool openedAfterSave = false;
    // Read and write times of the last run, in ms.
    qint64 readMs = 0, writeMs = 0;

signals:
    // Anything shown changed.
    void changed();
    // "Выйти" closes the window: the timer stops and the window hides.
    void closeRequested();

private:
    void onTotal(quint64 run, int total);
    void onProgress(quint64 run, int n);
    void onFailed(quint64 run, const QString& text);
    void onFinished(quint64 run, const QString& saved, bool opened, qint64 readMs, qint64 writeMs);
    void joinWorker();

    QThread* thread_ = nullptr;
    quint64 run_ = 0;
    int total_ = 0;
    Clock clock_;
};

} // namespace infmap
