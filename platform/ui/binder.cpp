#include "platform/ui/binder.h"

#include "platform/ui/messages.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTimer>

namespace ui {

namespace {

// Empty text in a text control means "no value", so a cleared required field
// is caught by the required-field check.
QVariant textValue(const QString& s) { return s.isEmpty() ? QVariant() : QVariant(s); }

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
    try {
        return db::Dataset::convertTo(db::FieldType::Date, text(), {}).toDate();
    } catch (const db::Error&) {
        return {};
    }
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
    connect(source, &db::DataSource::dataChanged, this, [this](const QString& f) {
        if (!writing_ && (f.isEmpty() || f.compare(field_, Qt::CaseInsensitive) == 0))
            load();
    });
    connect(source, &db::DataSource::stateChanged, this, [this] {
        if (!writing_)
            setControlReadOnly(isReadOnly());
    });
}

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

void FieldBinding::load()
{
    db::Dataset* ds = dataset();
    const int f = ds && ds->isOpen() ? ds->fieldIndex(field_) : -1;
    loading_ = true;
    display(f >= 0 ? ds->value(f) : QVariant(), f >= 0 ? ds->column(f).type : db::FieldType::Unknown);
    setControlReadOnly(isReadOnly());
    loading_ = false;
    dirty_ = false;
}

bool FieldBinding::store() { return startEdit() && write(true); }

void FieldBinding::edited(bool tryWrite)
{
    if (loading_)
        return;
    dirty_ = true;
    if (startEdit() && tryWrite)
        write(false);
}

void FieldBinding::chosen()
{
    if (loading_)
        return;
    dirty_ = true;
    if (startEdit())
        write(true);
}

void FieldBinding::finished()
{
    if (loading_ || writing_ || !dirty_)
        return;
    if (startEdit())
        write(true);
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
            // half typed: finished() tells the user if it stays so
        }
    }
    writing_ = false;
    if (ok)
        dirty_ = false;
    else if (showErrors)
        refocus();
    return ok;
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
        // A box blanked to type a new date anew is not yet a request to clear the field.
        connect(e, &QLineEdit::textEdited, this, [this] { edited(!e_->isBlank()); });
        connect(e, &QLineEdit::editingFinished, this, [this] { finished(); });
    }

protected:
    void display(const QVariant& v, db::FieldType) override { e_->setDate(v.toDate()); }
    // The dataset converts the text and names the field when it is no date.
    QVariant value() const override { return e_->isBlank() ? QVariant() : QVariant(e_->text()); }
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
        c_->setCurrentIndex(c_->findText(s));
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

void Binder::storeFocused()
{
    if (QWidget* f = QApplication::focusWidget())
        if (FieldBinding* b = bindingOf(f))
            b->store();
}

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
