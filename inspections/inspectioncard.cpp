/*
 * Builds and drives the inspection card: a list of inspections, the fields of the current one, and
 * the buttons that open its documents. Widgets are created first, then bound to the data module's
 * sources; decisions about the data are left to InspectionCardLogic, mostly called through
 * runGuarded. A change of row, kind or controlled prescription reaches rowChanged, which refreshes
 * the object text, the panels shown, the point count and the buttons. EnableEditing switches the
 * card between locked and editable. FormCreate has to follow the constructor before the window is
 * used, and closing runs through done, which the logic can refuse.
 */
#include "inspections/inspectioncard.h"

#include "inspections/orderobjects.h"
#include "platform/ui/binder.h"
#include "platform/ui/datasetmodel.h"
#include "platform/ui/messages.h"
#include "platform/ui/teardown.h"
#include "platform/ui/widgets.h"
#include "platform/ui/windowfit.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "shell/launch.h"
#include "shell/routines.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>
#include <cmath>

namespace inspections {

namespace {

// Locked editors: light 3-D grey.
const QColor kLockedColour(0xE3, 0xE3, 0xE3);

// An editor of the card, `width` pixels wide when given.
QLineEdit* lineEdit(const char* name, QWidget* parent, int width = 0)
{
    QLineEdit* e = ui::edit(QString::fromLatin1(name), parent);
    // Zero leaves the width to the layout.
    if (width > 0)
        e->setFixedWidth(width);
    return e;
}

ui::DateEdit* dateEdit(const char* name, QWidget* parent)
{
    return ui::dateEdit(QString::fromLatin1(name), parent);
}

// The width of the card's drop-down lists, in characters.
constexpr int kComboChars = 18;

// A panel of the card column: a grid without outer margins.
QWidget* panel(const char* name, QWidget* parent, QGridLayout** grid)
{
    auto* w = new QWidget(parent);
    w->setObjectName(QString::fromLatin1(name));
    // A layout constructed on a widget becomes its layout and belongs to it. It is handed back
    // through the out-parameter so that callers can fill panel after panel with one variable.
    auto* g = new QGridLayout(w);
    g->setContentsMargins(0, 1, 0, 1);
    g->setHorizontalSpacing(6);
    g->setVerticalSpacing(3);
    *grid = g;
    return w;
}

// For fields that stay read-only. Click focus lets the user select and copy the text, while Tab
// passes the field by. Such a field must not be put in lockable_, or EnableEditing(true) would
// make it editable and restore its colour.
void greyed(QLineEdit* e)
{
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::ClickFocus);
    ui::setColour(e, kLockedColour);
}

} // namespace

// ---------------------------------------------------------------- construction

TPR_OB_FORM::TPR_OB_FORM(QWidget* parent)
    : QDialog(parent), logic_(std::make_unique<InspectionCardLogic>(*DataModule1))
{
    setObjectName(QStringLiteral("PR_OB_FORM"));
    setWindowTitle(QStringLiteral("Целевые проверки"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);
    // The order matters: the kind names serve the list's formatter, build creates the widgets, and
    // bindFields needs them. The models in build take datasets from logic_, which the initializer
    // list has already created.
    ui::runGuarded([this] { loadKindNames(); });
    build();
    bindFields();
}

// Members are destroyed after this body, and the child widgets later still, in the base class
// destructor. The children therefore outlive logic_, and they are silenced here while both still
// exist.
TPR_OB_FORM::~TPR_OB_FORM() { ui::silenceChildren(this); }

void TPR_OB_FORM::loadKindNames()
{
    // Uses a statement of its own, so no query running on the data module's shared statement is
    // disturbed.
    db::Statement st(DataModule1->IBDatabase_main, DataModule1->IBTransaction1,
                     QStringLiteral("select UNICOD, NAME2 from MASTER where COD in (1,2,3)"));
    st.execute();
    while (!st.eof()) {
        kindNames_.insert(st.value(0).toInt(), st.value(1).toString());
        st.next();
    }
    st.close();
}

// Lays the window out from top to bottom: list, object text, card with command column, documents
// bar. The panels must exist before keepPlaceWhenHidden is given their pointers at the end.
void TPR_OB_FORM::build()
{
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(8, 8, 8, 8);
    root->setSpacing(6);

    // ---- the list of inspections
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    auto* model = new ui::DatasetModel(&logic_->prov(), DBGrid1);
    // A null kind gives an empty cell. A code that is missing from kindNames_ is shown as it is,
    // so an unknown or unloaded kind still can be told apart.
    auto kindName = [this](const QVariant& v) {
        return v.isNull() ? QString() : kindNames_.value(v.toInt(), v.toString());
    };
    model->addColumn(QStringLiteral("NOM"), QStringLiteral("№ распор."), 80, Qt::AlignCenter);
    model->addColumn(QStringLiteral("NOM_GOD"), QStringLiteral("Год"), 50, Qt::AlignCenter);
    // Built as a GridColumn because the cell needs a format function: TIP_P holds a code and the
    // user should see its name.
    ui::GridColumn kind;
    kind.field = QStringLiteral("TIP_P");
    kind.title = QStringLiteral("Вид проверки");
    kind.width = 300;
    kind.format = kindName;
    model->addColumn(kind);
    model->addColumn(QStringLiteral("DAT_VINES"), QStringLiteral("Распоряжение от"), 125, Qt::AlignCenter);
    model->addColumn(QStringLiteral("DAT_P"), QStringLiteral("По плану"), 90, Qt::AlignCenter);
    model->addColumn(QStringLiteral("DAT_BEG"), QStringLiteral("Начало"), 90, Qt::AlignCenter);
    model->addColumn(QStringLiteral("DAT_F"), QStringLiteral("Окончание"), 90, Qt::AlignCenter);
    model->addColumn(QStringLiteral("DAT_OTKAZ"), QStringLiteral("Отмена"), 90, Qt::AlignCenter);
    model->addColumn(QStringLiteral("FAM"), QStringLiteral("Руководитель"), 140);
    model->addColumn(QStringLiteral("POD_OBJ"), QStringLiteral("Подобъект"), 160);
    ui::bindTableView(DBGrid1, model);
    DBGrid1->verticalHeader()->hide();
    // Derived from the font, so that rows stay readable when the system font is larger.
    DBGrid1->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    DBGrid1->setAlternatingRowColors(true);
    DBGrid1->setMinimumHeight(150);
    // The list is the part with stretch 1, so extra window height goes to it; the card and the
    // documents bar keep theirs.
    root->addWidget(DBGrid1, 1);

    LabelObject = ui::wrappedLabel(QStringLiteral("LabelObject"), this);
    LabelObject->setTextInteractionFlags(Qt::TextSelectableByMouse);
    LabelObject->setStyleSheet(QStringLiteral("QLabel { color: #00306e; font-weight: bold; padding: 2px 4px; "
                                              "background: #eef3fa; border: 1px solid #c5d3e6; }"));
    root->addWidget(LabelObject);

    // ---- the card and the command column
    auto* middle = new QHBoxLayout;
    middle->setSpacing(8);
    PanelCard = buildCard();
    PanelButtons = buildButtons();
    // Extra width goes to the card, while the command column keeps its own width and stays at the
    // top.
    middle->addWidget(PanelCard, 1);
    middle->addWidget(PanelButtons, 0, Qt::AlignTop);
    root->addLayout(middle, 0);

    // ---- the documents bar
    PanelDocs = buildDocuments();
    root->addWidget(PanelDocs);

    // What one kind of inspection shows and another hides keeps its place, so
    // that the card keeps its height and no button moves when another
    // inspection is chosen.
    ui::keepPlaceWhenHidden({PanelNom, PanelSovm, PanelVines, PanelPlan, PanelProc, PanelChecks, GroupBoxControl,
                             PanelPoints, GroupBoxCancel, BitBtnFire});
}

// Creates the card's widgets and connects its buttons. The fields are still unbound when it
// returns; bindFields attaches them to the data.
QWidget* TPR_OB_FORM::buildCard()
{
    auto* card = new QWidget(this);
    card->setObjectName(QStringLiteral("PanelCard"));
    // The kind of the inspection heads the card across both of its columns:
    // with the kinds reference beside it, it is wider than a column.
    auto* rows = new QVBoxLayout(card);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(4);
    auto* columns = new QHBoxLayout;
    columns->setSpacing(10);
    rows->addLayout(columns);
    auto* left = new QVBoxLayout;
    left->setSpacing(4);
    auto* right = new QVBoxLayout;
    right->setSpacing(4);
    // The columns share the width 5 to 4: of 900 pixels the left one gets about 500 and the right
    // one 400, as far as their minimum widths allow.
    columns->addLayout(left, 5);
    columns->addLayout(right, 4);
    // Each panel has a grid of its own, and separate grids do not align with one another. A common
    // minimum width for the first column, measured in the current font, makes the editors line up
    // down the card.
    const int labelWidth = fontMetrics().horizontalAdvance(QStringLiteral("Руководитель проверки :")) + 12;
    auto firstColumn = [labelWidth](QGridLayout* g) { g->setColumnMinimumWidth(0, labelWidth); };

    QGridLayout* g = nullptr;
    // kind
    PanelKind = panel("PanelKind", card, &g);
    firstColumn(g);
    g->addWidget(ui::caption(QStringLiteral("Вид проверки :"), PanelKind), 0, 0);
    DBLookupComboBoxTIP_P = ui::combo("DBLookupComboBoxTIP_P", PanelKind, kComboChars);
    g->addWidget(DBLookupComboBoxTIP_P, 0, 1);
    BitBtnKinds = ui::button("BitBtnKinds", QStringLiteral("Справочник по видам проверок"), PanelKind,
                         QStyle::SP_FileDialogInfoView);
    // Hidden until ShowDetailPanels finds that the kind of the current inspection calls for it.
    BitBtnKinds->setVisible(false);
    g->addWidget(BitBtnKinds, 0, 2);
    g->setColumnStretch(1, 1);
    // The two columns are already in this layout, so the panel is inserted at index 0 to stand
    // above them.
    rows->insertWidget(0, PanelKind);

    // number of the order
    PanelNom = panel("PanelNom", card, &g);
    firstColumn(g);
    g->addWidget(ui::caption(QStringLiteral("Распоряжение №:"), PanelNom), 0, 0);
    DBEditNOM = lineEdit("DBEditNOM", PanelNom, 90);
    g->addWidget(DBEditNOM, 0, 1);
    g->addWidget(ui::caption(QStringLiteral("год нумерации:"), PanelNom), 0, 2);
    DBEditNOM_GOD = lineEdit("DBEditNOM_GOD", PanelNom, 60);
    // The numbering year is displayed and not typed; it is bound read-only and left out of
    // lockable_.
    greyed(DBEditNOM_GOD);
    g->addWidget(DBEditNOM_GOD, 0, 3);
    g->setColumnStretch(4, 1);
    left->addWidget(PanelNom);

    PanelSovm = panel("PanelSovm", card, &g);
    firstColumn(g);
    g->addWidget(ui::caption(QStringLiteral("Совместно с кем:"), PanelSovm), 0, 0);
    DBEditSOVMESTNO = lineEdit("DBEditSOVMESTNO", PanelSovm);
    DBEditSOVMESTNO->setMaxLength(500);
    g->addWidget(DBEditSOVMESTNO, 0, 1);
    left->addWidget(PanelSovm);

    // issuer and date
    PanelVines = panel("PanelVines", card, &g);
    firstColumn(g);
    BitBtnVines = ui::button("BitBtnVines", QStringLiteral("Распоряжение вынес :"), PanelVines);
    g->addWidget(BitBtnVines, 0, 0);
    DBEditFAM_VINES = lineEdit("DBEditFAM_VINES", PanelVines);
    DBEditFAM_VINES->setMaxLength(50);
    g->addWidget(DBEditFAM_VINES, 0, 1);
    g->addWidget(ui::caption(QStringLiteral("Когда вынес"), PanelVines), 0, 2);
    DBDateDAT_VINES = dateEdit("DBDateDAT_VINES", PanelVines);
    g->addWidget(DBDateDAT_VINES, 0, 3);
    g->setColumnStretch(1, 1);
    left->addWidget(PanelVines);

    // planned date
    PanelPlan = panel("PanelPlan", card, &g);
    firstColumn(g);
    g->addWidget(ui::caption(QStringLiteral("Дата по плану :"), PanelPlan), 0, 0);
    DBDateDAT_P = dateEdit("DBDateDAT_P", PanelPlan);
    g->addWidget(DBDateDAT_P, 0, 1);
    g->setColumnStretch(2, 1);
    left->addWidget(PanelPlan);

    // prosecutor's agreement
    PanelProc = panel("PanelProc", card, &g);
    firstColumn(g);
    g->addWidget(ui::caption(QStringLiteral("Согласовано с прокуратурой:"), PanelProc), 0, 0);
    DBDateDATE_PROCURAT = dateEdit("DBDateDATE_PROCURAT", PanelProc);
    g->addWidget(DBDateDATE_PROCURAT, 0, 1);
    g->addWidget(ui::caption(QStringLiteral("№"), PanelProc), 0, 2);
    DBEditNOM_PROCURAT = lineEdit("DBEditNOM_PROCURAT", PanelProc);
    DBEditNOM_PROCURAT->setMaxLength(50);
    g->addWidget(DBEditNOM_PROCURAT, 0, 3);
    g->setColumnStretch(3, 1);
    left->addWidget(PanelProc);

    // the two check boxes
    PanelChecks = panel("PanelChecks", card, &g);
    firstColumn(g);
    DBCheckBoxDOCUMENTAR = new QCheckBox(QStringLiteral("Документарная"), PanelChecks);
    DBCheckBoxDOCUMENTAR->setObjectName(QStringLiteral("DBCheckBoxDOCUMENTAR"));
    DBCheckBoxNTO = new QCheckBox(QStringLiteral("Совместно с надзорными органами"), PanelChecks);
    DBCheckBoxNTO->setObjectName(QStringLiteral("DBCheckBoxNTO"));
    g->addWidget(DBCheckBoxDOCUMENTAR, 0, 1);
    g->addWidget(DBCheckBoxNTO, 0, 2);
    g->setColumnStretch(3, 1);
    left->addWidget(PanelChecks);

    // dates of the inspection
    PanelDates = panel("PanelDates", card, &g);
    firstColumn(g);
    g->addWidget(ui::caption(QStringLiteral("Дата начала проверки"), PanelDates), 0, 0);
    DBDateDAT_BEG = dateEdit("DBDateDAT_BEG", PanelDates);
    g->addWidget(DBDateDAT_BEG, 0, 1);
    g->addWidget(ui::caption(QStringLiteral("Дата окончания проверки"), PanelDates), 0, 2);
    DBDateDAT_F = dateEdit("DBDateDAT_F", PanelDates);
    // As its tooltip says, the end date comes from the act of the inspection, so it is not typed
    // here.
    greyed(DBDateDAT_F);
    DBDateDAT_F->setToolTip(QStringLiteral("Заполняется датой акта проверки"));
    g->addWidget(DBDateDAT_F, 0, 3);
    g->addWidget(ui::caption(QStringLiteral("Кол-во раб. дней:"), PanelDates), 1, 0);
    DBEditKOL_D = lineEdit("DBEditKOL_D", PanelDates, 60);
    g->addWidget(DBEditKOL_D, 1, 1);
    g->addWidget(ui::caption(QStringLiteral("Кол-во часов"), PanelDates), 1, 2);
    DBEditKOL_HOURS = lineEdit("DBEditKOL_HOURS", PanelDates, 60);
    g->addWidget(DBEditKOL_HOURS, 1, 3);
    g->setColumnStretch(4, 1);
    left->addWidget(PanelDates);

    // head and commission
    PanelHead = panel("PanelHead", card, &g);
    firstColumn(g);
    g->addWidget(ui::caption(QStringLiteral("Руководитель проверки :"), PanelHead), 0, 0);
    DBEditFAM = lineEdit("DBEditFAM", PanelHead);
    // The head of the inspection is the chairman of the commission, so the name is shown here and
    // not typed.
    greyed(DBEditFAM);
    DBEditFAM->setToolTip(QStringLiteral("Председатель комиссии"));
    g->addWidget(DBEditFAM, 0, 1, 1, 2);
    BitBtnCommission = ui::button("BitBtnCommission", QStringLiteral("Состав комиссии :"), PanelHead,
                              QStyle::SP_FileDialogListView);
    BitBtnExperts = ui::button("BitBtnExperts", QStringLiteral("Привлеченные эксперты"), PanelHead,
                           QStyle::SP_FileDialogInfoView);
    g->addWidget(BitBtnCommission, 1, 1);
    g->addWidget(BitBtnExperts, 1, 2);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(2, 1);
    left->addWidget(PanelHead);

    // sub-object
    PanelPodObj = panel("PanelPodObj", card, &g);
    firstColumn(g);
    BitBtnPodObj = ui::button("BitBtnPodObj", QStringLiteral("Подобъект :"), PanelPodObj);
    g->addWidget(BitBtnPodObj, 0, 0);
    DBEditPOD_OBJ = lineEdit("DBEditPOD_OBJ", PanelPodObj);
    DBEditPOD_OBJ->setMaxLength(100);
    g->addWidget(DBEditPOD_OBJ, 0, 1);
    BitBtnClearPodObj = new QToolButton(PanelPodObj);
    BitBtnClearPodObj->setObjectName(QStringLiteral("BitBtnClearPodObj"));
    BitBtnClearPodObj->setIcon(style()->standardIcon(QStyle::SP_LineEditClearButton));
    BitBtnClearPodObj->setToolTip(QStringLiteral("Очистить подобъект"));
    g->addWidget(BitBtnClearPodObj, 0, 2);
    g->setColumnStretch(1, 1);
    left->addWidget(PanelPodObj);
    left->addStretch(1);

    // ---- right column: controlled prescription, cancellation, purpose, objects
    GroupBoxControl = new QGroupBox(QStringLiteral("Контроллируемое предписание"), card);
    GroupBoxControl->setObjectName(QStringLiteral("GroupBoxControl"));
    auto* cg = new QGridLayout(GroupBoxControl);
    cg->setVerticalSpacing(3);
    DBLookupComboBoxUNI_PREDP = ui::combo("DBLookupComboBoxUNI_PREDP", GroupBoxControl, kComboChars);
    cg->addWidget(DBLookupComboBoxUNI_PREDP, 0, 0, 1, 3);
    BitBtnControl = ui::button("BitBtnControl", QStringLiteral("Контроль предписания"), GroupBoxControl,
                           QStyle::SP_FileDialogDetailedView);
    cg->addWidget(BitBtnControl, 0, 3);
    // A widget of its own inside the group, so that ShowPointCount can hide the counts while the
    // prescription list above them stays visible.
    PanelPoints = new QWidget(GroupBoxControl);
    PanelPoints->setObjectName(QStringLiteral("PanelPoints"));
    auto* pg = new QGridLayout(PanelPoints);
    pg->setContentsMargins(0, 0, 0, 0);
    pg->setVerticalSpacing(3);
    DBEditKOL_M = lineEdit("DBEditKOL_M", PanelPoints, 60);
    DBEditDAT_K_P = lineEdit("DBEditDAT_K_P", PanelPoints, 90);
    DBEditKOL_NV = lineEdit("DBEditKOL_NV", PanelPoints, 60);
    DBEditPROZ = lineEdit("DBEditPROZ", PanelPoints, 60);
    // These four describe the controlled prescription, not the inspection. They are fed from a
    // second data source and stay read-only.
    for (QLineEdit* e : {DBEditKOL_M, DBEditDAT_K_P, DBEditKOL_NV, DBEditPROZ})
        greyed(e);
    pg->addWidget(ui::caption(QStringLiteral("Вып. пунктов:"), PanelPoints), 0, 0);
    pg->addWidget(DBEditKOL_M, 0, 1);
    pg->addWidget(ui::caption(QStringLiteral("Дата контроля"), PanelPoints), 0, 2);
    pg->addWidget(DBEditDAT_K_P, 0, 3);
    pg->addWidget(ui::caption(QStringLiteral("Количество неисп. пунктов:"), PanelPoints), 1, 0);
    pg->addWidget(DBEditKOL_NV, 1, 1);
    pg->addWidget(ui::caption(QStringLiteral("% вып. :"), PanelPoints), 1, 2);
    pg->addWidget(DBEditPROZ, 1, 3);
    pg->setColumnStretch(4, 1);
    cg->addWidget(PanelPoints, 1, 0, 1, 4);
    cg->setColumnStretch(0, 1);
    right->addWidget(GroupBoxControl);

    GroupBoxCancel = new QGroupBox(QStringLiteral("Отмена / продление проверки"), card);
    GroupBoxCancel->setObjectName(QStringLiteral("GroupBoxCancel"));
    auto* xg = new QGridLayout(GroupBoxCancel);
    xg->setVerticalSpacing(3);
    xg->addWidget(ui::caption(QStringLiteral("Дата отмены/продл.:"), GroupBoxCancel), 0, 0);
    DBDateDAT_OTKAZ = dateEdit("DBDateDAT_OTKAZ", GroupBoxCancel);
    xg->addWidget(DBDateDAT_OTKAZ, 0, 1);
    xg->addWidget(ui::caption(QStringLiteral("Причина:"), GroupBoxCancel), 0, 2);
    DBLookupComboBoxMOTIVE_OTKAZ = ui::combo("DBLookupComboBoxMOTIVE_OTKAZ", GroupBoxCancel, kComboChars);
    xg->addWidget(DBLookupComboBoxMOTIVE_OTKAZ, 0, 3);
    xg->setColumnStretch(3, 1);
    right->addWidget(GroupBoxCancel);

    PanelPrim = new QWidget(card);
    PanelPrim->setObjectName(QStringLiteral("PanelPrim"));
    auto* mg = new QVBoxLayout(PanelPrim);
    mg->setContentsMargins(0, 2, 0, 0);
    mg->setSpacing(2);
    mg->addWidget(new QLabel(QStringLiteral("Цель проверки:"), PanelPrim));
    DBMemoPRIM = new QPlainTextEdit(PanelPrim);
    DBMemoPRIM->setObjectName(QStringLiteral("DBMemoPRIM"));
    // Room for about three lines of text.
    DBMemoPRIM->setFixedHeight(fontMetrics().height() * 3 + 12);
    mg->addWidget(DBMemoPRIM);
    right->addWidget(PanelPrim);

    GroupBoxObjects = new QGroupBox(QStringLiteral("ЭКНД, на которые выписано распоряжение"), card);
    GroupBoxObjects->setObjectName(QStringLiteral("GroupBoxObjects"));
    auto* og = new QVBoxLayout(GroupBoxObjects);
    og->setSpacing(3);
    DBGridObjects = new QTableView(GroupBoxObjects);
    DBGridObjects->setObjectName(QStringLiteral("DBGridObjects"));
    auto* om = new ui::DatasetModel(&logic_->objects(), DBGridObjects);
    om->addColumn(QStringLiteral("OBJCT_NAME"), QStringLiteral("Наименование ЭКНД"), 250);
    om->addColumn(QStringLiteral("ADR_NAME"), QStringLiteral("Улица"), 120);
    om->addColumn(QStringLiteral("DOM"), QStringLiteral("Дом"), 45);
    ui::bindTableView(DBGridObjects, om);
    DBGridObjects->verticalHeader()->hide();
    DBGridObjects->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    DBGridObjects->horizontalHeader()->setStretchLastSection(true);
    DBGridObjects->setFixedHeight(fontMetrics().height() * 5 + 20);
    // Item views receive the mouse and tooltip events of their cells on the viewport, so a filter
    // on the table itself would not see them.
    DBGridObjects->viewport()->installEventFilter(this);
    og->addWidget(DBGridObjects);
    BitBtnObjects = ui::button("BitBtnObjects", QStringLiteral("На какие ЭКНД выписано распоряжение"), GroupBoxObjects,
                           QStyle::SP_DirIcon);
    og->addWidget(BitBtnObjects, 0, Qt::AlignRight);
    right->addWidget(GroupBoxObjects);
    right->addStretch(1);

    // ---- what the card's controls do
    connect(BitBtnKinds, &QPushButton::clicked, this,
            [this] { ui::runGuarded([this] { logic_->openKinds(); }); });
    connect(BitBtnVines, &QPushButton::clicked, this,
            [this] { ui::runGuarded([this] { logic_->chooseIssuer(); }); });
    connect(BitBtnCommission, &QPushButton::clicked, this,
            [this] { ui::runGuarded([this] { logic_->openCommission(); }); });
    connect(BitBtnExperts, &QPushButton::clicked, this,
            [this] { ui::runGuarded([this] { logic_->openExperts(); }); });
    connect(BitBtnPodObj, &QPushButton::clicked, this,
            [this] { ui::runGuarded([this] { logic_->chooseSubObject(); }); });
    connect(BitBtnClearPodObj, &QToolButton::clicked, this,
            [this] { ui::runGuarded([this] { logic_->clearSubObject(); }); });
    connect(BitBtnObjects, &QPushButton::clicked, this,
            [this] { ui::runGuarded([this] { logic_->openObjects(); }); });
    // Goes through documentClick like the buttons of the documents bar, so the card is refreshed
    // when the call returns.
    connect(BitBtnControl, &QPushButton::clicked, this, [this] { documentClick(Document::PrescriptionControl); });
    return card;
}

// Creates the command column. The commands share one minimum size; the exit button is added apart
// from them, below a gap.
QWidget* TPR_OB_FORM::buildButtons()
{
    auto* w = new QWidget(this);
    w->setObjectName(QStringLiteral("PanelButtons"));
    auto* v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(5);
    BitBtnNew = ui::button("BitBtnNew", QStringLiteral("      Новая"), w, QStyle::SP_FileIcon);
    BitBtnEdit = ui::button("BitBtnEdit", QStringLiteral("Редактировать"), w, QStyle::SP_FileDialogDetailedView);
    BitBtnDelete = ui::button("BitBtnDelete", QStringLiteral("  Удалить"), w, QStyle::SP_TrashIcon);
    BitBtnPrint = ui::button("BitBtnPrint", QStringLiteral("Распоряжение"), w, QStyle::SP_FileDialogContentsView);
    BitBtnPrint->setToolTip(QStringLiteral("Печать распоряжения; правая кнопка мыши — выбор бланка"));
    BitBtnAlgorithm = ui::button("BitBtnAlgorithm", QStringLiteral("Алгоритм 'Проверка'"), w, QStyle::SP_MessageBoxQuestion);
    // The same number is passed to OpenWebMenu when the button is clicked, so the two have to be
    // changed together.
    BitBtnAlgorithm->setProperty("webMenu", 35);
    BitBtnObjectCard = ui::button("BitBtnObjectCard", QStringLiteral("Карточка объекта >>"), w, QStyle::SP_DirHomeIcon);
    BitBtnExit = ui::button("BitBtnExit", QStringLiteral("Выход"), w, QStyle::SP_DialogCloseButton);
    for (QPushButton* b : {BitBtnNew, BitBtnEdit, BitBtnDelete, BitBtnPrint, BitBtnAlgorithm, BitBtnObjectCard}) {
        b->setMinimumWidth(190);
        b->setMinimumHeight(28);
        v->addWidget(b);
    }
    v->addSpacing(10);
    BitBtnExit->setMinimumWidth(190);
    BitBtnExit->setMinimumHeight(28);
    v->addWidget(BitBtnExit);
    v->addStretch(1);

    // The print menu of the record forms: the blank chosen by the user.
    auto* choose = new QAction(QStringLiteral("Выбрать бланк для печати"), BitBtnPrint);
    // With ActionsContextMenu a right click lists the button's own actions. This one prints with
    // argument 1, while a left click goes through BitBtnPrintClick with 0.
    choose->setObjectName(QStringLiteral("N1"));
    BitBtnPrint->addAction(choose);
    BitBtnPrint->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(choose, &QAction::triggered, this, [this] { ui::runGuarded([this] { logic_->printOrder(1); }); });

    connect(BitBtnNew, &QPushButton::clicked, this, [this] { BitBtnNewClick(); });
    connect(BitBtnEdit, &QPushButton::clicked, this, [this] { BitBtnEditClick(); });
    connect(BitBtnDelete, &QPushButton::clicked, this, [this] { BitBtnDeleteClick(); });
    connect(BitBtnPrint, &QPushButton::clicked, this, [this] { BitBtnPrintClick(); });
    connect(BitBtnAlgorithm, &QPushButton::clicked, this, [this] { OpenWebMenu(35, this); });
    connect(BitBtnObjectCard, &QPushButton::clicked, this,
            [this] { ui::runGuarded([this] { logic_->openObjectCard(); }); });
    connect(BitBtnExit, &QPushButton::clicked, this, [this] { BitBtnExitClick(); });
    return w;
}

// Creates the documents bar. Adding a document takes a button and a line in the table below; the
// loop gives it its size, its place and its click.
QWidget* TPR_OB_FORM::buildDocuments()
{
    auto* w = new QFrame(this);
    w->setObjectName(QStringLiteral("PanelDocs"));
    auto* frame = static_cast<QFrame*>(w);
    frame->setFrameShape(QFrame::StyledPanel);
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(6, 5, 6, 5);
    h->setSpacing(6);
    BitBtnAct = ui::button("BitBtnAct", QStringLiteral("Акт проверки"), w, QStyle::SP_FileDialogDetailedView);
    BitBtnPredp = ui::button("BitBtnPredp", QStringLiteral("Предписания"), w, QStyle::SP_FileDialogListView);
    BitBtnAdm = ui::button("BitBtnAdm", QStringLiteral("Административное дело"), w, QStyle::SP_MessageBoxWarning);
    BitBtnLetters = ui::button("BitBtnLetters", QStringLiteral("Инф. письма по ПБ"), w, QStyle::SP_FileDialogInfoView);
    BitBtnAgit = ui::button("BitBtnAgit", QStringLiteral("Агит. работа"), w, QStyle::SP_MediaVolume);
    BitBtnFire = ui::button("BitBtnFire", QStringLiteral("О пожаре"), w, QStyle::SP_MessageBoxCritical);
    const std::pair<QPushButton*, Document> docs[] = {
        {BitBtnAct, Document::Act},         {BitBtnPredp, Document::Prescriptions},
        {BitBtnAdm, Document::AdminCase},   {BitBtnLetters, Document::Letters},
        {BitBtnAgit, Document::Propaganda}, {BitBtnFire, Document::Fire},
    };
    for (const auto& [b, d] : docs) {
        b->setMinimumHeight(30);
        h->addWidget(b, 1);
        // Copied into a plain variable because a C++17 lambda cannot capture a structured binding.
        // The copy also makes each button keep its own document after the loop.
        const Document doc = d;
        connect(b, &QPushButton::clicked, this, [this, doc] { documentClick(doc); });
    }
    return w;
}

// Ties the widgets to their fields and fills the two lists that EnableEditing works on. A new
// editor that should be locked with the card has to be entered in lockable_, and a button in
// lockButtons_.
void TPR_OB_FORM::bindFields()
{
    TDataModule1& dm = *DataModule1;
    db::DataSource* s = &dm.src(QStringLiteral("DS_PROV_OB"));
    using ui::Binder;
    lockable_ = {
        Binder::bindLookup(DBLookupComboBoxTIP_P, s, QStringLiteral("TIP_P"), &logic_->kinds(),
                           QStringLiteral("UNICOD"), QStringLiteral("NAME2"))->control(),
        Binder::bind(DBEditNOM, s, QStringLiteral("NOM"))->control(),
        Binder::bind(DBEditSOVMESTNO, s, QStringLiteral("SOVMESTNO"))->control(),
        Binder::bind(DBEditFAM_VINES, s, QStringLiteral("FAM_VINES"))->control(),
        Binder::bind(DBDateDAT_VINES, s, QStringLiteral("DAT_VINES"))->control(),
        Binder::bind(DBDateDAT_P, s, QStringLiteral("DAT_P"))->control(),
        Binder::bind(DBDateDATE_PROCURAT, s, QStringLiteral("DATE_PROCURAT"))->control(),
        Binder::bind(DBEditNOM_PROCURAT, s, QStringLiteral("NOM_PROCURAT"))->control(),
        Binder::bind(DBDateDAT_BEG, s, QStringLiteral("DAT_BEG"))->control(),
        Binder::bind(DBEditKOL_D, s, QStringLiteral("KOL_D"))->control(),
        Binder::bind(DBEditKOL_HOURS, s, QStringLiteral("KOL_HOURS"))->control(),
        Binder::bind(DBEditPOD_OBJ, s, QStringLiteral("POD_OBJ"))->control(),
        Binder::bind(DBMemoPRIM, s, QStringLiteral("PRIM"))->control(),
        Binder::bindLookup(DBLookupComboBoxUNI_PREDP, s, QStringLiteral("UNI_PREDP"), &logic_->controlled(),
                           QStringLiteral("UNI"), QStringLiteral("NAIMEN_PREDP"))->control(),
        Binder::bind(DBDateDAT_OTKAZ, s, QStringLiteral("DAT_OTKAZ"))->control(),
        Binder::bindLookup(DBLookupComboBoxMOTIVE_OTKAZ, s, QStringLiteral("MOTIVE_OTKAZ"), &logic_->reasons(),
                           QStringLiteral("UNICOD"), QStringLiteral("NAME2"))->control(),
    };
    lockButtons_ = {BitBtnDelete, BitBtnVines, BitBtnExperts, BitBtnObjects, BitBtnPodObj, BitBtnCommission,
                    BitBtnClearPodObj, BitBtnKinds};
    // Shown only.
    Binder::bind(DBEditNOM_GOD, s, QStringLiteral("NOM_GOD"))->setReadOnly(true);
    Binder::bind(DBDateDAT_F, s, QStringLiteral("DAT_F"))->setReadOnly(true);
    Binder::bind(DBEditFAM, s, QStringLiteral("FAM"))->setReadOnly(true);
    // The two check boxes stay editable.
    Binder::bind(DBCheckBoxDOCUMENTAR, s, QStringLiteral("DOCUMENTAR"));
    Binder::bind(DBCheckBoxNTO, s, QStringLiteral("NTO"));
    // A separate source, whose row is the controlled prescription rather than the inspection.
    db::DataSource* c = &dm.src(QStringLiteral("DS_PROV_OB_PREDP"));
    Binder::bind(DBEditKOL_M, c, QStringLiteral("KOL_M"))->setReadOnly(true);
    Binder::bind(DBEditDAT_K_P, c, QStringLiteral("DAT_K_P"))->setReadOnly(true);
    Binder::bind(DBEditKOL_NV, c, QStringLiteral("KOL_NV"))->setReadOnly(true);
    Binder::bind(DBEditPROZ, c, QStringLiteral("PROZ"))->setReadOnly(true);

    // Leaving editors.
    connect(DBDateDAT_VINES, &QLineEdit::editingFinished, this, [this] { DatesExit(); });
    connect(DBDateDAT_BEG, &QLineEdit::editingFinished, this, [this] { DatesExit(); });
    connect(DBEditNOM, &QLineEdit::editingFinished, this, [this] { NomExit(); });
    connect(DBEditKOL_D, &QLineEdit::editingFinished, this, [this] { KolDExit(); });
    connect(DBDateDAT_OTKAZ, &QLineEdit::editingFinished, this, [this] { DatOtkazExit(); });
    // QComboBox has no editingFinished signal, so leaving this list is recognised by its FocusOut
    // event in eventFilter.
    DBLookupComboBoxMOTIVE_OTKAZ->installEventFilter(this);
    connect(DBLookupComboBoxUNI_PREDP, &QComboBox::activated, this, [this] { UniPredpCloseUp(); });
    // The choice of a kind is posted at once instead of waiting for the user to leave the record.
    // The TIP_P change then brings the panels up to date through the source's dataChanged signal.
    connect(DBLookupComboBoxTIP_P, &QComboBox::activated, this, [this] {
        ui::runGuarded([this] { logic_->prov().checkBrowse(); });
    });

    // The card follows the current inspection and its kind.
    connect(s, &db::DataSource::dataChanged, this, [this](const QString& field) {
        if (field.isEmpty() || field.compare(QLatin1String("TIP_P"), Qt::CaseInsensitive) == 0 ||
            field.compare(QLatin1String("UNI_PREDP"), Qt::CaseInsensitive) == 0)
            rowChanged();
    });
    // The counts depend on the current row of the controlled prescriptions, so they follow both a
    // move within that list and its reloading.
    connect(&logic_->controlled(), &db::Dataset::currentChanged, this, [this] { updatePointCount(); });
    connect(&logic_->controlled(), &db::Dataset::rowsReset, this, [this] { updatePointCount(); });
    // The text above the card describes the object, which can change while the current inspection
    // stays the same.
    connect(&dm.src(QStringLiteral("DS_OBJCT")), &db::DataSource::dataChanged, this,
            [this] { ui::showLongText(LabelObject, logic_->objectText()); });
}

// ---------------------------------------------------------------- creation and state

void TPR_OB_FORM::FormCreate()
{
    // Runs after the constructor and before the window is shown or newRecord is called. The card
    // starts locked; rowChanged comes last because it reads the row and the editing state set up
    // by the calls before it.
    BitBtnNew->setEnabled(logic_->newAllowed());
    BitBtnObjectCard->setVisible(logic_->objectCardButtonVisible());
    BitBtnKinds->setVisible(false);
    logic_->create();
    EnableEditing(false);
    ui::showLongText(LabelObject, logic_->objectText());
    rowChanged();
}

// The record is added before the card is unlocked. If NEW_ZAP throws, the lines after it are
// skipped and the card stays in the state it had.
void TPR_OB_FORM::newRecord()
{
    logic_->NEW_ZAP();
    EnableEditing(true);
    rowChanged();
}

// Asks isHidden rather than isVisible: a child of a window not yet shown is not visible, though
// nobody has hidden it. A null pointer counts as not shown.
bool TPR_OB_FORM::shown(const QWidget* w) { return w && !w->isHidden(); }

// Locks or unlocks the card as a whole. The logic is told first, because ShowDetailPanels asks it
// for the editing state. Locked editors become read-only and grey rather than disabled; the
// buttons and the objects grid are disabled.
void TPR_OB_FORM::EnableEditing(bool on)
{
    logic_->setEditingEnabled(on);
    for (QWidget* w : lockable_) {
        // The read-only state is set on the binding, not on the widget, so one loop serves line
        // edits, dates, lists and the memo.
        if (ui::FieldBinding* b = ui::Binder::bindingOf(w))
            b->setReadOnly(!on);
        if (on)
            ui::restoreColour(w);
        else
            ui::setColour(w, kLockedColour);
    }
    for (QWidget* b : lockButtons_)
        b->setEnabled(on);
    DBGridObjects->setEnabled(on);
    if (on)
        ui::restoreColour(DBGridObjects);
    else
        ui::setColour(DBGridObjects, kLockedColour);
    // The opposite of the rest: the edit button is of use just while the card is locked.
    BitBtnEdit->setEnabled(!on);
}

// The single place that brings the card in line with the current inspection. It is called on data
// changes and after commands, so it must stay harmless when repeated.
void TPR_OB_FORM::rowChanged()
{
    ui::showLongText(LabelObject, logic_->objectText());
    ShowDetailPanels();
    updatePointCount();
    // Documents and the printed order need an inspection to belong to, so with an empty list their
    // buttons are disabled.
    const bool has = logic_->hasRow();
    for (QPushButton* b : {BitBtnAct, BitBtnPredp, BitBtnAdm, BitBtnLetters, BitBtnAgit, BitBtnFire, BitBtnPrint})
        b->setEnabled(has);
}

// Shows the parts that the layout of the current kind asks for. The panels that may vanish keep
// their space, as arranged in build, so switching between inspections does not shift the card.
void TPR_OB_FORM::ShowDetailPanels()
{
    const KindLayout l = logic_->layout();
    for (QWidget* w : {PanelNom, PanelSovm, PanelVines, PanelPlan, PanelProc, PanelChecks})
        w->setVisible(l.orderPanels);
    GroupBoxControl->setVisible(l.controlGroup);
    GroupBoxCancel->setVisible(l.cancelGroup);
    BitBtnFire->setVisible(l.fireButton);
    PanelHead->setVisible(true);
    BitBtnKinds->setVisible(l.kindsButton);
    // Needs both the right kind and an unlocked card. EnableEditing sets this button by the lock
    // alone, so this method has to run after it.
    BitBtnKinds->setEnabled(l.kindsButton && logic_->editingEnabled());
    FitFormHeight();
}

void TPR_OB_FORM::FitFormHeight()
{
    // The taller of the card and the command column, with the documents bar,
    // makes 1/1.4 of the window; the list of inspections gets the rest.
    const int area = std::max(PanelCard->sizeHint().height(), PanelButtons->sizeHint().height());
    int height = int(std::lround(1.4 * (area + PanelDocs->sizeHint().height())));
    if (const QRect screen = ui::screenArea(this); !screen.isEmpty())
        height = std::min(height, screen.height() - 40);
    // The width is raised to 1180 when smaller but not reduced, so a window widened by the user
    // stays wide. The minimum size hint is applied last and wins over the screen limit, since a
    // smaller window would squeeze its contents.
    resize(std::max(width(), 1180), std::max(height, minimumSizeHint().height()));
    // Grown where it stands: pushed back onto the screen.
    if (isVisible())
        ui::fitOnScreen(this);
}

void TPR_OB_FORM::ShowPointCount(bool on) { PanelPoints->setVisible(on); }

// Asks the logic whether the counts apply and shows or hides them. The answer starts as false, so
// the counts are hidden if the question fails.
void TPR_OB_FORM::updatePointCount()
{
    // The signals of the controlled prescriptions lead back here. A call that arrives while
    // pointCountVisible is at work returns at once, which stops the two from calling each other
    // without end.
    if (countingPoints_)
        return;
    countingPoints_ = true;
    bool on = false;
    ui::runGuarded([&] { on = logic_->pointCountVisible(); });
    // Cleared after runGuarded returns. Left set, it would stop later updates of the counts.
    countingPoints_ = false;
    ShowPointCount(on);
}

// Coming back from another window can mean changed data, so the object text is refreshed on
// activation, and the counts are hidden when there is no controlled prescription.
void TPR_OB_FORM::changeEvent(QEvent* e)
{
    QDialog::changeEvent(e);
    // This event comes when the window gains activation and also when it loses it; isActiveWindow
    // picks out the first.
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) {
        db::Dataset& c = logic_->controlled();
        if (!c.isOpen() || c.isEmpty())
            ShowPointCount(false);
        ui::showLongText(LabelObject, logic_->objectText());
    }
}

bool TPR_OB_FORM::eventFilter(QObject* watched, QEvent* e)
{
    // Opening the combo's own list or switching to another window also takes the focus, but the
    // user has not left the field then.
    if (watched == DBLookupComboBoxMOTIVE_OTKAZ && e->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(e)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
            QTimer::singleShot(0, this, [this] { MotiveOtkazExit(); });
    }
    if (watched == DBGridObjects->viewport() && e->type() == QEvent::ToolTip) {
        // The whole text of the cell under the mouse.
        auto* help = static_cast<QHelpEvent*>(e);
        const QModelIndex i = DBGridObjects->indexAt(help->pos());
        if (i.isValid())
            QToolTip::showText(help->globalPos(), i.data().toString(), DBGridObjects);
        else
            QToolTip::hideText();
        // Marks the event as handled, so the view does not go on to show or hide a tooltip of its
        // own.
        return true;
    }
    return QDialog::eventFilter(watched, e);
}

// ---------------------------------------------------------------- commands

void TPR_OB_FORM::BitBtnNewClick()
{
    // rowChanged stands outside the guard and repeats the call at the end of newRecord, so the
    // card also matches the data when adding the record broke off early.
    ui::runGuarded([this] { newRecord(); });
    rowChanged();
}

void TPR_OB_FORM::BitBtnEditClick()
{
    // EnableEditing enables the kinds button whatever the kind is; ShowDetailPanels then corrects
    // it for the current inspection.
    EnableEditing(true);
    ShowDetailPanels();
}

void TPR_OB_FORM::BitBtnDeleteClick()
{
    // deleteInspection answers whether the card should close. Without a positive answer the card
    // stays open and is refreshed for whichever row is current now.
    bool close = false;
    ui::runGuarded([&] { close = logic_->deleteInspection(); });
    if (close) {
        done(QDialog::Accepted);
        return;
    }
    rowChanged();
}

void TPR_OB_FORM::BitBtnExitClick()
{
    // Locked before closing is attempted. If the logic refuses to close, the card remains open in
    // its locked state.
    EnableEditing(false);
    done(QDialog::Accepted);
}

void TPR_OB_FORM::BitBtnPrintClick()
{
    // The argument 0 is the ordinary print; the button's context menu passes 1 to let the user
    // choose the blank.
    ui::runGuarded([this] { logic_->printOrder(0); });
}

// The common path of the documents bar and the control button. The refresh afterwards stands
// outside the guard, because a document may have changed the inspection even when the call ended
// in an error.
void TPR_OB_FORM::documentClick(Document d)
{
    ui::runGuarded([&] { logic_->openDocument(d); });
    rowChanged();
}

// Serves both the date of the order and the start date, so orderDatesLeft is not told which of the
// two was left.
void TPR_OB_FORM::DatesExit()
{
    ui::runGuarded([this] { logic_->orderDatesLeft(); });
}

void TPR_OB_FORM::NomExit()
{
    ui::runGuarded([this] { logic_->numberLeft(); });
}

void TPR_OB_FORM::KolDExit()
{
    ui::runGuarded([this] { logic_->workingDaysLeft(); });
}

// The logic decides whether a cancellation date needs a reason next, and this method moves the
// focus there. The step starts as Done, so the focus stays put if the call fails.
void TPR_OB_FORM::DatOtkazExit()
{
    CancelStep step = CancelStep::Done;
    ui::runGuarded([&] { step = logic_->cancellationDateLeft(); });
    // The user may already have gone to the reason list by Tab or by mouse; setting the focus
    // again is then needless.
    if (step == CancelStep::FocusReason && !DBLookupComboBoxMOTIVE_OTKAZ->hasFocus())
        DBLookupComboBoxMOTIVE_OTKAZ->setFocus(Qt::OtherFocusReason);
}

// Runs from the event loop after the reason list has lost the focus, once the focus has settled on
// its new widget.
void TPR_OB_FORM::MotiveOtkazExit()
{
    // Read before the logic runs, since a message shown by it could move the focus. The logic is
    // thus told whether the user went back to the cancellation date.
    const bool dateFocused = DBDateDAT_OTKAZ->hasFocus();
    ui::runGuarded([&] { logic_->cancellationReasonLeft(dateFocused); });
}

// Posts the chosen prescription at once and then refreshes the counts, which depend on it.
void TPR_OB_FORM::UniPredpCloseUp()
{
    ui::runGuarded([this] { logic_->prov().checkBrowse(); });
    updatePointCount();
}

void TPR_OB_FORM::done(int result)
{
    // Closing can set off another attempt to close while closeCard is still at work, for instance
    // from a window it shows; that second attempt is ignored.
    if (closing_)
        return;
    closing_ = true;
    // QDialog sends the Escape key and the window's close button through reject, which ends here
    // as well, so a refusal by the logic keeps the card open on those ways out too.
    const bool ok = logic_->closeCard();
    closing_ = false;
    if (!ok)
        return;
    QDialog::done(result);
}

// ---------------------------------------------------------------- opening

void showInspectionCard(const OpenContext& ctx)
{
    // The form lives on the stack, so finishWindowLaunch has to be done with the window before it
    // returns. FormCreate comes first, because the launch is given the inspections dataset and a
    // callback that adds a record.
    TPR_OB_FORM form(QApplication::activeWindow());
    form.FormCreate();
    if (!ctx.caption.isEmpty())
        form.setWindowTitle(ctx.caption);
    finishWindowLaunch(ctx, &form, &form.logic().prov(), [&] { form.newRecord(); });
    // Closed unshown, or shown and closed: the close routine has run once either way.
    form.logic().closeCard();
}

// Ties window names to functions that create the windows. The names are plain strings, so a
// renamed class does not change them and callers have to use the same spelling.
void registerInspectionCardWindows()
{
    registerWindowOpener(QStringLiteral("TPR_OB_FORM"),
                         [](const OpenContext& ctx) { ui::runGuarded([&] { showInspectionCard(ctx); }); });
    registerWindowOpener(QStringLiteral("TPROV_OT_OBJCT_Form"), [](const OpenContext& ctx) {
        ui::runGuarded([&] {
            // Built anew at each opening and destroyed when the opener ends. closeWindow is called
            // after the launch returns, while the form and its logic still exist.
            TPROV_OT_OBJCT_Form form(*DataModule1, QApplication::activeWindow());
            finishWindowLaunch(ctx, &form);
            form.logic().closeWindow();
        });
    });
    registerWindowOpener(QStringLiteral("TVID_PROVERKA_Help_form"), [](const OpenContext& ctx) {
        ui::runGuarded([&] {
            TVID_PROVERKA_Help_form form(*DataModule1, QApplication::activeWindow());
            finishWindowLaunch(ctx, &form);
        });
    });
}

} // namespace inspections
