/*
 * Deletes a list's current row in one write unit and commits only when neither the stored records
 * nor the caller's own check holds the row back.
 */
#include "shell/ownerdeletion.h"

#include "platform/db/writeunit.h"
#include "platform/ui/messages.h"
#include "shell/datamodule.h"
#include "shell/routines.h"

schema::OwnerDeletion deleteOwnerRow(TDataModule1& dm, db::Dataset& ds, const QString& ownerTable,
                                     const QStringList& keyColumns,
                                     const std::function<bool(const schema::OwnerDeletion& locked)>& keeps)
{
    QVariantList key;
    for (const QString& c : keyColumns)
        key << ds.value(c);
    schema::OwnerDeletion d;
    bool removed = false;
    try {
        db::WriteUnit unit = dm.writeUnit({&ds});
        d = schema::lockAndClearOwner(dm.IBDatabase_main, unit.transaction(), ownerTable, keyColumns, key);
        // keeps is asked for any row still stored, even when d already refuses.
        const bool keptElsewhere = d.stored() && keeps && keeps(d);
        if (d.stored() && !d.refused() && !keptElsewhere) {
            withoutScrollCheck(ds, [&] { ds.remove(); });
            removed = true;
            unit.commit();
        }
    } catch (...) {
        // Set once ds.remove() has returned, so this covers a failing commit. unit is destroyed
        // before the handler runs, so the list is reread after the write has ended.
        if (removed) // gone from the list, kept in the database
            withoutScrollCheck(ds, [&] { ds.refresh(); });
        throw;
    }
    if (!d.stored()) {
        ui::messages().spravka(schema::alreadyDeletedText(ownerTable));
        withoutScrollCheck(ds, [&] { ds.refresh(); });
    }
    return d;
}
