#pragma once
// "Форма 3-ГПН": the quarterly form of the administrative practice of the
// fire supervision (cumulative over the year) of a department, or of the
// chosen departments of a regional database, written into blank 22: the
// title page on sheet 1, the lines in column F of sheet 2 (line Б-n in row
// n + 18).
//
// The lines are declared as position tables, each source counted by one
// grouped statement (reports/paramcounts.h). The builder counts and writes
// the tables of positionTables() in their order; the lines after Б-172 are
// further tables appended to that list. Cells between F19 and F190 that no
// table names (sum lines and lines filled by hand) stay the blank's.
#include "reports/frame.h"

#include <QSet>
#include <QVariantMap>

namespace reports::form3gpn {

constexpr int kBlankCode = 22;
constexpr int kTitleSheet = 1;
constexpr int kTableSheet = 2;
// Steps of the gauge for the whole form: the title and every line.
constexpr int kGaugeSteps = 193;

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
} // namespace text

// What a position table is counted for: the period and the program's today
// (protocols are dated by DAT_V while today's year is before 2013).
struct FormPeriod {
    QDate from;
    QDate to;
    QDate today;
};

// A position table of the form: its sources for a period, and the cells
// among them that are sums (an empty sum empties its cell).
struct PositionTable {
    std::vector<PositionSource> (*sources)(const FormPeriod& period);
    QSet<QString> sums;
};

// The tables in the order they are counted and written.
const std::vector<PositionTable>& positionTables();
// Lines Б-2 to Б-172.
std::vector<PositionSource> firstHalf(const FormPeriod& period);

// The parameters of every table: the period (":P1", ":P2") and the stored texts.
QVariantMap parameters(const FormPeriod& period);

// The lines counted for the departments and the period (every table).
CellValues count(const QList<int>& departments, const FormPeriod& period);

// "5 февраля 2014г.".
QString reportDate(const QDate& day);

// The builder of the report window (tag 15).
void ReportForm3Gpn(const ReportRequest& request, ReportProgress& progress);

} // namespace reports::form3gpn
