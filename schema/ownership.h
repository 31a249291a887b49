#pragma once
// What belongs to what in the main database. The schema has no foreign keys:
// every table whose rows name an object, an inspection, a case or a document
// is declared here once, with every owner it names. Adding a row checks each
// of its owners (db::Database::checkOwnerStored); deleting an owner locks its
// row, counts what refuses the deletion and removes what goes with it, all
// from this one declaration.
#include "platform/db/database.h"

namespace schema {

// The owner tables whose deletion reads the declaration.
inline const QString kObjectTable = QStringLiteral("OBJCT");
inline const QString kInspectionTable = QStringLiteral("PROV_OB");
inline const QString kCaseTable = QStringLiteral("OB_ADMPR");

// Every link of the main database: (dependent table, its owner), in the
// order a refusal lists them.
const QList<QPair<QString, db::Database::Owner>>& mainOwnership();

// Declares every link on a connection to a main database.
void declareOwnership(db::Database& main);

// The owner's key columns and the values of its row by upper-case column
// name, locked in t (empty when the row is no longer stored); then what
// refuses its deletion: "label count" lines of the links with rows, empty
// when nothing does.
struct OwnerDeletion {
    QVariantMap row;
    std::vector<db::Database::OwnedCount> refusing;
    bool stored() const { return !row.isEmpty(); }
    bool refused() const { return !refusing.empty(); }
};
OwnerDeletion lockOwnerForDeletion(db::Database& db, db::Transaction& t, const QString& ownerTable,
                                   const QStringList& keyColumns, const QVariantList& key);

} // namespace schema
