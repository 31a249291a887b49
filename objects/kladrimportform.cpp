/*
 * Shows the street import as a dialog: a path, a region box, an area box and a street grid, each
 * enabled by the step before it. Button clicks and box changes go through runStep, which calls the
 * matching method of logic_ and then sync(). The widgets keep no progress of their own: sync()
 * redraws lists, enabled groups and caption colours from the logic's step, whether the call
 * succeeded or not. The grid reads the logic's street dataset directly through a model. A window
 * opener registered at the end builds a new dialog for each opening.
 */
#include "objects/kladrimportform.h"

#include "platform/office/desktop.h"
#include "platform/settings/paths.h"
#include "platform/ui/datasetmodel.h"
#include "platform/ui/messages.h"
#include "platform/ui/teardown.h"
#include "platform/ui/widgets.h"
#include "shell/datamodule.h"
#include "shell/launch.h"
#include "shell/mainlogic.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableView>
#include <QVBoxLayout>

namespace objects {

namespace {

// The hourglass for the length of a handler.
struct Busy {
    // Tied to a scope, so the cursor is also restored when the handler leaves by an exception.
    Busy() { office::setBusyCursor(true); }
    ~Busy() { office::setBusyCursor(false); }
};

void paintCaption(QWidget* w, const QColor& c)
{
    // Keeps the colour on the widget as a value, so it can be read back without parsing the style
    // sheet.
    w->setProperty("captionColour", c);
    const QString colour = c.name();
    // A style sheet also applies to a widget's children, so a plain colour on a group box would
    // tint the boxes and grid inside it. The title selector limits it to the caption.
    if (qobject_cast<QGroupBox*>(w))
        w->setStyleSheet(QStringLiteral("QGroupBox::title { color: %1; }").arg(colour));
    else
        w->setStyleSheet(QStringLiteral("color: %1;").arg(colour));
}

} // namespace

// DataModule1 is dereferenced here, so the data module must exist before the dialog is built.
TForm_Add_street_from_kladr::TForm_Add_street_from_kladr(QWidget* parent) : QDialog(parent), logic_(*DataModule1)
{
    setObjectName(QStringLiteral("Form_Add_street_from_kladr"));
    setWindowTitle(QStringLiteral("Импорт улиц из ФИАС"));
    auto* top = new QVBoxLayout(this);

    Label_path = new QLabel(QStringLiteral("Укажите путь к базе данных ФИАС:"), this);
    Label_path->setObjectName(QStringLiteral("Label_path"));
    top->addWidget(Label_path);
    auto* pathRow = new QHBoxLayout;
    Edit_path = ui::edit(QStringLiteral("Edit_path"), this);
    BitBtn_dir = ui::button(QStringLiteral("BitBtn_dir"), QStringLiteral("Изменить директорию"), this,
                            QStyle::SP_DirOpenIcon);
    pathRow->addWidget(Edit_path, 1);
    pathRow->addWidget(BitBtn_dir);
    top->addLayout(pathRow);
    BitBtn_connect = ui::button(QStringLiteral("BitBtn_connect"), QStringLiteral("Подключиться к БД ФИАС"), this,
                                QStyle::SP_DriveNetIcon);
    auto* connectRow = new QHBoxLayout;
    connectRow->addWidget(BitBtn_connect);
    connectRow->addStretch(1);
    top->addLayout(connectRow);

    GroupBox_region = new QGroupBox(QStringLiteral("Выберите регион"), this);
    GroupBox_region->setObjectName(QStringLiteral("GroupBox_region"));
    auto* rl = new QVBoxLayout(GroupBox_region);
    ComboBox_region = ui::combo(QStringLiteral("ComboBox_region"), GroupBox_region, 40);
    rl->addWidget(ComboBox_region);
    top->addWidget(GroupBox_region);

    GroupBox_area = new QGroupBox(QStringLiteral("Выберите район или город"), this);
    GroupBox_area->setObjectName(QStringLiteral("GroupBox_area"));
    auto* al = new QVBoxLayout(GroupBox_area);
    ComboBox_area = ui::combo(QStringLiteral("ComboBox_area"), GroupBox_area, 40);
    al->addWidget(ComboBox_area);
    top->addWidget(GroupBox_area);

    GroupBox_streets = new QGroupBox(QStringLiteral("Список улиц"), this);
    GroupBox_streets->setObjectName(QStringLiteral("GroupBox_streets"));
    auto* sl = new QVBoxLayout(GroupBox_streets);
    // One-line rows; the name column takes the spare width.
    DBGrid1 = ui::grid(QStringLiteral("DBGrid1"), GroupBox_streets, ui::GridLook{22, true, true, false});
    // The model points to a dataset owned by logic_. The same object serves all areas, as
    // chooseArea only changes its query, so the model is bound once.
    auto* model = new ui::DatasetModel(&logic_.streets(), DBGrid1);
    model->addColumn(QStringLiteral("SOCR"), QStringLiteral("сокр"), 50);
    model->addColumn(QStringLiteral("NAME"), QStringLiteral("Название"), 264);
    ui::bindTableView(DBGrid1, model);
    sl->addWidget(DBGrid1, 1);
    BitBtn_import = ui::button(QStringLiteral("BitBtn_import"), QStringLiteral("Импортировать улицы"), GroupBox_streets,
                               QStyle::SP_ArrowDown);
    auto* il = new QHBoxLayout;
    il->addStretch(1);
    il->addWidget(BitBtn_import);
    sl->addLayout(il);
    top->addWidget(GroupBox_streets, 1);

    BitBtn_exit = ui::button(QStringLiteral("BitBtn_exit"), QStringLiteral("Выход"), this, QStyle::SP_DialogCloseButton);
    auto* bl = new QHBoxLayout;
    bl->addStretch(1);
    bl->addWidget(BitBtn_exit);
    top->addLayout(bl);

    connect(BitBtn_dir, &QPushButton::clicked, this, [this] { chooseFileClicked(); });
    connect(BitBtn_connect, &QPushButton::clicked, this, [this] { connectClicked(); });
    // This signal also comes when code changes the index, so fillBox blocks it while it refills a
    // box.
    connect(ComboBox_region, &QComboBox::currentIndexChanged, this, [this](int i) { regionChosen(i); });
    connect(ComboBox_area, &QComboBox::currentIndexChanged, this, [this](int i) { areaChosen(i); });
    connect(BitBtn_import, &QPushButton::clicked, this, [this] { importClicked(); });
    connect(BitBtn_exit, &QPushButton::clicked, this, [this] { accept(); });
    // Called once before any step, so the dialog opens with only the path part enabled and its
    // label green.
    sync();
    resize(560, 560);
}

// This must happen here, in the destructor's body: logic_ is destroyed next, while the child
// widgets live on until the base class deletes them, and their handlers and the grid's model use
// logic_.
TForm_Add_street_from_kladr::~TForm_Add_street_from_kladr() { ui::silenceChildren(this); }

void TForm_Add_street_from_kladr::chooseFileClicked()
{
    const QString current = Edit_path->text().trimmed();
    // The file dialog starts in the folder of the path already entered, or in the program's folder
    // when there is none.
    const QString dir = current.isEmpty() ? paths::programDir() : QFileInfo(current).absolutePath();
    const QString chosen = ui::messages().openFile(QStringLiteral("Открыть"), dir, QString());
    // An empty answer keeps the old path. A chosen file is only written into the field; connecting
    // waits for its own button.
    if (!chosen.isEmpty())
        Edit_path->setText(chosen);
}

// Runs one step of the logic and then redraws. The result of the logic's methods is not needed,
// since they show their own messages and sync() reads the step they left.
void TForm_Add_street_from_kladr::runStep(const std::function<void()>& handler)
{
    {
        // The inner block ends the busy cursor before the window is redrawn.
        Busy busy;
        ui::runGuarded(handler);
    }
    // Needed after a failure as well, because a step may have cleared lists and gone back before
    // it failed.
    sync();
}

void TForm_Add_street_from_kladr::connectClicked()
{
    runStep([this] { logic_.connectTo(Edit_path->text()); });
}

void TForm_Add_street_from_kladr::regionChosen(int index)
{
    // Index -1 means that nothing is chosen. The others match positions in regions(), because
    // fillBox adds the items in list order.
    if (index >= 0 && index < logic_.regions().size())
        runStep([&] { logic_.chooseRegion(logic_.regions().at(index).code); });
}

void TForm_Add_street_from_kladr::areaChosen(int index)
{
    // The code is passed by reference from the list itself, which works because chooseArea leaves
    // areas_ alone.
    if (index >= 0 && index < logic_.areas().size())
        runStep([&] { logic_.chooseArea(logic_.areas().at(index).code); });
}

void TForm_Add_street_from_kladr::importClicked()
{
    runStep([this] { logic_.importStreets(); });
}

void TForm_Add_street_from_kladr::fillBox(QComboBox* box, const QList<KladrImportLogic::Item>& items)
{
    // Filled only when the list changed, so that the chosen item stays.
    bool same = box->count() == items.size();
    // Compares both code and text, and stops at the first difference. Without this check each
    // sync() would clear the user's choice.
    for (int i = 0; same && i < items.size(); ++i)
        same = box->itemData(i).toString() == items.at(i).code && box->itemText(i) == items.at(i).text;
    if (same)
        return;
    // Clearing and filling change the current index, and without the block that would start
    // regionChosen or areaChosen in the middle of a redraw.
    const QSignalBlocker block(box);
    box->clear();
    for (const KladrImportLogic::Item& it : items)
        box->addItem(it.text, it.code);
    // Qt selects the first item added to an empty box. It is unselected so that the user's first
    // pick, even of the top item, counts as a change and starts the step.
    box->setCurrentIndex(-1);
}

void TForm_Add_street_from_kladr::sync()
{
    const KladrStep step = logic_.step();
    fillBox(ComboBox_region, logic_.regions());
    fillBox(ComboBox_area, logic_.areas());
    // The steps are compared by order, so groups already passed stay enabled and an earlier choice
    // can be changed. At step Area the region and area boxes are open and the streets are not.
    GroupBox_region->setEnabled(step >= KladrStep::Region);
    GroupBox_area->setEnabled(step >= KladrStep::Area);
    GroupBox_streets->setEnabled(step >= KladrStep::Streets);
    paintCaption(Label_path, KladrImportLogic::captionColour(KladrStep::Connect, step));
    paintCaption(GroupBox_region, KladrImportLogic::captionColour(KladrStep::Region, step));
    paintCaption(GroupBox_area, KladrImportLogic::captionColour(KladrStep::Area, step));
    paintCaption(GroupBox_streets, KladrImportLogic::captionColour(KladrStep::Streets, step));
}

void registerStreetClassifierImport()
{
    registerWindowOpener(QStringLiteral("TForm_Add_street_from_kladr"), [](const OpenContext&) {
        ui::runGuarded([] {
            // The dialog lives on the stack for one modal run, so closing it destroys the logic,
            // which closes the street dataset and detaches the classifier.
            TForm_Add_street_from_kladr f(QApplication::activeWindow());
            ui::messages().exec(&f);
        });
    });
}

} // namespace objects
