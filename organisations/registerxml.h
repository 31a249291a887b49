#pragma once
// A streaming reader of the register files' XML.
//
// The files are large (hundreds of megabytes) and plain: elements with
// attributes, no text worth keeping. This reader hands over start and end
// tags with their attributes and skips the rest (declaration, comments,
// processing instructions, character data), checking that the document is
// well-formed as it goes: tags nested and closed, attributes quoted and named
// once, references known, no character XML excludes, one root element. It
// reads windows-1251 or UTF-8 bytes in blocks and decodes only attribute
// values and element names; a byte the encoding lacks stops it with the line
// it stands on.
//
// A document type declaration is refused (no writer of these files makes
// one), and so is an element past the bounds of xmlbounds.h: nesting,
// attributes per element, the length of a value and of a tag.
#include <QByteArray>
#include <QByteArrayView>
#include <QIODevice>
#include <QLatin1String>
#include <QString>
#include <QStringView>
#include <string>
#include <vector>

namespace taxreg {

class XmlAttributes {
public:
    // An attribute of the tag just read. Its name, and its value's bytes,
    // lie in the scanner's bytes: good until its next token. A value of
    // plain characters is decoded when first looked at (find(), value(), or
    // going through the attributes); any other is decoded with the tag.
    struct Item {
        QByteArrayView name;
        QString text;
        QLatin1String qualifiedName() const { return QLatin1String(name.constData(), name.size()); }
        QStringView value() const { return text; }

    private:
        friend class XmlAttributes;
        friend class XmlScanner;
        QByteArrayView raw;   // the value as written
        bool pending = false; // not decoded into text yet
    };

    // The value of the attribute of that name; empty when it is missing.
    QStringView value(QLatin1String name) const;
    bool hasAttribute(QLatin1String name) const { return find(name) != nullptr; }
    const Item* find(QLatin1String name) const;
    // The value of the attribute of that name into `out` (its storage kept
    // when `out` has it to itself); false, `out` untouched, when it is missing.
    bool read(QLatin1String name, QString& out) const;
    const Item* begin() const;
    const Item* end() const { return items_.data() + count_; }
    size_t size() const { return count_; }

private:
    friend class XmlScanner;
    Item& add(); // storage kept from tag to tag
    void decode(Item& i) const;
    mutable std::vector<Item> items_;
    size_t count_ = 0;
    const class XmlScanner* owner_ = nullptr;
};

class XmlScanner {
    friend class XmlAttributes;

public:
    enum Token { StartElement, EndElement, EndDocument, Invalid };

    XmlScanner(QIODevice& in, bool windows1251);
    XmlScanner(const XmlScanner&) = delete;
    XmlScanner& operator=(const XmlScanner&) = delete;

    Token next();
    // The element just started or ended, as written.
    QByteArrayView name() const { return name_; }
    // The name without its namespace prefix, as a text.
    QByteArrayView localName() const;
    QString localNameText() const { return decode(localName()); }
    QString nameText() const;
    const XmlAttributes& attributes() const { return attributes_; }
    // The line on which the last token ended, from 1.
    qint64 lineNumber() const
    {
        syncLine();
        return line_;
    }

    // After Invalid: why, and whether the data simply ran out.
    const QString& error() const { return error_; }
    bool endedEarly() const { return endedEarly_; }
    // The bytes of unfinished tags read once already and read again from
    // their start as more data came: with the bytes read, the scanner's work.
    qint64 rereadBytes() const { return reread_; }

private:
    enum class Need { Done, More, Failed };

    bool fill();
    Token fail(qsizetype at, const QString& why);
    Token failEarly();
    void consume(qsizetype to);
    qint64 lineAt(qsizetype at) const;
    // Counts the lines up to pos_ (they are counted only when asked for).
    void syncLine() const;
    Need text(qsizetype& at);
    Need markup(Token& token);
    Need startTag(Token& token);
    Need endTag(Token& token);
    Need skipUntil(qsizetype from, const char* end, qsizetype& after);
    bool declaration(qsizetype from, qsizetype to);
    bool namespaces(QByteArrayView element, qsizetype at, bool colons);
    void closeScope();
    Need reference(qsizetype at, qsizetype limit, char32_t* ch, qsizetype* after);
    bool decodeValue(qsizetype from, qsizetype to, QString& out);
    void appendDecoded(QByteArrayView bytes, QString& out) const;
    // Bytes of the file as text, in its encoding.
    QString decode(QByteArrayView bytes) const;

    QIODevice& in_;
    const bool cp1251_;
    QByteArray buf_;
    qsizetype pos_ = 0;      // next byte to read
    qsizetype checked_ = 0;  // bytes checked against the encoding
    qsizetype scanned_ = -1; // how far an unfinished comment or section was searched
    bool eof_ = false;
    mutable qint64 line_ = 1;        // at linePos_
    mutable qsizetype linePos_ = 0;  // up to pos_
    QByteArrayView name_;            // good until the next token
    XmlAttributes attributes_;
    std::vector<std::string> open_;  // the names of the open elements
    size_t depth_ = 0;
    std::vector<QByteArray> prefixes_; // declared namespace prefixes in scope
    std::vector<size_t> scopes_;       // prefixes_ size at each open element
    bool sawRoot_ = false;
    bool pendingEnd_ = false;
    bool started_ = false; // something other than the declaration was read
    bool failed_ = false;
    bool endedEarly_ = false;
    qint64 reread_ = 0;
    QString error_;
};

} // namespace taxreg
