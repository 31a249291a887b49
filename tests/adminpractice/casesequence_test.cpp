// The case card as an inspector goes through it: a resolution opened from its
// button, a number drawn or typed, the legal entity's data taken from the
// register, another field changed and saved, the card closed and opened
// again. Every value must be in the window and in the database at each step.
#include "adminpractice/admdeloform.h"
#include "adminpractice/appealsform.h"
#include "adminpractice/caselink.h"
#include "adminpractice/resolutionform.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "shell/inspekpicker.h"
#include "tests/adminpractice/case_fixture.h"
#include "tests/platform/ui/ui_fixture.h"
#include "tests/support/appenv.h"

#include <QLineEdit>
#include <QPushButton>

using namespace acttest;
using namespace adminpractice;

namespace {

// Drives the real case card through its widgets and compares three places that must agree: the
// window's text, the card's datasets and the database rows. Each test adds its own case with
// addCase, opens a card on it, works the card through buttons and line edits and leaves through
// the exit button. Dialogs and questions are answered from queues in the base fixture, so a
// handler or an answer has to be queued before the click that needs it. Reopening builds a new
// card, so what it shows cannot be left over from the previous widgets.
class CaseSequences : public CaseTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up before the window openers are registered, and TearDown goes
        // in the reverse order.
        CaseTest::SetUp();
        registerAdminPracticeWindows();
        registerCaseDocumentWindows();
        Global.Tag = 10;
    }
    void TearDown() override
    {
        // The openers are registered through free functions and do not belong to the fixture
        // object, so they are taken out by name here instead of being left for the next test.
        for (const char* w : {"TADM_DELO", "TOpred_form", "Tprotocol_form", "TADMGALOB_FORM"})
            unregisterWindowOpener(QString::fromLatin1(w));
        CaseTest::TearDown();
    }
    // The caller owns the card. The tests that reopen a case keep the first card in an inner
    // block, so it is destroyed before the next one is built.
    std::unique_ptr<TADM_DELO> open(int uni)
    {
        auto card = std::make_unique<TADM_DELO>();
        // The dataset is moved to the case before show(), so the card appears on that record. A
        // failed locate is reported but does not stop the test.
        EXPECT_TRUE(card->logic().cases().locate(QStringLiteral("UNI"), uni));
        card->show();
        return card;
    }
    // "Выход" of the card: whatever is being edited is stored.
    static void leave(TADM_DELO& card)
    {
        // click() runs the connected slots before it returns, so the card's visibility can be
        // checked on the very next line.
        card.findChild<QPushButton*>(QStringLiteral("BtnExit"))->click();
        EXPECT_FALSE(card.isVisible()) << "the card did not close";
    }
    // The edit is found by its object name, and the result is null if the card has no such child.
    // The tests pair this edit with the KEM_W_PR column.
    static QLineEdit* heardBy(TADM_DELO& card) { return card.findChild<QLineEdit*>(QStringLiteral("DBEditKEM_W_PR")); }
    // Opens the resolution window through the card's button; drive works it
    // as a user would, then it is closed through "Выход".
    void resolution(TADM_DELO& card, const char* button, const std::function<void(Tpostan_form&)>& drive)
    {
        // The cast is the only thing added to window(): queueing, closing and the checks stay
        // there. On a dialog of another type the ASSERT returns from the lambda alone, so drive is
        // skipped and window() still closes the form.
        window(card, button, [&](QDialog* d) {
            auto* form = qobject_cast<Tpostan_form*>(d);
            ASSERT_NE(form, nullptr);
            drive(*form);
        });
    }
    // Opens a case document's window through the card's button and closes it through "Выход".
    void window(TADM_DELO& card, const char* button, const std::function<void(QDialog*)>& drive)
    {
        // The handler is queued first because the dialog runs inside documentClick below. It
        // stands in for the user, and its return value serves as the dialog's result.
        messages().dialogs.push_back([&](QDialog* form) {
            form->show();
            drive(form);
            // drive may already have closed the form itself, in which case the exit button must
            // not be pressed again.
            if (form->isVisible())
                form->findChild<QPushButton*>(QStringLiteral("BtnExit"))->click();
            EXPECT_FALSE(form->isVisible()) << "the resolution window did not close";
            return form->result();
        });
        card.documentClick(card.documentButtons.value(QString::fromLatin1(button)));
        EXPECT_TRUE(messages().dialogs.empty()) << "the resolution window was not opened";
        // A handler that was not consumed holds references to this call's arguments, so it must
        // not stay queued for a later dialog.
        messages().dialogs.clear();
    }
    // Types into a card's field and leaves it, as a user does.
    static void type(QLineEdit* edit, const QString& text)
    {
        // The old text is removed first, otherwise the typed characters would be added to it:
        // "5-99" has to replace the number, not extend it.
        edit->selectAll();
        edit->del();
        typeText(edit, text);
        // QLineEdit raises this signal on Return or on loss of focus. Emitting it directly marks
        // the end of the edit without depending on which widget has the focus.
        emit edit->editingFinished();
    }
    // Reads the case's row in OB_ADMDELO, where COD holds the value that OB_ADMPR keeps in UNI. A
    // column name cannot be a bound parameter, so it is joined into the text, while the key values
    // are bound.
    QVariant companionValue(int uni, const char* column)
    {
        return value(QStringLiteral("select ") + QString::fromLatin1(column) +
                         QStringLiteral(" from OB_ADMDELO where ID_RAION=:R and COD=:U"),
                     {{QStringLiteral("R"), kOwn}, {QStringLiteral("U"), uni}});
    }
};

TEST_F(CaseSequences, ADrawnResolutionNumberIsShownAndKeptThroughASecondSaveAndAReopen)
{
    exec(QStringLiteral("update DISP_RAION set TIP_NUMERIC_DAP=2 where COD=:R"), {{QStringLiteral("R"), kOwn}});
    // No nom1 is given, so the resolution has no number yet and one must be drawn when its window
    // opens. The expected number, 12, equals the case's nom.
    const int c = addCase({.nom = 12, .tipAdPr = kWarning});
    {
        auto card = open(c);
        QString shown;
        resolution(*card, "btnPostOND", [&](Tpostan_form& f) { shown = f.EditNOM1->text(); });
        EXPECT_EQ(shown, QStringLiteral("12")) << "the drawn number in the resolution window";
        // Checked while the card is still open: the number must have reached both the card's
        // dataset and the table by the time the resolution window closes, not only when the card
        // is left.
        EXPECT_EQ(card->logic().cases().field(QStringLiteral("NOM1")).asInt(), 12);
        EXPECT_EQ(caseValue(c, "NOM1").toInt(), 12);

        // Another field changed and saved: the number stays.
        type(heardBy(*card), QStringLiteral("Петренко А.В."));
        leave(*card);
    }
    EXPECT_EQ(caseValue(c, "NOM1").toInt(), 12);
    EXPECT_EQ(caseValue(c, "KEM_W_PR").toString(), QStringLiteral("Петренко А.В."));
    EXPECT_EQ(companionValue(c, "POST_TIP").toInt(), 1);
    {
        auto card = open(c);
        EXPECT_EQ(heardBy(*card)->text(), QStringLiteral("Петренко А.В."));
        EXPECT_EQ(card->DBEditNUM_POST->text(), QStringLiteral("12"));
        QString shown;
        // Opening the resolution a second time must show the stored 12 and not draw another
        // number.
        resolution(*card, "btnPostOND", [&](Tpostan_form& f) { shown = f.EditNOM1->text(); });
        EXPECT_EQ(shown, QStringLiteral("12"));
        leave(*card);
    }
    EXPECT_EQ(caseValue(c, "NOM1").toInt(), 12);
}

// Two inspectors on one case, the other one through a workstation of his own:
// different fields are both kept; the same field refuses the second save,
// named by its caption, and the card stays open with the edit.
TEST_F(CaseSequences, TwoUsersKeepTheirOwnFieldsAndOnlyAFieldBothChangedIsRefused)
{
    const int c = addCase({.nom = 8, .tipAdPr = kWarning});
    const QVariantMap key{{QStringLiteral("ID_RAION"), kOwn}, {QStringLiteral("UNI"), c}};
    // Selects the column afresh on every call, so the result is what the table holds now and not
    // what the card has loaded.
    auto stored = [&](const char* column) {
        return testing_support::seenElsewhere(dm(),
                                              QStringLiteral("select ") + QLatin1String(column) +
                                                  QStringLiteral(" from OB_ADMPR where ID_RAION=:R and UNI=:U"),
                                              {{QStringLiteral("R"), kOwn}, {QStringLiteral("U"), c}})
            .toString();
    };
    {
        auto card = open(c);
        // Saved after the card has loaded the case, so the card still holds the earlier POD_OBJ.
        // If leaving wrote the whole row back, that earlier value would replace "КОРПУС 2".
        testing_support::savedElsewhere(dm(), QStringLiteral("OB_ADMPR"), key,
                                        {{QStringLiteral("POD_OBJ"), QStringLiteral("КОРПУС 2")}});
        type(heardBy(*card), QStringLiteral("Петренко А.В."));
        leave(*card);
        EXPECT_TRUE(questions().isEmpty()) << questions().join(QLatin1Char('\n')).toStdString();
    }
    EXPECT_EQ(stored("KEM_W_PR"), QStringLiteral("Петренко А.В."));
    EXPECT_EQ(stored("POD_OBJ"), QStringLiteral("КОРПУС 2"));

    auto card = open(c);
    EXPECT_EQ(card->findChild<QLineEdit*>(QStringLiteral("DBEditPOD_OBJ"))->text(), QStringLiteral("КОРПУС 2"));
    // Three values now differ: the card loaded Петренко, the table holds Шевченко, and Сидоров is
    // about to be typed. This is what makes the save a conflict, unlike the first half, where the
    // two users changed different columns.
    testing_support::savedElsewhere(dm(), QStringLiteral("OB_ADMPR"), key,
                                    {{QStringLiteral("KEM_W_PR"), QStringLiteral("Шевченко О.И.")}});
    type(heardBy(*card), QStringLiteral("Сидоров С.С."));
    answer({false});
    // The button is clicked directly because leave() expects the card to close, and here it must
    // stay open.
    card->findChild<QPushButton*>(QStringLiteral("BtnExit"))->click();
    // Fatal on purpose, since the next line indexes the first question.
    ASSERT_EQ(questions().size(), 1);
    EXPECT_TRUE(questions()[0].contains(QStringLiteral("«Кто рассмотрел»"))) << questions()[0].toStdString();
    EXPECT_TRUE(card->isVisible()) << "the card stays open with the edit";
    EXPECT_EQ(heardBy(*card)->text(), QStringLiteral("Сидоров С.С."));
    EXPECT_EQ(stored("KEM_W_PR"), QStringLiteral("Шевченко О.И."));
    answer({true}); // the stored case is shown, and left
    card->findChild<QPushButton*>(QStringLiteral("BtnExit"))->click();
    // With the answer yes the typed Сидоров is dropped for the stored name, so the exit that
    // follows in leave() has no edit of this field to write.
    EXPECT_EQ(heardBy(*card)->text(), QStringLiteral("Шевченко О.И."));
    leave(*card);
    EXPECT_EQ(stored("KEM_W_PR"), QStringLiteral("Шевченко О.И."));
    EXPECT_EQ(stored("POD_OBJ"), QStringLiteral("КОРПУС 2"));
}

TEST_F(CaseSequences, ATypedNumberAndTheRegistersDataSurviveTheNextSaves)
{
    // The expected name is read from the register tables instead of being written into the test,
    // so it follows the test data.
    const QVariant name = value(QStringLiteral("select first 1 o.NAME from OB_ORGANIZ o join OBJCT b on b.INN = o.INN "
                                               "where b.ID_RAION=:R and b.COD_IDENT=:C"),
                                {{QStringLiteral("R"), kOwn}, {QStringLiteral("C"), kSchool}});
    // An invalid value would turn into an empty string, and the comparisons below could then match
    // an empty FIO_NAK.
    ASSERT_TRUE(name.isValid());
    const int c = addCase({.nom = 5, .tipAdPr = kWarning, .datPost = QDate(2014, 5, 6)});
    {
        auto card = open(c);
        type(card->DBEditNUM_POST, QStringLiteral("5-99"));
        EXPECT_EQ(card->DBEditNUM_POST->text(), QStringLiteral("5-99"));
        // The typed number has not been saved by leaving the card yet. Taking the register's data
        // writes to the same case, and the card must pick up the new name without losing 5-99.
        resolution(*card, "btnPostOND", [&](Tpostan_form& f) {
            f.findChild<QPushButton*>(QStringLiteral("BtnOrgRegister"))->click();
        });
        // The expected name is cut to 200 characters: one of 230 would be compared by its first
        // 200, and a shorter one whole.
        EXPECT_EQ(caseValue(c, "FIO_NAK").toString(), name.toString().left(200));
        EXPECT_EQ(card->DBEditNUM_POST->text(), QStringLiteral("5-99")) << "the typed number left the field";
        leave(*card);
    }
    EXPECT_EQ(caseValue(c, "NUM_POST").toString(), QStringLiteral("5-99"));
    {
        auto card = open(c);
        // The next save, of another field, writes nothing old over them.
        type(heardBy(*card), QStringLiteral("Петренко А.В."));
        leave(*card);
    }
    EXPECT_EQ(caseValue(c, "NUM_POST").toString(), QStringLiteral("5-99"));
    EXPECT_EQ(caseValue(c, "FIO_NAK").toString(), name.toString().left(200));
    EXPECT_EQ(caseValue(c, "KEM_W_PR").toString(), QStringLiteral("Петренко А.В."));
    auto card = open(c);
    EXPECT_EQ(card->DBEditNUM_POST->text(), QStringLiteral("5-99"));
}

TEST_F(CaseSequences, TheDeterminationsDateAndTheRegistersDataSurviveTheNextSave)
{
    const QVariant name = value(QStringLiteral("select first 1 o.NAME from OB_ORGANIZ o join OBJCT b on b.INN = o.INN "
                                               "where b.ID_RAION=:R and b.COD_IDENT=:C"),
                                {{QStringLiteral("R"), kOwn}, {QStringLiteral("C"), kSchool}});
    ASSERT_TRUE(name.isValid());
    const int c = addCase({.nom = 7, .codN = 46});
    {
        auto card = open(c);
        answer({true}); // a first determination may be asked for
        // This document has a window of another type, so window() is used directly; resolution()
        // would fail at its cast.
        window(*card, "btnOpredVozb", [&](QDialog* d) {
            auto* reg = d->findChild<QPushButton*>(QStringLiteral("BtnRegisterUL"));
            ASSERT_NE(reg, nullptr);
            reg->click();
        });
        // The test enters no date, so today's date has to come from working the determination's
        // window.
        EXPECT_EQ(caseValue(c, "OP_DAT_V1").toDate(), QDate::currentDate());
        EXPECT_EQ(caseValue(c, "FIO_NAK").toString(), name.toString().left(200));
        // The open card must hold the new date as well as the table, because the save that follows
        // is made from this card.
        EXPECT_EQ(card->logic().cases().field(QStringLiteral("OP_DAT_V1")).asDate(), QDate::currentDate());
        type(heardBy(*card), QStringLiteral("Петренко А.В."));
        leave(*card);
    }
    EXPECT_EQ(caseValue(c, "OP_DAT_V1").toDate(), QDate::currentDate()) << "the determination left the case";
    EXPECT_EQ(caseValue(c, "FIO_NAK").toString(), name.toString().left(200));
    EXPECT_EQ(caseValue(c, "KEM_W_PR").toString(), QStringLiteral("Петренко А.В."));
    auto card = open(c);
    EXPECT_EQ(card->logic().cases().field(QStringLiteral("FIO_NAK")).asString(), name.toString().left(200));
}

TEST_F(CaseSequences, AfterDeletingThePenaltyTheTerminationFollowsAndNothingComesBack)
{
    const int c = addCase({.nom = 3, .tipAdPr = kFine, .summa = 1000, .datPost = QDate(2014, 5, 1), .nom1 = 3}, 1);
    {
        auto card = open(c);
        answer({true}); // "Вы действительно хотите удалить постановление?"
        resolution(*card, "btnPostOND", [&](Tpostan_form& f) {
            f.findChild<QPushButton*>(QStringLiteral("BtnDeleteResolution"))->click();
        });
        // Deleting must leave both fields null, not zero, in the card's datasets, before the next
        // document is opened from the same card.
        EXPECT_TRUE(card->logic().companion().field(QStringLiteral("POST_TIP")).isNull());
        EXPECT_TRUE(card->logic().cases().field(QStringLiteral("NOM1")).isNull());
        // Earlier messages are dropped so that the check for an empty list below covers only the
        // opening of the termination.
        messages().said.clear();
        // Set only when a dialog of the expected type was really opened, which tells a refusal
        // from a window that came up.
        bool opened = false;
        resolution(*card, "btnPostPrekr", [&](Tpostan_form&) { opened = true; });
        EXPECT_TRUE(opened) << spravki().join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(spravki().isEmpty());
        leave(*card);
    }
    // POST_TIP was 1 after a penalty resolution in the first test and is 2 after the termination.
    // The fine of 1000 must be gone from SUMMA as well.
    EXPECT_EQ(companionValue(c, "POST_TIP").toInt(), 2);
    EXPECT_TRUE(caseValue(c, "SUMMA").isNull());
    {
        auto card = open(c);
        EXPECT_EQ(card->logic().companion().field(QStringLiteral("POST_TIP")).asInt(), 2);
        // An unrelated edit forces one more save from a fresh card, which would show any old
        // penalty values being written back.
        type(heardBy(*card), QStringLiteral("Сидоров"));
        leave(*card);
    }
    EXPECT_EQ(companionValue(c, "POST_TIP").toInt(), 2) << "a later save brought the penalty back";
    EXPECT_TRUE(caseValue(c, "SUMMA").isNull());
}

TEST_F(CaseSequences, WhoHeardTheCaseIsWrittenWithThePostAndKeptThroughAReopen)
{
    const int c = addCase({.nom = 8, .tipAdPr = kWarning});
    {
        auto card = open(c);
        // The handler acts as the picker's user: it moves the shared FIO dataset to the inspector,
        // and choose() then takes the choice. The static_cast relies on this button opening no
        // other kind of dialog.
        messages().dialogs.push_back([this](QDialog* d) {
            EXPECT_TRUE(dm().FIO().locate(QStringLiteral("FAM"), QStringLiteral("Шевченко")));
            static_cast<TW_INS_FORM*>(d)->choose();
            return int(QDialog::Accepted);
        });
        card->findChild<QPushButton*>(QStringLiteral("BtnWhoHeard"))->click();
        EXPECT_TRUE(messages().dialogs.empty()) << "the inspectors were not offered";
        EXPECT_EQ(heardBy(*card)->text(), QStringLiteral("Инспектор Шевченко О.И."));
        // A cancelled choice leaves the name as it is.
        messages().dialogs.push_back([](QDialog*) { return int(QDialog::Rejected); });
        card->findChild<QPushButton*>(QStringLiteral("BtnWhoHeard"))->click();
        EXPECT_EQ(heardBy(*card)->text(), QStringLiteral("Инспектор Шевченко О.И."));
        leave(*card);
    }
    EXPECT_EQ(caseValue(c, "KEM_W_PR").toString(), QStringLiteral("Инспектор Шевченко О.И."));
    auto card = open(c);
    EXPECT_EQ(heardBy(*card)->text(), QStringLiteral("Инспектор Шевченко О.И."));
}

TEST_F(CaseSequences, TheAppealsOfACaseWithoutStatusOpenWhileAFirstAppealNeedsTheStatus)
{
    // The empty liso leaves the case without a status, the condition under which a first appeal is
    // refused.
    const int c = addCase({.nom = 9, .liso = QString(), .tipAdPr = kFine, .summa = 1500,
                           .datPost = QDate(2014, 5, 6), .nom1 = 9}, 1);
    // All appeals are removed, so the case surely starts without one.
    exec(QStringLiteral("delete from OB_ADMGALOB"));
    auto card = open(c);
    // No appeal yet: the status is asked for and nothing opens.
    bool shown = false;
    // Queued although no dialog is expected: if one did open, the flag would show it.
    messages().dialogs.push_back([&](QDialog*) {
        shown = true;
        return int(QDialog::Rejected);
    });
    card->documentClick(card->documentButtons.value(QStringLiteral("btnObgalov")));
    EXPECT_FALSE(shown);
    EXPECT_EQ(spravki(), QStringList{QStringLiteral("Введите статус наказываемого(на кого заведено дело)")});
    EXPECT_TRUE(questions().isEmpty());
    // The unused handler is removed by hand; otherwise it would stand in the queue ahead of the
    // one added for the second click.
    messages().dialogs.clear();
    messages().said.clear();
    // An appeal recorded meanwhile: the form opens on it without a word.
    exec(QStringLiteral("insert into OB_ADMGALOB (ID_RAION, UNI, COD, VID_GALOB, DAT) values (:R, 1, :U, 1, "
                        "'2014-05-10')"),
         {{QStringLiteral("R"), kOwn}, {QStringLiteral("U"), c}});
    // The row was inserted by a direct statement, past the card's own dataset, so the appeals are
    // read again before the click.
    card->logic().appeals().refresh();
    messages().dialogs.push_back([&](QDialog* d) {
        // The flag is true only for the appeals form itself, so another dialog in its place would
        // fail the check.
        shown = qobject_cast<TADMGALOB_FORM*>(d) != nullptr;
        return int(QDialog::Rejected);
    });
    card->documentClick(card->documentButtons.value(QStringLiteral("btnObgalov")));
    EXPECT_TRUE(shown) << "the appeals form was not opened";
    EXPECT_TRUE(spravki().isEmpty()) << spravki().join(QLatin1Char('\n')).toStdString();
    leave(*card);
    // Opening the form on the existing appeal and leaving the card must neither add a second row
    // nor remove the first.
    EXPECT_EQ(count(QStringLiteral("select count(*) from OB_ADMGALOB where COD=:U"), {{QStringLiteral("U"), c}}), 1);
}

} // namespace
