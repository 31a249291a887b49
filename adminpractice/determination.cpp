/*
 * Edits the determinations kept in the current case row and its companion row. A determination has
 * no row of its own: setting its issue dates on opening brings it into being, and clearing them
 * deletes it. DeterminationLogic holds only the card and a kind number, reaches the datasets
 * through the card, and passes the hearing place and entity work to free functions that need just
 * the card. Those append a companion row when the case has none and put it into edit before
 * writing the hearing place.
 */
#include "adminpractice/determination.h"

#include "adminpractice/admcase.h"
#include "adminpractice/caselink.h"
#include "platform/db/dataset.h"
#include "platform/ui/messages.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "shell/mainlogic.h"
#include "shell/pickers.h"

namespace adminpractice {

namespace {

void editRow(db::Dataset& d)
{
    if (!d.editing())
        d.edit();
}

// The column name is joined into the SQL because a parameter cannot stand for a name, so pass only
// literals. A department not found gives a null value, which hearingInOwnDepartment stores as
// empty text.
QVariant readDepartment(TDataModule1& dm, const char* column)
{
    db::Statement q(dm.IBDatabase_main, dm.IBTransaction1,
                    QStringLiteral("select ") + QString::fromLatin1(column) + QStringLiteral(" from DISP_RAION where COD=:C"));
    q.setParam(QStringLiteral("C"), Global.id_raion);
    q.execute();
    const QVariant v = q.eof() ? QVariant() : q.value(0);
    q.close();
    return v;
}

} // namespace

// Keeps a reference, so the card must outlive this object.
DeterminationLogic::DeterminationLogic(AdmCaseLogic& card, int tag) : card_(card), tag_(tag) {}

db::Dataset& DeterminationLogic::cases() const { return card_.cases(); }
db::Dataset& DeterminationLogic::companion() const { return card_.companion(); }

QString DeterminationLogic::tabCaption(int tag)
{
    switch (tag) {
    case 1:
        return QStringLiteral("Определение о возбуждении адм. дела");
    case 2:
        return QStringLiteral("Определение об истребовании сведений");
    case 3:
        return QStringLiteral("Определение о назначении времени и места рассмотрения");
    case 4:
        return QStringLiteral("Определение о передаче дела на рассмотрение по подведомственности");
    case 5:
        return QStringLiteral("Определение о назначении экспертизы");
    default:
        return {};
    }
}

QStringList DeterminationLogic::issueDates(int tag)
{
    switch (tag) {
    case 1:
        return {QStringLiteral("OP_DAT_V1")};
    case 2:
        return {QStringLiteral("OP_DAT_V2")};
    case 3:
        return {QStringLiteral("OP_DAT_V3_1"), QStringLiteral("OP_DAT_V3")};
    case 4:
        return {QStringLiteral("OP_DAT_V4")};
    case 5:
        return {QStringLiteral("OP_DAT_V5")};
    default:
        return {};
    }
}

void DeterminationLogic::show(const QDate& today)
{
    db::Dataset& c = cases();
    if (!c.isOpen() || c.isEmpty())
        return;
    editRow(c);
    const QStringList dates = issueDates(tag_);
    // Only the first column is tested. For kind 3 that is OP_DAT_V3_1, and when it is null both
    // dates get today; once set, it survives reopening.
    if (!dates.isEmpty() && c.field(dates.first()).isNull())
        for (const QString& f : dates)
            c.field(f) = today;
    if (tag_ == 1 || tag_ == 4)
        courtCheck();
}

bool DeterminationLogic::courtCheck()
{
    db::Dataset& c = cases();
    const int kind = c.field(QStringLiteral("TIP_O")).asInt();
    const int article = c.field(QStringLiteral("COD_N")).asInt();
    // Article 5 with kind 3 is asked about, with kind 11 it is not. A yes makes the kind 10, so
    // the next opening stays silent; after a no the question returns.
    if (kind == 10 || kind == 11 || kind == 12 || (article != 5 && article != 75))
        return false;
    if (ui::messages().question(kCourtQuestion, QStringLiteral("Внимание!!!"), ui::Icon::Information)) {
        editRow(c);
        c.field(QStringLiteral("TIP_O")) = 10;
    }
    return true;
}

bool DeterminationLogic::deleteDetermination()
{
    if (!ui::messages().question(kDeleteDetermination, QStringLiteral("Удаление")))
        return false;
    db::Dataset& c = cases();
    editRow(c);
    // An empty companion is left empty: no row is appended for a deletion.
    if (companion().isOpen() && !companion().isEmpty())
        editRow(companion());
    for (const QString& f : issueDates(tag_))
        c.field(f).clear();
    return true;
}

db::Dataset& editCompanion(AdmCaseLogic& card)
{
    db::Dataset& d = card.companion();
    // editRow follows in either case, so the caller can write fields whether the row is new or was
    // there before.
    if (d.isEmpty())
        card.NEW_DELO();
    editRow(d);
    return d;
}

void chooseHearingAuthority(AdmCaseLogic& card)
{
    const WindowChoice choice = askChoice(QStringLiteral("TInput_organiz_form"), QStringLiteral("Окно ввода организации"));
    // Left before editCompanion, so a cancelled choice appends no row and starts no edit.
    if (!choice.chosen())
        return;
    db::Dataset& d = editCompanion(card);
    d.field(QStringLiteral("OP_AGS_VEDOM")) = choice.row.value(QStringLiteral("FULL_NAME")).toString().left(500);
    d.field(QStringLiteral("MEST_RASSM_ADR")) = choice.row.value(QStringLiteral("ADR")).toString().left(100);
    d.field(QStringLiteral("AGS_VEDOM_UNI")) = choice.row.value(QStringLiteral("UNI"));
}

void chooseHearingOfficial(AdmCaseLogic& card)
{
    db::Dataset& d = card.companion();
    // Reads the companion directly, not through editCompanion, so a refusal appends no row. An
    // authority name typed by hand is not enough: the officials are looked up by its number.
    if (d.isEmpty() || d.field(QStringLiteral("AGS_VEDOM_UNI")).asInt() == 0) {
        ui::messages().information(kChooseAuthority, QStringLiteral("Внимание"));
        return;
    }
    const WindowChoice choice =
        askChoice(QStringLiteral("Tvibor_fio_ved_form"), QStringLiteral("Должностные лица"),
                  {{kAuthorityOption, d.field(QStringLiteral("AGS_VEDOM_UNI")).value()},
                   {kAuthorityRaionOption, d.field(QStringLiteral("ID_RAION")).value()}});
    if (!choice.chosen())
        return;
    editCompanion(card).field(QStringLiteral("OP_AGS_FIO_VED")) =
        choice.row.value(QStringLiteral("FIO")).toString().left(50);
}

void hearingInOwnDepartment(AdmCaseLogic& card, bool clearAuthority)
{
    const QVariant name = readDepartment(card.dm(), "NAME");
    const QVariant address = readDepartment(card.dm(), "ADRES");
    db::Dataset& d = editCompanion(card);
    d.field(QStringLiteral("OP_AGS_VEDOM")) = name.toString().left(500);
    d.field(QStringLiteral("MEST_RASSM_ADR")) = address.toString().left(100);
    // The inspector comes from the case row, the name and address from the department in
    // Global.id_raion.
    d.field(QStringLiteral("OP_AGS_FIO_VED")) = card.cases().field(QStringLiteral("FAM")).asString().left(50);
    // With the number gone, chooseHearingOfficial refuses until an authority is chosen again.
    if (clearAuthority)
        d.field(QStringLiteral("AGS_VEDOM_UNI")).clear();
}

void pickCaseEntity(AdmCaseLogic& card, int context)
{
    // The picker gets the companion dataset as its target, so a row has to exist first.
    if (card.companion().isEmpty())
        card.NEW_DELO();
    pickers::OrganisationRequest r;
    r.context = context;
    r.target = &card.companion();
    const std::optional<int> tag = pickers::pickOrganisation(r);
    // No tag, or one below 100, skips the copy into the case.
    if (tag && *tag >= 100)
        card.ADMDELO_ORG(true);
}

void copyFromOtherCase(int mode)
{
    OpenContext ctx;
    ctx.caption = QStringLiteral("Информация из другого ДАП");
    ctx.formTag = mode;
    openWindow(QStringLiteral("Tinformation_copy_Form"), ctx);
}

void DeterminationLogic::chooseAuthority() { chooseHearingAuthority(card_); }
void DeterminationLogic::chooseOfficial() { chooseHearingOfficial(card_); }
void DeterminationLogic::ownDepartment() { hearingInOwnDepartment(card_, false); }
void DeterminationLogic::registerCopy() { card_.ADMDELO_ORG(false); }
void DeterminationLogic::otherEntity() { pickCaseEntity(card_, 12); }
// The qualified name reaches the free function; unqualified, the call would find this method and
// recurse without end.
void DeterminationLogic::copyFromOtherCase(int mode) { adminpractice::copyFromOtherCase(mode); }

} // namespace adminpractice
