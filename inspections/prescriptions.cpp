/*
 * Keeps prescriptions (OB_PREDP) and their items (AGS_WORK) in step: it selects or creates a
 * prescription, numbers it, derives its outstanding count and completion percentage from the
 * items, checks the figures on leaving and can plan a control inspection. Both datasets belong to
 * the data module, so pending edits are posted before the SQL counts run. The path is select or
 * create, then syncItems to open the matching items, then RecountFromItems and RecalcPercent after
 * changes. Leaving runs the record check, the comparison of figures and the offer, in that order.
 */
#include "inspections/prescriptions.h"

#include "inspections/acts.h"
#include "inspections/actsshared.h"
#include "inspections/orderobjects.h"
#include "platform/ui/messages.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "shell/handlers.h"
#include "shell/login.h"
#include "shell/mainlogic.h"
#include "shell/routines.h"

#include <QRegularExpression>
#include <algorithm>

namespace inspections {

namespace {
// These names serve both as dataset names in the data module and as table names; the SQL texts
// below spell the tables out again, so a renaming must cover both.
const QString kPrescriptions = QStringLiteral("OB_PREDP");
const QString kItems = QStringLiteral("AGS_WORK");

// Binds :R and :U, so a statement using it must have these two parameters. For items :U is
// compared with PREDP, for prescriptions with UNI: an item belongs to the prescription whose UNI
// stands in its PREDP within the same department.
QVariantMap keysOf(db::Dataset& p)
{
    return {{QStringLiteral("R"), p.value(QStringLiteral("ID_RAION"))},
            {QStringLiteral("U"), p.value(QStringLiteral("UNI"))}};
}

// Leaves a record already being edited as it is, so earlier unposted changes stay in the same
// edit. It does not post; the caller has to do that.
void editIfBrowsing(db::Dataset& d)
{
    if (!d.editing())
        d.edit();
}

// Tells "not entered" from zero: KOL_NV of 0 means nothing is outstanding, null means nobody has
// given the figure.
bool isSet(db::Dataset& d, const QString& field) { return !d.field(field).isNull(); }

// Writes the completion percentage (empty when unknown) only when it differs from the stored one.
void putPercent(db::Dataset& p, std::optional<int> pct)
{
    // Two empty values count as equal, but empty and 0 do not. Returning here keeps the record out
    // of the edit state when nothing changed, so merely leaving a field causes no write.
    if (pct == optionalInt(p, QStringLiteral("PROZ")))
        return;
    editIfBrowsing(p);
    if (pct)
        p.field(QStringLiteral("PROZ")) = *pct;
    else
        p.field(QStringLiteral("PROZ")).clear();
}
} // namespace

// The context is taken from Global.Tag once, at construction. Later changes of the tag, such as
// the 30 set in formItems, do not alter what canCreate and OfferControlInspection decide.
PrescriptionsLogic::PrescriptionsLogic(TDataModule1& dm) : dm_(dm), context_(Global.Tag)
{
    // The list of kinds is a private read-only dataset, fetched whole here and open until
    // closeWindow.
    kinds_ = std::make_unique<db::Dataset>(dm.IBDatabase_main, dm.IBTransaction1, QStringLiteral("IBQ_VID_PREDP"));
    kinds_->setSelectSql(QStringLiteral("select UNICOD, NAME2 from MASTER where COD=7 order by SRT, UNICOD"));
    kinds_->setReadOnly(true);
    kinds_->open();
    kinds_->fetchAll();
    // Leaving a prescription runs the required-field check, as for the other
    // record datasets.
    db::Dataset& p = prescriptions();
    attachRequiredCheck(p, p.beforeScroll);
}

PrescriptionsLogic::~PrescriptionsLogic() = default;

db::Dataset& PrescriptionsLogic::prescriptions() const { return dm_.ds(kPrescriptions); }
db::Dataset& PrescriptionsLogic::items() const { return dm_.ds(kItems); }

QString PrescriptionsLogic::captionFor(int typNadzor)
{
    switch (typNadzor) {
    case 1:
        return QStringLiteral("Предписания ГПН");
    case 2:
        return QStringLiteral("Предписания в области ГО");
    case 3:
        return QStringLiteral("Предписания в области ГНЗНТЧС");
    default:
        return QStringLiteral("Предписания");
    }
}

bool PrescriptionsLogic::canCreate() const { return contextCreatesDocuments(context_); }

// Does nothing on a closed or merely browsed dataset, so it can be called before every count,
// print or close without testing the state first.
void PrescriptionsLogic::store(db::Dataset& d) const
{
    if (d.isOpen() && d.editing())
        d.post();
}

// False also when there is no current row. RecountFromItems relies on it to leave the figures of
// another department's prescriptions alone.
bool PrescriptionsLogic::ownDepartment() const
{
    db::Dataset& p = prescriptions();
    return hasCurrentRow(p) && p.field(QStringLiteral("ID_RAION")).asInt() == Global.id_raion;
}

// ---------------------------------------------------------------- selection and numbering

void PrescriptionsLogic::RANGE_ZAP()
{
    // Only context 6 supplies its own condition; for every other context the empty result hands
    // the choice back to selectDocuments.
    selectDocuments(dm_, kPrescriptions, [this](int context) -> std::optional<Selection> {
        if (context != 6)
            return std::nullopt;
        db::Dataset& insp = dm_.ds(QStringLiteral("PROV_OBS"));
        // Without a current inspection the condition matches no row, so the list is empty instead
        // of showing unrelated prescriptions.
        if (!hasCurrentRow(insp))
            return Selection{QStringLiteral("1=0"), {}};
        // UNI_PREDP of an inspection names the prescription it controls. This is the reverse of
        // UNI_PROVERKA, which names the inspection a prescription was written in.
        return Selection{QStringLiteral("ID_RAION=:R and UNI=:U"),
                         {{QStringLiteral("R"), insp.value(QStringLiteral("ID_RAION"))},
                          {QStringLiteral("U"), insp.value(QStringLiteral("UNI_PREDP"))}}};
    });
    syncItems();
}

// Joins order number, type infix and place: order 15, type 2, place 3 gives "15/3/3". A null order
// number leaves the front part empty, giving "/3/3". For a type outside 1 to 3 the result is empty
// and NEW_ZAP then leaves BLANC_NOM unset.
QString PrescriptionsLogic::blankNumber(const QVariant& orderNumber, int typNadzor, int place)
{
    QString infix;
    switch (typNadzor) {
    case 1:
        infix = QStringLiteral("/1/");
        break;
    case 2:
        infix = QStringLiteral("/3/");
        break;
    case 3:
        infix = QStringLiteral("/4/");
        break;
    default:
        return {};
    }
    const QString order = orderNumber.isNull() ? QString() : orderNumber.toString();
    return order + infix + QString::number(place);
}

// Takes the larger of the row count and the highest trailing number, plus one. With "15/1/1" and
// "15/1/4" stored the count is 2 and the highest 4, so the next place is 5. Three prescriptions
// without a readable number give 4, and an inspection with none gives 1.
int PrescriptionsLogic::nextPlace(const QVariant& raion, const QVariant& inspection) const
{
    // At most nine digits are accepted so that toInt cannot overflow. A longer run does not match,
    // and such a row then adds to the count only.
    static const QRegularExpression trailingPlace(QStringLiteral("/\\s*(\\d{1,9})\\s*$"));
    db::Statement q(dm_.IBDatabase_main, dm_.IBTransaction1,
                    QStringLiteral("select BLANC_NOM from OB_PREDP where ID_RAION=:R and UNI_PROVERKA=:U"));
    q.setParam(QStringLiteral("R"), raion);
    q.setParam(QStringLiteral("U"), inspection);
    q.execute();
    int count = 0;
    int highest = 0;
    for (; !q.eof(); q.next()) {
        ++count;
        const QRegularExpressionMatch m = trailingPlace.match(q.value(0).toString());
        if (m.hasMatch())
            highest = std::max(highest, m.captured(1).toInt());
    }
    q.close();
    return std::max(highest, count) + 1;
}

void PrescriptionsLogic::NEW_ZAP()
{
    db::Dataset& insp = currentInspection(dm_);
    db::Dataset& p = prescriptions();
    if (!p.isOpen())
        RANGE_ZAP();
    // A pending edit of the present prescription is settled before the user is asked for an author
    // and before a new record is begun.
    p.checkBrowse();

    // Written by who creates it; nobody identified: ask first.
    const QString author = RequireAuthor();
    p.append(); // leaving the current prescription runs its check first
    try {
        const QVariant raion = insp.value(QStringLiteral("ID_RAION"));
        const QVariant inspection = insp.value(QStringLiteral("UNI"));
        const QDate begun = insp.field(QStringLiteral("DAT_BEG")).asDate();
        // The prescription takes the inspection's start date, or today when there is none. Its
        // year also goes into NOM_GOD and into the request for the serial number, so the three
        // agree.
        const QDate dat = begun.isValid() ? begun : QDate::currentDate();
        const int typ = insp.field(QStringLiteral("TYP_NADZOR")).asInt();

        p.field(QStringLiteral("ID_RAION")) = raion;
        p.field(QStringLiteral("UNI")) = dm_.NextGenId(QStringLiteral("GEN_OB_PREDP_ID"));
        p.field(QStringLiteral("COD_IDENT")) = insp.value(QStringLiteral("COD_IDENT"));
        p.field(QStringLiteral("TIP_O")) = insp.value(QStringLiteral("TIP_P"));
        p.field(QStringLiteral("DAT")) = dat;
        const QString podObj = insp.field(QStringLiteral("POD_OBJ")).asString();
        if (!podObj.isEmpty())
            p.field(QStringLiteral("POD_OBJ")) = podObj;
        p.field(QStringLiteral("TYP_NADZOR")) = insp.value(QStringLiteral("TYP_NADZOR"));
        p.field(QStringLiteral("UNI_PROVERKA")) = inspection;
        p.field(QStringLiteral("NOM_GOD")) = dat.year();
        p.field(QStringLiteral("FAM")) = author;
        p.field(QStringLiteral("VID")) = 22;
        p.field(QStringLiteral("COD_IDENT_OBJCT")) = insp.value(QStringLiteral("COD_IDENT"));
        // The place is worked out before the post, from stored rows, so the new record does not
        // count itself. The first prescription of order 15 with type 1 becomes "15/1/1".
        const QString number =
            blankNumber(insp.value(QStringLiteral("NOM")), typ, nextPlace(raion, inspection));
        if (!number.isEmpty())
            p.field(QStringLiteral("BLANC_NOM")) = number;
        p.field(QStringLiteral("NOM")) = dm_.GetSerialNom(QStringLiteral("ob_predp"), dat.year(), typ);
        p.post();
    } catch (...) {
        // Any failure between append and post drops the half-filled record, so the dataset is not
        // left inserting; the caller still gets the exception.
        p.cancel();
        throw;
    }
    syncItems();
}

// Opens the items of the current prescription and the object list of its inspection. It must run
// whenever the current row changes. A record still being inserted is skipped, as its keys may not
// be filled yet.
void PrescriptionsLogic::syncItems(bool reload)
{
    db::Dataset& p = prescriptions();
    if (!hasCurrentRow(p) || p.state() == db::DataSetState::Insert)
        return;
    const QVariant raion = p.value(QStringLiteral("ID_RAION"));
    const QVariant uni = p.value(QStringLiteral("UNI"));
    db::Dataset& it = items();
    // The items dataset is shared, so its SQL is tested as well as its parameters: another
    // statement may have been put into it. When all match, the open rows are kept, unless reload
    // asks for them again because they changed in the database.
    const bool same = it.isOpen() && it.selectSql().contains(QLatin1String("order by NUM_PP")) &&
                      it.param(QStringLiteral("P1")).toLongLong() == raion.toLongLong() &&
                      it.param(QStringLiteral("P2")).toLongLong() == uni.toLongLong();
    if (reload || !same) {
        it.checkBrowse();
        it.close();
        it.setSelectSql(QStringLiteral("select * from AGS_WORK where id_raion=:P1 and PREDP=:P2 order by NUM_PP"));
        it.setParam(QStringLiteral("P1"), raion);
        it.setParam(QStringLiteral("P2"), uni);
        it.open();
    }
    it.fetchAll(); // a document's items are few; the grid shows them all
    db::Dataset& objects = dm_.ds(QStringLiteral("LIST_OBJCT_OF_PROV_OB"));
    const QVariant inspection = p.value(QStringLiteral("UNI_PROVERKA"));
    // The object list is fetched again only when it belongs to another department or inspection,
    // which spares a query on each move within one inspection.
    if (!(objects.isOpen() && objects.param(QStringLiteral("P1")).toLongLong() == raion.toLongLong() &&
          objects.param(QStringLiteral("P2")).toLongLong() == inspection.toLongLong()))
        handlers::list_objct_prov_ob(dm_, raion, inspection);
}

// ---------------------------------------------------------------- items and figures

int PrescriptionsLogic::itemCount(bool onlyOpen) const
{
    // Counts in the database, so an unposted item is not seen; callers post the items first. An
    // item is open while DATE_VIP is null, hence the number done is the full count minus the open
    // count.
    db::Dataset& p = prescriptions();
    if (!hasCurrentRow(p))
        return 0;
    QString sql = QStringLiteral("select count(*) as C1 from AGS_WORK where ID_RAION=:R and PREDP=:U");
    if (onlyOpen)
        sql += QStringLiteral(" and DATE_VIP is null");
    return int(countRows(dm_, sql, keysOf(p)));
}

void PrescriptionsLogic::formItems()
{
    db::Dataset& p = prescriptions();
    if (!hasCurrentRow(p))
        return;
    p.checkBrowse();
    {
        // The inner block ends the lifetime of saved as soon as the editor is done, before the
        // figures are worked out.
        GlobalContext saved;
        Global.Tag = 30;
        OpenContext ctx;
        ctx.caption = QStringLiteral("Окно ввода нарушений предписания");
        openWindow(kItemsEditorClass, ctx);
    }
    store(items());
    syncItems(true);
    // KOL_M is filled from the items only when empty, so a number typed by the user stays. It
    // comes before the recount of KOL_NV because that one subtracts from KOL_M.
    if (!isSet(p, QStringLiteral("KOL_M")))
        RecountFromItems(2);
    if (isSet(p, QStringLiteral("DAT_K_P")))
        RecountFromItems(1);
}

// Mode 1 derives the outstanding count KOL_NV, mode 2 the written count KOL_M; another mode
// changes nothing. Both post the prescription and then bring the percentage up to date.
void PrescriptionsLogic::RecountFromItems(int mode)
{
    db::Dataset& p = prescriptions();
    if (!ownDepartment())
        return;
    store(items());
    if (mode == 1) {
        const QDate control = p.field(QStringLiteral("DAT_K_P")).asDate();
        // Without a valid control date, or with one before 2014, the stored outstanding count is
        // kept as it is.
        if (!control.isValid() || control.year() < 2014)
            return;
        // Works from KOL_M, not from the number of items, so points written but not entered as
        // items stay outstanding. With KOL_M 10 and 8 items of which 5 are open, 3 are done and
        // KOL_NV becomes 7. If more are done than were written, the result stops at 0.
        const int done = itemCount(false) - itemCount(true);
        const int written = p.field(QStringLiteral("KOL_M")).asInt();
        editIfBrowsing(p);
        p.field(QStringLiteral("KOL_NV")) = std::max(0, written - done);
    } else if (mode == 2) {
        const int all = itemCount(false);
        editIfBrowsing(p);
        p.field(QStringLiteral("KOL_M")) = all;
    } else {
        return;
    }
    p.post();
    RecalcPercent();
}

void PrescriptionsLogic::RecalcPercent()
{
    db::Dataset& p = prescriptions();
    if (!hasCurrentRow(p))
        return;
    // Without a control date the percentage is emptied whatever the counts say, since completion
    // is not known before the control.
    const std::optional<int> pct = isSet(p, QStringLiteral("DAT_K_P"))
                                       ? percentDone(optionalInt(p, QStringLiteral("KOL_M")),
                                                     optionalInt(p, QStringLiteral("KOL_NV")))
                                       : std::nullopt;
    putPercent(p, pct);
    store(p);
}

void PrescriptionsLogic::kolMLeft()
{
    db::Dataset& p = prescriptions();
    if (!hasCurrentRow(p))
        return;
    const int written = p.field(QStringLiteral("KOL_M")).asInt();
    const int notDone = p.field(QStringLiteral("KOL_NV")).asInt();
    // When fewer points are written than outstanding, the written count is raised: KOL_M 3 with
    // KOL_NV 5 becomes 5 and 5. kolNvLeft settles the same conflict the other way.
    if (written < notDone) {
        ui::messages().spravka(kCountsOutOfOrder);
        editIfBrowsing(p);
        p.field(QStringLiteral("KOL_M")) = notDone;
    }
    RecalcPercent();
}

void PrescriptionsLogic::kolNvLeft()
{
    db::Dataset& p = prescriptions();
    if (!hasCurrentRow(p))
        return;
    if (!isSet(p, QStringLiteral("KOL_NV")) && isSet(p, QStringLiteral("DAT_K_P")))
        ui::messages().spravka(kEnterCounts);
    const int written = p.field(QStringLiteral("KOL_M")).asInt();
    const int notDone = p.field(QStringLiteral("KOL_NV")).asInt();
    // Here the outstanding count gives way: KOL_M 5 with KOL_NV 7 leaves KOL_NV empty, to be
    // entered again, and KOL_M untouched.
    if (written < notDone) {
        ui::messages().spravka(kCountsOutOfOrder);
        editIfBrowsing(p);
        p.field(QStringLiteral("KOL_NV")).clear();
    }
    // The percentage comes from the two counts alone here; unlike RecalcPercent, no control date
    // is looked at. The optionals keep an empty count apart from zero.
    const std::optional<int> pct =
        percentDone(optionalInt(p, QStringLiteral("KOL_M")), optionalInt(p, QStringLiteral("KOL_NV")));
    putPercent(p, pct);
    store(p);
}

void PrescriptionsLogic::controlDateLeft()
{
    db::Dataset& p = prescriptions();
    if (!hasCurrentRow(p))
        return;
    const QDate control = p.field(QStringLiteral("DAT_K_P")).asDate();
    if (control.isValid() && control > QDate::currentDate()) {
        const bool sure = ui::messages().question(
            QStringLiteral("Дата контрольной проверки больше чем текущая дата. Дата контрольной проверки "
                           "заполняется во время контроля предписания!") +
                QStringLiteral("\r") + QStringLiteral("Вы уверены, что предписание было проконтролировано?"),
            QStringLiteral("Справка"));
        // On refusal the outstanding count goes together with the date, because it is a result of
        // the control. RecalcPercent then finds no date and empties the percentage too.
        if (!sure) {
            editIfBrowsing(p);
            p.field(QStringLiteral("DAT_K_P")).clear();
            if (isSet(p, QStringLiteral("KOL_NV")))
                p.field(QStringLiteral("KOL_NV")).clear();
            RecalcPercent();
        }
    }
    store(p);
    // Tested again because the date may just have been cleared. With a date present the
    // outstanding count is derived from the items, replacing a typed one where RecountFromItems
    // permits it.
    if (isSet(p, QStringLiteral("DAT_K_P"))) {
        store(items());
        RecountFromItems(1);
    }
}

void PrescriptionsLogic::markItemsDone(bool allOpen)
{
    db::Dataset& p = prescriptions();
    if (!hasCurrentRow(p))
        return;
    // Makes sure the items about to be changed are those of the current prescription.
    syncItems();
    db::Dataset& it = items();
    if (!it.isOpen() || it.isEmpty()) {
        ui::messages().spravka(QStringLiteral("Нет данных для обновления."));
        return;
    }
    if (!isSet(p, QStringLiteral("DAT_K_P"))) {
        ui::messages().spravka(QStringLiteral("Дата контрольной проверки не введена!"));
        return;
    }
    store(p);
    const QDate control = p.field(QStringLiteral("DAT_K_P")).asDate();
    if (allOpen) {
        // The edit in the grid is settled before the direct update. Items that already have a
        // completion date keep it, and the reload is needed because the dataset does not learn of
        // rows changed by a separate statement.
        it.checkBrowse();
        QVariantMap params = keysOf(p);
        params.insert(QStringLiteral("D"), control);
        dm_.execWrite(QStringLiteral("update AGS_WORK set DATE_VIP=:D where ID_RAION=:R and PREDP=:U and "
                                     "DATE_VIP is null"),
                      params);
        syncItems(true);
    } else if (it.recNo() >= 0) {
        // The single case takes the current item and overwrites a date it already has, unlike the
        // update of all open items.
        editIfBrowsing(it);
        it.field(QStringLiteral("DATE_VIP")) = control;
        it.post();
    }
    RecountFromItems(1);
}

// ---------------------------------------------------------------- leaving

bool PrescriptionsLogic::ValidateControlResult()
{
    // True means the window may be left. Pending edits are posted first, because the counts below
    // read the database.
    db::Dataset& p = prescriptions();
    if (!hasCurrentRow(p))
        return true;
    store(p);
    store(items());
    const int all = itemCount(false);
    const int open = itemCount(true);
    const bool controlled = isSet(p, QStringLiteral("DAT_K_P"));
    QStringList remarks;
    if (controlled && !isSet(p, QStringLiteral("KOL_NV")))
        remarks << QStringLiteral("введена дата контрольной проверки, но не введено кол-во неисполненных пунктов");
    // Compares the figure on the prescription with the stored items: KOL_M 5 with 4 items gives
    // this remark, with or without a control date. The outstanding count is compared only after a
    // control.
    if (p.field(QStringLiteral("KOL_M")).asInt() != all)
        remarks << QStringLiteral("количество выписанных пунктов не совпадает с количеством предложенных мероприятий");
    if (controlled && isSet(p, QStringLiteral("ID_RAION")) && isSet(p, QStringLiteral("UNI")) &&
        p.field(QStringLiteral("KOL_NV")).asInt() != open)
        remarks << QStringLiteral(
            "количество неисполненных пунктов не совпадает с количеством мероприятий с невведенной датой выполнения");
    if (remarks.isEmpty())
        return true;
    const QString text = QStringLiteral("Список замечаний: ") + remarks.join(QStringLiteral("; "));
    // The first three attempts with remarks are refused outright; from the fourth on the user may
    // leave after a confirmation. The counter is not set back between attempts, even if the
    // remarks differ.
    if (refused_ < 3) {
        ui::messages().spravka(text + QStringLiteral(". Откорректируйте результаты контроля предписания!"));
        ++refused_;
        return false;
    }
    return ui::messages().question(text + QStringLiteral(". Выйти?"), QStringLiteral("Внимание"), ui::Icon::Information);
}

std::optional<int> PrescriptionsLogic::OfferControlInspection()
{
    // The offer is made only in context 5 and only while the due date DAT_VIEP lies after today; a
    // date equal to today is already too late. Empty means no inspection was created.
    if (context_ != 5)
        return std::nullopt;
    db::Dataset& p = prescriptions();
    if (!hasCurrentRow(p) || !isSet(p, QStringLiteral("UNI")))
        return std::nullopt;
    const QDate due = p.field(QStringLiteral("DAT_VIEP")).asDate();
    if (!due.isValid() || due <= QDate::currentDate())
        return std::nullopt;
    store(p);

    // Already controlled?
    {
        db::Statement q(dm_.IBDatabase_main, dm_.IBTransaction1,
                        QStringLiteral("select B.UNI as UNI2, A.UNI as UNI1 from OB_PREDP A LEFT JOIN PROV_OB B ON "
                                       "A.ID_RAION=B.ID_RAION and A.UNI=B.UNI_PREDP where A.ID_RAION=:R and A.UNI=:U"));
        const QVariantMap keys = keysOf(p);
        for (auto it = keys.begin(); it != keys.end(); ++it)
            q.setParam(it.key(), it.value());
        q.execute();
        // The left join returns a stored prescription even when no inspection refers to it, with
        // UNI2 null. Only that case goes on: no row means the prescription is not stored, and a
        // filled UNI2 means a control inspection exists.
        const bool stop = q.eof() || !q.value(QStringLiteral("UNI2")).isNull() ||
                          q.value(QStringLiteral("UNI1")).isNull();
        q.close();
        if (stop)
            return std::nullopt;
    }
    if (!ui::messages().question(kOfferControl))
        return std::nullopt;

    const QString objectOfPrescription = p.field(QStringLiteral("COD_IDENT_OBJCT")).asString().trimmed();
    // An object code shorter than four characters after trimming is treated as not filled, and
    // COD_IDENT is used instead.
    const QString object = objectOfPrescription.size() >= 4 ? objectOfPrescription
                                                             : p.field(QStringLiteral("COD_IDENT")).asString();
    // The control is planned for the day after the due date, and its year follows that day: due on
    // 31 December, it belongs to the next year.
    const QDate planned = due.addDays(1);
    // The head of the new inspection is who creates it; nobody identified: ask first.
    const QString author = RequireAuthor();
    const int uni = int(dm_.NextGenId(QStringLiteral("GEN_PROV_OB_ID")));

    // The inspection and its object in one transaction.
    dm_.inWriteTransaction([&](db::Transaction& tr) {
        // Not for an object or a prescription another user deleted (both
        // locked until the inspection is stored).
        dm_.IBDatabase_main.checkOwnerStored(tr, QStringLiteral("PROV_OB"), true,
                                             {{QStringLiteral("ID_RAION"), p.value(QStringLiteral("ID_RAION"))},
                                              {QStringLiteral("COD_IDENT"), object},
                                              {QStringLiteral("UNI_PREDP"), p.value(QStringLiteral("UNI"))}});
        // UNI_PREDP ties the new inspection to this prescription. It is the link the query above
        // looks for, so once it is stored a second offer is not made.
        db::Statement ins(dm_.IBDatabase_main, tr,
                          QStringLiteral("insert into PROV_OB (ID_RAION, UNI, COD_IDENT, DAT_P, NOM_GOD, TIP_P, KOL_D, "
                                         "NTO, POD_OBJ, FAM, TYP_NADZOR, UNI_PREDP) values (:R, :U, :C, :DP, :G, 2, 1, "
                                         "'N', :POD, :FAM, :T, :PREDP)"));
        ins.setParam(QStringLiteral("R"), p.value(QStringLiteral("ID_RAION")));
        ins.setParam(QStringLiteral("U"), uni);
        ins.setParam(QStringLiteral("C"), object);
        ins.setParam(QStringLiteral("DP"), planned);
        ins.setParam(QStringLiteral("G"), planned.year());
        ins.setParam(QStringLiteral("POD"), p.value(QStringLiteral("POD_OBJ")));
        ins.setParam(QStringLiteral("FAM"), author);
        ins.setParam(QStringLiteral("T"), p.value(QStringLiteral("TYP_NADZOR")));
        ins.setParam(QStringLiteral("PREDP"), p.value(QStringLiteral("UNI")));
        ins.execute();
        ins.close();
        addObjectToOrder(dm_, p.value(QStringLiteral("ID_RAION")), uni, object);
    });

    // The inspection card's list shows the new inspection and stays on its own.
    db::Dataset& insp = dm_.ds(QStringLiteral("PROV_OBS"));
    // An inspection being edited is left alone, since a refresh could lose the unsaved input.
    if (insp.isOpen() && !insp.editing()) {
        // The keys are read before the refresh so the same row can be found afterwards. Without a
        // current row they stay invalid and no search is made.
        const QVariant raion = insp.recNo() >= 0 ? insp.value(QStringLiteral("ID_RAION")) : QVariant();
        const QVariant current = insp.recNo() >= 0 ? insp.value(QStringLiteral("UNI")) : QVariant();
        withoutScrollCheck(insp, [&] {
            insp.refresh();
            if (current.isValid())
                insp.locate(QStringList{QStringLiteral("ID_RAION"), QStringLiteral("UNI")},
                            QVariantList{raion, current});
        });
    }
    return uni;
}

// False keeps the window open. The record check comes first, then the figures, and only then the
// offer; its result is ignored, so declining it does not stop the exit.
bool PrescriptionsLogic::exitClicked()
{
    db::Dataset& p = prescriptions();
    if (hasCurrentRow(p) && !p.isEmpty()) {
        dm_.CheckRecord(p);
        if (!ValidateControlResult())
            return false;
        OfferControlInspection();
    }
    return true;
}

// True only when the last prescription of the list has gone, and its items are closed with it.
// False covers both a deletion that did not take place and one that leaves other prescriptions to
// show.
bool PrescriptionsLogic::deleteCurrent()
{
    db::Dataset& p = prescriptions();
    if (!deleteWithItems(dm_, p, kPrescriptions))
        return false;
    if (p.isEmpty()) {
        items().close();
        return true;
    }
    syncItems();
    return false;
}

documents::PrintResult PrescriptionsLogic::print(int tag)
{
    // Posts the current edit so that printing starts from the stored record.
    store(prescriptions());
    return documents::Print(tag, QStringLiteral("TPREDP_form"));
}

void PrescriptionsLogic::chooseInspector()
{
    db::Dataset& p = prescriptions();
    if (!hasCurrentRow(p))
        return;
    // The choice goes into the current record's FAM; the store after it saves it at once, together
    // with any other pending change.
    ChooseInspector(p, QStringLiteral("FAM"));
    store(p);
}

void PrescriptionsLogic::chooseSubObject()
{
    db::Dataset& p = prescriptions();
    if (!hasCurrentRow(p))
        return;
    ChooseSubObject(&p);
    store(p);
}

void PrescriptionsLogic::clearSubObject()
{
    db::Dataset& p = prescriptions();
    if (!hasCurrentRow(p))
        return;
    ClearField(p, QStringLiteral("POD_OBJ"));
    store(p);
}

void PrescriptionsLogic::inspectionChosen()
{
    db::Dataset& p = prescriptions();
    db::Dataset& list = dm_.ds(QStringLiteral("LIST_OF_PROV_OB"));
    if (!hasCurrentRow(p))
        return;
    // The object kind is copied only when the inspection named by UNI_PROVERKA is found in the
    // open list; otherwise the prescription keeps its own. The object list is fetched for that
    // inspection in either case, and nothing is posted here.
    if (list.isOpen() &&
        list.locate(QStringList{QStringLiteral("ID_RAION"), QStringLiteral("UNI")},
                    QVariantList{p.value(QStringLiteral("ID_RAION")), p.value(QStringLiteral("UNI_PROVERKA"))}))
        CopyObjectKind(p, list);
    handlers::list_objct_prov_ob(dm_, p.value(QStringLiteral("ID_RAION")), p.value(QStringLiteral("UNI_PROVERKA")));
}

void PrescriptionsLogic::closeWindow()
{
    db::Dataset& p = prescriptions();
    // The required fields are checked while the record is still current; posting and closing
    // follow. The prescriptions are finished before their items, and the private list of kinds is
    // closed last.
    if (hasCurrentRow(p) && !p.isEmpty())
        dm_.CheckRecord(p);
    store(p);
    p.close();
    db::Dataset& it = items();
    store(it);
    it.close();
    kinds_->close();
}

} // namespace inspections
