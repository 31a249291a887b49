// The journal printouts, read back from the saved documents.
#include "documents/datamodule3.h"
#include "inspections/journal.h"
#include "inspections/journalprint.h"
#include "platform/office/desktop.h"
#include "platform/office/docx.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "tests/inspections/acts_fixture.h"
#include "tests/support/copiedcards.h"

#include <QFile>


// Inspections are described by the fields that matter to each case.
#if defined(__GNUC__)
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif
using namespace acttest;
using namespace inspections;

namespace {

// Prints the journal into real documents and reads their tables back, so that the wording, order
// and number of cells are checked as a user would see them. journal() sets the mode in Global and
// fills a JournalLogic for May 2014; print() passes it to printJournal and opens the saved file
// again. A hook catches the path that would otherwise be opened on the desktop. A test may change
// Global.typ_nadzor between the two calls, which keeps the rows and changes the blank. The second
// fixture adds a region of two departments with clashing keys and compares whole tables.
class JournalPrintTest : public DocumentsTest {
protected:
    // HOME is saved before anything changes it. The new value is built from env_->root(), so the
    // base SetUp has to run first; it keeps whatever is resolved against the home directory inside
    // the test's own tree. Clearing DAT_BEG leaves the journal empty until a test adds
    // inspections.
    void SetUp() override
    {
        savedHome_ = qgetenv("HOME");
        DocumentsTest::SetUp();
        qputenv("HOME", QFile::encodeName(env_->root() + QStringLiteral("/home")));
        dm3_ = std::make_unique<TDataModule3>(dm());
        Global.Path_save_doc = QStringLiteral("C:\\GPN\\Docs\\Print");
        Global.id_raion = kOwn;
        Global.tip_bd = 1;
        // Returning true reports the file as opened, and no program is started. The collected
        // paths show whether a printout was handed over, and how many times.
        previousHook_ = office::setOpenFileHook([this](const QString& path) {
            opened_ << path;
            return true;
        });
        exec(QStringLiteral("update PROV_OB set DAT_BEG=null where ID_RAION=:R"), {{QStringLiteral("R"), kOwn}});
        testing_support::installCopiedCards(dm().IBDatabase_main);
    }
    // The hook holds a pointer to this fixture, so the earlier one is put back before anything is
    // torn down. dm3_ was built on dm() and has to go before the base fixture. HOME is restored
    // last, after the code that may still use the test directory.
    void TearDown() override
    {
        office::setOpenFileHook(previousHook_);
        dm3_.reset();
        Global.Tag = 0;
        Global.typ_nadzor = 0;
        Global.Path_save_doc.clear();
        Global.tip_bd = 0;
        Global.subordinate_raion.clear();
        DocumentsTest::TearDown();
        qputenv("HOME", savedHome_);
    }
    // Selects by the beginning of the inspection, so that one without an end date is listed too.
    // The function sets typ_nadzor to 1 each time, so a test that wants another blank has to
    // change it after this call, not before.
    std::unique_ptr<JournalLogic> journal()
    {
        Global.Tag = 1;
        Global.typ_nadzor = 1;
        auto l = std::make_unique<JournalLogic>(dm());
        l->from = QDate(2014, 5, 1);
        l->to = QDate(2014, 5, 31);
        l->byEnd = false;
        l->sortIndex = 0;
        l->apply();
        return l;
    }
    // Expects a saved document and exactly one path in opened_, so a test that prints more than
    // once has to clear opened_ in between. With no path it records the failure and returns an
    // unopened document, since a value-returning function cannot use ASSERT.
    office::Docx print(JournalLogic& l, JournalPrintout p)
    {
        JournalPrintRequest rq;
        rq.printout = p;
        rq.from = l.from;
        rq.to = l.to;
        // The steps are kept in the fixture, so a test can check the progress reports after
        // printing.
        rq.progress = [this](int done, int total) { steps_ << QPair<int, int>(done, total); };
        const QString path = printJournal(dm(), l, rq);
        office::Docx d;
        EXPECT_FALSE(path.isEmpty());
        if (path.isEmpty())
            return d;
        QString error;
        EXPECT_TRUE(d.open(path, &error)) << error.toStdString();
        EXPECT_EQ(opened_, QStringList{path});
        return d;
    }
    // Reads from the first table, with rows and columns counted from 1; row 1 is the header.
    static QString cell(const office::Docx& d, int row, int column)
    {
        QString t;
        d.cellText(1, row, column, &t);
        return t;
    }
    // Writes a paper of kind 1, a representation, for the first school. The number is a QVariant
    // so that a null one can be stored, which prints without the "№" part.
    void addRepresentationOf(int inspection, const QVariant& nom, const QDate& sent)
    {
        exec(QStringLiteral("insert into OB_PRED (ID_RAION, UNI, COD_P, NOM, DAT_S, UNI_PROVERKA, COD_IDENT, "
                            "TYP_NADZOR) values (:R, :U, 1, :N, :D, :P, :C, 1)"),
             {{QStringLiteral("R"), kOwn},
              {QStringLiteral("U"), ++nextUni_},
              {QStringLiteral("N"), nom},
              {QStringLiteral("D"), sent},
              {QStringLiteral("P"), inspection},
              {QStringLiteral("C"), kSchool}});
    }

    std::unique_ptr<TDataModule3> dm3_;
    office::OpenFileHook previousHook_;
    QStringList opened_;
    QList<QPair<int, int>> steps_;
    QByteArray savedHome_;
};

TEST_F(JournalPrintTest, ResultSkipsRowsWithoutOrderNumberAndNamesTheKindOfInspection)
{
    addInspection({.nom = QVariant(), .datBeg = QDate(2014, 5, 3)}); // no order number: not printed
    // Two inspections that differ in each printed choice. The first has DOCUMENTAR set, an act
    // without violations, a prescription and an unnumbered representation. The second is at
    // another object, has no end date and has an act with three violations.
    const int desk = addInspection({.nom = 16, .datBeg = QDate(2014, 5, 5), .datF = QDate(2014, 5, 6)});
    exec(QStringLiteral("update PROV_OB set DOCUMENTAR='Y' where UNI=:U"), {{QStringLiteral("U"), desk}});
    addAct(desk, QDate(2014, 5, 6), 0);
    addPrescription(desk);
    addRepresentationOf(desk, QVariant(), QDate(2014, 5, 20));
    const int field = addInspection({.nom = 17, .datBeg = QDate(2014, 5, 7), .codIdent = kSchool2});
    addAct(field, QDate(2014, 5, 8), 3);

    auto l = journal();
    // The journal itself lists the inspection without an order number; the printout drops it and
    // numbers the remaining two 1 and 2 without a gap.
    ASSERT_EQ(l->rowCount(), 3);
    office::Docx d = print(*l, JournalPrintout::Result);
    ASSERT_EQ(d.rowCount(1), 3); // the header and exactly one row per printed row
    EXPECT_EQ(cell(d, 1, 2), QStringLiteral("Наименование и   адрес объекта"));
    EXPECT_EQ(cell(d, 2, 1), QStringLiteral("1"));
    EXPECT_EQ(cell(d, 3, 1), QStringLiteral("2"));
    EXPECT_TRUE(cell(d, 2, 3).contains(QStringLiteral("\nдокументарная\n"))) << cell(d, 2, 3).toStdString();
    EXPECT_TRUE(cell(d, 2, 3).contains(QStringLiteral("05.05.2014-06.05.2014")));
    EXPECT_TRUE(cell(d, 3, 3).contains(QStringLiteral("\nвыездная\n")));
    EXPECT_TRUE(cell(d, 2, 4).startsWith(QStringLiteral("Распоряжение №16 от 05.05.2014 на ")));
    EXPECT_EQ(cell(d, 2, 5), QStringLiteral("Акт №15 от 06.05.2014\nвручен 06.05.2014\nНет нарушений"));
    EXPECT_EQ(cell(d, 3, 5), QStringLiteral("Акт №15 от 08.05.2014\nвручен 08.05.2014\nКол-во нарушений: 3"));
    // Prescriptions come before representations. As the representation has no number, its text
    // goes straight from the word to the date.
    EXPECT_EQ(cell(d, 2, 6),
              QStringLiteral("Предписание №15/1/1 от 06.05.2014 срок исп.: 01.09.2014\nПредставление от 20.05.2014"));
    // A second object starts a new object text; the tokens, first occurrences only.
    EXPECT_FALSE(cell(d, 3, 2).isEmpty());
    const QString text = d.text();
    EXPECT_TRUE(text.contains(QStringLiteral("за период с 01.05.2014 по 31.05.2014"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("(ФГПН)")));
    // The name of a placeholder in the blank must not survive in the finished text.
    EXPECT_FALSE(text.contains(QStringLiteral("ond_name")));
    const QString department =
        value(QStringLiteral("select FULL_NAME from DISP_RAION where COD=:R"), {{QStringLiteral("R"), kOwn}}).toString();
    // The name is read from the database and must not be empty, because a search for an empty
    // string succeeds in any text and the next check would prove nothing.
    ASSERT_FALSE(department.isEmpty());
    EXPECT_TRUE(text.contains(department)) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("organ_zemk_naim")));
    // Progress counts journal rows, not printed ones: the skipped inspection is a step too, so two
    // printed rows give three reports ending with 3 of 3.
    EXPECT_EQ(steps_.size(), 3);
    EXPECT_EQ(steps_.last(), (QPair<int, int>(3, 3)));
}

TEST_F(JournalPrintTest, JournalNprWritesAnObjectOnceForConsecutiveRows)
{
    // Both inspections are at the same object and follow one another in the journal, which is the
    // condition for leaving the second object cell blank.
    const int first = addInspection({.nom = 16, .datBeg = QDate(2014, 5, 5), .datF = QDate(2014, 5, 6)});
    addInspection({.nom = 17, .datBeg = QDate(2014, 5, 7), .fam = kInspector});
    addAct(first, QDate(2014, 5, 6), 2);
    addRepresentationOf(first, 5, QDate(2014, 5, 21));
    auto l = journal();
    office::Docx d = print(*l, JournalPrintout::JournalNpr);
    ASSERT_EQ(d.rowCount(1), 3);
    QString object;
    // The arguments are table, column, row, so 2, 2 is the object of the first inspection and 2, 3
    // that of the second. cellText takes the row before the column.
    d.columnCellText(1, 2, 2, &object);
    EXPECT_FALSE(object.isEmpty());
    QString repeated;
    d.columnCellText(1, 2, 3, &repeated);
    EXPECT_TRUE(repeated.isEmpty());
    QString order;
    d.columnCellText(1, 4, 2, &order);
    EXPECT_TRUE(order.startsWith(QStringLiteral("Распоряжение №16\n"))) << order.toStdString();
    EXPECT_TRUE(order.endsWith(QStringLiteral("\n05.05.2014-06.05.2014")));
    QString inspector;
    d.columnCellText(1, 5, 3, &inspector);
    // The order holds only the inspector's short name; the post in front of it is looked up by the
    // printout.
    EXPECT_EQ(inspector, QStringLiteral("Старший инспектор\nПетренко А.В."));
    QString docs;
    d.columnCellText(1, 6, 2, &docs);
    EXPECT_EQ(docs, QStringLiteral("Акт №15 от 06.05.2014\nвручен 06.05.2014\nПредставление №5 от 21.05.2014"));
    EXPECT_TRUE(d.text().contains(QStringLiteral("с 01.05.2014 по 31.05.2014")));
}

TEST_F(JournalPrintTest, JournalOfInspectionsListsAnOrganisationOnceAndProtocolsBeforeRepresentations)
{
    // Both schools get the INN of one organisation, and the inspection covers both. The
    // organisation's short name must then be printed once, not once per school.
    exec(QStringLiteral("update OBJCT set INN='2310000001' where ID_RAION=:R and COD_IDENT in ('1721001', '1721002')"),
         {{QStringLiteral("R"), kOwn}});
    exec(QStringLiteral("insert into OB_ORGANIZ (ID_RAION, COD, NAME, NAME_SOCR, INN) values (:R, 99001, "
                        "'Муниципальное бюджетное учреждение', 'МБУ \"Школы\"', '2310000001')"),
         {{QStringLiteral("R"), kOwn}});
    const int insp = addInspection({.nom = 16, .datBeg = QDate(2014, 5, 5), .datF = QDate(2014, 5, 6)});
    exec(QStringLiteral("insert into OB_PROV_TO_OBJCT (ID_RAION, UNI, UNI_PROVERKA, COD_IDENT) values (:R, 99002, :U, "
                        "'1721002')"),
         {{QStringLiteral("R"), kOwn}, {QStringLiteral("U"), insp}});
    exec(QStringLiteral("insert into OB_ADMPR (ID_RAION, UNI, COD_IDENT, UNI_PROVERKA, NOM, NOM_GOD, TYP_NADZOR, TIP_O, "
                        "DAT_V) values (:R, 99003, :C, :U, 7, 2014, 1, 9, '2014-05-25')"),
         {{QStringLiteral("R"), kOwn}, {QStringLiteral("U"), insp}, {QStringLiteral("C"), kSchool}});
    addRepresentationOf(insp, 3, QDate(2014, 5, 20));
    addInspection({.nom = 17, .datBeg = QDate(2014, 5, 7)});
    auto l = journal();
    ASSERT_EQ(l->rowCount(), 2);
    office::Docx d = print(*l, JournalPrintout::JournalOfInspections);
    // This blank has two header rows, so the first inspection is in row 3 and the second in row 4.
    ASSERT_EQ(d.rowCount(1), 4); // two header rows and one row per journal row
    EXPECT_EQ(cell(d, 3, 1), QStringLiteral("1"));
    EXPECT_EQ(cell(d, 4, 1), QStringLiteral("2"));
    EXPECT_EQ(cell(d, 3, 3), QStringLiteral("МБУ \"Школы\""));
    EXPECT_EQ(cell(d, 3, 5), QStringLiteral("№ 16 от 05.05.2014"));
    // The protocol is dated 25 May and the representation 20 May, so the order goes by the kind of
    // document and not by date.
    EXPECT_EQ(cell(d, 3, 14), QStringLiteral("Протокол № 7 от 25.05.2014\nПредставление № 3 от 20.05.2014"));
    EXPECT_TRUE(cell(d, 4, 14).isEmpty());

    // Civil defence prints its own blank.
    Global.typ_nadzor = 2;
    // The blank depends on the supervision kind as well as on the printout. Only the code is
    // checked here; nothing is printed from it.
    EXPECT_EQ(journalBlankCode(JournalPrintout::JournalOfInspections, Global.typ_nadzor), QStringLiteral("700019"));
}

TEST_F(JournalPrintTest, ControlSheetKeepsEachFiresLossesToItself)
{
    // Without an ownership form a strict join would lose the object, and the sheet would have no
    // name to show.
    exec(QStringLiteral("update OBJCT set SOBSTV=null where ID_RAION=:R and COD_IDENT=:C"),
         {{QStringLiteral("R"), kOwn}, {QStringLiteral("C"), kSchool}});
    // The place and the cause of a fire are found by UNICOD, not COD: the fires below refer to
    // 90101 and 90102.
    exec(QStringLiteral("insert into AGS_MEST (COD, PARENT, NAME, UNICOD) values (901, 1, 'Кухня', 90101)"));
    exec(QStringLiteral("insert into AGS_PRIC (COD, PARENT, NAME, UNICOD) values (901, 1, 'Неосторожное обращение с "
                        "огнем', 90102)"));
    // Removes the school's existing fires, so that the table holds exactly the two written here.
    exec(QStringLiteral("delete from POG_OBG where ID_RAION=:R and COD_IDENT=:C"),
         {{QStringLiteral("R"), kOwn}, {QStringLiteral("C"), kSchool}});
    exec(QStringLiteral("insert into POG_OBG (ID_RAION, UNI, COD_IDENT, DAT_POG, YSCHERB, GIB, TRAVM, ID_MESTO, "
                        "ID_PRICH) values (:R, 99011, :C, '2014-03-01', 15000, 0, 1, 90101, 90102)"),
         {{QStringLiteral("R"), kOwn}, {QStringLiteral("C"), kSchool}});
    // The second fire has no loss, death or injury figures. If the printout carried values over
    // from the previous fire, its cell would repeat the 15000 and the one injured.
    exec(QStringLiteral("insert into POG_OBG (ID_RAION, UNI, COD_IDENT, DAT_POG, ID_MESTO, ID_PRICH) values (:R, 99012, "
                        ":C, '2014-04-01', 90101, 90102)"),
         {{QStringLiteral("R"), kOwn}, {QStringLiteral("C"), kSchool}});
    const int insp = addInspection({.nom = 16, .datBeg = QDate(2014, 5, 5), .datF = QDate(2014, 5, 6)});
    addAct(insp, QDate(2014, 5, 6), 1);
    auto l = journal();
    office::Docx d = print(*l, JournalPrintout::ControlSheet);
    QString name;
    d.columnCellText(1, 2, 1, &name);
    EXPECT_FALSE(name.isEmpty()); // no ownership form: the object is there all the same
    // One header row and two fires, the March one first.
    ASSERT_EQ(d.rowCount(2), 3);
    QString first, second;
    d.cellText(2, 2, 3, &first);
    d.cellText(2, 3, 3, &second);
    // The amount is printed with a decimal comma and two digits, and the zero in GIB adds no text.
    // In the second fire the cause is followed by the line break alone.
    EXPECT_EQ(first, QStringLiteral("Неосторожное обращение с огнем\nУщерб 15000,00(руб), травм. 1(чел.)"))
        << first.toStdString();
    EXPECT_EQ(second, QStringLiteral("Неосторожное обращение с огнем\n"));
    QString check;
    d.cellText(3, 2, 3, &check);
    EXPECT_EQ(check, QStringLiteral("АКТ"));
}

TEST_F(JournalPrintTest, ResultWithNoDepartmentTickedNamesNone)
{
    addInspection({.nom = 16, .datBeg = QDate(2014, 5, 5)});
    auto l = journal();
    ASSERT_EQ(l->rowCount(), 1);
    // The departments are changed after the journal has been filled, so there is still a row to
    // print, while the heading finds no ticked department. The heading must then lose its
    // placeholder without naming anyone and without a message.
    Global.tip_bd = 4;
    Global.subordinate_raion.clear();
    Global.subordinate_raion.List_nameraion = {QStringLiteral("Все районы"), QStringLiteral("Отдел")};
    Global.subordinate_raion.List_codraion = {QStringLiteral("0"), QString::number(kOwn)};
    Global.subordinate_raion.List_checkraion = {QStringLiteral("N"), QStringLiteral("N")};
    office::Docx d = print(*l, JournalPrintout::Result);
    const QString department =
        value(QStringLiteral("select FULL_NAME from DISP_RAION where COD=:R"), {{QStringLiteral("R"), kOwn}}).toString();
    EXPECT_FALSE(d.text().contains(QStringLiteral("ond_name")));
    EXPECT_FALSE(d.text().contains(department));
    EXPECT_TRUE(spravki().isEmpty()) << spravki().join(QLatin1Char('|')).toStdString();
    Global.subordinate_raion.clear();
}

TEST_F(JournalPrintTest, AnEmptyJournalPrintsNothing)
{
    // "Журнал НПР" and blank 40 answer in the information box, the control
    // sheet, "Результат НД" and blank 700019 in the plain one.
    struct Case {
        JournalPrintout printout;
        int typNadzor;
        ui::MessageKind kind;
    };
    const Case cases[] = {
        {JournalPrintout::JournalNpr, 1, ui::MessageKind::Spravka},
        {JournalPrintout::JournalOfInspections, 1, ui::MessageKind::Spravka},
        {JournalPrintout::JournalOfInspections, 2, ui::MessageKind::Plain},
        {JournalPrintout::ControlSheet, 1, ui::MessageKind::Plain},
        {JournalPrintout::Result, 1, ui::MessageKind::Plain},
    };
    for (const Case& c : cases) {
        // journal() sets typ_nadzor to 1, so the value of the case has to follow it. The recorded
        // messages are cleared so that the count of one belongs to this printout alone.
        auto l = journal();
        Global.typ_nadzor = quint8(c.typNadzor);
        messages().said.clear();
        // The period and the progress callback are left unset: an empty journal must be answered
        // before either is needed.
        JournalPrintRequest rq;
        rq.printout = c.printout;
        EXPECT_TRUE(printJournal(dm(), *l, rq).isEmpty());
        ASSERT_EQ(messages().said.size(), 1);
        EXPECT_EQ(messages().said.first().kind, c.kind) << int(c.printout) << ' ' << c.typNadzor;
        EXPECT_EQ(messages().said.first().text, QStringLiteral("Записей для отображения не найдено"));
    }
    // No printout of an empty journal may hand a file to the desktop.
    EXPECT_TRUE(opened_.isEmpty());
    EXPECT_EQ(journalBlankCode(JournalPrintout::JournalOfInspections, 2), QStringLiteral("700019"));
    EXPECT_EQ(journalBlankCode(JournalPrintout::JournalOfInspections, 0), QStringLiteral("40"));
}

} // namespace

// A regional journal of two departments whose inspections share their keys
// and object codes, printed in full: every cell of the printed table, so that
// a change in how the rows are read cannot change what is printed.
class JournalPrintCellsTest : public JournalPrintTest {
protected:
    // The region is built so that a lookup that ignores the department gives a visibly wrong cell.
    // Inspection 950, object code 1721001 and the inspector Шевченко О.И. exist in both
    // departments, with different orders, object names and posts. Keys are fixed numbers instead
    // of generated ones, because the clash depends on them.
    void SetUp() override
    {
        JournalPrintTest::SetUp();
        const QVariantMap own{{QStringLiteral("R"), kOwn}};
        const QVariantMap other{{QStringLiteral("R"), kNeighbour}};
        // The building and letter show up in some printed addresses and not in others. The INN
        // links this school to the organisation below, whose short name is printed in place of the
        // school's in the organisation columns.
        exec(QStringLiteral("update OBJCT set INN='2310000002', KORP='2', LITER='Б' where ID_RAION=:R and "
                            "COD_IDENT='1721002'"),
             own);
        exec(QStringLiteral("insert into OB_ORGANIZ (ID_RAION, COD, NAME, NAME_SOCR, INN) values (:R, 99001, "
                            "'Общество с ограниченной ответственностью', 'ООО \"Гимназия\"', '2310000002')"),
             own);
        // The planned inspection covers both schools.
        const int planned = addInspection({.uni = 950, .nom = 21, .datBeg = QDate(2014, 5, 5), .podObj = "Корпус 1",
                                           .fam = kInspector, .datF = QDate(2014, 5, 7)});
        exec(QStringLiteral("insert into OB_PROV_TO_OBJCT (ID_RAION, UNI, UNI_PROVERKA, COD_IDENT) values (:R, 99002, "
                            "950, '1721002')"),
             own);
        addAct(planned, QDate(2014, 5, 6), 2);
        addAct(planned, QDate(), 1); // no date: left out where acts are dated
        // The first prescription names the second school and has 3 measures; the second names no
        // object and no number of measures. The expected cells show both: "меропр.: 3" with the
        // organisation's name under it, and "меропр.: " with nothing after it.
        addPrescription(planned, {{QStringLiteral("COD_IDENT_OBJCT"), kSchool2}, {QStringLiteral("KOL_M"), 3}});
        addPrescription(planned, {{QStringLiteral("COD_IDENT_OBJCT"), QVariant()},
                                  {QStringLiteral("BLANC_NOM"), QStringLiteral("15/1/2")},
                                  {QStringLiteral("DAT"), QDate(2014, 5, 7)}});
        exec(QStringLiteral("insert into OB_ADMPR (ID_RAION, UNI, COD_IDENT, UNI_PROVERKA, NOM, NOM_GOD, TYP_NADZOR, "
                            "TIP_O, DAT_V) values (:R, 99003, '1721001', 950, 7, 2014, 1, 9, '2014-05-25')"),
             own);
        addRepresentationOf(planned, 3, QDate(2014, 5, 20));
        // A paper of kind 31. The journal of inspections calls it an information letter, while the
        // other two printouts that list such papers call it a representation, so the expected
        // texts differ for the same row.
        exec(QStringLiteral("insert into OB_PRED (ID_RAION, UNI, COD_P, NOM, DAT_S, UNI_PROVERKA, COD_IDENT, "
                            "TYP_NADZOR) values (:R, 99004, 31, 4, '2014-05-21', 950, '1721001', 1)"),
             own);
        // An unplanned one, cancelled, without documents.
        const int cancelled = addInspection(
            {.uni = 951, .tipP = 3, .nom = 22, .datBeg = QDate(2014, 5, 10), .codIdent = kSchool2});
        // The cancellation date appears only in the journal of inspections under supervision 1, as
        // "отменена 12.05.2014". The DOCUMENTAR mark appears only in the result printout.
        exec(QStringLiteral("update PROV_OB set DAT_OTKAZ='2014-05-12', DOCUMENTAR='Y' where ID_RAION=:R and UNI=:U"),
             {{QStringLiteral("R"), kOwn}, {QStringLiteral("U"), cancelled}});
        // The neighbouring department: the same inspection key and object code.
        exec(QStringLiteral("insert into DISP_RAION (COD, NAME, FULL_NAME) values (:R, 'Соседний', 'ОНД соседнего "
                            "района')"),
             other);
        exec(QStringLiteral("insert into OBJCT (ID_RAION, OBJCT_COD, COD_IDENT, OBJCT_NAME, INSPEK, DOM) values (:R, 1, "
                            "'1721001', 'СКЛАД', 'Сидоров', '7')"),
             other);
        // The same short name has the post "Инспектор" in the own department, so rows 2 and 3 of
        // the printouts must show different posts for one name.
        exec(QStringLiteral("insert into FIO (ID_RAION, F_PASSWORD, FAM, DOLG, TMP) values (:R, '1', 'Шевченко', "
                            "'Инспектор соседнего района', 'Шевченко О.И.')"),
             other);
        addInspection({.uni = 950, .nom = 5, .datBeg = QDate(2014, 5, 6), .raion = kNeighbour,
                       .datF = QDate(2014, 5, 8)});
        exec(QStringLiteral("insert into OB_ACT (ID_RAION, UNI, UNI_PROVERKA, COD_IDENT, TIP_O, TYP_NADZOR, NOM, "
                            "NOM_GOD, BLANC_NOM, DAT, KOL_M) values (:R, 99005, 950, '1721001', 1, 1, 1, 2014, '8', "
                            "'2014-05-08', 0)"),
             other);
        // Here the two departments are ticked one by one and the entry with code 0 is not. The
        // lists are matched by index and must keep the same length and order.
        Global.tip_bd = 3;
        Global.subordinate_raion.List_nameraion = {QStringLiteral("Все районы"), QStringLiteral("Свой"),
                                                   QStringLiteral("Соседний")};
        Global.subordinate_raion.List_codraion = {QStringLiteral("0"), QString::number(kOwn),
                                                  QString::number(kNeighbour)};
        Global.subordinate_raion.List_checkraion = {QStringLiteral("N"), QStringLiteral("Y"), QStringLiteral("Y")};
    }
    // Every cell of table 1, row by row, cells joined by " | ".
    static QStringList cells(const office::Docx& d)
    {
        QStringList out;
        for (int r = 1; r <= d.rowCount(1); ++r) {
            QStringList row;
            // The number of cells is asked for each row, so rows of unequal width are read to
            // their end.
            for (int c = 1; c <= d.cellCount(1, r); ++c)
                row << cell(d, r, c);
            out << row.join(QStringLiteral(" | "));
        }
        return out;
    }
};

TEST_F(JournalPrintCellsTest, EveryCellOfEachJournalWidePrintout)
{
    struct Case {
        JournalPrintout printout;
        int typNadzor;
        QStringList rows;
    };
    // The three data rows follow the dates of the orders: 950 of the own department on 5 May, 950
    // of the neighbour on 6 May, 951 on 10 May. The first two have the same UNI, so a document or
    // name printed in the wrong one of them points to a lookup without the department.
    const Case cases[] = {
        {JournalPrintout::JournalOfInspections, 1,
         {
             QStringLiteral("№ п/п | Адрес объекта | Наименование юридического лица, ИП | Ответственный инспектор | Распоряжение | Вид и сроки проверки | Проводившее проверку лицо | Акт проверки | Дата вручения акта | Предписание | Дата предписания | Срок исполнения | № КНД | Протоколы, представления, письма"),
             QStringLiteral("1 | 2 | 3 | 4 | 5 | 6 | 7 | 8 | 9 | 10 | 11 | 12 | 13 | 14"),
             QStringLiteral("1 | г.Краснодар, ул. 40-летия победы 92;\nг.Краснодар, ул. 40-летия победы 92, корп. 2 , литер Б | МБОУ СОШ № 47;\nООО \"Гимназия\" | Петренко А.В. | № 21 от 05.05.2014 | Плановая корпус 1 05.05.2014-07.05.2014 | Старший инспектор Петренко А.В. | № 15 от 06.05.2014\n наруш.:2 | 06.05.2014 | № 15/1/1 от 06.05.2014 меропр.: 3\n ООО \"Гимназия\"\n№ 15/1/2 от 07.05.2014 меропр.: \n  | 06.05.2014\n07.05.2014 | Срок вып. предп.:\n01.09.2014\n01.09.2014 | № 1 | Протокол № 7 от 25.05.2014\nПредставление № 3 от 20.05.2014\nИнформационное письмо № 4 от 21.05.2014"),
             QStringLiteral("2 | 7 | СКЛАД | Сидоров | № 5 от 06.05.2014 | Плановая  06.05.2014-08.05.2014 | Инспектор соседнего района Шевченко О.И. | № 8 от 08.05.2014\n наруш.:0 |  |  |  |  |  | "),
             QStringLiteral("3 | г.Краснодар, ул. 40-летия победы 92, корп. 2 , литер Б | ООО \"Гимназия\" | Петренко А.В. | № 22 от 10.05.2014 | По обращению о возникновении угрозы причинения вреда  10.05.2014 отменена 12.05.2014 | Инспектор Шевченко О.И. |  |  |  |  |  | № 1 | "),
         }},
        {JournalPrintout::JournalOfInspections, 2,
         {
             QStringLiteral("№ п/п | Наименование организации | Адрес | № КНД | Распоряжение | Вид и сроки проверки | Акт проверки | Предписание | Выявлено нарушений | Предложено мероприятий"),
             QStringLiteral("1 | 2 | 3 | 4 | 5 | 6 | 7 | 8 | 9 | 10"),
             QStringLiteral("1 | МБОУ СОШ № 47,\nООО \"Гимназия\" | ул. 40-ЛЕТИЯ ПОБЕДЫ 92 | 1 | №21 от 05.05.2014 | Плановая Корпус 1 05.05.2014-07.05.2014 | №15 от 06.05.2014 | №15/1/1\n№15/1/2 | 2 | 2"),
             QStringLiteral("2 | СКЛАД |   7 |  | №5 от 06.05.2014 | Плановая  06.05.2014-08.05.2014 | №8 от 08.05.2014 |  | 0 | 0"),
             QStringLiteral("3 | ООО \"Гимназия\" | ул. 40-ЛЕТИЯ ПОБЕДЫ 92 | 1 | №22 от 10.05.2014 | По обращению о возникновении угрозы причинения вреда  10.05.2014 |  |  |  | "),
         }},
        {JournalPrintout::JournalNpr, 1,
         {
             QStringLiteral("№ п/п | Наименование и адрес объекта | Инспектор объекта | Распоряжение, вид и сроки проверки | Должностное лицо, проводившее проверку | Итоговые документы"),
             QStringLiteral("1 | Здание МБОУ СОШ № 47 (основной корпус) Корпус 1, \nул. 40-ЛЕТИЯ ПОБЕДЫ 92 | Петренко А.В. | Распоряжение №21\nПлановая\n05.05.2014-07.05.2014 | Старший инспектор\nПетренко А.В. | Акт №15 от \nАкт №15 от 06.05.2014\nвручен 06.05.2014\nПредписание №15/1/1 от 06.05.2014\nПредписание №15/1/2 от 07.05.2014\nПротокол №7 от 25.05.2014\nПредставление №3 от 20.05.2014\nПредставление №4 от 21.05.2014"),
             QStringLiteral("2 |  |  | Распоряжение №5\nПлановая\n06.05.2014-08.05.2014 | Инспектор соседнего района\nШевченко О.И. | Акт №8 от 08.05.2014"),
             QStringLiteral("3 | Здание начальной школы МБОУ СОШ № 47 , \nул. 40-ЛЕТИЯ ПОБЕДЫ 92 | Петренко А.В. | Распоряжение №22\nПо обращению о возникновении угрозы причинения вреда\n10.05.2014- | Инспектор\nШевченко О.И. | "),
         }},
        {JournalPrintout::Result, 1,
         {
             QStringLiteral("№ | Наименование и   адрес объекта | Вид и сроки проверки. ДЛ, проводившее  проверку | Распоряжение | Результат проверки | Итоговые документы"),
             QStringLiteral("1 | Здание МБОУ СОШ № 47 (основной корпус) Корпус 1, \nГ.КРАСНОДАР ул. 40-ЛЕТИЯ ПОБЕДЫ 92 | Плановая\n05.05.2014-07.05.2014\nвыездная\nСтарший инспектор\nПетренко А.В. | Распоряжение №21 от 05.05.2014 на \nЗдание МБОУ СОШ № 47 (основной корпус);\nЗдание начальной школы МБОУ СОШ № 47;\nКорпус 1 | Акт №15 от \nКол-во нарушений: 1\nАкт №15 от 06.05.2014\nвручен 06.05.2014\nКол-во нарушений: 2 | Предписание №15/1/1 от 06.05.2014 срок исп.: 01.09.2014\nПредписание №15/1/2 от 07.05.2014 срок исп.: 01.09.2014\nАдм. дело №7 от 25.05.2014\nПредставление №3 от 20.05.2014\nПредставление №4 от 21.05.2014"),
             QStringLiteral("2 |  | Плановая\n06.05.2014-08.05.2014\nвыездная\nИнспектор соседнего района\nШевченко О.И. | Распоряжение №5 от 06.05.2014 на СКЛАД | Акт №8 от 08.05.2014\nНет нарушений | "),
             QStringLiteral("3 | Здание начальной школы МБОУ СОШ № 47 , \nГ.КРАСНОДАР ул. 40-ЛЕТИЯ ПОБЕДЫ 92, КОР. 2 , ЛИТЕРА Б | По обращению о возникновении угрозы причинения вреда\n10.05.2014-\nдокументарная\nИнспектор\nШевченко О.И. | Распоряжение №22 от 10.05.2014 на Здание начальной школы МБОУ СОШ № 47 |  | "),
         }},
    };
    for (const Case& c : cases) {
        // The journal is filled afresh for every printout, so none depends on where the previous
        // one left the cursor.
        auto l = journal();
        ASSERT_EQ(l->rowCount(), 3);
        // Set after journal(), so the rows are still those of supervision 1 and only the blank
        // changes.
        Global.typ_nadzor = c.typNadzor;
        // print() expects its own path to be the only one recorded.
        opened_.clear();
        const office::Docx d = print(*l, c.printout);
        const QStringList got = cells(d);
        // EXPECT and not ASSERT, so that a difference in one printout does not hide the others.
        EXPECT_EQ(got, c.rows) << int(c.printout) << ' ' << c.typNadzor;
    }
}

TEST_F(JournalPrintCellsTest, TheControlSheetKeepsToTheRowsDepartment)
{
    auto l = journal();
    // The control sheet is printed for the current journal row. UNI 950 alone would fit the
    // neighbour's inspection too, so the department is checked with it.
    ASSERT_EQ(l->journal().value(QStringLiteral("ID_RAION")).toInt(), kOwn);
    ASSERT_EQ(l->journal().value(QStringLiteral("UNI")).toInt(), 950);
    const office::Docx d = print(*l, JournalPrintout::ControlSheet);
    const QString own = value(QStringLiteral("select OBJCT_NAME from OBJCT where ID_RAION=:R and COD_IDENT=:C"),
                              {{QStringLiteral("R"), kOwn}, {QStringLiteral("C"), kSchool}})
                            .toString()
                            .trimmed();
    // An empty name would also match an empty cell, so the comparison below needs a real one.
    ASSERT_FALSE(own.isEmpty());
    EXPECT_EQ(cell(d, 1, 2), own);
    // The checks of the object: the own department's acts and prescriptions only.
    QStringList numbers;
    // Table 3 lists the checks, with the document number in column 4; row 1 is the header and rows
    // without a number are passed over.
    for (int r = 2; r <= d.rowCount(3); ++r) {
        QString n;
        d.cellText(3, r, 4, &n);
        if (!n.isEmpty())
            numbers << n;
    }
    // Sorted because the test is about which documents are listed, not their order. Both acts have
    // number 15, the undated one included, and the neighbour's act 8 must be missing although its
    // object has the same code.
    numbers.sort();
    EXPECT_EQ(numbers, (QStringList{QStringLiteral("15"), QStringLiteral("15"), QStringLiteral("15/1/1"),
                                    QStringLiteral("15/1/2")}));
}
