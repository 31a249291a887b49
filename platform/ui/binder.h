#pragma once
// Field bindings: edit controls that show a field of a data source's current
// row and write what the user types back into it. Typing starts an edit of the
// dataset; the dataset moving or refreshing refreshes the controls. A text
// field takes what is typed at once, as long as its column can hold it. A
// field whose value is parsed (a date, a number, an amount, a time) takes it
// only when the user leaves the control (Enter, Tab, a click elsewhere) or a
// button acts (storeFocused), and only when the text is a whole value.
// Whatever the column cannot hold (a text longer than its VARCHAR or with
// characters outside windows-1251, the code page the databases store, a
// number outside what the column stores, no number, no date) is refused when
// the control is left: the user is told, naming the field by its caption on
// the window, the field keeps the value it had before the typing, the control
// keeps the typed text and the focus, and the buttons of the window do
// nothing until the text is mended or Esc brings the field's value back. A
// blank control clears its field, unless the field is required.
// Controls over a closed or read-only dataset, a calculated field or a
// binding marked read-only are read-only.
//
// Leaving a control is the user's act on a window that is up: a control
// whose window is being hidden or torn down (its own class already destroyed)
// is not left, so nothing a field or its window does on leaving it (the
// control's editingFinished, the binding's writing and checking) runs then;
// the same holds for every box the user types into, bound or not. What was
// typed is finished before: the user's closing of a window (its close
// button, the window manager's close, Esc) leaves the box being typed in
// first, and a box that refuses keeps the window open (Binder::mayAct).
//
// A binding is a child object of its control and dies with it, so the
// bindings of a form are found by walking the form's children.
#include "platform/db/dataset.h"

#include <QColor>
#include <QLineEdit>
#include <QPointer>
#include <functional>
#include <optional>
#include <typeinfo>

class QCheckBox;
class QComboBox;
class QPlainTextEdit;
class QTextEdit;

namespace ui {

// A date box that may be blank: dd.MM.yyyy typed over a mask.
class DateEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit DateEdit(QWidget* parent = nullptr);
    bool isBlank() const;
    // Invalid when blank or not a real date written day.month.year in full.
    QDate date() const;
    // An invalid date blanks the box.
    void setDate(const QDate& d);
};

class FieldBinding : public QObject {
    Q_OBJECT
public:
    QWidget* control() const { return control_; }
    db::DataSource* dataSource() const { return source_; }
    db::Dataset* dataset() const;
    const QString& fieldName() const { return field_; }

    // Read-only whatever the dataset allows.
    void setReadOnly(bool readOnly);
    bool isReadOnly() const;

    // The field's name for the user: set here, or else the text of the label
    // that names the control on the window (its buddy, or the label before
    // it in its layout), without the closing colon.
    void setCaption(const QString& caption) { caption_ = caption; }
    QString caption() const;
    // A required field refuses a blank control. Required when set here, when
    // the column may not be null, or when the rule installed by
    // Binder::setRequiredRule says so.
    void setRequired(bool required) { required_ = required; }
    bool isRequired() const;
    // Whether the field's value is parsed from the text (dates, numbers,
    // amounts, times): such a field is written when the control is left.
    virtual bool parsed() const;
    // Typed text not yet in the field.
    bool isDirty() const { return dirty_; }
    // Typed text refused (the user was told) and not mended since.
    bool isRefused() const { return refused_; }

    ~FieldBinding() override;

    // Shows the field's current value (typed text not yet written is dropped).
    void load();
    // Writes typed text into the field now (starting an edit), as leaving the
    // control does; nothing to write is success. A text that is no value of
    // the field is reported and false returned.
    bool store();

protected:
    FieldBinding(QWidget* control, db::DataSource* source, const QString& field);
    virtual void display(const QVariant& value, db::FieldType type) = 0;
    virtual QVariant value() const = 0;
    virtual void setControlReadOnly(bool readOnly) = 0;
    // The typed text when the control itself can tell it is no value (a date
    // box holding no real date); nothing otherwise.
    virtual std::optional<QString> malformed() const { return std::nullopt; }
    // Whether the control is left only by losing the focus (a memo): it has
    // no editingFinished of its own.
    virtual bool leftByFocus() const { return false; }
    // For subclasses: the user is typing. The edit starts; a text field is
    // written at once, a parsed one waits for finished().
    void edited();
    // For subclasses: the user chose a value (a click, a list item): written at once, errors shown.
    void chosen();
    // For subclasses: the user left the control or pressed Enter.
    void finished();
    bool loading() const { return loading_; }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    db::FieldType fieldType() const;
    const db::Column* column() const;
    // What is wrong with the control's value for the field; nothing when it fits.
    std::optional<QString> problem() const;
    // What of the value the column cannot hold (a blank always fits).
    std::optional<QString> unfit(const QVariant& v) const;
    // The field's value from before the typing back in the row.
    void putBack();
    // Whether the control's window is being hidden or torn down.
    bool windowGoing() const;
    bool commit();
    bool startEdit();
    bool write(bool showErrors);
    void setRefused(bool refused);
    void refocus();

    QWidget* control_;
    QPointer<db::DataSource> source_;
    QString field_;
    QString caption_;
    bool forcedReadOnly_ = false;
    bool required_ = false;
    bool loading_ = false;
    bool writing_ = false;
    bool dirty_ = false;
    bool refused_ = false;
    // Typing into the control since it was last loaded or left, and the
    // field's value when it began.
    bool typing_ = false;
    QVariant before_;
    // The window the control had the focus in, and its class then.
    const QWidget* focusWindow_ = nullptr;
    const std::type_info* focusWindowClass_ = nullptr;

    friend class Binder;
};

class Binder {
public:
    static FieldBinding* bind(QLineEdit* edit, db::DataSource* source, const QString& field);
    static FieldBinding* bind(DateEdit* edit, db::DataSource* source, const QString& field);
    static FieldBinding* bind(QPlainTextEdit* memo, db::DataSource* source, const QString& field);
    static FieldBinding* bind(QTextEdit* memo, db::DataSource* source, const QString& field);
    // Text values: the combo's items (editable or not) are the choices.
    static FieldBinding* bind(QComboBox* combo, db::DataSource* source, const QString& field);
    // "Y"/"N" flags; an empty value counts as "N".
    static FieldBinding* bind(QCheckBox* box, db::DataSource* source, const QString& field);
    // A key field chosen by the display text of a list: the combo shows
    // listDisplayField of the list row whose listKeyField equals keyField, and
    // writes that key. The list dataset is read, never moved.
    static FieldBinding* bindLookup(QComboBox* combo, db::DataSource* source, const QString& keyField,
                                    db::Dataset* list, const QString& listKeyField, const QString& listDisplayField);

    // The binding of a control, or null.
    static FieldBinding* bindingOf(const QWidget* control);
    // Finishes the box being typed in (the focused control), as leaving it
    // would: a box typed into since it last showed a value or was finished
    // is left, so that whatever it and its window do on leaving runs (a
    // field binding writes its field; a box that is no field binding's, an
    // amount or a number the window checks, runs the window's handler); a
    // bound control's value is handed to its field. Buttons call it before
    // acting, and act only when it returns true. False while a control of
    // the active window holds a refused text (it gets the focus back), or
    // when the box refuses what was typed now: a box that refuses keeps the
    // focus (takes it back), and the user is told.
    static bool storeFocused();
    // The same for the window of a control that is about to act. Every press
    // of a button, by mouse, key or shortcut, and every closing of a window
    // by the user (its close button, the window manager's close, Esc that
    // reaches a dialog) goes through it before the window does anything:
    // while it returns false the press or the closing is dropped and the
    // window stays open. leave false: the act takes the focus itself
    // (a click on a button that takes it), which leaves the box; only the
    // field's binding is handed its value here.
    static bool mayAct(const QWidget* actor, bool leave = true);
    // Puts every press and closing of the application under mayAct from now
    // on (the first binding made does it too): the program's start calls it.
    static void guardWindows();
    // Which fields are required beyond the bindings' own marks (the required
    // fields of the record forms); an empty rule removes it.
    using RequiredRule = std::function<bool(const db::Dataset& ds, const QString& field)>;
    static void setRequiredRule(RequiredRule rule);
    // Bindings of the controls inside form.
    static QList<FieldBinding*> bindingsIn(const QWidget* form);
    // Controls inside form that show the field of the dataset (names compare case-insensitively).
    static QList<QWidget*> controlsFor(const QWidget* form, const db::Dataset* ds, const QString& field);

private:
    static bool refusedIn(const QWidget* window);
    static bool leaveTyping(QWidget* control);
};

// Colours a control's background (the required-field marking); the control's
// own palette is kept and restoreColour brings it back.
void setColour(QWidget* control, const QColor& colour);
void restoreColour(QWidget* control);

} // namespace ui
