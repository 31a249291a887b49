#include "inspections/prescriptionsform.h"

#include "inspections/actsshared.h"
#include "platform/ui/binder.h"
#include "platform/ui/datasetmodel.h"
#include "platform/ui/messages.h"
#include "shell/datamodule.h"
#include "shell/global.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

namespace inspections {

using namespace formkit;

TPREDP_form::TPREDP_form(QWidget* parent)
    : QDialog(parent), logic_(std::make_unique<PrescriptionsLogic>(*DataModule1))
{
    setObjectName(QStringLiteral("TPREDP_form"));
    setWindowTitle(PrescriptionsLogic::captionFor(Global.typ_nadzor));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);
    build();
    logic_->RANGE_ZAP();
    bindFields();
    BitBtnNew->setEnabled(logic_->canCreate());
    showObjectName();
    resize(1180, 840);
}

TPREDP_form::~TPREDP_form() = default;

void TPREDP_form::build()
{
    auto* root = new QHBoxLayout(this);
    root->setContentsMargins(8, 8, 8, 8);
    root->setSpacing(8);
    auto* left = new QVBoxLayout;
    left->setSpacing(6);
    root->addLayout(left, 1);

    // ---- the prescriptions
    DBGrid1 = grid(QStringLiteral("DBGrid1"), this);
    DBGrid1->setMinimumHeight(150);
    left->addWidget(DBGrid1, 3);
    DBText1 = objectNameLabel(this);
    left->addWidget(DBText1);

    // ---- the card
    auto* card = new QGroupBox(QStringLiteral("Предписание"), this);
    card->setObjectName(QStringLiteral("GroupBoxCard"));
    auto* g = new QGridLayout(card);
    g->setHorizontalSpacing(8);
    g->setVerticalSpacing(6);

    DBLookupComboBox1 = new QComboBox(card);
    DBLookupComboBox1->setObjectName(QStringLiteral("DBLookupComboBox1"));
    DBLookupComboBox1->setMinimumWidth(420);
    g->addWidget(caption(QStringLiteral("Проверка по распоряжению №:"), card), 0, 0);
    g->addWidget(DBLookupComboBox1, 0, 1, 1, 5);

    DBLookupComboBox2 = new QComboBox(card);
    DBLookupComboBox2->setObjectName(QStringLiteral("DBLookupComboBox2"));
    g->addWidget(caption(QStringLiteral("На какой объект составлено предписание:"), card), 1, 0);
    g->addWidget(DBLookupComboBox2, 1, 1, 1, 5);

    DBEditBLANC_NOM = edit(QStringLiteral("DBEditBLANC_NOM"), card, 99);
    DBEditNOM = edit(QStringLiteral("DBEditNOM"), card);
    digitsOnly(DBEditNOM, 9);
    g->addWidget(caption(QStringLiteral("№ предписания:"), card), 2, 0);
    g->addWidget(DBEditBLANC_NOM, 2, 1);
    g->addWidget(caption(QStringLiteral("№ п/п :"), card), 2, 2);
    g->addWidget(DBEditNOM, 2, 3);

    DBDateDAT = new ui::DateEdit(card);
    DBDateDAT->setObjectName(QStringLiteral("DBDateDAT"));
    DBDateDAT_VIEP = new ui::DateEdit(card);
    DBDateDAT_VIEP->setObjectName(QStringLiteral("DBDateDAT_VIEP"));
    g->addWidget(caption(QStringLiteral("Дата выдачи :"), card), 3, 0);
    g->addWidget(DBDateDAT, 3, 1);
    g->addWidget(caption(QStringLiteral("Срок выполнения предписания :"), card), 3, 2);
    g->addWidget(DBDateDAT_VIEP, 3, 3);

    DBLookupComboBox3 = new QComboBox(card);
    DBLookupComboBox3->setObjectName(QStringLiteral("DBLookupComboBox3"));
    g->addWidget(caption(QStringLiteral("Вид предписания"), card), 4, 0);
    g->addWidget(DBLookupComboBox3, 4, 1, 1, 3);

    DBEditKOL_M = edit(QStringLiteral("DBEditKOL_M"), card);
    digitsOnly(DBEditKOL_M, 3);
    DBEditKOL_M->setMaximumWidth(70);
    g->addWidget(caption(QStringLiteral("Кол-во выписанных пунктов :"), card), 5, 0);
    g->addWidget(DBEditKOL_M, 5, 1, Qt::AlignLeft);

    // The control result.
    auto* control = new QGroupBox(QStringLiteral("Контроль исполнения"), card);
    control->setObjectName(QStringLiteral("GroupBoxControl"));
    auto* cg = new QGridLayout(control);
    cg->setHorizontalSpacing(8);
    DBDateDAT_K_P = new ui::DateEdit(control);
    DBDateDAT_K_P->setObjectName(QStringLiteral("DBDateDAT_K_P"));
    DBEditKOL_NV = edit(QStringLiteral("DBEditKOL_NV"), control);
    digitsOnly(DBEditKOL_NV, 3);
    DBEditKOL_NV->setMaximumWidth(70);
    DBEditPROZ = edit(QStringLiteral("DBEditPROZ"), control);
    DBEditPROZ->setReadOnly(true);
    DBEditPROZ->setMaximumWidth(70);
    DBEditPROZ->setToolTip(QStringLiteral("Процент выполнения предписания"));
    cg->addWidget(caption(QStringLiteral("Дата контрольной проверки:"), control), 0, 0);
    cg->addWidget(DBDateDAT_K_P, 0, 1);
    cg->addWidget(caption(QStringLiteral("Количество неисполненных пунктов:"), control), 0, 2);
    cg->addWidget(DBEditKOL_NV, 0, 3);
    cg->addWidget(DBEditPROZ, 0, 4);
    cg->addWidget(new QLabel(QStringLiteral("%"), control), 0, 5);
    cg->setColumnStretch(6, 1);
    g->addWidget(control, 6, 0, 1, 6);

    const PerformerRows performer = performerRows(g, card, 7);
    BitBtnInspector = performer.inspector;
    DBEditFAM = performer.inspectorName;
    BitBtnSubObject = performer.subObject;
    DBEditPOD_OBJ = performer.subObjectName;
    BitBtnClearSubObject = performer.clearSubObject;

    DBMemoPRIM = new QPlainTextEdit(card);
    DBMemoPRIM->setObjectName(QStringLiteral("DBMemoPRIM"));
    DBMemoPRIM->setFixedHeight(DBMemoPRIM->fontMetrics().height() * 2 + 14);
    DBMemoPRIM->setToolTip(QStringLiteral(
        "Должность и ФИО руководителя юридического лица или его заместителя, индивидуального предпринимателя, "
        "гражданина или их представителей"));
    auto* primCaption = caption(QStringLiteral(" Предписание для исполнения получил: "), card);
    primCaption->setAlignment(Qt::AlignRight | Qt::AlignTop);
    g->addWidget(primCaption, 9, 0);
    g->addWidget(DBMemoPRIM, 9, 1, 1, 5);
    g->setColumnStretch(1, 2);
    g->setColumnStretch(3, 2);
    g->setColumnStretch(5, 1);
    left->addWidget(card);

    // ---- the measures
    const ItemsHeading items = itemsHeading(QStringLiteral("Мероприятия предписания"), this);
    BitBtnItems = items.form;
    left->addLayout(items.layout);
    DBGrid2 = grid(QStringLiteral("DBGrid2"), this);
    DBGrid2->setMinimumHeight(130);
    DBGrid2->setToolTip(QStringLiteral("Проставьте исполненные мероприятия используя правую кнопку мыши"));
    left->addWidget(DBGrid2, 2);

    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    N_MarkCurrent = PopupMenu2->addAction(
        QStringLiteral("Поставить в ВЫБРАННУЮ \"Дату выполнения\" \"Дату контрольной проверки\""));
    N_MarkCurrent->setObjectName(QStringLiteral("N_MarkCurrent"));
    N_MarkAll = PopupMenu2->addAction(
        QStringLiteral("Поставить во ВСЕ незаполненные \"Даты выполнения\" \"Дату контрольной проверки\""));
    N_MarkAll->setObjectName(QStringLiteral("N_MarkAll"));
    DBGrid2->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGrid2, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu2->popup(DBGrid2->viewport()->mapToGlobal(at)); });
    connect(N_MarkCurrent, &QAction::triggered, this,
            [this] { ui::runGuarded([this] { logic_->markItemsDone(false); }); });
    connect(N_MarkAll, &QAction::triggered, this, [this] { ui::runGuarded([this] { logic_->markItemsDone(true); }); });

    // ---- the buttons
    const CommandColumn commands = commandColumn(this, QStringLiteral("Предписание"),
                                                 QStringLiteral("Печать предписания; правая кнопка мыши — выбор бланка"), 140);
    BitBtnNew = commands.create;
    BitBtnDelete = commands.remove;
    BitBtnPrint = commands.print;
    BitBtnExit = commands.exit;
    Gauge1 = commands.gauge;
    PopupMenu1 = commands.printMenu;
    root->addLayout(commands.layout);
    connect(commands.chooseBlank, &QAction::triggered, this, [this] { ui::runGuarded([this] { logic_->print(1); }); });

    connect(BitBtnNew, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { NEW_ZAP(); }); });
    connect(BitBtnDelete, &QPushButton::clicked, this, [this] { deleteClicked(); });
    connect(BitBtnPrint, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { logic_->print(0); }); });
    connect(BitBtnItems, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { logic_->formItems(); }); });
    connect(BitBtnInspector, &QPushButton::clicked, this,
            [this] { ui::runGuarded([this] { logic_->chooseInspector(); }); });
    connect(BitBtnSubObject, &QPushButton::clicked, this,
            [this] { ui::runGuarded([this] { logic_->chooseSubObject(); }); });
    connect(BitBtnClearSubObject, &QPushButton::clicked, this,
            [this] { ui::runGuarded([this] { logic_->clearSubObject(); }); });
    connect(BitBtnExit, &QPushButton::clicked, this, [this] { exitClicked(); });
}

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

    ui::Binder::bindLookup(DBLookupComboBox1, src, QStringLiteral("UNI_PROVERKA"),
                           &dm.ds(QStringLiteral("LIST_OF_PROV_OB")), QStringLiteral("UNI"), QStringLiteral("CONCAT"));
    ui::Binder::bindLookup(DBLookupComboBox2, src, QStringLiteral("COD_IDENT_OBJCT"),
                           &dm.ds(QStringLiteral("LIST_OBJCT_OF_PROV_OB")), QStringLiteral("COD_IDENT"),
                           QStringLiteral("OBJCT_NAME"));
    ui::Binder::bindLookup(DBLookupComboBox3, src, QStringLiteral("VID"), &logic_->kinds(), QStringLiteral("UNICOD"),
                           QStringLiteral("NAME2"));
    ui::Binder::bind(DBEditBLANC_NOM, src, QStringLiteral("BLANC_NOM"));
    ui::Binder::bind(DBEditNOM, src, QStringLiteral("NOM"));
    ui::Binder::bind(DBDateDAT, src, QStringLiteral("DAT"));
    ui::Binder::bind(DBDateDAT_VIEP, src, QStringLiteral("DAT_VIEP"));
    ui::Binder::bind(DBEditKOL_M, src, QStringLiteral("KOL_M"));
    ui::Binder::bind(DBDateDAT_K_P, src, QStringLiteral("DAT_K_P"));
    ui::Binder::bind(DBEditKOL_NV, src, QStringLiteral("KOL_NV"));
    ui::Binder::bind(DBEditPROZ, src, QStringLiteral("PROZ"))->setReadOnly(true);
    ui::Binder::bind(DBEditFAM, src, QStringLiteral("FAM"))->setReadOnly(true);
    ui::Binder::bind(DBEditPOD_OBJ, src, QStringLiteral("POD_OBJ"));
    ui::Binder::bind(DBMemoPRIM, src, QStringLiteral("PRIM"));

    // Leaving the count and date editors (after their bindings have stored the value).
    connect(DBEditKOL_M, &QLineEdit::editingFinished, this, [this] { ui::runGuarded([this] { logic_->kolMLeft(); }); });
    connect(DBEditKOL_NV, &QLineEdit::editingFinished, this,
            [this] { ui::runGuarded([this] { logic_->kolNvLeft(); }); });
    connect(DBDateDAT_K_P, &QLineEdit::editingFinished, this,
            [this] { ui::runGuarded([this] { logic_->controlDateLeft(); }); });

    connect(src, &db::DataSource::dataChanged, this, [this](const QString& field) {
        if (field.compare(QLatin1String("UNI_PROVERKA"), Qt::CaseInsensitive) == 0)
            ui::runGuarded([this] { logic_->inspectionChosen(); });
    });
    connect(&logic_->prescriptions(), &db::Dataset::currentChanged, this,
            [this](int) { ui::runGuarded([this] { logic_->syncItems(); }); });
    connect(&dm.src(QStringLiteral("DS_OBJCT")), &db::DataSource::dataChanged, this,
            [this](const QString&) { showObjectName(); });
}

void TPREDP_form::showObjectName() { DBText1->setText(objectCaption(*DataModule1)); }

void TPREDP_form::NEW_ZAP() { logic_->NEW_ZAP(); }

void TPREDP_form::deleteClicked()
{
    bool none = false;
    if (ui::runGuarded([&] { none = logic_->deleteCurrent(); }) && none)
        done(QDialog::Accepted);
}

void TPREDP_form::exitClicked()
{
    bool leave = false;
    if (ui::runGuarded([&] { leave = logic_->exitClicked(); }) && leave)
        done(QDialog::Accepted);
}

void TPREDP_form::done(int r)
{
    if (!closing_) {
        if (!ui::runGuarded([this] { logic_->closeWindow(); }))
            return; // refused: the window stays open
        closing_ = true;
    }
    QDialog::done(r);
}

} // namespace inspections
