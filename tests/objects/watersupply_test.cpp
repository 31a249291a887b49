// The internal water supply window and the text window of the object card.
#include "objects/objectcard.h"
#include "objects/recordwindows.h"
#include "objects/watersupply.h"
#include "platform/ui/binder.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "tests/objects/objfixture.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace objtest;
using objects::Tvodopr_form;

namespace {

// Opens the school's card once both record windows are registered, and gives the tests one water
// supply row to work on. Tests that need a window without the card build Tvodopr_form directly.
class WaterSupply : public ObjectsTest {
protected:
    void SetUp() override
    {
        ObjectsTest::SetUp();
        objects::registerObjectRecordWindows();
        openObject(kSchool);
    }
    void TearDown() override
    {
        // Both openers are dropped before the base class tears down, so neither registration
        // outlives the test.
        for (const char* c : {"Tvodopr_form", "TMemo_form"})
            unregisterWindowOpener(QString::fromLatin1(c));
        ObjectsTest::TearDown();
    }
    // The object's one row, open in VODOPR.
    db::Dataset& waterRow(const QVariant& date, const QVariant& valves)
    {
        // Only the date and the number of valves vary, since they are what the window asks for
        // before it lets the user out. A null QVariant as the date leaves DAT_LAST null.
        exec(QStringLiteral("insert into OB_VODOPR (ID_RAION, OBJCT_COD, COD_IDENT, VODOPROV, ISPR, OBSLUJ, DAT_LAST, "
                            "KOL_PK) values (:R, 1, :C, 1, 0, 0, :D, :K)"),
             {{"R", kOwn}, {"C", kSchoolCode}, {"D", date}, {"K", valves}});
        db::Dataset& v = dm().ds("VODOPR");
        // The dataset may still be open from earlier. Closing it before the parameters are set
        // makes open() run the query anew, with the inserted row in it.
        v.close();
        v.setParam("P1", kOwn);
        v.setParam("P2", kSchool);
        v.open();
        return v;
    }
};

// One combination of entered values and the expected outcome: date tells whether DAT_LAST is
// filled, leaves whether the exit button closes the window.
struct ExitCase {
    bool date;
    int valves;
    bool leaves;
};

class WaterExit : public WaterSupply, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(WaterExit, LeavesOnlyWithTheDateAndValves)
{
    const ExitCase c = GetParam();
    waterRow(c.date ? QVariant(QDate(2025, 3, 1)) : QVariant(), c.valves);
    Tvodopr_form f;
    // With no close button in the title bar, the user leaves through the paths that check the row.
    EXPECT_FALSE(f.windowFlags() & Qt::WindowCloseButtonHint);
    f.BtnExit->click();
    EXPECT_EQ(f.wasClosed(), c.leaves);
    if (!c.leaves)
        EXPECT_EQ(messages().captioned(ui::MessageKind::Information),
                  QStringList{QStringLiteral("Внимание: ") + objects::kWaterRequired});
    else
        EXPECT_TRUE(messages().texts(ui::MessageKind::Information).isEmpty());
}

// All four combinations of the two values. Zero valves counts as not entered: with a date and 0
// valves the window stays, with a date and 4 it closes.
INSTANTIATE_TEST_SUITE_P(Cases, WaterExit,
                         ::testing::Values(ExitCase{false, 0, false}, ExitCase{true, 0, false},
                                           ExitCase{false, 4, false}, ExitCase{true, 4, true}));

TEST_F(WaterSupply, EscapeFollowsTheExitRuleAndTypedValuesAreKept)
{
    waterRow(QVariant(), 0);
    Tvodopr_form f;
    f.reject(); // Esc
    EXPECT_FALSE(f.wasClosed());
    // Home puts the cursor at the start of the editor, so the digits fill it from the first
    // position: 05, 02 and 2025 are read back below as 5 February 2025.
    QTest::keyClick(f.DBEditDAT_LAST, Qt::Key_Home);
    QTest::keyClicks(f.DBEditDAT_LAST, QStringLiteral("05022025"));
    ASSERT_TRUE(ui::Binder::bindingOf(f.DBEditDAT_LAST)->store());
    f.DBEditKOL_PK->selectAll();
    QTest::keyClicks(f.DBEditKOL_PK, QStringLiteral("6"));
    ASSERT_TRUE(ui::Binder::bindingOf(f.DBEditKOL_PK)->store());
    // The same call that was refused above now passes, since both values are stored. They are then
    // read from the table itself, which shows that they were saved and not just held by the
    // editors.
    f.reject();
    EXPECT_TRUE(f.wasClosed());
    EXPECT_EQ(value("select KOL_PK from OB_VODOPR where ID_RAION=:R and OBJCT_COD=1", {{"R", kOwn}}).toInt(), 6);
    EXPECT_EQ(value("select DAT_LAST from OB_VODOPR where ID_RAION=:R and OBJCT_COD=1", {{"R", kOwn}}).toDate(),
              QDate(2025, 2, 5));
}

TEST_F(WaterSupply, ANewRowIsDeletedFromTheCardAndTheHintSaysSo)
{
    objects::TKOD_FORM card;
    // The answers are used in the order the questions come, so a further question asked before the
    // deletion would shift them all.
    messages().answers = {true, false, true}; // new row; "Удалить запись?" No, then Yes
    bool closedAfterDelete = false;
    messages().dialogs.push_back([&](QDialog* d) {
        auto* f = dynamic_cast<Tvodopr_form*>(d);
        EXPECT_NE(f, nullptr);
        if (!f)
            return int(QDialog::Rejected);
        EXPECT_EQ(f->logic().vodopr().field("VODOPROV").asInt(), 1);
        f->BtnExit->click(); // refused: nothing entered
        EXPECT_FALSE(f->wasClosed());
        f->BtnDelete->click(); // No
        EXPECT_FALSE(f->wasClosed());
        f->BtnDelete->click();
        closedAfterDelete = f->wasClosed();
        return int(QDialog::Accepted);
    });
    card.runLauncher(objects::Launcher::WaterSupply, objects::kPageEknd, QStringLiteral("BtnVodopr"));
    EXPECT_TRUE(closedAfterDelete);
    // mid(1) skips the question about the new row. Two deletion questions remain, one for each
    // click on the button.
    EXPECT_EQ(questions().mid(1), QStringList(2, QStringLiteral("Удалить запись?")));
    EXPECT_EQ(count("select count(*) from OB_VODOPR where ID_RAION=:R", {{"R", kOwn}}), 0);
    card.activateCard();
    EXPECT_EQ(card.BtnWaterSupply->toolTip(), QStringLiteral("нет информации"));
}

TEST_F(WaterSupply, TheWindowIsMadeOnceAndReused)
{
    waterRow(QDate(2025, 3, 1), 2);
    // Each launch takes one script from the queue, so two are pushed. Equal pointers mean that the
    // second launch got the first window back.
    QList<QDialog*> seen;
    for (int i = 0; i < 2; ++i)
        messages().dialogs.push_back([&](QDialog* d) {
            seen << d;
            return int(QDialog::Accepted);
        });
    objects::TKOD_FORM card;
    card.runLauncher(objects::Launcher::WaterSupply, objects::kPageEknd, QStringLiteral("BtnVodopr"));
    card.runLauncher(objects::Launcher::WaterSupply, objects::kPageEknd, QStringLiteral("BtnVodopr"));
    ASSERT_EQ(seen.size(), 2);
    EXPECT_EQ(seen[0], seen[1]);
}

// The kept window closes through "Выход" and through Esc every time it is shown again.
TEST_F(WaterSupply, TheKeptWindowClosesEveryTimeItIsShownAgain)
{
    waterRow(QDate(2025, 3, 1), 2);
    struct Way {
        const char* name;
        std::function<void(QDialog*)> close;
    };
    const Way ways[] = {
        {"Выход", [](QDialog* d) { d->findChild<QPushButton*>(QStringLiteral("BtnExit"))->click(); }},
        {"Esc", [](QDialog* d) { QTest::keyClick(d, Qt::Key_Escape); }},
    };
    objects::TKOD_FORM card;
    // Six showings in all. The two ways alternate, so each is also tried on a window that the
    // other has just closed.
    for (int round = 0; round < 3; ++round)
        for (const Way& way : ways) {
            SCOPED_TRACE(testing::Message() << way.name << ", round " << round);
            bool closed = false;
            messages().dialogs.push_back([&](QDialog* d) {
                d->show();
                way.close(d);
                closed = !d->isVisible();
                // A window that failed to close is hidden by hand, so that the next round starts
                // from a hidden one.
                if (!closed)
                    d->hide();
                return d->result();
            });
            card.runLauncher(objects::Launcher::WaterSupply, objects::kPageEknd, QStringLiteral("BtnVodopr"));
            EXPECT_TRUE(closed);
        }
}

TEST_F(WaterSupply, TheTextWindowEditsTheFieldTheCardNames)
{
    QString caption;
    messages().dialogs.push_back([&](QDialog* d) {
        caption = d->windowTitle();
        auto* memo = d->findChild<QPlainTextEdit*>(QStringLiteral("DBMemo1"));
        EXPECT_NE(memo, nullptr);
        if (memo)
            {
            // Selecting everything first makes the insertion replace any text the field already
            // held.
            memo->selectAll();
            memo->insertPlainText(QStringLiteral("Пожарная часть № 3"));
        }
        return int(QDialog::Accepted);
    });
    objects::TKOD_FORM card;
    card.logic().editText(QStringLiteral("VID_PO"), QStringLiteral("Вид пожарной охраны"));
    EXPECT_EQ(caption, QStringLiteral("Вид пожарной охраны"));
    EXPECT_EQ(dm().OBJ().field("VID_PO").asString(), QStringLiteral("Пожарная часть № 3"));
    EXPECT_TRUE(card.logic().textFilled(QStringLiteral("VID_PO")));
}

} // namespace
