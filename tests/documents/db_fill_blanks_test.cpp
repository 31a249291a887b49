// The demonstration system blanks filled from the demonstration records:
// every token replaced, the lists in their tables, the texts as the forms
// need them, and the print path of the record forms handing its blank to the
// filler.
#include "documents/datamodule3.h"
#include "documents/print.h"
#include "schema/schema.h"
#include "shell/login.h"
#include "tests/documents/fill_fixture.h"

#include <QRegularExpression>
#include <algorithm>
#include <functional>

using namespace fill_tests;

namespace {

// Adds nothing to FillFixture. GoogleTest takes the suite name from the class, so these tests run
// as FillBlanks.*, while the helpers they call (fill, sql, the record openers) and the opened_ and
// work_ members are inherited.
class FillBlanks : public FillFixture {};

// Compared with a whole cell of the title sheet and with parts of the order and the act, so it
// must match the demonstration record character for character, spaces included.
const QString kSchool = QStringLiteral("Муниципальное бюджетное общеобразовательное учреждение муниципального "
                                       "образования город Краснодар средняя общеобразовательная школа № 47");
const QString kKindergarten = QStringLiteral("Муниципальное автономное дошкольное образовательное учреждение "
                                             "муниципального образования город Краснодар \"Детский сад "
                                             "общеразвивающего вида № 201\"");

// Checks the blanks twice: first as files, where each must open and have the table and tokens the
// filler relies on, then as rows of BLANC, which must agree in number with schema::systemBlanks().
TEST_F(FillBlanks, TheDemoDocumentsDatabaseShipsTheSystemBlanksWithTheirTables)
{
    // The figures are lower bounds, so a blank may gain columns or tokens without a change here.
    // Losing one below the bound fails the test.
    struct Layout {
        const char* kind;
        int table;      // the table the filler writes, 0 for none
        int minColumns; // of that table
        int minTokens;  // distinct tokens the blank holds
    };
    // Needs one entry for each system blank that has a kind. Adding such a blank to the schema
    // fails the count check below until it is listed here. A minTokens of 0 asks only that the
    // file opens.
    const Layout layouts[] = {
        {"rasp", 4, 2, 45},      {"rasp_go", 4, 2, 45},  {"rasp_chs", 4, 2, 45}, {"act", 2, 4, 38},
        {"act_go", 2, 4, 38},    {"act_chs", 2, 4, 38},  {"predp", 6, 5, 38},    {"predp_go", 6, 5, 38},
        {"predp_chs", 6, 5, 38}, {"forma13", 0, 0, 35},
        // The documents of an administrative case (their own tokens are tested with the cases).
        {"opred_vozbug", 0, 0, 7},       {"protocol_na_ul", 3, 2, 7},     {"protocol_na_fl", 4, 2, 7},
        {"postanovl_nakaz_ul", 3, 1, 7}, {"postanovl_nakaz_fl", 3, 1, 7}, {"postanovl_prd_ul", 0, 0, 7},
        {"postanovl_prd_fl", 0, 0, 7},   {"admpr_kvitan", 0, 0, 0},
        {"izv_syd_pr_ul", 0, 0, 0},      {"izv_syd_pr_fl", 0, 0, 0},      {"uvedomlenie", 0, 0, 0},
        {"opred_istreb", 0, 0, 7},       {"opred_naznach_time", 0, 0, 7}, {"opred_pered", 0, 0, 7},
        {"opred_ekspert", 0, 0, 7},      {"prot_pered_pod", 0, 0, 7},     {"dap_otkaz", 0, 0, 7},
        {"protocol_vp_ul", 4, 2, 7},     {"protocol_vp_fl", 4, 2, 7},     {"predstavlen", 3, 3, 7},
    };
    // The blanks chosen by kind are documents; the report blanks (by code) are workbooks.
    const auto documents = std::count_if(schema::systemBlanks().begin(), schema::systemBlanks().end(),
                                         [](const schema::SystemBlank& b) { return !b.kind.isEmpty(); });
    // Compares numbers, not names. A mistyped kind keeps the count right and is caught inside the
    // loop, when its data is looked up.
    ASSERT_EQ(size_t(documents), std::size(layouts));
    for (const Layout& l : layouts) {
        SCOPED_TRACE(l.kind);
        const QString kind = QString::fromLatin1(l.kind);
        const QByteArray data = systemBlank(kind);
        ASSERT_FALSE(data.isEmpty());
        // The bytes the fixture hands to the tests must be exactly the schema's own, or the checks
        // below would describe a different file from the one the schema supplies.
        EXPECT_EQ(data, schema::systemBlankData(kind));
        office::Docx d;
        QString error;
        ASSERT_TRUE(d.openData(data, &error)) << error.toStdString();
        // The tokens found are printed on failure, so a missing one can be read from the log
        // instead of opening the blank.
        EXPECT_GE(tokensIn(allText(d)).size(), l.minTokens) << tokensIn(allText(d)).join(' ').toStdString();
        // Table numbers start at 1, which leaves 0 free to mean no table. The existence of the
        // table is asserted before its columns are counted, because a column count has no meaning
        // for a table that is not there.
        if (l.table) {
            ASSERT_GE(d.tableCount(), l.table);
            EXPECT_GE(d.columnCount(l.table), l.minColumns);
        }
    }
    // The rows as the blank selection and the designer need them.
    db::inTransaction(dm1_->IBDatabase_blanc, db::ReadCommitted | db::RecVersion | db::NoWait, [&](db::Transaction& t) {
        // One query covers the whole set of rows with ID_RAION=0. The distinct count skips nulls,
        // so rows without a TYPE_DOC do not add to it. The sum counts rows that lack a NAME or
        // carry a FAM, and must come to 0.
        db::Statement st(dm1_->IBDatabase_blanc, t,
                         QStringLiteral("select count(*), count(distinct TYPE_DOC), min(RAS), max(RAS), "
                                        "sum(case when NAME is null or FAM is not null then 1 else 0 end) "
                                        "from BLANC where ID_RAION=0"));
        st.execute();
        // Every system blank, the case documents and the journal printouts included.
        EXPECT_EQ(st.value(0).toInt(), int(schema::systemBlanks().size()));
        // As many different TYPE_DOC values as there are blanks with a kind: two documents sharing
        // one value would bring the count below that number.
        EXPECT_EQ(st.value(1).toInt(), int(documents));
        // The least and greatest extension are compared as strings, and ".docx" sorts before
        // ".xlsx". Together the two checks show that both formats are present and that no
        // extension sorts outside them.
        EXPECT_EQ(st.value(2).toString(), QStringLiteral(".docx"));
        EXPECT_EQ(st.value(3).toString(), QStringLiteral(".xlsx"));
        EXPECT_EQ(st.value(4).toInt(), 0);
        st.close();
    });
}

TEST_F(FillBlanks, EveryDemoBlankIsFilledWithoutATokenLeft)
{
    // The blank names the file and the kind names the family it is filled as, so "rasp_go" is
    // filled with kind "rasp". The source is a function so that a record is opened only when its
    // case runs.
    struct Case {
        const char* blank;
        const char* kind;
        std::function<db::DataSource&()> source;
    };
    // The return type is spelled out in each lambda because without it the type would be deduced
    // as a value, not a reference, and the filler needs the fixture's own data source.
    const Case cases[] = {
        {"rasp", "rasp", [&]() -> db::DataSource& { return inspectionRecord(); }},
        {"rasp_go", "rasp", [&]() -> db::DataSource& { return inspectionRecord(); }},
        {"rasp_chs", "rasp", [&]() -> db::DataSource& { return inspectionRecord(); }},
        {"act", "act", [&]() -> db::DataSource& { return actRecord(); }},
        {"act_go", "act", [&]() -> db::DataSource& { return actRecord(); }},
        {"act_chs", "act", [&]() -> db::DataSource& { return actRecord(); }},
        {"predp", "predp", [&]() -> db::DataSource& { return prescriptionRecord(); }},
        {"predp_go", "predp", [&]() -> db::DataSource& { return prescriptionRecord(); }},
        {"predp_chs", "predp", [&]() -> db::DataSource& { return prescriptionRecord(); }},
        {"forma13", "forma13", [&]() -> db::DataSource& { return objectRecord(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.blank);
        // The list of opened files grows with every fill. Without clearing it, the size check
        // below would hold for the first blank and fail for the second.
        opened_.clear();
        const Result r = fill(QString::fromLatin1(c.blank), &c.source(), QString::fromLatin1(c.kind));
        EXPECT_TRUE(r.returned);
        // Comparing with an empty list instead of testing for emptiness makes a failure show which
        // tokens were left.
        EXPECT_EQ(tokensIn(r.text), QStringList());
        // Shown once, from the blank's own file.
        ASSERT_EQ(opened_.size(), 1);
        EXPECT_EQ(opened_[0], work_ + QLatin1Char('/') + QString::fromLatin1(c.blank) + QStringLiteral(".docx"));
        // Every blank carries the department and the territorial body.
        EXPECT_TRUE(r.text.contains(QStringLiteral("Главное управление ЗЕМК России по Краснодарскому краю")));
        EXPECT_TRUE(r.text.contains(QStringLiteral("(861) 262-45-18")));
    }
    // Checked once after the loop, so a message raised by any of the ten fills fails the test.
    EXPECT_EQ(warnings(), QStringList());
    EXPECT_EQ(errors(), QStringList());
}

// Follows one act from its record to the printed document: the violation rows cell by cell, then
// the phrases around them, then the signature table.
TEST_F(FillBlanks, TheActsViolationsLandInItsTableRows)
{
    Result r = fill(QStringLiteral("act"), &actRecord(), QStringLiteral("act"));
    ASSERT_TRUE(r.returned);
    // Two header rows, then one row per violation in NUM_PP order.
    ASSERT_EQ(r.doc.rowCount(2), 5);
    EXPECT_EQ(column(r.doc, 2, 1, 3), QStringList({"1", "2", "3"}));
    // The place of a violation follows its description in brackets with no space between them. The
    // third violation has no place, and so must end without brackets.
    EXPECT_EQ(column(r.doc, 2, 2, 3),
              QStringList({"Загромождены пути эвакуации(коридор 2-го этажа)",
                           "Отсутствует знак пожарной безопасности «Выход»(над дверью спортзала)",
                           "Не проведена проверка работоспособности внутреннего противопожарного водопровода"}));
    EXPECT_EQ(column(r.doc, 2, 3, 3),
              QStringList({"п. 36 Правил противопожарного режима", "п. 43 Правил противопожарного режима",
                           "п. 55 Правил противопожарного режима"}));
    // The arguments of column() are the table, the column and the first row to read. Starting at
    // row 3 skips both header rows.
    EXPECT_EQ(column(r.doc, 2, 4, 3), QStringList({"Директор", "Директор", "Заместитель директора по АХЧ"}));
    // The header rows are untouched.
    QString head;
    // The second header row holds the column numbers, so its fourth cell reads "4". If the filler
    // started one row too early, this cell would hold a responsible person instead.
    r.doc.cellText(2, 2, 4, &head);
    EXPECT_EQ(head, QStringLiteral("4"));

    // The table is the act's only list: no item printed a second time below it.
    for (const QString& v : {QStringLiteral("Загромождены пути эвакуации"),
                             QStringLiteral("Отсутствует знак пожарной безопасности «Выход»"),
                             QStringLiteral("Не проведена проверка работоспособности")})
        EXPECT_EQ(r.text.count(v), 1) << v.toStdString() << "\n" << r.text.toStdString();
    EXPECT_FALSE(r.text.contains(QStringLiteral("Перечень выявленных нарушений")));

    // Dates are expected in two forms, in words without a leading zero («7» марта) and in figures
    // with one (07.03.2014). The line break after the director's telephone is part of the expected
    // text: it proves that nothing is printed after the number.
    const QStringList expected = {
        QStringLiteral("«11» марта 2014 г."),
        QStringLiteral("№ 17"),
        QStringLiteral("По адресу/адресам: г.Краснодар, ул. 40-летия победы 92"),
        QStringLiteral("от 03.03.2014 № 17 о проведении плановой, выездной проверки"),
        QStringLiteral("была проведена плановая проверка в отношении: ") + kSchool
            + QStringLiteral("(Здание МБОУ СОШ № 47 (основной корпус))"),
        QStringLiteral("ИНН 2311047125, ОГРН 1022301823455"),
        QStringLiteral("с «7» марта 2014 г. по «11» марта 2014 г. (с 07.03.2014 по 11.03.2014)"),
        QStringLiteral("2 рабочих дня / 16 ч."),
        QStringLiteral("ознакомлен(ы): Директор Кравченко Елена Михайловна, тел. (861) 252-14-47\n"),
        QStringLiteral("05.03.2014 № 7-15-2014"),
        QStringLiteral("проводившее проверку:  Государственный инспектор Петренко Андрей Викторович, "
                       "Государственный инспектор Шевченко Ольга Игоревна"),
        QStringLiteral("экспертные организации: эксперты не привлекаются"),
        QStringLiteral("Акт составлен 11.03.2014."),
        QStringLiteral("Старший инспектор"),
        QStringLiteral("Петренко Андрей Викторович"),
    };
    for (const QString& e : expected)
        EXPECT_TRUE(r.text.contains(e)) << e.toStdString();
    EXPECT_FALSE(r.text.contains(QStringLiteral("Чужой"))); // another record's expert

    // The inspector signs once: position, the line to sign on, full name.
    const auto tables = printedTables(r.doc);
    // This list is a plain vector indexed from 0, so tables[2] is the third printed table, while
    // r.doc counts tables from 1. Both sizes are asserted first because the lines below index
    // without a check.
    ASSERT_GE(tables.size(), size_t(3));
    ASSERT_EQ(tables[2].size(), size_t(1));
    // Only the first and last cells are compared, which leaves the blank free to lay out the
    // signing line between them as it likes.
    EXPECT_EQ(tables[2][0].front().text, QStringLiteral("Старший инспектор"));
    EXPECT_EQ(tables[2][0].back().text, QStringLiteral("Петренко Андрей Викторович"));
    // The short form of the name would mean a second signature beside the full one.
    EXPECT_FALSE(r.text.contains(QStringLiteral("Петренко А.В."))) << r.text.toStdString();
}

// Uses the civil defence variant, whose table has the same place and columns as in the other
// prescription blanks.
TEST_F(FillBlanks, ThePrescriptionsItemsAndDeadlinesLandInItsTable)
{
    const Result r = fill(QStringLiteral("predp_go"), &prescriptionRecord(), QStringLiteral("predp"));
    ASSERT_TRUE(r.returned);
    // Two header rows and two items: the prescription lists its own items, not the act's three
    // violations.
    ASSERT_EQ(r.doc.rowCount(6), 4);
    EXPECT_EQ(column(r.doc, 6, 1, 3), QStringList({"1", "2"}));
    EXPECT_EQ(column(r.doc, 6, 2, 3), QStringList({"Освободить пути эвакуации",
                                                   "Установить знак пожарной безопасности «Выход»(над дверью спортзала)"}));
    EXPECT_EQ(column(r.doc, 6, 3, 3),
              QStringList({"п. 36 Правил противопожарного режима", "п. 43 Правил противопожарного режима"}));
    EXPECT_EQ(column(r.doc, 6, 4, 3), QStringList({"01.09.2014", "01.09.2014"}));
    // The last column is expected empty in both rows, so the filler must not write into it.
    EXPECT_EQ(column(r.doc, 6, 5, 3), QStringList({"", ""}));

    // The deadline (01.09.2014) and the check of its fulfilment (02.09.2014) are different dates,
    // so tokens swapped between the two sentences would be noticed.
    const QStringList expected = {
        QStringLiteral("ПРЕДПИСАНИЕ № 17/1/1"),
        QStringLiteral("Директору МБОУ СОШ № 47 Кравченко Е.М."),
        QStringLiteral("«11» марта 2014 г."),
        QStringLiteral("Срок исполнения предписания: «1» сентября 2014 г. (01.09.2014)"),
        QStringLiteral("Проверка исполнения назначена на «2» сентября 2014 г. (02.09.2014)"),
        // A three-character object code: the object of COD_IDENT.
        QStringLiteral("Здание МБОУ СОШ № 47 (основной корпус)"),
        QStringLiteral("в ходе плановой, выездной проверки"),
        // The inspector of FAM signs; the one of INSPEK finds his tokens filled already.
        QStringLiteral("инспектор Петренко А.В."),
        QStringLiteral("гражданской обороны"),
    };
    for (const QString& e : expected)
        EXPECT_TRUE(r.text.contains(e)) << e.toStdString();
}

// The act's violations and the prescription's items stand under the
// table's headings, one plain row each and nowhere else, in every
// supervision's blank.
TEST_F(FillBlanks, TheListsOfActsAndPrescriptionsStandUnderTheirHeadingsInPlainRows)
{
    // The flag act selects the record, the kind, the table number and the expected number of rows
    // together, so these stay matched for each blank.
    struct Case {
        const char* blank;
        bool act;
    };
    const Case cases[] = {{"act", true},    {"act_go", true},    {"act_chs", true},
                          {"predp", false}, {"predp_go", false}, {"predp_chs", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.blank);
        // Acts keep their list in table 2 and prescriptions in table 6, the same numbers as in the
        // layout list of the first test. Moving a table in a blank means changing both places.
        const int table = c.act ? 2 : 6;
        Result r = c.act ? fill(QString::fromLatin1(c.blank), &actRecord(), QStringLiteral("act"))
                         : fill(QString::fromLatin1(c.blank), &prescriptionRecord(), QStringLiteral("predp"));
        ASSERT_TRUE(r.returned);
        // value(0) gives an empty string when the row has no cells, so a missing row is reported
        // as a mismatch instead of breaking the run.
        EXPECT_EQ(printedRowTexts(r.doc, table, 1).value(0), QStringLiteral("№ п/п"));
        EXPECT_EQ(printedRowTexts(r.doc, table, 2).value(0), QStringLiteral("1"));
        // The list starts at row 3, below the heading and the column numbers, and has 3 rows for
        // an act or 2 for a prescription.
        expectPlainListRows(r.doc, table, 3, c.act ? 3 : 2);
        // Listed there only.
        EXPECT_EQ(r.text.count(c.act ? QStringLiteral("Загромождены пути эвакуации")
                                     : QStringLiteral("Освободить пути эвакуации")),
                  1)
            << r.text.toStdString();
    }
}

TEST_F(FillBlanks, APrescriptionForAPartOfTheObjectPrintsThatPart)
{
    // The seven-character code names a part of the object itself, unlike the short code in the
    // demonstration record, which leads to the object of COD_IDENT. The update has to come before
    // the record is opened, so that the fill sees the new code.
    sql(QStringLiteral("update OB_PREDP set COD_IDENT_OBJCT='1721002' where ID_RAION=:R and UNI=:U"),
        {{QStringLiteral("R"), kRaion}, {QStringLiteral("U"), kPrescription}});
    const Result r = fill(QStringLiteral("predp"), &prescriptionRecord(), QStringLiteral("predp"));
    EXPECT_TRUE(r.text.contains(QStringLiteral("Здание начальной школы МБОУ СОШ № 47")));
    // The part must replace the main building's name, not be added to it.
    EXPECT_FALSE(r.text.contains(QStringLiteral("основной корпус")));
}

// The document.xml of a filled file / of a blank.
QString documentXml(const QString& path)
{
    // Reads the raw XML because underlining is lost in the plain text of the other checks. A
    // failure is reported with EXPECT since GoogleTest's ASSERT macros cannot be used in a
    // function that returns a value.
    office::Package p;
    QString error;
    EXPECT_TRUE(p.open(path, &error)) << error.toStdString();
    return QString::fromUtf8(p.read(QStringLiteral("word/document.xml")));
}
// The same for a blank held in memory, so that a blank and its filled file can be compared by one
// method.
QString documentXml(const QByteArray& docx)
{
    office::Package p;
    QString error;
    EXPECT_TRUE(p.openData(docx, &error)) << error.toStdString();
    return QString::fromUtf8(p.read(QStringLiteral("word/document.xml")));
}

// The text of the first underlined run of a document.xml.
QString firstUnderlined(const QString& xml)
{
    // Built once and kept between calls. The pattern allows spaces before the closing slash, as
    // XML does.
    static const QRegularExpression underline(QStringLiteral("<w:u w:val=\"single\"\\s*/>"));
    // No single underline gives an empty string, which the order test uses to show that the blank
    // starts without one.
    const qsizetype u = xml.indexOf(underline);
    if (u < 0)
        return {};
    // The text is the first w:t element after the underline property, since a run's properties
    // stand before its text. Searching on to the next closing bracket skips attributes such as
    // xml:space, so the result begins at the first character of the text itself.
    const qsizetype t = xml.indexOf(QStringLiteral("<w:t"), u);
    const qsizetype start = xml.indexOf(QLatin1Char('>'), t) + 1;
    return xml.mid(start, xml.indexOf(QStringLiteral("</w:t>"), start) - start);
}

TEST_F(FillBlanks, TheOrderOfAPlannedInspection)
{
    const QString blankXml = documentXml(systemBlank(QStringLiteral("rasp")));
    // The blank must already hold the word and have nothing underlined. Otherwise an underline
    // found after filling could have been there from the start and would prove nothing about the
    // filler.
    ASSERT_TRUE(blankXml.contains(QStringLiteral("соблюдение")));
    ASSERT_TRUE(firstUnderlined(blankXml).isEmpty());
    const Result r = fill(QStringLiteral("rasp"), &inspectionRecord(), QStringLiteral("rasp"));
    ASSERT_TRUE(r.returned);
    // The planned subject is underlined.
    EXPECT_TRUE(firstUnderlined(documentXml(work_ + QStringLiteral("/rasp.docx"))).startsWith(QStringLiteral("соблюдение")));

    const QString school = kSchool;
    // The inspection covers two objects: their names are joined with "; " and both addresses are
    // expected. The last working day (10.03.2014) and the latest end date (11.03.2014) are
    // separate values and must not be merged.
    const QStringList expected = {
        QStringLiteral("о проведении плановой, выездной проверки"),
        QStringLiteral("от «3» марта 2014 г."),
        QStringLiteral("№ 17"),
        school + QStringLiteral("; ") + kKindergarten,
        QStringLiteral("г.Краснодар, ул. 40-летия победы 92"),
        QStringLiteral("г.Краснодар, ул. Сормовская 195"),
        QStringLiteral(" Старший инспектор Петренко Андрей Викторович, Инспектор Шевченко Ольга Игоревна"),
        QStringLiteral("в рамках контроля за соблюдением требований пожарной безопасности."),
        QStringLiteral("с целью выполнения ежегодного плана проведения плановых проверок, размещенного на официальных "
                       "сайтах: Генеральной прокуратуры Российской Федерации и ЗЕМК России, в сети \"Интернет\"."),
        QStringLiteral("Задачами настоящей проверки являются: контроль соблюдения  требований."),
        QStringLiteral("2 рабочих дня (не более 16 ч.)"),
        QStringLiteral("приступить с «7» марта 2014 г. (07.03.2014)"),
        QStringLiteral("не позднее «11» марта 2014 г. (11.03.2014)"),
        // Two working days from a Friday end on the Monday.
        QStringLiteral("последний рабочий день проверки «10» марта 2014 г. (10.03.2014)"),
        QStringLiteral("До заинтересованных лиц доведено следующим способом"),
        QStringLiteral("решение от «5» марта 2014 г. (05.03.2014) № 7-15-2014"),
        QStringLiteral("совместно с: Госжилинспекцией края."),
        QStringLiteral("Бондаренко Виктор Александрович"),
        QStringLiteral("Краснодарского городского округа"),
        QStringLiteral("Государственный инспектор г. Краснодара по пожарному надзору Старший инспектор Петренко Андрей "
                       "Викторович (Петренко А.В.)"),
    };
    for (const QString& e : expected)
        EXPECT_TRUE(r.text.contains(e)) << e.toStdString();
}

TEST_F(FillBlanks, TheOrderOfAControlInspectionNamesThePrescription)
{
    // text1 is the basis of the inspection and text3 its purpose. In the first case they name
    // different subjects, civil defence and fire safety, so one wording cannot be reused for the
    // other.
    struct Case {
        QVariant prescription;
        const char* text1;
        const char* text3;
    };
    // With a prescription both its number and date are printed. With a null one the sentences turn
    // general, and no number sign, date or "от" may be left behind.
    const Case cases[] = {
        {kOldPrescription,
         "в рамках контроля за исполнением предписания ГПН №5/1/1 об устранении нарушений обязательных требований "
         "в области гражданской обороны.",
         "с целью контроля за исполнением предписания ГПН №5/1/1 от 04.10.2013г об устранении нарушений требований "
         "пожарной безопасности"},
        {QVariant(),
         "в рамках контроля за исполнением предписаний ГПН об устранении нарушений обязательных требований в "
         "области гражданской обороны.",
         "с целью контроля за исполнением предписания ГПН об устранении нарушений"},
    };
    for (const Case& c : cases) {
        // TIP_P=2 turns the planned inspection into one that controls a prescription. The second
        // pass overwrites the reference of the first with null, so the cases need no clean-up
        // between them.
        sql(QStringLiteral("update PROV_OB set TIP_P=2, TYP_NADZOR=2, UNI_PREDP=:P where ID_RAION=:R and UNI=:U"),
            {{QStringLiteral("P"), c.prescription}, {QStringLiteral("R"), kRaion}, {QStringLiteral("U"), kInspection}});
        const Result r = fill(QStringLiteral("rasp_go"), &inspectionRecord(), QStringLiteral("rasp"));
        EXPECT_TRUE(r.text.contains(QString::fromUtf8(c.text1))) << r.text.toStdString();
        EXPECT_TRUE(r.text.contains(QString::fromUtf8(c.text3)));
        EXPECT_TRUE(r.text.contains(QStringLiteral("о проведении внеплановой, выездной проверки")));
        // This sentence is expected in the order of a planned inspection and must disappear here.
        EXPECT_FALSE(r.text.contains(QStringLiteral("До заинтересованных лиц")));
        // The underline moves with the type of inspection: "соблюдение" for the planned one,
        // "выполнение предписаний" for this one.
        EXPECT_TRUE(firstUnderlined(documentXml(work_ + QStringLiteral("/rasp_go.docx")))
                        .startsWith(QStringLiteral("выполнение предписаний")));
    }
}

TEST_F(FillBlanks, TheActOfAControlInspectionNamesTheUnfulfilledPrescription)
{
    sql(QStringLiteral("update PROV_OB set TIP_P=2, UNI_PREDP=:P where ID_RAION=:R and UNI=:U"),
        {{QStringLiteral("P"), kOldPrescription}, {QStringLiteral("R"), kRaion}, {QStringLiteral("U"), kInspection}});
    struct Case {
        int tipO;
        int violations;
        QVariant prescription; // the one the inspection controls
        const char* expected;
    };
    // A prescription not named (not looked for, or not found) leaves no line
    // of what its requirements were.
    const Case cases[] = {
        {2, 3, kOldPrescription,
         "выявлены факты невыполнения предписаний органа государственного пожарного надзора: предписание № 5/1/1 "
         "от 04.10.2013 об устранении нарушений требований пожарной безопасности"},
        {1, 3, kOldPrescription, "\n \n"},
        {2, 3, 987654, "\n \n"},
        {2, 0, kOldPrescription, "\n \n"},
    };
    for (const Case& c : cases) {
        // Set again for every case, because the third one points the inspection at a number
        // without a record and the fourth needs the real one back.
        sql(QStringLiteral("update PROV_OB set UNI_PREDP=:P where ID_RAION=:R and UNI=:U"),
            {{QStringLiteral("P"), c.prescription}, {QStringLiteral("R"), kRaion}, {QStringLiteral("U"), kInspection}});
        sql(QStringLiteral("update OB_ACT set TIP_O=:T, KOL_M=:K where ID_RAION=:R and UNI=:U"),
            {{QStringLiteral("T"), c.tipO}, {QStringLiteral("K"), c.violations}, {QStringLiteral("R"), kRaion},
             {QStringLiteral("U"), kAct}});
        const Result r = fill(QStringLiteral("act"), &actRecord(), QStringLiteral("act"));
        EXPECT_TRUE(r.text.contains(QString::fromUtf8(c.expected))) << c.tipO << " " << c.violations;
        // The expected text doubles as the switch: one that starts with a line break stands for
        // the omitted sentence and asks for 0 occurrences, the other asks for exactly 1. This also
        // catches a sentence printed without its prescription.
        EXPECT_EQ(r.text.count(QStringLiteral("об устранении нарушений требований пожарной безопасности")),
                  c.expected[0] == '\n' ? 0 : 1)
            << r.text.toStdString();
        EXPECT_TRUE(r.text.contains(QStringLiteral("о проведении внеплановой, выездной проверки")));
    }
}

// The order names who prepared it, with the department's telephone, only
// when the inspection records him: no label and no bare telephone otherwise,
// and no dangling comma where the department has no telephone.
TEST_F(FillBlanks, TheOrderNamesItsPreparerOnlyWhenOneIsRecorded)
{
    // The leading line break is part of the match, so the sentence must begin a line of its own.
    const QString preparer = QStringLiteral("\nРаспоряжение подготовил: Государственный инспектор г. Краснодара по "
                                            "пожарному надзору Старший инспектор Петренко Андрей Викторович "
                                            "(Петренко А.В.)");
    Result r;
    for (const char* blank : {"rasp", "rasp_go", "rasp_chs"}) {
        SCOPED_TRACE(blank);
        r = fill(QString::fromLatin1(blank), &inspectionRecord(), QStringLiteral("rasp"));
        EXPECT_TRUE(r.text.contains(preparer + QStringLiteral(", тел. (861) 262-45-18\n"))) << r.text.toStdString();
    }
    sql(QStringLiteral("update DISP_RAION set TEL=null where COD=:R"), {{QStringLiteral("R"), kRaion}});
    r = fill(QStringLiteral("rasp"), &inspectionRecord(), QStringLiteral("rasp"));
    // With the telephone gone the line must end right after the closing bracket. A leftover ", "
    // or "тел." would stand between the bracket and the line break and fail the match.
    EXPECT_TRUE(r.text.contains(preparer + QStringLiteral("\n"))) << r.text.toStdString();
    // The findings are joined into one string and compared with an empty one, so a failure prints
    // the offending lines.
    EXPECT_EQ(strayPunctuation(r.text).join(QLatin1Char('\n')).toStdString(), "");
    // The telephone is put back before the preparer is removed. Were it still null, the check for
    // a bare telephone below would pass whatever the filler did.
    sql(QStringLiteral("update DISP_RAION set TEL='(861) 262-45-18' where COD=:R"), {{QStringLiteral("R"), kRaion}});
    sql(QStringLiteral("update PROV_OB set FAM_VINES=null where ID_RAION=:R and UNI=:U"),
        {{QStringLiteral("R"), kRaion}, {QStringLiteral("U"), kInspection}});
    for (const char* blank : {"rasp", "rasp_go", "rasp_chs"}) {
        SCOPED_TRACE(blank);
        r = fill(QString::fromLatin1(blank), &inspectionRecord(), QStringLiteral("rasp"));
        EXPECT_FALSE(r.text.contains(QStringLiteral("подготовил"))) << r.text.toStdString();
        // Looks at the beginnings of lines instead of searching for the number, because the
        // territorial body's telephone stands in these blanks in its own right.
        for (const QString& line : r.text.split(QLatin1Char('\n')))
            EXPECT_FALSE(line.trimmed().startsWith(QStringLiteral("тел."))) << line.toStdString();
        EXPECT_EQ(strayPunctuation(r.text).join(QLatin1Char('\n')).toStdString(), "");
    }
}

TEST_F(FillBlanks, ObjectForm13DescribesTheBuilding)
{
    const Result r = fill(QStringLiteral("forma13"), &objectRecord(1), QStringLiteral("forma13"));
    ASSERT_TRUE(r.returned);
    // The title sheet is table 2 with the values in its second column, so a row number is enough
    // to name a value.
    auto row = [&](int n) {
        QString t;
        r.doc.cellText(2, n, 2, &t);
        return t;
    };
    EXPECT_EQ(row(1), QStringLiteral("г.Краснодар, ул. 40-летия победы 92"));
    EXPECT_EQ(row(3), QStringLiteral("(861) 252-14-47"));
    EXPECT_EQ(row(5), kSchool);
    EXPECT_EQ(row(6), QStringLiteral("2311047125 / 1022301823455"));
    EXPECT_EQ(row(7), QStringLiteral("Краснодарский край"));
    EXPECT_EQ(row(11), QStringLiteral("ул. 40-летия Победы"));
    EXPECT_EQ(row(12), QStringLiteral("92"));
    EXPECT_EQ(row(15), QStringLiteral("Здание 3-этажное, кирпичное, II степени огнестойкости, кровля плоская мягкая "
                                      "(рулонная), имеется подвал."));
    EXPECT_EQ(row(16), QStringLiteral("Кирпичное"));
    EXPECT_EQ(row(17), QStringLiteral("2"));
    EXPECT_EQ(row(18), QStringLiteral("3"));
    EXPECT_EQ(row(19), QStringLiteral("Плоская мягкая (рулонная)"));
    EXPECT_EQ(row(20), QStringLiteral("нет"));
    EXPECT_EQ(row(21), QStringLiteral("Закрыт, доступ посторонних исключен, с лестн. клеткой не совмещён, перекр. "
                                      "надподвал. не сгораемые"));
    EXPECT_EQ(row(22), QStringLiteral("нет"));
    EXPECT_EQ(row(23), QString()); // no smoke detectors
    EXPECT_EQ(row(24), QStringLiteral("ПГ на кольцевой сети водопровода Д-200 мм, ул. 40-летия Победы, 90, 45 м"));
    EXPECT_EQ(row(25), QStringLiteral("Старший инспектор Петренко Андрей Викторович (Петренко А.В.)"));
    EXPECT_TRUE(r.text.contains(QStringLiteral("№ 1\n")));

    // Gas and detectors of another object; a null reference gives nothing.
    sql(QStringLiteral("update OBJCT set GAZ=1, ADPI=1, TYP_KROVL=null, SOST_PODV=null where ID_RAION=:R and OBJCT_COD=1"),
        {{QStringLiteral("R"), kRaion}});
    // A second fill from a reopened record, kept apart from the first result. The changed flags
    // turn row 22 from "нет" to "да" and fill the empty row 23, while the two null references
    // empty rows 19 and 21.
    const Result again = fill(QStringLiteral("forma13"), &objectRecord(1), QStringLiteral("forma13"));
    auto row2 = [&](int n) {
        QString t;
        again.doc.cellText(2, n, 2, &t);
        return t;
    };
    EXPECT_EQ(row2(19), QString());
    EXPECT_EQ(row2(21), QString());
    EXPECT_EQ(row2(22), QStringLiteral("да"));
    EXPECT_EQ(row2(23), QStringLiteral("АДПИ"));
}

// Braces typed into a violation, an item of a prescription or the building's
// description are the record's text: printed as typed in the cells of the
// act's and the prescription's tables (a line of a cell too) and in the
// title sheet, a ", " after the opening braces included.
TEST_F(FillBlanks, BracesInARecordArePrintedAsTypedInTablesAndTheBuildingsDescription)
{
    const QVariantMap r{{QStringLiteral("R"), kRaion}};
    // The person responsible is bound as a parameter because the value holds a line break. The
    // other values fit in the statement as literals.
    sql(QStringLiteral("update ACT_NAR set NAIMEN='Нет знака {{«Выход»}} над дверью', MESTO_NAR='{{, спортзал}}', "
                       "FULL_NAME_DOC='п. 43 {{ППР}}', OTV_LISO=:OTV where ID_RAION=:R and NUM_PP=2"),
        {{QStringLiteral("R"), kRaion}, {QStringLiteral("OTV"), QStringLiteral("{{Директор}}\r\n{{, завхоз}}")}});
    sql(QStringLiteral("update AGS_WORK set NAIMEN='{{, Установить}} знак {{«Выход»}}' where ID_RAION=:R and NUM_PP=2"),
        r);
    sql(QStringLiteral("update OBJCT set INFSTROEN='Кирпичное{{, 3 этажа}}' where ID_RAION=:R and OBJCT_COD=1"), r);

    Result act = fill(QStringLiteral("act"), &actRecord(), QStringLiteral("act"));
    // Row 4 is the violation with NUM_PP 2, after two header rows and the first violation. The
    // carriage return and line feed of the record come out as a single line break in the cell.
    EXPECT_EQ(printedRowTexts(act.doc, 2, 4),
              (QStringList{QStringLiteral("2"), QStringLiteral("Нет знака {{«Выход»}} над дверью({{, спортзал}})"),
                           QStringLiteral("п. 43 {{ППР}}"), QStringLiteral("{{Директор}}\n{{, завхоз}}")}));
    const Result predp = fill(QStringLiteral("predp"), &prescriptionRecord(), QStringLiteral("predp"));
    // The place still reads as in the demonstration data although MESTO_NAR of the violation was
    // changed above, so a prescription does not take it from that row of the act.
    EXPECT_EQ(column(predp.doc, 6, 2, 3),
              (QStringList{QStringLiteral("Освободить пути эвакуации"),
                           QStringLiteral("{{, Установить}} знак {{«Выход»}}(над дверью спортзала)")}));
    const Result title = fill(QStringLiteral("forma13"), &objectRecord(1), QStringLiteral("forma13"));
    QString building;
    title.doc.cellText(2, 15, 2, &building);
    EXPECT_EQ(building, QStringLiteral("Кирпичное{{, 3 этажа}}"));
}

// Every inspection blank printed for the school's full records and for an
// inspection, act, prescription and object that hold nothing but their keys:
// a part left empty leaves no separator, no empty brackets or quotes and no
// bare number sign behind.
TEST_F(FillBlanks, NoBlankLeavesALoneSeparatorOrEmptyQuotesOfAnEmptyPart)
{
    // One number serves as the key of the inspection, the act, the prescription and the object,
    // and as UNI_PROVERKA, which is what links the bare records to each other.
    constexpr int kBare = 9001;
    const QString bareObject = QStringLiteral("9009001");
    // Every insert below uses all three names, so a single map can be bound to each of them.
    const QVariantMap keys{
        {QStringLiteral("R"), kRaion}, {QStringLiteral("U"), kBare}, {QStringLiteral("C"), bareObject}};
    // Each with its own number, which a document always has.
    sql(QStringLiteral("insert into OBJCT (ID_RAION, OBJCT_COD, COD_IDENT, REAL_KND) values (:R, :U, :C, '9')"), keys);
    // NOM is filled even here, because a number sign without a number would be counted as stray.
    sql(QStringLiteral("insert into PROV_OB (ID_RAION, UNI, COD_IDENT, NOM) values (:R, :U, :C, 9)"), keys);
    sql(QStringLiteral("insert into OB_PROV_TO_OBJCT (ID_RAION, UNI, UNI_PROVERKA, COD_IDENT) values (:R, :U, :U, :C)"),
        keys);
    sql(QStringLiteral("insert into OB_ACT (ID_RAION, UNI, UNI_PROVERKA, COD_IDENT, BLANC_NOM) values (:R, :U, :U, :C, "
                       "'9')"),
        keys);
    sql(QStringLiteral("insert into OB_PREDP (ID_RAION, UNI, UNI_PROVERKA, COD_IDENT, BLANC_NOM) values (:R, :U, :U, :C, "
                       "'9/1/1')"),
        keys);
    // The record each kind prints from: the school's, or the bare one.
    auto source = [&](const QString& kind, bool bare) -> db::DataSource& {
        // Kinds are compared with the constants of the documents module. Whatever is not an order,
        // act or prescription falls through to the object's record, which in this list is the
        // title sheet.
        if (kind == documents::kKindRasp)
            return inspectionRecord(bare ? kBare : kInspection);
        if (kind == documents::kKindAct)
            return actRecord(bare ? kBare : kAct);
        if (kind == documents::kKindPredp)
            return prescriptionRecord(bare ? kBare : kPrescription);
        return objectRecord(bare ? kBare : 1);
    };
    const char* blanks[] = {"rasp", "rasp_go", "rasp_chs", "act", "act_go", "act_chs", "predp", "predp_go", "predp_chs",
                            "forma13"};
    for (const char* b : blanks)
        for (const bool bare : {false, true}) {
            SCOPED_TRACE(std::string(b) + (bare ? " bare" : " full"));
            const QString blank = QString::fromLatin1(b);
            // The part before the first underscore is the kind: "predp_go" gives "predp", and
            // "forma13", having none, stays whole.
            const QString kind = blank.section(QLatin1Char('_'), 0, 0);
            const Result r = fill(blank, &source(kind, bare), kind);
            EXPECT_TRUE(r.returned);
            EXPECT_EQ(strayPunctuation(r.text).join(QLatin1Char('\n')).toStdString(), "") << r.text.toStdString();
            // Either pair of braces is enough to fail, so half of a broken token is noticed too.
            EXPECT_FALSE(r.text.contains(QStringLiteral("{{")) || r.text.contains(QStringLiteral("}}")));
        }
    // Only errors are ruled out here; warnings are not checked for these records.
    EXPECT_EQ(errors(), QStringList());
}

TEST_F(FillBlanks, ThePrintPathFillsTheSystemBlankOfTheActsSupervision)
{
    // Has to come before Print, which reaches the filler through the installed hook. The hook is
    // global, so it is reset after printing to keep it from the tests that follow.
    documents::installFiller();
    TDataModule3 dm3(*dm1_);
    // A Windows path on purpose of the check below: the file is expected under the test
    // environment's root at /GPN/Docs/Print, with the drive letter dropped.
    Global.Path_save_doc = QStringLiteral("C:\\GPN\\Docs\\Print");
    LoginLogic login;
    login.activate();
    ASSERT_EQ(login.submit(QStringLiteral("1111")), LoginLogic::Result::Identified);

    // Supervision 3 must lead Print to the third act blank. The choice shows in the file name and
    // in the phrase about emergencies checked at the end. The update precedes the opening of the
    // record so that Print sees it.
    sql(QStringLiteral("update OB_ACT set TYP_NADZOR=3 where ID_RAION=:R and UNI=:U"),
        {{QStringLiteral("R"), kRaion}, {QStringLiteral("U"), kAct}});
    // Called for its effect, not its result: it makes the act the current record, and Print is
    // given only a number and a form name.
    actRecord();
    EXPECT_EQ(documents::Print(0, QStringLiteral("ACT_FORM")), documents::PrintResult::Filled);
    documents::setFillHook({});

    const QString path = env_->root() + QStringLiteral("/GPN/Docs/Print/Акт проверки (ЗНТЧС).docx");
    // Compares the whole list, so a second opened document fails as surely as a wrong path.
    ASSERT_EQ(opened_, QStringList{path});
    office::Docx d;
    QString error;
    ASSERT_TRUE(d.open(path, &error)) << error.toStdString();
    EXPECT_EQ(tokensIn(allText(d)), QStringList());
    EXPECT_TRUE(d.text().contains(QStringLiteral("защиты населения и территорий от чрезвычайных ситуаций")));
    // The same five rows as in the direct fill: two header rows and three violations.
    EXPECT_EQ(d.rowCount(2), 5);
    EXPECT_EQ(warnings(), QStringList());
}

} // namespace
