/*
 * Keeps the planned inspections of one object or sub-object and carries out the changes its window
 * asks for. The constructor opens two reference lists and then reads the planned and the conducted
 * inspections, both picked through the link table by one common condition. The planned list is the
 * data module's shared dataset, so its position and pending edits are visible outside this class.
 * newRecord() reads both lists again, while dateLeft() and deleteCurrent() work on the current
 * planned row. close() comes last, as it posts the pending edit and closes the lists.
 */
#include "inspections/plannedwork.h"

#include "inspections/actsshared.h"
#include "inspections/inspectioncardlogic.h"
#include "platform/ui/messages.h"
#include "shell/clock.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "shell/objectcard.h"
#include "shell/routines.h"

namespace inspections {

namespace {

const QString kProv = QStringLiteral("PROV_OBS");

// The row's inspections: linked to the object, of its own sub-object (or of
// none for the object's own row).
const QString kOfRow = QStringLiteral(
    " where P.ID_RAION=:D and P.UNI in (select K.UNI_PROVERKA from OB_PROV_TO_OBJCT K where K.ID_RAION=:D and "
    "K.COD_IDENT=:C) and coalesce(P.POD_OBJ,'')=:X");

} // namespace

PlannedWorkLogic::PlannedWorkLogic(TDataModule1& dm, PlanningRow row) : dm_(dm), row_(std::move(row))
{
    conducted_ = std::make_unique<db::Dataset>(dm.IBDatabase_main, dm.IBTransaction1, QStringLiteral("IBQuery1"));
    conducted_->setReadOnly(true);
    kinds_ = std::make_unique<db::Dataset>(dm.IBDatabase_main, dm.IBTransaction1, QStringLiteral("IBQuery2"));
    kinds_->setReadOnly(true);
    // newRecord() gives kind 1 and supervision 1, so both of its defaults are found in these short
    // lists.
    kinds_->setSelectSql(QStringLiteral("select * from MASTER where UNICOD in (1,2) order by UNICOD"));
    kinds_->open();
    kinds_->fetchAll();
    supervisions_ = std::make_unique<db::Dataset>(dm.IBDatabase_main, dm.IBTransaction1, QStringLiteral("IBQuery3"));
    supervisions_->setReadOnly(true);
    supervisions_->setSelectSql(
        QStringLiteral("select UNICOD, NAME from AGS_TYP_NADZOR where UNICOD in (1,2,3) order by UNICOD"));
    supervisions_->open();
    supervisions_->fetchAll();
    openObjectInspections();
}

PlannedWorkLogic::~PlannedWorkLogic() = default;

db::Dataset& PlannedWorkLogic::planned() const { return dm_.ds(kProv); }

void PlannedWorkLogic::openObjectInspections()
{
    // newRecord() stores a null POD_OBJ for the object itself; the coalesce() in the condition
    // lets that null be compared with an empty X.
    const QVariantMap params{{QStringLiteral("D"), row_.raion},
                             {QStringLiteral("C"), row_.code},
                             {QStringLiteral("X"), row_.subObject}};
    // The two lists can overlap. An inspection with DAT_P and DAT_BEG filled but DAT_F null meets
    // both conditions and stands in each; once DAT_F is set it leaves the planned one.
    reopen(planned(),
           QStringLiteral("select P.*, T.NAME as TYP_NADZOR_NAME from PROV_OB P"
                          " left join AGS_TYP_NADZOR T on T.UNICOD=P.TYP_NADZOR") +
               kOfRow + QStringLiteral(" and P.DAT_P is not null and P.DAT_F is null order by P.DAT_P, P.UNI"),
           params);
    // The joins are left joins, so an inspection with an unknown kind, category or supervision
    // still shows. A PERIOD other than 2, 3 or 5 gives a null PRD.
    reopen(*conducted_,
           QStringLiteral("select P.NOM, P.DAT_BEG, P.DAT_OTKAZ, P.DAT_F, E.NAME as TYP_NADZOR, B.NAME2, V.NAME, "
                          "case V.PERIOD when 2 then 'один раз в 2 года' when 3 then 'один раз в 3 года' "
                          "when 5 then 'один раз в 5 лет' end as PRD from PROV_OB P"
                          " left join OBJCT C on ") +
               oneObjectCard(QStringLiteral("C"), QStringLiteral("P.ID_RAION"), QStringLiteral(":C")) +
               QStringLiteral(" left join MASTER B on B.UNICOD=P.TIP_P"
                          " left join AGS_VAG V on V.COD=C.VAGN"
                          " left join AGS_TYP_NADZOR E on E.UNICOD=P.TYP_NADZOR") +
               kOfRow +
               QStringLiteral(" and (P.DAT_BEG is not null or P.DAT_OTKAZ is not null) order by P.DAT_BEG, P.UNI"),
           params);
    conducted_->fetchAll();
    if (!conducted_->isEmpty())
        conducted_->last();
}

// The category belongs to the object but is read from a conducted row, so without conducted
// inspections it is empty even if the object has one. period() behaves alike.
QString PlannedWorkLogic::category() const
{
    return hasCurrentRow(*conducted_) && !conducted_->isEmpty() ? conducted_->value(QStringLiteral("NAME")).toString()
                                                                : QString();
}

QString PlannedWorkLogic::period() const
{
    return hasCurrentRow(*conducted_) && !conducted_->isEmpty() ? conducted_->value(QStringLiteral("PRD")).toString()
                                                                : QString();
}

qint64 PlannedWorkLogic::newRecord()
{
    db::Dataset& p = planned();
    p.checkBrowse();
    // Keys first: a failed request stops here, before anything is written.
    const qint64 uni = dm_.NextGenId(QStringLiteral("GEN_PROV_OB_ID"));
    const qint64 link = dm_.NextGenId(QStringLiteral("GEN_OB_PROV_TO_OBJCT"));
    // Read once, so that DAT_P and NOM_GOD agree even when midnight of 31 December passes in
    // between.
    const QDate today = appclock::today();
    try {
        // The link must stand or fall with the inspection: the lists find inspections only through
        // OB_PROV_TO_OBJCT, so one without a link would never show.
        dm_.inWriteTransaction([&](db::Transaction& t) {
            withoutScrollCheck(p, [&] { p.append(); });
            p.field(QStringLiteral("ID_RAION")) = row_.raion;
            p.field(QStringLiteral("UNI")) = uni;
            p.field(QStringLiteral("COD_IDENT")) = row_.code;
            p.field(QStringLiteral("DAT_P")) = today;
            p.field(QStringLiteral("NOM_GOD")) = today.year();
            p.field(QStringLiteral("TIP_P")) = 1;
            p.field(QStringLiteral("KOL_D")) = 1;
            p.field(QStringLiteral("NTO")) = QStringLiteral("N");
            p.field(QStringLiteral("DOCUMENTAR")) = QStringLiteral("N");
            p.field(QStringLiteral("POD_OBJ")) = row_.subObject.isEmpty() ? QVariant() : QVariant(row_.subObject);
            p.field(QStringLiteral("TYP_NADZOR")) = 1;
            p.field(QStringLiteral("FAM")) = Global.who_rab;
            p.post();
            db::Statement st(dm_.IBDatabase_main, t,
                             QStringLiteral("insert into OB_PROV_TO_OBJCT (ID_RAION, UNI, UNI_PROVERKA, COD_IDENT) "
                                            "values (:R, :L, :U, :C)"));
            st.setParam(QStringLiteral("R"), row_.raion);
            st.setParam(QStringLiteral("L"), link);
            st.setParam(QStringLiteral("U"), uni);
            st.setParam(QStringLiteral("C"), row_.code);
            st.execute();
            st.close();
        });
    } catch (...) {
        // Still in Insert means the new row was never posted, and cancel() drops it. If the link
        // failed after post(), the state has moved on and the list has to be read again. The error
        // then goes on to the caller.
        if (p.state() == db::DataSetState::Insert)
            p.cancel();
        else // in the list, not in the database
            withoutScrollCheck(p, [&] { p.refresh(); });
        throw;
    }
    // Read again with the name of its supervision type.
    openObjectInspections();
    // Reopening loses the position, so the new row is found again by its key.
    p.locate(QStringLiteral("UNI"), uni);
    return uni;
}

void PlannedWorkLogic::dateLeft()
{
    db::Dataset& p = planned();
    if (!hasCurrentRow(p) || p.isEmpty())
        return;
    if (p.editing())
        p.post();
    const QDate d = p.value(QStringLiteral("DAT_P")).toDate();
    // Moving DAT_P from 20.12.2024 to 15.01.2025 turns NOM_GOD from 2024 into 2025 and leaves the
    // row in edit. An empty date changes nothing.
    if (d.isValid() && d.year() != p.value(QStringLiteral("NOM_GOD")).toInt()) {
        p.edit();
        p.field(QStringLiteral("NOM_GOD")) = d.year();
    }
}

bool PlannedWorkLogic::deleteCurrent()
{
    db::Dataset& p = planned();
    if (!hasCurrentRow(p) || p.isEmpty()) {
        ui::messages().spravka(QStringLiteral("Нет данных для удаления!"));
        // An open but empty list answers true although nothing was deleted; a closed one answers
        // false.
        return p.isOpen() && p.isEmpty();
    }
    if (p.editing())
        p.post();
    deleteInspectionWithDependants(dm_, p);
    return p.isEmpty();
}

void PlannedWorkLogic::close()
{
    db::Dataset& p = planned();
    if (p.isOpen() && p.editing())
        p.post();
    p.close();
    // This shared list is closed although this class did not open it, so whoever needs it next has
    // to open it again. An error in the post above leaves everything open.
    db::Dataset& tipP = dm_.ds(QStringLiteral("IBQTIP_P"));
    if (tipP.isOpen())
        tipP.close();
    conducted_->close();
    kinds_->close();
    supervisions_->close();
}

} // namespace inspections
