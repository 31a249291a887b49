/*
 * Builds the two fixed table lists of the exchange from one shared set of entries, and looks
 * tables up in the second. exportList and mergeList each append their own entries to a fresh copy
 * from commonEntries, once, on the first call, and then hand out the same unchanging list. The
 * order of entries is kept throughout, so an edit to the shared set shows in both lists.
 */
#include "platform/exchange/tables.h"

namespace exchange {

namespace {

// A null field name in a row stands for ID_RAION; only NADR and DISP_RAION name a column of their
// own.
std::vector<TableANDField> commonEntries()
{
    const QString R = QStringLiteral("ID_RAION");
    struct E {
        const char* table;
        const char* field;
        bool status;
    };
    static const E entries[] = {
        {"AGIT_RAB", nullptr, true},       {"FIO", nullptr, false},
        {"OBJCT", nullptr, true},          {"OB_ACT", nullptr, true},
        {"OB_ADMPR", nullptr, true},       {"OB_GALOB", nullptr, true},
        {"OB_GAR_P", nullptr, true},       {"OB_OBUH", nullptr, true},
        {"OB_PRED", nullptr, true},        {"OB_PREDP", nullptr, true},
        {"OB_PROP", nullptr, true},        {"OB_PROST", nullptr, true},
        {"OB_REYD", nullptr, false},       {"OB_SOGL", nullptr, true},
        {"POD_OBJ", nullptr, true},        {"POG_OBG", nullptr, true},
        {"PROV_OB", nullptr, true},        {"SR_PPA", nullptr, true},
        {"ADMP_NAR", nullptr, true},       {"ACT_NAR", nullptr, true},
        {"AGS_WORK", nullptr, true},       {"OB_ADMDELO", nullptr, true},
        {"AGS_ST_KBK", nullptr, false},    {"OB_VODOPR", nullptr, true},
        {"OB_PASPORT_OBJ", nullptr, true}, {"OB_ADMGALOB", nullptr, true},
        {"NADR", "ADMRN_COD", true},       {"PUNKT", nullptr, false},
        {"DISP_RAION", "COD", false},      {"OB_ORGANIZ", nullptr, true},
        {"OB_NEED_DATA", nullptr, false},  {"OB_NOR", nullptr, true},
        {"OB_DECLAR", nullptr, true},      {"OB_POVOD", nullptr, true},
        {"COMMISSION_INSPEK", nullptr, false}, {"COMMISSION_EXPERT", nullptr, false},
        {"GO_OBJCT", nullptr, false},      {"GO_VESHI", nullptr, false},
        {"OB_KONSULT", nullptr, false},    {"OB_ORG_LICENCE", nullptr, false},
        {"OB_PASPORT_OBJ", nullptr, true}, {"OB_PROV_TO_OBJCT", nullptr, true},
        {"OB_TERRITORY", nullptr, true},   {"CHS_OBG", nullptr, false},
    };
    std::vector<TableANDField> out;
    for (const E& e : entries)
        out.push_back({QString::fromLatin1(e.table), e.field ? QString::fromLatin1(e.field) : R, e.status});
    return out;
}

} // namespace

const std::vector<TableANDField>& exportList()
{
    static const std::vector<TableANDField> list = [] {
        auto l = commonEntries();
        l.push_back({kDeletionOrders, QStringLiteral("PK_ID_RAION"), true});
        return l;
    }();
    return list;
}

const std::vector<TableANDField>& mergeList()
{
    static const std::vector<TableANDField> list = [] {
        auto l = commonEntries();
        // Goes in before the deletion orders, which so stay last here as in the export list: 44 +
        // 2 = 46 entries.
        l.push_back({QStringLiteral("BUG_MESSAGE"), QStringLiteral("ID_RAION"), true});
        l.push_back({kDeletionOrders, QStringLiteral("PK_ID_RAION"), true});
        return l;
    }();
    return list;
}

// The pointer leads into mergeList's static list, so it stays valid while the program runs and is
// not the caller's to delete.
const TableANDField* mergeEntry(const QString& table)
{
    for (const TableANDField& e : mergeList())
        if (e.NameTable == table)
            return &e;
    // Reached only when no name matched exactly: " objct " becomes "OBJCT" and is found here. For
    // OB_PASPORT_OBJ, which stands twice, the first entry is returned; both hold the same values.
    const QString t = table.trimmed().toUpper();
    for (const TableANDField& e : mergeList())
        if (e.NameTable == t)
            return &e;
    return nullptr;
}

} // namespace exchange
