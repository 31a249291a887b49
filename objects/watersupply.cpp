/*
 * Keeps an object's fire water supply record and edits it in a modal-style card, with a separate
 * small window for one long text column. The logic class works on the shared dataset VODOPR and
 * takes the object's keys from the current object row; the card binds its fields to the same
 * dataset through the data source DS_VODOPR, so both see one current row. Closing runs in a fixed
 * order: the focused field is stored, the required fields are checked, then the row is posted.
 * Deleting closes the card without that check.
 */
#include "objects/watersupply.h"

#include "platform/ui/binder.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "shell/datamodule.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QIntValidator>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace objects {

// ---------------------------------------------------------------- logic

WaterSupplyLogic::WaterSupplyLogic(TDataModule1& dm) : dm_(dm) {}

db::Dataset& WaterSupplyLogic::vodopr() const { return dm_.ds(QStringLiteral("VODOPR")); }

// Takes both keys from the current object row, so that row has to be the right one before the
// call. The new row is posted at once with its defaults, and the card then opens on a stored row,
// not on a pending insert.
void WaterSupplyLogic::NewZAP()
{
    db::Dataset& o = dm_.OBJ();
    db::Dataset& v = vodopr();
    // P1 and P2 limit the dataset to one object. They are set only when it is closed; a dataset
    // that is already open keeps the selection it was opened with.
    if (!v.isOpen()) {
        v.setParam(QStringLiteral("P1"), o.value(QStringLiteral("ID_RAION")));
        v.setParam(QStringLiteral("P2"), o.value(QStringLiteral("OBJCT_COD")));
        v.open();
    }
    // An edit still under way on the current row has to be settled before the append moves away
    // from it.
    v.checkBrowse();
    v.append();
    v.field(QStringLiteral("ID_RAION")) = o.value(QStringLiteral("ID_RAION"));
    v.field(QStringLiteral("OBJCT_COD")) = o.value(QStringLiteral("OBJCT_COD"));
    v.field(QStringLiteral("COD_IDENT")) = o.field(QStringLiteral("COD_IDENT")).asString().trimmed();
    v.field(QStringLiteral("VODOPROV")) = 1;
    v.field(QStringLiteral("ISPR")) = 0;
    v.field(QStringLiteral("OBSLUJ")) = 0;
    v.post();
}

// With no row there is nothing to require, so the window may close. Otherwise both values are
// needed: a date with 4 valves passes, while a date with 0 valves, or 4 valves without a date,
// shows the message and keeps the window open.
bool WaterSupplyLogic::exitClicked()
{
    db::Dataset& v = vodopr();
    if (!v.isOpen() || v.recNo() < 0)
        return true;
    if (!v.field(QStringLiteral("DAT_LAST")).isNull() && v.field(QStringLiteral("KOL_PK")).asInt() != 0)
        return true;
    ui::messages().information(kWaterRequired, QStringLiteral("Внимание"));
    return false;
}

// Does no checking of its own; mayClose() calls it only after exitClicked() has agreed. A row that
// is not being edited is left alone, since there is nothing to post.
void WaterSupplyLogic::closing()
{
    db::Dataset& v = vodopr();
    if (v.editing())
        v.post();
}

bool WaterSupplyLogic::deleteClicked()
{
    db::Dataset& v = vodopr();
    if (!v.isOpen() || v.recNo() < 0) {
        ui::messages().spravka(QStringLiteral("Нет данных для удаления!"));
        return false;
    }
    // The question comes before anything is touched, so a refusal leaves the row and a pending
    // edit as they were.
    if (!ui::messages().question(QStringLiteral("Удалить запись?"), QStringLiteral("Внимание"), ui::Icon::Information))
        return false;
    // A row still being inserted is not in the table yet, so dropping the insert is enough; a
    // stored row has to be deleted.
    if (v.state() == db::DataSetState::Insert)
        v.cancel();
    else
        v.remove();
    return true;
}

// ---------------------------------------------------------------- window

Tvodopr_form::Tvodopr_form(QWidget* parent) : RecordDialog(parent), logic_(*DataModule1)
{
    setObjectName(QStringLiteral("vodopr_form"));
    setWindowTitle(QStringLiteral("Информация о внутреннем противопожарном водопроводе"));
    // No close box: the window is left through "Выход" (also Esc) or "Удалить".
    setWindowFlags((windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint) & ~Qt::WindowCloseButtonHint &
                   ~Qt::WindowContextHelpButtonHint);
    // The data source belongs to the data module and is shared; the window only connects to it.
    db::DataSource* src = &DataModule1->src(QStringLiteral("DS_VODOPR"));

    auto* top = new QVBoxLayout(this);
    auto* main = new QGroupBox(QStringLiteral("Основные данные"), this);
    main->setObjectName(QStringLiteral("GroupMain"));
    auto* g = new QGridLayout(main);
    DBCheckISPR = ui::checkBox(QStringLiteral("DBCheckISPR"), QStringLiteral("Исправен"), main);
    DBCheckOBSLUJ = ui::checkBox(QStringLiteral("DBCheckOBSLUJ"), QStringLiteral("Обслуживается"), main);
    DBEditDAT_LAST = new ui::DateEdit(main);
    DBEditDAT_LAST->setObjectName(QStringLiteral("DBEditDAT_LAST"));
    DBEditKOL_PK = ui::edit(QStringLiteral("DBEditKOL_PK"), main, 9);
    DBEditDIAM = ui::edit(QStringLiteral("DBEditDIAM"), main, 9);
    g->addWidget(DBCheckISPR, 0, 0);
    g->addWidget(DBCheckOBSLUJ, 0, 1);
    g->addWidget(ui::caption(QStringLiteral("Дата последней\nпроверки :"), main), 1, 0);
    g->addWidget(DBEditDAT_LAST, 1, 1);
    g->addWidget(ui::caption(QStringLiteral("Количество ПК :"), main), 2, 0);
    g->addWidget(DBEditKOL_PK, 2, 1);
    g->addWidget(ui::caption(QStringLiteral("Диаметр сети(мм) :"), main), 3, 0);
    g->addWidget(DBEditDIAM, 3, 1);
    top->addWidget(main);
    auto* note = new QGroupBox(
        QStringLiteral("Примечание (место расположение ПК и насосов повысителей, замечания) "), this);
    note->setObjectName(QStringLiteral("GroupPrim"));
    auto* nl = new QVBoxLayout(note);
    DBMemoPRIM = new QPlainTextEdit(note);
    DBMemoPRIM->setObjectName(QStringLiteral("DBMemoPRIM"));
    nl->addWidget(DBMemoPRIM);
    top->addWidget(note, 1);

    // The two boxes hold 1 / 0.
    for (const auto& boxField : {std::pair{DBCheckISPR, "ISPR"}, std::pair{DBCheckOBSLUJ, "OBSLUJ"}}) {
        // The handlers below run long after the loop has ended, so the box and the field name are
        // captured by value.
        QCheckBox* const box = boxField.first;
        const QString f = QString::fromLatin1(boxField.second);
        // Listens to clicked and not toggled: setChecked() in the refresh below does not emit
        // clicked, so showing a row never writes back to it or puts it into edit state.
        connect(box, &QCheckBox::clicked, this, [this, f](bool on) {
            ui::runGuarded([&] {
                db::Dataset& v = logic_.vodopr();
                if (!v.isOpen() || v.recNo() < 0)
                    return;
                if (!v.editing())
                    v.edit();
                v.field(f) = on ? 1 : 0;
            });
        });
        // An empty name stands for the whole row, any other for one field. A change of ISPR thus
        // refreshes its own box and leaves the OBSLUJ box alone.
        connect(src, &db::DataSource::dataChanged, box, [this, box, f](const QString& changed) {
            if (!changed.isEmpty() && changed != f)
                return;
            db::Dataset& v = logic_.vodopr();
            // Only the value 1 ticks the box; without a current row it is cleared, so no state of
            // an earlier row stays visible.
            box->setChecked(v.isOpen() && v.recNo() >= 0 && v.field(f).asInt() == 1);
        });
    }
    ui::Binder::bind(DBEditDAT_LAST, src, QStringLiteral("DAT_LAST"));
    ui::Binder::bind(DBEditKOL_PK, src, QStringLiteral("KOL_PK"));
    ui::Binder::bind(DBEditDIAM, src, QStringLiteral("DIAM"));
    ui::Binder::bind(DBMemoPRIM, src, QStringLiteral("PRIM"));

    auto* buttons = new QHBoxLayout;
    BtnDelete = actionButton(QStringLiteral("BtnDelete"), QStringLiteral("Удалить"), this, [this] { deleteClicked(); });
    BtnExit = actionButton(QStringLiteral("BtnExit"), QStringLiteral("Выход"), this, [this] { closeWindow(); });
    buttons->addWidget(BtnDelete);
    buttons->addStretch(1);
    buttons->addWidget(BtnExit);
    top->addLayout(buttons);
    emit src->dataChanged(QString()); // the boxes show the current row
    resize(560, 420);
}

Tvodopr_form::~Tvodopr_form() = default;

// Leaves through closeNow() and not closeWindow(): once the row is gone, the required-field check
// has nothing to say. When the user declines, the window stays.
void Tvodopr_form::deleteClicked()
{
    if (logic_.deleteClicked())
        closeNow();
}

// The order matters. The focused field may hold text that has not reached the dataset, so it is
// stored first; the check then reads the current values, and only a row that passed it is posted.
// A refusal at either of the first two steps keeps the window open.
bool Tvodopr_form::mayClose()
{
    if (!ui::Binder::storeFocused())
        return false;
    if (!logic_.exitClicked())
        return false;
    logic_.closing();
    return true;
}

// ---------------------------------------------------------------- memo

TMemo_form::TMemo_form(const QString& dataSource, const QString& field, const QString& caption, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Memo_form"));
    setWindowTitle(caption);
    auto* top = new QVBoxLayout(this);
    DBMemo1 = new QPlainTextEdit(this);
    DBMemo1->setObjectName(QStringLiteral("DBMemo1"));
    DBMemo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    top->addWidget(DBMemo1, 1);
    // The text is edited straight in the dataset behind the named source. This window never posts,
    // so storing the row is up to the code that opened it.
    ui::Binder::bind(DBMemo1, &DataModule1->src(dataSource), field);
    BtnExit = ui::button(QStringLiteral("BtnExit"), QStringLiteral("Выход"), this);
    connect(BtnExit, &QPushButton::clicked, this, [this] { accept(); });
    auto* b = new QHBoxLayout;
    b->addStretch(1);
    b->addWidget(BtnExit);
    top->addLayout(b);
    resize(620, 380);
}

} // namespace objects
