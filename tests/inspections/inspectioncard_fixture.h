#pragma once
// The demonstration department with an identified inspector, the data
// module's handlers installed, and small helpers to seed inspections and read
// the database back.
#include "platform/db/statement.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "shell/handlers.h"
#include "shell/login.h"
#include "shell/mainlogic.h"
#include "tests/documents/fill_fixture.h" // the blank tokens; PrintTo for QString
#include "tests/support/appenv.h"

#include <QDate>
#include <gtest/gtest.h>
#include <memory>

namespace insptest {

constexpr int kRaion = testing_support::AppEnv::kDemoRaion;

// Demo objects (OBJCT_COD -> COD_IDENT).
inline const QString kSchool = QStringLiteral("1721001");       // OBJCT_COD 1, ул. 40-летия победы 92
inline const QString kSchoolPart = QStringLiteral("1721002");   // OBJCT_COD 2, same address, корп. 2
inline const QString kKindergarten = QStringLiteral("1711003"); // OBJCT_COD 3

class CardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        env_ = std::make_unique<testing_support::AppEnv>(true);
        dm_ = &env_->startDataModule();
        installDataModuleHandlers(*dm_);
        LoginLogic l;
        l.activate();
        l.submit(QString::fromLatin1(testing_support::AppEnv::kInspectorPassword)); // Петренко А.В.
        Global.tip_numeric = 2;
    }

    void TearDown() override
    {
        for (const QString& f : registered_)
            unregisterWindowOpener(f);
        env_.reset();
        dm_ = nullptr;
    }

    ui::ScriptedMessages& messages() { return env_->messages(); }
    QStringList spravki() const { return env_->messages().texts(ui::MessageKind::Spravka); }

    void exec(const QString& sql, const QVariantMap& params = {}) { dm_->execWrite(sql, params); }
    // DDL and other statements without parameters.
    void execRaw(const QString& sql) { env_->execRaw(sql); }
    QVariant value(const QString& sql, const QVariantMap& params = {}) { return env_->value(sql, params); }
    qint64 count(const QString& sql, const QVariantMap& params = {}) { return value(sql, params).toLongLong(); }

    // OBJ on a demo object.
    db::Dataset& openObject(int objctCod)
    {
        db::Dataset& obj = dm_->OBJ();
        obj.close();
        obj.setSelectSql(QStringLiteral("select * from OBJCT where ID_RAION=:P1 and OBJCT_COD=:P2"));
        obj.setParam(QStringLiteral("P1"), kRaion);
        obj.setParam(QStringLiteral("P2"), objctCod);
        obj.open();
        return obj;
    }

    // An inspection written straight into the database, with its object on the list.
    struct Seed {
        int uni = 0;
        QString cod = kSchool;
        int tipP = 1;
        int typ = 1;
        QVariant nom;
        QVariant nomGod;
        QVariant datVines;
        QVariant datBeg;
        QVariant datF;
        QVariant famVines;
        QVariant uniPredp;
    };
    void seed(const Seed& s)
    {
        exec(QStringLiteral("insert into PROV_OB (ID_RAION, UNI, COD_IDENT, TIP_P, TYP_NADZOR, NOM, NOM_GOD, DAT_VINES, "
                            "DAT_BEG, DAT_F, FAM_VINES, UNI_PREDP, KOL_D, FAM) values (:R, :U, :C, :T, :N, :NOM, :G, "
                            ":DV, :DB, :DF, :FV, :UP, 1, 'Петренко А.В.')"),
             {{"R", kRaion}, {"U", s.uni}, {"C", s.cod}, {"T", s.tipP}, {"N", s.typ}, {"NOM", s.nom},
              {"G", s.nomGod}, {"DV", s.datVines}, {"DB", s.datBeg}, {"DF", s.datF}, {"FV", s.famVines},
              {"UP", s.uniPredp}});
        link(s.uni, s.cod, 9000 + s.uni);
    }
    void link(int inspection, const QString& cod, int uni)
    {
        exec(QStringLiteral("insert into OB_PROV_TO_OBJCT (ID_RAION, UNI, UNI_PROVERKA, COD_IDENT) values (:R, :U, :P, :C)"),
             {{"R", kRaion}, {"U", uni}, {"P", inspection}, {"C", cod}});
    }

    // Registers a stand-in for a window of another part; removed after the test.
    void stub(const QString& formClass, WindowOpener opener)
    {
        registerWindowOpener(formClass, std::move(opener));
        registered_ << formClass;
    }

    std::unique_ptr<testing_support::AppEnv> env_;
    TDataModule1* dm_ = nullptr;
    QStringList registered_;
};

} // namespace insptest
