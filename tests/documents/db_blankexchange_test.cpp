// Blanks carried between two departments' documents databases in an archive.
#include "documents/blankdesigner.h"
#include "documents/blankexchange.h"
#include "platform/db/script.h"
#include "platform/exchange/archive.h"
#include "schema/schema.h"
#include "tests/documents/blank_fixture.h"

#include <QRegularExpression>
#include <QTemporaryDir>

using namespace blank_tests;
using documents::BlankExchange;
using documents::ExchangeOutcome;

namespace {

// Sends blanks from one department's documents database to another's through a zip holding
// pat.gdb, and checks what arrives, what is refused and what is left on disk. The fixture's own
// database is the sender; a second one, created in a temporary folder with the same schema, is the
// receiver. A test adds blanks on our side, exports them, imports the archive on the other side
// and reads the receiver's table back as text lines. New numbers come from a counter kept by the
// fixture, so expected rows can be written out exactly. Forged or damaged archives take the same
// import path.
class BlankExchangeTest : public BlankFixture {
protected:
    void SetUp() override
    {
        BlankFixture::SetUp();
        folder_ = env_->root() + QStringLiteral("/GPN/Temp");
        // The receiving department's documents database.
        db::ConnectParams p = dm1_->IBDatabase_blanc.params();
        p.path = other_.path() + QStringLiteral("/other_docs.gdb");
        db::Database::create(p);
        theirs_ = std::make_unique<db::Database>(p);
        theirs_->connect();
        // A newly created database is empty; the import needs BLANC to exist before it can insert.
        db::runScript(*theirs_, schema::docsScript());
    }
    void TearDown() override
    {
        // The receiver's connection is closed before the base fixture is taken down; its database
        // file lies in other_, which is removed only with the fixture object.
        theirs_.reset();
        BlankFixture::TearDown();
    }

    // Each call makes a new exchange, so nothing is carried from one export or import to the next
    // except through the databases and folders. The two sides have separate working folders, which
    // lets a test check the leftovers of each.
    BlankExchange ours() { return BlankExchange(dm1_->IBDatabase_blanc, kOwn, folder_); }
    BlankExchange theirs() { return BlankExchange(*theirs_, kNeighbour, other_.path() + QStringLiteral("/Temp")); }
    // Every function returned here advances the same next_, so numbers go on across imports: the
    // first blank gets 501, and a second import of two blanks gets 503 and 504.
    std::function<int()> counter()
    {
        return [this] { return ++next_; };
    }
    // Gives one line for each row in order of UNI, the cells joined by "|". A null FAM is shown as
    // "-", which tells a common blank from one with an owner.
    QStringList theirRows()
    {
        QStringList out;
        db::inTransaction(*theirs_, db::ReadCommitted | db::NoWait, [&](db::Transaction& t) {
            db::Statement q(*theirs_, t,
                            QStringLiteral("select ID_RAION, UNI, TYPE_DOC, coalesce(FAM, '-'), NAME, RAS, DAT, DOC, INFO_DOC "
                                           "from BLANC order by UNI"));
            for (q.execute(); !q.eof(); q.next()) {
                QStringList cells;
                // Columns 0 to 6 read well as text; DOC, column 7, is a blob and is turned from
                // bytes to Latin-1 separately.
                for (int i = 0; i < 7; ++i)
                    cells << q.value(i).toString();
                cells << QString::fromLatin1(q.value(7).toByteArray());
                cells << q.value(8).toString();
                out << cells.join(QLatin1Char('|'));
            }
        });
        return out;
    }

    QString folder_;
    QTemporaryDir other_;
    std::unique_ptr<db::Database> theirs_;
    int next_ = 500;
};

TEST_F(BlankExchangeTest, TwoMarkedBlanksTravelAndArriveAsCommonBlanksOfTheImporter)
{
    BlankRow personal;
    personal.uni = 41;
    personal.fam = kPetrov;
    personal.name = QStringLiteral("Акт личный");
    personal.doc = QByteArrayLiteral("PK personal");
    addBlank(personal);
    BlankRow common;
    common.uni = 42;
    common.name = QStringLiteral("Предписание");
    common.ras = QStringLiteral(".xlsx");
    common.doc = QByteArrayLiteral("PK common");
    addBlank(common);
    // A day and a month of one digit show that the archive's name takes them without leading
    // zeros: 5 March gives "_5_3".
    const QDate march5(2026, 3, 5);

    // The blanks are marked as 42, 41, but below 41 arrives first and gets 501: they travel in
    // order of number, not of marking.
    const ExchangeOutcome out = ours().exportBlanks({42, 41}, march5);
    ASSERT_TRUE(out.ok) << out.message.toStdString();
    EXPECT_EQ(out.blanks, 2);
    EXPECT_EQ(QFileInfo(out.archive).fileName(), QStringLiteral("export_blanc123001_5_3.zip"));
    EXPECT_EQ(out.message, QStringLiteral("Файл ") + QDir::toNativeSeparators(out.archive) + QStringLiteral(" успешно создан!"));
    // Nothing but the archive is left behind.
    EXPECT_EQ(QDir(folder_).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{QFileInfo(out.archive).fileName()});

    const QDate today(2026, 3, 7);
    // The given day goes both into DAT and into the import mark; the export's day, 5 March, plays
    // no part here.
    const ExchangeOutcome in = theirs().importArchive(out.archive, counter(), today);
    ASSERT_TRUE(in.ok) << in.message.toStdString();
    EXPECT_EQ(in.blanks, 2);
    // The sent blanks have no description, so the mark stands alone, with its leading space kept.
    const QString suffix = QStringLiteral(" (Импортирован 07.03.2026)");
    // The department becomes the importer's, 123002, and Petrov's FAM is dropped, so his personal
    // blank arrives as a common one. Kind, name, extension and content are unchanged.
    EXPECT_EQ(theirRows(), (QStringList{
                               QStringLiteral("123002|501|act|-|Акт личный|.docx|2026-03-07|PK personal|") + suffix,
                               QStringLiteral("123002|502|act|-|Предписание|.xlsx|2026-03-07|PK common|") + suffix,
                           }));

    // A second import makes new blanks again.
    ASSERT_TRUE(theirs().importArchive(out.archive, counter(), today).ok);
    EXPECT_EQ(theirRows().size(), 4);
    // The second pass took 503 and 504; nothing was matched against the blanks imported before.
    EXPECT_TRUE(theirRows()[3].startsWith(QStringLiteral("123002|504|")));
}

TEST_F(BlankExchangeTest, ADescriptionIsCutSoThatTheImportMarkFits)
{
    const QDate day(2026, 1, 2);
    // The mark takes 26 characters with its leading space, so 1990 are cut to 1974 and the whole
    // comes to 2000, the width of INFO_DOC. Cutting the joined text at its end would lose the mark
    // instead.
    EXPECT_EQ(documents::importedDescription(QString(1990, QLatin1Char('x')), day),
              QString(1974, QLatin1Char('x')) + QStringLiteral(" (Импортирован 02.01.2026)"));
    EXPECT_EQ(documents::importedDescription(QStringLiteral("Акт"), day), QStringLiteral("Акт (Импортирован 02.01.2026)"));

    BlankRow b;
    b.uni = 43;
    addBlank(b);
    db::inTransaction(dm1_->IBDatabase_blanc, db::ReadCommitted | db::NoWait, [&](db::Transaction& t) {
        db::Statement u(dm1_->IBDatabase_blanc, t, QStringLiteral("update BLANC set INFO_DOC = :i where UNI = 43"));
        // A Cyrillic letter takes two bytes in UTF-8, so this text is 3980 bytes long; the limit
        // must be counted in characters, not bytes, for the result to be 2000.
        u.setParam(QStringLiteral("i"), QString(1990, QChar(0x0416)));
        u.execute();
    });
    const ExchangeOutcome out = ours().exportBlanks({43}, day);
    ASSERT_TRUE(out.ok);
    const ExchangeOutcome in = theirs().importArchive(out.archive, counter(), day);
    ASSERT_TRUE(in.ok) << in.message.toStdString();
    const QStringList rows = theirRows();
    ASSERT_EQ(rows.size(), 1);
    // Section 8 is INFO_DOC, the last cell of the line.
    EXPECT_EQ(rows[0].section(QLatin1Char('|'), 8).size(), 2000);
}

// A blank whose name or extension would not be a plain file name of the
// documents folder refuses the whole archive, saying which and why: nothing
// of the archive is kept, and no file of such a name is ever made.
TEST_F(BlankExchangeTest, ABlankOfAnUnfitNameOrExtensionRefusesTheArchive)
{
    struct Case {
        const char* name;
        const char* ras;
        const char* said;
    } cases[] = {
        {"..", "/.bashrc", "Недопустимое имя файла бланка «..»"},
        {"../escaped", ".docx", "Недопустимое имя файла бланка «../escaped»"},
        {"Акт", "/.bashrc", "Недопустимое расширение файла бланка «/.bashrc»"},
        {"Акт", ".desktop", "Недопустимое расширение файла бланка «.desktop»"},
        {".hidden", ".docx", "Недопустимое имя файла бланка «.hidden»"},
        {"a\\b", ".docx", "Недопустимое имя файла бланка «a\\b»"},
    };
    // The exported blanks stay in our database from case to case, so each case takes two new
    // numbers: 61 and 62, then 63 and 64, up to 72.
    int uni = 60;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BlankRow good;
        good.uni = ++uni;
        good.name = QStringLiteral("Хороший");
        addBlank(good);
        BlankRow bad;
        bad.uni = ++uni;
        bad.name = QString::fromUtf8(c.name);
        bad.ras = QString::fromUtf8(c.ras);
        addBlank(bad);
        // The export lets the unfit name through; the check belongs to the import, which cannot
        // rely on what the sender did. The good blank has the lower number, so a refusal of the
        // bad row alone would leave the good one behind in the receiver.
        const ExchangeOutcome out = ours().exportBlanks({good.uni, bad.uni});
        ASSERT_TRUE(out.ok) << out.message.toStdString();
        const ExchangeOutcome in = theirs().importArchive(out.archive, counter());
        EXPECT_FALSE(in.ok);
        EXPECT_TRUE(in.message.startsWith(QStringLiteral("Архив не принят. "))) << in.message.toStdString();
        // The message must quote the very name or extension at fault, so that the user can find
        // the blank in the sending database.
        EXPECT_TRUE(in.message.contains(QString::fromUtf8(c.said))) << in.message.toStdString();
        EXPECT_TRUE(theirRows().isEmpty());
    }
    // Names that are plain file names already arrive as they are.
    BlankRow fine;
    fine.uni = 99;
    // Brackets, blanks, a comma and a dot inside the name are allowed, and an extension in
    // capitals is accepted and kept as written.
    fine.name = QStringLiteral("План(1 год) ПБ, ред. 2");
    fine.ras = QStringLiteral(".XLSX");
    addBlank(fine);
    const ExchangeOutcome out = ours().exportBlanks({99});
    ASSERT_TRUE(theirs().importArchive(out.archive, counter()).ok);
    ASSERT_EQ(theirRows().size(), 1);
    // Sections 4 and 5 are NAME and RAS.
    EXPECT_EQ(theirRows()[0].section(QLatin1Char('|'), 4, 5), QStringLiteral("План(1 год) ПБ, ред. 2|.XLSX"));
}

// A received pat.gdb is attached with its database triggers off and read only
// when nothing in it runs code: an on-connect trigger that writes into the
// importing department's documents database, a trigger on BLANC, a view or
// a computed column in place of its table, or a stored function, each
// refuse the archive, and the importing databases stay as they were.
TEST_F(BlankExchangeTest, AForgedExchangeDatabaseRunsNothingAndIsRefused)
{
    const QString theirPath = theirs_->params().path;
    // A statement that opens its own connection to the receiving database and inserts blank 666
    // there. The quotes around the name are doubled because the insert is itself inside a string
    // literal. If any object carrying it ran during an import, the row would show up in
    // theirRows().
    const QString intrusion =
        QStringLiteral("execute statement 'insert into BLANC (ID_RAION, UNI, NAME) values (1, 666, ''чужой'')' "
                       "on external '%1' as user '%2' password '%3'")
            .arg(theirPath, theirs_->params().user, theirs_->params().password);
    // NAME is left out of the list, so that the cases below can supply it in their own way: as an
    // ordinary column behind a view, or as a computed one.
    const QString columns = QStringLiteral("ID_RAION INTEGER NOT NULL, UNI INTEGER NOT NULL, TYPE_DOC VARCHAR(50), "
                                           "INFO_DOC VARCHAR(2000), FAM VARCHAR(100), DOC BLOB SUB_TYPE 0, DEF CHAR(1), "
                                           "RAS VARCHAR(20), DAT DATE");
    const QString row = QStringLiteral("insert into BLANC (ID_RAION, UNI, NAME, RAS) values (1, 1, 'Акт', '.docx')");
    struct Case {
        const char* what;
        QStringList ddl;
        const char* said;
    };
    // Every base holds a row with a fitting name and extension, or one computed from it, so the
    // refusal has to come from the foreign object and not from an empty table. The row is inserted
    // before the trigger or function is created.
    const Case cases[] = {
        {"an on-connect trigger",
         {documents::kExchangeTable, row,
          QStringLiteral("create trigger INTRUDE on connect as begin %1; end").arg(intrusion)},
         "в присланной базе есть триггер базы данных INTRUDE"},
        {"a trigger on the table",
         {documents::kExchangeTable, row,
          QStringLiteral("create trigger INTRUDE for BLANC before update as begin %1; end").arg(intrusion)},
         "посторонний триггер INTRUDE таблицы BLANC в присланной базе"},
        {"a view in place of the table",
         {QStringLiteral("create table BLANC_REAL (%1, NAME VARCHAR(200))").arg(columns),
          QStringLiteral("create view BLANC as select * from BLANC_REAL"),
          QStringLiteral("insert into BLANC_REAL (ID_RAION, UNI, NAME, RAS) values (1, 1, 'Акт', '.docx')")},
         "BLANC присланной базы — не таблица (представление)"},
        {"a computed column",
         {QStringLiteral("create table BLANC (%1, NAME computed by ('x' || RAS))").arg(columns),
          QStringLiteral("insert into BLANC (ID_RAION, UNI, RAS) values (1, 1, '.docx')")},
         "вычисляемый столбец BLANC.NAME в присланной базе"},
        {"a function of its own",
         {documents::kExchangeTable, row,
          QStringLiteral("create function INTRUDE returns integer as begin %1; return 1; end").arg(intrusion)},
         "посторонняя функция INTRUDE в присланной базе"},
    };
    // A pat.gdb made by the statements given, zipped as an archive of blanks; its path.
    QTemporaryDir made;
    int madeCount = 0;
    // Builds the database, runs the statements and returns the archive's path. If params is given,
    // it receives the connection parameters of the unpacked database, so that a test can attach to
    // it directly.
    const auto forge = [&](const QStringList& statements, db::ConnectParams* params) {
        db::ConnectParams p = dm1_->IBDatabase_blanc.params();
        // The database must be called pat.gdb in each archive, so every forged one gets a numbered
        // folder of its own.
        const QString folder = made.filePath(QString::number(++madeCount));
        QDir().mkpath(folder);
        p.path = QDir(folder).filePath(QStringLiteral("pat.gdb"));
        db::Database::create(p);
        db::Database forged(p);
        forged.connect();
        // Each statement is committed by itself: Firebird does not let a table be filled in the
        // transaction that created it.
        for (const QString& sql : statements)
            db::inTransaction(forged, db::ReadCommitted | db::Wait, [&](db::Transaction& t) {
                db::Statement st(forged, t);
                st.setSqlRaw(sql);
                st.execute();
            });
        // The file is zipped only after the connection is closed, when its pages have been written
        // out. There is no second attachment, so an on-connect trigger just created has not yet
        // fired.
        forged.disconnect();
        if (params)
            *params = p;
        const QString archive = QDir(folder).filePath(QStringLiteral("export_blanc1_1_1.zip"));
        EXPECT_TRUE(exchange::writeZip(archive, QStringLiteral("pat.gdb"), p.path).ok);
        return archive;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ExchangeOutcome in = theirs().importArchive(forge(c.ddl, nullptr), counter());
        EXPECT_FALSE(in.ok);
        // The whole message is compared, so each case must be refused for its own reason and not
        // by an earlier check.
        EXPECT_EQ(in.message, QStringLiteral("Архив не принят: ") + QString::fromUtf8(c.said) + QLatin1Char('.'));
        EXPECT_TRUE(theirRows().isEmpty());
    }
    // The first fixture is potent: attached the ordinary way, its trigger
    // writes into the importing database, which the import never let it do.
    db::ConnectParams p;
    forge(cases[0].ddl, &p);
    // Still empty: making the database did not fire its trigger, so the row counted below can come
    // only from the plain attachment.
    EXPECT_TRUE(theirRows().isEmpty());
    {
        // An ordinary attachment to the same forged database fires the on-connect trigger, which
        // inserts row 666 into the receiver. Without this the refusals above would prove little,
        // as the statement might simply not work.
        db::Database plain(p);
        plain.connect();
    }
    EXPECT_EQ(theirRows().size(), 1);
}

// A pat.gdb that unpacks past its limit is refused having written no more
// than the limit, and nothing of it stays behind.
TEST_F(BlankExchangeTest, AnArchiveUnpackingPastItsLimitIsRefused)
{
    QTemporaryDir made;
    const QString big = made.filePath(QStringLiteral("pat.gdb"));
    {
        QFile f(big);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // One byte over the limit: 256 × 1048576 = 268435456, plus 1.
        ASSERT_TRUE(f.resize((qint64(256) << 20) + 1)); // zeros, packed to a few hundred kilobytes
    }
    const QString archive = made.filePath(QStringLiteral("export_blanc1_1_1.zip"));
    ASSERT_TRUE(exchange::writeZip(archive, QStringLiteral("pat.gdb"), big).ok);
    QFile::remove(big);
    // The archive itself is small, below 2 MB, so the refusal must come from the size after
    // unpacking.
    EXPECT_LT(QFileInfo(archive).size(), qint64(2) << 20);
    const ExchangeOutcome in = theirs().importArchive(archive, counter());
    EXPECT_FALSE(in.ok);
    // The general failure text stands on the first line and the reason, with the limit, follows on
    // the next.
    EXPECT_TRUE(in.message.startsWith(documents::kUnpackFailed + QLatin1Char('\n'))) << in.message.toStdString();
    EXPECT_TRUE(in.message.contains(QStringLiteral("256 МБ"))) << in.message.toStdString();
    EXPECT_TRUE(theirRows().isEmpty());
    // The working folder given to theirs(); a partly unpacked pat.gdb would be found here.
    const QString work = other_.path() + QStringLiteral("/Temp");
    EXPECT_TRUE(QDir(work).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

TEST_F(BlankExchangeTest, WhatIsNotAnArchiveOfBlanksIsRefused)
{
    BlankRow b;
    b.uni = 44;
    addBlank(b);
    const ExchangeOutcome out = ours().exportBlanks({44}, QDate(2026, 3, 5));
    ASSERT_TRUE(out.ok);
    QFile zip(out.archive);
    ASSERT_TRUE(zip.open(QIODevice::ReadOnly));
    const QByteArray bytes = zip.readAll();
    zip.close();
    const QString dir = other_.path();
    // Writes the bytes under the given name in the receiver's folder and returns the full path;
    // the file is closed on return, before anyone opens it.
    const auto write = [&](const QString& name, const QByteArray& data) {
        QFile f(dir + QLatin1Char('/') + name);
        f.open(QIODevice::WriteOnly);
        f.write(data);
        return f.fileName();
    };
    // An archive without pat.gdb, and one whose pat.gdb is no database.
    const QString text = write(QStringLiteral("note.txt"), "just text");
    const QString noPat = dir + QStringLiteral("/nopat.zip");
    ASSERT_TRUE(exchange::writeZip(noPat, QStringLiteral("note.txt"), text).ok);
    const QString fake = dir + QStringLiteral("/fake.zip");
    ASSERT_TRUE(exchange::writeZip(fake, QStringLiteral("pat.gdb"), text).ok);
    struct Case {
        QString file;
        QString said;
    };
    // The first three hold the bytes of a good archive, so they are refused for their names alone:
    // the extension must be in small letters, and 7z is not accepted. The cut one loses the
    // directory that a zip keeps at its end.
    const Case cases[] = {
        {write(QStringLiteral("archive.ZIP"), bytes), documents::kWrongArchive},
        {write(QStringLiteral("archive.RAR"), bytes), documents::kWrongArchive},
        {write(QStringLiteral("archive.7z"), bytes), documents::kWrongArchive},
        {write(QStringLiteral("cut.zip"), bytes.left(bytes.size() / 2)), documents::kUnpackFailed},
        {noPat, documents::kUnpackFailed},
        {fake, QStringLiteral("Firebird 3: файл повреждён или это не база данных.")},
    };
    for (const Case& c : cases) {
        const ExchangeOutcome in = theirs().importArchive(c.file, counter());
        EXPECT_FALSE(in.ok) << c.file.toStdString();
        EXPECT_TRUE(in.message.contains(c.said)) << in.message.toStdString();
        // The engine's and the zip library's own words stay in the log.
        static const QRegularExpression english(QStringLiteral("[a-z]{4,}"));
        // "Firebird" is a name the message may contain, and pat.gdb is the file's own; with both
        // removed, four small Latin letters in a row mean that untranslated text has got through
        // to the user.
        EXPECT_FALSE(QString(in.message).remove(QStringLiteral("pat.gdb")).remove(QStringLiteral("Firebird")).contains(english)) << in.message.toStdString();
    }
    EXPECT_TRUE(theirRows().isEmpty());
    // A RAR archive's content is read whatever it is called.
    const QString asRar = write(QStringLiteral("archive.rar"), bytes);
    // Zip content under the name archive.rar is imported: the small-letter extension is accepted,
    // and the format is then told from the bytes.
    EXPECT_TRUE(theirs().importArchive(asRar, counter()).ok);
}

TEST_F(BlankExchangeTest, AFailingRowLeavesNothingOfTheImport)
{
    for (int uni : {45, 46}) {
        BlankRow b;
        b.uni = uni;
        addBlank(b);
    }
    const ExchangeOutcome out = ours().exportBlanks({45, 46});
    ASSERT_TRUE(out.ok);
    int calls = 0;
    // The second number is already taken in the receiving database.
    db::inTransaction(*theirs_, db::ReadCommitted | db::NoWait, [&](db::Transaction& t) {
        // Takes 702 beforehand, so the import's first blank, numbered 701, goes in and the second
        // collides.
        db::Statement q(*theirs_, t, QStringLiteral("insert into BLANC (ID_RAION, UNI) values (123002, 702)"));
        q.execute();
    });
    const ExchangeOutcome in = theirs().importArchive(out.archive, [&] { return 701 + calls++; });
    EXPECT_FALSE(in.ok);
    // Both numbers were asked for, so the failure came at the second row, after the first had been
    // inserted.
    EXPECT_EQ(calls, 2);
    // Only the row put in beforehand is left: the first blank was rolled back together with the
    // failed one.
    EXPECT_EQ(theirRows().size(), 1);
}

TEST_F(BlankExchangeTest, NothingMarkedAndTheDesignersButtonsForANonAdministrator)
{
    EXPECT_EQ(ours().exportBlanks({}).message, documents::kChooseOneBlank);
    // Connects the designer's export and import buttons to the exchange; the designer's logic
    // reaches it only through these installed functions.
    documents::installBlankExchange();
    identify(kPetrovPassword);
    // The shared row names the administrator while Petrov is the identified user; the right to
    // exchange must follow the latter.
    moveFioTo(kAdmin);
    documents::BlankDesignerLogic logic(dm3());
    logic.exportMarked();
    logic.importArchive();
    EXPECT_EQ(spravki(), (QStringList{documents::kExchangeAdminOnly, documents::kExchangeAdminOnly}));
    // The export folder may be missing or empty; either way the refused export wrote nothing.
    EXPECT_FALSE(QDir(folder_).exists() && !QDir(folder_).isEmpty());
    // The installed functions outlive the test, so they are cleared for the tests that follow.
    documents::setBlankExchange({}, {});
}

} // namespace
