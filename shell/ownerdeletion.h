#pragma once
// The deletion of a row that other records belong to, from the window that
// shows it (a territory, a risk assessment, an organisation of the register).
#include "platform/db/dataset.h"
#include "schema/ownership.h"

#include <functional>

class TDataModule1;

// Deletes ds's current row, a row of ownerTable keyed by keyColumns, in one
// write unit of ds: the row is locked first, what keeps it is counted there,
// what goes with it is removed, then the row itself goes. Nothing is written
// when the row is no longer stored (another user deleted it first: the user
// is told so once the write has ended, and the list shows what is stored) or
// when something keeps it (the result's refusing rows, or keeps: what the
// declaration cannot see, asked in the write once the row is locked and the
// rest counted; the caller tells them). A failure rolls the write back and
// the list shows the row again.
[[nodiscard]] schema::OwnerDeletion deleteOwnerRow(
    TDataModule1& dm, db::Dataset& ds, const QString& ownerTable, const QStringList& keyColumns,
    const std::function<bool(const schema::OwnerDeletion& locked)>& keeps = {});
