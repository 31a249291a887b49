// Resolutions of a case and the joining of cases, on a real database; the
// stage rules of the card over their stored values.
#include "adminpractice/admcase.h"
#include "adminpractice/resolution.h"
#include "adminpractice/resolutionform.h"
#include "adminpractice/stages.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "tests/adminpractice/case_fixture.h"

#include <QListWidget>
#include <QPushButton>

using namespace acttest;
using namespace adminpractice;

namespace {

// Follows a resolution through its life on stored rows: it is prepared, closed, deleted, shared
// with other cases and taken away from them again. The database tests put rows in with addCase,
// adding by plain SQL what they set up beyond that, open a card on one case with on(), let a logic
// object or the form work through that card, and read the columns back. Notices, errors and
// questions gather in one message record, so a test that runs several rounds empties it in
// between. The Stages tests need no database: they fill a CaseStage by hand and compare what the
// stage functions return for it.
class Resolutions : public CaseTest {
protected:
    // The column name is pasted into the SQL text, because a column cannot be a bound parameter;
    // pass only literal names from the tests. The department and the case are bound, and COD is
    // looked up with the same number that OB_ADMPR holds in UNI.
    QVariant companionValue(int uni, const char* column)
    {
        return value(QStringLiteral("select ") + QString::fromLatin1(column) +
                         QStringLiteral(" from OB_ADMDELO where ID_RAION=:R and COD=:U"),
                     {{QStringLiteral("R"), kOwn}, {QStringLiteral("U"), uni}});
    }
};

TEST_F(Resolutions, AResolutionOfAnotherKindIsRefused)
{
    // The second argument is the kind of resolution the case already has, here 2, a termination,
    // while prepare() below asks for kind 1.
    const int c = addCase({}, 2);
    auto card = on(c);
    EXPECT_FALSE(ResolutionLogic::prepare(*card, 1));
    // Comparing the whole list also proves that one notice was given and no second one followed.
    EXPECT_EQ(spravki(), QStringList{QStringLiteral("В данном деле уже есть информация о постановлении:\"Постановление "
                                                    "о прекращении дела\". Для ввода нового постановления удалите уже "
                                                    "имеющееся.")});
    // The refusal has to come before a number is stored, or the case would carry the number of a
    // resolution it does not have.
    EXPECT_TRUE(caseValue(c, "NOM1").isNull());
}

TEST_F(Resolutions, APreparedResolutionHasTodayItsKindOfDocumentAndANumber)
{
    // With the department's TIP_NUMERIC_DAP at 2 the resolution takes the number of its case, so
    // NOM 12 must give NOM1 12 below.
    exec(QStringLiteral("update DISP_RAION set TIP_NUMERIC_DAP=2 where COD=:R"), {{QStringLiteral("R"), kOwn}});
    const int c = addCase({.nom = 12});
    auto card = on(c);
    ASSERT_TRUE(ResolutionLogic::prepare(*card, 1));
    EXPECT_EQ(caseValue(c, "DAT_POST").toDate(), QDate::currentDate());
    EXPECT_EQ(caseValue(c, "VID_DOC").toInt(), 14);
    EXPECT_EQ(caseValue(c, "NOM1").toInt(), 12);
    ResolutionLogic r(*card, 1);
    r.show();
    // POST_TIP is read after show() has run on the prepared case; the 1 is the kind handed to both
    // prepare() and the logic object.
    EXPECT_EQ(companionValue(c, "POST_TIP").toInt(), 1);
    EXPECT_FALSE(r.joiningEnabled()); // not handed over yet
}

TEST_F(Resolutions, AFineDecisionWithoutAFineKeepsTheWindowOpen)
{
    // One row of the table: kind goes into the case as tipO, and closes is the expected answer of
    // mayClose(), which also decides whether a notice is expected.
    struct Case {
        const char* name;
        QString outcome;
        QVariant summa;
        int kind;
        bool closes;
    };
    // For kind 9 an absent sum and a sum of zero both count as no fine, and a fine with
    // confiscation needs its sum as well. The same empty sum is accepted for kind 12, and a
    // warning closes with or without one.
    const Case cases[] = {
        {"fine without amount", kFine, QVariant(), 9, false},
        {"fine of zero", kFine, 0, 9, false},
        {"confiscation without amount", kFineWithConfiscation, QVariant(), 9, false},
        {"fine with amount", kFine, 1500, 9, true},
        {"heard by a court", kFine, QVariant(), 12, true},
        {"warning", kWarning, QVariant(), 9, true},
        {"warning with a sum", kWarning, 1500, 9, true},
    };
    // Incremented before use, so the seven cases get the numbers 2 to 8 and do not share one.
    int nom = 1;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const int c = addCase({.nom = ++nom, .tipO = k.kind, .tipAdPr = k.outcome, .summa = k.summa}, 1);
        auto card = on(c);
        ResolutionLogic r(*card, 1);
        // Without this the notices of earlier rows would still be in spravki() and the comparison
        // below would fail from the second row on.
        messages().said.clear();
        EXPECT_EQ(r.mayClose(), k.closes);
        EXPECT_EQ(spravki(), k.closes ? QStringList{} : QStringList{kFineMissing});
        // A sum is a fine's: closed with another decision, none is stored.
        if (k.closes)
            EXPECT_EQ(caseValue(c, "SUMMA").isNull(), k.summa.isNull() || k.outcome != kFine);
    }
}

TEST_F(Resolutions, ATerminationClearsTheFineAndTakesAnAllowedArticle)
{
    const int c = addCase({.tipAdPr = kFine, .summa = 3000}, 2);
    // Starts from an article other than the expected one, so that the 25 read back below can only
    // come from the decision chosen.
    exec(QStringLiteral("update OB_ADMDELO set PREKR_COD_N=46 where COD=:U"), {{QStringLiteral("U"), c}});
    auto card = on(c);
    ResolutionLogic r(*card, 2);
    r.decisionChosen(QStringLiteral("Прекрашение по ст.2.9"));
    // The decision touches two tables: SUMMA and TIP_AD_PR belong to the case, PREKR_COD_N to its
    // companion row. Both datasets are posted before the checks, because those read the stored
    // rows and not the edits still pending in the card.
    card->cases().post();
    card->companion().post();
    EXPECT_TRUE(caseValue(c, "SUMMA").isNull());
    EXPECT_EQ(caseValue(c, "TIP_AD_PR").toString(), QStringLiteral("Прекрашение по ст.2.9"));
    EXPECT_EQ(companionValue(c, "PREKR_COD_N").toInt(), 25);
    // A fine is no termination, so its list of permitted articles is empty.
    EXPECT_TRUE(terminationArticles(kFine).isEmpty());
}

TEST_F(Resolutions, DeletingAResolution)
{
    // Covering another case: refused.
    const int main = addCase({.nom = 1, .tipAdPr = kFine, .summa = 1000, .datPost = QDate(2014, 5, 1), .nom1 = 1}, 1);
    // A case whose NUM_UNI is its own UNI is the one the resolution was issued in; the cases it
    // covers carry that same number in NUM_UNI.
    exec(QStringLiteral("update OB_ADMPR set NUM_UNI=UNI where UNI=:U"), {{QStringLiteral("U"), main}});
    addCase({.nom = 2, .numUni = main, .tipAdPr = kInOtherCase});
    {
        // The inner block closes this card and its logic before the next case is added and opened.
        auto card = on(main);
        ResolutionLogic r(*card, 1);
        // No answer is queued for this call, because the refusal is due before the question is
        // asked.
        EXPECT_FALSE(r.deleteResolution());
        EXPECT_EQ(spravki(), QStringList{kResolutionShared});
    }
    // A penalty: the case is heard no more.
    const int alone = addCase({.nom = 3, .tipAdPr = kFine, .summa = 1000, .datPost = QDate(2014, 5, 1), .nom1 = 3}, 1);
    {
        auto card = on(alone);
        ResolutionLogic r(*card, 1);
        // The reply to the confirmation has to be queued before deleteResolution() asks for it.
        answer({true});
        EXPECT_TRUE(r.deleteResolution());
        EXPECT_TRUE(caseValue(alone, "NOM1").isNull());
        EXPECT_TRUE(caseValue(alone, "DAT_POST").isNull());
        EXPECT_TRUE(caseValue(alone, "SUMMA").isNull());
        EXPECT_EQ(caseValue(alone, "TIP_AD_PR").toString(), kNotHeard);
        EXPECT_TRUE(companionValue(alone, "POST_TIP").isNull());
    }
    // A termination keeps number, date and decision.
    const int ended = addCase({.nom = 4, .tipAdPr = QStringLiteral("Прекрашение по ст.2.9"),
                               .datPost = QDate(2014, 5, 1), .nom1 = 4},
                              2);
    {
        auto card = on(ended);
        ResolutionLogic r(*card, 2);
        answer({true});
        EXPECT_TRUE(r.deleteResolution());
        EXPECT_EQ(caseValue(ended, "NOM1").toInt(), 4);
        EXPECT_EQ(caseValue(ended, "DAT_POST").toDate(), QDate(2014, 5, 1));
        EXPECT_EQ(caseValue(ended, "TIP_AD_PR").toString(), QStringLiteral("Прекрашение по ст.2.9"));
        // Since number, date and decision stay, the emptied POST_TIP is what shows here that the
        // termination was deleted.
        EXPECT_TRUE(companionValue(ended, "POST_TIP").isNull());
    }
}

// ---------------------------------------------------------------- joining

TEST_F(Resolutions, AttachingAndDetachingCases)
{
    // The case number 1 and the resolution number 7 differ on purpose, as do the two dates, 1 May
    // and 3 May: a joined case that received the wrong column would be noticed.
    const int main = addCase({.nom = 1, .tipAdPr = kFine, .summa = 2000, .datPost = QDate(2014, 5, 1), .nom1 = 7}, 1);
    exec(QStringLiteral("update OB_ADMPR set NUM_UNI=UNI, DAT_VR_POST='2014-05-03' where UNI=:U"),
         {{QStringLiteral("U"), main}});
    // These two share the object and the year of the main case and are not heard. Each of the
    // three cases after them breaks one of those conditions, so the list must hold exactly two.
    const int a = addCase({.nom = 2});
    const int b = addCase({.nom = 3});
    addCase({.nom = 4, .codIdent = kSchool2});                  // another object
    addCase({.nom = 5, .nomGod = 2013});                        // another year
    addCase({.nom = 6, .tipAdPr = kWarning});                   // heard
    auto card = on(main);

    // The last argument selects the direction: 1 offers cases to be joined, 2 offers the joined
    // ones for release.
    JoinCasesLogic attach(dm(), card->cases(), 1);
    attach.fillInitial();
    // An assertion rather than an expectation, because the items are indexed below and a shorter
    // list would be read past its end.
    ASSERT_EQ(attach.items().size(), 2);
    // Eight characters take in the space after the number, so a case №20 would not pass for №2.
    // The check also fixes the order, with the lower case number first.
    EXPECT_EQ(attach.items()[0].text.left(8), QStringLiteral("Дело №2 "));
    // Nothing checked: nothing runs.
    EXPECT_FALSE(attach.accept());
    // The same object goes on after the refused accept(), so a refusal must leave the list usable.
    attach.items()[0].checked = true;
    attach.items()[1].checked = true;
    ASSERT_TRUE(attach.accept());
    for (int uni : {a, b}) {
        SCOPED_TRACE(uni);
        EXPECT_EQ(caseValue(uni, "NOM1").toInt(), 7);
        EXPECT_EQ(caseValue(uni, "NUM_POST").toString(), QStringLiteral("7"));
        EXPECT_EQ(caseValue(uni, "NUM_UNI").toInt(), main);
        EXPECT_EQ(caseValue(uni, "DAT_POST").toDate(), QDate(2014, 5, 1));
        EXPECT_EQ(caseValue(uni, "DAT_VR_POST").toDate(), QDate(2014, 5, 3));
        // The joined cases point to the resolution and repeat its number and dates, but the fine
        // of 2000 stays with the main case alone; otherwise it would be counted three times.
        EXPECT_EQ(caseValue(uni, "TIP_AD_PR").toString(), kInOtherCase);
        EXPECT_TRUE(caseValue(uni, "SUMMA").isNull());
    }

    JoinCasesLogic detach(dm(), card->cases(), 2);
    detach.fillInitial();
    // The main case also has its own number in NUM_UNI, yet two items are expected: it must not be
    // offered for release from its own resolution.
    ASSERT_EQ(detach.items().size(), 2);
    // Only the second item is checked, so the first case has to keep its link while the second
    // returns to the state of a case not heard.
    detach.items()[1].checked = true;
    ASSERT_TRUE(detach.accept());
    EXPECT_EQ(caseValue(a, "NUM_UNI").toInt(), main);
    EXPECT_TRUE(caseValue(b, "NUM_UNI").isNull());
    EXPECT_TRUE(caseValue(b, "NOM1").isNull());
    EXPECT_TRUE(caseValue(b, "DAT_POST").isNull());
    EXPECT_EQ(caseValue(b, "TIP_AD_PR").toString(), kNotHeard);
}

// Another user joins a case into the resolution while "Вы действительно
// хотите удалить постановление?" is up: "Да" is refused as before the
// question, the resolution stays and its list shows the joined case.
TEST_F(Resolutions, AResolutionIsNotDeletedWhenACaseWasJoinedWhileAsked)
{
    const int main = addCase({.nom = 1, .tipAdPr = kFine, .summa = 1000, .datPost = QDate(2014, 5, 1), .nom1 = 1}, 1);
    exec(QStringLiteral("update OB_ADMPR set NUM_UNI=UNI where UNI=:U"), {{QStringLiteral("U"), main}});
    const int other = addCase({.nom = 2});
    auto card = on(main);
    ResolutionLogic r(*card, 1);
    r.show();
    // The covered list includes the main case itself, hence one row before anybody joins.
    ASSERT_EQ(r.covered().recordCount(), 1);
    answer({true});
    // Runs while the question is on the screen, that is, after the first look at the covered cases
    // has found nothing to object to. The deletion therefore has to look again once the user has
    // answered.
    messages().whileAsked = [&] {
        testing_support::writtenElsewhere(
            dm(), {QStringLiteral("update OB_ADMPR set NUM_UNI=:M, NOM1=1, TIP_AD_PR=:T where ID_RAION=:R and UNI=:U")},
            {{QStringLiteral("R"), kOwn}, {QStringLiteral("M"), main}, {QStringLiteral("U"), other},
             {QStringLiteral("T"), kInOtherCase}});
    };
    EXPECT_FALSE(r.deleteResolution());
    EXPECT_EQ(questions(), QStringList{QStringLiteral("Вы действительно хотите удалить постановление?")});
    EXPECT_EQ(spravki(), QStringList{kResolutionShared});
    EXPECT_EQ(caseValue(main, "NOM1").toInt(), 1);
    EXPECT_EQ(caseValue(main, "NUM_UNI").toInt(), main);
    EXPECT_EQ(companionValue(main, "POST_TIP").toInt(), 1);
    // One row has become two without a refresh by the test: the refusal itself must reload the
    // list, so that the user sees why he was refused.
    EXPECT_EQ(r.covered().recordCount(), 2);
}

// Cases checked in "Добавить" while another user deletes the case of the
// resolution, or only its resolution, are not joined: the user is told, and
// they stay unconsidered, naming nothing.
TEST_F(Resolutions, CasesAreNotJoinedIntoAResolutionAnotherUserDeleted)
{
    // The first statement removes the row, the second leaves it without a resolution. Finding the
    // row is therefore not enough for accept(); it has to see that the resolution is still there.
    const char* deletions[] = {
        "delete from OB_ADMPR where ID_RAION=:R and UNI=:M",
        "update OB_ADMPR set NOM1=Null, NUM_POST=Null, NUM_UNI=Null, DAT_POST=Null, TIP_AD_PR='Не рассмотренно' "
        "where ID_RAION=:R and UNI=:M",
    };
    int nom = 0;
    for (const char* deletion : deletions) {
        SCOPED_TRACE(deletion);
        messages().said.clear();
        // The members are initialised in order, so nom1 takes the value just incremented: the main
        // cases get 1 and 3 for both numbers, the cases to be joined 2 and 4.
        const int main = addCase({.nom = ++nom, .tipAdPr = kFine, .summa = 2000, .datPost = QDate(2014, 5, 1),
                                  .nom1 = nom},
                                 1);
        exec(QStringLiteral("update OB_ADMPR set NUM_UNI=UNI, DAT_VR_POST='2014-05-03' where UNI=:U"),
             {{QStringLiteral("U"), main}});
        const int joined = addCase({.nom = ++nom, .nomGod = 2014});
        auto card = on(main);
        JoinCasesLogic attach(dm(), card->cases(), 1);
        attach.fillInitial();
        bool found = false;
        // Looked up by UNI and not by position, because in the second round the case left unjoined
        // by the first is on offer too.
        for (JoinCasesLogic::Item& i : attach.items())
            if (i.uni == joined)
                found = i.checked = true;
        ASSERT_TRUE(found);
        // The order matters: the list is filled and the case checked first, so the card still
        // shows a resolution that is already gone from the database.
        testing_support::writtenElsewhere(dm(), {QString::fromUtf8(deletion)},
                                          {{QStringLiteral("R"), kOwn}, {QStringLiteral("M"), main}});
        EXPECT_FALSE(attach.accept());
        EXPECT_EQ(spravki(), QStringList{QStringLiteral("Постановление, в которое включается дело, удалил другой "
                                                        "пользователь. Запись не сохранена.")});
        // This refusal is a notice; a lock conflict, as in the next test, is reported as an error.
        EXPECT_TRUE(errors().isEmpty());
        EXPECT_TRUE(caseValue(joined, "NUM_UNI").isNull());
        EXPECT_TRUE(caseValue(joined, "NOM1").isNull());
        EXPECT_EQ(caseValue(joined, "TIP_AD_PR").toString(), kNotHeard);
    }
}

// Cases joined in the window while another user's write holds the case of
// the resolution: after a few moments the user is told in the program's
// words, as every lock conflict, and nothing is joined; once the write has
// ended, "Принять" joins them.
TEST_F(Resolutions, JoiningWhileAnotherUsersWriteHoldsTheCaseIsToldInTheProgramsWords)
{
    // Shortens the wait for a locked row, so that the click on the held case gives up soon.
    dm().IBDatabase_main.setOwnerLockWait(300);
    const int main = addCase({.nom = 1, .tipAdPr = kFine, .summa = 2000, .datPost = QDate(2014, 5, 1), .nom1 = 3}, 1);
    exec(QStringLiteral("update OB_ADMPR set NUM_UNI=UNI, DAT_VR_POST='2014-05-03' where UNI=:U"),
         {{QStringLiteral("U"), main}});
    const int joined = addCase({.nom = 2});
    auto card = on(main);
    // Uses the window and not only its logic, so that the way the button reports a failed write is
    // tested as well.
    TfrmDAP w(dm(), card->cases(), 1);
    w.show();
    ASSERT_EQ(w.CheckList->count(), 1);
    w.CheckList->item(0)->setCheckState(Qt::Checked);
    // Found by object name; were the button renamed, this would be null and the click below would
    // fail.
    auto* accept = w.findChild<QPushButton*>(QStringLiteral("BtnAccept"));
    {
        // Setting NOM to itself changes no data but makes the other transaction hold the row,
        // which is what the joining has to run into.
        testing_support::WrittenElsewhereInProgress held(
            dm(), {QStringLiteral("update OB_ADMPR set NOM=NOM where ID_RAION=:R and UNI=:U")},
            {{QStringLiteral("R"), kOwn}, {QStringLiteral("U"), main}}, std::chrono::minutes(2));
        accept->click();
        EXPECT_EQ(errors(), QStringList{QStringLiteral("Эти данные сейчас изменяет другой пользователь. Подождите "
                                                       "немного и повторите.")});
        EXPECT_TRUE(caseValue(joined, "NUM_UNI").isNull());
        held.release();
    }
    // Emptied so that the check after the second click sees the errors of that click alone.
    messages().said.clear();
    // The case is not checked again: the window must have kept its check mark through the failed
    // attempt.
    accept->click();
    EXPECT_TRUE(errors().isEmpty()) << errors().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(caseValue(joined, "NUM_UNI").toInt(), main);
    EXPECT_EQ(caseValue(joined, "TIP_AD_PR").toString(), kInOtherCase);
}

TEST_F(Resolutions, TheJoiningFiltersKeepToTheDepartment)
{
    const int main = addCase({.nom = 1, .datPost = QDate(2014, 5, 1), .nom1 = 1}, 1);
    addCase({.nom = 2});
    addCase({.nom = 3, .codIdent = kSchool2});
    addCase({.nom = 4, .codIdent = kSchool2, .raion = kNeighbour}); // another department
    const QString inn = value(QStringLiteral("select INN from OBJCT where ID_RAION=:R and COD_IDENT=:C"),
                              {{QStringLiteral("R"), kOwn}, {QStringLiteral("C"), kSchool}})
                            .toString();
    // The second object takes the INN of the first, so that the filter by organisation reaches
    // across both objects.
    exec(QStringLiteral("update OBJCT set INN=:I where ID_RAION=:R and COD_IDENT=:C"),
         {{QStringLiteral("I"), inn.isEmpty() ? QStringLiteral("2310000001") : inn},
          {QStringLiteral("R"), kOwn},
          {QStringLiteral("C"), kSchool2}});
    auto card = on(main);
    JoinCasesLogic j(dm(), card->cases(), 1);
    struct Case {
        JoinCasesLogic::Filter filter;
        QString year;
        int expected;
    };
    // By object only case 2 fits; by organisation and by "not heard" cases 2 and 3 do. Case 4 of
    // the neighbouring department is in no count. A year that is not a number must not empty the
    // list.
    for (const Case& k : {Case{JoinCasesLogic::ByObject, QStringLiteral("2014"), 1},
                          Case{JoinCasesLogic::ByOrganisation, QStringLiteral("2014"), 2},
                          Case{JoinCasesLogic::NotHeard, QStringLiteral("2014"), 2},
                          Case{JoinCasesLogic::NotHeard, QStringLiteral("2013"), 0},
                          Case{JoinCasesLogic::NotHeard, QStringLiteral("x"), 2}}) {
        SCOPED_TRACE(int(k.filter));
        // One object is filled again and again, so fill() has to replace the former items: were it
        // to add to them, the second row would count 3 instead of 2.
        j.fill(k.filter, k.year);
        EXPECT_EQ(j.items().size(), k.expected);
    }
    // Without the object's row nothing is listed.
    exec(QStringLiteral("update OB_ADMPR set COD_IDENT='9999999' where UNI=:U"), {{QStringLiteral("U"), main}});
    // The old card is closed first; the changed object is then read by a new one.
    card.reset();
    Global.Tag = 95; // the one case, as the journal of inspections opens it
    // Department and case are passed through the globals and have to be set before create() opens
    // the case.
    Global.ppr_result_id_raion = kOwn;
    Global.ppr_result_uni = main;
    AdmCaseLogic one(dm());
    one.create();
    // Makes sure the changed row was really loaded; otherwise the empty list below would prove
    // nothing.
    ASSERT_EQ(one.cases().field(QStringLiteral("COD_IDENT")).asString(), QStringLiteral("9999999"));
    JoinCasesLogic orphan(dm(), one.cases(), 1);
    // With no row for the object there is no INN to compare, and the filter must then give nothing
    // rather than cases of unrelated organisations.
    orphan.fill(JoinCasesLogic::ByOrganisation, QStringLiteral("2014"));
    EXPECT_TRUE(orphan.items().isEmpty());
}

// ---------------------------------------------------------------- stages

TEST(Stages, TheArticleAndKindDecideTheAvailableControls)
{
    // One value is altered step by step through the whole test, so each block inherits what the
    // earlier ones set; mind that when inserting a step.
    CaseStage s;
    s.kemRasm = QStringLiteral("g");
    s.outcome = kNotHeard;
    s.kind = 9;
    s.article = 46;
    s.enableProt = QStringLiteral("PR");
    StageAvailability a = availability(s);
    EXPECT_TRUE(a.protocol);
    EXPECT_FALSE(a.article286);
    EXPECT_FALSE(a.temporaryBan);
    EXPECT_FALSE(a.resolutionGroupEditable);
    EXPECT_TRUE(a.penaltyButton);
    EXPECT_TRUE(a.terminationButton);
    EXPECT_FALSE(a.executionKind);

    // These three changes together turn the protocol off and article286 and the temporary ban on,
    // compared with the block above.
    s.enableProt = QStringLiteral("N");
    s.article = 18;
    s.srokZapr = true;
    a = availability(s);
    EXPECT_FALSE(a.protocol);
    EXPECT_TRUE(a.article286);
    EXPECT_TRUE(a.temporaryBan);

    // Materials sent to a court.
    s.kind = 12;
    // Moving from kind 9 to 12 swaps two controls: the resolution group can now be edited and the
    // penalty button is off. The termination button stays until opDatV4 is set.
    a = availability(s);
    EXPECT_TRUE(a.resolutionGroupEditable);
    EXPECT_FALSE(a.penaltyButton);
    EXPECT_TRUE(a.terminationButton);
    s.opDatV4 = QDate(2014, 5, 1);
    EXPECT_FALSE(availability(s).terminationButton);

    for (const QString& fine : {kFine, kFineWithConfiscation}) {
        s.outcome = fine;
        EXPECT_TRUE(availability(s).fineField);
    }
    s.outcome = kWarning;
    EXPECT_FALSE(availability(s).fineField);
}

TEST(Stages, TheButtonsShowTheirDocuments)
{
    CaseStage s;
    s.opDatV1 = QDate(2014, 5, 6);
    s.opDatV4 = QDate(2014, 5, 7);
    s.postKind = 1;
    const QMap<QString, ButtonMark> m = buttonMarks(s);
    // The date is appended as day, month and year with leading zeros: 6 May 2014 becomes
    // 06.05.2014.
    EXPECT_EQ(m.value(QStringLiteral("btnOpredVozb")).caption,
              QStringLiteral("Определение о возбуждении ДАП и админ.расследования от 06.05.2014"));
    EXPECT_TRUE(m.value(QStringLiteral("btnOpredVozb")).bold);
    // This button is bold because opDatV4 is set, yet its caption carries no date: the two marks
    // do not depend on each other.
    EXPECT_EQ(m.value(QStringLiteral("btnOpredPered")).caption,
              QStringLiteral("Определение о передаче дела по подведомственности"));
    EXPECT_TRUE(m.value(QStringLiteral("btnOpredPered")).bold);
    EXPECT_FALSE(m.value(QStringLiteral("btnOpredIstreb")).bold);
    EXPECT_TRUE(m.value(QStringLiteral("btnPostOND")).bold);
    EXPECT_FALSE(m.value(QStringLiteral("btnPostPrekr")).bold);
    // The second argument narrows the map to two buttons. QMap returns its keys sorted, and the
    // capital Z comes before the small o, so the expected list has to stand in this order.
    EXPECT_EQ(buttonMarks(s, 2).keys(), (QList<QString>{QStringLiteral("btnProtZapret"), QStringLiteral("btnProtocol")}));
}

TEST(Stages, ThePageFollowsTheStage)
{
    struct Case {
        const char* name;
        CaseStage s;
        int index;
        bool execution;
    };
    // The first three stages build on each other by copying, so the decided one differs from the
    // hearing in its outcome alone, and that moves the page from 1 to 2.
    CaseStage fresh;
    fresh.outcome = kNotHeard;
    CaseStage hearing = fresh;
    hearing.datPrtcl = QDate(2014, 5, 1);
    hearing.opDatV3 = QDate(2014, 5, 2);
    CaseStage decided = hearing;
    decided.outcome = kWarning;
    // Built from scratch, with no protocol or determination dates, to show that the outcome is
    // enough to reach page 2.
    CaseStage heardWithFine;
    heardWithFine.datReg = QDate(2014, 5, 3);
    heardWithFine.outcome = kFineWithConfiscation;
    const Case cases[] = {
        {"new", fresh, 0, false},
        {"protocol and time and place", hearing, 1, true},
        {"decided", decided, 2, true},
        {"heard with a fine, no determinations", heardWithFine, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const StagePage p = stagePage(c.s);
        EXPECT_EQ(p.index, c.index);
        EXPECT_EQ(p.executionVisible, c.execution);
    }
}

TEST(Stages, TheOutcomeBoxIsGuardedByTheStage)
{
    CaseStage s;
    s.kemRasm = QStringLiteral("g");
    s.kind = 9;
    s.outcome = kNotHeard;
    // The inspectorate decides: only the court's penalties may be typed.
    EXPECT_FALSE(outcomeChangeAllowed(s, kFine));
    EXPECT_TRUE(outcomeChangeAllowed(s, kFineWithConfiscation));
    // A resolution recorded: nothing changes here.
    s.postKind = 1;
    // The very change accepted a moment ago is now refused; only postKind has been altered in
    // between.
    EXPECT_FALSE(outcomeChangeAllowed(s, kFineWithConfiscation));
    // Heard elsewhere: free.
    s.postKind = 0;
    // Goes with postKind set back to 0, so that the recorded resolution of the previous step does
    // not carry over into this check.
    s.kind = 12;
    EXPECT_TRUE(outcomeChangeAllowed(s, kFine));

    // Compared as a list, so the order of the names counts as well as their presence.
    EXPECT_EQ(fieldsClearedByOutcome(kNotHeard),
              (QStringList{QStringLiteral("VID_PROT"), QStringLiteral("SUMMA"), QStringLiteral("DAT_POST"),
                           QStringLiteral("DAT_VR_POST"), QStringLiteral("NOM1"), QStringLiteral("NUM_POST")}));
    EXPECT_TRUE(fieldsClearedByOutcome(kWarning).contains(QStringLiteral("WHO_ISP")));
    EXPECT_TRUE(fieldsClearedByOutcome(kWarning).contains(QStringLiteral("NUM_ISH_SSP")));
    // The sum is kept for a fine with confiscation, because that decision has an amount of its
    // own; the database test below relies on it.
    EXPECT_FALSE(fieldsClearedByOutcome(kFineWithConfiscation).contains(QStringLiteral("SUMMA")));
    EXPECT_FALSE(fieldsClearedByOutcome(kSuspension).contains(QStringLiteral("VID_PROT")));
}

TEST_F(Resolutions, AConfiscationFineSurvivesAnOutcomeChange)
{
    // Kind 12 is a case heard elsewhere, where the outcome may be changed freely, so both changes
    // below can be made on one card.
    const int c = addCase({.tipO = 12, .tipAdPr = kFine, .summa = 5000});
    auto card = on(c);
    ASSERT_TRUE(card->outcomeChosen(kFineWithConfiscation));
    // The sum has to survive this reaction to the changed field too, not just the choice itself.
    card->stageFieldChanged(QStringLiteral("TIP_AD_PR"));
    card->cases().post();
    // Cast to an integer, so that the comparison with 5000 does not depend on how the column's own
    // type is returned.
    EXPECT_EQ(value(QStringLiteral("select cast(SUMMA as integer) from OB_ADMPR where UNI=:U"),
                    {{QStringLiteral("U"), c}})
                  .toInt(),
              5000);
    // The counterpart, on the same row: a warning has no amount, so the 5000 that survived the
    // first change must now go.
    ASSERT_TRUE(card->outcomeChosen(kWarning));
    card->cases().post();
    EXPECT_TRUE(caseValue(c, "SUMMA").isNull());
}

} // namespace
