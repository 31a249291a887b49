// Licences of organisations: the contexts of the window, its searches, its
// new licences and its closing rule.
#include "objects/licences.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "tests/objects/objfixture.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

using namespace objtest;
using namespace objects;

namespace {

// An SQL fragment the window adds to its own query, hence the leading " and ". Both conditions let
// a null VID_DEYAT through, so licence 6-Б/0003, stored without a kind, is expected in the risk
// list and in the services list alike.
const QString kRiskCondition = QStringLiteral(" and (VID_DEYAT=1 or VID_DEYAT is null)");
const QString kServicesCondition = QStringLiteral(" and (VID_DEYAT=2 or VID_DEYAT is null)");

class Licences : public ObjectsTest {
protected:
    void SetUp() override
    {
        ObjectsTest::SetUp();
        // (UNI, INN, name, kind, number); no row has validity, one has no date.
        struct L {
            int uni;
            const char* inn;
            const char* name;
            QVariant kind;
            const char* number;
        };
        // The first character of each number is the centre the expected lists go by: centre 6
        // keeps "6-Б/0002" and drops "2-Б/0004". One name holds single quotes instead of double
        // ones, for the search that types a quote.
        const L rows[] = {
            {801, "2310000001", "ООО \"Альфа\"", 1, "2-НОР/0001"},
            {802, "2310000002", "ООО \"Бета\"", 2, "6-Б/0002"},
            {803, "2310000003", "ООО \"Гамма\"", QVariant(), "6-Б/0003"},
            {804, "2310000004", "ООО 'Дельта'", 2, "2-Б/0004"},
            {805, "2310000005", "АО \"Эпсилон\"", 1, "6-НОР/0005"},
        };
        // The values are bound as parameters, so the quotes in the names need no escaping and the
        // empty QVariant of 803 is stored as null.
        for (const L& r : rows)
            exec("insert into OB_ORG_LICENCE (ID_RAION, UNI, INN, NAME_ORG, VID_DEYAT, NOM_LIC, D_AKRED) values (0, :U, "
                 ":I, :N, :K, :L, '2012-01-10')",
                 {{"U", r.uni}, {"I", r.inn}, {"N", QString::fromUtf8(r.name)}, {"K", r.kind},
                  {"L", QString::fromUtf8(r.number)}});
        // An outside licence without a date.
        exec("insert into OB_ORG_LICENCE (ID_RAION, UNI, INN, NAME_ORG, VID_DEYAT, NOM_LIC) values (0, 806, "
             "'2310000006', 'ООО \"Зета\"', 2, '6-Б/0006')");
    }

    // Builds the options of a menu context. With fire safety the window gets the services
    // condition, one centre and disabled detail groups; without it, the risk condition and all the
    // centres with the groups enabled.
    static QVariantMap menu(bool fireSafety)
    {
        return {{"readOnlyList", true},
                {"LicenceKindCondition", fireSafety ? kServicesCondition : kRiskCondition},
                {"allRegionalCentres", !fireSafety},
                {"disableDetailGroups", fireSafety}};
    }
    static QVariantMap registerContext(const QString& inn, bool newZap)
    {
        return {{"INN", inn}, {"NEW_ZAP", newZap}, {"hideSearchPanel", true}};
    }
    // Collects the numbers by walking the dataset to its end, so the current row is lost and a
    // test that needs one must locate it again. The result is sorted: expected lists have to be
    // written in sorted order, with "2-НОР/0001" before "6-Б/0003".
    static QStringList numbers(db::Dataset& d)
    {
        QStringList out;
        d.first();
        while (!d.eof()) {
            out << d.field("NOM_LIC").asString();
            d.next();
        }
        out.sort();
        return out;
    }
    // Counts in the table and not in the window's dataset, which is how the tests tell what is
    // left after a window has closed.
    qint64 licences(const char* inn)
    {
        return count("select count(*) from OB_ORG_LICENCE where INN=:I", {{"I", QString::fromLatin1(inn)}});
    }
};

TEST_F(Licences, EachContextListsItsKindAndCentre)
{
    struct Case {
        const char* name;
        int department;
        bool fireSafety;
        QString text;
        QStringList expected;
        QString caption;
    };
    // Departments 712001 and 123001 stand for centres 6 and 2 in the services context, while the
    // risk context ignores the department and lists both. "Бе" has two characters and leaves the
    // list whole; "бет" has three and finds "Бета" whatever the case of its letters.
    const Case cases[] = {
        {"risk assessment, every centre", 123001, false, {}, {"2-НОР/0001", "6-Б/0003", "6-НОР/0005"},
         "Лицензии ЗЕКМ (НОР)"},
        {"services of a 7xxxxx department: centre 6", 712001, true, {}, {"6-Б/0002", "6-Б/0003", "6-Б/0006"},
         "Лицензии ЗЕКМ (Обеспечение ПБ)"},
        {"services of a 1xxxxx department: centre 2", 123001, true, {}, {"2-Б/0004"},
         "Лицензии ЗЕКМ (Обеспечение ПБ)"},
        {"two characters are no search", 712001, true, "Бе", {"6-Б/0002", "6-Б/0003", "6-Б/0006"},
         "Лицензии ЗЕКМ (Обеспечение ПБ)"},
        {"three characters search the name", 712001, true, "бет", {"6-Б/0002"}, "Лицензии ЗЕКМ (Обеспечение ПБ)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the window is built, because its first list already depends on the department
        // and nothing passes it later.
        Global.id_raion = c.department;
        TForm_LIC_ZEMK f(c.fireSafety ? 6 : 4, menu(c.fireSafety));
        if (!c.text.isEmpty()) {
            f.EditSearch->setText(c.text);
            f.BtnSearch->click();
        }
        EXPECT_EQ(numbers(f.logic().licences()), c.expected);
        EXPECT_EQ(f.windowTitle(), c.caption);
        // The window is never shown here, so isVisible() would be false for every control;
        // isVisibleTo() tells whether the button would appear together with the window.
        EXPECT_FALSE(f.BtnAdd->isVisibleTo(&f));
        EXPECT_FALSE(f.BtnDelete->isVisibleTo(&f));
        EXPECT_EQ(f.ComboCentre->isEnabled(), c.fireSafety);
        EXPECT_EQ(f.GroupLic->isEnabled(), !c.fireSafety);
        f.closeWindow();
        EXPECT_TRUE(f.wasClosed());
    }
}

TEST_F(Licences, TheCentreBoxKeepsItsTenEntriesAndPreselectsByDepartment)
{
    const QList<RegionalCentre>& c = regionalCentres();
    ASSERT_EQ(c.size(), 10);
    EXPECT_EQ(c[0].caption, QStringLiteral("(Все)"));
    EXPECT_EQ(c[0].value, 0);
    // A centre covers a whole range of codes: 699999 and 700000 lie side by side and fall to
    // different centres.
    const std::pair<int, const char*> byCode[] = {{123001, "Северо-Западный РЦ"}, {301001, "Приволжский РЦ"},
                                                  {455001, "г. Москва"},          {500100, "Уральский РЦ"},
                                                  {699999, "Южный РЦ"},           {700000, "Сибирский РЦ"},
                                                  {801001, "Дальневосточный РЦ"}, {901001, "Северо-Кавказкий РЦ"}};
    for (const auto& [code, name] : byCode) {
        const int i = preselectedCentre(code);
        // Stops the test on -1, which would otherwise be used as an index into the list on the
        // next line.
        ASSERT_GE(i, 0) << code;
        EXPECT_EQ(c[i].caption, QString::fromUtf8(name)) << code;
    }
    EXPECT_EQ(c[preselectedCentre(712001)].value, 6);
    // A department without a centre gives -1, be it a code of 2xxxxx or one of five digits, so a
    // caller has to check the result before indexing with it.
    EXPECT_EQ(preselectedCentre(223001), -1);
    EXPECT_EQ(preselectedCentre(23001), -1);
}

TEST_F(Licences, ADepartment2xxxxxStartsWithoutACentreAndItsFirstSearchTakesAll)
{
    Global.id_raion = 223001;
    TForm_LIC_ZEMK f(6, {{"readOnlyList", true}, {"LicenceKindCondition", kServicesCondition}});
    // No centre is preselected for this department, yet the box stands on entry 0, "(Все)", whose
    // value 0 sets no limit. The list therefore mixes centres 2 and 6, and only the two licences
    // of kind 1 are left out.
    EXPECT_EQ(f.ComboCentre->currentIndex(), 0);
    EXPECT_EQ(f.logic().centre(), 0);
    EXPECT_EQ(numbers(f.logic().licences()),
              (QStringList{"2-Б/0004", "6-Б/0002", "6-Б/0003", "6-Б/0006"}));
}

TEST_F(Licences, SearchesByNameWithAQuoteByInnAndByNumber)
{
    TForm_LIC_ZEMK f(6, {{"readOnlyList", true}, {"allRegionalCentres", true}});
    // The mode picks the column searched: 0 the name, 1 the INN, 2 the number. "%%%" is long
    // enough to be a search and must find nothing; taken as a wildcard it would return all six
    // licences.
    const std::tuple<int, const char*, QStringList> cases[] = {
        {0, "'дельта'", {"2-Б/0004"}},
        {0, "%%%", {}},
        {1, "2310000002", {"6-Б/0002"}},
        {2, "6-б/0003", {"6-Б/0003"}},
    };
    for (const auto& [mode, text, expected] : cases) {
        f.ComboMode->setCurrentIndex(mode);
        f.EditSearch->setText(QString::fromUtf8(text));
        f.BtnSearch->click();
        EXPECT_EQ(numbers(f.logic().licences()), expected) << text;
    }
    EXPECT_TRUE(errors().isEmpty()) << errors().join("|").toStdString();
}

TEST_F(Licences, ANewEmptyLicenceGoesOnClosingWhileAnOutsideOneStays)
{
    // An outside licence without number, date or validity in the register.
    exec("insert into OB_ORG_LICENCE (ID_RAION, UNI, INN, NAME_ORG) values (0, 807, '2310000007', 'ИП Петров')");
    {
        TForm_LIC_ZEMK f(0, registerContext("2310000007", false));
        EXPECT_TRUE(f.BtnAdd->isVisibleTo(&f));
        f.closeWindow();
        EXPECT_TRUE(f.wasClosed());
    }
    EXPECT_EQ(licences("2310000007"), 1);
    {
        // With NEW_ZAP set the window makes the licence itself, and the row is in the table while
        // the window is open (the count is 1). Closing has to take it out again because it was
        // left empty, unlike the outside row above, which was there before.
        TForm_LIC_ZEMK f(0, registerContext("2310000099", true));
        db::Dataset& l = f.logic().licences();
        ASSERT_EQ(l.recordCount(), 1);
        EXPECT_EQ(l.field("VID_DEYAT").asInt(), 1);
        EXPECT_EQ(l.field("ID_RAION").asInt(), kOwn);
        EXPECT_FALSE(f.DBEditVID_LIC->isVisibleTo(&f));
        EXPECT_EQ(licences("2310000099"), 1);
        f.closeWindow();
        EXPECT_TRUE(f.wasClosed());
    }
    EXPECT_EQ(licences("2310000099"), 0);
    // A search standing on an outside licence without a date closes and keeps it.
    {
        // Centre 6 has to be in force, or row 806 would not be in the list for locate() to find.
        Global.id_raion = 712001;
        TForm_LIC_ZEMK f(6, menu(true));
        ASSERT_TRUE(f.logic().licences().locate("UNI", 806));
        f.closeWindow();
        EXPECT_TRUE(f.wasClosed());
    }
    EXPECT_EQ(licences("2310000006"), 1);
    EXPECT_TRUE(spravki().isEmpty()) << spravki().join("|").toStdString();
}

// The closing rule is tried twice on one new licence: with a number alone the window refuses and
// says so once, with the date added it closes.
TEST_F(Licences, ANumberWithoutADateKeepsTheWindowOpen)
{
    TForm_LIC_ZEMK f(0, registerContext("2310000001", false));
    f.BtnAdd->click();
    db::Dataset& l = f.logic().licences();
    l.edit();
    l.field("NOM_LIC") = QStringLiteral("2-НОР/0777");
    l.post();
    f.closeWindow();
    EXPECT_FALSE(f.wasClosed());
    EXPECT_EQ(spravki(), QStringList{kLicenceIncomplete});
    // The edit is deliberately left without post(): the count at the end finds the date in the
    // table, so closing has stored the pending row.
    l.edit();
    l.field("D_AKRED") = QDate(2014, 2, 1);
    f.closeWindow();
    EXPECT_TRUE(f.wasClosed());
    EXPECT_EQ(count("select count(*) from OB_ORG_LICENCE where NOM_LIC='2-НОР/0777' and D_AKRED='2014-02-01'"), 1);
}

TEST_F(Licences, AddingNeedsTheInnAndDeletingTheOnlyLicenceClosesTheWindow)
{
    {
        TForm_LIC_ZEMK f(0, registerContext(QString(), false));
        f.BtnAdd->click();
        EXPECT_EQ(spravki(), QStringList{kLicenceNoInn});
        EXPECT_EQ(count("select count(*) from OB_ORG_LICENCE where INN is null or INN=''"), 0);
    }
    TForm_LIC_ZEMK f(0, registerContext("2310000002", false));
    ASSERT_EQ(f.logic().licences().recordCount(), 1);
    // Queues the "yes" for the question that deleting asks; it has to be there before the click,
    // which runs the whole deletion.
    messages().answers = {true};
    f.BtnDelete->click();
    EXPECT_TRUE(f.wasClosed());
    EXPECT_EQ(licences("2310000002"), 0);
}

} // namespace
