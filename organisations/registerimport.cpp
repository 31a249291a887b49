#include "organisations/registerimport.h"

#include "documents/check_digits.h"
#include "organisations/registerxml.h"
#include "organisations/staging.h"
#include "platform/db/statement.h"
#include "platform/db/suspendedindexes.h"
#include "platform/thread/handover.h"
#include "platform/text/codepage.h"
#include "platform/text/russian_text.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QVarLengthArray>
#include <cstring>
#include <thread>

namespace taxreg {

namespace {
const QString kIp = QStringLiteral("IP");
const QString kUl = QStringLiteral("UL");
constexpr int kOkbadWidth = 1100;
} // namespace

FileKind fileKindOf(const QString& fileName)
{
    const QString name = QFileInfo(fileName).fileName();
    if (name.contains(QLatin1String("RIV")))
        return FileKind::Entrepreneurs;
    if (name.contains(QLatin1String("RUV")))
        return FileKind::LegalEntities;
    return FileKind::None;
}

// ---------------------------------------------------------------- records

namespace {
const char* const kFieldNames[] = {
    "OGRN",      "INN",      "KPP",    "FAM_RUK",  "NAME_RUK", "OTCH_RUK",     "FULL_NAME", "SOCR_NAME",
    "SOST",      "ID_SOST",  "DAT_REG", "DATE_ZAP", "DT_ABOUT", "ORGAN_REG",   "SERIYA_SVIDET", "NOMER_SVIDET",
    "VID_DEYAT", "OKVAD",    "STREET", "KLADR_STREET", "GOROD", "REGION",      "RAION",     "NASPUNKT",
    "INDEKS",    "DOM",      "KVART",  "OKATO",    "TEL",      "KODGOROD",     "FAX",       "KOD_OPF",
};
static_assert(std::size(kFieldNames) == size_t(kFieldCount));
} // namespace

QLatin1String fieldName(Field f)
{
    return f == Field::Count ? QLatin1String() : QLatin1String(kFieldNames[int(f)]);
}

Field fieldOf(QStringView column)
{
    for (int i = 0; i < kFieldCount; ++i)
        if (column == QLatin1String(kFieldNames[i]))
            return Field(i);
    return Field::Count;
}

QString RegisterRecord::text(const QString& column) const
{
    const Field f = fieldOf(column);
    return f == Field::Count ? QString() : text(f);
}

bool RegisterRecord::has(const QString& column) const
{
    const Field f = fieldOf(column);
    return f != Field::Count && has(f);
}

QString RegisterRecord::displayName() const
{
    if (kind == FileKind::Entrepreneurs) {
        QStringList parts;
        for (Field f : {Field::FAM_RUK, Field::NAME_RUK, Field::OTCH_RUK}) {
            const QString t = text(f).trimmed();
            if (!t.isEmpty())
                parts << t;
        }
        return parts.join(QLatin1Char(' '));
    }
    // A legal entity by its short name, the full one only when it has none.
    const QString brief = text(Field::SOCR_NAME).trimmed();
    return brief.isEmpty() ? text(Field::FULL_NAME).trimmed() : brief;
}

QString RegisterRecord::okbadO() const
{
    if (otherCodes.isEmpty())
        return okbad;
    QString out;
    for (const QString& code : otherCodes) {
        if (out.size() + code.size() + 1 > kOkbadWidth)
            break;
        out += code + QLatin1Char('|');
    }
    return out;
}

QDateTime parseHeaderStamp(const QString& stamp)
{
    QString s = stamp.trimmed();
    if (s.size() != 19)
        return {};
    s.replace(QLatin1Char('_'), QLatin1Char(' '));
    QString tail = s.mid(11);
    tail.replace(QLatin1Char('.'), QLatin1Char(':'));
    s = s.left(11) + tail;
    return QDateTime::fromString(s, QStringLiteral("dd.MM.yyyy HH:mm:ss"));
}

QDate parseDate(const QString& text)
{
    return rutext::DateFromDdMmYyyy(QStringView(text).trimmed());
}

// ---------------------------------------------------------------- reading

namespace {

// The elements the reading looks at; any other is Other.
enum class Tag {
    Other, FL, REGOLD, REGORG, SVSV, SOSTZAP, REGEGRIP, STATUS, OKVED, ADDRESS_REAL, UL_NAME, UL_ADDRESS, ADDRESS,
    STREET, GOROD, RAION, NASPUNKT, REGION, UL_START, ORGAN_MNS, CONTACT, OPF, REGEGRUL,
};

Tag tagOf(QByteArrayView name)
{
    // By length first: most names are told apart there.
    auto is = [&](const char* text) { return std::memcmp(name.data(), text, size_t(name.size())) == 0; };
    switch (name.size()) {
    case 2: return is("FL") ? Tag::FL : Tag::Other;
    case 3: return is("OPF") ? Tag::OPF : Tag::Other;
    case 4: return is("SVSV") ? Tag::SVSV : Tag::Other;
    case 5:
        return is("OKVED") ? Tag::OKVED : is("RAION") ? Tag::RAION : is("GOROD") ? Tag::GOROD : Tag::Other;
    case 6:
        return is("REGOLD") ? Tag::REGOLD : is("REGORG") ? Tag::REGORG : is("STATUS") ? Tag::STATUS
               : is("STREET") ? Tag::STREET : is("REGION") ? Tag::REGION : Tag::Other;
    case 7:
        return is("SOSTZAP") ? Tag::SOSTZAP : is("ADDRESS") ? Tag::ADDRESS : is("UL_NAME") ? Tag::UL_NAME
               : is("CONTACT") ? Tag::CONTACT : Tag::Other;
    case 8:
        return is("REGEGRIP") ? Tag::REGEGRIP : is("NASPUNKT") ? Tag::NASPUNKT : is("UL_START") ? Tag::UL_START
               : is("REGEGRUL") ? Tag::REGEGRUL : Tag::Other;
    case 9: return is("ORGAN_MNS") ? Tag::ORGAN_MNS : Tag::Other;
    case 10: return is("UL_ADDRESS") ? Tag::UL_ADDRESS : Tag::Other;
    case 12: return is("ADDRESS_REAL") ? Tag::ADDRESS_REAL : Tag::Other;
    default: return Tag::Other;
    }
}

struct Frame {
    Tag tag = Tag::Other;
    QString dtreg; // DTREG of a REGEGRIP, for its SVSV and SOSTZAP
};

// Puts the text into `to`, in the storage `to` has when that is its own and
// large enough (a record's texts are written over record after record).
void setText(QString& to, QStringView text)
{
    if (!to.isDetached() || to.capacity() < text.size()) {
        to = text.toString();
        return;
    }
    to.resize(text.size());
    if (!text.isEmpty())
        std::memcpy(to.data(), text.data(), size_t(text.size()) * sizeof(QChar));
}

// Empties the text, keeping its storage when that is its own.
void clearText(QString& s)
{
    if (s.isDetached())
        s.truncate(0);
    else
        s = QString();
}

void clearAddress(RealAddress& a)
{
    for (QString* s : {&a.street, &a.streetCode, &a.city, &a.district, &a.settlement, &a.region, &a.index, &a.house,
                       &a.flat, &a.building, &a.okato})
        clearText(*s);
}

// Builds records one after another in one record's storage: what the sink
// leaves in the record it is handed (another record, or the one handed over
// emptied) is written over for the next one, its texts keeping their room.
class RecordBuilder {
public:
    RecordBuilder(FileKind kind) : kind_(kind) {}

    void begin(const QString& element, qint64 line, int number, const QDateTime& stamp)
    {
        RegisterRecord::Bound& b = r_.bound;
        b.ready = false;
        b.date = QDate();
        b.inn = QString(); // a share of the INN's text: dropped before that is written over
        b.innHash = 0;
        b.insertMessage.clear();
        r_.kind = kind_;
        r_.element = element;
        r_.line = line;
        r_.number = number;
        for (Value& v : r_.values) {
            clearText(v.text);
            v.attribute = nullptr;
        }
        clearText(r_.okbad);
        r_.otherCodes.clear();
        addresses_ = 0;
        r_.dateFns = stamp;
        if (!r_.problem.isEmpty())
            r_.problem = QString();
        startDate_.attribute = nullptr;
        clearText(startDate_.text);
        oldRegDate_.attribute = nullptr;
        clearText(oldRegDate_.text);
        latest_ = QDate();
        latestText_.attribute = nullptr;
        clearText(latestText_.text);
        pending_ = false;
        codesFull_ = false;
        depth_ = 0;
    }

    // An element inside the record (the record element itself included).
    void element(Tag tag, const XmlAttributes& a)
    {
        if (depth_ == stack_.size())
            stack_.emplace_back();
        Frame& fr = stack_[depth_++];
        fr.tag = tag;
        if (tag == Tag::REGEGRIP)
            setText(fr.dtreg, a.value(QLatin1String("DTREG")));
        const Tag parent = depth_ >= 2 ? stack_[depth_ - 2].tag : Tag::Other;
        const Tag grand = depth_ >= 3 ? stack_[depth_ - 3].tag : Tag::Other;
        if (kind_ == FileKind::Entrepreneurs)
            entrepreneur(tag, a, parent);
        else
            legalEntity(tag, a, parent, grand, depth_ == 1);
        if (tag == Tag::OKVED) {
            const QStringView main = a.value(QLatin1String("MAIN"));
            if (main == QLatin1String("1")) {
                take(a, "NAME", Field::VID_DEYAT);
                take(a, "KOD_OKVED", Field::OKVAD);
            } else if (main == QLatin1String("0")) {
                addCode(a.value(QLatin1String("KOD_OKVED")).trimmed());
            }
        }
        if (parent == Tag::ADDRESS_REAL)
            realAddress(tag, a);
    }

    // The end of the element last begun and not yet ended.
    void endElement()
    {
        if (depth_ == 0)
            return;
        const Tag tag = stack_[--depth_].tag;
        if (tag == Tag::ADDRESS_REAL && pending_) {
            ++addresses_;
            pending_ = false;
        }
    }

    RegisterRecord& finish()
    {
        r_.addresses.resize(addresses_);
        if (kind_ == FileKind::Entrepreneurs) {
            const Value& reg = QStringView(oldRegDate_.text).trimmed().isEmpty() ? startDate_ : oldRegDate_;
            if (reg.present())
                copy(reg, Field::DAT_REG);
            if (!latestText_.text.isEmpty())
                copy(latestText_, Field::DATE_ZAP);
            // The status texts are cut to the entrepreneurs' widths.
            auto cut = [&](Field f, int n) {
                Value& v = r_.values[size_t(f)];
                if (v.text.size() > n)
                    v.text.truncate(n);
            };
            cut(Field::SOST, 100);
            cut(Field::ID_SOST, 10);
        } else if (!latestText_.text.isEmpty()) {
            copy(latestText_, Field::DT_ABOUT);
        }
        return r_;
    }

private:
    void copy(const Value& from, Field column)
    {
        Value& v = r_.values[size_t(column)];
        setText(v.text, from.text);
        v.attribute = from.attribute;
    }
    // A further activity code into okbad, as okbadO() would cut the list:
    // once one does not fit, none after it goes in.
    void addCode(QStringView code)
    {
        if (code.isEmpty() || codesFull_)
            return;
        if (r_.okbad.size() + code.size() + 1 > kOkbadWidth) {
            codesFull_ = true;
            return;
        }
        r_.okbad += code;
        r_.okbad += QLatin1Char('|');
    }
    void put(Field column, QStringView text, const char* attribute)
    {
        Value& v = r_.values[size_t(column)];
        setText(v.text, text);
        v.attribute = attribute;
    }
    template <size_t N>
    void take(const XmlAttributes& a, const char (&attr)[N], Field column)
    {
        Value& v = r_.values[size_t(column)];
        if (a.read(QLatin1String(attr, N - 1), v.text))
            v.attribute = attr;
    }
    // A date that must be one; the first bad one makes the record skipped.
    bool dateOk(QStringView text, const char* attribute)
    {
        const QStringView t = text.trimmed();
        if (t.isEmpty() || rutext::DateFromDdMmYyyy(t).isValid())
            return true;
        if (r_.problem.isEmpty())
            r_.problem = QStringLiteral("не дата: %1=\"%2\"").arg(QLatin1String(attribute), text);
        return false;
    }
    void latest(QStringView text, const char* attribute)
    {
        const QStringView t = text.trimmed();
        if (t.isEmpty() || !dateOk(text, attribute))
            return;
        const QDate d = rutext::DateFromDdMmYyyy(t);
        if (!latest_.isValid() || d > latest_) {
            latest_ = d;
            setText(latestText_.text, t);
            latestText_.attribute = attribute;
        }
    }

    void entrepreneur(Tag tag, const XmlAttributes& a, Tag parent)
    {
        if (depth_ == 1) {
            take(a, "OGRNIP", Field::OGRN);
            take(a, "INN", Field::INN);
            return;
        }
        switch (tag) {
        case Tag::FL:
            take(a, "FAM_FL", Field::FAM_RUK);
            take(a, "NAME_FL", Field::NAME_RUK);
            take(a, "OTCH_FL", Field::OTCH_RUK);
            if (const XmlAttributes::Item* at = a.find(QLatin1String("DTSTART"))) {
                setText(startDate_.text, at->value());
                startDate_.attribute = "DTSTART";
                dateOk(startDate_.text, startDate_.attribute);
            }
            break;
        case Tag::REGOLD: {
            const QStringView t = a.value(QLatin1String("DTREG"));
            if (!t.trimmed().isEmpty() && dateOk(t, "DTREG")) {
                setText(oldRegDate_.text, t);
                oldRegDate_.attribute = "DTREG";
            }
            break;
        }
        case Tag::REGORG:
            take(a, "NAME", Field::ORGAN_REG);
            break;
        case Tag::SVSV:
            if (parent == Tag::REGEGRIP && stack_[depth_ - 2].dtreg == startDate_.text) {
                take(a, "SER_SV", Field::SERIYA_SVIDET);
                take(a, "NUM_SV", Field::NOMER_SVIDET);
            }
            break;
        case Tag::SOSTZAP:
            if (parent == Tag::REGEGRIP)
                latest(stack_[depth_ - 2].dtreg, "DTREG");
            break;
        case Tag::STATUS:
            take(a, "NAME", Field::SOST);
            take(a, "ID", Field::ID_SOST);
            break;
        default:
            break;
        }
    }

    void legalEntity(Tag tag, const XmlAttributes& a, Tag parent, Tag grand, bool isRecord)
    {
        if (isRecord) {
            take(a, "OGRN", Field::OGRN);
            take(a, "KPP", Field::KPP);
            take(a, "INN", Field::INN);
            return;
        }
        if (tag == Tag::UL_NAME) {
            take(a, "NAMEP", Field::FULL_NAME);
            take(a, "NAMES", Field::SOCR_NAME);
        } else if (tag == Tag::ADDRESS && parent == Tag::UL_ADDRESS) {
            take(a, "INDEKS", Field::INDEKS);
            take(a, "DOM", Field::DOM);
            take(a, "OKATO", Field::OKATO);
            take(a, "KVART", Field::KVART);
        } else if (parent == Tag::ADDRESS && grand == Tag::UL_ADDRESS) {
            if (tag == Tag::STREET) {
                take(a, "NAME", Field::STREET);
                take(a, "KOD_ST", Field::KLADR_STREET);
            } else if (tag == Tag::GOROD || tag == Tag::RAION || tag == Tag::NASPUNKT || tag == Tag::REGION) {
                const Field f = tag == Tag::GOROD ? Field::GOROD
                                : tag == Tag::RAION ? Field::RAION
                                : tag == Tag::NASPUNKT ? Field::NASPUNKT
                                                       : Field::REGION;
                put(f, a.value(QLatin1String("NAME")), "NAME");
            }
        } else if (tag == Tag::UL_START) {
            take(a, "DTREG", Field::DAT_REG);
            dateOk(r_.text(Field::DAT_REG), "DTREG");
        } else if (tag == Tag::STATUS) {
            take(a, "NAME", Field::SOST);
            take(a, "ID", Field::ID_SOST);
        } else if (tag == Tag::ORGAN_MNS) {
            take(a, "NAME", Field::ORGAN_REG);
        } else if (tag == Tag::CONTACT) {
            take(a, "TELEFON", Field::TEL);
            take(a, "KODGOROD", Field::KODGOROD);
            take(a, "FAX", Field::FAX);
        } else if (tag == Tag::OPF) {
            take(a, "KOD_OPF", Field::KOD_OPF);
        } else if (tag == Tag::REGEGRUL) {
            latest(a.value(QLatin1String("DTREG")), "DTREG");
        }
    }

    void realAddress(Tag tag, const XmlAttributes& a)
    {
        // The first of an address's elements starts it.
        if (!pending_) {
            if (r_.addresses.size() <= addresses_)
                r_.addresses.resize(addresses_ + 1);
            clearAddress(r_.addresses[addresses_]);
            pending_ = true;
        }
        RealAddress& address = r_.addresses[addresses_];
        auto get = [&](QLatin1String attr, QString& into) { a.read(attr, into); };
        switch (tag) {
        case Tag::STREET:
            get(QLatin1String("NAME"), address.street);
            get(QLatin1String("KOD_ST"), address.streetCode);
            break;
        case Tag::GOROD: setText(address.city, a.value(QLatin1String("NAME"))); break;
        case Tag::REGION: setText(address.region, a.value(QLatin1String("NAME"))); break;
        case Tag::RAION: setText(address.district, a.value(QLatin1String("NAME"))); break;
        case Tag::NASPUNKT: setText(address.settlement, a.value(QLatin1String("NAME"))); break;
        default: break;
        }
        get(QLatin1String("INDEKS"), address.index);
        get(QLatin1String("DOM"), address.house);
        get(QLatin1String("KVART"), address.flat);
        get(QLatin1String("KORP"), address.building);
        get(QLatin1String("OKATO"), address.okato);
    }

    FileKind kind_;
    RegisterRecord r_;
    std::vector<Frame> stack_; // from the record element down; depth_ of them open
    size_t depth_ = 0;
    size_t addresses_ = 0; // the record's addresses ended so far
    Value startDate_, oldRegDate_, latestText_;
    QDate latest_;
    bool pending_ = false; // an address begun
    bool codesFull_ = false;
};

// The encoding named by the XML declaration at the start of the bytes.
QString declaredEncoding(const QByteArray& head)
{
    static const QRegularExpression re(QStringLiteral("^\\s*<\\?xml[^>]*encoding\\s*=\\s*[\"']([^\"']+)[\"']"));
    const auto m = re.match(QString::fromLatin1(head.left(512)));
    return m.hasMatch() ? m.captured(1).trimmed().toLower() : QString();
}

} // namespace

ReadResult readRegisterFile(const QString& path, FileKind kind, const std::function<void(RegisterRecord&)>& sink)
{
    ReadResult res;
    auto fail = [&](qint64 line, const QString& why) {
        res.ok = false;
        res.errorLine = line;
        res.error = why;
        return res;
    };
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return fail(0, f.errorString());

    const QString enc = declaredEncoding(f.peek(512));
    const bool cp1251 = enc == QLatin1String("windows-1251") || enc == QLatin1String("cp1251") ||
                        enc == QLatin1String("win-1251") || enc == QLatin1String("cp-1251");
    if (!enc.isEmpty() && !cp1251 && enc != QLatin1String("utf-8") && enc != QLatin1String("utf8"))
        return fail(1, QStringLiteral("неизвестная кодировка ") + enc);

    XmlScanner xml(f, cp1251);

    RecordBuilder builder(kind);
    QByteArray elementBytes; // the last record's element name, and as text
    QString element;
    int depth = 0;
    QDateTime stamp;
    bool inRecord = false;
    bool header = false;
    int number = 0;

    for (;;) {
        const XmlScanner::Token t = xml.next();
        if (t == XmlScanner::Invalid)
            return fail(std::max<qint64>(1, xml.lineNumber()), xml.error());
        if (t == XmlScanner::EndDocument)
            break;
        if (t == XmlScanner::StartElement) {
            ++depth;
            if (depth == 1)
                continue;
            const QByteArrayView name = xml.localName();
            if (depth == 2) {
                header = name == QByteArrayView("HEADER");
                if (header) {
                    stamp = parseHeaderStamp(xml.attributes().value(QLatin1String("TIMESTAMP")).toString());
                    res.stamped = res.stamped || stamp.isValid();
                    continue;
                }
                inRecord = true;
                if (element.isNull() || QByteArrayView(elementBytes) != name) {
                    elementBytes = name.toByteArray();
                    element = xml.localNameText();
                }
                builder.begin(element, xml.lineNumber(), ++number, stamp);
            }
            if (!inRecord)
                continue;
            builder.element(tagOf(name), xml.attributes());
        } else if (t == XmlScanner::EndElement) {
            if (inRecord) {
                builder.endElement();
                if (depth == 2) {
                    inRecord = false;
                    ++res.records;
                    sink(builder.finish());
                }
            }
            if (depth == 2)
                header = false;
            --depth;
        }
    }
    return res;
}

// ---------------------------------------------------------------- storing

namespace {

class InnLookup;

struct KindStatements {
    QString table;
    QStringList columns;  // of the insert, in order (COD left out)
    std::vector<Field> fields; // the record's field of each column; Count for DATE_FNS and OKBAD_O
    int stampColumn = -1;      // DATE_FNS
    Field dateField = Field::Count; // DATE_ZAP / DT_ABOUT
    QString innKind;      // "ИП" / "ЮЛ"
    int innLength = 0;
    std::unique_ptr<db::Statement> find, insert, update;
    db::InputMessage insertMessage; // filled on the reading thread
    // The rows of several INNs at once (InnLookup).
    std::unique_ptr<InnLookup> findMany;
    // Positions of the columns' parameters in the insert and the update.
    std::vector<int> insertAt, updateAt;
    // Whether each column's parameter in the insert and the update is a text
    // sent in the table's code page (textParam).
    std::vector<bool> insertText, updateText;
    // Text widths of the table's columns by field; -1 where not a text column.
    std::array<int, kFieldCount> widths;
    qint64 inserted = 0; // rows this writer added
};

const QStringList kIpColumns = {
    QStringLiteral("OGRN"),     QStringLiteral("INN"),      QStringLiteral("FAM_RUK"),       QStringLiteral("NAME_RUK"),
    QStringLiteral("OTCH_RUK"), QStringLiteral("SOST"),     QStringLiteral("DAT_REG"),       QStringLiteral("ORGAN_REG"),
    QStringLiteral("SERIYA_SVIDET"), QStringLiteral("NOMER_SVIDET"), QStringLiteral("DATE_ZAP"), QStringLiteral("DATE_FNS"),
    QStringLiteral("ID_SOST"),  QStringLiteral("VID_DEYAT"), QStringLiteral("OKVAD"),        QStringLiteral("OKBAD_O"),
};
const QStringList kUlColumns = {
    QStringLiteral("OGRN"),      QStringLiteral("INN"),       QStringLiteral("KPP"),      QStringLiteral("FULL_NAME"),
    QStringLiteral("SOCR_NAME"), QStringLiteral("VID_DEYAT"), QStringLiteral("STREET"),   QStringLiteral("KLADR_STREET"),
    QStringLiteral("GOROD"),     QStringLiteral("REGION"),    QStringLiteral("INDEKS"),   QStringLiteral("DAT_REG"),
    QStringLiteral("SOST"),      QStringLiteral("ORGAN_REG"), QStringLiteral("DOM"),      QStringLiteral("TEL"),
    QStringLiteral("KVART"),     QStringLiteral("KODGOROD"),  QStringLiteral("FAX"),      QStringLiteral("KOD_OPF"),
    QStringLiteral("OKATO"),     QStringLiteral("DT_ABOUT"),  QStringLiteral("DATE_FNS"), QStringLiteral("RAION"),
    QStringLiteral("NASPUNKT"),  QStringLiteral("OKVAD"),     QStringLiteral("ID_SOST"),  QStringLiteral("OKBAD_O"),
};
const QStringList kAddressColumns = {
    QStringLiteral("STREET"), QStringLiteral("KLADR_STREET"), QStringLiteral("GOROD"), QStringLiteral("RAION"),
    QStringLiteral("NASPUNKT"), QStringLiteral("REGION"), QStringLiteral("INDEKS"), QStringLiteral("DOM"),
    QStringLiteral("KVART"), QStringLiteral("OKATO"), QStringLiteral("KORP"),
};

// INNs whose rows are read in one exchange.
constexpr int kFindMany = 32;

bool isDateField(Field f) { return f == Field::DAT_REG || f == Field::DATE_ZAP || f == Field::DT_ABOUT; }

QVariant textOrNull(const QString& t) { return t.isEmpty() ? QVariant() : QVariant(t); }

// An address's values in the order of kAddressColumns.
std::array<const QString*, 11> addressValues(const RealAddress& a)
{
    return {&a.street, &a.streetCode, &a.city, &a.district, &a.settlement, &a.region,
            &a.index,  &a.house,      &a.flat, &a.okato,    &a.building};
}

// The parameter list ":<prefix>0,:<prefix>1,..." of n places.
QString placeholders(const QString& prefix, int n)
{
    QStringList list;
    for (int i = 0; i < n; ++i)
        list << QLatin1Char(':') + prefix + QString::number(i);
    return list.join(QLatin1Char(','));
}

// A selection of several INNs' rows at once ("... where INN in (:I0, ...)"),
// as statements of a few lengths of list: a batch of records with only one
// or two INNs to look up (a first import, where nearly every INN is new)
// spares the engine the look-ups of a long list. The longest is prepared at
// once, the others when first wanted.
class InnLookup {
public:
    static constexpr int kSizes[] = {1, 4, kFindMany};

    InnLookup(db::Database& base, db::Transaction& tr, const QString& select) : db_(&base), tr_(&tr), select_(select)
    {
        statement(std::size(kSizes) - 1);
    }
    // The statement for a list of n INNs (at most kFindMany), and its places.
    db::Statement& forList(size_t n, int* places)
    {
        size_t i = 0;
        while (kSizes[i] < int(n) && i + 1 < std::size(kSizes))
            ++i;
        *places = kSizes[i];
        return statement(i);
    }

private:
    db::Statement& statement(size_t i)
    {
        if (!bySize_[i])
            bySize_[i] = std::make_unique<db::Statement>(
                *db_, *tr_, select_ + QStringLiteral(" where INN in (") + placeholders(QStringLiteral("I"), kSizes[i]) + QLatin1Char(')'));
        return *bySize_[i];
    }

    db::Database* db_;
    db::Transaction* tr_;
    QString select_;
    std::unique_ptr<db::Statement> bySize_[std::size(kSizes)];
};

// A text parameter of a column `width` characters wide, sent as the bytes of
// the table's code page (windows-1251): stored as they are, with no
// conversion from the connection's character set on the way.
QString textParam(const QString& name, int width)
{
    return QStringLiteral("cast(:") + name + QStringLiteral(" as varchar(%1) character set octets)").arg(width);
}

// A text column of a table: its width in characters, and whether it is in
// windows-1251 (its texts then go as textParam; a column of another
// character set takes them as the connection sends them, converted by the
// database).
struct TextColumn {
    int width = 0;
    bool codePage = false;
};

// The text columns of a table, by name.
std::map<QString, TextColumn> textColumns(db::Database& base, db::Transaction& tr, const QString& table)
{
    constexpr int kWin1251 = 52;
    QSet<QString> codePage;
    db::Statement q(base, tr,
                    QStringLiteral("select trim(RF.RDB$FIELD_NAME) from RDB$RELATION_FIELDS RF join RDB$FIELDS F on "
                                   "F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE where RF.RDB$RELATION_NAME = :t and "
                                   "F.RDB$CHARACTER_SET_ID = :cs"));
    q.setParam(0, table);
    q.setParam(1, kWin1251);
    for (q.execute(); !q.eof(); q.next())
        codePage.insert(q.value(0).toString());
    std::map<QString, TextColumn> columns;
    db::Statement probe(base, tr, QStringLiteral("select first 0 * from ") + table);
    for (const db::Column& c : probe.columns())
        if (c.type == db::FieldType::Text)
            columns[c.name.toUpper()] = {c.length, codePage.contains(c.name.toUpper())};
    return columns;
}

// The parameter `name` of a statement writing the column: a code-page text
// (textParam) where the column takes one, else a plain one.
QString paramFor(const std::map<QString, TextColumn>& columns, const QString& column, const QString& name, bool* text)
{
    const auto c = columns.find(column);
    *text = c != columns.end() && c->second.codePage && c->second.width > 0;
    return *text ? textParam(name, c->second.width) : QLatin1Char(':') + name;
}

// A text value for such a parameter: its windows-1251 bytes. A text with a
// character the code page lacks cannot be stored: raises, naming the value.
QVariant codePageText(const QVariant& v)
{
    if (v.typeId() != QMetaType::QString)
        return v;
    QByteArray bytes;
    if (!rutext::toWindows1251(v.toString(), bytes))
        throw db::Error(QStringLiteral("символ вне кодировки windows-1251: \"") + v.toString() + QLatin1Char('"'));
    return bytes;
}

// An INN as the table returns it: the comparison in a query ignores
// trailing blanks, so they are dropped.
QString innOf(const QVariant& v)
{
    QString inn = v.toString();
    while (inn.endsWith(QLatin1Char(' ')))
        inn.chop(1);
    return inn;
}

} // namespace

// What the table holds for an INN read ahead.
struct Known {
    bool exists = false;
    QDate date;
    bool addresses = false;      // actual addresses are kept for it
    bool addressesKnown = false; // ... as far as was read ahead
    int rows = 0;                // rows read for it
};

// The INNs of a batch read ahead, by INN: a table of fixed room, open
// addressing over the INNs' hashes, emptied batch by batch without freeing
// anything. An INN keeps its characters here, not a share of the record's
// text (which goes back to the reading thread to be written over).
class KnownInns {
public:
    // Empties the table, with room for `count` INNs.
    void reset(size_t count)
    {
        size_t room = 64;
        while (room < 2 * count)
            room *= 2;
        if (slots_.size() < room)
            slots_.assign(room, Slot());
        for (size_t i : used_)
            slots_[i].state = Slot::Free;
        used_.clear();
    }
    Known* find(QStringView inn, quint64 hash)
    {
        Slot* s = slot(inn, hash);
        return s && s->state == Slot::Taken ? &s->known : nullptr;
    }
    // The INN's entry, made (as `fresh`) when it has none; null when it was
    // dropped, or for an INN longer than any the tables hold.
    Known* add(QStringView inn, quint64 hash, const Known& fresh, bool* added)
    {
        *added = false;
        if (inn.size() > kLongest || used_.size() * 2 >= slots_.size())
            return nullptr;
        Slot* s = slot(inn, hash);
        if (s && s->state != Slot::Free)
            return s->state == Slot::Taken ? &s->known : nullptr;
        for (size_t i = start(hash);; i = (i + 1) & (slots_.size() - 1)) {
            Slot& free = slots_[i];
            if (free.state != Slot::Free)
                continue;
            free.state = Slot::Taken;
            free.hash = hash;
            free.length = quint8(inn.size());
            std::copy(inn.begin(), inn.end(), free.inn);
            free.known = fresh;
            used_.push_back(i);
            *added = true;
            return &free.known;
        }
    }
    // Leaves the INN out: its records look their rows up alone.
    void drop(QStringView inn, quint64 hash)
    {
        if (Slot* s = slot(inn, hash))
            s->state = Slot::Dropped;
    }
    void clear() { reset(0); }
    template <typename F>
    void forEach(F f)
    {
        for (size_t i : used_)
            if (slots_[i].state == Slot::Taken)
                f(QStringView(slots_[i].inn, slots_[i].length), slots_[i].hash, slots_[i].known);
    }

private:
    static constexpr int kLongest = 16; // the longest INN kept (the tables' are 10 and 12)
    struct Slot {
        enum State : quint8 { Free, Taken, Dropped } state = Free;
        quint8 length = 0;
        QChar inn[kLongest];
        quint64 hash = 0;
        Known known;
    };
    // The INN's slot (taken or dropped), or null.
    Slot* slot(QStringView inn, quint64 hash)
    {
        if (slots_.empty())
            return nullptr;
        for (size_t i = start(hash);; i = (i + 1) & (slots_.size() - 1)) {
            Slot& s = slots_[i];
            if (s.state == Slot::Free)
                return nullptr;
            if (s.hash == hash && QStringView(s.inn, s.length) == inn)
                return &s;
        }
    }
    size_t start(quint64 hash) const { return size_t(hash ^ (hash >> 29)) & (slots_.size() - 1); }
    std::vector<Slot> slots_;
    std::vector<size_t> used_;
};

struct StagingWriter::Impl {
    db::Database* db;
    db::Transaction* tr;
    WrittenInns* fresh = nullptr;
    KindStatements ip, ul;
    int addressWidth = 100;
    std::unique_ptr<db::Statement> dropAddresses, addAddress;
    // Whether each parameter of addAddress (INN first) is a text sent in the
    // table's code page (textParam).
    std::vector<bool> addressText;
    db::InputMessage addressMessage; // filled on the reading thread
    // Which of several INNs have actual addresses.
    std::unique_ptr<InnLookup> findAddresses;
    // What the table holds for the INNs read ahead: the stored record date
    // of each INN with one row, and whether actual addresses are kept for
    // it; an INN with several rows is left out (its own look-up tells of
    // them).
    KnownInns known;
    // Reads the rows of the INNs into `known`, counting each INN's rows.
    void readRows(KindStatements& k, const std::vector<QString>& inns);
    // Marks the INNs of `known` that have actual addresses.
    void readAddresses(const std::vector<QString>& inns);
    // Runs q over the INNs, a list at a time, handing each row's entry of
    // `known` and the statement to `row`; a row of an INN not asked for is
    // an error.
    template <typename Row>
    void readKnown(InnLookup& q, const std::vector<QString>& inns, Row row);

    void makeMessages(RegisterRecord& r, const KindStatements& k) const;
    // Binds the record's values to the parameters of an insert or update of
    // its table (`at`, `text`: the insert's or the update's), texts of the
    // table's code page as its bytes (raises for a character it lacks).
    static void bindRow(db::Statement& stmt, const RegisterRecord& r, const KindStatements& k, const std::vector<int>& at,
                        const std::vector<bool>& text);
    // Binds an address's values to addAddress, the INN's value first (made
    // once per record, as `inn` holds it).
    void bindAddress(const RealAddress& a, const QVariant& inn) const;
    QVariant addressInn(const QString& inn) const { return addressText[0] ? codePageText(inn) : QVariant(inn); }

    void prepareKind(KindStatements& k, const QString& table, const QStringList& cols, Field dateField,
                     const QString& innKind, int innLength)
    {
        k.table = table;
        k.columns = cols;
        k.dateField = dateField;
        k.innKind = innKind;
        k.innLength = innLength;
        const QString dateCol = fieldName(dateField);
        k.find = std::make_unique<db::Statement>(
            *db, *tr, QStringLiteral("select ") + dateCol + QStringLiteral(" from ") + table + QStringLiteral(" where INN = :INN"));
        k.findMany = std::make_unique<InnLookup>(*db, *tr,
                                                 QStringLiteral("select INN, ") + dateCol + QStringLiteral(" from ") + table);
        // The text widths of the table's columns, by field.
        k.widths.fill(-1);
        const std::map<QString, TextColumn> texts = textColumns(*db, *tr, table);
        for (const auto& [name, c] : texts) {
            const Field f = fieldOf(name);
            if (f != Field::Count)
                k.widths[size_t(f)] = c.width;
        }
        // The update finds its row by the INN as the connection sends it: so
        // the comparison goes through the INN's index.
        QStringList params, sets;
        for (int i = 0; i < cols.size(); ++i) {
            bool text = false;
            const QString param = paramFor(texts, cols[i], QStringLiteral("P%1").arg(i + 2), &text);
            params << param;
            const bool inn = cols[i] == QLatin1String("INN");
            if (!inn)
                sets << cols[i] + QStringLiteral(" = ") + param;
            k.insertText.push_back(text);
            k.updateText.push_back(text && !inn);
        }
        k.insert = std::make_unique<db::Statement>(*db, *tr,
                                                   QStringLiteral("insert into ") + table + QStringLiteral(" (") +
                                                       cols.join(QLatin1Char(',')) + QStringLiteral(") values (") +
                                                       params.join(QLatin1Char(',')) + QLatin1Char(')'));
        const int innParam = cols.indexOf(QStringLiteral("INN")) + 2;
        k.update = std::make_unique<db::Statement>(*db, *tr,
                                                   QStringLiteral("update ") + table + QStringLiteral(" set ") +
                                                       sets.join(QLatin1Char(',')) +
                                                       QStringLiteral(" where INN = :P%1").arg(innParam));
        for (int i = 0; i < cols.size(); ++i) {
            const QString name = QStringLiteral("P%1").arg(i + 2);
            k.insertAt.push_back(int(k.insert->paramNames().indexOf(name)));
            k.updateAt.push_back(int(k.update->paramNames().indexOf(name)));
            k.fields.push_back(fieldOf(cols[i]));
            if (cols[i] == QLatin1String("DATE_FNS"))
                k.stampColumn = i;
        }
        k.insertMessage = k.insert->inputMessage();
    }
};

namespace {

constexpr int kWrittenInnBits = 1 << 23; // a megabyte
constexpr int kWrittenInnProbes = 4;
// The bits of an INN lie in one block of a cache line's size: one memory
// read or write per look-up or addition instead of one per bit.
constexpr int kBlockWords = 8;
constexpr int kBlocks = kWrittenInnBits / (64 * kBlockWords);

// The block of an INN and its bits there, from its 64-bit hash (mixed first:
// the hash's low bits vary little between INNs alike).
template <typename F>
void forEachPlace(quint64 h, F f)
{
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ull;
    h ^= h >> 33;
    const size_t block = size_t(h % quint64(kBlocks));
    quint64 bits = h / quint64(kBlocks);
    for (int i = 0; i < kWrittenInnProbes; ++i) {
        f(block * kBlockWords, size_t(bits % (64 * kBlockWords)));
        bits /= 64 * kBlockWords;
    }
}

} // namespace

// One block more than the set needs, so that the blocks start on a cache
// line (a copy keeps the same words, wherever its own storage starts).
WrittenInns::WrittenInns() : bits_(size_t(kWrittenInnBits / 64 + kBlockWords), 0)
{
    const auto at = reinterpret_cast<quintptr>(bits_.data());
    offset_ = size_t((64 - at % 64) % 64) / sizeof(quint64);
}

quint64 WrittenInns::hashOf(const QString& inn)
{
    quint64 h = 1469598103934665603ull; // FNV-1a
    for (const QChar c : inn) {
        h ^= c.unicode();
        h *= 1099511628211ull;
    }
    return h;
}

void WrittenInns::add(quint64 innHash)
{
    quint64* w = words();
    forEachPlace(innHash, [&](size_t block, size_t bit) { w[block + bit / 64] |= quint64(1) << (bit % 64); });
}

bool WrittenInns::mayHave(quint64 innHash) const
{
    const quint64* w = words();
    bool all = true;
    forEachPlace(innHash, [&](size_t block, size_t bit) { all = all && (w[block + bit / 64] >> (bit % 64) & 1); });
    return all;
}

StagingWriter::StagingWriter(db::Database& db, db::Transaction& tr, WrittenInns* fresh) : d(std::make_unique<Impl>())
{
    d->db = &db;
    d->tr = &tr;
    d->fresh = fresh;
    d->prepareKind(d->ip, kIp, kIpColumns, Field::DATE_ZAP, QStringLiteral("ИП"), 12);
    d->prepareKind(d->ul, kUl, kUlColumns, Field::DT_ABOUT, QStringLiteral("ЮЛ"), 10);
    d->dropAddresses = std::make_unique<db::Statement>(db, tr, QStringLiteral("delete from UL_REAL where INN = :INN"));
    {
        const std::map<QString, TextColumn> texts = textColumns(db, tr, QStringLiteral("UL_REAL"));
        auto param = [&](const QString& column, const QString& name) {
            bool text = false;
            const QString p = paramFor(texts, column, name, &text);
            d->addressText.push_back(text);
            return p;
        };
        QStringList params{param(QStringLiteral("INN"), QStringLiteral("INN"))};
        for (int i = 0; i < kAddressColumns.size(); ++i)
            params << param(kAddressColumns[i], QStringLiteral("A%1").arg(i));
        d->addAddress = std::make_unique<db::Statement>(db, tr,
                                                        QStringLiteral("insert into UL_REAL (INN,") +
                                                            kAddressColumns.join(QLatin1Char(',')) + QStringLiteral(") values (") +
                                                            params.join(QLatin1Char(',')) + QLatin1Char(')'));
        d->addressMessage = d->addAddress->inputMessage();
    }
    d->findAddresses = std::make_unique<InnLookup>(db, tr, QStringLiteral("select distinct INN from UL_REAL"));
}

StagingWriter::~StagingWriter() = default;

qint64 StagingWriter::inserted(FileKind kind) const
{
    return kind == FileKind::Entrepreneurs ? d->ip.inserted : d->ul.inserted;
}

QString StagingWriter::check(const RegisterRecord& r) const
{
    if (!r.problem.isEmpty())
        return r.problem;
    const bool ip = r.kind == FileKind::Entrepreneurs;
    const QString& inn = r.text(Field::INN);
    if (!r.has(Field::INN) || inn.trimmed().isEmpty())
        return QStringLiteral("нет ИНН");
    const int want = ip ? 12 : 10;
    if (inn.size() != want || !docs::InnIsValid(inn))
        return QStringLiteral("неверный ИНН: INN=\"%1\"").arg(inn);
    const std::array<int, kFieldCount>& w = (ip ? d->ip : d->ul).widths;
    for (int f = 0; f < kFieldCount; ++f) {
        const Value& value = r.values[size_t(f)];
        if (value.present() && w[size_t(f)] >= 0 && value.text.size() > w[size_t(f)])
            return QStringLiteral("значение длиннее %1 символов: %2=\"%3\"")
                .arg(w[size_t(f)])
                .arg(QLatin1String(value.attribute), value.text);
    }
    for (const RealAddress& a : r.addresses)
        for (const QString* v : addressValues(a))
            if (v->size() > d->addressWidth)
                return QStringLiteral("значение адреса длиннее %1 символов: \"%2\"").arg(d->addressWidth).arg(*v);
    return {};
}

void StagingWriter::prepare(RegisterRecord& r) const
{
    if (r.bound.ready)
        return;
    r.bound.ready = true;
    r.bound.inn = r.inn();
    r.bound.innHash = WrittenInns::hashOf(r.bound.inn);
    const QString problem = check(r);
    if (!problem.isEmpty()) {
        r.problem = problem;
        return;
    }
    const KindStatements& k = r.kind == FileKind::Entrepreneurs ? d->ip : d->ul;
    r.bound.date = parseDate(r.text(k.dateField));
    if (d->fresh)
        d->makeMessages(r, k);
}

namespace {

// The value of a column of the table for the record, as it is stored: a text
// as read (null when empty), a date parsed, the header stamp, OKBAD_O.
QVariant columnValue(const RegisterRecord& r, const KindStatements& k, size_t column)
{
    const Field f = k.fields[column];
    if (f == Field::Count) {
        if (int(column) == k.stampColumn)
            return r.dateFns.isValid() ? QVariant(r.dateFns) : QVariant();
        return textOrNull(r.okbadO());
    }
    if (isDateField(f)) {
        const QDate dt = parseDate(r.text(f));
        return dt.isValid() ? QVariant(dt) : QVariant();
    }
    return textOrNull(r.text(f));
}

// The windows-1251 byte of each UTF-16 unit, 0 where the code page has
// none (U+0000 aside, which no XML text holds): rutext's mapping as a table.
const std::array<unsigned char, 65536>& windows1251Bytes()
{
    static const auto table = [] {
        auto t = std::make_unique<std::array<unsigned char, 65536>>();
        t->fill(0);
        // Each byte's character, where encoding gives that byte back (the
        // one byte the code page leaves undefined decodes to U+FFFD, which it
        // lacks).
        char all[256];
        for (int b = 0; b < 256; ++b)
            all[b] = char(b);
        const QString chars = rutext::fromWindows1251(QByteArrayView(all, 256));
        QByteArray back;
        for (int b = 1; b < 256; ++b)
            if (rutext::toWindows1251(QStringView(chars).sliced(b, 1), back) && static_cast<unsigned char>(back[0]) == b)
                (*t)[chars.at(b).unicode()] = static_cast<unsigned char>(b);
        return t;
    }();
    return *table;
}

// A text value of a parameter into a message: in the table's code page
// (`codePage`) as its bytes, made in `bytes`, else as it is. False when it
// does not go there.
bool putText(const db::InputMessage& m, std::vector<unsigned char>& out, int at, QStringView text, bool codePage,
             QVarLengthArray<char, 2048>& bytes)
{
    if (text.isEmpty())
        return true; // null, as the message starts
    if (!codePage)
        return m.put(out, size_t(at), QVariant(text.toString()));
    static const std::array<unsigned char, 65536>& table = windows1251Bytes();
    bytes.resize(text.size());
    char* to = bytes.data();
    for (const QChar c : text) {
        const unsigned char b = table[c.unicode()];
        if (b == 0)
            return false; // a character the code page lacks
        *to++ = char(b);
    }
    return m.putBytes(out, size_t(at), bytes.data(), bytes.size());
}

} // namespace

// The insert's messages for a record of a run into an empty staging, where
// nearly every record is added: made here, on the reading thread, so that
// the writer only runs them. A value they cannot hold (a text outside the
// code page or too long) leaves the record to the usual way, which reports it.
void StagingWriter::Impl::makeMessages(RegisterRecord& r, const KindStatements& k) const
{
    RegisterRecord::Bound& b = r.bound;
    QVarLengthArray<char, 2048> bytes;
    bool ok = true;
    k.insertMessage.start(b.insertMessage);
    for (size_t i = 0; ok && i < k.fields.size(); ++i) {
        const int at = k.insertAt[i];
        if (at < 0)
            continue;
        const Field f = k.fields[i];
        if (f != Field::Count && !isDateField(f))
            ok = putText(k.insertMessage, b.insertMessage, at, r.text(f), k.insertText[i], bytes);
        else if (f == Field::Count && int(i) != k.stampColumn)
            ok = putText(k.insertMessage, b.insertMessage, at, r.okbadO(), k.insertText[i], bytes);
        else
            ok = k.insertMessage.put(b.insertMessage, size_t(at), columnValue(r, k, i));
    }
    b.addressMessages.resize(ok ? r.addresses.size() : 0);
    if (ok && !r.addresses.empty()) {
        const QString& inn = b.inn;
        for (size_t n = 0; ok && n < r.addresses.size(); ++n) {
            std::vector<unsigned char>& m = b.addressMessages[n];
            addressMessage.start(m);
            ok = putText(addressMessage, m, 0, inn, addressText[0], bytes);
            const auto values = addressValues(r.addresses[n]);
            for (size_t i = 0; ok && i < values.size(); ++i)
                ok = putText(addressMessage, m, int(i + 1), *values[i], addressText[i + 1], bytes);
        }
    }
    if (!ok) {
        b.insertMessage.clear();
        b.addressMessages.clear();
    }
}

void StagingWriter::Impl::bindRow(db::Statement& stmt, const RegisterRecord& r, const KindStatements& k,
                                  const std::vector<int>& at, const std::vector<bool>& text)
{
    for (size_t i = 0; i < k.fields.size(); ++i)
        if (at[i] >= 0) {
            const QVariant v = columnValue(r, k, i);
            stmt.setParam(at[i], text[i] ? codePageText(v) : v);
        }
}

void StagingWriter::Impl::bindAddress(const RealAddress& a, const QVariant& inn) const
{
    addAddress->setParam(0, inn);
    const auto values = addressValues(a);
    for (size_t i = 0; i < values.size(); ++i) {
        const QVariant v = textOrNull(*values[i]);
        addAddress->setParam(int(i + 1), addressText[i + 1] ? codePageText(v) : v);
    }
}

StoreOutcome StagingWriter::store(RegisterRecord& r, const QString& fileName,
                                  const std::function<void(const QString&)>& log)
{
    prepare(r);
    if (!r.problem.isEmpty())
        return StoreOutcome::Skipped;
    const bool ip = r.kind == FileKind::Entrepreneurs;
    KindStatements& k = ip ? d->ip : d->ul;
    const QString& inn = r.bound.inn;
    // The log lines' lead, made only when a line is written.
    auto prefix = [&] { return fileName + QStringLiteral(" IMP ") + k.innKind + QLatin1Char(':') + inn; };

    const QDate newDate = r.bound.date;
    if (log && (!newDate.isValid() || (!ip && r.text(Field::FULL_NAME).isEmpty())))
        log(prefix() + (ip ? QStringLiteral(" Err: Недостаточно обязательных полей, отсутствует дата регистрации")
                         : QStringLiteral(" Err: Недостаточно обязательных полей, отсутствует название или дата "
                                          "регистрации")));

    bool exists = false;
    QDate stored;
    Known* const seen = d->known.find(inn, r.bound.innHash);
    if (seen) {
        exists = seen->exists;
        stored = seen->date;
    } else {
        k.find->setParam(0, inn);
        k.find->executeSingle();
        exists = !k.find->eof();
        stored = exists ? k.find->value(0).toDate() : QDate();
    }

    db::Statement* stmt = nullptr;
    if (!exists)
        stmt = k.insert.get();
    else if (newDate.isValid() && (!stored.isValid() || newDate > stored))
        stmt = k.update.get();
    else
        return StoreOutcome::Unchanged;

    const std::vector<int>& at = stmt == k.insert.get() ? k.insertAt : k.updateAt;
    const std::vector<bool>& rowText = stmt == k.insert.get() ? k.insertText : k.updateText;
    const bool made = stmt == k.insert.get() && !r.bound.insertMessage.empty();
    try {
        if (made) {
            stmt->execute(r.bound.insertMessage);
        } else {
            Impl::bindRow(*stmt, r, k, at, rowText);
            stmt->execute();
        }
        if (d->fresh)
            d->fresh->add(r.bound.innHash);
        if (seen) {
            seen->exists = true;
            seen->date = newDate;
        }
        if (stmt == k.insert.get())
            ++k.inserted;
        // The INN's earlier addresses go; read ahead, an INN without any
        // needs no deletion.
        if (!seen || seen->addresses || !seen->addressesKnown) {
            d->dropAddresses->setParam(0, inn);
            d->dropAddresses->execute();
            if (seen) {
                seen->addresses = false;
                seen->addressesKnown = true;
            }
        }
        // Marked before they are written: one written before a failure
        // still goes with the INN's next version.
        if (seen && !r.addresses.empty())
            seen->addresses = true;
        if (made) {
            for (const std::vector<unsigned char>& m : r.bound.addressMessages)
                d->addAddress->execute(m);
        } else if (!r.addresses.empty()) {
            const QVariant innValue = d->addressInn(inn);
            for (const RealAddress& a : r.addresses) {
                d->bindAddress(a, innValue);
                d->addAddress->execute();
            }
        }
    } catch (const db::Error& e) {
        if (log)
            log(prefix() + QStringLiteral(" Er:") + e.message());
        r.problem = e.message();
        return StoreOutcome::Skipped;
    }
    return stmt == k.insert.get() ? StoreOutcome::Added : StoreOutcome::Changed;
}

namespace {

// The record's INN and its hash, as prepare() made them (made here for a
// record not prepared).
class InnOf {
public:
    explicit InnOf(const RegisterRecord& r)
    {
        if (r.bound.ready) {
            inn_ = &r.bound.inn;
            hash = r.bound.innHash;
        } else {
            own_ = r.inn();
            hash = WrittenInns::hashOf(own_);
        }
    }
    const QString& inn() const { return inn_ ? *inn_ : own_; }
    quint64 hash = 0;

private:
    const QString* inn_ = nullptr;
    QString own_;
};

} // namespace

void StagingWriter::readAhead(const std::vector<RegisterRecord>& records)
{
    d->known.reset(records.size());
    if (records.empty())
        return;
    KindStatements& k = records.front().kind == FileKind::Entrepreneurs ? d->ip : d->ul;
    std::vector<QString> inns;
    for (const RegisterRecord& r : records) {
        if (r.kind != records.front().kind) {
            d->known.clear();
            return;
        }
        // Only INNs of the table's length: others are skipped unread.
        const InnOf inn(r);
        if (inn.inn().size() != k.innLength)
            continue;
        // Not written in this run into a staging empty at its start: no row
        // and no address.
        const bool none = d->fresh && !d->fresh->mayHave(inn.hash);
        Known fresh;
        fresh.addressesKnown = none;
        bool added = false;
        d->known.add(inn.inn(), inn.hash, fresh, &added);
        if (added && !none)
            inns.push_back(inn.inn());
    }
    try {
        d->readRows(k, inns);
        // Addresses matter only where a record is to be written: an INN not
        // stored yet, or one stored with an earlier date.
        std::vector<QString> written;
        for (const RegisterRecord& r : records) {
            const InnOf inn(r);
            Known* was = d->known.find(inn.inn(), inn.hash);
            if (!was || was->addressesKnown)
                continue;
            const QDate date = r.bound.ready ? r.bound.date : parseDate(r.text(k.dateField));
            if (!was->exists || (date.isValid() && (!was->date.isValid() || date > was->date))) {
                was->addressesKnown = true;
                written.push_back(inn.inn());
            }
        }
        d->readAddresses(written);
    } catch (const db::Error&) {
        // Each record looks its row up alone, and meets the failure itself.
        d->known.clear();
        return;
    }
    std::vector<std::pair<QString, quint64>> several;
    d->known.forEach([&](QStringView inn, quint64 hash, const Known& was) {
        if (was.rows > 1)
            several.emplace_back(inn.toString(), hash);
    });
    for (const auto& [inn, hash] : several)
        d->known.drop(inn, hash);
}

int StagingWriter::writesAmong(const std::vector<RegisterRecord>& records) const
{
    int writes = 0;
    for (const RegisterRecord& r : records) {
        if (!r.problem.isEmpty())
            continue;
        const InnOf inn(r);
        const Known* was = d->known.find(inn.inn(), inn.hash);
        if (!was) {
            ++writes;
            continue;
        }
        const KindStatements& k = r.kind == FileKind::Entrepreneurs ? d->ip : d->ul;
        const QDate date = r.bound.ready ? r.bound.date : parseDate(r.text(k.dateField));
        if (!was->exists || (date.isValid() && (!was->date.isValid() || date > was->date)))
            ++writes;
    }
    return writes;
}

template <typename Row>
void StagingWriter::Impl::readKnown(InnLookup& lookup, const std::vector<QString>& inns, Row row)
{
    for (size_t from = 0; from < inns.size(); from += kFindMany) {
        int places = 0;
        db::Statement& q = lookup.forList(std::min(inns.size() - from, size_t(kFindMany)), &places);
        // Fewer INNs than places: the last one stands again.
        for (int i = 0; i < places; ++i)
            q.setParam(i, inns[std::min(from + size_t(i), inns.size() - 1)]);
        for (q.execute(); !q.eof(); q.next()) {
            const QString inn = innOf(q.value(0));
            Known* was = known.find(inn, WrittenInns::hashOf(inn));
            if (!was) {
                q.close();
                throw db::Error(QStringLiteral("Строка с ИНН ") + inn + QStringLiteral(" не из запрошенных"));
            }
            row(*was, q);
        }
    }
}

void StagingWriter::Impl::readRows(KindStatements& k, const std::vector<QString>& inns)
{
    readKnown(*k.findMany, inns, [](Known& was, db::Statement& q) {
        if (++was.rows == 1) {
            was.exists = true;
            was.date = q.value(1).toDate();
        }
    });
}

void StagingWriter::Impl::readAddresses(const std::vector<QString>& inns)
{
    readKnown(*findAddresses, inns, [](Known& was, db::Statement&) { was.addresses = true; });
}

QString skippedRecordText(const QString& fileName, const RegisterRecord& r)
{
    QString who;
    const QString inn = r.inn();
    if (!inn.isEmpty())
        who = QStringLiteral("ИНН ") + inn;
    else if (!r.text(Field::OGRN).isEmpty())
        who = QStringLiteral("ОГРН ") + r.text(Field::OGRN);
    else
        who = QStringLiteral("без ИНН");
    const QString name = r.displayName();
    return QStringLiteral("%1: запись %2, строка %3, %4%5: %6")
        .arg(fileName)
        .arg(r.number)
        .arg(r.line)
        .arg(who, name.isEmpty() ? QString() : QStringLiteral(" ") + name, r.problem);
}

// ---------------------------------------------------------------- the run

void ImportProgress::setCurrentFile(const QString& name)
{
    QMutexLocker l(&mutex_);
    currentFile_ = name;
}

QString ImportProgress::currentFile() const
{
    QMutexLocker l(&mutex_);
    return currentFile_;
}

QString ImportProgress::statusText() const
{
    return QStringLiteral("новых(%1) ").arg(added.load()) +
           (lastKindUl.load() ? QStringLiteral("измененных(%1)") : QStringLiteral("изменено(%1)")).arg(changed.load());
}

namespace {

// Thrown into the reader when the writer no longer takes records.
struct ReadingAbandoned {};

// Reads one file on a thread of its own, handing its records to the writer
// in batches; at most a few batches wait, so memory does not grow with the
// file. Leaving the scope (the writer done or failed) stops and joins the
// reader.
class FileReader {
public:
    static constexpr size_t kBatch = 64;
    static constexpr size_t kFirstBatch = 4;
    static constexpr size_t kWaiting = 8;

    // `prepare` runs on the reading thread for every record read.
    FileReader(const QString& path, FileKind kind, std::function<void(RegisterRecord&)> prepare)
        : thread_([this, path, kind, prepare = std::move(prepare)] {
              std::vector<RegisterRecord> batch = emptyBatch();
              size_t filled = 0; // records of this file in the batch
              // The first batches are smaller, so that the writer starts early.
              size_t target = kFirstBatch;
              ReadResult r;
              try {
                  r = readRegisterFile(path, kind, [&](RegisterRecord& rec) {
                      prepare(rec);
                      // The record read takes the place of one stored
                      // before, which is written over for the next one.
                      if (filled < batch.size())
                          std::swap(batch[filled], rec);
                      else
                          batch.push_back(std::move(rec));
                      if (++filled >= target) {
                          target = std::min(kBatch, 2 * target);
                          if (!queue_.put(std::move(batch)))
                              throw ReadingAbandoned();
                          batch = emptyBatch();
                          filled = 0;
                      }
                  });
                  batch.resize(filled);
                  if (!batch.empty())
                      queue_.put(std::move(batch));
              } catch (const ReadingAbandoned&) {
              } catch (const std::exception& e) {
                  r.ok = false;
                  r.error = QString::fromUtf8(e.what());
              }
              result_ = r; // read by the writer only after the end below
              queue_.finish();
          })
    {
    }
    ~FileReader()
    {
        queue_.leave();
        thread_.join();
    }
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;

    // Waits for the next batch; false when the file has been read to its end.
    bool next(std::vector<RegisterRecord>& batch) { return queue_.take(batch); }
    // The writer hands back a batch it has stored.
    void done(std::vector<RegisterRecord>&& batch) { queue_.giveBack(std::move(batch)); }
    // How the file read: once next() has given false.
    const ReadResult& result() const { return result_; }

private:
    // A batch to fill, on the reading thread: one the writer is done with
    // when there is one, its records kept to be written over (their texts
    // and messages keep their room, so that reading allocates next to
    // nothing once the first batches went round), else a new one.
    std::vector<RegisterRecord> emptyBatch()
    {
        std::vector<RegisterRecord> batch = queue_.spare();
        batch.reserve(kBatch);
        return batch;
    }

    threads::HandOver<std::vector<RegisterRecord>> queue_{kWaiting, kWaiting / 2};
    ReadResult result_;
    std::thread thread_;
};

} // namespace

bool largeDelivery(qint64 bytes, qint64 rows)
{
    // A record of the tax service's files takes about a kilobyte.
    constexpr qint64 kBytesPerRecord = 1024;
    constexpr qint64 kFewestRecords = 10000;
    const qint64 records = bytes / kBytesPerRecord;
    return records >= kFewestRecords && records >= rows;
}

namespace {

// What a large delivery switches off for its run: the filter indexes of the
// tables it writes into, and their triggers counting inserted rows (the run
// counts its own). Both are switched on again at the end. Into a table that
// already has rows, a delivery large by its size may still write little (a
// later delivery repeating most of what is stored): its indexes are switched
// off only once the run meets its first record to write there, and then only
// when the share of the records looked up so far that are written makes the
// delivery a large one. A run that writes nothing so rebuilds nothing.
struct SwitchedOff {
    std::vector<std::unique_ptr<db::SuspendedIndexes>> indexes;
    std::unique_ptr<db::SuspendedTriggers> triggers;
    // By kind (entrepreneurs, legal entities): left to the first write.
    bool deferred[2] = {false, false};
    qint64 bytes[2] = {0, 0};
    qint64 rows[2] = {0, 0};
    qint64 lookedUp[2] = {0, 0}; // records of the kind looked up so far

    // After a batch of the kind has been read ahead: switches the table's
    // indexes off when its first writes make the delivery a large one.
    void atBatch(db::Database& base, int kind, const StagingWriter& writer, const std::vector<RegisterRecord>& batch);
};

int kindIndex(FileKind kind) { return kind == FileKind::Entrepreneurs ? 0 : 1; }

// Switches the indexes off, logging the outcome; null when they stay on.
std::unique_ptr<db::SuspendedIndexes> switchOff(db::Database& base, const QStringList& names)
{
    auto off = std::make_unique<db::SuspendedIndexes>(base, names);
    if (off->suspended().isEmpty()) {
        writeLog(QStringLiteral("Индексы фильтров не отключены: ") + off->error());
        return {};
    }
    writeLog(QStringLiteral("Индексы фильтров отключены на время импорта: ") + names.join(QStringLiteral(", ")));
    return off;
}

void SwitchedOff::atBatch(db::Database& base, int kind, const StagingWriter& writer,
                          const std::vector<RegisterRecord>& batch)
{
    if (!deferred[kind])
        return;
    lookedUp[kind] += qint64(batch.size());
    const int writes = writer.writesAmong(batch);
    if (writes == 0)
        return;
    deferred[kind] = false;
    // The delivery's bytes in the share of its records that are written.
    const qint64 written = qint64(double(bytes[kind]) * writes / double(std::max<qint64>(1, lookedUp[kind])));
    if (!largeDelivery(written, rows[kind]))
        return;
    // The file's transaction has written nothing into the table so far, and
    // its statements use no filter index: they are switched off beside it.
    if (auto off = switchOff(base, filterIndexes(kind == 0 ? kIp : kUl)))
        indexes.push_back(std::move(off));
}

SwitchedOff suspendFilterIndexes(db::Database& base, const QString& folder, const QStringList& names, FilterIndexes mode)
{
    SwitchedOff s;
    if (mode == FilterIndexes::Keep)
        return s;
    bool any[2] = {false, false};
    for (const QString& name : names) {
        const FileKind kind = fileKindOf(name);
        if (kind == FileKind::None)
            continue;
        const int k = kindIndex(kind);
        any[k] = true;
        s.bytes[k] += QFileInfo(QDir(folder).filePath(name)).size();
    }
    if (mode == FilterIndexes::BySize) {
        try {
            const RowCounts rows = readRowCounts(base);
            s.rows[0] = rows.ip;
            s.rows[1] = rows.ul;
        } catch (const db::Error& e) {
            writeLog(QStringLiteral("Индексы фильтров не отключены: ") + e.message());
            return {};
        }
    }
    QStringList off, counting;
    const QString tables[2] = {kIp, kUl};
    for (int k = 0; k < 2; ++k) {
        if (!any[k])
            continue;
        if (mode == FilterIndexes::BySize && s.rows[k] > 0 && largeDelivery(s.bytes[k], s.rows[k])) {
            s.deferred[k] = true;
        } else if (mode == FilterIndexes::Suspend || largeDelivery(s.bytes[k], s.rows[k])) {
            off << filterIndexes(tables[k]);
            counting << insertCountingTriggers(tables[k]);
        }
    }
    if (off.isEmpty())
        return s;
    auto indexes = switchOff(base, off);
    if (!indexes)
        return s;
    s.indexes.push_back(std::move(indexes));
    s.triggers = std::make_unique<db::SuspendedTriggers>(base, counting);
    if (s.triggers->suspended().isEmpty()) {
        if (!counting.isEmpty())
            writeLog(QStringLiteral("Триггеры счётчиков не отключены: ") + s.triggers->error());
        s.triggers.reset();
    } else {
        writeLog(QStringLiteral("Триггеры счётчиков отключены на время импорта: ") + counting.join(QStringLiteral(", ")));
    }
    return s;
}

// No row in IP, UL or UL_REAL (a first import).
bool stagingEmpty(db::Database& base)
{
    bool empty = false;
    try {
        db::inTransaction(base, db::ReadCommitted | db::RecVersion | db::NoWait | db::ReadOnly, [&](db::Transaction& tr) {
            db::Statement any(base, tr,
                              QStringLiteral("select iif(exists(select 1 from IP) or exists(select 1 from UL) or "
                                             "exists(select 1 from UL_REAL), 1, 0) from rdb$database"));
            any.executeSingle();
            empty = any.value(0).toInt() == 0;
        });
    } catch (const db::Error&) {
        // then every INN is looked up
    }
    return empty;
}

// Switches the run's counting triggers and filter indexes on again,
// rebuilding each index.
void restoreFilterIndexes(SwitchedOff& off)
{
    if (off.triggers && !off.triggers->restore())
        writeLog(QStringLiteral("Триггеры счётчиков не включены (включатся при следующем подключении): ") +
                 off.triggers->suspended().join(QStringLiteral(", ")) + QStringLiteral("; ") + off.triggers->error());
    off.triggers.reset();
    for (std::unique_ptr<db::SuspendedIndexes>& suspended : off.indexes) {
        if (suspended->restore())
            writeLog(QStringLiteral("Индексы фильтров перестроены"));
        else
            writeLog(QStringLiteral("Индексы фильтров не включены (включатся при следующем подключении): ") +
                     suspended->suspended().join(QStringLiteral(", ")) + QStringLiteral("; ") + suspended->error());
        suspended.reset();
    }
    off.indexes.clear();
}

} // namespace

ImportSummary importFolder(const db::ConnectParams& staging, const QString& folder, ImportProgress& progress,
                           FilterIndexes filterIndexes)
{

    ImportSummary sum;
    QElapsedTimer clock;
    clock.start();
    progress.files = 0;
    progress.records = 0;
    progress.added = 0;
    progress.changed = 0;

    db::Database base(staging);
    base.connect();
    const QStringList names =
        QDir(folder).entryList({QStringLiteral("*.xml")}, QDir::Files | QDir::Readable, QDir::Name);
    SwitchedOff suspended;
    std::unique_ptr<WrittenInns> fresh;
    if (!progress.stopRequested) {
        suspended = suspendFilterIndexes(base, folder, names, filterIndexes);
        if (stagingEmpty(base))
            fresh = std::make_unique<WrittenInns>();
    }
    for (const QString& name : names) {
        if (progress.stopRequested)
            break;
        const FileKind kind = fileKindOf(name);
        if (kind == FileKind::None)
            continue;
        progress.lastKindUl = kind == FileKind::LegalEntities;
        progress.setCurrentFile(name);
        writeLog(QStringLiteral("Обработка ") + name);

        int added = 0, changed = 0, imported = 0, skipped = 0, records = 0;
        db::Transaction tr(base, db::ReadCommitted | db::RecVersion | db::NoWait);
        ReadResult rr;
        try {
            tr.start();
            // The file's added rows are counted once, at its end, when the
            // table's counting trigger yields to a transaction that says so,
            // or is switched off for the run.
            const QString table = kind == FileKind::Entrepreneurs ? kIp : kUl;
            db::Statement own(base, tr,
                              QStringLiteral("select count(*) from rdb$triggers where rdb$trigger_name = :n and "
                                             "(coalesce(rdb$trigger_inactive, 0) = 1 or "
                                             "rdb$trigger_source containing 'KESTOR_COUNTS')"));
            own.setParam(0, insertCountingTriggers(table).value(0));
            own.executeSingle();
            const bool ownCounts = own.value(0).toLongLong() > 0;
            if (ownCounts) {
                db::Statement say(base, tr,
                                  QStringLiteral("select rdb$set_context('USER_TRANSACTION', 'KESTOR_COUNTS', '1') "
                                                 "from rdb$database"));
                say.executeSingle();
            }
            StagingWriter writer(base, tr, fresh.get());
            // The file is read and parsed on its own thread while this one writes.
            // Checking records and making their values ready goes on there too.
            FileReader reader(QDir(folder).filePath(name), kind, [&writer](RegisterRecord& r) { writer.prepare(r); });
            std::vector<RegisterRecord> batch;
            while (reader.next(batch)) {
                writer.readAhead(batch);
                suspended.atBatch(base, kindIndex(kind), writer, batch);
                for (RegisterRecord& r : batch) {
                    ++records;
                    ++progress.records;
                    switch (writer.store(r, name, writeLog)) {
                    case StoreOutcome::Added:
                        ++added;
                        ++progress.added;
                        ++imported;
                        break;
                    case StoreOutcome::Changed:
                        ++changed;
                        ++progress.changed;
                        ++imported;
                        break;
                    case StoreOutcome::Unchanged:
                        ++imported;
                        break;
                    case StoreOutcome::Skipped:
                        ++skipped;
                        writeLog(skippedRecordText(name, r));
                        break;
                    }
                }
                reader.done(std::move(batch));
                batch = {};
            }
            rr = reader.result();
            if (rr.ok && ownCounts && writer.inserted(kind) > 0) {
                db::Statement count(base, tr, QStringLiteral("update OB_COUNTS set COL = COL + :n where NAME_TABLE = :t"));
                count.setParam(0, writer.inserted(kind));
                count.setParam(1, table);
                count.execute();
            }
        } catch (const std::exception& e) {
            rr.ok = false;
            rr.failedInside = true;
            rr.error = QString::fromUtf8(e.what());
        }
        if (rr.ok) {
            try {
                tr.commit();
            } catch (const std::exception& e) {
                rr.ok = false;
                rr.failedInside = true;
                rr.error = QString::fromUtf8(e.what());
            }
        }
        if (!rr.ok) {
            if (tr.active())
                tr.rollback();
            progress.added -= added;
            progress.changed -= changed;
            progress.records -= records;
            if (rr.failedInside) {
                // Not the file: the database refused its rows.
                writeLog(QStringLiteral("Ошибка файла: ") + name + QStringLiteral(": ") + rr.error);
                sum.rejected.push_back({name, 0, QStringLiteral("Ошибка файла: ") + rr.error});
            } else {
                writeLog(name + QStringLiteral(" Синтаксическая ошибка:\"") +
                         QStringLiteral("строка %1: ").arg(rr.errorLine) + rr.error + QLatin1Char('"'));
                sum.rejected.push_back({name, rr.errorLine, rr.error});
            }
        } else {
            if (records > 0 && !rr.stamped)
                writeLog(name + QStringLiteral(" Предупреждение: в файле нет заголовка с датой выгрузки (HEADER "
                                               "TIMESTAMP), дата актуальности данных не заполнена"));
            if (skipped > 0)
                sum.withSkips.push_back({name, imported, skipped});
        }
        ++progress.files;
    }
    restoreFilterIndexes(suspended);
    base.disconnect();
    sum.files = progress.files;
    sum.records = progress.records;
    sum.added = progress.added;
    sum.changed = progress.changed;
    sum.elapsedMs = clock.elapsed();
    return sum;
}

QString elapsedText(qint64 ms)
{
    const qint64 s = ms / 1000;
    return QStringLiteral("%1:%2:%3")
        .arg(s / 3600, 2, 10, QLatin1Char('0'))
        .arg((s / 60) % 60, 2, 10, QLatin1Char('0'))
        .arg(s % 60, 2, 10, QLatin1Char('0'));
}

QString finalMessage(const ImportSummary& s)
{
    QString text;
    if (!s.rejected.empty()) {
        QString list;
        for (const RejectedFile& f : s.rejected)
            list += f.file + (f.line > 0 ? QStringLiteral(" (строка %1: ").arg(f.line) : QStringLiteral(" (")) +
                    f.reason + QStringLiteral(")\r");
        text = QStringLiteral(" Время работы:") + elapsedText(s.elapsedMs) + QStringLiteral("\r\r Файлы:\r") + list +
               QStringLiteral(" не могут быть импортированы.\r\r Для справки, обратитесь к разработчикам");
    } else {
        text = QStringLiteral("Время работы:") + elapsedText(s.elapsedMs);
    }
    if (!s.withSkips.empty()) {
        text += QStringLiteral("\r\r Импортированы с пропуском записей (подробности в журнале):\r");
        for (const FileWithSkips& f : s.withSkips)
            text += QStringLiteral(" %1: принято %2, пропущено %3\r").arg(f.file).arg(f.imported).arg(f.skipped);
    }
    return text;
}

QString summaryLogLine(const ImportSummary& s, const QString& status)
{
    return QStringLiteral("-[Импорт] Обработано файлов %1, Обработано записей %2, Добавлено  записей ")
               .arg(s.files)
               .arg(s.records) +
           status;
}

} // namespace taxreg
