// The article reference, the payee's requisites and the budget codes, and
// the appeals of a case, on a real database.
#include "adminpractice/admcase.h"
#include "adminpractice/admdeloform.h"
#include "adminpractice/appeals.h"
#include "adminpractice/appealsform.h"
#include "adminpractice/articles.h"
#include "adminpractice/bankform.h"
#include "adminpractice/caselink.h"
#include "adminpractice/grounds.h"
#include "inspections/lettersform.h"
#include "platform/ui/screenshot.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "tests/adminpractice/document_fixture.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

using namespace acttest;
using namespace adminpractice;

namespace {

// Shared fixture for the reference, bank, budget code and appeal tests. It adds cleanup of
// process-wide registrations and a short way to build a pick; cases, queued answers and recorded
// messages come from the base fixture.
class References : public CaseDocumentTest {
protected:
    void TearDown() override
    {
        // Openers are registered by window name outside the fixture object, so they would outlive
        // a test that registers them. The names are dropped after every test here, including those
        // that registered nothing.
        for (const char* w : {"TADMGALOB_FORM", "TfrmProsm_ST", "TBANK_Form", "TfrmPovod", "TOpred_form",
                              "Tprotocol_form"})
            unregisterWindowOpener(QString::fromLatin1(w));
        // The grounds step is also reset before the base class tears down, so the next test starts
        // with an empty one.
        setGroundsStep({});
        CaseDocumentTest::TearDown();
    }
    // Builds the description of one pick. The row is a plain pointer that must outlive the pick;
    // tests that only look at the list pass null. An empty sql means no article query of its own
    // is given.
    ArticlePick pickOf(ArticleTarget t, db::Dataset* row, const QString& sql = {})
    {
        ArticlePick p;
        p.target = t;
        p.row = row;
        p.sql = sql;
        return p;
    }
};

// The eight arguments are four low and high pairs, in the order individuals, officials, legal
// entities, sole entrepreneurs. No database is needed, hence a plain TEST.
TEST(FineText, BoundsMarkerAndNone)
{
    const QVariant none;
    EXPECT_EQ(fineText(1000, 1500, 6000, 15000, 150000, 200000, 20000, 30000),
              QStringLiteral("Для физических лиц от 1000р. до 1500р. \rДля должностных лиц от 6000р. до 15000р. \r"
                             "Для юридических лиц от 150000р. до 200000р. \rДля индивид. предпринимателей от 20000р. "
                             "до 30000р. "));
    // A pair of nulls drops its category entirely, but the remaining segment keeps its trailing
    // space and carriage return, so the text is not trimmed.
    EXPECT_EQ(fineText(none, none, 10000, 20000, none, none, none, none),
              QStringLiteral("Для должностных лиц от 10000р. до 20000р. \r"));
    // An upper bound of 2 in the first pair is a marker, not an amount: the doubled-fine phrase
    // takes the lower bound 1000 and replaces the whole text, so the officials' 5000 to 10000 does
    // not appear.
    EXPECT_EQ(fineText(1000, 2, 5000, 10000, none, none, none, none),
              QStringLiteral("Двукратном размере суммы неуплаченного административного штрафа, но не менее 1000"));
    EXPECT_EQ(fineText(none, none, none, none, none, none, none, none), QStringLiteral("Не установлены"));
    // a marker on another category leaves only that category out
    EXPECT_EQ(fineText(none, none, 3000, 2, none, none, none, none), QStringLiteral("Не установлены"));
}

// Runs the same choice against four targets, reading each result back from its own table, then
// tries a case that already has a resolution number.
TEST_F(References, APickWritesTheRecordBoundAtOpeningAndIsRefusedAfterAResolution)
{
    // Both cases start with article 1, which no later pick uses, so a changed or an unchanged
    // value is recognisable. Only the second has a resolution number.
    const int open = addCase({.nom = 1, .codN = 1});
    const int decided = addCase({.nom = 2, .nom1 = 2, .codN = 1});
    // The ground is read back below without a where clause, so the table must hold just the row
    // inserted next.
    exec(QStringLiteral("delete from OB_POVOD"));
    exec(QStringLiteral("insert into OB_POVOD (ID_RAION, COD, TYP_POVOD, RESHEN, FAM) values (:R, 1, 4, 2, :F)"),
         {{QStringLiteral("R"), kOwn}, {QStringLiteral("F"), kInspector}});
    exec(QStringLiteral("insert into OB_ADMGALOB (ID_RAION, UNI, COD, DAT, VID_GALOB) values (:R, 1, :U, '2014-06-01', 1)"),
         {{QStringLiteral("R"), kOwn}, {QStringLiteral("U"), open}});
    auto card = on(open);
    // The select is replaced while the dataset is closed and takes effect on reopening, which
    // leaves the inserted row current for the pick.
    card->grounds().close();
    card->grounds().setSelectSql(QStringLiteral("select * from OB_POVOD"));
    card->grounds().open();
    card->appeals().close();
    card->appeals().setSelectSql(QStringLiteral("select * from OB_ADMGALOB"));
    card->appeals().open();
    // One target with the table and column its article must land in. The article codes differ
    // between entries, so a value written to the wrong place would not match.
    struct Case {
        const char* name;
        ArticleTarget target;
        const char* table;
        const char* column;
        int article;
    };
    const Case cases[] = {
        {"the case (60)", ArticleTarget::Case, "OB_ADMPR", "COD_N", 3},
        {"the ground (61)", ArticleTarget::Ground, "OB_POVOD", "COD_N", 5},
        {"the termination (62)", ArticleTarget::Termination, "OB_ADMDELO", "PREKR_COD_N", 4},
        {"the appeal (63)", ArticleTarget::Appeal, "OB_ADMGALOB", "COD_N", 36},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // The target row is handed over at construction; the choice below must write to this row.
        TfrmProsm_ST w(dm().IBDatabase_main, dm().IBTransaction1, pickOf(k.target, articleTargetRow(*card, k.target)));
        ASSERT_TRUE(w.logic().articles().locate(QStringLiteral("COD"), k.article));
        // another context set meanwhile does not move the target
        Global.Tag = 1;
        w.chooseClick();
        EXPECT_EQ(w.result(), int(QDialog::Accepted));
        db::Dataset* row = articleTargetRow(*card, k.target);
        // Posting comes before the check because the check reads the table with a separate select,
        // not the dataset's own buffer.
        row->post();
        // The case gives "select COD_N from OB_ADMPR where UNI=<open>", the termination filters
        // OB_ADMDELO by COD instead. The case filter is essential, since the decided case sits in
        // the same table with article 1.
        EXPECT_EQ(value(QStringLiteral("select %1 from %2").arg(QString::fromLatin1(k.column), QString::fromLatin1(k.table)) +
                        (k.target == ArticleTarget::Case || k.target == ArticleTarget::Termination
                             ? QStringLiteral(" where %1=%2").arg(k.target == ArticleTarget::Case ? "UNI" : "COD").arg(open)
                             : QString()))
                      .toInt(),
                  k.article);
    }
    // a case with a resolution number keeps its article
    ASSERT_TRUE(card->cases().locate(QStringLiteral("UNI"), decided));
    // The pick points at the card's own case dataset, so the locate just before makes the decided
    // case the row to be written.
    TfrmProsm_ST w(dm().IBDatabase_main, dm().IBTransaction1, pickOf(ArticleTarget::Case, &card->cases()));
    ASSERT_TRUE(w.logic().articles().locate(QStringLiteral("COD"), 3));
    w.chooseClick();
    // A refusal has three signs: the dialog is not accepted, the locked-article notice is shown,
    // and the stored article stays 1.
    EXPECT_NE(w.result(), int(QDialog::Accepted));
    EXPECT_EQ(spravki(), QStringList{kArticleLocked});
    EXPECT_EQ(caseValue(decided, "COD_N").toInt(), 1);
}

TEST_F(References, TheReferenceShowsTheFinesOfTheCurrentArticle)
{
    // Gives article 7 the marker bound 2 with a minimum of 1000, the same input as in the fine
    // text test, so the label must show the doubled-fine phrase.
    exec(QStringLiteral("update AGS_ST set FL_L=1000, FL_H=2 where COD=7"));
    TfrmProsm_ST w(dm().IBDatabase_main, dm().IBTransaction1,
                   pickOf(ArticleTarget::Ground, nullptr, GroundCardLogic::articlesSql(2, 1, true)));
    db::Dataset& a = w.logic().articles();
    // fetchedCount covers only rows already read, so everything is fetched first; otherwise rows
    // further down would escape the check.
    a.fetchAll();
    for (int i = 0; i < a.fetchedCount(); ++i) {
        a.moveTo(i);
        const QString kem = a.field(QStringLiteral("KEM_RASM")).asString();
        EXPECT_TRUE(kem == u"o" || kem == u"v") << kem.toStdString(); // other bodies' articles
    }
    ASSERT_TRUE(a.locate(QStringLiteral("COD"), 7));
    // The label follows the dataset's current row: moving with locate is enough, and the window
    // has not even been shown yet.
    EXPECT_EQ(w.LabelFines->text(),
              QStringLiteral("Двукратном размере суммы неуплаченного административного штрафа, но не менее 1000"));
    ASSERT_TRUE(a.locate(QStringLiteral("COD"), 5));
    EXPECT_TRUE(w.LabelFines->text().startsWith(QStringLiteral("Для физических лиц от 1500р. до 2000р.")));
    w.show();
    ui::saveScreenshot(&w, picture(QStringLiteral("articles.png")));
    // the positioning by the shown name, in any case of letters
    ArticlePick p = pickOf(ArticleTarget::Ground, nullptr);
    p.positionName = QStringLiteral("19.5 Ч.13");
    // No locate is called here: constructing the logic with a position name already leaves article
    // 6 current, although the name is given with a capital letter.
    ArticleRefLogic positioned(dm().IBDatabase_main, dm().IBTransaction1, p);
    EXPECT_EQ(positioned.articles().field(QStringLiteral("COD")).asInt(), 6);
}

TEST_F(References, BankRowsNeedANameAndTheButtonsFollowTheRows)
{
    exec(QStringLiteral("delete from OB_BANK"));
    Global.id_raion = kOwn;
    // The second argument selects the mode: 1 edits banks, 2 edits budget codes, as the two window
    // titles show.
    TBANK_Form w(dm(), 1);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Реквизиты банков"));
    EXPECT_FALSE(w.BtnDelete->isEnabled());
    EXPECT_FALSE(w.BtnEdit->isEnabled());
    EXPECT_FALSE(w.PanelEdit->isEnabled());
    w.addClick();
    EXPECT_TRUE(w.PanelEdit->isEnabled());
    EXPECT_TRUE(w.BtnDelete->isEnabled());
    // Adding stores a row at once, under the own district and before any name is typed. The
    // required name is therefore checked when the window closes.
    EXPECT_EQ(count(QStringLiteral("select count(*) from OB_BANK where ID_RAION=:R"), {{QStringLiteral("R"), kOwn}}), 1);
    // no name: the window stays open
    w.show();
    // The window has to be shown beforehand, or isVisible would be false whether or not the close
    // was refused.
    w.close();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(errors(), QStringList{kRequiredMissing});
    w.logic().rows().edit();
    w.logic().rows().field(QStringLiteral("NAME")) = QStringLiteral("УФК по краю");
    w.logic().rows().field(QStringLiteral("BIK")) = QStringLiteral("040349001");
    ui::saveScreenshot(&w, picture(QStringLiteral("bank.png")));
    // Nothing in the test posts the edited row. The close saves it, as the select from the table
    // then confirms.
    w.close();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(value(QStringLiteral("select NAME from OB_BANK")).toString(), QStringLiteral("УФК по краю"));
    // deleting the only row
    TBANK_Form again(dm(), 1);
    // The yes must be queued before the click, because deletion asks for confirmation, quoting the
    // bank's name. With the last row gone both buttons go back to disabled.
    answer({true});
    again.deleteClick();
    EXPECT_EQ(questions(), QStringList{QStringLiteral("Вы действительно хотите удалить информацию о банке \"УФК по краю\"?")});
    EXPECT_EQ(count(QStringLiteral("select count(*) from OB_BANK")), 0);
    EXPECT_FALSE(again.BtnDelete->isEnabled());
    EXPECT_FALSE(again.BtnEdit->isEnabled());
}

TEST_F(References, BudgetCodesListTheCommonRowsWithTheirArticles)
{
    exec(QStringLiteral("delete from AGS_ST_KBK"));
    // The common row has district 0, the next one belongs to the own district. Only the common one
    // may be listed, so the expected count is 1.
    exec(QStringLiteral("insert into AGS_ST_KBK (ID_RAION, COD, TEXT, KBK, FEDB, MESB) values (0, 1, 'ч.1', "
                        "'17711627000016000140', 100, 0)"));
    exec(QStringLiteral("insert into AGS_ST_KBK (ID_RAION, COD, TEXT, KBK) values (:R, 2, 'своя', '1')"),
         {{QStringLiteral("R"), kOwn}});
    TBANK_Form w(dm(), 2);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("КБК статей"));
    // This mode creates no add button at all, so the pointer is null and must be tested before
    // use.
    EXPECT_EQ(w.BtnAdd, nullptr);
    ASSERT_EQ(w.logic().rows().recordCount(), 1);
    // The shown name is composed: the row itself stores only the part "ч.1", and the article
    // number 20.4 is put in front of it.
    EXPECT_EQ(w.logic().rows().field(QStringLiteral("NAME")).asString(), QStringLiteral("20.4 ч.1"));
    w.editClick();
    w.logic().rows().edit();
    w.logic().rows().field(QStringLiteral("MESB")) = 50;
    w.show();
    ui::saveScreenshot(&w, picture(QStringLiteral("kbk.png")));
    w.close();
    EXPECT_TRUE(errors().isEmpty()) << errors().join(QStringLiteral(" | ")).toStdString();
    EXPECT_FALSE(w.isVisible());
    // The cast makes the amount arrive as an integer, so 50 compares directly whatever numeric
    // type the column has.
    EXPECT_EQ(value(QStringLiteral("select cast(MESB as integer) from AGS_ST_KBK where ID_RAION=0")).toInt(), 50);
}

TEST_F(References, AppealsComeFirstOfKindOneThenTwoAndTheLastDeletedClosesTheForm)
{
    registerCaseDocumentWindows();
    const int c = addCase({.tipAdPr = kFine, .summa = 1500, .datPost = QDate(2014, 5, 6), .nom1 = 1});
    exec(QStringLiteral("update OB_ADMPR set WHO_ISP='исполнено' where UNI=:U"), {{QStringLiteral("U"), c}});
    exec(QStringLiteral("delete from OB_ADMGALOB"));
    Global.Tag = 10;
    TADM_DELO cardWindow;
    ASSERT_TRUE(cardWindow.logic().cases().locate(QStringLiteral("UNI"), c));
    // This is the card's live article list, not a copy. Its query and row count are noted now to
    // prove later that the reference opened from the appeals form left it alone.
    db::Dataset& articles = cardWindow.logic().articles();
    const QString articlesSql = articles.selectSql();
    const int articleCount = articles.recordCount();
    // declined: nothing recorded, no form
    answer({false});
    bool shown = false;
    // The handler stands in for running the dialog and records whether one was opened. It should
    // stay unused here, so it is cleared afterwards, or it would answer the next dialog.
    messages().dialogs.push_back([&](QDialog*) {
        shown = true;
        return int(QDialog::Rejected);
    });
    cardWindow.documentClick(cardWindow.documentButtons.value(QStringLiteral("btnObgalov")));
    EXPECT_FALSE(shown);
    EXPECT_EQ(questions(), QStringList{QStringLiteral("Ввести новую запись")});
    messages().dialogs.clear();
    EXPECT_EQ(count(QStringLiteral("select count(*) from OB_ADMGALOB")), 0);
    // accepted: kind 1, then "Создать" gives kind 2; the decisions are the five
    answer({true});
    messages().dialogs.push_back([&](QDialog* d) {
        auto* w = qobject_cast<TADMGALOB_FORM*>(d);
        EXPECT_NE(w, nullptr);
        if (!w)
            return int(QDialog::Rejected);
        EXPECT_EQ(w->logic().decisions().recordCount(), 5);
        // The accepted question has already produced the appeal of kind 1; this click adds kind 2
        // and makes it current, so article 35 goes into the second row.
        w->createClick();
        w->logic().appeals().edit();
        w->logic().appeals().field(QStringLiteral("COD_N")) = 35;
        w->show();
        ui::saveScreenshot(w, picture(QStringLiteral("appeals.png")));
        TfrmProsm_ST* ref = w->decisionReference();
        EXPECT_NE(ref, nullptr);
        EXPECT_EQ(ref->logic().articles().recordCount(), 5);
        w->close();
        return int(QDialog::Accepted);
    });
    cardWindow.documentClick(cardWindow.documentButtons.value(QStringLiteral("btnObgalov")));
    messages().dialogs.clear();
    // Ordering by UNI in the inner select lists the kinds in the order of creation, giving "1,2".
    EXPECT_EQ(value(QStringLiteral("select list(VID_GALOB) from (select VID_GALOB from OB_ADMGALOB order by UNI)"))
                  .toString(),
              QStringLiteral("1,2"));
    EXPECT_EQ(value(QStringLiteral("select COD_N from OB_ADMGALOB where VID_GALOB=2")).toInt(), 35);
    EXPECT_EQ(caseValue(c, "WHO_ISP").toString(), QStringLiteral("исполнено")); // untouched
    EXPECT_EQ(articles.selectSql(), articlesSql);
    EXPECT_EQ(articles.recordCount(), articleCount);
    // deleting both: the second deletion closes the form
    answer({true, true});
    // Tells three outcomes apart: -1 if the handler never reached the deletions, 0 if the form
    // stayed open after the second one, 2 if it closed.
    int closedAfter = -1;
    messages().dialogs.push_back([&](QDialog* d) {
        auto* w = qobject_cast<TADMGALOB_FORM*>(d);
        if (!w)
            return int(QDialog::Rejected);
        w->show();
        w->deleteClick();
        EXPECT_TRUE(w->isVisible());
        w->deleteClick();
        closedAfter = w->isVisible() ? 0 : 2;
        return w->result();
    });
    cardWindow.documentClick(cardWindow.documentButtons.value(QStringLiteral("btnObgalov")));
    messages().dialogs.clear();
    EXPECT_EQ(closedAfter, 2);
    EXPECT_EQ(count(QStringLiteral("select count(*) from OB_ADMGALOB")), 0);
}

TEST_F(References, TheRepresentationButtonShowsTheCasesLastOneOrAsksBeforeAFirst)
{
    inspections::registerPaperWindows();
    const int c = addCase({.nom = 7});
    Global.Tag = 10;
    TADM_DELO cardWindow;
    ASSERT_TRUE(cardWindow.logic().cases().locate(QStringLiteral("UNI"), c));
    QPushButton* button = cardWindow.documentButtons.value(QStringLiteral("btnPredst"));
    // A missing name yields a null pointer from the lookup, so the test stops here instead of
    // clicking nothing.
    ASSERT_NE(button, nullptr);
    // none yet: the question; No shows nothing and stores nothing
    answer({false});
    bool shown = false;
    messages().dialogs.push_back([&](QDialog*) {
        shown = true;
        return int(QDialog::Rejected);
    });
    cardWindow.documentClick(button);
    messages().dialogs.clear();
    EXPECT_FALSE(shown);
    ASSERT_EQ(questions().size(), 1);
    EXPECT_TRUE(questions().first().startsWith(kAskRepresentation)) << questions().first().toStdString();
    EXPECT_EQ(count(QStringLiteral("select count(*) from OB_PRED where COD_P=1")), 0);
    EXPECT_EQ(Global.Tag, 10);
    // two of this case: no question, the later one current
    for (int uni : {501, 502})
        exec(QStringLiteral("insert into OB_PRED (ID_RAION, UNI, COD_P, N_ADM, TYP_NADZOR, COD_IDENT, NOM, DAT_S) "
                            "values (:R, :U, 1, 7, 1, :C, :U, :D)"),
             {{QStringLiteral("R"), kOwn}, {QStringLiteral("U"), uni}, {QStringLiteral("C"), kSchool},
              {QStringLiteral("D"), QDate(2014, 4, uni - 490)}});
    // The rows above have UNI 501 dated 11 April and 502 dated 12 April, so 502 is later by both
    // number and date. Questions accumulate over the test, hence the comparison with the count so
    // far.
    const qsizetype asked = questions().size();
    // Stays null if no form opens, which converts to 0 and fails the comparison with 502.
    QVariant current;
    messages().dialogs.push_back([&](QDialog* d) {
        auto* w = qobject_cast<inspections::TPredst_Form*>(d);
        EXPECT_NE(w, nullptr);
        if (w)
            current = w->logic().papers().value(QStringLiteral("UNI"));
        return int(QDialog::Rejected);
    });
    cardWindow.documentClick(button);
    messages().dialogs.clear();
    EXPECT_EQ(questions().size(), asked);
    EXPECT_EQ(current.toInt(), 502);
    EXPECT_EQ(Global.Tag, 10);
}

} // namespace
