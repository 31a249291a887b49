/*
 * Checks the buffered dataset against a real temporary database: stepping and searching, posting
 * and refusing, master and detail, filters, and rows kept after their transaction ends. Each test
 * gets a new fixture with the same few rows, reads through the `read` transaction and posts
 * through `write`. Where it matters what was really stored, a test looks through a second
 * connection or reads the rows again. The closing test converts typed text and needs no database.
 */
#include "platform/db/dataset.h"
#include "tests/support/testdb.h"

#include <gtest/gtest.h>
#include <limits>

using namespace db;

namespace {

class DatasetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The gaps in these rows are used by the tests: the second ORG row has no date, the third
        // has no sum and no items. ITEM has no foreign key to ORG, so an ORG row can be deleted
        // while its items stay.
        tdb.exec({QStringLiteral("create table ORG (ID_RAION integer not null, UNI integer not null, "
                                 "NAME varchar(100), SUMMA numeric(15,2), DAT date, primary key (ID_RAION, UNI))"),
                  QStringLiteral("create table ITEM (ID_RAION integer not null, COD integer not null, "
                                 "ORG integer, TXT varchar(50), primary key (ID_RAION, COD))"),
                  QStringLiteral("insert into ORG values (1, 1, 'Альфа', 10.50, '2026-01-10')"),
                  QStringLiteral("insert into ORG values (1, 2, 'Бета', 0.01, null)"),
                  QStringLiteral("insert into ORG values (1, 3, 'Гамма', null, '2026-03-01')"),
                  QStringLiteral("insert into ITEM values (1, 1, 1, 'a1')"),
                  QStringLiteral("insert into ITEM values (1, 2, 1, 'a2')"),
                  QStringLiteral("insert into ITEM values (1, 3, 2, 'b1')")});
        d.setParams(tdb.params());
        d.connect();
        // The row is found by the key it had before the edit. The key is not among the columns set
        // here, so a changed key would not be stored through this statement.
        upd.modifySql = QStringLiteral(
            "update ORG set NAME=:NAME, SUMMA=:SUMMA, DAT=:DAT where ID_RAION=:OLD_ID_RAION and UNI=:OLD_UNI");
        upd.insertSql = QStringLiteral("insert into ORG (ID_RAION, UNI, NAME, SUMMA, DAT) values "
                                       "(:ID_RAION, :UNI, :NAME, :SUMMA, :DAT)");
        upd.deleteSql = QStringLiteral("delete from ORG where ID_RAION=:OLD_ID_RAION and UNI=:OLD_UNI");
        // Uses the current key, not the old one, so a newly inserted row can be read back too.
        upd.refreshSql = QStringLiteral("select * from ORG where ID_RAION=:ID_RAION and UNI=:UNI");
        upd.transaction = &write;
    }

    // ORG by UNI, written through upd, a new row keyed (1, 10).
    void editableWithNewRows(Dataset& ds)
    {
        // Call before open(). The key is fixed, so a test can post only one such row; 10 sorts
        // after the stored 1 to 3, which keeps the new row last after a refresh.
        ds.setSelectSql(QStringLiteral("select * from ORG order by UNI"));
        ds.setUpdateObject(&upd);
        ds.onNewRecord = [](Dataset& x) {
            x.field("ID_RAION") = 1;
            x.field("UNI") = 10;
        };
    }

    // Walks the whole dataset and leaves it at the end, so a caller must move to a row again
    // before working on one.
    QStringList names(Dataset& ds)
    {
        QStringList out;
        ds.first();
        while (!ds.eof()) {
            out << ds.field("NAME").asString();
            ds.next();
        }
        return out;
    }

    // Members are destroyed in reverse order: the transactions go before the connection they use,
    // and the connection before the temporary database.
    testing_support::TempDatabase tdb;
    Database d;
    Transaction read{d, ReadCommitted | RecVersion};
    // NoWait makes a lock conflict fail at once instead of hanging the test.
    Transaction write{d, ReadCommitted | RecVersion | NoWait};
    UpdateSql upd;
};

TEST_F(DatasetTest, OpensBufferedAndSteps)
{
    Dataset ds(d, read, QStringLiteral("ORG"));
    ds.setSelectSql(QStringLiteral("select * from ORG order by UNI"));
    ds.open();
    EXPECT_EQ(ds.recNo(), 0);
    EXPECT_TRUE(ds.bof());
    EXPECT_EQ(ds.field("NAME").asString(), QStringLiteral("Альфа"));
    // A Decimal is a mantissa and a scale: 1050 at scale 2 is 10.50. The field's text shows the
    // same value with a comma.
    EXPECT_EQ(ds.field("SUMMA").asDecimal(), Decimal(1050, 2));
    EXPECT_EQ(ds.field("SUMMA").asString(), QStringLiteral("10,50"));
    EXPECT_EQ(ds.field("DAT").asString(), QStringLiteral("10.01.2026"));
    ds.next();
    ds.next();
    EXPECT_EQ(ds.field("NAME").asString(), QStringLiteral("Гамма"));
    EXPECT_TRUE(ds.field("SUMMA").isNull());
    // Stepping past the last row raises eof but leaves that row current: recNo stays 2, and
    // prior() then goes to 1, not back to 2.
    ds.next();
    EXPECT_TRUE(ds.eof());
    EXPECT_EQ(ds.recNo(), 2);
    ds.prior();
    EXPECT_EQ(ds.recNo(), 1);
    EXPECT_EQ(ds.recordCount(), 3);
    auto bm = ds.bookmark();
    ds.last();
    ds.gotoBookmark(bm);
    EXPECT_EQ(ds.field("UNI").asInt(), 2);
    // The first option ignores case and the second accepts the beginning of a text, so "гам" finds
    // "Гамма". The number among the keys must still match.
    EXPECT_TRUE(ds.locate(QStringList{"ID_RAION", "NAME"}, QVariantList{1, QStringLiteral("гам")},
                          LocateOptions{true, true}));
    EXPECT_EQ(ds.field("UNI").asInt(), 3);
    // A search that finds nothing must not move the current row, which the next check confirms.
    EXPECT_FALSE(ds.locate(QStringLiteral("NAME"), QStringLiteral("Дельта")));
    EXPECT_EQ(ds.field("UNI").asInt(), 3);
    EXPECT_EQ(ds.lookup({"UNI"}, {2}, "NAME").toString(), QStringLiteral("Бета"));
}

TEST_F(DatasetTest, PostedChangeIsSeenByAnotherConnectionAtOnceAndHereOnRefresh)
{
    Dataset ds(d, read, QStringLiteral("ORG"));
    ds.setSelectSql(QStringLiteral("select * from ORG order by UNI"));
    ds.setUpdateObject(&upd);
    ds.open();

    // A second workstation's view of the same rows, opened before the change.
    Database other(tdb.params());
    other.connect();
    Transaction otherRead(other);
    Dataset seen(other, otherRead);
    seen.setSelectSql(QStringLiteral("select * from ORG order by UNI"));
    seen.open();

    ds.edit();
    ds.field("NAME") = QStringLiteral("Альфа-2");
    // Typed text with a blank between thousands and a comma is converted on assignment, giving
    // 123456 at scale 2.
    ds.field("SUMMA") = QStringLiteral("1 234,56");
    ds.post();
    EXPECT_FALSE(write.active()); // committed at once
    EXPECT_EQ(ds.field("NAME").asString(), QStringLiteral("Альфа-2"));
    EXPECT_EQ(ds.field("SUMMA").asDecimal(), Decimal(123456, 2));

    EXPECT_EQ(seen.field("NAME").asString(), QStringLiteral("Альфа")); // its buffer keeps its view
    seen.refresh();
    EXPECT_EQ(seen.field("NAME").asString(), QStringLiteral("Альфа-2"));

    // Reads the stored column past any dataset. Decimal's own text uses a point, unlike the comma
    // in a field's text.
    Transaction t2(other);
    Statement q(other, t2, QStringLiteral("select SUMMA from ORG where UNI=1"));
    q.execute();
    EXPECT_EQ(q.value(0).value<Decimal>().toString(), QStringLiteral("1234.56"));
}

TEST_F(DatasetTest, UpdateFailedWhenTheModifyStatementHitsNoRow)
{
    Dataset ds(d, read, QStringLiteral("ORG"));
    ds.setSelectSql(QStringLiteral("select * from ORG order by UNI"));
    ds.setUpdateObject(&upd);
    ds.open();
    // Someone else removes the row under us.
    Database other(tdb.params());
    other.connect();
    inTransaction(other, ReadCommitted | RecVersion, [&](Transaction& t) {
        Statement(other, t, QStringLiteral("delete from ORG where UNI=1")).execute();
    });
    // The buffer still holds the deleted row, so the edit can begin; only the post finds out that
    // there is nothing to update.
    ds.edit();
    ds.field("NAME") = QStringLiteral("x");
    // Written as try and catch rather than EXPECT_THROW because the message itself is compared.
    try {
        ds.post();
        FAIL() << "posted";
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Update Failed"));
    }
    EXPECT_EQ(ds.state(), DataSetState::Edit); // still editing, nothing lost
    EXPECT_EQ(ds.field("NAME").asString(), QStringLiteral("x"));
    EXPECT_FALSE(write.active()); // no half-open write transaction
    ds.cancel();
    EXPECT_EQ(ds.field("NAME").asString(), QStringLiteral("Альфа"));
}

// What a save writes with the row (the items naming the row by a value it
// changes) is stored with it, and undone with it when the row's own write
// fails; a refusal raised there keeps the edit, and nothing is written.
TEST_F(DatasetTest, WritesThatGoWithTheRowAreStoredAndUndoneWithIt)
{
    Dataset ds(d, read, QStringLiteral("ORG"));
    ds.setSelectSql(QStringLiteral("select * from ORG order by UNI"));
    ds.setUpdateObject(&upd);
    ds.open();
    // Runs inside post() with the transaction that writes the row, so its statement is committed
    // or rolled back together with the row. The name "отказ" makes it refuse.
    ds.whileWriting = [](Dataset& x, Transaction& t) {
        if (x.field("NAME").asString() == QStringLiteral("отказ"))
            throw Error(QStringLiteral("Нельзя"));
        Statement st(x.database(), t, QStringLiteral("update ITEM set TXT=:T where ID_RAION=1 and ORG=:U"));
        st.setParam(QStringLiteral("T"), x.field("NAME").asString());
        // The items still name the row by the key it had before the edit, so the old value is the
        // one to search by.
        st.setParam(QStringLiteral("U"), x.oldValue(QStringLiteral("UNI")));
        st.execute();
    };
    // Opens a new connection for each call, so it sees only what has been committed. ORG 1 has two
    // items, hence the posted name appears twice in the list.
    const auto items = [&] {
        Database other(tdb.params());
        other.connect();
        Transaction t(other);
        Statement q(other, t, QStringLiteral("select list(TXT, ',') from ITEM where ORG=1"));
        q.execute();
        return q.value(0).toString();
    };

    ds.edit();
    ds.field("NAME") = QStringLiteral("Альфа-2");
    ds.post();
    EXPECT_FALSE(write.active());
    EXPECT_EQ(items(), QStringLiteral("Альфа-2,Альфа-2"));

    ds.edit();
    ds.field("NAME") = QStringLiteral("отказ");
    EXPECT_THROW(ds.post(), Error);
    EXPECT_EQ(ds.state(), DataSetState::Edit);
    EXPECT_EQ(ds.field("NAME").asString(), QStringLiteral("отказ"));
    EXPECT_FALSE(write.active());

    // The row's own write fails (another user deleted it): the items stay.
    Database other(tdb.params());
    other.connect();
    inTransaction(other, ReadCommitted | RecVersion, [&](Transaction& t) {
        Statement(other, t, QStringLiteral("delete from ORG where UNI=1")).execute();
    });
    // The refused post left the dataset in Edit, so no new edit() is needed. This name passes the
    // callback, which updates the items; the row's own update then hits nothing, and the items
    // must fall back to "Альфа-2".
    ds.field("NAME") = QStringLiteral("Альфа-3");
    EXPECT_THROW(ds.post(), Error);
    EXPECT_EQ(items(), QStringLiteral("Альфа-2,Альфа-2"));
}

TEST_F(DatasetTest, InsertDeleteAndNewRecordEvent)
{
    Dataset ds(d, read, QStringLiteral("ORG"));
    editableWithNewRows(ds);
    ds.open();
    ds.append();
    EXPECT_EQ(ds.state(), DataSetState::Insert);
    // The appended row takes the index after the three stored ones.
    EXPECT_EQ(ds.recNo(), 3);
    ds.field("NAME") = QStringLiteral("Дельта");
    ds.field("DAT") = QStringLiteral("05.02.2026");
    ds.post();
    EXPECT_EQ(ds.field("DAT").asDate(), QDate(2026, 2, 5));
    ds.refresh();
    EXPECT_EQ(names(ds), (QStringList{"Альфа", "Бета", "Гамма", "Дельта"}));

    // names() left the dataset at its end, so the row to remove has to be found first.
    ds.locate(QStringLiteral("UNI"), 2);
    ds.remove();
    // After a removal the following row becomes current: with 2 gone, that is 3.
    EXPECT_EQ(ds.field("UNI").asInt(), 3);
    ds.refresh();
    EXPECT_EQ(names(ds), (QStringList{"Альфа", "Гамма", "Дельта"}));

    // The new-record event gives the key (1, 10) again, which a stored row already has. This does
    // no harm, since the cancelled row is never written.
    ds.append();
    ds.cancel(); // an unposted insert leaves nothing behind
    EXPECT_EQ(ds.recordCount(), 3);
}

TEST_F(DatasetTest, TheRowRemovedSignalFindsTheCurrentRowInside)
{
    Dataset ds(d, read, QStringLiteral("ORG"));
    editableWithNewRows(ds);
    ds.open();
    ds.recordCount();
    // A grid or a check bound to the dataset reads the current row when told of a removal.
    QList<int> seen;
    QObject::connect(&ds, &Dataset::rowRemoved, [&](int) {
        // By the time the signal is sent the row must already be out of the count and the current
        // index moved to a row that exists.
        EXPECT_GE(ds.recNo(), 0);
        EXPECT_LT(ds.recNo(), ds.recordCount());
        seen << ds.field("UNI").asInt();
    });
    ds.append(); // a new last row, dropped
    ds.cancel();
    ds.last();
    ds.remove(); // the last stored row
    // Cancelling the append returns to UNI 3, the last stored row. Removing that row leaves none
    // after it, so the row before it, UNI 2, becomes current.
    EXPECT_EQ(seen, (QList<int>{3, 2}));
    EXPECT_EQ(ds.field("UNI").asInt(), 2);
}

TEST_F(DatasetTest, RefusingBeforeScrollKeepsTheRowAndState)
{
    Dataset ds(d, read, QStringLiteral("ORG"));
    ds.setSelectSql(QStringLiteral("select * from ORG order by UNI"));
    ds.setUpdateObject(&upd);
    // Asked about the row being left, not the one being entered: last() succeeds because the first
    // row has a sum, and prior() is refused because the third has none.
    ds.beforeScroll = [](Dataset& x) {
        if (x.field("SUMMA").isNull())
            throw Error(QStringLiteral("Не введены обязательные поля: сумма!!!"));
    };
    ds.open();
    ds.last();
    EXPECT_EQ(ds.recNo(), 2);
    EXPECT_THROW(ds.prior(), Error);
    EXPECT_EQ(ds.recNo(), 2);
    // A post refused by its before-event leaves the edit in place.
    ds.beforePost = [](Dataset&) { throw Abort(); };
    ds.edit();
    ds.field("NAME") = QStringLiteral("y");
    // Moving off an edited row posts it first. This row has no sum, so beforeScroll would refuse
    // it as well; that Abort arrives shows the post is tried before beforeScroll is asked.
    EXPECT_THROW(ds.next(), Abort);
    EXPECT_EQ(ds.state(), DataSetState::Edit);
    EXPECT_EQ(ds.field("NAME").asString(), QStringLiteral("y"));
}

TEST_F(DatasetTest, DetailFollowsItsMaster)
{
    Dataset master(d, read, QStringLiteral("ORG"));
    master.setSelectSql(QStringLiteral("select * from ORG order by UNI"));
    Dataset detail(d, read, QStringLiteral("ITEM"));
    // The parameters bear the names of the master's fields and take their values from its current
    // row, so each step of the master selects other items: two, then one, then none.
    detail.setSelectSql(QStringLiteral("select * from ITEM where ID_RAION=:ID_RAION and ORG=:UNI order by COD"));
    detail.setMaster(&master);
    master.open();
    detail.open();
    EXPECT_EQ(detail.recordCount(), 2);
    master.next();
    EXPECT_EQ(detail.recordCount(), 1);
    EXPECT_EQ(detail.field("TXT").asString(), QStringLiteral("b1"));
    master.next();
    EXPECT_EQ(detail.recordCount(), 0);
    master.close();
    EXPECT_FALSE(detail.isOpen());
}

TEST_F(DatasetTest, CalculatedFieldsAndClientFilter)
{
    Dataset ds(d, read, QStringLiteral("ORG"));
    ds.setSelectSql(QStringLiteral("select * from ORG order by UNI"));
    ds.addCalcField(QStringLiteral("TITLE"));
    ds.onCalcFields = [](Dataset& x) { x.field("TITLE") = x.field("NAME").asString() + "/" + x.field("UNI").asString(); };
    // Drops "Бета", the one row without a date. The count and stepping then see only the rows that
    // passed, so next() goes from the first straight to the third.
    ds.setFilter([](Dataset& x) { return !x.field("DAT").isNull(); });
    ds.open();
    EXPECT_EQ(ds.recordCount(), 2);
    EXPECT_EQ(ds.field("TITLE").asString(), QStringLiteral("Альфа/1"));
    ds.next();
    EXPECT_EQ(ds.field("TITLE").asString(), QStringLiteral("Гамма/3"));
}

TEST_F(DatasetTest, EndingTheReadingTransactionKeepsRowsNotYetFetched)
{
    inTransaction(d, ReadCommitted | RecVersion, [&](Transaction& t) {
        // Keys (2, 0) to (2, 499) cannot clash with the fixture's three rows, and together they
        // make 503.
        Statement ins(d, t, QStringLiteral("insert into ORG (ID_RAION, UNI, NAME) values (2, :u, 'n')"));
        for (int i = 0; i < 500; ++i) {
            ins.setParam(0, i);
            ins.execute();
        }
    });
    Dataset ds(d, read);
    ds.setSelectSql(QStringLiteral("select * from ORG"));
    ds.open();
    // Opening fetches only a part of the rows. Committing would close the cursor on the rest, so
    // the dataset has to bring them in before the transaction ends.
    EXPECT_LT(ds.fetchedCount(), 503);
    read.commit();
    EXPECT_EQ(ds.fetchedCount(), 503);
    EXPECT_EQ(ds.recordCount(), 503);
}

// Rows kept as they were fetched (many, some too large for a block of their
// own kind, some refused by the filter) read as the statement gives them,
// and change like any other row; rows with a blob keep their blob's value.
TEST_F(DatasetTest, KeptRowsReadAsFetchedAndChangeAsAnyOther)
{
    tdb.exec({QStringLiteral("create table BIG (ID integer not null primary key, T varchar(8000), C char(3), "
                             "N numeric(15,2), M blob sub_type text)")});
    // The test for 97 comes first, so 970 gets the long text although it is also a multiple of 10.
    // The other multiples of 10 give null. The loops below call this again to know what each row
    // should hold.
    const auto text = [](int id) {
        if (id % 97 == 0)
            return QVariant(QString(8000, QChar(0x20ac))); // 24,000 bytes
        if (id % 10 == 0)
            return QVariant();
        return QVariant(QStringLiteral("Строка %1").arg(id));
    };
    inTransaction(d, ReadCommitted | RecVersion, [&](Transaction& t) {
        Statement ins(d, t, QStringLiteral("insert into BIG (ID, T, C, N, M) values (:i, :t, :c, :n, :m)"));
        for (int id = 1; id <= 3000; ++id) {
            ins.setParam(0, id);
            ins.setParam(1, text(id));
            // Null for multiples of 3. In the other rows the column is char(3), which the database
            // pads with blanks, yet the value is expected back as the single letter.
            ins.setParam(2, id % 3 ? QVariant(QStringLiteral("ж")) : QVariant());
            ins.setParam(3, QVariant::fromValue(Decimal(id * 7LL, 2)));
            ins.setParam(4, QStringLiteral("Записка %1").arg(id));
            ins.execute();
        }
    });
    Dataset ds(d, read);
    ds.setSelectSql(QStringLiteral("select ID, T, C, N from BIG order by ID"));
    ds.setFilter([](Dataset& x) { return x.field("ID").asInt() % 2 == 1 || x.field("ID").asInt() % 97 == 0; });
    // Names the table, its key column and the transaction to write with; the dataset needs no
    // hand-written statements then.
    ds.setUpdateTable(QStringLiteral("BIG"), {QStringLiteral("ID")}, &write);
    ds.open();
    std::vector<int> ids;
    for (ds.first(); !ds.eof(); ds.next()) {
        const int id = ds.field("ID").asInt();
        ids.push_back(id);
        ASSERT_EQ(ds.value(QStringLiteral("T")), text(id)) << id;
        ASSERT_EQ(ds.value(QStringLiteral("C")), id % 3 ? QVariant(QStringLiteral("ж")) : QVariant()) << id;
        ASSERT_EQ(ds.field("N").asDecimal(), Decimal(id * 7LL, 2)) << id;
    }
    // Half of 3000 are odd. There are 30 multiples of 97 up to 2910, and 15 of them are even.
    ASSERT_EQ(ids.size(), size_t(1500 + 15)); // the odd ones and the even multiples of 97
    // The odd numbers 1 to 95 fill indexes 0 to 47, and the first even multiple of 97 is 194, so
    // 97 stands at index 48.
    EXPECT_EQ(ds.valueAt(48, 0).toInt(), 97);
    EXPECT_EQ(ds.valueAt(48, 1), text(97));
    EXPECT_TRUE(ds.locate(QStringLiteral("T"), QStringLiteral("строка 2999"), {true, false}));
    EXPECT_EQ(ds.field("ID").asInt(), 2999);
    EXPECT_EQ(ds.lookup({QStringLiteral("ID")}, {194}, QStringLiteral("T")), text(194));
    // Taken on row 2999, to show further down that a bookmark still finds its row after an earlier
    // one is removed.
    const Dataset::Bookmark mark = ds.bookmark();

    // A kept row edited, posted and read back; its neighbours stay as they came.
    ASSERT_TRUE(ds.locate(QStringLiteral("ID"), 97));
    ds.edit();
    EXPECT_EQ(ds.field("T").value(), text(97));
    ds.field("T") = QStringLiteral("изменено");
    ds.post();
    EXPECT_EQ(ds.field("T").asString(), QStringLiteral("изменено"));
    ds.refreshRecord();
    EXPECT_EQ(ds.field("T").asString(), QStringLiteral("изменено"));
    // Only T was changed, so N must still be 97 * 7 = 679 hundredths after the row is read again.
    EXPECT_EQ(ds.field("N").asDecimal(), Decimal(679, 2));
    EXPECT_EQ(ds.valueAt(47, 1), text(95));
    EXPECT_EQ(ds.valueAt(49, 1), text(99));
    ds.remove();
    // 98 is even and was refused by the filter, so the next kept row is 99.
    EXPECT_EQ(ds.field("ID").asInt(), 99);
    ds.gotoBookmark(mark);
    EXPECT_EQ(ds.field("ID").asInt(), 2999);
    ds.append();
    // An odd number, so the new row passes the filter after the refresh, and greater than all the
    // others, so it comes last.
    ds.field("ID") = 5001;
    ds.field("T") = QStringLiteral("новая");
    ds.post();
    EXPECT_EQ(ds.field("T").asString(), QStringLiteral("новая"));

    // Read again: as stored.
    ds.refresh();
    // One row removed and one added leave the count as it was.
    EXPECT_EQ(ds.recordCount(), int(ids.size()));
    ASSERT_TRUE(ds.locate(QStringLiteral("ID"), 95));
    ds.next();
    EXPECT_EQ(ds.field("ID").asInt(), 99);
    ds.last();
    EXPECT_EQ(ds.field("T").asString(), QStringLiteral("новая"));

    // A blob's value outlives the reading transaction.
    Dataset memo(d, read);
    // The blob column is selected only here. The range takes in IDs 10 and 20, whose T is null.
    memo.setSelectSql(QStringLiteral("select ID, T, M from BIG where ID <= 20 order by ID"));
    memo.open();
    read.commit();
    int n = 0;
    for (memo.first(); !memo.eof(); memo.next()) {
        ++n;
        EXPECT_EQ(memo.field("M").asString(), QStringLiteral("Записка %1").arg(memo.field("ID").asInt()));
        EXPECT_EQ(memo.value(QStringLiteral("T")), text(memo.field("ID").asInt()));
    }
    EXPECT_EQ(n, 20);
}

TEST_F(DatasetTest, TableUpdateLeavesJoinedColumnsAlone)
{
    Dataset ds(d, read, QStringLiteral("ITEM"));
    // ORG_NAME comes from the joined table and is no column of ITEM, so the generated statements
    // must leave it out.
    ds.setSelectSql(QStringLiteral("select A.*, B.NAME as ORG_NAME from ITEM A left join ORG B "
                                   "on A.ID_RAION=B.ID_RAION and A.ORG=B.UNI order by A.COD"));
    ds.setUpdateTable(QStringLiteral("ITEM"), {QStringLiteral("ID_RAION"), QStringLiteral("COD")}, &write);
    ds.open();
    EXPECT_EQ(ds.field("ORG_NAME").asString(), QStringLiteral("Альфа"));
    ds.edit();
    ds.field("TXT") = QStringLiteral("изменено");
    ds.field("COD") = 7; // the key itself may change: the old key finds the row
    ds.post();
    EXPECT_FALSE(write.active());
    ds.append();
    ds.field("ID_RAION") = 1;
    ds.field("COD") = 8;
    ds.field("ORG") = 2;
    ds.post();
    ds.refresh();
    QStringList got;
    for (ds.first(); !ds.eof(); ds.next())
        got << ds.field("COD").asString() + ":" + ds.field("TXT").asString() + ":" + ds.field("ORG_NAME").asString();
    // Ordered by COD, the row changed from 1 to 7 now follows 3. The appended row has a null TXT,
    // which reads as empty text, and gets its ORG_NAME only from this new reading of the join.
    EXPECT_EQ(got, (QStringList{"2:a2:Альфа", "3:b1:Бета", "7:изменено:Альфа", "8::Бета"}));
    ds.locate(QStringLiteral("COD"), 3);
    ds.remove();
    EXPECT_EQ(ds.recordCount(), 3);
}

TEST(DatasetConvert, TypedTextConversion)
{
    struct Case {
        FieldType t;
        QString in;
        QVariant out;
    };
    // Blanks and no-break spaces may separate groups of three digits, and those around a number
    // are ignored, while a text field keeps its blanks. An empty date becomes an invalid QVariant,
    // not an error. The BigInt case is the least 64-bit value, which has no positive counterpart
    // to be read through.
    const Case cases[] = {
        {FieldType::Date, "31.12.2026", QDate(2026, 12, 31)},
        {FieldType::Date, "1.2.2026", QDate(2026, 2, 1)},
        {FieldType::Date, "", QVariant()},
        {FieldType::Integer, " 42 ", 42},
        {FieldType::Integer, "1 234", 1234},
        {FieldType::Integer, "-1\u00a0234", -1234},
        {FieldType::BigInt, "-9 223 372 036 854 775 808", QVariant(std::numeric_limits<qint64>::min())},
        {FieldType::Decimal, "1 000,05", QVariant::fromValue(Decimal(100005, 2))},
        {FieldType::Text, "  a ", QStringLiteral("  a ")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Dataset::convertTo(c.t, c.in, "F"), c.out) << c.in.toStdString();
    EXPECT_THROW(Dataset::convertTo(FieldType::Date, QStringLiteral("32.13.2026"), "F"), Error);
    EXPECT_THROW(Dataset::convertTo(FieldType::Integer, QStringLiteral("12a"), "F"), Error);
    // A fraction is refused for an integer field, not cut off: "1 234,5" must not quietly become
    // 1234.
    EXPECT_THROW(Dataset::convertTo(FieldType::Integer, QStringLiteral("1 234,5"), "F"), Error);
    EXPECT_THROW(Dataset::convertTo(FieldType::Integer, QStringLiteral("12,3 4"), "F"), Error);
}

} // namespace
