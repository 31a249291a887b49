// The windows around a case: the resolution's fine and identity group, the
// execution page, the authorities and officials windows and the copy
// window, driven through their controls, with pictures of each.
#include "adminpractice/admdeloform.h"
#include "adminpractice/authoritiesform.h"
#include "adminpractice/casedocuments.h"
#include "adminpractice/executionpage.h"
#include "adminpractice/identitydoc.h"
#include "adminpractice/partycopyform.h"
#include "adminpractice/resolutionform.h"
#include "documents/doc_masking.h"
#include "platform/ui/binder.h"
#include "platform/ui/screenshot.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "shell/mainlogic.h"
#include "tests/platform/ui/closewindow.h"
#include "tests/platform/ui/typetext.h"
#include "tests/adminpractice/case_fixture.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

using namespace acttest;
using namespace adminpractice;

namespace {

// Fixture of the window tests: each starts with the window openers registered by name and both
// authorities tables empty. A test adds its cases, sets Global.Tag, builds the card window and
// moves its cases dataset to the record wanted. Other windows then work on that same logic, so the
// position of the card's cursor decides which case they read and write.
class CaseWindows : public CaseTest {
protected:
    void SetUp() override
    {
        CaseTest::SetUp();
        registerAdminPracticeWindows();
        // The authorities test inserts rows under the fixed numbers 1 and 2, and the windows list
        // what the tables hold, so rows left from elsewhere would disturb both.
        exec(QStringLiteral("delete from AGS_FIO_VEDOM"));
        exec(QStringLiteral("delete from AGS_VEDOMSTVO"));
    }
    void TearDown() override
    {
        // The openers are registered by name outside the fixture object and would still be there
        // for the next test, so each is taken out before the base class tears down.
        for (const char* w : {"TADM_DELO", "TInput_organiz_form", "Tvibor_fio_ved_form", "Tinformation_copy_Form"})
            unregisterWindowOpener(QString::fromLatin1(w));
        CaseTest::TearDown();
    }
    QString picture(const QString& name) const
    {
        // The test's own root folder is used when the variable is not set at all, so pictures need
        // no setting up to be written.
        return qEnvironmentVariable("KESTOR_SCREENSHOT_DIR", env_->root()) + QLatin1Char('/') + name;
    }
};

// Goes through one identity group from masked to open to saved by closing. The document starts as
// kind 1 with a series and a number, is changed to an insurance number while open, and the columns
// are then read back to see what the closing window wrote.
TEST_F(CaseWindows, TheResolutionShowsTheFineWholeAndKeepsAnOpenIdentityOnClosing)
{
    const int c = addCase({.liso = QStringLiteral("Гражданское лицо"), .tipAdPr = kFine, .summa = 1500,
                           .datPost = QDate(2014, 5, 6), .nom1 = 27},
                          1);
    // The series and number columns hold the encoded form, so the test writes them through
    // MaskDocumentField and later reads the series back through UnmaskDocumentField. Plain text
    // here would not be what the window expects to decode.
    exec(QStringLiteral("update OB_ADMPR set VID_DOC=1, SERIAY_DOC=:S, NOM_DOC=:N, NAK_NAME='Иван' where UNI=:U"),
         {{QStringLiteral("S"), docs::MaskDocumentField(QStringLiteral("0309"))},
          {QStringLiteral("N"), docs::MaskDocumentField(QStringLiteral("123456"))},
          {QStringLiteral("U"), c}});
    Global.Tag = 10;
    TADM_DELO card;
    ASSERT_TRUE(card.logic().cases().locate(QStringLiteral("UNI"), c));
    Tpostan_form form(card.logic(), 1);
    Vid_doc(&form);
    form.show();
    EXPECT_EQ(form.EditSUMMA->text(), QStringLiteral("1500"));
    IdentityGroup* g = form.Identity;
    ASSERT_NE(g, nullptr);
    // Until the group is opened the box shows stars in place of the series 0309 and takes no
    // typing.
    EXPECT_EQ(g->edit1->text(), QStringLiteral("****"));
    EXPECT_FALSE(g->edit1->isEnabled());
    // A tab widget hides the pages that are not current, and isVisibleTo counts a hidden page
    // between the box and the window. The group's tab must therefore be current before the
    // visibility of its boxes means anything.
    form.Tabs->setCurrentIndex(2);
    EXPECT_TRUE(g->Edit2->isVisibleTo(&form));
    EXPECT_TRUE(ui::saveScreenshot(&form, picture(QStringLiteral("kestor_resolution_person.png"))));

    // The first toggle opens the group: the button turns into the saving one and the boxes change
    // from stars to the decoded values.
    g->toggle(); // "Изменить"
    EXPECT_EQ(g->BtnChange->text(), QStringLiteral("Сохранить"));
    EXPECT_EQ(g->edit1->text(), QStringLiteral("0309"));
    EXPECT_EQ(g->Edit2->text(), QStringLiteral("123456"));
    // The insurance number keeps its number in the series box.
    g->RxDBComboBox1->setCurrentIndex(g->RxDBComboBox1->findData(kInsuranceNumber));
    // Setting the index from code does not emit activated, which Qt sends only for a user's
    // choice, so the test emits it for the window to react to the new kind.
    emit g->RxDBComboBox1->activated(g->RxDBComboBox1->currentIndex());
    EXPECT_FALSE(g->Edit2->isVisibleTo(&form));
    EXPECT_EQ(g->LabelSeriy->text(), QStringLiteral("Номер :"));
    EXPECT_EQ(g->edit1->maximumWidth(), 273);
    g->edit1->setText(QStringLiteral("112-233-445 95"));
    // The number box is hidden for this kind but still holds 123456 from the earlier document. It
    // is emptied here so that the check below can tell an empty number stored as NULL from the old
    // one kept.
    g->Edit2->clear();
    form.close(); // with the group still open
    // No second toggle was made, so these values can only have been written by the closing. The
    // series comes back whole after decoding, the empty number is NULL, and the kind is the one
    // chosen in the list.
    EXPECT_EQ(docs::UnmaskDocumentField(caseValue(c, "SERIAY_DOC").toString()), QStringLiteral("112-233-445 95"));
    EXPECT_TRUE(caseValue(c, "NOM_DOC").isNull());
    EXPECT_EQ(caseValue(c, "VID_DOC").toInt(), kInsuranceNumber);
}

// The resolution window takes a sum for a fine only: another decision
// empties and closes the sum's box, and the case keeps no sum.
TEST_F(CaseWindows, TheResolutionTakesASumForAFineOnly)
{
    const int c = addCase({.tipAdPr = kFine, .summa = 1500, .datPost = QDate(2014, 5, 6), .nom1 = 27}, 1);
    Global.Tag = 10;
    TADM_DELO card;
    ASSERT_TRUE(card.logic().cases().locate(QStringLiteral("UNI"), c));
    {
        // The window lives in a block of its own, so it is destroyed before the stored case is
        // read and before a second window is opened on the same card's logic.
        Tpostan_form form(card.logic(), 1);
        form.show();
        EXPECT_TRUE(form.EditSUMMA->isEnabled());
        EXPECT_EQ(form.EditSUMMA->text(), QStringLiteral("1500"));
        const int warning = form.ComboDecision->findText(kWarning);
        // findText gives -1 for a missing entry, and selecting that would clear the list, so the
        // test stops here if the warning is not offered.
        ASSERT_GE(warning, 0);
        form.ComboDecision->setCurrentIndex(warning);
        emit form.ComboDecision->activated(warning);
        EXPECT_FALSE(form.EditSUMMA->isEnabled());
        EXPECT_EQ(form.EditSUMMA->text(), QString());
        EXPECT_TRUE(ui::saveScreenshot(&form, picture(QStringLiteral("kestor_resolution_warning.png"))));
        form.close();
    }
    EXPECT_EQ(caseValue(c, "TIP_AD_PR").toString(), kWarning);
    // The sum must be NULL and not the 1500 the case began with: emptying the box has to reach the
    // record as well as the screen.
    EXPECT_TRUE(caseValue(c, "SUMMA").isNull());
    // Opened again on the warning, the box stays closed; a fine opens it.
    Tpostan_form form(card.logic(), 1);
    form.show();
    EXPECT_FALSE(form.EditSUMMA->isEnabled());
    const int fine = form.ComboDecision->findText(kFine);
    form.ComboDecision->setCurrentIndex(fine);
    emit form.ComboDecision->activated(fine);
    EXPECT_TRUE(form.EditSUMMA->isEnabled());
}

// Puts two cases through one open card: moving the cursor from the first to the second must change
// the kind, the boxes shown and the hint without the page being rebuilt.
TEST_F(CaseWindows, TheExecutionPageFollowsTheCaseShown)
{
    const int instalments = addCase({.nom = 1, .tipAdPr = kFine, .summa = 3000, .datPost = QDate(2014, 5, 6), .nom1 = 1}, 1);
    // Only this case gets a date in OP_DAT_V7 and a first payment, and the page is expected to
    // show kind 2 for it. The second case has neither and is expected to show kind 0.
    exec(QStringLiteral("update OB_ADMPR set OP_DAT_V7='2014-10-16', SUM_PL_1=1000, N_PLAT='15', DAT_ISP='2014-06-01', "
                        "DAT_VR_POST='2014-05-07', WHO_ISP='квитанция' where UNI=:U"),
         {{QStringLiteral("U"), instalments}});
    const int voluntary = addCase({.nom = 2, .tipAdPr = kFine, .summa = 500, .datPost = QDate(2014, 5, 6), .nom1 = 2}, 1);
    Global.Tag = 10;
    TADM_DELO card;
    ExecutionPage* page = card.ExecutionPage1;
    ASSERT_TRUE(card.logic().cases().locate(QStringLiteral("UNI"), instalments));
    card.PageControl1->setCurrentIndex(2);
    card.show();
    EXPECT_EQ(page->ComboKind->currentIndex(), 2);
    EXPECT_TRUE(page->GroupInstalments->isVisibleTo(page));
    EXPECT_TRUE(page->DBDateInstalments->isVisibleTo(page));
    EXPECT_EQ(page->EditSUM_PL[0]->text(), QStringLiteral("1000"));
    // The remainder is the fine less the payments entered: 3000 - 1000 = 2000.
    EXPECT_EQ(page->EditRemainder->text(), QStringLiteral("2000"));
    EXPECT_EQ(page->EditN_PLAT[0]->maxLength(), 20);
    page->EditSUM_PL[1]->setText(QStringLiteral("2500,5"));
    // Payments of 1000 and 2500,5 make 3500,5, more than the fine of 3000, so the box shows a
    // message in place of a negative remainder.
    EXPECT_EQ(page->EditRemainder->text(), kRemainderExceeded);
    page->EditSUM_PL[1]->setText(QStringLiteral("500,5"));
    // The remainder follows the typing and recovers from the message: 3000 - 1000 - 500,5 =
    // 1499,5, written with a decimal comma.
    EXPECT_EQ(page->EditRemainder->text(), QStringLiteral("1499,5"));
    EXPECT_TRUE(ui::saveScreenshot(&card, picture(QStringLiteral("kestor_case_execution.png"))));

    ASSERT_TRUE(card.logic().cases().locate(QStringLiteral("UNI"), voluntary));
    EXPECT_EQ(page->ComboKind->currentIndex(), 0);
    EXPECT_FALSE(page->GroupInstalments->isVisibleTo(page));
    // The update above gave DAT_VR_POST to the instalments case only, so this one has no such date
    // and the hint appears.
    EXPECT_EQ(page->LabelHint->text(), kHandingDateHint);
    // Drops any edit still pending on the case before the card is hidden, so that hiding it has
    // nothing to store.
    card.logic().cases().cancel();
    card.hide();
}

// The payments and the fine typed into the card reach the database when the
// card is closed with the cursor still in the box, by its close button (as
// the window manager's close and Alt+F4) or Esc, and the card opened again
// shows them; the payment's number and date typed before stay too.
TEST_F(CaseWindows, ThePaymentsAndTheFineTypedAreStoredWhenTheCardIsClosedFromTheBox)
{
    const int c = addCase({.tipAdPr = kFine, .summa = 3000, .datPost = QDate(2014, 5, 6), .nom1 = 1}, 1);
    // Paid by instalments: the three payments show.
    exec(QStringLiteral("update OB_ADMPR set OP_DAT_V7='2014-10-16', DAT_VR_POST='2014-05-07' where UNI=:U"),
         {{QStringLiteral("U"), c}});
    // One round of the test: the object name of the box to type in, the column it must reach, the
    // way of closing, and the text. The same text serves as input, as the stored value once
    // parsed, and as what the reopened card must show.
    struct Case {
        const char* name;
        const char* box;
        const char* column;
        bool esc;
        QString typed;
    };
    // The rounds run in order on one case and build on each other, since the checks after the loop
    // look for the first two payments again. The fine is typed twice with different sums, so a
    // second store that failed would show up as 4000 instead of 4500.
    const Case cases[] = {
        {"first payment, close button", "DBEditSUM_PL_1", "SUM_PL_1", false, QStringLiteral("1000")},
        {"second payment, Esc", "DBEditSUM_PL_2", "SUM_PL_2", true, QStringLiteral("500,5")},
        {"third payment, close button", "DBEditSUM_PL_3", "SUM_PL_3", false, QStringLiteral("250")},
        {"fine, Esc", "DBEdit7", "SUMMA", true, QStringLiteral("4000")},
        {"fine, close button", "DBEdit7", "SUMMA", false, QStringLiteral("4500")},
    };
    // A column's name cannot be a bound parameter, so it is joined into the text and must come
    // from the constants in this test.
    const auto stored = [&](const char* column) {
        return testing_support::seenElsewhere(dm(), QStringLiteral("select ") + QString::fromLatin1(column) +
                                                        QStringLiteral(" from OB_ADMPR where UNI=:U"),
                                              {{QStringLiteral("U"), c}});
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Global.Tag = 10;
        {
            // The card is destroyed at the end of this block, so what is read afterwards comes
            // from the database and from a second card, not from the first one's boxes.
            TADM_DELO card;
            ASSERT_TRUE(card.logic().cases().locate(QStringLiteral("UNI"), c));
            card.show();
            card.activateWindow();
            // Keyboard focus is real only in an active window. Without the wait the box might
            // never have the focus, and closing from inside it would not be tested.
            ASSERT_TRUE(QTest::qWaitForWindowActive(&card));
            auto* box = card.findChild<QLineEdit*>(QString::fromLatin1(k.box));
            ASSERT_NE(box, nullptr);
            // The tab widget switches only to a widget that is itself one of its pages, hence the
            // parent of the resolution group. The column is compared by its text, not by its
            // pointer, and the cast gives both branches one type.
            card.PageControl1->setCurrentWidget(k.column == QLatin1String("SUMMA")
                                                    ? card.GroupResolution->parentWidget()
                                                    : static_cast<QWidget*>(card.ExecutionPage1));
            ASSERT_TRUE(box->isVisible() && box->isEnabled());
            if (k.column == QLatin1String("SUM_PL_1")) {
                // The payment's number first, left as the user leaves it.
                auto* number = card.findChild<QLineEdit*>(QStringLiteral("DBEditN_PLAT"));
                // Focus moves on to the sum's box below, so this box is left in the usual way
                // before closing, while the sum's box still has the cursor when the card closes.
                number->setFocus();
                typeText(number, QStringLiteral("77"));
            }
            box->setFocus();
            // The new text must replace the old: a fine of 3000 already stands in its box, and
            // 4000 typed beside it would give another number.
            box->selectAll();
            typeText(box, k.typed);
            if (k.esc)
                QTest::keyClick(box, Qt::Key_Escape);
            else
                closeByTitleBar(&card);
            // Lets the events posted by the closing run before the card is asked whether it is
            // still visible.
            QCoreApplication::processEvents();
            EXPECT_FALSE(card.isVisible());
        }
        EXPECT_EQ(stored(k.column).value<db::Decimal>(), *db::Decimal::parse(k.typed));
        EXPECT_TRUE(errors().isEmpty()) << errors().join(QLatin1Char('\n')).toStdString();
        TADM_DELO again;
        ASSERT_TRUE(again.logic().cases().locate(QStringLiteral("UNI"), c));
        EXPECT_EQ(again.findChild<QLineEdit*>(QString::fromLatin1(k.box))->text(), k.typed);
        again.logic().cases().cancel();
    }
    // The payment's number was typed in the first round only, so it has also come through the four
    // later openings and closings of the card.
    EXPECT_EQ(stored("N_PLAT").toString(), QStringLiteral("77"));
    EXPECT_EQ(stored("SUM_PL_1").value<db::Decimal>(), db::Decimal::fromInt(1000));
    EXPECT_EQ(stored("SUM_PL_2").value<db::Decimal>(), *db::Decimal::parse(QStringLiteral("500,5")));
}

// Opens the authorities window in two ways: from the menu, where it is a reference with neither
// choosing nor deleting, and from a case, where the authority and then its official are picked and
// written into the case.
TEST_F(CaseWindows, TheAuthoritiesReferenceFromTheMenuAndForACase)
{
    exec(QStringLiteral("insert into AGS_VEDOMSTVO (ID_RAION, UNI, NAME, FULL_NAME, ADR, DL) values (:R, 1, "
                        "'Мировой суд', 'Судебный участок № 5 Центрального района г. Краснодара', "
                        "'г. Краснодар, ул. Красная, 10', 'N')"),
         {{QStringLiteral("R"), kOwn}});
    // COD 1 is the number of the authority inserted above and ties the official to it. The
    // officials window is expected to offer this row once that authority is chosen.
    exec(QStringLiteral("insert into AGS_FIO_VEDOM (ID_RAION, UNI, COD, DOLG, FAM, NAM, OTCH, DL) values (:R, 2, 1, "
                        "'Мировой судья', 'Орлова', 'Анна', 'Сергеевна', 'N')"),
         {{QStringLiteral("R"), kOwn}});
    bool seen = false;
    // The handler stands in for the user while the dialog would be running, and its return value
    // is the dialog's result. It uses EXPECT and a null check because ASSERT returns without a
    // value, which a lambda returning int does not allow.
    messages().dialogs.push_back([&](QDialog* d) {
        auto* f = qobject_cast<TInput_organiz_form*>(d);
        EXPECT_NE(f, nullptr);
        if (f) {
            f->show();
            EXPECT_TRUE(f->PanelDetail->isVisibleTo(f));
            EXPECT_FALSE(f->BtnChoose->isVisibleTo(f));
            EXPECT_FALSE(f->BtnDelete->isVisibleTo(f));
            EXPECT_TRUE(ui::saveScreenshot(f, picture(QStringLiteral("kestor_authorities.png"))));
            seen = true;
        }
        return int(QDialog::Rejected);
    });
    {
        GlobalContext keep;
        Global.Tag = 0;
        OpenContext ctx;
        ctx.options.insert(QStringLiteral("hiddenCaseForm"), true);
        openWindow(QStringLiteral("TInput_organiz_form"), ctx);
    }
    // Checks inside a handler count for nothing if no dialog opens, so the flag proves that the
    // handler ran.
    EXPECT_TRUE(seen);

    const int c = addCase({.tipO = 12});
    Global.Tag = 10;
    TADM_DELO card;
    ASSERT_TRUE(card.logic().cases().locate(QStringLiteral("UNI"), c));
    messages().dialogs.clear();
    // The card's click opens two dialogs one after the other, and the handlers are queued in that
    // order: the authority first, then the official.
    messages().dialogs.push_back([&](QDialog* d) {
        auto* f = qobject_cast<TInput_organiz_form*>(d);
        if (f)
            f->chooseClick();
        return int(QDialog::Accepted);
    });
    messages().dialogs.push_back([&](QDialog* d) {
        auto* f = qobject_cast<Tvibor_fio_ved_form*>(d);
        EXPECT_NE(f, nullptr);
        if (f) {
            f->show();
            EXPECT_EQ(f->LabelHeading->text(), QStringLiteral("Все судьи выбраны из организации: Мировой суд"));
            EXPECT_TRUE(ui::saveScreenshot(f, picture(QStringLiteral("kestor_officials.png"))));
            f->chooseClick();
        }
        return int(QDialog::Accepted);
    });
    card.whoHeardClick();
    // The official is stored as one line, the post, the surname and the initials of the first name
    // and patronymic. The authority below goes in under its FULL_NAME, although the officials
    // window's heading showed its short NAME.
    EXPECT_EQ(caseValue(c, "KEM_W_PR").toString(), QStringLiteral("Мировой судья Орлова А.С."));
    EXPECT_EQ(value(QStringLiteral("select OP_AGS_VEDOM from OB_ADMDELO where COD=:U"), {{QStringLiteral("U"), c}}).toString(),
              QStringLiteral("Судебный участок № 5 Центрального района г. Краснодара"));
    messages().dialogs.clear();
}

// Copies a party from one case into another. The card's cursor decides where the copy goes, so it
// is placed on the second case before the copy window is built.
TEST_F(CaseWindows, TheCopyWindowCopiesTheChosenPartyAndCloses)
{
    const int source = addCase({.nom = 1, .liso = QStringLiteral("Юридическое лицо")});
    exec(QStringLiteral("update OB_ADMPR set FIO_NAK='ООО \"Кубань-Строй\"', MEST_J='г. Краснодар, ул. Северная, 3' "
                        "where UNI=:U"),
         {{QStringLiteral("U"), source}});
    const int current = addCase({.nom = 2, .liso = QStringLiteral("Юридическое лицо")});
    Global.Tag = 10;
    TADM_DELO card;
    ASSERT_TRUE(card.logic().cases().locate(QStringLiteral("UNI"), current));
    Tinformation_copy_Form f(dm(), 1);
    f.show();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Копирование информации о юридическом лице"));
    EXPECT_FALSE(f.BtnExport->isVisibleTo(&f));
    // Both cases are of a legal entity but just one row is listed: the source is offered and the
    // case being filled is not.
    EXPECT_EQ(f.DBGrid1->model()->rowCount(), 1);
    // Lower-case letters from the middle of the name must find the party, so the search ignores
    // case and does not look at the beginning alone.
    f.EditSearch->setText(QStringLiteral("кубан"));
    f.flushSearch();
    EXPECT_EQ(f.DBGrid1->model()->rowCount(), 1);
    EXPECT_TRUE(ui::saveScreenshot(&f, picture(QStringLiteral("kestor_copy_party.png"))));
    f.EditSearch->setText(QStringLiteral("нет такого"));
    f.flushSearch();
    EXPECT_EQ(f.DBGrid1->model()->rowCount(), 0);
    // The box is emptied with no flushSearch after it, although the last flushed search listed no
    // rows. The copy must still find the party, so it cannot rest on that empty list.
    f.EditSearch->setText(QString());
    f.copyClick();
    EXPECT_FALSE(f.isVisible());
    // Read from the card's dataset and not from the database: the copy is still an edit in
    // progress, and the cancel below drops it.
    EXPECT_EQ(card.logic().cases().value(QStringLiteral("FIO_NAK")).toString(), QStringLiteral("ООО \"Кубань-Строй\""));
    card.logic().cases().cancel();
}

} // namespace

namespace {

// Checks the choice of row as well as the picture behind it: page 0 with kind 9 gives row -6 or -5
// by typNadzor, while page 1 gives -4 for kind 12 and -3 for kind 9.
TEST_F(CaseWindows, TheDemoDocumentsHoldTheFourWorkflowPictures)
{
    struct Case {
        int page, kind, typNadzor, row;
    };
    for (const Case& k : {Case{0, 9, 1, -6}, Case{0, 9, 2, -5}, Case{1, 12, 1, -4}, Case{1, 9, 1, -3}}) {
        SCOPED_TRACE(k.row);
        EXPECT_EQ(workflowPictureRow(k.page, k.kind, k.typNadzor), k.row);
        const QPixmap p = workflowPicture(dm(), k.page, k.kind, k.typNadzor);
        // A pixmap that could not be loaded has the size 0 by 0, so the size check also catches a
        // missing or unreadable picture.
        EXPECT_EQ(p.size(), QSize(460, 560));
    }
}

} // namespace
