/*
 * Builds the main window (menu bar, button panel, status bar, popup menu) and ties its life events
 * to the program logic. Menu items and buttons carry no logic of their own: the objectName is the
 * command key, which click() passes to runMainCommand, so names must match the ones known there.
 * The constructor creates the widgets and fills them with provisional texts; the first show reads
 * the configuration and department into Global and then adjusts menu items, title and header.
 * Activation runs the data-quality check while Global.UpDateBQ is set, and closing releases the
 * database connections. The steps share Global, DataModule1 and the flags shown_ and activating_.
 */
#include "shell/mainwindow.h"

#include "platform/ui/messages.h"
#include "platform/ui/teardown.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "shell/login.h"
#include "shell/mainlogic.h"
#include "shell/requiredfields.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QVBoxLayout>

// Set by the constructor and reset by the destructor, so it is null whenever no main window
// exists; test it before use.
TMain* Main = nullptr;

namespace {

// The look of the button panel: light cards with a coloured edge per group.
const char* const kPanelStyle = R"(
QWidget#Panel1 { background: #eef2f7; }
QFrame#Header { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #163a66, stop:1 #2c5f9e);
                border-radius: 6px; }
QLabel#HeaderTitle { color: white; font-size: 20pt; font-weight: bold; }
QLabel#HeaderDept { color: #dce7f5; font-size: 11pt; }
QLabel#HeaderDate { color: #dce7f5; font-size: 11pt; }
QGroupBox { background: white; border: 1px solid #c9d3e0; border-radius: 6px; margin-top: 14px;
            font-weight: bold; font-size: 10pt; color: #1f3b5c; }
QGroupBox::title { subcontrol-origin: margin; subcontrol-position: top left; left: 12px; padding: 0 6px;
                   background: transparent; }
QPushButton { text-align: left; padding: 6px 8px; min-height: 30px; font-size: 10pt; color: #1b2a3a;
              background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #ffffff, stop:1 #eef3f9);
              border: 1px solid #bfcadb; border-left-width: 5px; border-radius: 4px; }
QPushButton:hover { background: #dfeaf8; }
QPushButton:pressed { background: #c9dbf2; }
QPushButton:disabled { color: #8a96a6; }
QPushButton[group="journals"] { border-left-color: #2c6fbf; }
QPushButton[group="accounting"] { border-left-color: #c0392b; }
QPushButton[group="planning"] { border-left-color: #27935b; }
QPushButton[group="registers"] { border-left-color: #b7791f; }
QPushButton[group="reports"] { border-left-color: #7b4bb3; }
)";

} // namespace

// The builders must run before FormCreate, which writes to Ngod, an action that buildMenu creates.
// The status bar is also built before the hooks are registered, so its labels already exist when a
// hook can first fire.
TMain::TMain(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Main"));
    Main = this;
    resize(1280, 800);
    buildMenu();
    buildButtons();
    buildStatusBar();
    buildPopup();

    setStatusUserHook([this](const QString& text) { setUserPanel(text); });
    setMainWindowEnableHook([this] { setEnabled(true); });

    FormCreate();
}

TMain::~TMain()
{
    // Both hooks captured this in the constructor. They are replaced by empty ones first, so that
    // no later status or enable request reaches a window being destroyed.
    setStatusUserHook({});
    setMainWindowEnableHook({});
    // If another window was constructed in the meantime, Main points to that one and must survive
    // this destructor.
    if (Main == this)
        Main = nullptr;
    ui::silenceChildren(this);
}

// ---------------------------------------------------------------- widgets

QMenu* TMain::addSubmenu(QWidget* parentMenu, const char* name, const QString& caption)
{
    // parentMenu has to be a QMenuBar or a QMenu: anything that is not a bar is cast to QMenu
    // unchecked. Qt makes the new menu a child of the bar or menu it is added to, which keeps it
    // within reach of findChild.
    QMenu* m = nullptr;
    if (auto* bar = qobject_cast<QMenuBar*>(parentMenu))
        m = bar->addMenu(caption);
    else
        m = static_cast<QMenu*>(parentMenu)->addMenu(caption);
    m->setObjectName(QString::fromLatin1(name));
    // The menu and the action that opens it are separate objects, so the action gets its own name:
    // "mnuFias" is the menu and "mnuFias_item" its entry in the parent. Hiding a whole submenu
    // needs the second one.
    m->menuAction()->setObjectName(QString::fromLatin1(name) + QStringLiteral("_item"));
    return m;
}

// Adds one entry and wires it only when its name is among mainCommandNames(); an entry with an
// unknown name is still displayed but does nothing when chosen. The action is returned so that the
// caller can add to it, as buildMenu does with the F1 shortcut.
QAction* TMain::addItem(QMenu* menu, const char* name, const QString& caption, bool visible)
{
    auto* a = new QAction(caption, menu);
    const QString n = QString::fromLatin1(name);
    a->setObjectName(n);
    a->setVisible(visible);
    menu->addAction(a);
    // The name is captured by value because the connection outlives this call. As this is the
    // context object, Qt drops the connection when the window is destroyed.
    if (mainCommandNames().contains(n))
        connect(a, &QAction::triggered, this, [this, n] { click(n); });
    return a;
}

// Entries added with false start hidden. FormShow decides about N51, N13 and N35 once the kind of
// database is known; the other hidden ones are not switched on anywhere in this class's code here.
// Since item() and the command dispatch find entries by name, a caption can be changed freely, but
// a name only together with its users.
void TMain::buildMenu()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));

    QMenu* objects = addSubmenu(bar, "mnuObjects", QStringLiteral("Реестр объектов "));
    addItem(objects, "C1", QStringLiteral("Реестр ЭКНД объектов надзора"));
    addItem(objects, "N38", QStringLiteral("Управляющие организации МЖФ"), false);
    addItem(objects, "N48", QStringLiteral("Реестр ЮЛ"));

    QMenu* journals = addSubmenu(bar, "mnuJournals", QStringLiteral(" Журналы"));
    QMenu* reglament =
        addSubmenu(journals, "mnuJournalsReglament", QStringLiteral("Журналы административного регламента   "));
    addItem(reglament, "N62", QStringLiteral("Журнал учета объектов защиты, органов власти и КНД"));
    addItem(reglament, "N43", QStringLiteral("Журнал учета проверок ГПН"));
    addItem(reglament, "N76", QStringLiteral("Журнал учета проверок ГНГО"));
    addItem(reglament, "N77", QStringLiteral("Журнал учета проверок ГНЗНТЧС"));
    addItem(reglament, "N53", QStringLiteral("Журнал учета консультаций"));
    QMenu* procedures = addSubmenu(journals, "mnuJournalsProcedures", QStringLiteral("Журналы административных процедур"));
    addItem(procedures, "N33", QStringLiteral("Журнал распоряжений"));
    addItem(procedures, "M4_21", QStringLiteral("Журнал актов проверок"));
    addItem(procedures, "M4_2", QStringLiteral("Журнал предписаний"));
    addItem(procedures, "M4_1", QStringLiteral("Журнал административной практики"));
    addItem(procedures, "N8", QStringLiteral("Журнал представлений"));
    addItem(procedures, "M4_4", QStringLiteral("Журнал приостановок"), false);
    addItem(procedures, "M4_5", QStringLiteral("Журнал пропаганды ППБ"));
    QMenu* fireState = addSubmenu(journals, "mnuJournalsFire", QStringLiteral("Журналы противопожарного состояния"));
    addItem(fireState, "N46", QStringLiteral("Журнал пожаров"));
    addItem(fireState, "M4_3", QStringLiteral("Журнал установки ППА"));
    addItem(fireState, "N27", QStringLiteral("Журнал огнезащитных работ"));
    addItem(journals, "N79", QStringLiteral("Журнал НОР ПБ"));
    addItem(journals, "N80", QStringLiteral("Журнал деклараций"));
    addItem(journals, "N26", QStringLiteral("Журнал обучения ДЛ"));
    addItem(journals, "N82", QStringLiteral("Журнал ПКБ"));
    addItem(journals, "N86", QStringLiteral("Журнал документов"));
    addItem(journals, "N2", QStringLiteral("Журнал информационных писем"));
    addItem(journals, "N24", QStringLiteral("Реестр ЧС техногенного характера"));
    addItem(journals, "N29", QStringLiteral("Журнал учета выписанных нарушений по предписаниям"));

    QMenu* reports = addSubmenu(bar, "mnuReports", QStringLiteral("Отчеты и справки"));
    addItem(reports, "M3_1", QStringLiteral("Сводный еженедельный отчет"));
    addItem(reports, "N34", QStringLiteral("Результаты НД в области ФГПН"), false);
    addItem(reports, "N3", QStringLiteral("Справка по адм. практике (по видам нарушений)"), false);
    addItem(reports, "N14", QStringLiteral("Справка  по проведенным проверкам"), false);
    addItem(reports, "N110", QStringLiteral("Отчеты ОНД"));
    addItem(reports, "N35", QStringLiteral("Сводные отчеты УНД"), false);

    QMenu* planning = addSubmenu(bar, "mnuPlanning", QStringLiteral("Планирование"));
    addItem(planning, "N44", QStringLiteral("Перспективное"));
    addItem(planning, "N65", QStringLiteral("Ежегодное"));
    addItem(planning, "N66", QStringLiteral("Ежемесячное"));
    addItem(planning, "N22", QStringLiteral("Исполнение АП"));

    QMenu* service = addSubmenu(bar, "mnuService", QStringLiteral("Сервис"));
    addItem(service, "N49", QStringLiteral("Импорт БД ФИАС"));
    addItem(service, "N71", QStringLiteral("fusion БД"));
    addItem(service, "N85", QStringLiteral("Регистрация штрафов по платежным документам ФК"));
    addItem(service, "N89", QStringLiteral("Модуль Импорт/Экспорт"));
    addItem(service, "N68", QStringLiteral("Импортировать ЮЛ/ИП"), false);
    addItem(service, "N20131", QStringLiteral("Подгрузка плана на 2013 год"), false);
    addItem(service, "N84", QStringLiteral("Конструктор выходных форм субъекта"));
    addItem(service, "N28", QStringLiteral("Сообщение разработчикам"));
    addItem(service, "N36", QStringLiteral("ВОРСЕЛ"));

    QMenu* refs = addSubmenu(bar, "mnuReferences", QStringLiteral(" Справочники"));
    addItem(refs, "M5_2", QStringLiteral("Инспектора"));
    QMenu* fias = addSubmenu(refs, "mnuFias", QStringLiteral("Справочник ФИАС"));
    // Shown at the first show for the kinds of database that have it.
    addItem(fias, "N13", QStringLiteral("Муниципальные образования"), false);
    addItem(fias, "N15", QStringLiteral("Справочник населенных пунктов"));
    addItem(fias, "N16", QStringLiteral("Справочник адресов"));
    addItem(refs, "N32", QStringLiteral("Территорий ОТИ"));
    QMenu* dap = addSubmenu(refs, "mnuDap", QStringLiteral("Справочники ДАП"));
    addItem(dap, "N42", QStringLiteral("КБК статей"));
    addItem(dap, "N41", QStringLiteral("Реквизиты банков"));
    addItem(dap, "M5_13_1", QStringLiteral("Справочник органов власти"));
    QMenu* violations = addSubmenu(refs, "mnuViolations", QStringLiteral("Справочник наименований нарушений"));
    addItem(violations, "N6", QStringLiteral("ФГПН"));
    addItem(violations, "N7", QStringLiteral("ГНГО"));
    addItem(violations, "N10", QStringLiteral("ГНЗНТЧС"));
    QMenu* lic = addSubmenu(refs, "mnuLicences", QStringLiteral("Лицензированные организации"));
    addItem(lic, "N19", QStringLiteral("В области ПБ"));
    addItem(lic, "N20", QStringLiteral("В области НОР ПБ"));
    addItem(lic, "N21", QStringLiteral("Справочник экспертов в области НОР ПБ"));

    QMenu* settings = addSubmenu(bar, "mnuSettings", QStringLiteral("Настройка"));
    QMenu* settingsDb = addSubmenu(settings, "mnuSettingsDb", QStringLiteral("Настройка БД"));
    addItem(settingsDb, "N70", QStringLiteral("Настройка территориального органа ЗЕМК"));
    addItem(settingsDb, "N51", QStringLiteral("Настройка структуры УНД"), false);
    addItem(settingsDb, "N50", QStringLiteral("Идентификация ОНД(при первом запуске)"), false);
    addItem(settingsDb, "N30", QStringLiteral("Параметры ОНД"));
    QMenu* upkeep = addSubmenu(settings, "mnuUpkeep", QStringLiteral("Сопровождение БД              "));
    addItem(upkeep, "N31", QStringLiteral("Обновить базу"));
    addItem(upkeep, "N81", QStringLiteral("Оптимизация реестра ЮЛ/ИП"));
    addItem(upkeep, "N23", QStringLiteral("Контроль ведения данных"));
    addItem(upkeep, "N45", QStringLiteral("Оптимизация БД"));
    QMenu* archive = addSubmenu(settings, "mnuArchive", QStringLiteral("Архивация"));
    addItem(archive, "N37", QStringLiteral("Экспорт БД в УНД"));
    addItem(archive, "N73", QStringLiteral("Экспорт данных в УНД"));
    addItem(archive, "N25", QStringLiteral("Резервное сохранение БД КЕСТОР"));
    addItem(archive, "N17", QStringLiteral("Резервное сохранение БД бланков"));

    QMenu* help = addSubmenu(bar, "mnuHelp", QStringLiteral("Справка"));
    addItem(help, "N60", QStringLiteral("Инструкция пользователя"));
    addItem(help, "N78", QStringLiteral("Библиотека нормативных документов"));
    QMenu* docs = addSubmenu(help, "mnuDocs", QStringLiteral("Документация"));
    addItem(docs, "N14021", QStringLiteral("Новое в версии 14.02"));
    addItem(docs, "N13101", QStringLiteral("Новое в версии 13.10"));
    addItem(docs, "N94", QStringLiteral("Руководство оператора"));
    addItem(docs, "N39", QStringLiteral("Руководство оператора АИС Ордемар"));
    addItem(docs, "N40", QStringLiteral("Руководство пользователя \"ТЕЛМАР"));
    addItem(docs, "N13021", QStringLiteral("Новое в версии 13.02"), false);
    addItem(docs, "N93", QStringLiteral("Описание новых функций v12.10"), false);
    QAction* about = addItem(help, "N91", QStringLiteral("О программе..."));
    about->setShortcut(QKeySequence(Qt::Key_F1));
    // With the application-wide context F1 also works while another non-modal window of the
    // program is active; the default context would require this window to be the active one.
    about->setShortcutContext(Qt::ApplicationShortcut);

    // Exit bypasses addItem and runMainCommand: it calls close(), so it takes the same route
    // through closeEvent as the button in the window frame.
    auto* exitItem = new QAction(QStringLiteral(" &Выход"), bar);
    exitItem->setObjectName(QStringLiteral("M7"));
    bar->addAction(exitItem);
    connect(exitItem, &QAction::triggered, this, &QWidget::close);

    // Used as a text display at the end of the menu bar, with no action connected here. It stays
    // blank until FormCreate sets the year, and FormShow later replaces that with the version
    // caption.
    Ngod = new QAction(bar);
    Ngod->setObjectName(QStringLiteral("Ngod"));
    bar->addAction(Ngod);
}

void TMain::buildButtons()
{
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    // Setting the sheet on the panel limits it to the panel and its descendants, so the menu and
    // status bar keep the application's look. The QWidget#Panel1 rule depends on the object name
    // given just above.
    panel->setStyleSheet(QString::fromUtf8(kPanelStyle));

    // A header with the program and the department.
    auto* header = new QFrame(panel);
    header->setObjectName(QStringLiteral("Header"));
    headerTitle_ = new QLabel(QStringLiteral("КЕСТОР"), header);
    headerTitle_->setObjectName(QStringLiteral("HeaderTitle"));
    headerDept_ = new QLabel(header);
    headerDept_->setObjectName(QStringLiteral("HeaderDept"));
    auto* headerDate = new QLabel(QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")), header);
    headerDate->setObjectName(QStringLiteral("HeaderDate"));
    auto* hl = new QHBoxLayout(header);
    hl->setContentsMargins(18, 10, 18, 10);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(headerTitle_);
    texts->addWidget(headerDept_);
    hl->addLayout(texts, 1);
    hl->addWidget(headerDate, 0, Qt::AlignRight | Qt::AlignVCenter);

    struct Btn {
        const char* name;
        const char* caption;
    };
    // Builds one titled card with its buttons. kind becomes the dynamic property "group", which
    // the selectors in kPanelStyle compare: "planning", for example, matches
    // QPushButton[group="planning"] and gets the green left edge. A kind without such a rule keeps
    // the general border colour, so a new group needs a new rule too.
    auto group = [&](const QString& title, const char* kind, QStyle::StandardPixmap icon,
                     std::initializer_list<Btn> buttons) {
        auto* box = new QGroupBox(title, panel);
        auto* v = new QVBoxLayout(box);
        v->setContentsMargins(10, 18, 10, 12);
        v->setSpacing(9);
        for (const Btn& b : buttons) {
            auto* btn = new QPushButton(style()->standardIcon(icon), QString::fromUtf8(b.caption), box);
            btn->setIconSize(QSize(20, 20));
            // Names are plain ASCII and read as Latin-1, while the captions are Cyrillic and need
            // the UTF-8 conversion.
            const QString n = QString::fromLatin1(b.name);
            btn->setObjectName(n);
            // Set before the button is first shown, so the style sheet sees it when the widget is
            // polished. Changing the property later would not recolour the edge without polishing
            // the button again.
            btn->setProperty("group", QString::fromLatin1(kind));
            btn->setCursor(Qt::PointingHandCursor);
            btn->setMinimumHeight(44);
            btn->setToolTip(btn->text());
            v->addWidget(btn);
            // Unlike addItem, this connects the button without asking mainCommandNames(). For an
            // unknown name runMainCommand returns false and the press has no effect.
            connect(btn, &QPushButton::clicked, this, [this, n] { click(n); });
        }
        // Takes up the spare height, so the buttons stay together at the top when a card is taller
        // than its contents.
        v->addStretch(1);
        return box;
    };

    QGroupBox* journals = group(QStringLiteral("Журналы административных процедур"), "journals", QStyle::SP_FileDialogDetailedView,
                                {{"BitBtn3", "Журнал распоряжений"},
                                 {"BitBtn4", "Журнал актов"},
                                 {"BitBtn9", "Журнал предписаний"},
                                 {"BitBtn16", "Журнал представлений"},
                                 {"BitBtn21", "Журнал учета информационных писем"},
                                 {"BitBtn7", "Журнал административной практики"},
                                 {"BitBtn8", "Исполнение ДАП"}});
    QGroupBox* accounting = group(QStringLiteral("Журналы учета"), "accounting", QStyle::SP_FileDialogListView,
                                  {{"BitBtn11", "Журнал учета проверок ГПН"},
                                   {"BitBtn10", "Журнал учета проверок ГНГО"},
                                   {"BitBtn13", "Журнал учета проверок ГНЗНТЧС"},
                                   {"BitBtn14", "Журнал учета консультаций"},
                                   {"BitBtn15", "Журнал учета пожаров"}});
    QGroupBox* planning = group(QStringLiteral("Планирование"), "planning", QStyle::SP_FileDialogContentsView,
                                {{"BitBtn6", "Планирование: перспективное"},
                                 {"BitBtn5", "Планирование: ежегодное"},
                                 {"BitBtn1", "Планирование: ежемесячное"},
                                 {"BitBtn12", "Исполнение АП"}});
    QGroupBox* registers = group(QStringLiteral("Реестры"), "registers", QStyle::SP_DirIcon,
                                 {{"BitBtn19", "Реестр ЭКНД объектов надзора"},
                                  {"BitBtn18", "Реестр ЮЛ/ИП"},
                                  {"BitBtn17", "Журнал учета объектов защиты, органов власти и КНД"}});
    QGroupBox* reports = group(QStringLiteral("Отчеты"), "reports", QStyle::SP_FileDialogInfoView,
                               {{"BitBtn2", "Отчеты ОНД"}, {"BitBtn20", "Система аналитических и статитических отчетов"}});
    // The journal buttons carry the opening context in their Tag, as the
    // administrative-practice journal reads it.
    button(QStringLiteral("BitBtn7"))->setProperty("Tag", 0);
    button(QStringLiteral("BitBtn8"))->setProperty("Tag", 1);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(12);
    // The longest card spans both rows of the first column; the other four take one cell each in
    // columns 1 and 2. Equal stretch factors then share out the width evenly.
    grid->addWidget(journals, 0, 0, 2, 1);
    grid->addWidget(accounting, 0, 1);
    grid->addWidget(reports, 1, 1);
    grid->addWidget(planning, 0, 2);
    grid->addWidget(registers, 1, 2);
    for (int c = 0; c < 3; ++c)
        grid->setColumnStretch(c, 1);

    auto* v = new QVBoxLayout(panel);
    v->setContentsMargins(16, 12, 16, 12);
    v->setSpacing(14);
    v->addWidget(header);
    v->addLayout(grid);
    v->addStretch(1);
    // On a small screen the panel scrolls instead of widening the window.
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("ScrollBox1"));
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the panel grow with the window. Without it the scroll area would keep the panel at its
    // own size and leave empty space around it in a large window.
    scroll->setWidgetResizable(true);
    // Ownership of the panel passes to the scroll area here, and setCentralWidget gives the scroll
    // area to the window, so neither needs deleting by hand.
    scroll->setWidget(panel);
    setCentralWidget(scroll);
}

void TMain::buildStatusBar()
{
    StatusBar1 = statusBar();
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    panel0_ = new QLabel(StatusBar1);
    panel0_->setObjectName(QStringLiteral("StatusPanel0"));
    panel0_->setAlignment(Qt::AlignCenter);
    panel0_->setFixedWidth(700);
    panel1_ = new QLabel(StatusBar1);
    panel1_->setObjectName(QStringLiteral("StatusPanel1"));
    panel1_->setAlignment(Qt::AlignCenter);
    // Permanent widgets are not covered by the temporary messages of a QStatusBar. Panel 0 keeps
    // its fixed 700 pixels, and panel 1, with stretch 1, receives the remaining width.
    StatusBar1->addPermanentWidget(panel0_);
    StatusBar1->addPermanentWidget(panel1_, 1);
}

void TMain::buildPopup()
{
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    auto* n1 = new QAction(QStringLiteral("Выбрать бланк для печати"), PopupMenu1);
    n1->setObjectName(QStringLiteral("N1"));
    PopupMenu1->addAction(n1);
    // printChosenBlank is tested at each press and not when the menu is built, so a handler
    // assigned after the window was created is still used. Calling an empty std::function would
    // throw, hence the fallback to the message.
    connect(n1, &QAction::triggered, this, [] {
        ui::runGuarded([] {
            if (printChosenBlank)
                printChosenBlank(1);
            else
                notAvailable(QStringLiteral("Выбрать бланк для печати"));
        });
    });
}

// Searches all descendants of the window, so entries in nested submenus and in the popup menu are
// found as well. Returns null for an unknown name; FormShow relies on its names being present.
QAction* TMain::item(const QString& name) const { return findChild<QAction*>(name); }

QPushButton* TMain::button(const QString& name) const { return findChild<QPushButton*>(name); }

// Only panels 0 and 1 exist. Any other number is ignored here, and statusText answers it with an
// empty string.
void TMain::setStatusText(int panel, const QString& text)
{
    if (panel == 0)
        panel0_->setText(text);
    else if (panel == 1)
        panel1_->setText(text);
}

QString TMain::statusText(int panel) const
{
    return panel == 0 ? panel0_->text() : panel == 1 ? panel1_->text() : QString();
}

// Common route of menu items and buttons, so both behave alike for the same command. The result of
// runMainCommand is dropped: a name without an action passes silently.
void TMain::click(const QString& name)
{
    ui::runGuarded([&] { runMainCommand(name); });
}

// ---------------------------------------------------------------- events

void TMain::mandatory_fields()
{
    // The :: selects the free function that supplies the list; unqualified, the name would find
    // this method, which returns nothing to assign. Without a data module nothing is stored, and
    // FormShow tries again when it finds the list empty.
    if (DataModule1)
        DataModule1->requiredFields() = ::mandatory_fields();
}

// Runs inside the constructor, before any configuration is read, so it may use only what needs no
// database: the year comes from the system clock.
void TMain::FormCreate()
{
    Ngod->setText(yearCaption(QDate::currentDate().year()));
    mandatory_fields();
    Global.current_Full_name_raion.clear();
}

void TMain::FormShow()
{
    // Set before any work, so a later show event does not repeat the loading, even when this run
    // stops early. The database should therefore be connected before the window is first shown.
    shown_ = true;
    // Must come before the version caption and the title, which are both derived from Global.vers.
    Global.vers = kProgramVersion;
    Ngod->setText(BuildVersionCaption(Global.vers));
    // Without a connection the window keeps its default title, header and hidden entries, and the
    // program information window is not offered either.
    if (!DataModule1 || !DataModule1->IBDatabase_main.connected())
        return;
    if (DataModule1->requiredFields().empty())
        mandatory_fields();

    // The order matters: loadDepartment puts the kind of database into Global.tip_bd, and the
    // visibility tests, the tree and the header below all read it. An exception in one step leaves
    // the remaining steps of this block undone.
    ui::runGuarded([this] {
        loadNastr();
        const DepartmentRow dept = loadDepartment();
        // By kind of database: 2 shows only N13, 3 shows N51 and N35, 4 shows only N35, and 1
        // shows none of the three.
        item(QStringLiteral("N51"))->setVisible(Global.tip_bd == 3);
        item(QStringLiteral("N13"))->setVisible(Global.tip_bd == 2);
        item(QStringLiteral("N35"))->setVisible(Global.tip_bd == 3 || Global.tip_bd == 4);
        // Only the regional kinds have subordinate departments to choose from; for the others the
        // tree is not built here.
        if (Global.tip_bd == 3 || Global.tip_bd == 4)
            Create_tree();
        setWindowTitle(fullTitle(Global.vers, dept));

        // For a six-digit code such as 145012 the region is its 2nd and 3rd digits, "45", whose
        // name is then looked up. A code of another length gives an empty region, and the lookup
        // is skipped.
        const QString region = regionCodeOf(Global.id_raion);
        const QString regionText = region.isEmpty() ? QString() : regionName(region);
        // A missing region code and a code without a REGINA row both end in an empty text and
        // therefore in the bare program name, with no dangling dash.
        headerTitle_->setText(regionText.isEmpty() ? QStringLiteral("КЕСТОР")
                                                   : QStringLiteral("КЕСТОР — ") + regionText);
        // Kind 3 gets a fixed text for the whole region; every other kind, including 4, shows the
        // department's own full name.
        headerDept_->setText(Global.tip_bd == 3 ? QStringLiteral("УНД: База данных субъекта") : dept.fullName);
    });

    // Stands outside the block above, so the window is offered after the title and menu are
    // settled. The second test is needed because the function stays empty until its owner sets it,
    // and calling it empty would throw.
    if (aboutWindowWanted() && showAboutWindow)
        ui::runGuarded([] { showAboutWindow(); });
}

void TMain::FormActivate()
{
    // A question box opened by the check takes the activation away from this window, and closing
    // it gives it back, which leads here again while the first call is still running. activating_
    // stops that nested call from starting a second count. UpDateBQ ends the checks after a
    // successful count; a failed count leaves it set, so the next activation tries again.
    if (activating_ || !Global.UpDateBQ)
        return;
    activating_ = true;
    // repaint() draws at once, whereas update() would wait for the event loop, which the count
    // holds up. The user therefore sees a finished window while the query runs.
    repaint();
    runFirstActivationCheck();
    activating_ = false;
}

// Runs for each close event, before it is accepted. The lambda needs no capture because
// DataModule1 is a global.
void TMain::FormClose()
{
    if (DataModule1)
        ui::runGuarded([] { DataModule1->CloseConnections(); });
}

void TMain::Timer_regimTimer()
{
    if (DataModule1)
        DataModule1->clear_cuurent_inspek();
}

void TMain::showEvent(QShowEvent* e)
{
    QMainWindow::showEvent(e);
    // Show events also arrive when a minimised or hidden window comes back; shown_ restricts the
    // loading to the first one.
    if (!shown_)
        FormShow();
}

void TMain::changeEvent(QEvent* e)
{
    QMainWindow::changeEvent(e);
    // Qt sends ActivationChange both when the window gains activation and when it loses it. The
    // isActiveWindow() test lets only the gain through.
    if (e->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

void TMain::closeEvent(QCloseEvent* e)
{
    FormClose();
    // Accepted unconditionally, so closing cannot be refused here. A confirmation would have to
    // come before FormClose, since the connections are already closed at this point.
    e->accept();
}
