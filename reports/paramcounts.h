#pragma once
// Positions counted with named parameters beside the departments, and
// written one gauge step each.
//
// The administrative-practice forms compare stored texts ("Юридическое
// лицо", "Штраф") and count more than one period in a pass; the texts and
// the dates reach the statements as parameters of the given names, the
// departments as ":D0", ":D1", ... ("{departments}" in the sources).
#include "reports/frame.h"

#include <QSet>
#include <QVariantMap>

namespace reports {

// One grouped statement per source on the given connection.
CellValues countWithParams(db::Database& database, db::Transaction& transaction,
                           const std::vector<PositionSource>& sources, const QList<int>& departments,
                           const QVariantMap& params);
// The same on the main database's reading transaction.
CellValues countWithParams(const std::vector<PositionSource>& sources, const QList<int>& departments,
                           const QVariantMap& params);

// The value as text the way the database gives it: exact decimals without
// trailing zeros ("1.75", "0", "12"), everything else as cellText.
QString valueText(const QVariant& value);

// Writes the positions in their order under their rules; every position is
// one step of the gauge, written or not. A cell of `sums` is a sum: its
// "0" leaves the cell, its empty value empties it.
void writeStepped(ExcelReport& report, ReportProgress& progress, int sheet,
                  const std::vector<PositionSource>& sources, const CellValues& values,
                  const QSet<QString>& sums = {});

// The gauge's steps for one build: the count from 0 against the total, the
// total cleared again however the build ends.
class GaugeSteps {
public:
    explicit GaugeSteps(int total)
    {
        RangeGaugeCount = 0;
        RangeGaugeTotal = total;
    }
    ~GaugeSteps() { RangeGaugeTotal = 0; }
    GaugeSteps(const GaugeSteps&) = delete;
    GaugeSteps& operator=(const GaugeSteps&) = delete;
};

// "count(case when <condition> then <counted> end)".
Position countWhen(const QString& cell, const QString& condition, const QString& counted,
                   WriteRule rule = WriteRule::NonZero);

} // namespace reports
