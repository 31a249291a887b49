// The acts window: acts made from an inspection, their items counted against
// the stated number, the inspection's end date, deletion with the items,
// printing through the act's blank, and the window's opener.
#include "documents/datamodule3.h"
#include "documents/fill.h"
#include "inspections/acts.h"
#include "inspections/actsform.h"
#include "inspections/actsshared.h"
#include "inspections/prescriptions.h"
#include "platform/office/desktop.h"
#include "platform/office/docx.h"
#include "platform/ui/screenshot.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "shell/launch.h"
#include "shell/mainlogic.h"
#include "tests/documents/fill_fixture.h"
#include "tests/inspections/acts_fixture.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

using namespace acttest;
using inspections::ActsLogic;

namespace {

// The column readers below query the database through value(), in a transaction of their own, and
// not the datasets of the logic under test. An expectation on them therefore shows what was
// committed, not what the window merely holds.
class Acts : public DocumentsTest {
protected:
    // The acts window's logic for an inspection, opened as the inspection card opens it.
    std::unique_ptr<ActsLogic> fromInspection(int inspection)
    {
        // The inspection is made current and the tag set before the logic is created, because it
        // takes its inspection and its rights from them. Acts the test wants listed must be
        // inserted before this call.
        openInspection(inspection);
        Global.Tag = 5;
        auto logic = std::make_unique<ActsLogic>(dm());
        logic->RANGE_ZAP();
        return logic;
    }
    QVariant actValue(int uni, const char* column)
    {
        // The column name is joined into the SQL as text, so it has to be a plain column of
        // OB_ACT. A deleted act gives a null value for any column.
        return value(QStringLiteral("select ") + QString::fromLatin1(column) +
                         QStringLiteral(" from OB_ACT where ID_RAION=:R and UNI=:U"),
                     {{QStringLiteral("R"), kOwn}, {QStringLiteral("U"), uni}});
    }
    QVariant endOf(int inspection)
    {
        return value(QStringLiteral("select DAT_F from PROV_OB where ID_RAION=:R and UNI=:U"),
                     {{QStringLiteral("R"), kOwn}, {QStringLiteral("U"), inspection}});
    }
    qint64 itemsOf(int act)
    {
        return count(QStringLiteral("select count(*) from ACT_NAR where ID_RAION=:R and ACT=:A"),
                     {{QStringLiteral("R"), kOwn}, {QStringLiteral("A"), act}});
    }
};

// ---------------------------------------------------------------- a new act

TEST_F(Acts, ANewActTakesTheInspectionsKeysAndANumberOfItsSupervision)
{
    struct Case {
        int typNadzor;
        QString who;             // the identified user
        QString expectedFam;     // FAM of the new act
    };
    // Numbers run per supervision type: each case's first act is number 1.
    const Case cases[] = {
        {1, kInspector, kInspector},
        // Nobody identified: the dialog asks, never the inspection's head (Шевченко О.И.).
        {3, QString(), kInspector},
    };
    // Each case makes its own inspection, and the second differs in supervision type, so its
    // numbering starts again at 1 although the first case has stored two acts.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typNadzor);
        InspectionSpec s;
        s.typNadzor = c.typNadzor;
        // The type 3 and the building name differ from the spec's defaults, so finding them in the
        // act proves they were copied from this inspection.
        s.tipP = 3;
        s.podObj = QStringLiteral("КОРПУС 2");
        const int insp = addInspection(s);
        Global.who_rab = c.who;
        auto logic = fromInspection(insp);
        // A password dialog is scripted just for the case with nobody identified. The Exec count
        // below then has to be 1 there and 0 where the user is already known.
        if (c.who.isEmpty())
            messages().dialogs.push_back(testing_support::AppEnv::typePassword(testing_support::AppEnv::kInspectorPassword));
        logic->NEW_ZAP();
        EXPECT_EQ(messages().texts(ui::MessageKind::Exec).size(), c.who.isEmpty() ? 1 : 0);

        db::Dataset& a = logic->acts();
        // Browse state shows that NEW_ZAP has already stored the act; the reads below find it in
        // the table without a post by the test.
        ASSERT_EQ(a.state(), db::DataSetState::Browse);
        const int uni = a.field("UNI").asInt();
        EXPECT_GT(uni, 0);
        EXPECT_EQ(actValue(uni, "ID_RAION").toInt(), kOwn);
        EXPECT_EQ(actValue(uni, "UNI_PROVERKA").toInt(), insp);
        EXPECT_EQ(actValue(uni, "COD_IDENT").toString(), kSchool);
        EXPECT_EQ(actValue(uni, "TIP_O").toInt(), 3);
        EXPECT_EQ(actValue(uni, "TYP_NADZOR").toInt(), c.typNadzor);
        // The inspection's number, 15 by default, appears in BLANC_NOM, while NOM is the act's own
        // serial number, 1 here.
        EXPECT_EQ(actValue(uni, "BLANC_NOM").toString(), QStringLiteral("15"));
        EXPECT_EQ(actValue(uni, "POD_OBJ").toString(), QStringLiteral("КОРПУС 2"));
        EXPECT_EQ(actValue(uni, "DAT").toDate(), QDate::currentDate());
        EXPECT_EQ(actValue(uni, "DAT_VIP").toDate(), QDate::currentDate());
        EXPECT_EQ(actValue(uni, "NOM_GOD").toInt(), QDate::currentDate().year());
        EXPECT_TRUE(actValue(uni, "KOL_M").isNull());
        EXPECT_EQ(actValue(uni, "FAM").toString(), c.expectedFam);
        EXPECT_EQ(actValue(uni, "NOM").toInt(), 1);

        // A second act: KOL_M of the first is required before leaving it.
        EXPECT_THROW(logic->NEW_ZAP(), db::Error);
        // Zero is a stated number, so it satisfies the check that an empty KOL_M has just failed.
        // The refused call used up no number: the next act is 2.
        a.edit();
        a.field("KOL_M") = 0;
        a.post();
        logic->NEW_ZAP();
        EXPECT_EQ(a.field("NOM").asInt(), 2);
        EXPECT_EQ(a.recordCount(), 2);
        // The second act needs its number as well, or closing would be refused. It is left in edit
        // state, so closeWindow has to store it.
        a.edit();
        a.field("KOL_M") = 0;
        logic->closeWindow();
        Global.who_rab = kInspector;
    }
}

TEST_F(Acts, WithNobodyIdentifiedAndTheDialogLeftNoActOrPrescriptionIsWritten)
{
    const int insp = addInspection({});
    auto acts = fromInspection(insp);
    inspections::PrescriptionsLogic prescriptions(dm());
    prescriptions.RANGE_ZAP();
    // Both windows are opened once on the same inspection, and the cases differ in the table, the
    // list and the call that creates the row.
    struct Case {
        const char* table;
        db::Dataset& list;
        std::function<void()> create;
    };
    const Case cases[] = {
        {"OB_ACT", acts->acts(), [&] { acts->NEW_ZAP(); }},
        {"OB_PREDP", prescriptions.prescriptions(), [&] { prescriptions.NEW_ZAP(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        // Identification is cleared and earlier messages dropped for each case, so the single
        // TPAS_FORM expected below belongs to this call.
        dm().clear_cuurent_inspek();
        messages().said.clear();
        messages().dialogs.push_back(testing_support::AppEnv::closePasswordDialog());
        EXPECT_THROW(c.create(), db::Abort);
        EXPECT_EQ(messages().texts(ui::MessageKind::Exec), QStringList{QStringLiteral("TPAS_FORM")});
        // The test inserts no act or prescription itself, so a count of zero over the whole table
        // is enough to show that nothing was written.
        EXPECT_EQ(count(QStringLiteral("select count(*) from ") + QString::fromLatin1(c.table)), 0);
        // The list must be back in Browse and empty: a row left in insert state would be stored by
        // a later post.
        EXPECT_EQ(c.list.state(), db::DataSetState::Browse);
        EXPECT_TRUE(c.list.isEmpty());
        EXPECT_TRUE(Global.who_rab.isEmpty());
    }
}

TEST_F(Acts, AFailedNumberRequestStoresNoAct)
{
    const int insp = addInspection({});
    auto logic = fromInspection(insp);
    // The procedure is replaced in the test's database by one that raises an exception in place of
    // returning a number, which makes the request fail on the server.
    execRaw(QStringLiteral("alter procedure GET_SERIAL_NOM (TYP_NADZOR integer, CURR_RAION integer, NOM_GOD integer, "
                           "TABLENAME varchar(31)) returns (NOM integer) as begin exception E_SERIAL_NOM_BUSY; end"));
    // The error is caught by hand because its text is checked, and just the beginning of it, which
    // names the table. FAIL ends the test if NEW_ZAP returns normally.
    try {
        logic->NEW_ZAP();
        FAIL() << "no error raised";
    } catch (const db::Error& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Не удалось получить номер документа (ob_act)")))
            << e.message().toStdString();
    }
    EXPECT_EQ(logic->acts().state(), db::DataSetState::Browse);
    EXPECT_TRUE(logic->acts().isEmpty());
    EXPECT_EQ(count(QStringLiteral("select count(*) from OB_ACT")), 0);
}

TEST_F(Acts, OnlyAnInspectionsActsWindowCreatesActs)
{
    // A fresh logic is made after each tag is set and is never opened, so the answer depends on
    // the tag alone: 5 and 6 allow creation, the other four do not.
    for (int context : {5, 6, 10, 90, 95, 96}) {
        Global.Tag = context;
        EXPECT_EQ(ActsLogic(dm()).canCreate(), context == 5 || context == 6) << context;
    }
    EXPECT_EQ(ActsLogic::captionFor(1), QStringLiteral("Акты проверок ППБ"));
    EXPECT_EQ(ActsLogic::captionFor(2), QStringLiteral("Акты проверок в области ГО"));
    EXPECT_EQ(ActsLogic::captionFor(3), QStringLiteral("Акты проверок в области ГНЗНТЧС"));
    // Zero stands for a type outside the three supervisions and gets the general caption.
    EXPECT_EQ(ActsLogic::captionFor(0), QStringLiteral("Акты"));
}

// ---------------------------------------------------------------- items and their count

TEST_F(Acts, TheItemsEnteredAreCountedAgainstTheStatedNumber)
{
    struct Case {
        QVariant kolM;
        std::optional<bool> answer; // nothing: no question expected
        int expected;
    };
    // The editor adds three items in each case, so the stated number is compared with 3. A stated
    // 5 raises the question, and the answer decides whether 5 stays or 3 is stored.
    const Case cases[] = {
        {QVariant(), std::nullopt, 3}, // empty: taken at once
        {5, false, 5},                 // No keeps it
        {5, true, 3},                  // Yes corrects it
        {3, std::nullopt, 3},          // equal: nothing asked
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kolM.toString().toStdString());
        // A new inspection for each case keeps the acts and items of earlier cases out of the
        // window and out of the count.
        const int insp = addInspection({});
        const int act = addAct(insp, QDate(2014, 5, 12), c.kolM);
        auto logic = fromInspection(insp);
        // The message list gathers over the whole test, so it is cleared for the check on
        // questions to see this case alone.
        messages().said.clear();
        if (c.answer)
            answer({*c.answer});
        editorTags.clear();
        // The items do not exist until formItems opens the editor, so the count has to be taken
        // after the editor returns, and the item grid has to be read again.
        editorRuns = [&] { addActItems(act, 3); };
        // The editor is opened with tag 20. Starting from a known 5 makes it visible that
        // formItems puts the caller's tag back.
        Global.Tag = 5;
        logic->formItems();

        EXPECT_EQ(editorTags, QList<int>{20});
        EXPECT_EQ(Global.Tag, 5); // restored
        EXPECT_EQ(actValue(act, "KOL_M").toInt(), c.expected);
        if (c.answer)
            EXPECT_EQ(questions(), QStringList{QStringLiteral(
                                       "Количество введенных мероприятий(3) не совпадает с количеством выписанных "
                                       "пунктов(5). Исправить?")});
        else
            EXPECT_EQ(questions(), QStringList());
        // The window's item grid shows what the editor wrote.
        EXPECT_EQ(logic->items().recordCount(), 3);
        // Closing succeeds in each case because KOL_M is filled by now, even in the case that
        // began with NULL.
        logic->closeWindow();
    }
}

// ---------------------------------------------------------------- the inspection's end

TEST_F(Acts, ClosingGivesTheInspectionTheDateOfItsLatestAct)
{
    // The later act is inserted first and the earlier one made current, so 20 May can come neither
    // from the last inserted act nor from the current one. The July act would win if acts of other
    // inspections were counted.
    const int insp = addInspection({});
    addAct(insp, QDate(2014, 5, 20), 0);
    const int earlier = addAct(insp, QDate(2014, 5, 12), 0);
    addAct(addInspection({}), QDate(2014, 7, 1), 0); // another inspection's act
    auto logic = fromInspection(insp);
    ASSERT_TRUE(logic->acts().locate("UNI", earlier));
    logic->closeWindow();
    EXPECT_EQ(endOf(insp).toDate(), QDate(2014, 5, 20));
    EXPECT_FALSE(logic->acts().isOpen());
    // The inspection card's row shows it as well.
    EXPECT_EQ(dm().ds("PROV_OBS").field("DAT_F").asDate(), QDate(2014, 5, 20));
}

// Closing has to store the pending edit before it looks for the latest date. Taken the other way
// round, the inspection would end on 1 May, the date still in the table.
TEST_F(Acts, DatingTheActBeforeClosingMovesTheEnd)
{
    InspectionSpec s;
    // A date that matches no act, so the expected 12 May has to be written by closing.
    s.datF = QDate(2014, 1, 1);
    const int insp = addInspection(s);
    addAct(insp, QDate(2014, 5, 1), 0);
    auto logic = fromInspection(insp);
    db::Dataset& a = logic->acts();
    a.edit();
    a.field("DAT") = QDate(2014, 5, 12); // not yet stored when the window closes
    logic->closeWindow();
    EXPECT_EQ(endOf(insp).toDate(), QDate(2014, 5, 12));
}

TEST_F(Acts, DeletingTheOnlyActAndClosingClearsTheEnd)
{
    InspectionSpec s;
    s.datF = QDate(2014, 5, 12);
    const int insp = addInspection(s);
    const int act = addAct(insp, QDate(2014, 5, 12), 2);
    addActItems(act, 2);
    auto logic = fromInspection(insp);
    answer({true});
    // With its one act gone the list is empty, which is what the true result reports. Closing then
    // has to clear the stored 12 May instead of leaving it.
    EXPECT_TRUE(logic->deleteCurrent()); // nothing left: the window closes
    EXPECT_EQ(questions(), QStringList{QStringLiteral("Удалить запись?")});
    logic->closeWindow();
    EXPECT_TRUE(endOf(insp).isNull());
    EXPECT_EQ(itemsOf(act), 0);
}

// The context is set by hand because fromInspection would set tag 5. Under tag 10 the act of 12
// May is listed, yet closing leaves the inspection's end at 1 January.
TEST_F(Acts, TheObjectCardsWindowNeitherCreatesNorMovesTheEnd)
{
    InspectionSpec s;
    s.datF = QDate(2014, 1, 1);
    const int insp = addInspection(s);
    addAct(insp, QDate(2014, 5, 12), 0);
    openInspection(insp);
    Global.Tag = 10;
    Global.typ_nadzor = 1;
    ActsLogic logic(dm());
    logic.RANGE_ZAP();
    EXPECT_EQ(logic.acts().recordCount(), 1);
    EXPECT_FALSE(logic.canCreate());
    logic.closeWindow();
    EXPECT_EQ(endOf(insp).toDate(), QDate(2014, 1, 1));
}

// The check on KOL_M comes before any effect of closing: after the error the list is still open
// and the inspection keeps its earlier end date.
TEST_F(Acts, ClosingIsRefusedWhileTheStatedNumberIsMissing)
{
    InspectionSpec s;
    s.datF = QDate(2014, 1, 1);
    const int insp = addInspection(s);
    addAct(insp, QDate(2014, 5, 12), QVariant());
    auto logic = fromInspection(insp);
    try {
        logic->closeWindow();
        FAIL() << "closed";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Не введены обязательные поля: количество выписанных пунктов!!!"));
    }
    EXPECT_TRUE(logic->acts().isOpen());
    EXPECT_EQ(endOf(insp).toDate(), QDate(2014, 1, 1));
}

// ---------------------------------------------------------------- deletion

TEST_F(Acts, DeletingAnActTakesItsItemsAlongAndNothingElse)
{
    const int insp = addInspection({});
    // The two acts have different item counts, 2 and 3, so the later checks can tell whose items
    // were deleted and whose are shown.
    const int first = addAct(insp, QDate(2014, 5, 12), 2);
    const int second = addAct(insp, QDate(2014, 5, 13), 3);
    addActItems(first, 2);
    addActItems(second, 3);
    auto logic = fromInspection(insp);
    ASSERT_TRUE(logic->acts().locate("UNI", first));

    answer({false});
    EXPECT_FALSE(logic->deleteCurrent()); // No: nothing happens
    EXPECT_EQ(itemsOf(first), 2);

    answer({true});
    // The result tells whether the list is now empty, not whether a row was deleted: it is false
    // here after a deletion, just as it was after the refusal above.
    EXPECT_FALSE(logic->deleteCurrent()); // one act is left
    // UNI is filled in each stored act, so a null here means that the row is gone.
    EXPECT_TRUE(actValue(first, "UNI").isNull());
    EXPECT_EQ(itemsOf(first), 0);
    EXPECT_EQ(itemsOf(second), 3);
    // The window now shows the other act and its items.
    EXPECT_EQ(logic->acts().field("UNI").asInt(), second);
    EXPECT_EQ(logic->items().recordCount(), 3);
}

TEST_F(Acts, AnActThatCannotBeDeletedKeepsItsItems)
{
    const int insp = addInspection({});
    const int act = addAct(insp, QDate(2014, 5, 12), 2);
    addActItems(act, 2);
    // The exception has to exist before the trigger that names it. The trigger then refuses each
    // deletion from OB_ACT, whatever was done to ACT_NAR before it.
    execRaw(QStringLiteral("create exception E_TEST_KEEP 'Акт защищен'"));
    execRaw(QStringLiteral("create trigger TEST_OB_ACT_KEEP for OB_ACT before delete as begin "
                           "exception E_TEST_KEEP; end"));
    auto logic = fromInspection(insp);
    answer({true});
    EXPECT_THROW(logic->deleteCurrent(), db::Error);
    EXPECT_EQ(itemsOf(act), 2); // rolled back together with the act
    EXPECT_EQ(actValue(act, "UNI").toInt(), act);
    // The window's list still holds the act as well, so it agrees with the table after the failed
    // deletion.
    EXPECT_EQ(logic->acts().recordCount(), 1);
}

TEST_F(Acts, DeletingWithoutAnActSaysSo)
{
    const int insp = addInspection({});
    auto logic = fromInspection(insp);
    // No answer is queued, because an empty list has to be noticed before the confirmation is
    // asked.
    EXPECT_FALSE(logic->deleteCurrent());
    EXPECT_EQ(spravki(), QStringList{QStringLiteral("Нет данных для удаления!")});
    EXPECT_EQ(questions(), QStringList());
}

// ---------------------------------------------------------------- printing

class ActPrinting : public Acts {
protected:
    // The base goes first since TDataModule3 is built on its data module. The hook notes each path
    // and reports success, so a printed document is not opened on the desktop and the test can
    // read the file itself.
    void SetUp() override
    {
        Acts::SetUp();
        documents::installFiller();
        dm3_ = std::make_unique<TDataModule3>(dm());
        Global.Path_save_doc = QStringLiteral("C:\\GPN\\Docs\\Print");
        previousOpen_ = office::setOpenFileHook([this](const QString& path) {
            opened_ << path;
            return true;
        });
    }
    // The earlier open hook is put back because this one captures the fixture. dm3_ is released
    // before the base destroys the data module it was built on.
    void TearDown() override
    {
        office::setOpenFileHook(previousOpen_);
        documents::setFillHook({});
        dm3_.reset();
        Acts::TearDown();
    }
    std::unique_ptr<TDataModule3> dm3_;
    office::OpenFileHook previousOpen_;
    QStringList opened_;
};

TEST_F(ActPrinting, TheActIsFilledFromTheBlankOfItsSupervisionWithItsItems)
{
    const int insp = addInspection({});
    const int act = addAct(insp, QDate(2014, 5, 12), 3);
    addActItems(act, 3);
    auto logic = fromInspection(insp);
    EXPECT_EQ(logic->print(0), documents::PrintResult::Filled);
    EXPECT_EQ(Global.blanc_type_doc, QStringLiteral("act"));
    // Fatal, because the path is taken from the front of this list below.
    ASSERT_EQ(opened_.size(), 1);

    office::Docx d;
    QString error;
    ASSERT_TRUE(d.open(opened_.front(), &error)) << error.toStdString();
    const QString text = fill_tests::allText(d);
    // A token left in the text would mean a place in the blank that was not filled.
    EXPECT_EQ(fill_tests::tokensIn(text), QStringList());
    // Two header rows, then the three items in their order.
    ASSERT_EQ(d.rowCount(2), 5);
    // Rows are counted from 1 after the two header rows, so item 1 is in row 3 and item 3 in row
    // 5, the last one.
    for (int i = 1; i <= 3; ++i) {
        QString number, cell;
        d.cellText(2, 2 + i, 1, &number);
        d.cellText(2, 2 + i, 2, &cell);
        EXPECT_EQ(number, QString::number(i));
        EXPECT_TRUE(cell.contains(QStringLiteral("Нарушение № %1: загромождены пути эвакуации").arg(i)))
            << cell.toStdString();
    }
    // The act's own NOM equals its key, which is above 900, so the 15 printed here is not that
    // number.
    EXPECT_TRUE(text.contains(QStringLiteral("№ 15")));
    EXPECT_EQ(warnings(), QStringList());
    EXPECT_EQ(errors(), QStringList());
}

TEST_F(ActPrinting, TheBlankKindFollowsTheSupervisionType)
{
    const struct {
        int typ;
        const char* kind;
    } cases[] = {{1, "act"}, {2, "act_go"}, {3, "act_chs"}};
    // The type is given to both the inspection and the act. No items are added, so this also shows
    // that an act without items is filled.
    for (const auto& c : cases) {
        InspectionSpec s;
        s.typNadzor = c.typ;
        const int insp = addInspection(s);
        addAct(insp, QDate(2014, 5, 12), 0, c.typ);
        auto logic = fromInspection(insp);
        // Paths gather over the cases, so the list is emptied for the expected size of 1 to hold
        // each time.
        opened_.clear();
        EXPECT_EQ(logic->print(0), documents::PrintResult::Filled) << c.kind;
        EXPECT_EQ(Global.blanc_type_doc, QString::fromLatin1(c.kind));
        EXPECT_EQ(opened_.size(), 1);
        logic->closeWindow();
    }
}

// ---------------------------------------------------------------- the window and its opener

TEST_F(Acts, TheOpenerOffersAFirstActAndShowsTheWindow)
{
    // Registration puts in the real openers for both windows; the fixture's TearDown removes them.
    inspections::registerActWindows();
    ASSERT_TRUE(hasWindowOpener(QStringLiteral("TACT_FORM")));
    ASSERT_TRUE(hasWindowOpener(QStringLiteral("TPREDP_form")));
    const int insp = addInspection({});
    openInspection(insp);
    Global.Tag = 5;
    Global.typ_nadzor = 1;

    OpenContext ctx;
    ctx.options.insert(launch_option::kLastRow, true);
    // The options tell the opener what to do with an empty list: here it asks, with the text below
    // placed before its own question, and Yes creates the act before the window is shown.
    ctx.options.insert(launch_option::kEmpty, QStringLiteral("askShared"));
    ctx.options.insert(launch_option::kEmptyText, QStringLiteral("По данной проверке актов нет. "));
    answer({true});
    QString shownCaption;
    bool newEnabled = false;
    // This runs while openWindow is still executing, so the locals it captures by reference are
    // alive. It plays the user: reads the window, tries to leave, fills in the number and leaves.
    messages().dialogs.push_back([&](QDialog* d) {
        shownCaption = d->windowTitle();
        newEnabled = d->findChild<QPushButton*>(QStringLiteral("BitBtnNew"))->isEnabled();
        // "Выход" with the new act's number still missing keeps the window open.
        d->findChild<QPushButton*>(QStringLiteral("BitBtnExit"))->click();
        EXPECT_EQ(errors(), QStringList{QStringLiteral(
                                "Не введены обязательные поля: количество выписанных пунктов!!!")});
        // Changed through the dataset that the window itself works on, and left unposted, so the
        // second click has to store it before closing.
        DataModule1->ds("OB_ACT").edit();
        DataModule1->ds("OB_ACT").field("KOL_M") = 0;
        d->findChild<QPushButton*>(QStringLiteral("BitBtnExit"))->click();
        return int(QDialog::Accepted);
    });
    EXPECT_TRUE(openWindow(QStringLiteral("TACT_FORM"), ctx));
    EXPECT_EQ(questions(),
              QStringList{QStringLiteral("По данной проверке актов нет. \rВвести новую запись?")});
    EXPECT_EQ(shownCaption, QStringLiteral("Акты проверок ППБ"));
    EXPECT_TRUE(newEnabled);
    EXPECT_EQ(count(QStringLiteral("select count(*) from OB_ACT where UNI_PROVERKA=:U"), {{"U", insp}}), 1);
    // The new act is dated today, and closing through the button passes that date to the
    // inspection as closeWindow does.
    EXPECT_EQ(endOf(insp).toDate(), QDate::currentDate());
}

TEST_F(Acts, TheObjectCardIsToldWhenTheObjectHasNoActs)
{
    inspections::registerActWindows();
    Global.Tag = 10;
    Global.typ_nadzor = 1;
    OpenContext ctx;
    ctx.options.insert(launch_option::kLastRow, true);
    ctx.options.insert(launch_option::kEmpty, QStringLiteral("refuseActs"));
    ctx.options.insert(launch_option::kEmptyText, QStringLiteral("Информация по актам отсутствует"));
    // True is returned although no window was shown, so it does not say that the user saw one. The
    // absence of an Exec message below is what proves that.
    EXPECT_TRUE(openWindow(QStringLiteral("TACT_FORM"), ctx));
    EXPECT_EQ(messages().captioned(ui::MessageKind::Information),
              QStringList{QStringLiteral("Внимание: Информация по актам отсутствует")});
    for (const ui::Said& s : messages().said)
        EXPECT_NE(s.kind, ui::MessageKind::Exec);
}

TEST_F(Acts, ScreenshotOfTheActsWindow)
{
    InspectionSpec s;
    s.podObj = QStringLiteral("ОСНОВНОЙ КОРПУС");
    const int insp = addInspection(s);
    const int first = addAct(insp, QDate(2014, 5, 12), 3);
    const int second = addAct(insp, QDate(2014, 5, 20), 2);
    addActItems(first, 3);
    addActItems(second, 2);
    // The inspection, the tag and the supervision type are set before the form is constructed,
    // since the form is used straight away without a separate opening call.
    openInspection(insp);
    Global.Tag = 5;
    Global.typ_nadzor = 1;
    TACT_FORM form;
    // Moving to the first act has to bring its three items into the grid; the second act has two,
    // so a grid that did not follow would show another count.
    ASSERT_TRUE(dm().ds("OB_ACT").locate("UNI", first));
    EXPECT_EQ(form.DBGrid2->model()->rowCount(), 3);
    EXPECT_FALSE(form.DBText1->text().isEmpty());
    EXPECT_TRUE(ui::saveScreenshot(&form, env_->root() + QStringLiteral("/kestor_acts_window.png")));
    // Ending the dialog directly also sets the inspection's end. The date is 20 May, from the
    // later act, although the first one is current.
    form.done(QDialog::Accepted);
    EXPECT_EQ(endOf(insp).toDate(), QDate(2014, 5, 20));
}

} // namespace
