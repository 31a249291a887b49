/*
 * Exercises the database layer end to end against temporary Firebird databases: parameter parsing,
 * statements, row messages, scripts, error kinds, plans and the suspending of indexes and
 * triggers. A typical test creates its tables through the temporary database, connects, opens a
 * transaction, binds parameters and executes, then reads the row the statement already stands on
 * before calling next(). Committing closes an open cursor, and executing again through the same
 * transaction object restarts it, which several tests rely on. Data meant to be seen by a second
 * transaction or attachment has to be committed first. The more compact row forms (raw message,
 * packed row, message filled ahead) are checked by comparing them with ordinary values of the same
 * row.
 */
#include "platform/db/statement.h"
#include "platform/db/suspendedindexes.h"
#include "tests/support/testdb.h"
#include "tests/support/testserver.h"

#include <QDir>
#include <QFile>
#include <QUuid>

#include <climits>
#include <gtest/gtest.h>
#include <thread>

using namespace db;

namespace {

// Gives each test its own database and connection, so rows, sequences and tables made by one test
// cannot reach another. The table T covers the column types the tests convert, and its only
// required column is the key, which lets a row of nulls be inserted.
class StatementTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The table is created before d connects, so the connection under test starts with T
        // already in place.
        tdb = std::make_unique<testing_support::TempDatabase>();
        tdb->exec({QStringLiteral(
            "create table T (ID integer not null primary key, NAME varchar(100), CH char(10), "
            "SUMMA numeric(15,2), BIG bigint, D date, TS timestamp, TM time, MEMO blob sub_type text, "
            "BIN blob sub_type binary, F double precision, FLAG char(1))")});
        d.setParams(tdb->params());
        d.connect();
    }
    // Declared before d on purpose of lifetime: members are destroyed in reverse order, so the
    // connection goes first and the temporary database it points to goes after it.
    std::unique_ptr<testing_support::TempDatabase> tdb;
    Database d;
};

// Each placeholder becomes one question mark and adds one entry to names, in order of appearance.
// A repeated name is therefore listed twice: :P1 and :p1 give P1, P1, and a caller can map every
// position back to its name. Colons inside single quotes, double quotes and both kinds of comment
// are plain text.
TEST(ParseNamedParams, NamesAreUpperCasedAndLiteralsLeftAlone)
{
    // The line comment swallows :c but ends at the newline, so :Other after it counts again. The
    // result is three names for the three question marks.
    ParsedSql p = parseNamedParams(QStringLiteral(
        "select ':x' , \":y\" from T where a=:P1 and b = :p1 -- :c\n and c=:Other /* :d */"));
    EXPECT_EQ(p.names, (QStringList{QStringLiteral("P1"), QStringLiteral("P1"), QStringLiteral("OTHER")}));
    EXPECT_EQ(p.text, QStringLiteral(
        "select ':x' , \":y\" from T where a=? and b = ? -- :c\n and c=? /* :d */"));
}

// Writes one full row and one row of nulls through the same prepared statement, then reads both
// back in a later transaction, so the values compared have gone through storage and not just
// through the parameter buffer.
TEST_F(StatementTest, EveryTypeRoundTripsThroughParameters)
{
    Transaction t(d);
    Statement ins(d, t,
                  QStringLiteral("insert into T (ID, NAME, CH, SUMMA, BIG, D, TS, TM, MEMO, BIN, F, FLAG) values "
                                 "(:ID, :NAME, :CH, :SUMMA, :BIG, :D, :TS, :TM, :MEMO, :BIN, :F, :FLAG)"));
    const QString cyr = QStringLiteral("Пожарная часть №1 «Ёлка»");
    // The length is given because the first byte is zero and would end a C string at once. The 12
    // bytes are the four escaped ones, the seven of " binary" and the literal's own terminating
    // zero.
    const QByteArray bin("\x00\x01\xff\xfe binary", 12);
    // The SQL spells the names in capitals and the calls in small letters; parameter lookup has to
    // ignore case for these to match.
    ins.setParam(QStringLiteral("id"), 1);
    ins.setParam(QStringLiteral("name"), cyr);
    ins.setParam(QStringLiteral("ch"), QStringLiteral("Щит"));
    // A Decimal is an unscaled integer with a count of decimal places: 123456789012 with 2 places
    // is 1234567890.12. It goes into the numeric(15,2) column without passing through a double, so
    // no digit is rounded.
    ins.setParam(QStringLiteral("summa"), QVariant::fromValue(Decimal(123456789012LL, 2)));
    ins.setParam(QStringLiteral("big"), qint64(9000000000LL));
    ins.setParam(QStringLiteral("d"), QDate(2026, 12, 31));
    ins.setParam(QStringLiteral("ts"), QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5, 600)));
    ins.setParam(QStringLiteral("tm"), QTime(23, 59, 58));
    // The text has 24 characters, so 3000 repeats make 72,000, well past the 32,765 bytes a text
    // in a message can carry. The value therefore has to travel as blob data.
    ins.setParam(QStringLiteral("memo"), QString(cyr).repeated(3000));
    ins.setParam(QStringLiteral("bin"), bin);
    ins.setParam(QStringLiteral("f"), 0.25);
    ins.setParam(QStringLiteral("flag"), QStringLiteral("Y"));
    ins.execute();
    EXPECT_EQ(ins.rowsAffected(), 1);
    // The same prepared statement again: every value null except the key.
    ins.clearParams();
    // With the earlier values cleared, the key is the one parameter set; the eleven left unset
    // must reach the table as nulls and not as leftovers of row 1.
    ins.setParam(QStringLiteral("id"), 2);
    ins.execute();
    t.commit();

    Transaction r(d);
    Statement q(d, r, QStringLiteral("select * from T order by ID"));
    // Executing a selection already fetches the first row, so the values are read without a call
    // to next(); next() then moves to row 2.
    q.execute();
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.value("NAME").toString(), cyr);
    EXPECT_EQ(q.value("CH").toString(), QStringLiteral("Щит")); // no padding
    EXPECT_EQ(q.value("SUMMA").value<Decimal>(), Decimal(123456789012LL, 2));
    EXPECT_EQ(q.value("SUMMA").value<Decimal>().toString(), QStringLiteral("1234567890.12"));
    EXPECT_EQ(q.value("BIG").toLongLong(), 9000000000LL);
    EXPECT_EQ(q.value("D").toDate(), QDate(2026, 12, 31));
    EXPECT_EQ(q.value("TS").toDateTime(), QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5, 600)));
    EXPECT_EQ(q.value("TM").toTime(), QTime(23, 59, 58));
    EXPECT_EQ(q.value("MEMO").toString(), QString(cyr).repeated(3000));
    EXPECT_EQ(q.value("BIN").toByteArray(), bin);
    EXPECT_DOUBLE_EQ(q.value("F").toDouble(), 0.25);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value("ID").toInt(), 2);
    for (const char* f : {"NAME", "CH", "SUMMA", "BIG", "D", "TS", "TM", "MEMO", "BIN", "F", "FLAG"})
        EXPECT_TRUE(q.value(QString::fromLatin1(f)).isNull()) << f;
    // After the last row next() reports false and eof() turns true; neither is an error.
    EXPECT_FALSE(q.next());
    EXPECT_TRUE(q.eof());
}

// The text would close the literal and delete the table's rows if it were pasted into the SQL. A
// count of 1 afterwards shows that the row is still there and holds the text unchanged.
TEST_F(StatementTest, TextWithQuotesTravelsAsValueNotSql)
{
    Transaction t(d);
    Statement ins(d, t, QStringLiteral("insert into T (ID, NAME) values (:id, :n)"));
    const QString evil = QStringLiteral("O'Brien'); delete from T; --");
    ins.setParam(QStringLiteral("id"), 1);
    ins.setParam(QStringLiteral("n"), evil);
    ins.execute();
    // One name stands at two places, so a single setParam() has to fill both question marks. The
    // text holds no percent sign or underscore, so LIKE matches it exactly as the equals sign
    // does.
    Statement q(d, t, QStringLiteral("select count(*) from T where NAME = :n and NAME like :n"));
    q.setParam(QStringLiteral("N"), evil);
    q.execute();
    EXPECT_EQ(q.value(0).toLongLong(), 1);
}

// A text of any length is stored whole where its column holds it and refused
// as too long where not: never cut, never emptied. Texts past the length a
// message's text can carry (32,765 bytes of UTF-8) included.
TEST_F(StatementTest, ATextOfAnyLengthIsStoredWholeOrRefusedAsTooLong)
{
    // The single row starts as 'old' in each column. A refused update must leave exactly that
    // behind, which tells a refusal from a text that was cut or emptied.
    tdb->exec({QStringLiteral("create table LT (ID integer not null primary key, SHORT varchar(200), "
                              "LONGEST varchar(4500), MEMO blob sub_type text)"),
               QStringLiteral("insert into LT values (1, 'old', 'old', 'old')")});
    const QString cyr = QStringLiteral("Ж"), lat = QStringLiteral("a");
    struct Case {
        QString text;
        const char* what;
    };
    // The lengths sit around two kinds of limit. 200 and 4,500 are the column widths in
    // characters, while the rest straddle the byte limit of a message: 16,384 Cyrillic letters
    // take 32,768 bytes in UTF-8, 3 over the limit, and 32,767 Latin letters take 32,767 bytes, 2
    // over.
    const std::vector<Case> texts = {
        {cyr.repeated(200), "200 Cyrillic"},        {cyr.repeated(4500), "4,500 Cyrillic"},
        {cyr.repeated(16384), "16,384 Cyrillic"},   {cyr.repeated(16385), "16,385 Cyrillic"},
        {lat.repeated(32767), "32,767 Latin"},      {lat.repeated(32768), "32,768 Latin"},
        {lat.repeated(40000), "40,000 Latin"},
    };
    // The second member is the width in characters. A blob has no declared width, so INT_MAX makes
    // every text in the list count as fitting.
    const std::vector<std::pair<const char*, int>> columns = {
        {"SHORT", 200}, {"LONGEST", 4500}, {"MEMO", INT_MAX}};
    // Takes the connection as an argument so that the same column and text combinations can run on
    // the local file and again through a server.
    const auto storeEach = [&](Database& to) {
        for (const auto& [column, width] : columns) {
            for (const Case& c : texts) {
                SCOPED_TRACE(std::string(c.what) + " into " + column);
                const QString col = QString::fromLatin1(column);
                // Width is counted in characters, not bytes: 200 Cyrillic letters fit SHORT
                // although they take 400 bytes. QString::size() counts UTF-16 units, which equals
                // the number of characters for the Cyrillic and Latin letters used here.
                const bool fits = c.text.size() <= width;
                Transaction t(to);
                Statement up(to, t, QStringLiteral("update LT set ") + col + QStringLiteral(" = :v where ID = 1"));
                up.setParam(QStringLiteral("v"), c.text);
                try {
                    up.execute();
                    // The commit is inside the try block as well, so an error raised only at that
                    // point would also be judged against fits.
                    t.commit();
                    EXPECT_TRUE(fits) << "stored though its column cannot hold it";
                } catch (const Error& e) {
                    // The failed transaction is ended before the column is read, so the check
                    // below sees committed data alone.
                    t.rollback();
                    EXPECT_FALSE(fits) << e.message().toStdString();
                    EXPECT_EQ(e.failure(), Failure::Truncation) << e.message().toStdString();
                }
                // Read in a second transaction: the outcome has to be the whole text or the
                // untouched 'old', with nothing in between.
                Transaction r(to);
                Statement q(to, r, QStringLiteral("select ") + col + QStringLiteral(" from LT where ID = 1"));
                q.execute();
                EXPECT_EQ(q.value(0).toString(), fits ? c.text : QStringLiteral("old"));
                r.commit();
                // Puts 'old' back after a text was stored. Without it a later refusal in the same
                // column would find the previous text and the comparison with 'old' would fail.
                if (fits) {
                    Transaction back(to);
                    Statement(to, back, QStringLiteral("update LT set ") + col + QStringLiteral(" = 'old'")).execute();
                    back.commit();
                }
            }
        }
    };
    storeEach(d);
    // Through a server alike, where one is named (the texts cross the network).
    const testing_support::TestServer served = testing_support::testServer();
    if (!served.address.isEmpty()) {
        // The local connection lets go of the database before its file is copied, since copying a
        // database file while it is being written can give an inconsistent copy. It connects again
        // below for the rest of the test.
        d.disconnect();
        // A fresh UUID as the file name keeps runs that share the server's directory from
        // colliding.
        const QString file = QDir(served.dir).filePath(QUuid::createUuid().toString(QUuid::WithoutBraces) +
                                                       QStringLiteral(".fdb"));
        ASSERT_TRUE(QFile::copy(tdb->path(), file));
        // Group access is added so that a server process running under another user of the file's
        // group can open the copy for writing.
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup);
        ConnectParams p = tdb->params();
        // Address, colon and path is the form that makes the client library go through the server
        // instead of opening the file itself.
        p.path = served.address + QLatin1Char(':') + file;
        {
            // The inner block ends the remote connection before the copy is deleted.
            Database remote(p);
            remote.connect();
            storeEach(remote);
        }
        QFile::remove(file);
        d.connect();
    }
    // Bytes past the same length go whole into a binary blob.
    tdb->exec({QStringLiteral("alter table LT add BIN blob sub_type binary")});
    // 40,000 bytes again exceed what one message text can carry, this time for a binary column
    // where no character set is involved.
    const QByteArray bytes(40000, '\x7f');
    Transaction t(d);
    Statement up(d, t, QStringLiteral("update LT set BIN = :v where ID = 1"));
    up.setParam(QStringLiteral("v"), bytes);
    up.execute();
    // Reads within the transaction that wrote, so the update is visible here before its commit.
    Statement q(d, t, QStringLiteral("select BIN from LT where ID = 1"));
    q.execute();
    EXPECT_EQ(q.value(0).toByteArray(), bytes);
    t.commit();
}

// Covers two sources of Error: one raised by the server, whose text must name the missing table,
// and one raised by the statement itself when a parameter name does not occur in its SQL.
TEST_F(StatementTest, ServerErrorsCarryTheServerMessage)
{
    Transaction t(d);
    Statement q(d, t, QStringLiteral("select * from NO_SUCH_TABLE"));
    try {
        q.execute();
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("NO_SUCH_TABLE"))) << e.message().toStdString();
    }
    Statement bad(d, t, QStringLiteral("select * from T where ID = :x"));
    // The statement has not been executed; binding y fails at once because the SQL names x alone.
    EXPECT_THROW(bad.setParam(QStringLiteral("y"), 1), Error);
}

TEST_F(StatementTest, ProcedureOutputsAndGeneratorsAreRead)
{
    Transaction t(d);
    Statement g(d, t, QStringLiteral("create sequence GEN_T"));
    g.execute();
    // The new sequence is committed before it is used, as Firebird completes such definitions at
    // commit. The statements that follow go through the same transaction object, which starts
    // again when they execute.
    t.commit();
    Statement n(d, t, QStringLiteral("select gen_id(GEN_T, 1) from rdb$database"));
    n.execute();
    EXPECT_EQ(n.value(0).toLongLong(), 1);
    // A second execute() runs the query anew instead of repeating the row already fetched, so the
    // sequence moves from 1 to 2.
    n.execute();
    EXPECT_EQ(n.value(0).toLongLong(), 2);
    // An insert with a returning clause yields one row, read by column name just like a row of a
    // selection.
    Statement ret(d, t, QStringLiteral("insert into T (ID, NAME) values (5, 'x') returning ID, NAME"));
    ret.execute();
    EXPECT_EQ(ret.value("ID").toInt(), 5);
    EXPECT_EQ(ret.value("NAME").toString(), QStringLiteral("x"));
}

// The cursor is opened and still has rows when its transaction commits. The statement must notice
// this by itself: it reports closed, next() returns false without an error, and a new execute()
// works.
TEST_F(StatementTest, CommitEndsAnOpenCursorWithoutLeavingItDangling)
{
    Transaction t(d);
    Statement ins(d, t, QStringLiteral("insert into T (ID) values (:id)"));
    for (int i = 1; i <= 3; ++i) {
        // Parameters can also be set by position, counted from zero in the order of the question
        // marks.
        ins.setParam(0, i);
        ins.execute();
    }
    Statement q(d, t, QStringLiteral("select ID from T"));
    q.execute();
    EXPECT_TRUE(q.isOpen());
    t.commit();
    EXPECT_FALSE(q.isOpen());
    EXPECT_FALSE(q.next());
    q.execute(); // starts the transaction again
    EXPECT_FALSE(q.eof());
}

// Tests executeSingle(), which fetches at most one row and leaves no cursor open. No match means
// eof() with an empty row, one match means standing on that row, and a second matching row is an
// error.
TEST_F(StatementTest, ASingleRowSelectionStandsOnItsRowOrAtTheEnd)
{
    Transaction t(d);
    Statement ins(d, t, QStringLiteral("insert into T (ID, NAME, D) values (:id, :n, :d)"));
    for (int i = 1; i <= 3; ++i) {
        ins.setParam(0, i);
        // The second row gets no name, so a null inside a found row can be told from a row that
        // was not found.
        ins.setParam(1, i == 2 ? QVariant() : QVariant(QStringLiteral("Имя %1").arg(i)));
        ins.setParam(2, QDate(2026, 1, i));
        ins.execute();
    }
    Statement byKey(d, t, QStringLiteral("select ID, NAME, D from T where ID = :id"));
    // The missing key 4 comes between keys 1 and 2, so a row left over from key 1 would show up as
    // a false hit. The empty name of key 2 stands for the null stored above.
    const struct {
        int id;
        bool found;
        QVariant name;
    } cases[] = {{1, true, QStringLiteral("Имя 1")}, {4, false, {}}, {2, true, {}}, {3, true, QStringLiteral("Имя 3")}};
    for (const auto& c : cases) {
        byKey.setParam(0, c.id);
        byKey.executeSingle();
        EXPECT_FALSE(byKey.isOpen());
        ASSERT_EQ(byKey.eof(), !c.found) << c.id;
        if (c.found) {
            EXPECT_EQ(byKey.value("ID").toInt(), c.id);
            EXPECT_EQ(byKey.value("NAME"), c.name) << c.id;
            EXPECT_EQ(byKey.value("D").toDate(), QDate(2026, 1, c.id));
        } else {
            // At the end there is no row at all, so row() is empty rather than a row of nulls.
            EXPECT_TRUE(byKey.row().empty());
        }
    }
    // The same statement still steps through rows as a cursor.
    Statement all(d, t, QStringLiteral("select ID from T where ID >= :id order by ID"));
    // The bound value 2 stays in force for both executions below; rows 2 and 3 match it.
    all.setParam(0, 2);
    all.execute();
    EXPECT_EQ(all.value(0).toInt(), 2);
    EXPECT_THROW(all.executeSingle(), Error); // two rows: refused
    EXPECT_FALSE(all.isOpen());
    Statement count(d, t, QStringLiteral("select count(*) from T where ID > :id"));
    count.setParam(0, 10);
    // A count over no rows still yields one row holding 0, so eof() must be false here, unlike a
    // key lookup that finds nothing.
    count.executeSingle();
    ASSERT_FALSE(count.eof());
    EXPECT_EQ(count.value(0).toLongLong(), 0);
    // Any other statement runs to its end, and tells how many rows it wrote.
    Statement upd(d, t, QStringLiteral("update T set NAME = 'x' where ID <= :id"));
    upd.setParam(0, 2);
    // The condition ID <= 2 matches two of the three rows. Asking for the count a second time
    // gives the same 2, so reading it does not use it up.
    upd.executeSingle();
    EXPECT_EQ(upd.rowsAffected(), 2);
    EXPECT_EQ(upd.rowsAffected(), 2);
    upd.setParam(0, 0);
    // No row has an ID of 0 or less. The count must come from this execution and drop to 0 instead
    // of keeping the 2 of the previous one.
    upd.execute();
    EXPECT_EQ(upd.rowsAffected(), 0);
}

// Runs the same selection twice side by side, once with values made at each fetch and once with
// values made when asked for, and compares them row by row.
TEST_F(StatementTest, RowsTurnedIntoValuesOnDemandAreThoseGivenAtOnce)
{
    Transaction t(d);
    Statement ins(d, t,
                  QStringLiteral("insert into T (ID, NAME, CH, SUMMA, BIG, D, TS, TM, MEMO, F, FLAG) values "
                                 "(:ID, :NAME, :CH, :SUMMA, :BIG, :D, :TS, :TM, :MEMO, :F, :FLAG)"));
    for (int i = 1; i <= 3; ++i) {
        // Needed because bound values persist between executions: without it row 2 would be
        // written with the values of row 1.
        ins.clearParams();
        ins.setParam(QStringLiteral("id"), i);
        if (i != 2) { // the second row: every value null but the key
            ins.setParam(QStringLiteral("name"), QStringLiteral("Объект %1").arg(i));
            ins.setParam(QStringLiteral("ch"), QStringLiteral("Щ%1").arg(i));
            ins.setParam(QStringLiteral("summa"), QVariant::fromValue(Decimal(12345 + i, 2)));
            ins.setParam(QStringLiteral("big"), qint64(9000000000LL) + i);
            ins.setParam(QStringLiteral("d"), QDate(2026, 3, i));
            ins.setParam(QStringLiteral("ts"), QDateTime(QDate(2026, 1, 2), QTime(3, 4, i)));
            ins.setParam(QStringLiteral("tm"), QTime(23, 59, i));
            ins.setParam(QStringLiteral("memo"), QStringLiteral("Текст %1").arg(i));
            ins.setParam(QStringLiteral("f"), 0.25 * i);
            ins.setParam(QStringLiteral("flag"), QStringLiteral("Y"));
        }
        ins.execute();
    }
    const QString sql = QStringLiteral("select * from T order by ID");
    Statement atOnce(d, t, sql), onDemand(d, t, sql);
    // Set before the statement executes, so that the first row, which execute() fetches, is
    // already kept as a bare message.
    onDemand.setDecodeOnDemand(true);
    // The layout and the column index are available before execution, since they depend on the
    // statement's columns and not on its rows.
    const RowLayout& layout = onDemand.layout();
    EXPECT_TRUE(layout.hasBlobs());
    const int memo = onDemand.columnIndex(QStringLiteral("MEMO"));
    atOnce.execute();
    onDemand.execute();
    int rows = 0;
    // Both statements advance together. The ordering by ID guarantees that the same step is the
    // same row in both.
    for (; !atOnce.eof(); atOnce.next(), onDemand.next()) {
        ASSERT_FALSE(onDemand.eof());
        ++rows;
        // The message alone gives every value but the blob's.
        Row fromMessage = layout.values(onDemand.message());
        EXPECT_TRUE(fromMessage[size_t(memo)].isNull());
        // A message holds just a reference to a blob, so the layout alone gives null there. The
        // text is filled in from the other statement to let the whole rows be compared. BIN is a
        // blob too, but it was not set for any row and is null on both sides.
        fromMessage[size_t(memo)] = atOnce.row()[size_t(memo)];
        EXPECT_EQ(fromMessage, atOnce.row()) << rows;
        EXPECT_EQ(onDemand.row(), atOnce.row()) << rows;
        EXPECT_EQ(onDemand.value(QStringLiteral("ID")).toInt(), rows);
    }
    EXPECT_TRUE(onDemand.eof());
    EXPECT_EQ(rows, 3);
}

// A row packed from its message gives every value the message gives, of
// every kind a row without blobs holds (nulls, blank-padded and empty texts,
// bytes with blanks at their end), in as many bytes as its values take.
TEST_F(StatementTest, APackedRowGivesTheValuesOfItsMessage)
{
    // One column for each kind of value a message can hold in place, blobs excepted, including the
    // three storage sizes of numeric and both fixed and varying byte strings.
    tdb->exec({QStringLiteral(
        "create table P (ID integer not null primary key, V varchar(300), C char(20), E varchar(5), "
        "OV varchar(10) character set octets, OC char(6) character set octets, S smallint, "
        "N1 numeric(4,1), N2 numeric(9,2), N3 numeric(18,4), BIG bigint, FL float, DB double precision, "
        "D date, TM time, TS timestamp, B boolean, C1 char(1))")});
    Transaction t(d);
    Statement ins(d, t,
                  QStringLiteral("insert into P values (:ID, :V, :C, :E, :OV, :OC, :S, :N1, :N2, :N3, :BIG, :FL, "
                                 ":DB, :D, :TM, :TS, :B, :C1)"));
    // Values stand in column order, with the ID at index 0. The decimals read as -12.5, 12345.67
    // and -9876543210.1234. The timestamp falls on 17 November 1858, the day from which Firebird
    // counts its dates, so its day number is 0 and just the time part is set.
    const QVariantList full{1,
                            QStringLiteral("Пожарная часть №1 «Ёлка»  "),
                            QStringLiteral("Щит"),
                            QString(),
                            QByteArray("\x00\x01 b ", 5),
                            QByteArray("ab  ", 4),
                            -7,
                            QVariant::fromValue(Decimal(-125, 1)),
                            QVariant::fromValue(Decimal(1234567, 2)),
                            QVariant::fromValue(Decimal(-98765432101234LL, 4)),
                            qint64(-9000000000LL),
                            0.5,
                            -1.25e100,
                            QDate(2026, 2, 28),
                            QTime(23, 59, 58, 100),
                            QDateTime(QDate(1858, 11, 17), QTime(0, 0, 1)),
                            true,
                            QStringLiteral("Y")};
    // Row 1 carries the values above, row 2 nothing but its key, and row 3 the same values with a
    // text of 300 Cyrillic letters, which fills V to its declared width.
    for (int id = 1; id <= 3; ++id) {
        ins.clearParams();
        ins.setParam(0, id);
        if (id != 2) // the second row: every value null but the key
            for (int i = 1; i < full.size(); ++i)
                ins.setParam(i, id == 3 && i == 1 ? QVariant(QString(300, QChar(0x416))) : full[i]);
        ins.execute();
    }
    Statement q(d, t, QStringLiteral("select * from P order by ID"));
    q.setDecodeOnDemand(true);
    // The packer is built from the layout, so it comes after the statement is given and can then
    // serve each of its rows. The check on blobs comes first because the packed form is tested for
    // rows without them.
    const RowLayout& layout = q.layout();
    ASSERT_FALSE(layout.hasBlobs());
    const RowPacker packer(layout);
    ASSERT_EQ(packer.columnCount(), size_t(full.size()));
    int rows = 0;
    for (q.execute(); !q.eof(); q.next()) {
        ++rows;
        // The size depends on the row, as texts take the length they have and not the declared
        // one; it is therefore asked for each message before the buffer is made.
        const size_t size = packer.packedSize(q.message());
        // One byte more than needed, with the whole buffer preset to 0xee. If pack() wrote past
        // its announced size, the last byte would change.
        std::vector<unsigned char> packed(size + 1, 0xee);
        packer.pack(q.message(), packed.data());
        EXPECT_EQ(packed[size], 0xee) << "the row keeps to its bytes";
        // The values the layout takes straight from the message are the reference for the packed
        // row.
        const Row expected = layout.values(q.message());
        EXPECT_EQ(packer.values(packed.data()), expected) << rows;
        for (size_t c = 0; c < expected.size(); ++c) {
            // Nulls and single values can be read from the packed bytes by column, without
            // building the whole row. The type is compared as well, because two QVariants holding
            // numbers of different types may still compare equal.
            EXPECT_EQ(packer.isNull(packed.data(), c), expected[c].isNull()) << rows << " " << c;
            EXPECT_EQ(packer.value(packed.data(), c).typeId(), expected[c].typeId()) << rows << " " << c;
        }
        // Row 1 has known inputs, so here the decoded values are held against what was written and
        // not just against the other decoding. Otherwise a mistake shared by both would pass.
        if (rows == 1) {
            EXPECT_EQ(expected[1].toString(), full[1].toString()); // a varying text keeps its blanks
            EXPECT_EQ(expected[2].toString(), QStringLiteral("Щит"));
            EXPECT_EQ(expected[3].toString(), QString());
            // An empty text and a null are different values and must stay so.
            EXPECT_FALSE(expected[3].isNull());
            EXPECT_EQ(expected[4].toByteArray(), full[4].toByteArray());
            // The column is six bytes wide and four were written, so two zero bytes are added.
            // Unlike the blanks that pad a fixed text, this padding is returned.
            EXPECT_EQ(expected[5].toByteArray(), QByteArray("ab  \0\0", 6)); // bytes keep their padding
            // Far fewer bytes than the message: the texts' unused rest is not kept.
            EXPECT_LT(size, size_t(layout.length) / 4);
        }
        if (rows == 3)
            EXPECT_EQ(expected[1].toString(), QString(300, QChar(0x416)));
    }
    EXPECT_EQ(rows, 3);
}

// A row still waiting to be turned into values when its transaction ends is
// turned into values then, while its blobs can still be read: it stays
// readable afterwards, as a row turned into values at once does.
TEST_F(StatementTest, ARowNotYetTurnedIntoValuesOutlivesItsTransaction)
{
    // The row is written and committed in its own transaction, so the one below has nothing to do
    // but read.
    inTransaction(d, ReadCommitted, [&](Transaction& t) {
        Statement ins(d, t, QStringLiteral("insert into T (ID, NAME, MEMO) values (1, 'Объект', :MEMO)"));
        ins.setParam(QStringLiteral("memo"), QStringLiteral("Текст записки"));
        ins.execute();
    });
    Transaction t(d);
    Statement q(d, t, QStringLiteral("select ID, NAME, MEMO from T"));
    q.setDecodeOnDemand(true);
    q.execute();
    ASSERT_FALSE(q.eof());
    // No value has been asked for yet, so the row is still a bare message at the commit. The memo
    // is the critical column: its text lies outside the message and can be fetched only while the
    // transaction lasts.
    t.commit();
    EXPECT_EQ(q.value(QStringLiteral("ID")).toInt(), 1);
    EXPECT_EQ(q.value(QStringLiteral("NAME")).toString(), QStringLiteral("Объект"));
    EXPECT_EQ(q.value(QStringLiteral("MEMO")).toString(), QStringLiteral("Текст записки"));
}

// Columns of two tables compared by their bytes: equal only where the value
// and its kind, width class and scale are; anything else is left to a
// comparison of values.
// A message filled ahead (here on another thread) writes the row that
// setParam() would write; a value its layout cannot take is refused, and the
// statement then runs the usual way.
TEST_F(StatementTest, AMessageFilledAheadWritesWhatParametersWould)
{
    Transaction t(d);
    const QString sql = QStringLiteral("insert into T (ID, NAME, BIG, D, TS) values (:ID, :N, :B, :D, :TS)");
    // Two statements with identical SQL: one is fed by parameters, the other by ready-made
    // messages.
    Statement usual(d, t, sql), ahead(d, t, sql);
    // The layout is taken from the statement beforehand on this thread; from then on a message can
    // be filled without touching the statement.
    const InputMessage layout = ahead.inputMessage();
    ASSERT_FALSE(layout.empty());
    EXPECT_EQ(layout.valueCount(), 5u);
    // The flag tells whether fill() must accept the values. Among the accepted are a row of nulls,
    // the dates at both ends of the calendar, an int for a bigint, and a plain date for a
    // timestamp column.
    struct Row {
        std::vector<QVariant> values;
        bool fits;
    } rows[] = {
        {{1, QStringLiteral("Иванов \"Ёлка\""), qint64(1) << 40, QDate(2024, 2, 29),
          QDateTime(QDate(1858, 11, 17), QTime(23, 59, 59, 999))},
         true},
        {{2, QVariant(), QVariant(), QVariant(), QVariant()}, true},
        {{3, QString(), -5, QDate(1, 1, 1), QDateTime(QDate(2026, 12, 14), QTime(0, 0))}, true},
        {{4, QString(100, QChar(0x416)), 0, QDate(9999, 12, 31), QDate(2000, 1, 1)}, true},
        {{5, QString(201, QChar(0x416)), 0, QVariant(), QVariant()}, false},    // longer than the parameter
        {{6, QByteArray("bytes"), 0, QVariant(), QVariant()}, false},           // bytes for a text
        {{7, QStringLiteral("x"), 1.5, QVariant(), QVariant()}, false},          // a fraction for an integer
    };
    // Both results have their final size before the thread starts, so it writes into existing
    // elements and nothing is reallocated meanwhile.
    std::vector<std::vector<unsigned char>> messages(std::size(rows));
    std::vector<char> filled(std::size(rows), 0);
    // The thread uses the layout, the source rows and the two vectors, but no statement,
    // transaction or connection. The join comes before the first read of its results.
    std::thread filler([&] {
        for (size_t i = 0; i < std::size(rows); ++i)
            filled[i] = layout.fill(rows[i].values, messages[i]);
    });
    filler.join();
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(bool(filled[i]), rows[i].fits);
        if (filled[i]) {
            ahead.execute(messages[i]);
            EXPECT_EQ(ahead.rowsAffected(), 1);
        }
        std::vector<QVariant> v = rows[i].values;
        // The usual way writes the same row under its ID plus 100: row 1 is repeated as 101. Both
        // sets can then live in one table and be paired by a join.
        v[0] = v[0].toInt() + 100;
        for (int k = 0; k < 5; ++k)
            usual.setParam(k, v[size_t(k)]);
        // Rows that do not fit are written by neither statement, so they take no part in the
        // comparison below.
        if (rows[i].fits)
            usual.execute();
    }
    t.commit();
    Transaction r(d);
    // Each column is selected twice, first from the row written ahead and then from its
    // counterpart, so columns c and c + 1 must be equal for even c.
    Statement q(d, r, QStringLiteral("select a.NAME, b.NAME, a.BIG, b.BIG, a.D, b.D, a.TS, b.TS from T a join T b on b.ID = a.ID + 100"));
    int compared = 0;
    for (q.execute(); !q.eof(); q.next(), ++compared)
        for (int c = 0; c < 8; c += 2)
            EXPECT_EQ(q.value(c), q.value(c + 1)) << "column " << c / 2 << " of row " << compared;
    // Four of the seven rows fit. The count guards against a join that finds nothing and so
    // compares nothing.
    EXPECT_EQ(compared, 4);
    // A statement without parameters must refuse a message, since it has no input layout the bytes
    // could belong to.
    EXPECT_THROW(Statement(d, r, QStringLiteral("select 1 from RDB$DATABASE")).execute(messages[0]), Error);
    Statement other(d, r, QStringLiteral("update T set NAME = :N where ID = :ID"));
    // This statement has its own layout by now, with two values instead of five. Sending it the
    // bytes of the other would misplace them, so the mismatch has to be noticed before anything is
    // sent.
    other.inputMessage();
    EXPECT_THROW(other.execute(messages[0]), Error); // another statement's layout
}

TEST(RowLayout, ColumnsCompareByTheirBytes)
{
    testing_support::TempDatabase tdb;
    tdb.exec({QStringLiteral("create table A (ID integer not null primary key, V varchar(20), C char(10), "
                             "N numeric(15,2), I integer, F double precision, D date, TS timestamp, M blob sub_type text)"),
              QStringLiteral("create table B (ID integer not null primary key, V varchar(40), C char(12), "
                             "N numeric(15,3), I bigint, F double precision, D date, TS timestamp, M blob sub_type text)")});
    Database d(tdb.params());
    d.connect();
    // The flag is the expected answer of sameBytes(), not of a comparison of values. The N case
    // shows the difference: 150 with 2 places and 1500 with 3 are both 1.5, yet their stored
    // integers differ and the answer is false.
    const struct Case {
        const char* column;
        QVariant a, b;
        bool same;
    } cases[] = {
        {"V", QStringLiteral("Щит"), QStringLiteral("Щит"), true}, // other declared widths
        {"V", QStringLiteral("Щит"), QStringLiteral("Щиты"), false},
        {"V", QStringLiteral("ab"), QStringLiteral("ab "), false},  // a varying text keeps its blanks
        {"V", QVariant(), QVariant(), true},
        {"V", QVariant(), QStringLiteral(""), false},
        {"C", QStringLiteral("ab"), QStringLiteral("ab"), true},    // padded to other widths
        {"C", QStringLiteral("ab"), QStringLiteral("ac"), false},
        {"N", QVariant::fromValue(Decimal(150, 2)), QVariant::fromValue(Decimal(1500, 3)), false}, // scales differ
        {"I", 5, qint64(5), false},                                 // kinds differ
        {"F", 0.1, 0.1, true},
        {"F", 0.1, 0.2, false},
        {"D", QDate(2026, 3, 5), QDate(2026, 3, 5), true},
        {"D", QDate(2026, 3, 5), QDate(2026, 3, 6), false},
        {"TS", QDateTime(QDate(2026, 3, 5), QTime(1, 2, 3)), QDateTime(QDate(2026, 3, 5), QTime(1, 2, 3)), true},
        {"M", QStringLiteral("текст"), QStringLiteral("текст"), false}, // a blob's bytes say where, not what
    };
    inTransaction(d, ReadCommitted, [&](Transaction& t) {
        int id = 0;
        for (const Case& c : cases) {
            ++id;
            // Both tables get their row under the same ID, the running number of the case. Columns
            // other than the one tested stay null.
            for (const char* table : {"A", "B"}) {
                Statement ins(d, t,
                              QStringLiteral("insert into %1 (ID, %2) values (:id, :v)").arg(QLatin1String(table), QLatin1String(c.column)));
                ins.setParam(0, id);
                ins.setParam(1, *table == 'A' ? c.a : c.b);
                ins.execute();
            }
        }
        Statement a(d, t, QStringLiteral("select * from A order by ID")), b(d, t, QStringLiteral("select * from B order by ID"));
        // Decoding on demand keeps each row as a message, which is what the byte comparison works
        // on.
        a.setDecodeOnDemand(true);
        b.setDecodeOnDemand(true);
        const RowLayout& la = a.layout();
        const RowLayout& lb = b.layout();
        a.execute();
        b.execute();
        // Ordered by ID, both cursors and the list of cases advance in step, so the current row of
        // each table belongs to the current case.
        for (const Case& c : cases) {
            ASSERT_FALSE(a.eof());
            const QString name = QString::fromLatin1(c.column);
            // The position is looked up in each statement separately, as sameBytes() takes a
            // layout, a message and a column for either side.
            const size_t ca = size_t(a.columnIndex(name)), cb = size_t(b.columnIndex(name));
            EXPECT_EQ(sameBytes(la, a.message(), ca, lb, b.message(), cb), c.same)
                << c.column << " " << c.a.toString().toStdString() << " / " << c.b.toString().toStdString();
            // The key: the same integer in both.
            EXPECT_TRUE(sameBytes(la, a.message(), 0, lb, b.message(), 0));
            a.next();
            b.next();
        }
    });
}

} // namespace

#include "platform/db/script.h"

namespace {

// Splitting has to know quotes, comments and the current terminator. Semicolons inside a literal,
// a comment or a procedure body do not end a statement, and three statements remain.
TEST(Script, SplitsOnTerminatorsAndSetTerm)
{
    // SET TERM makes the caret the terminator for the procedure and then restores the semicolon.
    // These lines steer the splitting and do not appear in the result, and neither does the
    // commit.
    const QString script = QStringLiteral(
        "-- header; with a semicolon\n"
        "create table A (X varchar(10) default ';');\n"
        "/* block ; comment */\n"
        "SET TERM ^ ;\n"
        "create procedure P returns (R integer) as\n"
        "begin\n  R = 1; suspend;\nend^\n"
        "SET TERM ; ^\n"
        "commit;\n"
        "insert into A values ('a''b;c');\n");
    const QStringList s = db::splitScript(script);
    // Asserted and not just expected, because the lines below index the list up to 2.
    ASSERT_EQ(s.size(), 3);
    // The leading comment is gone and so is the terminator, while the quoted semicolon stays.
    EXPECT_EQ(s[0], QStringLiteral("create table A (X varchar(10) default ';')"));
    EXPECT_TRUE(s[1].startsWith(QStringLiteral("create procedure P")));
    // The body ends without its caret; the semicolons inside it did not split it.
    EXPECT_TRUE(s[1].endsWith(QStringLiteral("end")));
    EXPECT_EQ(s[2], QStringLiteral("insert into A values ('a''b;c')"));
}

TEST(Script, RunsProceduresWithVariablesAndReportsTheFailingStatement)
{
    testing_support::TempDatabase tdb;
    db::Database d(tdb.params());
    d.connect();
    // The colons in the body belong to the procedure's own variables. They have to reach the
    // server as written; taken for parameters of the statement, they would be replaced and the
    // procedure could not be created.
    db::runScript(d, QStringLiteral(
        "create table A (N integer);\n"
        "SET TERM ^ ;\n"
        "create procedure TWICE (V integer) returns (R integer) as\n"
        "declare variable T integer;\n"
        "begin T = :V * 2; R = :T; suspend; end^\n"
        "SET TERM ; ^\n"));
    db::Transaction t(d);
    db::Statement q(d, t, QStringLiteral("select R from TWICE(:v)"));
    // Here the colon does mark a parameter of the statement: 21 goes in and the procedure returns
    // twice that, 42.
    q.setParam(QStringLiteral("v"), 21);
    q.execute();
    EXPECT_EQ(q.value(0).toInt(), 42);
    t.commit();
    try {
        // The first insert succeeds and the second names a missing table. The error has to quote
        // the failing statement, so that its place in a long script can be found.
        db::runScript(d, QStringLiteral("insert into A values (1);\ninsert into NOPE values (2);\n"));
        FAIL() << "no error";
    } catch (const db::Error& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("insert into NOPE"))) << e.message().toStdString();
    }
    // The statement before the failure stays committed.
    db::Statement c(d, t, QStringLiteral("select count(*) from A"));
    c.execute();
    EXPECT_EQ(c.value(0).toLongLong(), 1);
}

// The engine's common failures are told apart by the codes of its status,
// whatever language its message is in.
TEST(EngineFailures, AreToldApartByKind)
{
    testing_support::TempDatabase tdb;
    db::Database d(tdb.params());
    d.connect();
    // Sets up one row in P that a row in C refers to, which is enough to provoke both directions
    // of a foreign key failure, and an exception with a Cyrillic message.
    db::runScript(d, QStringLiteral(
        "create table P (ID integer not null primary key, NAME varchar(10));\n"
        "create table C (ID integer not null primary key, P_ID integer references P (ID));\n"
        "create exception E_BUSY 'Счётчик занят, повторите';\n"
        "insert into P values (1, 'один');\n"
        "insert into C values (1, 1);\n"));
    struct Case {
        const char* name;
        QString sql;
        db::Failure failure;
    };
    // Each statement breaks one rule. 'одиннадцать' has 11 letters for a varchar(10), and
    // 99999999999 exceeds the 2,147,483,647 an integer can hold; both count as truncation.
    // Inserting a reference to the absent row 7 and deleting the referenced row 1 both count as a
    // foreign key failure.
    const std::vector<Case> cases = {
        {"text too long", QStringLiteral("insert into P values (2, 'одиннадцать')"), db::Failure::Truncation},
        {"number too large", QStringLiteral("insert into P values (99999999999, 'x')"), db::Failure::Truncation},
        {"duplicate key", QStringLiteral("insert into P values (1, 'again')"), db::Failure::UniqueKey},
        {"missing reference", QStringLiteral("insert into C values (2, 7)"), db::Failure::ForeignKey},
        {"referenced row", QStringLiteral("delete from P where ID=1"), db::Failure::ForeignKey},
        {"required column", QStringLiteral("insert into P (NAME) values ('x')"), db::Failure::Required},
        {"foreign characters", QStringLiteral("insert into P values (3, '\U0001F600')"), db::Failure::Transliteration},
        {"procedure's exception", QStringLiteral("execute block as begin exception E_BUSY; end"), db::Failure::UserException},
        {"unknown table", QStringLiteral("select * from NOPE"), db::Failure::MissingObject},
        {"unknown column", QStringLiteral("select NOPE from P"), db::Failure::MissingObject},
        {"anything else", QStringLiteral("select from P"), db::Failure::Other},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A transaction of its own for each case, rolled back below, keeps one failure from
        // affecting the next and leaves the rows of the setup as they were.
        db::Transaction t(d);
        try {
            db::Statement s(d, t, c.sql);
            s.execute();
            ADD_FAILURE() << "no failure";
        } catch (const db::Error& e) {
            EXPECT_EQ(e.failure(), c.failure) << e.message().toStdString();
            // An engine failure carries the list of status codes it was classified by, and
            // gdsCode() is the first of them.
            EXPECT_FALSE(e.codes().empty());
            EXPECT_EQ(e.gdsCode(), e.codes().front());
        }
        t.rollback();
    }

    // A row changed by a transaction still open, changed again without waiting.
    db::Transaction first(d, db::ReadCommitted | db::RecVersion | db::NoWait);
    db::Transaction second(d, db::ReadCommitted | db::RecVersion | db::NoWait);
    db::Statement(d, first, QStringLiteral("update P set NAME='два' where ID=1")).execute();
    try {
        db::Statement(d, second, QStringLiteral("update P set NAME='три' where ID=1")).execute();
        ADD_FAILURE() << "no conflict";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.failure(), db::Failure::LockConflict) << e.message().toStdString();
    }
    first.rollback();
    second.rollback();

    // The program's own messages are no engine failure.
    EXPECT_EQ(db::Error(QStringLiteral("Не введены обязательные поля")).failure(), db::Failure::None);
}

// Plans are compared by their beginning, up to the access method. The first stops before the index
// name, which the engine makes up for a primary key.
TEST_F(StatementTest, PlanTellsHowTheRowsAreReached)
{
    Transaction t(d);
    struct Case {
        const char* sql;
        const char* plan;
    };
    // The key lookup uses the index and NAME, having none, is read in natural order. Grouping by
    // the key can follow its index, while grouping by FLAG needs a sort.
    const Case cases[] = {
        {"select NAME from T where ID = :id", "PLAN (T INDEX ("},
        {"select NAME from T where NAME = :n", "PLAN (T NATURAL)"},
        {"select ID, count(*) from T where ID > 0 group by ID", "PLAN (T ORDER "},
        {"select FLAG, count(*) from T group by FLAG", "PLAN SORT (T NATURAL)"},
    };
    for (const Case& c : cases) {
        Statement st(d, t, QString::fromLatin1(c.sql));
        // Asking for the plan prepares the statement but does not execute it, so the parameters of
        // the first two cases can stay unset.
        EXPECT_FALSE(st.prepared());
        EXPECT_TRUE(st.plan().startsWith(QString::fromLatin1(c.plan))) << c.sql << ": " << st.plan().toStdString();
        EXPECT_TRUE(st.prepared());
    }
    // The detailed form names the table and its access in words.
    Statement st(d, t, QStringLiteral("select NAME from T where ID = :id"));
    const QString detailed = st.plan(true);
    EXPECT_TRUE(detailed.contains(QStringLiteral("Table \"T\""))) << detailed.toStdString();
    EXPECT_TRUE(detailed.contains(QStringLiteral("Unique Scan"))) << detailed.toStdString();
}

} // namespace

namespace {

// Indexes switched off for a bulk write are rebuilt at its end and serve the
// rows written while they were off.
TEST(SuspendedIndexes, OffForTheWriteAndRebuiltAtItsEnd)
{
    testing_support::TempDatabase tdb;
    tdb.exec({QStringLiteral("create table T (ID integer not null primary key, NAME varchar(20), CITY varchar(20))"),
              QStringLiteral("create index T_NAME on T (NAME)"),
              QStringLiteral("create index T_UP_CITY on T computed by (upper(CITY))")});
    Database d(tdb.params());
    d.connect();
    const QStringList names{QStringLiteral("T_NAME"), QStringLiteral("T_UP_CITY")};
    {
        // The constructor does the switching. It reports its outcome through error() and
        // suspended(), which lists the indexes that are off, here in the order given.
        SuspendedIndexes off(d, names);
        EXPECT_TRUE(off.error().isEmpty()) << off.error().toStdString();
        EXPECT_EQ(off.suspended(), names);
        for (const QString& n : names)
            EXPECT_EQ(indexState(d, n), SwitchState::Inactive) << n.toStdString();
        // The rows are committed when this call returns, before the block ends and the indexes are
        // rebuilt over them.
        inTransaction(d, ReadCommitted | RecVersion | Wait, [&](Transaction& t) {
            Statement ins(d, t, QStringLiteral("insert into T values (:id, :name, :city)"));
            for (int i = 0; i < 50; ++i) {
                ins.setParam(0, i);
                // The values repeat in a known way: names N0 to N4 take 10 rows each, and the 25
                // odd numbers get Omsk.
                ins.setParam(1, QStringLiteral("N%1").arg(i % 5));
                ins.setParam(2, i % 2 ? QStringLiteral("Omsk") : QStringLiteral("Tomsk"));
                ins.execute();
            }
        });
        // left to the destructor
    }
    for (const QString& n : names)
        EXPECT_EQ(indexState(d, n), SwitchState::Active) << n.toStdString();
    EXPECT_EQ(indexState(d, QStringLiteral("T_ABSENT")), SwitchState::Missing);
    // Two things are checked for each index: the plan names it, so it is in use again, and the
    // count found through it is right, so it holds the rows written while it was off.
    inTransaction(d, ReadCommitted | RecVersion | Wait, [&](Transaction& t) {
        Statement q(d, t, QStringLiteral("select count(*) from T where upper(CITY) starting with :c"));
        EXPECT_TRUE(q.plan().contains(QStringLiteral("T_UP_CITY"))) << q.plan().toStdString();
        // The index is computed on upper(CITY), so the prefix is given in capitals; it matches the
        // 25 rows with Omsk.
        q.setParam(0, QStringLiteral("OM"));
        q.executeSingle();
        EXPECT_EQ(q.value(0).toInt(), 25);
        Statement n(d, t, QStringLiteral("select count(*) from T where NAME = 'N3'"));
        EXPECT_TRUE(n.plan().contains(QStringLiteral("T_NAME"))) << n.plan().toStdString();
        n.executeSingle();
        EXPECT_EQ(n.value(0).toInt(), 10);
    });
}

// A trigger switched off for a bulk write does not fire during it, and
// fires again once restored; one the database lacks switches nothing off.
TEST(SuspendedTriggers, OffForTheWriteAndOnAtItsEnd)
{
    testing_support::TempDatabase tdb;
    // The trigger adds 1 to the single row of N for each row inserted into T, so C tells how often
    // it fired.
    tdb.exec({QStringLiteral("create table T (ID integer not null primary key)"),
              QStringLiteral("create table N (C integer)"), QStringLiteral("insert into N values (0)"),
              QStringLiteral("create trigger T_AI0 for T after insert as begin update N set C = C + 1; end")});
    Database d(tdb.params());
    d.connect();
    // Inserts the keys from the first bound up to but not including the second, and commits them.
    auto insert = [&](int from, int to) {
        inTransaction(d, ReadCommitted | RecVersion | Wait, [&](Transaction& t) {
            Statement ins(d, t, QStringLiteral("insert into T values (:id)"));
            for (int i = from; i < to; ++i) {
                ins.setParam(0, i);
                ins.execute();
            }
        });
    };
    // Reads the counter in a new transaction each time, so it sees whatever insert() has
    // committed.
    auto counted = [&] {
        int c = -1;
        inTransaction(d, ReadCommitted | RecVersion | ReadOnly, [&](Transaction& t) {
            Statement q(d, t, QStringLiteral("select C from N"));
            q.executeSingle();
            c = q.value(0).toInt();
        });
        return c;
    };
    {
        SuspendedTriggers off(d, {QStringLiteral("T_AI0")});
        EXPECT_EQ(off.suspended(), QStringList{QStringLiteral("T_AI0")}) << off.error().toStdString();
        EXPECT_EQ(triggerState(d, QStringLiteral("T_AI0")), SwitchState::Inactive);
        insert(0, 10);
        EXPECT_EQ(counted(), 0);
    }
    EXPECT_EQ(triggerState(d, QStringLiteral("T_AI0")), SwitchState::Active);
    // The keys go on at 10 because 0 to 9 were written while the trigger was off. Three inserts
    // give 3, which also shows that the earlier ten are not counted afterwards.
    insert(10, 13);
    EXPECT_EQ(counted(), 3);

    // One known and one missing trigger: the switch is all or nothing, so the known one stays
    // active too and the reason is in error().
    SuspendedTriggers none(d, {QStringLiteral("T_AI0"), QStringLiteral("T_ABSENT")});
    EXPECT_TRUE(none.suspended().isEmpty());
    EXPECT_FALSE(none.error().isEmpty());
    EXPECT_EQ(triggerState(d, QStringLiteral("T_AI0")), SwitchState::Active);
    EXPECT_EQ(triggerState(d, QStringLiteral("T_ABSENT")), SwitchState::Missing);
}

// A name that is no plain identifier, an index the database lacks, another
// attachment changing one of them: nothing is switched off and the write
// goes on with every index.
TEST(SuspendedIndexes, WhenTheSwitchFailsEveryIndexStaysOn)
{
    testing_support::TempDatabase tdb;
    tdb.exec({QStringLiteral("create table T (ID integer not null primary key, NAME varchar(20), CITY varchar(20))"),
              QStringLiteral("create index T_NAME on T (NAME)"), QStringLiteral("create index T_CITY on T (CITY)")});
    Database d(tdb.params());
    d.connect();
    // A second attachment, needed to hold a change that conflicts with the switch made through d.
    Database other(tdb.params());
    other.connect();
    struct Case {
        const char* what;
        QStringList names;
        bool otherChangesCity;
    } cases[] = {
        {"not an identifier", {QStringLiteral("T_NAME"), QStringLiteral("T_CITY; drop table T")}, false},
        {"missing", {QStringLiteral("T_NAME"), QStringLiteral("T_ABSENT")}, false},
        {"changed by another attachment", {QStringLiteral("T_NAME"), QStringLiteral("T_CITY")}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Transaction ddl(other, ReadCommitted | RecVersion | Wait);
        // The second attachment alters T_CITY and leaves this uncommitted, so the switch through d
        // meets a change in progress.
        if (c.otherChangesCity) {
            Statement alter(other, ddl);
            alter.setSqlRaw(QStringLiteral("alter index T_CITY active"));
            alter.execute();
        }
        {
            SuspendedIndexes off(d, c.names);
            EXPECT_TRUE(off.suspended().isEmpty());
            EXPECT_FALSE(off.error().isEmpty());
            // With nothing switched off there is nothing to rebuild, and restore() counts that as
            // success.
            EXPECT_TRUE(off.restore());
        }
        // The pending change of the other attachment is dropped before the states are read. In the
        // first two cases nothing was executed in this transaction, hence the check that it is
        // active.
        if (ddl.active())
            ddl.rollback();
        for (const char* n : {"T_NAME", "T_CITY"})
            EXPECT_EQ(indexState(d, QString::fromLatin1(n)), SwitchState::Active) << n;
    }
}

// Rebuilding waits for no one: refused while another attachment has
// uncommitted rows in the table, the index stays off and is named, and a
// later restore rebuilds it. A reader of the table hinders neither switch.
TEST(SuspendedIndexes, ARebuildRefusedWhileAnotherWriterHoldsTheTableIsLeftForLater)
{
    testing_support::TempDatabase tdb;
    tdb.exec({QStringLiteral("create table T (ID integer not null primary key, NAME varchar(20))"),
              QStringLiteral("create index T_NAME on T (NAME)"), QStringLiteral("insert into T values (1, 'A')")});
    Database d(tdb.params());
    d.connect();
    Database other(tdb.params());
    other.connect();
    // This reader keeps its transaction and its cursor open to the end of the test. The switch and
    // the later rebuild succeed regardless, so the refusal in between is due to the writer.
    Transaction reading(other, ReadCommitted | RecVersion | ReadOnly);
    Statement rows(other, reading, QStringLiteral("select NAME from T where NAME starting with 'A'"));
    rows.execute();
    ASSERT_FALSE(rows.eof());
    SuspendedIndexes off(d, {QStringLiteral("T_NAME")});
    ASSERT_EQ(off.suspended(), QStringList{QStringLiteral("T_NAME")});
    // The writer starts after the index is off and leaves its row uncommitted, which is what bars
    // the rebuild.
    Transaction writing(other, ReadCommitted | RecVersion | Wait);
    Statement(other, writing, QStringLiteral("insert into T values (2, 'B')")).execute();
    // A refused restore returns false and does not throw. The index remains listed in suspended(),
    // so that the same object can try again, and the error begins with its name.
    EXPECT_FALSE(off.restore());
    EXPECT_EQ(off.suspended(), QStringList{QStringLiteral("T_NAME")});
    EXPECT_TRUE(off.error().startsWith(QStringLiteral("T_NAME: "))) << off.error().toStdString();
    EXPECT_EQ(indexState(d, QStringLiteral("T_NAME")), SwitchState::Inactive);
    // Once the writer has committed, the same call succeeds and the list becomes empty.
    writing.commit();
    EXPECT_TRUE(off.restore());
    EXPECT_TRUE(off.suspended().isEmpty());
    EXPECT_EQ(indexState(d, QStringLiteral("T_NAME")), SwitchState::Active);
}

} // namespace
