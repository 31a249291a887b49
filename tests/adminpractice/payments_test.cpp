// Treasury registries read into the staging table: amounts to the kopeck,
// refused rows with their place and reason, duplicates, whole-file refusals,
// a cancelled store, index matching and the candidates of a payment; a
// payment matched to a fine and the case of that fine, as two users meet them.
#include "adminpractice/payments.h"
#include "adminpractice/admcase.h"
#include "adminpractice/findkvitform.h"
#include "platform/ui/messages.h"
#include "platform/ui/screenshot.h"
#include "shell/global.h"
#include "documents/check_digits.h"
#include "documents/fill.h"
#include "platform/office/docx.h"
#include "platform/office/package.h"
#include "platform/office/xlsx.h"
#include "schema/schema.h"
#include "shell/datamodule.h"
#include "tests/adminpractice/case_fixture.h"
#include "tests/support/searchtexts.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QMenu>
#include <QRegularExpression>
#include <QTableView>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace adminpractice;
using namespace acttest;

namespace {

// Takes treasury payments from file to fine on a real database: amounts are parsed, a file's rows
// go into PLAT_TMP, a payment is matched by its index or assigned by hand, and registration writes
// it into a payment slot of OB_ADMPR. The Payments fixture builds workbooks and Word files in a
// temporary folder, imports them and reads the staging table back as texts. PaymentCase adds one
// stored payment and the actions of a second user on its case. The order is import, assign,
// register: registration handles payments that already have a case. Tests with a window set the
// user and department in Global before creating it.
TEST(RegistryAmount, ReadsExactlyOrNotAtAll)
{
    struct Case {
        const char* text;
        std::optional<qint64> kopecks;
    };
    // Dash, comma and dot all separate kopecks; plain, no-break and narrow no-break spaces may
    // group thousands. A third decimal is rounded half to even: 0,125 is 12.5 kopecks and gives
    // 12, 0,135 is 13.5 and gives 14. Two separators, a minus sign, letters, an empty text or a
    // separator with no digits after it give no value at all.
    const Case cases[] = {
        {"1 500-50", 150050},   {"1 500,50", 150050}, {"1500.5", 150050},  {"1\u00a0500,50", 150050},
        {"1\u202f500.50", 150050}, {"1500", 150000}, {"0,125", 12},        {"0,135", 14},
        {"2.005", 200},         {"2.015", 202},       {"12,3,4", {}},      {"", {}},
        {"-15", {}},            {"abc", {}},          {"15р", {}},         {"1,", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto a = parseRegistryAmount(QString::fromUtf8(c.text));
        // Presence is compared first and ends the test on a difference, so where a is set below,
        // c.kopecks is known to be set as well. scaledValue(2) is the amount in kopecks.
        ASSERT_EQ(a.has_value(), c.kopecks.has_value());
        if (a)
            EXPECT_EQ(a->scaledValue(2), *c.kopecks);
    }
}

TEST(RegistryAmount, WholeRoublesHalfToEven)
{
    // The arguments are kopecks with a scale of 2. 1500.50 and 1501.50 lie exactly halfway and go
    // to the even neighbour, 1500 and 1502; 1501.51 is past the half and goes up. Candidate
    // counting rests on this rounding.
    EXPECT_EQ(wholeRoubles(db::Decimal(150040, 2)), 1500);
    EXPECT_EQ(wholeRoubles(db::Decimal(150050, 2)), 1500);
    EXPECT_EQ(wholeRoubles(db::Decimal(150150, 2)), 1502);
    EXPECT_EQ(wholeRoubles(db::Decimal(150151, 2)), 1502);
}

// One workbook row: number, date, amount, INN, and optionally the index.
struct Row {
    // QVariant lets a row hold an integer, a double or a text in the same column, so both numeric
    // cells and badly written texts can be put into a workbook. The fields after these have
    // defaults, so three values make a complete payment.
    QVariant number, date, amount;
    QString inn = QStringLiteral("7701000001");
    QString index;
    // The same code SetUp gives to both departments; a test that needs a payment from another
    // territory overrides it.
    QString okato = QStringLiteral("12345000");
};

class Payments : public CaseTest {
protected:
    void SetUp() override
    {
        CaseTest::SetUp();
        // stored() reads the whole staging table, so rows left from before would show up in every
        // comparison.
        exec(QStringLiteral("delete from PLAT_TMP"));
        // Both departments share one OKATO and have no parent, which puts them in one territory as
        // equals. Tests that need a subordinate department set COD_PREDOK afterwards.
        for (int cod : {kOwn, kNeighbour})
            exec(QStringLiteral("update or insert into DISP_RAION (COD, NAME, OKATO, COD_PREDOK) values (:C, 'ОНД', "
                                "'12345000', null) matching (COD)"),
                 {{QStringLiteral("C"), cod}});
        ASSERT_TRUE(dir_.isValid());
    }

    // The heading takes row 1, so the first payment stands in row 2 and reports name it as row 2.
    // The rest goes where the reading looks for it: payer's name in column 12, OKATO in 27, index
    // in 35. Returns the full path of the saved file.
    QString workbook(const QString& name, const QList<Row>& rows)
    {
        office::Xlsx x;
        x.create();
        x.setValue(1, 1, 1, QStringLiteral("№"));
        int r = 2;
        for (const Row& row : rows) {
            x.setValue(1, r, 1, row.number);
            x.setValue(1, r, 2, row.date);
            x.setValue(1, r, 3, row.amount);
            x.setValue(1, r, 4, row.inn);
            x.setValue(1, r, 12, QStringLiteral("Плательщик"));
            x.setValue(1, r, 27, row.okato);
            // Without an index the cell is not written at all, instead of holding an empty text.
            if (!row.index.isEmpty())
                x.setValue(1, r, 35, row.index);
            ++r;
        }
        const QString path = dir_.filePath(name);
        QString error;
        EXPECT_TRUE(x.saveAs(path, &error)) << error.toStdString();
        return path;
    }

    // A Word registry: each payment is an odd table of 24 rows by 4 cells,
    // followed by an even table the reading skips.
    QString document(const QString& name, const QList<QStringList>& payments)
    {
        // The text is escaped because it is pasted into raw XML, and xml:space="preserve" keeps
        // blanks at its ends from being dropped.
        const auto cell = [](const QString& t) {
            return QStringLiteral("<w:tc><w:p><w:r><w:t xml:space=\"preserve\">") + t.toHtmlEscaped() +
                   QStringLiteral("</w:t></w:r></w:p></w:tc>");
        };
        QString body;
        for (const QStringList& p : payments) { // number, date, inn, kpp, amount, okato, purpose
            QString t = QStringLiteral("<w:tbl>");
            // The reading finds values by place: number and date in row 3, INN, KPP and amount in
            // row 7, OKATO in row 22, purpose in row 24. The other cells stay empty, but they must
            // exist for the places to be right.
            for (int r = 1; r <= 24; ++r) {
                QStringList cells(4);
                if (r == 3) {
                    cells[1] = p[0];
                    cells[2] = p[1];
                } else if (r == 7) {
                    // INN and KPP carry their labels in the cell, so the reading has to strip them
                    // before storing the digits.
                    cells[0] = QStringLiteral("ИНН ") + p[2];
                    cells[1] = QStringLiteral("КПП ") + p[3];
                    cells[3] = p[4];
                } else if (r == 22) {
                    cells[1] = p[5];
                } else if (r == 24) {
                    cells[0] = p[6];
                }
                t += QStringLiteral("<w:tr>");
                for (const QString& c : cells)
                    t += cell(c);
                t += QStringLiteral("</w:tr>");
            }
            // The empty paragraph keeps the tables apart; Word joins two tables that follow each
            // other with nothing between them.
            t += QStringLiteral("</w:tbl><w:p/>");
            // The even table: a payment number that must not be read.
            t += QStringLiteral("<w:tbl>");
            // This table has 999 and a date in the same cells of row 3 where a real payment has
            // them, so reading it by mistake would add a payment.
            for (int r = 1; r <= 3; ++r)
                t += QStringLiteral("<w:tr>") + cell({}) + cell(r == 3 ? QStringLiteral("999") : QString()) +
                     cell(QStringLiteral("01.01.2014")) + QStringLiteral("</w:tr>");
            t += QStringLiteral("</w:tbl><w:p/>");
            body += t;
        }
        office::Docx d;
        d.create();
        QString error;
        // Docx supplies a complete package, and then the main document part alone is replaced by
        // the XML built above.
        const QByteArray data = d.toData(&error);
        office::Package pkg;
        EXPECT_TRUE(pkg.openData(data, &error));
        pkg.write(QStringLiteral("word/document.xml"),
                  (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><w:document "
                                  "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>") +
                   body + QStringLiteral("<w:sectPr/></w:body></w:document>"))
                      .toUtf8());
        const QString path = dir_.filePath(name);
        EXPECT_TRUE(pkg.save(path, &error)) << error.toStdString();
        return path;
    }

    // Region prefix "123" and department kOwn are the ones fineNumber uses; with others an index
    // made there would not lead to its fine. The stored user gets the tail "|1", while
    // clearUnassigned is later called with the bare name.
    ImportReport import(const QString& path, const QString& user = QStringLiteral("Петренко А.В."),
                        const std::function<bool()>& cancelled = {})
    {
        PaymentImport imp(dm().IBDatabase_main, user + QStringLiteral("|1"), kOwn, QStringLiteral("123"));
        return imp.import(path, cancelled);
    }
    // The stored payments: "ID DATA_PL SUMMA INDEX UNI COUNT_L".
    QStringList stored()
    {
        QStringList out;
        db::Statement q(dm().IBDatabase_main, dm().IBTransaction1,
                        QStringLiteral("select ID, DATA_PL, SUMMA, INDEX_DOC, UNI, COUNT_L from PLAT_TMP order by ID, "
                                       "INN"));
        q.execute();
        while (!q.eof()) {
            const QVariant s = q.value(2);
            // Null values become empty texts but keep their blanks. A payment with neither index
            // nor case therefore reads "11 15.01.2014 1500.50   0", with three blanks before the
            // count.
            out << QStringLiteral("%1 %2 %3 %4 %5 %6")
                       .arg(q.value(0).toString(), q.value(1).toDate().toString(QStringLiteral("dd.MM.yyyy")),
                            s.value<db::Decimal>().toString(), q.value(3).toString(), q.value(4).toString(),
                            q.value(5).toString());
            q.next();
        }
        q.close();
        // Ends the reading transaction, so a later call starts a new one and can see what was
        // written in between.
        dm().IBTransaction1.commit();
        return out;
    }
    // Builds the identifier of a fine from its department, case number and year, with the same
    // prefix the import is given. A payment carrying it as its index is matched to that case.
    QString fineNumber(int nom, int year, int raion = kOwn)
    {
        return docs::BuildPaymentIdentifier(QString::number(raion), QString::number(nom), QString::number(year), 1, 1,
                                            QStringLiteral("123"));
    }

    // The files made by the tests live here and are deleted together with the fixture object.
    QTemporaryDir dir_;
};

TEST_F(Payments, AWorkbookIsCheckedWholeAndItsGoodRowsStoredToTheKopeck)
{
    // The first three rows give the same sum as a text with a dash, a text with a no-break space,
    // and a number cell. The other five fail for one reason each: two separators, 31 February, a
    // letter in the number, a negative sum, an empty sum.
    const QString path =
        workbook(QStringLiteral("reestr.xlsx"),
                 {{11, QStringLiteral("15.01.2014"), QStringLiteral("1 500-50")},
                  {12, QStringLiteral("16.01.2014"), QStringLiteral("1\u00a0500,50")},
                  {13, QStringLiteral("17.01.2014"), 1500.5},
                  {14, QStringLiteral("18.01.2014"), QStringLiteral("12,3,4")},
                  {15, QStringLiteral("31.02.2014"), QStringLiteral("10")},
                  {QStringLiteral("16а"), QStringLiteral("18.01.2014"), QStringLiteral("10")},
                  {17, QStringLiteral("18.01.2014"), QStringLiteral("-10")},
                  {18, QStringLiteral("18.01.2014"), QString()}});
    const ImportReport r = import(path);
    EXPECT_EQ(r.stored, 3);
    // Row numbers are those of the sheet: payment 14 is the fourth entry and, after the heading,
    // row 5. A refused row does not keep the good ones from being stored.
    EXPECT_EQ(r.lines, (QStringList{
                           QStringLiteral("Строка 5: Платеж №14: сумма \"12,3,4\" не является суммой"),
                           QStringLiteral("Строка 6: Платеж №15: дата \"31.02.2014\" не является датой"),
                           QStringLiteral("Строка 7: Платеж №16а: номер платежа не является целым числом"),
                           QStringLiteral("Строка 8: Платеж №17: сумма \"-10\" не является суммой"),
                           QStringLiteral("Строка 9: Платеж №18: сумма \"\" не является суммой"),
                       }));
    EXPECT_EQ(stored(), (QStringList{QStringLiteral("11 15.01.2014 1500.50   0"),
                                     QStringLiteral("12 16.01.2014 1500.50   0"),
                                     QStringLiteral("13 17.01.2014 1500.50   0")}));
}

TEST_F(Payments, ASecondReadingIsRefusedPaymentByPaymentButTwoPayersAreTwoPayments)
{
    // The two payments differ in INN alone. Both are stored, so the payer is part of what makes a
    // payment the same one.
    Row a{21, QStringLiteral("15.01.2014"), QStringLiteral("100")};
    Row b = a;
    b.inn = QStringLiteral("7701000002");
    const QString path = workbook(QStringLiteral("twice.xlsx"), {a, b});
    EXPECT_EQ(import(path).stored, 2);
    const ImportReport again = import(path);
    EXPECT_EQ(again.stored, 0);
    EXPECT_EQ(again.lines, (QStringList{QStringLiteral("Строка 2: Платеж №21 уже есть в базе"),
                                        QStringLiteral("Строка 3: Платеж №21 уже есть в базе")}));
    // Twice in one file.
    const ImportReport dup = import(workbook(QStringLiteral("dup.xlsx"),
                                             {{22, QStringLiteral("15.01.2014"), QStringLiteral("5")},
                                              {22, QStringLiteral("15.01.2014"), QStringLiteral("5")}}));
    // The second row is refused because of the first one of the same file, so duplicates are
    // looked for among rows just read as well as among those stored earlier.
    EXPECT_EQ(dup.stored, 1);
    EXPECT_EQ(dup.lines, QStringList{QStringLiteral("Строка 3: Платеж №22 уже есть в базе")});
    EXPECT_EQ(stored().size(), 3);
}

TEST_F(Payments, AWordRegistryReadsItsOddTablesCleaned)
{
    // The second payment has no KPP, so its cell holds nothing but the label; that is no reason to
    // refuse it.
    const QString path = document(
        QStringLiteral("reestr.docx"),
        {{QStringLiteral("31"), QStringLiteral("15.01.2014"), QStringLiteral("7701000001"), QStringLiteral("770101001"),
          QStringLiteral("1 500-50"), QStringLiteral("12345000"), QStringLiteral("Штраф")},
         {QStringLiteral("32"), QStringLiteral("16.01.2014"), QStringLiteral("7701000003"), QString(),
          QStringLiteral("200"), QStringLiteral("12345000"), QStringLiteral("Штраф")}});
    const ImportReport r = import(path);
    EXPECT_EQ(r.lines, QStringList{});
    EXPECT_EQ(stored(), (QStringList{QStringLiteral("31 15.01.2014 1500.50   0"),
                                     QStringLiteral("32 16.01.2014 200.00   0")}));
    // The digits alone are stored; the labels written into the cells are gone.
    EXPECT_EQ(value(QStringLiteral("select INN || '/' || KPP from PLAT_TMP where ID=31")).toString(),
              QStringLiteral("7701000001/770101001"));
}

TEST_F(Payments, EmptyFilesAndOtherLayoutsAreSaidAndStoreNothing)
{
    struct Case {
        const char* name;
        QString path;
        QString line;
    };
    // A file of zero bytes, which is neither a workbook nor a document, gets the same answer as a
    // workbook with a heading and no rows.
    QFile empty(dir_.filePath(QStringLiteral("empty.xls")));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    // A readable workbook with text in its first column but without the registry's heading. It is
    // refused as a whole, with one line telling the expected layout, not with one line for each
    // row.
    office::Xlsx other;
    other.create();
    other.setValue(1, 1, 1, QStringLiteral("Отчет"));
    other.setValue(1, 2, 1, QStringLiteral("Итого"));
    other.setValue(1, 3, 1, QStringLiteral("Всего"));
    QString error;
    ASSERT_TRUE(other.saveAs(dir_.filePath(QStringLiteral("other.xlsx")), &error));
    const Case cases[] = {
        {"an empty file", empty.fileName(), QStringLiteral("Файл empty.xls не содержит платежей")},
        {"a header only", workbook(QStringLiteral("header.xlsx"), {}),
         QStringLiteral("Файл header.xlsx не содержит платежей")},
        {"another workbook", dir_.filePath(QStringLiteral("other.xlsx")),
         QStringLiteral("Файл other.xlsx не является реестром платежей: ") + kExpectedLayout},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ImportReport r = import(c.path);
        EXPECT_EQ(r.lines, QStringList{c.line});
        EXPECT_EQ(r.stored, 0);
    }
    EXPECT_EQ(stored(), QStringList{});
}

// A workbook's cells are read only as texts a payment can hold: a text one
// character longer refuses the file with its cell named, and a small file
// whose one long shared string stands in many cells is refused the same way,
// not read into a copy for each cell.
TEST_F(Payments, AWorkbookCellLongerThanAPaymentsTextRefusesTheFile)
{
    struct Case {
        const char* name;
        QString text;           // in the name, purpose, status, OKATO and index columns of each row
        QString refusal;        // empty: read
    };
    // Plain and no-break blanks around the text do not count towards the limit: the first case is
    // 3 + 500 + 3 = 506 characters long and is still read. The letter takes two bytes in UTF-8, so
    // the limit is met in characters, not bytes.
    const QString blanks = QStringLiteral("  \u00a0");
    const Case cases[] = {
        {"500 characters within blanks", blanks + QString(500, QChar(0x0416)) + blanks, {}},
        {"501 characters", QString(501, QChar(0x0416)), QStringLiteral("ячейка L2: текст длиннее 500 знаков")},
        {"one mebibyte", QStringLiteral(" ") + QString(1 << 20, QLatin1Char('x')),
         QStringLiteral("ячейка L2: текст длиннее 500 знаков")},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        office::Xlsx x;
        x.create();
        x.setValue(1, 1, 1, QStringLiteral("№"));
        // Rows 2 to 21 are 20 payments with the text in five columns, so one text stands in 100
        // cells. In the last case separate copies would come to about 105 million characters.
        for (int r = 2; r <= 21; ++r) {
            x.setValue(1, r, 1, r);
            x.setText(1, r, 2, QStringLiteral("15.01.2014"));
            x.setText(1, r, 3, QStringLiteral("100"));
            x.setText(1, r, 4, QStringLiteral("7701000001"));
            for (int col : {12, 24, 25, 27, 35})
                x.setText(1, r, col, c.text);
        }
        const QString path = dir_.filePath(QStringLiteral("long%1.xlsx").arg(++n));
        QString error;
        ASSERT_TRUE(x.saveAs(path, &error)) << error.toStdString();
        // Shows that the file is small although its cells stand for so much text; otherwise the
        // last case would not test what it is meant to.
        ASSERT_LT(QFileInfo(path).size(), 64 * 1024);
        // readRegistry is called directly to look at the entries before anything is stored; for a
        // refused file import then has to report the very same sentence.
        const RegistryContent content = readRegistry(path);
        if (c.refusal.isEmpty()) {
            EXPECT_TRUE(content.refusal.isEmpty()) << content.refusal.toStdString();
            ASSERT_EQ(content.entries.size(), 20);
            EXPECT_EQ(content.entries.last().name, c.text.trimmed());
            EXPECT_EQ(content.entries.last().purpose, c.text.trimmed());
        } else {
            // L2 is column 12 in the first payment row, the first of the long cells. This refusal
            // names the file by its full path, where the lines for empty files give the bare name.
            EXPECT_EQ(content.refusal, QStringLiteral("Файл ") + path + QStringLiteral(" не принят: ") + c.refusal);
            EXPECT_TRUE(content.entries.isEmpty());
            const ImportReport r = import(path);
            EXPECT_EQ(r.stored, 0);
            EXPECT_EQ(r.lines, QStringList{content.refusal});
        }
    }
    EXPECT_EQ(stored(), QStringList{});
}

TEST_F(Payments, ACancelledStoreLeavesNothingOfTheFile)
{
    const QString path = workbook(QStringLiteral("cancel.xlsx"),
                                  {{41, QStringLiteral("15.01.2014"), QStringLiteral("1")},
                                   {42, QStringLiteral("15.01.2014"), QStringLiteral("2")},
                                   {43, QStringLiteral("15.01.2014"), QStringLiteral("3")}});
    int asked = 0;
    // Answers yes at the third question. The counter still stands at 3 afterwards, so the import
    // stops asking once it is told to stop, and whatever it had written by then is taken back.
    const ImportReport r = import(path, QStringLiteral("Петренко А.В."), [&] { return ++asked == 3; });
    EXPECT_EQ(r.stored, 0);
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(r.lines.last(), QStringLiteral("Чтение файла cancel.xlsx прервано: из файла ничего не сохранено"));
    EXPECT_EQ(stored(), QStringList{});
}

TEST_F(Payments, AnIndexFindsItsFineAndAWrongOneIsDroppedForTheCandidates)
{
    // Fine 42 is the department's own, at 1500 roubles; fine 43 is the neighbour's, at 3000. Fine
    // 44 is large enough, but it was resolved on 10 September, 127 days before 15 January, and
    // must not be counted for any payment here.
    const int fine = addCase({.nom = 42, .datV = QDate(2013, 12, 1), .nomGod = 2013,
                              .tipAdPr = QStringLiteral("Штраф"), .summa = 1500, .datPost = QDate(2013, 12, 20)});
    addCase({.nom = 43, .datV = QDate(2013, 12, 1), .nomGod = 2013, .tipAdPr = QStringLiteral("Штраф"),
             .summa = 3000, .datPost = QDate(2013, 12, 10), .raion = kNeighbour});
    addCase({.nom = 44, .datV = QDate(2013, 9, 1), .nomGod = 2013, .tipAdPr = QStringLiteral("Штраф"),
             .summa = 3000, .datPost = QDate(2013, 9, 10)}); // more than 90 days before
    const QString good = fineNumber(42, 2013);
    QString wrong = good;
    // Moves one digit on by one, with 9 going to 0. The index keeps its length and its digits but
    // is always different from the good one.
    wrong[14] = QChar(u'0' + (good[14].digitValue() + 1) % 10);
    Row byIndex{51, QStringLiteral("15.01.2014"), QStringLiteral("1500"), QStringLiteral("7701000001"), good};
    Row badIndex{52, QStringLiteral("15.01.2014"), QStringLiteral("1500.50"), QStringLiteral("7701000001"), wrong};
    Row noIndex{53, QStringLiteral("16.01.2014"), QStringLiteral("1501.50")};
    const ImportReport r = import(workbook(QStringLiteral("match.xlsx"), {byIndex, badIndex, noIndex}));
    // matched counts payments found by index. The payment with no index gets no line in the
    // report; the one with a wrong index gets a line and is stored with an empty index.
    EXPECT_EQ(r.matched, 1);
    ASSERT_EQ(r.lines.size(), 1);
    EXPECT_TRUE(r.lines.first().startsWith(QStringLiteral("Строка 3: Платеж №52: индекс ") + wrong));
    // A December fine paid in January is a candidate: 1500.50 -> 1500
    // roubles meets both fines of the territory; 1501.50 -> 1502 only the
    // neighbour's.
    EXPECT_EQ(stored(), (QStringList{QStringLiteral("51 15.01.2014 1500.00 %1 %2 1").arg(good).arg(fine),
                                     QStringLiteral("52 15.01.2014 1500.50   2"),
                                     QStringLiteral("53 16.01.2014 1501.50   1")}));
    // A payment without a fine still carries its department.
    EXPECT_EQ(value(QStringLiteral("select ID_RAION from PLAT_TMP where ID=52")).toInt(), kOwn);
}

// A fine's receipt is printed under its case's number; the case is then
// renumbered on its card (the user is told the identifier the receipt may
// carry) and another case takes the old number. A payment carrying the
// printed identifier goes only to a case whose fine it fits: otherwise it
// stays unassigned with its identifier, said in the report, for the user.
TEST_F(Payments, APaymentByTheIdentifierOfARenumberedCaseIsBookedOnlyToACaseWhoseFineItFits)
{
    // The card builds identifiers with this global prefix. It has to equal the one in fineNumber,
    // or the card's message would not contain the printed identifier.
    documents::setRegionPrefix(QStringLiteral("123"));
    const int fine = addCase({.nom = 42, .datV = QDate(2013, 12, 1), .nomGod = 2013, .tipAdPr = QStringLiteral("Штраф"),
                              .summa = 1500, .datPost = QDate(2013, 12, 20)},
                             1);
    // A case with no fine, renumbered first for contrast: the card says nothing about it, while
    // the same change on the fined case brings one message.
    const int unheard = addCase({.nom = 50, .datV = QDate(2013, 12, 1), .nomGod = 2013});
    // Taken while the case still has number 42; this is the identifier on the paper the payer
    // holds.
    const QString printed = fineNumber(42, 2013);
    {
        auto card = on(unheard);
        db::Dataset& c = card->cases();
        // Messages from setting up are dropped, so the counts below cover the renumbering alone.
        messages().said.clear();
        c.edit();
        c.field(QStringLiteral("NOM")) = 51;
        EXPECT_TRUE(card->caseNumberLeft());
        EXPECT_EQ(spravki(), QStringList{}); // no fine, no receipt
        c.post();
        ASSERT_TRUE(c.locate(QStringLiteral("UNI"), fine));
        c.edit();
        c.field(QStringLiteral("NOM")) = 45;
        EXPECT_TRUE(card->caseNumberLeft());
        ASSERT_EQ(spravki().size(), 1);
        EXPECT_TRUE(spravki().first().contains(printed)) << spravki().first().toStdString();
        c.post();
    }
    // Number 42 has to be free at this point, because the loop gives it to other cases.
    ASSERT_EQ(caseValue(fine, "NOM").toInt(), 45);

    struct Holder {
        const char* name;
        QString outcome;
        QVariant summa;
        bool booked;
    };
    // Each holder takes number 42 in turn, and the payment is 1500 roubles. A case not heard has
    // no fine, 1000 is less than the payment, and 2000 covers it, so the last one alone is booked.
    const Holder holders[] = {
        {"not heard yet", QStringLiteral("Не рассмотренно"), QVariant(), false},
        {"a smaller fine", QStringLiteral("Штраф"), 1000, false},
        {"a fine the payment fits", QStringLiteral("Штраф"), 2000, true},
    };
    int id = 60;
    for (const Holder& h : holders) {
        SCOPED_TRACE(h.name);
        // Clears the previous payment and the previous holder, so one case at a time has the
        // number. The renumbered fine survives this, being number 45 by now.
        exec(QStringLiteral("delete from PLAT_TMP"));
        exec(QStringLiteral("delete from OB_ADMPR where NOM=42"));
        const int holder = addCase({.nom = 42, .datV = QDate(2013, 12, 5), .nomGod = 2013, .tipAdPr = h.outcome,
                                    .summa = h.summa, .datPost = QDate(2013, 12, 21)},
                                   1);
        ++id;
        const ImportReport r = import(workbook(QStringLiteral("renumbered%1.xlsx").arg(id),
                                               {{id, QStringLiteral("15.01.2014"), QStringLiteral("1500"),
                                                 QStringLiteral("7701000001"), printed}}));
        EXPECT_EQ(r.matched, h.booked ? 1 : 0);
        // The identifier stays in the row whether or not it is booked. When it is not, the
        // candidate count is 0 even though the renumbered fine of 1500 roubles lies within the
        // window: the payment is left to the user with its identifier.
        EXPECT_EQ(stored(), QStringList{QStringLiteral("%1 15.01.2014 1500.00 %2 %3 %4")
                                            .arg(id)
                                            .arg(printed, h.booked ? QString::number(holder) : QString(),
                                                 h.booked ? QStringLiteral("1") : QStringLiteral("0"))});
        // The report names the identifier exactly when the payment was not booked.
        EXPECT_EQ(r.text().contains(QStringLiteral("Платеж №%1: индекс ").arg(id) + printed), !h.booked) << r.text().toStdString();
    }
}

TEST_F(Payments, CandidatesAreCountedAtTheEdgesOfTheWindowAndOfTheAmount)
{
    struct Fine {
        QDate resolved;
        const char* amount;
        bool candidate;
    };
    // A payment of 1000 roubles on 15.01.2014: the window runs from 17.10.2013.
    const Fine fines[] = {
        {QDate(2013, 10, 17), "1000", true},   {QDate(2013, 10, 16), "1000", false},
        {QDate(2014, 1, 15), "1000", true},    {QDate(2014, 1, 16), "1000", false},
        {QDate(2014, 1, 10), "1000.00", true}, {QDate(2014, 1, 10), "999.99", false},
        {QDate(2014, 1, 10), "5000", true},
    };
    int nom = 100, expected = 0;
    // The case is opened five days before its resolution and takes the year of the resolution, so
    // fines on both sides of New Year are consistent. The numbers run from 101 and do not repeat.
    for (const Fine& f : fines) {
        addCase({.nom = ++nom, .datV = f.resolved.addDays(-5), .nomGod = f.resolved.year(),
                 .tipAdPr = QStringLiteral("Штраф"), .summa = QString::fromLatin1(f.amount), .datPost = f.resolved});
        // The flag adds 0 or 1, which gives 4 in the end.
        expected += f.candidate;
    }
    import(workbook(QStringLiteral("edges.xlsx"), {{91, QStringLiteral("15.01.2014"), QStringLiteral("1000")}}));
    EXPECT_EQ(stored(), QStringList{QStringLiteral("91 15.01.2014 1000.00   %1").arg(expected)});
}

TEST_F(Payments, ASubordinateDepartmentSeesOnlyItsOwnFines)
{
    // With a parent set, the department is a subordinate one. The neighbour's fine of 3000
    // roubles, resolved in December, would count for this payment if the two were equals; the
    // expected count is 0.
    exec(QStringLiteral("update DISP_RAION set COD_PREDOK=:B where COD=:A"),
         {{QStringLiteral("A"), kOwn}, {QStringLiteral("B"), kNeighbour}});
    addCase({.nom = 43, .datV = QDate(2013, 12, 1), .nomGod = 2013, .tipAdPr = QStringLiteral("Штраф"),
             .summa = 3000, .datPost = QDate(2013, 12, 10), .raion = kNeighbour});
    import(workbook(QStringLiteral("sub.xlsx"), {{61, QStringLiteral("15.01.2014"), QStringLiteral("100")}}));
    EXPECT_EQ(stored(), QStringList{QStringLiteral("61 15.01.2014 100.00   0")});
}

TEST_F(Payments, TheDepartmentChooserOffersThePaymentsTerritoryOrTheSubordinateItself)
{
    // The one department of a second territory. Its number is fixed in the statement, and update
    // or insert makes it exist with these values whatever the table held.
    exec(QStringLiteral("update or insert into DISP_RAION (COD, NAME, FULL_NAME, OKATO, COD_PREDOK) values (999001, "
                        "'Чужой', 'ОНД другой территории', '99999000', null) matching (COD)"));
    exec(QStringLiteral("update DISP_RAION set FULL_NAME='ОНД своего района' where COD=:C"), {{QStringLiteral("C"), kOwn}});
    exec(QStringLiteral("update DISP_RAION set FULL_NAME='ОНД соседнего района' where COD=:C"),
         {{QStringLiteral("C"), kNeighbour}});
    Row here{101, QStringLiteral("15.01.2014"), QStringLiteral("100")};
    Row elsewhere{102, QStringLiteral("15.01.2014"), QStringLiteral("100")};
    // Differs from that department's 99999000 after the fifth digit and still leads to it, so the
    // codes are not compared as a whole.
    elsewhere.okato = QStringLiteral("99999123");
    // Read by another user: this user's window would clear them on opening.
    import(workbook(QStringLiteral("deps.xlsx"), {here, elsewhere}), QStringLiteral("Иванов И.И."));
    Global.id_raion = kOwn;
    FindKvitLogic logic(dm());
    // The start date is set before applyFilter so that payments of January 2014 are in the
    // registry; locate could not find them otherwise.
    logic.from = QDate(2014, 1, 1);
    logic.applyFilter();
    // departments answers for the current payment, so the registry is moved first. The result is
    // put into one list, the offered departments in order and then the one chosen.
    const auto offered = [&](int payment) {
        EXPECT_TRUE(logic.registry().locate(QStringLiteral("ID"), payment));
        const DepartmentChoice c = logic.departments();
        QStringList out;
        for (const DepartmentChoice::Item& i : c.items)
            out << QString::number(i.code) + QLatin1Char(' ') + i.name;
        out << QStringLiteral("chosen %1").arg(c.chosen);
        return out;
    };
    struct Case {
        const char* name;
        bool subordinate;
        int payment;
        QStringList expected;
    };
    const QString own = QStringLiteral("%1 ОНД своего района").arg(kOwn);
    const QString neighbour = QStringLiteral("%1 ОНД соседнего района").arg(kNeighbour);
    // The own department is preselected when the payment belongs to its territory; otherwise the
    // choice is 0, none. A subordinate is offered itself alone, even for a payment of another
    // territory, but then it is not preselected.
    const Case cases[] = {
        {"own territory", false, 101, {own, neighbour, QStringLiteral("chosen %1").arg(kOwn)}},
        {"another territory", false, 102, {QStringLiteral("999001 ОНД другой территории"), QStringLiteral("chosen 0")}},
        {"subordinate", true, 101, {own, QStringLiteral("chosen %1").arg(kOwn)}},
        {"subordinate, another territory", true, 102, {own, QStringLiteral("chosen 0")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The parent is changed between cases while the same logic object is kept, so departments
        // has to see the present state of DISP_RAION at each call.
        exec(QStringLiteral("update DISP_RAION set COD_PREDOK=:B where COD=:A"),
             {{QStringLiteral("A"), kOwn}, {QStringLiteral("B"), c.subordinate ? QVariant(kNeighbour) : QVariant()}});
        EXPECT_EQ(offered(c.payment), c.expected);
    }
    // The window's chooser follows the current payment.
    exec(QStringLiteral("update DISP_RAION set COD_PREDOK=null where COD=:A"), {{QStringLiteral("A"), kOwn}});
    Global.who_rab = kInspector;
    TfrmFindKvit form;
    form.DateTimePicker2->setDate(QDate(2014, 1, 1));
    form.applyFilter();
    ASSERT_TRUE(form.logic().registry().locate(QStringLiteral("ID"), 101));
    EXPECT_EQ(form.DBLookupComboBox1->count(), 3); // no department, the two of the territory
    EXPECT_EQ(form.DBLookupComboBox1->currentData().toInt(), kOwn);
    // Moving the registry is all that happens here: the chooser refills by itself. It now holds
    // the empty entry and 999001, and the empty one is selected.
    ASSERT_TRUE(form.logic().registry().locate(QStringLiteral("ID"), 102));
    EXPECT_EQ(form.DBLookupComboBox1->count(), 2);
    EXPECT_EQ(form.DBLookupComboBox1->currentData().toInt(), 0);
}

// Whatever is typed into the fine search (a 9000-digit taxpayer number,
// letters the database's code page lacks, the marks of LIKE) finds nothing
// and fails nothing; a plain search still finds the fine.
TEST_F(Payments, FineSearchTextsOfAnyLengthAndCharacterFindNothingAndFailNothing)
{
    const int fine = addCase({.nom = 42, .datV = QDate(2013, 12, 1), .nomGod = 2013, .tipAdPr = QStringLiteral("Штраф"),
                              .summa = 1500, .datPost = QDate(2013, 12, 20)});
    exec(QStringLiteral("update OB_ADMPR set FIO_NAK='ООО Ромашка', NUM_POST='42' where UNI=:U"),
         {{QStringLiteral("U"), fine}});
    import(workbook(QStringLiteral("search.xlsx"), {{101, QStringLiteral("15.01.2014"), QStringLiteral("1500")}}));
    Global.id_raion = kOwn;
    FindKvitLogic logic(dm());
    logic.from = QDate(2014, 1, 1);
    logic.applyFilter();
    ASSERT_TRUE(logic.registry().locate(QStringLiteral("ID"), 101));
    // Runs a search and gives the UNI of each candidate in list order, so an empty list means that
    // nothing was found.
    const auto found = [&](const FineSearch& s) {
        logic.search(s);
        QList<int> out;
        db::Dataset& c = logic.candidates();
        for (c.first(); !c.eof(); c.next())
            out << c.value(QStringLiteral("UNI")).toInt();
        return out;
    };
    // A part of the name in lower case finds "ООО Ромашка", and the resolution number is given
    // along with it. This shows that the searches below come back empty because of their texts,
    // not because the fine is out of reach.
    FineSearch plain;
    plain.name = QStringLiteral("ромаш");
    plain.resolution = QStringLiteral("42");
    EXPECT_EQ(found(plain), QList<int>{fine});

    // The pointer to member lets one loop fill the three text fields in turn, with the others left
    // empty. The length goes to strangeSearchTexts, which makes the texts for that field.
    struct Field {
        const char* name;
        QString FineSearch::*member;
        int length;
    };
    const Field fields[] = {{"name", &FineSearch::name, 200}, {"resolution", &FineSearch::resolution, 20},
                            {"INN", &FineSearch::inn, 50}};
    for (const Field& f : fields) {
        std::vector<testing_support::SearchText> texts = testing_support::strangeSearchTexts(f.length);
        texts.push_back({"9000 digits", QString(9000, QLatin1Char('7'))});
        texts.push_back({"outside windows-1251", QStringLiteral("Ромашка 漢字 😀")});
        for (const testing_support::SearchText& t : texts) {
            SCOPED_TRACE(std::string(f.name) + ": " + t.name);
            FineSearch s;
            s.*f.member = t.text;
            // Starts non-empty on purpose: if the search throws, the assignment never happens and
            // the check for an empty list fails as well.
            QList<int> listed{-1};
            EXPECT_TRUE(ui::runGuarded([&] { listed = found(s); }));
            EXPECT_TRUE(listed.isEmpty());
            EXPECT_TRUE(errors().isEmpty()) << errors().value(0).toStdString();
        }
    }
}

TEST_F(Payments, TheDemoRegistriesPayFinesOfTheDemoCases)
{
    // The demo cases have to be in the database before the registries are written, because the
    // payments refer to resolutions of those cases.
    loadDemoActivity();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    schema::writeDemoPaymentRegistries(dir.path(), dm().IBDatabase_main, kOwn, QStringLiteral("123"));
    PaymentImport imp(dm().IBDatabase_main, kInspector + QStringLiteral("|demo"), kOwn, QStringLiteral("123"));
    const ImportReport book = imp.import(dir.filePath(QStringLiteral("reestr_fk.xlsx")));
    EXPECT_EQ(book.stored, 3);
    EXPECT_EQ(book.matched, 1);
    EXPECT_TRUE(book.lines.isEmpty()) << book.text().toStdString();
    const ImportReport document = imp.import(dir.filePath(QStringLiteral("reestr_fk.docx")));
    // Together with the three from the workbook this makes the five payments expected in the
    // registry below.
    EXPECT_EQ(document.stored, 2);
    EXPECT_TRUE(document.lines.isEmpty()) << document.text().toStdString();

    // Each payment of the department names its resolution: the one with an
    // index is matched to it, the others find it among their candidates.
    Global.id_raion = kOwn;
    Global.who_rab = kInspector;
    FindKvitLogic logic(dm());
    // Has to reach back far enough for the registry to show all five payments; the assertion on 5
    // rests on it.
    logic.from = QDate::currentDate().addDays(-400);
    logic.applyFilter();
    db::Dataset& r = logic.registry();
    r.fetchAll();
    ASSERT_EQ(r.recordCount(), 5);
    // The payment's purpose, PRIM, names the resolution as "№ number от dd.MM.yyyy"; the two
    // captures are the keys by which the fine is looked up.
    static const QRegularExpression named(QStringLiteral("№ (\\S+) от (\\d\\d\\.\\d\\d\\.\\d{4})"));
    int byIndex = 0, byCandidates = 0, elsewhere = 0;
    for (int row = 0; row < 5; ++row) {
        r.moveTo(row);
        SCOPED_TRACE(r.value(QStringLiteral("ID")).toString().toStdString());
        const QRegularExpressionMatch match = named.match(r.value(QStringLiteral("PRIM")).toString());
        // A payment whose purpose names no resolution belongs to none of the department's fines:
        // it has neither department nor case and is counted apart.
        if (!match.hasMatch()) {
            EXPECT_TRUE(r.value(QStringLiteral("ID_RAION")).isNull());
            EXPECT_TRUE(r.value(QStringLiteral("UNI")).isNull());
            ++elsewhere;
            continue;
        }
        // The fine is found with plain SQL and not through the code under test. With no such row
        // the value turns into 0, which the next assertion refuses.
        const int fine = value(QStringLiteral("select UNI from OB_ADMPR where ID_RAION=:R and NUM_POST=:N and "
                                              "DAT_POST=:D and TIP_AD_PR='Штраф'"),
                               {{QStringLiteral("R"), kOwn},
                                {QStringLiteral("N"), match.captured(1)},
                                {QStringLiteral("D"), QDate::fromString(match.captured(2), QStringLiteral("dd.MM.yyyy"))}})
                             .toInt();
        ASSERT_GT(fine, 0);
        if (!r.value(QStringLiteral("INDEX_DOC")).isNull()) {
            EXPECT_EQ(r.value(QStringLiteral("UNI")).toInt(), fine);
            ++byIndex;
            continue;
        }
        // Candidates are loaded for the current registry row, so this has to come after moveTo.
        // The named fine need not be the single candidate, just one of them.
        logic.loadCandidates();
        db::Dataset& c = logic.candidates();
        EXPECT_TRUE(c.locate(QStringLiteral("UNI"), fine));
        ++byCandidates;
    }
    // 1 + 3 + 1 accounts for the five rows.
    EXPECT_EQ(byIndex, 1);
    EXPECT_EQ(byCandidates, 3);
    EXPECT_EQ(elsewhere, 1);
}

TEST_F(Payments, ThePaymentWindowOverTheDemoRegistry)
{
    loadDemoActivity();
    Global.who_rab = kInspector;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    schema::writeDemoPaymentRegistries(dir.path(), dm().IBDatabase_main, kOwn, QStringLiteral("123"));
    Global.id_raion = kOwn;
    TfrmFindKvit form;
    form.readFile(dir.filePath(QStringLiteral("reestr_fk.xlsx")), true);
    EXPECT_EQ(form.GroupRegistry->title(), QStringLiteral("Платежи. Кол-во записей:3"));
    form.resize(1280, 820);
    form.show();
    // Lets the window lay itself out and paint before the picture is taken.
    QApplication::processEvents();
    // Without the variable the picture goes into the temporary folder and vanishes with it;
    // setting the variable keeps it.
    const QString shots = qEnvironmentVariable("KESTOR_SCREENSHOT_DIR", dir_.path());
    EXPECT_TRUE(ui::saveScreenshot(&form, QDir(shots).filePath(QStringLiteral("payments_demo.png"))));
    // The window may close: nothing is assigned by hand, the payment found by
    // its index waits for its registration.
    const RegistrationReport registered = form.logic().registerAll();
    // Of the three payments the one matched by its index is written. The other two have no case
    // and do not keep the window from closing.
    EXPECT_EQ(registered.written, 1);
    form.done(QDialog::Accepted);
    EXPECT_FALSE(form.isVisible());
}

TEST_F(Payments, EachWindowClearsOnlyItsUsersUnassignedRows)
{
    import(workbook(QStringLiteral("a.xlsx"), {{71, QStringLiteral("15.01.2014"), QStringLiteral("1")}}),
           QStringLiteral("Петренко А.В."));
    import(workbook(QStringLiteral("b.xlsx"), {{72, QStringLiteral("15.01.2014"), QStringLiteral("1")}}),
           QStringLiteral("Иванов И.И."));
    // Both rows are unassigned and the rows were stored under "name|1", so the clearing goes by
    // the name in front of the bar. Payment 71 of the other user stays.
    PaymentImport::clearUnassigned(dm().IBDatabase_main, QStringLiteral("Иванов И.И."));
    EXPECT_EQ(stored(), QStringList{QStringLiteral("71 15.01.2014 1.00   0")});
}

TEST_F(Payments, AnOlderDatabaseGetsTheWindowMarkWhenTheWindowOpens)
{
    // Takes the column away to get the table of an older database.
    exec(QStringLiteral("alter table PLAT_TMP drop WIN_MARK"));
    // If the column were still there, the check after the window opens would prove nothing.
    ASSERT_FALSE(dm().IBDatabase_main.hasColumn(QStringLiteral("PLAT_TMP"), QStringLiteral("WIN_MARK")));
    Global.who_rab = kInspector;
    Global.id_raion = kOwn;
    // Creating the window adds the column, without an error message to the user. The import
    // afterwards shows that the table works as before.
    TfrmFindKvit form;
    EXPECT_TRUE(errors().isEmpty()) << errors().join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(dm().IBDatabase_main.hasColumn(QStringLiteral("PLAT_TMP"), QStringLiteral("WIN_MARK")));
    import(workbook(QStringLiteral("old.xlsx"), {{81, QStringLiteral("15.01.2014"), QStringLiteral("1")}}), kInspector);
    EXPECT_EQ(stored(), QStringList{QStringLiteral("81 15.01.2014 1.00   0")});
}

TEST_F(Payments, RegistrationFillsTheFirstFreeSlotOnceAndReportsAFullFinesPaymentAsRegistered)
{
    const int one = addCase({.nom = 42, .datV = QDate(2013, 12, 1), .nomGod = 2013, .tipAdPr = QStringLiteral("Штраф"),
                             .summa = 3000, .datPost = QDate(2013, 12, 20)});
    const int full = addCase({.nom = 43, .datV = QDate(2013, 12, 1), .nomGod = 2013,
                              .tipAdPr = QStringLiteral("Штраф"), .summa = 3000, .datPost = QDate(2013, 12, 20)});
    // The second fine has all three slots taken; the first, just below, has the first slot taken
    // and two free.
    exec(QStringLiteral("update OB_ADMPR set N_PLAT='1', N_PLAT_2='2', N_PLAT_3='3' where UNI=:U"),
         {{QStringLiteral("U"), full}});
    exec(QStringLiteral("update OB_ADMPR set N_PLAT='7' where UNI=:U"), {{QStringLiteral("U"), one}});
    import(workbook(QStringLiteral("reg.xlsx"), {{81, QStringLiteral("15.01.2014"), QStringLiteral("1 000,10"),
                                                  QStringLiteral("7701000001"), fineNumber(42, 2013)},
                                                 {82, QStringLiteral("16.01.2014"), QStringLiteral("500")},
                                                 {83, QStringLiteral("17.01.2014"), QStringLiteral("600")},
                                                 {7, QStringLiteral("18.01.2014"), QStringLiteral("700")}}));
    // A payment is identified by number, date, INN and amount together. The INN is the default of
    // Row and the amount is in kopecks, so 50000 means the 500 roubles of the workbook.
    const auto key = [](qint64 id, const QDate& d, qint64 kop) {
        return PaymentKey{id, d, QStringLiteral("7701000001"), db::Decimal(kop, 2)};
    };
    // An empty string means success. Assigning to the full fine succeeds too: free slots matter at
    // registration, not here.
    EXPECT_EQ(assignPayment(dm().IBDatabase_main, key(82, QDate(2014, 1, 16), 50000), kOwn, one), QString());
    EXPECT_EQ(assignPayment(dm().IBDatabase_main, key(83, QDate(2014, 1, 17), 60000), kOwn, full), QString());
    // Payment 7 is already in the fine's first slot.
    EXPECT_EQ(assignPayment(dm().IBDatabase_main, key(7, QDate(2014, 1, 18), 70000), kOwn, one),
              QStringLiteral("Данный платеж уже внесен"));
    // Since its number already stands in a slot of the fine, payment 7 counts as registered and
    // cannot be detached either.
    EXPECT_EQ(unassignPayment(dm().IBDatabase_main, key(7, QDate(2014, 1, 18), 70000)),
              QStringLiteral("Зарегистрированный платеж нельзя снять"));
    // Payment 81 by its index, 82 and 83 by hand; payment 7 is left out.
    EXPECT_EQ(unregisteredCount(dm().IBDatabase_main), 3);

    const RegistrationReport r = registerPayments(dm().IBDatabase_main);
    // Payments 81 and 82 are written, and 81 is the automatic one. The report gives the manual
    // ones as the difference, 2 - 1 = 1. Payment 83 finds no slot and gets a line instead.
    EXPECT_EQ(r.written, 2);
    EXPECT_EQ(r.automatic, 1);
    EXPECT_EQ(r.lines, QStringList{QStringLiteral(" Платеж № 83 был зарегистрирован ранее")});
    EXPECT_EQ(r.text(), r.lines.first() + QStringLiteral("\rВнесено платежей: 2\rиз них определено в "
                                                         "автоматическом режиме: 1\rопределены в ручном режиме: 1"));
    // The first slot keeps 7, and the new payments take slots 2 and 3 in order. In SQL a null
    // joined with || makes the whole text null, so a missing number or sum would fail the
    // comparison.
    EXPECT_EQ(value(QStringLiteral("select N_PLAT || '/' || N_PLAT_2 || '/' || SUM_PL_2 || '/' || N_PLAT_3 || '/' || "
                                   "SUM_PL_3 from OB_ADMPR where UNI=:U"),
                    {{QStringLiteral("U"), one}})
                  .toString(),
              QStringLiteral("7/81/1000.10/82/500.00"));
    // The full fine's payment is marked registered and written nowhere: nothing keeps the window open.
    EXPECT_EQ(value(QStringLiteral("select coalesce(DEF, '-') from PLAT_TMP where ID=83")).toString(),
              QStringLiteral("Y"));
    // SUM_PL_3 is null here and needs coalesce for the same reason. The numbers 1, 2, 3 are
    // unchanged, so payment 83 overwrote nothing.
    EXPECT_EQ(value(QStringLiteral("select N_PLAT || '/' || N_PLAT_2 || '/' || N_PLAT_3 || '/' || "
                                   "coalesce(cast(SUM_PL_3 as varchar(20)), '-') from OB_ADMPR where UNI=:U"),
                    {{QStringLiteral("U"), full}})
                  .toString(),
              QStringLiteral("1/2/3/-"));
    EXPECT_EQ(unregisteredCount(dm().IBDatabase_main), 0);
    // A second registration writes nothing again.
    EXPECT_EQ(registerPayments(dm().IBDatabase_main).written, 0);
    // Once registered, a payment cannot be assigned a second time, not even to the same fine.
    EXPECT_EQ(assignPayment(dm().IBDatabase_main, key(82, QDate(2014, 1, 16), 50000), kOwn, one),
              QStringLiteral("Данный платеж уже внесен"));
}

TEST_F(Payments, TheWindowReadsOffTheScreenThreadAndKeepsAssignedPaymentsUntilRegistered)
{
    const int fine = addCase({.nom = 42, .datV = QDate(2013, 12, 1), .nomGod = 2013, .tipAdPr = QStringLiteral("Штраф"),
                              .summa = 1500, .datPost = QDate(2013, 12, 20)});
    Global.who_rab = kInspector;
    Global.id_raion = kOwn;
    TfrmFindKvit form;
    form.readFile(workbook(QStringLiteral("window.xlsx"),
                           {{91, QStringLiteral("15.01.2014"), QStringLiteral("1500"), QStringLiteral("7701000001"),
                             fineNumber(42, 2013)},
                            {92, QStringLiteral("16.01.2014"), QStringLiteral("1500")}}),
                  true);
    EXPECT_EQ(form.ComboBox2->currentIndex(), 2);
    EXPECT_EQ(form.GroupRegistry->title(), QStringLiteral("Платежи. Кол-во записей:2"));
    // The title and this report are checked straight after readFile, so the call returns when the
    // rows are stored and shown.
    EXPECT_EQ(messages().captioned(ui::MessageKind::Warning),
              QStringList{QStringLiteral("Отчет!: Записано платежей: 2, из них найдено по индексу: 1")});
    // Number and text colour are read through the grid's model: green for the payment found by its
    // index, red for the one without a case. The list is sorted, so the order of the rows does not
    // matter.
    const QAbstractItemModel* m = form.DBGrid1->model();
    QStringList looks;
    for (int r = 0; r < m->rowCount(); ++r)
        looks << m->index(r, 0).data().toString() + QLatin1Char(' ') +
                     m->index(r, 0).data(Qt::ForegroundRole).value<QColor>().name();
    looks.sort();
    EXPECT_EQ(looks, (QStringList{QStringLiteral("91 #008000"), QStringLiteral("92 #ff0000")}));
    // The unmatched payment: its candidate is the December fine.
    ASSERT_TRUE(form.logic().registry().locate(QStringLiteral("ID"), 92));
    // The payment has no index, so its fine is reached through the candidates: a fine of 1500
    // roubles resolved 27 days before the payment.
    form.logic().loadCandidates();
    ASSERT_EQ(form.logic().candidates().recordCount(), 1);
    EXPECT_EQ(form.logic().candidates().value(QStringLiteral("UNI")).toInt(), fine);
    form.resize(1280, 820);
    form.show();
    QApplication::processEvents();
    const QString dir = qEnvironmentVariable("KESTOR_SCREENSHOT_DIR", dir_.path());
    EXPECT_TRUE(ui::saveScreenshot(&form, QDir(dir).filePath(QStringLiteral("payments.png"))));
    // Joins the current payment to the current candidate, so both datasets have to stand on the
    // right row beforehand.
    EXPECT_EQ(form.logic().assign(), QString());
    // Two assigned payments keep the window open until they are registered.
    form.done(QDialog::Accepted);
    // The two are payment 91, matched by its index, and payment 92, just assigned by hand. Closing
    // is refused for both kinds alike until registerAll has run.
    EXPECT_EQ(spravki(), QStringList{QStringLiteral("Вы не зарегистрировали определеные платежи в базу в количестве:2")});
    EXPECT_TRUE(form.isVisible());
    const RegistrationReport r = form.logic().registerAll();
    EXPECT_EQ(r.written, 2);
    EXPECT_EQ(r.automatic, 1);
    form.done(QDialog::Accepted);
    EXPECT_FALSE(form.isVisible());
}

// ---------------------------------------------------------------- a matched payment and its case

const QString kKeptByPayment = QStringLiteral(
    "Данное ДАП НЕЛЬЗЯ удалить, т.к.\rс ним связано:\r Определенных платежей, не занесенных в базу: 1");
// assignPayment hands this text back as its result when the chosen case no longer exists; an empty
// result means success.
const QString kMatchedCaseGone =
    QStringLiteral("Дело, к которому определяется платеж, удалил другой пользователь. Запись не сохранена.");

// Starts each test with payment 777001 stored and free of any case, and gives the tests short
// views of its state and of the fines that hold it. The case can be deleted either through the
// card, which checks what it keeps, or past it by another user.
class PaymentCase : public Payments {
protected:
    // Has to agree with the row imported in SetUp in all four parts, the INN being the default of
    // Row; with one part different, the payment would not be found.
    const PaymentKey kPaid{777001, QDate(2014, 1, 15), QStringLiteral("7701000001"), db::Decimal(150000, 2)};

    void SetUp() override
    {
        // The base clears PLAT_TMP and has to run first, or it would delete the payment imported
        // next.
        Payments::SetUp();
        import(workbook(QStringLiteral("case.xlsx"), {{777001, QStringLiteral("15.01.2014"), QStringLiteral("1500")}}));
    }
    // A fine the card may still delete (a case of this week).
    int addFine(int nom)
    {
        // Today is read once, so the date and the year cannot disagree when the test runs across
        // midnight.
        const QDate today = QDate::currentDate();
        return addCase({.nom = nom, .datV = today, .nomGod = today.year(), .tipAdPr = QStringLiteral("Штраф"),
                        .summa = 1500, .datPost = today});
    }
    // Gives 1 while the case is there and 0 once it is gone. The case is picked by department and
    // number together.
    qint64 caseStored(int uni)
    {
        return testing_support::seenElsewhere(dm(), QStringLiteral("select count(*) from OB_ADMPR where ID_RAION=:R and "
                                                                   "UNI=:U"),
                                              {{QStringLiteral("R"), kOwn}, {QStringLiteral("U"), uni}})
            .toLongLong();
    }
    // Another user's deletion through no card: nothing asks what the case keeps.
    void deleteCaseElsewhere(int uni)
    {
        testing_support::writtenElsewhere(dm(), {QStringLiteral("delete from OB_ADMPR where ID_RAION=:R and UNI=:U")},
                                          {{QStringLiteral("R"), kOwn}, {QStringLiteral("U"), uni}});
    }
    // The payment as stored: "UNI DEF", "-" for nothing.
    QString payment()
    {
        // The payment's state in one text: "- -" is unmatched, "7 -" is matched to case 7 and
        // waiting, "7 Y" is registered. coalesce is needed because a null would turn the whole
        // text null.
        return value(QStringLiteral("select coalesce(cast(UNI as varchar(12)), '-') || ' ' || coalesce(DEF, '-') "
                                    "from PLAT_TMP where ID=777001"))
            .toString();
    }
    // The fines that carry the payment's number in any slot.
    QList<int> finesHoldingIt()
    {
        // An empty list means that the payment is written nowhere; two entries would mean that it
        // was written into two fines.
        QList<int> out;
        db::Statement q(dm().IBDatabase_main, dm().IBTransaction1,
                        QStringLiteral("select UNI from OB_ADMPR where N_PLAT='777001' or N_PLAT_2='777001' or "
                                       "N_PLAT_3='777001' order by UNI"));
        for (q.execute(); !q.eof(); q.next())
            out << q.value(0).toInt();
        q.close();
        return out;
    }
};

// Matched, the payment keeps its case; a case another user deleted all the
// same gets nothing at the registration and the payment waits to be matched
// again; registered, it keeps its case no longer.
TEST_F(PaymentCase, AMatchedPaymentKeepsItsCaseUntilRegisteredAndIsNeverRegisteredIntoAGoneCase)
{
    db::Database& db = dm().IBDatabase_main;
    const int fine = addFine(42);
    const int other = addFine(43);
    ASSERT_EQ(assignPayment(db, kPaid, kOwn, fine), QString());
    EXPECT_EQ(payment(), QString::number(fine) + QStringLiteral(" -"));

    auto card = on(fine);
    EXPECT_EQ(card->deleteCase(), AdmCaseLogic::Deleted::Nothing);
    // The refusal comes before any question: the list of questions is empty, so the user is not
    // asked to confirm something that cannot be done.
    EXPECT_EQ(spravki(), QStringList{kKeptByPayment});
    EXPECT_TRUE(questions().isEmpty());
    EXPECT_EQ(caseStored(fine), 1);

    deleteCaseElsewhere(fine);
    // The refusal just checked is dropped, so that the messages looked at later are new ones.
    messages().said.clear();
    const RegistrationReport r = registerPayments(db);
    EXPECT_EQ(r.written, 0);
    EXPECT_EQ(r.lines, QStringList{QStringLiteral(" Платеж № 777001 не внесен: дело, к которому он определен, удалено. "
                                                  "Определите платеж заново")});
    EXPECT_EQ(r.text(), r.lines.first());
    // The payment still points to the deleted case and is not marked, so it goes on counting as
    // unregistered. That is what keeps it from being lost.
    EXPECT_EQ(payment(), QString::number(fine) + QStringLiteral(" -"));
    EXPECT_EQ(finesHoldingIt(), QList<int>{});
    EXPECT_EQ(unregisteredCount(db), 1);
    // Registered again, it is said again: nothing marks it by the way.
    EXPECT_EQ(registerPayments(db).lines, r.lines);
    EXPECT_EQ(unregisteredCount(db), 1);

    // Matched again, it is written into the other fine.
    EXPECT_EQ(assignPayment(db, kPaid, kOwn, other), QString());
    const RegistrationReport again = registerPayments(db);
    EXPECT_EQ(again.written, 1);
    EXPECT_EQ(again.lines, QStringList{});
    EXPECT_EQ(payment(), QString::number(other) + QStringLiteral(" Y"));
    EXPECT_EQ(finesHoldingIt(), QList<int>{other});

    // Registered, it stays as the record of the treasury file and keeps nothing.
    auto otherCard = on(other);
    // This time the payment does not stand in the way and the card gets as far as asking, so
    // answers are prepared: yes, then no.
    answer({true, false});
    EXPECT_EQ(otherCard->deleteCase(), AdmCaseLogic::Deleted::LastDeletedClose);
    EXPECT_EQ(spravki().filter(QStringLiteral("НЕЛЬЗЯ")), QStringList{});
    EXPECT_EQ(caseStored(other), 0);
    // Deleting the case leaves the payment's row as it was, so its UNI now names a case that is
    // gone.
    EXPECT_EQ(payment(), QString::number(other) + QStringLiteral(" Y"));
}

// A payment matched by another user while "Удалить запись?" is up keeps the
// case: the deletion counts again under the case's lock, and nothing of the
// case goes.
TEST_F(PaymentCase, APaymentMatchedWhileTheDeletionIsAskedKeepsTheCase)
{
    const int fine = addFine(42);
    addDependants(fine);
    // Counted before the attempt, so that the same number afterwards shows the refused deletion
    // took none of the dependent rows.
    const qint64 before = dependants(fine);
    auto card = on(fine);
    answer({true});
    // Runs while the question is on the screen. The first check has found nothing by then, so the
    // refusal can come only from the second count made after the answer.
    messages().whileAsked = [&] {
        testing_support::writtenElsewhere(
            dm(), {QStringLiteral("update PLAT_TMP set ID_RAION=:R, UNI=:U where ID=777001")},
            {{QStringLiteral("R"), kOwn}, {QStringLiteral("U"), fine}});
    };
    EXPECT_EQ(card->deleteCase(), AdmCaseLogic::Deleted::Nothing);
    EXPECT_EQ(questions(), QStringList{QStringLiteral("Удалить запись?")});
    EXPECT_EQ(spravki(), QStringList{kKeptByPayment});
    EXPECT_EQ(caseStored(fine), 1);
    EXPECT_EQ(dependants(fine), before);
    // The card still stands on the case it was asked to delete.
    EXPECT_EQ(card->cases().value(QStringLiteral("UNI")).toInt(), fine);
}

// A fine whose case another user deleted while the candidates were shown is
// not matched: the user is told, and nothing is stored.
TEST_F(PaymentCase, MatchingToACaseAnotherUserDeletedIsRefusedAndStoresNothing)
{
    db::Database& db = dm().IBDatabase_main;
    const int fine = addFine(42);
    // The case goes after it was created as a possible match and before the payment is assigned,
    // as when the user looks at an old list of candidates.
    deleteCaseElsewhere(fine);
    EXPECT_EQ(assignPayment(db, kPaid, kOwn, fine), kMatchedCaseGone);
    EXPECT_EQ(payment(), QStringLiteral("- -"));
    // The payment has no case, so it does not count as waiting for registration and the report is
    // the plain "Готово".
    EXPECT_EQ(unregisteredCount(db), 0);
    const RegistrationReport r = registerPayments(db);
    EXPECT_EQ(r.text(), QStringLiteral("Готово"));
}

// Registration meets another user's write in progress on the fine's case: it
// waits a few moments, then refuses with the lock conflict, storing nothing,
// instead of waiting for as long as the other write stays open; once that
// write is over the payment is registered.
TEST_F(PaymentCase, RegistrationWaitsForAnotherUsersWriteOnTheCaseOnlyAFewMoments)
{
    db::Database& db = dm().IBDatabase_main;
    // Kept short against the two minutes the other write may last, so a registration that waited
    // for the other user would be plain to see.
    db.setOwnerLockWait(300);
    const int fine = addFine(43);
    EXPECT_EQ(assignPayment(db, kPaid, kOwn, fine), QString());
    {
        // Held far longer than the wait, unless released.
        testing_support::WrittenElsewhereInProgress held(
            dm(), {QStringLiteral("update OB_ADMPR set NOM=NOM where ID_RAION=:R and UNI=:U")},
            {{QStringLiteral("R"), kOwn}, {QStringLiteral("U"), fine}}, std::chrono::minutes(2));
        try {
            registerPayments(db);
            // Reached only if registerPayments returns normally. The test wants a db::Error with
            // the failure LockConflict, so a different failure is reported as well.
            ADD_FAILURE() << "registered under another user's write";
        } catch (const db::Error& e) {
            EXPECT_EQ(e.failure(), db::Failure::LockConflict) << e.message().toStdString();
        }
        // Looked at while the other write is still open: the refused registration has left the
        // payment matched and unmarked.
        EXPECT_EQ(payment(), QString::number(fine) + QStringLiteral(" -"));
        held.release();
    }
    // Asks OB_ADMPR, the table the other user was writing to, and so comes after the release. No
    // slot was filled by the refused attempt.
    EXPECT_EQ(finesHoldingIt(), QList<int>{});
    // The same call succeeds with nothing repaired in between, so the refusal left no trace that
    // blocks a second try, and the payment ends up in one fine.
    const RegistrationReport r = registerPayments(db);
    EXPECT_EQ(r.written, 1);
    EXPECT_EQ(payment(), QString::number(fine) + QStringLiteral(" Y"));
    EXPECT_EQ(finesHoldingIt(), QList<int>{fine});
}

} // namespace
