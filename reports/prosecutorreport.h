#pragma once
// "Отчетная форма для прокуратуры (по всем надзорам)": every inspection of
// the three supervisions begun in the period, one row per act, written into
// blank 27 (sheet 1) from row 4: the inspection's number and start, the
// object and its street, the owner marks, the kind, planned or not and the
// supervision, and the documents born from the inspection (prescriptions,
// protocols, representations). A1 takes the title.
//
// The acts are read by one statement, the documents of all listed
// inspections by one statement per kind of document.
#include "platform/db/database.h"
#include "reports/frame.h"

#include <QDate>
#include <QList>
#include <QString>
#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace reports::prosecutor {

constexpr int kBlankCode = 27;
constexpr int kSheet = 1;
constexpr int kFirstRow = 4; // the blank's first list row; the prepared row below it goes at the end

// One act of an inspection, with what the row shows of both.
struct ActRow {
    int department = 0;
    int inspection = 0; // PROV_OB.UNI
    QString nom;
    QDate begin, finish;
    int kind = 0;        // TIP_P
    int supervision = 0; // TYP_NADZOR
    QString objectName, part, abbreviation, street, house;
    QString ident; // the object's COD_IDENT
    int objectKind = 0;    // VID_OB
    int ownerForm = 0;     // VID_ORG
    QString kindName;      // MASTER.NAME2 of the kind
};

// The acts of the inspections begun in the period, by number and start.
// An object registered twice under one identity (a copied card) shows its
// first card, so that every act stays one row.
std::vector<ActRow> readActs(db::Database& database, db::Transaction& transaction, const QList<int>& departments,
                             const QDate& from, const QDate& to);

// The documents of the inspections begun in the period, by (department,
// inspection): prescriptions, protocols and representations, each by date,
// one line each.
using DocumentKey = std::pair<int, int>;
std::map<DocumentKey, QStringList> readDocuments(db::Database& database, db::Transaction& transaction,
                                                 const QList<int>& departments, const QDate& from, const QDate& to);

// Column E's mark: the owner's legal form among the small-business forms and
// the object's kind code (the identity's first three digits) from 171 to 236.
bool ownerMark(int ownerForm, const QString& ident);
// Column I: "плановое"/"внеплановое", a line feed and the supervision.
QString kindText(int kind, int supervision);

// The cells of list row `number` (from 1) by column.
std::map<QString, QString> rowCells(const ActRow& act, const QStringList& documents, int number);

// A1: "Информация о проверках, проведенных ОГПН по <names> району" and the period.
QString titleText(const QString& names, const QDate& from, const QDate& to);

// FULL_NAME of the departments in code order, joined by ", ".
QString departmentNames(db::Database& database, db::Transaction& transaction, const QList<int>& departments);

// Fills sheet 1 of the active workbook (the blank): the list rows from row
// 4, the prepared row deleted, A1 the title; `step` with the rows written.
// A sheet operation that fails raises.
void writeList(const std::vector<ActRow>& acts, const std::map<DocumentKey, QStringList>& documents,
               const QString& title, const std::function<void(int)>& step);

// The builder of the report window (tag 11).
void ReportProsecutor(const ReportRequest& request, ReportProgress& progress);

} // namespace reports::prosecutor
