// The case card's logic on a real database: the cases of each opening
// context, a new case with its number and companion row, renumbering on a new
// year, deletion with everything that hangs on the case, and closing.
#include "adminpractice/admcase.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "tests/adminpractice/case_fixture.h"

using namespace acttest;
using namespace adminpractice;

namespace {

// Adds nothing to the fixture; a type of its own gives these tests their suite name.
class CaseCard : public CaseTest {};

// ---------------------------------------------------------------- selection

TEST_F(CaseCard, EachContextListsItsCases)
{
    // Each case differs in one respect: a hangs on the inspection, b on the object alone, c
    // belongs to supervision 2. The fourth, on kSchool2, is in no expected list, so a context that
    // loses its object condition fails here.
    const int insp = addInspection({});
    const int a = addCase({.inspection = insp});
    const int b = addCase({.nom = 2});                       // on the object, no inspection
    const int c = addCase({.nom = 3, .typNadzor = 2});       // another supervision
    addCase({.nom = 4, .codIdent = kSchool2});               // another object
    openInspection(insp);

    struct Case {
        const char* name;
        int tag;
        int typNadzor;
        QList<int> expected;
    };
    // The two journal contexts are expected to find their case through this pair, which names c;
    // the inspection opened above would lead to a instead.
    Global.ppr_result_id_raion = kOwn;
    Global.ppr_result_uni = c;
    // With tag 10, supervision 0 stands for no restriction and lists all three cases, while 2
    // narrows the list to c.
    const Case cases[] = {
        {"inspection", 5, 0, {a}},
        {"object, every supervision", 10, 0, {a, b, c}},
        {"object, supervision 2", 10, 2, {c}},
        {"journal of inspections", 95, 0, {c}},
        {"journal of inspections, 96", 96, 0, {c}},
        {"unknown context, nothing held", 0, 0, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // The dataset belongs to the data module and outlives each logic object. Closing it and
        // emptying its statement keeps one pass's list from passing for the next one's, above all
        // in the last pass, which expects nothing.
        dm().ds(QStringLiteral("OB_ADMPR")).close();
        dm().ds(QStringLiteral("OB_ADMPR")).setSelectSql(QString());
        // The globals are set before the logic is built, since the context is read from them and
        // the tag found at the start is the one put back at the end.
        Global.Tag = k.tag;
        Global.typ_nadzor = quint8(k.typNadzor);
        AdmCaseLogic logic(dm());
        logic.RANGE_ZAP();
        EXPECT_EQ(listed(), k.expected);
    }
}

TEST_F(CaseCard, TheJournalsContextShowsItsRowOrItsWholeStatement)
{
    // Both cases have to fall within 2014, or the journal's statement below could not list them
    // together.
    const int a = addCase({});
    const int b = addCase({.nom = 2});
    // The journal is played by its dataset with a statement and parameters of its own, standing on
    // b. Being on the second row matters: "the row" gives b alone, "the whole statement" gives a
    // and b, so the two outcomes cannot be confused.
    db::Dataset& journal = dm().ds(QStringLiteral("Q_PROSM"));
    journal.close();
    journal.setSelectSql(QStringLiteral("select * from OB_ADMPR where ID_RAION=:R and DAT_V between :D1 and :D2 "
                                        "order by UNI"));
    journal.setParam(QStringLiteral("R"), kOwn);
    journal.setParam(QStringLiteral("D1"), QDate(2014, 1, 1));
    journal.setParam(QStringLiteral("D2"), QDate(2014, 12, 31));
    journal.open();
    ASSERT_TRUE(journal.locate(QStringLiteral("UNI"), b));

    struct Case {
        const char* name;
        bool admin;
        // Without a value no answer is queued: the inspector's list does not depend on one.
        std::optional<bool> answer;
        QList<int> expected;
    };
    const Case cases[] = {
        {"inspector: the row", false, std::nullopt, {b}},
        {"administrator, yes: the journal's statement", true, true, {a, b}},
        {"administrator, no: the row", true, false, {b}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Global.current_fio_Admin = k.admin;
        if (k.answer)
            answer({*k.answer});
        Global.Tag = 80;
        AdmCaseLogic logic(dm());
        logic.RANGE_ZAP();
        EXPECT_EQ(listed(), k.expected);
        // When both cases are listed a comes first by UNI, so standing on b shows that the
        // position was carried over from the journal.
        EXPECT_EQ(logic.cases().value(QStringLiteral("UNI")).toInt(), b); // on the journal's case
        EXPECT_FALSE(logic.canCreate());
    }
}

// ---------------------------------------------------------------- a new case

TEST_F(CaseCard, ANewCaseFromAnInspectionTakesItsDateSubObjectAndSupervision)
{
    // Supervision, sub-object and date are set to recognisable values, so a field filled from
    // today's date or from the open supervision would show.
    InspectionSpec s;
    s.typNadzor = 3;
    s.podObj = QStringLiteral("КОРПУС 2");
    s.datBeg = QDate(2014, 3, 4);
    const int insp = addInspection(s);
    openInspection(insp);
    Global.Tag = 5;
    Global.ID_PR_OB = 1;
    AdmCaseLogic logic(dm());
    logic.create();
    logic.tag = 2; // left by an earlier grounds window: never stops the creation
    ASSERT_TRUE(logic.NEW_ZAP());
    const int uni = logic.cases().value(QStringLiteral("UNI")).toInt();
    EXPECT_EQ(caseValue(uni, "DAT_V").toDate(), QDate(2014, 3, 4));
    EXPECT_EQ(caseValue(uni, "POD_OBJ").toString(), QStringLiteral("КОРПУС 2"));
    EXPECT_EQ(caseValue(uni, "TYP_NADZOR").toInt(), 3);
    EXPECT_EQ(caseValue(uni, "UNI_PROVERKA").toInt(), insp);
    EXPECT_EQ(caseValue(uni, "TIP_O").toInt(), 9);
    EXPECT_EQ(caseValue(uni, "NOM").toInt(), 1);
    // Number and year follow the inspection's date, not today's: 4 March 2014 gives year 2014,
    // where this is the first case of supervision 3.
    EXPECT_EQ(caseValue(uni, "NOM_GOD").toInt(), 2014);
    EXPECT_EQ(caseValue(uni, "TIP_AD_PR").toString(), kNotHeard);
    EXPECT_EQ(caseValue(uni, "FAM").toString(), kInspector);
    EXPECT_EQ(caseValue(uni, "COD_IDENT").toString(), kSchool);
    EXPECT_EQ(caseValue(uni, "DOL_N").toInt(), 0);
    // The leftover 2 has been reset. After a creation, 0 stands for success and 2 for a refusal,
    // as the refusal test below checks.
    EXPECT_EQ(logic.tag, 0);
    // The companion is tied to the case by COD equal to its UNI and carries the same supervision.
    // A count of exactly 1 rules out both a missing and a doubled row.
    EXPECT_EQ(count(QStringLiteral("select count(*) from OB_ADMDELO where ID_RAION=:R and COD=:U and NARUH='(-1)' "
                                   "and TYP_NADZOR=3"),
                    {{QStringLiteral("R"), kOwn}, {QStringLiteral("U"), uni}}),
              1);
    // The next case of that year and supervision gets the next number.
    ASSERT_TRUE(logic.NEW_ZAP());
    // The dataset stands on the case just created, so the number is read from it directly.
    EXPECT_EQ(logic.cases().field(QStringLiteral("NOM")).asInt(), 2);
}

TEST_F(CaseCard, ANewCaseOnTheObjectCardTakesTodayAndTheOpenSupervision)
{
    Global.Tag = 10;
    // With no inspection to take values from, the date falls back to today and the supervision to
    // the open one.
    Global.ID_PR_OB = 0;
    Global.typ_nadzor = 2;
    AdmCaseLogic logic(dm());
    logic.create();
    ASSERT_TRUE(logic.NEW_ZAP());
    const int uni = logic.cases().value(QStringLiteral("UNI")).toInt();
    EXPECT_EQ(caseValue(uni, "DAT_V").toDate(), QDate::currentDate());
    // The link to an inspection stays null; a 0 would read as a reference to an inspection
    // numbered 0.
    EXPECT_TRUE(caseValue(uni, "UNI_PROVERKA").isNull());
    EXPECT_EQ(caseValue(uni, "TYP_NADZOR").toInt(), 2);
    // The new case is in the card's list straight away, with no reopening by the caller.
    EXPECT_EQ(listed(), QList<int>{uni});
}

TEST_F(CaseCard, ANewCaseOnAGroundTakesItsKindAndArticle)
{
    struct Case {
        int groundKind;
        int expectedKind;
    };
    // The ground's kind decides TIP_O: 1 gives 14, 2 and 3 both give 13, and 0 gives 9, the same
    // value a case from an inspection gets.
    for (const Case& k : {Case{1, 14}, Case{2, 13}, Case{3, 13}, Case{0, 9}}) {
        SCOPED_TRACE(k.groundKind);
        // Each pass has its own ground, 501, 502, 503 and then 500, so the inserts do not collide
        // and the link checked below belongs to this pass.
        const int ground = 500 + k.groundKind;
        exec(QStringLiteral("insert into OB_POVOD (ID_RAION, COD, TYP_POVOD, RESHEN, COD_IDENT, COD_N) values (:R, :C, "
                            "1, 1, :I, 46)"),
             {{QStringLiteral("R"), kOwn}, {QStringLiteral("C"), ground}, {QStringLiteral("I"), kSchool}});
        // This function takes the place of the grounds window. A first value of 1 lets the
        // creation go on, where 2 refuses it; the ground's code, article 46 and the kind follow.
        // It holds references to this pass's variables, so it must not be called after the pass
        // ends.
        setGroundsStep([&] { return GroundDecision{1, ground, 46, k.groundKind}; });
        Global.Tag = 10;
        Global.ID_PR_OB = 0;
        AdmCaseLogic logic(dm());
        logic.create();
        ASSERT_TRUE(logic.NEW_ZAP());
        const int uni = logic.cases().value(QStringLiteral("UNI")).toInt();
        EXPECT_EQ(caseValue(uni, "TIP_O").toInt(), k.expectedKind);
        EXPECT_EQ(caseValue(uni, "COD_N").toInt(), 46);
        // The link runs back as well: the ground receives the UNI of the case opened on it.
        EXPECT_EQ(value(QStringLiteral("select UNI from OB_POVOD where ID_RAION=:R and COD=:C"),
                        {{QStringLiteral("R"), kOwn}, {QStringLiteral("C"), ground}})
                      .toInt(),
                  uni);
    }
    // The step is kept outside the logic objects and still refers to variables that are gone, so
    // it is emptied before anything else can call it.
    setGroundsStep({});
}

TEST_F(CaseCard, ARefusedNewCaseStoresNothing)
{
    struct Case {
        const char* name;
        std::function<void(CaseTest&)> prepare;
        QString message;
    };
    // Each row spoils one precondition of a creation that would otherwise succeed, with the
    // message expected for it. An empty message means that the refusal is silent, because the user
    // has just made that choice in the grounds window.
    const Case cases[] = {
        {"another department's object",
         [](CaseTest&) { Global.id_raion = kNeighbour; },
         kNoRightsNewCase},
        {"nobody identified",
         [](CaseTest& t) {
             Global.who_rab.clear();
             // With nobody identified the password is asked for; the queued step closes that
             // dialog, so the user stays unidentified.
             t.messages().dialogs.push_back(testing_support::AppEnv::closePasswordDialog());
         },
         kNoRightsEdit},
        {"the grounds window said no",
         [](CaseTest&) { setGroundsStep([] { return GroundDecision{2}; }); },
         QString()},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // The inspector, the department and the object are set anew in each pass, or one pass's
        // spoiled precondition would refuse the next case for the wrong reason.
        Global.who_rab = kInspector;
        Global.id_raion = kOwn;
        openObject(kSchool);
        k.prepare(*this);
        Global.Tag = 10;
        Global.ID_PR_OB = 0;
        AdmCaseLogic logic(dm());
        logic.create();
        // Cleared after create, so that the messages checked below come from NEW_ZAP alone.
        messages().said.clear();
        EXPECT_FALSE(logic.NEW_ZAP());
        EXPECT_EQ(logic.tag, 2);
        // A list holding one empty string would mean one blank message, so silence is compared
        // with an empty list.
        EXPECT_EQ(spravki(), k.message.isEmpty() ? QStringList{} : QStringList{k.message});
        // The whole table is counted against the number the fixture started with, which also
        // catches a row stored under an unexpected key.
        EXPECT_EQ(count(QStringLiteral("select count(*) from OB_ADMPR")), baseCases());
        EXPECT_EQ(count(QStringLiteral("select count(*) from OB_ADMDELO")), baseCompanions());
        setGroundsStep({});
    }
}

TEST_F(CaseCard, AFailedNumberStoresNoCase)
{
    // The procedure that gives out case numbers is replaced by one with the same parameters and
    // result that only raises. The call itself stays valid and fails as it runs, in the middle of
    // a creation.
    execRaw(QStringLiteral("alter procedure GET_SERIAL_NOM (TYP_NADZOR integer, CURR_RAION integer, NOM_GOD integer, "
                           "TABLENAME varchar(31)) returns (NOM integer) as begin exception E_SERIAL_NOM_BUSY; end"));
    Global.Tag = 10;
    Global.ID_PR_OB = 0;
    AdmCaseLogic logic(dm());
    logic.create();
    // A database failure reaches the caller as an exception, unlike a refusal, which returns
    // false.
    EXPECT_THROW(logic.NEW_ZAP(), db::Error);
    // The unfinished record must not stay in the dataset, where a later post could store a case
    // without a number.
    EXPECT_FALSE(logic.cases().editing());
    EXPECT_EQ(count(QStringLiteral("select count(*) from OB_ADMPR")), baseCases());
    EXPECT_EQ(count(QStringLiteral("select count(*) from OB_ADMDELO")), baseCompanions());
}

// Another user deleted the object while the card still showed it: the new
// case is refused with a plain message (nothing stored to load), and neither
// the case nor its companion row is stored.
TEST_F(CaseCard, ANewCaseForAnObjectAnotherUserDeletedStoresNothing)
{
    Global.Tag = 10;
    Global.ID_PR_OB = 0;
    AdmCaseLogic logic(dm());
    logic.create();
    // The deletion comes after create, so the card has already loaded its object and learns of the
    // loss only when the case is saved.
    testing_support::writtenElsewhere(dm(), {QStringLiteral("delete from OBJCT where ID_RAION=:R and COD_IDENT=:C")},
                                      {{QStringLiteral("R"), kOwn}, {QStringLiteral("C"), kSchool}});
    messages().said.clear();
    // Abort rather than Error: the user has been told by the warning checked next, so a caller has
    // nothing further to report.
    EXPECT_THROW(logic.NEW_ZAP(), db::Abort);
    EXPECT_EQ(warnings(), QStringList{QStringLiteral("Объект, к которому относится запись, удалил другой "
                                                     "пользователь. Запись не сохранена.")});
    // No question may be asked, as there is no stored version to offer; if one was, its text is
    // printed with the failure.
    EXPECT_TRUE(questions().isEmpty()) << questions().join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(logic.cases().editing());
    EXPECT_EQ(count(QStringLiteral("select count(*) from OB_ADMPR")), baseCases());
    EXPECT_EQ(count(QStringLiteral("select count(*) from OB_ADMDELO")), baseCompanions());
}

// ---------------------------------------------------------------- renumbering

TEST_F(CaseCard, ANewYearOnTheCaseDateRenumbersTheCase)
{
    // Number 7 of 2012 is moved to January 2013. The new number comes from the count of 2013,
    // which starts at 1, so neither 7 nor 8 would be right.
    const int uni = addCase({.nom = 7, .datV = QDate(2012, 12, 20), .nomGod = 2012});
    Global.Tag = 10;
    AdmCaseLogic logic(dm());
    logic.create();
    ASSERT_TRUE(logic.cases().locate(QStringLiteral("UNI"), uni));
    logic.cases().edit();
    logic.cases().field(QStringLiteral("DAT_V")) = QDate(2013, 1, 10);
    // The record is still being edited here. The new year and number go into its fields and are
    // stored with the user's other changes, so the checks read the fields and not the table.
    logic.caseDateLeft();
    EXPECT_EQ(spravki(), QStringList{QStringLiteral("Год адм.дела был изменен. Номер дела изменен в соответствии с "
                                                    "нумерацией 2013 года")});
    EXPECT_EQ(logic.cases().field(QStringLiteral("NOM_GOD")).asInt(), 2013);
    EXPECT_EQ(logic.cases().field(QStringLiteral("NOM")).asInt(), 1);
    // The same year again changes nothing.
    messages().said.clear();
    // Another day of 2013 leaves the year as it is. Years are compared, not dates; otherwise each
    // correction of the date would use up a number.
    logic.cases().field(QStringLiteral("DAT_V")) = QDate(2013, 2, 1);
    logic.caseDateLeft();
    EXPECT_TRUE(spravki().isEmpty());
    EXPECT_EQ(logic.cases().field(QStringLiteral("NOM")).asInt(), 1);
}

// ---------------------------------------------------------------- deletion

TEST_F(CaseCard, DeletingACaseTakesItsCompanionItemsAppealsAndGround)
{
    // Registered this week: deletion is allowed.
    const int keep = addCase({.nom = 1, .datV = QDate::currentDate()});
    const int gone = addCase({.nom = 2, .datV = QDate::currentDate()});
    // Both cases get the same dependants, so a deletion that forgets the case's key would empty
    // the kept one too: the counts expected afterwards are 0 and 4.
    for (int uni : {keep, gone})
        addDependants(uni);
    Global.Tag = 10;
    AdmCaseLogic logic(dm());
    logic.create();
    ASSERT_TRUE(logic.cases().locate(QStringLiteral("UNI"), gone));
    answer({true});
    // The result tells the caller what to do next: Deleted keeps the card open, since a case is
    // left to show.
    EXPECT_EQ(logic.deleteCase(), AdmCaseLogic::Deleted::Deleted);
    EXPECT_EQ(spravki(), QStringList{QStringLiteral("Запись удалена")});
    EXPECT_EQ(dependants(gone), 0);
    EXPECT_EQ(dependants(keep), 4);
    EXPECT_EQ(listed(), QList<int>{keep});

    // The last case: a new one is offered.
    answer({true, false});
    // The two answers are used in order: yes to the deletion, no to the offer of a new case. With
    // nothing left to show, the result tells the caller to close the card.
    EXPECT_EQ(logic.deleteCase(), AdmCaseLogic::Deleted::LastDeletedClose);
    EXPECT_EQ(questions().last(), kNoCasesOnObject + QStringLiteral("\rВвести новую запись?"));
    EXPECT_EQ(dependants(keep), 0);
}

TEST_F(CaseCard, ACaseHoldingOthersInItsResolutionIsNotDeleted)
{
    const int main = addCase({.nom = 1, .datV = QDate::currentDate()});
    addCase({.nom = 2, .numUni = main});
    // The holder of a shared resolution refers to itself in NUM_UNI. Its UNI is known only once it
    // is stored, so the reference is set by an update.
    exec(QStringLiteral("update OB_ADMPR set NUM_UNI=UNI where UNI=:U"), {{QStringLiteral("U"), main}});
    Global.Tag = 10;
    AdmCaseLogic logic(dm());
    logic.create();
    ASSERT_TRUE(logic.cases().locate(QStringLiteral("UNI"), main));
    // No answer is queued: the refusal has to come before the user is asked whether to delete.
    EXPECT_EQ(logic.deleteCase(), AdmCaseLogic::Deleted::Nothing);
    EXPECT_EQ(spravki(), QStringList{kSharedResolution});
    EXPECT_TRUE(questions().isEmpty());
    EXPECT_EQ(listed().size(), 2);
}

// The user corrects the case, presses "Удалить" and thinks better of it: the
// correction is still being edited and closing the card stores it; said yes,
// the case goes with the correction.
TEST_F(CaseCard, AnsweringNoToTheDeletionKeepsTheCasesEdits)
{
    // The object's only case, so deleting it further down also brings the offer of a new one.
    const int uni = addCase({.nom = 1, .datV = QDate::currentDate()});
    Global.Tag = 10;
    {
        AdmCaseLogic logic(dm());
        logic.create();
        ASSERT_TRUE(logic.cases().locate(QStringLiteral("UNI"), uni));
        db::Dataset& c = logic.cases();
        c.edit();
        c.field(QStringLiteral("PRIM")) = QStringLiteral("исправлено до удаления");
        answer({false});
        EXPECT_EQ(logic.deleteCase(), AdmCaseLogic::Deleted::Nothing);
        EXPECT_EQ(questions(), QStringList{QStringLiteral("Удалить запись?")});
        // The question must come before anything is posted or cancelled; either would end the edit
        // and take the choice from a user who answers no.
        EXPECT_EQ(c.state(), db::DataSetState::Edit);
        EXPECT_EQ(c.field(QStringLiteral("PRIM")).asString(), QStringLiteral("исправлено до удаления"));
        c.field(QStringLiteral("PRIM")) = QStringLiteral("исправлено и оставлено");
        // Closing posts the pending edit, so the last text typed is the one stored.
        EXPECT_TRUE(logic.closeCard());
        EXPECT_EQ(caseValue(uni, "PRIM").toString(), QStringLiteral("исправлено и оставлено"));
    }
    // The first card has gone with its block before this one is built, as both work on the same
    // data module and the same global tag.
    AdmCaseLogic again(dm());
    again.create();
    ASSERT_TRUE(again.cases().locate(QStringLiteral("UNI"), uni));
    again.cases().edit();
    again.cases().field(QStringLiteral("PRIM")) = QStringLiteral("не нужно");
    // Yes to the deletion, then no to a new case. The unsaved text must not get in the way of the
    // deletion.
    answer({true, false});
    EXPECT_EQ(again.deleteCase(), AdmCaseLogic::Deleted::LastDeletedClose);
    // An invalid value means that no row was found, whereas a stored null would still be valid.
    EXPECT_FALSE(caseValue(uni, "UNI").isValid());
}

// ---------------------------------------------------------------- closing

// An appeal whose save fails while the card closes is told with the reason:
// kept, the card stays with the appeal's edit; mended, the card closes with
// it stored; let go, the card closes without it.
TEST_F(CaseCard, AnAppealThatCannotBeSavedOnClosingIsToldAndKept)
{
    const int uni = addCase({});
    addDependants(uni);
    execRaw(QStringLiteral("create exception E_TEST_REFUSED 'жалоба отклонена'"));
    // The trigger refuses one particular text, so the same save fails or succeeds by what is typed
    // and the edit can be mended without touching the database. The exception has to exist before
    // the trigger that names it.
    execRaw(QStringLiteral("create trigger T_TEST_REFUSE for OB_ADMGALOB before update as begin if (new.MEMO1 = "
                           "'refuse') then exception E_TEST_REFUSED; end"));
    // Reads the table and not the dataset, which tells a stored text from one merely typed.
    const auto storedMemo = [&] {
        return value(QStringLiteral("select MEMO1 from OB_ADMGALOB where ID_RAION=:R and COD=:U"),
                     {{QStringLiteral("R"), kOwn}, {QStringLiteral("U"), uni}});
    };
    Global.Tag = 10;
    {
        AdmCaseLogic logic(dm());
        logic.create();
        ASSERT_TRUE(logic.cases().locate(QStringLiteral("UNI"), uni));
        db::Dataset& a = logic.appeals();
        ASSERT_TRUE(a.isOpen());
        ASSERT_FALSE(a.isEmpty());
        a.edit();
        a.field(QStringLiteral("MEMO1")) = QStringLiteral("refuse");
        // No to letting the edit go: the card must stay open.
        answer({false});
        EXPECT_FALSE(logic.closeCard());
        ASSERT_EQ(questions().size(), 1);
        // The server's own reason comes first and the question closes the text, so the user knows
        // what to mend before choosing.
        EXPECT_TRUE(questions()[0].contains(QStringLiteral("жалоба отклонена"))) << questions()[0].toStdString();
        EXPECT_TRUE(questions()[0].endsWith(kAppealNotSaved)) << questions()[0].toStdString();
        EXPECT_TRUE(a.isOpen());
        EXPECT_EQ(a.state(), db::DataSetState::Edit);
        EXPECT_EQ(a.field(QStringLiteral("MEMO1")).asString(), QStringLiteral("refuse"));

        a.field(QStringLiteral("MEMO1")) = QStringLiteral("доводы заявителя");
        // A closing that returned false can be tried again on the same card.
        EXPECT_TRUE(logic.closeCard());
        EXPECT_EQ(storedMemo().toString(), QStringLiteral("доводы заявителя"));
    }
    AdmCaseLogic again(dm());
    again.create();
    ASSERT_TRUE(again.cases().locate(QStringLiteral("UNI"), uni));
    again.appeals().edit();
    again.appeals().field(QStringLiteral("MEMO1")) = QStringLiteral("refuse");
    // The earlier question is dropped so that exactly one is counted for this closing.
    messages().said.clear();
    // Yes gives up the edit: the card closes and the table keeps the text stored by the first
    // card.
    answer({true});
    EXPECT_TRUE(again.closeCard());
    EXPECT_EQ(questions().size(), 1);
    EXPECT_EQ(storedMemo().toString(), QStringLiteral("доводы заявителя"));
}

TEST_F(CaseCard, AFailedPostOnClosingKeepsTheCardAndItsEdits)
{
    const int uni = addCase({});
    execRaw(QStringLiteral("create exception E_TEST_REFUSED 'refused'"));
    // Only the text in KEM_W_PR is refused, so PRIM is an innocent change made in the same edit
    // and shows whether the whole edit survives.
    execRaw(QStringLiteral("create trigger T_TEST_REFUSE for OB_ADMPR before update as begin if (new.KEM_W_PR = "
                           "'refuse') then exception E_TEST_REFUSED; end"));
    Global.Tag = 10;
    AdmCaseLogic logic(dm());
    logic.create();
    ASSERT_TRUE(logic.cases().locate(QStringLiteral("UNI"), uni));
    logic.cases().edit();
    logic.cases().field(QStringLiteral("KEM_W_PR")) = QStringLiteral("refuse");
    logic.cases().field(QStringLiteral("PRIM")) = QStringLiteral("kept");
    // Unlike an appeal, a case that cannot be saved brings no choice: the user gets a message and
    // the card stays.
    EXPECT_FALSE(logic.closeCard());
    EXPECT_EQ(spravki(), QStringList{kServerError});
    EXPECT_TRUE(logic.cases().editing());
    EXPECT_EQ(logic.cases().field(QStringLiteral("PRIM")).asString(), QStringLiteral("kept"));
    // Mended, the card closes with the edit stored.
    logic.cases().field(QStringLiteral("KEM_W_PR")) = QStringLiteral("Петренко А.В.");
    EXPECT_TRUE(logic.closeCard());
    EXPECT_EQ(caseValue(uni, "PRIM").toString(), QStringLiteral("kept"));
}

TEST_F(CaseCard, TheArticleOfAResolvedCaseStays)
{
    const int open = addCase({.nom = 1});
    // A resolution's date and number make this case resolved; the other has neither. Both start
    // with article 46.
    const int resolved = addCase({.nom = 2, .datPost = QDate(2014, 5, 1), .nom1 = 2});
    Global.Tag = 10;
    AdmCaseLogic logic(dm());
    logic.create();
    for (int uni : {open, resolved}) {
        SCOPED_TRACE(uni);
        messages().said.clear();
        ASSERT_TRUE(logic.cases().locate(QStringLiteral("UNI"), uni));
        logic.cases().edit();
        // The field is set first, as the widget would do it, and articleChosen then judges the
        // change: it returns true when the article stands and otherwise puts the old one back.
        logic.cases().field(QStringLiteral("COD_N")) = 1;
        const bool stands = logic.articleChosen();
        // Posted in both passes, so the table shows the outcome: 1 for the open case, 46 again for
        // the resolved one.
        logic.cases().post();
        EXPECT_EQ(stands, uni == open);
        EXPECT_EQ(caseValue(uni, "COD_N").toInt(), uni == open ? 1 : 46);
        EXPECT_EQ(spravki().size(), uni == open ? 0 : 1);
    }
}

// ---------------------------------------------------------------- parties

TEST_F(CaseCard, ALegalEntitysDataIsCopiedByItsINN)
{
    // The expected INN is taken from the object's own row and trimmed, because a fixed-length
    // column returns its value padded with blanks.
    const QString inn = value(QStringLiteral("select INN from OBJCT where ID_RAION=:R and COD_IDENT=:C"),
                              {{QStringLiteral("R"), kOwn}, {QStringLiteral("C"), kSchool}})
                            .toString()
                            .trimmed();
    ASSERT_FALSE(inn.isEmpty());
    const QVariant name = value(QStringLiteral("select first 1 NAME from OB_ORGANIZ where INN=:I"),
                                {{QStringLiteral("I"), inn}});
    // Without an organisation of that INN the copying below would have no source, so the test
    // stops here instead of failing later for an unclear reason.
    ASSERT_TRUE(name.isValid());
    const int uni = addCase({});
    Global.Tag = 10;
    AdmCaseLogic logic(dm());
    logic.create();
    ASSERT_TRUE(logic.cases().locate(QStringLiteral("UNI"), uni));
    EXPECT_TRUE(logic.ADMDELO_ORG(false));
    // The name is kept to 200 characters at most, so the expected one is cut in the same way.
    EXPECT_EQ(caseValue(uni, "FIO_NAK").toString(), name.toString().left(200));
    EXPECT_FALSE(caseValue(uni, "MEST_J").toString().isEmpty());
    EXPECT_EQ(value(QStringLiteral("select INN from OB_ADMDELO where ID_RAION=:R and COD=:U"),
                    {{QStringLiteral("R"), kOwn}, {QStringLiteral("U"), uni}})
                  .toString(),
              inn);

    // An INN nobody has: told, nothing changed; quotes stay text.
    exec(QStringLiteral("update OB_ADMDELO set INN=:I where COD=:U"),
         {{QStringLiteral("I"), QStringLiteral("0' or '1'='1")}, {QStringLiteral("U"), uni}});
    // The INN was changed by a statement of its own, so the companion dataset has to read its row
    // again before the search can use the new value.
    logic.companion().refresh();
    // Pasted into a statement, this INN would make the condition true for every organisation;
    // compared as a value it matches none.
    EXPECT_FALSE(logic.ADMDELO_ORG(true));
    EXPECT_EQ(warnings(), QStringList{QStringLiteral("Не найдено юр. лицо")});
    EXPECT_EQ(caseValue(uni, "FIO_NAK").toString(), name.toString().left(200));
}

TEST_F(CaseCard, EarlierPostsAreListedOnce)
{
    // Four rows give two posts: the repeated one is listed once and the empty one is left out. The
    // result is sorted, as the last post inserted comes first.
    exec(QStringLiteral("insert into OB_ADMPR (ID_RAION, UNI, DOLG) values (:R, 9001, 'Директор')"), {{QStringLiteral("R"), kOwn}});
    exec(QStringLiteral("insert into OB_ADMPR (ID_RAION, UNI, DOLG) values (:R, 9002, 'Директор')"), {{QStringLiteral("R"), kOwn}});
    exec(QStringLiteral("insert into OB_ADMPR (ID_RAION, UNI, DOLG) values (:R, 9003, 'Бухгалтер')"), {{QStringLiteral("R"), kOwn}});
    exec(QStringLiteral("insert into OB_ADMPR (ID_RAION, UNI, DOLG) values (:R, 9004, '')"), {{QStringLiteral("R"), kOwn}});
    Global.Tag = 10;
    AdmCaseLogic logic(dm());
    EXPECT_EQ(logic.ZAP_DOLG(QStringLiteral("OB_ADMPR"), QStringLiteral("DOLG")),
              (QStringList{QStringLiteral("Бухгалтер"), QStringLiteral("Директор")}));
    // A column name cannot be passed as a parameter, so it has to be checked before it enters the
    // statement; anything but a plain name gives an empty list.
    EXPECT_TRUE(logic.ZAP_DOLG(QStringLiteral("OB_ADMPR"), QStringLiteral("DOLG from FIO --")).isEmpty());
}

TEST_F(CaseCard, TheOpeningContextComesBackWhenTheCardGoes)
{
    Global.Tag = 10;
    {
        AdmCaseLogic logic(dm());
        // Stands for another window changing the tag while the card is open. The logic's
        // destructor, run at the end of the block, must put back the 10 it started with.
        Global.Tag = 60;
    }
    EXPECT_EQ(Global.Tag, 10);
}

} // namespace
