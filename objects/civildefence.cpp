/*
 * Keeps the civil-defence rows of the object current in OBJ editable in a grid with a detail
 * group; one logic class serves two tables, and the kind given at construction picks the table,
 * its generator and the list of kinds. The base window loads the data before the derived
 * constructors build and bind their editors, so the widgets meet open datasets. Edits travel
 * through a data source of the data module into the same rows the grid shows. Adding and closing
 * first store the focused editor, then call the logic; closing posts what is pending before the
 * datasets are closed.
 */
#include "objects/civildefence.h"

#include "platform/ui/binder.h"
#include "platform/ui/datasetmodel.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "shell/datamodule.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace objects {

namespace {

// Builds one list of AGS_GO as a separate read-only dataset owned by the caller: list 3 gives the
// name AGS_GO_3 and the condition COD=3. The number is an int put straight into the text, so no
// quoting is needed. The dataset is returned closed; RANGE_ZAP opens it.
std::unique_ptr<db::Dataset> referenceList(TDataModule1& dm, int list)
{
    auto d = std::make_unique<db::Dataset>(dm.IBDatabase_main, dm.IBTransaction1,
                                           QStringLiteral("AGS_GO_%1").arg(list));
    d->setSelectSql(QStringLiteral("select * from AGS_GO where COD=") + QString::number(list) +
                    QStringLiteral(" order by UNICOD"));
    d->setReadOnly(true);
    return d;
}

} // namespace

// ---------------------------------------------------------------- logic

CivilDefenceLogic::CivilDefenceLogic(TDataModule1& dm, Kind kind)
    : dm_(dm), kind_(kind), kinds_(referenceList(dm, kind == Kind::Structures ? 3 : 4)), states_(referenceList(dm, 5))
{
}

CivilDefenceLogic::~CivilDefenceLogic() = default;

// The rows belong to the data module and are looked up by name on each call, unlike the two
// reference lists, which live and die with this object.
db::Dataset& CivilDefenceLogic::rows() const
{
    return dm_.ds(kind_ == Kind::Structures ? QStringLiteral("GO_OBJCT") : QStringLiteral("GO_VESHI"));
}

// The rows are closed before the two parameters change and opened again afterwards, so the
// selection runs with the keys of the object now current in OBJ.
void CivilDefenceLogic::RANGE_ZAP()
{
    db::Dataset& o = dm_.OBJ();
    db::Dataset& r = rows();
    r.checkBrowse();
    r.close();
    r.setParam(QStringLiteral("ID_RAION"), o.value(QStringLiteral("ID_RAION")));
    r.setParam(QStringLiteral("OBJCT_COD"), o.value(QStringLiteral("OBJCT_COD")));
    r.open();
    // NEW_ZAP takes the next number from recordCount, so the whole list is fetched here rather
    // than on demand.
    if (!r.isEmpty())
        r.fetchAll();
    // The reference lists do not depend on the object, so a repeated call leaves open ones as they
    // are.
    for (db::Dataset* l : {kinds_.get(), states_.get()}) {
        if (!l->isOpen()) {
            l->open();
            l->fetchAll();
        }
    }
}

void CivilDefenceLogic::NEW_ZAP()
{
    db::Dataset& o = dm_.OBJ();
    db::Dataset& r = rows();
    // A row still being edited is posted first, so that its changes are kept before append moves
    // on to the new row.
    if (r.editing())
        r.post();
    // The key is drawn before append: if the generator fails, no half-filled row is left behind in
    // the list.
    const qint64 uni = dm_.NextGenId(kind_ == Kind::Structures ? QStringLiteral("GEN_GO_OBJCT")
                                                               : QStringLiteral("GEN_GO_VESHI"));
    // Numbers are counts, not unique: a deletion frees the last one again.
    const int nom = r.isOpen() ? r.recordCount() + 1 : 1;
    r.append();
    r.field(QStringLiteral("ID_RAION")) = o.value(QStringLiteral("ID_RAION"));
    r.field(QStringLiteral("OBJCT_COD")) = o.value(QStringLiteral("OBJCT_COD"));
    r.field(QStringLiteral("UNI")) = uni;
    // With three rows listed the new one gets 4; after one of those four is deleted, the next new
    // row gets 4 again. UNI is the key, and NOM is only for display and may be edited by hand.
    r.field(QStringLiteral("NOM")) = nom;
    // VID is taken from the row the list of kinds stands on; with an empty list the field is left
    // unset.
    if (kinds_->isOpen() && kinds_->recNo() >= 0)
        r.field(QStringLiteral("VID")) = kinds_->value(QStringLiteral("UNICOD"));
    // Posted at once, so the editors then work on a stored row and a later deletion takes the
    // remove branch.
    r.post();
}

// Returns true only when a confirmed deletion emptied the list, which tells the window to close.
// An empty list at the start and a refused question both give false, so the window stays open.
bool CivilDefenceLogic::deleteClicked()
{
    db::Dataset& r = rows();
    if (!r.isOpen() || r.isEmpty()) {
        ui::messages().spravka(QStringLiteral("Нет данных для удаления!"));
        return false;
    }
    if (!ui::messages().question(QStringLiteral("Удалить запись?"), QStringLiteral("Справка")))
        return false;
    // A row still being inserted has not been stored yet, so cancelling drops it; a stored one has
    // to be removed.
    if (r.state() == db::DataSetState::Insert)
        r.cancel();
    else
        r.remove();
    return r.isEmpty();
}

// Posting comes before closing, since the pending values live in the open dataset. If post throws,
// nothing is closed and mayClose never reaches its true result.
void CivilDefenceLogic::closing()
{
    db::Dataset& r = rows();
    if (r.editing())
        r.post();
    r.close();
    kinds_->close();
    states_->close();
}

// ---------------------------------------------------------------- windows

CivilDefenceWindow::CivilDefenceWindow(CivilDefenceLogic::Kind kind, QWidget* parent)
    : RecordDialog(parent), logic_(*DataModule1, kind)
{
    // Runs in the base constructor on purpose: the derived constructors bind combos to kinds() and
    // states() and a model to rows(), all of which are open by then.
    logic_.RANGE_ZAP();
    auto* top = new QVBoxLayout(this);
    DBGrid1 = ui::grid(QStringLiteral("DBGrid1"), this);
    top->addWidget(DBGrid1, 1);
    // Left empty here; each derived constructor puts its own grid layout and editors into this
    // group.
    GroupInfo = new QGroupBox(QStringLiteral("Информация об объекте ГО"), this);
    GroupInfo->setObjectName(QStringLiteral("GroupInfo"));
    top->addWidget(GroupInfo, 1);
    auto* buttons = new QHBoxLayout;
    BtnAdd = actionButton(QStringLiteral("BtnAdd"), QStringLiteral("Добавить"), this, [this] { addClicked(); });
    BtnDelete = actionButton(QStringLiteral("BtnDelete"), QStringLiteral("Удалить"), this, [this] { deleteClicked(); });
    BtnExit = actionButton(QStringLiteral("BtnExit"), QStringLiteral("Выход"), this, [this] { closeWindow(); });
    buttons->addWidget(BtnAdd);
    buttons->addWidget(BtnDelete);
    buttons->addStretch(1);
    buttons->addWidget(BtnExit);
    top->addLayout(buttons);
}

// Text in the focused editor still belongs to the current row, so it is stored before NEW_ZAP
// leaves that row. If it cannot be stored, no row is added.
void CivilDefenceWindow::addClicked()
{
    if (!ui::Binder::storeFocused())
        return;
    logic_.NEW_ZAP();
}

// The focused editor is not stored first, because its row is about to go. Once the list is empty,
// the logic is closed under runGuarded and the window follows through closeNow.
void CivilDefenceWindow::deleteClicked()
{
    if (logic_.deleteClicked()) {
        ui::runGuarded([this] { logic_.closing(); });
        closeNow();
    }
}

// False keeps the window open while the focused editor holds something that cannot be stored. The
// order matters: closing() shuts the rows, after which the text would have nowhere to go.
bool CivilDefenceWindow::mayClose()
{
    if (!ui::Binder::storeFocused())
        return false;
    logic_.closing();
    return true;
}

// Window of the structures: Kind::Structures makes rows() GO_OBJCT and kinds() list 3. The grid
// reads rows() directly while the editors write through DS_GO_OBJCT, so the kind and the source
// name have to be changed together.
TForm_objct_GO::TForm_objct_GO(QWidget* parent) : CivilDefenceWindow(CivilDefenceLogic::Kind::Structures, parent)
{
    setObjectName(QStringLiteral("Form_objct_GO"));
    setWindowTitle(QStringLiteral("Объекты(сооружения) ГО"));
    auto* model = new ui::DatasetModel(&logic_.rows(), DBGrid1);
    model->addColumn(QStringLiteral("NOM"), QStringLiteral("№ п/п"), 60, Qt::AlignRight | Qt::AlignVCenter);
    model->addColumn(QStringLiteral("NAME"), QStringLiteral("Наименование сооружения"), 400);
    model->addColumn(QStringLiteral("TEL"), QStringLiteral("Телефон"), 140);
    ui::bindTableView(DBGrid1, model);

    db::DataSource* src = &DataModule1->src(QStringLiteral("DS_GO_OBJCT"));
    auto* g = new QGridLayout(GroupInfo);
    DBEditNOM = ui::edit(QStringLiteral("DBEditNOM"), GroupInfo, 9);
    DBEditNAME = ui::edit(QStringLiteral("DBEditNAME"), GroupInfo, 500);
    ComboVID = ui::combo(QStringLiteral("ComboVID"), GroupInfo);
    DBEditADRES = ui::edit(QStringLiteral("DBEditADRES"), GroupInfo, 500);
    DBEditTEL = ui::edit(QStringLiteral("DBEditTEL"), GroupInfo, 50);
    g->addWidget(ui::caption(QStringLiteral("№ п/п"), GroupInfo), 0, 0);
    g->addWidget(DBEditNOM, 0, 1);
    g->addWidget(ui::caption(QStringLiteral("Наименование сооружения"), GroupInfo), 1, 0);
    g->addWidget(DBEditNAME, 1, 1, 1, 3);
    g->addWidget(ui::caption(QStringLiteral("Вид объекта"), GroupInfo), 2, 0);
    g->addWidget(ComboVID, 2, 1, 1, 3);
    g->addWidget(ui::caption(QStringLiteral("Адрес"), GroupInfo), 3, 0);
    g->addWidget(DBEditADRES, 3, 1, 1, 3);
    g->addWidget(ui::caption(QStringLiteral("Телефон"), GroupInfo), 4, 0);
    g->addWidget(DBEditTEL, 4, 1);
    // The three name fields get a group and layout of their own, so their column widths do not
    // disturb the four columns of the outer grid.
    auto* resp = new QGroupBox(QStringLiteral("Ответственный за ГО"), GroupInfo);
    resp->setObjectName(QStringLiteral("GroupResponsible"));
    auto* rl = new QGridLayout(resp);
    DBEditOTV_FAM = ui::edit(QStringLiteral("DBEditOTV_FAM"), resp, 50);
    DBEditOTV_NAME = ui::edit(QStringLiteral("DBEditOTV_NAME"), resp, 50);
    DBEditOTV_OTCH = ui::edit(QStringLiteral("DBEditOTV_OTCH"), resp, 50);
    rl->addWidget(ui::caption(QStringLiteral("Фам."), resp), 0, 0);
    rl->addWidget(DBEditOTV_FAM, 0, 1);
    rl->addWidget(ui::caption(QStringLiteral("Имя"), resp), 0, 2);
    rl->addWidget(DBEditOTV_NAME, 0, 3);
    rl->addWidget(ui::caption(QStringLiteral("Отчество"), resp), 0, 4);
    rl->addWidget(DBEditOTV_OTCH, 0, 5);
    g->addWidget(resp, 5, 0, 1, 4);
    DBMemoINFO = new QPlainTextEdit(GroupInfo);
    DBMemoINFO->setObjectName(QStringLiteral("DBMemoINFO"));
    g->addWidget(ui::caption(QStringLiteral("   Дополнительная информация"), GroupInfo), 6, 0);
    g->addWidget(DBMemoINFO, 6, 1, 1, 3);

    ui::Binder::bind(DBEditNOM, src, QStringLiteral("NOM"));
    ui::Binder::bind(DBEditNAME, src, QStringLiteral("NAME"));
    // The combo offers NAME from the list but works on the code: UNICOD of the chosen entry
    // belongs in VID.
    ui::Binder::bindLookup(ComboVID, src, QStringLiteral("VID"), &logic_.kinds(), QStringLiteral("UNICOD"),
                           QStringLiteral("NAME"));
    ui::Binder::bind(DBEditADRES, src, QStringLiteral("ADRES"));
    ui::Binder::bind(DBEditTEL, src, QStringLiteral("TEL"));
    ui::Binder::bind(DBEditOTV_FAM, src, QStringLiteral("OTV_FAM"));
    ui::Binder::bind(DBEditOTV_NAME, src, QStringLiteral("OTV_NAME"));
    ui::Binder::bind(DBEditOTV_OTCH, src, QStringLiteral("OTV_OTCH"));
    ui::Binder::bind(DBMemoINFO, src, QStringLiteral("INFO"));
    resize(760, 600);
}

// Window of the property: Kind::Property makes rows() GO_VESHI and kinds() list 4, and DS_GO_VESHI
// has to match that choice. The grid shows the VID_IM text, while the combo below edits the code
// in VID.
TForm_go_veshi::TForm_go_veshi(QWidget* parent) : CivilDefenceWindow(CivilDefenceLogic::Kind::Property, parent)
{
    setObjectName(QStringLiteral("Form_go_veshi"));
    setWindowTitle(QStringLiteral("Имущество ГО"));
    auto* model = new ui::DatasetModel(&logic_.rows(), DBGrid1);
    model->addColumn(QStringLiteral("NOM"), QStringLiteral("№ п/п"), 60, Qt::AlignRight | Qt::AlignVCenter);
    model->addColumn(QStringLiteral("VID_IM"), QStringLiteral("Вид имущества"), 400);
    model->addColumn(QStringLiteral("DT"), QStringLiteral("Дата проверки"), 110, Qt::AlignCenter);
    ui::bindTableView(DBGrid1, model);

    db::DataSource* src = &DataModule1->src(QStringLiteral("DS_GO_VESHI"));
    auto* g = new QGridLayout(GroupInfo);
    DBEditNOM = ui::edit(QStringLiteral("DBEditNOM"), GroupInfo, 9);
    DBEditDT = new ui::DateEdit(GroupInfo);
    DBEditDT->setObjectName(QStringLiteral("DBEditDT"));
    ComboVID = ui::combo(QStringLiteral("ComboVID"), GroupInfo);
    DBEditNORMA_POLOG = ui::edit(QStringLiteral("DBEditNORMA_POLOG"), GroupInfo, 9);
    DBEditFACT_NALICH = ui::edit(QStringLiteral("DBEditFACT_NALICH"), GroupInfo, 9);
    ComboSOST = ui::combo(QStringLiteral("ComboSOST"), GroupInfo);
    DBMemoINFO = new QPlainTextEdit(GroupInfo);
    DBMemoINFO->setObjectName(QStringLiteral("DBMemoINFO"));
    g->addWidget(ui::caption(QStringLiteral("№ п/п"), GroupInfo), 0, 0);
    g->addWidget(DBEditNOM, 0, 1);
    g->addWidget(ui::caption(QStringLiteral("Дата контрольной проверки"), GroupInfo), 0, 2);
    g->addWidget(DBEditDT, 0, 3);
    g->addWidget(ui::caption(QStringLiteral("Вид имущества"), GroupInfo), 1, 0);
    g->addWidget(ComboVID, 1, 1, 1, 3);
    g->addWidget(ui::caption(QStringLiteral("Норма положенности"), GroupInfo), 2, 0);
    g->addWidget(DBEditNORMA_POLOG, 2, 1);
    g->addWidget(ui::caption(QStringLiteral("Фактическое наличие"), GroupInfo), 2, 2);
    g->addWidget(DBEditFACT_NALICH, 2, 3);
    g->addWidget(ui::caption(QStringLiteral("Техническое состояние"), GroupInfo), 3, 0);
    g->addWidget(ComboSOST, 3, 1, 1, 3);
    g->addWidget(ui::caption(QStringLiteral("Дополнительная информация"), GroupInfo), 4, 0);
    g->addWidget(DBMemoINFO, 4, 1, 1, 3);

    ui::Binder::bind(DBEditNOM, src, QStringLiteral("NOM"));
    ui::Binder::bind(DBEditDT, src, QStringLiteral("DT"));
    ui::Binder::bindLookup(ComboVID, src, QStringLiteral("VID"), &logic_.kinds(), QStringLiteral("UNICOD"),
                           QStringLiteral("NAME"));
    ui::Binder::bind(DBEditNORMA_POLOG, src, QStringLiteral("NORMA_POLOG"));
    ui::Binder::bind(DBEditFACT_NALICH, src, QStringLiteral("FACT_NALICH"));
    // The condition comes from list 5. The logic loads that list for both windows, but only this
    // one binds it.
    ui::Binder::bindLookup(ComboSOST, src, QStringLiteral("SOST"), &logic_.states(), QStringLiteral("UNICOD"),
                           QStringLiteral("NAME"));
    ui::Binder::bind(DBMemoINFO, src, QStringLiteral("INFO"));
    resize(760, 560);
}

} // namespace objects
