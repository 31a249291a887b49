/*
 * Works out how a fine is to be paid and keeps the matching deadlines in the current case row. The
 * free functions are plain calculations on dates, amounts and texts; the ExecutionLogic methods
 * read the row through the card, call them and post the changes. Since the kind is derived from
 * two stored dates, reset() reads it from them and apply() makes the dates agree with a chosen
 * kind. Each method that touches the row first checks that there is a current one.
 */
#include "adminpractice/execution.h"

#include "adminpractice/admcase.h"
#include "platform/text/russian_text.h"
#include "platform/ui/messages.h"

#include <QRegularExpression>

namespace adminpractice {

namespace {

// All parts are optional, so a half-typed amount such as "12," still matches; "12,345" does not,
// having three decimals.
const QString kAmountPattern = QStringLiteral("\\d{0,12}([.,]\\d{0,2})?");

// An open, filled dataset can still stand on no row, which a negative recNo() shows; fields are
// read only after this check.
bool onCase(const db::Dataset& c) { return c.isOpen() && !c.isEmpty() && c.recNo() >= 0; }

void editIfBrowsing(db::Dataset& d)
{
    if (!d.editing())
        d.edit();
}

db::Decimal orZero(const std::optional<db::Decimal>& v) { return v ? *v : db::Decimal(); }

} // namespace

// The order must follow the ExecutionKind values, because the page casts between the box index and
// the kind.
const QStringList& executionKindTexts()
{
    static const QStringList texts{QStringLiteral("Добровольная оплата"), QStringLiteral("Отсрочка (2 мес.)"),
                                   QStringLiteral("Рассрочка (3 мес.)")};
    return texts;
}

// Instalments are tested first, so they win if both dates happen to be stored.
ExecutionKind executionKindOf(const QDate& deferral, const QDate& instalments)
{
    if (instalments.isValid())
        return ExecutionKind::Instalments;
    if (deferral.isValid())
        return ExecutionKind::Deferral;
    return ExecutionKind::Voluntary;
}

// addMonths() cuts to the month's end before the days are added: 31.01.2024 gives 30.04.2024, then
// 10.05.2024. An invalid date stays invalid.
QDate deferralDeadline(const QDate& resolutionDate)
{
    return resolutionDate.isValid() ? resolutionDate.addMonths(3).addDays(10) : QDate();
}

QDate instalmentDeadline(const QDate& resolutionDate)
{
    return resolutionDate.isValid() ? resolutionDate.addMonths(5).addDays(10) : QDate();
}

// The age limit is strict: with today 15.03.2024, a handing on 15.03.2018 gives no deadline and
// one on 16.03.2018 does. The working days are counted from the shifted date, so 10.01.2024 is
// first moved to 20.03.2024.
QDate voluntaryDeadline(const QDate& handed, const QDate& today)
{
    if (!handed.isValid() || !(handed > today.addMonths(-72)))
        return QDate();
    return rutext::AddWorkingDays(2, handed.addDays(70));
}

QString amountPattern() { return kAmountPattern; }

// The pattern accepts an empty text, hence the separate test. The anchors make the whole trimmed
// text match, so "12a" is refused and not read as 12.
std::optional<db::Decimal> typedAmount(const QString& text)
{
    static const QRegularExpression re(QStringLiteral("^") + kAmountPattern + QStringLiteral("$"));
    const QString t = text.trimmed();
    if (t.isEmpty() || !re.match(t).hasMatch())
        return std::nullopt;
    return db::Decimal::parse(t);
}

// Fine 1000 with payments "300", "" and "abc" leaves 700. A remainder of exactly zero is still
// shown as an amount; only a negative one turns into the message.
QString remainderText(const db::Decimal& fine, const QString& p1, const QString& p2, const QString& p3)
{
    const db::Decimal rest = fine - orZero(typedAmount(p1)) - orZero(typedAmount(p2)) - orZero(typedAmount(p3));
    if (rest < db::Decimal())
        return kRemainderExceeded;
    return amountText(rest);
}

// ---------------------------------------------------------------- on the case

ExecutionKind ExecutionLogic::reset() const
{
    db::Dataset& c = card_.cases();
    if (!onCase(c))
        return ExecutionKind::Voluntary;
    return executionKindOf(c.field(QStringLiteral("OP_DAT_V6")).asDate(), c.field(QStringLiteral("OP_DAT_V7")).asDate());
}

ExecutionView ExecutionLogic::apply(ExecutionKind kind, const QDate& today)
{
    ExecutionView v;
    v.kind = kind;
    db::Dataset& c = card_.cases();
    // Without a usable row the view carries the kind alone: no hint, no deadline, nothing stored.
    if (!card_.companion().isOpen() || !onCase(c))
        return v;
    auto date = [&](const char* f) { return c.field(QString::fromLatin1(f)).asDate(); };
    // Only what this call changed is stored: a row being entered elsewhere
    // (a new case between its append and its post) is never posted from here.
    bool changed = false;
    auto set = [&](const char* f, const QVariant& value) {
        editIfBrowsing(c);
        c.field(QString::fromLatin1(f)) = value;
        changed = true;
    };
    switch (kind) {
    case ExecutionKind::Voluntary: {
        v.hint = kHandingDateHint;
        const QDate handed = date("DAT_VR_POST");
        // The other kinds' dates are cleared only once the handing date is known. Until then they
        // stay, and reset() goes on deriving the earlier kind from them.
        if (handed.isValid()) {
            if (date("OP_DAT_V6").isValid())
                set("OP_DAT_V6", QVariant());
            if (date("OP_DAT_V7").isValid())
                set("OP_DAT_V7", QVariant());
            const QDate due = voluntaryDeadline(handed, today);
            if (due.isValid())
                v.hint = due.toString(QStringLiteral("dd.MM.yyyy"));
        }
        break;
    }
    case ExecutionKind::Deferral:
        // A deadline already stored is kept, so a date entered by hand survives reapplying the
        // kind. The default needs the resolution date; without it the field stays empty.
        if (!date("OP_DAT_V6").isValid() && date("DAT_POST").isValid())
            set("OP_DAT_V6", deferralDeadline(date("DAT_POST")));
        if (date("OP_DAT_V7").isValid())
            set("OP_DAT_V7", QVariant());
        v.deadlineShown = true;
        v.deadline = date("OP_DAT_V6");
        break;
    case ExecutionKind::Instalments:
        if (!date("OP_DAT_V7").isValid() && date("DAT_POST").isValid())
            set("OP_DAT_V7", instalmentDeadline(date("DAT_POST")));
        if (date("OP_DAT_V6").isValid())
            set("OP_DAT_V6", QVariant());
        v.deadlineShown = true;
        v.deadline = date("OP_DAT_V7");
        v.instalmentsShown = true;
        v.remainder = remainder();
        break;
    }
    if (changed && c.editing())
        c.post();
    return v;
}

QString ExecutionLogic::remainder() const
{
    db::Dataset& c = card_.cases();
    if (!onCase(c))
        return QString();
    // A null payment becomes an empty text, which remainderText() counts as zero.
    auto amount = [&](const char* f) {
        const db::Field x = c.field(QString::fromLatin1(f));
        return x.isNull() ? QString() : amountText(x.asDecimal());
    };
    return remainderText(c.field(QStringLiteral("SUMMA")).asDecimal(), amount("SUM_PL_1"), amount("SUM_PL_2"),
                         amount("SUM_PL_3"));
}

// Compares stored values, so the payment just left must already be in the row. Fine 1000 with 600
// and 500 paid is over and empties the given field; payments equal to the fine pass.
bool ExecutionLogic::ClearDBText(const QString& field)
{
    db::Dataset& c = card_.cases();
    if (!onCase(c))
        return false;
    const db::Decimal paid = c.field(QStringLiteral("SUM_PL_1")).asDecimal() +
                             c.field(QStringLiteral("SUM_PL_2")).asDecimal() +
                             c.field(QStringLiteral("SUM_PL_3")).asDecimal();
    if (!(c.field(QStringLiteral("SUMMA")).asDecimal() < paid))
        return false;
    ui::messages().spravka(kOverpaid);
    if (c.hasField(field)) {
        editIfBrowsing(c);
        c.field(field) = QVariant();
        c.post();
    }
    return true;
}

bool ExecutionLogic::prepareBailiffNotice()
{
    db::Dataset& c = card_.cases();
    if (!onCase(c))
        return false;
    // A transfer date already present is never overwritten. Otherwise a handing on 10.01.2024
    // gives 19.02.2024.
    if (c.field(QStringLiteral("DAT_PRINUD")).isNull() && !c.field(QStringLiteral("DAT_VR_POST")).isNull()) {
        editIfBrowsing(c);
        c.field(QStringLiteral("DAT_PRINUD")) = c.field(QStringLiteral("DAT_VR_POST")).asDate().addDays(40);
        c.post();
    }
    // Tested again after the derivation: still null means there was no handing date to count from.
    // An edit in progress is posted before giving up.
    if (c.field(QStringLiteral("DAT_PRINUD")).isNull()) {
        ui::messages().spravka(kBailiffDateMissing);
        if (c.editing())
            c.post();
        return false;
    }
    return true;
}

} // namespace adminpractice
