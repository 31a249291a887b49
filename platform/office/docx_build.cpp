// Documents built by code: paragraphs and tables appended, the page set up,
// hyphenation, and the paragraphs read back with their runs.
#include "platform/office/docx_p.h"

#include "platform/office/opc.h"

namespace office {

using namespace docx_detail;

namespace {

// Twentieths of a point, the unit of page margins in the XML. Adding 0.5 before the cut to int
// rounds to the nearest: the default left margin 85.05 gives 1701, where a bare cast could lose
// one to floating-point error.
int twips(double pt) { return int(pt * 20 + 0.5); }
// The reverse of twips: 1701 reads back as 85.05. A missing attribute gives 0, not the PageSetup
// default.
double points(const pugi::xml_attribute& a) { return a ? a.as_double() / 20.0 : 0; }

// Word's name for justified text is "both". paragraphs() maps the same strings back, so a new
// alignment has to be added in both places.
const char* alignValue(Docx::Align a)
{
    switch (a) {
    case Docx::Align::Center: return "center";
    case Docx::Align::Right: return "right";
    case Docx::Align::Justify: return "both";
    case Docx::Align::Left: break;
    }
    return "left";
}

// Sizes are stored in half-points, rounded to the nearest: 10.5 pt becomes 21. Zero or less writes
// nothing, which leaves the size to the document's default. w:szCs carries the same size for
// complex scripts such as Arabic, which ignore w:sz.
void setSize(pugi::xml_node rPr, double sizePt)
{
    if (sizePt <= 0)
        return;
    const std::string half = std::to_string(int(sizePt * 2 + 0.5));
    rPr.append_child("w:sz").append_attribute("w:val") = half.c_str();
    rPr.append_child("w:szCs").append_attribute("w:val") = half.c_str();
}

// A paragraph of runs before `before` (the section properties) in body.
void writeParagraph(pugi::xml_node body, pugi::xml_node before, const std::vector<Docx::Run>& runs, Docx::Align align,
                    double sizePt)
{
    // The section properties must stay the last child of the body, so new content goes in front of
    // them. A null `before` means plain appending, which table cells rely on.
    pugi::xml_node p = before ? body.insert_child_before("w:p", before) : body.append_child("w:p");
    pugi::xml_node pPr = p.append_child("w:pPr");
    pPr.append_child("w:jc").append_attribute("w:val") = alignValue(align);
    for (const Docx::Run& run : runs) {
        pugi::xml_node r = p.append_child("w:r");
        pugi::xml_node rPr = r.append_child("w:rPr");
        if (run.bold)
            rPr.append_child("w:b");
        if (run.underline)
            rPr.append_child("w:u").append_attribute("w:val") = "single";
        setSize(rPr, sizePt);
        pugi::xml_node t = r.append_child("w:t");
        // Without this attribute Word drops spaces at the start and end of the text, and words in
        // neighbouring runs would join.
        t.append_attribute("xml:space") = "preserve";
        t.text().set(run.text.toUtf8().constData());
    }
}

// Gives a null node when there is no body; pugixml calls on a null node do nothing and return null
// nodes in turn.
pugi::xml_node bodyOf(pugi::xml_document& doc) { return doc.document_element().child("w:body"); }

} // namespace

QString Docx::Paragraph::text() const
{
    QString out;
    for (const Run& r : runs)
        out += r.text;
    return out;
}

void Docx::appendParagraph(const std::vector<Run>& runs, Align align, double sizePt)
{
    pugi::xml_node body = bodyOf(d->main().doc);
    writeParagraph(body, body.child("w:sectPr"), runs, align, sizePt);
    // The same three calls in this order end every edit of the main story here. The node handles
    // taken above are not used after them.
    d->mainChanged();
    d->flushStories();
    d->load(nullptr);
}

void Docx::appendTable(const std::vector<QStringList>& rows, bool header, double sizePt)
{
    pugi::xml_node body = bodyOf(d->main().doc);
    pugi::xml_node sect = body.child("w:sectPr");
    pugi::xml_node tbl = sect ? body.insert_child_before("w:tbl", sect) : body.append_child("w:tbl");
    pugi::xml_node tblPr = tbl.append_child("w:tblPr");
    pugi::xml_node width = tblPr.append_child("w:tblW");
    // With type "pct" the width counts fiftieths of a percent, so 5000 is 100 % of the text width.
    width.append_attribute("w:w") = "5000";
    width.append_attribute("w:type") = "pct";
    pugi::xml_node borders = tblPr.append_child("w:tblBorders");
    for (const char* side : {"w:top", "w:left", "w:bottom", "w:right", "w:insideH", "w:insideV"}) {
        pugi::xml_node b = borders.append_child(side);
        b.append_attribute("w:val") = "single";
        // Border width is in eighths of a point: 4 is half a point.
        b.append_attribute("w:sz") = "4";
        b.append_attribute("w:space") = "0";
        b.append_attribute("w:color") = "000000";
    }
    // The widest row sets the column count. Rows of 2 and 3 texts make a table of 3 columns, the
    // shorter row being filled up with an empty cell below.
    int columns = 0;
    for (const QStringList& r : rows)
        columns = std::max(columns, int(r.size()));
    pugi::xml_node grid = tbl.append_child("w:tblGrid");
    for (int c = 0; c < columns; ++c)
        grid.append_child("w:gridCol");
    bool first = true;
    for (const QStringList& r : rows) {
        pugi::xml_node tr = tbl.append_child("w:tr");
        // w:tblHeader makes Word repeat the row at the top of each page the table runs on to. Row
        // properties have to come before the cells.
        if (first && header)
            tr.append_child("w:trPr").append_child("w:tblHeader");
        for (int c = 0; c < columns; ++c) {
            pugi::xml_node tc = tr.append_child("w:tc");
            tc.append_child("w:tcPr").append_child("w:tcW").append_attribute("w:type") = "auto";
            // The fields are set by position: text, underline, bold. Reordering Run's members
            // would silently swap the formatting.
            const Run run{c < r.size() ? r[c] : QString(), false, first && header};
            // Even an empty text gets its paragraph, because Word requires every cell to hold at
            // least one.
            writeParagraph(tc, pugi::xml_node(), {run}, first && header ? Align::Center : Align::Left, sizePt);
        }
        first = false;
    }
    d->mainChanged();
    d->flushStories();
    d->load(nullptr);
}

// Existing section properties are reused and only the page size and margins rewritten, so their
// other children stay.
void Docx::setPageSetup(const PageSetup& page)
{
    pugi::xml_node body = bodyOf(d->main().doc);
    pugi::xml_node sect = body.child("w:sectPr");
    if (!sect)
        sect = body.append_child("w:sectPr");
    pugi::xml_node size = sect.child("w:pgSz");
    if (!size)
        size = sect.prepend_child("w:pgSz");
    // Clearing first also removes an old w:orient, so a page turned back to portrait does not stay
    // marked as landscape.
    size.remove_attributes();
    // A4 in twentieths of a point. Landscape needs width and height swapped as well as w:orient,
    // since the attribute alone does not turn the page.
    size.append_attribute("w:w") = page.landscape ? "16838" : "11906";
    size.append_attribute("w:h") = page.landscape ? "11906" : "16838";
    if (page.landscape)
        size.append_attribute("w:orient") = "landscape";
    pugi::xml_node mar = sect.child("w:pgMar");
    if (!mar)
        mar = sect.insert_child_after("w:pgMar", size);
    mar.remove_attributes();
    mar.append_attribute("w:top") = twips(page.topPt);
    mar.append_attribute("w:right") = twips(page.rightPt);
    mar.append_attribute("w:bottom") = twips(page.bottomPt);
    mar.append_attribute("w:left") = twips(page.leftPt);
    // Header and footer distances are fixed at 35.4 pt (708 / 20) and replace whatever was set
    // before.
    mar.append_attribute("w:header") = 708;
    mar.append_attribute("w:footer") = 708;
    mar.append_attribute("w:gutter") = 0;
    d->mainChanged();
    d->flushStories();
    d->load(nullptr);
}

Docx::PageSetup Docx::pageSetup() const
{
    PageSetup page;
    // The cast only serves to reach main() from a const method; the tree is read, not changed.
    pugi::xml_document& doc = const_cast<Impl&>(*d).main().doc;
    pugi::xml_node sect = bodyOf(doc).child("w:sectPr");
    pugi::xml_node size = sect.child("w:pgSz");
    // Orientation comes from w:orient alone; width and height are not compared.
    page.landscape = QString::fromUtf8(size.attribute("w:orient").value()) == QLatin1String("landscape");
    pugi::xml_node mar = sect.child("w:pgMar");
    page.leftPt = points(mar.attribute("w:left"));
    page.rightPt = points(mar.attribute("w:right"));
    page.topPt = points(mar.attribute("w:top"));
    page.bottomPt = points(mar.attribute("w:bottom"));
    return page;
}

// Works on the package parts directly, not on the main story's tree, so none of the calls that
// follow a main story edit are needed.
void Docx::setAutoHyphenation(bool on)
{
    const QString settings = QStringLiteral("word/settings.xml");
    const QString rels = QStringLiteral("word/_rels/document.xml.rels");
    // A new part needs three things for Word to find it: a content type, a relationship from the
    // main document, and the part itself.
    if (!d->pkg.contains(settings)) {
        pugi::xml_document types;
        opc::loadPart(d->pkg, QStringLiteral("[Content_Types].xml"), types, nullptr, opc::kMaxXmlDepth);
        pugi::xml_node o = types.document_element().append_child("Override");
        o.append_attribute("PartName") = "/word/settings.xml";
        o.append_attribute("ContentType") =
            "application/vnd.openxmlformats-officedocument.wordprocessingml.settings+xml";
        d->pkg.write(QStringLiteral("[Content_Types].xml"), opc::saveXml(types));
        pugi::xml_document r;
        if (!d->pkg.contains(rels) || !opc::loadPart(d->pkg, rels, r, nullptr, opc::kMaxXmlDepth)) {
            // A failed load may leave part of a tree behind, so it is cleared before the new root
            // is added.
            r.reset();
            r.append_child("Relationships").append_attribute("xmlns") =
                "http://schemas.openxmlformats.org/package/2006/relationships";
        }
        pugi::xml_node rel = r.document_element().append_child("Relationship");
        rel.append_attribute("Id") = "rIdSettings1";
        rel.append_attribute("Type") = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/settings";
        // Relative to the folder of the main document, hence without "word/".
        rel.append_attribute("Target") = "settings.xml";
        d->pkg.write(rels, opc::saveXml(r));
        pugi::xml_document s;
        pugi::xml_node root = s.append_child("w:settings");
        root.append_attribute("xmlns:w") = kWordNs;
        d->pkg.write(settings, opc::saveXml(s));
    }
    pugi::xml_document s;
    opc::loadPart(d->pkg, settings, s, nullptr, opc::kMaxXmlDepth);
    pugi::xml_node root = s.document_element();
    pugi::xml_node h = root.child("w:autoHyphenation");
    if (!h)
        h = root.prepend_child("w:autoHyphenation");
    h.remove_attributes();
    h.append_attribute("w:val") = on ? "true" : "false";
    d->pkg.write(settings, opc::saveXml(s));
}

bool Docx::autoHyphenation() const
{
    pugi::xml_document s;
    if (!d->pkg.contains(QStringLiteral("word/settings.xml")) ||
        !opc::loadPart(d->pkg, QStringLiteral("word/settings.xml"), s, nullptr, opc::kMaxXmlDepth))
        return false;
    pugi::xml_node h = s.document_element().child("w:autoHyphenation");
    if (!h)
        return false;
    const QString v = QString::fromUtf8(h.attribute("w:val").value());
    // An element without a value means on, as for other on/off settings in the format. A missing
    // part or element means off.
    return v.isEmpty() || v == QLatin1String("true") || v == QLatin1String("1") || v == QLatin1String("on");
}

std::vector<Docx::Paragraph> Docx::paragraphs() const
{
    std::vector<Paragraph> out;
    pugi::xml_document& doc = const_cast<Impl&>(*d).main().doc;
    // Only direct children of the body are visited, so paragraphs inside tables are not returned.
    for (pugi::xml_node p : bodyOf(doc).children("w:p")) {
        Paragraph para;
        const QString jc = QString::fromUtf8(p.child("w:pPr").child("w:jc").attribute("w:val").value());
        // No alignment, or a value not listed here, reads as Left.
        para.align = jc == QLatin1String("center")  ? Align::Center
                     : jc == QLatin1String("right") ? Align::Right
                     : jc == QLatin1String("both")  ? Align::Justify
                                                     : Align::Left;
        bool firstRun = true;
        for (pugi::xml_node r : p.children("w:r")) {
            Run run;
            pugi::xml_node rPr = r.child("w:rPr");
            const pugi::xml_node u = rPr.child("w:u");
            // "none" is an explicit switch-off; w:u with another value, or without one, counts as
            // underlined.
            run.underline = u && QString::fromUtf8(u.attribute("w:val").value()) != QLatin1String("none");
            run.bold = bool(rPr.child("w:b"));
            for (pugi::xml_node t : r.children("w:t"))
                run.text += QString::fromUtf8(t.text().get());
            // Half-points back to points: 21 gives 10.5. When the first run has no size, later
            // runs are not consulted and sizePt stays 0.
            if (firstRun && rPr.child("w:sz"))
                para.sizePt = rPr.child("w:sz").attribute("w:val").as_double() / 2.0;
            firstRun = false;
            para.runs.push_back(run);
        }
        out.push_back(std::move(para));
    }
    return out;
}

} // namespace office
