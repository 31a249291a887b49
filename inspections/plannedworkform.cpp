/*
 * Shows the planned and conducted inspections of one planning row and lets the user add, edit and
 * delete planned ones. The registered opener builds the row from the call's options, offers a
 * first record when nothing is planned, and runs the form. The edit panel is bound to the data
 * source DS_PROV_OB, so its fields write straight into the shared dataset, while PlannedWorkLogic
 * does the storing and deleting. The panel starts locked, and adding or editing unlocks it. The
 * logic is closed by done() or, if the form was never run, by the destructor.
 */
#include "inspections/plannedworkform.h"

#include "platform/ui/binder.h"
#include "platform/ui/datasetmodel.h"
#include "platform/ui/messages.h"
#include "platform/ui/teardown.h"
#include "platform/ui/widgets.h"
#include "shell/datamodule.h"
#include "shell/mainlogic.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace inspections {

namespace {

QLabel* valueLabel(const char* name, QWidget* parent)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

// Field names are plain Latin, but the titles are Cyrillic literals and have to be read as UTF-8,
// or the headers would come out garbled. The view is bound only after its columns are in place.
ui::DatasetModel* model(db::Dataset& ds, QTableView* view,
                        std::initializer_list<std::tuple<const char*, const char*, int>> columns)
{
    auto* m = new ui::DatasetModel(&ds, view);
    for (const auto& [field, title, width] : columns)
        m->addColumn(QString::fromLatin1(field), QString::fromUtf8(title), width, Qt::AlignCenter);
    ui::bindTableView(view, m);
    return m;
}

} // namespace

// Needs the global DataModule1 to exist already. logic_ is built in the initialiser list, so the
// datasets are open before the body gives them to grids and editors; an error there leaves no form
// behind.
TReal_plan_work_form::TReal_plan_work_form(const PlanningRow& row, QWidget* parent)
    : QDialog(parent), logic_(std::make_unique<PlannedWorkLogic>(*DataModule1, row))
{
    setObjectName(QStringLiteral("Real_plan_work_form"));
    setWindowTitle(QStringLiteral("Планирование работы на объекте"));
    auto* root = new QVBoxLayout(this);

    auto* head = new QGridLayout;
    head->addWidget(ui::caption(QStringLiteral("Текущий объект:"), this), 0, 0);
    LabelObject = valueLabel("LabelObject", this);
    ui::showLongText(LabelObject, row.name);
    head->addWidget(LabelObject, 0, 1);
    LabelSubObject = valueLabel("LabelSubObject", this);
    LabelSubObject->setText(row.subObject);
    head->addWidget(LabelSubObject, 1, 1);
    head->addWidget(ui::caption(QStringLiteral("Категория объекта:"), this), 2, 0);
    LabelCategory = valueLabel("LabelCategory", this);
    head->addWidget(LabelCategory, 2, 1);
    head->addWidget(ui::caption(QStringLiteral("Период проверок:"), this), 3, 0);
    LabelPeriod = valueLabel("LabelPeriod", this);
    head->addWidget(LabelPeriod, 3, 1);
    head->setColumnStretch(1, 1);
    root->addLayout(head);

    auto* conducted = new QGroupBox(QStringLiteral("Проведенные проверки"), this);
    auto* cv = new QVBoxLayout(conducted);
    DBGridConducted = ui::grid(QStringLiteral("DBGridConducted"), conducted, ui::kCompactGrid);
    cv->addWidget(DBGridConducted);
    root->addWidget(conducted, 1);

    auto* plannedBox = new QGroupBox(QStringLiteral("Уже запланированные проверки"), this);
    auto* pv = new QHBoxLayout(plannedBox);
    DBGridPlanned = ui::grid(QStringLiteral("DBGridPlanned"), plannedBox, ui::kCompactGrid);
    pv->addWidget(DBGridPlanned, 3);
    PanelEdit = new QWidget(plannedBox);
    PanelEdit->setObjectName(QStringLiteral("PanelEdit"));
    auto* form = new QFormLayout(PanelEdit);
    DBEditDAT_P = new ui::DateEdit(PanelEdit);
    DBEditDAT_P->setObjectName(QStringLiteral("DBEditDAT_P"));
    form->addRow(QStringLiteral("Дата планирования:"), DBEditDAT_P);
    DBEditNOM = ui::edit(QStringLiteral("DBEditNOM"), PanelEdit);
    auto* nom = new QVBoxLayout;
    nom->addWidget(DBEditNOM);
    auto* note = new QLabel(QStringLiteral("(вводить не обязательно)"), PanelEdit);
    note->setStyleSheet(QStringLiteral("color: gray"));
    nom->addWidget(note);
    form->addRow(QStringLiteral("Номер распоряжения:"), nom);
    ComboTIP_P = ui::combo(QStringLiteral("ComboTIP_P"), PanelEdit, 28);
    form->addRow(QStringLiteral("Тип проверки:"), ComboTIP_P);
    ComboTYP_NADZOR = ui::combo(QStringLiteral("ComboTYP_NADZOR"), PanelEdit, 12);
    form->addRow(QStringLiteral("Тип надзора:"), ComboTYP_NADZOR);
    pv->addWidget(PanelEdit, 2);
    root->addWidget(plannedBox, 1);

    auto* buttons = new QHBoxLayout;
    BitBtnAdd = ui::button(QStringLiteral("BitBtnAdd"), QStringLiteral("Добавить"), this, QStyle::SP_FileDialogNewFolder);
    BitBtnEdit = ui::button(QStringLiteral("BitBtnEdit"), QStringLiteral("Редактировать"), this,
                            QStyle::SP_FileDialogDetailedView);
    BitBtnDelete = ui::button(QStringLiteral("BitBtnDelete"), QStringLiteral("Удалить"), this, QStyle::SP_TrashIcon);
    BitBtnExit = ui::button(QStringLiteral("BitBtnExit"), QStringLiteral("Выход"), this, QStyle::SP_DialogCloseButton);
    for (QPushButton* b : {BitBtnAdd, BitBtnEdit, BitBtnDelete})
        buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(BitBtnExit);
    root->addLayout(buttons);

    PlannedWorkLogic& l = *logic_;
    // In the conducted selection TYP_NADZOR is an alias for the supervision's name, so it can be
    // shown as it is. The planned list keeps the number under that name for the combo box and
    // shows TYP_NADZOR_NAME instead.
    model(l.conducted(), DBGridConducted,
          {{"NOM", "№", 50},
           {"DAT_BEG", "Дата начала", 100},
           {"DAT_F", "Дата окончания", 110},
           {"DAT_OTKAZ", "Дата отмены", 100},
           {"NAME2", "Тип проверки", 220},
           {"TYP_NADZOR", "Надзор", 100}});
    model(l.planned(), DBGridPlanned,
          {{"NOM", "№", 50}, {"DAT_P", "Дата планирования", 130}, {"FAM", "Инспектор", 120},
           {"TYP_NADZOR_NAME", "Надзор", 100}});
    db::DataSource* src = &DataModule1->src(QStringLiteral("DS_PROV_OB"));
    ui::Binder::bind(DBEditDAT_P, src, QStringLiteral("DAT_P"));
    ui::Binder::bind(DBEditNOM, src, QStringLiteral("NOM"));
    // The combo box shows NAME2 but the field takes UNICOD, so the user can pick only what the
    // logic's short list holds. The supervision below works the same way with NAME.
    ui::Binder::bindLookup(ComboTIP_P, src, QStringLiteral("TIP_P"), &l.kinds(), QStringLiteral("UNICOD"),
                           QStringLiteral("NAME2"));
    ui::Binder::bindLookup(ComboTYP_NADZOR, src, QStringLiteral("TYP_NADZOR"), &l.supervisions(),
                           QStringLiteral("UNICOD"), QStringLiteral("NAME"));
    // editingFinished comes on Enter and on loss of focus. dateLeft() then posts the whole row, so
    // pending changes of the number and the combo boxes are stored with the date.
    connect(DBEditDAT_P, &QLineEdit::editingFinished, this, [this] { ui::runGuarded([this] { logic_->dateLeft(); }); });
    connect(BitBtnAdd, &QPushButton::clicked, this, [this] { addRecord(); });
    connect(BitBtnEdit, &QPushButton::clicked, this, [this] { editRecord(); });
    connect(BitBtnDelete, &QPushButton::clicked, this, [this] { deleteRecord(); });
    connect(BitBtnExit, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
    refreshHeader();
    // Locked at first, so that looking through the list changes nothing until the user adds or
    // presses the edit button.
    ThisEnableFormYes(false);
    resize(900, 620);
}

// closed_ is still false when the form is dropped without being run, as when the user declines the
// first record; the shared list is then closed here. The children are silenced before logic_ and
// its datasets go.
TReal_plan_work_form::~TReal_plan_work_form()
{
    if (!closed_)
        ui::runGuarded([this] { logic_->close(); });
    ui::silenceChildren(this);
}

void TReal_plan_work_form::refreshHeader()
{
    LabelCategory->setText(logic_->category());
    LabelPeriod->setText(logic_->period());
}

// Deleting is locked together with the panel, so it becomes possible only after adding or pressing
// the edit button. The add and edit buttons are not touched and stay usable.
void TReal_plan_work_form::ThisEnableFormYes(bool on)
{
    const QString colour = on ? QString() : QStringLiteral("background-color: palette(midlight)");
    // The casts give the list one element type; pointers to different widget classes would not be
    // deduced. An empty style sheet brings back the normal look.
    for (QWidget* w : {static_cast<QWidget*>(ComboTIP_P), static_cast<QWidget*>(ComboTYP_NADZOR),
                       static_cast<QWidget*>(DBEditNOM)})
        w->setStyleSheet(colour);
    DBEditDAT_P->setEnabled(on);
    BitBtnDelete->setEnabled(on);
    PanelEdit->setEnabled(on);
}

// newRecord() leaves the dataset on the new row, so the unlocked fields show it at once, ready to
// be changed.
void TReal_plan_work_form::addRecord()
{
    ThisEnableFormYes(true);
    ui::runGuarded([this] { logic_->newRecord(); });
}

void TReal_plan_work_form::editRecord() { ThisEnableFormYes(true); }

void TReal_plan_work_form::deleteRecord()
{
    // Stays false when the deletion throws, so the window then remains open. It closes only when
    // no planned inspection is left.
    bool empty = false;
    ui::runGuarded([&] { empty = logic_->deleteCurrent(); });
    if (empty)
        done(QDialog::Accepted);
}

// The common way out: the exit button calls it directly, and Esc or the title bar reach it through
// reject(). closed_ is set even if the guarded close fails, so the destructor does not try a
// second time.
void TReal_plan_work_form::done(int r)
{
    if (!closed_) {
        ui::runGuarded([this] { logic_->close(); });
        closed_ = true;
    }
    QDialog::done(r);
}

// Has to be called before the window is first asked for by its name.
void registerPlannedWorkWindow()
{
    registerWindowOpener(QStringLiteral("TReal_plan_work_form"), [](const OpenContext& ctx) {
        // The guard takes in the form's constructor as well, because opening the lists can raise
        // an error.
        ui::runGuarded([&] {
            PlanningRow row;
            row.raion = ctx.options.value(QStringLiteral("ID_RAION"));
            row.code = ctx.options.value(QStringLiteral("COD_IDENT")).toString();
            // A missing option gives an empty text, which here means the object itself and not one
            // of its sub-objects.
            row.subObject = ctx.options.value(QStringLiteral("XAR_STREET")).toString();
            row.name = ctx.options.value(QStringLiteral("OBJCT_NAME")).toString();
            // The form lives on the stack, so it must be run to its end below. activeWindow() may
            // be null, and the dialog then simply has no parent.
            TReal_plan_work_form form(row, QApplication::activeWindow());
            if (form.logic().planned().isEmpty()) {
                if (!ui::messages().question(QStringLiteral("Информация о плановых обследованих\rна данном объекте "
                                                            "ОТСУТСТВУЕТ\rВвести НОВУЮ ЗАПИСЬ?"),
                                             QStringLiteral("Справка")))
                    return;
                // addRecord() guards itself, so the window is shown even when the new record could
                // not be written.
                form.addRecord();
            }
            ui::messages().exec(&form);
        });
    });
}

} // namespace inspections
