/*
 * Gives the planning tests a database and process state they can predict, and helpers that write
 * the rows a test needs straight into the tables. Set-up redirects HOME, the clock, the Global
 * values and the open-file hook; tear-down restores HOME and the hook and drops the clock around
 * the base fixture's own steps. A test fills an ObjectSpec or PlanInspection, changes only the
 * fields it is about and passes it to addObject or plan. Objects, sub-objects, streets and
 * organisations draw their keys from one rising counter; inspections and their link rows draw from
 * the inherited nextUni_.
 */
#pragma once
// The planning tests work in a department of their own (123077, "ОНД
// тестовый") inside the demonstration database, with the clock fixed at
// 12.12.2026, so that what they see is only what they write: objects (each
// with a copied card, tests/support/copiedcards.h), sub-objects, streets,
// organisations and inspections with their links.
#include "documents/datamodule3.h"
#include "platform/office/desktop.h"
#include "shell/clock.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "tests/inspections/acts_fixture.h"
#include "tests/support/copiedcards.h"

#include <QDate>
#include <QFile>
#include <memory>

namespace plantest {

// The digits matter to the printed plans: the tests expect planRegion to take the region "23" out
// of this code.
constexpr int kDep = 123077;
inline const QString kDepName = QStringLiteral("ОНД тестовый");
inline const QDate kToday(2026, 12, 12);

// The defaults describe a listed object that is not archived. An empty inn or realKnd and a zero
// adrCod or npCod are written as NULL, not as an empty or zero value.
struct ObjectSpec {
    QString codIdent;
    QString name = QStringLiteral("Объект");
    QString inn;
    // A QVariant, so that a test can write NULL as well as "N" and "Y"; the window shows an object
    // with NULL here.
    QVariant arj = QStringLiteral("N");
    QString inspek = QStringLiteral("Петренко А.В.");
    QVariant vidOrganiz1;
    int adrCod = 0;
    QString dom = QStringLiteral("1");
    QString realKnd;
    int npCod = 0;
    int raion = kDep;
};

// The defaults describe a scheduled fire-safety inspection that is still open: datF and datOtkaz
// are invalid dates, which plan() stores as NULL.
struct PlanInspection {
    QString codIdent;
    int tipP = 1;
    int typ = 1;
    int nomGod = 2027;
    // Independent of nomGod. A test that sets only a date in 2028 still writes 2027 to NOM_GOD.
    QDate datP = QDate(2027, 3, 10);
    QDate datF;
    QDate datOtkaz;
    QDate datBeg;
    QVariant pod;
    QString fam = QStringLiteral("Петренко А.В.");
    QVariant documentar = QStringLiteral("N");
    int raion = kDep;
    QStringList covers; // further objects of the order
};

class PlanningTest : public acttest::DocumentsTest {
protected:
    void SetUp() override
    {
        savedHome_ = qgetenv("HOME");
        DocumentsTest::SetUp();
        // The new HOME lies under the root of env_, which belongs to the base fixture, so it is
        // set after the base set-up and put back after the base tear-down.
        qputenv("HOME", QFile::encodeName(env_->root() + QStringLiteral("/home")));
        clock_ = std::make_unique<appclock::FixedNow>(kToday);
        Global.id_raion = kDep;
        Global.tip_bd = 1;
        Global.who_rab = QStringLiteral("Петренко А.В.");
        Global.Path_save_doc = QStringLiteral("C:\\GPN\\Docs\\Print");
        addDepartment(kDep, kDepName);
        testing_support::installCopiedCards(dm().IBDatabase_main);
        // The lambda captures this, so the previous hook has to return before the fixture is
        // destroyed. Answering true reports the file as opened, and the recorded path lets a test
        // compare it with the one the plan writer returned.
        previousHook_ = office::setOpenFileHook([this](const QString& path) {
            opened_ << path;
            return true;
        });
    }
    void TearDown() override
    {
        office::setOpenFileHook(previousHook_);
        // Built on dm(), so it is released before the base tear-down runs.
        dm3_.reset();
        clock_.reset();
        // Global outlives a single test; values left here would be seen by the next one.
        Global.Tag = 0;
        Global.typ_nadzor = 0;
        Global.tip_bd = 0;
        Global.Path_save_doc.clear();
        DocumentsTest::TearDown();
        qputenv("HOME", savedHome_);
    }
    // Creates the module on the first call and returns the same one until TearDown.
    TDataModule3& dm3()
    {
        if (!dm3_)
            dm3_ = std::make_unique<TDataModule3>(dm());
        return *dm3_;
    }
    // The fixed address and head's name are expected word for word by the tests of the printed
    // plans.
    void addDepartment(int cod, const QString& name)
    {
        exec(QStringLiteral("insert into DISP_RAION (COD, NAME, FULL_NAME, ADRES, FIO_NACH) values (:C, :N, :F, "
                            "'г. Тест, ул. Мира, 1', 'Бондаренко В.А.')"),
             {{QStringLiteral("C"), cod}, {QStringLiteral("N"), name}, {QStringLiteral("F"), name + QStringLiteral(" полный")}});
    }
    // CREATE_YEAR is fixed at 1990, which the plan by organisations prints.
    void addObject(const ObjectSpec& s)
    {
        exec(QStringLiteral("insert into OBJCT (ID_RAION, OBJCT_COD, COD_IDENT, OBJCT_NAME, INN, ARJ, INSPEK, "
                            "VID_ORGANIZ1, ADR_COD, DOM, REAL_KND, NP_COD, NADZOR_GPN, CREATE_YEAR) values (:R, :O, :C, "
                            ":N, :INN, :ARJ, :I, :V, :A, :D, :K, :NP, 'Y', 1990)"),
             {{QStringLiteral("R"), s.raion},
              {QStringLiteral("O"), ++nextObject_},
              {QStringLiteral("C"), s.codIdent},
              {QStringLiteral("N"), s.name},
              {QStringLiteral("INN"), s.inn.isEmpty() ? QVariant() : QVariant(s.inn)},
              {QStringLiteral("ARJ"), s.arj},
              {QStringLiteral("I"), s.inspek},
              {QStringLiteral("V"), s.vidOrganiz1},
              {QStringLiteral("A"), s.adrCod == 0 ? QVariant() : QVariant(s.adrCod)},
              {QStringLiteral("D"), s.dom},
              {QStringLiteral("K"), s.realKnd.isEmpty() ? QVariant() : QVariant(s.realKnd)},
              {QStringLiteral("NP"), s.npCod == 0 ? QVariant() : QVariant(s.npCod)}});
    }
    void addSubObject(const QString& codIdent, const QString& key, int raion = kDep)
    {
        exec(QStringLiteral("insert into POD_OBJ (ID_RAION, UNI, COD_IDENT, XAR_STREET, NAME) values (:R, :U, :C, :X, :N)"),
             {{QStringLiteral("R"), raion},
              {QStringLiteral("U"), ++nextObject_},
              {QStringLiteral("C"), codIdent},
              {QStringLiteral("X"), key},
              {QStringLiteral("N"), QStringLiteral("Корпус ") + key}});
    }
    // A street row; several rows of one code give the lowest UNI first.
    void addStreet(int adrCod, const QString& name, const QString& abr = QStringLiteral("ул"), int uni = 0)
    {
        exec(QStringLiteral("insert into NADR (ADMRN_COD, UNI, ADR_COD, ABR, ADR_NAME, INFOM_UT, KLADR_INDEX, OCATD) "
                            "values (:R, :U, :A, :B, :N, 'г. Тест', '350000', '03401000000')"),
             {{QStringLiteral("R"), kDep},
              {QStringLiteral("U"), uni == 0 ? ++nextObject_ : uni},
              {QStringLiteral("A"), adrCod},
              {QStringLiteral("B"), abr},
              {QStringLiteral("N"), name}});
    }
    void addOrganisation(const QString& inn, const QString& name, int raion = kDep, int vid = 1)
    {
        exec(QStringLiteral("insert into OB_ORGANIZ (ID_RAION, COD, NAME, INN, OGRN, VID, DAT_REG, FIO_RUK, NAME_RUK, "
                            "OTCH_RUK) values (:R, :C, :N, :I, '1022300000000', :V, '2001-02-03', 'Иванов', 'Иван', "
                            "'Иванович')"),
             {{QStringLiteral("R"), raion},
              {QStringLiteral("C"), ++nextObject_},
              {QStringLiteral("N"), name},
              {QStringLiteral("I"), inn},
              {QStringLiteral("V"), vid}});
    }
    static QVariant day(const QDate& d) { return d.isValid() ? QVariant(d) : QVariant(); }
    // An inspection with its link rows; returns its UNI.
    int plan(const PlanInspection& s)
    {
        // Link rows use the same counter: an inspection with one further object takes n for
        // itself, then n+1 and n+2 for its two links.
        const int uni = ++nextUni_;
        exec(QStringLiteral("insert into PROV_OB (ID_RAION, UNI, COD_IDENT, TIP_P, TYP_NADZOR, NOM_GOD, DAT_P, DAT_F, "
                            "DAT_OTKAZ, DAT_BEG, POD_OBJ, FAM, KOL_D, DOCUMENTAR) values (:R, :U, :C, :T, :N, :G, :P, "
                            ":F, :O, :B, :POD, :FAM, 15, :DOC)"),
             {{QStringLiteral("R"), s.raion},
              {QStringLiteral("U"), uni},
              {QStringLiteral("C"), s.codIdent},
              {QStringLiteral("T"), s.tipP},
              {QStringLiteral("N"), s.typ},
              {QStringLiteral("G"), s.nomGod},
              {QStringLiteral("P"), day(s.datP)},
              {QStringLiteral("F"), day(s.datF)},
              {QStringLiteral("O"), day(s.datOtkaz)},
              {QStringLiteral("B"), day(s.datBeg)},
              {QStringLiteral("POD"), s.pod},
              {QStringLiteral("FAM"), s.fam},
              {QStringLiteral("DOC"), s.documentar}});
        // The inspection's own object is linked too, so an inspection without covers still has one
        // link row.
        QStringList objects{s.codIdent};
        objects << s.covers;
        for (const QString& c : objects)
            exec(QStringLiteral("insert into OB_PROV_TO_OBJCT (ID_RAION, UNI, UNI_PROVERKA, COD_IDENT) values (:R, :L, "
                                ":U, :C)"),
                 {{QStringLiteral("R"), s.raion}, {QStringLiteral("L"), ++nextUni_}, {QStringLiteral("U"), uni},
                  {QStringLiteral("C"), c}});
        return uni;
    }

    std::unique_ptr<TDataModule3> dm3_;
    std::unique_ptr<appclock::FixedNow> clock_;
    QStringList opened_;
    office::OpenFileHook previousHook_;
    QByteArray savedHome_;
    int nextObject_ = 50000;
};

} // namespace plantest
