/*
 * Asks for the department at start-up when Global.id_raion is still 0. The dialog lists
 * DISP_RAION, and its button or a double click runs choose(), which puts the row's code into
 * Global and the local settings file. The caller learns the outcome from Global, not from the
 * dialog's result.
 */
#include "shell/formstart.h"

#include "platform/ui/datasetmodel.h"
#include "platform/ui/messages.h"
#include "platform/ui/teardown.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "platform/settings/inifile.h"
#include "platform/settings/paths.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

// ---------------------------------------------------------------- FormStartLogic

FormStartLogic::FormStartLogic()
{
    // Checked before the first use of the pointer; the exception passes through the dialog's
    // constructor to the guard in chooseDepartmentIfNeeded().
    if (!DataModule1)
        throw db::Error(QStringLiteral("Нет модуля данных"));
    query_ = std::make_unique<db::Dataset>(DataModule1->IBDatabase_main, DataModule1->IBTransaction1,
                                           QStringLiteral("IBQuery1"));
    query_->setSelectSql(QStringLiteral("select * from DISP_RAION"));
    query_->setReadOnly(true);
    if (!query_->isOpen())
        query_->open();
    // A handful of rows: all of them, so that the grid shows every department at once.
    query_->fetchAll();
}

// False means no row is current, and the dialog then stays open.
bool FormStartLogic::choose()
{
    if (!query_->isOpen() || query_->recNo() < 0)
        return false;
    const int code = query_->field(QStringLiteral("COD")).asInt();
    // Set before the file is written, so after a failed save the choice still holds for this run
    // and the user sees an error.
    Global.id_raion = code;
    IniFile local(paths::localIniFile());
    local.setValue(QStringLiteral("Region"), QStringLiteral("Region"), QString::number(code));
    if (!local.save())
        ui::messages().error(QStringLiteral("Не удалось записать файл ") + paths::localIniFile());
    return true;
}

// ---------------------------------------------------------------- TForm_start

TForm_start::TForm_start(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm_start"));
    setWindowTitle(QStringLiteral("Выберите свой район из предложенного списка"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    // Created before the grid, because the model works on its dataset.
    logic_ = std::make_unique<FormStartLogic>();

    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    model_ = new ui::DatasetModel(&logic_->IBQuery1(), DBGrid1);
    model_->addColumn(QStringLiteral("NAME"), QStringLiteral("Наименование отдела"));
    ui::bindTableView(DBGrid1, model_);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    DBGrid1->setAlternatingRowColors(true);
    // Department names are long: show them whole on as many lines as they need.
    DBGrid1->setWordWrap(true);
    // The hidden vertical header still governs the row heights, so wrapped names get the room they
    // need.
    DBGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);

    BitBtn1 = new QPushButton(style()->standardIcon(QStyle::SP_DialogApplyButton), QStringLiteral("Выбрать"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    BitBtn1->setMinimumWidth(110);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BitBtn1);
    buttons->addStretch(1);
    auto* v = new QVBoxLayout(this);
    v->addWidget(DBGrid1, 1);
    v->addLayout(buttons);
    resize(640, 400);

    connect(BitBtn1, &QPushButton::clicked, this, &TForm_start::BitBtn1Click);
    connect(DBGrid1, &QTableView::doubleClicked, this, &TForm_start::BitBtn1Click);
}

TForm_start::~TForm_start()
{
    // The grid goes first: it watches the dataset.
    delete DBGrid1;
    DBGrid1 = nullptr;
    ui::silenceChildren(this);
}

void TForm_start::BitBtn1Click()
{
    // Stays false if choose() throws, so the dialog remains open.
    bool chosen = false;
    ui::runGuarded([&] { chosen = logic_->choose(); });
    if (chosen)
        accept();
}

// ---------------------------------------------------------------- start-up

bool chooseDepartmentIfNeeded()
{
    // False means that nothing was chosen here, which includes a department already set.
    if (Global.id_raion != 0 || !DataModule1 || !DataModule1->IBDatabase_main.connected())
        return false;
    std::unique_ptr<TForm_start> f;
    if (!ui::runGuarded([&] { f = std::make_unique<TForm_start>(); }))
        return false;
    // With an empty table there is nothing to pick, so no dialog appears.
    if (!f->logic().hasRows())
        return false;
    ui::messages().exec(f.get());
    // Closing the dialog without a choice leaves 0, hence false.
    return Global.id_raion != 0;
}
