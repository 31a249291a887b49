#pragma once
// A data root with a fresh staging database (XML.GDB) for the register
// import's tests: the base tables from the program's script, brought up to
// date by the module's upgrade, and an import folder to drop files into.
#include "organisations/staging.h"
#include "platform/db/database.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <QVariant>
#include <QVariantMap>

namespace stagingtest {

// windows-1251 bytes of a text; "?" for a character the code page lacks.
QByteArray cp1251(const QString& text);
// A valid INN from its leading digits (9 for a legal entity, 10 for an entrepreneur).
QString validInn(const QString& leading);
// The folder of the fixture files kept with the tests.
QString fixturesDir();
// First value of a selection in the database `p` names, through an attachment of its own (invalid when no row).
QVariant firstValueIn(const db::ConnectParams& p, const QString& sql, const QVariantMap& params = {});

class StagingEnv {
public:
    // upgrade false: only the base tables of the script.
    explicit StagingEnv(bool upgrade = true);
    // In an existing data root (its XML.GDB, its import folder); the root is the caller's.
    explicit StagingEnv(const QString& root);
    ~StagingEnv();
    QString root() const { return root_; }
    QString importDir() const;
    db::ConnectParams params() const;
    QString path() const;

    // Writes a file into the import folder: text as windows-1251 with its declaration.
    void writeXml(const QString& name, const QString& body) const;
    void writeBytes(const QString& name, const QByteArray& bytes) const;
    void copyFixture(const QString& name, const QString& as = {}) const;
    void clearImport() const;

    // First value of a selection (invalid when no row).
    QVariant value(const QString& sql, const QVariantMap& params = {}) const;
    qint64 count(const QString& table) const;
    // Runs the module's upgrade again (no classifier rows), on an attachment of its own.
    taxreg::UpgradeReport upgrade() const;
    void exec(const QString& sql) const;
    QString logText() const;

private:
    void place(bool upgrade);
    QTemporaryDir dir_;
    QString root_;
    bool ownRoot_ = true;
};

} // namespace stagingtest
