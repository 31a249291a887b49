/*
 * Builds the acts window on the shared document frame and registers the openers that launch it and
 * the prescriptions window by name. Construction goes from layout to data to binding: the card's
 * widgets are made, ActsLogic selects the acts, and then the grids and card fields are attached to
 * the datasets. From there the datasets drive the display, and the window's logic stays in
 * ActsLogic. The data module and the opening context in Global must be ready before a window is
 * created.
 */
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
#include <QPushButton>
#include <QTableView>

namespace inspections {

// The logic is made in the initializer list because the body uses it from documentActions() on; it
// also takes Global.Tag at that moment.
TACT_FORM::TACT_FORM(QWidget* parent) : DocumentWindow(parent), logic_(std::make_unique<ActsLogic>(*DataModule1))
{
    setObjectName(QStringLiteral("TACT_FORM"));
    setWindowTitle(ActsLogic::captionFor(Global.typ_nadzor));
    setActions(documentActions(*logic_));
    // Must precede bindFields(), which binds DBDateDAT_VIP: that pointer is null until build()
    // creates the row.
    build();
    logic_->RANGE_ZAP();
    bindFields();
    // Depends on the context kept by the logic, which does not change during the window's life, so
    // setting it once is enough.
    BitBtnNew->setEnabled(logic_->canCreate());
    showObjectName();
    resize(1120, 780);
}

TACT_FORM::~TACT_FORM() = default;

void TACT_FORM::build()
{
    beginCard(QStringLiteral("Акт проверки"), 170);
    numberRow(1, QStringLiteral("№ акта:"), QStringLiteral("№ п/п"));
    DBDateDAT_VIP = dateRow(2, QStringLiteral("Дата регистрации:"), QStringLiteral("DBDateDAT_VIP"),
                            QStringLiteral("Дата выдачи:"));
    countRow(3);
    endCard(4, QStringLiteral(" Примечание"), 3);
    endFrame(QStringLiteral("Выявленные нарушения"), 140, QStringLiteral("Акт"),
             QStringLiteral("Печать акта; правая кнопка мыши — выбор бланка"), 130);
}

void TACT_FORM::bindFields()
{
    TDataModule1& dm = *DataModule1;
    db::DataSource* src = &dm.src(QStringLiteral("DS_OB_ACT"));

    // The grid is given as the model's parent, so the model is meant to live as long as the grid
    // and needs no delete here. The items model below is made the same way.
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

    bindCard(src);
    ui::Binder::bind(DBDateDAT_VIP, src, QStringLiteral("DAT_VIP"));

    // Another inspection chosen: the act's kind follows it. A move to another
    // act: its items and the object's name follow.
    followData(src, logic_->acts());
}

// ---------------------------------------------------------------- registration

void registerActWindows()
{
    registerWindowOpener(QStringLiteral("TACT_FORM"), [](const OpenContext& ctx) {
        ui::runGuarded([&] {
            // The form is a local object and is destroyed when this function ends, so nothing may
            // keep a pointer to it after finishWindowLaunch() returns. The callback creates a new
            // act through the form and captures it by reference, which is valid for the same span.
            TACT_FORM form(QApplication::activeWindow());
            finishWindowLaunch(ctx, &form, &form.logic().acts(), [&] { form.NEW_ZAP(); });
        });
    });
    // The prescriptions window follows the same pattern, with its own dataset handed to the
    // launch.
    registerWindowOpener(QStringLiteral("TPREDP_form"), [](const OpenContext& ctx) {
        ui::runGuarded([&] {
            TPREDP_form form(QApplication::activeWindow());
            finishWindowLaunch(ctx, &form, &form.logic().prescriptions(), [&] { form.NEW_ZAP(); });
        });
    });
}

} // namespace inspections
