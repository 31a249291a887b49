// Territories: the three contexts, a new territory from the card, the
// settlement check, deletion while in use, the searches.
#include "objects/objectcardlogic.h"
#include "objects/objectidentity.h"
#include "objects/recordwindows.h"
#include "objects/territories.h"
#include "platform/ui/binder.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "tests/objects/objfixture.h"

#include <QLineEdit>
#include <QPushButton>

using namespace objtest;
using objects::TerritoryLogic;
using objects::TForm_territory;

namespace {

// Exercises the territory window in its three contexts, its deletion rules and searches, and the
// way an object takes a territory through its card. Most tests set up the shared OB_TERRITORY
// dataset first and then build the window over it, so both see the same current row. The context
// is a number given to the window; a pick multiplies it by ten, and closing without a pick leaves
// it alone. Changes by another user go through writtenElsewhere(), and seenElsewhere() reads back
// what is stored. Tests that register window openers remove them at their own end.
class Territories : public ObjectsTest {
protected:
    // By default a territory belongs to the own department, lies in settlement 1 and has street 0,
    // meaning none. The INN is the same for every row; the search test relies on its digits.
    void addTerritory(int uni, const QString& name, int raion = kOwn, const QVariant& np = 1,
                      const QVariant& street = 0)
    {
        exec("insert into OB_TERRITORY (ID_RAION, UNI, NAME, VID, KATEG, NP_COD, ADR_COD, INN) values (:R, :U, :N, 1, 1, "
             ":P, :A, '2310031475')",
             {{"R", raion}, {"U", uni}, {"N", name}, {"P", np}, {"A", street}});
    }
    // The window's list: the own department's territories in key order.
    db::Dataset& ownTerritories()
    {
        // The dataset is returned closed, and the tests read it after the window has been built.
        // Ordering by UNI makes the lowest number the current row at the start, which the deletion
        // tests count on.
        db::Dataset& t = dm().ds("OB_TERRITORY");
        t.close();
        t.setSelectSql(QStringLiteral("select * from OB_TERRITORY where ID_RAION=:R order by UNI"));
        t.setParam("R", kOwn);
        return t;
    }
};

// The create flag covers both BtnNew and BtnDelete, since the two appear and disappear together.
struct ContextCase {
    int tag;
    bool choose, create, edit;
};

class TerritoryContexts : public Territories, public ::testing::WithParamInterface<ContextCase> {};

TEST_P(TerritoryContexts, EachContextShowsItsControlsAndAPickMultipliesTheTag)
{
    const ContextCase c = GetParam();
    addTerritory(901, QStringLiteral("Автовокзал"));
    addTerritory(902, QStringLiteral("Вокзал соседей"), kNeighbour);
    // Narrowed by an earlier user to the neighbour.
    db::Dataset& t = dm().ds("OB_TERRITORY");
    t.close();
    t.setSelectSql(QStringLiteral("select * from OB_TERRITORY where ID_RAION=:R"));
    // For tag 3 the dataset starts on the neighbour's rows, and the window must still come up with
    // the own department's "Автовокзал". The other two contexts start on the own department.
    t.setParam("R", c.tag == 3 ? kNeighbour : kOwn);
    t.open();
    TForm_territory f(c.tag);
    EXPECT_EQ(!f.BtnChoose->isHidden(), c.choose);
    EXPECT_EQ(!f.BtnNew->isHidden(), c.create);
    EXPECT_EQ(!f.BtnDelete->isHidden(), c.create);
    EXPECT_EQ(!f.PanelEdit->isHidden(), c.edit);
    EXPECT_EQ(names(t), QStringList{QStringLiteral("Автовокзал")});
    // Called directly rather than through the button, which is hidden for tag 10.
    f.chooseClicked();
    EXPECT_TRUE(f.wasClosed());
    // The tag goes from 10 to 100, from 2 to 20 and from 3 to 30. The dataset carries the same
    // value, so code that holds just the dataset can also tell that a pick was made.
    EXPECT_EQ(f.logic().tag(), c.tag * 10);
    EXPECT_EQ(t.tag, c.tag * 10);
}

INSTANTIATE_TEST_SUITE_P(Contexts, TerritoryContexts,
                         ::testing::Values(ContextCase{10, false, true, true}, ContextCase{2, true, true, true},
                                           ContextCase{3, true, false, false}));

// The tag stays at 3 instead of becoming 30, which is how a plain exit differs from a pick.
TEST_F(Territories, ClosingWithoutAPickLeavesTheTag)
{
    addTerritory(901, QStringLiteral("Автовокзал"));
    TForm_territory f(3);
    f.BtnExit->click();
    EXPECT_TRUE(f.wasClosed());
    EXPECT_EQ(f.logic().tag(), 3);
}

TEST_F(Territories, FromTheMenuWithoutTerritoriesTheEditorsWaitForTheFirst)
{
    // Removes the territories of all departments, so the window opens on an empty list.
    exec("delete from OB_TERRITORY");
    db::Dataset& t = dm().ds("OB_TERRITORY");
    t.close();
    t.setSelectSql(QStringLiteral("select * from OB_TERRITORY where ID_RAION=:R"));
    t.setParam("R", kOwn);
    TForm_territory f(10);
    // With no row to edit, the panel is visible but disabled; BtnNew starts a row and enables it.
    EXPECT_FALSE(f.PanelEdit->isEnabled());
    f.BtnNew->click();
    EXPECT_TRUE(f.PanelEdit->isEnabled());
    // The new row comes with its department and with VID and KATEG at 1, before anything has been
    // typed.
    EXPECT_EQ(t.field("ID_RAION").asInt(), Global.id_raion);
    EXPECT_EQ(t.field("VID").asInt(), 1);
    EXPECT_EQ(t.field("KATEG").asInt(), 1);
}

TEST_F(Territories, ANewTerritoryFromTheCardTakesTheObjectsData)
{
    openObject(kSchool);
    // Gives the school a building and a letter of its own, so the copy of both fields can be told
    // from empty defaults.
    dm().OBJ().edit();
    dm().OBJ().field("KORP") = QStringLiteral("2");
    dm().OBJ().field("LITER") = QStringLiteral("А");
    dm().OBJ().post();
    objects::ObjectCardLogic card(dm());
    card.create();
    // Context 2 is the one opened from the card with creation allowed. The object must already be
    // open, since the new row takes its INN and address from it.
    TForm_territory f(2);
    f.BtnNew->click();
    db::Dataset& t = f.logic().territories();
    EXPECT_EQ(t.field("ID_RAION").asInt(), kOwn);
    EXPECT_EQ(t.field("INN").asString(), QStringLiteral("2311047125"));
    EXPECT_EQ(t.field("NP_COD").asInt(), 1);
    EXPECT_EQ(t.field("ADR_COD").asInt(), 13);
    EXPECT_EQ(t.field("DOM").asString(), QStringLiteral("92"));
    EXPECT_EQ(t.field("KORP").asString(), QStringLiteral("2"));
    EXPECT_EQ(t.field("LITER").asString(), QStringLiteral("А"));
    // No notice may appear: the copied settlement and street are accepted as they are.
    EXPECT_TRUE(spravki().isEmpty());
}

TEST_F(Territories, ASettlementChangeKeepsOnlyItsOwnStreet)
{
    // Street 801 belongs to settlement 2, while the territory below starts in settlement 1 with
    // street 13. The test needs one street on each side of the change.
    exec("insert into NADR (ADMRN_COD, UNI, ADR_COD, ABR, ADR_NAME, NP_COD) values (:R, 801, 801, 'ул.', 'ЛЕСНАЯ', 2)",
         {{"R", kOwn}});
    addTerritory(901, QStringLiteral("Станция"), kOwn, 1, 13);
    db::Dataset& t = dm().ds("OB_TERRITORY");
    t.close();
    t.setSelectSql(QStringLiteral("select * from OB_TERRITORY where ID_RAION=:R"));
    t.setParam("R", kOwn);
    TForm_territory f(10);
    TerritoryLogic& l = f.logic();
    // Another settlement: the street of the first one goes.
    t.edit();
    t.field("NP_COD") = 2;
    // Street 13 is not in settlement 2, so the street is reset to 0 and the street list is loaded
    // again for the new settlement.
    l.settlementChosen();
    EXPECT_EQ(t.field("ADR_COD").asInt(), 0);
    EXPECT_EQ(l.streets().recordCount(), count("select count(*) from NADR where ADMRN_COD=:R and NP_COD=2", {{"R", kOwn}}));
    // A street of the settlement stays.
    t.field("ADR_COD") = 801;
    // The same call with street 801, which is in settlement 2, must not touch it; the reset
    // depends on the street and not on the call itself.
    l.settlementChosen();
    EXPECT_EQ(t.field("ADR_COD").asInt(), 801);
    // No settlement: the user is told.
    t.field("NP_COD").clear();
    l.settlementChosen();
    EXPECT_EQ(spravki(), QStringList{QStringLiteral("Выберите населенный пункт")});
    // The edits were made to try the check, so they are dropped without being stored.
    t.cancel();
}

TEST_F(Territories, ATerritoryInUseIsNotDeleted)
{
    addTerritory(901, QStringLiteral("Станция"));
    addTerritory(902, QStringLiteral("Порт"));
    // Two objects now point at territory 901, which is the number shown in brackets in the
    // refusal.
    exec("update OBJCT set ID_TERRITORY=901 where ID_RAION=:R and OBJCT_COD in (1, 4)", {{"R", kOwn}});
    db::Dataset& t = ownTerritories();
    TForm_territory f(10);
    f.BtnDelete->click();
    EXPECT_EQ(spravki(), QStringList{QStringLiteral("Территория указана у объектов (2), удаление невозможно!")});
    // The use is checked before asking, so a territory in use never gets as far as "Удалить
    // запись?".
    EXPECT_TRUE(questions().isEmpty());
    // Moves to 902, which no object uses. Its deletion goes through, and the window stays open
    // because 901 remains.
    t.last();
    messages().answers = {true};
    f.BtnDelete->click();
    EXPECT_FALSE(f.wasClosed());
    EXPECT_EQ(count("select count(*) from OB_TERRITORY where ID_RAION=:R", {{"R", kOwn}}), 1);
}

// While "Удалить запись?" is up, another user places an object on the
// territory: "Да" is refused in the same words, and both stay.
TEST_F(Territories, ATerritoryIsNotDeletedWhenAnObjectCameWhileAsked)
{
    addTerritory(901, QStringLiteral("Станция"));
    db::Dataset& t = ownTerritories();
    TForm_territory f(10);
    messages().answers = {true};
    // Runs while the question is on screen, after the first check found no objects. The deletion
    // therefore has to check again after Yes, or the school would be left pointing at a missing
    // territory.
    messages().whileAsked = [this] {
        testing_support::writtenElsewhere(dm(), {QStringLiteral("update OBJCT set ID_TERRITORY=901 where ID_RAION=:R and "
                                                                "OBJCT_COD=:O")},
                                          {{"R", kOwn}, {"O", kSchool}});
    };
    f.BtnDelete->click();
    EXPECT_EQ(questions(), QStringList{QStringLiteral("Удалить запись?")});
    // The count is 1 here, for the school placed during the question.
    EXPECT_EQ(spravki(), QStringList{QStringLiteral("Территория указана у объектов (1), удаление невозможно!")});
    EXPECT_FALSE(f.wasClosed());
    EXPECT_EQ(testing_support::seenElsewhere(dm(), "select count(*) from OB_TERRITORY where ID_RAION=:R and UNI=901",
                                             {{"R", kOwn}})
                  .toInt(),
              1);
    EXPECT_EQ(names(t), QStringList{QStringLiteral("Станция")});
    // Nobody came: the next "Да" deletes it.
    exec("update OBJCT set ID_TERRITORY=null where ID_RAION=:R", {{"R", kOwn}});
    // Drops the earlier messages so that the empty notices below speak for the second deletion
    // alone.
    messages().said.clear();
    messages().answers = {true};
    f.BtnDelete->click();
    EXPECT_TRUE(spravki().isEmpty());
    // It was the last territory, so the window closes itself, unlike after the refusal above.
    EXPECT_TRUE(f.wasClosed());
    EXPECT_EQ(count("select count(*) from OB_TERRITORY where ID_RAION=:R", {{"R", kOwn}}), 0);
}

// A territory another user deleted first, deleted again from the window that
// still shows it: the user is told it is gone, the other territory stays, and
// the list shows what is stored.
TEST_F(Territories, ATerritoryAnotherUserDeletedFirstIsToldGone)
{
    addTerritory(901, QStringLiteral("Станция"));
    addTerritory(902, QStringLiteral("Порт"));
    db::Dataset& t = ownTerritories();
    TForm_territory f(10);
    // Puts the window on the row that is about to vanish; by default it would stand on 901, and
    // the wrong territory would be deleted.
    ASSERT_TRUE(t.locate("UNI", 902));
    testing_support::writtenElsewhere(dm(), {QStringLiteral("delete from OB_TERRITORY where ID_RAION=:R and UNI=902")},
                                      {{"R", kOwn}});
    messages().answers = {true};
    f.BtnDelete->click();
    EXPECT_EQ(questions(), QStringList{QStringLiteral("Удалить запись?")});
    // A deletion that finds no row is told as a notice and not as an error, and the list is read
    // again so that 902 disappears from it.
    EXPECT_EQ(spravki(), QStringList{QStringLiteral("Территория не найдена: она уже удалена.")});
    EXPECT_TRUE(errors().isEmpty()) << errors().join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(f.wasClosed());
    EXPECT_EQ(names(t), QStringList{QStringLiteral("Станция")});
    EXPECT_EQ(count("select count(*) from OB_TERRITORY where ID_RAION=:R and UNI=901", {{"R", kOwn}}), 1);
}

// A new object placed on a territory another user deleted meanwhile is
// refused with nothing stored, its card kept as typed; another territory
// saves it.
TEST_F(Territories, ANewObjectOnATerritoryDeletedMeanwhileIsRefused)
{
    objects::registerObjectRecordWindows();
    addTerritory(901, QStringLiteral("Автовокзал"));
    addTerritory(902, QStringLiteral("Порт"));
    // Leaves the OBJ dataset in Insert on the new object and returns its code, which the checks
    // further down use to look for the stored row.
    const qint64 cod = objects::appendNewObject(dm());
    db::Dataset& obj = dm().OBJ();
    obj.field("OBJCT_NAME") = QStringLiteral("Касса");
    objects::ObjectCardLogic card(dm());
    // Queues a handler that finds the territory with the given UNI and picks it. If the row is
    // missing, nothing is picked, and the checks of ID_TERRITORY that follow show it. It has to be
    // called before each chooseTerritory().
    const auto pick = [this](int uni) {
        messages().dialogs.push_back([uni](QDialog* d) {
            auto* f = dynamic_cast<TForm_territory*>(d);
            EXPECT_NE(f, nullptr);
            if (f && f->logic().territories().locate({QStringLiteral("UNI")}, {uni}))
                f->chooseClicked();
            return int(QDialog::Accepted);
        });
    };
    pick(901);
    card.chooseTerritory();
    ASSERT_EQ(obj.field("ID_TERRITORY").asInt(), 901);
    testing_support::writtenElsewhere(dm(), {QStringLiteral("delete from OB_TERRITORY where ID_RAION=:R and UNI=901")},
                                      {{"R", kOwn}});
    // A try block instead of EXPECT_THROW, because the text of the error is checked as well;
    // ADD_FAILURE covers the case where the post succeeds.
    try {
        obj.post();
        ADD_FAILURE() << "an object on a deleted territory was stored";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Территорию, на которой расположен объект, удалил другой пользователь. "
                                              "Запись не сохранена."));
    }
    const QString stored = QStringLiteral("select count(*) from OBJCT where ID_RAION=:R and OBJCT_COD=:O");
    EXPECT_EQ(testing_support::seenElsewhere(dm(), stored, {{"R", kOwn}, {"O", cod}}).toInt(), 0);
    // The card is still in Insert with the typed name, so a second choice can save the same object
    // without entering it again.
    ASSERT_EQ(obj.state(), db::DataSetState::Insert);
    EXPECT_EQ(obj.field("OBJCT_NAME").asString(), QStringLiteral("Касса"));

    pick(902);
    card.chooseTerritory();
    obj.post();
    EXPECT_EQ(testing_support::seenElsewhere(
                  dm(), QStringLiteral("select ID_TERRITORY from OBJCT where ID_RAION=:R and OBJCT_COD=:O"),
                  {{"R", kOwn}, {"O", cod}})
                  .toInt(),
              902);
    // The opener and the picker are global, and this fixture has no TearDown of its own, so the
    // test removes them itself.
    unregisterWindowOpener(QStringLiteral("TForm_territory"));
    objects::setTerritoryPicker({});
}

// A stored object keeps a territory another user deleted: the card is saved
// as long as it keeps it, and a change to a deleted territory is refused.
TEST_F(Territories, AStoredObjectKeepsItsTerritoryButCannotChooseADeletedOne)
{
    addTerritory(901, QStringLiteral("Автовокзал"));
    addTerritory(902, QStringLiteral("Порт"));
    exec("update OBJCT set ID_TERRITORY=901 where ID_RAION=:R and OBJCT_COD=:O", {{"R", kOwn}, {"O", kSchool}});
    db::Dataset& obj = openObject(kSchool);
    const QString territory = QStringLiteral("select ID_TERRITORY from OBJCT where ID_RAION=:R and OBJCT_COD=:O");
    const QVariantMap school{{"R", kOwn}, {"O", kSchool}};
    // Removes both territories: 901, which the school already has, and 902, which it will try to
    // take.
    testing_support::writtenElsewhere(
        dm(), {QStringLiteral("delete from OB_TERRITORY where ID_RAION=:R and UNI in (901, 902)")}, {{"R", kOwn}});
    obj.edit();
    obj.field("TELEFON") = QStringLiteral("22-33-44");
    // The territory field is unchanged here, so its missing row does not stop the new phone number
    // from being saved.
    EXPECT_NO_THROW(obj.post());
    EXPECT_EQ(testing_support::seenElsewhere(dm(), "select TELEFON from OBJCT where ID_RAION=:R and OBJCT_COD=:O", school)
                  .toString(),
              QStringLiteral("22-33-44"));
    obj.edit();
    obj.field("ID_TERRITORY") = 902;
    EXPECT_THROW(obj.post(), db::Error);
    // The refused post keeps the dataset in Edit, and the stored object still names 901.
    EXPECT_EQ(obj.state(), db::DataSetState::Edit);
    EXPECT_EQ(testing_support::seenElsewhere(dm(), territory, school).toInt(), 901);
    // Left without a territory it is saved.
    obj.field("ID_TERRITORY").clear();
    obj.post();
    EXPECT_TRUE(testing_support::seenElsewhere(dm(), territory, school).isNull());
}

TEST_F(Territories, SearchesActFromTheThirdCharacterAndTakeQuotesLiterally)
{
    addTerritory(901, QStringLiteral("Автовокзал"));
    addTerritory(902, QStringLiteral("Причал О'Нила"));
    db::Dataset& t = ownTerritories();
    TForm_territory f(10);
    EXPECT_EQ(t.field("UNI").asInt(), 901);
    // Two characters are too few, so nothing is searched. The next line has three and finds
    // "Причал О'Нила" from small letters, so case does not matter.
    EXPECT_FALSE(f.logic().search(QStringLiteral("'Н"), false));
    EXPECT_TRUE(f.logic().search(QStringLiteral("о'н"), false));
    EXPECT_EQ(t.field("UNI").asInt(), 902);
    // Read as a pattern, this would match any name with an apostrophe, 902 included. False shows
    // that the percent signs are looked for as they stand.
    EXPECT_FALSE(f.logic().search(QStringLiteral("%'%"), false));
    // With true the search goes by INN; "0031" is found inside 2310031475, so a part of the number
    // is enough.
    EXPECT_TRUE(f.logic().search(QStringLiteral("0031"), true));
    EXPECT_TRUE(errors().isEmpty());
}

TEST_F(Territories, TheCardPicksThroughTheWindow)
{
    objects::registerObjectRecordWindows();
    addTerritory(901, QStringLiteral("Автовокзал"));
    openObject(kSchool);
    objects::ObjectCardLogic card(dm());
    card.create();
    // Queued before chooseTerritory(), because the window's exec() runs inside that call. The
    // first row is current, so the pick takes 901.
    messages().dialogs.push_back([](QDialog* d) {
        auto* f = dynamic_cast<TForm_territory*>(d);
        EXPECT_NE(f, nullptr);
        if (f)
            f->chooseClicked();
        return int(QDialog::Accepted);
    });
    card.chooseTerritory();
    // The picked number is read from the object's own field, which shows that the choice passed
    // from the window through the card into OBJ.
    EXPECT_EQ(dm().OBJ().field("ID_TERRITORY").asInt(), 901);
    unregisterWindowOpener(QStringLiteral("TForm_territory"));
    objects::setTerritoryPicker({});
}

} // namespace
