#include "schema/ownership.h"

#include "platform/db/statement.h"

#include <stdexcept>

namespace schema {

namespace {

using Owner = db::Database::Owner;
using OnDelete = db::Database::OnOwnerDelete;
using Checked = db::Database::Checked;

const QString kObjectGone =
    QStringLiteral("Объект, к которому относится запись, удалил другой пользователь. Запись не сохранена.");
const QString kInspectionGone =
    QStringLiteral("Проверку, к которой относится запись, удалил другой пользователь. Запись не сохранена.");
const QString kCaseGone =
    QStringLiteral("Дело, к которому относится запись, удалил другой пользователь. Запись не сохранена.");
const QString kPaymentCaseGone =
    QStringLiteral("Дело, к которому определяется платеж, удалил другой пользователь. Запись не сохранена.");
const QString kResolutionGone = QStringLiteral(
    "Постановление, в которое включается дело, удалил другой пользователь. Запись не сохранена.");
const QString kDocumentGone =
    QStringLiteral("Документ, к которому относится запись, удалил другой пользователь. Запись не сохранена.");
const QString kTerritoryGone = QStringLiteral(
    "Территорию, на которой расположен объект, удалил другой пользователь. Запись не сохранена.");
const QString kPrescriptionGone =
    QStringLiteral("Предписание, к которому относится запись, удалил другой пользователь. Запись не сохранена.");
const QString kOrganisationGone = QStringLiteral(
    "Выбранную организацию удалил из реестра ЮЛ/ИП другой пользователь. Запись не сохранена.");
const QString kAssessmentGone = QStringLiteral(
    "Оценку пожарного риска, к которой относится запись, удалил другой пользователь. Запись не сохранена.");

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
    // stored record keeps the object it names: only a new one is checked,
    // and a document whose write names another object (a change carried
    // from a portable copy).
    const auto documentOfObject = [&](const char* table, const char* label, const char* also = nullptr,
                                      const QString& condition = {}) {
        add(table, Owner{.table = kObjectTable,
                         .ownerColumns = key("COD_IDENT"),
                         .itemColumns = key("COD_IDENT"),
                         .alsoItemColumns = also ? key(also) : QStringList{},
                         .checked = Checked::WhenChanged,
                         .goneText = kObjectGone,
                         .onDelete = OnDelete::Refuses,
                         .label = QString::fromUtf8(label),
                         .rowsCondition = condition});
    };
    const auto recordOfObject = [&](const char* table, const char* label) {
        add(table, Owner{.table = kObjectTable,
                         .ownerColumns = key("OBJCT_COD"),
                         .itemColumns = key("OBJCT_COD"),
                         .checked = Checked::NewRowsOnly,
                         .goneText = kObjectGone,
                         .onDelete = OnDelete::Refuses,
                         .label = QString::fromUtf8(label)});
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
        add(table, Owner{.table = kObjectTable,
                         .ownerColumns = key("OBJCT_COD"),
                         .itemColumns = key("OBJCT_COD"),
                         .checked = Checked::NewRowsOnly,
                         .goneText = kObjectGone,
                         .onDelete = OnDelete::Removed});
    for (const char* table : {"POD_OBJ", "SR_PPA", "CHS_OBG"})
        add(table, Owner{.table = kObjectTable,
                         .ownerColumns = key("COD_IDENT"),
                         .itemColumns = key("COD_IDENT"),
                         .checked = Checked::NewRowsOnly,
                         .goneText = kObjectGone,
                         .onDelete = OnDelete::Removed,
                         .rowsCondition = kOwnNumber});
    // A passport of the object's number alone (older passports name no key).
    add("OB_PASPORT_OBJ", Owner{.table = kObjectTable,
                                .ownerColumns = key("COD_IDENT"),
                                .itemColumns = key("COD_IDENT"),
                                .checked = Checked::NewRowsOnly,
                                .goneText = kObjectGone,
                                .onDelete = OnDelete::Removed,
                                .rowsCondition = QStringLiteral("T.OBJCT_COD is null and ") + kOwnNumber});

    // ---- the inspection: its documents name it by UNI_PROVERKA; a document
    // whose write names another inspection is checked as a new one.
    const auto documentOfInspection = [&](const char* table, const char* label, const QString& condition = {}) {
        add(table, Owner{.table = kInspectionTable,
                         .ownerColumns = key("UNI"),
                         .itemColumns = key("UNI_PROVERKA"),
                         .checked = Checked::WhenChanged,
                         .goneText = kInspectionGone,
                         .onDelete = OnDelete::Refuses,
                         .label = QString::fromUtf8(label),
                         .rowsCondition = condition});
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
    add("OB_PROV_TO_OBJCT", Owner{.table = kInspectionTable,
                                  .ownerColumns = key("UNI"),
                                  .itemColumns = key("UNI_PROVERKA"),
                                  .checked = Checked::NewRowsOnly,
                                  .goneText = kInspectionGone,
                                  .onDelete = OnDelete::Removed});
    for (const char* table : {"COMMISSION_INSPEK", "COMMISSION_EXPERT"})
        add(table, Owner{.table = kInspectionTable,
                         .ownerColumns = key("UNI"),
                         .itemColumns = key("UNI_FILT"),
                         .checked = Checked::NewRowsOnly,
                         .goneText = kInspectionGone,
                         .onDelete = OnDelete::Removed,
                         .matchColumn = QStringLiteral("TABLE_FILT"),
                         .matchValue = kInspectionTable});
    // The control inspection of a prescription keeps it. Choosing another
    // prescription for a stored inspection is checked as well.
    add("PROV_OB", Owner{.table = kPrescriptionTable,
                         .ownerColumns = key("UNI"),
                         .itemColumns = key("UNI_PREDP"),
                         .checked = Checked::WhenChanged,
                         .goneText = kPrescriptionGone,
                         .onDelete = OnDelete::Refuses,
                         .label = kControlledByInspection});

    // ---- the risk assessment: its commission and experts go with it.
    for (const char* table : {"COMMISSION_INSPEK", "COMMISSION_EXPERT"})
        add(table, Owner{.table = kAssessmentTable,
                         .ownerColumns = key("UNI"),
                         .itemColumns = key("UNI_FILT"),
                         .checked = Checked::NewRowsOnly,
                         .goneText = kAssessmentGone,
                         .onDelete = OnDelete::Removed,
                         .matchColumn = QStringLiteral("TABLE_FILT"),
                         .matchValue = kAssessmentTable});

    // ---- the case: its grounds, violations, appeals and record go with it.
    // Its violations are items: a change of one is checked as well.
    const auto partOfCase = [&](const char* table, const char* column, Checked checked, const QString& gone) {
        add(table, Owner{.table = kCaseTable,
                         .ownerColumns = key("UNI"),
                         .itemColumns = key(column),
                         .checked = checked,
                         .goneText = gone,
                         .onDelete = OnDelete::Removed});
    };
    partOfCase("ADMP_NAR", "COD", Checked::EveryWrite, kDocumentGone);
    partOfCase("OB_POVOD", "UNI", Checked::NewRowsOnly, kCaseGone);
    partOfCase("OB_ADMGALOB", "COD", Checked::NewRowsOnly, kCaseGone);
    partOfCase("OB_ADMDELO", "COD", Checked::NewRowsOnly, kCaseGone);
    // A treasury payment matched to the case's fine keeps the case until it
    // is written into the fine; a registered one stays as the record of the
    // treasury file and keeps nothing. Matching names the case anew: it is
    // checked as a new row is.
    add("PLAT_TMP", Owner{.table = kCaseTable,
                          .ownerColumns = key("UNI"),
                          .itemColumns = key("UNI"),
                          .checked = Checked::NewRowsOnly,
                          .goneText = kPaymentCaseGone,
                          .onDelete = OnDelete::Refuses,
                          .label = QStringLiteral("Определенных платежей, не занесенных в базу:"),
                          .rowsCondition = QStringLiteral("T.DEF is null")});
    // A representation made from a case names it by the case's number (of the
    // case's object and supervision) and keeps it. Case numbers restart every
    // year: of several cases under one number, it is the one's whose year is
    // the latest not after the year it was sent in (the earliest case's when
    // sent before them all), as the case's list of representations has it.
    // A case renumbered takes its representations along (the renumbering
    // declared below).
    add("OB_PRED", Owner{.table = kCaseTable,
                         .ownerColumns = {QStringLiteral("ID_RAION"), QStringLiteral("COD_IDENT"), QStringLiteral("NOM")},
                         .itemColumns = {QStringLiteral("ID_RAION"), QStringLiteral("COD_IDENT"), QStringLiteral("N_ADM")},
                         .checked = Checked::NewRowsOnly,
                         .goneText = kCaseGone,
                         .onDelete = OnDelete::Refuses,
                         .label = QStringLiteral("Представлений:"),
                         .matchColumn = QStringLiteral("COD_P"),
                         .matchValue = 1,
                         .rowsCondition = QStringLiteral(
                             "T.TYP_NADZOR=:TYP_NADZOR and not exists (select 1 from OB_ADMPR X where "
                             "X.ID_RAION=T.ID_RAION and X.NOM=T.N_ADM and X.TYP_NADZOR=T.TYP_NADZOR and "
                             "X.COD_IDENT=T.COD_IDENT and X.UNI<>:UNI and ((X.NOM_GOD>:NOM_GOD and X.NOM_GOD<=T.GOD) "
                             "or (X.NOM_GOD<:NOM_GOD and T.GOD<:NOM_GOD)))")});
    // A case joined into the resolution of another case names that case by
    // NUM_UNI, which the case's own NUM_UNI holds while it has the resolution,
    // and keeps it: neither the case nor its resolution is deleted while a
    // case is joined. Joining checks it with the case locked (lockNamedOwner),
    // and so does a case carried from a portable copy that names another
    // case's resolution; no other write does by itself. A case naming itself
    // is no joined case.
    add("OB_ADMPR", Owner{.table = kCaseTable,
                          .ownerColumns = {QStringLiteral("ID_RAION"), QStringLiteral("UNI"), QStringLiteral("NUM_UNI")},
                          .itemColumns = {QStringLiteral("ID_RAION"), QStringLiteral("NUM_UNI"), QStringLiteral("NUM_UNI")},
                          .checked = Checked::NotOnWrite,
                          .goneText = kResolutionGone,
                          .onDelete = OnDelete::Refuses,
                          .label = QStringLiteral("ДАП, включенных в его постановление:"),
                          .rowsCondition = QStringLiteral("T.UNI<>:UNI")});

    // ---- the items of acts and prescriptions go with their document; a
    // change of one is checked as well.
    const auto itemOf = [&](const char* table, const char* document, const char* column) {
        add(table, Owner{.table = QString::fromLatin1(document),
                         .ownerColumns = key("UNI"),
                         .itemColumns = key(column),
                         .checked = Checked::EveryWrite,
                         .goneText = kDocumentGone,
                         .onDelete = OnDelete::Removed});
    };
    itemOf("ACT_NAR", "OB_ACT", "ACT");
    itemOf("AGS_WORK", "OB_PREDP", "PREDP");

    // ---- the territory an object is placed on keeps it. A new object, or a
    // change of its territory, is checked; a stored object keeps the one it
    // names (its card is saved whatever became of it).
    add("OBJCT", Owner{.table = kTerritoryTable,
                       .ownerColumns = key("UNI"),
                       .itemColumns = key("ID_TERRITORY"),
                       .checked = Checked::ChoiceWhenChanged,
                       .goneText = kTerritoryGone,
                       .onDelete = OnDelete::Refuses,
                       .label = QStringLiteral("Объектов:")});

    // ---- the organisation, by its INN: whatever names it keeps it, in the
    // order the register's refusal lists the places. Where a window chooses
    // the organisation from the register (the object card's organisation,
    // the legal entity a case is brought against), a change of the INN to
    // the one chosen there is checked: the organisation chosen must still be
    // there. A stored INN left as it is, an INN typed by hand or copied from
    // another record, and every other column are names only.
    const auto namedOrganisation = [&](const char* table, const char* column, const char* place,
                                       Checked checked = Checked::NotOnWrite) {
        add(table, Owner{.table = kOrganisationTable,
                         .ownerColumns = {QStringLiteral("INN")},
                         .itemColumns = {QString::fromLatin1(column)},
                         .checked = checked,
                         .goneText = checked == Checked::NotOnWrite ? QString() : kOrganisationGone,
                         .onDelete = OnDelete::Refuses,
                         .label = QString::fromUtf8(place)});
    };
    namedOrganisation("OBJCT", "INN", "объекты надзора", Checked::ChosenWhenChanged);
    namedOrganisation("OB_TERRITORY", "INN", "территории");
    namedOrganisation("SR_PPA", "INN_PLANNER", "пожарная автоматика (проектировщик)");
    namedOrganisation("SR_PPA", "INN_INSTALL", "пожарная автоматика (монтаж)");
    namedOrganisation("SR_PPA", "INN_SERVICING", "пожарная автоматика (орган ТО и Р)");
    namedOrganisation("OB_NOR", "INN", "оценки пожарного риска");
    namedOrganisation("OB_ORG_LICENCE", "INN", "лицензии ЗЕМК");
    namedOrganisation("OB_OBUH", "INN", "журнал обучения");
    namedOrganisation("OB_PROP", "INN", "журнал огнезащитных работ");
    namedOrganisation("OB_KONSULT", "ORG_INN", "журнал консультаций");
    namedOrganisation("OB_ADMDELO", "INN", "административные дела", Checked::ChosenWhenChanged);
    namedOrganisation("AGS_VEDOMSTVO", "INN", "справочник органов власти");
    return out;
}

} // namespace

const QList<QPair<QString, db::Database::Owner>>& mainOwnership()
{
    static const QList<QPair<QString, db::Database::Owner>> links = declare();
    return links;
}

const OutsideLink& organisationFiles()
{
    static const OutsideLink files{QStringLiteral("DOCUMENT"), QStringLiteral("INN"),
                                   QStringLiteral("прикрепленные документы")};
    return files;
}

QList<NamingColumn> organisationInnColumns()
{
    QList<NamingColumn> out;
    for (const auto& [table, link] : mainOwnership())
        if (link.table == kOrganisationTable)
            for (const QString& column : link.itemColumns)
                out.append({table, column, link.label});
    return out;
}

const QList<NamingColumn>& inspectorNameColumns()
{
    static const QList<NamingColumn> columns{
        {QStringLiteral("OBJCT"), QStringLiteral("INSPEK"), QStringLiteral("объекты надзора")},
        {QStringLiteral("OB_ORGANIZ"), QStringLiteral("EDIT_US"), QStringLiteral("реестр ЮЛ/ИП")},
    };
    return columns;
}

const OutsideLink& inspectorBlanks()
{
    static const OutsideLink blanks{QStringLiteral("BLANC"), QStringLiteral("FAM"), QStringLiteral("личные бланки")};
    return blanks;
}

namespace {

// " and ID_RAION in (:R0, :R1, ...)" with the departments as parameters.
QString departmentsIn(const QList<int>& departments, QVariantMap& params)
{
    QStringList names;
    for (qsizetype i = 0; i < departments.size(); ++i) {
        const QString name = QStringLiteral("R") + QString::number(i);
        names << QLatin1Char(':') + name;
        params.insert(name, departments[i]);
    }
    return QStringLiteral(" and ID_RAION in (") + names.join(QLatin1Char(',')) + QLatin1Char(')');
}

qint64 run(db::Database& db, db::Transaction& t, const QString& sql, const QVariantMap& params, bool select)
{
    db::Statement q(db, t, sql);
    for (auto it = params.constBegin(); it != params.constEnd(); ++it)
        q.setParam(it.key(), it.value());
    q.execute();
    const qint64 n = select ? q.value(0).toLongLong() : q.rowsAffected();
    q.close();
    return n;
}

} // namespace

std::vector<db::Database::OwnedCount> countNamingRows(db::Database& db, db::Transaction& t,
                                                      const QList<NamingColumn>& columns, const QList<int>& departments,
                                                      const QString& value)
{
    std::vector<db::Database::OwnedCount> out;
    for (const NamingColumn& c : columns) {
        qint64 n = 0;
        if (!value.trimmed().isEmpty() && !departments.isEmpty()) {
            QVariantMap p{{QStringLiteral("V"), value}};
            n = run(db, t,
                    QStringLiteral("select count(*) from ") + c.table + QStringLiteral(" where ") + c.column +
                        QStringLiteral("=:V") + departmentsIn(departments, p),
                    p, true);
        }
        out.push_back({c.table, c.label, n});
    }
    return out;
}

qint64 carryNamingRows(db::Database& db, db::Transaction& t, const QList<NamingColumn>& columns,
                       const QList<int>& departments, const QString& oldValue, const QString& newValue)
{
    if (oldValue.trimmed().isEmpty() || departments.isEmpty())
        return 0;
    qint64 n = 0;
    for (const NamingColumn& c : columns) {
        QVariantMap p{{QStringLiteral("OLD"), oldValue}, {QStringLiteral("NEW"), newValue}};
        n += run(db, t,
                 QStringLiteral("update ") + c.table + QStringLiteral(" set ") + c.column + QStringLiteral("=:NEW where ") +
                     c.column + QStringLiteral("=:OLD") + departmentsIn(departments, p),
                 p, false);
    }
    return n;
}

qint64 countOutsideRows(db::Database& db, db::Transaction& t, const OutsideLink& link, int idRaion,
                        const QString& value)
{
    return countNamingRows(db, t, {{link.table, link.column, link.label}}, {idRaion}, value).front().count;
}

qint64 carryOutsideRows(db::Database& db, db::Transaction& t, const OutsideLink& link, int idRaion,
                        const QString& oldValue, const QString& newValue)
{
    return carryNamingRows(db, t, {{link.table, link.column, link.label}}, {idRaion}, oldValue, newValue);
}

int columnLength(db::Database& db, db::Transaction& t, const QString& table, const QString& column)
{
    db::Statement q(db, t, QStringLiteral("select ") + column + QStringLiteral(" from ") + table +
                               QStringLiteral(" where 1=0"));
    const std::vector<db::Column>& columns = q.columns();
    return columns.empty() || columns.front().type != db::FieldType::Text ? 0 : columns.front().length;
}

const QPair<QString, db::Database::Owner>& objectFiles()
{
    static const QPair<QString, Owner> files{QStringLiteral("DOCUMENT"),
                                             Owner{.table = kObjectTable,
                                                   .ownerColumns = key("OBJCT_COD"),
                                                   .itemColumns = key("OBJCT_COD"),
                                                   .checked = Checked::NewRowsOnly,
                                                   .goneText = kObjectGone,
                                                   .onDelete = OnDelete::Removed}};
    return files;
}

const db::Database::Owner& declaredLink(const QString& itemTable, const QString& ownerTable)
{
    for (const auto& [item, link] : mainOwnership())
        if (item == itemTable && link.table == ownerTable)
            return link;
    throw std::logic_error("no link " + itemTable.toStdString() + " -> " + ownerTable.toStdString() + " is declared");
}

void lockNamedOwner(db::Database& db, db::Transaction& t, const db::Database::Owner& link, const QVariantMap& row)
{
    QVariantList key;
    for (const QString& c : link.itemColumns) {
        const QVariant v = row.value(c);
        bool number = false;
        const QString text = v.toString().trimmed();
        if (v.isNull() || text.isEmpty() || (text.toLongLong(&number) == 0 && number))
            return; // names nothing
        key << v;
    }
    if (db.lockRow(t, link.table, link.ownerColumns, key).isEmpty())
        throw db::ConflictError(link.goneText, {}, false);
}

qint64 joinedCases(const std::vector<db::Database::OwnedCount>& counts)
{
    qint64 n = 0;
    for (const db::Database::OwnedCount& c : counts)
        if (c.table == kCaseTable)
            n += c.count;
    return n;
}

qint64 removeObjectFiles(db::Database& main, db::Transaction& mainRead, db::Database& docs,
                         db::Transaction& docsWrite, const QVariantMap& object)
{
    const QVariant raion = object.value(QStringLiteral("ID_RAION"));
    const QVariant code = object.value(QStringLiteral("OBJCT_COD"));
    const QString inn = object.value(QStringLiteral("INN")).toString().trimmed();
    bool innShared = false;
    if (!inn.isEmpty()) {
        db::Statement q(main, mainRead,
                        QStringLiteral("select count(*) from OBJCT where ID_RAION=:R and INN=:N and OBJCT_COD<>:O"));
        q.setParam(QStringLiteral("R"), raion);
        q.setParam(QStringLiteral("N"), inn);
        q.setParam(QStringLiteral("O"), code);
        q.execute();
        innShared = q.value(0).toLongLong() > 0;
        q.close();
    }
    const auto& [table, link] = objectFiles();
    QStringList where;
    for (int k = 0; k < link.itemColumns.size(); ++k)
        where << link.itemColumns[k] + QStringLiteral("=:") + link.ownerColumns[k];
    if (innShared)
        where << QStringLiteral("(INN is null or INN<>:INN)");
    db::Statement d(docs, docsWrite,
                    QStringLiteral("delete from ") + table + QStringLiteral(" where ") +
                        where.join(QStringLiteral(" and ")));
    for (const QString& c : link.ownerColumns)
        d.setParam(c, object.value(c));
    if (innShared)
        d.setParam(QStringLiteral("INN"), inn);
    d.execute();
    return d.rowsAffected();
}

void declareOwnership(db::Database& main)
{
    for (const auto& [table, owner] : mainOwnership())
        main.addOwner(table, owner);
    // An object's number changes with its kind; its key stays.
    main.addRenumbering({.table = kObjectTable,
                         .numberColumns = key("COD_IDENT"),
                         .keyColumns = key("OBJCT_COD"),
                         .text = QStringLiteral("Идентификационный номер объекта, к которому относится запись, изменил "
                                                "другой пользователь: теперь он %1. Запись не сохранена, в ней указан "
                                                "новый номер объекта.")});
    // A case's number changes with its year or is typed; its key stays. What
    // names the case by its number follows it in the number's write.
    main.addRenumbering({.table = kCaseTable,
                         .numberColumns = {QStringLiteral("ID_RAION"), QStringLiteral("COD_IDENT"),
                                           QStringLiteral("NOM")},
                         .keyColumns = key("UNI"),
                         .text = QStringLiteral("Номер дела, к которому относится запись, изменил другой пользователь: "
                                                "теперь он %1. Запись не сохранена.")});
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

QString alreadyDeletedText(const QString& ownerTable)
{
    static const QHash<QString, QString> texts{
        {kObjectTable, QStringLiteral("Объект не найден: он уже удален.")},
        {kInspectionTable, QStringLiteral("Проверка не найдена: она уже удалена.")},
        {kCaseTable, QStringLiteral("Дело не найдено: оно уже удалено.")},
        {QStringLiteral("OB_ACT"), QStringLiteral("Акт не найден: он уже удален.")},
        {QStringLiteral("OB_PREDP"), QStringLiteral("Предписание не найдено: оно уже удалено.")},
        {kAssessmentTable, QStringLiteral("Оценка пожарного риска не найдена: она уже удалена.")},
        {kTerritoryTable, QStringLiteral("Территория не найдена: она уже удалена.")},
        {kOrganisationTable, QStringLiteral("Организация не найдена: она уже удалена.")},
    };
    return texts.value(ownerTable.toUpper(), QStringLiteral("Запись не найдена: она уже удалена."));
}

QString namedByAnyLink(const QString& ownerTable, const QString& alias)
{
    QStringList parts;
    int n = 0;
    for (const auto& [item, link] : mainOwnership()) {
        if (link.table != ownerTable)
            continue;
        if (!link.matchColumn.isEmpty() || !link.rowsCondition.isEmpty())
            throw std::logic_error("the link " + item.toStdString() + " -> " + ownerTable.toStdString() +
                                   " has a condition of its own");
        for (const QStringList* columns : {&link.itemColumns, &link.alsoItemColumns}) {
            if (columns->isEmpty())
                continue;
            const QString u = QStringLiteral("U") + QString::number(++n);
            QStringList same;
            for (int k = 0; k < columns->size(); ++k)
                same << u + QLatin1Char('.') + columns->at(k) + QStringLiteral(" = ") + alias + QLatin1Char('.') +
                            link.ownerColumns.at(k);
            parts << QStringLiteral("exists (select 1 from ") + item + QLatin1Char(' ') + u + QStringLiteral(" where ") +
                         same.join(QStringLiteral(" and ")) + QLatin1Char(')');
        }
    }
    return QLatin1Char('(') + parts.join(QStringLiteral(" or ")) + QLatin1Char(')');
}

QString OwnerDeletion::refusingLabels() const
{
    QStringList labels;
    for (const db::Database::OwnedCount& c : refusing)
        labels << c.label;
    return labels.join(QLatin1Char('\r'));
}

} // namespace schema
