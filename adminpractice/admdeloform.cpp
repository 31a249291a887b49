/*
 * Builds the administrative case card as a dialog: the case list, the header fields of the current
 * case, tabbed stage pages and a command column. The rules live in AdmCaseLogic; the form creates
 * the widgets, binds them to the shared datasets and passes clicks and left fields on to the
 * logic. Changes of the case row come back two ways: the data source's dataChanged refreshes the
 * unbound texts through showCase(), and the logic's stageChanged callback runs
 * VisibleEnableADMDELO(), which enables buttons by stage. Document windows are opened by name with
 * an OpenContext, some also reading Global.Tag, and the button captions are recomputed after they
 * close. Construction has a fixed order: build, load, bind, then install the callback.
 */
#include "adminpractice/admdeloform.h"

#include "adminpractice/authoritiesform.h"
#include "adminpractice/casedocuments.h"
#include "adminpractice/executionpage.h"
#include "adminpractice/partycopyform.h"
#include "adminpractice/resolution.h"
#include "platform/ui/binder.h"
#include "platform/ui/datasetmodel.h"
#include "platform/ui/messages.h"
#include "platform/ui/teardown.h"
#include "platform/ui/widgets.h"
#include "platform/ui/windowfit.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "shell/launch.h"
#include "shell/mainlogic.h"
#include "shell/routines.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace adminpractice {

namespace {

// The two caption colours of the resolution group: navy while it can be edited, grey while it
// cannot.
const QColor kNavy(0, 0, 128);
const QColor kGrey(0x80, 0x80, 0x80);

// The name passed here is the key bind() later hands to findChild(), so the two spellings have to
// stay identical.
ui::DateEdit* dateEdit(const char* name, QWidget* parent)
{
    return ui::dateEdit(QString::fromLatin1(name), parent);
}

QToolButton* clearButton(const char* name, const QString& hint, QWidget* parent)
{
    QToolButton* b = ui::navButton(QString::fromLatin1(name), QStyle::SP_DialogDiscardButton, hint, parent);
    return b;
}

// Both text roles are set because widgets differ in which of them they draw with: captions and
// labels use WindowText, entry fields use Text.
void setFontColour(QWidget* w, const QColor& c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, c);
    p.setColor(QPalette::Text, c);
    w->setPalette(p);
}

// The missing-document question of a document button; empty when the
// document exists.
QString missingQuestion(AdmCaseLogic& l, const QString& button)
{
    db::Dataset& c = l.cases();
    // A document counts as existing once its date column in the case row is filled; apart from the
    // ban protocol no other sign is looked at.
    auto missing = [&](const char* f) { return c.field(QString::fromLatin1(f)).isNull(); };
    if (button == u"btnOpredVozb" && missing("OP_DAT_V1"))
        return QStringLiteral("Определение о возбуждении адм.\rдела на данном объекте ОТСУТСТВУЕТ\rВвести НОВУЮ ЗАПИСЬ ?");
    if (button == u"btnOpredIstreb" && missing("OP_DAT_V2"))
        return QStringLiteral("Определение об истребовании сведений\rпо данному делу ОТСУТСТВУЕТ\rВвести НОВУЮ ЗАПИСЬ ?");
    if (button == u"btnOprRasm" && missing("OP_DAT_V3_1"))
        return QStringLiteral("Определение о назначении времени и места\rрассмотрения по данному делу "
                              "ОТСУТСТВУЕТ\rВвести НОВУЮ ЗАПИСЬ ?");
    if (button == u"btnOpredPered" && missing("OP_DAT_V4"))
        return QStringLiteral("Определение о передаче дела по\rподведомственности ОТСУТСТВУЕТ\rВвести НОВУЮ ЗАПИСЬ ?");
    if (button == u"btnExpertiz" && missing("OP_DAT_V5"))
        return QStringLiteral("Определение о назначении экспертизы\rпо данному делу ОТСУТСТВУЕТ\rВвести НОВУЮ ЗАПИСЬ ?");
    if (button == u"btnProtocol" && missing("DAT_PRTCL"))
        return QStringLiteral("Протокол по данному делу\rна данном объекте ОТСУТСТВУЕТ\rСоставить НОВЫЙ ПРОТОКОЛ ?");
    // The ban protocol is the exception: it is judged by its number, and that number is kept in
    // the companion row instead of the case row.
    if (button == u"btnProtZapret" && l.companion().field(QStringLiteral("NOM_ZAPRET")).isNull())
        return QStringLiteral("Протокол о временном запрете деятельности\rпо данному делу на данном объекте "
                              "ОТСУТСТВУЕТ\rСоставить НОВЫЙ ПРОТОКОЛ ?");
    // Reached for a document that exists and for a button without an entry above. Both mean that
    // documentClick() opens the window without asking.
    return QString();
}

} // namespace

// The logic exists before build(), because build() asks it whether the items can be edited and
// gives it to the execution page. create() loads the datasets before bind() attaches widgets to
// them. The stageChanged callback comes after both, so loading does not run stage rules on a
// half-made form; the explicit calls at the end do the first refresh instead.
TADM_DELO::TADM_DELO(QWidget* parent) : QDialog(parent), logic_(std::make_unique<AdmCaseLogic>(*DataModule1))
{
    setObjectName(QStringLiteral("TADM_DELO"));
    setWindowTitle(QStringLiteral("Административные дела"));
    build();
    logic_->create();
    const QString caption = AdmCaseLogic::captionFor(Global.typ_nadzor);
    if (!caption.isEmpty())
        setWindowTitle(caption);
    bind();
    logic_->stageChanged = [this](const QString& field) { VisibleEnableADMDELO(field); };
    BtnNew->setVisible(logic_->canCreate());
    VisibleEnableADMDELO();
    // VisibleEnableADMDELO() returns early when there is no case row, so the page is set here for
    // that situation too.
    PAGE();
    resize(1180, 860);
}

// The callback captures this and has to go first. The body runs before the members are destroyed,
// and the child widgets go later still, in the base class, so they outlive logic_, to which the
// execution page was given a reference. That is why they are silenced here.
TADM_DELO::~TADM_DELO()
{
    logic_->stageChanged = nullptr;
    ui::silenceChildren(this);
}

// Makes a document button and enters it in documentButtons, where OpredFont() and
// VisibleEnableADMDELO() find it by object name. A button made any other way would get neither its
// caption marks nor its enabled state. The tag travels as a property: documentClick() passes it on
// as the form tag, and the print menu uses it to choose the blank.
QPushButton* TADM_DELO::docButton(const QString& name, int tag, QWidget* parent)
{
    QPushButton* b = ui::button(name, baseCaptions().value(name), parent);
    b->setProperty("tag", tag);
    b->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(b, &QPushButton::clicked, this, [this, b] { ui::runGuarded([&] { documentClick(b); }); });
    connect(b, &QWidget::customContextMenuRequested, this, [this, b](const QPoint& pos) {
        QMenu menu;
        QAction* print = menu.addAction(QStringLiteral("Печать"));
        QAction* choose = menu.addAction(QStringLiteral("выбрать бланк для печати"));
        QAction* a = menu.exec(b->mapToGlobal(pos));
        // The code is formed from name and tag together, since the tag alone is ambiguous:
        // btnOpredVozb and btnProtocol both carry 1.
        const int code = documentCode(b->objectName(), b->property("tag").toInt());
        // The action is null when the menu is dismissed, and a code of 0 means there is no blank
        // for this button; in both cases nothing is printed. The two menu entries differ only in
        // the last argument, which asks for the blank to be chosen.
        if (a && code)
            ui::runGuarded([&] { print_allblanc(*logic_, code, a == choose); });
        Q_UNUSED(print);
    });
    documentButtons.insert(name, b);
    return b;
}

// Creates the widgets and connects their commands without touching the datasets' contents. Many
// widgets are not kept in members; bind() finds them again by the object names given here.
void TADM_DELO::build()
{
    // The list and the case header beside the command column, the stage pages
    // under both as wide as the window: the window fits a laptop's screen.
    auto* root = new QGridLayout(ui::scrolledContent(this));
    auto* left = new QVBoxLayout;
    root->addLayout(left, 0, 0);
    root->setColumnStretch(0, 1);
    root->setRowStretch(0, 1);

    DBGrid1 = ui::grid(QStringLiteral("DBGrid1"), this, ui::kCompactGrid);
    DBGrid1->setMinimumHeight(150);
    left->addWidget(DBGrid1, 1);

    // ---- the case header
    auto* header = new QGroupBox(QStringLiteral("Администратовное дело "), this);
    auto* hg = new QGridLayout(header);
    hg->addWidget(new QLabel(QStringLiteral("№, дата Адм.дела ---------------------- На кого заведено дело (статус "
                                            "наказываемого) "),
                             header),
                  0, 0, 1, 6);
    LabelNom = new QLabel(header);
    LabelNom->setObjectName(QStringLiteral("LabelNom"));
    DBEditNOM = ui::edit(QStringLiteral("DBEditNOM"), header);
    DBEditNOM->setFixedWidth(60);
    // Hidden at first in favour of the plain label beside it. NEW_ZAP() swaps the two once a new
    // case has been stored, so the number can then be typed over.
    DBEditNOM->setVisible(false);
    DBDateDAT_V = dateEdit("DBDateDAT_V", header);
    DBComboLISO = ui::combo(QStringLiteral("DBComboLISO"), header);
    DBComboLISO->addItems(personStatuses());
    hg->addWidget(LabelNom, 1, 0);
    hg->addWidget(DBEditNOM, 1, 1);
    hg->addWidget(DBDateDAT_V, 1, 2);
    hg->addWidget(DBComboLISO, 1, 3);
    QPushButton* pod = ui::button(QStringLiteral("BtnPodObj"), QStringLiteral("Подобъект :"), header);
    auto* podEdit = ui::edit(QStringLiteral("DBEditPOD_OBJ"), header);
    podEdit->setReadOnly(true);
    QToolButton* podClear = clearButton("SpeedButtonPodObj", QStringLiteral("Очистить поле"), header);
    hg->addWidget(pod, 1, 4);
    hg->addWidget(podEdit, 1, 5);
    hg->addWidget(podClear, 1, 6);
    hg->addWidget(new QLabel(QStringLiteral("Объект"), header), 2, 0);
    auto* objName = ui::wrappedLabel(QStringLiteral("LabelObject"), header);
    hg->addWidget(objName, 2, 1, 1, 6);
    hg->addWidget(new QLabel(QStringLiteral("На кого (Ф.И.О.) и кем заведено Административное дело "), header), 3, 0,
                  1, 6);
    auto* who = ui::edit(QStringLiteral("DBEditNARUSHITEL"), header);
    who->setReadOnly(true);
    auto* rep = ui::edit(QStringLiteral("DBEditPREDSTAVITEL"), header);
    rep->setReadOnly(true);
    hg->addWidget(who, 4, 0, 1, 3);
    hg->addWidget(rep, 4, 3, 1, 2);
    QPushButton* insp = ui::button(QStringLiteral("BtnInspector"), QStringLiteral("Работал инспектор :"), header);
    auto* fam = ui::edit(QStringLiteral("DBEditFAM"), header);
    fam->setReadOnly(true);
    QToolButton* famClear = clearButton("SpeedButtonFam", QStringLiteral("Очистить поле ИНСПЕКТОР"), header);
    hg->addWidget(insp, 5, 0);
    hg->addWidget(fam, 5, 1, 1, 2);
    hg->addWidget(famClear, 5, 3);
    hg->addWidget(new QLabel(QStringLiteral("Основание привлечения(Ст.КоАП)   —  Вид Административного дела "
                                            "——————— Проверка по Распоряжению № —————————————————————"),
                             header),
                  6, 0, 1, 7);
    auto* article = ui::combo(QStringLiteral("DBLookupCOD_N"), header, 30);
    auto* kind = ui::combo(QStringLiteral("DBLookupTIP_O"), header, 20);
    auto* inspection = ui::combo(QStringLiteral("DBLookupUNI_PROVERKA"), header, 20);
    QToolButton* inspClear = clearButton("SpeedButtonProverka", QStringLiteral("Очистить поле"), header);
    hg->addWidget(article, 7, 0, 1, 2);
    hg->addWidget(kind, 7, 2, 1, 2);
    hg->addWidget(inspection, 7, 4, 1, 2);
    hg->addWidget(inspClear, 7, 6);
    BtnPovod = ui::button(QStringLiteral("BtnPovod"), QStringLiteral("Повод возбуждения ДАП"), header);
    hg->addWidget(BtnPovod, 8, 0, 1, 2);
    // Shown for a case with grounds only; its row stays so that nothing under
    // or beside the header moves when another case is chosen.
    ui::keepPlaceWhenHidden({BtnPovod});
    left->addWidget(header);

    // ---- the stage pages
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    auto* p0 = new QWidget;
    auto* g0 = new QGridLayout(p0);
    g0->addWidget(docButton(QStringLiteral("btnOpredVozb"), 1, p0), 0, 0, 1, 2);
    g0->addWidget(docButton(QStringLiteral("btnProtocol"), 1, p0), 1, 0, 1, 2);
    g0->addWidget(docButton(QStringLiteral("btnPost_28_6"), 3, p0), 2, 0, 1, 2);
    auto* measures = new QGroupBox(QStringLiteral("Меры обеспечения по ДАП"), p0);
    auto* mg = new QVBoxLayout(measures);
    // Each pair is an object name and its tag. The name has to be a key of baseCaptions(), from
    // which docButton() takes the caption.
    for (auto [n, t] : {std::pair{"btnOpredIstreb", 2}, std::pair{"btnProtZapret", 2}, std::pair{"btnPredst", 0},
                        std::pair{"btnOprRasm", 3}, std::pair{"btnExpertiz", 5}})
        mg->addWidget(docButton(QString::fromLatin1(n), t, measures));
    g0->addWidget(measures, 3, 0);
    auto* transfer = new QGroupBox(QStringLiteral("Передача дела по подведомственности"), p0);
    auto* tg = new QHBoxLayout(transfer);
    tg->addWidget(docButton(QStringLiteral("btnOpredPered"), 4, transfer));
    // This is the same column that missingQuestion() checks for btnOpredPered, so once a date is
    // entered here the transfer button opens its window without the question.
    tg->addWidget(dateEdit("DBDateOP_DAT_V4", transfer));
    g0->addWidget(transfer, 3, 1);
    g0->setRowStretch(4, 1);
    PageControl1->addTab(p0, QStringLiteral("Возбуждение ДАП"));

    auto* p1 = new QWidget;
    auto* g1 = new QVBoxLayout(p1);
    auto* dap = new QGroupBox(QStringLiteral("ДАП"), p1);
    auto* dg = new QGridLayout(dap);
    QPushButton* heard = ui::button(QStringLiteral("BtnWhoHeard"), QStringLiteral("Кто рассмотрел :"), dap);
    dg->addWidget(heard, 0, 0);
    dg->addWidget(ui::edit(QStringLiteral("DBEditKEM_W_PR"), dap), 0, 1, 1, 3);
    dg->addWidget(new QLabel(QStringLiteral("Дата рассмотрения дела: "), dap), 1, 0);
    dg->addWidget(dateEdit("DBDateDAT_REG", dap), 1, 1);
    QPushButton* post = docButton(QStringLiteral("btnPostOND"), 1, dap);
    post->setToolTip(QStringLiteral("Для получения идентификационного ПД необходимо: вынести постановление, решение по "
                                    "постановлению - \"Штраф\", вид адм. дела: не \"Материаллы в суд...\" номер дела "
                                    "не больше 4-х символов"));
    // The tags of the three btnPost buttons tell openResolution() which resolution is meant: 1
    // here, 2 for btnPostPrekr and 3 for btnPost_28_6 on the first page.
    dg->addWidget(post, 2, 0, 1, 2);
    dg->addWidget(docButton(QStringLiteral("btnPostPrekr"), 2, dap), 2, 2, 1, 2);
    g1->addWidget(dap);
    GroupResolution = new QGroupBox(QStringLiteral("№ постановления —— Когда вынесено  ——Дата вручения  ———— Решение по "
                                                   "постановлению ————   Вид приостановки "
                                                   "—————————————————————————————  Сумма штрафа "),
                                    p1);
    GroupResolution->setObjectName(QStringLiteral("GroupResolution"));
    auto* rg = new QHBoxLayout(GroupResolution);
    DBEditNUM_POST = ui::edit(QStringLiteral("DBEditNUM_POST"), GroupResolution, 20);
    DBEditNUM_POST->setFixedWidth(90);
    rg->addWidget(DBEditNUM_POST);
    rg->addWidget(dateEdit("DBDateDAT_POST", GroupResolution));
    rg->addWidget(dateEdit("DBDateDAT_VR_POST", GroupResolution));
    DBComboTIP_AD_PR = ui::combo(QStringLiteral("DBComboTIP_AD_PR"), GroupResolution, 22);
    DBComboTIP_AD_PR->addItems(outcomeTexts());
    rg->addWidget(DBComboTIP_AD_PR);
    rg->addWidget(ui::combo(QStringLiteral("DBLookupVID_PROT"), GroupResolution, 16));
    DBEdit7 = ui::edit(QStringLiteral("DBEdit7"), GroupResolution);
    DBEdit7->setFixedWidth(90);
    // Whole roubles typed: digits only.
    DBEdit7->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,12}")), DBEdit7));
    rg->addWidget(DBEdit7);
    g1->addWidget(GroupResolution);
    BtnPrintPD = ui::button(QStringLiteral("BtnPrintPD"), QStringLiteral("Печать ПД"), p1);
    BtnPrintPD->setToolTip(QStringLiteral("Распечатать платежный документ на оплату."));
    auto* idRow = new QHBoxLayout;
    LabelId1 = new QLabel(p1);
    LabelId1->setObjectName(QStringLiteral("LabelId1"));
    LabelId2 = new QLabel(p1);
    LabelId2->setObjectName(QStringLiteral("LabelId2"));
    // Selectable so that the identification number can be copied with the mouse.
    LabelId1->setTextInteractionFlags(Qt::TextSelectableByMouse);
    idRow->addWidget(BtnPrintPD, 0, Qt::AlignTop);
    idRow->addWidget(LabelId1, 1);
    idRow->addWidget(LabelId2, 1);
    g1->addLayout(idRow);
    g1->addStretch(1);
    PageControl1->addTab(p1, QStringLiteral("Рассмотрение ДАП"));

    // Created without a parent; addTab() below takes ownership. The page keeps working on this
    // card's logic.
    ExecutionPage1 = new ExecutionPage(*logic_);
    // The group box belongs to the execution page. The pointer is kept because OpredFont() writes
    // the group's caption from the identification block.
    GroupExecution = ExecutionPage1->GroupControl;
    // Has to stay the third tab: PAGE() shows and hides it by index 2, and the index from
    // stagePage() counts the tabs in the order they are added here.
    PageControl1->addTab(ExecutionPage1, QStringLiteral("Исполнение ДАП"));

    auto* p3 = new QWidget;
    auto* g3 = new QVBoxLayout(p3);
    g3->addWidget(docButton(QStringLiteral("btnObgalov"), 1, p3));
    g3->addStretch(1);
    PageControl1->addTab(p3, QStringLiteral("Пересмотр постановлений по ДАП"));
    root->addWidget(PageControl1, 1, 0, 1, 2);

    // ---- the right column
    auto* right = new QVBoxLayout;
    root->addLayout(right, 0, 1);
    auto* items = new QGroupBox(QStringLiteral("— Нарушения —"), this);
    auto* ig = new QVBoxLayout(items);
    QPushButton* form = ui::button(QStringLiteral("BtnItems"), QStringLiteral("Сформировать"), items);
    QPushButton* copy = ui::button(QStringLiteral("BtnItemsCopy"), QStringLiteral("Добавить из других"), items);
    ig->addWidget(form);
    ig->addWidget(copy);
    items->setVisible(logic_->itemsEditable());
    right->addWidget(items);
    QPushButton* web = ui::button(QStringLiteral("BtnWeb"), QStringLiteral("ИС \"ДАП\""), this);
    web->setToolTip(QStringLiteral("Дела об административных правонарушениях"));
    right->addWidget(web);
    Workflow = new QLabel(this);
    Workflow->setObjectName(QStringLiteral("Workflow"));
    // The collapsed size. workflowClick() and the timer compare against exactly 97 x 81, so a
    // change here has to be made in those places too.
    Workflow->setFixedSize(97, 81);
    Workflow->setFrameShape(QFrame::Box);
    Workflow->setAlignment(Qt::AlignCenter);
    Workflow->setText(QStringLiteral("Алгоритм\nдействий"));
    Workflow->setToolTip(QStringLiteral("Алгоритм действий"));
    // A QLabel has no clicked signal, so the mouse release is caught in eventFilter().
    Workflow->installEventFilter(this);
    right->addWidget(Workflow, 0, Qt::AlignRight);
    right->addStretch(1);
    BtnNew = ui::button(QStringLiteral("BtnNew"), QStringLiteral("   Новая"), this, QStyle::SP_FileIcon);
    QPushButton* del = ui::button(QStringLiteral("BtnDelete"), QStringLiteral(" Удалить"), this, QStyle::SP_TrashIcon);
    QPushButton* quit = ui::button(QStringLiteral("BtnExit"), QStringLiteral("Выход"), this, QStyle::SP_DialogCloseButton);
    right->addWidget(BtnNew);
    right->addWidget(del);
    right->addWidget(quit);

    workflowTimer_ = new QTimer(this);
    workflowTimer_->setInterval(10);
    connect(workflowTimer_, &QTimer::timeout, this, [this] {
        // Grows to 481 x 581 or shrinks to 97 x 81 in steps of 50 x 38.
        const bool grow = workflowStep_ > 0;
        QSize s = Workflow->size();
        // The limits make both sides land exactly on the end size, which the stop test below
        // needs. Growing, the height goes from 81 to 581 in 10 ticks of 50, while the width
        // reaches 477 after 10 ticks of 38 and is cut to 481 on the 11th. At 10 ms a tick the
        // whole movement takes about 110 ms; shrinking takes the same 11 ticks.
        s = grow ? QSize(std::min(481, s.width() + 38), std::min(581, s.height() + 50))
                 : QSize(std::max(97, s.width() - 38), std::max(81, s.height() - 50));
        Workflow->setFixedSize(s);
        if (s == QSize(481, 581) || s == QSize(97, 81))
            workflowTimer_->stop();
    });

    connect(BtnNew, &QPushButton::clicked, this, [this] { ui::runGuarded([&] { newClick(); }); });
    connect(del, &QPushButton::clicked, this, [this] { ui::runGuarded([&] { deleteClick(); }); });
    connect(quit, &QPushButton::clicked, this, [this] {
        // The card closes only when the focused field could be stored. close() then goes through
        // QDialog's reject() to done(), where the case itself is checked and saved.
        if (ui::Binder::storeFocused())
            close();
    });
    connect(pod, &QPushButton::clicked, this, [this] {
        ui::runGuarded([&] {
            ChooseSubObject(&logic_->cases());
        });
    });
    connect(podClear, &QToolButton::clicked, this,
            [this] { ui::runGuarded([&] { ClearField(logic_->cases(), QStringLiteral("POD_OBJ")); }); });
    connect(famClear, &QToolButton::clicked, this,
            [this] { ui::runGuarded([&] { ClearField(logic_->cases(), QStringLiteral("FAM")); }); });
    connect(inspClear, &QToolButton::clicked, this, [this] {
        ui::runGuarded([&] {
            ClearField(logic_->cases(), QStringLiteral("UNI_PROVERKA"));
            // The removed inspection is stored at once, without waiting for the user to leave the
            // row.
            logic_->cases().post();
        });
    });
    connect(insp, &QPushButton::clicked, this, [this] { ui::runGuarded([&] { inspectorClick(); }); });
    connect(heard, &QPushButton::clicked, this, [this] { ui::runGuarded([&] { whoHeardClick(); }); });
    connect(web, &QPushButton::clicked, this, [this] { ui::runGuarded([&] { OpenWebMenu(18, this); }); });
    connect(BtnPovod, &QPushButton::clicked, this, [this] {
        ui::runGuarded([&] {
            GlobalContext saved; // the supervision type is the window's only
            // The grounds window takes the supervision type from Global, so the type of this case
            // is put there for the call. The saved context brings the card's own value back
            // afterwards.
            Global.typ_nadzor = quint8(logic_->cases().field(QStringLiteral("TYP_NADZOR")).asInt());
            OpenContext ctx;
            ctx.caption = QStringLiteral("Возбуждение ДАП");
            openWindow(QStringLiteral("TfrmPovod"), ctx);
        });
    });
    connect(form, &QPushButton::clicked, this, [this] {
        ui::runGuarded([&] {
            db::Dataset& c = logic_->cases();
            if (c.isEmpty())
                return;
            c.checkBrowse();
            // The question comes only when the case has no violations yet, and a refusal opens
            // nothing. With violations present the window opens straight away.
            if (logic_->items().isEmpty() &&
                !ui::messages().question(QStringLiteral("Нарушения по протоколу отсутствуют. Создать?"),
                                         QStringLiteral("Предупреждение")))
                return;
            GlobalContext saved;
            // Tells the opened window from where it is called. The change is limited to this block
            // by the GlobalContext above.
            Global.Tag = 60;
            OpenContext ctx;
            ctx.caption = QStringLiteral("Нарушения");
            openWindow(QStringLiteral("Tact_meropr_form"), ctx);
        });
    });
    connect(copy, &QPushButton::clicked, this, [this] {
        ui::runGuarded([&] {
            OpenContext ctx;
            ctx.caption = QStringLiteral("Скопировать нарушения");
            ctx.formTag = 2;
            openWindow(QStringLiteral("TForm_meropr_copy"), ctx);
            // The copy window can leave the last item row in edit; it is stored here so that the
            // copied violation is not left pending.
            if (logic_->items().isOpen() && logic_->items().editing())
                logic_->items().post();
        });
    });
    connect(BtnPrintPD, &QPushButton::clicked, this, [this] { ui::runGuarded([&] { printPaymentDocument(*logic_); }); });
    // QComboBox::activated comes from a user's choice only, so setting the text from code does not
    // return here. Qt runs slots in the order they were connected and this one precedes bind(), so
    // a refused outcome is put back in the box before any slot the binding adds to this signal.
    connect(DBComboTIP_AD_PR, &QComboBox::activated, this,
            [this](int i) { ui::runGuarded([&] { outcomeChanged(DBComboTIP_AD_PR->itemText(i)); }); });
    // textEdited is sent for typing but not for setText(), while editingFinished also comes when
    // the field is merely passed through. The flag joins the two, so that the numbering check runs
    // only for a number the user has typed.
    connect(DBEditNUM_POST, &QLineEdit::textEdited, this, [this] { typedNumber_ = true; });
    connect(DBEditNUM_POST, &QLineEdit::editingFinished, this, [this] {
        if (!typedNumber_)
            return;
        // Cleared before the call: the check can show a message, and the loss of focus that brings
        // would otherwise start it a second time.
        typedNumber_ = false;
        // The text is handed over directly, because this slot is connected before bind() and so
        // runs ahead of what the binding connects to the same signal.
        ui::runGuarded([&] { logic_->typedResolutionNumberLeft(DBEditNUM_POST->text()); });
    });
    connect(DBEdit7, &QLineEdit::editingFinished, this, [this] {
        ui::runGuarded([&] {
            // The focus is returned before showCase(), which leaves a focused fine field alone. A
            // fine sent back for correction therefore keeps the typed text, while an accepted one
            // is rewritten in its stored form.
            if (fineLeft(DBEdit7->text()))
                DBEdit7->setFocus();
            showCase();
        });
    });
    // A click in the list sends the outcome now shown in the box through the same check as a
    // choice made by hand.
    connect(DBGrid1, &QTableView::clicked, this, [this] {
        ui::runGuarded([&] { outcomeChanged(DBComboTIP_AD_PR->currentText()); });
    });
}

// Attaches the widgets to the datasets. It needs the widgets of build() and the datasets opened by
// create(). Handlers that have to see the newly written value are connected here, after their
// widget's binding, since Qt calls slots in the order of connection; moving them up into build()
// would make them read the old value.
void TADM_DELO::bind()
{
    TDataModule1& dm = *DataModule1;
    db::DataSource* src = &dm.src(QStringLiteral("DS_OB_ADMPR"));
    auto* model = new ui::DatasetModel(&logic_->cases(), DBGrid1);
    model->addColumn(QStringLiteral("NOM"), QStringLiteral("№"), 50, Qt::AlignRight | Qt::AlignVCenter);
    model->addColumn(QStringLiteral("DAT_V"), QStringLiteral("Возбужд. ДАП"), 115, Qt::AlignCenter);
    model->addColumn(QStringLiteral("DAT_VR"), QStringLiteral("Вручение прот."), 125, Qt::AlignCenter);
    model->addColumn(QStringLiteral("NUM_POST"), QStringLiteral("№ Постановления"), 140);
    model->addColumn(QStringLiteral("DAT_POST"), QStringLiteral("Вынесено пост."), 125, Qt::AlignCenter);
    model->addColumn(QStringLiteral("DAT_ISP"), QStringLiteral("Дата исполнения"), 135, Qt::AlignCenter);
    model->addColumn(QStringLiteral("LISO"), QStringLiteral("На кого заведено"), 150);
    model->addColumn(QStringLiteral("TIP_AD_PR"), QStringLiteral("Результат рассмотрения"), 200);
    ui::bindTableView(DBGrid1, model);

    ui::Binder::bind(DBEditNOM, src, QStringLiteral("NOM"));
    ui::Binder::bind(DBDateDAT_V, src, QStringLiteral("DAT_V"));
    ui::Binder::bind(DBComboLISO, src, QStringLiteral("LISO"));
    ui::Binder::bind(findChild<QLineEdit*>(QStringLiteral("DBEditPOD_OBJ")), src, QStringLiteral("POD_OBJ"));
    ui::Binder::bind(findChild<QLineEdit*>(QStringLiteral("DBEditNARUSHITEL")), src, QStringLiteral("NARUSHITEL"));
    // The representative is a column of the companion row, hence the other data source.
    ui::Binder::bind(findChild<QLineEdit*>(QStringLiteral("DBEditPREDSTAVITEL")), &dm.src(QStringLiteral("DS_OB_ADMDELO")),
                     QStringLiteral("PREDSTAVITEL"));
    ui::Binder::bind(findChild<QLineEdit*>(QStringLiteral("DBEditFAM")), src, QStringLiteral("FAM"));
    // The case stores the article's COD in COD_N, and the list shows its NAME. The lookups below
    // follow the same pattern with their own key and text columns.
    ui::Binder::bindLookup(findChild<QComboBox*>(QStringLiteral("DBLookupCOD_N")), src, QStringLiteral("COD_N"),
                           &logic_->articles(), QStringLiteral("COD"), QStringLiteral("NAME"));
    ui::Binder::bindLookup(findChild<QComboBox*>(QStringLiteral("DBLookupTIP_O")), src, QStringLiteral("TIP_O"),
                           &dm.ds(QStringLiteral("MASTER")), QStringLiteral("UNICOD"), QStringLiteral("NAME2"));
    ui::Binder::bindLookup(findChild<QComboBox*>(QStringLiteral("DBLookupUNI_PROVERKA")), src,
                           QStringLiteral("UNI_PROVERKA"), &dm.ds(QStringLiteral("LIST_OF_PROV_OB")),
                           QStringLiteral("UNI"), QStringLiteral("CONCAT"));
    ui::Binder::bind(findChild<ui::DateEdit*>(QStringLiteral("DBDateOP_DAT_V4")), src, QStringLiteral("OP_DAT_V4"));
    ui::Binder::bind(findChild<QLineEdit*>(QStringLiteral("DBEditKEM_W_PR")), src, QStringLiteral("KEM_W_PR"));
    ui::Binder::bind(findChild<ui::DateEdit*>(QStringLiteral("DBDateDAT_REG")), src, QStringLiteral("DAT_REG"));
    ui::Binder::bind(DBEditNUM_POST, src, QStringLiteral("NUM_POST"));
    ui::Binder::bind(findChild<ui::DateEdit*>(QStringLiteral("DBDateDAT_POST")), src, QStringLiteral("DAT_POST"));
    ui::Binder::bind(findChild<ui::DateEdit*>(QStringLiteral("DBDateDAT_VR_POST")), src, QStringLiteral("DAT_VR_POST"));
    ui::Binder::bindLookup(findChild<QComboBox*>(QStringLiteral("DBLookupVID_PROT")), src, QStringLiteral("VID_PROT"),
                           &dm.ds(QStringLiteral("AGS_PRIOS")), QStringLiteral("COD"), QStringLiteral("NAME"));
    ui::Binder::bind(DBComboTIP_AD_PR, src, QStringLiteral("TIP_AD_PR"));

    // After the binding has written the choice.
    connect(findChild<QComboBox*>(QStringLiteral("DBLookupCOD_N")), &QComboBox::activated, this,
            [this] { ui::runGuarded([&] { logic_->articleChosen(); }); });
    // After the bindings have written what was typed: a box left with Tab
    // is checked for what it shows, not for what it held before.
    connect(DBDateDAT_V, &QLineEdit::editingFinished, this, [this] { ui::runGuarded([&] { logic_->caseDateLeft(); }); });
    // The same typed-only flag as for the resolution number: passing through the field does not
    // start the check for a duplicate.
    connect(DBEditNOM, &QLineEdit::textEdited, this, [this] { typedCaseNumber_ = true; });
    connect(DBEditNOM, &QLineEdit::editingFinished, this, [this] {
        if (!typedCaseNumber_)
            return;
        typedCaseNumber_ = false;
        ui::runGuarded([&] {
            // False means another case already has this number. The typed value stays in the
            // field, and the focus goes back so that it can be corrected.
            if (!logic_->caseNumberLeft())
                DBEditNOM->setFocus();
        });
    });
    connect(src, &db::DataSource::dataChanged, this, [this](const QString& field) {
        showCase();
        // A new hearing date also re-marks the buttons and re-evaluates the execution tab. PAGE()
        // does not switch tabs while the case is in edit, so entering the date does not take the
        // user away from the page.
        if (field.compare(QLatin1String("DAT_REG"), Qt::CaseInsensitive) == 0)
            PAGE();
    });
    showCase();
}

// Fills what has no binding: the number label, the object's name and the fine. It runs on each
// change reported by the data source, so it has to cope with a closed or empty dataset, for which
// the number and the fine are blanked.
void TADM_DELO::showCase()
{
    db::Dataset& c = logic_->cases();
    const bool row = c.isOpen() && !c.isEmpty() && c.recNo() >= 0;
    LabelNom->setText(row ? QStringLiteral("№ ") + c.field(QStringLiteral("NOM")).asString() : QString());
    if (auto* l = findChild<QLabel*>(QStringLiteral("LabelObject"))) {
        db::Dataset& obj = DataModule1->OBJ();
        // The column is tested for first, as the object dataset does not have to contain it;
        // without it, or without a current object, the label is emptied.
        ui::showLongText(l, obj.isOpen() && obj.recNo() >= 0 && obj.hasField(QStringLiteral("FORMAT_OBJCT_NAME"))
                                ? obj.field(QStringLiteral("FORMAT_OBJCT_NAME")).asString()
                                : QString());
    }
    // The fine as the stored amount reads: "1000", "1500,5".
    if (!DBEdit7->hasFocus())
        DBEdit7->setText(row && !c.field(QStringLiteral("SUMMA")).isNull()
                             ? amountText(c.field(QStringLiteral("SUMMA")).asDecimal())
                             : QString());
}

// Does by hand what a binding does for other fields: the fine box is unbound, with showCase()
// writing it and this method reading it back. The return value is the answer of the fine check,
// true when the field is to get the focus again. The check runs for an unchanged sum as well.
bool TADM_DELO::fineLeft(const QString& text)
{
    db::Dataset& c = logic_->cases();
    if (!c.isOpen() || c.isEmpty())
        return false;
    const QString shown = c.field(QStringLiteral("SUMMA")).isNull()
                              ? QString()
                              : amountText(c.field(QStringLiteral("SUMMA")).asDecimal());
    // Compared as displayed text, so that merely passing through the field does not put the case
    // into edit. With 1500,5 stored the box reads "1500,5" and leaving it changes nothing; typing
    // "2000" over it starts the edit and stores 2000.
    if (text.trimmed() != shown) {
        if (!c.editing())
            c.edit();
        const std::optional<db::Decimal> amount = db::Decimal::parse(text.trimmed());
        // An empty text and one that is no number both store null, not zero.
        c.field(QStringLiteral("SUMMA")) = amount && !text.trimmed().isEmpty() ? QVariant::fromValue(*amount) : QVariant();
    }
    return logic_->ADMPRShtraf();
}

// ---------------------------------------------------------------- stages

void TADM_DELO::OpredFont(int group)
{
    const CaseStage s = logic_->stage();
    const QMap<QString, ButtonMark> marks = buttonMarks(s, group);
    for (auto it = marks.begin(); it != marks.end(); ++it) {
        // value() gives null for a name that has no button on this card, and such a mark is passed
        // over.
        QPushButton* b = documentButtons.value(it.key());
        if (!b)
            continue;
        b->setText(it->caption);
        QFont f = b->font();
        f.setBold(it->bold);
        b->setFont(f);
    }
    const IdentificationBlock id = logic_->identification();
    // The logic separates lines with a carriage return, whereas a QLabel breaks on a line feed.
    // The replacement is made on a copy, as QString::replace changes the string it is called on.
    LabelId1->setText(QString(id.firstLabel).replace(QLatin1Char('\r'), QLatin1Char('\n')));
    LabelId2->setText(QString(id.secondLabel).replace(QLatin1Char('\r'), QLatin1Char('\n')));
    GroupExecution->setTitle(id.groupCaption);
}

// Refreshes all marks and chooses the tab that fits the stage. It stops when the companion dataset
// is closed, since the stage is read partly from that row.
void TADM_DELO::PAGE()
{
    if (!logic_->companion().isOpen())
        return;
    OpredFont(100);
    const StagePage p = stagePage(logic_->stage());
    PageControl1->setTabVisible(2, p.executionVisible);
    // During an edit the tab stays where it is; otherwise the page could jump away from the field
    // being filled in.
    if (!logic_->cases().editing())
        PageControl1->setCurrentIndex(p.index);
}

// Applies the stage rules to the widgets. An empty field name means that another row became
// current or the card was just opened: marks, execution page and tab are all renewed. A field name
// means that one value changed: the logic first applies what follows from it, and the tab is left
// alone. Without a case row nothing is touched.
void TADM_DELO::VisibleEnableADMDELO(const QString& field)
{
    db::Dataset& c = logic_->cases();
    const bool row = c.isOpen() && !c.isEmpty();
    if (row && field.isEmpty())
        OpredFont(100);
    if (!row)
        return;
    if (!field.isEmpty())
        BtnPovod->setVisible(logic_->stageFieldChanged(field));
    else
        BtnPovod->setVisible(logic_->reopenGrounds());
    // Read after the step above, so that the availability reflects values it may have altered.
    const StageAvailability a = availability(logic_->stage());
    auto enable = [&](const char* name, bool on) {
        if (QPushButton* b = documentButtons.value(QString::fromLatin1(name)))
            b->setEnabled(on);
    };
    enable("btnProtocol", a.protocol);
    enable("btnPost_28_6", a.article286);
    enable("btnProtZapret", a.temporaryBan);
    enable("btnPostOND", a.penaltyButton);
    enable("btnPostPrekr", a.terminationButton);
    GroupResolution->setEnabled(a.resolutionGroupEditable);
    setFontColour(GroupResolution, a.resolutionGroupEditable ? kNavy : kGrey);
    DBEdit7->setEnabled(a.fineField);
    // Printing the payment document follows the fine field: where no fine can be entered, both
    // print buttons are off, here and on the execution page.
    BtnPrintPD->setEnabled(a.fineField);
    ExecutionPage1->BtnPrintPD->setEnabled(a.fineField);
    ExecutionPage1->ComboKind->setVisible(a.executionKind);
    ExecutionPage1->LabelHint->setVisible(a.executionKind);
    if (field.isEmpty()) {
        ExecutionPage1->reset();
        PAGE();
    }
}

// Passes an outcome to the logic and, when it is refused, puts the stored one back in the box.
// guarding_ ignores calls that arrive while the outcome is being taken, since the logic then
// changes the case row and its widgets follow.
void TADM_DELO::outcomeChanged(const QString& text)
{
    if (guarding_)
        return;
    db::Dataset& c = logic_->cases();
    if (!c.isOpen() || c.isEmpty())
        return;
    guarding_ = true;
    const bool taken = logic_->outcomeChosen(text);
    if (!taken)
        DBComboTIP_AD_PR->setCurrentText(logic_->stage().outcome);
    guarding_ = false;
}

// ---------------------------------------------------------------- commands

void TADM_DELO::NEW_ZAP()
{
    // No case was stored. When the grounds step decided to create nothing (tag 2) and the list is
    // empty as well, the card has nothing to show and closes; otherwise it stays on the existing
    // cases.
    if (!logic_->NEW_ZAP()) {
        if (logic_->tag == 2 && logic_->cases().isEmpty())
            reject();
        return;
    }
    DBEditNOM->setVisible(true);
    LabelNom->setVisible(false);
    ExecutionPage1->reset();
}

// The focused field is stored first, so that its text goes to the case it was typed for and not to
// the new one. If that fails, no case is created.
void TADM_DELO::newClick()
{
    if (!ui::Binder::storeFocused())
        return;
    NEW_ZAP();
    PAGE();
}

void TADM_DELO::deleteClick()
{
    switch (logic_->deleteCase()) {
    case AdmCaseLogic::Deleted::Nothing:
    case AdmCaseLogic::Deleted::Deleted:
        break;
    case AdmCaseLogic::Deleted::LastDeletedNewCase:
        // Clears the outcome of an earlier grounds step; a remaining 2 could be taken for a
        // refusal of the case about to be created.
        logic_->tag = 0;
        newClick();
        break;
    case AdmCaseLogic::Deleted::LastDeletedClose:
        // The last case is gone and no new one is wanted, so the card closes and the marks below
        // are not refreshed.
        reject();
        return;
    }
    OpredFont(100);
}

// Common handler of the document buttons. Each needs a current case and a stored focused field.
// Representations branch off first, needing neither the status nor the companion row. The others
// require the status, except where appeals already exist, and a companion row; after that come
// appeals, resolutions, and finally protocols and rulings, which ask before a first document is
// made.
void TADM_DELO::documentClick(QPushButton* button)
{
    const QString name = button->objectName();
    db::Dataset& c = logic_->cases();
    if (!c.isOpen() || c.isEmpty() || !ui::Binder::storeFocused())
        return;
    const int tag = button->property("tag").toInt();
    OpenContext ctx;
    ctx.formTag = tag;
    ctx.caption = baseCaptions().value(name).trimmed();
    if (name == u"btnPredst") {
        // The case as stored names its representations: a new number is saved
        // (and carries them) before they are listed or one is made.
        if (c.editing())
            c.post();
        GlobalContext saved;
        // As with the violations window, the value tells the opened window that the card is its
        // caller, and it is restored when this block ends.
        Global.Tag = 60;
        // The case's last representation, else the question before a first one.
        ctx.options.insert(launch_option::kLastRow, true);
        ctx.options.insert(launch_option::kEmpty, empty_rule::kAskShared);
        ctx.options.insert(launch_option::kEmptyText, kAskRepresentation);
        openWindow(QStringLiteral("TPredst_Form"), ctx);
        OpredFont(4);
        return;
    }
    // The appeals of a case are shown whatever its status; the status is
    // needed only before a first appeal.
    const bool hasAppeals =
        name == u"btnObgalov" && logic_->appeals().isOpen() && !logic_->appeals().isEmpty();
    if (!hasAppeals && c.field(QStringLiteral("LISO")).asString().trimmed().isEmpty()) {
        ui::messages().spravka(kStatusMissing);
        return;
    }
    // Has to come before missingQuestion(), which reads the number of the ban protocol from this
    // row.
    if (logic_->companion().isEmpty())
        logic_->NEW_DELO();
    if (name == u"btnObgalov") {
        openWindow(QStringLiteral("TADMGALOB_FORM"), ctx);
        OpredFont(5);
        return;
    }
    // The prefix covers btnPostOND, btnPostPrekr and btnPost_28_6; the tag separates them. When
    // openResolution() returns false, neither marks nor page are refreshed.
    if (name.startsWith(QLatin1String("btnPost"))) {
        if (!openResolution(*logic_, tag))
            return;
        OpredFont(3);
        PAGE();
        return;
    }
    const QString question = missingQuestion(*logic_, name);
    if (!question.isEmpty() && !ui::messages().question(question, QStringLiteral("Справка")))
        return;
    // The prefix matches btnProtocol and btnProtZapret. The five buttons left over share the
    // rulings window and are told apart by the form tag. A new document button has to fit this
    // naming or it will open the rulings window.
    const bool protocol = name.startsWith(QLatin1String("btnProt"));
    openWindow(protocol ? QStringLiteral("Tprotocol_form") : QStringLiteral("TOpred_form"), ctx);
    OpredFont(protocol ? 2 : 1);
    // Stores whatever the document window left pending in the case row, so that the card does not
    // remain in edit.
    if (c.editing())
        c.post();
}

// Fills in who heard the case. For kinds decided by another body the authority and its official
// are chosen from the department's tables, with two callbacks opening the windows for
// organisations and officials. For the remaining kinds an inspector is picked and written as post,
// surname and initials.
void TADM_DELO::whoHeardClick()
{
    db::Dataset& c = logic_->cases();
    if (!c.isOpen() || c.isEmpty())
        return;
    if (decidedElsewhere(c.field(QStringLiteral("TIP_O")).asInt())) {
        chooseHearingAuthority(
            *logic_, logic_->authorityTables(),
            [] {
                OpenContext ctx;
                ctx.caption = QStringLiteral("Окно ввода организации");
                openWindow(QStringLiteral("TInput_organiz_form"), ctx);
            },
            [] {
                OpenContext ctx;
                ctx.caption = QStringLiteral("Список должностных лиц");
                openWindow(QStringLiteral("Tvibor_fio_ved_form"), ctx);
            });
        return;
    }
    // The inspector who heard the case, with his post: "DOLG FAM I.O.".
    db::Dataset& obj = DataModule1->OBJ();
    // The inspectors offered are those of the current object's department; without a current
    // object the department of the session is used.
    const QVariant raion = obj.isOpen() && obj.recNo() >= 0 ? obj.value(QStringLiteral("ID_RAION"))
                                                            : QVariant(Global.id_raion);
    if (!PickInspector(raion))
        return;
    // PickInspector() returns only whether one was chosen; the person is read from the current row
    // of this dataset.
    db::Dataset& fio = DataModule1->FIO();
    if (!c.editing())
        c.edit();
    // The text is cut to 200 characters. It stays a pending edit here and is stored with the
    // case's next save.
    c.field(QStringLiteral("KEM_W_PR")) =
        (fio.field(QStringLiteral("DOLG")).asString().trimmed() + QLatin1Char(' ') +
         TDataModule1::shortName(fio.field(QStringLiteral("FAM")).asString(),
                                 fio.field(QStringLiteral("NAME")).asString(),
                                 fio.field(QStringLiteral("OTCH")).asString()))
            .left(200);
}

void TADM_DELO::inspectorClick()
{
    db::Dataset& c = logic_->cases();
    if (!c.isOpen() || c.isEmpty())
        return;
    // The chooser writes the surname into FAM. The save below is conditional, as the case need not
    // be in edit when the choice was abandoned.
    ChooseInspector(c, QStringLiteral("FAM"));
    if (c.editing())
        c.post();
}

// Opens or folds the picture of the procedure. The present size decides the direction, and a click
// during the movement is ignored because the size then matches neither end.
void TADM_DELO::workflowClick()
{
    if (workflowTimer_->isActive())
        return;
    if (Workflow->size() == QSize(97, 81)) {
        const int page = PageControl1->currentIndex();
        // Without a case the kind is 0, and the picture is looked up by page and supervision type
        // with that value.
        const int kind = logic_->cases().isEmpty() ? 0 : logic_->cases().field(QStringLiteral("TIP_O")).asInt();
        const QPixmap picture = workflowPicture(*DataModule1, page, kind, Global.typ_nadzor);
        // Scaled to fit within 460 x 560, which leaves a margin inside the opened 481 x 581 box.
        // If no picture is found, the box still opens and keeps its text.
        if (!picture.isNull())
            Workflow->setPixmap(picture.scaled(460, 560, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        workflowStep_ = 1;
        workflowTimer_->start();
    } else if (Workflow->size() == QSize(481, 581)) {
        workflowStep_ = -1;
        // Setting a text removes the picture from a QLabel, so the small caption is back before
        // the box starts to shrink.
        Workflow->setText(QStringLiteral("Алгоритм\nдействий"));
        workflowTimer_->start();
    }
}

bool TADM_DELO::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Workflow && event->type() == QEvent::MouseButtonRelease)
        ui::runGuarded([&] { workflowClick(); });
    // The release is passed on as well, so the label still gets its normal handling.
    return QDialog::eventFilter(watched, event);
}

// The button, the window frame, Esc and reject() all end here, which makes it the one place where
// closing is allowed or refused. closing_ stops a second attempt while closeCard() is still
// showing a message or question.
void TADM_DELO::done(int result)
{
    if (closing_)
        return;
    closing_ = true;
    bool ok = false;
    // ok starts as false and is set only when closeCard() returns. An error raised for a missing
    // required field therefore leaves it false, and the card stays open with its edits.
    ui::runGuarded([&] { ok = logic_->closeCard(); });
    closing_ = false;
    if (ok)
        QDialog::done(result);
}

// ---------------------------------------------------------------- opening

void registerAdminPracticeWindows()
{
    registerAuthorityWindows();
    registerPartyCopyWindow();
    registerWindowOpener(QStringLiteral("TADM_DELO"), [](const OpenContext& ctx) {
        ui::runGuarded([&] {
            // The card lives on the stack of this call. Leaving the block destroys it together
            // with its logic, which takes the hooks off the shared case dataset.
            TADM_DELO card(QApplication::activeWindow());
            // The launch helper gets the case dataset, the step that creates a new case, and a
            // test for tag 2, the sign that the grounds step decided to create nothing.
            finishWindowLaunch(
                ctx, &card, &card.logic().cases(), [&] { card.NEW_ZAP(); },
                [&] { return card.logic().tag == 2; });
        });
    });
}

} // namespace adminpractice
