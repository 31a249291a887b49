#pragma once
// The environment of the report tests: the demonstration databases (blank 21
// among the system blanks) where every object card has a copied card under its
// code (tests/support/copiedcards.h), the data module and the documents data module,
// the inspector "1111" (Петренко) identified, the documents folder inside
// the test's data root, the desktop's opening of files recorded instead of
// done, and the program's clock fixed on Friday 16.05.2014.
#include "documents/datamodule3.h"
#include "platform/db/statement.h"
#include "reports/builders.h"
#include "shell/clock.h"
#include "tests/support/appenv.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <ostream>
#include <vector>

class TDataModule1;

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os)
{
    *os << '[' << l.join(QStringLiteral(" | ")).toStdString() << ']';
}
inline void PrintTo(const QDate& d, std::ostream* os) { *os << d.toString(QStringLiteral("dd.MM.yyyy")).toStdString(); }

namespace reptest {

constexpr int kDemo = 123001;
inline const QDate kToday(2014, 5, 16);

// A progress box that remembers what it was asked to do.
class RecordingProgress : public reports::ReportProgress {
public:
    void showProgress() override
    {
        shown = true;
        ++showCount;
    }
    void hideProgress() override { shown = false; }
    bool progressShown() const override { return shown; }
    void setGaugePosition(int p) override
    {
        position = p;
        positions.push_back(p);
    }
    int gaugePosition() const override { return position; }
    int gaugeMaximum() const override { return maximum; }

    bool shown = false;
    int showCount = 0;
    int position = 0;
    int maximum = 100;
    std::vector<int> positions;
};

class ReportsTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    TDataModule1& dm() { return *dm_; }
    ui::ScriptedMessages& messages() { return env_->messages(); }
    QStringList spravki() const { return env_->messages().texts(ui::MessageKind::Spravka); }
    QStringList errors() const { return env_->messages().texts(ui::MessageKind::Error); }

    // A write committed at once.
    void exec(const QString& sql, const QVariantMap& params = {});
    // DDL as written, committed.
    void execRaw(const QString& sql);
    // The first value of a selection (invalid when there is no row).
    QVariant value(const QString& sql, const QVariantMap& params = {});
    // An insert of the given columns.
    void insert(const QString& table, const QVariantMap& columns);

    // The documents folder of the reports and the files the desktop was asked to open.
    QString docsFolder() const { return docsFolder_; }
    QStringList opened() const { return opened_; }
    // Makes the database a regional one (kind 3) over the given departments,
    // the flags as given (item 0 "Все районы", item 1 the own department).
    void makeRegional(const QList<int>& departments, const QStringList& flags);

    std::unique_ptr<testing_support::AppEnv> env_;
    TDataModule1* dm_ = nullptr;
    std::unique_ptr<TDataModule3> dm3_;
    std::unique_ptr<appclock::FixedNow> clock_;
    QString docsFolder_;
    QStringList opened_;
    std::function<bool(const QString&)> previousOpen_;
    QByteArray savedHome_, savedXdg_;
};

// ---- reading saved workbooks

// The value a saved workbook stores for a cell ("<v>" of the sheet's XML),
// nothing when it stores none.
std::optional<QString> storedCell(const QString& path, int sheet, const QString& cell);

} // namespace reptest
