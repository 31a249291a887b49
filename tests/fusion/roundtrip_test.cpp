#include "tests/fusion/fusion_fixture.h"

#include "platform/db/decimal.h"

#include <QLocale>
#include <functional>

namespace {

using testing_support::FusionFixture;

class RoundTrip : public FusionFixture {
protected:
    void TearDown() override
    {
        QLocale::setDefault(QLocale::system());
        FusionFixture::TearDown();
    }
    void act(const QString& sql, const QVariantMap& p = {}) { exec(dept, sql, p); }
};

// Each step changes the department, exports it under one locale, merges it
// under another and compares the department's rows with the common database's.
TEST_F(RoundTrip, DepartmentRowsArriveEqualStepByStep)
{
    for (db::Database* d : {&dept, &common})
        exec(*d, QStringLiteral("alter table OB_ACT add N125 numeric(12,5)"));
    struct Step {
        const char* what;
        std::function<void()> change;
    };
    const QString text = QStringLiteral("Дом \"Ёлка\" 'x' <&>\r\nвторая строка") + QChar(0x07);
    const std::vector<Step> steps = {
        {"new rows: text with CR LF, quote and a control character, a flag, numbers, dates and times",
         [&] {
             act(QStringLiteral("insert into OBJCT (ID_RAION, OBJCT_COD, COD_IDENT, OBJCT_NAME, ARJ, INN, DATE_ARJ) "
                                "values (123001, 900001, '1019000001', :n, 'Y', '7700000001', '2026-03-05')"),
                 {{QStringLiteral("n"), text}});
             act(QStringLiteral("insert into OB_ACT (ID_RAION, UNI, DAT, N125, PRIM) values "
                                "(123001, 900001, '2026-03-05', 1234567.12345, null)"));
             act(QStringLiteral("insert into OB_ACT (ID_RAION, UNI, PRIM) values (123001, 900002, 'удалится')"));
             act(QStringLiteral("insert into OB_ACT (ID_RAION, UNI, PRIM) values (123001, 900003, 'первый')"));
             act(QStringLiteral("insert into OB_PROP (ID_RAION, UNI, PLOSAD) values (123001, 900001, :f)"),
                 {{QStringLiteral("f"), 0.1 + 0.2}});
             act(QStringLiteral("insert into OB_DECLAR (ID_RAION, UNI, DAT_NOM) values "
                                "(123001, 900001, '2026-01-01 00:00:00')"));
             act(QStringLiteral("insert into OB_DECLAR (ID_RAION, UNI, DAT_NOM) values "
                                "(123001, 900002, '2026-01-01 00:00:01')"));
         }},
        {"null to value, flag to blank, a deletion, a row made again after its deletion",
         [&] {
             act(QStringLiteral("update OB_ACT set PRIM = 'значение' where UNI = 900001"));
             act(QStringLiteral("update OBJCT set ARJ = ' ' where OBJCT_COD = 900001"));
             act(QStringLiteral("delete from OB_ACT where UNI = 900002"));
             act(QStringLiteral("delete from OB_ACT where UNI = 900003"));
             act(QStringLiteral("insert into OB_ACT (ID_RAION, UNI, PRIM) values (123001, 900003, 'снова')"));
             act(QStringLiteral("update OB_PROP set PLOSAD = 1e-7 where UNI = 900001"));
         }},
        {"value to null",
         [&] {
             act(QStringLiteral("update OB_ACT set PRIM = null, N125 = -0.00001 where UNI = 900001"));
             act(QStringLiteral("update OB_DECLAR set DAT_NOM = null where UNI = 900002"));
         }},
    };
    QDateTime at(QDate::currentDate().addDays(-1), QTime(9, 0));
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.change();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        at = at.addSecs(60);
        exportDepartment(at);
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
        auto run = runMerge();
        EXPECT_EQ(run->tally().run.errors, 0) << run->finalLog().toStdString();
        EXPECT_TRUE(filesIn().isEmpty());
        const auto sent = departmentRows(dept, kDept, true);
        const auto merged = departmentRows(common, kDept, false);
        for (const auto& [table, rows] : sent)
            EXPECT_EQ(merged.at(table).join(QLatin1Char('\n')).toStdString(), rows.join(QLatin1Char('\n')).toStdString())
                << table.toStdString();
    }
    EXPECT_EQ(scalar(common, QStringLiteral("select count(*) from OB_ACT where UNI = 900002")).toInt(), 0);
    EXPECT_EQ(scalar(common, QStringLiteral("select PRIM from OB_ACT where UNI = 900003")).toString(),
              QStringLiteral("снова"));
    EXPECT_EQ(scalar(common, QStringLiteral("select OBJCT_NAME from OBJCT where OBJCT_COD = 900001")).toString(),
              QStringLiteral("Дом \"Ёлка\" 'x' <&>\r\nвторая строка "));
    EXPECT_EQ(scalar(common, QStringLiteral("select N125 from OB_ACT where UNI = 900001")).value<db::Decimal>(),
              db::Decimal(-1, 5));

    // A second merge of the same data changes nothing.
    at = at.addSecs(60);
    exportDepartment(at);
    const QString before = digest(common);
    auto again = runMerge();
    EXPECT_EQ(again->tally().run.inserted, 0);
    EXPECT_EQ(again->tally().run.updated, 0);
    EXPECT_EQ(again->tally().run.deleted, 0);
    EXPECT_GT(again->tally().run.processed, 50);
    // Only the journal grew by the archive.
    EXPECT_EQ(scalar(common, QStringLiteral("select count(*) from MERGE_JOURNAL")).toInt(), 4);
    EXPECT_NE(digest(common), before);
}

} // namespace
