#pragma once
// An OPC package (.docx / .xlsx) held in memory: the archive bytes are read
// once, parts are read on demand, and saving writes only the parts that were
// replaced or added; every other entry is copied as it is stored, without
// being decompressed and compressed again.
#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace office {

// Every document read and written passes through buffers and parsed trees of
// tens to hundreds of kilobytes that are freed when it is done. Keeps that
// memory in the process for the next document instead of handing it back to
// the system after each one. A setting of the whole process's heap: the
// program's main calls it once, before any work.
void keepFreedMemory();

// What reading the parts of one package may inflate: each part, and all the
// parts read from it together. The bytes actually inflated are counted; the
// sizes the archive declares are not trusted.
struct InflateLimits {
    qint64 part = qint64(128) << 20;
    qint64 total = qint64(256) << 20;
};

class Package {
public:
    // The limits every package opened from now on gets; returns the previous ones.
    static InflateLimits setDefaultLimits(const InflateLimits& limits);

    Package();
    ~Package();
    Package(const Package&) = delete;
    Package& operator=(const Package&) = delete;

    // Reads the whole file; false with a message when it is missing or not a zip archive.
    bool open(const QString& path, QString* error);
    bool openData(const QByteArray& data, QString* error);
    // An empty package (parts are then added with write()).
    void clear();

    // Part names are written without a leading slash ("word/document.xml") and
    // compared without regard to letter case, as OPC part names are.
    bool contains(const QString& name) const;
    // The part's bytes, inflated and checked against the stored checksum and
    // size. A damaged part, or one that inflates beyond the limits, gives
    // false and a reason naming the part (to follow "Файл <path> ").
    QByteArray read(const QString& name, bool* ok = nullptr, QString* error = nullptr) const;
    void write(const QString& name, const QByteArray& data);
    void remove(const QString& name);
    QStringList partNames() const;
    bool modified() const { return !m_changed.empty() || !m_removed.empty(); }

    // The complete archive: the original bytes when nothing changed.
    QByteArray toData(QString* error) const;
    // Writes the archive atomically (a temporary file renamed over the target).
    bool save(const QString& path, QString* error) const;

private:
    static std::string key(const QString& name);
    struct Reader;
    QByteArray m_data;
    std::unique_ptr<Reader> m_reader;
    std::map<std::string, std::pair<QString, QByteArray>> m_changed; // key -> (name, data)
    std::set<std::string> m_removed;
    InflateLimits m_limits;
    mutable qint64 m_inflated = 0; // by every read of this package so far
};

// Opens the file into pkg and has `load` read the document's parts; a load
// failure is reported with the file's path ("Файл <path> <reason>").
bool openDocumentFile(Package& pkg, const QString& path, QString* error, const std::function<bool(QString*)>& load);

// Part names relative to another part: resolves "../media/x.png" or
// "worksheets/sheet1.xml" against the folder of `base` ("xl/workbook.xml").
QString resolvePartName(const QString& base, const QString& target);
// Target text for a relationship from one part to another ("xl/worksheets/sheet1.xml",
// "xl/comments1.xml" -> "../comments1.xml").
QString relativeTarget(const QString& fromPart, const QString& toPart);
// The relationships part of a part: "xl/workbook.xml" -> "xl/_rels/workbook.xml.rels".
QString relsPartName(const QString& part);

} // namespace office
