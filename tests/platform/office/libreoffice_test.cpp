// The filled files as the desktop's office suite sees them.
#include "fixtures.h"
#include "platform/office/convert.h"
#include "platform/office/docx.h"
#include "platform/office/xlsx.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>
#include <utility>
#include <gtest/gtest.h>

namespace {

// Runs one headless conversion. *log gets the merged output of the suite whatever the result, and
// true means it ended in time with exit code 0; whether a PDF was written is for the caller to
// check.
bool toPdf(const QString& suite, const QString& file, const QString& outDir, QString* log)
{
    // A throwaway profile keeps the run apart from the user's settings and from an instance
    // already open. The option takes a file URL, not a path.
    QTemporaryDir profile;
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(suite, {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profile.path()).toString(),
                    QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("pdf"),
                    QStringLiteral("--outdir"), outDir, file});
    // Three minutes. When this fails, exitCode says nothing about the run, so `done` is tested
    // first.
    const bool done = p.waitForFinished(180000);
    *log = QString::fromLocal8Bit(p.readAll());
    return done && p.exitCode() == 0;
}

} // namespace

TEST(LibreOffice, OpensFilledDocumentsAndWorkbooks)
{
    const QString writer = office::findOfficeSuite(office::OfficeKind::Document);
    const QString calc = office::findOfficeSuite(office::OfficeKind::Workbook);
    if (writer.isEmpty() && calc.isEmpty())
        GTEST_SKIP() << "LibreOffice (soffice) with Writer or Calc is not installed";
    QTemporaryDir dir;
    office::Docx d;
    QString error;
    // The placeholder is split over two runs in the body and whole in the header, so the
    // replacement, which brings a line break, meets both forms.
    ASSERT_TRUE(d.openData(fixtures::docx(fixtures::para({QStringLiteral("Акт #N"), QStringLiteral("UM#")})
                                          + QStringLiteral("<w:tbl><w:tr><w:tc><w:p/></w:tc></w:tr></w:tbl>")
                                          + fixtures::para({QString()}),
                                          fixtures::para({QStringLiteral("#NUM#")})),
                           &error));
    d.replaceAll(QStringLiteral("#NUM#"), QStringLiteral("17\nстрока"));
    d.setCellText(1, 1, 1, QStringLiteral("1"));
    d.appendRow(1);
    d.setCellText(1, 2, 1, QStringLiteral("2"));
    const QString docPath = dir.filePath(QStringLiteral("act.docx"));
    ASSERT_TRUE(d.saveAs(docPath, &error)) << error.toStdString();

    office::Xlsx x;
    x.create();
    x.setValue(1, 1, 1, 1.5);
    x.setValue(1, 2, 1, 2);
    x.setFormula(1, 3, 1, QStringLiteral("=SUM(A1:A2)"));
    // Inserted after the formula is set, so that its references have to move.
    x.insertRows(1, 2, 1);
    x.setNote(1, 1, 1, QStringLiteral("примечание"));
    x.mergeCells(1, QStringLiteral("B1:C1"));
    const QString bookPath = dir.filePath(QStringLiteral("report.xlsx"));
    ASSERT_TRUE(x.saveAs(bookPath, &error)) << error.toStdString();

    // Both results go to the same folder, as act.pdf and report.pdf, so the base names must
    // differ.
    for (const auto& [suite, file] : {std::pair{writer, docPath}, std::pair{calc, bookPath}}) {
        if (suite.isEmpty())
            continue; // that component is not installed here
        SCOPED_TRACE(file.toStdString());
        QString log;
        EXPECT_TRUE(toPdf(suite, file, dir.path(), &log)) << log.toStdString();
        const QFileInfo pdf(dir.filePath(QFileInfo(file).completeBaseName() + QStringLiteral(".pdf")));
        EXPECT_TRUE(pdf.exists()) << log.toStdString();
        EXPECT_GT(pdf.size(), 0);
    }
}
