/*
 * Reads XML from a device in blocks and hands out one start or end tag per call of next(),
 * checking that the text is well-formed on the way. next() sends character data to text() and
 * whatever begins with '<' to markup(), which passes tags on to startTag() and endTag(). A step
 * that runs out of bytes answers More and leaves pos_ at the unfinished construct; fill() then
 * appends a block and the step starts again from there. Attribute names and undecoded values are
 * views into the buffer, so they must be used before the next call. The first failure is final.
 */
#include "organisations/registerxml.h"

#include "platform/text/codepage.h"
#include "platform/text/xmlbounds.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace taxreg {

namespace {

// The bytes asked for in one read. The constructor reserves twice as much, so a leftover shorter
// than a block and the next block fit without a reallocation.
constexpr qint64 kBlock = 1 << 16;

// A table entry holds one of these values, not a mix, so the code compares with == rather than
// testing bits. Bytes from 0x7F up stay kPlain.
enum : unsigned char {
    kPlain = 0,
    kSpace = 1,   // blank, tab, line feed, carriage return
    kControl = 2, // a character XML excludes
    kSpecial = 4, // '<', '&' in a value
};

constexpr std::array<unsigned char, 256> makeClasses()
{
    std::array<unsigned char, 256> t{};
    for (int c = 0; c < 0x20; ++c)
        t[size_t(c)] = kControl;
    // Must come after the loop, which has just marked tab, line feed and carriage return as
    // control characters.
    t[' '] = t['\t'] = t['\n'] = t['\r'] = kSpace;
    t['<'] = t['&'] = kSpecial;
    return t;
}
constexpr std::array<unsigned char, 256> kClass = makeClasses();

// What a value taken as it stands lacks: a reference, a '<', a blank other
// than the space (made a space), a character XML excludes.
constexpr std::array<bool, 256> makeValueStops()
{
    std::array<bool, 256> t{};
    for (int c = 0; c < 0x20; ++c)
        t[size_t(c)] = true;
    t['<'] = t['&'] = true;
    return t;
}
constexpr std::array<bool, 256> kValueStop = makeValueStops();

// Element names follow XML's letters and digits; a colon stands only between
// a namespace prefix and the local name. In windows-1251 the letters above
// ASCII are the Cyrillic ones, and the middle dot may follow a first letter.
// UTF-8 bytes above ASCII are taken here and their characters checked once
// the name is whole.
bool asciiNameStart(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool asciiNameChar(unsigned char c)
{
    return asciiNameStart(c) || (c >= '0' && c <= '9') || c == '.' || c == '-';
}
bool cyrillicLetter1251(unsigned char c)
{
    // Ђ Ѓ Љ Њ Ќ Ћ Џ ђ љ њ ќ ћ џ Ў ў Ј Ґ Ё Є Ї І і ґ ё є ј Ѕ ѕ ї, then А..я
    static const unsigned char letters[] = {0x80, 0x81, 0x83, 0x8A, 0x8C, 0x8D, 0x8E, 0x8F, 0x90, 0x9A, 0x9C,
                                            0x9D, 0x9E, 0x9F, 0xA1, 0xA2, 0xA3, 0xA5, 0xA8, 0xAA, 0xAF, 0xB2,
                                            0xB3, 0xB4, 0xB8, 0xBA, 0xBC, 0xBD, 0xBE, 0xBF};
    return c >= 0xC0 || std::find(std::begin(letters), std::end(letters), c) != std::end(letters);
}
bool elementNameStart(unsigned char c, bool cp1251)
{
    return asciiNameStart(c) || (c >= 0x80 && (!cp1251 || cyrillicLetter1251(c)));
}
bool elementNameChar(unsigned char c, bool cp1251)
{
    return asciiNameChar(c) || c == ':' || (c >= 0x80 && (!cp1251 || cyrillicLetter1251(c) || c == 0xB7));
}
// Attribute names are taken as the reader the import used before took them:
// anything up to a delimiter, some marks allowed.
bool attributeNameStart(unsigned char c)
{
    return asciiNameStart(c) || c >= 0x7F || c == '$' || c == '@' || c == '\\' || c == '^' || c == '`' || c == '{' ||
           c == '}' || c == '~';
}
bool attributeNameChar(unsigned char c)
{
    return asciiNameChar(c) || c >= 0x7F || c == ':' || c == '$' || c == '@' || c == '\\' || c == '`' || c == '{' ||
           c == '}' || c == '~';
}
// The same as a table, a bit per kind of name character, for the loops over names.
enum : unsigned char {
    // A name loop tests the bit that fits the file's encoding. startTag() also gathers the bits of
    // the characters it passes, so kColon tells it at the end whether a name in the tag has a
    // colon.
    kElementChar1251 = 1,
    kElementCharUtf8 = 2,
    kAttributeChar = 4,
    kColon = 8,
};
struct NameTable {
    std::array<unsigned char, 256> bits{};
    // Fills the table from the predicates above, so a change to them reaches the loops too.
    // Examples: ':' gets 1+2+4+8 = 15, '-' gets 7, and '$' gets 4, being allowed in attribute
    // names only.
    NameTable()
    {
        for (int c = 0; c < 256; ++c) {
            const auto b = static_cast<unsigned char>(c);
            bits[size_t(c)] = (elementNameChar(b, true) ? kElementChar1251 : 0) |
                              (elementNameChar(b, false) ? kElementCharUtf8 : 0) |
                              (attributeNameChar(b) ? kAttributeChar : 0) | (c == ':' ? kColon : 0);
        }
    }
};
// Filled at program start. The order of such fills is not fixed between source files, so no static
// initialiser elsewhere may run a scanner.
const NameTable kNames;
// Instruction targets follow the UTF-8 rule in both encodings: a byte from 0x80 up is taken
// without a look at the letter it stands for.
bool piNameStart(unsigned char c) { return elementNameStart(c, false); }
bool piNameChar(unsigned char c) { return elementNameChar(c, false); }
bool isSpace(unsigned char c) { return kClass[c] == kSpace; }
// Used for numeric references. It turns away zero, the surrogate halves U+D800 to U+DFFF, U+FFFE,
// U+FFFF and whatever lies above U+10FFFF.
bool xmlChar(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

// The start of the first sequence that breaks UTF-8 in [from, to), or -1; an
// incomplete sequence at the very end is left for more data: its start goes
// to `tail`.
qsizetype badUtf8(const QByteArray& b, qsizetype from, qsizetype& tail)
{
    const auto* p = reinterpret_cast<const unsigned char*>(b.constData());
    const qsizetype n = b.size();
    // The end of the data as `tail` means that no sequence was cut; the caller may then take the
    // whole buffer as checked.
    tail = n;
    for (qsizetype i = from; i < n;) {
        const unsigned char c = p[i];
        int len = 0;
        if (c < 0x80)
            len = 1;
        else if (c >= 0xC2 && c <= 0xDF)
            len = 2;
        else if (c >= 0xE0 && c <= 0xEF)
            len = 3;
        else if (c >= 0xF0 && c <= 0xF4)
            len = 4;
        else
            return i;
        for (int k = 1; k < len; ++k) {
            // The bytes present are right so far but the character is cut. If a block ends in
            // 0xD0, the first byte of a Cyrillic letter, `tail` is its index and the next check
            // begins there.
            if (i + k >= n) {
                tail = i;
                return -1;
            }
            if ((p[i + k] & 0xC0) != 0x80)
                return i;
        }
        i += len;
    }
    return -1;
}

void appendCodePoint(QString& out, char32_t c)
{
    // Above U+FFFF the character takes a surrogate pair. U+1F600 gives v = 0xF600, so the high
    // half is 0xD800 + 0x3D = 0xD83D and the low half 0xDC00 + 0x200 = 0xDE00.
    if (c > 0xFFFF) {
        const char32_t v = c - 0x10000;
        out.append(QChar(char16_t(0xD800 + (v >> 10))));
        out.append(QChar(char16_t(0xDC00 + (v & 0x3FF))));
    } else {
        out.append(QChar(char16_t(c)));
    }
}

} // namespace

// ---------------------------------------------------------------- attributes

const XmlAttributes::Item* XmlAttributes::find(QLatin1String name) const
{
    // The bound is count_, not the size of items_: entries past it are left over from earlier tags
    // and kept for their storage.
    for (size_t k = 0; k < count_; ++k) {
        Item& i = items_[k];
        if (i.qualifiedName() == name) {
            // The value is decoded on the first request and kept in the item. The next start tag
            // reuses the item, so the pointer must not be held beyond it.
            decode(i);
            return &i;
        }
    }
    return nullptr;
}

// Decodes straight into the caller's string and leaves the item pending, so a second read decodes
// again. When the name is missing, `out` keeps what it had and the result is false.
bool XmlAttributes::read(QLatin1String name, QString& out) const
{
    for (size_t k = 0; k < count_; ++k) {
        const Item& i = items_[k];
        if (i.qualifiedName() != name)
            continue;
        if (!i.pending) {
            out = i.text;
            return true;
        }
        // A string with storage of its own is emptied in place, so a caller that reads row after
        // row into it avoids an allocation. A shared one is replaced, since writing to it would
        // first copy the old text.
        if (out.isDetached())
            out.truncate(0);
        else
            out = QString();
        owner_->appendDecoded(i.raw, out);
        return true;
    }
    return false;
}

// A caller walking the items reads their text directly, so whatever is still pending has to be
// decoded before the pointer goes out.
const XmlAttributes::Item* XmlAttributes::begin() const
{
    for (size_t k = 0; k < count_; ++k)
        decode(items_[k]);
    return items_.data();
}

void XmlAttributes::decode(Item& i) const
{
    if (!i.pending)
        return;
    // The raw bytes lie in the scanner's buffer, so this must happen before next() is called
    // again. Once the flag is off, `text` alone holds the value.
    i.pending = false;
    i.text.truncate(0);
    owner_->appendDecoded(i.raw, i.text);
}

// A missing attribute gives a null view, and an empty value may look the same. Where the
// difference matters, use find() or the result of read().
QStringView XmlAttributes::value(QLatin1String name) const
{
    const Item* i = find(name);
    return i ? QStringView(i->text) : QStringView();
}

// Grows the list only when the tag has more attributes than earlier ones had; otherwise an old
// item is reused with the storage of its text. Growing may move the items, so the reference holds
// only until the next add().
XmlAttributes::Item& XmlAttributes::add()
{
    if (count_ == items_.size())
        items_.emplace_back();
    return items_[count_++];
}

// ---------------------------------------------------------------- scanner

XmlScanner::XmlScanner(QIODevice& in, bool windows1251) : in_(in), cp1251_(windows1251)
{
    buf_.reserve(2 * kBlock);
    // The attributes decode through this pointer, so the scanner has to stay at one address while
    // they are in use.
    attributes_.owner_ = this;
}

QString XmlScanner::nameText() const { return decode(name_); }

// The part after the first colon, or the whole name without one: "a:b" gives "b". The result is a
// view that lives no longer than name_.
QByteArrayView XmlScanner::localName() const
{
    const QByteArrayView n(name_);
    const qsizetype colon = n.indexOf(':');
    return colon < 0 ? n : n.sliced(colon + 1);
}

QString XmlScanner::decode(QByteArrayView bytes) const
{
    return cp1251_ ? rutext::fromWindows1251(bytes) : QString::fromUtf8(bytes);
}

// Counts the line feeds between linePos_ and pos_ only when a line number is needed or bytes are
// about to be dropped, which keeps the counting out of the parsing loops.
void XmlScanner::syncLine() const
{
    const char* p = buf_.constData() + linePos_;
    const char* const end = buf_.constData() + pos_;
    while (p < end && (p = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)))) != nullptr) {
        ++line_;
        ++p;
    }
    linePos_ = pos_;
}

qint64 XmlScanner::lineAt(qsizetype at) const
{
    syncLine();
    // Line feeds before pos_ are in line_ already, so an earlier position is raised to pos_. With
    // line_ at 10 and two line feeds between pos_ and `at`, the answer is 12.
    at = std::clamp<qsizetype>(at, pos_, buf_.size());
    return line_ + std::count(buf_.constData() + pos_, buf_.constData() + at, '\n');
}

void XmlScanner::consume(qsizetype to)
{
    pos_ = to;
    // From here on an XML declaration is refused. Even a blank consumed at the start of the file
    // has this effect.
    started_ = true;
}

XmlScanner::Token XmlScanner::fail(qsizetype at, const QString& why)
{
    // The line is worked out while pos_ and the buffer are unchanged. line_ then names the place
    // of the error, no longer that of pos_, which works because nothing is read after a failure.
    line_ = lineAt(at);
    failed_ = true;
    error_ = why;
    return Invalid;
}

XmlScanner::Token XmlScanner::failEarly()
{
    line_ = lineAt(buf_.size());
    failed_ = true;
    // Set here and not by fail(), so data that stops too soon can be told from data that is
    // malformed. With no root element seen the text says the file is empty, even if it holds a
    // declaration or comments.
    endedEarly_ = true;
    error_ = sawRoot_ ? QStringLiteral("файл оборван") : QStringLiteral("файл пуст");
    return Invalid;
}

// Reads the next block behind what is left; false at the end of the data or
// when the block breaks the encoding (failed_ then says so).
bool XmlScanner::fill()
{
    if (eof_ || failed_)
        return false;
    if (pos_ > 0) {
        // The line feeds in the consumed bytes must be counted before the bytes go, or later line
        // numbers would be too low.
        syncLine();
        linePos_ = 0;
        buf_.remove(0, pos_);
        // Offsets into the buffer move with it: with pos_ at 60000 and checked_ at 65536, 5536
        // bytes stay and checked_ becomes 5536. A new offset kept between calls must be shifted
        // here as well. Views into the buffer are void from here on.
        checked_ -= pos_;
        if (scanned_ >= 0)
            scanned_ -= pos_;
        pos_ = 0;
    }
    const QByteArray more = in_.read(kBlock);
    // A read shorter than a block is fine; only an empty one ends the data.
    if (more.isEmpty()) {
        eof_ = true;
        // Unchecked bytes can remain only in UTF-8, where the last character was cut; in
        // windows-1251 checked_ reaches the end of each good block.
        if (checked_ < buf_.size())
            fail(checked_, QStringLiteral("файл оборван внутри символа"));
        return false;
    }
    // Worked out before the append, since a byte order mark counts only at the very start of the
    // data.
    const bool first = buf_.isEmpty() && !started_;
    buf_.append(more);
    if (cp1251_) {
        // 0x98 is the one byte windows-1251 gives no character to. The search begins at checked_,
        // as older bytes have passed it.
        const qsizetype bad = buf_.indexOf('\x98', checked_);
        if (bad >= 0) {
            fail(bad, QStringLiteral("байт 0x98 не допустим в кодировке windows-1251"));
            return false;
        }
        checked_ = buf_.size();
    } else {
        qsizetype tail = 0;
        const qsizetype bad = badUtf8(buf_, checked_, tail);
        if (bad >= 0) {
            fail(bad, QStringLiteral("байты, недопустимые в кодировке UTF-8"));
            return false;
        }
        // Parsing stops at checked_, so a character split between two blocks stays out of sight
        // until its remaining bytes arrive.
        checked_ = tail;
        // pos_ is moved directly instead of by consume(), so started_ stays false and a
        // declaration may still follow the mark.
        if (first && buf_.startsWith("\xEF\xBB\xBF"))
            pos_ = 3; // the byte order mark
    }
    return true;
}

XmlScanner::Token XmlScanner::next()
{
    if (failed_)
        return Invalid;
    // An element such as <a/> gives two tokens: startTag() reported the start, and this call
    // reports the end without reading on. The name comes from open_, whose entry outlives the drop
    // in depth.
    if (pendingEnd_) {
        pendingEnd_ = false;
        --depth_;
        closeScope();
        name_ = QByteArrayView(open_[depth_].data(), qsizetype(open_[depth_].size()));
        return EndElement;
    }
    for (;;) {
        if (pos_ >= checked_) {
            if (!fill()) {
                if (failed_)
                    return Invalid;
                // The data may end only after the root element has been closed. A good end changes
                // no state, so further calls return EndDocument again.
                if (depth_ > 0 || !sawRoot_)
                    return failEarly();
                return EndDocument;
            }
            continue;
        }
        Need need = Need::Done;
        // EndDocument here means that no token was produced. markup() leaves it so after comments,
        // instructions and CDATA sections, and the loop goes on.
        Token token = EndDocument;
        bool emitted = false;
        if (buf_[pos_] != '<') {
            qsizetype at = pos_;
            need = text(at);
            if (need == Need::Failed)
                return Invalid;
            // Text is consumed even when more is needed, so a long run of it does not pile up in
            // the buffer. What stays is at most a cut reference or a ']' not yet decided.
            consume(at);
        } else {
            need = markup(token);
            if (need == Need::Failed)
                return Invalid;
            emitted = need == Need::Done && token != EndDocument;
        }
        if (emitted)
            return token;
        // If the data has ended with nothing left over, the loop goes round once more and the
        // check at its top decides between EndDocument and an early end.
        if (need == Need::More && !fill()) {
            if (failed_)
                return Invalid;
            if (pos_ < checked_)
                return failEarly(); // a tag or reference left unfinished
        }
    }
}

// Character data up to the next tag: nothing of it is kept, but it must be
// well-formed, and only blanks may stand outside the root element.
XmlScanner::Need XmlScanner::text(qsizetype& at)
{
    const auto* p = reinterpret_cast<const unsigned char*>(buf_.constData());
    qsizetype i = pos_;
    for (; i < checked_; ++i) {
        const unsigned char c = p[i];
        if (c == '<') {
            at = i;
            return Need::Done;
        }
        const unsigned char k = kClass[c];
        if (k == kSpace)
            continue;
        if (k == kControl) {
            fail(i, QStringLiteral("символ, недопустимый в XML"));
            return Need::Failed;
        }
        // Comes before the look at '&', so even a valid reference is refused outside the root
        // element.
        if (depth_ == 0) {
            fail(i, sawRoot_ ? QStringLiteral("лишнее содержимое после корневого элемента")
                                : QStringLiteral("текст вне корневого элемента"));
            return Need::Failed;
        }
        if (c == '&') {
            // The character itself is not used: text is dropped, and reference() is called to
            // check the form and to find where it ends.
            char32_t ch = 0;
            qsizetype after = 0;
            const Need n = reference(i, checked_, &ch, &after);
            if (n == Need::More) {
                at = i;
                return Need::More;
            }
            if (n == Need::Failed)
                return Need::Failed;
            // One less than the next position, because the loop adds one.
            i = after - 1;
        } else if (c == ']') {
            // Three bytes are needed to recognise "]]>". With fewer, scanning stops at this ']'
            // and looks at it again once the next block is there.
            if (i + 2 >= checked_) {
                at = i;
                return Need::More;
            }
            if (p[i + 1] == ']' && p[i + 2] == '>') {
                fail(i, QStringLiteral("последовательность ]]> в тексте"));
                return Need::Failed;
            }
        }
    }
    at = i;
    return Need::More;
}

// A reference at `at` ('&'), read up to `limit`: the character it stands for.
XmlScanner::Need XmlScanner::reference(qsizetype at, qsizetype limit, char32_t* ch, qsizetype* after)
{
    const char* p = buf_.constData();
    const qsizetype semi = QByteArrayView(p + at, limit - at).indexOf(';');
    if (semi < 0) {
        // More is possible only for text at the end of the checked bytes. Within an attribute
        // value the limit is the closing quote, so a missing semicolon fails at once. After 64
        // bytes without one no further data is awaited.
        if (limit == checked_ && !eof_ && limit - at < 64)
            return Need::More;
        fail(at, QStringLiteral("ссылка без завершающей точки с запятой"));
        return Need::Failed;
    }
    // `semi` counts from the '&'. For "&amp;" it is 4, the body is the 3 bytes "amp", and reading
    // goes on 5 bytes after `at`.
    const QByteArrayView body(p + at + 1, semi - 1);
    *after = at + semi + 1;
    bool ok = false;
    if (body.startsWith('#')) {
        const bool hex = body.size() > 1 && body[1] == 'x';
        const QByteArrayView digits = body.sliced(hex ? 2 : 1);
        // Eight digits give at most 0xFFFFFFFF, so the cast to char32_t below cannot wrap a large
        // number into an allowed character. The digits are tested by hand because the conversion
        // would also take a sign.
        ok = !digits.isEmpty() && digits.size() <= 8 && std::all_of(digits.begin(), digits.end(), [hex](char d) {
                 return (d >= '0' && d <= '9') || (hex && ((d >= 'a' && d <= 'f') || (d >= 'A' && d <= 'F')));
             });
        const qulonglong v = ok ? digits.toULongLong(&ok, hex ? 16 : 10) : 0;
        ok = ok && xmlChar(char32_t(v));
        *ch = char32_t(v);
        if (!ok) {
            fail(at, QStringLiteral("недопустимая ссылка на символ &%1;").arg(QLatin1String(body)));
            return Need::Failed;
        }
        return Need::Done;
    }
    // XML predefines these five. Other entities would need a document type, which markup()
    // refuses.
    static const std::pair<const char*, char32_t> known[] = {
        {"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"quot", '"'}, {"apos", '\''}};
    for (const auto& [name, c] : known)
        if (body == QByteArrayView(name)) {
            *ch = c;
            return Need::Done;
        }
    // The name is cut to 64 bytes because within a value the semicolon may be far away.
    fail(at, QStringLiteral("неизвестная ссылка &%1;").arg(decode(body.first(std::min<qsizetype>(body.size(), 64)))));
    return Need::Failed;
}

XmlScanner::Need XmlScanner::markup(Token& token)
{
    const char* p = buf_.constData();
    const qsizetype avail = checked_ - pos_;
    // Also used further down: at the end of the data failEarly() records the failure and the comma
    // expression turns it into Need::Failed; before that the answer is More.
    if (avail < 2)
        return eof_ ? (failEarly(), Need::Failed) : Need::More;
    const char second = p[pos_ + 1];
    if (second == '?') {
        // A processing instruction: a target name, then blanks or its end. The
        // declaration ("xml") is allowed only at the very start.
        qsizetype i = pos_ + 2;
        while (i < checked_ && piNameChar(uchar(p[i])))
            ++i;
        // A '?' as the last byte present cannot be judged without the one after it, which the test
        // below reads.
        if (i >= checked_ || (i + 1 >= checked_ && p[i] == '?'))
            return eof_ ? (failEarly(), Need::Failed) : Need::More;
        const QByteArrayView target(p + pos_ + 2, i - pos_ - 2);
        const bool xml = target == QByteArrayView("xml");
        // Other spellings such as "XML" are reserved and refused; a longer name that merely begins
        // with "xml" passes.
        if (target.isEmpty() || !piNameStart(uchar(target[0])) || (!xml && target.compare("xml", Qt::CaseInsensitive) == 0) ||
            !(isSpace(uchar(p[i])) || (p[i] == '?' && p[i + 1] == '>'))) {
            fail(pos_, QStringLiteral("недопустимая инструкция обработки"));
            return Need::Failed;
        }
        if (xml && started_) {
            fail(pos_, QStringLiteral("объявление XML не в начале файла"));
            return Need::Failed;
        }
        qsizetype after = 0;
        const Need n = skipUntil(i, "?>", after);
        if (n != Need::Done)
            return n;
        // `after` lies behind "?>", so two less is the end of the declaration's content.
        if (xml && !declaration(i, after - 2))
            return Need::Failed;
        consume(after);
        return n;
    }
    if (second == '!') {
        const QByteArrayView rest(p + pos_, avail);
        // Nine bytes is the length of both "<![CDATA[" and "<!DOCTYPE", so the prefixes below can
        // be told apart. At the end of the data the shorter rest is compared as it is.
        if (rest.size() < 9 && !eof_)
            return Need::More;
        qsizetype after = 0;
        Need n = Need::Done;
        if (rest.startsWith("<!--")) {
            n = skipUntil(pos_ + 4, "-->", after);
            // No "--" inside a comment, nor a '-' just before its end.
            const qsizetype close = after - 3;
            // `close` means something only when the end was found, so that is tested first. "<!--
            // a --->" is refused because its content ends in '-', while the empty "<!---->"
            // passes.
            if (n == Need::Done &&
                (QByteArrayView(p + pos_ + 4, close - pos_ - 4).indexOf("--") >= 0 || (close > pos_ + 4 && p[close - 1] == '-'))) {
                fail(pos_, QStringLiteral("два дефиса внутри комментария"));
                return Need::Failed;
            }
        } else if (rest.startsWith("<![CDATA[")) {
            if (depth_ == 0) {
                fail(pos_, QStringLiteral("раздел CDATA вне корневого элемента"));
                return Need::Failed;
            }
            n = skipUntil(pos_ + 9, "]]>", after);
        } else if (rest.startsWith("<!DOCTYPE")) {
            // No writer of the register files declares a document type: one is a forged file.
            fail(pos_, QStringLiteral("объявление типа документа (DTD) не допускается"));
            return Need::Failed;
        } else {
            fail(pos_, QStringLiteral("недопустимая разметка"));
            return Need::Failed;
        }
        if (n == Need::Done)
            consume(after);
        return n;
    }
    const Need n = second == '/' ? endTag(token) : startTag(token);
    // A tag is read again from its start as more data comes: one that runs on is refused.
    if (n == Need::More) {
        // Adds up the bytes that will be scanned a second time. The limit below keeps both this
        // work and the buffer from growing without end on an unclosed tag.
        reread_ += checked_ - pos_;
        if (checked_ - pos_ > xmlbounds::kMaxTagBytes) {
            fail(pos_, QStringLiteral("тег длиннее %1 байт").arg(xmlbounds::kMaxTagBytes));
            return Need::Failed;
        }
    }
    return n;
}

XmlScanner::Need XmlScanner::skipUntil(qsizetype from, const char* end, qsizetype& after)
{
    // A long comment or section takes several blocks: what was searched
    // before more came is not searched again.
    const qsizetype endLength = qsizetype(std::strlen(end));
    // scanned_ is -1 when no search is under way, so `from` wins. Otherwise the search resumes
    // where the last one stopped.
    const qsizetype start = std::max(from, scanned_);
    const qsizetype found = QByteArrayView(buf_.constData(), checked_).indexOf(QByteArrayView(end), start);
    const qsizetype stop = found < 0 ? checked_ : found;
    const auto* p = reinterpret_cast<const unsigned char*>(buf_.constData());
    for (qsizetype i = start; i < stop; ++i)
        if (kClass[p[i]] == kControl) {
            fail(i, QStringLiteral("символ, недопустимый в XML"));
            return Need::Failed;
        }
    if (found < 0) {
        // Steps back by one byte less than the terminator's length, as its start may be the last
        // bytes seen. With 65536 bytes checked and "-->", the search resumes at 65534.
        scanned_ = std::max(start, checked_ - endLength + 1);
        return Need::More;
    }
    // Without this reset the next comment or section could begin its search at an offset that
    // belongs to this one.
    scanned_ = -1;
    after = found + endLength;
    return Need::Done;
}

// The XML declaration's content between "<?xml" and "?>": the version (1.0), then
// perhaps an encoding and a standalone flag, each a quoted value.
bool XmlScanner::declaration(qsizetype from, qsizetype to)
{
    const char* p = buf_.constData();
    static const char* const names[] = {"version", "encoding", "standalone"};
    // The index of the first name still allowed. It only grows, which enforces the order and rules
    // out repeats.
    int next = 0;
    qsizetype i = from;
    const auto bad = [&](qsizetype at) {
        fail(at, QStringLiteral("недопустимое объявление XML"));
        return false;
    };
    for (;;) {
        const qsizetype blankFrom = i;
        while (i < to && isSpace(uchar(p[i])))
            ++i;
        if (i == to)
            break;
        qsizetype j = i;
        while (j < to && p[j] >= 'a' && p[j] <= 'z')
            ++j;
        const QByteArrayView name(p + i, j - i);
        // Optional names may be skipped: after the version `next` is 1, and "standalone" is found
        // at 2. An encoding after that starts at 3, matches nothing and is refused.
        int which = next;
        while (which < 3 && name != QByteArrayView(names[which]))
            ++which;
        // Refuses a name that has no blank before it, an unknown or misplaced one, and a
        // declaration that does not begin with the version.
        if (i == blankFrom || which == 3 || (which > 0 && next == 0))
            return bad(i);
        next = which + 1;
        i = j;
        while (i < to && isSpace(uchar(p[i])))
            ++i;
        if (i == to || p[i] != '=')
            return bad(i);
        ++i;
        while (i < to && isSpace(uchar(p[i])))
            ++i;
        const char quote = i < to ? p[i] : 0;
        const qsizetype close = quote == '"' || quote == '\'' ? QByteArrayView(p, to).indexOf(quote, i + 1) : -1;
        if (close < 0)
            return bad(i);
        const QByteArrayView value(p + i + 1, close - i - 1);
        // An encoding's name is a name: which ones are known, the caller knows.
        bool ok = which == 0   ? value == QByteArrayView("1.0")
                  : which == 2 ? value == QByteArrayView("yes") || value == QByteArrayView("no")
                               : !value.isEmpty() && asciiNameStart(uchar(value[0])) && value[0] != '_';
        for (qsizetype k = 1; which == 1 && ok && k < value.size(); ++k)
            ok = asciiNameChar(uchar(value[k]));
        if (!ok)
            return bad(i);
        i = close + 1;
    }
    // Reached with nothing but blanks in the declaration, as in "<?xml ?>".
    if (next == 0) {
        fail(from, QStringLiteral("в объявлении XML нет версии"));
        return false;
    }
    return true;
}

XmlScanner::Need XmlScanner::startTag(Token& token)
{
    const auto* p = reinterpret_cast<const unsigned char*>(buf_.constData());
    const qsizetype end = checked_;
    qsizetype i = pos_ + 1;
    // markup() made sure of two bytes, so this one can be read.
    if (!elementNameStart(p[i], cp1251_)) {
        fail(i, QStringLiteral("недопустимое имя элемента"));
        return Need::Failed;
    }
    const qsizetype nameFrom = i;
    const unsigned char elementChar = cp1251_ ? kElementChar1251 : kElementCharUtf8;
    unsigned char seen = 0; // the bits of every name character of the tag
    for (unsigned char b; i < end && ((b = kNames.bits[p[i]]) & elementChar); ++i)
        seen |= b;
    if (i >= end)
        return Need::More;
    const QByteArrayView elementName(buf_.constData() + nameFrom, i - nameFrom);
    // Only the count is reset: the items stay for reuse.
    attributes_.count_ = 0;
    bool empty = false;
    for (;;) {
        // Where the blanks begin is kept to prove that there were some: a="1"b="2" is refused at
        // b.
        const qsizetype blankFrom = i;
        while (i < end && isSpace(p[i]))
            ++i;
        if (i >= end)
            return Need::More;
        if (p[i] == '>') {
            ++i;
            break;
        }
        if (p[i] == '/') {
            if (i + 1 >= end)
                return Need::More;
            if (p[i + 1] != '>') {
                fail(i, QStringLiteral("ожидался конец тега"));
                return Need::Failed;
            }
            i += 2;
            empty = true;
            break;
        }
        if (i == blankFrom || !attributeNameStart(p[i])) {
            fail(i, QStringLiteral("недопустимый атрибут в теге <%1>").arg(decode(elementName)));
            return Need::Failed;
        }
        const qsizetype attrFrom = i++;
        for (unsigned char b; i < end && ((b = kNames.bits[p[i]]) & kAttributeChar); ++i)
            seen |= b;
        const QByteArrayView attrName(buf_.constData() + attrFrom, i - attrFrom);
        while (i < end && isSpace(p[i]))
            ++i;
        if (i >= end)
            return Need::More;
        if (p[i] != '=') {
            fail(i, QStringLiteral("после имени атрибута %1 нет знака =").arg(decode(attrName)));
            return Need::Failed;
        }
        ++i;
        while (i < end && isSpace(p[i]))
            ++i;
        if (i >= end)
            return Need::More;
        const unsigned char quote = p[i];
        if (quote != '"' && quote != '\'') {
            fail(i, QStringLiteral("значение атрибута %1 не в кавычках").arg(decode(attrName)));
            return Need::Failed;
        }
        const qsizetype valueFrom = i + 1;
        // The search is for the matching quote alone, so a '>' or the other kind of quote inside
        // the value does not end it.
        const void* close = std::memchr(p + valueFrom, quote, size_t(end - valueFrom));
        const qsizetype valueTo = close ? static_cast<const unsigned char*>(close) - p : end;
        // An unclosed value is measured up to the end of the bytes present, so one that is too
        // long is refused before more is read.
        if (valueTo - valueFrom > xmlbounds::kMaxValueBytes) {
            fail(valueFrom, QStringLiteral("значение атрибута %1 длиннее %2 байт")
                                .arg(decode(attrName))
                                .arg(xmlbounds::kMaxValueBytes));
            return Need::Failed;
        }
        if (!close)
            return Need::More;
        if (attributes_.size() >= size_t(xmlbounds::kMaxAttributes)) {
            fail(attrFrom, QStringLiteral("в теге <%1> больше %2 атрибутов")
                               .arg(decode(elementName))
                               .arg(xmlbounds::kMaxAttributes));
            return Need::Failed;
        }
        // Compares the new name with those before it in the tag; the limit on their number just
        // above bounds this work.
        for (size_t k = 0; k < attributes_.count_; ++k)
            if (attributes_.items_[k].name == attrName) {
                fail(attrFrom, QStringLiteral("атрибут %1 повторён").arg(decode(attrName)));
                return Need::Failed;
            }
        XmlAttributes::Item& item = attributes_.add();
        item.name = attrName;
        // A value taken as it stands is decoded only when asked for; any
        // other is checked and decoded now.
        qsizetype stop = valueFrom;
        while (stop < valueTo && !kValueStop[p[stop]])
            ++stop;
        // For a pending item these bytes are the value, and `text` still holds what an earlier tag
        // left there; it must not be read before decode(). "A&amp;B" stops at the '&', so it is
        // decoded at once.
        item.raw = QByteArrayView(buf_.constData() + valueFrom, valueTo - valueFrom);
        item.pending = stop == valueTo;
        if (!item.pending && !decodeValue(valueFrom, valueTo, item.text))
            return Need::Failed;
        i = valueTo + 1;
    }
    if (depth_ == 0 && sawRoot_) { // the root element is closed already
        fail(pos_, QStringLiteral("лишнее содержимое после корневого элемента"));
        return Need::Failed;
    }
    if (depth_ >= size_t(xmlbounds::kMaxDepth)) {
        fail(pos_, QStringLiteral("элементы вложены глубже %1 уровней").arg(xmlbounds::kMaxDepth));
        return Need::Failed;
    }
    // Runs only when the whole tag is present. Called before an answer of More, it would open the
    // scope again on each new try.
    if (!namespaces(elementName, nameFrom, (seen & kColon) != 0))
        return Need::Failed;
    name_ = elementName;
    if (open_.size() <= depth_)
        open_.emplace_back();
    // A copy, because the end tag may come many blocks later, when the bytes behind the view are
    // gone.
    open_[depth_].assign(elementName.data(), size_t(elementName.size()));
    ++depth_;
    sawRoot_ = true;
    pendingEnd_ = empty;
    consume(i);
    token = StartElement;
    return Need::Done;
}

// Opens the element's namespace scope: its prefix declarations; checks
// that every prefix its name and attributes use is declared, and that the
// characters of a name read as UTF-8 are those of a name.
bool XmlScanner::namespaces(QByteArrayView element, qsizetype at, bool colons)
{
    // Remembers how many prefixes were known outside the element. With 2 known and 1 declared
    // here, 2 is stored and closeScope() cuts the list back from 3 to 2.
    scopes_.push_back(prefixes_.size());
    const auto first = attributes_.items_.cbegin();
    const auto last = first + qsizetype(attributes_.count_);
    const bool plain = !colons; // no prefix anywhere: nothing to declare or look up
    // Declarations are gathered before any name is checked, because a prefix may be used earlier
    // in the tag than the attribute that declares it.
    for (auto a = first; plain == false && a != last; ++a)
        if (a->name.startsWith("xmlns:"))
            prefixes_.push_back(a->name.sliced(6).toByteArray());
    auto declared = [&](QByteArrayView prefix) {
        // This prefix is bound by the XML namespaces standard and needs no declaration.
        if (prefix == QByteArrayView("xml"))
            return true;
        for (const QByteArray& known : prefixes_)
            if (QByteArrayView(known) == prefix)
                return true;
        return false;
    };
    auto prefixed = [&](QByteArrayView name, bool isElement) {
        const qsizetype colon = name.indexOf(':');
        if (colon < 0)
            return true;
        const QByteArrayView prefix = name.first(colon), local = name.sliced(colon + 1);
        // Allows one colon with something on both sides: ":a", "a:" and "a:b:c" are refused.
        if (prefix.isEmpty() || local.isEmpty() || local.contains(':'))
            return false;
        // The name table would take a digit after the colon, so the first character of the local
        // part is checked separately.
        if (isElement && !elementNameStart(uchar(local[0]), cp1251_))
            return false;
        // "xmlns" may introduce a declaration but may not be the prefix of an element.
        return prefix == QByteArrayView("xmlns") ? !isElement : declared(prefix);
    };
    bool ok = plain || prefixed(element, true);
    for (auto a = first; a != last; ++a)
        ok = ok && (plain || prefixed(a->name, false));
    if (ok && !cp1251_ && std::any_of(element.begin(), element.end(), [](char c) { return uchar(c) >= 0x80; })) {
        const QString text = QString::fromUtf8(element);
        for (qsizetype k = 0; ok && k < text.size(); ++k) {
            const QChar c = text[k];
            // ASCII characters passed the table before. Characters above U+FFFF arrive as two
            // surrogates, which are accepted after the first place but cannot begin the name.
            ok = c.isLetter() || (k > 0 && (c.isLetterOrNumber() || c.isMark() || c.unicode() == 0xB7 || c.isSurrogate())) ||
                 c.unicode() < 0x80;
        }
    }
    if (!ok) {
        fail(at, QStringLiteral("недопустимое имя или не объявленный префикс в теге <%1>").arg(decode(element)));
        return false;
    }
    return true;
}

void XmlScanner::closeScope()
{
    if (scopes_.empty())
        return;
    // Drops the prefixes declared by the element that ends; those of the elements around it stay.
    prefixes_.resize(scopes_.back());
    scopes_.pop_back();
}

XmlScanner::Need XmlScanner::endTag(Token& token)
{
    const auto* p = reinterpret_cast<const unsigned char*>(buf_.constData());
    const qsizetype end = checked_;
    qsizetype i = pos_ + 2;
    if (i >= end)
        return Need::More;
    const qsizetype nameFrom = i;
    const unsigned char elementChar = cp1251_ ? kElementChar1251 : kElementCharUtf8;
    while (i < end && (kNames.bits[p[i]] & elementChar))
        ++i;
    const QByteArrayView closing(buf_.constData() + nameFrom, i - nameFrom);
    while (i < end && isSpace(p[i]))
        ++i;
    if (i >= end)
        return Need::More;
    // Covers an empty name as well as anything but blanks between the name and '>'.
    if (p[i] != '>' || closing.isEmpty()) {
        fail(i, QStringLiteral("недопустимый закрывающий тег"));
        return Need::Failed;
    }
    if (depth_ == 0) {
        fail(pos_, QStringLiteral("закрывающий тег </%1> без открывающего").arg(decode(closing)));
        return Need::Failed;
    }
    const QByteArrayView opened(open_[depth_ - 1].data(), qsizetype(open_[depth_ - 1].size()));
    // Compares bytes, so case and prefix must match the start tag exactly. open_ holds the
    // innermost element at depth_ - 1.
    if (opened != closing) {
        fail(pos_, QStringLiteral("закрывающий тег </%1> не соответствует открытому <%2>")
                       .arg(decode(closing), decode(opened)));
        return Need::Failed;
    }
    --depth_;
    closeScope();
    name_ = closing;
    consume(i + 1);
    token = EndElement;
    return Need::Done;
}

// An attribute value between its quotes: references replaced, each blank
// character (line ends as one) made a space, as XML normalises values. The
// value goes into `out` in the storage it has from the tag before.
bool XmlScanner::decodeValue(qsizetype from, qsizetype to, QString& out)
{
    const auto* p = reinterpret_cast<const unsigned char*>(buf_.constData());
    out.truncate(0);
    qsizetype i = from;
    while (i < to) {
        const unsigned char c = p[i];
        const unsigned char k = kClass[c];
        // Bytes from 0x80 up are plain, so a run never splits a UTF-8 character and can be decoded
        // in one go.
        if (k == kPlain) {
            qsizetype j = i + 1;
            while (j < to && kClass[p[j]] == kPlain)
                ++j;
            appendDecoded(QByteArrayView(buf_.constData() + i, j - i), out);
            i = j;
            continue;
        }
        if (k == kControl) {
            fail(i, QStringLiteral("символ, недопустимый в XML"));
            return false;
        }
        if (c == '<') {
            fail(i, QStringLiteral("знак < в значении атрибута"));
            return false;
        }
        if (c == '&') {
            char32_t ch = 0;
            qsizetype after = 0;
            // The limit is the closing quote, so More cannot come back here; anything but Done is
            // a failure already reported.
            if (reference(i, to, &ch, &after) != Need::Done)
                return false;
            // Appended as it is: a line feed written as &#10; stays one, while a literal line feed
            // becomes a space below.
            appendCodePoint(out, ch);
            i = after;
            continue;
        }
        // A blank character: a line end (CR LF as one) or a tab becomes a space.
        out.append(QLatin1Char(' '));
        // "a", CR, LF, "b" therefore gives "a b" with one space.
        if (c == '\r' && i + 1 < to && p[i + 1] == '\n')
            ++i;
        ++i;
    }
    return true;
}

// Appends bytes of the file decoded to `out`, growing its storage only when
// it is too small: windows-1251 a character a byte, UTF-8 of ASCII likewise.
void XmlScanner::appendDecoded(QByteArrayView bytes, QString& out) const
{
    if (bytes.isEmpty())
        return;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype n = bytes.size();
    // Only UTF-8 with bytes above ASCII needs the real decoder. The rest has one character per
    // byte and goes through the table.
    if (!cp1251_ && std::any_of(p, p + n, [](unsigned char c) { return c >= 0x80; })) {
        out.append(QString::fromUtf8(bytes));
        return;
    }
    static const std::array<char16_t, 256> kCp1251 = [] {
        std::array<char16_t, 256> t{};
        char all[256];
        for (int b = 0; b < 256; ++b)
            all[b] = char(b);
        // Built once from the library conversion of the 256 byte values; reading text.at(b) relies
        // on one character coming back for each byte.
        const QString text = rutext::fromWindows1251(QByteArrayView(all, 256));
        for (int b = 0; b < 256; ++b)
            t[size_t(b)] = text.at(b).unicode();
        return t;
    }();
    const qsizetype at = out.size();
    // Makes room for one character per byte after the text already there, and the loop fills it
    // completely. The pointer is taken after this, as resizing may move the storage.
    out.resize(at + n);
    char16_t* to = reinterpret_cast<char16_t*>(out.data()) + at;
    for (qsizetype i = 0; i < n; ++i)
        to[i] = kCp1251[p[i]]; // ASCII (all a UTF-8 value here has) is the same in both
}

} // namespace taxreg
