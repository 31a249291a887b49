// The inspection card: new inspections with their numbers and first object,
// the opening contexts, the checks before documents and the document
// windows' contexts, the order dates and numbering, cancellation, deletion,
// printing the order, closing, the opener the object card calls, and the
// window itself.
#include "documents/datamodule3.h"
#include "documents/fill.h"
#include "documents/print.h"
#include "inspections/actsform.h"
#include "inspections/inspectioncard.h"
#include "inspections/orderobjects.h"
#include "objects/objectcardlogic.h"
#include "platform/office/desktop.h"
#include "platform/office/docx.h"
#include "platform/ui/binder.h"
#include "platform/ui/screenshot.h"
#include "shell/inspekpicker.h"
#include "shell/launch.h"
#include "tests/inspections/inspectioncard_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QTest>

using namespace insptest;
using inspections::Document;
using inspections::InspectionCardLogic;

namespace {

// Exercises the inspection card as bare InspectionCardLogic and as the TPR_OB_FORM window, over a
// demo database that is set up anew for each test. Context travels through globals: Global.Tag,
// and with it the list kind, the supervision or the key of one inspection, must be set before
// create() or FormCreate(), which open the list from them. Steps then act on the current row of
// PROV_OBS, and results are read back from PROV_OB by separate queries, so a value held only in
// the dataset doesn't pass. Answers and dialog scripts are queued before the call that needs them,
// and the messages are compared afterwards.
const QDate kToday = QDate::currentDate();

// Common base of the card tests: opens a card as the object card would, gives short access to the
// list's current row and to stored columns, and seeds orders that are ready for the date and
// document checks.
class InspectionCard : public CardTest {
protected:
    // The card opened from the object card on an object's list.
    std::unique_ptr<InspectionCardLogic> fromObjectCard(int objctCod, int list, int typ = 1)
    {
        // The object and the three globals come first, because create() reads them to build the
        // list. List 0 stands for every kind and typ 0 for every supervision. The caller owns the
        // card, but its dataset lives in the data module, so a test closes one card before it
        // opens the next.
        openObject(objctCod);
        Global.Tag = 10;
        Global.ID_PR_OB = quint8(list);
        Global.typ_nadzor = quint8(typ);
        auto logic = std::make_unique<InspectionCardLogic>(*dm_);
        logic->create();
        return logic;
    }
    // The dataset belongs to the data module, so this is the same list whichever card is open, and
    // it is closed once closeCard() has run.
    db::Dataset& prov() { return dm_->ds(QStringLiteral("PROV_OBS")); }
    // Reads the dataset's current row, which may hold values not yet posted; stored() is the
    // counterpart that reads the table.
    QVariant field(const char* name) { return prov().value(QString::fromLatin1(name)); }
    // Reads one column by key, past the dataset, to prove that a value was written. The column
    // name is joined into the text because SQL parameters cannot stand for identifiers, so pass
    // literals only.
    QVariant stored(int uni, const char* column)
    {
        return value(QStringLiteral("select ") + QString::fromLatin1(column) +
                         QStringLiteral(" from PROV_OB where ID_RAION=:R and UNI=:U"),
                     {{"R", kRaion}, {"U", uni}});
    }
    // Order № 5 of December 2013; the department already numbered seven orders of 2014.
    void seedDecemberOrder(int uni)
    {
        Seed s;
        s.uni = uni;
        s.nom = 5;
        s.nomGod = 2013;
        s.datVines = QDate(2013, 12, 20);
        s.datBeg = QDate(2013, 12, 23);
        s.famVines = QStringLiteral("Петренко А.В.");
        seed(s);
        // The counter row is under kRaion because SetUp() chooses numbering mode 2, the
        // department's own series. With 7 stored, the next number taken for 2014 is 8.
        exec(QStringLiteral("insert into SERIAL_NOM (TABLE_NAME, TYP_NADZOR, ID_RAION, NOM_GOD, NOM) "
                            "values ('PROV_OB', 1, :R, 2014, 7)"),
             {{"R", kRaion}});
    }
    // A complete order of 2014 for the document buttons.
    void seedComplete(int uni, int tipP = 1, QVariant uniPredp = {})
    {
        // Issue date, start, issuer and number are all present and in order (3 March before 7
        // March), so the document check has nothing to report. DAT_F stays empty, which leaves the
        // inspection unfinished.
        Seed s;
        s.uni = uni;
        s.tipP = tipP;
        s.nom = uni; // the list is ordered by year and number
        s.nomGod = 2014;
        s.datVines = QDate(2014, 3, 3);
        s.datBeg = QDate(2014, 3, 7);
        s.famVines = QStringLiteral("Петренко А.В.");
        s.uniPredp = uniPredp;
        seed(s);
    }
};

// ---------------------------------------------------------------- new inspections

TEST_F(InspectionCard, ANewInspectionOfEachListGetsItsKindDatesNumberAndFirstObjectInBothNumberingModes)
{
    // One row for each list of the object card, with the kind it creates. The flags tell which of
    // the optional dates are today's and which must stay empty.
    struct Case {
        int list;
        int tipP;
        bool issued;  // DAT_VINES today
        bool planned; // DAT_P today
        bool ended;   // DAT_F today
        bool numbered;
    };
    // The fourth list makes fire inquiries, kind 8: they have no issue date, plan date or number,
    // and end on the day they begin.
    const Case cases[] = {
        {1, 1, true, true, false, true},
        {2, 2, true, true, false, true},
        {3, 3, true, false, false, true},
        {4, 8, false, false, true, false},
    };
    for (const int mode : {1, 2}) {
        Global.tip_numeric = quint8(mode);
        // Starts again for each mode because the two modes count in separate series. Within a mode
        // the three order lists share one series, so they get 1, 2 and 3.
        int expectedNumber = 0;
        for (const Case& c : cases) {
            SCOPED_TRACE(QStringLiteral("mode %1 list %2").arg(mode).arg(c.list).toStdString());
            auto card = fromObjectCard(1, c.list);
            card->NEW_ZAP();
            EXPECT_TRUE(card->editingEnabled());
            const int uni = field("UNI").toInt();
            ASSERT_GT(uni, 0);
            // Written at once, with the row of its object.
            EXPECT_EQ(stored(uni, "TIP_P").toInt(), c.tipP);
            EXPECT_EQ(stored(uni, "COD_IDENT").toString(), kSchool);
            EXPECT_EQ(stored(uni, "TYP_NADZOR").toInt(), 1);
            EXPECT_EQ(stored(uni, "DAT_BEG").toDate(), kToday);
            EXPECT_EQ(stored(uni, "DAT_VINES").toDate(), c.issued ? kToday : QDate());
            EXPECT_EQ(stored(uni, "DAT_P").toDate(), c.planned ? kToday : QDate());
            EXPECT_EQ(stored(uni, "DAT_F").toDate(), c.ended ? kToday : QDate());
            EXPECT_EQ(stored(uni, "NOM_GOD").toInt(), kToday.year());
            EXPECT_EQ(stored(uni, "KOL_D").toInt(), 1);
            EXPECT_EQ(stored(uni, "NTO").toString(), QStringLiteral("N"));
            EXPECT_EQ(stored(uni, "DOCUMENTAR").toString(), QStringLiteral("N"));
            EXPECT_EQ(stored(uni, "FAM").toString(), QStringLiteral("Петренко А.В."));
            // The expected number advances only for the kinds that take one. A fire inquiry must
            // not use up a number, which is why both counters end at 3 after four inspections.
            if (c.numbered)
                EXPECT_EQ(stored(uni, "NOM").toInt(), ++expectedNumber);
            else
                EXPECT_TRUE(stored(uni, "NOM").isNull());
            // The object is kept twice: as COD_IDENT of the inspection and as a row of its object
            // list. Both must be there after NEW_ZAP().
            EXPECT_EQ(count(QStringLiteral("select count(*) from OB_PROV_TO_OBJCT where ID_RAION=:R and "
                                           "UNI_PROVERKA=:U and COD_IDENT=:C"),
                            {{"R", kRaion}, {"U", uni}, {"C", kSchool}}),
                      1);
            // The details follow the new row.
            EXPECT_EQ(card->objects().recordCount(), 1);
            EXPECT_EQ(card->objects().value(QStringLiteral("OBJCT_NAME")).toString(),
                      QStringLiteral("Здание МБОУ СОШ № 47 (основной корпус)"));
            // The kinds offered must include the kind just given, or the card's box could not show
            // it.
            EXPECT_TRUE(card->kinds().locate(QStringLiteral("UNICOD"), c.tipP));
            EXPECT_TRUE(card->closeCard());
        }
    }
    // One counter for the whole database (department 0), one of the department.
    EXPECT_EQ(value(QStringLiteral("select NOM from SERIAL_NOM where TABLE_NAME='PROV_OB' and TYP_NADZOR=1 and "
                                   "ID_RAION=0 and NOM_GOD=:G"),
                    {{"G", kToday.year()}})
                  .toInt(),
              3);
    EXPECT_EQ(value(QStringLiteral("select NOM from SERIAL_NOM where TABLE_NAME='PROV_OB' and TYP_NADZOR=1 and "
                                   "ID_RAION=:R and NOM_GOD=:G"),
                    {{"R", kRaion}, {"G", kToday.year()}})
                  .toInt(),
              3);
    // Creating an inspection in the ordinary way gives the user no message.
    EXPECT_EQ(spravki(), QStringList());
}

TEST_F(InspectionCard, TheIssuerIsFilledOnlyWhenTheDepartmentHasExactlyOneSigner)
{
    // The demo department has two: Ковалев С.Н. and Петренко А.В.
    auto card = fromObjectCard(1, 1);
    // With two possible signers the card cannot tell who issued the order, so the field stays
    // empty for the user to choose.
    card->NEW_ZAP();
    EXPECT_TRUE(field("FAM_VINES").isNull());
    card->closeCard();

    // Taking the right to sign from one of the two leaves a single candidate, who can be filled in
    // without asking.
    exec(QStringLiteral("update FIO set PODPIS='N' where ID_RAION=:R and FAM='Ковалев'"), {{"R", kRaion}});
    // List 4 is included because a fire inquiry has no order number or issue date, yet gets the
    // issuer in the same way.
    for (const int list : {1, 4}) {
        card = fromObjectCard(1, list);
        card->NEW_ZAP();
        EXPECT_EQ(field("FAM_VINES").toString(), QStringLiteral("Петренко А.В.")) << list;
        card->closeCard();
    }
}

TEST_F(InspectionCard, WithNobodyIdentifiedANewInspectionAsksWhoCreatesIt)
{
    // The kindergarten's inspector is Шевченко О.И.: the head is never taken from the object.
    struct Case {
        const char* what;
        bool lapse; // an administrator's identity lapses while the card is open
        // Run in place of the user when the password dialog opens: it either types a password or
        // leaves the dialog.
        std::function<int(QDialog*)> dialog;
        QString head; // empty: nothing is created
    };
    const Case cases[] = {
        {"identified in the dialog", false, testing_support::AppEnv::typePassword("1111"),
         QStringLiteral("Петренко А.В.")},
        {"dialog left", false, testing_support::AppEnv::closePasswordDialog(), {}},
        {"administrator's lapse, identified again", true, testing_support::AppEnv::typePassword("admin"),
         QStringLiteral("Ковалев С.Н.")},
        {"administrator's lapse, dialog left", true, testing_support::AppEnv::closePasswordDialog(), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The two ways of having nobody identified differ in time. Here the administrator is still
        // known when the card opens and is lost afterwards; in the other branch nobody is known
        // from the start.
        if (c.lapse) {
            LoginLogic l;
            l.activate();
            l.submit(QString::fromLatin1(testing_support::AppEnv::kAdminPassword));
            ASSERT_TRUE(CheckUserRights(true)); // the 30 minutes start
        } else {
            dm_->clear_cuurent_inspek();
        }
        auto card = fromObjectCard(3, 3);
        if (c.lapse) {
            // Starting the shared timer with 0 makes it fire on the next pass of the event loop
            // instead of after half an hour. The loop is bounded, so a timer that doesn't clear
            // the name fails the assertion below and doesn't hang the run.
            Timer_regim().start(0); // the 30 minutes are over
            for (int i = 0; i < 100 && !Global.who_rab.isEmpty(); ++i)
                QCoreApplication::processEvents();
            Timer_regim().stop();
            // start(0) also replaced the timer's interval, and the timer outlives this case, so
            // the usual interval is put back.
            Timer_regim().setInterval(kTimerRegimInterval);
            ASSERT_TRUE(Global.who_rab.isEmpty());
        }
        const qint64 before = count(QStringLiteral("select count(*) from PROV_OB"));
        // gen_id with a step of 0 reads the generator without advancing it. Comparing it before
        // and after shows whether a key was drawn for an inspection that was then given up.
        const qint64 keys = count(QStringLiteral("select gen_id(GEN_PROV_OB_ID, 0) from rdb$database"));
        messages().said.clear();
        messages().dialogs.push_back(c.dialog);
        if (c.head.isEmpty()) {
            // Leaving the dialog must stop the creation before anything is touched: no row, no key
            // drawn, no edit left open and the card still locked.
            EXPECT_THROW(card->NEW_ZAP(), db::Abort);
            EXPECT_EQ(count(QStringLiteral("select count(*) from PROV_OB")), before);
            EXPECT_EQ(count(QStringLiteral("select gen_id(GEN_PROV_OB_ID, 0) from rdb$database")), keys);
            EXPECT_FALSE(prov().editing());
            EXPECT_FALSE(card->editingEnabled());
        } else {
            card->NEW_ZAP();
            // The head is whoever typed the password, so the administrator's password gives
            // Ковалев С.Н. although he had been identified before the lapse.
            EXPECT_EQ(stored(field("UNI").toInt(), "FAM").toString(), c.head);
        }
        // One password dialog for each attempt, whether it was answered or left.
        EXPECT_EQ(messages().texts(ui::MessageKind::Exec), QStringList{QStringLiteral("TPAS_FORM")});
        card->closeCard();
    }
}

TEST_F(InspectionCard, ANumberingFailureLeavesTheNumberEmptyAndSaysSo)
{
    execRaw(QStringLiteral("create exception NO_NUMBERS 'numbering is closed'"));
    // The trigger refuses both inserting and updating a counter, so numbering fails whether or not
    // the year already has one. The tables of the inspection itself stay writable.
    execRaw(QStringLiteral("create trigger SERIAL_NOM_CLOSED for SERIAL_NOM before insert or update as "
                           "begin exception NO_NUMBERS; end"));
    auto card = fromObjectCard(1, 1);
    card->NEW_ZAP();
    const int uni = field("UNI").toInt();
    EXPECT_TRUE(stored(uni, "NOM").isNull()); // never 0
    // A missing number doesn't undo the inspection: it is stored with its object row, and the
    // message says the number will be given later.
    EXPECT_EQ(count(QStringLiteral("select count(*) from OB_PROV_TO_OBJCT where UNI_PROVERKA=:U"), {{"U", uni}}), 1);
    ASSERT_EQ(spravki().size(), 1);
    EXPECT_TRUE(spravki()[0].contains(QStringLiteral("Номер распоряжения будет присвоен")));
}

TEST_F(InspectionCard, AnInspectionIsNotWrittenWithoutTheRowOfItsObject)
{
    // An inspection that is already in the list lets the test tell "nothing was added" from "the
    // list was emptied", and gives the cursor a row to return to.
    seedComplete(301);
    struct Case {
        const char* what;
        QStringList breakIt; // run after the card opened, before the new inspection
        QStringList mendIt;
    };
    // The two cases fail at different points. In the first the key is drawn but the insert of the
    // link is refused; in the second the sequence, restarted at -10, yields no positive key, so
    // the link has none to use.
    const Case cases[] = {
        {"the row is refused",
         {QStringLiteral("create exception NO_LINKS 'links are closed'"),
          QStringLiteral("create trigger LINKS_CLOSED for OB_PROV_TO_OBJCT before insert as "
                         "begin exception NO_LINKS; end")},
         {QStringLiteral("drop trigger LINKS_CLOSED"), QStringLiteral("drop exception NO_LINKS")}},
        {"the row's key cannot be had",
         {QStringLiteral("alter sequence GEN_OB_PROV_TO_OBJCT restart with -10")},
         {QStringLiteral("alter sequence GEN_OB_PROV_TO_OBJCT restart with 100000")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto card = fromObjectCard(1, 1);
        ASSERT_EQ(prov().recordCount(), 1);
        for (const QString& sql : c.breakIt)
            execRaw(sql);
        // Both tables must still hold just the seeded rows: the inspection and its object row are
        // written together or not at all.
        EXPECT_THROW(card->NEW_ZAP(), db::Error);
        EXPECT_EQ(count(QStringLiteral("select count(*) from PROV_OB")), 1);
        EXPECT_EQ(count(QStringLiteral("select count(*) from OB_PROV_TO_OBJCT")), 1);
        // No phantom row in the list, which stands where it stood.
        EXPECT_EQ(prov().recordCount(), 1);
        EXPECT_EQ(field("UNI").toInt(), 301);
        // After the failure the dataset must be out of its insert state, or the next move of the
        // cursor would try to post the abandoned row.
        EXPECT_FALSE(prov().editing());
        // The list's own update statements are back: the next write is committed at once.
        EXPECT_EQ(dm_->IBTransaction2.writeUnit(), nullptr);
        // An open transaction here would swallow later writes of the list without committing them,
        // so the shared transaction has to be idle again.
        EXPECT_FALSE(dm_->IBTransaction2.active());
        EXPECT_EQ(prov().updateObject()->transaction, &dm_->IBTransaction2);
        EXPECT_TRUE(prov().updateObject()->autoCommit);
        // The trigger is dropped before the exception it raises, since the database refuses to
        // drop an exception still in use. The sequence restarts at 100000, well above the link
        // keys made by seed(), such as 9301 for inspection 301.
        for (const QString& sql : c.mendIt)
            execRaw(sql);
        card->closeCard();
    }
    // Mended, the same steps store both rows.
    auto card = fromObjectCard(1, 1);
    // Repeating the step after both repairs shows that the earlier failures left nothing behind in
    // the data module that blocks a new inspection.
    card->NEW_ZAP();
    EXPECT_EQ(count(QStringLiteral("select count(*) from OB_PROV_TO_OBJCT where UNI_PROVERKA=:U"),
                    {{"U", field("UNI").toInt()}}),
              1);
}

TEST_F(InspectionCard, ANewInspectionNeedsAnObject)
{
    Global.Tag = 10;
    Global.ID_PR_OB = 1;
    // Built directly and not through fromObjectCard(), which would open an object first.
    InspectionCardLogic card(*dm_);
    card.create();
    EXPECT_THROW(card.NEW_ZAP(), db::Error);
    EXPECT_EQ(count(QStringLiteral("select count(*) from PROV_OB")), 0);
}

// ---------------------------------------------------------------- contexts

class Contexts : public InspectionCard {
protected:
    // Lays out seven inspections so that each filter has something to leave out: another list,
    // another supervision, another object. The base SetUp() has to run first, because it creates
    // the database that seed() writes to.
    void SetUp() override
    {
        InspectionCard::SetUp();
        struct Row {
            int uni;
            QString cod;
            int tip;
            int typ;
            int nom;
            QDate begun;
        };
        // Kind 33 belongs to the third list although that list creates kind 3. 105 differs from
        // 101 by its supervision, 106 is the kindergarten's alone, and 107 reaches the school
        // through the extra link made below.
        const Row rows[] = {
            {101, kSchool, 1, 1, 2, QDate(2014, 3, 1)},       {102, kSchool, 2, 1, 3, QDate(2014, 4, 1)},
            {103, kSchool, 33, 1, 4, QDate(2014, 5, 1)},      {104, kSchool, 8, 1, 0, QDate(2014, 6, 1)},
            {105, kSchool, 1, 2, 5, QDate(2014, 7, 1)},       {106, kKindergarten, 1, 1, 6, QDate(2014, 8, 1)},
            {107, kKindergarten, 1, 1, 7, QDate(2014, 9, 1)},
        };
        for (const Row& r : rows) {
            Seed s;
            s.uni = r.uni;
            s.cod = r.cod;
            s.tipP = r.tip;
            s.typ = r.typ;
            // The 0 in the table stands for no number and is stored as null, as for a real fire
            // inquiry.
            s.nom = r.nom ? QVariant(r.nom) : QVariant();
            s.nomGod = 2014;
            s.datBeg = r.begun;
            seed(s);
        }
        // The kindergarten's order 107 covers the school too.
        link(107, kSchool, 9500);
    }
    // Reads by row index, so the cursor stays where the card put it. Tests that list the rows and
    // then check the current one depend on that.
    QList<int> rows()
    {
        QList<int> out;
        db::Dataset& p = prov();
        for (int i = 0; i < p.recordCount(); ++i)
            out << p.valueAt(i, p.fieldIndex(QStringLiteral("UNI"))).toInt();
        return out;
    }
};

TEST_F(Contexts, FromTheObjectCardTheListIsTheObjectsInspectionsOfOneKindAndSupervision)
{
    struct Case {
        int list;
        int typ;
        QList<int> uni;
    };
    // The expected order follows year and number. With typ 0 the first list joins both
    // supervisions, and 101, 105, 107 come in the order of their numbers 2, 5, 7.
    const Case cases[] = {
        {1, 1, {101, 107}}, {2, 1, {102}}, {3, 1, {103}}, {4, 1, {104}}, {1, 2, {105}}, {1, 0, {101, 105, 107}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("list %1 typ %2").arg(c.list).arg(c.typ).toStdString());
        auto card = fromObjectCard(1, c.list, c.typ);
        EXPECT_EQ(rows(), c.uni);
        // With no inspection named by the opener, the card stands on the latest one.
        EXPECT_EQ(field("UNI").toInt(), c.uni.last()); // on the last row
        EXPECT_TRUE(card->newAllowed());
        EXPECT_FALSE(card->objectCardButtonVisible());
        card->closeCard();
    }
    // One of the object's open orders named by the opener.
    Global.my_flag = true;
    Global.ppr_result_uni = 101;
    // By default the card would stand on 107, the last of this list; the flag and the key given
    // above bring it to 101 instead.
    auto card = fromObjectCard(1, 1);
    EXPECT_EQ(field("UNI").toInt(), 101);
}

TEST_F(Contexts, ThePlanningWindowAndTheJournalOpenOneInspection)
{
    // These contexts name one inspection by department and key instead of opening an object. New
    // inspections are allowed from 35 alone, while the button to the object card is offered in all
    // three.
    for (const int tag : {35, 95, 96}) {
        Global.Tag = tag;
        Global.ppr_result_id_raion = kRaion;
        Global.ppr_result_uni = 103;
        InspectionCardLogic card(*dm_);
        card.create();
        EXPECT_EQ(rows(), QList<int>{103}) << tag;
        EXPECT_EQ(card.newAllowed(), tag == 35);
        EXPECT_TRUE(card.objectCardButtonVisible());
        card.closeCard();
    }
}

TEST_F(Contexts, TheJournalViewerHandsItsQueryAndPeriodAndTheCardStandsOnItsRow)
{
    // The viewer leaves its query open in Q_PROSM. The card is expected to take over the text, the
    // parameters and the current row from there.
    db::Dataset& q = dm_->ds(QStringLiteral("Q_PROSM"));
    q.setSelectSql(QStringLiteral("select A.*, B.NAME2 from PROV_OB A left join MASTER B on A.TIP_P=B.UNICOD "
                                  "where A.DAT_BEG between :D1 and :D2 order by A.UNI"));
    // The period from 1 April to 30 June keeps 102, 103 and 104 and drops 101 of 1 March and 105
    // of 1 July. Both ends count, as 102 starts on the first day.
    q.setParam(QStringLiteral("D1"), QDate(2014, 4, 1));
    q.setParam(QStringLiteral("D2"), QDate(2014, 6, 30));
    q.open();
    // A middle row is chosen on purpose: a card that simply stood on the first or the last row
    // would fail.
    ASSERT_TRUE(q.locate(QStringLiteral("UNI"), 103));
    Global.Tag = 90;
    InspectionCardLogic card(*dm_);
    card.create();
    EXPECT_EQ(rows(), (QList<int>{102, 103, 104}));
    EXPECT_EQ(field("UNI").toInt(), 103);
    EXPECT_FALSE(card.newAllowed());
    // The joined column is shown, not written.
    prov().edit();
    prov().field(QStringLiteral("SOVMESTNO")) = QStringLiteral("с прокуратурой");
    prov().post();
    // Saving works even though the rows came from a foreign query, because the change is written
    // to PROV_OB by the inspection's key.
    EXPECT_EQ(stored(103, "SOVMESTNO").toString(), QStringLiteral("с прокуратурой"));
}

TEST_F(Contexts, AnyOtherContextIsRefused)
{
    // 0 is not one of the contexts the card knows, and create() must refuse it rather than open
    // some default list.
    Global.Tag = 0;
    InspectionCardLogic card(*dm_);
    EXPECT_THROW(card.create(), db::Error);
}

// ---------------------------------------------------------------- document checks

TEST(DocumentChecks, MissingOrderDataAndWrongDateOrderBlockDocuments)
{
    using inspections::OrderData;
    // The missing items follow this prefix in a fixed order: issue date, issuer, start, number.
    // They are separated by commas and closed with a full stop.
    const QString enter = QStringLiteral("Прежде чем создать документ введите: ");
    // OrderData is filled by position: issue date, start, issuer, number, kind. An empty pair of
    // braces is a missing value.
    struct Case {
        const char* name;
        OrderData d;
        QString message;
    };
    // Inspections begun in 2012 are let through without order data and those of 2013 are not; one
    // with no start at all counts among the checked ones. Missing data is reported before a wrong
    // order of dates: with both, only the missing number is named. Issue and start on the same day
    // are in order, as the "number 0" case shows by complaining of the number alone.
    const Case cases[] = {
        {"begun in 2012 without order data", {{}, QDate(2012, 3, 15), {}, {}, 1}, {}},
        {"begun in 2013 without order data",
         {{}, QDate(2013, 3, 15), {}, {}, 1},
         enter + QStringLiteral("дата вынесения распоряжения, кто вынес распоряжение, номер распоряжения.")},
        {"nothing at all",
         {{}, {}, {}, {}, 3},
         enter + QStringLiteral("дата вынесения распоряжения, кто вынес распоряжение, дата начала проверки, номер "
                                "распоряжения.")},
        {"number 0 is no number", {QDate(2014, 4, 9), QDate(2014, 4, 9), "Петренко А.В.", 0, 1},
         enter + QStringLiteral("номер распоряжения.")},
        {"issued after it began",
         {QDate(2014, 4, 10), QDate(2014, 4, 9), "Петренко А.В.", 5, 1},
         QStringLiteral("Прежде чем создать документ исправьте некорректно заполненые данные: дата начала проверки не "
                        "может быть меньше чем дата вынесения распоряжения.")},
        {"issued after it began, number missing",
         {QDate(2014, 4, 10), QDate(2014, 4, 9), "Петренко А.В.", {}, 1}, enter + QStringLiteral("номер распоряжения.")},
        {"complete", {QDate(2014, 4, 9), QDate(2014, 4, 10), "Петренко А.В.", 5, 1}, {}},
        {"fire: only the start", {{}, QDate(2014, 4, 10), {}, {}, 8}, {}},
        {"fire without a start", {{}, {}, {}, {}, 8}, enter + QStringLiteral("дата начала проверки.")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(inspections::documentCheckMessage(c.d), c.message) << c.name;
}

TEST(InspectionStates, TheStateFollowsTheDates)
{
    using S = inspections::InspectionState;
    // Today is passed in, so the results don't depend on the day the tests run. The arguments
    // before it are the start, the end and the cancellation date.
    const QDate today(2014, 5, 20);
    EXPECT_EQ(inspections::inspectionState({}, {}, {}, today), S::Planned);
    EXPECT_EQ(inspections::inspectionState(today, {}, {}, today), S::Current);
    // An end date set for tomorrow leaves the inspection current; from the day itself on it counts
    // as finished.
    EXPECT_EQ(inspections::inspectionState(today, today.addDays(1), {}, today), S::Current);
    EXPECT_EQ(inspections::inspectionState(today, today, {}, today), S::Finished);
    // Cancellation wins even when the inspection also has a start and an end.
    EXPECT_EQ(inspections::inspectionState(today, today, today, today), S::Cancelled);
}

// ---------------------------------------------------------------- document windows

class Documents : public InspectionCard {
protected:
    struct Opened {
        QString formClass;
        // Global.Tag must be copied during the call, since the card puts its own context back as
        // soon as the window returns.
        int tag = 0;
        OpenContext ctx;
    };
    void SetUp() override
    {
        InspectionCard::SetUp();
        for (const char* f : {"TACT_FORM", "TPREDP_form", "TADM_DELO", "TInf_letter_Form", "TAGIT_RAB_FORM",
                              "TPOG_Form", "TForm_commision_inspek", "TForm1_commission_expert", "TKOD_FORM"}) {
            const QString name = QString::fromLatin1(f);
            // The name is captured by value because the opener is called long after this loop has
            // ended. The reference to the fixture stays valid until TearDown() removes the
            // openers.
            stub(name, [this, name](const OpenContext& ctx) { opened_.push_back({name, Global.Tag, ctx}); });
        }
    }
    // Holds the calls in the order in which the windows were opened. Tests clear it between steps
    // to count one step's windows.
    std::vector<Opened> opened_;
};

TEST_F(Documents, EachButtonOpensItsWindowForTheInspectionAndRestoresTheContext)
{
    using namespace launch_option;
    // A complete order, so that the document check lets all the buttons below through without a
    // message.
    seedComplete(201);
    auto card = fromObjectCard(1, 1);
    struct Case {
        Document d;
        const char* form;
        const char* dataset;
        QString emptyText;
    };
    // Each button hands over the table its window lists and the text to show when the inspection
    // has no such document. The texts differ in punctuation and trailing spaces, and are compared
    // exactly.
    const Case cases[] = {
        {Document::Act, "TACT_FORM", "OB_ACT", QStringLiteral("По данной проверке актов нет. ")},
        {Document::Prescriptions, "TPREDP_form", "OB_PREDP", QStringLiteral("По данной проверке предписаний нет.")},
        {Document::AdminCase, "TADM_DELO", "OB_ADMPR", QStringLiteral("По данной проверке Административных дел нет!")},
        {Document::Letters, "TInf_letter_Form", "OB_PRED",
         QStringLiteral("Информация об информационных письмах \rпо данной проверке ОТСУТСТВУЕТ")},
        {Document::Propaganda, "TAGIT_RAB_FORM", "AGIT_RAB",
         QStringLiteral("По данной проверке информация об агит. работе отсутствует. ")},
        {Document::Fire, "TPOG_Form", "POG_OBG", QStringLiteral("По данной проверке пожаров нет!")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        opened_.clear();
        card->openDocument(c.d);
        ASSERT_EQ(opened_.size(), 1u);
        EXPECT_EQ(opened_[0].formClass, QString::fromLatin1(c.form));
        // 5 tells the window to list the documents of the open inspection. The card's own context,
        // 10, must be back once the window has closed, or the card would go on in the wrong one.
        EXPECT_EQ(opened_[0].tag, 5);
        const QVariantMap& o = opened_[0].ctx.options;
        EXPECT_EQ(o.value(kDataset).toString(), QString::fromLatin1(c.dataset));
        // The window is to start on the last document, and "askShared" has it offer a new record
        // when there is none.
        EXPECT_TRUE(o.value(kLastRow).toBool());
        EXPECT_EQ(o.value(kEmpty).toString(), QStringLiteral("askShared"));
        EXPECT_EQ(o.value(kEmptyText).toString(), c.emptyText);
        EXPECT_EQ(o.value(inspections::card_option::kUniProverka).toInt(), 201);
        EXPECT_EQ(o.value(inspections::card_option::kIdRaion).toInt(), kRaion);
        EXPECT_TRUE(o.value(inspections::card_option::kInspectionCard).toBool());
        EXPECT_EQ(Global.Tag, 10);
    }
    EXPECT_EQ(spravki(), QStringList());

    // Commission and experts name their owner; the object card gets context 15.
    opened_.clear();
    card->openCommission();
    card->openExperts();
    card->openObjectCard();
    ASSERT_EQ(opened_.size(), 3u);
    // The commission tables hold people for several kinds of owner, told apart by table name, so
    // the window needs PROV_OB as well as the inspection's key.
    EXPECT_EQ(opened_[0].ctx.options.value(inspections::card_option::kOwner).toString(), QStringLiteral("PROV_OB"));
    EXPECT_EQ(opened_[1].formClass, QStringLiteral("TForm1_commission_expert"));
    EXPECT_EQ(opened_[2].formClass, QStringLiteral("TKOD_FORM"));
    EXPECT_EQ(opened_[2].tag, 15);
    EXPECT_EQ(Global.Tag, 10);
}

TEST_F(Documents, MissingOrderDataOpensNothing)
{
    // Everything but the number is filled in, so the message may name just that one item.
    Seed s;
    s.uni = 202;
    s.nomGod = 2014;
    s.datVines = QDate(2014, 3, 3);
    s.datBeg = QDate(2014, 3, 7);
    s.famVines = QStringLiteral("Петренко А.В.");
    seed(s);
    auto card = fromObjectCard(1, 1);
    card->openDocument(Document::Prescriptions);
    EXPECT_TRUE(opened_.empty());
    EXPECT_EQ(spravki(), QStringList{QStringLiteral("Прежде чем создать документ введите: номер распоряжения.")});
}

TEST_F(Documents, AnActWaitsWhileTheInspectionIsCancelledAndUnfinished)
{
    seedComplete(203);
    // Cancelled on 5 March with a reason and without an end date: the one combination in which the
    // card refuses an act.
    exec(QStringLiteral("update PROV_OB set DAT_OTKAZ=:D, MOTIVE_OTKAZ=40 where UNI=203"), {{"D", QDate(2014, 3, 5)}});
    auto card = fromObjectCard(1, 1);
    card->openDocument(Document::Act);
    EXPECT_TRUE(opened_.empty());
    EXPECT_EQ(spravki(), QStringList{QStringLiteral("Прежде чем создать акт удалите дату отмены проверки!")});
    // Finished inspections show their acts.
    exec(QStringLiteral("update PROV_OB set DAT_F=:D where UNI=203"), {{"D", QDate(2014, 3, 11)}});
    // The end date was written by SQL behind the dataset's back, so the list is read again before
    // the card can see it. The cancellation is still stored, but an end date now lets the act
    // open.
    card->RANGE_ZAP();
    card->openDocument(Document::Act);
    ASSERT_EQ(opened_.size(), 1u);
}

TEST_F(Documents, AControlInspectionFirstAsksForTheControlledPrescriptionsFigures)
{
    // The prescription has its count of points, KOL_M 4, but no KOL_NV yet. That gap is what stops
    // the act below.
    exec(QStringLiteral("insert into OB_PREDP (ID_RAION, UNI, COD_IDENT, BLANC_NOM, DAT, KOL_M) "
                        "values (:R, 701, :C, '5/1/1', :D, 4)"),
         {{"R", kRaion}, {"C", kSchool}, {"D", QDate(2013, 10, 4)}});
    // Kind 2 with a prescription attached is a control inspection of that prescription.
    seedComplete(204, 2, 701);
    auto card = fromObjectCard(1, 2);
    EXPECT_TRUE(card->pointCountVisible());
    card->openDocument(Document::Act);
    ASSERT_EQ(opened_.size(), 1u);
    // The act button opens the prescription's window instead, under context 6 and with the key
    // 701, so that the missing figures can be entered. If there were nothing to show, that window
    // is to close rather than offer a new prescription.
    EXPECT_EQ(opened_[0].formClass, QStringLiteral("TPREDP_form"));
    EXPECT_EQ(opened_[0].tag, 6);
    EXPECT_EQ(opened_[0].ctx.options.value(inspections::card_option::kUniPredp).toInt(), 701);
    EXPECT_EQ(opened_[0].ctx.options.value(launch_option::kEmpty).toString(), QStringLiteral("close"));
    ASSERT_EQ(spravki().size(), 1);
    EXPECT_TRUE(spravki()[0].startsWith(QStringLiteral("Не введены данные по контроллируемому предписанию.")));

    // With the figures entered the act opens.
    exec(QStringLiteral("update OB_PREDP set KOL_NV=1 where UNI=701"));
    // The figure was written by SQL, so the card's copy of the prescription has to be refreshed
    // before the same button opens the act.
    card->controlled().refresh();
    opened_.clear();
    card->openDocument(Document::Act);
    ASSERT_EQ(opened_.size(), 1u);
    EXPECT_EQ(opened_[0].formClass, QStringLiteral("TACT_FORM"));
}

TEST_F(Documents, PrescriptionControlNeedsAChosenPrescription)
{
    // A control inspection whose prescription has not been chosen: the order data is complete, so
    // the refusal comes from the missing prescription alone.
    seedComplete(205, 2);
    auto card = fromObjectCard(1, 2);
    card->openDocument(Document::PrescriptionControl);
    EXPECT_TRUE(opened_.empty());
    EXPECT_EQ(spravki(), QStringList{QStringLiteral("Выберите предписания для контроля")});
}

TEST_F(Documents, AFireInquiryNeedsOnlyItsStart)
{
    auto card = fromObjectCard(1, 4);
    // NEW_ZAP() gives an inquiry a start and an end but no issue date or number. The check for
    // kind 8 asks for the start alone, so the fire window opens.
    card->NEW_ZAP();
    card->openDocument(Document::Fire);
    ASSERT_EQ(opened_.size(), 1u);
    EXPECT_EQ(opened_[0].formClass, QStringLiteral("TPOG_Form"));
}

TEST_F(InspectionCard, TheActButtonMakesTheFirstActOfTheInspectionInTheActsWindow)
{
    inspections::registerActWindows();
    // The real windows are registered here without stub(), so their names are added by hand for
    // TearDown() to unregister.
    registered_ << QStringLiteral("TACT_FORM") << QStringLiteral("TPREDP_form");
    seedComplete(206);
    auto card = fromObjectCard(1, 1);
    messages().answers = {true};
    int tag = 0;
    // The script runs while the acts window is open, the one moment at which its context can be
    // read. It enters nothing, so the act counted below comes from the answer "yes" alone.
    messages().dialogs.push_back([&](QDialog*) {
        tag = Global.Tag;
        return int(QDialog::Accepted);
    });
    card->openDocument(Document::Act);
    EXPECT_EQ(messages().texts(ui::MessageKind::Question),
              QStringList{QStringLiteral("По данной проверке актов нет. \rВвести новую запись?")});
    EXPECT_EQ(tag, 5);
    EXPECT_EQ(Global.Tag, 10);
    EXPECT_EQ(count(QStringLiteral("select count(*) from OB_ACT where ID_RAION=:R and UNI_PROVERKA=206"),
                    {{"R", kRaion}}),
              1);
}

// ---------------------------------------------------------------- dates and numbers

TEST_F(InspectionCard, MovingTheIssueDateToAnotherYearTakesANumberOfThatYear)
{
    seedDecemberOrder(210);
    auto card = fromObjectCard(1, 1);
    prov().edit();
    // The date is set in an edit that isn't posted: orderDatesLeft() has to store the row itself,
    // as it does when the user leaves the box.
    prov().field(QStringLiteral("DAT_VINES")) = QDate(2014, 1, 10);
    card->orderDatesLeft();
    EXPECT_FALSE(prov().editing());
    EXPECT_EQ(stored(210, "NOM_GOD").toInt(), 2014);
    // The department's counter for 2014 stood at 7, so the order moves from 5 of 2013 to 8 of
    // 2014. Year and number change together.
    EXPECT_EQ(stored(210, "NOM").toInt(), 8);
    EXPECT_EQ(spravki(), QStringList{QStringLiteral(
                             "Год проверки был изменен. Номер распоряжения изменен в соответствии с нумерацией 2014 года")});

    // Leaving the date again changes nothing.
    card->orderDatesLeft();
    // The year now agrees with the issue date, so a second call takes no further number and gives
    // no second message.
    EXPECT_EQ(stored(210, "NOM").toInt(), 8);
    EXPECT_EQ(spravki().size(), 1);
}

TEST_F(InspectionCard, TheDatesCompleteEachOtherAndAMissingNumberIsTaken)
{
    Seed s;
    s.uni = 211;
    s.nomGod = 2014;
    s.datBeg = QDate(2014, 2, 4);
    seed(s);
    auto card = fromObjectCard(1, 1);
    card->orderDatesLeft();
    // The empty issue date is copied from the start. No counter exists for 2014 in this database,
    // so the number taken is 1.
    EXPECT_EQ(stored(211, "DAT_VINES").toDate(), QDate(2014, 2, 4));
    EXPECT_EQ(stored(211, "NOM").toInt(), 1);
    EXPECT_EQ(spravki(), QStringList()); // the year did not change

    prov().edit();
    // The other direction: with the start cleared and posted, it is filled again from the issue
    // date.
    prov().field(QStringLiteral("DAT_BEG")).clear();
    prov().post();
    card->orderDatesLeft();
    EXPECT_EQ(stored(211, "DAT_BEG").toDate(), QDate(2014, 2, 4));
}

TEST_F(InspectionCard, AFailedNumberLeavesTheYearAndTheNumberAsTheyWere)
{
    // The same order as in seedDecemberOrder(), but without a counter for 2014, because numbering
    // is about to be blocked altogether.
    Seed s;
    s.uni = 212;
    s.nom = 5;
    s.nomGod = 2013;
    s.datVines = QDate(2013, 12, 20);
    s.datBeg = QDate(2013, 12, 23);
    seed(s);
    execRaw(QStringLiteral("create exception NO_NUMBERS 'numbering is closed'"));
    execRaw(QStringLiteral("create trigger SERIAL_NOM_CLOSED for SERIAL_NOM before insert or update as "
                           "begin exception NO_NUMBERS; end"));
    auto card = fromObjectCard(1, 1);
    prov().edit();
    prov().field(QStringLiteral("DAT_VINES")) = QDate(2014, 1, 10);
    // The error reaches the caller after the typed date has been stored. The year and number must
    // stay the old pair, 5 of 2013, since a new year with the old number would clash with that
    // year's series.
    EXPECT_THROW(card->orderDatesLeft(), db::Error);
    EXPECT_EQ(stored(212, "DAT_VINES").toDate(), QDate(2014, 1, 10)); // the date itself is kept
    EXPECT_EQ(stored(212, "NOM_GOD").toInt(), 2013);
    EXPECT_EQ(stored(212, "NOM").toInt(), 5);
    EXPECT_EQ(spravki(), QStringList());
}

TEST_F(InspectionCard, ADuplicateNumberAndTooManyWorkingDaysAreWarnedAbout)
{
    for (const int uni : {213, 214}) {
        Seed s;
        s.uni = uni;
        // Gives 213 the number 13 and 214 the number 14, so the card opens on 214.
        s.nom = uni - 200;
        s.nomGod = 2014;
        seed(s);
    }
    auto card = fromObjectCard(1, 1);
    ASSERT_EQ(field("UNI").toInt(), 214);
    // The check must not count the row itself: 14 is in use, but by this very inspection.
    card->numberLeft();
    EXPECT_EQ(spravki(), QStringList());
    prov().edit();
    // 13 belongs to inspection 213 of the same year. The card warns but keeps what was typed, and
    // correcting it is left to the user.
    prov().field(QStringLiteral("NOM")) = 13;
    card->numberLeft();
    EXPECT_EQ(stored(214, "NOM").toInt(), 13); // kept
    EXPECT_EQ(spravki(), QStringList{QStringLiteral(
                             "Такой номер распоряжения уже есть. Измените номер или пересоздайте распоряжение!")});
    prov().edit();
    // The same rule for the working days: 21 is stored as typed, and the message only refers to
    // the regulations.
    prov().field(QStringLiteral("KOL_D")) = 21;
    card->workingDaysLeft();
    EXPECT_EQ(stored(214, "KOL_D").toInt(), 21);
    ASSERT_EQ(spravki().size(), 2);
    EXPECT_TRUE(spravki()[1].startsWith(QStringLiteral("В соответствии с регламентом")));
}

// The plan date typed by hand: nothing reaches the inspection before the
// text is a whole date and the box is left; a date that does not exist is
// refused by the caption's name and stays to be mended; "Выход" does
// nothing meanwhile; Esc brings the stored date back.
TEST_F(InspectionCard, ThePlanDateTypedByHandIsStoredOnlyWhole)
{
    Seed s;
    s.uni = 215;
    s.nomGod = 2026;
    seed(s);
    exec(QStringLiteral("update PROV_OB set DAT_P=:P where UNI=215"), {{"P", QDate(2026, 12, 12)}});
    openObject(1);
    Global.Tag = 10;
    Global.ID_PR_OB = 1;
    Global.typ_nadzor = 1;
    // The form takes its context from the globals in FormCreate(), not in the constructor, so that
    // call has to follow the settings above.
    TPR_OB_FORM form;
    form.FormCreate();
    form.show();
    form.activateWindow();
    // Key presses and the check on leaving a box depend on keyboard focus, which a window that
    // isn't active doesn't give.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    ASSERT_EQ(field("UNI").toInt(), 215);
    // The card opens locked, and typing would have no effect before this button releases the
    // editors.
    QTest::mouseClick(form.BitBtnEdit, Qt::LeftButton);
    ui::DateEdit* date = form.DBDateDAT_P;
    ASSERT_FALSE(date->isReadOnly());
    ASSERT_EQ(date->text(), QStringLiteral("12.12.2026"));

    date->setFocus();
    // Puts the cursor before the first digit, so that the eight digits overwrite the date from its
    // start and give 31.02.2024.
    QTest::keyClick(date, Qt::Key_Home);
    for (QChar ch : QStringLiteral("31022024")) {
        QTest::keyClicks(date, QString(ch));
        ASSERT_EQ(field("DAT_P").toDate(), QDate(2026, 12, 12)); // nothing half typed reaches the row
    }
    // Leaving the box is what checks the text. The events are processed next so that whatever the
    // refusal puts off, such as the return of the focus, has happened before the checks.
    QTest::keyClick(date, Qt::Key_Tab);
    QCoreApplication::processEvents();
    const QStringList errors = messages().texts(ui::MessageKind::Error);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith(QStringLiteral("Поле «Дата по плану»: «31.02.2024» не является датой")))
        << errors[0].toStdString();
    EXPECT_EQ(field("DAT_P").toDate(), QDate(2026, 12, 12));
    EXPECT_EQ(date->text(), QStringLiteral("31.02.2024"));
    // The focus is back in the box with the wrong text still there, so the user can mend it
    // without typing it all again.
    EXPECT_EQ(QApplication::focusWidget(), date);

    // "Выход" waits for the date to be mended.
    QTest::mouseClick(form.BitBtnExit, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_TRUE(form.isVisible());
    // Still the one error from leaving the box: the click on "Выход" must not report the same text
    // a second time.
    EXPECT_EQ(messages().texts(ui::MessageKind::Error).size(), 1);
    EXPECT_EQ(stored(215, "DAT_P").toDate(), QDate(2026, 12, 12));

    // Esc drops the typed text; then "Выход" closes, storing nothing new.
    QTest::keyClick(date, Qt::Key_Escape);
    // Esc is used up by the box, which shows the stored date again; the window itself must stay
    // open.
    EXPECT_EQ(date->text(), QStringLiteral("12.12.2026"));
    EXPECT_TRUE(form.isVisible());
    QTest::mouseClick(form.BitBtnExit, Qt::LeftButton);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(stored(215, "DAT_P").toDate(), QDate(2026, 12, 12));
}

// ---------------------------------------------------------------- cancellation

TEST_F(InspectionCard, CancellationDateAndReasonGoTogether)
{
    using inspections::CancelStep;
    const QDate d(2014, 3, 5);
    const QString reasonGone = QStringLiteral("Причина отмены была удалена т.к. не была выбрана дата отмены!");
    // The first three values are put into an edited row, then one of the two handlers is called.
    // The rest is what must remain: the message, which of the pair is kept, and where the card
    // asks for the focus.
    struct Case {
        const char* name;
        QVariant finished, date, reason;
        // Chooses the handler: true leaves the date box, false leaves the reason box.
        bool leaveDate;
        // Passed when the reason is left: tells the card that the focus has gone to the date box.
        bool dateFocused;
        QString message;
        bool dateKept, reasonKept;
        CancelStep step;
    };
    // Half a pair is dropped, with two exceptions in which the user is still on the way to the
    // other half. A date without a reason sends the focus to the reason box, and a reason left for
    // the date box is kept. A finished inspection refuses the cancellation outright and loses both
    // values.
    const Case cases[] = {
        {"finished: the date is refused", QDate(2014, 3, 11), d, 40, true, false,
         QStringLiteral("Сначала удалите акт проверки и потом введите дату отмены!"), false, false, CancelStep::Done},
        {"a date without reason asks for it", {}, d, {}, true, false, {}, true, false, CancelStep::FocusReason},
        {"a reason without date", {}, {}, 41, true, false, reasonGone, false, false, CancelStep::Done},
        {"leaving the reason without date", {}, {}, 41, false, false, reasonGone, false, false, CancelStep::Done},
        {"leaving the reason for the date", {}, {}, 41, false, true, {}, false, true, CancelStep::Done},
        {"leaving a date without reason", {}, d, {}, false, false,
         QStringLiteral("Дата отмены была удалена т.к. не была выбрана причина отмены!"), false, false,
         CancelStep::Done},
        {"both", {}, d, 45, false, false, {}, true, true, CancelStep::Done},
    };
    int uni = 220;
    // Inspections 221 to 227 pile up in the list. The number grows with the key, so the new one is
    // the last row, where the card opens.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages().said.clear();
        Seed s;
        s.uni = ++uni;
        s.nom = uni;
        s.nomGod = 2014;
        s.datF = c.finished;
        seed(s);
        auto card = fromObjectCard(1, 1);
        ASSERT_EQ(field("UNI").toInt(), uni);
        prov().edit();
        prov().field(QStringLiteral("DAT_OTKAZ")) = c.date;
        prov().field(QStringLiteral("MOTIVE_OTKAZ")) = c.reason;
        // The handler for the reason returns nothing, so its cases keep this starting value and
        // expect Done.
        CancelStep step = CancelStep::Done;
        if (c.leaveDate)
            step = card->cancellationDateLeft();
        else
            card->cancellationReasonLeft(c.dateFocused);
        EXPECT_EQ(step, c.step);
        EXPECT_EQ(spravki(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
        // Settles an edit that the handler left open, so that stored() reads the final state of
        // the row.
        prov().checkBrowse();
        EXPECT_EQ(stored(uni, "DAT_OTKAZ").isNull(), !c.dateKept);
        EXPECT_EQ(stored(uni, "MOTIVE_OTKAZ").isNull(), !c.reasonKept);
        card->closeCard();
    }
}

// ---------------------------------------------------------------- deletion

TEST_F(InspectionCard, AnInspectionWithDocumentsIsKept)
{
    seedComplete(230);
    exec(QStringLiteral("insert into OB_ACT (ID_RAION, UNI, UNI_PROVERKA) values (:R, 1, 230)"), {{"R", kRaion}});
    // Two prescriptions beside one act show that the message gives a count for each kind of
    // document.
    for (const int u : {1, 2})
        exec(QStringLiteral("insert into OB_PREDP (ID_RAION, UNI, UNI_PROVERKA) values (:R, :U, 230)"),
             {{"R", kRaion}, {"U", u}});
    auto card = fromObjectCard(1, 1);
    EXPECT_FALSE(card->deleteInspection());
    EXPECT_EQ(spravki(), QStringList{QStringLiteral("С вашей проверкой связано: Актов - 1; Предписаний - 2; Необходимо "
                                                    "удалить все связанные документы и затем проверку по объекту!")});
    // Documents are looked for before the user is asked, so nobody confirms a deletion that is
    // then refused.
    EXPECT_TRUE(messages().texts(ui::MessageKind::Question).isEmpty());
    EXPECT_EQ(count(QStringLiteral("select count(*) from PROV_OB where UNI=230")), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from OB_PROV_TO_OBJCT where UNI_PROVERKA=230")), 1);
}

TEST_F(InspectionCard, EveryKindOfDocumentKeepsTheInspection)
{
    struct Case {
        const char* insert;
        const char* label;
    };
    // The two rows in OB_PRED show that one table counts under two labels: COD_P 1 is a
    // "Представление" and COD_P 30 an information letter. OB_POVOD has its key in COD, not UNI.
    const Case cases[] = {
        {"insert into AGIT_RAB (ID_RAION, UNI, UNI_PROVERKA) values (:R, 1, :P)", " Агит. работа - 1;"},
        {"insert into OB_ADMPR (ID_RAION, UNI, UNI_PROVERKA) values (:R, 1, :P)", " Протоколов - 1;"},
        {"insert into OB_PRED (ID_RAION, UNI, UNI_PROVERKA, COD_P) values (:R, 1, :P, 1)", " Представлений - 1;"},
        {"insert into OB_PRED (ID_RAION, UNI, UNI_PROVERKA, COD_P) values (:R, 2, :P, 30)", " Инф. писем - 1;"},
        {"insert into POG_OBG (ID_RAION, UNI, UNI_PROVERKA) values (:R, 1, :P)", " Пожаров - 1;"},
        {"insert into OB_POVOD (ID_RAION, COD, UNI_PROVERKA) values (:R, 1, :P)", " Поводов к адм. делам - 1;"},
        {"insert into OB_GALOB (ID_RAION, UNI, UNI_PROVERKA) values (:R, 1, :P)", " Жалоб - 1;"},
        {"insert into OB_PROST (ID_RAION, UNI, UNI_PROVERKA) values (:R, 1, :P)",
         " Приостановлений деятельности - 1;"},
        {"insert into OB_GAR_P (ID_RAION, UNI, UNI_PROVERKA) values (:R, 1, :P)", " Гарантийных писем - 1;"},
    };
    int uni = 240;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        messages().said.clear();
        // Earlier inspections stay in the database with their documents, so a count of 1 also
        // shows that only the current inspection's documents are counted.
        seedComplete(++uni);
        exec(QString::fromLatin1(c.insert), {{"R", kRaion}, {"P", uni}});
        auto card = fromObjectCard(1, 1);
        ASSERT_EQ(field("UNI").toInt(), uni);
        EXPECT_FALSE(card->deleteInspection());
        ASSERT_EQ(spravki().size(), 1);
        // The label is compared with its leading space and count. It is read as UTF-8 because it
        // is Cyrillic, unlike the plain ASCII statement.
        EXPECT_TRUE(spravki()[0].contains(QString::fromUtf8(c.label))) << spravki()[0].toStdString();
        EXPECT_EQ(count(QStringLiteral("select count(*) from PROV_OB where UNI=:U"), {{"U", uni}}), 1);
        card->closeCard();
    }
}

TEST_F(InspectionCard, DeletingTakesTheObjectsListAndTheCommissionAlong)
{
    seedComplete(250);
    seedComplete(251);
    // A second object gives the inspection two rows in its object list, and both must go with it.
    link(251, kSchoolPart, 9900);
    // Adds a person to one of the commission tables. The owner is a pair, table name and key,
    // because different owners may have the same number.
    auto insertPerson = [&](const char* table, int uni, const char* owner, int ownerUni) {
        exec(QStringLiteral("insert into ") + QString::fromLatin1(table) +
                 QStringLiteral(" (ID_RAION, UNI, TABLE_FILT, UNI_FILT, FAM) values (:R, :U, :T, :F, 'Иванов')"),
             {{"R", kRaion}, {"U", uni}, {"T", QString::fromLatin1(owner)}, {"F", ownerUni}});
    };
    insertPerson("COMMISSION_INSPEK", 1, "PROV_OB", 251);
    insertPerson("COMMISSION_INSPEK", 2, "PROV_OB", 251);
    insertPerson("COMMISSION_EXPERT", 1, "PROV_OB", 251);
    insertPerson("COMMISSION_EXPERT", 2, "OB_NOR", 251); // a risk assessment's expert with the same number
    auto card = fromObjectCard(1, 1);
    ASSERT_EQ(field("UNI").toInt(), 251);

    // Refusing the question leaves everything in place and is not an error.
    messages().answers = {false};
    EXPECT_FALSE(card->deleteInspection());
    EXPECT_EQ(count(QStringLiteral("select count(*) from PROV_OB where UNI=251")), 1);

    messages().answers = {true};
    // The result tells the window whether to close: false while inspections remain, even though
    // the deletion succeeded, and true once the list is empty.
    EXPECT_FALSE(card->deleteInspection()); // 250 is left
    EXPECT_EQ(messages().texts(ui::MessageKind::Question),
              (QStringList{QStringLiteral("Удалить запись?"), QStringLiteral("Удалить запись?")}));
    EXPECT_EQ(count(QStringLiteral("select count(*) from PROV_OB where UNI=251")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from OB_PROV_TO_OBJCT where UNI_PROVERKA=251")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from COMMISSION_INSPEK")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from COMMISSION_EXPERT where TABLE_FILT='PROV_OB'")), 0);
    // The expert of the risk assessment has the same owner number, 251, and survives because the
    // deletion also compares the owner's table.
    EXPECT_EQ(count(QStringLiteral("select count(*) from COMMISSION_EXPERT where TABLE_FILT='OB_NOR'")), 1);
    EXPECT_EQ(field("UNI").toInt(), 250);
    EXPECT_EQ(card->objects().recordCount(), 1); // the objects follow the row left

    messages().answers = {true};
    EXPECT_TRUE(card->deleteInspection()); // the last one: the card closes
    EXPECT_EQ(count(QStringLiteral("select count(*) from PROV_OB")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from OB_PROV_TO_OBJCT")), 0);

    // On an empty list there is nothing to ask about: a message is given and the result is false
    // again.
    EXPECT_FALSE(card->deleteInspection());
    EXPECT_EQ(spravki().last(), QStringLiteral("Нет данных для удаления!"));
}

TEST_F(InspectionCard, ADeletionThatFailsHalfWayChangesNothing)
{
    seedComplete(260);
    exec(QStringLiteral("insert into COMMISSION_INSPEK (ID_RAION, UNI, TABLE_FILT, UNI_FILT, FAM) "
                        "values (:R, 1, 'PROV_OB', 260, 'Иванов')"),
         {{"R", kRaion}});
    execRaw(QStringLiteral("create exception KEEP_COMMISSION 'commission is kept'"));
    // Blocks one of the linked deletions, so the operation fails part of the way through.
    execRaw(QStringLiteral("create trigger COMMISSION_KEPT for COMMISSION_INSPEK before delete as "
                           "begin exception KEEP_COMMISSION; end"));
    auto card = fromObjectCard(1, 1);
    messages().answers = {true};
    EXPECT_THROW(card->deleteInspection(), db::Error);
    // Inspection, object row and commission must all still be there, whichever of them had been
    // deleted before the failure. The list keeps its row and its position too.
    EXPECT_EQ(count(QStringLiteral("select count(*) from PROV_OB where UNI=260")), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from OB_PROV_TO_OBJCT where UNI_PROVERKA=260")), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from COMMISSION_INSPEK")), 1);
    EXPECT_EQ(prov().recordCount(), 1);
    EXPECT_EQ(field("UNI").toInt(), 260);
    // Later writes are not caught in a transaction left open.
    prov().edit();
    prov().field(QStringLiteral("SOVMESTNO")) = QStringLiteral("после ошибки");
    prov().post();
    // stored() finds the value only if the write went through in the ordinary way after the failed
    // deletion.
    EXPECT_EQ(stored(260, "SOVMESTNO").toString(), QStringLiteral("после ошибки"));
}

// ---------------------------------------------------------------- other commands

TEST_F(InspectionCard, TheIssuerPickerOffersOnlyTheSigners)
{
    seedComplete(270);
    // Clears the issuer set by seedComplete(), so a name found later must come from the picker.
    exec(QStringLiteral("update PROV_OB set FAM_VINES=null where UNI=270"));
    auto card = fromObjectCard(1, 1);
    int rowsOffered = 0;
    // Runs while the picker is open, which is when the list of people is narrowed to the signers.
    // The cast relies on the picker being the one dialog that chooseIssuer() opens here.
    messages().dialogs.push_back([&](QDialog* d) {
        db::Dataset& fio = dm_->FIO();
        rowsOffered = fio.recordCount();
        EXPECT_TRUE(fio.locate(QStringLiteral("FAM"), QStringLiteral("Ковалев")));
        static_cast<TW_INS_FORM*>(d)->choose();
        return int(QDialog::Accepted);
    });
    card->chooseIssuer();
    EXPECT_EQ(rowsOffered, 2);
    EXPECT_EQ(stored(270, "FAM_VINES").toString(), QStringLiteral("Ковалев С.Н."));
    // The mark on the shared list of people is back at 0, so the next user of the list doesn't
    // find the picker's state.
    EXPECT_EQ(dm_->FIO().tag, 0);

    // One signer: taken without a dialog.
    exec(QStringLiteral("update FIO set PODPIS='N' where FAM='Ковалев'"));
    card->chooseIssuer();
    EXPECT_EQ(stored(270, "FAM_VINES").toString(), QStringLiteral("Петренко А.В."));
    // Still the single dialog from the first call. The second call replaced Ковалев by the one
    // signer left without showing the picker.
    EXPECT_EQ(messages().texts(ui::MessageKind::Exec).size(), 1);
}

TEST_F(InspectionCard, TheOrderIsPrintedFromTheDemoBlankWithEveryTokenReplaced)
{
    TDataModule3 dm3(*dm_);
    const QString docs = env_->root() + QStringLiteral("/docs");
    QDir().mkpath(docs);
    Global.Path_save_doc = docs;
    QStringList openedFiles;
    // Takes the place of the desktop: the path of the finished document is recorded and no program
    // is started. The earlier hook is kept so that it can be put back.
    const auto previousOpen = office::setOpenFileHook([&](const QString& path) {
        openedFiles << path;
        return true;
    });
    documents::installFiller();

    auto card = fromObjectCard(1, 1);
    card->NEW_ZAP();
    const int uni = field("UNI").toInt();
    // The row is left in edit on purpose. printOrder() has to post it first, or the document would
    // lack the values typed last.
    prov().edit();
    prov().field(QStringLiteral("FAM_VINES")) = QStringLiteral("Ковалев С.Н.");
    prov().field(QStringLiteral("KOL_HOURS")) = 16;
    prov().field(QStringLiteral("PRIM")) = QStringLiteral("контроль соблюдения требований пожарной безопасности");
    prov().field(QStringLiteral("SOVMESTNO")) = QStringLiteral("Госжилинспекцией края");
    prov().field(QStringLiteral("DATE_PROCURAT")) = kToday;
    prov().field(QStringLiteral("NOM_PROCURAT")) = QStringLiteral("7-15-2014");
    card->printOrder(0);
    EXPECT_FALSE(prov().editing());
    // Both hooks are shared by the whole test program. They are put back before the first ASSERT,
    // which leaves the test at once when it fails and would otherwise hand them on to later tests.
    documents::setFillHook({});
    office::setOpenFileHook(previousOpen);

    ASSERT_EQ(openedFiles.size(), 1) << spravki().join(QLatin1Char('|')).toStdString();
    office::Docx doc;
    QString error;
    ASSERT_TRUE(doc.open(openedFiles[0], &error)) << error.toStdString();
    const QString text = fill_tests::allText(doc);
    // No token may be left in the text, including those whose fields are empty in this order.
    EXPECT_EQ(fill_tests::tokensIn(text), QStringList());
    EXPECT_TRUE(text.contains(QStringLiteral("№ ") + stored(uni, "NOM").toString())) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Госжилинспекцией края")));
    EXPECT_TRUE(text.contains(QStringLiteral("7-15-2014")));
    EXPECT_EQ(Global.blanc_type_doc, QStringLiteral("rasp"));
    EXPECT_EQ(messages().texts(ui::MessageKind::Error), QStringList());
}

TEST_F(InspectionCard, ClosingResetsTheListKindOnce)
{
    seedComplete(280);
    auto card = fromObjectCard(1, 1);
    EXPECT_TRUE(card->closeCard());
    EXPECT_EQ(Global.ID_PR_OB, 0);
    EXPECT_FALSE(prov().isOpen());
    EXPECT_FALSE(card->reasons().isOpen());
    // A second close has nothing left to do: it succeeds again and gives no message, so a caller
    // need not remember whether the card was closed.
    EXPECT_TRUE(card->closeCard());
    EXPECT_EQ(spravki(), QStringList());
}

// ---------------------------------------------------------------- the opener

TEST_F(InspectionCard, TheObjectCardsEmptyListOffersANewInspection)
{
    inspections::registerInspectionCardWindows();
    // Registered without stub(), so the names are noted here for TearDown() to remove.
    registered_ << QStringLiteral("TPR_OB_FORM") << QStringLiteral("TPROV_OT_OBJCT_Form")
                << QStringLiteral("TVID_PROVERKA_Help_form");
    objects::ObjectCardLogic objectCard(*dm_);
    openObject(3);
    // 9 is neither the card's context, 10, nor the starting value, so the checks at the end show
    // that the earlier context was really restored.
    Global.Tag = 9;

    // No: nothing is created and the card is closed unshown.
    messages().answers = {false};
    objectCard.launch(objects::Launcher::Planned, objects::kPageGpn, QStringLiteral("BtnPlanned"));
    EXPECT_EQ(messages().texts(ui::MessageKind::Question),
              QStringList{QStringLiteral("Информация о плановых обследованиях\rна данном объекте ОТСУТСТВУЕТ\rВвести "
                                         "НОВУЮ ЗАПИСЬ ?")});
    // No dialog was run at all: the question is asked after the card has opened its empty list but
    // before the window is shown.
    EXPECT_TRUE(messages().texts(ui::MessageKind::Exec).isEmpty());
    EXPECT_EQ(count(QStringLiteral("select count(*) from PROV_OB")), 0);
    EXPECT_FALSE(prov().isOpen());
    EXPECT_EQ(Global.ID_PR_OB, 0);
    EXPECT_EQ(Global.Tag, 9);

    // Yes: a planned inspection of the kindergarten, shown under the list's caption.
    messages().said.clear();
    messages().answers = {true};
    QString caption;
    int rows = 0;
    int tag = 0;
    // Takes the caption, the rows and the context while the window is open, as they are reset once
    // it has closed. reject() closes the window as a user would, and the return value reports the
    // same result.
    messages().dialogs.push_back([&](QDialog* d) {
        caption = d->windowTitle();
        rows = prov().recordCount();
        tag = Global.Tag;
        d->reject();
        return int(QDialog::Rejected);
    });
    objectCard.launch(objects::Launcher::Planned, objects::kPageGpn, QStringLiteral("BtnPlanned"));
    EXPECT_EQ(caption, QStringLiteral("Плановые обследования в области ГПН"));
    EXPECT_EQ(rows, 1);
    EXPECT_EQ(tag, 10);
    EXPECT_EQ(count(QStringLiteral("select count(*) from PROV_OB where COD_IDENT=:C and TIP_P=1 and TYP_NADZOR=1"),
                    {{"C", kKindergarten}}),
              1);
    // The list kind, the context and the supervision are all put back, so the next window doesn't
    // inherit those of the card.
    EXPECT_EQ(Global.ID_PR_OB, 0); // the card closed
    EXPECT_EQ(Global.Tag, 9);
    EXPECT_EQ(Global.typ_nadzor, 0);
}

// ---------------------------------------------------------------- the window

class CardWindow : public InspectionCard {
protected:
    // Lets the views lay out and fetch their rows as the event loop would.
    static void settle()
    {
        // A fixed number of short rounds, because events handled in one round may post new ones
        // for the next.
        for (int i = 0; i < 10; ++i)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
};

TEST_F(CardWindow, TheCardOpensLockedAndItsPanelsFollowTheKind)
{
    // Four inspections of different kinds: 290 planned, 291 a fire, 292 a control and 293 another
    // unscheduled one. Moving between them shows which panels belong to which kind.
    seedComplete(290);
    Seed fire;
    fire.uni = 291;
    fire.tipP = 8;
    fire.nomGod = 2014;
    fire.datBeg = QDate(2014, 5, 2);
    seed(fire);
    seedComplete(292, 2);
    seedComplete(293, 33);
    exec(QStringLiteral("update PROV_OB set NOM=1 where UNI=293")); // the card opens on the last row, 292
    openObject(1);
    Global.Tag = 10;
    Global.ID_PR_OB = 0; // every kind
    Global.typ_nadzor = 1;
    TPR_OB_FORM form;
    form.FormCreate();
    ASSERT_EQ(prov().recordCount(), 4);

    // Locked: editors read-only, the buttons off, "Редактировать" on.
    EXPECT_FALSE(form.editingEnabled());
    // The lock works in two ways: text editors become read-only and can still be read and copied
    // from, while lists and command buttons are disabled.
    EXPECT_TRUE(form.DBEditNOM->isReadOnly());
    EXPECT_FALSE(form.DBLookupComboBoxTIP_P->isEnabled());
    EXPECT_FALSE(form.BitBtnDelete->isEnabled());
    EXPECT_TRUE(form.BitBtnEdit->isEnabled());
    EXPECT_TRUE(form.DBCheckBoxNTO->isEnabled());
    EXPECT_TRUE(form.BitBtnNew->isEnabled());
    // The form isn't shown in this test, and in Qt isVisible() is false for children of a hidden
    // window. shown() is asked instead, as it tells what the card has decided for the control.
    EXPECT_FALSE(TPR_OB_FORM::shown(form.BitBtnObjectCard));
    form.BitBtnEditClick();
    EXPECT_FALSE(form.DBEditNOM->isReadOnly());
    EXPECT_TRUE(form.BitBtnDelete->isEnabled());
    EXPECT_TRUE(form.DBDateDAT_F->isReadOnly()); // never typed

    // ASSERT_TRUE returns from the function it stands in, so the lambda must return nothing. A
    // failed search ends this call but not the test.
    auto show = [&](int uni) {
        ASSERT_TRUE(prov().locate(QStringLiteral("UNI"), uni));
    };
    show(291); // fire
    // An inquiry has no number, issuer, cancellation or control, so those panels disappear and the
    // button to the fire takes its place in the bar.
    EXPECT_FALSE(TPR_OB_FORM::shown(form.PanelNom));
    EXPECT_FALSE(TPR_OB_FORM::shown(form.PanelVines));
    EXPECT_FALSE(TPR_OB_FORM::shown(form.GroupBoxCancel));
    EXPECT_FALSE(TPR_OB_FORM::shown(form.GroupBoxControl));
    EXPECT_TRUE(TPR_OB_FORM::shown(form.BitBtnFire));
    EXPECT_TRUE(TPR_OB_FORM::shown(form.PanelHead));
    EXPECT_FALSE(TPR_OB_FORM::shown(form.BitBtnKinds));
    show(292); // control of a prescription
    EXPECT_TRUE(TPR_OB_FORM::shown(form.PanelNom));
    EXPECT_TRUE(TPR_OB_FORM::shown(form.GroupBoxControl));
    EXPECT_FALSE(TPR_OB_FORM::shown(form.BitBtnFire));
    show(293); // other unscheduled: the kinds reference appears...
    EXPECT_FALSE(TPR_OB_FORM::shown(form.GroupBoxControl));
    EXPECT_TRUE(TPR_OB_FORM::shown(form.BitBtnKinds));
    show(290); // ... and stays
    // Once it has appeared, the button isn't hidden again on moving to another kind, unlike the
    // panels above.
    EXPECT_TRUE(TPR_OB_FORM::shown(form.BitBtnKinds));
    EXPECT_EQ(form.DBLookupComboBoxTIP_P->currentText(), QStringLiteral("Плановая"));
    EXPECT_TRUE(form.LabelObject->text().contains(QStringLiteral("СОШ № 47")));

    // "Выход" locks and closes.
    form.BitBtnExitClick();
    // The lock is checked after closing: a card left unlocked must not come back that way.
    EXPECT_FALSE(form.editingEnabled());
    EXPECT_EQ(Global.ID_PR_OB, 0);
}

TEST_F(CardWindow, TheJournalsCardOffersTheObjectCardAndNoNewInspection)
{
    seedComplete(295);
    // The journal's context names the inspection by key, and the test opens no object itself. The
    // object found at the end was therefore opened by the card.
    Global.Tag = 95;
    Global.ppr_result_id_raion = kRaion;
    Global.ppr_result_uni = 295;
    TPR_OB_FORM form;
    form.FormCreate();
    EXPECT_FALSE(form.BitBtnNew->isEnabled());
    EXPECT_TRUE(TPR_OB_FORM::shown(form.BitBtnObjectCard));
    // The object follows the inspection in this context.
    EXPECT_EQ(dm_->OBJ().value(QStringLiteral("COD_IDENT")).toString(), kSchool);
}

TEST_F(CardWindow, Screenshot)
{
    // An order of the school that also covers its second building.
    exec(QStringLiteral("insert into OB_PREDP (ID_RAION, UNI, COD_IDENT, BLANC_NOM, DAT, KOL_M, KOL_NV, DAT_K_P, PROZ) "
                        "values (:R, 701, :C, '5/1/1', :D, 4, 1, :K, 75)"),
         {{"R", kRaion}, {"C", kSchool}, {"D", QDate(2013, 10, 4)}, {"K", QDate(2014, 3, 7)}});
    // 296 is a planned inspection and 297 the control of prescription 701. The numbers 17 and 18
    // set below put 297 last, so the window opens on it.
    seedComplete(296, 1);
    seedComplete(297, 2, 701);
    link(297, kSchoolPart, 9800);
    exec(QStringLiteral("update PROV_OB set NOM=17 where UNI=296"));
    exec(QStringLiteral("update PROV_OB set NOM=18, SOVMESTNO='Госжилинспекцией края', DAT_P=:P, KOL_D=2, "
                        "KOL_HOURS=16, PRIM='Контроль исполнения предписания № 5/1/1 от 04.10.2013', "
                        "DATE_PROCURAT=:Q, NOM_PROCURAT='7-15-2014' where UNI=297"),
         {{"P", QDate(2014, 3, 3)}, {"Q", QDate(2014, 3, 5)}});
    openObject(1);
    Global.Tag = 10;
    Global.ID_PR_OB = 0;
    Global.typ_nadzor = 1;
    TPR_OB_FORM form;
    form.FormCreate();
    form.setWindowTitle(QStringLiteral("Внеплановые по контролю предписания в области ГПН"));
    form.show();
    settle();
    // The school and its second building, which shows that the list follows the current inspection
    // and isn't taken from the single object opened above.
    ASSERT_EQ(form.logic().objects().recordCount(), 2);
    EXPECT_TRUE(TPR_OB_FORM::shown(form.PanelPoints));
    // The figure comes from prescription 701, not from the inspection: the card follows UNI_PREDP
    // to it.
    EXPECT_EQ(form.DBEditKOL_NV->text(), QStringLiteral("1"));
    EXPECT_TRUE(ui::saveScreenshot(&form, env_->root() + QStringLiteral("/inspection_card.png")));
    // Every part of the card fits in the window.
    for (QWidget* w : {static_cast<QWidget*>(form.PanelDocs), form.PanelButtons, form.PanelCard})
        EXPECT_LE(w->geometry().bottom(), form.height()) << w->objectName().toStdString();

    // A fire inquiry: no order panels, "О пожаре" in the bar.
    Seed fire;
    fire.uni = 298;
    fire.tipP = 8;
    fire.nomGod = 2014;
    fire.datBeg = QDate(2014, 5, 2);
    fire.datF = QDate(2014, 5, 2);
    seed(fire);
    // The fire was seeded by SQL while the list was open, so the list must be read again before
    // the row can be found.
    form.logic().RANGE_ZAP();
    ASSERT_TRUE(prov().locate(QStringLiteral("UNI"), 298));
    settle();
    EXPECT_TRUE(TPR_OB_FORM::shown(form.BitBtnFire));
    EXPECT_TRUE(ui::saveScreenshot(&form, env_->root() + QStringLiteral("/inspection_card_fire.png")));
    // Back to the order with two objects, so that the list of objects opened next has something to
    // show.
    ASSERT_TRUE(prov().locate(QStringLiteral("UNI"), 297));

    inspections::TPROV_OT_OBJCT_Form objects(*dm_);
    objects.show();
    settle();
    EXPECT_TRUE(ui::saveScreenshot(&objects, env_->root() + QStringLiteral("/inspection_objects.png")));
    prov().edit();
    // Kind 33 is one for which the card offers the reference of kinds, and the change is posted
    // before that window opens on the current row.
    prov().field(QStringLiteral("TIP_P")) = 33;
    prov().post();
    Global.Tag = 5;
    inspections::TVID_PROVERKA_Help_form kinds(*dm_);
    kinds.show();
    settle();
    EXPECT_TRUE(ui::saveScreenshot(&kinds, env_->root() + QStringLiteral("/inspection_kinds.png")));
}

// ---------------------------------------------------------------- the card followed as a user goes

// The issue date moved into the next year (the order takes a number of that
// year), another field typed, the card left through "Выход" and opened again,
// another save: every value stays in the window and in the database.
class CardSequence : public InspectionCard {
protected:
    // The card from the object card's list of planned inspections, unlocked by "Редактировать".
    std::unique_ptr<TPR_OB_FORM> open()
    {
        // The globals are set again at each opening, because closing the card resets the list
        // kind. The button is looked up by its object name and clicked, so the unlocking goes
        // through the same path as a user's click.
        openObject(1);
        Global.Tag = 10;
        Global.ID_PR_OB = 1;
        Global.typ_nadzor = 1;
        auto form = std::make_unique<TPR_OB_FORM>();
        form->FormCreate();
        form->show();
        form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        form->findChild<QPushButton*>(QStringLiteral("BitBtnEdit"))->click();
        return form;
    }
    // Types into a field and leaves it by Tab, as a user does.
    static void type(QLineEdit* edit, const QString& text)
    {
        // The old text is cleared first and the cursor sent to the start, so that a date box with
        // fixed places is filled from its first digit.
        edit->setFocus();
        edit->selectAll();
        edit->del();
        QTest::keyClick(edit, Qt::Key_Home);
        for (QChar ch : text) { // Cyrillic too, which QTest's key table lacks
            // The event carries the character as its text and no real key code; the editor inserts
            // the text. sendEvent() delivers it at once, so the local event object is safe to use
            // here.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(edit, &press);
        }
        // Tab triggers the card's handling of a field being left, such as taking a number for a
        // new year. Pending events are then processed, so the caller sees the result in the
        // editors.
        QTest::keyClick(edit, Qt::Key_Tab);
        QCoreApplication::processEvents();
    }
    // Clicks "Выход" and requires that the window is gone, since the card may stay open when a
    // field holds something wrong.
    static void leave(TPR_OB_FORM& form)
    {
        form.findChild<QPushButton*>(QStringLiteral("BitBtnExit"))->click();
        EXPECT_FALSE(form.isVisible()) << "the card did not close";
    }
};

TEST_F(CardSequence, ANumberOfTheNewYearAndTheTypedFieldsAreKeptThroughASecondSaveAndAReopen)
{
    // The order is number 5 of 2013 and the counter for 2014 stands at 7, so moving the issue date
    // to January gives number 8.
    seedDecemberOrder(230);
    {
        // The card lives in its own block, so the first window is destroyed before the next one
        // opens and nothing can be carried over in its editors.
        auto card = open();
        type(card->DBDateDAT_VINES, QStringLiteral("10012014"));
        EXPECT_EQ(card->DBDateDAT_VINES->text(), QStringLiteral("10.01.2014"));
        // The number is changed by the card itself while another box is being left, so its editor
        // has to be brought up to date. If it still showed 5, a later save could write the old
        // number back.
        EXPECT_EQ(card->DBEditNOM->text(), QStringLiteral("8")) << "the number of the new year in the card";
        EXPECT_EQ(card->DBEditNOM_GOD->text(), QStringLiteral("2014"));
        EXPECT_EQ(stored(230, "NOM").toInt(), 8);
        EXPECT_EQ(stored(230, "NOM_GOD").toInt(), 2014);

        // Another field changed and saved: the number stays.
        type(card->DBEditNOM_PROCURAT, QStringLiteral("17-п"));
        // Checked after a second save of the same row: writing the prosecutor's number must not
        // bring back the year or number read when the card was opened.
        EXPECT_EQ(card->DBEditNOM->text(), QStringLiteral("8"));
        leave(*card);
    }
    EXPECT_EQ(stored(230, "NOM_PROCURAT").toString(), QStringLiteral("17-п"));
    EXPECT_EQ(stored(230, "NOM").toInt(), 8);
    EXPECT_EQ(stored(230, "DAT_VINES").toDate(), QDate(2014, 1, 10));
    {
        auto card = open();
        // A new window reads the row from the database, so these values prove the storing and not
        // merely what the editors remembered.
        EXPECT_EQ(card->DBEditNOM->text(), QStringLiteral("8"));
        EXPECT_EQ(card->DBEditNOM_GOD->text(), QStringLiteral("2014"));
        EXPECT_EQ(card->DBDateDAT_VINES->text(), QStringLiteral("10.01.2014"));
        EXPECT_EQ(card->DBEditNOM_PROCURAT->text(), QStringLiteral("17-п"));
        // The next save, of another field, writes nothing old over them.
        type(card->DBEditSOVMESTNO, QStringLiteral("ОНД"));
        leave(*card);
    }
    EXPECT_EQ(stored(230, "SOVMESTNO").toString(), QStringLiteral("ОНД"));
    EXPECT_EQ(stored(230, "NOM_PROCURAT").toString(), QStringLiteral("17-п"));
    EXPECT_EQ(stored(230, "NOM").toInt(), 8);
    EXPECT_EQ(stored(230, "NOM_GOD").toInt(), 2014);
    EXPECT_EQ(stored(230, "DAT_VINES").toDate(), QDate(2014, 1, 10));
    // The third opening checks the value typed during the second one together with those of the
    // first.
    auto card = open();
    EXPECT_EQ(card->DBEditSOVMESTNO->text(), QStringLiteral("ОНД"));
    EXPECT_EQ(card->DBEditNOM_PROCURAT->text(), QStringLiteral("17-п"));
    EXPECT_EQ(card->DBEditNOM->text(), QStringLiteral("8"));
    leave(*card);
    // One message over three openings and several saves: the change of year is reported when it
    // happens, and opening or saving the order later doesn't renumber it again.
    EXPECT_EQ(spravki(), QStringList{QStringLiteral(
                             "Год проверки был изменен. Номер распоряжения изменен в соответствии с нумерацией 2014 года")});
    EXPECT_TRUE(messages().texts(ui::MessageKind::Error).isEmpty());
}

} // namespace
