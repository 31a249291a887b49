#pragma once
// Small pieces the per-object record windows share: a validator that turns
// what is typed into capitals, a row of buttons, and a dialog that asks its
// logic before it closes (however it is closed).
#include "platform/ui/teardown.h"
#include <QDialog>
#include <QString>
#include <QValidator>
#include <functional>

class QBoxLayout;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QWidget;

namespace objects {

// Typed letters become capitals.
class UpperCaseValidator : public QValidator {
public:
    explicit UpperCaseValidator(QObject* parent = nullptr) : QValidator(parent) {}
    State validate(QString& input, int&) const override
    {
        input = input.toUpper();
        return Acceptable;
    }
};
void upperCaseInput(QLineEdit* edit);

// A dialog whose closing (close box, Esc, "Выход") runs mayClose first; a
// false answer or a failure (reported) keeps it open.
class RecordDialog : public QDialog {
    Q_OBJECT
public:
    explicit RecordDialog(QWidget* parent = nullptr);
    ~RecordDialog() override { ui::silenceChildren(this); }
    // Closes the window through the same check.
    void closeWindow();
    // Closes the window without asking (after the last row was deleted).
    void closeNow();
    // Whether the window has been closed (by either way) since it was last shown.
    bool wasClosed() const { return closed_; }
    // The close box and Esc.
    void reject() override;

protected:
    virtual bool mayClose() = 0;
    // A window kept and shown again closes again the same way.
    void showEvent(QShowEvent* e) override;

private:
    bool closed_ = false;
};

// A push button wired to a guarded handler.
QPushButton* actionButton(const QString& name, const QString& text, QWidget* parent,
                          const std::function<void()>& handler);

// The row under a record list: add and delete on the left, "Выход" (which
// closes the dialog through its check) on the right. Added to layout.
struct RecordButtons {
    QPushButton* add;
    QPushButton* remove;
    QPushButton* exit;
};
RecordButtons recordButtonRow(RecordDialog* dialog, QBoxLayout* layout, const std::function<void()>& onAdd,
                              const std::function<void()>& onDelete);

} // namespace objects
