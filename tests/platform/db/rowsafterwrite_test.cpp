// What a window's row buffer shows after a write: the stored row, whether the
// write ran alone or inside a unit, in every dataset that shows the row; only
// the columns a user changed are written, and a change another connection made
// to the same column meanwhile is refused rather than overwritten.
#include "platform/db/dataset.h"
#include "platform/db/writeunit.h"
#include "tests/support/testserver.h"
#include "tests/support/testdb.h"

#include <QDir>
#include <QFile>
#include <QUuid>
#include <gtest/gtest.h>
#include <optional>

using namespace db;

namespace {

class RowsAfterWriteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        tdb.exec({QStringLiteral("create table CARD (ID integer not null primary key, NOM varchar(20), "
                                 "NOTE varchar(50), PHONE varchar(20), SUMMA numeric(15,2), STAMP integer, "
                                 "WHO varchar(30))"),
                  QStringLiteral("create table DOC (ID integer not null primary key, NAME varchar(20))"),
                  QStringLiteral("create table ITEM (ID integer not null primary key, DOC_ID integer, TXT varchar(50))"),
                  QStringLiteral("create table OBJ (ID integer not null primary key, NUM varchar(10))"),
                  QStringLiteral("create table REC (ID integer not null primary key, NUM varchar(10), TXT varchar(50))"),
                  QStringLiteral("insert into OBJ (ID, NUM) values (1, 'A-1')"),
                  QStringLiteral("insert into OBJ (ID, NUM) values (2, 'C-3')"),
                  QStringLiteral("insert into DOC (ID, NAME) values (1, 'первый')"),
                  QStringLiteral("insert into DOC (ID, NAME) values (2, 'второй')"),
                  // The database sets a column of its own on every write, as the real tables' triggers do.
                  QStringLiteral("create trigger CARD_BU for CARD before insert or update as begin "
                                 "new.STAMP = coalesce(old.STAMP, 0) + 1; end"),
                  QStringLiteral("insert into CARD (ID, NOM, NOTE, PHONE) values (1, '1-1', 'первая', '111')")});
        d.setParams(tdb.params());
        d.connect();
        card = make(QStringLiteral("CARD"));
        list = make(QStringLiteral("LIST"));
        card->open();
        list->open();
    }

    std::unique_ptr<Dataset> make(const QString& name, Database* on = nullptr, Transaction* r = nullptr,
                                  Transaction* w = nullptr)
    {
        auto ds = std::make_unique<Dataset>(on ? *on : d, r ? *r : read, name);
        ds->setSelectSql(QStringLiteral("select * from CARD order by ID"));
        ds->setUpdateTable(QStringLiteral("CARD"), {QStringLiteral("ID")}, w ? w : &write);
        return ds;
    }

    QVariant stored(const QString& column, int id = 1)
    {
        Database other(tdb.params());
        other.connect();
        Transaction t(other, ReadCommitted | RecVersion | ReadOnly);
        Statement q(other, t, QStringLiteral("select ") + column + QStringLiteral(" from CARD where ID = :ID"));
        q.setParam(QStringLiteral("ID"), id);
        q.execute();
        const QVariant v = q.eof() ? QVariant() : q.value(0);
        q.close();
        t.commit();
        return v;
    }

    testing_support::TempDatabase tdb;
    Database d;
    Transaction read{d, ReadCommitted | RecVersion | ReadOnly};
    Transaction write{d, ReadCommitted | RecVersion | Wait};
    std::unique_ptr<Dataset> card, list;
};

// A number drawn inside a unit, a second save of another field, a reopen:
// the number stays everywhere.
TEST_F(RowsAfterWriteTest, ARowPostedInsideAUnitShowsTheStoredValuesAndASecondSaveKeepsThem)
{
    {
        WriteUnit unit(write, {card.get()});
        card->edit();
        card->field("NOM") = QStringLiteral("5-99");
        card->post();
        // Read back through the unit: the trigger's column is there before the commit.
        EXPECT_EQ(card->field("NOM").asString(), QStringLiteral("5-99"));
        EXPECT_EQ(card->field("STAMP").asInt(), 2);
        unit.commit();
    }
    EXPECT_EQ(card->field("NOM").asString(), QStringLiteral("5-99"));
    EXPECT_EQ(list->field("NOM").asString(), QStringLiteral("5-99")) << "another dataset on the row";
    EXPECT_EQ(list->field("STAMP").asInt(), 2);

    card->edit();
    card->field("NOTE") = QStringLiteral("вторая");
    card->post();
    EXPECT_EQ(stored(QStringLiteral("NOM")).toString(), QStringLiteral("5-99"));
    EXPECT_EQ(stored(QStringLiteral("NOTE")).toString(), QStringLiteral("вторая"));
    EXPECT_EQ(list->field("NOTE").asString(), QStringLiteral("вторая"));
    EXPECT_EQ(list->field("STAMP").asInt(), 3);

    card->close();
    card->open();
    EXPECT_EQ(card->field("NOM").asString(), QStringLiteral("5-99"));
    EXPECT_EQ(card->field("NOTE").asString(), QStringLiteral("вторая"));
}

// A unit that rolls back leaves every buffer it touched as it was, but for
// the row the user stands on: the other edited row's values, a deleted row
// back, and the new row still being typed.
TEST_F(RowsAfterWriteTest, AUnitThatRollsBackPutsEveryBufferBack)
{
    card->append();
    card->field("ID") = 2;
    card->field("NOM") = QStringLiteral("2-2");
    card->post();
    list->refresh();
    ASSERT_EQ(list->recordCount(), 2);

    {
        WriteUnit unit(write, {card.get(), list.get()});
        card->first();
        card->edit();
        card->field("NOM") = QStringLiteral("изменён");
        card->post();
        card->append();
        card->field("ID") = 3;
        card->post();
        list->last();
        list->remove(); // row 2
        ASSERT_EQ(card->recordCount(), 3);
        ASSERT_EQ(list->recordCount(), 1);
        // Leaves without commit.
    }
    EXPECT_EQ(card->state(), DataSetState::Insert) << "the new row is still being typed";
    EXPECT_EQ(card->field("ID").asInt(), 3);
    EXPECT_FALSE(stored(QStringLiteral("ID"), 3).isValid()) << "the inserted row is not in the database";
    card->cancel();
    EXPECT_EQ(card->recordCount(), 2);
    card->first();
    EXPECT_EQ(card->field("NOM").asString(), QStringLiteral("1-1"));
    EXPECT_EQ(card->field("STAMP").asInt(), 1) << "the values as read before the unit";
    EXPECT_EQ(list->recordCount(), 2) << "the deleted row is back";
    list->last();
    EXPECT_EQ(list->field("ID").asInt(), 2);
    EXPECT_EQ(list->field("NOM").asString(), QStringLiteral("2-2"));

    // The buffers match the database: editing again writes over nothing stale.
    card->edit();
    card->field("NOTE") = QStringLiteral("после отката");
    card->post();
    EXPECT_EQ(stored(QStringLiteral("NOM")).toString(), QStringLiteral("1-1"));
    EXPECT_EQ(stored(QStringLiteral("NOTE")).toString(), QStringLiteral("после отката"));
}

// A row deleted through one dataset leaves every other one; a row changed
// through a joined unit shows in every dataset only once the outer unit commits.
TEST_F(RowsAfterWriteTest, OtherDatasetsFollowOnlyWhatWasCommitted)
{
    {
        WriteUnit outer(write, {card.get()});
        {
            WriteUnit inner(write, {card.get()});
            card->edit();
            card->field("PHONE") = QStringLiteral("222");
            card->post();
            inner.commit();
        }
        EXPECT_EQ(list->field("PHONE").asString(), QStringLiteral("111")) << "not committed yet";
        outer.commit();
    }
    EXPECT_EQ(list->field("PHONE").asString(), QStringLiteral("222"));

    card->remove();
    EXPECT_EQ(card->recordCount(), 0);
    EXPECT_EQ(list->recordCount(), 0);
    EXPECT_FALSE(stored(QStringLiteral("ID")).isValid());
}

// Two windows of one program edit one row: the later save keeps what the
// earlier one stored in the fields it did not touch, and is no conflict.
TEST_F(RowsAfterWriteTest, AnEditInAnotherWindowTakesWhatThisProgramStoredMeanwhile)
{
    list->edit();
    list->field("NOTE") = QStringLiteral("из списка");
    card->edit();
    card->field("PHONE") = QStringLiteral("777");
    card->field("NOM") = QStringLiteral("карта");
    card->post();
    EXPECT_EQ(list->field("PHONE").asString(), QStringLiteral("777")) << "an untouched field shows the stored value";
    list->field("NOM") = QStringLiteral("список");
    list->post();
    EXPECT_EQ(stored(QStringLiteral("PHONE")).toString(), QStringLiteral("777"));
    EXPECT_EQ(stored(QStringLiteral("NOTE")).toString(), QStringLiteral("из списка"));
    EXPECT_EQ(stored(QStringLiteral("NOM")).toString(), QStringLiteral("список")) << "the last save of one user wins";
    EXPECT_EQ(card->field("NOM").asString(), QStringLiteral("список"));
    EXPECT_EQ(card->field("NOTE").asString(), QStringLiteral("из списка"));
}

// Two workstations edit one row: different fields both survive; the same
// field is refused, named by its caption, and the first user's value stays;
// asked, the second user reloads the stored row; a row deleted meanwhile is
// said to be deleted and reloading drops it.
void saveOneRowFromTwoPlaces(Database& da, Database& db_, const std::function<QVariant(const QString&)>& stored)
{
    Transaction readA{da, ReadCommitted | RecVersion | ReadOnly}, writeA{da, ReadCommitted | RecVersion | Wait};
    Transaction readB{db_, ReadCommitted | RecVersion | ReadOnly}, writeB{db_, ReadCommitted | RecVersion | Wait};
    auto make = [](Database& d, Transaction& r, Transaction& w, const char* name) {
        auto ds = std::make_unique<Dataset>(d, r, QString::fromLatin1(name));
        ds->setSelectSql(QStringLiteral("select * from CARD order by ID"));
        ds->setUpdateTable(QStringLiteral("CARD"), {QStringLiteral("ID")}, &w);
        ds->open();
        return ds;
    };
    auto a = make(da, readA, writeA, "A");
    auto b = make(db_, readB, writeB, "B");

    a->edit();
    b->edit();
    a->field("PHONE") = QStringLiteral("333");
    a->post();
    b->field("NOTE") = QStringLiteral("от Б");
    b->post();
    EXPECT_EQ(stored(QStringLiteral("PHONE")).toString(), QStringLiteral("333"));
    EXPECT_EQ(stored(QStringLiteral("NOTE")).toString(), QStringLiteral("от Б"));
    EXPECT_EQ(b->field("PHONE").asString(), QStringLiteral("333")) << "B's row is read again after its save";

    a->edit();
    b->edit();
    a->field("PHONE") = QStringLiteral("444");
    a->post();
    b->setFieldCaption(QStringLiteral("PHONE"), QStringLiteral("Телефон"));
    b->field("PHONE") = QStringLiteral("555");
    try {
        b->post();
        ADD_FAILURE() << "the second save of one field was taken";
    } catch (const ConflictError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("«Телефон»"))) << e.message().toStdString();
        EXPECT_FALSE(e.deleted());
    }
    EXPECT_EQ(b->state(), DataSetState::Edit) << "the edit is kept for the user to decide";
    EXPECT_EQ(stored(QStringLiteral("PHONE")).toString(), QStringLiteral("444"));

    bool asked = false;
    db_.askReloadOnConflict = [&](const ConflictError&) { return asked = true; };
    EXPECT_THROW(b->post(), Abort);
    EXPECT_TRUE(asked);
    EXPECT_EQ(b->state(), DataSetState::Browse);
    EXPECT_EQ(b->field("PHONE").asString(), QStringLiteral("444"));

    b->edit();
    b->field("NOTE") = QStringLiteral("поздно");
    a->remove();
    std::optional<bool> deleted;
    db_.askReloadOnConflict = [&](const ConflictError& e) {
        deleted = e.deleted();
        return true;
    };
    EXPECT_THROW(b->post(), Abort);
    ASSERT_TRUE(deleted.has_value());
    EXPECT_TRUE(*deleted);
    EXPECT_EQ(b->recordCount(), 0);
    EXPECT_FALSE(stored(QStringLiteral("ID")).isValid()) << "nothing brought the deleted row back";
    db_.askReloadOnConflict = nullptr;
}

TEST_F(RowsAfterWriteTest, ConcurrentSavesOfOneRowNeverOverwriteSilently)
{
    Database other(tdb.params());
    other.connect();
    saveOneRowFromTwoPlaces(d, other, [this](const QString& c) { return stored(c); });
}

// The same through a server, as two workstations of a department work.
TEST_F(RowsAfterWriteTest, ConcurrentSavesThroughAServer)
{
    const testing_support::TestServer served = testing_support::testServer();
    KESTOR_NEED_TEST_SERVER(served);
    const QString server = served.address;
    const QString serverDir = served.dir;
    card->close();
    list->close();
    d.disconnect();
    const QString file =
        QDir(serverDir).filePath(QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(".fdb"));
    ASSERT_TRUE(QFile::copy(tdb.path(), file));
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup);
    ConnectParams p = tdb.params();
    p.path = server + QLatin1Char(':') + file;
    {
        Database a(p), b(p), look(p);
        a.connect();
        b.connect();
        look.connect();
        saveOneRowFromTwoPlaces(a, b, [&](const QString& column) {
            Transaction t(look, ReadCommitted | RecVersion | ReadOnly);
            Statement q(look, t, QStringLiteral("select ") + column + QStringLiteral(" from CARD where ID = 1"));
            q.execute();
            const QVariant v = q.eof() ? QVariant() : q.value(0);
            q.close();
            t.commit();
            return v;
        });
    }
    QFile::remove(file);
}

// The program's own stamp of who corrected a row is written with every save:
// declared so, another user's stamp is no change of his, and two users'
// different fields are both kept with the later stamp; the same visible field
// is still refused, named alone.
TEST_F(RowsAfterWriteTest, AStampWrittenWithEverySaveNeverRefusesASave)
{
    Database other(tdb.params());
    other.connect();
    Transaction readB{other, ReadCommitted | RecVersion | ReadOnly}, writeB{other, ReadCommitted | RecVersion | Wait};
    auto b = make(QStringLiteral("B"), &other, &readB, &writeB);
    b->open();
    b->setFieldCaption(QStringLiteral("PHONE"), QStringLiteral("Телефон"));
    auto save = [](Dataset& ds, const char* field, const QString& value, const QString& who) {
        ds.edit();
        ds.field(QString::fromLatin1(field)) = value;
        ds.field("WHO") = who;
    };
    // Undeclared, the stamps alone refuse the second save.
    save(*card, "PHONE", QStringLiteral("201"), QStringLiteral("Петров"));
    save(*b, "NOTE", QStringLiteral("от Сидорова"), QStringLiteral("Сидоров"));
    card->post();
    EXPECT_THROW(b->post(), ConflictError);
    b->cancel();
    b->refreshRecord();

    d.addStampColumn(QStringLiteral("CARD"), QStringLiteral("WHO"));
    other.addStampColumn(QStringLiteral("card"), QStringLiteral("who"));
    save(*card, "PHONE", QStringLiteral("202"), QStringLiteral("Петров"));
    save(*b, "NOTE", QStringLiteral("от Сидорова"), QStringLiteral("Сидоров"));
    card->post();
    b->post();
    EXPECT_EQ(stored(QStringLiteral("PHONE")).toString(), QStringLiteral("202"));
    EXPECT_EQ(stored(QStringLiteral("NOTE")).toString(), QStringLiteral("от Сидорова"));
    EXPECT_EQ(stored(QStringLiteral("WHO")).toString(), QStringLiteral("Сидоров")) << "the later save's stamp";

    save(*card, "PHONE", QStringLiteral("203"), QStringLiteral("Петров"));
    save(*b, "PHONE", QStringLiteral("204"), QStringLiteral("Сидоров"));
    card->post();
    try {
        b->post();
        ADD_FAILURE() << "the second save of one field was taken";
    } catch (const ConflictError& e) {
        EXPECT_EQ(e.fields(), std::vector<QString>{QStringLiteral("Телефон")});
    }
    b->cancel();
    EXPECT_EQ(stored(QStringLiteral("PHONE")).toString(), QStringLiteral("203"));
    EXPECT_EQ(stored(QStringLiteral("WHO")).toString(), QStringLiteral("Петров"));
}

// An item is written only while its document is stored, checked and held in
// the item's own write: a document deleted meanwhile refuses a new item and a
// change of a shown one, and a deletion not yet committed cannot slip between
// the check and the write.
TEST_F(RowsAfterWriteTest, AnItemOfADocumentAnotherUserDeletedIsRefused)
{
    d.addOwner(QStringLiteral("ITEM"), Database::Owner{.table = QStringLiteral("DOC"),
                                                       .ownerColumns = {QStringLiteral("ID")},
                                                       .itemColumns = {QStringLiteral("DOC_ID")},
                                                       .checked = Database::Checked::EveryWrite,
                                                       .onDelete = Database::OnOwnerDelete::Removed});
    Transaction noWait{d, ReadCommitted | RecVersion | NoWait};
    Dataset items(d, read, QStringLiteral("ITEMS"));
    items.setSelectSql(QStringLiteral("select * from ITEM order by ID"));
    items.setUpdateTable(QStringLiteral("ITEM"), {QStringLiteral("ID")}, &noWait);
    items.open();
    auto add = [&](int id, int doc) {
        items.append();
        items.field("ID") = id;
        items.field("DOC_ID") = doc;
        items.field("TXT") = QStringLiteral("пункт %1").arg(id);
        items.post();
    };
    const auto itemCount = [this] {
        Database look(tdb.params());
        look.connect();
        Transaction t(look, ReadCommitted | RecVersion | ReadOnly);
        Statement q(look, t, QStringLiteral("select count(*) from ITEM where DOC_ID = 1"));
        q.execute();
        const qint64 n = q.value(0).toLongLong();
        q.close();
        t.commit();
        return n;
    };
    add(1, 1);

    Database other(tdb.params());
    other.connect();
    {
        Transaction t(other, ReadCommitted | RecVersion | NoWait);
        for (const char* sql : {"delete from ITEM where DOC_ID = 1", "delete from DOC where ID = 1"}) {
            Statement st(other, t, QString::fromLatin1(sql));
            st.execute();
        }
        // Being deleted: the new item cannot be written.
        EXPECT_THROW(add(2, 1), Error);
        items.cancel();
        t.commit();
    }
    for (bool newItem : {true, false}) {
        SCOPED_TRACE(newItem ? "new item" : "changed item");
        try {
            if (newItem) {
                add(3, 1);
            } else {
                ASSERT_TRUE(items.locate(QStringLiteral("ID"), 1));
                items.edit();
                items.field("TXT") = QStringLiteral("исправлено");
                items.post();
            }
            ADD_FAILURE() << "an item of a deleted document was written";
        } catch (const ConflictError& e) {
            EXPECT_TRUE(e.deleted());
            EXPECT_EQ(e.newRow(), newItem);
            EXPECT_TRUE(e.message().startsWith(newItem ? QStringLiteral("То, к чему относится новая запись, удалил")
                                                       : QStringLiteral("Запись, которую вы изменяете, удалил")))
                << e.message().toStdString();
        }
        items.cancel();
    }
    EXPECT_EQ(itemCount(), 0);
    add(4, 2); // a document still stored takes its items
    EXPECT_EQ(items.field("DOC_ID").asInt(), 2);
}

// Rows owned only when they are added: a new row is written only while its
// owner is stored (checked in its own write, through a window or a statement
// of its own), told in the owner's own words with nothing to load, and the
// window's new row goes; a stored row keeps its owner as it is, and a row
// naming no owner belongs to none.
TEST_F(RowsAfterWriteTest, ANewRowOfAnOwnerAnotherUserDeletedIsRefusedInItsOwnWords)
{
    const QString gone = QStringLiteral("Документ удалил другой пользователь. Запись не сохранена.");
    d.addOwner(QStringLiteral("ITEM"), Database::Owner{.table = QStringLiteral("DOC"),
                                                       .ownerColumns = {QStringLiteral("ID")},
                                                       .itemColumns = {QStringLiteral("DOC_ID")},
                                                       .checked = Database::Checked::NewRowsOnly,
                                                       .goneText = gone,
                                                       .onDelete = Database::OnOwnerDelete::Refuses,
                                                       .label = QStringLiteral("Записей:")});
    Dataset docs(d, read, QStringLiteral("DOCS"));
    docs.setSelectSql(QStringLiteral("select * from ITEM order by ID"));
    docs.setUpdateTable(QStringLiteral("ITEM"), {QStringLiteral("ID")}, &write);
    docs.open();
    auto add = [&](int id, const QVariant& doc) {
        docs.append();
        docs.field("ID") = id;
        docs.field("DOC_ID") = doc;
        docs.field("TXT") = QStringLiteral("запись %1").arg(id);
        docs.post();
    };
    add(1, 1);
    {
        Database other(tdb.params());
        other.connect();
        Transaction t(other, ReadCommitted | RecVersion | NoWait);
        Statement st(other, t, QStringLiteral("delete from DOC where ID = 1"));
        st.execute();
        t.commit();
    }
    try {
        add(2, 1);
        ADD_FAILURE() << "a row of a deleted owner was written";
    } catch (const ConflictError& e) {
        EXPECT_TRUE(e.newRow());
        EXPECT_EQ(e.message(), gone);
    }
    docs.cancel();
    // The same for a statement of its own.
    EXPECT_THROW(inTransaction(d, ReadCommitted | RecVersion | Wait,
                               [&](Transaction& t) {
                                   d.checkOwnerStored(t, QStringLiteral("ITEM"), true, {{QStringLiteral("DOC_ID"), 1}});
                               }),
                 ConflictError);
    // A window is told, and its new row goes: nothing of it is stored to load.
    QStringList told;
    d.askReloadOnConflict = [&](const ConflictError& e) {
        told << e.message() + (e.newRow() ? QStringLiteral(" (новая)") : QString());
        return e.newRow();
    };
    EXPECT_THROW(add(3, 1), Abort);
    EXPECT_EQ(told, QStringList{gone + QStringLiteral(" (новая)")});
    EXPECT_FALSE(docs.editing());
    EXPECT_EQ(docs.recordCount(), 1);

    // The stored row is changed as before; one of no owner is added.
    ASSERT_TRUE(docs.locate(QStringLiteral("ID"), 1));
    docs.edit();
    docs.field("TXT") = QStringLiteral("исправлено");
    docs.post();
    add(4, QVariant());
    add(5, 2);
    EXPECT_EQ(told.size(), 1);
    Transaction look(d, ReadCommitted | RecVersion | ReadOnly);
    Statement q(d, look, QStringLiteral("select list(ID || ':' || TXT, ' ') from (select ID, TXT from ITEM order by ID)"));
    q.execute();
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("1:исправлено 4:запись 4 5:запись 5"));
    q.close();
    look.commit();
}

// A new row of an object another user gave a new number (its key stays) is
// refused saying so, not as one of a deleted object: the row stays as typed,
// naming the object by its number now, and its next save stores it. One of
// an object another user deleted goes as before.
TEST_F(RowsAfterWriteTest, ANewRowOfAnOwnerAnotherUserRenumberedKeepsItsEditWithTheNumberNow)
{
    const QString gone = QStringLiteral("Объект удалил другой пользователь. Запись не сохранена.");
    d.addOwner(QStringLiteral("REC"), Database::Owner{.table = QStringLiteral("OBJ"),
                                                      .ownerColumns = {QStringLiteral("NUM")},
                                                      .itemColumns = {QStringLiteral("NUM")},
                                                      .checked = Database::Checked::NewRowsOnly,
                                                      .goneText = gone,
                                                      .onDelete = Database::OnOwnerDelete::Refuses,
                                                      .label = QStringLiteral("Записей:")});
    d.addRenumbering({.table = QStringLiteral("OBJ"),
                      .numberColumns = {QStringLiteral("NUM")},
                      .keyColumns = {QStringLiteral("ID")},
                      .text = QStringLiteral("Номер объекта изменил другой пользователь: теперь он %1.")});
    // The objects as this program shows them, and their records.
    Dataset objects(d, read, QStringLiteral("OBJECTS"));
    objects.setSelectSql(QStringLiteral("select * from OBJ order by ID"));
    objects.open();
    Dataset recs(d, read, QStringLiteral("RECS"));
    recs.setSelectSql(QStringLiteral("select * from REC order by ID"));
    recs.setUpdateTable(QStringLiteral("REC"), {QStringLiteral("ID")}, &write);
    recs.open();
    QStringList asked;
    d.askReloadOnConflict = [&](const ConflictError& e) {
        asked << e.message();
        return true;
    };
    const auto elsewhere = [&](const QString& sql) {
        Database other(tdb.params());
        other.connect();
        Transaction t(other, ReadCommitted | RecVersion | NoWait);
        Statement st(other, t, sql);
        st.execute();
        t.commit();
    };
    const auto storedRecs = [&] {
        Transaction look(d, ReadCommitted | RecVersion | ReadOnly);
        Statement q(d, look, QStringLiteral("select list(ID || ':' || NUM || ':' || TXT, ' ') from "
                                            "(select ID, NUM, TXT from REC order by ID)"));
        q.execute();
        const QString v = q.value(0).toString();
        q.close();
        look.commit();
        return v;
    };

    recs.append();
    recs.field("ID") = 1;
    recs.field("NUM") = QStringLiteral("A-1");
    recs.field("TXT") = QStringLiteral("набрано");
    elsewhere(QStringLiteral("update OBJ set NUM='B-2' where ID=1"));
    try {
        recs.post();
        ADD_FAILURE() << "a row naming the old number was written";
    } catch (const OwnerRenumbered& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Номер объекта изменил другой пользователь: теперь он B-2."));
    }
    EXPECT_TRUE(asked.isEmpty()) << asked.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(recs.state(), DataSetState::Insert);
    EXPECT_EQ(recs.field("NUM").asString(), QStringLiteral("B-2"));
    EXPECT_EQ(recs.field("TXT").asString(), QStringLiteral("набрано"));
    EXPECT_TRUE(storedRecs().isEmpty());
    recs.field("TXT") = QStringLiteral("набрано и дописано");
    recs.post();
    EXPECT_EQ(storedRecs(), QStringLiteral("1:B-2:набрано и дописано"));

    recs.append();
    recs.field("ID") = 2;
    recs.field("NUM") = QStringLiteral("C-3");
    recs.field("TXT") = QStringLiteral("удалённому");
    elsewhere(QStringLiteral("delete from OBJ where ID=2"));
    EXPECT_THROW(recs.post(), Abort);
    EXPECT_EQ(asked, QStringList{gone});
    EXPECT_FALSE(recs.editing());
    EXPECT_EQ(storedRecs(), QStringLiteral("1:B-2:набрано и дописано"));
    d.askReloadOnConflict = nullptr;
}

// Typed amounts with more places than the column holds are refused, never rounded.
TEST_F(RowsAfterWriteTest, ATypedAmountWithMorePlacesThanTheColumnIsRefused)
{
    struct Case {
        const char* typed;
        bool taken;
        const char* shown;
    };
    card->edit();
    card->setFieldCaption(QStringLiteral("SUMMA"), QStringLiteral("Сумма"));
    for (const Case& c : {Case{"12,345", false, ""}, Case{"0,005", false, ""}, Case{"12,340", true, "12,34"},
                          Case{"7", true, "7,00"}, Case{"1 000,5", true, "1000,50"}}) {
        SCOPED_TRACE(c.typed);
        card->field("SUMMA").clear();
        if (c.taken) {
            card->field("SUMMA") = QString::fromUtf8(c.typed);
            EXPECT_EQ(card->field("SUMMA").asDecimal().rescaled(2).toString(QLatin1Char(',')), QString::fromUtf8(c.shown));
        } else {
            try {
                card->field("SUMMA") = QString::fromUtf8(c.typed);
                FAIL() << "rounded instead of refused";
            } catch (const Error& e) {
                EXPECT_TRUE(e.message().contains(QStringLiteral("Сумма"))) << e.message().toStdString();
                EXPECT_TRUE(e.message().contains(QStringLiteral("2"))) << e.message().toStdString();
            }
            EXPECT_TRUE(card->field("SUMMA").isNull());
        }
    }
    // A computed amount is the program's own and keeps its rounding rule.
    card->field("SUMMA") = QVariant::fromValue(Decimal(12345, 3));
    EXPECT_FALSE(card->field("SUMMA").isNull());
}

} // namespace
