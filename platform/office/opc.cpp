#include "platform/office/opc.h"

#include <cstring>

namespace office::opc {

namespace {
struct ByteWriter : pugi::xml_writer {
    QByteArray out;
    void write(const void* data, size_t size) override
    {
        out.append(static_cast<const char*>(data), qsizetype(size));
    }
};
} // namespace

bool loadXml(pugi::xml_document& doc, const QByteArray& data)
{
    const unsigned opts = pugi::parse_default | pugi::parse_declaration | pugi::parse_ws_pcdata;
    return doc.load_buffer(data.constData(), size_t(data.size()), opts, pugi::encoding_utf8);
}

QByteArray saveXml(const pugi::xml_document& doc)
{
    ByteWriter w;
    w.out.reserve(64 * 1024);
    unsigned flags = pugi::format_raw;
    bool hasDecl = false;
    for (auto n = doc.first_child(); n; n = n.next_sibling())
        if (n.type() == pugi::node_declaration)
            hasDecl = true;
    if (!hasDecl) {
        w.out.append("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n");
        flags |= pugi::format_no_declaration;
    }
    doc.save(w, "", flags, pugi::encoding_utf8);
    return w.out;
}

const char* localName(const pugi::xml_node& n)
{
    const char* name = n.name();
    const char* colon = std::strchr(name, ':');
    return colon ? colon + 1 : name;
}

bool isElement(const pugi::xml_node& n, const char* local)
{
    return n.type() == pugi::node_element && std::strcmp(localName(n), local) == 0;
}

void Relationships::load(const Package& pkg, const QString& source)
{
    m_source = source;
    m_list.clear();
    m_modified = false;
    m_doc.reset();
    bool ok = false;
    const QByteArray data = pkg.read(relsPartName(source), &ok);
    if (!ok || !loadXml(m_doc, data)) {
        m_doc.reset();
        auto root = m_doc.append_child("Relationships");
        root.append_attribute("xmlns") = kRelsNs;
        return;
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
        if (!rel.external)
            rel.part = resolvePartName(source, rel.target);
        m_list.push_back(rel);
    }
}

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
    const QString tail = QLatin1Char('/') + suffix;
    for (const auto& r : m_list)
        if (r.type.endsWith(tail))
            out.push_back(&r);
    return out;
}

QString Relationships::add(const QString& type, const QString& target)
{
    int n = int(m_list.size()) + 1;
    QString id;
    do {
        id = QStringLiteral("rId%1").arg(n++);
    } while (byId(id));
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
    if (!ok || !loadXml(m_doc, data)) {
        m_doc.reset();
        auto root = m_doc.append_child("Types");
        root.append_attribute("xmlns") = kTypesNs;
    }
}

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

void ContentTypes::ensureDefault(const QString& extension, const QString& contentType)
{
    pugi::xml_node root = m_doc.document_element();
    for (pugi::xml_node d : root.children())
        if (isElement(d, "Default")
            && qs(d.attribute("Extension").value()).compare(extension, Qt::CaseInsensitive) == 0)
            return;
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
