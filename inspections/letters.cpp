/*
 * Selects, creates and completes the rows of outgoing papers, letters and representations, which
 * share the table OB_PRED and are told apart by COD_P. The opening context, taken from Global.Tag
 * at construction, decides whether a row may be created and which owner row it copies its keys
 * from. Range_zap() selects the rows and must have opened the dataset before anything is appended,
 * so NEW_ZAP() calls it when needed. The year GOD is kept in step with the date DAT_S, because
 * caseCondition() uses it to assign a representation to a case.
 */
#include "inspections/letters.h"

#include "inspections/actsshared.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "shell/login.h"
#include "shell/routines.h"

#include <QDate>

namespace inspections {

namespace {

// Ends in "where " so that a condition can follow directly. The left join keeps papers whose kind
// has no entry in AGS_PRED; their AGS_PREDNAME is then null.
const QString kSelectHead = QStringLiteral(
    "select A.*, B.NAME as AGS_PREDNAME from OB_PRED A left join AGS_PRED B on A.COD_P=B.COD where ");

// The condition of a representation of the current case: its department,
// number, supervision type and object. Case numbers restart every year: of
// several cases under one number, a representation is the one's whose year
// is the latest not after the year it was sent in (the earliest case's when
// it was sent before them all). Nothing the representation's card lets the
// user re-point (its inspection, its kind) moves it to another case.
std::optional<Selection> caseCondition(TDataModule1& dm)
{
    db::Dataset& c = dm.ds(QStringLiteral("OB_ADMPR"));
    // Without a current case the condition is false for every row, so the list comes out empty
    // instead of unfiltered.
    if (!hasCurrentRow(c))
        return Selection{QStringLiteral("1=0"), {}};
    Selection s;
    // Take cases of 2019 and 2021 under one number. A paper of 2020 stays with 2019, since 2021 is
    // not <= 2020, and is refused by 2021, since 2019<2021 and 2020<2021. A paper of 2021 goes to
    // the 2021 case, and one of 2018 to the 2019 case. When GOD is null both comparisons are
    // unknown, so no other case can claim the paper.
    s.where = QStringLiteral(
        "A.ID_RAION=:R and A.N_ADM=:N and A.TYP_NADZOR=:T and A.COD_IDENT=:C and not exists (select 1 from "
        "OB_ADMPR X where X.ID_RAION=A.ID_RAION and X.NOM=A.N_ADM and X.TYP_NADZOR=A.TYP_NADZOR and "
        "X.COD_IDENT=A.COD_IDENT and X.UNI<>:U and ((X.NOM_GOD>:Y and X.NOM_GOD<=A.GOD) or (X.NOM_GOD<:Y and "
        "A.GOD<:Y)))");
    s.params = {{QStringLiteral("R"), c.value(QStringLiteral("ID_RAION"))},
                {QStringLiteral("N"), c.value(QStringLiteral("NOM"))},
                {QStringLiteral("T"), c.value(QStringLiteral("TYP_NADZOR"))},
                {QStringLiteral("C"), c.field(QStringLiteral("COD_IDENT")).asString()},
                {QStringLiteral("U"), c.value(QStringLiteral("UNI"))},
                {QStringLiteral("Y"), c.value(QStringLiteral("NOM_GOD"))}};
    return s;
}

} // namespace

// The results are the codes offered by the OUT_ORG list of the representation window, so a new
// addressee has to be added in both places.
std::optional<int> addresseeOfKind(int kind)
{
    switch (kind) {
    case 30:
        return 4;
    case 32:
        return 2;
    case 36:
        return 1;
    case 31:
    case 33:
    case 34:
    case 35:
        return 3;
    default:
        return std::nullopt;
    }
}

// The context is read once, so a later change of Global.Tag does not affect which rows this object
// may create. The two lists are only prepared here; OpenLookups() opens them.
PapersLogic::PapersLogic(TDataModule1& dm, Paper paper) : dm_(dm), paper_(paper), context_(Global.Tag)
{
    kinds_ = std::make_unique<db::Dataset>(dm.IBDatabase_main, dm.IBTransaction1, QStringLiteral("AGS_PRED"));
    kinds_->setSelectSql(paper == Paper::Letter ? QStringLiteral("select * from AGS_PRED where COD>29 order by COD")
                                                : QStringLiteral("select * from AGS_PRED where COD=1"));
    kinds_->setReadOnly(true);
    results_ = std::make_unique<db::Dataset>(dm.IBDatabase_main, dm.IBTransaction1, QStringLiteral("AGS_NEISPR_GIDR"));
    results_->setSelectSql(QStringLiteral("select * from AGS_NEISPR_GIDR order by COD"));
    results_->setReadOnly(true);
}

PapersLogic::~PapersLogic() = default;

QString PapersLogic::caption() const
{
    return paper_ == Paper::Letter ? QStringLiteral("Информационные письма") : QStringLiteral("Представления");
}

db::Dataset& PapersLogic::papers() const
{
    return dm_.ds(paper_ == Paper::Letter ? QStringLiteral("OB_PRED") : QStringLiteral("OB_PREDST"));
}

// NEW_ZAP() relies on this test when it picks the owner: for letters, whatever is not context 5 is
// taken as the current object. A context added here needs its owner chosen there.
bool PapersLogic::canCreate() const
{
    if (paper_ == Paper::Letter)
        return context_ == 5 || context_ == 10;
    return context_ == 60;
}

// Each list is closed first, so calling this with true on open lists reads them anew.
void PapersLogic::OpenLookups(bool open)
{
    for (db::Dataset* d : {kinds_.get(), results_.get()}) {
        d->close();
        if (open) {
            d->open();
            d->fetchAll();
        }
    }
}

void PapersLogic::Range_zap()
{
    const bool letters = paper_ == Paper::Letter;
    // Both papers live in one table; this condition alone keeps letters out of the representations
    // and the reverse.
    const QString kind = letters ? QStringLiteral("COD_P>29") : QStringLiteral("COD_P=1");
    selectDocuments(dm_, letters ? QStringLiteral("OB_PRED") : QStringLiteral("OB_PREDST"), kSelectHead,
                    letters ? QStringLiteral(" order by A.DAT_S") : QString(), [&](int context) {
                        // An empty result means that this paper has no condition of its own for
                        // the context, as with 90; selectDocuments() receives that answer.
                        std::optional<Selection> s;
                        if (letters && (context == 5 || context == 10))
                            s = contextCondition(dm_, context);
                        else if (!letters && context == 60)
                            s = caseCondition(dm_);
                        else if (context == 95 || context == 96)
                            s = contextCondition(dm_, context);
                        // The parts are joined without brackets, so a condition with an "or" at
                        // its top level would escape the kind filter. The one in caseCondition()
                        // keeps its "or" inside brackets.
                        if (s)
                            s->where = kind + QStringLiteral(" and ") + s->where;
                        return s;
                    });
}

void PapersLogic::postIfEditing()
{
    db::Dataset& d = papers();
    if (d.isOpen() && d.editing())
        d.post();
}

void PapersLogic::NEW_ZAP()
{
    if (!canCreate())
        return;
    db::Dataset& d = papers();
    if (!d.isOpen())
        Range_zap();
    d.checkBrowse();
    const QDate today = QDate::currentDate();
    // The owner and the author are settled before the append, so a failure in either leaves no
    // started row behind.
    const bool letters = paper_ == Paper::Letter;
    // The owner row before anything is appended.
    db::Dataset* owner = nullptr;
    if (letters && context_ == 5)
        owner = &currentInspection(dm_);
    else if (letters)
        owner = &dm_.OBJ();
    else
        owner = &dm_.ds(QStringLiteral("OB_ADMPR"));
    if (!hasCurrentRow(*owner))
        throw db::Error(letters && context_ == 10 ? QStringLiteral("Не выбран объект.")
                                                  : QStringLiteral("Нет текущего административного дела."));
    const QString author = RequireAuthor();

    d.append();
    try {
        d.field(QStringLiteral("ID_RAION")) = owner->value(QStringLiteral("ID_RAION"));
        // Representations take their key from the same generator as letters, since both are stored
        // in OB_PRED.
        d.field(QStringLiteral("UNI")) = dm_.NextGenId(QStringLiteral("GEN_OB_PRED_ID"));
        d.field(QStringLiteral("FAM")) = author;
        if (letters) {
            d.field(QStringLiteral("N_VX")) = 4;
            if (context_ == 5) {
                d.field(QStringLiteral("UNI_PROVERKA")) = owner->value(QStringLiteral("UNI"));
                d.field(QStringLiteral("COD_IDENT")) = owner->value(QStringLiteral("COD_IDENT"));
                d.field(QStringLiteral("POD_OBJ")) = owner->value(QStringLiteral("POD_OBJ"));
                d.field(QStringLiteral("TYP_NADZOR")) = owner->value(QStringLiteral("TYP_NADZOR"));
                d.field(QStringLiteral("TIP_O")) = owner->value(QStringLiteral("TIP_P"));
                // A letter from an inspection is dated with the inspection's start, not with
                // today.
                d.field(QStringLiteral("DAT_S")) = owner->value(QStringLiteral("DAT_BEG"));
            } else {
                d.field(QStringLiteral("COD_IDENT")) = owner->value(QStringLiteral("COD_IDENT"));
                d.field(QStringLiteral("DAT_S")) = today;
                if (Global.typ_nadzor != 0)
                    d.field(QStringLiteral("TYP_NADZOR")) = int(Global.typ_nadzor);
            }
        } else {
            const int typ = owner->field(QStringLiteral("TYP_NADZOR")).asInt();
            for (const char* f : {"UNI_PROVERKA", "COD_IDENT", "POD_OBJ", "TIP_O", "TYP_NADZOR"})
                d.field(QString::fromLatin1(f)) = owner->value(QString::fromLatin1(f));
            d.field(QStringLiteral("N_ADM")) = owner->value(QStringLiteral("NOM"));
            d.field(QStringLiteral("DAT_S")) = today;
            d.field(QStringLiteral("COD_P")) = 1;
            // The year passed here is that of DAT_S set just above, so number and date belong to
            // the same year.
            d.field(QStringLiteral("NOM")) = dm_.GetSerialNom(QStringLiteral("ob_pred"), today.year(), typ);
        }
        // Taken from the stored date, not from today: an inspection begun on 28.12.2023 and
        // entered in January 2024 gives GOD 2023. An owner without a start date leaves GOD unset.
        const QDate sent = d.field(QStringLiteral("DAT_S")).asDate();
        if (sent.isValid())
            d.field(QStringLiteral("GOD")) = sent.year();
        d.post();
    } catch (...) {
        d.cancel();
        throw;
    }
}

void PapersLogic::kindLeft()
{
    db::Dataset& d = papers();
    if (!hasCurrentRow(d) || d.isEmpty() || d.field(QStringLiteral("COD_P")).isNull())
        return;
    const std::optional<int> out = addresseeOfKind(d.field(QStringLiteral("COD_P")).asInt());
    if (!d.editing())
        d.edit();
    // A kind without a fixed addressee leaves OUT_ORG as it was; the row is posted either way, so
    // the chosen kind is stored.
    if (out)
        d.field(QStringLiteral("OUT_ORG")) = *out;
    d.post();
}

void PapersLogic::dateLeft()
{
    db::Dataset& d = papers();
    if (!hasCurrentRow(d) || d.isEmpty())
        return;
    const QDate sent = d.field(QStringLiteral("DAT_S")).asDate();
    if (!sent.isValid())
        return;
    // Leaving the date unchanged must not open an edit. A null GOD is tested apart, so that it is
    // always filled. With GOD 2023 and a date of 10.01.2024 the row is edited and stored with
    // 2024.
    if (!d.field(QStringLiteral("GOD")).isNull() && d.field(QStringLiteral("GOD")).asInt() == sent.year())
        return;
    if (!d.editing())
        d.edit();
    d.field(QStringLiteral("GOD")) = sent.year();
    d.post();
}

bool PapersLogic::deleteCurrent() { return DeleteCurrentRecord(&papers()); }

void PapersLogic::chooseInspector()
{
    db::Dataset& d = papers();
    if (!hasCurrentRow(d) || d.isEmpty())
        return;
    ChooseInspector(d, QStringLiteral("FAM"));
    postIfEditing();
}

void PapersLogic::chooseSubObject()
{
    db::Dataset& d = papers();
    if (!hasCurrentRow(d) || d.isEmpty())
        return;
    ChooseSubObject(&d);
    postIfEditing();
}

void PapersLogic::clearSubObject()
{
    db::Dataset& d = papers();
    if (!hasCurrentRow(d) || d.isEmpty())
        return;
    ClearField(d, QStringLiteral("POD_OBJ"));
    postIfEditing();
}

void PapersLogic::inspectionChosen()
{
    db::Dataset& d = papers();
    db::Dataset& list = dm_.ds(QStringLiteral("LIST_OF_PROV_OB"));
    if (!hasCurrentRow(d) || d.isEmpty() || !list.isOpen())
        return;
    // Both key fields are needed to find the inspection. The search moves the list to that row,
    // which CopyObjectKind() then reads; when it is not found, nothing is copied.
    if (list.locate(QStringList{QStringLiteral("ID_RAION"), QStringLiteral("UNI")},
                    QVariantList{d.value(QStringLiteral("ID_RAION")), d.value(QStringLiteral("UNI_PROVERKA"))}))
        CopyObjectKind(d, list);
}

void PapersLogic::closeWindow()
{
    db::Dataset& d = papers();
    // The check runs first: if it raises, neither the papers nor the reference lists have been
    // closed and the window can go on working.
    if (hasCurrentRow(d) && !d.isEmpty())
        dm_.CheckRecord(d);
    postIfEditing();
    d.close();
    OpenLookups(false);
}

} // namespace inspections
