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
#include <vector>

namespace taxreg {

class XmlAttributes {
public:
    struct Item {
        QByteArrayView name; // in the scanner's bytes: good until its next token
        QString text;
        QLatin1String qualifiedName() const { return QLatin1String(name.constData(), name.size()); }
        QStringView value() const { return text; }
    };

    // The value of the attribute of that name; empty when it is missing.
    QStringView value(QLatin1String name) const;
    bool hasAttribute(QLatin1String name) const { return find(name) != nullptr; }
    const Item* find(QLatin1String name) const;
    const Item* begin() const { return items_.data(); }
    const Item* end() const { return items_.data() + count_; }
    size_t size() const { return count_; }

private:
    friend class XmlScanner;
    Item& add(); // storage kept from tag to tag
    std::vector<Item> items_;
    size_t count_ = 0;
};

class XmlScanner {
public:
    enum Token { StartElement, EndElement, EndDocument, Invalid };

    XmlScanner(QIODevice& in, bool windows1251);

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
    bool namespaces(QByteArrayView element, qsizetype at);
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
    QByteArray name_;
    XmlAttributes attributes_;
    std::vector<QByteArray> open_;
    size_t depth_ = 0;
    std::vector<QByteArray> prefixes_; // declared namespace prefixes in scope
    std::vector<size_t> scopes_;       // prefixes_ size at each open element
    bool sawRoot_ = false;
    bool pendingEnd_ = false;
    bool started_ = false; // something other than the declaration was read
    bool failed_ = false;
    bool endedEarly_ = false;
    QString error_;
};

} // namespace taxreg
