// The main window: titles and menus by database kind, the department tree of
// regional databases, the data-quality count of the first activation, and
// the dispatch of menu items and journal buttons with their rights.
#include "platform/ui/screenshot.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "shell/login.h"
#include "shell/mainlogic.h"
#include "shell/mainwindow.h"
#include "tests/support/appenv.h"

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

using testing_support::AppEnv;

namespace {

// Its value is 123001, as the expected code lists of the tree tests show; the region code "23"
// used by the title tests is taken from it.
constexpr int kDemo = AppEnv::kDemoRaion;

// One opening as an opener saw it.
struct Seen {
    OpenContext ctx;
    // Copied from Global.Tag during the call, because the window restores it once the opener
    // returns. The default -1 differs from the values expected here, so an unset field cannot pass
    // for a result.
    int tag = -1;
    int typ = -1;
};

// Builds a main window over a fresh AppEnv and replaces the windows it would open by recorders. A
// test usually changes rows first, then calls shownWindow(), which reads them into Global, and
// then triggers items and looks into seen and the recorded messages. The openers and the two
// window hooks are global, so both ends of the fixture reset them.
class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The user's settings ("About") go to a folder of this test run.
        static QTemporaryDir settingsDir;
        // The folder is static and therefore shared by the tests of this process. That is why the
        // "About" value is removed before each test below.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir.path());
        QSettings(QStringLiteral("ORVEL"), QStringLiteral("GPN")).remove(QStringLiteral("About"));
        showAboutWindow = nullptr;
        printChosenBlank = nullptr;
    }
    void TearDown() override
    {
        // The window goes first, while the openers and the data module it may use still exist.
        win.reset();
        // The registered functions capture this fixture; left in the global registry they would
        // point to a destroyed object.
        for (const QString& c : registered)
            unregisterWindowOpener(c);
        showAboutWindow = nullptr;
        printChosenBlank = nullptr;
    }

    // Asked from env on each call because a test may start the data module a second time, as the
    // one with the five-digit department does.
    TDataModule1& dm() { return *env.dataModule(); }

    void write(const QString& sql, const QVariantMap& p = {}) { dm().execWrite(sql, p); }

    // The demonstration department as a database of that kind.
    void setDepartment(int tipBd, const QVariant& version = kProgramVersion,
                       const QString& fullName = QStringLiteral("Отдел надзорной деятельности г. Примерска"))
    {
        // Changes the row alone. Global.tip_bd and the title follow when FormShow reads it, so
        // call this before shownWindow().
        write(QStringLiteral("update DISP_RAION set TIP_BD=:t, VERSION=:v, FULL_NAME=:n where COD=:c"),
              {{"t", tipBd}, {"v", version}, {"n", fullName}, {"c", kDemo}});
    }
    void setRegionName(const QString& code, const QString& name)
    {
        // Replaces the name if the code exists and adds the row otherwise, so a test need not know
        // which regions the demonstration data contains.
        write(QStringLiteral("update or insert into REGINA (CODE, NAME) values (:c, :n) matching (CODE)"),
              {{"c", code}, {"n", name}});
    }
    void addDepartment(int cod, const QVariant& predok, const QString& name)
    {
        // The kind is fixed at 1 and the version is the current one. An invalid QVariant as predok
        // stores no superior, which keeps the department out of the own tree.
        write(QStringLiteral("insert into DISP_RAION (COD, FULL_NAME, COD_PREDOK, TIP_BD, VERSION) "
                             "values (:c, :n, :p, 1, :v)"),
              {{"c", cod}, {"n", name}, {"p", predok}, {"v", kProgramVersion}});
    }

    TMain& makeWindow()
    {
        // The new window is constructed before the old one is destroyed by the assignment. A TMain
        // reference from an earlier call is invalid from then on, so loops fetch it anew.
        win = std::make_unique<TMain>();
        return *win;
    }
    // The window after its first show (without putting it on a screen).
    TMain& shownWindow()
    {
        // Calls the handler directly, without a show event. FormActivate does not run either;
        // tests of the first activation call it themselves.
        makeWindow().FormShow();
        return *win;
    }

    // Registers an opener that records what it was given.
    void record(const QString& formClass)
    {
        // Remembered for TearDown, which unregisters these classes.
        registered << formClass;
        registerWindowOpener(formClass, [this](const OpenContext& c) {
            // Global.Tag and Global.typ_nadzor are stored together with the context because they
            // are set only for the duration of the opening; read after the click they would
            // already have their old values.
            seen.push_back({c, Global.Tag, Global.typ_nadzor});
        });
    }

    // The next login dialog gets this password typed and "OK" pressed.
    void typePassword(const QString& password)
    {
        // Serves one dialog, so it must be called once for each login expected. The password is
        // captured by value, as the function runs after this one has returned.
        env.messages().dialogs.push_back([password](QDialog* d) {
            // The cast is unchecked: the next dialog that takes this driver must be a TPAS_FORM.
            // It is not shown first, since the press alone activates it.
            auto* f = static_cast<TPAS_FORM*>(d);
            f->Edit1->setText(password);
            f->BitBtn1->click();
            return f->result();
        });
    }
    // Counts Exec entries since the start of the test; boxes and questions in the same list are
    // left out.
    int dialogsShown()
    {
        int n = 0;
        for (const auto& s : env.messages().said)
            n += s.kind == ui::MessageKind::Exec ? 1 : 0;
        return n;
    }
    QStringList spravka() { return env.messages().texts(ui::MessageKind::Spravka); }
    QStringList questions() { return env.messages().texts(ui::MessageKind::Question); }

    AppEnv env;
    // The initialiser starts the data module while the fixture is being built, before SetUp. It
    // needs env and must therefore stay declared after it.
    TDataModule1& started = env.startDataModule();
    // Declared after env, so even without TearDown the window would be destroyed before the data
    // it works on.
    std::unique_ptr<TMain> win;
    QStringList registered;
    // Grows with each opening; tests that index into it check the size first or clear it between
    // the steps.
    std::vector<Seen> seen;
};

// ---------------------------------------------------------------- titles

TEST(MainTitle, TextsByKindAndVersion)
{
    // The title shows the part before the colon: "v14.04(30):29" appears as "v14.04(30)". The
    // comparison uses the whole text, so a database version of "v14.04(30)" without ":29" still
    // asks for an update although the visible parts agree.
    const QString v = QStringLiteral("v14.04(30):29");
    struct Case {
        QString dbVersion;
        // Kinds 1 and 2 share a label, and kind 3 shows a fixed text in place of the department
        // name.
        int tip;
        QString expected;
    } cases[] = {
        {v, 1, "v14.04(30)  ОНД: Отдел"},
        {v, 2, "v14.04(30)  ОНД: Отдел"},
        {v, 3, "v14.04(30)  УНД: База данных субъекта"},
        {v, 4, "v14.04(30)  Сводная: Отдел"},
        {v, 99, "v14.04(30)  Мобильная база данных: Отдел"},
        {"v13.10(25):28", 1, "v14.04(30): Необходимо обновление Версия базы: v13.10(25)  ОНД: Отдел"},
        {"v13.10(25):28", 3, "v14.04(30): Необходимо обновление Версия базы: v13.10(25)  УНД: База данных субъекта"},
        // A version without a colon is shown whole; no version at all shows nothing after the label.
        {"v14.04(30)", 4, "v14.04(30): Необходимо обновление Версия базы: v14.04(30)  Сводная: Отдел"},
        {"", 99, "v14.04(30): Необходимо обновление Версия базы:   Мобильная база данных: Отдел"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mainTitle(v, c.dbVersion, c.tip, QStringLiteral("Отдел")), c.expected)
            << c.tip << " " << c.dbVersion.toStdString();
}

TEST(MainTitle, RegionCodeOnlyForSixDigits)
{
    // The region is the second and third digit of a six-digit code: 123001 gives "23" and 771234
    // gives "71". Codes of five or seven digits and 0 give an empty text.
    EXPECT_EQ(regionCodeOf(123001), QStringLiteral("23"));
    EXPECT_EQ(regionCodeOf(771234), QStringLiteral("71"));
    EXPECT_EQ(regionCodeOf(12345), QString());
    EXPECT_EQ(regionCodeOf(1234567), QString());
    EXPECT_EQ(regionCodeOf(0), QString());
}

TEST(MainTitle, VersionCaption)
{
    // The parts are rearranged: in "v14.04(30):29" the 14 becomes 2014, the 04 becomes "апрель"
    // and the number in brackets is kept, while the part after the colon is dropped.
    EXPECT_EQ(BuildVersionCaption(QStringLiteral("v14.04(30):29")), QStringLiteral("Версия КЕСТОР: апрель(30) 2014г."));
    EXPECT_EQ(BuildVersionCaption(QStringLiteral("v13.12(7):27")), QStringLiteral("Версия КЕСТОР: декабрь(7) 2013г."));
    // A month that is none gives no name.
    EXPECT_EQ(BuildVersionCaption(QStringLiteral("v13.13(7):27")), QStringLiteral("Версия КЕСТОР: (7) 2013г."));
    EXPECT_EQ(yearCaption(2014), QStringLiteral("Вы работаете с данными за 2014 год"));
}

TEST_F(MainWindowTest, TitleOfEachDatabaseKindWithRegion)
{
    // Code "23" belongs to the department 123001, so its name has to appear in each title below.
    setRegionName(QStringLiteral("23"), QStringLiteral("Краснодарский край"));
    const QString name = QStringLiteral("ОНД Примерского района");
    struct Case {
        int tip;
        QVariant version;
        QString expected;
    } cases[] = {
        {1, kProgramVersion, "КЕСТОР Краснодарский край v14.04(30)  ОНД: " + name},
        {2, kProgramVersion, "КЕСТОР Краснодарский край v14.04(30)  ОНД: " + name},
        {3, kProgramVersion, "КЕСТОР Краснодарский край v14.04(30)  УНД: База данных субъекта"},
        {4, kProgramVersion, "КЕСТОР Краснодарский край v14.04(30)  Сводная: " + name},
        {99, kProgramVersion, "КЕСТОР Краснодарский край v14.04(30)  Мобильная база данных: " + name},
        {1, "v14.02(28):28",
         "КЕСТОР Краснодарский край v14.04(30): Необходимо обновление Версия базы: v14.02(28)  ОНД: " + name},
        {3, "v14.02(28):28",
         "КЕСТОР Краснодарский край v14.04(30): Необходимо обновление Версия базы: v14.02(28)  УНД: База данных "
         "субъекта"},
        // A kind of 0 is a city database.
        {0, kProgramVersion, "КЕСТОР Краснодарский край v14.04(30)  ОНД: " + name},
    };
    for (const Case& c : cases) {
        // The row is written before the window is shown, since the title is built from what
        // FormShow reads. Each case gets a new window, because one window loads only once.
        setDepartment(c.tip, c.version, name);
        TMain& w = shownWindow();
        EXPECT_EQ(w.windowTitle(), c.expected) << c.tip;
        // Kind 0 is stored in Global as 1, so later code that distinguishes kinds does not meet a
        // 0 from the table.
        EXPECT_EQ(Global.tip_bd, c.tip == 0 ? 1 : c.tip);
        // Global.vers holds the program's version even where the database carries an older one.
        EXPECT_EQ(Global.vers, kProgramVersion);
    }
    // Without a REGINA row the region name is empty, the blanks stay.
    write(QStringLiteral("delete from REGINA where CODE='23'"));
    setDepartment(1, kProgramVersion, name);
    // Two blanks remain after "КЕСТОР": the one before and the one after the empty region name.
    EXPECT_EQ(shownWindow().windowTitle(), "КЕСТОР  v14.04(30)  ОНД: " + name);
}

TEST_F(MainWindowTest, FiveDigitDepartmentHasNoRegionPrefix)
{
    // Inserted while the data module still serves the original department. The region is switched
    // next, and only the restarted module works with the new code.
    addDepartment(12345, QVariant(), QStringLiteral("Пятизначный отдел"));
    env.setRegion(12345);
    env.startDataModule();
    setRegionName(QStringLiteral("23"), QStringLiteral("Краснодарский край"));
    // Both readings of 12345 have a name on offer, "23" as the second and third digit and "12" as
    // the first two. The expected title contains neither, nor the leading "КЕСТОР".
    setRegionName(QStringLiteral("12"), QStringLiteral("Марий Эл"));
    EXPECT_EQ(shownWindow().windowTitle(), QStringLiteral("v14.04(30)  ОНД: Пятизначный отдел"));
}

TEST_F(MainWindowTest, CreationAndFirstShowCaptionsOfTheLastItem)
{
    // A leftover name that the construction of the window must clear.
    Global.current_Full_name_raion = QStringLiteral("от прошлого входа");
    // Emptied so that the size compared below can only come from the new window filling the list
    // again.
    dm().requiredFields().clear();
    TMain& w = makeWindow();
    EXPECT_EQ(w.objectName(), QStringLiteral("Main"));
    // Ngod first carries the caption with the current year; the first show replaces it by the
    // version caption, as the end of this test checks.
    EXPECT_EQ(w.Ngod->text(), yearCaption(QDate::currentDate().year()));
    EXPECT_TRUE(Global.current_Full_name_raion.isEmpty());
    EXPECT_EQ(dm().requiredFields().size(), mandatory_fields().size());
    // Guards the line above, which would also hold if both lists were empty.
    EXPECT_FALSE(dm().requiredFields().empty());
    // The last item of the main menu.
    EXPECT_EQ(w.menuBar()->actions().last(), w.Ngod);
    w.FormShow();
    EXPECT_EQ(w.Ngod->text(), QStringLiteral("Версия КЕСТОР: апрель(30) 2014г."));
}

TEST_F(MainWindowTest, DepartmentSettingsAndDefaults)
{
    // A null kind becomes 1, a numbering type of 0 becomes 1, and a null working mode becomes 2,
    // which is the multi-user mode.
    write(QStringLiteral("update DISP_RAION set TIP_BD=null, TIP_NUMERIC=0, MODE_WORK=null where COD=:c"),
          {{"c", kDemo}});
    shownWindow();
    EXPECT_EQ(Global.tip_bd, 1);
    EXPECT_EQ(Global.tip_numeric, 1);
    EXPECT_EQ(Global.mode_work, 2);

    // None of these three values equals its default, so this half shows that stored settings are
    // taken over and not replaced.
    write(QStringLiteral("update DISP_RAION set TIP_BD=4, TIP_NUMERIC=2, MODE_WORK=1 where COD=:c"), {{"c", kDemo}});
    shownWindow();
    EXPECT_EQ(Global.tip_bd, 4);
    EXPECT_EQ(Global.tip_numeric, 2);
    EXPECT_EQ(Global.mode_work, 1);
}

TEST_F(MainWindowTest, NastrValuesAndTheDocumentsFolder)
{
    QTemporaryDir docs;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The first column chooses the address column: 0, 1 and null give "ADRES_O", 2 gives
    // "ADRES_I". The second is the save folder, which is used only if it exists; an empty, missing
    // or null path falls back to the documents folder.
    struct Case {
        QVariant typNsis;
        QVariant saveDoc;
        QString nsis;
        QString expectedSaveDoc;
    } cases[] = {
        {0, docs.path(), "ADRES_O", docs.path()},
        {1, QString(), "ADRES_O", documents},
        {2, docs.path() + QStringLiteral("/nowhere"), "ADRES_I", documents},
        {QVariant(), QVariant(), "ADRES_O", documents},
        // Any other kind leaves the column as it was.
        {5, docs.path(), "", docs.path()},
    };
    for (const Case& c : cases) {
        // The table is emptied so that the row inserted next is the only one and nothing is read
        // from a previous case.
        write(QStringLiteral("delete from NASTR"));
        write(QStringLiteral("insert into NASTR (UNI, TYP_NSIS, PATHPCKGPN, PATHYEAR, PATHOLDYEAR, PATH_SAVE_DOC) "
                             "values (1, :t, 'http://portal/menu', 'http://nsis/', 'C:\\Zaro\\Zaro.exe', :s)"),
              {{"t", c.typNsis}, {"s", c.saveDoc}});
        // Makes the unknown kind 5 visible: it assigns nothing, so the column must still be empty
        // after loading.
        Global.field_nsis.clear();
        shownWindow();
        EXPECT_EQ(Global.field_nsis, c.nsis) << c.typNsis.toInt();
        EXPECT_EQ(Global.Path_save_doc, c.expectedSaveDoc);
        // The column names do not suggest their targets: PATHPCKGPN goes to Path_pack_gpn,
        // PATHYEAR to Path_infosystem and PATHOLDYEAR to Path_go_chs. The distinct values would
        // reveal a mix-up.
        EXPECT_EQ(Global.Path_pack_gpn, QStringLiteral("http://portal/menu"));
        EXPECT_EQ(Global.Path_infosystem, QStringLiteral("http://nsis/"));
        EXPECT_EQ(Global.Path_go_chs, QStringLiteral("C:\\Zaro\\Zaro.exe"));
    }
}

TEST_F(MainWindowTest, NastrWithoutTheSaveFolderColumn)
{
    QTemporaryDir docs;
    // An existing folder is stored before the column is dropped. If the value were still read from
    // somewhere, it would be accepted and differ from the documents folder expected below.
    write(QStringLiteral("update NASTR set PATH_SAVE_DOC=:s"), {{"s", docs.path()}});
    write(QStringLiteral("alter table NASTR drop PATH_SAVE_DOC"));
    // The rest is pointless if the column survived, so the test ends here in that case.
    ASSERT_FALSE(dm().IBDatabase_main.hasColumn(QStringLiteral("NASTR"), QStringLiteral("PATH_SAVE_DOC")));
    TMain& w = shownWindow();
    EXPECT_EQ(Global.Path_save_doc, QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    EXPECT_FALSE(w.windowTitle().isEmpty());
    // A database without the column must load silently, with no box about a failed query.
    EXPECT_TRUE(env.messages().said.isEmpty());
}

TEST_F(MainWindowTest, StructureAndMunicipalItemsByKind)
{
    // Expected visibility by kind: N51 for kind 3 alone, N13 for kind 2 alone, and N35 together
    // with the department tree for kinds 3 and 4.
    struct Case {
        int tip;
        bool n51;
        bool n13;
        bool tree;
        bool n35;
    } cases[] = {{1, false, false, false, false}, {2, false, true, false, false}, {3, true, false, true, true},
                 {4, false, false, true, true},   {99, false, false, false, false}};
    for (const Case& c : cases) {
        // The tree lives in Global and outlasts a window. Without clearing, kind 99 would still
        // see the tree built for kind 4 and the check of exists() would fail.
        Global.subordinate_raion.clear();
        setDepartment(c.tip);
        TMain& w = shownWindow();
        EXPECT_EQ(w.item("N51")->isVisible(), c.n51) << c.tip;
        EXPECT_EQ(w.item("N13")->isVisible(), c.n13) << c.tip;
        EXPECT_EQ(Global.subordinate_raion.exists(), c.tree) << c.tip;
        EXPECT_EQ(w.item("N35")->isVisible(), c.n35) << c.tip;
    }
}

TEST_F(MainWindowTest, AboutWindowFollowsTheUsersSetting)
{
    int opened = 0;
    // Replaces the real window by a counter. The variable is global and refers to a local of this
    // test, so TearDown has to reset it.
    showAboutWindow = [&] { ++opened; };
    shownWindow();
    EXPECT_EQ(opened, 0); // no value

    // Written under the same organisation and application names that SetUp clears, and into the
    // temporary folder set there.
    QSettings(QStringLiteral("ORVEL"), QStringLiteral("GPN")).setValue(QStringLiteral("About"), QStringLiteral("Off"));
    shownWindow();
    EXPECT_EQ(opened, 0);

    QSettings(QStringLiteral("ORVEL"), QStringLiteral("GPN")).setValue(QStringLiteral("About"), QStringLiteral("On"));
    shownWindow();
    EXPECT_EQ(opened, 1);
    // A second show of the same window does not load again.
    win->show();
    // Hiding and showing again sends a second show event. FormShow had already run in
    // shownWindow(), so the counter stays at 1.
    win->hide();
    win->show();
    EXPECT_EQ(opened, 1);
}

// ---------------------------------------------------------------- menu and buttons

struct Item {
    // The object name, which serves as the key for item(), click() and the command dispatch; the
    // caption is only what the user reads.
    const char* name;
    const char* caption;
    // Holds for database kind 1. N13, N51 and N35 are false here but appear for other kinds.
    bool visible;
};

// Every item of the main menu as the user is to see it (a city database).
const Item kItems[] = {
    {"C1", "Реестр ЭКНД объектов надзора", true},
    {"N38", "Управляющие организации МЖФ", false},
    {"N48", "Реестр ЮЛ", true},
    {"N62", "Журнал учета объектов защиты, органов власти и КНД", true},
    {"N43", "Журнал учета проверок ГПН", true},
    {"N76", "Журнал учета проверок ГНГО", true},
    {"N77", "Журнал учета проверок ГНЗНТЧС", true},
    {"N53", "Журнал учета консультаций", true},
    {"N33", "Журнал распоряжений", true},
    {"M4_21", "Журнал актов проверок", true},
    {"M4_2", "Журнал предписаний", true},
    {"M4_1", "Журнал административной практики", true},
    {"N8", "Журнал представлений", true},
    {"M4_4", "Журнал приостановок", false},
    {"M4_5", "Журнал пропаганды ППБ", true},
    {"N46", "Журнал пожаров", true},
    {"M4_3", "Журнал установки ППА", true},
    {"N27", "Журнал огнезащитных работ", true},
    {"N79", "Журнал НОР ПБ", true},
    {"N80", "Журнал деклараций", true},
    {"N26", "Журнал обучения ДЛ", true},
    {"N82", "Журнал ПКБ", true},
    {"N86", "Журнал документов", true},
    {"N2", "Журнал информационных писем", true},
    {"N24", "Реестр ЧС техногенного характера", true},
    {"N29", "Журнал учета выписанных нарушений по предписаниям", true},
    {"M3_1", "Сводный еженедельный отчет", true},
    {"N34", "Результаты НД в области ФГПН", false},
    {"N3", "Справка по адм. практике (по видам нарушений)", false},
    {"N14", "Справка  по проведенным проверкам", false},
    {"N110", "Отчеты ОНД", true},
    {"N35", "Сводные отчеты УНД", false},
    {"N44", "Перспективное", true},
    {"N65", "Ежегодное", true},
    {"N66", "Ежемесячное", true},
    {"N22", "Исполнение АП", true},
    {"N49", "Импорт БД ФИАС", true},
    {"N71", "fusion БД", true},
    {"N85", "Регистрация штрафов по платежным документам ФК", true},
    {"N89", "Модуль Импорт/Экспорт", true},
    {"N68", "Импортировать ЮЛ/ИП", false},
    {"N20131", "Подгрузка плана на 2013 год", false},
    {"N84", "Конструктор выходных форм субъекта", true},
    {"N28", "Сообщение разработчикам", true},
    {"N36", "ВОРСЕЛ", true},
    {"M5_2", "Инспектора", true},
    {"N13", "Муниципальные образования", false},
    {"N15", "Справочник населенных пунктов", true},
    {"N16", "Справочник адресов", true},
    {"N32", "Территорий ОТИ", true},
    {"N42", "КБК статей", true},
    {"N41", "Реквизиты банков", true},
    {"M5_13_1", "Справочник органов власти", true},
    {"N6", "ФГПН", true},
    {"N7", "ГНГО", true},
    {"N10", "ГНЗНТЧС", true},
    {"N19", "В области ПБ", true},
    {"N20", "В области НОР ПБ", true},
    {"N21", "Справочник экспертов в области НОР ПБ", true},
    {"N70", "Настройка территориального органа ЗЕМК", true},
    {"N51", "Настройка структуры УНД", false},
    {"N50", "Идентификация ОНД(при первом запуске)", false},
    {"N30", "Параметры ОНД", true},
    {"N31", "Обновить базу", true},
    {"N81", "Оптимизация реестра ЮЛ/ИП", true},
    {"N23", "Контроль ведения данных", true},
    {"N45", "Оптимизация БД", true},
    {"N37", "Экспорт БД в УНД", true},
    {"N73", "Экспорт данных в УНД", true},
    {"N25", "Резервное сохранение БД КЕСТОР", true},
    {"N17", "Резервное сохранение БД бланков", true},
    {"N60", "Инструкция пользователя", true},
    {"N78", "Библиотека нормативных документов", true},
    {"N14021", "Новое в версии 14.02", true},
    {"N13101", "Новое в версии 13.10", true},
    {"N94", "Руководство оператора", true},
    {"N39", "Руководство оператора АИС Ордемар", true},
    {"N40", "Руководство пользователя \"ТЕЛМАР", true},
    {"N13021", "Новое в версии 13.02", false},
    {"N93", "Описание новых функций v12.10", false},
    {"N91", "О программе...", true},
    {"M7", " &Выход", true},
};

TEST_F(MainWindowTest, EveryMenuItemWithItsCaptionAndVisibility)
{
    // The visibility column depends on the kind, so it is set explicitly and not taken from the
    // demonstration data.
    setDepartment(1);
    TMain& w = shownWindow();
    for (const Item& i : kItems) {
        // A missing item gives a null pointer, and the ASSERT below stops the test before it is
        // used.
        QAction* a = w.item(QString::fromLatin1(i.name));
        ASSERT_NE(a, nullptr) << i.name;
        EXPECT_EQ(a->text(), QString::fromUtf8(i.caption)) << i.name;
        EXPECT_EQ(a->isVisible(), i.visible) << i.name;
    }
    EXPECT_EQ(w.item("N91")->shortcut(), QKeySequence(Qt::Key_F1));
}

TEST_F(MainWindowTest, MenuPathsWithTheirBlanks)
{
    // The menu structure exists from construction on, so no FormShow is needed here.
    TMain& w = makeWindow();
    // The captions of the item's menu and its menus above, innermost first.
    auto path = [&](const char* name) {
        QStringList out;
        // Climbs from the action through its parents as long as they are menus. It ends at the
        // first other object, so the outermost menu comes last: N43 yields its submenu and then "
        // Журналы".
        for (QObject* p = w.item(QString::fromLatin1(name))->parent(); qobject_cast<QMenu*>(p); p = p->parent())
            out << static_cast<QMenu*>(p)->title();
        return out;
    };
    // The trailing and leading blanks in these titles are part of the expected text; the
    // comparison is exact.
    EXPECT_EQ(path("C1"), QStringList{"Реестр объектов "});
    EXPECT_EQ(path("N43"), (QStringList{"Журналы административного регламента   ", " Журналы"}));
    EXPECT_EQ(path("N33"), (QStringList{"Журналы административных процедур", " Журналы"}));
    EXPECT_EQ(path("N46"), (QStringList{"Журналы противопожарного состояния", " Журналы"}));
    EXPECT_EQ(path("N29"), QStringList{" Журналы"});
    EXPECT_EQ(path("M3_1"), QStringList{"Отчеты и справки"});
    EXPECT_EQ(path("N22"), QStringList{"Планирование"});
    EXPECT_EQ(path("N89"), QStringList{"Сервис"});
    EXPECT_EQ(path("M5_2"), QStringList{" Справочники"});
    EXPECT_EQ(path("N15"), (QStringList{"Справочник ФИАС", " Справочники"}));
    EXPECT_EQ(path("M5_13_1"), (QStringList{"Справочники ДАП", " Справочники"}));
    EXPECT_EQ(path("N10"), (QStringList{"Справочник наименований нарушений", " Справочники"}));
    EXPECT_EQ(path("N21"), (QStringList{"Лицензированные организации", " Справочники"}));
    EXPECT_EQ(path("N30"), (QStringList{"Настройка БД", "Настройка"}));
    EXPECT_EQ(path("N45"), (QStringList{"Сопровождение БД              ", "Настройка"}));
    EXPECT_EQ(path("N17"), (QStringList{"Архивация", "Настройка"}));
    EXPECT_EQ(path("N94"), (QStringList{"Документация", "Справка"}));
    EXPECT_EQ(path("N91"), QStringList{"Справка"});
}

TEST_F(MainWindowTest, EveryJournalButtonWithItsCaption)
{
    // Captions on the button panel. They may differ from the text of the menu item that opens the
    // same journal, for example "Журнал актов" for BitBtn4 and "Журнал актов проверок" for M4_21.
    const std::pair<const char*, const char*> buttons[] = {
        {"BitBtn1", "Планирование: ежемесячное"},
        {"BitBtn2", "Отчеты ОНД"},
        {"BitBtn3", "Журнал распоряжений"},
        {"BitBtn4", "Журнал актов"},
        {"BitBtn5", "Планирование: ежегодное"},
        {"BitBtn6", "Планирование: перспективное"},
        {"BitBtn7", "Журнал административной практики"},
        {"BitBtn8", "Исполнение ДАП"},
        {"BitBtn9", "Журнал предписаний"},
        {"BitBtn10", "Журнал учета проверок ГНГО"},
        {"BitBtn11", "Журнал учета проверок ГПН"},
        {"BitBtn12", "Исполнение АП"},
        {"BitBtn13", "Журнал учета проверок ГНЗНТЧС"},
        {"BitBtn14", "Журнал учета консультаций"},
        {"BitBtn15", "Журнал учета пожаров"},
        {"BitBtn16", "Журнал представлений"},
        {"BitBtn17", "Журнал учета объектов защиты, органов власти и КНД"},
        {"BitBtn18", "Реестр ЮЛ/ИП"},
        {"BitBtn19", "Реестр ЭКНД объектов надзора"},
        {"BitBtn20", "Система аналитических и статитических отчетов"},
        {"BitBtn21", "Журнал учета информационных писем"},
    };
    TMain& w = makeWindow();
    for (const auto& [name, caption] : buttons) {
        QPushButton* b = w.button(QString::fromLatin1(name));
        ASSERT_NE(b, nullptr) << name;
        EXPECT_EQ(b->text(), QString::fromUtf8(caption)) << name;
    }
    // Completes the check in the other direction: the loop proves that the listed buttons exist,
    // the count that there is no further one. The anchored pattern ignores buttons with other
    // names.
    EXPECT_EQ(w.findChildren<QPushButton*>(QRegularExpression("^BitBtn\\d+$")).size(), 21);
}

TEST_F(MainWindowTest, StatusBarAndPopupMenu)
{
    TMain& w = makeWindow();
    EXPECT_EQ(w.StatusBar1->objectName(), QStringLiteral("StatusBar1"));
    // The user panel is panel 1 of the status bar; panel 0 takes messages about running work.
    // Writing one must not be confused with the other.
    w.setUserPanel(QStringLiteral("Работает : Петров П.П."));
    EXPECT_EQ(w.statusText(1), QStringLiteral("Работает : Петров П.П."));
    w.setStatusText(0, QStringLiteral("Идет резервирование..."));
    EXPECT_EQ(w.statusText(0), QStringLiteral("Идет резервирование..."));

    // The login dialog writes who works into panel 1 when it closes.
    typePassword(QString::fromLatin1(AppEnv::kInspectorPassword));
    // Here the text takes the real path: the login writes it through the status hook into this
    // window, not through setUserPanel called by the test.
    ASSERT_TRUE(CheckUserRights(false));
    EXPECT_EQ(w.statusText(1), QStringLiteral("Работает : ") + Global.who_rab);

    ASSERT_EQ(w.PopupMenu1->objectName(), QStringLiteral("PopupMenu1"));
    QAction* n1 = w.item("N1");
    ASSERT_NE(n1, nullptr);
    EXPECT_EQ(n1->text(), QStringLiteral("Выбрать бланк для печати"));
    EXPECT_TRUE(w.PopupMenu1->actions().contains(n1));
    // printChosenBlank is still empty, because SetUp cleared it, so the item must answer with the
    // box and not call an empty function.
    n1->trigger();
    EXPECT_EQ(spravka(), QStringList{QStringLiteral("Выбрать бланк для печати: функция пока недоступна")});
    int mode = 0;
    // Once the function is installed, the same item calls it with mode 1 and adds no further box.
    printChosenBlank = [&](int m) { mode = m; };
    n1->trigger();
    EXPECT_EQ(mode, 1);
}

// ---------------------------------------------------------------- dispatch and rights

TEST_F(MainWindowTest, WithoutAnOpenerTheFunctionIsNotAvailable)
{
    // No opener is registered in this test, so each command ends in the "not available" box
    // instead of a window.
    TMain& w = shownWindow();
    w.item("N33")->trigger();
    w.item("N49")->trigger();
    // The box names the command, not the button: it says "проверок в области ГПН" while the button
    // reads "проверок ГПН".
    w.button("BitBtn11")->click();
    EXPECT_EQ(spravka(), (QStringList{"Журнал распоряжений: функция пока недоступна",
                                      "Импорт БД ФИАС: функция пока недоступна",
                                      "Журнал учета проверок в области ГПН: функция пока недоступна"}));
    // This command sets both values for its window. They must be back at 0 even though nothing was
    // opened.
    EXPECT_EQ(Global.typ_nadzor, 0);
    EXPECT_EQ(Global.Tag, 0);
}

TEST_F(MainWindowTest, ContextOfEachKindOfItem)
{
    for (const char* c : {"TProsmotr_form", "Tresult_PPR", "TADMPR_PROSM_FORM", "TForm_Add_VID_NAR", "TForm1_APD",
                          "TForm_LIC_ZEMK", "Tinformation_copy_Form", "TfrmOptim", "Turidit_org_form"})
        record(QString::fromLatin1(c));
    struct Case {
        const char* name;
        const char* formClass;
        // Travels in the context and selects the variant of a shared form: TProsmotr_form gets 1
        // for orders, 2 for acts and 8 for fires.
        int formTag;
        // What Global.Tag holds during the opening. The loop presets 7, so a 7 means that the
        // command leaves the tag alone, while 0 and 1 are set by the command itself.
        int globalTag;
        // The kind of supervision during the opening: 1, 2 and 3 for ГПН, ГНГО and ГНЗНТЧС, and 0
        // where the command does not set it.
        int typ;
        // Null where the caption is not compared.
        const char* caption;
    } cases[] = {
        {"N33", "TProsmotr_form", 1, 7, 0, "Журнал распоряжений"},
        {"BitBtn3", "TProsmotr_form", 1, 7, 0, "Журнал распоряжений"},
        {"BitBtn4", "TProsmotr_form", 2, 7, 0, "Журнал актов проверок"},
        {"M4_5", "TProsmotr_form", 4, 7, 0, "Журнал пропаганды ППБ"},
        {"BitBtn15", "TProsmotr_form", 8, 7, 0, "Журнал пожаров"},
        {"N2", "TProsmotr_form", 12, 7, 0, "Журнал информационных писем"},
        {"M3_1", "TProsmotr_form", 14, 7, 0, "Сводный еженедельный отчет"},
        {"N29", "TProsmotr_form", 15, 7, 0, "Журнал учета выписанных нарушений по предписаниям"},
        {"N43", "Tresult_PPR", 0, 1, 1, "Журнал учета проверок в области ГПН"},
        {"BitBtn10", "Tresult_PPR", 0, 1, 2, "Журнал учета проверок в области ГНГО"},
        {"N77", "Tresult_PPR", 0, 1, 3, "Журнал учета проверок в области ГНЗНТЧС"},
        {"M4_1", "TADMPR_PROSM_FORM", 0, 0, 0, "Журнал административной практики"},
        {"BitBtn7", "TADMPR_PROSM_FORM", 0, 0, 0, "Журнал административной практики"},
        {"BitBtn8", "TADMPR_PROSM_FORM", 0, 1, 0, "Исполнение ДАП"},
        {"N7", "TForm_Add_VID_NAR", 0, 7, 2, nullptr},
        {"N10", "TForm_Add_VID_NAR", 0, 7, 3, nullptr},
        {"BitBtn17", "TForm1_APD", 0, 7, 0, "Журнал учета объектов защиты, органов власти и КНД"},
        {"N62", "TForm1_APD", 0, 7, 0, "Журнал учета объектов защиты, органов власти и КНД"},
        {"N110", "TForm1_APD", 0, 7, 0, "Отчеты ОНД"},
        {"N19", "TForm_LIC_ZEMK", 6, 7, 0, nullptr},
        {"N20", "TForm_LIC_ZEMK", 4, 7, 0, nullptr},
        {"N21", "Tinformation_copy_Form", 5, 7, 0, nullptr},
        {"BitBtn18", "Turidit_org_form", 1, 7, 0, nullptr},
        {"N81", "TfrmOptim", 0, 7, 0, nullptr},
    };
    TMain& w = shownWindow();
    for (const Case& c : cases) {
        seen.clear();
        // A context left by somebody else is put back afterwards.
        Global.Tag = 7;
        Global.typ_nadzor = 0;
        // Accepts names of menu items and of buttons alike, so N33 and BitBtn3 can be shown to
        // lead to the same opening.
        w.click(QString::fromLatin1(c.name));
        // Exactly one window for each click; the following lines index into the vector and need
        // this to hold.
        ASSERT_EQ(seen.size(), 1u) << c.name;
        EXPECT_EQ(seen[0].ctx.formClass, QString::fromLatin1(c.formClass)) << c.name;
        EXPECT_EQ(seen[0].ctx.formTag, c.formTag) << c.name;
        EXPECT_EQ(seen[0].tag, c.globalTag) << c.name;
        EXPECT_EQ(seen[0].typ, c.typ) << c.name;
        if (c.caption) {
            EXPECT_EQ(seen[0].ctx.caption, QString::fromUtf8(c.caption)) << c.name;
        }
        // The command puts back the value it found, not a fixed 0. An open form that relies on its
        // own tag is thus not disturbed by a nested opening.
        EXPECT_EQ(Global.Tag, 7) << c.name;
        EXPECT_EQ(Global.typ_nadzor, 0) << c.name;
    }
    EXPECT_TRUE(spravka().isEmpty());

    // The licence lists differ in their condition and preparation.
    seen.clear();
    // Both items open TForm_LIC_ZEMK and are told apart by their options: N19 selects activity 2
    // and N20 activity 1, each together with the rows that have no activity entered.
    w.click("N19");
    w.click("N20");
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].ctx.options.value("LicenceKindCondition").toString(),
              QStringLiteral(" and (VID_DEYAT=2 or VID_DEYAT is null)"));
    EXPECT_EQ(seen[1].ctx.options.value("LicenceKindCondition").toString(),
              QStringLiteral(" and (VID_DEYAT=1 or VID_DEYAT is null)"));
    // These two options describe the preparation of the form; N20 asks for the regional centres in
    // full, N19 does not.
    EXPECT_TRUE(seen[0].ctx.options.value("disableDetailGroups").toBool());
    EXPECT_FALSE(seen[0].ctx.options.value("allRegionalCentres").toBool());
    EXPECT_TRUE(seen[1].ctx.options.value("allRegionalCentres").toBool());
    // The register optimisation gets the main database's path.
    seen.clear();
    w.click("N81");
    // The path must be that of the database in use, which AppEnv creates for the test, and not a
    // configured default.
    EXPECT_EQ(seen.at(0).ctx.options.value("Edit1").toString(), env.mainPath());
}

TEST_F(MainWindowTest, AdministratorItemRefusesAnOrdinaryUser)
{
    // With the opener in place, an empty seen can only result from the refusal and not from a
    // missing window.
    record("TINSPEK_FORM");
    TMain& w = shownWindow();
    typePassword(QString::fromLatin1(AppEnv::kInspectorPassword));
    w.item("M5_2")->trigger();
    EXPECT_TRUE(seen.empty());
    // One dialog and one box: the password was accepted as a login, and the missing right was
    // reported afterwards.
    EXPECT_EQ(dialogsShown(), 1);
    EXPECT_EQ(spravka(), QStringList{"Недостаточно прав!"});
    // The ordinary user is forgotten by the administrator check.
    EXPECT_FALSE(Global.current_fio_Admin);
}

TEST_F(MainWindowTest, AdministratorItemOpensForAnAdministrator)
{
    // Two administrator items are prepared because the second one has to open without a new login.
    record("TControl_blank_Form");
    record("TINSPEK_FORM");
    TMain& w = shownWindow();
    typePassword(QString::fromLatin1(AppEnv::kAdminPassword));
    w.item("N84")->trigger();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].ctx.formClass, QStringLiteral("TControl_blank_Form"));
    // The tag is 1 while the window opens and back at 0 after the click.
    EXPECT_EQ(seen[0].tag, 1);
    EXPECT_EQ(Global.Tag, 0);
    EXPECT_TRUE(Global.current_fio_Admin);
    EXPECT_TRUE(spravka().isEmpty());
    // An administrator is not asked again while his identity lasts.
    w.item("M5_2")->trigger();
    // No password was queued for this second click. A dialog would therefore have ended without a
    // login and the window would be missing.
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_EQ(dialogsShown(), 1);
}

TEST_F(MainWindowTest, IdentifiedUserItems)
{
    record("TPlanirovanie_Form");
    record("Tkonsult_form");
    // No login is queued for the first item, which has the same effect as a user closing the
    // dialog.
    TMain& w = shownWindow();
    // Nobody identified and the dialog left: nothing opens.
    w.item("N53")->trigger();
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(dialogsShown(), 1);

    // An inspector gets planning without the administrator's buttons.
    write(QStringLiteral("update DISP_RAION set MODE_WORK=1 where COD=:c"), {{"c", kDemo}});
    // The window has already loaded its settings, so changing the row is not enough; the running
    // program takes the mode from Global.
    Global.mode_work = 1;
    typePassword(QString::fromLatin1(AppEnv::kInspectorPassword));
    w.button("BitBtn6")->click();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].ctx.formClass, QStringLiteral("TPlanirovanie_Form"));
    EXPECT_EQ(seen[0].ctx.formTag, 1);
    // The same window serves both kinds of user. The option tells it whether to offer the
    // administrator's buttons and follows the rights of whoever is identified.
    EXPECT_FALSE(seen[0].ctx.options.value("adminButtons").toBool());
    // Single-user mode: the identified inspector is not asked again.
    w.item("N22")->trigger();
    // N22 needs no second password in mode 1. The total of two dialogs below consists of the
    // abandoned one and the login of the inspector.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].ctx.formTag, 4);
    EXPECT_EQ(dialogsShown(), 2);

    // An administrator gets them.
    Global.who_rab.clear();
    // The cleared name forces the dialog in single-user mode; otherwise the inspector would still
    // be accepted and this password would stay unused.
    typePassword(QString::fromLatin1(AppEnv::kAdminPassword));
    w.item("N65")->trigger();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[2].ctx.formTag, 2);
    EXPECT_TRUE(seen[2].ctx.options.value("adminButtons").toBool());
}

TEST_F(MainWindowTest, BankReferencesAskForTheLoginEveryTime)
{
    // The two bank items share this form and are distinguished by the form tag: 1 for N41 and 2
    // for N42.
    record("TBANK_Form");
    TMain& w = shownWindow();
    // Even an administrator already identified is asked again.
    typePassword(QString::fromLatin1(AppEnv::kAdminPassword));
    // Establishes an administrator whom other administrator items would accept without asking; the
    // next password is queued because this item does not.
    ASSERT_TRUE(CheckUserRights(true));
    typePassword(QString::fromLatin1(AppEnv::kAdminPassword));
    w.item("N41")->trigger();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].ctx.formTag, 1);
    EXPECT_EQ(dialogsShown(), 2);

    // An inspector: "Недостаточно прав" (without the "!" of the routine).
    typePassword(QString::fromLatin1(AppEnv::kInspectorPassword));
    w.item("N42")->trigger();
    // Still the one opening from N41: the inspector's login was accepted, but the window was not
    // opened.
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_EQ(dialogsShown(), 3);
    // These items have a text of their own, so a search for the message of CheckUserRights, which
    // ends in "!", does not find this place.
    EXPECT_EQ(spravka(), QStringList{"Недостаточно прав"});

    typePassword(QString::fromLatin1(AppEnv::kAdminPassword));
    w.item("N42")->trigger();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].ctx.formTag, 2);
}

TEST_F(MainWindowTest, HiddenItemsAndCaptionOnlyItemsDoNothing)
{
    TMain& w = shownWindow();
    // N60 is visible in the menu but has no command behind it. Triggering it must do nothing at
    // all, not even show the "not available" box.
    w.item("N60")->trigger();
    w.Ngod->trigger();
    EXPECT_TRUE(env.messages().said.isEmpty());
    // The dispatcher returns false for a name without a command, which lets a caller tell this
    // from a command that ran.
    EXPECT_FALSE(runMainCommand(QStringLiteral("N60")));
    EXPECT_FALSE(runMainCommand(QStringLiteral("Ngod")));
}

TEST_F(MainWindowTest, ExitClosesTheWindowAndTheConnections)
{
    TMain& w = shownWindow();
    // A real show is needed here, otherwise isVisible() would be false from the beginning and the
    // check after the click would mean nothing.
    w.show();
    ASSERT_TRUE(dm().IBDatabase_main.connected());
    w.item("M7")->trigger();
    EXPECT_FALSE(w.isVisible());
    // "Выход" closes both connections, the main database and the one with the blanks, and not just
    // the window.
    EXPECT_FALSE(dm().IBDatabase_main.connected());
    EXPECT_FALSE(dm().IBDatabase_blanc.connected());
}

// ---------------------------------------------------------------- department tree

// The department tree as "name(code)[children]" text.
QString treeText(const std::vector<TDeptNode>& nodes)
{
    // Renders the tree recursively so that structure and order can be compared as one text: a node
    // 123001 with one child becomes "УНД(123001)[ОНД-2(123002)]".
    QStringList parts;
    for (const TDeptNode& n : nodes) {
        QString s = n.name + QLatin1Char('(') + n.data.top + QLatin1Char(')');
        if (!n.children.empty())
            s += QLatin1Char('[') + treeText(n.children) + QLatin1Char(']');
        parts << s;
    }
    return parts.join(QLatin1Char(','));
}

TEST_F(MainWindowTest, DepartmentTreeOfASubjectDatabase)
{
    setDepartment(3, kProgramVersion, QStringLiteral("УНД"));
    // Added before 123002 on purpose. The expected lists show 123002 first, so the order among
    // siblings does not come from the order of insertion.
    addDepartment(123003, kDemo, QStringLiteral("ОНД-3"));
    addDepartment(123002, kDemo, QStringLiteral("ОНД-2"));
    addDepartment(123004, 123002, QStringLiteral("ОНД-4"));
    // Has no superior, hence does not belong to the own tree and must be missing from the lists.
    addDepartment(123009, QVariant(), QStringLiteral("Чужой"));
    shownWindow();
    const TSubordinateR& s = Global.subordinate_raion;
    // The three lists run in parallel, depth first: a department is followed by its subordinates
    // before its next sibling. Index 0 is the entry for the whole area, with code "0".
    EXPECT_EQ(s.List_nameraion, (QStringList{"Все районы", "УНД", "ОНД-2", "ОНД-4", "ОНД-3"}));
    EXPECT_EQ(s.List_codraion, (QStringList{"0", "123001", "123002", "123004", "123003"}));
    // Initially the whole area and the subordinates are checked, and the own department is not.
    EXPECT_EQ(s.List_checkraion, (QStringList{"Y", "N", "Y", "Y", "Y"}));
    // In the tree the entry for the whole area stands beside the own department, not above it, and
    // has no code, unlike its "0" in the list.
    EXPECT_EQ(treeText(s.TreeView1), QStringLiteral("Все районы(),УНД(123001)[ОНД-2(123002)[ОНД-4(123004)],ОНД-3(123003)]"));
    // The first activation counts over the whole tree, or the departments chosen.
    EXPECT_EQ(countedDepartments(), (QList<int>{123001, 123002, 123004, 123003}));
    Global.subordinate_raion.List_checkraion = {"N", "Y", "N", "Y", "N"};
    // With entry 0 unchecked the individual marks decide: "Y" at positions 1 and 3 selects 123001
    // and 123004.
    EXPECT_EQ(countedDepartments(), (QList<int>{123001, 123004}));
    // A city database counts its own department only.
    Global.tip_bd = 1;
    // The lists still exist from the regional case, but kind 1 must not use them.
    EXPECT_EQ(countedDepartments(), QList<int>{kDemo});
}

TEST_F(MainWindowTest, DepartmentTreeSurvivesCycles)
{
    // A -> B -> A, and B's subordinate naming itself.
    setDepartment(3, kProgramVersion, QStringLiteral("УНД"));
    // Closes the ring of 123001 and 123002, each being the superior of the other. A plain
    // recursive descent from the own department would never end.
    write(QStringLiteral("update DISP_RAION set COD_PREDOK=123002 where COD=:c"), {{"c", kDemo}});
    addDepartment(123002, kDemo, QStringLiteral("ОНД-2"));
    addDepartment(123005, 123002, QStringLiteral("ОНД-5"));
    write(QStringLiteral("update DISP_RAION set COD_PREDOK=123005 where COD=123005"));
    // Hangs below 123005, which names itself as superior and so has no link to the own department.
    // Both must be absent from the result.
    addDepartment(123006, 123005, QStringLiteral("ОНД-6"));
    shownWindow();
    // A reference to the global object, so it also shows the tree rebuilt further down.
    const TSubordinateR& s = Global.subordinate_raion;
    EXPECT_EQ(s.List_codraion, (QStringList{"0", "123001", "123002"}));
    EXPECT_EQ(treeText(s.TreeView1), QStringLiteral("Все районы(),УНД(123001)[ОНД-2(123002)]"));

    // The own department naming itself.
    write(QStringLiteral("update DISP_RAION set COD_PREDOK=COD where COD=:c"), {{"c", kDemo}});
    // Attaches 123005 to the own department again, which brings its subordinate 123006 back as
    // well.
    write(QStringLiteral("update DISP_RAION set COD_PREDOK=:c where COD=123005"), {{"c", kDemo}});
    Create_tree();
    // The own department refers to itself and still appears once, followed by its real
    // subordinates.
    EXPECT_EQ(s.List_codraion, (QStringList{"0", "123001", "123002", "123005", "123006"}));
    EXPECT_EQ(s.List_nameraion.size(), s.List_checkraion.size());
}

TEST_F(MainWindowTest, DepartmentTreeWithoutTheOwnRow)
{
    // Create_tree is called here without a window, so kind and department are set in Global
    // directly; no row exists for this code.
    Global.tip_bd = 3;
    Global.id_raion = 999999;
    Create_tree();
    // The entry for the whole area is added to the lists even when the own department is not
    // found, while the tree itself stays empty.
    EXPECT_EQ(Global.subordinate_raion.List_nameraion, QStringList{"Все районы"});
    EXPECT_EQ(Global.subordinate_raion.List_codraion, QStringList{"0"});
    EXPECT_TRUE(Global.subordinate_raion.TreeView1.empty());
}

// ---------------------------------------------------------------- first activation

TEST(RepairPreparation, PageAndFiltersFollowTheCounts)
{
    struct Case {
        // Five counts: two for acts, two for predp and one for objects, in the order act1, act2,
        // predp1, predp2, eknd1.
        QualityCounts c;
        // The choice within a pair: 0 if the first count is positive, otherwise 1 if the second
        // is, otherwise -1. So acts with 2 and 3 give 0, and with 0 and 3 give 1.
        int group1, group2;
        // The filters for acts and predp are applied only for the first count of their pair; the
        // objects filter follows the fifth count.
        bool applyActs, applyPredp, objects;
        // The first area with faults wins: 1 for acts, then 2 for predp, then 3 for objects. One
        // predp fault and five object faults therefore open page 2.
        int page;
    } cases[] = {
        {{1, 0, 0, 0, 0}, 0, -1, true, false, false, 1},
        {{0, 3, 0, 0, 0}, 1, -1, false, false, false, 1},
        {{2, 3, 0, 4, 0}, 0, 1, true, false, false, 1},
        {{0, 0, 1, 1, 0}, -1, 0, false, true, false, 2},
        {{0, 0, 0, 2, 0}, -1, 1, false, false, false, 2},
        {{0, 0, 0, 0, 5}, -1, -1, false, false, true, 3},
        {{0, 0, 1, 0, 5}, -1, 0, false, true, true, 2},
    };
    for (const Case& k : cases) {
        const OpenContext ctx = repairContext(k.c);
        EXPECT_EQ(ctx.options.value("RadioGroup1").toInt(), k.group1);
        EXPECT_EQ(ctx.options.value("RadioGroup2").toInt(), k.group2);
        EXPECT_EQ(ctx.options.value("applyActs").toBool(), k.applyActs);
        EXPECT_EQ(ctx.options.value("applyPredp").toBool(), k.applyPredp);
        EXPECT_EQ(ctx.options.value("RadioButton1").toBool(), k.objects);
        // One expectation serves both options: the radio button is chosen and its filter applied
        // together.
        EXPECT_EQ(ctx.options.value("applyObjects").toBool(), k.objects);
        EXPECT_EQ(ctx.options.value("page").toInt(), k.page);
    }
}

// Adds access to the mark of the last checked day, which is kept in AGS_COUNT under ID 2 and holds
// a UNI from STATISTICS_DATE.
class FirstActivationTest : public MainWindowTest {
protected:
    std::optional<int> checkedDay()
    {
        db::Statement q(dm().IBDatabase_main, dm().IBTransaction1, "select ORG from AGS_COUNT where ID=2");
        q.execute();
        std::optional<int> out;
        // No row and a row with 0 are different results: an empty optional means that the mark was
        // never written.
        if (!q.eof())
            out = q.value(0).toInt();
        q.close();
        return out;
    }
    int lastDay()
    {
        db::Statement q(dm().IBDatabase_main, dm().IBTransaction1, "select max(UNI) from STATISTICS_DATE");
        q.execute();
        // On an empty table max() yields null, which toInt() turns into 0.
        const int v = q.value(0).toInt();
        q.close();
        return v;
    }
    // A second object of the department with the code of an existing one.
    void duplicateObjectCode(int raion)
    {
        // Both rows carry the same COD_IDENT and differ in OBJCT_COD. The count of duplicates
        // includes each of them, so one call adds 2, not 1.
        for (int cod : {900001, 900002})
            write(QStringLiteral("insert into OBJCT (ID_RAION, OBJCT_COD, COD_IDENT, OBJCT_NAME) values "
                                 "(:r, :c, '1019999999', 'Объект с повторным кодом')"),
                  {{"r", raion}, {"c", cod}});
    }
};

TEST_F(FirstActivationTest, CleanDatabaseIsMarkedChecked)
{
    // Without the old row the first activation has to insert the mark; the second half of the test
    // covers updating it.
    write(QStringLiteral("delete from AGS_COUNT where ID=2"));
    // Guarantees at least one day, so that the latest one is 41 or higher and cannot be mistaken
    // for the 0 of an empty table.
    write(QStringLiteral("update or insert into STATISTICS_DATE (UNI, CUR_DATE) values (41, current_date) "
                         "matching (UNI)"));
    TMain& w = shownWindow();
    // The flag requests the count. FormActivate clears it when it runs, so a test must set it
    // before each activation that is meant to count.
    Global.UpDateBQ = true;
    const QualityCounts c = countFaultyRecords(countedDepartments(), QDate::currentDate());
    // The demonstration data has to be free of faults for this test. If it is not, the output
    // names the count that is off.
    ASSERT_TRUE(c.clean()) << c.act1 << " " << c.act2 << " " << c.predp1 << " " << c.predp2 << " " << c.eknd1;
    w.FormActivate();
    EXPECT_TRUE(env.messages().said.isEmpty());
    EXPECT_FALSE(Global.UpDateBQ);
    EXPECT_EQ(checkedDay(), std::optional<int>(lastDay()));
    EXPECT_GE(lastDay(), 41);

    // An existing mark is moved on to the latest day.
    write(QStringLiteral("update AGS_COUNT set ORG=1 where ID=2"));
    // The mark was put back to 1 and the flag raised, so this activation must find the existing
    // row and update it.
    Global.UpDateBQ = true;
    w.FormActivate();
    EXPECT_EQ(checkedDay(), std::optional<int>(lastDay()));
    // The count runs once per run.
    write(QStringLiteral("update AGS_COUNT set ORG=1 where ID=2"));
    w.FormActivate();
    // The flag was not raised again, so the activation leaves the artificial value 1 untouched.
    EXPECT_EQ(checkedDay(), std::optional<int>(1));
}

TEST_F(FirstActivationTest, DuplicateObjectCodeAsksForTheControl)
{
    // The faulty rows exist before the window is shown, but they are counted only on activation.
    duplicateObjectCode(kDemo);
    write(QStringLiteral("delete from AGS_COUNT where ID=2"));
    TMain& w = shownWindow();

    // "No": nothing opened, nothing marked, not asked again.
    Global.UpDateBQ = true;
    // No answer is queued, and the question then counts as declined.
    w.FormActivate();
    ASSERT_EQ(env.messages().said.size(), 1);
    EXPECT_EQ(env.messages().said[0].kind, ui::MessageKind::Question);
    EXPECT_EQ(env.messages().said[0].caption, QStringLiteral("Внимание!!!"));
    EXPECT_EQ(env.messages().said[0].text,
              QStringLiteral("Обнаружены некорректные записи в БД!!!\rПерейти к контролю ведения базы данных?"));
    EXPECT_FALSE(Global.UpDateBQ);
    // A declined check must not be marked as done, or the faults would pass for checked.
    EXPECT_FALSE(checkedDay().has_value());
    w.FormActivate();
    EXPECT_EQ(env.messages().said.size(), 1);

    // "Yes" without the control installed: the one "not available" box.
    Global.UpDateBQ = true;
    // Exactly one question is asked, so one queued "yes" is enough; it has to be there before the
    // activation.
    env.messages().answers.push_back(true);
    w.FormActivate();
    EXPECT_EQ(spravka(), QStringList{"Контроль ведения базы данных: функция пока недоступна"});

    // "Yes" with it: prepared for duplicate codes on the objects page.
    record("TRepair_form");
    Global.UpDateBQ = true;
    env.messages().answers.push_back(true);
    w.FormActivate();
    ASSERT_EQ(seen.size(), 1u);
    // Duplicate codes fill only the fifth count, which leads to page 3 with the objects filter and
    // no choice in the radio groups.
    EXPECT_EQ(seen[0].ctx.options.value("page").toInt(), 3);
    EXPECT_TRUE(seen[0].ctx.options.value("RadioButton1").toBool());
    EXPECT_TRUE(seen[0].ctx.options.value("applyObjects").toBool());
    EXPECT_EQ(seen[0].ctx.options.value("RadioGroup1").toInt(), -1);
    // Opening the control does not count as a clean database either, so the mark is still missing.
    EXPECT_FALSE(checkedDay().has_value());
}

TEST_F(FirstActivationTest, RegionalDatabaseCountsItsCheckedDepartments)
{
    setDepartment(3, kProgramVersion, QStringLiteral("УНД"));
    addDepartment(123002, kDemo, QStringLiteral("ОНД-2"));
    addDepartment(123009, QVariant(), QStringLiteral("Чужой"));
    // Faults outside the tree are not the subject's.
    duplicateObjectCode(123009);
    shownWindow();
    // The list holds 123001 and 123002. Faults exist for 123009 alone, which has no superior and
    // lies outside the tree.
    EXPECT_TRUE(countFaultyRecords(countedDepartments(), QDate::currentDate()).clean());
    // The same faults are found when the department is named explicitly, so the clean result above
    // comes from the selection and not from missing rows.
    EXPECT_EQ(countFaultyRecords({123009}, QDate::currentDate()).eknd1, 2);

    write(QStringLiteral("delete from OBJCT where ID_RAION=123009"));
    // The same fault inside the tree must now be counted.
    duplicateObjectCode(123002);
    EXPECT_EQ(countFaultyRecords(countedDepartments(), QDate::currentDate()).eknd1, 2);
    // Unchecked in the tree: not counted.
    Global.subordinate_raion.List_checkraion = {"N", "Y", "N"};
    // Entry 0 is unchecked and only the own department is chosen, so the duplicates in 123002 drop
    // out.
    EXPECT_EQ(countFaultyRecords(countedDepartments(), QDate::currentDate()).eknd1, 0);
    // No department at all selects nothing.
    EXPECT_TRUE(countFaultyRecords({}, QDate::currentDate()).clean());
}

TEST_F(FirstActivationTest, ActsWithoutInspectionAndIncompleteOnes)
{
    // Taken once, so that the dates of the rows and the count agree even if midnight passes during
    // the test.
    const QDate today = QDate::currentDate();
    const QString insert = QStringLiteral("insert into OB_ACT (ID_RAION, UNI, UNI_PROVERKA, COD_IDENT, TIP_O, KOL_M, "
                                          "DAT) values (:r, :u, :p, :c, 1, 1, :d)");
    // Without an inspection; incomplete before today; incomplete of today.
    write(insert, {{"r", kDemo}, {"u", 990001}, {"p", QVariant()}, {"c", "1010000001"}, {"d", today.addDays(-3)}});
    write(insert, {{"r", kDemo}, {"u", 990002}, {"p", 5}, {"c", QVariant()}, {"d", today.addDays(-3)}});
    write(insert, {{"r", kDemo}, {"u", 990003}, {"p", 5}, {"c", QVariant()}, {"d", today}});
    // The first row lacks UNI_PROVERKA and goes into act1. The second has an inspection but no
    // COD_IDENT and goes into act2. The third has the same gap but is dated today.
    const QualityCounts base = countFaultyRecords({kDemo}, today);
    // One act without an inspection; one incomplete act dated before today
    // (the one of today does not count yet).
    EXPECT_GE(base.act1, 1);
    EXPECT_GE(base.act2, 1);
    write(QStringLiteral("delete from OB_ACT where UNI in (990001, 990002, 990003)"));
    const QualityCounts after = countFaultyRecords({kDemo}, today);
    EXPECT_EQ(base.act1 - after.act1, 1);
    // The difference is 1 although two incomplete acts were deleted, which shows that the one of
    // today was not counted.
    EXPECT_EQ(base.act2 - after.act2, 1);
}

// ---------------------------------------------------------------- how it looks

TEST_F(MainWindowTest, ScreenshotOfTheMaximisedWindow)
{
    setRegionName(QStringLiteral("23"), QStringLiteral("Краснодарский край"));
    setDepartment(1, kProgramVersion, QStringLiteral("Отдел надзорной деятельности г. Примерска"));
    TMain& w = makeWindow();
    // Set by hand instead of by a login, so the picture shows a filled status bar without opening
    // a dialog.
    w.setUserPanel(QStringLiteral("Работает : Иванов И.И."));
    w.resize(1280, 800);
    w.show();
    EXPECT_FALSE(w.windowTitle().isEmpty());
    // Repeated because showing the window may change the size set before, and the picture is
    // expected to be 1280 wide.
    w.resize(1280, 800);
    // Lets pending layout and paint events run; otherwise the picture and the widths checked below
    // could come from an unfinished layout.
    QApplication::processEvents();
    const QString path = env.root() + QStringLiteral("/kestor_main_window.png");
    ASSERT_TRUE(ui::saveScreenshot(&w, path));
    const QImage img(path);
    // Reads the saved file back, which proves that the image was written and has the width of the
    // window.
    EXPECT_EQ(img.width(), 1280);
    // Nothing of the button panel is cut off, and it needs no scrolling at this size.
    auto* scroll = w.findChild<QScrollArea*>(QStringLiteral("ScrollBox1"));
    ASSERT_NE(scroll, nullptr);
    // Meaningful only because the window is really shown; in a hidden window the scroll bars would
    // report invisible in any case.
    EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(scroll->verticalScrollBar()->isVisible());
    // Covers the buttons of the entire window, not just the panel. A width below the size hint
    // would mean that a caption is cut off.
    for (QPushButton* b : w.findChildren<QPushButton*>())
        EXPECT_GE(b->width(), b->sizeHint().width()) << b->objectName().toStdString();
}

} // namespace
