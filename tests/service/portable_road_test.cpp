// The whole road of a portable copy over the demonstration data root: built
// from the running program, started from its own settings on its own data
// root, a prescription made out in the field, and its transfer to the main
// database typed by its local path once the main program is closed.
#include "platform/settings/paths.h"
#include "schema/schema.h"
#include "service/portable.h"
#include "service/portableform.h"
#include "service/portablewindow.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "shell/mainlogic.h"
#include "tests/service/portable_fixture.h"
#include "tests/support/appenv.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace portable;
using namespace portable_testing;
using testing_support::AppEnv;

namespace {

QStringList tabs(const TMobile_insp_form& f)
{
    QStringList out;
    for (int i = 0; i < f.PageControl1->count(); ++i)
        out << f.PageControl1->tabText(i);
    return out;
}

TEST(PortableRoad, ADemoCopyOpensOnItsTabsAndItsPrescriptionReachesTheMainDatabase)
{
    AppEnv env;
    // The databases the program's first start makes with the demonstration data.
    schema::createDataRoot(env.root(), true, true);
    // They are made without waiting for the disk, but left waiting for it.
    for (const QString& path : {env.mainPath(), env.docsPath()}) {
        db::Database d(fileParams(path));
        d.connect();
        EXPECT_TRUE(d.forcedWrites()) << path.toStdString();
        d.disconnect();
    }
    {
        // The register import's scratch copy is left writing through the cache.
        db::Database d(fileParams(env.root() + QStringLiteral("/GPN/Base/ProjectBase/XML.GDB")));
        d.connect();
        EXPECT_FALSE(d.forcedWrites());
    }
    TDataModule1& mainDm = env.startDataModule();
    Global.id_raion = AppEnv::kDemoRaion;
    loadDepartment();
    ASSERT_NE(Global.tip_bd, 99);

    QTemporaryDir desktop;
    Layout layout;
    {
        MobileInspLogic builder(mainDm);
        builder.desktopFolder = desktop.path();
        const BuildResult built = builder.build();
        ASSERT_TRUE(built.ok) << built.message.toStdString();
        layout = builder.layout;
    }
    // An inspection of the demonstration department both databases hold.
    const qint64 inspection =
        env.value(QStringLiteral("select first 1 UNI from PROV_OB where ID_RAION=:r order by UNI"),
                  {{QStringLiteral("r"), AppEnv::kDemoRaion}})
            .toLongLong();
    ASSERT_GT(inspection, 0);
    const QString object =
        env.value(QStringLiteral("select COD_IDENT from PROV_OB where ID_RAION=:r and UNI=:u"),
                  {{QStringLiteral("r"), AppEnv::kDemoRaion}, {QStringLiteral("u"), inspection}})
            .toString();
    // The main program is closed before the laptop's program starts.
    mainDm.CloseConnections();

    // The copy starts on its own data root from its own settings.
    paths::setDataRoot(layout.root);
    {
        TDataModule1 copy;
        const auto started = copy.load_iniFile(paths::settingsFile(), paths::localIniFile());
        ASSERT_EQ(started.result, TDataModule1::LoadResult::Ok) << started.message.toStdString();
        EXPECT_EQ(copy.IBDatabase_main.params().path, layout.mainDatabase());
        Global.id_raion = AppEnv::kDemoRaion;
        loadDepartment();
        EXPECT_EQ(Global.tip_bd, 99);

        TMobile_insp_form f;
        f.show();
        EXPECT_EQ(tabs(f), (QStringList{QStringLiteral("Обновление мобильное базы данных их основной"),
                                        QStringLiteral("Передача данных из мобильной в БД ОНД")}));

        // A prescription written out in the field.
        const qint64 uni = copy.NextGenId(QStringLiteral("GEN_OB_PREDP_ID"));
        db::inTransaction(copy.IBDatabase_main, db::ReadCommitted | db::RecVersion | db::Wait, [&](db::Transaction& t) {
            db::Statement q(copy.IBDatabase_main, t,
                            QStringLiteral("insert into OB_PREDP (ID_RAION, UNI, UNI_PROVERKA, COD_IDENT, BLANC_NOM, DAT) "
                                           "values (:r, :u, :p, :c, 'П-в пути', current_date)"));
            q.setParam(QStringLiteral("r"), AppEnv::kDemoRaion);
            q.setParam(QStringLiteral("u"), uni);
            q.setParam(QStringLiteral("p"), inspection);
            q.setParam(QStringLiteral("c"), object);
            q.execute();
        });

        MobileInspLogic& logic = f.logic();
        logic.refreshList();
        ASSERT_EQ(logic.rows().size(), 1u);
        EXPECT_EQ(logic.rows().front().uni, uni);
        logic.toggle(0);
        // The main database typed by its local path.
        f.Edit1->setText(env.mainPath());
        f.BitBtn1->click();
        EXPECT_TRUE(logic.rows().empty());
        EXPECT_TRUE(env.messages().texts(ui::MessageKind::Error).isEmpty())
            << env.messages().texts(ui::MessageKind::Error).join(QLatin1Char('\n')).toStdString();
        copy.CloseConnections();
    }
    paths::setDataRoot(env.root());

    EXPECT_EQ(valueOn(env.mainPath(),
                      QStringLiteral("select count(*) from OB_PREDP where ID_RAION=:r and UNI_PROVERKA=:p and "
                                     "BLANC_NOM='П-в пути'"),
                      {{QStringLiteral("r"), AppEnv::kDemoRaion}, {QStringLiteral("p"), inspection}})
                  .toInt(),
              1);
}

} // namespace
