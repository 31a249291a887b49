/*
 * Lists the sub-objects of the current object and lets the user edit them or choose one.
 * SubObjectsLogic does the work on the shared POD_OBJ dataset, and TPOD_FORM puts a grid, bound
 * edits and buttons over it. The form's handlers first move the focused field's text into the
 * record, then call the logic. The integer tag carries the mode in and the answer out: 1 offers
 * the choice, and choosing turns it into 10. SubObjectWindow wraps the form for the picker
 * factory, so the caller sees only the SubObjectPicker interface.
 */
#include "objects/subobjects.h"

#include "platform/ui/binder.h"
#include "platform/ui/datasetmodel.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "shell/datamodule.h"
#include "shell/routines.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace objects {

// ---------------------------------------------------------------- logic

SubObjectsLogic::SubObjectsLogic(TDataModule1& dm) : dm_(dm) {}

db::Dataset& SubObjectsLogic::pod() const { return dm_.ds(QStringLiteral("POD_OBJ")); }

// Closes the dataset before changing its SQL and parameters, then opens it on the region and
// identifier of the current OBJ row. Call it again after OBJ moves, since the parameters are
// values taken at this moment.
void SubObjectsLogic::RANGE_ZAP()
{
    db::Dataset& o = dm_.OBJ();
    db::Dataset& p = pod();
    p.checkBrowse();
    p.close();
    p.setSelectSql(QStringLiteral("select * from POD_OBJ where id_raion=:p1 and cod_ident=:p2"));
    p.setParam(QStringLiteral("p1"), o.value(QStringLiteral("ID_RAION")));
    // Trimmed here and in NEW_ZAP alike, so rows made there are found again by this query.
    p.setParam(QStringLiteral("p2"), o.field(QStringLiteral("COD_IDENT")).asString().trimmed());
    p.open();
}

void SubObjectsLogic::NEW_ZAP()
{
    db::Dataset& o = dm_.OBJ();
    db::Dataset& p = pod();
    const qint64 uni = dm_.NextGenId(QStringLiteral("GEN_POD_OBJ_ID")); // raises: nothing appended
    p.append();
    p.field(QStringLiteral("ID_RAION")) = o.value(QStringLiteral("ID_RAION"));
    p.field(QStringLiteral("UNI")) = uni;
    p.field(QStringLiteral("COD_IDENT")) = o.field(QStringLiteral("COD_IDENT")).asString().trimmed();
    // The row is stored with its three key fields only and still has no name, so the post runs
    // inside withoutScrollCheck.
    withoutScrollCheck(p, [&] { p.post(); });
}

void SubObjectsLogic::newClicked()
{
    db::Dataset& p = pod();
    // Earlier edits are stored first; if that post raises, no number is drawn and no new row is
    // started.
    if (p.editing())
        p.post();
    NEW_ZAP();
}

// Returns true only when a deletion has just emptied the list. A list that was empty from the
// start gives a message and false, so the window stays open, as it does when the user answers no.
bool SubObjectsLogic::deleteClicked()
{
    db::Dataset& p = pod();
    if (!p.isOpen() || p.isEmpty()) {
        ui::messages().spravka(QStringLiteral("Нет данных для удаления!"));
        return false;
    }
    if (!ui::messages().question(QStringLiteral("Удалить запись?"), QStringLiteral("Справка")))
        return false;
    withoutScrollCheck(p, [&] {
        // A row still being inserted is not in the table yet, so dropping it means cancelling the
        // insert, not deleting.
        if (p.state() == db::DataSetState::Insert)
            p.cancel();
        else
            p.remove();
    });
    return p.isEmpty();
}

// The check comes before the post: when it raises, the pending edit is not stored and the caller
// must keep the window open. An empty list is not checked.
void SubObjectsLogic::closing()
{
    db::Dataset& p = pod();
    if (p.isOpen() && !p.isEmpty())
        dm_.CheckRecord(p);
    if (p.editing())
        p.post();
}

// ---------------------------------------------------------------- window

TPOD_FORM::TPOD_FORM(QWidget* parent) : RecordDialog(parent), logic_(*DataModule1)
{
    setObjectName(QStringLiteral("TPOD_FORM"));
    setWindowTitle(QStringLiteral("Подобъекты"));
    // The query has to run before the grid model and the bindings below are built, so that they
    // start on the rows of the current object.
    logic_.RANGE_ZAP();

    auto* top = new QVBoxLayout(this);
    DBGrid1 = ui::grid(QStringLiteral("DBGrid1"), this);
    auto* model = new ui::DatasetModel(&logic_.pod(), DBGrid1);
    model->addColumn(QStringLiteral("XAR_STREET"), QStringLiteral("Наименование подобъекта"), 300);
    model->addColumn(QStringLiteral("KOL_DOM"), QStringLiteral("Телефон"), 120);
    model->addColumn(QStringLiteral("NAME"), QStringLiteral("Должность, ФИО руководителя"), 250);
    ui::bindTableView(DBGrid1, model);
    top->addWidget(DBGrid1, 1);

    db::DataSource* src = &DataModule1->src(QStringLiteral("DS_POD_OBJ"));
    auto* g = new QGridLayout;
    DBEditXAR_STREET = ui::edit(QStringLiteral("DBEditXAR_STREET"), this, 100);
    upperCaseInput(DBEditXAR_STREET);
    DBEditKOL_DOM = ui::edit(QStringLiteral("DBEditKOL_DOM"), this, 50);
    DBEditNAME = ui::edit(QStringLiteral("DBEditNAME"), this, 500);
    g->addWidget(ui::caption(QStringLiteral(" Наименование подобъекта "), this), 0, 0);
    g->addWidget(DBEditXAR_STREET, 0, 1);
    g->addWidget(ui::caption(QStringLiteral("Телефон"), this), 1, 0);
    g->addWidget(DBEditKOL_DOM, 1, 1);
    g->addWidget(ui::caption(QStringLiteral("Должность, ФИО руководителя"), this), 2, 0);
    g->addWidget(DBEditNAME, 2, 1);
    top->addLayout(g);
    ui::Binder::bind(DBEditXAR_STREET, src, QStringLiteral("XAR_STREET"));
    ui::Binder::bind(DBEditKOL_DOM, src, QStringLiteral("KOL_DOM"));
    ui::Binder::bind(DBEditNAME, src, QStringLiteral("NAME"));

    auto* buttons = new QHBoxLayout;
    BtnNew = actionButton(QStringLiteral("BtnNew"), QStringLiteral("    Новая"), this, [this] { newClicked(); });
    BtnDelete = actionButton(QStringLiteral("BtnDelete"), QStringLiteral("Удалить"), this, [this] { deleteClicked(); });
    PanelChoose = new QWidget(this);
    PanelChoose->setObjectName(QStringLiteral("PanelChoose"));
    auto* pc = new QHBoxLayout(PanelChoose);
    pc->setContentsMargins(0, 0, 0, 0);
    BtnChoose = actionButton(QStringLiteral("BtnChoose"), QStringLiteral("    Выбрать"), PanelChoose,
                             [this] { chooseClicked(); });
    pc->addWidget(BtnChoose);
    // Hidden until setTag(1) arrives, which happens after construction.
    PanelChoose->setVisible(false);
    BtnExit = actionButton(QStringLiteral("BtnExit"), QStringLiteral("Выход"), this, [this] { closeWindow(); });
    buttons->addWidget(BtnNew);
    buttons->addWidget(BtnDelete);
    buttons->addWidget(PanelChoose);
    buttons->addStretch(1);
    buttons->addWidget(BtnExit);
    top->addLayout(buttons);
    connect(DBGrid1, &QTableView::doubleClicked, this, [this] { gridDoubleClicked(); });
    resize(760, 420);
}

TPOD_FORM::~TPOD_FORM() = default;

void TPOD_FORM::setTag(int tag)
{
    logic_.tag = tag;
    PanelChoose->setVisible(tag == 1);
}

void TPOD_FORM::newClicked()
{
    // The text in the focused field is not in the record until it is stored, and the logic is
    // about to post that record.
    if (!ui::Binder::storeFocused())
        return;
    logic_.newClicked();
    DBEditXAR_STREET->setFocus();
}

void TPOD_FORM::deleteClicked()
{
    // The list is empty now, so there is no row left to check and the window closes without
    // mayClose.
    if (logic_.deleteClicked())
        closeNow();
}

void TPOD_FORM::chooseClicked()
{
    if (!ui::Binder::storeFocused())
        return;
    // The row is checked before the choice counts.
    if (!ui::runGuarded([this] { logic_.closing(); }))
        return;
    // Turns tag 1 into 10 (1 * 10), which is how the caller learns of the choice. A tag of 0 would
    // stay 0. closing() has already run above, so closeNow can skip the check.
    logic_.choose();
    closeNow();
}

void TPOD_FORM::gridDoubleClicked()
{
    if (logic_.choosing())
        chooseClicked();
}

bool TPOD_FORM::mayClose()
{
    if (!ui::Binder::storeFocused())
        return false;
    // May raise; RecordDialog::reject runs this inside runGuarded, so the failure keeps the window
    // open.
    logic_.closing();
    return true;
}

// ---------------------------------------------------------------- registration

namespace {

// Owns the form by value, so the dialog pointer it hands out is valid only as long as this object
// lives.
class SubObjectWindow : public SubObjectPicker {
public:
    SubObjectWindow() : form_(QApplication::activeWindow()) {}
    QDialog* dialog() override { return &form_; }
    // The cast is needed because logic() is not const; the tag is only read.
    int tag() const override { return const_cast<TPOD_FORM&>(form_).logic().tag; }
    void setTag(int tag) override { form_.setTag(tag); }
    void NEW_ZAP() override { form_.logic().NEW_ZAP(); }

private:
    TPOD_FORM form_;
};

} // namespace

void registerSubObjectPicker()
{
    // Each call of the factory makes a new window, so tag and query start afresh every time.
    setSubObjectPickerFactory([] { return std::make_unique<SubObjectWindow>(); });
}

} // namespace objects
