#pragma once
// The exchanged tables: which tables a change set carries, the column that
// names each row's owning department, and whether only recently changed rows
// travel. The department program writes the first list, the merge tool reads
// by the second (the same 44 tables, then the remarks and the deletion orders).
#include <QString>
#include <vector>

namespace exchange {

struct TableANDField {
    QString NameTable;   // table name
    QString Field_raion; // column holding the owning department's code
    bool Status = true;  // true: only rows stamped within the export window travel
};

// The 45 entries of the change-set export, in writing order. OB_PASPORT_OBJ
// stands twice (its rows are written twice); the deletion orders come last.
const std::vector<TableANDField>& exportList();
// The 46 entries of the merge tool: the first 44 of the export list, then
// BUG_MESSAGE and STATISTICS_DEL_INFO.
const std::vector<TableANDField>& mergeList();

// The entry of the merge list for a table (compared upper-cased); nullptr
// for a table the merge tool does not take.
const TableANDField* mergeEntry(const QString& table);

inline const QString kDeletionOrders = QStringLiteral("STATISTICS_DEL_INFO");
// How many statistics days a change set covers.
constexpr int kExportWindowDays = 40;

} // namespace exchange
