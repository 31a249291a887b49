// The object card: what it shows, its required fields, its address entry,
// the context it hands to the record windows it opens, and its pictures.
#include "documents/datamodule3.h"
#include "documents/print.h"
#include "objects/kindpicker.h"
#include "objects/objectcard.h"
#include "organisations/orgregister.h"
#include "organisations/orgregisterform.h"
#include "platform/db/statement.h"
#include "platform/ui/binder.h"
#include "platform/ui/screenshot.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "shell/mainlogic.h"
#include "shell/pickers.h"
#include "tests/objects/objfixture.h"
#include "tests/platform/ui/typetext.h"
#include "tests/support/searchtexts.h"
#include "tests/platform/ui/typetext.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QToolButton>
#include <QPushButton>
#include <QTest>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>

using namespace objtest;
using objects::Launcher;
using objects::ObjectCardLogic;
using objects::TKOD_FORM;
using objects::UpperPage;

namespace {

class ObjectCard : public ObjectsTest {
protected:
    void TearDown() override
    {
        // The openers hold a pointer to this fixture and must not outlive it. A test that
        // registers a window by other means adds its class to registered_ to have it removed here
        // too.
        for (const QString& c : registered_)
            unregisterWindowOpener(c);
        ObjectsTest::TearDown();
    }

    // A record window's opener as the later windows will be: it records the
    // context it ran in, fills its dataset for the card's object and lets the
    // card's rule decide.
    struct Seen {
        // The numbers start at -1 so that a window that never ran is not mistaken for one that ran
        // with 0, a value the supervision type really takes.
        int tag = -1;
        int typNadzor = -1;
        int idPrOb = -1;
        bool myFlag = false;
        int pprUni = -1;
        OpenContext ctx;
        bool shown = false;
        bool appended = false;
        int runs = 0;
    };
    // The reference returned stays valid for the whole test, because seen_ shares the ownership of
    // the notes. A second run overwrites the context but adds to runs, and shown and appended are
    // never set back to false here: a test that launches again and checks them must clear them
    // itself.
    Seen& fakeWindow(const QString& formClass, const std::function<void(db::Dataset&)>& fill = {})
    {
        auto seen = std::make_shared<Seen>();
        seen_.push_back(seen);
        registered_ << formClass;
        registerWindowOpener(formClass, [this, seen, fill](const OpenContext& ctx) {
            // The global values are copied while the opener runs. Afterwards it would be too late,
            // as the launcher puts Tag and typ_nadzor back.
            seen->runs++;
            seen->tag = Global.Tag;
            seen->typNadzor = Global.typ_nadzor;
            seen->idPrOb = Global.ID_PR_OB;
            seen->myFlag = Global.my_flag;
            seen->pprUni = Global.ppr_result_uni;
            seen->ctx = ctx;
            const QString name = ctx.options.value(launch_option::kDataset).toString();
            // A launch without a dataset name passes a null dataset on, and the filling is
            // skipped.
            db::Dataset* ds = name.isEmpty() ? nullptr : &dm().ds(name);
            if (ds && fill)
                fill(*ds);
            QDialog window;
            window.setObjectName(ctx.formClass);
            // The answer to the dialog is queued before the launch, since the launch itself
            // decides whether the window is shown. When it is refused, the answer is taken off
            // again below; left there, it would be used up by the next dialog of the test.
            messages().dialogs.push_back([seen](QDialog*) {
                seen->shown = true;
                return int(QDialog::Accepted);
            });
            const bool shown = finishWindowLaunch(ctx, &window, ds, [seen] { seen->appended = true; });
            if (!shown)
                messages().dialogs.pop_back();
        });
        return *seen;
    }
    // Makes the dataset list the rows of the card's object, found by the department and the
    // object's COD_IDENT. The order by UNI defines which record is the last, the one a launch
    // makes current. The table name goes straight into the SQL, so it has to be a literal from the
    // test.
    void selectObjectRows(db::Dataset& ds, const QString& table)
    {
        ds.close();
        ds.setSelectSql(QStringLiteral("select * from ") + table +
                        QStringLiteral(" where ID_RAION=:R and COD_IDENT=:C order by UNI"));
        ds.setParam(QStringLiteral("R"), kOwn);
        ds.setParam(QStringLiteral("C"), dm().OBJ().field("COD_IDENT").asString());
        ds.open();
    }

    std::vector<std::shared_ptr<Seen>> seen_;
    QStringList registered_;
};

// ---------------------------------------------------------------- what it shows

TEST_F(ObjectCard, ShowsTheObjectWithItsNamesAndAddress)
{
    openObject(kSchool);
    TKOD_FORM card;
    EXPECT_EQ(card.objectName(), QStringLiteral("KOD_FORM"));
    EXPECT_EQ(card.windowTitle(), QStringLiteral("Карточка объекта"));
    // Without the button of the title bar the card is left through "Выход", where the required
    // fields are checked and the row is saved.
    EXPECT_FALSE(card.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(card.EditName->text(), QStringLiteral("Здание МБОУ СОШ № 47 (основной корпус)"));
    EXPECT_EQ(card.EditCodIdent->text(), kSchoolCode);
    EXPECT_EQ(card.EditKindName->text(), QStringLiteral("Общеобразовательные организации (школы, гимназии, лицеи)"));
    EXPECT_TRUE(card.EditOrg->text().startsWith(QStringLiteral("Муниципальное бюджетное общеобразовательное")));
    EXPECT_EQ(card.EditStreet->text(), QStringLiteral("40-ЛЕТИЯ ПОБЕДЫ"));
    EXPECT_EQ(card.ComboNpCod->currentText(), QStringLiteral("г.Краснодар"));
    EXPECT_EQ(card.ComboVedom->currentText(), QStringLiteral("Ф4.1"));
    EXPECT_TRUE(card.LabelVedomFull->text().startsWith(QStringLiteral("Здания общеобразовательных")));
    EXPECT_EQ(card.ComboKateg->currentText(), QStringLiteral("Объекты образования"));
    EXPECT_FALSE(card.ComboKateg->isEnabled());
    EXPECT_TRUE(card.CheckPodval->isChecked());
    // isHidden() tells the control's own state and works on a card that was never shown, where
    // isVisible() would be false for all of its controls.
    EXPECT_FALSE(card.FramePodval->isHidden());
    EXPECT_TRUE(card.CheckInfstroen->isChecked()); // the building has a description
    EXPECT_EQ(card.upperPage(), UpperPage::Identity);
    EXPECT_EQ(card.lowerPage(), objects::kPageEknd);
    // The lower pages follow the supervision boxes: the school is under ГПН alone, so the other
    // two pages are hidden until their box is ticked.
    EXPECT_TRUE(card.lowerPageVisible(objects::kPageGpn));
    EXPECT_FALSE(card.lowerPageVisible(objects::kPageGngo));
    EXPECT_FALSE(card.lowerPageVisible(objects::kPageChs));
    EXPECT_EQ(card.BtnWaterSupply->toolTip(), QStringLiteral("нет информации"));

    // Ticking "ГНГО" shows its page and puts the box in bold.
    card.CheckGNGO->click();
    EXPECT_EQ(dm().OBJ().field("NADZOR_GO").asString(), QStringLiteral("Y"));
    EXPECT_TRUE(card.lowerPageVisible(objects::kPageGngo));
    EXPECT_TRUE(card.CheckGNGO->font().bold());
    EXPECT_TRUE(card.CheckGPN->font().bold());
    EXPECT_FALSE(card.CheckCHS->font().bold());
}

TEST_F(ObjectCard, FromAnInspectionTheSupervisionPagesStayHidden)
{
    // Tag 15 is the context of an inspection. The factory has all three kinds of supervision, so
    // it is the context and not the object that hides the pages; with Tag 9 the same object shows
    // all three.
    Global.Tag = 15;
    openObject(kFactory); // supervised in all three
    TKOD_FORM card;
    for (int p : {objects::kPageGpn, objects::kPageGngo, objects::kPageChs})
        EXPECT_FALSE(card.lowerPageVisible(p)) << p;
    // Two clicks untick the box and tick it again, and even the second must not bring the page
    // back.
    card.CheckGNGO->click();
    card.CheckGNGO->click();
    EXPECT_FALSE(card.lowerPageVisible(objects::kPageGngo));
    Global.Tag = 9;
    openObject(kFactory);
    TKOD_FORM card2;
    for (int p : {objects::kPageGpn, objects::kPageGngo, objects::kPageChs})
        EXPECT_TRUE(card2.lowerPageVisible(p)) << p;
}

// ---------------------------------------------------------------- required fields

TEST_F(ObjectCard, TheRequiredFieldsAreCheckedInTheirOrderAndShowTheirControl)
{
    // One required field: a value that counts as empty, the upper page and the kind of lower page
    // its control is on, and the caption the message must name.
    struct Case {
        const char* field;
        QVariant empty;
        UpperPage upper;
        bool lower;
        const char* caption; // the card's caption of the field, named after the message
    };
    // Empty has several forms here: null, blanks alone in ETAG and OBJCT_NAME, and 0 in SOST_PODV,
    // which is required because the school has a basement.
    const std::vector<Case> cases{
        {"NP_COD", QVariant(), UpperPage::Building, false, "Нас. пункт"},
        {"PCHCOD_RW", QVariant(), UpperPage::Building, false, "ПЧ"},
        {"DIST_PCH", QVariant(), UpperPage::Building, false, "Расстояние до ПЧ(км)"},
        {"ETAG", QStringLiteral(" "), UpperPage::Building, false, "Этажность"},
        {"SOST_PODV", 0, UpperPage::Building, false, "Подвал: Состояние"}, // the basement is ticked
        {"OGNEST", QVariant(), UpperPage::Building, false, "Степень огнестойкости"},
        {"OBJCT_NAME", QStringLiteral("  "), UpperPage::Identity, false, "Наименование объекта"},
        {"COD_IDENT", QVariant(), UpperPage::Identity, false, "Вид объекта"},
        {"INSPEK", QVariant(), UpperPage::Identity, false, "Закрепленный инспектор"},
        {"VEDOM", QVariant(), UpperPage::Identity, false, "Классификация по ПО"},
        {"SOBSTV", QVariant(), UpperPage::Identity, true, "Форма собственности"},
        {"VID_ORG", QVariant(), UpperPage::Identity, true, "Организационно-правовая форма"},
        {"VID_ORGANIZ1", QVariant(), UpperPage::Identity, true, "Тип организации"},
        {"OWNER", QVariant(), UpperPage::Identity, true, "Собственность к объекту"},
        {"VID_OB", QVariant(), UpperPage::Identity, true, "Субъект предпринимательства"},
    };
    openObject(kSchool);
    TKOD_FORM card;
    // The card has to be complete at the start. Each case then empties a single field, and the
    // message can only be about that one.
    ASSERT_TRUE(card.logic().checkRequiredCardFields().ok);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        db::Dataset& obj = dm().OBJ();
        const QVariant saved = obj.value(QString::fromLatin1(c.field));
        obj.edit();
        obj.field(QString::fromLatin1(c.field)) = c.empty;
        // Starts from the opposite upper page, so that landing on the right one shows that the
        // check turned the page.
        card.showUpper(c.upper == UpperPage::Identity ? UpperPage::Building : UpperPage::Identity);
        messages().said.clear();
        // The row is saved first and the complaint comes after: the dataset is back in Browse
        // although the card was not left.
        card.exitCard();
        EXPECT_EQ(spravki(), QStringList{objects::kRequiredOnClose + QStringLiteral(" «") +
                                         QString::fromUtf8(c.caption) + QStringLiteral("»")});
        EXPECT_EQ(obj.state(), db::DataSetState::Browse); // saved all the same
        EXPECT_EQ(card.upperPage(), c.upper);
        EXPECT_EQ(card.lowerPage(), objects::kPageEknd);
        const objects::RequiredCheck check = card.logic().checkRequiredCardFields();
        EXPECT_EQ(check.field, QString::fromLatin1(c.field));
        EXPECT_EQ(check.lowerEknd, c.lower);
        EXPECT_NE(card.controlOf(check.field), nullptr);
        // The value is put back and posted, otherwise the next case would have two fields missing
        // and might report the earlier one.
        obj.edit();
        obj.field(QString::fromLatin1(c.field)) = saved;
        obj.post();
    }
    messages().said.clear();
    card.exitCard();
    EXPECT_TRUE(spravki().isEmpty());
    EXPECT_EQ(card.result(), QDialog::Accepted);
}

TEST_F(ObjectCard, ANewObjectCannotBeLeftIncompleteButAViewOnlyUserOrAnotherDepartmentMay)
{
    // A new object lacks nearly all the required fields, which shows their order: the settlement
    // is named first, and once it is given, "ПЧ".
    objects::appendNewObject(dm());
    {
        TKOD_FORM card;
        card.exitCard();
        EXPECT_EQ(spravki(), QStringList{objects::kRequiredOnClose + QStringLiteral(" «Нас. пункт»")});
        EXPECT_EQ(card.upperPage(), UpperPage::Building); // the settlement first
        EXPECT_EQ(card.controlOf(QStringLiteral("NP_COD")), card.ComboNpCod);
        // The row was saved by the check.
        EXPECT_EQ(count(QStringLiteral("select count(*) from OBJCT where ID_RAION=:R and OBJCT_COD=26"), {{"R", kOwn}}), 1);

        // Turning the lower pages is refused the same way.
        messages().said.clear();
        // Turning the page runs the same check as leaving does, with another text, and a refusal
        // puts the pages back on the first one.
        card.PageControl->setCurrentIndex(objects::kPageGpn);
        EXPECT_EQ(spravki(), QStringList{objects::kRequiredItemMissing + QStringLiteral(" «Нас. пункт»")});
        EXPECT_EQ(card.lowerPage(), objects::kPageEknd);
        // The settlement given, the message names the next field missing.
        dm().OBJ().edit();
        dm().OBJ().field(QStringLiteral("NP_COD")) = 1;
        messages().said.clear();
        card.PageControl->setCurrentIndex(objects::kPageGpn);
        EXPECT_EQ(spravki(), QStringList{objects::kRequiredItemMissing + QStringLiteral(" «ПЧ»")});
        EXPECT_EQ(card.lowerPage(), objects::kPageEknd);

        // The flag of a user who may only view lifts the check: the same incomplete object lets
        // the pages turn and the card close.
        Global.Flags_karta_zemk = 1;
        messages().said.clear();
        card.PageControl->setCurrentIndex(objects::kPageGpn);
        EXPECT_TRUE(spravki().isEmpty());
        EXPECT_EQ(card.lowerPage(), objects::kPageGpn);
        card.exitCard();
        EXPECT_EQ(card.result(), QDialog::Accepted);
        Global.Flags_karta_zemk = 0;
    }
    // The neighbour's object has nothing but a name, so the required fields are missing here too.
    // It still closes without a message, because it belongs to another department, and the
    // telephone typed is saved.
    exec(QStringLiteral("insert into OBJCT (ID_RAION, OBJCT_COD, OBJCT_NAME) values (:R, 5, 'Объект соседей')"),
         {{"R", kNeighbour}});
    openObject(5, kNeighbour);
    TKOD_FORM other;
    messages().said.clear();
    dm().OBJ().edit();
    dm().OBJ().field("TELEFON") = QStringLiteral("22-33-44");
    other.exitCard();
    EXPECT_TRUE(spravki().isEmpty());
    EXPECT_EQ(other.result(), QDialog::Accepted);
    EXPECT_EQ(value(QStringLiteral("select TELEFON from OBJCT where ID_RAION=:R and OBJCT_COD=5"), {{"R", kNeighbour}})
                  .toString(),
              QStringLiteral("22-33-44"));
    // The corrector is stamped.
    EXPECT_TRUE(value(QStringLiteral("select WHO_KOR from OBJCT where ID_RAION=:R and OBJCT_COD=5"), {{"R", kNeighbour}})
                    .toString()
                    .startsWith(Global.who_rab.left(14) + QLatin1Char(' ')));
}

// A name pasted far longer than the column holds is refused at "Выход" with
// the field named: the stored name stays whole, never emptied or cut, and
// the card stays open with the text for the user to shorten.
TEST_F(ObjectCard, ANamePastedLongerThanItsColumnIsRefusedWithTheFieldNamed)
{
    openObject(kSchool);
    const auto storedName = [this] {
        return value(QStringLiteral("select OBJCT_NAME from OBJCT where ID_RAION=:R and OBJCT_COD=:C"),
                     {{"R", kOwn}, {"C", kSchool}})
            .toString();
    };
    const QString before = storedName();
    ASSERT_FALSE(before.isEmpty());
    TKOD_FORM card;
    card.show();
    card.activateWindow();
    // Focus and the leaving of a field depend on the window being active, so the test does not go
    // on before it is.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&card));
    // With its usual limit the edit would cut the pasted text by itself and the refusal at saving
    // would never be reached.
    card.EditName->setMaxLength(32767); // the pasted text reaches the field whole
    const QString pasted(16385, QChar(u'Ж'));
    QGuiApplication::clipboard()->setText(pasted);
    card.EditName->setFocus();
    card.EditName->selectAll();
    card.EditName->paste();
    ASSERT_EQ(card.EditName->text(), pasted);
    messages().said.clear();
    card.exitCard();
    const QStringList errors = messages().texts(ui::MessageKind::Error);
    // One message and no more: it names the field by its caption and gives the length the column
    // holds, 200.
    ASSERT_EQ(errors.size(), 1) << errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(errors.first().contains(QStringLiteral("«Наименование объекта»"))) << errors.first().toStdString();
    EXPECT_TRUE(errors.first().contains(QStringLiteral("текст длиннее 200 знаков"))) << errors.first().toStdString();
    EXPECT_NE(card.result(), QDialog::Accepted);
    EXPECT_EQ(storedName(), before);
    // Shortened, it is saved and the card closes.
    const QString fits(200, QChar(u'Ж'));
    QGuiApplication::clipboard()->setText(fits);
    card.EditName->setFocus();
    card.EditName->selectAll();
    card.EditName->paste();
    messages().said.clear();
    card.exitCard();
    EXPECT_TRUE(messages().texts(ui::MessageKind::Error).isEmpty());
    EXPECT_EQ(storedName(), fits);
}

TEST_F(ObjectCard, AfterTheLapseTheCorrectionAsksWhoCorrectsBeforeItIsStamped)
{
    openObject(1);
    // The logic is used without its window, so the password dialog is the only dialog that can
    // come up here.
    ObjectCardLogic l(dm());
    l.create();
    dm().OBJ().edit();
    dm().OBJ().field("TELEFON") = QStringLiteral("22-33-44");
    // The inspector is cleared after the edit has begun, so the question who corrects comes at
    // closing and not at the start of the edit.
    dm().clear_cuurent_inspek(); // what the administrator's lapse does
    const auto stamp = [this] {
        return value(QStringLiteral("select WHO_KOR from OBJCT where ID_RAION=:R and OBJCT_COD=1"), {{"R", kOwn}});
    };
    const QVariant before = stamp();
    // The dialog left: the card stays open, nothing is stamped or stored.
    messages().dialogs.push_back(testing_support::AppEnv::closePasswordDialog());
    // A dialog left without a password ends closeCard with Abort. The row stays in edit, which is
    // what lets the second closeCard below finish the same correction.
    EXPECT_THROW(l.closeCard(), db::Abort);
    EXPECT_TRUE(dm().OBJ().editing());
    EXPECT_EQ(stamp(), before);
    // Identified: stamped with who corrected.
    messages().dialogs.push_back(testing_support::AppEnv::typePassword("2222"));
    EXPECT_TRUE(l.closeCard());
    EXPECT_TRUE(stamp().toString().startsWith(QStringLiteral("Шевченко О.И. ")));
    // The password window was run twice, once for each closeCard: the failed attempt does not
    // count as an identification.
    EXPECT_EQ(messages().texts(ui::MessageKind::Exec), (QStringList{QStringLiteral("TPAS_FORM"), QStringLiteral("TPAS_FORM")}));
}

TEST_F(ObjectCard, TheCorrectorStampIsTheUserAndTheDate)
{
    // The name is cut to 14 characters, then come a blank and the date as dd.MM.yyyy, at most 14 +
    // 1 + 10 = 25 in all. "Константинопольский К.К." loses its end at the fourteenth letter, while
    // "Петренко А.В." has 13 characters and stays whole.
    EXPECT_EQ(ObjectCardLogic::correctorStamp(QStringLiteral("Константинопольский К.К."), QDate(2024, 2, 5)),
              QStringLiteral("Константинопол 05.02.2024"));
    EXPECT_EQ(ObjectCardLogic::correctorStamp(QStringLiteral("Петренко А.В."), QDate(2024, 12, 31)),
              QStringLiteral("Петренко А.В. 31.12.2024"));
}

// ---------------------------------------------------------------- two users

// Two inspectors correct one card, the other one through a workstation of his
// own: each keeps what he changed and the stamp of the later save stands; only
// a field both changed refuses the second save, named as the card captions it,
// and "Да" shows what is stored.
TEST_F(ObjectCard, TwoUsersKeepTheirOwnFieldsAndOnlyAFieldBothChangedIsRefused)
{
    const QVariantMap key{{QStringLiteral("ID_RAION"), kOwn}, {QStringLiteral("OBJCT_COD"), kSchool}};
    const QString colleague = QStringLiteral("Шевченко О.И.");
    // With one name for both, the two stamps would be equal and the checks of whose stamp stands
    // would prove nothing.
    ASSERT_NE(Global.who_rab, colleague);
    const QString theirStamp = ObjectCardLogic::correctorStamp(colleague, QDate::currentDate());
    const QString ownStamp = ObjectCardLogic::correctorStamp(Global.who_rab, QDate::currentDate());
    // Reads the stored value apart from the card's dataset, which may hold an edit not yet saved.
    // The column name is put into the SQL as it is, so only literals are passed.
    const auto stored = [&](const char* column) {
        return testing_support::seenElsewhere(dm(),
                                              QStringLiteral("select ") + QLatin1String(column) +
                                                  QStringLiteral(" from OBJCT where ID_RAION=:R and OBJCT_COD=:C"),
                                              {{QStringLiteral("R"), kOwn}, {QStringLiteral("C"), kSchool}})
            .toString();
    };
    // Types as a user does, replacing the old text. The end of the editing is signalled by hand,
    // because the focus does not move to another control.
    const auto type = [](QLineEdit* edit, const QString& text) {
        edit->setFocus();
        edit->selectAll();
        edit->del();
        typeText(edit, text);
        emit edit->editingFinished();
    };
    {
        openObject(kSchool);
        TKOD_FORM card;
        card.show();
        // The other user saves after the card was opened, so the card still holds the old
        // telephone and the old stamp when it is saved.
        testing_support::savedElsewhere(dm(), QStringLiteral("OBJCT"), key,
                                        {{QStringLiteral("TELEFON"), QStringLiteral("22-33-44")},
                                         {QStringLiteral("WHO_KOR"), theirStamp}});
        type(card.EditName, QStringLiteral("Школа № 5 имени Пушкина"));
        card.exitCard();
        EXPECT_EQ(card.result(), QDialog::Accepted);
        // Both saves changed WHO_KOR as well, yet nothing is asked: the stamp differs at each save
        // and does not count as a field both users changed.
        EXPECT_TRUE(questions().isEmpty()) << questions().join(QLatin1Char('\n')).toStdString();
    }
    EXPECT_EQ(stored("OBJCT_NAME"), QStringLiteral("Школа № 5 имени Пушкина"));
    EXPECT_EQ(stored("TELEFON"), QStringLiteral("22-33-44"));
    EXPECT_EQ(stored("WHO_KOR"), ownStamp) << "the later save's stamp";

    // The same field: refused, the other's value stays; kept open with the edit.
    openObject(kSchool);
    TKOD_FORM card;
    card.show();
    EXPECT_EQ(card.EditTelefon->text(), QStringLiteral("22-33-44"));
    testing_support::savedElsewhere(dm(), QStringLiteral("OBJCT"), key,
                                    {{QStringLiteral("TELEFON"), QStringLiteral("55-66-77")},
                                     {QStringLiteral("WHO_KOR"), theirStamp}});
    type(card.EditTelefon, QStringLiteral("99-00-11"));
    // "No" to the question keeps the card open with the typed telephone, and neither that
    // telephone nor the stamp reaches the table.
    messages().answers = {false};
    card.exitCard();
    ASSERT_EQ(questions().size(), 1);
    EXPECT_TRUE(questions()[0].contains(QStringLiteral("«Телефоны»"))) << questions()[0].toStdString();
    EXPECT_FALSE(questions()[0].contains(QStringLiteral("WHO_KOR"))) << questions()[0].toStdString();
    EXPECT_TRUE(card.isVisible());
    EXPECT_EQ(card.EditTelefon->text(), QStringLiteral("99-00-11"));
    EXPECT_EQ(stored("TELEFON"), QStringLiteral("55-66-77"));
    EXPECT_EQ(stored("WHO_KOR"), theirStamp);
    // "Да": the stored card is shown and can be left.
    messages().answers = {true};
    // "Yes" gives up the edit and shows the stored row, but the card is still open. Leaving it
    // takes one more exitCard, now with nothing in conflict.
    card.exitCard();
    EXPECT_EQ(card.EditTelefon->text(), QStringLiteral("55-66-77"));
    EXPECT_EQ(card.EditName->text(), QStringLiteral("Школа № 5 имени Пушкина"));
    card.exitCard();
    EXPECT_EQ(card.result(), QDialog::Accepted);
    EXPECT_EQ(stored("TELEFON"), QStringLiteral("55-66-77"));
    EXPECT_TRUE(errors().isEmpty()) << errors().join(QLatin1Char('\n')).toStdString();
}

// ---------------------------------------------------------------- kind and address

TEST_F(ObjectCard, TheKindButtonAssignsTheChosenKind)
{
    objects::appendNewObject(dm());
    TKOD_FORM card;
    // The answer is queued before the click, since the button runs the picker as a modal dialog
    // and returns only when it is over.
    messages().dialogs.push_back([](QDialog* d) {
        auto* p = qobject_cast<objects::Tvib_objct*>(d);
        if (!p)
            return int(QDialog::Rejected);
        // Tag 1 is the picker choosing one kind for an object; the filter of the main window opens
        // the same picker with Tag 0.
        EXPECT_EQ(p->Tag(), 1);
        p->selectKind(230);
        p->apply();
        return p->result();
    });
    card.BtnKind->click();
    // The kind is stored by its code, 230 becoming "2301026", and the name and the category on the
    // card follow from it without another step.
    EXPECT_EQ(dm().OBJ().field("COD_IDENT").asString(), QStringLiteral("2301026"));
    EXPECT_EQ(card.EditCodIdent->text(), QStringLiteral("2301026"));
    EXPECT_EQ(card.EditKindName->text(), QStringLiteral("Больницы и стационары"));
    EXPECT_EQ(card.ComboKateg->currentText(), QStringLiteral("Объекты здравоохранения"));

    // The picker opens on the object's kind.
    messages().dialogs.push_back([](QDialog* d) {
        auto* p = qobject_cast<objects::Tvib_objct*>(d);
        EXPECT_EQ(p->ListBox1->currentItem()->text().left(4), QStringLiteral("230."));
        // A cancelled picker must leave the code chosen before.
        return objects::kPickCancelled;
    });
    card.BtnKind->click();
    EXPECT_EQ(dm().OBJ().field("COD_IDENT").asString(), QStringLiteral("2301026"));
}

TEST_F(ObjectCard, StreetsAreFoundByEveryTypedWordAsParameters)
{
    objects::appendNewObject(dm()); // no settlement: every street of the department
    ObjectCardLogic l(dm());
    l.create();
    // Reads the rows by their index after fetching them all, so the current row of the list does
    // not move.
    const auto names = [this] {
        QStringList out;
        db::Dataset& n = dm().ds(QStringLiteral("NADR"));
        n.fetchAll();
        for (int r = 0; r < n.fetchedCount(); ++r)
            out << n.valueAt(r, n.fieldIndex(QStringLiteral("ADR_NAME"))).toString();
        return out;
    };
    // Every word has to occur somewhere in the name, in any order and any case: "ПРОМЫШЛЕННАЯ"
    // holds both "лен" and "пр", while "ЛЕНИНА" holds only the first and drops out.
    l.reopenStreets(QStringLiteral("лен пр"), true);
    EXPECT_EQ(names(), QStringList{QStringLiteral("ПРОМЫШЛЕННАЯ")});
    // The blanks around a word do not belong to it.
    l.reopenStreets(QStringLiteral("  ленин  "), true);
    EXPECT_EQ(names(), QStringList{QStringLiteral("ЛЕНИНА")});
    l.reopenStreets(QStringLiteral("лен"), true);
    EXPECT_EQ(names(), (QStringList{QStringLiteral("ЛЕНИНА"), QStringLiteral("ПРОМЫШЛЕННАЯ")}));
    // Quotes and wildcards are only text.
    l.reopenStreets(QStringLiteral("%' or 1=1 --"), true);
    EXPECT_TRUE(names().isEmpty());
    l.reopenStreets(QStringLiteral("_"), true); // one character: no word filter
    EXPECT_EQ(names().size(), 30);
    // Words of any length and character (the column holds 200) find nothing and fail nothing.
    for (const testing_support::SearchText& t : testing_support::strangeSearchTexts(200)) {
        SCOPED_TRACE(t.name);
        EXPECT_NO_THROW(l.reopenStreets(t.text, true));
        // A single character sets no filter, so all 30 streets stay; anything longer in this set
        // of odd texts matches no street and gives 0.
        EXPECT_EQ(names().size(), t.text.size() > 1 ? 0 : 30);
    }
    // The typed words travel as parameters W0 and on, wrapped in percent signs. The SQL text must
    // not contain what was typed, or the quote in "a'b" would end the literal.
    const ObjectCardLogic::StreetQuery q = l.streetQuery(QStringLiteral("a'b c"), true);
    EXPECT_FALSE(q.sql.contains(QLatin1Char('\'') + QStringLiteral("a")));
    EXPECT_EQ(q.params.value(QStringLiteral("W0")).toString(), QStringLiteral("%a'b%"));

    // A settlement narrows the list.
    dm().OBJ().field("NP_COD") = 2;
    l.reopenStreets(QString(), false);
    EXPECT_EQ(names().size(), 4);
}

TEST_F(ObjectCard, TheStreetEditChoosesClearsAndFillsTheSettlement)
{
    objects::appendNewObject(dm());
    TKOD_FORM card;
    db::Dataset& obj = dm().OBJ();
    // Setting the text by code does not count as typing, so the test calls the steps itself in the
    // order they have for a user: the text typed, the timer that runs the search, then leaving the
    // edit.
    card.EditStreet->setText(QStringLiteral("ШКОЛ"));
    card.streetTyped(card.EditStreet->text());
    card.streetTimer();
    card.streetLeave(); // the list's street is taken
    EXPECT_EQ(card.EditStreet->text(), QStringLiteral("ШКОЛЬНАЯ"));
    // Leaving takes the street found, puts its full name into the edit and its code into the row,
    // and fills the empty settlement with the street's own, 2.
    EXPECT_EQ(obj.field("ADR_COD").asInt(), 22);
    EXPECT_EQ(obj.field("NP_COD").asInt(), 2); // from the street
    EXPECT_FALSE(card.streetListShown());

    card.EditStreet->clear();
    card.streetLeave();
    // A street cleared is stored as 0 and not as null; both checks are needed, as a null field may
    // read as 0 too.
    EXPECT_EQ(obj.field("ADR_COD").asInt(), 0);
    EXPECT_FALSE(obj.field("ADR_COD").isNull());
    EXPECT_TRUE(card.EditStreet->text().isEmpty());

    card.EditStreet->setText(QStringLiteral("пионер")); // the settlement's streets only
    card.streetTyped(card.EditStreet->text());
    card.streetTimer();
    // Choosing from the list is the other way to take a street, with the same effect as leaving
    // the edit.
    card.streetListChosen();
    EXPECT_EQ(obj.field("ADR_COD").asInt(), 24);
    EXPECT_EQ(card.EditStreet->text(), QStringLiteral("ПИОНЕРСКИЙ"));
    EXPECT_EQ(obj.field("NP_COD").asInt(), 2);
    card.EditStreet->setText(QStringLiteral("центр")); // a street of another settlement is not offered
    card.streetTyped(card.EditStreet->text());
    card.streetTimer();
    EXPECT_EQ(dm().ds(QStringLiteral("NADR")).recordCount(), 0);
    // Nothing was found, so leaving changes nothing: the street chosen before stays in the row and
    // its name comes back into the edit in place of "центр".
    card.streetLeave();
    EXPECT_EQ(obj.field("ADR_COD").asInt(), 24);
    EXPECT_EQ(card.EditStreet->text(), QStringLiteral("ПИОНЕРСКИЙ"));
    card.BtnClearStreet->click();
    EXPECT_EQ(obj.field("ADR_COD").asInt(), 0);
    EXPECT_TRUE(card.EditStreet->text().isEmpty());
}

TEST_F(ObjectCard, AnotherObjectAtTheAddressOffersItsBuildingData)
{
    objects::appendNewObject(dm());
    ObjectCardLogic l(dm());
    l.create();
    db::Dataset& obj = dm().OBJ();
    // Street 13, house 92 is the address of object 1, which the question names as "№ КНД:1".
    obj.field("ADR_COD") = 13;
    obj.field("DOM") = QStringLiteral("92");
    messages().answers = {true};
    // True means that the building data were copied. After "yes" the degree of fire resistance and
    // the storeys are filled in, while the name stays null, since it belongs to the other object.
    EXPECT_TRUE(l.checkAddressDuplicate());
    ASSERT_EQ(questions().size(), 1);
    EXPECT_TRUE(questions().front().startsWith(QStringLiteral("По данном адресу уже заведен объект защиты:Здание")));
    EXPECT_TRUE(questions().front().contains(QStringLiteral(", № КНД:1")));
    EXPECT_TRUE(questions().front().endsWith(QStringLiteral(". Заполнить характеристику объекта защита?")));
    EXPECT_FALSE(obj.field("OGNEST").asString().isEmpty());
    EXPECT_FALSE(obj.field("ETAG").asString().isEmpty());
    EXPECT_TRUE(obj.field("OBJCT_NAME").isNull()); // only the building data

    // Complete building data: no question.
    messages().said.clear();
    // The address is still shared, but the data copied above leave nothing to offer, so the second
    // call returns false without asking.
    EXPECT_FALSE(l.checkAddressDuplicate());
    EXPECT_TRUE(questions().isEmpty());
}

// ---------------------------------------------------------------- record launchers

TEST_F(ObjectCard, ARecordWindowRunsForTheCardsObjectAndTheContextIsRestored)
{
    openObject(kSchool);
    TKOD_FORM card;
    // Tag 9 is what the launcher has to put back. The window itself must see 10, and with it the
    // supervision type of the page it was started from: 2 from the ГНГО page, 1 from the ГПН page.
    Global.Tag = 9;
    Seen& predp = fakeWindow(QStringLiteral("TPREDP_form"), [this](db::Dataset& ds) { selectObjectRows(ds, "OB_PREDP"); });

    // Without prescriptions: the box, nothing shown.
    card.runLauncher(Launcher::Prescriptions, objects::kPageGngo, QStringLiteral("BtnPredp2"));
    EXPECT_EQ(predp.tag, 10);
    EXPECT_EQ(predp.typNadzor, 2);
    EXPECT_EQ(predp.ctx.options.value(launch_option::kPage).toInt(), objects::kPageGngo);
    EXPECT_EQ(spravki(), QStringList{QStringLiteral("Информация о предписаниях на данном объекте отсутствует!")});
    EXPECT_FALSE(predp.shown);
    EXPECT_EQ(Global.Tag, 9);
    EXPECT_EQ(Global.typ_nadzor, 0);

    // With prescriptions: the last one is current and the window is shown.
    addRow("OB_PREDP", "UNI", 10, "COD_IDENT", kSchoolCode);
    addRow("OB_PREDP", "UNI", 11, "COD_IDENT", kSchoolCode);
    messages().said.clear();
    card.runLauncher(Launcher::Prescriptions, objects::kPageGpn, QStringLiteral("BtnPredp1"));
    EXPECT_TRUE(predp.shown);
    EXPECT_EQ(predp.typNadzor, 1);
    EXPECT_EQ(dm().ds(QStringLiteral("OB_PREDP")).field("UNI").asInt(), 11);
    EXPECT_TRUE(spravki().isEmpty());
    EXPECT_EQ(Global.Tag, 9);
    EXPECT_EQ(Global.typ_nadzor, 0);
    // The launch began on the ГПН page, so being on the first page shows that the card has turned
    // back by itself.
    EXPECT_EQ(card.lowerPage(), objects::kPageEknd); // back on the first page
}

TEST_F(ObjectCard, AFirstRecordIsOfferedAndRefusedWhereNoRecordMayBeMade)
{
    openObject(kSchool);
    TKOD_FORM card;
    Seen& fires = fakeWindow(QStringLiteral("TPOG_Form"), [this](db::Dataset& ds) { selectObjectRows(ds, "POG_OBG"); });

    // "Yes" to the offer lets the launch call the function that appends, and only then is the
    // window shown.
    messages().answers = {true};
    card.runLauncher(Launcher::Fires, objects::kPageGpn, QStringLiteral("BtnPog"));
    EXPECT_EQ(questions(), QStringList{QStringLiteral("Информация о пожарах\rна данном объекте ОТСУТСТВУЕТ\rВвести "
                                                      "НОВУЮ ЗАПИСЬ ?")});
    EXPECT_TRUE(fires.appended);
    EXPECT_TRUE(fires.shown);
    EXPECT_EQ(fires.typNadzor, 0); // fires keep the supervision type untouched

    // Two ways to be refused a first record: the flags of a user without the right, and database
    // type 99. Both use the same box and differ in the end of its text.
    struct Refusal {
        quint8 flags;
        quint8 tipBd;
        const char* tail;
    };
    for (const Refusal& r : {Refusal{1, 1, " У вас недостаточно прав для создания новой записи."},
                             Refusal{0, 99, ". В мобильной базе данных создание записи доступно только из "
                                            "соответствующей проверки."}}) {
        Global.Flags_karta_zemk = r.flags;
        Global.tip_bd = r.tipBd;
        fires.appended = fires.shown = false;
        messages().said.clear();
        card.runLauncher(Launcher::Fires, objects::kPageGpn, QStringLiteral("BtnPog"));
        EXPECT_EQ(messages().captioned(ui::MessageKind::Plain),
                  QStringList{QStringLiteral("Отказано в доступе!: Информация о пожарах\rна данном объекте ОТСУТСТВУЕТ") +
                              QString::fromUtf8(r.tail)});
        EXPECT_FALSE(fires.appended);
        EXPECT_FALSE(fires.shown);
    }
    // Put back inside the test, so that the refusal does not reach whatever runs next.
    Global.Flags_karta_zemk = 0;
    Global.tip_bd = 1;
}

TEST_F(ObjectCard, AWindowNotYetInstalledSaysSo)
{
    openObject(kSchool);
    TKOD_FORM card;
    // The test rests on this window having no opener; one left by another test would make the
    // launch succeed.
    ASSERT_FALSE(hasWindowOpener(QStringLiteral("TACT_FORM")));
    card.runLauncher(Launcher::Acts, objects::kPageGpn, QStringLiteral("BtnAct1"));
    EXPECT_EQ(spravki(), QStringList{notAvailableText(QStringLiteral("Акты"))});
    // The global context must be untouched after a launch that found no window, just as after one
    // that ran.
    EXPECT_EQ(Global.Tag, 9);
    EXPECT_EQ(Global.typ_nadzor, 0);
    messages().said.clear();
    card.runLauncher(Launcher::InspectionResults, objects::kPageChs, QStringLiteral("BtnResults3"));
    EXPECT_EQ(spravki(), QStringList{notAvailableText(QStringLiteral("Журнал учета проверок в области ГНЗНТЧС"))});
    messages().said.clear();
    // The water supply of this school has no row, so an installed window would lead to the
    // question about a first one. The missing window is noticed before that question.
    card.runLauncher(Launcher::WaterSupply, objects::kPageEknd, QStringLiteral("BtnVodopr"));
    EXPECT_EQ(spravki(), QStringList{notAvailableText(QStringLiteral("Внутренний водопровод"))});
    EXPECT_TRUE(questions().isEmpty()); // no row is made for a window that is not there
}

TEST_F(ObjectCard, InspectionButtonsPassTheKindAndTheChosenInspection)
{
    openObject(kSchool);
    // Inspection 77 of kind 8 is dated ten days ahead, counted from today so that the test does
    // not age: a future date is what the list shows as "запланирована".
    exec(QStringLiteral("insert into PROV_OB (ID_RAION, UNI, TIP_P, TYP_NADZOR, DAT_P) values (:R, 77, 8, 1, :D)"),
         {{"R", kOwn}, {"D", QDate::currentDate().addDays(10)}});
    // The inspection belongs to the object through this row, which joins UNI_PROVERKA 77 with the
    // object's kind code. Without it the list of the card would be empty.
    exec(QStringLiteral("insert into OB_PROV_TO_OBJCT (ID_RAION, UNI, UNI_PROVERKA, COD_IDENT) values (:R, 1, 77, :C)"),
         {{"R", kOwn}, {"C", kSchoolCode}});
    TKOD_FORM card;
    Seen& insp = fakeWindow(QStringLiteral("TPR_OB_FORM"), [](db::Dataset& ds) {
        ds.close();
        ds.setSelectSql(QStringLiteral("select * from PROV_OB where UNI=77"));
        ds.open();
    });

    // Started from a button, the window gets the kind (ID_PR_OB 2) and the supervision of the page
    // (2), but no chosen inspection, so my_flag stays false.
    card.runLauncher(Launcher::ControlOfOrder, objects::kPageGngo, QStringLiteral("BtnControl2"));
    EXPECT_EQ(insp.tag, 10);
    EXPECT_EQ(insp.typNadzor, 2);
    EXPECT_EQ(insp.idPrOb, 2);
    EXPECT_FALSE(insp.myFlag);
    EXPECT_EQ(insp.ctx.caption, QStringLiteral("Внеплановые по контролю предписания в области ГО"));
    // Unlike Tag and typ_nadzor, the kind is not put back after the launch; whoever reads ID_PR_OB
    // later finds the kind of the last window.
    EXPECT_EQ(Global.ID_PR_OB, 2); // keeps the last kind
    EXPECT_EQ(Global.typ_nadzor, 0);

    // The planned inspection of kind 8 from the list of page 1.
    card.logic().openInspectionList(objects::kPageGpn);
    db::Dataset& list = card.logic().currentRasp();
    ASSERT_EQ(list.recordCount(), 1);
    EXPECT_EQ(list.field("STATUS").asString(), QStringLiteral("запланирована"));
    EXPECT_EQ(list.field("NAME2").asString(), QStringLiteral("По пожару"));
    // A double click launches the same window for the current row of the list. Kind 8 becomes
    // ID_PR_OB 4 with its own caption, the inspection's number 77 goes along, and my_flag is true
    // only while the window runs.
    card.logic().inspectionDoubleClicked(objects::kPageGpn);
    EXPECT_EQ(insp.idPrOb, 4);
    EXPECT_TRUE(insp.myFlag);
    EXPECT_EQ(insp.pprUni, 77);
    EXPECT_EQ(insp.ctx.caption, QStringLiteral("Дознание по пожару"));
    EXPECT_FALSE(Global.my_flag);
    EXPECT_EQ(Global.Tag, 9);

    EXPECT_EQ(insp.runs, 2);
    // The caption joins the kind and the supervision type: (1, 3) gives planned inspections in the
    // field of ЗНТЧС, and type 0, with no supervision known, gets words that say so.
    EXPECT_EQ(ObjectCardLogic::inspectionCaption(3, 0), QStringLiteral("Внеплановые обследования(вид надзора не определён)"));
    EXPECT_EQ(ObjectCardLogic::inspectionCaption(1, 3), QStringLiteral("Плановые обследования в области ЗНТЧС"));
}

TEST_F(ObjectCard, TheWaterSupplyNeedsAKindAndMakesItsFirstRow)
{
    objects::appendNewObject(dm());
    TKOD_FORM card;
    Seen& water = fakeWindow(QStringLiteral("Tvodopr_form"));
    // The new object has no COD_IDENT, and a water row is stored under that code. The error comes
    // before the opener is called, so runs stays 0.
    card.runLauncher(Launcher::WaterSupply, objects::kPageEknd, QStringLiteral("BtnVodopr"));
    EXPECT_EQ(errors(), QStringList{objects::kNoKindForWater});
    EXPECT_EQ(water.runs, 0);

    openObject(kSchool);
    TKOD_FORM school;
    messages().said.clear();
    messages().answers = {true};
    school.runLauncher(Launcher::WaterSupply, objects::kPageEknd, QStringLiteral("BtnVodopr"));
    EXPECT_EQ(questions(), QStringList{QStringLiteral("Информация о водопроводе\rна данном объекте ОТСУТСТВУЕТ\rВвести "
                                                      "НОВУЮ ЗАПИСЬ ?")});
    EXPECT_EQ(water.runs, 1);
    EXPECT_TRUE(water.ctx.options.value(launch_option::kNewRecord).toBool());
    EXPECT_EQ(count(QStringLiteral("select count(*) from OB_VODOPR where ID_RAION=:R and OBJCT_COD=1 and COD_IDENT=:C and "
                                   "VODOPROV=1"),
                    {{"R", kOwn}, {"C", kSchoolCode}}),
              1);
    // The button is refreshed once the window is over: its hint and bold type now say that there
    // is information.
    EXPECT_EQ(school.BtnWaterSupply->toolTip(), QStringLiteral("есть информация"));
    EXPECT_TRUE(school.BtnWaterSupply->font().bold());
}

// ---------------------------------------------------------------- printing and dispatch

TEST_F(ObjectCard, PrintingSavesTheObjectAndFillsItsForm13Blank)
{
    TDataModule3 dm3(dm());
    Global.Path_save_doc = QStringLiteral("C:\\GPN\\Docs\\Print");
    // Stores a blank of the type "forma13" marked as the default one, for the print button to
    // find. It goes into the database of blanks and not into that of the objects.
    db::inTransaction(dm().IBDatabase_blanc, db::ReadCommitted | db::RecVersion | db::NoWait, [](db::Transaction& t) {
        db::Statement st(DataModule1->IBDatabase_blanc, t,
                         QStringLiteral("insert into BLANC (ID_RAION, UNI, TYPE_DOC, NAME, RAS, DAT, DOC, DEF) values "
                                        "(:R, 900, 'forma13', 'Форма 13', '.docx', :D, :DOC, 'Y')"));
        st.setParam(QStringLiteral("R"), kOwn);
        st.setParam(QStringLiteral("D"), QDate::currentDate());
        st.setParam(QStringLiteral("DOC"), QByteArrayLiteral("PK\x03\x04 form 13"));
        st.execute();
    });
    // One call of the filling. The name is read during the call, because the dataset behind the
    // pointer may change afterwards.
    struct Filled {
        QString kind, form;
        db::DataSource* source = nullptr;
        QString nameAtFill;
    };
    std::vector<Filled> filled;
    // The hook takes the place of the real filling and reports success. It refers to a local list,
    // so the previous hook has to be put back before the test ends, or a later print would write
    // into memory that is gone.
    const documents::FillHook previous = documents::setFillHook(
        [&](const QString&, bool, const QString&, db::DataSource* source, const QString& kind, const QString& form) {
            filled.push_back({kind, form, source, source->dataset()->field("OBJCT_NAME").asString()});
            return true;
        });
    openObject(kSchool);
    {
        TKOD_FORM card;
        // The new name is left unposted on purpose. The button has to save it first, as the Browse
        // state and the name in the table show.
        dm().OBJ().edit();
        dm().OBJ().field("OBJCT_NAME") = QStringLiteral("Школа № 47");
        card.BtnPrint->click();
    }
    documents::setFillHook(previous);
    ASSERT_EQ(filled.size(), 1u);
    EXPECT_EQ(filled[0].kind, QStringLiteral("forma13"));
    EXPECT_EQ(filled[0].form, QStringLiteral("KOD_FORM"));
    EXPECT_EQ(filled[0].source, &dm().src(QStringLiteral("DS_OBJCT")));
    EXPECT_EQ(filled[0].nameAtFill, QStringLiteral("Школа № 47"));
    EXPECT_EQ(dm().OBJ().state(), db::DataSetState::Browse);
    EXPECT_EQ(value(QStringLiteral("select OBJCT_NAME from OBJCT where ID_RAION=:R and OBJCT_COD=1"), {{"R", kOwn}})
                  .toString(),
              QStringLiteral("Школа № 47"));
}

TEST_F(ObjectCard, TheMainWindowsDispatchOpensTheCardAndTheKindPickerIsRegistered)
{
    objects::registerObjectWindows();
    // This class was registered by registerObjectWindows and not by fakeWindow, so it is listed
    // here for TearDown to remove.
    registered_ << QStringLiteral("TKOD_FORM");
    QString seenName;
    messages().dialogs.push_back([&](QDialog* d) {
        auto* card = qobject_cast<TKOD_FORM*>(d);
        // The cast is checked twice: the expectation reports a wrong dialog, and the return keeps
        // the handler from using a null pointer.
        EXPECT_NE(card, nullptr);
        if (!card)
            return int(QDialog::Rejected);
        seenName = card->EditName->text();
        card->exitCard();
        return card->result();
    });
    // The object is given only by its two keys in the options. No openObject precedes the call, so
    // the opener has to find the row itself.
    OpenContext ctx;
    ctx.options.insert(QStringLiteral("ID_RAION"), kOwn);
    ctx.options.insert(QStringLiteral("OBJCT_COD"), kHospital);
    EXPECT_TRUE(openWindow(QStringLiteral("TKOD_FORM"), ctx));
    EXPECT_EQ(seenName, QStringLiteral("Главный лечебный корпус ГБУЗ \"Городская больница № 3\""));

    messages().dialogs.push_back([](QDialog* d) {
        auto* p = qobject_cast<objects::Tvib_objct*>(d);
        EXPECT_NE(p, nullptr);
        if (!p)
            return int(QDialog::Rejected);
        // Tag 0 is the filter, where kinds are ticked on and off in a list instead of one being
        // assigned to an object.
        EXPECT_EQ(p->Tag(), 0);
        p->toggle(1); // the first kind of the list
        p->apply();
        return p->result();
    });
    EXPECT_EQ(pickers::chooseObjectKinds(), std::optional<bool>(true));
    EXPECT_EQ(ObjectKindFilter, (ObjectKinds{101}));

    // "Отказ" leaves the kinds as they were and says so.
    messages().dialogs.push_back([](QDialog* d) {
        auto* p = qobject_cast<objects::Tvib_objct*>(d);
        EXPECT_NE(p, nullptr);
        if (!p)
            return int(QDialog::Rejected);
        // The tick is changed before the cancelling, otherwise an unchanged filter would not show
        // that the change was dropped.
        p->toggle(1);
        p->cancel();
        return p->result();
    });
    EXPECT_EQ(pickers::chooseObjectKinds(), std::optional<bool>(false));
    EXPECT_EQ(ObjectKindFilter, (ObjectKinds{101}));
    pickers::setKindPicker({});
}

TEST_F(ObjectCard, TheOrganisationButtonAsksTheRegisteredPicker)
{
    openObject(kSchool);
    TKOD_FORM card;
    const QString inn = dm().OBJ().field("INN").asString().trimmed();
    // An empty INN would let the later comparison with the caller's INN pass without proving
    // anything.
    ASSERT_FALSE(inn.isEmpty());

    // Without the organisation register installed the button says so.
    card.BtnOrg->click();
    EXPECT_EQ(spravki(), QStringList{notAvailableText(pickers::kOrganisationPickerName)});

    // Installed: it is asked for the card's context, the object's INN and the
    // object's row, and its pick is what the card shows.
    std::vector<pickers::OrganisationRequest> asked;
    // Answers in place of the register: it notes the request and writes an INN into the target
    // row, which is how a pick reaches the card.
    pickers::setOrganisationPicker([&](const pickers::OrganisationRequest& r) {
        asked.push_back(r);
        r.target->edit();
        r.target->field(QStringLiteral("INN")) = QStringLiteral("2310000001");
        return r.context + 100;
    });
    messages().said.clear();
    card.BtnOrg->click();
    // Taken out before the checks, since a failed ASSERT would leave a picker behind that refers
    // to a list already destroyed.
    pickers::setOrganisationPicker({});
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].context, 3);
    EXPECT_EQ(asked[0].callerInn, inn);
    EXPECT_EQ(asked[0].target, &dm().OBJ());
    EXPECT_EQ(asked[0].usedInn, pickers::UsedInn::None);
    EXPECT_TRUE(spravki().isEmpty());
    EXPECT_EQ(dm().OBJ().field("INN").asString(), QStringLiteral("2310000001"));
    // The pick has put the row into edit, and nothing of it is meant to be stored.
    dm().OBJ().cancel();
}

// An INN the register never had, stored before, stays while the card keeps
// it. Then the organisation is chosen in the register and another user
// deletes it from the register before the card is saved: the save is
// refused in words that say so, the card keeps what was chosen and typed,
// and another organisation chosen is stored.
TEST_F(ObjectCard, AnOrganisationDeletedFromTheRegisterBeforeTheSaveIsRefused)
{
    const QString unknownInn = QStringLiteral("7799999999");
    const QString goneInn = QStringLiteral("7701000021");
    const QString keptInn = QStringLiteral("7701000022");
    // Two organisations that differ only in their keys: one will be deleted while it is chosen,
    // the other one stays to be chosen after the refusal.
    for (const auto& [cod, inn] : {std::pair{990811, goneInn}, std::pair{990812, keptInn}})
        exec(QStringLiteral("insert into OB_ORGANIZ (ID_RAION, COD, NAME, INN, VID, VID_ORGANIZ1) values (:R, :C, "
                            "'ООО \"Склад\"', :I, 4, 7)"),
             {{"R", kOwn}, {"C", cod}, {"I", inn}});
    exec("update OBJCT set INN=:I where ID_RAION=:R and OBJCT_COD=:O", {{"I", unknownInn}, {"R", kOwn}, {"O", kSchool}});
    const auto stored = [this](const char* column) {
        return testing_support::seenElsewhere(dm(),
                                              QStringLiteral("select ") + QString::fromLatin1(column) +
                                                  QStringLiteral(" from OBJCT where ID_RAION=:R and OBJCT_COD=:O"),
                                              {{"R", kOwn}, {"O", kSchool}})
            .toString()
            .trimmed();
    };
    db::Dataset& obj = openObject(kSchool);
    TKOD_FORM card;
    obj.edit();
    obj.field("TELEFON") = QStringLiteral("22-33-44");
    // The INN is not in the register, but this edit does not touch it, so the post goes through:
    // the register is consulted for an organisation newly chosen.
    EXPECT_NO_THROW(obj.post());
    EXPECT_EQ(stored("INN") + QLatin1Char('/') + stored("TELEFON"), unknownInn + QStringLiteral("/22-33-44"));

    // The register's "Выбрать" on the organisation of an INN.
    pickers::setOrganisationPicker([](const pickers::OrganisationRequest& r) {
        return ShowOrganisationPicker(r.context, r.callerInn, r.target);
    });
    // Chooses an organisation the way a user does: the handler waits for the register window,
    // searches by INN, stands on the row found and picks it. It is queued before the click, which
    // runs the window to its end.
    const auto choose = [this, &card](const QString& inn) {
        messages().dialogs.push_back([inn](QDialog* d) {
            auto* f = dynamic_cast<Turidit_org_form*>(d);
            EXPECT_NE(f, nullptr);
            if (!f)
                return int(QDialog::Rejected);
            orgs::OrgRegister& r = f->logic();
            r.setSearchMode(orgs::SearchMode::Inn);
            r.setSearchText(inn);
            r.runSearch();
            EXPECT_TRUE(r.org().locate(QStringLiteral("INN"), inn)) << inn.toStdString();
            EXPECT_TRUE(r.pick());
            return int(QDialog::Accepted);
        });
        card.BtnOrg->click();
    };
    choose(goneInn);
    ASSERT_EQ(obj.field("INN").asString(), goneInn);
    obj.field("RUKOV") = QStringLiteral("Директор Сидоров");
    // The deletion happens between the pick and the post, so the row names an organisation that
    // was there when it was chosen.
    testing_support::writtenElsewhere(dm(), {QStringLiteral("delete from OB_ORGANIZ where INN=:I")}, {{"I", goneInn}});
    try {
        obj.post();
        // Reached only when the post did not throw, which is the failure this test is for.
        ADD_FAILURE() << "the object was stored naming an organisation the register no longer has";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Выбранную организацию удалил из реестра ЮЛ/ИП другой пользователь. "
                                              "Запись не сохранена."));
    }
    EXPECT_EQ(stored("INN"), unknownInn);
    // The refused post leaves the row in edit with both the INN and the typed head of the
    // organisation. Without that state the second choice below would have nothing to build on.
    ASSERT_EQ(obj.state(), db::DataSetState::Edit);
    EXPECT_EQ(obj.field("INN").asString(), goneInn);
    EXPECT_EQ(obj.field("RUKOV").asString(), QStringLiteral("Директор Сидоров"));

    choose(keptInn);
    obj.post();
    pickers::setOrganisationPicker({});
    // The head's name was not typed again: it survived the refusal and is saved together with the
    // other organisation.
    EXPECT_EQ(stored("INN") + QLatin1Char('/') + stored("RUKOV"), keptInn + QStringLiteral("/Директор Сидоров"));
}

// ---------------------------------------------------------------- pictures

TEST_F(ObjectCard, Screenshots)
{
    openObject(kFactory);
    TKOD_FORM card;
    card.show();
    // Pairs of an upper and a lower page that between them show the different pages of the card.
    // The factory is used because it has all three kinds of supervision, so none of these lower
    // pages is hidden.
    const struct {
        UpperPage upper;
        int lower;
        const char* file;
    } shots[] = {
        {UpperPage::Identity, objects::kPageEknd, "kestor_object_card_identity.png"},
        {UpperPage::Building, objects::kPageGpn, "kestor_object_card_building_gpn.png"},
        {UpperPage::Identity, objects::kPageGngo, "kestor_object_card_gngo.png"},
        {UpperPage::Identity, objects::kPageChs, "kestor_object_card_chs.png"},
        {UpperPage::Building, objects::kPageDocuments, "kestor_object_card_documents.png"},
    };
    for (const auto& s : shots) {
        card.showUpper(s.upper);
        card.PageControl->setCurrentIndex(s.lower);
        EXPECT_EQ(card.lowerPage(), s.lower);
        EXPECT_TRUE(ui::saveScreenshot(&card, env_->root() + QLatin1Char('/') + QString::fromLatin1(s.file)));
    }
    // Both cards work on the same dataset, so the first one now stands on the school too; it is
    // used again below only for its street list.
    openObject(kSchool); // a basement
    TKOD_FORM school;
    school.show();
    school.showUpper(UpperPage::Building);
    EXPECT_TRUE(ui::saveScreenshot(&school, env_->root() + QStringLiteral("/kestor_object_card_building_basement.png")));
    school.hide();
    // The search is driven by hand, without waiting for the timer, to have the list of streets
    // open in the picture.
    card.EditStreet->setText(QStringLiteral("КР"));
    card.streetTyped(card.EditStreet->text());
    card.streetTimer();
    EXPECT_TRUE(ui::saveScreenshot(&card, env_->root() + QStringLiteral("/kestor_object_card_street.png")));
    card.hide();
}

// ---------------------------------------------------------------- values the columns cannot hold

// Typed over the whole text of a card's control and left for another, as a user does.
void typeAndLeave(QLineEdit* edit, const QString& text, QWidget* next)
{
    edit->setFocus();
    edit->selectAll();
    edit->del();
    typeText(edit, text);
    next->setFocus();
    QCoreApplication::processEvents();
}

TEST_F(ObjectCard, AValueItsColumnCannotHoldIsRefusedAtItsFieldAndEscBringsTheStoredOneBack)
{
    openObject(kSchool);
    const QString where = QStringLiteral(" from OBJCT where ID_RAION=:R and OBJCT_COD=:C");
    const QVariantMap key{{"R", kOwn}, {"C", kSchool}};
    // Kept to prove at the end that none of the refused distances reached the table.
    const QVariant distance = value(QStringLiteral("select DIST_PCH") + where, key);
    TKOD_FORM card;
    card.show();
    card.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&card));
    struct Case {
        QLineEdit* edit;
        UpperPage page;
        QString typed;
        QString said;
    };
    // Each case breaks another limit: too large a number, three decimals in "12,345", letters in
    // an integer, 40000 against a largest value of 32767, and characters that the text columns do
    // not keep.
    const Case cases[] = {
        {card.EditDistPch, UpperPage::Building, QStringLiteral("99999999999999999"),
         QStringLiteral("Поле «Расстояние до ПЧ(км)»: число «99999999999999999» больше, чем вмещает это поле")},
        {card.EditDistPch, UpperPage::Building, QStringLiteral("12,345"),
         QStringLiteral("Поле «Расстояние до ПЧ(км)»: «12,345» — слишком много знаков после запятой")},
        {card.EditArea, UpperPage::Building, QStringLiteral("T4-77"),
         QStringLiteral("Поле «Площадь(м^2)»: «T4-77» не является целым числом")},
        {card.EditPch, UpperPage::Building, QStringLiteral("40000"),
         QStringLiteral("Поле «ПЧ»: «40000» не является целым числом допустимой величины (от -32768 до 32767)")},
        {card.EditTelefon, UpperPage::Identity, QStringLiteral("8-800-☎"),
         QStringLiteral("Поле «Телефоны»: знаки «☎» не сохраняются")},
        {card.EditName, UpperPage::Identity, QStringLiteral("Школа ✓"),
         QStringLiteral("Поле «Наименование объекта»: знаки «✓» не сохраняются")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edit->objectName().toStdString());
        card.showUpper(c.page);
        // What the field shows before the typing, and what Esc has to bring back.
        const QString shown = c.edit->text();
        messages().said.clear();
        // The next control has to be on the same upper page, as a hidden one cannot take the
        // focus. The cast gives both branches one pointer type.
        QWidget* next = c.page == UpperPage::Building ? static_cast<QWidget*>(card.EditOgnest) : card.MemoRukov;
        typeAndLeave(c.edit, c.typed, next);
        ASSERT_EQ(errors().size(), 1);
        // Only the beginning of the message is compared, so any advice that follows it may be
        // reworded freely.
        EXPECT_TRUE(errors()[0].startsWith(c.said)) << errors()[0].toStdString();
        EXPECT_EQ(QApplication::focusWidget(), c.edit);
        // "Выход" waits for the text to be mended or dropped.
        card.exitCard();
        QCoreApplication::processEvents();
        EXPECT_TRUE(card.isVisible());
        // Still a single box: "Выход" does not repeat the complaint, it just leaves the focus on
        // the field that has to be mended.
        EXPECT_EQ(messages().said.size(), 1) << messages().said.back().text.toStdString();
        EXPECT_EQ(QApplication::focusWidget(), c.edit);
        QTest::keyClick(c.edit, Qt::Key_Escape);
        EXPECT_EQ(c.edit->text(), shown);
        EXPECT_TRUE(card.isVisible()); // Esc drops the text, it does not leave the card
    }
    // A telephone that fits is taken, and the card leaves with it.
    card.showUpper(UpperPage::Identity);
    // "№" is kept while "☎" was refused, so the check is about what the column can hold and not
    // about every character outside the alphabet.
    typeAndLeave(card.EditTelefon, QStringLiteral("8 (861) 222-33-44 доб. №5"), card.MemoRukov);
    messages().said.clear();
    card.exitCard();
    EXPECT_TRUE(errors().isEmpty()) << errors().value(0).toStdString();
    EXPECT_FALSE(card.isVisible());
    EXPECT_EQ(value(QStringLiteral("select TELEFON") + where, key).toString(),
              QStringLiteral("8 (861) 222-33-44 доб. №5"));
    EXPECT_EQ(value(QStringLiteral("select DIST_PCH") + where, key), distance);
    EXPECT_EQ(value(QStringLiteral("select OBJCT_NAME") + where, key).toString(),
              QStringLiteral("Здание МБОУ СОШ № 47 (основной корпус)"));
}

// The area is typed in digit groups, as the distance beside it is: "1 234"
// (with a plain or a no-break space) is 1234, left, saved with "Выход" and
// shown again when the card is opened anew.
TEST_F(ObjectCard, TheAreaTypedInDigitGroupsIsStoredAsItsNumber)
{
    const QString where = QStringLiteral(" from OBJCT where ID_RAION=:R and OBJCT_COD=:C");
    const QVariantMap key{{"R", kOwn}, {"C", kSchool}};
    struct Case {
        QString typed;
        int stored;
    };
    // One blank and one no-break space as separators, and a number with two groups, 1000000, so
    // that more than the first separator must be dropped.
    const Case cases[] = {{QStringLiteral("1 234"), 1234}, {QStringLiteral("2\u00a0345"), 2345},
                          {QStringLiteral("1\u00a0000\u00a0000"), 1000000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        // If the table already held the number, the check after saving would pass even though
        // nothing was stored.
        ASSERT_NE(value(QStringLiteral("select AREA") + where, key).toInt(), c.stored);
        openObject(kSchool);
        {
            TKOD_FORM card;
            card.show();
            card.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&card));
            card.showUpper(UpperPage::Building);
            messages().said.clear();
            typeAndLeave(card.EditArea, c.typed, card.EditOgnest);
            EXPECT_TRUE(errors().isEmpty()) << errors().value(0).toStdString();
            EXPECT_NE(QApplication::focusWidget(), card.EditArea);
            card.exitCard();
            EXPECT_TRUE(errors().isEmpty()) << errors().value(0).toStdString();
            EXPECT_FALSE(card.isVisible());
        }
        EXPECT_EQ(value(QStringLiteral("select AREA") + where, key).toInt(), c.stored);
        openObject(kSchool);
        TKOD_FORM again;
        again.show();
        again.showUpper(UpperPage::Building);
        // The number comes back without its groups: "1 234" was typed and "1234" is shown.
        EXPECT_EQ(again.EditArea->text(), QString::number(c.stored));
        again.exitCard();
    }
}

// Blanks that do not group the digits by threes are not dropped: "12 34" may
// have been meant as 12,34. The area (an integer) and the distance (a decimal)
// refuse such a text as they refuse a word, "Выход" waits, Esc brings the
// stored value back and nothing is stored; "1 234" typed next is stored as
// 1234.
TEST_F(ObjectCard, DigitsGroupedOtherwiseThanByThreesAreRefusedAndNothingIsStored)
{
    const QString where = QStringLiteral(" from OBJCT where ID_RAION=:R and OBJCT_COD=:C");
    const QVariantMap key{{"R", kOwn}, {"C", kSchool}};
    const QVariant area = value(QStringLiteral("select AREA") + where, key);
    const QVariant distance = value(QStringLiteral("select DIST_PCH") + where, key);
    // The last step stores 1234, which must not be there from the start.
    ASSERT_NE(area.toInt(), 1234);
    openObject(kSchool);
    TKOD_FORM card;
    card.show();
    card.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&card));
    card.showUpper(UpperPage::Building);
    struct Case {
        QLineEdit* edit;
        QString typed;
        QString said;
    };
    // The blanks fail in different ways: a group of two digits in "12 34", two blanks in a row in
    // "1  234", groups of one digit in "1 2 3", and a no-break space before two digits. The
    // distance refuses the same with its own wording, as it takes decimals.
    const Case cases[] = {
        {card.EditArea, QStringLiteral("12 34"), QStringLiteral("Поле «Площадь(м^2)»: «12 34» не является целым числом")},
        {card.EditArea, QStringLiteral("1  234"), QStringLiteral("Поле «Площадь(м^2)»: «1  234» не является целым числом")},
        {card.EditArea, QStringLiteral("1 2 3"), QStringLiteral("Поле «Площадь(м^2)»: «1 2 3» не является целым числом")},
        {card.EditArea, QStringLiteral("1\u00a023"),
         QStringLiteral("Поле «Площадь(м^2)»: «1\u00a023» не является целым числом")},
        {card.EditDistPch, QStringLiteral("1 2,5"), QStringLiteral("Поле «Расстояние до ПЧ(км)»: «1 2,5» не является числом")},
        {card.EditDistPch, QStringLiteral("12 34"), QStringLiteral("Поле «Расстояние до ПЧ(км)»: «12 34» не является числом")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        const QString shown = c.edit->text();
        messages().said.clear();
        typeAndLeave(c.edit, c.typed, card.EditOgnest);
        ASSERT_EQ(errors().size(), 1);
        EXPECT_TRUE(errors()[0].startsWith(c.said)) << errors()[0].toStdString();
        EXPECT_EQ(QApplication::focusWidget(), c.edit);
        card.exitCard();
        QCoreApplication::processEvents();
        EXPECT_TRUE(card.isVisible());
        // Esc drops the refused text, which is needed before the next case, because the focus
        // would otherwise be held by this field.
        QTest::keyClick(c.edit, Qt::Key_Escape);
        EXPECT_EQ(c.edit->text(), shown);
        // Read from the table after every case, so a value stored by mistake is blamed on the text
        // that caused it.
        EXPECT_EQ(value(QStringLiteral("select AREA") + where, key), area);
        EXPECT_EQ(value(QStringLiteral("select DIST_PCH") + where, key), distance);
    }
    messages().said.clear();
    // The same field takes a properly grouped number right after the refusals, so none of them has
    // left it blocked.
    typeAndLeave(card.EditArea, QStringLiteral("1 234"), card.EditOgnest);
    card.exitCard();
    EXPECT_TRUE(errors().isEmpty()) << errors().value(0).toStdString();
    EXPECT_FALSE(card.isVisible());
    EXPECT_EQ(value(QStringLiteral("select AREA") + where, key).toInt(), 1234);
    EXPECT_EQ(value(QStringLiteral("select DIST_PCH") + where, key), distance);
}

// Every field of the card names itself in what it says about a value.
TEST_F(ObjectCard, EveryFieldOfTheCardHasACaption)
{
    openObject(kSchool);
    TKOD_FORM card;
    // Goes through the bindings found on the card and not through a list of names, so a field
    // added later is covered as well.
    for (ui::FieldBinding* b : ui::Binder::bindingsIn(&card)) {
        // Passes over read-only fields and controls that are neither a line edit nor a plain text
        // edit: nothing is typed into those, so no message about a typed value has to name them.
        if (b->isReadOnly() || !qobject_cast<QLineEdit*>(b->control()) && !qobject_cast<QPlainTextEdit*>(b->control()))
            continue;
        EXPECT_FALSE(b->caption().isEmpty()) << b->fieldName().toStdString();
    }
}

} // namespace
