/*
 * Picks, from the table's name alone, the two columns that identify a deleted row, or nothing for
 * a table without deletion orders.
 */
#include "platform/exchange/keymap.h"

#include "platform/exchange/tables.h"

namespace exchange {

std::optional<OrderKey> deletionOrderKey(const QString& table)
{
    const QString t = table.trimmed().toUpper();
    if (!mergeEntry(t) || t == QLatin1String("FIO") || t == QLatin1String("PUNKT") ||
        t == QLatin1String("DISP_RAION") || t == kDeletionOrders)
        return std::nullopt;
    const QString R = QStringLiteral("ID_RAION");
    if (t == QLatin1String("OBJCT") || t == QLatin1String("OB_VODOPR"))
        return OrderKey{R, QStringLiteral("OBJCT_COD")};
    for (const char* byCod : {"ACT_NAR", "AGS_WORK", "OB_POVOD", "AGS_ST_KBK", "OB_ORGANIZ"})
        if (t == QLatin1String(byCod))
            return OrderKey{R, QStringLiteral("COD")};
    if (t == QLatin1String("NADR"))
        return OrderKey{QStringLiteral("ADMRN_COD"), QStringLiteral("UNI")};
    // Unknown tables have already left at the first test. An exchanged table keyed otherwise needs
    // its own case above.
    return OrderKey{R, QStringLiteral("UNI")};
}

} // namespace exchange
