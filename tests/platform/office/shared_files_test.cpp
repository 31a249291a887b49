// The shared act and report that every office tool is measured on, filled
// as the benchmark fills them and read back.
#include "platform/office/docx.h"
#include "platform/office/xlsx.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// The environment variable wins over the folder compiled in, and an empty value counts as unset.
// The value is bytes in the system's encoding, hence fromLocal8Bit.
QString shared(const QString& name)
{
    const QByteArray env = qgetenv("KESTOR_SHARED");
    return QDir(env.isEmpty() ? QStringLiteral(KESTOR_SHARED_DIR) : QString::fromLocal8Bit(env)).filePath(name);
}

QJsonObject values()
{
    // A file that cannot be opened and one that is not valid JSON both end as an empty object,
    // which the tests take as the reason to skip.
    QFile f(shared(QStringLiteral("bench/values.json")));
    return f.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(f.readAll()).object() : QJsonObject();
}

} // namespace

TEST(SharedFiles, TheActIsFilledEverywhere)
{
    const QJsonObject json = values();
    if (json.isEmpty() || !QFile::exists(shared(QStringLiteral("bench/act.docx"))))
        GTEST_SKIP() << "the shared bench files are not here (set KESTOR_SHARED)";
    office::Docx d;
    QString error;
    ASSERT_TRUE(d.open(shared(QStringLiteral("bench/act.docx")), &error)) << error.toStdString();
    // The keys are bare names, and the number signs are added here: NUM_AKT is searched for as
    // #NUM_AKT#.
    const QJsonObject tokens = json.value(QStringLiteral("values")).toObject();
    int replaced = 0;
    for (auto it = tokens.begin(); it != tokens.end(); ++it)
        replaced += d.replaceAll(QLatin1Char('#') + it.key() + QLatin1Char('#'), it.value().toString());
    // Counts occurrences and not tokens, so a token missed in any one place shows up as a smaller
    // sum.
    EXPECT_EQ(replaced, 300);
    const QJsonArray rows = json.value(QStringLiteral("rows")).toArray();
    for (int i = 0; i < rows.size(); ++i) {
        // The blank already has one row under its heading, so the first record uses that one and
        // only later records append. Record i goes to row i + 2, as rows count from 1 and row 1 is
        // the heading: i = 0 fills row 2.
        if (i > 0) {
            ASSERT_TRUE(d.appendRow(1));
        }
        const QJsonObject row = rows[i].toObject();
        ASSERT_TRUE(d.setCellText(1, i + 2, 1, row.value(QStringLiteral("TBL_NUM")).toString()));
        ASSERT_TRUE(d.setCellText(1, i + 2, 2, row.value(QStringLiteral("TBL_ELEM")).toString()));
        ASSERT_TRUE(d.setCellText(1, i + 2, 3, row.value(QStringLiteral("TBL_REZ")).toString()));
    }
    office::Docx back;
    // The checks run on a copy read back from the saved bytes, so they cover the saving as well as
    // the edits in memory.
    ASSERT_TRUE(back.openData(d.toData(&error), &error)) << error.toStdString();
    // Matches any leftover token, also one that values.json has no value for.
    const QRegularExpression token(QStringLiteral("#[A-Z0-9_]+#"));
    EXPECT_FALSE(back.text().contains(token)) << back.text().toStdString();
    EXPECT_FALSE(back.headerFooterText().contains(token));
    EXPECT_TRUE(back.headerFooterText().contains(tokens.value(QStringLiteral("NUM_AKT")).toString()));
    // One row for each record plus the heading, so the last record is in row rows.size() + 1.
    EXPECT_EQ(back.rowCount(1), rows.size() + 1);
    QString last;
    ASSERT_TRUE(back.cellText(1, rows.size() + 1, 3, &last));
    EXPECT_EQ(last, rows.last().toObject().value(QStringLiteral("TBL_REZ")).toString());
}

TEST(SharedFiles, TheReportTotalsAreStored)
{
    const QJsonObject spec = values().value(QStringLiteral("xlsx")).toObject();
    if (spec.isEmpty() || !QFile::exists(shared(QStringLiteral("bench/report.xlsx"))))
        GTEST_SKIP() << "the shared bench files are not here (set KESTOR_SHARED)";
    office::Xlsx x;
    QString error;
    ASSERT_TRUE(x.open(shared(QStringLiteral("bench/report.xlsx")), &error)) << error.toStdString();
    const int sheet = x.sheetNumber(spec.value(QStringLiteral("sheet")).toString());
    // The cells are written by this number, and the later check on sheet 2 relies on the filled
    // sheet being the first.
    ASSERT_EQ(sheet, 1);
    const int first = spec.value(QStringLiteral("first_row")).toInt();
    const int rows = spec.value(QStringLiteral("rows")).toInt();
    const int cols = spec.value(QStringLiteral("cols")).toInt();
    // Columns 1 and 2 get text and the rest numbers: row 1, column 3 holds 1.5 + 0.75 = 2.25. The
    // steps are quarters, which a double holds exactly.
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= cols; ++c)
            ASSERT_TRUE(x.setValue(sheet, first + r - 1, c,
                                   c <= 2 ? QVariant(QStringLiteral("Позиция %1").arg(r)) : QVariant(r * 1.5 + c * 0.25)));
    const int sumRow = spec.value(QStringLiteral("sum_row")).toInt();
    // column C: sum over r of r*1.5 + 3*0.25
    const double expected = 1.5 * rows * (rows + 1) / 2 + 0.75 * rows;
    // Filling the cells must leave the formula as it was. C6:C105 spans 100 rows, for which the
    // expected sum is 7575 + 75 = 7650.
    EXPECT_EQ(x.formula(sheet, sumRow, 3), QStringLiteral("=SUM(C6:C105)"));
    office::Xlsx back;
    ASSERT_TRUE(back.openData(x.toData(&error), &error)) << error.toStdString();
    // Compared exactly, with no tolerance, which works because each term and each partial sum is a
    // multiple of 0.25.
    EXPECT_EQ(back.storedValue(sheet, sumRow, 3), QVariant(expected));
    EXPECT_EQ(back.storedValue(2, 2, 3), QVariant(expected)); // the second sheet's reference to it
    EXPECT_EQ(back.mergedAreas(sheet).size(), 7);
}
