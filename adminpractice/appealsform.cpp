/*
 * Shows the appeals of a case in a grid, with the current one's fields below it, and lets the user
 * pick the decision from a list or from the article reference. Grid, combos and bound edits work
 * on the one appeals dataset of the card, so a move in the grid changes what the details show and
 * a choice in the details edits the current row. The buttons hand over to AppealsLogic. Closing
 * passes through done(), which refuses while the current appeal cannot be checked and posted. The
 * article reference opens beside the form without blocking it and writes into the same row.
 */
#include "adminpractice/appealsform.h"

#include "adminpractice/admcase.h"
#include "adminpractice/articles.h"
#include "platform/ui/binder.h"
#include "platform/ui/datasetmodel.h"
#include "platform/ui/messages.h"
#include "platform/ui/teardown.h"
#include "platform/ui/widgets.h"
#include "shell/global.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace adminpractice {

namespace {

// An empty text for a code outside the list, so its grid cell stays blank.
QString textOf(const CodeTexts& list, int code)
{
    for (const auto& p : list)
        if (p.first == code)
            return p.second;
    return {};
}

// A list of coded texts over an integer column: shows the stored code's text
// and stores the chosen text's code.
QComboBox* codeCombo(const QString& name, QWidget* parent, db::Dataset* ds, const QString& field, const CodeTexts& list)
{
    QComboBox* c = ui::combo(name, parent, 30);
    // The code travels as the item's data: load() searches by it and the user's choice stores it,
    // so the position in the list does not matter to the database.
    for (const auto& p : list)
        c->addItem(p.second, p.first);
    // VID_GALOB 3 selects index 2, the third text. A code outside the list gives -1 from
    // findData(), which leaves nothing selected; without a row the box is also disabled.
    auto load = [c, ds, field] {
        const bool row = ds->isOpen() && !ds->isEmpty();
        c->setCurrentIndex(row ? c->findData(ds->field(field).asInt()) : -1);
        c->setEnabled(row);
    };
    // The combo is the context object, so these connections end with it while the dataset, which
    // belongs to the card, lives on.
    QObject::connect(ds, &db::Dataset::currentChanged, c, load);
    QObject::connect(ds, &db::Dataset::rowChanged, c, load);
    QObject::connect(ds, &db::Dataset::rowsReset, c, load);
    // activated is emitted for the user's choice only. The setCurrentIndex() in load() therefore
    // does not come back here and put a row into edit merely because it was shown.
    QObject::connect(c, &QComboBox::activated, c, [c, ds, field](int i) {
        ui::runGuarded([&] {
            if (!ds->isOpen() || ds->isEmpty())
                return;
            if (!ds->editing())
                ds->edit();
            ds->field(field) = c->itemData(i);
        });
    });
    load();
    return c;
}

} // namespace

// savedTag_ takes Global.Tag before decisionReference() can change it; the destructor puts it
// back.
TADMGALOB_FORM::TADMGALOB_FORM(AdmCaseLogic& card, QWidget* parent)
    : QDialog(parent), logic_(card), savedTag_(Global.Tag)
{
    setObjectName(QStringLiteral("ADMGALOB_FORM"));
    setWindowTitle(QStringLiteral("Обжалование(протест прокурора)"));
    db::Dataset* a = &logic_.appeals();
    auto* src = new db::DataSource(a, QString(), this);
    auto* root = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    root->addLayout(left, 1);

    DBGrid1 = ui::grid(QStringLiteral("DBGrid1"), this, ui::kCompactGrid);
    auto* model = new ui::DatasetModel(a, DBGrid1);
    model->addColumn(QStringLiteral("DAT"), QStringLiteral("Дата"), 90);
    model->addColumn(QStringLiteral("DAT_RASSM"), QStringLiteral("Дата рассмотрения"), 140);
    ui::GridColumn kind{.field = QStringLiteral("VID_GALOB"), .title = QStringLiteral("Вид жалобы"), .width = 260};
    // The column holds the number; the text is looked up only for display, in the same list that
    // fills ComboKind.
    kind.format = [](const QVariant& v) { return textOf(appealKinds(), v.toInt()); };
    model->addColumn(kind);
    ui::bindTableView(DBGrid1, model);
    DBGrid1->setFixedHeight(120);
    left->addWidget(DBGrid1);

    PanelDetails = new QGroupBox(this);
    PanelDetails->setObjectName(QStringLiteral("PanelDetails"));
    auto* f = new QFormLayout(PanelDetails);
    ComboKind = codeCombo(QStringLiteral("ComboVID_GALOB"), PanelDetails, a, QStringLiteral("VID_GALOB"), appealKinds());
    f->addRow(QStringLiteral("Вид жалобы :"), ComboKind);
    f->addRow(QStringLiteral("Кто подал :"),
              codeCombo(QStringLiteral("ComboWHO_GAL"), PanelDetails, a, QStringLiteral("WHO_GAL"), appellants()));
    auto* memo = new QPlainTextEdit(PanelDetails);
    memo->setObjectName(QStringLiteral("DBMemoMEMO1"));
    memo->setFixedHeight(70);
    ui::Binder::bind(memo, src, QStringLiteral("MEMO1"));
    f->addRow(QStringLiteral("Суть жалобы :"), memo);
    // The column name also makes the widget's name: DAT_RASSM gives DBDateDAT_RASSM.
    auto date = [&](const char* field) {
        auto* e = ui::dateEdit(QStringLiteral("DBDate") + QString::fromLatin1(field), PanelDetails);
        ui::Binder::bind(e, src, QString::fromLatin1(field));
        return e;
    };
    f->addRow(QStringLiteral("Дата рассмотрения :"), date("DAT_RASSM"));
    f->addRow(QStringLiteral("Где рассматривалась :"),
              codeCombo(QStringLiteral("ComboWHERE_GAL"), PanelDetails, a, QStringLiteral("WHERE_GAL"), appealHeardBy()));
    auto* decision = new QHBoxLayout;
    DBLookupCOD_N = ui::combo(QStringLiteral("DBLookupCOD_N"), PanelDetails, 40);
    // Shows NAME from the private decisions list and stores its COD in the appeal's COD_N.
    ui::Binder::bindLookup(DBLookupCOD_N, src, QStringLiteral("COD_N"), &logic_.decisions(), QStringLiteral("COD"),
                           QStringLiteral("NAME"));
    decision->addWidget(DBLookupCOD_N, 1);
    auto* ref = ui::button(QStringLiteral("BtnDecisionRef"), QStringLiteral("..."), PanelDetails);
    ref->setFixedWidth(28);
    decision->addWidget(ref);
    f->addRow(QStringLiteral("Решение по жалобе :"), decision);
    MemoDecision = new QPlainTextEdit(PanelDetails);
    MemoDecision->setObjectName(QStringLiteral("MemoNAME3"));
    MemoDecision->setReadOnly(true);
    MemoDecision->setFixedHeight(60);
    f->addRow(QStringLiteral("Содержание статьи КоАП (решение)"), MemoDecision);
    f->addRow(QStringLiteral("Дата передачи :"), date("DAT_PERED"));
    f->addRow(QStringLiteral("Куда передана :"),
              codeCombo(QStringLiteral("ComboWHERE_PERED"), PanelDetails, a, QStringLiteral("WHERE_PERED"),
                        appealPassedTo()));
    left->addWidget(PanelDetails, 1);

    auto* column = new QVBoxLayout;
    auto* create = ui::button(QStringLiteral("BtnCreate"), QStringLiteral("Создать"), this, QStyle::SP_FileDialogNewFolder);
    auto* del = ui::button(QStringLiteral("BtnDelete"), QStringLiteral("Удалить"), this, QStyle::SP_TrashIcon);
    auto* quit = ui::button(QStringLiteral("BtnExit"), QStringLiteral("Выход"), this, QStyle::SP_DialogCloseButton);
    column->addWidget(create);
    column->addWidget(del);
    column->addStretch(1);
    column->addWidget(quit);
    root->addLayout(column);

    connect(create, &QPushButton::clicked, this, [this] { ui::runGuarded([&] { createClick(); }); });
    connect(del, &QPushButton::clicked, this, [this] { ui::runGuarded([&] { deleteClick(); }); });
    connect(ref, &QPushButton::clicked, this, [this] { ui::runGuarded([&] { decisionReference(); }); });
    connect(quit, &QPushButton::clicked, this, [this, quit] {
        // Moving the focus to the button makes the edit that had it finish first. If its text
        // cannot be stored the form stays open.
        quit->setFocus();
        if (ui::Binder::storeFocused())
            accept();
    });
    // The article's text depends on COD_N alone, so changes of other named columns are ignored; an
    // empty name is treated as possibly including it.
    connect(src, &db::DataSource::dataChanged, this, [this](const QString& field) {
        if (field.isEmpty() || field == u"COD_N")
            showDecision();
    });
    showDecision();
    resize(760, 560);
}

// reference_ is a QPointer, so it is null if the reference is already gone, and deleting null does
// nothing. The children are silenced in this body because logic_ is destroyed right after it,
// while the child widgets are deleted only later, by the QWidget base destructor.
TADMGALOB_FORM::~TADMGALOB_FORM()
{
    delete reference_; // the reference goes with the form that bound it
    Global.Tag = savedTag_;
    ui::silenceChildren(this);
}

// Without a row or with a Null COD_N the text stays empty, which clears what the previous appeal
// showed.
void TADMGALOB_FORM::showDecision()
{
    db::Dataset& a = logic_.appeals();
    db::Dataset& d = logic_.decisions();
    QString text;
    if (a.isOpen() && !a.isEmpty() && !a.field(QStringLiteral("COD_N")).isNull())
        text = d.lookup({QStringLiteral("COD")}, {a.field(QStringLiteral("COD_N")).value()}, QStringLiteral("NAME3"))
                   .toString();
    MemoDecision->setPlainText(text);
}

// What was typed belongs to the appeal still current, so it is stored before a new row takes its
// place; if that fails, no appeal is created.
void TADMGALOB_FORM::createClick()
{
    if (!ui::Binder::storeFocused())
        return;
    logic_.create();
    PanelDetails->setFocus();
    ComboKind->setFocus();
}

// When the last appeal is deleted, accept() leads to done(), where logic_.close() finds no row and
// lets the form close. With appeals left, or the question declined, the form stays.
void TADMGALOB_FORM::deleteClick()
{
    if (logic_.deleteAppeal())
        accept();
}

// At most one reference is kept: an earlier one is closed first. The pick names the appeals
// dataset as the row to write, so a choice made there lands in COD_N of the appeal current at that
// moment, not of the one current when the window opened.
TfrmProsm_ST* TADMGALOB_FORM::decisionReference()
{
    if (reference_)
        reference_->close();
    Global.Tag = 63;
    ArticlePick pick;
    pick.target = ArticleTarget::Appeal;
    pick.row = &logic_.appeals();
    pick.sql = QStringLiteral("select * from AGS_ST where COD in (34,35,36,37,38) order by NUM_PP");
    // The decision already chosen becomes the article the reference starts on.
    pick.positionName = DBLookupCOD_N->currentText();
    reference_ = openArticleReference(pick, this);
    return reference_;
}

// accept(), reject() and Esc all end here, so there is no way of cancelling the pending edit by
// leaving. ok turns true only when logic_.close() did not raise; otherwise the dialog stays open
// on the same appeal.
void TADMGALOB_FORM::done(int result)
{
    bool ok = false;
    ui::runGuarded([&] {
        logic_.close();
        ok = true;
    });
    if (!ok)
        return;
    if (reference_)
        reference_->close();
    QDialog::done(result);
}

} // namespace adminpractice
