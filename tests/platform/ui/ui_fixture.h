/*
 * Gives a window test a connected database with four ORG rows, a KIND list and an open dataset.
 * The dataset reads through one transaction while its UpdateSql statements write through another,
 * and stored() looks at a row through a third of its own. SetUp fills the tables before it
 * connects and swaps in the scripted messages last; TearDown hands the earlier interface back.
 */
#pragma once
// A small register in a temporary database with a dataset over it, and the
// scripted message interface installed for the test.
#include "platform/db/dataset.h"
#include "platform/ui/messages.h"
#include "tests/support/testdb.h"
#include "qt_print.h"
#include "typetext.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

class UiDbTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Row 1 is full, row 4 has only its key and name, and PASS is null in rows 2 and 4 but
        // empty in row 3.
        tdb.exec({QStringLiteral("create table ORG (ID integer not null primary key, NAME varchar(100), DAT date, "
                                 "SUMMA numeric(15,2), FLAG char(1), KIND integer, PASS varchar(20))"),
                  QStringLiteral("create table KIND (COD integer not null primary key, NAME varchar(50))"),
                  QStringLiteral("insert into KIND values (1, 'Школа')"),
                  QStringLiteral("insert into KIND values (2, 'Больница')"),
                  QStringLiteral("insert into KIND values (3, 'Склад')"),
                  QStringLiteral("insert into ORG values (1, 'Альфа', '2026-01-10', 10.50, 'Y', 2, 'secret')"),
                  QStringLiteral("insert into ORG values (2, 'Бета', null, 0.01, 'N', 1, null)"),
                  QStringLiteral("insert into ORG values (3, 'Гамма', '2026-03-01', null, null, 3, '')"),
                  QStringLiteral("insert into ORG values (4, 'Дельта', null, null, null, null, null)")});
        d.setParams(tdb.params());
        d.connect();
        // The row is found by OLD_ID and ID itself is not among the set columns, so an edited key
        // is not saved by an update.
        upd.modifySql = QStringLiteral("update ORG set NAME=:NAME, DAT=:DAT, SUMMA=:SUMMA, FLAG=:FLAG, KIND=:KIND, "
                                       "PASS=:PASS where ID=:OLD_ID");
        upd.insertSql = QStringLiteral("insert into ORG (ID, NAME, DAT, SUMMA, FLAG, KIND, PASS) values "
                                       "(:ID, :NAME, :DAT, :SUMMA, :FLAG, :KIND, :PASS)");
        upd.deleteSql = QStringLiteral("delete from ORG where ID=:OLD_ID");
        upd.transaction = &write;
        org = openOrg();
        previous = ui::setMessages(&said);
    }

    void TearDown() override
    {
        // Events still queued run while the scripted messages are installed, not against the
        // previous interface.
        QCoreApplication::processEvents();
        ui::setMessages(previous);
    }

    std::unique_ptr<db::Dataset> openOrg(bool readOnly = false)
    {
        auto ds = std::make_unique<db::Dataset>(d, read, QStringLiteral("ORG"));
        ds->setSelectSql(QStringLiteral("select * from ORG order by ID"));
        ds->setUpdateObject(&upd);
        ds->setReadOnly(readOnly);
        ds->open();
        return ds;
    }

    // A column of one ORG row as the database holds it, read afresh.
    QVariant stored(const QString& column, int id)
    {
        QVariant v;
        db::inTransaction(d, db::ReadCommitted | db::RecVersion | db::Wait, [&](db::Transaction& t) {
            db::Statement s(d, t, QStringLiteral("select * from ORG where ID=:ID"));
            s.setParam(QStringLiteral("ID"), id);
            s.execute();
            // A missing row gives an invalid QVariant, for which isNull() is true as well, so a
            // null result alone does not prove that the row exists.
            v = s.eof() ? QVariant() : s.value(column);
        });
        return v;
    }

    // Members are destroyed from the last one up: the dataset goes before the update object and
    // the transactions it uses, and these before the database.
    testing_support::TempDatabase tdb;
    db::Database d;
    db::Transaction read{d, db::ReadCommitted | db::RecVersion};
    db::Transaction write{d, db::ReadCommitted | db::RecVersion | db::NoWait};
    db::UpdateSql upd;
    std::unique_ptr<db::Dataset> org;
    ui::ScriptedMessages said;
    ui::Messages* previous = nullptr;
};
