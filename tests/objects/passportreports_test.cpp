// The passport register, statistics and summary workbooks, read back cell by
// cell from the files, over a hand fixture of passports on the demo objects.
#include "documents/datamodule3.h"
#include "objects/passport.h"
#include "objects/passportreports.h"
#include "shell/launch.h"
#include "shell/mainlogic.h"
#include "platform/office/formula.h"
#include "platform/office/xlsx.h"
#include "platform/ui/screenshot.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "shell/routines.h"
#include "tests/objects/objfixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProgressBar>
#include <QSettings>
#include <QTemporaryDir>

using namespace objtest;
using namespace objects;

namespace {

// Writes passports onto the demonstration objects, runs the register, statistics and summary
// reports, and reads the resulting workbooks back cell by cell. run() builds the input for the
// test department, passes it to PassportReportRun with the folder of the report kind and gathers
// its progress; book(), sheetNames() and text() then read the files. Folder, file name and word
// rules are tested without a database. SetUp redirects HOME and the URL hook, which belong to the
// whole process, so TearDown has to put them back. The last tests go through the wait window and
// the passport editor.
int col(const char* letters) { return office::xl::columnNumber(QString::fromLatin1(letters)); }

class PassportReports : public ObjectsTest {
protected:
    void SetUp() override
    {
        savedHome_ = qgetenv("HOME");
        ObjectsTest::SetUp();
        // env_ exists only after the base SetUp, so HOME can be redirected no earlier. The old
        // value was saved before that.
        qputenv("HOME", QFile::encodeName(env_->root() + QStringLiteral("/home")));
        dm3_ = std::make_unique<TDataModule3>(dm());
        // The tests never build paths from this text; they ask passportFolder() where the files
        // go.
        Global.Path_save_doc = QStringLiteral("C:\\GPN\\Docs\\Print");
        // Records the folder a report opens instead of starting a file manager; true tells the
        // caller that it was opened.
        previousUrl_ = setOpenUrlHook([this](const QUrl& u) {
            openedUrls_ << u.toLocalFile();
            return true;
        });
        // Cell values and row numbers are compared exactly, so other passports must not remain.
        exec("delete from OB_PASPORT_OBJ");
        // A type above 24 on a sheet of its own in book 3; a type of group 18 outside 19 to 23.
        exec("insert into TYPE_OBJECT (ID, PID, TEXT, BOOK, OB) values (30, 26, 'Колледжи', 3, 175)");
        exec("insert into TYPE_OBJECT (ID, PID, TEXT, BOOK, OB) values (31, 18, 'Цирки', 4, 235)");
    }
    void TearDown() override
    {
        // The hook captures this fixture and must be gone before the fixture is destroyed.
        setOpenUrlHook(previousUrl_);
        // dm3_ was built on the data module, so it goes before the base TearDown ends that module.
        dm3_.reset();
        ObjectsTest::TearDown();
        qputenv("HOME", savedHome_);
    }

    QString folder(PassportReport family) const { return passportFolder(family); }

    // A passport of an object; values by column.
    void passport(int uni, int objectCod, const QVariant& type, QVariantMap values = {})
    {
        // Written into the copy of the map, so these four replace entries of the same name given
        // by the caller.
        values.insert(QStringLiteral("ID_RAION"), kOwn);
        values.insert(QStringLiteral("UNI"), uni);
        values.insert(QStringLiteral("OBJCT_COD"), objectCod);
        values.insert(QStringLiteral("TYPE_OBJ"), type);
        // Both lists come from one walk over the map, so each column meets its own parameter:
        // PATIENTS in the first list has :PATIENTS at the same place in the second.
        QStringList names, params;
        for (auto it = values.begin(); it != values.end(); ++it) {
            names << it.key();
            params << QLatin1Char(':') + it.key();
        }
        exec(QStringLiteral("insert into OB_PASPORT_OBJ (") + names.join(QLatin1Char(',')) + QStringLiteral(") values (") +
                 params.join(QLatin1Char(',')) + QLatin1Char(')'),
             values);
    }
    void setObject(int objectCod, const char* column, const QVariant& v)
    {
        // The column name is joined into the text because it cannot be bound. An invalid QVariant
        // writes null, which the KVO cases use.
        exec(QStringLiteral("update OBJCT set ") + QString::fromLatin1(column) +
                 QStringLiteral("=:V where ID_RAION=:R and OBJCT_COD=:O"),
             {{"V", v}, {"R", kOwn}, {"O", objectCod}});
    }

    QStringList run(PassportReport kind, bool single = false, int objectCod = 0)
    {
        // A single run adds the object's number; the department stays in the input in both cases.
        PassportReportInput in;
        in.kind = kind;
        in.singleObject = single;
        in.objectRaion = kOwn;
        in.objectCod = objectCod;
        in.departmentCode = kOwn;
        in.departmentName = QStringLiteral("Прикубанский");
        in.departments = {kOwn};
        PassportReportRun r(dm().IBDatabase_main, dm().IBTransaction1);
        // The percentages are kept so that a test can check that the last one is 100.
        r.progress = [this](int p) { progress_ << p; };
        return r.run(in, folder(kind));
    }

    static office::Xlsx book(const QString& path)
    {
        office::Xlsx x;
        QString error;
        // ASSERT_TRUE cannot be used in a function that returns a workbook, so a failed open is
        // recorded and the cells read afterwards fail too.
        EXPECT_TRUE(x.open(path, &error)) << error.toStdString();
        return x;
    }
    static QStringList sheetNames(const office::Xlsx& x)
    {
        QStringList out;
        // Sheets are numbered from 1, as in the calls that read cells.
        for (int s = 1; s <= x.sheetCount(); ++s)
            out << x.sheetName(s);
        return out;
    }
    static QString text(const office::Xlsx& x, int sheet, const char* cell)
    {
        office::xl::CellRef ref;
        EXPECT_TRUE(office::xl::parseCellRef(QString::fromLatin1(cell), &ref)) << cell;
        const QVariant v = x.value(sheet, ref.row, ref.col);
        // Numbers come back as doubles. A whole one is printed without a fraction, so 7.0 compares
        // as "7", while 2.5 goes through toString() and stays "2.5". An empty cell gives an empty
        // text.
        if (v.typeId() == QMetaType::Double && v.toDouble() == qint64(v.toDouble()))
            return QString::number(qint64(v.toDouble()));
        return v.toString();
    }

    // Held by pointer so that a test can drop it and build it again after changing the blanks.
    std::unique_ptr<TDataModule3> dm3_;
    OpenUrlHook previousUrl_;
    // Local paths handed to the URL hook, in the order of the calls.
    QStringList openedUrls_;
    QList<int> progress_;
    QByteArray savedHome_;
};

// ---------------------------------------------------------------- the folder and the names

TEST(PassportFolder, FallsBackToHomeThenToTheProgramFolder)
{
    QTemporaryDir tmp;
    const QString root = tmp.path();
    // A plain file in the path stops a folder from being made whatever rights the test runs with;
    // a write-protected folder would not stop root.
    QFile blocker(root + QStringLiteral("/file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString blocked = root + QStringLiteral("/file/sub"); // under a file: cannot be made
    struct Case {
        const char* name;
        PassportFolderPlaces places;
        PassportReport family;
        QString expected;
    };
    // The places are tried in order: saving folder, personal folder, home, program folder. The
    // path gets shorter with each fallback: a base gets ПКБ and the family's folder, home only the
    // family's folder, the program folder nothing. A saving folder of blanks counts as none, and a
    // slash at its end is not doubled.
    const Case cases[] = {
        {"the saving folder", {root + QStringLiteral("/save/"), root + QStringLiteral("/docs"), root, blocked},
         PassportReport::Register, root + QStringLiteral("/save/ПКБ/Паспорта/")},
        {"the personal folder without one", {QStringLiteral("  "), root + QStringLiteral("/docs"), root, blocked},
         PassportReport::Statistics, root + QStringLiteral("/docs/ПКБ/Статистика/")},
        {"home when the base cannot be made",
         {blocked, root + QStringLiteral("/docs"), root + QStringLiteral("/home"), blocked}, PassportReport::Summary,
         root + QStringLiteral("/home/Статистика/")},
        {"the program's folder last", {blocked, blocked, blocked, root + QStringLiteral("/prog")},
         PassportReport::Register, root + QStringLiteral("/prog/")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(passportFolderFrom(c.family, c.places), c.expected);
    }
}

TEST(PassportNames, SummaryWordComparesTheWholeCode)
{
    const QDate day(2014, 5, 16);
    // 99, 100 and 101 have fixed words of their own. Other codes take the department's name with
    // its last two letters replaced by "ого": Прикубанский becomes Прикубанского. 123001 takes
    // that path too, since the whole code is compared and not a part of it.
    const std::pair<int, const char*> cases[] = {
        {101, "Представленные  сведения по ПКБ  Варнинской обл. 16.05.2014.xlsx"},
        {100, "Представленные  сведения по ПКБ  ВРО 16.05.2014.xlsx"},
        {99, "Представленные  сведения по ПКБ  г.Варнинска 16.05.2014.xlsx"},
        {356, "Представленные  сведения по ПКБ Прикубанского 16.05.2014.xlsx"},
        {123001, "Представленные  сведения по ПКБ Прикубанского 16.05.2014.xlsx"},
    };
    for (const auto& [code, name] : cases) {
        SCOPED_TRACE(code);
        // A slash in the name becomes an underscore before the ending is replaced. In the check
        // below "autostart/x" turns into "autostart_x", loses its last two characters and ends as
        // "autostartого".
        EXPECT_EQ(summaryFileName(code, QStringLiteral("Прикубанский"), day), QString::fromUtf8(name));
    }
    // A department's name from its row never leads out of the folder.
    EXPECT_EQ(summaryFileName(356, QStringLiteral("../../../.config/autostart/x"), day),
              QStringLiteral("Представленные  сведения по ПКБ .._.._.._.config_autostartого 16.05.2014.xlsx"));
}

TEST(PassportNames, PhoneAndFaultWords)
{
    // The phone is what stands between "?1" and a following "#2". With one mark missing, or with
    // the marks in the wrong order, the result is empty and not the whole text.
    const std::pair<const char*, const char*> phones[] = {
        {"Директор ?1255-10-20#2 доб. 3", "255-10-20"},
        {"?1 8 (861) 200-00-00", ""},
        {"255-10-20", ""},
        {"#2 x ?1 y", ""},
    };
    for (const auto& [t, p] : phones)
        EXPECT_EQ(passportPhone(QString::fromUtf8(t)), QString::fromUtf8(p)) << t;
    // Each column accepts the neuter word and, where its subject has another gender, that form
    // too: feminine for the alarm system, masculine for the alarm signal at the fire station.
    EXPECT_EQ(passportFaultWords(QStringLiteral("SIGNALLING_FIRE")),
              (QStringList{QStringLiteral("неисправно"), QStringLiteral("неисправна")}));
    EXPECT_EQ(passportFaultWords(QStringLiteral("ALARM_IN_FIRE_STATION")),
              (QStringList{QStringLiteral("неисправно"), QStringLiteral("неисправен")}));
    EXPECT_EQ(passportFaultWords(QStringLiteral("WATTER_SUPPLY")), QStringList{QStringLiteral("неисправно")});
    EXPECT_EQ(passportFaultWords(QStringLiteral("CAPITAL_OGRAGDEN")), QStringList{QStringLiteral("неисправно")});
}

// ---------------------------------------------------------------- the register

TEST_F(PassportReports, RegisterOfTheDepartmentCellByCell)
{
    // SOBSTV picks the column that receives a 1: 12 gives C in row 4, and 15 on the second object
    // gives G in row 5.
    setObject(1, "SOBSTV", 12);
    setObject(1, "RUKOV", QStringLiteral("Кравченко Е.М."));
    setObject(1, "TELEFON", QStringLiteral("приемная ?1255-10-20#2 доб. 3"));
    setObject(2, "SOBSTV", 15);
    setObject(2, "RUKOV", QStringLiteral("Кравченко Е.М."));
    // Without the closing mark no phone is found, so L5 ends with "тел." and nothing after it.
    setObject(2, "TELEFON", QStringLiteral("?1 8 (861) 200-00-00"));
    setObject(3, "KVO", QVariant()); // never set: reported
    setObject(4, "KVO", 99);         // left out
    passport(10, 1, 16,
             {{"STATUS_OBJ", QStringLiteral("признано ветхим")},
              {"SIGNALLING_FIRE", QStringLiteral("неисправна")},
              {"DIST_PCH", 2.5},
              {"PATIENTS", 100},
              {"STAFFS", 10},
              {"KOLSRSYSPRZ_PR", 3}});
    // A status outside the known wordings must mark none of the columns O to R, whereas the first
    // passport marks P.
    passport(11, 2, 16,
             {{"STATUS_OBJ", QStringLiteral("что-то иное")}, {"PATIENTS", 50}, {"STAFFS", 5}, {"KOLSRSYSPRZ_PR", 4}});
    // STAFFS is left null and must count as 0, which book 2 shows as "7\0".
    passport(12, 3, 8, {{"PATIENTS", 7}});
    passport(13, 4, 8);         // KVO 99
    passport(14, 999, 8);       // no object
    passport(15, 5, QVariant()); // no type
    passport(16, 5, 30, {{"PATIENTS", 1}, {"STAFFS", 2}});
    passport(17, 7, 24);

    const QStringList written = run(PassportReport::Register);
    const QString dir = folder(PassportReport::Register);
    // All five books are written, although the passports fall only into books 2, 3 and 5.
    ASSERT_EQ(written.size(), 5);
    EXPECT_EQ(written[2], dir + QStringLiteral("УО с круглосуточным пребыванием.xlsx"));
    // The folder is opened once for the whole report, not once for each file.
    EXPECT_EQ(openedUrls_, QStringList{dir});
    EXPECT_EQ(progress_.last(), 100);
    // The passports left out for KVO 99, a missing object or a missing type cause no message.
    EXPECT_TRUE(spravki().isEmpty()) << spravki().join(QLatin1Char('\n')).toStdString();

    // Book 3: the types 15, 16, 17 and 30 name their sheets; the spare blank sheets are gone.
    office::Xlsx b3 = book(written[2]);
    // The names are cut to 31 characters, the longest sheet name Excel accepts, so the first ends
    // at "учре".
    EXPECT_EQ(sheetNames(b3), (QStringList{QStringLiteral("Дошкольные образовательные учре"),
                                           QStringLiteral("Общеобразовательные учреждения"),
                                           QStringLiteral("Учреждения с круглосуточным пре"),
                                           QStringLiteral("Колледжи")}));
    // The sheet of type 16, which holds passports 10 and 11 in rows 4 and 5 and the totals in row
    // 6.
    const int s = 2;
    struct Cell {
        const char* cell;
        const char* value;
    };
    // K holds patients and staff in one text, so its total is added up part by part: 100+50 and
    // 10+5 give "150\15". AZ carries the counts 3 and 4 unchanged.
    const Cell cells[] = {
        {"A4", "1"}, {"A5", "2"}, {"B4", "Здание МБОУ СОШ № 47 (основной корпус)"},
        {"C4", "1"}, {"G4", ""}, {"C5", ""}, {"G5", "1"},
        {"K4", "100\\10"}, {"K5", "50\\5"},
        {"L4", "Кравченко Е.М., тел.255-10-20"}, {"L5", "Кравченко Е.М., тел."},
        {"O4", ""}, {"P4", "1"}, {"Q4", ""}, {"R4", ""},
        {"O5", ""}, {"P5", ""}, {"Q5", ""}, {"R5", ""},
        {"AB4", ""}, {"AC4", ""}, {"AD4", "1"},
        {"AZ4", "3"}, {"AZ5", "4"}, {"BW4", "2.5"},
        {"B6", "ИТОГО:"}, {"K6", "150\\15"},
    };
    for (const Cell& c : cells)
        EXPECT_EQ(text(b3, s, c.cell), QString::fromUtf8(c.value)) << c.cell;
    // The cell stores 2.5 and only its format shows two decimals, so the format is checked apart
    // from the value.
    EXPECT_EQ(b3.numberFormat(s, 4, col("BW")), QStringLiteral("0.00"));
    // Totals: sums over rows 4 and 5 whose values the file stores.
    EXPECT_EQ(b3.formula(s, 6, col("C")), QStringLiteral("=SUM(C4:C5)"));
    // BV is the last column checked for a sum; the distance next to it in BW must not be added up.
    EXPECT_EQ(b3.formula(s, 6, col("BV")), QStringLiteral("=SUM(BV4:BV5)"));
    for (const char* none : {"A", "B", "H", "N", "AA", "BW"})
        EXPECT_TRUE(b3.formula(s, 6, col(none)).isEmpty()) << none;
    // The stored results are read because a reader that does not recalculate shows just these. AZ
    // is 3+4; C and G each have a 1 in a single row.
    EXPECT_EQ(b3.storedValue(s, 6, col("C")).toDouble(), 1.0);
    EXPECT_EQ(b3.storedValue(s, 6, col("G")).toDouble(), 1.0);
    EXPECT_EQ(b3.storedValue(s, 6, col("AZ")).toDouble(), 7.0);
    // Bold belongs to the totals row alone and must not spill onto the data rows above.
    EXPECT_TRUE(b3.isBold(s, 6, col("B")));
    EXPECT_TRUE(b3.isBold(s, 6, col("C")));
    EXPECT_FALSE(b3.isBold(s, 4, col("B")));
    EXPECT_FALSE(b3.isBold(s, 5, col("C")));
    // Type 30 on its own sheet with its totals.
    EXPECT_EQ(text(b3, 4, "A4"), QStringLiteral("1"));
    // With a single data row in 4 the totals move up to row 5, so they follow the data and have no
    // fixed place.
    EXPECT_EQ(text(b3, 4, "K5"), QStringLiteral("1\\2"));
    // An empty sheet keeps no row and no totals.
    EXPECT_TRUE(text(b3, 1, "A4").isEmpty());
    // Row 5 is where the totals would stand if the sheet had one passport.
    EXPECT_TRUE(text(b3, 1, "B5").isEmpty());

    // Book 2: the object whose KVO was never set; not the one in KVO 99 nor the missing one.
    office::Xlsx b2 = book(written[1]);
    // Type 8 belongs to the first sheet of this book.
    EXPECT_EQ(b2.sheetName(1), QStringLiteral("Больничные учреждения"));
    EXPECT_EQ(text(b2, 1, "B4"), QStringLiteral("Здание МАДОУ \"Детский сад № 201\""));
    // The totals come straight after one row, so passports 13 and 14, also of type 8, were not
    // written.
    EXPECT_EQ(text(b2, 1, "B5"), QStringLiteral("ИТОГО:"));
    EXPECT_EQ(text(b2, 1, "K5"), QStringLiteral("7\\0"));
    // Book 5: type 24 on its one sheet.
    office::Xlsx b5 = book(written[4]);
    EXPECT_EQ(sheetNames(b5), QStringList{QStringLiteral("Объекты с массовым пребыванием")});
    EXPECT_EQ(text(b5, 1, "B4"), QStringLiteral("Торговый центр \"Солнечный\""));
    // Book 1: no passports, the blank's sheets named after its types.
    office::Xlsx b1 = book(written[0]);
    // A department's report keeps the sheets of a book without passports, unlike the report of a
    // single object.
    EXPECT_EQ(b1.sheetCount(), 5);
    EXPECT_TRUE(text(b1, 1, "B4").isEmpty());
    EXPECT_TRUE(text(b1, 1, "B5").isEmpty());
}

TEST_F(PassportReports, SingleObjectWritesOneWorkbookOnlyForOnePassport)
{
    const QString dir = folder(PassportReport::Register);
    // Empty files stand in for the books of an earlier report, so the test can see which of them
    // the run removes.
    for (int b = 1; b <= kPassportBooks; ++b) {
        QFile f(dir + passportBookFile(b));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    passport(10, 1, 16, {{"PATIENTS", 3}, {"STAFFS", 1}});
    // A passport of the same type on another object, which would land in the same sheet if the
    // object were not filtered.
    passport(11, 2, 16);
    QStringList written = run(PassportReport::Register, true, 1);
    ASSERT_EQ(written, QStringList{dir + passportBookFile(3)});
    // With one passport only its own book may remain; the four old files must be deleted.
    for (int b : {1, 2, 4, 5})
        EXPECT_FALSE(QFileInfo::exists(dir + passportBookFile(b))) << b;
    office::Xlsx x = book(written[0]);
    // The sheets of the book's other types are removed as well.
    EXPECT_EQ(sheetNames(x), QStringList{QStringLiteral("Общеобразовательные учреждения")});
    EXPECT_EQ(text(x, 1, "B4"), QStringLiteral("Здание МБОУ СОШ № 47 (основной корпус)"));
    EXPECT_EQ(text(x, 1, "K5"), QStringLiteral("3\\1"));
    // One data row and its totals in row 5; below them nothing may follow.
    EXPECT_TRUE(text(x, 1, "B6").isEmpty());

    // Two passports of the object: the five workbooks as for a department.
    passport(12, 1, 2);
    // The choice depends on the number of passports and not only on singleObject: two passports
    // may belong to different books, so all five are written.
    written = run(PassportReport::Register, true, 1);
    EXPECT_EQ(written.size(), 5);
    office::Xlsx b1 = book(written[0]);
    // The new passport of type 2 goes to book 1, while the one of type 16 stays in book 3.
    EXPECT_EQ(text(b1, 1, "B4"), QStringLiteral("Здание МБОУ СОШ № 47 (основной корпус)"));
    office::Xlsx b3 = book(written[2]);
    EXPECT_EQ(text(b3, 2, "A4"), QStringLiteral("1"));
    EXPECT_TRUE(text(b3, 2, "A5").isEmpty()); // the other object's passport is not its
}

TEST_F(PassportReports, RefusalsEndTheReportWithoutWorkbooks)
{
    passport(10, 1, 16);
    const QString dir = folder(PassportReport::Register);
    // A workbook open elsewhere.
    QFile open(dir + passportBookFile(3));
    // The file must exist beside its lock, as it would while an office program has it open.
    ASSERT_TRUE(open.open(QIODevice::WriteOnly));
    open.close();
    // LibreOffice marks an open document with a file of this name beside it: ".~lock.", the
    // document's name and "#".
    QFile lock(dir + QStringLiteral(".~lock.") + passportBookFile(3) + QStringLiteral("#"));
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.close();
    EXPECT_TRUE(run(PassportReport::Register).isEmpty());
    // The message shows the path with the platform's separators, so the expected text is converted
    // in the same way.
    EXPECT_EQ(spravki(), QStringList{QStringLiteral("Закройте файл ") +
                                     QDir::toNativeSeparators(dir + passportBookFile(3)) +
                                     QStringLiteral(" и повторите попытку")});
    QFile::remove(lock.fileName());
    // Book 3 is the locked one, yet book 1 must not exist either: the check comes before the first
    // book is written.
    EXPECT_FALSE(QFileInfo::exists(dir + passportBookFile(1)));
    // The blank missing in the documents database: said, and the wait window closes all the same.
    dm3_.reset();
    {
        // The blanks live in a database of their own with its own transaction, so the deletion is
        // committed there and not through exec().
        db::Database& docs = dm().IBDatabase_blanc;
        db::Statement st(docs, dm().IBTransaction4, QStringLiteral("delete from BLANC where UNI=700004"));
        st.execute();
        dm().IBTransaction4.commit();
    }
    dm3_ = std::make_unique<TDataModule3>(dm());
    // Drops the message about the open file, so that the comparison below sees only the new one.
    messages().said.clear();
    PassportReportInput in;
    in.departments = {kOwn};
    TFmWait w(in);
    w.run();
    // A failed run still has to end the window, with Rejected and an empty list, or the caller
    // would wait on it.
    EXPECT_EQ(w.result(), QDialog::Rejected);
    EXPECT_TRUE(w.written().isEmpty());
    EXPECT_EQ(spravki(), QStringList{QStringLiteral("Необходимый бланк в базе не найден!")});
}

// A register statement the database refuses: the failure and the statement, no workbook.
TEST_F(PassportReports, ADatabaseFailureEndsTheRegisterWithItsStatement)
{
    passport(10, 1, 16);
    // Taking away a column that the register's statement reads makes the database refuse it.
    // execRaw() is used because this is DDL without parameters.
    execRaw(QStringLiteral("alter table NADR drop INFOM_UT"));
    const QString dir = folder(PassportReport::Register);
    messages().said.clear();
    EXPECT_TRUE(run(PassportReport::Register).isEmpty());
    const QStringList said = spravki();
    // The general message comes first and the text of the refused statement second.
    ASSERT_EQ(said.size(), 2);
    EXPECT_EQ(said[0], QStringLiteral("Произошла ошибка при обращении к БД"));
    EXPECT_TRUE(said[1].startsWith(QStringLiteral("select P.*"))) << said[1].toStdString();
    EXPECT_FALSE(QFileInfo::exists(dir + passportBookFile(3)));
}

// ---------------------------------------------------------------- statistics and summary

TEST_F(PassportReports, StatisticsCellByCell)
{
    // Null and 99 are set as in the register test: the first object must be counted, the second
    // not.
    setObject(3, "KVO", QVariant());
    setObject(4, "KVO", 99);
    // Group 18: two theatres (each fault word of the fire alarm), one circus (outside 19 to 23).
    passport(10, 1, 19,
             {{"SIGNALLING_FIRE", QStringLiteral("неисправна")},
              {"KOLSRSYSPRZ_PR", 3},
              {"EVACUATION_WAY_STATE", QStringLiteral("не соответствует")}});
    // The second theatre has the other form of the fault word; N4 must be 2, so both forms count.
    // Z4 adds the 3 and 4 to 7.
    passport(11, 2, 19, {{"SIGNALLING_FIRE", QStringLiteral("неисправно")}, {"KOLSRSYSPRZ_PR", 4}});
    // The type belongs to group 18 but has no row in workbook 1, so it must enter neither a row
    // nor the total.
    passport(12, 2, 31, {{"SIGNALLING_FIRE", QStringLiteral("неисправна")}});
    // Types 19 to 23 take rows 4 to 8, so type 22 lands in row 7.
    passport(13, 2, 22, {{"ALARM_IN_FIRE_STATION", QStringLiteral("неисправен")}});
    // Groups 1 and 7 (the second object's KVO never set); KVO 99 and no type nowhere.
    passport(14, 6, 2,
             {{"STRETCHER", QStringLiteral("отсутствует")},
              {"ALARM_IN_FIRE_STATION", QStringLiteral("неисправен")},
              {"EVACUATION_WAY_STATE", QStringLiteral("не соответствует")}});
    // Type 8 belongs to group 7 and so to row 5 of workbook 2, where its status gives the 1 in D5.
    passport(15, 3, 8, {{"STATUS_OBJ", QStringLiteral("признано ветхим")}});
    passport(16, 4, 8);
    passport(17, 5, QVariant());
    // The only passport of workbook 3, so its row 4 and its total in row 5 show the same numbers.
    passport(18, 7, 24, {{"TEL_IN_FIRE_STATION", QStringLiteral("неисправна")}});

    const QStringList written = run(PassportReport::Statistics);
    ASSERT_EQ(written.size(), 3);
    const QString dir = folder(PassportReport::Statistics);
    EXPECT_EQ(written[0], dir + QStringLiteral("Состояние ПКБ без круглосуточного пребывания.xlsx"));

    struct Cell {
        int workbook;
        const char* cell;
        const char* value;
    };
    // The total B9 is 3: two theatres and the passport of type 22, without the circus. The
    // evacuation fault is counted in AN in workbook 1 but in AP in workbook 2, because the
    // stretchers take AN there.
    const Cell cells[] = {
        // Workbook 1: types 19 to 23 in rows 4 to 8, total row 9; the circus nowhere.
        {0, "B4", "2"}, {0, "C4", "2"}, {0, "N4", "2"}, {0, "Z4", "7"}, {0, "AN4", "1"}, {0, "AP4", ""},
        {0, "B5", ""}, {0, "B7", "1"}, {0, "X7", "1"},
        {0, "B9", "3"}, {0, "N9", "2"}, {0, "X9", "1"}, {0, "Z9", "7"}, {0, "AN9", "1"},
        // Workbook 2: groups 1, 7, 14 in rows 4, 5, 6, total row 7; stretchers in AN, evacuation in AP.
        {1, "B4", "1"}, {1, "AN4", "1"}, {1, "AP4", "1"}, {1, "X4", "1"}, {1, "B5", "1"}, {1, "D5", "1"},
        {1, "B6", ""}, {1, "B7", "2"}, {1, "D7", "1"}, {1, "AN7", "1"},
        // Workbook 3: type 24 only.
        {2, "B4", "1"}, {2, "AK4", "1"}, {2, "B5", "1"}, {2, "AK5", "1"},
    };
    // Each file is opened once and then picked by the case's workbook, counted from 0; the failure
    // text adds 1 to match the headings.
    office::Xlsx books[3] = {book(written[0]), book(written[1]), book(written[2])};
    for (const Cell& c : cells)
        EXPECT_EQ(text(books[c.workbook], 1, c.cell), QString::fromUtf8(c.value)) << c.workbook + 1 << " " << c.cell;
}

TEST_F(PassportReports, StatisticsAndSummaryOfADepartmentWithoutPassports)
{
    QStringList written = run(PassportReport::Statistics);
    ASSERT_EQ(written.size(), 3);
    office::Xlsx w2 = book(written[1]);
    // Without passports the totals still show 0, while the group rows above them stay blank.
    EXPECT_EQ(text(w2, 1, "B7"), QStringLiteral("0"));
    EXPECT_EQ(text(w2, 1, "AP7"), QStringLiteral("0"));
    EXPECT_TRUE(text(w2, 1, "B4").isEmpty());
    office::Xlsx w1 = book(written[0]);
    EXPECT_EQ(text(w1, 1, "AN9"), QStringLiteral("0"));
    // The totals of workbook 1 end at AN and must not run on into the next column.
    EXPECT_TRUE(text(w1, 1, "AO9").isEmpty());

    written = run(PassportReport::Summary);
    ASSERT_EQ(written.size(), 1);
    office::Xlsx x = book(written[0]);
    // The summary has its three count rows at 4, 6 and 8, and unlike the statistics it writes
    // zeros into them.
    for (int row : {4, 6, 8}) {
        EXPECT_EQ(x.value(1, row, col("A")).toDouble(), 0.0);
        // The temporary byte array lives until the end of the full expression, so the pointer
        // holds while text() reads it.
        EXPECT_EQ(text(x, 1, QStringLiteral("B%1").arg(row).toLatin1().constData()), QStringLiteral("0\\0"));
        EXPECT_EQ(text(x, 1, QStringLiteral("P%1").arg(row).toLatin1().constData()), QStringLiteral("0\\0"));
        EXPECT_EQ(text(x, 1, QStringLiteral("Q%1").arg(row).toLatin1().constData()), QStringLiteral("0"));
    }
}

TEST_F(PassportReports, SummaryCellByCell)
{
    setObject(4, "KVO", 99);
    passport(10, 4, 8, {{"PATIENTS", 5}, {"STAFFS", 2}}); // KVO 99: nowhere
    // Type 9 is in group 7, which the summary counts in row 4. In paired cells the left number
    // counts what is absent and the right one what is faulty: the broken police alarm gives H4
    // "0\1", the missing water supply M4 "1\0".
    passport(11, 3, 9,
             {{"PATIENTS", 40}, {"STAFFS", 4}, {"SIGNALLING_POLICE", QStringLiteral("неисправно")},
              {"WATTER_SUPPLY", QStringLiteral("отсутствует")}});
    // Type 2 is counted in row 6. An incomplete supply of stretchers goes to the right half of P6,
    // which becomes "0\1".
    passport(12, 6, 2, {{"PATIENTS", 30}, {"STAFFS", 3}, {"STRETCHER", QStringLiteral("обеспечены не в полном объеме")}});
    passport(13, 1, 16, {{"PATIENTS", 100}, {"STAFFS", 10}, {"STATUS_OBJ", QStringLiteral("нуждается в реконструкции")}});
    // Shares row 8 with the school above although its group differs: A8 is 2 and B8 adds 100+20
    // and 10+1 to "120\11". Its missing police alarm gives H8 "1\0".
    passport(14, 19, 23, {{"PATIENTS", 20}, {"STAFFS", 1}, {"SIGNALLING_POLICE", QStringLiteral("отсутствует")}});
    passport(15, 7, 24, {{"PATIENTS", 900}, {"STAFFS", 90}}); // type 24: not counted
    passport(16, 5, QVariant(), {{"PATIENTS", 1}});

    const QStringList written = run(PassportReport::Summary);
    ASSERT_EQ(written.size(), 1);
    EXPECT_EQ(QFileInfo(written[0]).fileName(), summaryFileName(kOwn, QStringLiteral("Прикубанский"), QDate::currentDate()));
    office::Xlsx x = book(written[0]);
    struct Cell {
        const char* cell;
        const char* value;
    };
    const Cell cells[] = {
        {"A4", "1"}, {"B4", "40\\4"}, {"H4", "0\\1"}, {"M4", "1\\0"},
        {"A6", "1"}, {"B6", "30\\3"}, {"P6", "0\\1"},
        {"A8", "2"}, {"B8", "120\\11"}, {"C8", "1"}, {"H8", "1\\0"}, {"Q8", "0"},
    };
    for (const Cell& c : cells)
        EXPECT_EQ(text(x, 1, c.cell), QString::fromUtf8(c.value)) << c.cell;
}

// ---------------------------------------------------------------- the window

TEST_F(PassportReports, TheWaitWindowRunsAndClosesItself)
{
    passport(10, 1, 16);
    PassportReportInput in;
    in.kind = PassportReport::Register;
    in.departments = {kOwn};
    TFmWait w(in);
    w.setWindowTitle(QStringLiteral("Печать обобщеных сведений ПКБ"));
    w.show();
    // Only for the picture, so that the bar is seen partly filled; the run must bring it to 100.
    w.ProgressBar1->setValue(40);
    EXPECT_TRUE(ui::saveScreenshot(&w, qEnvironmentVariable("KESTOR_SHOTS", env_->root()) + QStringLiteral("/fmwait.png")));
    // Called directly without a modal loop, so the closing checked below is done by run() itself.
    w.run();
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(w.written().size(), 5);
    EXPECT_EQ(w.ProgressBar1->value(), 100);
    EXPECT_FALSE(w.isVisible());
}

TEST_F(PassportReports, ThePassportEditorsPrintWritesItsObjectsWorkbook)
{
    passport(10, 1, 16, {{"PATIENTS", 12}, {"STAFFS", 3}});
    registerPassportReportWindow();
    // The tag and the open object must be in place before the editor is constructed, since it
    // reads its passport from them.
    Global.Tag = 10;
    openObject(1);
    TPKB_FORM editor;
    QString caption;
    QStringList written;
    // The scripted dialog takes the place of the modal loop, so the callback starts the run itself
    // and keeps the results, which are needed after the window is gone.
    messages().dialogs.push_back([&](QDialog* d) {
        auto* w = dynamic_cast<TFmWait*>(d);
        EXPECT_NE(w, nullptr);
        if (!w)
            return int(QDialog::Rejected);
        caption = w->windowTitle();
        w->run();
        written = w->written();
        return w->result();
    });
    editor.printClicked();
    // This fixture's TearDown does not remove the opener, so it is done here.
    unregisterWindowOpener(QStringLiteral("TFmWait"));
    EXPECT_EQ(caption, QStringLiteral("Печать обобщеных сведений ПКБ"));
    const QString dir = folder(PassportReport::Register);
    // The editor prints for its own object, which has one passport of type 16, so only book 3 is
    // written.
    ASSERT_EQ(written, QStringList{dir + passportBookFile(3)});
    EXPECT_EQ(openedUrls_, QStringList{dir});
    office::Xlsx x = book(written[0]);
    EXPECT_EQ(text(x, 1, "K4"), QStringLiteral("12\\3"));
}

} // namespace
