// The object's identity: numbers, kinds, the change of kind with the rows
// that carry the number, KND numbers, the planned-inspection period and the
// deletion rule.
#include "objects/kindpicker.h"
#include "objects/objectcard.h"
#include "objects/objectcardlogic.h"
#include "objects/objectidentity.h"
#include "platform/db/statement.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "platform/settings/inifile.h"
#include "schema/ownership.h"
#include "tests/objects/objfixture.h"
#include "tests/platform/ui/typetext.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <chrono>
#include <future>
#include <memory>
#include <thread>

#include <QSet>

using namespace objtest;
using objects::KindChange;

namespace {

// Pick ids of the demonstration kinds.
constexpr int kPick101 = -(1000 * 1 + 101);  // group 1 has three kinds
// Kinds of a group with several kinds have a negative pick id, minus (1000 * group + kind code):
// -9171 reads back as group 9, kind 171. The thousands carry the group, so a kind code has to stay
// below 1000.
constexpr int kPick171 = -(1000 * 9 + 171);  // group 9
constexpr int kPick272 = -(1000 * 15 + 272); // group 15, apartment houses
// Positive, unlike the others: 13131 is both the group's entry and its single kind, and splits the
// same way into group 13 and kind 131.
constexpr int kPick131 = 1000 * 13 + 131;    // group 13 has one kind

// Fixture for the tests that need the demonstration database. Its helpers query the tables
// directly, so a test can compare what is stored with what the OBJ dataset shows.
class ObjectIdentity : public ObjectsTest {
protected:
    // Reads the number from the table rather than from the dataset, so a value that is set but not
    // yet posted does not count as stored.
    QString codeOf(int objctCod, int raion = kOwn)
    {
        return value(QStringLiteral("select COD_IDENT from OBJCT where ID_RAION=:R and OBJCT_COD=:O"),
                     {{"R", raion}, {"O", objctCod}})
            .toString();
    }
    // A step of 0 reads the generator without advancing it. The tests rely on that to prove that
    // no number was drawn.
    qint64 generator() { return count(QStringLiteral("select gen_id(GEN_OBJCT, 0) from rdb$database")); }
    // Counts the rows of one department that hold the number in the given column. Table and column
    // names cannot be bound as parameters, so they are joined into the text, while the department
    // and the number are bound.
    qint64 carrying(const char* table, const char* column, const QString& code, int raion = kOwn)
    {
        return count(QStringLiteral("select count(*) from ") + QLatin1String(table) + QStringLiteral(" where ID_RAION=:R and ") +
                         QLatin1String(column) + QStringLiteral("=:C"),
                     {{"R", raion}, {"C", code}});
    }
};

// ---------------------------------------------------------------- numbers

TEST(CodIdent, IsTheKindCodeFollowedByTheGeneratorValueAndNeverCut)
{
    // The number is plain concatenation: "101" followed by "4512".
    EXPECT_EQ(objects::composeCodIdent(101, 4512), QStringLiteral("1014512"));
    EXPECT_EQ(objects::composeCodIdent(101, 9999999), QStringLiteral("1019999999")); // exactly ten
    struct Bad {
        int kind;
        qint64 gen;
    };
    // Each pair breaks one rule. 10000000 has eight digits and would make eleven characters with
    // the kind, 123456789012 makes fifteen, 99 and 1000 are not three-digit kind codes, and 0 and
    // -3 are not positive generator values.
    for (const Bad& b : {Bad{101, 10000000}, Bad{101, 123456789012LL}, Bad{99, 5}, Bad{1000, 5}, Bad{101, 0},
                         Bad{101, -3}})
        EXPECT_THROW(objects::composeCodIdent(b.kind, b.gen), db::Error) << b.kind << " " << b.gen;
}

TEST(CodIdent, PickIdsNameKindAndGroup)
{
    // The sign is dropped before splitting: -1101 gives kind 101 and group 1, and the positive
    // 13131 gives 131 and 13.
    EXPECT_EQ(objects::kindCodeOfPick(kPick101), 101);
    EXPECT_EQ(objects::kindGroupOfPick(kPick101), 1);
    EXPECT_EQ(objects::kindCodeOfPick(kPick131), 131);
    EXPECT_EQ(objects::kindGroupOfPick(kPick131), 13);
    // 9000 is a whole multiple of 1000, so no kind code is left over and it stands for the group's
    // heading. -9171 leaves 171 and is a real kind.
    EXPECT_TRUE(objects::isGroupHeaderPick(9000));
    EXPECT_FALSE(objects::isGroupHeaderPick(kPick171));
}

TEST_F(ObjectIdentity, ANewObjectHasItsDefaultsAndGetsItsNumberWithItsKind)
{
    // The object's key is drawn as soon as the row is begun, while its number has to wait for a
    // kind. Until assignKind runs, COD_IDENT stays null.
    const qint64 cod = objects::appendNewObject(dm());
    EXPECT_EQ(cod, 26); // the demonstration data used 1..25
    db::Dataset& obj = dm().OBJ();
    ASSERT_EQ(obj.state(), db::DataSetState::Insert);
    // Checked first, because the comparison on the next line would also hold if both names were
    // empty.
    EXPECT_FALSE(Global.who_rab.isEmpty());
    EXPECT_EQ(obj.field("INSPEK").asString(), Global.who_rab);
    EXPECT_EQ(obj.field("ID_RAION").asInt(), kOwn);
    EXPECT_EQ(obj.field("RANK").asString(), QStringLiteral("1"));
    EXPECT_EQ(obj.field("NADZOR_GPN").asString(), QStringLiteral("Y"));
    EXPECT_EQ(obj.field("NADZOR_GO").asString(), QStringLiteral("N"));
    EXPECT_EQ(obj.field("NADZOR_CHS").asString(), QStringLiteral("N"));
    EXPECT_EQ(obj.field("TIMBERLINE").asString(), QStringLiteral("N"));
    EXPECT_EQ(obj.value("GAZ").toInt(), 0);
    EXPECT_FALSE(obj.value("PODVAL").isNull());
    EXPECT_TRUE(obj.field("COD_IDENT").isNull());

    // A first number needs no confirmation, hence no answer is queued here and the list of
    // questions must stay empty.
    EXPECT_EQ(objects::assignKind(dm(), kPick101), KindChange::Assigned);
    // Kind 101 followed by 1026, the value after the generator's starting 1025. The object's key
    // 26 comes from another generator and plays no part in the number.
    EXPECT_EQ(obj.field("COD_IDENT").asString(), QStringLiteral("1011026"));
    EXPECT_EQ(obj.field("VAGN").asInt(), 1);
    EXPECT_EQ(obj.state(), db::DataSetState::Insert); // not posted by the choice
    EXPECT_TRUE(questions().isEmpty());
    // The choice of kind left the row in Insert, so the number reaches the table with this post
    // and codeOf can find it only afterwards.
    obj.post();
    EXPECT_EQ(codeOf(26), QStringLiteral("1011026"));

    // A one-kind group's kind carries a positive pick id.
    objects::appendNewObject(dm());
    EXPECT_EQ(objects::assignKind(dm(), kPick131), KindChange::Assigned);
    // The second draw gives 1027, so kind 131 yields "131" + "1027". The group 13 in VAGN comes
    // from the thousands of the pick id.
    EXPECT_EQ(dm().OBJ().field("COD_IDENT").asString(), QStringLiteral("1311027"));
    EXPECT_EQ(dm().OBJ().field("VAGN").asInt(), 13);
}

TEST_F(ObjectIdentity, WithNobodyIdentifiedANewObjectAsksWhoEntersIt)
{
    // Keys come from GEN_OBJCT_ID and numbers from GEN_OBJCT. The key generator is read before the
    // attempt so that an abandoned entry can be shown to use up no key.
    const qint64 keys = count(QStringLiteral("select gen_id(GEN_OBJCT_ID, 0) from rdb$database"));
    // Left dialog: nothing is begun and no key is drawn.
    dm().clear_cuurent_inspek();
    // The reply to a dialog has to be queued before the call that opens it, since that call does
    // not return until the dialog is closed.
    messages().dialogs.push_back(testing_support::AppEnv::closePasswordDialog());
    EXPECT_THROW(objects::appendNewObject(dm()), db::Abort);
    EXPECT_NE(dm().OBJ().state(), db::DataSetState::Insert);
    EXPECT_EQ(count(QStringLiteral("select gen_id(GEN_OBJCT_ID, 0) from rdb$database")), keys);
    // Identified in the dialog: the object's inspector is who entered it.
    messages().dialogs.push_back(testing_support::AppEnv::typePassword("2222"));
    objects::appendNewObject(dm());
    EXPECT_EQ(dm().OBJ().field("INSPEK").asString(), QStringLiteral("Шевченко О.И."));
    // Two entries, one for the attempt that was left and one for the attempt that was completed.
    // An abandoned dialog does not stop the next attempt from asking again.
    EXPECT_EQ(messages().texts(ui::MessageKind::Exec), (QStringList{QStringLiteral("TPAS_FORM"), QStringLiteral("TPAS_FORM")}));
}

TEST_F(ObjectIdentity, PicksThatAreNoKindChangeNothing)
{
    objects::appendNewObject(dm());
    // The values cover the ways a pick can name no kind: a cancelled choice, 0, the group headings
    // 1000 and 9000, kind 999 under group 1, and 5, which is too small to contain a group.
    for (int pick : {objects::kPickCancelled, 0, 1000, 9000, -(1000 + 999), 5})
        EXPECT_EQ(objects::assignKind(dm(), pick), KindChange::Unchanged) << pick;
    EXPECT_TRUE(dm().OBJ().field("COD_IDENT").isNull());
    // The pick is rejected before the generator is touched. A number drawn here would be lost for
    // good, because a generator does not go back.
    EXPECT_EQ(generator(), 1025); // no number was drawn
}

TEST_F(ObjectIdentity, ApartmentHousesGetTheHousingManagersType)
{
    objects::appendNewObject(dm());
    // Kind 272 brings organisation type 35 along. A new object has no other type to protect, so it
    // is filled in without asking.
    EXPECT_EQ(objects::assignKind(dm(), kPick272), KindChange::Assigned);
    EXPECT_EQ(dm().OBJ().field("VID_ORGANIZ1").asInt(), 35);
    EXPECT_TRUE(questions().isEmpty());

    // An object of another type is asked about.
    db::Dataset& obj = openObject(kSchool);
    ASSERT_EQ(obj.field("VID_ORGANIZ1").asInt(), 17);
    // Answers are used up in the order of the questions: the first confirms the new number, the
    // second the change of organisation type from 17 to 35.
    messages().answers = {true, true};
    EXPECT_EQ(objects::assignKind(dm(), kPick272), KindChange::Renumbered);
    EXPECT_EQ(questions(), QStringList({QStringLiteral("Изменить идентификационный номер объекта ?"),
                                        QStringLiteral("Тип организации не соответствует её виду. Изменить?")}));
    EXPECT_EQ(obj.field("VID_ORGANIZ1").asInt(), 35);
}

// ---------------------------------------------------------------- change of kind

TEST_F(ObjectIdentity, ANewKindCarriesEveryRowThatNamesTheObjectInOneGo)
{
    db::Dataset& obj = openObject(kSchool);
    // Seven rows of the school follow, spread over different tables and over both column names,
    // COD_IDENT and COD_IDENT_OBJCT. The two rows after them must stay untouched: one has the same
    // number in the neighbouring department, the other belongs to another object.
    addRow("OB_ACT", "UNI", 500, "COD_IDENT", kSchoolCode);
    addRow("OB_PREDP", "UNI", 501, "COD_IDENT_OBJCT", kSchoolCode);
    addRow("OB_PROV_TO_OBJCT", "UNI", 502, "COD_IDENT", kSchoolCode);
    addRow("POD_OBJ", "UNI", 503, "COD_IDENT", kSchoolCode);
    addRow("OB_VODOPR", "OBJCT_COD", kSchool, "COD_IDENT", kSchoolCode);
    addRow("ACT_NAR", "COD", 504, "COD_IDENT", kSchoolCode);
    addRow("PROV_OB", "UNI", 505, "COD_IDENT_OBJCT", kSchoolCode);
    addRow("OB_ACT", "UNI", 506, "COD_IDENT", kSchoolCode, kNeighbour);      // the same number elsewhere
    addRow("OB_ACT", "UNI", 507, "COD_IDENT", QStringLiteral("1721002"));    // another object
    // Seven and not nine: the count is limited to the department and to the exact number. It also
    // fixes the starting figure that the fresh number has to reach below.
    ASSERT_EQ(objects::countRowsCarrying(dm(), kOwn, kSchoolCode), 7);

    messages().answers = {true};
    EXPECT_EQ(objects::assignKind(dm(), kPick171), KindChange::Renumbered);
    // Kind 171 followed by 1026, the next value after 1025.
    const QString fresh = QStringLiteral("1711026");
    EXPECT_EQ(questions(), QStringList{QStringLiteral("Изменить идентификационный номер объекта ?")});
    EXPECT_EQ(obj.field("COD_IDENT").asString(), fresh);
    EXPECT_EQ(obj.field("VAGN").asInt(), 9);
    // An existing object is posted by the change itself, unlike a new one, which stays in Insert.
    // Its documents already carry the new number, so the object's row may not lag behind them.
    EXPECT_EQ(obj.state(), db::DataSetState::Browse);
    EXPECT_EQ(codeOf(kSchool), fresh);

    EXPECT_EQ(objects::countRowsCarrying(dm(), kOwn, kSchoolCode), 0);
    EXPECT_EQ(objects::countRowsCarrying(dm(), kOwn, fresh), 7);
    // These two tables name the object in COD_IDENT_OBJCT. A change that looked at COD_IDENT alone
    // would leave them pointing to a number nobody has.
    EXPECT_EQ(carrying("OB_PREDP", "COD_IDENT_OBJCT", fresh), 1);
    EXPECT_EQ(carrying("PROV_OB", "COD_IDENT_OBJCT", fresh), 1);
    EXPECT_EQ(carrying("OB_ACT", "COD_IDENT", kSchoolCode, kNeighbour), 1);
    EXPECT_EQ(carrying("OB_ACT", "COD_IDENT", QStringLiteral("1721002")), 1);
}

TEST_F(ObjectIdentity, AKindChangeThatFailsHalfwayLeavesEverythingAsItWas)
{
    // The database refuses the object row's new number after the other rows were changed.
    execRaw(QStringLiteral("CREATE EXCEPTION E_TEST_REFUSED 'refused'"));
    // The trigger refuses just those updates of OBJCT that change the number, so other writes to
    // the object go through. The exception then strikes when the documents have been updated
    // within the same write.
    execRaw(QStringLiteral("CREATE TRIGGER T_TEST_OBJCT FOR OBJCT BEFORE UPDATE AS BEGIN IF (NEW.COD_IDENT <> "
                           "OLD.COD_IDENT) THEN EXCEPTION E_TEST_REFUSED; END"));
    db::Dataset& obj = openObject(kSchool);
    addRow("OB_ACT", "UNI", 500, "COD_IDENT", kSchoolCode);
    addRow("POD_OBJ", "UNI", 501, "COD_IDENT", kSchoolCode);
    messages().answers = {true};
    EXPECT_THROW(objects::assignKind(dm(), kPick171), db::Error);
    // Both document rows must be back on the old number and none may hold 1711026, which shows
    // that documents and object share one transaction.
    EXPECT_EQ(objects::countRowsCarrying(dm(), kOwn, kSchoolCode), 2);
    EXPECT_EQ(objects::countRowsCarrying(dm(), kOwn, QStringLiteral("1711026")), 0);
    EXPECT_EQ(codeOf(kSchool), kSchoolCode);
    // The open dataset is checked as well as the table. If it kept the new number after the
    // rollback, the card would show a number that is not stored.
    EXPECT_EQ(obj.field("COD_IDENT").asString(), kSchoolCode);
}

// Another user adds an act of the school, on a connection of its own in a
// thread of its own, the way a window saves a record: the object checked
// (its row locked) in the act's own write, the act written with the number
// the object has, the write held for a while, then committed. It begins
// once begin() returns and tells when its write holds the object.
class ActAddedElsewhere {
public:
    ActAddedElsewhere(const db::ConnectParams& p, int uni, std::function<void(db::Database&)> begin,
                      std::chrono::milliseconds hold, int lockWaitMs = 3000)
    {
        // The promise is moved into the worker and its future stays in the object. This is how
        // waitHolding learns about the worker's progress without sharing a lock or a flag.
        std::promise<void> holding;
        holding_ = holding.get_future();
        // The thread is started in the constructor's body, when the members it writes, stored_ and
        // refusal_, are already initialised. The parameters are captured by copy because the
        // worker outlives the constructor call. The lambda is mutable because set_value changes
        // the captured promise.
        worker_ = std::thread([this, p, uni, begin, hold, lockWaitMs, holding = std::move(holding)]() mutable {
            db::Database other(p);
            other.connect();
            schema::declareOwnership(other);
            // Limits how long this connection waits for the object's row. A test that expects the
            // act to be refused passes a short limit.
            other.setOwnerLockWait(lockWaitMs);
            // Runs on the connected worker before its transaction starts. A test can hold the act
            // back here until the other side has reached a chosen point.
            begin(other);
            try {
                db::Transaction t(other, db::ReadCommitted | db::RecVersion | db::NoWait);
                // Check and insert have to share transaction t: the lock on the object lasts until
                // t ends, so the number cannot change between being checked and the act being
                // committed. With separate transactions a renumbering could slip in between.
                other.checkOwnerStored(t, QStringLiteral("OB_ACT"), true,
                                       QVariantMap{{QStringLiteral("ID_RAION"), kOwn},
                                                   {QStringLiteral("COD_IDENT"), kSchoolCode}});
                db::Statement st(other, t,
                                 QStringLiteral("insert into OB_ACT (ID_RAION, UNI, COD_IDENT) values (:R, :U, :C)"));
                st.setParam(QStringLiteral("R"), kOwn);
                st.setParam(QStringLiteral("U"), uni);
                st.setParam(QStringLiteral("C"), kSchoolCode);
                st.execute();
                // Signalled after the insert and before the commit, so whoever waits goes on while
                // the act is written but still invisible to others and the object is still locked.
                holding.set_value();
                std::this_thread::sleep_for(hold);
                t.commit();
                // Set after the commit has returned, so it stands for an act that is really in the
                // database and not merely inserted.
                stored_ = true;
            } catch (const db::Error& e) {
                refusal_ = e.message();
                holding.set_value();
            }
            other.disconnect();
        });
    }
    // Destroying a thread that is still joinable ends the program, and the worker uses this
    // object's members. The destructor therefore waits for it, also when a failed assertion leaves
    // the test early.
    ~ActAddedElsewhere() { join(); }
    // Returns once the worker has inserted its act or its check or insert has been refused. The
    // caller finds out which of the two it was from stored() after join().
    void waitHolding() { holding_.wait(); }
    // May be called again after the worker has ended: the joinable check turns the second call,
    // usually the destructor's, into nothing.
    void join()
    {
        if (worker_.joinable())
            worker_.join();
    }
    // stored_ and refusal_ are plain members written by the worker without a lock, so they may be
    // read only after join().
    bool stored() const { return stored_; }
    const QString& refusal() const { return refusal_; }

private:
    std::future<void> holding_;
    std::thread worker_;
    bool stored_ = false;
    QString refusal_;
};

// An act another user is adding when the renumbering begins holds the
// object: the renumbering waits for it and carries the act's number too.
TEST_F(ObjectIdentity, AnActBeingAddedElsewhereIsWaitedForAndCarried)
{
    db::Dataset& obj = openObject(kSchool);
    // The act needs no preparation, hence the empty begin. It keeps its write open for 800 ms,
    // long enough for the renumbering to start and run into the locked object.
    ActAddedElsewhere act(dm().IBDatabase_main.params(), 7502, [](db::Database&) {}, std::chrono::milliseconds(800));
    // Without this wait the renumbering could finish before the act had locked the object, and the
    // test would no longer exercise the waiting.
    act.waitHolding();
    messages().answers = {true};
    // Starts as Unchanged so that an exception in the call below also fails the comparison with
    // Renumbered.
    KindChange changed = KindChange::Unchanged;
    EXPECT_NO_THROW(changed = objects::assignKind(dm(), kPick171));
    // The results of the worker are read on the next lines, so it has to be finished first.
    act.join();
    EXPECT_TRUE(act.stored()) << act.refusal().toStdString();
    EXPECT_EQ(changed, KindChange::Renumbered);
    const QString fresh = QStringLiteral("1711026");
    EXPECT_EQ(codeOf(kSchool), fresh);
    EXPECT_EQ(obj.field("COD_IDENT").asString(), fresh);
    EXPECT_EQ(objects::countRowsCarrying(dm(), kOwn, kSchoolCode), 0);
    // The act was committed with the old number during the wait. Finding it under the fresh number
    // shows that the document rows were updated after the wait and not before it.
    EXPECT_EQ(count(QStringLiteral("select count(*) from OB_ACT where ID_RAION=:R and UNI=7502 and COD_IDENT=:C"),
                    {{"R", kOwn}, {"C", fresh}}),
              1);
}

// Another user saves an act of the school while the renumbering's write is
// open, after the numbers were carried and before the object's own row: the
// object was locked first, so the act waits and is refused, the renumbering
// ends, and no record keeps the old number, which no object has any more.
TEST_F(ObjectIdentity, AnActSavedElsewhereDuringTheRenumberingNeverKeepsTheOldNumber)
{
    // The trigger below must fire when the other tables have already been carried, so it sits on
    // the last table of the list. If the order of codIdentColumns() changes, this stops the test
    // instead of letting it check another moment.
    ASSERT_EQ(QLatin1String(objects::codIdentColumns().back().table), QLatin1String("OB_POVOD"));
    // A trigger of this kind fires for updated rows, so OB_POVOD needs one row that carries the
    // school's number.
    addRow("OB_POVOD", "COD", 7600, "COD_IDENT", kSchoolCode);
    // The last carried table holds the renumbering's write open: it says so
    // (committed on its own) and waits until the other user is done.
    execRaw(QStringLiteral("create table T_TEST_SIGNAL (WHAT varchar(10))"));
    // The autonomous transaction commits 'open' at once, so another connection sees it while the
    // renumbering itself is uncommitted. The loop then polls for 'done' and gives up after 30
    // seconds so that a failure cannot hang the test. cast('NOW') is evaluated anew in each pass,
    // whereas CURRENT_TIMESTAMP would stand still inside the trigger.
    execRaw(QStringLiteral(
        "create trigger T_TEST_WINDOW for OB_POVOD after update as declare variable began timestamp; begin "
        "in autonomous transaction do insert into T_TEST_SIGNAL (WHAT) values ('open'); "
        "began = cast('NOW' as timestamp); "
        "while (not exists (select 1 from T_TEST_SIGNAL where WHAT='done') and "
        "datediff(second from began to cast('NOW' as timestamp)) < 30) do began = began; end"));
    const auto signalled = [](db::Database& other, const char* what) {
        QVariant v;
        // Every poll runs in a short transaction of its own and so sees signals committed since
        // the last one. The value is copied out before the statement is closed.
        db::inTransaction(other, db::ReadCommitted | db::RecVersion | db::ReadOnly, [&](db::Transaction& t) {
            db::Statement q(other, t, QStringLiteral("select count(*) from T_TEST_SIGNAL where WHAT=:W"));
            q.setParam(QStringLiteral("W"), QString::fromLatin1(what));
            q.execute();
            v = q.value(0);
            q.close();
        });
        return v.toInt() > 0;
    };
    db::Dataset& obj = openObject(kSchool);
    // Written by the worker through a reference, so it is declared before act and outlives it. The
    // main thread reads it after done.join(), when the worker has ended.
    bool windowOpen = false;
    ActAddedElsewhere act(
        dm().IBDatabase_main.params(), 7501,
        [&](db::Database& other) {
            QElapsedTimer waited;
            waited.start();
            // Polls every 20 ms until the trigger reports the open write, for at most 30 seconds.
            // The act is started after that, in the middle of the renumbering.
            while (!(windowOpen = signalled(other, "open")) && waited.elapsed() < 30000)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
        },
        std::chrono::milliseconds(0), 500);
    // The main thread will be stuck in assignKind while the trigger loops, so another thread has
    // to release it. It waits for the act to end, then commits 'done'. The act's lock wait of 500
    // ms is far shorter than the trigger's 30 seconds, so the refusal comes while the renumbering
    // is still open.
    std::thread done([&] {
        act.join();
        db::Database other(dm().IBDatabase_main.params());
        other.connect();
        db::inTransaction(other, db::ReadCommitted | db::RecVersion | db::NoWait, [&](db::Transaction& t) {
            db::Statement st(other, t, QStringLiteral("insert into T_TEST_SIGNAL (WHAT) values ('done')"));
            st.execute();
        });
        other.disconnect();
    });
    messages().answers = {true};
    KindChange changed = KindChange::Unchanged;
    EXPECT_NO_THROW(changed = objects::assignKind(dm(), kPick171));
    // Joined before any result is read: this thread has itself joined the act, so windowOpen,
    // stored() and the tables are final from here on.
    done.join();
    // If the signal never came, the act ran outside the open write and the checks below would
    // prove nothing about it.
    ASSERT_TRUE(windowOpen);

    const QString fresh = QStringLiteral("1711026");
    EXPECT_EQ(changed, KindChange::Renumbered);
    EXPECT_EQ(codeOf(kSchool), fresh);
    EXPECT_EQ(obj.field("COD_IDENT").asString(), fresh);
    EXPECT_EQ(objects::countRowsCarrying(dm(), kOwn, kSchoolCode), 0);
    EXPECT_EQ(carrying("OB_POVOD", "COD_IDENT", fresh), 1);
    EXPECT_FALSE(act.stored());
    // The refused act leaves no row at all, neither with the old number nor with the new one.
    EXPECT_EQ(count(QStringLiteral("select count(*) from OB_ACT where ID_RAION=:R and UNI=7501"), {{"R", kOwn}}), 0);
}

TEST_F(ObjectIdentity, AnsweringNoKeepsTheNumberAndDrawsNone)
{
    db::Dataset& obj = openObject(kSchool);
    messages().answers = {false};
    // The question comes before the draw, so a declined change costs no number and the generator
    // stays at 1025.
    EXPECT_EQ(objects::assignKind(dm(), kPick101), KindChange::Unchanged);
    EXPECT_EQ(obj.field("COD_IDENT").asString(), kSchoolCode);
    EXPECT_EQ(generator(), 1025);
}

TEST_F(ObjectIdentity, ANumberSharedWithAnotherObjectChangesOnlyWhileNothingCarriesIt)
{
    // A second object, 900, with the school's number. A document carries just the number, so
    // nothing in it tells which of the two objects it belongs to.
    exec(QStringLiteral("insert into OBJCT (ID_RAION, OBJCT_COD, COD_IDENT, OBJCT_NAME) values (:R, 900, :C, "
                        "'Двойник')"),
         {{"R", kOwn}, {"C", kSchoolCode}});
    db::Dataset& obj = openObject(kSchool);
    addRow("OB_ACT", "UNI", 500, "COD_IDENT", kSchoolCode);
    messages().answers = {true};
    // Confirmed by the user and refused all the same: carrying the act along could take it away
    // from the twin, and leaving it could take it away from the school.
    EXPECT_THROW(objects::assignKind(dm(), kPick171), db::Error);
    EXPECT_EQ(codeOf(kSchool), kSchoolCode);
    EXPECT_EQ(carrying("OB_ACT", "COD_IDENT", kSchoolCode), 1);

    // With the last document gone there is nothing left to attribute wrongly, and the same change
    // is accepted.
    exec(QStringLiteral("delete from OB_ACT where ID_RAION=:R and UNI=500"), {{"R", kOwn}});
    messages().answers = {true};
    EXPECT_EQ(objects::assignKind(dm(), kPick171), KindChange::Renumbered);
    // Compared with the old number instead of an exact new one. Generators are not rolled back, so
    // the exact value would depend on whether the refused attempt had already drawn one.
    EXPECT_NE(obj.field("COD_IDENT").asString(), kSchoolCode);
    EXPECT_EQ(codeOf(900), kSchoolCode); // the twin keeps its number
}

TEST_F(ObjectIdentity, ANumberLongerThanTenCharactersIsRefusedNotCut)
{
    struct Case {
        qint64 generatorBefore;
        bool accepted;
        const char* code;
    };
    // The generator advances before its value is used. 9999998 gives 9999999, and with 101 in
    // front exactly ten characters. 9999999 gives 10000000 and eleven characters, and 123456789
    // gives twelve; both are refused.
    for (const Case& c : {Case{9999998, true, "1019999999"}, Case{9999999, false, ""},
                          Case{123456789, false, ""}}) {
        setObjectGenerator(c.generatorBefore);
        objects::appendNewObject(dm());
        if (c.accepted) {
            EXPECT_EQ(objects::assignKind(dm(), kPick101), KindChange::Assigned);
            EXPECT_EQ(dm().OBJ().field("COD_IDENT").asString(), QString::fromLatin1(c.code));
        } else {
            EXPECT_THROW(objects::assignKind(dm(), kPick101), db::Error) << c.generatorBefore;
            // The refusal leaves the field null. A shortened number would look valid and could
            // coincide with that of another object.
            EXPECT_TRUE(dm().OBJ().field("COD_IDENT").isNull()) << c.generatorBefore;
        }
        // Drops the unposted row, so that the next round begins a new object from a clean dataset
        // and no test object is stored.
        dm().OBJ().cancel();
    }

    // An existing object keeps its number and its rows.
    setObjectGenerator(9999999);
    db::Dataset& obj = openObject(kSchool);
    addRow("OB_ACT", "UNI", 500, "COD_IDENT", kSchoolCode);
    messages().answers = {true};
    EXPECT_THROW(objects::assignKind(dm(), kPick101), db::Error);
    EXPECT_EQ(obj.field("COD_IDENT").asString(), kSchoolCode);
    EXPECT_EQ(carrying("OB_ACT", "COD_IDENT", kSchoolCode), 1);
}

TEST_F(ObjectIdentity, AFailedGeneratorOrATakenNumberGivesNoNumber)
{
    // Adding 1 to -10 gives -9, and a generator value has to be positive to become part of a
    // number.
    setObjectGenerator(-10); // gives -9
    objects::appendNewObject(dm());
    EXPECT_THROW(objects::assignKind(dm(), kPick101), db::Error);
    EXPECT_TRUE(dm().OBJ().field("COD_IDENT").isNull());
    dm().OBJ().cancel();

    // The next draw is 1026, which with kind 101 makes 1011026. Object 901 is inserted with that
    // very number so that the draw collides.
    setObjectGenerator(1025);
    exec(QStringLiteral("insert into OBJCT (ID_RAION, OBJCT_COD, COD_IDENT) values (:R, 901, '1011026')"),
         {{"R", kOwn}});
    objects::appendNewObject(dm());
    EXPECT_THROW(objects::assignKind(dm(), kPick101), db::Error);
    // A taken number is not given a second time, and the field stays null instead of holding the
    // duplicate.
    EXPECT_TRUE(dm().OBJ().field("COD_IDENT").isNull());
}

TEST_F(ObjectIdentity, TheCarriedColumnsAreEveryNumberColumnOfTheDatabase)
{
    QSet<QString> listed;
    // Both sides are collected as TABLE.COLUMN, which makes the hand-kept list comparable with the
    // database's own catalogue.
    for (const objects::CodIdentColumn& c : objects::codIdentColumns())
        listed.insert(QLatin1String(c.table) + QLatin1Char('.') + QLatin1String(c.column));
    // Firebird's system tables list the columns of every table. Views are left out by their
    // non-null RDB$VIEW_BLR and system tables by their flag. Names are padded with blanks, hence
    // the trim, and "starting with" also catches COD_IDENT_OBJCT.
    db::Statement q(dm().IBDatabase_main, dm().IBTransaction1,
                    QStringLiteral("select trim(rf.RDB$RELATION_NAME), trim(rf.RDB$FIELD_NAME) from "
                                   "RDB$RELATION_FIELDS rf join RDB$RELATIONS r on "
                                   "r.RDB$RELATION_NAME=rf.RDB$RELATION_NAME where r.RDB$VIEW_BLR is null and "
                                   "coalesce(r.RDB$SYSTEM_FLAG,0)=0 and rf.RDB$FIELD_NAME starting with 'COD_IDENT'"));
    q.execute();
    QSet<QString> inDatabase;
    while (!q.eof()) {
        const QString name = q.value(0).toString() + QLatin1Char('.') + q.value(1).toString();
        // This column is the number itself and not a reference to it. The renumbering writes it
        // with the object's row, so it does not belong in the carried list.
        if (name != QLatin1String("OBJCT.COD_IDENT"))
            inDatabase.insert(name);
        q.next();
    }
    q.close();
    // Works in both directions: a number column added to the schema but not to the list fails
    // here, and so does a listed column that the schema does not have. Without the first check a
    // renumbering would silently leave rows behind.
    EXPECT_EQ(listed, inDatabase);
}

// ---------------------------------------------------------------- planned inspections

TEST_F(ObjectIdentity, ThePlannedInspectionPeriodComesFromTheKindGroup)
{
    // The period is a number of years looked up by group. An unknown group, like the unknown
    // object below, gives 0, which means no planned inspection.
    EXPECT_EQ(objects::plannedCheckPeriod(dm(), 9), 2);
    EXPECT_EQ(objects::plannedCheckPeriod(dm(), 15), 5);
    EXPECT_EQ(objects::plannedCheckPeriod(dm(), 4), 3);
    EXPECT_EQ(objects::plannedCheckPeriod(dm(), 999), 0);
    EXPECT_EQ(objects::objectCheckPeriod(dm(), kOwn, kSchool), 2);
    EXPECT_EQ(objects::objectCheckPeriod(dm(), kOwn, 9999), 0);
    EXPECT_EQ(objects::nextPlannedCheck(QDate(2020, 3, 1), 2), QDate(2022, 3, 1));
    // No last date or no period gives an invalid date, so callers have to test isValid() before
    // they use the result.
    EXPECT_FALSE(objects::nextPlannedCheck(QDate(), 2).isValid());
    EXPECT_FALSE(objects::nextPlannedCheck(QDate(2020, 3, 1), 0).isValid());
}

// ---------------------------------------------------------------- KND numbers

TEST_F(ObjectIdentity, TheNextKndNumberIsTheFirstGapFromOne)
{
    struct Knd {
        const char* number;
        bool archived;
    };
    struct Case {
        std::vector<Knd> used;
        qint64 next;
    };
    // In the first case 1, 2, 3 and 5 are taken, " 4" with its leading blank does not count and
    // the "4" belongs to an archived object, so 4 is free. In the fifth, neither "x2" nor "2 "
    // counts as 2. An empty list starts at 1, and a list without gaps continues after its end.
    const std::vector<Case> cases{
        {{{"1", false}, {"2", false}, {"3", false}, {"5", false}, {"07", false}, {" 4", false}, {"4", true}}, 4},
        {{{"2", false}, {"3", false}}, 1},
        {{}, 1},
        {{{"1", false}, {"2", false}, {"3", false}}, 4},
        {{{"1", false}, {"x2", false}, {"2 ", false}, {"4.2", false}}, 2},
        {{{"3", false}, {"1", false}, {"2", false}, {"3", false}}, 4}, // duplicates count once
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        // Clears the numbers and the archive marks of the whole department, because those of the
        // previous case or of the demonstration data would fill gaps.
        exec(QStringLiteral("update OBJCT set REAL_KND=null, ARJ='N' where ID_RAION=:R"), {{"R", kOwn}});
        // The numbers of a case are given to objects 1, 2, 3 and so on. The order of the objects
        // therefore need not follow the order of the numbers, as the last case shows with 3, 1, 2,
        // 3.
        int cod = 1;
        for (const Knd& k : cases[i].used)
            exec(QStringLiteral("update OBJCT set REAL_KND=:K, ARJ=:A where ID_RAION=:R and OBJCT_COD=:O"),
                 {{"K", QString::fromLatin1(k.number)}, {"A", k.archived ? "Y" : "N"}, {"R", kOwn}, {"O", cod++}});
        EXPECT_EQ(objects::nextKndNumber(dm(), kOwn), cases[i].next) << "case " << i;
    }
}

TEST_F(ObjectIdentity, TheKndButtonNumbersOnlyAnObjectWithoutANumber)
{
    openObject(kSchool);
    // The school comes with a number, which the button does not overwrite; the user has to remove
    // the old one first.
    EXPECT_EQ(objects::assignKndNumber(dm()), objects::KndResult::AlreadySet);
    EXPECT_EQ(spravki(), QStringList{QStringLiteral("Номер уже введен. Удалите старый номер прежде чем задать новый.")});

    exec(QStringLiteral("update OBJCT set REAL_KND=null where ID_RAION=:R"), {{"R", kOwn}});
    // Objects 2, 3 and 4 take 1, 2 and 4, which leaves 3 as the first gap for the school.
    for (const auto& [cod, knd] : {std::pair<int, const char*>{2, "1"}, {3, "2"}, {4, "4"}})
        exec(QStringLiteral("update OBJCT set REAL_KND=:K where ID_RAION=:R and OBJCT_COD=:O"),
             {{"K", QString::fromLatin1(knd)}, {"R", kOwn}, {"O", cod}});
    openObject(kSchool);
    EXPECT_EQ(objects::assignKndNumber(dm()), objects::KndResult::Assigned);
    EXPECT_EQ(dm().OBJ().state(), db::DataSetState::Browse); // posted
    EXPECT_EQ(dm().OBJ().field("REAL_KND").asString(), QStringLiteral("3"));
    // Read from the table as well, since the dataset alone would not show that the number was
    // stored.
    EXPECT_EQ(value(QStringLiteral("select REAL_KND from OBJCT where ID_RAION=:R and OBJCT_COD=1"), {{"R", kOwn}}).toString(),
              QStringLiteral("3"));
}

TEST_F(ObjectIdentity, TheDesignatedDepartmentNumbersPerMunicipalAdministration)
{
    // The place in this list, counted from one, becomes the prefix of the number. "Администрация
    // В" is third, so its objects are numbered 3.1, 3.2 and so on.
    objects::setMunicipalKndSettings(
        {kOwn, {QStringLiteral("Администрация А"), QStringLiteral("Администрация Б"), QStringLiteral("Администрация В")}});
    exec(QStringLiteral("insert into OB_MUNIC_OFFICE (ID_RAION, UNI, NAME) values (:R, 1, 'Администрация В')"),
         {{"R", kOwn}});
    // Links settlement 4 to office 1, inserted above. The prefix is found along this path: the
    // object's settlement, its office, the office's name, the place of that name in the settings.
    exec(QStringLiteral("update PUNKT set MUNICIP=1 where ID_RAION=:R and ID=4"), {{"R", kOwn}});
    // Objects 9 and 10 stand on a street of settlement 4.
    exec(QStringLiteral("update OBJCT set REAL_KND='3.1' where ID_RAION=:R and OBJCT_COD=9"), {{"R", kOwn}});
    exec(QStringLiteral("update OBJCT set REAL_KND='3.2' where ID_RAION=:R and OBJCT_COD=10"), {{"R", kOwn}});
    // Puts the school into settlement 4 without a number. With 3.1 and 3.2 taken by objects 9 and
    // 10, the next one is 3.3.
    exec(QStringLiteral("update OBJCT set REAL_KND=null, NP_COD=4 where ID_RAION=:R and OBJCT_COD=1"), {{"R", kOwn}});
    db::Dataset& obj = openObject(kSchool);
    EXPECT_EQ(objects::assignKndNumber(dm()), objects::KndResult::Assigned);
    EXPECT_EQ(obj.field("REAL_KND").asString(), QStringLiteral("3.3"));
    // Differs from the plain numbering, which posts at once: here the number waits in the open
    // row, and the cancel below discards it.
    EXPECT_EQ(obj.state(), db::DataSetState::Edit); // posted with the card
    obj.cancel();

    // An administration that is not in the list numbers with the prefix 0.
    objects::setMunicipalKndSettings({kOwn, {QStringLiteral("Администрация А")}});
    // Settlement 4 still belongs to "Администрация В", which the shortened list no longer names.
    // The numbers 3.1 and 3.2 do not count under prefix 0, so the numbering there starts at 1.
    EXPECT_EQ(objects::nextMunicipalKndNumber(dm(), 4), QStringLiteral("0.1"));
}

TEST_F(ObjectIdentity, TheDesignatedDepartmentIsASetting)
{
    const QString path = env_->root() + QStringLiteral("/knd.ini");
    {
        // The block ends the writer's life before the file is read back, and save() is checked so
        // that a write error is not mistaken for a reading error.
        IniFile ini(path);
        ini.setValue(QStringLiteral("KND"), QStringLiteral("Department"), QStringLiteral("123001"));
        ini.setValue(QStringLiteral("KND"), QStringLiteral("Administration1"), QStringLiteral("Администрация А"));
        ini.setValue(QStringLiteral("KND"), QStringLiteral("Administration2"), QStringLiteral("Администрация Б"));
        // Number 3 is left out on purpose. Reading stops at the first absent entry, so this one
        // must not appear: taking it in as third would give it a prefix that does not match its
        // key.
        ini.setValue(QStringLiteral("KND"), QStringLiteral("Administration4"), QStringLiteral("после пропуска"));
        ASSERT_TRUE(ini.save());
    }
    const objects::MunicipalKndSettings s = objects::loadMunicipalKndSettings(path);
    EXPECT_EQ(s.department, kOwn);
    EXPECT_EQ(s.administrations, (QStringList{QStringLiteral("Администрация А"), QStringLiteral("Администрация Б")}));
    // A file that is not there gives department 0, which equals no real department, so numbering
    // per administration stays off.
    EXPECT_EQ(objects::loadMunicipalKndSettings(env_->root() + QStringLiteral("/none.ini")).department, 0);
}

TEST_F(ObjectIdentity, AnotherLiveObjectWithTheSameKndNumberIsNamed)
{
    openObject(kSchool); // "1", like object 2
    // The text is the name of object 2, which has the same number; the school itself is not
    // reported as its own duplicate.
    EXPECT_EQ(objects::kndDuplicateOf(dm()), QStringLiteral("Здание начальной школы МБОУ СОШ № 47"));
    EXPECT_EQ(objects::kndDuplicateText(QStringLiteral("X")),
              QStringLiteral("Уже существует объект с таким номером КНД: X"));
    // An archived object gives its number up, so the same query finds no duplicate afterwards. The
    // card's object did not change in between.
    exec(QStringLiteral("update OBJCT set ARJ='Y' where ID_RAION=:R and OBJCT_COD=2"), {{"R", kOwn}});
    EXPECT_TRUE(objects::kndDuplicateOf(dm()).isEmpty());
}

// ---------------------------------------------------------------- deletion

TEST_F(ObjectIdentity, TheDeleteGuardListsTheDocumentsOfTheObject)
{
    // Two acts tied by the number and one declaration tied by the object's key. The guard needs
    // both arguments to find them all.
    addRow("OB_ACT", "UNI", 600, "COD_IDENT", kSchoolCode);
    addRow("OB_ACT", "UNI", 601, "COD_IDENT", kSchoolCode);
    addRow("OB_DECLAR", "UNI", 602, "OBJCT_COD", kSchool);
    QString s;
    EXPECT_TRUE(objects::document_from_objct(QStringLiteral("123001"), kSchoolCode, QStringLiteral("1"), s));
    // The text is one string with carriage returns between its parts: a heading, one line for each
    // kind of document found, and the closing advice. Kinds without rows are not listed.
    EXPECT_EQ(s, QStringLiteral("По данному объекту составлены документы:\r Актов: 2\r Деклараций: 1\rСначала удалите "
                                "документы на объекте и затем сам объект!"));
    EXPECT_FALSE(objects::document_from_objct(QStringLiteral("123001"), QStringLiteral("1721002"), QStringLiteral("2"), s));
    // s still held the text of the first call, so this shows that the guard clears it when nothing
    // is found.
    EXPECT_TRUE(s.isEmpty());
}

TEST_F(ObjectIdentity, EveryDocumentTableKeepsTheObject)
{
    struct Doc {
        const char* table;
        const char* key;
        const char* column;
        const char* label;
    };
    // One entry for each way a document can name an object. OB_PREDP and PROV_OB appear twice
    // because they have two number columns under the same label, and a row must count through
    // either of them.
    const std::vector<Doc> docs{
        {"OB_ACT", "UNI", "COD_IDENT", "Актов:"},
        {"OB_ADMPR", "UNI", "COD_IDENT", "Протоколов:"},
        {"OB_GALOB", "UNI", "COD_IDENT", "Жалоб:"},
        {"OB_PRED", "UNI", "COD_IDENT", "Представлений:"},
        {"OB_PREDP", "UNI", "COD_IDENT", "Предписаний:"},
        {"OB_PREDP", "UNI", "COD_IDENT_OBJCT", "Предписаний:"},
        {"OB_PROV_TO_OBJCT", "UNI", "COD_IDENT", "Проверок:"},
        {"PROV_OB", "UNI", "COD_IDENT", "Распоряжений:"},
        {"PROV_OB", "UNI", "COD_IDENT_OBJCT", "Распоряжений:"},
        {"OB_NOR", "UNI", "OBJCT_COD", "Нор:"},
        {"OB_DECLAR", "UNI", "OBJCT_COD", "Деклараций:"},
        {"ACT_NAR", "COD", "COD_IDENT", "Нарушений в актах:"},
        {"AGS_WORK", "COD", "COD_IDENT", "Пунктов предписаний:"},
        {"OB_POVOD", "COD", "COD_IDENT", "Поводов к делам:"},
        {"ADMP_NAR", "UNI", "COD_IDENT", "Нарушений в делах:"},
        {"OB_PROST", "UNI", "COD_IDENT", "Приостановлений деятельности:"},
        {"OB_GAR_P", "UNI", "COD_IDENT", "Гарантийных писем:"},
        {"OB_SOGL", "UNI", "COD_IDENT", "Согласований:"},
        {"POG_OBG", "UNI", "COD_IDENT", "Пожаров:"},
        {"AGIT_RAB", "UNI", "COD_IDENT", "Записей агитационной работы:"},
        {"OB_OBUH", "UNI", "COD_IDENT", "Направлений на обучение:"},
        {"OB_PROP", "UNI", "COD_IDENT", "Огнезащитных обработок:"},
    };
    for (const Doc& d : docs) {
        // OB_NOR and OB_DECLAR refer to the object by its key, the others by its number, so the
        // value to insert depends on the column.
        const bool byCod = QLatin1String(d.column) == QLatin1String("OBJCT_COD");
        const QVariant v = byCod ? QVariant(kSchool) : QVariant(kSchoolCode);
        addRow(d.table, d.key, 700, d.column, v);
        QString s;
        EXPECT_TRUE(objects::document_from_objct(QStringLiteral("123001"), kSchoolCode, QStringLiteral("1"), s))
            << d.table << "." << d.column;
        // The label and the count are matched together with the carriage returns around them, so a
        // count of 11 or 21 would not pass for 1.
        EXPECT_TRUE(s.contains(QStringLiteral("\r ") + QString::fromUtf8(d.label) + QStringLiteral(" 1\r"))) << s.toStdString();
        // The same row in another department does not count.
        exec(QStringLiteral("update ") + QLatin1String(d.table) + QStringLiteral(" set ID_RAION=:N where ID_RAION=:R"),
             {{"N", kNeighbour}, {"R", kOwn}});
        EXPECT_FALSE(objects::document_from_objct(QStringLiteral("123001"), kSchoolCode, QStringLiteral("1"), s))
            << d.table;
        // Removes the row that was just moved to the neighbour, so the next entry for the same
        // table starts without it.
        exec(QStringLiteral("delete from ") + QLatin1String(d.table) + QStringLiteral(" where ID_RAION=:N"),
             {{"N", kNeighbour}});
    }
}

TEST_F(ObjectIdentity, AnObjectWithoutANumberIsNotKeptByRowsWithoutOne)
{
    exec(QStringLiteral("insert into OBJCT (ID_RAION, OBJCT_COD, OBJCT_NAME) values (:R, 902, 'Без вида')"),
         {{"R", kOwn}});
    // One row with an empty number and one with null. If the guard compared an empty number like
    // any other, such rows would keep every object that has no number yet.
    addRow("OB_ACT", "UNI", 800, "COD_IDENT", QString());
    addRow("OB_PRED", "UNI", 801, "COD_IDENT", QVariant());
    QString s;
    EXPECT_FALSE(objects::document_from_objct(QStringLiteral("123001"), QString(), QStringLiteral("902"), s));
}

TEST_F(ObjectIdentity, DeletingAnObjectTakesItsOwnSubRecordsAlong)
{
    // Seven sub-records of the school, some tied by its number and some by its key. The eighth row
    // has another object's number and has to survive.
    addRow("POD_OBJ", "UNI", 900, "COD_IDENT", kSchoolCode);
    addRow("OB_VODOPR", "OBJCT_COD", kSchool, "COD_IDENT", kSchoolCode);
    addRow("SR_PPA", "UNI", 901, "COD_IDENT", kSchoolCode);
    addRow("GO_OBJCT", "UNI", 902, "OBJCT_COD", kSchool);
    addRow("GO_VESHI", "UNI", 903, "OBJCT_COD", kSchool);
    addRow("CHS_OBG", "UNI", 904, "COD_IDENT", kSchoolCode);
    addRow("OB_PASPORT_OBJ", "UNI", 905, "OBJCT_COD", kSchool);
    addRow("POD_OBJ", "UNI", 906, "COD_IDENT", QStringLiteral("2301004")); // the hospital's
    // Files: one of the object, one of its organisation (object 2 has the same INN).
    for (const auto& [uni, inn] : {std::pair<int, QVariant>{1, QVariant()}, {2, QStringLiteral("2311047125")}}) {
        // Files live in a separate database with transactions of their own. The row without INN
        // belongs to the object alone; the one with INN belongs to the organisation, which object
        // 2 shares.
        db::Statement d(dm().IBDatabase_blanc, dm().IBTransaction4,
                        QStringLiteral("insert into DOCUMENT (ID_RAION, UNI, NAME, INN, OBJCT_COD) values (:R, :U, "
                                       "'Скан', :I, 1)"));
        d.setParam(QStringLiteral("R"), kOwn);
        d.setParam(QStringLiteral("U"), uni);
        d.setParam(QStringLiteral("I"), inn);
        d.execute();
        dm().IBTransaction4.commit();
    }

    QString s;
    // The sub-records are not documents and do not hold the object back. Checked here because the
    // deletion below is meant for an object that the guard has let pass.
    ASSERT_FALSE(objects::document_from_objct(QStringLiteral("123001"), kSchoolCode, QStringLiteral("1"), s)) << s.toStdString();
    // Seven counts the sub-records: neither the object's own row nor the deleted file is included.
    EXPECT_EQ(objects::deleteObjectWithSubRecords(dm(), kOwn, kSchool), 7);
    EXPECT_EQ(count(QStringLiteral("select count(*) from OBJCT where ID_RAION=:R and OBJCT_COD=1"), {{"R", kOwn}}), 0);
    for (const char* t : {"POD_OBJ", "SR_PPA", "CHS_OBG"})
        EXPECT_EQ(carrying(t, "COD_IDENT", kSchoolCode), 0) << t;
    // These tables are checked by the object's key, the ones above by its number, following the
    // column that ties them to the object.
    for (const char* t : {"OB_VODOPR", "GO_OBJCT", "GO_VESHI", "OB_PASPORT_OBJ"})
        EXPECT_EQ(count(QStringLiteral("select count(*) from ") + QLatin1String(t) +
                            QStringLiteral(" where ID_RAION=:R and OBJCT_COD=1"),
                        {{"R", kOwn}}),
                  0)
            << t;
    EXPECT_EQ(carrying("POD_OBJ", "COD_IDENT", QStringLiteral("2301004")), 1);

    // list() joins the remaining keys into one string, so a single comparison shows both that file
    // 2 is there and that file 1 is gone; otherwise the result would contain both.
    db::Statement docs(dm().IBDatabase_blanc, dm().IBTransaction3,
                       QStringLiteral("select list(UNI) from DOCUMENT where ID_RAION=:R and UNI in (1, 2)"));
    docs.setParam(QStringLiteral("R"), kOwn);
    docs.execute();
    EXPECT_EQ(docs.value(0).toString(), QStringLiteral("2")); // the organisation's file stays
    docs.close();
}

// Without the documents database (not reached at the start) the object is
// deleted by its card and its attached file stays there: the user is told so.
TEST_F(ObjectIdentity, AnObjectDeletedWithoutTheDocumentsDatabaseSaysItsFilesStay)
{
    db::Database& docs = dm().IBDatabase_blanc;
    const auto files = [&] {
        db::Statement q(docs, dm().IBTransaction3,
                        QStringLiteral("select count(*) from DOCUMENT where ID_RAION=:R and OBJCT_COD=1"));
        q.setParam(QStringLiteral("R"), kOwn);
        q.execute();
        const qint64 n = q.value(0).toLongLong();
        q.close();
        // Ends the reading transaction, so each call starts a new one and the count after
        // reconnecting does not rest on an older view of the data.
        dm().IBTransaction3.commit();
        return n;
    };
    {
        db::Statement d(docs, dm().IBTransaction4,
                        QStringLiteral("insert into DOCUMENT (ID_RAION, UNI, NAME, OBJCT_COD) values (:R, 1, 'Скан', 1)"));
        d.setParam(QStringLiteral("R"), kOwn);
        d.execute();
        // Committed before the connection is cut, since an uncommitted row would be lost with it
        // and the last check would fail for the wrong reason.
        dm().IBTransaction4.commit();
    }
    ASSERT_EQ(files(), 1);
    // Puts the program in the state of a start without the documents database. The object's own
    // database stays connected, so the deletion can go through.
    docs.disconnect();
    objects::ObjectCardLogic card(dm());
    openObject(kSchool);
    messages().answers = {true};
    EXPECT_TRUE(card.deleteObject());
    EXPECT_EQ(count(QStringLiteral("select count(*) from OBJCT where ID_RAION=:R and OBJCT_COD=1"), {{"R", kOwn}}), 0);
    // A warning and not an error: the deletion itself has succeeded, and the text tells the user
    // which part was left undone.
    EXPECT_EQ(warnings(), QStringList{QStringLiteral("Объект удален, но прикрепленные к нему документы удалить не "
                                                     "удалось:\rнет соединения с базой бланков, документы остались в "
                                                     "ней.")});
    docs.connect();
    // The file outlives its object, as the warning said.
    EXPECT_EQ(files(), 1);
}

TEST_F(ObjectIdentity, TheCardDeletesOnlyAnObjectThatNoDocumentNames)
{
    objects::ObjectCardLogic card(dm());
    openObject(kSchool);
    card.create();
    addRow("OB_ACT", "UNI", 600, "COD_IDENT", kSchoolCode);
    // The guard comes before the question: the user gets the list of documents as information and
    // is not asked to confirm something that would be refused.
    EXPECT_FALSE(card.deleteObject());
    ASSERT_EQ(spravki().size(), 1);
    EXPECT_TRUE(spravki().front().startsWith(QStringLiteral("По данному объекту составлены документы:")));
    EXPECT_TRUE(questions().isEmpty());
    EXPECT_EQ(count(QStringLiteral("select count(*) from OBJCT where ID_RAION=:R and OBJCT_COD=1"), {{"R", kOwn}}), 1);

    exec(QStringLiteral("delete from OB_ACT where ID_RAION=:R"), {{"R", kOwn}});
    // A sub-record does not block the deletion, so this time the card gets as far as asking.
    addRow("POD_OBJ", "UNI", 601, "COD_IDENT", kSchoolCode);
    // The first answer declines and nothing may be deleted; the second, given to the same card,
    // goes through. That the object is still there in between is shown by the second call
    // succeeding.
    messages().answers = {false};
    EXPECT_FALSE(card.deleteObject());
    messages().answers = {true};
    EXPECT_TRUE(card.deleteObject());
    EXPECT_EQ(questions().back(), QStringLiteral("Удалить запись?"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from OBJCT where ID_RAION=:R and OBJCT_COD=1"), {{"R", kOwn}}), 0);
    EXPECT_EQ(carrying("POD_OBJ", "COD_IDENT", kSchoolCode), 0);
    // The dataset has to drop the deleted row too, or the card would go on showing an object that
    // no longer exists.
    EXPECT_TRUE(dm().OBJ().isEmpty());

    // Another department's object is not deleted here.
    exec(QStringLiteral("insert into OBJCT (ID_RAION, OBJCT_COD, OBJCT_NAME) values (:R, 5, 'Чужой')"),
         {{"R", kNeighbour}});
    // Object 5 of the neighbouring department can be opened and viewed, but the deletion is
    // refused because the department differs.
    openObject(5, kNeighbour);
    EXPECT_FALSE(card.deleteObject());
    EXPECT_TRUE(spravki().back().startsWith(QStringLiteral("Нельзя удалять данные за чужой ОНД.")));
}

// The kind changed on the card as an inspector does it: the name typed, a
// new kind chosen through "Вид объекта :" (a new number carried to the
// object's documents), the phone typed, "Выход", the card opened again and
// another field changed. The number, the kind and every typed value must be
// in the card and in the database each time.
TEST_F(ObjectIdentity, AKindChosenOnTheCardKeepsTheNumberAndTheFieldsAroundItThroughAReopen)
{
    // Two document rows, the figure that checkIdentity expects under the fresh number each time.
    addRow("OB_ACT", "UNI", 500, "COD_IDENT", kSchoolCode);
    addRow("POD_OBJ", "UNI", 501, "COD_IDENT", kSchoolCode);
    const QString fresh = QStringLiteral("1711026");
    // The expected name is read from the table of kinds, so the test does not depend on its
    // wording in the demonstration data.
    const QString kindName = value(QStringLiteral("select NAME from AGS_OB where COD=171")).toString();
    ASSERT_FALSE(kindName.isEmpty());
    const QString name = QStringLiteral("Здание МБОУ СОШ № 47 (новый корпус)");
    const QString phone = QStringLiteral("22-33-44");
    const QString year = QStringLiteral("1987");
    // Replaces a field's content through key events, as a user would. editingFinished is emitted
    // by hand because QLineEdit sends it on Enter or loss of focus, and neither happens here.
    const auto type = [](QLineEdit* e, const QString& text) {
        e->setFocus();
        e->selectAll();
        e->del();
        typeText(e, text);
        emit e->editingFinished();
    };
    // Reads a column of the school straight from the table, which separates what was saved from
    // what the form displays.
    const auto stored = [&](const char* column) {
        return value(QStringLiteral("select ") + QLatin1String(column) +
                         QStringLiteral(" from OBJCT where ID_RAION=:R and OBJCT_COD=:O"),
                     {{"R", kOwn}, {"O", kSchool}})
            .toString();
    };
    const auto leave = [](objects::TKOD_FORM& card) {
        card.BtnExit->click();
        EXPECT_FALSE(card.isVisible()) << "the card did not close";
    };
    // Compares the three places that must agree after each step: the fields of the card, the
    // object's row and the documents that carry its number.
    const auto checkIdentity = [&](objects::TKOD_FORM& card, const char* when) {
        EXPECT_EQ(card.EditCodIdent->text(), fresh) << when;
        EXPECT_EQ(card.EditKindName->text(), kindName) << when;
        EXPECT_EQ(card.EditName->text(), name) << when;
        EXPECT_EQ(codeOf(kSchool), fresh) << when;
        EXPECT_EQ(objects::countRowsCarrying(dm(), kOwn, fresh), 2) << when;
        EXPECT_EQ(objects::countRowsCarrying(dm(), kOwn, kSchoolCode), 0) << when;
    };
    {
        // The block destroys the first card before the next one is opened, so nothing shown later
        // can come from its widgets.
        openObject(kSchool);
        objects::TKOD_FORM card;
        card.show();
        type(card.EditName, name);
        messages().answers = {true};
        // Queued before the click, since the click opens the picker and returns after it has
        // closed. If some other dialog appears, the cast gives null and the dialog is rejected
        // instead of being handled as a picker.
        messages().dialogs.push_back([](QDialog* d) {
            auto* p = qobject_cast<objects::Tvib_objct*>(d);
            if (!p)
                return int(QDialog::Rejected);
            p->selectKind(171);
            p->apply();
            return p->result();
        });
        card.BtnKind->click();
        EXPECT_EQ(questions(), QStringList{QStringLiteral("Изменить идентификационный номер объекта ?")});
        // The name was typed before the kind was chosen and not yet saved by leaving the card.
        // Renumbering posts the row, and the typed name must come through that unharmed.
        checkIdentity(card, "after the kind was chosen");
        EXPECT_EQ(stored("VAGN").toInt(), 9);
        // Typed after the renumbering, so it shows that the row can still be edited and saved once
        // the number has changed.
        type(card.EditTelefon, phone);
        leave(card);
    }
    // The card opened again shows what was stored, and the database holds it.
    const auto reopened = [&](const char* when, const QString& yearShown) {
        // The table is checked before openObject loads the row again, so the values can only come
        // from what the previous card saved.
        EXPECT_EQ(stored("OBJCT_NAME"), name) << when;
        EXPECT_EQ(stored("TELEFON"), phone) << when;
        EXPECT_EQ(stored("CREATE_YEAR"), yearShown) << when;
        openObject(kSchool);
        auto card = std::make_unique<objects::TKOD_FORM>();
        card->show();
        checkIdentity(*card, when);
        EXPECT_EQ(card->EditTelefon->text(), phone) << when;
        EXPECT_EQ(card->EditCreateYear->text(), yearShown) << when;
        // The open card is handed to the caller, who can go on typing in it or just leave it.
        return card;
    };
    const QString yearBefore = stored("CREATE_YEAR");
    // If the old year were already 1987, typing it would change nothing and the last reopening
    // would prove nothing.
    ASSERT_NE(yearBefore, year);
    {
        auto card = reopened("opened again", yearBefore);
        type(card->EditCreateYear, year);
        leave(*card);
    }
    // The third card changes nothing. It confirms that saving the year on the second one disturbed
    // neither the number nor the earlier values.
    leave(*reopened("opened the third time", year));
    // Neither errors nor information messages may have appeared along the way, so a save that was
    // refused and reported cannot pass unnoticed.
    EXPECT_TRUE(errors().isEmpty()) << errors().join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(spravki().isEmpty()) << spravki().join(QStringLiteral(" | ")).toStdString();
}

} // namespace
