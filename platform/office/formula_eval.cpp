// Formula evaluation: formulas are compiled to postfix code by an operator
// stack (no recursion, nesting capped), and cells are computed in
// dependency order by an iterative walk that finds reference cycles as
// strongly connected components.
#include "platform/office/formula.h"

#include <QHash>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <deque>
#include <unordered_map>
#include <vector>

namespace office::xl {

// The factories are the one place where kind and payload are set together. A field that does not
// belong to the kind keeps its default, so the defaulted operator== compares two values of one
// kind by what they carry.
Value Value::num(double v)
{
    Value r;
    r.kind = Number;
    r.number = v;
    return r;
}

Value Value::str(const QString& text)
{
    Value r;
    r.kind = Text;
    r.text = text;
    return r;
}

// The truth value goes into `number` as 1 or 0, so toNumber and compare read a Bool and a Number
// through the same field.
Value Value::boolean(bool b)
{
    Value r;
    r.kind = Bool;
    r.number = b ? 1 : 0;
    return r;
}

Value Value::error(const QString& code)
{
    Value r;
    r.kind = Error;
    r.text = code;
    return r;
}

Value Value::unknown()
{
    Value r;
    r.kind = Unknown;
    return r;
}

// This is the same code that a deleted reference gets, so a cycle cannot be told from a deleted
// reference by the text of the error.
QString cycleError() { return QStringLiteral("#REF!"); }

namespace {

const QString kValueError = QStringLiteral("#VALUE!");

// ---------------------------------------------------------------- compiling

enum class Fn : unsigned char { Sum, Min, Max, And, Or, If, Round, Abs };

// An argument count outside minArgs..maxArgs makes compile refuse the whole formula. Empty
// arguments count too: "IF(A1,,1)" has three.
struct FnInfo {
    const char* name;
    Fn fn;
    int minArgs, maxArgs;
};

// compile looks an entry up twice: by name when a call opens and by `fn` when it closes. A new
// function therefore needs a row here and its own handling in the Call case of run, where anything
// not singled out is treated as an aggregate.
const FnInfo kFunctions[] = {
    {"SUM", Fn::Sum, 1, 255}, {"MIN", Fn::Min, 1, 255}, {"MAX", Fn::Max, 1, 255}, {"AND", Fn::And, 1, 255},
    {"OR", Fn::Or, 1, 255},   {"IF", Fn::If, 2, 3},     {"ROUND", Fn::Round, 2, 2}, {"ABS", Fn::Abs, 1, 1},
};

// The order of the enumerators matters: run takes two operands for anything from Add on, after it
// has dealt with Call, Neg and Percent. A new operand or one-operand code must stand before Add.
enum class Code : unsigned char {
    Number, Text, Bool, Error, Ref, Missing, // operands
    Neg, Percent,                             // one operand
    Add, Sub, Mul, Div, Pow, Concat, Eq, Ne, Lt, Le, Gt, Ge, // two operands
    Call,
};

// The operands themselves stay in the Program's tables, with `arg` as the index, so an Op is small
// and a reference can travel over the run stack as a plain number.
struct Op {
    Code code;
    Fn fn = Fn::Sum;
    int arg = 0; // index into texts or refs; argument count of a call; 1/0 of a Bool
    double number = 0;
};

// The result of compile. `refs` serves twice: run reads references through it by index, and
// Calculator::Impl::expand takes it as the list of what the formula depends on. A refused formula
// comes back as an empty Program, so it has no dependencies and runs to Unknown.
struct Program {
    bool valid = false;
    std::vector<Op> code;
    std::vector<ScannedRef> refs;
    std::vector<QString> texts;
};

// ASCII digits only, unlike QChar::isDigit, which also accepts the decimal digits of other
// scripts. Number literals and row areas are recognised by this test.
bool isDigit(QChar c) { return c.unicode() >= u'0' && c.unicode() <= u'9'; }

// The dot and the underscore belong to a name, so a dotted function name is read as one word and
// then refused, rather than being cut at the dot.
bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('.');
}

// Higher binds tighter. The sign in front of an operand stands above the power, so "-2^2" compiles
// to 2 Neg 2 Pow and gives 4, not -4. Percent has no level because compile emits it at once and
// never leaves it pending.
int precedence(Code c)
{
    switch (c) {
    case Code::Neg: return 7;
    case Code::Pow: return 5;
    case Code::Mul:
    case Code::Div: return 4;
    case Code::Add:
    case Code::Sub: return 3;
    case Code::Concat: return 2;
    default: return 1; // comparisons
    }
}

// A binary operator at s[i]; its length goes to *len.
bool binaryOperator(const QString& s, qsizetype i, Code* code, int* len)
{
    const QChar c = s[i];
    // At the end of the text `next` is a null character, which matches none of the second
    // characters tested below, so "<" or ">" in last place is read as a one-character operator.
    const QChar next = i + 1 < s.size() ? s[i + 1] : QChar();
    *len = 1;
    switch (c.unicode()) {
    case u'+': *code = Code::Add; return true;
    case u'-': *code = Code::Sub; return true;
    case u'*': *code = Code::Mul; return true;
    case u'/': *code = Code::Div; return true;
    case u'^': *code = Code::Pow; return true;
    case u'&': *code = Code::Concat; return true;
    case u'=': *code = Code::Eq; return true;
    case u'<':
        if (next == QLatin1Char('=') || next == QLatin1Char('>')) {
            *code = next == QLatin1Char('=') ? Code::Le : Code::Ne;
            *len = 2;
        } else {
            *code = Code::Lt;
        }
        return true;
    case u'>':
        if (next == QLatin1Char('=')) {
            *code = Code::Ge;
            *len = 2;
        } else {
            *code = Code::Gt;
        }
        return true;
    default: return false;
    }
}

// Postfix code by the operator-stack method: an explicit stack of pending
// operators, parentheses and calls, so that nesting costs no recursion.
Program compile(const QString& s)
{
    // An entry waits here until its right side is complete. Paren and Call entries act as walls:
    // flush stops at them, so operators inside brackets never mix with those outside.
    struct Pending {
        enum Kind : unsigned char { Operator, Paren, Call } kind;
        Code code = Code::Add;
        Fn fn = Fn::Sum;
        int args = 0; // arguments closed by ','
    };
    Program p;
    std::vector<Pending> pending;
    // The state of the parser: true where an operand must come next, false right after one. It
    // decides whether '-' is a sign or a subtraction, and whether ',' or ')' follows an empty
    // argument.
    bool expectOperand = true;
    int depth = 0;
    const qsizetype n = s.size();
    qsizetype i = 0;
    auto put = [&](Code code) { p.code.push_back(Op{code}); };
    // Moves pending operators binding at least as tightly as `prec` to the code.
    auto flush = [&](int prec) {
        while (!pending.empty() && pending.back().kind == Pending::Operator && precedence(pending.back().code) >= prec) {
            put(pending.back().code);
            pending.pop_back();
        }
    };
    auto operand = [&](Op op) {
        p.code.push_back(op);
        expectOperand = false;
    };
    while (true) {
        while (i < n && s[i].isSpace())
            ++i;
        if (i >= n)
            break;
        const QChar c = s[i];
        if (c == QLatin1Char(',')) {
            // A comma where an operand is due means an empty argument, which is legal directly
            // inside a call only. In "SUM(1+,2)" the pending '+' is on top, so the formula is
            // refused.
            if (expectOperand) {
                if (pending.empty() || pending.back().kind != Pending::Call)
                    return {};
                put(Code::Missing);
            } else {
                flush(0);
            }
            if (pending.empty() || pending.back().kind != Pending::Call)
                return {}; // a union of areas, or a comma outside a call
            ++pending.back().args;
            expectOperand = true;
            ++i;
            continue;
        }
        if (c == QLatin1Char(')')) {
            // Nothing stands before the ')'. "F()" passes with no arguments counted and fails the
            // minimum count below; "()" and "F(1+)" are refused here because a Call is not on top.
            if (expectOperand) {
                if (pending.empty() || pending.back().kind != Pending::Call)
                    return {};
                if (pending.back().args > 0) { // "F(a,)": the last argument is empty
                    put(Code::Missing);
                    ++pending.back().args;
                }
            } else {
                flush(0);
                if (pending.empty() || pending.back().kind == Pending::Operator)
                    return {};
                // Commas counted the arguments before them, so the last one is added here:
                // "MAX(1,2)" has 1 from the comma and gets 2 at the parenthesis.
                if (pending.back().kind == Pending::Call)
                    ++pending.back().args;
            }
            const Pending closed = pending.back();
            pending.pop_back();
            // A plain parenthesis leaves no code behind, since its effect is already in the order
            // of the postfix code. A call is emitted after its arguments, with their count, so run
            // knows how far down the stack they start.
            if (closed.kind == Pending::Call) {
                const FnInfo& info = *std::find_if(std::begin(kFunctions), std::end(kFunctions),
                                                   [&](const FnInfo& f) { return f.fn == closed.fn; });
                if (closed.args < info.minArgs || closed.args > info.maxArgs)
                    return {};
                Op op{Code::Call};
                op.fn = closed.fn;
                op.arg = closed.args;
                p.code.push_back(op);
            }
            // Both '(' and a function's opening parenthesis raised the depth, and either kind is
            // closed here, so the count follows the current nesting and not the total number of
            // brackets.
            --depth;
            expectOperand = false;
            ++i;
            continue;
        }
        if (!expectOperand) {
            // Percent follows its operand, so it is emitted directly and applies before any
            // pending operator: "2^50%" becomes 2 50 Percent Pow. expectOperand stays false, so
            // "5%%" is accepted as well.
            if (c == QLatin1Char('%')) {
                put(Code::Percent);
                ++i;
                continue;
            }
            Code code;
            int len;
            if (!binaryOperator(s, i, &code, &len))
                return {}; // an operand after an operand, an intersection, ...
            // The flush must come before the push, otherwise the new operator would sit on top of
            // those it should wait for and stop them from being emitted first.
            flush(precedence(code));
            pending.push_back({Pending::Operator, code});
            expectOperand = true;
            i += len;
            continue;
        }
        // an operand, or something in front of one
        if (c == QLatin1Char('-') || c == QLatin1Char('+')) {
            if (c == QLatin1Char('-'))
                pending.push_back({Pending::Operator, Code::Neg});
            ++i;
            continue;
        }
        if (c == QLatin1Char('(')) {
            if (++depth > kMaxNesting)
                return {};
            pending.push_back({Pending::Paren});
            ++i;
            continue;
        }
        if (c == QLatin1Char('"')) {
            QString text;
            qsizetype j = i + 1;
            // A doubled quote inside the text stands for one quote: "a""b" between its outer
            // quotes reads as a"b. Reaching the end without a closing quote refuses the formula.
            for (;; ++j) {
                if (j >= n)
                    return {};
                if (s[j] == QLatin1Char('"')) {
                    if (j + 1 < n && s[j + 1] == QLatin1Char('"')) {
                        text += QLatin1Char('"');
                        ++j;
                        continue;
                    }
                    break;
                }
                text += s[j];
            }
            Op op{Code::Text};
            op.arg = int(p.texts.size());
            p.texts.push_back(text);
            operand(op);
            i = j + 1;
            continue;
        }
        if (c == QLatin1Char('#')) {
            // The scan takes letters, digits and '/', then one closing '!' or '?', which covers
            // both "#DIV/0!" and "#N/A", the code without an end mark. The code is put in upper
            // case before the lookup, so "#ref!" is accepted too.
            qsizetype j = i + 1;
            while (j < n && (s[j].isLetterOrNumber() || s[j] == QLatin1Char('/')))
                ++j;
            if (j < n && (s[j] == QLatin1Char('!') || s[j] == QLatin1Char('?')))
                ++j;
            const QString code = s.mid(i, j - i).toUpper();
            static const QStringList known = {QStringLiteral("#NULL!"), QStringLiteral("#DIV/0!"),
                                              QStringLiteral("#VALUE!"), QStringLiteral("#REF!"),
                                              QStringLiteral("#NAME?"), QStringLiteral("#NUM!"), QStringLiteral("#N/A")};
            if (!known.contains(code))
                return {};
            Op op{Code::Error};
            op.arg = int(p.texts.size());
            p.texts.push_back(code);
            operand(op);
            i = j;
            continue;
        }
        ScannedRef ref;
        qsizetype end = i;
        const bool digit = isDigit(c) || c == QLatin1Char('.');
        qsizetype digitsEnd = i;
        while (digitsEnd < n && isDigit(s[digitsEnd]))
            ++digitsEnd;
        // A text starting with a digit is offered to scanReference only when a ':' follows the
        // digits. "3:5" goes there, while "3" and "3.5" go on to the number branch.
        if (!digit || (digitsEnd < n && s[digitsEnd] == QLatin1Char(':'))) { // "3:5" is an area of rows
            if (scanReference(s, i, &ref, &end)) {
                if (ref.external)
                    return {};
                Op op{Code::Ref};
                op.arg = int(p.refs.size());
                p.refs.push_back(ref);
                operand(op);
                i = end;
                continue;
            }
        }
        if (digit) {
            qsizetype j = i;
            while (j < n && (isDigit(s[j]) || s[j] == QLatin1Char('.')))
                ++j;
            // The exponent is taken only when at least one digit follows it. In "2E+" the number
            // ends after the 2, and the 'E' is then refused as an operand after an operand.
            if (j < n && (s[j] == QLatin1Char('E') || s[j] == QLatin1Char('e'))) {
                qsizetype k = j + 1;
                if (k < n && (s[k] == QLatin1Char('+') || s[k] == QLatin1Char('-')))
                    ++k;
                if (k < n && isDigit(s[k])) {
                    while (k < n && isDigit(s[k]))
                        ++k;
                    j = k;
                }
            }
            bool ok = false;
            Op op{Code::Number};
            op.number = QStringView(s).mid(i, j - i).toDouble(&ok);
            if (!ok || !std::isfinite(op.number))
                return {};
            operand(op);
            i = j;
            continue;
        }
        qsizetype j = i;
        while (j < n && isNameChar(s[j]))
            ++j;
        const QStringView name = QStringView(s).mid(i, j - i);
        if (name.isEmpty())
            return {};
        if (j < n && s[j] == QLatin1Char('(')) {
            const auto f = std::find_if(std::begin(kFunctions), std::end(kFunctions), [&](const FnInfo& info) {
                return name.compare(QLatin1String(info.name), Qt::CaseInsensitive) == 0;
            });
            // The depth is raised only for a known function, and the 65th level open at once
            // refuses the formula. An unknown function makes the entire formula Unknown, even if
            // it stands in an IF branch that would not be chosen.
            if (f == std::end(kFunctions) || ++depth > kMaxNesting)
                return {};
            Pending call{Pending::Call};
            call.fn = f->fn;
            pending.push_back(call);
            i = j + 1;
            continue;
        }
        const bool t = name.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0;
        if (!t && name.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) != 0)
            return {}; // a defined name, a table, ...
        Op op{Code::Bool};
        op.arg = t ? 1 : 0;
        operand(op);
        i = j;
    }
    // Catches an empty formula and one that ends in an operator, such as "1+".
    if (expectOperand)
        return {};
    flush(0);
    if (!pending.empty())
        return {}; // an unclosed parenthesis or call
    p.valid = true;
    return p;
}

// ---------------------------------------------------------------- running

// What SUM, MIN, MAX, AND and OR take from their arguments.
struct Aggregate {
    // min and max mean something only when `numbers` is above 0. Until then their 0 is a
    // placeholder that addNumber and merge replace instead of comparing with.
    double sum = 0, min = 0, max = 0;
    qint64 numbers = 0;
    qint64 logicals = 0; // numbers and booleans
    bool allTrue = true, anyTrue = false;
    Value fault; // the first error met; Unknown once anything unknown is met

    void addNumber(double v)
    {
        sum += v;
        min = numbers ? std::min(min, v) : v;
        max = numbers ? std::max(max, v) : v;
        ++numbers;
    }
    void addLogical(bool b)
    {
        ++logicals;
        allTrue = allTrue && b;
        anyTrue = anyTrue || b;
    }
    // An error is kept only if nothing was there before, while Unknown replaces an error and is
    // never replaced. With #DIV/0!, then #REF!, then Unknown the fault goes #DIV/0!, #DIV/0!,
    // Unknown.
    void addFault(const Value& v)
    {
        if (fault.kind != Value::Unknown && (v.kind == Value::Unknown || fault.kind == Value::Empty))
            fault = v;
    }
    // A cell inside a referenced area: text, booleans (but for AND and OR)
    // and empty cells are passed over.
    void addCell(const Value& v)
    {
        switch (v.kind) {
        case Value::Number:
            addNumber(v.number);
            addLogical(v.number != 0);
            break;
        case Value::Bool: addLogical(v.number != 0); break;
        case Value::Error:
        case Value::Unknown: addFault(v); break;
        default: break;
        }
    }
    void merge(const Aggregate& o)
    {
        sum += o.sum;
        // An area without numbers must not bring in its placeholder 0: MIN(A1:A3,5) over blank
        // cells is 5, not 0.
        if (o.numbers) {
            min = numbers ? std::min(min, o.min) : o.min;
            max = numbers ? std::max(max, o.max) : o.max;
        }
        numbers += o.numbers;
        logicals += o.logicals;
        allTrue = allTrue && o.allTrue;
        anyTrue = anyTrue || o.anyTrue;
        if (o.fault.kind != Value::Empty)
            addFault(o.fault);
    }
};

// Values of referenced cells and areas while a program runs.
class Lookup {
public:
    virtual ~Lookup() = default;
    virtual Value cell(const ScannedRef& ref) = 0;
    virtual Aggregate area(const ScannedRef& ref) = 0;
};

// Text a number would have to be read from in the user's locale is not
// read here; text without a digit cannot be a number anywhere.
Value textAsNumberFault(const QString& text)
{
    for (QChar c : text)
        if (c.isDigit())
            return Value::unknown();
    return Value::error(kValueError);
}

// The number an operand stands for; false with the fault to give otherwise.
bool toNumber(const Value& v, double* out, Value* fault)
{
    switch (v.kind) {
    case Value::Empty: *out = 0; return true;
    case Value::Number:
    case Value::Bool: *out = v.number; return true;
    case Value::Text: *fault = textAsNumberFault(v.text); return false;
    default: *fault = v; return false;
    }
}

// The worse of two faults: Unknown over an error, else the first error.
Value worse(const Value& a, const Value& b)
{
    if (a.kind == Value::Unknown || b.kind == Value::Unknown)
        return Value::unknown();
    return a.kind != Value::Empty ? a : b;
}

// Overflow and undefined results end here as #NUM!, so infinities and NaN do not travel on through
// the arithmetic operators, SUM and ROUND.
Value checked(double v) { return std::isfinite(v) ? Value::num(v) : Value::error(QStringLiteral("#NUM!")); }

// The value rounded to the 15 significant digits Excel works with.
double significant15(double v)
{
    if (v == 0 || !std::isfinite(v))
        return v;
    char buf[64];
    // Scientific notation with 14 decimals has one digit before the point, which makes 15 in all.
    // 0.1+0.2 is 0.30000000000000004 as a double; it is written as 3.00000000000000e-01 and read
    // back as 0.3.
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 14);
    double out = v;
    std::from_chars(buf, res.ptr, out);
    return out;
}

// ROUND: half away from zero, decided on the 15 significant digits.
double roundTo(double x, double digits)
{
    const double d = std::trunc(digits);
    // Past 300 places either way the power of ten nears the end of the double range, so the result
    // is given directly: no change for decimals, 0 for places before the point.
    if (d > 300 || d < -300)
        return d > 0 ? x : 0;
    const double f = std::pow(10.0, std::fabs(d));
    const double y = d >= 0 ? x * f : x / f;
    // The scaled value overflowed, which means the number is far too large to have digits at that
    // place, so it is already rounded.
    if (!std::isfinite(y))
        return x;
    const double r = std::round(significant15(y));
    return d >= 0 ? r / f : r * f;
}

// A number as Excel's General format writes it, where that does not depend
// on the locale (whole numbers); nothing otherwise.
bool numberText(double v, QString* out)
{
    // Below 1e15 a whole double is exact and fits qint64, so the conversion loses nothing. A
    // negative zero comes out as "0". A fraction is left out because its decimal separator depends
    // on the locale.
    if (v != std::trunc(v) || std::fabs(v) >= 1e15)
        return false;
    *out = QString::number(qint64(v));
    return true;
}

// The counterpart of toNumber for '&', with the same contract. 12&"a" gives "12a", while 1.5&"a"
// and TRUE&"a" are Unknown.
bool toText(const Value& v, QString* out, Value* fault)
{
    switch (v.kind) {
    case Value::Empty: out->clear(); return true;
    case Value::Text: *out = v.text; return true;
    case Value::Number:
        if (numberText(v.number, out))
            return true;
        *fault = Value::unknown();
        return false;
    case Value::Bool: *fault = Value::unknown(); return false; // ИСТИНА or TRUE: the locale decides
    default: *fault = v; return false;
    }
}

Value compare(Code code, Value a, Value b)
{
    // The test relies on Error and Unknown being the last kinds of Value. Faults go first, so no
    // later step has to deal with them.
    if (Value f = worse(a.kind >= Value::Error ? a : Value(), b.kind >= Value::Error ? b : Value());
        f.kind != Value::Empty)
        return f;
    // an empty cell compares as 0, "" or FALSE, whatever the other side is
    auto fill = [](Value& e, const Value& other) {
        if (e.kind != Value::Empty)
            return;
        e = other.kind == Value::Text ? Value::str(QString())
          : other.kind == Value::Bool ? Value::boolean(false)
                                      : Value::num(0);
    };
    // The order handles two empty cells: the first call turns `a` into 0, and the second then sees
    // a number and turns `b` into 0 too, so they are equal.
    fill(a, b);
    fill(b, a);
    auto rank = [](const Value& v) { return v.kind == Value::Number ? 0 : v.kind == Value::Text ? 1 : 2; };
    // Values of different kinds are ordered by kind alone: any number is below any text, and any
    // text below any boolean. So "a">1000 is TRUE without looking at the contents.
    int cmp = rank(a) - rank(b);
    if (cmp == 0) {
        if (a.kind == Value::Text) {
            // The 1 merely says "different". It is no order, which is why the ordering operators
            // leave with Unknown before it is used; equality ignores case.
            cmp = a.text.compare(b.text, Qt::CaseInsensitive) == 0 ? 0 : 1;
            if (cmp && code != Code::Eq && code != Code::Ne)
                return Value::unknown(); // the order of texts follows the user's collation
        } else {
            // Both sides are cut to 15 digits first, so that =0.1+0.2=0.3 is TRUE. Booleans come
            // here as well, as 0 and 1.
            const double x = significant15(a.number), y = significant15(b.number);
            cmp = x < y ? -1 : x > y ? 1 : 0;
        }
    }
    switch (code) {
    case Code::Eq: return Value::boolean(cmp == 0);
    case Code::Ne: return Value::boolean(cmp != 0);
    case Code::Lt: return Value::boolean(cmp < 0);
    case Code::Le: return Value::boolean(cmp <= 0);
    case Code::Gt: return Value::boolean(cmp > 0);
    default: return Value::boolean(cmp >= 0);
    }
}

Value arithmetic(Code code, const Value& a, const Value& b)
{
    double x = 0, y = 0;
    Value fa, fb;
    const bool okA = toNumber(a, &x, &fa), okB = toNumber(b, &y, &fb);
    if (!okA || !okB)
        return worse(fa, fb);
    switch (code) {
    case Code::Add: return checked(x + y);
    case Code::Sub: return checked(x - y);
    case Code::Mul: return checked(x * y);
    case Code::Div: return y == 0 ? Value::error(QStringLiteral("#DIV/0!")) : checked(x / y);
    default:
        // std::pow would give 1 for 0^0 and infinity for 0^-1, so both are settled before the
        // call. A negative base with a fractional exponent gives NaN, which checked turns into
        // #NUM!.
        if (x == 0 && y == 0)
            return Value::error(QStringLiteral("#NUM!"));
        if (x == 0 && y < 0)
            return Value::error(QStringLiteral("#DIV/0!"));
        return checked(std::pow(x, y));
    }
}

// One entry of the run stack: a value, or a reference not read yet (functions
// read areas through it; operators read the one cell it names).
struct Item {
    Value v;
    int ref = -1;
    bool missing = false; // an argument left empty ("IF(A1,,1)")
};

// Runs the postfix code on a value stack: "1+2*3" pushes 1, 2 and 3, Mul leaves 1 and 6, Add
// leaves 7. Faults are ordinary values on the stack, so a bad operand does not end the run and an
// IF can still discard it.
Value run(const Program& p, Lookup& lookup)
{
    if (!p.valid)
        return Value::unknown();
    std::vector<Item> st;
    st.reserve(16);
    // Reads a reference at the moment a single value is needed. Aggregates must not go through
    // here, since an area would become Unknown and a text cell would be judged like a text typed
    // into the formula.
    auto deref = [&](const Item& it) -> Value {
        if (it.ref < 0)
            return it.v;
        const ScannedRef& r = p.refs[size_t(it.ref)];
        return r.single ? lookup.cell(r) : Value::unknown(); // an area where one value is wanted
    };
    auto pop = [&]() {
        Item it = std::move(st.back());
        st.pop_back();
        return it;
    };
    for (const Op& op : p.code) {
        // what the operation takes off the stack (compiling guarantees it is there)
        const size_t takes = op.code == Code::Call ? size_t(op.arg)
                           : op.code == Code::Neg || op.code == Code::Percent ? 1
                           : op.code >= Code::Add                               ? 2
                                                                                : 0;
        if (st.size() < takes)
            return Value::unknown();
        switch (op.code) {
        case Code::Number: st.push_back({Value::num(op.number)}); break;
        case Code::Text: st.push_back({Value::str(p.texts[size_t(op.arg)])}); break;
        case Code::Bool: st.push_back({Value::boolean(op.arg != 0)}); break;
        case Code::Error: st.push_back({Value::error(p.texts[size_t(op.arg)])}); break;
        case Code::Ref: st.push_back({Value(), op.arg}); break;
        case Code::Missing: st.push_back({Value(), -1, true}); break;
        case Code::Neg:
        case Code::Percent: {
            const Value a = deref(pop());
            double x = 0;
            Value fault;
            st.push_back({toNumber(a, &x, &fault) ? Value::num(op.code == Code::Neg ? -x : x / 100) : fault});
            break;
        }
        case Code::Concat: {
            // The right operand was pushed last and so is popped first; the names must keep this
            // order for '-', '/', '^' and the comparisons to come out the right way round.
            const Value b = deref(pop()), a = deref(pop());
            QString x, y;
            Value fa, fb;
            const bool okA = toText(a, &x, &fa), okB = toText(b, &y, &fb);
            if (okA && okB && x.size() + y.size() > kMaxCellText) // no cell holds it: #VALUE!, and no copy made
                st.push_back({Value::error(kValueError)});
            else
                st.push_back({okA && okB ? Value::str(x + y) : worse(fa, fb)});
            break;
        }
        case Code::Eq:
        case Code::Ne:
        case Code::Lt:
        case Code::Le:
        case Code::Gt:
        case Code::Ge: {
            const Value b = deref(pop()), a = deref(pop());
            st.push_back({compare(op.code, a, b)});
            break;
        }
        case Code::Call: {
            const size_t first = st.size() - size_t(op.arg);
            Value result;
            if (op.fn == Fn::If) {
                const Value cond = deref(st[first]);
                double c = 0;
                Value fault;
                if (cond.kind == Value::Text)
                    fault = Value::unknown(); // "ИСТИНА", "TRUE": the locale decides
                if (fault.kind == Value::Empty && toNumber(cond, &c, &fault)) {
                    // Both branches are already on the stack, but only the chosen one is looked
                    // at, so an error in the other has no effect. IF(A1>0,1/A1,0) with A1 = 0
                    // gives 0 although 1/A1 became #DIV/0!. Without a third argument a false
                    // condition gives FALSE.
                    Item chosen = c != 0 ? st[first + 1] : op.arg == 3 ? st[first + 2] : Item{Value::boolean(false)};
                    if (chosen.missing)
                        chosen = {Value::num(0)};
                    // `chosen` is a copy, which is needed because this call cuts off the arguments
                    // it came from. The break below then leaves the switch and skips the common
                    // push, which would replace a reference by a value.
                    st.resize(first);
                    st.push_back(std::move(chosen)); // a reference stays one: SUM(IF(...,A1:A3,...)) sums it
                    break;
                }
                result = fault;
            } else if (op.fn == Fn::Round || op.fn == Fn::Abs) {
                double x = 0, y = 0;
                Value fx, fy;
                const bool okX = toNumber(deref(st[first]), &x, &fx);
                // ABS has no second argument, so the test stops before it would index past the
                // stack. An empty argument reads as 0: ROUND(2.5,) rounds to no decimals and gives
                // 3.
                const bool okY = op.fn == Fn::Abs || toNumber(deref(st[first + 1]), &y, &fy);
                result = !okX || !okY ? worse(fx, fy) : op.fn == Fn::Abs ? Value::num(std::fabs(x)) : checked(roundTo(x, y));
            } else {
                Aggregate agg;
                for (size_t k = first; k < st.size(); ++k) {
                    const Item& it = st[k];
                    // A reference follows the rules for cells, a direct value is converted:
                    // SUM(A1) passes over a text "abc" in A1, while SUM("abc") is #VALUE!. MIN(5,)
                    // gives 0, because the empty argument counts as a number.
                    if (it.ref >= 0) {
                        const ScannedRef& r = p.refs[size_t(it.ref)];
                        if (r.single)
                            agg.addCell(lookup.cell(r));
                        else
                            agg.merge(lookup.area(r));
                        continue;
                    }
                    // a value given directly: TRUE counts 1, an empty argument 0
                    double x = 0;
                    Value fault;
                    if (toNumber(it.v, &x, &fault)) {
                        agg.addNumber(x);
                        agg.addLogical(x != 0);
                    } else {
                        agg.addFault(fault);
                    }
                }
                if (agg.fault.kind != Value::Empty)
                    result = agg.fault;
                else if (op.fn == Fn::Sum)
                    result = checked(agg.sum);
                else if (op.fn == Fn::Min || op.fn == Fn::Max)
                    result = Value::num(agg.numbers == 0 ? 0 : op.fn == Fn::Min ? agg.min : agg.max);
                else if (agg.logicals == 0)
                    result = Value::error(kValueError);
                else
                    result = Value::boolean(op.fn == Fn::And ? agg.allTrue : agg.anyTrue);
            }
            st.resize(first);
            st.push_back({result});
            break;
        }
        default: { // the binary arithmetic operators
            const Value b = deref(pop()), a = deref(pop());
            st.push_back({arithmetic(op.code, a, b)});
            break;
        }
        }
    }
    if (st.size() != 1)
        return Value::unknown();
    // The last item may still be a reference, as for "=A1" or an IF that chose one. A bare area
    // has no single value and becomes Unknown.
    Value v = deref(st.back());
    if (v.kind == Value::Empty)
        v = Value::num(0); // "=A1" of an empty A1 shows 0
    return v;
}

} // namespace

// ---------------------------------------------------------------- calculating

struct Calculator::Impl {
    explicit Impl(const Grid& g) : grid(g) {}

    // A formula cell or a referenced area: what must be computed before it
    // (deps) and, once done, its value or aggregate.
    struct Node {
        // Fresh has not been visited, Open has its dependencies listed, Done has its final result.
        // A node goes through them once, and later calls of value reuse what is Done.
        enum State : unsigned char { Fresh, Open, Done } state = Fresh;
        bool area = false;
        bool onStack = false; // on the stack of the component being gathered
        bool cyclic = false;
        int sheet = 0;
        Area where;
        // `index` is the order of opening; `low` is the smallest index found reachable within the
        // component being gathered. If they are still equal when the node's dependencies run out,
        // the node is the first one opened of its component.
        int index = 0, low = 0;
        size_t next = 0; // the next dependency to visit
        std::vector<int> deps;
        std::shared_ptr<const Program> program;
        Value value;
        Aggregate agg;
    };

    struct AreaKey {
        int sheet;
        Area a;
        bool operator==(const AreaKey&) const = default;
    };
    struct AreaHash {
        size_t operator()(const AreaKey& k) const
        {
            size_t h = size_t(k.sheet);
            for (int v : {k.a.row1, k.a.col1, k.a.row2, k.a.col2})
                h = h * 1000003u ^ size_t(v);
            return h;
        }
    };

    const Grid& grid;
    std::deque<Node> nodes; // references stay valid as nodes are added
    std::unordered_map<quint64, int> cellNodes;
    std::unordered_map<AreaKey, int, AreaHash> areaNodes;
    // Equal formula texts share one program even across sheets, because a reference keeps its
    // sheet name as written and is resolved against the sheet of the cell being computed.
    QHash<QString, std::shared_ptr<const Program>> programs; // by formula text
    int counter = 0;

    static quint64 cellKey(int sheet, int row, int col)
    {
        // The parts do not overlap: a column up to 16384 fits in the low 16 bits, and a row up to
        // 1048576 needs 21 of the 24 bits below the sheet number. Sheet 0, row 3, column 2 gives
        // 3*65536+2 = 196610.
        return (quint64(quint32(sheet)) << 40) | (quint64(quint32(row)) << 16) | quint64(quint32(col));
    }

    int cellNode(int sheet, int row, int col)
    {
        // The next free position is offered as the node's number and is stored only if the key is
        // new, so emplace_back must follow at once to keep number and position in step.
        const auto [it, added] = cellNodes.try_emplace(cellKey(sheet, row, col), int(nodes.size()));
        if (added) {
            Node& n = nodes.emplace_back();
            n.sheet = sheet;
            n.where = {row, col, row, col};
        }
        return it->second;
    }

    int areaNode(int sheet, const Area& a)
    {
        // The area is compared without its '$' marks, so "A1:B2" and "$A$1:$B$2" share a node, and
        // many formulas over one area read its cells once.
        const auto [it, added] = areaNodes.try_emplace(AreaKey{sheet, a}, int(nodes.size()));
        if (added) {
            Node& n = nodes.emplace_back();
            n.area = true;
            n.sheet = sheet;
            n.where = a;
        }
        return it->second;
    }

    std::shared_ptr<const Program> programOf(const QString& formula)
    {
        auto it = programs.constFind(formula);
        if (it != programs.constEnd())
            return *it;
        auto p = std::make_shared<const Program>(compile(formula));
        programs.insert(formula, p);
        return p;
    }

    // Lists what the node needs computed first; an area's plain cells are
    // taken into its aggregate at once.
    void expand(Node& n)
    {
        if (n.area) {
            // Formula cells wait as dependencies until finish adds their values. Creating their
            // nodes here appends to `nodes` while `n` is in use, which the deque permits.
            grid.forEachCell(n.sheet, n.where, [&](int r, int c, const CellContent& cc) {
                if (cc.formula)
                    n.deps.push_back(cellNode(n.sheet, r, c));
                else
                    n.agg.addCell(cc.value);
            });
            return;
        }
        const CellContent cc = grid.content(n.sheet, n.where.row1, n.where.col1);
        if (!cc.formula)
            return;
        n.program = programOf(*cc.formula);
        // References in both branches of an IF count, since the condition is not known yet; a
        // cycle through a branch that would not be chosen is therefore still a cycle.
        for (const ScannedRef& r : n.program->refs) {
            const int s = grid.sheetIndex(n.sheet, r.sheet);
            // A reference to a sheet that does not exist adds no dependency; NodeLookup answers it
            // with Unknown if the program reads it.
            if (s < 0)
                continue;
            if (!r.single)
                n.deps.push_back(areaNode(s, r.area));
            else if (grid.content(s, r.area.row1, r.area.col1).formula)
                n.deps.push_back(cellNode(s, r.area.row1, r.area.col1));
        }
    }

    // Reads the values of finished nodes for a running program.
    class NodeLookup : public Lookup {
    public:
        NodeLookup(Impl& c, int host) : calc(c), host(host) {}
        Value cell(const ScannedRef& r) override
        {
            const int s = calc.grid.sheetIndex(host, r.sheet);
            if (s < 0)
                return Value::unknown();
            const CellContent cc = calc.grid.content(s, r.area.row1, r.area.col1);
            if (!cc.formula)
                return cc.value;
            const auto it = calc.cellNodes.find(cellKey(s, r.area.row1, r.area.col1));
            return it != calc.cellNodes.end() ? calc.finished(it->second).value : Value::unknown();
        }
        Aggregate area(const ScannedRef& r) override
        {
            const int s = calc.grid.sheetIndex(host, r.sheet);
            const auto it = s < 0 ? calc.areaNodes.end() : calc.areaNodes.find(AreaKey{s, r.area});
            if (it != calc.areaNodes.end())
                return calc.finished(it->second).agg;
            Aggregate unknown;
            unknown.addFault(Value::unknown());
            return unknown;
        }

    private:
        Impl& calc;
        int host;
    };

    // A dependency's node; one not finished yet lies on a cycle with the asker.
    const Node& finished(int i)
    {
        static const Node cycle = [] {
            Node n;
            n.value = Value::error(cycleError());
            n.agg.addFault(n.value);
            return n;
        }();
        return nodes[size_t(i)].state == Node::Done ? nodes[size_t(i)] : cycle;
    }

    void finish(Node& n)
    {
        // An area now adds the formula cells that expand had put off. If the area is part of a
        // cycle, the cycle error is added as well, so that formulas outside the cycle that read
        // the area see it.
        if (n.area) {
            for (int dep : n.deps)
                n.agg.addCell(finished(dep).value);
            if (n.cyclic)
                n.agg.addFault(Value::error(cycleError()));
        } else if (n.cyclic) {
            n.value = Value::error(cycleError());
        } else if (!n.program) {
            n.value = Value::unknown();
        } else {
            NodeLookup lookup(*this, n.sheet);
            n.value = run(*n.program, lookup);
            // The cell keeps its value from here on. The program itself remains in `programs` for
            // other cells with the same text.
            n.program.reset();
        }
        n.deps.clear();
        n.deps.shrink_to_fit();
        n.state = Node::Done;
    }

    // Computes the node and everything it depends on: a depth-first walk on
    // an explicit stack that gathers strongly connected components (Tarjan),
    // which come out dependencies first. A component of more than one node,
    // or a node that depends on itself, is a reference cycle.
    void evaluate(int root)
    {
        // `walk` is the path from the root to the current node, and `component` holds the opened
        // nodes whose component is not complete yet. A node can leave the first long before it
        // leaves the second.
        std::vector<int> walk, component;
        auto open = [&](int i) {
            Node& n = nodes[size_t(i)];
            n.state = Node::Open;
            n.index = n.low = counter++;
            n.onStack = true;
            component.push_back(i);
            walk.push_back(i);
            expand(n);
        };
        open(root);
        while (!walk.empty()) {
            const int v = walk.back();
            Node& n = nodes[size_t(v)];
            if (n.next < n.deps.size()) {
                // `next` is advanced before the walk goes deeper, so on return the node continues
                // with the following dependency. This takes the place of a recursive call's saved
                // position.
                const int w = n.deps[n.next++];
                Node& m = nodes[size_t(w)];
                if (m.state == Node::Fresh) {
                    open(w);
                } else if (m.onStack) {
                    n.low = std::min(n.low, m.index);
                    // A cell such as A1 holding "=A1+1" forms a component of one node, which the
                    // size test below cannot tell from a normal cell, so the self-reference is
                    // noted here.
                    if (w == v)
                        n.cyclic = true;
                }
                continue;
            }
            walk.pop_back();
            if (!walk.empty()) {
                Node& parent = nodes[size_t(walk.back())];
                // What the child could reach, its parent can reach too. Without this step a cycle
                // longer than two nodes would fall apart into separate components.
                parent.low = std::min(parent.low, n.low);
            }
            if (n.low != n.index)
                continue;
            size_t first = component.size() - 1;
            while (component[first] != v)
                --first;
            // "=SUM(A1:A3)" in A2 gives two nodes, the cell and the area, each depending on the
            // other, and so a cycle.
            const bool cycle = component.size() - first > 1;
            for (size_t k = first; k < component.size(); ++k) {
                Node& m = nodes[size_t(component[k])];
                m.onStack = false;
                m.cyclic = m.cyclic || cycle;
            }
            // A second loop, because finish decides by `cyclic`: the flag has to be set on the
            // whole component before any member is finished.
            for (size_t k = first; k < component.size(); ++k)
                finish(nodes[size_t(component[k])]);
            component.resize(first);
        }
    }
};

Calculator::Calculator(const Grid& grid) : d(std::make_unique<Impl>(grid)) {}
Calculator::~Calculator() = default;

Value Calculator::value(int sheet, int row, int col)
{
    // A cell without a formula is answered from the grid and gets no node. For a formula cell the
    // first call computes it with all it depends on, and later calls return the stored value.
    const CellContent cc = d->grid.content(sheet, row, col);
    if (!cc.formula)
        return cc.value;
    const int i = d->cellNode(sheet, row, col);
    if (d->nodes[size_t(i)].state != Impl::Node::Done)
        d->evaluate(i);
    return d->nodes[size_t(i)].value;
}

} // namespace office::xl
