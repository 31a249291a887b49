#pragma once
// Package plumbing shared by the document and workbook models: XML parts in
// and out of pugixml, relationship parts and the content-type list.
#include "platform/office/package.h"
#include "platform/text/xmlbounds.h"

#include <QByteArray>
#include <QString>
#include <pugixml.hpp>
#include <vector>

namespace office::opc {

// A generous limit on element nesting (the one every reader of outside XML
// keeps): real documents stay far below it, and pugixml frees a removed
// subtree recursively, one call per level.
constexpr int kMaxXmlDepth = xmlbounds::kMaxDepth;

// Parses a part (whitespace-only text kept: " " in a run is real text). The
// bytes are first decoded from the encoding they declare: a byte-order mark
// (UTF-8, UTF-16), else the XML declaration (UTF-8, windows-1251, US-ASCII,
// ISO-8859-1), else UTF-8. Bytes not valid in that encoding, an encoding not
// listed, XML that is not well formed, a document type declaration, elements
// nested deeper than `maxDepth` (0: none), or an element past the bounds of
// xmlbounds.h (attributes, value length) give false and the reason in
// `error`. A declaration that the document keeps says UTF-8 afterwards, as
// every part is saved in UTF-8.
bool loadXml(pugi::xml_document& doc, const QByteArray& data, QString* error = nullptr, int maxDepth = kMaxXmlDepth);
// Reads and parses a part of the package; false with a reason naming the
// part (to follow "Файл <path> ") when it is absent, damaged or not XML.
bool loadPart(const Package& pkg, const QString& name, pugi::xml_document& doc, QString* error,
              int maxDepth = kMaxXmlDepth);
QByteArray saveXml(const pugi::xml_document& doc);

inline QString qs(const pugi::char_t* s) { return QString::fromUtf8(s); }
inline std::string u8(const QString& s) { return s.toStdString(); }
// Local name of an element ("w:t" -> "t").
const char* localName(const pugi::xml_node& n);
bool isElement(const pugi::xml_node& n, const char* local);

constexpr const char* kRelsNs = "http://schemas.openxmlformats.org/package/2006/relationships";
constexpr const char* kTypesNs = "http://schemas.openxmlformats.org/package/2006/content-types";
constexpr const char* kOfficeDocumentRel =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument";

struct Relationship {
    QString id;
    QString type;   // full type URI
    QString target; // as written
    QString part;   // resolved part name (empty for external targets)
    bool external = false;
};

// The relationships of one part.
class Relationships {
public:
    // Loads `relsPartName(source)` from the package (an absent part is an empty list).
    void load(const Package& pkg, const QString& source);
    // The same, false with a reason naming the part when it is there but cannot be read.
    bool load(const Package& pkg, const QString& source, QString* error);
    const std::vector<Relationship>& list() const { return m_list; }
    // The first relationship whose type ends with `/suffix` ("header", "worksheet").
    const Relationship* byId(const QString& id) const;
    std::vector<const Relationship*> byType(const QString& suffix) const;
    // Adds a relationship; returns its new id.
    QString add(const QString& type, const QString& target);
    void removeId(const QString& id);
    bool modified() const { return m_modified; }
    void store(Package& pkg) const; // writes the rels part back when modified

private:
    QString m_source;
    pugi::xml_document m_doc;
    std::vector<Relationship> m_list;
    bool m_modified = false;
};

// [Content_Types].xml
class ContentTypes {
public:
    void load(const Package& pkg);
    void setOverride(const QString& part, const QString& contentType);
    void removeOverride(const QString& part);
    void ensureDefault(const QString& extension, const QString& contentType);
    bool modified() const { return m_modified; }
    void store(Package& pkg) const;

private:
    pugi::xml_document m_doc;
    bool m_modified = false;
};

} // namespace office::opc
