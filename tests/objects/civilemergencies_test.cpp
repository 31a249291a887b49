// Civil-defence structures and property, emergencies and their kind picker.
#include "objects/civildefence.h"
#include "objects/emergencies.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "tests/objects/objfixture.h"

#include <QDate>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTime>

using namespace objtest;
using namespace objects;

namespace {

// Drives the civil-defence and emergency windows through their own buttons and the kind picker
// through its methods, then compares the window's dataset with what plain SQL finds in the tables.
// CivilDefence and Emergencies both open the object kFactory first, and the second also prepares a
// kind and can insert emergencies of a chosen age. Questions and dialogs come up inside a button
// click, so a test queues the replies in messages() before that click. Texts shown on the way are
// read back afterwards through questions() and spravki().
class CivilDefence : public ObjectsTest {
protected:
    void SetUp() override
    {
        ObjectsTest::SetUp();
        openObject(kFactory);
    }
};

// Serves both windows because they share the same button names and logic().rows(). NOM is read
// straight after a click since the added row is then the current one, and noms ends with four
// numbers.
template <typename Form>
void addThreeDeleteFirstAddAgain(CivilDefence& t, Form& f, ui::ScriptedMessages& m, QList<int>& noms)
{
    (void)t;
    for (int i = 0; i < 3; ++i) {
        f.BtnAdd->click();
        noms << f.logic().rows().field("NOM").asInt();
    }
    // Deleting the first row rather than the last is what tells the two numbering rules apart:
    // with 2 and 3 left, a count plus one gives 3, while the highest number plus one would give 4.
    f.logic().rows().first();
    m.answers.push_back(true);
    f.BtnDelete->click();
    f.BtnAdd->click();
    noms << f.logic().rows().field("NOM").asInt();
}

TEST_F(CivilDefence, NumbersAreCountsSoADeletionGivesTheLastOneAgain)
{
    // Each window lives in its own block, so it is destroyed before the next one opens and before
    // the tables are counted.
    QList<int> structures, property;
    {
        TForm_objct_GO f;
        addThreeDeleteFirstAddAgain(*this, f, messages(), structures);
        EXPECT_EQ(f.logic().rows().field("VID").asInt(), 1); // the first kind of list 3
    }
    {
        TForm_go_veshi f;
        addThreeDeleteFirstAddAgain(*this, f, messages(), property);
        EXPECT_EQ(f.logic().rows().field("VID").asInt(), 1);
        EXPECT_TRUE(f.logic().rows().field("SOST").isNull());
    }
    // The second 3 repeats the number of a row that still exists, so NOM alone does not identify a
    // row after a deletion.
    EXPECT_EQ(structures, (QList<int>{1, 2, 3, 3}));
    EXPECT_EQ(property, (QList<int>{1, 2, 3, 3}));
    EXPECT_EQ(count("select count(*) from GO_OBJCT where ID_RAION=:R and OBJCT_COD=:O", {{"R", kOwn}, {"O", kFactory}}),
              3);
    EXPECT_EQ(count("select count(*) from GO_VESHI where ID_RAION=:R and OBJCT_COD=:O", {{"R", kOwn}, {"O", kFactory}}),
              3);
}

TEST_F(CivilDefence, DeletingTheLastRowClosesTheWindow)
{
    TForm_go_veshi f;
    f.BtnAdd->click();
    // Replies are used in order: the first click is answered no and leaves the window open, the
    // second is answered yes and removes the single row.
    messages().answers = {false, true};
    f.BtnDelete->click();
    EXPECT_FALSE(f.wasClosed());
    f.BtnDelete->click();
    EXPECT_TRUE(f.wasClosed());
    EXPECT_FALSE(f.logic().rows().isOpen());
    EXPECT_EQ(questions(), QStringList(2, QStringLiteral("Удалить запись?")));
}

// ---------------------------------------------------------------- emergencies

class Emergencies : public ObjectsTest {
protected:
    void SetUp() override
    {
        ObjectsTest::SetUp();
        Global.Tag = 10;
        openObject(kFactory);
        // Adds a third-level kind under kind 11, which the picker tests find again as -3057.
        exec("insert into AGS_VID_CHS (ID, PARENT, NAME, NODELEVEL, FULLPATH) values (57, 11, 'Пожары на складах', 3, "
             "'001.011.057')");
    }
    // The default code is the one a new emergency receives for the opened object, so a row given
    // another code belongs elsewhere.
    void addEmergency(int uni, const QDate& date, const char* cod = "1021011")
    {
        exec("insert into CHS_OBG (ID_RAION, UNI, COD_IDENT, DATE_ZVK, NAME, ID_VIDCHS, ID_SCALE) values (:R, :U, :C, "
             ":D, 'Пожар', 111, 1)",
             {{"R", kOwn}, {"U", uni}, {"C", cod}, {"D", date}});
    }
};

TEST_F(Emergencies, ANewEmergencyHasTodayNowScaleZeroAndTheUser)
{
    TCHS_FORM f;
    // A second of slack on both sides allows for a stored time without its fraction: a click at
    // 12:00:05.9 kept as 12:00:05 still passes, the lower bound being 12:00:04.9.
    const QTime before = QTime::currentTime().addSecs(-1);
    f.BtnNew->click();
    db::Dataset& c = f.logic().emergencies();
    EXPECT_FALSE(c.editing());
    EXPECT_EQ(c.field("DATE_ZVK").asDate(), QDate::currentDate());
    const QTime t = c.field("TIME_ZVK").value().toTime();
    EXPECT_TRUE(t >= before && t <= QTime::currentTime().addSecs(1)) << t.toString().toStdString();
    EXPECT_EQ(c.field("ID_SCALE").asInt(), 0);
    EXPECT_EQ(c.field("FAM").asString(), Global.who_rab);
    // Without this check the comparison above would also hold for two empty names.
    EXPECT_FALSE(Global.who_rab.isEmpty());
    EXPECT_EQ(c.field("COD_IDENT").asString(), QStringLiteral("1021011"));
}

TEST_F(Emergencies, TheKindIsStoredByItsIdWhateverItsLevel)
{
    addEmergency(701, QDate::currentDate());
    TCHS_FORM f;
    int offered = 0;
    // Runs while the click on BtnKind waits for the dialog, and its return value stands for the
    // dialog's result. A fatal assertion cannot be used in a lambda that returns a value, hence
    // the explicit return when the dialog is of another type.
    messages().dialogs.push_back([&](QDialog* d) {
        auto* p = dynamic_cast<Tvib_vida_chs*>(d);
        EXPECT_NE(p, nullptr);
        if (!p)
            return 0;
        // Starts on the row's kind.
        EXPECT_EQ(p->kinds().value(p->ListBox1->currentRow()).id, 111);
        p->search(QStringLiteral("на склад"));
        const EmergencyKind k = p->kinds().value(p->ListBox1->currentRow());
        offered = k.value();
        p->apply();
        return p->result();
    });
    f.BtnKind->click();
    // The picker's value packs level and id: 3 * 1000 + 57, negated here. Only the id 57 may reach
    // ID_VIDCHS.
    EXPECT_EQ(offered, -3057);
    EXPECT_EQ(f.logic().emergencies().field("ID_VIDCHS").asInt(), 57);
    EXPECT_EQ(value("select ID_VIDCHS from CHS_OBG where ID_RAION=:R and UNI=701", {{"R", kOwn}}).toInt(), 57);
    EXPECT_EQ(f.EditVID_CHS->text(), QStringLiteral("Пожары на складах"));
}

TEST_F(Emergencies, ACancelledPickerWritesNothingAndTheNamesStay)
{
    addEmergency(701, QDate::currentDate());
    TCHS_FORM f;
    messages().dialogs.push_back([](QDialog* d) {
        auto* p = dynamic_cast<Tvib_vida_chs*>(d);
        if (p)
            p->cancel();
        return p ? p->result() : 0;
    });
    f.BtnKind->click();
    // 111 is the kind addEmergency wrote. The kind and scale references must still be open too,
    // because the names shown are looked up in them.
    EXPECT_EQ(f.logic().emergencies().field("ID_VIDCHS").asInt(), 111);
    EXPECT_FALSE(f.logic().emergencies().editing());
    EXPECT_TRUE(f.logic().kinds().isOpen());
    EXPECT_TRUE(f.logic().scales().isOpen());
    EXPECT_EQ(f.EditVID_CHS->text(), QStringLiteral("Пожары в зданиях и сооружениях производственного назначения"));
    EXPECT_FALSE(f.logic().scaleName(1).isEmpty());
}

TEST_F(Emergencies, ThePickerIndentsAndEncodesKinds)
{
    // The lambda returns the list by value, so it outlives the picker, which is destroyed at the
    // end of the lambda.
    const QList<EmergencyKind> kinds = [] {
        Tvib_vida_chs p(0);
        // No selection: "Применить" keeps the window open.
        p.apply();
        EXPECT_EQ(p.result(), 0);
        return p.kinds();
    }();
    auto byId = [&](int id) {
        for (const EmergencyKind& k : kinds)
            if (k.id == id)
                return k;
        // An unknown id gives a default kind, so a missing row shows up as a failed comparison.
        return EmergencyKind{};
    };
    EXPECT_EQ(byId(1).text(), QStringLiteral("Чрезвычайные ситуации техногенного характера"));
    EXPECT_EQ(byId(1).value(), 1001);
    EXPECT_EQ(byId(11).text(), QStringLiteral("    Пожары и взрывы"));
    EXPECT_EQ(byId(11).value(), 2011);
    // Kinds 11 and 14 are both of level 2, yet 14 has a dash in place of the indent and a negative
    // value. Kind 57 has the dash, then the indent.
    EXPECT_EQ(byId(14).text(), QStringLiteral(" -Внезапное обрушение зданий и сооружений"));
    EXPECT_EQ(byId(14).value(), -2014);
    EXPECT_EQ(byId(57).text(), QStringLiteral(" -    Пожары на складах"));
    EXPECT_EQ(kindIdOf(-3057), 57);
    EXPECT_EQ(kindLevelOf(-3057), 3);
    // The search ignores case: capitals find "Пожары и взрывы".
    EXPECT_EQ(kinds.value(findEmergencyKind(kinds, QStringLiteral("ПОЖАРЫ И"))).id, 11);
    EXPECT_EQ(findEmergencyKind(kinds, QStringLiteral("нет такого")), -1);
}

TEST_F(Emergencies, AnOldEmergencyIsRefusedByTheDateCheck)
{
    addEmergency(701, QDate::currentDate().addDays(-30));
    TCHS_FORM f;
    f.BtnDelete->click();
    EXPECT_EQ(spravki(), QStringList{QStringLiteral("Документ зарегистрирован.\rНет прав на удаление!")});
    // The refusal comes before the usual question, so no reply is queued for this click.
    EXPECT_TRUE(questions().isEmpty());
    EXPECT_EQ(count("select count(*) from CHS_OBG where ID_RAION=:R", {{"R", kOwn}}), 1);
}

TEST_F(Emergencies, DeletingTheOnlyRecentOneOffersANewOne)
{
    for (bool wantNew : {true, false}) {
        // The pass that accepts the offer leaves a new emergency behind, which would otherwise be
        // a second row in the next pass.
        exec("delete from CHS_OBG");
        addEmergency(701, QDate::currentDate());
        messages().said.clear();
        // The first reply confirms the deletion, the second answers the offer of a new emergency:
        // yes keeps the window open with one row, no closes it with none.
        messages().answers = {true, wantNew};
        TCHS_FORM f;
        f.BtnDelete->click();
        ASSERT_EQ(questions().size(), 2);
        EXPECT_EQ(questions()[0], QStringLiteral("Удалить запись?"));
        EXPECT_TRUE(questions()[1].startsWith(QStringLiteral("Информация о ЧС\rна данном объекте ОТСУТСТВУЕТ")));
        EXPECT_EQ(f.wasClosed(), !wantNew);
        EXPECT_EQ(count("select count(*) from CHS_OBG where ID_RAION=:R and COD_IDENT='1021011'", {{"R", kOwn}}),
                  wantNew ? 1 : 0);
    }
}

TEST_F(Emergencies, TheCallersSelectionIsKeptAndTheFilterGoesOnClosing)
{
    addEmergency(701, QDate::currentDate());
    addEmergency(702, QDate::currentDate(), "2301004");
    // With this tag the window must take the dataset as its caller prepared it, so selection,
    // parameter and filter are set before the form is built. Emergency 702 carries another
    // object's code, so finding it proves that the window did not select by the opened object.
    Global.Tag = 90;
    db::Dataset& c = dm().ds("CHS_OBG");
    c.close();
    c.setSelectSql(QStringLiteral("select * from CHS_OBG where ID_RAION=:R order by UNI"));
    c.setParam(QStringLiteral("R"), kOwn);
    c.setFilter([](db::Dataset& d) { return d.field(QStringLiteral("UNI")).asInt() == 702; });
    TCHS_FORM f;
    EXPECT_EQ(c.recordCount(), 1);
    EXPECT_EQ(c.field("UNI").asInt(), 702);
    f.BtnExit->click();
    EXPECT_TRUE(f.wasClosed());
    EXPECT_FALSE(c.isOpen());
    // The dataset belongs to the data module and outlives the window, so a filter left on it would
    // hide rows from its next user.
    EXPECT_FALSE(c.filtered());
}

} // namespace
