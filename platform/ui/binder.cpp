#include "platform/ui/binder.h"

#include "platform/text/codepage.h"
#include "platform/ui/messages.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <algorithm>
#include <climits>
#include <limits>
#include <typeinfo>

namespace ui {

namespace {

// Empty text in a text control means "no value", so a cleared required field
// is caught by the required-field check.
QVariant textValue(const QString& s) { return s.isEmpty() ? QVariant() : QVariant(s); }

bool blankValue(const QVariant& v)
{
    return !v.isValid() || v.isNull() || (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty());
}

Binder::RequiredRule& requiredRule()
{
    static Binder::RequiredRule rule;
    return rule;
}

// Bindings holding a refused text, until it is mended or dropped.
std::vector<QPointer<FieldBinding>>& refusedBindings()
{
    static std::vector<QPointer<FieldBinding>> list;
    return list;
}

// "Дата по плану :" -> "Дата по плану".
QString captionText(QString t)
{
    t.remove(QLatin1Char('&'));
    t = t.simplified();
    while (t.endsWith(QLatin1Char(':')) || t.endsWith(QLatin1Char(' ')))
        t.chop(1);
    return t;
}

// The layout holding the item (a widget or a layout) and the item's index
// in it, searched through nested layouts.
QLayout* layoutHolding(QLayout* layout, const void* item, int* index)
{
    if (!layout)
        return nullptr;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* it = layout->itemAt(i);
        if ((it->widget() && it->widget() == item) || (it->layout() && it->layout() == item)) {
            *index = i;
            return layout;
        }
        if (QLayout* found = layoutHolding(it->layout(), item, index))
            return found;
    }
    return nullptr;
}

QString labelBefore(const QWidget* control)
{
    const QWidget* parent = control->parentWidget();
    if (!parent)
        return {};
    for (const QLabel* l : parent->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
        if (l->buddy() == control)
            return captionText(l->text());
    int index = -1;
    QLayout* layout = layoutHolding(parent->layout(), control, &index);
    if (!layout)
        return {};
    if (auto* form = qobject_cast<QFormLayout*>(layout)) {
        if (auto* l = qobject_cast<QLabel*>(form->labelForField(const_cast<QWidget*>(control))))
            return captionText(l->text());
        return {};
    }
    QLayoutItem* before = nullptr;
    for (;;) {
        if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
            int row = 0, column = 0, rows = 0, columns = 0;
            grid->getItemPosition(index, &row, &column, &rows, &columns);
            if (column > 0)
                before = grid->itemAtPosition(row, column - 1);
            // A column's heading: the label above, unless it is the caption
            // of a control beside it.
            if ((!before || !qobject_cast<QLabel*>(before->widget())) && row > 0) {
                QLayoutItem* above = grid->itemAtPosition(row - 1, column);
                QLayoutItem* besideAbove = grid->itemAtPosition(row - 1, column + 1);
                if (above && qobject_cast<QLabel*>(above->widget()) &&
                    (!besideAbove || !besideAbove->widget() || qobject_cast<QLabel*>(besideAbove->widget())))
                    before = above;
            }
        } else if (auto* box = qobject_cast<QBoxLayout*>(layout)) {
            if (box->direction() == QBoxLayout::LeftToRight && index > 0)
                before = box->itemAt(index - 1);
            else if (box->direction() == QBoxLayout::LeftToRight && index == 0) {
                // First of a row of its own: the caption stands before the row.
                if (QLayout* outer = layoutHolding(parent->layout(), static_cast<const QLayout*>(box), &index)) {
                    layout = outer;
                    continue;
                }
            }
        }
        break;
    }
    if (before) {
        if (auto* l = qobject_cast<QLabel*>(before->widget()))
            return captionText(l->text());
        // A button that picks the field's value, captioned as its label ("Кто рассмотрел :").
        if (auto* b = qobject_cast<QPushButton*>(before->widget()); b && b->text().trimmed().endsWith(QLatin1Char(':')))
            return captionText(b->text());
    }
    return {};
}

bool isParsedType(db::FieldType t)
{
    switch (t) {
    case db::FieldType::Integer:
    case db::FieldType::BigInt:
    case db::FieldType::Decimal:
    case db::FieldType::Float:
    case db::FieldType::Date:
    case db::FieldType::Time:
    case db::FieldType::Timestamp:
        return true;
    default:
        return false;
    }
}

// The least and the greatest integer stored in so many bytes.
std::pair<qint64, qint64> storedRange(int bytes)
{
    switch (bytes) {
    case 2: return {-32768, 32767};
    case 4: return {INT_MIN, INT_MAX};
    default: return {std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max()};
    }
}

// " (от -32768 до 32767)": what an exact-number column holds, in the user's writing.
QString rangeText(const db::Column& c)
{
    if (c.bytes == 0)
        return {};
    const auto [low, high] = storedRange(c.bytes);
    return QStringLiteral(" (от ") + db::Decimal(low, c.scale).toString(QLatin1Char(',')) + QStringLiteral(" до ") +
           db::Decimal(high, c.scale).toString(QLatin1Char(',')) + QLatin1Char(')');
}

// Whether an exact number fits the integer its column stores.
bool storable(db::Decimal d, const db::Column& c)
{
    if (c.bytes == 0)
        return true;
    if (d.scale() > c.scale)
        d = d.rescaled(c.scale);
    const auto [low, high] = storedRange(c.bytes);
    qint64 factor = 1;
    for (int i = d.scale(); i < c.scale; ++i)
        factor *= 10;
    // Divided rather than multiplied: the product may not fit 64 bits.
    return d.mantissa() <= high / factor && d.mantissa() >= low / factor;
}

// Digits (grouped as a typed number's may be), a sign and a separator only: a
// number, maybe one too long to read.
bool looksNumeric(const QString& text)
{
    static const QRegularExpression number(QStringLiteral("^[+-]?\\d+([.,]\\d*)?$"));
    return number.match(db::Decimal::withoutDigitGroups(text)).hasMatch();
}

// The characters of a text that windows-1251 has no byte for, each once.
QString outsideCodePage(const QString& text)
{
    QString out;
    QByteArray bytes;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype n = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString ch = text.mid(i, n);
        i += n - 1;
        if (!rutext::toWindows1251(ch, bytes) && !out.contains(ch))
            out += ch;
    }
    return out;
}

// What a value of the type looks like, for the message about a text that is none.
QString expectedValue(db::FieldType t, const QString& range)
{
    switch (t) {
    case db::FieldType::Integer:
    case db::FieldType::BigInt:
        return QStringLiteral("не является целым числом допустимой величины") + range +
               QStringLiteral(". Введите целое число");
    case db::FieldType::Decimal:
    case db::FieldType::Float:
        return QStringLiteral("не является числом. Введите число (дробную часть — после запятой)");
    case db::FieldType::Time:
        return QStringLiteral("не является временем. Введите время в виде ЧЧ:ММ");
    default:
        return QStringLiteral("не является датой. Введите дату в виде ДД.ММ.ГГГГ");
    }
}

const QString kEscBack = QStringLiteral(" или нажмите Esc, чтобы вернуть прежнее значение.");

// The line of a control the user types into: the control itself, an
// editable combo's or a spin box's own line.
QLineEdit* typingLine(QWidget* control)
{
    if (auto* e = qobject_cast<QLineEdit*>(control))
        return e;
    if (auto* c = qobject_cast<QComboBox*>(control))
        return c->lineEdit();
    if (qobject_cast<QAbstractSpinBox*>(control))
        return control->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
    return nullptr;
}

QTextDocument* typingText(QWidget* control)
{
    if (auto* m = qobject_cast<QPlainTextEdit*>(control))
        return m->document();
    if (auto* m = qobject_cast<QTextEdit*>(control))
        return m->document();
    return nullptr;
}

// Whether the control holds typing it has not been left with yet: typed
// into since it last showed a value or was finished here.
bool unfinishedTyping(QWidget* control)
{
    if (QLineEdit* e = typingLine(control))
        return e->isModified() && !e->isReadOnly();
    if (QTextDocument* d = typingText(control)) // both text edits have the property
        return d->isModified() && !control->property("readOnly").toBool();
    return false;
}

void typingFinished(QWidget* control)
{
    if (QLineEdit* e = typingLine(control))
        e->setModified(false);
    else if (QTextDocument* d = typingText(control))
        d->setModified(false);
}

// Every press of a button, and the user's closing of a window (its title
// bar's close button, the window manager's close, Esc that reaches a
// dialog), goes through Binder::mayAct first; a box the user types into is
// left only while its window is up, and then its typing counts as finished.
class PressGuard : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::Shortcut:
            break;
        case QEvent::FocusOut: {
            auto* w = qobject_cast<QWidget*>(watched);
            if (!w || !(typingLine(w) || typingText(w)))
                return false;
            // A box whose window is being hidden is not left (as a field's
            // binding is not): what was typed was finished as the user closed
            // the window, and nothing the window does on leaving the box runs
            // once it is going.
            if (w->window()->isHidden() || !w->window()->isVisible())
                return true;
            if (delivering_ || static_cast<QFocusEvent*>(e)->reason() == Qt::PopupFocusReason)
                return false;
            // Left: what the box and its window do on leaving it runs now, and
            // the typing counts as finished.
            delivering_ = true;
            QPointer<QWidget> box(w);
            QCoreApplication::sendEvent(w, e);
            delivering_ = false;
            if (box)
                typingFinished(box);
            return true;
        }
        case QEvent::Close: {
            // The window's close button, like any other button.
            auto* w = qobject_cast<QWidget*>(watched);
            if (e->spontaneous() && w && w->isWindow() && !Binder::mayAct(w)) {
                e->ignore();
                return true;
            }
            return false;
        }
        case QEvent::KeyPress: {
            const auto* k = static_cast<QKeyEvent*>(e);
            // Esc that no control took reaches the dialog and closes it: the
            // box being typed in is finished first, as the close button does.
            if (k->key() == Qt::Key_Escape) {
                auto* dialog = qobject_cast<QDialog*>(watched);
                if (!dialog || !dialog->isVisible() || Binder::mayAct(dialog))
                    return false;
                e->accept();
                return true;
            }
            if (k->key() != Qt::Key_Space && k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter &&
                k->key() != Qt::Key_Select)
                return false;
            break;
        }
        default:
            return false;
        }
        auto* button = qobject_cast<QAbstractButton*>(watched);
        if (!button || !button->isEnabled())
            return false;
        // A click on a button that takes the focus leaves the box by itself.
        const bool click = e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick;
        return !Binder::mayAct(button, !(click && (button->focusPolicy() & Qt::ClickFocus)));
    }

private:
    bool delivering_ = false;
};

void installPressGuard()
{
    static QPointer<PressGuard> guard;
    if (guard || !QCoreApplication::instance())
        return;
    guard = new PressGuard(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(guard);
}

} // namespace

// ---------------------------------------------------------------- DateEdit

DateEdit::DateEdit(QWidget* parent) : QLineEdit(parent)
{
    // '0' digits are optional, so a blank or half-typed box still finishes
    // editing and the binding can tell the user what is wrong.
    setInputMask(QStringLiteral("00.00.0000"));
}

bool DateEdit::isBlank() const { return QString(text()).remove(QLatin1Char('.')).trimmed().isEmpty(); }

QDate DateEdit::date() const
{
    if (isBlank())
        return {};
    const QString t = text().trimmed();
    // A year is written in full: "31.12.20" is a date half typed, not 2020.
    for (const char* f : {"dd.MM.yyyy", "d.M.yyyy"}) {
        const QDate d = QDate::fromString(t, QString::fromLatin1(f));
        if (d.isValid())
            return d;
    }
    return {};
}

void DateEdit::setDate(const QDate& d)
{
    if (d.isValid())
        setText(d.toString(QStringLiteral("dd.MM.yyyy")));
    else
        clear();
}

// ---------------------------------------------------------------- FieldBinding

FieldBinding::FieldBinding(QWidget* control, db::DataSource* source, const QString& field)
    : QObject(control), control_(control), source_(source), field_(field)
{
    installPressGuard();
    control->installEventFilter(this);
    connect(source, &db::DataSource::dataChanged, this, [this](const QString& f) {
        if (!writing_ && (f.isEmpty() || f.compare(field_, Qt::CaseInsensitive) == 0))
            load();
    });
    connect(source, &db::DataSource::stateChanged, this, [this] {
        if (!writing_)
            setControlReadOnly(isReadOnly());
    });
}

FieldBinding::~FieldBinding() { setRefused(false); }

db::Dataset* FieldBinding::dataset() const { return source_ ? source_->dataset() : nullptr; }

void FieldBinding::setReadOnly(bool readOnly)
{
    forcedReadOnly_ = readOnly;
    setControlReadOnly(isReadOnly());
}

bool FieldBinding::isReadOnly() const
{
    db::Dataset* ds = dataset();
    if (forcedReadOnly_ || !ds || !ds->isOpen() || ds->readOnly())
        return true;
    const int f = ds->fieldIndex(field_);
    return f < 0 || ds->field(f).isCalculated();
}

QString FieldBinding::caption() const { return caption_.isEmpty() ? labelBefore(control_) : caption_; }

db::FieldType FieldBinding::fieldType() const
{
    const db::Column* c = column();
    return c ? c->type : db::FieldType::Unknown;
}

const db::Column* FieldBinding::column() const
{
    db::Dataset* ds = dataset();
    const int f = ds && ds->isOpen() ? ds->fieldIndex(field_) : -1;
    return f >= 0 ? &ds->column(f) : nullptr;
}

bool FieldBinding::isRequired() const
{
    if (required_)
        return true;
    db::Dataset* ds = dataset();
    const int f = ds && ds->isOpen() ? ds->fieldIndex(field_) : -1;
    if (f < 0)
        return false;
    if (!ds->field(f).isCalculated() && !ds->column(f).nullable)
        return true;
    return requiredRule() && requiredRule()(*ds, field_);
}

bool FieldBinding::parsed() const { return isParsedType(fieldType()); }

std::optional<QString> FieldBinding::problem() const
{
    const QString name = caption();
    const QVariant v = value();
    const bool blank = blankValue(v);
    if (blank && !malformed()) {
        if (!isRequired())
            return std::nullopt;
        return (name.isEmpty() ? QStringLiteral("Это поле") : QStringLiteral("Поле «") + name + QStringLiteral("»")) +
               QStringLiteral(" должно быть заполнено. Введите значение") + kEscBack;
    }
    return unfit(v);
}

std::optional<QString> FieldBinding::unfit(const QVariant& v) const
{
    const bool blank = blankValue(v);
    std::optional<QString> bad = malformed();
    if (blank && !bad)
        return std::nullopt;
    // Named only when something is wrong: it is asked at every key typed.
    const auto said = [this] {
        const QString name = caption();
        return name.isEmpty() ? QStringLiteral("Значение") : QStringLiteral("Поле «") + name + QStringLiteral("»:");
    };
    const db::Column* col = column();
    const db::FieldType t = col ? col->type : db::FieldType::Unknown;
    const bool typed = v.typeId() == QMetaType::QString;
    if (typed && (t == db::FieldType::Text || t == db::FieldType::TextBlob)) {
        const QString text = v.toString();
        if (t == db::FieldType::Text && col->length > 0 && text.size() > col->length)
            return said() + QStringLiteral(" текст длиннее ") + QString::number(col->length) +
                   QStringLiteral(" знаков (набрано ") + QString::number(text.size()) +
                   QStringLiteral("). Сократите текст") + kEscBack;
        const QString outside = outsideCodePage(text);
        if (!outside.isEmpty())
            return said() + QStringLiteral(" знаки «") + outside +
                   QStringLiteral("» не сохраняются в базе данных (в ней только кириллица Windows-1251). "
                                  "Уберите их") +
                   kEscBack;
        return std::nullopt;
    }
    QVariant converted;
    if (!bad && isParsedType(t)) {
        try {
            converted = db::Dataset::convertTo(t, v, field_);
        } catch (const db::Error&) {
            bad = v.toString();
        }
    }
    const QString range = col ? rangeText(*col) : QString();
    if (!bad && t == db::FieldType::Decimal && typed) {
        // A typed amount is never rounded to the field's places: it is refused.
        const auto d = db::Decimal::parse(v.toString());
        if (d && d->scale() > col->scale && d->rescaled(col->scale) != *d)
            return said() + QStringLiteral(" «") + v.toString().trimmed() +
                   QStringLiteral("» — слишком много знаков после запятой (в этом поле их не больше ") +
                   QString::number(col->scale) + QStringLiteral("). Исправьте число") + kEscBack;
    }
    if (!bad && (t == db::FieldType::Decimal || t == db::FieldType::Integer)) {
        const auto d = t == db::FieldType::Decimal ? converted.value<db::Decimal>()
                                                    : db::Decimal::fromInt(converted.toLongLong());
        if (!storable(d, *col))
            bad = v.toString();
    }
    if (bad && t == db::FieldType::Decimal && looksNumeric(*bad))
        return said() + QStringLiteral(" число «") + bad->trimmed() +
               QStringLiteral("» больше, чем вмещает это поле") + range + QStringLiteral(". Исправьте число") + kEscBack;
    if (!bad)
        return std::nullopt;
    return said() + QStringLiteral(" «") + bad->trimmed() + QStringLiteral("» ") + expectedValue(t, range) + kEscBack;
}

void FieldBinding::putBack()
{
    db::Dataset* ds = dataset();
    const int f = ds && ds->isOpen() && ds->editing() ? ds->fieldIndex(field_) : -1;
    if (f < 0 || ds->value(f) == before_)
        return;
    writing_ = true;
    try {
        ds->setValue(f, before_);
    } catch (const std::exception&) {
        // the value read from the row goes back where it was
    }
    writing_ = false;
}

bool FieldBinding::windowGoing() const
{
    const QWidget* w = control_->window();
    // Hidden is marked before the window goes; a window whose own destructor
    // has run is of its base class by now (a plain dialog or widget).
    return w->isHidden() || !w->isVisible() || (w == focusWindow_ && typeid(*w) != *focusWindowClass_);
}

void FieldBinding::load()
{
    db::Dataset* ds = dataset();
    const int f = ds && ds->isOpen() ? ds->fieldIndex(field_) : -1;
    loading_ = true;
    display(f >= 0 ? ds->value(f) : QVariant(), f >= 0 ? ds->column(f).type : db::FieldType::Unknown);
    setControlReadOnly(isReadOnly());
    loading_ = false;
    dirty_ = false;
    typing_ = false;
    setRefused(false);
}

bool FieldBinding::store() { return !dirty_ || commit(); }

void FieldBinding::edited()
{
    if (loading_)
        return;
    if (!typing_) {
        db::Dataset* ds = dataset();
        before_ = ds && ds->isOpen() && ds->fieldIndex(field_) >= 0 ? ds->value(field_) : QVariant();
        typing_ = true;
    }
    dirty_ = true;
    setRefused(false);
    if (!startEdit() || parsed())
        return;
    // A text its column cannot hold never reaches the row: refused when left.
    if (unfit(value()))
        putBack();
    else
        write(false);
}

void FieldBinding::chosen()
{
    if (loading_)
        return;
    dirty_ = true;
    setRefused(false);
    if (startEdit())
        write(true);
}

void FieldBinding::finished()
{
    if (loading_ || writing_)
        return;
    if (!dirty_ || commit())
        typing_ = false;
}

bool FieldBinding::commit()
{
    if (const std::optional<QString> p = problem()) {
        // Said once for a text; leaving it again (the box itself takes the
        // focus) only puts the focus back.
        const bool tell = !refused_;
        setRefused(true);
        if (tell)
            messages().error(*p);
        refocus();
        return false;
    }
    return startEdit() && write(true);
}

bool FieldBinding::startEdit()
{
    db::Dataset* ds = dataset();
    if (isReadOnly()) {
        QMetaObject::invokeMethod(this, &FieldBinding::load, Qt::QueuedConnection);
        return false;
    }
    if (ds->editing())
        return true;
    // While the edit starts (an empty dataset appends a row) this control keeps what was typed.
    writing_ = true;
    const bool ok = runGuarded([ds] { ds->edit(); });
    writing_ = false;
    if (!ok) // refused: show the field's value again once the typing event is over
        QMetaObject::invokeMethod(this, &FieldBinding::load, Qt::QueuedConnection);
    return ok;
}

bool FieldBinding::write(bool showErrors)
{
    db::Dataset* ds = dataset();
    writing_ = true;
    bool ok = false;
    if (showErrors) {
        ok = runGuarded([&] { ds->setValue(field_, value()); });
    } else {
        try {
            ds->setValue(field_, value());
            ok = true;
        } catch (const std::exception&) {
            // finished() tells the user if it stays so
        }
    }
    writing_ = false;
    if (ok) {
        dirty_ = false;
        setRefused(false);
        if (!caption().isEmpty())
            ds->setFieldCaption(field_, caption());
    } else if (showErrors) {
        refocus();
    }
    return ok;
}

void FieldBinding::setRefused(bool refused)
{
    if (refused_ == refused)
        return;
    refused_ = refused;
    auto& list = refusedBindings();
    list.erase(std::remove_if(list.begin(), list.end(),
                              [this](const QPointer<FieldBinding>& b) { return !b || b == this; }),
               list.end());
    if (refused)
        list.push_back(this);
}

bool FieldBinding::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == control_ && e->type() == QEvent::FocusIn) {
        focusWindow_ = control_->window();
        focusWindowClass_ = &typeid(*focusWindow_);
    }
    if (watched == control_ && e->type() == QEvent::FocusOut) {
        // The window going away takes the focus with it: no leaving.
        if (windowGoing())
            return true;
        if (leftByFocus() && static_cast<QFocusEvent*>(e)->reason() != Qt::PopupFocusReason)
            finished();
    }
    if (watched == control_ && e->type() == QEvent::KeyPress && dirty_) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Escape) {
            // Esc drops the typed text: the field's value shows again.
            if (typing_)
                putBack();
            load();
            return true;
        }
        // Enter over a refused text neither leaves the control nor presses the window's default button.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && qobject_cast<QLineEdit*>(control_) && !commit())
            return true;
    }
    return QObject::eventFilter(watched, e);
}

void FieldBinding::refocus()
{
    QWidget* c = control_;
    QTimer::singleShot(0, c, [c] {
        c->setFocus(Qt::OtherFocusReason);
        if (auto* e = qobject_cast<QLineEdit*>(c))
            e->selectAll();
    });
}

// ---------------------------------------------------------------- bindings by control

namespace {

class LineEditBinding : public FieldBinding {
public:
    LineEditBinding(QLineEdit* e, db::DataSource* s, const QString& f) : FieldBinding(e, s, f), e_(e)
    {
        connect(e, &QLineEdit::textEdited, this, [this] { edited(); });
        connect(e, &QLineEdit::editingFinished, this, [this] { finished(); });
    }

protected:
    void display(const QVariant& v, db::FieldType t) override
    {
        e_->setText(db::Dataset::displayText(v, t));
        e_->setCursorPosition(0);
    }
    QVariant value() const override { return textValue(e_->text()); }
    void setControlReadOnly(bool r) override { e_->setReadOnly(r); }

private:
    QLineEdit* e_;
};

class DateEditBinding : public FieldBinding {
public:
    DateEditBinding(DateEdit* e, db::DataSource* s, const QString& f) : FieldBinding(e, s, f), e_(e)
    {
        connect(e, &QLineEdit::textEdited, this, [this] { edited(); });
        connect(e, &QLineEdit::editingFinished, this, [this] { finished(); });
    }
    bool parsed() const override { return true; }

protected:
    void display(const QVariant& v, db::FieldType) override { e_->setDate(v.toDate()); }
    QVariant value() const override
    {
        const QDate d = e_->date();
        return d.isValid() ? QVariant(d) : e_->isBlank() ? QVariant() : QVariant(e_->text());
    }
    std::optional<QString> malformed() const override
    {
        if (e_->isBlank() || e_->date().isValid())
            return std::nullopt;
        return e_->text();
    }
    void setControlReadOnly(bool r) override { e_->setReadOnly(r); }

private:
    DateEdit* e_;
};

template <class Memo>
class MemoBinding : public FieldBinding {
public:
    MemoBinding(Memo* m, db::DataSource* s, const QString& f) : FieldBinding(m, s, f), m_(m)
    {
        connect(m, &Memo::textChanged, this, [this] { edited(); });
    }
    // A memo is never left through editingFinished: whatever it holds is
    // written as typed, and checked when it loses the focus.
    bool parsed() const override { return false; }
    bool leftByFocus() const override { return true; }

protected:
    void display(const QVariant& v, db::FieldType t) override { m_->setPlainText(db::Dataset::displayText(v, t)); }
    QVariant value() const override { return textValue(m_->toPlainText()); }
    void setControlReadOnly(bool r) override { m_->setReadOnly(r); }

private:
    Memo* m_;
};

class ComboBinding : public FieldBinding {
public:
    ComboBinding(QComboBox* c, db::DataSource* s, const QString& f) : FieldBinding(c, s, f), c_(c)
    {
        connect(c, &QComboBox::activated, this, [this] { chosen(); });
        if (QLineEdit* e = c->lineEdit()) {
            connect(e, &QLineEdit::textEdited, this, [this] { edited(); });
            connect(e, &QLineEdit::editingFinished, this, [this] { finished(); });
        }
    }

protected:
    void display(const QVariant& v, db::FieldType t) override
    {
        const QString s = db::Dataset::displayText(v, t);
        int i = c_->findText(s);
        // A text stored padded with blanks (a fixed-length value) shows as its choice.
        if (i < 0 && s.endsWith(QLatin1Char(' '))) {
            QString bare = s;
            while (bare.endsWith(QLatin1Char(' ')))
                bare.chop(1);
            i = c_->findText(bare);
        }
        c_->setCurrentIndex(i);
        if (c_->isEditable())
            c_->setEditText(s);
    }
    QVariant value() const override { return textValue(c_->currentText()); }
    void setControlReadOnly(bool r) override { c_->setEnabled(!r); }

private:
    QComboBox* c_;
};

class CheckBinding : public FieldBinding {
public:
    CheckBinding(QCheckBox* b, db::DataSource* s, const QString& f) : FieldBinding(b, s, f), b_(b)
    {
        connect(b, &QCheckBox::clicked, this, [this] { chosen(); });
    }

protected:
    void display(const QVariant& v, db::FieldType) override
    {
        b_->setChecked(v.toString().trimmed() == QLatin1String("Y"));
    }
    QVariant value() const override { return b_->isChecked() ? QStringLiteral("Y") : QStringLiteral("N"); }
    void setControlReadOnly(bool r) override { b_->setEnabled(!r); }

private:
    QCheckBox* b_;
};

class LookupBinding : public FieldBinding {
public:
    LookupBinding(QComboBox* c, db::DataSource* s, const QString& keyField, db::Dataset* list,
                  const QString& listKey, const QString& listDisplay)
        : FieldBinding(c, s, keyField), c_(c), list_(list), listKey_(listKey), listDisplay_(listDisplay)
    {
        c->setEditable(false);
        connect(c, &QComboBox::activated, this, [this] { chosen(); });
        auto listChanged = [this] {
            if (filling_)
                return;
            stale_ = true;
            load();
        };
        connect(list, &db::Dataset::rowsReset, this, listChanged);
        connect(list, &db::Dataset::rowsFetched, this, listChanged);
        connect(list, &db::Dataset::rowInserted, this, listChanged);
        connect(list, &db::Dataset::rowRemoved, this, listChanged);
        connect(list, &db::Dataset::rowChanged, this, listChanged);
    }

protected:
    void display(const QVariant& v, db::FieldType t) override
    {
        if (stale_)
            fill();
        const QString key = db::Dataset::displayText(v, t);
        int at = -1;
        for (int i = 0; i < c_->count() && at < 0 && !key.isEmpty(); ++i)
            if (db::Dataset::displayText(c_->itemData(i), db::FieldType::Unknown) == key)
                at = i;
        c_->setCurrentIndex(at);
    }
    QVariant value() const override { return c_->currentIndex() >= 0 ? c_->currentData() : QVariant(); }
    void setControlReadOnly(bool r) override { c_->setEnabled(!r); }

private:
    void fill()
    {
        stale_ = false;
        c_->clear();
        if (!list_ || !list_->isOpen())
            return;
        filling_ = true;
        const bool ok = runGuarded([this] { list_->fetchAll(); });
        filling_ = false;
        if (!ok)
            return;
        const int k = list_->fieldIndex(listKey_), d = list_->fieldIndex(listDisplay_);
        if (k < 0 || d < 0)
            return;
        for (int r = 0; r < list_->fetchedCount(); ++r)
            c_->addItem(db::Dataset::displayText(list_->valueAt(r, d), list_->column(d).type), list_->valueAt(r, k));
    }

    QComboBox* c_;
    QPointer<db::Dataset> list_;
    QString listKey_, listDisplay_;
    bool stale_ = true;
    bool filling_ = false;
};

template <class B, class W, class... Args>
FieldBinding* make(W* w, db::DataSource* s, const QString& f, Args&&... args)
{
    FieldBinding* b = new B(w, s, f, std::forward<Args>(args)...);
    b->load();
    return b;
}

} // namespace

// ---------------------------------------------------------------- Binder

FieldBinding* Binder::bind(QLineEdit* e, db::DataSource* s, const QString& f) { return make<LineEditBinding>(e, s, f); }
FieldBinding* Binder::bind(DateEdit* e, db::DataSource* s, const QString& f) { return make<DateEditBinding>(e, s, f); }
FieldBinding* Binder::bind(QPlainTextEdit* m, db::DataSource* s, const QString& f)
{
    return make<MemoBinding<QPlainTextEdit>>(m, s, f);
}
FieldBinding* Binder::bind(QTextEdit* m, db::DataSource* s, const QString& f)
{
    return make<MemoBinding<QTextEdit>>(m, s, f);
}
FieldBinding* Binder::bind(QComboBox* c, db::DataSource* s, const QString& f) { return make<ComboBinding>(c, s, f); }
FieldBinding* Binder::bind(QCheckBox* b, db::DataSource* s, const QString& f) { return make<CheckBinding>(b, s, f); }

FieldBinding* Binder::bindLookup(QComboBox* c, db::DataSource* s, const QString& keyField, db::Dataset* list,
                                 const QString& listKeyField, const QString& listDisplayField)
{
    return make<LookupBinding>(c, s, keyField, list, listKeyField, listDisplayField);
}

// Whether a control of the window holds a text its binding refused (it gets the focus back).
bool Binder::refusedIn(const QWidget* window)
{
    for (const QPointer<FieldBinding>& b : refusedBindings()) {
        if (b && b->control()->window() == window && b->control()->isVisible()) {
            b->refocus();
            return true;
        }
    }
    return false;
}

// Leaves the control being typed in, as a click elsewhere does: whatever the
// control and its window do on leaving it (its binding's writing and
// checking, the window's own handlers of a box that is no field binding's)
// runs now. A box that refuses what was typed keeps the focus (takes it
// back); false then. Otherwise the control has the focus again at once, as
// though it had never gone.
bool Binder::leaveTyping(QWidget* control)
{
    const QWidget* window = control->window();
    QPointer<QWidget> guard(control);
    control->clearFocus();
    if (!guard)
        return true;
    typingFinished(control);
    if (QApplication::focusWidget() == control || refusedIn(window))
        return false;
    if (control->isVisible() && control->isEnabled() && control->window()->isActiveWindow())
        control->setFocus(Qt::OtherFocusReason);
    return true;
}

bool Binder::mayAct(const QWidget* actor, bool leave)
{
    const QWidget* window = actor ? actor->window() : QApplication::activeWindow();
    if (!window)
        return true;
    // A refused text of the window keeps the focus until it is mended or dropped.
    if (refusedIn(window))
        return false;
    QWidget* focused = QApplication::focusWidget();
    if (!focused || focused->window() != window)
        return true;
    // A box typed into and not left yet is left first, bound or not.
    if (leave && unfinishedTyping(focused) && !leaveTyping(focused))
        return false;
    focused = QApplication::focusWidget();
    if (!focused || focused->window() != window)
        return true;
    // An editable combo's line edit stands for the combo.
    FieldBinding* b = bindingOf(focused);
    if (!b && focused->parentWidget())
        if (auto* combo = qobject_cast<QComboBox*>(focused->parentWidget()))
            b = bindingOf(combo);
    return !b || b->store();
}

void Binder::guardWindows() { installPressGuard(); }

bool Binder::storeFocused()
{
    QWidget* f = QApplication::focusWidget();
    return mayAct(f ? f : QApplication::activeWindow());
}

void Binder::setRequiredRule(RequiredRule rule) { requiredRule() = std::move(rule); }

FieldBinding* Binder::bindingOf(const QWidget* control)
{
    return control ? control->findChild<FieldBinding*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

QList<FieldBinding*> Binder::bindingsIn(const QWidget* form)
{
    return form ? form->findChildren<FieldBinding*>() : QList<FieldBinding*>();
}

QList<QWidget*> Binder::controlsFor(const QWidget* form, const db::Dataset* ds, const QString& field)
{
    QList<QWidget*> out;
    for (FieldBinding* b : bindingsIn(form))
        if (b->dataset() == ds && b->fieldName().compare(field, Qt::CaseInsensitive) == 0)
            out << b->control();
    return out;
}

// ---------------------------------------------------------------- colours

namespace {
const char* const kSavedPalette = "kestorSavedPalette";
const char* const kOwnPalette = "kestorOwnPalette";
} // namespace

void setColour(QWidget* control, const QColor& colour)
{
    if (!control->property(kSavedPalette).isValid()) {
        control->setProperty(kSavedPalette, QVariant::fromValue(control->palette()));
        control->setProperty(kOwnPalette, control->testAttribute(Qt::WA_SetPalette));
    }
    QPalette p = control->palette();
    p.setColor(QPalette::Base, colour);   // edits, memos, editable combos
    p.setColor(QPalette::Button, colour); // plain combos
    control->setPalette(p);
}

void restoreColour(QWidget* control)
{
    const QVariant saved = control->property(kSavedPalette);
    if (!saved.isValid())
        return;
    control->setPalette(control->property(kOwnPalette).toBool() ? saved.value<QPalette>() : QPalette());
    control->setProperty(kSavedPalette, QVariant());
    control->setProperty(kOwnPalette, QVariant());
}

} // namespace ui
