#pragma once
// Deletion orders: which columns of a deleted row its order's PK_ID_RAION and
// PK_UNI stand for. The schema's delete triggers write orders by this map,
// the export drops orders whose row exists again, and the merge applies them.
#include <QString>
#include <optional>

namespace exchange {

struct OrderKey {
    QString deptColumn; // what PK_ID_RAION holds
    QString uniColumn;  // what PK_UNI holds
};

// OBJCT and OB_VODOPR by (ID_RAION, OBJCT_COD); ACT_NAR, AGS_WORK, OB_POVOD,
// AGS_ST_KBK and OB_ORGANIZ by (ID_RAION, COD); NADR by (ADMRN_COD, UNI);
// any other exchanged table by (ID_RAION, UNI). FIO, PUNKT, DISP_RAION and
// the orders themselves get none.
std::optional<OrderKey> deletionOrderKey(const QString& table);

} // namespace exchange
