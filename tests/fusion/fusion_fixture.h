#pragma once
// A department database (the demonstration department), a common database
// made from the same scripts, and an archive folder: what a merge needs.
#include "fusion/run.h"
#include "platform/db/database.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <QVariantMap>
#include <gtest/gtest.h>
#include <map>

// Readable texts in test failures.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace testing_support {

class FusionFixture : public ::testing::Test {
protected:
    static constexpr int kDept = 123001;

    void SetUp() override;
    void TearDown() override;

    QTemporaryDir root;
    QString deptPath, commonPath, archives;
    db::Database dept, common;

    void exec(db::Database& d, const QString& sql, const QVariantMap& params = {});
    QVariant scalar(db::Database& d, const QString& sql, const QVariantMap& params = {});

    // Writes the department's change set as if exported at that time and
    // puts its archive into the archive folder; the archive's path.
    QString exportDepartment(const QDateTime& exported, db::Database* from = nullptr, int code = kDept,
                             const QList<int>& departments = {});
    // The department's whole-database archive, as exported at that time, in
    // the archive folder under its own name or the one given; without its
    // manifest (as an older writer sent it) when asked. The archive's path.
    QString exportWhole(const QDateTime& exported, const QString& name = {}, bool manifest = true);
    // A change set written by hand: the head, then the items as given.
    static QByteArray changeSet(int sender, const QDateTime& exported, const QByteArray& items);
    // An item of OB_ACT of a department with a note.
    static QByteArray actItem(int raion, int uni, const QString& note);
    // Packs xml into the archive folder under name (the member named after it).
    QString putArchive(const QString& name, const QByteArray& xml);

    // The settings of a run over the common database and the archive folder.
    fusion::RunSettings settings() const;
    // Rows of one write a run sends in one exchange (0: as suits the connection).
    int writeRows = 0;
    // Runs a merge on this thread, of the days given (0: all) and with or
    // without the synchronisation asked; fails the test when it cannot connect.
    std::unique_ptr<fusion::MergeRun> runMerge(int days = 0, bool synchronise = false);

    // The rows of the department in the exchanged tables, as text, by table.
    // Department texts as they can travel (characters XML cannot carry as blanks).
    std::map<QString, QStringList> departmentRows(db::Database& d, int code, bool asSent);
    // A digest of everything the merge may write: the exchanged tables, the
    // journal and the deletion orders (their numbers and the run times aside).
    QString digest(db::Database& d);

    // The files of a folder below the archive folder ("" for itself).
    QStringList filesIn(const QString& sub = {}) const;
    QString today() const;
    // The runs' private folders in the temporary area (each test has its own).
    QStringList privateFolders() const;

private:
    QByteArray oldTmp_;
};

} // namespace testing_support
