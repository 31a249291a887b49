#pragma once
// "Статистика пожаров" (tag 24, blank 700060): the fires of the period set
// against those of the same period a year earlier. Totals of fires, dead,
// injured and damage; fires by top-level object-kind group with the change
// in per cent; fires, dead and injured by top-level cause group.
//
// A fire belongs to a group when its kind (the identity's first three
// characters, compared as text) or its cause is a direct child of the
// group; other fires count in the totals only. The fires of a period are
// read with one statement grouped by kind and cause.
//
// Blank cells: A1 the departments, A4 the title, E5/F5 the years, E6:F8 and
// E11:F11 the totals, row 10 the prepared kind row (A name, E/F counts, G per
// cent), row 15 the years and row 17 the totals of the cause table, row 16
// the prepared cause row (A name, B/C fires, D/E dead, F/G injured). A later
// group inserts its row under the previous one, taking its format; what lies
// below moves down.
#include "platform/db/database.h"
#include "platform/db/decimal.h"
#include "reports/builders.h"

#include <QDate>
#include <QList>
#include <QString>
#include <vector>

namespace reports::fires {

constexpr int kBlankCode = 700060;
constexpr int kKindRow = 10;
constexpr int kCauseRowOffset = 6; // first cause row below the last kind row

// The same day a year earlier; 29 February becomes the 28th.
QDate yearBefore(const QDate& d);

// The change from `previous` to `current` in per cent, rounded to the
// nearest integer with halves to the even one; empty when previous is 0.
QString percentChange(qint64 current, qint64 previous);

struct Group {
    int code = 0;
    QString name;
    qint64 fires[2] = {0, 0};   // current, previous period
    qint64 dead[2] = {0, 0};
    qint64 injured[2] = {0, 0};
};

struct Totals {
    qint64 fires = 0;
    qint64 dead = 0;
    qint64 injured = 0;
    db::Decimal damage;
};

struct FireStatistics {
    Totals totals[2]; // current, previous period
    std::vector<Group> kinds;
    std::vector<Group> causes;
};

// The counts of the departments for the period and the year before.
FireStatistics countFires(db::Database& database, db::Transaction& transaction, const QList<int>& departments,
                          const QDate& from, const QDate& to);

// The builder of the report window (tag 24).
void ReportFireStatistics(const ReportRequest& request, ReportProgress& progress);

} // namespace reports::fires
