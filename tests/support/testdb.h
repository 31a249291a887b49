#pragma once
// A temporary folder with fresh database files for one test.
#include "platform/db/database.h"

#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace testing_support {

class TempDatabase {
public:
    // Creates an empty database file "<tmp>/<name>.fdb".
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
