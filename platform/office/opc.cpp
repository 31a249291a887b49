/*
 * Turns the XML parts of an office package into pugixml trees and back, and edits the package's
 * relationship and content type lists. loadPart fetches a part's bytes from the Package and hands
 * them to loadXml, which settles the encoding, gives pugixml UTF-8 and refuses document types and
 * oversized trees. Relationships and ContentTypes each keep such a tree and a modified flag. Call
 * load first, since it supplies the root element the edits append to, then edit, then store, which
 * writes the part back through saveXml only if something was changed.
 */
#include "platform/office/opc.h"

#include "platform/office/textcodec.h"

#include <QDebug>
#include <QByteArrayView>
#include <algorithm>
#include <cstring>

namespace office::opc {

namespace {

// The XML parser's failure in Russian (its own text goes to the log).
QString xmlFaultText(pugi::xml_parse_status status)
{
    switch (status) {
    case pugi::status_file_not_found:
    case pugi::status_io_error:
        return QStringLiteral("часть не читается");
    case pugi::status_out_of_memory:
        return QStringLiteral("не хватает памяти");
    case pugi::status_unrecognized_tag:
    case pugi::status_bad_start_element:
    case pugi::status_bad_end_element:
        return QStringLiteral("неверный тег");
    case pugi::status_end_element_mismatch:
        return QStringLiteral("закрывающий тег не соответствует открывающему");
    case pugi::status_ok:
        return {};
    case pugi::status_bad_attribute:
        return QStringLiteral("неверный атрибут");
    case pugi::status_bad_pi:
    case pugi::status_bad_comment:
    case pugi::status_bad_cdata:
    case pugi::status_bad_doctype:
    case pugi::status_bad_pcdata:
        return QStringLiteral("неверная разметка");
    case pugi::status_no_document_element:
        return QStringLiteral("нет корневого элемента");
    case pugi::status_append_invalid_root:
    case pugi::status_internal_error:
    default:
        return QStringLiteral("разметка нарушена");
    }
}

// pugixml hands over its output in pieces, so each call appends to what is already there.
struct ByteWriter : pugi::xml_writer {
    QByteArray out;
    void write(const void* data, size_t size) override
    {
        out.append(static_cast<const char*>(data), qsizetype(size));
    }
};
} // namespace

namespace {

// The value of the encoding pseudo-attribute of an XML declaration at the
// start of `text` (ASCII), lower case; empty when there is none.
QByteArray declaredEncoding(QByteArrayView text)
{
    // The space after "<?xml" is required so that another instruction such as "<?xml-stylesheet"
    // is not taken for the declaration.
    if (!text.startsWith("<?xml") || text.size() < 6 || !QChar::isSpace(uchar(text[5])))
        return {};
    const qsizetype end = text.indexOf(QByteArrayView("?>"));
    const QByteArrayView decl = text.first(end < 0 ? text.size() : end);
    qsizetype i = decl.indexOf(QByteArrayView("encoding"));
    if (i < 0)
        return {};
    // Steps over the eight letters of "encoding". From there encoding = 'UTF-8' passes the spaces,
    // the equals sign and the quote, and yields "utf-8".
    i += 8;
    auto skipSpace = [&] {
        while (i < decl.size() && QChar::isSpace(uchar(decl[i])))
            ++i;
    };
    skipSpace();
    // A malformed declaration gives "?", which matches no encoding name, so loadXml refuses the
    // part. An empty result would instead mean that nothing was declared and let it through as
    // UTF-8.
    if (i >= decl.size() || decl[i] != '=')
        return QByteArrayLiteral("?");
    ++i;
    skipSpace();
    if (i >= decl.size() || (decl[i] != '"' && decl[i] != '\''))
        return QByteArrayLiteral("?");
    const char quote = decl[i++];
    const qsizetype close = decl.indexOf(quote, i);
    if (close < 0)
        return QByteArrayLiteral("?");
    return decl.sliced(i, close - i).toByteArray().toLower();
}

// No declared name counts as UTF-8, the default of XML.
bool isUtf8Name(const QByteArray& e) { return e.isEmpty() || e == "utf-8" || e == "utf8"; }
// Empty is accepted here for text that a byte order mark has already identified. Without a mark,
// loadXml asks isUtf8Name first, so an empty name does not get this far.
bool isUtf16Name(const QByteArray& e) { return e.isEmpty() || e == "utf-16" || e == "utf-16le" || e == "utf-16be"; }

// What of a parsed document passes a bound, walked without recursion: the
// element nesting past `limit` (0: none), an element's attribute count or an
// attribute value's length past those of xmlbounds.h. Empty when none does.
QString pastBounds(const pugi::xml_document& doc, int limit)
{
    // Counts levels below the top one: the root element is at 0. Text nodes count as a level too,
    // so with a limit of 2 the tree a/b/c passes while c is empty, but text inside c sits at 3 and
    // is refused.
    int depth = 0;
    pugi::xml_node n = doc.first_child();
    while (n) {
        if (n.type() == pugi::node_element) {
            int count = 0;
            for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute()) {
                if (++count > xmlbounds::kMaxAttributes)
                    return QStringLiteral("содержит элемент %1 с более чем %2 атрибутами")
                        .arg(QString::fromUtf8(n.name()))
                        .arg(xmlbounds::kMaxAttributes);
                // The length is in UTF-8 bytes, not characters, and a value of exactly the limit
                // passes.
                if (qsizetype(std::strlen(a.value())) > xmlbounds::kMaxValueBytes)
                    return QStringLiteral("содержит атрибут %1 длиннее %2 байт")
                        .arg(QString::fromUtf8(a.name()))
                        .arg(xmlbounds::kMaxValueBytes);
            }
        }
        if (pugi::xml_node c = n.first_child()) {
            n = c;
            // The increment comes first in the condition so that the depth is kept up even when
            // the limit is 0 and nothing is compared.
            if (++depth > limit && limit > 0)
                return QStringLiteral("вложена глубже %1 уровней").arg(limit);
            continue;
        }
        // Climbs until a node has a sibling still to visit. Reaching the document itself means the
        // last branch is finished.
        while (n && !n.next_sibling()) {
            n = n.parent();
            --depth;
            if (n == doc)
                return {};
        }
        if (n)
            n = n.next_sibling();
    }
    return {};
}

} // namespace

// On failure doc is left empty and the reason goes to error, which may be null; on success error
// is not touched. The reasons are worded to follow a part's name, as loadPart uses them. A
// maxDepth of 0 lifts the depth limit alone; the attribute bounds still apply.
bool loadXml(pugi::xml_document& doc, const QByteArray& data, QString* error, int maxDepth)
{
    doc.reset();
    auto fail = [&](const QString& reason) {
        doc.reset();
        if (error)
            *error = reason;
        return false;
    };
    // The bytes pugixml is given: the part itself when it is UTF-8, else its decoded copy.
    QByteArrayView bytes(data);
    // Declared at function level because bytes may point into it until the parser has run.
    QByteArray converted;
    // Stays null while the part's own bytes can be parsed as they are; a decoder fills it when a
    // UTF-8 copy has to be made.
    QString text;
    QByteArray encoding;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        bytes = bytes.sliced(3);
        // The mark decides the encoding, and a declaration that contradicts it is refused rather
        // than guessed about.
        encoding = declaredEncoding(bytes);
        if (!isUtf8Name(encoding))
            return fail(QStringLiteral("начинается меткой UTF-8, но объявляет кодировку %1")
                            .arg(QString::fromLatin1(encoding)));
        if (!isValidUtf8(bytes))
            return fail(QStringLiteral("содержит байты, недопустимые в кодировке UTF-8"));
    } else if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        const bool bigEndian = bytes[0] == '\xFE';
        // The little-endian UTF-32 mark begins with the UTF-16 one, so it has to be ruled out
        // before decoding. The length is given explicitly because the literal contains zero bytes.
        if (bytes.startsWith(QByteArrayView("\xFF\xFE\0\0", 4)))
            return fail(QStringLiteral("записана в кодировке UTF-32, которая не поддерживается"));
        if (!decodeUtf16(bytes.sliced(2), bigEndian, &text))
            return fail(QStringLiteral("содержит байты, недопустимые в кодировке UTF-16"));
        // Only the start of the text is needed to find the declaration, so the rest is not
        // converted.
        encoding = declaredEncoding(text.left(256).toLatin1());
        if (!isUtf16Name(encoding))
            return fail(QStringLiteral("начинается меткой UTF-16, но объявляет кодировку %1")
                            .arg(QString::fromLatin1(encoding)));
    } else {
        // Without a mark the declaration decides. It can be read before decoding because the
        // encodings accepted below share the ASCII range.
        encoding = declaredEncoding(bytes);
        if (isUtf8Name(encoding)) {
            if (!isValidUtf8(bytes))
                return fail(QStringLiteral("содержит байты, недопустимые в кодировке UTF-8"));
        } else if (encoding == "windows-1251" || encoding == "cp1251" || encoding == "x-cp1251") {
            if (!decodeWindows1251(bytes, &text))
                return fail(QStringLiteral("содержит байты, недопустимые в кодировке windows-1251"));
        } else if (encoding == "us-ascii" || encoding == "ascii") {
            // ASCII is a subset of UTF-8, so checking the bytes is enough and no copy is made.
            for (const char c : bytes)
                if (uchar(c) >= 0x80)
                    return fail(QStringLiteral("содержит байты, недопустимые в кодировке US-ASCII"));
        } else if (encoding == "iso-8859-1" || encoding == "latin1") {
            // Each byte value maps to a character here, so this decoding has no failure to report.
            text = QString::fromLatin1(bytes);
        } else if (isUtf16Name(encoding)) {
            return fail(QStringLiteral("объявляет кодировку UTF-16 без метки порядка байтов"));
        } else {
            return fail(QStringLiteral("записана в кодировке %1, которая не поддерживается")
                            .arg(QString::fromLatin1(encoding)));
        }
    }
    if (!text.isNull()) {
        converted = text.toUtf8();
        bytes = converted;
    }
    // The document type is kept so that it can be refused: no writer of these files declares one.
    const unsigned opts = pugi::parse_default | pugi::parse_declaration | pugi::parse_ws_pcdata | pugi::parse_doctype;
    // The encoding is passed explicitly so that pugixml does not detect one itself. The options
    // also keep whitespace-only text, which the default drops, and the declaration, which saveXml
    // looks for.
    const pugi::xml_parse_result r = doc.load_buffer(bytes.data(), size_t(bytes.size()), opts, pugi::encoding_utf8);
    if (!r) {
        qWarning().noquote() << "xml:" << r.description();
        // The offset counts in the bytes given to the parser, not in the part: after a UTF-8 mark
        // it is 3 lower, and for decoded text it refers to the UTF-8 copy.
        return fail(QStringLiteral("не является правильным XML: %1 (байт %2)").arg(xmlFaultText(r.status)).arg(r.offset));
    }
    // A document type can stand only at the top level, so the document's direct children are
    // enough.
    for (pugi::xml_node n = doc.first_child(); n; n = n.next_sibling())
        if (n.type() == pugi::node_doctype)
            return fail(QStringLiteral("содержит объявление типа документа (DTD), которое не допускается"));
    const QString past = pastBounds(doc, maxDepth);
    if (!past.isEmpty())
        return fail(past);
    // The tree now holds UTF-8 and saveXml writes UTF-8, so a declaration still naming, say,
    // windows-1251 would make the saved part unreadable.
    if (!isUtf8Name(encoding)) {
        for (pugi::xml_node n = doc.first_child(); n; n = n.next_sibling())
            if (n.type() == pugi::node_declaration)
                if (pugi::xml_attribute a = n.attribute("encoding"))
                    a.set_value("UTF-8");
    }
    return true;
}

// Reports a failed read in the package's own words, and puts the part's name before a reason from
// loadXml. Either way doc is empty after a failure.
bool loadPart(const Package& pkg, const QString& name, pugi::xml_document& doc, QString* error, int maxDepth)
{
    bool ok = false;
    QString reason;
    const QByteArray data = pkg.read(name, &ok, &reason);
    if (!ok) {
        doc.reset();
        if (error)
            *error = reason;
        return false;
    }
    if (!loadXml(doc, data, &reason, maxDepth)) {
        // Both arguments go into one arg call so that a percent sign in the name is not taken for
        // a placeholder.
        if (error)
            *error = QStringLiteral("не открывается: часть %1 %2").arg(name, reason);
        return false;
    }
    return true;
}

QByteArray saveXml(const pugi::xml_document& doc)
{
    ByteWriter w;
    w.out.reserve(64 * 1024);
    // Raw format adds no indentation, which would otherwise become extra text between elements.
    unsigned flags = pugi::format_raw;
    bool hasDecl = false;
    for (auto n = doc.first_child(); n; n = n.next_sibling())
        if (n.type() == pugi::node_declaration)
            hasDecl = true;
    if (!hasDecl) {
        w.out.append("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n");
        // pugixml would write a declaration of its own for a tree without one, giving two after
        // the line appended above.
        flags |= pugi::format_no_declaration;
    }
    doc.save(w, "", flags, pugi::encoding_utf8);
    return w.out;
}

// Drops the prefix, so "w:tbl" gives "tbl", without checking which namespace the prefix stands
// for. The pointer leads into the node's own name and must not outlive it.
const char* localName(const pugi::xml_node& n)
{
    const char* name = n.name();
    const char* colon = std::strchr(name, ':');
    return colon ? colon + 1 : name;
}

// The type is checked because declarations and processing instructions have names too.
bool isElement(const pugi::xml_node& n, const char* local)
{
    return n.type() == pugi::node_element && std::strcmp(localName(n), local) == 0;
}

void Relationships::load(const Package& pkg, const QString& source)
{
    load(pkg, source, nullptr);
}

// A missing part is a normal case: the result is true with an empty list. A part that is present
// but does not load gives false and the reason. In both cases m_doc gets a bare root, so add has
// something to append to, while the cleared flag keeps store from writing that root by itself.
bool Relationships::load(const Package& pkg, const QString& source, QString* error)
{
    m_source = source;
    m_list.clear();
    m_modified = false;
    m_doc.reset();
    const QString part = relsPartName(source);
    const bool present = pkg.contains(part);
    if (!present || !loadPart(pkg, part, m_doc, error, kMaxXmlDepth)) {
        m_doc.reset();
        auto root = m_doc.append_child("Relationships");
        root.append_attribute("xmlns") = kRelsNs;
        return !present;
    }
    pugi::xml_node root = m_doc.document_element();
    for (pugi::xml_node r : root.children()) {
        if (!isElement(r, "Relationship"))
            continue;
        Relationship rel;
        rel.id = qs(r.attribute("Id").value());
        rel.type = qs(r.attribute("Type").value());
        rel.target = qs(r.attribute("Target").value());
        rel.external = QString::fromUtf8(r.attribute("TargetMode").value()).compare(
                           QLatin1String("External"), Qt::CaseInsensitive) == 0;
        // An external target is not a part of the package, so part is not resolved for it.
        if (!rel.external)
            rel.part = resolvePartName(source, rel.target);
        m_list.push_back(rel);
    }
    return true;
}

// Returns the first match, or null. The pointer leads into m_list, so do not keep it across load,
// add or removeId.
const Relationship* Relationships::byId(const QString& id) const
{
    for (const auto& r : m_list)
        if (r.id == id)
            return &r;
    return nullptr;
}

std::vector<const Relationship*> Relationships::byType(const QString& suffix) const
{
    std::vector<const Relationship*> out;
    // Matching from the slash accepts whatever address precedes the last segment, yet takes whole
    // segments only: "styles" finds a type ending in "/styles" but not one ending in
    // "/tableStyles". The results point into m_list, as in byId.
    const QString tail = QLatin1Char('/') + suffix;
    for (const auto& r : m_list)
        if (r.type.endsWith(tail))
            out.push_back(&r);
    return out;
}

QString Relationships::add(const QString& type, const QString& target)
{
    // Starts at the count plus one and moves up past ids in use: with rId1 and rId3 present it
    // tries rId3, finds it taken and returns rId4.
    int n = int(m_list.size()) + 1;
    QString id;
    do {
        id = QStringLiteral("rId%1").arg(n++);
    } while (byId(id));
    // The entry goes into both the tree, which store saves, and m_list, which the lookups read;
    // the two must stay in step.
    pugi::xml_node root = m_doc.document_element();
    pugi::xml_node r = root.append_child("Relationship");
    r.append_attribute("Id") = u8(id).c_str();
    r.append_attribute("Type") = u8(type).c_str();
    r.append_attribute("Target") = u8(target).c_str();
    Relationship rel;
    rel.id = id;
    rel.type = type;
    rel.target = target;
    rel.part = resolvePartName(m_source, target);
    m_list.push_back(rel);
    m_modified = true;
    return id;
}

void Relationships::removeId(const QString& id)
{
    pugi::xml_node root = m_doc.document_element();
    for (pugi::xml_node r = root.first_child(); r;) {
        // The sibling is fetched first because remove_child destroys the node.
        pugi::xml_node next = r.next_sibling();
        if (isElement(r, "Relationship") && qs(r.attribute("Id").value()) == id)
            root.remove_child(r);
        r = next;
    }
    for (auto it = m_list.begin(); it != m_list.end();) {
        if (it->id == id)
            it = m_list.erase(it);
        else
            ++it;
    }
    m_modified = true;
}

// Saves the tree rather than m_list, so content that load did not copy into the list survives the
// round trip.
void Relationships::store(Package& pkg) const
{
    if (m_modified)
        pkg.write(relsPartName(m_source), saveXml(m_doc));
}

void ContentTypes::load(const Package& pkg)
{
    m_doc.reset();
    m_modified = false;
    bool ok = false;
    const QByteArray data = pkg.read(QStringLiteral("[Content_Types].xml"), &ok);
    // A content type list that is missing or does not load is replaced by an empty one, and the
    // caller is not told.
    if (!ok || !loadXml(m_doc, data, nullptr, kMaxXmlDepth)) {
        m_doc.reset();
        auto root = m_doc.append_child("Types");
        root.append_attribute("xmlns") = kTypesNs;
    }
}

// Takes the part name without its leading slash and adds it: "xl/styles.xml" is looked up as
// "/xl/styles.xml", ignoring case. An entry that already has this type leaves the flag alone, so
// store does not rewrite the list for nothing.
void ContentTypes::setOverride(const QString& part, const QString& contentType)
{
    std::string name(1, '/');
    name += u8(part);
    pugi::xml_node root = m_doc.document_element();
    for (pugi::xml_node o : root.children()) {
        if (isElement(o, "Override")
            && QString::fromUtf8(o.attribute("PartName").value()).compare(QString::fromStdString(name), Qt::CaseInsensitive) == 0) {
            if (contentType != qs(o.attribute("ContentType").value())) {
                o.attribute("ContentType").set_value(u8(contentType).c_str());
                m_modified = true;
            }
            return;
        }
    }
    pugi::xml_node o = root.append_child("Override");
    o.append_attribute("PartName") = name.c_str();
    o.append_attribute("ContentType") = u8(contentType).c_str();
    m_modified = true;
}

// Goes through the whole list, so duplicates of the entry are removed as well, and sets the flag
// only when something was removed.
void ContentTypes::removeOverride(const QString& part)
{
    const QString name = QLatin1Char('/') + part;
    pugi::xml_node root = m_doc.document_element();
    for (pugi::xml_node o = root.first_child(); o;) {
        pugi::xml_node next = o.next_sibling();
        if (isElement(o, "Override")
            && qs(o.attribute("PartName").value()).compare(name, Qt::CaseInsensitive) == 0) {
            root.remove_child(o);
            m_modified = true;
        }
        o = next;
    }
}

// An existing entry for the extension is kept even when its content type differs; a part that
// needs another type gets it through setOverride.
void ContentTypes::ensureDefault(const QString& extension, const QString& contentType)
{
    pugi::xml_node root = m_doc.document_element();
    for (pugi::xml_node d : root.children())
        if (isElement(d, "Default")
            && qs(d.attribute("Extension").value()).compare(extension, Qt::CaseInsensitive) == 0)
            return;
    // Placed at the front, ahead of the overrides that setOverride appends at the end.
    pugi::xml_node d = root.prepend_child("Default");
    d.append_attribute("Extension") = u8(extension).c_str();
    d.append_attribute("ContentType") = u8(contentType).c_str();
    m_modified = true;
}

void ContentTypes::store(Package& pkg) const
{
    if (m_modified)
        pkg.write(QStringLiteral("[Content_Types].xml"), saveXml(m_doc));
}

} // namespace office::opc
