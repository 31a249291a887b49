// The objects of an order: the list of the inspection and the search for more objects.
#include "inspections/orderobjects.h"

#include "platform/db/search.h"
#include "platform/ui/messages.h"
#include "shell/datamodule.h"

namespace inspections {

namespace {

const QString kIdRaion = QStringLiteral("ID_RAION");
const QString kCodIdent = QStringLiteral("COD_IDENT");
const QString kUni = QStringLiteral("UNI");
const QString kUniProverka = QStringLiteral("UNI_PROVERKA");

// Text of spaces only counts as unset, as null does, while a number 0 counts as set because its
// text is "0".
bool isSet(const QVariant& v) { return v.isValid() && !v.isNull() && !v.toString().trimmed().isEmpty(); }

// Guards the reads of current-row values below: a closed dataset and an open one without a current
// row are treated alike.
bool hasRow(const db::Dataset& d) { return d.isOpen() && d.recNo() >= 0; }

} // namespace

// Returns the new row's UNI, drawn before the write begins, so that NEW_ZAP can find the row again
// after the list is reread. It does not look for duplicates; addChosen does that first.
qint64 addObjectToOrder(TDataModule1& dm, const QVariant& raion, const QVariant& order, const QString& codIdent)
{
    const qint64 uni = dm.NextGenId(QStringLiteral("GEN_OB_PROV_TO_OBJCT"));
    dm.inWriteTransaction([&](db::Transaction& t) {
        // Not to an inspection, nor of an object, another user deleted.
        dm.IBDatabase_main.checkOwnerStored(t, QStringLiteral("OB_PROV_TO_OBJCT"), true,
                                            {{kIdRaion, raion}, {kCodIdent, codIdent}, {kUniProverka, order}});
        dm.execWrite(QStringLiteral("insert into OB_PROV_TO_OBJCT (ID_RAION, UNI, UNI_PROVERKA, COD_IDENT) "
                                    "values (:R, :U, :P, :C)"),
                     {{QStringLiteral("R"), raion},
                      {QStringLiteral("U"), uni},
                      {QStringLiteral("P"), order},
                      {QStringLiteral("C"), codIdent}});
    });
    return uni;
}

OrderObjectsLogic::OrderObjectsLogic(TDataModule1& dm) : dm_(dm)
{
    // The search has a read-only dataset of its own, so running it does not move the cursor of the
    // order's list.
    search_ = std::make_unique<db::Dataset>(dm.IBDatabase_main, dm.IBTransaction1, QStringLiteral("IBQ_FIND_OBJCT"));
    search_->setReadOnly(true);
}

OrderObjectsLogic::~OrderObjectsLogic() = default;

// These three datasets come from the data module on each call and are not owned here. Their
// current rows are the shared state this class works from: the inspection gives the order's key,
// the object gives the search values.
db::Dataset& OrderObjectsLogic::list() const { return dm_.ds(QStringLiteral("OB_PROV_TO_OBJCT")); }
db::Dataset& OrderObjectsLogic::inspection() const { return dm_.ds(QStringLiteral("PROV_OBS")); }
db::Dataset& OrderObjectsLogic::object() const { return dm_.OBJ(); }

void OrderObjectsLogic::openList()
{
    db::Dataset& l = list();
    db::Dataset& p = inspection();
    l.checkBrowse();
    l.close();
    // Without a current inspection both parameters are set to empty values, so those of the
    // inspection shown before do not linger.
    l.setParam(QStringLiteral("p1"), hasRow(p) ? p.value(kIdRaion) : QVariant());
    l.setParam(QStringLiteral("p2"), hasRow(p) ? p.value(kUni) : QVariant());
    l.open();
}

// Builds the SQL text and its parameters side by side: each optional clause adds its placeholder
// and its value together, since FindObjects sets every entry of params on the statement. For
// example, sameAddress with no NP_COD, ADR_COD 15 and DOM " 7 " adds "and A.ADR_COD=:ADR and
// A.DOM=:DOM" with the values 15 and "7".
OrderObjectsLogic::Query OrderObjectsLogic::findQuery(const Filter& f) const
{
    Query q;
    db::Dataset& obj = object();
    const bool has = hasRow(obj);
    auto value = [&](const char* field) { return has ? obj.value(QString::fromLatin1(field)) : QVariant(); };
    q.sql = QStringLiteral("select A.ID_RAION, A.COD_IDENT, A.OBJCT_NAME, A.INN, A.DOM, A.KORP, C.ADR_NAME, "
                           "C.INFOM_UT from OBJCT A left join NADR C on A.ID_RAION=C.ADMRN_COD and "
                           "A.ADR_COD=C.ADR_COD where A.ID_RAION=:R and (A.ARJ is null or A.ARJ='' or A.ARJ='N')");
    // With no current object R is empty, and an SQL comparison with null is never true, so the
    // search finds nothing.
    q.params.insert(QStringLiteral("R"), value("ID_RAION"));
    if (f.sameAddress) {
        // A missing NP_COD only drops its condition, whereas a missing ADR_COD or DOM below
        // demands that the found object lacks it too.
        if (isSet(value("NP_COD"))) {
            q.sql += QStringLiteral(" and A.NP_COD=:NP");
            q.params.insert(QStringLiteral("NP"), value("NP_COD"));
        }
        if (isSet(value("ADR_COD"))) {
            q.sql += QStringLiteral(" and A.ADR_COD=:ADR");
            q.params.insert(QStringLiteral("ADR"), value("ADR_COD"));
        } else {
            q.sql += QStringLiteral(" and A.ADR_COD is null");
        }
        if (isSet(value("DOM"))) {
            q.sql += QStringLiteral(" and A.DOM=:DOM");
            q.params.insert(QStringLiteral("DOM"), value("DOM").toString().trimmed());
        } else {
            q.sql += QStringLiteral(" and (A.DOM is null or A.DOM='')");
        }
    }
    // An object without an INN adds no condition here, so the flag then leaves the search as wide
    // as before.
    if (f.sameOrganisation && isSet(value("INN"))) {
        q.sql += QStringLiteral(" and A.INN=:INN");
        q.params.insert(QStringLiteral("INN"), value("INN").toString().trimmed());
    }
    const QString name = f.name.trimmed();
    if (!name.isEmpty()) {
        // Both sides are upper-cased to ignore case. The escape clause belongs with the pattern
        // made by likeContaining, so the two must change together.
        q.sql += QStringLiteral(" and upper(A.OBJCT_NAME) like ") + db::searchParam(QStringLiteral("NAME")) +
                 db::kLikeEscape;
        q.params.insert(QStringLiteral("NAME"), db::likeContaining(name.toUpper()));
    }
    q.sql += QStringLiteral(" order by A.OBJCT_NAME");
    return q;
}

void OrderObjectsLogic::FindObjects(const Filter& f)
{
    const Query q = findQuery(f);
    // The parameters differ from one filter to the next, so they are set only after the new SQL
    // text is in place.
    search_->close();
    search_->setSelectSql(q.sql);
    for (auto it = q.params.constBegin(); it != q.params.constEnd(); ++it)
        search_->setParam(it.key(), it.value());
    search_->open();
}

QString OrderObjectsLogic::orderNumber() const
{
    db::Dataset& p = inspection();
    return hasRow(p) ? p.field(QStringLiteral("NOM")).asString() : QString();
}

QString OrderObjectsLogic::objectName() const
{
    db::Dataset& o = object();
    return hasRow(o) ? o.field(QStringLiteral("OBJCT_NAME")).asString() : QString();
}

QString OrderObjectsLogic::objectInn() const
{
    db::Dataset& o = object();
    return hasRow(o) ? o.field(QStringLiteral("INN")).asString() : QString();
}

// Returns false without a message when either dataset has no current row, and with one when the
// object is already in the order. The search does not leave out objects already listed, so the
// count here is what stops a second row.
bool OrderObjectsLogic::addChosen()
{
    db::Dataset& s = *search_;
    db::Dataset& p = inspection();
    if (!hasRow(s) || !hasRow(p))
        return false;
    const QVariant raion = s.value(kIdRaion);
    const QString cod = s.value(kCodIdent).toString();
    const QVariant uni = p.value(kUni);
    db::Statement st(dm_.IBDatabase_main, dm_.IBTransaction1,
                     QStringLiteral("select count(*) from OB_PROV_TO_OBJCT where ID_RAION=:R and UNI_PROVERKA=:P "
                                    "and COD_IDENT=:C"));
    st.setParam(QStringLiteral("R"), raion);
    st.setParam(QStringLiteral("P"), uni);
    st.setParam(QStringLiteral("C"), cod);
    st.execute();
    // A count without grouping yields exactly one row, so the value can be read without testing
    // for an empty result.
    const qint64 n = st.value(0).toLongLong();
    st.close();
    if (n > 0) {
        ui::messages().spravka(QStringLiteral("Данное ЭКНД уже содержится в списке подлежаших проверке!"));
        return false;
    }
    NEW_ZAP(raion, uni, cod);
    return true;
}

void OrderObjectsLogic::NEW_ZAP(const QVariant& idr, const QVariant& uniProv, const QString& codid)
{
    db::Dataset& l = list();
    l.checkBrowse();
    const qint64 uni = addObjectToOrder(dm_, idr, uniProv, codid);
    // The object's name and address come with the list's own selection.
    if (l.isOpen())
        l.refresh();
    else
        openList();
    // Makes the new row current. The key is the generated UNI with ID_RAION, not the object's
    // COD_IDENT.
    l.locate(QStringList{kIdRaion, kUni}, QVariantList{idr, uni});
}

// Returns true only after the row is removed. The two refusals are tested before the question, so
// the user is not asked to confirm a removal that would then be denied.
bool OrderObjectsLogic::removeCurrent()
{
    db::Dataset& l = list();
    if (!hasRow(l))
        return false;
    l.checkBrowse();
    const QString cod = l.value(kCodIdent).toString();
    const QVariant raion = l.value(kIdRaion);
    db::Dataset& o = object();
    db::Dataset& p = inspection();
    // Both COD_IDENT and ID_RAION must match, so the same code under another ID_RAION can still be
    // removed. They are compared as text, which makes a number 5 and a string "5" equal.
    const bool fromObject = hasRow(o) && o.value(kCodIdent).toString() == cod &&
                            o.value(kIdRaion).toString() == raion.toString();
    // The inspection's own object is tested apart from the current one, because the object dataset
    // may stand on another row or on none.
    const bool startedOn = hasRow(p) && p.value(kCodIdent).toString() == cod &&
                           p.value(kIdRaion).toString() == raion.toString();
    if (fromObject || startedOn) {
        ui::messages().spravka(QStringLiteral("Нельзя удалить из списка ЭКНД на котором была заведена проверка"));
        return false;
    }
    if (!ui::messages().question(QStringLiteral("Удалить запись?"), QStringLiteral("Справка")))
        return false;
    l.remove();
    return true;
}

// The list stays open, as it belongs to the data module and not to the window.
void OrderObjectsLogic::closeWindow()
{
    db::Dataset& l = list();
    if (l.isOpen())
        l.checkBrowse();
}

} // namespace inspections
