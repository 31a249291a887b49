// The .docx model: loading and saving, finding and replacing text, the
// selection, and the tables of the main story.
#include "platform/office/docx_p.h"

#include "platform/office/opc.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryFile>
#include <algorithm>
#include <bit>
#include <cstring>
#include <optional>
#include <vector>
#include <zip.h>

namespace office {

using opc::localName;
using namespace docx_detail;

namespace {

// Returns the prefix this document binds to the word-processing namespace, so element names can be
// matched and created in the file's own spelling. The first matching attribute wins: xmlns:w gives
// "w", and a plain xmlns gives the empty string, meaning unprefixed element names.
std::string wordPrefix(const pugi::xml_node& root)
{
    for (pugi::xml_attribute a : root.attributes()) {
        const char* name = a.name();
        if (std::strcmp(a.value(), kWordNs) != 0 && std::strcmp(a.value(), kWordNsStrict) != 0)
            continue;
        if (std::strncmp(name, "xmlns:", 6) == 0)
            return name + 6;
        if (std::strcmp(name, "xmlns") == 0)
            return {};
    }
    // The root declares neither namespace form, so the customary prefix is assumed and reading can
    // go on.
    return "w";
}

// Text as a document holds it: line breaks as '\n' (one per break), tabs as '\t',
// no other control characters and no unpaired surrogates.
QString normalizeInsert(const QString& text)
{
    // Accepts exactly the characters that need no work. '\r', other control characters, both
    // halves of surrogate pairs, U+FFFE and U+FFFF fail the test and send the text through the
    // loop below.
    const auto plain = [](QChar c) {
        const char16_t u = c.unicode();
        return (u >= 0x20 && u < 0xD800) || u == u'\n' || u == u'\t' || (u > 0xDFFF && u < 0xFFFE);
    };
    if (std::all_of(text.begin(), text.end(), plain))
        return text;
    // The slow path rebuilds the text character by character: "a\r\nb\vc" comes out as "a\nb\nc".
    // The result is never longer than the input, so one reservation is enough.
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const char16_t u = c.unicode();
        // A carriage return with a line feed behind it is one break, so the line feed is skipped;
        // a lone carriage return is a break too.
        if (u == u'\r') {
            out += QLatin1Char('\n');
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
        } else if (u == u'\n' || u == 0x0B || u == 0x0C) {
            out += QLatin1Char('\n');
        } else if (c.isHighSurrogate()) {
            // A high surrogate is copied only together with its low half, and the index moves past
            // both. Without a partner it is dropped, as is a low surrogate met on its own.
            if (i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
                out += c;
                out += text.at(++i);
            }
        } else if (c.isLowSurrogate()) {
            continue;
        } else if (u == u'\t' || u >= 0x20) {
            // XML 1.0 does not allow these two code points, so writing them would spoil the part.
            if (u == 0xFFFE || u == 0xFFFF)
                continue;
            out += c;
        }
    }
    return out;
}

// Case-folded text of a paragraph, made on first use and kept. It serves only while it has the
// same length as the text, since positions found in it are used directly as positions in
// para.text. When folding changes the length the paragraph is marked Unusable and an empty string
// comes back, which replaceWithin takes as a sign to search the text itself.
const QString& foldedText(Para& para)
{
    if (para.fold == Para::Fold::None) {
        para.folded = para.text.toCaseFolded();
        para.fold = para.folded.size() == para.text.size() ? Para::Fold::Valid : Para::Fold::Unusable;
        if (para.fold == Para::Fold::Unusable)
            para.folded.clear();
    }
    return para.folded;
}

// The first occurrence of `needle` in `hay` from `from` on: its first
// character is looked for (a vectorised scan), the rest compared in place.
qsizetype findFrom(QStringView hay, QStringView needle, qsizetype from, Qt::CaseSensitivity cs)
{
    // The last position at which the needle still fits. It is negative when the needle is longer
    // than the text, and the loop then doesn't run. The needle must not be empty, because its
    // front character is read next.
    const qsizetype last = hay.size() - needle.size();
    const QChar first = needle.front();
    const QStringView rest = needle.sliced(1);
    // the second character settles most candidates at once
    const char32_t second = rest.isEmpty() ? 0 : CharPairs::fold(rest.front().unicode());
    while (from <= last) {
        // The first character is compared exactly even when `cs` ignores case. A caller that
        // ignores case must therefore pass a needle whose first character has no other case, or
        // text and needle that are both folded already; replaceWithin chooses between the two.
        const qsizetype p = hay.indexOf(first, from, Qt::CaseSensitive);
        if (p < 0 || p > last)
            return -1;
        from = p + 1;
        // A needle of two or more characters guarantees that p + 1 lies inside the text, as p is
        // at most `last`. Both sides are folded, so the test can't reject a match that differs
        // only in case.
        if (!rest.isEmpty() && CharPairs::fold(hay[p + 1].unicode()) != second)
            continue;
        if (hay.sliced(p + 1, rest.size()).compare(rest, cs) == 0)
            return p;
    }
    return -1;
}

// Rebuilds the flat text of a paragraph and the pieces that map it back to elements. Starts and
// lengths count UTF-16 units, and the pieces adjoin without gaps: a run holding "ab", a tab and
// "c" gives the text "ab\tc" and pieces at 0 (length 2), 2 (length 1) and 3 (length 1).
// replaceRange depends on this layout and keeps it up.
void flatten(const Names& n, Para& para)
{
    para.text.clear();
    para.pieces.clear();
    walkElements(para.node, [&](const pugi::xml_node& c) {
        const Tag tag = n.tag(c.name());
        switch (tag) {
        case Tag::T:
        case Tag::Tab:
        case Tag::Br:
            // Only elements directly inside a run are text; one of the same name elsewhere adds
            // nothing.
            if (n.tag(c.parent().name()) != Tag::R)
                return true;
            if (tag == Tag::T) {
                const QString s = QString::fromUtf8(c.child_value());
                para.pieces.push_back({c, int(para.text.size()), int(s.size()), PieceKind::Text});
                para.text += s;
            } else {
                para.pieces.push_back({c, int(para.text.size()), 1, tag == Tag::Tab ? PieceKind::Tab : PieceKind::Break});
                para.text += QLatin1Char(tag == Tag::Tab ? '\t' : '\n');
            }
            return false;
        // nested paragraphs are paragraphs of their own; properties hold no text;
        // text boxes inside drawings are collected as paragraphs of their own
        case Tag::P:
        case Tag::TxbxContent:
        case Tag::PPr:
        case Tag::RPr:
        case Tag::MoveFrom:
        case Tag::Drawn:
            return false;
        default:
            return true;
        }
    });
    // The folded text belongs to the old text and is dropped until foldedText needs it again. The
    // character pairs are collected at once, because replaceWithin consults them for a paragraph
    // before it searches.
    para.folded.clear();
    para.fold = Para::Fold::None;
    para.pairs = {};
    para.pairs.add(para.text);
}

void collectParagraphs(const Names& n, const pugi::xml_node& root, std::vector<pugi::xml_node>& out)
{
    // The walk goes on below a paragraph it has found, so paragraphs in text boxes are listed too,
    // after the paragraph that contains them. The root itself is not reported, which is why
    // paragraphsText adds it when it is a paragraph.
    walkElements(root, [&](const pugi::xml_node& c) {
        if (n.tag(c.name()) == Tag::P)
            out.push_back(c);
        return true;
    });
}

// Builds the paragraph list of a story on first need. The entries hold handles into the XML tree,
// so code that adds or removes nodes must either patch the entries, as replaceRange does, or have
// the list built anew before it is used again.
void ensureParas(Story& s)
{
    if (s.parasValid)
        return;
    std::vector<pugi::xml_node> nodes;
    collectParagraphs(s.names, s.doc.document_element(), nodes);
    s.paras.clear();
    s.paras.resize(nodes.size());
    for (size_t i = 0; i < nodes.size(); ++i) {
        s.paras[i].node = nodes[i];
        flatten(s.names, s.paras[i]);
    }
    s.parasValid = true;
}

// Sets the text of a text element and marks its spaces as significant; without the mark, blanks at
// either end may be dropped by whoever reads the file. An xml:space attribute that is already
// there is left as it is.
void setText(pugi::xml_node t, QByteArrayView utf8)
{
    t.text().set(utf8.data(), size_t(utf8.size()));
    if (!t.attribute("xml:space"))
        t.append_attribute("xml:space") = "preserve";
}

// Text kept from a text element: its UTF-8 bytes and its length in UTF-16 units.
struct Kept {
    // A view, not a copy: it points into the buffer of the element it was taken from and must be
    // used or copied before that element's text is set.
    QByteArrayView utf8;
    int len = 0;
};

// The length of text in UTF-8 bytes (a loop the compiler vectorises).
qsizetype utf8Length(QStringView text)
{
    // Lets offsets in UTF-16 be turned into offsets in the element's bytes without encoding
    // anything. "a" counts 1, "ж" 2 and "€" 3; a surrogate counts 1 + 1 + 1 - 1 = 2, so a pair
    // makes 4.
    qsizetype bytes = 0;
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        // a surrogate is half of a four-byte sequence
        bytes += 1 + (c >= 0x80) + (c >= 0x800) - (c >= 0xD800 && c <= 0xDFFF);
    }
    return bytes;
}

// A run counts as empty when its properties are the only element in it. Comments and stray text
// nodes don't keep it alive, whereas a drawing or a field does.
bool runIsEmpty(const Names& n, const pugi::xml_node& run)
{
    for (pugi::xml_node c = run.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && n.rPr != c.name())
            return false;
    return true;
}

// Puts `text` (already normalised) into and after the anchor w:t, between
// the kept `prefix` and `suffix`: its first line into the anchor, each
// further part after a break or tab element. The pieces written are appended
// to `out`, their text starting at `start`. Only the new text is encoded: the
// kept text is copied as the bytes it was.
void writeParts(const Names& n, pugi::xml_node anchor, const Kept& prefix, const QString& text, const Kept& suffix,
                int start, std::vector<Piece>& out)
{
    // Example: prefix "Hi ", text "a\nb", suffix "!" and start 0 leave "Hi a" in the anchor (piece
    // at 0, length 4), a break (at 4, length 1) and a new text element "b!" (at 5, length 2).
    pugi::xml_node run = anchor.parent();
    // The kept text may lie in the anchor's own buffer, which setting its text reuses.
    const QByteArray tail = suffix.utf8.toByteArray();
    QByteArray current;
    // A UTF-16 unit needs at most three bytes in UTF-8, so the buffer doesn't have to grow while
    // the new text is added.
    current.reserve(prefix.utf8.size() + 3 * text.size() + tail.size());
    // The prefix is copied here, before the first setText can overwrite the anchor's buffer that
    // it may point into.
    current += prefix.utf8;
    int currentLen = prefix.len;
    pugi::xml_node last = anchor;
    pugi::xml_node t = anchor;
    int pos = start;
    for (qsizetype from = 0;;) {
        // Finds the end of the stretch that fits into one text element. Breaks and tabs have
        // elements of their own, so the text is cut at both.
        qsizetype stop = from;
        while (stop < text.size() && text.at(stop) != QLatin1Char('\n') && text.at(stop) != QLatin1Char('\t'))
            ++stop;
        current += QStringView(text).sliced(from, stop - from).toUtf8();
        currentLen += int(stop - from);
        if (stop == text.size())
            break;
        // Two separators in a row, as in "a\n\nb", leave the text element made after the first one
        // with nothing in it. It is taken out and the next separator goes straight after the
        // previous one. The anchor stays even when it is empty, and its piece then has length 0.
        if (currentLen == 0 && t != anchor) {
            // nothing to keep in an empty text element made by us
            pugi::xml_node prev = t.previous_sibling();
            run.remove_child(t);
            last = prev;
        } else {
            setText(t, current);
            out.push_back({t, pos, currentLen, PieceKind::Text});
            pos += currentLen;
            last = t;
        }
        const bool isBreak = text.at(stop) == QLatin1Char('\n');
        last = run.insert_child_after(isBreak ? n.br.c_str() : n.tab.c_str(), last);
        out.push_back({last, pos, 1, isBreak ? PieceKind::Break : PieceKind::Tab});
        ++pos;
        // The text after a separator needs a fresh element, made before it is known whether
        // anything follows. An unneeded one is removed either here on the next turn or after the
        // loop.
        t = run.insert_child_after(n.t.c_str(), last);
        current.clear();
        currentLen = 0;
        from = stop + 1;
    }
    // The kept suffix belongs behind the last part of the new text, in whichever element that part
    // ended up.
    current += tail;
    currentLen += suffix.len;
    // The text ended with a separator and there is no suffix, so the last element made here would
    // be empty.
    if (currentLen == 0 && t != anchor) {
        run.remove_child(t);
        return;
    }
    setText(t, current);
    out.push_back({t, pos, currentLen, PieceKind::Text});
}

// Replaces the paragraph text [s, e) by `text` (normalised). The paragraph's
// text, folded text and pieces are patched, not rebuilt: a paragraph full of
// tokens is never walked again while they are replaced one by one.
void replaceRange(const Names& n, Para& para, int s, int e, const QString& text)
{
    // Runs that lost an element. Whether they have become empty is judged only after the new text
    // has been written, since it may go into one of them.
    std::vector<pugi::xml_node> touchedRuns;
    auto& pieces = para.pieces;
    std::vector<Piece> written;
    size_t keep = 0;   // pieces [0, keep) stay as they are
    size_t resume = 0; // pieces [resume, end) follow the written ones
    // A paragraph without text has no element to write into, so a run is made at its end. It takes
    // the formatting of the paragraph mark, if there is one; child() on a null node gives a null
    // node, so the lookup may break off anywhere. Both `keep` and `resume` stay 0.
    if (pieces.empty()) {
        if (text.isEmpty())
            return;
        pugi::xml_node run = para.node.append_child(n.r.c_str());
        pugi::xml_node markRPr = para.node.child(n.pPr.c_str()).child(n.rPr.c_str());
        if (markRPr)
            run.append_copy(markRPr);
        pugi::xml_node t = run.append_child(n.t.c_str());
        writeParts(n, t, Kept(), text, Kept(), 0, written);
    } else {
        // Finds the first piece that ends after s. At the border of two pieces this is the later
        // one: with pieces at 0 and 2, each of length 2, an insertion at 2 goes to the front of
        // the second and takes on its formatting.
        size_t a = 0;
        while (a < pieces.size() && pieces[a].start + pieces[a].len <= s)
            ++a;
        pugi::xml_node anchor;
        Kept prefix, suffix;
        int anchorStart = s;
        // A text anchor is handled through its prefix and suffix, so cutting starts with the piece
        // behind it.
        size_t firstToCut = a + 1;
        keep = a;
        if (a == pieces.size()) {
            // insertion at the very end of the paragraph
            const Piece& lastPiece = pieces.back();
            // The new text joins the last text element with that element's whole text as prefix,
            // and its piece is written again, hence keep is one less. Behind a closing tab or
            // break a new text element is made in the same run instead, and all the old pieces
            // stay.
            if (lastPiece.kind == PieceKind::Text) {
                anchor = lastPiece.node;
                prefix = {QByteArrayView(anchor.child_value()), lastPiece.len};
                anchorStart = lastPiece.start;
                keep = pieces.size() - 1;
            } else {
                anchor = lastPiece.node.parent().insert_child_after(n.t.c_str(), lastPiece.node);
            }
            firstToCut = pieces.size();
        } else if (pieces[a].kind == PieceKind::Text) {
            // Splits the anchor around the range. For "Dear #N#!" with s = 5 and e = 8 the prefix
            // is "Dear " and the suffix "!" of length 9 - 8 = 1. The new text goes between them,
            // so it has the formatting of the run in which the range starts.
            const Piece& ap = pieces[a];
            anchor = ap.node;
            anchorStart = ap.start;
            // the element holds the piece's text in UTF-8: offsets in it follow from the text
            const QByteArrayView seg(anchor.child_value());
            const QStringView text16 = QStringView(para.text).sliced(ap.start, ap.len);
            const qsizetype cut = utf8Length(text16.first(s - ap.start));
            prefix = {seg.first(cut), s - ap.start};
            // If the range runs on past this element nothing of it is left behind, and the loop
            // below takes the rest from the pieces that follow.
            if (e <= ap.start + ap.len)
                suffix = {seg.sliced(cut + utf8Length(text16.sliced(s - ap.start, e - s))), ap.start + ap.len - e};
        } else {
            // starts at a tab or break: a new text element in front of it
            anchor = pieces[a].node.parent().insert_child_before(n.t.c_str(), pieces[a].node);
            // The tab or break stands behind the new element and must itself go if the range
            // covers it, so cutting starts with it and not with the next piece.
            firstToCut = a;
        }
        resume = firstToCut;
        // Removes what the range covers behind the anchor. Example: pieces "ab#N" and "#cd", range
        // [2, 5), new text "X". The anchor keeps the prefix "ab", the second element is cut to
        // "cd" here, and the result is "abX" followed by "cd", with their runs intact.
        for (size_t j = firstToCut; j < pieces.size(); ++j) {
            Piece& pc = pieces[j];
            if (pc.start >= e)
                break;
            // The part of the range that falls into this piece, as offsets from the piece's start.
            const int from = std::max(s, pc.start) - pc.start;
            const int to = std::min(e, pc.start + pc.len) - pc.start;
            pugi::xml_node run = pc.node.parent();
            // A piece that is removed is not carried over; the partial cut below sets this back to
            // j, since its piece remains.
            resume = j + 1;
            if (pc.kind == PieceKind::Text) {
                if (to - from == pc.len) {
                    run.remove_child(pc.node);
                    touchedRuns.push_back(run);
                } else {
                    const QByteArrayView seg(pc.node.child_value());
                    const QStringView text16 = QStringView(para.text).sliced(pc.start, pc.len);
                    const qsizetype a8 = utf8Length(text16.first(from));
                    // The rest is put together in a buffer of its own, because `seg` points into
                    // the very text that setText replaces.
                    QByteArray rest = seg.first(a8).toByteArray();
                    rest += seg.sliced(a8 + utf8Length(text16.sliced(from, to - from)));
                    setText(pc.node, rest);
                    // Only the length is corrected here; the start is worked out afresh when the
                    // pieces are joined.
                    pc.len -= to - from;
                    resume = j;
                }
            } else {
                run.remove_child(pc.node);
                touchedRuns.push_back(run);
            }
        }
        // Nothing at all is left for the anchor, so it goes as well and no piece is written.
        if (prefix.len == 0 && text.isEmpty() && suffix.len == 0) {
            pugi::xml_node run = anchor.parent();
            run.remove_child(anchor);
            touchedRuns.push_back(run);
        } else {
            writeParts(n, anchor, prefix, text, suffix, anchorStart, written);
        }
        for (pugi::xml_node run : touchedRuns)
            if (run && named(run, n.r) && runIsEmpty(n, run) && run.parent())
                run.parent().remove_child(run);
    }
    // The pieces: those before, the written ones, those after (moved along).
    std::vector<Piece> patched;
    patched.reserve(keep + written.size() + pieces.size() - std::min(resume, pieces.size()));
    patched.insert(patched.end(), pieces.begin(), pieces.begin() + qsizetype(keep));
    patched.insert(patched.end(), written.begin(), written.end());
    for (size_t j = resume; j < pieces.size(); ++j) {
        Piece pc = pieces[j];
        // The later pieces are moved by placing each one at the end of the piece before it. This
        // keeps the pieces adjoining whatever the difference in length between the old and the new
        // text.
        pc.start = patched.empty() ? 0 : patched.back().start + patched.back().len;
        patched.push_back(pc);
    }
    pieces = std::move(patched);
    // This must come after the work on the elements: the offsets and byte lengths above were all
    // measured in the old text.
    para.text.replace(s, e - s, text);
    {
        // the pairs the new text makes, with its neighbours too
        const qsizetype from = std::max(s - 1, 0);
        const qsizetype to = std::min<qsizetype>(s + text.size() + 1, para.text.size());
        // Pairs are only added; those of the text cut out remain. The set may thus name a pair the
        // paragraph no longer has, which costs a needless search in replaceWithin but can't hide a
        // match.
        para.pairs.add(QStringView(para.text).sliced(from, to - from));
    }
    // A folded text in use is patched over the same range, so it keeps matching para.text position
    // by position. If the new text changes its length when folded that is no longer possible, and
    // the paragraph is searched unfolded from then on.
    if (para.fold == Para::Fold::Valid) {
        const QString f = text.toCaseFolded();
        if (f.size() == text.size()) {
            para.folded.replace(s, e - s, f);
        } else {
            para.fold = Para::Fold::Unusable;
            para.folded.clear();
        }
    }
}


// Lists the outermost tables in document order. A table inside a cell or a text box is not listed,
// while one inside a wrapper such as a content control is. The position in this list plus one is
// the table number that the public methods take.
void collectTables(const Names& n, const pugi::xml_node& node, std::vector<pugi::xml_node>& out)
{
    walkElements(node, [&](const pugi::xml_node& c) {
        switch (n.tag(c.name())) {
        case Tag::Tbl:
            out.push_back(c);
            return false;
        case Tag::TxbxContent:
        case Tag::P:
            return false;
        default:
            return true;
        }
    });
}

// The order in which the format expects the children of run properties. A child put in the wrong
// place can make the document invalid, so setUnderline looks up its position here.
const char* const kRPrOrder[] = {
    "rStyle", "rFonts", "b", "bCs", "i", "iCs", "caps", "smallCaps", "strike", "dstrike", "outline",
    "shadow", "emboss", "imprint", "noProof", "snapToGrid", "vanish", "webHidden", "color", "spacing",
    "w", "kern", "position", "sz", "szCs", "highlight", "u", "effect", "bdr", "shd", "fitText",
    "vertAlign", "rtl", "cs", "em", "lang", "eastAsianLayout", "specVanish", "oMath"};

int rPrOrder(const char* local)
{
    for (size_t i = 0; i < std::size(kRPrOrder); ++i)
        if (!std::strcmp(kRPrOrder[i], local))
            return int(i);
    // An unlisted name ranks behind all the listed ones, so a known property is inserted in front
    // of it.
    return int(std::size(kRPrOrder));
}

// Replaces the underline by a single one at its place in the expected order. With children b, sz
// and vertAlign the new element goes before vertAlign, the first child that ranks higher than "u";
// if there is no such child it goes to the end.
void setUnderline(const Names& n, pugi::xml_node rPr)
{
    rPr.remove_child(n.u.c_str());
    const int mine = rPrOrder("u");
    pugi::xml_node before;
    for (pugi::xml_node c = rPr.first_child(); c; c = c.next_sibling()) {
        if (c.type() == pugi::node_element && rPrOrder(localName(c)) > mine) {
            before = c;
            break;
        }
    }
    pugi::xml_node u = before ? rPr.insert_child_before(n.u.c_str(), before) : rPr.append_child(n.u.c_str());
    u.append_attribute(n.val.c_str()) = "single";
}

// A child that is already there is returned wherever it stands; a new one goes to the front, which
// is where run properties have to be.
pugi::xml_node ensureFirstChild(pugi::xml_node parent, const std::string& name)
{
    pugi::xml_node c = parent.child(name.c_str());
    return c ? c : parent.prepend_child(name.c_str());
}

void stripIdsOf(pugi::xml_node node)
{
    for (pugi::xml_attribute a = node.first_attribute(); a;) {
        // The next attribute is fetched first, because removing the current one ends the use of
        // its handle.
        pugi::xml_attribute next = a.next_attribute();
        const char* name = a.name();
        // Compared without the prefix, since the ids belong to an extension namespace whose prefix
        // is up to the file.
        const char* colon = std::strchr(name, ':');
        const char* local = colon ? colon + 1 : name;
        if (!std::strcmp(local, "paraId") || !std::strcmp(local, "textId"))
            node.remove_attribute(a);
        a = next;
    }
}

// Drops the paragraph and text ids of a copied subtree, which must stay unique.
void stripIds(pugi::xml_node node)
{
    // The walk reports what lies below the node, so the node's own ids are removed separately.
    stripIdsOf(node);
    walkElements(node, [](pugi::xml_node c) {
        stripIdsOf(c);
        return true;
    });
}

// Runs under a node in document order (not into nested paragraphs' properties).
void collectRuns(const Names& n, const pugi::xml_node& node, std::vector<pugi::xml_node>& out)
{
    // The walk stops at a run, so runs in a text box inside it are not listed. Tables are entered,
    // and their runs are included.
    walkElements(node, [&](const pugi::xml_node& c) {
        switch (n.tag(c.name())) {
        case Tag::PPr:
            return false;
        case Tag::R:
            out.push_back(c);
            return false;
        default:
            return true;
        }
    });
}

// The pieces are dropped: this writes into paragraphs that have no entry in the paragraph list
// yet.
void writeRunText(const Names& n, pugi::xml_node run, const QString& line)
{
    pugi::xml_node t = run.append_child(n.t.c_str());
    std::vector<Piece> written;
    writeParts(n, t, Kept(), line, Kept(), 0, written);
}

// Adds a run with a copy of the given properties, or none if the template is null. The properties
// are copied before the text because they must be the run's first child.
void appendLine(const Names& n, pugi::xml_node para, const pugi::xml_node& rPrTemplate, const QString& line)
{
    pugi::xml_node run = para.append_child(n.r.c_str());
    if (rPrTemplate)
        run.append_copy(rPrTemplate);
    writeRunText(n, run, line);
}

// Writes `text` into a cell being emptied: its first line at the text
// element `t` of the cell's first paragraph, each further line into a new
// paragraph with the first one's properties and a run formatted by `rPr`.
// "\r", "\n" and "\r\n" start lines.
void writeCellLines(const Names& n, pugi::xml_node tc, const pugi::xml_node& firstP, pugi::xml_node t,
                    const pugi::xml_node& rPr, const QString& text, std::vector<Piece>& scratch)
{
    QStringList lines;
    // The usual case of a single line skips the copying and splitting. An empty text is one empty
    // line as well, so lines.front() below exists either way.
    if (std::none_of(text.begin(), text.end(), [](QChar c) { return c == u'\r' || c == u'\n' || c == u'\x07'; })) {
        lines << text;
    } else {
        QString norm = text;
        // "\r\n" has to be reduced first, otherwise it would become two separators and yield an
        // empty paragraph in between. "a\r\nb\nc" turns into "a\rb\rc" and so into three lines.
        norm.replace(QLatin1String("\r\n"), QLatin1String("\r"));
        norm.replace(QLatin1Char('\n'), QLatin1Char('\r'));
        norm.remove(QChar(0x07));
        lines = norm.split(QLatin1Char('\r'));
    }
    // The pieces written are not used; the vector is the caller's so that its memory serves for
    // many cells.
    scratch.clear();
    writeParts(n, t, Kept(), normalizeInsert(lines.front()), Kept(), 0, scratch);
    pugi::xml_node para = firstP;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        // Goes after the paragraph made last, which keeps the lines in order, and takes the
        // properties ahead of the run as the format requires.
        para = tc.insert_child_after(n.p.c_str(), para);
        if (pugi::xml_node pPr = firstP.child(n.pPr.c_str()))
            para.append_copy(pPr);
        appendLine(n, para, rPr, normalizeInsert(lines[i]));
    }
}

// Reads the text below a node straight from the tree, without the story's paragraph list, so
// neither the list nor its validity matters here. Nested paragraphs are included, and lines are
// joined by '\n'.
QString paragraphsText(const Story& s, const pugi::xml_node& root)
{
    std::vector<pugi::xml_node> nodes;
    if (named(root, s.names.p))
        nodes.push_back(root);
    collectParagraphs(s.names, root, nodes);
    QStringList lines;
    for (const auto& node : nodes) {
        Para p;
        p.node = node;
        flatten(s.names, p);
        lines << p.text;
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace

// Children named `name`, looking through content-control and custom-XML wrappers.
void docx_detail::childrenThroughWrappers(const Names& n, const pugi::xml_node& parent, Tag wanted, std::vector<pugi::xml_node>& out)
{
    // A match is not searched further, so asking a table for its rows doesn't bring up the rows of
    // a table nested in one of its cells. Elements that are neither a match nor a wrapper are
    // passed over with all they contain.
    walkElements(parent, [&](const pugi::xml_node& c) {
        const Tag tag = n.tag(c.name());
        if (tag == wanted) {
            out.push_back(c);
            return false;
        }
        return tag == Tag::Sdt || tag == Tag::CustomXml || (tag == Tag::SdtContent && n.tag(c.parent().name()) == Tag::Sdt);
    });
}

// Builds the stories from the package, which must be open already. Tables and cached rows are
// handles into the stories' trees, so they are cleared along with them. The table list is filled
// in the very last step; a refusal on the way leaves no stories and no tables.
bool Docx::Impl::load(QString* error)
{
    stories.clear();
    tables.clear();
    rowCache.clear();
    sel = {};
    auto refuse = [&](const QString& reason) {
        stories.clear();
        if (error)
            *error = reason;
        return false;
    };
    const QString typesPart = QStringLiteral("[Content_Types].xml");
    if (!pkg.contains(typesPart))
        return refuse(QStringLiteral("не является документом Word: в нём нет части %1").arg(typesPart));
    {
        // Parsed merely to find out whether it can be read; the result is thrown away.
        pugi::xml_document types;
        QString reason;
        if (!opc::loadPart(pkg, typesPart, types, &reason, opc::kMaxXmlDepth))
            return refuse(reason);
    }
    opc::Relationships rootRels;
    QString reason;
    if (!rootRels.load(pkg, QString(), &reason))
        return refuse(reason);
    // The usual name serves if the package's relationships name no main part. The type is compared
    // by its ending, since the standard has two namespaces for it.
    QString mainPart = QStringLiteral("word/document.xml");
    for (const auto& r : rootRels.list())
        if (r.type.endsWith(QLatin1String("/officeDocument")) && !r.external)
            mainPart = r.part;
    if (!pkg.contains(mainPart))
        return refuse(QStringLiteral("не является документом Word: в нём нет основной части %1").arg(mainPart));
    auto mainStory = std::make_unique<Story>();
    if (!opc::loadPart(pkg, mainPart, mainStory->doc, &reason, opc::kMaxXmlDepth))
        return refuse(reason);
    if (std::strcmp(localName(mainStory->doc.document_element()), "document") != 0)
        return refuse(QStringLiteral("не является документом Word"));
    mainStory->part = mainPart;
    // The names come from each part's own root, as parts of one package may use different
    // prefixes.
    mainStory->names.init(wordPrefix(mainStory->doc.document_element()));
    // The main story goes in ahead of headers and notes, so a replacement over the whole document
    // reaches it first.
    stories.push_back(std::move(mainStory));

    opc::Relationships rels;
    if (!rels.load(pkg, mainPart, &reason))
        return refuse(reason);
    // Ids of the header and footer relationships whose parts have been read; the section check
    // below compares references against it.
    QStringList headerIds;
    for (const auto& r : rels.list()) {
        if (r.external)
            continue;
        StoryKind kind;
        if (r.type.endsWith(QLatin1String("/header")) || r.type.endsWith(QLatin1String("/footer")))
            kind = StoryKind::HeaderFooter;
        else if (r.type.endsWith(QLatin1String("/footnotes")) || r.type.endsWith(QLatin1String("/endnotes")))
            kind = StoryKind::Notes;
        else
            continue;
        // A story that cannot be read would be left unfilled: the document is refused.
        auto s = std::make_unique<Story>();
        if (!opc::loadPart(pkg, r.part, s->doc, &reason, opc::kMaxXmlDepth))
            return refuse(reason);
        s->part = r.part;
        s->kind = kind;
        s->names.init(wordPrefix(s->doc.document_element()));
        stories.push_back(std::move(s));
        if (kind == StoryKind::HeaderFooter)
            headerIds << r.id;
    }
    const Names& n = main().names;
    const pugi::xml_node body = main().doc.document_element().child(n.body.c_str());
    // The headers and footers the sections name are all there: one that is
    // not would silently stay unfilled.
    auto missingReference = [&](const pugi::xml_node& sect) {
        // Looks at the header and footer references of one section and reports an id that is not
        // among those loaded. The id attribute carries a prefix, which is why the name is compared
        // from the colon on.
        for (pugi::xml_node ref : sect.children()) {
            if (!opc::isElement(ref, "headerReference") && !opc::isElement(ref, "footerReference"))
                continue;
            for (pugi::xml_attribute a : ref.attributes()) {
                const char* colon = std::strchr(a.name(), ':');
                if (colon && !std::strcmp(colon + 1, "id") && !headerIds.contains(opc::qs(a.value())))
                    return true;
            }
        }
        return false;
    };
    // Section properties stand in the last paragraph of a section, or directly in the body for the
    // final section, so both places are checked.
    for (pugi::xml_node c : body.children()) {
        const pugi::xml_node sect = named(c, n.p) ? c.child(n.pPr.c_str()).child(n.sectPr.c_str())
                                                  : (named(c, n.sectPr) ? c : pugi::xml_node());
        if (sect && missingReference(sect))
            return refuse(QStringLiteral("повреждён: раздел документа ссылается на отсутствующий колонтитул"));
    }
    collectTables(n, body, tables);
    return true;
}

// Replaces the contents of a cell and keeps its look: the cell properties, the first paragraph
// with its properties, and the run formatting found there. Everything else in the cell is removed,
// nested tables included. The paragraph list is not touched, so the caller has to follow up with
// mainChanged, as setCellText does.
void Docx::Impl::writeCell(pugi::xml_node tc, const QString& text)
{
    const Names& n = main().names;
    // A cell must contain a paragraph, so one is made if none stands directly in it.
    pugi::xml_node firstP = tc.child(n.p.c_str());
    if (!firstP)
        firstP = tc.append_child(n.p.c_str());
    // Formatting for the new text: the first run that holds text, else the
    // first run, else the paragraph mark's.
    pugi::xml_node templ;
    {
        std::vector<pugi::xml_node> runs;
        collectRuns(n, firstP, runs);
        for (const auto& r : runs) {
            // A run holding just a tab or a drawing is passed over, as its formatting may differ
            // from that of the visible text.
            if (r.child(n.t.c_str())) {
                templ = r.child(n.rPr.c_str());
                break;
            }
        }
        if (!templ && !runs.empty())
            templ = runs.front().child(n.rPr.c_str());
        if (!templ)
            templ = firstP.child(n.pPr.c_str()).child(n.rPr.c_str());
    }
    // The new first run is made before the old ones go: the template may be among them.
    pugi::xml_node firstRun = firstP.append_child(n.r.c_str());
    pugi::xml_node rPrCopy;
    if (templ) {
        rPrCopy = firstRun.append_copy(templ);
        if (n.rPr != rPrCopy.name())
            rPrCopy.set_name(n.rPr.c_str());
        // revision marks of a paragraph mark do not belong on a run
        for (const char* mark : {"ins", "del", "moveFrom", "moveTo", "rPrChange"}) {
            for (pugi::xml_node c = rPrCopy.first_child(); c;) {
                pugi::xml_node next = c.next_sibling();
                if (!std::strcmp(localName(c), mark))
                    rPrCopy.remove_child(c);
                c = next;
            }
        }
    }
    // Keeps the cell properties and the first paragraph. The next sibling is read before the
    // current node is removed.
    for (pugi::xml_node c = tc.first_child(); c;) {
        pugi::xml_node next = c.next_sibling();
        if (c != firstP && !(c.type() == pugi::node_element && n.tcPr == c.name()))
            tc.remove_child(c);
        c = next;
    }
    // Keeps the paragraph properties and the run just made. The old runs go here, and `templ` may
    // point into one of them, so from now on only the copy may be used.
    for (pugi::xml_node c = firstP.first_child(); c;) {
        pugi::xml_node next = c.next_sibling();
        if (c != firstRun && !(c.type() == pugi::node_element && n.pPr == c.name()))
            firstP.remove_child(c);
        c = next;
    }
    std::vector<Piece> written;
    // Further lines are formatted from the copy, which has already been freed of revision marks.
    writeCellLines(n, tc, firstP, firstRun.append_child(n.t.c_str()), rPrCopy, text, written);
}

// Fills a cell that clearRowClone has emptied, sparing the search for a template and the removal
// that writeCell does. It must not be given a cell with contents: existing text beside the first
// text element would stay.
void Docx::Impl::fillEmptiedCell(pugi::xml_node tc, const QString& text, std::vector<Piece>& scratch)
{
    const Names& n = main().names;
    // An emptied cell holds its properties and one paragraph of one run
    // with an empty text element: the text goes straight into it.
    const pugi::xml_node firstP = tc.child(n.p.c_str());
    const pugi::xml_node run = firstP.child(n.r.c_str());
    const pugi::xml_node t = run.child(n.t.c_str());
    // A lookup on a null node gives null, so this one test covers a missing paragraph, run or text
    // element. Such a cell is written the long way.
    if (!t) {
        writeCell(tc, text);
        return;
    }
    // With no text the emptied cell is already as it should be.
    if (!text.isEmpty())
        writeCellLines(n, tc, firstP, t, run.child(n.rPr.c_str()), text, scratch);
}

// Turns a copied row into a blank one that keeps its formatting. writeCell with an empty text
// leaves a paragraph, a run and an empty text element in the cell, the shape fillEmptiedCell looks
// for.
void Docx::Impl::clearRowClone(pugi::xml_node tr)
{
    const Names& n = main().names;
    stripIds(tr);
    // Without this a copy of a heading row would be repeated at the top of every page as well.
    if (pugi::xml_node trPr = tr.child(n.trPr.c_str()))
        trPr.remove_child(n.tblHeader.c_str());
    for (pugi::xml_node tc : cells(tr)) {
        // A copied merge mark would make the new cell part of a vertical merge with its
        // neighbours, and its text would not show.
        if (pugi::xml_node tcPr = tc.child(n.tcPr.c_str()))
            tcPr.remove_child(n.vMerge.c_str());
        writeCell(tc, QString());
    }
}

Docx::Docx() : d(std::make_unique<Impl>()) {}
Docx::~Docx() = default;
Docx::Docx(Docx&&) noexcept = default;
Docx& Docx::operator=(Docx&&) noexcept = default;

bool Docx::open(const QString& path, QString* error)
{
    if (!openDocumentFile(d->pkg, path, error, [this](QString* e) { return d->load(e); }))
        return false;
    // The path is taken over only after both the package and its contents have been read.
    d->path = path;
    return true;
}

bool Docx::openData(const QByteArray& data, QString* error)
{
    // A document read from memory has no file, so save() refuses until saveAs has given it one.
    d->path.clear();
    return d->pkg.openData(data, error) && d->load(error);
}

// Writes the three parts a minimal document needs, with one empty paragraph in the body, and then
// loads them by the same route as a file. The stories are thus set up in one place only.
void Docx::create()
{
    d->pkg.clear();
    d->path.clear();
    d->pkg.write(QStringLiteral("[Content_Types].xml"),
                 "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
                 "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                 "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                 "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                 "<Override PartName=\"/word/document.xml\" ContentType=\"application/"
                 "vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/></Types>");
    d->pkg.write(QStringLiteral("_rels/.rels"),
                 "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
                 "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                 "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                 "relationships/officeDocument\" Target=\"word/document.xml\"/></Relationships>");
    d->pkg.write(QStringLiteral("word/document.xml"),
                 "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
                 "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
                 "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
                 "<w:body><w:p/><w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/>"
                 "<w:pgMar w:top=\"1134\" w:right=\"850\" w:bottom=\"1134\" w:left=\"1701\" "
                 "w:header=\"708\" w:footer=\"708\" w:gutter=\"0\"/></w:sectPr></w:body></w:document>");
    d->load(nullptr);
}

QString Docx::path() const { return d->path; }

bool Docx::modified() const
{
    // Changes in the package count only while the document has no file; apart from that it is the
    // stories' own marks that decide.
    if (d->pkg.modified() && d->path.isEmpty())
        return true;
    for (const auto& s : d->stories)
        if (s->dirty)
            return true;
    return false;
}

QByteArray Docx::toData(QString* error)
{
    // Edits are made in the stories' trees, so they must be handed to the package before it is
    // written out.
    d->flushStories();
    return d->pkg.toData(error);
}

bool Docx::save(QString* error)
{
    if (d->path.isEmpty()) {
        if (error)
            *error = QStringLiteral("Документ ещё не сохранялся в файл");
        return false;
    }
    return saveAs(d->path, error);
}

bool Docx::saveAs(const QString& path, QString* error)
{
    d->flushStories();
    if (!d->pkg.save(path, error))
        return false;
    // After a failed save the document keeps its earlier path.
    d->path = path;
    return true;
}

int Docx::replaceAll(const QString& token, const QString& text)
{
    return replaceAll(token, text, IgnoreCase);
}

namespace {

// Characters a token is made of: an occurrence next to one is part of a longer word or token.
bool tokenChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('#'); }

} // namespace

// A null node as the limit means the whole document, headers, footers and notes included.
int Docx::replaceAll(const QString& token, const QString& text, int match)
{
    return replaceWithin(token, text, match, pugi::xml_node());
}

int Docx::replaceInTable(int table, const QString& token, const QString& text, int match)
{
    // Tables are numbered from 1; a number out of range replaces nothing and is not reported as an
    // error.
    if (table < 1 || table > int(d->tables.size()))
        return 0;
    return replaceWithin(token, text, match, d->tables[size_t(table - 1)]);
}

// Replaces the token in every story, or inside one node of the main story, and returns the number
// of replacements. Occurrences are found in a paragraph's flat text, so a token split over several
// runs is found too, but not one that spans two paragraphs.
int Docx::replaceWithin(const QString& token, const QString& text, int match, const pugi::xml_node& within)
{
    if (token.isEmpty())
        return 0;
    // Whether a paragraph lies inside `within` (every paragraph when it is null).
    auto inside = [&](const pugi::xml_node& para) {
        if (!within)
            return true;
        // Climbs through the ancestors, so paragraphs of nested tables and of text boxes within
        // the node belong to it too.
        for (pugi::xml_node n = para.parent(); n; n = n.parent())
            if (n == within)
                return true;
        return false;
    };
    const QString repl = normalizeInsert(text);
    const bool matchCase = match & MatchCase;
    const bool whole = match & WholeToken;
    // A token that starts with a character outside the letters of ASCII ("#…#")
    // is found by that character in the text itself, compared without regard
    // to case; any other one in the folded text.
    const QChar first = token.front();
    // findFrom compares the first character exactly. That is right when case matters, and also for
    // a start such as '#', which has no other case. A token starting with a letter needs folded
    // text to be found in any case.
    const bool direct = matchCase || (first.unicode() < 0x80 && !first.isLetter());
    const QString folded = direct ? QString() : token.toCaseFolded();
    CharPairs tokenPairs;
    tokenPairs.add(token);
    int count = 0;
    for (auto& sp : d->stories) {
        Story& s = *sp;
        // Table nodes come from the main story, so the other stories can't contain the limit.
        if (within && &s != &d->main())
            continue;
        ensureParas(s);
        for (Para& para : s.paras) {
            // The cheap tests come first: a paragraph that is shorter than the token or lacks one
            // of its character pairs can't contain it. The climb through the ancestors is left for
            // those that pass.
            if (para.text.size() < token.size() || !tokenPairs.within(para.pairs) || !inside(para.node))
                continue;
            qsizetype from = 0;
            for (;;) {
                qsizetype pos;
                // Three ways to search: the text itself from a fixed first character, the folded
                // text, or, where folding changes the length of the token or the paragraph, Qt's
                // own search without regard to case. All three give a position in para.text.
                if (direct)
                    pos = findFrom(para.text, token, from, matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive);
                else if (folded.size() == token.size() && !foldedText(para).isEmpty())
                    pos = findFrom(para.folded, folded, from, Qt::CaseSensitive);
                else
                    pos = para.text.indexOf(token, from, Qt::CaseInsensitive);
                if (pos < 0)
                    break;
                const qsizetype end = pos + token.size();
                if (whole
                    && ((pos > 0 && tokenChar(para.text.at(pos - 1)))
                        || (end < para.text.size() && tokenChar(para.text.at(end))))) {
                    // Moves on by one character, not by the whole token, since an accepted
                    // occurrence may overlap a rejected one. For the token "N" in "NN N" positions
                    // 0 and 1 are rejected and 3 is taken.
                    from = pos + 1;
                    continue;
                }
                replaceRange(s.names, para, int(pos), int(end), repl);
                // Continues behind the inserted text, so a replacement that contains the token is
                // not replaced again: "a" by "aa" ends after one step for each original "a".
                from = pos + repl.size();
                ++count;
                s.dirty = true;
            }
        }
    }
    return count;
}

// Lets the caller choose, from a paragraph's text, the ranges [first, second) to delete. Empty
// paragraphs are not offered. Ranges may come unsorted, overlapping or outside the text. The
// result counts changed paragraphs, not cuts.
int Docx::cutParagraphs(const std::function<std::vector<Cut>(const QString&)>& cuts)
{
    int changed = 0;
    for (auto& sp : d->stories) {
        Story& s = *sp;
        ensureParas(s);
        for (Para& para : s.paras) {
            if (para.text.isEmpty())
                continue;
            std::vector<Cut> ranges = cuts(para.text);
            if (ranges.empty())
                continue;
            // Sorted by their start, the ranges can be joined by comparing each with the last
            // joined one.
            std::sort(ranges.begin(), ranges.end());
            // Joined, then deleted from the last: the earlier positions stay valid.
            std::vector<Cut> joined;
            for (Cut c : ranges) {
                // Limits the range to the text. The end is held at or above the start, so a
                // reversed range becomes empty and is skipped.
                c.first = std::clamp(c.first, 0, int(para.text.size()));
                c.second = std::clamp(c.second, c.first, int(para.text.size()));
                if (c.first == c.second)
                    continue;
                // Touching ranges are joined as well as overlapping ones: (2,5), (5,8) and (7,9)
                // become (2,9).
                if (!joined.empty() && c.first <= joined.back().second)
                    joined.back().second = std::max(joined.back().second, c.second);
                else
                    joined.push_back(c);
            }
            for (auto it = joined.rbegin(); it != joined.rend(); ++it)
                replaceRange(s.names, para, it->first, it->second, QString());
            if (!joined.empty()) {
                s.dirty = true;
                ++changed;
            }
        }
    }
    return changed;
}

void Docx::selectionToStart()
{
    // A selection without a paragraph stands for the start of the document: findForward then
    // begins at the first paragraph, and replaceSelection inserts there.
    d->sel = {};
}

// Selects the next occurrence in the main story, ignoring case, from the end of the current
// selection on. It doesn't wrap round to the start, and the selection stays as it was if nothing
// is found.
bool Docx::findForward(const QString& text)
{
    if (text.isEmpty())
        return false;
    Story& s = d->main();
    ensureParas(s);
    size_t first = 0;
    int from = 0;
    if (d->sel.para) {
        // The selection remembers the paragraph's node, not its index, because the list may have
        // been rebuilt since. If the node is no longer listed the search starts from the
        // beginning.
        for (size_t i = 0; i < s.paras.size(); ++i) {
            if (s.paras[i].node == d->sel.para) {
                first = i;
                from = d->sel.end;
                break;
            }
        }
    }
    for (size_t i = first; i < s.paras.size(); ++i) {
        // The offset applies to the selected paragraph alone; later ones are searched from their
        // start.
        const qsizetype pos = s.paras[i].text.indexOf(text, i == first ? from : 0, Qt::CaseInsensitive);
        if (pos >= 0) {
            d->sel.para = s.paras[i].node;
            d->sel.start = int(pos);
            d->sel.end = int(pos + text.size());
            return true;
        }
    }
    return false;
}

// With no selection the node is null and matches no paragraph, so the result is empty.
QString Docx::selectedText() const
{
    Story& s = d->main();
    ensureParas(s);
    for (const Para& p : s.paras)
        if (p.node == d->sel.para)
            return p.text.mid(d->sel.start, d->sel.end - d->sel.start);
    return {};
}

bool Docx::replaceSelection(const QString& text)
{
    Story& s = d->main();
    ensureParas(s);
    Para* para = nullptr;
    if (d->sel.para) {
        for (Para& p : s.paras)
            if (p.node == d->sel.para)
                para = &p;
    } else if (!s.paras.empty()) {
        // Nothing is selected, so the text is inserted in front of the first paragraph's text.
        para = &s.paras.front();
        d->sel.para = para->node;
        d->sel.start = d->sel.end = 0;
    }
    if (!para)
        return false;
    // The paragraph may have become shorter since it was selected, so both ends are brought back
    // into its text, and the end is not allowed before the start.
    const int start = std::min<int>(d->sel.start, int(para->text.size()));
    const int end = std::clamp<int>(d->sel.end, start, int(para->text.size()));
    const QString repl = normalizeInsert(text);
    replaceRange(s.names, *para, start, end, repl);
    // The new text is selected afterwards, so a following findForward goes on behind it.
    // replaceRange has patched the paragraph's entry, and marking the story as changed is all that
    // remains.
    d->sel.start = start;
    d->sel.end = start + int(repl.size());
    s.dirty = true;
    return true;
}

int Docx::tableCount() const { return int(d->tables.size()); }

int Docx::rowCount(int table) const { return int(d->rows(table).size()); }

int Docx::cellCount(int table, int row) const
{
    const pugi::xml_node r = d->row(table, row);
    return r ? int(d->cells(r).size()) : 0;
}

// Rows may have different numbers of cells, because of merged ones for example; the widest row
// counts.
int Docx::columnCount(int table) const
{
    size_t most = 0;
    for (const auto& r : d->rows(table))
        most = std::max(most, d->cells(r).size());
    return int(most);
}

// Returns false if there is no such cell and then leaves *text alone. A null `text` just asks
// whether the cell exists.
bool Docx::cellText(int table, int row, int column, QString* text) const
{
    const pugi::xml_node tc = d->cell(table, row, column);
    if (!tc)
        return false;
    if (text)
        *text = paragraphsText(d->main(), tc);
    return true;
}

bool Docx::setCellText(int table, int row, int column, const QString& text)
{
    const pugi::xml_node tc = d->cell(table, row, column);
    if (!tc)
        return false;
    d->writeCell(tc, text);
    // writeCell has removed and added nodes that the paragraph list doesn't know about, so the
    // change has to be announced.
    d->mainChanged();
    return true;
}

bool Docx::columnCellText(int table, int column, int index, QString* text) const
{
    const pugi::xml_node tc = d->columnCell(table, column, index);
    if (!tc)
        return false;
    if (text)
        *text = paragraphsText(d->main(), tc);
    return true;
}

bool Docx::setColumnCellText(int table, int column, int index, const QString& text)
{
    const pugi::xml_node tc = d->columnCell(table, column, index);
    if (!tc)
        return false;
    d->writeCell(tc, text);
    d->mainChanged();
    return true;
}

// Puts the text into the first cell and empties the others, keeping their formatting.
bool Docx::setRowText(int table, int row, const QString& text)
{
    const auto cs = d->cells(d->row(table, row));
    if (cs.empty())
        return false;
    for (size_t i = 0; i < cs.size(); ++i)
        d->writeCell(cs[i], i == 0 ? text : QString());
    d->mainChanged();
    return true;
}

bool Docx::appendRow(int table)
{
    const auto& rs = d->rows(table);
    if (rs.empty())
        return false;
    // The handle is copied out of the list, since the list itself is about to grow and may move
    // its elements.
    const pugi::xml_node last = rs.back();
    pugi::xml_node copy = last.parent().insert_copy_after(last, last);
    // The cached list is extended instead of dropped, so that appending many rows one after
    // another doesn't collect the rows each time.
    d->rowCache[size_t(table - 1)]->push_back(copy); // the last row now
    d->clearRowClone(copy);
    d->mainChanged();
    return true;
}

// Inserts blank copies of the row above it. Each copy goes directly in front of the original and
// so behind the earlier copies, which makes the first one the topmost. A count of 0 succeeds
// without adding a row.
bool Docx::insertRows(int table, int row, int count)
{
    const pugi::xml_node r = d->row(table, row);
    if (!r || count < 0)
        return false;
    pugi::xml_node firstNew;
    for (int i = 0; i < count; ++i) {
        pugi::xml_node copy = r.parent().insert_copy_before(r, r);
        d->clearRowClone(copy);
        if (!firstNew)
            firstNew = copy;
    }
    d->rowCache.clear();
    if (firstNew) {
        // Word leaves the selection on the new rows.
        d->sel.para = firstNew.find_node([&](const pugi::xml_node& x) { return named(x, d->main().names.p); });
        // An empty selection at the start of the first new row: replaceSelection would insert its
        // text there.
        d->sel.start = d->sel.end = 0;
    }
    d->mainChanged();
    return true;
}

// Adds `count` rows behind the template, which itself stays in the table. `texts` is asked for the
// cell texts of each row by index from 0; if it is null or returns an empty list the row stays
// blank.
bool Docx::appendRowsFromTemplate(int table, int templateRow, int count,
                                  const std::function<QStringList(int)>& texts)
{
    const pugi::xml_node templ = d->row(table, templateRow);
    if (!templ || count < 0)
        return false;
    if (count == 0)
        return true;
    // The template emptied once; every new row but the last is a copy of it
    // put in front of it, the last one is this row itself.
    pugi::xml_node empty = templ.parent().insert_copy_after(templ, templ);
    d->clearRowClone(empty);
    std::vector<pugi::xml_node> added;
    added.reserve(size_t(count));
    std::vector<Piece> scratch;
    for (int i = 0; i < count; ++i) {
        // With a count of 3, rows 0 and 1 are copies put in front of the blank row, and row 2 is
        // the blank row. It is filled last, so the copies are all taken while it is still empty.
        const pugi::xml_node tr = i + 1 < count ? empty.parent().insert_copy_before(empty, empty) : empty;
        added.push_back(tr);
        const QStringList row = texts ? texts(i) : QStringList();
        if (row.isEmpty())
            continue;
        const auto cs = d->cells(tr);
        // Surplus texts are ignored, and cells without a text stay blank.
        for (size_t c = 0; c < cs.size() && c < size_t(row.size()); ++c)
            d->fillEmptiedCell(cs[c], row[qsizetype(c)], scratch);
    }
    auto& rs = *d->rowCache[size_t(table - 1)];
    // Rows are numbered from 1, so this offset is the place right behind the template: for
    // template row 2, at index 1, the new rows start at index 2.
    rs.insert(rs.begin() + templateRow, added.begin(), added.end());
    d->mainChanged();
    return true;
}

namespace {

// Lets pugixml print onto the end of an existing byte array. It holds a reference, so the array
// must outlive it.
struct AppendWriter : pugi::xml_writer {
    QByteArray& out;
    explicit AppendWriter(QByteArray& o) : out(o) {}
    void write(const void* data, size_t size) override { out.append(static_cast<const char*>(data), qsizetype(size)); }
};

// Stands around the template row while the document is written, to find
// where the streamed rows go.
constexpr char kRowsBegin[] = "kestor-streamed-rows-begin";
constexpr char kRowsEnd[] = "kestor-streamed-rows-end";

} // namespace

// Saves the document with rows supplied one at a time in place of the template row, for tables too
// large to be kept as a tree. `next` fills in the texts of a row and returns false when there are
// no more. The new rows exist only in the file: the document in memory keeps its template row,
// which the file does not contain.
bool Docx::saveWithStreamedRows(const QString& path, int table, int templateRow,
                                const std::function<bool(QStringList&)>& next, QString* error)
{
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    const pugi::xml_node templ = d->row(table, templateRow);
    if (!templ)
        return fail(QStringLiteral("В документе нет строки %1 таблицы %2").arg(templateRow).arg(table));
    Story& story = d->main();
    // The document around the rows: written once with the template row
    // between two marks, and cut there.
    pugi::xml_node parent = templ.parent();
    pugi::xml_node begin = parent.insert_child_before(pugi::node_comment, templ);
    begin.set_value(kRowsBegin);
    pugi::xml_node end = parent.insert_child_after(pugi::node_comment, templ);
    end.set_value(kRowsEnd);
    const QByteArray whole = opc::saveXml(story.doc);
    // The marks are taken out as soon as the text is made, before anything can fail, so the tree
    // is again what it was.
    parent.remove_child(begin);
    parent.remove_child(end);
    const QByteArray beginMark = QByteArray("<!--") + kRowsBegin + "-->";
    const QByteArray endMark = QByteArray("<!--") + kRowsEnd + "-->";
    const qsizetype head = whole.indexOf(beginMark);
    const qsizetype tail = whole.indexOf(endMark);
    // A missing end mark gives -1, which is less than any valid head, so this covers the loss of
    // either mark.
    if (head < 0 || tail < head)
        return fail(QStringLiteral("Не удалось записать документ"));

    // The main part is gathered in a temporary file, which is deleted when this object goes. It
    // has to last until the archive is closed.
    QTemporaryFile body;
    if (!body.open())
        return fail(QStringLiteral("Не удалось создать временный файл: ") + body.errorString());
    QByteArray buffer;
    buffer.reserve(1 << 17);
    buffer.append(whole.constData(), head);
    // The template is emptied once in a document of its own, and each row starts as a copy of it.
    // The main tree doesn't grow.
    pugi::xml_document emptied;
    d->clearRowClone(emptied.append_copy(templ));
    pugi::xml_document row;
    AppendWriter writer(buffer);
    std::vector<Piece> scratch;
    QStringList texts;
    bool written = true;
    while (written && next(texts)) {
        // Frees the previous row, so only one is held at any time.
        row.reset();
        const pugi::xml_node tr = row.append_copy(emptied.first_child());
        const auto cs = d->cells(tr);
        for (size_t c = 0; c < cs.size() && c < size_t(texts.size()); ++c)
            d->fillEmptiedCell(cs[c], texts[qsizetype(c)], scratch);
        // Raw format adds no line breaks or indentation between the elements of the row.
        tr.print(writer, "", pugi::format_raw, pugi::encoding_utf8);
        // `next` gets an empty list each time, so texts of a row can't carry over into a shorter
        // one.
        texts.clear();
        // Written out whenever 65536 bytes have gathered, which keeps memory use independent of
        // the number of rows. A failed write ends the loop.
        if (buffer.size() >= (1 << 16)) {
            written = body.write(buffer) == buffer.size();
            buffer.clear();
        }
    }
    // Continues behind the end mark. Together with the cut at the begin mark this leaves out both
    // marks and the template row between them.
    buffer.append(whole.constData() + tail + endMark.size(), whole.size() - tail - endMark.size());
    // The flush matters: libzip opens the file by name and would not see what is still buffered
    // here.
    written = written && body.write(buffer) == buffer.size() && body.flush();
    if (!written)
        return fail(QStringLiteral("Не удалось записать временный файл: ") + body.errorString());

    // The package as it stands, then its main part replaced by the file
    // (every other part is copied as it is stored).
    d->flushStories();
    // On failure the package has the error to report, so `fail` is not used here.
    if (!d->pkg.save(path, error))
        return false;
    int code = 0;
    zip_t* za = zip_open(QFile::encodeName(path).constData(), 0, &code);
    if (!za) {
        zip_error_t e;
        zip_error_init_with_code(&e, code);
        const QString why = QString::fromUtf8(zip_error_strerror(&e));
        zip_error_fini(&e);
        return fail(QStringLiteral("Не удалось записать файл %1: %2").arg(path, why));
    }
    const zip_int64_t at = zip_name_locate(za, story.part.toUtf8().constData(), ZIP_FL_NOCASE);
    zip_source_t* src = at < 0 ? nullptr : zip_source_file(za, QFile::encodeName(body.fileName()).constData(), 0, 0);
    // On success the archive takes over the source. If the replacement fails it still belongs to
    // this function, which is why it is freed below in that case alone.
    const bool replaced = src && zip_file_replace(za, zip_uint64_t(at), src, 0) == 0;
    // Closing is when libzip actually reads the temporary file and writes the archive, so its
    // result decides whether the save worked.
    if (!replaced || zip_close(za) != 0) {
        // The message belongs to the archive and is copied before zip_discard frees it.
        const QString why = QString::fromUtf8(zip_strerror(za));
        if (src && !replaced)
            zip_source_free(src);
        zip_discard(za);
        return fail(QStringLiteral("Не удалось записать файл %1: %2").arg(path, why));
    }
    d->path = path;
    return true;
}

// Returns the number of the first table containing the text in any case, counted from 1, or 0 if
// there is none. Paragraphs are joined by '\n', so a text running over two cells is not found
// unless it contains that break.
int Docx::findTable(const QString& text) const
{
    for (int t = 1; t <= int(d->tables.size()); ++t)
        if (paragraphsText(d->main(), d->tables[size_t(t - 1)]).contains(text, Qt::CaseInsensitive))
            return t;
    return 0;
}

// `copies` is the total wanted, the original included: 3 adds two tables, 1 adds none. Tables
// behind the original get higher numbers afterwards.
bool Docx::repeatTable(int table, int copies)
{
    if (table < 1 || table > int(d->tables.size()) || copies < 1)
        return false;
    const Names& n = d->main().names;
    const pugi::xml_node original = d->tables[size_t(table - 1)];
    pugi::xml_node last = original;
    for (int k = 1; k < copies; ++k) {
        // An empty paragraph between the tables keeps them apart; Word shows tables that follow
        // each other directly as one.
        pugi::xml_node gap = last.parent().insert_child_after(n.p.c_str(), last);
        pugi::xml_node copy = last.parent().insert_copy_after(original, gap);
        stripIds(copy);
        last = copy;
    }
    // collectTables appends, so the list is emptied first. The cached rows are kept by table
    // number, and those numbers have just shifted.
    d->tables.clear();
    d->rowCache.clear();
    collectTables(n, d->main().doc.document_element().child(n.body.c_str()), d->tables);
    d->mainChanged();
    return true;
}

// Later tables move down by one number, so a caller removing several by number should go from the
// last to the first.
bool Docx::removeTable(int table)
{
    if (table < 1 || table > int(d->tables.size()))
        return false;
    const pugi::xml_node t = d->tables[size_t(table - 1)];
    t.parent().remove_child(t);
    const Names& n = d->main().names;
    d->tables.clear();
    d->rowCache.clear();
    collectTables(n, d->main().doc.document_element().child(n.body.c_str()), d->tables);
    d->mainChanged();
    return true;
}

// Underlines the runs of the cell, those of nested tables included. A run without properties gets
// an element for them. A cell without runs stays unchanged and still counts as a success.
bool Docx::underlineCell(int table, int row, int column)
{
    const pugi::xml_node tc = d->cell(table, row, column);
    if (!tc)
        return false;
    const Names& n = d->main().names;
    std::vector<pugi::xml_node> runs;
    collectRuns(n, tc, runs);
    for (pugi::xml_node run : runs)
        setUnderline(n, ensureFirstChild(run, n.rPr));
    d->mainChanged();
    return true;
}

// Text of the main story, a line for each paragraph. Text boxes appear as paragraphs of their own,
// after the one they are anchored in.
QString Docx::text() const
{
    Story& s = d->main();
    ensureParas(s);
    QStringList lines;
    for (const Para& p : s.paras)
        lines << p.text;
    return lines.join(QLatin1Char('\n'));
}

// Headers and footers in the order they were loaded, which is that of the main part's
// relationships. Footnotes and endnotes are left out.
QString Docx::headerFooterText() const
{
    QStringList lines;
    for (auto& sp : d->stories) {
        if (sp->kind != StoryKind::HeaderFooter)
            continue;
        ensureParas(*sp);
        for (const Para& p : sp->paras)
            lines << p.text;
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace office
