#pragma once
// A temporary folder with fresh database files for one test.
#include "platform/db/database.h"

#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <memory>

namespace testing_support {

// A folder below the system's temporary folder that make fills once for all
// test processes (the others wait for it), kept while its key stays the same.
QString sharedTemplateDir(const QString& key, const std::function<void(const QString& dir)>& make);

class TempDatabase {
public:
    // An empty database file "<tmp>/<name>.fdb" (a copy of one made once).
    explicit TempDatabase(const QString& name = QStringLiteral("test"));
    const QString& path() const { return path_; }
    QString dir() const { return dir_.path(); }
    db::ConnectParams params() const;
    // Runs DDL/DML texts one after another, each committed.
    void exec(const QStringList& statements);

private:
    QTemporaryDir dir_;
    QString path_;
};

} // namespace testing_support
