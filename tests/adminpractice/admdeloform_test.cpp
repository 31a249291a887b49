// The case card's window: opened through the main window's registry as the
// launchers open it, the identification block of a fine, the stage on its
// widgets, and pictures of the card's pages, the resolution window and the
// joining dialog.
#include "adminpractice/admdeloform.h"
#include "adminpractice/resolutionform.h"
#include "documents/check_digits.h"
#include "documents/fill.h"
#include "platform/ui/screenshot.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "shell/launch.h"
#include "shell/mainlogic.h"
#include "tests/adminpractice/case_fixture.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

using namespace acttest;
using namespace adminpractice;

namespace {

// Adds what the windows need beyond the database: a registered opener, a region prefix for
// identification numbers and one known payee.
class CaseWindow : public CaseTest {
protected:
    void SetUp() override
    {
        CaseTest::SetUp();
        registerAdminPracticeWindows();
        // These three digits open the identification number checked in the fine's test.
        documents::setRegionPrefix(QStringLiteral("123"));
        exec(QStringLiteral("delete from OB_BANK"));
        exec(QStringLiteral("insert into OB_BANK (ID_RAION, COD, NAME, INN, KPP, NOMSHET, BIK, NAME_B, SCHET_B) "
                            "values (:R, 5, 'УФК по Краснодарскому краю (ГУ ЗЕМК России по Краснодарскому краю)', "
                            "'2310031475', '231001001', '40101810300000010013', '040349001', "
                            "'Южное ГУ Банка России', '00000000000000000000')"),
             {{QStringLiteral("R"), kOwn}});
        // A payee of another department, which must never reach the card's text.
        exec(QStringLiteral("insert into OB_BANK (ID_RAION, COD, NAME, INN) values (999, 1, 'Чужой получатель', '1')"));
    }
    void TearDown() override
    {
        // The opener and the prefix are kept outside the fixture, so they are taken back here,
        // before the base class clears its own environment.
        unregisterWindowOpener(QStringLiteral("TADM_DELO"));
        documents::setRegionPrefix(QString());
        CaseTest::TearDown();
    }
    // Pictures go to the test's folder, or to KESTOR_SCREENSHOT_DIR when it is set.
    QString picture(const QString& name) const
    {
        const QString dir = qEnvironmentVariable("KESTOR_SCREENSHOT_DIR", env_->root());
        return dir + QLatin1Char('/') + name;
    }
    OpenContext launcherContext()
    {
        OpenContext ctx;
        ctx.caption = QStringLiteral("Административное дело");
        // These options make the opener look into the case table first and, when it is empty, ask
        // before creating a case. The text given here becomes the first line of that question.
        ctx.options = {{launch_option::kDataset, QStringLiteral("OB_ADMPR")},
                       {launch_option::kLastRow, true},
                       {launch_option::kEmpty, empty_rule::kAsk},
                       {launch_option::kEmptyText, QStringLiteral("Информация о администрат. практике")}};
        return ctx;
    }
};

TEST_F(CaseWindow, TheObjectCardsLauncherAsksForAFirstCase)
{
    struct Case {
        const char* name;
        bool answer;
        bool shown;
        qint64 cases;
    };
    for (const Case& c : {Case{"declined", false, false, 0}, Case{"accepted", true, true, 1}}) {
        SCOPED_TRACE(c.name);
        // The card must find no case at all, and the counts of 0 and 1 below are taken over the
        // whole table.
        exec(QStringLiteral("delete from OB_ADMPR"));
        exec(QStringLiteral("delete from OB_ADMDELO"));
        messages().said.clear();
        answer({c.answer});
        QString shownWith;
        // Runs in place of the modal dialog: it notes which window would be shown and closes it at
        // once, so the test does not wait for a user. When the user declines it is never called
        // and the name stays empty.
        messages().dialogs.push_back([&](QDialog* d) {
            shownWith = d->objectName();
            return int(QDialog::Rejected);
        });
        Global.Tag = 10;
        Global.ID_PR_OB = 0;
        // The result is true in both passes, so it tells that the opening was handled, not that a
        // window appeared.
        EXPECT_TRUE(openWindow(QStringLiteral("TADM_DELO"), launcherContext()));
        EXPECT_EQ(questions(), QStringList{QStringLiteral("Информация о администрат. практике\rВвести НОВУЮ ЗАПИСЬ ?")});
        EXPECT_EQ(shownWith, c.shown ? QStringLiteral("TADM_DELO") : QString());
        EXPECT_EQ(count(QStringLiteral("select count(*) from OB_ADMPR")), c.cases);
        EXPECT_EQ(Global.Tag, 10);
        // An unused step would stay queued and write to a variable of a finished pass.
        messages().dialogs.clear();
    }
}

TEST_F(CaseWindow, ARefusedNewCaseClosesTheCardUnshown)
{
    Global.id_raion = kNeighbour; // the object belongs to another department
    // The user agrees to a first case, so what keeps the card from showing is the refused creation
    // and not the answer.
    answer({true});
    bool shown = false;
    messages().dialogs.push_back([&](QDialog*) {
        shown = true;
        return int(QDialog::Rejected);
    });
    Global.Tag = 10;
    openWindow(QStringLiteral("TADM_DELO"), launcherContext());
    EXPECT_FALSE(shown);
    EXPECT_EQ(spravki(), QStringList{kNoRightsNewCase});
    messages().dialogs.clear();
}

TEST_F(CaseWindow, AFinesIdentificationNumberAndPayee)
{
    // Three resolved cases: a fine with a short number, a fine whose number has five digits, and a
    // warning, which has nothing to pay.
    const int fined = addCase({.nom = 27, .tipAdPr = kFine, .summa = 1500, .datPost = QDate(2014, 5, 6), .nom1 = 27}, 1);
    const int big = addCase({.nom = 12345, .tipAdPr = kFine, .summa = 1000, .datPost = QDate(2014, 5, 6), .nom1 = 2}, 1);
    const int warned = addCase({.nom = 3, .tipAdPr = kWarning, .datPost = QDate(2014, 5, 6), .nom1 = 3}, 1);
    Global.Tag = 10;
    TADM_DELO card;
    db::Dataset& c = card.logic().cases();

    ASSERT_TRUE(c.locate(QStringLiteral("UNI"), fined));
    // Moving the dataset is not enough here: OpredFont is called to bring the labels, the group's
    // title and the buttons to the case now current.
    card.OpredFont(100);
    // The number starts with the region prefix 123 and carries case number 27 and year 14 further
    // on; the check digit is appended to these fourteen digits. It comes from the same library
    // function, so the test covers how the number is put together, not the digit's arithmetic.
    const QString number = docs::AppendCheckDigit(QStringLiteral("12300100271411"));
    EXPECT_TRUE(card.LabelId1->text().startsWith(QStringLiteral("Индентификационный №: ") + number));
    EXPECT_TRUE(card.LabelId1->text().contains(QStringLiteral("Получатель: УФК по Краснодарскому краю")));
    EXPECT_TRUE(card.LabelId2->text().contains(QStringLiteral("БИК: 040349001")));
    EXPECT_EQ(card.GroupExecution->title(), QStringLiteral("Постановление №27 от 06.05.2014 Штраф:1500р. "
                                                           "Индентификационный №: ") +
                                                number + QLatin1Char(' '));
    EXPECT_TRUE(card.BtnPrintPD->isEnabled());
    EXPECT_EQ(card.DBEdit7->text(), QStringLiteral("1500")); // as the stored amount reads

    ASSERT_TRUE(c.locate(QStringLiteral("UNI"), big));
    card.OpredFont(100);
    // Case number 12345 gets no identification number: the label names the case number and the
    // title leaves the identification out.
    EXPECT_TRUE(card.LabelId1->text().contains(QStringLiteral("12345")));
    EXPECT_FALSE(card.GroupExecution->title().contains(QStringLiteral("Индентификационный")));

    ASSERT_TRUE(c.locate(QStringLiteral("UNI"), warned));
    card.OpredFont(100);
    // The labels were filled for the case before, so empty text also shows that they are cleared.
    EXPECT_TRUE(card.LabelId1->text().isEmpty());
    EXPECT_EQ(card.GroupExecution->title(), QStringLiteral("Контрольная дата исполнения."));
    EXPECT_FALSE(card.BtnPrintPD->isEnabled());
    EXPECT_TRUE(card.documentButtons.value(QStringLiteral("btnPostOND"))->font().bold());
}

TEST_F(CaseWindow, PicturesOfTheCardTheResolutionAndTheJoiningDialog)
{
    const int main = addCase({.nom = 27, .tipAdPr = kFine, .summa = 1500, .datPost = QDate(2014, 5, 6), .nom1 = 27}, 1);
    // Fills in the dates of the earlier steps so that the pictured pages have content, and makes
    // the case the holder of its own resolution.
    exec(QStringLiteral("update OB_ADMPR set NUM_UNI=UNI, DAT_VR_POST='2014-05-07', KEM_W_PR='Петренко А.В.', "
                        "OP_DAT_V1='2014-04-02', DAT_PRTCL='2014-04-03', OP_DAT_V3='2014-04-04' where UNI=:U"),
         {{QStringLiteral("U"), main}});
    addCase({.nom = 28});
    addCase({.nom = 29});
    Global.Tag = 10;
    TADM_DELO card;
    ASSERT_TRUE(card.logic().cases().locate(QStringLiteral("UNI"), main));
    card.PAGE();
    // With the resolution stored, PAGE chooses the execution page, the third, whose index counted
    // from 0 is 2.
    EXPECT_EQ(card.PageControl1->currentIndex(), 2);
    const char* pages[] = {"initiation", "hearing", "execution", "review"};
    for (int i = 0; i < 4; ++i) {
        // Each page has to be the current one when its picture is taken, since a tab widget shows
        // one page at a time.
        card.PageControl1->setCurrentIndex(i);
        EXPECT_TRUE(ui::saveScreenshot(&card, picture(QStringLiteral("kestor_case_card_%1.png")
                                                                   .arg(QString::fromLatin1(pages[i])))));
    }

    // The window works on the card's logic, so the card has to outlive it; being declared later,
    // it is destroyed first.
    Tpostan_form resolution(card.logic(), 1);
    resolution.show();
    EXPECT_TRUE(resolution.BtnAdd->isEnabled());
    EXPECT_TRUE(ui::saveScreenshot(&resolution, picture(QStringLiteral("kestor_resolution.png"))));

    TfrmDAP join(dm(), card.logic().cases(), 1);
    // Cases 28 and 29 are offered; the case being joined to is not in its own list.
    EXPECT_EQ(join.CheckList->count(), 2);
    // The dialog has not been shown, so isVisible would be false for each of its widgets.
    // isVisibleTo asks whether the panel would show together with its dialog.
    EXPECT_TRUE(join.PanelFilter->isVisibleTo(&join));
    EXPECT_TRUE(ui::saveScreenshot(&join, picture(QStringLiteral("kestor_join_cases.png"))));
    resolution.close();
}

TEST_F(CaseWindow, AFineBelowTheArticlesBoundIsAskedAbout)
{
    // Article 1: a legal entity pays 150,000 to 200,000.
    const int uni = addCase({.tipAdPr = kFine, .datPost = QDate(2014, 5, 6), .codN = 1}, 1);
    Global.Tag = 10;
    TADM_DELO card;
    ASSERT_TRUE(card.logic().cases().locate(QStringLiteral("UNI"), uni));
    answer({false}); // not kept: the lower bound
    // Declining 600 puts the article's lower bound, 150000, into the record, and true tells the
    // caller that the amount was replaced.
    EXPECT_TRUE(card.fineLeft(QStringLiteral("600")));
    ASSERT_EQ(questions().size(), 1);
    EXPECT_TRUE(questions()[0].startsWith(QStringLiteral("Размер штрафа ниже чем предусмотрено статьей КоАП (150000р.")));
    // fineLeft changes only the record being edited; the post makes the amount visible to the
    // query below.
    card.logic().cases().post();
    EXPECT_EQ(value(QStringLiteral("select cast(SUMMA as integer) from OB_ADMPR where UNI=:U"), {{QStringLiteral("U"), uni}})
                  .toInt(),
              150000);
    answer({true}); // kept
    // A confirmed amount stays as typed, although 700 is also below the bound, and false tells
    // that nothing was replaced.
    EXPECT_FALSE(card.fineLeft(QStringLiteral("700")));
    card.logic().cases().post();
    EXPECT_EQ(value(QStringLiteral("select cast(SUMMA as integer) from OB_ADMPR where UNI=:U"), {{QStringLiteral("U"), uni}})
                  .toInt(),
              700);
}

TEST_F(CaseWindow, TheOutcomeBoxUndoesAChoiceTheStageRefuses)
{
    const int uni = addCase({.nom = 5, .tipAdPr = kNotHeard, .codN = 1}); // heard by the inspectorate
    Global.Tag = 10;
    TADM_DELO card;
    ASSERT_TRUE(card.logic().cases().locate(QStringLiteral("UNI"), uni));
    // Called with the new text as the box would do it. Both the box and the record must return to
    // the earlier outcome, or the card would show one and store the other.
    card.outcomeChanged(kFine);
    EXPECT_EQ(spravki(), QStringList{kOutcomeHint});
    EXPECT_EQ(card.DBComboTIP_AD_PR->currentText(), kNotHeard);
    EXPECT_EQ(card.logic().cases().field(QStringLiteral("TIP_AD_PR")).asString(), kNotHeard);
}

// A click in the list of cases leaves the stored outcome alone and says
// nothing, whichever case is clicked and however often: the demonstration's
// fine 13 and a fine stored padded with blanks (as a fixed-length value
// comes) show "Штраф" in their box with "Печать ПД" open. The guard
// still undoes an outcome the stage refuses.
TEST_F(CaseWindow, AClickInTheListSaysNothingWhileTheOutcomeIsAsStored)
{
    loadDemoActivity();
    // The demonstration's fine is looked up under the current year, and the padded case gets the
    // same year.
    const int year = QDate::currentDate().year();
    const QVariantMap thirteen{{QStringLiteral("R"), kOwn}, {QStringLiteral("Y"), year}};
    const int demoFine = value(QStringLiteral("select UNI from OB_ADMPR where ID_RAION=:R and TYP_NADZOR=1 and NOM=13 "
                                              "and NOM_GOD=:Y"),
                               thirteen)
                             .toInt();
    // A lookup that finds nothing gives 0, and the clicks below would then have no case to go to.
    ASSERT_GT(demoFine, 0);
    ASSERT_EQ(caseValue(demoFine, "TIP_AD_PR").toString().trimmed(), kFine);
    const QString ident = caseValue(demoFine, "COD_IDENT").toString();
    // Placed on the same object so that both fines are in one list, with a number well away from
    // 13. The trailing blanks are the point: compared as stored, the outcome would differ from the
    // box's entry.
    const int padded = addCase({.nom = 9001, .codIdent = ident, .datV = QDate(year, 1, 2), .nomGod = year,
                                .tipAdPr = kFine + QStringLiteral("          "), .summa = 5000,
                                .datPost = QDate(year, 1, 9), .codN = 3});
    openObject(ident);
    Global.Tag = 10;
    TADM_DELO card;
    // setCurrentIndex moves the selection but emits no clicked signal, so the signal is sent by
    // hand. The row comes from the dataset's position, which is why the case is located first.
    auto click = [&](int uni) {
        ASSERT_TRUE(card.logic().cases().locate(QStringLiteral("UNI"), uni));
        const QModelIndex i = card.DBGrid1->model()->index(card.logic().cases().recNo(), 0);
        card.DBGrid1->setCurrentIndex(i);
        emit card.DBGrid1->clicked(i);
    };
    // The order covers a change of case in both directions and a second click on the case already
    // current.
    for (int uni : {demoFine, padded, demoFine, padded, padded}) {
        SCOPED_TRACE(uni);
        messages().said.clear();
        click(uni);
        EXPECT_TRUE(spravki().isEmpty()) << spravki().join(QLatin1Char('\n')).toStdString();
        // The box shows the outcome without its blanks for the padded case too, so the comparison
        // has to ignore them.
        EXPECT_EQ(card.DBComboTIP_AD_PR->currentText(), kFine);
        EXPECT_TRUE(card.BtnPrintPD->isEnabled()); // a fine's payment document
        EXPECT_EQ(card.logic().cases().field(QStringLiteral("TIP_AD_PR")).asString().trimmed(), kFine);
    }
    // No resolution recorded by the card and the group grey: a warning chosen instead is undone.
    click(demoFine);
    messages().said.clear();
    // Now the outcome really differs from the stored one, so the guard has to speak; the clicks
    // before it would also pass if the guard did nothing.
    card.outcomeChanged(kWarning);
    EXPECT_EQ(spravki(), QStringList{kOutcomeHint});
    EXPECT_EQ(card.DBComboTIP_AD_PR->currentText(), kFine);
    EXPECT_EQ(caseValue(demoFine, "TIP_AD_PR").toString().trimmed(), kFine);
}

} // namespace
