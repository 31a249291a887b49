/*
 * Carries the inspection card's behaviour over the shared PROV_OBS dataset: which inspections are
 * listed, how one is created, dated, numbered, cancelled and deleted, and which windows open from
 * it. The constructor takes the opening context from Global.Tag, create() loads the cancellation
 * reasons and has RANGE_ZAP build and open the list, the commands then act on the current row, and
 * closeCard() ends the session. The rules that need no card, such as the document check and the
 * panel layout, are free functions, and the card feeds them values from its row. Commands usually
 * call checkBrowse() before they read the row or open a window, so that a pending edit is settled
 * first. Context travels through Global and dataset tags, so the order of setting and restoring
 * them matters.
 */
#include "inspections/inspectioncardlogic.h"

#include "documents/print.h"
#include "inspections/orderobjects.h"
#include "platform/db/writeunit.h"
#include "platform/ui/messages.h"
#include "schema/ownership.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "shell/handlers.h"
#include "shell/inspekpicker.h"
#include "shell/login.h"
#include "shell/routines.h"

#include <QApplication>

namespace inspections {

namespace {

const QString kIdRaion = QStringLiteral("ID_RAION");
const QString kUni = QStringLiteral("UNI");
const QString kTipP = QStringLiteral("TIP_P");
const QString kTypNadzor = QStringLiteral("TYP_NADZOR");
const QString kNom = QStringLiteral("NOM");
const QString kNomGod = QStringLiteral("NOM_GOD");
const QString kDatVines = QStringLiteral("DAT_VINES");
const QString kDatBeg = QStringLiteral("DAT_BEG");
const QString kDatF = QStringLiteral("DAT_F");
const QString kDatP = QStringLiteral("DAT_P");
const QString kDatOtkaz = QStringLiteral("DAT_OTKAZ");
const QString kMotiveOtkaz = QStringLiteral("MOTIVE_OTKAZ");
const QString kUniPredp = QStringLiteral("UNI_PREDP");
const QString kFamVines = QStringLiteral("FAM_VINES");
const QString kCodIdent = QStringLiteral("COD_IDENT");

// Text made of blanks counts as not set, just like null. A stored 0 does count as set, which is
// why isNumber exists beside this.
bool isSet(const QVariant& v) { return v.isValid() && !v.isNull() && !v.toString().trimmed().isEmpty(); }
// A number that counts: set and not 0.
bool isNumber(const QVariant& v) { return isSet(v) && v.toLongLong() != 0; }

void spravka(const QString& text) { ui::messages().spravka(text); }

void editRow(db::Dataset& d)
{
    if (!d.editing())
        d.edit();
}

// Global.Tag for a child window, put back when it closes.
class TagScope {
public:
    // The old tag is saved before the new one is written. The destructor restores it on an early
    // return or an exception too, so a failed window cannot leave its tag behind.
    explicit TagScope(int tag) : saved_(Global.Tag) { Global.Tag = tag; }
    ~TagScope() { Global.Tag = saved_; }
    // A copy would restore the tag a second time, possibly after someone else had set it.
    TagScope(const TagScope&) = delete;
    TagScope& operator=(const TagScope&) = delete;

private:
    int saved_;
};

QString numberText(int n) { return QString::number(n); }

} // namespace

// ---------------------------------------------------------------- kinds and lists

QString kindFilter(int list)
{
    // The fragment begins with " and", so it can only follow a where clause that already has a
    // condition. An unknown list gives an empty string, which means no limit by kind.
    switch (list) {
    case kListPlanned:
        return QStringLiteral(" and TIP_P=1");
    case kListControl:
        return QStringLiteral(" and TIP_P=2");
    case kListOther:
        return QStringLiteral(" and TIP_P in (3,4,24,33,34,35)");
    case kListFire:
        return QStringLiteral(" and TIP_P=8");
    default:
        return {};
    }
}

int kindOfList(int list)
{
    // Gives the kind a new inspection of this list gets. The "other" list holds several kinds but
    // yields the single kKindOther; an unknown list yields 0.
    switch (list) {
    case kListPlanned:
        return kKindPlanned;
    case kListControl:
        return kKindControl;
    case kListOther:
        return kKindOther;
    case kListFire:
        return kKindFire;
    default:
        return 0;
    }
}

int listOfKind(int tipP)
{
    // Not an exact inverse of kindOfList: every kind apart from planned, control and fire, 0
    // included, lands in the "other" list, so going there and back may change the kind.
    switch (tipP) {
    case kKindPlanned:
        return kListPlanned;
    case kKindControl:
        return kListControl;
    case kKindFire:
        return kListFire;
    default:
        return kListOther;
    }
}

// The tests run from strongest to weakest: a cancellation date wins over an end date, and an end
// date over a begin date. With begin 1 March and end 15 March, the state is Current on 10 March
// and Finished from 15 March on.
InspectionState inspectionState(const QDate& begin, const QDate& end, const QDate& cancelled, const QDate& today)
{
    if (cancelled.isValid())
        return InspectionState::Cancelled;
    // An end date still in the future does not finish the inspection; the end day itself does.
    if (end.isValid() && end <= today)
        return InspectionState::Finished;
    // Only the presence of a begin date counts here. It is not compared with today, so a begin
    // date in the future also gives Current.
    return begin.isValid() ? InspectionState::Current : InspectionState::Planned;
}

// ---------------------------------------------------------------- document checks

QString documentCheckMessage(const OrderData& d)
{
    // Inspections begun before the order data were kept need none of it.
    if (d.datBeg.isValid() && d.datBeg.year() > 2000 && d.datBeg.year() < 2013)
        return {};
    // Reached with no start date, or with one outside the years 2001 to 2012. A fire has no order
    // of its own to describe, so the start date is the only item demanded of it.
    const bool fire = d.tipP == kKindFire;
    // All gaps are gathered first, so the user gets one message with the full list instead of one
    // message per field.
    QStringList missing;
    if (!d.datVines.isValid() && !fire)
        missing << QStringLiteral("дата вынесения распоряжения");
    if (d.famVines.trimmed().isEmpty() && !fire)
        missing << QStringLiteral("кто вынес распоряжение");
    if (!d.datBeg.isValid())
        missing << QStringLiteral("дата начала проверки");
    // A number of 0 counts as missing, because isNumber rejects it.
    if (!isNumber(d.nom) && !fire)
        missing << QStringLiteral("номер распоряжения");
    if (!missing.isEmpty())
        return QStringLiteral("Прежде чем создать документ введите: ") + missing.join(QStringLiteral(", ")) +
               QStringLiteral(".");
    // Looked at only when nothing is missing. Equal dates pass: issued and begun on 3 May is
    // accepted, issued on 5 May and begun on 3 May is refused. The validity test on datVines
    // matters for a fire, which may get this far without one.
    if (d.datVines.isValid() && d.datBeg.isValid() && d.datVines > d.datBeg)
        return QStringLiteral("Прежде чем создать документ исправьте некорректно заполненые данные: ") +
               QStringLiteral("дата начала проверки не может быть меньше чем дата вынесения распоряжения") +
               QStringLiteral(".");
    // An empty message is the "all in order" answer that CheckBeforeDocument tests for.
    return {};
}

// ---------------------------------------------------------------- panels by kind

KindLayout kindLayout(int tipP)
{
    // Starts from the defaults of KindLayout and changes only what differs for the kind. A tipP of
    // 0, which layout() passes when there is no row, keeps the defaults.
    KindLayout l;
    if (tipP == kKindFire) {
        l.orderPanels = false;
        l.controlGroup = false;
        l.cancelGroup = false;
        l.fireButton = true;
    } else if (tipP == kKindPlanned || tipP == kKindControl) {
        // Planned and control inspections share the order panels; the control group is shown for
        // the control kind alone.
        l.controlGroup = tipP == kKindControl;
    } else if (tipP > 0) {
        l.kindsButton = true;
    }
    return l;
}

// ---------------------------------------------------------------- dependants

namespace {

// The inspection's documents: label + count + ";" for each kind that has any.
QString countsText(const std::vector<db::Database::OwnedCount>& counts)
{
    // Kinds with a zero count are left out, so an empty result means that nothing is attached, and
    // callers use it as that test. Labels "A" with 2 and "B" with 0 give "A2;".
    QString out;
    for (const db::Database::OwnedCount& c : counts)
        if (c.count > 0)
            out += c.label + QString::number(c.count) + QStringLiteral(";");
    return out;
}

QString refusalText(const QString& list)
{
    return QStringLiteral("С вашей проверкой связано:") + list +
           QStringLiteral(" Необходимо удалить все связанные документы и затем проверку по объекту!");
}

} // namespace

// Returns true when the inspection no longer exists, whoever deleted it, and false when it was
// kept because of documents or the user's answer. Dependants are counted twice: before the
// question, to spare the user a pointless one, and again under the lock, because another user may
// add a document while the question is on screen.
bool deleteInspectionWithDependants(TDataModule1& dm, db::Dataset& p)
{
    p.checkBrowse();
    // The key is copied out now because the lock needs it in the write unit, independent of where
    // the list's cursor stands.
    const QVariant raion = p.value(kIdRaion);
    const QVariant uni = p.value(kUni);
    const QStringList keyColumns{kIdRaion, kUni};
    const QString list = countsText(dm.IBDatabase_main.countOwnedRows(
        dm.IBTransaction1, schema::kInspectionTable, {{kIdRaion, raion}, {kUni, uni}}));
    if (!list.isEmpty()) {
        spravka(refusalText(list));
        return false;
    }
    if (!ui::messages().question(QStringLiteral("Удалить запись?"), QStringLiteral("Справка")))
        return false;

    // The inspection, the objects of its order and its commission and experts
    // go together; the inspection is locked first, and documents written
    // before the lock keep it.
    bool removed = false;
    // The outcome is only recorded inside the unit and reported after it, so no message box waits
    // for the user while the inspection is locked.
    bool gone = false;
    QString lateList;
    try {
        // The unit lives inside the try block. When the inspection is gone or has late documents,
        // the block ends without a commit and nothing is removed.
        db::WriteUnit unit = dm.writeUnit({&p});
        db::Transaction& t = unit.transaction();
        const schema::OwnerDeletion d =
            schema::lockAndClearOwner(dm.IBDatabase_main, t, schema::kInspectionTable, keyColumns, {raion, uni});
        gone = !d.stored();
        lateList = countsText(d.refusing);
        if (!gone && lateList.isEmpty()) {
            // Removing the row moves the cursor of the list, so it runs inside withoutScrollCheck
            // like the other programmatic moves here.
            withoutScrollCheck(p, [&] { p.remove(); });
            // Set before the commit on purpose: if the commit throws, the handler knows that the
            // list has already lost a row the database still has. If remove() itself throws, the
            // flag stays false and no refresh is made.
            removed = true;
            unit.commit();
        }
    } catch (...) {
        if (removed) // gone from the list, kept in the database
            withoutScrollCheck(p, [&] { p.refresh(); });
        throw;
    }
    if (gone) {
        // Another user deleted it first: told once the unit has ended, and
        // the list shows what is stored now.
        spravka(schema::alreadyDeletedText(schema::kInspectionTable));
        withoutScrollCheck(p, [&] { p.refresh(); });
        // Counts as success for the caller, since the row it wanted removed does not exist any
        // more.
        return true;
    }
    if (!lateList.isEmpty()) {
        spravka(refusalText(lateList));
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- documents

DocumentLaunch documentLaunch(Document d, const QVariant& idRaion, const QVariant& uni, const QVariant& uniPredp,
                              const QVariant& typNadzor)
{
    using namespace launch_option;
    // One row per document: the window class, its caption, the dataset it shows, what to do when
    // that dataset is empty, and the text for that case.
    struct Spec {
        Document d;
        const char* form;
        const char* caption;
        const char* dataset;
        const char* empty;
        const char* text;
    };
    // A Document value without a row here would come back with an empty formClass, so a new
    // document needs its row. Prescriptions and PrescriptionControl open the same window class and
    // differ in caption, in the reaction to an empty dataset and in the extra key passed below.
    static const Spec specs[] = {
        {Document::Act, "TACT_FORM", "Акт проверки", "OB_ACT", "askShared", "По данной проверке актов нет. "},
        {Document::Prescriptions, "TPREDP_form", "Предписания", "OB_PREDP", "askShared",
         "По данной проверке предписаний нет."},
        {Document::AdminCase, "TADM_DELO", "Административное дело", "OB_ADMPR", "askShared",
         "По данной проверке Административных дел нет!"},
        {Document::Letters, "TInf_letter_Form", "Информационные письма", "OB_PRED", "askShared",
         "Информация об информационных письмах \rпо данной проверке ОТСУТСТВУЕТ"},
        {Document::Propaganda, "TAGIT_RAB_FORM", "Агит. работа", "AGIT_RAB", "askShared",
         "По данной проверке информация об агит. работе отсутствует. "},
        {Document::Fire, "TPOG_Form", "О пожаре", "POG_OBG", "askShared", "По данной проверке пожаров нет!"},
        {Document::PrescriptionControl, "TPREDP_form", "Контроль предписания", "OB_PREDP", "close", ""},
    };
    DocumentLaunch out;
    for (const Spec& s : specs) {
        if (s.d != d)
            continue;
        out.formClass = QString::fromLatin1(s.form);
        // Captions and texts are Cyrillic and go through fromUtf8; the class and dataset names are
        // plain ASCII, for which fromLatin1 is enough.
        out.context.caption = QString::fromUtf8(s.caption);
        out.context.options.insert(card_option::kInspectionCard, true);
        out.context.options.insert(card_option::kIdRaion, idRaion);
        out.context.options.insert(card_option::kUniProverka, uni);
        out.context.options.insert(card_option::kTypNadzor, typNadzor);
        // Only the control window needs to know which prescription is being followed up; the
        // others work from the inspection's own key.
        if (d == Document::PrescriptionControl)
            out.context.options.insert(card_option::kUniPredp, uniPredp);
        out.context.options.insert(kDataset, QString::fromLatin1(s.dataset));
        out.context.options.insert(kLastRow, true);
        out.context.options.insert(kEmpty, QString::fromLatin1(s.empty));
        out.context.options.insert(kEmptyText, QString::fromUtf8(s.text));
    }
    return out;
}

// ---------------------------------------------------------------- the card

InspectionCardLogic::InspectionCardLogic(TDataModule1& dm) : dm_(dm), context_(Global.Tag)
{
    // context_ is a copy of Global.Tag taken at construction. Later changes of the global tag,
    // including those made by TagScope for child windows, do not alter how this card behaves.
    reasons_ = std::make_unique<db::Dataset>(dm.IBDatabase_main, dm.IBTransaction1, QStringLiteral("IBQ_MOTIVE"));
    // COD descending puts the rows with code 8 ahead of those with code 6, each group in SRT
    // order.
    reasons_->setSelectSql(QStringLiteral("select * from MASTER where COD in (6,8) order by COD desc, SRT"));
    reasons_->setReadOnly(true);
}

InspectionCardLogic::~InspectionCardLogic() = default;

// These datasets are looked up by name in the data module, not owned by the card. Their state is
// shared with whoever else uses the same names.
db::Dataset& InspectionCardLogic::prov() const { return dm_.ds(QStringLiteral("PROV_OBS")); }
db::Dataset& InspectionCardLogic::objects() const { return dm_.ds(QStringLiteral("OB_PROV_TO_OBJCT")); }
db::Dataset& InspectionCardLogic::kinds() const { return dm_.ds(QStringLiteral("IBQTIP_P")); }
db::Dataset& InspectionCardLogic::controlled() const { return dm_.ds(QStringLiteral("PROV_OB_PREDP")); }

bool InspectionCardLogic::hasRow() const
{
    // An open list may still have no current row, which shows as a negative record number, so both
    // tests are needed before a field is read.
    db::Dataset& p = prov();
    return p.isOpen() && p.recNo() >= 0;
}

QVariant InspectionCardLogic::current(const QString& field) const
{
    // Without a row the result is an invalid QVariant, which converts to 0, an empty string or an
    // invalid date. Callers can convert it without testing first.
    return hasRow() ? prov().value(field) : QVariant();
}

// A new inspection is refused for the journal context 90 and for contexts 95 and 96. Context 35
// also opens a single inspection but allows new ones.
bool InspectionCardLogic::newAllowed() const { return context_ != 90 && context_ != 95 && context_ != 96; }

bool InspectionCardLogic::objectCardButtonVisible() const
{
    return context_ == 35 || context_ == 95 || context_ == 96;
}

void InspectionCardLogic::create()
{
    // The reasons are read once; a second create() keeps the loaded set and only rebuilds the
    // list.
    if (!reasons_->isOpen()) {
        reasons_->open();
        reasons_->fetchAll();
    }
    RANGE_ZAP();
    editing_ = false;
}

// The SQL and its parameters are fully prepared before the list is touched. Both throws come
// before the close, so a wrong context leaves the previously opened list as it was.
void InspectionCardLogic::RANGE_ZAP()
{
    QString sql;
    QVariantMap params;
    switch (context_) {
    case 10: {
        db::Dataset& obj = dm_.OBJ();
        // With no current object both parameters go in as null. An SQL comparison with null
        // matches nothing, so the card opens with an empty list instead of failing.
        const bool has = obj.isOpen() && obj.recNo() >= 0;
        sql = QStringLiteral("select * from PROV_OB where ID_RAION=:R and UNI in (select A.UNI_PROVERKA from "
                             "OB_PROV_TO_OBJCT A where A.ID_RAION=:R and A.COD_IDENT=:C)") +
              kindFilter(Global.ID_PR_OB);
        // A global typ_nadzor of 0 means no restriction; the parameter is added only together with
        // the condition that uses it.
        if (Global.typ_nadzor != 0) {
            sql += QStringLiteral(" and TYP_NADZOR=:T");
            params.insert(QStringLiteral("T"), int(Global.typ_nadzor));
        }
        // Has to be appended last, after every optional condition. It also puts the highest number
        // of the latest year at the end, which is where positionOnOpenersRow() goes by default.
        sql += QStringLiteral(" order by NOM_GOD, NOM");
        params.insert(QStringLiteral("R"), has ? obj.value(kIdRaion) : QVariant());
        params.insert(QStringLiteral("C"), has ? obj.value(kCodIdent) : QVariant());
        break;
    }
    case 35:
    case 95:
    case 96:
        // One inspection by its key. The opener must have filled both ppr_result globals before
        // create() runs.
        sql = QStringLiteral("select * from PROV_OB where ID_RAION=:R and UNI=:U order by NOM_GOD, NOM");
        params.insert(QStringLiteral("R"), Global.ppr_result_id_raion);
        params.insert(QStringLiteral("U"), Global.ppr_result_uni);
        break;
    case 90: {
        // The journal viewer's own query with every parameter by name.
        db::Dataset& q = dm_.ds(QStringLiteral("Q_PROSM"));
        // The card repeats the journal's query, so it lists the same rows and the user can move
        // through them here.
        sql = q.selectSql();
        if (sql.trimmed().isEmpty())
            throw db::Error(QStringLiteral("Журнал не передал запрос для корректировки проверки."));
        for (const QString& name : q.paramNames())
            params.insert(name, q.param(name));
        break;
    }
    default:
        throw db::Error(QStringLiteral("Карточка проверки не открывается в этом режиме (") + numberText(context_) +
                        QStringLiteral(")."));
    }

    db::Dataset& p = prov();
    // Closing, reopening and positioning all move the cursor, so they share one withoutScrollCheck
    // block. The pending edit is settled before the close, and the new SQL is set while the
    // dataset is closed.
    withoutScrollCheck(p, [&] {
        p.checkBrowse();
        p.close();
        p.setSelectSql(sql);
        for (auto it = params.constBegin(); it != params.constEnd(); ++it)
            p.setParam(it.key(), it.value());
        p.open();
        // Must follow open(), and stays inside the block so that these moves are covered as well.
        positionOnOpenersRow();
    });
}

void InspectionCardLogic::positionOnOpenersRow()
{
    db::Dataset& p = prov();
    if (p.isEmpty())
        return;
    switch (context_) {
    case 10:
        // With my_flag set the card goes to the inspection named in ppr_result_uni. If the flag is
        // off, or that inspection is not in the filtered list, it falls back to the last row.
        if (!(Global.my_flag && p.locate(kUni, Global.ppr_result_uni)))
            p.last();
        break;
    case 90: {
        db::Dataset& q = dm_.ds(QStringLiteral("Q_PROSM"));
        // The journal's query may lack the key columns, so they are checked before their values
        // are read. Without them, or without a current journal row, the cursor stays where open()
        // left it.
        if (q.isOpen() && q.recNo() >= 0 && q.hasField(kIdRaion) && q.hasField(kUni))
            p.locate(QStringList{kIdRaion, kUni}, QVariantList{q.value(kIdRaion), q.value(kUni)});
        break;
    }
    default:
        p.first();
        break;
    }
}

// ---------------------------------------------------------------- records

int InspectionCardLogic::newList() const
{
    // Relies on the list constants being consecutive from kListPlanned to kListFire. closeCard()
    // resets the global to 0.
    if (Global.ID_PR_OB >= kListPlanned && Global.ID_PR_OB <= kListFire)
        return Global.ID_PR_OB;
    // Opened for one inspection: a new one of the same list.
    if (hasRow() && current(kTipP).toInt() > 0)
        return listOfKind(current(kTipP).toInt());
    return kListOther;
}

// Returns a name only if exactly one employee may sign. With two signers the choice belongs to the
// user, so the result is empty, just as with none.
QString InspectionCardLogic::signerOfDepartment()
{
    try {
        // UVOLEN is tested for null separately because in SQL null<>'Y' is not true, and those
        // employees would drop out.
        db::Statement st(dm_.IBDatabase_main, dm_.IBTransaction1,
                         QStringLiteral("select TMP, FAM, NAME, OTCH from FIO where ID_RAION=:R and PODPIS='Y' and "
                                        "((UVOLEN is null)or(UVOLEN<>'Y'))"));
        st.setParam(QStringLiteral("R"), Global.id_raion);
        st.execute();
        QString name;
        int rows = 0;
        while (!st.eof()) {
            ++rows;
            // TMP is used when filled; otherwise the short name is built from the surname, name
            // and patronymic.
            name = st.value(QStringLiteral("TMP")).toString().trimmed();
            if (name.isEmpty())
                name = TDataModule1::shortName(st.value(QStringLiteral("FAM")).toString(),
                                               st.value(QStringLiteral("NAME")).toString(),
                                               st.value(QStringLiteral("OTCH")).toString());
            st.next();
        }
        st.close();
        // With several rows the variable holds just the last name read, so the count decides
        // whether it may be used.
        return rows == 1 ? name : QString();
    } catch (const db::Error&) {
        // Without a signer the order is signed later through "Распоряжение вынес :".
        return {};
    }
}

// Everything that can fail or ask the user, such as the author, the signer, the key and the
// number, comes before append(). A failure there leaves the list without a half-filled row.
void InspectionCardLogic::NEW_ZAP()
{
    db::Dataset& obj = dm_.OBJ();
    // Both parts of the object's key are required, because they are written to the inspection and
    // to the row that ties the object to it.
    if (!obj.isOpen() || obj.recNo() < 0 || !isSet(obj.value(kIdRaion)) || !isSet(obj.value(kCodIdent)))
        throw db::Error(QStringLiteral("Не выбран объект: новую проверку создать нельзя."));
    db::Dataset& p = prov();
    if (!p.isOpen())
        throw db::Error(QStringLiteral("Список проверок закрыт: новую проверку создать нельзя."));
    p.checkBrowse();
    // The head of a new inspection is who creates it; nobody identified: ask first.
    const QString author = RequireAuthor();

    const QString signer = signerOfDepartment();
    editing_ = true;
    const int list = newList();
    const int kind = kindOfList(list);
    const QDate today = QDate::currentDate();
    // With no global setting the value is taken from the row the user stands on. It has to be read
    // before append(), after which the current row is the new, empty one.
    const QVariant typ = Global.typ_nadzor != 0 ? QVariant(int(Global.typ_nadzor)) : current(kTypNadzor);

    // The key first: nothing is written when it cannot be had.
    const qint64 uni = dm_.NextGenId(QStringLiteral("GEN_PROV_OB_ID"));

    // A fire gets no order date, so its year comes from today's date instead.
    const QDate datVines = kind == kKindFire ? QDate() : today;
    const int nomGod = kind == kKindFire ? today.year() : datVines.year();
    QVariant nom;
    // Fires are not numbered. For the others a failure to get a number is not fatal: the field
    // stays empty, and orderDatesLeft() asks again because it finds no number.
    if (list != kListFire) {
        try {
            nom = dm_.GetSerialNom(QStringLiteral("prov_ob"), nomGod, typ.toInt());
        } catch (const db::Error& e) {
            spravka(ui::failureText(e) + QStringLiteral("\rНомер распоряжения будет присвоен при вводе даты распоряжения."));
        }
    }

    const QVariant raion = obj.value(kIdRaion);
    const QString cod = obj.value(kCodIdent).toString();
    p.append();
    p.field(kIdRaion) = raion;
    p.field(kCodIdent) = cod;
    p.field(kUni) = uni;
    p.field(kDatBeg) = today;
    p.field(QStringLiteral("FAM")) = author;
    p.field(QStringLiteral("KOL_D")) = 1;
    p.field(QStringLiteral("NTO")) = QStringLiteral("N");
    p.field(QStringLiteral("DOCUMENTAR")) = QStringLiteral("N");
    p.field(kTipP) = kind;
    if (datVines.isValid())
        p.field(kDatVines) = datVines;
    // Only planned and control inspections get DAT_P, and only a fire gets DAT_F. The "other" list
    // gets neither.
    if (list == kListPlanned || list == kListControl)
        p.field(kDatP) = today;
    if (list == kListFire)
        p.field(kDatF) = today;
    p.field(kNomGod) = nomGod;
    if (typ.isValid() && !typ.isNull())
        p.field(kTypNadzor) = typ;
    if (nom.isValid())
        p.field(kNom) = nom;
    if (!signer.isEmpty())
        p.field(kFamVines) = signer;

    // The inspection and the row of its object: both or neither.
    try {
        // The unit covers the posted row and the object's row, so an inspection without its object
        // cannot remain if the second write fails.
        db::WriteUnit unit = dm_.writeUnit({&p});
        p.post();
        addObjectToOrder(dm_, raion, uni, cod);
        unit.commit();
    } catch (...) {
        // The dataset state shows how far it got. Still in Insert means that the post failed and
        // cancel() drops the row; otherwise the list shows a row that was never committed, and
        // only a reread removes it.
        if (p.state() == db::DataSetState::Insert)
            p.cancel();
        else // posted into the list but not into the database
            withoutScrollCheck(p, [&] { p.refresh(); });
        throw;
    }
    // Rereads the stored row before the dependent datasets are brought in line with it.
    p.refreshRecord();
    // The kinds, the objects and the prescriptions follow the new row.
    handlers::OnDataChangeDataSet(dm_, p);
}

QString InspectionCardLogic::dependantsText()
{
    if (!hasRow())
        return {};
    return countsText(dm_.IBDatabase_main.countOwnedRows(dm_.IBTransaction1, schema::kInspectionTable,
                                                         {{kIdRaion, current(kIdRaion)}, {kUni, current(kUni)}}));
}

// The result says whether the list is now empty, not whether something was deleted. After removing
// one inspection of three it returns false.
bool InspectionCardLogic::deleteInspection()
{
    db::Dataset& p = prov();
    if (!hasRow() || p.isEmpty()) {
        spravka(QStringLiteral("Нет данных для удаления!"));
        return false;
    }
    // A row still being inserted is not in the database yet, so cancelling is enough and no
    // dependants need counting.
    if (p.state() == db::DataSetState::Insert) {
        p.cancel();
        return p.isEmpty();
    }
    if (!deleteInspectionWithDependants(dm_, p))
        return false;
    if (p.isEmpty()) {
        // With no inspection left there is no row for these two datasets to follow, so they are
        // closed rather than left showing the deleted one's data.
        objects().close();
        controlled().close();
        return true;
    }
    // Another row is now current, and the dependent datasets must be switched to it.
    handlers::OnDataChangeDataSet(dm_, p);
    return false;
}

// ---------------------------------------------------------------- editing

void InspectionCardLogic::orderDatesLeft()
{
    // Fires have neither an order date nor an order number, so none of this applies to them.
    if (!hasRow() || current(kTipP).toInt() == kKindFire)
        return;
    db::Dataset& p = prov();
    p.checkBrowse();
    QDate issued = current(kDatVines).toDate();
    const QDate begun = current(kDatBeg).toDate();
    // Each date fills in for the other when only one was entered: an order issued on 9 January
    // with no start date makes the inspection start on 9 January. Two entered dates are left
    // alone, even in the wrong order; documentCheckMessage() deals with that.
    if (issued.isValid() && !begun.isValid()) {
        editRow(p);
        p.field(kDatBeg) = issued;
    } else if (!issued.isValid() && begun.isValid()) {
        editRow(p);
        p.field(kDatVines) = begun;
        // Keeps the local value in step with the field, since the year below is taken from it.
        issued = begun;
    }
    if (issued.isValid()) {
        const QVariant nomGod = current(kNomGod);
        const int year = issued.year();
        // Numbers run per year, so a date in another year needs a number from that year's series.
        // With NOM_GOD 2023 and an order dated 9 January 2024, the year becomes 2024 and a new
        // number is requested. An empty NOM_GOD counts as changed.
        const bool yearChanged = !isSet(nomGod) || nomGod.toInt() != year;
        if (yearChanged || !isNumber(current(kNom))) {
            int number = 0;
            try {
                // The number first: when it cannot be had, the year and the number stay as they were.
                number = dm_.GetSerialNom(QStringLiteral("prov_ob"), year, current(kTypNadzor).toInt());
            } catch (...) {
                // A date filled in above is still settled before the error goes on to the caller.
                p.checkBrowse();
                throw;
            }
            editRow(p);
            p.field(kNomGod) = year;
            p.field(kNom) = number;
            p.checkBrowse();
            // Filling in a missing number within the same year is silent; only a changed year is
            // announced, because it replaces a number the user may already have used.
            if (yearChanged)
                spravka(QStringLiteral("Год проверки был изменен. Номер распоряжения изменен в соответствии с "
                                       "нумерацией ") +
                        numberText(year) + QStringLiteral(" года"));
        }
    }
    p.checkBrowse();
}

void InspectionCardLogic::numberLeft()
{
    if (!hasRow())
        return;
    // Ends the edit first, so that the values read next are those the user just typed.
    prov().checkBrowse();
    const QVariant nom = current(kNom), god = current(kNomGod), typ = current(kTypNadzor), uni = current(kUni),
                   raion = current(kIdRaion);
    // If one of the five values were null, its comparison would match nothing and the query would
    // always answer 0, so the check is skipped.
    if (!isSet(nom) || !isSet(god) || !isSet(typ) || !isSet(uni) || !isSet(raion))
        return;
    try {
        // A duplicate is the same number within one ID_RAION, year and TYP_NADZOR. UNI<>:U leaves
        // out the inspection itself, which would otherwise always be found.
        db::Statement st(dm_.IBDatabase_main, dm_.IBTransaction1,
                         QStringLiteral("select count(*) from PROV_OB where ID_RAION=:R and NOM_GOD=:G and NOM=:N "
                                        "and TYP_NADZOR=:T and UNI<>:U"));
        st.setParam(QStringLiteral("R"), raion);
        st.setParam(QStringLiteral("G"), god);
        st.setParam(QStringLiteral("N"), nom);
        st.setParam(QStringLiteral("T"), typ);
        st.setParam(QStringLiteral("U"), uni);
        st.execute();
        const qint64 n = st.value(0).toLongLong();
        st.close();
        if (n > 0)
            spravka(QStringLiteral(
                "Такой номер распоряжения уже есть. Измените номер или пересоздайте распоряжение!"));
    } catch (const db::Error&) {
        // Only a warning: the number stays whatever the check says.
    }
}

void InspectionCardLogic::workingDaysLeft()
{
    if (!hasRow())
        return;
    prov().checkBrowse();
    // Exactly 20 days passes and 21 brings the message. The value is kept either way, because an
    // extension is allowed with a note.
    if (current(QStringLiteral("KOL_D")).toInt() > 20)
        spravka(QStringLiteral("В соответствии с регламентом срок проведения документарной(выездной) проверки не "
                               "может превышать 20ти рабочих дней(пункты 40,45). В случае продления срока укажите "
                               "причину в примечании."));
}

// The cancellation date and its reason belong together: both or neither. This runs on leaving the
// date, so a date without a reason is still acceptable and moves the user on to the reason.
CancelStep InspectionCardLogic::cancellationDateLeft()
{
    if (!hasRow())
        return CancelStep::Done;
    db::Dataset& p = prov();
    const bool date = current(kDatOtkaz).toDate().isValid();
    const bool reason = isNumber(current(kMotiveOtkaz));
    // A set DAT_F rules out a cancellation, so whatever was entered of the pair is cleared again.
    if (current(kDatF).toDate().isValid() && (date || reason)) {
        spravka(QStringLiteral("Сначала удалите акт проверки и потом введите дату отмены!"));
        editRow(p);
        p.field(kMotiveOtkaz).clear();
        p.field(kDatOtkaz).clear();
        p.checkBrowse();
        return CancelStep::Done;
    }
    // Returns without checkBrowse(), so the half-entered pair is not settled until the reason has
    // been dealt with.
    if (date && !reason)
        return CancelStep::FocusReason;
    if (!date && reason) {
        spravka(QStringLiteral("Причина отмены была удалена т.к. не была выбрана дата отмены!"));
        editRow(p);
        p.field(kMotiveOtkaz).clear();
    }
    p.checkBrowse();
    return CancelStep::Done;
}

// The counterpart for leaving the reason. Here a date without a reason is removed, because the
// user has just passed the field where it would be entered.
void InspectionCardLogic::cancellationReasonLeft(bool dateEditorFocused)
{
    if (!hasRow())
        return;
    db::Dataset& p = prov();
    const bool date = current(kDatOtkaz).toDate().isValid();
    const bool reason = isNumber(current(kMotiveOtkaz));
    if (reason && !date) {
        // Going from the reason straight to the date is the normal way to complete the pair, so
        // nothing is cleared yet.
        if (dateEditorFocused)
            return; // the date is being entered
        spravka(QStringLiteral("Причина отмены была удалена т.к. не была выбрана дата отмены!"));
        editRow(p);
        p.field(kMotiveOtkaz).clear();
    } else if (date && !reason) {
        spravka(QStringLiteral("Дата отмены была удалена т.к. не была выбрана причина отмены!"));
        editRow(p);
        p.field(kDatOtkaz).clear();
    }
    p.checkBrowse();
}

// ---------------------------------------------------------------- documents

bool InspectionCardLogic::CheckBeforeDocument()
{
    if (!hasRow()) {
        spravka(QStringLiteral("Нет данных о проверке!"));
        return false;
    }
    // The check must see what is on screen, including a field still in edit.
    prov().checkBrowse();
    OrderData d;
    d.datVines = current(kDatVines).toDate();
    d.datBeg = current(kDatBeg).toDate();
    d.famVines = current(kFamVines).toString();
    d.nom = current(kNom);
    d.tipP = current(kTipP).toInt();
    const QString message = documentCheckMessage(d);
    if (message.isEmpty())
        return true;
    spravka(message);
    return false;
}

// The control document takes its own path since it depends on a chosen prescription; all others
// share the second half. In both, the order data must pass CheckBeforeDocument() before a window
// opens.
void InspectionCardLogic::openDocument(Document d)
{
    // The prescription windows can change rows that the card shows in this dataset, so it is
    // reread around them.
    auto refreshControlled = [this] {
        db::Dataset& c = controlled();
        if (c.isOpen())
            withoutScrollCheck(c, [&] { c.refresh(); });
    };
    if (d == Document::PrescriptionControl) {
        if (!hasRow() || !isNumber(current(kUniPredp))) {
            spravka(QStringLiteral("Выберите предписания для контроля"));
            return;
        }
        if (!CheckBeforeDocument())
            return;
        const DocumentLaunch l = documentLaunch(d, current(kIdRaion), current(kUni), current(kUniPredp),
                                                current(kTypNadzor));
        {
            // The block ends before the refresh, so the caller's tag is already back when the
            // dataset is reread.
            TagScope tag(6);
            openWindow(l.formClass, l.context);
        }
        refreshControlled();
        return;
    }
    if (!CheckBeforeDocument())
        return;
    if (d == Document::Act) {
        // An act is refused for a cancelled inspection only while DAT_F is empty. If it is filled,
        // the window opens despite the cancellation date.
        if (current(kDatOtkaz).toDate().isValid() && !current(kDatF).toDate().isValid()) {
            spravka(QStringLiteral("Прежде чем создать акт удалите дату отмены проверки!"));
            return;
        }
        // Applies to control inspections begun in 2014 or later with a chosen prescription.
        // pointCountVisible() must stay in this condition: it also moves the controlled dataset to
        // that prescription, and the values below are read from the row it leaves current.
        const QDate begun = current(kDatBeg).toDate();
        if (begun.isValid() && begun.year() > 2013 && current(kTipP).toInt() == kKindControl &&
            isNumber(current(kUniPredp)) && pointCountVisible()) {
            db::Dataset& c = controlled();
            // A count of 0 passes, since isSet accepts it; only an empty field sends the user to
            // fill it in.
            if (!isSet(c.value(QStringLiteral("KOL_NV"))) || !isSet(c.value(QStringLiteral("KOL_M")))) {
                spravka(QStringLiteral("Не введены данные по контроллируемому предписанию. Сначала заполните "
                                       "информацию в предписании: \"Дата контрольной проверки\",\"Количество неисп. "
                                       "пунктов\". Затем создайте акт!"));
                // Opens the prescription in place of the act and then returns. The act is not
                // opened afterwards, so the user has to ask for it again.
                openDocument(Document::PrescriptionControl);
                return;
            }
        }
    }
    const DocumentLaunch l =
        documentLaunch(d, current(kIdRaion), current(kUni), current(kUniPredp), current(kTypNadzor));
    if (d == Document::Prescriptions)
        refreshControlled();
    {
        TagScope tag(5);
        openWindow(l.formClass, l.context);
    }
    if (d == Document::Prescriptions)
        refreshControlled();
}

// ---------------------------------------------------------------- other commands

void InspectionCardLogic::chooseIssuer()
{
    if (!hasRow())
        return;
    db::Dataset& p = prov();
    p.checkBrowse();
    db::Dataset& fio = dm_.FIO();
    // Reloads the shared FIO dataset with a new query. fetchAll() makes recordCount() below the
    // full count, not just the rows read so far.
    auto select = [&](const QString& sql) {
        fio.checkBrowse();
        fio.close();
        fio.setSelectSql(sql);
        fio.setParam(QStringLiteral("P1"), current(kIdRaion));
        fio.open();
        fio.fetchAll();
    };
    auto take = [&] {
        editRow(p);
        p.field(kFamVines) = TDataModule1::shortName(fio.value(QStringLiteral("FAM")).toString(),
                                                      fio.value(QStringLiteral("NAME")).toString(),
                                                      fio.value(QStringLiteral("OTCH")).toString());
        p.checkBrowse();
    };
    select(QStringLiteral("select * from FIO where PODPIS='Y' and id_raion=:P1 and ((UVOLEN is null)or(UVOLEN<>'Y')) "
                          "order by FAM"));
    // A single possible signer is taken without showing the picker.
    if (fio.recordCount() == 1) {
        take();
        return;
    }
    // If nobody has the right to sign, the picker offers all employees who have not left, so that
    // the order can still get a name.
    if (fio.isEmpty())
        select(QStringLiteral("select * from FIO where id_raion=:P1 and ((UVOLEN is null)or(UVOLEN<>'Y')) order by FAM"));
    // The picker reports through this tag, where 1 means a row was chosen. It is cleared before,
    // so that an old 1 is not mistaken for a choice, and again afterwards for the next user of
    // FIO.
    fio.tag = 0;
    {
        TW_INS_FORM picker(QApplication::activeWindow());
        ui::messages().exec(&picker);
    }
    // Read after the picker is destroyed; the chosen employee is the current row of FIO.
    const bool chosen = fio.tag == 1 && fio.recNo() >= 0;
    fio.tag = 0;
    if (chosen)
        take();
}

void InspectionCardLogic::chooseSubObject()
{
    if (!hasRow())
        return;
    db::Dataset& obj = dm_.OBJ();
    if (!obj.isOpen() || obj.recNo() < 0)
        throw db::Error(QStringLiteral("Не выбран объект."));
    db::Dataset& p = prov();
    p.checkBrowse();
    db::Dataset& pod = dm_.ds(QStringLiteral("POD_OBJ"));
    // POD_OBJ is limited to the current object before choosing, so only its own parts are offered.
    pod.checkBrowse();
    pod.close();
    pod.setSelectSql(QStringLiteral("select * from POD_OBJ where id_raion=:p1 and cod_ident=:p2"));
    pod.setParam(QStringLiteral("p1"), obj.value(kIdRaion));
    pod.setParam(QStringLiteral("p2"), obj.value(kCodIdent));
    pod.open();
    ChooseSubObject(&p);
    p.checkBrowse();
}

void InspectionCardLogic::clearSubObject()
{
    if (!hasRow())
        return;
    ClearField(prov(), QStringLiteral("POD_OBJ"));
    prov().checkBrowse();
}

void InspectionCardLogic::openCommission()
{
    if (!hasRow())
        return;
    db::Dataset& p = prov();
    p.checkBrowse();
    OpenContext ctx;
    ctx.caption = QStringLiteral("Состав комиссии");
    ctx.options.insert(card_option::kInspectionCard, true);
    ctx.options.insert(card_option::kOwner, QStringLiteral("PROV_OB"));
    ctx.options.insert(card_option::kIdRaion, current(kIdRaion));
    ctx.options.insert(card_option::kUniProverka, current(kUni));
    openWindow(QStringLiteral("TForm_commision_inspek"), ctx);
    // The chairman becomes the head of the inspection.
    if (hasRow())
        p.refreshRecord();
}

void InspectionCardLogic::openExperts()
{
    if (!hasRow())
        return;
    prov().checkBrowse();
    OpenContext ctx;
    ctx.caption = QStringLiteral("Привлеченные эксперты");
    ctx.options.insert(card_option::kInspectionCard, true);
    ctx.options.insert(card_option::kOwner, QStringLiteral("PROV_OB"));
    ctx.options.insert(card_option::kIdRaion, current(kIdRaion));
    ctx.options.insert(card_option::kUniProverka, current(kUni));
    openWindow(QStringLiteral("TForm1_commission_expert"), ctx);
}

void InspectionCardLogic::openObjects()
{
    if (!hasRow())
        return;
    prov().checkBrowse();
    TPROV_OT_OBJCT_Form form(dm_, QApplication::activeWindow());
    ui::messages().exec(&form);
    // Called while the form object still exists; it is destroyed at the end of this method.
    form.logic().closeWindow();
}

void InspectionCardLogic::openKinds()
{
    if (!hasRow())
        return;
    db::Dataset& p = prov();
    p.checkBrowse();
    {
        TagScope tag(5);
        TVID_PROVERKA_Help_form form(dm_, QApplication::activeWindow());
        ui::messages().exec(&form);
    }
    p.checkBrowse();
}

void InspectionCardLogic::openObjectCard()
{
    // The object's card can be opened without any inspection, so a missing row only skips settling
    // the edit.
    if (hasRow())
        prov().checkBrowse();
    TagScope tag(15);
    OpenContext ctx;
    ctx.caption = QStringLiteral("Карточка объекта");
    openWindow(QStringLiteral("TKOD_FORM"), ctx);
}

void InspectionCardLogic::printOrder(int tag)
{
    if (!hasRow()) {
        spravka(QStringLiteral("Нет данных для печати!"));
        return;
    }
    // Pending changes are settled first so that the printed order matches the card.
    prov().checkBrowse();
    documents::Print(tag, QStringLiteral("PR_OB_FORM"));
}

// ---------------------------------------------------------------- layout state

KindLayout InspectionCardLogic::layout()
{
    KindLayout l = kindLayout(hasRow() ? current(kTipP).toInt() : 0);
    // Once shown, the kinds button stays for the life of the card. Moving from an "other"
    // inspection to a planned one changes the remaining panels but keeps the button.
    if (l.kindsButton)
        kindsButtonShown_ = true;
    l.kindsButton = kindsButtonShown_;
    return l;
}

// Besides answering, this moves the controlled dataset to the chosen prescription when it is
// there, and openDocument() relies on that.
bool InspectionCardLogic::pointCountVisible()
{
    db::Dataset& c = controlled();
    const QVariant chosen = current(kUniPredp);
    if (!isNumber(chosen) || !c.isOpen() || c.isEmpty())
        return false;
    // Already on the right row: answering here avoids a needless cursor move.
    if (c.recNo() >= 0 && c.value(kUni).toLongLong() == chosen.toLongLong())
        return true;
    bool found = false;
    withoutScrollCheck(c, [&] { found = c.locate(kUni, chosen); });
    return found;
}

QString InspectionCardLogic::objectText() const { return ObjectTitle(dm_.OBJ()); }

// ---------------------------------------------------------------- closing

bool InspectionCardLogic::closeCard()
{
    // A repeated close does nothing, so the settling and cleanup below run once.
    if (closed_)
        return true;
    db::Dataset& p = prov();
    // Someone else has closed the list, so nothing can be saved any more. The user is told and the
    // card still counts as closed, otherwise it could never be left.
    if (!p.isOpen()) {
        spravka(QStringLiteral("Ошибка БД, возможно данные не были сохранены."));
        Global.ID_PR_OB = 0;
        closed_ = true;
        return true;
    }
    const bool ok = ui::runGuarded([&] {
        // CheckRecord() is skipped for a row still being inserted and when there is no current
        // row; checkBrowse() runs in each case.
        if (p.recNo() >= 0 && p.state() != db::DataSetState::Insert)
            dm_.CheckRecord(p);
        p.checkBrowse();
    });
    // A row that cannot be settled keeps the card open with the list and the globals untouched, so
    // the user can correct it.
    if (!ok)
        return false;
    p.close();
    for (const char* name : {"PROV_OB_PREDP", "OB_PREDP"}) {
        db::Dataset& d = dm_.ds(QString::fromLatin1(name));
        if (d.isOpen()) {
            // The result is ignored on purpose: an edit that cannot be settled is cancelled next,
            // so these secondary datasets cannot block the closing.
            ui::runGuarded([&] { d.checkBrowse(); });
            if (d.editing())
                d.cancel();
            d.close();
        }
    }
    reasons_->close();
    // Clears the list choice so that the next card does not inherit its filter or the kind for new
    // inspections.
    Global.ID_PR_OB = 0;
    editing_ = false;
    closed_ = true;
    return true;
}

} // namespace inspections
