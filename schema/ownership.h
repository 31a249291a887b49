#pragma once
// What belongs to what in the main database. The schema has no foreign keys:
// every table whose rows name an object, an inspection, a case, a document
// or a risk assessment is declared here once, with every owner it names.
// Adding a row checks each of its owners (db::Database::checkOwnerStored);
// deleting an owner locks its row, counts what refuses the deletion and
// removes what goes with it, all from this one declaration.
#include "platform/db/database.h"

namespace schema {

// The owner tables whose deletion reads the declaration.
inline const QString kObjectTable = QStringLiteral("OBJCT");
inline const QString kInspectionTable = QStringLiteral("PROV_OB");
inline const QString kCaseTable = QStringLiteral("OB_ADMPR");
inline const QString kPrescriptionTable = QStringLiteral("OB_PREDP");
inline const QString kAssessmentTable = QStringLiteral("OB_NOR");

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
// deleted (removed: how many). The caller deletes the owner's row itself.
struct OwnerDeletion {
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

} // namespace schema
