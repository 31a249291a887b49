/*
 * Lays out the prescriptions window and ties it to PrescriptionsLogic, which holds the rules. The
 * constructor creates the logic first, then the widgets, then selects the rows, and binds the
 * editors and grids last. From then on an edit goes through its binding into the current row of
 * DS_OB_PREDP, and leaving a count or the control date asks the logic to recalculate. List, card
 * and control result share that one current row, so moving in the list changes what the card
 * edits. Closing with "Выход" is decided by the logic; the window only acts on its answer.
 */
#include "inspections/prescriptionsform.h"

#include "platform/ui/binder.h"
#include "platform/ui/datasetmodel.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "shell/datamodule.h"
#include "shell/global.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>

namespace inspections {

// The logic is created in the initialiser list because the body hands it to documentActions and
// asks it for the rows. DataModule1 is dereferenced here and again in bindFields, so the data
// module must exist before the window is opened.
TPREDP_form::TPREDP_form(QWidget* parent)
    : DocumentWindow(parent), logic_(std::make_unique<PrescriptionsLogic>(*DataModule1))
{
    setObjectName(QStringLiteral("TPREDP_form"));
    setWindowTitle(PrescriptionsLogic::captionFor(Global.typ_nadzor));
    setActions(documentActions(*logic_));
    build();
    // Runs between build and bindFields: the selection of the opening context is in place before
    // the grids and editors of this window are attached to it.
    logic_->RANGE_ZAP();
    bindFields();
    // Set once and not refreshed, because the context is remembered when the logic is created and
    // does not follow later changes of Global.Tag.
    BitBtnNew->setEnabled(logic_->canCreate());
    showObjectName();
    resize(1180, 840);
}

TPREDP_form::~TPREDP_form() = default;

// Creates widgets and menu actions only; no dataset is touched until bindFields. The card is one
// grid whose row numbers are handed out by hand: 1 and 4 directly, 2, 3 and 5 through the shared
// row helpers, 6 for the control result and 7 for endCard. Inserting a row means renumbering
// everything below it, otherwise widgets land on top of each other.
void TPREDP_form::build()
{
    QGridLayout* g = beginCard(QStringLiteral("Предписание"), 150);
    // Read only after beginCard has run, since the new editors take this group box as their
    // parent.
    QWidget* card = GroupBoxCard;
    DBLookupComboBox2 = ui::combo(QStringLiteral("DBLookupComboBox2"), card);
    g->addWidget(ui::caption(QStringLiteral("На какой объект составлено предписание:"), card), 1, 0);
    g->addWidget(DBLookupComboBox2, 1, 1, 1, 5);

    numberRow(2, QStringLiteral("№ предписания:"), QStringLiteral("№ п/п :"));
    DBDateDAT_VIEP = dateRow(3, QStringLiteral("Дата выдачи :"), QStringLiteral("DBDateDAT_VIEP"),
                             QStringLiteral("Срок выполнения предписания :"));

    DBLookupComboBox3 = ui::combo(QStringLiteral("DBLookupComboBox3"), card);
    g->addWidget(ui::caption(QStringLiteral("Вид предписания"), card), 4, 0);
    g->addWidget(DBLookupComboBox3, 4, 1, 1, 3);

    countRow(5);

    // The control result.
    auto* control = new QGroupBox(QStringLiteral("Контроль исполнения"), card);
    control->setObjectName(QStringLiteral("GroupBoxControl"));
    // A grid of its own, so the widths of the control fields do not push the columns of the card.
    // Its column 6 holds nothing and takes the spare width, which keeps the fields packed to the
    // left.
    auto* cg = new QGridLayout(control);
    cg->setHorizontalSpacing(8);
    DBDateDAT_K_P = new ui::DateEdit(control);
    DBDateDAT_K_P->setObjectName(QStringLiteral("DBDateDAT_K_P"));
    DBEditKOL_NV = ui::edit(QStringLiteral("DBEditKOL_NV"), control);
    digitsOnly(DBEditKOL_NV, 3);
    DBEditKOL_NV->setMaximumWidth(70);
    DBEditPROZ = ui::edit(QStringLiteral("DBEditPROZ"), control);
    // The user cannot type here because PROZ is derived: RecalcPercent fills or clears it from the
    // two counts and the control date.
    DBEditPROZ->setReadOnly(true);
    DBEditPROZ->setMaximumWidth(70);
    DBEditPROZ->setToolTip(QStringLiteral("Процент выполнения предписания"));
    cg->addWidget(ui::caption(QStringLiteral("Дата контрольной проверки:"), control), 0, 0);
    cg->addWidget(DBDateDAT_K_P, 0, 1);
    cg->addWidget(ui::caption(QStringLiteral("Количество неисполненных пунктов:"), control), 0, 2);
    cg->addWidget(DBEditKOL_NV, 0, 3);
    cg->addWidget(DBEditPROZ, 0, 4);
    cg->addWidget(new QLabel(QStringLiteral("%"), control), 0, 5);
    cg->setColumnStretch(6, 1);
    g->addWidget(control, 6, 0, 1, 6);

    endCard(7, QStringLiteral(" Предписание для исполнения получил: "), 2);
    DBMemoPRIM->setToolTip(QStringLiteral(
        "Должность и ФИО руководителя юридического лица или его заместителя, индивидуального предпринимателя, "
        "гражданина или их представителей"));

    endFrame(QStringLiteral("Мероприятия предписания"), 130, QStringLiteral("Предписание"),
             QStringLiteral("Печать предписания; правая кнопка мыши — выбор бланка"), 140);

    // ---- the measures' pop-up menu
    DBGrid2->setToolTip(QStringLiteral("Проставьте исполненные мероприятия используя правую кнопку мыши"));
    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    N_MarkCurrent = PopupMenu2->addAction(
        QStringLiteral("Поставить в ВЫБРАННУЮ \"Дату выполнения\" \"Дату контрольной проверки\""));
    N_MarkCurrent->setObjectName(QStringLiteral("N_MarkCurrent"));
    N_MarkAll = PopupMenu2->addAction(
        QStringLiteral("Поставить во ВСЕ незаполненные \"Даты выполнения\" \"Дату контрольной проверки\""));
    N_MarkAll->setObjectName(QStringLiteral("N_MarkAll"));
    // Without this policy Qt does not emit customContextMenuRequested, and the menu would not open
    // on a right click.
    DBGrid2->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a table view the position comes in viewport coordinates. Mapping it through the grid
    // itself would shift the menu by the size of the headers.
    connect(DBGrid2, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu2->popup(DBGrid2->viewport()->mapToGlobal(at)); });
    // The two actions differ only in the flag: false dates the current measure, true dates those
    // that have no execution date yet.
    connect(N_MarkCurrent, &QAction::triggered, this,
            [this] { ui::runGuarded([this] { logic_->markItemsDone(false); }); });
    connect(N_MarkAll, &QAction::triggered, this, [this] { ui::runGuarded([this] { logic_->markItemsDone(true); }); });
}

// Attaches both grids and the card to the data. Each model gets its grid as parent and is deleted
// with it. The datasets are passed as pointers and stay with the logic and the data module, so
// they must remain alive while the window is in use.
void TPREDP_form::bindFields()
{
    TDataModule1& dm = *DataModule1;
    db::DataSource* src = &dm.src(QStringLiteral("DS_OB_PREDP"));

    auto* list = new ui::DatasetModel(&logic_->prescriptions(), DBGrid1);
    list->addColumn(QStringLiteral("BLANC_NOM"), QStringLiteral("Номер"), 50);
    list->addColumn(QStringLiteral("NOM"), QStringLiteral("№ п/п"), 60, Qt::AlignRight | Qt::AlignVCenter);
    list->addColumn(QStringLiteral("DAT"), QStringLiteral("Дата выдачи"), 100, Qt::AlignCenter);
    list->addColumn(QStringLiteral("DAT_VIEP"), QStringLiteral("Срок выполнения"), 140, Qt::AlignCenter);
    list->addColumn(QStringLiteral("DAT_K_P"), QStringLiteral("Дата контр. проверки"), 170, Qt::AlignCenter);
    list->addColumn(QStringLiteral("POD_OBJ"), QStringLiteral("Подобъект"), 200);
    ui::bindTableView(DBGrid1, list);

    auto* items = new ui::DatasetModel(&logic_->items(), DBGrid2);
    items->addColumn(QStringLiteral("NUM_PP"), QStringLiteral("Номер"), 60, Qt::AlignRight | Qt::AlignVCenter);
    items->addColumn(QStringLiteral("FULL_NAME_DOC"), QStringLiteral("Полное наименование документа"), 300);
    items->addColumn(QStringLiteral("NAIMEN"), QStringLiteral("Наименование нарушения"), 400);
    items->addColumn(QStringLiteral("SROK_VIP"), QStringLiteral("Срок вып."), 90, Qt::AlignCenter);
    items->addColumn(QStringLiteral("DATE_VIP"), QStringLiteral("Дата вып."), 90, Qt::AlignCenter);
    ui::bindTableView(DBGrid2, items);

    bindCard(src);
    // Shows OBJCT_NAME but stores COD_IDENT in COD_IDENT_OBJCT. The choices come from the list of
    // covered objects, which syncItems keeps on the inspection of the current prescription.
    ui::Binder::bindLookup(DBLookupComboBox2, src, QStringLiteral("COD_IDENT_OBJCT"),
                           &dm.ds(QStringLiteral("LIST_OBJCT_OF_PROV_OB")), QStringLiteral("COD_IDENT"),
                           QStringLiteral("OBJCT_NAME"));
    // Stores UNICOD in VID and shows NAME2. The list belongs to the logic, which opens it in its
    // constructor, so it is ready at this point.
    ui::Binder::bindLookup(DBLookupComboBox3, src, QStringLiteral("VID"), &logic_->kinds(), QStringLiteral("UNICOD"),
                           QStringLiteral("NAME2"));
    ui::Binder::bind(DBDateDAT_VIEP, src, QStringLiteral("DAT_VIEP"));
    ui::Binder::bind(DBDateDAT_K_P, src, QStringLiteral("DAT_K_P"));
    ui::Binder::bind(DBEditKOL_NV, src, QStringLiteral("KOL_NV"));
    ui::Binder::bind(DBEditPROZ, src, QStringLiteral("PROZ"))->setReadOnly(true);

    // Leaving the count and date editors (after their bindings have stored the value).
    connect(DBEditKOL_M, &QLineEdit::editingFinished, this, [this] { ui::runGuarded([this] { logic_->kolMLeft(); }); });
    // editingFinished also fires on Enter, so a recount can happen while the field still has the
    // focus. Qt calls slots in the order they were connected; these connections stay below the
    // bindings, or the logic could read the count from before the edit.
    connect(DBEditKOL_NV, &QLineEdit::editingFinished, this,
            [this] { ui::runGuarded([this] { logic_->kolNvLeft(); }); });
    connect(DBDateDAT_K_P, &QLineEdit::editingFinished, this,
            [this] { ui::runGuarded([this] { logic_->controlDateLeft(); }); });

    followData(src, logic_->prescriptions());
}

// Closes only when the guarded call succeeds and the logic agrees. If the logic raises, the
// assignment is not reached, leave keeps its initial false and the window stays open.
void TPREDP_form::exitClicked()
{
    bool leave = false;
    if (ui::runGuarded([&] { leave = logic_->exitClicked(); }) && leave)
        done(QDialog::Accepted);
}

} // namespace inspections
