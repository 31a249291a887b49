// The complex-safety passport editor and the territorial body window.
#include "documents/fill.h"
#include "objects/passport.h"
#include "objects/territorialbody.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "shell/launch.h"
#include "shell/mainlogic.h"
#include "tests/objects/objfixture.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace objtest;
using namespace objects;

namespace {

// Drives the passport editor and the territorial body window over the demonstration database, with
// message boxes and modal dialogs answered from a script, and checks the rows they leave. The
// passport tests insert rows by SQL first and then either construct the form directly, which takes
// its passport from the open school object, or go through launch(), which opens it by its
// registered name. What happens inside a launched editor is checked in a callback queued
// beforehand. The territorial body tests steer the window through Global.id_raion and the region
// prefix, then query its table.
class Passports : public ObjectsTest {
protected:
    void SetUp() override
    {
        ObjectsTest::SetUp();
        // Has to follow the base SetUp, which leaves 9 in Global.Tag.
        Global.Tag = 10;
        // A type with an empty text between the school types.
        exec("insert into TYPE_OBJECT (ID, PID, TEXT, BOOK, OB) values (25, 14, '', 3, 155)");
        // Tests that construct TPKB_FORM directly name no object, so the editor works on the one
        // left open here.
        openObject(kSchool);
    }
    void TearDown() override
    {
        unregisterWindowOpener(QStringLiteral("TPKB_FORM"));
        ObjectsTest::TearDown();
    }
    void addPassport(int uni, int type, const char* fam)
    {
        // The object, its code and the department are the same for each row, so passports differ
        // by UNI, type and FAM alone. FAM goes through fromUtf8 because the callers pass Cyrillic
        // literals.
        exec("insert into OB_PASPORT_OBJ (ID_RAION, UNI, OBJCT_COD, COD_IDENT, TYPE_OBJ, FAM) values (:R, :U, :O, :C, "
             ":T, :F)",
             {{"R", kOwn}, {"U", uni}, {"O", kSchool}, {"C", kSchoolCode}, {"T", type}, {"F", QString::fromUtf8(fam)}});
    }
    qint64 passports() { return count("select count(*) from OB_PASPORT_OBJ where ID_RAION=:R", {{"R", kOwn}}); }
    // The object card's launch of the editor.
    void launch(const QVariantMap& more = {})
    {
        // The opener must be registered before openWindow() looks the name up; TearDown removes it
        // again.
        registerPassportWindow();
        OpenContext ctx;
        ctx.caption = QStringLiteral("Паспорт безопасности");
        ctx.options = {{launch_option::kEmpty, empty_rule::kAskShared},
                       {launch_option::kEmptyText, QStringLiteral("Информация о паспортах безопасности")}};
        // Copied after the defaults, so an entry of more with the same key replaces a default
        // instead of adding to it.
        for (auto it = more.begin(); it != more.end(); ++it)
            ctx.options.insert(it.key(), it.value());
        openWindow(QStringLiteral("TPKB_FORM"), ctx);
    }
};

TEST_F(Passports, TheTypeListFollowsTheOrderAndLeavesOutEmptyTexts)
{
    const QList<PassportType> types = loadPassportTypes(dm());
    // The type 25 added in SetUp has an empty text and must not be counted; the loop below checks
    // its id as well.
    ASSERT_EQ(types.size(), 24);
    EXPECT_EQ(types[0].text, QStringLiteral("Учреждения социального обслуживания"));
    EXPECT_TRUE(types[0].header);
    EXPECT_EQ(types[1].text, QStringLiteral(" - Стационарные учреждения для граждан пожилого возраста и инвалидов"));
    // Type 24 comes last with neither the leading dash of a subordinate type nor the header flag,
    // so the text alone does not tell which entries are headers.
    EXPECT_EQ(types.last().id, 24);
    EXPECT_EQ(types.last().text, QStringLiteral("Объекты с массовым пребыванием людей"));
    QList<int> headers;
    for (const PassportType& t : types) {
        EXPECT_NE(t.id, 25);
        if (t.header)
            headers << t.id;
    }
    EXPECT_EQ(headers, (QList<int>{1, 7, 14, 18}));
    // A passport of the empty type shows no type.
    addPassport(901, 25, "Петренко А.В.");
    TPKB_FORM f;
    // Type 25 exists in the table but has no entry in the list, so the box must stay unselected
    // and not fall back to its first entry.
    EXPECT_EQ(f.ComboTYPE->currentIndex(), -1);
    EXPECT_TRUE(f.ComboTYPE->currentText().isEmpty());
}

TEST_F(Passports, AHeaderChosenByKeyboardMovesToItsFirstType)
{
    addPassport(901, 2, "Петренко А.В.");
    TPKB_FORM f;
    f.show();
    // One step down from type 6 lands on header 7. The editor refuses it with one message, moves
    // on to type 8 and leaves the popup open.
    const int before = f.logic().typeIndex(6); // the last type before header 7
    ASSERT_GE(before, 0);
    f.ComboTYPE->setCurrentIndex(before);
    f.ComboTYPE->setFocus();
    QTest::keyClick(f.ComboTYPE, Qt::Key_Down);
    EXPECT_EQ(spravki(), QStringList{kPassportHeaderRefused});
    EXPECT_EQ(f.ComboTYPE->currentData().toInt(), 8);
    EXPECT_TRUE(f.ComboTYPE->view()->isVisible());
    f.ComboTYPE->hidePopup();
    // A type is written as chosen; the header never was.
    f.typeActivated(f.ComboTYPE->currentIndex());
    // Closing must store the chosen type without a separate save.
    f.closeWindow();
    EXPECT_TRUE(f.wasClosed());
    // count() returns the first value of the selection, so this reads TYPE_OBJ itself and not a
    // number of rows.
    EXPECT_EQ(count("select TYPE_OBJ from OB_PASPORT_OBJ where UNI=901"), 8);
    EXPECT_EQ(spravki().size(), 1);
}

TEST_F(Passports, ANewPassportCopiesTheObjectAndTheOrganisationsAddress)
{
    // STATUS_OBJCT is filled on purpose: the new passport takes over the door, protection and note
    // columns, but its STATUS_OBJ must stay null.
    exec("update OBJCT set METAL_DOOR='имеется', PROTECTION_OBJCT='отсутствует', STATUS_OBJCT='признано ветхим', "
         "PRIM='Заметка' where ID_RAION=:R and OBJCT_COD=:O",
         {{"R", kOwn}, {"O", kSchool}});
    exec("insert into OB_ORGANIZ (ID_RAION, COD, NAME, INN, SUBIEKT_RF, NAME_GOROD, UR_ADR, NOM_DOM) values (:R, 901, "
         "'Школа', '2310999001', 'Краснодарский край', 'г. Краснодар', 'ул. Северная', '295')",
         {{"R", kOwn}});
    struct Case {
        const char* name;
        QVariant inn;
        QVariant address;
    };
    // An invalid address stands for a field that must stay null. The known address is compared
    // exactly, including its runs of spaces and the two at the end.
    const Case cases[] = {
        {"no INN", QVariant(), QVariant()},
        {"an unknown INN", QStringLiteral("2310999999"), QVariant()},
        {"a known INN", QStringLiteral("2310999001"),
         QStringLiteral("Краснодарский край  г. Краснодар   ул. Северная 295  ")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A passport left by the previous case would be opened as it is, and no new one would be
        // filled.
        exec("delete from OB_PASPORT_OBJ");
        exec("update OBJCT set INN=:I where ID_RAION=:R and OBJCT_COD=:O", {{"I", c.inn}, {"R", kOwn}, {"O", kSchool}});
        // The INN was changed by SQL while OBJ was open, so the object is reopened to bring the
        // new value to the editor.
        openObject(kSchool);
        messages().answers = {true};
        // Runs inside launch(), in the same pass of the loop, so capturing the case by reference
        // holds.
        messages().dialogs.push_back([&](QDialog* d) {
            auto* f = dynamic_cast<TPKB_FORM*>(d);
            // ASSERT_NE cannot stand here: it returns without a value, while the callback has to
            // return an int.
            EXPECT_NE(f, nullptr);
            db::Dataset& p = f->logic().passports();
            if (c.address.isNull())
                EXPECT_TRUE(p.field("ADRESURLICO").isNull());
            else
                EXPECT_EQ(p.field("ADRESURLICO").asString(), c.address.toString());
            EXPECT_EQ(p.field("METAL_DOOR").asString(), QStringLiteral("имеется"));
            EXPECT_EQ(p.field("PROTECTION_OBJ").asString(), QStringLiteral("отсутствует"));
            EXPECT_TRUE(p.field("STATUS_OBJ").isNull());
            EXPECT_EQ(p.field("PRIM").asString(), QStringLiteral("Заметка"));
            EXPECT_EQ(p.field("FAM").asString(), Global.who_rab);
            EXPECT_EQ(p.field("COD_IDENT").asString(), kSchoolCode);
            EXPECT_EQ(f->Pages->currentIndex(), 1);
            // The editor does not close without a type, so one is set before closeWindow().
            p.edit();
            p.field("TYPE_OBJ") = 16;
            f->closeWindow();
            return 0;
        });
        launch();
        EXPECT_EQ(passports(), 1);
    }
}

TEST_F(Passports, NoCreatesNothing)
{
    messages().answers = {false};
    launch();
    EXPECT_EQ(passports(), 0);
    EXPECT_EQ(questions().size(), 1);
}

TEST_F(Passports, TheSecondPassportOpensAndIsDeletedByItsKey)
{
    addPassport(901, 2, "Первый");
    addPassport(902, 8, "Второй");
    // The launch names UNI 902, so the second passport must be shown although 901 comes first for
    // the object.
    messages().dialogs.push_back([](QDialog* d) {
        auto* f = dynamic_cast<TPKB_FORM*>(d);
        EXPECT_EQ(f->DBEditFAM->text(), QStringLiteral("Второй"));
        EXPECT_EQ(f->ComboTYPE->currentData().toInt(), 8);
        f->BtnDelete->click();
        EXPECT_TRUE(f->wasClosed());
        return 0;
    });
    // Answers the deletion question. The launch itself asks nothing, since the object has
    // passports.
    messages().answers = {true};
    launch({{"ID_RAION", kOwn}, {"UNI", 902}});
    EXPECT_EQ(count("select count(*) from OB_PASPORT_OBJ where UNI=902"), 0);
    EXPECT_EQ(count("select count(*) from OB_PASPORT_OBJ where UNI=901"), 1);
    // Without a key the object's first.
    TPKB_FORM f;
    EXPECT_EQ(f.DBEditFAM->text(), QStringLiteral("Первый"));
}

TEST_F(Passports, DeletingTheOnlyPassportClosesTheEditor)
{
    addPassport(901, 2, "Петренко А.В.");
    TPKB_FORM f;
    // The first click is declined and must leave the window open; the second is confirmed and
    // removes the row.
    messages().answers = {false, true};
    f.BtnDelete->click();
    EXPECT_FALSE(f.wasClosed());
    f.BtnDelete->click();
    EXPECT_TRUE(f.wasClosed());
    EXPECT_EQ(passports(), 0);
    ASSERT_EQ(messages().said.size(), 2);
    EXPECT_EQ(messages().said[1].caption, QStringLiteral("Внимание"));
}

TEST_F(Passports, ClosingNeedsTheTypeAndTheValueListsOfferTheirItems)
{
    addPassport(901, 2, "Петренко А.В.");
    // addPassport() takes the type as an int and cannot write null, so the type is cleared
    // afterwards.
    exec("update OB_PASPORT_OBJ set TYPE_OBJ=null where UNI=901");
    TPKB_FORM f;
    f.closeWindow();
    // The refused close keeps the window open and reports an error that names the object type.
    EXPECT_FALSE(f.wasClosed());
    ASSERT_FALSE(errors().isEmpty());
    EXPECT_TRUE(errors().last().contains(QStringLiteral("тип объекта")));
    QComboBox* box = f.choiceBox(QStringLiteral("TYPE_SIGNALLING_FIRE"));
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->isEditable());
    EXPECT_EQ(box->count(), 4);
    EXPECT_EQ(box->itemText(3), QStringLiteral("беспроводная по радиоканалу ЗЕМК России"));
    EXPECT_EQ(passportChoice(QStringLiteral("EVACUATION_WAY_STATE"))->values,
              (QStringList{QStringLiteral("соответствует"), QStringLiteral("не соответствует")}));
    EXPECT_EQ(passportChoices().size(), 19);
    // Items 3 to 16 of the object read-only.
    EXPECT_TRUE(f.EditRUKOV->isReadOnly());
    EXPECT_FALSE(f.EditRUKOV->text().isEmpty());
}

// ---------------------------------------------------------------- territorial body

class TerritorialBody : public ObjectsTest {
protected:
    void TearDown() override
    {
        // The prefix outlives a test and would change the key of later five-digit departments.
        documents::setRegionPrefix({});
        ObjectsTest::TearDown();
    }
    QVariant organ(const char* key, const char* column = "NAME")
    {
        // A column name cannot be a bound parameter, so it is joined into the text; only the key
        // is bound.
        return value(QStringLiteral("select ") + QLatin1String(column) +
                         QStringLiteral(" from NASTR_ORGAN_ZEMK where ID_RAION_SOCR=:K"),
                     {{"K", QString::fromLatin1(key)}});
    }
};

TEST_F(TerritorialBody, TheRegionsRowIsMadeOnceAndSharedAndEditsAreStoredAtOnce)
{
    // With the table empty, the row counted below can only come from opening the window.
    exec("delete from NASTR_ORGAN_ZEMK");
    {
        TForm_nastr_organ f;
        EXPECT_EQ(count("select count(*) from NASTR_ORGAN_ZEMK"), 1);
        // value() is also invalid when there is no row, so this check means an empty name only
        // together with the count above.
        EXPECT_TRUE(organ("123").isNull());
        db::Dataset& o = f.logic().organ();
        o.edit();
        o.field("NAME") = QStringLiteral("ГУ ЗЕМК по Краснодарскому краю");
        // The edit is left unposted; leaving by the button has to store it.
        f.BtnExit->click();
    }
    EXPECT_EQ(testing_support::seenElsewhere(dm(), "select NAME from NASTR_ORGAN_ZEMK where ID_RAION_SOCR='123'"),
              QVariant(QStringLiteral("ГУ ЗЕМК по Краснодарскому краю")));
    // Another department of the region edits the same row.
    Global.id_raion = 123007;
    {
        TForm_nastr_organ f;
        // 123007 begins with 123 just as 123001 does, so both departments lead to one row and the
        // name entered before appears here.
        EXPECT_EQ(f.DBEditNAME->text(), QStringLiteral("ГУ ЗЕМК по Краснодарскому краю"));
        f.BtnExit->click();
    }
    EXPECT_EQ(count("select count(*) from NASTR_ORGAN_ZEMK"), 1);
}

TEST_F(TerritorialBody, AFiveDigitCodeUsesTheRegionPrefixAsTheFillerDoes)
{
    documents::setRegionPrefix(QStringLiteral("130"));
    Global.id_raion = 30001;
    // 30001 has five digits, so the prefix 130 is the key; a six-digit code keeps its own first
    // three digits, as 123001 gives 123.
    EXPECT_EQ(documents::territorialBodyKey(30001), QStringLiteral("130"));
    EXPECT_EQ(documents::territorialBodyKey(123001), QStringLiteral("123"));
    {
        TForm_nastr_organ f;
        EXPECT_EQ(f.logic().key(), QStringLiteral("130"));
        f.BtnExit->click();
    }
    EXPECT_EQ(count("select count(*) from NASTR_ORGAN_ZEMK where ID_RAION_SOCR='130'"), 1);
    // 300 is what the first three digits of 30001 would give without the prefix.
    EXPECT_EQ(count("select count(*) from NASTR_ORGAN_ZEMK where ID_RAION_SOCR='300'"), 0);
}

} // namespace
