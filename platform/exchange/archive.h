#pragma once
// Exchange archives. Written as zip (nothing here can write RAR); read as zip
// or RAR, told apart by their content. Only the member that is expected is
// taken out, under a name chosen by the caller, so no stored path can reach
// outside the folder it is extracted to.
#include <QFile>
#include <QList>
#include <QString>
#include <functional>

namespace exchange {

// Why an extraction failed.
enum class ArchiveFault {
    None,
    Damaged,  // the archive does not read cleanly, or lacks the member
    Forged,   // no writer makes it so (the member twice)
    TooLarge, // the member unpacks past its limit
    Local,    // this computer could not write what was unpacked: try again later
};

struct ArchiveOutcome {
    bool ok = false;
    QString message; // the failure's text
    QString path;    // the extracted file (extractMember)
    ArchiveFault fault = ArchiveFault::None;
};

// The most bytes one extraction may unpack. The sizes the archive declares
// are checked before anything is written, the bytes unpacked as they come.
struct ExtractLimits {
    qint64 member = qint64(1) << 30;  // the member taken out
    qint64 archive = qint64(2) << 30; // every member of the archive together
};

// Where unpacked bytes are written: the file's own write unless a test sets
// one that fails as a full disk would (reset with an empty one).
using ExtractWriter = std::function<qint64(QFile& file, const char* data, qint64 size)>;
void setExtractWriter(ExtractWriter writer);

// Packs one file into a zip archive under memberName. The archive is written
// under a temporary name beside it and renamed over an older one when done.
ArchiveOutcome writeZip(const QString& archivePath, const QString& memberName, const QString& sourceFile);

struct ZipMember {
    QString name;       // the name stored in the archive
    QString sourceFile; // the file packed under it
};
// Packs several files in the order given, likewise under a temporary name.
ArchiveOutcome writeZip(const QString& archivePath, const QList<ZipMember>& members);

// Extracts the member whose name (its last path part, letter case ignored)
// is memberName from a zip or RAR archive into folder/memberName. The whole
// archive must read cleanly: a damaged or truncated one extracts nothing,
// nor does one holding that member twice or unpacking past the limit. The
// file is made new: an entry already standing under its name (a link
// included) makes the extraction fail, and is left alone.
ArchiveOutcome extractMember(const QString& archivePath, const QString& memberName, const QString& folder,
                             const ExtractLimits& limits = {});

// The last part of a stored member path with separators of both kinds;
// empty for ".", ".." and names holding control characters.
QString sanitizedMemberName(const QString& stored);

} // namespace exchange
