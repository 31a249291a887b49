/*
 * Runs whole merges of hand-made archives into a common database and checks what each one leaves
 * behind. A test seeds rows with exec, puts change sets into the archive folder with putArchive,
 * calls runMerge, then reads back the stored rows, the folder each archive ended up in, the
 * counts, and the log or summaries. Seeding and schema changes must come before the digest is
 * taken, and the digest before the run, or the comparison means nothing. Export times matter
 * between runs: a department's archive older than its last merged one is refused, so later
 * archives get a later time. A few tests near the end check name parsing, build numbers and block
 * sizes without merging.
 */
#include "tests/fusion/fusion_fixture.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

namespace {

using testing_support::FusionFixture;

// Adds to the fixture a base export time, a pair of valid acts and triggers that disturb a commit.
// GoogleTest builds a new object for each test, so a test may move `at` forward without affecting
// the next one.
class Faults : public FusionFixture {
protected:
    // Yesterday at ten is the export time the change sets start from. Tests shift it by seconds to
    // make one archive older or newer than another: minus 3600 gives an archive an hour older,
    // plus 60 one a minute newer.
    QDateTime at = QDateTime(QDate::currentDate().addDays(-1), QTime(10, 0));
    // The path is relative to the archive folder, as today() is, so it can be handed to filesIn
    // directly but needs QDir(archives).filePath before a file in it is opened or removed.
    QString bugs() const { return today() + QStringLiteral("/Bugs"); }
    // Two acts with keys 700001 and 700002. On a database without them they count as two inserted
    // rows, which is the number later tests expect when something else in the archive fails.
    QByteArray good() const { return actItem(kDept, 700001, QStringLiteral("первый")) + actItem(kDept, 700002, QStringLiteral("второй")); }
    // An empty list gives an empty string, because last() must not be called on an empty list. A
    // run without summaries then fails the test's contains() check instead of stopping the
    // program.
    static QString lastSummary(const fusion::MergeRun& r) { return r.summaries().isEmpty() ? QString() : r.summaries().last(); }
    // The engine runs `body` (after "as") when it commits an archive of the department.
    void onCommitOf(int dept, const QString& body)
    {
        // The journal table has to exist before a trigger can be declared on it, and these helpers
        // are called before the first merge of their test.
        fusion::ensureJournal(common);
        // The mark lives in the context of one transaction and disappears when that ends. It is
        // set when the journal row of the given department is inserted, so it tells that archive's
        // transaction from those of the other departments.
        exec(common, QStringLiteral("create trigger T_MARK for MERGE_JOURNAL after insert as begin "
                                    "if (new.ID_RAION = %1) then rdb$set_context('USER_TRANSACTION', 'MARKED', '1'); end")
                         .arg(dept));
        // A commit trigger belongs to the whole database and fires for every transaction, the
        // test's own exec calls included. The body must therefore look at MARKED itself, or it
        // would disturb all commits and not just the wanted one.
        exec(common, QStringLiteral("create trigger T_ON_COMMIT on transaction commit as ") + body);
    }
    // The engine takes a while to commit an archive of the department.
    void slowCommitOf(int dept)
    {
        // The loop of a million steps runs inside the commit, and only in a marked transaction. It
        // keeps that archive uncommitted long enough for the next one to start merging meanwhile;
        // other commits pass straight through.
        onCommitOf(dept, QStringLiteral("declare i integer = 0; begin if (rdb$get_context('USER_TRANSACTION', 'MARKED') = '1') "
                                        "then while (i < 1000000) do i = i + 1; end"));
    }
};

// A faulty archive leaves the common database as it was and goes to "Bugs".
TEST_F(Faults, FaultyArchivesChangeNothingAndGoToBugs)
{
    // `what` names the case in a failure message, `xml` is the complete change set, and `reason`
    // is a piece of text that the archive's summary must contain.
    struct Case {
        const char* what;
        QByteArray xml;
        const char* reason;
    };
    // Nearly every case puts these two good acts before its fault. An unchanged database therefore
    // shows that the valid rows ahead of the fault were not kept either.
    const QByteArray head = good();
    // Each entry breaks one rule. The first loses its last 30 bytes, so the closing markup is
    // missing. The table name punkt is sent in small letters and must be reported as PUNKT, so the
    // check of names does not depend on case. The 2,100 Cyrillic letters take 4,200 bytes in
    // UTF-8, and the 65,541 letters take 131,082. In the last entry the change set names 555001
    // while the archive's file name says 123001.
    const std::vector<Case> cases = {
        {"malformed XML", changeSet(kDept, at, head).left(changeSet(kDept, at, head).size() - 30), "файл повреждён"},
        {"a forged table", changeSet(kDept, at, head + "<item table=\"RDB$RELATIONS\"><ID_RAION>123001</ID_RAION></item>"),
         "таблица RDB$RELATIONS не принимается"},
        {"a name that is SQL", changeSet(kDept, at, head + "<item table=\"OB_ACT; delete from OBJCT\"><ID_RAION>123001</ID_RAION></item>"),
         "не принимается"},
        {"a foreign department's row", changeSet(kDept, at, head + actItem(555001, 1, QStringLiteral("чужой"))),
         "не принадлежит отправителю"},
        {"a foreign deletion order",
         changeSet(kDept, at,
                   head + "<item table=\"STATISTICS_DEL_INFO\"><UNI>1</UNI><TABLE_NAME>OB_ACT</TABLE_NAME>"
                          "<PK_ID_RAION>555001</PK_ID_RAION><PK_UNI>1</PK_UNI></item>"),
         "другого подразделения"},
        {"a deletion order for an inspector",
         changeSet(kDept, at,
                   head + "<item table=\"STATISTICS_DEL_INFO\"><UNI>1</UNI><TABLE_NAME>FIO</TABLE_NAME>"
                          "<PK_ID_RAION>123001</PK_ID_RAION><PK_UNI>1</PK_UNI></item>"),
         "распоряжение об удалении строки таблицы FIO подделано"},
        {"a deletion order for a settlement",
         changeSet(kDept, at,
                   head + "<item table=\"STATISTICS_DEL_INFO\"><UNI>1</UNI><TABLE_NAME>punkt</TABLE_NAME>"
                          "<PK_ID_RAION>123001</PK_ID_RAION><PK_UNI>1</PK_UNI></item>"),
         "распоряжение об удалении строки таблицы PUNKT подделано"},
        {"a deletion order for the department",
         changeSet(kDept, at,
                   head + "<item table=\"STATISTICS_DEL_INFO\"><UNI>1</UNI><TABLE_NAME>DISP_RAION</TABLE_NAME>"
                          "<PK_ID_RAION>123001</PK_ID_RAION><PK_UNI>123001</PK_UNI></item>"),
         "распоряжение об удалении строки таблицы DISP_RAION подделано"},
        {"a value that is no number", changeSet(kDept, at, head + "<item table=\"OB_ACT\"><ID_RAION>123001</ID_RAION><UNI>1 or 1=1</UNI></item>"),
         "неверное значение OB_ACT.UNI"},
        {"an item without its key", changeSet(kDept, at, head + "<item table=\"OB_ACT\"><ID_RAION>123001</ID_RAION></item>"),
         "нет ключа UNI"},
        {"a value longer than the common database's column",
         changeSet(kDept, at,
                   head + "<item table=\"OB_ACT\"><ID_RAION>123001</ID_RAION><UNI>6</UNI><PRIM>" +
                       QString(2100, QChar(u'ж')).toUtf8() + "</PRIM></item>"),
         "не принята общей базой: Введённое значение не помещается в поле базы данных"},
        // Texts past what a message's text carries (32,765 bytes) are refused alike, never stored empty.
        {"an object's name of 65,541 characters",
         changeSet(kDept, at,
                   head + "<item table=\"OBJCT\"><ID_RAION>123001</ID_RAION><OBJCT_COD>900077</OBJCT_COD>"
                          "<COD_IDENT>123001-900077</COD_IDENT><OBJCT_NAME>" +
                       QString(65541, QChar(u'ж')).toUtf8() + "</OBJCT_NAME></item>"),
         "запись таблицы OBJCT с ключом ID_RAION=123001, OBJCT_COD=900077 не принята общей базой: Введённое значение не "
         "помещается в поле базы данных"},
        {"a note of 40,000 Latin characters",
         changeSet(kDept, at,
                   head + "<item table=\"OB_ACT\"><ID_RAION>123001</ID_RAION><UNI>6</UNI><PRIM>" + QByteArray(40000, 'n') +
                       "</PRIM></item>"),
         "запись таблицы OB_ACT с ключом ID_RAION=123001, UNI=6 не принята общей базой: Введённое значение не "
         "помещается в поле базы данных"},
        {"an undeclared entity in a field",
         changeSet(kDept, at, head + "<item table=\"OB_ACT\"><ID_RAION>123001</ID_RAION><UNI>5</UNI><PRIM>&x;</PRIM></item>"),
         "неверное поле PRIM таблицы OB_ACT: нарушена разметка XML (строка"},
        {"nested elements in a field",
         changeSet(kDept, at, head + "<item table=\"OB_ACT\"><ID_RAION>123001</ID_RAION><UNI>5</UNI><PRIM><b>x</b></PRIM></item>"),
         "файл повреждён"},
        {"another sender than the name says", changeSet(555001, at, head), "не совпадает с именем файла"},
    };
    // One digest serves all the cases, since each must leave the database exactly as it found it.
    // If one case did change something, the cases after it would fail as well, so look at the
    // first failure.
    const QString before = digest(common);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The same name is used for every case, and its number 123001 is the sender the contents
        // are checked against.
        putArchive(QStringLiteral("vexo123001_1_1.zip"), c.xml);
        auto run = runMerge();
        // Three things must agree: the database is unchanged, nothing is left in the archive
        // folder, and the archive lies under its own name in "Bugs". A refused archive left in
        // place would be picked up again by the next run.
        EXPECT_EQ(digest(common), before) << run->finalLog().toStdString();
        EXPECT_TRUE(filesIn().isEmpty());
        EXPECT_EQ(filesIn(bugs()), QStringList{QStringLiteral("vexo123001_1_1.zip")});
        EXPECT_TRUE(lastSummary(*run).contains(QString::fromUtf8(c.reason))) << lastSummary(*run).toStdString();
        // The parser's own English text stays in the log.
        for (const char* english : {"Entity", "declared", "Expected", "Premature", "Unexpected", "truncation"})
            EXPECT_FALSE(lastSummary(*run).contains(QLatin1String(english))) << lastSummary(*run).toStdString();
        // The test asks for at least one error, not for an exact number, because the cases fail at
        // different stages of the merge.
        EXPECT_GE(run->tally().run.errors, 1);
        // Clears the way for the next case, whose archive has the same name and must be the single
        // file listed in "Bugs".
        QFile::remove(QDir(archives).filePath(bugs() + QStringLiteral("/vexo123001_1_1.zip")));
    }
}

TEST_F(Faults, CutArchivesChangeNothing)
{
    // This archive is packed only to get the bytes of a complete one. It is read into memory and
    // removed before the first run, otherwise the merge would find it in the folder and take it
    // in.
    putArchive(QStringLiteral("whole.zip"), changeSet(kDept, at, good()));
    QFile f(QDir(archives).filePath(QStringLiteral("whole.zip")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray whole = f.readAll();
    f.close();
    f.remove();
    const QString before = digest(common);
    // The lengths are an empty file, a mere beginning, one half, and all but the last 20 bytes. A
    // zip ends with a directory record of at least 22 bytes, so the last cut leaves the packed
    // data whole and damages just that record. The explicit qsizetype gives the list a single
    // element type.
    for (qsizetype cut : {qsizetype(0), qsizetype(40), whole.size() / 2, whole.size() - 20}) {
        SCOPED_TRACE(cut);
        QFile out(QDir(archives).filePath(QStringLiteral("vexo123001_1_1.zip")));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        // Writes the first `cut` bytes under a name the merge accepts, so that the refusal comes
        // from unpacking and not from the name.
        out.write(whole.left(cut));
        out.close();
        auto run = runMerge();
        EXPECT_EQ(digest(common), before);
        EXPECT_TRUE(lastSummary(*run).contains(QStringLiteral("не распакован архив"))) << lastSummary(*run).toStdString();
        EXPECT_EQ(filesIn(bugs()), QStringList{QStringLiteral("vexo123001_1_1.zip")});
        QFile::remove(QDir(archives).filePath(bugs() + QStringLiteral("/vexo123001_1_1.zip")));
    }
}

TEST_F(Faults, RepeatedAndOlderArchivesAreNotMerged)
{
    const QByteArray newer = changeSet(kDept, at, actItem(kDept, 700001, QStringLiteral("новое")));
    putArchive(QStringLiteral("vexo123001_2_1.zip"), newer);
    auto first = runMerge();
    // An assertion that ends the test, because the rest makes sense only if this archive was
    // merged and filed. The day's folder also holds kestor.gbk, the backup made by the run.
    ASSERT_EQ(filesIn(today()), (QStringList{QStringLiteral("kestor.gbk"), QStringLiteral("vexo123001_2_1.zip")}));
    // Taken after the first merge, not before it: both later archives are measured against the
    // merged state.
    const QString merged = digest(common);

    // The same archive again: filed unmerged.
    putArchive(QStringLiteral("vexo123001_2_1.zip"), newer);
    // A repeat is no fault. It leaves the archive folder without going to "Bugs", and the summary
    // says that it was already accepted.
    auto repeat = runMerge();
    EXPECT_EQ(digest(common), merged);
    EXPECT_TRUE(filesIn().isEmpty());
    EXPECT_TRUE(lastSummary(*repeat).contains(QStringLiteral("архив уже был принят")));

    // An archive exported before the last merged one goes to "Bugs" with the reason.
    putArchive(QStringLiteral("vexo123001_1_1.zip"),
               changeSet(kDept, at.addSecs(-3600), actItem(kDept, 700001, QStringLiteral("старое"))));
    // This archive was exported an hour before the merged one and carries an older text for the
    // same act 700001. Merging it would put back outdated data, which is why it is refused and the
    // text is read again below.
    auto older = runMerge();
    EXPECT_EQ(digest(common), merged);
    EXPECT_EQ(filesIn(bugs()), QStringList{QStringLiteral("vexo123001_1_1.zip")});
    EXPECT_TRUE(lastSummary(*older).contains(QStringLiteral("старше последнего принятого")));
    EXPECT_EQ(scalar(common, QStringLiteral("select PRIM from OB_ACT where UNI = 700001")).toString(), QStringLiteral("новое"));
}

// A department with nothing to send still sends a change set: it merges (and
// is filed) without changing anything.
TEST_F(Faults, AChangeSetWithoutItemsIsNoFault)
{
    // The department's own rows are kept for comparison, so the test looks at the data an archive
    // could have changed.
    const auto rows = departmentRows(common, kDept, false);
    putArchive(QStringLiteral("vexo123001_1_1.zip"), changeSet(kDept, at, QByteArray()));
    auto run = runMerge();
    EXPECT_EQ(departmentRows(common, kDept, false), rows);
    // The archive must be in the day's folder and not in "Bugs", the summary must not call it
    // damaged, and the error count stays at zero. An empty change set could otherwise easily be
    // mistaken for a file cut short.
    EXPECT_TRUE(filesIn(bugs()).isEmpty()) << lastSummary(*run).toStdString();
    EXPECT_FALSE(lastSummary(*run).contains(QStringLiteral("повреждён"))) << lastSummary(*run).toStdString();
    EXPECT_EQ(filesIn(today()), (QStringList{QStringLiteral("kestor.gbk"), QStringLiteral("vexo123001_1_1.zip")}));
    EXPECT_EQ(run->tally().run.errors, 0);
}

TEST_F(Faults, ArchivesOfOneDepartmentMergeOldestFirst)
{
    // By name the newer one comes first.
    putArchive(QStringLiteral("vexo123001_1_1.zip"),
               changeSet(kDept, at.addSecs(60), actItem(kDept, 700001, QStringLiteral("новое"))));
    putArchive(QStringLiteral("vexo123001_9_1.zip"), changeSet(kDept, at, actItem(kDept, 700001, QStringLiteral("старое"))));
    // Export time decides the order, not the name. The file ending in 9_1 is older, so it goes
    // first and inserts act 700001; the file ending in 1_1 then updates it. That gives one insert
    // and one update. Taken by name, the older archive would come second and be refused, as in the
    // test before last.
    auto run = runMerge();
    EXPECT_EQ(filesIn(today()), (QStringList{QStringLiteral("kestor.gbk"), QStringLiteral("vexo123001_1_1.zip"),
                                             QStringLiteral("vexo123001_9_1.zip")}));
    EXPECT_EQ(scalar(common, QStringLiteral("select PRIM from OB_ACT where UNI = 700001")).toString(), QStringLiteral("новое"));
    EXPECT_EQ(run->tally().run.inserted, 1);
    EXPECT_EQ(run->tally().run.updated, 1);
}

TEST_F(Faults, OrdersSkipRowsTheSameArchiveBroughtAndClearedFieldsApply)
{
    // Row 700003 starts with all three fields filled, so that a cleared, a blank and an omitted
    // field can be told apart afterwards. Row 700004 exists only to be deleted.
    exec(common, QStringLiteral("insert into OB_ACT (ID_RAION, UNI, PRIM, FAM, DAT) values (123001, 700003, 'x', 'Иванов', '2026-01-01')"));
    exec(common, QStringLiteral("insert into OB_ACT (ID_RAION, UNI, PRIM) values (123001, 700004, 'удалить')"));
    // Builds a deletion order. The PK_ fields hold the key of the row to delete, while UNI is the
    // key of the order itself and may repeat between orders.
    auto order = [](int uni) {
        return "<item table=\"STATISTICS_DEL_INFO\"><UNI>9</UNI><TABLE_NAME>OB_ACT</TABLE_NAME><PK_ID_RAION>123001"
               "</PK_ID_RAION><PK_UNI>" + QByteArray::number(uni) + "</PK_UNI><STAT>1</STAT></item>";
    };
    // The archive brings act 700001 and also orders its deletion, so the act stays. Act 700004 is
    // ordered away and not sent, so it goes. The unknown column in the item for 700003 is passed
    // over without an error.
    putArchive(QStringLiteral("vexo123001_1_1.zip"),
               changeSet(kDept, at,
                         actItem(kDept, 700001, QStringLiteral("принесена")) +
                             // PRIM cleared, FAM blank, DAT left out: kept.
                             "<item table=\"OB_ACT\"><ID_RAION>123001</ID_RAION><UNI>700003</UNI><PRIM null=\"1\"/>"
                             "<FAM> </FAM><NO_SUCH_COLUMN>1</NO_SUCH_COLUMN></item>" +
                             order(700001) + order(700004)));
    auto run = runMerge();
    EXPECT_EQ(run->tally().run.errors, 0) << run->finalLog().toStdString();
    EXPECT_EQ(scalar(common, QStringLiteral("select PRIM from OB_ACT where UNI = 700001")).toString(), QStringLiteral("принесена"));
    EXPECT_EQ(scalar(common, QStringLiteral("select count(*) from OB_ACT where UNI = 700004")).toInt(), 0);
    // The three fields of row 700003 follow three rules: null="1" stores a null, a single space is
    // stored as a space, and a field the item does not name keeps its stored value.
    EXPECT_TRUE(scalar(common, QStringLiteral("select PRIM from OB_ACT where UNI = 700003")).isNull());
    // The brackets make the space visible in the result; without them a blank and an empty text
    // would be hard to tell apart.
    EXPECT_EQ(scalar(common, QStringLiteral("select '[' || FAM || ']' from OB_ACT where UNI = 700003")).toString(),
              QStringLiteral("[ ]"));
    EXPECT_EQ(scalar(common, QStringLiteral("select DAT from OB_ACT where UNI = 700003")).toDate(), QDate(2026, 1, 1));
    // The log counts rows really deleted. There were two orders, but the one for 700001 was
    // skipped, so the line says 1.
    EXPECT_TRUE(run->log().contains(QStringLiteral(" Таблица:OB_ACT Удалено=1")));
}

TEST_F(Faults, RowsRefusedForAForeignKeyAreTriedAgainAtTheEnd)
{
    // With this key in place an act cannot be stored before the inspection it refers to. It is
    // added while no act breaks it, ahead of the run.
    exec(common, QStringLiteral("alter table OB_ACT add constraint FK_TEST_ACT_PROV foreign key (ID_RAION, UNI_PROVERKA) "
                                "references PROV_OB (ID_RAION, UNI)"));
    // The act comes before its inspection, as the table list orders them.
    putArchive(QStringLiteral("vexo123001_1_1.zip"),
               changeSet(kDept, at,
                         "<item table=\"OB_ACT\"><ID_RAION>123001</ID_RAION><UNI>700001</UNI><UNI_PROVERKA>800001</UNI_PROVERKA></item>"
                         "<item table=\"OB_ACT\"><ID_RAION>123001</ID_RAION><UNI>700002</UNI><UNI_PROVERKA>800009</UNI_PROVERKA></item>"
                         "<item table=\"PROV_OB\"><ID_RAION>123001</ID_RAION><UNI>800001</UNI></item>"));
    // Act 700001 refers to inspection 800001, which comes later in the file: it is refused at
    // first, tried again at the end and stored, so repaired is 1. Act 700002 refers to 800009,
    // which nobody sends, so it stays refused and counts as one foreign key error. Unlike a broken
    // check constraint, this does not hold back the rest of the archive.
    auto run = runMerge();
    EXPECT_EQ(scalar(common, QStringLiteral("select count(*) from OB_ACT where UNI = 700001")).toInt(), 1);
    EXPECT_EQ(scalar(common, QStringLiteral("select count(*) from OB_ACT where UNI = 700002")).toInt(), 0);
    EXPECT_EQ(run->tally().repaired, 1);
    EXPECT_EQ(run->tally().run.fkErrors, 1);
    EXPECT_EQ(run->tally().run.errors, 1);
    // The archive merged (with an error) and was filed.
    EXPECT_EQ(filesIn(today()), (QStringList{QStringLiteral("kestor.gbk"), QStringLiteral("vexo123001_1_1.zip")}));
}

// Writes sent one by one (as the embedded engine takes them) and in blocks
// of several rows (as through a server) leave the same rows and counts.
class ManyRecords : public Faults, public ::testing::WithParamInterface<int> {
protected:
    // The block size is set after the base set-up, so the test's parameter is the value in force
    // when runMerge is called.
    void SetUp() override
    {
        Faults::SetUp();
        writeRows = GetParam();
    }
};

// The values 1 and 32 are the two block sizes that the test RowsPerExchangeFollowTheConnection
// expects for a local path and for a server. The suffix gives the readable names RowsPerExchange1
// and RowsPerExchange32.
INSTANTIATE_TEST_SUITE_P(WriteRows, ManyRecords, ::testing::Values(1, 32),
                         [](const auto& info) { return "RowsPerExchange" + std::to_string(info.param); });

TEST_P(ManyRecords, MergeAsThoughOneByOne)
{
    // Every other row is there already, half of them as the file sends them; the
    // file holds more rows than are looked up at once, one row twice, and an
    // order between two runs of acts.
    const int first = 700001, last = 700100;
    // Stores the 50 odd keys from 700001 to 700099. Those with remainder 1 when divided by 4
    // (700001, 700005 and so on, 25 rows) already hold the text the file sends; the other 25
    // (700003, 700007 and so on) hold an old one.
    for (int u = first; u <= last; u += 2)
        exec(common, QStringLiteral("insert into OB_ACT (ID_RAION, UNI, PRIM) values (123001, :u, :p)"),
             {{QStringLiteral("u"), u}, {QStringLiteral("p"), u % 4 == 1 ? QStringLiteral("как есть") : QStringLiteral("старое")}});
    // Gives the text the file sends for a key. It must use the same remainder rule as the seeding
    // above, since the rows expected to stay unchanged depend on both texts being equal.
    auto note = [](int u) { return u % 4 == 1 ? QStringLiteral("как есть") : QStringLiteral("акт %1").arg(u); };
    QByteArray xml;
    for (int u = first; u <= first + 59; ++u)
        xml += actItem(kDept, u, note(u));
    // Act 700004 was sent a moment ago as a new row and now comes again with another text. The
    // second item must change the row the first one inserted, even if both are waiting in the same
    // block.
    xml += actItem(kDept, first + 3, QStringLiteral("ещё раз"));
    // Orders the deletion of 700003, which this archive also sends, and so must have no effect.
    // Its place in the middle splits the acts into a run of 61 items and one of 40.
    xml += "<item table=\"STATISTICS_DEL_INFO\"><UNI>9</UNI><TABLE_NAME>OB_ACT</TABLE_NAME><PK_ID_RAION>123001"
           "</PK_ID_RAION><PK_UNI>" + QByteArray::number(first + 2) + "</PK_UNI><STAT>1</STAT></item>";
    for (int u = first + 60; u <= last; ++u)
        xml += actItem(kDept, u, note(u));
    putArchive(QStringLiteral("vexo123001_1_1.zip"), changeSet(kDept, at, xml));
    auto run = runMerge();
    EXPECT_EQ(run->tally().run.errors, 0) << run->finalLog().toStdString();
    // The 50 even keys are new. Of the 50 odd ones 25 are equal and count as nothing, and 25 are
    // changed. The second item for 700004 adds one more update, which makes 26.
    EXPECT_EQ(run->tally().run.inserted, 50);
    EXPECT_EQ(run->tally().run.updated, 26); // 25 changed, and the row sent twice once more
    EXPECT_EQ(run->tally().run.deleted, 0);  // the same archive brought that row
    // The counts alone could be right with texts written to the wrong rows, so every row is read
    // back. The assertion stops at the first wrong one and prints its key.
    for (int u = first; u <= last; ++u) {
        const QString want = u == first + 3 ? QStringLiteral("ещё раз") : note(u);
        ASSERT_EQ(scalar(common, QStringLiteral("select PRIM from OB_ACT where ID_RAION = 123001 and UNI = :u"),
                         {{QStringLiteral("u"), u}})
                      .toString(),
                  want)
            << u;
    }
}

TEST_P(ManyRecords, OneRowTheDatabaseRefusesRefusesItsWholeArchive)
{
    // New and changed rows around one that the database refuses: merged
    // without it, the archive could never be merged whole again.
    exec(common, QStringLiteral("alter table OB_ACT add constraint CK_TEST_ACT check (PRIM is null or PRIM <> 'нельзя')"));
    // The file sends 40 acts. Keys 700021 to 700040 are stored beforehand, so the first half of
    // the file is new rows and the second half changed ones.
    const int first = 700001, last = 700040;
    for (int u = first + 20; u <= last; ++u)
        exec(common, QStringLiteral("insert into OB_ACT (ID_RAION, UNI, PRIM) values (123001, :u, 'старое')"),
             {{QStringLiteral("u"), u}});
    const QString before = digest(common);
    // The refused rows are 700007, among the inserts, and 700028, among the updates. Both have
    // good neighbours, so in the run with blocks of 32 the refusal can strike a block that also
    // holds acceptable rows.
    for (const int refused : {first + 6, first + 27}) { // a new row, a changed one
        SCOPED_TRACE(refused);
        QByteArray xml;
        for (int u = first; u <= last; ++u)
            xml += actItem(kDept, u, u == refused ? QStringLiteral("нельзя") : QStringLiteral("акт %1").arg(u));
        putArchive(QStringLiteral("vexo123001_1_1.zip"), changeSet(kDept, at, xml));
        auto run = runMerge();
        EXPECT_EQ(digest(common), before) << run->finalLog().toStdString();
        // The counts must fall back to zero together with the rows. Otherwise the run would report
        // work that was undone.
        EXPECT_EQ(run->tally().run.inserted, 0);
        EXPECT_EQ(run->tally().run.updated, 0);
        EXPECT_EQ(filesIn(bugs()), QStringList{QStringLiteral("vexo123001_1_1.zip")});
        const QString summary = lastSummary(*run);
        // The summary has to name the exact row and the constraint it broke, also when the row
        // travelled in a block with others; a department cannot mend its data from a message about
        // a whole block.
        EXPECT_TRUE(summary.contains(QStringLiteral("запись таблицы OB_ACT с ключом ID_RAION=123001, UNI=%1").arg(refused)))
            << summary.toStdString();
        EXPECT_TRUE(summary.contains(QStringLiteral("CK_TEST_ACT"))) << summary.toStdString();
        // A refused archive must leave no journal row. The mended archive below has the same
        // export time, and a journal row could make it look as if it had been accepted already.
        EXPECT_EQ(scalar(common, QStringLiteral("select count(*) from MERGE_JOURNAL")).toInt(), 0);
        QFile::remove(QDir(archives).filePath(bugs() + QStringLiteral("/vexo123001_1_1.zip")));
    }
    // Mended at home, the archive merges.
    QByteArray xml;
    // The same 40 acts without the forbidden text: 20 are inserted and 20 updated, so the two
    // refusals left nothing behind that hinders a later merge.
    for (int u = first; u <= last; ++u)
        xml += actItem(kDept, u, QStringLiteral("акт %1").arg(u));
    putArchive(QStringLiteral("vexo123001_1_1.zip"), changeSet(kDept, at, xml));
    auto run = runMerge();
    EXPECT_EQ(run->tally().run.errors, 0) << run->finalLog().toStdString();
    EXPECT_EQ(run->tally().run.inserted, 20);
    EXPECT_EQ(run->tally().run.updated, 20);
}

TEST_F(Faults, ManyDeletionOrdersDeleteTheRowsThereAreOnce)
{
    // Orders for rows there, rows never there, one row twice, and rows of another table between.
    const int first = 700001, last = 700045;
    // Stores acts 700001 to 700040, while the orders below run on to 700045. The last five
    // therefore name rows that were never there.
    for (int u = first; u <= first + 39; ++u)
        exec(common, QStringLiteral("insert into OB_ACT (ID_RAION, UNI, PRIM) values (123001, :u, 'x')"),
             {{QStringLiteral("u"), u}});
    exec(common, QStringLiteral("insert into OB_ACT (ID_RAION, UNI, PRIM) values (123001, 700100, 'остаётся')"));
    // The same kind of order as in an earlier test, with the table as a parameter. Starting from a
    // QByteArray makes the additions join text; two plain literals cannot be added.
    auto order = [](const char* table, int uni) {
        return QByteArray("<item table=\"STATISTICS_DEL_INFO\"><UNI>9</UNI><TABLE_NAME>") + table +
               "</TABLE_NAME><PK_ID_RAION>123001</PK_ID_RAION><PK_UNI>" + QByteArray::number(uni) +
               "</PK_UNI><STAT>1</STAT></item>\n";
    };
    QByteArray xml;
    for (int u = first; u <= last; ++u)
        xml += order("OB_ACT", u);
    // An order for another table comes between the long run of acts and a second order for act
    // 700004, so the repeat is met after the run of OB_ACT orders was broken off.
    xml += order("PROV_OB", 800001) + order("OB_ACT", first + 3);
    putArchive(QStringLiteral("vexo123001_1_1.zip"), changeSet(kDept, at, xml));
    auto run = runMerge();
    EXPECT_EQ(run->tally().run.errors, 0) << run->finalLog().toStdString();
    // Of 46 orders for acts, 40 find a row. Five name rows that are missing and one names a row
    // already deleted; none of these is an error or is counted. Act 700100, which no order names,
    // is the one row left.
    EXPECT_EQ(run->tally().run.deleted, 40);
    EXPECT_EQ(scalar(common, QStringLiteral("select count(*) from OB_ACT where ID_RAION = 123001")).toInt(), 1);
    EXPECT_TRUE(run->log().contains(QStringLiteral(" Таблица:OB_ACT Удалено=40")));
}

TEST_F(Faults, AFailedOrganisationCheckLogsItsOwnQueryAndTheArchiveGoesOn)
{
    // A common database whose objects have no INN: the check of the organisation fails.
    exec(common, QStringLiteral("drop index OBJCT_IDX_INN"));
    // Both indexes on INN go before the column itself, because the engine does not drop a column
    // that an index still uses.
    exec(common, QStringLiteral("drop index OBJCT_IDX_RAION_INN"));
    exec(common, QStringLiteral("alter table OBJCT drop INN"));
    putArchive(QStringLiteral("vexo123001_1_1.zip"),
               changeSet(kDept, at,
                         good() + "<item table=\"OB_ORGANIZ\"><ID_RAION>123001</ID_RAION><COD>9</COD><INN>7700000077</INN>"
                                  "<NAME>ООО</NAME></item>"));
    auto run = runMerge();
    const QStringList& log = run->log();
    // Matching a list against an expression tests the whole string, and an engine's message may
    // run over several lines. The dot must therefore match line breaks too, or such an entry would
    // not be found.
    const qsizetype line = log.indexOf(QRegularExpression(QStringLiteral("^Ошибка при запросе к таблице объектов:.+"),
                                                             QRegularExpression::DotMatchesEverythingOption));
    ASSERT_GE(line, 0) << run->finalLog().toStdString();
    // Guards the access to the next entry, which must be the query that failed. Were another query
    // logged there, the message would lead the reader to the wrong statement.
    ASSERT_LT(line + 1, log.size());
    EXPECT_EQ(log[line + 1], QStringLiteral("  Запрос:select first 1 1 from OBJCT where INN = :P0"));
    EXPECT_EQ(run->tally().run.errors, 1);
    // The two acts are stored, while the organisation whose check failed is left out and counts as
    // the single error. The archive still goes to the day's folder and not to "Bugs".
    EXPECT_EQ(run->tally().run.inserted, 2);
    EXPECT_EQ(scalar(common, QStringLiteral("select count(*) from OB_ORGANIZ where INN = '7700000077'")).toInt(), 0);
    EXPECT_EQ(filesIn(today()), (QStringList{QStringLiteral("kestor.gbk"), QStringLiteral("vexo123001_1_1.zip")}));
}

// Another run, into the same served database, commits a newer card of the
// organisation between this run's look at the cards and its replacing them:
// the newer card stays and the older one arriving is not stored.
TEST_F(Faults, ANewerCardCommittedMeanwhileIsNotReplacedByAnOlderOne)
{
    const QString inn = QStringLiteral("7700000077");
    // The stored card is dated 1 December 2025 and the arriving one 10 January 2026. On their own
    // the arriving card would win; the trigger below changes that by adding one of 20 February. It
    // writes in an autonomous transaction, which commits apart from the merge, just as another run
    // would.
    exec(common, QStringLiteral("insert into OB_ORGANIZ (ID_RAION, COD, INN, NAME, DATE_INPUT_ABOUT_SOST) values "
                                "(123001, 9, :i, 'старая карточка', '2025-12-01')"),
         {{QStringLiteral("i"), inn}});
    // The other run's commit, made as this run removes the old card.
    exec(common, QStringLiteral("create trigger T_ANOTHER_RUN for OB_ORGANIZ before delete as begin "
                                "if (old.NAME = 'старая карточка') then in autonomous transaction do "
                                "insert into OB_ORGANIZ (ID_RAION, COD, INN, NAME, DATE_INPUT_ABOUT_SOST) values "
                                "(123002, 2, old.INN, 'новейшая', '2026-02-20'); end"));
    // The archive also brings an object with the same INN, because a card is checked against the
    // objects of that INN before it is taken.
    putArchive(QStringLiteral("vexo123001_1_1.zip"),
               changeSet(kDept, at,
                         good() + "<item table=\"OBJCT\"><ID_RAION>123001</ID_RAION><OBJCT_COD>900001</OBJCT_COD><INN>" +
                             inn.toUtf8() +
                             "</INN></item><item table=\"OB_ORGANIZ\"><ID_RAION>123001</ID_RAION><COD>1</COD><INN>" +
                             inn.toUtf8() +
                             "</INN><NAME>новая</NAME><DATE_INPUT_ABOUT_SOST>10.01.2026</DATE_INPUT_ABOUT_SOST></item>"));
    auto run = runMerge();
    EXPECT_EQ(run->tally().run.errors, 0) << run->finalLog().toStdString();
    const QVariantMap i{{QStringLiteral("i"), inn}};
    // The card of 20 February is there once and the arriving one of 10 January is not, so the
    // dates are compared again with what was committed after the first look. None of this counts
    // as an error.
    EXPECT_EQ(scalar(common, QStringLiteral("select count(*) from OB_ORGANIZ where INN = :i and NAME = 'новейшая'"), i).toInt(), 1);
    EXPECT_EQ(scalar(common, QStringLiteral("select count(*) from OB_ORGANIZ where INN = :i and NAME = 'новая'"), i).toInt(), 0);
    EXPECT_EQ(scalar(common, QStringLiteral("select max(DATE_INPUT_ABOUT_SOST) from OB_ORGANIZ where INN = :i"), i).toDate(),
              QDate(2026, 2, 20));
}

// Departments' archives merge while the one before commits. A commit the
// engine refuses leaves its archive unmerged and in place, takes back its
// counts alone, and the log and summaries read in the archives' order.
TEST_F(Faults, ACommitThatFailsTakesBackItsArchiveAloneAndTheOthersMerge)
{
    // The three departments are also entered in DISP_RAION with a name each. The refusal is set
    // for the middle one, so there is a good archive both before and after it.
    const QList<int> codes{123001, 123002, 123003};
    for (int c : codes)
        exec(common, QStringLiteral("update or insert into DISP_RAION (COD, FULL_NAME) values (:c, :n) matching (COD)"),
             {{QStringLiteral("c"), c}, {QStringLiteral("n"), QStringLiteral("ОНД %1").arg(c)}});
    // The engine refuses to commit an archive of department 123002.
    exec(common, QStringLiteral("create exception E_NO_COMMIT 'commit refused'"));
    onCommitOf(123002, QStringLiteral("begin if (rdb$get_context('USER_TRANSACTION', 'MARKED') = '1') then "
                                      "exception E_NO_COMMIT; end"));
    // Department i sends i new rows.
    for (int i = 0; i < codes.size(); ++i) {
        // The departments send 1, 2 and 3 acts. With different numbers, each count further down
        // can belong to one archive only.
        QByteArray items;
        for (int u = 1; u <= i + 1; ++u)
            items += actItem(codes[i], 800000 + u, QStringLiteral("строка %1").arg(u));
        putArchive(QStringLiteral("vexo%1_1_1.zip").arg(codes[i]), changeSet(codes[i], at, items));
    }
    // The commit of 123002 raises the exception, while the archive of 123003 may already be
    // merging. Its work must neither be lost nor be mixed up with the refused one.
    auto run = runMerge();
    auto rows = [&](int code) {
        return scalar(common, QStringLiteral("select count(*) from OB_ACT where ID_RAION = :c and UNI > 800000"),
                      {{QStringLiteral("c"), code}})
            .toInt();
    };
    EXPECT_EQ(rows(123001), 1);
    EXPECT_EQ(rows(123002), 0);
    EXPECT_EQ(rows(123003), 3);
    // The journal row was written in the transaction that failed, so it disappears with the rows.
    // That is what allows the archive to be merged on a later run.
    EXPECT_EQ(scalar(common, QStringLiteral("select count(*) from MERGE_JOURNAL where ID_RAION = 123002")).toInt(), 0);
    // The refused one stays for the next run; the others are filed.
    EXPECT_EQ(filesIn(), QStringList{QStringLiteral("vexo123002_1_1.zip")});
    EXPECT_EQ(filesIn(today()), (QStringList{QStringLiteral("kestor.gbk"), QStringLiteral("vexo123001_1_1.zip"),
                                             QStringLiteral("vexo123003_1_1.zip")}));
    const fusion::Counters& c = run->tally().run;
    // The sums are 1 + 3 = 4, for inserted as well as processed rows: the two rows of 123002 were
    // added while its archive merged and taken back when the commit failed. The failure itself
    // counts once as critical and once as an error.
    EXPECT_EQ(c.inserted, 4);
    EXPECT_EQ(c.processed, 4);
    EXPECT_EQ(c.critical, 1);
    EXPECT_EQ(c.errors, 1);
    // Each archive's summary with its own counts, in the archives' order.
    const QStringList sums = run->summaries();
    // Ends the test if a summary is missing, since the checks below reach into the list by
    // position.
    ASSERT_EQ(sums.size(), 3);
    EXPECT_TRUE(sums[0].startsWith(QStringLiteral("vexo123001_1_1.zip")) && sums[0].contains(QStringLiteral("I:1, U:0")))
        << sums[0].toStdString();
    EXPECT_TRUE(sums[1].startsWith(QStringLiteral("vexo123002_1_1.zip")) &&
                sums[1].contains(QStringLiteral("ошибка фиксации транзакции")))
        << sums[1].toStdString();
    EXPECT_TRUE(sums[2].startsWith(QStringLiteral("vexo123003_1_1.zip")) && sums[2].contains(QStringLiteral("I:3, U:0")))
        << sums[2].toStdString();
    // Each archive's totals are followed by its own outcome.
    const QStringList outcomes = run->log().filter(
        QRegularExpression(QStringLiteral("^( итого: обработано=|Commit: OK|Ошибка транзакции:)")));
    // Three archives give three pairs of lines, the totals and then the outcome. The refused
    // archive still shows 2 processed rows in its own totals, because those are what it brought;
    // just the totals of the run leave them out.
    ASSERT_EQ(outcomes.size(), 6) << run->finalLog().toStdString();
    EXPECT_TRUE(outcomes[0].startsWith(QStringLiteral(" итого: обработано=1,")));
    EXPECT_EQ(outcomes[1], QStringLiteral("Commit: OK"));
    EXPECT_TRUE(outcomes[2].startsWith(QStringLiteral(" итого: обработано=2,")));
    EXPECT_TRUE(outcomes[3].startsWith(QStringLiteral("Ошибка транзакции:")) && outcomes[3].contains(QStringLiteral("commit refused")))
        << outcomes[3].toStdString();
    EXPECT_TRUE(outcomes[4].startsWith(QStringLiteral(" итого: обработано=3,")));
    EXPECT_EQ(outcomes[5], QStringLiteral("Commit: OK"));

    // Once the engine takes it, the archive left behind merges.
    exec(common, QStringLiteral("drop trigger T_ON_COMMIT"));
    // The trigger that sets the mark is still there, but without the commit trigger nothing reads
    // it. The archive merges from where it was left, with its file untouched.
    auto again = runMerge();
    EXPECT_EQ(rows(123002), 2);
    EXPECT_EQ(again->tally().run.errors, 0) << again->finalLog().toStdString();
    EXPECT_TRUE(filesIn().isEmpty());
}

// Two departments send cards of one organisation in one run: the second
// archive merges while the first commits, and the newer card is the one
// that stays, whichever department sent it. The first commit is slowed, so
// that the second archive mostly meets its card still uncommitted, waits
// for it and merges again.
TEST_F(Faults, CardsOfOneOrganisationFromTwoDepartmentsInOneRunKeepTheNewest)
{
    const QString inn = QStringLiteral("7700000055");
    for (int c : {123001, 123002})
        exec(common, QStringLiteral("update or insert into DISP_RAION (COD, FULL_NAME) values (:c, 'ОНД') matching (COD)"),
             {{QStringLiteral("c"), c}});
    // Only the first department's commit is slow. The second archive can then reach the
    // organisation's card before the first one is committed, which is the clash this test is
    // about.
    slowCommitOf(123001);
    // Builds an object and a card with the shared INN. The keys are derived from the department so
    // that they differ: 123001 gives object 910001 and card 51, and 123002 gives 910002 and 52.
    // What the two cards share is the INN alone.
    auto card = [&](int dept, const char* date, const char* name) {
        return "<item table=\"OBJCT\"><ID_RAION>" + QByteArray::number(dept) + "</ID_RAION><OBJCT_COD>" +
               QByteArray::number(dept - 123000 + 910000) + "</OBJCT_COD><INN>" + inn.toUtf8() +
               "</INN></item><item table=\"OB_ORGANIZ\"><ID_RAION>" + QByteArray::number(dept) + "</ID_RAION><COD>" +
               QByteArray::number(dept - 123000 + 50) + "</COD><INN>" + inn.toUtf8() + "</INN><NAME>" + name +
               "</NAME><DATE_INPUT_ABOUT_SOST>" + date + "</DATE_INPUT_ABOUT_SOST></item>";
    };
    struct Case {
        const char* first;  // 123001's card date
        const char* second; // 123002's
        const char* stays;
    };
    // In the first case the second department's card is newer (20 January against 10 January), in
    // the second case the first department's (20 February against 10 February). A merge that
    // simply kept the card written last would pass the first case and fail the second.
    for (const Case& c : {Case{"10.01.2026", "20.01.2026", "вторая"}, Case{"20.02.2026", "10.02.2026", "первая"}}) {
        SCOPED_TRACE(c.stays);
        // Removes the card left by the case before, whose date would otherwise take part in the
        // comparison.
        exec(common, QStringLiteral("delete from OB_ORGANIZ where INN = :i"), {{QStringLiteral("i"), inn}});
        // Moves the export time on by a minute, because both departments already have a merged
        // archive with the earlier time.
        at = at.addSecs(60);
        putArchive(QStringLiteral("vexo123001_1_1.zip"), changeSet(123001, at, card(123001, c.first, "первая")));
        putArchive(QStringLiteral("vexo123002_1_1.zip"), changeSet(123002, at, card(123002, c.second, "вторая")));
        auto run = runMerge();
        EXPECT_EQ(run->tally().run.errors, 0) << run->finalLog().toStdString();
        EXPECT_TRUE(filesIn().isEmpty());
        const QVariantMap i{{QStringLiteral("i"), inn}};
        // Exactly one card may remain. Two would mean that the second archive did not see the card
        // of the first and stored its own beside it.
        EXPECT_EQ(scalar(common, QStringLiteral("select count(*) from OB_ORGANIZ where INN = :i"), i).toInt(), 1);
        EXPECT_EQ(scalar(common, QStringLiteral("select NAME from OB_ORGANIZ where INN = :i"), i).toString(),
                  QString::fromUtf8(c.stays));
        // Empties the day's folder, with the backup in it, so that archives of the same names can
        // be filed again in the next case.
        QDir(QDir(archives).filePath(today())).removeRecursively();
    }
}

// A department above another may send the other's rows too. Its archive
// merges first; the lower department's archive then finds the row it
// brought and changes it, even while that commit is still under way.
TEST_F(Faults, AnArchiveOfADepartmentBelowMergesAfterTheCommitOfTheOneAbove)
{
    // Makes 123000 the parent of 123001 through COD_PREDOK. This relation is what allows the upper
    // department to send rows of the lower one; a foreign department's row goes to "Bugs" in the
    // first test.
    exec(common, QStringLiteral("update or insert into DISP_RAION (COD, FULL_NAME) values (123000, 'УНД') matching (COD)"));
    exec(common, QStringLiteral("update or insert into DISP_RAION (COD, FULL_NAME, COD_PREDOK) values (123001, 'ОНД', 123000) "
                                "matching (COD)"));
    slowCommitOf(123000);
    // Both archives carry the same act of 123001, first from the department above and then, a
    // minute later, from its owner. The slow commit keeps the first version uncommitted while the
    // second archive could already start.
    putArchive(QStringLiteral("vexo123000_1_1.zip"), changeSet(123000, at, actItem(kDept, 700001, QStringLiteral("от управления"))));
    putArchive(QStringLiteral("vexo123001_1_1.zip"),
               changeSet(kDept, at.addSecs(60), actItem(kDept, 700001, QStringLiteral("от отдела"))));
    auto run = runMerge();
    EXPECT_EQ(run->tally().run.errors, 0) << run->finalLog().toStdString();
    // One insert and one update show that the second archive saw the act of the first. Had it
    // looked too early, it would have tried to insert the same key again.
    EXPECT_EQ(run->tally().run.inserted, 1);
    EXPECT_EQ(run->tally().run.updated, 1);
    EXPECT_EQ(scalar(common, QStringLiteral("select PRIM from OB_ACT where ID_RAION = 123001 and UNI = 700001")).toString(),
              QStringLiteral("от отдела"));
    EXPECT_TRUE(filesIn().isEmpty());
}

TEST_F(Faults, AFailedBackupStopsTheRunBeforeAnyArchive)
{
    putArchive(QStringLiteral("vexo123001_1_1.zip"), changeSet(kDept, at, good()));
    // A file where the day's folder should be: the backup cannot be written.
    QFile blocker(QDir(archives).filePath(today()));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString before = digest(common);
    auto run = runMerge();
    EXPECT_EQ(digest(common), before);
    // One critical error and the message in the log are the whole result. The archive keeps its
    // place beside the blocking file and can be merged on a later run.
    EXPECT_EQ(run->tally().run.critical, 1);
    EXPECT_TRUE(run->log().contains(QStringLiteral("Не удалось выполнить резервное сохранение общей БД. Операция отменена!")));
    EXPECT_EQ(filesIn(), (QStringList{today(), QStringLiteral("vexo123001_1_1.zip")}));
}

TEST_F(Faults, OneCompleteBackupADayWhenAskedOtherwiseNumbered)
{
    // No archives are waiting in any of the four runs, yet the backup is made. The second run
    // finds the day's kestor.gbk and adds no other.
    auto first = runMerge();
    EXPECT_EQ(filesIn(today()), QStringList{QStringLiteral("kestor.gbk")});
    auto second = runMerge();
    EXPECT_EQ(filesIn(today()), QStringList{QStringLiteral("kestor.gbk")});
    fusion::RunSettings s = settings();
    // These runs are built directly from a changed copy of the settings. With one backup a day
    // switched off, each run adds a numbered file beside the first: the third run writes
    // kestor0.gbk and the fourth kestor1.gbk.
    s.oneBackup = false;
    fusion::MergeRun third(s);
    ASSERT_TRUE(third.run());
    fusion::MergeRun fourth(s);
    ASSERT_TRUE(fourth.run());
    EXPECT_EQ(filesIn(today()), (QStringList{QStringLiteral("kestor.gbk"), QStringLiteral("kestor0.gbk"), QStringLiteral("kestor1.gbk")}));
}

} // namespace

namespace {

TEST(MergeNames, DepartmentCodeFromTheNameAndBuildFromTheVersion)
{
    // The code is the number between the leading letters and the first underscore. A name gives 0
    // if nothing stands before the underscore, if just letters do, or if there is no underscore at
    // all, as in vexo12.zip.
    const std::vector<std::pair<const char*, int>> names = {
        {"vexo12_5_3.xml", 12}, {"kestor775017_25_9.rar", 775017}, {"_12_1.zip", 0}, {"vexo_1_1.zip", 0}, {"vexo12.zip", 0}};
    for (const auto& [name, code] : names)
        EXPECT_EQ(fusion::DistrictCodeFromName(QString::fromLatin1(name)), code) << name;
    // The build is the number after the colon. A version without a colon, or an empty one, gives 0
    // and so counts as older than any numbered build.
    EXPECT_EQ(fusion::buildOf(QStringLiteral("v14.04(30):29")), 29);
    EXPECT_EQ(fusion::buildOf(QStringLiteral("v14.04(30)")), 0);
    EXPECT_EQ(fusion::buildOf(QString()), 0);
}

// Locally each write goes to the engine alone; through a server several rows go in one block.
TEST(MergeWrites, RowsPerExchangeFollowTheConnection)
{
    // The colon of a drive letter must not be taken for the one after a server's name: C:/GPN is
    // local, server:/data is not. An address with a port counts as a server too.
    const std::vector<std::pair<const char*, int>> cases = {{"/data/GPN/common.gdb", 1},
                                                            {"C:/GPN/common.gdb", 1},
                                                            {"server:/data/common.gdb", 32},
                                                            {"127.0.0.1/3051:/data/common.gdb", 32}};
    fusion::Tally tally;
    for (const auto& [path, rows] : cases) {
        db::ConnectParams p;
        p.path = QString::fromLatin1(path);
        // The test does not connect, so the number of rows follows from the path in the
        // parameters.
        db::Database d(p);
        const fusion::Merger m(d, tally, [](const QString&) {});
        EXPECT_EQ(m.writeRows, rows) << path;
    }
}

TEST_F(Faults, AnOlderBuildMergesNothingAndIsFiled)
{
    // The department is recorded with build 30, while the fixture's change sets name build 29. As
    // 29 is less than 30, nothing is merged, but the archive is filed in the day's folder because
    // it is out of date and not damaged.
    exec(common, QStringLiteral("insert into DISP_RAION (COD, FULL_NAME, VERSION) values (123001, 'ОНД', 'v14.05(31):30')"));
    const QString before = digest(common);
    putArchive(QStringLiteral("vexo123001_1_1.zip"), changeSet(kDept, at, good())); // build 29
    auto run = runMerge();
    EXPECT_EQ(digest(common), before);
    EXPECT_EQ(filesIn(today()), (QStringList{QStringLiteral("kestor.gbk"), QStringLiteral("vexo123001_1_1.zip")}));
    // The summary shows the department's name and its recorded version without the build after the
    // colon.
    EXPECT_EQ(lastSummary(*run), QStringLiteral("vexo123001_1_1.zip: ОНД v14.05(31). Данные не добавлены(прислана старая версия)."));

    // An empty version is an older build too.
    QByteArray emptyVersion = changeSet(kDept, at.addSecs(60), good());
    emptyVersion.replace("<ver>v14.04(30):29</ver>", "<ver></ver>");
    putArchive(QStringLiteral("vexo123001_2_1.zip"), emptyVersion);
    auto empty = runMerge();
    EXPECT_EQ(digest(common), before);
    EXPECT_TRUE(lastSummary(*empty).endsWith(QStringLiteral("Данные не добавлены(прислана старая версия).")))
        << lastSummary(*empty).toStdString();

    // A change set that names no version at all is merged without the check.
    QByteArray noVersion = changeSet(kDept, at.addSecs(120), good());
    noVersion.replace("<ver>v14.04(30):29</ver>", "");
    // If the fixture ever wrote another version, the replacement would silently find nothing. This
    // stops the test before it checks the wrong archive.
    ASSERT_FALSE(noVersion.contains("<ver>"));
    putArchive(QStringLiteral("vexo123001_3_1.zip"), noVersion);
    auto unversioned = runMerge();
    EXPECT_FALSE(lastSummary(*unversioned).contains(QStringLiteral("старая версия"))) << lastSummary(*unversioned).toStdString();
    // The text of the second act proves that the archive was really merged; the missing remark
    // about an old version alone would not.
    EXPECT_EQ(scalar(common, QStringLiteral("select PRIM from OB_ACT where ID_RAION = 123001 and UNI = 700002")).toString(),
              QStringLiteral("второй"));
    EXPECT_TRUE(filesIn(bugs()).isEmpty());
}

} // namespace

// However the keys of a file's records lie (next to each other, with stored
// rows the file does not send between them, or far apart), each sent row is
// written and no other stored row is touched.
TEST_F(Faults, RecordsAreMatchedToTheirOwnRowsHoweverTheirKeysLie)
{
    struct Case {
        const char* what;
        int step;  // between the keys sent
        int count; // records sent (more than are looked up at once)
    };
    // With 80 rows stored, steps 1 and 2 send only keys that exist, so all 40 are updates. Step 3
    // reaches 700118: the first 27 keys are stored and 13 are new. Step 50 reaches 701951: just
    // 700001 and 700051 are stored, and 38 are new.
    const Case cases[] = {
        {"keys next to each other", 1, 40},
        {"stored rows between the keys", 2, 40},
        {"keys farther apart than one range", 3, 40},
        {"keys far apart", 50, 40},
    };
    const int first = 700001, stored = 80; // rows 700001..700080 are there
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts again from the same 80 rows with the old text, since the case before
        // changed some of them and may have added others.
        exec(common, QStringLiteral("delete from OB_ACT where ID_RAION = 123001"));
        for (int u = first; u < first + stored; ++u)
            exec(common, QStringLiteral("insert into OB_ACT (ID_RAION, UNI, PRIM) values (123001, :u, 'старое')"),
                 {{QStringLiteral("u"), u}});
        QSet<int> sent;
        QByteArray xml;
        for (int k = 0; k < c.count; ++k) {
            const int u = first + k * c.step;
            sent.insert(u);
            xml += actItem(kDept, u, QStringLiteral("акт %1").arg(u));
        }
        // Each case its own export time: a later archive of the same department.
        putArchive(QStringLiteral("vexo123001_1_1.zip"), changeSet(kDept, at.addSecs(++n * 60), xml));
        auto run = runMerge();
        int there = 0;
        // Counts the sent keys that lie in the stored range. This is the expected number of
        // updates, and the remaining keys are the expected inserts.
        for (int u : sent)
            there += u < first + stored;
        EXPECT_EQ(run->tally().run.errors, 0) << run->finalLog().toStdString();
        EXPECT_EQ(run->tally().run.updated, there);
        EXPECT_EQ(run->tally().run.inserted, c.count - there);
        // The end of the range to read back, one past the last key stored or sent. Step 1 gives
        // max(80, 40) = 80, so stored rows beyond the sent ones are checked too; step 3 gives
        // max(80, 118) = 118, which takes in the last key sent, 700118.
        const int last = first + std::max(stored, (c.count - 1) * c.step + 1);
        for (int u = first; u < last; ++u) {
            // Every key in the range is in one of three states: sent and so holding the new text,
            // stored but not sent and so still holding the old one, or neither. In the last state
            // no row may exist, which shows as an invalid value.
            const QVariant prim = scalar(common, QStringLiteral("select PRIM from OB_ACT where ID_RAION = 123001 and UNI = :u"),
                                         {{QStringLiteral("u"), u}});
            if (sent.contains(u))
                ASSERT_EQ(prim.toString(), QStringLiteral("акт %1").arg(u)) << u;
            else if (u < first + stored)
                ASSERT_EQ(prim.toString(), QStringLiteral("старое")) << u;
            else
                ASSERT_FALSE(prim.isValid()) << u;
        }
    }
}

// The journal keeps the checksum of the archive as it was received.
TEST_F(Faults, TheJournalKeepsTheReceivedArchivesChecksum)
{
    // The file is read before the run, because the merge moves it out of this folder. It is closed
    // again as well, since some systems do not let an open file be moved.
    const QString path = putArchive(QStringLiteral("vexo123001_1_1.zip"), changeSet(kDept, at, good()));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The expected value is the SHA-256 of the zip file's own bytes, not of the XML inside,
    // written as 64 small hexadecimal digits. The journal's text must match it exactly.
    const QString want = QString::fromLatin1(QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex());
    f.close();
    auto run = runMerge();
    EXPECT_EQ(run->tally().run.inserted, 2) << run->finalLog().toStdString();
    EXPECT_EQ(scalar(common, QStringLiteral("select CHECKSUM from MERGE_JOURNAL where ID_RAION = 123001")).toString(), want);
}
