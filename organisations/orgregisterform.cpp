/*
 * Shows the organisation register as a dialog: a search row, the list, and a detail panel that the
 * user can fold away. The constructor lays out the controls, binds them to the shared OB_ORGANIZ
 * data source and fills the type filter; the decisions about rows, rights, searching and picking
 * are left to logic_. Search requests pass through one timer, which copies the controls into
 * logic_ and then runs the plain or the tax search. Changes in the data source come back as
 * signals that refill the INN box and recompute which controls are enabled, locked or coloured.
 * Tag, pick target and preset INN must be set before the window is shown, because the first
 * showing reads them, and closing goes through done(), which may refuse.
 */
#include "organisations/orgregisterform.h"
#include "organisations/registeroptimform.h"
#include "organisations/importmoduleform.h"

#include "platform/ui/binder.h"
#include "platform/ui/datasetmodel.h"
#include "platform/ui/debounce.h"
#include "platform/ui/messages.h"
#include "platform/ui/teardown.h"
#include "platform/ui/widgets.h"
#include "platform/ui/windowfit.h"
#include "shell/datamodule.h"
#include "shell/launch.h"
#include "shell/mainlogic.h"
#include "shell/pickers.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace orgs;

namespace {

// Serves as a marker too: updateControls() takes the colour off an unlocked box only when its
// background is exactly this grey, so a fault colour stays where it is.
const QColor kReadOnlyColour(0xE1, 0xE1, 0xE1); // boxes the user may not change
const QColor kFaultColour(0xFF, 0xCC, 0xCC);    // a box whose content fails its check

// The hourglass while a handler runs.
class WaitCursor {
public:
    // Qt keeps override cursors on a stack, so each set needs its own restore. Doing it in the
    // destructor also covers an exception: unwinding puts the old cursor back before the guard
    // around the handler deals with the error.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

// The callers test isReadOnly() first, since the off branch would otherwise take the grey from a
// locked box.
void colour(QWidget* w, bool on, const QColor& c)
{
    if (on)
        ui::setColour(w, c);
    else
        ui::restoreColour(w);
}

} // namespace

void orgs::ClickBar::mousePressEvent(QMouseEvent* e)
{
    // The signal comes on the press, not on the release, and for whichever mouse button was used,
    // as the button is not looked at.
    QLabel::mousePressEvent(e);
    emit clicked();
}

// ---------------------------------------------------------------- construction

Turidit_org_form::Turidit_org_form(QWidget* parent) : QDialog(parent), logic_(std::make_unique<OrgRegister>())
{
    // The order below matters: build() creates the widgets that bindFields() and fillSearchTypes()
    // work on. logic_ already exists, made in the initialiser list, so its reference lists are
    // there to bind the lookup boxes to.
    setObjectName(QStringLiteral("Turidit_org_form"));
    setWindowTitle(kCaption);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);
    build();
    bindFields();
    fillSearchTypes();
    // Both kinds of search share this timer; timerMode_ tells Timer1Timer() which one was asked
    // for last.
    Timer1 = new ui::Debounce(500, [this] { Timer1Timer(); }, this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    resize(1280, 900);
}

// logic_ is a member, so it is destroyed before the QDialog base deletes the child widgets. A
// child signal in that gap, such as editingFinished from a box losing focus, would end in a slot
// that uses logic_.
Turidit_org_form::~Turidit_org_form() { ui::silenceChildren(this); }

void Turidit_org_form::build()
{
    auto* root = new QVBoxLayout(ui::scrolledContent(this));
    root->setContentsMargins(8, 8, 8, 8);
    root->setSpacing(6);

    // ---- "Система поиска"
    GroupBoxSearch = new QGroupBox(QStringLiteral("Система поиска"), this);
    GroupBoxSearch->setObjectName(QStringLiteral("GroupBoxSearch"));
    auto* sg = new QGridLayout(GroupBoxSearch);
    sg->setHorizontalSpacing(8);
    ComboBox1 = new QComboBox(GroupBoxSearch);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    // The items must stand in the order of SearchMode, because ComboBox1Change() casts the index
    // straight to the enum and presetInn() selects the item by the enum's number, 1 for the INN.
    ComboBox1->addItems(searchModeCaptions());
    ComboBox1->setMinimumWidth(190);
    Edit1 = ui::edit("Edit1", GroupBoxSearch, 1000);
    Edit1->setPlaceholderText(QStringLiteral("Текст для поиска (от 3 символов)"));
    Edit1->setClearButtonEnabled(true);
    DBLookupComboBox3 = new QComboBox(GroupBoxSearch);
    DBLookupComboBox3->setObjectName(QStringLiteral("DBLookupComboBox3"));
    BitBtnSearch = ui::button("BitBtnSearch", QStringLiteral("&Поиск"), GroupBoxSearch, QStyle::SP_FileDialogContentsView);
    BitBtnSearchXML = ui::button("BitBtnSearchXML", QStringLiteral("Поиск в &ФНС"), GroupBoxSearch, QStyle::SP_DriveNetIcon);
    CheckBox1 = new QCheckBox(QStringLiteral("Только с лицензиями"), GroupBoxSearch);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    BitBtn4 = ui::button("BitBtn4", QStringLiteral("Выбрать"), GroupBoxSearch, QStyle::SP_DialogApplyButton);
    // Hidden until FormShow() knows the context. The visibility later doubles as the test for a
    // picking context in DBGrid1DblClick() and BitBtn4Click().
    BitBtn4->setVisible(false);
    BitBtn3 = ui::button("BitBtn3", QStringLiteral("Выход"), GroupBoxSearch, QStyle::SP_DialogCloseButton);
    for (QPushButton* b : {BitBtnSearch, BitBtnSearchXML, BitBtn4, BitBtn3})
        b->setMinimumWidth(120);
    sg->addWidget(ComboBox1, 0, 0);
    sg->addWidget(Edit1, 0, 1, 1, 3);
    sg->addWidget(BitBtnSearch, 0, 4);
    sg->addWidget(BitBtnSearchXML, 0, 5);
    sg->addWidget(BitBtn4, 0, 6);
    sg->addWidget(new QLabel(QStringLiteral("По типу организации"), GroupBoxSearch), 1, 0, Qt::AlignRight);
    sg->addWidget(DBLookupComboBox3, 1, 1);
    sg->addWidget(CheckBox1, 1, 2);
    sg->setColumnStretch(3, 1);
    sg->addWidget(BitBtn3, 1, 6);
    root->addWidget(GroupBoxSearch);

    // ---- "Список организаций"
    auto* listRow = new QHBoxLayout;
    auto* listCol = new QVBoxLayout;
    auto* listCaption = new QLabel(QStringLiteral("Список организаций"), this);
    QFont bold = listCaption->font();
    bold.setBold(true);
    listCaption->setFont(bold);
    listCol->addWidget(listCaption);
    DBGrid1 = ui::grid(QStringLiteral("DBGrid1"), this);
    DBGrid1->setMinimumHeight(190);
    listCol->addWidget(DBGrid1, 1);
    listRow->addLayout(listCol, 1);
    auto* listButtons = new QVBoxLayout;
    // Pushes the buttons down by the height of the list caption, so that the first one starts
    // about level with the grid.
    listButtons->addSpacing(listCaption->sizeHint().height());
    BitBtn1 = ui::button("BitBtn1", QStringLiteral("Добавить"), this, QStyle::SP_FileIcon);
    BitBtn6 = ui::button("BitBtn6", QStringLiteral("Добавить выбранные в организацию"), this, QStyle::SP_ArrowRight);
    btnUpdate = ui::button("btnUpdate", QStringLiteral("&Обновить из ФНС"), this, QStyle::SP_BrowserReload);
    BitBtn2 = ui::button("BitBtn2", QStringLiteral("Удалить"), this, QStyle::SP_TrashIcon);
    for (QPushButton* b : {BitBtn1, BitBtn6, btnUpdate, BitBtn2}) {
        b->setMinimumWidth(250);
        listButtons->addWidget(b);
    }
    listButtons->addStretch(1);
    listRow->addLayout(listButtons);
    root->addLayout(listRow, 2);

    Panel6 = new ClickBar(kHideDetails, this);
    Panel6->setObjectName(QStringLiteral("Panel6"));
    Panel6->setAlignment(Qt::AlignCenter);
    Panel6->setFrameShape(QFrame::StyledPanel);
    Panel6->setCursor(Qt::PointingHandCursor);
    Panel6->setMinimumHeight(Panel6->fontMetrics().height() + 8);
    Panel6->setStyleSheet(QStringLiteral("color: #007A00; font-weight: bold;"));
    root->addWidget(Panel6);

    // ---- the detail panel
    PanelDetail = new QWidget(this);
    PanelDetail->setObjectName(QStringLiteral("PanelDetail"));
    auto* detail = new QGridLayout(PanelDetail);
    detail->setContentsMargins(0, 0, 0, 0);
    detail->setHorizontalSpacing(10);
    detail->setVerticalSpacing(6);

    // Main data.
    auto* mainBox = new QGroupBox(QStringLiteral("Данные организации"), PanelDetail);
    mainBox->setObjectName(QStringLiteral("GroupBoxMain"));
    auto* mg = new QGridLayout(mainBox);
    mg->setVerticalSpacing(5);
    DBEditNAME = ui::edit("DBEditNAME", mainBox, 1000);
    DBEditNAME_SOCR = ui::edit("DBEditNAME_SOCR", mainBox, 300);
    DBLookupComboBoxVID = new QComboBox(mainBox);
    DBLookupComboBoxVID->setObjectName(QStringLiteral("DBLookupComboBoxVID"));
    LabelVidDescrip = new QLabel(mainBox);
    LabelVidDescrip->setObjectName(QStringLiteral("LabelVidDescrip"));
    LabelVidDescrip->setStyleSheet(QStringLiteral("color: #1F4E9A;"));
    DBDateDAT_REG = new ui::DateEdit(mainBox);
    DBDateDAT_REG->setObjectName(QStringLiteral("DBDateDAT_REG"));
    DBDateDAT_REG->setMaximumWidth(110);
    DBEditSOST = ui::edit("DBEditSOST", mainBox, 100);
    DBDateINPUT_ABOUT_SOST = new ui::DateEdit(mainBox);
    DBDateINPUT_ABOUT_SOST->setObjectName(QStringLiteral("DBDateINPUT_ABOUT_SOST"));
    DBDateINPUT_ABOUT_SOST->setMaximumWidth(110);
    EditINN = ui::edit("EditINN", mainBox, 12);
    DBEditKPP = ui::edit("DBEditKPP", mainBox, 9);
    DBEditOGRN = ui::edit("DBEditOGRN", mainBox, 15);
    DBEditOKATO = ui::edit("DBEditOKATO", mainBox, 22);
    // The pattern accepts an empty box on purpose: QLineEdit emits editingFinished only for input
    // its validator finds acceptable, so with "+" in place of "*" leaving an emptied INN box would
    // go unchecked.
    auto* digits = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9,]*")), this);
    for (QLineEdit* e : {EditINN, DBEditKPP, DBEditOGRN, DBEditOKATO})
        e->setValidator(digits);
    DBEditMAIN_VID_DEYAT = ui::edit("DBEditMAIN_VID_DEYAT", mainBox, 500);
    btnOkved = ui::button("btnOkved", QStringLiteral("Прочие ВЭД"), mainBox);
    btnOkved->setToolTip(QStringLiteral("Другие виды экономической деятельности"));
    DBLookupComboBoxFORMA = new QComboBox(mainBox);
    DBLookupComboBoxFORMA->setObjectName(QStringLiteral("DBLookupComboBoxFORMA"));
    DBLookupComboBoxORGANIZ1 = new QComboBox(mainBox);
    DBLookupComboBoxORGANIZ1->setObjectName(QStringLiteral("DBLookupComboBoxORGANIZ1"));
    DBEditORGAN_REG = ui::edit("DBEditORGAN_REG", mainBox, 200);
    DBEditNAIM_BANK = ui::edit("DBEditNAIM_BANK", mainBox, 200);
    DBEditREKV_BANK = ui::edit("DBEditREKV_BANK", mainBox, 200);

    // r is the current grid row; the last widget placed in a row advances it with r++. A new row
    // of fields can be put in between without renumbering, as long as exactly one of its calls
    // increments.
    int r = 0;
    mg->addWidget(ui::caption(QStringLiteral("Название организации :"), mainBox), r, 0);
    mg->addWidget(DBEditNAME, r++, 1, 1, 7);
    mg->addWidget(ui::caption(QStringLiteral("Сокращенное наимен. :"), mainBox), r, 0);
    mg->addWidget(DBEditNAME_SOCR, r++, 1, 1, 7);
    mg->addWidget(ui::caption(QStringLiteral("Вид организации :"), mainBox), r, 0);
    mg->addWidget(DBLookupComboBoxVID, r, 1);
    mg->addWidget(ui::caption(QStringLiteral("Дата регистрации :"), mainBox), r, 2);
    mg->addWidget(DBDateDAT_REG, r, 3);
    mg->addWidget(ui::caption(QStringLiteral("Состояние"), mainBox), r, 4);
    mg->addWidget(DBEditSOST, r++, 5, 1, 3);
    mg->addWidget(LabelVidDescrip, r, 1, 1, 3);
    mg->addWidget(ui::caption(QStringLiteral("Дата изменения записи в реестре ИФНС :"), mainBox), r, 4, 1, 3);
    mg->addWidget(DBDateINPUT_ABOUT_SOST, r++, 7);
    mg->addWidget(ui::caption(QStringLiteral("ИНН :"), mainBox), r, 0);
    mg->addWidget(EditINN, r, 1);
    mg->addWidget(ui::caption(QStringLiteral("КПП :"), mainBox), r, 2);
    mg->addWidget(DBEditKPP, r, 3);
    mg->addWidget(ui::caption(QStringLiteral("ОГРН :"), mainBox), r, 4);
    mg->addWidget(DBEditOGRN, r, 5);
    mg->addWidget(ui::caption(QStringLiteral("ОКАТО"), mainBox), r, 6);
    mg->addWidget(DBEditOKATO, r++, 7);
    mg->addWidget(ui::caption(QStringLiteral("Основной вид деятельности"), mainBox), r, 0);
    mg->addWidget(DBEditMAIN_VID_DEYAT, r, 1, 1, 6);
    mg->addWidget(btnOkved, r++, 7);
    mg->addWidget(ui::caption(QStringLiteral("Организ.-правовая форма"), mainBox), r, 0);
    mg->addWidget(DBLookupComboBoxFORMA, r, 1, 1, 3);
    mg->addWidget(ui::caption(QStringLiteral("Тип организации"), mainBox), r, 4);
    mg->addWidget(DBLookupComboBoxORGANIZ1, r++, 5, 1, 3);
    mg->addWidget(ui::caption(QStringLiteral("Орган, зарегистр. юр. лицо"), mainBox), r, 0);
    mg->addWidget(DBEditORGAN_REG, r++, 1, 1, 7);
    mg->addWidget(ui::caption(QStringLiteral("Наимен. обслуж. банка"), mainBox), r, 0);
    mg->addWidget(DBEditNAIM_BANK, r, 1, 1, 3);
    mg->addWidget(ui::caption(QStringLiteral("Расч. счет"), mainBox), r, 4);
    mg->addWidget(DBEditREKV_BANK, r++, 5, 1, 3);
    mg->setColumnStretch(1, 3);
    mg->setColumnStretch(3, 2);
    mg->setColumnStretch(5, 3);
    mg->setColumnStretch(7, 2);
    // After the nine rows 0 to 8, r is 9. Giving the stretch to this empty row keeps the fields
    // together at the top when the box grows.
    mg->setRowStretch(r, 1);

    // Head and telephones.
    auto* headPhones = new QVBoxLayout;
    auto* head = new QGroupBox(QStringLiteral("Руководитель"), PanelDetail);
    head->setObjectName(QStringLiteral("GroupBoxRuk"));
    auto* hg = new QGridLayout(head);
    DBEditFIO_RUK = ui::edit("DBEditFIO_RUK", head, 100);
    DBEditNAME_RUK = ui::edit("DBEditNAME_RUK", head, 50);
    DBEditOTCH_RUK = ui::edit("DBEditOTCH_RUK", head, 50);
    hg->addWidget(ui::caption(QStringLiteral("Фамилия"), head), 0, 0);
    hg->addWidget(DBEditFIO_RUK, 0, 1);
    hg->addWidget(ui::caption(QStringLiteral("Имя"), head), 1, 0);
    hg->addWidget(DBEditNAME_RUK, 1, 1);
    hg->addWidget(ui::caption(QStringLiteral("Отчество"), head), 2, 0);
    hg->addWidget(DBEditOTCH_RUK, 2, 1);
    headPhones->addWidget(head);
    auto* phones = new QGroupBox(QStringLiteral("Телефоны"), PanelDetail);
    phones->setObjectName(QStringLiteral("GroupBoxTel"));
    auto* pg = new QGridLayout(phones);
    DBEditTEL_RUK = ui::edit("DBEditTEL_RUK", phones, 50);
    DBEditKOD_GORODA = ui::edit("DBEditKOD_GORODA", phones, 100);
    DBEditFAX = ui::edit("DBEditFAX", phones, 100);
    DBEditEMAIL = ui::edit("DBEditEMAIL", phones, 100);
    pg->addWidget(ui::caption(QStringLiteral("Телефон"), phones), 0, 0);
    pg->addWidget(DBEditTEL_RUK, 0, 1);
    pg->addWidget(ui::caption(QStringLiteral("Код города"), phones), 1, 0);
    pg->addWidget(DBEditKOD_GORODA, 1, 1);
    pg->addWidget(ui::caption(QStringLiteral("Факс"), phones), 2, 0);
    pg->addWidget(DBEditFAX, 2, 1);
    pg->addWidget(ui::caption(QStringLiteral("Эл. адрес "), phones), 3, 0);
    pg->addWidget(DBEditEMAIL, 3, 1);
    headPhones->addWidget(phones);
    headPhones->addStretch(1);

    // Address.
    auto* adr = new QGroupBox(QStringLiteral("Адрес"), PanelDetail);
    adr->setObjectName(QStringLiteral("GroupBoxAdr"));
    auto* ag = new QGridLayout(adr);
    ag->setVerticalSpacing(5);
    DBEditSUBIEKT_RF = ui::edit("DBEditSUBIEKT_RF", adr, 100);
    DBEditNAME_RAION = ui::edit("DBEditNAME_RAION", adr, 100);
    DBEditNAME_GOROD = ui::edit("DBEditNAME_GOROD", adr, 100);
    DBEditNAME_PUNKT = ui::edit("DBEditNAME_PUNKT", adr, 100);
    DBEditUR_ADR = ui::edit("DBEditUR_ADR", adr, 100);
    DBEditNOM_DOM = ui::edit("DBEditNOM_DOM", adr, 100);
    DBEditNOM_KORPUS = ui::edit("DBEditNOM_KORPUS", adr, 100);
    DBEditNOM_KVARTIRA = ui::edit("DBEditNOM_KVARTIRA", adr, 100);
    DBEditPOCHT_INDEX = ui::edit("DBEditPOCHT_INDEX", adr, 100);
    // Counts grid rows as r does above: the five full-width boxes take rows 0 to 4, the house line
    // row 5 and the postal index row 6, which leaves 7 for the stretch.
    int a = 0;
    for (auto [text, box] : std::initializer_list<std::pair<const char*, QLineEdit*>>{
             {"Субъект РФ", DBEditSUBIEKT_RF},
             {"Район", DBEditNAME_RAION},
             {"Город", DBEditNAME_GOROD},
             {"Населенный пункт", DBEditNAME_PUNKT},
             {"Улица", DBEditUR_ADR}}) {
        // The labels are plain char literals here, so they are decoded as UTF-8 and the source
        // must be stored in that encoding.
        ag->addWidget(ui::caption(QString::fromUtf8(text), adr), a, 0);
        ag->addWidget(box, a++, 1, 1, 5);
    }
    ag->addWidget(ui::caption(QStringLiteral("Дом"), adr), a, 0);
    ag->addWidget(DBEditNOM_DOM, a, 1);
    ag->addWidget(ui::caption(QStringLiteral("Корпус(строение)"), adr), a, 2);
    ag->addWidget(DBEditNOM_KORPUS, a, 3);
    ag->addWidget(ui::caption(QStringLiteral("Квартира"), adr), a, 4);
    ag->addWidget(DBEditNOM_KVARTIRA, a++, 5);
    ag->addWidget(ui::caption(QStringLiteral("Индекс"), adr), a, 0);
    ag->addWidget(DBEditPOCHT_INDEX, a++, 1);
    for (QLineEdit* e : {DBEditNOM_DOM, DBEditNOM_KORPUS, DBEditNOM_KVARTIRA, DBEditPOCHT_INDEX})
        e->setMinimumWidth(60);
    ag->setRowStretch(a, 1);

    // Licences.
    GroupBoxLicences = new QGroupBox(QStringLiteral("Лицензии ЗЕМК"), PanelDetail);
    GroupBoxLicences->setObjectName(QStringLiteral("GroupBoxLicences"));
    auto* lg = new QVBoxLayout(GroupBoxLicences);
    DBGridLicences = ui::grid(QStringLiteral("DBGridLicences"), GroupBoxLicences, {.alternate = false});
    DBGridLicences->setMinimumHeight(90);
    lg->addWidget(DBGridLicences, 1);
    BitBtn7 = ui::button("BitBtn7", QStringLiteral("Добавить лицензию ЗЕМК"), GroupBoxLicences, QStyle::SP_FileDialogNewFolder);
    auto* lb = new QHBoxLayout;
    lb->addStretch(1);
    lb->addWidget(BitBtn7);
    lg->addLayout(lb);

    detail->addWidget(mainBox, 0, 0, 1, 2);
    detail->addLayout(headPhones, 0, 2);
    detail->addWidget(adr, 1, 0);
    detail->addWidget(GroupBoxLicences, 1, 1, 1, 2);
    detail->setColumnStretch(0, 5);
    detail->setColumnStretch(1, 4);
    detail->setColumnStretch(2, 3);
    root->addWidget(PanelDetail, 3);

    // Lists of long names must not widen the window.
    for (QComboBox* c : {DBLookupComboBoxVID, DBLookupComboBoxFORMA, DBLookupComboBoxORGANIZ1}) {
        c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        c->setMinimumContentsLength(12);
    }
    // The search row has room for the longest type of organisation.
    DBLookupComboBox3->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    DBLookupComboBox3->setMinimumWidth(330);
    DBEditOKATO->setMinimumWidth(120);
    ui::setColour(DBDateINPUT_ABOUT_SOST, kReadOnlyColour); // shown, never edited
    DBLookupComboBoxVID->setMinimumWidth(110);
    for (QGroupBox* g : {head, phones})
        g->setMinimumWidth(300);

    // ---- wiring
    connect(BitBtn1, &QPushButton::clicked, this, &Turidit_org_form::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &Turidit_org_form::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &Turidit_org_form::BitBtn3Click);
    connect(BitBtn4, &QPushButton::clicked, this, &Turidit_org_form::BitBtn4Click);
    connect(BitBtn6, &QPushButton::clicked, this, &Turidit_org_form::BitBtn6Click);
    connect(BitBtn7, &QPushButton::clicked, this, &Turidit_org_form::BitBtn7Click);
    connect(BitBtnSearch, &QPushButton::clicked, this, &Turidit_org_form::BitBtnSearchClick);
    // clicked, unlike toggled, comes from the user's action and not from setChecked() in code, so
    // setting the box from the program starts no search.
    connect(CheckBox1, &QCheckBox::clicked, this, &Turidit_org_form::BitBtnSearchClick);
    connect(BitBtnSearchXML, &QPushButton::clicked, this, &Turidit_org_form::BitBtnSearchXMLClick);
    connect(btnUpdate, &QPushButton::clicked, this, &Turidit_org_form::btnUpdateClick);
    connect(btnOkved, &QPushButton::clicked, this, &Turidit_org_form::btnOkvedClick);
    // activated is emitted for a choice made by the user, not for setCurrentIndex(). With
    // currentIndexChanged, presetInn() would run ComboBox1Change() and the search text would be
    // cleared.
    connect(ComboBox1, &QComboBox::activated, this, &Turidit_org_form::ComboBox1Change);
    connect(DBLookupComboBox3, &QComboBox::activated, this, &Turidit_org_form::DBLookupComboBox3CloseUp);
    connect(Panel6, &ClickBar::clicked, this, &Turidit_org_form::Panel6Click);
    connect(DBGrid1, &QTableView::doubleClicked, this, &Turidit_org_form::DBGrid1DblClick);
    // textEdited leaves out setText(), so the INN that presetInn() puts into the box does not
    // start the timer; the first showing searches for it instead.
    connect(Edit1, &QLineEdit::textEdited, this, [this] {
        logic_->setSearchText(Edit1->text());
        timerMode_ = 0;
        Timer1->trigger();
    });
    connect(Edit1, &QLineEdit::returnPressed, this, &Turidit_org_form::BitBtnSearchClick);
    // editingFinished comes on Enter as well as on loss of focus, so the handlers of these boxes
    // can run twice for one entry and must bear repetition.
    connect(EditINN, &QLineEdit::editingFinished, this, &Turidit_org_form::EditINNExit);
    connect(DBEditNAME, &QLineEdit::editingFinished, this, &Turidit_org_form::DBEditNAMEExit);
    connect(DBEditKPP, &QLineEdit::editingFinished, this, &Turidit_org_form::DBEditKPPExit);
    connect(DBEditOGRN, &QLineEdit::editingFinished, this, &Turidit_org_form::DBEditOGRNExit);
    // Reacts to typing alone. If it also answered text set by the binding, merely moving to
    // another row could write a city or settlement into that row.
    connect(DBEditOKATO, &QLineEdit::textEdited, this, &Turidit_org_form::DBEditOKATOChange);
    // The filter sees the keys before the box does, which is how eventFilter() can explain why the
    // base row refuses them.
    DBEditNAME->installEventFilter(this);
    EditINN->installEventFilter(this);
}

void Turidit_org_form::bindFields()
{
    db::Dataset& org = logic_->org();
    // The data source belongs to the data module, not to this window, and can outlive it. The
    // connections made on it below name this window as their context, so Qt drops them when the
    // window is destroyed.
    db::DataSource* src = &DataModule1->src(QStringLiteral("DS_OB_ORGANIZ"));

    model_ = new ui::DatasetModel(&org, this);
    model_->addColumn(QStringLiteral("NAME"), QStringLiteral("Наименование"), 720);
    model_->addColumn(QStringLiteral("FIO_RUK"), QStringLiteral("Руководитель"), 220);
    ui::bindTableView(DBGrid1, model_);

    licenceModel_ = new ui::DatasetModel(&logic_->licences(), this);
    licenceModel_->addColumn(QStringLiteral("VID_LIC"), QStringLiteral("Вид лицензии"), 230);
    licenceModel_->addColumn(QStringLiteral("NOM_LIC"), QStringLiteral("№ лицензии"), 110);
    licenceModel_->addColumn(QStringLiteral("D_AKRED"), QStringLiteral("Дата регистрации"), 125);
    licenceModel_->addColumn(QStringLiteral("SROK_AKRED"), QStringLiteral("Срок действия"), 110);
    ui::bindTableView(DBGridLicences, licenceModel_);

    // EditINN is left out of the table deliberately. It has no binding: rowChanged() fills it from
    // the row, and what is typed goes through innLeft(), which checks it before it is written.
    // Binding it here would let an unchecked INN into the row.
    const std::pair<QLineEdit*, const char*> boxes[] = {
        {DBEditNAME, "NAME"},           {DBEditNAME_SOCR, "NAME_SOCR"},   {DBEditSOST, "SOST"},
        {DBEditKPP, "KPP"},             {DBEditOGRN, "OGRN"},             {DBEditOKATO, "OKATO"},
        {DBEditMAIN_VID_DEYAT, "MAIN_VID_DEYAT"},
        {DBEditFIO_RUK, "FIO_RUK"},     {DBEditNAME_RUK, "NAME_RUK"},     {DBEditOTCH_RUK, "OTCH_RUK"},
        {DBEditSUBIEKT_RF, "SUBIEKT_RF"}, {DBEditNAME_RAION, "NAME_RAION"}, {DBEditNAME_GOROD, "NAME_GOROD"},
        {DBEditNAME_PUNKT, "NAME_PUNKT"}, {DBEditUR_ADR, "UR_ADR"},       {DBEditNOM_DOM, "NOM_DOM"},
        {DBEditNOM_KORPUS, "NOM_KORPUS"}, {DBEditNOM_KVARTIRA, "NOM_KVARTIRA"},
        {DBEditPOCHT_INDEX, "POCHT_INDEX"}, {DBEditTEL_RUK, "TEL_RUK"},   {DBEditKOD_GORODA, "KOD_GORODA"},
        {DBEditFAX, "FAX"},             {DBEditEMAIL, "EMAIL"},           {DBEditORGAN_REG, "ORGAN_REG"},
        {DBEditNAIM_BANK, "NAIM_BANK"}, {DBEditREKV_BANK, "REKV_BANK"},
    };
    for (const auto& [box, field] : boxes)
        ui::Binder::bind(box, src, QString::fromLatin1(field));
    ui::Binder::bind(DBDateDAT_REG, src, QStringLiteral("DAT_REG"));
    // Not listed in restricted_ either, so updateControls() does not lift this lock when the user
    // has the right to edit the row.
    ui::Binder::bind(DBDateINPUT_ABOUT_SOST, src, QStringLiteral("DATE_INPUT_ABOUT_SOST"))->setReadOnly(true);
    // The row stores the COD while the box shows the NAME. showKindDescription() looks up the same
    // list by the same key, so both must go on using kinds().
    ui::Binder::bindLookup(DBLookupComboBoxVID, src, QStringLiteral("VID"), &logic_->kinds(), QStringLiteral("COD"),
                           QStringLiteral("NAME"));
    ui::Binder::bindLookup(DBLookupComboBoxFORMA, src, QStringLiteral("VID_ORG_FORMA"), &logic_->legalForms(),
                           QStringLiteral("COD"), QStringLiteral("NAME"));
    ui::Binder::bindLookup(DBLookupComboBoxORGANIZ1, src, QStringLiteral("VID_ORGANIZ1"), &logic_->typesForEdit(),
                           QStringLiteral("COD"), QStringLiteral("NAME"));

    // What the user may change only in his own rows (or as administrator).
    restricted_ = {DBEditNAME,        DBEditNAME_SOCR,   DBEditSUBIEKT_RF, DBEditNAME_RAION, DBEditNAME_GOROD,
                   DBEditNAME_PUNKT,  DBEditUR_ADR,      DBEditNOM_DOM,    DBEditNOM_KORPUS, DBEditNOM_KVARTIRA,
                   DBEditPOCHT_INDEX, DBEditSOST,        EditINN,          DBEditKPP,        DBEditOGRN,
                   DBEditOKATO,       DBEditMAIN_VID_DEYAT, DBEditFIO_RUK, DBEditNAME_RUK,   DBEditOTCH_RUK,
                   DBEditKOD_GORODA,  DBEditTEL_RUK,     DBEditFAX,        DBEditEMAIL,      DBEditORGAN_REG,
                   DBLookupComboBoxVID, DBLookupComboBoxFORMA, DBDateDAT_REG};

    connect(src, &db::DataSource::dataChanged, this, [this](const QString& field) {
        // An empty field name means that the whole record changed. A change of one field must not
        // lead to rowChanged(), because that reloads EditINN from the row and would throw away an
        // INN typed but not yet accepted.
        if (field.isEmpty())
            rowChanged();
        else if (field.compare(QLatin1String("VID"), Qt::CaseInsensitive) == 0)
            showKindDescription();
    });
    // (The data source also reports every move of the current row as a whole-record change.)
    connect(src, &db::DataSource::stateChanged, this, [this] { updateControls(); });
}

void Turidit_org_form::fillSearchTypes()
{
    // Emptied first, so that a second call does not double the entries.
    DBLookupComboBox3->clear();
    db::Dataset& types = logic_->typesForSearch();
    bool hasAll = false;
    for (int i = 0; i < types.fetchedCount(); ++i) {
        // ID decides whether a row means "every type", while COD is what the query filters by. A
        // row with ID 0 and COD 5 gets the item data 0, a row with ID 3 and COD 9 gets 9;
        // Timer1Timer() hands that number to logic_.
        const int id = types.valueAt(i, types.fieldIndex(QStringLiteral("ID"))).toInt();
        const int cod = types.valueAt(i, types.fieldIndex(QStringLiteral("COD"))).toInt();
        const QString name = types.valueAt(i, types.fieldIndex(QStringLiteral("NAME"))).toString();
        // The row whose ID is 0 stands for no type filter.
        DBLookupComboBox3->addItem(name, id == 0 ? 0 : cod);
        hasAll = hasAll || id == 0;
    }
    // Without such a row in the reference list the user could not get back from a chosen type to
    // the full list, so an entry with data 0 is put in front.
    if (!hasAll)
        DBLookupComboBox3->insertItem(0, QStringLiteral("Все типы"), 0);
    // Searched by its data, since a row with ID 0 taken from the reference list may stand at any
    // position.
    const int all = DBLookupComboBox3->findData(0);
    DBLookupComboBox3->setCurrentIndex(all >= 0 ? all : 0);
}

void Turidit_org_form::presetInn(const QString& inn)
{
    // Only prepares the search; it runs when the window is first shown, so this has to be called
    // before that. The controls must follow logic_, because Timer1Timer() copies the text from
    // Edit1 back into it and a box left empty would lose the INN.
    logic_->presetInn(inn);
    ComboBox1->setCurrentIndex(int(SearchMode::Inn));
    Edit1->setText(logic_->searchText());
}

// ---------------------------------------------------------------- showing

void Turidit_org_form::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // A show event can come again, for example when a minimised window is restored; shown_ keeps
    // the first listing from being repeated and the current row from being lost.
    if (!shown_)
        FormShow();
}

void Turidit_org_form::FormShow()
{
    if (shown_)
        return;
    // Set before any work, so that a further show event arriving while the list is being opened
    // does not start the same thing again.
    shown_ = true;
    // The tag is read here once for the buttons. Context 1 gets add and delete, 2 also gets
    // BitBtn6, 3 gets BitBtn4 with add and delete, and 11 gets BitBtn4 without them. A tag changed
    // after this leaves the buttons as they are.
    const int tag = logic_->tag();
    const bool picker = logic_->picksWithChoose();
    BitBtn6->setVisible(tag == kGroupInn);
    BitBtn4->setVisible(picker);
    BitBtn1->setVisible(tag != kConsultation);
    BitBtn2->setVisible(tag != kConsultation);
    ui::runGuarded([this] {
        WaitCursor wait;
        logic_->show();
    });
    // Called outright and outside the guard, so the INN box and the buttons match the data even if
    // listing ended in an error.
    rowChanged();
    Edit1->setFocus();
}

// ---------------------------------------------------------------- the current row

void Turidit_org_form::rowChanged()
{
    // logic_ goes first because it drops the flags of the row left behind; updateControls() at the
    // end reads those flags and would otherwise paint the old row's faults on the new one.
    ui::runGuarded([this] { logic_->rowChanged(); });
    db::Dataset& org = logic_->org();
    // A closed or empty dataset has no current row to read from, so the box is emptied instead of
    // keeping the previous organisation's INN.
    EditINN->setText(org.isOpen() && org.recNo() >= 0 ? org.value(QStringLiteral("INN")).toString().trimmed()
                                                       : QString());
    // The flag stands for "typed by the user" and is what EditINNExit() goes by; a value loaded
    // from the row must not count as typed.
    EditINN->setModified(false);
    // The fault colours belonged to the previous row. They go before updateControls() runs, since
    // that may colour the same boxes again for the new row. The KPP and OGRN lengths are not
    // rechecked here, only when the user leaves those boxes.
    for (QWidget* w : {static_cast<QWidget*>(EditINN), static_cast<QWidget*>(DBEditNAME),
                       static_cast<QWidget*>(DBEditKPP), static_cast<QWidget*>(DBEditOGRN)})
        ui::restoreColour(w);
    showKindDescription();
    updateControls();
}

void Turidit_org_form::showKindDescription()
{
    db::Dataset& org = logic_->org();
    QString descrip;
    if (org.isOpen() && org.recNo() >= 0) {
        const QVariant vid = org.value(QStringLiteral("VID"));
        db::Dataset& kinds = logic_->kinds();
        // An organisation without a kind is not looked up and gets an empty label, as does a list
        // without rows.
        if (!vid.isNull())
            descrip = kinds.lookup({QStringLiteral("COD")}, {vid}, QStringLiteral("DESCRIP")).toString();
    }
    LabelVidDescrip->setText(descrip);
}

void Turidit_org_form::updateControls()
{
    // Works out every state afresh from logic_ and keeps nothing of its own, so it may be called
    // at any time and repeatedly. Handlers that change flags in logic_ call it afterwards, because
    // a flag by itself sends no signal from the data source.
    const OrgRegister& l = *logic_;
    const bool rows = l.hasRows();
    const OrgRegister::RowRights rights = l.rowRights();
    // While this holds, searching, moving in the list, adding and picking are shut, so the user
    // cannot leave a half-entered row behind or hand its INN to a caller. The detail boxes and the
    // exit stay open, and deleting depends on its own condition.
    const bool blocked = l.newRecord() || l.innInvalid(); // a valid INN first

    PanelDetail->setEnabled(rows);
    BitBtn4->setEnabled(rows && !blocked);
    BitBtn6->setEnabled(rows && !blocked);
    for (QWidget* w : std::initializer_list<QWidget*>{Edit1, BitBtn1, DBGrid1, ComboBox1, BitBtnSearch,
                                                      BitBtnSearchXML, CheckBox1, DBLookupComboBox3})
        w->setEnabled(!blocked);
    // A row still being inserted can be dropped whatever the stored rights say; otherwise a newly
    // added row could leave its user with no way to take it back here.
    BitBtn2->setEnabled(rows && (rights.canDelete || l.org().state() == db::DataSetState::Insert));
    btnUpdate->setEnabled(rows && !blocked);
    btnOkved->setEnabled(rows && rights.hasOkved);
    BitBtn7->setEnabled(rows && rights.editable && !blocked);

    for (QWidget* w : restricted_) {
        // Two reasons lock a box: the row may not be edited by this user, or it is the base row
        // and the box holds its name or INN. An administrator on the base row can thus still
        // change the address but not those two.
        const bool lockedBox = !rights.editable ||
                               (rights.baseRow && (w == DBEditNAME || w == static_cast<QWidget*>(EditINN)));
        // EditINN has no binding, so its lock is set on the widget itself, and a list without rows
        // has to be covered here as well. The other boxes are locked through their bindings.
        if (w == EditINN)
            EditINN->setReadOnly(lockedBox || !rows);
        else if (ui::FieldBinding* b = ui::Binder::bindingOf(w))
            b->setReadOnly(lockedBox);
        // An unlocked box is restored only if it is still grey. A KPP box marked for its length
        // therefore keeps the fault colour when an ordinary state change brings control here.
        if (lockedBox)
            ui::setColour(w, kReadOnlyColour);
        else if (w->palette().color(QPalette::Base) == kReadOnlyColour)
            ui::restoreColour(w);
    }
    // The bank boxes and the type of organisation stay writable, except where nothing is edited.
    for (QWidget* w : std::initializer_list<QWidget*>{DBEditNAIM_BANK, DBEditREKV_BANK, DBLookupComboBoxORGANIZ1})
        if (ui::FieldBinding* b = ui::Binder::bindingOf(w))
            b->setReadOnly(!l.listEditable());
    // The base row's name cannot be changed.
    DBEditNAME->setEnabled(!(rights.baseRow && !DBEditNAME->text().isEmpty()));
    // Painted after the loop, because the loop may have just greyed or restored the same box.
    if (l.innInvalid())
        ui::setColour(EditINN, kFaultColour);
    // Counts only while the row is being edited, the same condition that rowHasErrors() uses.
    if (l.nameMissing() && l.org().editing())
        ui::setColour(DBEditNAME, kFaultColour);
}

// ---------------------------------------------------------------- field rules

bool Turidit_org_form::eventFilter(QObject* watched, QEvent* e)
{
    // A read-only box would swallow the keys without a word; here the user is told why nothing
    // happens.
    if (e->type() == QEvent::KeyPress && (watched == DBEditNAME || watched == EditINN)) {
        const auto* k = static_cast<QKeyEvent*>(e);
        // Ctrl+C arrives with a control character as its text and the arrow keys with none, so
        // neither counts as typing and the name or INN of the base row can still be selected and
        // copied. Backspace and Delete print nothing either and are tested by key code.
        const bool typing = !k->text().isEmpty() && k->text().at(0).isPrint();
        const bool erasing = k->key() == Qt::Key_Backspace || k->key() == Qt::Key_Delete;
        if ((typing || erasing) && logic_->rowRights().baseRow && logic_->hasRows()) {
            ui::messages().spravka(watched == DBEditNAME ? kBaseNameLocked : kBaseInnLocked);
            // The key ends here; passing it on after the message would let the box handle it as
            // well.
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

void Turidit_org_form::EditINNExit()
{
    // innLeft() can show a message, which takes the focus and raises editingFinished again;
    // checkingInn_ stops that second check. closing_ does the same while done() hides the window
    // and the box loses its focus.
    if (checkingInn_ || EditINN->isReadOnly() || closing_)
        return;
    checkingInn_ = true;
    // Read before innLeft(), since posting the row can lead to rowChanged(), which clears the
    // flag.
    const bool typed = EditINN->isModified();
    // Stays Accepted if innLeft() throws. The error has then been reported by the guard, and the
    // user is not held in the box for it.
    InnVerdict v = InnVerdict::Accepted;
    ui::runGuarded([&] { v = logic_->innLeft(EditINN->text()); });
    checkingInn_ = false;
    if (v == InnVerdict::Accepted)
        ui::restoreColour(EditINN);
    // Comes after the colour is restored, so that an INN still flagged invalid is marked again,
    // and before the focus test below, which depends on the lock set here.
    updateControls();
    // An INN just typed and refused keeps the focus to be put right (a
    // window being closed stays open); left again as it is, it is let go.
    if (v != InnVerdict::Accepted && typed && EditINN->isVisible() && !EditINN->isReadOnly()) {
        // This makes the second exit free: with the flag cleared, leaving the box again without
        // typing gives typed == false and the focus is not pulled back. Typing anything sets the
        // flag, and the check holds the user once more.
        EditINN->setModified(false);
        EditINN->setFocus(Qt::OtherFocusReason);
    }
}

void Turidit_org_form::DBEditNAMEExit()
{
    if (DBEditNAME->isReadOnly())
        return;
    // The flag is set by logic_ and the colour just follows it. A missing name does not block the
    // other controls as an invalid INN does; it is when the row is saved that it counts.
    logic_->nameLeft(DBEditNAME->text());
    colour(DBEditNAME, logic_->nameMissing(), kFaultColour);
}

void Turidit_org_form::DBEditKPPExit()
{
    // A hint and no more: a KPP of 8 characters turns the box red, yet no flag is set and the row
    // can still be saved.
    if (!DBEditKPP->isReadOnly())
        colour(DBEditKPP, !kppLengthRight(DBEditKPP->text()), kFaultColour);
}

void Turidit_org_form::DBEditOGRNExit()
{
    // Two lengths are right here, 13 and 15, so a number of 14 characters is marked although it
    // lies between them.
    if (!DBEditOGRN->isReadOnly())
        colour(DBEditOGRN, !ogrnLengthRight(DBEditOGRN->text()), kFaultColour);
}

void Turidit_org_form::DBEditOKATOChange()
{
    // Runs at each edit without the timer, and guarded because it may consult the street reference
    // and write to the row.
    ui::runGuarded([this] { logic_->okatoChanged(DBEditOKATO->text()); });
}

// ---------------------------------------------------------------- search

void Turidit_org_form::BitBtnSearchClick()
{
    // Shared by the button, Enter, the licence check box and the type list. Setting the mode each
    // time means the latest request wins: typing after a click on the tax search turns the waiting
    // run into a plain one.
    logic_->setSearchText(Edit1->text());
    timerMode_ = 0;
    Timer1->trigger();
}

void Turidit_org_form::BitBtnSearchXMLClick()
{
    logic_->setSearchText(Edit1->text());
    timerMode_ = 1;
    Timer1->trigger();
}

void Turidit_org_form::DBLookupComboBox3CloseUp() { BitBtnSearchClick(); }

void Turidit_org_form::ComboBox1Change()
{
    // Drops a search still waiting from the old mode; a tax search left pending would otherwise go
    // off with the text just cleared. setSearchMode() rebuilds the list itself, so the timer is
    // not needed here.
    Timer1->cancel();
    Edit1->clear();
    ui::runGuarded([this] { logic_->setSearchMode(SearchMode(ComboBox1->currentIndex())); });
    updateControls();
}

void Turidit_org_form::Timer1Timer()
{
    // Taken and reset before the search, so that a run ending in an error does not leave the tax
    // mode behind.
    const int mode = timerMode_;
    timerMode_ = 0;
    // The controls are read when the timer fires, not when it was started, so the last characters
    // typed count. The type and the licence filter reach logic_ here and nowhere else in the
    // window.
    logic_->setSearchText(Edit1->text());
    logic_->setSearchTypeCode(DBLookupComboBox3->currentData().toInt());
    logic_->setOnlyLicensed(CheckBox1->isChecked());
    {
        WaitCursor wait;
        // Errors go to the message box through the timer's guard.
        if (mode == 1)
            logic_->runTaxSearch();
        else
            logic_->runSearch();
    }
    updateControls();
    // The box is disabled while a row with an invalid INN holds the window, and then the focus
    // stays with that row. Otherwise the cursor goes to the end, so the user can go on typing
    // where he stopped.
    if (Edit1->isEnabled()) {
        Edit1->setFocus();
        Edit1->setCursorPosition(Edit1->text().size());
    }
}

void Turidit_org_form::btnUpdateClick()
{
    ui::runGuarded([this] {
        WaitCursor wait;
        logic_->refreshFromTaxRegister();
    });
    // Outside the guard, so the buttons are brought up to date after a failed refresh too.
    updateControls();
}

// ---------------------------------------------------------------- records

void Turidit_org_form::BitBtn1Click()
{
    const bool ok = ui::runGuarded([this] {
        WaitCursor wait;
        logic_->appendOrganization();
    });
    // Has to come before the colouring below, because it restores the very boxes that are marked
    // there.
    rowChanged();
    if (ok) {
        PanelDetail->setEnabled(true);
        // The panel may have been folded away, but the new row cannot be completed without its
        // boxes.
        PanelDetail->setVisible(true);
        // Both boxes start out marked, as a new row has neither a name nor an INN; each loses the
        // colour when its own exit check is satisfied.
        ui::setColour(DBEditNAME, kFaultColour);
        ui::setColour(EditINN, kFaultColour);
        DBEditNAME->setFocus();
    }
}

void Turidit_org_form::BitBtn2Click()
{
    ui::runGuarded([this] { logic_->deleteCurrent(); });
    // Done whatever the outcome: after the last row has gone this empties the INN box, which no
    // binding would do.
    rowChanged();
}

void Turidit_org_form::BitBtn7Click()
{
    db::Dataset& org = logic_->org();
    // Taken from the row and not from the box, so an INN that was typed but not accepted cannot
    // get a licence.
    const QString inn = org.isOpen() && org.recNo() >= 0 ? org.value(QStringLiteral("INN")).toString().trimmed()
                                                         : QString();
    if (inn.isEmpty()) {
        ui::messages().spravka(kLicenceNeedsInn);
        return;
    }
    ui::runGuarded([&] {
        // Posts what is pending before the other window works with this organisation. A row with
        // errors makes it throw, and the guard then skips everything below, so the licence window
        // does not open.
        logic_->settleRow();
        // Brings the licence dataset to the current INN, since NEW_ZAP below is decided by whether
        // it is closed or empty.
        logic_->openLicences();
        OpenContext ctx;
        ctx.caption = QStringLiteral("Лицензия ЗЕМК");
        ctx.sender = BitBtn7->objectName();
        ctx.options[QStringLiteral("INN")] = inn;
        // No licence yet: the licence window adds one for the INN.
        ctx.options[QStringLiteral("NEW_ZAP")] = !logic_->licences().isOpen() || logic_->licences().isEmpty();
        ctx.options[QStringLiteral("hideSearchPanel")] = true;
        openWindow(QStringLiteral("TForm_LIC_ZEMK"), ctx);
        // Read once more after the call, so that a licence added there shows in the grid.
        logic_->openLicences();
    });
}

void Turidit_org_form::btnOkvedClick()
{
    TfrmOkved f(logic_->okvedNames(), this);
    ui::messages().exec(&f);
}

void Turidit_org_form::Panel6Click()
{
    // The caption names what the next click will do, not the present state, so text and colour are
    // chosen by the new visibility.
    const bool show = !PanelDetail->isVisible();
    PanelDetail->setVisible(show);
    Panel6->setText(show ? kHideDetails : kShowDetails);
    Panel6->setStyleSheet(show ? QStringLiteral("color: #007A00; font-weight: bold;")
                               : QStringLiteral("color: #C00000; font-weight: bold;"));
}

// ---------------------------------------------------------------- picking and closing

void Turidit_org_form::BitBtn4Click()
{
    // A double click in the list calls this directly and so bypasses the button's own state. The
    // test here keeps it from picking a row whose INN is still invalid.
    if (!BitBtn4->isVisible() || !BitBtn4->isEnabled())
        return;
    bool picked = false;
    // picked stays false if pick() throws, so the window remains open after an error.
    ui::runGuarded([&] { picked = logic_->pick(); });
    if (picked)
        accept();
}

void Turidit_org_form::DBGrid1DblClick()
{
    // In the register itself and in the group update the button is hidden, so a double click there
    // does nothing.
    if (BitBtn4->isVisible())
        BitBtn4Click();
}

void Turidit_org_form::BitBtn6Click()
{
    const QString text = BitBtn6->text();
    BitBtn6->setText(QStringLiteral("Данные обрабатываются, ждите....."));
    bool picked = false;
    ui::runGuarded([&] { picked = logic_->pickForGroupUpdate(); });
    // Put back after the guard, so the caption returns after a failure as well.
    BitBtn6->setText(text);
    if (picked)
        accept();
}

void Turidit_org_form::BitBtn3Click() { reject(); }

void Turidit_org_form::done(int result)
{
    // Choosing, the exit button, Esc and the title bar's cross all arrive here, because QDialog
    // routes accept(), reject() and the close event through done(). One check therefore covers
    // them all, and closing_ stops a nested call.
    if (closing_)
        return;
    // A waiting search must not rebuild the list while the user is being asked about unsaved
    // changes, or after the window has closed.
    Timer1->cancel();
    // If closeQuery() throws, the error is reported and the window closes all the same, so a
    // failing database cannot trap the user in it.
    bool mayClose = true;
    ui::runGuarded([&] { mayClose = logic_->closeQuery(); });
    if (!mayClose) {
        // The user chose to stay, and the check may have changed the row's state or flags.
        updateControls();
        return;
    }
    // Kept up during the hiding, when the INN box may lose its focus, so that EditINNExit() does
    // not check and post a row already settled.
    closing_ = true;
    QDialog::done(result);
    closing_ = false;
}

// ---------------------------------------------------------------- TfrmOkved

TfrmOkved::TfrmOkved(const QStringList& names, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TfrmOkved"));
    setWindowTitle(QStringLiteral("Прочие виды экономической деятельности организации"));
    auto* v = new QVBoxLayout(this);
    // The table is created with one row for each name, so the loop below can address them
    // directly: three names fill rows 0 to 2, and an empty list gives a table with just its
    // heading.
    DBGrid1 = new QTableWidget(int(names.size()), 1, this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setHorizontalHeaderLabels({QStringLiteral("Вид экономической деятельности")});
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    DBGrid1->verticalHeader()->setVisible(false);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    for (int i = 0; i < names.size(); ++i)
        DBGrid1->setItem(i, 0, new QTableWidgetItem(names[i]));
    v->addWidget(DBGrid1);
    resize(640, 360);
}

// ---------------------------------------------------------------- callers

int ShowOrganisationPicker(int context, const QString& callerInn, db::Dataset* target, UsedInnColumn usedInn)
{
    // Returns the context, raised by 100 after a successful pick: 3 comes back as 103 when an
    // organisation was chosen and as 3 when the window was left without one. Context 11 comes back
    // as 11 either way. target is used while the window is open, so it must outlive this call.
    Turidit_org_form f(QApplication::activeWindow());
    f.setTag(context);
    f.logic().setPickTarget(target);
    f.logic().setUsedInnColumn(usedInn);
    // Presetting a blank INN would switch the search to the INN mode for nothing, so the window
    // then keeps its default mode.
    if (!callerInn.trimmed().isEmpty())
        f.presetInn(callerInn);
    ui::messages().exec(&f);
    return f.Tag();
}

void registerOrganisationWindows()
{
    registerWindowOpener(QStringLiteral("Turidit_org_form"), [](const OpenContext& ctx) {
        // Building the window opens its reference lists and can fail, so the whole launch is
        // guarded and not just the showing.
        ui::runGuarded([&] {
            Turidit_org_form f(QApplication::activeWindow());
            // A launch that gives no tag, that is 0, opens the plain register, context 1.
            f.setTag(ctx.formTag != 0 ? ctx.formTag : kRegister);
            const QString inn = ctx.options.value(QStringLiteral("INN")).toString();
            if (!inn.trimmed().isEmpty())
                f.presetInn(inn);
            // The window is a local object, so it must be finished with by the time this returns.
            finishWindowLaunch(ctx, &f);
        });
    });
    // Lets callers reach the picker through shell/pickers.h without depending on this window. Like
    // the opener above, it has to be registered before the first caller asks for it.
    pickers::setOrganisationPicker([](const pickers::OrganisationRequest& r) {
        return ShowOrganisationPicker(r.context, r.callerInn, r.target, r.usedInn);
    });
    registerImportModule();
    registerRegisterOptimisationWindow();
}
