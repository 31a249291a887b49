#pragma once
// What belongs to what in the main database. The schema has no foreign keys:
// every table whose rows name an object, an inspection, a case, a document,
// a risk assessment, a territory or an organisation is declared here once,
// with every owner it names. Adding a row checks each of its owners
// (db::Database::checkOwnerStored);
// deleting an owner locks its row, counts what refuses the deletion and
// removes what goes with it, all from this one declaration.
#include "platform/db/database.h"

namespace schema {

// The owner tables whose deletion reads the declaration.
inline const QString kObjectTable = QStringLiteral("OBJCT");
inline const QString kInspectionTable = QStringLiteral("PROV_OB");
inline const QString kCaseTable = QStringLiteral("OB_ADMPR");
inline const QString kTerritoryTable = QStringLiteral("OB_TERRITORY");
// An organisation is named by its INN alone, in every department: any row of
// any department naming the INN keeps each register entry of it. Only a
// window's change to an organisation it chose from the register is checked
// (the object card's, a case's legal entity's); no other write checks an INN
// (INNs are typed by hand and copied into the same columns, and records carry
// numbers of organisations the register never had).
inline const QString kOrganisationTable = QStringLiteral("OB_ORGANIZ");
// The files attached to an organisation name it by INN too, in the documents
// database (DOCUMENT.INN): the register's deletion counts them there.
struct OutsideLink {
    QString table;
    QString column;
    QString label;
};
const OutsideLink& organisationFiles();
// The files attached to an object name it by ID_RAION and OBJCT_COD in the
// documents database (DOCUMENT): a file is attached only while its object is
// stored (lockNamedOwner, the object locked in the main database until the
// file is written), and the files go with the object (removeObjectFiles).
// Declared as a link of the main database is, but read by those two only.
const QPair<QString, db::Database::Owner>& objectFiles();
// Why an object's files stayed when it went: the documents database was not
// connected (the user was told so at the start).
inline const QString kFilesNotReached =
    QStringLiteral("нет соединения с базой бланков, документы остались в ней.");
inline const QString kPrescriptionTable = QStringLiteral("OB_PREDP");
inline const QString kAssessmentTable = QStringLiteral("OB_NOR");

// ---- values that rows name, carried when they change.
// A column of a department's rows that names something by a value: an
// organisation by its INN, an inspector by his short name. A changed value is
// carried into every such column in the write that changes it, so that no
// record is left naming what nothing is any more.
struct NamingColumn {
    QString table;
    QString column;
    QString label; // the place, in the words the user is told
};
// Every column that names an organisation by its INN: the declared links to
// OB_ORGANIZ (mainOwnership), in their order.
QList<NamingColumn> organisationInnColumns();
// Every column that assigns work or rights to an inspector by his short name
// ("Иванов И.И."): the object's inspector and who may edit an organisation.
// What records who wrote a document (FAM of an act, a case, an inspection)
// is no such column: it stays as it was signed.
const QList<NamingColumn>& inspectorNameColumns();
// An inspector's personal blanks name him by his short name too, in the
// documents database (BLANC.FAM; a common blank has none).
const OutsideLink& inspectorBlanks();

// The rows of the departments whose column holds value, counted in t, per
// column in order (a blank value is named by nothing).
std::vector<db::Database::OwnedCount> countNamingRows(db::Database& db, db::Transaction& t,
                                                      const QList<NamingColumn>& columns, const QList<int>& departments,
                                                      const QString& value);
// Every row of the departments whose column holds oldValue takes newValue,
// in t. How many rows changed.
qint64 carryNamingRows(db::Database& db, db::Transaction& t, const QList<NamingColumn>& columns,
                       const QList<int>& departments, const QString& oldValue, const QString& newValue);
// The same for a link into another database (the documents database), of one department.
qint64 countOutsideRows(db::Database& db, db::Transaction& t, const OutsideLink& link, int idRaion,
                        const QString& value);
qint64 carryOutsideRows(db::Database& db, db::Transaction& t, const OutsideLink& link, int idRaion,
                        const QString& oldValue, const QString& newValue);
// The characters a text column holds (0 when the database does not say).
int columnLength(db::Database& db, db::Transaction& t, const QString& table, const QString& column);

// What keeps a prescription: the inspection planned to control it.
inline const QString kControlledByInspection =
    QStringLiteral("По данному предписанию запланирована проверка по контролю его исполнения. "
                   "Сначала удалите эту проверку!");

// Every link of the main database: (dependent table, its owner), in the
// order a refusal lists them.
const QList<QPair<QString, db::Database::Owner>>& mainOwnership();

// Declares every link on a connection to a main database.
void declareOwnership(db::Database& main);

// Readies the deletion of the owner's row (keyColumns hold key) in t: the
// row is locked (row: its values by upper-case column name, empty when it is
// no longer stored), then what refuses its deletion is counted there (the
// links with rows), and when nothing does, the rows that go with it are
// deleted (removed: how many). The caller deletes the owner's row itself,
// and only when the row is stored and nothing refuses: every caller checks
// both and tells the user why nothing was deleted.
struct [[nodiscard]] OwnerDeletion {
    QVariantMap row;
    std::vector<db::Database::OwnedCount> refusing;
    qint64 removed = 0;
    bool stored() const { return !row.isEmpty(); }
    bool refused() const { return !refusing.empty(); }
    // The labels of what refuses the deletion, one a line.
    QString refusingLabels() const;
};
OwnerDeletion lockAndClearOwner(db::Database& db, db::Transaction& t, const QString& ownerTable,
                                const QStringList& keyColumns, const QVariantList& key);

// The declared link of itemTable to ownerTable (std::logic_error when none).
const db::Database::Owner& declaredLink(const QString& itemTable, const QString& ownerTable);

// Locks in t, until t ends, the owner row that a row names through link (the
// row's values by upper-case column), for a write that names it anew where
// no write checks it by itself (joining a case into another's resolution,
// attaching a file): refuses one that is not stored with a ConflictError of
// a stored row in the link's goneText. A row naming none of it passes.
void lockNamedOwner(db::Database& db, db::Transaction& t, const db::Database::Owner& link, const QVariantMap& row);

// The cases joined into a case's resolution, among the counts of what keeps
// the case (countOwnedRows of the case): while there are any, neither the
// case nor its resolution is deleted.
qint64 joinedCases(const std::vector<db::Database::OwnedCount>& counts);

// Deletes in docsWrite (on the documents database) the files attached to
// the object whose row is given (values by upper-case column), deleted in
// the main database as mainRead sees it: every file naming it but those
// carrying its INN while another object of its department has that INN (that
// object shows them too). How many went.
qint64 removeObjectFiles(db::Database& main, db::Transaction& mainRead, db::Database& docs,
                         db::Transaction& docsWrite, const QVariantMap& object);

// What the user is told when the owner's row to delete is no longer stored
// (another user deleted it first): "Объект не найден: он уже удален." and the
// same of an inspection, a case, an act and a prescription.
QString alreadyDeletedText(const QString& ownerTable);

// "(exists (select 1 from ITEM U1 where U1.C = alias.K) or ...)": some row of
// a declared link names the owner's row alias, in one condition for a
// statement over many owners (each link read through the index of its
// columns). Every link to ownerTable counts, whatever its owner's deletion
// does; a link with a match or a condition of its own is not read this way
// (std::logic_error).
QString namedByAnyLink(const QString& ownerTable, const QString& alias);

} // namespace schema
