// The fires journal: its contexts, new fires, the classifier lists and the
// installations of the current fire's object.
#include "inspections/fires.h"
#include "shell/clock.h"
#include "tests/inspections/journals_fixture.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>

#if defined(__GNUC__)
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif

using namespace insptest;
using namespace inspections;

namespace {

// Drives the fires window against a database seeded by each test, and checks both what the
// window's datasets show and what ends up in POG_OBG. Global.Tag tells the window where its list
// comes from: 5 is the open inspection, 10 the open object, 90 a viewer's query. The list is taken
// up while TPOG_Form is constructed, so a test seeds its rows, opens the inspection, object or
// viewer, sets the tag and builds the form last. Later steps move the cursor of f.logic().fires(),
// and the lists and the memo are expected to follow it.
class FiresTest : public JournalTest {
protected:
    // YPA 1, place 12 and cause 13 are fixed here, and other tests lean on them: the names shown
    // for the first fire and the cause left unchanged after a refusal both come from these codes.
    // A null inspection stores a fire that belongs to an object alone.
    void addFire(int uni, const QString& cod, const QVariant& inspection, const QDate& day)
    {
        exec(QStringLiteral("insert into POG_OBG (ID_RAION, UNI, COD_IDENT, UNI_PROVERKA, DAT_POG, YPA, ID_MESTO, "
                            "ID_PRICH) values (:R, :U, :C, :P, :D, 1, 12, 13)"),
             {{"R", kRaion}, {"U", uni}, {"C", cod}, {"P", inspection}, {"D", day}});
    }
    void seedInspections()
    {
        // 7001 of the school; 7002 of the kindergarten whose order also covered the school.
        seed({.uni = 7001, .cod = kSchool, .tipP = 8, .typ = 1, .datBeg = QDate(2024, 5, 10)});
        seed({.uni = 7002, .cod = kKindergarten, .tipP = 1, .typ = 1, .datBeg = QDate(2024, 6, 1)});
        // This link brings fire 802 into the school's list. Inspection 7003 gets no such link, so
        // its fire 803 must stay out of that list.
        link(7002, kSchool, 9100);
        seed({.uni = 7003, .cod = kKindergarten, .tipP = 1, .typ = 1, .datBeg = QDate(2024, 6, 2)});
        addFire(801, kSchool, 7001, QDate(2024, 5, 9));
        addFire(802, kKindergarten, 7002, QDate(2024, 5, 30));
        addFire(803, kKindergarten, 7003, QDate(2024, 6, 1));
        addFire(804, kSchool, QVariant(), QDate(2024, 1, 3));
    }
};

TEST_F(FiresTest, EachContextListsItsFires)
{
    seedInspections();
    {
        Global.Tag = 5;
        openInspection(7002);
        TPOG_Form f;
        // The kindergarten also has fire 803; it is left out because the filter is the inspection,
        // not the object.
        EXPECT_EQ(unis(f.logic().fires()), (QList<int>{802}));
    }
    {
        Global.Tag = 10;
        openObject(1); // the school: its own fires and the fire of the kindergarten's inspection that covered it
        TPOG_Form f;
        // The order is by fire date, not by number: 804 burned on 3 January, 801 on 9 May and 802
        // on 30 May.
        EXPECT_EQ(unis(f.logic().fires()), (QList<int>{804, 801, 802}));
        f.logic().fires().first();
        EXPECT_EQ(f.logic().fires().field("MESTO").asString(), QStringLiteral("Кухня"));
        EXPECT_EQ(f.logic().fires().field("PRICH").asString(),
                  QStringLiteral("Нарушение правил устройства и эксплуатации электрооборудования"));
    }
    {
        openViewer(QStringLiteral("select A.*, B.NAME as MESTO, C.NAME as PRICH, D.NAME as REZ from POG_OBG A left "
                                  "join AGS_MEST B on A.ID_MESTO=B.UNICOD left join AGS_PRIC C on A.ID_PRICH=C.UNICOD "
                                  "left join AGS_REZ D on A.ID_REZ=D.COD where A.ID_RAION=:R and A.DAT_POG between "
                                  ":P1 and :P2 and A.COD_IDENT=:C order by A.DAT_POG"),
                   {{"R", kRaion}, {"P1", QDate(2024, 5, 1)}, {"P2", QDate(2024, 12, 31)}, {"C", kKindergarten}},
                   802);
        Global.Tag = 90;
        TPOG_Form f;
        EXPECT_EQ(f.logic().fires().field("UNI").asInt(), 802);
        // The period and the object leave two fires, 802 of 30 May and 803 of 1 June, and the form
        // takes over the viewer's rows with 802 current.
        EXPECT_EQ(f.logic().fires().recordCount(), 2);
    }
}

TEST_F(FiresTest, ANewFireFromAnInspectionTakesItsStartAndSubObject)
{
    // Pinning the clock to 1 July keeps the two defaults apart: DAT_POG takes today, DAT_RAZ the
    // inspection's start of 20 June.
    appclock::FixedNow now(QDate(2024, 7, 1));
    seed({.uni = 7101, .cod = kSchool, .tipP = 8, .typ = 1, .datBeg = QDate(2024, 6, 20)});
    // Written before the inspection is opened, so that its dataset already carries the sub-object
    // when new_zap() needs it.
    exec(QStringLiteral("update PROV_OB set POD_OBJ='КОРПУС 2' where UNI=7101"));
    Global.Tag = 5;
    openInspection(7101);
    openObject(1);
    TPOG_Form f;
    f.new_zap();
    db::Dataset& d = f.logic().fires();
    EXPECT_EQ(d.field("UNI_PROVERKA").asInt(), 7101);
    EXPECT_EQ(d.field("DAT_RAZ").asDate(), QDate(2024, 6, 20));
    EXPECT_EQ(d.field("DAT_POG").asDate(), QDate(2024, 7, 1));
    EXPECT_EQ(d.field("POD_OBJ").asString(), QStringLiteral("КОРПУС 2"));
    EXPECT_EQ(d.field("COD_IDENT").asString(), kSchool);
    EXPECT_EQ(d.field("ID_REZ").asInt(), 0);
    EXPECT_EQ(d.field("FAM").asString(), Global.who_rab);
    // The new fire is a stored row by now, not just an unsaved one in the dataset.
    EXPECT_EQ(count("select count(*) from POG_OBG where UNI_PROVERKA=7101"), 1);

    // Without a reaction of the automatics it may not be left.
    f.closeWindow();
    EXPECT_FALSE(f.wasClosed());
    EXPECT_TRUE(allSaid().contains(QStringLiteral("реакция УПА на возгорание"))) << allSaid().toStdString();
    // YPA is the one value the refusal asked for; once it is posted, the same closeWindow() call
    // succeeds.
    d.edit();
    d.field("YPA") = 2;
    d.post();
    f.closeWindow();
    EXPECT_TRUE(f.wasClosed());
}

TEST_F(FiresTest, ListsAreDrawnByTheirCodes)
{
    // The same code may differ between the lists: 13 is bold among the causes but a plain entry
    // among the places. Bold also doesn't mean refused, since place 99 is bold here and yet
    // accepted in the next test. The last row shows that an entry with an empty name still gets
    // its " -" prefix but isn't drawn.
    struct Case {
        Classifier c;
        QString code;
        QString name;
        bool bold;
        QString text;
        bool drawn;
    } cases[] = {
        {Classifier::Causes, "13", "Электро", true, "Электро", true},
        {Classifier::Causes, "12", "шалость", false, " -шалость", true},
        {Classifier::Causes, "100", "Группа", true, "Группа", true},
        {Classifier::Places, "99", "Прочие", true, "Прочие", true},
        {Classifier::Places, "12", "Кухня", false, " -Кухня", true},
        {Classifier::Places, "13", "Подвал", false, " -Подвал", true},
        {Classifier::Places, "200", "Склады", true, "Склады", true},
        {Classifier::Places, "14", "", false, " -", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code.toStdString());
        EXPECT_EQ(isBoldItem(c.c, c.code), c.bold);
        EXPECT_EQ(itemText(c.c, {c.code, c.name}), c.text);
        EXPECT_EQ(isDrawnItem(c.c, {c.code, c.name}), c.drawn);
    }
}

TEST_F(FiresTest, AHeadingIsRefusedAndTheNextItemOffered)
{
    seedInspections();
    Global.Tag = 10;
    openObject(1);
    TPOG_Form f;
    db::Dataset& d = f.logic().fires();
    // The first fire by date is 804, stored with cause 13.
    d.first();
    const int heading = f.ComboPRICH->findData(QStringLiteral("100"));
    ASSERT_GE(heading, 0);
    f.listChosen(Classifier::Causes, heading);
    EXPECT_EQ(spravki(), QStringList{QStringLiteral("Выберите элемент более конкретно!")});
    // The box moves on to the item after the heading, but that is an offer: the row keeps its
    // cause until the user chooses.
    EXPECT_EQ(f.ComboPRICH->currentIndex(), heading + 1);
    EXPECT_EQ(d.field("ID_PRICH").asInt(), 13); // unchanged

    const int entry = f.ComboMESTO->findData(QStringLiteral("99"));
    f.listChosen(Classifier::Places, entry);
    // The table is read after listLeft(), following the user's order of choosing an item and then
    // leaving the list. The joined name MESTO has to change along with the code.
    f.logic().listLeft();
    EXPECT_EQ(d.field("ID_MESTO").asInt(), 99);
    EXPECT_EQ(d.field("MESTO").asString(), QStringLiteral("Прочие места"));
    EXPECT_EQ(value("select ID_MESTO from POG_OBG where UNI=:U", {{"U", d.field("UNI").asInt()}}).toInt(), 99);
}

TEST_F(FiresTest, InstallationsFollowTheCurrentFiresObject)
{
    seedInspections();
    // The installation belongs to the kindergarten while the open object is the school, so it can
    // be listed only if the filter follows the fire's own COD_IDENT.
    exec(QStringLiteral("insert into SR_PPA (ID_RAION, UNI, COD_IDENT, TIP) values (:R, 9901, :C, 1)"),
         {{"R", kRaion}, {"C", kKindergarten}});
    Global.Tag = 10;
    openObject(1);
    TPOG_Form f;
    db::Dataset& d = f.logic().fires();
    // Collects the keys by walking the dataset, which leaves its cursor at the end.
    auto listed = [&] {
        QList<int> out;
        db::Dataset& l = f.logic().installations();
        for (l.first(); !l.eof(); l.next())
            out << l.field("UNI").asInt();
        return out;
    };
    d.locate(QStringLiteral("UNI"), 804); // the school's own fire
    const QList<int> school = listed();
    EXPECT_FALSE(school.contains(9901));
    // Compared with a count from the table, so the check doesn't depend on how many installations
    // the demo data gives the school.
    EXPECT_EQ(school.size(), int(count("select count(*) from SR_PPA where COD_IDENT=:C", {{"C", kSchool}})));
    d.locate(QStringLiteral("UNI"), 802); // the kindergarten's fire
    EXPECT_EQ(listed(), QList<int>{9901});
    EXPECT_EQ(f.DBLookupNYPA->count(), 1);
}

TEST_F(FiresTest, MeasuresStoredAsRichTextAreShownAsTextAndKeptUntilChanged)
{
    seedInspections();
    const QString rtf = QStringLiteral("{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 "
                                       "\\'c2\\'fb\\'e3\\'ee\\'e2\\'ee\\'f0\\par \\u1044?\\'e2\\'e0}");
    exec(QStringLiteral("update POG_OBG set MERI=:M where UNI=804"), {{"M", rtf}});
    Global.Tag = 10;
    openObject(1);
    TPOG_Form f;
    f.logic().fires().locate(QStringLiteral("UNI"), 804);
    EXPECT_EQ(f.MemoMERI->toPlainText(), QStringLiteral("Выговор\nДва"));
    EXPECT_FALSE(f.logic().fires().editing());
    // Moving off the row and back would post a pending edit. The stored RTF must come through
    // unchanged, so filling the memo may not count as typing.
    f.logic().fires().locate(QStringLiteral("UNI"), 801);
    f.logic().fires().locate(QStringLiteral("UNI"), 804);
    EXPECT_EQ(value("select MERI from POG_OBG where UNI=804").toString(), rtf);
    f.MemoMERI->setPlainText(QStringLiteral("Штраф"));
    f.logic().fires().post();
    EXPECT_EQ(value("select MERI from POG_OBG where UNI=804").toString(), QStringLiteral("Штраф"));
}

TEST_F(FiresTest, DeletingTheLastFireClosesTheWindow)
{
    seed({.uni = 7201, .cod = kSchool, .tipP = 8, .typ = 1, .datBeg = QDate(2024, 6, 20)});
    addFire(811, kSchool, 7201, QDate(2024, 6, 19));
    Global.Tag = 5;
    openInspection(7201);
    TPOG_Form f;
    // The answer is queued before the click, because the question is asked and answered inside it.
    messages().answers.push_back(true);
    f.BtnDelete->click();
    EXPECT_TRUE(f.wasClosed());
    EXPECT_EQ(count("select count(*) from POG_OBG where UNI=811"), 0);
}

} // namespace
