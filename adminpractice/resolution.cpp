/*
 * Applies the rules of a case's resolution and of tying other cases to it, without widgets. A
 * resolution is spread over the case row and its companion row, so steps put a row into edit, set
 * fields and often leave posting to a later step. prepare() runs first and secures the number,
 * show() stamps the kind, and mayClose() or deleteResolution() ends the work. JoinCasesLogic
 * copies the case's key, number and dates, lists candidates in items_, and accept() writes the
 * ticked ones. The two classes meet through NUM_UNI in the database, so the covered list must be
 * reopened after a join.
 */
#include "adminpractice/resolution.h"

#include "adminpractice/admcase.h"
#include "platform/ui/messages.h"
#include "schema/ownership.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "shell/routines.h"

namespace adminpractice {

namespace {

// An open dataset may still stand on no row, so position and emptiness are tested as well.
bool hasRow(const db::Dataset& d) { return d.isOpen() && d.recNo() >= 0 && !d.isEmpty(); }

// Keeps an edit already under way, so values set earlier and not yet posted go out with the same
// post.
void editIfBrowsing(db::Dataset& d)
{
    if (!d.editing())
        d.edit();
}

} // namespace

// Kind 2 has its own title; other values share the penalty title, so kind 3 reads like kind 1.
QString resolutionName(int postKind)
{
    return postKind == 2 ? QStringLiteral("Постановление о прекращении дела")
                         : QStringLiteral("Постановление о назначении административного наказания");
}

// The texts are compared letter for letter, spelling included, with the entries the form puts in
// its combo. Changing one side alone yields an empty list, which callers take to mean "no
// termination". The numbers are COD values of AGS_ST.
QList<int> terminationArticles(const QString& decision)
{
    if (!decision.contains(QStringLiteral("Прекр")))
        return {};
    if (decision == u"Прекрашение по ст.24.5")
        return {26, 27, 28, 29, 30, 31, 32, 33, 55};
    if (decision == u"Прекрашение по ст.2.9")
        return {25};
    if (decision == u"Прекр.(преступление)")
        return {39};
    return {};
}

// ---------------------------------------------------------------- the resolution

ResolutionLogic::ResolutionLogic(AdmCaseLogic& card, int tag) : card_(card), tag_(tag)
{
    // The query is only set up here; reopenCovered() supplies the key and opens it. The left join
    // keeps a case whose COD_N has no row in AGS_ST, with a null NAME.
    TDataModule1& dm = card.dm();
    covered_ = std::make_unique<db::Dataset>(dm.IBDatabase_main, dm.IBTransaction1, QStringLiteral("IBQ_DAP"));
    covered_->setSelectSql(QStringLiteral("select a.*, b.NAME from OB_ADMPR a left join AGS_ST b on a.COD_N = b.COD "
                                          "where a.ID_RAION=:ID_RAION and a.NUM_UNI=:NUM_UNI order by a.NOM"));
    covered_->setReadOnly(true);
}

ResolutionLogic::~ResolutionLogic() = default;

db::Dataset& ResolutionLogic::cases() const { return card_.cases(); }
db::Dataset& ResolutionLogic::companion() const { return card_.companion(); }

bool ResolutionLogic::prepare(AdmCaseLogic& card, int tag)
{
    db::Dataset& c = card.cases();
    db::Dataset& d = card.companion();
    if (!hasRow(c))
        return false;
    // The kind is read from the companion row next, so a case without one gets it here.
    if (!hasRow(d))
        card.NEW_DELO();
    const int stored = d.field(QStringLiteral("POST_TIP")).asInt();
    // Null and 0 both mean that there is no resolution yet. Otherwise the kinds must be equal:
    // stored 1 with tag 1 reopens the resolution, stored 1 with tag 2 or 3 is refused.
    if (!d.field(QStringLiteral("POST_TIP")).isNull() && stored != 0 && stored != tag) {
        ui::messages().spravka(QStringLiteral("В данном деле уже есть информация о постановлении:\"") +
                               resolutionName(stored) +
                               QStringLiteral("\". Для ввода нового постановления удалите уже имеющееся."));
        return false;
    }
    // What the user typed into the case is his whatever the draw gives.
    if (c.editing())
        c.post();
    // The resolution's date and document kind are stored with its number, in
    // the draw's transaction: a refused draw leaves the case as it was.
    try {
        // Both defaults are set only where the field is null, so reopening a resolution keeps its
        // earlier date and document kind.
        if (c.field(QStringLiteral("DAT_POST")).isNull()) {
            editIfBrowsing(c);
            c.field(QStringLiteral("DAT_POST")) = QDate::currentDate();
        }
        if (c.field(QStringLiteral("VID_DOC")).isNull()) {
            editIfBrowsing(c);
            c.field(QStringLiteral("VID_DOC")) = 14;
        }
        card.assignResolutionNumber();
        if (c.editing()) // the case had its number already
            c.post();
    } catch (...) {
        // The user's own changes were posted before the try, so this cancel drops just what was
        // set inside it. The error then goes on to the caller.
        if (c.editing())
            c.cancel();
        throw;
    }
    return true;
}

void ResolutionLogic::show()
{
    // Runs before the post below, so a termination article it corrects is stored together with
    // POST_TIP.
    terminationPanel(cases().field(QStringLiteral("TIP_AD_PR")).asString());
    db::Dataset& d = companion();
    editIfBrowsing(d);
    d.field(QStringLiteral("POST_TIP")) = tag_;
    d.post();
    reopenCovered();
}

bool ResolutionLogic::joiningEnabled() const
{
    // These are the three values a joined case receives from this one, so joining waits until they
    // are all filled.
    db::Dataset& c = cases();
    return !c.field(QStringLiteral("NOM1")).isNull() && !c.field(QStringLiteral("DAT_POST")).isNull() &&
           !c.field(QStringLiteral("DAT_VR_POST")).isNull();
}

void ResolutionLogic::reopenCovered()
{
    // The case's own UNI is passed as NUM_UNI: the list holds the cases that point at this one,
    // itself included once its NUM_UNI equals its UNI. The key comes from the current row, so the
    // case dataset must stand on the right case.
    db::Dataset& c = cases();
    covered_->close();
    covered_->setParam(QStringLiteral("ID_RAION"), c.value(QStringLiteral("ID_RAION")));
    covered_->setParam(QStringLiteral("NUM_UNI"), c.value(QStringLiteral("UNI")));
    covered_->open();
    covered_->fetchAll();
}

// Returns whether the decision is a termination at all. A corrected article is left in an open
// edit of the companion row; show() or mayClose() posts it.
bool ResolutionLogic::terminationPanel(const QString& decision)
{
    const QList<int> allowed = terminationArticles(decision);
    if (allowed.isEmpty())
        return false;
    db::Dataset& d = companion();
    const QVariant stored = d.value(QStringLiteral("PREKR_COD_N"));
    // A stored article that fits is kept, so a choice made by hand survives reopening. With the
    // decision on article 2.9 the list is {25}: a stored 26 does not fit and is replaced by 25.
    if (stored.isNull() || !allowed.contains(stored.toInt())) {
        // The first allowed article the reference holds.
        db::Statement q(card_.dm().IBDatabase_main, card_.dm().IBTransaction1,
                        QStringLiteral("select COD from AGS_ST where COD in (26,27,28,29,30,31,32,33,55,25,39) order "
                                       "by COD"));
        q.execute();
        QVariant first;
        // Rows arrive by ascending COD and the first allowed one wins: for {26, 27, ...} with no
        // row 26 in AGS_ST, the result is 27.
        while (!q.eof() && !first.isValid()) {
            if (allowed.contains(q.value(0).toInt()))
                first = q.value(0);
            q.next();
        }
        q.close();
        editIfBrowsing(d);
        // If the reference holds none of the allowed codes, the head of the list is stored all the
        // same, so the field does not stay null.
        d.field(QStringLiteral("PREKR_COD_N")) = first.isValid() ? first : QVariant(allowed.first());
    }
    return true;
}

void ResolutionLogic::decisionChosen(const QString& decision)
{
    db::Dataset& c = cases();
    editIfBrowsing(c);
    c.field(QStringLiteral("TIP_AD_PR")) = decision;
    terminationPanel(decision);
    // The decision is read back from the row. The sum is cleared in the same edit, which stays
    // open until a later post.
    if (!isFineOutcome(c.field(QStringLiteral("TIP_AD_PR")).asString()) && !c.field(QStringLiteral("SUMMA")).isNull())
        c.field(QStringLiteral("SUMMA")) = QVariant();
}

// An unchanged number only reopens the covered list: typed tells a real entry from a mere pass
// through the field, which must not run the free-number check again.
void ResolutionLogic::numberLeft(const QString& text, bool typed)
{
    db::Dataset& c = cases();
    if (text.trimmed().isEmpty()) {
        editIfBrowsing(c);
        c.field(QStringLiteral("NUM_POST")) = QVariant();
        reopenCovered();
        return;
    }
    if (typed) {
        bool ok = false;
        const int candidate = text.trimmed().toInt(&ok);
        // Text that is no integer skips the check and is handled like a refused number.
        const std::optional<int> n = ok ? card_.FreeNumPost(candidate, false, true) : std::nullopt;
        editIfBrowsing(c);
        // The three columns change together. If the check returns 7 for "0007", NOM1 becomes 7,
        // NUM_POST "7" and NUM_UNI the case's own UNI, which marks it as the main case; without a
        // number all three become null.
        c.field(QStringLiteral("NOM1")) = n ? QVariant(*n) : QVariant();
        c.field(QStringLiteral("NUM_POST")) = n ? QVariant(QString::number(*n)) : QVariant();
        c.field(QStringLiteral("NUM_UNI")) = n ? c.value(QStringLiteral("UNI")) : QVariant();
    }
    reopenCovered();
}

// The bounds check belongs to the card; its answer is passed on after the covered list has been
// reopened.
bool ResolutionLogic::fineLeft()
{
    const bool refocus = card_.ADMPRShtraf();
    reopenCovered();
    return refocus;
}

bool ResolutionLogic::deleteResolution()
{
    db::Dataset& c = cases();
    db::Dataset& d = companion();
    const QVariant numUni = c.value(QStringLiteral("NUM_UNI"));
    // The main case counts itself, because its NUM_UNI is its own UNI: a count of 1 means it
    // stands alone, 2 or more that other cases share the resolution. A null NUM_UNI can have no
    // joined cases and skips the query.
    if (!numUni.isNull()) {
        db::Statement q(card_.dm().IBDatabase_main, card_.dm().IBTransaction1,
                        QStringLiteral("Select COUNT(*) FROM OB_ADMPR where id_raion=:R and NUM_UNI=:N"));
        q.setParam(QStringLiteral("R"), c.value(QStringLiteral("ID_RAION")));
        q.setParam(QStringLiteral("N"), numUni);
        q.execute();
        const qint64 n = q.value(0).toLongLong();
        q.close();
        if (n > 1) {
            ui::messages().spravka(kResolutionShared);
            return false;
        }
    }
    if (!ui::messages().question(QStringLiteral("Вы действительно хотите удалить постановление?"),
                                 QStringLiteral("Удаление")))
        return false;
    db::Database& db = card_.dm().IBDatabase_main;
    bool joined = false;
    {
        // The case row and the companion row stored together, the case locked
        // first: a case joined into the resolution while the question was up
        // keeps it.
        db::WriteUnit unit = card_.dm().writeUnit({&c, &d});
        const QVariantMap row = db.lockRow(unit.transaction(), schema::kCaseTable,
                                           {QStringLiteral("ID_RAION"), QStringLiteral("UNI")},
                                           {c.value(QStringLiteral("ID_RAION")), c.value(QStringLiteral("UNI"))});
        // The count is repeated under the lock, since the first one was taken before the question
        // and may be out of date. When a joined case is found, the block is left without commit.
        joined = !row.isEmpty() &&
                 schema::joinedCases(db.countOwnedRows(unit.transaction(), schema::kCaseTable, row)) > 0;
        if (!joined) {
            // Kinds other than 2 give back number, dates and sum, and the case returns to the
            // unheard ones. For kind 2 the case row keeps its values and only pending changes are
            // posted.
            if (d.field(QStringLiteral("POST_TIP")).asInt() != 2) {
                editIfBrowsing(c);
                for (const char* f : {"DAT_POST", "DAT_VR_POST", "SUMMA", "NOM1", "NUM_POST", "NUM_UNI"})
                    c.field(QString::fromLatin1(f)) = QVariant();
                c.field(QStringLiteral("TIP_AD_PR")) = kNotHeard;
                c.post();
            } else if (c.editing()) {
                c.post();
            }
            // Clearing POST_TIP is what lets prepare() accept another kind afterwards. Both rows
            // are posted before the one commit, so neither is stored without the other.
            editIfBrowsing(d);
            for (const char* f : {"POST_TIP", "PREKR_COD_N", "IZDERG_VEHI", "IZYAT_VEHI", "AREST_VEHI", "DOKAZAT_VEHI"})
                d.field(QString::fromLatin1(f)) = QVariant();
            d.post();
            unit.commit();
        }
    }
    if (joined) {
        // Told once the unit has ended; the list shows the cases joined now.
        ui::messages().spravka(kResolutionShared);
        reopenCovered();
        return false;
    }
    return true;
}

bool ResolutionLogic::mayClose()
{
    db::Dataset& c = cases();
    // A sum of zero counts as no fine, the same as null.
    const bool noFine = c.field(QStringLiteral("SUMMA")).isNull() || c.field(QStringLiteral("SUMMA")).asDecimal().isZero();
    // This refusal comes before anything is changed or posted, so the user returns to the window
    // with the edit as it was. Cases that decidedElsewhere() recognises by TIP_O may close without
    // a sum.
    if (isFineOutcome(c.field(QStringLiteral("TIP_AD_PR")).asString().trimmed()) && noFine &&
        !decidedElsewhere(c.field(QStringLiteral("TIP_O")).asInt())) {
        ui::messages().spravka(kFineMissing);
        return false;
    }
    if (!isFineOutcome(c.field(QStringLiteral("TIP_AD_PR")).asString()) && !c.field(QStringLiteral("SUMMA")).isNull()) {
        editIfBrowsing(c);
        c.field(QStringLiteral("SUMMA")) = QVariant();
    }
    if (c.editing())
        c.post();
    // The companion row may still be in edit from terminationPanel() or from fields bound to it,
    // so it is posted here too.
    db::Dataset& d = companion();
    if (d.isOpen() && d.editing())
        d.post();
    return true;
}

// ---------------------------------------------------------------- joining cases

JoinCasesLogic::JoinCasesLogic(TDataModule1& dm, db::Dataset& c, int tag) : dm_(dm), tag_(tag)
{
    // Values are copied, not read later from the dataset, so moving or refreshing it does not
    // change which resolution the cases are tied to.
    raion_ = c.field(QStringLiteral("ID_RAION")).asInt();
    uni_ = c.value(QStringLiteral("UNI"));
    nom1_ = c.value(QStringLiteral("NOM1"));
    datPost_ = c.value(QStringLiteral("DAT_POST"));
    datVrPost_ = c.value(QStringLiteral("DAT_VR_POST"));
    codIdent_ = c.field(QStringLiteral("COD_IDENT")).asString();
    nomGod_ = c.field(QStringLiteral("NOM_GOD")).asInt();
    year_ = nomGod_;
}

void JoinCasesLogic::select(const QString& condition, const QVariantMap& params, bool padded)
{
    // The new items start unticked, so each refill drops earlier ticks. The condition is pasted
    // into the SQL as text and must stay a constant of this class; values go through params.
    items_.clear();
    db::Statement q(dm_.IBDatabase_main, dm_.IBTransaction1,
                    QStringLiteral("Select a.*, b.name from OB_ADMPR a left join AGS_ST b on a.COD_N = b.COD where ") +
                        condition + QStringLiteral(" order by a.nom"));
    for (auto it = params.begin(); it != params.end(); ++it)
        q.setParam(it.key(), it.value());
    q.execute();
    while (!q.eof()) {
        Item i;
        QString nom = q.value(QStringLiteral("NOM")).toString();
        // Pads to four places so that numbers line up: "12" becomes "  12", while a longer number
        // is left whole.
        if (padded)
            nom = nom.rightJustified(4, QLatin1Char(' '));
        i.text = QStringLiteral("Дело №") + nom + QStringLiteral(" от ") +
                 q.value(QStringLiteral("DAT_V")).toDate().toString(QStringLiteral("dd.MM.yyyy")) +
                 QStringLiteral(" по ") + q.value(QStringLiteral("NAME")).toString();
        i.raion = q.value(QStringLiteral("ID_RAION")).toInt();
        i.uni = q.value(QStringLiteral("UNI")).toInt();
        items_ << i;
        q.next();
    }
    q.close();
}

void JoinCasesLogic::fillInitial()
{
    // Attaching offers unheard cases of the same object and year. Detaching looks for NUM_UNI
    // equal to this case's UNI. Both leave out the case itself, which would otherwise be offered
    // for its own resolution.
    if (tag_ == 1)
        select(QStringLiteral("A.ID_RAION=:R and A.COD_IDENT=:C and A.TIP_AD_PR=:O and A.NOM_GOD=:G and a.UNI<>:U"),
               {{QStringLiteral("R"), raion_},
                {QStringLiteral("C"), codIdent_},
                {QStringLiteral("O"), kNotHeard},
                {QStringLiteral("G"), nomGod_},
                {QStringLiteral("U"), uni_}},
               false);
    else
        select(QStringLiteral("A.ID_RAION=:R AND a.NUM_UNI=:U AND a.UNI<>:U"),
               {{QStringLiteral("R"), raion_}, {QStringLiteral("U"), uni_}}, false);
}

void JoinCasesLogic::fill(Filter filter, const QString& yearText)
{
    bool ok = false;
    const int y = yearText.trimmed().toInt(&ok);
    year_ = ok ? y : nomGod_;
    // Holds the parameters common to the three filters; C and INN are added only in the branch
    // whose condition names them.
    QVariantMap p{{QStringLiteral("R"), raion_},
                  {QStringLiteral("O"), kNotHeard},
                  {QStringLiteral("G"), year_},
                  {QStringLiteral("U"), uni_}};
    switch (filter) {
    case ByObject:
        p.insert(QStringLiteral("C"), codIdent_);
        select(QStringLiteral("A.ID_RAION=:R and A.COD_IDENT=:C and A.TIP_AD_PR=:O and A.NOM_GOD=:G and a.UNI<>:U"), p,
               true);
        break;
    case ByOrganisation: {
        db::Statement q(dm_.IBDatabase_main, dm_.IBTransaction1,
                        QStringLiteral("Select INN from OBJCT where ID_RAION=:R and COD_IDENT=:C"));
        q.setParam(QStringLiteral("R"), raion_);
        q.setParam(QStringLiteral("C"), codIdent_);
        q.execute();
        const QString inn = q.eof() ? QString() : q.value(0).toString().trimmed();
        q.close();
        // Going on with an empty INN would match objects whose INN is stored empty and list
        // unrelated cases.
        if (inn.isEmpty()) {
            items_.clear(); // no object row or no INN: nothing to join by
            return;
        }
        p.insert(QStringLiteral("INN"), inn);
        select(QStringLiteral("A.ID_RAION=:R and A.NOM_GOD=:G and A.COD_IDENT in (select COD_IDENT from OBJCT where "
                              "ID_RAION=:R and INN=:INN) and a.UNI<>:U and A.TIP_AD_PR=:O"),
               p, true);
        break;
    }
    case NotHeard:
        select(QStringLiteral("A.ID_RAION=:R and A.TIP_AD_PR=:O and A.NOM_GOD=:G and a.UNI<>:U"), p, true);
        break;
    }
}

bool JoinCasesLogic::accept()
{
    // The pointers lead into items_, which must not be refilled or resized before the parameters
    // are built.
    QList<const Item*> checked;
    for (const Item& i : items_)
        if (i.checked)
            checked << &i;
    if (checked.isEmpty() || nom1_.isNull() || !nom1_.isValid())
        return false;
    QStringList terms;
    QVariantMap p;
    // Numbered names keep the pairs apart: two ticked cases give "(ID_RAION=:R0 and UNI=:U0) or
    // (ID_RAION=:R1 and UNI=:U1)". The list is the whole where clause; a further "and" condition
    // would need brackets around it.
    for (int k = 0; k < checked.size(); ++k) {
        const QString r = QStringLiteral("R%1").arg(k), u = QStringLiteral("U%1").arg(k);
        terms << QStringLiteral("(ID_RAION=:") + r + QStringLiteral(" and UNI=:") + u + QStringLiteral(")");
        p.insert(r, checked[k]->raion);
        p.insert(u, checked[k]->uni);
    }
    QString sql;
    if (tag_ == 1) {
        // A joined case takes over number and dates but no sum: the fine stays with the main case.
        sql = QStringLiteral("update OB_ADMPR set NOM1=:N1, NUM_POST=:NP, NUM_UNI=:NU, DAT_POST=:DP, DAT_VR_POST=:DV, "
                             "TIP_AD_PR=:OTHER, SUMMA=Null where ");
        p.insert(QStringLiteral("N1"), nom1_);
        p.insert(QStringLiteral("NP"), nom1_.toString());
        p.insert(QStringLiteral("NU"), uni_);
        p.insert(QStringLiteral("DP"), datPost_);
        p.insert(QStringLiteral("DV"), datVrPost_);
        p.insert(QStringLiteral("OTHER"), kInOtherCase);
    } else {
        // Undoes the columns set by attaching and returns the case to the unheard ones, so it can
        // be offered for joining again.
        sql = QStringLiteral("update OB_ADMPR set NOM1=Null, NUM_POST=Null, DAT_POST=Null, NUM_UNI=Null, "
                             "DAT_VR_POST=Null, TIP_AD_PR=:NOT_HEARD, SUMMA=Null where ");
        p.insert(QStringLiteral("NOT_HEARD"), kNotHeard);
    }
    try {
        dm_.inWriteTransaction([&](db::Transaction& t) {
            // Joined only into a resolution still stored: the case holding it
            // is locked until they are, so that neither goes meanwhile.
            if (tag_ == 1)
                schema::lockNamedOwner(dm_.IBDatabase_main, t,
                                       schema::declaredLink(schema::kCaseTable, schema::kCaseTable),
                                       {{QStringLiteral("ID_RAION"), raion_}, {QStringLiteral("NUM_UNI"), uni_}});
            // One statement covers all ticked cases, so they change together or not at all.
            db::Statement st(dm_.IBDatabase_main, t, sql + terms.join(QStringLiteral(" or ")));
            for (auto it = p.begin(); it != p.end(); ++it)
                st.setParam(it.key(), it.value());
            st.execute();
        });
    } catch (const db::ConflictError& e) {
        // A conflict is told as a notice in its own words, other failures as an error.
        ui::messages().spravka(e.message());
        return false;
    } catch (const db::Error& e) {
        // A failure the program has words for (another user's write holding
        // the case, a lost connection) is told in them, as everywhere.
        const db::Failure kind = e.failure();
        ui::messages().error(kind == db::Failure::Other || kind == db::Failure::None
                                 ? e.message() + QStringLiteral(" !:") + QString::number(e.gdsCode())
                                 : ui::failureText(e));
        return false;
    }
    return true;
}

} // namespace adminpractice
