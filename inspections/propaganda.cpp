/*
 * Keeps the records of propaganda work in AGIT_RAB. PropagandaLogic selects, appends and rereads
 * the rows, TAGIT_RAB_FORM shows them in a grid with a card, and TFormTreeAGSAGIT lets the user
 * pick the kind from a tree. All three work on the same dataset of the data module and on its
 * current row, so the tree writes its choice straight into the record shown. The names of kind and
 * theme are joined in by the select, not stored in the record, which is why a changed code is
 * followed by a reread. The opening context decides both which rows are listed and what a new
 * record copies.
 */
#include "inspections/propaganda.h"

#include "inspections/actsshared.h"
#include "platform/ui/binder.h"
#include "platform/ui/datasetmodel.h"
#include "platform/ui/messages.h"
#include "platform/ui/teardown.h"
#include "platform/ui/widgets.h"
#include "shell/clock.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "shell/routines.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace inspections {

// Tells showKind whether the editor of KOL_L is shown. Kind 8, which New_zap presets, has a second
// count; 0, which an empty kind converts to, has none.
bool hasSecondCount(int kind)
{
    switch (kind) {
    case 3: case 4: case 7: case 8: case 9: case 10: case 13: case 14: case 17: case 18: case 19:
        return true;
    default:
        return false;
    }
}

// The position in this list is the key: the tree uses ZAGOLOVOK as an index into it, 0 for the
// first heading and 6 for the last. Reordering or inserting a heading moves the stored kinds under
// other headings.
const QStringList& propagandaHeadings()
{
    static const QStringList h{QStringLiteral("Печатные СМИ"),
                               QStringLiteral("Выпуск наглядно-изобразительной пропаганды"),
                               QStringLiteral("Электронные СМИ"),
                               QStringLiteral("Проведение массовых мероприятий"),
                               QStringLiteral("Работа с дружинами юных пожарных, кадетами и т.д."),
                               QStringLiteral("Обучение мерам пожарной безопасности"),
                               QStringLiteral("Другие мероприятия")};
    return h;
}

namespace {

// Opens a read-only list in the shared transaction and fetches it completely, so that lookups can
// search all its rows. The caller owns the dataset.
std::unique_ptr<db::Dataset> readList(TDataModule1& dm, const QString& sql)
{
    auto d = std::make_unique<db::Dataset>(dm.IBDatabase_main, dm.IBTransaction1);
    d->setSelectSql(sql);
    d->setReadOnly(true);
    d->open();
    d->fetchAll();
    return d;
}

} // namespace

// ---------------------------------------------------------------- logic

PropagandaLogic::PropagandaLogic(TDataModule1& dm) : dm_(dm), context_(Global.Tag), supervision_(Global.typ_nadzor)
{
    // The context and the supervision type were copied from Global in the initialiser list.
    // Range_zap reads them from the members, so later changes of Global do not alter this window's
    // selection.
    kinds_ = readList(dm, QStringLiteral("select * from AGS_AGIT order by COD"));
    themes_ = readList(dm, QStringLiteral("select * from AGS_TEM order by COD"));
    Range_zap();
}

PropagandaLogic::~PropagandaLogic() = default;

db::Dataset& PropagandaLogic::works() const { return dm_.ds(QStringLiteral("AGIT_RAB")); }

namespace {
// The text ends with "where ", so each selection has to supply a condition. The left joins keep
// records whose kind or theme is empty or no longer listed.
const QString kWorksHead = QStringLiteral("select A.*, B.NAME as AGS_AGITNAME, C.NAME as AGS_TEM_NAME from AGIT_RAB A "
                                          "left join AGS_AGIT B on A.VID=B.COD left join AGS_TEM C on A.TEMA=C.COD "
                                          "where ");
}

// Chooses the rows by opening context. The callback returns a condition and its parameters for an
// inspection (5) or an object (10), and no selection for other contexts. Head, condition and order
// are handed over separately, and the same head goes to refreshWithNames so that a reread row has
// the joined names too.
void PropagandaLogic::Range_zap()
{
    selectDocuments(
        dm_, QStringLiteral("AGIT_RAB"), kWorksHead,
        QStringLiteral(" order by A.DAT, A.UNI"), [this](int context) -> std::optional<Selection> {
            Selection s;
            QVariant supervision;
            if (context == 5) {
                db::Dataset& insp = currentInspection(dm_);
                s.where = QStringLiteral("A.ID_RAION=:R and A.UNI_PROVERKA=:U");
                s.params = {{QStringLiteral("R"), insp.value(QStringLiteral("ID_RAION"))},
                            {QStringLiteral("U"), insp.value(QStringLiteral("UNI"))}};
                // Here the supervision type comes from the inspection, not from the type the
                // window was opened with.
                supervision = insp.value(QStringLiteral("TYP_NADZOR"));
            } else if (context == 10) {
                db::Dataset& obj = dm_.OBJ();
                // A record belongs to the object either through an inspection that covers it or by
                // naming it directly, so work done without an inspection is found by the second
                // branch. The outer parentheses are needed: the type condition is appended with
                // "and" and would otherwise bind to the second branch alone.
                s.where = QStringLiteral("A.ID_RAION=:R and (A.UNI_PROVERKA in (select X.UNI_PROVERKA from "
                                         "OB_PROV_TO_OBJCT X where X.ID_RAION=:R and X.COD_IDENT=:C) or "
                                         "(A.COD_IDENT=:C))");
                s.params = {{QStringLiteral("R"), obj.value(QStringLiteral("ID_RAION"))},
                            {QStringLiteral("C"), obj.field(QStringLiteral("COD_IDENT")).asString()}};
                // With type 0 the variant stays null and no type condition is added.
                if (supervision_ != 0)
                    supervision = supervision_;
            } else {
                return std::nullopt;
            }
            // An inspection without a supervision type lists all its work.
            if (!supervision.isNull() && supervision.toInt() != 0) {
                // Condition and parameter are added together, so T is supplied only when the text
                // names it.
                s.where += QStringLiteral(" and A.TYP_NADZOR=:T");
                s.params.insert(QStringLiteral("T"), supervision.toInt());
            }
            return s;
        });
    refreshWithNames(works(), kWorksHead);
}

// Collects the values of a new record in a map, stores them in one step and rereads the row.
// Contexts 5 and 10 add their own values; in another context the record gets only the defaults and
// the department of the current object.
void PropagandaLogic::New_zap()
{
    db::Dataset& d = works();
    // Comes first, so that if it raises, no number has been taken and nothing is appended.
    d.checkBrowse();
    const qint64 uni = dm_.NextGenId(QStringLiteral("GEN_AGIT_RAB_ID"));
    db::Dataset& obj = dm_.OBJ();
    QVariantMap v;
    v.insert(QStringLiteral("UNI"), uni);
    v.insert(QStringLiteral("FAM"), Global.who_rab);
    v.insert(QStringLiteral("KOL"), 1);
    v.insert(QStringLiteral("KOL_L"), 0);
    v.insert(QStringLiteral("VID"), 8);
    // The department of the current object has precedence. The inspection's department is used
    // only in context 5 and only when no object row is current.
    if (hasCurrentRow(obj))
        v.insert(QStringLiteral("ID_RAION"), obj.value(QStringLiteral("ID_RAION")));
    if (context_ == 5) {
        db::Dataset& insp = currentInspection(dm_);
        if (!v.contains(QStringLiteral("ID_RAION")))
            v.insert(QStringLiteral("ID_RAION"), insp.value(QStringLiteral("ID_RAION")));
        // The record takes over object, supervision type and start date of the inspection, and
        // UNI_PROVERKA is what Range_zap selects by in this context. Without it the new record
        // would be missing from the list after the next selection.
        v.insert(QStringLiteral("POD_OBJ"), insp.value(QStringLiteral("POD_OBJ")));
        v.insert(QStringLiteral("COD_IDENT"), insp.value(QStringLiteral("COD_IDENT")));
        v.insert(QStringLiteral("TYP_NADZOR"), insp.value(QStringLiteral("TYP_NADZOR")));
        v.insert(QStringLiteral("UNI_PROVERKA"), insp.value(QStringLiteral("UNI")));
        v.insert(QStringLiteral("DAT"), insp.value(QStringLiteral("DAT_BEG")));
        v.insert(QStringLiteral("TIP_O"), insp.value(QStringLiteral("TIP_P")));
    } else if (context_ == 10) {
        v.insert(QStringLiteral("COD_IDENT"), obj.field(QStringLiteral("COD_IDENT")).asString());
        // There is no inspection to take a date from, so the record gets today's date.
        v.insert(QStringLiteral("DAT"), appclock::today());
        if (supervision_ != 0)
            v.insert(QStringLiteral("TYP_NADZOR"), supervision_);
    }
    appendStoredRow(d, v);
    // The stored values contain only the codes; the names shown in the grid arrive with this
    // reread.
    reread();
}

void PropagandaLogic::reread() { rereadRow(works()); }

void PropagandaLogic::lookupLeft() { reread(); }

// Stores the kind at once. A row already being edited is not put into edit mode again, and its
// other pending changes are posted together with the kind. Without a current row nothing happens.
void PropagandaLogic::setKind(int cod)
{
    db::Dataset& d = works();
    if (!hasCurrentRow(d))
        return;
    if (!d.editing())
        d.edit();
    d.field(QStringLiteral("VID")) = cod;
    d.post();
    reread();
}

// Copies the object data of the chosen inspection into the record. It reads UNI_PROVERKA from the
// dataset, so the choice must have been stored there before the call.
void PropagandaLogic::inspectionChosen()
{
    db::Dataset& d = works();
    db::Dataset& list = dm_.ds(QStringLiteral("LIST_OF_PROV_OB"));
    if (!hasCurrentRow(d) || !list.isOpen())
        return;
    const QVariant uni = d.value(QStringLiteral("UNI_PROVERKA"));
    // locate also moves the list to the chosen inspection, and CopyObjectKind then takes its
    // values from that row. If the number is empty or not in the list, the record stays as it is.
    if (uni.isNull() || !list.locate(QStringLiteral("UNI"), uni))
        return;
    CopyObjectKind(d, list);
}

// The records are closed before the lists that explain their codes. Both lists were opened in the
// constructor only, so the logic cannot look up kinds or themes after this.
void PropagandaLogic::closing()
{
    closeRecords(dm_, works());
    kinds_->close();
    themes_->close();
}

// ---------------------------------------------------------------- window

TAGIT_RAB_FORM::TAGIT_RAB_FORM(QWidget* parent) : JournalRecordWindow(parent), logic_(*DataModule1)
{
    setObjectName(QStringLiteral("AGIT_RAB_FORM"));
    setWindowTitle(QStringLiteral("Агитационная работа"));
    // The logic is built in the initialiser list and has already selected its rows, so the grid is
    // bound to the right records from the start.
    db::Dataset& d = logic_.works();
    db::DataSource* src = &DataModule1->src(QStringLiteral("DS_AGIT_RAB"));

    DBGrid1 = ui::grid(QStringLiteral("DBGrid1"), this);
    auto* model = new ui::DatasetModel(&d, DBGrid1);
    model->addColumn(QStringLiteral("DAT"), QStringLiteral("Дата"), 90, Qt::AlignCenter);
    // This column and the next come from the joins; they change on a reread, not while VID or TEMA
    // is being edited.
    model->addColumn(QStringLiteral("AGS_AGITNAME"), QStringLiteral("Вид агит. работы"), 360);
    model->addColumn(QStringLiteral("AGS_TEM_NAME"), QStringLiteral("Тема"), 300);
    ui::bindTableView(DBGrid1, model);

    auto* g = new QGridLayout;
    DBDateDAT = new ui::DateEdit(this);
    DBDateDAT->setObjectName(QStringLiteral("DBDateDAT"));
    DBDateDAT->setMaximumWidth(110);
    BtnKind = objects::actionButton(QStringLiteral("BtnKind"), QStringLiteral("Вид агит. работы"), this,
                                    [this] { kindClicked(); });
    DBLookupVID = ui::combo(QStringLiteral("DBLookupVID"), this);
    DBTextTEXT = new QLabel(this);
    DBTextTEXT->setObjectName(QStringLiteral("DBTextTEXT"));
    DBTextTEXT->setWordWrap(true);
    DBTextPARAM = new QLabel(this);
    DBTextPARAM->setObjectName(QStringLiteral("DBTextPARAM"));
    DBEditKOL = ui::edit(QStringLiteral("DBEditKOL"), this, 8);
    DBEditKOL->setMaximumWidth(80);
    DBEditKOL_L = ui::edit(QStringLiteral("DBEditKOL_L"), this, 8);
    DBEditKOL_L->setMaximumWidth(80);
    DBLookupTEMA = ui::combo(QStringLiteral("DBLookupTEMA"), this);
    DBLookupUNI_PROVERKA = ui::combo(QStringLiteral("DBLookupUNI_PROVERKA"), this);
    DBTextNPRIM = new QLabel(this);
    DBTextNPRIM->setObjectName(QStringLiteral("DBTextNPRIM"));
    DBTextNPRIM->setWordWrap(true);
    DBMemoPRIM = new QPlainTextEdit(this);
    DBMemoPRIM->setObjectName(QStringLiteral("DBMemoPRIM"));
    DBMemoPRIM->setMaximumHeight(70);
    LabelDOC = new QLabel(this);
    LabelDOC->setObjectName(QStringLiteral("LabelDOC"));
    LabelDOC->setWordWrap(true);

    g->addWidget(ui::caption(QStringLiteral("Дата"), this), 0, 0);
    g->addWidget(DBDateDAT, 0, 1, Qt::AlignLeft);
    g->addWidget(BtnKind, 1, 0);
    g->addWidget(DBLookupVID, 1, 1, 1, 3);
    g->addWidget(DBTextTEXT, 2, 1, 1, 3);
    auto* counts = new QHBoxLayout;
    counts->addWidget(DBTextPARAM);
    counts->addWidget(DBEditKOL);
    counts->addWidget(DBEditKOL_L);
    counts->addStretch(1);
    g->addLayout(counts, 3, 1, 1, 3);
    g->addWidget(ui::caption(QStringLiteral("Тема"), this), 4, 0);
    g->addWidget(DBLookupTEMA, 4, 1, 1, 3);
    g->addWidget(ui::caption(QStringLiteral("Проверка по распоряжению №:"), this), 5, 0);
    g->addWidget(DBLookupUNI_PROVERKA, 5, 1, 1, 3);
    g->addWidget(DBTextNPRIM, 6, 1, 1, 3);
    g->addWidget(DBMemoPRIM, 7, 1, 1, 3);
    g->addWidget(LabelDOC, 8, 1, 1, 3);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);

    ui::Binder::bind(DBDateDAT, src, QStringLiteral("DAT"));
    ui::Binder::bindLookup(DBLookupVID, src, QStringLiteral("VID"), &logic_.kinds(), QStringLiteral("COD"),
                           QStringLiteral("NAME"));
    ui::Binder::bind(DBEditKOL, src, QStringLiteral("KOL"));
    ui::Binder::bind(DBEditKOL_L, src, QStringLiteral("KOL_L"));
    ui::Binder::bindLookup(DBLookupTEMA, src, QStringLiteral("TEMA"), &logic_.themes(), QStringLiteral("COD"),
                           QStringLiteral("NAME"));
    ui::Binder::bindLookup(DBLookupUNI_PROVERKA, src, QStringLiteral("UNI_PROVERKA"),
                           &DataModule1->ds(QStringLiteral("LIST_OF_PROV_OB")), QStringLiteral("UNI"),
                           QStringLiteral("CONCAT"));
    ui::Binder::bind(DBMemoPRIM, src, QStringLiteral("PRIM"));
    // Only these two combos are watched, because their codes have names in the grid that must be
    // reread.
    DBLookupVID->installEventFilter(this);
    DBLookupTEMA->installEventFilter(this);
    // activated is emitted for a choice made by the user, not when the combo follows another
    // record, so browsing does not overwrite object data. The connection stays below the binding,
    // since inspectionChosen reads the stored value.
    connect(DBLookupUNI_PROVERKA, &QComboBox::activated, this,
            [this] { ui::runGuarded([this] { logic_.inspectionChosen(); }); });

    // Continues in row 9, the first one free below LabelDOC in row 8.
    addPeopleRows(g, 9, src);
    auto* box = new QGroupBox(this);
    box->setLayout(g);
    placeFrame(DBGrid1, box, true, true);

    // An empty field name is treated as a change of the whole row and refreshes the object name
    // too; a change of VID refreshes only the texts of the kind.
    connect(src, &db::DataSource::dataChanged, this, [this](const QString& f) {
        if (f.isEmpty() || f == QLatin1String("VID"))
            showKind();
        if (f.isEmpty())
            showObjectName();
    });
    // The rows were opened before the connection above existed, so the first record has to be
    // shown by hand.
    showKind();
    resize(980, 760);
}

TAGIT_RAB_FORM::~TAGIT_RAB_FORM() = default;

void TAGIT_RAB_FORM::New_zap()
{
    ui::runGuarded([this] { logic_.New_zap(); });
}

// Fills the explanatory texts from the list of kinds by COD. With no row or an empty kind they are
// blank and the second count is hidden. Hiding KOL_L does not clear it: changing from kind 8 to 5
// leaves the stored number in the record.
void TAGIT_RAB_FORM::showKind()
{
    db::Dataset& d = logic_.works();
    const bool row = hasCurrentRow(d);
    const QVariant kind = row ? d.value(QStringLiteral("VID")) : QVariant();
    auto text = [&](const char* field) {
        return kind.isNull() ? QString()
                             : logic_.kinds()
                                   .lookup({QStringLiteral("COD")}, {kind}, QString::fromLatin1(field))
                                   .toString();
    };
    DBTextTEXT->setText(text("TEXT"));
    DBTextPARAM->setText(text("PARAM"));
    DBTextNPRIM->setText(text("NPRIM"));
    LabelDOC->setText(QStringLiteral("  Подтверждающие документы: ") + text("DOC"));
    DBEditKOL_L->setVisible(row && hasSecondCount(kind.toInt()));
}

// The focused editor is stored first, because the picker edits and posts this same row. If that
// fails, the tree is not opened.
void TAGIT_RAB_FORM::kindClicked()
{
    if (!hasCurrentRow(logic_.works()) || !ui::Binder::storeFocused())
        return;
    {
        // The inner block ends the picker's life before the reread, so its query is closed and its
        // transaction finished by then.
        TFormTreeAGSAGIT picker(logic_.works(), this);
        ui::messages().exec(&picker);
    }
    logic_.lookupLeft(); // the kind's name read with the row
    showKind();
}

// Rereads the row when the kind or theme combo loses focus. The event is then passed on to the
// base class, so the combo still handles its own loss of focus.
bool TAGIT_RAB_FORM::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::FocusOut && (watched == DBLookupVID || watched == DBLookupTEMA))
        ui::runGuarded([this] { logic_.lookupLeft(); });
    return JournalRecordWindow::eventFilter(watched, e);
}

// ---------------------------------------------------------------- kind tree

TFormTreeAGSAGIT::TFormTreeAGSAGIT(db::Dataset& target, QWidget* parent) : QDialog(parent), target_(target)
{
    setObjectName(QStringLiteral("FormTreeAGSAGIT"));
    setWindowTitle(QStringLiteral("FormTreeAGSAGIT"));
    // The tree reads in its own read-only transaction, apart from the shared one that holds the
    // record being edited. It sees committed rows and ends with the dialog.
    tr_ = std::make_unique<db::Transaction>(DataModule1->IBDatabase_main, db::ReadCommitted | db::RecVersion |
                                                                               db::Wait | db::ReadOnly);
    query_ = std::make_unique<db::Dataset>(DataModule1->IBDatabase_main, *tr_);
    query_->setSelectSql(QStringLiteral("select * from AGS_AGIT where ZAGOLOVOK is not null order by COD"));
    query_->setReadOnly(true);
    query_->open();
    query_->fetchAll();

    auto* top = new QVBoxLayout(this);
    TreeView1 = new QTreeWidget(this);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    QList<QTreeWidgetItem*> headings;
    // Headings are created in list order, so that the position in headings equals the value of
    // ZAGOLOVOK. A heading without kinds is still shown.
    for (const QString& h : propagandaHeadings()) {
        auto* item = new QTreeWidgetItem(TreeView1, QStringList{h});
        QFont f = item->font(0);
        f.setBold(true);
        item->setFont(0, f);
        headings << item;
    }
    for (query_->first(); !query_->eof(); query_->next()) {
        const QVariant heading = query_->value(QStringLiteral("ZAGOLOVOK"));
        const int at = heading.toInt();
        // The null test is separate because toInt turns null into 0, which would put the kind
        // under the first heading. With seven headings 0 to 6 are accepted, while -1 and 7 are
        // skipped.
        if (heading.isNull() || at < 0 || at >= headings.size())
            continue; // no heading to hang under
        // The item carries only the name; apply finds the code again by that text.
        new QTreeWidgetItem(headings[at], QStringList{query_->field(QStringLiteral("NAME")).asString()});
    }
    TreeView1->expandAll();
    top->addWidget(TreeView1, 1);
    auto* b = new QHBoxLayout;
    BtnApply = objects::actionButton(QStringLiteral("BtnApply"), QStringLiteral("Применить"), this, [this] { apply(); });
    BtnExit = ui::button(QStringLiteral("BtnExit"), QStringLiteral("Выход"), this);
    connect(BtnExit, &QPushButton::clicked, this, &QDialog::reject);
    // A double click on a heading also arrives here and has no effect, since apply ignores items
    // without a parent.
    connect(TreeView1, &QTreeWidget::itemDoubleClicked, this, [this] { ui::runGuarded([this] { apply(); }); });
    b->addStretch(1);
    b->addWidget(BtnApply);
    b->addWidget(BtnExit);
    top->addLayout(b);
    resize(680, 640);
}

TFormTreeAGSAGIT::~TFormTreeAGSAGIT()
{
    // The query is closed before the transaction it reads in is committed.
    query_->close();
    if (tr_->active())
        tr_->commit();
    ui::silenceChildren(this);
}

// Writes the selected kind into the caller's record and closes the dialog. Headings have no parent
// item and are refused, as is a current item that is not selected.
void TFormTreeAGSAGIT::apply()
{
    QTreeWidgetItem* item = TreeView1->currentItem();
    if (!item || !item->parent() || !item->isSelected())
        return;
    if (!target_.editing())
        target_.edit();
    const QString name = item->text(0);
    // Goes through the kinds in COD order and stops at the first name that matches regardless of
    // case.
    for (query_->first(); !query_->eof(); query_->next())
        if (query_->field(QStringLiteral("NAME")).asString().compare(name, Qt::CaseInsensitive) == 0) {
            target_.field(QStringLiteral("VID")) = query_->value(QStringLiteral("COD"));
            break;
        }
    // Posts the whole row, including changes that were pending before. accept comes after it, so
    // the dialog does not report success if the post raises.
    target_.post();
    accept();
}

} // namespace inspections
