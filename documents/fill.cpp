// The blank filler: the entry, the shared machinery (the printed record,
// look-ups, progress, failures), the rewriting of older token spellings and
// the families of the department, the territorial body and the inspection.
#include "documents/fill.h"

#include "documents/fill_p.h"
#include "documents/print.h"
#include "platform/text/russian_text.h"
#include "platform/office/docx.h"
#include "platform/office/word.h"
#include "platform/ui/messages.h"
#include "shell/datamodule.h"
#include "shell/global.h"

#include <QApplication>
#include <QDir>
#include <QProgressBar>
#include <QWidget>
#include <cmath>

namespace documents {

namespace {

// The one store behind setRegionPrefix() and regionPrefix(). As a function's static it is created
// on first use, so it does not depend on the order in which global objects are built. It is empty
// until set.
QString& regionPrefixValue()
{
    static QString p;
    return p;
}

// ---------------------------------------------------------------- failures

QString failureReport(const QStringList& failures)
{
    QString out = QStringLiteral("Документ заполнен не полностью: не удалось прочитать данные.\n");
    for (const QString& f : failures)
        out += QStringLiteral("- ") + f + QLatin1Char('\n');
    return out + QStringLiteral("Незаполненные поля оставлены в документе.");
}

} // namespace

// ==================================================================== public

void setRegionPrefix(const QString& prefix) { regionPrefixValue() = prefix; }
QString regionPrefix() { return regionPrefixValue(); }

// A code of six or more digits carries its region in the first three: 123456 gives "123". A
// shorter one, such as 12345, does not, and the prefix set for the installation is used instead.
QString territorialBodyKey(int idRaion)
{
    const QString code = QString::number(idRaion);
    return code.size() > 5 ? code.left(3) : regionPrefix();
}

int RewriteLegacyTokens(office::Docx& doc)
{
    // The right-hand spellings are the ones the families look for, such as #D_2# and #D_3# in
    // inspection() and #TEL# in department(). The rewriting therefore has to come before any
    // family is filled.
    static const std::pair<const char*, const char*> kLegacy[] = {
        {"MESTO_ROGD1", "#MESTO_ROGD_1#"}, {"MESTO_ROGD2", "#MESTO_ROGD_2#"}, {"MESTO_ROGD_2", "#MESTO_ROGD_2#"},
        {"FIO_PRED1", "#FIO_PRED_1#"},     {"FIO_PRED2", "#FIO_PRED_2#"},     {"D2", "#D_2#"},
        {"D3", "#D_3#"},                   {"TEL", "#TEL#"},
    };
    // Older blanks wrote these in capitals as tokens of their own: "Tel." or
    // "hotel" is ordinary text.
    int n = 0;
    for (const auto& [legacy, current] : kLegacy)
        n += doc.replaceAll(QString::fromLatin1(legacy), QString::fromLatin1(current),
                            office::Docx::MatchCase | office::Docx::WholeToken);
    return n;
}

// Parts that are blank are left out together with their space: "A", " ", "C" gives "A C", and
// three blank parts give empty text.
QString FullName(const QString& fam, const QString& name, const QString& otch)
{
    QStringList parts;
    for (const QString& p : {fam, name, otch})
        if (!p.trimmed().isEmpty())
            parts << p.trimmed();
    return parts.join(QLatin1Char(' '));
}

// Each part brings its own leading space or label and is left out when empty. House "5А", building
// "2" and letter "Б" add " 5а корп.2 лит.б" after the street. Only the street keeps capitals,
// through CapitalizeName; the rest is lowered.
QString AddressForm(const QString& abr, const QString& street, const QString& house, const QString& building,
                    const QString& letter)
{
    QString out;
    if (!abr.isEmpty() || !street.isEmpty())
        out = abr.toLower() + QLatin1Char(' ') + rutext::CapitalizeName(street);
    if (!house.isEmpty())
        out += QLatin1Char(' ') + house.toLower();
    if (!building.isEmpty())
        out += QStringLiteral(" корп.") + building.toLower();
    if (!letter.isEmpty())
        out += QStringLiteral(" лит.") + letter.toLower();
    return out;
}

bool FillBlankDocument(const QString& fileName, bool showProgress, const QString& gaugeName,
                       db::DataSource* source, const QString& blankKind, const QString& formName)
{
    // Lives to the end of the function, so its destructor hides the bar on each way out, an early
    // return or an exception included.
    fill_detail::Progress progress(showProgress, formName, gaugeName);
    office::CreateWord();
    if (!office::OpenDocument(fileName)) {
        office::SetWordVisible(false);
        ui::messages().spravka(QStringLiteral("Не удалось открыть бланк ") + QDir::toNativeSeparators(fileName)
                               + QStringLiteral(": ") + office::WordLastError());
        return false;
    }
    // The source may be null; the filler then has no record, and the families that depend on the
    // record's fields are skipped.
    fill_detail::Filler filler(*office::ActiveDocument(), source ? source->dataset() : nullptr, blankKind, progress);
    filler.run();
    const bool shown = office::SetWordVisible(true);
    // Saved but not opened (no program for it): the opener has told where the file is.
    if (!shown && !office::WordLastError().isEmpty())
        ui::messages().error(QStringLiteral("Не удалось сохранить и показать документ ")
                             + QDir::toNativeSeparators(fileName) + QStringLiteral(": ") + office::WordLastError());
    // A partly filled document is still shown, and the list of failures comes after it. The result
    // is true only when the document was shown and no section failed.
    if (!filler.failures().isEmpty())
        ui::messages().warning(failureReport(filler.failures()));
    return shown && filler.failures().isEmpty();
}

// The filler is reached through this hook, so this has to run before the first blank is filled by
// that path.
void installFiller() { setFillHook(&FillBlankDocument); }

// ==================================================================== machinery

namespace fill_detail {

// Each break character becomes a space of its own, so "a\r\nb" has two spaces between the letters;
// section() squeezes them with simplified().
QString oneLine(const QString& s)
{
    QString out = s;
    out.replace(QLatin1Char('\r'), QLatin1Char(' '));
    out.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return out;
}

// An empty date prints as blanks to be written by hand: «__» ________ 20__ г. (__.__.____).
QString monthYear(const QDate& d)
{
    return d.isValid() ? rutext::MonthNameRu(true, d) + QLatin1Char(' ') + QString::number(d.year())
                       : QStringLiteral("________ 20__");
}

QString dayText(const QDate& d) { return d.isValid() ? QString::number(d.day()) : QStringLiteral("__"); }

QString fullDate(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : QStringLiteral("__.__.____"); }

// A count missing from the record prints as a blank to be written by hand.
const QString kCountBlank = QStringLiteral("___");

// Expects a comma as the decimal sign. "8,00" loses its zeros and then the comma and gives "8";
// "7,50" gives "7,5". Text without a comma is returned at once, or "10" would become "1".
QString trimDecimal(const QString& s)
{
    const qsizetype comma = s.indexOf(QLatin1Char(','));
    if (comma < 0)
        return s;
    QString out = s;
    while (out.endsWith(QLatin1Char('0')))
        out.chop(1);
    if (out.endsWith(QLatin1Char(',')))
        out.chop(1);
    return out;
}

// ---------------------------------------------------------------- Record

namespace {
// Takes real date values and nothing else: a null, a number or a text gives an invalid date, which
// fullDate(), dayText() and monthYear() print as blanks to fill in by hand.
QDate toDate(const QVariant& v)
{
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    return {};
}
} // namespace

// Takes the columns and values out of the statement's current row, because one() closes the
// statement before the record is used and all() moves on to the next row.
Record Record::from(const db::Statement& st)
{
    Record r;
    r.found_ = true;
    r.columns_ = const_cast<db::Statement&>(st).columns();
    r.values_ = st.row();
    return r;
}

// Names are compared without regard to case, and the first column that matches wins. A column that
// is not there, or a record that was not found, gives an invalid value, so callers can read a
// missing row without testing for it first.
QVariant Record::value(const QString& column) const
{
    for (size_t i = 0; i < columns_.size() && i < values_.size(); ++i)
        if (columns_[i].name.compare(column, Qt::CaseInsensitive) == 0)
            return values_[i];
    return {};
}

// A column that is not in the record counts as null too.
bool Record::isNull(const QString& column) const
{
    const QVariant v = value(column);
    return !v.isValid() || v.isNull();
}

// Unlike value(), this formats by the column's type, so the text is what a dataset would display.
QString Record::text(const QString& column) const
{
    for (size_t i = 0; i < columns_.size() && i < values_.size(); ++i)
        if (columns_[i].name.compare(column, Qt::CaseInsensitive) == 0)
            return db::Dataset::displayText(values_[i], columns_[i].type);
    return {};
}

QDate Record::date(const QString& column) const { return toDate(value(column)); }

// Null, missing and non-numeric text all give 0. Where 0 and "not entered" must be told apart, ask
// isNull() first, as inspection() does for KOL_D.
int Record::toInt(const QString& column) const { return text(column).trimmed().toInt(); }

// ---------------------------------------------------------------- Progress

Progress::Progress(bool show, const QString& formName, const QString& gaugeName)
{
    if (!show || gaugeName.isEmpty() || !qApp)
        return;
    // The bar is found by name: first a widget named like the form, then a progress bar inside it.
    // A widget with the right name but no such bar does not end the search, as another window may
    // carry the same name.
    for (QWidget* w : QApplication::allWidgets()) {
        if (w->objectName().compare(formName, Qt::CaseInsensitive) != 0)
            continue;
        for (QProgressBar* b : w->findChildren<QProgressBar*>()) {
            if (b->objectName().compare(gaugeName, Qt::CaseInsensitive) == 0) {
                bar_ = b;
                break;
            }
        }
        if (bar_)
            break;
    }
    if (bar_) {
        // Starts at 1 so that the bar shows movement at once; min covers a bar whose maximum is 0.
        bar_->setValue(std::min(1, bar_->maximum()));
        bar_->setVisible(true);
    }
}

Progress::~Progress()
{
    if (bar_)
        bar_->setVisible(false);
}

void Progress::step()
{
    // A reset QProgressBar has a value below its minimum, so it is counted as 0 and the first step
    // gives 1. At the maximum further steps change nothing: 99 of 100 goes to 100 and stays there.
    if (bar_)
        bar_->setValue(std::min(std::max(bar_->value(), 0) + 1, bar_->maximum()));
}

void Progress::rows(int index, int count)
{
    // Sets a place in proportion to the rows done rather than adding to it. With a maximum of 100,
    // row 3 of 8 is 37.5 and gives 38. The test of count prevents a division by zero.
    if (bar_ && count > 0)
        bar_->setValue(int(std::lround(double(bar_->maximum()) * index / count)));
}

// ---------------------------------------------------------------- Filler

Filler::Filler(office::Docx& doc, db::Dataset* source, const QString& kind, Progress& progress)
    : doc_(doc), source_(source), kind_(kind), progress_(progress)
{
}

// The order matters. Older spellings are rewritten first; department() keeps the telephone that
// inspection() prints; inspection() may put inspector tokens into the text for the inspector
// families to fill. Each family runs when the record has the fields it needs, and the territorial
// body runs regardless of the record.
void Filler::run()
{
    RewriteLegacyTokens(doc_);
    step();
    if (has(QStringLiteral("ID_RAION")))
        department();
    territorialBody();
    // An order is itself the inspection record, so its kind is enough and UNI_PROVERKA need not be
    // there.
    if (has(QStringLiteral("UNI_PROVERKA")) || kind_ == kKindRasp)
        inspection();
    if (has(QStringLiteral("COD_IDENT")) && has(QStringLiteral("ID_RAION")))
        object();
    if (has(QStringLiteral("FAM")) && has(QStringLiteral("ID_RAION")))
        inspectorByFam();
    step();
    if (has(QStringLiteral("INSPEK")) && has(QStringLiteral("ID_RAION")))
        inspectorByInspek();
    if (kind_ == kKindAct)
        act();
    else if (kind_ == kKindRasp)
        orderTexts();
    else if (kind_ == kKindPredp)
        prescription();
    else if (kind_ == kKindForma13)
        objectForm13();
    else if (isCaseKind(kind_))
        caseFamilies();
    // Must come last: the cuts judge the optional parts by the marks that put() left, and remove
    // those marks from the text as well.
    doc_.cutParagraphs(optionalPartCuts);
}

// Tells whether the record has such a column, not whether it holds a value. Without a dataset it
// is false, which guards the uses of source_ in value() and text().
bool Filler::has(const QString& field) const { return source_ && source_->hasField(field); }

QVariant Filler::value(const QString& field) const
{
    // An unknown field, a closed dataset and a dataset without a current row all give an invalid
    // value instead of an error.
    if (!has(field) || !source_->isOpen() || source_->recNo() < 0)
        return {};
    return source_->field(field).value();
}

QString Filler::text(const QString& field) const
{
    if (!has(field) || !source_->isOpen() || source_->recNo() < 0)
        return {};
    return source_->field(field).asString();
}

int Filler::toInt(const QString& field) const { return text(field).trimmed().toInt(); }

QDate Filler::date(const QString& field) const { return toDate(value(field)); }

// A token's text goes in between the field marks, so that the optional parts
// know at the end which of their tokens received text.
void Filler::put(const QString& token, const QString& text) { office::ReplaceAll(token, fieldText(text)); }

// Puts the same marks around the text as put() does, but asks for whole tokens, for names that may
// also occur inside a longer word.
void Filler::putToken(const QString& token, const QString& text)
{
    doc_.replaceAll(token, fieldText(text), office::Docx::WholeToken);
}

// Wraps the text in marks line by line: "a\r\nb" becomes open, a, close, the break, open, b,
// close. Marks are thus balanced within each line, which the optional parts need if a line becomes
// a paragraph of its own. Empty text still gives an open and a close mark, and that pair is how an
// unfilled field is recognised.
QString fieldText(const QString& text)
{
    QString out;
    out.reserve(text.size() + 2);
    out += kFieldOpen;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n')) {
            out += c;
            continue;
        }
        out += kFieldClose;
        out += c;
        // The two characters of one break stay together; otherwise an empty pair of marks would
        // stand between them.
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
            out += text.at(++i);
        out += kFieldOpen;
    }
    out += kFieldClose;
    return out;
}

// Puts the text in without field marks, so it counts as the blank's own wording: braces in it open
// optional parts, and it does not make a part count as filled.
void Filler::putBlankText(const QString& token, const QString& text) { office::ReplaceAll(token, text); }

// ---------------------------------------------------------------- optional parts

namespace {

bool isFieldMark(QChar c) { return c == kFieldOpen || c == kFieldClose; }
bool isSeparator(QChar c) { return c == QLatin1Char(',') || c == QLatin1Char(';') || c == QLatin1Char('/'); }

const QString kPartOpen = QStringLiteral("{{");
const QString kPartClose = QStringLiteral("}}");

// The "}}" that closes the part opened at `from` (parts nest), or -1. Braces
// in what a field received are its text, not the blank's.
int partEnd(const QString& t, int from)
{
    // Starts at 1 for the part already opened. In "{{a{{b}}c}}" from 0, the inner braces at 3
    // raise it to 2, those at 6 lower it to 1, and those at 9 bring it to 0, so 9 is returned.
    int depth = 1;
    int inField = 0;
    for (int k = from + 2; k + 1 < t.size();) {
        if (t.at(k) == kFieldOpen || t.at(k) == kFieldClose) {
            // Fields can lie inside fields, so they are counted, not flagged; a stray closing mark
            // is held at 0.
            inField = t.at(k) == kFieldOpen ? inField + 1 : std::max(inField - 1, 0);
            ++k;
        } else if (inField > 0) {
            ++k;
        } else if (t.at(k) == u'{' && t.at(k + 1) == u'{') {
            ++depth;
            k += 2;
        } else if (t.at(k) == u'}' && t.at(k + 1) == u'}') {
            if (--depth == 0)
                return k;
            k += 2;
        } else {
            ++k;
        }
    }
    // With -1 the caller takes the opening braces for ordinary text and they stay in the document.
    return -1;
}

// Whether t[from, to) holds a field, and whether one of them received text.
std::pair<bool, bool> fieldsIn(const QString& t, int from, int to)
{
    // Both answers cover nested parts too, so an outer part is kept when a field inside an inner
    // one has text. White space alone does not count as text received.
    bool field = false, filled = false;
    int depth = 0;
    for (int k = from; k < to; ++k) {
        const QChar p = t.at(k);
        if (p == kFieldOpen) {
            field = true;
            ++depth;
        } else if (p == kFieldClose) {
            depth = std::max(depth - 1, 0);
        } else if (depth > 0 && !p.isSpace()) {
            filled = true;
        }
    }
    return {field, filled};
}

} // namespace

// Walks the text once and returns the ranges [from, to) to remove, as positions in t, which itself
// is not changed. Meanwhile it builds in `shown` what will be printed, because the rules on
// spaces, separators and full stops depend on the printed neighbour. shown, shownAt and
// shownInField must grow and shrink together. Writing [ ] for the marks, "A {{B[]}}, C" loses the
// range from 1 to 9 and prints as "A, C".
std::vector<office::Docx::Cut> optionalPartCuts(const QString& t)
{
    std::vector<office::Docx::Cut> cuts;
    QString shown;            // the text printed so far
    std::vector<int> shownAt; // where each of its characters stands in t
    std::vector<bool> shownInField; // whether each of them is a field's text
    std::vector<int> ends;    // the "}}" of the parts being printed, innermost last
    std::vector<qsizetype> fieldStarts; // the printed length where each open field began
    bool emptyLast = false;   // a field that received nothing since the last printed character
    // Skips the marks, which are not printed, to find the character that would follow; a null
    // character means the end of the text.
    auto nextShown = [&](int i) {
        while (i < t.size() && isFieldMark(t.at(i)))
            ++i;
        return i < t.size() ? t.at(i) : QChar();
    };
    for (int i = 0; i < t.size();) {
        const QChar c = t.at(i);
        if (isFieldMark(c)) {
            if (c == kFieldOpen) {
                // A stack, because a field's text may itself hold tokens filled later, as the
                // commission text of inspection() does. Comparing the printed length at the
                // opening with that at the close shows whether the field gave any text.
                fieldStarts.push_back(shown.size());
            } else if (!fieldStarts.empty()) {
                if (shown.mid(fieldStarts.back()).trimmed().isEmpty())
                    emptyLast = true;
                fieldStarts.pop_back();
            }
            // The marks go from the document whatever becomes of the part around them.
            cuts.emplace_back(i, i + 1);
            ++i;
            continue;
        }
        // These braces close a part that is being printed; ends holds nested parts with the
        // innermost last, so comparing with the last entry is enough.
        if (!ends.empty() && i == ends.back()) {
            cuts.emplace_back(i, i + 2);
            ends.pop_back();
            i += 2;
            continue;
        }
        // Braces met inside a field are the value's own text, so a part is looked for only when no
        // field is open.
        const int end = fieldStarts.empty() && t.mid(i, 2) == kPartOpen ? partEnd(t, i) : -1;
        if (end < 0) {
            // The blank's own full stop right after a field's text that ends
            // with one ("руб.", "2014г.") is that text's.
            if (c == u'.' && fieldStarts.empty() && !shownInField.empty() && shownInField.back()
                && shown.endsWith(QLatin1Char('.'))) {
                // With [ ] for the marks, "[5 руб.]." prints as "5 руб.": the second full stop is
                // cut and does not enter `shown`.
                cuts.emplace_back(i, i + 1);
                ++i;
                continue;
            }
            shown += c;
            shownAt.push_back(i);
            shownInField.push_back(!fieldStarts.empty());
            // A space does not end the effect of an empty field, so a separator that comes after
            // "[] " is still seen as following nothing.
            if (!c.isSpace())
                emptyLast = false;
            ++i;
            continue;
        }
        const auto [field, filled] = fieldsIn(t, i + 2, end);
        // A part without any field is not dropped: it falls through and is printed without its
        // braces.
        if (field && !filled) {
            // The part goes whole, and of the spaces around it one is left.
            int from = i;
            const QChar after = nextShown(end + 2);
            // The space before the part goes too when a space, closing punctuation or the end of
            // the text follows; otherwise "A {{..}} B" would keep two spaces, and "A {{..}}, B"
            // one before the comma. Before a word the space stays.
            if (shown.endsWith(QLatin1Char(' '))
                && (after.isNull() || after.isSpace() || QStringLiteral(",.;:)»").contains(after))) {
                from = shownAt.back();
                shown.chop(1);
                shownAt.pop_back();
                shownInField.pop_back();
            }
            cuts.emplace_back(from, end + 2);
            i = end + 2;
            continue;
        }
        // Printed without its braces; a separator it opens goes when nothing
        // printed stands before it, or what does is an opening bracket, a
        // colon, a separator, or a token that received nothing (a part that
        // went took its own separator with it).
        cuts.emplace_back(i, i + 2);
        // The contents of a kept part are read by this same loop, so a nested part inside it is
        // judged on its own fields.
        ends.push_back(end);
        i += 2;
        // Looks past marks and spaces for the first visible character of the part, to see whether
        // the part opens with a separator.
        int k = i;
        while (k < end && (isFieldMark(t.at(k)) || t.at(k).isSpace()))
            ++k;
        const QString before = shown.trimmed();
        if (k < end && isSeparator(t.at(k))
            && (before.isEmpty() || emptyLast || QStringLiteral("(«:,;/").contains(before.back()))) {
            // The separator is removed with the spaces after it: "({{, [x]}})" prints as "(x)".
            // Marks passed on the way still have to enter or leave fieldStarts, or later text
            // would be taken for a field's or for the blank's by mistake.
            int stop = k + 1;
            while (stop < end && t.at(stop).isSpace())
                ++stop;
            for (; i < stop; ++i) {
                if (t.at(i) == kFieldOpen)
                    fieldStarts.push_back(shown.size());
                else if (t.at(i) == kFieldClose && !fieldStarts.empty())
                    fieldStarts.pop_back();
                cuts.emplace_back(i, i + 1);
            }
        }
    }
    return cuts;
}

// Looks in the body and in the headers and footers, so that inspection() can spare the queries for
// lists the blank does not use.
bool Filler::contains(const QString& token) const
{
    return doc_.text().contains(token, Qt::CaseInsensitive)
           || doc_.headerFooterText().contains(token, Qt::CaseInsensitive);
}

namespace {
// Binds and runs the query, leaving the statement in the caller's holder; the returned reference
// is valid as long as that holder is. A missing data module is reported by an exception instead of
// a null dereference.
db::Statement& prepared(std::unique_ptr<db::Statement>& st, const QString& sql, const Filler::Params& params)
{
    if (!DataModule1)
        throw db::Error(QStringLiteral("нет соединения с основной базой данных"));
    st = std::make_unique<db::Statement>(DataModule1->IBDatabase_main, DataModule1->IBTransaction1, sql);
    for (const auto& [name, v] : params)
        st->setParam(name, v);
    st->execute();
    return *st;
}
} // namespace

// Takes the first row and ignores the rest, so a query that may find several must order them. With
// no row the record is empty: found() is false and its texts are empty.
Record Filler::one(const QString& sql, const Params& params)
{
    std::unique_ptr<db::Statement> holder;
    db::Statement& st = prepared(holder, sql, params);
    Record r = st.eof() ? Record() : Record::from(st);
    st.close();
    return r;
}

std::vector<Record> Filler::all(const QString& sql, const Params& params)
{
    std::unique_ptr<db::Statement> holder;
    db::Statement& st = prepared(holder, sql, params);
    std::vector<Record> out;
    for (; !st.eof(); st.next())
        out.push_back(Record::from(st));
    st.close();
    return out;
}

// Keeps one failed query from stopping the rest of the document. Tokens put before the failure
// keep their text, those after it stay in the blank, and the message joins failures() for the
// closing warning.
void Filler::section(const QString& what, const std::function<void()>& part)
{
    try {
        part();
    } catch (const db::Abort&) {
        throw;
    } catch (const std::exception& e) {
        // The message is brought to one line, since failureReport() gives each failure a line of
        // its own.
        failures_ << what + QStringLiteral(": ") + oneLine(ui::failureText(e)).simplified();
    }
}

// An empty fullToken means the blank has no full date for this one; the day and the month tokens
// are put in either case. For 5 March 2024 the full date is "05.03.2024" and the day "5", without
// a zero.
void Filler::putDate(const QDate& d, const QString& fullToken, const QString& dayToken, const QString& monthToken)
{
    if (!fullToken.isEmpty())
        put(fullToken, fullDate(d));
    put(dayToken, dayText(d));
    put(monthToken, monthYear(d));
}

// The blank already has the first row, so a row is added from the second record on: three records
// from firstCell 2 fill 2, 3 and 4 and add two rows. With no records the table is left as it is.
void Filler::writeList(int table, const std::vector<Record>& rows, int firstCell,
                       const std::function<QStringList(const Record&)>& columns)
{
    for (size_t i = 0; i < rows.size(); ++i) {
        if (i > 0)
            office::AddTableRow(table);
        const QStringList cells = columns(rows[i]);
        const int cell = firstCell + int(i);
        // If the first column cannot be written, the list stops there, since the following records
        // would be placed by the same count. Columns are numbered from 1, hence the c + 1 below.
        if (cells.isEmpty() || !office::SetColumnCellText(table, cell, 1, fieldText(cells.first())))
            break;
        for (qsizetype c = 1; c < cells.size(); ++c)
            office::SetColumnCellText(table, cell, int(c) + 1, fieldText(cells[c]));
        progress_.rows(int(i) + 1, int(rows.size()));
    }
}

// ==================================================================== family 1: department

void Filler::department()
{
    // If the department has no row, the record is empty and the tokens are replaced by empty text;
    // they stay in the blank only when the query fails.
    section(QStringLiteral("Сведения об отделе"), [&] {
        const Record r = one(QStringLiteral("select full_name, short_name as full_name1, fio_nach, tel, helpline, "
                                            "adres, name, path from DISP_RAION A where A.cod=:COD"),
                             {{QStringLiteral("COD"), value(QStringLiteral("ID_RAION"))}});
        step();
        const QString shortName = r.text(QStringLiteral("full_name1"));
        put(QStringLiteral("Raion1"), shortName);
        // The digit in the token is the case number asked of DeclineName; Raion1 takes the name as
        // stored.
        put(QStringLiteral("Raion2"), rutext::DeclineName(shortName, 2));
        put(QStringLiteral("Raion3"), rutext::DeclineName(shortName, 3));
        put(QStringLiteral("Raion6"), rutext::DeclineName(shortName, 6));
        step();
        put(QStringLiteral("fio_nach"), r.text(QStringLiteral("fio_nach")));
        // Kept in a member because inspection() prints the same number on the preparer's line.
        departmentTel_ = r.text(QStringLiteral("TEL"));
        put(QStringLiteral("#TEL#"), departmentTel_);
        put(QStringLiteral("ADRES_podrazdelen"), r.text(QStringLiteral("ADRES")));
        put(QStringLiteral("ORGAN_FULL_NAME"), r.text(QStringLiteral("NAME")));
        put(QStringLiteral("organ_mail"), r.text(QStringLiteral("PATH")));
        put(QStringLiteral("helpline"), r.text(QStringLiteral("helpline")).remove(QLatin1Char('\n')));
        step();
    });
}

// ==================================================================== family 2: territorial body

void Filler::territorialBody()
{
    section(QStringLiteral("Сведения о территориальном органе"), [&] {
        // Uses the department of the running program, not that of the printed record, so this
        // family works without a record.
        const QString socr = territorialBodyKey(Global.id_raion);
        const Record r = one(QStringLiteral("select * from NASTR_ORGAN_ZEMK where ID_RAION_SOCR=:SOCR"),
                             {{QStringLiteral("SOCR"), socr}});
        step();
        put(QStringLiteral("ORGAN_ZEMK_NAIM"), r.text(QStringLiteral("NAME")));
        // The labels are the code's own and are printed even where the telephone, fax or mail is
        // empty.
        put(QStringLiteral("ORGAN_ZEMK_INFO"),
            r.text(QStringLiteral("ADRES")) + QStringLiteral(" т.") + r.text(QStringLiteral("TEL"))
                + QStringLiteral(" ф.") + r.text(QStringLiteral("FAX")) + QStringLiteral(" E-mail: ")
                + r.text(QStringLiteral("MAIL")));
        step();
    });
}

// ==================================================================== family 3: inspection

void Filler::inspection()
{
    Record insp;
    // Tells a failed query from an inspection that was not found. When nothing was found the code
    // goes on, and the tokens get blanks or empty text.
    bool read = false;
    section(QStringLiteral("Сведения о проверке"), [&] {
        QString sql = QStringLiteral(
            "select A.ID_RAION, A.UNI, A.NOM, A.DAT_BEG, A.KOL_D, A.KOL_HOURS, A.DAT_F, A.DAT_VINES, A.FAM_VINES, "
            "A.DOCUMENTAR, A.SOVMESTNO, A.TIP_P, A.DATE_PROCURAT, A.NOM_PROCURAT, A.PRIM from PROV_OB A "
            "where A.id_raion=:RAION");
        Params params{{QStringLiteral("RAION"), value(QStringLiteral("ID_RAION"))}};
        if (has(QStringLiteral("UNI_PROVERKA"))) {
            const QVariant uni = value(QStringLiteral("UNI_PROVERKA"));
            if (text(QStringLiteral("UNI_PROVERKA")).isEmpty()) {
                // An empty key must find no inspection. Without a condition here the query would
                // return some other inspection of the department.
                sql += QStringLiteral(" and (1=2)");
            } else {
                sql += QStringLiteral(" and A.UNI=:UNI_PROVERKA");
                params.emplace_back(QStringLiteral("UNI_PROVERKA"), uni);
            }
        }
        if (kind_ == kKindRasp) {
            // For an order the record printed is the inspection, so its own UNI is the key, in
            // addition to the condition above if that one applies.
            sql += QStringLiteral(" and A.UNI=:UNI");
            params.emplace_back(QStringLiteral("UNI"), value(QStringLiteral("UNI")));
        }
        insp = one(sql, params);
        // Comes after one(), so an exception from the query leaves it false.
        read = true;
        step();
    });
    if (!read)
        return; // the inspection itself could not be read: its tokens stay as they are

    // Dates.
    putDate(insp.date(QStringLiteral("DAT_BEG")), QStringLiteral("dat_beg_r1"), QStringLiteral("#D_2#"),
            QStringLiteral("MesGodRasp2"));
    step();
    putDate(insp.date(QStringLiteral("DAT_F")), QStringLiteral("dat_f_r1"), QStringLiteral("#D_3#"),
            QStringLiteral("MesGodRasp3"));
    step();
    putDate(insp.date(QStringLiteral("DAT_VINES")), QStringLiteral("dat_vin_r1"), QStringLiteral("Dr4"),
            QStringLiteral("MesGodRasp4"));
    putDate(insp.date(QStringLiteral("DATE_PROCURAT")), QStringLiteral("#dat_proc#"), QStringLiteral("#dr6#"),
            QStringLiteral("#MesGodRasp6#"));
    step();

    // Last working day: KOL_D working days from the start (the start counts).
    const QDate begin = insp.date(QStringLiteral("DAT_BEG"));
    // A missing KOL_D counts as 1, which makes the start its own last day. With KOL_D 3 and a
    // start on Monday the end is Wednesday, if no holiday falls between. Without a start date the
    // end stays invalid and prints as blanks.
    const QDate end = begin.isValid()
                          ? rutext::AddWorkingDays(insp.isNull(QStringLiteral("KOL_D")) ? 1 : insp.toInt(QStringLiteral("KOL_D")), begin)
                          : QDate();
    putDate(end, QStringLiteral("dat_f_r5"), QStringLiteral("dr5"), QStringLiteral("MesGodRasp5"));

    // The duration agrees with its noun where the blank words it so.
    const bool days = !insp.isNull(QStringLiteral("KOL_D"));
    // The longer token goes before the plain "kol_d" further down; in the other order the number
    // would be replaced first and the noun would be left without agreement.
    put(QStringLiteral("kol_d рабочих дней"),
        days ? rutext::CountWithWords(insp.toInt(QStringLiteral("KOL_D")), QStringLiteral("рабочий день"),
                                    QStringLiteral("рабочих дня"), QStringLiteral("рабочих дней"))
             : kCountBlank + QStringLiteral(" рабочих дней"));
    // "8,00" is printed as "8"; a missing value stays empty here and becomes kCountBlank in the
    // list below.
    const QString hours = trimDecimal(insp.text(QStringLiteral("KOL_HOURS")));

    // Plain fields.
    const std::pair<const char*, QString> plain[] = {
        {"#nom_proc#", insp.text(QStringLiteral("NOM_PROCURAT"))},
        {"#purpose_p#", oneLine(insp.text(QStringLiteral("PRIM")))},
        {"kol_d", days ? insp.text(QStringLiteral("KOL_D")) : kCountBlank},
        {"kol_h", hours.isEmpty() ? kCountBlank : hours},
        {"NM2", insp.text(QStringLiteral("NOM"))},
        {"fam_vines", insp.text(QStringLiteral("FAM_VINES"))},
        {"SovmestnoSKem", insp.text(QStringLiteral("SOVMESTNO"))},
    };
    for (const auto& [token, t] : plain) {
        put(QString::fromLatin1(token), t);
        step();
    }

    // Form: documentary or on site.
    const QString documentar = insp.text(QStringLiteral("DOCUMENTAR"));
    // "Y" is the documentary form and other non-empty values mean on site. With an empty value the
    // token is first removed along with the comma before it, as the bare token would otherwise
    // leave the comma standing.
    if (documentar == QLatin1String("Y"))
        put(QStringLiteral("documentar"), QStringLiteral("документарной"));
    else if (documentar.isEmpty())
        put(QStringLiteral(", documentar"), QString());
    else
        put(QStringLiteral("documentar"), QStringLiteral("выездной"));
    // Any "documentar" left (written without the comma) goes with the empty form.
    if (documentar.isEmpty())
        put(QStringLiteral("documentar"), QString());

    // Kind: planned or unscheduled.
    inspectionTipP_ = insp.toInt(QStringLiteral("TIP_P"));
    // 1 is planned, 0 (also a missing or non-numeric value) leaves the words out, and other
    // numbers are unscheduled. The three tokens hold the same word in different grammatical forms.
    const bool planned = inspectionTipP_ == 1;
    const bool none = inspectionTipP_ == 0;
    put(QStringLiteral("tip_p1"), none ? QString() : planned ? QStringLiteral("плановой") : QStringLiteral("внеплановой"));
    put(QStringLiteral("tip_p2"), none ? QString() : planned ? QStringLiteral("плановая") : QStringLiteral("внеплановая"));
    put(QStringLiteral("tip_p3"), none ? QString() : planned ? QStringLiteral("плановое") : QStringLiteral("внеплановое"));

    // Taken from the inspection found, not from the printed record, so the queries below stay with
    // that inspection.
    const Params ofInspection{{QStringLiteral("RAION"), insp.value(QStringLiteral("ID_RAION"))},
                              {QStringLiteral("UNI"), insp.value(QStringLiteral("UNI"))}};

    // Organisations of all objects of the inspection.
    if (contains(QStringLiteral("#NameAllOrganiz#"))) {
        section(QStringLiteral("Организации проверки"), [&] {
            QStringList names;
            if (insp.found()) {
                // distinct keeps an organisation that owns several of the objects from being named
                // more than once.
                const auto inns = all(QStringLiteral("select distinct INN as INN from OBJCT A where A.ID_RAION=:RAION "
                                                     "and A.cod_ident in (select cod_ident from OB_PROV_TO_OBJCT "
                                                     "where ID_RAION=:RAION and UNI_PROVERKA=:UNI) order by 1"),
                                      ofInspection);
                for (const Record& inn : inns) {
                    if (inn.text(QStringLiteral("INN")).isEmpty())
                        continue;
                    // One INN may have several rows. The order decides which name is printed: the
                    // highest ID_RAION first, then the lowest COD.
                    const Record org = one(QStringLiteral("select NAME from OB_ORGANIZ where INN=:INN order by ID_RAION desc, COD"),
                                           {{QStringLiteral("INN"), inn.value(QStringLiteral("INN"))}});
                    if (!org.text(QStringLiteral("NAME")).isEmpty())
                        names << org.text(QStringLiteral("NAME"));
                }
            }
            put(QStringLiteral("#NameAllOrganiz#"), names.join(QStringLiteral("; ")));
        });
    }

    // Addresses of all objects of the inspection.
    if (contains(QStringLiteral("AdresAllObjct"))) {
        section(QStringLiteral("Адреса объектов проверки"), [&] {
            QString out;
            if (insp.found()) {
                // The left joins keep objects whose street or settlement is not found, and the
                // grouping folds objects with the same address into one entry.
                const auto rows = all(
                    QStringLiteral("select A.dom, B.abr, B.adr_name, C.NAME, A.KORP, A.LITER from OBJCT A "
                                   "left join NADR B on B.ADR_COD=A.ADR_COD and B.admrn_cod=A.ID_RAION "
                                   "left join PUNKT C on A.ID_RAION=C.ID_RAION and A.NP_COD=C.ID "
                                   "where A.ID_RAION=:RAION and A.cod_ident in (select cod_ident from OB_PROV_TO_OBJCT "
                                   "where ID_RAION=:RAION and UNI_PROVERKA=:UNI) "
                                   "group by A.dom, B.abr, B.adr_name, C.NAME, A.KORP, A.LITER"),
                    ofInspection);
                for (const Record& a : rows) {
                    if (!out.isEmpty())
                        out += QStringLiteral("; ");
                    const QString settlement = a.text(QStringLiteral("NAME"));
                    if (!settlement.isEmpty())
                        out += settlement + QStringLiteral(", ");
                    out += AddressForm(a.text(QStringLiteral("abr")), a.text(QStringLiteral("adr_name")),
                                       a.text(QStringLiteral("DOM")), a.text(QStringLiteral("KORP")),
                                       a.text(QStringLiteral("LITER")));
                }
            }
            put(QStringLiteral("AdresAllObjct"), out);
        });
    }

    // The inspector who issued the order.
    section(QStringLiteral("Должностное лицо, подготовившее распоряжение"), [&] {
        Record who;
        // Both halves of the key are needed; if one is empty the query is skipped and the tokens
        // below receive empty text.
        if (!insp.text(QStringLiteral("ID_RAION")).isEmpty() && !insp.text(QStringLiteral("FAM_VINES")).isEmpty()) {
            who = one(QStringLiteral("select * from FIO where TMP=:TMP and ID_RAION=:RAION"),
                      {{QStringLiteral("TMP"), insp.value(QStringLiteral("FAM_VINES"))},
                       {QStringLiteral("RAION"), insp.value(QStringLiteral("ID_RAION"))}});
            step();
        }
        put(QStringLiteral("dolg_vines"), who.text(QStringLiteral("DOLG")));
        put(QStringLiteral("status_vines"), who.text(QStringLiteral("STATUS")));
        put(QStringLiteral("fio_vines"),
            who.found() ? FullName(who.text(QStringLiteral("FAM")), who.text(QStringLiteral("NAME")),
                                   who.text(QStringLiteral("OTCH")))
                        : QString());
        // The preparer is reached at the department's telephone: with nobody
        // named, no telephone stands on the preparer's line either.
        put(QStringLiteral("tel_vines"), who.found() ? departmentTel_ : QString());
    });

    // Commission and experts. Rows of other records' commissions (a risk
    // assessment's experts share the table) are not the inspection's.
    const QString members = QStringLiteral(" A where A.ID_RAION=:RAION and A.UNI_FILT=:UNI "
                                           "and coalesce(A.TABLE_FILT, 'PROV_OB')='PROV_OB' order by A.UNI");
    // Begins with a space, so entries joined by a bare comma read " A, B". The first argument
    // chooses the column that leads the entry, DOLG or STATUS.
    auto person = [](const Record& m, const QString& first) {
        return QLatin1Char(' ') + m.text(first) + QLatin1Char(' ') + m.text(QStringLiteral("FAM")) + QLatin1Char(' ')
               + m.text(QStringLiteral("NAME")) + QLatin1Char(' ') + m.text(QStringLiteral("OTCH"));
    };
    section(QStringLiteral("Состав комиссии"), [&] {
        std::vector<Record> commission;
        if (!insp.text(QStringLiteral("UNI")).isEmpty())
            commission = all(QStringLiteral("select A.* from COMMISSION_INSPEK") + members, ofInspection);
        // Two wordings of the same commission, by post and by status, built side by side in the
        // order of UNI.
        QString byPost, byStatus;
        for (size_t i = 0; i < commission.size(); ++i) {
            const QString sep = i == 0 ? QString() : QStringLiteral(",");
            byPost += sep + person(commission[i], QStringLiteral("DOLG"));
            byStatus += sep + person(commission[i], QStringLiteral("STATUS"));
        }
        step();
        if (commission.empty()) {
            // The inspector of the record stands in; the inspector families fill these.
            byPost = QStringLiteral("dolgInspek fioInspek2");
            byStatus = QStringLiteral("statusInspek fioInspek2");
        }
        // When the commission is empty this puts further tokens into the document, nested inside
        // the field marks. They are filled only because run() calls the inspector families after
        // this method.
        put(QStringLiteral("comm_insp"), byPost);
        put(QStringLiteral("#comminsp_st_fio#"), byStatus);
    });
    section(QStringLiteral("Эксперты проверки"), [&] {
        std::vector<Record> experts;
        if (!insp.text(QStringLiteral("UNI")).isEmpty())
            experts = all(QStringLiteral("select A.* from COMMISSION_EXPERT") + members, ofInspection);
        QString list;
        for (size_t i = 0; i < experts.size(); ++i)
            list += (i == 0 ? QString() : QStringLiteral(",")) + person(experts[i], QStringLiteral("DOLG"));
        step();
        // With no experts, or no inspection found, the blank says so in words instead of leaving
        // the place empty.
        put(QStringLiteral("comm_expert"), experts.empty() ? QStringLiteral("эксперты не привлекаются") : list);
    });
}

} // namespace fill_detail

} // namespace documents
