// A prescription and the inspection planned to control it, as two inspectors
// on one database meet them: the control inspection is stored only while its
// prescription is, the prescription is deleted only while no control
// inspection names it at the moment of its own write, and a stored inspection
// is pointed only at a stored prescription.
#include "inspections/prescriptions.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "tests/inspections/acts_fixture.h"

using namespace acttest;
using inspections::PrescriptionsLogic;

namespace {

const QString kPrescriptionGone =
    QStringLiteral("Предписание, к которому относится запись, удалил другой пользователь. Запись не сохранена.");

class PrescriptionOwnership : public DocumentsTest {
protected:
    std::unique_ptr<PrescriptionsLogic> open(int inspection)
    {
        openInspection(inspection);
        Global.Tag = 5;
        auto logic = std::make_unique<PrescriptionsLogic>(dm());
        logic->RANGE_ZAP();
        return logic;
    }
    // Rows as another user sees them.
    qint64 rows(const QString& sql, const QVariantMap& params)
    {
        return testing_support::seenElsewhere(dm(), sql, params).toLongLong();
    }
    qint64 controlling(int prescription)
    {
        return rows(QStringLiteral("select count(*) from PROV_OB where ID_RAION=:R and UNI_PREDP=:P"),
                    {{QStringLiteral("R"), kOwn}, {QStringLiteral("P"), prescription}});
    }
    qint64 prescriptionStored(int prescription)
    {
        return rows(QStringLiteral("select count(*) from OB_PREDP where ID_RAION=:R and UNI=:P"),
                    {{QStringLiteral("R"), kOwn}, {QStringLiteral("P"), prescription}});
    }
    void deletePrescriptionElsewhere(int prescription)
    {
        testing_support::writtenElsewhere(dm(),
                                          {QStringLiteral("delete from AGS_WORK where ID_RAION=:R and PREDP=:P"),
                                           QStringLiteral("delete from OB_PREDP where ID_RAION=:R and UNI=:P")},
                                          {{QStringLiteral("R"), kOwn}, {QStringLiteral("P"), prescription}});
    }
    // What the user was told: a message box, or the window guard's message of what was thrown.
    QStringList told(const std::function<void()>& step)
    {
        QStringList out;
        try {
            step();
        } catch (const db::Abort&) {
        } catch (const db::Error& e) {
            out << e.message();
        }
        return out << warnings() << errors() << questions();
    }
};

// While "Запланировать внеплановую проверку по контролю предписания?" is up,
// another user deletes the prescription: "Да" stores no control inspection
// (nor a row of its object) and says why.
TEST_F(PrescriptionOwnership, NoControlInspectionOfAPrescriptionDeletedWhileAsked)
{
    const int insp = addInspection({});
    const int predp = addPrescription(insp, {{QStringLiteral("KOL_M"), 0},
                                             {QStringLiteral("DAT_VIEP"), QDate::currentDate().addDays(10)}});
    auto logic = open(insp);
    const QVariantMap own{{QStringLiteral("R"), kOwn}};
    const qint64 inspections = rows(QStringLiteral("select count(*) from PROV_OB where ID_RAION=:R"), own);
    const qint64 covered = rows(QStringLiteral("select count(*) from OB_PROV_TO_OBJCT where ID_RAION=:R"), own);
    answer({true});
    messages().whileAsked = [&] { deletePrescriptionElsewhere(predp); };
    const QStringList said = told([&] { logic->exitClicked(); });
    EXPECT_TRUE(said.contains(kPrescriptionGone)) << said.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(questions(), QStringList{inspections::kOfferControl});
    EXPECT_EQ(controlling(predp), 0);
    EXPECT_EQ(rows(QStringLiteral("select count(*) from PROV_OB where ID_RAION=:R"), own), inspections);
    EXPECT_EQ(rows(QStringLiteral("select count(*) from OB_PROV_TO_OBJCT where ID_RAION=:R"), own), covered);
}

// While "Удалить запись?" is up, another user plans the control inspection of
// the prescription: "Да" is refused in the prescription's own words, and the
// prescription, its measures and the inspection all stay. Asked again, it is
// refused before the question.
TEST_F(PrescriptionOwnership, APrescriptionIsKeptWhenItsControlInspectionCameWhileAsked)
{
    const int insp = addInspection({});
    const int predp = addPrescription(insp, {{QStringLiteral("KOL_M"), 0}});
    addMeasures(predp, 2);
    auto logic = open(insp);
    ASSERT_TRUE(logic->prescriptions().locate(QStringLiteral("UNI"), predp));
    answer({true});
    messages().whileAsked = [&] {
        testing_support::writtenElsewhere(
            dm(),
            {QStringLiteral("insert into PROV_OB (ID_RAION, UNI, COD_IDENT, TIP_P, TYP_NADZOR, UNI_PREDP) values (:R, "
                            "7501, :C, 2, 1, :P)")},
            {{QStringLiteral("R"), kOwn}, {QStringLiteral("C"), kSchool}, {QStringLiteral("P"), predp}});
    };
    EXPECT_FALSE(logic->deleteCurrent());
    EXPECT_EQ(questions(), QStringList{QStringLiteral("Удалить запись?")});
    EXPECT_EQ(spravki(), QStringList{inspections::kControlledByInspection});
    EXPECT_EQ(prescriptionStored(predp), 1);
    EXPECT_EQ(rows(QStringLiteral("select count(*) from AGS_WORK where ID_RAION=:R and PREDP=:P"),
                   {{QStringLiteral("R"), kOwn}, {QStringLiteral("P"), predp}}),
              2);
    EXPECT_EQ(controlling(predp), 1);
    // The window still shows it, and a second try is refused at once.
    EXPECT_EQ(logic->prescriptions().field(QStringLiteral("UNI")).asInt(), predp);
    messages().said.clear();
    messages().whileAsked = nullptr;
    EXPECT_FALSE(logic->deleteCurrent());
    EXPECT_TRUE(questions().isEmpty());
    EXPECT_EQ(spravki(), QStringList{inspections::kControlledByInspection});
    EXPECT_EQ(prescriptionStored(predp), 1);
}

// A stored control inspection pointed at a prescription another user deleted
// is refused and keeps the prescription it had; pointed at a stored one it is
// saved. One whose prescription is gone (an older database) is still loaded
// and saved when something else of it changes.
TEST_F(PrescriptionOwnership, AStoredInspectionIsPointedOnlyAtAStoredPrescription)
{
    const int insp = addInspection({});
    const int kept = addPrescription(insp, {{QStringLiteral("KOL_M"), 0}});
    const int gone = addPrescription(insp, {{QStringLiteral("KOL_M"), 0}});
    const int control = addInspection({.tipP = 2});
    exec(QStringLiteral("update PROV_OB set UNI_PREDP=:P where ID_RAION=:R and UNI=:U"),
         {{QStringLiteral("P"), kept}, {QStringLiteral("R"), kOwn}, {QStringLiteral("U"), control}});
    openInspection(control);
    db::Dataset& p = dm().ds(QStringLiteral("PROV_OBS"));
    const auto storedPrescription = [&] {
        return testing_support::seenElsewhere(dm(),
                                              QStringLiteral("select UNI_PREDP from PROV_OB where ID_RAION=:R and UNI=:U"),
                                              {{QStringLiteral("R"), kOwn}, {QStringLiteral("U"), control}});
    };
    deletePrescriptionElsewhere(gone);

    // Chosen while its list still showed it: refused, the stored values loaded back.
    p.edit();
    p.field(QStringLiteral("UNI_PREDP")) = gone;
    answer({true});
    const QStringList said = told([&] { p.post(); });
    ASSERT_EQ(questions().size(), 1) << said.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(questions().front().startsWith(kPrescriptionGone)) << questions().front().toStdString();
    EXPECT_FALSE(p.editing());
    EXPECT_EQ(p.field(QStringLiteral("UNI_PREDP")).asInt(), kept);
    EXPECT_EQ(storedPrescription().toInt(), kept);

    // Another user deletes the prescription it names, bypassing the program:
    // the inspection is still saved when its purpose changes, naming it as before.
    testing_support::writtenElsewhere(dm(), {QStringLiteral("delete from OB_PREDP where ID_RAION=:R and UNI=:P")},
                                      {{QStringLiteral("R"), kOwn}, {QStringLiteral("P"), kept}});
    messages().said.clear();
    p.edit();
    p.field(QStringLiteral("PRIM")) = QStringLiteral("контроль исполнения");
    EXPECT_NO_THROW(p.post());
    EXPECT_TRUE(questions().isEmpty());
    EXPECT_EQ(testing_support::seenElsewhere(dm(),
                                             QStringLiteral("select PRIM from PROV_OB where ID_RAION=:R and UNI=:U"),
                                             {{QStringLiteral("R"), kOwn}, {QStringLiteral("U"), control}})
                  .toString(),
              QStringLiteral("контроль исполнения"));
    EXPECT_EQ(storedPrescription().toInt(), kept);

    // Pointed at a stored prescription: saved.
    const int other = addPrescription(insp, {{QStringLiteral("KOL_M"), 0}});
    p.edit();
    p.field(QStringLiteral("UNI_PREDP")) = other;
    EXPECT_NO_THROW(p.post());
    EXPECT_EQ(storedPrescription().toInt(), other);
}

} // namespace
