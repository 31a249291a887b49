/*
 * Holds the closing protocol and the guarded buttons of the record windows. A close asked for by
 * the user ends in reject(), which runs the subclass's mayClose and sets closed_ only when that
 * succeeds, while closeNow sets closed_ itself and skips the check. Showing the window clears the
 * flag, so one that is kept and reused starts afresh.
 */
#include "objects/recordwidgets.h"

#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"

#include <QBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

namespace objects {

void upperCaseInput(QLineEdit* edit) { edit->setValidator(new UpperCaseValidator(edit)); }

RecordDialog::RecordDialog(QWidget* parent) : QDialog(parent) {}

void RecordDialog::closeWindow() { reject(); }

void RecordDialog::showEvent(QShowEvent* e)
{
    closed_ = false;
    QDialog::showEvent(e);
}

void RecordDialog::closeNow()
{
    // Set before done(), so a reject() that arrives later returns at once and does not run
    // mayClose again.
    closed_ = true;
    done(QDialog::Accepted);
}

// The close box and Esc come here too (QDialog's close event rejects).
void RecordDialog::reject()
{
    if (closed_)
        return;
    // Stays false if mayClose throws, because the assignment is then never reached.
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
    // The handler is copied into the lambda, since the caller's function object may be a temporary
    // gone before the first click.
    QObject::connect(b, &QPushButton::clicked, b, [handler] { ui::runGuarded(handler); });
    return b;
}

RecordButtons recordButtonRow(RecordDialog* dialog, QBoxLayout* layout, const std::function<void()>& onAdd,
                              const std::function<void()>& onDelete)
{
    RecordButtons b;
    b.add = actionButton(QStringLiteral("BtnAdd"), QStringLiteral("Добавить"), dialog, onAdd);
    b.remove = actionButton(QStringLiteral("BtnDelete"), QStringLiteral("Удалить"), dialog, onDelete);
    b.exit = actionButton(QStringLiteral("BtnExit"), QStringLiteral("Выход"), dialog, [dialog] { dialog->closeWindow(); });
    auto* row = new QHBoxLayout;
    row->addWidget(b.add);
    row->addWidget(b.remove);
    row->addStretch(1);
    row->addWidget(b.exit);
    layout->addLayout(row);
    return b;
}

} // namespace objects
