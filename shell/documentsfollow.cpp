/*
 * Carries a changed value into the documents database in a transaction of its own; a missing
 * connection or database error becomes a warning, so the caller goes on.
 */
#include "shell/documentsfollow.h"

#include "platform/ui/messages.h"
#include "shell/datamodule.h"

void carryIntoDocuments(TDataModule1& dm, const schema::OutsideLink& link, int idRaion, const QString& oldValue,
                        const QString& newValue, const QString& kept)
{
    if (!dm.IBDatabase_blanc.connected()) {
        ui::messages().warning(kept + QStringLiteral(": база документов не подключена."));
        return;
    }
    try {
        schema::carryOutsideRows(dm.IBDatabase_blanc, dm.IBTransaction4, link, idRaion, oldValue, newValue);
        dm.IBTransaction4.commit();
    } catch (const db::Error& e) {
        // Ends the failed transaction before the warning waits for the user.
        dm.IBTransaction4.forceEnd();
        ui::messages().warning(kept + QStringLiteral(":\r") + ui::failureText(e));
    }
}
