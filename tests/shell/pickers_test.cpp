/*
 * Tests two modal pickers: one chooses an inspector row of the FIO dataset, the other ticks
 * departments in a tree. A dialog is driven by a lambda queued in the scripted messages;
 * ui::messages().exec() hands the dialog to it and returns its result, so the queue must be filled
 * before the call. The inspector tests share the FIO dataset, whose cursor and tag carry the
 * choice back to the caller. The department tests share Global.subordinate_raion, where tree nodes
 * and the name, code and flag lists are matched by position.
 */
#include "shell/inspekpicker.h"

#include "platform/ui/datasetmodel.h"
#include "platform/ui/screenshot.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "shell/routines.h"
#include "tests/support/appenv.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <gtest/gtest.h>

using testing_support::AppEnv;

namespace {

constexpr int kRaion = AppEnv::kDemoRaion;

// ---------------------------------------------------------------- inspector picker

class InspectorPickerTest : public ::testing::Test {
protected:
    // Adds three inspectors whose surnames start with "Бо" and narrows FIO to that prefix, sorted
    // by surname. The tests rely on the resulting positions: row 0 is ip-1, row 1 is ip-2 and row
    // 2 is ip-3.
    void SetUp() override
    {
        dm = &env.startDataModule();
        const char* rows[][4] = {{"ip-1", "Борисов", "Андрей", "Викторович"},
                                 {"ip-2", "Борисова", "Анна", "Сергеевна"},
                                 {"ip-3", "Бочкарёв", "Глеб", "Ильич"}};
        for (auto& r : rows)
            dm->execWrite("insert into FIO (ID_RAION, F_PASSWORD, FAM, NAME, OTCH, DOLG) values (:r, :p, :f, :n, :o, "
                          "'инспектор')",
                          {{"r", kRaion}, {"p", r[0]}, {"f", QString::fromUtf8(r[1])}, {"n", QString::fromUtf8(r[2])},
                           {"o", QString::fromUtf8(r[3])}});
        fio = &dm->FIO();
        fio->close();
        fio->setSelectSql("select A.*, B.FULL_NAME as RAION_NAME from FIO A left join DISP_RAION B on "
                          "A.ID_RAION=B.COD where A.ID_RAION=:P1 and A.FAM starting with 'Бо' order by A.FAM");
        fio->setParam("P1", kRaion);
        fio->open();
        fio->fetchAll(); // rows a shown grid would fetch as it scrolls
        // Cleared so that a 1 found later can only come from the picker.
        fio->tag = 0;
    }

    // Builds a dialog script that selects a grid row and then clicks a button. Widgets are looked
    // up by object name, and result() is read after the click because the click is what finishes
    // the dialog. The lambda keeps only the button pointer, so pass a string literal.
    static std::function<int(QDialog*)> pickRow(int row, const char* button)
    {
        return [row, button](QDialog* d) {
            auto* grid = d->findChild<QTableView*>("DBGrid1");
            grid->selectionModel()->setCurrentIndex(grid->model()->index(row, 0),
                                                    QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            d->findChild<QPushButton*>(button)->click();
            return d->result();
        };
    }

    AppEnv env;
    TDataModule1* dm = nullptr;
    db::Dataset* fio = nullptr;
};

TEST_F(InspectorPickerTest, ChoosingSetsTheFioTagAndLeavesFioOnTheChosenRow)
{
    TW_INS_FORM f;
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Инспекторы"));
    EXPECT_TRUE(f.BitBtn1->isDefault());
    auto* model = qobject_cast<ui::DatasetModel*>(f.DBGrid1->model());
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->columns().size(), 5);
    // Row 1 is an inspector of the demo district, so the last of the five columns must show that
    // district's full name, not its code.
    EXPECT_EQ(model->data(model->index(1, 4)).toString(), dm->DISP_RAION().field("FULL_NAME").asString());

    env.messages().dialogs.push_back(pickRow(1, "BitBtn1"));
    EXPECT_EQ(ui::messages().exec(&f), QDialog::Accepted);
    EXPECT_EQ(fio->tag, 1);
    // The choice is returned through the dataset cursor: grid row 1 must leave FIO standing on
    // ip-2.
    EXPECT_EQ(fio->field("F_PASSWORD").asString(), QStringLiteral("ip-2"));
}

TEST_F(InspectorPickerTest, DoubleClickChoosesCancelDoesNot)
{
    {
        TW_INS_FORM f;
        env.messages().dialogs.push_back([](QDialog* d) {
            auto* grid = d->findChild<QTableView*>("DBGrid1");
            // The signal is emitted directly, so the grid's own selection is not moved here; only
            // acceptance and the tag are checked.
            emit grid->doubleClicked(grid->model()->index(2, 0));
            return d->result();
        });
        EXPECT_EQ(ui::messages().exec(&f), QDialog::Accepted);
        EXPECT_EQ(fio->tag, 1);
    }
    // The accepted dialog above left the tag at 1, which would spoil the check after the cancel.
    fio->tag = 0;
    {
        TW_INS_FORM f;
        env.messages().dialogs.push_back(pickRow(0, "BitBtn2"));
        EXPECT_EQ(ui::messages().exec(&f), QDialog::Rejected);
        EXPECT_EQ(fio->tag, 0);
    }
}

TEST_F(InspectorPickerTest, ChooseInspectorWritesTheShortNameAndNothingOnCancel)
{
    // INSPEK is left out of the insert, so it starts as NULL and the cancelled choice can be
    // checked against that.
    dm->execWrite("insert into OBJCT (ID_RAION, OBJCT_COD, COD_IDENT, OBJCT_NAME) values (:r, 91001, '1019101', "
                  "'Школа')",
                  {{"r", kRaion}});
    db::Dataset& obj = dm->OBJ();
    obj.close();
    obj.setParam("P1", kRaion);
    obj.setParam("P2", 91001);
    obj.open();
    // Known values for the signed-in user, compared again at the end to show that the choice
    // leaves them alone.
    Global.who_rab = "Админов А.А.";
    Global.current_fio_Fam = "Админов";

    // Cancelled: the field stays as it was.
    env.messages().dialogs.push_back(pickRow(0, "BitBtn2"));
    ChooseInspector(obj, "INSPEK");
    // A cancel must not even put the object into edit state, or a later post would write a record
    // nobody changed.
    EXPECT_FALSE(obj.editing());
    EXPECT_TRUE(obj.field("INSPEK").isNull());
    EXPECT_EQ(fio->tag, 0);

    // The list is the object's department's active inspectors, by surname.
    env.messages().dialogs.push_back([this](QDialog* d) {
        // Moves the dataset cursor instead of the grid selection; the chosen inspector is read
        // from FIO's current row either way.
        fio->locate("F_PASSWORD", "ip-3");
        d->findChild<QPushButton*>("BitBtn1")->click();
        return d->result();
    });
    ChooseInspector(obj, "INSPEK");
    EXPECT_TRUE(obj.editing());
    // Surname plus initials: Бочкарёв, Глеб, Ильич becomes "Бочкарёв Г.И.". The record stays in
    // edit state, and posting it is left to the caller.
    EXPECT_EQ(obj.field("INSPEK").asString(), QStringLiteral("Бочкарёв Г.И."));
    EXPECT_EQ(fio->tag, 0);
    // The fixture's query says "order by A.FAM", which does not contain this text, so a match
    // proves that ChooseInspector installed its own query.
    EXPECT_TRUE(fio->selectSql().contains("order by FAM"));
    obj.post();
    // Choosing an inspector is no identification.
    EXPECT_EQ(Global.who_rab, QStringLiteral("Админов А.А."));
    EXPECT_EQ(Global.current_fio_Fam, QStringLiteral("Админов"));
}

TEST_F(InspectorPickerTest, Screenshot)
{
    dm->execWrite("update FIO set DOLG='Заместитель начальника отдела надзорной деятельности' where F_PASSWORD='ip-1'");
    // The rows were fetched before the update, so the dataset is reopened to pick up the long
    // position.
    fio->close();
    fio->open();
    fio->fetchAll();
    TW_INS_FORM f;
    f.show();
    for (int i = 0; i < 5; ++i) // the grid fetches its rows on a zero timer
        QCoreApplication::processEvents();
    EXPECT_TRUE(ui::saveScreenshot(&f, env.root() + QStringLiteral("/inspector_picker.png")));
    // Every position shows whole: its column is as wide as the longest one.
    QAbstractItemModel* m = f.DBGrid1->model();
    ASSERT_EQ(m->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Должность"));
    // Measures the widest position in pixels with the grid's own font. The column must exceed it
    // by at least 6 pixels, and the check above zero keeps an empty grid from passing.
    int longest = 0;
    for (int r = 0; r < m->rowCount(); ++r)
        longest = std::max(longest, f.DBGrid1->fontMetrics().horizontalAdvance(m->index(r, 3).data().toString()));
    EXPECT_GT(longest, 0);
    EXPECT_GE(f.DBGrid1->columnWidth(3), longest + 6);
}

// ---------------------------------------------------------------- department picker

class DepartmentPickerTest : public ::testing::Test {
protected:
    // Builds five nodes numbered depth first: 0 all, 1 the directorate, 2 the western department,
    // 3 its branch, 4 the eastern department. The three lists must keep exactly this order,
    // because a node's number is also its index in them.
    void SetUp() override
    {
        Global.reset();
        // "Все районы", the own directorate and its subtree, depth first.
        TSubordinateR& s = Global.subordinate_raion;
        TDeptNode all{"Все районы", {}, {}};
        TDeptNode own{"Управление надзорной деятельности", {"123000"}, {}};
        TDeptNode west{"Западный отдел", {"123001"}, {}};
        // Children are attached before the parent is pushed, since push_back stores a copy and
        // later changes to west would not reach the tree.
        west.children.push_back(TDeptNode{"Западное отделение", {"123011"}, {}});
        own.children.push_back(west);
        own.children.push_back(TDeptNode{"Восточный отдел", {"123002"}, {}});
        s.TreeView1 = {all, own};
        s.List_nameraion = QStringList{"Все районы", "Управление надзорной деятельности", "Западный отдел",
                                       "Западное отделение", "Восточный отдел"};
        s.List_codraion = QStringList{"0", "123000", "123001", "123011", "123002"};
        s.List_checkraion = QStringList{"Y", "N", "N", "N", "N"};
    }
    void TearDown() override { Global.reset(); }

    // Reads the tree back as "Y"/"N" in node order, so it compares directly with List_checkraion.
    // The loop ends when item() returns null past the last node.
    static QStringList ticks(TFormCheckTreeView& f)
    {
        QStringList out;
        for (int i = 0; f.item(i); ++i)
            out << (f.item(i)->checkState(0) == Qt::Checked ? "Y" : "N");
        return out;
    }
    // Setting the check state in code emits itemChanged just as a mouse click does, so the form's
    // exclusion rule runs here too.
    static void tick(TFormCheckTreeView& f, int node, bool on)
    {
        f.item(node)->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
    }
    QStringList& flags() { return Global.subordinate_raion.List_checkraion; }
    ui::ScriptedMessages scripted;
};

TEST_F(DepartmentPickerTest, TreeShowsTheFlagsNodeByNode)
{
    struct Case {
        QStringList flags;
    };
    const Case cases[] = {{{"Y", "N", "N", "N", "N"}}, {{"N", "N", "Y", "Y", "N"}}, {{"N", "N", "N", "N", "N"}}};
    for (const Case& c : cases) {
        flags() = c.flags;
        TFormCheckTreeView f;
        EXPECT_EQ(ticks(f), c.flags);
        EXPECT_EQ(f.TreeView1->currentItem(), f.item(0));
    }
    TFormCheckTreeView f;
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Выберите район за который необходимо отобразить информацию"));
    EXPECT_EQ(f.item(3)->text(0), QStringLiteral("Западное отделение"));
    EXPECT_EQ(f.item(3)->parent(), f.item(2));
    EXPECT_EQ(f.item(4)->parent(), f.item(1));
}

TEST_F(DepartmentPickerTest, AllDepartmentsAndSingleDepartmentsExcludeEachOther)
{
    // The form opens with node 0 ticked. Ticking 2 clears 0, ticking 4 leaves 2 alone, and ticking
    // 0 again clears both.
    TFormCheckTreeView f;
    tick(f, 2, true);
    EXPECT_EQ(ticks(f), (QStringList{"N", "N", "Y", "N", "N"}));
    tick(f, 4, true);
    EXPECT_EQ(ticks(f), (QStringList{"N", "N", "Y", "N", "Y"}));
    tick(f, 0, true);
    EXPECT_EQ(ticks(f), (QStringList{"Y", "N", "N", "N", "N"}));
    // Nothing is written before "Применить".
    EXPECT_EQ(flags(), (QStringList{"Y", "N", "N", "N", "N"}));
}

TEST_F(DepartmentPickerTest, ApplyWritesTheFlagsExitDoesNot)
{
    {
        TFormCheckTreeView f;
        scripted.dialogs.push_back([](QDialog* d) {
            auto* g = static_cast<TFormCheckTreeView*>(d);
            g->item(3)->setCheckState(0, Qt::Checked);
            g->item(4)->setCheckState(0, Qt::Checked);
            g->BitBtn2->click();
            return d->result();
        });
        // This fixture has no AppEnv, so the scripted messages are installed just for this call
        // and the previous ones put back.
        ui::Messages* old = ui::setMessages(&scripted);
        EXPECT_EQ(ui::messages().exec(&f), QDialog::Rejected);
        ui::setMessages(old);
        EXPECT_EQ(flags(), (QStringList{"Y", "N", "N", "N", "N"}));
    }
    {
        TFormCheckTreeView f;
        // The cancelled form wrote nothing, so node 0 is still ticked at first and this tick
        // clears it.
        tick(f, 3, true);
        tick(f, 4, true);
        f.BitBtn1->click();
        EXPECT_EQ(f.result(), QDialog::Accepted);
        EXPECT_EQ(flags(), (QStringList{"N", "N", "N", "Y", "Y"}));
        // Flags 3 and 4 select the codes at the same positions of List_codraion: 123011 and
        // 123002.
        EXPECT_EQ(BuildDistrictIdList(), QStringLiteral("(123011,123002)"));
    }
    {
        // A tree with no tick at all is written as all "N".
        TFormCheckTreeView f;
        // The new form starts from the flags just applied, so nodes 3 and 4 are ticked and have to
        // be cleared.
        tick(f, 3, false);
        tick(f, 4, false);
        f.apply();
        EXPECT_EQ(flags(), (QStringList{"N", "N", "N", "N", "N"}));
        // With no department chosen the list still has an element; in an SQL "in" test, NULL
        // matches no row.
        EXPECT_EQ(BuildDistrictIdList(), QStringLiteral("(NULL)"));
    }
}

TEST_F(DepartmentPickerTest, Screenshot)
{
    // Set before the form is built, because the form takes its ticks from the flags on
    // construction.
    flags() = QStringList{"N", "N", "Y", "N", "Y"};
    TFormCheckTreeView f;
    f.show();
    for (int i = 0; i < 5; ++i) // the grid fetches its rows on a zero timer
        QCoreApplication::processEvents();
    const QTemporaryDir dir;
    EXPECT_TRUE(ui::saveScreenshot(&f, dir.path() + QStringLiteral("/department_picker.png")));
}

} // namespace
