/*
 * Shows the copy candidates held by PartyCopyLogic in a modal dialog with a debounced search, and
 * registers the opener that builds it. The logic object is constructed first and searched once
 * before the grid's model is bound to its candidates, so the grid opens already filled. Typing,
 * the copy button and a double click on the grid all end in calls to that one object. A successful
 * copy closes the dialog as accepted.
 */
#include "adminpractice/partycopyform.h"

#include "platform/ui/datasetmodel.h"
#include "platform/ui/debounce.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "shell/datamodule.h"
#include "shell/mainlogic.h"
#include "shell/routines.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace adminpractice {

namespace {

// Yields a dataset only when the data module exists, knows the name and has the dataset open. A
// null result covers all three failures, so a caller cannot tell them apart.
db::Dataset* openDataset(const QString& name)
{
    if (!DataModule1)
        return nullptr;
    db::Dataset* d = DataModule1->findDataset(name);
    return d && d->isOpen() ? d : nullptr;
}

} // namespace

Tinformation_copy_Form::Tinformation_copy_Form(TDataModule1& dm, int mode, db::Dataset* experts, QWidget* parent)
    : QDialog(parent),
      logic_(dm, mode, openDataset(QStringLiteral("OB_ADMPR")), openDataset(QStringLiteral("OB_ADMDELO")), experts)
{
    setObjectName(QStringLiteral("information_copy_Form"));
    setWindowTitle(logic_.caption());
    auto* root = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Поиск"), this));
    EditSearch = ui::edit(QStringLiteral("EditSearch"), this, 100);
    EditSearch->setPlaceholderText(QStringLiteral("не менее трёх букв фамилии"));
    top->addWidget(EditSearch, 1);
    root->addLayout(top);

    logic_.search();
    DBGrid1 = ui::grid(QStringLiteral("DBGrid1"), this, ui::GridLook{22, true, true, false});
    // The model is given the address of the list inside logic_, so later searches work on the list
    // the grid already shows and no new model is built.
    auto* model = new ui::DatasetModel(&logic_.candidates(), DBGrid1);
    const Qt::Alignment align = logic_.centred() ? Qt::AlignCenter : (Qt::AlignLeft | Qt::AlignVCenter);
    // The widths as the list was laid out for the small window, a little wider.
    for (const CopyColumn& c : logic_.columns())
        model->addColumn(c.field, c.title, c.width * 3 / 2, align);
    ui::bindTableView(DBGrid1, model);
    root->addWidget(DBGrid1, 1);

    auto* buttons = new QHBoxLayout;
    BtnCopy = ui::button(QStringLiteral("BtnCopy"), QStringLiteral("Скопировать"), this, QStyle::SP_DialogApplyButton);
    BtnExport = ui::button(QStringLiteral("BtnExport"), QStringLiteral("Экспорт в excel"), this);
    QPushButton* quit = ui::button(QStringLiteral("BtnExit"), QStringLiteral("Выход"), this, QStyle::SP_DialogCloseButton);
    BtnCopy->setVisible(logic_.canCopy());
    BtnExport->setVisible(logic_.canExport());
    buttons->addWidget(BtnCopy);
    buttons->addWidget(BtnExport);
    buttons->addStretch(1);
    buttons->addWidget(quit);
    root->addLayout(buttons);
    resize(logic_.centred() ? 640 : 760, 460);

    // The callback reads EditSearch when it fires, not when a key was pressed, so a burst of
    // typing ends in one search over the final text.
    search_ = new ui::Debounce(300, [this] { ui::runGuarded([&] { logic_.search(EditSearch->text()); }); }, this);
    connect(EditSearch, &QLineEdit::textChanged, search_, &ui::Debounce::trigger);
    connect(BtnCopy, &QPushButton::clicked, this, [this] { ui::runGuarded([&] { copyClick(); }); });
    connect(DBGrid1, &QTableView::doubleClicked, this, [this] { ui::runGuarded([&] { copyClick(); }); });
    connect(quit, &QPushButton::clicked, this, &QDialog::reject);
    connect(BtnExport, &QPushButton::clicked, this, [this] {
        ui::runGuarded([&] { ExportGridToExcelFile(QStringLiteral("experts_nor.xlsx"), DBGrid1); });
    });
}

void Tinformation_copy_Form::flushSearch() { search_->flush(); }

void Tinformation_copy_Form::copyClick()
{
    // A search still waiting would leave the grid on the previous text's candidates; flushing it
    // first makes the copy act on what was typed. The dialog stays open when copy() returns false.
    flushSearch();
    if (logic_.copy())
        accept();
}

void registerPartyCopyWindow()
{
    registerWindowOpener(QStringLiteral("Tinformation_copy_Form"), [](const OpenContext& ctx) {
        ui::runGuarded([&] {
            // A missing "target" option converts to 0 and so to a null pointer, which is what lets
            // the "dataset" name be tried next. The pointer is used as given, so its dataset must
            // outlive the dialog.
            db::Dataset* target = reinterpret_cast<db::Dataset*>(ctx.options.value(QStringLiteral("target")).value<quintptr>());
            if (!target && ctx.options.contains(QStringLiteral("dataset")))
                target = openDataset(ctx.options.value(QStringLiteral("dataset")).toString());
            Tinformation_copy_Form f(*DataModule1, ctx.formTag, target, QApplication::activeWindow());
            ui::messages().exec(&f);
        });
    });
}

} // namespace adminpractice
