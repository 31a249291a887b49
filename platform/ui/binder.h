#pragma once
// Field bindings: edit controls that show a field of a data source's current
// row and write what the user types back into it. Typing starts an edit of the
// dataset; the dataset moving or refreshing refreshes the controls. A value
// that does not convert to the field's type is reported through ui::messages()
// when the user leaves the control (Enter or focus out), and the control gets
// the focus back. Controls over a closed or read-only dataset, a calculated
// field or a binding marked read-only are read-only.
//
// A binding is a child object of its control and dies with it, so the
// bindings of a form are found by walking the form's children.
#include "platform/db/dataset.h"

#include <QColor>
#include <QLineEdit>
#include <QPointer>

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
    // Invalid when blank or not a real date.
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

    // Shows the field's current value.
    void load();
    // Writes the control's value into the field now (starting an edit); shows
    // a conversion error and returns false when the value does not fit.
    bool store();

protected:
    FieldBinding(QWidget* control, db::DataSource* source, const QString& field);
    virtual void display(const QVariant& value, db::FieldType type) = 0;
    virtual QVariant value() const = 0;
    virtual void setControlReadOnly(bool readOnly) = 0;
    // For subclasses: the user is typing. The edit starts; with tryWrite the
    // value is written when it converts, otherwise (a date half typed) it
    // waits for finished().
    void edited(bool tryWrite = true);
    // For subclasses: the user chose a value (a click, a list item): written at once, errors shown.
    void chosen();
    // For subclasses: the user left the control or pressed Enter.
    void finished();
    bool loading() const { return loading_; }

private:
    bool startEdit();
    bool write(bool showErrors);
    void refocus();

    QWidget* control_;
    QPointer<db::DataSource> source_;
    QString field_;
    bool forcedReadOnly_ = false;
    bool loading_ = false;
    bool writing_ = false;
    bool dirty_ = false;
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
    // Hands the value of the control being edited (the focused one, when it is
    // bound) to its field, as leaving it would: buttons call it before acting.
    static void storeFocused();
    // Bindings of the controls inside form.
    static QList<FieldBinding*> bindingsIn(const QWidget* form);
    // Controls inside form that show the field of the dataset (names compare case-insensitively).
    static QList<QWidget*> controlsFor(const QWidget* form, const db::Dataset* ds, const QString& field);
};

// Colours a control's background (the required-field marking); the control's
// own palette is kept and restoreColour brings it back.
void setColour(QWidget* control, const QColor& colour);
void restoreColour(QWidget* control);

} // namespace ui
