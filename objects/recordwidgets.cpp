#include "objects/recordwidgets.h"

#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"

#include <QLineEdit>
#include <QPushButton>

namespace objects {

void upperCaseInput(QLineEdit* edit) { edit->setValidator(new UpperCaseValidator(edit)); }

RecordDialog::RecordDialog(QWidget* parent) : QDialog(parent) {}

void RecordDialog::closeWindow() { reject(); }

void RecordDialog::closeNow()
{
    closed_ = true;
    done(QDialog::Accepted);
}

// The close box and Esc come here too (QDialog's close event rejects).
void RecordDialog::reject()
{
    if (closed_)
        return;
    bool ok = false;
    ui::runGuarded([&] { ok = mayClose(); });
    if (!ok)
        return;
    closed_ = true;
    QDialog::reject();
}

QPushButton* actionButton(const QString& name, const QString& text, QWidget* parent,
                          const std::function<void()>& handler)
{
    QPushButton* b = ui::button(name, text, parent);
    QObject::connect(b, &QPushButton::clicked, b, [handler] { ui::runGuarded(handler); });
    return b;
}

} // namespace objects
