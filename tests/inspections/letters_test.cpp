// Information letters, representations, the commission and the experts of
// an inspection, on the demonstration database.
#include "inspections/commission.h"
#include "inspections/letters.h"
#include "inspections/lettersform.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "shell/mainlogic.h"
#include "tests/inspections/acts_fixture.h"

#include <QPushButton>


// Inspections are described by the fields that matter to each case.
#if defined(__GNUC__)
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif
using namespace acttest;
using namespace inspections;

namespace {

// Adds to the document fixture a way to store cases and representations directly in SQL and to
// open one case as the current row. Rows made this way skip PapersLogic, so a test can build
// years, inspections and missing dates the window itself would fill in.
class PapersTest : public DocumentsTest {
protected:
    // The tests pick their mode through Global, which outlives a single test. Without this reset
    // the next test would start in the mode of the last one, for instance with tip_bd still 99.
    void TearDown() override
    {
        Global.Tag = 0;
        Global.typ_nadzor = 0;
        Global.tip_bd = 0;
        DocumentsTest::TearDown();
    }

    // A case of the school, numbered nom in year, of an inspection (0: none).
    int addCase(int nom, int year, int inspection)
    {
        // Cases and representations draw from the same counter, so a UNI handed out here isn't
        // handed out again by addRepresentation.
        const int uni = ++nextUni_;
        // An inspection of 0 is bound as an empty QVariant, which stores null and not the number
        // 0. The rest follows from the arguments: addCase(17, 2014, inspA) gives NOM 17, NOM_GOD
        // 2014 and DAT_V 01.06.2014.
        exec(QStringLiteral("insert into OB_ADMPR (ID_RAION, UNI, COD_IDENT, UNI_PROVERKA, NOM, NOM_GOD, TYP_NADZOR, "
                            "TIP_O, DAT_V) values (:R, :U, :C, :P, :N, :G, 1, 9, :D)"),
             {{QStringLiteral("R"), kOwn},
              {QStringLiteral("U"), uni},
              {QStringLiteral("C"), kSchool},
              {QStringLiteral("P"), inspection ? QVariant(inspection) : QVariant()},
              {QStringLiteral("N"), nom},
              {QStringLiteral("G"), year},
              {QStringLiteral("D"), QDate(year, 6, 1)}});
        return uni;
    }
    // A representation stored directly, sent on 01.07 of year (0: no date).
    int addRepresentation(int nAdm, int inspection, const QString& text, int year = 0)
    {
        const int uni = ++nextUni_;
        // COD_P 1 marks the row as a representation, and N_ADM ties it to a case by number alone,
        // without the case's year. NOM reuses the UNI. A year of 0 leaves both DAT_S and GOD null,
        // so the two agree.
        exec(QStringLiteral("insert into OB_PRED (ID_RAION, UNI, COD_P, N_ADM, UNI_PROVERKA, COD_IDENT, TYP_NADZOR, "
                            "TEXT, NOM, DAT_S, GOD) values (:R, :U, 1, :N, :P, :C, 1, :T, :U, :D, :G)"),
             {{QStringLiteral("R"), kOwn},
              {QStringLiteral("U"), uni},
              {QStringLiteral("N"), nAdm},
              {QStringLiteral("P"), inspection ? QVariant(inspection) : QVariant()},
              {QStringLiteral("C"), kSchool},
              {QStringLiteral("T"), text},
              {QStringLiteral("D"), year ? QVariant(QDate(year, 7, 1)) : QVariant()},
              {QStringLiteral("G"), year ? QVariant(year) : QVariant()}});
        return uni;
    }
    // The texts of the representations the case's window lists.
    QStringList caseRepresentations(int kase)
    {
        // PapersLogic gets no case as an argument; the row open in OB_ADMPR tells it which one is
        // meant. The case therefore has to be opened before the logic is used. The caller sets
        // Global.Tag to 60 beforehand.
        openCase(kase);
        PapersLogic l(dm(), Paper::Representation);
        l.OpenLookups(true);
        l.Range_zap();
        // The texts are copied out before closeWindow, which closes the dataset they are read
        // from.
        QStringList out = texts(l.papers());
        l.closeWindow();
        // Sorting frees the tests from the window's own row order, but expected lists must then be
        // written sorted: digits come before Cyrillic letters, and "2014, ..." before "2015".
        out.sort();
        return out;
    }
    // Leaves OB_ADMPR open on the one case. A second call replaces the query, so the case opened
    // last is the one a PapersLogic works with.
    void openCase(int uni)
    {
        db::Dataset& c = dm().ds(QStringLiteral("OB_ADMPR"));
        c.close();
        c.setSelectSql(QStringLiteral("select * from OB_ADMPR where ID_RAION=:R and UNI=:U"));
        c.setParam(QStringLiteral("R"), kOwn);
        c.setParam(QStringLiteral("U"), uni);
        c.open();
    }
    // Walks the dataset to its end, so the caller loses its current row and must move the cursor
    // again before editing a particular one.
    QStringList texts(db::Dataset& d)
    {
        QStringList out;
        for (d.first(); !d.eof(); d.next())
            out << d.value(QStringLiteral("TEXT")).toString();
        return out;
    }
};

// Follows one letter through its life: created from an inspection, given several kinds, redated
// and closed. The database is queried next to the dataset, to show that the logic stores what it
// fills in.
TEST_F(PapersTest, LetterFromAnInspectionTakesItsBeginningAndFollowsItsKindAndDate)
{
    // The date lies well in the past, so a letter dated by the inspection can't be mistaken for
    // one dated today.
    const int insp = addInspection({.datBeg = QDate(2014, 5, 14)});
    openInspection(insp);
    // Tag 5 is the mode of papers opened from an inspection. It goes with the open inspection row,
    // and both are set before the logic is made.
    Global.Tag = 5;
    PapersLogic l(dm(), Paper::Letter);
    l.OpenLookups(true);
    l.Range_zap();
    // Stops the test here if rows exist already, since everything below assumes that the new
    // letter is the single row.
    ASSERT_TRUE(l.papers().isEmpty());
    l.NEW_ZAP();
    db::Dataset& d = l.papers();
    EXPECT_EQ(d.field(QStringLiteral("DAT_S")).asDate(), QDate(2014, 5, 14));
    EXPECT_EQ(d.field(QStringLiteral("GOD")).asInt(), 2014);
    EXPECT_EQ(d.field(QStringLiteral("N_VX")).asInt(), 4);
    // The kind stays empty for the user to choose. Until it is filled closeWindow refuses, as the
    // next test shows.
    EXPECT_TRUE(d.field(QStringLiteral("COD_P")).isNull());
    const int uni = d.field(QStringLiteral("UNI")).asInt();
    EXPECT_GT(uni, 0);
    // Counting by SQL proves that NEW_ZAP has already written the row with its inspection, object
    // and supervision type, without any post from the test.
    EXPECT_EQ(count(QStringLiteral("select count(*) from OB_PRED where ID_RAION=:R and UNI=:U and UNI_PROVERKA=:P and "
                                   "COD_IDENT=:C and TIP_O=1 and TYP_NADZOR=1"),
                    {{QStringLiteral("R"), kOwn},
                     {QStringLiteral("U"), uni},
                     {QStringLiteral("P"), insp},
                     {QStringLiteral("C"), kSchool}}),
              1);

    // The addressee follows the kind; kinds outside the table leave it.
    const struct {
        // Goes into COD_P.
        int kind;
        // The OUT_ORG expected in the table after kindLeft.
        int out;
    } cases[] = {{30, 4}, {36, 1}, {31, 3}, {32, 2}, {33, 3}, {34, 3}, {35, 3}, {1, 3}};
    // The cases run on one and the same letter, so each starts from the addressee the one before
    // it left. Kind 32 sets 2, so the 3 after kind 33 is a real change; kind 1 comes last and
    // still shows the 3 left by kind 35.
    for (const auto& c : cases) {
        d.edit();
        d.field(QStringLiteral("COD_P")) = c.kind;
        // There is no post before this call: kindLeft has to store the row itself for the query
        // below to see the new addressee.
        l.kindLeft();
        EXPECT_EQ(value(QStringLiteral("select OUT_ORG from OB_PRED where ID_RAION=:R and UNI=:U"),
                        {{QStringLiteral("R"), kOwn}, {QStringLiteral("U"), uni}})
                      .toInt(),
                  c.out)
            << "kind " << c.kind;
    }

    // The year follows the date of sending.
    d.edit();
    // The letter began with GOD 2014 from its inspection. Here the new date is posted first, so
    // dateLeft has to write 2015 to a row that is already stored.
    d.field(QStringLiteral("DAT_S")) = QDate(2015, 2, 3);
    d.post();
    l.dateLeft();
    EXPECT_EQ(value(QStringLiteral("select GOD from OB_PRED where ID_RAION=:R and UNI=:U"),
                    {{QStringLiteral("R"), kOwn}, {QStringLiteral("U"), uni}})
                  .toInt(),
              2015);
    // Closing succeeds because the loop has left a kind in COD_P.
    l.closeWindow();
    EXPECT_FALSE(d.isOpen());
}

// The refusal comes as an exception, and the dataset has to survive it so that the user can still
// choose a kind or delete the letter.
TEST_F(PapersTest, LetterWithoutKindKeepsTheWindowOpen)
{
    const int insp = addInspection({});
    openInspection(insp);
    Global.Tag = 5;
    PapersLogic l(dm(), Paper::Letter);
    l.OpenLookups(true);
    l.Range_zap();
    l.NEW_ZAP();
    EXPECT_THROW(l.closeWindow(), db::Error);
    EXPECT_TRUE(l.papers().isOpen());
}

// Works through the real buttons of the form, to check what the logic alone can't show: whether
// the window stays or closes after each outcome of a deletion.
TEST_F(PapersTest, DeletingFromAnEmptyListSaysSoAndTheWindowStaysOpen)
{
    const int insp = addInspection({});
    openInspection(insp);
    Global.Tag = 5;
    // The form takes no arguments. It finds its inspection through Global.Tag and the open
    // inspection row, so both must be in place before it is built.
    TInf_letter_Form form;
    form.show();
    QPushButton* remove = form.findChild<QPushButton*>(QStringLiteral("BitBtnDelete"));
    // The pointer is used on the next line, so a missing button must end the test here.
    ASSERT_NE(remove, nullptr);
    remove->click();
    EXPECT_EQ(spravki(), QStringList{QStringLiteral("Нет данных для удаления!")});
    EXPECT_TRUE(form.isVisible());

    // A letter made and then deleted on Yes: nothing is left and the window closes.
    form.findChild<QPushButton*>(QStringLiteral("BitBtnNew"))->click();
    db::Dataset& d = form.logic().papers();
    d.edit();
    d.field(QStringLiteral("COD_P")) = 30;
    d.post();
    // One answer is used up per question, in order: No for the first click, Yes for the second.
    // The click on the empty list above asked nothing and needed no answer.
    messages().answers = {false, true};
    remove->click(); // No: the letter stays
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(count(QStringLiteral("select count(*) from OB_PRED where UNI_PROVERKA=:P"), {{QStringLiteral("P"), insp}}),
              1);
    // Takes the scripted Yes. The last letter goes and the window closes with it, unlike the click
    // on a list that was empty from the start, which left the window open.
    remove->click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(count(QStringLiteral("select count(*) from OB_PRED where UNI_PROVERKA=:P"), {{QStringLiteral("P"), insp}}),
              0);
}

// From the object card the list reaches beyond the object's own rows: it includes letters of
// inspections whose order covers the object. A new letter, though, belongs to the object itself
// and to no inspection.
TEST_F(PapersTest, LetterFromTheObjectCardAndTheObjectsLetters)
{
    // A letter of an inspection of another object whose order covers the school.
    const int other = addInspection({.codIdent = kSchool2});
    // This link row alone ties the school to the inspection; the inspection and its letter both
    // carry the code of the second school. Without it the list below would be empty.
    exec(QStringLiteral("insert into OB_PROV_TO_OBJCT (ID_RAION, UNI, UNI_PROVERKA, COD_IDENT) values (:R, 5001, :U, "
                        ":C)"),
         {{QStringLiteral("R"), kOwn}, {QStringLiteral("U"), other}, {QStringLiteral("C"), kSchool}});
    exec(QStringLiteral("insert into OB_PRED (ID_RAION, UNI, COD_P, DAT_S, UNI_PROVERKA, COD_IDENT, TYP_NADZOR, TEXT) "
                        "values (:R, 5002, 30, '2014-05-20', :U, :C, 2, 'по распоряжению')"),
         {{QStringLiteral("R"), kOwn}, {QStringLiteral("U"), other}, {QStringLiteral("C"), kSchool2}});
    // A representation of the school is no letter.
    addRepresentation(3, 0, QStringLiteral("представление"));

    Global.Tag = 10;
    // Differs from the 1 that letters of the inspection test carry, so the check of TYP_NADZOR
    // below shows that the value comes from Global.
    Global.typ_nadzor = 2;
    PapersLogic l(dm(), Paper::Letter);
    EXPECT_TRUE(l.canCreate());
    l.OpenLookups(true);
    l.Range_zap();
    EXPECT_EQ(texts(l.papers()), QStringList{QStringLiteral("по распоряжению")});
    l.NEW_ZAP();
    db::Dataset& d = l.papers();
    // The code is the school's, although the letter already listed belongs to the other school: a
    // new row takes its object from the card, not from its neighbour in the list.
    EXPECT_EQ(d.field(QStringLiteral("COD_IDENT")).asString(), kSchool);
    // With no inspection to take a beginning from, the letter is dated today and its year follows.
    EXPECT_EQ(d.field(QStringLiteral("DAT_S")).asDate(), QDate::currentDate());
    EXPECT_EQ(d.field(QStringLiteral("GOD")).asInt(), QDate::currentDate().year());
    EXPECT_EQ(d.field(QStringLiteral("TYP_NADZOR")).asInt(), 2);
    EXPECT_TRUE(d.field(QStringLiteral("UNI_PROVERKA")).isNull());
    EXPECT_EQ(d.field(QStringLiteral("ID_RAION")).asInt(), kOwn);
}

// A representation knows its case by number only, so three cases numbered 17 compete for the same
// rows. The year of sending decides between them.
TEST_F(PapersTest, CasesOfOneNumberInTwoYearsShowOnlyTheirOwnRepresentations)
{
    const int inspA = addInspection({.datBeg = QDate(2014, 5, 5)});
    const int inspB = addInspection({.nom = 16, .datBeg = QDate(2015, 5, 5)});
    const int caseA = addCase(17, 2014, inspA);
    const int caseB = addCase(17, 2015, inspB);
    const int caseC = addCase(17, 2016, 0);
    addRepresentation(17, inspA, QStringLiteral("2014"), 2014);
    // Made under the inspection of the 2014 case but sent in 2015, so it goes to the 2015 case:
    // the year outweighs the inspection.
    addRepresentation(17, inspA, QStringLiteral("2014, отправлено в 2015"), 2015);
    addRepresentation(17, inspB, QStringLiteral("2015"), 2015);
    addRepresentation(17, 0, QStringLiteral("без проверки"), 2016);
    // Sent in 2012, before any case 17 existed, so no case year is at or below it and it falls to
    // the earliest, 2014.
    addRepresentation(17, 0, QStringLiteral("до всех дел"), 2012);

    Global.Tag = 60;
    // Each representation is the case's whose year is the latest not after
    // the year it was sent in (the earliest case's when sent before them all).
    EXPECT_EQ(caseRepresentations(caseA), (QStringList{QStringLiteral("2014"), QStringLiteral("до всех дел")}));
    EXPECT_EQ(caseRepresentations(caseB),
              (QStringList{QStringLiteral("2014, отправлено в 2015"), QStringLiteral("2015")}));
    EXPECT_EQ(caseRepresentations(caseC), QStringList{QStringLiteral("без проверки")});

    // A new representation of the latest case keeps its number and inspection.
    openCase(caseC);
    PapersLogic l(dm(), Paper::Representation);
    EXPECT_TRUE(l.canCreate());
    l.OpenLookups(true);
    l.Range_zap();
    l.NEW_ZAP();
    db::Dataset& d = l.papers();
    // A representation gets its kind at once, whereas a new letter waits for the user to choose
    // one.
    EXPECT_EQ(d.field(QStringLiteral("COD_P")).asInt(), 1);
    EXPECT_EQ(d.field(QStringLiteral("N_ADM")).asInt(), 17);
    EXPECT_TRUE(d.field(QStringLiteral("UNI_PROVERKA")).isNull());
    EXPECT_GT(d.field(QStringLiteral("NOM")).asInt(), 0);
    EXPECT_EQ(d.field(QStringLiteral("GOD")).asInt(), QDate::currentDate().year());
    // Reading the list again applies the year rule to the new row. Its GOD is the current year,
    // past 2016, so it belongs to the latest case and joins "без проверки", which makes two.
    l.Range_zap();
    EXPECT_EQ(l.papers().recordCount(), 2);
}

// Changing the inspection of a representation must not move it out of its case, either in the
// window where it was changed or in one opened afterwards.
TEST_F(PapersTest, ARepresentationPointedAtAnotherInspectionStaysWithItsCase)
{
    const int own = addInspection({.datBeg = QDate(2014, 5, 5)});
    const int other = addInspection({.nom = 16, .datBeg = QDate(2014, 6, 5)});
    const int kase = addCase(5, 2014, own);
    // Makes the number ambiguous, so the case has to be found by year: a representation created
    // now goes to the latest case, 2014, and not to this one.
    addCase(5, 2013, 0); // the same number a year before
    Global.Tag = 60;
    openCase(kase);
    {
        PapersLogic l(dm(), Paper::Representation);
        l.OpenLookups(true);
        l.Range_zap();
        l.NEW_ZAP();
        db::Dataset& d = l.papers();
        ASSERT_EQ(d.recordCount(), 1);
        d.edit();
        d.field(QStringLiteral("TEXT")) = QStringLiteral("по делу 5");
        // Saves an inspection that is not the case's own. A list filtered by the case's inspection
        // would lose the row at the Range_zap below.
        d.field(QStringLiteral("UNI_PROVERKA")) = other;
        d.post();
        l.Range_zap();
        EXPECT_EQ(texts(l.papers()), QStringList{QStringLiteral("по делу 5")});
        l.closeWindow();
    }
    // Confirms that the new inspection was really stored, so the row was not kept in the list by a
    // change that got lost.
    EXPECT_EQ(
        count(QStringLiteral("select count(*) from OB_PRED where UNI_PROVERKA=:P"), {{QStringLiteral("P"), other}}), 1);
    // Opened again from the case, the window still finds it.
    TPredst_Form form;
    // OB_ADMPR still stands on the case and Tag is still 60, which is all the form needs. It has
    // filled its list by itself, without a Range_zap from the test.
    EXPECT_EQ(texts(form.logic().papers()), QStringList{QStringLiteral("по делу 5")});
    form.logic().closeWindow();
}

// In the journal's mode the window shows the single row named by the two ppr_result fields, and
// offers no way to add another.
TEST_F(PapersTest, TheJournalShowsOneRepresentationWithoutNew)
{
    const int insp = addInspection({});
    const int uni = addRepresentation(5, insp, QStringLiteral("одно"));
    // Shares the inspection with the first one, so the list can't come out right by filtering on
    // the inspection instead of the row's UNI.
    addRepresentation(6, insp, QStringLiteral("другое"));
    Global.Tag = 95;
    Global.ppr_result_id_raion = kOwn;
    Global.ppr_result_uni = uni;
    TPredst_Form form;
    EXPECT_EQ(texts(form.logic().papers()), QStringList{QStringLiteral("одно")});
    // The form isn't shown in this test, so isVisible would be false for any button. isHidden
    // tells whether this one was hidden explicitly.
    EXPECT_TRUE(form.BitBtnNew->isHidden());
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Представления"));
    form.logic().closeWindow();

    // Letters outside an inspection and the object card make no new row either.
    Global.Tag = 90;
    // The condition 1=0 gives the viewer a valid query that returns no rows.
    dm().ds(QStringLiteral("Q_PROSM")).setSelectSql(QStringLiteral("select * from OB_PRED where 1=0"));
    PapersLogic letters(dm(), Paper::Letter);
    EXPECT_FALSE(letters.canCreate());
}

// ---------------------------------------------------------------- commission

class CommissionTest : public PapersTest {
protected:
    // People are attached to an owner by its kind, district and UNI. For an inspection that is a
    // row of PROV_OB.
    PeopleOwner ownerOf(int insp) { return {kOwnerInspection, kOwn, insp}; }
    // Reads the head from the table itself, so a test sees what was stored and not what an open
    // dataset still holds.
    QString head(int insp)
    {
        return value(QStringLiteral("select FAM from PROV_OB where ID_RAION=:R and UNI=:U"),
                     {{QStringLiteral("R"), kOwn}, {QStringLiteral("U"), insp}})
            .toString();
    }
    // TABLE_FILT has to be part of the condition, because UNI_FILT is a number within the table
    // named there and could repeat in another.
    qint64 members(int insp)
    {
        return count(QStringLiteral("select count(*) from COMMISSION_INSPEK where ID_RAION=:R and "
                                    "TABLE_FILT='PROV_OB' and UNI_FILT=:U"),
                     {{QStringLiteral("R"), kOwn}, {QStringLiteral("U"), insp}});
    }
};

// The inspection holds its head as one string of surname and initials. Opening the commission
// turns it into a member with full names and post, and opening it again must not add him twice.
TEST_F(CommissionTest, TheHeadIsAddedOnceAsChairman)
{
    const int insp = addInspection({.fam = QStringLiteral("Петренко А.В.")});
    {
        CommissionLogic c(dm(), ownerOf(insp));
        c.show();
        db::Dataset& m = c.members();
        ASSERT_EQ(m.recordCount(), 1);
        EXPECT_EQ(m.value(QStringLiteral("FAM")).toString(), QStringLiteral("Петренко"));
        EXPECT_EQ(m.value(QStringLiteral("OTCH")).toString(), QStringLiteral("Викторович"));
        EXPECT_EQ(m.value(QStringLiteral("DOLG")).toString(), QStringLiteral("Старший инспектор"));
        EXPECT_EQ(m.value(QStringLiteral("PRETSEDATEL")).toString(), QStringLiteral("Y"));
        // PRED is the readable form of the PRETSEDATEL flag: "Да" for Y, "Нет" for a member who
        // isn't chairman.
        EXPECT_EQ(m.value(QStringLiteral("PRED")).toString(), QStringLiteral("Да"));
        // Closing returns the chairman as surname and initials, the same form the inspection keeps
        // its head in.
        EXPECT_EQ(c.closeWindow(), QStringLiteral("Петренко А.В."));
    }
    CommissionLogic again(dm(), ownerOf(insp));
    again.show();
    EXPECT_EQ(again.members().recordCount(), 1);
    again.closeWindow();
    EXPECT_EQ(members(insp), 1);
}

// A head who matches nobody still gets a chairman's row, with the names left blank. The blank must
// not find its way back and wipe the head stored in the inspection.
TEST_F(CommissionTest, AnUnmatchedHeadGivesAnEmptyChairmanAndKeepsTheHead)
{
    const int insp = addInspection({.fam = QStringLiteral("Иванов И.И.")});
    CommissionLogic c(dm(), ownerOf(insp));
    c.show();
    db::Dataset& m = c.members();
    ASSERT_EQ(m.recordCount(), 1);
    EXPECT_TRUE(m.value(QStringLiteral("FAM")).toString().isEmpty());
    EXPECT_EQ(m.value(QStringLiteral("PRETSEDATEL")).toString(), QStringLiteral("Y"));
    // Moving off it asks for the names.
    try {
        // NEW_ZAP has to leave the current row first, and that is where the missing names are
        // caught. The exception is caught by hand so that its text can be compared.
        c.NEW_ZAP();
        FAIL() << "the empty member was left";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Не введены обязательные поля: Фамилия, Имя, Отчество!"));
    }
    EXPECT_EQ(m.recordCount(), 1);
    // A chairman without a surname leaves the head as it was.
    EXPECT_EQ(c.closeWindow(), QString());
    EXPECT_EQ(head(insp), QStringLiteral("Иванов И.И."));
}

// The chairmanship passes from one member to another, and closing the window carries the new
// chairman back to the inspection as its head.
TEST_F(CommissionTest, OneChairmanAndTheHeadFollowsHim)
{
    const int insp = addInspection({.fam = QStringLiteral("Петренко А.В.")});
    CommissionLogic c(dm(), ownerOf(insp));
    c.show();
    c.NEW_ZAP();
    db::Dataset& m = c.members();
    EXPECT_EQ(m.value(QStringLiteral("PRED")).toString(), QStringLiteral("Нет"));
    m.edit();
    m.field(QStringLiteral("FAM")) = QStringLiteral("Сидоренко");
    m.field(QStringLiteral("NAME")) = QStringLiteral("Павел");
    m.field(QStringLiteral("OTCH")) = QStringLiteral("Ильич");
    m.post();
    // Acts on the current row, which has been posted just before. The flag must be taken from
    // Петренко in the same step, so the count over the whole commission stays 1.
    c.setChairman(true);
    EXPECT_EQ(count(QStringLiteral("select count(*) from COMMISSION_INSPEK where UNI_FILT=:U and PRETSEDATEL='Y'"),
                    {{QStringLiteral("U"), insp}}),
              1);
    EXPECT_EQ(m.value(QStringLiteral("FAM")).toString(), QStringLiteral("Сидоренко"));
    // Built from the separate names: Сидоренко, Павел, Ильич become "Сидоренко П.И.".
    EXPECT_EQ(c.closeWindow(), QStringLiteral("Сидоренко П.И."));
    EXPECT_EQ(head(insp), QStringLiteral("Сидоренко П.И."));

    // Nobody chairman: the head stays.
    CommissionLogic again(dm(), ownerOf(insp));
    again.show();
    // setChairman works on the current row, so the cursor has to be put on the chairman before his
    // flag is taken away.
    again.members().locate(QStringLiteral("FAM"), QStringLiteral("Сидоренко"));
    again.setChairman(false);
    // An empty result means there was no chairman to carry over, and the head in the inspection is
    // left as it was.
    EXPECT_EQ(again.closeWindow(), QString());
    EXPECT_EQ(head(insp), QStringLiteral("Сидоренко П.И."));
}

// Three calls in a row cover the three outcomes: No keeps the member, Yes removes him, and an
// empty list gives a message in place of a question.
TEST_F(CommissionTest, DeletingAMemberAsksFirst)
{
    const int insp = addInspection({.fam = QStringLiteral("Петренко А.В.")});
    CommissionLogic c(dm(), ownerOf(insp));
    c.show();
    answer({false});
    c.remove();
    EXPECT_EQ(questions(), QStringList{QStringLiteral("Удалить \"Петренко\" из участников комиссии?")});
    EXPECT_EQ(members(insp), 1);
    answer({true});
    c.remove();
    EXPECT_EQ(members(insp), 0);
    c.remove();
    EXPECT_EQ(spravki(), QStringList{QStringLiteral("Записей для удаления нет!")});
}

// ---------------------------------------------------------------- experts

class ExpertsTest : public PapersTest {
protected:
    void addExpert(ExpertsLogic& e, const QString& dolg, const QString& fam, const QString& name, const QString& otch,
                   const QString& cert)
    {
        // Leaves the new row current, so the edit below fills this expert and not the one added
        // before.
        e.NEW_ZAP();
        db::Dataset& d = e.experts();
        d.edit();
        d.field(QStringLiteral("DOLG")) = dolg;
        d.field(QStringLiteral("FAM")) = fam;
        d.field(QStringLiteral("NAME")) = name;
        d.field(QStringLiteral("OTCH")) = otch;
        // Without a certificate the field isn't touched, which lets a test see how the transfer
        // text treats an expert who has none.
        if (!cert.isEmpty())
            d.field(QStringLiteral("REKV_AKKRED")) = cert;
        d.post();
    }
    int addAssessment()
    {
        exec(QStringLiteral("insert into OB_NOR (ID_RAION, UNI, OBJCT_COD, NOM) values (:R, 7001, 1, 1)"),
             {{QStringLiteral("R"), kOwn}});
        db::Dataset& nor = dm().ds(QStringLiteral("NOR"));
        nor.close();
        // OB_NOR holds only OBJCT_COD; the join adds the object's COD_IDENT. Being a left join, it
        // keeps the assessment even when no object matches.
        nor.setSelectSql(QStringLiteral("select A.*, B.COD_IDENT from OB_NOR A left join OBJCT B on "
                                        "A.ID_RAION=B.ID_RAION and A.OBJCT_COD=B.OBJCT_COD where A.ID_RAION=:R"));
        nor.setParam(QStringLiteral("R"), kOwn);
        nor.open();
        return 7001;
    }
};

// The assessment is opened first because the owner is worked out from it: the experts end up
// stored under OB_NOR with UNI_FILT 7001.
TEST_F(ExpertsTest, TransferToTheAssessmentListsEveryExpert)
{
    addAssessment();
    ExpertsLogic e(dm(), peopleOwner({}, kOwnerAssessment));
    e.show();
    EXPECT_TRUE(e.transferVisible());
    // With no expert in the list there is nothing to edit, so the editors stay off until the first
    // one is added.
    EXPECT_FALSE(e.editorsEnabled());
    addExpert(e, QStringLiteral("Эксперт"), QStringLiteral("Орлов"), QStringLiteral("Иван"), QStringLiteral("Петрович"),
              QStringLiteral("ПБ-17"));
    addExpert(e, QStringLiteral("Инженер"), QStringLiteral("Лисина"), QStringLiteral("Анна"), QStringLiteral("Юрьевна"),
              QString());
    addExpert(e, QStringLiteral("Эксперт"), QStringLiteral("Волков"), QStringLiteral("Олег"),
              QStringLiteral("Сергеевич"), QStringLiteral("ПБ-22"));
    EXPECT_TRUE(e.editorsEnabled());
    // Each expert gives post, surname and spaced initials, and the experts are joined by a comma
    // and a space. The certificate part appears only where there is one, so Лисина has none
    // between the other two.
    const QString expected = QStringLiteral("Эксперт Орлов И. П. № свидетельства: ПБ-17, Инженер Лисина А. Ю., "
                                            "Эксперт Волков О. С. № свидетельства: ПБ-22");
    // The same text is both returned and put into FIO_LIC of the open assessment.
    EXPECT_EQ(e.transferToAssessment(), expected);
    EXPECT_EQ(dm().ds(QStringLiteral("NOR")).value(QStringLiteral("FIO_LIC")).toString(), expected);
    EXPECT_EQ(count(QStringLiteral("select count(*) from COMMISSION_EXPERT where TABLE_FILT='OB_NOR' and UNI_FILT=7001")),
              3);
    e.closeWindow();
}

TEST_F(ExpertsTest, ThePortableDatabaseRefusesDeletion)
{
    const int insp = addInspection({});
    ExpertsLogic e(dm(), {kOwnerInspection, kOwn, insp});
    e.show();
    EXPECT_FALSE(e.transferVisible());
    addExpert(e, QStringLiteral("Эксперт"), QStringLiteral("Орлов"), QStringLiteral("Иван"), QStringLiteral("Петрович"),
              QString());
    // Set after the expert was added, so there is a row to delete and the refusal can't be taken
    // for the message about an empty list.
    Global.tip_bd = 99;
    e.remove();
    EXPECT_EQ(spravki(), QStringList{QStringLiteral("Данная опция недоступна в мобильной базе данных")});
    // The refusal comes before the question, so the user isn't asked about something that won't be
    // done.
    EXPECT_TRUE(questions().isEmpty());
    EXPECT_EQ(count(QStringLiteral("select count(*) from COMMISSION_EXPERT where UNI_FILT=:U"),
                    {{QStringLiteral("U"), insp}}),
              1);
    // With another value the same call asks by surname and deletes. The list is then empty, which
    // turns the editors off again.
    Global.tip_bd = 1;
    answer({true});
    e.remove();
    EXPECT_EQ(questions(), QStringList{QStringLiteral("Удалить \"Орлов\" из списка экспертов?")});
    EXPECT_FALSE(e.editorsEnabled());
}

TEST_F(ExpertsTest, AnExpertWithoutSurnameStopsLeavingAndCopyingLeavesNoEmptyRow)
{
    const int insp = addInspection({});
    ExpertsLogic e(dm(), {kOwnerInspection, kOwn, insp});
    e.show();
    // No copy window in this installation: the new row goes again.
    e.copyFromEarlier();
    EXPECT_TRUE(e.experts().isEmpty());
    EXPECT_EQ(count(QStringLiteral("select count(*) from COMMISSION_EXPERT where UNI_FILT=:U"),
                    {{QStringLiteral("U"), insp}}),
              0);
    e.NEW_ZAP();
    try {
        // Closing is refused while the surname is blank, and the message names both ways out: fill
        // it in or delete the row.
        e.closeWindow();
        FAIL() << "closed with an expert without surname";
    } catch (const db::Error& err) {
        EXPECT_EQ(err.message(), QStringLiteral("Введите фамилию инспектора или удалите пустую запись!"));
    }
    // One without a surname goes without a question.
    e.remove();
    EXPECT_TRUE(questions().isEmpty());
    EXPECT_TRUE(e.experts().isEmpty());
    // Closes without an exception now that the blank row is gone.
    e.closeWindow();
}

} // namespace
