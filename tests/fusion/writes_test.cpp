// What an update of a stored row writes: only the columns whose values
// differ, to the row that was read, whatever another connection did to the
// row's other columns between the merge's reading and its writing.
#include "tests/fusion/fusion_fixture.h"

#include "fusion/merger.h"

#include <QFile>

namespace {

using testing_support::FusionFixture;

class Writes : public FusionFixture {
protected:
    QDateTime at = QDateTime(QDate::currentDate().addDays(-1), QTime(10, 0));

    static QByteArray act(int uni, const QString& fam, const QString& note)
    {
        return "<item table=\"OB_ACT\"><ID_RAION>" + QByteArray::number(kDept) + "</ID_RAION><UNI>" +
               QByteArray::number(uni) + "</UNI><FAM>" + fam.toUtf8() + "</FAM><PRIM>" + note.toUtf8() +
               "</PRIM></item>\n";
    }

    // Merges the change set through a merger of its own connection; during
    // the merge, after the record of `at` is weighed (its row read, its write
    // not yet made), runs `meanwhile` once.
    fusion::ArchiveResult merge(const QByteArray& items, int after, const std::function<void()>& meanwhile,
                                fusion::Tally& tally)
    {
        const QString xml = root.filePath(QStringLiteral("set.xml"));
        QFile f(xml);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(changeSet(kDept, at, items));
        f.close();
        db::Database d(common.params());
        d.connect();
        fusion::ensureJournal(d);
        fusion::Merger m(d, tally, [this](const QString& line) { log << line; });
        int records = 0;
        m.onRecord = [&] {
            if (++records == after)
                meanwhile();
        };
        fusion::ArchiveInput in;
        in.xmlPath = xml;
        in.fileName = QStringLiteral("vexo123001_1_1.zip");
        in.sender = kDept;
        in.exported = at;
        in.runStarted = QDateTime::currentDateTime();
        return m.merge(in);
    }

    QVariant column(const QString& name, int uni)
    {
        return scalar(common, QStringLiteral("select ") + name + QStringLiteral(" from OB_ACT where ID_RAION = 123001 and UNI = :u"),
                      {{QStringLiteral("u"), uni}});
    }

    QStringList log;
};

TEST_F(Writes, ColumnsTheRecordLeavesAsStoredKeepWhatAnotherConnectionWroteMeanwhile)
{
    // Rows looked up together and one alone (its group of one): each gets its
    // own note; the name it sends as stored, and the date it does not carry,
    // stay as another connection changed them after the rows were read.
    const int first = 700001, count = 6, alone = 700050;
    QList<int> rows;
    for (int u = first; u < first + count; ++u)
        rows << u;
    rows << alone;
    for (int u : rows)
        exec(common, QStringLiteral("insert into OB_ACT (ID_RAION, UNI, FAM, PRIM) values (123001, :u, 'Иванов', 'старое')"),
             {{QStringLiteral("u"), u}});
    QByteArray items;
    for (int u : rows)
        items += act(u, QStringLiteral("Иванов"), QStringLiteral("акт %1").arg(u));
    // A record from another table ends the group, so the last act is looked up alone.
    items.insert(items.lastIndexOf("<item"), "<item table=\"STATISTICS_DEL_INFO\"><UNI>9</UNI><TABLE_NAME>OB_ACT</TABLE_NAME>"
                                             "<PK_ID_RAION>123001</PK_ID_RAION><PK_UNI>700099</PK_UNI><STAT>1</STAT></item>\n");
    struct Meanwhile {
        int after; // records weighed before
        int uni;   // the row changed meanwhile
    };
    for (const Meanwhile& c : {Meanwhile{1, first + 2}, Meanwhile{count + 2, alone}}) {
        SCOPED_TRACE(c.uni);
        exec(common, QStringLiteral("update OB_ACT set FAM = 'Иванов', PRIM = 'старое', DAT_VIP = null where ID_RAION = 123001"));
        exec(common, QStringLiteral("delete from MERGE_JOURNAL"));
        fusion::Tally tally;
        const fusion::ArchiveResult r = merge(items, c.after, [&] {
            exec(common, QStringLiteral("update OB_ACT set FAM = 'Петров', DAT_VIP = '01.02.2026' where ID_RAION = 123001 and UNI = :u"),
                 {{QStringLiteral("u"), c.uni}});
        }, tally);
        ASSERT_EQ(r.verdict, fusion::Verdict::Merged) << r.reason.toStdString() << log.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(tally.run.errors, 0);
        EXPECT_EQ(tally.run.updated, rows.size());
        EXPECT_EQ(tally.run.inserted, 0);
        for (int u : rows) {
            EXPECT_EQ(column(QStringLiteral("PRIM"), u).toString(), QStringLiteral("акт %1").arg(u)) << u;
            EXPECT_EQ(column(QStringLiteral("FAM"), u).toString(), u == c.uni ? QStringLiteral("Петров") : QStringLiteral("Иванов")) << u;
            EXPECT_EQ(column(QStringLiteral("DAT_VIP"), u).toDate(), u == c.uni ? QDate(2026, 2, 1) : QDate()) << u;
        }
    }
}

TEST_F(Writes, AChangedNameIsWrittenWithTheNoteAndAnUnchangedRowNotAtAll)
{
    // The name differs on one row, the note on another, nothing on a third:
    // the rows end as sent, and the third is not written (it keeps its
    // statistics mark).
    for (int u = 700001; u <= 700003; ++u)
        exec(common, QStringLiteral("insert into OB_ACT (ID_RAION, UNI, FAM, PRIM) values (123001, :u, 'Иванов', 'старое')"),
             {{QStringLiteral("u"), u}});
    // A new statistics day: rows written from now on take its mark.
    const int before = column(QStringLiteral("STAT"), 700003).toInt();
    exec(common, QStringLiteral("insert into STATISTICS_DATE (UNI, CUR_DATE) values (:u, current_date)"),
         {{QStringLiteral("u"), before + 1}});
    const QByteArray items = act(700001, QStringLiteral("Сидоров"), QStringLiteral("старое")) +
                             act(700002, QStringLiteral("Иванов"), QStringLiteral("новое")) +
                             act(700003, QStringLiteral("Иванов"), QStringLiteral("старое"));
    fusion::Tally tally;
    const fusion::ArchiveResult r = merge(items, 0, [] {}, tally);
    ASSERT_EQ(r.verdict, fusion::Verdict::Merged) << log.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(tally.run.updated, 2);
    EXPECT_EQ(column(QStringLiteral("FAM"), 700001).toString(), QStringLiteral("Сидоров"));
    EXPECT_EQ(column(QStringLiteral("PRIM"), 700001).toString(), QStringLiteral("старое"));
    EXPECT_EQ(column(QStringLiteral("FAM"), 700002).toString(), QStringLiteral("Иванов"));
    EXPECT_EQ(column(QStringLiteral("PRIM"), 700002).toString(), QStringLiteral("новое"));
    EXPECT_EQ(column(QStringLiteral("STAT"), 700001).toInt(), before + 1);
    EXPECT_EQ(column(QStringLiteral("STAT"), 700002).toInt(), before + 1);
    EXPECT_EQ(column(QStringLiteral("STAT"), 700003).toInt(), before);
}

} // namespace
