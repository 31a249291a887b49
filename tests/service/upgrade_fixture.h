#pragma once
// Databases for the upgrade tests: a fresh pair made from the program's
// scripts, and a department database of build 27 made from it by taking
// away what the step sets add, with the payload files of a release.
#include "platform/db/database.h"
#include "platform/db/statement.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QTemporaryDir>
#include <QVariant>
#include <memory>

namespace upgrade_test {

constexpr int kDept = 123001;
inline const QString kOldVersion = QStringLiteral("v13.10(26):27");

// Everything the catalogue says of a database's own objects, one line per
// column, index, generator and trigger (positions left out).
QMap<QString, QString> catalogue(db::Database& d);
// The first column of every row, as text joined by "|" per row.
QStringList rows(db::Database& d, const QString& sql, const QVariantMap& params = {});
QVariant value(db::Database& d, const QString& sql, const QVariantMap& params = {});
void exec(db::Database& d, const QString& sql, const QVariantMap& params = {});

// The bytes of a small real .docx and a workbook (.xlsx content).
QByteArray docxBytes();
QByteArray workbookBytes(const QList<QStringList>& rows);

// Takes from a database pair made by the scripts what the step sets add:
// the department then carries build 27 (its DISP_RAION row is not touched).
void downgradeToBuild27(db::Database& main, db::Database& docs);
// Gives the database's stored routines back as the previous release made
// them (its numbering procedure a running counter for every table).
void restoreEarlierRoutines(db::Database& main);
// Takes from a database what the release before this one did not make at
// this build: the tables recording what a portable copy was built with, the
// triggers marking a case when its grounds, appeals or representations
// change in a copy, and the numbering that steps over cases' numbers.
void downgradeToPreviousRelease(db::Database& main);
// The payload files of a clean release, written into folder.
void writeCleanPayloads(const QString& folder);

class Fixture {
public:
    // oldBuild: make the database of build 27 (else leave the fresh one,
    // stamped with the program's version). stFrom: the first ST of the
    // fixture's articles.
    explicit Fixture(bool oldBuild = true, int stFrom = 2);
    ~Fixture();
    QString programDir() const { return dir_.path() + QStringLiteral("/GPN"); }
    QString payloadPath(const QString& name) const { return programDir() + QLatin1Char('/') + name; }
    db::Database& main() { return *main_; }
    db::Database& docs() { return *docs_; }
    // Writes the payload files of a clean release.
    void writePayloads();
    void writeFile(const QString& name, const QByteArray& bytes);
    // The fresh databases to compare with (made once per process).
    static db::ConnectParams freshMain();
    static db::ConnectParams freshDocs();
    QByteArray storedDocument; // what the fixture's DOCUMENT row and blanks hold

private:
    QTemporaryDir dir_;
    std::unique_ptr<db::Database> main_, docs_;
};

} // namespace upgrade_test
