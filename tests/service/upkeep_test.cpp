// Database optimisation, remarks to the developers and the data-quality
// control over a demonstration department.
#include "service/dataquality.h"
#include "service/dataqualityform.h"
#include "service/optimisation.h"
#include "service/optimisationform.h"
#include "service/remarks.h"
#include "service/remarksform.h"

#include "platform/db/dataset.h"
#include "platform/ui/screenshot.h"
#include "schema/schema.h"
#include "service/upgrade.h"
#include "platform/db/statement.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "shell/mainlogic.h"
#include "platform/settings/paths.h"
#include "tests/service/upgrade_fixture.h"
#include "tests/support/appenv.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRadioButton>
#include <QTabWidget>
#include <algorithm>
#include <gtest/gtest.h>

using testing_support::AppEnv;
using namespace service;

namespace {

// The department all the rows under test belong to. Rows that must stay out of a result are given
// department 999001 instead, so a query that forgets to narrow by department shows up as a wrong
// count.
constexpr int kDept = AppEnv::kDemoRaion;

// Writes with named parameters; the keys of the map carry no colon, so "r" fills :r in the
// statement.
void exec(TDataModule1& dm, const QString& sql, const QVariantMap& params = {}) { dm.execWrite(sql, params); }

// Reads a generator without moving it: gen_id with a step of 0 returns the current value, while
// any other step would change the very number being checked. The name is put into the text because
// an identifier cannot be passed as a parameter.
qint64 generatorValue(AppEnv& env, const char* g)
{
    return env.value(QStringLiteral("select gen_id(%1, 0) from rdb$database").arg(QString::fromLatin1(g))).toLongLong();
}

// Returns the first column of a query as trimmed text, in the order the rows come. A caller that
// compares the list with a fixed one has to put an order by into the query.
QStringList column(TDataModule1& dm, const QString& sql, const QVariantMap& params = {})
{
    QStringList out;
    db::Statement q(dm.IBDatabase_main, dm.IBTransaction1, sql);
    for (auto it = params.begin(); it != params.end(); ++it)
        q.setParam(it.key(), it.value());
    q.execute();
    // The end is tested before the first read, so a query without rows gives an empty list.
    for (; !q.eof(); q.next())
        out << q.value(0).toString().trimmed();
    q.close();
    return out;
}

// Takes one field from the rows a dataset has fetched and sorts them as text, so the expected
// lists don't depend on the order shown in the window. Duplicates stay in, and a null becomes an
// empty string, which sorts first.
QStringList listed(db::Dataset& ds, const QString& field)
{
    QStringList out;
    for (int r = 0; r < ds.fetchedCount(); ++r)
        out << ds.valueAt(r, ds.fieldIndex(field)).toString().trimmed();
    out.sort();
    return out;
}

} // namespace

// ---------------------------------------------------------------- optimisation

TEST(Optimisation, GeneratorsMovePastTheKeysAndNeverBack)
{
    AppEnv env;
    TDataModule1& dm = env.startDataModule();
    env.execRaw(QStringLiteral("SET GENERATOR GEN_OB_ACT_ID TO 50000"));  // ahead: kept
    env.execRaw(QStringLiteral("SET GENERATOR GEN_PROV_OB_ID TO 0"));     // behind: max + 1
    env.execRaw(QStringLiteral("SET GENERATOR GEN_OBJCT TO 0"));
    env.execRaw(QStringLiteral("SET GENERATOR GEN_OB_PASPORT_OBJ TO 0")); // empty table: 1
    exec(dm, QStringLiteral("delete from OB_PASPORT_OBJ"));
    // Running numbers after the prefix: the highest is 300 whatever the
    // prefix; a tail that is no number does not count.
    exec(dm, QStringLiteral("insert into OBJCT (ID_RAION, OBJCT_COD, COD_IDENT) values (:r, 900001, '1010000300')"),
         {{"r", kDept}});
    // Taken whole, 9990000007 is greater than 1010000300; without the prefix it is only 7 against
    // 300. The generator must therefore end at 301, not at a number built on this row.
    exec(dm, QStringLiteral("insert into OBJCT (ID_RAION, OBJCT_COD, COD_IDENT) values (:r, 900002, '9990000007')"),
         {{"r", kDept}});
    // The digits at the end of this code read 9999 and would push the generator to 10000 if
    // letters before them were skipped.
    exec(dm, QStringLiteral("insert into OBJCT (ID_RAION, OBJCT_COD, COD_IDENT) values (:r, 900003, '101АБВ9999')"),
         {{"r", kDept}});
    // Leaves only the three codes above to decide the result. Objects whose COD_IDENT is null
    // survive this, since a comparison with null is never true in SQL, so the reset also has to
    // cope with them.
    exec(dm, QStringLiteral("delete from OBJCT where COD_IDENT <> '1010000300' and COD_IDENT <> '9990000007' and "
                            "COD_IDENT <> '101АБВ9999'"));
    // Taken from the data before the reset, so the expected value follows the demonstration rows
    // instead of a number typed here.
    const qint64 maxProv = env.value(QStringLiteral("select max(UNI) from PROV_OB")).toLongLong();

    DatabaseOptimisation o(dm.IBDatabase_main, dm.IBDatabase_blanc, kDept);
    // The count is of generators dealt with, not of those moved: GEN_OB_ACT_ID stays at 50000 and
    // is still one of the 32.
    EXPECT_EQ(o.ResetAllGenerators(), 32);
    EXPECT_EQ(generatorValue(env, "GEN_OB_ACT_ID"), 50000);
    EXPECT_EQ(generatorValue(env, "GEN_PROV_OB_ID"), maxProv + 1);
    EXPECT_EQ(generatorValue(env, "GEN_OBJCT"), 301);
    EXPECT_EQ(generatorValue(env, "GEN_OB_PASPORT_OBJ"), 1);

    // A table missing: the other 31 are set, and the message says so.
    env.execRaw(QStringLiteral("DROP TABLE OB_PASPORT_OBJ"));
    // The same object runs a second time, now with one table gone: 32 - 1 = 31. The failure of one
    // table must not end the pass over the others.
    const int n = o.ResetAllGenerators();
    EXPECT_EQ(n, 31);
    EXPECT_EQ(DatabaseOptimisation::resetMessage(n),
              QStringLiteral("Успешно обработано 31 генераторов из 32. Для продолжения работы перезапустите программу!"));
}

// Checks both the count announced beforehand and the deletion itself: two objects of the own
// department without a code go, one of department 999001 is neither counted nor touched.
TEST(Optimisation, ObjectsWithoutCodeOfTheOwnDepartmentOnlyAreDeleted)
{
    AppEnv env;
    TDataModule1& dm = env.startDataModule();
    // Clears what the demonstration data may hold, so that the counts below come from the inserted
    // rows alone.
    exec(dm, QStringLiteral("delete from OBJCT where COD_IDENT is null"));
    DatabaseOptimisation o(dm.IBDatabase_main, dm.IBDatabase_blanc, kDept);
    EXPECT_EQ(o.DeleteObjectsWithoutCode(), QString()); // nothing: the caller says "Нет объектов для удаления"
    for (int i = 0; i < 2; ++i)
        exec(dm, QStringLiteral("insert into OBJCT (ID_RAION, OBJCT_COD) values (:r, :c)"),
             {{"r", kDept}, {"c", 910000 + i}});
    // Has no code either, but belongs to another department.
    exec(dm, QStringLiteral("insert into OBJCT (ID_RAION, OBJCT_COD) values (999001, 910005)"));
    // Only the opening of the text is compared; the explanation that follows the count may change
    // freely.
    EXPECT_TRUE(o.information(DatabaseOptimisation::DeleteObjects, {})
                    .startsWith(QStringLiteral(" Количество объектов имеющих пустой код в вашей БД:2\n")));
    EXPECT_EQ(o.DeleteObjectsWithoutCode(),
              QStringLiteral(" Удалено объектов c пустым кодом: 2. Для продолжения работы перезапустите программу!"));
    // Three rows were inserted and two deleted; the one left is that of department 999001. The
    // query doesn't narrow by department, so it would also show an own object left behind.
    EXPECT_EQ(testing_support::seenElsewhere(dm, QStringLiteral("select count(*) from OBJCT where COD_IDENT is null")).toInt(), 1);
}

// Objects without a number go as the object's own deletion takes them: the
// card's records with it, and one that an assessment names stays, counted in
// the message; nothing is left naming an object that is gone. Once its
// assessment is deleted, the next run takes it with its records.
TEST(Optimisation, ObjectsWithoutCodeGoWithTheirRecordsAndThoseRecordsNameStay)
{
    AppEnv env;
    TDataModule1& dm = env.startDataModule();
    exec(dm, QStringLiteral("delete from OBJCT where COD_IDENT is null"));
    // Each map serves both as the key of an object and as the parameters of every statement about
    // it, so inserts and counts cannot drift apart.
    const QVariantMap kept{{"r", kDept}, {"o", 920001}}, removed{{"r", kDept}, {"o", 920002}};
    for (const QVariantMap& o : {kept, removed})
        exec(dm, QStringLiteral("insert into OBJCT (ID_RAION, OBJCT_COD) values (:r, :o)"), o);
    // This row is what holds the object back. The refusal ends as soon as it is deleted further
    // down.
    exec(dm, QStringLiteral("insert into OB_NOR (ID_RAION, UNI, OBJCT_COD) values (:r, 920001, :o)"), kept);
    // A record of this table doesn't hold the object back: it stays only because the object stays,
    // and goes with it in the last run.
    exec(dm, QStringLiteral("insert into GO_OBJCT (ID_RAION, UNI, OBJCT_COD) values (:r, 920001, :o)"), kept);
    // Belongs to the object that is deleted and must not outlive it.
    exec(dm, QStringLiteral("insert into OB_VODOPR (ID_RAION, OBJCT_COD) values (:r, :o)"), removed);
    // Counts the rows of one object in a table, matching department and object code together. The
    // table name is joined into the text because it cannot be a parameter.
    const auto count = [&](const char* table, const QVariantMap& o) {
        return testing_support::seenElsewhere(dm, QStringLiteral("select count(*) from ") + QString::fromLatin1(table) +
                                                      QStringLiteral(" where ID_RAION = :r and OBJCT_COD = :o"),
                                              o)
            .toInt();
    };
    const QStringList records{"OB_NOR", "OB_DECLAR", "OB_VODOPR", "GO_OBJCT", "GO_VESHI", "OB_PASPORT_OBJ"};
    // Adds up, over the tables listed, the department's rows whose OBJCT_COD has no matching row
    // in OBJCT. A null OBJCT_COD names nothing and isn't counted. Any result above 0 means a
    // deletion left a record behind.
    const auto namingNoObject = [&] {
        int n = 0;
        for (const QString& table : records)
            n += testing_support::seenElsewhere(
                     dm, QStringLiteral("select count(*) from ") + table +
                             QStringLiteral(" T where T.ID_RAION = :r and T.OBJCT_COD is not null and not exists "
                                            "(select 1 from OBJCT O where O.ID_RAION = T.ID_RAION and "
                                            "O.OBJCT_COD = T.OBJCT_COD)"),
                     {{"r", kDept}})
                     .toInt();
        return n;
    };
    // The later zeros prove something only if the data starts at zero, so the test stops here
    // otherwise.
    ASSERT_EQ(namingNoObject(), 0);

    TForm_medical f(dm.IBDatabase_main, dm.IBDatabase_blanc, kDept);
    // Called directly: the window is prepared as on opening without being put on the screen.
    f.FormShow();
    f.RadioButton1->click();
    // The text counts the candidates, including the one that will be kept: 2 here, of which the
    // run deletes 1 and keeps 1.
    EXPECT_TRUE(f.Memo1->toPlainText().startsWith(QStringLiteral(" Количество объектов имеющих пустой код в вашей БД:2\n")));
    f.BitBtn1->click();
    // The part in brackets gives the kind and number of records that hold objects back. GO_OBJCT
    // isn't named there although the kept object has such a row too. The sentence is the same
    // after both of the first two runs, so it is built once.
    const QString keptSaid =
        QStringLiteral(" Не удалено объектов с пустым кодом, по которым есть другие записи: 1 (Нор: 1).");
    EXPECT_EQ(env.messages().texts(ui::MessageKind::Spravka).last(),
              QStringLiteral(" Удалено объектов c пустым кодом: 1.") + keptSaid +
                  QStringLiteral(" Для продолжения работы перезапустите программу!"));
    EXPECT_EQ(count("OBJCT", kept), 1);
    EXPECT_EQ(count("OB_NOR", kept), 1);
    // A kept object keeps all its records: the run must not strip those it could delete and then
    // leave the object bare.
    EXPECT_EQ(count("GO_OBJCT", kept), 1);
    EXPECT_EQ(count("OBJCT", removed), 0);
    EXPECT_EQ(count("OB_VODOPR", removed), 0);
    EXPECT_EQ(namingNoObject(), 0);

    // Run again: the kept one is counted again, nothing else goes.
    f.RadioButton1->click();
    EXPECT_TRUE(f.Memo1->toPlainText().startsWith(QStringLiteral(" Количество объектов имеющих пустой код в вашей БД:1\n")));
    f.BitBtn1->click();
    // Nothing was deleted, yet the full message appears with 0 in it, because an object was found
    // and kept. The plain notice that there is nothing to delete is for the case where no object
    // without a code exists.
    EXPECT_EQ(env.messages().texts(ui::MessageKind::Spravka).last(),
              QStringLiteral(" Удалено объектов c пустым кодом: 0.") + keptSaid +
                  QStringLiteral(" Для продолжения работы перезапустите программу!"));
    EXPECT_EQ(count("OBJCT", kept), 1);

    // The assessment deleted: the object goes with its civil-defence record.
    exec(dm, QStringLiteral("delete from OB_NOR where ID_RAION = :r and OBJCT_COD = :o"), kept);
    // Pressed without choosing the operation again: the run goes by what the database holds now,
    // and the object that was refused twice is accepted.
    f.BitBtn1->click();
    EXPECT_EQ(env.messages().texts(ui::MessageKind::Spravka).last(),
              QStringLiteral(" Удалено объектов c пустым кодом: 1. Для продолжения работы перезапустите программу!"));
    EXPECT_EQ(count("OBJCT", kept), 0);
    EXPECT_EQ(count("GO_OBJCT", kept), 0);
    EXPECT_EQ(namingNoObject(), 0);
    // Keeping an object is an ordinary outcome told in the message, so no error box may have
    // appeared in any of the three runs.
    EXPECT_TRUE(env.messages().texts(ui::MessageKind::Error).isEmpty());
}

// The files attached to an object without a number go with it, in the same
// run: but those of its organisation that another object of the department
// has (shown on that object's card too), and those of an object that stays.
TEST(Optimisation, TheFilesOfAnObjectWithoutCodeGoWithIt)
{
    AppEnv env;
    TDataModule1& dm = env.startDataModule();
    // The attached files live in the second database. Without the connection the objects would
    // still go but the files would stay, which is a different case with its own message.
    ASSERT_TRUE(dm.IBDatabase_blanc.connected());
    exec(dm, QStringLiteral("delete from OBJCT where COD_IDENT is null"));
    // Shared by object 930001, which goes, and the numbered object 930003, which stays. That
    // sharing is what decides the fate of file 930012.
    const QString inn = QStringLiteral("7701930001");
    exec(dm, QStringLiteral("insert into OBJCT (ID_RAION, OBJCT_COD, INN) values (:r, 930001, :i)"),
         {{"r", kDept}, {"i", inn}});
    exec(dm, QStringLiteral("insert into OBJCT (ID_RAION, OBJCT_COD) values (:r, 930002)"), {{"r", kDept}});
    // Holds object 930002 back, so that its file can be seen to stay with it.
    exec(dm, QStringLiteral("insert into OB_NOR (ID_RAION, UNI, OBJCT_COD) values (:r, 930002, 930002)"),
         {{"r", kDept}});
    exec(dm, QStringLiteral("insert into OBJCT (ID_RAION, OBJCT_COD, COD_IDENT, INN) values (:r, 930003, "
                            "'1010930003', :i)"),
         {{"r", kDept}, {"i", inn}});
    // Runs one statement in the documents database in a transaction of its own and returns a
    // number: the rows changed for an insert, the first value for a select. The same helper
    // therefore both prepares the files and looks for them afterwards.
    const auto docs = [&](const QString& sql, const QVariantMap& params) {
        qint64 n = 0;
        // Read committed, so a count made after the run sees what the run has committed. With no
        // wait, a lock left by the run would fail the test at once instead of hanging it.
        db::inTransaction(dm.IBDatabase_blanc, db::ReadCommitted | db::RecVersion | db::NoWait,
                          [&](db::Transaction& t) {
                              db::Statement q(dm.IBDatabase_blanc, t, sql);
                              for (auto it = params.begin(); it != params.end(); ++it)
                                  q.setParam(it.key(), it.value());
                              q.execute();
                              // A statement without result columns has no value to read, which is
                              // how an insert is told from a select here.
                              n = q.columns().empty() ? q.rowsAffected() : q.value(0).toLongLong();
                          });
        return n;
    };
    // The four files differ only in their number, object and INN; these decide whether a file
    // goes.
    const QString file = QStringLiteral("insert into DOCUMENT (ID_RAION, UNI, NAME, OBJCT_COD, INN, DOC) values (:r, "
                                        ":u, 'f', :o, :i, 'x')");
    docs(file, {{"r", kDept}, {"u", 930011}, {"o", 930001}, {"i", QVariant()}}); // the object's own
    docs(file, {{"r", kDept}, {"u", 930012}, {"o", 930001}, {"i", inn}});        // its organisation's
    docs(file, {{"r", kDept}, {"u", 930021}, {"o", 930002}, {"i", QVariant()}}); // of an object kept
    docs(file, {{"r", kDept}, {"u", 930031}, {"o", 930003}, {"i", QVariant()}}); // of a numbered object

    TForm_medical f(dm.IBDatabase_main, dm.IBDatabase_blanc, kDept);
    f.FormShow();
    f.RadioButton1->click();
    f.BitBtn1->click();
    // Only the start is compared, because object 930002 is kept and the message goes on to say so.
    EXPECT_TRUE(env.messages().texts(ui::MessageKind::Spravka).last().startsWith(
        QStringLiteral(" Удалено объектов c пустым кодом: 1.")));
    EXPECT_EQ(testing_support::seenElsewhere(dm, QStringLiteral("select count(*) from OBJCT where OBJCT_COD=930001"))
                  .toInt(),
              0);
    // Gathers the numbers still present, so a failure shows at once which file went or stayed
    // wrongly.
    QStringList left;
    for (int u : {930011, 930012, 930021, 930031})
        if (docs(QStringLiteral("select count(*) from DOCUMENT where ID_RAION=:r and UNI=:u"), {{"r", kDept}, {"u", u}}))
            left << QString::number(u);
    // Of the four only 930011 goes. 930012 was attached to the same deleted object but carries the
    // INN that 930003 still has; 930021 and 930031 belong to objects that remain.
    EXPECT_EQ(left, (QStringList{"930012", "930021", "930031"}));
    EXPECT_TRUE(env.messages().texts(ui::MessageKind::Error).isEmpty());
}

// Without the documents database the objects without a number go, and the
// message says their attached files stayed there.
TEST(Optimisation, WithoutTheDocumentsDatabaseTheFilesOfObjectsWithoutCodeStayAndItIsSaid)
{
    AppEnv env;
    TDataModule1& dm = env.startDataModule();
    exec(dm, QStringLiteral("delete from OBJCT where COD_IDENT is null"));
    exec(dm, QStringLiteral("insert into OBJCT (ID_RAION, OBJCT_COD) values (:r, 930001)"), {{"r", kDept}});
    // Disconnected before the window is made, so it works from the start with a database that is
    // not connected.
    dm.IBDatabase_blanc.disconnect();
    TForm_medical f(dm.IBDatabase_main, dm.IBDatabase_blanc, kDept);
    f.FormShow();
    f.RadioButton1->click();
    f.BitBtn1->click();
    const QStringList told = env.messages().texts(ui::MessageKind::Spravka);
    // Calling last() on an empty list is undefined in Qt, so a missing message must end the test
    // here rather than crash it.
    ASSERT_FALSE(told.isEmpty());
    // The note about the files stands between the count and the advice to restart. The object is
    // deleted all the same; the missing connection limits only what happens to its documents.
    EXPECT_EQ(told.last(),
              QStringLiteral(" Удалено объектов c пустым кодом: 1. Прикрепленные к ним документы удалить не удалось: "
                             "нет соединения с базой бланков, документы остались в ней. Для продолжения работы "
                             "перезапустите программу!"));
    EXPECT_EQ(testing_support::seenElsewhere(dm, QStringLiteral("select count(*) from OBJCT where OBJCT_COD=930001"))
                  .toInt(),
              0);
}

// Follows the window from opening to an operation with nothing to do: the help entry cannot be
// run, choosing an operation enables the button, and the bold type moves with the choice.
TEST(Optimisation, WindowOpensOnTheGeneralHelpAndSupportSentencesFollowTheSettings)
{
    AppEnv env;
    TDataModule1& dm = env.startDataModule();
    TForm_medical f(dm.IBDatabase_main, dm.IBDatabase_blanc, kDept);
    f.FormShow();
    EXPECT_TRUE(f.RadioButton3->isChecked());
    // The general help is no operation, so there is nothing to start while it is chosen.
    EXPECT_FALSE(f.BitBtn1->isEnabled());
    EXPECT_TRUE(f.RadioButton3->font().bold());
    // The settings of the test hold no addresses, so the sentence about the forum must be absent
    // altogether instead of showing a gap.
    EXPECT_FALSE(f.Memo1->toPlainText().contains(QStringLiteral("форум")));
    // With the addresses in the settings file their sentences appear.
    const SupportAddresses with{QStringLiteral("help@example.org"), QStringLiteral("https://forum.example.org")};
    DatabaseOptimisation o(dm.IBDatabase_main, dm.IBDatabase_blanc, kDept);
    EXPECT_TRUE(o.information(DatabaseOptimisation::RepairKeys, with).contains(QStringLiteral("help@example.org")));
    EXPECT_FALSE(o.information(DatabaseOptimisation::RepairKeys, {}).contains(QStringLiteral("@")));
    f.RadioButton1->click();
    EXPECT_TRUE(f.BitBtn1->isEnabled());
    EXPECT_TRUE(f.RadioButton1->font().bold());
    EXPECT_FALSE(f.RadioButton3->font().bold());
    // Makes sure the run finds no object, which leads to the plain notice.
    exec(dm, QStringLiteral("delete from OBJCT where COD_IDENT is null"));
    f.BitBtn1->click();
    // The whole list is compared: exactly one plain message has been shown since the window was
    // opened.
    EXPECT_EQ(env.messages().texts(ui::MessageKind::Plain), QStringList{kNoObjectsToDelete});
}

// The key repair is named and explained in the user's words: the message a
// new record whose key is taken gives, which records and why; none of the
// engine's English.
TEST(Optimisation, TheKeyRepairIsNamedAndExplainedInRussian)
{
    AppEnv env;
    TDataModule1& dm = env.startDataModule();
    TForm_medical f(dm.IBDatabase_main, dm.IBDatabase_blanc, kDept);
    f.FormShow();
    f.RadioButton2->click();
    static const QRegularExpression latin(QStringLiteral("[A-Za-z]"));
    // What saving such a record says.
    const QString said = ui::failureText(db::Error(QStringLiteral("violation of PRIMARY or UNIQUE KEY constraint "
                                                                  "\"PK_OBJCT\" on table \"OBJCT\""),
                                                   335544665L));
    // Keeps the first sentence without its full stop. Were there no full stop, indexOf would give
    // -1 and left(-1) the whole text, so the comparison would still make sense.
    const QString shown = said.left(said.indexOf(QLatin1Char('.')));
    EXPECT_FALSE(f.RadioButton2->text().contains(latin)) << f.RadioButton2->text().toStdString();
    EXPECT_TRUE(f.RadioButton2->text().contains(shown)) << shown.toStdString();
    const QString info = f.Memo1->toPlainText();
    // One Latin letter anywhere in the explanation is enough to fail, which also catches table and
    // constraint names.
    EXPECT_FALSE(info.contains(latin)) << info.toStdString();
    // The phrases state what the explanation has to cover, leaving the rest of its wording free.
    for (const char* part : {"новая запись", "не сохраняется", "счётчик", "номер, который занят другой записью"})
        EXPECT_TRUE(info.contains(QString::fromUtf8(part))) << part;
}

// ---------------------------------------------------------------- remarks

TEST(Remarks, TopicPeriodAndAuthorSelect)
{
    AppEnv env;
    TDataModule1& dm = env.startDataModule();
    const QDate today = QDate::currentDate();
    // The expected lists name every remark that fits a filter, so no other remark may be present.
    exec(dm, QStringLiteral("delete from BUG_MESSAGE"));
    // The four rows are chosen against each other: 1 and 2 share a beginning but not the whole
    // topic, 3 has quotes and lies ten days back, 4 has a topic of just two characters.
    struct Row {
        int uni;
        const char* topic;
        const char* fun;
        QDate date;
    } rows[] = {{1, "Печать акта", "Петренко А.В.", today},
                {2, "ПЕЧАТЬ", "Шевченко О.И.", today.addDays(-1)},
                {3, "Ошибка 'кавычки'", "Петренко А.В.", today.addDays(-10)},
                {4, "Пе", "Петренко А.В.", today}};
    for (const Row& r : rows)
        exec(dm, QStringLiteral("insert into BUG_MESSAGE (ID_RAION, UNI, HEADMESSAGE, FUN, DATA) values (:r, :u, :t, :f, :d)"),
             {{"r", kDept}, {"u", r.uni}, {"t", QString::fromUtf8(r.topic)}, {"f", QString::fromUtf8(r.fun)}, {"d", r.date}});
    // Builds a filter with nothing but a topic; author and period keep their defaults.
    auto topic = [](const char* t) {
        RemarksFilter f;
        f.topic = QString::fromUtf8(t);
        return f;
    };
    RemarksFilter author;
    author.author = QStringLiteral("Петренко А.В.");
    RemarksFilter period;
    period.period = true;
    period.from = today.addDays(-1);
    period.to = today;
    // Keeps the same two days but with the switch off, which shows that the dates alone don't
    // filter.
    RemarksFilter periodOff = period;
    periodOff.period = false;
    // Two cases depend on the rows closely. Were "пе" applied as a whole topic, remark 4 alone
    // would be found instead of all four. "печать" finds remark 2 but not 1, whose topic goes on,
    // until the user adds %.
    struct Case {
        const char* name;
        RemarksFilter filter;
        QStringList unis;
    } cases[] = {
        {"two characters do not filter", topic("пе"), {"1", "2", "3", "4"}},
        {"three match a whole topic in any case", topic("печать"), {"2"}},
        {"a part needs the user's %", topic("печ%"), {"1", "2"}},
        {"a quote is a character", topic("ошибка 'кавычки'"), {"3"}},
        {"author", author, {"1", "3", "4"}},
        {"period: both days count", period, {"1", "2", "4"}},
        {"period off", periodOff, {"1", "2", "3", "4"}},
    };
    for (const Case& c : cases) {
        const RemarksQuery q = remarksQuery(c.filter);
        // The query's own ordering is cut off and the rest wrapped in a select ordered by UNI, so
        // the result can be compared with a fixed list. The parameters go along unchanged. The cut
        // relies on the ordering beginning with exactly "\n order by".
        EXPECT_EQ(column(dm, QStringLiteral("select UNI from (") + q.sql.section(QStringLiteral("\n order by"), 0, 0) +
                                 QStringLiteral(") Q order by UNI"),
                         q.params),
                  c.unis)
            << c.name;
    }
    // Subjects 1 and 2 are the administrators' of group 2, the others of group 1.
    EXPECT_EQ(administrForSubject(2, 1), QVariant(2));
    EXPECT_EQ(administrForSubject(4, 2), QVariant(1));
    EXPECT_EQ(administrForSubject(7, 2), QVariant(2));
}

// Goes through the life of a remark: added and stored at once, held back while incomplete, filled,
// followed by a second empty one, which has to be deleted before the window closes.
TEST(Remarks, WindowKeepsTheUserOnAnIncompleteRemarkAndCommitsAtOnce)
{
    AppEnv env;
    TDataModule1& dm = env.startDataModule();
    // Has to be set before the remark is added, since the new record takes its author from here.
    Global.who_rab = QStringLiteral("Петренко А.В.");
    TFormBugTraker f;
    f.FormShow();
    // The demonstration data may already hold remarks, so the counts below are relative to this
    // one.
    const int before = f.remarks().recordCount();
    f.BtnSubmit->click();
    ASSERT_EQ(f.remarks().recordCount(), before + 1);
    EXPECT_EQ(f.remarks().value(QStringLiteral("FUN")).toString(), Global.who_rab);
    EXPECT_EQ(f.remarks().value(QStringLiteral("DATA")).toDate(), QDate::currentDate());
    // Remembered because further remarks are added later, while the stored row must be looked up
    // as this one.
    const qint64 uni = f.remarks().value(QStringLiteral("UNI")).toLongLong();
    EXPECT_EQ(testing_support::seenElsewhere(dm, QStringLiteral("select count(*) from BUG_MESSAGE where UNI = :u"), {{"u", uni}}).toInt(), 1);
    // Incomplete: the required editors coloured, adding and closing refused.
    EXPECT_TRUE(f.CheckSubmit());
    EXPECT_EQ(f.EdHeadMessage->palette().color(QPalette::Base), QColor(255, 202, 202));
    f.BtnSubmit->click();
    EXPECT_EQ(f.remarks().recordCount(), before + 1);
    EXPECT_EQ(env.messages().texts(ui::MessageKind::Spravka).last(), kFillRequiredRemark);
    // The refusal shows in the dataset: it stays open here, whereas the accepted closing at the
    // end leaves it closed.
    f.done(QDialog::Rejected);
    EXPECT_TRUE(f.remarks().isOpen());

    // Filled: subject 2 gives group 2, and the remark is stored at once.
    f.ComboTypeMessage->setCurrentIndex(1);
    // Setting the index from code doesn't raise activated(), which Qt sends only for a choice by
    // the user, so it is emitted by hand. The same goes for textEdited() and editingFinished() of
    // the topic below.
    emit f.ComboTypeMessage->activated(1);
    f.EdHeadMessage->setText(QStringLiteral("Печать акта"));
    emit f.EdHeadMessage->textEdited(f.EdHeadMessage->text());
    emit f.EdHeadMessage->editingFinished();
    f.MemoMessage->setPlainText(QStringLiteral("Не печатается акт"));
    // Comes before the stored row is read, so that the edits made in the window are no longer
    // pending.
    f.remarks().checkBrowse();
    EXPECT_FALSE(f.CheckSubmit());
    // Joins three fields into one value to check them together. A null in any of them would make
    // the whole result null, so a field left empty fails the comparison too. Index 1 of the list
    // is subject 2, and that subject gives group 2.
    EXPECT_EQ(testing_support::seenElsewhere(dm, QStringLiteral("select ADMINISTR || '/' || TYPE_MESSAGE || '/' || HEADMESSAGE "
                                                                "from BUG_MESSAGE where UNI = :u"),
                                             {{"u", uni}})
                  .toString(),
              QStringLiteral("2/2/Печать акта"));
    f.BtnSubmit->click();
    EXPECT_EQ(f.remarks().recordCount(), before + 2);
    // The new empty one deleted: the window may close.
    env.messages().answers.push_back(true);
    f.BtnDelete->click();
    EXPECT_EQ(f.remarks().recordCount(), before + 1);
    f.done(QDialog::Accepted);
    EXPECT_FALSE(f.remarks().isOpen());
}

// ---------------------------------------------------------------- data-quality control

namespace {

// A department with known faulty and sound documents, objects and register entries.
void controlFixture(TDataModule1& dm)
{
    // The items are deleted before the documents they belong to. Everything is emptied because the
    // tests compare complete lists, and a demonstration row left over would appear in them.
    for (const char* sql : {"delete from ACT_NAR", "delete from OB_ACT", "delete from AGS_WORK", "delete from OB_PREDP",
                            "delete from OBJCT", "delete from OB_ORGANIZ", "delete from SR_PPA", "delete from OB_VODOPR"})
        dm.execWrite(QString::fromLatin1(sql));
    // Two dates are needed: a document with an empty field is listed only when it is not of today,
    // so the same fault is entered once with each date.
    const QDate old(2020, 3, 1), today = QDate::currentDate();
    // Inserts an object with the three key columns and whatever else is given. The keys of the map
    // serve both as column names and as parameter names, so they have to be real columns of OBJCT
    // and must not be r, c or i.
    auto obj = [&](int cod, const char* ident, const QVariantMap& more) {
        QVariantMap p{{"r", kDept}, {"c", cod}, {"i", QString::fromLatin1(ident)}};
        QString cols = QStringLiteral("ID_RAION, OBJCT_COD, COD_IDENT"), vals = QStringLiteral(":r, :c, :i");
        for (auto it = more.begin(); it != more.end(); ++it) {
            cols += QStringLiteral(", ") + it.key();
            vals += QStringLiteral(", :") + it.key();
            p[it.key()] = it.value();
        }
        dm.execWrite(QStringLiteral("insert into OBJCT (") + cols + QStringLiteral(") values (") + vals + QStringLiteral(")"), p);
    };
    // Filled so that the checks of main data, legal data and outer water find nothing wrong. What
    // the protection-system check looks for is not filled, so these objects appear there.
    const QVariantMap complete{{"VEDOM", 1}, {"OBJCT_NAME", "Школа"}, {"INSPEK", "Петренко А.В."}, {"OGNEST", 1},
                               {"SOBSTV", 1}, {"VID_OB", 1}, {"OWNER", 1}, {"VID_ORG", 1}, {"VID_ORGANIZ1", 1},
                               {"PCHCOD_RW", 1}, {"DIST_PCH", 1}, {"ETAG", 1}, {"INN", "2301000001"},
                               {"RUKOV", "Иванов"}, {"INFORM", "гидрант"}};
    obj(1, "1010000001", complete);
    QVariantMap archived = complete;
    archived["ARJ"] = "Y";
    obj(2, "1010000001", archived);                     // shares the code, archived: never listed
    obj(3, "1010000002", complete);
    obj(4, "1010000002", complete);                     // a pair sharing a code
    obj(5, "1010000003", {{"OBJCT_NAME", "Склад"}, {"SOBSTV", 16}});   // no INN, own property 16: legal data not lacking
    obj(6, "1010000004", {{"OBJCT_NAME", "Кафе"}, {"SOBSTV", 1}});    // lacks legal data and the head
    obj(7, "1010000005", {{"OBJCT_NAME", "Гараж"}, {"SOBSTV", 1}, {"RUKOV", "Петров"}}); // lacks legal data only
    // Archived and without an INN: it would turn up among the incomplete objects if the archive
    // were not left out. Its code also serves act 5, whose object has to be shown as archived.
    QVariantMap gone = complete;
    gone["ARJ"] = "Y";
    gone.remove("INN");
    obj(8, "1010000006", gone);                          // archived: never listed

    // Inserts an act with the given inspection, KOL_M and date, and as many violations as asked.
    // The number on the form equals the key, so act 1 can be found by either.
    auto act = [&](int uni, const QVariant& prov, const QVariant& kolM, const QDate& d, const char* ident, int items) {
        dm.execWrite(QStringLiteral("insert into OB_ACT (ID_RAION, UNI, BLANC_NOM, DAT, UNI_PROVERKA, KOL_M, TIP_O, "
                                    "COD_IDENT, TYP_NADZOR) values (:r, :u, :u, :d, :p, :k, 1, :i, 1)"),
                     {{"r", kDept}, {"u", uni}, {"d", d}, {"p", prov}, {"k", kolM}, {"i", QString::fromLatin1(ident)}});
        // Keys are built from the act's number to stay distinct: act 1 gets 100 and 101, act 4
        // gets 400.
        for (int n = 0; n < items; ++n)
            dm.execWrite(QStringLiteral("insert into ACT_NAR (ID_RAION, COD, ACT) values (:r, :c, :a)"),
                         {{"r", kDept}, {"c", uni * 100 + n}, {"a", uni}});
    };
    act(1, QVariant(), 2, old, "1010000003", 2);      // no inspection
    act(2, 7, QVariant(), old, "1010000003", 0);      // a required field empty
    act(3, 7, QVariant(), today, "1010000003", 0);    // empty as well, but of today
    act(4, 7, 1, old, "1010000003", 1);               // sound
    act(5, QVariant(), 0, old, "1010000006", 0);      // no inspection, archived object
    act(7, 7, QVariant(), old, "1010000001", 0);      // a field empty; two cards share the code
    // Has no inspection either, but belongs to another department, so a check of the own
    // department must not list it.
    dm.execWrite(QStringLiteral("insert into OB_ACT (ID_RAION, UNI, DAT) values (999001, 6, :d)"), {{"d", old}});

    // Works as act() does, with the deadline in place of KOL_M as the field that may be empty. The
    // object is the same for all, since only the inspection and the deadline are under test.
    auto predp = [&](int uni, const QVariant& prov, const QVariant& viep, const QDate& d, int items) {
        dm.execWrite(QStringLiteral("insert into OB_PREDP (ID_RAION, UNI, BLANC_NOM, DAT, UNI_PROVERKA, KOL_M, TIP_O, "
                                    "COD_IDENT, DAT_VIEP) values (:r, :u, :u, :d, :p, 1, 1, '1010000003', :v)"),
                     {{"r", kDept}, {"u", uni}, {"d", d}, {"p", prov}, {"v", viep}});
        for (int n = 0; n < items; ++n)
            dm.execWrite(QStringLiteral("insert into AGS_WORK (ID_RAION, COD, PREDP) values (:r, :c, :a)"),
                         {{"r", kDept}, {"c", uni * 100 + n}, {"a", uni}});
    };
    predp(1, QVariant(), old, old, 3);  // no inspection
    predp(2, 7, QVariant(), old, 0);    // no deadline
    predp(3, 7, QVariant(), today, 0);  // of today
    predp(4, 7, old, old, 0);           // sound

    // The one name goes into both name columns, so a null name leaves both empty.
    auto org = [&](int cod, const QVariant& inn, const QVariant& name) {
        dm.execWrite(QStringLiteral("insert into OB_ORGANIZ (ID_RAION, COD, INN, NAME, NAME_SOCR) values (:r, :c, :i, :n, :n)"),
                     {{"r", kDept}, {"c", cod}, {"i", inn}, {"n", name}});
    };
    org(1, "2301000001", "ООО Школа");   // used by objects
    org(2, "2301000009", "ООО Первое");  // two entries share an INN, unused
    org(3, "2301000009", "ООО Второе");
    org(4, QVariant(), "Без ИНН");       // lacks INN
    org(5, "2301000005", QVariant());    // lacks its name, unused
}

} // namespace

// Runs each check over the fixture and compares complete lists, so a sound record that is listed
// fails the test just as a faulty one that is missing.
TEST(DataQuality, EveryCheckModeListsItsRecordsOnADepartment)
{
    AppEnv env;
    TDataModule1& dm = env.startDataModule();
    controlFixture(dm);
    TRepair_form f;
    f.BitBtn2Click();
    // Acts 1 and 5 have no inspection. Act 6 has none either but is of department 999001. Act 5 is
    // listed although its object is archived; the archive only excludes objects from their own
    // list.
    EXPECT_EQ(listed(f.list(TRepair_form::ActsPage), "UNI"), (QStringList{"1", "5"}));
    EXPECT_EQ(f.list(TRepair_form::ActsPage).lookup({"UNI"}, {1}, "KOL_NAR").toInt(), 2);
    EXPECT_EQ(f.list(TRepair_form::ActsPage).lookup({"UNI"}, {5}, "ARJ_OBJCT").toString(), QStringLiteral("В архиве"));
    EXPECT_EQ(f.statusText(), QStringLiteral("Количество записей: 2"));
    f.actsChoice[1]->setChecked(true); // runs the check
    // Act 3 has the same empty field but is of today, and act 4 is sound.
    EXPECT_EQ(listed(f.list(TRepair_form::ActsPage), "UNI"), (QStringList{"2", "7"}));
    // Listed once, with the current of the two cards.
    EXPECT_EQ(f.list(TRepair_form::ActsPage).lookup({"UNI"}, {7}, "ARJ_OBJCT").toString(), QString());
    EXPECT_EQ(f.list(TRepair_form::ActsPage).lookup({"UNI"}, {7}, "OBJCT_NAME").toString(), QStringLiteral("Школа"));
    f.BitBtn3Click();
    EXPECT_EQ(listed(f.list(TRepair_form::PrescriptionsPage), "UNI"), QStringList{"1"});
    EXPECT_EQ(f.list(TRepair_form::PrescriptionsPage).lookup({"UNI"}, {1}, "MEROPR").toInt(), 3);
    f.prescriptionsChoice[1]->setChecked(true);
    // Prescription 3 lacks its deadline as well, but is dated today.
    EXPECT_EQ(listed(f.list(TRepair_form::PrescriptionsPage), "UNI"), QStringList{"2"});

    // The expected values are the codes of the objects, not their keys, so two cards sharing a
    // code give it twice. In the first case 1010000001 stands once: its archived twin makes it a
    // duplicate without being listed itself.
    struct ObjectCase {
        const char* name;
        bool sameCode;
        // Several ticks narrow the list instead of widening it. Objects 6 and 7 both lack legal
        // data, but 7 has a head, so ticking both groups leaves only 1010000004.
        std::vector<QCheckBox*> ticked;
        QStringList objects;
    } objectCases[] = {
        {"same code", true, {}, {"1010000001", "1010000002", "1010000002"}},
        {"main data", false, {f.CheckBox1}, {"1010000003", "1010000004", "1010000005"}},
        {"legal data (property 16 apart)", false, {f.CheckBox3}, {"1010000004", "1010000005"}},
        {"legal data and head: lacking both", false, {f.CheckBox3, f.CheckBox2}, {"1010000004"}},
        {"outer water", false, {f.CheckBox5}, {"1010000003", "1010000004", "1010000005"}},
        {"protection system", false, {f.CheckBox4}, {"1010000001", "1010000002", "1010000002", "1010000003",
                                                     "1010000004", "1010000005"}},
    };
    for (const ObjectCase& c : objectCases) {
        (c.sameCode ? f.RadioButton1 : f.RadioButton2)->setChecked(true);
        // Every box is set in each case, ticked or not, so that no tick is carried over from the
        // case before.
        for (QCheckBox* b : {f.CheckBox1, f.CheckBox2, f.CheckBox3, f.CheckBox4, f.CheckBox5, f.CheckBox6})
            b->setChecked(std::find(c.ticked.begin(), c.ticked.end(), b) != c.ticked.end());
        f.BitBtn8Click();
        EXPECT_EQ(listed(f.list(TRepair_form::ObjectsPage), "COD_IDENT"), c.objects) << c.name;
    }
    // No group ticked: nothing opened.
    for (QCheckBox* b : {f.CheckBox1, f.CheckBox2, f.CheckBox3, f.CheckBox4, f.CheckBox5, f.CheckBox6})
        b->setChecked(false);
    f.BitBtn8Click();
    // The list of the last case has to be closed. Otherwise its rows would stay on view beside the
    // message that nothing was found.
    EXPECT_FALSE(f.list(TRepair_form::ObjectsPage).isOpen());
    EXPECT_EQ(env.messages().texts(ui::MessageKind::Spravka).last(), kNoDataFound);

    f.registerChoice[0]->setChecked(true);
    // Called explicitly because setting a button that is already checked raises no signal, so the
    // line above may start no check.
    f.BitBtn12Click();
    EXPECT_EQ(listed(f.list(TRepair_form::RegisterPage), "NAME_SOCR"), (QStringList{"ООО Второе", "ООО Первое"}));
    // Duplicates offer the register optimisation (answered No).
    EXPECT_EQ(env.messages().texts(ui::MessageKind::Question).last(),
              QStringLiteral("Необходима оптимизация реестра ЮЛ/ИП!\nПерейти к процедуре оптимизации?"));
    f.registerChoice[1]->setChecked(true);
    // Entry 4 has no INN, which gives the empty string, and entry 5 has no name.
    EXPECT_EQ(listed(f.list(TRepair_form::RegisterPage), "INN"), (QStringList{"", "2301000005"}));
    f.registerChoice[2]->setChecked(true);
    // Only entry 1 has an INN that objects carry. Entries 4 and 5 are unused besides being
    // incomplete, and the pair with the shared INN is unused too.
    EXPECT_EQ(listed(f.list(TRepair_form::RegisterPage), "INN"), (QStringList{"", "2301000005", "2301000009", "2301000009"}));
    // By now the index has to exist; a returned row is enough, its value doesn't matter.
    EXPECT_TRUE(env.value(QStringLiteral("select 1 from rdb$indices where rdb$index_name = 'OB_PROP_IDX1'")).isValid());
}

// Fixes which register entry names an object when several carry its INN: the one with the lowest
// code, whatever the order of entry or the department. Object rows must neither multiply nor
// vanish through that lookup.
TEST(DataQuality, AnObjectIsNamedByTheEntryOfTheLowestCodeAmongThoseOfItsInn)
{
    AppEnv env;
    TDataModule1& dm = env.startDataModule();
    controlFixture(dm);
    // The three cards sharing codes carry INN 2301000001.
    struct Entry {
        int department;
        int cod;
        const char* name;
    };
    // The entries are added in the order given, so listing code 30 before 21 tells the lowest code
    // apart from the first entered.
    struct Case {
        const char* name;
        std::vector<Entry> entries;
        QString organisation;
    } cases[] = {
        {"a single entry", {{kDept, 20, "ООО Единственная"}}, QStringLiteral("ООО Единственная")},
        {"the lower code entered later", {{kDept, 30, "ООО Поздняя"}, {kDept, 21, "ООО Ранняя"}},
         QStringLiteral("ООО Ранняя")},
        {"the lower code in another department", {{kDept, 22, "ООО Своя"}, {999001, 5, "ООО Соседняя"}},
         QStringLiteral("ООО Соседняя")},
        {"no entry of the INN", {}, QString()},
    };
    // A database that missed the upgrade gets the index the lookup goes through.
    const QString indexPresent = QStringLiteral(
        "select count(*) from rdb$indices where rdb$index_name = 'OB_ORGANIZ_IDX_INN_COD' and "
        "coalesce(rdb$index_inactive, 0) = 0");
    env.execRaw(QStringLiteral("drop index OB_ORGANIZ_IDX_INN_COD"));
    // Makes sure the index is really gone, since finding it afterwards would otherwise prove
    // nothing.
    ASSERT_EQ(env.value(indexPresent).toInt(), 0);
    TRepair_form f;
    f.RadioButton1->setChecked(true);
    // The first check is run just for the index; its rows are not looked at.
    f.BitBtn8Click();
    EXPECT_EQ(env.value(indexPresent).toInt(), 1);
    for (const Case& c : cases) {
        dm.execWrite(QStringLiteral("delete from OB_ORGANIZ"));
        // An entry of another INN with the lowest code of all is never taken.
        dm.execWrite(QStringLiteral("insert into OB_ORGANIZ (ID_RAION, COD, INN, NAME_SOCR) values (:r, 1, "
                                    "'2301000099', 'ООО Чужая')"),
                     {{"r", kDept}});
        for (const Entry& e : c.entries)
            dm.execWrite(QStringLiteral("insert into OB_ORGANIZ (ID_RAION, COD, INN, NAME_SOCR) values (:r, :c, "
                                        "'2301000001', :n)"),
                         {{"r", e.department}, {"c", e.cod}, {"n", QString::fromUtf8(e.name)}});
        f.BitBtn8Click();
        db::Dataset& list = f.list(TRepair_form::ObjectsPage);
        // Three cards in every case. With two entries of the INN a plain join would give 3 x 2 = 6
        // rows, and with no entry it would give none.
        ASSERT_EQ(list.fetchedCount(), 3) << c.name;
        for (int r = 0; r < list.fetchedCount(); ++r)
            EXPECT_EQ(list.valueAt(r, list.fieldIndex(QStringLiteral("ORGANIZ"))).toString(), c.organisation)
                << c.name << " row " << r;
    }
}

// Compares a department database with a regional one over the same data, and checks that the list
// ends at the limit when more rows fit.
TEST(DataQuality, ARegionalDatabaseChecksTheChosenDepartmentsAndTheListStopsAt10000)
{
    AppEnv env;
    TDataModule1& dm = env.startDataModule();
    controlFixture(dm);
    // Adds 10005 acts without an inspection to department 999001 in one statement on the server.
    // Together with the two own ones that is 10007, more than the limit of 10000. Their numbers
    // begin at 100.
    env.execRaw(QStringLiteral(
        "execute block as declare i integer = 0; begin while (i < 10005) do begin "
        "insert into OB_ACT (ID_RAION, UNI, DAT) values (999001, 100 + :i, '2020-01-01'); i = i + 1; end end"));
    // A department database sees its own department only.
    EXPECT_EQ(controlledDepartments(1, kDept), QList<int>{kDept});
    TRepair_form own;
    // The 10005 acts of the other department are already present, so a count of 2 shows they were
    // left out.
    own.BitBtn2Click();
    EXPECT_EQ(own.count(TRepair_form::ActsPage), 2);

    // From here on the database counts as a regional one. The window reads this when it is made,
    // so the settings have to come first.
    Global.tip_bd = 3;
    // These lists run in parallel: the same position gives the name, code and mark of one
    // department. Position 0 stands for all of them.
    Global.subordinate_raion.List_nameraion = {QStringLiteral("Все районы"), QStringLiteral("УНД"), QStringLiteral("ОНД-1"),
                                               QStringLiteral("ОНД-2")};
    Global.subordinate_raion.List_codraion = {QStringLiteral("0"), QStringLiteral("100"), QString::number(kDept),
                                              QStringLiteral("999001")};
    Global.subordinate_raion.List_checkraion = {QStringLiteral("N"), QStringLiteral("N"), QStringLiteral("Y"),
                                                QStringLiteral("N")};
    TRepair_form regional;
    EXPECT_TRUE(regional.PanelDistrict->isVisibleTo(&regional));
    // Opening the window chose every department.
    regional.BitBtn2Click();
    // The list stops at exactly the limit, and the status then says that the number was exceeded
    // instead of giving a count.
    EXPECT_EQ(regional.count(TRepair_form::ActsPage), kControlRowLimit);
    EXPECT_EQ(regional.statusText(), QStringLiteral("Количество записей превысило 10000"));
    // Opening the window marked every department, so the choice of the own one has to be made
    // again. It takes effect at the next run without a new window.
    Global.subordinate_raion.List_checkraion = {QStringLiteral("N"), QStringLiteral("N"), QStringLiteral("Y"),
                                                QStringLiteral("N")};
    regional.BitBtn2Click();
    EXPECT_EQ(regional.count(TRepair_form::ActsPage), 2);
    // Reaching the limit is enough to offer the optimisation even where the check isn't about
    // duplicates; one row less, 9999, is not.
    EXPECT_TRUE(offerRegisterOptimisation(RegisterCheck::Unused, kControlRowLimit));
    EXPECT_FALSE(offerRegisterOptimisation(RegisterCheck::MissingFields, 9999));
}

// Tries the deletion without the right, with it, on a second tab and on a tab that has none. The
// password is asked anew each time, and a document never leaves its items behind.
TEST(DataQuality, DeletionAsksWhoEveryTimeAndTakesTheItemsAlong)
{
    AppEnv env;
    TDataModule1& dm = env.startDataModule();
    controlFixture(dm);
    TRepair_form f;
    f.BitBtn2Click();
    // N1Click works on the current record of the tab in view, so the act has to be made current
    // first.
    f.list(TRepair_form::ActsPage).locate("UNI", 1);

    // An inspector without the right.
    env.messages().dialogs.push_back(AppEnv::typePassword(AppEnv::kInspectorPassword));
    f.N1Click();
    EXPECT_EQ(env.messages().texts(ui::MessageKind::Spravka).last(), kNoRightToDelete);
    EXPECT_EQ(testing_support::seenElsewhere(dm, QStringLiteral("select count(*) from OB_ACT where UNI = 1")).toInt(), 1);

    // The administrator, answering Yes: act and violations gone, list and status recounted.
    env.messages().dialogs.push_back(AppEnv::typePassword(AppEnv::kAdminPassword));
    env.messages().answers.push_back(true);
    f.N1Click();
    // The question names the number, the date and how many violations go along: act 1 has two.
    EXPECT_EQ(env.messages().texts(ui::MessageKind::Question).last(),
              deletionQuestion(true, QStringLiteral("1"), QStringLiteral("01.03.2020"), 2));
    EXPECT_EQ(testing_support::seenElsewhere(dm, QStringLiteral("select count(*) from OB_ACT where UNI = 1")).toInt(), 0);
    EXPECT_EQ(testing_support::seenElsewhere(dm, QStringLiteral("select count(*) from ACT_NAR where ACT = 1")).toInt(), 0);
    // Two acts were listed, 1 and 5; the list is read again after the deletion.
    EXPECT_EQ(f.count(TRepair_form::ActsPage), 1);
    EXPECT_EQ(f.statusText(), QStringLiteral("Количество записей: 1"));
    // Asked again right after.
    const int asked = env.messages().texts(ui::MessageKind::Exec).size();
    f.PageControl1->setCurrentIndex(TRepair_form::PrescriptionsPage);
    f.BitBtn3Click();
    f.list(TRepair_form::PrescriptionsPage).locate("UNI", 1);
    env.messages().dialogs.push_back(AppEnv::typePassword(AppEnv::kAdminPassword));
    env.messages().answers.push_back(true);
    f.N1Click();
    EXPECT_EQ(env.messages().texts(ui::MessageKind::Exec).size(), asked + 1);
    EXPECT_EQ(testing_support::seenElsewhere(dm, QStringLiteral("select count(*) from AGS_WORK where PREDP = 1")).toInt(), 0);
    // Not on the other tabs.
    f.PageControl1->setCurrentIndex(TRepair_form::ObjectsPage);
    f.N1Click();
    EXPECT_EQ(env.messages().texts(ui::MessageKind::Exec).size(), asked + 1);
}

// The deletion waits for another user's write on the document as every other
// write does: held past the wait, the user is told of the conflict within a
// bounded time and nothing is deleted; held for a second, the document goes
// with its violations once the other write is committed.
TEST(DataQuality, AnotherUsersWriteOnTheDocumentIsWaitedForAFewSeconds)
{
    AppEnv env;
    TDataModule1& dm = env.startDataModule();
    const int wait = dm.IBDatabase_main.ownerLockWait();
    // The second part holds the row for 1000 ms and expects the deletion to outlast that. With a
    // wait of at least 2000 there is room to spare.
    ASSERT_GE(wait, 2000);
    controlFixture(dm);
    TRepair_form f;
    f.BitBtn2Click();
    // Sets the field to its own value: no data changes, but the row has a pending write until the
    // other transaction ends.
    const QStringList holdAct{QStringLiteral("update OB_ACT set BLANC_NOM = BLANC_NOM where ID_RAION = :r and UNI = 1")};
    const QVariantMap own{{"r", kDept}};
    // Tries to delete act 1 as the administrator and returns how many milliseconds it took. Each
    // call queues its own password and answer, because an attempt uses them up even when it fails.
    const auto deleteAct = [&] {
        EXPECT_TRUE(f.list(TRepair_form::ActsPage).locate("UNI", 1));
        env.messages().dialogs.push_back(AppEnv::typePassword(AppEnv::kAdminPassword));
        env.messages().answers.push_back(true);
        QElapsedTimer took;
        took.start();
        // The guard turns the conflict into the error box a user would see; the exception would
        // otherwise end the test.
        ui::runGuarded([&] { f.N1Click(); });
        return took.elapsed();
    };
    const auto stored = [&](const char* sql) { return testing_support::seenElsewhere(dm, QString::fromLatin1(sql)).toInt(); };

    {
        // Committed only well after the wait, unless released.
        testing_support::WrittenElsewhereInProgress held(dm, holdAct, own, std::chrono::milliseconds(wait + 5000));
        const qint64 took = deleteAct();
        held.release();
        // The lower bound shows that the program really waited, and did not give up at the first
        // sign of the lock.
        EXPECT_GE(took, wait);
        EXPECT_LT(took, wait + 3000);
    }
    ASSERT_EQ(env.messages().texts(ui::MessageKind::Error).size(), 1);
    EXPECT_TRUE(env.messages().texts(ui::MessageKind::Error).last().startsWith(
        QStringLiteral("Эти данные сейчас изменяет другой пользователь")))
        << env.messages().texts(ui::MessageKind::Error).last().toStdString();
    EXPECT_EQ(stored("select count(*) from OB_ACT where UNI = 1"), 1);
    // Neither the act nor its two violations are gone: the failed deletion leaves no half of the
    // work done.
    EXPECT_EQ(stored("select count(*) from ACT_NAR where ACT = 1"), 2);

    {
        testing_support::WrittenElsewhereInProgress held(dm, holdAct, own, std::chrono::milliseconds(1000));
        deleteAct();
    }
    // Still the one error of the first part, so the second attempt went through without a message.
    EXPECT_EQ(env.messages().texts(ui::MessageKind::Error).size(), 1);
    EXPECT_EQ(stored("select count(*) from OB_ACT where UNI = 1"), 0);
    EXPECT_EQ(stored("select count(*) from ACT_NAR where ACT = 1"), 0);
    EXPECT_EQ(f.count(TRepair_form::ActsPage), 1);
}

// A prescription an inspection is planned to control is kept, with its
// measures, in the words of the prescriptions window; once the inspection is
// gone it is deleted with them.
TEST(DataQuality, APrescriptionUnderControlIsKept)
{
    AppEnv env;
    TDataModule1& dm = env.startDataModule();
    controlFixture(dm);
    // UNI_PREDP names prescription 1, which is what puts that prescription under control.
    exec(dm,
         QStringLiteral("insert into PROV_OB (ID_RAION, UNI, COD_IDENT, TIP_P, TYP_NADZOR, UNI_PREDP) values (:r, 7901, "
                        "'1010000003', 2, 1, 1)"),
         {{"r", kDept}});
    const auto stored = [&](const char* sql) {
        return testing_support::seenElsewhere(dm, QString::fromLatin1(sql), {{"r", kDept}}).toInt();
    };
    // Returns the reason for a refusal, or an empty string once the document is deleted; false
    // selects prescriptions instead of acts. It is called directly, so no password or question is
    // involved.
    EXPECT_EQ(deleteDocumentWithItems(dm.IBDatabase_main, false, kDept, 1),
              QStringLiteral("По данному предписанию запланирована проверка по контролю его исполнения. Сначала "
                             "удалите эту проверку!"));
    EXPECT_EQ(stored("select count(*) from OB_PREDP where ID_RAION = :r and UNI = 1"), 1);
    // The measures are counted too, since a refusal that came after deleting them would leave an
    // empty prescription.
    EXPECT_EQ(stored("select count(*) from AGS_WORK where ID_RAION = :r and PREDP = 1"), 3);

    exec(dm, QStringLiteral("delete from PROV_OB where ID_RAION = :r and UNI = 7901"), {{"r", kDept}});
    EXPECT_EQ(deleteDocumentWithItems(dm.IBDatabase_main, false, kDept, 1), QString());
    EXPECT_EQ(stored("select count(*) from OB_PREDP where ID_RAION = :r and UNI = 1"), 0);
    EXPECT_EQ(stored("select count(*) from AGS_WORK where ID_RAION = :r and PREDP = 1"), 0);
}

// The counts found at start-up decide which checks are preset, which of them run and which tab is
// in front. The leftmost tab with something to show wins.
TEST(DataQuality, TheStartUpPresetsChooseTheChecksAndTheTab)
{
    struct Case {
        // In order: the two counts of acts, the two of prescriptions, and last the one that opens
        // the objects tab.
        QualityCounts counts;
        int actsChoice, predpChoice, page;
        bool objects;
    } cases[] = {
        {{1, 0, 0, 0, 0}, 0, 0, TRepair_form::ActsPage, false},
        {{0, 1, 0, 1, 0}, 1, 1, TRepair_form::ActsPage, false},
        {{0, 0, 1, 0, 0}, 0, 0, TRepair_form::PrescriptionsPage, false},
        {{0, 0, 0, 0, 3}, 0, 0, TRepair_form::ObjectsPage, true},
    };
    AppEnv env;
    TDataModule1& dm = env.startDataModule();
    controlFixture(dm);
    for (const Case& c : cases) {
        // A new window for each case, so no list or choice remains from the one before.
        TRepair_form f;
        f.applyContext(repairContext(c.counts).options);
        EXPECT_EQ(f.PageControl1->currentIndex(), c.page);
        EXPECT_TRUE(f.actsChoice[size_t(c.actsChoice)]->isChecked());
        EXPECT_TRUE(f.prescriptionsChoice[size_t(c.predpChoice)]->isChecked());
        // A check whose counts are both zero isn't run at all, so its list stays closed. In the
        // second case, with counts 0, 1, 0, 1, 0, both lists are open although only the acts tab
        // is in front.
        EXPECT_EQ(f.list(TRepair_form::ActsPage).isOpen(), c.counts.act1 + c.counts.act2 > 0);
        EXPECT_EQ(f.list(TRepair_form::PrescriptionsPage).isOpen(), c.counts.predp1 + c.counts.predp2 > 0);
        EXPECT_EQ(f.list(TRepair_form::ObjectsPage).isOpen(), c.objects);
    }
}

namespace {

// Lets a window finish its layout before a picture is taken. Handling one layout request can post
// another, for instance for a nested panel, so the round is repeated a fixed number of times.
void settle()
{
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QApplication::processEvents();
    }
}

} // namespace

// The upkeep windows over the demonstration data a person looks at (the
// larger set with its faulty records): what they list, and their pictures
// (in the test's folder, or KESTOR_SCREENSHOT_DIR when it is set).
TEST(UpkeepDemo, TheWindowsShowTheDemonstrationRecordsAndTheUpgradeSucceeds)
{
    AppEnv env;
    {
        // The larger demonstration set in place of the test databases.
        QTemporaryDir made;
        const QString m = made.filePath(QStringLiteral("KESTOR.GDB")), d = made.filePath(QStringLiteral("DOCS.GDB"));
        schema::createPair(m, d, true, {}, true);
        // QFile::copy refuses to overwrite, so the files already there have to go first. All this
        // happens before the data module starts and opens them.
        QFile::remove(env.mainPath());
        QFile::remove(env.docsPath());
        ASSERT_TRUE(QFile::copy(m, env.mainPath()));
        ASSERT_TRUE(QFile::copy(d, env.docsPath()));
    }
    TDataModule1& dm = env.startDataModule();
    const QString shots = qEnvironmentVariable("KESTOR_SCREENSHOT_DIR", env.root());
    // Set before the windows are made, because they read the user from here.
    Global.who_rab = QStringLiteral("Ковалев С.Н.");

    {
        TRepair_form f;
        f.show();
        f.BitBtn2Click();
        EXPECT_EQ(listed(f.list(TRepair_form::ActsPage), QStringLiteral("BLANC_NOM")), (QStringList{"901", "902"}));
        f.BitBtn3Click();
        EXPECT_EQ(listed(f.list(TRepair_form::PrescriptionsPage), QStringLiteral("BLANC_NOM")), QStringList{"911"});
        f.BitBtn8Click();
        EXPECT_EQ(listed(f.list(TRepair_form::ObjectsPage), QStringLiteral("COD_IDENT")),
                  (QStringList{"1721001", "1721001"}));
        f.BitBtn12Click();
        EXPECT_EQ(listed(f.list(TRepair_form::RegisterPage), QStringLiteral("INN")),
                  (QStringList{"2311047125", "2311047125"}));
        // Setting the other choice runs the check; the first one is set again afterwards so that
        // the picture shows the acts without an inspection.
        f.actsChoice[1]->setChecked(true);
        EXPECT_EQ(listed(f.list(TRepair_form::ActsPage), QStringLiteral("BLANC_NOM")), QStringList{"903"});
        f.actsChoice[0]->setChecked(true);
        for (int page = 0; page < 4; ++page) {
            // Every list was filled beforehand, so changing the tab is all that each picture
            // needs.
            f.PageControl1->setCurrentIndex(page);
            settle();
            EXPECT_TRUE(ui::saveScreenshot(&f, QDir(shots).filePath(QStringLiteral("upkeep_control_%1.png").arg(page + 1))));
        }
    }
    {
        TFormBugTraker f;
        f.show();
        settle();
        EXPECT_EQ(f.remarks().recordCount(), 3);
        EXPECT_TRUE(ui::saveScreenshot(&f, QDir(shots).filePath(QStringLiteral("upkeep_remarks.png"))));
    }
    {
        // Takes the department from the program's global state, as the data module left it,
        // instead of the constant used in the other tests.
        TForm_medical f(dm.IBDatabase_main, dm.IBDatabase_blanc, Global.id_raion);
        f.show();
        settle();
        f.RadioButton1->click();
        settle();
        // Only the choice is made and the count shown. The operation isn't started, so the data
        // stays as it was for the upgrade below.
        EXPECT_TRUE(f.Memo1->toPlainText().contains(QStringLiteral("в вашей БД:1\n")));
        EXPECT_TRUE(ui::saveScreenshot(&f, QDir(shots).filePath(QStringLiteral("upkeep_optimisation.png"))));
    }

    // "Обновить базу" on the demonstration database: nothing to load, the second set checked, stamped.
    service::N31Click();
    EXPECT_EQ(env.messages().texts(ui::MessageKind::Spravka).last(), service::kUpgradeDone);
}

// A version stamp that cannot be read has to stop the upgrade with one error. The closing message
// must not follow, and the stamp has to stay as it was.
TEST(UpkeepDemo, AnUnguardedFailureShowsTheErrorBoxAndNoFinalMessage)
{
    AppEnv env;
    TDataModule1& dm = env.startDataModule();
    Global.vers = kProgramVersion;
    // The last part, 2x, is no number; everything before it is well formed.
    dm.execWrite(QStringLiteral("update DISP_RAION set VERSION = 'v14.04(30):2x' where COD = :c"), {{"c", kDept}});
    service::N31Click();
    const QStringList errors = env.messages().texts(ui::MessageKind::Error);
    ASSERT_EQ(errors.size(), 1);
    // The error has to quote the part that could not be read, so the user can tell which value is
    // meant.
    EXPECT_TRUE(errors.first().contains(QStringLiteral("2x"))) << errors.first().toStdString();
    EXPECT_TRUE(env.messages().texts(ui::MessageKind::Spravka).isEmpty());
    EXPECT_EQ(env.value(QStringLiteral("select VERSION from DISP_RAION where COD = :c"), {{"c", kDept}}).toString(),
              QStringLiteral("v14.04(30):2x"));
}

// Takes a database of the older structure through the whole path of a user: it is opened by the
// program, then upgraded from the menu, with a single message at the end.
TEST(UpkeepDemo, ABuild27DatabaseOpenedByTheProgramIsUpgradedFromTheMenu)
{
    AppEnv env;
    {
        // The downgrade uses connections of its own, limited to this block, so they are gone
        // before the program opens the same files.
        db::ConnectParams m, d;
        m.path = env.mainPath();
        d.path = env.docsPath();
        db::Database main(m), docs(d);
        main.connect();
        docs.connect();
        upgrade_test::downgradeToBuild27(main, docs);
        // Written without a condition, so every department carries the old stamp.
        upgrade_test::exec(main, QStringLiteral("update DISP_RAION set VERSION = 'v13.10(26):27'"));
    }
    // The files the upgrade loads have to lie in the program's folder before it is started.
    upgrade_test::writeCleanPayloads(paths::programDir());
    env.startDataModule();
    Global.vers = kProgramVersion;
    service::N31Click();
    EXPECT_TRUE(env.messages().texts(ui::MessageKind::Error).isEmpty()) << env.messages().texts(ui::MessageKind::Error).join('\n').toStdString();
    // Compares the whole list, so a further notice during the upgrade would fail the test as well.
    EXPECT_EQ(env.messages().texts(ui::MessageKind::Spravka), QStringList{service::kUpgradeDone});
    // The stamp has to equal the version of the program, which shows that the upgrade ran to its
    // last step.
    EXPECT_EQ(testing_support::seenElsewhere(*DataModule1, QStringLiteral("select VERSION from DISP_RAION where COD = :c"),
                                             {{"c", kDept}})
                  .toString(),
              kProgramVersion);
}
