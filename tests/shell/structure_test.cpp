// The department structure editor of a regional database.
#include "shell/structure.h"
#include "shell/structureform.h"
#include "platform/ui/screenshot.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "tests/platform/ui/ui_fixture.h"
#include "tests/support/appenv.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTreeWidget>
#include <algorithm>
#include <gtest/gtest.h>

using structure::DepartmentStructure;
using testing_support::AppEnv;

namespace {

// Gives each test a database with the demonstration department 123001, marked as kind 3, and an
// editor working on it. A department code is the subject, a two-digit region and a three-digit
// number: subject 1, region "23", number 001 make 123001, while subject 12, region "30", number
// 001 make 1230001. The helpers write and read the tables directly, so the editor's results are
// checked without relying on the editor.
class Structure : public ::testing::Test {
protected:
    Structure() : dm(env.startDataModule()), s(dm)
    {
        dm.execWrite(QStringLiteral("update DISP_RAION set TIP_BD = 3 where COD = :c"), {{"c", AppEnv::kDemoRaion}});
        Global.tip_bd = 3;
        // The editor writes this text into the VERSION column of the departments it adds; a test
        // below reads it back.
        Global.vers = QStringLiteral("v-test");
        // Update or insert works whether or not the demonstration data already holds these
        // subjects.
        for (int code : {1, 11, 12})
            dm.execWrite(QStringLiteral("update or insert into AGS_SUBJECT (CODE, NAME) values (:c, :n) matching (CODE)"),
                         {{"c", code}, {"n", QStringLiteral("Субъект %1").arg(code)}});
        dm.execWrite(QStringLiteral("update or insert into REGINA (CODE, NAME) values ('10', 'Регион 10') matching (CODE)"));
    }
    // Inserts a bare row past the editor, so the department has no administrator. Without a second
    // argument the superior is NULL, which puts it at the top of the tree.
    void dept(int cod, const QVariant& predok = {})
    {
        dm.execWrite(QStringLiteral("insert into DISP_RAION (COD, FULL_NAME, COD_PREDOK) values (:c, :n, :p)"),
                     {{"c", cod}, {"n", QStringLiteral("ОНД %1").arg(cod)}, {"p", predok}});
    }
    // Sets the last number handed out, not the next one: after generator(40) the next value is 41.
    void generator(int value) { env.execRaw(QStringLiteral("set generator GEN_RAION to %1").arg(value)); }
    QVariant value(const QString& sql, const QVariantMap& p = {}) { return env.value(sql, p); }
    // Validity stands for "a row was found". A row whose column is NULL gives a valid but null
    // value, which is why other checks use isNull() instead.
    bool hasDept(int cod) { return value(QStringLiteral("select 1 from DISP_RAION where COD = :c"), {{"c", cod}}).isValid(); }
    bool hasAdmin(int cod)
    {
        // All the conditions must hold in one row, so another user of the same department does not
        // count as its administrator.
        return value(QStringLiteral("select 1 from FIO where ID_RAION = :c and F_PASSWORD = '946' and FAM = 'Администратор' "
                                    "and SUPER = 'Y' and PODPIS = 'N' and UVOLEN = 'N'"),
                     {{"c", cod}})
            .isValid();
    }
    // Keeps the editor's order, so comparisons with this list check the sorting as well as the
    // contents.
    QList<int> listed()
    {
        QList<int> out;
        for (const auto& d : s.departments())
            out << d.cod;
        return out;
    }

    // The declaration order matters: members are initialised from top to bottom, dm refers to the
    // module that env starts, and s is built on dm.
    AppEnv env;
    TDataModule1& dm;
    DepartmentStructure s;
};

TEST_F(Structure, ARegionListsItsCodeRangeOnly)
{
    // 1230001 starts with the same digits as 123001 but belongs to subject 12. Matching codes by
    // their leading text would list it under subject 1, region "23" as well.
    dept(1230001);
    dept(1230002, 1230001);
    s.choose(1, QStringLiteral("23"));
    EXPECT_EQ(listed(), QList<int>{AppEnv::kDemoRaion});
    s.choose(12, QStringLiteral("30"));
    EXPECT_EQ(listed(), (QList<int>{1230001, 1230002}));
    // Subject 0 clears the choice even though a region is passed with it, and the list becomes
    // empty.
    s.choose(0, QStringLiteral("30"));
    EXPECT_FALSE(s.regionChosen());
    EXPECT_TRUE(listed().isEmpty());
}

TEST_F(Structure, TheFirstDepartmentOfARegionIsTheDirectorateAndTheOthersComeUnderIt)
{
    // A two-digit subject: 12 + "30" + 001.
    s.choose(12, QStringLiteral("30"));
    // The first department gets number 001 whatever the generator says. The second gets 41, not
    // 42, so the first add used up no generator value.
    generator(40);
    EXPECT_EQ(s.add(), 1230001);
    EXPECT_EQ(s.add(), 1230041);
    // The coalesce is needed because joining a NULL makes the whole text NULL in SQL. The 0 here
    // means that the directorate has no superior.
    EXPECT_EQ(value(QStringLiteral("select FULL_NAME || '|' || NAME || '|' || coalesce(COD_PREDOK, 0) || '|' || VERSION "
                                   "from DISP_RAION where COD = 1230001"))
                  .toString(),
              structure::kFirstShortName + QLatin1Char('|') + structure::kFirstFullName + QStringLiteral("|0|v-test"));
    // Later departments come without a short name and directly under 001.
    EXPECT_EQ(value(QStringLiteral("select coalesce(FULL_NAME, '-') || '|' || COD_PREDOK from DISP_RAION where COD = 1230041"))
                  .toString(),
              QStringLiteral("-|1230001"));
    EXPECT_TRUE(hasAdmin(1230001));
    EXPECT_TRUE(hasAdmin(1230041));
    // Seen by another attachment at once.
    EXPECT_EQ(testing_support::seenElsewhere(dm, QStringLiteral("select count(*) from FIO where ID_RAION in (1230001, 1230041)"))
                  .toInt(),
              2);
}

TEST_F(Structure, ACodeHoldingZeroZeroOneInsideIsNotAFirstDepartment)
{
    // Subject 1, region "10", number 012: "110012".
    dept(110001);
    s.choose(1, QStringLiteral("10"));
    generator(11);
    // The digits 1-1-0-0-1-2 contain 001 across the border of region and number. Only the last
    // three digits, 012, decide, so this department gets a superior, no preset name, and may be
    // deleted.
    EXPECT_EQ(s.add(), 110012);
    EXPECT_EQ(value(QStringLiteral("select COD_PREDOK from DISP_RAION where COD = 110012")).toInt(), 110001);
    EXPECT_TRUE(value(QStringLiteral("select FULL_NAME from DISP_RAION where COD = 110012")).isNull());
    // Answers Yes to the question that remove() asks before deleting.
    env.messages().answers.push_back(true);
    EXPECT_TRUE(s.remove(110012));
    EXPECT_FALSE(hasDept(110012));
    EXPECT_FALSE(hasAdmin(110012));
}

TEST_F(Structure, TheGeneratorSkipsCodesInUseAndFromItsEndTakesTheLowestFreeNumber)
{
    s.choose(1, QStringLiteral("23"));
    dept(123006, 123001);
    generator(5);
    EXPECT_EQ(s.add(), 123007); // 6 is in use: skipped silently
    // Near the end of the range the search restarts from the bottom: numbers 1 and 2 are in use,
    // so 3 is taken, and the next add takes 4.
    generator(998);
    dept(123002, 123001);
    EXPECT_EQ(s.add(), 123003);
    EXPECT_EQ(s.add(), 123004);
    EXPECT_TRUE(env.messages().said.isEmpty());

    // Every number taken: the limit is said and nothing is added.
    env.execRaw(QStringLiteral("execute block as declare i int = 2; begin while (i <= 999) do begin "
                               "update or insert into DISP_RAION (COD) values (123000 + :i) matching (COD); i = i + 1; end end"));
    const int before = value(QStringLiteral("select count(*) from DISP_RAION")).toInt();
    // Zero is the answer for "nothing added", since no department code can be 0.
    EXPECT_EQ(s.add(), 0);
    EXPECT_EQ(env.messages().texts(ui::MessageKind::Spravka), QStringList{structure::kLimitReached});
    EXPECT_EQ(value(QStringLiteral("select count(*) from DISP_RAION")).toInt(), before);
}

TEST_F(Structure, DeletingAndRenumberingAreRefusedWhileRecordsHoldTheCode)
{
    s.choose(1, QStringLiteral("23"));
    generator(1);
    ASSERT_EQ(s.add(), 123002);
    // One way of holding a department: the statement that creates the reference, the one that
    // removes it, and the table that the refusal must name.
    struct Case {
        const char* hold;
        const char* release;
        const char* table;
    };
    const Case cases[] = {
        {"insert into OBJCT (ID_RAION, OBJCT_COD) values (123002, 1)", "delete from OBJCT where ID_RAION = 123002", "OBJCT"},
        {"insert into FIO (ID_RAION, F_PASSWORD, FAM) values (123002, '5555', 'Петров')",
         "delete from FIO where ID_RAION = 123002 and F_PASSWORD = '5555'", "FIO"},
        {"insert into NADR (UNI, ADMRN_COD) values (999001, 123002)", "delete from NADR where UNI = 999001", "NADR"},
        {"insert into DISP_RAION (COD, COD_PREDOK) values (123050, 123002)", "delete from DISP_RAION where COD = 123050",
         "DISP_RAION"},
    };
    // Each record is released before the next is inserted, so every table has to block the code on
    // its own. The department's own administrator is there throughout and does not count as a
    // hold, as the final renumbering shows.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        dm.execWrite(QString::fromUtf8(c.hold));
        env.messages().said.clear();
        env.messages().answers.push_back(true);
        EXPECT_FALSE(s.remove(123002));
        // renumber() returns the code the department has afterwards, so a refusal gives back the
        // old one.
        EXPECT_EQ(s.renumber(123002, 3), 123002);
        EXPECT_TRUE(hasDept(123002));
        EXPECT_FALSE(hasDept(123003));
        const QStringList said = env.messages().texts(ui::MessageKind::Spravka);
        // One message from remove() and one from renumber(), in that order; both are indexed
        // below.
        ASSERT_EQ(said.size(), 2);
        // For subordinates, deletion has a text of its own, while renumbering names the table as
        // it does in the other cases.
        if (QLatin1String(c.table) == QLatin1String("DISP_RAION"))
            EXPECT_EQ(said[0], structure::kHasSubordinates);
        else
            EXPECT_TRUE(said[0].contains(QLatin1String(c.table))) << said[0].toStdString();
        EXPECT_TRUE(said[1].contains(QLatin1String(c.table))) << said[1].toStdString();
        dm.execWrite(QString::fromUtf8(c.release));
    }
    // Free again: renumbered with its administrator only.
    EXPECT_EQ(s.renumber(123002, 3), 123003);
    EXPECT_FALSE(hasDept(123002));
    EXPECT_FALSE(hasAdmin(123002));
    EXPECT_TRUE(hasAdmin(123003));
}

TEST_F(Structure, TheEditorsOwnRefusals)
{
    dept(123002, 123001);
    s.choose(1, QStringLiteral("23"));
    // Yes is for the first removal, which is refused all the same; No is for the second, which
    // ends without a message.
    env.messages().answers = {true, false};
    EXPECT_FALSE(s.remove(123001));
    EXPECT_FALSE(s.remove(123002)); // answered No
    EXPECT_EQ(s.renumber(123002, 0), 123002);
    // Number 1 would give 123001, which exists, so the refusal quotes the short name of its
    // holder.
    EXPECT_EQ(s.renumber(123002, 1), 123002);
    EXPECT_EQ(env.messages().texts(ui::MessageKind::Spravka),
              (QStringList{structure::kHasSubordinates, structure::kZeroNumber,
                           structure::kCodeTaken + value(QStringLiteral("select FULL_NAME from DISP_RAION where COD = 123001")).toString()}));
    dm.execWrite(QStringLiteral("delete from DISP_RAION where COD = 123002"));
    // The row was deleted directly in the database, so the editor has to read its list again
    // before it can know that 123001 has no subordinates left.
    s.reload();
    env.messages().said.clear();
    env.messages().answers = {true};
    // With no subordinates the rule for number 001 decides. Above, the same call was refused for
    // its subordinates, so that check comes first.
    EXPECT_FALSE(s.remove(123001));
    EXPECT_EQ(env.messages().texts(ui::MessageKind::Spravka), QStringList{structure::kFirstNotDeleted});

    // Nothing chosen.
    DepartmentStructure none(dm);
    env.messages().said.clear();
    // An editor on which choose() was never called refuses to add and to delete, each with its own
    // message.
    EXPECT_EQ(none.add(), 0);
    EXPECT_FALSE(none.remove(123001));
    EXPECT_EQ(env.messages().texts(ui::MessageKind::Spravka), (QStringList{structure::kChooseRegion, structure::kNothingToDelete}));
}

TEST_F(Structure, TheSuperiorListLeavesOutTheDepartmentAndEverythingBelowIt)
{
    // The tree is 123001 with 123002 and 123005 below it, then 123003 under 123002 and 123004
    // under 123003.
    dept(123002, 123001);
    dept(123003, 123002);
    dept(123004, 123003);
    dept(123005, 123001);
    const auto codes = [&](int cod) {
        QList<int> out;
        for (const auto& d : s.superiorChoices(cod))
            out << d.cod;
        // Sorted because only the set of choices matters here, not the order in which they are
        // offered.
        std::sort(out.begin(), out.end());
        return out;
    };
    // 123002 loses itself, 123003 and 123004, since choosing any of them would close a loop.
    // 123004 has nothing below it and loses only itself.
    EXPECT_EQ(codes(123002), (QList<int>{123001, 123005}));
    EXPECT_EQ(codes(123004), (QList<int>{123001, 123002, 123003, 123005}));
    s.choose(1, QStringLiteral("23"));
    s.setSuperior(123002, 123004); // would be a loop: ignored
    EXPECT_EQ(value(QStringLiteral("select COD_PREDOK from DISP_RAION where COD = 123002")).toInt(), 123001);
    s.setSuperior(123004, 123005);
    EXPECT_EQ(value(QStringLiteral("select COD_PREDOK from DISP_RAION where COD = 123004")).toInt(), 123005);
    // An empty QVariant is stored as NULL and makes the department a top one.
    s.setSuperior(123004, QVariant());
    EXPECT_TRUE(value(QStringLiteral("select COD_PREDOK from DISP_RAION where COD = 123004")).isNull());
    // Names go as values.
    s.setShortName(123005, QStringLiteral("ОНД \"Д'Артаньян\""));
    s.setKind(123005, 2);
    EXPECT_EQ(value(QStringLiteral("select FULL_NAME || '|' || TIP_BD from DISP_RAION where COD = 123005")).toString(),
              QStringLiteral("ОНД \"Д'Артаньян\"|2"));
}

TEST_F(Structure, TheWindowListsTreesAndAddsForTheChosenRegion)
{
    dept(123002, 123001);
    TAdd_raion_form f(dm);
    f.show();
    EXPECT_FALSE(f.BitBtn1->isEnabled());
    EXPECT_FALSE(f.Panel1->isEnabled());
    QStringList kinds;
    for (int i = 0; i < f.DBComboBox1->count(); ++i)
        kinds << f.DBComboBox1->itemText(i) + QLatin1Char('=') + f.DBComboBox1->itemData(i).toString();
    // The order of the entries is checked as well: 4 comes before 3, so an entry's position must
    // not be taken for its kind.
    EXPECT_EQ(kinds, (QStringList{"Городская=1", "Областная(с муниципальными образованиями)=2", "Сводная=4", "Суъектовая=3"}));
    f.ListBox1->setCurrentRow(0); // subject 1
    // The row of region "23" depends on the regions in the data, so it is looked up by code and
    // not assumed.
    const auto regions = f.logic().regions();
    int r23 = -1;
    for (int i = 0; i < regions.size(); ++i)
        if (regions[i].first == QLatin1String("23"))
            r23 = i;
    ASSERT_GE(r23, 0);
    f.ListBox2->setCurrentRow(r23);
    EXPECT_TRUE(f.BitBtn1->isEnabled());
    EXPECT_TRUE(f.Panel1->isEnabled());
    ASSERT_EQ(f.DBGrid1->rowCount(), 2);
    // 123001 is the only root and 123002 its child, while the grid shows the same two departments
    // as flat rows.
    ASSERT_EQ(f.TreeView1->topLevelItemCount(), 1);
    EXPECT_EQ(f.TreeView1->topLevelItem(0)->childCount(), 1);
    f.selectDepartment(123002);
    // The spin box holds just the last three digits of the code: 123002 shows as 2.
    EXPECT_EQ(f.SpinEdit1->value(), 2);
    EXPECT_EQ(f.DBLookupComboBox1->currentData().toInt(), 123001);
    // The department itself is missing from its own list of superiors.
    EXPECT_EQ(f.DBLookupComboBox1->findData(123002), -1);
    generator(9);
    f.BitBtn1->click();
    EXPECT_EQ(f.current(), 123010);
    EXPECT_EQ(f.DBGrid1->rowCount(), 3);
    f.DBEdit1->setText(QStringLiteral("ОНД новый"));
    // setText() does not emit editingFinished, the signal on which the window stores the field, so
    // it is emitted by hand.
    emit f.DBEdit1->editingFinished();
    EXPECT_EQ(value(QStringLiteral("select FULL_NAME from DISP_RAION where COD = 123010")).toString(), QStringLiteral("ОНД новый"));
    f.SpinEdit1->setValue(11);
    emit f.SpinEdit1->editingFinished();
    // The selection follows the department to its new code, so later edits reach the right row.
    EXPECT_EQ(f.current(), 123011);
    EXPECT_TRUE(hasAdmin(123011));
    // The picture is saved only when the variable names a directory; an ordinary run skips this.
    const QString shots = qEnvironmentVariable("KESTOR_SCREENSHOT_DIR");
    if (!shots.isEmpty()) {
        EXPECT_TRUE(ui::saveScreenshot(&f, QDir(shots).filePath(QStringLiteral("structure_editor.png"))));
    }
}

// A department added in the window as an administrator does it: named,
// given a kind and a superior, renumbered, the window left through "Выход"
// and opened again on the region, another field changed, left and opened
// once more. Every value must be in the window and in the database each time.
TEST_F(Structure, AnAddedDepartmentKeepsEveryValueThroughTheNextEditsAndAReopen)
{
    dept(123002, 123001);
    generator(9);
    // Builds a new window each time, so what it shows after a reopen comes from the database and
    // not from old widgets. It returns a value, and gtest's ASSERT macros need a void function,
    // hence the EXPECT.
    const auto open = [&] {
        auto f = std::make_unique<TAdd_raion_form>(dm);
        f->show();
        f->ListBox1->setCurrentRow(0); // subject 1
        const auto regions = f->logic().regions();
        for (int i = 0; i < regions.size(); ++i)
            if (regions[i].first == QLatin1String("23"))
                f->ListBox2->setCurrentRow(i);
        EXPECT_TRUE(f->BitBtn1->isEnabled()) << "region 23 was not chosen";
        return f;
    };
    // Clears the field and types into it as a user would, then signals the end of the edit.
    const auto type = [](QLineEdit* e, const QString& text) {
        e->selectAll();
        e->del();
        typeText(e, text);
        emit e->editingFinished();
    };
    // setCurrentIndex() does not emit activated, which Qt reserves for a user's choice, so it is
    // emitted by hand. A failing ASSERT leaves only this lambda, not the test.
    const auto choose = [](QComboBox* c, const QVariant& data) {
        const int i = c->findData(data);
        ASSERT_GE(i, 0) << data.toString().toStdString();
        c->setCurrentIndex(i);
        emit c->activated(i);
    };
    const auto leave = [](TAdd_raion_form& f) {
        f.BitBtn3->click();
        EXPECT_FALSE(f.isVisible()) << "the window did not close";
    };
    struct Values {
        int cod;
        QString fullName, name;
        int tipBd, predok;
    };
    // Compares each value in the window and again in the table, so a field that is shown but not
    // stored, or stored but not shown, fails. A NULL name reads as an empty string and so equals
    // the empty name of the first check.
    const auto check = [&](TAdd_raion_form& f, const Values& v, const char* when) {
        EXPECT_EQ(f.current(), v.cod) << when;
        EXPECT_EQ(f.SpinEdit1->value(), v.cod % 1000) << when;
        EXPECT_EQ(f.DBEdit1->text(), v.fullName) << when;
        EXPECT_EQ(f.DBEdit2->text(), v.name) << when;
        EXPECT_EQ(f.DBComboBox1->currentData().toInt(), v.tipBd) << when;
        EXPECT_EQ(f.DBLookupComboBox1->currentData().toInt(), v.predok) << when;
        const QVariantMap c{{"c", v.cod}};
        EXPECT_EQ(value(QStringLiteral("select FULL_NAME from DISP_RAION where COD=:c"), c).toString(), v.fullName) << when;
        EXPECT_EQ(value(QStringLiteral("select NAME from DISP_RAION where COD=:c"), c).toString(), v.name) << when;
        EXPECT_EQ(value(QStringLiteral("select TIP_BD from DISP_RAION where COD=:c"), c).toInt(), v.tipBd) << when;
        EXPECT_EQ(value(QStringLiteral("select COD_PREDOK from DISP_RAION where COD=:c"), c).toInt(), v.predok) << when;
    };

    // The code follows from generator(9): the next number is 10, so 123010. The full name stays
    // empty until after the renumbering.
    Values v{123010, QStringLiteral("ОНД Центрального округа"), {}, 1, 123002};
    {
        auto f = open();
        f->BitBtn1->click();
        ASSERT_EQ(f->current(), 123010);
        type(f->DBEdit1, v.fullName);
        choose(f->DBComboBox1, 1);
        choose(f->DBLookupComboBox1, 123002);
        check(*f, v, "named, with a kind and a superior");
        // Another field: the code. What was set goes along.
        f->SpinEdit1->setValue(11);
        // Renumbering comes between two edits: the values set earlier must move to 123011, and the
        // name typed next must be written to that row, not to 123010.
        emit f->SpinEdit1->editingFinished();
        v.cod = 123011;
        v.name = QStringLiteral("Отдел надзорной деятельности Центрального округа");
        type(f->DBEdit2, v.name);
        check(*f, v, "renumbered and named in full");
        EXPECT_FALSE(hasDept(123010));
        leave(*f);
    }
    {
        auto f = open();
        f->selectDepartment(v.cod);
        check(*f, v, "opened again");
        // Only the kind and the short name change; the other values must come through untouched.
        v.tipBd = 4;
        choose(f->DBComboBox1, 4);
        v.fullName = QStringLiteral("ОНД Центрального района");
        type(f->DBEdit1, v.fullName);
        check(*f, v, "changed again");
        leave(*f);
    }
    auto f = open();
    f->selectDepartment(v.cod);
    check(*f, v, "opened the third time");
    // The administrator created with 123010 still belongs to the department after the renumbering
    // and both reopenings.
    EXPECT_TRUE(hasAdmin(v.cod));
    leave(*f);
}

} // namespace
