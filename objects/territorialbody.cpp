/*
 * Edits the one NASTR_ORGAN_ZEMK row that belongs to the current region. The form's constructor
 * calls opening(), which finds the row or creates it, and then binds the edits to it. Leaving
 * through the button, Esc or the close box goes through reject(), which stores the focused field,
 * posts the row and closes the dataset. The destructor does the same posting and closing if
 * reject() never got that far, and closed_ keeps the two from both doing it.
 */
#include "objects/territorialbody.h"

#include "documents/fill.h"
#include "platform/ui/binder.h"
#include "platform/ui/messages.h"
#include "platform/ui/teardown.h"
#include "platform/ui/widgets.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "shell/mainlogic.h"
#include "shell/routines.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace objects {

// The key is worked out once from the region current at construction; a later change of
// Global.id_raion does not reach this object.
TerritorialBodyLogic::TerritorialBodyLogic(TDataModule1& dm) : dm_(dm), key_(documents::territorialBodyKey(Global.id_raion))
{
}

db::Dataset& TerritorialBodyLogic::organ() const { return dm_.ds(QStringLiteral("NASTR_ORGAN_ZEMK")); }

// Both sides of the comparison are put in capitals, so a key stored in another case still matches
// and no second row is made. A new row is posted at once with only its key filled, which gives the
// bound edits a stored row to work on.
void TerritorialBodyLogic::opening()
{
    db::Dataset& o = organ();
    reopen(o, QStringLiteral("select * from NASTR_ORGAN_ZEMK where upper(ID_RAION_SOCR)=upper(:K)"),
           {{QStringLiteral("K"), key_}});
    if (!o.isEmpty())
        return;
    o.append();
    o.field(QStringLiteral("ID_RAION_SOCR")) = key_;
    o.post();
}

// The post comes before the close. If it raises, the dataset stays open with the edit still in it.
void TerritorialBodyLogic::closing()
{
    db::Dataset& o = organ();
    if (o.editing())
        o.post();
    o.close();
}

TForm_nastr_organ::TForm_nastr_organ(QWidget* parent) : QDialog(parent), logic_(*DataModule1)
{
    setObjectName(QStringLiteral("Form_nastr_organ"));
    setWindowTitle(QStringLiteral("Настройки территориального органа ЗЕМК"));
    logic_.opening();
    db::DataSource* src = &DataModule1->src(QStringLiteral("DS_NASTR_ORGAN_ZEMK"));
    auto* top = new QVBoxLayout(this);
    auto* group = new QGroupBox(QStringLiteral("Информация о территориальном органе ЗЕМК России"), this);
    group->setObjectName(QStringLiteral("GroupOrgan"));
    auto* g = new QGridLayout(group);
    // Shared by reference with the lambda below, which moves it on by one for each field. It must
    // be set back to 0 before a second grid is filled.
    int r = 0;
    auto line = [&](const char* field, const QString& caption, int length, QWidget* parent, QGridLayout* grid) {
        QLineEdit* e = ui::edit(QStringLiteral("DBEdit") + QString::fromLatin1(field), parent, length);
        ui::Binder::bind(e, src, QString::fromLatin1(field));
        grid->addWidget(ui::caption(caption, parent), r, 0);
        grid->addWidget(e, r++, 1);
        return e;
    };
    DBEditNAME = line("NAME", QStringLiteral("Наименование"), 500, group, g);
    DBEditADRES = line("ADRES", QStringLiteral("Адрес"), 500, group, g);
    DBEditTEL = line("TEL", QStringLiteral("Телефон"), 100, group, g);
    DBEditFAX = line("FAX", QStringLiteral("Факс"), 100, group, g);
    DBEditMAIL = line("MAIL", QStringLiteral("Эл. адрес"), 100, group, g);
    auto* head = new QGroupBox(QStringLiteral("Начальник управления"), group);
    head->setObjectName(QStringLiteral("GroupHead"));
    auto* hg = new QGridLayout(head);
    r = 0;
    DBEditFIO = line("FIO", QStringLiteral("ФИО"), 200, head, hg);
    DBEditDOLG = line("DOLG", QStringLiteral("Должность"), 250, head, hg);
    DBEditZVAN = line("ZVAN", QStringLiteral("Звание"), 100, head, hg);
    hg->setColumnStretch(1, 1);
    // The five fields NAME to MAIL took rows 0 to 4, so the nested group goes into row 5. Adding a
    // field above means moving this number.
    g->addWidget(head, 5, 0, 1, 2);
    g->setColumnStretch(1, 1);
    top->addWidget(group);
    auto* buttons = new QHBoxLayout;
    BtnExit = ui::button(QStringLiteral("BtnExit"), QStringLiteral("Выход"), this);
    buttons->addStretch(1);
    buttons->addWidget(BtnExit);
    top->addLayout(buttons);
    connect(BtnExit, &QPushButton::clicked, this, [this] { reject(); });
    resize(720, 420);
}

TForm_nastr_organ::~TForm_nastr_organ()
{
    // Reached with closed_ false when the form is destroyed without a successful reject(). The
    // guard keeps a failing post from throwing out of the destructor.
    if (!closed_)
        ui::runGuarded([this] { logic_.closing(); });
    ui::silenceChildren(this);
}

void TForm_nastr_organ::reject()
{
    if (closed_ || !ui::Binder::storeFocused())
        return;
    // On failure the window stays open and closed_ stays false, so the user can correct the row
    // and try again.
    if (!ui::runGuarded([this] { logic_.closing(); }))
        return;
    closed_ = true;
    QDialog::reject();
}

void registerTerritorialBodyWindow()
{
    registerWindowOpener(QStringLiteral("TForm_nastr_organ"), [](const OpenContext&) {
        // The form takes nothing from the open context; its row follows from the region alone.
        ui::runGuarded([] {
            TForm_nastr_organ f(QApplication::activeWindow());
            ui::messages().exec(&f);
        });
    });
}

} // namespace objects
