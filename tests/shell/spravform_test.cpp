/*
 * Exercises the reference picker dialog and the search object behind it on small tables with known
 * texts. A caller opens a dataset, gives its data source to the form, adds columns and shows a
 * panel; the outcome travels back through the data source's tag and the dataset's cursor. Two
 * kinds of search are covered: violation searches replace the list's selection, while cursor
 * searches leave the list alone and move to a matching row. Most tests drive SpravSearch directly,
 * and the dialog tests work through queued callbacks that find widgets by object name.
 */
#include "shell/spravform.h"

#include "platform/ui/datasetmodel.h"
#include "platform/ui/screenshot.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "tests/support/appenv.h"
#include "tests/support/searchtexts.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <algorithm>
#include <gtest/gtest.h>

using testing_support::AppEnv;

namespace {

constexpr int kRaion = AppEnv::kDemoRaion;

class SpravFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dm = &env.startDataModule();
        // The references this dialog searches, made known here.
        dm->execWrite("delete from AGS_VID_NAR");
        // The first five wordings belong to supervision type 1 and are spread over the kinds 10,
        // 20 and 30. Wording 6 shares kind 10 with the first two but has type 2, so it shows up if
        // a search drops the type condition.
        struct Wording {
            int uni, meropr, typ;
            const char* naimen;
            const char* doc;
        };
        // The texts hold characters with a meaning in SQL: percent, underscore, single and double
        // quotes. Rows 1 and 2 differ just after "100", so treating % as a wildcard would find
        // both where one is right.
        const Wording w[] = {
            {1, 10, 1, "Огнетушитель заряжен на 100%", "ППР п.465"},
            {2, 10, 1, "Огнетушитель заряжен на 100 единиц", "ППР п.466"},
            {3, 20, 1, "Знак 'Выход' отсутствует", "ППР п.33"},
            {4, 20, 1, "Дверь \"запасного\" выхода заперта", "СП 1.13130 п.4.2"},
            {5, 30, 1, "Путь_эвакуации загромождён", "ППР п.36"},
            {6, 10, 2, "Нет плана гражданской обороны", "ФЗ-28 ст.9"},
        };
        for (const Wording& x : w)
            dm->execWrite("insert into AGS_VID_NAR (ID_RAION, UNI, COD_MEROPR, NAIMEN, FULL_NAME_DOC, TYP_NADZOR) "
                          "values (:r, :u, :m, :n, :d, :t)",
                          {{"r", kRaion}, {"u", x.uni}, {"m", x.meropr}, {"n", QString::fromUtf8(x.naimen)},
                           {"d", QString::fromUtf8(x.doc)}, {"t", x.typ}});
        dm->execWrite("delete from AGS_VID_DOC");
        const char* docs[] = {"ГОСТ 12.1.004", "Правила 'противопожарного' режима", "СП 1.13130", "СП 100% заглушка",
                              "ФЗ-123 \"Технический регламент\""};
        // Numbers follow the array order from 1, so the expected NOM values in the tests are
        // positions in this list.
        int nom = 1;
        for (const char* d : docs)
            dm->execWrite("insert into AGS_VID_DOC (NOM, NAIM, TYP_NADZOR) values (:n, :s, 1)",
                          {{"n", nom++}, {"s", QString::fromUtf8(d)}});
    }

    // The violation wordings a caller shows: one violation kind of the fire-safety list.
    db::DataSource& violations()
    {
        // Opens type 1 and kind 10, which leaves wordings 1 and 2. Tests compare later results
        // with this narrow start to see whether a search has widened the list.
        db::Dataset& d = dm->ds("AGS_VID_NAR");
        d.close();
        d.setSelectSql("select * from AGS_VID_NAR where TYP_NADZOR=:T and COD_MEROPR=:M order by UNI");
        d.setParam("T", 1);
        d.setParam("M", 10);
        d.open();
        return dm->src("DS_AGS_VID_NAR");
    }

    db::DataSource& documents()
    {
        db::Dataset& d = dm->ds("AGS_VID_DOC");
        d.close();
        d.setSelectSql("select * from AGS_VID_DOC order by NOM");
        d.open();
        d.fetchAll(); // rows a shown grid would fetch as it scrolls
        return dm->src("DS_AGS_VID_DOC");
    }

    // The keys of the rows shown, sorted: the search selects in no particular order.
    static QList<int> unis(db::Dataset& d)
    {
        // Walks the whole dataset, so the cursor ends up past the last row; a test that cares
        // about the position must not rely on it after this call.
        QList<int> out;
        d.first();
        while (!d.eof()) {
            out << d.field("UNI").asInt();
            d.next();
        }
        std::sort(out.begin(), out.end());
        return out;
    }

    AppEnv env;
    TDataModule1* dm = nullptr;
};

// ---------------------------------------------------------------- the pick protocol

TEST_F(SpravFormTest, ChoiceThroughTheDialogSetsTheDataSourceTag)
{
    db::DataSource& src = documents();
    src.tag = 7; // whatever a previous pick left
    Tsprav_Form f;
    f.setWindowTitle("Выбор основного документа требования которого нарушены");
    f.setDataSource(&src);
    // Attaching the source clears the old tag at once, so a dialog that is closed without a choice
    // cannot be read as a pick left over from before.
    EXPECT_EQ(src.tag, 0);
    f.addColumn("NAIM", "Наименование", 400);
    f.showPanel(Tsprav_Form::Documents);

    env.messages().dialogs.push_back([](QDialog* d) {
        auto* edit = d->findChild<QLineEdit*>("Edit6");
        // Setting the text is enough to run the search and move the cursor to document 2; the
        // button then accepts the row the cursor stands on.
        edit->setText("'противопожарного'");
        d->findChild<QPushButton*>("BitBtn1")->click();
        return d->result();
    });
    EXPECT_EQ(ui::messages().exec(&f), QDialog::Accepted);
    EXPECT_EQ(src.tag, 1);
    EXPECT_EQ(src.dataset()->field("NOM").asInt(), 2);
    // Taking the choice also resets the tag, so the same pick is handed out once and the second
    // call answers false.
    EXPECT_TRUE(f.takeChoice());
    EXPECT_EQ(src.tag, 0);
    EXPECT_FALSE(f.takeChoice());
}

TEST_F(SpravFormTest, DoubleClickAndEnterChooseTheRowStoodOn)
{
    // Both ways run in one loop, each with a newly opened list and a new form, because the first
    // pass leaves the cursor and the tag changed.
    for (int way = 0; way < 2; ++way) {
        db::DataSource& src = documents();
        Tsprav_Form f;
        f.setDataSource(&src);
        f.addColumn("NAIM", "Наименование", 400);
        env.messages().dialogs.push_back([way](QDialog* d) {
            auto* grid = d->findChild<QTableView*>("DBGrid1");
            // Model rows count from 0, so index 3 is the fourth document. The index exists because
            // documents() has already fetched all the rows.
            const QModelIndex row3 = grid->model()->index(3, 0);
            grid->selectionModel()->setCurrentIndex(row3, QItemSelectionModel::ClearAndSelect |
                                                               QItemSelectionModel::Rows);
            if (way == 0) {
                emit grid->doubleClicked(row3);
            } else {
                // The key event is sent straight to the grid, so the test does not depend on the
                // window being shown or having the focus.
                QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                QCoreApplication::sendEvent(grid, &enter);
            }
            return d->result();
        });
        EXPECT_EQ(ui::messages().exec(&f), QDialog::Accepted) << way;
        EXPECT_EQ(src.tag, 1) << way;
        EXPECT_EQ(src.dataset()->field("NOM").asInt(), 4) << way;
    }
}

TEST_F(SpravFormTest, RefusalAfterMovingTheCursorLeavesTheTagAtZero)
{
    db::DataSource& src = documents();
    Tsprav_Form f;
    f.setDataSource(&src);
    f.addColumn("NAIM", "Наименование", 400);
    env.messages().dialogs.push_back([](QDialog* d) {
        auto* grid = d->findChild<QTableView*>("DBGrid1");
        grid->selectionModel()->setCurrentIndex(grid->model()->index(2, 0),
                                                QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        d->findChild<QPushButton*>("BitBtn2")->click();
        return d->result();
    });
    EXPECT_EQ(ui::messages().exec(&f), QDialog::Rejected);
    EXPECT_EQ(src.tag, 0);
    // The tag, not the cursor, tells whether something was picked: here the cursor moved to the
    // third row and there is still no choice to take.
    EXPECT_FALSE(f.takeChoice());
    // The cursor moved: the caller puts it back on its stored value.
    EXPECT_EQ(src.dataset()->field("NOM").asInt(), 3);
}

// ---------------------------------------------------------------- violation wordings

TEST_F(SpravFormTest, ViolationSearchTextsMatchLiterallyWhateverTheyContain)
{
    // Both texts are applied one after the other and both conditions hold together: "Огнетушитель"
    // fits wordings 1 and 2, and "465" then leaves 1.
    struct Case {
        const char* name;  // "Поиск по наименованию:"
        const char* doc;   // "Поиск по № документа:"
        QList<int> expected;
    };
    const Case cases[] = {
        {"100%", "", {1}},                      // the percent sign is no wildcard
        {"на 100", "", {1, 2}},
        {"'Выход'", "", {3}},                  // quotes reach the database as data
        {"\"запасного\"", "", {4}},
        {"Путь_эв", "", {5}},
        {"Знак_'Выход'", "", {}},               // the underscore is no wildcard either
        {"огнетушитель", "", {1, 2}},           // letter case ignored
        {"'; delete from AGS_VID_NAR; --", "", {}},
        {"", "п.46", {1, 2}},
        {"Огнетушитель", "465", {1}},
        {"", "%", {}},
    };
    for (const Case& c : cases) {
        db::DataSource& src = violations();
        SpravSearch s(*dm);
        s.setDataSource(&src);
        s.violationNameChanged(QString::fromUtf8(c.name));
        // An empty text leaves a running name search in place. The document search has no
        // three-character threshold: a single % already replaces the caller's two rows with an
        // empty list.
        s.violationDocChanged(QString::fromUtf8(c.doc));
        db::Dataset& d = *src.dataset();
        EXPECT_EQ(unis(d), c.expected) << c.name << " / " << c.doc;
        // The typed text has to reach the database as a parameter. Empty names are exempt, because
        // a string contains the empty string whatever it holds.
        EXPECT_FALSE(d.selectSql().contains(QString::fromUtf8(c.name).trimmed()) && qstrlen(c.name) > 0)
            << "search text inside the SQL: " << d.selectSql().toStdString();
    }
    // The searches must not leave this shared query open behind them.
    EXPECT_EQ(dm->IBSQL_main.isOpen(), false);
}

TEST_F(SpravFormTest, ViolationSearchActsFromTheThirdCharacterAndWidensToTheSupervisionType)
{
    db::DataSource& src = violations();
    db::Dataset& d = *src.dataset();
    const QString callersSql = d.selectSql();
    SpravSearch s(*dm);
    s.setDataSource(&src);

    // Two characters are below the threshold: the call answers false and the caller's SQL and rows
    // are untouched.
    EXPECT_FALSE(s.violationNameChanged("Зн"));
    EXPECT_EQ(d.selectSql(), callersSql);
    EXPECT_EQ(unis(d), (QList<int>{1, 2}));

    // The third character searches at once, over every wording of the type.
    EXPECT_TRUE(s.violationNameChanged("Зна"));
    // Wording 3 is of kind 20, outside the caller's list of kind 10, so finding it shows that the
    // kind condition was dropped while type 1 was kept.
    EXPECT_EQ(unis(d), (QList<int>{3}));
    EXPECT_EQ(s.supervisionType(), 1);

    // Back to two characters: the name search is cleared, the list stays widened.
    EXPECT_TRUE(s.violationNameChanged("Зн"));
    EXPECT_FALSE(s.hasNameSearch());
    EXPECT_EQ(unis(d), (QList<int>{1, 2, 3, 4, 5}));
    // Without a name search two characters do nothing any more.
    EXPECT_FALSE(s.violationNameChanged("Зн"));
}

TEST_F(SpravFormTest, AnEmptiedViolationListKeepsItsSupervisionType)
{
    db::DataSource& src = violations();
    SpravSearch s(*dm);
    s.setDataSource(&src);
    // This search leaves no row from which the supervision type could be read, so the type must
    // have been remembered for the searches after it.
    s.violationNameChanged("нет такого нарушения");
    EXPECT_TRUE(src.dataset()->isEmpty());
    s.violationNameChanged("Огнетуш");
    EXPECT_EQ(unis(*src.dataset()), (QList<int>{1, 2}));
    s.violationNameChanged("");
    EXPECT_EQ(unis(*src.dataset()), (QList<int>{1, 2, 3, 4, 5})); // not the civil-defence row 6
}

TEST_F(SpravFormTest, KindFilterCheckBoxWidensOnceAndIsDisabled)
{
    db::DataSource& src = violations();
    Tsprav_Form f;
    f.setDataSource(&src);
    f.addColumn("NAIMEN", "Наименование нарушения", 500);
    f.showPanel(Tsprav_Form::ViolationWordings);
    // isHidden is used because the form is not shown: isVisible would be false for both panels,
    // while isHidden tells which one was hidden on purpose.
    EXPECT_FALSE(f.Panel5->isHidden());
    EXPECT_TRUE(f.Panel6->isHidden());
    f.CheckBox1->setChecked(true);
    EXPECT_EQ(unis(*src.dataset()), (QList<int>{1, 2, 3, 4, 5}));
    // Widening cannot be undone from the dialog, so the box is disabled once it has been used.
    EXPECT_FALSE(f.CheckBox1->isEnabled());
    // Typing in the panel searches; the clear button empties the field and the search.
    f.Edit_naimen->setText("выход");
    // Matches inside words and whatever the letter case: "Выход" in wording 3 and "выхода" in
    // wording 4.
    EXPECT_EQ(unis(*src.dataset()), (QList<int>{3, 4}));
    f.findChild<QPushButton*>("BitBtn_clear5")->click();
    EXPECT_TRUE(f.Edit_naimen->text().isEmpty());
    EXPECT_EQ(unis(*src.dataset()), (QList<int>{1, 2, 3, 4, 5}));
}

// ---------------------------------------------------------------- cursor searches

TEST_F(SpravFormTest, CursorSearchesMoveOnlyFromTheThirdCharacterAndOnlyWhenFound)
{
    db::DataSource& src = documents();
    db::Dataset& d = *src.dataset();
    SpravSearch s(*dm);
    s.setDataSource(&src);
    // The cases share one search object and one cursor, so their order matters: each nom is also
    // the starting point of the next case. "нет такого" expects 5 because the case before it
    // stopped there.
    struct Case {
        const char* text;
        bool moves;
        int nom; // where the cursor stands afterwards
    };
    const Case cases[] = {
        {"СП", false, 1},         // two characters: nothing
        {"СП ", false, 1},        // trimmed, still two
        {"100%", true, 4},
        {"'противопожарного'", true, 2},
        {"\"Технический", true, 5},
        {"нет такого", false, 5}, // nothing found: the cursor stays
        {"1.13130", true, 3},
        {"гост", true, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(s.cursorSearch(SpravSearch::Documents, QString::fromUtf8(c.text)), c.moves) << c.text;
        // The row is checked even when the search answers false, since a failed search must leave
        // the cursor where it was.
        EXPECT_EQ(d.field("NOM").asInt(), c.nom) << c.text;
        EXPECT_FALSE(dm->IBSQL_main.isOpen());
    }
}

TEST_F(SpravFormTest, SettlementAndStreetSearchesStayInTheirDepartment)
{
    dm->execWrite("insert into PUNKT (ID_RAION, ID, NAME) values (:r, 901, 'Верхние Выселки')", {{"r", kRaion}});
    dm->execWrite("insert into PUNKT (ID_RAION, ID, NAME) values (:r, 902, 'Нижние Выселки')", {{"r", kRaion}});
    dm->execWrite("insert into PUNKT (ID_RAION, ID, NAME) values (999001, 903, 'Дальние Выселки')");
    dm->execWrite("insert into NADR (ADMRN_COD, UNI, ADR_COD, ABR, ADR_NAME) values (:r, 901, 901, 'ул.', "
                  "'Садовая')",
                  {{"r", kRaion}});
    dm->execWrite("insert into NADR (ADMRN_COD, UNI, ADR_COD, ABR, ADR_NAME) values (:r, 902, 902, 'ул.', "
                  "'О''Хара')",
                  {{"r", kRaion}});
    dm->execWrite("insert into OBJCT (ID_RAION, OBJCT_COD, COD_IDENT, OBJCT_NAME) values (:r, 90001, '1019001', "
                  "'Склад')",
                  {{"r", kRaion}});
    // The settlement and street searches take their department from the current object, so an
    // object of the demo department is opened first.
    db::Dataset& obj = dm->OBJ();
    obj.close();
    obj.setParam("P1", kRaion);
    obj.setParam("P2", 90001);
    obj.open();
    ASSERT_EQ(obj.field("OBJCT_NAME").asString(), QStringLiteral("Склад"));

    db::Dataset& punkt = dm->ds("PUNKT");
    punkt.close();
    punkt.setSelectSql("select * from PUNKT where ID between 901 and 903 order by NAME");
    punkt.open();
    SpravSearch s(*dm);
    s.setDataSource(&dm->src("DS_PUNKT"));
    // The list shows every department, the search looks in the object's one only.
    punkt.last(); // "Нижние Выселки"
    // "Дальние Выселки" is row 903 of the shown list but belongs to department 999001, so the
    // search does not find it and the cursor stays on 902.
    EXPECT_FALSE(s.cursorSearch(SpravSearch::Settlements, "дальние"));
    EXPECT_EQ(punkt.field("ID").asInt(), 902);
    EXPECT_TRUE(s.cursorSearch(SpravSearch::Settlements, "ВЕРХНИЕ"));
    EXPECT_EQ(punkt.field("ID").asInt(), 901);

    db::Dataset& streets = dm->ds("TERR_NADR");
    streets.close();
    streets.setSelectSql("select * from NADR where ADMRN_COD=:P1 order by ADR_NAME");
    streets.setParam("P1", kRaion);
    streets.open();
    s.setDataSource(&dm->src("DS_TERR_NADR"));
    // Exactly three characters with an apostrophe among them: enough to start the search, and
    // matched as plain text against О'Хара.
    EXPECT_TRUE(s.cursorSearch(SpravSearch::Streets, "о'х"));
    EXPECT_EQ(streets.field("ADR_COD").asInt(), 902);
    EXPECT_TRUE(s.cursorSearch(SpravSearch::Streets, "САД"));
    EXPECT_EQ(streets.field("ADR_COD").asInt(), 901);
}

TEST_F(SpravFormTest, SearchTextsOfAnyLengthAndCharacterFindNothingAndFailNothing)
{
    db::Dataset& streets = dm->ds("TERR_NADR");
    streets.close();
    streets.setSelectSql("select * from NADR where ADMRN_COD=:P1 order by ADR_NAME");
    streets.setParam("P1", kRaion);
    streets.open();
    db::Dataset& punkt = dm->ds("PUNKT");
    punkt.close();
    punkt.setSelectSql("select * from PUNKT order by NAME");
    punkt.open();
    db::Dataset& fio = dm->IBQ_main();
    fio.close();
    fio.setSelectSql("select * from FIO order by FAM");
    fio.open();
    // The violation searches, then the cursor searches, each with the length of its column.
    for (const testing_support::SearchText& t : testing_support::strangeSearchTexts(2000)) {
        SCOPED_TRACE("violation name: " + t.name);
        db::DataSource& src = violations();
        SpravSearch s(*dm);
        s.setDataSource(&src);
        EXPECT_NO_THROW(s.violationNameChanged(t.text));
        // Texts of up to two characters after trimming do not start a name search and leave the
        // caller's rows in place, so just the longer ones must empty the list.
        if (t.text.trimmed().size() > 2) {
            EXPECT_TRUE(unis(*src.dataset()).isEmpty());
        }
    }
    for (const testing_support::SearchText& t : testing_support::strangeSearchTexts(1000)) {
        SCOPED_TRACE("violation document: " + t.name);
        db::DataSource& src = violations();
        SpravSearch s(*dm);
        s.setDataSource(&src);
        EXPECT_NO_THROW(s.violationDocChanged(t.text));
        EXPECT_TRUE(unis(*src.dataset()).isEmpty());
    }
    // Ties each cursor panel to its data source and to the length of the column it searches.
    // Inspectors have the short one, 60 against 200 for the others.
    const std::tuple<SpravSearch::CursorPanel, const char*, int> panels[] = {
        {SpravSearch::Documents, "DS_AGS_VID_DOC", 200},
        {SpravSearch::Settlements, "DS_PUNKT", 200},
        {SpravSearch::Streets, "DS_TERR_NADR", 200},
        {SpravSearch::Inspectors, "DS_main", 60},
    };
    documents();
    for (const auto& [panel, source, length] : panels) {
        SpravSearch s(*dm);
        s.setDataSource(&dm->src(source));
        for (const testing_support::SearchText& t : testing_support::strangeSearchTexts(length)) {
            SCOPED_TRACE(std::string(source) + ": " + t.name);
            // Starts as true so that a call that throws, and so assigns nothing, also fails the
            // check below.
            bool moved = true;
            EXPECT_NO_THROW(moved = s.cursorSearch(panel, t.text));
            EXPECT_FALSE(moved);
            EXPECT_FALSE(dm->IBSQL_main.isOpen());
        }
    }
    EXPECT_TRUE(env.messages().said.isEmpty());
}

// ---------------------------------------------------------------- the inspector picker

TEST_F(SpravFormTest, InspectorPickerStandsOnTheIdentifiedUserAndSearchesByName)
{
    dm->execWrite("insert into FIO (ID_RAION, F_PASSWORD, FAM, NAME, OTCH, TMP, ZVAN, DOLG) values "
                  "(:r, 'p-1', 'Аардварков', 'Иван', 'Петрович', 'Аардварков И.П.', 'капитан', 'инспектор')",
                  {{"r", kRaion}});
    dm->execWrite("insert into FIO (ID_RAION, F_PASSWORD, FAM, NAME, OTCH, TMP, ZVAN, DOLG) values "
                  "(:r, 'p-2', 'О''Коннор', 'Патрик', 'Сергеевич', 'О''Коннор П.С.', 'майор', 'начальник')",
                  {{"r", kRaion}});
    dm->execWrite("insert into FIO (ID_RAION, F_PASSWORD, FAM, NAME, OTCH, TMP, UVOLEN) values "
                  "(:r, 'p-3', 'Уволенов', 'Олег', 'Олегович', 'Уволенов О.О.', 'Y')",
                  {{"r", kRaion}});
    dm->execWrite("insert into FIO (ID_RAION, F_PASSWORD, FAM, NAME, OTCH, TMP) values "
                  "(999001, 'p-4', 'Чужой', 'Олег', 'Олегович', 'Чужой О.О.')");
    // The picker has to open on this person, whose surname is stored as О'Коннор. Both the
    // apostrophe and the difference in letter case must survive the lookup.
    Global.current_fio_Fam = "о'коннор"; // letter case ignored

    Tsprav_Form f;
    // An empty argument means no restriction by department. The form prepares everything itself:
    // title, columns, search panel and the shared query IBQ_main.
    f.inspek_vibor("");
    db::Dataset& q = dm->IBQ_main();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Копирование информации об инспекторе"));
    EXPECT_EQ(f.search().dataSource(), &dm->src("DS_main"));
    EXPECT_EQ(q.field("F_PASSWORD").asString(), QStringLiteral("p-2"));
    EXPECT_FALSE(f.Panel9->isHidden());
    EXPECT_EQ(f.Edit9->toolTip(), QStringLiteral("срабатывание по 3-му символу"));
    auto* model = qobject_cast<ui::DatasetModel*>(f.DBGrid1->model());
    ASSERT_NE(model, nullptr);
    ASSERT_EQ(model->columns().size(), 3);
    EXPECT_EQ(model->columns()[0].title, QStringLiteral("Звание"));
    EXPECT_EQ(model->columns()[1].field, QStringLiteral("TMP"));
    EXPECT_EQ(model->columns()[2].width, 150);

    // Dismissed inspectors are not listed; every department is, without a list.
    bool dismissed = false, foreign = false;
    // Looks through the whole list for the two marker rows instead of counting, so other
    // inspectors in the database do not affect the result.
    q.first();
    while (!q.eof()) {
        dismissed |= q.field("F_PASSWORD").asString() == "p-3";
        foreign |= q.field("F_PASSWORD").asString() == "p-4";
        q.next();
    }
    EXPECT_FALSE(dismissed);
    EXPECT_TRUE(foreign);

    // The search by name finds the own department's inspectors only.
    q.first();
    f.Edit9->setText("'Коннор");
    EXPECT_EQ(q.field("F_PASSWORD").asString(), QStringLiteral("p-2"));
    f.Edit9->setText("Чужой");
    // "Чужой" is in the list but in department 999001, outside the search, so the cursor stays on
    // p-2 from the search before.
    EXPECT_EQ(q.field("F_PASSWORD").asString(), QStringLiteral("p-2"));
    f.Edit9->setText("аардв");
    EXPECT_EQ(q.field("F_PASSWORD").asString(), QStringLiteral("p-1"));

    // A department list narrows the picker; anything but a list of codes is refused.
    Tsprav_Form g;
    // The forms share one query, so this call replaces the list of f. The argument is a bracketed
    // list of codes, and just p-4 belongs to 999001.
    g.inspek_vibor("(999001)");
    EXPECT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.field("F_PASSWORD").asString(), QStringLiteral("p-4"));
    Tsprav_Form h;
    // The list becomes part of the SQL condition, where "or 1=1" would lift the restriction, so
    // text beyond the bracketed codes has to raise an error.
    EXPECT_THROW(h.inspek_vibor("(1) or 1=1"), db::Error);
}

TEST_F(SpravFormTest, InspectorSearchOfARegionalDatabaseUsesTheDepartmentChoice)
{
    dm->execWrite("insert into FIO (ID_RAION, F_PASSWORD, FAM, NAME, OTCH, TMP) values "
                  "(999001, 'p-4', 'Чужой', 'Олег', 'Олегович', 'Чужой О.О.')");
    // With this database kind the inspector search follows the checked departments instead of the
    // own one, so a row of department 999001 can be found.
    Global.tip_bd = 3;
    TSubordinateR& s = Global.subordinate_raion;
    s.List_nameraion = QStringList{"Все районы", "Свой", "Соседний"};
    s.List_codraion = QStringList{"0", QString::number(kRaion), "999001"};
    s.List_checkraion = QStringList{"N", "N", "Y"};
    Tsprav_Form f;
    f.inspek_vibor("");
    db::Dataset& q = dm->IBQ_main();
    q.first();
    EXPECT_TRUE(f.search().cursorSearch(SpravSearch::Inspectors, "чужой"));
    EXPECT_EQ(q.field("F_PASSWORD").asString(), QStringLiteral("p-4"));
    // Same form, new flags: the second search must fail, which shows that the choice is read at
    // each search and not kept from when the picker was opened.
    s.List_checkraion = QStringList{"N", "Y", "N"};
    q.first();
    EXPECT_FALSE(f.search().cursorSearch(SpravSearch::Inspectors, "чужой"));
}

TEST_F(SpravFormTest, Screenshots)
{
    db::DataSource& src = violations();
    Tsprav_Form f;
    f.setWindowTitle("Выбор наименования нарушения");
    f.setDataSource(&src);
    f.addColumn("NAIMEN", "Наименование нарушения", 420);
    f.addColumn("FULL_NAME_DOC", "Документ", 180);
    f.showPanel(Tsprav_Form::ViolationWordings);
    f.showMemo("NAIMEN");
    f.CheckBox1->setChecked(true);
    // Checking the box has selected the rows anew, so this also checks that the memo follows the
    // current row of the new selection.
    EXPECT_EQ(f.DBMemo1->toPlainText(), src.dataset()->field("NAIMEN").asString());
    f.show();
    for (int i = 0; i < 5; ++i) // the grid fetches its rows on a zero timer
        QCoreApplication::processEvents();
    // The pictures go to the root folder of the test environment; the test checks that they were
    // saved, not how they look.
    EXPECT_TRUE(ui::saveScreenshot(&f, env.root() + QStringLiteral("/sprav_form_violations.png")));

    Tsprav_Form g;
    g.setWindowTitle("Выбор основного документа требования которого нарушены");
    g.setDataSource(&documents());
    g.addColumn("NOM", "№", 50, Qt::AlignRight | Qt::AlignVCenter);
    g.addColumn("NAIM", "Наименование", 400);
    g.showPanel(Tsprav_Form::Documents);
    g.show();
    for (int i = 0; i < 5; ++i) // the grid fetches its rows on a zero timer
        QCoreApplication::processEvents();
    EXPECT_TRUE(ui::saveScreenshot(&g, env.root() + QStringLiteral("/sprav_form_documents.png")));
}

} // namespace
