#include "service/changeset.h"
#include "service/exchangemenu.h"

#include "platform/db/statement.h"
#include "platform/exchange/archive.h"
#include "platform/exchange/catalogue.h"
#include "platform/exchange/keymap.h"
#include "platform/exchange/tables.h"
#include "platform/settings/paths.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "tests/support/appenv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>
#include <map>
#include <set>

using testing_support::AppEnv;

namespace {

constexpr int kDept = AppEnv::kDemoRaion;

// One item of a written change set: its table and its columns ("null" for a null one).
struct Item {
    QString table;
    std::map<QString, QString> fields;
    QStringList nulls;
};

struct Parsed {
    std::map<QString, QString> head;
    std::vector<Item> items;
    QByteArray raw;
};

Parsed parse(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    Parsed p;
    p.raw = f.readAll();
    QXmlStreamReader r(p.raw);
    r.readNextStartElement(); // kestor
    while (r.readNextStartElement()) {
        if (r.name() != QLatin1String("item")) {
            const QString n = r.name().toString();
            p.head[n] = r.readElementText();
            continue;
        }
        Item it;
        it.table = r.attributes().value(QStringLiteral("table")).toString();
        while (r.readNextStartElement()) {
            const QString n = r.name().toString();
            if (r.attributes().value(QStringLiteral("null")) == QLatin1String("1"))
                it.nulls << n;
            it.fields[n] = r.readElementText();
        }
        p.items.push_back(it);
    }
    EXPECT_FALSE(r.hasError()) << r.errorString().toStdString();
    return p;
}

class ChangeSetTest : public ::testing::Test {
protected:
    AppEnv env;
    db::Database d;
    QTemporaryDir out;
    void SetUp() override
    {
        db::ConnectParams p;
        p.path = env.mainPath();
        d.setParams(p);
        d.connect();
    }
    void exec(const QString& sql, const QVariantMap& params = {})
    {
        db::inTransaction(d, db::ReadCommitted | db::RecVersion, [&](db::Transaction& t) {
            db::Statement st(d, t, sql);
            for (auto it = params.begin(); it != params.end(); ++it)
                st.setParam(it.key(), it.value());
            st.execute();
        });
    }
    QVariant scalar(const QString& sql)
    {
        QVariant v;
        db::inTransaction(d, db::ReadCommitted | db::RecVersion, [&](db::Transaction& t) {
            db::Statement st(d, t, sql);
            st.execute();
            v = st.eof() ? QVariant() : st.value(0);
        });
        return v;
    }
    void openDays(int upTo)
    {
        const int have = scalar(QStringLiteral("select max(UNI) from STATISTICS_DATE")).toInt();
        for (int i = have + 1; i <= upTo; ++i)
            exec(QStringLiteral("insert into STATISTICS_DATE (UNI, CUR_DATE) values (:u, :d)"),
                 {{QStringLiteral("u"), i}, {QStringLiteral("d"), QDate(2000, 1, 1).addDays(i)}});
    }
    Parsed write(const QList<int>& departments = {kDept})
    {
        service::ChangeSetRequest r;
        r.sender = kDept;
        r.departments = departments;
        r.version = QStringLiteral("v14.04(30):29");
        r.folder = out.path();
        r.exported = QDateTime(QDate(2026, 3, 5), QTime(10, 11, 12));
        const service::ChangeSetResult res = service::writeChangeSet(d, r);
        EXPECT_TRUE(res.ok) << res.message.toStdString();
        EXPECT_EQ(res.archivePath, out.filePath(QStringLiteral("vexo123001_5_3.zip")));
        return parse(res.xmlPath);
    }
    static int count(const Parsed& p, const QString& table)
    {
        return int(std::count_if(p.items.begin(), p.items.end(), [&](const Item& i) { return i.table == table; }));
    }
};

// Every exchanged table stamps what is written with the newest statistics day
// and leaves a deletion order by the key map when a row goes.
TEST_F(ChangeSetTest, EveryExchangedTableStampsRowsAndOrdersDeletionsByTheKeyMap)
{
    openDays(7);
    std::set<QString> seen;
    for (const exchange::TableANDField& e : exchange::mergeList()) {
        if (!seen.insert(e.NameTable).second || e.NameTable == exchange::kDeletionOrders)
            continue;
        SCOPED_TRACE(e.NameTable.toStdString());
        exchange::TableInfo info;
        db::inTransaction(d, db::ReadCommitted, [&](db::Transaction& t) { info = exchange::readTable(d, t, e.NameTable); });
        ASSERT_FALSE(info.key.isEmpty());
        QStringList names, marks;
        QVariantMap values;
        for (const QString& k : info.key) {
            names << k;
            marks << QLatin1Char(':') + k;
            const exchange::ColumnInfo* c = info.column(k);
            values[k] = c->isText() ? QVariant(QStringLiteral("K9")) : QVariant(k == e.Field_raion ? 991 : 77);
        }
        for (const exchange::ColumnInfo& c : info.columns)
            if (c.required && !names.contains(c.name)) {
                names << c.name;
                marks << QLatin1Char(':') + c.name;
                values[c.name] = c.isText() ? QVariant(QStringLiteral("X")) : QVariant(1);
            }
        exec(QStringLiteral("insert into ") + e.NameTable + QStringLiteral(" (") + names.join(QLatin1Char(',')) +
                 QStringLiteral(") values (") + marks.join(QLatin1Char(',')) + QLatin1Char(')'),
             values);
        const QString where = [&] {
            QStringList w;
            for (const QString& k : info.key)
                w << k + QStringLiteral(" = :") + k;
            return w.join(QStringLiteral(" and "));
        }();
        QVariantMap keys;
        for (const QString& k : info.key)
            keys[k] = values[k];
        QVariant stat;
        db::inTransaction(d, db::ReadCommitted, [&](db::Transaction& t) {
            db::Statement q(d, t, QStringLiteral("select STAT from ") + e.NameTable + QStringLiteral(" where ") + where);
            for (auto it = keys.begin(); it != keys.end(); ++it)
                q.setParam(it.key(), it.value());
            q.execute();
            stat = q.value(0);
        });
        EXPECT_EQ(stat.toInt(), 7);
        const int ordersBefore = scalar(QStringLiteral("select count(*) from STATISTICS_DEL_INFO")).toInt();
        exec(QStringLiteral("delete from ") + e.NameTable + QStringLiteral(" where ") + where, keys);
        const auto key = exchange::deletionOrderKey(e.NameTable);
        const int ordersAfter = scalar(QStringLiteral("select count(*) from STATISTICS_DEL_INFO")).toInt();
        if (!key) {
            EXPECT_EQ(ordersAfter, ordersBefore);
            continue;
        }
        ASSERT_EQ(ordersAfter, ordersBefore + 1);
        db::inTransaction(d, db::ReadCommitted, [&](db::Transaction& t) {
            db::Statement q(d, t,
                            QStringLiteral("select TABLE_NAME, PK_ID_RAION, PK_UNI, STAT from STATISTICS_DEL_INFO "
                                           "order by UNI desc"));
            q.execute();
            EXPECT_EQ(q.value(0).toString(), e.NameTable);
            EXPECT_EQ(q.value(1).toInt(), values[key->deptColumn].toInt());
            EXPECT_EQ(q.value(2).toInt(), values[key->uniColumn].toInt());
            EXPECT_EQ(q.value(3).toInt(), 7);
        });
    }
}

TEST_F(ChangeSetTest, WindowStatusAndDepartmentPickTheRows)
{
    // The triggers stamp rows with the newest day: write each while its day is the newest.
    auto object = [&](int raion, int cod) {
        exec(QStringLiteral("insert into OBJCT (ID_RAION, OBJCT_COD, COD_IDENT, OBJCT_NAME) values (:r, :c, :i, :n)"),
             {{QStringLiteral("r"), raion}, {QStringLiteral("c"), cod},
              {QStringLiteral("i"), QStringLiteral("101%1").arg(cod)}, {QStringLiteral("n"), QStringLiteral("Объект %1").arg(cod)}});
    };
    openDays(60);
    object(kDept, 900002); // day 60: outside the window of day 100
    openDays(61);
    object(kDept, 900001); // day 61: inside
    openDays(100);
    object(555001, 900004); // a neighbour's
    exec(QStringLiteral("insert into FIO (ID_RAION, F_PASSWORD, FAM) values (555001, 'zz', 'Сосед')"));
    const Parsed p = write();
    auto hasObject = [&](int cod) {
        return std::any_of(p.items.begin(), p.items.end(), [&](const Item& i) {
            return i.table == QLatin1String("OBJCT") && i.fields.at(QStringLiteral("OBJCT_COD")) == QString::number(cod);
        });
    };
    EXPECT_TRUE(hasObject(900001));
    EXPECT_FALSE(hasObject(900002));
    EXPECT_FALSE(hasObject(900004));
    // FIO travels whole, our department only.
    const int ownInspectors = scalar(QStringLiteral("select count(*) from FIO where ID_RAION = 123001")).toInt();
    EXPECT_GT(ownInspectors, 0);
    EXPECT_EQ(count(p, QStringLiteral("FIO")), ownInspectors);
    // A regional export of two departments takes the neighbour's rows too.
    const Parsed regional = write({kDept, 555001});
    EXPECT_EQ(count(regional, QStringLiteral("FIO")), ownInspectors + 1);
    EXPECT_EQ(service::exportedDepartments(3, kDept, {kDept, 555001}), (QList<int>{kDept, 555001}));
    EXPECT_EQ(service::exportedDepartments(99, kDept, {kDept, 555001}), QList<int>{kDept});
    EXPECT_EQ(service::exportedDepartments(1, kDept, {555001}), QList<int>{kDept});
}

TEST_F(ChangeSetTest, FormatCarriesHeadNullsBlanksAndCarriageReturns)
{
    exec(QStringLiteral("insert into OBJCT (ID_RAION, OBJCT_COD, COD_IDENT, OBJCT_NAME, ARJ, PRIM) "
                        "values (123001, 900010, '1010000010', :n, ' ', null)"),
         {{QStringLiteral("n"), QStringLiteral("Строка 1\r\nСтрока \"2\" <&>") + QChar(0x07)}});
    const Parsed p = write();
    EXPECT_EQ(p.head.at(QStringLiteral("ver")), QStringLiteral("v14.04(30):29"));
    EXPECT_EQ(p.head.at(QStringLiteral("day")), QStringLiteral("40"));
    EXPECT_EQ(p.head.at(QStringLiteral("sender")), QStringLiteral("123001"));
    EXPECT_EQ(p.head.at(QStringLiteral("exported")), QStringLiteral("2026-03-05T10:11:12"));
    EXPECT_TRUE(p.raw.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    EXPECT_TRUE(p.raw.contains("Строка 1&#13;\nСтрока"));
    const auto it = std::find_if(p.items.begin(), p.items.end(), [](const Item& i) {
        return i.table == QLatin1String("OBJCT") && i.fields.at(QStringLiteral("OBJCT_COD")) == QLatin1String("900010");
    });
    ASSERT_NE(it, p.items.end());
    EXPECT_EQ(it->fields.at(QStringLiteral("OBJCT_NAME")), QStringLiteral("Строка 1\r\nСтрока \"2\" <&> "));
    EXPECT_EQ(it->fields.at(QStringLiteral("ARJ")), QStringLiteral(" "));
    EXPECT_TRUE(it->nulls.contains(QStringLiteral("PRIM")));
    EXPECT_FALSE(it->nulls.contains(QStringLiteral("ARJ")));
    // The archive holds the XML.
    QTemporaryDir x;
    const auto e = exchange::extractMember(out.filePath(QStringLiteral("vexo123001_5_3.zip")),
                                           QStringLiteral("vexo123001_5_3.xml"), x.path());
    ASSERT_TRUE(e.ok);
    QFile f(e.path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), p.raw);
}

TEST_F(ChangeSetTest, OrdersForRowsMadeAgainStayHome)
{
    exec(QStringLiteral("insert into OB_ACT (ID_RAION, UNI) values (123001, 900001)"));
    exec(QStringLiteral("insert into OB_ACT (ID_RAION, UNI) values (123001, 900002)"));
    exec(QStringLiteral("delete from OB_ACT where UNI in (900001, 900002)"));
    exec(QStringLiteral("insert into OB_ACT (ID_RAION, UNI) values (123001, 900002)")); // made again
    const Parsed p = write();
    QStringList ordered;
    for (const Item& i : p.items)
        if (i.table == exchange::kDeletionOrders)
            ordered << i.fields.at(QStringLiteral("PK_UNI"));
    EXPECT_TRUE(ordered.contains(QStringLiteral("900001")));
    EXPECT_FALSE(ordered.contains(QStringLiteral("900002")));
    // Orders come after every table.
    EXPECT_EQ(p.items.back().table, exchange::kDeletionOrders);
}

TEST_F(ChangeSetTest, MenuItemChecksParametersAndWritesIntoTheTempFolder)
{
    d.disconnect();
    TDataModule1& dm = env.startDataModule();
    Global.id_raion = kDept;
    Global.tip_bd = 1;
    service::N73Click();
    const QString zip = paths::programDir() + QStringLiteral("/Temp/") +
                        service::changeSetStem(kDept, QDate::currentDate()) + QStringLiteral(".zip");
    ASSERT_EQ(env.messages().texts(ui::MessageKind::Spravka).size(), 1);
    EXPECT_EQ(env.messages().texts(ui::MessageKind::Spravka).first(),
              QStringLiteral("Файл успешно создан:\"") + QDir::toNativeSeparators(zip) +
                  QStringLiteral("\". Зайдите и отправьте его в вышестоящий орган"));
    EXPECT_TRUE(QFile::exists(zip));
    // More vacancies than staff stop the export with the message.
    dm.execWrite(QStringLiteral("update DISP_RAION set INSPEK_ALL = 2, INSPEK_NEKOMPLEKT = 3 where COD = 123001"));
    QFile::remove(zip);
    service::N73Click();
    EXPECT_TRUE(env.messages().texts(ui::MessageKind::Spravka).last().startsWith(
        QStringLiteral("Количество некомплекта инспекторов не может быть больше штатного!!!\rПерейдите в меню")));
    EXPECT_FALSE(QFile::exists(zip));
    // A file that cannot be written: the message says so and why.
    dm.execWrite(QStringLiteral("update DISP_RAION set INSPEK_NEKOMPLEKT = 1 where COD = 123001"));
    const QString xml = QFileInfo(zip).path() + QLatin1Char('/') + QFileInfo(zip).completeBaseName() + QStringLiteral(".xml");
    QFile::remove(xml); // the first export's, left in the folder
    ASSERT_TRUE(QDir().mkpath(xml + QStringLiteral("/taken")));
    service::N73Click();
    EXPECT_EQ(env.messages().texts(ui::MessageKind::Spravka).last(),
              QStringLiteral("Файл не был создан. Ошибка выполнения приложения.\nНе удалось записать ") + xml);
    EXPECT_FALSE(QFile::exists(zip));
}

} // namespace
