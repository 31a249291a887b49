/*
 * Shows one person's identity document from a dataset row and writes changes back to it. The group
 * reads the kind, series and number, arranges the boxes for the kind, and shows asterisks for
 * series and number until its button opens them. Opening puts the unmasked texts into the boxes;
 * saving masks them and stores them in the row, which stays in edit because nothing here posts it.
 * While open_ is set, load() leaves the typed texts of a current row alone; while it is clear,
 * load() fills the boxes with asterisks, so the boxes are stored only when open. Date and issuer
 * go through ui::Binder instead.
 */
#include "adminpractice/identitydoc.h"

#include "documents/doc_masking.h"
#include "platform/ui/binder.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace adminpractice {

namespace {

const QColor kClosedColour(0xE0, 0xE0, 0xE0);

// A null dataset counts as having no row; that test comes first because the others go through the
// pointer.
bool onRow(const db::Dataset* d) { return d && d->isOpen() && !d->isEmpty() && d->recNo() >= 0; }

void colour(QLineEdit* e, bool open)
{
    QPalette p = e->palette();
    // The open colour comes from the application palette, so the box's earlier colour need not be
    // remembered.
    p.setColor(QPalette::Base, open ? QApplication::palette().color(QPalette::Base) : kClosedColour);
    e->setPalette(p);
}

} // namespace

// The code is kept as the combo's item data and load() looks it up there, so reordering entries
// changes only the display. Changing a code would leave rows that store the old one without an
// entry.
const QList<QPair<int, QString>>& identityKinds()
{
    static const QList<QPair<int, QString>> kinds{{13, QStringLiteral("Страховое свидетельство ГПС (СНИЛС)")},
                                                  {1, QStringLiteral("Паспорт гражданина РФ")},
                                                  {16, QStringLiteral("Удостоверение личности")},
                                                  {17, QStringLiteral("Водительское удостоверение")},
                                                  {15, QStringLiteral("Отсутсвует")}};
    return kinds;
}

std::optional<IdentityLayout> identityLayout(const QVariant& kind)
{
    // Blank text has to stop here: toInt() would make it 0, and the series layout would be applied
    // instead of leaving the form as it is.
    if (!kind.isValid() || kind.isNull() || kind.toString().trimmed().isEmpty())
        return std::nullopt;
    // Kind 1 keeps the defaults, number box shown and width 89, so switching from 13 back to 1
    // undoes both the hiding and the width of 273.
    IdentityLayout l;
    if (kind.toInt() == kInsuranceNumber) {
        l.numberShown = false;
        l.seriesCaption = QStringLiteral("Номер :");
        l.seriesWidth = 273;
    } else {
        l.seriesCaption = QStringLiteral("Серия :");
    }
    return l;
}

// Widgets are found by object name at any depth. A missing one is skipped without notice, so
// renaming a widget silently drops its part of the layout.
void Vid_doc(QWidget* form)
{
    if (!form)
        return;
    auto* kind = form->findChild<QComboBox*>(QStringLiteral("RxDBComboBox1"));
    // Index -1 stands for a null kind and also for a stored code that is not in the list; both
    // keep the current layout.
    if (!kind || kind->currentIndex() < 0)
        return;
    const std::optional<IdentityLayout> l = identityLayout(kind->currentData());
    if (!l)
        return;
    if (auto* w = form->findChild<QWidget*>(QStringLiteral("Edit2")))
        w->setVisible(l->numberShown);
    if (auto* w = form->findChild<QWidget*>(QStringLiteral("labelNumber")))
        w->setVisible(l->numberShown);
    if (auto* w = form->findChild<QLabel*>(QStringLiteral("LabelSeriy")))
        w->setText(l->seriesCaption);
    if (auto* w = form->findChild<QWidget*>(QStringLiteral("edit1")))
        w->setFixedWidth(l->seriesWidth);
}

void Vid_doc(const QString& formName)
{
    // The first visible match is laid out and the search ends; hidden windows of the same name are
    // passed over.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == formName && w->isVisible()) {
            Vid_doc(w);
            return;
        }
}

// ---------------------------------------------------------------- the stored values

IdentityDocLogic::IdentityDocLogic(db::Dataset& row, const QString& seriesField, const QString& numberField)
    : row_(row), series_(seriesField), number_(numberField)
{
}

QString IdentityDocLogic::unmask(const QString& field) const
{
    // A missing row or field reads as empty text, which load() then shows as no asterisks.
    if (!onRow(&row_) || !row_.hasField(field))
        return QString();
    return docs::UnmaskDocumentField(row_.field(field).asString());
}

QString IdentityDocLogic::series() const { return unmask(series_); }
QString IdentityDocLogic::number() const { return unmask(number_); }

bool IdentityDocLogic::save(const QString& series, const QString& number)
{
    if (!onRow(&row_))
        return false;
    QString error;
    // The result has three cases: a null value for empty text, which clears the field; the masked
    // text; or std::nullopt when masking gave nothing for a text that was not empty.
    auto mask = [&](const QString& text) -> std::optional<QVariant> {
        if (text.isEmpty())
            return QVariant();
        const QString stored = docs::MaskDocumentField(text, &error);
        if (stored.isEmpty())
            return std::nullopt;
        return QVariant(stored);
    };
    const std::optional<QVariant> s = mask(series);
    // Both texts are masked before the row is touched, so a refusal leaves both fields and the
    // edit state unchanged. The number is not tried after a failed series, which keeps the series'
    // message in error.
    const std::optional<QVariant> n = s ? mask(number) : std::nullopt;
    if (!s || !n) {
        ui::messages().spravka(error);
        return false;
    }
    if (!row_.editing())
        row_.edit();
    row_.field(series_) = *s;
    row_.field(number_) = *n;
    return true;
}

// ---------------------------------------------------------------- the group

IdentityGroup::IdentityGroup(db::DataSource* source, const QString& prefix, QWidget* parent)
    : QGroupBox(QStringLiteral("Идентификация ФЛ"), parent),
      source_(source),
      kindField_(prefix + QStringLiteral("VID_DOC")),
      seriesField_(prefix + QStringLiteral("SERIAY_DOC")),
      numberField_(prefix + QStringLiteral("NOM_DOC"))
{
    setObjectName(QStringLiteral("GroupIdentity"));
    auto* g = new QGridLayout(this);
    g->addWidget(new QLabel(QStringLiteral("Вид документа :"), this), 0, 0);
    RxDBComboBox1 = ui::combo(QStringLiteral("RxDBComboBox1"), this, 30);
    for (const auto& k : identityKinds())
        RxDBComboBox1->addItem(k.second, k.first);
    g->addWidget(RxDBComboBox1, 0, 1, 1, 3);
    LabelSeriy = new QLabel(QStringLiteral("Серия :"), this);
    LabelSeriy->setObjectName(QStringLiteral("LabelSeriy"));
    edit1 = ui::edit(QStringLiteral("edit1"), this, docs::kHiddenValueMaxLength);
    edit1->setFixedWidth(89);
    labelNumber = new QLabel(QStringLiteral("Номер :"), this);
    labelNumber->setObjectName(QStringLiteral("labelNumber"));
    Edit2 = ui::edit(QStringLiteral("Edit2"), this, docs::kHiddenValueMaxLength);
    Edit2->setFixedWidth(150);
    g->addWidget(LabelSeriy, 1, 0);
    g->addWidget(edit1, 1, 1);
    g->addWidget(labelNumber, 1, 2);
    g->addWidget(Edit2, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Дата выдачи :"), this), 2, 0);
    // The prefix goes into object names as well as field names: PRED_ gives
    // DBDatePRED_DAT_VIDACHI.
    DateIssued = ui::dateEdit(QStringLiteral("DBDate") + prefix + QStringLiteral("DAT_VIDACHI"), this);
    g->addWidget(DateIssued, 2, 1);
    BtnChange = ui::button(QStringLiteral("BtnChangeIdentity"), QStringLiteral("Изменить"), this);
    g->addWidget(BtnChange, 2, 3, Qt::AlignRight);
    g->addWidget(new QLabel(QStringLiteral("Кем выдан :"), this), 3, 0);
    EditIssuer = ui::edit(QStringLiteral("DBEdit") + prefix + QStringLiteral("KEM_VIDAN"), this, 200);
    g->addWidget(EditIssuer, 3, 1, 1, 3);
    g->setColumnStretch(3, 1);

    ui::Binder::bind(DateIssued, source, prefix + QStringLiteral("DAT_VIDACHI"));
    ui::Binder::bind(EditIssuer, source, prefix + QStringLiteral("KEM_VIDAN"));
    // activated comes only from the user's choice, so the setCurrentIndex() calls in load() do not
    // write the kind back to the row.
    connect(RxDBComboBox1, &QComboBox::activated, this, [this](int i) { ui::runGuarded([&] { kindChosen(i); }); });
    connect(BtnChange, &QPushButton::clicked, this, [this] { ui::runGuarded([&] { toggle(); }); });
    // An empty field name reloads everything. Changes of date and issuer are not handled here, as
    // the binder shows them.
    connect(source, &db::DataSource::dataChanged, this, [this](const QString& f) {
        if (f.isEmpty() || f.compare(seriesField_, Qt::CaseInsensitive) == 0 ||
            f.compare(numberField_, Qt::CaseInsensitive) == 0 || f.compare(kindField_, Qt::CaseInsensitive) == 0)
            load();
    });
    setOpen(false);
    load();
}

void IdentityGroup::load()
{
    db::Dataset* ds = source_ ? source_->dataset() : nullptr;
    if (!onRow(ds)) {
        RxDBComboBox1->setCurrentIndex(-1);
        edit1->clear();
        Edit2->clear();
        return;
    }
    // findData() gives -1 for an unlisted code, so the combo is then blank.
    RxDBComboBox1->setCurrentIndex(ds->field(kindField_).isNull() ? -1
                                                                  : RxDBComboBox1->findData(ds->field(kindField_).asInt()));
    Vid_doc(window());
    // Without this return, a change of kind while the boxes are open would replace the typed texts
    // with asterisks.
    if (open_)
        return;
    IdentityDocLogic l(*ds, seriesField_, numberField_);
    // One asterisk per unmasked character: a series of four characters shows as ****.
    edit1->setText(QString(l.series().size(), QLatin1Char('*')));
    Edit2->setText(QString(l.number().size(), QLatin1Char('*')));
}

void IdentityGroup::setOpen(bool open)
{
    open_ = open;
    for (QWidget* w : {static_cast<QWidget*>(edit1), static_cast<QWidget*>(Edit2), static_cast<QWidget*>(RxDBComboBox1),
                       static_cast<QWidget*>(DateIssued), static_cast<QWidget*>(EditIssuer)})
        w->setEnabled(open);
    colour(edit1, open);
    colour(Edit2, open);
    // The echo mode hides only the display, so the bound issuer text stays real, whereas closed
    // series and number boxes hold actual asterisks.
    EditIssuer->setEchoMode(open ? QLineEdit::Normal : QLineEdit::Password);
    BtnChange->setText(open ? QStringLiteral("Сохранить") : QStringLiteral("Изменить"));
}

void IdentityGroup::toggle()
{
    db::Dataset* ds = source_ ? source_->dataset() : nullptr;
    if (!onRow(ds))
        return;
    IdentityDocLogic l(*ds, seriesField_, numberField_);
    if (!open_) {
        edit1->setText(l.series());
        Edit2->setText(l.number());
        setOpen(true);
        return;
    }
    // On refusal the group stays open with the typed texts, so they can be corrected.
    if (!l.save(edit1->text(), Edit2->text()))
        return;
    // Closing has to come before load(), which skips the boxes while open_ is set.
    setOpen(false);
    load();
}

// False comes only from a refused save, with the group still open. A closed group, or no current
// row, gives true because there is nothing to store.
bool IdentityGroup::storeIfOpen()
{
    if (!open_)
        return true;
    db::Dataset* ds = source_ ? source_->dataset() : nullptr;
    if (!onRow(ds))
        return true;
    IdentityDocLogic l(*ds, seriesField_, numberField_);
    if (!l.save(edit1->text(), Edit2->text()))
        return false;
    setOpen(false);
    return true;
}

void IdentityGroup::kindChosen(int index)
{
    db::Dataset* ds = source_ ? source_->dataset() : nullptr;
    if (!onRow(ds) || index < 0)
        return;
    if (!ds->editing())
        ds->edit();
    // The code is taken by the signal's index, not the combo's current one, which a load() in
    // between could have set back to the stored kind.
    ds->field(kindField_) = RxDBComboBox1->itemData(index);
    Vid_doc(window());
}

} // namespace adminpractice
