#include "schema/ownership.h"

namespace schema {

namespace {

using Owner = db::Database::Owner;
using OnDelete = db::Database::OnOwnerDelete;

const QString kObjectGone =
    QStringLiteral("Объект, к которому относится запись, удалил другой пользователь. Запись не сохранена.");
const QString kInspectionGone =
    QStringLiteral("Проверку, к которой относится запись, удалил другой пользователь. Запись не сохранена.");
const QString kCaseGone =
    QStringLiteral("Дело, к которому относится запись, удалил другой пользователь. Запись не сохранена.");
const QString kDocumentGone =
    QStringLiteral("Документ, к которому относится запись, удалил другой пользователь. Запись не сохранена.");

QStringList key(const char* column) { return {QStringLiteral("ID_RAION"), QString::fromLatin1(column)}; }

// Rows named by an object number that another object of the department also
// has stay with that object.
const QString kOwnNumber = QStringLiteral(
    "not exists (select 1 from OBJCT O where O.ID_RAION=T.ID_RAION and O.COD_IDENT=T.COD_IDENT and "
    "O.OBJCT_COD<>:OBJCT_COD)");

QList<QPair<QString, Owner>> declare()
{
    QList<QPair<QString, Owner>> out;
    const auto add = [&out](const char* table, Owner o) { out.append({QString::fromLatin1(table), std::move(o)}); };

    // ---- the object: by its number (COD_IDENT) or its key (OBJCT_COD). A
    // stored record keeps the object it names: only a new one is checked.
    const auto documentOfObject = [&](const char* table, const char* label, const char* also = nullptr,
                                      const QString& condition = {}) {
        Owner o{kObjectTable, key("COD_IDENT"), key("COD_IDENT"), true, kObjectGone};
        o.onDelete = OnDelete::Refuses;
        o.label = QString::fromUtf8(label);
        if (also)
            o.alsoItemColumns = key(also);
        o.rowsCondition = condition;
        add(table, o);
    };
    const auto recordOfObject = [&](const char* table, const char* label) {
        Owner o{kObjectTable, key("OBJCT_COD"), key("OBJCT_COD"), true, kObjectGone};
        o.onDelete = OnDelete::Refuses;
        o.label = QString::fromUtf8(label);
        add(table, o);
    };
    // In the order the refusal lists them.
    documentOfObject("OB_ACT", "Актов:");
    documentOfObject("OB_ADMPR", "Протоколов:");
    documentOfObject("OB_GALOB", "Жалоб:");
    documentOfObject("OB_PRED", "Представлений:");
    documentOfObject("OB_PREDP", "Предписаний:", "COD_IDENT_OBJCT");
    documentOfObject("OB_PROV_TO_OBJCT", "Проверок:");
    // An order counts once: through its list of objects when the object is there.
    documentOfObject("PROV_OB", "Распоряжений:", "COD_IDENT_OBJCT",
                     QStringLiteral("not exists (select 1 from OB_PROV_TO_OBJCT L where L.ID_RAION=T.ID_RAION and "
                                    "L.UNI_PROVERKA=T.UNI and L.COD_IDENT=:COD_IDENT)"));
    recordOfObject("OB_NOR", "Нор:");
    recordOfObject("OB_DECLAR", "Деклараций:");
    documentOfObject("ACT_NAR", "Нарушений в актах:");
    documentOfObject("AGS_WORK", "Пунктов предписаний:");
    documentOfObject("OB_POVOD", "Поводов к делам:");
    documentOfObject("ADMP_NAR", "Нарушений в делах:");
    documentOfObject("OB_PROST", "Приостановлений деятельности:");
    documentOfObject("OB_GAR_P", "Гарантийных писем:");
    documentOfObject("OB_SOGL", "Согласований:");
    documentOfObject("POG_OBG", "Пожаров:");
    documentOfObject("AGIT_RAB", "Записей агитационной работы:");
    documentOfObject("OB_OBUH", "Направлений на обучение:");
    documentOfObject("OB_PROP", "Огнезащитных обработок:");
    // The object card's own records go with it.
    for (const char* table : {"OB_VODOPR", "GO_OBJCT", "GO_VESHI", "OB_PASPORT_OBJ"})
        add(table, Owner{kObjectTable, key("OBJCT_COD"), key("OBJCT_COD"), true, kObjectGone});
    for (const char* table : {"POD_OBJ", "SR_PPA", "CHS_OBG"}) {
        Owner o{kObjectTable, key("COD_IDENT"), key("COD_IDENT"), true, kObjectGone};
        o.rowsCondition = kOwnNumber;
        add(table, o);
    }
    {
        // A passport of the object's number alone (older passports name no key).
        Owner o{kObjectTable, key("COD_IDENT"), key("COD_IDENT"), true, kObjectGone};
        o.rowsCondition = QStringLiteral("T.OBJCT_COD is null and ") + kOwnNumber;
        add("OB_PASPORT_OBJ", o);
    }

    // ---- the inspection: its documents name it by UNI_PROVERKA.
    const auto documentOfInspection = [&](const char* table, const char* label, const QString& condition = {}) {
        Owner o{kInspectionTable, key("UNI_PROVERKA"), key("UNI"), true, kInspectionGone};
        o.onDelete = OnDelete::Refuses;
        o.label = QString::fromUtf8(label);
        o.rowsCondition = condition;
        add(table, o);
    };
    documentOfInspection("AGIT_RAB", " Агит. работа - ");
    documentOfInspection("OB_ACT", " Актов - ");
    documentOfInspection("OB_ADMPR", " Протоколов - ");
    documentOfInspection("OB_PRED", " Представлений - ", QStringLiteral("T.COD_P=1"));
    documentOfInspection("OB_PRED", " Инф. писем - ", QStringLiteral("(T.COD_P is null or T.COD_P<>1)"));
    documentOfInspection("OB_PREDP", " Предписаний - ");
    documentOfInspection("POG_OBG", " Пожаров - ");
    documentOfInspection("OB_POVOD", " Поводов к адм. делам - ");
    documentOfInspection("OB_GALOB", " Жалоб - ");
    documentOfInspection("OB_PROST", " Приостановлений деятельности - ");
    documentOfInspection("OB_GAR_P", " Гарантийных писем - ");
    // Its list of objects, its commission and its experts go with it.
    add("OB_PROV_TO_OBJCT", Owner{kInspectionTable, key("UNI_PROVERKA"), key("UNI"), true, kInspectionGone});
    for (const char* table : {"COMMISSION_INSPEK", "COMMISSION_EXPERT"}) {
        Owner o{kInspectionTable, key("UNI_FILT"), key("UNI"), true, kInspectionGone};
        o.matchColumn = QStringLiteral("TABLE_FILT");
        o.matchValue = kInspectionTable;
        add(table, o);
    }

    // ---- the case: its grounds, violations, appeals and record go with it.
    // Its violations are items: a change of one is checked as well.
    add("ADMP_NAR", Owner{kCaseTable, key("COD"), key("UNI"), false, kDocumentGone});
    add("OB_POVOD", Owner{kCaseTable, key("UNI"), key("UNI"), true, kCaseGone});
    add("OB_ADMGALOB", Owner{kCaseTable, key("COD"), key("UNI"), true, kCaseGone});
    add("OB_ADMDELO", Owner{kCaseTable, key("COD"), key("UNI"), true, kCaseGone});

    // ---- the items of acts and prescriptions go with their document.
    add("ACT_NAR", Owner{QStringLiteral("OB_ACT"), key("ACT"), key("UNI"), false, kDocumentGone});
    add("AGS_WORK", Owner{QStringLiteral("OB_PREDP"), key("PREDP"), key("UNI"), false, kDocumentGone});
    return out;
}

} // namespace

const QList<QPair<QString, db::Database::Owner>>& mainOwnership()
{
    static const QList<QPair<QString, db::Database::Owner>> links = declare();
    return links;
}

void declareOwnership(db::Database& main)
{
    for (const auto& [table, owner] : mainOwnership())
        main.addOwner(table, owner);
}

OwnerDeletion lockAndClearOwner(db::Database& db, db::Transaction& t, const QString& ownerTable,
                                const QStringList& keyColumns, const QVariantList& key)
{
    OwnerDeletion d;
    d.row = db.lockRow(t, ownerTable, keyColumns, key);
    if (!d.stored())
        return d;
    for (db::Database::OwnedCount& c : db.countOwnedRows(t, ownerTable, d.row))
        if (c.count > 0)
            d.refusing.push_back(std::move(c));
    if (!d.refused())
        d.removed = db.deleteOwnedRows(t, ownerTable, d.row);
    return d;
}

} // namespace schema
