// Group operations of the object register: the menu built from the
// references, the column and value of every item, the rights of the user
// (administrator or not) over objects of the own and another department and
// of the own and another inspector, cancelled pickers, and a write that
// keeps what another user changed in the other columns.
#include "objects/groupops.h"
#include "objects/objectregister.h"
#include "objects/objectregisterform.h"
#include "organisations/orgregister.h"
#include "organisations/orgregisterform.h"
#include "platform/db/statement.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "shell/inspekpicker.h"
#include "shell/pickers.h"
#include "tests/objects/objfixture.h"
#include "tests/objects/screenshots.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QItemSelectionModel>
#include <QMenu>
#include <QTableView>

using namespace objreg;
using namespace objtest;

namespace {

// The fixture's objects: two of the own department, two of the neighbour's.
constexpr int kOwnMine = 9101;    // own department, the user's object
constexpr int kOwnOther = 9102;   // own department, another inspector's
constexpr int kAlienMine = 9103;  // neighbour department, the user's name
constexpr int kAlienOther = 9104; // neighbour department, another inspector
// Written as INSPEK stores it. The picker is searched by the surname alone, and the run must turn
// that into this full form.
const QString kShevchenko = QStringLiteral("Шевченко О.И.");
const QString kOldInn = QStringLiteral("2310000099");
const QString kPickedInn = QStringLiteral("2309000001");

// Sets up four objects that cover each pairing of own or neighbour department with the user or
// another inspector. A run takes row indexes of the register's list, which is a snapshot, while
// stored() reads the database itself. Tests therefore compare both sides where the difference
// matters, and ask rowOf() again after the list has been rebuilt.
class GroupOpsTest : public ObjectsTest {
protected:
    void SetUp() override
    {
        ObjectsTest::SetUp();
        me_ = Global.who_rab;
        // An empty user name would make "the user's object" meaningless, so the set-up stops here.
        ASSERT_FALSE(me_.isEmpty());
        resetObjects();
        // The organisation the pickers choose is in the register.
        exec(QStringLiteral("insert into OB_ORGANIZ (ID_RAION, COD, NAME, INN) values (:R, 990900, 'ООО \"Выбранная\"', "
                            ":I)"),
             {{QStringLiteral("R"), kOwn}, {QStringLiteral("I"), kPickedInn}});
        // A regional database listing both departments.
        Global.tip_bd = 3;
        // The three lists run in parallel: one index gives a department's name, code and tick.
        // Only the entry with code 0, all departments, is ticked, so the neighbour's objects are
        // listed beside the own ones.
        TSubordinateR& s = Global.subordinate_raion;
        s.List_nameraion = {QStringLiteral("Все районы"), QStringLiteral("Свой"), QStringLiteral("Соседний")};
        s.List_codraion = {QStringLiteral("0"), QString::number(kOwn), QString::number(kNeighbour)};
        s.List_checkraion = {QStringLiteral("Y"), QStringLiteral("N"), QStringLiteral("N")};
        // Created last, once the objects and the department lists it reads are in place.
        reg_ = std::make_unique<ObjectRegister>(dm());
        listFixture(*reg_);
    }
    void TearDown() override
    {
        // The register goes first, while the database it reads is still there. The globals are
        // then put back because they outlive the test.
        reg_.reset();
        Global.tip_bd = 1;
        Global.subordinate_raion.clear();
        ObjectsTest::TearDown();
    }

    void resetObjects()
    {
        addObject(kOwnMine, kOwn, me_);
        addObject(kOwnOther, kOwn, kShevchenko);
        addObject(kAlienMine, kNeighbour, me_);
        addObject(kAlienOther, kNeighbour, kShevchenko);
    }
    // Any earlier row with the same key is deleted first, so calling this again returns the object
    // to its starting state. These starting values are the "before" column of the table in the
    // item test: GAZ 0, VID_ORGANIZ1 17, OWNER 1 and so on.
    void addObject(int code, int raion, const QString& inspek)
    {
        exec(QStringLiteral("delete from OBJCT where ID_RAION=:R and OBJCT_COD=:C"),
             {{QStringLiteral("R"), raion}, {QStringLiteral("C"), code}});
        exec(QStringLiteral("insert into OBJCT (ID_RAION, OBJCT_COD, COD_IDENT, OBJCT_NAME, INSPEK, INN, NADZOR_GPN,"
                            " NADZOR_GO, NADZOR_CHS, GAZ, KVO, TIMBERLINE, VID_ORGANIZ1, VID_OB, OWNER, TELEFON)"
                            " values (:R, :C, :I, :N, :S, :INN, 'Y', 'N', 'N', 0, 0, 'N', 17, 1, 1, '111')"),
             {{QStringLiteral("R"), raion},
              {QStringLiteral("C"), code},
              {QStringLiteral("I"), QStringLiteral("102") + QString::number(code)},
              {QStringLiteral("N"), QStringLiteral("ГРУППА ") + QString::number(code)},
              {QStringLiteral("S"), inspek},
              {QStringLiteral("INN"), kOldInn}});
    }
    // Takes the register as an argument so that the window test can apply the same search to the
    // window's own register. The four fixture objects have names beginning with this word.
    static void listFixture(ObjectRegister& r)
    {
        r.prepareForShow();
        r.setSearch(kTagObjectName, QStringLiteral("ГРУППА"));
        r.rebuild();
    }
    // Needs the whole list fetched, because the loop sees fetched rows only. Code and department
    // are compared together as the key. A missing object is recorded as a failure and gives -1, so
    // the test carries on and reports the rest.
    int rowOf(int code, int raion)
    {
        db::Dataset& l = reg_->list();
        l.fetchAll();
        for (int i = 0; i < l.fetchedCount(); ++i)
            if (l.valueAt(i, l.fieldIndex(QStringLiteral("OBJCT_COD"))).toInt() == code &&
                l.valueAt(i, l.fieldIndex(QStringLiteral("ID_RAION"))).toInt() == raion)
                return i;
        ADD_FAILURE() << "object " << code << " not listed";
        return -1;
    }
    // The order matters where a run is stopped half-way: the user's own object comes first, and
    // the other inspector's object in the same department second.
    QList<int> allRows()
    {
        return {rowOf(kOwnMine, kOwn), rowOf(kOwnOther, kOwn), rowOf(kAlienMine, kNeighbour),
                rowOf(kAlienOther, kNeighbour)};
    }
    // What another user reads of an object's column.
    QString stored(int code, int raion, const QString& column)
    {
        // The column name is joined into the text because SQL cannot take a column as a parameter.
        return testing_support::seenElsewhere(dm(),
                                              QStringLiteral("select ") + column +
                                                  QStringLiteral(" from OBJCT where ID_RAION=:R and OBJCT_COD=:C"),
                                              {{QStringLiteral("R"), raion}, {QStringLiteral("C"), code}})
            .toString();
    }
    // A dialog driver for the inspector picker choosing by surname.
    static std::function<int(QDialog*)> chooseInspector(const QString& fam)
    {
        return [fam](QDialog* d) {
            auto* picker = qobject_cast<TW_INS_FORM*>(d);
            EXPECT_NE(picker, nullptr);
            if (!picker || !DataModule1->FIO().locate({QStringLiteral("FAM")}, {fam}))
                return int(QDialog::Rejected);
            picker->choose();
            return int(QDialog::Accepted);
        };
    }

    // A copy, because a refused run empties Global.who_rab.
    QString me_;
    std::unique_ptr<ObjectRegister> reg_;
};

TEST(GroupChange, ItemNamesGiveTheirColumnAndValue)
{
    // The prefix chooses the column and the number becomes the value: "VO_35" gives VID_ORGANIZ1 =
    // 35. For TN_ the number chooses the column instead, and the value is "Y". N3 and N9 have a
    // column but an empty value, since theirs comes from a picker later. A prefix with no number,
    // with a letter in its place or with a number out of range gives nothing.
    struct Case {
        const char* name;
        const char* column; // nullptr: no item
        QVariant value;
    } cases[] = {
        {"TN_1", "NADZOR_GPN", QStringLiteral("Y")}, {"TN_2", "NADZOR_GO", QStringLiteral("Y")},
        {"TN_3", "NADZOR_CHS", QStringLiteral("Y")}, {"TN_4", nullptr, {}},
        {"TN_0", nullptr, {}},                        {"VO_8", "VID_ORGANIZ1", 8},
        {"VO_35", "VID_ORGANIZ1", 35},                {"IP_2", "VID_OB", 2},
        {"OW_4", "OWNER", 4},                         {"GA", "GAZ", 1},
        {"KV", "KVO", 1},                             {"TI", "TIMBERLINE", QStringLiteral("Y")},
        {"N3", "INSPEK", {}},                         {"N9", "INN", {}},
        {"XX_1", nullptr, {}},                        {"OW_", nullptr, {}},
        {"OW_x", nullptr, {}},                        {"N1", nullptr, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<GroupChange> ch = groupChangeOf(QString::fromLatin1(c.name));
        // Checks both directions, a change expected but missing and one found but not expected,
        // and stops the test on a mismatch so that the lines below do not read an absent value.
        ASSERT_EQ(ch.has_value(), c.column != nullptr);
        if (!ch)
            continue;
        EXPECT_EQ(ch->column, QString::fromLatin1(c.column));
        EXPECT_EQ(ch->value, c.value);
    }
}

TEST_F(GroupOpsTest, MenuItemsComeFromTheReferencesInTheirOrder)
{
    const QList<GroupMenuItem> menu = groupMenuItems(dm().IBDatabase_main, dm().IBTransaction1);
    QStringList names;
    for (const GroupMenuItem& it : menu)
        names << it.name;
    // The empty name in second place is a separator. The positions in this list are the indexes
    // passed to children() below: 2 is N1, 4 is N2, 7 is N6.
    EXPECT_EQ(names, (QStringList{"N9", "", "N1", "N3", "N2", "N4", "N5", "N6"}));
    auto children = [&](int i) {
        QStringList out;
        for (const GroupMenuItem& c : menu[i].children)
            out << c.name + QLatin1Char('=') + c.caption;
        return out;
    };
    EXPECT_EQ(children(2), (QStringList{"TN_1=ГПН", "TN_2=ГНГО", "TN_3=ГНЗНТЧС"}));
    // N3 has no submenu because its value is chosen in the inspector picker.
    EXPECT_TRUE(children(3).isEmpty());
    // Organisation types 7 to 9, 17, 34, 35 that the reference holds, by ID.
    QStringList types;
    // The expected items are read from the same reference, so the test follows its contents and
    // checks the set of codes and their order.
    db::Statement s(dm().IBDatabase_main, dm().IBTransaction1,
                    QStringLiteral("select COD, NAME from AGS_ORGANIZ where cod in (7,8,9,17,34,35) order by ID"));
    for (s.execute(); !s.eof(); s.next())
        types << QStringLiteral("VO_") + s.value(0).toString() + QLatin1Char('=') + s.value(1).toString();
    s.close();
    // Guards against a reference so empty that two short lists would agree.
    EXPECT_GE(types.size(), 4);
    EXPECT_EQ(children(4), types);
    EXPECT_EQ(children(5), (QStringList{"GA=Газифицирован", "KV=С круглосуточным пребыванием людей",
                                        "TI=Граничит с лесн. уч-ками"}));
    for (const QString& c : children(6))
        EXPECT_TRUE(c.startsWith(QStringLiteral("IP_"))) << c.toStdString();
    EXPECT_TRUE(children(6).contains(QStringLiteral("IP_1=Субъект малого предпринимательства")));
    // The equals sign closes the number, so IP_10 is told apart from IP_1 or a longer code.
    EXPECT_FALSE(children(6).join(QLatin1Char(' ')).contains(QStringLiteral("IP_10=")));
    EXPECT_TRUE(children(7).contains(QStringLiteral("OW_1=Собственник")));
}

// Every item over objects of both departments and both inspectors, by an
// administrator and by an inspector: only the own department's objects
// change, another inspector's only for an administrator, and only the
// item's column.
TEST_F(GroupOpsTest, EachItemChangesOnlyTheEligibleObjectsColumn)
{
    // For INSPEK the starting value differs from object to object, so its "before" is left empty
    // and that column gets its own check below.
    struct Case {
        const char* item;
        const char* column;
        QString before;
        QString after;
    } cases[] = {
        {"GA", "GAZ", "0", "1"},
        {"KV", "KVO", "0", "1"},
        {"TI", "TIMBERLINE", "N", "Y"},
        {"TN_2", "NADZOR_GO", "N", "Y"},
        {"TN_3", "NADZOR_CHS", "N", "Y"},
        {"VO_8", "VID_ORGANIZ1", "17", "8"},
        {"IP_2", "VID_OB", "1", "2"},
        {"OW_4", "OWNER", "1", "4"},
        {"N3", "INSPEK", "", kShevchenko},
        {"N9", "INN", kOldInn, kPickedInn},
    };
    for (const Case& c : cases) {
        for (bool admin : {false, true}) {
            SCOPED_TRACE(std::string(c.item) + (admin ? " by an administrator" : " by an inspector"));
            // Each of the twenty runs starts from fresh rows, and the list is read again after
            // that because it still holds the result of the previous run.
            resetObjects();
            listFixture(*reg_);
            Global.current_fio_Admin = admin;
            messages().said.clear();
            const QString column = QString::fromLatin1(c.column);
            const QString before = column == QLatin1String("INSPEK") ? QString() : c.before;
            GroupUpdate update(*reg_);
            // Replaces the organisation picker with a fixed answer. The inspector is chosen in the
            // real dialog instead.
            update.pickOrganisation = [] { return std::optional<QString>(kPickedInn); };
            // Queued for this column only: a driver that no dialog used would stay in the queue
            // for a later run.
            if (column == QLatin1String("INSPEK"))
                messages().dialogs.push_back(chooseInspector(QStringLiteral("Шевченко")));
            const int mine = rowOf(kOwnMine, kOwn);
            const int changed = update.run(QString::fromLatin1(c.item), allRows(), mine);
            // An administrator changes the two objects of the own department, an inspector only
            // his own. The neighbour's two are left out of the count in both cases.
            EXPECT_EQ(changed, admin ? 2 : 1);
            EXPECT_EQ(spravki(), QStringList{kGroupDone + QString::number(admin ? 2 : 1) + QStringLiteral(". ") +
                                             kGroupRestart});
            EXPECT_EQ(stored(kOwnMine, kOwn, column), c.after);
            if (column != QLatin1String("INSPEK")) {
                EXPECT_EQ(stored(kOwnOther, kOwn, column), admin ? c.after : before);
                EXPECT_EQ(stored(kAlienMine, kNeighbour, column), before);
                EXPECT_EQ(stored(kAlienOther, kNeighbour, column), before);
            } else {
                // The other inspector's objects already hold the name being assigned, so comparing
                // them would prove nothing. The neighbour's object with the user's name is the one
                // that would show a wrong write.
                EXPECT_EQ(stored(kAlienMine, kNeighbour, column), me_);
            }
            // Nothing else of the row moved, and the cursor stands where it stood.
            EXPECT_EQ(stored(kOwnMine, kOwn, QStringLiteral("TELEFON")), QStringLiteral("111"));
            EXPECT_EQ(reg_->list().recNo(), mine);
            // The flag is global, so it is cleared before the next pass and the next test.
            Global.current_fio_Admin = false;
        }
    }
}

TEST_F(GroupOpsTest, AnotherInspectorsObjectUnderTheCursorIsRefusedAndTheIdentityForgotten)
{
    GroupUpdate update(*reg_);
    // The object under the cursor is checked before the selection is worked through: the user's
    // own object is among the rows, yet the run ends with 0 and leaves it as it was.
    EXPECT_EQ(update.run(QStringLiteral("GA"), allRows(), rowOf(kOwnOther, kOwn)), 0);
    EXPECT_EQ(spravki(), QStringList{kNoRightsEdit + kShevchenko});
    EXPECT_TRUE(Global.who_rab.isEmpty());
    EXPECT_EQ(stored(kOwnMine, kOwn, QStringLiteral("GAZ")), QStringLiteral("0"));
}

TEST_F(GroupOpsTest, NoSelectionAndNothingEligibleAreSaid)
{
    GroupUpdate update(*reg_);
    // The cursor stands on the user's own object both times, so the refusals come from the
    // selection. The first is empty. The second has two rows that fail for different reasons, one
    // by department and one by inspector.
    EXPECT_EQ(update.run(QStringLiteral("GA"), {}, rowOf(kOwnMine, kOwn)), 0);
    EXPECT_EQ(update.run(QStringLiteral("GA"), {rowOf(kAlienMine, kNeighbour), rowOf(kOwnOther, kOwn)},
                         rowOf(kOwnMine, kOwn)),
              0);
    EXPECT_EQ(spravki(), (QStringList{kGroupNoRows, kGroupRefused}));
    EXPECT_EQ(stored(kAlienMine, kNeighbour, QStringLiteral("GAZ")), QStringLiteral("0"));
}

TEST_F(GroupOpsTest, ACancelledPickerChangesNothing)
{
    GroupUpdate update(*reg_);
    // The register's own window is the shell's organisation picker, as at start.
    pickers::setOrganisationPicker([](const pickers::OrganisationRequest& r) {
        return ShowOrganisationPicker(r.context, r.callerInn, r.target);
    });
    // No dialog driver: both pickers are closed without a choice.
    EXPECT_EQ(update.run(QStringLiteral("N3"), allRows(), rowOf(kOwnMine, kOwn)), 0);
    EXPECT_EQ(update.run(QStringLiteral("N9"), allRows(), rowOf(kOwnMine, kOwn)), 0);
    pickers::setOrganisationPicker({});
    // Both pickers did open, so the unchanged values come from closing them without a choice.
    EXPECT_EQ(messages().texts(ui::MessageKind::Exec).size(), 2);
    EXPECT_TRUE(spravki().isEmpty());
    EXPECT_EQ(stored(kOwnMine, kOwn, QStringLiteral("INSPEK")), me_);
    EXPECT_EQ(stored(kOwnMine, kOwn, QStringLiteral("INN")), kOldInn);
    // The list must stay usable after a cancelled run.
    EXPECT_TRUE(reg_->list().isOpen());
}

// The organisation of a group update is picked through the shell's picker
// in the register's group context: a pick gives its INN, no pick nothing.
TEST_F(GroupOpsTest, TheOrganisationIsPickedThroughTheShellsPicker)
{
    GroupUpdate update(*reg_);
    QList<int> contexts;
    for (const bool picked : {true, false}) {
        // The picker reports through its return value: the context unchanged means no choice, the
        // context plus kPickedRaise means that the INN waits in orgs::PickedOrganizationInn.
        pickers::setOrganisationPicker([&](const pickers::OrganisationRequest& r) {
            contexts << r.context;
            EXPECT_EQ(r.target, nullptr);
            if (!picked)
                return r.context;
            orgs::PickedOrganizationInn = kPickedInn;
            return r.context + orgs::kPickedRaise;
        });
        // No choice is an empty optional, which is different from an optional holding an empty
        // string: the latter is a real choice of "no organisation".
        EXPECT_EQ(update.pickOrganisation(), picked ? std::optional<QString>(kPickedInn) : std::nullopt);
    }
    // The picker captures local variables by reference, so it must be removed before they go out
    // of scope.
    pickers::setOrganisationPicker({});
    EXPECT_EQ(contexts, (QList<int>{orgs::kGroupInn, orgs::kGroupInn}));
}

// The organisation picked for the objects is deleted from the register by
// another user before the objects take it: the operation is refused and no
// object changes.
TEST_F(GroupOpsTest, AnOrganisationDeletedMeanwhileIsRefusedAndNoObjectChanges)
{
    // As administrator both objects of the own department could be changed, so finding both
    // untouched shows that the refusal covers the whole selection.
    Global.current_fio_Admin = true;
    GroupUpdate update(*reg_);
    // The deletion happens inside the picker's callback, which places it after the run has started
    // and before the first object is written.
    update.pickOrganisation = [this] {
        testing_support::writtenElsewhere(dm(), {QStringLiteral("delete from OB_ORGANIZ where INN=:I")},
                                          {{QStringLiteral("I"), kPickedInn}});
        return std::optional<QString>(kPickedInn);
    };
    const int mine = rowOf(kOwnMine, kOwn);
    EXPECT_EQ(update.run(QStringLiteral("N9"), allRows(), mine), 0);
    EXPECT_EQ(spravki(), QStringList{kGroupOrganisationGone});
    EXPECT_EQ(stored(kOwnMine, kOwn, QStringLiteral("INN")), kOldInn);
    EXPECT_EQ(stored(kOwnOther, kOwn, QStringLiteral("INN")), kOldInn);
    EXPECT_EQ(reg_->list().recNo(), mine);
    // "нет организации" has no number to keep: the objects are cleared of theirs.
    messages().said.clear();
    // An optional that holds an empty string. No organisation has to exist for it, so the run goes
    // on and clears the INN of both own objects, giving 2.
    update.pickOrganisation = [] { return std::optional<QString>(QString()); };
    EXPECT_EQ(update.run(QStringLiteral("N9"), allRows(), mine), 2);
    EXPECT_EQ(stored(kOwnMine, kOwn, QStringLiteral("INN")), QString());
    Global.current_fio_Admin = false;
}

// Another user's write in progress on a later object stops the operation
// there: the objects before it stay changed, the list is read again and
// shows them so, and the failure is told with how many were changed.
TEST_F(GroupOpsTest, AnotherUsersWriteOnALaterObjectStopsTheOperationWithTheCountTold)
{
    Global.current_fio_Admin = true;
    GroupUpdate update(*reg_);
    update.pickOrganisation = [] { return std::optional<QString>(kPickedInn); };
    // Holds an uncommitted change on the second object of allRows(). The first object is written
    // before the run meets it, which gives the expected count of 1.
    testing_support::WrittenElsewhereInProgress other(
        dm(), {QStringLiteral("update OBJCT set TELEFON='222-33' where ID_RAION=:R and OBJCT_COD=:C")},
        {{QStringLiteral("R"), kOwn}, {QStringLiteral("C"), kOwnOther}}, std::chrono::seconds(20));
    const int mine = rowOf(kOwnMine, kOwn);
    // Starts at -1 so that a run that threw could not be mistaken for one that changed nothing.
    // The conflict must be told through errors() and not leave run() as an exception.
    int changed = -1;
    EXPECT_NO_THROW(changed = update.run(QStringLiteral("N9"), allRows(), mine));
    // Released before the checks, so that they read the objects with no foreign write pending.
    other.release();
    Global.current_fio_Admin = false;
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(stored(kOwnMine, kOwn, QStringLiteral("INN")), kPickedInn);
    EXPECT_EQ(stored(kOwnOther, kOwn, QStringLiteral("INN")), kOldInn);
    EXPECT_TRUE(spravki().isEmpty());
    EXPECT_EQ(errors(), QStringList{QStringLiteral("Эти данные сейчас изменяет другой пользователь. Подождите немного и "
                                                   "повторите.\r") +
                                    kGroupStopped + QStringLiteral("1.")});
    db::Dataset& list = reg_->list();
    // Row indexes are looked up again because the list was read anew after the stop. trimmed()
    // removes any padding from the stored INN.
    EXPECT_EQ(list.valueAt(rowOf(kOwnMine, kOwn), list.fieldIndex(QStringLiteral("INN"))).toString().trimmed(),
              kPickedInn);
    EXPECT_EQ(list.valueAt(rowOf(kOwnOther, kOwn), list.fieldIndex(QStringLiteral("INN"))).toString().trimmed(),
              kOldInn);
}

TEST_F(GroupOpsTest, AnotherUsersChangeToAnotherColumnIsKept)
{
    // Another user changes the telephone after the list was read.
    db::Database other;
    // A second attachment with the same parameters plays the other user, so its change is
    // committed without the register's list knowing of it.
    other.setParams(dm().IBDatabase_main.params());
    other.connect();
    db::inTransaction(other, db::ReadCommitted | db::RecVersion | db::NoWait, [&](db::Transaction& t) {
        db::Statement s(other, t,
                        QStringLiteral("update OBJCT set TELEFON='222-33' where ID_RAION=:R and OBJCT_COD=:C"));
        s.setParam(QStringLiteral("R"), kOwn);
        s.setParam(QStringLiteral("C"), kOwnMine);
        s.execute();
    });
    other.disconnect();
    // Makes sure that the list still holds the old telephone. Only then does the last check mean
    // something: a run that wrote the whole row from the list would put 111 back over 222-33.
    EXPECT_EQ(reg_->list().valueAt(rowOf(kOwnMine, kOwn), reg_->list().fieldIndex(QStringLiteral("TELEFON"))),
              QVariant(QStringLiteral("111")));
    GroupUpdate update(*reg_);
    EXPECT_EQ(update.run(QStringLiteral("TI"), {rowOf(kOwnMine, kOwn)}, rowOf(kOwnMine, kOwn)), 1);
    EXPECT_EQ(stored(kOwnMine, kOwn, QStringLiteral("TIMBERLINE")), QStringLiteral("Y"));
    EXPECT_EQ(stored(kOwnMine, kOwn, QStringLiteral("TELEFON")), QStringLiteral("222-33"));
}

// ---------------------------------------------------------------- the window

TEST_F(GroupOpsTest, TheWindowsMenuRunsOverTheSelectedRows)
{
    // The menu builder is a static hook that the window uses when it is created. It is cleared
    // right after that, so windows made by later tests get no group menu from here.
    installGroupOperations();
    auto w = std::make_unique<TFObiectInspektor>();
    TFObiectInspektor::groupMenuBuilder = nullptr;
    w->show();
    QApplication::processEvents();
    listFixture(w->logic());
    w->logic().waitForCounters();
    QStringList top;
    for (QAction* a : w->PopupMenu1->actions())
        top << (a->isSeparator() ? QStringLiteral("-") : a->objectName());
    EXPECT_EQ(top, (QStringList{"N9", "-", "N1", "N3", "N2", "N4", "N5", "N6"}));
    // findChild searches the submenus too, so the item is found although it sits below N4.
    QAction* ga = w->PopupMenu1->findChild<QAction*>(QStringLiteral("GA"));
    ASSERT_NE(ga, nullptr);
    EXPECT_EQ(ga->text(), QStringLiteral("Газифицирован"));

    // Unticked the grid selects single rows and has no menu.
    EXPECT_EQ(w->JvDBGrid1->selectionMode(), QAbstractItemView::SingleSelection);
    w->CheckBox_group->click();
    EXPECT_EQ(w->JvDBGrid1->selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_EQ(w->JvDBGrid1->contextMenuPolicy(), Qt::CustomContextMenu);

    db::Dataset& list = w->logic().list();
    list.fetchAll();
    // The fixture's rowOf() reads reg_, while this window has a register of its own, so the row is
    // looked up in the window's list.
    auto row = [&](int code, int raion) {
        for (int i = 0; i < list.fetchedCount(); ++i)
            if (list.valueAt(i, list.fieldIndex(QStringLiteral("OBJCT_COD"))).toInt() == code &&
                list.valueAt(i, list.fieldIndex(QStringLiteral("ID_RAION"))).toInt() == raion)
                return i;
        return -1;
    };
    QItemSelectionModel* sel = w->JvDBGrid1->selectionModel();
    QAbstractItemModel* m = w->JvDBGrid1->model();
    // Makes the user's object both current and selected. The next line adds the neighbour's row to
    // the selection without moving the current one, which matters because the object under the
    // cursor decides whether the run may start.
    sel->setCurrentIndex(m->index(row(kOwnMine, kOwn), 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    sel->select(m->index(row(kAlienMine, kNeighbour), 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    const int current = row(kOwnMine, kOwn);
    // Triggering the action runs the operation as a choice from the menu would. Of the two
    // selected rows only the own department's counts, hence the 1 in the message.
    ga->trigger();
    EXPECT_EQ(spravki(), QStringList{kGroupDone + QStringLiteral("1. ") + kGroupRestart});
    EXPECT_EQ(stored(kOwnMine, kOwn, QStringLiteral("GAZ")), QStringLiteral("1"));
    EXPECT_EQ(stored(kAlienMine, kNeighbour, QStringLiteral("GAZ")), QStringLiteral("0"));
    // The list shows the change and the grid stands on the same row, updating again.
    EXPECT_EQ(list.recNo(), current);
    // The dataset's cursor and the grid's current row are separate and the run reads the list
    // again, so both are checked.
    EXPECT_EQ(w->JvDBGrid1->currentIndex().row(), current);
    EXPECT_EQ(list.valueAt(current, list.fieldIndex(QStringLiteral("GAZ"))).toInt(), 1);
    // A grid left with updates switched off would stop repainting.
    EXPECT_TRUE(w->JvDBGrid1->updatesEnabled());

    EXPECT_TRUE(takeShot(*w, env_->root(), "group_register.png"));
    QMenu* characteristics = w->PopupMenu1->findChild<QMenu*>(QStringLiteral("N4_menu"));
    ASSERT_NE(characteristics, nullptr);
    // popup() returns at once, unlike exec(), so the test can take its picture while the menu is
    // open and then hide it.
    w->PopupMenu1->popup(w->JvDBGrid1->mapToGlobal(QPoint(120, 80)));
    QApplication::processEvents();
    EXPECT_TRUE(takeShot(*w->PopupMenu1, env_->root(), "group_menu.png"));
    w->PopupMenu1->hide();

    // Clearing the box must undo both changes it made to the grid: the selection mode and the
    // context menu policy.
    w->CheckBox_group->click();
    EXPECT_EQ(w->JvDBGrid1->selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_EQ(w->JvDBGrid1->contextMenuPolicy(), Qt::DefaultContextMenu);
}

} // namespace
