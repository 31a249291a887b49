// Damaged and crafted Word packages: each is refused with a message naming
// the file and what is wrong with it, or opens with its true text; none
// crashes. Then random damage to good packages, which must end the same way.
#include "fixtures.h"
#include "platform/office/convert.h"
#include "platform/office/docx.h"
#include "platform/office/package.h"
#include "platform/office/word.h"
#include "platform/text/codepage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <random>

namespace {

// ---------------------------------------------------------------- archive surgery

quint32 le32(const QByteArray& b, qsizetype at)
{
    // The uchar casts matter because char may be signed: a byte such as 0xFF would otherwise widen
    // to a negative number and set all the higher bits. The low byte comes first, so 50 4B 05 06
    // reads as 0x06054B50. The caller must make sure that four bytes stand at the offset.
    return quint32(uchar(b[at])) | quint32(uchar(b[at + 1])) << 8 | quint32(uchar(b[at + 2])) << 16
        | quint32(uchar(b[at + 3])) << 24;
}
// Both bytes are widened to int before they are joined, then narrowed to 16 bits: 11 00 gives 17.
// As in le32, the offset is not checked here.
quint16 le16(const QByteArray& b, qsizetype at) { return quint16(uchar(b[at]) | uchar(b[at + 1]) << 8); }
void setLe32(QByteArray& b, qsizetype at, quint32 v)
{
    // The reverse of le32: byte i takes bits 8*i to 8*i+7, so 4096 is written as 00 10 00 00. It
    // overwrites in place and never moves the bytes after it, so the offsets kept elsewhere in the
    // archive stay right.
    for (int i = 0; i < 4; ++i)
        b[at + i] = char((v >> (8 * i)) & 0xFF);
}

// Where an entry's records stand: its central directory record and its local header.
struct Entry {
    // Both stay -1 when the entry is not found. The functions that patch an archive add field
    // offsets to these without a check, so they must be given the name of an entry that is there.
    qsizetype central = -1;
    qsizetype local = -1;
};

// Finds an entry by walking the central directory, the zip's own index, instead of searching for
// the name, which also stands in the local header and could turn up in the data.
Entry entry(const QByteArray& zip, const QByteArray& name)
{
    // The end record is the last record of a zip, so the search runs backwards; the same four
    // bytes earlier in compressed data are then not taken for it.
    const qsizetype eocd = zip.lastIndexOf(QByteArrayLiteral("PK\x05\x06"));
    if (eocd < 0)
        return {};
    // In the end record, offset 16 holds where the central directory starts and offset 10 how many
    // entries it has. The count bounds the loop, so the walk does not rely on meeting a closing
    // signature.
    qsizetype at = qsizetype(le32(zip, eocd + 16));
    for (int i = 0, n = le16(zip, eocd + 10); i < n; ++i) {
        // A central record has 46 fixed bytes, followed by the name, the extra field and the
        // comment. Their lengths are at offsets 28, 30 and 32, and the offset of the local header
        // is at 42.
        const int nameLen = le16(zip, at + 28);
        if (zip.mid(at + 46, nameLen) == name)
            return {at, qsizetype(le32(zip, at + 42))};
        // Steps over all three variable parts, or the next round would read its fields out of the
        // middle of a record. For word/document.xml, 17 bytes long, with no extra field and no
        // comment, the step is 46 + 17 = 63.
        at += 46 + nameLen + le16(zip, at + 30) + le16(zip, at + 32);
    }
    return {};
}

// Sets the size an entry declares for its inflated data, in both of its records.
QByteArray withDeclaredSize(QByteArray zip, const QByteArray& name, quint32 size)
{
    // The compressed bytes stay as they were and both records tell the same size, so the only
    // disagreement left is between the declared size and what really comes out when the part is
    // inflated.
    const Entry e = entry(zip, name);
    setLe32(zip, e.central + 24, size);
    setLe32(zip, e.local + 22, size);
    return zip;
}

QByteArray withWrongCrc(QByteArray zip, const QByteArray& name)
{
    // XOR with a nonzero constant gives a value that is sure to differ from the true checksum,
    // whatever that was. Both records get the same wrong value, so they still agree with each
    // other and only the data contradicts them.
    const Entry e = entry(zip, name);
    setLe32(zip, e.central + 16, le32(zip, e.central + 16) ^ 0x5A5A5A5A);
    setLe32(zip, e.local + 14, le32(zip, e.local + 14) ^ 0x5A5A5A5A);
    return zip;
}

// The package with one part replaced (or removed, for a null `data`).
QByteArray withPart(const QByteArray& archive, const QString& name, const QByteArray& data)
{
    // Goes through Package instead of patching bytes, so the result is a well-formed archive whose
    // sizes and checksums fit the new part. What a test then meets is the content of the part, not
    // a broken container.
    office::Package p;
    EXPECT_TRUE(p.openData(archive, nullptr));
    // isNull, not isEmpty: QByteArray() removes the part, while QByteArrayLiteral("") is empty but
    // not null and leaves a part of zero length. The cases "no main part" and "main part empty"
    // depend on the difference.
    if (data.isNull())
        p.remove(name);
    else
        p.write(name, data);
    return p.toData(nullptr);
}

// ---------------------------------------------------------------- parts in other encodings

QByteArray documentXml(const QString& declaration, const QString& body)
{
    // The bytes are UTF-8 whatever the declaration says. Callers that want another encoding decode
    // this result and encode it again; those that want a false declaration use it as it is.
    return (declaration + QStringLiteral("<w:document ") + QLatin1String(fixtures::kW) + QStringLiteral("><w:body>")
            + body + QStringLiteral("<w:sectPr/></w:body></w:document>"))
        .toUtf8();
}

QByteArray cp1251(const QString& s)
{
    // A character that does not fit marks the test as failed but does not stop it, as ADD_FAILURE
    // is not fatal. The case with the undefined byte builds on this output: ЖЖ becomes C6 C6, and
    // that pair is swapped for 0x98, which stands for no character in windows-1251.
    QByteArray out;
    if (!rutext::toWindows1251(s, out))
        ADD_FAILURE() << "a character without a windows-1251 byte in: " << s.toStdString();
    return out;
}

QByteArray utf16(const QString& s, bool bigEndian)
{
    // The byte order mark goes first, FE FF or FF FE, in the same order as the units that follow
    // it.
    QByteArray out = bigEndian ? QByteArrayLiteral("\xFE\xFF") : QByteArrayLiteral("\xFF\xFE");
    // Works on code units, not on characters, and checks nothing, so half of a surrogate pair
    // passes straight through. The lone surrogate case needs this, as a checking encoder would
    // replace the 0xD800. Ж, U+0416, comes out as 04 16 big-endian and as 16 04 little-endian.
    for (const QChar c : s) {
        const char16_t u = c.unicode();
        const char hi = char(u >> 8), lo = char(u & 0xFF);
        out += bigEndian ? hi : lo;
        out += bigEndian ? lo : hi;
    }
    return out;
}

// The text that the main part must give in whichever encoding it was stored. № and the angle
// quotes lie outside ASCII, so a wrong decoding shows up, yet windows-1251 has a byte for each of
// them.
const QString kActText = QStringLiteral("Акт № #N# «проверка»");

// Fills the token, saves, and reads the saved main part back: UTF-8 that says so.
void expectFilledAndSavedAsUtf8(office::Docx& d)
{
    // The text is compared before anything is edited, so a decoding error is told apart from one
    // made while filling or saving.
    EXPECT_EQ(d.text(), kActText);
    // The lower case #n# has to find #N#, as matching ignores case unless MatchCase is given. The
    // count is 1 because the header of these packages holds no token.
    EXPECT_EQ(d.replaceAll(QStringLiteral("#n#"), QStringLiteral("17")), 1);
    QString error;
    const QByteArray out = d.toData(&error);
    ASSERT_FALSE(out.isEmpty()) << error.toStdString();
    office::Package p;
    ASSERT_TRUE(p.openData(out, &error));
    const QByteArray xml = p.read(QStringLiteral("word/document.xml"));
    // Stateless makes a sequence cut off at the end of the data an error; without it the decoder
    // would hold those bytes back and wait for more input.
    QStringDecoder strict(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // decode() returns a lazy object, and the work is done when that is turned into a QString.
    // Hence the named string, and hasError() only after it.
    const QString text = strict.decode(xml);
    EXPECT_FALSE(strict.hasError());
    // Checks only the beginning of the declaration, so more attributes may follow the encoding,
    // such as the standalone of the UTF-16 case.
    EXPECT_TRUE(xml.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"")) << xml.left(80).toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Акт № 17 «проверка»"))) << text.toStdString();
    office::Docx again;
    ASSERT_TRUE(again.openData(out, &error)) << error.toStdString();
    EXPECT_EQ(again.text(), QStringLiteral("Акт № 17 «проверка»"));
}

QString nested(int levels, const QString& open, const QString& close, const QString& inner)
{
    // Built by repeating strings and not by recursion, so 100,000 levels cost no stack here. Two
    // levels of "a" and "b" around "x" give "aaxbb".
    return open.repeated(levels) + inner + close.repeated(levels);
}

// A part of `bytes` bytes whose paragraphs hold nothing but spaces.
QString padding(int bytes)
{
    // A space is one byte in UTF-8, so the part grows by `bytes` plus the length of the tags. A
    // run of one character compresses very well, which keeps the archive small while the inflated
    // part is large.
    return QStringLiteral("<w:p><w:r><w:t xml:space=\"preserve\">") + QString(bytes, QLatin1Char(' '))
        + QStringLiteral("</w:t></w:r></w:p>");
}

struct LimitsGuard {
    // setDefaultLimits hands back the limits that were in force, and the destructor puts them
    // back, also when an ASSERT leaves the test early. The limits are shared by the whole process,
    // so guards must end in the reverse of the order they began in, as scopes see to.
    office::InflateLimits old;
    LimitsGuard(qint64 part, qint64 total) : old(office::Package::setDefaultLimits({part, total})) {}
    ~LimitsGuard() { office::Package::setDefaultLimits(old); }
};

QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& data)
{
    // The path is returned in the very form later given to open(), since the tests look for it in
    // the error message. The file is flushed and closed when `f` goes out of scope, before a
    // caller can read it.
    const QString path = dir.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
    return path;
}

} // namespace

TEST(MalformedDocx, EachIsRefusedWithAMessageOrOpensWithItsTrueText)
{
    const QString para = fixtures::para({QStringLiteral("Акт № #N# «проверка»")});
    // The second argument becomes the header, so the package also has a word/header1.xml for the
    // cases that damage a part other than the main one.
    const QByteArray good = fixtures::docx(para, fixtures::para({QStringLiteral("шапка")}));
    const qsizetype size = good.size();
    const QString docPart = QStringLiteral("word/document.xml");
    // 2 << 20 is 2,097,152 spaces. The case that uses this declares 4096 bytes, so the part
    // inflates to more than 500 times what it claims.
    const QByteArray big = withPart(good, docPart, documentXml(QString(), para + padding(2 << 20)));
    // Each level opens two elements, so 50,000 levels are 100,000 elements deep. In the same way
    // 900 levels of controls and 600 of tables, with three elements each, both come to 1800, under
    // the 2000 that the refusals name.
    const QString deepSdt =
        nested(50000, QStringLiteral("<w:sdt><w:sdtContent>"), QStringLiteral("</w:sdtContent></w:sdt>"), para);

    struct Case {
        const char* what;
        QByteArray data;
        QStringList says; // empty: opens, and `check` runs on it
        // A case with an empty `says` must set this: the loop calls it without a check, and
        // calling an empty std::function throws.
        std::function<void(office::Docx&)> check;
    };
    // A zip without a comment ends in a 22-byte record. Cutting 12 bytes or a single one leaves
    // that record incomplete, and the larger cuts remove it altogether, so all of these are
    // refused as no archive. The cases after them keep the container readable, and their messages
    // must name the damaged part. In the UTF-8 cases C0 AF is a two-byte form of "/", and ED A0 80
    // encodes the surrogate U+D800; strict UTF-8 forbids both.
    std::vector<Case> cases = {
        {"not an archive",
         QByteArrayLiteral("Акт № 1, просто текст"),
         {QStringLiteral("не является архивом Office Open XML (файл не является zip-архивом)")},
         {}},
        {"an empty file", QByteArray(), {QStringLiteral("не является архивом")}, {}},
        {"cut after 10 bytes", good.left(10), {QStringLiteral("не является архивом")}, {}},
        {"cut at a quarter", good.left(size / 4), {QStringLiteral("не является архивом")}, {}},
        {"cut at a half", good.left(size / 2), {QStringLiteral("не является архивом")}, {}},
        {"cut at three quarters", good.left(size * 3 / 4), {QStringLiteral("не является архивом")}, {}},
        {"cut inside the end record", good.left(size - 12), {QStringLiteral("не является архивом")}, {}},
        {"last byte cut", good.left(size - 1), {QStringLiteral("не является архивом")}, {}},
        {"wrong checksum",
         withWrongCrc(good, docPart.toUtf8()),
         {docPart, QStringLiteral("сжатые данные не распаковываются")},
         {}},
        {"inflates far past its declared size",
         withDeclaredSize(big, docPart.toUtf8(), 4096),
         {docPart, QStringLiteral("не совпадает")},
         {}},
        {"inflates short of its declared size",
         withDeclaredSize(good, docPart.toUtf8(), 60000),
         {docPart, QStringLiteral("не совпадает")},
         {}},
        {"no content types",
         withPart(good, QStringLiteral("[Content_Types].xml"), QByteArray()),
         {QStringLiteral("[Content_Types].xml")},
         {}},
        {"no main part", withPart(good, docPart, QByteArray()), {docPart}, {}},
        {"broken content types",
         withPart(good, QStringLiteral("[Content_Types].xml"), "<Types>"),
         {QStringLiteral("[Content_Types].xml"), QStringLiteral("XML")},
         {}},
        {"broken package relationships",
         withPart(good, QStringLiteral("_rels/.rels"), "<Relationships><Relationship></Relationships>"),
         {QStringLiteral("_rels/.rels"), QStringLiteral("XML")},
         {}},
        {"main part not XML",
         withPart(good, docPart, "<w:document><w:body><w:p></w:body></w:document>"),
         {docPart, QStringLiteral("XML")},
         {}},
        {"main part empty", withPart(good, docPart, QByteArrayLiteral("")), {docPart, QStringLiteral("XML")}, {}},
        {"header not XML",
         withPart(good, QStringLiteral("word/header1.xml"), "<w:hdr><w:p>"),
         {QStringLiteral("word/header1.xml"), QStringLiteral("XML")},
         {}},
        {"windows-1251, declared",
         withPart(good, docPart,
                  cp1251(QString::fromUtf8(
                      documentXml(QStringLiteral("<?xml version=\"1.0\" encoding=\"windows-1251\"?>"), para)))),
         {},
         expectFilledAndSavedAsUtf8},
        {"windows-1251, undeclared",
         withPart(good, docPart, cp1251(QString::fromUtf8(documentXml(QString(), para)))),
         {docPart, QStringLiteral("UTF-8")},
         {}},
        {"windows-1251 with its undefined byte",
         withPart(good, docPart,
                  cp1251(QString::fromUtf8(documentXml(QStringLiteral("<?xml version=\"1.0\" encoding=\"cp1251\"?>"),
                                                       fixtures::para({QStringLiteral("ЖЖ")}))))
                      .replace("\xC6\xC6", "\x98")),
         {docPart, QStringLiteral("windows-1251")},
         {}},
        {"UTF-16 with its mark",
         withPart(good, docPart,
                  utf16(QString::fromUtf8(documentXml(
                            QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\" standalone=\"yes\"?>"), para)),
                        false)),
         {},
         expectFilledAndSavedAsUtf8},
        {"UTF-16 big-endian with its mark",
         withPart(good, docPart, utf16(QString::fromUtf8(documentXml(QString(), para)), true)),
         {},
         expectFilledAndSavedAsUtf8},
        {"UTF-16 with a lone surrogate",
         withPart(good, docPart,
                  utf16(QString::fromUtf8(documentXml(QString(), fixtures::para({QStringLiteral("Ж")})))
                            .replace(QChar(u'Ж'), QChar(0xD800)),
                        false)),
         {docPart, QStringLiteral("UTF-16")},
         {}},
        {"UTF-16 declared without its mark",
         withPart(good, docPart, documentXml(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?>"), para)),
         {docPart, QStringLiteral("UTF-16")},
         {}},
        {"UTF-8 with an overlong sequence",
         withPart(good, docPart, documentXml(QString(), para).replace("№", "\xC0\xAF")),
         {docPart, QStringLiteral("UTF-8")},
         {}},
        {"UTF-8 with an encoded surrogate",
         withPart(good, docPart, documentXml(QString(), para).replace("№", "\xED\xA0\x80")),
         {docPart, QStringLiteral("UTF-8")},
         {}},
        {"an encoding not supported",
         withPart(good, docPart, documentXml(QStringLiteral("<?xml version=\"1.0\" encoding=\"KOI8-R\"?>"), para)),
         {docPart, QStringLiteral("koi8-r")},
         {}},
        {"content controls 100,000 deep",
         withPart(good, docPart, documentXml(QString(), deepSdt)),
         {docPart, QStringLiteral("2000")},
         {}},
        {"a header 100,000 deep",
         withPart(good, QStringLiteral("word/header1.xml"),
                  (QStringLiteral("<w:hdr ") + QLatin1String(fixtures::kW) + QStringLiteral(">")
                   + nested(100000, QStringLiteral("<w:customXml>"), QStringLiteral("</w:customXml>"), para)
                   + QStringLiteral("</w:hdr>"))
                      .toUtf8()),
         {QStringLiteral("word/header1.xml"), QStringLiteral("2000")},
         {}},
        {"content controls 900 deep",
         withPart(good, docPart,
                  documentXml(QString(), nested(900, QStringLiteral("<w:sdt><w:sdtContent>"),
                                                QStringLiteral("</w:sdtContent></w:sdt>"), para))),
         {},
         expectFilledAndSavedAsUtf8},
        {"tables nested 600 deep",
         withPart(good, docPart,
                  documentXml(QString(),
                              nested(600, QStringLiteral("<w:tbl><w:tr><w:tc>"),
                                     QStringLiteral("</w:tc></w:tr></w:tbl>"), para)
                                  + fixtures::para({QString()}))),
         {},
         [](office::Docx& d) {
             EXPECT_EQ(d.tableCount(), 1); // nested tables are not tables of the main story
             // The token sits in the innermost cell, so filling has to reach through all 600
             // levels.
             EXPECT_EQ(d.replaceAll(QStringLiteral("#N#"), QStringLiteral("17")), 1);
             QString cell;
             // The outermost cell reads as the text of everything nested in it, and the empty
             // cells' levels in between add no lines of their own.
             ASSERT_TRUE(d.cellText(1, 1, 1, &cell));
             EXPECT_EQ(cell, QStringLiteral("Акт № 17 «проверка»"));
             // the cell's whole nest goes at once
             ASSERT_TRUE(d.setCellText(1, 1, 1, QStringLiteral("пусто")));
             // One line for the cell and one for the empty paragraph after the table: had any of
             // the nest survived, there would be more text here.
             EXPECT_EQ(d.text(), QStringLiteral("пусто\n"));
             QString error;
             office::Docx again;
             ASSERT_TRUE(again.openData(d.toData(&error), &error)) << error.toStdString();
             EXPECT_EQ(again.text(), QStringLiteral("пусто\n"));
         }},
    };

    QTemporaryDir dir;
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case gets a file name of its own, so a path found in a message cannot be one left
        // from an earlier case.
        const QString path = writeFile(dir, QStringLiteral("case%1.docx").arg(++n), c.data);
        office::Docx d;
        QString error;
        // open() and not openData(), because the message must name the file, and only a path gives
        // it one.
        const bool opened = d.open(path, &error);
        if (c.says.isEmpty()) {
            // Fatal, as running `check` on a document that did not open would only add misleading
            // failures. An ASSERT inside `check` itself returns from `check` alone, and the loop
            // goes on to the next case.
            ASSERT_TRUE(opened) << error.toStdString();
            c.check(d);
            continue;
        }
        EXPECT_FALSE(opened);
        EXPECT_TRUE(error.contains(path)) << error.toStdString();
        for (const QString& s : c.says)
            EXPECT_TRUE(error.contains(s)) << "«" << s.toStdString() << "» not in: " << error.toStdString();
        // The reason is the program's own, in Russian: no words of the zip library or the XML parser.
        for (const char* english : {"Not a zip", "inconsistent", "CRC error", "Zlib", "Premature", "mismatch",
                                    "Start-end", "Error parsing", "Unrecognized", "Read error"})
            EXPECT_FALSE(error.contains(QLatin1String(english), Qt::CaseInsensitive)) << error.toStdString();
        // what a refused document reads as
        EXPECT_EQ(d.text(), QString());
        // A refused document must behave as an empty one: nothing parsed before the error was met
        // may stay behind to be read or filled.
        EXPECT_EQ(d.replaceAll(QStringLiteral("#N#"), QStringLiteral("1")), 0);
    }
}

TEST(MalformedDocx, InflatingIsBoundedPerPartAndForThePackage)
{
    const QString para = fixtures::para({QStringLiteral("#N#")});
    QTemporaryDir dir;
    {
        // honest sizes, but one part beyond its limit
        LimitsGuard limits(1 << 20, 8 << 20);
        // 1200 * 1024 is 1,228,800 bytes of spaces against a part limit of 1,048,576. The limit
        // for the package, 8 MB, is far off, so only the limit for one part can refuse this.
        const QString path = writeFile(dir, QStringLiteral("big.docx"),
                                       withPart(fixtures::docx(para), QStringLiteral("word/document.xml"),
                                                documentXml(QString(), para + padding(1200 * 1024))));
        office::Docx d;
        QString error;
        EXPECT_FALSE(d.open(path, &error));
        EXPECT_TRUE(error.contains(path)) << error.toStdString();
        EXPECT_TRUE(error.contains(QStringLiteral("word/document.xml распаковывается больше чем в 1 МБ")))
            << error.toStdString();
    }
    {
        // each part within its limit, together beyond the package's
        LimitsGuard limits(1 << 20, 2 << 20);
        // 700 * 1024 is 716,800, within the 1,048,576 allowed for one part. Body, header and
        // footer together make 2,150,400 and pass the package's 2,097,152, so the sum alone is at
        // fault.
        const QString pad = padding(700 * 1024);
        const QString path = writeFile(dir, QStringLiteral("many.docx"),
                                       fixtures::docx(para + pad, para + pad, para + pad));
        office::Docx d;
        QString error;
        EXPECT_FALSE(d.open(path, &error));
        EXPECT_TRUE(error.contains(path)) << error.toStdString();
        EXPECT_TRUE(error.contains(QStringLiteral("в сумме больше чем в 2 МБ"))) << error.toStdString();
        // the same package under the usual limits is a good document
        LimitsGuard usual(office::InflateLimits().part, office::InflateLimits().total);
        // The same object is used again after a refused open, so this also shows that a failure
        // leaves nothing in it that stops a later open.
        ASSERT_TRUE(d.open(path, &error)) << error.toStdString();
        // One token each in the body, the header and the footer.
        EXPECT_EQ(d.replaceAll(QStringLiteral("#N#"), QStringLiteral("1")), 3);
    }
}

TEST(MalformedDocx, OnlyARealOldFormatFileGoesToTheConverter)
{
    struct Case {
        QByteArray head;
        office::OfficeFormat format;
    };
    // Pairs from both sides of the boundary: the compound file signature is eight bytes and its
    // first seven are not enough, nor is "{\rt" enough for RTF. An empty head must give Other and
    // not be read past its end.
    for (const Case& c : {Case{QByteArrayLiteral("PK\x03\x04\x14\x00"), office::OfficeFormat::Package},
                          Case{QByteArray::fromHex("D0CF11E0A1B11AE1000000"), office::OfficeFormat::Compound},
                          Case{QByteArrayLiteral("{\\rtf1\\ansi"), office::OfficeFormat::Rtf},
                          Case{QByteArrayLiteral("{\\rt"), office::OfficeFormat::Other},
                          Case{QByteArray::fromHex("D0CF11E0A1B11A"), office::OfficeFormat::Other},
                          Case{QByteArrayLiteral("<html>"), office::OfficeFormat::Other},
                          Case{QByteArray(), office::OfficeFormat::Other}}) {
        // Shown in hex, as several of the heads are not printable.
        SCOPED_TRACE(c.head.toHex().toStdString());
        EXPECT_EQ(office::officeFormat(c.head), c.format);
    }

    // Text, HTML or a damaged file under an old name: refused at once,
    // LibreOffice installed or not, and nothing is written beside it.
    QTemporaryDir dir;
    const QString doc = writeFile(dir, QStringLiteral("blank.doc"), QByteArrayLiteral("<html>Акт #N#</html>"));
    const QString xls = writeFile(dir, QStringLiteral("report.xls"), QByteArrayLiteral("1;2;3\n"));
    ASSERT_TRUE(office::CreateWord());
    EXPECT_FALSE(office::OpenDocument(doc));
    const QString message = office::WordLastError();
    EXPECT_TRUE(message.contains(QStringLiteral("не является документом Word"))) << message.toStdString();
    EXPECT_TRUE(message.contains(QDir::toNativeSeparators(doc))) << message.toStdString();
    QString error;
    // The kind decides the wording: a workbook that is refused must be called no Excel document,
    // where the Word routines speak of Word.
    EXPECT_TRUE(office::convertLegacyOffice(xls, &error, office::OfficeKind::Workbook).isEmpty());
    EXPECT_TRUE(error.contains(QStringLiteral("не является документом Excel"))) << error.toStdString();
    // Only the two inputs may be in the folder. Hidden files are counted too, so a lock or
    // temporary file left behind would also fail the test.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

// ---------------------------------------------------------------- random damage

namespace {

// A good package with the texts it gave before any damage, which are what a damaged copy that
// still opens is compared with.
struct Original {
    QByteArray data;
    QString text;
    QString headerFooter;
};

// One random change: a byte flipped, the end cut off, or bytes put in.
QByteArray mutate(const QByteArray& in, std::mt19937& rng)
{
    QByteArray out = in;
    // Gives 0 to n - 1, so n must be at least 1, and the input of mutate must therefore not be
    // empty.
    auto pick = [&](qsizetype n) { return qsizetype(std::uniform_int_distribution<qsizetype>(0, n - 1)(rng)); };
    switch (pick(3)) {
    case 0:
        // One to three flips. The mask is 1 to 255 and never 0, so each flip does change the byte
        // it lands on.
        for (qsizetype k = 1 + pick(3); k > 0; --k)
            out[pick(out.size())] ^= char(1 + pick(255));
        break;
    case 1:
        // The new length is at most size - 1, so at least one byte is lost, and it may be 0.
        out.truncate(pick(out.size()));
        break;
    default: {
        QByteArray bytes;
        for (qsizetype k = 1 + pick(8); k > 0; --k)
            bytes += char(pick(256));
        // One to eight bytes go in. The + 1 lets the position be the very end as well as the
        // start.
        out.insert(pick(out.size() + 1), bytes);
    }
    }
    return out;
}

// What every opened document must allow: filling, table edits, saving, and
// reading the saved file back as it was left.
void exerciseOpened(office::Docx& d)
{
    // The line break and the tab in the value make the filling do more than swap characters, and
    // both must survive the saving.
    d.replaceAll(QStringLiteral("#N#"), QStringLiteral("1\n2\t3"));
    // The new text contains the old one, so a replacement that searched its own output again would
    // not come to an end.
    d.replaceAll(QStringLiteral("TEL"), QStringLiteral("#TEL#"), office::Docx::MatchCase | office::Docx::WholeToken);
    // Damage to the XML can remove the table or its cells, so the edits are tried only if a table
    // is left and their results are not checked. What counts is that the document can still be
    // saved and read back.
    if (d.tableCount() > 0) {
        d.setCellText(1, 1, 1, QStringLiteral("ячейка"));
        d.appendRow(1);
    }
    // Taken after the edits and before the saving: the reopened copy is compared with the document
    // as it stood then, not with the original.
    const QString text = d.text();
    const QString hf = d.headerFooterText();
    QString error;
    const QByteArray saved = d.toData(&error);
    ASSERT_FALSE(saved.isEmpty()) << error.toStdString();
    office::Docx again;
    ASSERT_TRUE(again.openData(saved, &error)) << error.toStdString();
    EXPECT_EQ(again.text(), text);
    EXPECT_EQ(again.headerFooterText(), hf);
}

} // namespace

TEST(MalformedDocx, RandomDamageToGoodDocumentsOpensCorrectlyOrIsRefused)
{
    // Covers the places a token can stand in: a plain paragraph, a table cell, and a content
    // control where #N# is split over two runs. The second cell has only an empty paragraph.
    const QString body = fixtures::para({QStringLiteral("Акт № #N#, тел. TEL")})
        + QStringLiteral("<w:tbl><w:tr><w:tc>") + fixtures::para({QStringLiteral("#N#")})
        + QStringLiteral("</w:tc><w:tc><w:p/></w:tc></w:tr></w:tbl>")
        + QStringLiteral("<w:sdt><w:sdtContent>") + fixtures::para({QStringLiteral("«#"), QStringLiteral("N#»")})
        + QStringLiteral("</w:sdtContent></w:sdt>");
    std::vector<QByteArray> corpus = {
        fixtures::docx(body, fixtures::para({QStringLiteral("шапка #N#")}), fixtures::para({QStringLiteral("TEL")})),
        fixtures::docx(fixtures::para({QStringLiteral("#N#")})),
    };
    // The shared act is optional: without it the test runs on the two built documents alone.
    QFile act(QDir(QStringLiteral(KESTOR_SHARED_DIR)).filePath(QStringLiteral("bench/act.docx")));
    if (act.open(QIODevice::ReadOnly))
        corpus.push_back(act.readAll());

    std::vector<Original> originals;
    for (const QByteArray& data : corpus) {
        office::Docx d;
        QString error;
        // Each document must open undamaged, or refusing its mutants would prove nothing.
        ASSERT_TRUE(d.openData(data, &error)) << error.toStdString();
        originals.push_back({data, d.text(), d.headerFooterText()});
    }

    // The seed is fixed, so a failure can be repeated. The standard fixes the numbers mt19937
    // yields but not how a distribution maps them, so another standard library may make other
    // mutants.
    std::mt19937 rng(20240917);
    int opened = 0, refused = 0, reparsed = 0;
    // Two kinds of damage: to the archive (which its checksums catch) and to
    // the main part's XML inside a sound archive (which the parser meets).
    // A fixed number of mutants: a second or two, the same ones on every run.
    for (int i = 0; i < 2500; ++i) {
        const Original& o = originals[size_t(i) % originals.size()];
        // Odd numbers damage the XML and even ones the archive, 1250 of each.
        const bool inside = i % 2;
        QByteArray mutant;
        if (inside) {
            office::Package p;
            ASSERT_TRUE(p.openData(o.data, nullptr));
            mutant = withPart(o.data, QStringLiteral("word/document.xml"),
                              mutate(p.read(QStringLiteral("word/document.xml")), rng));
        } else {
            mutant = mutate(o.data, rng);
        }
        // The whole mutant is put into the trace as base64, so a failing input can be rebuilt from
        // the log alone.
        SCOPED_TRACE(testing::Message() << "mutant " << i << ": " << mutant.toBase64().toStdString());
        office::Docx d;
        QString error;
        if (!d.openData(mutant, &error)) {
            ++refused;
            ASSERT_FALSE(error.isEmpty());
            continue;
        }
        ++opened;
        // Damaged XML that still parses may rightly read differently, a changed letter for
        // instance, so its text is not compared with the original. It still has to pass
        // exerciseOpened.
        if (inside) {
            ++reparsed;
        } else {
            // whatever the archive lost, what it gives is checked: the document is the one it was
            ASSERT_EQ(d.text(), o.text);
            ASSERT_EQ(d.headerFooterText(), o.headerFooter);
        }
        exerciseOpened(d);
        // An ASSERT in exerciseOpened returns only from that function. Without this check the loop
        // would carry on after a failure and bury it under later ones.
        if (testing::Test::HasFatalFailure())
            return;
    }
    testing::Test::RecordProperty("opened", opened);
    testing::Test::RecordProperty("reparsed", reparsed);
    testing::Test::RecordProperty("refused", refused);
    // Both ends are reached: neither "everything refused" nor "nothing checked".
    EXPECT_GT(refused, 2000);
    // `opened` counts both kinds of damage, `reparsed` only the damaged XML. Without the second
    // bound, the first could be met by archive damage alone.
    EXPECT_GT(opened, 40);
    EXPECT_GT(reparsed, 20);
}
