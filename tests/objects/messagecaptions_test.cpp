// The boxes of the object card and its record windows: each action says its
// text under its own caption, with its own kind of box.
#include "objects/objectcard.h"
#include "objects/objectcardlogic.h"
#include "objects/recordwindows.h"
#include "objects/watersupply.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "tests/objects/objfixture.h"

#include <QPushButton>
#include <functional>

using namespace objtest;
using ui::Icon;
using ui::MessageKind;
using ui::Said;

namespace {

// The cases are functions that get the fixture by reference and act on it from outside, which is
// why exec and openObject are made public here along with waterRow and launch.
class MessageCaptions : public ObjectsTest {
public:
    using ObjectsTest::exec;
    using ObjectsTest::openObject;

protected:
    void SetUp() override
    {
        ObjectsTest::SetUp();
        objects::registerObjectRecordWindows();
    }
    void TearDown() override
    {
        // The openers are taken out again so that a test expecting an uninstalled window does not
        // meet one registered here.
        for (const char* c : {"Tvodopr_form", "TMemo_form", "TCHS_FORM"})
            unregisterWindowOpener(QString::fromLatin1(c));
        // Repeats the reset made after each case, since a failed ASSERT leaves the loop before
        // reaching it.
        Global.Flags_karta_zemk = 0;
        Global.tip_bd = 1;
        ObjectsTest::TearDown();
    }

public:
    void waterRow()
    {
        // Only the keys and three columns are given, which leaves required fields of the water
        // supply empty: that is what "Выход" complains about in the first case.
        exec(QStringLiteral("insert into OB_VODOPR (ID_RAION, OBJCT_COD, COD_IDENT, VODOPROV, ISPR, OBSLUJ) values "
                            "(:R, 1, :C, 1, 0, 0)"),
             {{"R", kOwn}, {"C", kSchoolCode}});
        db::Dataset& v = dm().ds("VODOPR");
        // Closed and opened again with the object's keys, so that the window built next finds the
        // row just inserted.
        v.close();
        v.setParam("P1", kOwn);
        v.setParam("P2", kSchool);
        v.open();
    }
    // Runs the launcher from a card on the object; the window, when one is shown, is closed at once.
    void launch(objects::Launcher l, int page)
    {
        objects::TKOD_FORM card;
        card.runLauncher(l, page, QStringLiteral("Btn"));
    }
};

// What is done and the first box it must bring up: kind, caption, text and icon together.
struct BoxCase {
    const char* action;
    std::function<void(MessageCaptions&)> act;
    Said expected;
};

// The middle of a refusal, put between the subject and the reason: "Информация о ЧС", then this on
// a line of its own, then why no record may be made.
const QString kAbsent = QStringLiteral("\rна данном объекте ОТСУТСТВУЕТ");

TEST_F(MessageCaptions, EveryBoxHasItsCaptionAndKind)
{
    // The order inside an action matters. The kind is set to null in the table before openObject,
    // so that the card already reads the object without it; the user's rights and the database
    // type are set before the launch that checks them.
    const std::vector<BoxCase> cases = {
        {"water supply: \"Выход\" with the required fields empty",
         [](MessageCaptions& t) {
             t.openObject(kSchool);
             t.waterRow();
             objects::Tvodopr_form f;
             f.BtnExit->click();
         },
         {MessageKind::Information, QStringLiteral("Внимание"), objects::kWaterRequired, Icon::Information}},
        {"water supply: \"Удалить\"",
         [](MessageCaptions& t) {
             t.openObject(kSchool);
             t.waterRow();
             objects::Tvodopr_form f;
             f.BtnDelete->click();
         },
         {MessageKind::Question, QStringLiteral("Внимание"), QStringLiteral("Удалить запись?"), Icon::Information}},
        {"the card's water supply on an object without its kind",
         [](MessageCaptions& t) {
             t.exec("update OBJCT set COD_IDENT=null where ID_RAION=:R and OBJCT_COD=:O", {{"R", kOwn}, {"O", kSchool}});
             t.openObject(kSchool);
             t.launch(objects::Launcher::WaterSupply, objects::kPageEknd);
         },
         {MessageKind::Error, QStringLiteral("Ошибка"), objects::kNoKindForWater, Icon::Error}},
        {"the card's sub-objects on an object without its kind",
         [](MessageCaptions& t) {
             t.exec("update OBJCT set COD_IDENT=null where ID_RAION=:R and OBJCT_COD=:O", {{"R", kOwn}, {"O", kSchool}});
             t.openObject(kSchool);
             t.launch(objects::Launcher::SubObjects, objects::kPageEknd);
         },
         {MessageKind::Error, QStringLiteral("Ошибка"), objects::kNoKindForWater, Icon::Error}},
        {"a first emergency for a user who may not create records",
         [](MessageCaptions& t) {
             t.openObject(kFactory);
             Global.Flags_karta_zemk = 1;
             t.launch(objects::Launcher::Emergencies, objects::kPageChs);
         },
         {MessageKind::Plain, QStringLiteral("Отказано в доступе!"),
          QStringLiteral("Информация о ЧС") + kAbsent + QStringLiteral(" У вас недостаточно прав для создания новой записи."),
          Icon::None}},
        {"a first emergency in the portable database",
         [](MessageCaptions& t) {
             t.openObject(kFactory);
             Global.tip_bd = 99;
             t.launch(objects::Launcher::Emergencies, objects::kPageChs);
         },
         {MessageKind::Plain, QStringLiteral("Отказано в доступе!"),
          QStringLiteral("Информация о ЧС") + kAbsent +
              QStringLiteral(". В мобильной базе данных создание записи доступно только из соответствующей проверки."),
          Icon::None}},
    };
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(c.action);
        messages().said.clear();
        c.act(*this);
        // Guards first(), which must not be called on an empty list. Only the first box is
        // compared, whatever else an action may say after it.
        ASSERT_FALSE(messages().said.isEmpty());
        const Said& s = messages().said.first();
        // The enumerations are compared as numbers so that a failure prints readable values.
        EXPECT_EQ(int(s.kind), int(c.expected.kind));
        EXPECT_EQ(s.caption, c.expected.caption);
        EXPECT_EQ(s.text, c.expected.text);
        EXPECT_EQ(int(s.icon), int(c.expected.icon));
        // Undoes what a case may have changed, whichever it was: two of them remove the school's
        // kind and two insert the same water row, so the next case would start from the wrong
        // object or insert that row twice.
        Global.Flags_karta_zemk = 0;
        Global.tip_bd = 1;
        exec("update OBJCT set COD_IDENT=:C where ID_RAION=:R and OBJCT_COD=:O",
             {{"C", kSchoolCode}, {"R", kOwn}, {"O", kSchool}});
        exec("delete from OB_VODOPR where ID_RAION=:R", {{"R", kOwn}});
    }
}

} // namespace
