// The grouped statements of the inspectors' ledger give the same rows as
// one statement per figure and inspector, and the prosecutor's documents
// read in one statement per kind the same lines as three statements per
// act, over a generated regional fixture with its odd records (dismissed
// inspectors' documents, documents of nobody, names with trailing blanks, a
// surname with an apostrophe).
#include "reports/inspectorledger.h"
#include "reports/prosecutorreport.h"
#include "shell/datamodule.h"
#include "tests/reports/generatedregion.h"
#include "tests/reports/ledger_reference.h"
#include "tests/reports/reportfixture.h"

#include <set>

using namespace reptest;
using namespace reports;

namespace {

class LedgerGroupedTest : public ReportsTest {};

QString textOf(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

} // namespace

TEST_F(LedgerGroupedTest, GroupedStatementsGiveThePerCellValues)
{
    db::Database& db = dm().IBDatabase_main;
    db::Transaction& tr = dm().IBTransaction1;
    RegionVolume volume = scaledRegion(0.1, 3);
    volume.inspectors = 6;
    volume.cases = 300;
    volume.representations = 80;
    const QList<int> all = generateRegion(db, 123081, 2014, volume, 5);

    struct Case {
        QList<int> departments;
        QDate from, to;
    };
    const Case cases[] = {
        {all, QDate(2014, 1, 1), QDate(2014, 12, 31)},
        {{all[1]}, QDate(2014, 3, 1), QDate(2014, 8, 31)},
        {all, QDate(2016, 1, 1), QDate(2016, 3, 31)}, // nothing at all
    };
    int nonZero = 0, rows = 0;
    std::set<QString> columnsWithFigures;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from.toString(QStringLiteral("dd.MM.yyyy")).toStdString());
        const ledger::Figures figures = ledger::countFigures(db, tr, c.departments, c.from, c.to);
        for (const ledger::Department& d : ledger::readDepartments(db, tr, c.departments)) {
            // The dismissed inspector and the one without a short name have no row.
            EXPECT_EQ(int(d.inspectors.size()), volume.inspectors - 2);
            for (const ledger::Inspector& i : d.inspectors) {
                SCOPED_TRACE(i.tmp.toStdString());
                ++rows;
                const auto grouped = ledger::rowValues(figures, d.code, i.tmp);
                const auto reference = ledgerRowPerCell(db, tr, d.code, i.tmp, c.from, c.to);
                ASSERT_EQ(grouped.size(), reference.size());
                for (const auto& [column, expected] : reference) {
                    ASSERT_TRUE(grouped.count(column)) << column.toStdString();
                    EXPECT_EQ(textOf(grouped.at(column)), textOf(expected)) << column.toStdString();
                    const QString t = textOf(expected);
                    if (!t.isEmpty() && t != QLatin1String("0")) {
                        ++nonZero;
                        columnsWithFigures.insert(column);
                        if (i.fam == QStringLiteral("О'Нил"))
                            columnsWithFigures.insert(QStringLiteral("апостроф"));
                    }
                }
            }
        }
    }
    EXPECT_EQ(rows, (3 + 1 + 3) * (volume.inspectors - 2));
    // The fixture is not empty: many figures, in most columns, the apostrophe's too.
    EXPECT_GT(nonZero, 300);
    for (const char* column : {"D", "E", "F", "G", "H", "I", "AV", "AW", "AX", "AY", "AZ", "BA", "BD", "апостроф"})
        EXPECT_TRUE(columnsWithFigures.count(QString::fromUtf8(column))) << column;
}

TEST_F(LedgerGroupedTest, DocumentsOfAllListedInspectionsMatchThoseReadPerAct)
{
    db::Database& db = dm().IBDatabase_main;
    db::Transaction& tr = dm().IBTransaction1;
    RegionVolume volume = scaledRegion(0.1, 2);
    const QList<int> all = generateRegion(db, 123091, 2014, volume, 9);
    const QDate from(2014, 1, 1), to(2014, 6, 30);
    const std::vector<prosecutor::ActRow> acts = prosecutor::readActs(db, tr, all, from, to);
    const auto documents = prosecutor::readDocuments(db, tr, all, from, to);
    ASSERT_GT(acts.size(), 50u);
    int withDocuments = 0;
    for (const prosecutor::ActRow& a : acts) {
        EXPECT_FALSE(a.ident.startsWith(QLatin1String("271")) || a.ident.startsWith(QLatin1String("274")));
        EXPECT_GE(a.begin, from);
        EXPECT_LE(a.begin, to);
        const auto it = documents.find({a.department, a.inspection});
        const QStringList grouped = it == documents.end() ? QStringList() : it->second;
        EXPECT_EQ(grouped, prosecutorDocumentsPerAct(db, tr, a.department, a.inspection)) << a.inspection;
        withDocuments += !grouped.isEmpty();
    }
    EXPECT_GT(withDocuments, 10);
}
