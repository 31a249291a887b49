/*
 * Builds the windows for letters, representations, commission members and experts, and registers
 * them under their names for launching. The windows hold no rules of their own: a button or editor
 * signal calls the logic object, which works on a dataset, and bound editors and the grid show the
 * result. Calls that can raise run inside ui::runGuarded(), so a failure does not leave the event
 * handler. Each window first stores the focused editor and then lets the logic close its data, and
 * it stays open if either step fails. The people windows also need an owner, which peopleOwner()
 * finds before they are constructed.
 */
#include "inspections/lettersform.h"

#include "inspections/actsshared.h"
#include "inspections/inspectioncardlogic.h"
#include "platform/ui/binder.h"
#include "platform/ui/datasetmodel.h"
#include "platform/ui/messages.h"
#include "platform/ui/teardown.h"
#include "platform/ui/widgets.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "shell/launch.h"
#include "shell/mainlogic.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace inspections {

namespace {

QPlainTextEdit* memo(const QString& name, QWidget* parent, int lines)
{
    auto* m = new QPlainTextEdit(parent);
    m->setObjectName(name);
    // The height is the font height times the lines plus 14 pixels for the frame and margins:
    // three lines of a 16 pixel font give 62.
    m->setFixedHeight(m->fontMetrics().height() * lines + 14);
    return m;
}

ui::DateEdit* dateEdit(const QString& name, QWidget* parent)
{
    auto* d = new ui::DateEdit(parent);
    d->setObjectName(name);
    d->setMaximumWidth(120);
    return d;
}

QComboBox* choices(const QString& name, QWidget* parent, const QStringList& items)
{
    QComboBox* c = ui::combo(name, parent);
    // Being editable, the box offers the items as suggestions and still accepts other text, so the
    // bound field may hold a value outside the list.
    c->setEditable(true);
    c->addItems(items);
    return c;
}

// A small read-only list of fixed choices (key COD, text NAME).
std::unique_ptr<db::Dataset> fixedList(const QString& name, const QString& sql)
{
    // The list is opened and read completely here. The caller owns it and has to keep it as long
    // as a lookup is bound to it, because the binding is given a bare pointer.
    TDataModule1& dm = *DataModule1;
    auto d = std::make_unique<db::Dataset>(dm.IBDatabase_main, dm.IBTransaction1, name);
    d->setSelectSql(sql);
    d->setReadOnly(true);
    d->open();
    d->fetchAll();
    return d;
}

// Caption and control per row of a detail box.
void captionRows(QGridLayout* g, QWidget* box, std::initializer_list<std::pair<QString, QWidget*>> rows)
{
    // The row number moves on with the control, after the caption has been placed, so both land in
    // the same row.
    int r = 0;
    for (const auto& [text, w] : rows) {
        g->addWidget(ui::caption(text, box), r, 0);
        g->addWidget(w, r++, 1);
    }
}

// The frame of a people window: the bold title over the list (returned in
// grid), the left column (returned) and the command column (in commands).
QVBoxLayout* peopleFrame(QDialog* w, const QString& title, int listHeight, QTableView** grid, QVBoxLayout** commands)
{
    // The root layout is installed on the window itself, so this is called once per window. The
    // grid belongs to the window and the command layout to the root; the caller only fills them.
    auto* root = new QHBoxLayout(w);
    auto* left = new QVBoxLayout;
    root->addLayout(left, 1);
    auto* listTitle = new QLabel(title, w);
    QFont bold = listTitle->font();
    bold.setBold(true);
    listTitle->setFont(bold);
    left->addWidget(listTitle);
    *grid = ui::grid(QStringLiteral("DBGrid1"), w);
    (*grid)->setMinimumHeight(listHeight);
    left->addWidget(*grid, 2);
    *commands = new QVBoxLayout;
    (*commands)->setSpacing(6);
    root->addLayout(*commands);
    return left;
}

// The command column's buttons, "Выход" at the bottom.
void placeCommands(QVBoxLayout* c, std::initializer_list<QPushButton*> buttons, QPushButton* exit)
{
    for (QPushButton* b : buttons)
        c->addWidget(b);
    c->addStretch(1);
    c->addWidget(exit);
}

QPushButton* command(const char* name, const QString& text, QWidget* parent, QStyle::StandardPixmap icon)
{
    QPushButton* b = ui::button(QString::fromLatin1(name), text, parent, icon);
    b->setMinimumWidth(230);
    b->setMinimumHeight(30);
    return b;
}

} // namespace

// ---------------------------------------------------------------- letters and representations

PaperWindow::PaperWindow(Paper paper, QWidget* parent)
    : DocumentWindow(parent), logic_(std::make_unique<PapersLogic>(*DataModule1, paper))
{
    // The object names are the ones under which registerPaperWindows() registers the two windows.
    setObjectName(paper == Paper::Letter ? QStringLiteral("TInf_letter_Form") : QStringLiteral("TPredst_Form"));
    setWindowTitle(logic_->caption());
    // The base window drives its buttons through these callbacks. They capture this and reach
    // logic_ on each call, so logic_ must live as long as the window can still invoke them.
    DocumentActions a;
    a.create = [this] { logic_->NEW_ZAP(); };
    a.remove = [this] { return logic_->deleteCurrent(); };
    a.print = [](int) {};
    a.formItems = [] {};
    a.chooseInspector = [this] { logic_->chooseInspector(); };
    a.chooseSubObject = [this] { logic_->chooseSubObject(); };
    a.clearSubObject = [this] { logic_->clearSubObject(); };
    a.inspectionChosen = [this] { logic_->inspectionChosen(); };
    a.syncItems = [] {};
    a.close = [this] { logic_->closeWindow(); };
    setActions(std::move(a));
    // The order matters: the reference lists are open before the lookups are bound to them,
    // build() creates the editors that bindFields() uses, and the rows are selected before the
    // grid and the editors are attached.
    logic_->OpenLookups(true);
    build();
    logic_->Range_zap();
    bindFields();
    BitBtnNew->setVisible(logic_->canCreate());
    showObjectName();
    resize(980, 720);
}

PaperWindow::~PaperWindow() = default;

void PaperWindow::build()
{
    // Controls that only representations have are created under this test and stay unset for
    // letters. bindFields() has to make the same distinction before it touches them.
    const bool letters = logic_->paper() == Paper::Letter;
    QGridLayout* g = beginCard(letters ? QStringLiteral("Информационное письмо") : QStringLiteral("Представление"), 170);
    QWidget* card = GroupBoxCard;
    // The counter moves on with the last widget of each line, so the widgets before it share one
    // row. Letters reach endCard() with row 6, representations with row 9, which is the first free
    // row for the note.
    int row = 1;
    DBLookupComboBoxCOD_P = ui::combo(QStringLiteral("DBLookupComboBoxCOD_P"), card);
    g->addWidget(ui::caption(letters ? QStringLiteral("Наименование информации")
                                     : QStringLiteral("Наименование представления"),
                             card),
                 row, 0);
    g->addWidget(DBLookupComboBoxCOD_P, row++, 1, 1, 5);
    if (!letters) {
        // Both numbers are only shown. NOM is given by NEW_ZAP(), and N_ADM is part of the
        // condition that ties a representation to its case, so typing over it would take the paper
        // out of the case's list.
        DBEditNOMP = ui::edit(QStringLiteral("DBEditNOMP"), card);
        DBEditNOMP->setReadOnly(true);
        DBEditN_ADM = ui::edit(QStringLiteral("DBEditN_ADM"), card);
        DBEditN_ADM->setReadOnly(true);
        g->addWidget(ui::caption(QStringLiteral("№ представления: "), card), row, 0);
        g->addWidget(DBEditNOMP, row, 1);
        g->addWidget(ui::caption(QStringLiteral("№ ДАП:"), card), row, 2);
        g->addWidget(DBEditN_ADM, row++, 3);
    }
    DBEditN_ISX = ui::edit(QStringLiteral("DBEditN_ISX"), card, 50);
    DBDateDAT_S = dateEdit(QStringLiteral("DBDateDAT_S"), card);
    g->addWidget(ui::caption(QStringLiteral("№ исходящий"), card), row, 0);
    g->addWidget(DBEditN_ISX, row, 1);
    g->addWidget(ui::caption(QStringLiteral("Дата отправления"), card), row, 2);
    g->addWidget(DBDateDAT_S, row++, 3);
    DBDateDAT_P = dateEdit(QStringLiteral("DBDateDAT_P"), card);
    DBDateDAT_OTVET = dateEdit(QStringLiteral("DBDateDAT_OTVET"), card);
    g->addWidget(ui::caption(QStringLiteral("Дата получения"), card), row, 0);
    g->addWidget(DBDateDAT_P, row, 1);
    g->addWidget(ui::caption(QStringLiteral("Дата получения ответа"), card), row, 2);
    g->addWidget(DBDateDAT_OTVET, row++, 3);
    DBMemoTEXT = memo(QStringLiteral("DBMemoTEXT"), card, 3);
    QLabel* textLabel = ui::caption(QStringLiteral("Кому и по какому поводу"), card);
    textLabel->setAlignment(Qt::AlignRight | Qt::AlignTop);
    g->addWidget(textLabel, row, 0);
    g->addWidget(DBMemoTEXT, row++, 1, 1, 5);
    DBLookupComboBoxN_VX = ui::combo(QStringLiteral("DBLookupComboBoxN_VX"), card);
    g->addWidget(ui::caption(QStringLiteral("Результат"), card), row, 0);
    g->addWidget(DBLookupComboBoxN_VX, row++, 1, 1, 3);
    if (!letters) {
        // The user picks the addressee of a representation here. For letters there is no such box,
        // since kindLeft() derives OUT_ORG from the kind.
        DBLookupComboBoxOUT_ORG = ui::combo(QStringLiteral("DBLookupComboBoxOUT_ORG"), card);
        g->addWidget(ui::caption(QStringLiteral("Орган представления:"), card), row, 0);
        g->addWidget(DBLookupComboBoxOUT_ORG, row++, 1, 1, 3);
        DBLookupComboBoxTIP_O = ui::combo(QStringLiteral("DBLookupComboBoxTIP_O"), card);
        g->addWidget(ui::caption(QStringLiteral("Мероприятие при котором выписанно представление"), card), row, 0);
        g->addWidget(DBLookupComboBoxTIP_O, row++, 1, 1, 5);
    }
    endCard(row, QStringLiteral("Примечание"), 2);
    endCommands(QString(), QString(), 130);
}

void PaperWindow::bindFields()
{
    const bool letters = logic_->paper() == Paper::Letter;
    db::Dataset& papers = logic_->papers();
    // The source must belong to the same dataset that papers() returns: OB_PRED for letters,
    // OB_PREDST for representations.
    db::DataSource* src = &DataModule1->src(letters ? QStringLiteral("DS_OB_PRED") : QStringLiteral("DS_OB_PREDST"));

    auto* model = new ui::DatasetModel(&papers, DBGrid1);
    if (!letters)
        model->addColumn(QStringLiteral("NOM"), QStringLiteral("№"), 50, Qt::AlignRight | Qt::AlignVCenter);
    model->addColumn(QStringLiteral("N_ISX"), QStringLiteral("№ исходящий"), 110);
    model->addColumn(QStringLiteral("DAT_S"), QStringLiteral("Дата отправления"), 135, Qt::AlignCenter);
    model->addColumn(QStringLiteral("DAT_P"), QStringLiteral("Дата получения"), 110, Qt::AlignCenter);
    // This column is no field of OB_PRED itself; it comes from the join in the selection of
    // letters.cpp, so it is there only as long as that selection names it.
    model->addColumn(QStringLiteral("AGS_PREDNAME"), letters ? QStringLiteral("Наименование информации")
                                                             : QStringLiteral("Наименование представления"),
                     320);
    model->addColumn(QStringLiteral("FAM"), QStringLiteral("Инспектор"), 130);
    ui::bindTableView(DBGrid1, model);

    // The field stores COD while the box shows NAME. The list is limited to the kinds of this
    // paper: above 29 for letters, 1 for representations.
    ui::Binder::bindLookup(DBLookupComboBoxCOD_P, src, QStringLiteral("COD_P"), &logic_->kinds(),
                           QStringLiteral("COD"), QStringLiteral("NAME"));
    // A representation has just one kind, which NEW_ZAP() sets, so the box only displays it.
    if (!letters)
        DBLookupComboBoxCOD_P->setEnabled(false);
    ui::Binder::bind(DBEditN_ISX, src, QStringLiteral("N_ISX"));
    ui::Binder::bind(DBDateDAT_S, src, QStringLiteral("DAT_S"));
    ui::Binder::bind(DBDateDAT_P, src, QStringLiteral("DAT_P"));
    ui::Binder::bind(DBDateDAT_OTVET, src, QStringLiteral("DAT_OTVET"));
    ui::Binder::bind(DBMemoTEXT, src, QStringLiteral("TEXT"));
    ui::Binder::bindLookup(DBLookupComboBoxN_VX, src, QStringLiteral("N_VX"), &logic_->results(),
                           QStringLiteral("COD"), QStringLiteral("NAME"));
    if (!letters) {
        ui::Binder::bind(DBEditNOMP, src, QStringLiteral("NOM"))->setReadOnly(true);
        ui::Binder::bind(DBEditN_ADM, src, QStringLiteral("N_ADM"))->setReadOnly(true);
        // These codes are the ones addresseeOfKind() returns for letters, so the two must stay in
        // agreement. RDB$DATABASE is Firebird's system table with a single row, which makes each
        // select yield exactly one line.
        organs_ = fixedList(QStringLiteral("OUT_ORG_LIST"),
                            QStringLiteral("select 1 as COD, 'Ведомство' as NAME from RDB$DATABASE union all "
                                           "select 2, 'Вышестоящий ОНД' from RDB$DATABASE union all "
                                           "select 3, 'Органы власти' from RDB$DATABASE union all "
                                           "select 4, 'Прокуратура' from RDB$DATABASE"));
        ui::Binder::bindLookup(DBLookupComboBoxOUT_ORG, src, QStringLiteral("OUT_ORG"), organs_.get(),
                               QStringLiteral("COD"), QStringLiteral("NAME"));
        // Entries without NAME2 are left out because that is the text shown. A TIP_O pointing to
        // one of them has no line in this list.
        events_ = fixedList(QStringLiteral("MASTER_EVENTS"),
                            QStringLiteral("select UNICOD, NAME2 from MASTER where NAME2 is not null order by UNICOD"));
        ui::Binder::bindLookup(DBLookupComboBoxTIP_O, src, QStringLiteral("TIP_O"), events_.get(),
                               QStringLiteral("UNICOD"), QStringLiteral("NAME2"));
    }
    bindCard(src);
    followData(src, papers);
    // The activated signal comes only from a choice by the user. Moving to another row changes the
    // box by program, and that must not start an edit and a post of the row.
    connect(DBLookupComboBoxCOD_P, &QComboBox::activated, this,
            [this](int) { ui::runGuarded([this] { logic_->kindLeft(); }); });
    // The signal also comes when the editor is left without a change; dateLeft() then finds the
    // year already equal and leaves the row alone.
    connect(DBDateDAT_S, &QLineEdit::editingFinished, this,
            [this] { ui::runGuarded([this] { logic_->dateLeft(); }); });
}

void PaperWindow::exitClicked()
{
    // The editor being left finishes its own handling first.
    BitBtnExit->setFocus();
    if (!ui::Binder::storeFocused())
        return;
    // GOD is brought in line with DAT_S once more before the base class closes the data. When the
    // year already agrees this does nothing, and a failure here does not stop the exit.
    ui::runGuarded([this] { logic_->dateLeft(); });
    DocumentWindow::exitClicked();
}

// ---------------------------------------------------------------- commission

TForm_commision_inspek::TForm_commision_inspek(PeopleOwner owner, QWidget* parent)
    : QDialog(parent), logic_(std::make_unique<CommissionLogic>(*DataModule1, std::move(owner)))
{
    // The editors are created first, then show() makes the members available, and only then are
    // the source, the grid model and the bindings attached to that dataset.
    setObjectName(QStringLiteral("TForm_commision_inspek"));
    setWindowTitle(QStringLiteral("Состав комиссии"));
    QVBoxLayout* c = nullptr;
    QVBoxLayout* left = peopleFrame(this, QStringLiteral("Участники проверки"), 170, &DBGrid1, &c);

    auto* box = new QGroupBox(QStringLiteral("Участник"), this);
    auto* g = new QGridLayout(box);
    DBEditFAM = ui::edit(QStringLiteral("DBEditFAM"), box, 100);
    DBEditNAME = ui::edit(QStringLiteral("DBEditNAME"), box, 100);
    DBEditOTCH = ui::edit(QStringLiteral("DBEditOTCH"), box, 100);
    DBComboBoxDOLG = choices(QStringLiteral("DBComboBoxDOLG"), box,
                             {QStringLiteral("Дознаватель"), QStringLiteral("Инспектор"),
                              QStringLiteral("Старший инспектор"), QStringLiteral("Младший инспектор")});
    DBComboBoxSTATUS = choices(QStringLiteral("DBComboBoxSTATUS"), box,
                               {QStringLiteral("Государственный инспектор"),
                                QStringLiteral("Главный государственный инспектор"),
                                QStringLiteral("Заместитель главного государственного инспектора")});
    // This box is deliberately not bound to a field: index 0 means "Да" and 1 means "Нет". Its
    // value is written through setChairman() and read back by showChairman().
    ComboBoxPRED = ui::combo(QStringLiteral("ComboBoxPRED"), box);
    ComboBoxPRED->addItems({QStringLiteral("Да"), QStringLiteral("Нет")});
    DBMemoTEXT = memo(QStringLiteral("DBMemoTEXT"), box, 3);
    captionRows(g, box,
                {{QStringLiteral("Фамилия *"), DBEditFAM},
                 {QStringLiteral("Имя *"), DBEditNAME},
                 {QStringLiteral("Отчество *"), DBEditOTCH},
                 {QStringLiteral("Должность"), DBComboBoxDOLG},
                 {QStringLiteral("Статус"), DBComboBoxSTATUS},
                 {QStringLiteral("Является председателем комиссии"), ComboBoxPRED},
                 {QStringLiteral("Примечание"), DBMemoTEXT}});
    left->addWidget(box);

    BitBtnAdd = command("BitBtnAdd", QStringLiteral("Добавить"), this, QStyle::SP_FileIcon);
    BitBtnCopy = command("BitBtnCopy", QStringLiteral("Скопировать из имеющихся"), this, QStyle::SP_FileDialogDetailedView);
    BitBtnDelete = command("BitBtnDelete", QStringLiteral(" Удалить"), this, QStyle::SP_TrashIcon);
    BitBtnExit = command("BitBtnExit", QStringLiteral("Выход"), this, QStyle::SP_DialogCloseButton);
    placeCommands(c, {BitBtnAdd, BitBtnCopy, BitBtnDelete}, BitBtnExit);

    logic_->show();
    db::Dataset& m = logic_->members();
    // The source is a child of the window, so Qt deletes it together with the editors bound to it.
    auto* src = new db::DataSource(&m, QStringLiteral("DS_COMMISSION_INSPEK"), this);
    auto* model = new ui::DatasetModel(&m, DBGrid1);
    model->addColumn(QStringLiteral("DOLG"), QStringLiteral("Должность"), 150);
    model->addColumn(QStringLiteral("FAM"), QStringLiteral("Фамилия"), 130);
    model->addColumn(QStringLiteral("NAME"), QStringLiteral("Имя"), 110);
    model->addColumn(QStringLiteral("OTCH"), QStringLiteral("Отчество"), 130);
    model->addColumn(QStringLiteral("PRED"), QStringLiteral("Председатель"), 100, Qt::AlignCenter);
    ui::bindTableView(DBGrid1, model);
    ui::Binder::bind(DBEditFAM, src, QStringLiteral("FAM"));
    ui::Binder::bind(DBEditNAME, src, QStringLiteral("NAME"));
    ui::Binder::bind(DBEditOTCH, src, QStringLiteral("OTCH"));
    ui::Binder::bind(DBComboBoxDOLG, src, QStringLiteral("DOLG"));
    ui::Binder::bind(DBComboBoxSTATUS, src, QStringLiteral("STATUS"));
    ui::Binder::bind(DBMemoTEXT, src, QStringLiteral("TEXT"));
    // As the box has no binding, it has to be set again whenever the source reports a change, for
    // example after a move to another member.
    connect(src, &db::DataSource::dataChanged, this, [this](const QString&) { showChairman(); });
    // Using activated rather than a signal for every index change keeps showChairman() from
    // writing back: setting the index by program does not call setChairman().
    connect(ComboBoxPRED, &QComboBox::activated, this,
            [this](int i) { ui::runGuarded([&] { logic_->setChairman(i == 0); }); });
    connect(BitBtnAdd, &QPushButton::clicked, this, [this] {
        ui::runGuarded([this] { logic_->NEW_ZAP(); });
        DBEditFAM->setFocus();
    });
    connect(BitBtnCopy, &QPushButton::clicked, this,
            [this] { ui::runGuarded([this] { logic_->copyFromInspectors(); }); });
    connect(BitBtnDelete, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { logic_->remove(); }); });
    connect(BitBtnExit, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
    // Sets the box for the row that is current at the start, without waiting for the first change
    // to be reported.
    showChairman();
    resize(820, 560);
}

// The members of this class, logic_ among them, are destroyed before the QDialog base deletes the
// child widgets. The children are silenced first so that they do not react to data that is going
// away.
TForm_commision_inspek::~TForm_commision_inspek() { ui::silenceChildren(this); }

void TForm_commision_inspek::showChairman()
{
    db::Dataset& m = logic_->members();
    // Without a current member the box is disabled and shows "Нет". With one, only the value "Y"
    // gives "Да"; a null counts as "Нет".
    const bool row = hasCurrentRow(m) && !m.isEmpty();
    ComboBoxPRED->setEnabled(row);
    ComboBoxPRED->setCurrentIndex(
        row && m.value(QStringLiteral("PRETSEDATEL")).toString() == QLatin1String("Y") ? 0 : 1);
}

// The exit button, Escape and the title bar's close button all end up here, since QDialog routes
// them through done(). The closing rules therefore cannot be bypassed by closing the window
// another way.
void TForm_commision_inspek::done(int r)
{
    if (!closing_) {
        // The focused editor is stored before closeWindow(), so that text just typed takes part in
        // the closing rules. On a refusal or a failure the method returns and the dialog stays
        // open.
        if (!ui::Binder::storeFocused())
            return;
        if (!ui::runGuarded([this] { logic_->closeWindow(); }))
            return;
        // Set only after the data was closed successfully, so a further call of done() does not
        // close it twice, while a refused attempt can be repeated.
        closing_ = true;
    }
    QDialog::done(r);
}

// ---------------------------------------------------------------- experts

TForm1_commission_expert::TForm1_commission_expert(PeopleOwner owner, QWidget* parent)
    : QDialog(parent), logic_(std::make_unique<ExpertsLogic>(*DataModule1, std::move(owner)))
{
    setObjectName(QStringLiteral("TForm1_commission_expert"));
    setWindowTitle(QStringLiteral("Привлеченные эксперты"));
    QVBoxLayout* c = nullptr;
    QVBoxLayout* left = peopleFrame(this, QStringLiteral("Список экспертов"), 150, &DBGrid1, &c);

    GroupBoxDetails = new QGroupBox(QStringLiteral("Сведения об эксперте"), this);
    GroupBoxDetails->setObjectName(QStringLiteral("GroupBoxDetails"));
    auto* g = new QGridLayout(GroupBoxDetails);
    // The details box is the parent of all editors below. EnableExpertEditors() depends on that:
    // it switches the box and searches its children.
    QWidget* box = GroupBoxDetails;
    DBEditFAM = ui::edit(QStringLiteral("DBEditFAM"), box, 100);
    DBEditNAME = ui::edit(QStringLiteral("DBEditNAME"), box, 100);
    DBEditOTCH = ui::edit(QStringLiteral("DBEditOTCH"), box, 100);
    DBEditDOLG = ui::edit(QStringLiteral("DBEditDOLG"), box, 250);
    DBMemoORGAN_AKKRED = memo(QStringLiteral("DBMemoORGAN_AKKRED"), box, 2);
    DBMemoREKV_AKKRED = memo(QStringLiteral("DBMemoREKV_AKKRED"), box, 2);
    DBDateD_START = dateEdit(QStringLiteral("DBDateD_START"), box);
    DBDateD_END = dateEdit(QStringLiteral("DBDateD_END"), box);
    DBMemoTEXT = memo(QStringLiteral("DBMemoTEXT"), box, 2);
    captionRows(g, box,
                {{QStringLiteral("Фамилия *"), DBEditFAM},
                 {QStringLiteral("Имя"), DBEditNAME},
                 {QStringLiteral("Отчество"), DBEditOTCH},
                 {QStringLiteral("Должность"), DBEditDOLG},
                 {QStringLiteral("Наименование органа по аккредитации"), DBMemoORGAN_AKKRED},
                 {QStringLiteral("Рекв. свидетельства по аккредитации"), DBMemoREKV_AKKRED},
                 {QStringLiteral("Дата выдачи лицензии"), DBDateD_START},
                 {QStringLiteral("Срок действия лицензии"), DBDateD_END},
                 {QStringLiteral("Примечание"), DBMemoTEXT}});
    left->addWidget(GroupBoxDetails);

    BitBtnAdd = command("BitBtnAdd", QStringLiteral("Добавить"), this, QStyle::SP_FileIcon);
    BitBtnCopy = command("BitBtnCopy", QStringLiteral("Скопировать из ранее введенных"), this,
                         QStyle::SP_FileDialogDetailedView);
    BitBtnDelete = command("BitBtnDelete", QStringLiteral(" Удалить"), this, QStyle::SP_TrashIcon);
    BitBtnTransfer = command("BitBtnTransfer", QStringLiteral("Перенести в НОР"), this, QStyle::SP_ArrowRight);
    BitBtnLabs = command("BitBtnLabs", QStringLiteral("Реестр лабораторий"), this, QStyle::SP_DirIcon);
    BitBtnLabs->setToolTip(QStringLiteral("Реестр испытательных лабораторий"));
    BitBtnExit = command("BitBtnExit", QStringLiteral("Выход"), this, QStyle::SP_DialogCloseButton);
    placeCommands(c, {BitBtnAdd, BitBtnCopy, BitBtnDelete, BitBtnTransfer, BitBtnLabs}, BitBtnExit);

    logic_->show();
    db::Dataset& e = logic_->experts();
    auto* src = new db::DataSource(&e, QStringLiteral("DS_COMMISSION_EXPERT"), this);
    auto* model = new ui::DatasetModel(&e, DBGrid1);
    model->addColumn(QStringLiteral("DOLG"), QStringLiteral("Должность"), 180);
    model->addColumn(QStringLiteral("FAM"), QStringLiteral("Фамилия"), 140);
    model->addColumn(QStringLiteral("NAME"), QStringLiteral("Имя"), 110);
    model->addColumn(QStringLiteral("OTCH"), QStringLiteral("Отчество"), 130);
    ui::bindTableView(DBGrid1, model);
    ui::Binder::bind(DBEditFAM, src, QStringLiteral("FAM"));
    ui::Binder::bind(DBEditNAME, src, QStringLiteral("NAME"));
    ui::Binder::bind(DBEditOTCH, src, QStringLiteral("OTCH"));
    ui::Binder::bind(DBEditDOLG, src, QStringLiteral("DOLG"));
    ui::Binder::bind(DBMemoORGAN_AKKRED, src, QStringLiteral("ORGAN_AKKRED"));
    ui::Binder::bind(DBMemoREKV_AKKRED, src, QStringLiteral("REKV_AKKRED"));
    ui::Binder::bind(DBDateD_START, src, QStringLiteral("D_START"));
    ui::Binder::bind(DBDateD_END, src, QStringLiteral("D_END"));
    ui::Binder::bind(DBMemoTEXT, src, QStringLiteral("TEXT"));
    // Decided once, when the window opens; later changes of the rows do not show or hide the
    // button.
    BitBtnTransfer->setVisible(logic_->transferVisible());

    // Adding, copying and deleting can change whether there is anything to edit, so each of them
    // calls this afterwards, even when the guarded step failed. The copies held by the buttons
    // capture only the window.
    auto follow = [this] { EnableExpertEditors(logic_->editorsEnabled()); };
    connect(BitBtnAdd, &QPushButton::clicked, this, [this, follow] {
        ui::runGuarded([this] { logic_->NEW_ZAP(); });
        follow();
        // The focus is set after the editors were switched, because Qt gives no focus to a
        // disabled widget. After adding the first expert to an empty list the order decides
        // whether typing can start at once.
        DBEditFAM->setFocus();
    });
    connect(BitBtnCopy, &QPushButton::clicked, this, [this, follow] {
        ui::runGuarded([this] { logic_->copyFromEarlier(); });
        follow();
    });
    connect(BitBtnDelete, &QPushButton::clicked, this, [this, follow] {
        ui::runGuarded([this] { logic_->remove(); });
        follow();
    });
    connect(BitBtnTransfer, &QPushButton::clicked, this,
            [this] { ui::runGuarded([this] { logic_->transferToAssessment(); }); });
    connect(BitBtnExit, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
    // Brings the editors into the right state for the rows found at opening, before the user has
    // pressed anything.
    follow();
    resize(860, 620);
}

// As in the commission window, the children outlive logic_ during destruction and are silenced
// beforehand.
TForm1_commission_expert::~TForm1_commission_expert() { ui::silenceChildren(this); }

void TForm1_commission_expert::EnableExpertEditors(bool on)
{
    DBGrid1->setEnabled(on);
    GroupBoxDetails->setEnabled(on);
    const QString grey = on ? QString() : QStringLiteral("background-color: #E3E3E3;");
    // Disabling the box already blocks input; the style sheet adds the grey background to the text
    // editors. The search goes through all levels and includes the date editors, which are line
    // edits too. An empty sheet restores the normal look.
    for (QWidget* w : GroupBoxDetails->findChildren<QWidget*>())
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QPlainTextEdit*>(w))
            w->setStyleSheet(grey);
}

void TForm1_commission_expert::done(int r)
{
    // Same order as in the commission window: store the editor, close the data, then mark it
    // closed, with the dialog staying open if a step fails.
    if (!closing_) {
        if (!ui::Binder::storeFocused())
            return;
        if (!ui::runGuarded([this] { logic_->closeWindow(); }))
            return;
        closing_ = true;
    }
    QDialog::done(r);
}

// ---------------------------------------------------------------- opening

PeopleOwner peopleOwner(const QVariantMap& options, const QString& table)
{
    // The owner is looked for in a fixed order: the current assessment when the table asks for it,
    // then the keys passed with the launch, and last the current inspection.
    TDataModule1& dm = *DataModule1;
    PeopleOwner o;
    o.table = table;
    if (table == kOwnerAssessment) {
        db::Dataset& nor = dm.ds(QStringLiteral("NOR"));
        // Raising here stops the opening before a window exists, since the owner is worked out as
        // a constructor argument.
        if (!hasCurrentRow(nor))
            throw db::Error(QStringLiteral("Нет текущей оценки пожарного риска."));
        o.idRaion = nor.value(QStringLiteral("ID_RAION"));
        o.uni = nor.value(QStringLiteral("UNI"));
        return o;
    }
    // Only the inspection's key is tested. A launch that passes it must pass the district as well,
    // because a missing option would yield an invalid QVariant for idRaion.
    if (options.contains(card_option::kUniProverka)) {
        o.idRaion = options.value(card_option::kIdRaion);
        o.uni = options.value(card_option::kUniProverka);
        return o;
    }
    db::Dataset& insp = currentInspection(dm);
    o.idRaion = insp.value(QStringLiteral("ID_RAION"));
    o.uni = insp.value(QStringLiteral("UNI"));
    return o;
}

// Has to run before any of these windows is opened by name. Each opener creates its form on the
// stack inside the guard, so the form lives until finishWindowLaunch() returns, and an exception
// from its constructor is caught there as well.
void registerPaperWindows()
{
    registerWindowOpener(QStringLiteral("TInf_letter_Form"), [](const OpenContext& ctx) {
        ui::runGuarded([&] {
            TInf_letter_Form form(QApplication::activeWindow());
            // The launch gets the papers' dataset and a way to create a row; the form's own
            // NEW_ZAP() is passed so that a launch can start with a new paper.
            finishWindowLaunch(ctx, &form, &form.logic().papers(), [&] { form.NEW_ZAP(); });
        });
    });
    registerWindowOpener(QStringLiteral("TPredst_Form"), [](const OpenContext& ctx) {
        ui::runGuarded([&] {
            TPredst_Form form(QApplication::activeWindow());
            finishWindowLaunch(ctx, &form, &form.logic().papers(), [&] { form.NEW_ZAP(); });
        });
    });
    registerWindowOpener(QStringLiteral("TForm_commision_inspek"), [](const OpenContext& ctx) {
        ui::runGuarded([&] {
            // The commission is always opened for an inspection, whatever the options say about an
            // owner; they can only name which inspection.
            TForm_commision_inspek form(peopleOwner(ctx.options, kOwnerInspection), QApplication::activeWindow());
            finishWindowLaunch(ctx, &form);
        });
    });
    registerWindowOpener(QStringLiteral("TForm1_commission_expert"), [](const OpenContext& ctx) {
        ui::runGuarded([&] {
            // Experts may belong to an inspection or to an assessment. Without the option the
            // inspection is assumed.
            const QString owner = ctx.options.value(card_option::kOwner, kOwnerInspection).toString();
            TForm1_commission_expert form(peopleOwner(ctx.options, owner), QApplication::activeWindow());
            finishWindowLaunch(ctx, &form);
        });
    });
}

} // namespace inspections
