/*
 * Imports payment registries from office files, matches their payments to fines and records the
 * matched payments on the cases. An import reads the whole file into memory, checks and matches
 * its rows in one transaction that only selects, then inserts them into PLAT_TMP in a second one.
 * From there a staged row's state lies in two columns: UNI null means no case is assigned, UNI set
 * with DEF null means it waits for registration, and DEF 'Y' means it is done. Registration moves
 * waiting rows into one of three payment slots on OB_ADMPR. Number, date, INN and amount together
 * identify a payment in all of these steps.
 */
#include "adminpractice/payments.h"

#include "adminpractice/casenumbers.h"
#include "platform/db/database.h"
#include "platform/db/error.h"
#include "platform/db/statement.h"
#include "platform/office/convert.h"
#include "platform/office/docx.h"
#include "platform/office/xlsx.h"
#include "schema/ownership.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace adminpractice {

namespace {

// A write that locks a fine's case: another user's write on the case is
// waited for a few seconds (Database::lockRow), then told, never waited for
// without end.
constexpr unsigned kCaseWrite = db::ReadCommitted | db::RecVersion | db::NoWait;

// Divides a mantissa by 10^drop, a half going to the even neighbour.
qint64 roundHalfEven(qint64 m, int drop)
{
    // With drop 2, 12350 gives q 123 and r 50, an exact half beside an odd q, so the result is
    // 124; 12250 stays at 122 because 122 is already even. With drop 0 the divisor is 1 and m
    // comes back unchanged.
    qint64 f = 1;
    for (int i = 0; i < drop; ++i)
        f *= 10;
    qint64 q = m / f;
    const qint64 r = m % f;
    if (r * 2 > f || (r * 2 == f && (q % 2) != 0))
        ++q;
    return q;
}

// The label in `what` is removed or replaced first and the trim comes last, so "ИНН 123" loses its
// label, then the space left behind, and becomes "123". Line feeds turn into spaces to keep words
// apart, while carriage returns and the character 7 that ends a Word table cell simply vanish.
QString cleanCell(QString t, const QString& what = {}, const QString& by = {})
{
    if (!what.isEmpty())
        t.replace(what, by);
    t.remove(QStringLiteral("\r\x07"));
    t.remove(QLatin1Char('\r'));
    t.replace(QLatin1Char('\n'), QLatin1Char(' '));
    t.remove(QChar(7));
    return t.trimmed();
}

// The text a workbook cell shows: a date cell's date, a number cell's exact
// decimal, a text as it is.
QString shownText(const office::Xlsx& x, int row, int col)
{
    const QVariant v = x.value(1, row, col);
    if (!v.isValid())
        return {};
    if (v.typeId() == QMetaType::Double) {
        // A workbook stores a date as a plain number, so only the cell's number format tells the
        // two apart. A 'd' or 'y' without '#' is taken as a date: "dd.mm.yyyy" is one, "#,##0" is
        // not.
        const QString format = x.numberFormat(1, row, col).toLower();
        const bool date = (format.contains(QLatin1Char('d')) || format.contains(QLatin1Char('y'))) &&
                          !format.contains(QLatin1Char('#'));
        // Day numbers count from 30 December 1899, so 45292 becomes 01.01.2024. The cast drops the
        // fraction, which holds the time of day.
        if (date)
            return QDate(1899, 12, 30).addDays(qint64(v.toDouble())).toString(QStringLiteral("dd.MM.yyyy"));
        // Six decimals are printed, then the trailing zeros go, along with a point left bare:
        // 1500.5 gives "1500.5" and 100 gives "100". Whole numbers must lose their point here,
        // because wholeNumber() accepts digits only.
        return QString::number(v.toDouble(), 'f', 6).remove(QRegularExpression(QStringLiteral("\\.?0+$")));
    }
    return v.toString().trimmed();
}

// The longest text a registry's cell is read as: the widest text of a
// staged payment (PLAT_TMP's names and purpose).
constexpr qsizetype kMaxRegistryText = 500;

RegistryContent readWorkbook(const office::Xlsx& x)
{
    RegistryContent c;
    // Each cell is measured before it is read: a workbook's one long text
    // standing in many cells is refused, never copied for each of them.
    const auto within = [&](int row, std::initializer_list<int> columns) {
        for (int col : columns) {
            const QString tooLong = office::cellTextTooLong(x.value(1, row, col), row, col, kMaxRegistryText);
            if (!tooLong.isEmpty()) {
                c.entries.clear();
                c.refusal = tooLong;
                return false;
            }
        }
        return true;
    };
    // Row 1 is skipped as the heading, and the first row with nothing in column 1 ends the
    // registry, so rows below a gap are not read. Column 1 is measured on its own first; the other
    // columns are measured only once the row is known to hold a payment.
    for (int row = 2;; ++row) {
        if (!within(row, {1}))
            return c;
        RegistryEntry e;
        e.number = shownText(x, row, 1);
        if (e.number.isEmpty())
            break;
        if (!within(row, {2, 3, 4, 5, 12, 24, 25, 27, 35}))
            return c;
        e.place = QStringLiteral("Строка %1").arg(row);
        e.date = shownText(x, row, 2);
        e.amount = shownText(x, row, 3);
        e.inn = shownText(x, row, 4);
        e.kpp = shownText(x, row, 5);
        e.name = shownText(x, row, 12);
        e.purpose = shownText(x, row, 24);
        e.status = shownText(x, row, 25);
        e.okato = shownText(x, row, 27);
        e.index = shownText(x, row, 35);
        c.entries << e;
    }
    // A sheet with at most its heading row counts as empty. If later rows exist but the first of
    // them has no number, `empty` stays false and stage() reports a file that is not a registry.
    c.empty = c.entries.isEmpty() && x.lastRow(1) <= 1;
    return c;
}

RegistryContent readDocument(const office::Docx& d)
{
    RegistryContent c;
    const auto cell = [&](int t, int r, int col) {
        QString s;
        d.cellText(t, r, col, &s);
        return s;
    };
    // Only the odd tables 1, 3, 5 and so on are read, one payment from each at fixed cells. Unlike
    // a workbook's blank row, a table without a number is skipped and the reading goes on. No
    // index is filled in here, so payments from documents are matched through the candidate fines
    // and not by identifier.
    for (int t = 1; t <= d.tableCount(); t += 2) {
        RegistryEntry e;
        e.number = cleanCell(cell(t, 3, 2));
        if (e.number.isEmpty())
            continue;
        e.place = QStringLiteral("Таблица %1").arg(t);
        e.date = cleanCell(cell(t, 3, 3));
        e.inn = cleanCell(cell(t, 7, 1), QStringLiteral("ИНН"));
        e.kpp = cleanCell(cell(t, 7, 2), QStringLiteral("КПП"));
        e.amount = cleanCell(cell(t, 7, 4));
        e.okato = cleanCell(cell(t, 22, 2));
        e.purpose = cleanCell(cell(t, 24, 1));
        c.entries << e;
    }
    c.empty = c.entries.isEmpty() && d.tableCount() == 0;
    return c;
}

QByteArray head(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.read(8);
}

// Nine digits at most keep the value within a 32-bit integer. A sign, a decimal point or an inner
// space gives no number, while leading zeros are accepted: "000123" is 123.
std::optional<qint64> wholeNumber(const QString& text)
{
    static const QRegularExpression digits(QStringLiteral("^\\d{1,9}$"));
    const QString t = text.trimmed();
    if (!digits.match(t).hasMatch())
        return std::nullopt;
    return t.toLongLong();
}

QDate registryDate(const QString& text)
{
    const QString t = text.trimmed();
    // The formats are tried in order and the first valid date wins. Qt reads a two-digit year as
    // 19xx, hence the shift below 1950: "01.03.24" parses as 1924 and becomes 2024, while
    // "01.03.75" stays 1975. A four-digit year before 1950 is shifted as well.
    for (const char* f : {"dd.MM.yyyy", "d.M.yyyy", "dd.MM.yy", "yyyy-MM-dd"}) {
        const QDate d = QDate::fromString(t, QString::fromLatin1(f));
        if (d.isValid())
            return d.year() < 1950 ? d.addYears(100) : d;
    }
    return {};
}

} // namespace

// Spaces of several kinds and tabs are dropped as digit grouping; a point, comma or hyphen then
// separates the fraction, so "1 234-56" is 1234.56. Longer fractions are rounded half to even:
// "1234,565" has mantissa 1234565 and scale 3, and gives 1234.56. A leading sign or any other text
// yields no amount. The result has scale 2, so equal sums look alike when payments are compared.
std::optional<db::Decimal> parseRegistryAmount(const QString& text)
{
    QString t = text;
    t.remove(QLatin1Char(' '));
    t.remove(QChar(0x00A0));
    t.remove(QChar(0x202F));
    t.remove(QChar(0x2007));
    t.remove(QLatin1Char('\t'));
    static const QRegularExpression shape(QStringLiteral("^(\\d{1,13})(?:[.,\\-](\\d{1,6}))?$"));
    const QRegularExpressionMatch m = shape.match(t);
    if (!m.hasMatch())
        return std::nullopt;
    const QString fraction = m.captured(2);
    qint64 mantissa = m.captured(1).toLongLong();
    for (QChar c : fraction)
        mantissa = mantissa * 10 + c.digitValue();
    const int scale = int(fraction.size());
    if (scale > 2)
        return db::Decimal(roundHalfEven(mantissa, scale - 2), 2);
    return db::Decimal(mantissa, scale).rescaled(2);
}

// Takes a decimal as it is and parses anything else from its text. A value that does not parse
// becomes a default-constructed Decimal without any error, so callers that must tell a null apart
// test for it beforehand.
db::Decimal decimalOf(const QVariant& v)
{
    if (v.userType() == qMetaTypeId<db::Decimal>())
        return v.value<db::Decimal>();
    return db::Decimal::parse(v.toString()).value_or(db::Decimal());
}

qint64 wholeRoubles(const db::Decimal& amount)
{
    const db::Decimal k = amount.scale() < 2 ? amount.rescaled(2) : amount;
    return roundHalfEven(k.mantissa(), k.scale());
}

RegistryContent readRegistry(const QString& path)
{
    RegistryContent c;
    const QFileInfo info(path);
    if (!info.isFile()) {
        c.refusal = QStringLiteral("Файл ") + path + QStringLiteral(" не найден");
        return c;
    }
    if (info.size() == 0) {
        c.empty = true;
        return c;
    }
    QString readable = path;
    QString converted;
    const QByteArray magic = head(path);
    // Docx and xlsx files are ZIP archives and start with "PK". Anything else, including a file
    // whose first bytes could not be read, goes through the legacy converter.
    const bool zip = magic.startsWith("PK");
    if (!zip) {
        QString error;
        converted = office::convertLegacyOffice(path, &error);
        if (converted.isEmpty()) {
            c.refusal = error.isEmpty() ? QStringLiteral("Файл ") + path + QStringLiteral(" не прочитан") : error;
            return c;
        }
        readable = converted;
    }
    QString error;
    office::Docx doc;
    office::Xlsx book;
    // The content decides the kind, not the file's extension: a document is tried first, then a
    // workbook. A file that opens as neither is refused with the expected layout.
    if (doc.open(readable, &error)) {
        c = readDocument(doc);
    } else if (book.open(readable, &error)) {
        c = readWorkbook(book);
        if (!c.refusal.isEmpty())
            c.refusal = QStringLiteral("Файл ") + path + QStringLiteral(" не принят: ") + c.refusal;
    } else {
        c.refusal = QStringLiteral("Файл ") + path + QStringLiteral(" не является реестром платежей: ") +
                    kExpectedLayout;
    }
    // The converted copy is a leftover once its entries are in memory. The comparison with `path`
    // keeps the user's own file from being deleted should the converter hand back the same name.
    if (!converted.isEmpty() && converted != path)
        QFile::remove(converted);
    return c;
}

// ---------------------------------------------------------------- storing

struct PaymentImport::Impl {
    // The constructor fills these fields by position, so their order must match its initialiser
    // list. The database is held by reference and has to outlive the import object.
    db::Database& db;
    QString mark;
    int own;
    QString prefix;

    struct Department {
        int code;
        QString okato5;
        bool subordinate;
    };
    QList<Department> departments;

    void readDepartments(db::Transaction& tr)
    {
        // Clearing first lets one import object stage several files: each run works from the
        // departments as they are stored at that moment.
        departments.clear();
        db::Statement q(db, tr, QStringLiteral("select COD, OKATO, COD_PREDOK from DISP_RAION"));
        q.execute();
        while (!q.eof()) {
            departments.append({q.value(0).toInt(), q.value(1).toString().trimmed().left(5),
                                !q.value(2).isNull() && q.value(2).toInt() != 0});
            q.next();
        }
        q.close();
    }

    // The departments whose fines a payment of the territory may pay.
    QList<int> departmentSet(const QString& okato5) const
    {
        // A subordinate own department in the payment's territory answers alone, so only its fines
        // are counted. Otherwise all departments sharing the five-character OKATO prefix are
        // returned; an unknown territory gives an empty list and therefore no candidates.
        for (const Department& d : departments)
            if (d.code == own && d.okato5 == okato5 && d.subordinate)
                return {own};
        QList<int> out;
        for (const Department& d : departments)
            if (d.okato5 == okato5)
                out << d.code;
        return out;
    }
    bool ownHasPrefix(const QString& okato5) const
    {
        // A department code of 0 does not count as an own department, even when a row with that
        // code matches the prefix.
        for (const Department& d : departments)
            if (d.code == own && d.okato5 == okato5 && own != 0)
                return true;
        return false;
    }
};

PaymentImport::PaymentImport(db::Database& db, QString windowMark, int ownDepartment, QString regionPrefix)
    : d(std::make_unique<Impl>(Impl{db, std::move(windowMark), ownDepartment, std::move(regionPrefix), {}}))
{
}

PaymentImport::~PaymentImport() = default;

ImportReport PaymentImport::import(const QString& path, const std::function<bool()>& cancelled)
{
    return importEntries(readRegistry(path), QFileInfo(path).fileName(), cancelled);
}

ImportReport PaymentImport::importEntries(const RegistryContent& content, const QString& fileName,
                                          const std::function<bool()>& cancelled)
{
    // A refused registry stops here with its report, before any write transaction is opened.
    const StagedRegistry staged = stage(content, fileName);
    if (staged.refused)
        return staged.report;
    return store(staged, fileName, cancelled);
}

// Checks each row, drops repeats and looks for the fine it pays, without writing anything. Bad
// rows add a line to the report and are skipped, so one of them does not stop the rest. Every
// early return leaves `refused` as it was constructed; only the end of the method clears it.
StagedRegistry PaymentImport::stage(const RegistryContent& content, const QString& fileName)
{
    StagedRegistry out;
    ImportReport& report = out.report;
    if (!content.refusal.isEmpty()) {
        report.lines << content.refusal;
        return out;
    }
    if (content.entries.isEmpty()) {
        report.lines << (content.empty ? QStringLiteral("Файл ") + fileName + QStringLiteral(" не содержит платежей")
                                       : QStringLiteral("Файл ") + fileName +
                                             QStringLiteral(" не является реестром платежей: ") + kExpectedLayout);
        return out;
    }

    // Every row checked first.
    QList<StagedPayment>& staged = out.payments;
    // Counts the rows whose number and date could both be read, including those later dropped for
    // a bad amount or as repeats. Zero at the end means the columns are not a registry's at all.
    int readable = 0;
    // Payments accepted from this file are not in PLAT_TMP yet, so the query for stored ones
    // cannot see them. This set catches a payment repeated within the file.
    QSet<QString> seen;
    db::Transaction tr(d->db);
    tr.start();
    try {
        d->readDepartments(tr);
        db::Statement dup(d->db, tr,
                          QStringLiteral("select first 1 1 from PLAT_TMP where ID=:ID and DATA_PL=:D and "
                                         "coalesce(INN,'')=:INN and SUMMA=:S"));
        db::Statement byIndex(d->db, tr,
                              QStringLiteral("select ID_RAION, UNI, TIP_AD_PR, SUMMA from OB_ADMPR where ID_RAION "
                                             "in (:R1, :R2) and NOM=:N and NOM_GOD=:G and TYP_NADZOR=:T"));
        db::Statement candidates(
            d->db, tr,
            QStringLiteral("select ID_RAION, DAT_POST, SUMMA from OB_ADMPR where TIP_AD_PR='Штраф' and DAT_POST "
                           "between :D1 and :D2 and SUMMA is not null"));
        // The fines by department in order of their resolution dates.
        struct Fine {
            // Ordering looks at the date alone, which lets the window search below use probe
            // values with a sum of 0.
            QDate post;
            qint64 kopecks;
            bool operator<(const Fine& o) const { return post < o.post; }
        };
        std::map<int, std::vector<Fine>> fines;
        bool finesRead = false;

        for (const RegistryEntry& e : content.entries) {
            StagedPayment p;
            p.place = e.place;
            const auto id = wholeNumber(e.number);
            const QString who = e.place + QStringLiteral(": Платеж №") + e.number + QStringLiteral(": ");
            if (!id) {
                report.lines << who + QStringLiteral("номер платежа не является целым числом");
                continue;
            }
            p.id = *id;
            p.date = registryDate(e.date);
            if (!p.date.isValid()) {
                report.lines << who + QStringLiteral("дата \"") + e.date + QStringLiteral("\" не является датой");
                continue;
            }
            ++readable;
            const auto amount = parseRegistryAmount(e.amount);
            if (!amount) {
                report.lines << who + QStringLiteral("сумма \"") + e.amount + QStringLiteral("\" не является суммой");
                continue;
            }
            p.amount = *amount;
            p.inn = e.inn;
            p.kpp = e.kpp;
            p.okato = e.okato;
            p.purpose = e.purpose;
            p.status = e.status;
            p.name = e.name;
            // The same four fields as the query for stored payments, so a repeat in the file and a
            // repeat in the table are judged by one rule. Two payments with equal numbers but
            // different dates or sums are both kept.
            const QString identity = QString::number(p.id) + QLatin1Char('|') + p.date.toString(Qt::ISODate) +
                                     QLatin1Char('|') + p.inn + QLatin1Char('|') + p.amount.toString();
            dup.setParam(QStringLiteral("ID"), p.id);
            dup.setParam(QStringLiteral("D"), p.date);
            dup.setParam(QStringLiteral("INN"), p.inn);
            dup.setParam(QStringLiteral("S"), QVariant::fromValue(p.amount));
            dup.execute();
            const bool stored = !dup.eof();
            dup.close();
            if (stored || seen.contains(identity)) {
                report.lines << e.place + QStringLiteral(": Платеж №") + e.number + QStringLiteral(" уже есть в базе");
                continue;
            }
            seen.insert(identity);
            const QString index = e.index.trimmed();
            std::optional<ParsedIdentifier> parsed;
            if (!index.isEmpty()) {
                // An identifier that does not parse is reported but does not cost the payment its
                // place: `parsed` and p.index stay empty, and the row goes on to the candidate
                // search.
                parsed = parseIdentifier(index, d->prefix);
                if (!parsed)
                    report.lines << who + QStringLiteral("индекс ") + index +
                                        QStringLiteral(" не является идентификационным номером, платеж определяется "
                                                       "по кандидатам");
            }
            if (parsed) {
                p.index = index;
                byIndex.setParam(QStringLiteral("R1"), parsed->department);
                // The query takes two department codes. Without a short code the full one is bound
                // twice, which leaves the result unchanged. The two-digit year is widened the same
                // way for NOM_GOD: 24 becomes 2024.
                byIndex.setParam(QStringLiteral("R2"), parsed->shortDepartment.value_or(parsed->department));
                byIndex.setParam(QStringLiteral("N"), parsed->caseNumber);
                byIndex.setParam(QStringLiteral("G"), 2000 + parsed->year);
                byIndex.setParam(QStringLiteral("T"), parsed->supervisionType);
                // The identifier names a case by its number, which the case
                // may have lost since the receipt was printed (and another
                // case taken): the payment goes only to a case whose fine it
                // fits, and only when one does; otherwise the user assigns it.
                const qint64 rub = wholeRoubles(p.amount) * 100;
                std::optional<int> named;
                int fitting = 0;
                for (byIndex.execute(); !byIndex.eof(); byIndex.next()) {
                    if (!named)
                        named = byIndex.value(0).toInt();
                    const bool fits = isFineOutcome(byIndex.value(2).toString()) && !byIndex.value(3).isNull() &&
                                      decimalOf(byIndex.value(3)).rescaled(2).mantissa() >= rub;
                    // The first fitting case is remembered, and further ones only raise the
                    // counter. With two fitting cases the choice would be arbitrary, so the code
                    // below assigns a case only when exactly one was found.
                    if (fits && ++fitting == 1) {
                        p.raion = byIndex.value(0).toInt();
                        p.uni = byIndex.value(1).toInt();
                    }
                }
                byIndex.close();
                if (fitting == 1) {
                    p.count = 1;
                    ++report.matched;
                } else if (named) {
                    // Cases were found, but none or several of them fit. The department of the
                    // first one is kept as a hint, and the case number is cleared because the loop
                    // may already have set it.
                    p.raion = *named;
                    p.uni.reset();
                    report.lines << who + QStringLiteral("индекс ") + index +
                                        QStringLiteral(" указывает дело, штрафу которого платеж не соответствует: "
                                                       "платеж не определен, определите его вручную");
                }
            } else {
                const QString prefix = p.okato.left(5);
                // Only the department is filled in on this path. The payment keeps no case number
                // even when a single candidate turns up, so a user has to assign it.
                if (d->ownHasPrefix(prefix))
                    p.raion = d->own;
                // The fines are loaded at the first payment that needs them, so a registry whose
                // identifiers all parse skips this query.
                if (!finesRead) {
                    // One read of the fines the registry's payments may pay.
                    QDate lo = p.date, hi = p.date;
                    // The range must span all the registry's dates, not just this payment's,
                    // because the result is reused for the rows that follow. With payments from 1
                    // to 31 March 2024 it runs from 2 December 2023 to 31 March 2024.
                    for (const RegistryEntry& other : content.entries) {
                        const QDate od = registryDate(other.date);
                        if (od.isValid()) {
                            lo = std::min(lo, od);
                            hi = std::max(hi, od);
                        }
                    }
                    candidates.setParam(QStringLiteral("D1"), lo.addDays(-90));
                    candidates.setParam(QStringLiteral("D2"), hi);
                    candidates.execute();
                    while (!candidates.eof()) {
                        fines[candidates.value(0).toInt()].push_back(
                            {candidates.value(1).toDate(), decimalOf(candidates.value(2)).rescaled(2).mantissa()});
                        candidates.next();
                    }
                    candidates.close();
                    // The binary searches below need each department's list in date order, and the
                    // query asks for no order.
                    for (auto& [raion, list] : fines)
                        std::sort(list.begin(), list.end());
                    finesRead = true;
                }
                const qint64 rub = wholeRoubles(p.amount) * 100;
                // Both ends count: a fine resolved exactly 90 days before the payment or on its
                // very day is a candidate. lower_bound finds the first fine on or after the start,
                // upper_bound the first one after the end.
                const Fine from{p.date.addDays(-90), 0}, to{p.date, 0};
                for (int raion : d->departmentSet(prefix)) {
                    const auto list = fines.find(raion);
                    if (list == fines.end())
                        continue;
                    const auto last = std::upper_bound(list->second.begin(), list->second.end(), to);
                    for (auto f = std::lower_bound(list->second.begin(), list->second.end(), from); f != last; ++f)
                        if (f->kopecks >= rub)
                            ++p.count;
                }
            }
            staged << p;
        }
        tr.commit();
    } catch (const db::Error& e) {
        if (tr.active())
            tr.rollback();
        report.lines << QStringLiteral("Ошибка базы данных: ") + QString::fromUtf8(e.what()) +
                            QStringLiteral(". Из файла ничего не сохранено");
        return out;
    }
    // With no readable row, the complaints about single rows would only repeat that the layout is
    // wrong, so one line replaces them all.
    if (readable == 0) {
        report.lines.clear();
        report.lines << QStringLiteral("Файл ") + fileName + QStringLiteral(" не является реестром платежей: ") +
                            kExpectedLayout;
        return out;
    }
    out.refused = false;
    return out;
}

// Inserts the staged payments in a single transaction, so the file is stored whole or not at all.
// Cancelling or a database error rolls everything back and sets both counters to 0, since matches
// found by stage() mean nothing once their rows are gone. The lines about skipped rows are kept in
// the report.
ImportReport PaymentImport::store(const StagedRegistry& staged, const QString& fileName,
                                  const std::function<bool()>& cancelled)
{
    ImportReport report = staged.report;
    db::Transaction wr(d->db);
    try {
        wr.start();
        db::Statement ins(
            d->db, wr,
            QStringLiteral("Insert into PLAT_TMP (ID,INN,KPP,SUMMA,OKATO,DATA_PL,PRIM,ID_RAION,UNI,Status,name,"
                           "index_doc,count_l,NAME_FILE,WIN_MARK) values (:pID,:pINN,:pKPP,:pSUMMA,:pOKATO,"
                           ":pDATA_PL,:pPRIM,:pID_RAION,:pUNI,:pStatus,:pname,:pIndex_doc,:pCount_l,:pNAME_FILE,"
                           ":pMARK)"));
        for (const StagedPayment& p : staged.payments) {
            // Asked before each insert; an empty function means the import cannot be cancelled.
            // After the last row the commit follows without another question.
            if (cancelled && cancelled()) {
                wr.rollback();
                report.lines << QStringLiteral("Чтение файла ") + fileName +
                                    QStringLiteral(" прервано: из файла ничего не сохранено");
                report.matched = 0;
                report.stored = 0;
                return report;
            }
            ins.setParam(QStringLiteral("pID"), p.id);
            // Several texts below are cut to a fixed length, but the INN is bound whole. It
            // belongs to the payment's identity, and a shortened one would no longer be found when
            // the same file is imported again.
            ins.setParam(QStringLiteral("pINN"), p.inn);
            ins.setParam(QStringLiteral("pKPP"), p.kpp);
            ins.setParam(QStringLiteral("pSUMMA"), QVariant::fromValue(p.amount));
            ins.setParam(QStringLiteral("pOKATO"), p.okato.left(12));
            ins.setParam(QStringLiteral("pDATA_PL"), p.date);
            ins.setParam(QStringLiteral("pPRIM"), p.purpose.left(500));
            ins.setParam(QStringLiteral("pID_RAION"), p.raion ? QVariant(*p.raion) : QVariant());
            ins.setParam(QStringLiteral("pUNI"), p.uni ? QVariant(*p.uni) : QVariant());
            ins.setParam(QStringLiteral("pStatus"), p.status.left(3));
            ins.setParam(QStringLiteral("pname"), p.name.left(500));
            // Null when the row had no usable identifier. registerPayments() reads this column
            // back and counts a payment with a value here as matched automatically.
            ins.setParam(QStringLiteral("pIndex_doc"), p.index.isEmpty() ? QVariant() : QVariant(p.index));
            ins.setParam(QStringLiteral("pCount_l"), p.count);
            ins.setParam(QStringLiteral("pNAME_FILE"), fileName.left(20));
            ins.setParam(QStringLiteral("pMARK"), d->mark);
            ins.execute();
            ++report.stored;
        }
        wr.commit();
    } catch (const db::Error& e) {
        if (wr.active())
            wr.rollback();
        report.stored = 0;
        report.matched = 0;
        report.lines << QStringLiteral("Ошибка базы данных: ") + QString::fromUtf8(e.what()) +
                            QStringLiteral(". Из файла ничего не сохранено");
        return report;
    }
    report.storedNothing = report.stored == 0;
    return report;
}

void PaymentImport::clearUnassigned(db::Database& db, const QString& user)
{
    // Removes the user's rows from all windows, provided they have neither a case nor a
    // registration mark. The '|' closes the name: "op1|" does not match marks starting with
    // "op10|". It works only if the mark given to PaymentImport begins with the user's name and
    // that sign.
    db::Transaction tr(db);
    tr.start();
    db::Statement q(db, tr,
                    QStringLiteral("delete from PLAT_TMP where UNI is null and DEF is null and WIN_MARK starting "
                                   "with :U"));
    q.setParam(QStringLiteral("U"), user + QLatin1Char('|'));
    q.execute();
    tr.commit();
}

} // namespace adminpractice

// ---------------------------------------------------------------- matching by hand and registration

namespace adminpractice {

namespace {

// The leading space matters, as the text is appended directly to a statement. A stored null INN is
// compared as an empty string, so payments without one can still be found. bindKey() fills these
// parameters.
const QString kKey = QStringLiteral(" where ID=:ID and DATA_PL=:D and coalesce(INN,'')=:INN and SUMMA=:S");

void bindKey(db::Statement& q, const PaymentKey& k)
{
    q.setParam(QStringLiteral("ID"), k.id);
    q.setParam(QStringLiteral("D"), k.date);
    q.setParam(QStringLiteral("INN"), k.inn);
    q.setParam(QStringLiteral("S"), QVariant::fromValue(k.amount));
}

bool registered(db::Database& db, db::Transaction& tr, const PaymentKey& k)
{
    // A payment that is no longer in the table counts as not registered, just like one whose DEF
    // is null.
    db::Statement q(db, tr, QStringLiteral("select first 1 DEF from PLAT_TMP") + kKey);
    bindKey(q, k);
    q.execute();
    const bool r = !q.eof() && q.value(0).toString() == QLatin1String("Y");
    q.close();
    return r;
}

const QString kSlotsOfFine =
    QStringLiteral("select N_PLAT, N_PLAT_2, N_PLAT_3 from OB_ADMPR where ID_RAION=:R and UNI=:U");

// The slot (1 to 3) of the fine that holds the payment's number, 0 for
// none; the first free slot in `free` (0 when all three are taken). `q` is
// kSlotsOfFine.
int slotOf(db::Statement& q, int raion, int uni, qint64 id, int* free)
{
    q.setParam(QStringLiteral("R"), raion);
    q.setParam(QStringLiteral("U"), uni);
    q.execute();
    int holding = 0;
    *free = 0;
    // A fine that is not found returns 0 and leaves `free` at 0, the same answer as for three
    // slots taken by other payments. Callers therefore make sure the case exists first. The
    // comparison uses the payment number alone, not its date or sum.
    if (!q.eof()) {
        for (int i = 0; i < 3; ++i) {
            const QString n = q.value(i).toString().trimmed();
            if (!holding && n == QString::number(id))
                holding = i + 1;
            if (!*free && n.isEmpty())
                *free = i + 1;
        }
    }
    q.close();
    return holding;
}

} // namespace

// Ties a staged payment to a case the user picked. An empty result means it now waits for
// registration. A non-empty one is a message for the user, but not necessarily a failure: when the
// fine already holds the payment's number, the row is still updated and committed.
QString assignPayment(db::Database& db, const PaymentKey& key, int raion, int uni)
{
    db::Transaction tr(db, kCaseWrite);
    tr.start();
    // The match names the case anew: the case is locked until the match is
    // stored, and one another user deleted is not matched.
    try {
        db.checkOwnerStored(tr, QStringLiteral("PLAT_TMP"), true,
                            {{QStringLiteral("ID_RAION"), raion}, {QStringLiteral("UNI"), uni}});
    } catch (const db::ConflictError& e) {
        tr.rollback();
        return e.message();
    }
    int free = 0;
    QString said;
    QString set;
    db::Statement slotQuery(db, tr, kSlotsOfFine);
    // The slots are checked before the registration mark. A number already on this fine only needs
    // its staged row brought into line, so it is marked 'Y' here and registerPayments() will not
    // pick it up. A payment registered elsewhere is left untouched.
    if (slotOf(slotQuery, raion, uni, key.id, &free)) {
        set = QStringLiteral("update PLAT_TMP set DEF='Y', ID_RAION=:R, UNI=:U");
        said = QStringLiteral("Данный платеж уже внесен");
    } else if (registered(db, tr, key)) {
        tr.rollback();
        return QStringLiteral("Данный платеж уже зарегистрирован");
    } else {
        set = QStringLiteral("update PLAT_TMP set ID_RAION=:R, UNI=:U");
    }
    db::Statement q(db, tr, set + kKey);
    bindKey(q, key);
    q.setParam(QStringLiteral("R"), raion);
    q.setParam(QStringLiteral("U"), uni);
    q.execute();
    tr.commit();
    return said;
}

QString unassignPayment(db::Database& db, const PaymentKey& key)
{
    db::Transaction tr(db);
    tr.start();
    if (registered(db, tr, key)) {
        tr.rollback();
        return QStringLiteral("Зарегистрированный платеж нельзя снять");
    }
    // Only the case number is cleared and ID_RAION stays. The row then drops out of registration
    // and can be removed by clearUnassigned().
    db::Statement q(db, tr, QStringLiteral("update PLAT_TMP set UNI=null") + kKey);
    bindKey(q, key);
    q.execute();
    tr.commit();
    return {};
}

QString RegistrationReport::text() const
{
    // Lines are joined with carriage returns, and "Готово" stands in when there is nothing to
    // report. The totals follow only if something was written: 5 written with 3 automatic shows 5,
    // 3 and 2.
    QString t = lines.isEmpty() ? QStringLiteral("Готово") : lines.join(QLatin1Char('\r'));
    if (written > 0)
        t += QStringLiteral("\rВнесено платежей: ") + QString::number(written) +
             QStringLiteral("\rиз них определено в автоматическом режиме: ") + QString::number(automatic) +
             QStringLiteral("\rопределены в ручном режиме: ") + QString::number(written - automatic);
    return t;
}

// Writes the waiting payments of all windows into their fines' slots within one transaction. A
// payment whose case is gone is reported and left waiting; the others end up marked 'Y', whether
// they were written now, already stood in a slot or found no room.
RegistrationReport registerPayments(db::Database& db)
{
    RegistrationReport report;
    db::Transaction tr(db, kCaseWrite);
    tr.start();
    try {
        struct Pending {
            PaymentKey key;
            int raion, uni;
            bool automatic;
        };
        // The rows are collected and the cursor closed before any update, because the loop below
        // changes DEF, the very column this query selects by. The order by number and date makes
        // the filling of slots repeatable.
        QList<Pending> pending;
        {
            db::Statement q(db, tr,
                            QStringLiteral("select ID, DATA_PL, coalesce(INN,''), SUMMA, ID_RAION, UNI, INDEX_DOC from "
                                           "PLAT_TMP where UNI is not null and DEF is null order by ID, DATA_PL"));
            q.execute();
            while (!q.eof()) {
                Pending p;
                p.key.id = q.value(0).toLongLong();
                p.key.date = q.value(1).toDate();
                p.key.inn = q.value(2).toString();
                p.key.amount = decimalOf(q.value(3));
                p.raion = q.value(4).toInt();
                p.uni = q.value(5).toInt();
                p.automatic = !q.value(6).isNull();
                pending << p;
                q.next();
            }
            q.close();
        }
        // The rows follow the column order of kSlotsOfFine, so slot n reported by slotOf() is
        // entry n - 1 here. Each names the columns for number, sum and date.
        static const char* const kSlots[3][3] = {
            {"N_PLAT", "SUM_PL_1", "DAT_ISP"}, {"N_PLAT_2", "SUM_PL_2", "DAT_PLAT_2"}, {"N_PLAT_3", "SUM_PL_3", "DAT_PLAT_3"}};
        db::Statement mark(db, tr, QStringLiteral("update PLAT_TMP set DEF='Y'") + kKey);
        db::Statement slotQuery(db, tr, kSlotsOfFine);
        // Column names cannot be bound as parameters, so each slot has its own statement, reused
        // for all payments.
        std::vector<std::unique_ptr<db::Statement>> writes;
        for (const auto* s : kSlots)
            writes.push_back(std::make_unique<db::Statement>(
                db, tr,
                QStringLiteral("update OB_ADMPR set %1=:N, %2=:S, %3=:D where ID_RAION=:R and UNI=:U")
                    .arg(QString::fromLatin1(s[0]), QString::fromLatin1(s[1]), QString::fromLatin1(s[2]))));
        for (const Pending& p : pending) {
            // The case is locked until the registration is stored. One no
            // longer stored gets nothing: the payment stays unregistered, to
            // be matched again.
            if (db.lockRow(tr, schema::kCaseTable, {QStringLiteral("ID_RAION"), QStringLiteral("UNI")},
                           {p.raion, p.uni})
                    .isEmpty()) {
                report.lines << QStringLiteral(" Платеж № ") + QString::number(p.key.id) +
                                    QStringLiteral(" не внесен: дело, к которому он определен, удалено. Определите "
                                                   "платеж заново");
                continue;
            }
            int free = 0;
            // The slots are read again for each payment and include what this transaction has just
            // written. Two payments of one fine with empty slots thus go to N_PLAT and N_PLAT_2
            // instead of overwriting each other.
            const int holding = slotOf(slotQuery, p.raion, p.uni, p.key.id, &free);
            if (!holding && !free) {
                // The fine's three slots are taken: reported, written nowhere,
                // and marked registered so that it is not offered again.
                report.lines << QStringLiteral(" Платеж № ") + QString::number(p.key.id) +
                                    QStringLiteral(" был зарегистрирован ранее");
            } else if (!holding) {
                db::Statement& w = *writes[size_t(free - 1)];
                // The number is written as plain decimal text, the form slotOf() compares with;
                // this is how a repeat is recognised later.
                w.setParam(QStringLiteral("N"), QString::number(p.key.id));
                w.setParam(QStringLiteral("S"), QVariant::fromValue(p.key.amount));
                w.setParam(QStringLiteral("D"), p.key.date);
                w.setParam(QStringLiteral("R"), p.raion);
                w.setParam(QStringLiteral("U"), p.uni);
                w.execute();
                ++report.written;
                if (p.automatic)
                    ++report.automatic;
            }
            // Reached also when the number already stood in a slot: nothing is written to the fine
            // and no counter moves, but the staged row is closed.
            bindKey(mark, p.key);
            mark.execute();
        }
        tr.commit();
    } catch (...) {
        // Any failure undoes the slots and the marks together, so no payment is left on a fine
        // while still waiting in PLAT_TMP. The report is lost with the exception, and the caller
        // has to handle it.
        if (tr.active())
            tr.rollback();
        throw;
    }
    return report;
}

qint64 unregisteredCount(db::Database& db)
{
    db::Transaction tr(db);
    tr.start();
    // The condition is the one registerPayments() selects by, so the count is the number of
    // payments it would take up, including those whose case has since been deleted.
    db::Statement q(db, tr, QStringLiteral("select count(*) from PLAT_TMP where UNI is not null and DEF is null"));
    q.execute();
    const qint64 n = q.eof() ? 0 : q.value(0).toLongLong();
    q.close();
    tr.commit();
    return n;
}

} // namespace adminpractice
