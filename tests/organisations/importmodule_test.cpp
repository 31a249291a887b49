/*
 * Tests the import of tax register XML files into a staging database and what the user does with
 * the rows: filtering, searching, copying to the organisations' table, exporting to Excel. A small
 * environment imports three known records, and the tests then drive the module window through its
 * widgets, mostly from scripts queued to run when a dialog would open. The work started by the
 * buttons runs in background workers, so waitForWorkers() has to come before a result is read.
 * Copied data is checked in OB_ORGANIZ through another connection, imported data through the grids
 * or the staging tables.
 */
#include "organisations/importmoduleform.h"

#include "organisations/orgregister.h"
#include "platform/db/statement.h"
#include "platform/office/xlsx.h"
#include "platform/office/xlsxstream.h"
#include "shell/datamodule.h"
#include "shell/mainlogic.h"
#include "platform/ui/screenshot.h"
#include "schema/schema.h"
#include "tests/organisations/orgfixture.h"
#include "tests/organisations/stagingfixture.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <gtest/gtest.h>

using namespace taxreg;
using orgtest::OrgEnv;
using stagingtest::StagingEnv;
using stagingtest::validInn;
using ui::MessageKind;

namespace {

// validInn completes the given digits: ten become an INN of 12 for an entrepreneur, nine an INN of
// 10 for a legal entity. The search cases below depend on these lengths.
const QString kIpA = validInn(QStringLiteral("2301000301"));
const QString kIpB = validInn(QStringLiteral("2301000302"));
const QString kUlA = validInn(QStringLiteral("230100301"));

// The program environment with a staging database holding two entrepreneurs
// and one legal entity.
class ModuleEnv {
public:
    ModuleEnv() : staging(org.env().root())
    {
        // The two entrepreneurs differ on purpose in what is filled: the second has no patronymic
        // and no registering office. The header's time stamp comes back in the Excel test as the
        // value of "Актуальность".
        staging.writeXml(QStringLiteral("RIV_1.xml"),
                         QStringLiteral("<EGRIP><HEADER TIMESTAMP=\"15.07.2013_10.20.30\"/>"
                                        "<IP INN=\"%1\" OGRNIP=\"304230100000301\"><FL FAM_FL=\"Иванов\" NAME_FL=\"Иван\" "
                                        "OTCH_FL=\"Иванович\"/><REGORG NAME=\"ИФНС № 1\"/>"
                                        "<REGEGRIP DTREG=\"01.02.2010\"><SOSTZAP/></REGEGRIP></IP>"
                                        "<IP INN=\"%2\" OGRNIP=\"304230100000302\"><FL FAM_FL=\"Петров\" NAME_FL=\"Пётр\"/>"
                                        "<REGEGRIP DTREG=\"01.02.2010\"><SOSTZAP/></REGEGRIP></IP></EGRIP>")
                             .arg(kIpA, kIpB));
        staging.writeXml(QStringLiteral("RUV_1.xml"),
                         QStringLiteral("<EGRUL><UL INN=\"%1\" OGRN=\"1022300000301\" KPP=\"230101001\">"
                                        "<UL_NAME NAMEP=\"Общество Ромашка\" NAMES=\"ООО Ромашка\"/>"
                                        "<UL_ADDRESS><ADDRESS><REGION NAME=\"Краснодарский край\"/>"
                                        "<RAION NAME=\"Северский\"/></ADDRESS></UL_ADDRESS>"
                                        "<REGEGRUL DTREG=\"01.02.2011\"/></UL></EGRUL>")
                             .arg(kUlA));
        // The import runs here directly, without a window. The folder is emptied afterwards, so a
        // test that starts its own run meets only the files it has put there itself.
        ImportProgress p;
        importFolder(staging.params(), staging.importDir(), p);
        staging.clearImport();
    }
    QVariant orgValue(const QString& column, const QString& inn)
    {
        // The column name is joined into the statement, so pass only fixed names; the INN travels
        // as a parameter. The separate connection keeps the check independent of what the
        // program's own datasets hold in memory.
        return org.otherConnection(QStringLiteral("select ") + column +
                                             QStringLiteral(" from OB_ORGANIZ where INN = :i"),
                                         {{QStringLiteral("i"), inn}});
    }
    ui::ScriptedMessages& messages() { return org.messages(); }

    // The order of these two members matters: staging is built from org's root folder, so org must
    // be constructed first, and it is destroyed last.
    OrgEnv org;
    StagingEnv staging;
};

template <typename T>
T* find(QWidget* w, const char* name)
{
    // The search goes by object name through all descendants. EXPECT is used since ASSERT does not
    // compile in a function that returns a value; the name is printed with the failure.
    T* c = w->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

int rows(QWidget* w, const char* grid)
{
    QTableView* v = find<QTableView>(w, grid);
    auto* m = v->model();
    // The model may load its rows in portions, and rowCount() tells only of those loaded. Fetching
    // to the end gives the full number.
    while (m->canFetchMore({}))
        m->fetchMore({});
    return m->rowCount();
}

// The titles of the grid's columns that do not show whole, as the header draws them
// (bold for the chosen row's columns when it highlights them).
QStringList cutTitles(QTableView* v)
{
    QHeaderView* h = v->horizontalHeader();
    QFont f = h->font();
    // Bold text is wider, so a title that fits in the normal font could still be cut once its
    // column is highlighted. The wider case is the one measured.
    f.setBold(f.bold() || h->highlightSections());
    const QFontMetrics fm(f);
    // The margin lies on both sides of the title. With a margin of 4, a title 60 pixels wide needs
    // a section of at least 68.
    const int margin = 2 * h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
    QStringList out;
    for (int i = 0; i < h->count(); ++i) {
        const QString t = v->model()->headerData(i, Qt::Horizontal).toString();
        // A hidden section has size 0, so its title would be listed as cut.
        if (fm.horizontalAdvance(t) + margin > h->sectionSize(i))
            out << t;
    }
    return out;
}

// The module window over the staging database, opened as from the menu and shown.
std::unique_ptr<TForm1_XML> menuWindow()
{
    auto m = std::make_unique<ImportModule>(DataModule1->IBDatabase_main.params(), testing_support::AppEnv::kDemoRaion);
    // A database that does not open gives an empty pointer, which callers must check before they
    // use the window.
    if (!m->open())
        return {};
    auto f = std::make_unique<TForm1_XML>(std::move(m));
    // The tag is set before show(), so the window already knows that it came from the menu when it
    // first appears.
    f->setTag(kFromMenu);
    f->show();
    return f;
}

} // namespace

TEST(ImportModuleFilters, ValuesTravelAsParameters)
{
    IpFilter f;
    // The quotes would change the condition if the text were joined into the SQL. The test expects
    // the statement to hold just :INN and the parameter to carry the text unchanged.
    f.inn = QStringLiteral("1' or '1'='1");
    f.surname = QStringLiteral("иван");
    // The last day counts whole: the bound becomes 31.12.2013 23:59:59, so a record stamped later
    // than midnight on that day is still found.
    f.to = QDate(2013, 12, 31);
    const Query q = ipFilterQuery(f);
    EXPECT_EQ(q.sql, QStringLiteral("select * from IP where (1=1) and INN = :INN and UPPER(FAM_RUK) STARTING WITH :FAM "
                                    "and DATE_FNS <= :DTO"));
    EXPECT_EQ(q.params.value(QStringLiteral("INN")).toString(), f.inn);
    EXPECT_EQ(q.params.value(QStringLiteral("FAM")).toString(), QStringLiteral("ИВАН"));
    EXPECT_EQ(q.params.value(QStringLiteral("DTO")).toDateTime(), QDateTime(QDate(2013, 12, 31), QTime(23, 59, 59)));

    UlFilter u;
    // Both characters are wildcards of LIKE. Each gets the escape character "!" before it, and the
    // whole is put between percent signs to match anywhere in the name: "100%_" becomes
    // "%100!%!_%".
    u.name = QStringLiteral("100%_");
    u.region = QStringLiteral("крас");
    u.from = QDate(2013, 1, 1);
    const Query off = ulFilterQuery(u); // the further conditions count only with "Включить"
    EXPECT_EQ(off.sql, QStringLiteral("select * from UL where (1=1) and UPPER(SOCR_NAME) like :NAME escape '!'"));
    EXPECT_EQ(off.params.value(QStringLiteral("NAME")).toString(), QStringLiteral("%100!%!_%"));
    // The region and the date were set before the first query too, yet were left out of it. Only
    // this flag brings them in.
    u.extra = true;
    const Query on = ulFilterQuery(u);
    EXPECT_TRUE(on.sql.endsWith(QStringLiteral(" and DATE_FNS >= :DFROM and UPPER(REGION) STARTING WITH :REGION")));
    EXPECT_EQ(on.params.value(QStringLiteral("REGION")).toString(), QStringLiteral("КРАС"));
}

TEST(ImportModule, MenuOpensTheWindowAndItsFiltersFindRows)
{
    ModuleEnv env;
    registerImportModule();
    ASSERT_TRUE(hasWindowOpener(QStringLiteral("OpenImportExportModule")));
    // The counts start at -1, which no grid can return, so the checks after the call fail if the
    // script never ran.
    int ipAll = -1, ipFound = -1, ulFound = -1, ulByRegion = -1;
    QString caption, hint;
    env.messages().dialogs.push_back([&](QDialog* d) {
        auto* f = qobject_cast<TForm1_XML*>(d);
        f->show();
        caption = find<QPushButton>(f, "Button3")->text();
        find<QAbstractButton>(f, "SpeedButton5")->click();
        ipAll = rows(f, "DBGridIp");
        hint = find<QTableView>(f, "DBGridIp")->toolTip();
        find<QLineEdit>(f, "EditIpSurname")->setText(QStringLiteral("иван"));
        find<QPushButton>(f, "BitBtn1")->click();
        ipFound = rows(f, "DBGridIp");
        find<QAbstractButton>(f, "SpeedButton6")->click();
        find<QLineEdit>(f, "EditUlName")->setText(QStringLiteral("ромаш"));
        find<QPushButton>(f, "BitBtn2")->click();
        ulFound = rows(f, "DBGridUl");
        // The name is cleared so that the next search depends on the further conditions alone.
        find<QLineEdit>(f, "EditUlName")->clear();
        find<QAbstractButton>(f, "CheckBox2")->click();
        // Switching on the further conditions fills the region list in a worker, so its count is
        // read only after the wait. One legal entity was imported, hence one region.
        f->logic().waitForWorkers();
        auto* region = find<QComboBox>(f, "ComboBox1");
        EXPECT_EQ(region->count(), 1);
        region->setEditText(QStringLiteral("север"));
        find<QComboBox>(f, "ComboBox2")->setEditText(QStringLiteral("север"));
        // The region is emptied again because "север" fits the entity's district, "Северский", but
        // not its region, "Краснодарский край". With both boxes filled nothing would be found.
        region->setEditText(QString());
        find<QPushButton>(f, "BitBtn2")->click();
        ulByRegion = rows(f, "DBGridUl");
        f->close();
        return f->result();
    });
    OpenContext ctx;
    ctx.caption = QStringLiteral("Модуль Импорт/Экспорт");
    EXPECT_TRUE(openWindow(QStringLiteral("OpenImportExportModule"), ctx));
    EXPECT_EQ(caption, kCopyIpCaption);
    EXPECT_EQ(ipAll, 2);
    EXPECT_EQ(hint, QStringLiteral("Записей 2"));
    EXPECT_EQ(ipFound, 1);
    EXPECT_EQ(ulFound, 1);
    EXPECT_EQ(ulByRegion, 1);
    unregisterWindowOpener(QStringLiteral("OpenImportExportModule"));
}

TEST(ImportModule, RefreshCopiesPresentAndRefusesAbsent)
{
    ModuleEnv env;
    // An INN that the staging database does not hold is refused at once: the result is false and
    // no window has been run.
    EXPECT_FALSE(LoadEntrepreneursByInn(validInn(QStringLiteral("2301000399"))));
    EXPECT_TRUE(env.messages().texts(MessageKind::Exec).isEmpty());

    int waitShown = 0;
    // Whether the wait window appears depends on how fast the copy ends, so the script may run
    // once or not at all. That is why the count below is only limited to 1.
    env.messages().dialogs.push_back([&](QDialog* d) {
        ++waitShown;
        EXPECT_EQ(d->objectName(), QStringLiteral("frmLoadP"));
        d->exec(); // the copy's end closes it
        return d->result();
    });
    EXPECT_TRUE(LoadEntrepreneursByInn(kIpA));
    EXPECT_LE(waitShown, 1);
    // The name is put together from the parts in the file: "Иванов", "Иван", "Иванович" give the
    // surname with two initials after "ИП".
    EXPECT_EQ(env.orgValue(QStringLiteral("NAME"), kIpA).toString(), QStringLiteral("ИП Иванов И.И."));
    EXPECT_EQ(env.orgValue(QStringLiteral("ID_RAION"), kIpA).toInt(), testing_support::AppEnv::kDemoRaion);
    const QStringList said = env.messages().texts(MessageKind::Warning);
    ASSERT_FALSE(said.isEmpty());
    EXPECT_TRUE(said.back().startsWith(QStringLiteral(" Новых записей: 1\r")));

    // A legal entity, quietly, when the copy ends before the wait window shows.
    env.messages().dialogs.clear();
    // The second argument asks for silence, so the number of warnings must stay what it was after
    // the first copy. The result is still returned and the row written.
    EXPECT_TRUE(LoadLegalEntitiesByInn(kUlA, true));
    EXPECT_EQ(env.orgValue(QStringLiteral("VID"), kUlA).toInt(), 4);
    EXPECT_EQ(env.messages().texts(MessageKind::Warning).size(), said.size());
}

TEST(ImportModule, RegisterRefreshReachesTheStagingRows)
{
    ModuleEnv env;
    registerImportModule();
    // The organisation is there already under the INN of the second entrepreneur. The refresh has
    // to find the staging row by that INN and bring its registration number over.
    env.org.addOrganisation(900050, QStringLiteral("ИП Петров"), kIpB, 6, 7);
    orgs::OrgRegister reg;
    reg.show();
    // The refresh works on the register's current row, so the right one must be located first.
    ASSERT_TRUE(reg.org().locate(QStringLiteral("COD"), 900050));
    reg.refreshFromTaxRegister();
    EXPECT_EQ(env.orgValue(QStringLiteral("OGRN"), kIpB).toString(), QStringLiteral("304230100000302"));
    EXPECT_EQ(env.orgValue(QStringLiteral("VID_ORGANIZ1"), kIpB).toInt(), 7); // the type it had is kept
    EXPECT_TRUE(env.messages().texts(MessageKind::Spravka).filter(orgs::kNoDataToRefresh).isEmpty());
}

TEST(ImportModule, SearchKindsOpenTheRightPanel)
{
    // One search: the text, the kind of number or name it is taken for, and the panel that must
    // open. The kinds are 0 for a name, 1 for an INN, 2 for an OGRN and 3 for a KPP. Eleven digits
    // fit neither length of INN, so that case finds nothing.
    struct Case {
        const char* what;
        QString text;
        int kind;
        int panel; // -1: nothing found
    } cases[] = {
        {"name, only a legal entity", QStringLiteral("ромаш"), 0, TForm1_XML::UlPanel},
        {"name, an entrepreneur", QStringLiteral("Петр"), 0, TForm1_XML::IpPanel},
        {"INN of 12", kIpA, 1, TForm1_XML::IpPanel},
        {"INN of 10", kUlA, 1, TForm1_XML::UlPanel},
        {"INN of 11", kIpA.left(11), 1, -1},
        {"OGRN", QStringLiteral("1022300000301"), 2, TForm1_XML::UlPanel},
        {"KPP", QStringLiteral("230101001"), 3, TForm1_XML::UlPanel},
        {"KPP unknown", QStringLiteral("999999999"), 3, -1},
    };
    ModuleEnv env;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The value stays -1 when no window opens, which is just what the cases without a result
        // expect.
        int panel = -1;
        QString copyCaption;
        // A search that finds nothing leaves its script unused. It must go, as it refers to
        // variables of a loop round that has ended and would be run in place of the new one.
        env.messages().dialogs.clear();
        env.messages().dialogs.push_back([&](QDialog* d) {
            auto* f = qobject_cast<TForm1_XML*>(d);
            panel = f->panel();
            copyCaption = find<QPushButton>(f, "Button4")->text();
            if (panel == TForm1_XML::IpPanel || panel == TForm1_XML::UlPanel) {
                QTableView* grid = find<QTableView>(f, panel == TForm1_XML::IpPanel ? "DBGridIp" : "DBGridUl");
                const QStringList cut = cutTitles(grid);
                EXPECT_TRUE(cut.isEmpty()) << "titles cut off: " << cut.join(QStringLiteral(" | ")).toStdString();
            }
            f->close();
            return f->result();
        });
        // Messages pile up over the cases, so only those after this position belong to the current
        // search.
        const int before = env.messages().texts(MessageKind::Spravka).size();
        bool found = true;
        // The window is closed without copying, so the returned INN is empty even when something
        // was found. The found flag is what tells the two outcomes apart.
        EXPECT_TRUE(SearchTaxRegister(c.text, c.kind, &found).isEmpty());
        EXPECT_EQ(found, c.panel >= 0);
        EXPECT_EQ(panel, c.panel);
        if (c.panel < 0)
            EXPECT_EQ(env.messages().texts(MessageKind::Spravka).mid(before), QStringList{kNothingFound});
        else
            EXPECT_EQ(copyCaption, kCopyUlCaption);
    }
}

TEST(ImportModule, CopyFromSearchClosesTheWindowAndReturnsItsInn)
{
    ModuleEnv env;
    bool closedByCopy = false;
    env.messages().dialogs.push_back([&](QDialog* d) {
        auto* f = qobject_cast<TForm1_XML*>(d);
        f->show();
        find<QPushButton>(f, "Button4")->click();
        f->logic().waitForWorkers();
        // The window is never closed by the script: it has to vanish by itself with Accepted once
        // the copy is done. That result goes with the INN being returned to the caller.
        closedByCopy = !f->isVisible() && f->result() == QDialog::Accepted;
        return f->result();
    });
    EXPECT_EQ(SearchTaxRegister(QStringLiteral("230101001"), 3), kUlA);
    EXPECT_TRUE(closedByCopy);
    EXPECT_EQ(env.orgValue(QStringLiteral("NAME"), kUlA).toString(), QStringLiteral("Общество Ромашка"));
}

TEST(ImportModule, CloseGuardDuringARun)
{
    ModuleEnv env;
    env.staging.copyFixture(QStringLiteral("RIV_basic.xml"));
    env.staging.copyFixture(QStringLiteral("RUV_basic.xml"));
    std::unique_ptr<ImportModule> m =
        std::make_unique<ImportModule>(DataModule1->IBDatabase_main.params(), testing_support::AppEnv::kDemoRaion);
    ASSERT_TRUE(m->open());
    TForm1_XML f(std::move(m));
    f.show();
    ImportModule& logic = f.logic();
    int closing = 0;
    // The signal is counted to show that the delayed close is asked for once, and not again for
    // each refused attempt.
    QObject::connect(&logic, &ImportModule::closeNow, [&] { ++closing; });
    find<QPushButton>(&f, "Button1")->click();
    EXPECT_FALSE(find<QPushButton>(&f, "Button1")->isEnabled());

    // No: the run goes on and the window stays.
    env.messages().answers.push_back(false);
    // close() returns false for either answer while the run is on. "No" changes nothing, whereas
    // "Yes" only sets the stop request and leaves the closing for the end of the run.
    EXPECT_FALSE(f.close());
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(env.messages().said.back().text, kStopQuestion);
    EXPECT_FALSE(logic.importProgress().stopRequested);

    // Yes: the file under way finishes whole, no other starts, then the window closes itself.
    env.messages().answers.push_back(true);
    EXPECT_FALSE(f.close());
    EXPECT_TRUE(logic.importProgress().stopRequested);
    logic.waitForWorkers();
    EXPECT_EQ(closing, 1);
    // The window is not closed inside the signal; the running timer shows that the close is still
    // to come.
    EXPECT_TRUE(find<QTimer>(&f, "Timer1")->isActive());
    // The stop can arrive before the first file starts or while it is being imported, so both 0
    // and 1 are right. The rows must agree: 2 are the environment's own, and 4 are these plus the
    // two of RIV_basic.xml.
    const int files = logic.importProgress().files;
    EXPECT_LE(files, 1);
    const qint64 ip = env.staging.count(QStringLiteral("IP"));
    const qint64 ul = env.staging.count(QStringLiteral("UL"));
    // RIV_basic.xml comes first: either it is whole or not there at all; RUV_basic.xml never started.
    EXPECT_TRUE(ip == 2 || (ip == 4 && files == 1)) << ip;
    EXPECT_EQ(ul, 1);
}

TEST(ImportModule, ImportRunOverTheDemonstrationFilesAndItsPanels)
{
    ModuleEnv env;
    schema::writeDemoImportFiles(env.org.env().root());
    // The pictures go to the folder named in the environment variable, or to the test's own root
    // when it is not set.
    const QString shots = qEnvironmentVariable("KESTOR_SCREENSHOT_DIR", env.org.env().root());
    const std::unique_ptr<TForm1_XML> window = menuWindow();
    ASSERT_TRUE(window);
    TForm1_XML& f = *window;
    find<QPushButton>(&f, "Button1")->click();
    f.logic().waitForWorkers();
    const QStringList said = env.messages().texts(MessageKind::Warning);
    ASSERT_EQ(said.size(), 1);
    EXPECT_TRUE(said[0].startsWith(QStringLiteral("Время работы:")));
    EXPECT_TRUE(said[0].contains(QStringLiteral("RIV_2301_20130715_0001.xml: принято 31, пропущено 1")));
    // section() from 1 drops the first line of the label and keeps the rest, where the state of
    // the run stands.
    EXPECT_EQ(find<QLabel>(&f, "LabelFileText")->text().section(QLatin1Char('\n'), 1), QStringLiteral("Импорт - закончен"));
    EXPECT_TRUE(find<QPushButton>(&f, "Button1")->isEnabled());
    EXPECT_TRUE(ui::saveScreenshot(&f, shots + QStringLiteral("/kestor_import_panel.png")));
    // Messages are scripted in the tests and no real box appears, so one is built from the
    // reported text just for the picture.
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Внимание"), said[0], QMessageBox::Ok, &f);
    box.show();
    EXPECT_TRUE(ui::saveScreenshot(&box, shots + QStringLiteral("/kestor_import_message.png")));
    box.hide();

    f.showPanel(TForm1_XML::IpPanel);
    // The number is less than 2 + 31, so an accepted record does not always add a row to the grid.
    EXPECT_EQ(find<QTableView>(&f, "DBGridIp")->toolTip(), QStringLiteral("Записей 32")); // with the fixture's two
    EXPECT_EQ(rows(&f, "DBGridIp"), 32);
    EXPECT_TRUE(ui::saveScreenshot(&f, shots + QStringLiteral("/kestor_import_ip.png")));
    f.showPanel(TForm1_XML::UlPanel);
    find<QAbstractButton>(&f, "CheckBox2")->click();
    f.logic().waitForWorkers();
    EXPECT_EQ(rows(&f, "DBGridUl"), 25);
    EXPECT_TRUE(ui::saveScreenshot(&f, shots + QStringLiteral("/kestor_import_ul.png")));
    f.close();
}

// "В Excel" of the entrepreneurs' panel writes the grid's columns under its
// captions; registration numbers and INNs stay texts, dates dates. Over a
// sheet's limit the rows go on to the next sheet and the user is told.
TEST(ImportModule, ExcelExportWritesTheGridsColumnsAsTexts)
{
    ModuleEnv env;
    const std::unique_ptr<TForm1_XML> window = menuWindow();
    ASSERT_TRUE(window);
    TForm1_XML& f = *window;
    f.showPanel(TForm1_XML::IpPanel);
    ASSERT_EQ(rows(&f, "DBGridIp"), 2);
    // The hidden column must be left out of the sheet and the next ones move up, so "Имя" is
    // expected third below.
    find<QTableView>(&f, "DBGridIp")->setColumnHidden(2, true); // "Фамилия"
    const QString path = env.org.env().root() + QStringLiteral("/ИП.xlsx");
    struct Run {
        int sheetRows;
        int sheets;
    };
    // The first run uses the writer's normal limit. With a limit of 2 a sheet holds its caption
    // row and one record, so the two entrepreneurs need two sheets. Both runs write to the same
    // path, so the second replaces the first file.
    for (const Run run : {Run{office::XlsxStreamWriter::kSheetRows, 1}, Run{2, 2}}) {
        SCOPED_TRACE(run.sheetRows);
        env.messages().said.clear();
        const int previous = office::XlsxStreamWriter::setDefaultSheetRows(run.sheetRows);
        env.messages().files.push_back(path);
        find<QPushButton>(&f, "BitBtn3")->click();
        f.logic().waitForWorkers();
        // The limit is shared by every writer made afterwards. It is put back as soon as the
        // worker is done, before an ASSERT can leave the test early.
        office::XlsxStreamWriter::setDefaultSheetRows(previous);
        EXPECT_TRUE(find<QPushButton>(&f, "BitBtn3")->isEnabled());
        EXPECT_TRUE(env.messages().texts(MessageKind::Error).isEmpty());

        office::Xlsx book;
        QString error;
        ASSERT_TRUE(book.open(path, &error)) << error.toStdString();
        ASSERT_EQ(book.sheetCount(), run.sheets);
        EXPECT_EQ(book.value(1, 1, 1), QVariant(QStringLiteral("ОГРНИП")));
        EXPECT_EQ(book.value(1, 1, 2), QVariant(QStringLiteral("ИНН ФЛ")));
        EXPECT_EQ(book.value(1, 1, 3), QVariant(QStringLiteral("Имя")));
        QStringList ogrn, inn;
        // Each sheet has its own caption row, so the data starts at row 2 on every one.
        for (int s = 1; s <= book.sheetCount(); ++s)
            for (int r = 2; r <= book.lastRow(s); ++r) {
                EXPECT_EQ(book.value(s, r, 1).typeId(), QMetaType::QString);
                ogrn << book.value(s, r, 1).toString();
                inn << book.value(s, r, 2).toString();
                // "Актуальность", the time stamp of the file's header.
                EXPECT_EQ(book.value(s, r, 10), QVariant(double(QDate(1899, 12, 30).daysTo(QDate(2013, 7, 15))) +
                                                         QTime(10, 20, 30).msecsSinceStartOfDay() / 86400000.0));
                EXPECT_EQ(book.numberFormat(s, r, 10), QStringLiteral("dd.mm.yyyy hh:mm"));
            }
        // Sorting keeps the check free of the order in which the grid delivers its rows.
        ogrn.sort();
        inn.sort();
        EXPECT_EQ(ogrn, (QStringList{"304230100000301", "304230100000302"}));
        EXPECT_EQ(inn, (QStringList{kIpA, kIpB}));
        const QStringList told = env.messages().texts(MessageKind::Spravka);
        // A single sheet is written without a word. A split must be reported in exactly one
        // message, with the number of rows and of sheets.
        if (run.sheets == 1)
            EXPECT_TRUE(told.isEmpty()) << told.join('\n').toStdString();
        else
            EXPECT_TRUE(told.size() == 1 && told[0].contains(QStringLiteral("записано 2 строк на 2 листах")))
                << told.join('\n').toStdString();
    }
    f.close();
}

// The staging database found with forced writes (made before kestor-db made
// it otherwise) writes through the cache from the module's first attachment
// on; once every module is gone the next first attachment sets it again.
TEST(ImportModule, FirstAttachmentLeavesTheStagingDatabaseWritingThroughTheCache)
{
    ModuleEnv env;
    // The mode is set by connecting with it in the parameters, so connecting and leaving again is
    // enough.
    auto setForced = [&](int mode) {
        db::ConnectParams p = env.staging.params();
        p.forcedWrites = mode;
        db::Database d(p);
        d.connect();
        d.disconnect();
    };
    auto forcedNow = [&] {
        db::Database d(env.staging.params());
        d.connect();
        return d.forcedWrites();
    };
    // The second round shows that the mode is set again for a new first module and is not skipped
    // because it was done before.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        setForced(1);
        // Without this check the test could pass on a database that never had forced writes on.
        ASSERT_TRUE(forcedNow());
        {
            // The inner block destroys the module before the mode is read, so the next round
            // begins with no module left.
            ImportModule m(DataModule1->IBDatabase_main.params(), testing_support::AppEnv::kDemoRaion);
            ASSERT_TRUE(m.open());
            EXPECT_LT(m.stagingParams().forcedWrites, 0) << "the worker's attachments leave the mode alone";
        }
        EXPECT_FALSE(forcedNow());
    }
}
