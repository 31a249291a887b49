/*
 * Drives the organisation card window through its public widgets and handlers, over a database
 * that the environment object sets up. Tests that build the form themselves create the environment
 * first, then the form, set the tag that chooses the window's mode, and only then show it. The
 * picker and main window tests let the program create the dialog and queue a function that plays
 * the user in it. Results are read from the widgets, from the messages the environment collected
 * and, for stored values, through a query of the environment's own.
 */
#include "organisations/orgregisterform.h"

#include "platform/ui/datasetmodel.h"
#include "platform/ui/debounce.h"
#include "platform/ui/screenshot.h"
#include "shell/datamodule.h"
#include "shell/mainlogic.h"
#include "tests/platform/ui/closewindow.h"
#include "tests/organisations/orgfixture.h"
#include "tests/platform/ui/typetext.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using namespace orgs;
using namespace orgtest;
using ui::MessageKind;

namespace {

// The Base role is the fill behind a box's text, so it tells the grey of a read-only box and the
// pink of a refused one from the ordinary colour.
QColor base(QWidget* w) { return w->palette().color(QPalette::Base); }

// What the user types: the text and the typing signal the bindings listen to.
void type(QLineEdit* e, const QString& text)
{
    // setText() does not emit textEdited, which Qt keeps for the user's own edits, so the signal
    // is raised by hand, after the text is in the box for its listeners to read.
    e->setText(text);
    emit e->textEdited(text);
}

QStringList gridNames(Turidit_org_form& f)
{
    QStringList out;
    QAbstractItemModel* m = f.DBGrid1->model();
    // rowCount() covers only the rows fetched so far; without this loop a name further down would
    // look missing.
    while (m->canFetchMore({}))
        m->fetchMore({});
    for (int i = 0; i < m->rowCount(); ++i)
        out << m->index(i, 0).data().toString();
    return out;
}

TEST(OrgRegisterForm, RegisterWindowOverTheRegister)
{
    OrgEnv e;
    Turidit_org_form f;
    // The tag decides what the window offers: under kRegister BitBtn4 stays hidden, while the
    // picker test sees it under kTerritory.
    f.setTag(kRegister);
    f.show();
    EXPECT_EQ(f.objectName(), QStringLiteral("Turidit_org_form"));
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Реестр ЮЛ/ИП"));
    EXPECT_FALSE(f.BitBtn4->isVisible());
    EXPECT_FALSE(f.BitBtn6->isVisible());
    EXPECT_TRUE(f.BitBtn1->isVisible());
    const QStringList names = gridNames(f);
    EXPECT_TRUE(names.contains(QStringLiteral("ООО \"Пожтехмонтаж\"")));
    EXPECT_FALSE(names.contains(QStringLiteral("нет организации")));
    EXPECT_EQ(f.DBGrid1->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Наименование"));

    // The current row fills the detail panel; another user's row is read-only and grey.
    ASSERT_TRUE(f.logic().org().locate(QStringLiteral("COD"), kArtagnan));
    // No handler is called between locate() and these checks, so the panel has to follow the data
    // set's current row by itself.
    EXPECT_EQ(f.EditINN->text(), OrgEnv::innOf(kArtagnan));
    EXPECT_TRUE(f.DBEditNAME->isReadOnly());
    EXPECT_EQ(base(f.DBEditNAME), QColor(0xE1, 0xE1, 0xE1));
    EXPECT_FALSE(f.BitBtn2->isEnabled());
    EXPECT_FALSE(f.DBEditNAIM_BANK->isReadOnly()); // the bank stays writable

    ASSERT_TRUE(f.logic().org().locate(QStringLiteral("COD"), kMontazh));
    EXPECT_FALSE(f.DBEditNAME->isReadOnly());
    EXPECT_TRUE(f.BitBtn2->isEnabled());
    // The licence grid follows the current organisation as well.
    EXPECT_EQ(f.DBGridLicences->model()->rowCount(), 2);

    // The detail panel folds away and back.
    f.Panel6Click();
    EXPECT_FALSE(f.PanelDetail->isVisible());
    EXPECT_EQ(f.Panel6->text(), kShowDetails);
    // The same handler folds and unfolds, and the caption names what the next click will do.
    f.Panel6Click();
    EXPECT_TRUE(f.PanelDetail->isVisible());
    EXPECT_EQ(f.Panel6->text(), kHideDetails);
}

TEST(OrgRegisterForm, FitsItsSizeOverTheDemoData)
{
    testing_support::AppEnv env;
    env.startDataModule();
    OrgEnv::login(testing_support::AppEnv::kInspectorPassword);
    Turidit_org_form f;
    f.setTag(kRegister);
    f.resize(1280, 900);
    f.show();
    // Lets the pending layout work run, so that the sizes checked are final; contents with a
    // larger minimum would have pushed the window past 1280 by 900.
    QCoreApplication::processEvents();
    EXPECT_LE(f.width(), 1280);
    EXPECT_LE(f.height(), 900);
    EXPECT_GE(f.DBGrid1->model()->rowCount(), 10);
    EXPECT_TRUE(f.PanelDetail->isEnabled());
    EXPECT_FALSE(f.EditINN->text().isEmpty());
    EXPECT_TRUE(ui::saveScreenshot(&f, env.root() + QStringLiteral("/org_register.png")));
}

TEST(OrgRegisterForm, SearchTextWaitsForTheTypingToStop)
{
    OrgEnv e;
    Turidit_org_form f;
    f.setTag(kRegister);
    f.show();
    // The lower-case text must find the capitalised name, and its apostrophe must reach the query
    // as part of the text and not as the end of a literal.
    type(f.Edit1, QStringLiteral("д'арт"));
    EXPECT_TRUE(f.Timer1->pending());
    EXPECT_EQ(f.Timer1->interval(), 500);
    // Runs the waiting search at once, which spares the test the half second.
    f.Timer1->flush();
    EXPECT_EQ(gridNames(f), QStringList{QStringLiteral("ООО \"Д'Артаньян\"")});
    // Another mode clears the text and lists everything again.
    f.ComboBox1->setCurrentIndex(int(SearchMode::Inn));
    // Called by hand because setCurrentIndex() does not emit activated, the signal of a user's own
    // choice.
    f.ComboBox1Change();
    EXPECT_TRUE(f.Edit1->text().isEmpty());
    EXPECT_GT(gridNames(f).size(), 5);
    EXPECT_TRUE(e.messages().texts(MessageKind::Error).isEmpty());
}

TEST(OrgRegisterForm, InnBoxRefusesWrongNumbersAndBlocksNavigation)
{
    OrgEnv e;
    Turidit_org_form f;
    f.setTag(kRegister);
    f.show();
    f.BitBtn1Click();
    // The rest of the test fills in this new row, so it stops here if the insert did not begin.
    ASSERT_EQ(f.logic().org().state(), db::DataSetState::Insert);
    // The code is read while the row is still being inserted and is needed later to find the
    // stored row.
    const int cod = f.logic().org().value(QStringLiteral("COD")).toInt();
    type(f.DBEditNAME, QStringLiteral("ООО \"Ромашка\""));
    f.DBEditNAMEExit();

    // Nine digits go in and a tenth, the check digit, comes back at index 9.
    QString wrong = validInn(QStringLiteral("760100077"));
    // Adding 3 modulo 10 gives a different digit whatever the right one is: 8 becomes 1.
    wrong[9] = QChar(u'0' + (wrong[9].digitValue() + 3) % 10);
    f.EditINN->setText(wrong);
    f.EditINNExit();
    EXPECT_EQ(e.messages().captioned(MessageKind::Information), QStringList{QStringLiteral("Внимание!: ") + kInnInvalid});
    EXPECT_EQ(base(f.EditINN), QColor(0xFF, 0xCC, 0xCC));
    // While the INN is refused, the controls that would start another row, search or move to
    // another row are locked, so the faulty card cannot be left behind.
    for (QWidget* w : std::initializer_list<QWidget*>{f.BitBtn1, f.Edit1, f.DBGrid1, f.ComboBox1})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();

    const QString inn = validInn(QStringLiteral("760100077"));
    f.EditINN->setText(inn);
    f.EditINNExit();
    // Still the one message of the wrong number; the good one adds none.
    EXPECT_EQ(e.messages().texts(MessageKind::Information).size(), 1);
    for (QWidget* w : std::initializer_list<QWidget*>{f.BitBtn1, f.Edit1, f.DBGrid1, f.ComboBox1})
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_NE(base(f.EditINN), QColor(0xFF, 0xCC, 0xCC));
    // Read before the form is closed: leaving the box with a good INN must have stored the name
    // and the number already.
    EXPECT_EQ(e.otherConnection(QStringLiteral("select NAME || '|' || INN from OB_ORGANIZ where COD=:C"), {{"C", cod}})
                  .toString(),
              QStringLiteral("ООО \"Ромашка\"|") + inn);
    f.BitBtn3Click();
    EXPECT_FALSE(f.isVisible());
}

// An INN typed into the card is stored when the card is closed with the
// cursor still in its box, by the close button (as the window manager's
// close and Alt+F4) or Esc, with the name typed before; one the INN's check
// refuses keeps the card open with the message, and closing it again asks,
// as a faulty record does.
TEST(OrgRegisterForm, AnInnTypedIsStoredWhenTheCardIsClosedFromItsBox)
{
    OrgEnv e;
    const auto stored = [&] {
        return e.otherConnection(QStringLiteral("select NAME || '|' || INN from OB_ORGANIZ where COD=:C"),
                                 {{"C", kMontazh}})
            .toString();
    };
    // The card up on the organisation, the text typed over a box's whole text.
    const auto open = [](Turidit_org_form& f) {
        f.setTag(kRegister);
        f.show();
        f.activateWindow();
        // Focus and focusWidget() need an active window, so a window that does not become active
        // ends the test at the caller's ASSERT_TRUE before anything is typed.
        return QTest::qWaitForWindowActive(&f) && f.logic().org().locate(QStringLiteral("COD"), kMontazh);
    };
    const auto typeOver = [](QLineEdit* box, const QString& text) {
        box->setFocus();
        // With the old text selected, typing replaces it instead of adding to it.
        box->selectAll();
        typeText(box, text);
    };
    int n = 0;
    for (bool esc : {false, true}) {
        SCOPED_TRACE(esc ? "Esc" : "close button");
        // Each round has its own number and name, from 760100081 and then 760100082, so a value
        // left by the first round cannot pass for the second. The name below relies on n being
        // raised here.
        const QString inn = validInn(QStringLiteral("76010008") + QString::number(++n));
        const QString name = QStringLiteral("ООО \"Монтаж-%1\"").arg(n);
        {
            // The block destroys this form before another one reads the row back.
            Turidit_org_form f;
            ASSERT_TRUE(open(f));
            typeOver(f.DBEditNAME, name);
            typeOver(f.EditINN, inn); // the name is left
            if (esc)
                QTest::keyClick(f.EditINN, Qt::Key_Escape);
            else
                closeByTitleBar(&f);
            QCoreApplication::processEvents();
            EXPECT_FALSE(f.isVisible());
        }
        EXPECT_EQ(stored(), name + QLatin1Char('|') + inn);
        Turidit_org_form again;
        again.setTag(kRegister);
        again.show();
        ASSERT_TRUE(again.logic().org().locate(QStringLiteral("COD"), kMontazh));
        EXPECT_EQ(again.EditINN->text(), inn);
    }
    EXPECT_TRUE(e.messages().said.isEmpty());

    // Refused by its check: the card stays open with the message; closed
    // again, "Вернуться для исправления?" — no: closed, the INN stored kept.
    const QString kept = stored();
    // The stem ends in 89, so this number also differs from the two already stored.
    QString wrong = validInn(QStringLiteral("760100089"));
    wrong[9] = QChar(u'0' + (wrong[9].digitValue() + 3) % 10);
    Turidit_org_form f;
    ASSERT_TRUE(open(f));
    typeOver(f.EditINN, wrong);
    closeByTitleBar(&f);
    QCoreApplication::processEvents();
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(e.messages().captioned(MessageKind::Information), QStringList{QStringLiteral("Внимание!: ") + kInnInvalid});
    // The cursor is back in the refused box, ready for the correction.
    EXPECT_EQ(QApplication::focusWidget(), f.EditINN);
    EXPECT_TRUE(e.messages().texts(MessageKind::Question).isEmpty());
    // The first close gave only the message; this second one is what brings the question.
    closeByTitleBar(&f);
    QCoreApplication::processEvents();
    EXPECT_EQ(e.messages().texts(MessageKind::Question), QStringList{kRecordHasErrors});
    EXPECT_EQ(e.messages().texts(MessageKind::Information).size(), 1);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(stored(), kept);
}

TEST(OrgRegisterForm, BaseRowRefusesTypingIntoItsInn)
{
    OrgEnv e;
    e.login(testing_support::AppEnv::kAdminPassword);
    Turidit_org_form f;
    f.setTag(kTerritory);
    f.show();
    ASSERT_TRUE(f.logic().org().locate(QStringLiteral("COD"), 0));
    // The key event goes straight to the box, so neither focus nor an active window is needed, and
    // sendEvent() returns only once it has been handled.
    QKeyEvent key(QEvent::KeyPress, Qt::Key_7, Qt::NoModifier, QStringLiteral("7"));
    QCoreApplication::sendEvent(f.EditINN, &key);
    EXPECT_EQ(e.messages().texts(MessageKind::Spravka), QStringList{kBaseInnLocked});
    EXPECT_TRUE(f.EditINN->text().isEmpty());
    EXPECT_FALSE(f.DBEditNAME->isEnabled());
    EXPECT_FALSE(f.BitBtn2->isEnabled());
}

TEST(OrgRegisterForm, PickerWritesIntoTheCallersRowAndRaisesItsTag)
{
    OrgEnv e;
    e.exec(QStringLiteral("insert into OB_TERRITORY (ID_RAION, UNI, NAME, VID) values (123001, 990001, 'Промзона', 1)"));
    db::Dataset& terr = DataModule1->ds(QStringLiteral("OB_TERRITORY"));
    // Closed before its query changes, then opened on the single row that the picker is to write
    // into.
    terr.close();
    terr.setSelectSql(QStringLiteral("select * from OB_TERRITORY where ID_RAION=123001 and UNI=990001"));
    terr.open();
    const QString inn = OrgEnv::innOf(kZveroboy);

    // "Выход": the caller's row and the context stay as they were.
    e.messages().dialogs.push_back([&](QDialog* d) {
        // Plays the user in the modal dialog and hands back its result; it shows the form itself,
        // as the visibility checks need.
        auto* f = qobject_cast<Turidit_org_form*>(d);
        f->show();
        EXPECT_EQ(f->ComboBox1->currentIndex(), int(SearchMode::Inn));
        EXPECT_EQ(f->Edit1->text(), inn);
        EXPECT_EQ(gridNames(*f), QStringList{QStringLiteral("Общество с ограниченной ответственностью \"Зверобой-Север\"")});
        EXPECT_TRUE(f->BitBtn4->isVisible());
        EXPECT_FALSE(f->BitBtn6->isVisible());
        f->BitBtn3->click();
        return f->result();
    });
    // The tag coming back unraised tells the caller that nothing was chosen.
    EXPECT_EQ(ShowOrganisationPicker(kTerritory, inn), kTerritory);
    EXPECT_FALSE(terr.editing());
    EXPECT_TRUE(terr.value(QStringLiteral("INN")).isNull());

    // "Выбрать" (a double click does the same).
    e.messages().dialogs.push_back([&](QDialog* d) {
        auto* f = qobject_cast<Turidit_org_form*>(d);
        f->show();
        f->DBGrid1DblClick();
        return f->result();
    });
    EXPECT_EQ(ShowOrganisationPicker(kTerritory, inn), kTerritory + kPickedRaise);
    // The picked INN is only put into the row, which stays in edit; posting or cancelling is left
    // to the caller.
    EXPECT_EQ(terr.state(), db::DataSetState::Edit);
    EXPECT_EQ(terr.value(QStringLiteral("INN")).toString(), inn);
    terr.cancel();
}

TEST(OrgRegisterForm, MainWindowOpensTheRegister)
{
    OrgEnv e;
    registerOrganisationWindows();
    ASSERT_TRUE(hasWindowOpener(QStringLiteral("Turidit_org_form")));
    // Both start at values the checks below refuse, so a dialog function that did not run fails
    // the test.
    int tag = -1;
    bool chooseShown = true;
    e.messages().dialogs.push_back([&](QDialog* d) {
        auto* f = qobject_cast<Turidit_org_form*>(d);
        f->show();
        tag = f->Tag();
        chooseShown = f->BitBtn4->isVisible();
        f->reject();
        return f->result();
    });
    OpenContext ctx;
    ctx.caption = QStringLiteral("Реестр ЮЛ");
    ctx.formTag = kRegister;
    // True means that the window was opened; the dialog itself was rejected.
    EXPECT_TRUE(openWindow(QStringLiteral("Turidit_org_form"), ctx));
    EXPECT_EQ(tag, kRegister);
    EXPECT_FALSE(chooseShown);
    // Takes the opener out again, so that later tests do not find it registered.
    unregisterWindowOpener(QStringLiteral("Turidit_org_form"));
}

} // namespace
