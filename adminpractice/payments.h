#pragma once
// Treasury payment registries read into the staging table PLAT_TMP and
// matched to fines, without a screen.
//
// A registry is a Word document (one payment order per odd table) or the
// first sheet of a workbook (one payment per row from row 2 to the first
// empty first column). .docx and .xlsx are read through the office layer;
// .doc, .xls and .rtf are converted once (the format judged by content) and
// read alike. The whole registry is checked before anything is stored: rows
// that cannot be payments are refused with their table or row, number and
// reason, and the rest is stored in one transaction, or nothing at all.
//
// A payment is its number, date, payer INN and amount: a second reading of
// it is a duplicate. A payment whose index is a valid identification number
// is matched to that fine; one without is matched by the user among the
// candidates: fines of the departments of its territory, resolved within the
// 90 days up to the payment, at least its amount in whole roubles (half to
// even). Every staging row carries the mark of the window that read it.
#include "platform/db/decimal.h"

#include <QDate>
#include <QVariant>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace db {
class Database;
}

namespace adminpractice {

// An amount as the registries write it: digits, blanks or no-break spaces
// between groups, one decimal mark ",", "." or "-"; rounded to kopecks half
// to even. Nothing for anything else (letters, "12,3,4", empty, negative).
std::optional<db::Decimal> parseRegistryAmount(const QString& text);
// A decimal column's value, exact (a text is read as a decimal; 0 for none).
db::Decimal decimalOf(const QVariant& value);
// The amount rounded to whole roubles, half to even.
qint64 wholeRoubles(const db::Decimal& amount);

// One payment as read from its place in the registry (texts as displayed).
struct RegistryEntry {
    QString place; // "Таблица 3", "Строка 5"
    QString number, date, inn, kpp, amount, okato, purpose, status, name, index;
};

struct RegistryContent {
    QList<RegistryEntry> entries;
    QString refusal; // the whole file refused (not readable, another layout)
    bool empty = false; // the file holds no payments
};

// The registry of a file, by its content.
RegistryContent readRegistry(const QString& path);

// The texts of the expected layouts, named by the refusal of another layout.
inline const QString kExpectedLayout = QStringLiteral(
    "ожидается реестр ФК: документ Word с платежными поручениями в нечетных таблицах или книга Excel с "
    "платежами по строкам начиная со 2-й");

// One payment checked and matched.
struct StagedPayment {
    QString place;
    qint64 id = 0;
    QDate date;
    QString inn, kpp;
    db::Decimal amount;
    QString okato, purpose, status, name, index;
    std::optional<int> raion, uni;
    int count = 0;
};

struct ImportReport {
    QStringList lines; // refused rows, dropped indexes, the file's outcome
    int stored = 0;
    int matched = 0;   // by index
    bool storedNothing = true;
    QString text() const { return lines.join(QLatin1Char('\n')); }
};

// A registry checked and matched, not yet stored.
struct StagedRegistry {
    ImportReport report; // the refused rows and dropped indexes so far
    QList<StagedPayment> payments;
    bool refused = true; // nothing may be stored: the file refused whole or the check failed
};

// Reads registries into PLAT_TMP over one attachment (the caller's own when
// it runs off the screen's thread).
class PaymentImport {
public:
    PaymentImport(db::Database& db, QString windowMark, int ownDepartment, QString regionPrefix);
    ~PaymentImport();

    // Reads, checks, matches and stores a registry file; `cancelled` is asked
    // between rows while storing.
    ImportReport import(const QString& path, const std::function<bool()>& cancelled = {});
    // The same for entries already read (fileName names them in NAME_FILE).
    ImportReport importEntries(const RegistryContent& content, const QString& fileName,
                               const std::function<bool()>& cancelled = {});
    // Its two steps: every entry checked and matched in one reading
    // transaction, then the staged payments stored in one writing one.
    StagedRegistry stage(const RegistryContent& content, const QString& fileName);
    ImportReport store(const StagedRegistry& staged, const QString& fileName,
                       const std::function<bool()>& cancelled = {});

    // The user's own unassigned rows cleared (on opening and closing the window).
    static void clearUnassigned(db::Database& db, const QString& user);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// ---------------------------------------------------------------- matching by hand and registration

// What names a staged payment.
struct PaymentKey {
    qint64 id = 0;
    QDate date;
    QString inn;
    db::Decimal amount;
};

// "Определить": the fine given to the payment. A fine whose slot already
// holds the payment's number marks the payment registered ("Данный платеж уже
// внесен"); a registered payment is refused ("Данный платеж уже
// зарегистрирован"); a case no longer stored is refused in its declared
// words, nothing stored. The case is locked until the match is stored.
// Returns the message, empty when simply assigned.
QString assignPayment(db::Database& db, const PaymentKey& key, int raion, int uni);
// "Снять платеж": refused for a registered payment ("Зарегистрированный
// платеж нельзя снять"); returns the message, empty when done.
QString unassignPayment(db::Database& db, const PaymentKey& key);

struct RegistrationReport {
    QStringList lines; // payments whose fine had no free slot or whose case is gone
    int written = 0;
    int automatic = 0;
    // The message box's text: the lines or "Готово", then the counts.
    QString text() const;
};
// "Занести определенные платежи в базу": each assigned payment goes into the
// first free slot of its fine, in one transaction with its registered mark;
// a fine already holding it marks it without writing; a fine with three
// full slots is reported and the payment marked without writing; a payment
// whose case is no longer stored is reported, neither written nor marked, to
// be matched again. Each case is locked until the registration is stored.
// Nothing is kept when anything fails.
RegistrationReport registerPayments(db::Database& db);

// The assigned payments not yet registered (the window may not close while any).
qint64 unregisteredCount(db::Database& db);

} // namespace adminpractice
