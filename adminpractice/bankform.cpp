/*
 * Builds the window for the bank requisites or the budget codes and ties its grid and edit fields
 * to the one dataset BankLogic owns. The edit panel stays locked until a row is added or editing
 * is asked for, and locks again when the current row changes. Closing runs through done(), which
 * lets the window go only after BankLogic::close() has succeeded.
 */
#include "adminpractice/bankform.h"

#include "platform/ui/binder.h"
#include "platform/ui/datasetmodel.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace adminpractice {

TBANK_Form::TBANK_Form(TDataModule1& dm, int tag, QWidget* parent) : QDialog(parent), logic_(dm, tag)
{
    setObjectName(QStringLiteral("BANK_Form"));
    setWindowTitle(logic_.caption());
    // The dataset belongs to logic_, which is destroyed before the QDialog base deletes the child
    // widgets. The destructor's silenceChildren call runs while both still exist.
    db::Dataset* rows = &logic_.rows();
    auto* src = new db::DataSource(rows, QString(), this);
    auto* root = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    root->addLayout(left, 1);
    DBGrid1 = ui::grid(QStringLiteral("DBGrid1"), this, ui::kCompactGrid);
    auto* model = new ui::DatasetModel(rows, DBGrid1);
    PanelEdit = new QGroupBox(this);
    PanelEdit->setObjectName(QStringLiteral("PanelEdit"));
    auto* f = new QFormLayout(PanelEdit);
    // Adds one bound field as a form row. The object name is "DBEdit" plus the column, so NAME
    // gives DBEditNAME, the name addClick() searches for.
    auto edit = [&](const char* field, const QString& caption, int len) {
        QLineEdit* e = ui::edit(QStringLiteral("DBEdit") + QString::fromLatin1(field), PanelEdit, len);
        ui::Binder::bind(e, src, QString::fromLatin1(field));
        f->addRow(caption, e);
        return e;
    };
    if (tag == 2) {
        model->addColumn(QStringLiteral("NAME"), QStringLiteral("Статья"), 100);
        model->addColumn(QStringLiteral("TEXT"), QStringLiteral("Норма"), 230);
        model->addColumn(QStringLiteral("KBK"), QStringLiteral("КБК"), 170);
        model->addColumn(QStringLiteral("FEDB"), QStringLiteral("Фед. бюджет, %"), 115);
        model->addColumn(QStringLiteral("MESB"), QStringLiteral("Местн. бюджет, %"), 120);
        QLineEdit* article = edit("NAME", QStringLiteral("Статья :"), 0);
        // NAME comes from the joined AGS_ST, while updates go to AGS_ST_KBK, so the article cannot
        // be edited here.
        ui::Binder::bindingOf(article)->setReadOnly(true);
        edit("TEXT", QStringLiteral("Норма :"), 500);
        edit("KBK", QStringLiteral("КБК :"), 20);
        edit("FEDB", QStringLiteral("Доля федерального бюджета, % :"), 0);
        edit("MESB", QStringLiteral("Доля местного бюджета, % :"), 0);
    } else {
        model->addColumn(QStringLiteral("NAME"), QStringLiteral("Получатель"), 270);
        model->addColumn(QStringLiteral("INN"), QStringLiteral("ИНН"), 100);
        model->addColumn(QStringLiteral("NAME_B"), QStringLiteral("Банк получателя"), 200);
        edit("NAME", QStringLiteral("Наименование получателя :"), 0);
        edit("INN", QStringLiteral("ИНН :"), 0);
        edit("KPP", QStringLiteral("КПП :"), 0);
        edit("NOMSHET", QStringLiteral("Счет получателя :"), 0);
        edit("BIK", QStringLiteral("БИК :"), 0);
        edit("OKATO", QStringLiteral("ОКАТО :"), 0);
        edit("KBK", QStringLiteral("КБК :"), 0);
        edit("NAME_B", QStringLiteral("Банк получателя :"), 0);
        edit("SCHET_B", QStringLiteral("Счет банка :"), 0);
    }
    ui::bindTableView(DBGrid1, model);
    left->addWidget(DBGrid1, 1);
    left->addWidget(PanelEdit);
    PanelEdit->setEnabled(false);

    auto* column = new QVBoxLayout;
    // For the budget codes BtnAdd and BtnDelete stay null, so code that touches them has to test
    // the pointer first.
    if (tag == 1) {
        BtnAdd = ui::button(QStringLiteral("BtnAdd"), QStringLiteral("Добавить банк"), this, QStyle::SP_FileDialogNewFolder);
        BtnDelete = ui::button(QStringLiteral("BtnDelete"), QStringLiteral("Удалить"), this, QStyle::SP_TrashIcon);
        column->addWidget(BtnAdd);
        column->addWidget(BtnDelete);
        // The database calls behind adding and deleting can throw, so both clicks run inside the
        // guard; no exception may leave a Qt slot.
        connect(BtnAdd, &QPushButton::clicked, this, [this] { ui::runGuarded([&] { addClick(); }); });
        connect(BtnDelete, &QPushButton::clicked, this, [this] { ui::runGuarded([&] { deleteClick(); }); });
    }
    BtnEdit = ui::button(QStringLiteral("BtnEdit"), QStringLiteral("Редактировать данные"), this);
    auto* quit = ui::button(QStringLiteral("BtnExit"), QStringLiteral("Выйти"), this, QStyle::SP_DialogCloseButton);
    column->addWidget(BtnEdit);
    column->addStretch(1);
    column->addWidget(quit);
    root->addLayout(column);
    connect(BtnEdit, &QPushButton::clicked, this, [this] { editClick(); });
    // The field being typed in is stored first; if that fails the window stays open. accept() then
    // leads to done(), where the row itself is checked.
    connect(quit, &QPushButton::clicked, this, [this, quit] {
        quit->setFocus();
        if (ui::Binder::storeFocused())
            accept();
    });
    // Moving to another row locks the panel again, so editing has to be requested for each row.
    connect(rows, &db::Dataset::currentChanged, this, [this] {
        PanelEdit->setEnabled(false);
        updateButtons();
    });
    // The rows were opened before the signal was connected, so the first button state is set by
    // hand.
    updateButtons();
    resize(tag == 2 ? 980 : 820, 520);
}

void TBANK_Form::updateButtons()
{
    const bool any = logic_.hasRows();
    if (BtnDelete)
        BtnDelete->setEnabled(any);
    BtnEdit->setEnabled(any);
}

void TBANK_Form::addClick()
{
    // Input in the focused field is stored before a new row takes its place; if it cannot be,
    // nothing is added.
    if (!ui::Binder::storeFocused())
        return;
    logic_.addBank();
    updateButtons();
    // Unlocked only after addBank(), because a row change during the append locks the panel
    // through currentChanged.
    PanelEdit->setEnabled(true);
    if (auto* name = PanelEdit->findChild<QLineEdit*>(QStringLiteral("DBEditNAME")))
        name->setFocus();
}

void TBANK_Form::deleteClick()
{
    logic_.deleteBank();
    // Deleting the last row leaves nothing to edit or delete, so the buttons are set again.
    updateButtons();
}

void TBANK_Form::editClick()
{
    // Without a current row the panel stays locked.
    PanelEdit->setEnabled(logic_.hasRows());
}

// Accepting, Escape and the title bar's close button all end here in QDialog, so each of them
// checks the row and stores a pending edit. When close() throws, the base call is skipped and the
// window stays open for correction.
void TBANK_Form::done(int result)
{
    if (ui::runGuarded([&] { logic_.close(); }))
        QDialog::done(result);
}

} // namespace adminpractice
