/*
 * Packs files into a zip and takes one expected member out of a zip or RAR, both through
 * libarchive. writeZip() fills a temporary file and moves it over the target only once the archive
 * has closed without error. extractMember() walks the headers to the end of the archive, compares
 * each name after sanitizedMemberName(), and writes the match block by block within the limits.
 * Failures come back as an ArchiveOutcome, with the partly written file removed. The bytes pass
 * through a process-wide writer that setExtractWriter() can replace.
 */
#include "platform/exchange/archive.h"

#include "platform/exchange/backup.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <archive.h>
#include <archive_entry.h>
#include <memory>
#include <vector>

namespace exchange {

namespace {

struct ReadCloser {
    void operator()(archive* a) const { archive_read_free(a); }
};
struct WriteCloser {
    void operator()(archive* a) const { archive_write_free(a); }
};

// libarchive has no text when the failure was not its own, such as a source file that could not be
// read; the general wording stands in then. Call it before the handle is freed.
QString lastError(archive* a)
{
    const char* e = archive_error_string(a);
    return e ? QString::fromUtf8(e) : QStringLiteral("ошибка архива");
}

} // namespace

QString sanitizedMemberName(const QString& stored)
{
    QString s = stored;
    s.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Only the last part counts: "a\b/c.txt" gives "c.txt", while "dir/" gives an empty name and
    // is refused.
    const QString name = s.section(QLatin1Char('/'), -1);
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return {};
    // A colon can mean a drive or a stream on Windows. "C:x.txt" is refused, but "C:\x.txt" gives
    // "x.txt" because the drive went with the folders.
    for (QChar c : name)
        if (c.unicode() < 0x20 || c == QLatin1Char(':'))
            return {};
    return name;
}

ArchiveOutcome writeZip(const QString& archivePath, const QString& memberName, const QString& sourceFile)
{
    return writeZip(archivePath, QList<ZipMember>{{memberName, sourceFile}});
}

ArchiveOutcome writeZip(const QString& archivePath, const QList<ZipMember>& members)
{
    // The sources are opened before the archive is created, so an unreadable one fails with no
    // temporary file to remove.
    std::vector<std::unique_ptr<QFile>> sources;
    for (const ZipMember& m : members) {
        auto src = std::make_unique<QFile>(m.sourceFile);
        if (!src->open(QIODevice::ReadOnly))
            return {false, QStringLiteral("Не удалось прочитать ") + m.sourceFile, {}};
        sources.push_back(std::move(src));
    }
    const QString part = partName(archivePath);
    ArchiveOutcome out{true, {}, archivePath};
    {
        // The handle lives in its own block so that the temporary file is closed before it is
        // renamed or removed below; Windows can refuse either on an open file.
        std::unique_ptr<archive, WriteCloser> a(archive_write_new());
        archive_write_set_format_zip(a.get());
        archive_write_zip_set_compression_deflate(a.get());
        // The fastest deflate: a backup stream packs nearly as small as at
        // the default level in a fraction of the time.
        archive_write_set_format_option(a.get(), "zip", "compression-level", "1");
        if (archive_write_open_filename(a.get(), QFile::encodeName(part).constData()) != ARCHIVE_OK)
            return {false, lastError(a.get()), {}};
        bool ok = true;
        for (qsizetype i = 0; ok && i < members.size(); ++i) {
            QFile& src = *sources[size_t(i)];
            archive_entry* e = archive_entry_new();
            archive_entry_set_pathname_utf8(e, members[i].name.toUtf8().constData());
            // The size goes into the header, which is written before the data.
            archive_entry_set_size(e, src.size());
            archive_entry_set_filetype(e, AE_IFREG);
            archive_entry_set_perm(e, 0644);
            archive_entry_set_mtime(e, QFileInfo(src).lastModified().toSecsSinceEpoch(), 0);
            ok = archive_write_header(a.get(), e) == ARCHIVE_OK;
            archive_entry_free(e);
            // Copies in pieces of 65536 bytes, so a large file never sits in memory whole: 150000
            // bytes go as 65536, 65536 and 18928. A count short of the chunk stops the packing.
            while (ok && !src.atEnd()) {
                const QByteArray chunk = src.read(1 << 16);
                ok = archive_write_data(a.get(), chunk.constData(), size_t(chunk.size())) == chunk.size();
            }
            // A failed read only yields a short or empty chunk, which writes without complaint, so
            // the source's own error is checked as well.
            ok = ok && src.error() == QFile::NoError && archive_write_finish_entry(a.get()) == ARCHIVE_OK;
        }
        // Closing writes the central directory, without which the zip cannot be read by
        // extractMember(). The deleter would drop this result, so it is checked here.
        ok = ok && archive_write_close(a.get()) == ARCHIVE_OK;
        if (!ok)
            out = {false, lastError(a.get()), {}};
    }
    if (out.ok && !replaceFile(part, archivePath))
        out = {false, QStringLiteral("Не удалось записать ") + archivePath, {}};
    // An older archive under the final name is untouched by a failure; only the temporary file
    // goes.
    if (!out.ok)
        QFile::remove(part);
    return out;
}

namespace {

// The reference lets setExtractWriter() replace the one shared writer. It starts empty, which
// means a plain file write.
ExtractWriter& extractWriter()
{
    static ExtractWriter w;
    return w;
}

// Whole megabytes, rounded down: 1572864 bytes show as 1.
QString megabytes(qint64 bytes)
{
    return QString::number(bytes / (1024 * 1024)) + QStringLiteral(" МБ");
}

} // namespace

void setExtractWriter(ExtractWriter writer)
{
    extractWriter() = std::move(writer);
}

ArchiveOutcome extractMember(const QString& archivePath, const QString& memberName, const QString& folder,
                             const ExtractLimits& limits)
{
    std::unique_ptr<archive, ReadCloser> a(archive_read_new());
    // The seekable zip reader insists on the central directory at the end,
    // so a cut archive is refused as a whole.
    archive_read_support_format_zip_seekable(a.get());
    archive_read_support_format_rar(a.get());
    archive_read_support_format_rar5(a.get());
    auto failure = [](ArchiveFault fault, const QString& message) {
        ArchiveOutcome out{false, message, {}};
        out.fault = fault;
        return out;
    };
    if (archive_read_open_filename(a.get(), QFile::encodeName(archivePath).constData(), 1 << 16) != ARCHIVE_OK)
        return failure(ArchiveFault::Damaged, lastError(a.get()));
    const QString target = QDir(folder).filePath(memberName);
    const QString tooLarge = QStringLiteral("файл %1 в архиве больше допустимого (%2)").arg(memberName, megabytes(limits.member));
    bool found = false;
    bool written = false; // target is ours to remove
    qint64 declared = 0;  // the sizes the archive gives its members, so far
    // For failures once the walk has begun: removes what was extracted so far. Close the output
    // file first, since Windows may refuse to delete an open one.
    auto fail = [&](ArchiveFault fault, const QString& message) {
        if (written)
            QFile::remove(target);
        return failure(fault, message);
    };
    // The walk goes on after the member is found, because a second copy, damage further on or an
    // excessive total must still undo the extraction.
    for (;;) {
        archive_entry* e = nullptr;
        const int r = archive_read_next_header(a.get(), &e);
        if (r == ARCHIVE_EOF)
            break;
        // A warning still leaves a usable header; other results end the walk.
        if (r != ARCHIVE_OK && r != ARCHIVE_WARN)
            return fail(ArchiveFault::Damaged, lastError(a.get()));
        const char* u = archive_entry_pathname_utf8(e);
        // A name that cannot be given as UTF-8 is read in the local encoding instead.
        const QString stored = u ? QString::fromUtf8(u) : QString::fromLocal8Bit(archive_entry_pathname(e));
        const QString name = sanitizedMemberName(stored);
        // Folders and links do not match, even under the right name. "data/Base.FBK" matches
        // "base.fbk".
        const bool wanted = archive_entry_filetype(e) == AE_IFREG && name.compare(memberName, Qt::CaseInsensitive) == 0;
        // Folders are dropped from the comparison, so "a/x.db" and "b/x.db" also count as the same
        // member twice.
        if (wanted && found)
            return fail(ArchiveFault::Forged, QStringLiteral("файл %1 встречается в архиве дважды").arg(memberName));
        // Skipped members count too. Under a 2048 MB limit, three members of 700 MB stop at the
        // third header, with 2100 declared; exactly 2048 would pass.
        if (archive_entry_size_is_set(e))
            declared += archive_entry_size(e);
        if (declared > limits.archive)
            return fail(ArchiveFault::TooLarge, QStringLiteral("архив распаковывается больше допустимого (%1)")
                                                    .arg(megabytes(limits.archive)));
        if (!wanted) {
            if (archive_read_data_skip(a.get()) != ARCHIVE_OK)
                return fail(ArchiveFault::Damaged, lastError(a.get()));
            continue;
        }
        // Refuses an oversized member before any file is created. The size may be missing or
        // untrue, so the blocks are measured again below.
        if (archive_entry_size_is_set(e) && archive_entry_size(e) > limits.member)
            return fail(ArchiveFault::TooLarge, tooLarge);
        // A new file only: nothing standing under the name is followed or replaced.
        QFile out(target);
        if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return fail(ArchiveFault::Local, QStringLiteral("Не удалось записать ") + target + QStringLiteral(": ") +
                                                 out.errorString());
        // Set only after the open succeeded, so that fail() never deletes a file that stood there
        // before.
        written = true;
        const ExtractWriter& writer = extractWriter();
        const void* buf = nullptr;
        size_t size = 0;
        la_int64_t offset = 0;
        for (;;) {
            const int d = archive_read_data_block(a.get(), &buf, &size, &offset);
            if (d == ARCHIVE_EOF)
                break;
            if (d != ARCHIVE_OK) {
                out.close();
                return fail(ArchiveFault::Damaged, lastError(a.get()));
            }
            // Checked before the write: with a limit of 100, a block of 20 bytes at offset 90
            // would end at 110 and is not written.
            if (offset + qint64(size) > limits.member) {
                out.close();
                return fail(ArchiveFault::TooLarge, tooLarge);
            }
            // Blocks carry their own offsets and may leave gaps, as in a sparse file. Seeking over
            // a gap keeps the later data in its place.
            if (out.pos() != offset && !out.seek(offset)) {
                out.close();
                return fail(ArchiveFault::Local, QStringLiteral("Не удалось записать ") + target + QStringLiteral(": ") +
                                                     out.errorString());
            }
            const char* data = static_cast<const char*>(buf);
            const qint64 n = writer ? writer(out, data, qint64(size)) : out.write(data, qint64(size));
            // A short write counts as a failure too, as on a full disk.
            if (n != qint64(size)) {
                // The reason is taken before close(), which can clear it.
                const QString why = out.errorString();
                out.close();
                return fail(ArchiveFault::Local, QStringLiteral("Не удалось записать ") + target + QStringLiteral(": ") + why);
            }
        }
        // QFile buffers what it is given, so a full disk may show only here; close() would not
        // report it.
        if (!out.flush()) {
            const QString why = out.errorString();
            out.close();
            return fail(ArchiveFault::Local, QStringLiteral("Не удалось записать ") + target + QStringLiteral(": ") + why);
        }
        out.close();
        found = true;
    }
    // Nothing needs removing here: once the file is created, the code either sets found or leaves
    // through fail().
    if (!found)
        return failure(ArchiveFault::Damaged, QStringLiteral("В архиве нет файла ") + memberName);
    return {true, {}, target};
}

} // namespace exchange
