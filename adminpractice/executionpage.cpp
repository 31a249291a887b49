/*
 * Builds the page for paying and enforcing a fine, binds its fields to the case row and shows what
 * ExecutionLogic decides. A change of case enters through reset(), a choice in the box through
 * kindChosen(); both apply a kind and pass the resulting view to show(). Payments take another
 * path: each amount edit refreshes the remainder while typing, and its binding's stored callback
 * runs amountLeft() for the overpayment check. The applying_ flag keeps a reset() that arrives
 * during an apply from starting a second one.
 */
#include "adminpractice/executionpage.h"

#include "adminpractice/admcase.h"
#include "adminpractice/amountedit.h"
#include "adminpractice/casedocuments.h"
#include "platform/ui/binder.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "shell/datamodule.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace adminpractice {

namespace {

ui::DateEdit* dateBox(const QString& name, QWidget* parent)
{
    return ui::dateEdit(name, parent);
}

// The three arrays run in parallel: index i names the amount, number and date columns of one
// payment. A change of order in one must be made in the others.
const char* const kSums[3] = {"SUM_PL_1", "SUM_PL_2", "SUM_PL_3"};
const char* const kNumbers[3] = {"N_PLAT", "N_PLAT_2", "N_PLAT_3"};
const char* const kDates[3] = {"DAT_ISP", "DAT_PLAT_2", "DAT_PLAT_3"};

} // namespace

const QStringList& executorTexts()
{
    static const QStringList texts{
        QStringLiteral("не исполн."),  QStringLiteral("квитанция"),   QStringLiteral("суд.пристав"),
        QStringLiteral("отмен.ГПН"),   QStringLiteral("отмен.судом"), QStringLiteral("отм/жалоба"),
        QStringLiteral("отм/прокур."), QStringLiteral("судебн.орган")};
    return texts;
}

ExecutionPage::ExecutionPage(AdmCaseLogic& card, QWidget* parent) : QWidget(parent), card_(card), logic_(card)
{
    setObjectName(QStringLiteral("PageExecution"));
    db::DataSource* src = &card.dm().src(QStringLiteral("DS_OB_ADMPR"));
    auto* root = new QVBoxLayout(this);

    GroupControl = new QGroupBox(QStringLiteral("Контрольная дата исполнения"), this);
    GroupControl->setObjectName(QStringLiteral("GroupExecution"));
    auto* cg = new QGridLayout(GroupControl);
    ComboKind = ui::combo(QStringLiteral("ComboExecKind"), GroupControl, 20);
    ComboKind->addItems(executionKindTexts());
    LabelHint = new QLabel(GroupControl);
    LabelHint->setObjectName(QStringLiteral("LabelExecHint"));
    // As wide as its longest text whatever it shows (the deadline, the
    // request for the handing date or nothing): "Печать ПД" beside it stays put.
    LabelHint->setMinimumWidth(LabelHint->fontMetrics().horizontalAdvance(kHandingDateHint) + 4);
    auto* deadlineLabel = new QLabel(QStringLiteral("Cрок исполнения"), GroupControl);
    deadlineLabel->setObjectName(QStringLiteral("LabelDeadline"));
    DBDateDeferral = dateBox(QStringLiteral("DBDateOP_DAT_V6"), GroupControl);
    DBDateInstalments = dateBox(QStringLiteral("DBDateOP_DAT_V7"), GroupControl);
    BtnPrintPD = ui::button(QStringLiteral("BtnPrintPD2"), QStringLiteral("Печать ПД"), GroupControl);
    BtnPrintPD->setToolTip(QStringLiteral("Распечатать платежный документ на оплату."));
    cg->addWidget(ComboKind, 0, 0);
    cg->addWidget(LabelHint, 0, 1, 1, 2);
    cg->addWidget(deadlineLabel, 1, 0);
    cg->addWidget(DBDateDeferral, 1, 1);
    cg->addWidget(DBDateInstalments, 1, 2);
    cg->addWidget(BtnPrintPD, 0, 3, 2, 1);
    cg->setColumnStretch(4, 1);
    root->addWidget(GroupControl);

    auto* stages = new QGroupBox(QStringLiteral("Этапы исполнения постановления  "), this);
    auto* sg = new QGridLayout(stages);
    sg->addWidget(new QLabel(QStringLiteral("Кем исполнено"), stages), 0, 0);
    DBComboWHO_ISP = ui::combo(QStringLiteral("DBComboWHO_ISP"), stages, 14);
    DBComboWHO_ISP->addItems(executorTexts());
    sg->addWidget(DBComboWHO_ISP, 0, 1);
    sg->addWidget(new QLabel(QStringLiteral("№ плат. документа"), stages), 1, 1);
    sg->addWidget(new QLabel(QStringLiteral("Сумма"), stages), 1, 2);
    sg->addWidget(new QLabel(QStringLiteral("Дата оплаты"), stages), 1, 3);
    GroupInstalments = new QGroupBox(QStringLiteral("Рассроченные платежи"), stages);
    GroupInstalments->setObjectName(QStringLiteral("GroupInstalments"));
    auto* ig = new QGridLayout(GroupInstalments);
    for (int i = 0; i < 3; ++i) {
        // The first payment belongs to the outer group, so it stays visible when GroupInstalments
        // is hidden. The second and third are children of that group and disappear with it.
        QWidget* owner = i == 0 ? static_cast<QWidget*>(stages) : GroupInstalments;
        EditN_PLAT[i] = ui::edit(QStringLiteral("DBEdit") + QString::fromLatin1(kNumbers[i]), owner, kPaymentNumberLength);
        EditN_PLAT[i]->setFixedWidth(160);
        EditSUM_PL[i] = ui::edit(QStringLiteral("DBEdit") + QString::fromLatin1(kSums[i]), owner);
        EditSUM_PL[i]->setFixedWidth(100);
        ui::DateEdit* paid = dateBox(QStringLiteral("DBDate") + QString::fromLatin1(kDates[i]), owner);
        ui::Binder::bind(EditN_PLAT[i], src, QString::fromLatin1(kNumbers[i]));
        ui::Binder::bind(paid, src, QString::fromLatin1(kDates[i]));
        // Amounts use their own binding in place of ui::Binder. The pointer is kept so that
        // amountLeft() can load the edit again after a payment was emptied.
        amounts_[i] = AmountBinding::bind(EditSUM_PL[i], src, QString::fromLatin1(kSums[i]));
        const QString field = QString::fromLatin1(kSums[i]);
        // The column name is captured by value because the local ends with each pass of the loop.
        // It tells ClearDBText() which payment to empty when the sum is over the fine.
        amounts_[i]->stored = [this, field] { ui::runGuarded([&] { amountLeft(field); }); };
        // Runs on each change of the text, so the remainder follows the typing before anything is
        // stored.
        connect(EditSUM_PL[i], &QLineEdit::textChanged, this, [this] { showRemainder(); });
        const QString caption = i == 0 ? QStringLiteral("Оплата :") : QStringLiteral("%1-й платеж :").arg(i + 1);
        if (i == 0) {
            sg->addWidget(new QLabel(caption, stages), 2, 0);
            sg->addWidget(EditN_PLAT[i], 2, 1);
            sg->addWidget(EditSUM_PL[i], 2, 2);
            sg->addWidget(paid, 2, 3);
        } else {
            // Payments two and three (i = 1 and 2) take grid rows 0 and 1, which leaves row 2 for
            // the remainder.
            ig->addWidget(new QLabel(caption, GroupInstalments), i - 1, 0);
            ig->addWidget(EditN_PLAT[i], i - 1, 1);
            ig->addWidget(EditSUM_PL[i], i - 1, 2);
            ig->addWidget(paid, i - 1, 3);
        }
    }
    ig->addWidget(new QLabel(QStringLiteral("Остаток"), GroupInstalments), 2, 0);
    EditRemainder = ui::edit(QStringLiteral("EditRemainder"), GroupInstalments);
    // The remainder is calculated and bound to no column, so it can't be typed over.
    EditRemainder->setReadOnly(true);
    EditRemainder->setFixedWidth(100);
    ig->addWidget(EditRemainder, 2, 2);
    sg->addWidget(GroupInstalments, 3, 0, 1, 4);
    sg->setColumnStretch(4, 1);
    root->addWidget(stages);

    auto* bottom = new QHBoxLayout;
    BtnNotice = ui::button(QStringLiteral("BtnNotice"), QStringLiteral("Уведомление субъекту ДАП"), this);
    bottom->addWidget(BtnNotice);
    bottom->addWidget(new QLabel(QStringLiteral("№ исх."), this));
    auto* nIsh = ui::edit(QStringLiteral("DBEditN_ISH"), this);
    nIsh->setFixedWidth(70);
    bottom->addWidget(nIsh);
    BtnBailiffs = ui::button(QStringLiteral("BtnNoticeSP"), QStringLiteral("Печать извещения СП"), this);
    bottom->addWidget(BtnBailiffs);
    bottom->addWidget(new QLabel(QStringLiteral("Дата передачи в ССП"), this));
    DBDateDAT_PRINUD = dateBox(QStringLiteral("DBDateDAT_PRINUD"), this);
    bottom->addWidget(DBDateDAT_PRINUD);
    bottom->addStretch(1);
    root->addLayout(bottom);
    root->addStretch(1);
    // What one kind of execution shows keeps its place under the others: the
    // notice buttons stay where they are whichever case is chosen.
    ui::keepPlaceWhenHidden({ComboKind, LabelHint, DBDateDeferral, DBDateInstalments, GroupInstalments});

    ui::Binder::bind(DBDateDeferral, src, QStringLiteral("OP_DAT_V6"));
    ui::Binder::bind(DBDateInstalments, src, QStringLiteral("OP_DAT_V7"));
    ui::Binder::bind(DBComboWHO_ISP, src, QStringLiteral("WHO_ISP"));
    ui::Binder::bind(nIsh, src, QStringLiteral("N_ISH"));
    ui::Binder::bind(DBDateDAT_PRINUD, src, QStringLiteral("DAT_PRINUD"));

    // activated is emitted for a user's choice only, not for setCurrentIndex(). With
    // currentIndexChanged, show() would set the box and thereby apply the kind a second time.
    connect(ComboKind, &QComboBox::activated, this, [this](int i) { ui::runGuarded([&] { kindChosen(i); }); });
    connect(BtnPrintPD, &QPushButton::clicked, this,
            [this] { ui::runGuarded([&] { printPaymentDocument(card_); }); });
    connect(BtnNotice, &QPushButton::clicked, this, [this] { ui::runGuarded([&] { print_allblanc(card_, 61, false); }); });
    connect(BtnBailiffs, &QPushButton::clicked, this, [this] { ui::runGuarded([&] { bailiffNoticeClick(); }); });
    // An empty field name is taken as a change beyond a single column. Of the single columns only
    // the fine matters here, because the payments are read from their edits and those report
    // through textChanged.
    connect(src, &db::DataSource::dataChanged, this, [this](const QString& field) {
        if (field.isEmpty() || field.compare(QLatin1String("SUMMA"), Qt::CaseInsensitive) == 0)
            showRemainder();
    });
}

// The kind's value serves directly as the box index, so the enum and executionKindTexts() must
// keep the same order. The remainder is worked out afresh from the edits; v.remainder, which comes
// from stored values, is not used.
void ExecutionPage::show(const ExecutionView& v)
{
    ComboKind->setCurrentIndex(static_cast<int>(v.kind));
    LabelHint->setText(v.hint);
    DBDateDeferral->setVisible(v.deadlineShown && v.kind == ExecutionKind::Deferral);
    DBDateInstalments->setVisible(v.deadlineShown && v.kind == ExecutionKind::Instalments);
    GroupInstalments->setVisible(v.instalmentsShown);
    showRemainder();
}

// The kind-specific fields are hidden before the flag is tested. A nested call therefore only
// hides them, and the outer call's show() then brings back those its kind needs.
void ExecutionPage::reset()
{
    GroupInstalments->setVisible(false);
    DBDateDeferral->setVisible(false);
    DBDateInstalments->setVisible(false);
    if (applying_)
        return;
    // apply() may post the row, and a reaction to that post can lead back here. The flag must be
    // set before the call to stop the recursion.
    applying_ = true;
    const ExecutionKind kind = logic_.reset();
    ui::runGuarded([&] { show(logic_.apply(kind)); });
    applying_ = false;
}

void ExecutionPage::kindChosen(int index)
{
    applying_ = true;
    // The index is clamped to the three kinds before the cast: -1, the value for no selection,
    // becomes 0, the voluntary payment.
    show(logic_.apply(static_cast<ExecutionKind>(qBound(0, index, 2))));
    applying_ = false;
}

// When a payment was emptied, all the amount edits are loaded again so that their texts match the
// row. This has to come before showRemainder(), which reads those texts and would otherwise still
// subtract the refused amount.
void ExecutionPage::amountLeft(const QString& field)
{
    if (logic_.ClearDBText(field))
        for (AmountBinding* a : amounts_)
            a->load();
    showRemainder();
}

// Takes the fine from the row but the payments from the edits, so amounts not yet stored count
// too: fine 2000 with "500" and "700" typed shows 800. Without a current row the field is emptied,
// so no remainder of an earlier case is left standing.
void ExecutionPage::showRemainder()
{
    db::Dataset& c = card_.cases();
    if (!c.isOpen() || c.isEmpty() || c.recNo() < 0) {
        EditRemainder->clear();
        return;
    }
    EditRemainder->setText(remainderText(c.field(QStringLiteral("SUMMA")).asDecimal(), EditSUM_PL[0]->text(),
                                         EditSUM_PL[1]->text(), EditSUM_PL[2]->text()));
}

// The focused field is stored first, so a transfer date just typed is in the row when
// prepareBailiffNotice() looks for it; otherwise the date would seem empty and be derived from the
// handing date. Printing follows only when a date is there.
void ExecutionPage::bailiffNoticeClick()
{
    if (!ui::Binder::storeFocused())
        return;
    if (logic_.prepareBailiffNotice())
        print_allblanc(card_, 31, false);
}

} // namespace adminpractice
