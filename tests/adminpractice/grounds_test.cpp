// Grounds of a case on a real database: the decisions each source allows,
// a ground kept or discarded by its card, the new case that follows the
// grounds window (its kind by source, its article, the ground linked), a
// refusal that creates no case, and whose grounds the window lists.
#include "adminpractice/admcase.h"
#include "adminpractice/admdeloform.h"
#include "adminpractice/caselink.h"
#include "adminpractice/grounds.h"
#include "adminpractice/groundsform.h"
#include "platform/ui/binder.h"
#include "platform/ui/screenshot.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "tests/adminpractice/document_fixture.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

using namespace acttest;
using namespace adminpractice;

namespace {

// Tests the grounds of a case from the rules up to the windows. The lower tests drive
// GroundsLogic, with a callback playing the ground's card; the upper ones click through the real
// forms, with handlers queued in messages().dialogs playing the user. Both end by reading
// OB_POVOD, and where a case is created OB_ADMPR too. The tests share Global, whose user,
// supervision type and open object decide what a ground is stored with and which grounds are
// listed, so SetUp sets them after the base fixture is ready.
class Grounds : public CaseDocumentTest {
protected:
    void SetUp() override
    {
        CaseDocumentTest::SetUp();
        exec(QStringLiteral("delete from OB_POVOD"));
        Global.who_rab = kInspector;
        Global.typ_nadzor = 1;
        openObject(kSchool);
    }
    // The grounds step and the window openers are registered outside the fixture and would outlive
    // the test, so they are removed here before the base fixture is torn down.
    void TearDown() override
    {
        setGroundsStep({});
        unregisterWindowOpener(QStringLiteral("TfrmPovod"));
        unregisterWindowOpener(QStringLiteral("TfrmProsm_ST"));
        unregisterWindowOpener(QStringLiteral("TOpred_form"));
        unregisterWindowOpener(QStringLiteral("Tprotocol_form"));
        CaseDocumentTest::TearDown();
    }
    // Fills the required fields of the current ground (article: none when 0).
    static void fill(GroundCardLogic& g, int article)
    {
        db::Dataset& d = g.grounds();
        // Fields can be assigned only while the dataset is in edit state. Nothing is posted here:
        // storing the row is left to the card's mayClose and to decide, which the tests rely on
        // when they count the rows.
        d.edit();
        d.field(QStringLiteral("FIO_MES")) = QStringLiteral("Прокуратура района");
        if (article)
            d.field(QStringLiteral("COD_N")) = article;
    }
};

// Sources run from 1 to 7, and decisions are 1 to initiate, 2 to transfer and 3 to refuse. Refusal
// is open to sources 4 to 6 only, and the numbers just outside the range, 0 and 8, allow nothing.
TEST(GroundSources, RefusalIsOfferedOnlyForReportsOfPersonsEntitiesAndMedia)
{
    for (int source = 1; source <= 7; ++source) {
        SCOPED_TRACE(source);
        EXPECT_TRUE(decisionAllowed(source, 1));
        EXPECT_TRUE(decisionAllowed(source, 2));
        EXPECT_EQ(decisionAllowed(source, 3), source >= 4 && source <= 6);
        // A fatal check, since groundSource(7) is dereferenced after the loop.
        ASSERT_NE(groundSource(source), nullptr);
    }
    EXPECT_FALSE(decisionAllowed(0, 1));
    EXPECT_FALSE(decisionAllowed(8, 1));
    EXPECT_EQ(groundSource(7)->hint,
              QStringLiteral("Обнаружение ДЛ ОНД достаточных данных для возбуждения ДАП (ст.28.1 ч.1 п.1 КоАП РФ)"));
    EXPECT_EQ(GroundsLogic::cardCaption(1, 4, false), QStringLiteral("Возбудить ДАП по сообщению ФЛ"));
    EXPECT_EQ(GroundsLogic::cardCaption(3, 6, true), QStringLiteral("Отказ в возбуждении ДАП по сообщению СМИ"));
}

// cardTag is 1 only when a case is to be initiated and 2 for every other outcome. The last two
// rows store nothing for different reasons: the discarded ground had its card shown and was
// dropped after the question, while the refusal on source 1 is turned down before a card appears.
TEST_F(Grounds, EachDecisionEndsAsItsCardWasLeft)
{
    struct Case {
        const char* name;
        int source, decision, article;
        std::vector<bool> answers; // to the incomplete-ground question
        bool closes;
        int cardTag;
        qint64 stored;
    };
    const Case cases[] = {
        {"initiate on a report of a person", 4, 1, 1, {}, true, 1, 1},
        {"initiate on a prosecutor's resolution", 1, 1, 2, {}, true, 1, 1},
        {"transfer a police protocol", 2, 2, 5, {}, true, 2, 1},
        {"refuse a media report", 6, 3, 6, {}, true, 2, 1},
        {"an incomplete ground discarded", 1, 1, 0, {true}, false, 2, 0},
        {"refusal not offered for the prosecutor", 1, 3, 1, {}, false, 2, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        exec(QStringLiteral("delete from OB_POVOD"));
        auto card = on(addCase({}));
        GroundsLogic w(*card);
        w.open();
        w.source = k.source;
        messages().said.clear();
        // Answers are queued before decide, because the question is asked from inside the card
        // callback.
        for (bool a : k.answers)
            answer({a});
        bool cardShown = false;
        const bool closes = w.decide(k.decision, [&](GroundCardLogic& g) {
            cardShown = true;
            fill(g, k.article);
            // True for the discarded ground as well: the card may close once the user agrees to
            // drop the row, yet decide then returns false and the grounds window stays open.
            EXPECT_TRUE(g.mayClose());
        });
        EXPECT_EQ(cardShown, decisionAllowed(k.source, k.decision));
        EXPECT_EQ(closes, k.closes);
        EXPECT_EQ(card->tag, k.cardTag);
        EXPECT_EQ(count(QStringLiteral("select count(*) from OB_POVOD")), k.stored);
        if (k.stored) {
            EXPECT_EQ(value(QStringLiteral("select TYP_POVOD from OB_POVOD")).toInt(), k.source);
            EXPECT_EQ(value(QStringLiteral("select RESHEN from OB_POVOD")).toInt(), k.decision);
            EXPECT_EQ(value(QStringLiteral("select COD_N from OB_POVOD")).toInt(), k.article);
            // fill sets neither the inspector nor the object, so both must have been put into the
            // new row from the current user and the open object.
            EXPECT_EQ(value(QStringLiteral("select FAM from OB_POVOD")).toString(), kInspector);
            EXPECT_EQ(value(QStringLiteral("select COD_IDENT from OB_POVOD")).toString(), kSchool);
            const GroundDecision r = w.result();
            EXPECT_EQ(r.tag, k.cardTag);
            EXPECT_EQ(r.groundKind, k.source);
            // The article is compared only for an initiated case, the one outcome where a new case
            // takes it over.
            if (k.cardTag == 1)
                EXPECT_EQ(r.article.toInt(), k.article);
        }
    }
}

TEST_F(Grounds, AnIncompleteGroundKeptOpenUntilFilledAndDeletion)
{
    auto card = on(addCase({}));
    GroundsLogic w(*card);
    w.open();
    w.source = 5;
    // The single answer serves the first mayClose. The second call, after fill, finds the ground
    // complete and asks nothing, which is why just one question is recorded.
    answer({false});
    const bool closes = w.decide(2, [&](GroundCardLogic& g) {
        EXPECT_FALSE(g.mayClose()); // "No": the card stays open
        fill(g, 5);
        EXPECT_TRUE(g.mayClose());
    });
    EXPECT_TRUE(closes);
    EXPECT_EQ(questions(), QStringList{kGroundIncomplete});
    ASSERT_EQ(count(QStringLiteral("select count(*) from OB_POVOD")), 1);
    // the existing ground opened from the list of its case and deleted
    exec(QStringLiteral("update OB_POVOD set UNI=:U"), {{QStringLiteral("U"), card->cases().value(QStringLiteral("UNI"))}});
    w.open();
    // This answer goes to the deletion question; the list of questions below shows that no other
    // one was asked in between.
    answer({true});
    EXPECT_TRUE(w.openExisting([&](GroundCardLogic& g) {
        EXPECT_EQ(g.decision(), 2);
        EXPECT_TRUE(g.deleteGround());
        EXPECT_TRUE(g.mayClose()); // no completeness question after a deletion
    }));
    EXPECT_EQ(count(QStringLiteral("select count(*) from OB_POVOD")), 0);
    EXPECT_EQ(questions(), (QStringList{kGroundIncomplete, kGroundDelete}));
    // The completeness question carries the warning icon, the deletion its own caption.
    EXPECT_EQ(messages().captioned(ui::MessageKind::Question),
              (QStringList{QStringLiteral("Внимание: ") + kGroundIncomplete, QStringLiteral("Удаление: ") + kGroundDelete}));
    for (const ui::Said& s : messages().said) {
        if (s.text == kGroundIncomplete) {
            EXPECT_EQ(int(s.icon), int(ui::Icon::Warning));
        }
    }
    w.open();
    // With the list empty the callback must not run at all; the user gets a warning and the call
    // returns false.
    EXPECT_FALSE(w.openExisting([](GroundCardLogic&) { ADD_FAILURE(); }));
    EXPECT_EQ(messages().captioned(ui::MessageKind::Warning), QStringList{QStringLiteral("Внимание: ") + kNothingToView});
}

// Two of the four grounds belong to the user whose name has an apostrophe. An apostrophe pasted
// into the SQL text would end the string literal early, so finding exactly those two shows that
// the name is matched whole.
TEST_F(Grounds, OnlyTheUsersGroundsAreListedAndANameWithAnApostropheFindsItsOwn)
{
    const QString odd = QStringLiteral("Д'Артаньян Ш.");
    int cod = 100;
    for (const QString& fam : {kInspector, odd, QStringLiteral("Шевченко О.И."), odd})
        exec(QStringLiteral("insert into OB_POVOD (ID_RAION, COD, TYP_POVOD, RESHEN, COD_IDENT, FAM, FIO_MES) "
                            "values (:R, :C, 4, 2, :I, :F, 'Заявитель')"),
             {{QStringLiteral("R"), kOwn}, {QStringLiteral("C"), ++cod}, {QStringLiteral("I"), kSchool},
              {QStringLiteral("F"), fam}});
    exec(QStringLiteral("delete from OB_ADMPR"));
    Global.Tag = 10;
    AdmCaseLogic card(dm());
    card.create(); // no case: the object's grounds
    struct Case {
        QString user;
        int listed;
    };
    for (const Case& k : {Case{kInspector, 1}, Case{odd, 2}, Case{QStringLiteral("Никто"), 0}}) {
        SCOPED_TRACE(k.user.toStdString());
        // The user is set before the logic is created and opened, so that each pass lists the
        // grounds of its own user.
        Global.who_rab = k.user;
        GroundsLogic w(card);
        w.open();
        EXPECT_EQ(w.grounds().recordCount(), k.listed);
    }
    // without a case, an inspection or an object nothing is listed
    dm().OBJ().close();
    // This user had two grounds a moment ago, so a count of zero can come only from the closed
    // object.
    Global.who_rab = odd;
    GroundsLogic w(card);
    w.open();
    EXPECT_EQ(w.grounds().recordCount(), 0);
}

// Each pass clicks through two nested dialogs. The new-case button opens the grounds window, whose
// handler picks a source and a decision, and that decision opens the ground's card, played by the
// second handler. The resulting kind depends on the source: 14 for source 1, 13 for 2 and 3, and 9
// for 7.
TEST_F(Grounds, TheNewCaseFollowsTheGroundsWindow)
{
    registerCaseDocumentWindows();
    struct Case {
        const char* name;
        int source, decision;
        bool created;
        int kind;
    };
    const Case cases[] = {
        {"prosecutor's resolution", 1, 1, true, 14},
        {"police protocol", 2, 1, true, 13},
        {"another body", 3, 1, true, 13},
        {"own discovery", 7, 1, true, 9},
        {"refusal", 4, 3, false, 0},
    };
    int shot = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Both tables are emptied on each pass, since the checks below read the single row left in
        // them without a condition.
        exec(QStringLiteral("delete from OB_ADMPR"));
        exec(QStringLiteral("delete from OB_POVOD"));
        Global.Tag = 10;
        Global.ID_PR_OB = 0;
        TADM_DELO cardWindow;
        messages().dialogs.push_back([&](QDialog* d) {
            auto* w = qobject_cast<TfrmPovod*>(d);
            EXPECT_NE(w, nullptr);
            if (!w)
                return int(QDialog::Rejected);
            EXPECT_TRUE(w->PanelDecision->isVisibleTo(w));
            // The source comes first: it determines whether the refusal button is enabled.
            w->sourceButtons.value(k.source)->click();
            EXPECT_EQ(w->decisionButtons.value(3)->isEnabled(), decisionAllowed(k.source, 3));
            // Queued before the decision button is clicked, because that click opens the card and
            // returns only after the card has closed. The locals captured by reference are still
            // alive at that point.
            messages().dialogs.push_back([&](QDialog* cd) {
                auto* c = qobject_cast<TfrmPostPovod*>(cd);
                EXPECT_NE(c, nullptr);
                if (!c)
                    return int(QDialog::Rejected);
                EXPECT_EQ(c->windowTitle(), GroundsLogic::cardCaption(k.decision, k.source, false));
                // Only transfer and refusal offer a document to print; an initiated case has none
                // here.
                EXPECT_EQ(c->BtnPrint->isVisibleTo(c), k.decision != 1);
                QLineEdit* who = c->findChild<QLineEdit*>(QStringLiteral("DBEditFIO_MES"));
                who->setFocus();
                who->setText(QStringLiteral("Прокуратура"));
                // QLineEdit does not emit textEdited for setText, only for the user's own edits,
                // so the signal is sent by hand to let the field's binding notice the change.
                emit who->textEdited(who->text()); // as typed
                db::Dataset& g = c->logic().grounds();
                // Typing may already have put the dataset into edit state; a second edit is
                // started only if it did not.
                if (!g.editing())
                    g.edit();
                g.field(QStringLiteral("COD_N")) = k.decision == 1 ? 2 : 6;
                // The counter lets only the first card be pictured.
                if (shot++ == 0) {
                    c->show();
                    ui::saveScreenshot(c, picture(QStringLiteral("ground_card.png")));
                }
                c->BtnExit->click();
                EXPECT_FALSE(c->isVisible());
                // Passes on the result set by the exit button, since the handler's return value
                // stands for the result of running the dialog.
                return c->result();
            });
            if (k.source == 1) {
                w->show();
                ui::saveScreenshot(w, picture(QStringLiteral("grounds.png")));
            }
            w->decisionButtons.value(k.decision)->click();
            return w->result();
        });
        cardWindow.newClick();
        // Drops handlers left over when a window did not open, so that they cannot answer a dialog
        // of the next pass.
        messages().dialogs.clear();
        EXPECT_TRUE(errors().isEmpty()) << errors().join(QStringLiteral(" | ")).toStdString();
        EXPECT_TRUE(spravki().isEmpty()) << spravki().join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(count(QStringLiteral("select count(*) from OB_ADMPR")), k.created ? 1 : 0);
        EXPECT_EQ(count(QStringLiteral("select count(*) from OB_POVOD")), 1);
        if (k.created) {
            const QVariant uni = value(QStringLiteral("select UNI from OB_ADMPR"));
            EXPECT_EQ(value(QStringLiteral("select TIP_O from OB_ADMPR")).toInt(), k.kind);
            // The article 2 entered on the ground's card has to reach the new case.
            EXPECT_EQ(value(QStringLiteral("select COD_N from OB_ADMPR")).toInt(), 2);
            // The link runs from the ground to the case: its UNI takes the value of the case just
            // created. After a refusal it stays NULL.
            EXPECT_EQ(value(QStringLiteral("select UNI from OB_POVOD")), uni);
        } else {
            EXPECT_TRUE(value(QStringLiteral("select UNI from OB_POVOD")).isNull());
        }
    }
}

// The case has supervision type 3 while the user's current type is 1. The window has to work under
// the type of the case, and the user's own type has to be back once it closes.
TEST_F(Grounds, TheCasesGroundsWindowRestoresTheSupervisionType)
{
    registerCaseDocumentWindows();
    const int c = addCase({.typNadzor = 3});
    Global.typ_nadzor = 3;
    exec(QStringLiteral("insert into OB_POVOD (ID_RAION, COD, TYP_POVOD, RESHEN, UNI, FAM, FIO_MES) values "
                         "(:R, 1, 7, 1, :U, :F, 'ОНД')"),
         {{QStringLiteral("R"), kOwn}, {QStringLiteral("U"), c}, {QStringLiteral("F"), kInspector}});
    Global.Tag = 10;
    TADM_DELO cardWindow;
    ASSERT_TRUE(cardWindow.logic().cases().locate(QStringLiteral("UNI"), c));
    // Changed only after the card has found its case, so that the difference exists just for the
    // click below.
    Global.typ_nadzor = 1;
    // The starting values all contradict the expectations, so the test fails if the handler never
    // runs or receives another dialog.
    int seen = -1;
    bool panel = true;
    int listed = -1;
    messages().dialogs.push_back([&](QDialog* d) {
        auto* w = qobject_cast<TfrmPovod*>(d);
        if (w) {
            seen = Global.typ_nadzor;
            panel = w->PanelDecision->isVisibleTo(w);
            listed = w->logic().grounds().recordCount();
        }
        return int(QDialog::Rejected);
    });
    cardWindow.BtnPovod->click();
    messages().dialogs.clear();
    EXPECT_EQ(seen, 3);
    // The decision panel belongs to a new case; opened from an existing one, the window only lists
    // its grounds.
    EXPECT_FALSE(panel);
    EXPECT_EQ(listed, 1);
    EXPECT_EQ(Global.typ_nadzor, 1);
}

} // namespace
