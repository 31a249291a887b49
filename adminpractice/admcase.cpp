/*
 * Drives an administrative case card over datasets that the data module shares with other windows:
 * it selects the cases, creates and deletes them, gives out case and resolution numbers, checks
 * fines and gathers what the card shows. Methods work on the current row of OB_ADMPR; the
 * companion row in OB_ADMDELO and the appeals hang on it through COD, which holds the case's UNI.
 * The value of Global.Tag at construction picks the selection. While the object lives, its
 * handlers sit on the shared case dataset, so that scrolling moves the appeals along and a changed
 * number is carried over within the same save; they have to come off before the object goes.
 */
#include "adminpractice/admcase.h"

#include "adminpractice/authorities.h"
#include "adminpractice/caserenumber.h"
#include "adminpractice/resolutionnumbers.h"
#include "documents/fill.h"
#include "platform/db/writeunit.h"
#include "platform/ui/messages.h"
#include "schema/ownership.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "shell/login.h"
#include "shell/routines.h"

#include <QRegularExpression>

namespace adminpractice {

namespace {

const QString kCases = QStringLiteral("OB_ADMPR");

// One callback for the whole process, held in a function-local static so that it exists from the
// first call, whatever the order of static initialisation. While it is empty, NEW_ZAP() skips the
// grounds question.
GroundsStep& groundsStep()
{
    static GroundsStep s;
    return s;
}

// A closed dataset, an open one without a current record and an empty result all count as having
// no row.
bool hasRow(const db::Dataset& d) { return d.isOpen() && d.recNo() >= 0 && !d.isEmpty(); }

void postIfEditing(db::Dataset& d)
{
    if (d.isOpen() && d.editing())
        d.post();
}

// Gives the first column of the first row, or an invalid QVariant when the query finds no row;
// stage() relies on that difference to test for existence. The read runs in IBTransaction1, not in
// the transaction of a write unit that may be open.
QVariant readOne(TDataModule1& dm, const QString& sql, const QVariantMap& params)
{
    db::Statement q(dm.IBDatabase_main, dm.IBTransaction1, sql);
    for (auto it = params.begin(); it != params.end(); ++it)
        q.setParam(it.key(), it.value());
    q.execute();
    QVariant v = q.eof() ? QVariant() : q.value(0);
    q.close();
    return v;
}

// Compares trimmed text, so "12" and "12 " are the same value, and null equals an empty string
// because both turn into empty text.
bool edited(const db::Dataset& d, const QString& column)
{
    return d.value(column).toString().trimmed() != d.oldValue(column).toString().trimmed();
}

// A save of an edit of a stored case that changes its number or year: what
// names the case by its number goes with it (carryCaseNumber). True when
// the number or year changed.
bool carryEditedNumber(db::Database& db, db::Transaction& t, db::Dataset& c)
{
    // Only a stored row in Edit has an old number that other rows may refer to; a row in Insert
    // has none, so there is nothing to carry.
    const QString nom = QStringLiteral("NOM"), year = QStringLiteral("NOM_GOD");
    if (c.state() != db::DataSetState::Edit || (!edited(c, nom) && !edited(c, year)))
        return false;
    // The key comes from the old values, so it points at the stored row, while number and year are
    // the new ones. The old number and year go separately as the last argument. For a case
    // renumbered from 17 to 21 of one year, this map holds 21 and the last argument 17.
    QVariantMap written{{QStringLiteral("ID_RAION"), c.oldValue(QStringLiteral("ID_RAION"))},
                        {QStringLiteral("UNI"), c.oldValue(QStringLiteral("UNI"))},
                        {nom, c.value(nom)},
                        {year, c.value(year)}};
    // The resolution number columns join the map only when this same edit changed them.
    for (const QString& column : {QStringLiteral("NOM1"), QStringLiteral("NUM_POST")})
        if (edited(c, column))
            written.insert(column, c.value(column));
    carryCaseNumber(db, t, written, {{nom, c.oldValue(nom)}, {year, c.oldValue(year)}});
    return true;
}

// The windows open on what took the case's new number show it.
void showRenumbered(db::Dataset& cases)
{
    db::Dataset::refreshReaders(cases.database(), {schema::kCaseTable, QStringLiteral("OB_PRED")}, &cases);
}

} // namespace

void setGroundsStep(GroundsStep step) { groundsStep() = std::move(step); }

bool sameNumberMode(TDataModule1& dm, int department)
{
    return sameNumberMode(dm.IBDatabase_main, dm.IBTransaction1, department);
}

// ---------------------------------------------------------------- life

AdmCaseLogic::AdmCaseLogic(TDataModule1& dm) : dm_(dm), context_(Global.Tag)
{
    // Appeals and grounds are private to this object, read in IBTransaction1 and given
    // IBTransaction2 for their updates. The listed columns are the keys that identify a row for
    // updating.
    appeals_ = std::make_unique<db::Dataset>(dm.IBDatabase_main, dm.IBTransaction1, QStringLiteral("OB_ADMGALOB"));
    appeals_->setUpdateTable(QStringLiteral("OB_ADMGALOB"), {QStringLiteral("ID_RAION"), QStringLiteral("UNI")},
                             &dm.IBTransaction2);
    grounds_ = std::make_unique<db::Dataset>(dm.IBDatabase_main, dm.IBTransaction1, QStringLiteral("OB_POVOD"));
    grounds_->setUpdateTable(QStringLiteral("OB_POVOD"), {QStringLiteral("COD"), QStringLiteral("ID_RAION")},
                             &dm.IBTransaction2);
    authorityTables_ = std::make_unique<AuthorityTables>(dm);
    // The reference tables follow the department of the current case; with no current row or a
    // null department they fall back to Global.id_raion. The lambda captures this, so the tables
    // must not outlive the object.
    authorityTables_->followDepartment = [this] {
        const QVariant d = caseValue("ID_RAION");
        return d.isNull() ? Global.id_raion : d.toInt();
    };
    authorityTables_->makeCurrent();
    installHooks();
}

AdmCaseLogic::~AdmCaseLogic()
{
    // The handlers capture this, so they have to leave the shared dataset before the members go;
    // otherwise the next scroll or post would call into a destroyed object. Global.Tag then gets
    // back the value found at construction.
    removeHooks();
    Global.Tag = context_;
}

db::Dataset& AdmCaseLogic::cases() const { return dm_.ds(kCases); }
AuthorityTables& AdmCaseLogic::authorityTables() const
{
    // closeCard() closes these tables, so they are checked and opened again on access rather than
    // once.
    authorityTables_->ensureOpen();
    return *authorityTables_;
}
// A shared dataset that may still stand on the row of another case. identification(),
// issuedIdentifier() and stage() therefore compare its COD with the case's UNI before they use its
// values.
db::Dataset& AdmCaseLogic::companion() const { return dm_.ds(QStringLiteral("OB_ADMDELO")); }
db::Dataset& AdmCaseLogic::items() const { return dm_.ds(QStringLiteral("ADMP_NAR")); }
db::Dataset& AdmCaseLogic::articles() const { return dm_.ds(QStringLiteral("AGS_ST")); }

// Gives an invalid QVariant when there is no current case, so callers can test isNull() without
// checking for a row first.
QVariant AdmCaseLogic::caseValue(const char* field) const
{
    db::Dataset& c = cases();
    return hasRow(c) ? c.value(QString::fromLatin1(field)) : QVariant();
}

void AdmCaseLogic::installHooks()
{
    // Each handler already present is saved and called first by the new one, so whoever hooked the
    // dataset earlier keeps working. Since removal puts the saved handlers back as they were,
    // objects hooked on top of one another must go in reverse order of their creation.
    db::Dataset& c = cases();
    prevAfterScroll_ = c.afterScroll;
    prevBeforeEdit_ = c.beforeEdit;
    c.afterScroll = [this](db::Dataset& d) {
        if (prevAfterScroll_)
            prevAfterScroll_(d);
        // The appeals move before the listener is told, because stage() reads hasAppeals from that
        // dataset.
        followAppeals();
        // An empty name means that the whole record changed; the dataChanged handler below passes
        // the name of a single column instead.
        if (stageChanged)
            stageChanged(QString());
    };
    // Remembers the article as it was when the edit began. articleChosen() compares with it and
    // puts it back when a resolution already exists.
    c.beforeEdit = [this](db::Dataset& d) {
        if (prevBeforeEdit_)
            prevBeforeEdit_(d);
        articleAtEdit_ = d.value(QStringLiteral("COD_N"));
    };
    prevWhileWriting_ = c.whileWriting;
    // The carry uses the transaction handed in with the write, so the case and the rows that name
    // it by number are stored or rolled back together. The result waits in renumbered_ for
    // afterPost.
    c.whileWriting = [this](db::Dataset& d, db::Transaction& t) {
        if (prevWhileWriting_)
            prevWhileWriting_(d, t);
        renumbered_ = carryEditedNumber(dm_.IBDatabase_main, t, d);
        // Inside a write unit the other windows read the new number only once
        // the unit has stored it: they are refreshed after its commit (and
        // not at all when it rolls back).
        if (renumbered_ && t.writeUnit()) {
            // Cleared so that afterPost, which still runs inside the unit, does not refresh the
            // other windows before the commit.
            renumbered_ = false;
            // The callback holds the shared dataset and not this object, so it stays usable if the
            // card is gone by the time the unit commits.
            t.writeUnit()->noteWrite({}, [&d] { showRenumbered(d); });
        }
    };
    prevAfterPost_ = c.afterPost;
    c.afterPost = [this](db::Dataset& d) {
        if (prevAfterPost_)
            prevAfterPost_(d);
        // Reads and clears the flag in one step, so a later post that leaves the number alone does
        // not refresh the other windows again.
        if (std::exchange(renumbered_, false))
            showRenumbered(d);
    };
    // The data source is the context of the connection and lives on after this object, so Qt will
    // not cut the connection when the object is destroyed. The handle is kept for removeHooks() to
    // do it.
    db::DataSource* src = &dm_.src(QStringLiteral("DS_OB_ADMPR"));
    dataChanged_ = QObject::connect(src, &db::DataSource::dataChanged, src, [this](const QString& field) {
        db::Dataset& d = cases();
        // While a new case is being filled, its field changes are not passed on one by one;
        // NEW_ZAP() tells the listener once at the end. Signals without a field name are skipped
        // too.
        if (!field.isEmpty() && stageChanged && hasRow(d) && d.state() != db::DataSetState::Insert)
            ui::runGuarded([&] { stageChanged(field); });
    });
    hooked_ = true;
}

void AdmCaseLogic::removeHooks()
{
    // Makes a second call harmless: without the flag it would overwrite handlers that somebody
    // installed after the first removal.
    if (!hooked_)
        return;
    db::Dataset& c = cases();
    c.afterScroll = prevAfterScroll_;
    c.beforeEdit = prevBeforeEdit_;
    c.whileWriting = prevWhileWriting_;
    c.afterPost = prevAfterPost_;
    QObject::disconnect(dataChanged_);
    hooked_ = false;
}

void AdmCaseLogic::followAppeals()
{
    // Keeps the appeals on the current case. It is called from the scroll handler and again
    // directly after the cases are reopened or a case is created.
    db::Dataset& c = cases();
    db::Dataset& a = *appeals_;
    // A case still in Insert is not stored, so it cannot have appeals yet; rows of the case shown
    // before must not stay visible under it.
    if (!hasRow(c) || c.state() == db::DataSetState::Insert) {
        if (a.isOpen())
            a.close();
        return;
    }
    const QVariant raion = c.value(QStringLiteral("ID_RAION"));
    const QVariant uni = c.value(QStringLiteral("UNI"));
    // Already open for this key, so it is left alone: reopening would lose the current appeal and
    // any edit in progress on it.
    if (a.isOpen() && a.param(QStringLiteral("R")) == raion && a.param(QStringLiteral("U")) == uni)
        return;
    reopen(a, QStringLiteral("select * from OB_ADMGALOB where ID_RAION=:R and COD=:U order by DAT"),
           {{QStringLiteral("R"), raion}, {QStringLiteral("U"), uni}});
}

QString AdmCaseLogic::captionFor(int typNadzor)
{
    // Kinds other than 1 to 3 give an empty caption.
    switch (typNadzor) {
    case 1:
        return QStringLiteral("Административные дела ГПН");
    case 2:
        return QStringLiteral("Административные дела в области ГО");
    case 3:
        return QStringLiteral("Административные дела в области ГНЗНТЧС");
    default:
        return QString();
    }
}

// In these contexts RANGE_ZAP() shows cases taken from the journal or by the key in Global, not
// those of an object or an inspection.
bool AdmCaseLogic::canCreate() const { return context_ != 80 && context_ != 95 && context_ != 96; }

void AdmCaseLogic::create()
{
    // The reference data is loaded before the cases are selected. stage() and ADMPRShtraf() look
    // the article up in the open articles dataset, and while it is closed they get no article
    // data.
    reopen(dm_.ds(QStringLiteral("MASTER")), QStringLiteral("Select * From Master where COD=5"));
    dm_.ds(QStringLiteral("MASTER")).fetchAll();
    db::Dataset& st = articles();
    if (!st.isOpen())
        st.open();
    st.fetchAll();
    db::Dataset& prios = dm_.ds(QStringLiteral("AGS_PRIOS"));
    if (!prios.isOpen()) {
        // A statement that is already set is kept; this one is only the fallback for a dataset
        // without any.
        if (prios.selectSql().isEmpty())
            prios.setSelectSql(QStringLiteral("select * from AGS_PRIOS order by COD"));
        prios.open();
    }
    prios.fetchAll();
    RANGE_ZAP();
}

// ---------------------------------------------------------------- selection

void AdmCaseLogic::RANGE_ZAP()
{
    // Builds a condition by context, reopens the cases with it and brings the appeals into step.
    // The journal context, and the default one when the dataset already holds a statement, finish
    // on their own and return early; the rest share the code after the switch.
    db::Dataset& c = cases();
    // Reopening would throw away a new case that is not stored yet, so the selection stays as it
    // is while one is being entered.
    if (c.state() == db::DataSetState::Insert)
        return;
    QString where;
    QVariantMap params;
    bool typFilter = true;
    switch (context_) {
    // The cases of the current inspection. Without a current inspection the condition stays empty
    // and becomes "1=0" after the switch.
    case 5: {
        db::Dataset& insp = dm_.ds(QStringLiteral("PROV_OBS"));
        if (hasRow(insp)) {
            where = QStringLiteral("A.UNI_PROVERKA=:U and A.ID_RAION=:R");
            params = {{QStringLiteral("U"), insp.value(QStringLiteral("UNI"))},
                      {QStringLiteral("R"), insp.value(QStringLiteral("ID_RAION"))}};
        }
        break;
    }
    case 10: {
        // A case belongs to the object either directly by COD_IDENT or through an inspection
        // linked to the object. The parentheses around that "or" matter, because the supervision
        // filter is appended later with "and" and has to apply to both halves.
        db::Dataset& obj = dm_.OBJ();
        if (hasRow(obj)) {
            where = QStringLiteral("A.ID_RAION=:R and (A.UNI_PROVERKA in (select L.UNI_PROVERKA from OB_PROV_TO_OBJCT L "
                                   "where L.ID_RAION=:R and L.COD_IDENT=:C) or A.COD_IDENT=:C)");
            params = {{QStringLiteral("R"), obj.value(QStringLiteral("ID_RAION"))},
                      {QStringLiteral("C"), obj.field(QStringLiteral("COD_IDENT")).asString()}};
        }
        break;
    }
    case 95:
    case 96:
        where = QStringLiteral("A.UNI=:U and A.ID_RAION=:R");
        params = {{QStringLiteral("U"), Global.ppr_result_uni}, {QStringLiteral("R"), Global.ppr_result_id_raion}};
        break;
    case 80: {
        db::Dataset& journal = dm_.ds(QStringLiteral("Q_PROSM"));
        // Leaves the switch with an empty condition, so the list opens without rows.
        if (!hasRow(journal))
            break;
        const QVariant uni = journal.value(QStringLiteral("UNI"));
        const QVariant raion = journal.value(QStringLiteral("ID_RAION"));
        const bool super = Global.current_fio_Admin;
        // The question is put to an administrator only. On yes, the journal's own statement is
        // taken over and the condition stays empty, which the code below uses as its sign to open
        // the dataset as it stands.
        if (super && ui::messages().question(QStringLiteral("Вы являетесь администратором Базы анных. Отобразить все "
                                                            "данные за выбранный период?"),
                                             QStringLiteral("Внимание!"))) {
            // The journal's own statement with every one of its parameters.
            c.checkBrowse();
            c.close();
            c.setSelectSql(journal.selectSql());
            for (const QString& p : journal.paramNames())
                c.setParam(p, journal.param(p));
        } else {
            where = QStringLiteral("A.UNI=:U and A.ID_RAION=:R");
            params = {{QStringLiteral("U"), uni}, {QStringLiteral("R"), raion}};
            // An administrator who declines gets the case of the journal row, narrowed also by
            // that row's typ_nadzor. Other users get it by key alone.
            if (super) {
                where += QStringLiteral(" and A.typ_nadzor=:T");
                params.insert(QStringLiteral("T"), journal.value(QStringLiteral("typ_nadzor")));
            }
            typFilter = false;
        }
        if (where.isEmpty()) {
            withoutScrollCheck(c, [&] { c.open(); });
        } else {
            withoutScrollCheck(c, [&] {
                reopen(c, QStringLiteral("Select * from OB_ADMPR A where ") + where +
                              QStringLiteral(" order by A.DAT_V, A.NOM"),
                       params);
            });
        }
        // Puts the cursor on the case the journal stands on, which matters when the whole period
        // was opened. The key was read from the journal before the reopening.
        withoutScrollCheck(c, [&] {
            c.locate(QStringList{QStringLiteral("UNI"), QStringLiteral("ID_RAION")}, QVariantList{uni, raion});
        });
        followAppeals();
        return;
    }
    default:
        // The statement the dataset already holds (the authorities reference
        // reopens it for its own department).
        if (!c.selectSql().isEmpty()) {
            // Closing and opening again reads the rows afresh with the statement the dataset
            // already has; no condition is built and no supervision filter is added.
            withoutScrollCheck(c, [&] {
                c.checkBrowse();
                c.close();
                c.open();
            });
            followAppeals();
            return;
        }
        where = QStringLiteral("1=0");
        typFilter = false;
        break;
    }
    // No master row to select by. The "1=0" condition still opens the dataset with its columns, so
    // code that needs it open works on an empty list.
    if (where.isEmpty()) {
        where = QStringLiteral("1=0");
        typFilter = false;
    }
    // A typ_nadzor of 0 means no restriction. With 2 in context 5 the condition becomes
    // "A.UNI_PROVERKA=:U and A.ID_RAION=:R and A.typ_nadzor=:TN", with TN = 2.
    if (typFilter && Global.typ_nadzor != 0) {
        where += QStringLiteral(" and A.typ_nadzor=:TN");
        params.insert(QStringLiteral("TN"), int(Global.typ_nadzor));
    }
    withoutScrollCheck(c, [&] {
        reopen(c, QStringLiteral("Select * from OB_ADMPR A where ") + where + QStringLiteral(" order by A.DAT_V, A.NOM"),
               params);
        c.fetchAll();
    });
    followAppeals();
}

// ---------------------------------------------------------------- a new case

bool AdmCaseLogic::NEW_ZAP()
{
    // Creates and stores a case for the current object. The member tag carries the answer of the
    // grounds step: 0 for none, 1 when a ground was chosen, 2 to stop. A refusal told to the user
    // returns false and leaves tag at 2; a missing object or a failed write throws.
    db::Dataset& c = cases();
    db::Dataset& obj = dm_.OBJ();
    if (!hasRow(obj))
        throw db::Error(QStringLiteral("Нет текущего объекта: дело заводится на объект."));
    // An earlier grounds window's answer never stops this one.
    tag = 0;
    // A case can be started only for an object of the department in Global.id_raion; an object of
    // another department is shown but refused here.
    if (obj.field(QStringLiteral("ID_RAION")).asInt() != Global.id_raion) {
        ui::messages().spravka(kNoRightsNewCase);
        tag = 2;
        return false;
    }
    db::Dataset& insp = dm_.ds(QStringLiteral("PROV_OBS"));
    // From an inspection card: the card's list kind is set, or the cases of the inspection are shown.
    const bool fromInspection = (Global.ID_PR_OB != 0 || context_ == 5) && hasRow(insp);
    // The grounds step runs for a case made without an inspection, and for one made from an
    // inspection when both ID_PR_OB and TIP_P are 3. With ID_PR_OB = 1 and a current inspection,
    // for example, it is skipped and tag stays 0.
    GroundDecision ground;
    if ((!fromInspection || (Global.ID_PR_OB == 3 && insp.field(QStringLiteral("TIP_P")).asInt() == 3)) &&
        groundsStep()) {
        ground = groundsStep()();
        tag = ground.tag;
    }
    // The worker's name is needed because it is written into the case as FAM below. If it is still
    // empty after the login dialog, the creation stops.
    if (tag != 2 && Global.who_rab.isEmpty()) {
        ShowLoginDialog();
        if (Global.who_rab.isEmpty()) {
            ui::messages().spravka(kNoRightsEdit);
            tag = 2;
        }
    }
    if (tag == 2)
        return false;

    // append() needs an open dataset, and the card may ask for a new case before any selection was
    // made.
    if (!c.isOpen())
        RANGE_ZAP();
    c.checkBrowse();
    const QDate today = QDate::currentDate();
    int typ = 0;
    QDate datV = today;
    // The case takes the start date of the inspection, or today when that date is missing. The
    // year of this date also chooses the numbering: an inspection begun in December and entered in
    // January gives a case numbered in the old year.
    if (fromInspection) {
        typ = insp.field(QStringLiteral("TYP_NADZOR")).asInt();
        if (insp.field(QStringLiteral("DAT_BEG")).asDate().isValid())
            datV = insp.field(QStringLiteral("DAT_BEG")).asDate();
    }
    // A kind taken from the inspection wins; Global.typ_nadzor fills in only when there is none.
    // This has to be settled before the number is requested, since the number is drawn by year and
    // kind.
    if (typ == 0 && Global.typ_nadzor != 0)
        typ = Global.typ_nadzor;
    // Keys and number first: a failed request stores nothing.
    const qint64 uni = dm_.NextGenId(QStringLiteral("GEN_OB_ADMPR_ID"));
    const int nom = dm_.GetSerialNom(QStringLiteral("ob_admpr"), datV.year(), typ);

    withoutScrollCheck(c, [&] {
        c.append();
        try {
            c.field(QStringLiteral("UNI")) = uni;
            c.field(QStringLiteral("ID_RAION")) = obj.value(QStringLiteral("ID_RAION"));
            c.field(QStringLiteral("DAT_V")) = datV;
            if (fromInspection) {
                const QString pod = insp.field(QStringLiteral("POD_OBJ")).asString();
                if (!pod.isEmpty())
                    c.field(QStringLiteral("POD_OBJ")) = pod;
                // Only context 5 links the new case to the inspection. When just ID_PR_OB is set,
                // the case takes the date, kind and POD_OBJ of the inspection but no UNI_PROVERKA.
                if (context_ == 5)
                    c.field(QStringLiteral("UNI_PROVERKA")) = insp.value(QStringLiteral("UNI"));
            }
            c.field(QStringLiteral("TYP_NADZOR")) = typ;
            c.field(QStringLiteral("NOM_GOD")) = datV.year();
            c.field(QStringLiteral("NOM")) = nom;
            // The default is 9. After a chosen ground, groundKind 1 gives 14, and 2 or 3 gives 13;
            // other values leave 9.
            int kind = 9;
            if (tag == 1) {
                if (ground.article.isValid() && !ground.article.isNull())
                    c.field(QStringLiteral("COD_N")) = ground.article;
                if (ground.groundKind == 1)
                    kind = 14;
                else if (ground.groundKind == 2 || ground.groundKind == 3)
                    kind = 13;
            }
            c.field(QStringLiteral("TIP_O")) = kind;
            c.field(QStringLiteral("TIP_AD_PR")) = kNotHeard;
            c.field(QStringLiteral("COD_IDENT")) = obj.field(QStringLiteral("COD_IDENT")).asString();
            c.field(QStringLiteral("FAM")) = Global.who_rab.left(25);
            c.field(QStringLiteral("DOL_N")) = 0;
            // The case, its companion row and its ground stored together.
            {
                // Both datasets join one unit, and the ground is updated through its transaction.
                // An exception before commit() therefore leaves neither a case without its
                // companion nor a ground pointing at a case that was not stored.
                db::WriteUnit unit = dm_.writeUnit({&c, &companion()});
                db::Transaction& t = unit.transaction();
                c.post();
                // Ties the chosen ground to the new case. reopenGrounds() later finds it by this
                // UNI when the case has no inspection.
                if (tag == 1 && ground.groundCod.isValid()) {
                    db::Statement g(dm_.IBDatabase_main, t,
                                    QStringLiteral("update OB_POVOD set UNI=:U where COD=:C and ID_RAION=:R"));
                    g.setParam(QStringLiteral("U"), uni);
                    g.setParam(QStringLiteral("C"), ground.groundCod);
                    g.setParam(QStringLiteral("R"), obj.value(QStringLiteral("ID_RAION")));
                    g.execute();
                }
                NEW_DELO();
                unit.commit();
            }
        } catch (...) {
            // Still in Insert means the post itself failed, so the new row is dropped. Otherwise
            // the row was posted but the unit did not commit: the dataset shows a case that is not
            // stored, and a refresh brings back what is.
            if (c.state() == db::DataSetState::Insert)
                c.cancel();
            else
                c.refresh();
            throw;
        }
    });
    // The answer has been used; left at 1 it would still look like a chosen ground after this case
    // is done.
    tag = 0;
    followAppeals();
    if (stageChanged)
        stageChanged(QString());
    return true;
}

void AdmCaseLogic::NEW_DELO()
{
    // Adds the companion row for the current case. The case must already have its UNI and
    // ID_RAION, since the new row copies both and points back through COD.
    db::Dataset& c = cases();
    db::Dataset& d = companion();
    const QVariant raion = c.value(QStringLiteral("ID_RAION"));
    const QVariant uni = c.value(QStringLiteral("UNI"));
    // Compares the parameters and not the rows, so a dataset that is open for this case but empty
    // is recognised and not reopened.
    if (!(d.isOpen() && d.param(QStringLiteral("P1")) == raion && d.param(QStringLiteral("P2")) == uni))
        reopen(d, QStringLiteral("select * from OB_ADMDELO where id_raion=:P1 and COD=:P2"),
               {{QStringLiteral("P1"), raion}, {QStringLiteral("P2"), uni}});
    const qint64 key = dm_.NextGenId(QStringLiteral("GEN_OB_ADMDELO"));
    d.append();
    try {
        d.field(QStringLiteral("UNI")) = key;
        d.field(QStringLiteral("ID_RAION")) = raion;
        d.field(QStringLiteral("TYP_NADZOR")) = c.value(QStringLiteral("TYP_NADZOR"));
        d.field(QStringLiteral("COD")) = uni;
        d.field(QStringLiteral("NARUH")) = QStringLiteral("(-1)");
        d.post();
    } catch (...) {
        // Cancels only a row still in Insert, so that a failed post does not leave a half-filled
        // row in the shared dataset.
        if (d.state() == db::DataSetState::Insert)
            d.cancel();
        throw;
    }
}

// ---------------------------------------------------------------- deletion and closing

namespace {

// What keeps a case (its representations, payments matched to its fine and
// not yet registered): label and count, one a line; empty when nothing does.
// A case joined into its resolution is told in the words of the check
// before the question.
QString caseRefusal(const std::vector<db::Database::OwnedCount>& counts)
{
    // Joined cases are reported first and alone, even when other rows hold the case as well.
    if (schema::joinedCases(counts) > 0)
        return kSharedResolution;
    QString list;
    // Counts of zero are left out. Two kinds with counts 2 and 0 give one line, and with zeros
    // throughout the text stays empty, which means that nothing holds the case.
    for (const db::Database::OwnedCount& c : counts)
        if (c.count > 0)
            list += QStringLiteral("\r ") + c.label + QStringLiteral(" ") + QString::number(c.count);
    if (list.isEmpty())
        return {};
    return QStringLiteral("Данное ДАП НЕЛЬЗЯ удалить, т.к.\rс ним связано:") + list;
}

// The current row of a dataset by upper-case column name.
QVariantMap rowOf(const db::Dataset& d)
{
    QVariantMap row;
    for (int i = 0; i < d.fieldCount(); ++i)
        row.insert(d.fieldName(i).toUpper(), d.value(d.fieldName(i)));
    return row;
}

} // namespace

AdmCaseLogic::Deleted AdmCaseLogic::deleteCase()
{
    // What keeps a case is checked twice: before the question, to spare the user a pointless
    // answer, and again under the lock, because others can add rows while the question is open.
    // The result tells the caller whether cases are left in the list and, when none are, whether
    // the user wants a new one.
    db::Dataset& c = cases();
    if (!hasRow(c))
        return Deleted::LastDeletedClose;
    // A new case not yet stored goes at once; a stored one keeps its edit
    // until the user has said the case goes.
    if (c.state() == db::DataSetState::Insert)
        c.cancel();
    const QVariant raion = c.value(QStringLiteral("ID_RAION"));
    const QVariant uni = c.value(QStringLiteral("UNI"));
    const QVariant numUni = c.value(QStringLiteral("NUM_UNI"));
    // NUM_UNI marks the cases that share a resolution. The count includes this case itself, so 1
    // means that it stands alone and 2 or more means a shared resolution.
    if (!numUni.isNull() &&
        readOne(dm_, QStringLiteral("Select COUNT(*) FROM OB_ADMPR where id_raion=:R and NUM_UNI=:N"),
                {{QStringLiteral("R"), raion}, {QStringLiteral("N"), numUni}})
                .toLongLong() > 1) {
        ui::messages().spravka(kSharedResolution);
        return Deleted::Nothing;
    }
    // A representation made from the case keeps it.
    const QString refusal =
        caseRefusal(dm_.IBDatabase_main.countOwnedRows(dm_.IBTransaction1, schema::kCaseTable, rowOf(c)));
    if (!refusal.isEmpty()) {
        ui::messages().spravka(refusal);
        return Deleted::Nothing;
    }
    // Tests the stored date, not one typed in the open edit, so changing the date on the card does
    // not change whether the case may be deleted.
    if (!dm_.checkdate(c.oldValue(QStringLiteral("DAT_V")).toDateTime()))
        return Deleted::Nothing;
    if (!ui::messages().question(QStringLiteral("Удалить запись?"), QStringLiteral("Справка")))
        return Deleted::Nothing;
    if (c.editing())
        c.cancel();

    // Filled inside the unit but shown after it. A message box in there would keep the case locked
    // until the user answered it.
    QString lateRefusal;
    {
        GlobalContext saved;
        Global.Tag = 60;
        bool removed = false;
        try {
            {
                db::WriteUnit unit = dm_.writeUnit({&c});
                db::Transaction& t = unit.transaction();
                // The case is locked first: its grounds, violations, appeals
                // and record, whenever they were added, go with it, and what
                // keeps it (a representation made or a case joined into its
                // resolution meanwhile), whenever it came, is counted again here.
                const schema::OwnerDeletion d =
                    schema::lockAndClearOwner(dm_.IBDatabase_main, t, schema::kCaseTable,
                                              {QStringLiteral("ID_RAION"), QStringLiteral("UNI")}, {raion, uni});
                // Somebody else deleted the case meanwhile. That is told as a refusal, and the
                // refresh below takes the row off the list.
                if (!d.stored()) {
                    lateRefusal = schema::alreadyDeletedText(schema::kCaseTable);
                } else if (d.refused()) {
                    lateRefusal = caseRefusal(d.refusing); // the unit ends unwritten
                } else {
                    // The dependent rows were cleared just above in the same transaction, so the
                    // case goes last and a failed commit brings back all of it.
                    withoutScrollCheck(c, [&] { c.remove(); });
                    removed = true;
                    unit.commit();
                }
            }
        } catch (...) {
            // Once remove() has succeeded, the row is gone from the dataset, but without the
            // commit it is still stored. The refresh shows it again before the error goes on to
            // the caller.
            if (removed)
                withoutScrollCheck(c, [&] { c.refresh(); });
            throw;
        }
    }
    if (!lateRefusal.isEmpty()) {
        // Told once the unit has ended; the list shows what is stored now.
        ui::messages().spravka(lateRefusal);
        withoutScrollCheck(c, [&] { c.refresh(); });
        // The refresh can leave the list empty, for example when the only case was deleted
        // elsewhere. It then continues below as after the deletion of a last case.
        if (!c.isEmpty())
            return Deleted::Nothing;
    } else if (!c.isEmpty()) {
        ui::messages().spravka(QStringLiteral("Запись удалена"));
        return Deleted::Deleted;
    }
    // No case is left, so the details are closed rather than left showing rows of the deleted one.
    // The user is then asked whether to enter a new case.
    companion().close();
    items().close();
    appeals_->close();
    return AskNewRecord(kNoCasesOnObject) ? Deleted::LastDeletedNewCase : Deleted::LastDeletedClose;
}

bool AdmCaseLogic::closeCard()
{
    // Saves the case, then the companion, then the appeal, and closes the private datasets only
    // after that. A false result means that the card has to stay open because an edit is not
    // stored and the user has not given it up.
    db::Dataset& c = cases();
    if (hasRow(c))
        dm_.CheckRecord(c);
    try {
        postIfEditing(c);
    } catch (const db::Error& e) {
        // The program's own refusal (a number another case has) is told as it
        // is; the card stays open with the edit either way.
        ui::messages().spravka(e.failure() == db::Failure::None ? e.message() : kServerError);
        return false;
    }
    // An error here is not caught: it leaves the method as an exception with the appeals and
    // grounds still open.
    postIfEditing(companion());
    try {
        postIfEditing(*appeals_);
    } catch (const db::Error& e) {
        // The appeal's edit stays unless the user lets it go.
        if (!ui::messages().question(e.message() + kAppealNotSaved, QStringLiteral("Внимание")))
            return false;
        appeals_->cancel();
    }
    appeals_->close();
    grounds_->close();
    // These are reference tables, so a failure to close them does not keep the card open once the
    // case, companion and appeal are dealt with.
    try {
        authorityTables_->close();
    } catch (const db::Error&) {
    }
    return true;
}

// ---------------------------------------------------------------- numbers

void AdmCaseLogic::caseDateLeft()
{
    // Gives the case a number in the year of its new date. For number 17 stored in 2023, a date in
    // 2024 draws the next number of 2024, and moving the date back to 2023 restores 17. Dates
    // within the year already set change nothing.
    db::Dataset& c = cases();
    if (!hasRow(c) || c.state() != db::DataSetState::Edit)
        return;
    const QDate d = c.field(QStringLiteral("DAT_V")).asDate();
    if (!d.isValid() || c.field(QStringLiteral("NOM_GOD")).asInt() == d.year())
        return;
    // Back in the year the case is stored in, it has its own number again;
    // otherwise the number first: a failed request changes nothing.
    const bool ownYear = !c.oldValue(QStringLiteral("NOM_GOD")).isNull() &&
                         c.oldValue(QStringLiteral("NOM_GOD")).toInt() == d.year();
    const QVariant nom =
        ownYear ? c.oldValue(QStringLiteral("NOM"))
                : QVariant(dm_.GetSerialNom(QStringLiteral("ob_admpr"), d.year(),
                                            c.field(QStringLiteral("TYP_NADZOR")).asInt()));
    // No warning on the way back to the stored year, since the case then has the very number its
    // receipt may show.
    if (!ownYear)
        warnIssuedIdentifier();
    ui::messages().spravka(QStringLiteral("Год адм.дела был изменен. Номер дела изменен в соответствии с нумерацией ") +
                           QString::number(d.year()) + QStringLiteral(" года"));
    // Both fields change in the open edit. The rows that name the case by its number follow when
    // the edit is posted, through the whileWriting handler.
    c.field(QStringLiteral("NOM_GOD")) = d.year();
    c.field(QStringLiteral("NOM")) = nom;
}

bool AdmCaseLogic::caseNumberLeft()
{
    // True lets the user leave the field. On false the typed number stays in the edit to be
    // corrected, after the reason has been shown.
    db::Dataset& c = cases();
    if (!hasRow(c) || c.state() != db::DataSetState::Edit || !edited(c, QStringLiteral("NOM")))
        return true;
    const QString refusal =
        caseNumberRefusal(dm_.IBDatabase_main, dm_.IBTransaction1, c.value(QStringLiteral("ID_RAION")),
                          c.value(QStringLiteral("UNI")), c.value(QStringLiteral("NOM_GOD")),
                          c.value(QStringLiteral("TYP_NADZOR")), c.value(QStringLiteral("NOM")));
    if (refusal.isEmpty()) {
        warnIssuedIdentifier();
        return true;
    }
    ui::messages().spravka(refusal);
    return false;
}

QString AdmCaseLogic::issuedIdentifier() const
{
    // Works out the identifier that a receipt may already carry, so it reads the stored values
    // even while the card holds others. It is empty when no edit is open, when the stored outcome
    // is not a fine or when no sum is stored.
    db::Dataset& c = cases();
    if (!hasRow(c) || c.state() != db::DataSetState::Edit)
        return {};
    // As the case is stored: a fine with its sum imposed by a resolution is
    // what a receipt is printed for.
    const auto stored = [&](const char* column) { return c.oldValue(QString::fromLatin1(column)); };
    if (!isFineOutcome(stored("TIP_AD_PR").toString()) || stored("SUMMA").isNull())
        return {};
    db::Dataset& d = companion();
    IdentifierInput in;
    in.departmentCode = stored("ID_RAION").toInt();
    in.caseNumber = stored("NOM").toString();
    in.caseYear = stored("NOM_GOD").toString();
    in.status = stored("LISO").toString();
    in.supervisionType = stored("TYP_NADZOR").toInt();
    in.outcome = stored("TIP_AD_PR").toString();
    in.caseKind = stored("TIP_O").toInt();
    // The companion counts only when it belongs to this case; otherwise the kind is 0. During its
    // own edit the old value is the stored one, outside an edit the current value is.
    in.postKind = hasRow(d) && d.value(QStringLiteral("COD")) == stored("UNI")
                      ? (d.editing() ? d.oldValue(QStringLiteral("POST_TIP")) : d.value(QStringLiteral("POST_TIP"))).toInt()
                      : 0;
    return caseIdentifier(in, documents::regionPrefix()).number;
}

void AdmCaseLogic::warnIssuedIdentifier()
{
    // An empty identifier means that no receipt can be affected, so the user is not troubled.
    const QString id = issuedIdentifier();
    if (id.isEmpty())
        return;
    ui::messages().spravka(
        QStringLiteral("По постановлению о штрафе по делу сформирован идентификационный номер ") + id +
        QStringLiteral(", он мог быть уже указан в выданной квитанции.\rПосле изменения номера дела платеж с этим "
                       "идентификационным номером не будет отнесен к делу автоматически: при загрузке реестра "
                       "платежей определите его вручную."));
}

void AdmCaseLogic::typedResolutionNumberLeft(const QString& text)
{
    // For resolution numbers typed as free text. The text goes to NUM_POST, while NOM1 gets the
    // next number of a separate series for the department and the current year. A text such as
    // "15-A" is thus kept as typed and does not decide the value of NOM1.
    db::Dataset& c = cases();
    if (!hasRow(c))
        return;
    // Clearing the box removes both the shown text and the number behind it, and posts at once. No
    // series is involved, so no lock is taken.
    if (text.trimmed().isEmpty()) {
        if (!c.editing())
            c.edit();
        c.field(QStringLiteral("NUM_POST")) = QVariant();
        c.field(QStringLiteral("NOM1")) = QVariant();
        c.post();
        return;
    }
    const int raion = c.field(QStringLiteral("ID_RAION")).asInt();
    const int year = QDate::currentDate().year();
    // Finding the number and posting it happen under one lock; apart, two users could read the
    // same last number and both store it.
    withSeriesLock(dm_, {&c}, ResolutionSeries{raion, 0, year, true}, [&](db::Transaction& t) {
        const int n = nextTypedResolutionNumber(dm_, t, raion, year);
        if (!c.editing())
            c.edit();
        c.field(QStringLiteral("NUM_POST")) = text.left(20);
        c.field(QStringLiteral("NOM1")) = n;
        c.post();
    });
}

std::optional<int> AdmCaseLogic::drawNumber(int candidate, bool typed, bool store)
{
    // Looks for a number in the series of the case's department, typNadzor and resolution year.
    // With store set, the result is written under the same lock. Without it the number is only a
    // proposal that the caller still has to store.
    db::Dataset& c = cases();
    ResolutionCase rc = resolutionCase(c);
    std::optional<int> out;
    withSeriesLock(dm_, {&c}, ResolutionSeries{rc.raion, rc.typNadzor, rc.postYear, false}, [&](db::Transaction& t) {
        out = findResolutionNumber(dm_, t, rc, candidate, typed, true);
        if (store)
            storeNumber(out);
    });
    return out;
}

void AdmCaseLogic::storeNumber(std::optional<int> n)
{
    // Writes the three columns together, or clears them together when there is no number. NUM_UNI
    // gets the case's own UNI, marking it as the holder of its own resolution; deleteCase() counts
    // on that column. The post also stores whatever else was being edited.
    db::Dataset& c = cases();
    if (!c.editing())
        c.edit();
    c.field(QStringLiteral("NOM1")) = n ? QVariant(*n) : QVariant();
    c.field(QStringLiteral("NUM_POST")) = n ? QVariant(QString::number(*n)) : QVariant();
    c.field(QStringLiteral("NUM_UNI")) = n ? c.value(QStringLiteral("UNI")) : QVariant();
    c.post();
}

std::optional<int> AdmCaseLogic::FreeNumPost(int candidate, bool quiet, bool typed)
{
    // Proposes a number and stores nothing. If 12 is typed and free, 12 comes back. If it is
    // taken, the user is asked first, unless quiet, and a search starting from 12 follows. An
    // empty result means no current case, a declined question or an exhausted series, and only the
    // last is reported here.
    db::Dataset& c = cases();
    if (!hasRow(c))
        return std::nullopt;
    const ResolutionCase rc = resolutionCase(c);
    // The candidate as it is, when it may be taken.
    const bool same = sameNumberMode(dm_, rc.raion);
    // The candidate is tested as it stands only when it was typed or the department uses the
    // same-number mode; otherwise the search decides.
    if ((same || typed) && candidateFree(dm_.IBDatabase_main, dm_.IBTransaction1, rc, candidate, true))
        return candidate;
    if (!quiet && !ui::messages().question(kNumberTaken, QStringLiteral("Внимание!!!")))
        return std::nullopt;
    std::optional<int> n = drawNumber(candidate, typed, false);
    if (!n)
        ui::messages().spravka(kNumbersExhausted);
    return n;
}

void AdmCaseLogic::assignResolutionNumber()
{
    db::Dataset& c = cases();
    // A case that already has a number keeps it, so calling this again draws nothing new.
    if (!hasRow(c) || !c.field(QStringLiteral("NOM1")).isNull())
        return;
    // The date is filled before drawNumber() reads the case, because the series it draws from
    // depends on the year of the resolution.
    if (c.field(QStringLiteral("DAT_POST")).isNull()) {
        if (!c.editing())
            c.edit();
        c.field(QStringLiteral("DAT_POST")) = QDate::currentDate();
    }
    // The case's own number is the first candidate. storeNumber() posts the row within this call,
    // so the date set above is stored with it, even when no number was found.
    const std::optional<int> n = drawNumber(c.field(QStringLiteral("NOM")).asInt(), false, true);
    if (!n)
        ui::messages().spravka(kNumbersExhausted);
}

bool AdmCaseLogic::articleChosen()
{
    // NOM1 being set means that the resolution has been made, and from then on the article is
    // fixed. A change is undone to the value remembered at the start of the edit; outside an edit
    // there is nothing to undo.
    db::Dataset& c = cases();
    if (!hasRow(c) || c.field(QStringLiteral("NOM1")).isNull() || !c.editing() ||
        c.value(QStringLiteral("COD_N")) == articleAtEdit_)
        return true;
    ui::messages().spravka(QStringLiteral("Нельзя сменить статью т.к. постановление уже вынесено!"));
    c.field(QStringLiteral("COD_N")) = articleAtEdit_;
    return false;
}

// ---------------------------------------------------------------- the fine

bool AdmCaseLogic::ADMPRShtraf()
{
    // Returns true when it changed SUMMA and false when the sum was left alone, including when the
    // article is not found or the user confirms an unusual amount.
    db::Dataset& c = cases();
    if (!hasRow(c))
        return false;
    db::Dataset& st = articles();
    if (!st.isOpen() || !st.locate(QStringLiteral("COD"), c.value(QStringLiteral("COD_N"))))
        return false;
    // A null limit stays empty instead of becoming 0, so "no limit given" can be told from a limit
    // of zero.
    auto opt = [&](const char* f) -> std::optional<int> {
        const QVariant v = st.value(QString::fromLatin1(f));
        return v.isNull() ? std::nullopt : std::optional<int>(v.toInt());
    };
    // The values are matched by position, so their order has to follow the fields of
    // ArticleBounds.
    ArticleBounds a{opt("IP_L"), opt("IP_H"), opt("UL_L"), opt("UL_H"),
                    opt("DOL_L"), opt("DOL_H"), opt("FL_L"), opt("FL_H")};
    const QString status = c.field(QStringLiteral("LISO")).asString();
    const FineBounds b = fineBounds(a, status);
    const QString amount = c.field(QStringLiteral("SUMMA")).isNull()
                               ? QString()
                               : amountText(c.field(QStringLiteral("SUMMA")).asDecimal());
    const FineCheck check = checkFine(amount, b, status, c.field(QStringLiteral("DAT_POST")).asDate());
    switch (check.verdict) {
    case FineCheck::Verdict::Nothing:
        return false;
    case FineCheck::Verdict::NotSet:
        ui::messages().spravka(check.message, QStringLiteral("Внимание"));
        if (!c.editing())
            c.edit();
        c.field(QStringLiteral("SUMMA")) = QVariant();
        return true;
    case FineCheck::Verdict::Above:
    case FineCheck::Verdict::Below:
        // Yes keeps the amount although it is out of range. No replaces it with the lower limit in
        // both cases: with limits of 1000 and 5000, 500 and 9000 alike become 1000. This needs
        // b.lower to be set whenever the verdict is Above or Below.
        if (ui::messages().question(check.message, QStringLiteral("Внимание")))
            return false;
        if (!c.editing())
            c.edit();
        c.field(QStringLiteral("SUMMA")) = *b.lower;
        return true;
    }
    return false;
}

// ---------------------------------------------------------------- parties

bool AdmCaseLogic::ADMDELO_ORG(bool fromPicker)
{
    // Copies the details of an organisation, found by INN, into the case and its companion row.
    // The INN comes from the companion after a pick in the register, otherwise from the current
    // object. False means that the organisation's details were not copied.
    db::Dataset& c = cases();
    db::Dataset& d = companion();
    if (!hasRow(c))
        return false;
    QString inn;
    if (fromPicker)
        inn = hasRow(d) ? d.field(QStringLiteral("INN")).asString().trimmed() : QString();
    else if (hasRow(dm_.OBJ()))
        inn = dm_.OBJ().field(QStringLiteral("INN")).asString().trimmed();
    if (inn.isEmpty())
        return false;
    // The INN the register's pick wrote is saved only while the register has
    // it, also when it is not found here (the row keeps it in its edit).
    if (fromPicker && d.editing())
        d.markChosen(QStringLiteral("INN"));
    db::Statement q(dm_.IBDatabase_main, dm_.IBTransaction1, QStringLiteral("Select A.* from OB_ORGANIZ A where A.INN=:I"));
    q.setParam(QStringLiteral("I"), inn);
    q.execute();
    // Without a match the user is warned and the rows keep their values. With several matches the
    // first row returned is used.
    if (q.eof()) {
        q.close();
        ui::messages().warning(QStringLiteral("Не найдено юр. лицо"));
        return false;
    }
    // Null columns read as empty text, so the isEmpty() tests below cover both null and blank.
    auto col = [&](const char* f) { return q.value(QString::fromLatin1(f)).toString().trimmed(); };
    // Parts that are empty are left out with their separators. Index 100000, no district or city,
    // settlement P, S in UR_ADR and house 5 give "100000, P, S, д.5".
    QString address;
    if (!col("POCHT_INDEX").isEmpty())
        address += col("POCHT_INDEX") + QStringLiteral(", ");
    if (!col("NAME_RAION").isEmpty())
        address += col("NAME_RAION") + QStringLiteral(", ");
    address += col("NAME_GOROD").isEmpty() ? col("NAME_PUNKT") : col("NAME_GOROD") + QLatin1Char(' ');
    address += QStringLiteral(", ") + col("UR_ADR");
    if (!col("NOM_DOM").isEmpty())
        address += QStringLiteral(", д.") + col("NOM_DOM");
    if (!col("NOM_KORPUS").isEmpty())
        address += QStringLiteral(", корп.") + col("NOM_KORPUS");
    // A single dash stands for no flat and is left out like an empty value.
    if (!col("NOM_KVARTIRA").isEmpty() && col("NOM_KVARTIRA") != u"-")
        address += QStringLiteral(", кв.") + col("NOM_KVARTIRA");
    // The values are copied out and cut to length here, because the query is closed before the
    // rows are written.
    const QVariantMap entity{{QStringLiteral("TEL"), col("TEL_RUK").left(50)},
                             {QStringLiteral("INN"), col("INN").left(50)},
                             {QStringLiteral("ORGAN_REG"), col("ORGAN_REG")},
                             {QStringLiteral("NAIM_BANK"), col("NAIM_BANK").left(50)},
                             {QStringLiteral("REKV_BANK"), col("REKV_BANK")},
                             {QStringLiteral("OGRN"), col("OGRN")},
                             {QStringLiteral("KPP"), col("KPP")}};
    const QString name = col("NAME").left(200);
    q.close();
    // d.edit() below needs a row to work on, so a missing companion is created before the unit
    // starts.
    if (!hasRow(d))
        NEW_DELO();
    // The case and its companion row stored together.
    db::WriteUnit unit = dm_.writeUnit({&c, &d});
    if (!c.editing())
        c.edit();
    c.field(QStringLiteral("MEST_J")) = address.left(200);
    c.field(QStringLiteral("FIO_NAK")) = name;
    c.post();
    if (!d.editing())
        d.edit();
    for (auto it = entity.begin(); it != entity.end(); ++it)
        d.field(it.key()) = it.value();
    d.markChosen(QStringLiteral("INN"));
    d.post();
    unit.commit();
    return true;
}

QStringList AdmCaseLogic::ZAP_DOLG(const QString& table, const QString& column) const
{
    // Table and column names cannot be bound as parameters and are joined into the SQL text, so
    // they must be plain identifiers: a letter or underscore followed by up to 30 letters, digits
    // or underscores. "DOL_N" passes; "A.B" or a name with a space gives an empty list.
    static const QRegularExpression plainName(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,30}$"));
    if (!plainName.match(table).hasMatch() || !plainName.match(column).hasMatch())
        return {};
    // Grouping by the column gives every value once, in order, with nulls and empty strings left
    // out.
    db::Statement q(dm_.IBDatabase_main, dm_.IBTransaction1,
                    QStringLiteral("Select ") + column + QStringLiteral(" from ") + table + QStringLiteral(" where ") +
                        column + QStringLiteral(" is not null and ") + column + QStringLiteral("<>'' group by ") +
                        column + QStringLiteral(" order by ") + column);
    q.execute();
    QStringList out;
    for (; !q.eof(); q.next())
        out << q.value(0).toString();
    q.close();
    return out;
}

// ---------------------------------------------------------------- identification

Payee AdmCaseLogic::payee(int department)
{
    // Kept by department for the life of this object, including the result that nothing was found.
    // A change to the bank details shows up only in a newly created object.
    auto it = payees_.find(department);
    if (it != payees_.end())
        return *it;
    Payee p;
    // Fills p from the first row and sets found; when there is no row p stays untouched, which
    // allows a second try with a wider query.
    auto read = [&](const QString& sql, const QVariantMap& params) {
        db::Statement q(dm_.IBDatabase_main, dm_.IBTransaction1, sql);
        for (auto i = params.begin(); i != params.end(); ++i)
            q.setParam(i.key(), i.value());
        q.execute();
        if (!q.eof()) {
            p.found = true;
            p.name = q.value(QStringLiteral("NAME")).toString();
            p.inn = q.value(QStringLiteral("INN")).toString();
            p.kpp = q.value(QStringLiteral("KPP")).toString();
            p.account = q.value(QStringLiteral("NOMSHET")).toString();
            p.bik = q.value(QStringLiteral("BIK")).toString();
            p.kbk = q.value(QStringLiteral("KBK")).toString();
            p.bankName = q.value(QStringLiteral("NAME_B")).toString();
            p.bankAccount = q.value(QStringLiteral("SCHET_B")).toString();
        }
        q.close();
    };
    // The department's own payee; the lowest row of any when it has none.
    read(QStringLiteral("select first 1 * from OB_BANK A where A.ID_RAION=:R order by A.COD"),
         {{QStringLiteral("R"), department}});
    if (!p.found)
        read(QStringLiteral("select first 1 * from OB_BANK A order by A.COD"), {});
    // OKATO is read by the department asked for, also when the bank details came from the fallback
    // row.
    p.okato = readOne(dm_, QStringLiteral("select OKATO from DISP_RAION A where A.COD=:R"),
                      {{QStringLiteral("R"), department}})
                  .toString();
    payees_.insert(department, p);
    return p;
}

IdentificationBlock AdmCaseLogic::identification()
{
    // The block grows in steps: without a fine just a control date caption, with a fine the
    // resolution line, and when an identifier is due either the full payment details or the reason
    // why there is none.
    IdentificationBlock b;
    db::Dataset& c = cases();
    const QString outcome = hasRow(c) ? c.field(QStringLiteral("TIP_AD_PR")).asString() : QString();
    if (!hasRow(c) || !outcome.contains(kFine)) {
        b.groupCaption = QStringLiteral("Контрольная дата исполнения.");
        return b;
    }
    db::Dataset& d = companion();
    // Reads the values as they are now, with unsaved edits, unlike issuedIdentifier(), which reads
    // the stored ones. The two can therefore differ while the number is being changed.
    IdentifierInput in;
    in.departmentCode = c.field(QStringLiteral("ID_RAION")).asInt();
    in.caseNumber = c.field(QStringLiteral("NOM")).asString();
    in.caseYear = c.field(QStringLiteral("NOM_GOD")).asString();
    in.status = c.field(QStringLiteral("LISO")).asString();
    in.supervisionType = c.field(QStringLiteral("TYP_NADZOR")).asInt();
    in.outcome = outcome;
    in.caseKind = c.field(QStringLiteral("TIP_O")).asInt();
    in.postKind = hasRow(d) && d.value(QStringLiteral("COD")) == c.value(QStringLiteral("UNI"))
                      ? d.field(QStringLiteral("POST_TIP")).asInt()
                      : 0;
    const CaseIdentifier id = caseIdentifier(in, documents::regionPrefix());
    b.number = id.number;
    const QString amount = c.field(QStringLiteral("SUMMA")).isNull()
                               ? QString()
                               : amountText(c.field(QStringLiteral("SUMMA")).asDecimal());
    b.groupCaption = QStringLiteral("Постановление №") + c.field(QStringLiteral("NUM_POST")).asString() +
                     QStringLiteral(" от ") + c.field(QStringLiteral("DAT_POST")).asString() + QStringLiteral(" Штраф:") +
                     amount + QStringLiteral("р.");
    if (!id.due)
        return b;
    // An identifier is due but could not be formed; the reason takes the place of the payment
    // details.
    if (id.number.isEmpty()) {
        b.firstLabel = id.reason;
        return b;
    }
    b.groupCaption += QStringLiteral(" Индентификационный №: ") + id.number + QStringLiteral(" ");
    const Payee p = payee(in.departmentCode);
    // A long payee name is broken after 60 characters: one of 75 gives a line of 60 and a second
    // of 15, while a shorter one adds no empty line.
    const QString name60 = p.name.left(60);
    const QString rest = p.name.mid(60);
    b.firstLabel = QStringLiteral("Индентификационный №: ") + id.number + QStringLiteral("\r") +
                   QStringLiteral("Банк получателя: ") + p.bankName + QStringLiteral("\r") +
                   QStringLiteral("Получатель: ") + name60 + (rest.isEmpty() ? QString() : QStringLiteral("\r") + rest) +
                   QStringLiteral("\r") + QStringLiteral("ИНН: ") + p.inn;
    b.secondLabel = QStringLiteral("Счет № банка получателя: ") + p.bankAccount + QStringLiteral("\r") +
                    QStringLiteral("Счет № получателя: ") + p.account + QStringLiteral("\r") + QStringLiteral("БИК: ") +
                    p.bik + QStringLiteral("\r") + QStringLiteral("КПП: ") + p.kpp + QStringLiteral("\r") +
                    QStringLiteral("ОКАТО: ") + p.okato;
    return b;
}

// ---------------------------------------------------------------- stages

CaseStage AdmCaseLogic::stage()
{
    // Takes a snapshot of what decides the state of the card. Parts whose source row is missing
    // keep the defaults of CaseStage, so an article of 0 means that none was found.
    CaseStage s;
    db::Dataset& c = cases();
    if (!hasRow(c))
        return s;
    auto date = [&](const char* f) { return c.field(QString::fromLatin1(f)).asDate(); };
    s.opDatV1 = date("OP_DAT_V1");
    s.opDatV2 = date("OP_DAT_V2");
    s.opDatV3 = date("OP_DAT_V3");
    s.opDatV3_1 = date("OP_DAT_V3_1");
    s.opDatV4 = date("OP_DAT_V4");
    s.opDatV5 = date("OP_DAT_V5");
    s.datPrtcl = date("DAT_PRTCL");
    s.zapDatV = date("ZAP_DAT_V");
    s.datReg = date("DAT_REG");
    // The outcome as its box shows it: a value stored padded with blanks is the same text.
    s.outcome = c.field(QStringLiteral("TIP_AD_PR")).asString().trimmed();
    s.kind = c.field(QStringLiteral("TIP_O")).asInt();
    db::Dataset& d = companion();
    s.companionOpen = d.isOpen();
    if (hasRow(d) && d.value(QStringLiteral("COD")) == c.value(QStringLiteral("UNI"))) {
        s.postKind = d.field(QStringLiteral("POST_TIP")).asInt();
        s.mestRDat = d.field(QStringLiteral("MEST_R_DAT")).asDate();
    }
    db::Dataset& st = articles();
    // locate() moves the current row of the shared articles dataset, so it stands on the case's
    // article afterwards.
    if (st.isOpen() && !c.field(QStringLiteral("COD_N")).isNull() &&
        st.locate(QStringLiteral("COD"), c.value(QStringLiteral("COD_N")))) {
        s.article = st.field(QStringLiteral("COD")).asInt();
        s.enableProt = st.field(QStringLiteral("ENABLE_PROT")).asString();
        s.srokZapr = !st.field(QStringLiteral("SROK_ZAPR")).isNull();
        s.kemRasm = st.field(QStringLiteral("KEM_RASM")).asString();
    }
    const QVariant nom = c.value(QStringLiteral("NOM"));
    const QString cod = c.field(QStringLiteral("COD_IDENT")).asString();
    // OB_PRED refers to the case by its number and not by its key, so without a number or an
    // object code there is nothing to look for. This is also why that table is refreshed after a
    // renumbering.
    if (!nom.isNull() && !cod.isEmpty()) {
        try {
            s.hasRepresentation = readOne(dm_,
                                          QStringLiteral("select first 1 1 from OB_PRED where N_ADM=:N and ID_RAION=:R "
                                                         "and COD_IDENT=:C and COD_P=1"),
                                          {{QStringLiteral("N"), nom},
                                           {QStringLiteral("R"), c.value(QStringLiteral("ID_RAION"))},
                                           {QStringLiteral("C"), cod}})
                                      .isValid();
        } catch (const db::Error&) {
            s.hasRepresentation = false; // the button stays plain
        }
    }
    // Relies on followAppeals() having put the appeals on this case.
    s.hasAppeals = appeals_->isOpen() && !appeals_->isEmpty();
    return s;
}

bool AdmCaseLogic::reopenGrounds()
{
    // Returns whether the case has grounds. They hang on the inspection when the case has one,
    // otherwise on the case itself through the UNI that NEW_ZAP() writes into the ground.
    db::Dataset& c = cases();
    if (!hasRow(c)) {
        grounds_->close();
        return false;
    }
    const QVariant insp = c.value(QStringLiteral("UNI_PROVERKA"));
    if (!insp.isNull())
        reopen(*grounds_, QStringLiteral("Select * FROM OB_POVOD where UNI_PROVERKA=:P AND ID_RAION=:R"),
               {{QStringLiteral("P"), insp}, {QStringLiteral("R"), c.value(QStringLiteral("ID_RAION"))}});
    else
        reopen(*grounds_, QStringLiteral("Select * FROM OB_POVOD where UNI=:P AND ID_RAION=:R"),
               {{QStringLiteral("P"), c.value(QStringLiteral("UNI"))},
                {QStringLiteral("R"), c.value(QStringLiteral("ID_RAION"))}});
    return !grounds_->isEmpty();
}

bool AdmCaseLogic::stageFieldChanged(const QString& field)
{
    static const QStringList watched{QStringLiteral("TIP_AD_PR"), QStringLiteral("COD_N"),
                                     QStringLiteral("UNI_PROVERKA"), QStringLiteral("TIP_O")};
    // The grounds are reopened for any field and their presence is the result; the corrections
    // below are made only for the watched columns.
    const bool found = reopenGrounds();
    db::Dataset& c = cases();
    if (!hasRow(c) || !watched.contains(field.toUpper()))
        return found;
    const CaseStage s = stage();
    // A sum belongs to a fine, so it is cleared when the outcome is now something else.
    if (!c.field(QStringLiteral("SUMMA")).isNull() && !isFineOutcome(s.outcome)) {
        if (!c.editing())
            c.edit();
        c.field(QStringLiteral("SUMMA")) = QVariant();
    }
    // TIP_O becomes 10 when the article was found, its KEM_RASM is not "g" and the present kind
    // does not already count as decided elsewhere. The last test keeps such kinds from being
    // overwritten.
    if (s.kemRasm.trimmed() != QLatin1String("g") && !decidedElsewhere(s.kind) && s.article != 0) {
        if (!c.editing())
            c.edit();
        c.field(QStringLiteral("TIP_O")) = 10;
    }
    return found;
}

bool AdmCaseLogic::outcomeChosen(const QString& text)
{
    db::Dataset& c = cases();
    if (!hasRow(c))
        return false;
    // The stage is taken before the new outcome is written, so the check compares the text with
    // the case as it stands. A refused choice leaves TIP_AD_PR unchanged.
    const CaseStage s = stage();
    if (!outcomeChangeAllowed(s, text)) {
        ui::messages().spravka(kOutcomeHint);
        return false;
    }
    if (!c.editing())
        c.edit();
    c.field(QStringLiteral("TIP_AD_PR")) = text;
    // Columns that do not go with the new outcome are emptied, and those already null are not
    // touched. The changes stay in the open edit until it is posted.
    for (const QString& f : fieldsClearedByOutcome(text))
        if (!c.field(f).isNull())
            c.field(f) = QVariant();
    return true;
}

} // namespace adminpractice
