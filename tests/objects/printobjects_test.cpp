// Reports 47 and 48 over the objects the register lists: the workbooks are
// read back from the files the reports save, cell by cell against small
// fixtures (installations, water supply, streets of two departments,
// organisations, acts), and the report window.
#include "objects/printobjects.h"
#include "objects/objectregister.h"
#include "documents/datamodule3.h"
#include "platform/office/desktop.h"
#include "platform/office/formula.h"
#include "platform/office/xlsx.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "shell/mainlogic.h"
#include "tests/objects/objfixture.h"
#include "tests/objects/screenshots.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <map>
#include <tuple>

using namespace objreg;
using namespace objtest;

namespace {

// Follows objects from database rows to report cells. A test inserts its rows through the fixture
// helpers, lists them in the register, and passes the register's current query to a report. Some
// tests print, then reopen the saved workbook, which also covers row deletion and cell types.
// Others take the ReportRow values before any workbook exists, which shows whether a column was
// written at all. The paths the reports try to open are collected in one shared list, so a test
// can tell which file was produced. The row writer is tested apart, on a sheet built in memory.
const QString kInn = QStringLiteral("2310000555");

// Owns the environment a report needs: the second data module, a temporary save folder, a register
// and a hook in place of opening files. The tests share no rows through its fields; the helpers
// write straight to the test database, and opened_ is the only record that grows while a test
// runs.
class ObjectReportsTest : public ObjectsTest {
protected:
    void SetUp() override
    {
        // The base setup comes first because dm() feeds everything built below it. The save folder
        // and the hook are in place before a test can print, so workbooks land in the temporary
        // folder and their paths in opened_.
        ObjectsTest::SetUp();
        dm3_ = std::make_unique<TDataModule3>(dm());
        Global.Path_save_doc = folder_.path();
        // The hook returns true, so the report sees the opening as done. The hook it replaces is
        // kept for TearDown, since this lambda captures the fixture and must not outlive it.
        previousOpen_ = office::setOpenFileHook([this](const QString& p) {
            opened_ << p;
            return true;
        });
        // The department's name is read from the database rather than written here, because column
        // B of report 47 starts with it and the expected texts are built from the same value.
        department_ = value(QStringLiteral("select FULL_NAME from DISP_RAION where COD=:C"),
                            {{QStringLiteral("C"), kOwn}})
                          .toString();
        // Two streets of one code: the neighbour's row comes first.
        street(kNeighbour, 900001, 7001, QStringLiteral("пер."), QStringLiteral("Чужой"), QStringLiteral("ст. Соседняя"));
        // Both streets have code 7001, so a lookup by code alone could return the neighbour's. The
        // expected address "ул.Красная 5" holds only if the department is matched as well.
        street(kOwn, 900002, 7001, QStringLiteral("ул."), QStringLiteral("Красная"), QStringLiteral("г. Краснодар"));
        reg_ = std::make_unique<ObjectRegister>(dm());
    }
    void TearDown() override
    {
        // The window test hands the register over as a raw pointer, so the pointer is cleared
        // before the register is destroyed. The rest is undone in the reverse order of SetUp, with
        // the base last because dm3_ and reg_ were built on its data module.
        setActiveRegister(nullptr);
        reg_.reset();
        office::setOpenFileHook(previousOpen_);
        Global.Path_save_doc.clear();
        dm3_.reset();
        ObjectsTest::TearDown();
    }

    void street(int raion, int uni, int code, const QString& abr, const QString& name, const QString& settlement)
    {
        exec(QStringLiteral("insert into NADR (ADMRN_COD, UNI, ADR_COD, ABR, ADR_NAME, INFOM_UT)"
                            " values (:R, :U, :C, :A, :N, :S)"),
             {{QStringLiteral("R"), raion}, {QStringLiteral("U"), uni}, {QStringLiteral("C"), code},
              {QStringLiteral("A"), abr}, {QStringLiteral("N"), name}, {QStringLiteral("S"), settlement}});
    }
    // An object listed by the name search "ОТЧЕТ" (OBJCT_COD 9000 + code; COD_IDENT "102" + code).
    void object(int code, const QString& name, const QVariantMap& over = {})
    {
        QVariantMap v{{QStringLiteral("ID_RAION"), kOwn},
                      {QStringLiteral("OBJCT_COD"), 9000 + code},
                      {QStringLiteral("COD_IDENT"), QStringLiteral("102") + QString::number(code)},
                      {QStringLiteral("OBJCT_NAME"), QStringLiteral("ОТЧЕТ ") + name},
                      {QStringLiteral("INSPEK"), QStringLiteral("Петренко А.В.")},
                      {QStringLiteral("NADZOR_GPN"), QStringLiteral("Y")}};
        // An override replaces a default of the same column or adds a new column. A test therefore
        // names just the fields it is about, and the others stay null in the insert.
        for (auto it = over.constBegin(); it != over.constEnd(); ++it)
            v[it.key()] = it.value();
        QStringList cols, params;
        QVariantMap p;
        int k = 0;
        // Columns and placeholders are built in one pass, so the n-th column always pairs with
        // :Vn. The map iterates by key: with no overrides COD_IDENT becomes :V0 and ID_RAION :V1.
        for (auto it = v.constBegin(); it != v.constEnd(); ++it, ++k) {
            cols << it.key();
            params << QStringLiteral(":V") + QString::number(k);
            p[QStringLiteral("V") + QString::number(k)] = it.value();
        }
        exec(QStringLiteral("insert into OBJCT (") + cols.join(QLatin1Char(',')) + QStringLiteral(") values (") +
                 params.join(QLatin1Char(',')) + QLatin1Char(')'),
             p);
    }
    // An installation row of an object: type, NADO, servicing INN, contract date, state.
    void installation(int code, int uni, int tip, const QVariant& nado = {}, const QVariant& inn = {},
                      const QVariant& dat = {}, const QVariant& sost = {})
    {
        // Arguments left out are bound as null, which matters for NADO: the counts treat null and
        // "N" as present and "Y" as required but missing. The identifier is "102" plus the
        // object's code, the same rule as in object(), and it ties the two rows together.
        exec(QStringLiteral("insert into SR_PPA (ID_RAION, UNI, COD_IDENT, TIP, NADO, INN_SERVICING, DAT_TO, T_SOST)"
                            " values (:R, :U, :I, :T, :N, :S, :D, :O)"),
             {{QStringLiteral("R"), kOwn}, {QStringLiteral("U"), uni},
              {QStringLiteral("I"), QStringLiteral("102") + QString::number(code)}, {QStringLiteral("T"), tip},
              {QStringLiteral("N"), nado}, {QStringLiteral("S"), inn}, {QStringLiteral("D"), dat},
              {QStringLiteral("O"), sost}});
    }
    // The search and the ordering are set before rebuild(), which applies them to the list and to
    // the query the reports receive. A negative ordering leaves the register's own in place.
    void listObjects(int ordering = -1)
    {
        reg_->prepareForShow();
        reg_->setSearch(kTagObjectName, QStringLiteral("ОТЧЕТ"));
        if (ordering >= 0)
            reg_->setOrdering(ordering);
        reg_->rebuild();
    }
    // The report's workbook as saved.
    office::Xlsx print(int blank, bool kvoOnly = false)
    {
        // Relists on each call, so objects inserted since the last print are included. The checks
        // are EXPECT, not ASSERT, because ASSERT cannot be used in a function that returns a
        // value; after a failure the caller gets a book with nothing loaded.
        listObjects(ordering_);
        const QString path = printObjectReport(blank, reg_->currentQuery(), kvoOnly);
        office::Xlsx book;
        QString error;
        EXPECT_FALSE(path.isEmpty());
        EXPECT_TRUE(book.open(path, &error)) << error.toStdString();
        EXPECT_EQ(opened_, QStringList{path});
        // Emptied so that a test may print several times, as the round-the-clock test does in its
        // loop; the check above expects exactly one path per print.
        opened_.clear();
        return book;
    }
    // An absent cell and an empty text both come back as an empty string. Tests that need to know
    // that nothing was written call isValid() on the value instead.
    static QString cell(const office::Xlsx& b, const char* ref)
    {
        office::xl::CellRef r;
        office::xl::parseCellRef(QString::fromLatin1(ref), &r);
        return b.value(1, r.row, r.col).toString();
    }
    // Needed because cell() turns everything into text, where the number 1990 and the text "1990"
    // look alike.
    static bool isNumberCell(const office::Xlsx& b, const char* ref)
    {
        office::xl::CellRef r;
        office::xl::parseCellRef(QString::fromLatin1(ref), &r);
        return office::isNumber(b.value(1, r.row, r.col));
    }
    // A row as column letters to texts.
    static std::map<QString, QString> cells(const ReportRow& row)
    {
        std::map<QString, QString> out;
        // Should a row hold two cells for one column, the later one would win here.
        for (const ReportCell& c : row)
            out[office::xl::columnName(c.col)] = c.text;
        return out;
    }
    // Reads the rows of report 47 without writing a workbook, so a comparison of whole maps also
    // catches a column that should not have been filled.
    std::vector<ReportRow> readState()
    {
        listObjects(ordering_);
        return readStateReport(dm().IBDatabase_main, dm().IBTransaction1, reg_->currentQuery());
    }

    void shot(QWidget& w, const char* name) { EXPECT_TRUE(takeShot(w, env_->root(), name)); }

    // The first sheet of a saved workbook as a table, pictured like shot().
    void shotOfBook(const QString& path, const char* name)
    {
        office::Xlsx b;
        QString error;
        ASSERT_TRUE(b.open(path, &error)) << error.toStdString();
        const int rows = b.lastRow(1), cols = b.lastColumn(1);
        QTableWidget t(rows, cols);
        for (int r = 1; r <= rows; ++r)
            for (int c = 1; c <= cols; ++c) {
                // Sheet rows and columns count from 1 and the table's from 0, hence the shift. The
                // table takes ownership of the items and deletes them when it goes out of scope.
                t.setItem(r - 1, c - 1, new QTableWidgetItem(b.value(1, r, c).toString()));
                if (r == 1)
                    t.setHorizontalHeaderItem(c - 1, new QTableWidgetItem(office::xl::columnName(c)));
                // A sheet stores column width in characters; at about 7 pixels each, a width of 30
                // becomes 210 pixels. Columns without a stored width keep the table's default.
                if (b.columnWidth(1, c) > 0)
                    t.setColumnWidth(c - 1, int(b.columnWidth(1, c) * 7));
            }
        t.setWordWrap(true);
        t.resizeRowsToContents();
        t.resize(1600, 420);
        t.show();
        // Lets the layout and painting happen before the picture is taken.
        QApplication::processEvents();
        shot(t, name);
    }

    // Deletes the folder and the saved workbooks when the fixture is destroyed.
    QTemporaryDir folder_;
    std::unique_ptr<TDataModule3> dm3_;
    std::unique_ptr<ObjectRegister> reg_;
    office::OpenFileHook previousOpen_;
    QStringList opened_;
    QString department_;
    int ordering_ = 2; // by name
};

// ---------------------------------------------------------------- writing

// A sheet with a header in row 1, the prepared row 2 (bold B, C as a number
// with two decimals), the spare row 3 and a footer in row 4.
TEST(ReportRows, RowsTakeThePreparedFormatAndTheSpareRowGoes)
{
    // The writer fills from row 2 and removes the row right after the last object. With 3 rows the
    // objects take 2 to 4 and the footer ends in row 5. With 1 row the spare row 3 goes and the
    // footer moves from 4 to 3. With none, the prepared row 2 itself goes, so the spare text moves
    // up to row 2.
    struct Case {
        int rows;
        int footerRow; // where the footer ends up
    } cases[] = {{0, 3}, {1, 3}, {3, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        office::Xlsx b;
        b.create();
        b.setValue(1, 1, 2, QStringLiteral("Заголовок"));
        b.setBold(1, 2, 2, true);
        b.setNumberFormat(1, 2, 3, QStringLiteral("0.00"));
        b.setValue(1, 3, 2, QStringLiteral("запасная"));
        b.setValue(1, 4, 2, QStringLiteral("Исполнитель"));
        std::vector<ReportRow> rows;
        // The third column is text with a decimal comma, "0,5", "1,5" and so on, to show that it
        // is stored as the number k + 0.5 and not as text.
        for (int k = 0; k < c.rows; ++k)
            rows.push_back({{2, QStringLiteral("объект %1").arg(k + 1)}, {3, QStringLiteral("%1,5").arg(k)}});
        QList<std::pair<int, int>> progress;
        writeReportRows(b, 2, rows, [&](int n, int total) { progress.append({n, total}); });
        EXPECT_EQ(progress.size(), c.rows);
        // Progress is called once per row with the number done and the total. With no rows the
        // list is empty and last() must not be called.
        if (c.rows > 0)
            EXPECT_EQ(progress.last(), std::make_pair(c.rows, c.rows));
        for (int k = 0; k < c.rows; ++k) {
            EXPECT_EQ(b.value(1, 2 + k, 2).toString(), QStringLiteral("объект %1").arg(k + 1));
            EXPECT_EQ(b.value(1, 2 + k, 3), QVariant(k + 0.5)); // a number text becomes a number
            EXPECT_TRUE(b.isBold(1, 2 + k, 2));
            EXPECT_EQ(b.numberFormat(1, 2 + k, 3), QStringLiteral("0.00"));
        }
        EXPECT_EQ(b.value(1, 1, 2).toString(), QStringLiteral("Заголовок"));
        EXPECT_EQ(b.value(1, c.footerRow, 2).toString(), QStringLiteral("Исполнитель"));
        EXPECT_EQ(b.lastRow(1), c.footerRow);
        // Without rows the row after the last object row is the prepared one.
        for (int r = 1; r <= b.lastRow(1); ++r)
            EXPECT_EQ(b.value(1, r, 2).toString() == QStringLiteral("запасная"), c.rows == 0 && r == 2) << r;
    }
}

// ---------------------------------------------------------------- report 47

TEST_F(ObjectReportsTest, StateReportOfOneObjectFillsRowSevenAndDeletesTheSpareRow)
{
    object(1, QStringLiteral("ШКОЛА"),
           {{QStringLiteral("ADR_COD"), 7001}, {QStringLiteral("DOM"), QStringLiteral("5")},
            {QStringLiteral("RUKOV"), QStringLiteral("Иванов И.И.")}, {QStringLiteral("TELEFON"), QStringLiteral("222-33")},
            {QStringLiteral("CREATE_YEAR"), 1990}, {QStringLiteral("OGNEST"), QStringLiteral("II")},
            {QStringLiteral("ETAG"), QStringLiteral("5")}, {QStringLiteral("ADPI"), 1}, {QStringLiteral("PKB"), 0}});
    const office::Xlsx b = print(kStateBlank);
    // The parts are joined by commas, and an empty part between the head and the phone keeps its
    // place, which gives the double comma.
    EXPECT_EQ(cell(b, "B7"), department_ + QStringLiteral(",ОТЧЕТ ШКОЛА,ул.Красная 5,Иванов И.И.,,222-33"));
    EXPECT_EQ(cell(b, "C7"), QStringLiteral("Петренко А.В."));
    EXPECT_EQ(cell(b, "D7"), QStringLiteral("1990"));
    EXPECT_TRUE(isNumberCell(b, "D7"));
    EXPECT_EQ(cell(b, "F7"), QStringLiteral("II"));
    EXPECT_EQ(cell(b, "G7"), QStringLiteral("5"));
    // ETAG was inserted as the text "5", yet the cell holds a number: a text that reads as a
    // number is converted on writing.
    EXPECT_TRUE(isNumberCell(b, "G7"));
    for (const char* empty : {"E7", "H7", "I7", "J7", "K7", "L7", "O7", "P7", "Q7", "R7", "S7", "T7"})
        EXPECT_EQ(cell(b, empty), QString()) << empty;
    // M and N are written as 0 even for an object without installations, while the other
    // installation columns stay empty.
    EXPECT_EQ(cell(b, "M7"), QStringLiteral("0"));
    EXPECT_EQ(cell(b, "N7"), QStringLiteral("0"));
    EXPECT_TRUE(isNumberCell(b, "M7"));
    EXPECT_EQ(cell(b, "U7"), QStringLiteral("1"));
    EXPECT_EQ(cell(b, "V7"), QStringLiteral("0"));
    // The spare row is gone: what stood below it moved up by one.
    EXPECT_EQ(cell(b, "B8"), QString());
    // One object leaves row 8 blank and the footer in row 9. Each further object pushes the footer
    // down by one, so three objects put it in row 11.
    EXPECT_EQ(cell(b, "B9"), QStringLiteral("Исполнитель: ____________________"));
}

TEST_F(ObjectReportsTest, StateReportCountsInstallationsAndWaterSupply)
{
    const QDate d(2013, 5, 1);
    const QString srv = QStringLiteral("2310000777");
    object(1, QStringLiteral("А"));
    installation(1, 1, 1, {}, srv, d);                         // present, serviced
    installation(1, 2, 2, QStringLiteral("Y"), srv, d);        // required, missing
    installation(1, 3, 9, QStringLiteral("N"), srv);           // present, no contract date
    installation(1, 4, 12, QStringLiteral("Y"));               // warning system missing: not the first present
    installation(1, 5, 14, {}, srv, d);                        // first present warning system: type 14 -> "3"
    installation(1, 6, 13);                                    // present, not serviced
    installation(1, 7, 11, QStringLiteral("N"), srv, d);
    installation(1, 8, 17, QStringLiteral("Y"));
    installation(1, 9, 18);                                    // of no group
    // The water supply row has ISPR 1 and OBSLUJ 0, and it shows up as R, S, T = 1, 1, 0.
    exec(QStringLiteral("insert into OB_VODOPR (ID_RAION, OBJCT_COD, COD_IDENT, ISPR, OBSLUJ) values (:R, 9001, '1021', 1, 0)"),
         {{QStringLiteral("R"), kOwn}});
    object(2, QStringLiteral("Б"), {{QStringLiteral("ADR_COD"), 7001}});
    installation(2, 10, 16, QStringLiteral("Y"));              // no present warning system
    // The same object code and identifier in the neighbour department count for nothing here.
    exec(QStringLiteral("insert into SR_PPA (ID_RAION, UNI, COD_IDENT, TIP) values (:R, 11, '1022', 1)"),
         {{QStringLiteral("R"), kNeighbour}});

    const std::vector<ReportRow> rows = readState();
    ASSERT_EQ(rows.size(), 2u);
    std::map<QString, QString> a = cells(rows[0]);
    // Each group gives total, present and serviced; serviced needs the system present, with both
    // an INN and a contract date. Types 1 to 9: three rows, two present, and one serviced, since
    // type 2 is missing and type 9 has no date, so H, I, J = 3, 2, 1. Warning types 12, 14 and 13
    // give L, M, N = 3, 2, 1. Types 11 and 17 give O, P, Q = 2, 1, 1. Type 18 changes nothing.
    const std::map<QString, QString> wantA{
        {"B", department_ + QStringLiteral(",ОТЧЕТ А,")}, {"C", QStringLiteral("Петренко А.В.")},
        {"H", "3"}, {"I", "2"}, {"J", "1"}, {"K", "3"}, {"L", "3"}, {"M", "2"}, {"N", "1"},
        {"O", "2"}, {"P", "1"}, {"Q", "1"}, {"R", "1"}, {"S", "1"}, {"T", "0"}};
    EXPECT_EQ(a, wantA);
    // With no warning system present, K and L are not written although a type 16 row exists, but M
    // and N still get 0. H is absent because the neighbour's type 1 row is not counted. A street
    // without a house number keeps its trailing space.
    const std::map<QString, QString> wantB{
        {"B", department_ + QStringLiteral(",ОТЧЕТ Б,ул.Красная ")}, {"C", QStringLiteral("Петренко А.В.")},
        {"M", "0"}, {"N", "0"}};
    EXPECT_EQ(cells(rows[1]), wantB);
}

TEST_F(ObjectReportsTest, StateReportWritesRowsInTheRegistersOrder)
{
    object(1, QStringLiteral("В"));
    object(2, QStringLiteral("А"));
    object(3, QStringLiteral("Б"));
    // Inserted as В, А, Б and listed by name, so the rows must come out as А, Б, В.
    const office::Xlsx b = print(kStateBlank);
    const QString prefix = department_ + QStringLiteral(",ОТЧЕТ ");
    EXPECT_EQ(cell(b, "B7"), prefix + QStringLiteral("А,"));
    EXPECT_EQ(cell(b, "B8"), prefix + QStringLiteral("Б,"));
    EXPECT_EQ(cell(b, "B9"), prefix + QStringLiteral("В,"));
    for (const char* ref : {"M7", "M8", "M9"})
        EXPECT_EQ(cell(b, ref), QStringLiteral("0")) << ref;
    EXPECT_EQ(cell(b, "B10"), QString());
    EXPECT_EQ(cell(b, "B11"), QStringLiteral("Исполнитель: ____________________"));
}

TEST_F(ObjectReportsTest, ALockedBlankFileIsSaidAndNothingIsWritten)
{
    object(1, QStringLiteral("А"));
    listObjects();
    const QString path = QDir(folder_.path()).filePath(QStringLiteral("Противопожарное состояние объектов.xlsx"));
    // Creates the target as an empty file; the temporary QFile closes it at once. Its size staying
    // 0 later proves that the report did not write to it.
    QFile(path).open(QIODevice::WriteOnly);
    // An office program marks an open document with a file of this name beside it. Its presence
    // alone counts as the lock, so it is left empty and closed.
    QFile lock(QDir(folder_.path()).filePath(QStringLiteral(".~lock.Противопожарное состояние объектов.xlsx#")));
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.close();
    // A refusal is an empty path plus one message to the user, and no file is opened.
    EXPECT_EQ(printObjectReport(kStateBlank, reg_->currentQuery(), false), QString());
    EXPECT_EQ(spravki(), QStringList{documents::lockedFileMessage(path)});
    EXPECT_EQ(QFileInfo(path).size(), 0);
    EXPECT_TRUE(opened_.isEmpty());
}

// ---------------------------------------------------------------- report 48

TEST_F(ObjectReportsTest, PassportReportWritesAnOrganisationOncePerInn)
{
    exec(QStringLiteral("insert into OB_ORGANIZ (ID_RAION, COD, NAME, INN, VID_ORG_FORMA, UR_ADR)"
                        " values (:R, 9501, 'ООО \"Пламя\"', :I, 10, 'ул. Северная, 1')"),
         {{QStringLiteral("R"), kOwn}, {QStringLiteral("I"), kInn}});
    // By name В, А, Б, Г; by INN the three of one INN first, then the one without.
    object(1, QStringLiteral("В"), {{QStringLiteral("INN"), kInn}, {QStringLiteral("SOBSTV"), 14}});
    object(2, QStringLiteral("А"), {{QStringLiteral("INN"), kInn}, {QStringLiteral("SOBSTV"), 12}});
    object(3, QStringLiteral("Б"), {{QStringLiteral("INN"), kInn}});
    object(4, QStringLiteral("Г"), {{QStringLiteral("SOBSTV"), 16}, {QStringLiteral("ADR_COD"), 7001},
                                    {QStringLiteral("DOM"), QStringLiteral("3а")}, {QStringLiteral("LUDI"), 40},
                                    {QStringLiteral("DIST_PCH"), QStringLiteral("2.5")}});
    // The register lists by name, but this report orders by INN: the three objects of one INN take
    // rows 4 to 6 and the object without an INN takes row 7. Their order within the INN is not
    // checked.
    const office::Xlsx b = print(kPassportBlank);
    EXPECT_EQ(cell(b, "A4"), QStringLiteral("1"));
    EXPECT_TRUE(isNumberCell(b, "A4"));
    EXPECT_EQ(cell(b, "B4"), QStringLiteral("ООО \"Пламя\""));
    EXPECT_EQ(cell(b, "H4"), QStringLiteral("Общество с ограниченной ответственностью"));
    EXPECT_EQ(cell(b, "I4"), QStringLiteral("ул. Северная, 1"));
    for (int row : {5, 6})
        for (int c = 1; c <= 9; ++c)
            EXPECT_FALSE(b.value(1, row, c).isValid()) << row << ":" << c;
    // A numbers organisations, not objects, so the fourth object gets 2. Having no INN, it shows
    // its own name in B.
    EXPECT_EQ(cell(b, "A7"), QStringLiteral("2"));
    EXPECT_EQ(cell(b, "B7"), QStringLiteral("ОТЧЕТ Г"));
    EXPECT_EQ(cell(b, "F7"), QStringLiteral("1"));
    for (const char* empty : {"C7", "D7", "E7", "G7", "H7", "I7"})
        EXPECT_EQ(cell(b, empty), QString()) << empty;
    // Unlike report 47, the address here starts with the settlement from the street's row.
    EXPECT_EQ(cell(b, "J7"), QStringLiteral("г. Краснодар ул.Красная 3а"));
    EXPECT_EQ(cell(b, "K7"), QStringLiteral("40"));
    EXPECT_EQ(cell(b, "BG7"), QStringLiteral("2.5"));
    EXPECT_TRUE(isNumberCell(b, "BG7"));
    // The spare row went; row 3's column numbers stay.
    EXPECT_FALSE(b.value(1, 8, 2).isValid());
    EXPECT_EQ(cell(b, "B3"), QStringLiteral("2"));
}

TEST_F(ObjectReportsTest, RoundTheClockBoxListsOnlyThoseObjectsByInn)
{
    object(1, QStringLiteral("А"), {{QStringLiteral("INN"), QStringLiteral("2310000003")}, {QStringLiteral("KVO"), 1}});
    object(2, QStringLiteral("Б"), {{QStringLiteral("INN"), QStringLiteral("2310000001")}, {QStringLiteral("KVO"), 1}});
    object(3, QStringLiteral("В"), {{QStringLiteral("INN"), QStringLiteral("2310000002")}, {QStringLiteral("KVO"), 0}});
    object(4, QStringLiteral("Г"), {{QStringLiteral("INN"), QStringLiteral("2310000000")}});
    struct Case {
        bool kvoOnly;
        QStringList names;
    } cases[] = {
        {true, {"ОТЧЕТ Б", "ОТЧЕТ А"}},
        {false, {"ОТЧЕТ Г", "ОТЧЕТ Б", "ОТЧЕТ В", "ОТЧЕТ А"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kvoOnly);
        const office::Xlsx b = print(kPassportBlank, c.kvoOnly);
        QStringList names;
        // Each object has its own INN, so column B is filled on every row and can be read straight
        // down.
        for (int row = 4; row < 4 + c.names.size(); ++row)
            names << b.value(1, row, 2).toString();
        EXPECT_EQ(names, c.names);
        EXPECT_FALSE(b.value(1, 4 + int(c.names.size()), 2).isValid());
    }
}

TEST_F(ObjectReportsTest, PassportReportMarksMatchedColumnsInstallationsAndTheNewestAct)
{
    // Row 2 texts as the blank has them.
    const std::map<QString, QString> headers{
        {"AI", "имеется"}, {"AJ", "отсутствует"}, {"AK", "неисправна"}, {"AF", "имеется"}, {"AG", "отсутствует"},
        {"AH", "неисправно"}, {"O", "находится в исправном состоянии"}, {"P", "признано ветхим"},
        {"AY", "соответствует"}, {"AZ", "не соответствует"}};
    int asked = 0;
    // Stands in for reading row 2 of the blank and counts its calls. A column not in the map gives
    // an empty text.
    const auto header = [&](int col) {
        ++asked;
        const auto it = headers.find(office::xl::columnName(col));
        return it == headers.end() ? QString() : QString(it->second);
    };
    // "соответствует" is contained in "не соответствует", so the field must match the whole
    // header: AZ is marked and AY is not.
    object(1, QStringLiteral("А"), {{QStringLiteral("INN"), QStringLiteral("2310000001")},
                                    {QStringLiteral("POLICE_BUTTON"), QStringLiteral("неисправна")},
                                    {QStringLiteral("STATUS_OBJCT"), QStringLiteral("признано ветхим")},
                                    {QStringLiteral("EVACUATION_WAY_STATE"), QStringLiteral("не соответствует")}});
    installation(1, 1, 3, {}, {}, {}, 2);  // first of 1-9: state 2
    installation(1, 2, 4, {}, {}, {}, 1);
    installation(1, 3, 13, {}, {}, {}, 1); // first of 12-16: another state
    // "сломана" equals none of the headers, so this object gets no mark for the button.
    object(2, QStringLiteral("Б"), {{QStringLiteral("INN"), QStringLiteral("2310000002")},
                                    {QStringLiteral("POLICE_BUTTON"), QStringLiteral("сломана")}});
    installation(2, 4, 1, QStringLiteral("Y"));   // any row counts, state empty
    installation(2, 5, 15, {}, {}, {}, 2);
    object(3, QStringLiteral("В"), {{QStringLiteral("INN"), QStringLiteral("2310000003")}});
    // The newest date belongs neither to the first nor to the last row inserted, nor to the
    // highest UNI or KOL_M, so picking the act by anything but DAT would not give 7.
    for (auto [uni, dat, kol] : {std::tuple{1, QDate(2013, 3, 1), QVariant(4)}, std::tuple{2, QDate(2014, 2, 1), QVariant(7)},
                                 std::tuple{3, QDate(2012, 1, 1), QVariant(9)}})
        exec(QStringLiteral("insert into OB_ACT (ID_RAION, UNI, COD_IDENT, DAT, KOL_M) values (:R, :U, '1021', :D, :K)"),
             {{QStringLiteral("R"), kOwn}, {QStringLiteral("U"), uni + 99000}, {QStringLiteral("D"), dat},
              {QStringLiteral("K"), kol}});
    exec(QStringLiteral("insert into OB_ACT (ID_RAION, UNI, COD_IDENT, DAT, KOL_M) values (:R, 99010, '1022', :D, null)"),
         {{QStringLiteral("R"), kOwn}, {QStringLiteral("D"), QDate(2014, 1, 1)}});

    listObjects();
    const std::vector<ReportRow> rows =
        readPassportReport(dm().IBDatabase_main, dm().IBTransaction1, passportQuery(reg_->currentQuery(), false), header);
    ASSERT_EQ(rows.size(), 3u);
    // Row 2 is read once per candidate column, not per object.
    size_t candidates = 0;
    for (const MatchGroup& g : passportMatchGroups())
        candidates += g.candidates.size();
    EXPECT_EQ(asked, int(candidates));
    // Lists the columns holding "1", skipping A to N and AB (column 28), so that other values
    // equal to 1 do not mix with the marks.
    const auto marks = [](const ReportRow& r) {
        QStringList out;
        for (const ReportCell& c : r)
            if (c.col > 14 && c.text == QLatin1String("1") && c.col != 28)
                out << office::xl::columnName(c.col);
        return out;
    };
    // In the blank's column order.
    EXPECT_EQ(marks(rows[0]), (QStringList{"P", "AC", "AK", "AN", "AZ"}));
    EXPECT_EQ(marks(rows[1]), (QStringList{"AD", "AL"}));
    EXPECT_EQ(marks(rows[2]), (QStringList{"AE", "AM"}));
    EXPECT_EQ(cells(rows[0]).at(QStringLiteral("AX")), QStringLiteral("7"));
    // Object Б has an act whose KOL_M is null and object В has no act; in both cases the cell is
    // not written, rather than set to 0.
    EXPECT_EQ(cells(rows[1]).count(QStringLiteral("AX")), 0u);
    EXPECT_EQ(cells(rows[2]).count(QStringLiteral("AX")), 0u);
}

// ---------------------------------------------------------------- the window

TEST_F(ObjectReportsTest, WindowRunsTheReportsOverTheActiveRegister)
{
    registerPrintObjectsWindow();
    object(1, QStringLiteral("А"), {{QStringLiteral("KVO"), 1}});
    object(2, QStringLiteral("Б"));
    listObjects();
    // The window takes its objects from the active register, so the list is built and handed over
    // before the window is created.
    setActiveRegister(reg_.get());
    Tprintobjct_form w;
    w.show();
    QApplication::processEvents();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Меню отчетов для выбранных объектов"));
    EXPECT_TRUE(w.CheckBox_kvo->isChecked());
    EXPECT_EQ(w.CheckBox_kvo->toolTip(),
              QStringLiteral("Печатать ПКБ только для объектов с круглосуточным пребыванием людей"));
    EXPECT_FALSE(w.Gauge1->isVisible());
    shot(w, "printobjct_form.png");

    w.BitBtn_state->click();
    // The click returns when the report is finished, so the results can be checked at once. ASSERT
    // is used because first() below needs a non-empty list.
    ASSERT_EQ(opened_.size(), 1);
    EXPECT_EQ(QFileInfo(opened_.first()).fileName(), QStringLiteral("Противопожарное состояние объектов.xlsx"));
    // The gauge and label are hidden after the run but keep their last values, here two objects of
    // two.
    EXPECT_EQ(w.Gauge1->value(), 2);
    EXPECT_EQ(w.Label_count->text(), QStringLiteral("2/2"));
    EXPECT_FALSE(w.Gauge1->isVisible());
    EXPECT_FALSE(w.Label_progress->isVisible());

    shotOfBook(opened_.first(), "objects47.png");
    w.BitBtn_passport->click();
    ASSERT_EQ(opened_.size(), 2);
    shotOfBook(opened_.last(), "objects48.png");
    office::Xlsx b;
    QString error;
    ASSERT_TRUE(b.open(opened_.last(), &error)) << error.toStdString();
    // The box is still checked, so the passport report takes just object А with KVO 1; Б, whose
    // KVO is null, drops out and the count becomes 1/1.
    EXPECT_EQ(b.value(1, 4, 2).toString(), QStringLiteral("ОТЧЕТ А"));
    EXPECT_FALSE(b.value(1, 5, 2).isValid());
    EXPECT_EQ(w.Label_count->text(), QStringLiteral("1/1"));
}

} // namespace
