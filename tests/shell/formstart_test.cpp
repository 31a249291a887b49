/*
 * Asks for the department on a machine that has none, and checks what is remembered of the answer.
 * The fixture starts the module without a region and adds a second department; a test then queues
 * a function that plays the user in the dialog and calls chooseDepartmentIfNeeded. A choice goes
 * both into Global.id_raion and into the local settings file, which the next start reads. Where no
 * choice is made or needed, neither may change.
 */
#include "shell/formstart.h"

#include "platform/ui/datasetmodel.h"
#include "platform/ui/screenshot.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "platform/settings/inifile.h"
#include "platform/settings/paths.h"
#include "tests/support/appenv.h"

#include <QFile>
#include <QPushButton>
#include <QTableView>
#include <gtest/gtest.h>

using testing_support::AppEnv;
using ui::MessageKind;

namespace {

constexpr int kSecondRaion = 123002;
const QString kSecondName = QStringLiteral("Отдел надзорной деятельности по Заречному району");

// A machine without a configured department, over the demonstration
// database with a second department added.
class DepartmentChoice : public ::testing::Test {
protected:
    // The region is taken away before the module starts, because the department is read while it
    // loads. The added row carries the current program version, since a later start in that
    // department has to pass the version check.
    void SetUp() override
    {
        env.setRegion(0);
        dm = &env.startDataModule();
        ASSERT_EQ(Global.id_raion, 0);
        dm->execWrite("insert into DISP_RAION (COD, NAME, FULL_NAME, VERSION) values (:c, :n, :n, :v)",
                      {{"c", kSecondRaion}, {"n", kSecondName}, {"v", kProgramVersion}});
        ASSERT_FALSE(QFile::exists(paths::localIniFile()));
    }
    // Counts the dialogs run so far in this test; the count is not reset between calls.
    int dialogsShown() { return int(env.messages().texts(MessageKind::Exec).size()); }

    AppEnv env;
    TDataModule1* dm = nullptr;
};

// Chooses the row showing the given name in the grid and presses "Выбрать".
std::function<int(QDialog*)> chooseByName(const QString& name, const QString& screenshot = {})
{
    // Name and file are captured by value because the function runs later, from inside the
    // dialog's execution, when the caller's temporaries are gone.
    return [name, screenshot](QDialog* d) {
        d->show();
        auto* grid = d->findChild<QTableView*>(QStringLiteral("DBGrid1"));
        auto* model = grid->model();
        // The row is found by the text the grid shows, so the test does not depend on the order of
        // the departments. If no row matches, the grid's current row is what gets chosen.
        for (int r = 0; r < model->rowCount(); ++r)
            if (model->index(r, 0).data().toString() == name)
                grid->setCurrentIndex(model->index(r, 0));
        if (!screenshot.isEmpty())
            ui::saveScreenshot(d, screenshot);
        // The click ends the dialog the way a user would, so the result handed back is the one the
        // form itself has set.
        d->findChild<QPushButton*>(QStringLiteral("BitBtn1"))->click();
        return d->result();
    };
}

TEST_F(DepartmentChoice, ChoiceSetsTheDepartmentAndIsKeptForTheNextStart)
{
    // This form is looked at but never run; the one that makes the choice is created by
    // chooseDepartmentIfNeeded.
    TForm_start probe;
    EXPECT_EQ(probe.windowTitle(), QStringLiteral("Выберите свой район из предложенного списка"));
    EXPECT_EQ(probe.BitBtn1->text(), QStringLiteral("Выбрать"));
    auto* model = probe.DBGrid1->model();
    ASSERT_EQ(model->columnCount(), 1);
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Наименование отдела"));
    db::Statement c(dm->IBDatabase_main, dm->IBTransaction1, "select count(*) from DISP_RAION");
    c.execute();
    EXPECT_EQ(model->rowCount(), c.value(0).toInt());
    c.close();

    // The answer has to be queued before the call, which does not return until the dialog is over.
    env.messages().dialogs.push_back(chooseByName(kSecondName, env.root() + QStringLiteral("/TForm_start.png")));
    EXPECT_TRUE(chooseDepartmentIfNeeded());
    ASSERT_EQ(dialogsShown(), 1);
    EXPECT_EQ(env.messages().said[0].text, QStringLiteral("TForm_start"));
    EXPECT_EQ(Global.id_raion, kSecondRaion);
    ASSERT_TRUE(QFile::exists(paths::localIniFile()));
    EXPECT_EQ(IniFile(paths::localIniFile()).value("Region", "Region"), QStringLiteral("123002"));

    // The next start reads the department from the local file and asks nothing.
    Global.reset();
    TDataModule1 next;
    ASSERT_EQ(next.load_iniFile(paths::settingsFile(), paths::localIniFile()).result, TDataModule1::LoadResult::Ok);
    EXPECT_EQ(Global.id_raion, kSecondRaion);
    EXPECT_FALSE(chooseDepartmentIfNeeded());
    EXPECT_EQ(dialogsShown(), 1);
}

// A department of 0 in the local file counts as none, so the question is still asked. The answer
// must replace that one value and leave the rest of the file alone.
TEST_F(DepartmentChoice, ExistingLocalFileKeepsItsOtherLines)
{
    IniFile local(paths::localIniFile());
    local.setValue("Other", "Key", "value");
    local.setValue("Region", "Region", "0");
    ASSERT_TRUE(local.save());
    env.messages().dialogs.push_back(chooseByName(kSecondName));
    EXPECT_TRUE(chooseDepartmentIfNeeded());
    IniFile after(paths::localIniFile());
    EXPECT_EQ(after.value("Region", "Region"), QStringLiteral("123002"));
    EXPECT_EQ(after.value("Other", "Key"), QStringLiteral("value"));
}

TEST_F(DepartmentChoice, ClosingWithoutChoosingLeavesNoDepartment)
{
    // Closing the window without the button must not take the grid's current row as a choice.
    env.messages().dialogs.push_back([](QDialog* d) {
        d->show();
        d->close();
        return d->result();
    });
    EXPECT_FALSE(chooseDepartmentIfNeeded());
    EXPECT_EQ(dialogsShown(), 1);
    EXPECT_EQ(Global.id_raion, 0);
    EXPECT_FALSE(QFile::exists(paths::localIniFile()));
}

// With nothing to choose from, the user is not shown an empty list; the machine just stays without
// a department.
TEST_F(DepartmentChoice, EmptyDepartmentTableShowsNoDialog)
{
    dm->execWrite("delete from DISP_RAION");
    EXPECT_FALSE(chooseDepartmentIfNeeded());
    EXPECT_EQ(dialogsShown(), 0);
    EXPECT_EQ(Global.id_raion, 0);
    EXPECT_FALSE(QFile::exists(paths::localIniFile()));
}

// A department already in Global is enough to skip the question, wherever it came from.
TEST_F(DepartmentChoice, ConfiguredMachineIsNotAsked)
{
    Global.id_raion = AppEnv::kDemoRaion;
    EXPECT_FALSE(chooseDepartmentIfNeeded());
    EXPECT_EQ(dialogsShown(), 0);
    EXPECT_EQ(Global.id_raion, AppEnv::kDemoRaion);
}

} // namespace
