// Writes that belong together: the write unit, and the rules that keep every
// write out of the reading transaction and committed at once.
#include "platform/db/dataset.h"
#include "platform/db/writeunit.h"
#include "tests/support/testdb.h"

#include <gtest/gtest.h>
#include <stdexcept>

using namespace db;

namespace {

class WriteUnitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        tdb.exec({QStringLiteral("create table DOC (ID integer not null primary key, NAME varchar(50))"),
                  QStringLiteral("create table ITEM (ID integer not null primary key, DOC integer, TXT varchar(50))"),
                  QStringLiteral("insert into DOC values (1, 'первый')")});
        d.setParams(tdb.params());
        d.connect();
        docs = std::make_unique<Dataset>(d, read, QStringLiteral("DOC"));
        docs->setSelectSql(QStringLiteral("select * from DOC order by ID"));
        docs->setUpdateTable(QStringLiteral("DOC"), {QStringLiteral("ID")}, &write);
        items = std::make_unique<Dataset>(d, read, QStringLiteral("ITEM"));
        items->setSelectSql(QStringLiteral("select * from ITEM order by ID"));
        items->setUpdateTable(QStringLiteral("ITEM"), {QStringLiteral("ID")}, &write2);
        docs->open();
        items->open();
    }

    // What another workstation sees.
    qint64 seen(const QString& sql)
    {
        Database other(tdb.params());
        other.connect();
        Transaction t(other, ReadCommitted | RecVersion | ReadOnly);
        Statement q(other, t, sql);
        q.execute();
        const qint64 n = q.value(0).toLongLong();
        q.close();
        t.commit();
        return n;
    }
    qint64 docCount() { return seen(QStringLiteral("select count(*) from DOC")); }
    qint64 itemCount() { return seen(QStringLiteral("select count(*) from ITEM")); }

    void addDoc(int id)
    {
        docs->append();
        docs->field("ID") = id;
        docs->field("NAME") = QStringLiteral("док %1").arg(id);
        docs->post();
    }
    void addItem(int id, int doc)
    {
        items->append();
        items->field("ID") = id;
        items->field("DOC") = doc;
        items->post();
    }

    testing_support::TempDatabase tdb;
    Database d;
    Transaction read{d, ReadCommitted | RecVersion | ReadOnly};
    Transaction write{d, ReadCommitted | RecVersion | NoWait};
    Transaction write2{d, ReadCommitted | RecVersion | NoWait};
    std::unique_ptr<Dataset> docs, items;
};

// ---------------------------------------------------------------- refusals

TEST_F(WriteUnitTest, APostWithoutWriteTransactionIsRefusedAndNothingStored)
{
    struct Case {
        const char* what;
        Transaction* transaction;
    };
    for (const Case& c : {Case{"no transaction", nullptr}, Case{"the reading transaction", &read}}) {
        SCOPED_TRACE(c.what);
        docs->updateObject()->transaction = c.transaction;
        docs->edit();
        docs->field("NAME") = QStringLiteral("изменено");
        EXPECT_THROW(docs->post(), Error);
        EXPECT_EQ(docs->state(), DataSetState::Edit); // the edit is kept for the user
        docs->cancel();
        EXPECT_THROW(docs->remove(), Error);
        EXPECT_EQ(seen(QStringLiteral("select count(*) from DOC where NAME='первый'")), 1);
    }
}

TEST_F(WriteUnitTest, TheReadOnlyReadingTransactionRefusesAnyWrite)
{
    Statement st(d, read, QStringLiteral("update DOC set NAME='x' where ID=1"));
    EXPECT_THROW(st.execute(), Error);
    EXPECT_THROW(WriteUnit unit(read), Error);
    read.commit();
    EXPECT_EQ(seen(QStringLiteral("select count(*) from DOC where NAME='первый'")), 1);
}

TEST_F(WriteUnitTest, AUnitIsRefusedOnATransactionWithUncommittedWork)
{
    Statement st(d, write, QStringLiteral("insert into DOC values (7, 'забыто')"));
    st.execute();
    EXPECT_THROW(WriteUnit unit(write), Error);
    write.rollback();
    EXPECT_EQ(docCount(), 1);
}

TEST_F(WriteUnitTest, NothingElseEndsTheUnitsTransaction)
{
    WriteUnit unit(write, {docs.get()});
    addDoc(2);
    EXPECT_THROW(write.commit(), Error);
    EXPECT_THROW(write.rollback(), Error);
    EXPECT_THROW(write.commitRetaining(), Error);
    EXPECT_EQ(docCount(), 1);
    unit.commit();
    EXPECT_EQ(docCount(), 2);
}

// ---------------------------------------------------------------- one transaction

TEST_F(WriteUnitTest, TakenDatasetsWriteInOneTransactionAndGetTheirUpdateObjectsBack)
{
    {
        WriteUnit unit(write, {docs.get(), items.get()});
        EXPECT_EQ(items->updateObject()->transaction, &write);
        addDoc(2);
        addItem(1, 2);
        Statement extra(d, unit.transaction(), QStringLiteral("insert into ITEM values (2, 2, 'второй')"));
        extra.execute();
        // Nothing is visible before the commit ...
        EXPECT_EQ(docCount(), 1);
        EXPECT_EQ(itemCount(), 0);
        unit.commit();
        // ... and everything after it.
        EXPECT_EQ(docCount(), 2);
        EXPECT_EQ(itemCount(), 2);
        EXPECT_FALSE(write.active());
        // Ended: the update objects are their own again.
        EXPECT_EQ(items->updateObject()->transaction, &write2);
        EXPECT_TRUE(items->updateObject()->autoCommit);
        EXPECT_EQ(write.writeUnit(), nullptr);
    }
    // A later post commits at once, as before.
    addItem(3, 2);
    EXPECT_FALSE(write2.active());
    EXPECT_EQ(itemCount(), 3);
}

TEST_F(WriteUnitTest, AFailureMidwayKeepsNothingAndRestoresTheUpdateObjects)
{
    // The second write fails (a duplicate key) after the first succeeded.
    try {
        WriteUnit unit(write, {docs.get(), items.get()});
        addDoc(2);
        addItem(1, 2);
        Statement dup(d, unit.transaction(), QStringLiteral("insert into DOC values (1, 'дубль')"));
        dup.execute();
        unit.commit();
        FAIL() << "the duplicate was stored";
    } catch (const Error&) {
    }
    EXPECT_EQ(docCount(), 1);
    EXPECT_EQ(itemCount(), 0);
    EXPECT_FALSE(write.active());
    EXPECT_EQ(write.writeUnit(), nullptr);
    EXPECT_EQ(docs->updateObject()->transaction, &write);
    EXPECT_EQ(items->updateObject()->transaction, &write2);
    EXPECT_TRUE(docs->updateObject()->autoCommit);
    EXPECT_TRUE(items->updateObject()->autoCommit);

    // Any exception, not only a database one, rolls back.
    try {
        WriteUnit unit(write, {docs.get()});
        addDoc(3);
        throw std::runtime_error("stop");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(docCount(), 1);
}

TEST_F(WriteUnitTest, ADatasetNotTakenButWritingIntoTheUnitsTransactionJoinsIt)
{
    {
        WriteUnit unit(write, {items.get()});
        addDoc(2); // DOC's own update object names the same transaction: not committed now
        EXPECT_EQ(docCount(), 1);
        EXPECT_TRUE(docs->updateObject()->autoCommit);
        EXPECT_TRUE(write.active());
    }
    // Ended without commit: its write goes too.
    EXPECT_EQ(docCount(), 1);
    EXPECT_FALSE(write.active());
}

TEST_F(WriteUnitTest, ADatasetOfAnotherDatabaseCannotBeTaken)
{
    testing_support::TempDatabase otherDb(QStringLiteral("other"));
    otherDb.exec({QStringLiteral("create table DOC (ID integer not null primary key, NAME varchar(50))")});
    Database other(otherDb.params());
    other.connect();
    Transaction otherRead(other, ReadCommitted | RecVersion | ReadOnly);
    Transaction otherWrite(other);
    Dataset foreign(other, otherRead, QStringLiteral("FOREIGN"));
    foreign.setSelectSql(QStringLiteral("select * from DOC"));
    foreign.setUpdateTable(QStringLiteral("DOC"), {QStringLiteral("ID")}, &otherWrite);
    EXPECT_THROW(WriteUnit unit(write, {docs.get(), &foreign}), Error);
    // The refused unit left nothing behind.
    EXPECT_EQ(write.writeUnit(), nullptr);
    EXPECT_EQ(docs->updateObject()->transaction, &write);
    EXPECT_TRUE(docs->updateObject()->autoCommit);
}

TEST_F(WriteUnitTest, ATransactionEndedUnderTheUnitMakesItsCommitFail)
{
    WriteUnit outer(write, {docs.get()});
    addDoc(2);
    WriteUnit inner(write);
    write.forceEnd(); // as a disconnect does
    EXPECT_THROW(inner.commit(), Error);
    EXPECT_THROW(outer.commit(), Error);
    EXPECT_EQ(docCount(), 1);
}

// ---------------------------------------------------------------- nesting

TEST_F(WriteUnitTest, AnInnerUnitJoinsAndNeverCommitsTheOuterWorkEarly)
{
    WriteUnit outer(write, {docs.get()});
    addDoc(2);
    {
        WriteUnit inner(write, {items.get()});
        EXPECT_TRUE(inner.joined());
        addItem(1, 2);
        inner.commit();
        EXPECT_EQ(items->updateObject()->transaction, &write2); // its own again
        EXPECT_EQ(write.writeUnit(), &outer);
    }
    EXPECT_EQ(docCount(), 1);
    EXPECT_EQ(itemCount(), 0);
    EXPECT_TRUE(write.active());
    EXPECT_FALSE(docs->updateObject()->autoCommit); // still the outer unit's
    outer.commit();
    EXPECT_EQ(docCount(), 2);
    EXPECT_EQ(itemCount(), 1);
    EXPECT_EQ(items->updateObject()->transaction, &write2);
}

TEST_F(WriteUnitTest, AFailedInnerUnitSpoilsTheOuterOne)
{
    WriteUnit outer(write, {docs.get()});
    addDoc(2);
    try {
        WriteUnit inner(write, {items.get()});
        addItem(1, 2);
        throw Error(QStringLiteral("сбой"));
    } catch (const Error&) {
    }
    // The outer unit may not store half of the work.
    EXPECT_THROW(outer.commit(), Error);
    EXPECT_EQ(docCount(), 1);
    EXPECT_EQ(itemCount(), 0);
}

TEST_F(WriteUnitTest, TheOuterUnitCannotCommitWhileAnInnerOneIsOpen)
{
    WriteUnit outer(write, {docs.get()});
    addDoc(2);
    WriteUnit inner(write);
    EXPECT_THROW(outer.commit(), Error);
    EXPECT_EQ(docCount(), 1);
    inner.commit();
    outer.commit();
    EXPECT_EQ(docCount(), 2);
}

// ---------------------------------------------------------------- refused saves

// A save refused inside a unit (here a new item of a document nobody
// stored, in an inner unit) rolls the whole work back before the user is
// asked: nothing the unit wrote stays locked while the question is up, its
// rows show what is stored, and no unit of it can commit afterwards.
TEST_F(WriteUnitTest, ASaveRefusedInsideAUnitRollsItBackBeforeTheUserIsAsked)
{
    d.addOwner(QStringLiteral("ITEM"),
               {.table = QStringLiteral("DOC"),
                .ownerColumns = {QStringLiteral("ID")},
                .itemColumns = {QStringLiteral("DOC")},
                .goneText = QStringLiteral("Документ удалил другой пользователь. Запись не сохранена."),
                .onDelete = Database::OnOwnerDelete::Removed});
    WriteUnit outer(write, {docs.get()});
    docs->edit();
    docs->field("NAME") = QStringLiteral("изменён");
    docs->post();
    bool asked = false, stillActive = true, storedElsewhere = false;
    QString shown, failure;
    d.askReloadOnConflict = [&](const ConflictError& e) {
        asked = e.newRow();
        stillActive = write.active();
        shown = docs->field("NAME").asString();
        // Another workstation saves the document the unit had changed.
        try {
            Database other(tdb.params());
            other.connect();
            Transaction t(other, ReadCommitted | RecVersion | NoWait);
            Statement st(other, t, QStringLiteral("update DOC set NAME='другой' where ID=1"));
            st.execute();
            t.commit();
            storedElsewhere = true;
        } catch (const Error& err) {
            failure = err.message();
        }
        return true;
    };
    {
        WriteUnit inner(write, {items.get()});
        EXPECT_THROW(addItem(1, 7), Abort);
    }
    d.askReloadOnConflict = nullptr;
    EXPECT_TRUE(asked);
    EXPECT_FALSE(stillActive);
    EXPECT_TRUE(storedElsewhere) << failure.toStdString();
    // The document the unit had written is edited again as it was typed.
    EXPECT_EQ(shown, QStringLiteral("изменён"));
    EXPECT_EQ(docs->state(), DataSetState::Edit);
    EXPECT_EQ(docs->oldValue(QStringLiteral("NAME")).toString(), QStringLiteral("первый"));
    EXPECT_FALSE(items->editing());
    EXPECT_EQ(items->recordCount(), 0);
    EXPECT_THROW(outer.commit(), Error);
    EXPECT_EQ(seen(QStringLiteral("select count(*) from DOC where ID=1 and NAME='другой'")), 1);
    EXPECT_EQ(itemCount(), 0);
}

// A unit that fails on a later write leaves each row it wrote as the user
// typed it, still being edited (a new row still new, a row posted twice with
// its last edit), over what is stored; saved again, everything is stored.
TEST_F(WriteUnitTest, ARolledBackUnitLeavesItsRowsAsTypedAndTheNextSaveStoresThemAll)
{
    {
        WriteUnit unit(write, {docs.get(), items.get()});
        docs->edit();
        docs->field("NAME") = QStringLiteral("мой текст");
        docs->post();
        addItem(1, 1);
        items->edit();
        items->field("TXT") = QStringLiteral("второй вариант");
        items->post();
        Statement dup(d, unit.transaction(), QStringLiteral("insert into DOC values (1, 'дубль')"));
        EXPECT_THROW(dup.execute(), Error);
        // Leaves without commit.
    }
    EXPECT_EQ(seen(QStringLiteral("select count(*) from DOC where ID=1 and NAME='первый'")), 1);
    EXPECT_EQ(itemCount(), 0);

    EXPECT_EQ(docs->state(), DataSetState::Edit);
    EXPECT_EQ(docs->field("NAME").asString(), QStringLiteral("мой текст"));
    EXPECT_EQ(docs->oldValue(QStringLiteral("NAME")).toString(), QStringLiteral("первый"));
    EXPECT_TRUE(docs->modified());
    EXPECT_EQ(items->state(), DataSetState::Insert);
    EXPECT_EQ(items->recordCount(), 1);
    EXPECT_EQ(items->field("DOC").asInt(), 1);
    EXPECT_EQ(items->field("TXT").asString(), QStringLiteral("второй вариант"));

    docs->field("NAME") = QStringLiteral("мой текст, дописан");
    {
        WriteUnit unit(write, {docs.get(), items.get()});
        docs->post();
        items->post();
        unit.commit();
    }
    EXPECT_FALSE(docs->editing());
    EXPECT_FALSE(items->editing());
    EXPECT_EQ(seen(QStringLiteral("select count(*) from DOC where ID=1 and NAME='мой текст, дописан'")), 1);
    EXPECT_EQ(seen(QStringLiteral("select count(*) from ITEM where ID=1 and DOC=1 and TXT='второй вариант'")), 1);
}

} // namespace
