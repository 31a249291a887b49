#pragma once
// Package plumbing shared by the document and workbook models: XML parts in
// and out of pugixml, relationship parts and the content-type list.
#include "platform/office/package.h"

#include <QByteArray>
#include <QString>
#include <pugixml.hpp>
#include <vector>

namespace office::opc {

// Parses a part (whitespace-only text kept: " " in a run is real text).
bool loadXml(pugi::xml_document& doc, const QByteArray& data);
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
