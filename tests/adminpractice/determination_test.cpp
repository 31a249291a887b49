// Determinations of a case on a real database: the dates set on opening,
// deletion keeping the texts, the court question, the hearing authority and
// its official through the authorities windows, and the window itself.
#include "adminpractice/admcase.h"
#include "adminpractice/admdeloform.h"
#include "adminpractice/caselink.h"
#include "adminpractice/determination.h"
#include "adminpractice/determinationform.h"
#include "adminpractice/personaledit.h"
#include "platform/ui/screenshot.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "tests/adminpractice/document_fixture.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>

using namespace acttest;
using namespace adminpractice;

namespace {

// Fixture of the determination tests. They work on DeterminationLogic over a case's card logic and
// read the result back from the case and its companion row after postBoth, while the last test
// goes through the real windows. What the fixture adds is the removal of the window openers
// afterwards.
class Determinations : public CaseDocumentTest {
protected:
    void TearDown() override
    {
        // One test registers openers that hold references to its local variables. Left registered,
        // they would reach variables that no longer exist when a later test opened a window of
        // that name.
        for (const char* w : {"TInput_organiz_form", "Tvibor_fio_ved_form", "TOpred_form"})
            unregisterWindowOpener(QString::fromLatin1(w));
        CaseDocumentTest::TearDown();
    }
};

// Runs each of the five kinds twice, with its dates empty and with them already set. For kind 3
// both OP_DAT_V3_1 and OP_DAT_V3 become 2015-03-09 when empty, and both stay 2014-04-02 when they
// were there.
TEST_F(Determinations, AnEmptyDeterminationGetsTodayAndAnExistingOneKeepsItsDates)
{
    // The day is passed to show, so the dates expected do not depend on the day the test is run.
    const QDate today(2015, 3, 9);
    const QDate earlier(2014, 4, 2);
    struct Case {
        int tag;
        QStringList dates;
    };
    const Case cases[] = {{1, {"OP_DAT_V1"}},
                          {2, {"OP_DAT_V2"}},
                          {3, {"OP_DAT_V3_1", "OP_DAT_V3"}},
                          {4, {"OP_DAT_V4"}},
                          {5, {"OP_DAT_V5"}}};
    for (const Case& k : cases) {
        for (bool existing : {false, true}) {
            SCOPED_TRACE(QStringLiteral("kind %1 existing %2").arg(k.tag).arg(existing).toStdString());
            const int c = addCase({.codN = 46});
            if (existing)
                for (const QString& f : k.dates)
                    exec(QStringLiteral("update OB_ADMPR set %1=:D where UNI=:U").arg(f),
                         {{QStringLiteral("D"), earlier}, {QStringLiteral("U"), c}});
            auto card = on(c);
            DeterminationLogic d(*card, k.tag);
            d.show(today);
            // The dates are set in the card's datasets, so they are posted before the stored case
            // is read.
            postBoth(*card);
            for (const QString& f : k.dates)
                EXPECT_EQ(caseValue(c, f.toLatin1().constData()).toDate(), existing ? earlier : today) << f.toStdString();
            // no other kind's date is touched
            for (const QString& f : {QStringLiteral("OP_DAT_V1"), QStringLiteral("OP_DAT_V5")})
                if (!k.dates.contains(f))
                    EXPECT_TRUE(caseValue(c, f.toLatin1().constData()).isNull()) << f.toStdString();
        }
    }
    EXPECT_TRUE(questions().isEmpty()); // article 46: no court question
}

// Deletes kind 3 once with the question declined and once confirmed. The answer is also the value
// expected from the call and the value expected of isNull for both dates.
TEST_F(Determinations, DeletingClearsOnlyTheDatesOfIssue)
{
    for (bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "confirmed" : "declined");
        const int c = addCase({});
        // The date of kind 4 is set as well, as a neighbour that must survive the deletion of kind
        // 3.
        exec(QStringLiteral("update OB_ADMPR set OP_DAT_V3='2014-05-01', OP_DAT_V3_1='2014-04-20', "
                            "OP_DAT_V4='2014-04-21' where UNI=:U"),
             {{QStringLiteral("U"), c}});
        exec(QStringLiteral("update OB_ADMDELO set MEMO4='Обстоятельства', OP_AGS_VEDOM='Мировой суд', "
                            "OP_DAT_COPY3='2014-04-22', AGS_VEDOM_UNI=7 where COD=:U"),
             {{QStringLiteral("U"), c}});
        auto card = on(c);
        DeterminationLogic d(*card, 3);
        messages().said.clear();
        answer({yes});
        EXPECT_EQ(d.deleteDetermination(), yes);
        postBoth(*card);
        EXPECT_EQ(questions(), QStringList{kDeleteDetermination});
        EXPECT_EQ(caseValue(c, "OP_DAT_V3").isNull(), yes);
        EXPECT_EQ(caseValue(c, "OP_DAT_V3_1").isNull(), yes);
        EXPECT_EQ(caseValue(c, "OP_DAT_V4").toDate(), QDate(2014, 4, 21));
        // The text, the authority, its number and the date of the copy stay whichever answer was
        // given: deletion takes back the issue and keeps what was written.
        EXPECT_EQ(companionValue(c, "MEMO4").toString(), QStringLiteral("Обстоятельства"));
        EXPECT_EQ(companionValue(c, "OP_AGS_VEDOM").toString(), QStringLiteral("Мировой суд"));
        EXPECT_EQ(companionValue(c, "OP_DAT_COPY3").toDate(), QDate(2014, 4, 22));
        EXPECT_EQ(companionValue(c, "AGS_VEDOM_UNI").toInt(), 7);
    }
}

// The question comes when three things hold: kind 1 or 4, article 5 or 75, and a TIP_O that is not
// already 10, 11 or 12. Accepting sets TIP_O to 10, so {4, 1, 75} ends at 10, while {4, 9, 75}
// declined stays at 9.
TEST_F(Determinations, TheCourtQuestionForArticlesFiveAndSeventyFive)
{
    struct Case {
        const char* name;
        int tag, tipO, codN;
        bool asked;
        bool answer;
        int kindAfter;
    };
    const Case cases[] = {
        {"article 5, accepted", 1, 9, 5, true, true, 10},
        {"article 75, declined", 4, 9, 75, true, false, 9},
        {"article 75 on the transfer, accepted", 4, 1, 75, true, true, 10},
        {"already a court's case 10", 1, 10, 5, false, false, 10},
        {"already 11", 1, 11, 75, false, false, 11},
        {"already 12", 4, 12, 5, false, false, 12},
        {"another article", 1, 9, 46, false, false, 9},
        {"a kind that asks nothing", 2, 9, 5, false, false, 9},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const int c = addCase({.tipO = k.tipO, .codN = k.codN});
        auto card = on(c);
        messages().said.clear();
        // An answer is prepared only for the rows that expect the question, and the list of
        // questions is compared exactly below, so an extra question fails the test too.
        if (k.asked)
            answer({k.answer});
        DeterminationLogic d(*card, k.tag);
        d.show();
        postBoth(*card);
        EXPECT_EQ(questions(), k.asked ? QStringList{kCourtQuestion} : QStringList{});
        // Looks at the caption and icon of the question where it was asked. In the other rows the
        // loop finds nothing, and the comparison above has already shown that there was no
        // question.
        for (const ui::Said& s : messages().said)
            if (s.text == kCourtQuestion) {
                EXPECT_EQ(s.caption, QStringLiteral("Внимание!!!"));
                EXPECT_EQ(int(s.icon), int(ui::Icon::Information));
            }
        EXPECT_EQ(caseValue(c, "TIP_O").toInt(), k.kindAfter);
    }
}

TEST_F(Determinations, TheHearingAuthorityAndItsOfficialComeFromTheAuthoritiesWindows)
{
    const int c = addCase({});
    auto card = on(c);
    DeterminationLogic d(*card, 3);
    QVariantMap officialAsked;
    int officialOpened = 0;
    // An opener returns its choice through the WindowChoice found in the context, as a result and
    // a row of named values. The logic reads the row only by those names, so they must match the
    // columns it asks for.
    registerWindowOpener(QStringLiteral("TInput_organiz_form"), [](const OpenContext& ctx) {
        EXPECT_EQ(ctx.formTag, 1);
        WindowChoice* choice = choiceOf(ctx);
        ASSERT_NE(choice, nullptr);
        choice->result = kChosen;
        choice->row = {{QStringLiteral("UNI"), 31},
                       {QStringLiteral("ID_RAION"), kOwn},
                       {QStringLiteral("FULL_NAME"), QStringLiteral("Мировой судья судебного участка № 2")},
                       {QStringLiteral("ADR"), QStringLiteral("ул. Красная, 5")}};
    });
    registerWindowOpener(QStringLiteral("Tvibor_fio_ved_form"), [&](const OpenContext& ctx) {
        // The count shows that the refusal below happens before the window is opened, and the
        // options are kept to see which authority was asked for.
        ++officialOpened;
        officialAsked = ctx.options;
        WindowChoice* choice = choiceOf(ctx);
        ASSERT_NE(choice, nullptr);
        choice->result = kChosen;
        choice->row = {{QStringLiteral("FIO"), QStringLiteral("Судья Сидоров П.П.")}};
    });

    // no authority yet: the official is refused
    d.chooseOfficial();
    EXPECT_EQ(messages().captioned(ui::MessageKind::Information), QStringList{QStringLiteral("Внимание: ") + kChooseAuthority});
    EXPECT_EQ(officialOpened, 0);

    d.chooseAuthority();
    d.chooseOfficial();
    postBoth(*card);
    EXPECT_EQ(companionValue(c, "OP_AGS_VEDOM").toString(), QStringLiteral("Мировой судья судебного участка № 2"));
    EXPECT_EQ(companionValue(c, "MEST_RASSM_ADR").toString(), QStringLiteral("ул. Красная, 5"));
    EXPECT_EQ(companionValue(c, "AGS_VEDOM_UNI").toInt(), 31);
    EXPECT_EQ(companionValue(c, "OP_AGS_FIO_VED").toString(), QStringLiteral("Судья Сидоров П.П."));
    // The officials window must be limited to the authority just chosen, so it gets the
    // authority's number 31 together with its ID_RAION.
    EXPECT_EQ(officialAsked.value(kAuthorityOption).toInt(), 31);
    EXPECT_EQ(officialAsked.value(kAuthorityRaionOption).toInt(), kOwn);

    // "В ОНД": the own department by the case's inspector; the authority's number stays
    exec(QStringLiteral("update DISP_RAION set NAME='ОНД Центрального района', ADRES='ул. Мира, 1' where COD=:R"),
         {{QStringLiteral("R"), kOwn}});
    d.ownDepartment();
    postBoth(*card);
    EXPECT_EQ(companionValue(c, "OP_AGS_VEDOM").toString(), QStringLiteral("ОНД Центрального района"));
    EXPECT_EQ(companionValue(c, "MEST_RASSM_ADR").toString(), QStringLiteral("ул. Мира, 1"));
    EXPECT_EQ(companionValue(c, "OP_AGS_FIO_VED").toString(), kInspector);
    EXPECT_EQ(companionValue(c, "AGS_VEDOM_UNI").toInt(), 31);

    // a window closed without a choice changes nothing
    registerWindowOpener(QStringLiteral("TInput_organiz_form"), [](const OpenContext&) {});
    d.chooseAuthority();
    postBoth(*card);
    EXPECT_EQ(companionValue(c, "AGS_VEDOM_UNI").toInt(), 31);
}

// Opens the determination window from the card's own document buttons for four kinds. The checks
// run in the dialog's handler while the window is up, and the stored date is read after the card's
// click has returned.
TEST_F(Determinations, TheWindowShowsTheTabOfItsKindWithPersonalDataMasked)
{
    registerCaseDocumentWindows();
    struct Case {
        int tag;
        QString liso;
        bool authority;
    };
    const Case cases[] = {{1, QStringLiteral("Юридическое лицо"), false},
                          {3, QStringLiteral("Гражданское лицо"), true},
                          {4, QStringLiteral("Должностное лицо"), true},
                          {5, QStringLiteral("Юридическое лицо"), false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.tag);
        const int c = addCase({.liso = k.liso});
        exec(QStringLiteral("update OB_ADMPR set NAK_NAME='Иван', MEST_J='ул. Садовая, 3' where UNI=:U"),
             {{QStringLiteral("U"), c}});
        Global.Tag = 10;
        TADM_DELO cardWindow;
        ASSERT_TRUE(cardWindow.logic().cases().locate(QStringLiteral("UNI"), c));
        bool shown = false;
        messages().dialogs.push_back([&](QDialog* dlg) {
            shown = true;
            auto* w = qobject_cast<TOpred_form*>(dlg);
            EXPECT_NE(w, nullptr);
            // EXPECT does not stop the handler, so it leaves here before the null pointer is used.
            if (!w)
                return int(QDialog::Rejected);
            w->show();
            EXPECT_EQ(w->PageControl1->count(), 1);
            EXPECT_EQ(w->PageControl1->tabText(0), DeterminationLogic::tabCaption(k.tag));
            EXPECT_EQ(w->findChild<QPushButton*>(QStringLiteral("BtnAuthority")) != nullptr, k.authority);
            // The button for the own department belongs to kind 3 alone, while the button for the
            // authority is on kinds 3 and 4.
            EXPECT_EQ(w->findChild<QPushButton*>(QStringLiteral("BtnOwnDepartment")) != nullptr, k.tag == 3);
            const bool legal = k.liso == u"Юридическое лицо";
            // Just one of the two panels is created, by the kind of person in the case, and the
            // pointer to the other stays null.
            EXPECT_EQ(w->PanelUL != nullptr, legal);
            EXPECT_EQ(w->PanelFL != nullptr, !legal);
            EXPECT_EQ(w->LabelPersonal->text(), kPersonalDataHint);
            if (!legal) {
                auto* name = w->findChild<PersonalEdit*>(QStringLiteral("DBEditNAK_NAME"));
                EXPECT_NE(name, nullptr);
                if (name) {
                    // The box keeps the real name in text and only changes what it draws, so
                    // saving is not affected by the stars.
                    EXPECT_EQ(name->text(), QStringLiteral("Иван"));
                    EXPECT_EQ(name->shownText(), QStringLiteral("****"));
                    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                                      Qt::LeftButton, Qt::NoModifier);
                    // sendEvent delivers at once and does not take ownership, so an event on the
                    // stack is enough, and its effect can be checked on the next line.
                    QApplication::sendEvent(name, &press);
                    EXPECT_EQ(name->shownText(), QStringLiteral("Иван"));
                    // The press uncovers the name and leaves the cursor after its last letter,
                    // position 4 for a name of four letters, although the click was near the left
                    // edge.
                    EXPECT_EQ(name->cursorPosition(), 4);
                    QFocusEvent out(QEvent::FocusOut);
                    // Leaving the box covers the name again. The event is sent directly, so this
                    // does not depend on the window really having the focus.
                    QApplication::sendEvent(name, &out);
                    EXPECT_EQ(name->shownText(), QStringLiteral("****"));
                }
                // the surname shows in clear
                auto* surname = w->findChild<QLineEdit*>(QStringLiteral("DBEditFIO_NAK"));
                EXPECT_TRUE(surname && !qobject_cast<PersonalEdit*>(surname));
            }
            ui::saveScreenshot(w, picture(QStringLiteral("determination_%1.png").arg(k.tag)));
            return int(QDialog::Accepted);
        });
        messages().said.clear();
        answer({true}); // "... ОТСУТСТВУЕТ Ввести НОВУЮ ЗАПИСЬ ?"
        // The button is looked up by name for the kind: 1, 3 and 4 have their own, and what
        // remains, kind 5, takes the last. Going through the card's click also covers its question
        // and its posting.
        cardWindow.documentClick(cardWindow.documentButtons.value(
            k.tag == 1 ? QStringLiteral("btnOpredVozb")
                       : k.tag == 3 ? QStringLiteral("btnOprRasm")
                                    : k.tag == 4 ? QStringLiteral("btnOpredPered") : QStringLiteral("btnExpertiz")));
        EXPECT_TRUE(shown);
        messages().dialogs.clear();
        // the card posted the determination's date of issue
        EXPECT_EQ(caseValue(c, DeterminationLogic::issueDates(k.tag).first().toLatin1().constData()).toDate(),
                  QDate::currentDate());
    }
}

} // namespace
