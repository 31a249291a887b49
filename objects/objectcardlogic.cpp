/*
 * Drives one object row: it reads and writes the data module's current OBJ record, checks it, and
 * opens the windows for the records that hang on it. The caller positions OBJ first, then create()
 * loads the street, settlement and reference lists for that row, and activate() refreshes what
 * another window may have changed. Turning a page and closing the card both stamp the corrector
 * and run the same required-field check, which also posts the row. Launchers pass their context to
 * child windows through an option map and through Global.Tag, Global.typ_nadzor and a few other
 * globals, so the order of setting, opening and restoring matters.
 */
#include "objects/objectcardlogic.h"

#include "documents/print.h"
#include "organisations/orgregister.h"
#include "platform/db/search.h"
#include "platform/db/statement.h"
#include "platform/ui/messages.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "shell/inspekpicker.h"
#include "shell/login.h"
#include "shell/pickers.h"
#include "shell/routines.h"
#include "shell/spravform.h"

#include <QDate>
#include <QHash>

namespace objects {

namespace {

const QString kIdRaion = QStringLiteral("ID_RAION");
const QString kObjctCod = QStringLiteral("OBJCT_COD");
const QString kCodIdent = QStringLiteral("COD_IDENT");
// Appended to the question texts of the launchers that offer a new record; the leading carriage
// return puts it on a line of its own.
const QString kAbsentHere = QStringLiteral("\rна данном объекте ОТСУТСТВУЕТ");

// Holds the picker in a function-local static, built on first use, so a registration works
// whatever the order of static initialisation. The setter assigns through the returned reference.
TerritoryPicker& territoryPicker()
{
    static TerritoryPicker p;
    return p;
}

// Same pattern as the territory picker: one process-wide hook, default-constructed until
// setDocumentsPage fills it.
DocumentsPage& documentsPageHook()
{
    static DocumentsPage p;
    return p;
}

// Leaves an open dataset alone, so shared reference lists keep their rows and are not queried
// again for every card. A freshly opened one is fetched to the end.
void openIfClosed(db::Dataset& d)
{
    if (!d.isOpen()) {
        d.open();
        d.fetchAll();
    }
}

// Called before each assignment to an OBJ field that may happen while the row is only being
// browsed. A row already being edited keeps its pending changes.
void editIfBrowsing(db::Dataset& d)
{
    if (!d.editing())
        d.edit();
}

// Whitespace counts as empty, but 0 counts as filled. Use zeroOrNull for codes where 0 stands for
// "none".
bool blank(const QVariant& v) { return v.isNull() || v.toString().trimmed().isEmpty(); }
// Text that is not a number also ends up here as empty, because toLongLong gives 0 for it.
bool zeroOrNull(const QVariant& v) { return v.isNull() || v.toString().trimmed().isEmpty() || v.toLongLong() == 0; }

// Global.Tag and Global.typ_nadzor while a record window of the card is open.
class LaunchContext {
public:
    // The old Tag is captured in the initialiser list, before the body overwrites it with 10. Each
    // global is touched only if its flag asks for it.
    LaunchContext(bool savesTag, bool setsSupervision, int supervision)
        : savesTag_(savesTag), setsSupervision_(setsSupervision), tag_(Global.Tag)
    {
        if (savesTag_)
            Global.Tag = 10;
        if (setsSupervision_)
            Global.typ_nadzor = quint8(supervision);
    }
    // Runs on an exception too, so a failing window can't leave the globals changed. Tag returns
    // to its former value, while typ_nadzor goes to 0 instead of to what it was before, matching
    // the state activate() sets.
    ~LaunchContext()
    {
        if (savesTag_)
            Global.Tag = tag_;
        if (setsSupervision_)
            Global.typ_nadzor = 0;
    }
    // A copy would restore the globals a second time, possibly while a window still relies on
    // them.
    LaunchContext(const LaunchContext&) = delete;
    LaunchContext& operator=(const LaunchContext&) = delete;

private:
    bool savesTag_, setsSupervision_;
    int tag_;
};

// Translates the table's enum into the string that travels in the option map, for example AskNew
// into kAsk. A new enum value needs a case here, otherwise it falls to kShow.
QString emptyRule(LauncherSpec::Empty e)
{
    switch (e) {
    case LauncherSpec::Empty::Show:
        return empty_rule::kShow;
    case LauncherSpec::Empty::Refuse:
        return empty_rule::kRefuse;
    case LauncherSpec::Empty::RefuseActs:
        return empty_rule::kRefuseActs;
    case LauncherSpec::Empty::AskNew:
        return empty_rule::kAsk;
    case LauncherSpec::Empty::AskNewShared:
        return empty_rule::kAskShared;
    }
    // Reached only by a value outside the enumerators; the record window is then simply shown.
    return empty_rule::kShow;
}

} // namespace

// ---------------------------------------------------------------- hooks

void setTerritoryPicker(TerritoryPicker picker) { territoryPicker() = std::move(picker); }
// Replaces whatever page was registered before; the last registration wins.
void setDocumentsPage(DocumentsPage page) { documentsPageHook() = std::move(page); }
// Returns a reference to the hook itself, so a later setDocumentsPage is seen through it.
const DocumentsPage& documentsPage() { return documentsPageHook(); }

// ---------------------------------------------------------------- launchers

const LauncherSpec& launcherSpec(Launcher l)
{
    using E = LauncherSpec::Empty;
    // One row per launcher, so a new button mostly needs a new row. The four inspection kinds
    // share TPR_OB_FORM and PROV_OBS and are told apart by the form tag that launchInspection
    // sets; from their rows it reads just the window, the dataset and the empty text.
    static const std::vector<LauncherSpec> specs{
        {Launcher::Prescriptions, "TPREDP_form", "OB_PREDP", "Предписания", true, true, true, E::Refuse,
         "Информация о предписаниях на данном объекте отсутствует!"},
        {Launcher::InfoLetters, "TInf_letter_Form", "OB_PRED", "Информационные письма", true, true, true, E::AskNew,
         "Информация об информационных письмах "},
        {Launcher::Propaganda, "TAGIT_RAB_FORM", "AGIT_RAB", "Агит. работа", true, true, true, E::AskNew,
         "Информация об агит. работе"},
        {Launcher::Acts, "TACT_FORM", "OB_ACT", "Акты", true, true, true, E::RefuseActs,
         "Информация по актам на данном объекте отсутствует. Зайдите в соотвествующую проверку и введите "
         "информацию по акту"},
        {Launcher::AdminCase, "TADM_DELO", "OB_ADMPR", "Административное дело", true, true, true, E::AskNew,
         "Информация о администрат. практике"},
        {Launcher::Training, "TOBUH_FORM", "OB_OBUH", "Обучение", true, true, true, E::AskNew,
         "Информация об обучении"},
        {Launcher::FireProofing, "TFireProof_Form", "OB_PROP", "Огнезащитные работы", true, false, true, E::AskNew,
         "Информация об огнезащитных обработках"},
        {Launcher::Fires, "TPOG_Form", "POG_OBG", "Пожары", true, false, true, E::AskNew, "Информация о пожарах"},
        {Launcher::Planned, "TPR_OB_FORM", "PROV_OBS", "Плановые", true, true, false, E::AskNew,
         "Информация о плановых обследованиях"},
        {Launcher::ControlOfOrder, "TPR_OB_FORM", "PROV_OBS", "По контролю предписания", true, true, false, E::AskNew,
         "Информация о внеплановых обследованиях по контролю предписания"},
        {Launcher::OtherUnplanned, "TPR_OB_FORM", "PROV_OBS", "Другие внеплановые", true, true, false, E::AskNew,
         "Информация о внеплановых обследованиях"},
        {Launcher::FireInquiry, "TPR_OB_FORM", "PROV_OBS", "Дознание по пожару", true, true, false, E::AskNew,
         "Информация о проверках по пожарам"},
        {Launcher::InspectionResults, "Tresult_PPR", "", "Результаты НПР", true, true, false, E::Show, ""},
        {Launcher::SubObjects, "", "POD_OBJ", "Подобъекты", false, false, true, E::AskNewShared,
         "Информация о подобъектах "},
        {Launcher::Authorities, "", "", "Органы гос. власти", false, false, false, E::Show, ""},
        {Launcher::Declarations, "TForm_declaration", "DECLAR", "Декларация", true, false, false, E::AskNew,
         "Информация о Декларациях"},
        {Launcher::RiskAssessments, "TForm_nor", "NOR", "НОР", true, false, false, E::AskNew, "Информация о НОР"},
        {Launcher::FireAutomatics, "TPPA_FORM", "SR_PPA", "Системы защиты СППЗ", true, false, false, E::Show, ""},
        {Launcher::Passports, "TPKB_FORM", "OB_PASPORT_OBJ", "Паспорт безопасности", true, false, false,
         E::AskNewShared, "Информация о паспортах безопасности"},
        {Launcher::WaterSupply, "Tvodopr_form", "VODOPR", "Внутренний водопровод", false, false, false, E::AskNew,
         "Информация о водопроводе"},
        {Launcher::CivilDefenceObjects, "TForm_objct_GO", "GO_OBJCT", "Объекты(сооружения) ГО", false, false, false,
         E::AskNew, "Информация по объектам(сооружениям ГО)"},
        {Launcher::CivilDefenceProperty, "TForm_go_veshi", "GO_VESHI", "Имущество ГО", false, false, false, E::AskNew,
         "Информация по имуществу ГО"},
        {Launcher::Emergencies, "TCHS_FORM", "CHS_OBG", "Проишествия и ЧС", true, false, true, E::AskNew,
         "Информация о ЧС"},
    };
    // A linear search is enough for a table this small, and it makes the result independent of the
    // order of the rows.
    for (const LauncherSpec& s : specs)
        if (s.launcher == l)
            return s;
    // A launcher without a row gets the first one, the prescriptions, so every new Launcher value
    // that is looked up here must be added to the table.
    return specs.front();
}

// ---------------------------------------------------------------- the card

ObjectCardLogic::ObjectCardLogic(TDataModule1& dm) : dm_(dm)
{
    // These three datasets belong to the card logic and not to the data module, so their filters
    // and positions don't disturb other windows. All are read-only and share the module's
    // transaction.
    kateg_ = std::make_unique<db::Dataset>(dm.IBDatabase_main, dm.IBTransaction1, QStringLiteral("IBdataSet_kateg"));
    kateg_->setSelectSql(QStringLiteral("select * from AGS_OB where parent=0 order by 1"));
    kateg_->setReadOnly(true);
    vidObLoc_ = std::make_unique<db::Dataset>(dm.IBDatabase_main, dm.IBTransaction1, QStringLiteral("AGS_VID_OB_LOC"));
    vidObLoc_->setSelectSql(QStringLiteral("select * from AGS_VID_OB where (id=3)or(id=4)"));
    vidObLoc_->setReadOnly(true);
    currentRasp_ =
        std::make_unique<db::Dataset>(dm.IBDatabase_main, dm.IBTransaction1, QStringLiteral("IBQ_Current_rasp"));
    // Lists the inspections linked to the object through OB_PROV_TO_OBJCT. A row stays while DAT_F
    // is null or later than P1, DAT_OTKAZ is null and the supervision matches T. With P1 set to
    // today, a DAT_F of today already drops the row. The status column is computed: no DAT_BEG
    // gives "запланирована", otherwise "текущая".
    currentRasp_->setSelectSql(QStringLiteral(
        "select a.dat_p, a.dat_beg, a.pod_obj, a.uni, a.id_raion, a.nom, a.tip_p, b.name2, case when a.dat_beg is "
        "null then 'запланирована' else 'текущая' end as status from prov_ob a left join MASTER b on "
        "a.tip_p=b.unicod where a.id_raion=:R and a.UNI in (select L.UNI_PROVERKA from OB_PROV_TO_OBJCT L where "
        "L.ID_RAION=:R and L.COD_IDENT=:I) and ((a.dat_f is null) or (a.dat_f>:P1)) and (a.dat_otkaz is null) and "
        "a.typ_nadzor=:T order by a.dat_p, a.dat_beg"));
    currentRasp_->setReadOnly(true);
}

ObjectCardLogic::~ObjectCardLogic() = default;

// Asked from the data module on each call, so every method works on the row OBJ stands on at that
// moment.
db::Dataset& ObjectCardLogic::obj() const { return dm_.OBJ(); }

QVariant ObjectCardLogic::idRaion() const { return obj().value(kIdRaion); }
// Trimmed because the result is both a query key and the test for "no kind chosen yet": an empty
// string makes some launchers refuse.
QString ObjectCardLogic::codIdent() const { return obj().field(kCodIdent).asString().trimmed(); }

// Reads the live global, so the answer holds while the caller's Tag is in place; a LaunchContext
// puts 10 there for as long as its record window is open.
bool ObjectCardLogic::fromInspection() const { return Global.Tag == 15; }

// ---------------------------------------------------------------- creation and activation

void ObjectCardLogic::create()
{
    // OBJ must already stand on the object, because the settlements, streets and water supply
    // below are all selected by its keys.
    db::Dataset& o = obj();
    reopen(dm_.ds(QStringLiteral("PUNKT")), QStringLiteral("select * from PUNKT where ID_RAION=:P1 order by NAME"),
           {{QStringLiteral("P1"), idRaion()}});
    dm_.ds(QStringLiteral("PUNKT")).fetchAll();

    db::Dataset& nadr = dm_.ds(QStringLiteral("NADR"));
    const QVariant np = o.value(QStringLiteral("NP_COD"));
    // With a settlement set, only its streets are loaded; a null or 0 settlement loads the streets
    // of the whole district.
    if (!zeroOrNull(np))
        reopen(nadr, QStringLiteral("select * from NADR where ADMRN_COD=:P1 and NP_COD=:P2 order by ADR_NAME"),
               {{QStringLiteral("P1"), idRaion()}, {QStringLiteral("P2"), np}});
    else
        reopen(nadr, QStringLiteral("select * from NADR where ADMRN_COD=:P1 order by ADR_NAME"),
               {{QStringLiteral("P1"), idRaion()}});
    // Cleared first, so an object without a street, or with a code missing from the loaded list,
    // shows an empty edit and not the text of the previous object.
    streetText_.clear();
    const QVariant adr = o.value(QStringLiteral("ADR_COD"));
    if (!zeroOrNull(adr) && nadr.locate(QStringLiteral("ADR_COD"), adr))
        streetText_ = nadr.field(QStringLiteral("ADR_NAME")).asString();

    reopenWaterSupply();
    openIfClosed(*vidObLoc_);
    // Shared lookup lists of the data module. They stay open after the card, and a later card
    // finds them loaded.
    for (const char* n : {"AGS_CHS_CLASS", "AGS_GO_TERR", "AGS_GO_KATEG", "AGS_VED", "AGS_SOB", "AGS_OWNER",
                          "AGS_VID_OB", "AGS_ORGANIZ", "AGS_ELSHIT", "AGS_TYP_KROVLY", "AGS_SOST_PODV"})
        openIfClosed(dm_.ds(QString::fromLatin1(n)));
    openIfClosed(*kateg_);
    // Runs last so that a new card starts in the same state as one that returns from a child
    // window.
    activate();
}

// Selects by district and object code together. Run it again whenever OBJ moves to another object,
// since hasWaterSupply and the launcher trust what is loaded.
void ObjectCardLogic::reopenWaterSupply()
{
    reopen(dm_.ds(QStringLiteral("VODOPR")),
           QStringLiteral("select * from OB_VODOPR where ID_RAION=:P1 and OBJCT_COD=:P2"),
           {{QStringLiteral("P1"), idRaion()}, {QStringLiteral("P2"), obj().value(kObjctCod)}});
}

// Answers from the rows loaded last and runs no query; a closed dataset counts as no water supply.
bool ObjectCardLogic::hasWaterSupply() const
{
    db::Dataset& v = dm_.ds(QStringLiteral("VODOPR"));
    return v.isOpen() && !v.isEmpty();
}

// Re-reads the territories because a child window may have changed them, and resets the
// supervision so that nothing opened later inherits an old one.
void ObjectCardLogic::activate()
{
    reopen(dm_.ds(QStringLiteral("OB_TERRITORY")),
           QStringLiteral("select * from OB_TERRITORY where ID_RAION=:P1 order by NAME"),
           {{QStringLiteral("P1"), idRaion()}});
    dm_.ds(QStringLiteral("OB_TERRITORY")).fetchAll();
    Global.typ_nadzor = 0;
}

// The supervision pages are hidden when the card comes from an inspection. The GO and CHS pages
// also need their own flag to be exactly "Y", so a null or empty flag hides them.
bool ObjectCardLogic::pageVisible(int page) const
{
    switch (page) {
    case kPageGpn:
        return !fromInspection();
    case kPageGngo:
        return !fromInspection() && obj().field(QStringLiteral("NADZOR_GO")).asString() == QLatin1String("Y");
    case kPageChs:
        return !fromInspection() && obj().field(QStringLiteral("NADZOR_CHS")).asString() == QLatin1String("Y");
    default:
        return true;
    }
}

// A value made of spaces counts as not filled.
bool ObjectCardLogic::textFilled(const QString& field) const { return !obj().field(field).asString().trimmed().isEmpty(); }

// ---------------------------------------------------------------- lower pages

int ObjectCardLogic::pageSupervision(int page) { return page >= kPageGpn && page <= kPageChs ? page : 0; }

void ObjectCardLogic::openInspectionList(int page)
{
    // Remembers which page the one shared list now belongs to, as the dataset is reused for all
    // supervision pages.
    inspectionPage_ = page;
    db::Dataset& q = *currentRasp_;
    // Closed before the parameters change, so that open() runs the query with the new values.
    q.close();
    q.setParam(QStringLiteral("R"), idRaion());
    q.setParam(QStringLiteral("I"), codIdent());
    q.setParam(QStringLiteral("P1"), QDate::currentDate());
    // The page number itself serves as the supervision code for the supervision pages; any other
    // page gives 0.
    q.setParam(QStringLiteral("T"), pageSupervision(page));
    q.open();
    q.fetchAll();
}

// The name is cut to 14 characters, so with the space and the ten-character date the stamp is at
// most 14 + 1 + 10 = 25 characters long.
QString ObjectCardLogic::correctorStamp(const QString& user, const QDate& today)
{
    return user.left(14) + QLatin1Char(' ') + today.toString(QStringLiteral("dd.MM.yyyy"));
}

void ObjectCardLogic::stampCorrector()
{
    // A row that is only browsed gets no stamp, and RequireAuthor is not asked then. Callers stamp
    // before the required check, because that check posts the row and ends the edit.
    db::Dataset& o = obj();
    // Stamped with who corrects; nobody identified (the lapse): ask first.
    if (o.editing())
        o.field(QStringLiteral("WHO_KOR")) = correctorStamp(RequireAuthor(), QDate::currentDate());
}

bool ObjectCardLogic::pageChanging(int page, RequiredCheck* failed)
{
    // The inspections are loaded before the check, so the list already belongs to the new page
    // even when the check then fails.
    if (page >= kPageGpn && page <= kPageChs)
        openInspectionList(page);
    // Must come before the check: once the row is posted it is no longer being edited and the
    // stamp would be skipped.
    stampCorrector();
    const RequiredCheck c = checkRequiredCardFields();
    // The caller may pass null if it only needs the yes or no; otherwise it gets the result on
    // success as well.
    if (failed)
        *failed = c;
    return c.ok;
}

// Reports the first gap only, in a fixed order: building page, identity page, then the lower page.
// A row without both ETAG and VEDOM reports ETAG; VEDOM comes up at the next attempt.
RequiredCheck ObjectCardLogic::checkRequiredCardFields()
{
    db::Dataset& o = obj();
    // Posts before checking, so what the user typed is stored even if a required field turns out
    // to be missing.
    if (o.editing())
        o.post();
    RequiredCheck c;
    // Nothing is required when the global flag is 1 or when OBJ has no current row, for instance
    // after a deletion; the default result is ok.
    if (Global.Flags_karta_zemk == 1 || !o.isOpen() || o.recNo() < 0)
        return c;
    // Fills the shared result and returns it, so each check can leave in one statement. The upper
    // page and the lower-page flag tell the window where to take the user.
    auto fail = [&c](UpperPage upper, bool lower, const char* field) {
        c.ok = false;
        c.upper = upper;
        c.lowerEknd = lower;
        c.field = QString::fromLatin1(field);
        return c;
    };
    const auto v = [&o](const char* f) { return o.value(QString::fromLatin1(f)); };
    if (v("NP_COD").isNull())
        return fail(UpperPage::Building, false, "NP_COD");
    if (v("PCHCOD_RW").isNull())
        return fail(UpperPage::Building, false, "PCHCOD_RW");
    // Only null fails here, so a distance of 0 passes.
    if (v("DIST_PCH").isNull())
        return fail(UpperPage::Building, false, "DIST_PCH");
    if (blank(v("ETAG")))
        return fail(UpperPage::Building, false, "ETAG");
    // The basement's condition is required only when PODVAL is 1. A null PODVAL converts to 0 and
    // skips the check; with a basement, a condition of 0 is as missing as null.
    if (v("PODVAL").toInt() == 1 && zeroOrNull(v("SOST_PODV")))
        return fail(UpperPage::Building, false, "SOST_PODV");
    if (blank(v("OGNEST")))
        return fail(UpperPage::Building, false, "OGNEST");
    for (const char* f : {"OBJCT_NAME", "COD_IDENT", "INSPEK", "VEDOM"})
        if (blank(v(f)))
            return fail(UpperPage::Identity, false, f);
    // These fields sit on the lower page, hence the true flag; the upper page is set to Identity
    // along with it.
    for (const char* f : {"SOBSTV", "VID_ORG", "VID_ORGANIZ1", "OWNER", "VID_OB"})
        if (blank(v(f)))
            return fail(UpperPage::Identity, true, f);
    return c;
}

// The name is upper-cased before the lookup. An unknown field gives an empty string, which
// requiredMessage takes as "no caption".
QString ObjectCardLogic::requiredFieldCaption(const QString& field)
{
    // Covers each field that checkRequiredCardFields can report; a new required field needs its
    // caption here, or the message won't name it.
    static const QHash<QString, QString> captions{
        {QStringLiteral("NP_COD"), QStringLiteral("Нас. пункт")},
        {QStringLiteral("PCHCOD_RW"), QStringLiteral("ПЧ")},
        {QStringLiteral("DIST_PCH"), QStringLiteral("Расстояние до ПЧ(км)")},
        {QStringLiteral("ETAG"), QStringLiteral("Этажность")},
        {QStringLiteral("SOST_PODV"), QStringLiteral("Подвал: Состояние")},
        {QStringLiteral("OGNEST"), QStringLiteral("Степень огнестойкости")},
        {QStringLiteral("OBJCT_NAME"), QStringLiteral("Наименование объекта")},
        {QStringLiteral("COD_IDENT"), QStringLiteral("Вид объекта")},
        {QStringLiteral("INSPEK"), QStringLiteral("Закрепленный инспектор")},
        {QStringLiteral("VEDOM"), QStringLiteral("Классификация по ПО")},
        {QStringLiteral("SOBSTV"), QStringLiteral("Форма собственности")},
        {QStringLiteral("VID_ORG"), QStringLiteral("Организационно-правовая форма")},
        {QStringLiteral("VID_ORGANIZ1"), QStringLiteral("Тип организации")},
        {QStringLiteral("OWNER"), QStringLiteral("Собственность к объекту")},
        {QStringLiteral("VID_OB"), QStringLiteral("Субъект предпринимательства")},
    };
    return captions.value(field.toUpper());
}

// Adds the caption in quotation marks: a failure on ETAG turns the text into the same text
// followed by «Этажность». A passed check or an unknown field leaves the text as it is.
QString ObjectCardLogic::requiredMessage(const QString& text, const RequiredCheck& c)
{
    const QString caption = c.ok ? QString() : requiredFieldCaption(c.field);
    return caption.isEmpty() ? text : text + QStringLiteral(" «") + caption + QStringLiteral("»");
}

// ---------------------------------------------------------------- address

ObjectCardLogic::StreetQuery ObjectCardLogic::streetQuery(const QString& text, bool withWords) const
{
    // Builds the SQL and its parameters side by side, so every placeholder added below has its
    // value in the map.
    StreetQuery q;
    q.sql = QStringLiteral("select * from NADR where (1=1) and ADMRN_COD=:R");
    q.params.insert(QStringLiteral("R"), idRaion());
    const QVariant np = obj().value(QStringLiteral("NP_COD"));
    if (!zeroOrNull(np)) {
        q.sql += QStringLiteral(" and NP_COD=:NP");
        q.params.insert(QStringLiteral("NP"), np);
    }
    // The word filter starts at two characters; with less the list stays unfiltered by text.
    if (withWords && text.trimmed().size() > 1) {
        int i = 0;
        // Every word has to occur somewhere in the name, in any order. Typing "мал сад" yields two
        // conditions, with the parameters W0 and U0 for "мал" and W1 and U1 for "сад". Splitting
        // with SkipEmptyParts keeps double spaces from adding an empty word that would match
        // everything.
        for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QString w = QStringLiteral("W%1").arg(i), u = QStringLiteral("U%1").arg(i);
            // Street names are kept in capitals; what was typed matches either way.
            q.sql += QStringLiteral(" and (ADR_NAME like ") + db::searchParam(w) + db::kLikeEscape +
                     QStringLiteral(" or ADR_NAME like ") + db::searchParam(u) + db::kLikeEscape + QLatin1Char(')');
            // The words are bound as parameters and not pasted into the SQL, so a quotation mark
            // in the typed text stays plain text.
            q.params.insert(w, db::likeContaining(word.trimmed()));
            q.params.insert(u, db::likeContaining(word.trimmed().toUpper()));
            ++i;
        }
    }
    q.sql += QStringLiteral(" order by ADR_NAME");
    return q;
}

// Replaces the contents of the shared NADR dataset; streetLeft later puts the list back without
// the word filter.
void ObjectCardLogic::reopenStreets(const QString& text, bool withWords)
{
    const StreetQuery q = streetQuery(text, withWords);
    reopen(dm_.ds(QStringLiteral("NADR")), q.sql, q.params);
}

void ObjectCardLogic::streetChosen()
{
    db::Dataset& nadr = dm_.ds(QStringLiteral("NADR"));
    // An empty result list has no current row, and the object then keeps its street.
    if (!nadr.isOpen() || nadr.recNo() < 0)
        return;
    db::Dataset& o = obj();
    // Nothing is posted here; the new code waits in the edited row until a page turn, the exit or
    // another step stores it.
    editIfBrowsing(o);
    o.field(QStringLiteral("ADR_COD")) = nadr.value(QStringLiteral("ADR_COD"));
    streetText_ = nadr.field(QStringLiteral("ADR_NAME")).asString();
}

// Returns the text the edit has to show. Typed text never becomes a street by itself: the stored
// ADR_COD decides, so unfinished typing is replaced by the name of the chosen street, or by
// nothing if there is none.
QString ObjectCardLogic::streetLeft(const QString& editText)
{
    db::Dataset& o = obj();
    db::Dataset& nadr = dm_.ds(QStringLiteral("NADR"));
    if (editText.trimmed().isEmpty()) {
        // An emptied edit stores 0, both over a real code and over null. A code that is already 0
        // matches neither branch, so merely leaving the edit doesn't put the row into edit mode.
        if (!o.value(QStringLiteral("ADR_COD")).isNull() && o.value(QStringLiteral("ADR_COD")).toLongLong() != 0) {
            editIfBrowsing(o);
            o.field(QStringLiteral("ADR_COD")) = 0;
        } else if (o.value(QStringLiteral("ADR_COD")).isNull()) {
            editIfBrowsing(o);
            o.field(QStringLiteral("ADR_COD")) = 0;
        }
        streetText_.clear();
    } else {
        const QVariant adr = o.value(QStringLiteral("ADR_COD"));
        // Stays empty if the code is missing or its street is no longer found.
        streetText_.clear();
        if (!zeroOrNull(adr)) {
            // Asks the table directly, because NADR may at this moment be narrowed by the typed
            // words and not contain the object's street.
            db::Statement q(dm_.IBDatabase_main, dm_.IBTransaction1,
                            QStringLiteral("select ADR_NAME, NP_COD from NADR where ADMRN_COD=:R and ADR_COD=:A"));
            q.setParam(QStringLiteral("R"), idRaion());
            q.setParam(QStringLiteral("A"), adr);
            q.execute();
            if (!q.eof()) {
                streetText_ = q.value(0).toString();
                // The street supplies the settlement only if the object has none and the row is
                // already being edited; a settlement the user chose is not overwritten.
                if (o.editing() && zeroOrNull(o.value(QStringLiteral("NP_COD"))) && !q.value(1).isNull())
                    o.field(QStringLiteral("NP_COD")) = q.value(1);
            }
            q.close();
        }
    }
    // Drops the word and settlement filters that the search left on the list.
    reopen(nadr, QStringLiteral("select * from NADR where ADMRN_COD=:P1 order by ADR_NAME"),
           {{QStringLiteral("P1"), Global.id_raion}});
    return streetText_;
}

// Touches the row only when a street is set; null or 0 stays as it is, and just the shown text is
// cleared.
void ObjectCardLogic::clearStreet()
{
    db::Dataset& o = obj();
    if (!zeroOrNull(o.value(QStringLiteral("ADR_COD")))) {
        editIfBrowsing(o);
        o.field(QStringLiteral("ADR_COD")) = 0;
    }
    streetText_.clear();
}

// Offers to copy the building data from another object at the same address. True means the data
// was copied into the edited row, which still has to be posted.
bool ObjectCardLogic::checkAddressDuplicate()
{
    db::Dataset& o = obj();
    const auto v = [&o](const char* f) { return o.value(QString::fromLatin1(f)); };
    if (zeroOrNull(v("ADR_COD")) || blank(v("DOM")))
        return false;
    // Goes on only while at least one of the three fields is blank. Once all are filled the
    // building counts as described, and the user isn't asked again.
    if (!(blank(v("OGNEST")) || blank(v("PCHCOD_RW")) || blank(v("ETAG"))))
        return false;
    QString sql = QStringLiteral("select * from OBJCT where ADR_COD=:A and ID_RAION=:R and DOM=:D and OBJCT_COD<>:O");
    // A row not yet numbered passes -1, because in SQL a comparison with null is never true and
    // would filter out every other object.
    QVariantMap p{{QStringLiteral("A"), v("ADR_COD")},
                  {QStringLiteral("R"), v("ID_RAION")},
                  {QStringLiteral("D"), v("DOM")},
                  {QStringLiteral("O"), v("OBJCT_COD").isNull() ? QVariant(-1) : v("OBJCT_COD")}};
    // The building and letter narrow the search only when filled: an object with house 5 and no
    // KORP also matches house 5 with KORP 2.
    if (!blank(v("KORP"))) {
        sql += QStringLiteral(" and KORP=:K");
        p.insert(QStringLiteral("K"), v("KORP"));
    }
    if (!blank(v("LITER"))) {
        sql += QStringLiteral(" and LITER=:L");
        p.insert(QStringLiteral("L"), v("LITER"));
    }
    // Keeps the first matching row by column name, so it can be used after the statement is
    // closed. An empty map afterwards means no match.
    QVariantMap found;
    try {
        db::Statement q(dm_.IBDatabase_main, dm_.IBTransaction1, sql);
        for (auto it = p.constBegin(); it != p.constEnd(); ++it)
            q.setParam(it.key(), it.value());
        q.execute();
        if (!q.eof())
            for (size_t i = 0; i < q.columns().size(); ++i)
                found.insert(q.columns()[i].name, q.value(int(i)));
        q.close();
    } catch (const db::Error&) {
        return false; // the check is only a help
    }
    if (found.isEmpty())
        return false;
    QString text = QStringLiteral("По данном адресу уже заведен объект защиты:") +
                   found.value(QStringLiteral("OBJCT_NAME")).toString();
    if (!blank(found.value(QStringLiteral("REAL_KND"))))
        text += QStringLiteral(", № КНД:") + found.value(QStringLiteral("REAL_KND")).toString();
    text += QStringLiteral(". Заполнить характеристику объекта защита?");
    if (!ui::messages().question(text, QStringLiteral("Справка")))
        return false;
    // The question comes before this point because the copy replaces all the listed fields,
    // including those that were already filled.
    editIfBrowsing(o);
    for (const char* f : {"PCHCOD_RW", "DIST_PCH", "AREA", "CREATE_YEAR", "OGNEST", "ELSHIT", "TYP_KROVL",
                          "ETAG_PER_SG", "ETAG", "MAJOR_REPEARS", "INFSTROEN", "INFORM", "VID_PO", "TIMBERLINE", "GAZ",
                          "CHERDAK", "PODVAL", "SOST_PODV", "SOVM_PODV", "PODV_PER_SG"})
        o.field(QString::fromLatin1(f)) = found.value(QString::fromLatin1(f));
    return true;
}

// ---------------------------------------------------------------- identity

KindChange ObjectCardLogic::kindPicked(int pickResult)
{
    // assignKind needs the OB dataset open. The group parameter gets 0 only if nobody has set it,
    // so an earlier choice of group is kept.
    db::Dataset& ob = dm_.ds(QStringLiteral("OB"));
    if (!ob.isOpen()) {
        if (!ob.param(QStringLiteral("gr")).isValid())
            ob.setParam(QStringLiteral("gr"), 0);
        ob.open();
    }
    return assignKind(dm_, pickResult);
}

KndResult ObjectCardLogic::kndButton() { return assignKndNumber(dm_); }

// Only informs the user; the number stays in the row. An empty string means that no other object
// has it.
void ObjectCardLogic::kndLeft()
{
    const QString other = kndDuplicateOf(dm_);
    if (!other.isEmpty())
        dm_.spravka(kndDuplicateText(other));
}

void ObjectCardLogic::chooseOrganisation()
{
    // An empty optional compares unequal to the expected tag, so leaving the register without a
    // choice marks nothing. The expected answer is the caller's own tag raised by kPickedRaise.
    const std::optional<int> tag =
        pickers::pickOrganisation({orgs::kObjectCard, obj().field(QStringLiteral("INN")).asString().trimmed(), &obj()});
    // Chosen in the register: the save checks it is still there.
    if (tag == orgs::kObjectCard + orgs::kPickedRaise && obj().editing())
        obj().markChosen(QStringLiteral("INN"));
}

void ObjectCardLogic::chooseInspector() { ChooseInspector(obj(), QStringLiteral("INSPEK")); }

void ObjectCardLogic::chooseTerritory()
{
    // The hook is empty until setTerritoryPicker has been called; the user then gets a notice.
    if (!territoryPicker()) {
        notAvailable(QStringLiteral("Территории"));
        return;
    }
    // 20 is the one answer that counts as a choice; anything else leaves the object unchanged.
    if (territoryPicker()(2) != 20)
        return;
    // The choice comes back as the current row of the shared OB_TERRITORY dataset, not as a return
    // value.
    db::Dataset& t = dm_.ds(QStringLiteral("OB_TERRITORY"));
    if (!t.isOpen() || t.recNo() < 0)
        return;
    editIfBrowsing(obj());
    obj().field(QStringLiteral("ID_TERRITORY")) = t.value(QStringLiteral("UNI"));
}

const QList<ObjectCardLogic::ReferencePicker>& ObjectCardLogic::referencePickers()
{
    // Each row joins a button to a list: the columns to show with titles and widths in parallel,
    // then the object's field and the list's key column that fills it. The trailing true on the
    // settlement row switches on its extra panel.
    static const QList<ReferencePicker> list{
        {"BtnSOBSTV", "DS_SOB", "Выбор формы собственности", {"NAME"}, {"Форма собственности"}, {500}, "SOBSTV", "COD"},
        {"BtnOWNER", "DS_AGS_OWNER", "Собственность к объекту", {"NAME", "NAME1"}, {"Краткое", "Полное"}, {265, 840},
         "OWNER", "COD"},
        {"BtnVID_ORG", "DS_AGS_VID_OB", "Организационно-правовая форма", {"NAME"}, {"Организационно-правовая форма"},
         {500}, "VID_ORG", "COD"},
        {"BtnVID_ORGANIZ1", "DS_AGS_ORGANIZ", "Тип организации", {"NAME"}, {"Тип организации"}, {500}, "VID_ORGANIZ1",
         "COD"},
        {"BtnVEDOM", "DS_VED", "Классификация по пожарной опасности", {"NAME", "NAME1"}, {"Краткое", "Полное"},
         {105, 840}, "VEDOM", "COD"},
        {"BtnNP_COD", "DS_PUNKT", "Выбор населенного пункта", {"NAME"}, {"Название"}, {500}, "NP_COD", "ID", true},
        {"BtnKATEG_GO", "DS_AGS_GO_KATEG", "Выбор категории ГО", {"NAME"}, {"Категории ГО"}, {500}, "KATEG_GO",
         "UNICOD"},
        {"BtnTERR_GO", "DS_AGS_GO_TERR", "Выбор группы территории ГО", {"NAME"}, {"Группы терртории"}, {500}, "TERR_GO",
         "UNICOD"},
        {"BtnCLASS_CHS", "DS_AGS_CHS_CLASS", "Выбор класса опасности в области ЗЧС", {"NAME"}, {"Классы опасности"},
         {500}, "CLASS_CHS", "UNICOD"},
    };
    return list;
}

// Serves all the plain reference buttons. The list is the data module's own dataset, so its
// current row is both the starting point and the result of the dialog.
void ObjectCardLogic::pickReference(const ReferencePicker& p)
{
    db::DataSource& src = dm_.src(p.source);
    db::Dataset* list = src.dataset();
    if (!list)
        return;
    openIfClosed(*list);
    Tsprav_Form f(window);
    f.setWindowTitle(p.caption);
    f.setDataSource(&src);
    // value(i) returns a default when the titles or widths are shorter than the fields, so a short
    // row in the table doesn't read past the end.
    for (int i = 0; i < p.fields.size(); ++i)
        f.addColumn(p.fields[i], p.titles.value(i), p.widths.value(i));
    if (p.settlementPanel)
        f.showPanel(Tsprav_Form::Settlements);
    // The list starts on the object's value.
    const QVariant current = obj().value(p.field);
    if (!current.isNull())
        list->locate(p.key, current);
    ui::messages().exec(&f);
    // The row is edited only after a confirmed choice, so cancelling leaves the object untouched.
    if (f.takeChoice() && list->recNo() >= 0) {
        editIfBrowsing(obj());
        obj().field(p.field) = list->value(p.key);
    } else if (!current.isNull()) {
        // Browsing moved the shared list; without a choice it goes back to the object's stored
        // value.
        list->locate(p.key, current);
    }
}

// Gives an empty string if no class is set, or if the list isn't open yet, so it may be called
// before create() has loaded the lists.
QString ObjectCardLogic::fireClassFullName() const
{
    const QVariant v = obj().value(QStringLiteral("VEDOM"));
    if (v.isNull())
        return {};
    db::Dataset& ved = dm_.ds(QStringLiteral("AGS_VED"));
    if (!ved.isOpen())
        return {};
    return ved.lookup({QStringLiteral("COD")}, {v}, QStringLiteral("NAME1")).toString();
}

// Passes the names of the field and its data source, not the text itself, so one memo window
// serves any text field of the object.
void ObjectCardLogic::editText(const QString& field, const QString& caption)
{
    OpenContext ctx;
    ctx.caption = caption;
    ctx.options.insert(QStringLiteral("field"), field);
    ctx.options.insert(QStringLiteral("dataSource"), QStringLiteral("DS_OBJCT"));
    openWindow(QStringLiteral("TMemo_form"), ctx);
}

// ---------------------------------------------------------------- deletion, printing, closing

bool ObjectCardLogic::deleteObject()
{
    // The order is deliberate: a row must exist, the district must be the user's own, a new row is
    // just cancelled, and for a stored one the documents are checked before the user is asked to
    // confirm.
    db::Dataset& o = obj();
    if (!o.isOpen() || o.recNo() < 0) {
        dm_.spravka(kNothingToDelete);
        return false;
    }
    // Kept in a local because the row is cancelled and closed further down.
    const int raion = o.field(kIdRaion).asInt();
    if (!CheckOwnDistrict(raion, QStringLiteral("D")))
        return false;
    if (o.state() == db::DataSetState::Insert) {
        // Never saved: nothing names it yet.
        if (!ui::messages().question(QStringLiteral("Удалить запись?"), QStringLiteral("Справка")))
            return false;
        o.cancel();
        return true;
    }
    QString s;
    // Documents that name the object block the deletion, and the text filled into s tells the user
    // which obstacle was found.
    if (document_from_objct(QString::number(raion), codIdent(), o.field(kObjctCod).asString(), s)) {
        dm_.spravka(s);
        return false;
    }
    if (!ui::messages().question(QStringLiteral("Удалить запись?"), QStringLiteral("Справка")))
        return false;
    // Pending changes are dropped first; otherwise closing or moving the dataset would have to
    // deal with an edit on a deleted row.
    if (o.editing())
        o.cancel();
    if (!deleteObjectWithSubRecords(dm_, raion, o.field(kObjctCod).asInt()))
        return false; // a document came meanwhile: the object stays
    o.close();
    o.open(); // now empty
    // These datasets may still show the sub-records just deleted. One that is closed has nothing
    // to refresh, and one being edited is left alone so its edit isn't disturbed.
    for (const char* n : {"VODOPR", "POD_OBJ", "SR_PPA", "CHS_OBG", "GO_OBJCT", "GO_VESHI", "OB_PASPORT_OBJ"}) {
        db::Dataset& d = dm_.ds(QString::fromLatin1(n));
        if (d.isOpen() && !d.editing())
            d.refresh();
    }
    return true;
}

void ObjectCardLogic::print()
{
    // Pending input is posted first, so that it is stored before the printing begins.
    if (obj().editing())
        obj().post();
    documents::Print(0, QStringLiteral("KOD_FORM"));
}

// False keeps the card open. An object of another district is not held to the required fields: its
// pending edit is simply posted.
bool ObjectCardLogic::closeCard(RequiredCheck* failed)
{
    db::Dataset& o = obj();
    stampCorrector();
    if (o.isOpen() && o.recNo() >= 0 && o.field(kIdRaion).asInt() == Global.id_raion) {
        const RequiredCheck c = checkRequiredCardFields();
        if (failed)
            *failed = c;
        if (!c.ok) {
            // The user sees the message here, while the returned check tells the window which
            // control to focus.
            dm_.spravka(requiredMessage(kRequiredOnClose, c));
            return false;
        }
    } else if (o.editing()) {
        o.post();
    }
    // Closed only on success, since a refused exit leaves the card in use and its category list
    // still needed.
    kateg_->close();
    return true;
}

// ---------------------------------------------------------------- record launchers

QString ObjectCardLogic::inspectionCaption(int kind, int typ)
{
    // Fire inquiries carry no supervision in their caption, so they leave before the suffix is
    // added.
    if (kind == 4)
        return QStringLiteral("Дознание по пожару");
    static const char* const base[] = {"Плановые обследования", "Внеплановые по контролю предписания",
                                       "Внеплановые обследования"};
    // Guards the array access below: kinds 1 to 3 map to indexes 0 to 2. For example, kind 2 with
    // supervision 1 gives "Внеплановые по контролю предписания в области ГПН".
    if (kind < 1 || kind > 3)
        return {};
    const QString b = QString::fromUtf8(base[kind - 1]);
    switch (typ) {
    case 1:
        return b + QStringLiteral(" в области ГПН");
    case 2:
        return b + QStringLiteral(" в области ГО");
    case 3:
        return b + QStringLiteral(" в области ЗНТЧС");
    default:
        return b + QStringLiteral("(вид надзора не определён)");
    }
}

// Supervision 0, as on a page without its own supervision, falls to the default text.
QString ObjectCardLogic::journalCaption(int typ)
{
    switch (typ) {
    case 1:
        return QStringLiteral("Журнал учета проверок в области ГПН");
    case 2:
        return QStringLiteral("Журнал учета проверок в области ГНГО");
    case 3:
        return QStringLiteral("Журнал учета проверок в области ГНЗНТЧС");
    default:
        return QStringLiteral("Журнал учета проверок(вид надзора не определён)");
    }
}

void ObjectCardLogic::launch(Launcher l, int page, const QString& sender)
{
    // The launchers listed here need steps of their own and leave early; all others are described
    // fully by their table row.
    switch (l) {
    case Launcher::Planned:
        return launchInspection(1, page, sender);
    case Launcher::ControlOfOrder:
        return launchInspection(2, page, sender);
    case Launcher::OtherUnplanned:
        return launchInspection(3, page, sender);
    case Launcher::FireInquiry:
        return launchInspection(4, page, sender);
    case Launcher::SubObjects:
        return launchSubObjects();
    case Launcher::Authorities:
        OpenWebMenu(37, window);
        return;
    case Launcher::WaterSupply:
        return launchWaterSupply(page);
    default:
        break;
    }
    using namespace launch_option;
    const LauncherSpec& s = launcherSpec(l);
    obj().checkBrowse();
    const int supervision = pageSupervision(page);
    // Must be created before the caption is built and must outlive openWindow: both the caption
    // and the opened window depend on the globals it sets. It restores them when the method
    // returns.
    LaunchContext context(s.savesTag, s.pageSupervision, supervision);
    OpenContext ctx;
    // The journal's caption is taken from the supervision just set by the context; with
    // supervision 2 it ends in "ГНГО".
    ctx.caption = l == Launcher::InspectionResults ? journalCaption(Global.typ_nadzor) : s.caption;
    ctx.sender = sender;
    ctx.options.insert(kObjectCard, true);
    ctx.options.insert(kPage, page);
    ctx.options.insert(kDataset, s.dataset);
    ctx.options.insert(kLastRow, s.lastRow);
    ctx.options.insert(kEmpty, emptyRule(s.empty));
    // Only the asking rules get the "absent here" ending. For the fires this gives "Информация о
    // пожарах" with the ending on the next line, while the refusing texts are already complete.
    const bool asks = s.empty == LauncherSpec::Empty::AskNew || s.empty == LauncherSpec::Empty::AskNewShared;
    ctx.options.insert(kEmptyText, asks ? s.emptyText + kAbsentHere : s.emptyText);
    openWindow(s.formClass, ctx);
}

// Two ways lead here: a button with its own tag, and a double click in the inspection list, which
// announces itself through Global.ID_PR_OB.
void ObjectCardLogic::launchInspection(int buttonTag, int page, const QString& sender)
{
    using namespace launch_option;
    Global.my_flag = false;
    // 21 to 24 means a particular inspection was double-clicked; subtracting 20 gives the kind, so
    // 22 becomes 2. The global then holds 1 to 4, outside this range, and the next button press
    // uses its own tag again.
    if (Global.ID_PR_OB >= 21 && Global.ID_PR_OB <= 24) {
        Global.my_flag = true;
        Global.ID_PR_OB = quint8(Global.ID_PR_OB - 20);
    } else {
        Global.ID_PR_OB = quint8(buttonTag);
    }
    const int kind = Global.ID_PR_OB;
    // Also keeps the index below within the four entries of the array.
    if (kind == 0 || kind >= 5) {
        ui::messages().error(QStringLiteral("Не могу распознать нажатую кнопку. Имя компонента=") + sender,
                             QStringLiteral("Ошибка"));
        Global.my_flag = false;
        return;
    }
    obj().checkBrowse();
    // The order must follow the kinds 1 to 4, because kind - 1 is the index.
    const Launcher which[] = {Launcher::Planned, Launcher::ControlOfOrder, Launcher::OtherUnplanned,
                              Launcher::FireInquiry};
    const LauncherSpec& s = launcherSpec(which[kind - 1]);
    {
        // The block limits the context's life: Tag and the supervision are restored before the
        // inspection list is read again.
        LaunchContext context(true, true, pageSupervision(page));
        // Hands over the key of the double-clicked inspection so the window can go to it; a button
        // press leaves the global as it was.
        if (Global.my_flag && currentRasp_->isOpen() && currentRasp_->recNo() >= 0)
            Global.ppr_result_uni = currentRasp_->field(QStringLiteral("UNI")).asInt();
        OpenContext ctx;
        ctx.caption = inspectionCaption(kind, Global.typ_nadzor);
        ctx.sender = sender;
        // Carries the kind, since all four open the same window class.
        ctx.formTag = kind;
        ctx.options.insert(kObjectCard, true);
        ctx.options.insert(kPage, page);
        ctx.options.insert(kDataset, s.dataset);
        ctx.options.insert(kLastRow, false); // the window stands on the inspection itself
        ctx.options.insert(kEmpty, empty_rule::kAsk);
        ctx.options.insert(kEmptyText, s.emptyText + kAbsentHere);
        try {
            openWindow(s.formClass, ctx);
        } catch (...) {
            // The context cleans up its own globals by itself, but this flag is not part of it and
            // would otherwise stay set for the next launch.
            Global.my_flag = false;
            throw;
        }
    }
    Global.my_flag = false;
    // The window may have added or finished an inspection, so the page's list is read again.
    // Without a kind the object has no key to search by.
    if (page >= kPageGpn && page <= kPageChs && !codIdent().isEmpty())
        openInspectionList(page);
}

void ObjectCardLogic::inspectionDoubleClicked(int page)
{
    if (!currentRasp_->isOpen() || currentRasp_->recNo() < 0)
        return;
    // Turns the stored type into the double-click codes: 1, 2 and 8 become 21, 22 and 24, and
    // everything else 23. Type 8 thus reaches launchInspection as 24 and opens as kind 4, the fire
    // inquiry.
    switch (currentRasp_->field(QStringLiteral("TIP_P")).asInt()) {
    case 1:
        Global.ID_PR_OB = 21;
        break;
    case 2:
        Global.ID_PR_OB = 22;
        break;
    case 8:
        Global.ID_PR_OB = 24;
        break;
    default:
        Global.ID_PR_OB = 23;
        break;
    }
    // The button tag 1 has no effect here, because a code from 21 to 24 takes precedence over it.
    launchInspection(1, page, QStringLiteral("BtnPlanned"));
}

void ObjectCardLogic::launchSubObjects()
{
    // The sub-objects are found by district and COD_IDENT, so without a kind there is nothing to
    // select by.
    if (codIdent().isEmpty()) {
        ui::messages().error(kNoKindForWater, QStringLiteral("Ошибка"));
        return;
    }
    obj().checkBrowse();
    reopen(dm_.ds(QStringLiteral("POD_OBJ")), QStringLiteral("select * from POD_OBJ where id_raion=:p1 and cod_ident=:p2"),
           {{QStringLiteral("p1"), idRaion()}, {QStringLiteral("p2"), codIdent()}});
    ChooseSubObject(nullptr);
}

void ObjectCardLogic::launchWaterSupply(int page)
{
    using namespace launch_option;
    // Works without a LaunchContext, so neither Tag nor the supervision changes for this window.
    const LauncherSpec& s = launcherSpec(Launcher::WaterSupply);
    if (codIdent().isEmpty()) {
        ui::messages().error(kNoKindForWater, QStringLiteral("Ошибка"));
        return;
    }
    // Checked before anything is appended, so that no row is created which the user could not then
    // open.
    if (!hasWindowOpener(s.formClass)) {
        notAvailable(s.caption);
        return;
    }
    obj().checkBrowse();
    db::Dataset& v = dm_.ds(QStringLiteral("VODOPR"));
    bool appended = false;
    if (!v.isOpen() || v.isEmpty()) {
        if (!AskNewChildRecord(s.emptyText + kAbsentHere))
            return;
        // A closed dataset is opened on this object first, since a row can't be appended to it
        // otherwise.
        if (!v.isOpen())
            reopenWaterSupply();
        v.checkBrowse();
        // The object's one water-supply row.
        v.append();
        // The district and object code are what reopenWaterSupply selects by; without them the new
        // row would not be found again.
        v.field(kIdRaion) = idRaion();
        v.field(kObjctCod) = obj().value(kObjctCod);
        v.field(kCodIdent) = codIdent();
        v.field(QStringLiteral("VODOPROV")) = 1;
        v.field(QStringLiteral("ISPR")) = 0;
        v.field(QStringLiteral("OBSLUJ")) = 0;
        // Stored before the window opens, so the row remains even if the user closes the window
        // without entering anything.
        v.post();
        appended = true;
    }
    OpenContext ctx;
    ctx.caption = s.caption;
    ctx.options.insert(kObjectCard, true);
    ctx.options.insert(kPage, page);
    ctx.options.insert(kDataset, s.dataset);
    // By now a row exists, so the window has no reason to ask again; kNewRecord tells it whether
    // that row was just created.
    ctx.options.insert(kEmpty, empty_rule::kShow);
    ctx.options.insert(kNewRecord, appended);
    openWindow(s.formClass, ctx);
}

} // namespace objects
