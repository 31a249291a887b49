#pragma once
// "Форма 3-ГПН": the quarterly form of the administrative practice of the
// fire supervision (cumulative over the year) of a department, or of the
// chosen departments of a regional database, written into blank 22: the
// title page on sheet 1, the lines in column F of sheet 2 (line Б-n in row
// n + 18).
//
// The lines are declared as position tables, each source counted by one
// grouped statement (reports/paramcounts.h). The builder counts and writes
// the tables of positionTables() in their order: lines Б-2 to Б-172 (the
// grounds, protocols, materials and the decisions of the courts), then
// Б-173 to Б-353 (the inspectors' fines by article, warnings,
// terminations, representations, appeals, cancellations, the execution of
// fines and the liability of public bodies). Cells between F19 and F371
// that no table names (sum lines and lines filled by hand) stay the
// blank's.
#include "reports/frame.h"

#include <QSet>
#include <QVariantMap>

namespace reports::form3gpn {

constexpr int kBlankCode = 22;
constexpr int kTitleSheet = 1;
constexpr int kTableSheet = 2;

// The row of line n on sheet 2.
constexpr int rowOfLine(int line) { return line + 18; }

// Stored texts the positions compare with, bound as parameters.
namespace text {
inline const QString kCitizen = QStringLiteral("Гражданское лицо");
inline const QString kOfficial = QStringLiteral("Должностное лицо");
inline const QString kLegal = QStringLiteral("Юридическое лицо");
inline const QString kEntrepreneur = QStringLiteral("Индивид. предпр.");
inline const QString kWarning = QStringLiteral("Предупреждение");
inline const QString kFine = QStringLiteral("Штраф");
inline const QString kFineConfiscation = QStringLiteral("Штраф с конфискацией");
inline const QString kSuspension = QStringLiteral("Приост.деятельности");
inline const QString kDisqualification = QStringLiteral("Дисквалификация ДЛ");
inline const QString kArrest = QStringLiteral("Арест до 15суток");
inline const QString kTermination29 = QStringLiteral("Прекрашение по ст.2.9");
inline const QString kTermination245 = QStringLiteral("Прекрашение по ст.24.5");
// LIKE patterns: every fine, every cancellation, and the two named ones.
inline const QString kAnyFine = QStringLiteral("Штраф%");
inline const QString kAnyCancelled = QStringLiteral("отм%");
inline const QString kCancelledByCourt = QStringLiteral("отмен.судом");
inline const QString kCancelledByDepartment = QStringLiteral("отмен.ГПН");
} // namespace text

// What a position table is counted for: the period and the program's today
// (protocols are dated by DAT_V while today's year is before 2013).
struct FormPeriod {
    QDate from;
    QDate to;
    QDate today;
};

// A position table of the form: its sources for a period, the cells among
// them that are sums as the database divides them (an empty sum empties its
// cell), and the cells that are sums of money written in thousands
// (moneyText; a sum over no rows leaves the cell).
struct PositionTable {
    std::vector<PositionSource> (*sources)(const FormPeriod& period);
    QSet<QString> sums;
    QSet<QString> money;
};

// The tables in the order they are counted and written.
const std::vector<PositionTable>& positionTables();
// Lines Б-2 to Б-172.
std::vector<PositionSource> firstHalf(const FormPeriod& period);
// Lines Б-173 to Б-353, and the cells among them that are sums of money.
std::vector<PositionSource> secondHalf(const FormPeriod& period);
QSet<QString> secondHalfMoney();

// Steps of the gauge for the whole form: the title and every line.
int gaugeSteps();

// A sum of fines as the lines after Б-172 write it: the exact sum / 1000
// with three decimals and a point, right-aligned in 15 characters
// (1500 -> ten blanks and "1.500"); empty for a sum over no rows.
QString moneyText(const QVariant& sum);

// The parameters of every table: the period (":P1", ":P2") and the stored texts.
QVariantMap parameters(const FormPeriod& period);

// The lines counted for the departments and the period (every table).
CellValues count(const QList<int>& departments, const FormPeriod& period);

// "5 февраля 2014г.".
QString reportDate(const QDate& day);

// The builder of the report window (tag 15).
void ReportForm3Gpn(const ReportRequest& request, ReportProgress& progress);

} // namespace reports::form3gpn
