#pragma once
// A complete data root for one test: a main and a documents database made
// from the program's scripts (with the demonstration data when asked), the
// settings file pointing at them, the global state reset and the scripted
// message interface installed.
#include "platform/ui/messages.h"

#include <QString>
#include <QTemporaryDir>
#include <QVariant>
#include <QVariantMap>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <thread>

class QDialog;
class TDataModule1;

namespace testing_support {

// Copies the main database made from the program's scripts (with the
// demonstration department when asked) to path, writable.
void copyMainTemplate(bool demo, const QString& path);

// The first column of the first row (invalid when there is none) read through
// a connection of its own: what another user of the database sees.
QVariant seenElsewhere(TDataModule1& dm, const QString& sql, const QVariantMap& params = {});
// Another user's work on the same database, through a connection of its own:
// a row of table (found by key) edited and saved the way a window saves it
// (only the columns changed are written, a conflicting save refused), and
// statements run in one write transaction and committed.
void savedElsewhere(TDataModule1& dm, const QString& table, const QVariantMap& key, const QVariantMap& values);
void writtenElsewhere(TDataModule1& dm, const QStringList& sql, const QVariantMap& params = {});

// Another user's write in progress: the statements run on a connection of
// its own, in a thread of its own, and their rows stay locked until hold has
// passed or release() is called, whichever comes first; then the write is
// committed. The constructor returns once the rows are locked; the
// destructor waits for the commit.
class WrittenElsewhereInProgress {
public:
    WrittenElsewhereInProgress(TDataModule1& dm, const QStringList& sql, const QVariantMap& params,
                               std::chrono::milliseconds hold);
    ~WrittenElsewhereInProgress();
    WrittenElsewhereInProgress(const WrittenElsewhereInProgress&) = delete;
    WrittenElsewhereInProgress& operator=(const WrittenElsewhereInProgress&) = delete;
    void release();

private:
    std::promise<void> release_;
    bool released_ = false;
    std::thread worker_;
};

class AppEnv {
public:
    explicit AppEnv(bool demo = true);
    ~AppEnv();
    QString root() const { return dir_.path(); }
    QString mainPath() const;
    QString docsPath() const;
    QString iniPath() const;
    // Rewrites kestor.ini's [Region] Region.
    void setRegion(int code);
    // Creates the data module and loads the settings (as the program's start does).
    TDataModule1& startDataModule();
    TDataModule1* dataModule() const { return dm_.get(); }

    // On the started data module's main database: the first value of a
    // selection on the reading transaction (invalid when there is no row),
    // and a statement without parameters (DDL, SET GENERATOR) committed.
    QVariant value(const QString& sql, const QVariantMap& params = {});
    void execRaw(const QString& sql);
    ui::ScriptedMessages& messages() { return *messages_; }

    // The demonstration department and its passwords.
    static constexpr int kDemoRaion = 123001;
    static constexpr const char* kAdminPassword = "admin";
    static constexpr const char* kInspectorPassword = "1111";

    // Drivers for the identification dialog shown through ui::messages().exec:
    // types a password and presses "OK" (as many times as given), or leaves with "Выход".
    static std::function<int(QDialog*)> typePassword(const char* password, int times = 1);
    static std::function<int(QDialog*)> closePasswordDialog();

private:
    QTemporaryDir dir_;
    std::unique_ptr<ui::ScriptedMessages> messages_;
    ui::Messages* previous_ = nullptr;
    std::unique_ptr<TDataModule1> dm_;
};

} // namespace testing_support
