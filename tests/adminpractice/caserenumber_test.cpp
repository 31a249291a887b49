// A case renumbered on its card, as an inspector does it: the case's date
// moved into another year, or a number typed into the number field, saved
// and the card closed. The case's representations must be listed on it when
// it is opened again and keep it from being deleted; an older case of the old
// number must have none of them; a number another case of the numbering has
// is refused naming that case; the resolution numbered by the case number
// follows it.
#include "adminpractice/admdeloform.h"
#include "inspections/lettersform.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "shell/mainlogic.h"
#include "tests/adminpractice/case_fixture.h"
#include "tests/platform/ui/typetext.h"
#include "tests/support/appenv.h"

#include <QLineEdit>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace acttest;
using namespace adminpractice;

namespace {

const int kYear = QDate::currentDate().year();

QString keptByRepresentations(int count)
{
    return QStringLiteral("Данное ДАП НЕЛЬЗЯ удалить, т.к.\rс ним связано:\r Представлений: ") +
           QString::number(count);
}

class CaseRenumbering : public CaseTest {
protected:
    void SetUp() override
    {
        CaseTest::SetUp();
        registerAdminPracticeWindows();
        inspections::registerPaperWindows();
        setGroundsStep({});
        Global.Tag = 10;
        exec(QStringLiteral("delete from OB_PRED"));
    }
    void TearDown() override
    {
        for (const char* w : {"TADM_DELO", "TPredst_Form", "TInf_letter_Form"})
            unregisterWindowOpener(QString::fromLatin1(w));
        CaseTest::TearDown();
    }
    // The next number of the department's cases of the year (fire supervision).
    void nextCaseNumber(int year, int next)
    {
        exec(QStringLiteral("update or insert into SERIAL_NOM (TABLE_NAME, TYP_NADZOR, ID_RAION, NOM_GOD, NOM) values "
                            "('OB_ADMPR', 1, :R, :G, :N) matching (TABLE_NAME, TYP_NADZOR, ID_RAION, NOM_GOD)"),
             {{QStringLiteral("R"), kOwn}, {QStringLiteral("G"), year}, {QStringLiteral("N"), next - 1}});
    }
    // A representation of the school's case number nom, sent on the date.
    int addRepresentation(int nom, const QDate& sent)
    {
        const int uni = ++nextRepresentation_;
        exec(QStringLiteral("insert into OB_PRED (ID_RAION, UNI, COD_P, COD_IDENT, N_ADM, TYP_NADZOR, GOD, DAT_S, NOM) "
                            "values (:R, :U, 1, :C, :N, 1, :G, :D, :U)"),
             {{QStringLiteral("R"), kOwn}, {QStringLiteral("U"), uni}, {QStringLiteral("C"), kSchool},
              {QStringLiteral("N"), nom}, {QStringLiteral("G"), sent.year()}, {QStringLiteral("D"), sent}});
        return uni;
    }
    QVariant representationNumber(int uni)
    {
        return value(QStringLiteral("select N_ADM from OB_PRED where ID_RAION=:R and UNI=:U"),
                     {{QStringLiteral("R"), kOwn}, {QStringLiteral("U"), uni}});
    }
    std::unique_ptr<TADM_DELO> open(int uni)
    {
        auto card = std::make_unique<TADM_DELO>();
        EXPECT_TRUE(card->logic().cases().locate(QStringLiteral("UNI"), uni));
        card->show();
        return card;
    }
    static void exitClick(TADM_DELO& card) { card.findChild<QPushButton*>(QStringLiteral("BtnExit"))->click(); }
    // "Выход": whatever is being edited is stored and the card closes.
    static void leave(TADM_DELO& card)
    {
        exitClick(card);
        EXPECT_FALSE(card.isVisible()) << "the card did not close";
    }
    // Types into a field of the card and leaves it with Enter (or Tab).
    static void type(QLineEdit* edit, const QString& text, Qt::Key leaveBy = Qt::Key_Return)
    {
        edit->setFocus();
        edit->selectAll();
        edit->del();
        typeText(edit, text);
        QTest::keyClick(edit, leaveBy);
        QCoreApplication::processEvents();
    }
    static QLineEdit* caseDate(TADM_DELO& card) { return card.findChild<QLineEdit*>(QStringLiteral("DBDateDAT_V")); }
    // The representations the card's button lists for the case it stands on
    // (a first one is not made).
    QList<int> listedRepresentations(TADM_DELO& card, int uni)
    {
        EXPECT_TRUE(card.logic().cases().locate(QStringLiteral("UNI"), uni));
        QList<int> shown;
        messages().answers.assign({false});
        messages().dialogs.push_back([&](QDialog* d) {
            auto* w = qobject_cast<inspections::TPredst_Form*>(d);
            EXPECT_NE(w, nullptr);
            if (w) {
                db::Dataset& p = w->logic().papers();
                p.fetchAll();
                for (int i = 0; i < p.fetchedCount(); ++i)
                    shown << p.valueAt(i, p.fieldIndex(QStringLiteral("UNI"))).toInt();
            }
            return int(QDialog::Rejected);
        });
        card.documentClick(card.documentButtons.value(QStringLiteral("btnPredst")));
        messages().dialogs.clear();
        messages().answers.clear();
        return shown;
    }
    // "Удалить" on the case (answering Yes when asked); what the user was told.
    QStringList deleteCase(TADM_DELO& card, int uni)
    {
        EXPECT_TRUE(card.logic().cases().locate(QStringLiteral("UNI"), uni));
        messages().said.clear();
        messages().answers.assign({true});
        card.deleteClick();
        messages().answers.clear();
        return spravki();
    }
    bool stored(int uni) { return caseValue(uni, "UNI").isValid(); }

private:
    int nextRepresentation_ = 700;
};

// The case's date is moved from last year into this one: it takes the next
// number of this year, and its representation (sent last year) goes with it.
// A case of this year has its old number: it gets none of them.
TEST_F(CaseRenumbering, ACaseMovedIntoAnotherYearTakesItsRepresentationsAlong)
{
    nextCaseNumber(kYear, 41);
    const int older = addCase({.nom = 5, .datV = QDate::currentDate(), .nomGod = kYear});
    const int moved = addCase({.nom = 5, .datV = QDate(kYear - 1, 12, 15), .nomGod = kYear - 1});
    const int sent = addRepresentation(5, QDate(kYear - 1, 12, 20));
    // The representations' journal is open in another window meanwhile.
    db::Dataset journal(dm().IBDatabase_main, dm().IBTransaction1);
    journal.setSelectSql(QStringLiteral("select UNI, N_ADM from OB_PRED where UNI=:U"));
    journal.setParam(QStringLiteral("U"), sent);
    journal.open();
    ASSERT_EQ(journal.value(QStringLiteral("N_ADM")).toInt(), 5);
    {
        auto card = open(moved);
        ASSERT_EQ(listedRepresentations(*card, moved), QList<int>{sent});
        messages().said.clear();
        type(caseDate(*card), QDate::currentDate().toString(QStringLiteral("ddMMyyyy")));
        EXPECT_EQ(spravki(), QStringList{QStringLiteral("Год адм.дела был изменен. Номер дела изменен в соответствии с "
                                                        "нумерацией ") +
                                         QString::number(kYear) + QStringLiteral(" года")});
        leave(*card);
    }
    EXPECT_EQ(caseValue(moved, "NOM").toInt(), 41);
    EXPECT_EQ(caseValue(moved, "NOM_GOD").toInt(), kYear);
    EXPECT_EQ(representationNumber(sent).toInt(), 41);
    EXPECT_EQ(journal.value(QStringLiteral("N_ADM")).toInt(), 41);

    auto card = open(moved);
    EXPECT_EQ(card->LabelNom->text(), QStringLiteral("№ 41"));
    EXPECT_EQ(listedRepresentations(*card, moved), QList<int>{sent});
    EXPECT_EQ(listedRepresentations(*card, older), QList<int>{});
    EXPECT_EQ(deleteCase(*card, moved), QStringList{keptByRepresentations(1)});
    EXPECT_TRUE(stored(moved));
    deleteCase(*card, older);
    EXPECT_FALSE(stored(older)) << spravki().join(QLatin1Char('\n')).toStdString();
    leave(*card);
    EXPECT_EQ(representationNumber(sent).toInt(), 41);
}

// A case made on the card gets this year's next number; its representation is
// made from its button. A number typed that another case of the department,
// year and supervision has is refused naming that case, and stays typed; the
// number typed next is saved with the representation.
TEST_F(CaseRenumbering, ATypedNumberTakesTheRepresentationsAlongAndAnotherCasesNumberIsRefused)
{
    nextCaseNumber(kYear, 41);
    const int older = addCase({.nom = 41, .datV = QDate(kYear - 1, 12, 15), .nomGod = kYear - 1});
    const int holder = addCase({.nom = 8, .codIdent = kSchool2, .datV = QDate(kYear, 1, 9), .nomGod = kYear});
    const QString school2 = value(QStringLiteral("select OBJCT_NAME from OBJCT where ID_RAION=:R and COD_IDENT=:C"),
                                  {{QStringLiteral("R"), kOwn}, {QStringLiteral("C"), kSchool2}})
                                .toString();
    int made = 0;
    Global.typ_nadzor = 1; // the object card's page of fire supervision
    {
        auto card = open(older);
        card->findChild<QPushButton*>(QStringLiteral("BtnNew"))->click();
        made = card->logic().cases().value(QStringLiteral("UNI")).toInt();
        ASSERT_NE(made, older);
        EXPECT_EQ(caseValue(made, "NOM").toInt(), 41);
        // The fields a case must have, filled in.
        db::Dataset& c = card->logic().cases();
        c.edit();
        c.field(QStringLiteral("LISO")) = QStringLiteral("Юридическое лицо");
        c.field(QStringLiteral("COD_N")) = 46;
        c.post();
        // Its first representation, from its button.
        messages().answers.assign({true});
        messages().dialogs.push_back([](QDialog*) { return int(QDialog::Rejected); });
        card->documentClick(card->documentButtons.value(QStringLiteral("btnPredst")));
        messages().dialogs.clear();
        ASSERT_EQ(count(QStringLiteral("select count(*) from OB_PRED where COD_P=1 and N_ADM=41")), 1);

        messages().said.clear();
        type(card->DBEditNOM, QStringLiteral("8"));
        const QString refusal = QStringLiteral("Номер дела 8 за ") + QString::number(kYear) +
                                QStringLiteral(" год уже присвоен другому делу: от 09.01.") + QString::number(kYear) +
                                QStringLiteral(", ООО \"Ромашка\", объект «") + school2 +
                                QStringLiteral("».\rДело не сохранено.");
        EXPECT_EQ(spravki(), QStringList{refusal});
        EXPECT_EQ(card->DBEditNOM->text(), QStringLiteral("8"));
        // Saved all the same: refused, the card stays open with the typed number.
        messages().said.clear();
        exitClick(*card);
        EXPECT_TRUE(card->isVisible());
        EXPECT_EQ(spravki(), QStringList{refusal});
        EXPECT_EQ(card->DBEditNOM->text(), QStringLiteral("8"));
        EXPECT_EQ(caseValue(made, "NOM").toInt(), 41);

        messages().said.clear();
        type(card->DBEditNOM, QStringLiteral("7"));
        EXPECT_TRUE(spravki().isEmpty()) << spravki().join(QLatin1Char('\n')).toStdString();
        leave(*card);
    }
    EXPECT_EQ(caseValue(made, "NOM").toInt(), 7);
    EXPECT_EQ(caseValue(holder, "NOM").toInt(), 8);
    EXPECT_EQ(count(QStringLiteral("select count(*) from OB_PRED where COD_P=1 and N_ADM=7")), 1);

    auto card = open(made);
    EXPECT_EQ(listedRepresentations(*card, made).size(), 1);
    EXPECT_EQ(listedRepresentations(*card, older), QList<int>{});
    EXPECT_EQ(deleteCase(*card, made), QStringList{keptByRepresentations(1)});
    EXPECT_TRUE(stored(made));
    // The older case is kept only by its date, not by a representation.
    EXPECT_EQ(deleteCase(*card, older),
              QStringList{QStringLiteral("Документ зарегистрирован.\rНет прав на удаление!")});
    leave(*card);
}

// A number typed on a case ahead of the series is never given to a new case:
// the numbering steps over the numbers cases of its year and supervision type
// hold, in the department, or in every department when the numbers are
// common to the database.
TEST_F(CaseRenumbering, ANewCaseGetsTheNextNumberNoCaseHolds)
{
    struct Row {
        const char* name;
        CaseSpec holder; // holds 41
        int tipNumeric;
        int expected;
    };
    const QDate day(kYear, 2, 3);
    const Row rows[] = {
        {"typed ahead in the department", {.nom = 41, .codIdent = kSchool2, .datV = day, .nomGod = kYear}, 2, 42},
        {"last year's", {.nom = 41, .datV = QDate(kYear - 1, 2, 3), .nomGod = kYear - 1}, 2, 41},
        {"civil defence's", {.nom = 41, .typNadzor = 2, .datV = day, .nomGod = kYear}, 2, 41},
        {"another department's, numbers per department", {.nom = 41, .datV = day, .nomGod = kYear, .raion = kNeighbour},
         2, 41},
        {"another department's, numbers common", {.nom = 41, .datV = day, .nomGod = kYear, .raion = kNeighbour}, 1, 42},
        {"the department's, numbers common", {.nom = 41, .datV = day, .nomGod = kYear}, 1, 42},
    };
    const int tipNumeric = Global.tip_numeric;
    Global.typ_nadzor = 1;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        exec(QStringLiteral("delete from OB_ADMPR"));
        exec(QStringLiteral("delete from SERIAL_NOM"));
        Global.tip_numeric = row.tipNumeric;
        // The series is at 40: its next number is the one the holder has.
        exec(QStringLiteral("insert into SERIAL_NOM (TABLE_NAME, TYP_NADZOR, ID_RAION, NOM_GOD, NOM) values "
                            "('OB_ADMPR', 1, :R, :G, 40)"),
             {{QStringLiteral("R"), row.tipNumeric == 1 ? 0 : kOwn}, {QStringLiteral("G"), kYear}});
        const int holder = addCase(row.holder);
        const int older = addCase({.nom = 5, .datV = QDate(kYear - 2, 3, 1), .nomGod = kYear - 2});
        auto card = open(older);
        card->findChild<QPushButton*>(QStringLiteral("BtnNew"))->click();
        db::Dataset& c = card->logic().cases();
        const int made = c.value(QStringLiteral("UNI")).toInt();
        ASSERT_NE(made, older);
        EXPECT_EQ(caseValue(made, "NOM").toInt(), row.expected);
        EXPECT_EQ(value(QStringLiteral("select NOM from OB_ADMPR where UNI=:U"), {{QStringLiteral("U"), holder}}).toInt(),
                  41);
        c.edit();
        c.field(QStringLiteral("LISO")) = QStringLiteral("Юридическое лицо");
        c.field(QStringLiteral("COD_N")) = 46;
        c.post();
        leave(*card);
    }
    Global.tip_numeric = tipNumeric;
}

// After a refused number the user types a free one into the same box and
// leaves it with Tab: that number is the one checked and taken, and the
// case's row in the list shows it.
TEST_F(CaseRenumbering, AFreeNumberTypedAfterARefusedOneIsTakenWhenTheBoxIsLeftWithTab)
{
    const QDate day(kYear, 2, 3);
    addCase({.nom = 8, .codIdent = kSchool2, .datV = day, .nomGod = kYear});
    const int c = addCase({.nom = 3, .datV = day, .nomGod = kYear});
    auto card = open(c);
    card->DBEditNOM->setVisible(true);
    card->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(card.get()));
    messages().said.clear();
    type(card->DBEditNOM, QStringLiteral("8"), Qt::Key_Tab);
    ASSERT_EQ(spravki().size(), 1);
    EXPECT_TRUE(spravki().first().startsWith(QStringLiteral("Номер дела 8 за ") + QString::number(kYear)))
        << spravki().first().toStdString();
    EXPECT_EQ(card->DBEditNOM->text(), QStringLiteral("8"));

    messages().said.clear();
    type(card->DBEditNOM, QStringLiteral("7"), Qt::Key_Tab);
    EXPECT_TRUE(spravki().isEmpty()) << spravki().join(QLatin1Char('\n')).toStdString();
    db::Dataset& cases = card->logic().cases();
    ASSERT_EQ(cases.value(QStringLiteral("UNI")).toInt(), c);
    EXPECT_EQ(card->DBGrid1->model()->index(cases.recNo(), 0).data().toString().trimmed(), QStringLiteral("7"));
    EXPECT_EQ(card->DBEditNOM->text(), QStringLiteral("7"));
    leave(*card);
    EXPECT_EQ(caseValue(c, "NOM").toInt(), 7);
}

// A number typed on the card and stored with the resolution number typed
// after it, in one write: a window listing the case's representations shows
// them under the new number once that write is stored.
TEST_F(CaseRenumbering, AnotherWindowShowsTheNewNumberOnceTheWriteThatCarriedItIsStored)
{
    const QDate day(kYear, 2, 3);
    const int c = addCase({.nom = 3, .datV = day, .nomGod = kYear});
    const int pred = addRepresentation(3, day);
    db::Dataset reader(dm().IBDatabase_main, dm().IBTransaction1, QStringLiteral("READER"));
    reader.setSelectSql(QStringLiteral("select UNI, N_ADM from OB_PRED where ID_RAION=:R and UNI=:U"));
    reader.setParam(QStringLiteral("R"), kOwn);
    reader.setParam(QStringLiteral("U"), pred);
    reader.open();
    ASSERT_EQ(reader.value(QStringLiteral("N_ADM")).toInt(), 3);

    auto card = open(c);
    card->DBEditNOM->setVisible(true);
    messages().said.clear();
    type(card->DBEditNOM, QStringLiteral("9"));
    card->logic().typedResolutionNumberLeft(QStringLiteral("15"));
    EXPECT_TRUE(spravki().isEmpty()) << spravki().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(caseValue(c, "NOM").toInt(), 9);
    EXPECT_EQ(representationNumber(pred).toInt(), 9);
    EXPECT_EQ(reader.value(QStringLiteral("N_ADM")).toInt(), 9);
    leave(*card);
}

// Which numbers are another case's: the department's, of the same year and
// supervision type only.
TEST_F(CaseRenumbering, ANumberIsRefusedOnlyWithinItsNumbering)
{
    struct Row {
        const char* name;
        CaseSpec other;
        bool refused;
    };
    const QDate day(kYear, 2, 3);
    const Row rows[] = {
        {"same numbering, another object", {.nom = 8, .codIdent = kSchool2, .datV = day, .nomGod = kYear}, true},
        {"last year", {.nom = 8, .datV = QDate(kYear - 1, 2, 3), .nomGod = kYear - 1}, false},
        {"civil defence", {.nom = 8, .typNadzor = 2, .datV = day, .nomGod = kYear}, false},
        {"another department", {.nom = 8, .datV = day, .nomGod = kYear, .raion = kOwn + 1}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        exec(QStringLiteral("delete from OB_ADMPR"));
        const int other = addCase(row.other);
        const int c = addCase({.nom = 3, .datV = day, .nomGod = kYear});
        auto card = open(c);
        card->DBEditNOM->setVisible(true);
        messages().said.clear();
        type(card->DBEditNOM, QStringLiteral("8"));
        exitClick(*card);
        EXPECT_EQ(card->isVisible(), row.refused);
        EXPECT_EQ(caseValue(c, "NOM").toInt(), row.refused ? 3 : 8);
        EXPECT_EQ(value(QStringLiteral("select NOM from OB_ADMPR where UNI=:U"), {{QStringLiteral("U"), other}}).toInt(),
                  8);
        EXPECT_EQ(spravki().size(), row.refused ? 2 : 0) << spravki().join(QLatin1Char('\n')).toStdString();
        if (card->isVisible()) {
            card->logic().cases().cancel();
            leave(*card);
        }
    }
}

// Where resolutions take the number of their case, a resolution numbered so
// follows the case to its new number, with the case joined into it; a
// number of the running series, or one typed, stays.
TEST_F(CaseRenumbering, TheResolutionNumberedByTheCaseFollowsItWhereTheDepartmentNumbersSo)
{
    struct Row {
        const char* name;
        int mode;         // DISP_RAION.TIP_NUMERIC_DAP
        int nom1;         // the resolution's number
        QString numPost;  // as shown
        int expected;     // NOM1 after the move
        QString shown;    // NUM_POST after the move
    };
    const Row rows[] = {
        {"same number", 2, 12, QStringLiteral("12"), 41, QStringLiteral("41")},
        {"same number, setting empty", 0, 12, QStringLiteral("12"), 41, QStringLiteral("41")},
        {"running series", 1, 12, QStringLiteral("12"), 12, QStringLiteral("12")},
        {"typed", 2, 10001, QStringLiteral("12-а"), 10001, QStringLiteral("12-а")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        exec(QStringLiteral("delete from OB_ADMPR"));
        exec(QStringLiteral("update DISP_RAION set TIP_NUMERIC_DAP=:M where COD=:R"),
             {{QStringLiteral("M"), row.mode == 0 ? QVariant() : QVariant(row.mode)}, {QStringLiteral("R"), kOwn}});
        nextCaseNumber(kYear, 41);
        const QDate posted(kYear - 1, 12, 20);
        const int c = addCase({.nom = 12, .datV = QDate(kYear - 1, 12, 15), .nomGod = kYear - 1,
                               .tipAdPr = kWarning, .datPost = posted}, 1);
        const int joined = addCase({.nom = 13, .datV = QDate(kYear - 1, 12, 16), .nomGod = kYear - 1,
                                    .tipAdPr = kInOtherCase, .datPost = posted});
        exec(QStringLiteral("update OB_ADMPR set NOM1=:N, NUM_POST=:P, NUM_UNI=:C where ID_RAION=:R and UNI in (:C, "
                            ":J)"),
             {{QStringLiteral("N"), row.nom1}, {QStringLiteral("P"), row.numPost}, {QStringLiteral("C"), c},
              {QStringLiteral("J"), joined}, {QStringLiteral("R"), kOwn}});
        {
            auto card = open(c);
            type(caseDate(*card), QDate::currentDate().toString(QStringLiteral("ddMMyyyy")));
            leave(*card);
        }
        EXPECT_EQ(caseValue(c, "NOM").toInt(), 41);
        for (int uni : {c, joined}) {
            EXPECT_EQ(caseValue(uni, "NOM1").toInt(), row.expected);
            EXPECT_EQ(caseValue(uni, "NUM_POST").toString(), row.shown);
            EXPECT_EQ(caseValue(uni, "NUM_UNI").toInt(), c);
        }
        auto card = open(c);
        EXPECT_EQ(card->DBEditNUM_POST->text(), row.shown);
        leave(*card);
    }
}

// Case numbers restart every year, and of several cases of one number on an
// object a representation belongs to the one whose year is the latest not
// after the year it was sent in. A new number under which the case's
// representation would belong to another case, or another case's to this
// one, is refused; the card keeps the date typed, and the case its number
// once the date is put back.
TEST_F(CaseRenumbering, ANumberUnderWhichARepresentationWouldChangeItsCaseIsRefused)
{
    struct Row {
        const char* name;
        bool ownSentLastYear;  // the moved case's own representation, sent last year
        bool otherSentThisYear; // the other case's, sent this year
        const char* refusal;
    };
    const Row rows[] = {
        {"its own would be left", true, false,
         " не присвоен: записи этого дела отнеслись бы к другому делу объекта с тем же номером:\r Представлений: 1"},
        {"another's would be taken", false, true,
         " не присвоен: к этому делу отнеслись бы записи, в которых этот номер уже указан:\r Представлений: 1"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        exec(QStringLiteral("delete from OB_ADMPR"));
        exec(QStringLiteral("delete from OB_PRED"));
        nextCaseNumber(kYear, 41);
        const int other = addCase({.nom = 41, .datV = QDate(kYear - 2, 3, 1), .nomGod = kYear - 2});
        const int c = addCase({.nom = 5, .datV = QDate(kYear - 1, 12, 15), .nomGod = kYear - 1});
        const int own = row.ownSentLastYear ? addRepresentation(5, QDate(kYear - 1, 12, 20)) : 0;
        const int others = row.otherSentThisYear ? addRepresentation(41, QDate(kYear, 1, 10)) : 0;
        auto card = open(c);
        type(caseDate(*card), QStringLiteral("1001") + QString::number(kYear));
        messages().said.clear();
        exitClick(*card);
        EXPECT_TRUE(card->isVisible());
        EXPECT_EQ(spravki(), QStringList{QStringLiteral("Номер дела 41 за ") + QString::number(kYear) +
                                         QStringLiteral(" год") + QString::fromUtf8(row.refusal) +
                                         QStringLiteral("\rДело не сохранено.")});
        EXPECT_EQ(caseDate(*card)->text(), QStringLiteral("10.01.") + QString::number(kYear));
        EXPECT_EQ(caseValue(c, "NOM").toInt(), 5);
        EXPECT_EQ(caseValue(c, "NOM_GOD").toInt(), kYear - 1);
        if (own)
            EXPECT_EQ(representationNumber(own).toInt(), 5);
        if (others)
            EXPECT_EQ(representationNumber(others).toInt(), 41);
        // Back in its own year the case has its own number again, and is saved.
        type(caseDate(*card), QStringLiteral("1612") + QString::number(kYear - 1));
        EXPECT_EQ(card->logic().cases().field(QStringLiteral("NOM")).asInt(), 5);
        leave(*card);
        EXPECT_EQ(caseValue(c, "NOM").toInt(), 5);
        EXPECT_EQ(caseValue(c, "DAT_V").toDate(), QDate(kYear - 1, 12, 16));
        EXPECT_EQ(caseValue(other, "NOM").toInt(), 41);
    }
}

// Another inspector gave the case a number meanwhile (his representation
// went with it): the number typed here is not saved over his unseen, and
// nothing of his moves.
TEST_F(CaseRenumbering, ANumberAnotherUserGaveTheCaseMeanwhileIsNotOverwrittenUnseen)
{
    nextCaseNumber(kYear, 41);
    const int c = addCase({.nom = 5, .datV = QDate(kYear - 1, 12, 15), .nomGod = kYear - 1});
    const int sent = addRepresentation(9, QDate(kYear, 1, 20));
    auto card = open(c);
    testing_support::writtenElsewhere(dm(), {QStringLiteral("update OB_ADMPR set NOM=9, NOM_GOD=:G, DAT_V=:D where "
                                                           "ID_RAION=:R and UNI=:U")},
                                      {{QStringLiteral("R"), kOwn}, {QStringLiteral("U"), c},
                                       {QStringLiteral("G"), kYear}, {QStringLiteral("D"), QDate(kYear, 1, 5)}});
    type(caseDate(*card), QStringLiteral("1001") + QString::number(kYear));
    messages().said.clear();
    answer({false}); // the edit is kept
    exitClick(*card);
    ASSERT_EQ(questions().size(), 1);
    EXPECT_TRUE(questions()[0].contains(QStringLiteral("«Номер дела»"))) << questions()[0].toStdString();
    EXPECT_TRUE(card->isVisible());
    EXPECT_EQ(caseValue(c, "NOM").toInt(), 9);
    EXPECT_EQ(representationNumber(sent).toInt(), 9);
    card->logic().cases().cancel();
    leave(*card);
}

// Another inspector renumbered the case this card shows: a representation
// made from it is refused naming the number the case has now, not as made
// for a case that is gone.
TEST_F(CaseRenumbering, ARepresentationOfACaseRenumberedMeanwhileIsRefusedWithItsNewNumber)
{
    const int c = addCase({.nom = 5, .datV = QDate(kYear, 1, 15), .nomGod = kYear});
    auto card = open(c);
    testing_support::writtenElsewhere(dm(), {QStringLiteral("update OB_ADMPR set NOM=9 where ID_RAION=:R and UNI=:U")},
                                      {{QStringLiteral("R"), kOwn}, {QStringLiteral("U"), c}});
    messages().said.clear();
    messages().answers.assign({true});
    messages().dialogs.push_back([](QDialog*) { return int(QDialog::Rejected); });
    card->documentClick(card->documentButtons.value(QStringLiteral("btnPredst")));
    messages().dialogs.clear();
    QStringList told;
    for (const ui::Said& m : messages().said)
        if (m.kind != ui::MessageKind::Question)
            told << m.text;
    EXPECT_EQ(told, QStringList{QStringLiteral("Номер дела, к которому относится запись, изменил другой пользователь: "
                                               "теперь он 9. Запись не сохранена.")});
    EXPECT_EQ(count(QStringLiteral("select count(*) from OB_PRED")), 0);
    leave(*card);
}

} // namespace
