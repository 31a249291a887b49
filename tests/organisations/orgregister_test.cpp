/*
 * Drives OrgRegister the way its window would: build it for a context tag, show it, search, go to
 * a row, then edit, delete or pick. Tests that touch data create an OrgEnv first, because the
 * register works through the shared DataModule1 and Global that the environment sets up. Password
 * dialogs and answers to questions are queued before the call that will ask for them, and what was
 * said is read back afterwards. Stored results are checked through a connection of their own, so a
 * change counts only once it is committed.
 */
#include "organisations/orgregister.h"

#include "shell/datamodule.h"
#include "shell/global.h"
#include "shell/login.h"
#include "tests/organisations/orgfixture.h"
#include "tests/support/searchtexts.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace orgs;
using namespace orgtest;
using testing_support::AppEnv;
using ui::MessageKind;

namespace {

// The fixture's organisations among the listed rows (demonstration rows left out).
QSet<int> listed(OrgRegister& r)
{
    // Code 0 is the base row "нет организации", kept here because some contexts list it and others
    // must not. The filter goes by COD alone, so an empty result means none of these rows, while
    // demonstration rows may still be in the list.
    static const QSet<int> known{0,        kZveroboy, kTeploset, kDecoy,   kOrlov,
                                 kArtagnan, kHospital, kOtherDept, kMontazh, kFree};
    QSet<int> out;
    db::Dataset& d = r.org();
    // The loop runs only to the number of fetched rows, so the whole selection is fetched first;
    // otherwise an organisation further down would look as if the search had missed it.
    d.fetchAll();
    const int f = d.fieldIndex(QStringLiteral("COD"));
    for (int i = 0; i < d.fetchedCount(); ++i) {
        const int cod = d.valueAt(i, f).toInt();
        if (known.contains(cod))
            out << cod;
    }
    return out;
}

// Returns nothing because ASSERT_TRUE needs a void function. A failed assertion leaves only this
// helper: the test is marked as failed but goes on with whatever row is current, so later failures
// in the same test may be mere consequences.
void go(OrgRegister& r, int cod)
{
    ASSERT_TRUE(r.org().locate(QStringLiteral("COD"), cod)) << cod;
}

// Gives an empty text when nothing of that kind was said, so a missing message shows as a failed
// comparison. It looks at everything said so far; clear the messages first where an older one
// could pass for the new one.
QString lastSaid(ui::ScriptedMessages& m, MessageKind k)
{
    const QStringList t = m.texts(k);
    return t.isEmpty() ? QString() : t.back();
}

// A row of a data-module dataset, opened on exactly that row.
db::Dataset& openRow(const QString& dataset, const QString& sql)
{
    // This is the data module's own dataset, not a copy. A register given no target of its own
    // writes its pick into that same object, so the test can look at the row through the returned
    // reference.
    db::Dataset& d = DataModule1->ds(dataset);
    // Closed before the selection is replaced, so that the open below runs the new text even when
    // the dataset was already open.
    d.close();
    d.setSelectSql(sql);
    d.open();
    return d;
}

// The name must match the ":C" in the statements. It is only a parameter: the authority test
// compares it with UNI instead of COD.
QVariantMap kFixtureCod(int cod) { return {{"C", cod}}; }

// ---------------------------------------------------------------- search

TEST(OrgRegisterSearch, TypedTextsReachTheQueryAsTyped)
{
    // The environment is declared before the register, so it is destroyed after it; the register
    // must not outlive the data module it reads from.
    OrgEnv e;
    OrgRegister r(kRegister);
    r.show();
    struct Case {
        SearchMode mode;
        QString text;
        QSet<int> expected;
    };
    // Twelve digits: left(6) gives the first six and must find the entrepreneur, while mid(2, 6)
    // gives the third to the eighth, which are inside the number but not at its start, and must
    // not.
    const QString orlov = OrgEnv::innOf(kOrlov);
    const Case cases[] = {
        {SearchMode::NameOrHead, QStringLiteral("зверобой"), {kZveroboy}},         // anywhere, any case
        {SearchMode::NameOrHead, QStringLiteral("кузнец"), {kZveroboy}},           // the head's surname
        {SearchMode::NameOrHead, QStringLiteral("\"теплосеть 100%\""), {kTeploset}}, // quotes and "%" as typed
        {SearchMode::NameOrHead, QStringLiteral("Теплосеть 100_"), {}},            // "_" is no wildcard
        {SearchMode::NameOrHead, QStringLiteral("д'арт"), {kArtagnan}},            // a single quote
        {SearchMode::NameOrHead, QStringLiteral("теплосеть"), {kTeploset, kDecoy}},
        {SearchMode::Inn, orlov.left(6), {kOrlov}},                                // INN from its start
        {SearchMode::Inn, orlov.mid(2, 6), {}},                                    // ... only from its start
        {SearchMode::Inn, QStringLiteral("7604' or '1'='1"), {}},
        {SearchMode::Ogrn, QStringLiteral("304760"), {kOrlov}},
        {SearchMode::Kpp, QStringLiteral("7701"), {kArtagnan}},
    };
    // One register serves all the cases, so each search also shows that the mode and text of the
    // one before leave no condition behind.
    for (const Case& c : cases) {
        r.setSearchMode(c.mode);
        r.setSearchText(c.text);
        r.runSearch();
        EXPECT_EQ(listed(r), c.expected) << c.text.toStdString();
    }
    // Nothing clears the messages inside the loop, so this one check covers every search above.
    EXPECT_TRUE(e.messages().texts(MessageKind::Error).isEmpty());
}

TEST(OrgRegisterSearch, TextsOfAnyLengthAndCharacterFindNothingAndFailNothing)
{
    OrgEnv e;
    OrgRegister r(kRegister);
    r.show();
    r.setSearchText(QString());
    r.runSearch();
    // The unfiltered list is the yardstick for texts that do not count as a search: they must list
    // the same organisations as an empty text does.
    const QSet<int> all = listed(r);
    // Each mode with the length of the longest column it compares.
    const std::pair<SearchMode, int> modes[] = {
        {SearchMode::NameOrHead, 1000}, {SearchMode::Inn, 12}, {SearchMode::Ogrn, 15}, {SearchMode::Kpp, 9}};
    for (const auto& [mode, length] : modes) {
        r.setSearchMode(mode);
        for (const testing_support::SearchText& t : testing_support::strangeSearchTexts(length)) {
            SCOPED_TRACE(std::to_string(int(mode)) + ": " + t.name);
            r.setSearchText(t.text);
            r.runSearch();
            // The messages are not cleared between texts, so one message makes all later texts
            // fail as well; the first trace reported is the one to look into.
            EXPECT_TRUE(e.messages().said.isEmpty()) << e.messages().said.value(0).text.toStdString();
            EXPECT_TRUE(r.org().isOpen());
            // searchTextCounts decides which of two results is right: a text that counts must
            // match no fixture organisation, any other must leave the list unfiltered. An empty
            // list for both would hide a search that wrongly filters by blanks.
            EXPECT_EQ(listed(r), searchTextCounts(t.text) ? QSet<int>{} : all);
        }
    }
}

TEST(OrgRegisterSearch, ShortTextListsTheWholeRegister)
{
    OrgEnv e;
    OrgRegister r(kRegister);
    r.show();
    // Five characters as typed, but two without the outer blanks. Since three are needed for a
    // search, this shows that the length is taken after trimming: counted as typed, the text would
    // filter the list.
    r.setSearchText(QStringLiteral("  зв "));
    r.runSearch();
    // Counts across all departments and includes the demonstration rows, because recordCount below
    // does so too; the listed() helper would see only the fixture's codes.
    const int all = e.otherConnection(QStringLiteral("select count(*) from OB_ORGANIZ where VID between 4 and 6 and "
                                                     "COD<>0")).toInt();
    EXPECT_EQ(r.org().recordCount(), all);
    // The fixture alone brings nine organisations, so this keeps the equality above from being
    // satisfied by two empty results.
    EXPECT_GT(all, 8);
}

TEST(OrgRegisterSearch, EachContextListsItsKinds)
{
    OrgEnv e;
    struct Case {
        int tag;
        QSet<int> in, out;
    };
    // Together the cases fix which kinds belong to a context: a case against a legal entity takes
    // kZveroboy and kHospital (kind 5) but not kOrlov (kind 6), and one against an entrepreneur
    // the reverse. A code named in neither set is not checked for that context; kConsultation, for
    // example, says nothing here about kHospital.
    const Case cases[] = {
        {kRegister, {kZveroboy, kOrlov, kHospital, kOtherDept}, {0}},
        {kConsultation, {kZveroboy, kOrlov}, {0}},
        {kTerritory, {0, kZveroboy, kOrlov, kHospital}, {}},
        {kObjectCard, {0, kZveroboy}, {}},
        {kCaseLegalEntity, {kZveroboy, kHospital}, {0, kOrlov}},
        {kCaseEntrepreneur, {kOrlov}, {0, kZveroboy, kHospital}},
    };
    for (const Case& c : cases) {
        OrgRegister r(c.tag);
        r.show();
        const QSet<int> got = listed(r);
        for (int cod : c.in)
            EXPECT_TRUE(got.contains(cod)) << "context " << c.tag << " misses " << cod;
        for (int cod : c.out)
            EXPECT_FALSE(got.contains(cod)) << "context " << c.tag << " lists " << cod;
    }
}

TEST(OrgRegisterSearch, TypeAndLicenceFilters)
{
    OrgEnv e;
    OrgRegister r(kRegister);
    r.show();
    r.setSearchTypeCode(20);
    r.runSearch();
    EXPECT_EQ(listed(r), (QSet<int>{kArtagnan, kFree}));
    // Zero lifts the type filter. Left at 20 it would be combined with the licence filter, and
    // kMontazh, which is not among the type 20 organisations above, would drop out.
    r.setSearchTypeCode(0);
    r.setOnlyLicensed(true);
    r.runSearch();
    EXPECT_EQ(listed(r), QSet<int>{kMontazh});
}

TEST(OrgRegisterSearch, PlannerContextListsThePlannersAlreadyNamedWithASubSelect)
{
    OrgEnv e;
    // Far more used INNs than an IN list may hold, and empty ones among them.
    {
        db::Statement ins(DataModule1->IBDatabase_main, DataModule1->IBTransaction2,
                          QStringLiteral("insert into SR_PPA (ID_RAION, UNI, COD_IDENT, INN_PLANNER) values "
                                         "(123001, :U, '1010001', :INN)"));
        // UNI runs from 800000 to 801999, and the two rows after the loop take 802000 and 802001,
        // so no key repeats. Every hundredth INN is empty, 20 in all; the others are "5" and nine
        // digits, so i = 7 gives "5000000007".
        for (int i = 0; i < 2000; ++i) {
            ins.setParam(QStringLiteral("U"), 800000 + i);
            ins.setParam(QStringLiteral("INN"), i % 100 == 0 ? QVariant(QString()) : QVariant(QStringLiteral("5%1").arg(i, 9, 10, QLatin1Char('0'))));
            ins.execute();
        }
        ins.setParam(QStringLiteral("U"), 802000);
        ins.setParam(QStringLiteral("INN"), OrgEnv::innOf(kMontazh));
        ins.execute();
        ins.setParam(QStringLiteral("U"), 802001);
        // A null among the used numbers, besides the empty ones: neither may bring in an
        // organisation nobody named or hide kMontazh.
        ins.setParam(QStringLiteral("INN"), QVariant());
        ins.execute();
        // Committed before the register is opened, so that its selection finds these rows
        // whichever transaction it reads in.
        DataModule1->IBTransaction2.commit();
    }
    OrgRegister r(kPlanner);
    // Set before show(), because show() already fills the list: the expectation below is checked
    // without any runSearch().
    r.setUsedInnColumn(UsedInnColumn::Planner);
    r.show();
    // Only the organisation named as planner is left, plus the base row. The base row does not
    // depend on being used: the servicing list at the end has it too, although none of the rows
    // inserted here names a servicing organisation.
    EXPECT_EQ(listed(r), (QSet<int>{0, kMontazh}));
    // Three characters or more search the whole register of the context.
    r.setSearchText(QStringLiteral("теплосеть"));
    r.runSearch();
    // Neither of these is named as a planner, so finding them shows that a typed text lifts the
    // restriction to used numbers.
    EXPECT_EQ(listed(r), (QSet<int>{kTeploset, kDecoy}));
    // The other roles restrict to their own column.
    OrgRegister s(kPlanner);
    s.setUsedInnColumn(UsedInnColumn::Servicing);
    s.show();
    // kMontazh is named only in INN_PLANNER, so it must not appear when the servicing column is
    // the one looked at.
    EXPECT_EQ(listed(s), QSet<int>{0});
}

// ---------------------------------------------------------------- the INN check and saving

TEST(OrgRegisterInn, NewOrganisationVerdicts)
{
    OrgEnv e;
    OrgRegister r(kRegister);
    r.show();
    r.appendOrganization();
    // The new row has its code before it is stored, which lets the test ask the other connection
    // for exactly this organisation while it is still being entered.
    const int cod = r.org().value(QStringLiteral("COD")).toInt();
    r.org().field(QStringLiteral("NAME")) = QStringLiteral("ООО \"Новая\"");
    r.nameLeft(QStringLiteral("ООО \"Новая\""));

    QString wrongDigit = validInn(QStringLiteral("770100001"));
    // Raises the last digit by one, with 9 going to 0, so it always differs from the right one.
    // Here 770100001 is completed to 7701000019, and the number tried is 7701000010.
    wrongDigit[9] = QChar(u'0' + (wrongDigit[9].digitValue() + 1) % 10);
    struct Case {
        QString typed;
        InnVerdict verdict;
        QString message;
    };
    // The numbers are refused for different reasons: 11 digits is no INN length (10 or 12), and
    // ten zeros satisfy the check digit, since the weighted sum is 0, but must be refused all the
    // same. The last one is a valid number already held in department 123001.
    const Case cases[] = {
        {QString(), InnVerdict::Empty, kInnEmpty},
        {wrongDigit, InnVerdict::Invalid, kInnInvalid},
        {QStringLiteral("77011234567"), InnVerdict::Invalid, kInnInvalid},
        {QStringLiteral("0000000000"), InnVerdict::Invalid, kInnInvalid},
        {OrgEnv::innOf(kZveroboy), InnVerdict::Duplicate, kInnDuplicate}, // same department
    };
    for (const Case& c : cases) {
        // Cleared for each case, so the message read below belongs to this number and not to the
        // one before.
        e.messages().said.clear();
        EXPECT_EQ(r.innLeft(c.typed), c.verdict) << c.typed.toStdString();
        EXPECT_EQ(lastSaid(e.messages(), MessageKind::Information), c.message);
        EXPECT_EQ(e.messages().said.last().caption, QStringLiteral("Внимание!"));
        EXPECT_TRUE(r.innInvalid());
        EXPECT_TRUE(r.rowHasErrors());
        // A refused number leaves the row in insert, neither stored nor dropped, and the next case
        // is typed into that same row.
        EXPECT_EQ(r.org().state(), db::DataSetState::Insert);
        EXPECT_FALSE(e.otherConnection(QStringLiteral("select 1 from OB_ORGANIZ where COD=:C"), kFixtureCod(cod)).isValid());
    }
    // The same INN in another department is no obstacle; accepted means stored.
    e.messages().said.clear();
    EXPECT_EQ(r.innLeft(OrgEnv::innOf(kOtherDept)), InnVerdict::Accepted);
    EXPECT_TRUE(e.messages().said.isEmpty());
    EXPECT_FALSE(r.innInvalid());
    EXPECT_FALSE(r.newRecord());
    // Accepting the INN is what stores a new organisation: the row goes from insert to browse
    // without a separate post, and the other connection can read it.
    EXPECT_EQ(r.org().state(), db::DataSetState::Browse);
    EXPECT_EQ(e.otherConnection(QStringLiteral("select INN from OB_ORGANIZ where COD=:C and ID_RAION=123001"),
                                kFixtureCod(cod))
                  .toString(),
              OrgEnv::innOf(kOtherDept));
}

TEST(OrgRegisterEdit, AddAndEditAreSeenByAnotherConnectionAtOnce)
{
    OrgEnv e;
    OrgRegister r(kRegister);
    r.show();
    r.appendOrganization();
    const int cod = r.org().value(QStringLiteral("COD")).toInt();
    EXPECT_GT(cod, 0);
    r.org().field(QStringLiteral("NAME")) = QStringLiteral("ООО \"Новая\"");
    r.nameLeft(QStringLiteral("ООО \"Новая\""));
    const QString inn = validInn(QStringLiteral("760900123"));
    ASSERT_EQ(r.innLeft(inn), InnVerdict::Accepted);
    // Joined into one text so that a single read checks four columns. In SQL a null in any of them
    // makes the whole text null, so a column left unfilled fails the comparison too.
    const QString row = QStringLiteral("select NAME || '|' || INN || '|' || EDIT_US || '|' || VID from OB_ORGANIZ where "
                                       "COD=:C and ID_RAION=123001");
    EXPECT_EQ(e.otherConnection(row, kFixtureCod(cod)).toString(),
              QStringLiteral("ООО \"Новая\"|") + inn + QLatin1Char('|') + e.inspector() + QStringLiteral("|4"));

    // An edit is stored when the list is searched again ...
    r.setSearchText(QString());
    // Searching with an empty text brings back the whole register, so that kZveroboy can be found
    // next.
    r.runSearch();
    go(r, kZveroboy);
    r.org().edit();
    r.org().field(QStringLiteral("TEL_RUK")) = QStringLiteral("99-99-99");
    // The edit is still pending here. runSearch() has to store it before the list is read again,
    // or the typed number would be lost with the old rows.
    r.runSearch();
    const QString tel = QStringLiteral("select TEL_RUK from OB_ORGANIZ where COD=:C");
    EXPECT_EQ(e.otherConnection(tel, kFixtureCod(kZveroboy)).toString(), QStringLiteral("99-99-99"));
    // ... and when the window closes.
    go(r, kZveroboy);
    r.org().edit();
    r.org().field(QStringLiteral("TEL_RUK")) = QStringLiteral("11-11-11");
    EXPECT_TRUE(r.closeQuery());
    EXPECT_EQ(e.otherConnection(tel, kFixtureCod(kZveroboy)).toString(), QStringLiteral("11-11-11"));
}

TEST(OrgRegisterEdit, NewOrganisationWithoutInnAsksOnClosingAndIsDropped)
{
    OrgEnv e;
    OrgRegister r(kRegister);
    r.show();
    r.appendOrganization();
    const int cod = r.org().value(QStringLiteral("COD")).toInt();
    r.org().field(QStringLiteral("NAME")) = QStringLiteral("ООО \"Без ИНН\"");
    r.nameLeft(QStringLiteral("ООО \"Без ИНН\""));
    // A search would store it without an INN: refused.
    EXPECT_THROW(r.runSearch(), db::Error);
    // "Вернуться для исправления?" Yes: the window stays.
    e.messages().answers = {true};
    // The first answer, yes, means going back to correct the row, so closing is refused and the
    // second question is not reached.
    EXPECT_FALSE(r.closeQuery());
    EXPECT_EQ(r.org().state(), db::DataSetState::Insert);
    // No, then "Удалить запись?" No: the row stays in the open window.
    e.messages().answers = {false, false};
    e.messages().said.clear();
    EXPECT_FALSE(r.closeQuery());
    // Both questions with their captions, icons and order. The whole list is compared, so an extra
    // message or a swapped pair fails too.
    const QList<ui::Said> asked{{MessageKind::Question, QStringLiteral("Внимание!!!"), kNewRecordHasErrors, ui::Icon::Error},
                                {MessageKind::Question, QStringLiteral("Справка"), QStringLiteral("Удалить запись?"),
                                 ui::Icon::Question}};
    EXPECT_TRUE(e.messages().said == asked);
    EXPECT_EQ(r.org().state(), db::DataSetState::Insert);
    // No, then Yes: the new row is dropped and nothing is stored.
    e.messages().answers = {false, true};
    e.messages().said.clear();
    // Only no followed by yes lets the window close. The row is then cancelled, not deleted from
    // the table, since it was never stored.
    EXPECT_TRUE(r.closeQuery());
    EXPECT_TRUE(e.messages().said == asked);
    EXPECT_FALSE(r.org().editing());
    EXPECT_FALSE(e.otherConnection(QStringLiteral("select 1 from OB_ORGANIZ where COD=:C"), kFixtureCod(cod)).isValid());
}

TEST(OrgRegisterEdit, BaseRowKeepsItsNameAndInn)
{
    OrgEnv e;
    OrgRegister r(kTerritory);
    r.show();
    go(r, 0);
    EXPECT_TRUE(r.rowRights().baseRow);
    EXPECT_FALSE(r.rowRights().canDelete);
    r.org().edit();
    // Written straight into the dataset, past whatever the window would forbid, so the protection
    // of name and INN has to work when the row is stored.
    r.org().field(QStringLiteral("NAME")) = QStringLiteral("чужое название");
    r.org().field(QStringLiteral("INN")) = OrgEnv::innOf(kFree);
    r.org().field(QStringLiteral("VID_ORGANIZ1")) = 17;
    r.settleRow();
    // coalesce is needed because a null INN would make the whole joined text null. The expected
    // "нет организации||17" reads as the old name, no INN, and the new type: the row can be
    // changed, except for those two fields.
    EXPECT_EQ(e.otherConnection(QStringLiteral("select NAME || '|' || coalesce(INN, '') || '|' || VID_ORGANIZ1 from "
                                               "OB_ORGANIZ where COD=0 and ID_RAION=0"))
                  .toString(),
              QStringLiteral("нет организации||17"));
}

// ---------------------------------------------------------------- deleting

TEST(OrgRegisterDelete, BaseRowIsRefusedBeforeAnyPassword)
{
    OrgEnv e;
    // The administrator may delete other users' organisations, so a refusal here cannot come from
    // missing rights.
    e.login(testing_support::AppEnv::kAdminPassword);
    OrgRegister r(kTerritory);
    r.show();
    go(r, 0);
    EXPECT_EQ(r.deleteCurrent(), OrgRegister::DeleteResult::Refused);
    EXPECT_EQ(lastSaid(e.messages(), MessageKind::Spravka), kBaseRowDelete);
    // No dialog was run at all: the base row is recognised before the user is asked to identify
    // himself. None is queued either.
    EXPECT_TRUE(e.messages().texts(MessageKind::Exec).isEmpty());
    EXPECT_TRUE(e.otherConnection(QStringLiteral("select 1 from OB_ORGANIZ where COD=0 and ID_RAION=0")).isValid());
}

TEST(OrgRegisterDelete, AnOrganisationWhoseInnIsUsedAnywhereStays)
{
    OrgEnv e;
    struct Case {
        const char* insert; // :INN is the organisation's number
        bool documents;
        QString message;
    };
    const QString prefix = QStringLiteral("Нельзя удалить организацию, т.к. её ИНН указан в записях: ");
    // One case for each place that can hold the number. SR_PPA appears three times because each of
    // its INN columns has a message of its own, and an object has a separate text without the
    // common prefix.
    const Case cases[] = {
        {"insert into OBJCT (ID_RAION, OBJCT_COD, OBJCT_NAME, INN) values (123001, 990001, 'Склад', :INN)", false,
         kBoundToObject},
        {"insert into OB_TERRITORY (ID_RAION, UNI, NAME, INN) values (123001, 990001, 'Промзона', :INN)", false,
         prefix + QStringLiteral("территории!")},
        {"insert into SR_PPA (ID_RAION, UNI, COD_IDENT, INN_PLANNER) values (123001, 990001, '1010001', :INN)", false,
         prefix + QStringLiteral("пожарная автоматика (проектировщик)!")},
        {"insert into SR_PPA (ID_RAION, UNI, COD_IDENT, INN_INSTALL) values (123001, 990002, '1010001', :INN)", false,
         prefix + QStringLiteral("пожарная автоматика (монтаж)!")},
        {"insert into SR_PPA (ID_RAION, UNI, COD_IDENT, INN_SERVICING) values (123001, 990003, '1010001', :INN)",
         false, prefix + QStringLiteral("пожарная автоматика (орган ТО и Р)!")},
        {"insert into OB_NOR (ID_RAION, UNI, OBJCT_COD, INN) values (123001, 990001, 1, :INN)", false,
         prefix + QStringLiteral("оценки пожарного риска!")},
        {"insert into OB_ORG_LICENCE (ID_RAION, UNI, INN) values (0, 990101, :INN)", false,
         prefix + QStringLiteral("лицензии ЗЕМК!")},
        {"insert into OB_OBUH (ID_RAION, UNI, INN) values (123001, 990001, :INN)", false,
         prefix + QStringLiteral("журнал обучения!")},
        {"insert into OB_PROP (ID_RAION, UNI, INN) values (123001, 990001, :INN)", false,
         prefix + QStringLiteral("журнал огнезащитных работ!")},
        {"insert into OB_KONSULT (ID_RAION, UNI, ORG_INN) values (123001, 990001, :INN)", false,
         prefix + QStringLiteral("журнал консультаций!")},
        {"insert into OB_ADMDELO (ID_RAION, UNI, INN) values (123001, 990001, :INN)", false,
         prefix + QStringLiteral("административные дела!")},
        {"insert into AGS_VEDOMSTVO (ID_RAION, UNI, NAME, INN) values (123001, 990001, 'Ведомство', :INN)", false,
         prefix + QStringLiteral("справочник органов власти!")},
        {"insert into DOCUMENT (ID_RAION, UNI, NAME, INN) values (123001, 990001, 'Устав', :INN)", true,
         prefix + QStringLiteral("прикрепленные документы!")},
    };
    int i = 0;
    for (const Case& c : cases) {
        // Each case has its own organisation and number, so a reference left by an earlier case
        // cannot be what causes the refusal. i is raised while the INN is built: the first pass
        // uses code 990100, leading digits 761100000 and the name "Занятая 1".
        const int cod = 990100 + i;
        const QString inn = validInn(QStringLiteral("7611%1").arg(i++, 5, 10, QLatin1Char('0')));
        e.addOrganisation(cod, QStringLiteral("ООО \"Занятая %1\"").arg(i), inn);
        if (c.documents) {
            // Documents are in another database with its own transaction, which exec() does not
            // write to, so this insert is run and committed here.
            db::Statement st(DataModule1->IBDatabase_blanc, DataModule1->IBTransaction4, QString::fromUtf8(c.insert));
            st.setParam(QStringLiteral("INN"), inn);
            st.execute();
            DataModule1->IBTransaction4.commit();
        } else {
            e.exec(QString::fromUtf8(c.insert), {{"INN", inn}});
        }
        OrgRegister r(kRegister);
        r.setSearchMode(SearchMode::Inn);
        r.setSearchText(inn);
        r.runSearch();
        go(r, cod);
        // The inspector is the author of the organisation and identifies correctly, and a question
        // would be answered yes. That leaves the reference as the only reason to refuse.
        e.messages().dialogs.push_back(AppEnv::typePassword(testing_support::AppEnv::kInspectorPassword));
        e.messages().answers = {true};
        EXPECT_EQ(r.deleteCurrent(), OrgRegister::DeleteResult::Refused) << c.insert;
        EXPECT_EQ(lastSaid(e.messages(), MessageKind::Spravka), c.message);
        EXPECT_TRUE(e.otherConnection(QStringLiteral("select 1 from OB_ORGANIZ where COD=:C"), kFixtureCod(cod)).isValid())
            << c.insert;
    }
}

TEST(OrgRegisterRecords, WithNobodyIdentifiedANewOrganisationAsksWhoEntersIt)
{
    OrgEnv e;
    OrgRegister r(kRegister);
    r.show();
    // Left dialog: nothing is begun.
    DataModule1->clear_cuurent_inspek();
    e.messages().dialogs.push_back(AppEnv::closePasswordDialog());
    EXPECT_THROW(r.appendOrganization(), db::Abort);
    // Leaving the dialog must stop the addition before the dataset is touched; a half-begun row
    // would keep the register in insert with no author.
    EXPECT_NE(r.org().state(), db::DataSetState::Insert);
    EXPECT_FALSE(r.newRecord());
    // Identified in the dialog: the author is who entered it.
    e.messages().dialogs.push_back(AppEnv::typePassword("2222"));
    r.appendOrganization();
    // The author comes from the identification just made, not from the fixture's inspector, whose
    // identity was cleared above.
    EXPECT_EQ(r.org().field(QStringLiteral("EDIT_US")).asString(), QStringLiteral("Шевченко О.И."));
    // Two dialogs in all, the abandoned one and the successful one; the messages were not cleared
    // in between.
    EXPECT_EQ(e.messages().texts(MessageKind::Exec), (QStringList{QStringLiteral("TPAS_FORM"), QStringLiteral("TPAS_FORM")}));
}

TEST(OrgRegisterDelete, RightsDecideWhoMayDelete)
{
    OrgEnv e;
    struct Case {
        int cod;
        const char* password; // null: "Выход" in the password dialog
        OrgRegister::DeleteResult result;
    };
    // The order matters, because the cases share one database: kArtagnan and kFree are each
    // refused first and deleted later. A deletion moved ahead would leave the later case no row to
    // go to.
    const Case cases[] = {
        {kArtagnan, testing_support::AppEnv::kInspectorPassword, OrgRegister::DeleteResult::Refused}, // not his
        {kFree, nullptr, OrgRegister::DeleteResult::Refused},                                        // nobody
        {kFree, testing_support::AppEnv::kInspectorPassword, OrgRegister::DeleteResult::Deleted},    // the author
        {kArtagnan, testing_support::AppEnv::kAdminPassword, OrgRegister::DeleteResult::Deleted},    // administrator
    };
    for (const Case& c : cases) {
        // Every pass starts from the inspector, since the one before may have ended with another
        // identity.
        e.login(testing_support::AppEnv::kInspectorPassword);
        OrgRegister r(kRegister);
        r.show();
        go(r, c.cod);
        e.messages().said.clear();
        e.messages().dialogs.push_back(c.password ? AppEnv::typePassword(c.password) : AppEnv::closePasswordDialog());
        e.messages().answers = {true};
        EXPECT_EQ(r.deleteCurrent(), c.result) << c.cod;
        const bool stored =
            e.otherConnection(QStringLiteral("select 1 from OB_ORGANIZ where COD=:C"), kFixtureCod(c.cod)).isValid();
        if (c.result == OrgRegister::DeleteResult::Deleted) {
            EXPECT_FALSE(stored);
            // Exactly one question since the messages were cleared: rights are settled by the
            // password, and the confirmation comes once.
            EXPECT_EQ(e.messages().texts(MessageKind::Question), QStringList{QStringLiteral("Удалить запись?")});
        } else {
            EXPECT_TRUE(stored);
            EXPECT_EQ(lastSaid(e.messages(), MessageKind::Spravka), kNoRights);
        }
        if (!c.password) { // a closed password dialog leaves the user at work
            EXPECT_EQ(Global.who_rab, e.inspector());
        }
    }
}

TEST(OrgRegisterDelete, AFailedReidentificationLeavesTheEarlierIdentityAsItWas)
{
    OrgEnv e;
    QString status;
    // The hook writes into the local status by reference, so it is taken off again at the end of
    // the test; left in place it would write to a variable that no longer exists.
    setStatusUserHook([&](const QString& s) { status = s; });
    struct Case {
        const char* before; // who works when deletion is asked
        std::function<int(QDialog*)> dialog;
        const char* what;
    };
    // The third case identifies successfully, but as someone without rights to this row; even then
    // the earlier user has to be put back. In the last one the administrator is already at work,
    // yet leaving the dialog refuses the deletion: earlier rights do not stand in for a new
    // identification.
    const Case cases[] = {
        {AppEnv::kInspectorPassword, AppEnv::closePasswordDialog(), "inspector, Выход"},
        {AppEnv::kInspectorPassword, AppEnv::typePassword("0000", LoginLogic::kMaxAttempts), "inspector, wrong passwords"},
        {AppEnv::kInspectorPassword, AppEnv::typePassword("2222"), "inspector, another inspector identifies"},
        {AppEnv::kAdminPassword, AppEnv::closePasswordDialog(), "administrator, Выход"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        e.login(c.before);
        // Taken after login and before deletion is asked, this is what name, surname and
        // administrator mark are compared with afterwards.
        const Identity before = Identity::current();
        ASSERT_FALSE(before.who.isEmpty());
        OrgRegister r(kRegister);
        r.show();
        go(r, kArtagnan); // written by another user
        e.messages().said.clear();
        e.messages().dialogs.push_back(c.dialog);
        e.messages().answers = {true};
        EXPECT_EQ(r.deleteCurrent(), OrgRegister::DeleteResult::Refused);
        // One dialog even when every attempt in it is used up with a wrong password: the form is
        // not opened again for each try.
        EXPECT_EQ(e.messages().texts(MessageKind::Exec), QStringList{QStringLiteral("TPAS_FORM")});
        EXPECT_EQ(lastSaid(e.messages(), MessageKind::Spravka), kNoRights);
        EXPECT_EQ(Global.who_rab, before.who);
        EXPECT_EQ(Global.current_fio_Fam, before.fam);
        EXPECT_EQ(Global.current_fio_Admin, before.admin);
        // The status line must name the earlier user again, or the screen would disagree with
        // Global.
        EXPECT_EQ(status, QStringLiteral("Работает : ") + before.who);
        EXPECT_TRUE(
            e.otherConnection(QStringLiteral("select 1 from OB_ORGANIZ where COD=:C"), kFixtureCod(kArtagnan)).isValid());
    }
    setStatusUserHook({});
}

// ---------------------------------------------------------------- picking

TEST(OrgPicker, TerritoryGetsTheInnAndTheContextGrowsBy100)
{
    OrgEnv e;
    e.exec(QStringLiteral("insert into OB_TERRITORY (ID_RAION, UNI, NAME, VID) values (123001, 990001, 'Промзона', 1)"));
    db::Dataset& terr = openRow(QStringLiteral("OB_TERRITORY"),
                                QStringLiteral("select * from OB_TERRITORY where ID_RAION=123001 and UNI=990001"));
    // Without a type of organisation nothing is picked.
    {
        OrgRegister r(kTerritory);
        // Set before show(), so that the first list already holds only the organisation with that
        // number.
        r.presetInn(OrgEnv::innOf(kHospital));
        r.show();
        EXPECT_EQ(listed(r), QSet<int>{kHospital});
        EXPECT_FALSE(r.pick());
        EXPECT_EQ(lastSaid(e.messages(), MessageKind::Spravka), kDefineType);
        // A pick that is turned down leaves no trace: the context is not raised and the caller's
        // row is not even put into edit.
        EXPECT_EQ(r.tag(), kTerritory);
        EXPECT_FALSE(terr.editing());
    }
    OrgRegister r(kTerritory);
    r.presetInn(OrgEnv::innOf(kZveroboy));
    r.show();
    ASSERT_EQ(listed(r), QSet<int>{kZveroboy});
    ASSERT_TRUE(r.pick());
    // The raised tag is how the caller can tell that something was picked; the same object keeps
    // the higher value afterwards.
    EXPECT_EQ(r.tag(), kTerritory + kPickedRaise);
    // Written into the caller's row, which the caller posts.
    EXPECT_EQ(terr.state(), db::DataSetState::Edit);
    EXPECT_EQ(terr.value(QStringLiteral("INN")).toString(), OrgEnv::innOf(kZveroboy));
    terr.post();
    EXPECT_EQ(e.otherConnection(QStringLiteral("select INN from OB_TERRITORY where UNI=990001")).toString(),
              OrgEnv::innOf(kZveroboy));
}

TEST(OrgPicker, ObjectCardTakesOnlyWhatItLacks)
{
    OrgEnv e;
    e.exec(QStringLiteral("insert into OBJCT (ID_RAION, OBJCT_COD) values (123001, 990001)"));
    e.exec(QStringLiteral("insert into OBJCT (ID_RAION, OBJCT_COD, OBJCT_NAME, VID_ORG, RUKOV, TELEFON) values "
                          "(123001, 990002, 'Склад №1', 13, 'Директор Петров', '11-11-11')"));
    struct Case {
        int object;
        int org;
        QString name, rukov, telefon;
        int vidOrg, type;
    };
    // The first object is empty and takes everything, with telephone and fax joined into one text.
    // The second keeps its name, head, telephone and VID_ORG 13 and takes only the INN and the
    // missing type. That type is 17, not the 20 by which the type filter finds kArtagnan.
    const Case cases[] = {
        {990001, kZveroboy, QStringLiteral("ООО \"ЗВЕРОБОЙ-СЕВЕР\""), QStringLiteral("Кузнецов Иван Петрович"),
         QStringLiteral("(4852)72-14-05 факс. 72-14-06"), 12, 7},
        {990002, kArtagnan, QStringLiteral("Склад №1"), QStringLiteral("Директор Петров"), QStringLiteral("11-11-11"), 13,
         17},
    };
    for (const Case& c : cases) {
        db::Dataset& obj = DataModule1->OBJ();
        obj.close();
        obj.setParam(QStringLiteral("P1"), 123001);
        obj.setParam(QStringLiteral("P2"), c.object);
        obj.open();
        OrgRegister r(kObjectCard);
        r.show();
        go(r, c.org);
        ASSERT_TRUE(r.pick());
        EXPECT_EQ(r.tag(), kObjectCard + kPickedRaise);
        EXPECT_EQ(obj.value(QStringLiteral("INN")).toString(), OrgEnv::innOf(c.org));
        EXPECT_EQ(obj.value(QStringLiteral("OBJCT_NAME")).toString(), c.name);
        EXPECT_EQ(obj.value(QStringLiteral("RUKOV")).toString(), c.rukov);
        EXPECT_EQ(obj.value(QStringLiteral("TELEFON")).toString(), c.telefon);
        EXPECT_EQ(obj.value(QStringLiteral("VID_ORG")).toInt(), c.vidOrg);
        EXPECT_EQ(obj.value(QStringLiteral("VID_ORGANIZ1")).toInt(), c.type);
        // The values were checked in the row being edited, so nothing needs storing; cancelling
        // leaves the shared dataset ready to be opened on the next object.
        obj.cancel();
    }
}

TEST(OrgPicker, PlannerAlsoFillsTheEmptyRoles)
{
    OrgEnv e;
    e.exec(QStringLiteral("insert into SR_PPA (ID_RAION, UNI, COD_IDENT, INN_INSTALL) values (123001, 990001, "
                          "'1010001', :I)"),
           {{"I", OrgEnv::innOf(kTeploset)}});
    db::Dataset& ppa =
        openRow(QStringLiteral("SR_PPA"), QStringLiteral("select * from SR_PPA where ID_RAION=123001 and UNI=990001"));
    OrgRegister r(kPlanner);
    r.presetInn(OrgEnv::innOf(kMontazh));
    r.show();
    ASSERT_TRUE(r.pick());
    // The role picked for gets the number, and the empty servicing role gets it as well, while
    // INN_INSTALL keeps the organisation inserted above.
    EXPECT_EQ(ppa.value(QStringLiteral("INN_PLANNER")).toString(), OrgEnv::innOf(kMontazh));
    EXPECT_EQ(ppa.value(QStringLiteral("INN_INSTALL")).toString(), OrgEnv::innOf(kTeploset));
    EXPECT_EQ(ppa.value(QStringLiteral("INN_SERVICING")).toString(), OrgEnv::innOf(kMontazh));
    ppa.cancel();
}

TEST(OrgPicker, ConsultationTakesNameInnAndAddressWithoutRaisingTheContext)
{
    OrgEnv e;
    e.exec(QStringLiteral("insert into OB_KONSULT (ID_RAION, UNI) values (123001, 990001)"));
    db::Dataset& k = openRow(QStringLiteral("OB_KONSULT"),
                             QStringLiteral("select * from OB_KONSULT where ID_RAION=123001 and UNI=990001"));
    OrgRegister r(kConsultation);
    r.show();
    EXPECT_FALSE(r.rowRights().editable); // nothing is edited from there
    go(r, kHospital);                     // no type of organisation: no check here
    ASSERT_TRUE(r.pick());
    // Unlike the other contexts, this one keeps its tag after a successful pick, so only the
    // return value tells that something was taken.
    EXPECT_EQ(r.tag(), kConsultation);
    EXPECT_EQ(k.value(QStringLiteral("ORG_NAME")).toString(), QStringLiteral("ГБУЗ ЯО \"Городская больница №2\""));
    EXPECT_EQ(k.value(QStringLiteral("ORG_INN")).toString(), OrgEnv::innOf(kHospital));
    // The comparison is exact: the three blanks between city and street belong to the result, and
    // joining the address parts differently would fail here.
    EXPECT_EQ(k.value(QStringLiteral("MESTO_GRAGDANINA")).toString(),
              QStringLiteral("150000 Ярославская обл. г. Ярославль   ул. Больничная 8"));
    // Posting shows that the copied texts also fit the columns of the consultation row.
    k.post();
}

TEST(OrgPicker, AuthorityKeepsWhatIsFilledAndFitsWhatIsCopied)
{
    OrgEnv e;
    e.exec(QStringLiteral("insert into AGS_VEDOMSTVO (ID_RAION, UNI, NAME, MAIL) values (123001, 990001, "
                          "'Роспотребнадзор', 'rpn@example.ru')"));
    e.exec(QStringLiteral("insert into AGS_VEDOMSTVO (ID_RAION, UNI) values (123001, 990002)"));
    // The caller's own dataset, which the register cannot find by itself and is handed through
    // setPickTarget. It reads in one transaction and writes its posts through another.
    db::Dataset own(DataModule1->IBDatabase_main, DataModule1->IBTransaction1, QStringLiteral("AGS_VEDOMSTVO"));
    // The order by UNI fixes which row is which: position 0 is the partly filled 990001, position
    // 1 the empty 990002.
    own.setSelectSql(QStringLiteral("select * from AGS_VEDOMSTVO where ID_RAION=123001 and UNI>=990001 order by UNI"));
    own.setUpdateTable(QStringLiteral("AGS_VEDOMSTVO"), {QStringLiteral("ID_RAION"), QStringLiteral("UNI")},
                       &DataModule1->IBTransaction2);
    own.open();
    for (int row = 0; row < 2; ++row) {
        own.moveTo(row);
        OrgRegister r(kAuthority);
        r.setPickTarget(&own);
        r.show();
        go(r, kZveroboy);
        ASSERT_TRUE(r.pick());
        EXPECT_EQ(r.tag(), kAuthority + kPickedRaise);
        own.post(); // fits the columns
    }
    const QString q = QStringLiteral("select INN || '|' || NAME || '|' || FULL_NAME || '|' || MAIL || '|' || ADR "
                                     "from AGS_VEDOMSTVO where UNI=:C");
    // Name and mail were already filled and stay; INN, full name and address were empty and come
    // from the organisation.
    EXPECT_EQ(e.otherConnection(q, kFixtureCod(990001)).toString(),
              OrgEnv::innOf(kZveroboy) + QStringLiteral("|Роспотребнадзор|ООО \"Зверобой-Север\"|rpn@example.ru|"
                                                        "150000 Ярославская обл. г. Ярославль   ул. Свободы 12"));
    // An empty row gets the organisation's name cut to the column.
    EXPECT_EQ(e.otherConnection(QStringLiteral("select NAME from AGS_VEDOMSTVO where UNI=990002")).toString(),
              QStringLiteral("Общество с ограниченной ответственностью \"Зверобой-Север\"").left(50).trimmed());
}

TEST(OrgPicker, GroupUpdateFillsThePickedStrings)
{
    OrgEnv e;
    // Both strings are global and may hold an earlier pick, so they are emptied to make sure that
    // what is read below was written by this one.
    PickedOrganizationInn.clear();
    PickedOrganizationName.clear();
    OrgRegister r(kGroupInn);
    r.show();
    go(r, kOrlov);
    EXPECT_FALSE(r.pick()); // "Выбрать" is not this context's button
    ASSERT_TRUE(r.pickForGroupUpdate());
    EXPECT_EQ(r.tag(), kGroupInn + kPickedRaise);
    EXPECT_EQ(PickedOrganizationInn, OrgEnv::innOf(kOrlov));
    EXPECT_EQ(PickedOrganizationName, QStringLiteral("ИП Орлов Сергей Викторович"));
}

TEST(OrgPicker, WithoutACallerRowNothingIsWrittenAndTheContextStays)
{
    OrgEnv e;
    // With its dataset closed the territory context has no row to write into.
    DataModule1->ds(QStringLiteral("OB_TERRITORY")).close();
    OrgRegister r(kTerritory);
    r.show();
    go(r, kZveroboy);
    // Caught by hand because the message matters too. The failure line is reached only when pick()
    // returns, and an exception of another type fails the test by itself.
    try {
        r.pick();
        ADD_FAILURE() << "a pick without a target row must fail";
    } catch (const db::Error& err) {
        EXPECT_EQ(err.message(), kNoTargetRow);
    }
    // The context is raised only after the write has succeeded; raised earlier, it would report a
    // pick that never reached the caller.
    EXPECT_EQ(r.tag(), kTerritory);
}

// ---------------------------------------------------------------- small rules

TEST(OrgRules, AdditionalActivityCodes)
{
    struct Case {
        QString okbad;
        QStringList codes;
    };
    // A code counts only when a "|" closes it, and empty parts are dropped: "|52.11||" splits into
    // nothing, 52.11 and nothing, which gives one code.
    const Case cases[] = {
        {QStringLiteral("52.11|52.12|"), {QStringLiteral("52.11"), QStringLiteral("52.12")}},
        {QStringLiteral("52.11|52.12"), {QStringLiteral("52.11")}}, // no closing "|": not a code
        {QStringLiteral("52.11"), {}},
        {QString(), {}},
        {QStringLiteral("|52.11||"), {QStringLiteral("52.11")}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(okvedCodes(c.okbad), c.codes) << c.okbad.toStdString();
    // Without codes there is no statement at all, instead of one without a condition that would
    // list the whole classifier.
    EXPECT_TRUE(okvedQuery(QStringLiteral("52.11")).sql.isEmpty());
}

TEST(OrgRules, ActivityNamesAndOkatoPlaces)
{
    OrgEnv e;
    OrgRegister r(kRegister);
    r.show();
    go(r, kZveroboy);
    EXPECT_EQ(r.okvedNames().size(), 2);
    EXPECT_TRUE(r.rowRights().hasOkved);
    // Without any "|" there is no code: nothing is listed (not the whole classifier).
    e.exec(QStringLiteral("update OB_ORGANIZ set OKBAD_O='52.11' where COD=:C"), kFixtureCod(kZveroboy));
    // The column was changed behind the register's back, so the list is read again before the
    // names are asked for.
    r.runSearch();
    go(r, kZveroboy);
    EXPECT_TRUE(r.okvedNames().isEmpty());

    // The OKATO code of a street names the city (kept when filled) or the settlement.
    r.org().edit();
    r.org().field(QStringLiteral("NAME_GOROD")) = QStringLiteral("г. Рыбинск");
    r.okatoChanged(QStringLiteral("78401990000"));
    EXPECT_EQ(r.org().value(QStringLiteral("NAME_GOROD")).toString(), QStringLiteral("г. Рыбинск"));
    // Emptied so that the same code, which left "г. Рыбинск" alone a moment ago, may now fill in
    // the city.
    r.org().field(QStringLiteral("NAME_GOROD")).clear();
    r.okatoChanged(QStringLiteral("78401990000"));
    EXPECT_EQ(r.org().value(QStringLiteral("NAME_GOROD")).toString(), QStringLiteral("г. Ярославль"));
    // This code differs from the previous one only in its last digit, but names a settlement, so
    // NAME_PUNKT is filled instead of the city.
    r.okatoChanged(QStringLiteral("78401990001"));
    EXPECT_EQ(r.org().value(QStringLiteral("NAME_PUNKT")).toString(), QStringLiteral("с. Красное"));
    r.okatoChanged(QStringLiteral("' or 1=1 --"));
    // A text that matches no place leaves the field with what the previous call put there; it
    // neither clears it nor takes some other settlement.
    EXPECT_EQ(r.org().value(QStringLiteral("NAME_PUNKT")).toString(), QStringLiteral("с. Красное"));
    r.org().cancel();
}

} // namespace
