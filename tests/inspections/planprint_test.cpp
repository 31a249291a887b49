// The plan documents, read back from the saved files.
#include "inspections/planprint.h"
#include "platform/office/docx.h"
#include "platform/office/xlsx.h"
#include "tests/inspections/planning_fixture.h"

#if defined(__GNUC__)
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif
using namespace plantest;
using namespace inspections;

namespace {

// Starts with a space, so the expected texts append it directly to "ст.6.1".
const QString kLaw = QStringLiteral(" Федерального закона от 21.12.1994 № 69-ФЗ");

// Each test writes its rows, lets writePlan produce a file and reads single cells back. Row
// numbers are part of what is checked: the footer must stand directly below the last row, which
// also proves that no unwanted row was written.
class PlanPrintTest : public PlanningTest {
protected:
    void SetUp() override
    {
        PlanningTest::SetUp();
        dm3();
        // Supplies the head's position, rank and full name for the headings. TMP holds the same
        // short name that addDepartment stores as the head of the department.
        exec(QStringLiteral("insert into FIO (ID_RAION, F_PASSWORD, FAM, NAME, OTCH, STATUS, ZVAN, DOLG, TMP) values "
                            "(:R, 'p1', 'Бондаренко', 'Виктор', 'Андреевич', 'Начальник отдела', 'майор', "
                            "'начальник', 'Бондаренко В.А.')"),
             {{QStringLiteral("R"), kDep}});
        // Stored as "УЛ" and "садовая" but expected as "ул Садовая", so the plans have to adjust
        // the case. The first row has the lower UNI and must win; the second must neither replace
        // the name nor double the rows.
        addStreet(7, QStringLiteral("садовая"), QStringLiteral("УЛ"));
        addStreet(7, QStringLiteral("Садовая вторая запись"));  // a second row of the same code
    }
    PlanSource source() { return {dm().IBDatabase_main, dm().IBTransaction1}; }
    // Returns an empty workbook when no file was written. ASSERT cannot be used in a function that
    // returns a value, so the failure is recorded with EXPECT and the later cell checks read
    // blanks.
    office::Xlsx workbook(PlanKind kind, PlanRequest rq = {})
    {
        const QString path = writePlan(source(), kind, rq);
        office::Xlsx book;
        EXPECT_FALSE(path.isEmpty());
        if (path.isEmpty())
            return book;
        QString error;
        EXPECT_TRUE(book.open(path, &error)) << error.toStdString();
        // Index -1 is out of range when nothing was opened; value() then gives an empty string, so
        // the check fails without a crash.
        EXPECT_EQ(opened_.value(opened_.size() - 1), path);
        return book;
    }
    // Turns column letters into a number counted from 1: "A" is 1, "M" is 13 and "AA" would be 1 *
    // 26 + 1 = 27. Numbers come back as text, so a cell holding 15 compares with "15"; use
    // b.value() where the type matters.
    static QString cell(const office::Xlsx& b, int row, const char* col)
    {
        int c = 0;
        for (const char* p = col; *p; ++p)
            c = c * 26 + (*p - 'A' + 1);
        return b.value(1, row, c).toString();
    }
    // The organisation-type 7 school planned in 2027.
    void school(const QString& code, const QString& name, const QString& inn = QStringLiteral("2310000001"))
    {
        // Schools share one INN by default, so a single organisation row names them all.
        addObject({.codIdent = code, .name = name, .inn = inn, .vidOrganiz1 = 7, .adrCod = 7});
    }
};

// Three open inspections fill rows 26 to 28, two of them for the same object in different years.
// The plan therefore has a row for each inspection, not for each object.
TEST_F(PlanPrintTest, TheFiveYearPlanWritesItsRowsFromRow26AndRemovesThePreparedRow)
{
    addOrganisation(QStringLiteral("2310000001"), QStringLiteral("МБОУ СОШ №1"));
    // The same INN in another department: it must neither supply the name nor double the rows
    // through the join.
    addOrganisation(QStringLiteral("2310000001"), QStringLiteral("МБОУ СОШ №1 (копия)"), acttest::kOwn);
    school(QStringLiteral("1921000001"), QStringLiteral("Школа 1"));
    school(QStringLiteral("1921000002"), QStringLiteral("Школа 2"));
    plan({.codIdent = QStringLiteral("1921000001"), .datP = QDate(2027, 3, 10)});
    plan({.codIdent = QStringLiteral("1921000001"), .datP = QDate(2028, 4, 10)});
    plan({.codIdent = QStringLiteral("1921000002"), .datP = QDate(2029, 5, 10)});
    // Finished, so it gets no row of its own. Its completion date, 01.02.2025 and not the planned
    // 10.01.2025, becomes the last inspection shown for that object.
    plan({.codIdent = QStringLiteral("1921000001"), .datP = QDate(2025, 1, 10), .datF = QDate(2025, 2, 1)});
    // Left out: cancelled, unscheduled, civil defence, another department's.
    plan({.codIdent = QStringLiteral("1921000002"), .datP = QDate(2027, 6, 1), .datOtkaz = QDate(2026, 1, 1)});
    plan({.codIdent = QStringLiteral("1921000002"), .tipP = 2, .datP = QDate(2027, 6, 1)});
    plan({.codIdent = QStringLiteral("1921000002"), .typ = 2, .datP = QDate(2027, 6, 1)});

    const office::Xlsx b = workbook(PlanKind::FiveYears);
    EXPECT_EQ(cell(b, 26, "A"), QStringLiteral("1"));
    EXPECT_EQ(cell(b, 28, "A"), QStringLiteral("3"));
    // Joined from the street row's index, settlement, abbreviation and name, followed by the
    // object's house number.
    EXPECT_EQ(cell(b, 26, "B"), QStringLiteral("350000, г. Тест ул Садовая 1"));
    EXPECT_EQ(cell(b, 26, "C"), QStringLiteral("МБОУ СОШ №1"));
    EXPECT_EQ(cell(b, 26, "D"), QStringLiteral("03401000000"));
    EXPECT_EQ(cell(b, 26, "F"), QStringLiteral("01.02.2025"));
    EXPECT_EQ(cell(b, 26, "G"), QStringLiteral("март 2027 года"));
    EXPECT_EQ(cell(b, 28, "G"), QStringLiteral("май 2029 года"));
    EXPECT_EQ(cell(b, 28, "H"), QStringLiteral("20"));
    // The prepared row is gone: the note follows the last row.
    EXPECT_TRUE(cell(b, 29, "A").startsWith(QStringLiteral("Примечание")));
    EXPECT_EQ(cell(b, 13, "G"), QStringLiteral("Начальник отдела"));
    EXPECT_EQ(cell(b, 16, "G"), QStringLiteral("Бондаренко Виктор Андреевич"));
    EXPECT_EQ(cell(b, 7, "B"), kDepName);
    EXPECT_TRUE(warnings().isEmpty());
}

// With nothing to list, row 26 stays blank and the note stands at 27, whereas in a filled plan it
// comes directly after the last row.
TEST_F(PlanPrintTest, AnEmptyPlanKeepsItsHeaderAndFooterAndAnInspectorIsWarnedOf)
{
    PlanRequest rq;
    rq.inspector = QStringLiteral("Шевченко О.И.");
    const office::Xlsx b = workbook(PlanKind::FiveYears, rq);
    EXPECT_TRUE(cell(b, 26, "A").isEmpty());
    EXPECT_TRUE(cell(b, 27, "A").startsWith(QStringLiteral("Примечание")));
    EXPECT_EQ(cell(b, 8, "B"), QStringLiteral("г. Тест, ул. Мира, 1"));
    EXPECT_EQ(cell(b, 14, "G"), QStringLiteral("майор"));
    // The five-year plan's warning and the fire-safety plan's year in the plain box.
    const QStringList plain = messages().texts(ui::MessageKind::Plain);
    ASSERT_EQ(plain.size(), 1);
    EXPECT_TRUE(plain[0].contains(QStringLiteral("инспектор Шевченко О.И.")));
    EXPECT_TRUE(warnings().isEmpty());

    // The yearly plans warn in the information box and check the year first.
    rq.startYear = QStringLiteral("20x7");
    EXPECT_TRUE(writePlan(source(), PlanKind::FireSafety, rq).isEmpty());
    EXPECT_TRUE(writePlan(source(), PlanKind::CivilDefence, rq).isEmpty());
    const QString notNumber = QStringLiteral("Год в позиции \"Начинать просмотр с года\" не является числом");
    // Index 1, because the five-year plan's warning is already the first plain message. The civil
    // defence plan reports the same bad year in the information box, which is why the next check
    // finds it there once.
    EXPECT_EQ(messages().texts(ui::MessageKind::Plain).value(1), notNumber);
    EXPECT_EQ(spravki().filter(notNumber).size(), 1);
    EXPECT_EQ(spravki().filter(QStringLiteral("Годовой план")).size(), 2);
}

// Only the 2027 inspection may give a row: the one of 2028 is left out, and the finished one of
// 2020 serves only as the date of the last inspection. The note at row 27 confirms the single row.
TEST_F(PlanPrintTest, TheIndividualsPlanTakesTheStartYear)
{
    addObject({.codIdent = QStringLiteral("2761000001"), .name = QStringLiteral("Дом"), .vidOrganiz1 = 34, .adrCod = 7});
    plan({.codIdent = QStringLiteral("2761000001"), .nomGod = 2027, .datP = QDate(2027, 9, 1)});
    plan({.codIdent = QStringLiteral("2761000001"), .nomGod = 2028, .datP = QDate(2028, 9, 1)});
    plan({.codIdent = QStringLiteral("2761000001"), .nomGod = 2020, .datP = QDate(2020, 9, 1), .datF = QDate(2020, 9, 2)});
    // Left out as in the five-year plan: cancelled, unscheduled, civil defence.
    plan({.codIdent = QStringLiteral("2761000001"), .nomGod = 2027, .datP = QDate(2027, 3, 1),
          .datOtkaz = QDate(2026, 1, 1)});
    plan({.codIdent = QStringLiteral("2761000001"), .tipP = 2, .nomGod = 2027, .datP = QDate(2027, 4, 1)});
    plan({.codIdent = QStringLiteral("2761000001"), .typ = 2, .nomGod = 2027, .datP = QDate(2027, 5, 1)});
    PlanRequest rq;
    rq.startYear = QStringLiteral("2027");
    const office::Xlsx b = workbook(PlanKind::Individuals, rq);
    EXPECT_EQ(cell(b, 26, "B"), QStringLiteral("1"));
    EXPECT_EQ(cell(b, 26, "C"), QStringLiteral("Дом,\n350000, г. Тест ул Садовая 1"));
    EXPECT_EQ(cell(b, 26, "F"), QStringLiteral("дата окончания\nпоследней проверки\n02.09.2020"));
    // The month stands alone here, without the year that the five-year plan adds.
    EXPECT_EQ(cell(b, 26, "G"), QStringLiteral("сентябрь"));
    EXPECT_TRUE(cell(b, 27, "B").startsWith(QStringLiteral("Примечание")));
    EXPECT_EQ(cell(b, 16, "F"), QStringLiteral("______________________________ Бондаренко В.А."));
}

// Picks the month by scheduleItem, counted from 0 for January of the current year. Item 4 is May
// 2026, item 12 runs over into January 2027, and -1 means the month after the current one, which
// from December 2026 is also January 2027.
TEST_F(PlanPrintTest, ThePlanScheduleListsTheOwnDepartmentsOpenInspectionsOfItsMonth)
{
    addOrganisation(QStringLiteral("2310000001"), QStringLiteral("МБОУ СОШ №1"));
    school(QStringLiteral("1921000001"), QStringLiteral("Школа 1"));
    addObject({.codIdent = QStringLiteral("1921000002"), .name = QStringLiteral("Без организации"), .adrCod = 7});
    addObject({.codIdent = QStringLiteral("1921000003"), .raion = acttest::kOwn});
    plan({.codIdent = QStringLiteral("1921000001"), .nomGod = 2027, .datP = QDate(2027, 1, 20),
          .documentar = QStringLiteral("Y")});
    plan({.codIdent = QStringLiteral("1921000002"), .nomGod = 2027, .datP = QDate(2027, 1, 21), .documentar = QVariant()});
    plan({.codIdent = QStringLiteral("1921000002"), .nomGod = 2027, .datP = QDate(2027, 1, 22),
          .datOtkaz = QDate(2027, 1, 2)});
    plan({.codIdent = QStringLiteral("1921000003"), .nomGod = 2027, .datP = QDate(2027, 1, 23), .raion = acttest::kOwn});
    plan({.codIdent = QStringLiteral("1921000002"), .nomGod = 2026, .datP = QDate(2026, 1, 24)});

    EXPECT_EQ(scheduleMonth(-1, kToday), (QPair<int, int>{1, 2027}));
    EXPECT_EQ(scheduleMonth(4, kToday), (QPair<int, int>{5, 2026}));
    PlanRequest rq;
    rq.scheduleItem = 12; // "январь след. года"
    rq.inspector = QStringLiteral("Бондаренко В.А.");
    // The inspections keep the default inspector in FAM, which is not the requested one, and are
    // still expected in the document. FAM therefore does not decide what is listed. The update is
    // limited to kDep, so the other department's object stays as it was.
    exec(QStringLiteral("update OBJCT set INSPEK=:I where ID_RAION=:R"),
         {{QStringLiteral("I"), rq.inspector}, {QStringLiteral("R"), kDep}});
    const QString path = writePlan(source(), PlanKind::Schedule, rq);
    ASSERT_FALSE(path.isEmpty());
    office::Docx d;
    QString error;
    ASSERT_TRUE(d.open(path, &error)) << error.toStdString();
    EXPECT_TRUE(d.text().contains(QStringLiteral("январь 2027г.")));
    EXPECT_TRUE(d.text().contains(QStringLiteral("начальник майор Бондаренко В.А.")));
    QString t;
    // Ordered by INN: the object without an organisation first.
    ASSERT_TRUE(d.cellText(1, 3, 3, &t));
    // The organisation's name would stand before the first line break. With no organisation that
    // part is empty and the object's name follows it.
    EXPECT_EQ(t, QStringLiteral("\nБез организации\n"));
    ASSERT_TRUE(d.cellText(1, 3, 4, &t));
    // DOCUMENTAR is NULL for this inspection and counts as an on-site one; only the "Y" of the
    // next row gives a documentary one.
    EXPECT_TRUE(t.endsWith(QStringLiteral(" выездная")));
    ASSERT_TRUE(d.cellText(1, 3, 5, &t));
    EXPECT_EQ(t, QStringLiteral("21.01.2027"));
    ASSERT_TRUE(d.cellText(1, 4, 3, &t));
    EXPECT_EQ(t, QStringLiteral("МБОУ СОШ №1\n"));
    ASSERT_TRUE(d.cellText(1, 4, 4, &t));
    EXPECT_TRUE(t.endsWith(QStringLiteral(" документарная")));
    // The table may lack this row or hold it blank. The short circuit matters: t still has the
    // text of the previous cell when cellText fails.
    EXPECT_FALSE(d.cellText(1, 5, 1, &t) && !t.isEmpty());
}

TEST_F(PlanPrintTest, TheFireSafetyPlanGivesTheGroundsOfEachInspection)
{
    // The date of the last inspection comes first, followed by a comma. Without one the text for
    // the same object starts with a space, and the object 3330000001 gets a single different
    // clause.
    EXPECT_EQ(inspectionGrounds(QStringLiteral("15.05.2020"), QStringLiteral("1920000001")),
              QStringLiteral("15.05.2020, п.2 ч.4 ст.6.1") + kLaw + QStringLiteral(" абз.3 п.1 ч.4 ст.6.1") + kLaw);
    EXPECT_EQ(inspectionGrounds(QString(), QStringLiteral("3330000001")), QStringLiteral("абз.2 п.1 ч.4 ст.6.1.") + kLaw);
    EXPECT_EQ(inspectionGrounds(QString(), QStringLiteral("1920000001")),
              QStringLiteral(" п.2 ч.4 ст.6.1") + kLaw + QStringLiteral(" абз.3 п.1 ч.4 ст.6.1") + kLaw);

    addObject({.codIdent = QStringLiteral("1920000001"), .name = QStringLiteral("Детсад"), .adrCod = 7});
    addObject({.codIdent = QStringLiteral("3330000001"), .name = QStringLiteral("Склад"), .adrCod = 7});
    addObject({.codIdent = QStringLiteral("1920000002"), .name = QStringLiteral("Школа"), .vidOrganiz1 = 8});
    plan({.codIdent = QStringLiteral("1920000001"), .nomGod = 2020, .datP = QDate(2020, 5, 1), .datF = QDate(2020, 5, 15)});
    // One inspection with two linked objects, so it fills both row 35 and row 36.
    plan({.codIdent = QStringLiteral("1920000001"), .nomGod = 2027, .datP = QDate(2027, 5, 1),
          .covers = {QStringLiteral("3330000001")}});
    plan({.codIdent = QStringLiteral("1920000001"), .typ = 2, .nomGod = 2027, .datP = QDate(2027, 6, 1)}); // civil defence
    plan({.codIdent = QStringLiteral("1920000002"), .nomGod = 2027, .datP = QDate(2027, 6, 1)});           // type 8
    PlanRequest rq;
    rq.startYear = QStringLiteral("2027");
    const office::Xlsx b = workbook(PlanKind::FireSafety, rq);
    EXPECT_EQ(cell(b, 35, "M"),
              QStringLiteral("15.05.2020, п.2 ч.4 ст.6.1") + kLaw + QStringLiteral(" абз.3 п.1 ч.4 ст.6.1") + kLaw);
    EXPECT_EQ(cell(b, 35, "B"), QStringLiteral("Детсад"));
    EXPECT_EQ(cell(b, 36, "B"), QStringLiteral("Склад"));
    // The inspection finished in 2020 is linked only to the first object, so this one has no
    // earlier date and gets the shorter grounds.
    EXPECT_EQ(cell(b, 36, "M"), QStringLiteral("абз.2 п.1 ч.4 ст.6.1.") + kLaw);
    EXPECT_EQ(cell(b, 36, "O"), QStringLiteral("15"));
    EXPECT_EQ(cell(b, 36, "Q"), QStringLiteral("Выездная"));
    // Column B is blank and the closing line stands in column A, so the civil defence inspection
    // and the object of type 8 added no row.
    EXPECT_TRUE(cell(b, 37, "B").isEmpty());
    EXPECT_TRUE(cell(b, 37, "A").startsWith(QStringLiteral("Составлено")));
    EXPECT_EQ(cell(b, 8, "A"),
              QStringLiteral("План проведения плановых проверок юридических лиц и индивидуальных предпринимателей на "
                             "2027 год"));
    EXPECT_EQ(cell(b, 15, "B"), kDepName);
    EXPECT_EQ(cell(b, 20, "E"), QStringLiteral("Бондаренко В.А."));
}

// Starts from the planned objects, but lists every object of the organisation that shares the INN,
// planned or not. Expected are 1 row without an INN, 3 for the first organisation and 1 for the
// second, in rows 13 to 17.
TEST_F(PlanPrintTest, TheCivilDefencePlanListsEachOrganisationOnceWithItsObjects)
{
    addOrganisation(QStringLiteral("2310000001"), QStringLiteral("ООО Альфа"));
    addOrganisation(QStringLiteral("2310000002"), QStringLiteral("ООО Бета"));
    for (int i = 1; i <= 3; ++i)
        addObject({.codIdent = QStringLiteral("192000000") + QString::number(i), .name = QStringLiteral("Альфа ") +
                   QString::number(i), .inn = QStringLiteral("2310000001"), .adrCod = 7, .dom = QString::number(i)});
    // Archived, and the next one is in another department. Both share the first organisation's INN
    // and must still stay out of its list.
    addObject({.codIdent = QStringLiteral("1920000008"), .inn = QStringLiteral("2310000001"), .arj = QStringLiteral("Y")});
    addObject({.codIdent = QStringLiteral("1920000009"), .inn = QStringLiteral("2310000001"), .raion = acttest::kOwn});
    addObject({.codIdent = QStringLiteral("1930000001"), .name = QStringLiteral("Бета"), .inn = QStringLiteral("2310000002")});
    addObject({.codIdent = QStringLiteral("1940000001"), .name = QStringLiteral("Сам по себе")});
    // Not planned. It must not be drawn in because the planned object without an INN lacks one as
    // well: a missing INN does not join objects into one organisation.
    addObject({.codIdent = QStringLiteral("1940000002"), .name = QStringLiteral("Тоже без ИНН")});
    plan({.codIdent = QStringLiteral("1920000001"), .typ = 2, .nomGod = 2027, .datP = QDate(2027, 2, 2)});
    plan({.codIdent = QStringLiteral("1920000002"), .typ = 2, .nomGod = 2027, .datP = QDate(2027, 3, 3)}); // planned twice
    plan({.codIdent = QStringLiteral("1930000001"), .typ = 2, .nomGod = 2027, .datP = QDate(2027, 4, 4)});
    plan({.codIdent = QStringLiteral("1940000001"), .typ = 2, .nomGod = 2027, .datP = QDate(2027, 5, 5)});
    plan({.codIdent = QStringLiteral("1930000001"), .typ = 1, .nomGod = 2027, .datP = QDate(2027, 4, 4)}); // fire safety
    PlanRequest rq;
    rq.startYear = QStringLiteral("2027");
    const office::Xlsx b = workbook(PlanKind::CivilDefence, rq);
    // Without an INN first (its own row), then Альфа: three objects numbered 2 to 4 repeating its
    // cells, then Бета 5.
    EXPECT_EQ(cell(b, 13, "A"), QStringLiteral("1"));
    EXPECT_EQ(cell(b, 13, "B"), QStringLiteral("\nСам по себе\n"));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(cell(b, 14 + i, "A"), QString::number(i + 2));
        EXPECT_EQ(cell(b, 14 + i, "B"), QStringLiteral("ООО Альфа\n"));
        // All three rows carry the earlier of the organisation's two dates, including the object
        // planned for 03.03.2027 and the one not planned at all.
        EXPECT_EQ(cell(b, 14 + i, "L"), QStringLiteral("02.02.2027"));
        EXPECT_EQ(cell(b, 14 + i, "E"), QStringLiteral("улСадовая ,") + QString::number(i + 1));
        EXPECT_EQ(cell(b, 14 + i, "C"), QStringLiteral("23"));
        EXPECT_EQ(cell(b, 14 + i, "P"), kDepName);
        // The organisation's OGRN and INN stay texts, the row's number is a number.
        EXPECT_EQ(b.value(1, 14 + i, 6), QVariant(QStringLiteral("1022300000000")));
        EXPECT_EQ(b.value(1, 14 + i, 7), QVariant(QStringLiteral("2310000001")));
        // Compared as a raw value, because cell() would turn a number and a text of the same
        // digits into the same string.
        EXPECT_EQ(b.value(1, 14 + i, 1), QVariant(double(i + 2)));
        EXPECT_EQ(b.value(1, 14 + i, 13), QVariant(15.0)); // the days
    }
    EXPECT_EQ(cell(b, 17, "A"), QStringLiteral("5"));
    EXPECT_EQ(cell(b, 17, "B"), QStringLiteral("ООО Бета\n"));
    EXPECT_TRUE(cell(b, 18, "A").startsWith(QStringLiteral("Составлено")));
    EXPECT_EQ(cell(b, 9, "A"), kDepName);
}

// Moves the test to a second department with a shorter code. It needs its own department row, and
// each row it adds must name 12345, since the helpers write to kDep by default.
TEST_F(PlanPrintTest, ThePlanByOrganisationsTakesNextYearAndTheRegionOfTheDepartment)
{
    // A five-digit department gives the region "18".
    Global.id_raion = 12345;
    addDepartment(12345, QStringLiteral("ОНД пятизначный"));
    EXPECT_EQ(planRegion(12345), QStringLiteral("18"));
    EXPECT_EQ(planRegion(123077), QStringLiteral("23"));
    addOrganisation(QStringLiteral("2310000005"), QStringLiteral("ООО Гамма"), 12345);
    addObject({.codIdent = QStringLiteral("1950000001"), .inn = QStringLiteral("2310000005"), .raion = 12345});
    // Not planned itself. It takes the second row, 22, because its organisation has another object
    // in the plan.
    addObject({.codIdent = QStringLiteral("1950000002"), .inn = QStringLiteral("2310000005"), .raion = 12345});
    plan({.codIdent = QStringLiteral("1950000001"), .nomGod = 2027, .datP = QDate(2027, 2, 2), .raion = 12345});
    // Belongs to the current year. This plan gets no start year from the request and uses the year
    // after the fixed clock's 2026, so only the 2027 inspection counts.
    plan({.codIdent = QStringLiteral("1950000001"), .nomGod = 2026, .datP = QDate(2026, 2, 2), .raion = 12345});
    const office::Xlsx b = workbook(PlanKind::Organisations);
    EXPECT_EQ(cell(b, 21, "A"), QStringLiteral("ООО Гамма\n"));
    EXPECT_EQ(cell(b, 21, "B"), QStringLiteral("18"));
    EXPECT_EQ(cell(b, 22, "A"), QStringLiteral("ООО Гамма\n"));
    EXPECT_EQ(cell(b, 22, "J"), QStringLiteral("1990"));
    EXPECT_EQ(cell(b, 22, "Q"), QStringLiteral("ОНД пятизначный"));
    // Two rows from 21 on put the closing line at 23.
    EXPECT_TRUE(cell(b, 23, "A").startsWith(QStringLiteral("Составлено")));
    EXPECT_TRUE(cell(b, 8, "A").endsWith(QStringLiteral("на 2027 год")));
}

} // namespace
