#pragma once
// What the main window does, without a screen: loading the configuration at
// its first show, the title, the department tree of regional databases, the
// data-quality count of its first activation, and the dispatch of its menu
// items and journal buttons to the windows of the other subsystems.
//
// Windows are not created here. Each subsystem registers an opener for its
// window class (registerWindowOpener); a menu item sets the opening context
// in Global, checks the user's rights and calls openWindow, which runs the
// opener or, when none is registered yet, says that the function is not
// available.
#include "shell/global.h"

#include <QString>
#include <QVariantMap>
#include <functional>
#include <vector>

// ---------------------------------------------------------------- window dispatch

// What a window opened from the main window is given besides Global.
struct OpenContext {
    QString formClass;   // the window class ("TProsmotr_form") or action ("TMain.N31Click")
    QString caption;     // the caption the window is to carry / the function's name
    int formTag = 0;     // the window's own Tag
    QString sender;      // objectName of the menu item or button pressed
    QVariantMap options; // further preparation, by key (documented where it is set)
};

using WindowOpener = std::function<void(const OpenContext&)>;

// Registers (or replaces) the opener of a window class; an empty opener
// removes it. Openers show their window modally through ui::messages().exec.
void registerWindowOpener(const QString& formClass, WindowOpener opener);
void unregisterWindowOpener(const QString& formClass);
bool hasWindowOpener(const QString& formClass);

// Runs the opener registered for formClass with ctx (its formClass filled in).
// Without one: notAvailable(ctx.caption). Returns whether an opener ran.
bool openWindow(const QString& formClass, OpenContext ctx = {});

// The one message for a function that this installation does not have yet:
// the information box "<what>: функция пока недоступна".
void notAvailable(const QString& what);
QString notAvailableText(const QString& what);

// Shows the program information window at start, when the user asked for it
// (set by the owner of that window; not set: nothing is shown).
extern std::function<void()> showAboutWindow;
// "Выбрать бланк для печати" of the shared popup menu: the print path of the
// record forms, called with the print mode 1 (not set: not available).
extern std::function<void(int)> printChosenBlank;

// ---------------------------------------------------------------- configuration and title

// Whether the program information window is to open at start: the user's
// setting "About" (organisation "ORVEL", application "GPN") is "On".
bool aboutWindowWanted();

// Reads NASTR into Global: field_nsis, Path_pack_gpn, Path_infosystem,
// Path_go_chs and Path_save_doc (the stored folder when the column exists,
// is filled and names an existing folder; otherwise the user's documents
// folder).
void loadNastr();

// The own DISP_RAION row as the main window reads it.
struct DepartmentRow {
    bool found = false;
    QString version;
    QString fullName;
};
// Reads the own DISP_RAION row into Global: tip_bd (1 for 0 or none),
// tip_numeric (1 for 0 or none), mode_work (2 for 0 or none).
DepartmentRow loadDepartment();

// The title of the main window without the region: the program version up to
// its ":", the note about a database of another version, and the database kind.
QString mainTitle(const QString& vers, const QString& dbVersion, int tipBd, const QString& fullName);
// The region code of a six-digit department code (its 2nd and 3rd digits);
// empty for any other code.
QString regionCodeOf(int idRaion);
// REGINA.NAME of a region code; empty when there is no such row.
QString regionName(const QString& code);
// The complete title: mainTitle, prefixed "КЕСТОР <region> " for six-digit codes.
QString fullTitle(const QString& vers, const DepartmentRow& dept);

// "Вы работаете с данными за <yyyy> год" (the last menu item before the first show).
QString yearCaption(int year);

// ---------------------------------------------------------------- department tree

// Builds Global.subordinate_raion for a regional database (kinds 3 and 4):
// item 0 "Все районы", the own department, then its subordinates depth first.
// A department already in the tree is not added again, so a cycle in
// COD_PREDOK ends there.
void Create_tree();
// Adds the subordinates of code under parent (and theirs, recursively).
void AddSubordinateNodes(int code, TDeptNode& parent);

// ---------------------------------------------------------------- data-quality count

struct QualityCounts {
    qint64 act1 = 0;   // acts without an inspection
    qint64 act2 = 0;   // acts before today with an empty number of items, kind, date or object
    qint64 predp1 = 0; // prescriptions without an inspection
    qint64 predp2 = 0; // prescriptions as act2, also with an empty deadline
    qint64 eknd1 = 0;  // objects whose COD_IDENT occurs more than once in their department
    bool clean() const { return act1 == 0 && act2 == 0 && predp1 == 0 && predp2 == 0 && eknd1 == 0; }
};

// The departments the count covers: the own one, or for kinds 3 and 4 the
// chosen departments of the tree (DistrictIds).
QList<int> countedDepartments();
// The five counts in one query over the given departments, dated before today.
QualityCounts countFaultyRecords(const QList<int>& departments, const QDate& today);
// Marks the data as checked: AGS_COUNT row 2 := the last statistics day.
void markDataChecked();

inline const QString kFaultyRecordsQuestion =
    QStringLiteral("Обнаружены некорректные записи в БД!!!\rПерейти к контролю ведения базы данных?");
inline const QString kRepairCaption = QStringLiteral("Контроль ведения базы данных");

// The preparation of the data-quality control window for the counts:
// options "RadioGroup1" / "RadioGroup2" (filter index, -1 = untouched),
// "applyActs" / "applyPredp" / "applyObjects" (press that page's "Применить"),
// "RadioButton1" (objects with the same code) and "page" (1 acts,
// 2 prescriptions, 3 objects).
OpenContext repairContext(const QualityCounts& c);

// The first activation of the main window: while Global.UpDateBQ, counts the
// faulty records; clean data is marked as checked, otherwise the user is
// asked whether to open the data-quality control. UpDateBQ is cleared once
// the count has run. A failing count is reported and leaves UpDateBQ set.
void runFirstActivationCheck();

// ---------------------------------------------------------------- menu items and buttons

// Captions of the journal of inspections by supervision type.
QString inspectionJournalCaption(int typNadzor);
// Caption of the fifteen-journal viewer's journal n.
QString viewerJournalCaption(int n);

// Runs what the menu item or journal button of that objectName does: rights,
// opening context, dispatch. Returns false for a name that has no action.
bool runMainCommand(const QString& name);
// The names runMainCommand knows.
QStringList mainCommandNames();
