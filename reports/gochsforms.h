#pragma once
// The quarterly civil-defence and emergency forms (order No. 565 of
// 26.08.2013) of a department, or of the chosen departments of a regional
// database, all on sheet 1 of their blanks:
//
//   "Форма 10-ГОЧС" (tag 18, blank 700012): objects, inspections, violations
//     and prescriptions in column J, the civil-defence block in rows 18-66
//     (objects with NADZOR_GO, records of TYP_NADZOR 2), the emergency block
//     in rows 74-122 (NADZOR_CHS, TYP_NADZOR 3), each row of the second the
//     row of the first plus 56;
//   "Форма 11-ГОЧС" (tag 19, blank 700013): administrative cases, rows 18-31
//     by columns D-S (supervision and article);
//   "Форма 12-ГОЧС" (tag 20, blank 700014): emergency supervision by hazard
//     class, rows 13-60 of column J.
//
// A counted cell is written unless its value is null: a count of zero writes
// "0", a sum over no rows leaves the blank's cell. Records split by a
// property of their object (organisation kind, hazard class) read it from
// the object card of the same department and identity; a record whose
// identity stands on two cards counts once in the totals of form 10 and
// under each card in its split rows.
#include "reports/frame.h"

#include <QStringList>
#include <QVariantMap>

namespace reports::gochs {

constexpr int kTag10 = 18;
constexpr int kTag11 = 19;
constexpr int kTag12 = 20;
constexpr int kBlank10 = 700012;
constexpr int kBlank11 = 700013;
constexpr int kBlank12 = 700014;
constexpr int kSheet = 1;

// "за 3 квартал 2014 года": the calendar quarter and the year of the end date.
QString quarterTitle(const QDate& end);

// The named values the statements bind: the period (":P1", ":P2") and the
// stored texts of persons and decisions.
QVariantMap parameters(const QDate& from, const QDate& to);

// The cells each form counts, in the order they are written.
QStringList cells10();
QStringList cells11();
QStringList cells12();

// The grouped statements of forms 10 and 12.
std::vector<PositionSource> sources10();
std::vector<PositionSource> sources12();
// The grouped statement of form 11 (rows by supervision and article).
QString statement11(const QString& departmentList);

// The counted cells of each form on a given connection, and on the main
// database's reading transaction.
CellValues count10(db::Database& database, db::Transaction& transaction, const QList<int>& departments,
                   const QDate& from, const QDate& to);
CellValues count11(db::Database& database, db::Transaction& transaction, const QList<int>& departments,
                   const QDate& from, const QDate& to);
CellValues count12(db::Database& database, db::Transaction& transaction, const QList<int>& departments,
                   const QDate& from, const QDate& to);
CellValues count10(const QList<int>& departments, const QDate& from, const QDate& to);
CellValues count11(const QList<int>& departments, const QDate& from, const QDate& to);
CellValues count12(const QList<int>& departments, const QDate& from, const QDate& to);

// The mean fulfilment percentage of the controlled prescriptions as the
// database gives it (nine decimals) rounded half up to two; null stays null.
QVariant twoDecimals(const QVariant& mean);

// The builders of the report window.
void ReportForm10Gochs(const ReportRequest& request, ReportProgress& progress);
void ReportForm11Gochs(const ReportRequest& request, ReportProgress& progress);
void ReportForm12Gochs(const ReportRequest& request, ReportProgress& progress);

// Registers the three builders under their tags.
void registerGochsForms();

} // namespace reports::gochs
