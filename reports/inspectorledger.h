#pragma once
// "Ведомость по ФГПН по инспекторам": the fire-supervision work of every
// active inspector of the departments counted, written into blank 700009
// (sheet 1). Per department, in tree order, a copy of the heading cell A13
// names it; per inspector a copy of row 14 gets his short name in B and his
// figures in D to BD. The prepared rows 12 to 14 are deleted at the end, so
// the first heading stands in row 12; L8 names the departments.
//
// Documents name their inspector by his short name (FIO.TMP) in their FAM
// column. The figures are counted by one statement per source for all the
// departments and inspectors together, grouped by department and FAM.
#include "platform/db/database.h"
#include "reports/frame.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace reports::ledger {

constexpr int kBlankCode = 700009;
constexpr int kSheet = 1;
constexpr int kHeadingRow = 13;   // the heading cell A13
constexpr int kInspectorRow = 14; // the inspector row
constexpr int kPreparedRow = 12;  // the first of the three prepared rows

// The article codes (COD_N of OB_ADMPR) of the protocol columns I to AU.
struct ArticleColumn {
    const char* column;
    int code;
};
const std::vector<ArticleColumn>& articleColumns();

// Every column an inspector row receives, in the order they are written (D to BD).
const QStringList& rowColumns();

// One figure of a grouped source: a column of the inspector row, or a part
// of one (F is computed from "S1" and "S2").
struct Figure {
    QString name;      // "D", "I", "S1"
    QString aggregate; // "count(distinct A.COD_IDENT)"
    bool count = true; // a count gives 0 where the inspector has no rows; a sum gives nothing
};

// The rows one statement reads: "select <department>, <fam>, <aggregates>
// from <from> where <where> group by <department>, <fam>". In `where`,
// "{departments}" stands for the department list; ":P1"/":P2" are the period.
struct FigureSource {
    QString name;
    QString from;
    QString where;
    QString department; // "A.ID_RAION"
    QString fam;        // "A.FAM"
    std::vector<Figure> figures;
};
const std::vector<FigureSource>& sources();
QString sourceSql(const FigureSource& source, const QString& departmentList);

// Figures by department and FAM (trailing blanks dropped, as the database
// compares them), then by figure name.
using FigureKey = std::pair<int, QString>;
using Figures = std::map<FigureKey, std::map<QString, QVariant>>;
Figures countFigures(db::Database& database, db::Transaction& transaction, const QList<int>& departments,
                     const QDate& from, const QDate& to);

// F: the items of the acts (S1, none counting 0) less the items left open by
// control inspections (S2, only when above 0); never below 0.
qint64 itemsColumn(const QVariant& s1, const QVariant& s2);

// The values of an inspector's row by column (D to BD) as written: counts
// as numbers, an empty sum as nothing.
std::map<QString, QVariant> rowValues(const Figures& figures, int department, const QString& tmp);

// "Отдел (отделение) надзорной деятельности по <name in case 3> району"; a
// name that already says "район" is not given a second one.
QString headingText(const QString& fullName);

struct Inspector {
    QString tmp;
    QString fam;
};
struct Department {
    int code = 0;
    QString fullName;
    std::vector<Inspector> inspectors; // active, with a short name, by upper-cased surname
};
// The departments in the given order with their active inspectors.
std::vector<Department> readDepartments(db::Database& database, db::Transaction& transaction,
                                        const QList<int>& departments);
// FULL_NAME of the departments in code order, joined by ", ".
QString departmentNames(const std::vector<Department>& departments);

// Fills sheet 1 of the active workbook (the blank): L8, the headings and
// the inspector rows, then deletes the prepared rows; `step` after each
// heading and row. A sheet operation that fails raises.
void writeLedger(const std::vector<Department>& departments, const Figures& figures,
                 const std::function<void()>& step);

// The builder of the report window (tag 21).
void ReportInspectorLedger(const ReportRequest& request, ReportProgress& progress);

} // namespace reports::ledger
