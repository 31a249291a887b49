// The department's settings and its inspectors.
#include "platform/ui/datasetmodel.h"
#include "shell/datamodule.h"
#include "shell/deptsettings.h"
#include "shell/global.h"
#include "shell/handlers.h"
#include "shell/inspectors.h"
#include "shell/login.h"
#include "platform/db/statement.h"
#include "tests/platform/ui/closewindow.h"
#include "tests/platform/ui/typetext.h"
#include "tests/platform/ui/ui_fixture.h"
#include "tests/support/appenv.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>
#include <vector>

using testing_support::AppEnv;

namespace {

// Drives the settings window TFNastr and the inspectors window TINSPEK_FORM against a demo
// database, then checks what the window shows, what Global holds and what another reader finds
// stored. The Administration fixture starts the data module and logs in as administrator;
// Inspectors builds on it with helpers that add people and blanks. Messages and folder choices
// pass through env.messages(): a test queues an answer before the click that uses it, and reads
// the texts shown afterwards. Many statements spell the department as 123001, so kRaion has to
// keep that value.
constexpr int kRaion = AppEnv::kDemoRaion;

// googletest builds a new fixture object for each test, so env is constructed anew and SetUp runs
// before the test body. State put into Global lives outside the fixture, which is why SetUp and
// some tests set it explicitly.
class Administration : public ::testing::Test {
protected:
    void SetUp() override
    {
        dm = &env.startDataModule();
        // The handlers go in before the login, so that they are already in place when the login
        // and the windows use the data module.
        installDataModuleHandlers(*dm);
        LoginLogic l;
        l.activate();
        l.submit(QString::fromLatin1(AppEnv::kAdminPassword));
        // Set after the login, so a test starts from kind 1 whatever the login left there. The
        // regional test at the end switches it to 3 to get the department box.
        Global.tip_bd = 1;
    }
    void exec(const QString& sql, const QVariantMap& p = {}) { dm->execWrite(sql, p); }
    QVariant value(const QString& sql, const QVariantMap& p = {}) { return env.value(sql, p); }
    qint64 count(const QString& sql, const QVariantMap& p = {}) { return value(sql, p).toLongLong(); }
    // Takes bare SQL without parameters, unlike value() and count(), so statements passed here
    // carry their codes as literals.
    QVariant seen(const QString& sql) { return testing_support::seenElsewhere(*dm, sql); }
    // These three lists grow until said is cleared. A test that expects an exact list after
    // earlier messages clears said first; one that leaves it alone sees both refusals, as in the
    // test of the missing password.
    QStringList spravki() { return env.messages().texts(ui::MessageKind::Spravka); }
    QStringList warnings() { return env.messages().texts(ui::MessageKind::Warning); }
    QStringList questions() { return env.messages().texts(ui::MessageKind::Question); }
    // A field of the settings window as the user fills it: cleared, typed, left.
    static QLineEdit* edit(TFNastr& f, const char* name)
    {
        // The name must be the objectName of a QLineEdit inside the window. ASSERT_NE cannot be
        // used in a function that returns a value, so a wrong name is recorded with EXPECT_NE and
        // null is still returned.
        auto* e = f.findChild<QLineEdit*>(QString::fromLatin1(name));
        EXPECT_NE(e, nullptr) << name;
        return e;
    }
    static void type(TFNastr& f, const char* name, const QString& text)
    {
        QLineEdit* e = edit(f, name);
        e->selectAll();
        e->del();
        typeText(e, text);
        // QLineEdit sends editingFinished on Enter or on losing the focus. Neither happens here,
        // so the signal is sent by hand to run what the window does when a field is left.
        emit e->editingFinished();
    }

    AppEnv env;
    // Points at the object env hands out in SetUp; it is not owned here and is null until then.
    TDataModule1* dm = nullptr;
};

// ---------------------------------------------------------------- settings

TEST_F(Administration, TheReferenceFolderGetsItsSeparator)
{
    // Input and expected result. The separator added follows the path: "/srv/nsis" has forward
    // slashes and gets "/", while "C:\GPN\NSIS" and the bare "nsis" get a backslash. A path that
    // already ends in its separator is not given a second one.
    const std::pair<const char*, const char*> cases[] = {
        {"C:\\GPN\\NSIS", "C:\\GPN\\NSIS\\"}, {"C:\\GPN\\NSIS\\", "C:\\GPN\\NSIS\\"},
        {"/srv/nsis", "/srv/nsis/"},         {"/srv/nsis/", "/srv/nsis/"},
        {"nsis", "nsis\\"},                  {"", ""},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(withFolderSeparator(QString::fromLatin1(in)), QString::fromLatin1(out)) << in;
}

TEST_F(Administration, ShowingMakesTheMissingRowsAndOkWritesAndAppliesAtOnce)
{
    // With both rows gone, the window has to supply them. It does so in two ways: the counts row
    // is already in the table once the window is constructed, while the department row is just a
    // pending insert until "OK".
    exec("delete from DISP_RAION");
    exec("delete from OB_NEED_DATA");
    // Differs from the 2 chosen below, so the later check can pass only if "OK" applied the new
    // numbering to Global.
    Global.tip_numeric = 1;
    TFNastr f;
    // The counts row exists, with the counted objects.
    EXPECT_EQ(count("select count(*) from OB_NEED_DATA where ID_RAION=:R and UNI=1", {{"R", kRaion}}), 1);
    EXPECT_GT(count("select OBJ_ALL_KND from OB_NEED_DATA where ID_RAION=:R and UNI=1", {{"R", kRaion}}), 0);
    db::Dataset& d = f.logic().department();
    // Insert means that the dataset holds a new record not yet posted; its code is already filled
    // with the user's own department.
    EXPECT_EQ(d.state(), db::DataSetState::Insert);
    EXPECT_EQ(d.field("COD").asInt(), kRaion);
    d.field("FULL_NAME") = QStringLiteral("ОНДиПР по г. Краснодару");
    d.field("TIP_NUMERIC") = 2;
    f.EditPATHYEAR->setText(QStringLiteral("/srv/nsis"));
    // Stands for the folder the user picks. It must be queued before the click, because the click
    // asks for it at once.
    env.messages().files.push_back(QStringLiteral("/srv/print"));
    f.BtnPathSave->click();
    db::Dataset& c = f.logic().counts();
    // The count is left in edit mode without a post, so "OK" itself has to post it.
    c.edit();
    c.field("OBJ_EDUC") = 12;
    f.BtnOk->click();
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(Global.tip_numeric, 2);
    // The separator is added to the value in Global alone: the PATHYEAR column, checked below,
    // keeps "/srv/nsis" as it was typed. The folder for saved documents gets no separator in
    // either place.
    EXPECT_EQ(Global.Path_infosystem, QStringLiteral("/srv/nsis/"));
    EXPECT_EQ(Global.Path_save_doc, QStringLiteral("/srv/print"));
    EXPECT_EQ(seen("select FULL_NAME from DISP_RAION where COD=123001"), QVariant(QStringLiteral("ОНДиПР по г. Краснодару")));
    EXPECT_EQ(seen("select PATHYEAR from NASTR").toString(), QStringLiteral("/srv/nsis"));
    EXPECT_EQ(seen("select PATH_SAVE_DOC from NASTR").toString(), QStringLiteral("/srv/print"));
    EXPECT_EQ(seen("select OBJ_EDUC from OB_NEED_DATA where ID_RAION=123001").toInt(), 12);
}

TEST_F(Administration, CancelWritesNothing)
{
    const QString pathBefore = Global.Path_save_doc;
    // Taken before the window opens, so the comparison does not depend on what name the demo data
    // contains.
    const QVariant nameBefore = value("select NAME from DISP_RAION where COD=123001");
    {
        // The inner block destroys the window before the database is read, so a write made while
        // it is being destroyed would be noticed too.
        TFNastr f;
        db::Dataset& d = f.logic().department();
        d.edit();
        d.field("NAME") = QStringLiteral("Другое имя");
        env.messages().files.push_back(QStringLiteral("/srv/print"));
        f.BtnPathSave->click();
        env.messages().files.push_back(QStringLiteral("/srv/nsis"));
        f.BtnPathYear->click();
        // Shows that the chosen folder did reach the window. Without this check, an empty column
        // afterwards could also mean that the choice was never taken.
        EXPECT_EQ(f.EditPATHYEAR->text(), QStringLiteral("/srv/nsis"));
        f.BtnCancel->click();
        EXPECT_EQ(f.result(), QDialog::Rejected);
    }
    EXPECT_EQ(seen("select NAME from DISP_RAION where COD=123001"), nameBefore);
    EXPECT_TRUE(seen("select PATH_SAVE_DOC from NASTR").toString().isEmpty());
    EXPECT_TRUE(seen("select PATHYEAR from NASTR").toString().isEmpty());
    // The folder picked with BtnPathSave must not reach Global either, since applying belongs to
    // "OK".
    EXPECT_EQ(Global.Path_save_doc, pathBefore);
}

// The window closed otherwise than by "Отмена" (its close button, as the
// window manager's close and Alt+F4, or Esc) writes the object counts, with
// the cursor still in the box of the one typed last by the close button, and
// drops the department's edits; "Отмена" drops them all.
TEST_F(Administration, ClosingTheWindowOtherwiseWritesTheObjectCountsOnly)
{
    enum class Way { CloseButton, Esc, Cancel };
    const std::pair<const char*, Way> ways[] = {
        {"close button", Way::CloseButton}, {"Esc", Way::Esc}, {"Отмена", Way::Cancel}};
    const QVariant nameBefore = value("select NAME from DISP_RAION where COD=123001");
    // Raised before each use, so the ways type 21, 22 and 23. As the numbers differ, a count left
    // by the previous way cannot pass for the present one: the close button stores 21, Esc stores
    // 22, and "Отмена" types 23 but leaves 22.
    int n = 20;
    for (const auto& [name, way] : ways) {
        SCOPED_TRACE(name);
        // Read anew for each way, since the way before may have changed the stored count.
        const int before = seen("select OBJ_EDUC from OB_NEED_DATA where ID_RAION=123001 and UNI=1").toInt();
        const QString typed = QString::number(++n);
        {
            TFNastr f;
            f.show();
            f.activateWindow();
            // Key events and focus changes need an active window. If it does not become active,
            // the test stops here instead of failing later for a misleading reason.
            ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
            type(f, "EditNAME", QStringLiteral("Другое имя"));
            QTest::mouseClick(f.BtnPageCounts, Qt::LeftButton);
            QLineEdit* educ = edit(f, "EditOBJ_EDUC");
            // Typed without type(), which would send editingFinished. The cursor has to stay in
            // the box, so that closing the window is what must pick the count up.
            educ->setFocus();
            educ->selectAll();
            typeText(educ, typed);
            switch (way) {
            case Way::CloseButton: closeByTitleBar(&f); break;
            case Way::Esc:
                // Esc in the box itself drops what was typed there (as in every
                // field): the count is left first, then Esc closes.
                QTest::keyClick(educ, Qt::Key_Tab);
                // Tab has moved the focus, so Esc goes to whichever widget holds it now, as a real
                // key press would.
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
                break;
            case Way::Cancel: QTest::mouseClick(f.BtnCancel, Qt::LeftButton); break;
            }
            // Lets events still queued by the click or key be handled before the window's state is
            // examined.
            QCoreApplication::processEvents();
            EXPECT_FALSE(f.isVisible());
            EXPECT_EQ(f.result(), QDialog::Rejected);
        }
        EXPECT_EQ(seen("select OBJ_EDUC from OB_NEED_DATA where ID_RAION=123001 and UNI=1").toInt(),
                  way == Way::Cancel ? before : typed.toInt());
        // The name was typed and left like any finished field, yet none of the three ways may
        // store it.
        EXPECT_EQ(seen("select NAME from DISP_RAION where COD=123001"), nameBefore);
        // A second window loads its fields afresh, so this also proves that the stored count is
        // the one the user meets next time.
        TFNastr again;
        EXPECT_EQ(edit(again, "EditOBJ_EDUC")->text(), QString::number(way == Way::Cancel ? before : typed.toInt()));
        // Left by "Отмена" because other ways of closing write the counts, which would disturb the
        // next round.
        again.BtnCancel->click();
    }
    EXPECT_TRUE(env.messages().texts(ui::MessageKind::Error).isEmpty());
}

// The settings as a head of department goes through them: a field of each
// page typed and a numbering chosen, "OK", the window opened again on the
// stored values, other fields changed, "OK" again, and a last look.
TEST_F(Administration, EveryPageKeepsItsValuesThroughASecondOkAndAReopen)
{
    const QString byCase = QStringLiteral("По номеру ДАП(№ постановления = № ДАП)");
    // Field, table and column, value of the first "OK" and of the second.
    struct Entry {
        const char* edit;
        const char* sql;
        // An empty first value means that the field is not touched or checked in round 1; an empty
        // second one means that round 2 must still find the first value.
        QString first, second;
    };
    // The blocks below refer to these entries by position: 0, 2, 4 and 6 are typed before the
    // first "OK", 1, 3 and 5 before the second. Inserting an entry in the middle shifts those
    // numbers.
    const std::vector<Entry> entries = {
        {"EditNAME", "select NAME from DISP_RAION where COD=:R", QStringLiteral("ОНДиПР по Центральному округу"), {}},
        {"EditTEL", "select TEL from DISP_RAION where COD=:R", {}, QStringLiteral("8(861)255-00-01")},
        {"EditOBJ_EDUC", "select OBJ_EDUC from OB_NEED_DATA where ID_RAION=:R and UNI=1", QStringLiteral("12"), {}},
        {"EditOBJ_HEALTH", "select OBJ_HEALTH from OB_NEED_DATA where ID_RAION=:R and UNI=1", {}, QStringLiteral("3")},
        {"EditPATHPCKGPN", "select first 1 PATHPCKGPN from NASTR order by UNI", QStringLiteral("/srv/pak"), {}},
        {"EditPATH_AIS", "select first 1 PATH_AIS from NASTR order by UNI", {}, QStringLiteral("https://zemk.local")},
        {"EditPATHYEAR", "select first 1 PATHYEAR from NASTR order by UNI", QStringLiteral("/srv/nsis"), {}},
    };
    // EditNAME has only a first value, so both rounds expect it. EditTEL has only a second one, so
    // round 1 yields an empty string, which the checks skip, and round 2 yields the telephone.
    const auto expected = [](const Entry& e, int round) { return round == 1 || e.second.isEmpty() ? e.first : e.second; };
    const auto checkWindow = [&](TFNastr& f, int round) {
        for (const Entry& e : entries)
            if (!expected(e, round).isEmpty())
                EXPECT_EQ(edit(f, e.edit)->text(), expected(e, round)) << e.edit << " in the window, round " << round;
        EXPECT_EQ(f.ComboTIP_NUMERIC_DAP->currentText(), byCase);
    };
    // The parameter R is bound only for statements that contain ":R"; the queries on NASTR have
    // none. The numbering chosen by its text in the window must be stored as 2 in both rounds.
    const auto checkDatabase = [&](int round) {
        for (const Entry& e : entries)
            if (!expected(e, round).isEmpty())
                EXPECT_EQ(value(QString::fromLatin1(e.sql),
                                QString::fromLatin1(e.sql).contains(QLatin1String(":R")) ? QVariantMap{{"R", kRaion}}
                                                                                          : QVariantMap{})
                              .toString(),
                          expected(e, round))
                    << e.edit << " in the database, round " << round;
        EXPECT_EQ(value("select TIP_NUMERIC_DAP from DISP_RAION where COD=:R", {{"R", kRaion}}).toInt(), 2);
    };
    // The window has to be shown before this is called: a window that was never shown is invisible
    // anyway, and the last check would prove nothing.
    const auto ok = [](TFNastr& f) {
        f.BtnOk->click();
        EXPECT_EQ(f.result(), QDialog::Accepted);
        EXPECT_FALSE(f.isVisible()) << "the window did not close";
    };

    {
        TFNastr f;
        f.show();
        type(f, "EditNAME", entries[0].first);
        f.BtnPageCounts->click();
        type(f, "EditOBJ_EDUC", entries[2].first);
        f.BtnPageProgram->click();
        type(f, "EditPATHPCKGPN", entries[4].first);
        type(f, "EditPATHYEAR", entries[6].first);
        const int i = f.ComboTIP_NUMERIC_DAP->findText(byCase);
        // The item is looked up by its text. Were the text not in the list, findText would give
        // -1, and the test stops before selecting it.
        ASSERT_GE(i, 0);
        f.ComboTIP_NUMERIC_DAP->setCurrentIndex(i);
        // setCurrentIndex does not send activated, which Qt keeps for a choice made by the user,
        // so it is sent by hand.
        emit f.ComboTIP_NUMERIC_DAP->activated(i);
        // Checked before "OK" as well, to tell a value lost while changing pages from one lost
        // while saving.
        checkWindow(f, 1);
        ok(f);
    }
    checkDatabase(1);
    {
        TFNastr f;
        f.show();
        checkWindow(f, 1);
        type(f, "EditTEL", entries[1].second);
        f.BtnPageCounts->click();
        type(f, "EditOBJ_HEALTH", entries[3].second);
        f.BtnPageProgram->click();
        type(f, "EditPATH_AIS", entries[5].second);
        // Round 2 expects the three fields just typed along with the four kept from the first
        // "OK", so a field reset on reopening shows up here.
        checkWindow(f, 2);
        ok(f);
    }
    checkDatabase(2);
    TFNastr f;
    f.show();
    checkWindow(f, 2);
    f.BtnCancel->click();
    // Repeated after "Отмена" to show that merely opening and leaving the window alters none of
    // the stored values.
    checkDatabase(2);
}

// Every page typed, "OK" while another user had changed the same count: the
// question names the count, and keeping one's edits keeps what was typed on
// the other pages too, still in the window and unsaved. The user takes the
// colleague's count and "OK" stores every page.
TEST_F(Administration, KeepingOnesEditsAfterARefusedCountKeepsEveryPage)
{
    const QString name = QStringLiteral("ОНДиПР по Западному округу");
    const QString folder = QStringLiteral("/srv/pak-zapad");
    const QVariant nameBefore = seen("select NAME from DISP_RAION where COD=123001");
    TFNastr f;
    f.show();
    type(f, "EditNAME", name);
    f.BtnPageCounts->click();
    type(f, "EditOBJ_EDUC", QStringLiteral("12"));
    f.BtnPageProgram->click();
    type(f, "EditPATHPCKGPN", folder);
    // The colleague's write has to come after the window has loaded the row and 12 has been typed.
    // Only then does "OK" find 30 in the table where the window had read something else.
    testing_support::savedElsewhere(*dm, QStringLiteral("OB_NEED_DATA"), {{"ID_RAION", kRaion}, {"UNI", 1}},
                                    {{"OBJ_EDUC", 30}});
    // Drops earlier messages, so that the number of questions counted below belongs to this "OK"
    // alone.
    env.messages().said.clear();
    env.messages().answers = {false}; // "Нет": keep my edits
    f.BtnOk->click();
    EXPECT_NE(f.result(), QDialog::Accepted);
    EXPECT_TRUE(f.isVisible()) << "the window closed";
    ASSERT_EQ(questions().size(), 1);
    // The caption is taken from the dataset, so rewording it does not break the test. This local
    // variable hides the fixture's count() to the end of the test; later reads go through seen().
    const QString count = QStringLiteral("«") + f.logic().counts().fieldCaption(QStringLiteral("OBJ_EDUC")) +
                          QStringLiteral("»");
    EXPECT_TRUE(questions()[0].contains(count)) << questions()[0].toStdString();
    EXPECT_EQ(seen("select NAME from DISP_RAION where COD=123001"), nameBefore) << "nothing of it is stored";
    // Still being in Edit, the datasets of the other two pages hold their typed values as pending
    // changes that the next "OK" can write.
    EXPECT_EQ(f.logic().department().state(), db::DataSetState::Edit);
    EXPECT_EQ(f.logic().nastr().state(), db::DataSetState::Edit);
    EXPECT_EQ(edit(f, "EditNAME")->text(), name);
    EXPECT_EQ(edit(f, "EditPATHPCKGPN")->text(), folder);
    EXPECT_EQ(edit(f, "EditOBJ_EDUC")->text(), QStringLiteral("12"));

    f.BtnPageCounts->click();
    // The box now agrees with the colleague's 30, and this time "OK" goes through, taking the name
    // and the folder with it.
    type(f, "EditOBJ_EDUC", QStringLiteral("30"));
    f.BtnOk->click();
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(seen("select NAME from DISP_RAION where COD=123001").toString(), name);
    EXPECT_EQ(seen("select first 1 PATHPCKGPN from NASTR order by UNI").toString(), folder);
    EXPECT_EQ(seen("select OBJ_EDUC from OB_NEED_DATA where ID_RAION=123001 and UNI=1").toInt(), 30);
}

TEST_F(Administration, TheSuperiorListLeavesOutTheDescendantsAndKind3HidesIt)
{
    // Builds two branches: 123001 has 123002 below it, which has 123003 below it; 123004 stands
    // alone at the top with 123005 below it. The user's department is 123001.
    exec("insert into DISP_RAION (COD, FULL_NAME, COD_PREDOK) values (123002, 'Подчинённый', 123001)");
    exec("insert into DISP_RAION (COD, FULL_NAME, COD_PREDOK) values (123003, 'Подчинённый подчинённого', 123002)");
    exec("insert into DISP_RAION (COD, FULL_NAME, COD_PREDOK) values (123004, 'Управление', null)");
    exec("insert into DISP_RAION (COD, FULL_NAME, COD_PREDOK) values (123005, 'Сосед', 123004)");
    // The search goes down through more than one level, as 123003 is found by way of 123002. The
    // department itself is not part of the result.
    EXPECT_EQ(descendantDepartments(*dm, kRaion), (QSet<int>{123002, 123003}));
    {
        TFNastr f;
        QStringList offered;
        for (int i = 0; i < f.ComboPredok->count(); ++i)
            offered << f.ComboPredok->itemText(i);
        // A blank entry is not a department, so it is removed before the comparison.
        offered.removeAll(QString());
        // Offering 123002 or 123003 would allow a loop, with a department under its own
        // subordinate. The own 123001 is missing too.
        EXPECT_EQ(offered, (QStringList{QStringLiteral("(123004) Управление"), QStringLiteral("(123005) Сосед")}));
        // The window is never shown, so isVisible() would be false in either case. isVisibleTo
        // tells whether the box would appear if the window were shown.
        EXPECT_TRUE(f.ComboPredok->isVisibleTo(&f));
        f.BtnCancel->click();
    }
    // The kind is changed in the department's row, not in Global.tip_bd, and a new window is built
    // after that to pick it up.
    exec("update DISP_RAION set TIP_BD=3 where COD=123001");
    TFNastr f;
    EXPECT_FALSE(f.ComboPredok->isVisibleTo(&f));
    EXPECT_FALSE(f.LabelPredok->isVisibleTo(&f));
}

// ---------------------------------------------------------------- inspectors

class Inspectors : public Administration {
protected:
    void addInspector(const char* password, const char* fam, const char* name, const char* otch, int raion = kRaion,
                      const char* dismissed = "N")
    {
        // Values are bound as parameters, so a surname with an apostrophe needs no doubling. The
        // short name column TMP is not filled here; tests that check it rely on the window to
        // write it.
        exec("insert into FIO (ID_RAION, F_PASSWORD, FAM, NAME, OTCH, UVOLEN) values (:R, :P, :F, :N, :O, :U)",
             {{"R", raion}, {"P", QString::fromLatin1(password)}, {"F", QString::fromUtf8(fam)},
              {"N", QString::fromUtf8(name)}, {"O", QString::fromUtf8(otch)}, {"U", QString::fromLatin1(dismissed)}});
    }
    static bool standOn(db::Dataset& f, const char* fam)
    {
        // Moves the dataset to the row it finds, and the window's fields follow it. A false result
        // is used as well, to show that a filter leaves somebody out. Searching by surname alone
        // is not enough where two people share it.
        return f.locate("FAM", QString::fromUtf8(fam));
    }
    // What the user types into a box of the window: cleared, typed, left.
    static void retype(QLineEdit* e, const QString& text)
    {
        e->setFocus();
        e->selectAll();
        e->del();
        typeText(e, text);
        // Sent by hand, because the cursor stays in the box and the field would otherwise not
        // count as left.
        emit e->editingFinished();
    }
    // A value of the documents database, as another connection reads it.
    QVariant seenInDocuments(const QString& sql)
    {
        db::ConnectParams p;
        p.path = env.docsPath();
        db::Database d(p);
        d.connect();
        QVariant out;
        {
            // The statement and the transaction live in an inner block, so both are gone before
            // the connection is closed.
            db::Transaction t(d);
            db::Statement q(d, t, sql);
            q.execute();
            // With no matching row the result stays an invalid QVariant, which reads as an empty
            // string.
            if (!q.eof())
                out = q.value(0);
            q.close();
            t.commit();
        }
        d.disconnect();
        return out;
    }
    void addBlank(int uni, const QString& owner)
    {
        // Blanks are kept in a database of their own, so they are inserted over its connection.
        // NoWait makes a locked record fail at once instead of hanging the test.
        db::inTransaction(dm->IBDatabase_blanc, db::ReadCommitted | db::RecVersion | db::NoWait, [&](db::Transaction& t) {
            db::Statement q(dm->IBDatabase_blanc, t,
                            "insert into BLANC (ID_RAION, UNI, TYPE_DOC, FAM, NAME) values (:R, :U, 'act', :F, 'Мой')");
            q.setParam("R", kRaion);
            q.setParam("U", uni);
            q.setParam("F", owner);
            q.execute();
        });
    }
    QString inspekOf(int raion, int cod)
    {
        // Only whole numbers are put into the text, so no quoting is needed.
        return seen(QStringLiteral("select INSPEK from OBJCT where ID_RAION=%1 and OBJCT_COD=%2").arg(raion).arg(cod))
            .toString();
    }
};

// The administrator corrects an inspector's surname in the window and closes
// it. What assigns work or rights by his short name follows in the same
// write, within his department: his objects, the organisations he may edit,
// his personal blanks. What he signed keeps the name it was signed with, and
// another department's namesake keeps his objects. His next login finds his
// objects his; opened again, the window does not delete him while they are.
TEST_F(Inspectors, ACorrectedSurnameIsFollowedByWhatIsAssignedByIt)
{
    // The short name is the surname with the two initials: Орлова Анна Петровна gives "Орлова
    // А.П.", and after the correction "Соколова А.П.".
    addInspector("o-6", "Орлова", "Анна", "Петровна");
    const QString before = QStringLiteral("Орлова А.П."), after = QStringLiteral("Соколова А.П.");
    exec("insert into OBJCT (ID_RAION, OBJCT_COD, OBJCT_NAME, INSPEK) values (:R, 9906, 'Школа', :N)",
         {{"R", kRaion}, {"N", before}});
    // Same short name in department 123002. This object must keep it, which shows that the
    // renaming is limited by department and not done by name alone.
    exec("insert into OBJCT (ID_RAION, OBJCT_COD, OBJCT_NAME, INSPEK) values (123002, 9907, 'Чужая', :N)",
         {{"N", before}});
    exec("insert into OB_ORGANIZ (ID_RAION, COD, NAME, INN, VID, EDIT_US) values (:R, 9906, 'ООО \"Её\"', "
         "'7604000001', 4, :N)",
         {{"R", kRaion}, {"N", before}});
    // The act stands for what he signed; it is checked below for the old name.
    exec("insert into OB_ACT (ID_RAION, UNI, FAM) values (:R, 9906, :N)", {{"R", kRaion}, {"N", before}});
    addBlank(9906, before);
    // The objects' list is open in another window meanwhile.
    db::Dataset objects(dm->IBDatabase_main, dm->IBTransaction1);
    objects.setSelectSql(QStringLiteral("select OBJCT_COD, INSPEK from OBJCT where OBJCT_COD=9906"));
    objects.open();
    // Establishes that the open list holds the old name, so that the new one seen later must come
    // from a refresh.
    ASSERT_EQ(objects.value(QStringLiteral("INSPEK")).toString(), before);
    {
        TINSPEK_FORM f;
        ASSERT_TRUE(standOn(f.logic().fio(), "Орлова"));
        retype(f.DBEditFAM, QStringLiteral("Соколова"));
        f.BtnExit->click();
        EXPECT_TRUE(f.wasClosed());
    }
    // The test itself does not reopen this dataset; storing the surname has to bring it up to
    // date.
    EXPECT_EQ(objects.value(QStringLiteral("INSPEK")).toString(), after);
    // The streamed part is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(env.messages().said.isEmpty()) << env.messages().said.front().text.toStdString();
    EXPECT_EQ(seen("select TMP from FIO where F_PASSWORD='o-6'").toString(), after);
    EXPECT_EQ(inspekOf(kRaion, 9906), after);
    EXPECT_EQ(seen("select EDIT_US from OB_ORGANIZ where COD=9906").toString(), after);
    EXPECT_EQ(seenInDocuments("select FAM from BLANC where UNI=9906").toString(), after);
    EXPECT_EQ(seen("select FAM from OB_ACT where UNI=9906").toString(), before);
    EXPECT_EQ(inspekOf(123002, 9907), before);

    LoginLogic l;
    l.activate();
    ASSERT_EQ(l.submit(QStringLiteral("o-6")), LoginLogic::Result::Identified);
    EXPECT_EQ(Global.who_rab, after);
    // The object is looked up by the name the login put into Global, the same text that the
    // renaming wrote into INSPEK.
    EXPECT_EQ(count("select count(*) from OBJCT where ID_RAION=:R and INSPEK=:N", {{"R", kRaion}, {"N", Global.who_rab}}),
              1);

    // Returns to the administrator before the deletion is tried.
    l.submit(QString::fromLatin1(AppEnv::kAdminPassword));
    TINSPEK_FORM f;
    ASSERT_TRUE(standOn(f.logic().fio(), "Соколова"));
    // Agrees to the deletion in advance, so the row can survive only because the window refuses.
    env.messages().answers = {true};
    f.BtnDelete->click();
    EXPECT_EQ(spravki(), QStringList{kInspectorHasObjects});
    EXPECT_EQ(count("select count(*) from FIO where F_PASSWORD='o-6'"), 1);
}

// The identified administrator corrects his own surname: he goes on working
// under the new name, which his objects now carry.
TEST_F(Inspectors, TheIdentifiedUserWorksOnUnderHisCorrectedName)
{
    // The rest relies on this exact short name, so a different demo administrator stops the test
    // here.
    ASSERT_EQ(Global.who_rab, QStringLiteral("Ковалев С.Н."));
    exec("insert into OBJCT (ID_RAION, OBJCT_COD, OBJCT_NAME, INSPEK) values (:R, 9911, 'Склад', 'Ковалев С.Н.')",
         {{"R", kRaion}});
    // Counts the new object together with those the demo data may already assign to him. The same
    // number under the new name means that none was left behind.
    const qint64 his = count("select count(*) from OBJCT where ID_RAION=:R and INSPEK='Ковалев С.Н.'", {{"R", kRaion}});
    TINSPEK_FORM f;
    ASSERT_TRUE(standOn(f.logic().fio(), "Ковалев"));
    retype(f.DBEditFAM, QStringLiteral("Ковалёв"));
    f.BtnExit->click();
    EXPECT_TRUE(f.wasClosed());
    EXPECT_EQ(Global.who_rab, QStringLiteral("Ковалёв С.Н."));
    EXPECT_EQ(Global.current_fio_Fam, QStringLiteral("Ковалёв"));
    // The change of name must not cost him his rights in the running session.
    EXPECT_TRUE(Global.current_fio_Admin);
    EXPECT_EQ(count("select count(*) from OBJCT where ID_RAION=:R and INSPEK=:N", {{"R", kRaion}, {"N", Global.who_rab}}),
              his);
}

// A new short name that another inspector of the department has, or that
// the object's inspector cannot hold whole, is refused with the reason:
// nothing is written, nothing cut, and the window keeps what was typed. A
// name another department's inspector has is no obstacle.
TEST_F(Inspectors, AShortNameThatIsTakenOrTooLongIsRefused)
{
    // Орлов Павел Котович and Орлова Полина Кирилловна differ only in the surname, so typing
    // "Орлова" for the first gives "Орлова П.К." twice. Соколов Пётр Кузьмич would clash in the
    // same way, but belongs to department 123002.
    addInspector("o-7", "Орлов", "Павел", "Котович");
    addInspector("o-8", "Орлова", "Полина", "Кирилловна");
    addInspector("o-9", "Соколов", "Пётр", "Кузьмич", 123002);
    exec("insert into OBJCT (ID_RAION, OBJCT_COD, OBJCT_NAME, INSPEK) values (:R, 9908, 'Склад', 'Орлов П.К.')",
         {{"R", kRaion}});
    // The surname has 27 characters and " П.К." adds 5, making 32, over the 25 that an object's
    // inspector can hold.
    const QString tooLong = QStringLiteral("Константинопольский-Верхний");
    struct Case {
        QString typed;
        QString refusal;
    };
    const Case cases[] = {
        {QStringLiteral("Орлова"), kInspectorNameTaken.arg(QStringLiteral("Орлова П.К."))},
        {tooLong, kInspectorNameTooLong.arg(tooLong + QStringLiteral(" П.К.")).arg(25).arg(QStringLiteral("объекты надзора"))},
    };
    TINSPEK_FORM f;
    ASSERT_TRUE(standOn(f.logic().fio(), "Орлов"));
    // Both cases use the same window. A refusal leaves it open with the typed surname, so the
    // second case starts from the text of the first while the table still has "Орлов".
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        env.messages().said.clear();
        retype(f.DBEditFAM, c.typed);
        f.BtnExit->click();
        EXPECT_FALSE(f.wasClosed());
        EXPECT_EQ(warnings(), QStringList{c.refusal});
        EXPECT_EQ(f.DBEditFAM->text(), c.typed);
        EXPECT_EQ(seen("select FAM from FIO where F_PASSWORD='o-7'").toString(), QStringLiteral("Орлов"));
        EXPECT_EQ(inspekOf(kRaion, 9908), QStringLiteral("Орлов П.К."));
    }
    // The same window accepts a good name after two refusals, so a refusal does not leave it
    // stuck.
    env.messages().said.clear();
    retype(f.DBEditFAM, QStringLiteral("Соколов"));
    f.BtnExit->click();
    EXPECT_TRUE(f.wasClosed());
    EXPECT_TRUE(warnings().isEmpty());
    EXPECT_EQ(inspekOf(kRaion, 9908), QStringLiteral("Соколов П.К."));
}

// Two inspectors of the department share a short name (stored before a
// shared one was refused): when one of them is renamed, the records cannot
// say whose they are, so they stay with the name the other one keeps, and
// the administrator is told.
TEST_F(Inspectors, RecordsOfANameTwoInspectorsShareStayWithTheOneWhoKeepsIt)
{
    // Иван Ильич and Игорь Иванович both shorten to "Белов И.И.", so the object below could belong
    // to either of them.
    addInspector("o-10", "Белов", "Иван", "Ильич");
    addInspector("o-11", "Белов", "Игорь", "Иванович");
    exec("insert into OBJCT (ID_RAION, OBJCT_COD, OBJCT_NAME, INSPEK) values (:R, 9910, 'Склад', 'Белов И.И.')",
         {{"R", kRaion}});
    TINSPEK_FORM f;
    db::Dataset& fio = f.logic().fio();
    // Both fields are needed here: the surname alone would match either of the two.
    ASSERT_TRUE(fio.locate({"FAM", "NAME"}, {QStringLiteral("Белов"), QStringLiteral("Игорь")}));
    // "Белов-Ключевской И.И." is 21 characters long, within the 25 allowed, so length does not get
    // in the way of what is tested.
    retype(f.DBEditFAM, QStringLiteral("Белов-Ключевской"));
    f.BtnExit->click();
    EXPECT_TRUE(f.wasClosed());
    // This is information, not a refusal: the window has closed and the new surname is stored,
    // while the object keeps the shared name.
    EXPECT_EQ(env.messages().texts(ui::MessageKind::Information),
              QStringList{kInspectorRecordsKept.arg(QStringLiteral("Белов И.И."))});
    EXPECT_EQ(seen("select FAM from FIO where F_PASSWORD='o-11'").toString(), QStringLiteral("Белов-Ключевской"));
    EXPECT_EQ(inspekOf(kRaion, 9910), QStringLiteral("Белов И.И."));
}

TEST_F(Inspectors, ANewInspectorWithoutPasswordCannotBeLeft)
{
    TINSPEK_FORM f;
    f.BtnAdd->click();
    db::Dataset& fio = f.logic().fio();
    fio.field("FAM") = QStringLiteral("Орлов");
    f.BtnExit->click();
    EXPECT_FALSE(f.wasClosed());
    f.ComboFilter->setCurrentIndex(2);
    // Called directly, since changing the index from code does not count as a user's choice.
    // Changing the filter would leave the unfinished record just as closing would, so it is
    // refused with the same message.
    f.filterChosen(2);
    EXPECT_EQ(spravki(), (QStringList{kInspectorNeedsPassword, kInspectorNeedsPassword}));
    // The box already shows another entry, but the filter in force has not changed.
    EXPECT_EQ(f.logic().filter(), InspectorFilter::Working);
    EXPECT_EQ(count("select count(*) from FIO where FAM='Орлов'"), 0);
    // With a password it is stored at once, the short name with it.
    f.EditPassword->setText(QStringLiteral("o-77"));
    // setText does not count as typing, so the new password is handed to the logic directly.
    f.logic().setNewPassword(QStringLiteral("o-77"));
    fio.field("NAME") = QStringLiteral("Павел");
    fio.field("OTCH") = QStringLiteral("Котович");
    f.BtnExit->click();
    EXPECT_TRUE(f.wasClosed());
    EXPECT_EQ(seen("select TMP from FIO where F_PASSWORD='o-77'"), QVariant(QStringLiteral("Орлов П.К.")));
    // Nobody set these flags, so they must have been filled with N on saving. In SQL, joining with
    // a null gives null, so the check also fails if one of them was left empty.
    EXPECT_EQ(seen("select SUPER||PODPIS||UVOLEN from FIO where F_PASSWORD='o-77'"), QVariant(QStringLiteral("NNN")));
}

TEST_F(Inspectors, AnAuthorOrAnInspectorOfObjectsIsNotDeleted)
{
    addInspector("o-1", "Орлов", "Павел", "Котович");
    const char* tables[] = {"OB_ACT", "OB_ADMPR", "OB_GALOB", "OB_PRED", "OB_PREDP", "OB_PROST", "PROV_OB"};
    for (const char* table : tables) {
        SCOPED_TRACE(table);
        // A table name cannot be bound as a parameter, so it is joined into the text; the names
        // come from the fixed list above.
        exec(QStringLiteral("insert into ") + QLatin1String(table) +
                 QStringLiteral(" (ID_RAION, UNI, FAM) values (:R, 9901, 'Орлов П.К.')"),
             {{"R", kRaion}});
        EXPECT_EQ(inspectorDeletionRefusal(*dm, kRaion, QStringLiteral("Орлов П.К.")), kInspectorIsAuthor);
        // The same name asked about for a department without such records gives no refusal.
        EXPECT_TRUE(inspectorDeletionRefusal(*dm, 123009, QStringLiteral("Орлов П.К.")).isEmpty());
        // Removed before the next table is tried, so that each refusal can come from the one table
        // under test.
        exec(QStringLiteral("delete from ") + QLatin1String(table) + QStringLiteral(" where UNI=9901"));
    }
    // An organisation he may edit names him too.
    exec("insert into OB_ORGANIZ (ID_RAION, COD, NAME, INN, VID, EDIT_US) values (:R, 9901, 'ООО \"Его\"', "
         "'7604000002', 4, 'Орлов П.К.')",
         {{"R", kRaion}});
    EXPECT_EQ(inspectorDeletionRefusal(*dm, kRaion, QStringLiteral("Орлов П.К.")), kInspectorIsAuthor);
    exec("delete from OB_ORGANIZ where COD=9901");
    // Objects of another department are assigned to a namesake of his, not to him.
    exec("insert into OBJCT (ID_RAION, OBJCT_COD, OBJCT_NAME, INSPEK) values (123002, 9901, 'Чужой', 'Орлов П.К.')");
    EXPECT_TRUE(inspectorDeletionRefusal(*dm, kRaion, QStringLiteral("Орлов П.К.")).isEmpty());
    // Objects of his department are his.
    exec("insert into OBJCT (ID_RAION, OBJCT_COD, OBJCT_NAME, INSPEK) values (:R, 9901, 'Свой', 'Орлов П.К.')",
         {{"R", kRaion}});
    TINSPEK_FORM f;
    ASSERT_TRUE(standOn(f.logic().fio(), "Орлов"));
    env.messages().answers = {true};
    f.BtnDelete->click();
    // Assigned objects have a message of their own, distinct from the one for authors.
    EXPECT_EQ(spravki(), QStringList{kInspectorHasObjects});
    EXPECT_EQ(count("select count(*) from FIO where F_PASSWORD='o-1'"), 1);
}

TEST_F(Inspectors, ANameWithAnApostropheIsCheckedAndDeleted)
{
    addInspector("o-2", "Д'Артаньян", "Шарль", "Огюстович");
    // The apostrophe is doubled because it stands inside an SQL literal, whereas addInspector
    // binds it. The act belongs to department 123002, so it must not prevent the deletion; the
    // check still has to cope with the name.
    exec("insert into OB_ACT (ID_RAION, UNI, FAM) values (123002, 9902, 'Д''Артаньян Ш.О.')");
    TINSPEK_FORM f;
    ASSERT_TRUE(standOn(f.logic().fio(), "Д'Артаньян"));
    env.messages().answers = {true};
    f.BtnDelete->click();
    EXPECT_TRUE(spravki().isEmpty()) << spravki().join("|").toStdString();
    EXPECT_EQ(seen("select count(*) from FIO where F_PASSWORD='o-2'").toInt(), 0);
}

TEST_F(Inspectors, APasswordThatDiffersOnlyInCaseIsRefused)
{
    addInspector("o-3", "Орлов", "Павел", "Котович");
    TINSPEK_FORM f;
    db::Dataset& fio = f.logic().fio();
    ASSERT_TRUE(standOn(fio, "Орлов"));
    fio.edit();
    // Differs from the administrator's password only in the case of its letters.
    f.logic().setNewPassword(QStringLiteral("ADMIN"));
    f.BtnExit->click();
    EXPECT_FALSE(f.wasClosed());
    EXPECT_EQ(warnings(), QStringList{kInspectorPasswordTaken});
    EXPECT_EQ(count("select count(*) from FIO where F_PASSWORD='ADMIN'"), 0);
    // Another text is taken; the same inspector's own password in other letters too.
    f.logic().setNewPassword(QStringLiteral("O-3"));
    f.BtnExit->click();
    EXPECT_TRUE(f.wasClosed());
    EXPECT_EQ(seen("select FAM from FIO where F_PASSWORD='O-3'"), QVariant(QStringLiteral("Орлов")));
    // The last argument is the inspector's present password, which is not held against him. With
    // "O-3" stored, "o-3" is taken for anybody else, but free for its owner.
    EXPECT_FALSE(passwordTaken(*dm, kRaion, QStringLiteral("new-one"), {}));
    EXPECT_TRUE(passwordTaken(*dm, kRaion, QStringLiteral("o-3"), {}));
    EXPECT_FALSE(passwordTaken(*dm, kRaion, QStringLiteral("o-3"), QStringLiteral("O-3")));
}

TEST_F(Inspectors, ThePasswordIsNeverShown)
{
    TINSPEK_FORM f;
    db::Dataset& fio = f.logic().fio();
    ASSERT_TRUE(standOn(fio, "Ковалев"));
    auto* model = f.DBGrid1->model();
    // Goes through each cell of the grid, not just the password column, in case a password turns
    // up under another heading.
    for (int r = 0; r < model->rowCount(); ++r)
        for (int c = 0; c < model->columnCount(); ++c) {
            const QString shown = model->index(r, c).data().toString();
            EXPECT_NE(shown, QStringLiteral("admin"));
            EXPECT_NE(shown, QStringLiteral("1111"));
        }
    EXPECT_EQ(model->headerData(4, Qt::Horizontal).toString(), QStringLiteral("Пароль"));
    EXPECT_EQ(model->index(0, 4).data().toString(), QStringLiteral("*****"));
    // The box stays empty though the cursor stands on an inspector with a password: the stored one
    // is not loaded, even masked.
    EXPECT_TRUE(f.EditPassword->text().isEmpty());
    EXPECT_EQ(f.EditPassword->echoMode(), QLineEdit::Password);
    // Covers the window's other boxes too, one of which could be bound to the wrong column.
    for (QLineEdit* e : f.findChildren<QLineEdit*>())
        EXPECT_NE(e->text(), QStringLiteral("admin")) << e->objectName().toStdString();
}

TEST_F(Inspectors, ChangesAreSeenElsewhereAndFioIsReselectedOnClosing)
{
    addInspector("o-4", "Уволенный", "Иван", "Иванович", kRaion, "Y");
    addInspector("o-5", "Соседов", "Пётр", "Петрович", 123002);
    TINSPEK_FORM f;
    db::Dataset& fio = f.logic().fio();
    // The window opens on the working inspectors of the user's department, so neither the
    // dismissed one nor the neighbour can be found.
    EXPECT_FALSE(standOn(fio, "Уволенный"));
    EXPECT_FALSE(standOn(fio, "Соседов"));
    f.ComboFilter->setCurrentIndex(1);
    f.filterChosen(1);
    // The second entry of the filter box brings the dismissed inspector in.
    EXPECT_TRUE(standOn(fio, "Уволенный"));
    fio.edit();
    fio.field("PRIM") = QStringLiteral("Переведён");
    f.BtnExit->click();
    // The window is closed but the form object still exists, so the dataset can be examined below.
    EXPECT_TRUE(f.wasClosed());
    EXPECT_EQ(seen("select PRIM from FIO where F_PASSWORD='o-4'"), QVariant(QStringLiteral("Переведён")));
    // The program's inspectors: the department's working ones.
    EXPECT_FALSE(standOn(fio, "Уволенный"));
    EXPECT_FALSE(standOn(fio, "Соседов"));
    EXPECT_TRUE(standOn(fio, "Петренко"));
}

TEST_F(Inspectors, ARegionalDatabaseWithoutTheOwnCodeOpensOnAllDepartments)
{
    addInspector("o-5", "Соседов", "Пётр", "Петрович", 123002);
    Global.tip_bd = 3;
    TSubordinateR& s = Global.subordinate_raion;
    // The three lists are parallel: position 1 is "Соседний отдел" with code 123002. The user's
    // own 123001 is deliberately absent, so the window has no entry of its own to start on.
    s.clear();
    s.List_nameraion = QStringList{QStringLiteral("Все районы"), QStringLiteral("Соседний отдел")};
    s.List_codraion = QStringList{QStringLiteral("0"), QStringLiteral("123002")};
    s.List_checkraion = QStringList{QStringLiteral("Y"), QStringLiteral("N")};
    TINSPEK_FORM f;
    EXPECT_TRUE(f.ComboRaion->isVisibleTo(&f));
    // With the own code not in the list, the window falls back to the first entry, whose code 0
    // brings in inspectors of both departments.
    EXPECT_EQ(f.ComboRaion->currentIndex(), 0);
    EXPECT_TRUE(standOn(f.logic().fio(), "Соседов"));
    EXPECT_TRUE(standOn(f.logic().fio(), "Петренко"));
    // Position 1 stands for 123002, so Соседов remains and Петренко, who is in the user's own
    // department, drops out.
    f.departmentChosen(1);
    EXPECT_TRUE(standOn(f.logic().fio(), "Соседов"));
    EXPECT_FALSE(standOn(f.logic().fio(), "Петренко"));
    // Global outlives the test, so the list is emptied again to keep it from the tests that
    // follow.
    s.clear();
}

} // namespace
