#pragma once
// The plan documents of the planning window, written from stored blanks:
// the five-year plan (blank 43), the plan for individual right-holders
// (58), the monthly plan-schedule (45, a .docx), and the yearly plans:
// fire safety (700010), civil defence and emergencies (700011) and by
// organisations (555).
//
// Every workbook plan follows one procedure: the rows of its statement are
// written from the blank's first data row on, the sheet rows they need
// inserted in one call beforehand (each taking the format of the row
// above), the prepared row after them removed, then the header and footer
// cells. The look-ups (the last completion of every object, the objects of
// every organisation) run as one statement each and are grouped in memory.
// Every statement keeps to the own department. A cell that cannot be
// written is reported and nothing is opened. The finished file is saved in
// the documents folder and opened in the desktop's program.
#include <QDate>
#include <QPair>
#include <QString>
#include <QVariant>
#include <functional>

namespace db {
class Database;
class Transaction;
} // namespace db
namespace office {
class Xlsx;
class Docx;
} // namespace office

namespace inspections {

// Where the plans read: the main database in a reading transaction.
struct PlanSource {
    db::Database& database;
    db::Transaction& reading;
};

enum class PlanKind { FiveYears, Individuals, Schedule, FireSafety, CivilDefence, Emergencies, Organisations };

// The blank code of a plan ("43", "58", "45", "700010", "700011", "555").
QString planBlankCode(PlanKind kind);

// What the planning window gives a plan.
struct PlanRequest {
    QString inspector;          // the inspector field; empty: the whole department
    QString startYear;          // "Начинать просмотр с года:" as typed
    int objectSupervision = 0;  // "Объекты надзора": 0 all, 1 fire safety, 2 civil defence, 3 emergencies
    int scheduleItem = -1;      // "План-график": 0-11 this year's months, 12 January next year, -1 not chosen
    std::function<void(int, int)> progress; // done, total
};

// The month and year of the plan-schedule for a popup item on `today`.
QPair<int, int> scheduleMonth(int item, const QDate& today);

// The region number of the plans: the 2nd and 3rd digits of a six-digit
// department code, else "18".
QString planRegion(int idRaion);

// The grounds of a fire-safety inspection (cell M of blank 700010).
QString inspectionGrounds(const QString& lastCompletion, const QString& codIdent);

// Fills an opened plan workbook for the department Global.id_raion and the
// plan year; returns the number of data rows. Raises db::Error when a
// statement fails or a cell cannot be written.
int fillPlanWorkbook(const PlanSource& source, PlanKind kind, const PlanRequest& request, int year,
                     office::Xlsx& book);
// Fills an opened plan-schedule document for a month; returns the rows.
int fillPlanSchedule(const PlanSource& source, const PlanRequest& request, int month, int year,
                     office::Docx& document);

// Runs a plan from the planning window: the warning, the year check, the
// blank, the file, the rows, the file opened. Returns the saved file, empty
// when nothing was made (the user was told why).
QString writePlan(const PlanSource& source, PlanKind kind, const PlanRequest& request);

} // namespace inspections
