/*
 * Ties a line edit to one money field of a data source in both directions. load() copies the field
 * into the box when the source reports a change; leaving the box after typing runs store(), which
 * parses the text and puts the row into edit only when the amount differs. dirty_ links the two:
 * typing sets it, load() and store() clear it. The row is not posted here.
 */
#include "adminpractice/amountedit.h"

#include "adminpractice/casenumbers.h"
#include "adminpractice/execution.h"
#include "platform/db/dataset.h"
#include "platform/ui/messages.h"

#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace adminpractice {

AmountBinding* AmountBinding::bind(QLineEdit* edit, db::DataSource* source, const QString& field)
{
    return new AmountBinding(edit, source, field);
}

AmountBinding::AmountBinding(QLineEdit* edit, db::DataSource* source, const QString& field)
    : QObject(edit), edit_(edit), source_(source), field_(field)
{
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(amountPattern()), edit));
    // An empty name is taken as a change that concerns this field too, so it reloads the box.
    connect(source, &db::DataSource::dataChanged, this, [this](const QString& f) {
        if (f.isEmpty() || f.compare(field_, Qt::CaseInsensitive) == 0)
            load();
    });
    // textEdited fires for the user's typing only, so the setText() in load() does not mark the
    // box as typed in.
    connect(edit, &QLineEdit::textEdited, this, [this] { dirty_ = true; });
    connect(edit, &QLineEdit::editingFinished, this, [this] {
        // Enter and the later loss of focus both emit editingFinished; after a successful store
        // the second one finds dirty_ cleared and does nothing.
        if (!dirty_)
            return;
        const QString text = edit_->text().trimmed();
        bool ok = false;
        if (!text.isEmpty() && !typedAmount(text))
            ui::messages().error(QStringLiteral("Сумма «") + text +
                                 QStringLiteral("» не является числом. Введите сумму (копейки — после запятой) или "
                                                "очистите поле."));
        else
            ui::runGuarded([&] { ok = store(); });
        if (!ok) {
            // Refused: the box keeps the text and the focus.
            edit_->setFocus(Qt::OtherFocusReason);
            return;
        }
        // Also runs when store() found the typed amount equal to the stored one.
        if (stored)
            stored();
    });
    load();
}

void AmountBinding::load()
{
    dirty_ = false;
    db::Dataset* ds = source_ ? source_->dataset() : nullptr;
    if (!ds || !ds->isOpen() || ds->isEmpty() || ds->recNo() < 0 || !ds->hasField(field_)) {
        edit_->clear();
        return;
    }
    const db::Field f = ds->field(field_);
    edit_->setText(f.isNull() ? QString() : amountText(f.asDecimal()));
}

bool AmountBinding::store()
{
    db::Dataset* ds = source_ ? source_->dataset() : nullptr;
    if (!ds || !ds->isOpen() || ds->isEmpty() || ds->recNo() < 0)
        return false;
    const QString text = edit_->text().trimmed();
    const std::optional<db::Decimal> amount = typedAmount(text);
    if (!text.isEmpty() && !amount)
        return false;
    dirty_ = false;
    const QVariant value = amount ? QVariant::fromValue(*amount) : QVariant();
    const db::Field f = ds->field(field_);
    // An empty box matches Null. With 1000 stored, typing 1000 again returns true without putting
    // the row into edit.
    const bool same = amount ? (!f.isNull() && f.asDecimal() == *amount) : f.isNull();
    if (same)
        return true;
    if (!ds->editing())
        ds->edit();
    ds->field(field_) = value;
    return true;
}

} // namespace adminpractice
