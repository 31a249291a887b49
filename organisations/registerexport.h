#pragma once
// Copying staging rows (IP, UL) into the organisation register OB_ORGANIZ.
//
// The copy opens its own attachments to the staging and the main database
// and writes through a transaction of its own, with the lookup, insert and
// update statements prepared once. A row is inserted when the register has
// no organisation of its INN (COD from GEN_OB_ORGANIZ inside the insert,
// ID_RAION the own department) and updated otherwise, but only when the
// staging data are not older than the register's state date. Entrepreneurs
// become organisations of kind 6, legal entities of kind 4.
#include "organisations/registerimport.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <atomic>

namespace taxreg {

struct ExportRequest {
    db::ConnectParams staging;
    db::ConnectParams main;
    int department = 0;
    FileKind kind = FileKind::Entrepreneurs;
    // The rows: these INNs (bound in batches), or else a selection of the
    // staging table with its parameters (the window's filter).
    QStringList inns;
    QString selectSql;
    QVariantMap selectParams;
};

struct ExportProgress {
    std::atomic<int> processed{0};
    std::atomic<int> added{0};
    std::atomic<int> changed{0};
    std::atomic<int> total{0};
    std::atomic<bool> stopRequested{false};
};

struct ExportResult {
    int processed = 0;
    int added = 0;
    int changed = 0;
    QStringList writeErrors; // " ИП:<n>" / " ЮЛ:<n>"
    qint64 elapsedMs = 0;
    QString failure;         // the run could not go on (the text replaces the result)
    bool exportedAny = false;
    QString lastInn;         // INN of the last staging row read

    // " Новых записей: …" as the message and the log give it.
    QString text() const;
};

// INNs per statement: few enough to keep each "in" list short.
constexpr int kIpBatch = 60;
constexpr int kUlBatch = 65;

// The short name of an entrepreneur: "ИП Фамилия И.О." (initials only when
// both the name and the patronymic are given).
QString entrepreneurShortName(const QString& surname, const QString& name, const QString& patronymic);

// Runs the copy (on the calling thread). Log lines go to the module log.
ExportResult exportToRegister(const ExportRequest& req, ExportProgress& progress);

// The status line of a run under way.
QString exportProgressLine(FileKind kind, int processed, int total, int added, int changed, qint64 elapsedMs);

} // namespace taxreg
