/*
 * Exercises the shell's shared routines against a demo database: deleting and editing records,
 * yearly document numbering, department lists, grid export to a workbook, opening pages and
 * documents, and picking a sub-object. Fixture helpers insert rows and open a dataset on them for
 * the routine under test. User interaction is scripted: a test queues answers or dialog callbacks,
 * calls the routine, then reads back which messages were said. Hooks, the message sink and the
 * picker factory are process-wide state, so a test that replaces one puts it back or clears it at
 * its end.
 */
#include "shell/routines.h"

#include "platform/office/desktop.h"
#include "platform/office/xlsx.h"
#include "platform/office/xlsxstream.h"
#include "platform/ui/datasetmodel.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "tests/support/appenv.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using testing_support::AppEnv;
using testing_support::seenElsewhere;

namespace {

constexpr int kRaion = AppEnv::kDemoRaion;

// googletest builds a new fixture object for each test, so env and dm start afresh and the helpers
// can use fixed keys such as 801 or 7001. dm is borrowed from env and must not be used after env
// is gone.
class RoutinesTest : public ::testing::Test {
protected:
    void SetUp() override { dm = &env.startDataModule(); }

    // Opens NADR on three streets in key order, so the cursor starts on 801 and the next rows are
    // 802 and 803. Street 803 gets a null NP_COD, which makes it the one incomplete row for the
    // required-field check.
    db::Dataset& streets()
    {
        for (int uni : {801, 802, 803})
            dm->execWrite("insert into NADR (ADMRN_COD, UNI, ADR_COD, NP_COD, ADR_NAME) values (:r, :u, :u, :np, :n)",
                          {{"r", kRaion},
                           {"u", uni},
                           {"np", uni == 803 ? QVariant() : QVariant(1)},
                           {"n", QStringLiteral("Улица %1").arg(uni)}});
        db::Dataset& d = dm->ds("NADR");
        // The dataset belongs to the data module and is looked up by name, so it is closed before
        // its SQL and parameter are replaced and then opened on the new selection.
        d.close();
        d.setSelectSql("select * from NADR where ADMRN_COD=:P1 and UNI between 801 and 803 order by UNI");
        d.setParam("P1", kRaion);
        d.open();
        return d;
    }

    // Inserts one document, key 7001 with number 5, and opens SR_PPA on it. The caller picks the
    // stored year and date separately, so it can set up a pair that agrees, a pair that disagrees,
    // or a year that is null.
    db::Dataset& automatics(const QVariant& year, const QDate& date)
    {
        dm->execWrite("insert into SR_PPA (ID_RAION, UNI, COD_IDENT, GOD, DAT_Y, NOMER) values (:r, 7001, '1017001', "
                      ":g, :d, 5)",
                      {{"r", kRaion}, {"g", year}, {"d", date}});
        db::Dataset& d = dm->ds("SR_PPA");
        d.close();
        d.setSelectSql("select * from SR_PPA where ID_RAION=:P1 and UNI=:P2");
        d.setParam("P1", kRaion);
        d.setParam("P2", 7001);
        d.open();
        return d;
    }

    AppEnv env;
    TDataModule1* dm = nullptr;
};

// ---------------------------------------------------------------- deleting

TEST_F(RoutinesTest, DeleteAsksAndNoKeepsTheRow)
{
    db::Dataset& d = streets();
    // Answers are queued before the call because the routine asks its question while it runs;
    // false stands for No.
    env.messages().answers.push_back(false);
    EXPECT_FALSE(DeleteCurrentRecord(&d));
    EXPECT_EQ(env.messages().texts(ui::MessageKind::Question), QStringList{"Удалить запись?"});
    EXPECT_EQ(env.messages().said.last().caption, QStringLiteral("Справка"));
    EXPECT_EQ(d.recordCount(), 3);
    // The row is counted by a query of its own as well as in the dataset, so a deletion that had
    // reached the table but not the dataset would be noticed.
    EXPECT_EQ(seenElsewhere(*dm, "select count(*) from NADR where UNI=801").toInt(), 1);
}

TEST_F(RoutinesTest, DeleteYesRemovesTheRowCommittedAndBindsTheRequiredFieldCheck)
{
    db::Dataset& d = streets();
    int previousRuns = 0;
    // Stands for a handler the form had installed beforehand. The counter shows when the routine
    // detaches it and whether it is chained again afterwards.
    d.beforeScroll = [&](db::Dataset&) { ++previousRuns; };
    // Without the check a row with an empty settlement may be left freely.
    d.moveTo(2);
    d.first();
    // The two moves above ran the handler as well, so the counter is set back to zero to count
    // just the runs from the deletion onwards.
    previousRuns = 0;

    env.messages().answers.push_back(true);
    // False here does not mean a refusal: the row is deleted, but 802 and 803 remain. The result
    // reports whether the deletion left the dataset empty.
    EXPECT_FALSE(DeleteCurrentRecord(&d));
    EXPECT_EQ(seenElsewhere(*dm, "select count(*) from NADR where UNI=801").toInt(), 0);
    EXPECT_EQ(d.field("UNI").asInt(), 802);
    EXPECT_EQ(previousRuns, 0); // detached during the deletion

    d.next(); // 802 is complete: the check passes, then the earlier handler runs once
    EXPECT_EQ(d.field("UNI").asInt(), 803);
    EXPECT_EQ(previousRuns, 1);
    // The cursor stands on 803, whose NP_COD is null. Leaving it has to throw before the earlier
    // handler runs, so the cursor stays on 803 and the counter stays at 1.
    try {
        d.prior();
        FAIL() << "leaving a row without its settlement must be refused";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Не введены обязательные поля: населенный пункт!!!"));
    }
    EXPECT_EQ(d.field("UNI").asInt(), 803);
    EXPECT_EQ(previousRuns, 1);
}

TEST_F(RoutinesTest, DeletingTheLastRowReportsAnEmptyDataset)
{
    db::Dataset& d = streets();
    d.close();
    d.setSelectSql("select * from NADR where ADMRN_COD=:P1 and UNI=801");
    d.setParam("P1", kRaion);
    d.open();
    env.messages().answers.push_back(true);
    // Row 801 is the whole selection this time, so deleting it empties the dataset and the result
    // is true.
    EXPECT_TRUE(DeleteCurrentRecord(&d));
    EXPECT_TRUE(d.isEmpty());

    // With no row, or with no dataset at all, the routine returns false and gives a message of its
    // own for each case. Neither call asks for confirmation, which is why just the question of the
    // first deletion is counted at the end.
    EXPECT_FALSE(DeleteCurrentRecord(&d));
    EXPECT_FALSE(DeleteCurrentRecord(nullptr));
    EXPECT_EQ(env.messages().texts(ui::MessageKind::Spravka),
              (QStringList{"Нет данных для удаления!",
                           "Ошибка удаления данных, датасет не найден! Перезапустите программу и повторите попытку!"}));
    EXPECT_EQ(env.messages().texts(ui::MessageKind::Question).size(), 1);
}

// ---------------------------------------------------------------- small edits

TEST_F(RoutinesTest, ClearFieldCopyObjectKindAndAskNewRecord)
{
    db::Dataset& d = automatics(2024, QDate(2024, 3, 15));
    // Clearing puts the dataset into edit mode and leaves it there; nothing reaches the table
    // until the caller posts.
    ClearField(d, "NOMER");
    EXPECT_TRUE(d.editing());
    EXPECT_TRUE(d.field("NOMER").isNull());
    d.post();
    EXPECT_TRUE(seenElsewhere(*dm, "select NOMER from SR_PPA where UNI=7001").isNull());

    dm->execWrite("insert into PROV_OB (ID_RAION, UNI, TIP_P) values (:r, 7101, 3)", {{"r", kRaion}});
    dm->execWrite("insert into OB_ACT (ID_RAION, UNI, TIP_O) values (:r, 7201, 3)", {{"r", kRaion}});
    // The dataset named PROV_OBS is given a selection on the table PROV_OB, so the two names are
    // not interchangeable.
    db::Dataset& prov = dm->ds("PROV_OBS");
    prov.close();
    prov.setSelectSql("select * from PROV_OB where UNI=7101");
    prov.open();
    db::Dataset& act = dm->ds("OB_ACT");
    act.close();
    act.setSelectSql("select * from OB_ACT where UNI=7201");
    act.open();
    CopyObjectKind(act, prov); // the same kind: nothing to do
    EXPECT_FALSE(act.editing());
    dm->execWrite("update PROV_OB set TIP_P=8 where UNI=7101");
    // The update went straight to the table, so the open dataset still holds kind 3 until it is
    // refreshed. The copy then sees 8 against 3 and opens act for editing.
    prov.refresh();
    CopyObjectKind(act, prov);
    EXPECT_TRUE(act.editing());
    EXPECT_EQ(act.field("TIP_O").asInt(), 8);
    // CopyObjectKind leaves the change unposted, so the edit is dropped here rather than written.
    act.cancel();

    env.messages().answers.push_back(true);
    EXPECT_TRUE(AskNewRecord("Нет записей"));
    // The single queued answer was used up by the first call; with none left the question counts
    // as answered No.
    EXPECT_FALSE(AskNewRecord("Нет записей"));
    EXPECT_EQ(env.messages().texts(ui::MessageKind::Question).first(),
              QStringLiteral("Нет записей\rВвести новую запись?"));
}

// ---------------------------------------------------------------- renumbering

TEST_F(RoutinesTest, YearThatAgreesWithTheDateChangesNothing)
{
    db::Dataset& d = automatics(2024, QDate(2024, 3, 15));
    SyncDocumentYear("GOD", "DAT_Y", "NOMER", d, 0, "sr_ppa");
    EXPECT_FALSE(d.editing());
    EXPECT_EQ(d.field("NOMER").asInt(), 5);
    EXPECT_TRUE(env.messages().said.isEmpty());
}

TEST_F(RoutinesTest, NewYearGivesANumberOfThatYear)
{
    // Seeds the counter for 2025 at 41, so the next number of that year must be 42. The table name
    // is stored in capitals while the calls below pass it in small letters.
    dm->execWrite("insert into SERIAL_NOM (TABLE_NAME, TYP_NADZOR, ID_RAION, NOM_GOD, NOM) values ('SR_PPA', 0, :r, "
                  "2025, 41)",
                  {{"r", kRaion}});
    db::Dataset& d = automatics(2024, QDate(2024, 3, 15));
    d.edit();
    // The year field still says 2024, so the record now disagrees with its date. The routine takes
    // the year from the date, sets GOD to 2025 and draws a new number.
    d.field("DAT_Y") = QDate(2025, 2, 1);
    SyncDocumentYear("GOD", "DAT_Y", "NOMER", d, 0, "sr_ppa");
    EXPECT_EQ(d.field("GOD").asInt(), 2025);
    EXPECT_EQ(d.field("NOMER").asInt(), 42);
    EXPECT_EQ(env.messages().texts(ui::MessageKind::Spravka),
              QStringList{" Номер документа изменен в соответствии с нумерацией 2025 года"});
    d.post();
    EXPECT_EQ(seenElsewhere(*dm, "select NOMER from SR_PPA where UNI=7001").toInt(), 42);
    // The counter itself has to move from 41 to 42 along with the document, otherwise the next
    // document of 2025 would be given the same number.
    EXPECT_EQ(seenElsewhere(*dm, "select NOM from SERIAL_NOM where TABLE_NAME='SR_PPA' and NOM_GOD=2025").toInt(), 42);
}

TEST_F(RoutinesTest, YearWithoutNumberFieldAndAnEmptyYear)
{
    // A null year counts as different from the date's year, so GOD is filled with 2023. The empty
    // number field name switches renumbering off: the number stays 5 and the user is told nothing.
    db::Dataset& d = automatics(QVariant(), QDate(2023, 12, 31));
    SyncDocumentYear("GOD", "DAT_Y", "", d, 0, "sr_ppa");
    EXPECT_TRUE(d.editing());
    EXPECT_EQ(d.field("GOD").asInt(), 2023);
    EXPECT_EQ(d.field("NOMER").asInt(), 5);
    EXPECT_TRUE(env.messages().said.isEmpty());
}

TEST_F(RoutinesTest, FailedNumberingLeavesTheRecordAsItWas)
{
    db::Dataset& d = automatics(2024, QDate(2025, 1, 10));
    // A table name longer than the numbering procedure takes.
    EXPECT_THROW(SyncDocumentYear("GOD", "DAT_Y", "NOMER", d, 0, QString(40, QLatin1Char('x'))), db::Error);
    // Year 2024 disagrees with the 2025 date, so numbering is attempted and throws. The record
    // must come out with neither a changed year nor an open edit, or a later post could store a
    // new year with an old number.
    EXPECT_FALSE(d.editing());
    EXPECT_EQ(d.field("GOD").asInt(), 2024);
    EXPECT_EQ(d.field("NOMER").asInt(), 5);
}

// ---------------------------------------------------------------- departments

struct Districts {
    // The two lists run in parallel: flags[i] is the check mark of codes[i]. Index 0 is the entry
    // for all departments, and its code 0 does not appear in any expected list.
    QStringList codes;
    QStringList flags;
    QString expected;
};

TEST(DistrictList, BuildsTheCodesOfTheChosenDepartments)
{
    // A Y at index 0 selects all the codes whatever the other flags say, as the second row shows.
    // With N there, just the flagged codes are taken. An entry that is not a number is left out
    // while its neighbours stay, and when nothing remains the list is (NULL), which keeps the SQL
    // valid and matches no row.
    const Districts cases[] = {
        {{"0", "123001", "123002", "123003"}, {"Y", "N", "N", "N"}, "(123001,123002,123003)"},
        {{"0", "123001", "123002", "123003"}, {"Y", "Y", "N", "Y"}, "(123001,123002,123003)"},
        {{"0", "123001", "123002", "123003"}, {"N", "Y", "N", "Y"}, "(123001,123003)"},
        {{"0", "123001", "123002", "123003"}, {"N", "N", "Y", "N"}, "(123002)"},
        {{"0", "123001", "123002", "123003"}, {"N", "N", "N", "N"}, "(NULL)"},
        {{"0"}, {"Y"}, "(NULL)"},
        {{}, {}, "(NULL)"},
        {{"0", "123001", "1); drop table FIO; --", "123003"}, {"Y", "N", "N", "N"}, "(123001,123003)"},
    };
    for (const Districts& c : cases) {
        Global.reset();
        Global.subordinate_raion.List_codraion = c.codes;
        Global.subordinate_raion.List_checkraion = c.flags;
        EXPECT_EQ(BuildDistrictIdList(), c.expected) << c.flags.join(',').toStdString();
    }
    Global.reset();
    QVariantMap p;
    // This variant binds the codes instead of writing them into the SQL: each one becomes the
    // prefix plus its index, and its value is put into the map. So 123002, at index 1, is found
    // under R1.
    EXPECT_EQ(DistrictInList({123001, 123002}, "R", p), QStringLiteral("(:R0,:R1)"));
    EXPECT_EQ(p.value("R1").toInt(), 123002);
    EXPECT_EQ(DistrictInList({}, "R", p), QStringLiteral("(NULL)"));
}

// Runs the department box together with the lists in Global that it mirrors. The change handler
// both counts its runs and stores the marks, so a test can tell a silent refresh of the box from a
// change made by the user.
class DistrictBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Global.reset();
        TSubordinateR& s = Global.subordinate_raion;
        s.List_nameraion = QStringList{"Все районы", "Свой отдел", "Западный", "Восточный"};
        s.List_codraion = QStringList{"0", "123001", "123002", "123003"};
        // The stored choice differs from the state of a newly filled box, where the first entry is
        // checked, so loading it has a visible effect.
        s.List_checkraion = QStringList{"N", "N", "Y", "Y"};
        box.onChange = [this] {
            ++changes;
            StoreDistrictChecks(box);
        };
    }
    // The lists are global, so they are cleared here to keep them out of tests that follow.
    void TearDown() override { Global.reset(); }
    QStringList marks() const
    {
        QStringList out;
        for (int i = 0; i < box.itemCount(); ++i)
            out << (box.checked(i) ? "Y" : "N");
        return out;
    }
    QStringList& flags() { return Global.subordinate_raion.List_checkraion; }

    CheckedComboBox box;
    int changes = 0;
};

TEST_F(DistrictBoxTest, FillAndLoadShowTheStoredChoiceWithoutStoring)
{
    FillDistrictList(box);
    EXPECT_EQ(box.itemCount(), 4);
    EXPECT_EQ(box.itemText(3), QStringLiteral("Восточный"));
    // Filling checks the first entry by default and does not read the stored flags;
    // LoadDistrictChecks below does that.
    EXPECT_EQ(marks(), (QStringList{"Y", "N", "N", "N"}));
    LoadDistrictChecks(box);
    EXPECT_EQ(marks(), (QStringList{"N", "N", "Y", "Y"}));
    // Filling and loading must not run the handler. If filling did, the default marks Y, N, N, N
    // would be stored over the saved choice before it could be loaded.
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(flags(), (QStringList{"N", "N", "Y", "Y"}));
    EXPECT_TRUE(bool(box.onChange)); // the handler is back
}

TEST_F(DistrictBoxTest, AllDepartmentsAndSingleOnesExcludeEachOther)
{
    FillDistrictList(box);
    // "Все районы" is checked; checking a department drops it.
    box.setChecked(2, true);
    EXPECT_EQ(marks(), (QStringList{"N", "N", "Y", "N"}));
    EXPECT_EQ(flags(), (QStringList{"N", "N", "Y", "N"}));
    box.setChecked(1, true);
    EXPECT_EQ(flags(), (QStringList{"N", "Y", "Y", "N"}));
    // The text lists departments in the order they were checked, not in list order: index 2 came
    // first, then index 1.
    EXPECT_EQ(box.text(), QStringLiteral("Западный,Свой отдел"));
    // Checking "Все районы" last drops the departments.
    box.setChecked(0, true);
    EXPECT_EQ(marks(), (QStringList{"Y", "N", "N", "N"}));
    EXPECT_EQ(flags(), (QStringList{"Y", "N", "N", "N"}));
    EXPECT_EQ(BuildDistrictIdList(), QStringLiteral("(123001,123002,123003)"));
    // Nothing checked means "Все районы".
    box.setChecked(0, false);
    EXPECT_EQ(marks(), (QStringList{"Y", "N", "N", "N"}));
    EXPECT_EQ(flags(), (QStringList{"Y", "N", "N", "N"}));
    // There were four setChecked calls and there are four runs. The handler corrects other marks
    // while it works, and those corrections must not call it again.
    EXPECT_EQ(changes, 4);
}

// ---------------------------------------------------------------- texts, files, folders

TEST(Capitalize, ShortTextsAreDroppedTheRestCapitalised)
{
    // One or two characters give an empty text; from three on, the first letter becomes a capital
    // and all the others small. Only the first letter of the whole text counts, so the second word
    // of "abc DEF" ends up in small letters. The Cyrillic ё has to follow the same rule.
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},           {"я", ""},           {"ив", ""},         {"ёж", ""},
        {"ива", "Ива"},     {"ИВАНОВ", "Иванов"}, {"пЕТРОВ", "Петров"}, {"ёжиков", "Ёжиков"},
        {"abc DEF", "Abc def"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(CapitalizeWord(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;
}

TEST(FileLock, MissingFileIsCreatedEmptyAndLockFilesCount)
{
    QTemporaryDir dir;
    const QString doc = dir.filePath("Акт проверки.docx");
    // Asking about a file that does not exist creates it with zero bytes and answers that it is
    // not locked. The second call checks that the file just created is not taken for a locked one.
    EXPECT_FALSE(IsFileLocked(doc));
    ASSERT_TRUE(QFileInfo::exists(doc));
    EXPECT_EQ(QFileInfo(doc).size(), 0);
    EXPECT_FALSE(IsFileLocked(doc));

    // LibreOffice marks an open document with a file beside it, named .~lock. plus the full
    // document name plus #. The file's presence is enough; its content does not matter here.
    const QString lo = dir.filePath(".~lock.Акт проверки.docx#");
    QFile(lo).open(QIODevice::WriteOnly);
    EXPECT_TRUE(IsFileLocked(doc));
    QFile::remove(lo);
    // Word puts ~$ in place of the first two characters of a long name, so "Акт проверки.docx"
    // gives "~$т проверки.docx". The other lock file is removed first, so this check rests on the
    // Word file alone.
    const QString word = dir.filePath("~$т проверки.docx");
    QFile(word).open(QIODevice::WriteOnly);
    EXPECT_TRUE(IsFileLocked(doc));
}

TEST(SpecialFolders, KnownFoldersExistUnknownAreEmpty)
{
    // Test mode makes QStandardPaths use separate locations instead of the user's own data
    // folders. The switch holds for the whole process, so it is turned off again at the end.
    QStandardPaths::setTestModeEnabled(true);
    const QString docs = GetSpecialFolder(CSIDL_PERSONAL);
    EXPECT_FALSE(docs.isEmpty());
    EXPECT_TRUE(QFileInfo(docs).isDir());
    EXPECT_FALSE(GetSpecialFolder(CSIDL_APPDATA).isEmpty());
    EXPECT_TRUE(GetSpecialFolder(0x7777).isEmpty());
    QStandardPaths::setTestModeEnabled(false);
}

// ---------------------------------------------------------------- export and web

class ExportTest : public RoutinesTest {
protected:
    void SetUp() override
    {
        // The base set-up has to come first, since it provides the data module the inserts below
        // go through.
        RoutinesTest::SetUp();
        Global.Path_save_doc = out.path();
        // Replaces the opening of files by a recorder that reports success, so a test sees what
        // would have been opened without starting a program.
        previous = office::setOpenFileHook([this](const QString& p) {
            opened << p;
            return true;
        });
        for (int i = 1; i <= 3; ++i)
            dm->execWrite("insert into FIO (ID_RAION, F_PASSWORD, FAM, NAME, OTCH, DOLG, SW_OT) values (:r, :p, :f, "
                          "'Иван', 'Ильич', :d, :n)",
                          {{"r", kRaion},
                           {"p", QStringLiteral("ex-%1").arg(i)},
                           {"f", QStringLiteral("Экспортов%1").arg(i)},
                           {"d", i == 2 ? QStringLiteral("старший; \"ведущий\"") : QStringLiteral("инспектор")},
                           {"n", i * 10}});
        fio = &dm->FIO();
        fio->close();
        fio->setSelectSql("select * from FIO where FAM starting with 'Экспортов' order by FAM");
        fio->open();
        model = new ui::DatasetModel(fio, &grid);
        model->addColumn("FAM", "Фамилия", 120);
        model->addColumn("F_PASSWORD", "Пароль", 80);
        model->addColumn("DOLG", "Должность", 160);
        model->addColumn("SW_OT", "Стаж", 50);
        ui::bindTableView(&grid, model);
        // Hides F_PASSWORD in the view while the model keeps the column. An export that walked the
        // model's columns without asking the grid would write the passwords out.
        grid.setColumnHidden(1, true);
    }
    // The installed hook captures this fixture, so leaving it in place would let a later call
    // reach a destroyed object.
    void TearDown() override { office::setOpenFileHook(previous); }

    QTemporaryDir out;
    office::OpenFileHook previous;
    QStringList opened;
    db::Dataset* fio = nullptr;
    QTableView grid;
    ui::DatasetModel* model = nullptr;
};

TEST_F(ExportTest, WritesTheVisibleColumnsOfAllRowsToAWorkbookAndOpensIt)
{
    const QString path = ExportGridToExcelFile("Журнал экспорт в Excel.xls", &grid);
    // The requested .xls name is turned into .xlsx, the format that is written, and the file goes
    // to the folder set in Global.Path_save_doc.
    EXPECT_EQ(path, out.filePath("Журнал экспорт в Excel.xlsx"));
    EXPECT_EQ(opened, QStringList{path});
    office::Xlsx book;
    QString error;
    ASSERT_TRUE(book.open(path, &error)) << error.toStdString();
    EXPECT_EQ(book.value(1, 1, 1).toString(), QStringLiteral("Фамилия"));
    EXPECT_EQ(book.value(1, 1, 2).toString(), QStringLiteral("Должность"));
    EXPECT_EQ(book.value(1, 1, 3).toString(), QStringLiteral("Стаж"));
    // Three captions stand side by side, so the hidden column leaves no gap; a fourth would mean
    // it had been exported.
    EXPECT_FALSE(book.value(1, 1, 4).isValid());
    // Sheets, rows and columns count from 1 and row 1 holds the captions, so record n is in row n
    // + 1. Record 2 is read from row 3, and the 30 below is record 3 in row 4.
    EXPECT_EQ(book.value(1, 3, 1).toString(), QStringLiteral("Экспортов2"));
    EXPECT_EQ(book.value(1, 3, 2).toString(), QStringLiteral("старший; \"ведущий\""));
    EXPECT_EQ(book.value(1, 4, 3).toDouble(), 30.0);
    EXPECT_FALSE(book.value(1, 5, 1).isValid());
}

// Texts of a grid stay texts, whatever they read like (codes with a trailing
// zero, numbers with leading zeros, INNs, 15-digit registration numbers,
// a text starting with "="); numbers and dates of numeric columns stay
// numbers and dates, exact decimals exact.
TEST_F(ExportTest, TextsStayTextsAndNumbersAndDatesKeepTheirTypes)
{
    db::Dataset ds(dm->IBDatabase_main, dm->IBTransaction1);
    ds.setSelectSql(
        "select cast('366509123456' as varchar(12)) as INN, cast('55.10' as varchar(8)) as OKVED, "
        "cast('007' as varchar(5)) as DOM, cast('304231012345678' as varchar(15)) as OGRNIP, "
        "cast('=1+2' as varchar(10)) as NOTE, cast(1234567890123.45 as numeric(18,2)) as SUMMA, "
        "cast(2.75 as double precision) as RATE, cast('2014-03-20' as date) as DAT, cast(42 as integer) as N "
        "from RDB$DATABASE union all "
        "select '770123456789', '01.11', '0', '314231012345670', '', -0.5, 0.1, cast('2014-12-31' as date), -3 "
        "from RDB$DATABASE");
    ds.open();
    ui::DatasetModel m(&ds);
    for (const char* f : {"INN", "OKVED", "DOM", "OGRNIP", "NOTE", "SUMMA", "RATE", "DAT", "N"})
        m.addColumn(QString::fromLatin1(f), QStringLiteral("Заголовок ") + QString::fromLatin1(f), 60);
    QTableView view;
    ui::bindTableView(&view, &m);

    const QString path = ExportGridToExcelFile("Типы.xls", &view);
    ASSERT_FALSE(path.isEmpty());
    office::Xlsx book;
    QString error;
    ASSERT_TRUE(book.open(path, &error)) << error.toStdString();
    EXPECT_EQ(book.value(1, 1, 1).toString(), QStringLiteral("Заголовок INN"));
    const auto text = [](const char* t) { return QVariant(QString::fromUtf8(t)); };
    // A date is stored as the number of days since 30 December 1899, so 20 March 2014 is 41718.
    // The empty NOTE of the second record is expected as an invalid value, that is, no cell
    // content rather than an empty text.
    const QVariant expected[2][9] = {
        {text("366509123456"), text("55.10"), text("007"), text("304231012345678"), text("=1+2"),
         QVariant(1234567890123.45), QVariant(2.75), QVariant(double(QDate(1899, 12, 30).daysTo(QDate(2014, 3, 20)))),
         QVariant(42.0)},
        {text("770123456789"), text("01.11"), text("0"), text("314231012345670"), QVariant(), QVariant(-0.5),
         QVariant(0.1), QVariant(double(QDate(1899, 12, 30).daysTo(QDate(2014, 12, 31)))), QVariant(-3.0)},
    };
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 9; ++c) {
            SCOPED_TRACE(testing::Message() << "row " << r + 2 << " column " << c + 1);
            const QVariant v = book.value(1, r + 2, c + 1);
            // The type is compared apart from the value, so a failure shows plainly when a code
            // such as 007 has come back as the number 7.
            EXPECT_EQ(v.typeId(), expected[r][c].typeId());
            EXPECT_EQ(v, expected[r][c]);
            // The text "=1+2" must be stored as text; as a formula it would show 3 and lose what
            // the user had entered.
            EXPECT_TRUE(book.formula(1, r + 2, c + 1).isEmpty());
        }
    EXPECT_EQ(book.numberFormat(1, 2, 8), QStringLiteral("dd.mm.yyyy"));
}

// More rows than a sheet holds go on to further sheets, each under the
// captions, and the user is told how many were written where.
TEST_F(ExportTest, RowsOverASheetsLimitGoOnTheNextSheetAndTheUserIsTold)
{
    // The limit counts the caption row too: three rows hold the captions and two records, so the
    // third record starts sheet 2. The old limit is restored before the first assertion, so a
    // failing test cannot leave other exports with tiny sheets.
    const int previous = office::XlsxStreamWriter::setDefaultSheetRows(3);
    const QString path = ExportGridToExcelFile("Лимит.xls", &grid);
    office::XlsxStreamWriter::setDefaultSheetRows(previous);
    ASSERT_FALSE(path.isEmpty());
    office::Xlsx book;
    QString error;
    ASSERT_TRUE(book.open(path, &error)) << error.toStdString();
    ASSERT_EQ(book.sheetCount(), 2);
    for (int s = 1; s <= 2; ++s)
        EXPECT_EQ(book.value(s, 1, 1).toString(), QStringLiteral("Фамилия"));
    EXPECT_EQ(book.value(1, 2, 1).toString(), QStringLiteral("Экспортов1"));
    EXPECT_EQ(book.value(1, 3, 1).toString(), QStringLiteral("Экспортов2"));
    EXPECT_EQ(book.value(2, 2, 1).toString(), QStringLiteral("Экспортов3"));
    EXPECT_FALSE(book.value(2, 3, 1).isValid());
    const QStringList told = env.messages().texts(ui::MessageKind::Spravka);
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].contains(QStringLiteral("записано 3 строк на 2 листах"))) << told[0].toStdString();
    EXPECT_EQ(opened, QStringList{path});
}

TEST_F(ExportTest, AnExistingFileIsReplacedOnlyWhenTheUserAgrees)
{
    const QString path = out.filePath("Планирование.xlsx");
    {
        // The inner block closes the file before the export runs, so its three bytes are on disk
        // and it is no longer held open.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    env.messages().answers.push_back(false);
    // A refusal is reported by an empty path, and the size check shows that the old file was not
    // truncated before the question was asked.
    EXPECT_TRUE(ExportGridToExcelFile("Планирование.xls", &grid).isEmpty());
    EXPECT_EQ(QFileInfo(path).size(), 3);
    EXPECT_EQ(env.messages().texts(ui::MessageKind::Question),
              QStringList{"Файл \"" + QDir::toNativeSeparators(path) + "\" уже существует. Заменить?"});
    EXPECT_TRUE(opened.isEmpty());

    env.messages().answers.push_back(true);
    EXPECT_EQ(ExportGridToExcelFile("Планирование.xls", &grid), path);
    EXPECT_GT(QFileInfo(path).size(), 3);
}

TEST_F(ExportTest, NothingToExport)
{
    fio->close();
    fio->setSelectSql("select * from FIO where 1=0");
    fio->open();
    EXPECT_TRUE(ExportGridToExcelFile("Контроль ведения реестра ЮЛ_ИП.xls", &grid).isEmpty());
    EXPECT_EQ(env.messages().texts(ui::MessageKind::Spravka), QStringList{"Нет данных для экспорта!"});
    // The check for rows comes before the output file is created, so an empty grid leaves the
    // folder empty.
    EXPECT_TRUE(QDir(out.path()).isEmpty());
}

TEST(WebMenu, OpensThePageOfTheMenuItemOrSaysWhatIsMissing)
{
    // One row describes the configured root, whether the opener succeeds, the addresses it should
    // be asked for, and the message expected. The kind is compared only where a message is
    // expected, so its value in the first row has no effect.
    struct Case {
        const char* name;
        QString root;
        bool opens;
        QStringList urls;
        ui::MessageKind kind;
        QString says; // part of the one message; empty: nothing said
    };
    const QString page = QStringLiteral("http://portal.example/gpn/pak/flex/ref.jsp?idMenu=17");
    // A failed opening gives a warning that contains the full address, so the user can still use
    // it by hand. An empty or blank root never reaches the opener and gets an informational
    // message instead.
    const std::vector<Case> cases = {
        {"opened", "http://portal.example/gpn", true, {page}, ui::MessageKind::Spravka, {}},
        {"nothing opens it", "http://portal.example/gpn", false, {page}, ui::MessageKind::Warning, page},
        {"no address", "", true, {}, ui::MessageKind::Spravka, QStringLiteral("«Путь к ПАК ГПН»")},
        {"blank address", "  ", true, {}, ui::MessageKind::Spravka, QStringLiteral("адрес не задан")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui::ScriptedMessages said;
        ui::Messages* previous = ui::setMessages(&said);
        Global.reset();
        Global.Path_pack_gpn = c.root;
        QStringList urls;
        OpenUrlHook old = setOpenUrlHook([&](const QUrl& u) {
            urls << u.toString();
            return c.opens;
        });
        OpenWebMenu(17, nullptr);
        // The hook and the message sink refer to locals of this loop pass, so both are put back
        // before those go out of scope.
        setOpenUrlHook(old);
        ui::setMessages(previous);
        Global.reset();
        EXPECT_EQ(urls, c.urls);
        if (c.says.isEmpty()) {
            EXPECT_TRUE(said.said.isEmpty());
        } else {
            ASSERT_EQ(said.said.size(), 1);
            EXPECT_EQ(said.said[0].kind, c.kind);
            EXPECT_TRUE(said.said[0].text.contains(c.says)) << said.said[0].text.toStdString();
        }
    }
}

TEST(DocumentNotShown, TheUserIsToldWhereTheFileIsAndMayOpenItsFolder)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Акт 1.docx"));
    QStringList opened;
    bool folderOpens = true;
    // The same hook serves the document and its folder: the document is always refused, while the
    // folder follows the flag of the current case.
    auto oldOpen = office::setOpenFileHook([&](const QString& p) {
        opened << p;
        return p != file && folderOpens; // no program for the document; the folder as told
    });
    installDocumentNotShownReport();
    struct Case {
        const char* name;
        bool wantsFolder;
        bool folderOpens;
        QStringList opened;
        bool warned;
    };
    // The expected list shows how far each case gets. The folder is tried only after a Yes, and
    // the warning comes only when the folder fails to open as well.
    const std::vector<Case> cases = {
        {"folder not wanted", false, true, {file}, false},
        {"folder shown", true, true, {file, dir.path()}, false},
        {"no file manager either", true, false, {file, dir.path()}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui::ScriptedMessages said;
        ui::Messages* previous = ui::setMessages(&said);
        said.answers.push_back(c.wantsFolder);
        folderOpens = c.folderOpens;
        opened.clear();
        // The result stays false even when the folder opens, because it speaks of the document,
        // not of the folder offered in its place.
        EXPECT_FALSE(office::openInDefaultProgram(file));
        ui::setMessages(previous);
        EXPECT_EQ(opened, c.opened);
        const QStringList asked = said.texts(ui::MessageKind::Question);
        ASSERT_EQ(asked.size(), 1);
        EXPECT_EQ(asked[0], documentNotShownText(file));
        EXPECT_TRUE(asked[0].contains(QDir::toNativeSeparators(file)));
        EXPECT_TRUE(asked[0].contains(QStringLiteral(".docx")));
        EXPECT_EQ(said.texts(ui::MessageKind::Warning).size(), c.warned ? 1 : 0);
    }
    // The report handler was installed for the whole process, so it is removed along with the
    // hook.
    office::setOpenFailedHandler({});
    office::setOpenFileHook(oldOpen);
}

// ---------------------------------------------------------------- sub-objects

struct FakeSubObjects {
    QDialog dialog;
    int tag = 0;
    // Starts at -1 so that a dialog that was not shown can be told from one shown with tag 0.
    int tagWhenShown = -1;
    int newRecords = 0;
};

// Forwards to state shared with the test. ChooseSubObject gets the picker as a unique_ptr from the
// factory, so the test keeps its own shared_ptr to look at the tag and the counter after the
// picker is destroyed.
class SubObjectPickerFake : public SubObjectPicker {
public:
    explicit SubObjectPickerFake(std::shared_ptr<FakeSubObjects> s) : s_(std::move(s)) {}
    QDialog* dialog() override { return &s_->dialog; }
    int tag() const override { return s_->tag; }
    void setTag(int t) override { s_->tag = t; }
    void NEW_ZAP() override { ++s_->newRecords; }

private:
    std::shared_ptr<FakeSubObjects> s_;
};

TEST_F(RoutinesTest, ChooseSubObjectWritesTheChosenSubObject)
{
    auto state = std::make_shared<FakeSubObjects>();
    setSubObjectPickerFactory([state] { return std::make_unique<SubObjectPickerFake>(state); });
    for (int uni : {1, 2})
        dm->execWrite("insert into POD_OBJ (ID_RAION, UNI, COD_IDENT, XAR_STREET) values (:r, :u, '1017001', :x)",
                      {{"r", kRaion}, {"u", 7300 + uni}, {"x", QStringLiteral("Корпус %1").arg(uni)}});
    db::Dataset& pod = dm->ds("POD_OBJ");
    pod.close();
    pod.setSelectSql("select * from POD_OBJ where id_raion=:p1 and cod_ident=:p2 order by UNI");
    pod.setParam("p1", kRaion);
    pod.setParam("p2", "1017001");
    pod.open();
    db::Dataset& d = automatics(2024, QDate(2024, 1, 1));

    // Runs in place of the dialog. It records the tag the routine had set beforehand, then sets 10
    // and accepts, which is how the picker reports that a sub-object was chosen.
    env.messages().dialogs.push_back([state, &pod](QDialog*) {
        state->tagWhenShown = state->tag;
        EXPECT_EQ(pod.field("XAR_STREET").asString(), QStringLiteral("Корпус 2")); // on the last row
        state->tag = 10;
        return int(QDialog::Accepted);
    });
    ChooseSubObject(&d);
    // The tag is 1 while the window is shown and back at 0 afterwards, so a finished choice cannot
    // be taken for a new one.
    EXPECT_EQ(state->tagWhenShown, 1);
    EXPECT_EQ(state->tag, 0);
    EXPECT_EQ(d.field("POD_OBJ").asString(), QStringLiteral("Корпус 2"));
    // Ends the edit that the choice opened; otherwise the check after the rejected dialog would
    // see the earlier edit instead of a new one.
    d.cancel();

    // Closed without a choice: nothing changes.
    env.messages().dialogs.push_back([](QDialog*) { return int(QDialog::Rejected); });
    ChooseSubObject(&d);
    EXPECT_FALSE(d.editing());
    setSubObjectPickerFactory({});
}

TEST_F(RoutinesTest, ChooseSubObjectOffersANewOneWhenThereIsNone)
{
    auto state = std::make_shared<FakeSubObjects>();
    setSubObjectPickerFactory([state] { return std::make_unique<SubObjectPickerFake>(state); });
    db::Dataset& pod = dm->ds("POD_OBJ");
    pod.close();
    pod.setParam("p1", kRaion);
    // No row has this object code, so the list opens empty and the routine asks whether to enter a
    // new sub-object instead of showing the window at once.
    pod.setParam("p2", "нет такого");
    pod.open();
    db::Dataset& d = automatics(2024, QDate(2024, 1, 1));

    env.messages().answers.push_back(false);
    ChooseSubObject(&d);
    EXPECT_EQ(state->newRecords, 0);
    EXPECT_EQ(env.messages().texts(ui::MessageKind::Exec).size(), 0);
    EXPECT_EQ(env.messages().texts(ui::MessageKind::Question),
              QStringList{"Информация о подобъектах \rна данном объекте ОТСУТСТВУЕТ\rВвести новую запись?"});

    env.messages().answers.push_back(true);
    ChooseSubObject(&d);
    // After a Yes the new record is begun once and the window is run once. The document stays
    // untouched, as nothing was chosen in it.
    EXPECT_EQ(state->newRecords, 1);
    EXPECT_EQ(env.messages().texts(ui::MessageKind::Exec).size(), 1);
    EXPECT_FALSE(d.editing());
    setSubObjectPickerFactory({});
}

TEST_F(RoutinesTest, ChooseSubObjectWithoutItsListAnswersAsEveryUnavailableWindow)
{
    // With an empty factory there is no window to show, so the user gets an informational message,
    // not an error, and the document is not put into edit mode.
    setSubObjectPickerFactory({});
    db::Dataset& d = automatics(2024, QDate(2024, 1, 1));
    ChooseSubObject(&d);
    EXPECT_EQ(env.messages().texts(ui::MessageKind::Spravka), QStringList{"Подобъекты: функция пока недоступна"});
    EXPECT_TRUE(env.messages().texts(ui::MessageKind::Error).isEmpty());
    EXPECT_FALSE(d.editing());
}

} // namespace
