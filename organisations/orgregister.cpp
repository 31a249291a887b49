/*
 * Runs the register of organisations on the data module's shared OB_ORGANIZ dataset: lists and
 * searches it, edits and deletes rows, and copies a chosen row into the record that needs one. The
 * tag given at construction steers it: composeListQuery() turns tag, search fields and list kind
 * into SQL, rebuildWith() opens it, and pickPlan() says what a pick writes. nameLeft() and
 * innLeft() judge what was typed and keep flags that closeQuery() reads before the window may go.
 * settleRow() posts pending edits before a list is replaced or a row picked. Hooks on the dataset
 * carry a corrected INN into other records.
 */
#include "organisations/orgregister.h"

#include "organisations/orginn.h"

#include "documents/check_digits.h"
#include "platform/db/search.h"
#include "platform/db/statement.h"
#include "platform/ui/messages.h"
#include "schema/ownership.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "shell/login.h"
#include "shell/mainlogic.h"
#include "shell/ownerdeletion.h"
#include "shell/routines.h"

#include <map>

namespace orgs {

// Both are set together by pickForGroupUpdate() just before it returns true. After a refusal they
// still hold the previous pick, so read them only on a true result.
QString PickedOrganizationInn;
QString PickedOrganizationName;

namespace {

// Spliced into larger conditions, so it needs OB_ORGANIZ to have the alias A, which both select
// forms of composeListQuery() give it.
const QString kKinds = QStringLiteral("A.VID between 4 and 6");

// A column absent from the dataset reads as an empty string instead of raising. isBlank()
// therefore calls it blank too, and for a pick's target the absence shows only in put(), which
// raises.
QString text(const db::Dataset& d, const QString& field)
{
    return d.hasField(field) ? d.value(field).toString() : QString();
}

bool isBlank(const db::Dataset& d, const QString& field) { return text(d, field).trimmed().isEmpty(); }

// The result goes straight into SQL text, so it is one of these fixed names. None gives an empty
// name, which composeListQuery() answers with the full planner list.
QString usedInnColumnName(UsedInnColumn c)
{
    switch (c) {
    case UsedInnColumn::Planner:
        return QStringLiteral("INN_PLANNER");
    case UsedInnColumn::Installer:
        return QStringLiteral("INN_INSTALL");
    case UsedInnColumn::Servicing:
        return QStringLiteral("INN_SERVICING");
    case UsedInnColumn::None:
        break;
    }
    return {};
}

// A static inside the function is built on first use, so the entries can be set even while globals
// of other units are still being constructed.
TaxRegisterEntries& entries()
{
    static TaxRegisterEntries e;
    return e;
}

// The caller owns the returned dataset, already read to its end. Should opening or reading raise,
// the unique_ptr frees it on the way out.
std::unique_ptr<db::Dataset> openList(const QString& name, const QString& sql)
{
    auto d = std::make_unique<db::Dataset>(DataModule1->IBDatabase_main, DataModule1->IBTransaction1, name);
    d->setSelectSql(sql);
    d->setReadOnly(true);
    d->open();
    d->fetchAll();
    return d;
}

// ---- what a pick writes

using Source = std::function<QVariant(const db::Dataset& org)>;

// One column of a pick. With onlyWhenEmpty the value goes in just where the target is blank;
// without it the old value is replaced, even by an empty one when the organisation has nothing
// there.
struct PickWrite {
    QString field;
    Source value;
    bool onlyWhenEmpty = false;
};

// The recipe of one context. The defaults ask for the type and raise the tag, so a plan states
// just what departs from them. An empty dataset name means nothing is written unless target_ is
// set.
struct PickPlan {
    QString dataset;               // the data module's dataset of the context
    std::vector<PickWrite> writes; // in order
    bool objectCard = false;       // the object-card steps instead of writes
    bool checkType = true;         // "Тип организации" must be set
    bool raise = true;             // the context grows by 100
};

// Blank text becomes an empty QVariant rather than an empty string, and put() passes such a value
// on without its length check.
QVariant orgText(const db::Dataset& org, const QString& field)
{
    const QString s = text(org, field).trimmed();
    return s.isEmpty() ? QVariant() : QVariant(s);
}

// The name is captured by value because the returned function lives on in the static plans long
// after this call.
Source column(const char* field)
{
    const QString f = QString::fromLatin1(field);
    return [f](const db::Dataset& org) { return orgText(org, f); };
}

Source address()
{
    return [](const db::Dataset& org) {
        const QString a = addressLine(org);
        return a.isEmpty() ? QVariant() : QVariant(a);
    };
}

// The map is built on the first call and not changed afterwards, so the returned pointer stays
// good. Null means the tag has no plan, as with kGroupInn, whose pick goes through
// pickForGroupUpdate().
const PickPlan* pickPlan(int tag)
{
    static const std::map<int, PickPlan> plans = [] {
        std::map<int, PickPlan> m;
        const Source inn = column("INN");
        // The list of writes is empty because writePick() has its own steps for the card; the
        // third value switches them on.
        m[kObjectCard] = PickPlan{QStringLiteral("OBJ"), {}, true};
        m[kRiskAssessment] = PickPlan{QStringLiteral("NOR"), {{QStringLiteral("INN"), inn}}};
        m[kUnused5] = PickPlan{QString(), {}};
        // The chosen INN replaces the planner and fills the other two roles only where they are
        // blank. With an installer already named and no servicing organisation, a pick writes
        // INN_PLANNER and INN_SERVICING and leaves INN_INSTALL alone.
        m[kPlanner] = PickPlan{QStringLiteral("SR_PPA"),
                               {{QStringLiteral("INN_PLANNER"), inn},
                                {QStringLiteral("INN_INSTALL"), inn, true},
                                {QStringLiteral("INN_SERVICING"), inn, true}}};
        m[kInstaller] = PickPlan{QStringLiteral("SR_PPA"), {{QStringLiteral("INN_INSTALL"), inn}}};
        m[kServicing] = PickPlan{QStringLiteral("SR_PPA"), {{QStringLiteral("INN_SERVICING"), inn}}};
        m[kFireProofing] = PickPlan{QStringLiteral("OB_PROP"), {{QStringLiteral("INN"), inn}}};
        m[kTraining] = PickPlan{QStringLiteral("OB_OBUH"), {{QStringLiteral("INN"), inn}}};
        // Name and address are copied along with the INN. No type is asked for, and the tag is not
        // raised, so after a pick tag_ is still kConsultation.
        PickPlan konsult{QStringLiteral("OB_KONSULT"),
                         {{QStringLiteral("ORG_NAME"), column("NAME")},
                          {QStringLiteral("ORG_INN"), inn},
                          {QStringLiteral("MESTO_GRAGDANINA"), address()}}};
        konsult.checkType = false;
        konsult.raise = false;
        m[kConsultation] = konsult;
        m[kCaseLegalEntity] = PickPlan{QStringLiteral("OB_ADMDELO"), {{QStringLiteral("INN"), inn}}};
        m[kCaseEntrepreneur] = PickPlan{QStringLiteral("OB_ADMDELO"), {{QStringLiteral("INN"), inn}}};
        m[kTerritory] = PickPlan{QStringLiteral("OB_TERRITORY"), {{QStringLiteral("INN"), inn}}};
        m[kAuthority] = PickPlan{QStringLiteral("AGS_VEDOMSTVO"),
                                 {{QStringLiteral("INN"), inn},
                                  {QStringLiteral("FULL_NAME"), column("NAME_SOCR"), true},
                                  {QStringLiteral("NAME"), column("NAME"), true},
                                  {QStringLiteral("MAIL"), column("EMAIL"), true},
                                  {QStringLiteral("ADR"), address(), true}}};
        return m;
    }();
    auto it = plans.find(tag);
    return it == plans.end() ? nullptr : &it->second;
}

// Writes a value into the target, cut to the column's length: a copied text
// that does not fit would otherwise make the caller's row unsavable.
void put(db::Dataset& target, const QString& field, QVariant v)
{
    const int i = target.fieldIndex(field);
    if (i < 0)
        throw db::Error(QStringLiteral("%1: поле '%2' не найдено").arg(target.objectName(), field));
    const db::Column& c = target.column(i);
    // Trimming follows the cut: for a column of length 5, "ABCD EFG" is cut to "ABCD " and stored
    // as "ABCD". Values for other column types, and for columns without a length, pass unchanged.
    if (v.isValid() && !v.isNull() && c.type == db::FieldType::Text && c.length > 0) {
        const QString s = v.toString();
        if (s.size() > c.length)
            v = s.left(c.length).trimmed();
    }
    target.setValue(i, v);
}

} // namespace

// ---------------------------------------------------------------- list query

QStringList searchModeCaptions()
{
    return {QStringLiteral("по Названию/ФИО рук."), QStringLiteral("по ИНН"), QStringLiteral("по ОГРН"),
            QStringLiteral("по КПП")};
}

// Spaces at the ends do not count: " ab " has 2 characters, so composeListQuery() leaves the text
// out and the list is not narrowed.
bool searchTextCounts(const QString& text) { return text.trimmed().size() >= 3; }

// The context's base condition and the search conditions are joined with "and"; typed values
// travel as parameters, never in the SQL text. Example: kRegister, mode Inn, text "7701", kind
// Search gives "select * from OB_ORGANIZ A", a where of the VID range with COD<>0, and a like on
// UPPER(A.INN), SEARCH holding the pattern for what starts with 7701.
ListQuery composeListQuery(const ListRequest& r, ListKind kind)
{
    ListQuery q;
    QStringList search;
    if (searchTextCounts(r.text)) {
        const QString t = r.text.toUpper();
        // The column is raised to upper case by the server and the text by toUpper(), so the case
        // typed does not matter. Each mode uses the same parameter name, SEARCH.
        auto like = [](const char* column) {
            return QStringLiteral("UPPER(A.") + QLatin1String(column) + QStringLiteral(") like ") +
                   db::searchParam(QStringLiteral("SEARCH")) + db::kLikeEscape;
        };
        switch (r.mode) {
        case SearchMode::NameOrHead:
            // One parameter serves both columns. The brackets are needed because further
            // conditions are joined with "and", which binds tighter than "or".
            search << QLatin1Char('(') + like("NAME") + QStringLiteral(" or ") + like("FIO_RUK") + QLatin1Char(')');
            q.params[QStringLiteral("SEARCH")] = db::likeContaining(t);
            break;
        case SearchMode::Inn:
            search << like("INN");
            q.params[QStringLiteral("SEARCH")] = db::likeStarting(t);
            break;
        case SearchMode::Ogrn:
            search << like("OGRN");
            q.params[QStringLiteral("SEARCH")] = db::likeStarting(t);
            break;
        case SearchMode::Kpp:
            search << like("KPP");
            q.params[QStringLiteral("SEARCH")] = db::likeStarting(t);
            break;
        }
    }
    if (r.typeCode != 0) {
        search << QStringLiteral("A.VID_ORGANIZ1 = :TYP");
        q.params[QStringLiteral("TYP")] = r.typeCode;
    }
    // The filter counts in a Search only. After a tax search or a refresh it could hide the very
    // organisation the caller is about to locate.
    const bool licensedOnly = kind == ListKind::Search && r.onlyLicensed;
    if (licensedOnly)
        search << QStringLiteral("B.INN is not null");

    QString base;
    switch (r.tag) {
    // These two contexts leave out the base row, COD 0. The bases below that end in "or A.COD=0"
    // let it in whatever its VID, hence their outer brackets.
    case kRegister:
    case kConsultation:
        base = QStringLiteral("(") + kKinds + QStringLiteral(" and A.COD<>0)");
        break;
    case kPlanner: {
        const QString col = usedInnColumnName(r.usedInn);
        // The short list is a starting view: typing a text, choosing a type or asking for licensed
        // ones widens it to the full base, so a new organisation can be found. A refresh needs the
        // full base too, since its row may not be named in that role yet.
        if (!col.isEmpty() && search.isEmpty() && kind != ListKind::Refresh)
            // The organisations already named in that role, and the base row.
            base = QStringLiteral("((") + kKinds + QStringLiteral(" and A.INN in (select S.") + col +
                   QStringLiteral(" from SR_PPA S where S.") + col + QStringLiteral(" > '')) or A.COD=0)");
        else
            base = QStringLiteral("(") + kKinds + QStringLiteral(" or A.COD=0)");
        break;
    }
    // A search reaches VID 5 as well as 4; the lists rebuilt after a tax search or a refresh show
    // VID 4 alone.
    case kCaseLegalEntity:
        base = kind == ListKind::Search ? QStringLiteral("(A.VID in (4,5) and A.COD<>0)")
                                        : QStringLiteral("(A.VID=4 and A.COD<>0)");
        break;
    case kCaseEntrepreneur:
        base = QStringLiteral("(A.VID=6 and A.COD<>0)");
        break;
    case kGroupInn:
    case kObjectCard:
    case kRiskAssessment:
    case kUnused5:
    case kInstaller:
    case kServicing:
    case kFireProofing:
    case kTraining:
    case kTerritory:
    case kAuthority:
        base = QStringLiteral("(") + kKinds + QStringLiteral(" or A.COD=0)");
        break;
    // A tag without a case gets no base condition. With no search condition either, the query has
    // no where and lists the whole table.
    default:
        break;
    }

    // The join supplies INN_L and the alias B that the licensed-only condition tests, so that
    // condition must not be used with the plain select. Grouping by INN keeps an organisation with
    // three licences at one row instead of three.
    q.sql = (kind != ListKind::Search || licensedOnly)
                ? QStringLiteral("select B.INN as INN_L, A.* from OB_ORGANIZ A left join (select INN from "
                                 "OB_ORG_LICENCE group by INN) B on B.INN=A.INN")
                : QStringLiteral("select * from OB_ORGANIZ A");
    QStringList where;
    if (!base.isEmpty())
        where << base;
    where << search;
    if (!where.isEmpty())
        q.sql += QStringLiteral(" where ") + where.join(QStringLiteral(" and "));
    if (kind == ListKind::AfterTaxSearch)
        q.sql += QStringLiteral(" order by A.COD");
    return q;
}

// ---------------------------------------------------------------- small rules

QString addressLine(const db::Dataset& org)
{
    // The order of the names is the order of the printed address. With all parts blank only
    // separators remain, trimming leaves an empty string, and address() turns that into an empty
    // value.
    static const char* const parts[] = {"POCHT_INDEX", "SUBIEKT_RF", "NAME_GOROD", "NAME_RAION",  "NAME_PUNKT",
                                        "UR_ADR",      "NOM_DOM",    "NOM_KORPUS", "NOM_KVARTIRA"};
    QStringList out;
    for (const char* p : parts)
        out << text(org, QString::fromLatin1(p));
    return out.join(QLatin1Char(' ')).trimmed();
}

// "01|02|" splits into "01", "02" and "", the last is dropped and two codes remain. An empty text
// splits into one empty part, so removeLast() has something to remove and the result is empty.
// Blank parts between bars are skipped.
QStringList okvedCodes(const QString& okbadO)
{
    QStringList parts = okbadO.split(QLatin1Char('|'));
    parts.removeLast(); // what follows the last "|" is not a code
    QStringList codes;
    for (const QString& p : parts)
        if (!p.trimmed().isEmpty())
            codes << p.trimmed();
    return codes;
}

// One parameter is made per code: three codes give "COD in (:C0,:C1,:C2)". Without codes the SQL
// stays empty, which okvedNames() takes as nothing to ask, because "in ()" is not valid SQL.
ListQuery okvedQuery(const QString& okbadO)
{
    ListQuery q;
    const QStringList codes = okvedCodes(okbadO);
    if (codes.isEmpty())
        return q;
    QStringList marks;
    for (int i = 0; i < codes.size(); ++i) {
        const QString p = QStringLiteral("C%1").arg(i);
        marks << QLatin1Char(':') + p;
        q.params[p] = codes[i];
    }
    q.sql = QStringLiteral("select NAME from OKVED where COD in (") + marks.join(QLatin1Char(',')) +
            QStringLiteral(")");
    return q;
}

bool kppLengthRight(const QString& kpp) { return kpp.size() == 9; }
// Length alone is judged, on the text as passed, so spaces count. 13 digits belong to a legal
// entity's number, 15 to an entrepreneur's.
bool ogrnLengthRight(const QString& ogrn) { return ogrn.size() == 13 || ogrn.size() == 15; }
bool digitBoxAccepts(QChar c) { return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char(','); }

// Accepted and Refused have no fixed text: the first needs no message, and for the second
// innLeft() shows the failure text of the write itself.
QString innVerdictText(InnVerdict v)
{
    switch (v) {
    case InnVerdict::Empty:
        return kInnEmpty;
    case InnVerdict::Invalid:
        return kInnInvalid;
    case InnVerdict::Duplicate:
        return kInnDuplicate;
    case InnVerdict::Accepted:
    case InnVerdict::Refused:
        break;
    }
    return {};
}

// Replaces the whole set at once. An entry left empty makes the matching command answer through
// notAvailable().
void setTaxRegisterEntries(TaxRegisterEntries e) { entries() = std::move(e); }
const TaxRegisterEntries& taxRegisterEntries() { return entries(); }

// ---------------------------------------------------------------- OrgRegister

OrgRegister::OrgRegister(int tag) : tag_(tag)
{
    // Raises before anything is opened or hooked, so a register object exists only if the main
    // database was connected when it was made.
    if (!DataModule1 || !DataModule1->IBDatabase_main.connected())
        throw db::Error(QStringLiteral("Нет соединения с базой данных"));
    legalForms_ = openList(QStringLiteral("IBQ_VID_ORG_FORMA"),
                           QStringLiteral("select * from AGS_VID_OB where ID between 5 and 40 order by NAME"));
    typesEdit_ = openList(QStringLiteral("IBQ_VID_ORGANIZ1"),
                          QStringLiteral("select * from AGS_ORGANIZ where (COD between 7 and 10) or (COD between 14 "
                                         "and 32) order by ID"));
    typesSearch_ = openList(QStringLiteral("IBQ_VID_ORGANIZ_SEARCH"),
                            QStringLiteral("select * from AGS_ORGANIZ where (COD between 7 and 10) or COD>13 order by ID"));
    kinds_ = openList(QStringLiteral("IBQ_VID"), QStringLiteral("select * from AGS_ORGANIZ where COD between 4 and 6"));
    // A corrected INN follows into the records that name the organisation,
    // whichever save writes it.
    db::Dataset& d = org();
    // Hooks are set last on purpose: a constructor that raises gets no destructor call, so a list
    // failing to open above leaves no hook pointing at a dead object. The hooks found here are
    // kept, called first and put back by the destructor, so registers alive together must be
    // destroyed in reverse order of creation.
    savedWhileWriting_ = d.whileWriting;
    d.whileWriting = [this](db::Dataset& ds, db::Transaction& t) { carryInn(ds, t); };
    savedAfterPost_ = d.afterPost;
    d.afterPost = [this](db::Dataset& ds) { innStored(ds); };
}

OrgRegister::~OrgRegister()
{
    // The hooks capture this and must be gone before the object is. The dataset is looked up
    // softly because the data module may have been destroyed earlier.
    if (db::Dataset* d = DataModule1 ? DataModule1->findDataset(QStringLiteral("OB_ORGANIZ")) : nullptr) {
        d->whileWriting = std::move(savedWhileWriting_);
        d->afterPost = std::move(savedAfterPost_);
    }
}

// Runs inside the write of the row, in its transaction t. An exception from carryOrganisationInn()
// leaves before innCarried_ is set, so innStored() has nothing to follow up.
void OrgRegister::carryInn(db::Dataset& d, db::Transaction& t)
{
    if (savedWhileWriting_)
        savedWhileWriting_(d, t);
    // A write that failed after this hook may have left its correction here; without the reset,
    // the next successful post would carry files for it.
    innCarried_.reset();
    // An inserted row has no earlier INN that records could name, and the base row's INN is not
    // carried.
    if (d.state() != db::DataSetState::Edit || d.oldValue(QStringLiteral("COD")).toInt() == 0)
        return;
    InnCarried c;
    c.idRaion = d.oldValue(QStringLiteral("ID_RAION")).toInt();
    c.oldInn = d.oldValue(QStringLiteral("INN")).toString().trimmed();
    c.newInn = text(d, QStringLiteral("INN")).trimmed();
    // Filling in a missing INN, clearing one, or changing just the spaces around it is no
    // correction: " 123" against "123" stops here.
    if (c.oldInn.isEmpty() || c.newInn.isEmpty() || c.oldInn == c.newInn)
        return;
    carryOrganisationInn(d.database(), t, c.idRaion, d.oldValue(QStringLiteral("COD")), c.oldInn, c.newInn,
                         [&] { return outsidePlacesNaming(*DataModule1, c.idRaion, c.oldInn); });
    innCarried_ = std::move(c);
}

void OrgRegister::innStored(db::Dataset& d)
{
    if (savedAfterPost_)
        savedAfterPost_(d);
    // The correction is taken out and cleared in one step before it is used, so an exception or a
    // further post during the follow-up cannot run it twice.
    if (const std::optional<InnCarried> c = std::exchange(innCarried_, std::nullopt)) {
        // The windows open on the records that took the new INN show it.
        QStringList tables;
        for (const schema::NamingColumn& n : schema::organisationInnColumns())
            tables << n.table;
        db::Dataset::refreshReaders(d.database(), tables, &d);
        carryOrganisationFiles(*DataModule1, c->idRaion, c->oldInn, c->newInn);
    }
}

// Compares numbers, so the picking contexts must stay one unbroken range from kObjectCard to
// kAuthority. kGroupInn and kRegister are served elsewhere.
bool OrgRegister::picksWithChoose() const { return tag_ >= kObjectCard && tag_ <= kAuthority; }

db::Dataset& OrgRegister::org() const { return DataModule1->ds(QStringLiteral("OB_ORGANIZ")); }
db::Dataset& OrgRegister::licences() const { return DataModule1->ds(QStringLiteral("OB_ORG_LICENCE")); }

bool OrgRegister::hasRows() const
{
    const db::Dataset& d = org();
    return d.isOpen() && !d.isEmpty();
}

// A copy, so callers can drop conditions for one query, as setSearchMode() and show() do, without
// touching the stored search fields.
ListRequest OrgRegister::request() const
{
    ListRequest r;
    r.tag = tag_;
    r.mode = mode_;
    r.text = text_;
    r.typeCode = typeCode_;
    r.onlyLicensed = onlyLicensed_;
    r.usedInn = usedInn_;
    return r;
}

void OrgRegister::setSearchMode(SearchMode m)
{
    mode_ = m;
    text_.clear();
    settleRow();
    ListRequest r = request();
    r.typeCode = 0; // the search condition goes with the text
    rebuildWith(r, ListKind::Search);
}

// Stores the search without running it. Call it before show(), which runs it in contexts from
// kGroupInn upwards; in the lower ones show() opens the list without the text.
void OrgRegister::presetInn(const QString& inn)
{
    mode_ = SearchMode::Inn;
    text_ = inn.trimmed();
}

void OrgRegister::show()
{
    // Contexts below kGroupInn open on their base list with text, type and licence filter left
    // aside; the others start with the stored search.
    if (tag_ < kGroupInn) {
        ListRequest r = request();
        r.text.clear();
        r.typeCode = 0;
        r.onlyLicensed = false;
        rebuildWith(r, ListKind::Search);
    } else {
        runSearch();
    }
}

void OrgRegister::runSearch()
{
    settleRow();
    rebuildWith(request(), ListKind::Search);
}

// Returns the INN the tax service module gave, or an empty string when the text is too short, the
// module is absent, or it failed. The numeric value of SearchMode is passed to the module, so
// reordering that enum changes what is asked.
QString OrgRegister::runTaxSearch()
{
    if (text_.size() < 3) {
        ui::messages().warning(kEnterSearchText);
        return {};
    }
    if (!entries().SearchTaxRegister) {
        notAvailable(QStringLiteral("Поиск в ФНС"));
        return {};
    }
    settleRow();
    QString inn;
    try {
        inn = entries().SearchTaxRegister(text_, int(mode_));
    } catch (...) {
        // the module reports its own troubles; the list is rebuilt all the same
    }
    rebuildWith(request(), ListKind::AfterTaxSearch);
    if (!inn.isEmpty())
        org().locate(QStringLiteral("INN"), inn);
    return inn;
}

// Picks the loader by VID and INN length together: 6 with 12 digits for an entrepreneur, 4 with 10
// for a legal entity. Any other pair, VID 5 included, gets the message and nothing is loaded.
void OrgRegister::refreshFromTaxRegister()
{
    if (!hasRows())
        return;
    settleRow();
    db::Dataset& d = org();
    // Read after settleRow(), so it is the stored value, and kept as a copy because rebuilding the
    // list below replaces the row it came from.
    const QString inn = text(d, QStringLiteral("INN")).trimmed();
    const int vid = d.field(QStringLiteral("VID")).asInt();
    std::function<bool(const QString&)> load;
    if (vid == 6 && inn.size() == 12)
        load = entries().LoadEntrepreneursByInn;
    else if (vid == 4 && inn.size() == 10)
        load = entries().LoadLegalEntitiesByInn;
    else {
        ui::messages().spravka(kInnNotRight);
        return;
    }
    if (!load) {
        notAvailable(QStringLiteral("Обновить из ФНС"));
        return;
    }
    if (!load(inn))
        ui::messages().spravka(kNoDataToRefresh);
    rebuildWith(request(), ListKind::Refresh);
    if (!inn.isEmpty())
        org().locate(QStringLiteral("INN"), inn);
}

// The order matters: the old query is closed before its SQL is replaced, and parameters are set on
// the new SQL before it opens. rowChanged() then clears the flags and reopens the licences for the
// new current row.
void OrgRegister::rebuildWith(const ListRequest& r, ListKind kind)
{
    const ListQuery q = composeListQuery(r, kind);
    db::Dataset& d = org();
    d.checkBrowse();
    d.close();
    d.setSelectSql(q.sql);
    for (auto it = q.params.begin(); it != q.params.end(); ++it)
        d.setParam(it.key(), it.value());
    d.open();
    rowChanged();
}

// settleRow() comes first, so a faulty row being edited stops the new one by raising. The key is
// drawn before the dataset is closed, so a failure there leaves the list as it was.
void OrgRegister::appendOrganization()
{
    settleRow();
    // The organisation's author is who enters it; nobody identified: ask first.
    const QString author = RequireAuthor();
    const qint64 cod = DataModule1->NextGenId(QStringLiteral("GEN_OB_ORGANIZ"));
    db::Dataset& d = org();
    d.close();
    // Selecting by the fresh key finds no stored row, so the dataset holds the new organisation
    // alone until the list is rebuilt.
    d.setSelectSql(QStringLiteral("select * from OB_ORGANIZ A where A.COD=:COD and A.ID_RAION=:RAION"));
    d.setParam(QStringLiteral("COD"), cod);
    d.setParam(QStringLiteral("RAION"), Global.id_raion);
    d.open();
    d.append();
    d.field(QStringLiteral("ID_RAION")) = Global.id_raion;
    d.field(QStringLiteral("EDIT_US")) = author;
    d.field(QStringLiteral("COD")) = cod;
    d.field(QStringLiteral("VID")) = 4;
    // The row starts as faulty: nameLeft() clears the name flag and innLeft() the INN flag once
    // each is filled in. Until then closeQuery() treats leaving as abandoning an unfinished
    // record.
    newRecord_ = nameMissing_ = innInvalid_ = true;
    openLicences();
}

// Without a current row the default rights are returned. Otherwise the author or an administrator
// may edit, provided the list is editable; deleting also requires that it is not the base row.
OrgRegister::RowRights OrgRegister::rowRights() const
{
    RowRights r;
    const db::Dataset& d = org();
    if (!d.isOpen() || d.recNo() < 0)
        return r;
    r.baseRow = d.value(QStringLiteral("COD")).toInt() == 0 && d.state() != db::DataSetState::Insert;
    const QString author = text(d, QStringLiteral("EDIT_US")).trimmed();
    // The test for an empty user keeps a row without an author from counting as one's own when
    // nobody has identified.
    const bool own = !Global.who_rab.isEmpty() && author == Global.who_rab.trimmed();
    r.editable = listEditable() && (own || Global.current_fio_Admin);
    r.canDelete = r.editable && !r.baseRow;
    r.hasOkved = !isBlank(d, QStringLiteral("OKBAD_O"));
    return r;
}

// Closing first guarantees that licences of the previous row never stay visible; a blank INN
// leaves the dataset closed. Rows are matched by INN alone, whatever department they belong to.
void OrgRegister::openLicences()
{
    db::Dataset& lic = licences();
    lic.close();
    const db::Dataset& d = org();
    const QString inn = d.isOpen() && d.recNo() >= 0 ? text(d, QStringLiteral("INN")).trimmed() : QString();
    if (inn.isEmpty())
        return;
    lic.setSelectSql(QStringLiteral("select B.*, A.NAME as VID_LIC from OB_ORG_LICENCE B left join AGS_VID_LICENCE A "
                                    "on (A.COD = B.VID_DEYAT) where B.INN=:P1"));
    lic.setParam(QStringLiteral("P1"), inn);
    lic.open();
}

// Flags belong to the row being edited, so they survive while editing lasts and are dropped once
// the dataset stands on a settled row.
void OrgRegister::rowChanged()
{
    if (!org().editing())
        newRecord_ = nameMissing_ = innInvalid_ = false;
    openLicences();
}

void OrgRegister::nameLeft(const QString& t)
{
    if (rowRights().baseRow)
        return;
    nameMissing_ = t.trimmed().isEmpty();
}

// Judges the INN when its field is left and, if it is good, posts the whole row, which sets off
// carryInn() and innStored(). Duplicates are sought in the row's own department, the row itself
// excepted by COD, so the same INN in another department is allowed.
InnVerdict OrgRegister::innLeft(const QString& typed)
{
    db::Dataset& d = org();
    if (!d.isOpen() || d.recNo() < 0)
        return InnVerdict::Accepted;
    const RowRights rights = rowRights();
    if (rights.baseRow)
        return InnVerdict::Accepted; // its INN is never written here
    const QString inn = typed.trimmed();
    qint64 kol = 0;
    if (!inn.isEmpty()) {
        db::Statement q(DataModule1->IBDatabase_main, DataModule1->IBTransaction1,
                        QStringLiteral("select count(*) from OB_ORGANIZ where INN=:INN and ID_RAION=:RAION and "
                                       "COD<>:COD"));
        q.setParam(QStringLiteral("INN"), inn);
        q.setParam(QStringLiteral("RAION"), d.value(QStringLiteral("ID_RAION")));
        q.setParam(QStringLiteral("COD"), d.value(QStringLiteral("COD")));
        q.execute();
        kol = q.value(0).toLongLong();
        q.close();
    }
    InnVerdict v = InnVerdict::Accepted;
    // The first match wins: an INN that is both already taken and fails the check digits is
    // reported as a duplicate.
    if (inn.isEmpty())
        v = InnVerdict::Empty;
    else if (kol > 0)
        v = InnVerdict::Duplicate;
    else if (!docs::InnIsValid(inn))
        v = InnVerdict::Invalid;

    QString refusal;
    if (v == InnVerdict::Accepted) {
        // An unchanged INN does not open the row for editing, so merely passing through the field
        // of a settled row writes nothing.
        if (text(d, QStringLiteral("INN")) != inn) {
            d.edit();
            d.field(QStringLiteral("INN")) = inn;
        }
        // A corrected INN is carried by the write (carryInn); refused, the
        // row keeps what was typed.
        try {
            if (d.editing())
                d.post();
        } catch (const db::Error& e) {
            refusal = ui::failureText(e);
            v = InnVerdict::Refused;
        }
    }
    if (v == InnVerdict::Accepted) {
        newRecord_ = innInvalid_ = false;
        openLicences();
        return v;
    }
    ui::messages().information(refusal.isEmpty() ? innVerdictText(v) : refusal, QStringLiteral("Внимание!"));
    innInvalid_ = true;
    // Uses the rights read at the start. A user who may not edit just gets the message, and the
    // row is not opened.
    if (!d.editing() && rights.editable)
        d.edit(); // the row stays in editing until the INN is put right or dropped
    return v;
}

// Fills the place name for a typed OKATO code when the directory knows it and the field is blank.
// The row is left in editing; nothing is posted here.
void OrgRegister::okatoChanged(const QString& typed)
{
    const QString okato = typed.trimmed();
    db::Dataset& d = org();
    if (okato.isEmpty() || !d.isOpen() || d.recNo() < 0)
        return;
    db::Statement q(DataModule1->IBDatabase_main, DataModule1->IBTransaction1,
                    QStringLiteral("select INFOM_UT from NADR where OCATD=:OKATO"));
    q.setParam(QStringLiteral("OKATO"), okato);
    q.execute();
    const QString place = q.eof() ? QString() : q.value(0).toString().trimmed();
    q.close();
    if (place.isEmpty())
        return;
    // The first letter decides, in lower case: "г Тверь" goes to NAME_GOROD, "д Ивановка" to
    // NAME_PUNKT.
    const QString field = place.startsWith(QStringLiteral("г")) ? QStringLiteral("NAME_GOROD")
                                                                 : QStringLiteral("NAME_PUNKT");
    if (!isBlank(d, field))
        return;
    d.edit();
    put(d, field, place);
}

QStringList OrgRegister::okvedNames() const
{
    QStringList names;
    const db::Dataset& d = org();
    if (!d.isOpen() || d.recNo() < 0)
        return names;
    const ListQuery q = okvedQuery(text(d, QStringLiteral("OKBAD_O")));
    if (q.sql.isEmpty())
        return names;
    try {
        db::Statement st(DataModule1->IBDatabase_main, DataModule1->IBTransaction1, q.sql);
        for (auto it = q.params.begin(); it != q.params.end(); ++it)
            st.setParam(it.key(), it.value());
        st.execute();
        while (!st.eof()) {
            names << st.value(0).toString();
            st.next();
        }
    } catch (const db::Error&) {
        // A failure halfway through would otherwise leave a partial list that looks complete.
        names.clear(); // the list stays empty
    }
    return names;
}

void OrgRegister::requireSoundRow() const
{
    if (rowHasErrors())
        throw db::Error(kFixRecordFirst);
}

// Returns at once when nothing is being edited. A faulty row raises instead of being posted, so
// callers that go on to replace the list stop before the typed values are lost.
void OrgRegister::settleRow()
{
    db::Dataset& d = org();
    if (!d.editing())
        return;
    requireSoundRow();
    // Restoring must come before post(), so the write and its hook see the old name and INN. An
    // inserted row has no stored values to return to.
    if (d.state() == db::DataSetState::Edit && d.oldValue(QStringLiteral("COD")).toInt() == 0) {
        // The base row keeps its name and INN whatever reached the buffer.
        for (const char* f : {"NAME", "INN"}) {
            const QString name = QString::fromLatin1(f);
            d.setValue(name, d.oldValue(name));
        }
    }
    d.post();
}

// ---------------------------------------------------------------- deleting

namespace {

// The places whose rows name the INN, in the declared order, each once.
QStringList placesOf(const std::vector<db::Database::OwnedCount>& counts)
{
    QStringList places;
    for (const db::Database::OwnedCount& c : counts)
        if (c.count > 0 && !places.contains(c.label))
            places << c.label;
    return places;
}

// Whether a file attached in the documents database names the INN.
bool filesNameInn(const QString& inn)
{
    // Answers false for a blank INN and also while the documents database is not connected, so no
    // query is sent then. One matching row is enough, hence "first 1".
    db::Database& base = DataModule1->IBDatabase_blanc;
    if (inn.isEmpty() || !base.connected())
        return false;
    const schema::OutsideLink& files = schema::organisationFiles();
    db::Statement q(base, DataModule1->IBTransaction3,
                    QStringLiteral("select first 1 1 from ") + files.table + QStringLiteral(" where ") + files.column +
                        QStringLiteral("=:INN"));
    q.setParam(QStringLiteral("INN"), inn);
    q.execute();
    const bool named = !q.eof();
    q.close();
    return named;
}

QStringList placesNaming(const std::vector<db::Database::OwnedCount>& counts, const QString& inn)
{
    QStringList places = placesOf(counts);
    if (filesNameInn(inn))
        places << schema::organisationFiles().label;
    return places;
}

// The refusal: the objects alone in their own words, else every place.
void sayInnUsed(const QStringList& places)
{
    // The objects' label is looked up in the schema rather than repeated here, so renaming it
    // there keeps the special message working. A second place beside the objects brings up the
    // full list.
    QString objects;
    for (const auto& [table, link] : schema::mainOwnership())
        if (table == QLatin1String("OBJCT") && link.table == schema::kOrganisationTable)
            objects = link.label;
    if (places.size() == 1 && places.front() == objects)
        ui::messages().spravka(kBoundToObject);
    else
        ui::messages().spravka(QStringLiteral("Нельзя удалить организацию, т.к. её ИНН указан в записях: ") +
                               places.join(QStringLiteral(", ")) + QStringLiteral("!"));
}

} // namespace

// Counts the rows of the main database first and then asks about attached files, so the files'
// label, if present, comes last.
QStringList OrgRegister::innUsedIn(const QString& innText) const
{
    const QString inn = innText.trimmed();
    if (inn.isEmpty())
        return {};
    return placesNaming(DataModule1->IBDatabase_main.countOwnedRows(DataModule1->IBTransaction1,
                                                                    schema::kOrganisationTable,
                                                                    {{QStringLiteral("INN"), inn}}),
                        inn);
}

// The checks run from cheap to binding: unsaved row, base row, identity, district, use of the INN,
// the user's consent, and finally the locked delete. The row's values are copied before the login
// dialog opens.
OrgRegister::DeleteResult OrgRegister::deleteCurrent()
{
    db::Dataset& d = org();
    if (d.state() == db::DataSetState::Insert) {
        // A new organisation not yet stored: there is nothing to delete, it is dropped.
        d.cancel();
        newRecord_ = nameMissing_ = innInvalid_ = false;
        openLicences();
        return DeleteResult::Discarded;
    }
    if (!hasRows() || d.recNo() < 0) {
        ui::messages().spravka(kNothingToDelete);
        return DeleteResult::Refused;
    }
    const int cod = d.value(QStringLiteral("COD")).toInt();
    const int raion = d.value(QStringLiteral("ID_RAION")).toInt();
    const QString author = text(d, QStringLiteral("EDIT_US")).trimmed();
    const QString inn = text(d, QStringLiteral("INN")).trimmed();
    if (cod == 0) {
        ui::messages().spravka(kBaseRowDelete);
        return DeleteResult::Refused;
    }

    // The user identifies again: the author himself, or an administrator.
    const Identity before = Identity::current();
    ShowLoginDialog();
    // Being the author is not enough: the same person must have been working before. If B was
    // working and A, the author, identifies here without being an administrator, the deletion is
    // refused and B is restored. When the check passes, nothing restores the former user.
    const bool sameAuthor =
        !Global.who_rab.isEmpty() && Global.who_rab == before.who && Global.who_rab.trimmed() == author;
    if (!sameAuthor && !Global.current_fio_Admin) {
        // A failed re-identification changes nobody: whoever worked before keeps working.
        before.restore();
        ui::messages().spravka(kNoRights);
        return DeleteResult::Refused;
    }
    if (!CheckOwnDistrict(raion, QStringLiteral("D")))
        return DeleteResult::Refused;

    // An early answer that spares the user a pointless question. It is not the final word, since
    // other users can store records until the row is locked.
    const QStringList places = innUsedIn(inn);
    if (!places.isEmpty()) {
        sayInnUsed(places);
        return DeleteResult::Refused;
    }

    if (!ui::messages().question(QStringLiteral("Удалить запись?"), ui::kQuestionCaption))
        return DeleteResult::Declined;
    // The organisation is locked first in its own write: a record naming its
    // INN stored before the lock is counted again here and keeps it.
    // Its attached files are looked for there too.
    QStringList late;
    // The callback counts again under the lock and reads the INN from the locked row, not the
    // screen. Returning true reports that records still name it, and late carries their places out
    // for the message.
    const schema::OwnerDeletion owner =
        deleteOwnerRow(*DataModule1, d, schema::kOrganisationTable, {QStringLiteral("ID_RAION"), QStringLiteral("COD")},
                       [&late](const schema::OwnerDeletion& locked) {
                           late = placesNaming(locked.refusing,
                                               locked.row.value(QStringLiteral("INN")).toString().trimmed());
                           return !late.isEmpty();
                       });
    if (!owner.stored()) // told; the list shows what is stored
        return DeleteResult::Refused;
    // Checked after stored(): an owner that counts as stored may still have been kept because of
    // these places, so only an empty list means it was deleted.
    if (!late.isEmpty()) {
        sayInnUsed(late);
        return DeleteResult::Refused;
    }
    newRecord_ = nameMissing_ = innInvalid_ = false;
    openLicences();
    return DeleteResult::Deleted;
}

// ---------------------------------------------------------------- closing

bool OrgRegister::closeQuery()
{
    // Returns true when the window may close. A false result leaves the row in editing and the
    // search text untouched.
    db::Dataset& d = org();
    if (d.isOpen() && d.editing()) {
        if (nameMissing_ || innInvalid_) {
            const bool inserting = d.state() == db::DataSetState::Insert;
            // A positive answer here means staying to correct the row, the reverse of
            // kNotSavedCloseAnyway below, where it means closing.
            if (ui::messages().question(inserting ? kNewRecordHasErrors : kRecordHasErrors, ui::kWarningCaption,
                                        ui::Icon::Error))
                return false;
            // A new row is dropped as any record is deleted, after "Удалить запись?";
            // kept, it stays in the open window to be put right (the window
            // never leaves a faulty row behind). An edited row keeps what is stored.
            if (inserting && !DeleteCurrentRecord(&d) && d.editing())
                return false;
            // DeleteCurrentRecord() may already have ended the editing of a new row, so the state
            // is tested again before cancelling.
            if (d.editing())
                d.cancel();
            newRecord_ = nameMissing_ = innInvalid_ = false;
        } else {
            try {
                settleRow();
            } catch (const db::Error& e) {
                ui::messages().error(ui::failureText(e));
                // The failed post leaves the choice to the user: stay with the typed values, or
                // close and lose them through cancel().
                if (!ui::messages().question(kNotSavedCloseAnyway, ui::kWarningCaption))
                    return false;
                d.cancel();
            }
        }
    }
    text_.clear();
    return true;
}

// ---------------------------------------------------------------- picking

db::Dataset* OrgRegister::pickTarget() const
{
    // A target set explicitly wins over the plan's dataset. Null means there is nowhere to write,
    // which pick() turns into kNoTargetRow.
    if (target_)
        return target_;
    const PickPlan* plan = pickPlan(tag_);
    if (!plan || plan->dataset.isEmpty() || !DataModule1)
        return nullptr;
    return DataModule1->findDataset(plan->dataset);
}

// Returns false when the context does not pick, there is no row or the type is missing; tag_ is
// then unchanged. Pending edits are stored first, so the target never names an organisation that
// failed to save.
bool OrgRegister::pick()
{
    const PickPlan* plan = picksWithChoose() ? pickPlan(tag_) : nullptr;
    if (!plan || !hasRows() || org().recNo() < 0)
        return false;
    settleRow();
    db::Dataset& o = org();
    if (plan->checkType && o.value(QStringLiteral("VID_ORGANIZ1")).toInt() == 0) {
        ui::messages().spravka(kDefineType);
        return false;
    }
    // kUnused5 has no dataset: without target_ nothing is written, yet the type is still checked
    // and the tag raised.
    if (!plan->dataset.isEmpty() || target_) {
        db::Dataset* target = pickTarget();
        if (!target || !target->isOpen() || target->recNo() < 0)
            throw db::Error(kNoTargetRow);
        writePick(*target);
    }
    // Must come after the write, because pickTarget() and writePick() look up the plan by the
    // unraised tag_.
    if (plan->raise)
        tag_ += kPickedRaise;
    return true;
}

// Changes the target's buffer only; posting is left to whoever edits that row. A target already in
// editing keeps its other unsaved values.
void OrgRegister::writePick(db::Dataset& target)
{
    const PickPlan* plan = pickPlan(tag_);
    const db::Dataset& o = org();
    if (!target.editing())
        target.edit();
    if (!plan->objectCard) {
        for (const PickWrite& w : plan->writes)
            if (!w.onlyWhenEmpty || isBlank(target, w.field))
                put(target, w.field, w.value(o));
        return;
    }
    // The object card.
    put(target, QStringLiteral("INN"), orgText(o, QStringLiteral("INN")));
    // From here on the card is filled only where it is blank, while the INN above is always
    // replaced. The short name is stored in upper case.
    const QString shortName = text(o, QStringLiteral("NAME_SOCR")).trimmed();
    if (!shortName.isEmpty() && isBlank(target, QStringLiteral("OBJCT_NAME")))
        put(target, QStringLiteral("OBJCT_NAME"), shortName.toUpper());
    const int form = o.value(QStringLiteral("VID_ORG_FORMA")).toInt();
    if (form != 0 && target.value(QStringLiteral("VID_ORG")).toInt() == 0)
        put(target, QStringLiteral("VID_ORG"), form);
    const QString head = text(o, QStringLiteral("FIO_RUK")).trimmed();
    if (!head.isEmpty() && isBlank(target, QStringLiteral("RUKOV")))
        put(target, QStringLiteral("RUKOV"),
            head + QLatin1Char(' ') + text(o, QStringLiteral("NAME_RUK")) + QLatin1Char(' ') +
                text(o, QStringLiteral("OTCH_RUK")));
    const QString tel = text(o, QStringLiteral("TEL_RUK"));
    const QString fax = text(o, QStringLiteral("FAX"));
    // Code "495", phone "1234567" and fax "7654321" give "(495)1234567 факс. 7654321". An area
    // code alone does not count as a phone, so the field then stays blank.
    if ((!tel.trimmed().isEmpty() || !fax.trimmed().isEmpty()) && isBlank(target, QStringLiteral("TELEFON"))) {
        QString phone;
        const QString code = text(o, QStringLiteral("KOD_GORODA"));
        if (!code.trimmed().isEmpty())
            phone = QLatin1Char('(') + code + QLatin1Char(')');
        phone += tel;
        if (!fax.trimmed().isEmpty())
            phone += QStringLiteral(" факс. ") + fax;
        put(target, QStringLiteral("TELEFON"), phone);
    }
    const int type = o.value(QStringLiteral("VID_ORGANIZ1")).toInt();
    // Written on every pick, whatever the card held: types 7, 8 and 9 are kept, any other becomes
    // 17, so type 10 is stored as 17.
    put(target, QStringLiteral("VID_ORGANIZ1"), (type == 7 || type == 8 || type == 9) ? type : 17);
}

// Counterpart of pick() for kGroupInn: no target row is written, the result is handed over in the
// two globals. Raising the tag marks the pick as done and makes a second call return false.
bool OrgRegister::pickForGroupUpdate()
{
    if (tag_ != kGroupInn || !hasRows() || org().recNo() < 0)
        return false;
    if (org().value(QStringLiteral("VID_ORGANIZ1")).toInt() == 0) {
        ui::messages().spravka(kDefineType);
        return false;
    }
    settleRow();
    // Read after settleRow(), so the globals receive what was actually stored.
    PickedOrganizationInn = text(org(), QStringLiteral("INN")).trimmed();
    PickedOrganizationName = text(org(), QStringLiteral("NAME"));
    tag_ += kPickedRaise;
    return true;
}

} // namespace orgs
