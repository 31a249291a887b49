// Independent fire-risk assessments and fire-safety declarations of an object.
#include "objects/assessments.h"
#include "platform/ui/datasetmodel.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "tests/objects/objfixture.h"

#include <QPushButton>
#include <QTableView>

using namespace objtest;
using namespace objects;

namespace {

// Drives the fire-risk assessment and declaration windows on one open object and checks the rows
// they add, number, validate and delete. The object and Global.Tag are set before a window is
// built, and a test that needs another context replaces them first. Answers to questions are
// queued before the button that asks them is clicked. Changes by another user are simulated by
// writing outside the window, which goes on showing its old rows until it reloads.
class Assessments : public ObjectsTest {
protected:
    void SetUp() override
    {
        ObjectsTest::SetUp();
        Global.Tag = 10;
        openObject(kFactory);
    }
    qint64 rows(const char* table, int raion = kOwn)
    {
        // A table name can't be a bound parameter, so it is joined into the text; the department
        // is bound. The count covers the whole department, not just the open object.
        return count(QStringLiteral("select count(*) from ") + QLatin1String(table) + QStringLiteral(" where ID_RAION=:R"),
                     {{"R", raion}});
    }
};

TEST_F(Assessments, NumbersRunInOneSeriesWhateverTheYear)
{
    Global.tip_numeric = 2;
    // The series of 2011 is at 41; the current year's has its own count.
    exec("insert into SERIAL_NOM (TABLE_NAME, TYP_NADZOR, ID_RAION, NOM_GOD, NOM) values ('OB_NOR', 1, :R, 2011, 41)",
         {{"R", kOwn}});
    // A separate counter for the current year, at 5. If numbering followed the year, the two
    // additions would give 6 and 7 instead of 42 and 43.
    exec("insert into SERIAL_NOM (TABLE_NAME, TYP_NADZOR, ID_RAION, NOM_GOD, NOM) values ('OB_NOR', 1, :R, :Y, 5)",
         {{"R", kOwn}, {"Y", QDate::currentDate().year()}});
    TForm_nor f;
    f.BtnAdd->click();
    f.BtnAdd->click();
    db::Dataset& n = f.logic().rows();
    // Two additions continue the series at 41: 42, then 43. The row added last is current, so its
    // number is the one read here.
    EXPECT_EQ(n.field("NOM").asInt(), 43);
    EXPECT_EQ(n.field("RESULT").asInt(), 1);
    EXPECT_EQ(n.field("RESULT_STR").asString(), QStringLiteral("положительное"));
    EXPECT_EQ(n.field("FAM").asString(), Global.who_rab);
    EXPECT_EQ(n.field("OBJCT_COD").asInt(), kFactory);
    EXPECT_EQ(count("select max(NOM) from OB_NOR where ID_RAION=:R", {{"R", kOwn}}), 43);
    // The counter of the current year must be left as it was, not advanced alongside the other
    // one.
    EXPECT_EQ(count("select NOM from SERIAL_NOM where TABLE_NAME='OB_NOR' and NOM_GOD=:Y", {{"Y", QDate::currentDate().year()}}),
              5);
}

TEST_F(Assessments, AnotherDepartmentsObjectGivesItsDepartment)
{
    exec("insert into OBJCT (ID_RAION, OBJCT_COD, COD_IDENT, OBJCT_NAME) values (:R, 501, '1721501', 'Школа соседей')",
         {{"R", kNeighbour}});
    // Replaces the object opened in SetUp. The new row must take its department from this object
    // and not from the user's own department, hence the two counts that follow.
    openObject(501, kNeighbour);
    TForm_nor f;
    f.BtnAdd->click();
    EXPECT_EQ(rows("OB_NOR", kNeighbour), 1);
    EXPECT_EQ(rows("OB_NOR", kOwn), 0);
    EXPECT_EQ(f.logic().rows().field("ID_RAION").asInt(), kNeighbour);
}

TEST_F(Assessments, AnEmptyRegistrationNumberKeepsTheWindowOpen)
{
    TForm_nor f;
    // The row is added with no registration number, so the close has a required field to refuse.
    f.BtnAdd->click();
    f.closeWindow();
    EXPECT_FALSE(f.wasClosed());
    ASSERT_FALSE(errors().isEmpty());
    EXPECT_TRUE(errors().last().contains(QStringLiteral("регистрац. номер"))) << errors().last().toStdString();
    db::Dataset& n = f.logic().rows();
    // The row is still there after the refused close; it is put into edit state before its fields
    // are assigned.
    n.edit();
    n.field("REGIST_NOM") = QStringLiteral("2-23-0001-2014");
    n.field("REG_ZEMK") = QDate(2014, 1, 10);
    n.field("SROK_DEISTV") = QDate(2017, 1, 10);
    n.field("METHOD") = 1;
    f.closeWindow();
    EXPECT_TRUE(f.wasClosed());
    EXPECT_EQ(count("select count(*) from OB_NOR where REGIST_NOM='2-23-0001-2014'"), 1);
    // A successful close also closes the dataset, where the refused one left it usable for the
    // correction above.
    EXPECT_FALSE(f.logic().rows().isOpen());
}

TEST_F(Assessments, AFailedNumberStoresNothing)
{
    // The exception is created first because the trigger names it. From then on each insert or
    // update of SERIAL_NOM fails, so no number can be issued.
    execRaw("CREATE EXCEPTION E_TEST_NUMBERING 'numbering is down'");
    execRaw("CREATE TRIGGER SERIAL_NOM_TEST_FAIL FOR SERIAL_NOM ACTIVE BEFORE INSERT OR UPDATE POSITION 0 AS "
            "BEGIN EXCEPTION E_TEST_NUMBERING; END");
    TForm_nor f;
    f.BtnAdd->click();
    // The failure must leave nothing behind: no stored row, no unsaved row in the window, and a
    // single error shown to the user.
    EXPECT_EQ(rows("OB_NOR"), 0);
    EXPECT_TRUE(f.logic().rows().isEmpty());
    ASSERT_EQ(errors().size(), 1);
    EXPECT_TRUE(errors().first().contains(QStringLiteral("Не удалось получить номер документа")));
}

TEST_F(Assessments, FromTheJournalTheWindowStandsOnTheChosenRow)
{
    // The key also serves as the number and as the day in January 2014, so assessment 12 is "N-12"
    // of 12 January.
    for (int uni : {11, 12, 13})
        exec("insert into OB_NOR (ID_RAION, UNI, OBJCT_COD, NOM, REGIST_NOM, REG_ZEMK, SROK_DEISTV, METHOD) values (:R, "
             ":U, :O, :U, :N, :D, '2017-01-01', 1)",
             {{"R", kOwn}, {"U", uni}, {"O", kFactory}, {"N", QStringLiteral("N-%1").arg(uni)}, {"D", QDate(2014, 1, uni)}});
    // This one is dated 2013, outside the journal's period below, and has no registration number.
    exec("insert into OB_NOR (ID_RAION, UNI, OBJCT_COD, NOM, REG_ZEMK) values (:R, 14, :O, 14, '2013-01-01')",
         {{"R", kOwn}, {"O", kFactory}});
    db::Dataset& journal = dm().ds("Q_PROSM");
    journal.close();
    // The journal gets its own statement and period. It must be closed before the text is changed,
    // and its parameters set before it is opened.
    journal.setSelectSql("select * from OB_NOR where REG_ZEMK between :D1 and :D2 order by UNI");
    journal.setParam("D1", QDate(2014, 1, 1));
    journal.setParam("D2", QDate(2014, 12, 31));
    journal.open();
    // The journal has to stand on a row before the window is built, as it would when a user opens
    // an assessment from it.
    ASSERT_TRUE(journal.locate("UNI", 12));
    for (int context : {90, 91}) {
        SCOPED_TRACE(context);
        Global.Tag = context;
        TForm_nor f;
        db::Dataset& n = f.logic().rows();
        // The same object has four assessments, but the window shows the three in the journal's
        // period, leaving out number 14 of 2013.
        EXPECT_EQ(n.recordCount(), 3);
        n.locate("UNI", 12);
        EXPECT_EQ(n.field("REGIST_NOM").asString(), QStringLiteral("N-12"));
        f.closeWindow();
        EXPECT_TRUE(f.wasClosed()) << errors().join("|").toStdString();
    }
}

TEST_F(Assessments, DeletingTheLastAssessmentClosesTheWindow)
{
    TForm_nor f;
    f.BtnAdd->click();
    // One answer for the one question the deletion asks. With no assessment left the window closes
    // by itself.
    messages().answers = {true};
    f.BtnDelete->click();
    EXPECT_TRUE(f.wasClosed());
    EXPECT_EQ(rows("OB_NOR"), 0);
}

// The assessment's commission and experts go with it, those another user
// adds while "Удалить запись?" is up included; an inspection's commission of
// the same number stays.
TEST_F(Assessments, AnAssessmentsCommissionAndExpertsGoWithIt)
{
    TForm_nor f;
    f.BtnAdd->click();
    f.BtnAdd->click();
    // Taken before the deletion, because afterwards the current row is the other assessment.
    const int gone = f.logic().rows().field("UNI").asInt(); // the current one, added last
    // Writes one person into a commission table. TABLE_FILT and UNI_FILT together name the owner,
    // since a key alone may repeat between owner tables.
    const auto people = [&](const char* table, int uni, int owner, const char* ownerTable) {
        exec(QStringLiteral("insert into ") + QLatin1String(table) +
                 QStringLiteral(" (ID_RAION, UNI, TABLE_FILT, UNI_FILT, FAM) values (:R, :U, :T, :O, 'Иванов')"),
             {{"R", kOwn}, {"U", uni}, {"T", QString::fromLatin1(ownerTable)}, {"O", owner}});
    };
    people("COMMISSION_INSPEK", 7601, gone, "OB_NOR");
    people("COMMISSION_EXPERT", 7602, gone, "OB_NOR");
    // Same key but another owner table: a deletion that matched UNI_FILT alone would take this row
    // too.
    people("COMMISSION_INSPEK", 7603, gone, "PROV_OB");
    const auto of = [&](const char* ownerTable) {
        // Adds up the owner's rows in both commission tables. RDB$DATABASE is Firebird's one-row
        // system table, used here to return a single value.
        return testing_support::seenElsewhere(
                   dm(),
                   QStringLiteral("select (select count(*) from COMMISSION_INSPEK where ID_RAION=:R and TABLE_FILT=:T "
                                  "and UNI_FILT=:O) + (select count(*) from COMMISSION_EXPERT where ID_RAION=:R and "
                                  "TABLE_FILT=:T and UNI_FILT=:O) from RDB$DATABASE"),
                   {{"R", kOwn}, {"T", QString::fromLatin1(ownerTable)}, {"O", gone}})
            .toLongLong();
    };
    // Rows 7601 and 7602; 7603 has the other owner and is not counted.
    ASSERT_EQ(of("OB_NOR"), 2);
    messages().answers = {true};
    // Runs while the question is on screen, so expert 7604 appears after the user clicked delete
    // but before the answer. A list of people gathered before the question would miss this row.
    messages().whileAsked = [&] {
        testing_support::writtenElsewhere(
            dm(),
            {QStringLiteral("insert into COMMISSION_EXPERT (ID_RAION, UNI, TABLE_FILT, UNI_FILT, FAM) values (:R, "
                            "7604, 'OB_NOR', :O, 'Петров')")},
            {{"R", kOwn}, {"O", gone}});
    };
    f.BtnDelete->click();
    EXPECT_EQ(questions(), QStringList{QStringLiteral("Удалить запись?")});
    EXPECT_FALSE(f.wasClosed()); // the other assessment is left
    EXPECT_EQ(count("select count(*) from OB_NOR where ID_RAION=:R and UNI=:U", {{"R", kOwn}, {"U", gone}}), 0);
    EXPECT_EQ(rows("OB_NOR"), 1);
    // The two original people and the late expert are gone, while the inspection's person, checked
    // next, is still there.
    EXPECT_EQ(of("OB_NOR"), 0);
    EXPECT_EQ(of("PROV_OB"), 1);
}

// An assessment another user deleted first, with its commission, deleted
// again from the window that still shows it: the user is told it is gone,
// the other assessment and its commission stay, and the list shows what is
// stored.
TEST_F(Assessments, AnAssessmentAnotherUserDeletedFirstIsToldGone)
{
    TForm_nor f;
    f.BtnAdd->click();
    // Read before the second addition, which makes the new row current.
    const int kept = f.logic().rows().field("UNI").asInt();
    f.BtnAdd->click();
    const int gone = f.logic().rows().field("UNI").asInt();
    // One commission member for each assessment, so the test can tell whose commission was
    // removed.
    for (const auto& [uni, owner] : {std::pair{7611, kept}, std::pair{7612, gone}})
        exec(QStringLiteral("insert into COMMISSION_INSPEK (ID_RAION, UNI, TABLE_FILT, UNI_FILT, FAM) values (:R, :U, "
                            "'OB_NOR', :O, 'Иванов')"),
             {{"R", kOwn}, {"U", uni}, {"O", owner}});
    // The window is not told of this, so it still stands on the deleted assessment when the button
    // is clicked.
    testing_support::writtenElsewhere(
        dm(),
        {QStringLiteral("delete from COMMISSION_INSPEK where ID_RAION=:R and TABLE_FILT='OB_NOR' and UNI_FILT=:O"),
         QStringLiteral("delete from OB_NOR where ID_RAION=:R and UNI=:O")},
        {{"R", kOwn}, {"O", gone}});
    // Drops earlier messages, so the exact lists below hold only what the deletion itself says.
    messages().said.clear();
    messages().answers = {true};
    f.BtnDelete->click();
    EXPECT_EQ(questions(), QStringList{QStringLiteral("Удалить запись?")});
    EXPECT_EQ(spravki(), QStringList{QStringLiteral("Оценка пожарного риска не найдена: она уже удалена.")});
    EXPECT_TRUE(errors().isEmpty()) << errors().join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(f.wasClosed());
    EXPECT_EQ(rows("OB_NOR"), 1);
    // After the reload the surviving assessment is current, so the deleted row has left the list.
    EXPECT_EQ(f.logic().rows().field("UNI").asInt(), kept);
    EXPECT_EQ(count("select count(*) from COMMISSION_INSPEK where ID_RAION=:R and UNI_FILT=:O", {{"R", kOwn}, {"O", kept}}),
              1);
}

// ---------------------------------------------------------------- declarations

class Declarations : public Assessments {
public:
    // Public because the cases below call it through a Declarations reference, which C++ doesn't
    // allow for a protected member from the derived test class. The number is a QVariant, so it
    // can also be null.
    void addDeclaration(int uni, const QVariant& nom, const QDateTime& at, int raion = kOwn)
    {
        exec("insert into OB_DECLAR (ID_RAION, UNI, OBJCT_COD, NOM, DAT_NOM, SOST) values (:R, :U, 4, :N, :D, 1)",
             {{"R", raion}, {"U", uni}, {"N", nom}, {"D", at}});
    }
};

TEST_F(Declarations, TheNumberBeginsWithTheLatestPrefixOfTheDepartment)
{
    struct Case {
        const char* name;
        // Writes the rows that exist before the window opens. An expected null QVariant means that
        // the number must stay empty.
        std::function<void(Declarations&)> given;
        QVariant expected;
    };
    const QDateTime t0(QDate(2013, 5, 1), QTime(10, 0));
    // In the second case 21 is 30 days later than 22, so "03401000-ТР-00318" gives "03401000-ТР";
    // the neighbour's 23 is later still but doesn't count. In the third the dates are equal and
    // key 32 beats 31. "123" has no ending to cut and is taken whole.
    const Case cases[] = {
        {"the first of the department", [](Declarations&) {}, QVariant()},
        {"the latest by date", [&](Declarations& t) {
             t.addDeclaration(21, "03401000-ТР-00318", t0.addDays(30));
             t.addDeclaration(22, "03402000-ТР-00111", t0);
             t.addDeclaration(23, "99999999-ТР-00001", t0.addDays(90), kNeighbour);
         }, QStringLiteral("03401000-ТР")},
        {"the same date: the greater key", [&](Declarations& t) {
             t.addDeclaration(31, "03401000-ТР-00318", t0);
             t.addDeclaration(32, "03403000-ТР-00411", t0);
         }, QStringLiteral("03403000-ТР")},
        {"a short number whole", [&](Declarations& t) { t.addDeclaration(41, "123", t0); }, QStringLiteral("123")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Also removes the declaration that the previous case added through the window; otherwise
        // its current date would make it the latest.
        exec("delete from OB_DECLAR");
        c.given(*this);
        TForm_declaration f;
        f.BtnAdd->click();
        db::Dataset& d = f.logic().rows();
        // Null is checked on its own, because comparing texts could pass for an empty string as
        // well.
        if (c.expected.isNull())
            EXPECT_TRUE(d.field("NOM").isNull());
        else
            EXPECT_EQ(d.field("NOM").asString(), c.expected.toString());
        EXPECT_EQ(d.field("SOST").asInt(), 1);
        EXPECT_EQ(d.field("ID_RAION").asInt(), kOwn);
        EXPECT_EQ(d.field("FAM").asString(), Global.who_rab);
        // The time is taken from the clock when the row is added, so a few seconds' difference is
        // allowed.
        EXPECT_LE(qAbs(d.field("DAT_NOM").asDateTime().secsTo(QDateTime::currentDateTime())), 5);
        // A number that is only a prefix, or even empty, doesn't stop the window from closing,
        // unlike the assessment's registration number.
        f.closeWindow();
        EXPECT_TRUE(f.wasClosed());
    }
    EXPECT_TRUE(spravki().isEmpty());
}

TEST_F(Declarations, TheStateShowsAsTextAndTheLastDeletionCloses)
{
    // An unset state gives an empty text and is not taken for 0, which would read as cancelled.
    EXPECT_EQ(declarationState(1), QStringLiteral("действует"));
    EXPECT_EQ(declarationState(0), QStringLiteral("отменена регистрация"));
    EXPECT_EQ(declarationState(QVariant()), QString());
    openObject(kHospital);
    {
        TForm_declaration f;
        // The object has no declarations, so the click ends in a message with no question. The
        // window stays open: it closes after deleting the last row, not for merely being empty.
        f.BtnDelete->click();
        EXPECT_EQ(spravki(), QStringList{QStringLiteral("Нет данных для удаления")});
        EXPECT_FALSE(f.wasClosed());
    }
    exec("insert into OB_DECLAR (ID_RAION, UNI, OBJCT_COD, NOM, SOST) values (:R, 51, :O, 'A-1', 0)",
         {{"R", kOwn}, {"O", kHospital}});
    TForm_declaration f;
    auto* model = f.DBGrid1->model();
    ASSERT_EQ(model->rowCount(), 1);
    // The row stores SOST 0, and column 2 of the grid must show its text, not the number.
    EXPECT_EQ(model->index(0, 2).data().toString(), QStringLiteral("отменена регистрация"));
    // Answers are used in order: the first click is declined and the row stays, the second is
    // confirmed, which removes the last row and closes the window.
    messages().answers = {false, true};
    f.BtnDelete->click();
    EXPECT_FALSE(f.wasClosed());
    f.BtnDelete->click();
    EXPECT_TRUE(f.wasClosed());
    EXPECT_EQ(rows("OB_DECLAR"), 0);
}

} // namespace
