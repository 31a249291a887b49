/*
 * Checks XmlScanner against QXmlStreamReader by running the same bytes through both and comparing
 * what comes out. viaQt and viaScanner reduce a document to an Outcome, a flat list of start and
 * end events plus a verdict, so two unlike interfaces can be compared as string lists. Handwritten
 * cases, a large document shifted under the block edges and randomly damaged fixtures go through
 * that pair. Line numbers, early ends and size limits are checked on the scanner alone, the limits
 * with input that MadeFile generates as it is read. The damage test also needs the fixture files
 * found under KESTOR_ORG_FIXTURES.
 */
#include "organisations/registerxml.h"

#include "platform/text/codepage.h"
#include "platform/text/xmlbounds.h"

#include <QBuffer>
#include <QStringList>
#include <QXmlStreamReader>
#include <QFile>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <random>

using taxreg::XmlScanner;

namespace {

// On a failed read, events keeps what came before the fault. The two readers may notice a fault at
// different points, so the tests compare events just for documents that the reference accepts.
struct Outcome {
    bool ok = false;
    QStringList events; // "<name a=[v] b=[w]" and "</name"
    qint64 line = 0;
    QString error;
};

// What Qt's own XML reader makes of the document, as the import read it
// before: the reference.
Outcome viaQt(const QByteArray& bytes, bool cp1251)
{
    Outcome o;
    // Windows-1251 input is decoded first and added as a QString, so the reader need not know that
    // code page. UTF-8 input goes in as raw bytes and the reader decodes it itself.
    QXmlStreamReader x;
    if (cp1251)
        x.addData(rutext::fromWindows1251(bytes));
    else
        x.addData(bytes);
    // atEnd() also turns true on an error, so this loop ends for broken documents too, and
    // hasError() afterwards tells the two endings apart.
    while (!x.atEnd()) {
        const QXmlStreamReader::TokenType t = x.readNext();
        if (t == QXmlStreamReader::StartElement) {
            QString e = QLatin1Char('<') + x.qualifiedName().toString();
            // With namespace processing on, which is Qt's default, attributes() leaves out xmlns
            // declarations. viaScanner has to skip them by hand for the event strings to match.
            for (const QXmlStreamAttribute& a : x.attributes())
                e += QLatin1Char(' ') + a.qualifiedName().toString() + QStringLiteral("=[") + a.value().toString() +
                     QLatin1Char(']');
            o.events << e;
        } else if (t == QXmlStreamReader::EndElement) {
            o.events << QStringLiteral("</") + x.qualifiedName().toString();
        }
    }
    o.ok = !x.hasError();
    o.line = x.lineNumber();
    o.error = x.errorString();
    return o;
}

Outcome viaScanner(const QByteArray& bytes, bool cp1251)
{
    Outcome o;
    QBuffer b;
    b.setData(bytes);
    b.open(QIODevice::ReadOnly);
    XmlScanner s(b, cp1251);
    for (;;) {
        const XmlScanner::Token t = s.next();
        // Invalid ends the read at once with ok still false; line and error are taken from the
        // scanner as it stands at the fault.
        if (t == XmlScanner::Invalid) {
            o.line = s.lineNumber();
            o.error = s.error();
            return o;
        }
        if (t == XmlScanner::EndDocument)
            break;
        if (t == XmlScanner::StartElement) {
            QString e = QLatin1Char('<') + s.nameText();
            // Attribute names are raw bytes in the document's own encoding and need decoding here,
            // while a.text is already decoded text with its references resolved.
            for (const auto& a : s.attributes())
                if (a.name != "xmlns" && !a.name.startsWith("xmlns:")) // declarations, not attributes
                    e += QLatin1Char(' ') + (cp1251 ? rutext::fromWindows1251(a.name) : QString::fromUtf8(a.name)) +
                     QStringLiteral("=[") + a.text + QLatin1Char(']');
            // Invalid and EndDocument have left the loop by now, so whatever is not a start tag is
            // recorded as an end tag. A new token kind in the scanner would land in that branch
            // unnoticed.
            o.events << e;
        } else {
            o.events << QStringLiteral("</") + s.nameText();
        }
    }
    o.ok = true;
    o.line = s.lineNumber();
    return o;
}

// In the two functions above, cp1251 is a bool parameter; from here on the name means this
// encoder. The field of the same name in Case does not hide it inside the case table.
QByteArray cp1251(const QString& s) { return rutext::toWindows1251(s, '?'); }

} // namespace

// Every document is read as Qt's reader reads it: the same verdict, and for
// a well-formed one the same elements and attribute values.
TEST(RegisterXml, ReadsAsTheReferenceReaderDoes)
{
    // wellFormed is what the case expects of the reference reader, and the scanner is then held to
    // the reference. The byte strings come from C literals, so a zero byte would cut a case short,
    // and a hex escape swallows hex digits that follow it.
    struct Case {
        const char* what;
        QByteArray bytes;
        bool cp1251;
        bool wellFormed;
    } cases[] = {
        {"plain", "<a><b x=\"1\" y='2'/><c></c></a>", false, true},
        {"declaration and blanks", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a >\n <b\tx = \"1\" />\n</a >\n", false, true},
        {"references", "<a x=\"&lt;&gt;&amp;&quot;&apos;&#1055;&#x41f;&#x1F600;\">&amp;&#65;</a>", false, true},
        {"blank characters in a value", "<a x=\"1\t2\n3\r\n4\r5&#10;6\"/>", false, true},
        {"a quote of the other kind and a greater-than sign", "<a x='say \"yes\" > no' y=\"it's\"/>", false, true},
        {"comments, instructions, character data",
         "<!-- before --><?pi data?><a><!-- <b> --><![CDATA[<c>&nope;]]><?x y?>text > more</a><!-- after -->", false,
         true},
        {"byte order mark", "\xEF\xBB\xBF<a x=\"\xD0\x9F\"/>", false, true},
        {"windows-1251 names and values",
         cp1251(QStringLiteral("<?xml version=\"1.0\" encoding=\"windows-1251\"?><Корень ИМЯ=\"Пётр «Ёж»\"><ФЛ/></Корень>")),
         true, true},
        {"windows-1251 reference beyond the code page", cp1251(QStringLiteral("<a x=\"&#x20AC;&#8470;\"/>")), true, true},
        {"names with digits, dots and dashes", "<a-1.b_c:d xmlns:a-1.b_c=\"urn:x\" e.f-g=\"1\"/>", false, true},
        {"declared prefixes", "<r xmlns=\"urn:d\" xmlns:xsi=\"urn:s\" xsi:loc=\"f.xsd\"><xsi:b xml:lang=\"ru\"/></r>", false,
         true},
        {"marks in an attribute name", "<r @a=\"1\" b$c=\"2\"/>", false, true},
        {"undeclared element prefix", "<x:r/>", false, false},
        {"undeclared attribute prefix", "<r x:a=\"1\"/>", false, false},
        {"prefix declared on a closed element", "<r><a xmlns:x=\"u\"/><x:b/></r>", false, false},
        {"two hyphens in a comment", "<r><!-- a -- b --></r>", false, false},
        {"declaration without a version", "<?xml encoding=\"UTF-8\"?><r/>", false, false},

        {"mismatched end tag", "<a><b></a></b>", false, false},
        {"root left open", "<a><b/>", false, false},
        {"two roots", "<a/><b/>", false, false},
        {"text after the root", "<a/>x", false, false},
        {"text before the root", "x<a/>", false, false},
        {"end tag without a start", "</a>", false, false},
        {"unquoted value", "<a x=1/>", false, false},
        {"value without an equals sign", "<a x \"1\"/>", false, false},
        {"attribute named twice", "<a x=\"1\" x=\"2\"/>", false, false},
        {"no blank between attributes", "<a x=\"1\"y=\"2\"/>", false, false},
        {"less-than sign in a value", "<a x=\"1<2\"/>", false, false},
        {"unknown entity in a value", "<a x=\"&nbsp;\"/>", false, false},
        {"unknown entity in text", "<a>&nbsp;</a>", false, false},
        {"reference without its semicolon", "<a>&amp</a>", false, false},
        {"reference to character 0", "<a x=\"&#0;\"/>", false, false},
        {"reference to a surrogate", "<a x=\"&#xD800;\"/>", false, false},
        {"control character in text", "<a>\x01</a>", false, false},
        {"control character in a value", "<a x=\"\x02\"/>", false, false},
        {"declaration not at the start", "\n<?xml version=\"1.0\"?><a/>", false, false},
        {"section end in text", "<a>]]></a>", false, false},
        {"character data outside the root", "<![CDATA[x]]><a/>", false, false},
        {"name starting with a digit", "<1a/>", false, false},
        {"empty", "", false, false},
        {"declaration only", "<?xml version=\"1.0\"?>", false, false},
        {"truncated in a tag", "<a><b x=\"1", false, false},
        {"truncated in a comment", "<a><!-- x", false, false},
        {"truncated in a reference", "<a>&am", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome ref = viaQt(c.bytes, c.cp1251);
        const Outcome got = viaScanner(c.bytes, c.cp1251);
        ASSERT_EQ(ref.ok, c.wellFormed) << ref.error.toStdString(); // the case says what it means to
        // EXPECT lets the remaining cases run after a wrong verdict, whereas the ASSERT before it
        // ends the whole test, since a case that misjudges the reference proves nothing.
        EXPECT_EQ(got.ok, ref.ok) << got.error.toStdString();
        if (ref.ok)
            EXPECT_EQ(got.events, ref.events);
        else
            EXPECT_FALSE(got.error.isEmpty());
    }
}

// A document larger than the reader's block: every token is cut by a block's
// end somewhere, and everything still reads as the reference reads it.
TEST(RegisterXml, TokensCutByTheBlockEndReadWhole)
{
    // In windows-1251 a record takes 119 bytes, so 1200 of them make 142,800, above the 131,072
    // asserted below. The zero-padded counter keeps the records equally long: 5 gives INN
    // 7700000005. Cyrillic text, references, a line break inside a value, a comment and character
    // data give the block edge different things to cut.
    QString records;
    for (int i = 0; i < 1200; ++i)
        records += QStringLiteral("<IP INN=\"77%1\" NAME=\"Иванов &amp; сын &#1025;\r\nдом\"><FL FAM_FL='Ёлкин'/>"
                                  "<!-- примечание --><![CDATA[<x>]]></IP>\r\n")
                       .arg(i, 8, 10, QLatin1Char('0'));
    // The dots in the leading comment push all that follows along by 0, 7, 14 and so on up to 133
    // bytes. That is more than one windows-1251 record, so an edge at a fixed offset meets a
    // record at many different places.
    for (bool windows : {true, false})
        for (int shift = 0; shift < 140; shift += 7) {
            SCOPED_TRACE(shift);
            const QString doc = QStringLiteral("<?xml version=\"1.0\"?>\n<!--") + QString(shift, QLatin1Char('.')) +
                                QStringLiteral("-->\n<EGRIP>\n") + records + QStringLiteral("</EGRIP>\n");
            const QByteArray bytes = windows ? cp1251(doc) : doc.toUtf8();
            ASSERT_GT(bytes.size(), 1 << 17);
            const Outcome ref = viaQt(bytes, windows);
            const Outcome got = viaScanner(bytes, windows);
            ASSERT_TRUE(ref.ok);
            ASSERT_TRUE(got.ok) << got.error.toStdString() << " at line " << got.line;
            // Comparing the counts first makes a lost event fail with two numbers instead of two
            // long lists. A full read gives 4802 events: four for each of 1200 records and two for
            // the root.
            ASSERT_EQ(got.events.size(), ref.events.size());
            EXPECT_EQ(got.events, ref.events);
        }
}

// The line of an error is the line the fault stands on; a start tag reports
// the line it ends on, as the records' lines are counted.
TEST(RegisterXml, ErrorsAndTagsNameTheirLines)
{
    struct Case {
        const char* what;
        QByteArray bytes;
        qint64 line;
    } cases[] = {
        {"mismatch on line 3", "<a>\n<b>\n</a>\n", 3},
        {"bad value on line 2", "<a>\n<b x=\"1<\"/>\n</a>", 2},
        {"0x98 on line 4", "<a>\n\n\n<b x=\"\x98\"/></a>", 4},
        {"truncated on line 2", "<a>\n<b", 2},
        {"empty", "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome got = viaScanner(c.bytes, true);
        EXPECT_FALSE(got.ok);
        EXPECT_EQ(got.line, c.line) << got.error.toStdString();
    }

    QBuffer b;
    b.setData("<a>\n<b\nx=\"1\"\n/>\n<c/></a>");
    b.open(QIODevice::ReadOnly);
    XmlScanner s(b, true);
    ASSERT_EQ(s.next(), XmlScanner::StartElement); // a
    EXPECT_EQ(s.lineNumber(), 1);
    ASSERT_EQ(s.next(), XmlScanner::StartElement); // b
    EXPECT_EQ(s.lineNumber(), 4);
    EXPECT_EQ(s.attributes().value(QLatin1String("x")), QStringLiteral("1"));
    // A missing attribute reads as empty text, so emptiness alone does not tell a caller whether
    // the attribute was there.
    EXPECT_TRUE(s.attributes().value(QLatin1String("y")).isEmpty());
    // An empty-element tag yields a start and then a separate end, so callers can count on pairs.
    ASSERT_EQ(s.next(), XmlScanner::EndElement); // b, empty
    ASSERT_EQ(s.next(), XmlScanner::StartElement); // c
    EXPECT_EQ(s.lineNumber(), 5);
    // The attributes of b must not linger once the scanner has moved on to c.
    EXPECT_EQ(s.attributes().size(), 0u);

    // A prefixed element is known by its local name.
    QBuffer p;
    p.setData("<x:r xmlns:x=\"urn:x\"><x:FL/></x:r>");
    p.open(QIODevice::ReadOnly);
    XmlScanner ns(p, true);
    ASSERT_EQ(ns.next(), XmlScanner::StartElement);
    ASSERT_EQ(ns.next(), XmlScanner::StartElement);
    // name() keeps the prefix as written, so code that looks for an element whatever its prefix
    // has to compare localName().
    EXPECT_EQ(ns.name(), QByteArrayView("x:FL"));
    EXPECT_EQ(ns.localName(), QByteArrayView("FL"));
    EXPECT_EQ(ns.localNameText(), QStringLiteral("FL"));
}

// The register fixtures damaged at random (bytes changed, cut, repeated,
// references put in): each damaged file gets the reference reader's verdict,
// and the same elements when it is still well-formed.
TEST(RegisterXml, DamagedFilesGetTheReferenceVerdict)
{
    const char* const fixtures[] = {"RIV_basic.xml", "RUV_basic.xml"};
    // Used with sizeof alphabet - 1, which leaves out the literal's closing zero.
    const char alphabet[] = "<>&\"'=/ \n\r\t\x01\x98\xff\xd0\xc0?!-[]#;x0A";
    // A variable that is set but is not a number gives 0 rounds. Each round adds one to either
    // wellFormed or damaged, over four combinations of fixture and encoding, so the closing
    // minimums of 201 and 1001 need at least 301 rounds; the default gives 2800.
    const int rounds = qEnvironmentVariableIsSet("KESTOR_XML_ROUNDS") ? qEnvironmentVariableIntValue("KESTOR_XML_ROUNDS") : 700;
    // One generator serves all fixtures and rounds, so repeating a failure takes the same seed and
    // the same number of rounds: another count shifts the damage done to later files.
    std::mt19937 rng(qEnvironmentVariableIsSet("KESTOR_XML_SEED") ? uint(qEnvironmentVariableIntValue("KESTOR_XML_SEED"))
                                                                  : 20261214u);
    int wellFormed = 0, damaged = 0;
    for (const char* name : fixtures)
        for (const bool windows : {true, false}) {
            QFile f(QStringLiteral(KESTOR_ORG_FIXTURES "/") + QLatin1String(name));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name;
            QByteArray original = f.readAll();
            // The declaration must change along with the bytes, or the reference reader would be
            // given UTF-8 bytes labelled windows-1251.
            if (!windows)
                original = rutext::fromWindows1251(original).replace(QStringLiteral("windows-1251"), QStringLiteral("UTF-8")).toUtf8();
            const QByteArray declaration = original.left(original.indexOf('\n') + 1);
            for (int i = 0; i < rounds; ++i) {
                QByteArray b = original;
                const int n = 1 + int(rng() % 3);
                // Removing or truncating can leave nothing, and the remainder by b.size() would
                // then divide by zero.
                for (int k = 0; k < n && !b.isEmpty(); ++k) {
                    const int at = int(rng() % b.size());
                    switch (rng() % 7) {
                    case 0: b[at] = alphabet[rng() % (sizeof alphabet - 1)]; break;
                    // Takes out 0 to 39 bytes, so a round may change nothing here and the file may
                    // stay well-formed.
                    case 1: b.remove(at, int(rng() % 40)); break;
                    case 2: b.insert(at, alphabet[rng() % (sizeof alphabet - 1)]); break;
                    case 3: b.truncate(at); break;
                    // mid() copies the slice before the insertion, so up to 199 bytes of the file,
                    // whole tags among them, turn up a second time elsewhere.
                    case 4: b.insert(at, b.mid(int(rng() % b.size()), int(rng() % 200))); break;
                    case 5: b[at] = char(rng() % 128); break;
                    // Numbers from 0 to 69999 take in character 0, the surrogates from 55296 to
                    // 57343 and characters beyond 65535.
                    case 6: b.insert(at, QByteArray("&#") + QByteArray::number(int(rng() % 70000)) + ";"); break;
                    }
                }
                // Refused before any reading, as the import does: the byte
                // windows-1251 lacks, bytes that are not UTF-8, another declaration.
                if (windows)
                    b.replace('\x98', ' ');
                // Puts the untouched first line back in place of whatever now runs up to the first
                // line feed. With no line feed left, indexOf gives -1, mid(0) keeps everything,
                // and the declaration is simply put in front.
                if (!b.startsWith(declaration))
                    b = declaration + b.mid(b.indexOf('\n') + 1);
                const Outcome got = viaScanner(b, windows);
                // Decoding replaces malformed sequences with U+FFFD, so encoding again gives other
                // bytes exactly when the input was not proper UTF-8. The scanner must refuse such
                // a file, and the reference is not asked.
                if (!windows && QString::fromUtf8(b).toUtf8() != b) {
                    EXPECT_FALSE(got.ok) << name << " #" << i;
                    ++damaged;
                    continue;
                }
                const Outcome ref = viaQt(b, windows);
                // Qt lets a control character pass inside a name; XML does not.
                const bool control = std::any_of(b.begin(), b.end(), [](char c) {
                    // Without the cast, bytes from 0x80 up would be negative where char is signed
                    // and would count as control characters.
                    return uchar(c) < 0x20 && c != '\t' && c != '\n' && c != '\r';
                });
                // The exception works one way: the scanner may refuse what Qt accepts when a
                // control character is present, but accepting what Qt refuses still fails below.
                if (ref.ok && !got.ok && control) {
                    ++damaged;
                    continue;
                }
                ASSERT_EQ(got.ok, ref.ok) << name << (windows ? " windows-1251" : " UTF-8") << " #" << i << ": "
                                          << (ref.ok ? got.error : ref.error).toStdString();
                if (ref.ok) {
                    ASSERT_EQ(got.events, ref.events) << name << " #" << i;
                    ++wellFormed;
                } else {
                    ++damaged;
                }
            }
        }
    // Guards against a run that proves little, with nearly all files broken or nearly all left
    // whole.
    EXPECT_GT(wellFormed, 200);
    EXPECT_GT(damaged, 1000);
}

// Comments and character data longer than many blocks read whole; left
// unfinished, they end the file early.
TEST(RegisterXml, LongCommentsAndSectionsSpanBlocks)
{
    // The filler is 4 MiB and is used three times, so the document exceeds 12 MiB. None of the
    // three constructs may leave an event, hence just the four for a and b.
    const QByteArray filler(4 << 20, 'x');
    const QByteArray doc = "<a><!--" + filler + "--><b x=\"1\"/><![CDATA[" + filler + "]]><?pi " + filler + "?></a>";
    const Outcome got = viaScanner(doc, true);
    ASSERT_TRUE(got.ok) << got.error.toStdString();
    EXPECT_EQ(got.events, (QStringList{QStringLiteral("<a"), QStringLiteral("<b x=[1]"), QStringLiteral("</b"),
                                       QStringLiteral("</a")}));
    for (const QByteArray& open : {QByteArray("<!--"), QByteArray("<![CDATA["), QByteArray("<?pi ")}) {
        SCOPED_TRACE(open.toStdString());
        QBuffer b;
        b.setData("<a>" + open + filler);
        b.open(QIODevice::ReadOnly);
        XmlScanner s(b, true);
        ASSERT_EQ(s.next(), XmlScanner::StartElement);
        EXPECT_EQ(s.next(), XmlScanner::Invalid);
        // endedEarly() separates input that stopped too soon from content that was refused,
        // although next() returns Invalid for both.
        EXPECT_TRUE(s.endedEarly());
    }
}

namespace {

// A file of `size` bytes made on demand: head, then the unit over and over,
// then tail; nothing of it is held whole, so a test can offer gigabytes.
class MadeFile : public QIODevice {
public:
    // size counts head and tail as well and must be at least their sum; unit must not be empty if
    // there is room between them. The small document type shows the layout: 40 bytes with a head
    // of 31 and a tail of 4 leave 5 blanks, and the tail starts at offset 36.
    MadeFile(QByteArray head, QByteArray unit, QByteArray tail, qint64 size)
        : head_(std::move(head)), unit_(std::move(unit)), tail_(std::move(tail)), size_(size)
    {
        open(QIODevice::ReadOnly);
    }
    // As a sequential device it offers no seeking, and QIODevice::pos() stays 0 for such devices,
    // which is why the test asks handedOut() instead.
    bool isSequential() const override { return true; }
    // Counts the bytes passed to QIODevice, including what its own buffer reads ahead, so it may
    // run a little above what the scanner has consumed.
    qint64 handedOut() const { return at_; }

protected:
    // Works out each byte from its offset alone, so a request may start and stop anywhere, even
    // inside the unit. Once size_ bytes are out it returns 0.
    qint64 readData(char* data, qint64 max) override
    {
        qint64 n = 0;
        while (n < max && at_ < size_) {
            const qint64 tailFrom = size_ - tail_.size();
            char c;
            if (at_ < head_.size())
                c = head_[at_];
            else if (at_ >= tailFrom)
                c = tail_[at_ - tailFrom];
            else
                c = unit_[(at_ - head_.size()) % unit_.size()];
            data[n++] = c;
            ++at_;
        }
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray head_, unit_, tail_;
    qint64 size_;
    // Carries the offset from one readData call to the next.
    qint64 at_ = 0;
};

} // namespace

// Files made to exhaust the reader are refused early: a document type (small
// or of 60 MB), an element of 200,000 attributes, a value of 200 MB, a tag
// that never ends, nesting of 200,000 levels. Each is refused having read a
// few megabytes at most, reading again no more than 64 times the longest tag allowed.
TEST(RegisterXml, ForgedFilesAreRefusedEarlyAndWithinBounds)
{
    // said is a UTF-8 fragment expected in the error message. It ties a refusal to the intended
    // limit, since a forged file could also be refused for some other reason.
    struct Case {
        const char* what;
        QByteArray head, unit, tail;
        qint64 size;
        const char* said;
    } cases[] = {
        {"small document type", "<!DOCTYPE a [<!ELEMENT a ANY>]>", " ", "<a/>", 40, "DTD"},
        {"document type of 60 MB", "<?xml version=\"1.0\"?><!DOCTYPE a [<!ENTITY e \"", "x", "\">]><a>&e;</a>",
         qint64(60) << 20, "DTD"},
        {"200,000 attributes", "<a ", "a0000=\"1\" ", "/>", 11 * 200000 + 5, "атрибутов"},
        {"a value of 200 MB", "<a x=\"", "y", "\"/>", qint64(200) << 20, "значение атрибута x"},
        {"a tag that never ends", "<a x=\"1\"", " ", "/>", qint64(200) << 20, "тег длиннее"},
        {"200,000 levels", "", "<a>", "", 3 * 200000, "вложены глубже"},
    };
    // The attributes are written out whole, each under a name of its own.
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<QIODevice> in;
        // Second, non-owning pointer to the device held by in; it stays null when that device is a
        // QBuffer.
        MadeFile* made = nullptr;
        // Repeating one unit would repeat one attribute name, and the tag could be refused for a
        // duplicate before the number of attributes mattered.
        if (QByteArray(c.what) == "200,000 attributes") {
            QByteArray all = c.head;
            for (int k = 0; k < 200000; ++k)
                all += "a" + QByteArray::number(k) + "=\"1\" ";
            all += c.tail;
            auto* b = new QBuffer;
            b->setData(all);
            b->open(QIODevice::ReadOnly);
            in.reset(b);
        } else {
            made = new MadeFile(c.head, c.unit, c.tail, c.size);
            in.reset(made);
        }
        XmlScanner s(*in, false);
        XmlScanner::Token t = XmlScanner::StartElement;
        // Elements before the refusal are read and dropped, as with the levels that are opened
        // before nesting goes too deep. The loop also stops at EndDocument, which the next check
        // turns into a failure.
        while (t == XmlScanner::StartElement || t == XmlScanner::EndElement)
            t = s.next();
        EXPECT_EQ(t, XmlScanner::Invalid);
        EXPECT_TRUE(s.error().contains(QString::fromUtf8(c.said))) << s.error().toStdString();
        // The limit must speak before the input runs out. The nesting file, for one, ends with its
        // elements still open and would count as ended early if no depth limit stopped it first.
        EXPECT_FALSE(s.endedEarly());
        // Its work: the bytes read, and those of a long tag read again as it
        // came in blocks (each byte of the longest tag allowed a few dozen times).
        EXPECT_LE(made ? made->handedOut() : in->pos(), qint64(8) << 20);
        EXPECT_LE(s.rereadBytes(), 64 * xmlbounds::kMaxTagBytes);
    }
}
