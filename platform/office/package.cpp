/*
 * Holds an Office package as its original archive bytes plus an overlay of edits, and turns the
 * two into a new archive on saving. openData indexes the entries through libzip, read inflates a
 * part under two size limits, and write and remove just record changes in m_changed and m_removed,
 * which contains, read and partNames consult ahead of the archive. toData applies that overlay to
 * a private copy of the bytes, with changed parts deflated here first, and save puts the result on
 * disk. The remaining functions do path arithmetic on part names and relationship targets.
 */
#include "platform/office/package.h"
#include "platform/office/ziperror.h"

#include <QDebug>
#include <QFile>
#include <QSaveFile>
#include <zip.h>
#include <zlib.h>
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <unordered_map>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace office {

// Sends the library's own text to the log and returns a phrase chosen by the code alone. Callers
// embed the phrase in parentheses or after a colon, so it starts in lower case and has no full
// stop.
QString zipFailureText(int zipCode, const char* libraryText)
{
    if (libraryText && *libraryText)
        qWarning().noquote() << "zip:" << QString::fromUtf8(libraryText);
    switch (zipCode) {
    case ZIP_ER_NOZIP:
        return QStringLiteral("файл не является zip-архивом");
    case ZIP_ER_INCONS:
        return QStringLiteral("архив повреждён: его оглавление не сходится с содержимым");
    case ZIP_ER_CRC:
    case ZIP_ER_ZLIB:
    case ZIP_ER_COMPRESSED_DATA:
        return QStringLiteral("архив повреждён: сжатые данные не распаковываются");
    case ZIP_ER_EOF:
        return QStringLiteral("архив оборван");
    case ZIP_ER_COMPNOTSUPP:
        return QStringLiteral("архив сжат неизвестным способом");
    case ZIP_ER_ENCRNOTSUPP:
    case ZIP_ER_NOPASSWD:
    case ZIP_ER_WRONGPASSWD:
        return QStringLiteral("архив зашифрован");
    case ZIP_ER_MEMORY:
        return QStringLiteral("не хватает памяти");
    case ZIP_ER_NOENT:
        return QStringLiteral("файл не найден");
    case ZIP_ER_OPEN:
        return QStringLiteral("файл не открывается");
    case ZIP_ER_READ:
    case ZIP_ER_SEEK:
    case ZIP_ER_TELL:
        return QStringLiteral("файл не читается");
    case ZIP_ER_WRITE:
    case ZIP_ER_CLOSE:
        return QStringLiteral("файл не записывается: нет места на диске или нет прав на запись");
    case ZIP_ER_TMPOPEN:
    case ZIP_ER_RENAME:
    case ZIP_ER_REMOVE:
        return QStringLiteral("не удалось заменить файл: он занят другой программой или нет прав на запись");
    case ZIP_ER_RDONLY:
        return QStringLiteral("файл только для чтения");
    default:
        return QStringLiteral("ошибка архива (код %1)").arg(zipCode);
    }
}

void keepFreedMemory()
{
#if defined(__GLIBC__)
    // The C library hands free memory at the top of its heap back to the
    // system as soon as 128 KiB of it are free and asks for it again for the
    // next document: system calls that, on a virtual machine, cost more than
    // filling the document. The freed memory is kept for reuse up to 32 MiB.
    mallopt(M_TRIM_THRESHOLD, 32 << 20);
    // Blocks of 4 MiB and more get a mapping of their own, which goes back to the system when
    // freed; smaller ones come from the heap, where the trim threshold above applies.
    mallopt(M_MMAP_THRESHOLD, 4 << 20);
#endif
}

namespace {

// Parts are compressed here, with one deflate state kept per thread, and
// handed to libzip already compressed: it stores them as they are. (libzip
// would set up and tear down a compressor for every part, and its level
// setting is lost on a replaced deflated entry.)
struct Deflater {
    // Value-initialised because deflateInit2 reads the allocator fields: null there selects zlib's
    // default allocator.
    z_stream z{};
    bool ready = false;
    // Negative window bits give raw deflate with no zlib header or trailer, which is the form a
    // zip entry stores.
    Deflater()
    {
        // The fastest level: repetitive XML shrinks nearly as well, several times sooner.
        ready = deflateInit2(&z, 1, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) == Z_OK;
    }
    ~Deflater()
    {
        if (ready)
            deflateEnd(&z);
    }
    // Compresses in one call. deflateReset drops the previous part's state but keeps the allocated
    // memory and settings, and deflateBound makes the output large enough for Z_FINISH to end in a
    // single step. The buffer is then cut to the bytes produced. On false the content of `out` is
    // not usable.
    bool compress(const QByteArray& in, QByteArray* out)
    {
        if (!ready || deflateReset(&z) != Z_OK)
            return false;
        out->resize(qsizetype(deflateBound(&z, uLong(in.size()))));
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.constData()));
        z.avail_in = uInt(in.size());
        z.next_out = reinterpret_cast<Bytef*>(out->data());
        z.avail_out = uInt(out->size());
        if (deflate(&z, Z_FINISH) != Z_STREAM_END)
            return false;
        out->resize(qsizetype(z.total_out));
        return true;
    }
};

// The state behind one libzip source. Once zip_source_function succeeds the source owns it, and
// ZIP_SOURCE_FREE deletes it. `size` and `crc` describe the part before compression, `data` holds
// it after, and `pos` is the read position within `data`.
struct Compressed {
    QByteArray data; // raw deflate
    zip_uint64_t size = 0;
    zip_uint32_t crc = 0;
    zip_uint64_t pos = 0;
    time_t mtime = 0;
    zip_error_t error;
};

// The callback through which libzip pulls a compressed part; `userdata` is the Compressed object.
// A negative return means failure, with the details left in `error` for ZIP_SOURCE_ERROR to
// report.
zip_int64_t compressedSource(void* userdata, void* data, zip_uint64_t len, zip_source_cmd_t cmd)
{
    auto* c = static_cast<Compressed*>(userdata);
    switch (cmd) {
    case ZIP_SOURCE_OPEN:
        c->pos = 0;
        return 0;
    // Returns what is left when that is less than asked for, and 0 at the end. With 100000 bytes
    // and a `len` of 65536, successive calls give 65536, 34464 and 0.
    case ZIP_SOURCE_READ: {
        const zip_uint64_t n = std::min<zip_uint64_t>(len, zip_uint64_t(c->data.size()) - c->pos);
        std::memcpy(data, c->data.constData() + c->pos, size_t(n));
        c->pos += n;
        return zip_int64_t(n);
    }
    case ZIP_SOURCE_CLOSE:
        return 0;
    // Announcing the deflate method together with both sizes and the checksum is what lets libzip
    // store the bytes as they come. A field counts only if its bit is set in `valid`.
    case ZIP_SOURCE_STAT: {
        auto* st = static_cast<zip_stat_t*>(data);
        zip_stat_init(st);
        st->valid = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_CRC | ZIP_STAT_MTIME;
        st->size = c->size;
        st->comp_size = zip_uint64_t(c->data.size());
        st->comp_method = ZIP_CM_DEFLATE;
        st->crc = c->crc;
        st->mtime = c->mtime;
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&c->error, data, len);
    case ZIP_SOURCE_FREE:
        zip_error_fini(&c->error);
        delete c;
        return 0;
    // The list of commands ends with -1. Seeking is not offered, so the data is read from the
    // start after each open.
    case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                              ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
    default:
        zip_error_set(&c->error, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
}

// A source of the part's data, compressed already when that works.
zip_source_t* partSource(zip_t* za, const QByteArray& data)
{
    // One compressor per thread, so saving packages on several threads needs no lock around it.
    thread_local Deflater deflater;
    auto* c = new Compressed;
    zip_error_init(&c->error);
    // An empty part, or one that fails to compress, is passed as plain bytes. That source does not
    // copy or own them (the last argument is 0), so `data` must live until zip_close; toData
    // passes values held in m_changed.
    if (data.isEmpty() || !deflater.compress(data, &c->data)) {
        zip_error_fini(&c->error);
        delete c;
        return zip_source_buffer(za, data.constData(), zip_uint64_t(data.size()), 0);
    }
    c->size = zip_uint64_t(data.size());
    // The checksum covers the uncompressed bytes, as the zip format requires.
    c->crc = zip_uint32_t(crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(data.constData()),
                                uInt(data.size())));
    c->mtime = std::time(nullptr);
    zip_source_t* src = zip_source_function(za, compressedSource, c);
    // No source exists to receive ZIP_SOURCE_FREE, so the state is released by hand. After success
    // it must not be touched here.
    if (!src) {
        zip_error_fini(&c->error);
        delete c;
    }
    return src;
}

} // namespace

// The open archive and its lookup tables. `index` finds an entry by its normalised key, while
// `names` keeps the spelling stored in the archive. The archive is opened for reading, so
// zip_discard closes it with nothing to write.
struct Package::Reader {
    zip_t* zip = nullptr;
    std::unordered_map<std::string, zip_uint64_t> index; // key -> entry index
    std::vector<QString> names;
    ~Reader()
    {
        if (zip)
            zip_discard(zip);
    }
};

namespace {
// Defaults for the whole process. clear() copies them into each package, so a change does not
// affect a package that is already open.
std::atomic<qint64> g_partLimit{InflateLimits().part};
std::atomic<qint64> g_totalLimit{InflateLimits().total};

// Rounds down to whole units, with 1 КБ as the least: 128 << 20 gives "128 МБ", 1572864 gives "1
// МБ" and 500 gives "1 КБ".
QString sizeText(qint64 bytes)
{
    return bytes >= (qint64(1) << 20) ? QStringLiteral("%1 МБ").arg(bytes >> 20)
                                      : QStringLiteral("%1 КБ").arg(std::max<qint64>(bytes >> 10, 1));
}

} // namespace

InflateLimits Package::setDefaultLimits(const InflateLimits& limits)
{
    InflateLimits old;
    old.part = g_partLimit.exchange(limits.part);
    old.total = g_totalLimit.exchange(limits.total);
    return old;
}

Package::Package()
{
    clear();
}
// Defined here because destroying the unique_ptr needs the complete Reader type, which the header
// only declares.
Package::~Package() = default;

// The normal form under which parts are looked up: one leading slash dropped and letters lowered,
// so "/Word/Document.xml" becomes "word/document.xml". The maps and the index must be accessed
// with it, or a part is missed.
std::string Package::key(const QString& name)
{
    QString n = name;
    if (n.startsWith(QLatin1Char('/')))
        n.remove(0, 1);
    return n.toLower().toStdString();
}

// Also takes up the current default limits and resets the count of inflated bytes, so a reopened
// package starts with its full allowance.
void Package::clear()
{
    m_data.clear();
    m_reader.reset();
    m_changed.clear();
    m_removed.clear();
    m_limits.part = g_partLimit.load();
    m_limits.total = g_totalLimit.load();
    m_inflated = 0;
}

bool Package::open(const QString& path, QString* error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("Не удалось открыть файл %1: %2").arg(path, f.errorString());
        return false;
    }
    const QByteArray data = f.readAll();
    // openData gives a reason without the path, and it is added here. Both values go into one
    // arg() call, so a "%1" inside the path is not taken for a placeholder.
    if (!openData(data, error)) {
        if (error)
            *error = QStringLiteral("Файл %1: %2").arg(path, *error);
        return false;
    }
    return true;
}

// Replaces whatever the package held, unsaved changes included. After a failure the package is
// empty, not in its former state.
bool Package::openData(const QByteArray& data, QString* error)
{
    clear();
    if (data.isEmpty()) {
        if (error)
            *error = QStringLiteral("не является архивом Office Open XML (файл пуст)");
        return false;
    }
    // libzip reads these bytes in place (the free flag below is 0), so m_data must stay unchanged
    // for as long as the reader is in use.
    m_data = data;
    auto reader = std::make_unique<Reader>();
    zip_error_t err;
    zip_error_init(&err);
    zip_source_t* src = zip_source_buffer_create(m_data.constData(), zip_uint64_t(m_data.size()), 0, &err);
    if (src)
        // The stricter checks compare each entry's two headers and keep the
        // entries inside the archive: what is read is then also what saving copies.
        reader->zip = zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &err);
    // A failed open leaves the source with the caller, so it is freed here; after a successful
    // open it belongs to the archive.
    if (!reader->zip) {
        if (src)
            zip_source_free(src);
        if (error)
            *error = QStringLiteral("не является архивом Office Open XML (%1)")
                         .arg(zipFailureText(zip_error_code_zip(&err), zip_error_strerror(&err)));
        zip_error_fini(&err);
        m_data.clear();
        return false;
    }
    zip_error_fini(&err);
    const zip_int64_t n = zip_get_num_entries(reader->zip, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        // With this flag libzip returns the name converted to UTF-8 from its guessed encoding,
        // hence fromUtf8 below.
        const char* name = zip_get_name(reader->zip, zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        if (!name)
            continue;
        const QString qn = QString::fromUtf8(name);
        // emplace keeps the first entry when two names differ just in letter case.
        reader->index.emplace(key(qn), zip_uint64_t(i));
        reader->names.push_back(qn);
    }
    m_reader = std::move(reader);
    return true;
}

// A key is never in both m_changed and m_removed: write and remove each erase it from the other
// set.
bool Package::contains(const QString& name) const
{
    const std::string k = key(name);
    if (m_changed.count(k))
        return true;
    if (m_removed.count(k))
        return false;
    return m_reader && m_reader->index.count(k);
}

// Inflates the part anew on each call, with no cache, so repeated reads count repeatedly against
// the total limit. It is const yet updates m_inflated, so concurrent reads of one package need
// outside locking. `ok` tells an empty part from a failure, as both return an empty array.
QByteArray Package::read(const QString& name, bool* ok, QString* error) const
{
    if (ok)
        *ok = false;
    const std::string k = key(name);
    // A replaced part is already in memory and does not count against the limits.
    if (auto it = m_changed.find(k); it != m_changed.end()) {
        if (ok)
            *ok = true;
        return it->second.second;
    }
    auto fail = [&](const QString& reason) {
        if (error)
            *error = QStringLiteral("не открывается: часть %1 %2").arg(name, reason);
        return QByteArray();
    };
    if (m_removed.count(k) || !m_reader)
        return fail(QStringLiteral("отсутствует"));
    auto it = m_reader->index.find(k);
    if (it == m_reader->index.end())
        return fail(QStringLiteral("отсутствует"));
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(m_reader->zip, it->second, 0, &st) != 0)
        return fail(QStringLiteral("повреждена (%1)")
                        .arg(zipFailureText(zip_error_code_zip(zip_get_error(m_reader->zip)), zip_strerror(m_reader->zip))));
    // The declared size is only a claim: the part is inflated in pieces and
    // every piece counts against the limits.
    const qint64 declared = (st.valid & ZIP_STAT_SIZE) && st.size <= zip_uint64_t(m_limits.part) ? qint64(st.size) : -1;
    // -1 stands for no usable size. If the archive does state one, it was above the part limit,
    // and the part is refused before anything is inflated.
    if ((st.valid & ZIP_STAT_SIZE) && declared < 0)
        return fail(QStringLiteral("распаковывается больше чем в %1").arg(sizeText(m_limits.part)));
    zip_file_t* f = zip_fopen_index(m_reader->zip, it->second, 0);
    if (!f)
        return fail(QStringLiteral("повреждена (%1)")
                        .arg(zipFailureText(zip_error_code_zip(zip_get_error(m_reader->zip)), zip_strerror(m_reader->zip))));
    constexpr qint64 kStep = 64 * 1024;
    // The smaller of the part limit and what is left of the total: with 200 of 256 MiB used and a
    // part limit of 128 MiB, 56 MiB. It falls to -1 after an overrun of the total, which is why
    // the buffer size below is held to at least 1.
    const qint64 allowed = std::min(m_limits.part, m_limits.total - m_inflated);
    QByteArray out;
    // A buffer of the declared size and one byte beyond it, where the end of the data shows.
    out.resize(qsizetype(std::min<qint64>(declared >= 0 ? declared + 1 : kStep, std::max<qint64>(allowed + 1, 1))));
    qint64 got = 0;
    QString reason;
    for (;;) {
        // Growth happens for parts with no declared size: 64 KiB, then 128, 256 and so on, up to
        // one byte past the allowance. With a declared size of 1000 the buffer is 1001 bytes: one
        // read may bring 1000, and the next returns 0 for the end.
        if (got == out.size()) {
            if (got > allowed)
                break;
            out.resize(qsizetype(std::min<qint64>(std::max<qint64>(got * 2, kStep), allowed + 1)));
        }
        const zip_int64_t n = zip_fread(f, out.data() + got, zip_uint64_t(out.size() - got));
        if (n < 0) {
            reason = QStringLiteral("повреждена (%1)")
                         .arg(zipFailureText(zip_error_code_zip(zip_file_get_error(f)), zip_file_strerror(f)));
            break;
        }
        if (n == 0)
            break; // the end, with the checksum verified
        got += n;
        if (got > allowed || (declared >= 0 && got > declared))
            break;
    }
    zip_fclose(f);
    // Counted before the checks below, so a part that fails still uses up the allowance.
    m_inflated += got;
    if (!reason.isEmpty())
        return fail(reason);
    // The part limit is tested first; an overrun that remains within it must come from the total.
    // With 100 MiB left and a part limit of 128 MiB, a part that passes 100 MiB gets the message
    // about the total.
    if (got > m_limits.part)
        return fail(QStringLiteral("распаковывается больше чем в %1").arg(sizeText(m_limits.part)));
    if (got > allowed) {
        if (error)
            *error = QStringLiteral("не открывается: части документа распаковываются в сумме больше чем в %1 "
                                    "(превышено на части %2)")
                         .arg(sizeText(m_limits.total), name);
        return QByteArray();
    }
    if (declared >= 0 && got != declared)
        return fail(QStringLiteral("повреждена: распакованный размер не совпадает с указанным в архиве"));
    // Drops the spare byte and any unused growth.
    out.resize(qsizetype(got));
    if (ok)
        *ok = true;
    return out;
}

// Records the new content in memory; the archive itself is untouched until toData. A part removed
// earlier comes back.
void Package::write(const QString& name, const QByteArray& data)
{
    QString n = name;
    if (n.startsWith(QLatin1Char('/')))
        n.remove(0, 1);
    const std::string k = key(n);
    m_removed.erase(k);
    // Keep the stored spelling of an existing entry.
    if (m_reader) {
        auto it = m_reader->index.find(k);
        if (it != m_reader->index.end())
            n = m_reader->names[it->second];
    }
    m_changed[k] = {n, data};
}

// A removal is recorded just for parts the archive has. Adding a new part and removing it again
// therefore leaves the package unmodified.
void Package::remove(const QString& name)
{
    const std::string k = key(name);
    m_changed.erase(k);
    if (m_reader && m_reader->index.count(k))
        m_removed.insert(k);
}

// Untouched entries come first in archive order, then changed and added parts in key order.
// Changed ones are skipped in the first loop so as not to be listed twice.
QStringList Package::partNames() const
{
    QStringList out;
    if (m_reader) {
        for (const QString& n : m_reader->names) {
            const std::string k = key(n);
            if (!m_removed.count(k) && !m_changed.count(k))
                out << n;
        }
    }
    for (const auto& [k, v] : m_changed)
        out << v.first;
    return out;
}

// Builds the new archive without altering the package, so it can be called again after further
// edits. An empty array means failure.
QByteArray Package::toData(QString* error) const
{
    if (!modified() && !m_data.isEmpty())
        return m_data;

    zip_error_t err;
    zip_error_init(&err);
    // The archive is rewritten into a memory buffer: libzip copies every
    // untouched entry in its stored (compressed) form.
    // libzip rewrites the archive inside this buffer source and, in some
    // versions, frees fragments of the buffer it was given even when it does
    // not own it: hand it a copy of its own.
    void* copy = nullptr;
    if (!m_data.isEmpty()) {
        copy = std::malloc(size_t(m_data.size()));
        if (!copy) {
            if (error)
                *error = QStringLiteral("Не удалось записать архив: недостаточно памяти");
            return QByteArray();
        }
        std::memcpy(copy, m_data.constData(), size_t(m_data.size()));
    }
    // The flag 1 passes ownership of the copy to the source, which frees it; it is freed by hand
    // just when no source was made. A package with no original bytes gives a null buffer of size
    // 0, and ZIP_CREATE below starts a new archive from it.
    zip_source_t* src = zip_source_buffer_create(copy, zip_uint64_t(m_data.size()), copy ? 1 : 0, &err);
    if (!src)
        std::free(copy);
    zip_t* za = src ? zip_open_from_source(src, ZIP_CREATE, &err) : nullptr;
    auto fail = [&](const QString& what) {
        if (error)
            *error = QStringLiteral("Не удалось записать архив: %1").arg(what);
        zip_error_fini(&err);
        return QByteArray();
    };
    if (!za) {
        if (src)
            zip_source_free(src);
        return fail(zipFailureText(zip_error_code_zip(&err), zip_error_strerror(&err)));
    }
    for (const std::string& k : m_removed) {
        // Keys are in lower case while entries keep their stored spelling, so the search must
        // ignore case.
        const zip_int64_t idx = zip_name_locate(za, k.c_str(), ZIP_FL_NOCASE);
        if (idx >= 0)
            zip_delete(za, zip_uint64_t(idx));
    }
    for (const auto& [k, v] : m_changed) {
        const QByteArray name = v.first.toUtf8();
        zip_source_t* part = partSource(za, v.second);
        if (!part) {
            const QString msg = zipFailureText(zip_error_code_zip(zip_get_error(za)), zip_strerror(za));
            // The archive owns `src` by now, so discarding it releases the source too.
            zip_discard(za);
            return fail(msg);
        }
        zip_int64_t idx = zip_name_locate(za, k.c_str(), ZIP_FL_NOCASE);
        // Replacing keeps the entry's place and stored name; a part not found is added under the
        // name given to write. Either call takes over `part` on success, while on failure it is
        // still ours and is freed below.
        if (idx >= 0) {
            if (zip_file_replace(za, zip_uint64_t(idx), part, 0) != 0)
                idx = -1;
        } else {
            idx = zip_file_add(za, name.constData(), part, ZIP_FL_ENC_UTF_8);
        }
        if (idx < 0) {
            zip_source_free(part);
            const QString msg = zipFailureText(zip_error_code_zip(zip_get_error(za)), zip_strerror(za));
            zip_discard(za);
            return fail(msg);
        }
        // The requested method matches the one compressedSource announces, so those bytes are not
        // compressed again. A part passed as plain bytes is deflated by libzip under this setting.
        zip_set_file_compression(za, zip_uint64_t(idx), ZIP_CM_DEFLATE, 0);
    }
    // zip_close releases the archive's reference to the source. This extra one keeps the rewritten
    // buffer alive to be read back below, and each path from here on must release it.
    zip_source_keep(src);
    if (zip_close(za) != 0) {
        const QString msg = zipFailureText(zip_error_code_zip(zip_get_error(za)), zip_strerror(za));
        // A failed close leaves the archive open, so both it and the extra reference are released.
        zip_discard(za);
        zip_source_free(src);
        return fail(msg);
    }
    QByteArray out;
    if (zip_source_open(src) == 0) {
        // The length is found by seeking to the end. A short read clears the result and so is
        // reported as a failure below.
        zip_source_seek(src, 0, SEEK_END);
        const zip_int64_t size = zip_source_tell(src);
        zip_source_seek(src, 0, SEEK_SET);
        if (size >= 0) {
            out.resize(qsizetype(size));
            const zip_int64_t got = size ? zip_source_read(src, out.data(), zip_uint64_t(size)) : 0;
            if (got != size)
                out.clear();
        }
        zip_source_close(src);
    }
    zip_source_free(src);
    zip_error_fini(&err);
    if (out.isEmpty() && error)
        *error = QStringLiteral("Не удалось записать архив");
    return out;
}

bool Package::save(const QString& path, QString* error) const
{
    const QByteArray data = toData(error);
    if (data.isEmpty())
        return false;
    // Until commit succeeds the target keeps its old content: QSaveFile drops its temporary file
    // if it is destroyed uncommitted.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size() || !f.commit()) {
        if (error)
            *error = QStringLiteral("Не удалось записать файл %1: %2").arg(path, f.errorString());
        return false;
    }
    return true;
}

// An empty name gives "_rels/.rels", the relationships part of the package itself.
QString relsPartName(const QString& part)
{
    const qsizetype slash = part.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return QStringLiteral("_rels/") + part + QStringLiteral(".rels");
    return part.left(slash + 1) + QStringLiteral("_rels/") + part.mid(slash + 1) + QStringLiteral(".rels");
}

// Drops the folders both paths share, then climbs with ".." for each one left in `fromPart`. From
// "xl/worksheets/sheet1.xml" to "xl/comments1.xml", "xl" is shared and "worksheets" needs one
// "..". The target's file name never counts as shared, so the result always ends with it. Folders
// are compared with regard to case.
QString relativeTarget(const QString& fromPart, const QString& toPart)
{
    QStringList from = fromPart.split(QLatin1Char('/'));
    from.removeLast();
    const QStringList to = toPart.split(QLatin1Char('/'));
    qsizetype common = 0;
    while (common < from.size() && common < to.size() - 1 && from[common] == to[common])
        ++common;
    QStringList out;
    for (qsizetype i = common; i < from.size(); ++i)
        out << QStringLiteral("..");
    for (qsizetype i = common; i < to.size(); ++i)
        out << to[i];
    return out.join(QLatin1Char('/'));
}

// Walks the target's segments from the folder of `base`, or from the root if it starts with a
// slash. "xl/worksheets/sheet1.xml" with "../media/x.png" goes from xl/worksheets to xl and gives
// "xl/media/x.png". A ".." at the root has no effect.
QString resolvePartName(const QString& base, const QString& target)
{
    QStringList parts;
    if (target.startsWith(QLatin1Char('/'))) {
        // absolute part name
    } else {
        parts = base.split(QLatin1Char('/'));
        if (!parts.isEmpty())
            parts.removeLast(); // the base part's own file name
    }
    for (const QString& seg : target.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (seg == QLatin1String("."))
            continue;
        if (seg == QLatin1String("..")) {
            if (!parts.isEmpty())
                parts.removeLast();
            continue;
        }
        parts << seg;
    }
    // Empty segments can come from `base`, for example from its leading slash; removing them keeps
    // the result free of one.
    parts.removeAll(QString());
    return parts.join(QLatin1Char('/'));
}

// open already puts the path in its message, so it is added just for a failure of `load`, whose
// reason must read on after "Файл <path> ". The package stays open in that case.
bool openDocumentFile(Package& pkg, const QString& path, QString* error, const std::function<bool(QString*)>& load)
{
    if (!pkg.open(path, error))
        return false;
    if (!load(error)) {
        if (error)
            *error = QStringLiteral("Файл %1 %2").arg(path, *error);
        return false;
    }
    return true;
}

} // namespace office
