// The prosecutor's report built through its builder over a hand-made
// fixture and read back from the saved workbook: one row per act, the
// identities left out, the results in J or K, the owner marks, the street
// of smallest key, an empty list and the title's two forms.
#include "platform/office/excel.h"
#include "platform/office/xlsx.h"
#include "reports/prosecutorreport.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "tests/reports/reportfixture.h"
#include "tests/reports/reportrun.h"

using namespace reptest;
using namespace reports;

namespace {

constexpr int kD1 = 123071; // "Ленинский"
constexpr int kD2 = 123072; // "Центральный"

// Both days count as inside: fill has inspections beginning on each of them that are listed, and
// others beginning a day before and a day after that are not.
const QDate kFrom(2014, 2, 1);
const QDate kTo(2014, 4, 30);

// Small helpers write the fixture rows; a test then goes through build, openSaved and text.
// GoogleTest makes a new object for each test, so key_ starts at 0 and book_ unopened.
class ProsecutorTest : public BuilderTest {
protected:
    void SetUp() override
    {
        BuilderTest::SetUp();
        // A failed ASSERT in BuilderTest::SetUp leaves just that method; without this check fill
        // would go on inserting after a failed set-up.
        if (HasFatalFailure())
            return;
        fill();
        // Global is not part of the fixture object, so whatever an earlier test left in these two
        // fields is replaced here. With kD1 the title names Ленинский and the act of kD2 stays
        // out.
        Global.tip_bd = 1;
        Global.id_raion = kD1;
    }

    void department(int cod, const QString& name)
    {
        insert(QStringLiteral("DISP_RAION"), {{QStringLiteral("COD"), cod},
                                              {QStringLiteral("NAME"), name},
                                              {QStringLiteral("FULL_NAME"), name},
                                              {QStringLiteral("TIP_BD"), 1},
                                              {QStringLiteral("COD_PREDOK"), kDemo}});
    }
    // ident may repeat: OBJCT_COD, taken from key_, tells the cards apart, and the last test
    // relies on this. The fixed house number is why the expected addresses end in 12.
    void object(int raion, const QString& ident, const QString& name, int street, int vidOb, int vidOrg)
    {
        insert(QStringLiteral("OBJCT"), {{QStringLiteral("ID_RAION"), raion},
                                         {QStringLiteral("OBJCT_COD"), ++key_},
                                         {QStringLiteral("COD_IDENT"), ident},
                                         {QStringLiteral("OBJCT_NAME"), name},
                                         {QStringLiteral("ADR_COD"), street},
                                         {QStringLiteral("DOM"), QStringLiteral("12")},
                                         {QStringLiteral("VID_OB"), vidOb},
                                         {QStringLiteral("VID_ORG"), vidOrg}});
    }
    void street(int raion, int uni, int code, const QString& abr, const QString& name)
    {
        insert(QStringLiteral("NADR"), {{QStringLiteral("ADMRN_COD"), raion},
                                        {QStringLiteral("UNI"), uni},
                                        {QStringLiteral("ADR_COD"), code},
                                        {QStringLiteral("ABR"), abr},
                                        {QStringLiteral("ADR_NAME"), name}});
    }
    // Returns the UNI just inserted, which act and document take as UNI_PROVERKA. An invalid
    // finish is written as null. part is expected straight after the object's name, so it brings
    // its own leading space.
    int inspection(int raion, int nom, const QString& ident, int kind, int supervision, const QDate& begin,
                   const QDate& finish, const QString& part = {})
    {
        insert(QStringLiteral("PROV_OB"), {{QStringLiteral("ID_RAION"), raion},
                                           {QStringLiteral("UNI"), ++key_},
                                           {QStringLiteral("NOM"), nom},
                                           {QStringLiteral("COD_IDENT"), ident},
                                           {QStringLiteral("TIP_P"), kind},
                                           {QStringLiteral("TYP_NADZOR"), supervision},
                                           {QStringLiteral("DAT_BEG"), begin},
                                           {QStringLiteral("DAT_F"), finish.isValid() ? QVariant(finish) : QVariant()},
                                           {QStringLiteral("POD_OBJ"), part}});
        return key_;
    }
    void act(int raion, int inspection, const QString& ident)
    {
        insert(QStringLiteral("OB_ACT"), {{QStringLiteral("ID_RAION"), raion},
                                          {QStringLiteral("UNI"), ++key_},
                                          {QStringLiteral("UNI_PROVERKA"), inspection},
                                          {QStringLiteral("COD_IDENT"), ident}});
    }
    // The tables name their number and date columns differently, hence the column names as
    // arguments. nom is a QVariant because OB_PREDP gets text such as 12/1/0 and the others an
    // int.
    void document(const QString& table, const QString& number, const QString& date, int raion, int inspection,
                  const QVariant& nom, const QDate& dat)
    {
        insert(table, {{QStringLiteral("ID_RAION"), raion},
                       {QStringLiteral("UNI"), ++key_},
                       {QStringLiteral("UNI_PROVERKA"), inspection},
                       {number, nom},
                       {date, dat}});
    }

    void fill()
    {
        department(kD1, QStringLiteral("Ленинский"));
        department(kD2, QStringLiteral("Центральный"));
        // Three rows share code 501. Key 7 goes in before key 3, so taking the first inserted row
        // would give the wrong street; key 1 of kD2 is smaller still and would win if the
        // department were not compared.
        street(kD1, 7, 501, QStringLiteral("ул."), QStringLiteral("Мира"));
        street(kD1, 3, 501, QStringLiteral("пр."), QStringLiteral("Мира (старое)")); // the smallest key wins
        street(kD2, 1, 501, QStringLiteral("пер."), QStringLiteral("Чужой"));        // another department's
        // Kind 180 among the owner forms: E; kind 120: not; VID_OB 2: G.
        object(kD1, QStringLiteral("1800001"), QStringLiteral("Школа № 5"), 501, 2, 65);
        // The form is 65 as for the school, so it is the identity beginning with 120 that leaves
        // column E empty.
        object(kD1, QStringLiteral("1200002"), QStringLiteral("Магазин"), 501, 1, 65);
        object(kD1, QStringLiteral("2740003"), QStringLiteral("Жилой дом"), 501, 1, 65);
        object(kD1, QStringLiteral("2710004"), QStringLiteral("Гараж"), 501, 1, 65);
        // Here the identity begins with 180 like the school's, and form 40 is what takes the mark
        // away.
        object(kD1, QStringLiteral("1800005"), QStringLiteral("Детский сад"), 501, 1, 40);

        // Number 2: planned, two acts, one document of each kind (two prescriptions).
        const int planned = inspection(kD1, 2, QStringLiteral("1800001"), 1, 1, QDate(2014, 3, 3), QDate(2014, 3, 7),
                                       QStringLiteral(" (корпус 2)"));
        act(kD1, planned, QStringLiteral("1800001"));
        act(kD1, planned, QStringLiteral("1800001"));
        // The later prescription goes in first, yet the cell is expected to start with 12/1/0 of 7
        // March, so its order cannot come from insertion.
        document(QStringLiteral("OB_PREDP"), QStringLiteral("BLANC_NOM"), QStringLiteral("DAT"), kD1, planned,
                 QStringLiteral("12/1/1"), QDate(2014, 3, 9));
        document(QStringLiteral("OB_PREDP"), QStringLiteral("BLANC_NOM"), QStringLiteral("DAT"), kD1, planned,
                 QStringLiteral("12/1/0"), QDate(2014, 3, 7));
        // Dated 8 March, between the two prescriptions, but expected after both: the cell is
        // grouped by kind of document, not sorted by date throughout.
        document(QStringLiteral("OB_ADMPR"), QStringLiteral("NOM"), QStringLiteral("DAT_V"), kD1, planned, 31,
                 QDate(2014, 3, 8));
        document(QStringLiteral("OB_PRED"), QStringLiteral("NOM"), QStringLiteral("DAT_S"), kD1, planned, 4,
                 QDate(2014, 3, 10));
        // Number 1: unplanned kind 3, civil defence, one prescription.
        const int unplanned = inspection(kD1, 1, QStringLiteral("1200002"), 3, 2, QDate(2014, 4, 30), QDate(2014, 5, 6));
        // The inspection begins on kTo, while its end and its prescription fall in May and are
        // still printed. It is inserted after number 2 but listed first, so the rows follow NOM.
        act(kD1, unplanned, QStringLiteral("1200002"));
        document(QStringLiteral("OB_PREDP"), QStringLiteral("BLANC_NOM"), QStringLiteral("DAT"), kD1, unplanned,
                 QStringLiteral("7"), QDate(2014, 5, 6));
        // Number 3: control (kind 2) of emergencies, no documents; kind 4 of no supervision.
        const int control = inspection(kD1, 3, QStringLiteral("1800005"), 2, 3, kFrom, kFrom);
        act(kD1, control, QStringLiteral("1800005"));
        const int other = inspection(kD1, 4, QStringLiteral("1800005"), 4, 9, kFrom, QDate());
        act(kD1, other, QStringLiteral("1800005"));
        // Not listed: identities 274 and 271, no act, begun outside, another department's.
        for (const QString& ident : {QStringLiteral("2740003"), QStringLiteral("2710004")})
            act(kD1, inspection(kD1, 5, ident, 1, 1, QDate(2014, 3, 1), QDate(2014, 3, 1)), ident);
        inspection(kD1, 6, QStringLiteral("1800001"), 1, 1, QDate(2014, 3, 1), QDate(2014, 3, 1));
        // Ends inside the period but begins a day too early, and the begin date decides. The
        // whole-year test does list this one and number 8.
        act(kD1, inspection(kD1, 7, QStringLiteral("1800001"), 1, 1, QDate(2014, 1, 31), QDate(2014, 2, 2)),
            QStringLiteral("1800001"));
        act(kD1, inspection(kD1, 8, QStringLiteral("1800001"), 1, 1, QDate(2014, 5, 1), QDate(2014, 5, 2)),
            QStringLiteral("1800001"));
        // No OBJCT row has the identity 1800009. The two-department test still expects number 9,
        // so an act without an object card must not be dropped.
        act(kD2, inspection(kD2, 9, QStringLiteral("1800009"), 1, 1, QDate(2014, 3, 1), QDate(2014, 3, 1)),
            QStringLiteral("1800009"));
    }

    QString build(const QDate& from = kFrom, const QDate& to = kTo)
    {
        return buildOpened(&prosecutor::ReportProsecutor, requestFor(11, from, to));
    }
    // ASSERT_TRUE returns from this method alone, so after a failed open the test body runs on and
    // its own checks fail too.
    void openSaved(const QString& path)
    {
        QString error;
        ASSERT_TRUE(book_.open(path, &error)) << error.toStdString();
    }
    QString text(int row, int col) { return book_.value(1, row, col).toString(); }

    office::Xlsx book_;
    // One counter serves objects, inspections, acts and documents, so no two of these rows share a
    // key and a join on the wrong one cannot match by chance. In fill the objects take 1 to 5 and
    // the first inspection 6.
    int key_ = 0;
};

} // namespace

TEST_F(ProsecutorTest, OneRowPerActWithItsCells)
{
    openSaved(build());
    // Kind names are read from MASTER, so the test checks which of them lands in H, not its
    // wording.
    auto kind = [&](int k) { return value(QStringLiteral("select NAME2 from MASTER where UNICOD=:k"), {{QStringLiteral("k"), k}}).toString(); };
    // Columns B to K of each row: number 1, the two acts of number 2, 3, 4.
    const QString planned = QStringLiteral("Предписание 12/1/0 от 07.03.2014\nПредписание 12/1/1 от 09.03.2014\n"
                                           "Протокол 31 от 08.03.2014\nПредставление 4 от 10.03.2014");
    const QString school = QStringLiteral("Школа № 5 (корпус 2)\nпр. Мира (старое) 12");
    const std::vector<QStringList> expected = {
        {QStringLiteral("1"), QStringLiteral("№1\n от 30.04.2014"), QStringLiteral("Магазин\nпр. Мира (старое) 12"),
         QString(), QString(), QString(), kind(3), QStringLiteral("внеплановое\nГНГО"), QString(),
         QStringLiteral("30.04.2014-06.05.2014\nПредписание 7 от 06.05.2014")},
        {QStringLiteral("2"), QStringLiteral("№2\n от 03.03.2014"), school, QStringLiteral("+"), QString(),
         QStringLiteral("+"), kind(1), QStringLiteral("плановое\nФГПН"), planned, QString()},
        {QStringLiteral("3"), QStringLiteral("№2\n от 03.03.2014"), school, QStringLiteral("+"), QString(),
         QStringLiteral("+"), kind(1), QStringLiteral("плановое\nФГПН"), planned, QString()},
        {QStringLiteral("4"), QStringLiteral("№3\n от 01.02.2014"), QStringLiteral("Детский сад\nпр. Мира (старое) 12"),
         QString(), QString(), QString(), kind(2), QStringLiteral("внеплановое\nГНЗНТЧС"), QString(), QString()},
        {QStringLiteral("5"), QStringLiteral("№4\n от 01.02.2014"), QStringLiteral("Детский сад\nпр. Мира (старое) 12"),
         QString(), QString(), QString(), kind(4), QStringLiteral("внеплановое\n"), QString(),
         QStringLiteral("01.02.2014-")},
    };
    // expected[0] belongs to sheet row 4, the first of the list. The ten cells are compared as one
    // list, so a failure prints the whole row.
    for (int i = 0; i < int(expected.size()); ++i) {
        QStringList got;
        for (int col = 2; col <= 11; ++col)
            got << text(4 + i, col);
        EXPECT_EQ(got, expected[size_t(i)]) << "row " << 4 + i;
    }
    // The prepared row is gone: nothing below the list.
    EXPECT_EQ(book_.lastRow(1), 8);
    EXPECT_EQ(text(1, 1), QStringLiteral("Информация о проверках, проведенных ОГПН по Ленинский району за период c "
                                         "01.02.2014 по 30.04.2014"));
}

TEST_F(ProsecutorTest, AnEmptyListDeletesTheFirstListRowAndKeepsTheTitle)
{
    // The earliest begin date in fill is 31 January 2014, so nothing falls into these twenty days.
    openSaved(build(QDate(2014, 1, 1), QDate(2014, 1, 20)));
    EXPECT_EQ(text(4, 2), QString());
    EXPECT_EQ(book_.lastRow(1), 4); // the prepared row moved up into row 4
    EXPECT_EQ(text(1, 1), QStringLiteral("Информация о проверках, проведенных ОГПН по Ленинский району за период c "
                                         "01.01.2014 по 20.01.2014"));
}

TEST_F(ProsecutorTest, AWholeYearAndTwoDepartmentsInTheTitle)
{
    // kD2 is passed first, but the title is expected to put Ленинский before Центральный, so it
    // must not simply follow this order.
    makeRegional({kD2, kD1}, {QStringLiteral("Y"), QStringLiteral("N"), QStringLiteral("N")});
    openSaved(build(QDate(2014, 1, 1), QDate(2014, 12, 31)));
    EXPECT_EQ(text(1, 1), QStringLiteral("Информация о проверках, проведенных ОГПН по Ленинский, Центральный району в "
                                         "2014 году"));
    // Both departments' acts: numbers 1 to 9 but 5 and 6, with 2 twice.
    QStringList numbers;
    // Stops at the first row with nothing in B. C holds the number and the date on two lines, and
    // the first is kept, such as №1.
    for (int r = 4; !text(r, 2).isEmpty(); ++r)
        numbers << text(r, 3).section(QLatin1Char('\n'), 0, 0);
    EXPECT_EQ(numbers, (QStringList{QStringLiteral("№1"), QStringLiteral("№2"), QStringLiteral("№2"),
                                    QStringLiteral("№3"), QStringLiteral("№4"), QStringLiteral("№7"),
                                    QStringLiteral("№8"), QStringLiteral("№9")}));
}

TEST(ProsecutorParts, TitleMarksAndKinds)
{
    struct Title {
        QDate from, to;
        const char* text;
    };
    // Just the first is a calendar year. The second and third miss it by one day at either end,
    // and the last spans two whole years, which is still written as a period.
    for (const Title& t : {Title{{2014, 1, 1}, {2014, 12, 31}, " в 2014 году"},
                           Title{{2014, 1, 2}, {2014, 12, 31}, " за период c 02.01.2014 по 31.12.2014"},
                           Title{{2014, 1, 1}, {2014, 12, 30}, " за период c 01.01.2014 по 30.12.2014"},
                           Title{{2013, 1, 1}, {2014, 12, 31}, " за период c 01.01.2013 по 31.12.2014"}})
        EXPECT_EQ(prosecutor::titleText(QStringLiteral("А"), t.from, t.to),
                  QStringLiteral("Информация о проверках, проведенных ОГПН по А району") + QString::fromUtf8(t.text));
    // With no department name the leading words go as well, while the space before the year part
    // stays.
    EXPECT_EQ(prosecutor::titleText(QString(), QDate(2014, 1, 1), QDate(2014, 12, 31)), QStringLiteral(" в 2014 году"));
    struct Mark {
        int form;
        const char* ident;
        bool mark;
    };
    // Neighbours on both sides of a limit: 171 is marked and 170 not, 236 is and 237 not, form 41
    // is and form 40 not. An empty identity, or one that does not begin with a digit, gives no
    // mark.
    for (const Mark& m : {Mark{41, "1710001", true}, Mark{200, "2360001", true}, Mark{65, "1700001", false},
                          Mark{65, "2370001", false}, Mark{40, "1800001", false}, Mark{65, "", false},
                          Mark{65, "x800001", false}})
        EXPECT_EQ(prosecutor::ownerMark(m.form, QString::fromLatin1(m.ident)), m.mark) << m.form << " " << m.ident;
    EXPECT_EQ(prosecutor::kindText(1, 3), QStringLiteral("плановое\nГНЗНТЧС"));
    EXPECT_EQ(prosecutor::kindText(24, 1), QStringLiteral("внеплановое\nФГПН"));
}

TEST_F(ProsecutorTest, ABuildFailingPartWayLeavesNothingThatLooksFinished)
{
    // Has to come after SetUp, since fill still writes DAT_S. The renamed column is there to make
    // the builder's read of the representations fail.
    execRaw(QStringLiteral("alter table OB_PRED alter column DAT_S to DAT_S_OLD"));
    expectUnfinished(&prosecutor::ReportProsecutor, requestFor(11, kFrom, kTo));
}

TEST_F(ProsecutorTest, AnObjectRegisteredTwiceStillGivesOneRowPerAct)
{
    // A second card for 1800001 would, in a plain join, double both acts of number 2: seven rows,
    // down to row 10 and not 8. The name expected is that of the first card, which has the smaller
    // OBJCT_COD.
    object(kD1, QStringLiteral("1800001"), QStringLiteral("Школа № 5 (копия карточки)"), 501, 1, 40);
    openSaved(build());
    EXPECT_EQ(book_.lastRow(1), 8);
    EXPECT_EQ(text(5, 4), QStringLiteral("Школа № 5 (корпус 2)\nпр. Мира (старое) 12"));
    EXPECT_EQ(text(6, 4), QStringLiteral("Школа № 5 (корпус 2)\nпр. Мира (старое) 12"));
}
