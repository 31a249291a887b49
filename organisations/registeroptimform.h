#pragma once
// "Оптимизация реестра ЮЛ/ИП" (TfrmOptim): the four options, the log, the
// stage and counter texts, the progress bar and the base optimisation's
// stages. OptimWindowLogic runs the steps on a low-priority worker thread
// with an attachment of its own and hands the display over by queued
// signals; the form binds them.
#include "organisations/registeroptim.h"
#include "platform/ui/teardown.h"

#include <QDialog>
#include <QObject>
#include <QStringList>
#include <memory>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QThread;
struct OpenContext;

namespace organisations {

inline const QString kWaitForOptimisation =
    QStringLiteral("Во избежании сбоя корректной работы КЕСТОР дождитесь окончания процесса");
inline const QString kNoRights = QStringLiteral("У Вас недостаточно прав");

// The departments whose organisations the optimisation may change: the
// subordinate departments in a regional database, else the own one.
QList<int> optimisationDepartments();

class OptimWindowLogic : public QObject {
    Q_OBJECT
public:
    OptimWindowLogic(db::ConnectParams main, QList<int> departments, QObject* parent = nullptr);
    ~OptimWindowLogic() override;

    // "Выполнить оптимизацию": the identification dialog, then the worker
    // for an identified administrator; "У Вас недостаточно прав" otherwise.
    // Whether the run started.
    bool start(const OptimOptions& options);
    bool running() const { return thread_ != nullptr; }

    // Asked when the window is to close: false while the run goes on (the
    // wait text is said by itself); otherwise a non-empty summary is shown
    // and cleared.
    bool mayClose();
    const QString& summary() const { return s_; }

    // The display as the run left it.
    const QStringList& log() const { return log_; }
    const QString& stage() const { return stage_; }
    const QString& counter() const { return counter_; }
    int progress() const { return progress_; }
    const QList<int>& ticks() const { return ticks_; }

signals:
    void logged(const QString& line);
    void staged(const QString& text);
    void counted(const QString& text);
    void progressed(int value);
    void ticked(int stage);
    void runningChanged(bool running);
    // The run has ended (its thread gone); the window closes.
    void finished();

private:
    void onFinished(const QString& summary, const QString& error);

    db::ConnectParams main_;
    QList<int> departments_;
    QThread* thread_ = nullptr;
    QString s_;
    QStringList log_;
    QString stage_, counter_;
    int progress_ = 0;
    QList<int> ticks_;
};

} // namespace organisations

class TfrmOptim : public QDialog {
    Q_OBJECT
public:
    TfrmOptim(db::ConnectParams main, QList<int> departments, QWidget* parent = nullptr);
    ~TfrmOptim() override { ui::silenceChildren(this); }

    organisations::OptimWindowLogic& logic() { return logic_; }
    organisations::OptimOptions options() const;

    QLineEdit* Edit1;          // the main database
    QGroupBox* GroupBox1;      // "Варианты оптимизации"
    QCheckBox* CheckBox1;      // step 1
    QCheckBox* CheckBox2;      // step 2
    QCheckBox* CheckBox3;      // step 3
    QCheckBox* CheckBox4;      // step 4
    QPushButton* Button1;      // "Выполнить оптимизацию"
    QListWidget* ListBox1;     // the log
    QLabel* Label2;            // the stage text
    QLabel* Label3;            // the counter text
    QProgressBar* ProgressBar1;
    QGroupBox* GroupBox2;      // "Стадии базовой оптимизации"
    QCheckBox* Stage[4];

    // Closing is refused while the run goes on; otherwise the summary is shown.
    void done(int r) override;

private:
    organisations::OptimWindowLogic logic_;
};

void registerRegisterOptimisationWindow();
