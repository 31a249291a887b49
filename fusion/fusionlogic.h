#pragma once
// What the merge tool's window does, without a screen: its start with the
// settings database, the settings and their choices, the log of past runs,
// the merge run on a worker thread with its display, and closing.
#include "fusion/journal.h"
#include "fusion/run.h"
#include "fusion/settingsbase.h"

#include <QObject>
#include <QStringList>
#include <QTimer>
#include <memory>

class QThread;

namespace fusion {

// Texts of the merge tab.
struct Display {
    QString status = QStringLiteral("Действие не выбрано");
    QString spinner;
    bool running = false;     // the button and the settings are disabled
    bool gaugeShown = false;
    int gaugeMax = 0, gaugeValue = 0;
    QString files, errors, fkErrors, critical, processed, inserted, updated, deleted;
    QString operation, table;
    QStringList log;          // the log list of the current run
};

class FusionLogic : public QObject {
    Q_OBJECT
public:
    explicit FusionLogic(QObject* parent = nullptr);
    ~FusionLogic() override;

    // Connects the settings database (made when missing). False after the
    // message "Не могу присоединится к базе модуля!": the program ends.
    bool start();

    const Settings& settings() const { return settings_; }
    // Each change is stored at once.
    void setCommonDatabase(const QString& path); // refuses the tool's own settings database
    void setArchiveFolder(const QString& folder);
    void setDays(int days);
    void setOneBackup(bool on);
    bool synchronisation = false; // "Режим синхронизации данных": not stored

    // The file dialog beside the common database's path, the folder dialog
    // beside the archive folder.
    void chooseCommonDatabase();
    void chooseArchiveFolder();

    // The log of past runs (newest first) and the chosen row.
    const std::vector<LogRow>& logRows() const { return logRows_; }
    void reloadLog();
    // "Удалить": asks, then deletes the row.
    void deleteLog(int row);
    // "Сохранить": writes the row's log to "лог_<UNI>.txt" in the archive folder and opens it.
    void saveLog(int row);

    // "Выполнить слияние": the checks, then the run on its own thread.
    void startRun();
    int runState() const { return state_; }
    const Display& display() const { return display_; }

    // The window asks before it closes: false while a run goes on (the user
    // may ask it to stop after the current archive).
    bool mayClose();
    // A request from outside to end the program: a run stops after the
    // current archive and logs itself, then every event loop ends.
    void terminate();

    // The merge journal of the common database: a department's entries,
    // and their removal (an administrator's password asked, then the
    // removal confirmed twice). False when nothing was removed.
    std::vector<JournalEntry> journal(int department);
    bool clearJournal(int department);

    // Opens a saved log (the desktop's program); replaceable in tests.
    std::function<void(const QString&)> openFile;

signals:
    void changed();      // the display or the settings changed
    void logChanged();   // the log of past runs changed
    void runFinished();

private:
    void store();
    void onProgress(const RunSnapshot& s);
    void onFinished();
    void showCounters(const Counters& c, qint64 repaired);
    void tick();
    db::ConnectParams commonParams() const;

    std::unique_ptr<SettingsBase> base_;
    Settings settings_;
    std::vector<LogRow> logRows_;
    Display display_;
    int state_ = 0;
    std::unique_ptr<MergeRun> run_;
    QThread* thread_ = nullptr;
    QTimer spinner_;
    int spin_ = 0;
    bool terminating_ = false;
};

// A message box with a caption of the tool's own (the shared information box
// carries the main program's caption).
void fusionBox(const QString& caption, const QString& text, bool error = false);

} // namespace fusion
