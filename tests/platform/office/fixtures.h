/*
 * Builds minimal OOXML packages in memory from XML fragments and hands them back as bytes, so that
 * tests read as the markup they exercise. docx and xlsx keep content types and relationships as
 * open strings, add to them while parts are written, and close and store them once no more entries
 * can come. para makes fragments for docx, SheetSpec carries those for xlsx, and part reads one
 * entry back out of an archive. Text is spliced in as it stands, so callers pass well-formed,
 * already escaped XML.
 */
#pragma once
// Small .docx/.xlsx packages written in the tests themselves.
#include "platform/office/package.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace fixtures {

// Goes into the root tag of the header, footer, styles and document parts. The fragments passed to
// docx can therefore use w: and r: without declaring them; headerReference below needs r: for its
// r:id.
inline const char* kW = "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
                        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";

// A document whose body is `body` (w:p / w:tbl elements), with an optional
// header and footer holding the given paragraphs.
inline QByteArray docx(const QString& body, const QString& header = {}, const QString& footer = {})
{
    office::Package p;
    // Left without its closing tag, since the header and footer blocks append to it. The Default
    // entry for xml gives plain application/xml, so a part with a type of its own needs an
    // Override, whose PartName starts with a slash.
    QString types = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
        "<Override PartName=\"/word/document.xml\" ContentType=\"application/"
        "vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
        "<Override PartName=\"/word/styles.xml\" ContentType=\"application/"
        "vnd.openxmlformats-officedocument.wordprocessingml.styles+xml\"/>");
    // Targets here resolve against the folder of word/document.xml, so styles.xml means
    // word/styles.xml. The ids are fixed: rId1 styles, rId2 header, rId3 footer. A footer alone
    // leaves rId1 and rId3, which is fine because ids must be unique, not consecutive.
    QString rels = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
        "styles\" Target=\"styles.xml\"/>");
    // The schema wants header and footer references ahead of the page size, so pgSz is added after
    // both blocks.
    QString sect = QStringLiteral("<w:sectPr>");
    // A header exists through four entries that must agree: the content type, the relationship,
    // the reference by rId2 and the part itself. An empty string leaves out all four, so no
    // reference is left dangling.
    if (!header.isEmpty()) {
        types += QStringLiteral("<Override PartName=\"/word/header1.xml\" ContentType=\"application/"
                                "vnd.openxmlformats-officedocument.wordprocessingml.header+xml\"/>");
        rels += QStringLiteral("<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/"
                               "2006/relationships/header\" Target=\"header1.xml\"/>");
        sect += QStringLiteral("<w:headerReference w:type=\"default\" r:id=\"rId2\"/>");
        p.write(QStringLiteral("word/header1.xml"),
                (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><w:hdr ") + kW
                 + QStringLiteral(">") + header + QStringLiteral("</w:hdr>"))
                    .toUtf8());
    }
    if (!footer.isEmpty()) {
        types += QStringLiteral("<Override PartName=\"/word/footer1.xml\" ContentType=\"application/"
                                "vnd.openxmlformats-officedocument.wordprocessingml.footer+xml\"/>");
        rels += QStringLiteral("<Relationship Id=\"rId3\" Type=\"http://schemas.openxmlformats.org/officeDocument/"
                               "2006/relationships/footer\" Target=\"footer1.xml\"/>");
        sect += QStringLiteral("<w:footerReference w:type=\"default\" r:id=\"rId3\"/>");
        p.write(QStringLiteral("word/footer1.xml"),
                (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><w:ftr ") + kW
                 + QStringLiteral(">") + footer + QStringLiteral("</w:ftr>"))
                    .toUtf8());
    }
    // Page sizes are in twentieths of a point: 11906 / 20 = 595.3 pt, or 210 mm, by 297 mm, an A4
    // sheet.
    sect += QStringLiteral("<w:pgSz w:w=\"11906\" w:h=\"16838\"/></w:sectPr>");
    p.write(QStringLiteral("[Content_Types].xml"), (types + QStringLiteral("</Types>")).toUtf8());
    // A reader finds the main part through this officeDocument relationship. Its target is
    // relative to the package root, hence the word/ folder that the targets above lack.
    p.write(QStringLiteral("_rels/.rels"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
            "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
            "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
            "officeDocument\" Target=\"word/document.xml\"/></Relationships>");
    p.write(QStringLiteral("word/_rels/document.xml.rels"), (rels + QStringLiteral("</Relationships>")).toUtf8());
    p.write(QStringLiteral("word/styles.xml"),
            (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><w:styles ") + kW
             + QStringLiteral("><w:docDefaults><w:rPrDefault><w:rPr><w:sz w:val=\"24\"/></w:rPr></w:rPrDefault>"
                              "</w:docDefaults></w:styles>"))
                .toUtf8());
    // sectPr has to be the last child of w:body, so it follows the caller's elements.
    p.write(QStringLiteral("word/document.xml"),
            (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><w:document ") + kW
             + QStringLiteral("><w:body>") + body + sect + QStringLiteral("</w:body></w:document>"))
                .toUtf8());
    QString error;
    return p.toData(&error);
}

// One paragraph of plain runs: each string is a run.
inline QString para(const QStringList& runs)
{
    // Several runs let a test break a placeholder with markup: {"Акт #N", "UM#"} reads as "Акт
    // #NUM#", but no single w:t holds "#NUM#". The preserve attribute keeps spaces at the ends of
    // a run. An empty list gives a paragraph without runs, a list of one empty string a paragraph
    // with one empty run.
    QString out = QStringLiteral("<w:p>");
    for (const QString& r : runs)
        out += QStringLiteral("<w:r><w:t xml:space=\"preserve\">") + r + QStringLiteral("</w:t></w:r>");
    return out + QStringLiteral("</w:p>");
}

// A workbook; each sheet is (name, inner XML of <worksheet> after the namespaces).
struct SheetSpec {
    QString name;
    QString xml; // children of <worksheet>, sheetData included
};

// Sheets are numbered from 1 in list order. A cell with t="s" picks from `strings` by zero-based
// position. calcChain adds a chain naming A1 of the first sheet, so it fits a workbook that has a
// formula there.
inline QByteArray xlsx(const QList<SheetSpec>& sheets, const QStringList& strings = {}, bool calcChain = false)
{
    office::Package p;
    QString types = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
        "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/"
        "vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
        "<Override PartName=\"/xl/styles.xml\" ContentType=\"application/"
        "vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>"
        "<Override PartName=\"/xl/sharedStrings.xml\" ContentType=\"application/"
        "vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml\"/>");
    // The letter ids cannot clash with rId1, rId2 and so on, which the loop gives to sheets.
    QString rels = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rIdS\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
        "styles\" Target=\"styles.xml\"/>"
        "<Relationship Id=\"rIdT\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
        "sharedStrings\" Target=\"sharedStrings.xml\"/>");
    QString wbSheets;
    for (int i = 0; i < sheets.size(); ++i) {
        // One number serves as file name, sheetId and relationship id: sheets[0] becomes
        // sheet1.xml, sheetId 1 and rId1. The workbook finds a sheet's part through r:id, so the
        // relationship and the sheet entry must use the same value.
        const QString n = QString::number(i + 1);
        types += QStringLiteral("<Override PartName=\"/xl/worksheets/sheet%1.xml\" ContentType=\"application/"
                                "vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>")
                     .arg(n);
        rels += QStringLiteral("<Relationship Id=\"rId%1\" Type=\"http://schemas.openxmlformats.org/officeDocument/"
                               "2006/relationships/worksheet\" Target=\"worksheets/sheet%1.xml\"/>")
                    .arg(n);
        // Both values go into one arg call, which substitutes in a single pass; chained calls
        // would take a "%2" inside a sheet name for a place marker.
        wbSheets += QStringLiteral("<sheet name=\"%1\" sheetId=\"%2\" r:id=\"rId%2\"/>").arg(sheets[i].name, n);
        p.write(QStringLiteral("xl/worksheets/sheet%1.xml").arg(n),
                (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
                                "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                                "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">")
                 + sheets[i].xml + QStringLiteral("</worksheet>"))
                    .toUtf8());
    }
    if (calcChain) {
        types += QStringLiteral("<Override PartName=\"/xl/calcChain.xml\" ContentType=\"application/"
                                "vnd.openxmlformats-officedocument.spreadsheetml.calcChain+xml\"/>");
        rels += QStringLiteral("<Relationship Id=\"rIdC\" Type=\"http://schemas.openxmlformats.org/officeDocument/"
                               "2006/relationships/calcChain\" Target=\"calcChain.xml\"/>");
        p.write(QStringLiteral("xl/calcChain.xml"),
                "<calcChain xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><c r=\"A1\" i=\"1\"/>"
                "</calcChain>");
    }
    p.write(QStringLiteral("[Content_Types].xml"), (types + QStringLiteral("</Types>")).toUtf8());
    p.write(QStringLiteral("_rels/.rels"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
            "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
            "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
            "officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>");
    p.write(QStringLiteral("xl/_rels/workbook.xml.rels"), (rels + QStringLiteral("</Relationships>")).toUtf8());
    p.write(QStringLiteral("xl/workbook.xml"),
            (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
                            "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                            "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
                            "<sheets>")
             + wbSheets + QStringLiteral("</sheets><calcPr calcId=\"191029\"/></workbook>"))
                .toUtf8());
    // Cells pick a format through s, a zero-based index into cellXfs: 0 is the default, 1 has
    // number format 4, 2 the bold font. The counts must match the elements, and new formats belong
    // at the end so that existing s values keep their meaning.
    p.write(QStringLiteral("xl/styles.xml"),
            "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
            "<fonts count=\"2\"><font><sz val=\"11\"/><name val=\"Calibri\"/></font>"
            "<font><b/><sz val=\"11\"/><name val=\"Calibri\"/></font></fonts>"
            "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill>"
            "<fill><patternFill patternType=\"gray125\"/></fill></fills>"
            "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
            "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
            "<cellXfs count=\"3\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>"
            "<xf numFmtId=\"4\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/>"
            "<xf numFmtId=\"0\" fontId=\"1\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyFont=\"1\"/></cellXfs>"
            "</styleSheet>");
    // Each string gets its own entry, duplicates included, so that positions in the list are the
    // indexes cells use; the count is therefore simply the list size.
    QString sst = QStringLiteral("<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                                 "uniqueCount=\"%1\">")
                      .arg(strings.size());
    for (const QString& s : strings)
        sst += QStringLiteral("<si><t>") + s + QStringLiteral("</t></si>");
    p.write(QStringLiteral("xl/sharedStrings.xml"), (sst + QStringLiteral("</sst>")).toUtf8());
    QString error;
    return p.toData(&error);
}

// Gives one part's text, decoded as UTF-8. An archive that does not open also gives an empty
// string, so a test for absent text needs a check for text that must be present too.
inline QString part(const QByteArray& archive, const QString& name)
{
    office::Package p;
    QString error;
    if (!p.openData(archive, &error))
        return {};
    return QString::fromUtf8(p.read(name));
}

} // namespace fixtures
