#include "inspections/actsform.h"

#include "inspections/actsshared.h"
#include "inspections/prescriptionsform.h"
#include "platform/ui/binder.h"
#include "platform/ui/datasetmodel.h"
#include "platform/ui/messages.h"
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
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

namespace inspections {

using namespace formkit;

TACT_FORM::TACT_FORM(QWidget* parent) : QDialog(parent), logic_(std::make_unique<ActsLogic>(*DataModule1))
{
    setObjectName(QStringLiteral("TACT_FORM"));
    setWindowTitle(ActsLogic::captionFor(Global.typ_nadzor));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);
    build();
    logic_->RANGE_ZAP();
    bindFields();
    BitBtnNew->setEnabled(logic_->canCreate());
    showObjectName();
    resize(1120, 780);
}

TACT_FORM::~TACT_FORM() = default;

void TACT_FORM::build()
{
    auto* root = new QHBoxLayout(this);
    root->setContentsMargins(8, 8, 8, 8);
    root->setSpacing(8);

    auto* left = new QVBoxLayout;
    left->setSpacing(6);
    root->addLayout(left, 1);

    // ---- the acts
    DBGrid1 = grid(QStringLiteral("DBGrid1"), this);
    DBGrid1->setMinimumHeight(170);
    left->addWidget(DBGrid1, 3);
    DBText1 = objectNameLabel(this);
    left->addWidget(DBText1);

    // ---- the card of the current act
    auto* card = new QGroupBox(QStringLiteral("Акт проверки"), this);
    card->setObjectName(QStringLiteral("GroupBoxCard"));
    auto* g = new QGridLayout(card);
    g->setHorizontalSpacing(8);
    g->setVerticalSpacing(6);

    DBLookupComboBox1 = new QComboBox(card);
    DBLookupComboBox1->setObjectName(QStringLiteral("DBLookupComboBox1"));
    DBLookupComboBox1->setMinimumWidth(420);
    g->addWidget(caption(QStringLiteral("Проверка по распоряжению №:"), card), 0, 0);
    g->addWidget(DBLookupComboBox1, 0, 1, 1, 5);

    DBEditBLANC_NOM = edit(QStringLiteral("DBEditBLANC_NOM"), card, 99);
    DBEditNOM = edit(QStringLiteral("DBEditNOM"), card);
    digitsOnly(DBEditNOM, 9);
    g->addWidget(caption(QStringLiteral("№ акта:"), card), 1, 0);
    g->addWidget(DBEditBLANC_NOM, 1, 1);
    g->addWidget(caption(QStringLiteral("№ п/п"), card), 1, 2);
    g->addWidget(DBEditNOM, 1, 3);

    DBDateDAT = new ui::DateEdit(card);
    DBDateDAT->setObjectName(QStringLiteral("DBDateDAT"));
    DBDateDAT_VIP = new ui::DateEdit(card);
    DBDateDAT_VIP->setObjectName(QStringLiteral("DBDateDAT_VIP"));
    g->addWidget(caption(QStringLiteral("Дата регистрации:"), card), 2, 0);
    g->addWidget(DBDateDAT, 2, 1);
    g->addWidget(caption(QStringLiteral("Дата выдачи:"), card), 2, 2);
    g->addWidget(DBDateDAT_VIP, 2, 3);

    DBEditKOL_M = edit(QStringLiteral("DBEditKOL_M"), card);
    digitsOnly(DBEditKOL_M, 3);
    DBEditKOL_M->setMaximumWidth(70);
    g->addWidget(caption(QStringLiteral("Кол-во выписанных пунктов :"), card), 3, 0);
    g->addWidget(DBEditKOL_M, 3, 1, Qt::AlignLeft);

    const PerformerRows performer = performerRows(g, card, 4);
    BitBtnInspector = performer.inspector;
    DBEditFAM = performer.inspectorName;
    BitBtnSubObject = performer.subObject;
    DBEditPOD_OBJ = performer.subObjectName;
    BitBtnClearSubObject = performer.clearSubObject;

    DBMemoPRIM = new QPlainTextEdit(card);
    DBMemoPRIM->setObjectName(QStringLiteral("DBMemoPRIM"));
    DBMemoPRIM->setFixedHeight(DBMemoPRIM->fontMetrics().height() * 3 + 14);
    auto* primCaption = caption(QStringLiteral(" Примечание"), card);
    primCaption->setAlignment(Qt::AlignRight | Qt::AlignTop);
    g->addWidget(primCaption, 6, 0);
    g->addWidget(DBMemoPRIM, 6, 1, 1, 5);
    g->setColumnStretch(1, 2);
    g->setColumnStretch(3, 2);
    g->setColumnStretch(5, 1);
    left->addWidget(card);

    // ---- the violation items
    const ItemsHeading items = itemsHeading(QStringLiteral("Выявленные нарушения"), this);
    BitBtnItems = items.form;
    left->addLayout(items.layout);
    DBGrid2 = grid(QStringLiteral("DBGrid2"), this);
    DBGrid2->setMinimumHeight(140);
    left->addWidget(DBGrid2, 2);

    // ---- the buttons
    const CommandColumn commands = commandColumn(this, QStringLiteral("Акт"),
                                                 QStringLiteral("Печать акта; правая кнопка мыши — выбор бланка"), 130);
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
    connect(BitBtnExit, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
}

void TACT_FORM::bindFields()
{
    TDataModule1& dm = *DataModule1;
    db::DataSource* src = &dm.src(QStringLiteral("DS_OB_ACT"));

    auto* acts = new ui::DatasetModel(&logic_->acts(), DBGrid1);
    acts->addColumn(QStringLiteral("BLANC_NOM"), QStringLiteral("Номер"), 50);
    acts->addColumn(QStringLiteral("NOM"), QStringLiteral("№ п/п"), 60, Qt::AlignRight | Qt::AlignVCenter);
    acts->addColumn(QStringLiteral("DAT"), QStringLiteral("Дата регистрации"), 140, Qt::AlignCenter);
    acts->addColumn(QStringLiteral("DAT_VIP"), QStringLiteral("Дата выдачи"), 100, Qt::AlignCenter);
    acts->addColumn(QStringLiteral("KOL_M"), QStringLiteral("Кол-во пунктов"), 120, Qt::AlignRight | Qt::AlignVCenter);
    acts->addColumn(QStringLiteral("FAM"), QStringLiteral("Инспектор"), 160);
    acts->addColumn(QStringLiteral("POD_OBJ"), QStringLiteral("Подобъект"), 160);
    ui::bindTableView(DBGrid1, acts);

    auto* items = new ui::DatasetModel(&logic_->items(), DBGrid2);
    items->addColumn(QStringLiteral("NUM_PP"), QStringLiteral("№"), 45, Qt::AlignRight | Qt::AlignVCenter);
    items->addColumn(QStringLiteral("FULL_NAME_DOC"), QStringLiteral("Полное наим. документа"), 300);
    items->addColumn(QStringLiteral("NAIMEN"), QStringLiteral("Наименование"), 500);
    ui::bindTableView(DBGrid2, items);

    ui::Binder::bindLookup(DBLookupComboBox1, src, QStringLiteral("UNI_PROVERKA"),
                           &dm.ds(QStringLiteral("LIST_OF_PROV_OB")), QStringLiteral("UNI"), QStringLiteral("CONCAT"));
    ui::Binder::bind(DBEditBLANC_NOM, src, QStringLiteral("BLANC_NOM"));
    ui::Binder::bind(DBEditNOM, src, QStringLiteral("NOM"));
    ui::Binder::bind(DBDateDAT, src, QStringLiteral("DAT"));
    ui::Binder::bind(DBDateDAT_VIP, src, QStringLiteral("DAT_VIP"));
    ui::Binder::bind(DBEditKOL_M, src, QStringLiteral("KOL_M"));
    ui::Binder::bind(DBEditFAM, src, QStringLiteral("FAM"))->setReadOnly(true);
    ui::Binder::bind(DBEditPOD_OBJ, src, QStringLiteral("POD_OBJ"));
    ui::Binder::bind(DBMemoPRIM, src, QStringLiteral("PRIM"));

    // Another inspection chosen: the act's kind follows it. A move to another
    // act: its items and the object's name follow.
    connect(src, &db::DataSource::dataChanged, this, [this](const QString& field) {
        if (field.compare(QLatin1String("UNI_PROVERKA"), Qt::CaseInsensitive) == 0)
            ui::runGuarded([this] { logic_->inspectionChosen(); });
    });
    connect(&logic_->acts(), &db::Dataset::currentChanged, this, [this](int) {
        ui::runGuarded([this] { logic_->syncItems(); });
    });
    connect(&dm.src(QStringLiteral("DS_OBJCT")), &db::DataSource::dataChanged, this,
            [this](const QString&) { showObjectName(); });
}

void TACT_FORM::showObjectName() { DBText1->setText(objectCaption(*DataModule1)); }

void TACT_FORM::NEW_ZAP() { logic_->NEW_ZAP(); }

void TACT_FORM::deleteClicked()
{
    bool none = false;
    if (ui::runGuarded([&] { none = logic_->deleteCurrent(); }) && none)
        done(QDialog::Accepted);
}

void TACT_FORM::done(int r)
{
    if (!closing_) {
        if (!ui::runGuarded([this] { logic_->closeWindow(); }))
            return; // refused: the window stays open
        closing_ = true;
    }
    QDialog::done(r);
}

// ---------------------------------------------------------------- registration

void registerActWindows()
{
    registerWindowOpener(QStringLiteral("TACT_FORM"), [](const OpenContext& ctx) {
        ui::runGuarded([&] {
            TACT_FORM form(QApplication::activeWindow());
            finishWindowLaunch(ctx, &form, &form.logic().acts(), [&] { form.NEW_ZAP(); });
        });
    });
    registerWindowOpener(QStringLiteral("TPREDP_form"), [](const OpenContext& ctx) {
        ui::runGuarded([&] {
            TPREDP_form form(QApplication::activeWindow());
            finishWindowLaunch(ctx, &form, &form.logic().prescriptions(), [&] { form.NEW_ZAP(); });
        });
    });
}

} // namespace inspections
