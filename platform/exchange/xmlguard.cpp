/*
 * Scans XML bytes with a small state machine that knows just enough markup to count nesting,
 * attributes and value lengths, and stops at the first limit passed. The state and counters live
 * outside the read loop, so a tag or comment split between two buffers is followed as if it were
 * whole. xmlFileShapeFault opens a file and passes it to the same scan.
 */
#include "platform/exchange/xmlguard.h"

#include <QFile>
#include <vector>

namespace exchange {

namespace {

// Where the scan stands between two bytes. Markup characters count only in the states that look
// for them, so a "<" in a comment or a ">" in a quoted value changes nothing.
enum class State {
    Text,
    Open,     // after "<"
    Bang,     // after "<!": a comment, a CDATA section or a declaration
    Comment,
    CData,
    Pi,       // a processing instruction (the XML declaration among them)
    EndTag,
    StartTag,
    Quoted,   // an attribute value
};

} // namespace

QString xmlShapeFault(QIODevice& in, const XmlLimits& limits)
{
    State state = State::Text;
    int depth = 0;
    int attributes = 0;
    qint64 valueLength = 0;
    char quote = 0;
    char last = 0, beforeLast = 0; // the two bytes before, for the ends of sections
    // Never grows past seven bytes, the length of both "[CDATA[" and "DOCTYPE".
    QByteArray bang;               // what follows "<!", up to what tells its kind
    std::vector<char> buffer(1 << 16);
    for (;;) {
        const qint64 n = in.read(buffer.data(), qint64(buffer.size()));
        if (n < 0)
            return QStringLiteral("файл не читается: ") + in.errorString();
        if (n == 0)
            break;
        for (qint64 i = 0; i < n; ++i) {
            const char c = buffer[size_t(i)];
            switch (state) {
            case State::Text:
                if (c == '<')
                    state = State::Open;
                break;
            case State::Open:
                if (c == '!') {
                    state = State::Bang;
                    bang.clear();
                } else if (c == '?') {
                    state = State::Pi;
                } else if (c == '/') {
                    state = State::EndTag;
                } else {
                    state = State::StartTag;
                    attributes = 0;
                }
                break;
            case State::Bang:
                bang += c;
                if (bang == "--") {
                    state = State::Comment;
                    last = beforeLast = 0;
                } else if (bang == "[CDATA[") {
                    state = State::CData;
                    last = beforeLast = 0;
                } else if (bang.size() >= 7) {
                    // Upper-cased first, so "<!doctype" is refused with the same message.
                    if (bang.toUpper() == "DOCTYPE")
                        return QStringLiteral("файл содержит объявление типа документа (DTD)");
                    return QStringLiteral("неизвестная разметка <!") + QString::fromLatin1(bang);
                }
                break;
            case State::Comment:
                if (c == '>' && last == '-' && beforeLast == '-')
                    state = State::Text;
                break;
            case State::CData:
                if (c == '>' && last == ']' && beforeLast == ']')
                    state = State::Text;
                break;
            case State::Pi:
                if (c == '>' && last == '?')
                    state = State::Text;
                break;
            case State::EndTag:
                if (c == '>') {
                    state = State::Text;
                    // A surplus end tag must not take the depth below zero, or later elements
                    // could nest deeper than the limit unnoticed. Tag names are not compared.
                    if (depth > 0)
                        --depth;
                }
                break;
            case State::StartTag:
                if (c == '"' || c == '\'') {
                    state = State::Quoted;
                    quote = c;
                    valueLength = 0;
                } else if (c == '=') {
                    // Each "=" outside quotes counts as one attribute; with the default limit the
                    // 65th is refused.
                    if (++attributes > limits.attributes)
                        return QStringLiteral("у элемента больше %1 атрибутов").arg(limits.attributes);
                } else if (c == '>') {
                    state = State::Text;
                    // In "<a/>" the byte before ">" is "/", so the depth is left alone. In <a
                    // b="x/"> that byte is the closing quote, so the element counts as open. With
                    // the default limit the 257th open level is refused.
                    if (last != '/' && ++depth > limits.depth)
                        return QStringLiteral("элементы вложены глубже %1 уровней").arg(limits.depth);
                }
                break;
            case State::Quoted:
                // Only the quote that opened the value ends it, so an apostrophe may stand within
                // double quotes. The length is in bytes, not characters: by default 65536 pass and
                // one more is refused.
                if (c == quote)
                    state = State::StartTag;
                else if (++valueLength > limits.attributeValue)
                    return QStringLiteral("значение атрибута длиннее %1 байт").arg(limits.attributeValue);
                break;
            }
            beforeLast = last;
            last = c;
        }
    }
    // Only the shape is judged: input that ends inside a tag or comment also returns empty here.
    return {};
}

QString xmlFileShapeFault(const QString& path, const XmlLimits& limits)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("не удалось открыть файл");
    return xmlShapeFault(f, limits);
}

} // namespace exchange
