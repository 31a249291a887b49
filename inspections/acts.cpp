/*
 * Runs the acts of inspection on two shared datasets, the acts and the items of the current act,
 * without touching widgets. RANGE_ZAP() selects the acts, and syncItems() then keeps the items on
 * the current one after a selection, a creation, a deletion or a count check. The datasets belong
 * to the data module, so their query, cursor and edit state may have been changed elsewhere;
 * methods therefore test for a current row and settle pending edits before they act. closeWindow()
 * comes last, as it closes both datasets.
 */
#include "inspections/acts.h"

#include "inspections/actsshared.h"
#include "platform/ui/messages.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "shell/login.h"
#include "shell/mainlogic.h"
#include "shell/routines.h"

namespace inspections {

namespace {
const QString kActs = QStringLiteral("OB_ACT");
const QString kItems = QStringLiteral("ACT_NAR");
} // namespace

// Global.Tag is copied once, so canCreate() and closeWindow() keep the opening context even while
// formItems() sets the tag to 20. RANGE_ZAP() does not use this copy: selectDocuments() reads
// Global.Tag itself, so the tag must still hold the context when it runs.
ActsLogic::ActsLogic(TDataModule1& dm) : dm_(dm), context_(Global.Tag) {}

db::Dataset& ActsLogic::acts() const { return dm_.ds(kActs); }
db::Dataset& ActsLogic::items() const { return dm_.ds(kItems); }

QString ActsLogic::captionFor(int typNadzor)
{
    switch (typNadzor) {
    case 1:
        return QStringLiteral("Акты проверок ППБ");
    case 2:
        return QStringLiteral("Акты проверок в области ГО");
    case 3:
        return QStringLiteral("Акты проверок в области ГНЗНТЧС");
    default:
        return QStringLiteral("Акты");
    }
}

bool ActsLogic::canCreate() const { return contextCreatesDocuments(context_); }

void ActsLogic::postIfEditing(db::Dataset& d) const
{
    // Posting a dataset that is closed or merely browsing is avoided, so callers need not check
    // its state first.
    if (d.isOpen() && d.editing())
        d.post();
}

void ActsLogic::RANGE_ZAP()
{
    selectDocuments(dm_, kActs);
    syncItems();
}

void ActsLogic::syncItems(bool reload)
{
    db::Dataset& a = acts();
    db::Dataset& it = items();
    // An act still being inserted may not have its keys yet, so the items stay as they are until
    // it is posted.
    if (!hasCurrentRow(a) || a.state() == db::DataSetState::Insert) {
        return;
    }
    const QVariant raion = a.value(QStringLiteral("ID_RAION"));
    const QVariant uni = a.value(QStringLiteral("UNI"));
    // The items dataset is shared, so matching parameters are not enough: the query text must also
    // be the one set below. Keys are compared as numbers, so a difference in variant type does not
    // force a reload.
    if (!reload && it.isOpen() && it.selectSql().contains(QLatin1String("order by NUM_PP")) &&
        it.param(QStringLiteral("P1")).toLongLong() == raion.toLongLong() &&
        it.param(QStringLiteral("P2")).toLongLong() == uni.toLongLong()) {
        it.fetchAll(); // a document's items are few; the grid shows them all
        return;
    }
    it.checkBrowse();
    it.close();
    it.setSelectSql(QStringLiteral("select * from ACT_NAR where id_raion=:P1 and ACT=:P2 order by NUM_PP"));
    it.setParam(QStringLiteral("P1"), raion);
    it.setParam(QStringLiteral("P2"), uni);
    it.open();
    it.fetchAll(); // a document's items are few; the grid shows them all
}

void ActsLogic::NEW_ZAP()
{
    // Raises when there is no current inspection, before the acts are touched.
    db::Dataset& insp = currentInspection(dm_);
    db::Dataset& a = acts();
    if (!a.isOpen())
        RANGE_ZAP();
    a.checkBrowse();

    // Written by who creates it; nobody identified: ask first.
    const QString author = RequireAuthor();
    // Leaving the current act runs its required-field check before anything
    // is taken from the generators.
    a.append();
    try {
        const QDate today = QDate::currentDate();
        const int typ = insp.field(QStringLiteral("TYP_NADZOR")).asInt();
        a.field(QStringLiteral("ID_RAION")) = insp.value(QStringLiteral("ID_RAION"));
        a.field(QStringLiteral("UNI")) = dm_.NextGenId(QStringLiteral("GEN_OB_ACT_ID"));
        a.field(QStringLiteral("DAT_VIP")) = today;
        a.field(QStringLiteral("DAT")) = today;
        a.field(QStringLiteral("TYP_NADZOR")) = insp.value(QStringLiteral("TYP_NADZOR"));
        a.field(QStringLiteral("TIP_O")) = insp.value(QStringLiteral("TIP_P"));
        const QString podObj = insp.field(QStringLiteral("POD_OBJ")).asString();
        if (!podObj.isEmpty())
            a.field(QStringLiteral("POD_OBJ")) = podObj;
        a.field(QStringLiteral("COD_IDENT")) = insp.value(QStringLiteral("COD_IDENT"));
        a.field(QStringLiteral("UNI_PROVERKA")) = insp.value(QStringLiteral("UNI"));
        if (!insp.field(QStringLiteral("NOM")).isNull())
            a.field(QStringLiteral("BLANC_NOM")) = insp.field(QStringLiteral("NOM")).asString();
        a.field(QStringLiteral("NOM_GOD")) = today.year();
        a.field(QStringLiteral("FAM")) = author;
        // The number is drawn last, after the other fields are filled, so a failure in an earlier
        // step does not use one up.
        a.field(QStringLiteral("NOM")) = dm_.GetSerialNom(QStringLiteral("ob_act"), today.year(), typ);
        a.post();
    } catch (...) {
        // Drops the half-filled row, so a failed numbering or post does not leave the dataset in
        // insert state; the error still reaches the caller.
        a.cancel();
        throw;
    }
    // The row is posted by now, so syncItems() no longer skips it and the grid changes to the new
    // act's items.
    syncItems();
}

void ActsLogic::formItems()
{
    db::Dataset& a = acts();
    if (!hasCurrentRow(a))
        return;
    a.checkBrowse();
    {
        // The inner block ends the life of this object before CheckPointCount() runs, so the tag
        // change belongs to the editor's time alone.
        GlobalContext saved;
        Global.Tag = 20;
        OpenContext ctx;
        ctx.caption = QStringLiteral("Окно ввода нарушений акта");
        openWindow(kItemsEditorClass, ctx);
    }
    CheckPointCount(true);
}

int ActsLogic::itemCount() const
{
    db::Dataset& a = acts();
    if (!hasCurrentRow(a))
        return 0;
    // Counts in the database, not in the items dataset, so edits not yet posted are missed;
    // CheckPointCount() settles them first.
    return int(countRows(dm_, QStringLiteral("select count(*) as C1 from ACT_NAR where ID_RAION=:R and ACT=:U"),
                         {{QStringLiteral("R"), a.value(QStringLiteral("ID_RAION"))},
                          {QStringLiteral("U"), a.value(QStringLiteral("UNI"))}}));
}

void ActsLogic::CheckPointCount(bool ask)
{
    db::Dataset& a = acts();
    if (!hasCurrentRow(a))
        return;
    db::Dataset& it = items();
    if (it.isOpen())
        it.checkBrowse();
    a.checkBrowse();
    const int count = itemCount();
    const QString written = a.field(QStringLiteral("KOL_M")).asString();
    // Compared as text so that an empty KOL_M differs from 0: with no items, an empty field gives
    // "" against "0" and is filled with 0.
    if (written == QString::number(count)) {
        syncItems(true);
        return;
    }
    bool take = written.isEmpty();
    // With KOL_M 5 and 3 items the user is asked, and agreeing writes 3. With ask false the 5
    // stays, and no question appears.
    if (!take && ask)
        take = ui::messages().question(QStringLiteral("Количество введенных мероприятий(") + QString::number(count) +
                                           QStringLiteral(")") +
                                           QStringLiteral(" не совпадает с количеством выписанных пунктов(") +
                                           written + QStringLiteral("). Исправить?"),
                                       QStringLiteral("Справка"));
    if (take) {
        a.edit();
        a.field(QStringLiteral("KOL_M")) = count;
        a.post();
    }
    // A forced reload, because the items may have changed while the act's keys, which syncItems()
    // compares, stayed the same.
    syncItems(true);
}

bool ActsLogic::deleteCurrent()
{
    db::Dataset& a = acts();
    // True here means that the list may have changed, not that the act is gone: a refusal found
    // under the lock also gives true. Hence the test for an empty list decides whether the window
    // closes.
    if (!deleteWithItems(dm_, a, QStringLiteral("OB_ACT")))
        return false;
    if (a.isEmpty()) {
        items().close();
        return true;
    }
    syncItems();
    return false;
}

documents::PrintResult ActsLogic::print(int tag)
{
    postIfEditing(acts());
    return documents::Print(tag, QStringLiteral("TACT_FORM"));
}

void ActsLogic::chooseInspector()
{
    db::Dataset& a = acts();
    if (!hasCurrentRow(a))
        return;
    ChooseInspector(a, QStringLiteral("FAM"));
    postIfEditing(a);
}

void ActsLogic::chooseSubObject()
{
    db::Dataset& a = acts();
    if (!hasCurrentRow(a))
        return;
    ChooseSubObject(&a);
    postIfEditing(a);
}

void ActsLogic::clearSubObject()
{
    db::Dataset& a = acts();
    if (!hasCurrentRow(a))
        return;
    ClearField(a, QStringLiteral("POD_OBJ"));
    postIfEditing(a);
}

void ActsLogic::inspectionChosen()
{
    db::Dataset& a = acts();
    db::Dataset& list = dm_.ds(QStringLiteral("LIST_OF_PROV_OB"));
    if (!hasCurrentRow(a) || !list.isOpen())
        return;
    // An act number is looked up together with its district key, and when no inspection matches,
    // the act's kind stays unchanged.
    if (list.locate(QStringList{QStringLiteral("ID_RAION"), QStringLiteral("UNI")},
                    QVariantList{a.value(QStringLiteral("ID_RAION")), a.value(QStringLiteral("UNI_PROVERKA"))}))
        CopyObjectKind(a, list);
}

QDate ActsLogic::updateInspectionEnd()
{
    db::Dataset& insp = dm_.ds(QStringLiteral("PROV_OBS"));
    if (!hasCurrentRow(insp))
        return {};
    const QVariant raion = insp.value(QStringLiteral("ID_RAION"));
    const QVariant uni = insp.value(QStringLiteral("UNI"));
    QDate latest;
    {
        // max() skips NULL dates and yields one NULL row when no act is dated, which leaves latest
        // invalid.
        db::Statement q(dm_.IBDatabase_main, dm_.IBTransaction1,
                        QStringLiteral("select max(DAT) from OB_ACT where ID_RAION=:R and UNI_PROVERKA=:U"));
        q.setParam(QStringLiteral("R"), raion);
        q.setParam(QStringLiteral("U"), uni);
        q.execute();
        if (!q.eof())
            latest = q.value(0).toDate();
        q.close();
    }
    const bool endSet = !insp.field(QStringLiteral("DAT_F")).isNull();
    const QDate end = insp.field(QStringLiteral("DAT_F")).asDate();
    // Skips the write when DAT_F is already right. With a latest act of 12 March, a DAT_F of 12
    // March returns here, while an empty or different one is overwritten; with no dated act, an
    // empty DAT_F returns and a filled one is cleared.
    if (latest.isValid() ? endSet && end == latest : !endSet)
        return latest;
    if (!insp.editing())
        insp.edit();
    if (latest.isValid())
        insp.field(QStringLiteral("DAT_F")) = latest;
    else
        insp.field(QStringLiteral("DAT_F")).clear();
    insp.post();
    return latest;
}

void ActsLogic::closeWindow()
{
    db::Dataset& a = acts();
    // Runs first because it can raise: both datasets are then still open and the window can go on
    // working.
    if (hasCurrentRow(a) && !a.isEmpty())
        dm_.CheckRecord(a);
    // The end date is read from the table by SQL, so an edited DAT has to be posted before
    // updateInspectionEnd() looks for the latest one.
    postIfEditing(a);
    if (context_ == 5)
        updateInspectionEnd();
    a.close();
    db::Dataset& it = items();
    postIfEditing(it);
    it.close();
}

} // namespace inspections
