// The journal of consultations: card numbers, the period and supervision
// filter, new consultations, the representative's box, the question and
// answer rules, and the personal card read back from its document.
#include "inspections/consultations.h"
#include "organisations/orgregister.h"
#include "platform/office/desktop.h"
#include "platform/office/docx.h"
#include "shell/clock.h"
#include "shell/pickers.h"
#include "tests/inspections/journals_fixture.h"

#include <QPushButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

using namespace insptest;
using namespace inspections;

namespace {

// Tests of the consultations journal: rows go into OB_KONSULT by SQL, a Tkonsult_form is built
// over them, and the results are read from its widgets, its journal dataset, the table or the
// written document. The order matters. The clock is fixed before the form is built, because the
// default period and the new card numbers depend on today. The rows are inserted first too, since
// the tests read the journal straight after construction without a refresh. Paths handed to the
// office opener collect in opened_.
class ConsultationsTest : public JournalTest {
protected:
    void SetUp() override
    {
        JournalTest::SetUp();
        // The hook records the path and reports success, so a test can compare the path a method
        // returned with the one it asked to open. The former hook is kept for TearDown.
        previousOpen_ = office::setOpenFileHook([this](const QString& path) {
            opened_ << path;
            return true;
        });
    }
    void TearDown() override
    {
        // The lambda holds this, so it has to be unhooked before the fixture is destroyed; a later
        // open would otherwise write into a dead opened_.
        office::setOpenFileHook(previousOpen_);
        JournalTest::TearDown();
    }
    // The card is a QVariant so that a case can store a number, a text or NULL. An empty org is
    // bound as NULL rather than as an empty string, which gives the representative's box a row
    // without an organisation.
    void addConsultation(int uni, const QDate& day, const QVariant& card, int raion = kRaion, int typ = 1,
                         const QString& org = {})
    {
        exec(QStringLiteral("insert into OB_KONSULT (ID_RAION, UNI, DAT, N_KARTA, TYP_NADZOR, FIO_GRAGDANINA, "
                            "ORG_NAME, MESTO_GRAGDANINA, TYP_OBR) values (:R, :U, :D, :N, :T, 'Гражданин', :O, "
                            "'Адрес', 1)"),
             {{"R", raion}, {"U", uni}, {"D", day}, {"N", card}, {"T", typ}, {"O", org.isEmpty() ? QVariant() : org}});
    }
    office::OpenFileHook previousOpen_;
    QStringList opened_;
};

TEST_F(ConsultationsTest, CardNumbersRunWithinTheYearOfTheOwnDepartment)
{
    // The next number is the highest leading number of this year's own cards plus one: 7, "12/к"
    // and an empty card give 12 + 1 = 13. Cards with no leading digits count as 0, so the first
    // number is 1.
    struct Case {
        const char* name;
        QList<QVariant> cards; // this year's, own department
        qint64 next;
    } cases[] = {
        {"first of a year", {}, 1},
        {"numbers and text", {7, QStringLiteral("12/к"), QString()}, 13},
        {"six digits", {QStringLiteral(" 123456 ")}, 123457},
        {"no digits", {QStringLiteral("к-5"), QVariant()}, 1},
    };
    appclock::FixedNow now(QDate(2024, 6, 15));
    // The counter runs on through the cases, so no UNI is used twice.
    int uni = 1000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the 123456 of the third case would still be there in the fourth, which
        // expects 1.
        exec(QStringLiteral("delete from OB_KONSULT"));
        // These two rows are decoys in every case: counting last year's would give at least 501,
        // counting the neighbouring department's at least 901.
        addConsultation(++uni, QDate(2023, 12, 31), 500);                 // last year
        addConsultation(++uni, QDate(2024, 3, 1), 900, kRaion + 1);       // another department
        for (const QVariant& card : c.cards)
            addConsultation(++uni, QDate(2024, 2, 1), card);
        Tkonsult_form f;
        EXPECT_EQ(f.logic().nextCardNumber(), c.next);
    }
    // Leading spaces and zeros are skipped and reading stops at the first other character, so "
    // 0042abc" is 42. Digits after a letter are not looked for, which is why "к-5" above counts as
    // nothing.
    EXPECT_EQ(cardNumberValue(QStringLiteral("12/к")), 12);
    EXPECT_EQ(cardNumberValue(QStringLiteral("  0042abc")), 42);
    EXPECT_EQ(cardNumberValue(QString()), 0);
}

TEST_F(ConsultationsTest, ThePeriodIncludesBothDaysAndTheSupervisionFilters)
{
    // The afternoon time matters: if it leaked into the lower bound, row 1101, dated the 8th with
    // no time, would fall before 16:45 and drop out.
    appclock::FixedNow now(QDateTime(QDate(2024, 6, 15), QTime(16, 45)));
    addConsultation(1101, QDate(2024, 6, 8), 1);      // the first day of the default period
    addConsultation(1102, QDate(2024, 6, 15), 2, kRaion, 2); // today
    addConsultation(1103, QDate(2024, 6, 7), 3);      // one day before it
    addConsultation(1104, QDate(2024, 6, 10), 4, kRaion + 1);
    Tkonsult_form f;
    EXPECT_EQ(f.DateTimePicker1->date(), QDate(2024, 6, 8));
    EXPECT_EQ(f.DateTimePicker2->date(), QDate(2024, 6, 15));
    // The default period runs from seven days back to today. Row 1103 is a day too early and 1104
    // belongs to another department, which leaves two.
    EXPECT_EQ(unis(f.logic().journal()), (QList<int>{1101, 1102}));
    f.ComboNadzor->setCurrentIndex(2); // "ГНГО"
    // The tests change the controls first and then call this, which reads the journal again with
    // the values they now hold.
    f.applyClicked();
    EXPECT_EQ(unis(f.logic().journal()), QList<int>{1102});
    f.ComboNadzor->setCurrentIndex(0);
    // With both pickers on one day the period is that single day. An upper or lower bound that
    // left out its own day would find nothing here.
    f.DateTimePicker1->setDate(QDate(2024, 6, 7));
    f.DateTimePicker2->setDate(QDate(2024, 6, 7));
    f.applyClicked();
    EXPECT_EQ(unis(f.logic().journal()), QList<int>{1103});
    f.DateTimePicker1->setDate(QDate(2024, 6, 1));
    f.DateTimePicker2->setDate(QDate(2024, 6, 2));
    f.applyClicked();
    EXPECT_FALSE(f.GroupBoxRecord->isEnabled()); // nothing in the period
}

TEST_F(ConsultationsTest, ANewConsultationIsTheIdentifiedUsersAndNumbered)
{
    appclock::FixedNow now(QDateTime(QDate(2024, 6, 15), QTime(11, 20, 5)));
    // Yesterday's card 7 is the starting point, so the two additions below must get 8 and 9.
    addConsultation(1201, QDate(2024, 6, 14), 7);
    // A picker left FIO on another inspector: the new row still names the user.
    db::Dataset& fio = dm_->FIO();
    fio.close();
    // Reversing the order puts the last surname first, and after open() that is the current row.
    fio.setSelectSql(QStringLiteral("select * from FIO where ID_RAION=:R order by FAM desc"));
    fio.setParam(QStringLiteral("R"), kRaion);
    fio.open();
    // The expected post, rank and address are read by separate queries, so they do not depend on
    // where the shared FIO dataset stands.
    const QVariant dolg = value("select DOLG from FIO where ID_RAION=:R and F_PASSWORD='1111'", {{"R", kRaion}});
    const QVariant zvan = value("select ZVAN from FIO where ID_RAION=:R and F_PASSWORD='1111'", {{"R", kRaion}});
    const QVariant adres = value("select ADRES from DISP_RAION where COD=:R", {{"R", kRaion}});
    struct Case {
        int filter;
        int typ;
        // Filter 0 gives a new row supervision 1, and filter 2 gives it 2. The card numbers run on
        // across both kinds, so numbering does not start again for another supervision.
        QString card;
    } cases[] = {{0, 1, QStringLiteral("8")}, {2, 2, QStringLiteral("9")}};
    Tkonsult_form f;
    for (const Case& c : cases) {
        f.ComboNadzor->setCurrentIndex(c.filter);
        f.addClicked();
        db::Dataset& d = f.logic().journal();
        EXPECT_EQ(d.field("TYP_NADZOR").asInt(), c.typ);
        EXPECT_EQ(d.field("N_KARTA").asString(), c.card);
        EXPECT_EQ(d.field("DAT").asDate(), QDate(2024, 6, 15));
        EXPECT_EQ(d.field("TIM").value().toTime(), QTime(11, 20, 5));
        EXPECT_EQ(d.field("FAM_INSPEK").asString(), Global.who_rab);
        EXPECT_EQ(d.value("DOLG_INSPEK"), dolg);
        EXPECT_EQ(d.value("ZVAN_INSPEK"), zvan);
        // An address longer than 100 characters is expected to be cut to its first 100.
        EXPECT_EQ(d.field("MESTO_PRIEMA").asString(), adres.toString().left(100));
        EXPECT_EQ(d.field("POVTORNO").asInt(), 0);
        EXPECT_EQ(d.field("TYP_OBR").asInt(), 1);
        // The row is already posted when addClicked returns, which is what lets the next number
        // and the count below take it in.
        EXPECT_FALSE(d.editing());
        EXPECT_TRUE(f.GroupBoxRecord->isEnabled());
    }
    EXPECT_EQ(count("select count(*) from OB_KONSULT where DAT=:D", {{"D", QDate(2024, 6, 15)}}), 2);
}

TEST_F(ConsultationsTest, TheLettersNumberBelongsToAnswersByLetter)
{
    appclock::FixedNow now(QDate(2024, 6, 15));
    addConsultation(1301, QDate(2024, 6, 14), 1);
    Tkonsult_form f;
    db::Dataset& d = f.logic().journal();
    d.edit();
    d.field("TYP_OTVET") = 5;
    // The form is never shown, so isVisible() would be false for both widgets whatever their
    // state. isHidden() tells whether the widget itself was hidden. It must change on the
    // assignment, before any post.
    EXPECT_FALSE(f.Label21->isHidden());
    EXPECT_FALSE(f.DBEdit12->isHidden());
    d.field("NUM_ISHOD") = QStringLiteral("№ 12 от 14.06.2024");
    // The number is stored first, so that the later change to answer 3 has something to clear in
    // the table.
    d.post();
    d.edit();
    d.field("TYP_OTVET") = 3;
    EXPECT_TRUE(f.Label21->isHidden());
    EXPECT_TRUE(f.DBEdit12->isHidden());
    d.post();
    EXPECT_TRUE(value("select NUM_ISHOD from OB_KONSULT where UNI=1301").toString().isEmpty());
}

TEST_F(ConsultationsTest, TheRepresentativesBoxFollowsTheRow)
{
    appclock::FixedNow now(QDate(2024, 6, 15));
    addConsultation(1401, QDate(2024, 6, 10), 1, kRaion, 1, QStringLiteral("ООО Ромашка"));
    addConsultation(1402, QDate(2024, 6, 11), 2);
    Tkonsult_form f;
    db::Dataset& d = f.logic().journal();
    struct Step {
        int uni;
        bool ticked;
        const char* caption;
    } steps[] = {{1401, true, "Адрес местонахождения организации :"},
                 {1402, false, "Место жительства гражданина :"},
                 {1401, true, "Адрес местонахождения организации :"}};
    for (const Step& s : steps) {
        d.locate(QStringLiteral("UNI"), s.uni);
        EXPECT_EQ(f.CheckOrg->isChecked(), s.ticked) << s.uni;
        EXPECT_EQ(f.DBEditORG_NAME->isHidden(), !s.ticked);
        EXPECT_EQ(f.LabelAddress->text(), QString::fromUtf8(s.caption));
    }
    // The citizen's address survives moving over; only the user's untick clears.
    d.locate(QStringLiteral("UNI"), 1402);
    // Moving to this row unticked the box from code. Had that been handled like the user's untick,
    // the address would have been emptied.
    EXPECT_EQ(value("select MESTO_GRAGDANINA from OB_KONSULT where UNI=1402").toString(), QStringLiteral("Адрес"));
    d.locate(QStringLiteral("UNI"), 1401);
    // click() emits clicked() as a real press does, while setChecked() would emit toggled() alone.
    // Row 1401 arrives ticked, so one click unticks it.
    f.CheckOrg->click();
    EXPECT_TRUE(d.field("ORG_NAME").isNull());
    EXPECT_TRUE(d.field("MESTO_GRAGDANINA").isNull());
    EXPECT_EQ(f.LabelAddress->text(), QStringLiteral("Место жительства гражданина :"));
}

TEST_F(ConsultationsTest, AnOwnQuestionSurvivesAnotherKindOfAppeal)
{
    appclock::FixedNow now(QDate(2024, 6, 15));
    addConsultation(1501, QDate(2024, 6, 10), 1);
    Tkonsult_form f;
    db::Dataset& d = f.logic().journal();
    const QString kind3 = value("select NAME from AGS_TYP_OBR where COD=3").toString();
    const QString kind4 = value("select NAME from AGS_TYP_OBR where COD=4").toString();
    struct Case {
        QVariant question;
        int kind;
        // The cases build on one another: the second needs the kind 3 that the first left in
        // TYP_OBR, so that its question is the name of the current kind.
        QString expected;
    } cases[] = {
        {QVariant(), 3, kind3},                                  // empty: takes the kind's name
        {kind3, 4, kind4},                                       // the former kind's name follows
        {QStringLiteral("Свой вопрос"), 3, QStringLiteral("Свой вопрос")}, // typed by hand: stays
    };
    for (const Case& c : cases) {
        d.edit();
        d.field("VOPROS") = c.question;
        d.post();
        // Asked while TYP_OBR still holds the former kind. After the change, the former kind's
        // name could no longer be told from a text typed by hand.
        const bool own = f.logic().questionIsOwn();
        d.edit();
        d.field("TYP_OBR") = c.kind;
        f.logic().appealChosen(own);
        EXPECT_EQ(d.field("VOPROS").asString(), c.expected);
        d.post();
    }
}

TEST_F(ConsultationsTest, DeletingTheLastRowGreysThePanel)
{
    appclock::FixedNow now(QDate(2024, 6, 15));
    addConsultation(1601, QDate(2024, 6, 10), 1);
    Tkonsult_form f;
    EXPECT_TRUE(f.GroupBoxRecord->isEnabled());
    // Queues a "yes" for the confirmation of the first deletion. The second finds no row, so it
    // asks nothing and shows a notice instead.
    messages().answers.push_back(true);
    f.deleteClicked();
    EXPECT_FALSE(f.GroupBoxRecord->isEnabled());
    f.deleteClicked();
    EXPECT_EQ(spravki(), QStringList{QStringLiteral("Нет данных для удаления!")});
}

TEST_F(ConsultationsTest, ThePersonalCardIsReadBackFromItsDocument)
{
    appclock::FixedNow now(QDate(2024, 6, 15));
    addConsultation(1701, QDate(2024, 6, 10), QStringLiteral("17"), kRaion, 2);
    // Fills the columns that the card prints and addConsultation leaves empty.
    exec(QStringLiteral("update OB_KONSULT set FAM_INSPEK='Петренко А.В.', DOLG_INSPEK='Инспектор', "
                        "DOCUMENT='Паспорт 0300 123456', SODERGANIE='Разъяснено', REHENIE='Принято к сведению', "
                        "NUM_ISHOD='№ 5', POVTORNO=1 where UNI=1701"));
    const QString region = value("select NAME from NASTR_ORGAN_ZEMK where ID_RAION_SOCR='123'").toString();
    const QString dept = value("select NAME from DISP_RAION where COD=:R", {{"R", kRaion}}).toString();
    Tkonsult_form f;
    const QString path = f.logic().printCard();
    ASSERT_FALSE(path.isEmpty());
    EXPECT_EQ(opened_, QStringList{path});
    office::Docx doc;
    QString error;
    ASSERT_TRUE(doc.open(path, &error)) << error.toStdString();
    const office::Docx::PageSetup page = doc.pageSetup();
    EXPECT_FALSE(page.landscape);
    // Margins are in points, 72 to the inch: 90 is 1.25 inches on the left and 45 is half of that
    // on the right.
    EXPECT_DOUBLE_EQ(page.leftPt, 90);
    EXPECT_DOUBLE_EQ(page.rightPt, 45);
    EXPECT_TRUE(doc.autoHyphenation());

    using Align = office::Docx::Align;
    std::vector<office::Docx::Paragraph> paras = doc.paragraphs();
    paras.erase(paras.begin()); // the new document's own empty paragraph
    // Returns the first paragraph with the given beginning, or null. The pointer leads into paras,
    // so the vector must not change while a result is in use.
    auto find = [&](const QString& start) -> const office::Docx::Paragraph* {
        for (const auto& p : paras)
            if (p.text().startsWith(start))
                return &p;
        return nullptr;
    };
    const QStringList ministry = ministryLines();
    ASSERT_GE(paras.size(), 3u);
    EXPECT_EQ(paras[0].text(), ministry[0]);
    EXPECT_EQ(paras[0].align, Align::Center);
    EXPECT_EQ(paras[1].text(), ministry[1]);
    EXPECT_EQ(paras[0].sizePt, 10);
    // An empty name would make the comparison of the regional line prove nothing, so the test
    // stops here if the table has none.
    ASSERT_FALSE(region.isEmpty());
    EXPECT_EQ(paras[3].text(), region);
    EXPECT_TRUE(paras[3].runs.at(0).underline);
    EXPECT_EQ(paras[4].text(), QStringLiteral("(наименование территориального органа ЗЕМК России)"));
    EXPECT_FALSE(paras[4].runs.at(0).underline);
    EXPECT_EQ(paras[5].text(), dept);
    EXPECT_TRUE(paras[5].runs.at(0).underline);
    EXPECT_NE(find(QStringLiteral("гражданской обороны)")), nullptr);
    // The order's "№ 5" is not mistaken for this paragraph, because its own line begins with a
    // caption.
    const auto* number = find(QStringLiteral("№ "));
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->align, Align::Right);
    ASSERT_EQ(number->runs.size(), 2u);
    EXPECT_FALSE(number->runs[0].underline);
    EXPECT_EQ(number->runs[1].text, QStringLiteral("17"));
    EXPECT_TRUE(number->runs[1].underline);
    struct Line {
        QString caption;
        QString value;
    } lines[] = {
        {QStringLiteral("Дата проведения консультации "), QStringLiteral("10.06.2024")},
        {QStringLiteral("Консультацию проводил "), QStringLiteral("Инспектор Петренко А.В.")},
        {QStringLiteral("Фамилия, имя, отчество гражданина  "), QStringLiteral("Гражданин")},
        {QStringLiteral("Документ, удостоверяющий личность гражданина "), QStringLiteral("Паспорт 0300 123456")},
        {QStringLiteral("Краткое содержание консультации "), QStringLiteral("Разъяснено")},
        {QStringLiteral("Результаты консультации "), QStringLiteral("Принято к сведению")},
        {QStringLiteral("Направление в организацию "), QStringLiteral("№ 5")},
    };
    // Each line is two runs, a plain caption and an underlined value. Values may be put together:
    // the post and the name give "Инспектор Петренко А.В.", and the date is printed as day, month,
    // year.
    for (const Line& l : lines) {
        const auto* p = find(l.caption);
        ASSERT_NE(p, nullptr) << l.caption.toStdString();
        EXPECT_EQ(p->align, Align::Left);
        ASSERT_EQ(p->runs.size(), 2u);
        EXPECT_FALSE(p->runs[0].underline);
        EXPECT_EQ(p->runs[1].text, l.value);
        EXPECT_TRUE(p->runs[1].underline);
    }
    // POVTORNO=1 is printed as "Да". The search compares beginnings, so the number of appeals
    // after the caption is not checked.
    EXPECT_NE(find(QStringLiteral("Повторность:  Да          Количество обращений гражданина ")), nullptr);
    const auto* sign = find(QString(41, QLatin1Char('_')));
    ASSERT_NE(sign, nullptr);
    EXPECT_EQ(sign->align, Align::Right);
    EXPECT_TRUE(sign->runs[0].underline);
    EXPECT_EQ(paras.back().text(), QStringLiteral("(подпись лица, проводившего консультацию)"));
    QFile::remove(path);

    // A department code of two digits has no regional line.
    Global.id_raion = 77;
    office::Docx small;
    f.logic().buildCard(small);
    EXPECT_EQ(QString(small.text()).indexOf(QStringLiteral("территориального органа")), -1);
    Global.id_raion = kRaion;
}

} // namespace

namespace {

TEST_F(ConsultationsTest, TheGridGoesToWordAsOneTableOfALandscapePage)
{
    appclock::FixedNow now(QDate(2024, 6, 15));
    addConsultation(1801, QDate(2024, 6, 10), QStringLiteral("3"));
    addConsultation(1802, QDate(2024, 6, 11), QStringLiteral("4"));
    Tkonsult_form f;
    const QString path = f.exportWord();
    ASSERT_FALSE(path.isEmpty());
    EXPECT_EQ(opened_, QStringList{path});
    office::Docx doc;
    QString error;
    ASSERT_TRUE(doc.open(path, &error)) << error.toStdString();
    EXPECT_TRUE(doc.pageSetup().landscape);
    ASSERT_EQ(doc.tableCount(), 1);
    // One heading row and the two consultations.
    EXPECT_EQ(doc.rowCount(1), 3);
    EXPECT_EQ(doc.columnCount(1), 9);
    QString cell;
    // Table, row and column are counted from 1: row 1 is the heading, so row 3 is the second
    // consultation, of 11 June.
    ASSERT_TRUE(doc.cellText(1, 1, 8, &cell));
    EXPECT_EQ(cell, QStringLiteral("N учетной карточки личной консультации гражданина"));
    ASSERT_TRUE(doc.cellText(1, 3, 2, &cell));
    EXPECT_EQ(cell, QStringLiteral("11.06.2024"));
    ASSERT_TRUE(doc.cellText(1, 3, 8, &cell));
    EXPECT_EQ(cell, QStringLiteral("4"));
    QFile::remove(path);
}

// "Выбрать" asks the register through the shell's organisation picker, for
// the consultation being shown.
TEST_F(ConsultationsTest, TheOrganisationIsPickedThroughTheShellsPicker)
{
    appclock::FixedNow now(QDate(2024, 6, 15));
    addConsultation(1501, QDate(2024, 6, 10), 1, kRaion, 1, QStringLiteral("ООО Ромашка"));
    Tkonsult_form f;
    db::Dataset& d = f.logic().journal();
    ASSERT_TRUE(d.locate(QStringLiteral("UNI"), 1501));
    QList<std::pair<int, db::Dataset*>> asked;
    pickers::setOrganisationPicker([&](const pickers::OrganisationRequest& r) {
        asked.append({r.context, r.target});
        return r.context;
    });
    f.BtnOrg->click();
    // The picker refers to the local list asked, so it is removed before the test ends.
    pickers::setOrganisationPicker({});
    // Datasets are compared by address: there must be exactly one request, and its target must be
    // the form's own journal rather than another dataset on the same table.
    EXPECT_EQ(asked, (QList<std::pair<int, db::Dataset*>>{{orgs::kConsultation, &d}}));
}

} // namespace
