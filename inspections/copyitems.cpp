/*
 * Lists earlier documents by filter, shows the items of the current one, gathers picked items as
 * keys and copies them into the data module's current document. The setters only store the filter;
 * apply() turns it into SQL through documentsSql() and opens documents_, whose afterScroll loads
 * items_. Picked keys live in selected_, one list per item table, and rebuildSelection() reads
 * their rows from the database into selection_, which copy() then walks. docKind_ decides both the
 * SQL and the list a key goes to, so a new kind must be followed by apply() before items are
 * picked.
 */
#include "inspections/copyitems.h"

#include "inspections/violations.h"
#include "platform/db/search.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "shell/objectcard.h"
#include "shell/spravform.h"

namespace inspections {

namespace {

const QString kRaion = QStringLiteral("ID_RAION");

bool hasRow(const db::Dataset& d) { return d.isOpen() && d.recNo() >= 0; }
// Text made of spaces counts as not set, so copy() treats a wording of blanks like a missing one.
bool isSet(const QVariant& v) { return v.isValid() && !v.isNull() && !v.toString().trimmed().isEmpty(); }

// Documents of each kind: the selection up to its base condition.
QString documentsBase(CopyItemsLogic::DocKind k)
{
    // This fragment supplies the alias C, on which both the OBJCT_NAME column and the name
    // condition in documentsSql() depend.
    const QString object = oneObjectCardJoin(QStringLiteral("C"), QStringLiteral("A"));
    switch (k) {
    case CopyItemsLogic::Prescriptions:
        return QStringLiteral("select A.NOM, A.DAT, B.NAME2, A.UNI, A.ID_RAION, C.OBJCT_NAME from OB_PREDP A "
                              "left join MASTER B on A.TIP_O=B.UNICOD") +
               object + QStringLiteral(" where A.DAT between :P0 and :P1 AND A.NOM >= :P2");
    case CopyItemsLogic::Acts:
        return QStringLiteral("select A.NOM, A.DAT, B.NAME2, A.UNI, A.ID_RAION, C.OBJCT_NAME from OB_ACT A "
                              "left join MASTER B on A.TIP_O=B.UNICOD") +
               object + QStringLiteral(" where A.DAT between :P0 and :P1 AND A.NOM >= :P2");
    case CopyItemsLogic::Protocols:
        // A case has no NAME2 here and keeps its date in DAT_V. The alias and the typed null give
        // all three kinds the same result columns, so one grid and one set of field names serve
        // them all.
        return QStringLiteral("select A.NOM, A.DAT_V AS DAT, cast(null as varchar(200)) as NAME2, A.UNI, A.ID_RAION, "
                              "C.OBJCT_NAME from OB_ADMPR A") +
               object + QStringLiteral(" where A.DAT_V between :P0 and :P1 AND A.NOM >= :P2");
    }
    return {};
}

QString itemsSql(CopyItemsLogic::DocKind k)
{
    switch (k) {
    case CopyItemsLogic::Prescriptions:
        return QStringLiteral("Select * from AGS_WORK where PREDP = :P0 AND ID_RAION = :P1 order by NUM_PP");
    case CopyItemsLogic::Acts:
        return QStringLiteral("Select * from ACT_NAR where ACT = :P0 AND ID_RAION = :P1 order by NUM_PP");
    case CopyItemsLogic::Protocols:
        return QStringLiteral("Select * from ADMP_NAR where COD = :P0 AND ID_RAION = :P1 order by NUM_PP");
    }
    return {};
}

// Item tables: owner column, item number column.
struct TableColumns {
    const char* table;
    const char* owner;
    const char* cod;
};
// Indexed by CopyItemsLogic::Table, so the order must follow that enum. COD changes its role: in
// AGS_WORK and ACT_NAR it is the item's key, in ADMP_NAR it is the owner's key and UNI the item's.
// rebuildSelection() spells out the same columns in its select lists, and the two must agree.
const TableColumns kTables[3] = {
    {"AGS_WORK", "PREDP", "COD"},
    {"ACT_NAR", "ACT", "COD"},
    {"ADMP_NAR", "COD", "UNI"},
};

} // namespace

CopyItemsLogic::CopyItemsLogic(TDataModule1& dm, int tag) : dm_(dm), tag_(tag), target_(itemsKindOfCopyTag(tag))
{
    // Stops before any dataset exists; target_ is dereferenced without a further check in
    // heading(), target() and copy().
    if (!target_)
        throw db::Error(QStringLiteral("Неизвестный документ, в который копируются нарушения"));
    auto make = [&](const char* name) {
        auto d = std::make_unique<db::Dataset>(dm_.IBDatabase_main, dm_.IBTransaction1, QString::fromLatin1(name));
        d->setReadOnly(true);
        return d;
    };
    documents_ = make("IBQuery_vibr_predp");
    items_ = make("IBQ_punkt_predp");
    selection_ = make("IBQ_Predpfor_copy");
    documentsSrc_ = std::make_unique<db::DataSource>(documents_.get(), QStringLiteral("DS_vibr_predp"));
    itemsSrc_ = std::make_unique<db::DataSource>(items_.get(), QStringLiteral("DS_punkt_predp"));
    selectionSrc_ = std::make_unique<db::DataSource>(selection_.get(), QStringLiteral("DS_Predpfor_copy"));
    // The item list follows the document list through this hook alone, whether the row changes by
    // opening the query or by the user moving. Nothing is opened here; the first queries run in
    // show().
    documents_->afterScroll = [this](db::Dataset&) { openItemsOfCurrent(); };
    const QDate today = QDate::currentDate();
    from_ = today.addDays(-14);
    to_ = today;
    // Only a prescription starts with documents of its own kind; a case (tag 2) starts with acts,
    // not with protocols.
    docKind_ = tag_ == 0 ? Prescriptions : Acts;
}

CopyItemsLogic::~CopyItemsLogic()
{
    // Members are destroyed in reverse order of declaration, so items_ goes before documents_.
    // With the hook still set, a scroll raised while documents_ is torn down would reach a dead
    // items_.
    documents_->afterScroll = nullptr;
}

void CopyItemsLogic::show(const QDate& today)
{
    for (auto& s : selected_)
        s.clear();
    ObjectKindFilter.clear();
    namePattern_.clear();
    from_ = today.addDays(-14);
    to_ = today;
    docKind_ = tag_ != 0 ? Acts : Prescriptions;
    apply();
    // With all three key lists empty this still opens the query, so the selection grid gets an
    // open dataset without rows.
    rebuildSelection();
}

QString CopyItemsLogic::heading() const
{
    db::Dataset& owner = dm_.ds(target_->owner);
    // Without a current target document the heading simply ends after the colon; copy() is the one
    // that refuses to run.
    const QString nom = hasRow(owner) ? owner.field(QStringLiteral("NOM")).asString() : QString();
    switch (tag_) {
    case 0: return QStringLiteral("Номер предписания в которое будут копироваться пункты : ") + nom;
    case 1: return QStringLiteral("Номер акта в который будут копироваться пункты : ") + nom;
    default: return QStringLiteral("Номер адм. дела в которое будут копироваться пункты : ") + nom;
    }
}

QString CopyItemsLogic::listCaption() const
{
    switch (docKind_) {
    case Prescriptions: return QStringLiteral("Список выписанных предписаний:");
    case Acts: return QStringLiteral("Список выписанных актов :");
    case Protocols: return QStringLiteral("Список выписанных протоколов :");
    }
    return {};
}

// Only stores the dates, which count from the next apply(). Both ends belong to the period, and a
// start later than the end selects nothing, as BETWEEN does not swap its bounds.
void CopyItemsLogic::setPeriod(const QDate& from, const QDate& to)
{
    from_ = from;
    to_ = to;
}

// Starts from the fixed parameters P0 to P2 and adds each further parameter next to the condition
// that names it, so the text and the map stay in step. With supervision 2 and no name pattern, for
// example, the text ends in "and A.ID_RAION=:RAION AND A.TYP_NADZOR = :P3 ORDER BY A.NOM", and the
// map gains RAION and P3.
QString CopyItemsLogic::documentsSql(QVariantMap* params) const
{
    QVariantMap p;
    p.insert(QStringLiteral("P0"), from_);
    p.insert(QStringLiteral("P1"), to_);
    p.insert(QStringLiteral("P2"), 1);
    QString sql = documentsBase(docKind_);
    sql += ObjectKindFilter.condition(QStringLiteral("A.COD_IDENT"), QStringLiteral("K"), p);
    if (!namePattern_.isEmpty()) {
        // The pattern was already prepared by db::likeContaining() in nameTimer(); the escape
        // clause has to stay directly behind the LIKE it belongs to. UPPER on both sides makes the
        // case of the typed text irrelevant.
        sql += QStringLiteral(" AND UPPER(C.OBJCT_NAME) like UPPER(") + db::searchParam(QStringLiteral("NAME")) +
               QLatin1Char(')') + db::kLikeEscape;
        p.insert(QStringLiteral("NAME"), namePattern_);
    }
    sql += QStringLiteral(" and A.ID_RAION=:RAION");
    p.insert(QStringLiteral("RAION"), Global.id_raion);
    // A value outside 1 to 3, such as 0, adds no condition and so lists every supervision type.
    if (supervision_ >= 1 && supervision_ <= 3) {
        sql += QStringLiteral(" AND A.TYP_NADZOR = :P3");
        p.insert(QStringLiteral("P3"), supervision_);
    }
    sql += QStringLiteral(" ORDER BY A.NOM");
    if (params)
        *params = p;
    return sql;
}

void CopyItemsLogic::apply()
{
    QVariantMap p;
    const QString sql = documentsSql(&p);
    try {
        documents_->close();
        // Closed explicitly because afterScroll cannot be relied on when open() fails; the items
        // of the previous document would otherwise stay beside an empty document list.
        items_->close();
        documents_->setSelectSql(sql);
        for (auto it = p.begin(); it != p.end(); ++it)
            documents_->setParam(it.key(), it.value());
        documents_->open(); // the items of the first document follow (afterScroll)
        documents_->fetchAll();
    } catch (const db::Error&) {
        // The lists stay empty; the user changes the filter and applies again.
    }
}

void CopyItemsLogic::openItemsOfCurrent()
{
    try {
        items_->close();
        // The text is set on every load because docKind_ may have changed since the last one, and
        // with it the table and its owner column.
        items_->setSelectSql(itemsSql(docKind_));
        const bool on = hasRow(*documents_);
        // Without a current document both keys are replaced by an empty QVariant, so the keys of
        // the document shown before are not used again.
        items_->setParam(QStringLiteral("P0"), on ? documents_->value(QStringLiteral("UNI")) : QVariant());
        items_->setParam(QStringLiteral("P1"), on ? documents_->value(kRaion) : QVariant());
        items_->open();
        items_->fetchAll();
    } catch (const db::Error&) {
    }
}

void CopyItemsLogic::documentMoved() { openItemsOfCurrent(); }

bool CopyItemsLogic::nameEdited(const QString& text) const
{
    // The second condition lets a filter be undone: after "ШКО" is in force, deleting down to "ШК"
    // still returns true, and nameTimer() then drops the pattern. With no filter in force "ШК"
    // returns false and no search starts.
    return text.trimmed().size() > 2 || !namePattern_.isEmpty();
}

void CopyItemsLogic::nameTimer(const QString& text)
{
    const QString t = text.trimmed();
    // The length is measured after trimming, so "ШК" with spaces around it has 2 characters and
    // removes the filter, while "ШКО" sets one.
    namePattern_ = t.size() < 3 ? QString() : db::likeContaining(t);
    apply();
}

bool CopyItemsLogic::kindFilterActive() const { return !ObjectKindFilter.isEmpty(); }

void CopyItemsLogic::clearKindFilter() { ObjectKindFilter.clear(); }

// ---- selection

CopyItemsLogic::Table CopyItemsLogic::tableOfKind() const
{
    switch (docKind_) {
    case Prescriptions: return PrescriptionItems;
    case Acts: return ActItems;
    case Protocols: return CaseItems;
    }
    return ActItems;
}

// An item is identified by owner, department and item key together, within the list of its own
// table. The selection is queried again only when the list really changed: adding a known key or
// removing an unknown one returns early.
void CopyItemsLogic::punktForCopy(qint64 owner, int raion, qint64 cod, bool remove, Table table)
{
    QList<Key>& list = selected_[table];
    const Key k{owner, raion, cod};
    if (remove) {
        if (!list.removeAll(k))
            return;
    } else {
        if (list.contains(k))
            return;
        list.append(k);
    }
    rebuildSelection();
}

void CopyItemsLogic::addCurrentItem()
{
    if (!hasRow(*items_))
        return;
    // Owner and item key are read through kTables because their column names differ by table;
    // tableOfKind() must therefore still match the kind for which items_ was loaded.
    const TableColumns& c = kTables[tableOfKind()];
    punktForCopy(items_->value(QString::fromLatin1(c.owner)).toLongLong(), items_->value(kRaion).toInt(),
                 items_->value(QString::fromLatin1(c.cod)).toLongLong(), false, tableOfKind());
}

// Appends to the list itself instead of calling punktForCopy() per row, so the selection is
// queried once for the whole document. Rows are read by index, which leaves the current row of
// items_ alone, and keys already selected are passed over.
void CopyItemsLogic::addAllItems()
{
    if (!items_->isOpen())
        return;
    const Table t = tableOfKind();
    const TableColumns& c = kTables[t];
    const int fo = items_->fieldIndex(QString::fromLatin1(c.owner));
    const int fr = items_->fieldIndex(kRaion);
    const int fc = items_->fieldIndex(QString::fromLatin1(c.cod));
    bool added = false;
    for (int r = 0; r < items_->recordCount(); ++r) {
        const Key k{items_->valueAt(r, fo).toLongLong(), items_->valueAt(r, fr).toInt(),
                    items_->valueAt(r, fc).toLongLong()};
        if (!selected_[t].contains(k)) {
            selected_[t].append(k);
            added = true;
        }
    }
    if (added)
        rebuildSelection();
}

void CopyItemsLogic::removeCurrentSelected()
{
    if (!hasRow(*selection_))
        return;
    // The union names its columns after the first select, so PREDP and COD hold the owner and item
    // keys of acts and cases too, and TIP tells which list the key is in.
    const int t = selection_->value(QStringLiteral("TIP")).toInt();
    if (t < 0 || t > 2)
        return;
    punktForCopy(selection_->value(QStringLiteral("PREDP")).toLongLong(), selection_->value(kRaion).toInt(),
                 selection_->value(QStringLiteral("COD")).toLongLong(), true, Table(t));
}

void CopyItemsLogic::removeAll()
{
    for (auto& s : selected_)
        s.clear();
    rebuildSelection();
}

int CopyItemsLogic::selectedCount() const
{
    // Counts keys, not rows: an item no longer in its table keeps its key here but yields no row
    // in selection_.
    return int(selected_[0].size() + selected_[1].size() + selected_[2].size());
}

void CopyItemsLogic::rebuildSelection()
{
    QVariantMap p;
    // Begins with a condition that is never true, so an empty list selects nothing and each key
    // can be added with "or". Table and position make the parameter names unique across the union:
    // the first act key becomes "(A.ACT=:S1_0_O and A.ID_RAION=:S1_0_R and A.COD=:S1_0_C)".
    auto condition = [&](int t) {
        const TableColumns& c = kTables[t];
        QString cond = QStringLiteral(" where (1=2)");
        for (int i = 0; i < selected_[t].size(); ++i) {
            const QString n = QStringLiteral("S%1_%2_").arg(t).arg(i);
            cond += QStringLiteral(" or (A.") + QLatin1String(c.owner) + QStringLiteral("=:") + n +
                    QStringLiteral("O and A.ID_RAION=:") + n + QStringLiteral("R and A.") + QLatin1String(c.cod) +
                    QStringLiteral("=:") + n + QStringLiteral("C)");
            p.insert(n + QStringLiteral("O"), selected_[t][i].owner);
            p.insert(n + QStringLiteral("R"), selected_[t][i].raion);
            p.insert(n + QStringLiteral("C"), selected_[t][i].cod);
        }
        return cond;
    };
    // The three selects must keep the same columns in the same order. Sorting is by position, that
    // is by TIP, ID_RAION, owner, NUM_PP and item key, so the rows, and the copies made from them,
    // do not follow the order of picking.
    const QString sql =
        QStringLiteral("Select cast(0 as integer) as TIP, PREDP, COD, ID_RAION, NUM_PP, DOC_COD, cast(NAME as "
                       "varchar(2000)) as NAME, FULL_NAME_DOC, NAIMEN, COD_MEROPR from AGS_WORK A") +
        condition(0) +
        QStringLiteral(" UNION ALL Select cast(1 as integer), ACT, COD, ID_RAION, NUM_PP, DOC_COD, cast(NAME as "
                       "varchar(2000)), FULL_NAME_DOC, NAIMEN, COD_MEROPR from ACT_NAR A") +
        condition(1) +
        QStringLiteral(" UNION ALL Select cast(2 as integer), COD, UNI, ID_RAION, NUM_PP, DOC_COD, cast(NAME as "
                       "varchar(2000)), FULL_NAME_DOC, NAIMEN, COD_MEROPR from ADMP_NAR A") +
        condition(2) + QStringLiteral(" order by 1, 4, 2, 5, 3");
    try {
        selection_->close();
        selection_->setSelectSql(sql);
        for (auto it = p.begin(); it != p.end(); ++it)
            selection_->setParam(it.key(), it.value());
        selection_->open();
        // If the query fails, the error ends here and selected_ keeps its keys, so the next change
        // of the selection tries again with all of them.
        selection_->fetchAll();
    } catch (const db::Error&) {
    }
}

// ---- copying

int CopyItemsLogic::copy()
{
    if (!selection_->isOpen() || selection_->isEmpty())
        return 0;
    const ItemsKind& k = *target_;
    db::Dataset& owner = dm_.ds(k.owner);
    db::Dataset& items = dm_.ds(k.table);
    if (!hasRow(owner))
        throw db::Error(QStringLiteral("Не выбран документ, в который копируются нарушения"));
    items.checkBrowse();
    ensureItemsOfOwner(dm_, k);
    db::Dataset& obj = dm_.OBJ();
    // The current object's COD_IDENT wins; the target document's own value is used when OBJ has no
    // row or the field is blank. Every copy gets this one value, whatever object the source item
    // belonged to.
    const QVariant object = hasRow(obj) && isSet(obj.value(QStringLiteral("COD_IDENT")))
                                ? obj.value(QStringLiteral("COD_IDENT"))
                                : owner.value(QStringLiteral("COD_IDENT"));

    // The selection as it stands now, from the first row.
    std::vector<ItemValues> rows;
    // The rows are read by index into plain values first, so the selection's current row stays
    // where it is and the loop that writes to the target no longer depends on selection_.
    const int fDoc = selection_->fieldIndex(QStringLiteral("DOC_COD"));
    const int fName = selection_->fieldIndex(QStringLiteral("NAME"));
    const int fFull = selection_->fieldIndex(QStringLiteral("FULL_NAME_DOC"));
    const int fNaimen = selection_->fieldIndex(QStringLiteral("NAIMEN"));
    const int fKind = selection_->fieldIndex(QStringLiteral("COD_MEROPR"));
    for (int r = 0; r < selection_->recordCount(); ++r) {
        ItemValues v;
        v.docCod = selection_->valueAt(r, fDoc);
        v.name = selection_->valueAt(r, fName);
        v.fullNameDoc = selection_->valueAt(r, fFull);
        v.naimen = selection_->valueAt(r, fNaimen);
        v.codMeropr = selection_->valueAt(r, fKind);
        v.codIdent = object;
        rows.push_back(v);
    }

    int copied = 0;
    // Stays alive until the function returns, so it covers every removal and append below, also
    // when one of them throws.
    BeforeScrollOff bulk(items);
    for (const ItemValues& v : rows) {
        items.checkBrowse();
        // Comes before the test for content, so a blank current item is dropped even when the
        // selected row itself is then skipped.
        if (hasRow(items) && isBlankItem(items))
            items.remove();
        // One of the three texts is enough; the kind code alone is not. Of three selected rows,
        // one of them without any text, two are appended and 2 is returned.
        if (!isSet(v.name) && !isSet(v.fullNameDoc) && !isSet(v.naimen))
            continue;
        appendItem(dm_, k, v);
        ++copied;
    }
    return copied;
}

} // namespace inspections
