/*
 * Builds the two reference windows and registers the functions that open them by name. An opener
 * takes the current card's tables or makes temporary ones, shows the dialog, and, if the caller
 * asked for an answer, turns the result code and the current row into it. The dialogs share their
 * buttons and closing in ReferenceDialog, which leaves the work on rows to the derived window. The
 * control in focus is stored before a row is added or chosen, and closing passes through done,
 * which keeps the window open when storing fails.
 */
#include "adminpractice/authoritiesform.h"

#include "adminpractice/caselink.h"

#include "platform/ui/binder.h"
#include "platform/ui/datasetmodel.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "shell/mainlogic.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace adminpractice {

namespace {

// Puts a caption at the given column and an edit bound to the table column in the next one.
// Captions at 0 and 2 thus give two pairs per row, while a span of 3 from column 0 stretches the
// edit over columns 1 to 3. The name serves both as the column and, after "DBEdit", as the object
// name.
QLineEdit* field(QGridLayout* g, int row, int column, const QString& caption, const char* name, db::DataSource* src,
                 QWidget* parent, int maxLength, int span = 1)
{
    g->addWidget(ui::caption(caption, parent), row, column);
    QLineEdit* e = ui::edit(QStringLiteral("DBEdit") + QString::fromLatin1(name), parent, maxLength);
    ui::Binder::bind(e, src, QString::fromLatin1(name));
    g->addWidget(e, row, column + 1, 1, span);
    return e;
}

// Finds the case's companion dataset by its name in the data module; null when there is no data
// module or the dataset is missing or closed, and then a new official goes to the first
// organisation.
db::Dataset* caseCompanion()
{
    if (!DataModule1)
        return nullptr;
    db::Dataset* d = DataModule1->findDataset(QStringLiteral("OB_ADMDELO"));
    return d && d->isOpen() ? d : nullptr;
}

} // namespace

// ---------------------------------------------------------------- both windows

QLayout* ReferenceDialog::sideButtons()
{
    // Creates the buttons that applyVisibility shows and hides, so a constructor has to call this
    // before its first applyVisibility.
    auto* side = new QVBoxLayout;
    BtnAdd = ui::button(QStringLiteral("BtnAdd"), QStringLiteral("Добавить"), this, QStyle::SP_FileIcon);
    BtnDelete = ui::button(QStringLiteral("BtnDelete"), QStringLiteral("Удалить"), this, QStyle::SP_TrashIcon);
    BtnChoose = ui::button(QStringLiteral("BtnChoose"), QStringLiteral("Выбрать"), this, QStyle::SP_DialogApplyButton);
    QPushButton* quit = ui::button(QStringLiteral("BtnExit"), QStringLiteral("Выход"), this, QStyle::SP_DialogCloseButton);
    side->addWidget(BtnAdd);
    side->addWidget(BtnDelete);
    side->addWidget(BtnChoose);
    side->addStretch(1);
    side->addWidget(quit);
    connect(BtnAdd, &QPushButton::clicked, this, [this] { ui::runGuarded([&] { addClick(); }); });
    connect(BtnDelete, &QPushButton::clicked, this, [this] { ui::runGuarded([&] { deleteClick(); }); });
    connect(BtnChoose, &QPushButton::clicked, this, [this] { ui::runGuarded([&] { chooseClick(); }); });
    // If the text in focus can't be stored, the window stays open and the user can correct it.
    connect(quit, &QPushButton::clicked, this, [this] {
        if (ui::Binder::storeFocused())
            close();
    });
    return side;
}

// The text in focus belongs to the old row, so it is stored before the current row changes; if
// that fails or no row was added, nothing else happens.
void ReferenceDialog::addClick()
{
    if (!ui::Binder::storeFocused() || !addRow())
        return;
    // Comes before the focus is set: with an empty list the detail panel may be hidden, and a
    // hidden edit can't take the focus until the new row brings the panel back.
    applyVisibility();
    firstField()->setFocus();
}

// After the last row is deleted, this hides the controls that need a row.
void ReferenceDialog::deleteClick()
{
    if (removeRow())
        applyVisibility();
}

// Stores the edit in focus, raises the result code and closes. The row itself is not passed on:
// the opener or caller reads it from the table after the window has closed, so the current row
// must not move in between.
void ReferenceDialog::chooseClick()
{
    if (!ui::Binder::storeFocused())
        return;
    chooseRow();
    close();
}

// QDialog ends here for accept and reject alike, and its close event leads to reject, so pending
// edits are stored whichever way the user leaves. The flag is set only after closeTables has
// returned; an error in it leaves the flag false and the dialog open, with the edits still in it.
void ReferenceDialog::done(int result)
{
    bool ok = false;
    ui::runGuarded([&] {
        closeTables();
        ok = true;
    });
    if (ok)
        QDialog::done(result);
}

// ---------------------------------------------------------------- authorities

TInput_organiz_form::TInput_organiz_form(AuthorityTables& tables, int context, QWidget* parent)
    : ReferenceDialog(parent), logic_(tables, context)
{
    setObjectName(QStringLiteral("Input_organiz_form"));
    setWindowTitle(QStringLiteral("Окно ввода организации"));
    // Connects the edits below to the same dataset as the grid, so they show and change the grid's
    // current row.
    src_ = new db::DataSource(&tables.authorities(), QStringLiteral("DS_VEDOM"), this);
    auto* root = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    root->addLayout(left, 1);
    DBGrid1 = ui::grid(QStringLiteral("DBGrid1"), this, ui::GridLook{22, true, true, false});
    auto* model = new ui::DatasetModel(&tables.authorities(), DBGrid1);
    model->addColumn(QStringLiteral("NAME"), QStringLiteral("Наименование"), 170);
    model->addColumn(QStringLiteral("FULL_NAME"), QStringLiteral("Полное название"), 330);
    model->addColumn(QStringLiteral("ADR"), QStringLiteral("Адрес"), 260);
    ui::bindTableView(DBGrid1, model);
    left->addWidget(DBGrid1, 1);

    PanelDetail = new QGroupBox(this);
    PanelDetail->setObjectName(QStringLiteral("PanelDetail"));
    auto* g = new QGridLayout(PanelDetail);
    DBEditNAME = field(g, 0, 0, QStringLiteral("Наименование"), "NAME", src_, PanelDetail, 50, 3);
    field(g, 1, 0, QStringLiteral("Полное наименование"), "FULL_NAME", src_, PanelDetail, 500, 3);
    field(g, 2, 0, QStringLiteral("Адрес"), "ADR", src_, PanelDetail, 100, 3);
    field(g, 3, 0, QStringLiteral("e-mail :"), "MAIL", src_, PanelDetail, 100);
    QLineEdit* inn = field(g, 3, 2, QStringLiteral("ИНН"), "INN", src_, PanelDetail, 12);
    // Set on the edit and on its binding too, so the number can't be typed here; the button below
    // opens the register for the current authority.
    inn->setReadOnly(true);
    if (auto* b = ui::Binder::bindingOf(inn))
        b->setReadOnly(true);
    QPushButton* reg = ui::button(QStringLiteral("BtnRegister"), QStringLiteral("Реестр ЮЛ/ИП"), PanelDetail);
    g->addWidget(reg, 4, 3, Qt::AlignRight);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    left->addWidget(PanelDetail);

    root->addLayout(sideButtons());
    resize(900, 520);

    connect(reg, &QPushButton::clicked, this, [this] { ui::runGuarded([&] { logic_.pickFromRegister(); }); });
    // In the menu's reference a double click does nothing. For a case it goes through chooseClick,
    // so it stores the edit in focus and closes the window just as the button does.
    connect(DBGrid1, &QTableView::doubleClicked, this, [this] {
        if (logic_.chooseByDoubleClick())
            ui::runGuarded([&] { chooseClick(); });
    });
    // Sets the first state of the buttons; a virtual call in a constructor runs this class's own
    // version, and the buttons exist by now.
    applyVisibility();
}

QWidget* TInput_organiz_form::firstField() const { return DBEditNAME; }

void TInput_organiz_form::applyVisibility()
{
    // Opened from the menu, the window only adds and edits. The panel keeps its state here, so it
    // stays visible even over an empty list.
    if (!logic_.servesCase()) {
        BtnChoose->setVisible(false);
        BtnDelete->setVisible(false);
        return;
    }
    // For a case the three follow the current row: an empty list shows only adding and leaving,
    // and the first added row brings the rest back.
    const AuthoritiesLogic::Visibility v = logic_.visibility();
    PanelDetail->setVisible(v.detail);
    BtnChoose->setVisible(v.choose);
    BtnDelete->setVisible(v.remove);
}

// ---------------------------------------------------------------- officials

Tvibor_fio_ved_form::Tvibor_fio_ved_form(AuthorityTables& tables, db::Dataset* companion, QWidget* parent)
    : ReferenceDialog(parent), logic_(tables, companion)
{
    setObjectName(QStringLiteral("vibor_fio_ved_form"));
    setWindowTitle(QStringLiteral("Список должностных лиц"));
    // Opens the organisation list before the lookup below is bound to it.
    logic_.open();
    src_ = new db::DataSource(&tables.officials(), QStringLiteral("DS_FIO_VEDOM"), this);
    auto* root = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    root->addLayout(left, 1);
    LabelHeading = new QLabel(this);
    LabelHeading->setObjectName(QStringLiteral("LabelHeading"));
    QFont f = LabelHeading->font();
    f.setBold(true);
    LabelHeading->setFont(f);
    left->addWidget(LabelHeading);
    DBGrid1 = ui::grid(QStringLiteral("DBGrid1"), this, ui::GridLook{22, true, true, false});
    auto* model = new ui::DatasetModel(&tables.officials(), DBGrid1);
    model->addColumn(QStringLiteral("FAM"), QStringLiteral("Фамилия"), 200);
    model->addColumn(QStringLiteral("NAM"), QStringLiteral("Имя"), 160);
    model->addColumn(QStringLiteral("OTCH"), QStringLiteral("Отчество"), 180);
    ui::bindTableView(DBGrid1, model);
    left->addWidget(DBGrid1, 1);

    PanelDetail = new QGroupBox(this);
    PanelDetail->setObjectName(QStringLiteral("PanelDetail"));
    auto* g = new QGridLayout(PanelDetail);
    DBEditFAM = field(g, 0, 0, QStringLiteral("Фамилия :"), "FAM", src_, PanelDetail, 25);
    field(g, 0, 2, QStringLiteral("Должность :"), "DOLG", src_, PanelDetail, 25);
    field(g, 1, 0, QStringLiteral("Имя :"), "NAM", src_, PanelDetail, 25);
    field(g, 1, 2, QStringLiteral("Отчество :"), "OTCH", src_, PanelDetail, 25);
    g->addWidget(ui::caption(QStringLiteral("Организация :"), PanelDetail), 2, 0);
    auto* org = ui::combo(QStringLiteral("DBLookupCOD"), PanelDetail, 30);
    // Shows the organisation's NAME but keeps its UNI in COD, the column that ties an official to
    // his authority. The choices come from the separate organisation list, so opening it does not
    // move the current authority.
    ui::Binder::bindLookup(org, src_, QStringLiteral("COD"), &logic_.organisations(), QStringLiteral("UNI"),
                           QStringLiteral("NAME"));
    g->addWidget(org, 2, 1, 1, 3);
    field(g, 3, 0, QStringLiteral("e-mail :"), "MAIL", src_, PanelDetail, 100);
    field(g, 3, 2, QStringLiteral("Телефон :"), "TEL", src_, PanelDetail, 50);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    left->addWidget(PanelDetail);

    root->addLayout(sideButtons());
    resize(820, 480);

    // Unlike in the authorities window, a double click chooses here in every context.
    connect(DBGrid1, &QTableView::doubleClicked, this, [this] { ui::runGuarded([&] { chooseClick(); }); });
    applyVisibility();
}

QWidget* Tvibor_fio_ved_form::firstField() const { return DBEditFAM; }

// The heading is read again each time, because adding an official can move the tables to another
// authority.
void Tvibor_fio_ved_form::applyVisibility()
{
    LabelHeading->setText(logic_.heading());
    const bool any = logic_.hasOfficials();
    PanelDetail->setVisible(any);
    BtnChoose->setVisible(any);
    BtnDelete->setVisible(any);
}

// ---------------------------------------------------------------- opening

namespace {

// A window asked for a choice through the context (caselink.h) answers it
// from the result code and the table's current row.
void answerChoice(WindowChoice& choice, db::Dataset& table,
                  const std::function<QVariantMap(db::Dataset&)>& row)
{
    // The result code alone is not enough: with no row to hand over, the answer goes back to 1, so
    // a caller that sees a choice also finds its row filled.
    choice.result = authorityResult();
    if (choice.chosen() && table.isOpen() && !table.isEmpty())
        choice.row = row(table);
    else
        choice.result = 1;
}

// The current card's tables, or tables of the user's department for this window.
template <class Show>
void withTables(bool ownDepartment, const Show& show)
{
    // Asking for the own department passes over a card's tables even when they are current.
    AuthorityTables* t = ownDepartment ? nullptr : AuthorityTables::current();
    std::unique_ptr<AuthorityTables> own;
    if (!t) {
        own = std::make_unique<AuthorityTables>(*DataModule1);
        own->open(Global.id_raion);
        // Made current so that whatever looks up the current tables while the window is open gets
        // these. They are destroyed when this function returns, which brings the earlier ones
        // back.
        own->makeCurrent();
        t = own.get();
    } else {
        // A card may have moved to a case of another department since its tables were opened, so
        // they are brought up to date before the window uses them.
        t->ensureOpen();
    }
    // The tables may be temporary, so the callback has to finish with them, reading the chosen row
    // included, before it returns.
    show(*t);
}

} // namespace

void registerAuthorityWindows()
{
    registerWindowOpener(QStringLiteral("TInput_organiz_form"), [](const OpenContext& ctx) {
        ui::runGuarded([&] {
            // A missing option reads as false, which selects the current tables if there are any.
            withTables(ctx.options.value(QStringLiteral("hiddenCaseForm")).toBool(), [&](AuthorityTables& t) {
                WindowChoice* choice = choiceOf(ctx);
                // The code is reset only for a caller that wants an answer through the context.
                // Others, such as chooseHearingAuthority, set it to 1 themselves and read it
                // afterwards.
                if (choice)
                    authorityResult() = 1;
                // Global.Tag is read at the moment of opening and fixed for this window; 0 gives
                // the menu's form without choosing or deleting.
                TInput_organiz_form f(t, Global.Tag, QApplication::activeWindow());
                ui::messages().exec(&f);
                // Runs after the dialog has closed and its edits are stored, so the copied values
                // are those in the table.
                if (choice)
                    answerChoice(*choice, t.authorities(), [](db::Dataset& a) {
                        // The values are copied out, because the tables may be gone by the time
                        // the caller reads them. Besides the key they hold the full name and
                        // address, which a case keeps as text of its own.
                        return QVariantMap{{QStringLiteral("UNI"), a.value(QStringLiteral("UNI"))},
                                           {QStringLiteral("ID_RAION"), a.value(QStringLiteral("ID_RAION"))},
                                           {QStringLiteral("FULL_NAME"), a.value(QStringLiteral("FULL_NAME"))},
                                           {QStringLiteral("ADR"), a.value(QStringLiteral("ADR"))}};
                    });
            });
        });
    });
    registerWindowOpener(QStringLiteral("Tvibor_fio_ved_form"), [](const OpenContext& ctx) {
        ui::runGuarded([&] {
            withTables(ctx.options.value(QStringLiteral("hiddenCaseForm")).toBool(), [&](AuthorityTables& t) {
                WindowChoice* choice = choiceOf(ctx);
                if (choice)
                    authorityResult() = 1;
                // The companion row decides under which authority a new official is entered; null
                // is accepted.
                Tvibor_fio_ved_form f(t, caseCompanion(), QApplication::activeWindow());
                ui::messages().exec(&f);
                if (choice)
                    answerChoice(*choice, t.officials(), [](db::Dataset& o) {
                        // The answer is only the finished short name, built in the same way as the
                        // one chooseHearingAuthority writes to KEM_W_PR; the official's key is not
                        // returned.
                        return QVariantMap{{QStringLiteral("FIO"),
                                            officialShortName(o.value(QStringLiteral("DOLG")).toString(),
                                                              o.value(QStringLiteral("FAM")).toString(),
                                                              o.value(QStringLiteral("NAM")).toString(),
                                                              o.value(QStringLiteral("OTCH")).toString())}};
                    });
            });
        });
    });
}

} // namespace adminpractice
