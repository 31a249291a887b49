// The journals of training and of fire-proofing works of an object.
#include "inspections/training.h"
#include "inspections/recordjournals.h"
#include "organisations/orgregister.h"
#include "platform/ui/binder.h"
#include "shell/clock.h"
#include "shell/launch.h"
#include "shell/pickers.h"
#include "tests/inspections/journals_fixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace insptest;
using namespace inspections;

namespace {

// Checks the training window TOBUH_FORM and the fire-proofing window TFireProof_Form for the
// school, which is opened before each test. A test sets Global.Tag and Global.typ_nadzor, often
// fixes the clock too, and then builds the form, which picks its rows, caption and new-row values
// from them. Results are read from the form's dataset and again by SQL where it matters that a
// change was really stored. Questions, nested dialogs and the organisation picker are replaced by
// queued answers and callbacks, which have to be in place before the action that needs them.
class TrainingTest : public JournalTest {
protected:
    void SetUp() override
    {
        JournalTest::SetUp();
        openObject(1); // the school
    }
    // The year is taken from the date sent, so GOD and DAT_NAPR agree from the start. The position
    // and the name are filled in because a row without them can be neither left nor closed.
    void addTraining(int uni, const QString& cod, int typ, const QDate& sent, const char* fio, int nomer = 1)
    {
        exec(QStringLiteral("insert into OB_OBUH (ID_RAION, UNI, COD_IDENT, TYP_NADZOR, DAT_NAPR, GOD, NOMER, DOLGN, "
                            "FIO) values (:R, :U, :C, :T, :D, :G, :N, 'Директор', :F)"),
             {{"R", kRaion}, {"U", uni}, {"C", cod}, {"T", typ}, {"D", sent}, {"G", sent.year()}, {"N", nomer},
              {"F", QString::fromUtf8(fio)}});
    }
    // Walks the dataset to its end and does not restore the position, so a test that cares about
    // the current row reads it first. The walk also leaves the current row, which is refused while
    // its required fields are empty.
    QStringList column(db::Dataset& d, const char* field)
    {
        QStringList out;
        for (d.first(); !d.eof(); d.next())
            out << d.field(QString::fromLatin1(field)).asString();
        return out;
    }
};

// The window from each page of the object card: its caption, its rows, and
// the number series of a new row by year and supervision type.
TEST_F(TrainingTest, EachSupervisionPageHasItsCaptionRowsAndNumberSeries)
{
    // New rows must take their date and year from this day, which none of the seeded rows has.
    appclock::FixedNow now(QDate(2024, 3, 5));
    addTraining(501, kSchool, 1, QDate(2024, 1, 10), "Пожарный Один", 1);
    addTraining(502, kSchool, 2, QDate(2024, 1, 11), "Оборонный Два", 1);
    addTraining(503, kSchool, 2, QDate(2023, 5, 1), "Оборонный Старый", 1);
    // This row belongs to another object and has type 2, so it would show up under both type 2 and
    // type 0 if the object were not part of the filter.
    addTraining(504, kSchoolPart, 2, QDate(2024, 2, 1), "Чужой Объект", 1);
    addTraining(505, kSchool, 3, QDate(2024, 2, 2), "Чрезвычайный Три", 1);
    struct Case {
        int typ;
        const char* caption;
        QStringList rows;
    } cases[] = {
        {1, "Обучение ППБ", {QStringLiteral("Пожарный Один")}},
        {2, "Обучение в области ГО", {QStringLiteral("Оборонный Старый"), QStringLiteral("Оборонный Два")}},
        {3, "Обучение в области ГНЗНТЧС", {QStringLiteral("Чрезвычайный Три")}},
        {0, "Обучение",
         {QStringLiteral("Оборонный Старый"), QStringLiteral("Пожарный Один"), QStringLiteral("Оборонный Два"),
          QStringLiteral("Чрезвычайный Три")}},
    };
    // Type 0 means every type, so that case lists 503, 501, 502 and 505 by date. It comes last,
    // and each earlier case has to delete its own new row or the list would hold extra ones.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typ);
        Global.Tag = 10;
        Global.typ_nadzor = quint8(c.typ);
        TOBUH_FORM f;
        EXPECT_EQ(f.windowTitle(), QString::fromUtf8(c.caption));
        db::Dataset& d = f.logic().records();
        EXPECT_EQ(column(d, "FIO"), c.rows);
        f.BtnNew->click();
        // The button stores the new row straight away instead of leaving it in edit mode; the
        // count by key below confirms that it is in the table.
        EXPECT_FALSE(d.editing());
        EXPECT_EQ(d.field("DAT_NAPR").asDate(), QDate(2024, 3, 5));
        EXPECT_EQ(d.field("GOD").asInt(), 2024);
        EXPECT_EQ(d.field("COD_IDENT").asString(), kSchool);
        EXPECT_EQ(d.field("FAM").asString(), Global.who_rab);
        // Without a chosen type the new row gets null, not 0.
        if (c.typ)
            EXPECT_EQ(d.field("TYP_NADZOR").asInt(), c.typ);
        else
            EXPECT_TRUE(d.field("TYP_NADZOR").isNull());
        EXPECT_GT(d.field("NOMER").asInt(), 0);
        // The key is generated, so it is read back here for the query that follows.
        const int uni = d.field("UNI").asInt();
        EXPECT_EQ(count("select count(*) from OB_OBUH where ID_RAION=:R and UNI=:U", {{"R", kRaion}, {"U", uni}}), 1);
        // The new row is left empty: it is deleted so that the window may close.
        messages().answers.push_back(true);
        f.BtnDelete->click();
        // Deleting closes the window by itself when no row is left. Here a seeded row remains in
        // each case, so the window normally has to be closed by hand.
        if (!f.wasClosed())
            f.closeWindow();
    }
}

TEST_F(TrainingTest, SeriesRunPerYearAndSupervisionType)
{
    Global.Tag = 10;
    QList<int> numbers;
    // The repeated 2 shows the number going up within one series, and the 1 after it shows another
    // series starting afresh in the same year.
    for (int typ : {2, 2, 1}) {
        appclock::FixedNow now(QDate(2024, 3, 5));
        Global.typ_nadzor = quint8(typ);
        TOBUH_FORM f;
        f.BtnNew->click();
        numbers << f.logic().records().field("NOMER").asInt();
        db::Dataset& d = f.logic().records();
        // The position and the name are filled in so that a complete row stays in the table for
        // the next pass to count on from.
        d.edit();
        d.field("DOLGN") = QStringLiteral("Завхоз");
        d.field("FIO") = QStringLiteral("Иванов");
        d.post();
    }
    {
        appclock::FixedNow now(QDate(2025, 1, 2));
        // The same type as the first two rows but a year later, so the year alone must restart the
        // numbering.
        Global.typ_nadzor = 2;
        TOBUH_FORM f;
        f.BtnNew->click();
        numbers << f.logic().records().field("NOMER").asInt();
    }
    // Stops the test if a number is missing, since the checks below index the list.
    ASSERT_EQ(numbers.size(), 4);
    EXPECT_EQ(numbers[1], numbers[0] + 1); // civil defence 2024
    EXPECT_EQ(numbers[2], 1);              // fire safety 2024 starts its own series
    EXPECT_EQ(numbers[3], 1);              // civil defence 2025
}

TEST_F(TrainingTest, TheViewersRowsAndParametersAreTakenAndItsRowLocated)
{
    addTraining(601, kSchool, 1, QDate(2024, 1, 10), "Первый");
    addTraining(602, kSchoolPart, 2, QDate(2024, 1, 12), "Второй");
    addTraining(603, kSchool, 1, QDate(2024, 2, 10), "Третий");
    addTraining(604, kSchool, 1, QDate(2023, 2, 10), "Прошлогодний");
    // The query leaves out 602 for its type and 604 for its year, so 601 and 603 remain. The last
    // argument, 603, is not the first row by date, so the window has to move to it.
    openViewer(QStringLiteral("select * from OB_OBUH where ID_RAION=:RAION and DAT_NAPR between :P1 and :P2 and "
                              "TYP_NADZOR=:T order by DAT_NAPR"),
               {{"RAION", kRaion}, {"P1", QDate(2024, 1, 1)}, {"P2", QDate(2024, 12, 31)}, {"T", 1}}, 603);
    Global.Tag = 90;
    TOBUH_FORM f;
    db::Dataset& d = f.logic().records();
    // Has to come before column(), which moves the dataset to its end.
    EXPECT_EQ(d.field("UNI").asInt(), 603); // the viewer's row
    EXPECT_TRUE(f.BtnNew->isHidden());
    f.logic().New_zap(); // nothing made outside the object card
    EXPECT_EQ(column(d, "FIO"), (QStringList{QStringLiteral("Первый"), QStringLiteral("Третий")}));
    // Four rows are what the test seeded, so the call to New_zap added none.
    EXPECT_EQ(count("select count(*) from OB_OBUH"), 4);
}

// Leaving "Дата направления на обучение": a year renumbers, a day or an empty date do nothing.
TEST_F(TrainingTest, AnotherYearRenumbersTheRow)
{
    addTraining(701, kSchool, 1, QDate(2012, 4, 1), "Годовой", 5);
    Global.Tag = 10;
    Global.typ_nadzor = 1;
    TOBUH_FORM f;
    db::Dataset& d = f.logic().records();
    ASSERT_EQ(d.field("UNI").asInt(), 701);
    // The cases share one row and depend on their order. The row starts in 2012 with number 5; a
    // new day in 2012 keeps 5, the move to 2013 gives 1, and the empty date leaves year 2013 and
    // number 1 in place.
    struct Case {
        QString typed;
        int year;
        bool renumbered;
    } cases[] = {
        {QStringLiteral("15052012"), 2012, false},
        {QStringLiteral("01022013"), 2013, true},
        {QStringLiteral(""), 2013, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        // Messages gather over the loop, so without this the notice from the second case would
        // fail the third.
        env_->messages().said.clear();
        const int before = d.field("NOMER").asInt();
        // Typed as the user does, then the box is left.
        f.DBDateDAT_NAPR->selectAll();
        QTest::keyClick(f.DBDateDAT_NAPR, Qt::Key_Delete);
        // Home puts the cursor at the start, so that the typed digits fill the date from its first
        // position.
        QTest::keyClick(f.DBDateDAT_NAPR, Qt::Key_Home);
        QTest::keyClicks(f.DBDateDAT_NAPR, c.typed);
        // The handler for leaving the box is called directly, so the test does not depend on
        // keyboard focus.
        f.JvDBDatePickerEdit3Exit();
        EXPECT_EQ(d.field("GOD").asInt(), c.year);
        if (c.renumbered) {
            EXPECT_EQ(d.field("NOMER").asInt(), 1);
            EXPECT_EQ(spravki(), QStringList{QStringLiteral(
                                     "Год обучения был изменен. Номер обучения изменен в соответствии с нумерацией "
                                     "2013 года")});
            // Shows that the new year has reached the table and not just the dataset.
            EXPECT_EQ(value("select GOD from OB_OBUH where UNI=701").toInt(), 2013);
        } else {
            EXPECT_EQ(d.field("NOMER").asInt(), before);
            EXPECT_TRUE(spravki().isEmpty());
        }
    }
}

TEST_F(TrainingTest, FireProofingIsNumberedByTheYearOfCreation)
{
    Global.Tag = 10;
    QList<int> numbers;
    // Two rows on the last day of 2024 and one on the next day: the numbers must be 1, 2 and then
    // 1 again.
    for (QDate day : {QDate(2024, 12, 31), QDate(2024, 12, 31), QDate(2025, 1, 1)}) {
        appclock::FixedNow now(day);
        TFireProof_Form f;
        f.BtnNew->click();
        db::Dataset& d = f.logic().records();
        numbers << d.field("NOMER").asInt();
        EXPECT_EQ(d.field("DAT_PROP").asDate(), day);
        d.edit();
        d.field("SOST") = QStringLiteral("Y");
        // If the series followed this date, the second row of 2024 would find the first one moved
        // to 2020 and get number 1 instead of 2.
        d.field("DAT_PROP") = QDate(2020, 6, 1); // the treatment date does not move the number
        d.post();
        f.closeWindow();
    }
    EXPECT_EQ(numbers, (QList<int>{1, 2, 1}));
}

TEST_F(TrainingTest, TheObjectCardsQuestionMakesARowOnlyOnYes)
{
    // The window is opened by name below, so its name has to be registered first.
    registerRecordJournalWindows();
    registered_ << QStringLiteral("TOBUH_FORM") << QStringLiteral("TFireProof_Form") << QStringLiteral("TPOG_Form")
                << QStringLiteral("TAGIT_RAB_FORM") << QStringLiteral("Tkonsult_form");
    appclock::FixedNow now(QDate(2024, 7, 8));
    OpenContext ctx;
    // With this rule an empty journal asks before a row is made, using the text set next.
    ctx.options.insert(launch_option::kEmpty, empty_rule::kAsk);
    ctx.options.insert(launch_option::kEmptyText, QStringLiteral("Информация об огнезащитных обработках"));
    ctx.options.insert(launch_option::kLastRow, true);
    Global.Tag = 10;
    // No answer is queued for this first call, and the journal must still be empty afterwards.
    openWindow(QStringLiteral("TFireProof_Form"), ctx);
    EXPECT_EQ(count("select count(*) from OB_PROP"), 0);

    messages().answers.push_back(true);
    bool shown = false;
    // The callback stands in for the user while the window is open. It captures locals by
    // reference, so they must live until openWindow returns.
    messages().dialogs.push_back([&](QDialog* w) {
        auto* f = dynamic_cast<TFireProof_Form*>(w);
        EXPECT_NE(f, nullptr);
        // The cast gives null for a window of another type, and the checks below would dereference
        // it.
        if (!f)
            return 0;
        // Proves that the callback ran; without the flag its checks could be skipped unnoticed.
        shown = true;
        EXPECT_FALSE(f->DBCheckNADO->isChecked());
        EXPECT_EQ(f->DBDateDAT_PROP->text(), QStringLiteral("08.07.2024"));
        f->logic().records().edit();
        f->logic().records().field("SOST") = QStringLiteral("N");
        // The edit is still pending here. The count after the call looks for SOST='N', so closing
        // has to store it.
        f->closeWindow();
        return 0;
    });
    openWindow(QStringLiteral("TFireProof_Form"), ctx);
    EXPECT_TRUE(shown);
    EXPECT_EQ(count("select count(*) from OB_PROP where NADO='N' and SOST='N' and DAT_PROP=:D",
                    {{"D", QDate(2024, 7, 8)}}),
              1);
}

TEST_F(TrainingTest, RequiredFieldsStopLeavingAndClosing)
{
    // A second, complete row gives first() somewhere to move to; otherwise there would be no row
    // to leave.
    addTraining(801, kSchool, 1, QDate(2024, 1, 10), "Полный");
    Global.Tag = 10;
    Global.typ_nadzor = 1;
    TOBUH_FORM f;
    db::Dataset& d = f.logic().records();
    f.BtnNew->click();
    const int fresh = d.field("UNI").asInt();
    // The refusal comes as an exception, and the dataset must stay on the new row, which the key
    // read above confirms.
    EXPECT_ANY_THROW(d.first()); // leaving the empty row is refused
    EXPECT_EQ(d.field("UNI").asInt(), fresh);
    f.closeWindow();
    EXPECT_FALSE(f.wasClosed());
    // A refused close must leave the dataset open, so that the user can finish the row.
    EXPECT_TRUE(d.isOpen());
    EXPECT_TRUE(allSaid().contains(QStringLiteral("должность"))) << allSaid().toStdString();
    // Both required fields are filled before the post; after that the same close succeeds and also
    // closes the dataset.
    d.edit();
    d.field("DOLGN") = QStringLiteral("Инженер");
    d.field("FIO") = QStringLiteral("Сидоров");
    d.post();
    f.closeWindow();
    EXPECT_TRUE(f.wasClosed());
    EXPECT_FALSE(d.isOpen());
}

TEST_F(TrainingTest, DeletingTheLastRowClosesTheWindow)
{
    addTraining(901, kSchool, 1, QDate(2024, 1, 10), "Один");
    addTraining(902, kSchool, 1, QDate(2024, 1, 11), "Два");
    Global.Tag = 10;
    TOBUH_FORM f;
    // One answer for each of the two deletions. The first leaves a row, so the window stays; the
    // second empties the journal and closes it.
    messages().answers = {true, true};
    f.BtnDelete->click();
    EXPECT_FALSE(f.wasClosed());
    f.BtnDelete->click();
    EXPECT_TRUE(f.wasClosed());
    EXPECT_EQ(count("select count(*) from OB_OBUH"), 0);
}

TEST_F(TrainingTest, AFailedKeyOrNumberStoresNothing)
{
    Global.Tag = 10;
    Global.typ_nadzor = 1;
    {
        TFireProof_Form f;
        // Dropped once the form exists, so the failure comes from the click on the button and not
        // from opening the window.
        execRaw(QStringLiteral("drop procedure GET_SERIAL_NOM"));
        f.BtnNew->click();
        EXPECT_EQ(f.logic().records().recordCount(), 0);
    }
    {
        execRaw(QStringLiteral("drop generator GEN_OB_OBUH_UNI"));
        TOBUH_FORM f;
        f.BtnNew->click();
        EXPECT_EQ(f.logic().records().recordCount(), 0);
        // A failed insert must not leave a half-made row in edit mode.
        EXPECT_FALSE(f.logic().records().editing());
    }
    EXPECT_EQ(count("select count(*) from OB_OBUH"), 0);
    EXPECT_EQ(count("select count(*) from OB_PROP"), 0);
    // The failure must also be shown to the user as an error, not just swallowed.
    EXPECT_FALSE(env_->messages().texts(ui::MessageKind::Error).isEmpty());
}

TEST_F(TrainingTest, TheFirmsNameFollowsTheInn)
{
    // Grouping with a count of one picks an INN held by a single organisation, so the name looked
    // up next cannot be ambiguous.
    const QString inn =
        value("select first 1 INN from OB_ORGANIZ where INN > '' group by INN having count(*) = 1").toString();
    const QString name = value("select NAME from OB_ORGANIZ where INN=:I", {{"I", inn}}).toString();
    ASSERT_FALSE(inn.isEmpty());
    addTraining(951, kSchool, 1, QDate(2024, 1, 10), "С фирмой");
    // Set before the form is built, so that both the INN and the name are there when the window
    // opens.
    exec(QStringLiteral("update OB_OBUH set INN=:I where UNI=951"), {{"I", inn}});
    Global.Tag = 10;
    TOBUH_FORM f;
    EXPECT_EQ(f.DBEditINN->text(), inn);
    EXPECT_EQ(f.DBTextINN_ORG->text(), name);
}

// "Фирма" asks the register through the shell's organisation picker, with
// the row's INN and the row as the target; the pick is stored at once.
TEST_F(TrainingTest, TheFirmIsPickedThroughTheShellsPicker)
{
    const QString inn =
        value("select first 1 INN from OB_ORGANIZ where INN > '' group by INN having count(*) = 1").toString();
    ASSERT_FALSE(inn.isEmpty());
    addTraining(952, kSchool, 1, QDate(2024, 1, 10), "Без фирмы");
    // The row gets an INN of its own first, so the test can see that the request carries it as
    // callerInn.
    exec(QStringLiteral("update OB_OBUH set INN='7700000000' where UNI=952"));
    Global.Tag = 10;
    TOBUH_FORM f;
    db::Dataset& d = f.logic().records();
    ASSERT_TRUE(d.locate(QStringLiteral("UNI"), 952));
    QList<pickers::OrganisationRequest> asked;
    // The replacement picker keeps the request, writes the INN into the caller's row and returns
    // the context raised by kPickedRaise to report a pick. It leaves the row in edit mode; posting
    // is up to the window.
    pickers::setOrganisationPicker([&](const pickers::OrganisationRequest& r) {
        asked << r;
        r.target->edit();
        r.target->field(QStringLiteral("INN")) = inn;
        return r.context + orgs::kPickedRaise;
    });
    f.BtnFirm->click();
    // The callback refers to locals of this test, so it is removed before they go out of scope.
    pickers::setOrganisationPicker({});
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].context, orgs::kTraining);
    EXPECT_EQ(asked[0].callerInn, QStringLiteral("7700000000"));
    // The target is compared by address: the picker must work on the window's own dataset, not on
    // a copy.
    EXPECT_EQ(asked[0].target, &d);
    // The picker did not post, so finding the INN in the table shows that the window stored it.
    EXPECT_EQ(value("select INN from OB_OBUH where UNI=952").toString(), inn);
}

} // namespace
