#pragma once
// The identity of a supervised object (OBJCT, key ID_RAION + OBJCT_COD) for
// the whole program: its identification number COD_IDENT, the object kinds
// and their pick ids, the kind group VAGN with its period of planned
// inspections, the KND number REAL_KND, a new object's defaults, the change
// of kind, and the rule that keeps an object from being deleted while
// documents name it.
//
// COD_IDENT is the three-digit kind code followed by the decimal value of the
// generator GEN_OBJCT taken when the kind was assigned ("101" + 4512 gives
// "1014512"); it is at most ten characters. Most tables name their object by
// ID_RAION + COD_IDENT, a few by ID_RAION + OBJCT_COD.
//
// Everything here works on DataModule1's shared dataset OBJ (the one object
// row of the card) and its update transaction; every write is committed at
// once, and the writes that belong together (a new number and the rows that
// carry it, an object and its own sub-records) are committed together.
#include "platform/db/dataset.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class TDataModule1;

namespace objects {

// ---------------------------------------------------------------- kinds and pick ids

// The longest identification number the tables hold.
constexpr int kCodIdentMaxLength = 10;

// A kind pick id (what the kind picker hands out for a list row): a group
// header is 1000 * group; a kind of a one-kind group 1000 * group + code; a
// kind of a larger group -(1000 * group + code).
inline int kindCodeOfPick(int pickId) { return (pickId < 0 ? -pickId : pickId) % 1000; }
inline int kindGroupOfPick(int pickId) { return (pickId < 0 ? -pickId : pickId) / 1000; }
inline bool isGroupHeaderPick(int pickId) { return pickId != 0 && kindCodeOfPick(pickId) == 0; }

// The number for a kind and a generator value. Raises db::Error when the kind
// is not a three-digit code or the number would be longer than ten
// characters: a number is never cut (two objects would share it).
QString composeCodIdent(int kindCode, qint64 generatorValue);

// A fresh number for the kind: GEN_OBJCT's next value behind the kind code.
// Raises db::Error when the generator fails, when the number would be too
// long, or when another object of the department already has it.
QString newCodIdent(TDataModule1& dm, int kindCode, int idRaion, const QVariant& objctCod);

// ---------------------------------------------------------------- planned inspections

// Years between planned inspections of a kind group (AGS_VAG.PERIOD); 0 when
// the group has none.
int plannedCheckPeriod(TDataModule1& dm, int vagn);
// The same for an object through its VAGN; 0 when unknown.
int objectCheckPeriod(TDataModule1& dm, int idRaion, int objctCod);
// The next planned inspection after lastCheck; invalid when either is unknown.
QDate nextPlannedCheck(const QDate& lastCheck, int periodYears);

// ---------------------------------------------------------------- new object

// The register's "Новая": a new OBJCT_COD from GEN_OBJCT_ID; OBJ reopened on
// (own department, that number) and a row appended with the defaults of a
// new object (inspector = the identified user, rank "1", fire-safety
// supervision only, no forest, gas, attic or basement). Not posted: the card
// opens on it in insert state. Returns the new OBJCT_COD.
qint64 appendNewObject(TDataModule1& dm);

// ---------------------------------------------------------------- kind assignment

enum class KindChange {
    Unchanged, // cancelled, a group header, a code unknown to AGS_OB, or "No"
    Assigned,  // a first number (the row is not posted)
    Renumbered // a new number of an existing object, posted with the rows that carry it
};

// The card's "Вид объекта :" with the picker's modal result: a first number
// for an object without one; a new number for an object that has one (after
// the question), changed in the object row and in every row of the
// department that carries the old number, in one transaction. Also sets the
// organisation type of apartment houses (kinds 272...). Raises db::Error
// (nothing changed) when the number cannot be had or cannot be carried.
KindChange assignKind(TDataModule1& dm, int pickResult);

// Cancel result of a modal window (the picker's "Отказ").
constexpr int kPickCancelled = 2;

// A table column that carries an object's identification number.
struct CodIdentColumn {
    const char* table;
    const char* column;
};
// Every column of the main database (besides OBJCT's own) that names an
// object by ID_RAION + the number.
const std::vector<CodIdentColumn>& codIdentColumns();

// Rows of the department that carry the number (all of codIdentColumns()).
qint64 countRowsCarrying(TDataModule1& dm, int idRaion, const QString& codIdent);

// An object's new number written in t, however the new kind came (the card's
// kind, or a kind changed in a portable copy carried back): the object's row
// is locked first (a record another user adds to it meanwhile waits for this
// write or is refused, never left with the old number), then every row of
// the department that carries the old number takes the new one, then the
// object's row (with its kind group when vagn is valid). Raises db::Error,
// t to be undone, when the object no longer has the old number, when another
// object of the department has the old number while rows carry it, or has
// the new one.
void carryObjectNumber(db::Database& db, db::Transaction& t, int idRaion, const QVariant& objctCod,
                       const QString& oldCode, const QString& newCode, const QVariant& vagn);

// ---------------------------------------------------------------- KND number

// The designated department whose KND numbers run per municipal
// administration: "<position of the administration>.<number>".
struct MunicipalKndSettings {
    int department = 0;          // 0: no department numbers so
    QStringList administrations; // ordered names; the position (from 1) is the prefix
};
void setMunicipalKndSettings(const MunicipalKndSettings& s);
const MunicipalKndSettings& municipalKndSettings();
// Reads section [KND] of a settings file: Department=<code>,
// Administration1=... up to Administration19 (gaps end the list).
MunicipalKndSettings loadMunicipalKndSettings(const QString& iniPath);

// The smallest positive whole number missing from the start of the sorted
// numbers: {1,2,3,5} -> 4, {2,3} -> 1, {} -> 1.
qint64 firstFreeNumber(const QList<qint64>& sortedNumbers);

// The next standard KND number of a department: the first free number among
// the purely numeric numbers of its objects that are not archived (no
// leading zero or blank, no trailing blank). Raises db::Error "Не все номера
// КНД целые числа!" when the numbers cannot be read as numbers.
qint64 nextKndNumber(TDataModule1& dm, int idRaion);
// The municipal administration of a settlement (its name; empty when none).
QString settlementAdministration(TDataModule1& dm, const QVariant& npCod);
// "<w>.<i>" for the designated department: w the administration's position
// (0 when it is not in the list), i the first free number among that
// administration's numbers.
QString nextMunicipalKndNumber(TDataModule1& dm, const QVariant& npCod);

enum class KndResult { AlreadySet, Assigned, Failed };
// "Номер КНД": refuses when the object has a number; otherwise gives it the
// next number (posted for the standard numbering, left in the row for the
// per-administration one). Messages go through ui::messages().
KndResult assignKndNumber(TDataModule1& dm);

// Leaving the KND field: the name of another object of the department (not
// archived) with the same number, empty when there is none.
QString kndDuplicateOf(TDataModule1& dm);
// The warning for a duplicate KND number.
QString kndDuplicateText(const QString& otherObjectName);

// ---------------------------------------------------------------- deletion

// The delete guard: true when documents name the object; text then holds the
// message to show ("По данному объекту составлены документы:", one line per
// kind of document with its count, "Сначала удалите документы на объекте и
// затем сам объект!"). Every table that names the object is counted except
// the object's own sub-records, which go with it.
bool document_from_objct(const QString& idr, const QString& cndident, const QString& objctcod, QString& text);

// One kind of document counted by the guard.
struct GuardCount {
    QString label; // "Актов:"
    qint64 count = 0;
};
std::vector<GuardCount> documentCounts(TDataModule1& dm, int idRaion, const QString& codIdent, int objctCod);

// Deletes the object row with its own sub-records (sub-objects, water
// supply, fire automatics, civil-defence structures and property,
// emergencies, passports) in one transaction, then its attached files in the
// documents database. Sub-records named only by a number that another object
// of the department also has are left to that object. Does not ask. The
// object is locked and the guard counted again in the deletion's own write:
// a document added meanwhile keeps the object (the guard's message is shown,
// nullopt returned). Returns the sub-records deleted in the main database.
std::optional<qint64> deleteObjectWithSubRecords(TDataModule1& dm, int idRaion, int objctCod);

} // namespace objects
