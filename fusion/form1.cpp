/*
 * Builds the tabbed window and keeps it in step with the FusionLogic it owns. Clicks and typed
 * values go out to the logic through the connections made in build(). The logic answers with two
 * signals: changed redraws the run's figures and the settings, logChanged refills the list of past
 * runs. The constructor only assembles the widgets; FormCreate() starts the logic and has to
 * succeed before the window is used. Closing the window also goes through the logic, which refuses
 * it while a run works.
 */
#include "fusion/form1.h"

#include "fusion/run.h"
#include "platform/settings/paths.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextBrowser>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace fusion {

TForm1::TForm1(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("fusion") + kFusionVersion);
    resize(900, 640);
    // build() goes first because refresh() and refreshLog() use the widget pointers without
    // testing them, and these are null until it has run.
    build();
    connect(&logic_, &FusionLogic::changed, this, &TForm1::refresh);
    connect(&logic_, &FusionLogic::logChanged, this, &TForm1::refreshLog);
}

// Makes the label of one figure, with an object name to find it by and text the user can select
// and copy. Its parent is the window at first; the layout that takes the label moves it into its
// own group box.
QLabel* TForm1::value(const char* name)
{
    auto* l = new QLabel(this);
    l->setObjectName(QString::fromLatin1(name));
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

// Assembles the tabs in the order they appear and binds the widgets to the logic once the widgets
// on both ends exist. A widget made here without a parent gets one when a layout or the tab widget
// takes it, and that parent then deletes it; one that is added to neither would not appear in the
// window or be freed with it.
void TForm1::build()
{
    auto* outer = new QVBoxLayout(this);
    tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("PageControl1"));
    tabs->setTabPosition(QTabWidget::West);
    outer->addWidget(tabs);

    // ---- "Окно слияния"
    auto* merge = new QWidget;
    auto* ml = new QVBoxLayout(merge);
    auto* info = new QGroupBox(QStringLiteral("Информация по загрузке"));
    auto* fl = new QFormLayout(info);
    status_ = value("LabelStatus");
    spinner_ = value("LabelSpinner");
    // The signs that tick() shows differ in width ("/" against "--"), so the label keeps room for
    // the widest and does not jitter ten times a second.
    spinner_->setMinimumWidth(24);
    auto* statusRow = new QHBoxLayout;
    // The minimum width keeps the spinner in its place when the status changes between a short and
    // a longer text.
    status_->setMinimumWidth(220);
    statusRow->addWidget(status_);
    statusRow->addWidget(spinner_);
    statusRow->addStretch(1);
    fl->addRow(QStringLiteral("Статус"), statusRow);
    fl->addRow(QStringLiteral("Обработано файлов"), files_ = value("LabelFiles"));
    fl->addRow(QStringLiteral("Ошибок в процессе обработки"), errors_ = value("LabelErrors"));
    fl->addRow(QStringLiteral("из них вторичного ключа"), fk_ = value("LabelFk"));
    fl->addRow(QStringLiteral("из них критических"), critical_ = value("LabelCritical"));
    fl->addRow(QStringLiteral(" Обработано записей"), processed_ = value("LabelProcessed"));
    fl->addRow(QStringLiteral("Добавлено записей"), inserted_ = value("LabelInserted"));
    fl->addRow(QStringLiteral("Обновлено записей"), updated_ = value("LabelUpdated"));
    fl->addRow(QStringLiteral("Удалено записей"), deleted_ = value("LabelDeleted"));
    auto* current = new QGroupBox(QStringLiteral("Текущая операция"));
    auto* cl = new QFormLayout(current);
    cl->addRow(QStringLiteral("Обрабатывается"), operation_ = value("LabelOperation"));
    cl->addRow(QStringLiteral("Обрабатывается таблица"), table_ = value("LabelTable"));
    auto* top = new QHBoxLayout;
    top->addWidget(info, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(current);
    run_ = new QPushButton(QStringLiteral("Выполнить слияние"));
    run_->setObjectName(QStringLiteral("Button1"));
    run_->setMinimumHeight(40);
    right->addWidget(run_);
    gauge_ = new QProgressBar;
    gauge_->setObjectName(QStringLiteral("Gauge1"));
    // Hidden until a run starts: startRun() sets gaugeShown and refresh() then shows the bar.
    gauge_->setVisible(false);
    right->addWidget(gauge_);
    right->addStretch();
    top->addLayout(right, 1);
    ml->addLayout(top);
    auto* logBox = new QGroupBox(QStringLiteral("Лог файл"));
    auto* ll = new QVBoxLayout(logBox);
    log_ = new QListWidget;
    log_->setObjectName(QStringLiteral("ListBox1"));
    ll->addWidget(log_);
    ml->addWidget(logBox, 1);
    tabs->addTab(merge, QStringLiteral("Окно слияния"));

    // ---- "Настройки модуля"
    auto* setup = new QWidget;
    auto* sl = new QVBoxLayout(setup);
    settingsGroup_ = new QGroupBox(QStringLiteral("Меню настроек"));
    settingsGroup_->setObjectName(QStringLiteral("GroupBoxSettings"));
    auto* gl = new QFormLayout(settingsGroup_);
    // Makes one row of a path setting: the edit field and its "..." button. The field is stored
    // through the reference into the member pointer passed in, and the row and the button are
    // returned because the form needs the first at once and the bindings at the end of build()
    // need the second.
    auto pathRow = [&](QLineEdit*& edit, const char* editName, const char* buttonName) {
        auto* row = new QHBoxLayout;
        edit = new QLineEdit;
        edit->setObjectName(QString::fromLatin1(editName));
        edit->setMinimumWidth(420);
        auto* b = new QToolButton;
        b->setObjectName(QString::fromLatin1(buttonName));
        b->setText(QStringLiteral("..."));
        row->addWidget(edit, 1);
        row->addWidget(b);
        return std::pair{row, b};
    };
    auto [bdRow, bdButton] = pathRow(pathBd_, "DBEdit1", "SpeedButton1");
    gl->addRow(QStringLiteral("Укажите путь к общей базе данных"), bdRow);
    auto [arRow, arButton] = pathRow(pathArchive_, "DBEdit2", "SpeedButton2");
    gl->addRow(QStringLiteral("Укажите путь к папке с архивами"), arRow);
    days_ = new QLineEdit;
    days_->setObjectName(QStringLiteral("DBEdit3"));
    // The validator lets the field be empty while it is edited. Clearing it sends "", toInt()
    // makes that 0, setDays(0) stores it, and refresh() then writes "0" into the field. So an
    // emptied field means 0, which takes the statistics of every day.
    days_->setValidator(new QIntValidator(0, 100000, days_));
    days_->setMaximumWidth(80);
    gl->addRow(QStringLiteral("Количество дней для слияния"), days_);
    oneBackup_ = new QCheckBox(QStringLiteral("Да"));
    oneBackup_->setObjectName(QStringLiteral("DBCheckBox1"));
    gl->addRow(QStringLiteral("Максимум одно резервное сохранение за сутки"), oneBackup_);
    // This choice goes straight into logic_.synchronisation and not through store(), so it is not
    // written to the settings base, and refresh() does not set the box either.
    sync_ = new QCheckBox(QStringLiteral("Да"));
    sync_->setObjectName(QStringLiteral("CheckBox1"));
    gl->addRow(QStringLiteral("Режим синхронизации данных"), sync_);
    sl->addWidget(settingsGroup_);
    sl->addStretch();
    tabs->addTab(setup, QStringLiteral("Настройки модуля"));

    // ---- "Результаты объединения"
    auto* results = new QWidget;
    auto* rl = new QVBoxLayout(results);
    auto* past = new QGroupBox(QStringLiteral("Информация о прошлых загрузках"));
    auto* pl = new QHBoxLayout(past);
    grid_ = new QTableWidget(0, 1);
    grid_->setObjectName(QStringLiteral("DBGrid1"));
    grid_->setHorizontalHeaderLabels({QStringLiteral("Дата соединения")});
    grid_->horizontalHeader()->setStretchLastSection(true);
    grid_->verticalHeader()->setVisible(false);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    // One selected row at a time, because the row number itself is what showSelectedLog(),
    // deleteLog() and saveLog() use as the index into logRows().
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setMaximumWidth(220);
    // The wheel over the list moves to the previous or next run.
    grid_->viewport()->installEventFilter(this);
    pl->addWidget(grid_);
    auto* memoBox = new QVBoxLayout;
    memoBox->addWidget(new QLabel(QStringLiteral("Лог")));
    memo_ = new QPlainTextEdit;
    memo_->setObjectName(QStringLiteral("DBMemo1"));
    memo_->setReadOnly(true);
    memoBox->addWidget(memo_, 1);
    auto* buttons = new QHBoxLayout;
    auto* del = new QPushButton(QStringLiteral("Удалить"));
    del->setObjectName(QStringLiteral("BitBtn3"));
    auto* save = new QPushButton(QStringLiteral("Сохранить"));
    save->setObjectName(QStringLiteral("BitBtn4"));
    buttons->addStretch();
    buttons->addWidget(del);
    buttons->addWidget(save);
    memoBox->addLayout(buttons);
    pl->addLayout(memoBox, 1);
    rl->addWidget(past, 1);
    // The merge journal of a department: what the runs took as its newest archive.
    auto* journal = new QGroupBox(QStringLiteral("Журнал слияний подразделения"));
    journal->setObjectName(QStringLiteral("JournalBox"));
    auto* jl = new QVBoxLayout(journal);
    auto* jtop = new QHBoxLayout;
    jtop->addWidget(new QLabel(QStringLiteral("Код подразделения")));
    auto* dept = new QLineEdit;
    dept->setObjectName(QStringLiteral("JournalDept"));
    // Nine digits at most, so the later toInt() cannot overflow an int. An empty field still
    // passes as text being edited and becomes department 0, for which clearJournal() returns
    // before it connects.
    dept->setValidator(new QIntValidator(1, 999999999, dept));
    dept->setMaximumWidth(120);
    jtop->addWidget(dept);
    auto* show = new QPushButton(QStringLiteral("Показать"));
    show->setObjectName(QStringLiteral("JournalShow"));
    jtop->addWidget(show);
    jtop->addStretch();
    auto* clear = new QPushButton(QStringLiteral("Удалить записи подразделения"));
    clear->setObjectName(QStringLiteral("JournalClear"));
    jtop->addWidget(clear);
    jl->addLayout(jtop);
    journal_ = new QTableWidget(0, 3);
    journal_->setObjectName(QStringLiteral("JournalGrid"));
    journal_->setHorizontalHeaderLabels(
        {QStringLiteral("Время выгрузки"), QStringLiteral("Архив"), QStringLiteral("Принят")});
    journal_->horizontalHeader()->setStretchLastSection(true);
    journal_->verticalHeader()->setVisible(false);
    journal_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    jl->addWidget(journal_);
    rl->addWidget(journal);
    tabs->addTab(results, QStringLiteral("Результаты объединения"));
    // Reads the department's journal afresh at each call, over a connection that logic_.journal()
    // opens for it. The lambda holds dept by value, because the connections below call it long
    // after build() has returned and its local pointer is gone.
    auto showJournal = [this, dept] {
        const std::vector<JournalEntry> rows = logic_.journal(dept->text().toInt());
        // Setting the row count drops the surplus rows of a longer list shown before; in the rows
        // that stay, setItem() deletes the old item and takes ownership of the new one.
        journal_->setRowCount(int(rows.size()));
        const QString format = QStringLiteral("dd.MM.yyyy HH:mm:ss");
        for (int i = 0; i < int(rows.size()); ++i) {
            const JournalEntry& e = rows[size_t(i)];
            journal_->setItem(i, 0, new QTableWidgetItem(e.exported.toString(format)));
            journal_->setItem(i, 1, new QTableWidgetItem(e.fileName));
            journal_->setItem(i, 2, new QTableWidgetItem(e.merged.toString(format)));
        }
    };
    connect(show, &QPushButton::clicked, this, showJournal);
    // The list is read again whatever clearJournal() returned, so after a cancelled or refused
    // deletion it also shows what the journal holds for the department now typed in the field.
    connect(clear, &QPushButton::clicked, this, [this, dept, showJournal] {
        logic_.clearJournal(dept->text().toInt());
        showJournal();
    });

    // ---- "Инструкция"
    instruction_ = new QTextBrowser;
    instruction_->setObjectName(QStringLiteral("RichEdit1"));
    // The text is fixed, so it is set once here and refresh() leaves this tab alone.
    instruction_->setHtml(instructionText());
    tabs->addTab(instruction_, QStringLiteral("Инструкция"));

    // ---- bindings
    connect(run_, &QPushButton::clicked, &logic_, &FusionLogic::startRun);
    connect(bdButton, &QToolButton::clicked, &logic_, &FusionLogic::chooseCommonDatabase);
    connect(arButton, &QToolButton::clicked, &logic_, &FusionLogic::chooseArchiveFolder);
    // The fields are bound by textEdited, which Qt emits for the user's typing but not for
    // setText(). With textChanged each value that refresh() writes into a field would come back as
    // an edit, be stored and raise changed again. Each keystroke therefore reaches the logic and
    // is stored at once, without a separate save button.
    connect(pathBd_, &QLineEdit::textEdited, &logic_, &FusionLogic::setCommonDatabase);
    connect(pathArchive_, &QLineEdit::textEdited, &logic_, [this](const QString& t) {
        logic_.setArchiveFolder(t);
    });
    connect(days_, &QLineEdit::textEdited, &logic_, [this](const QString& t) { logic_.setDays(t.toInt()); });
    // Unlike textEdited, toggled is emitted for changes made by code too, which is why refresh()
    // blocks the box's signals before it sets it.
    connect(oneBackup_, &QCheckBox::toggled, &logic_, &FusionLogic::setOneBackup);
    connect(sync_, &QCheckBox::toggled, &logic_, [this](bool on) { logic_.synchronisation = on; });
    // The signal covers a click, the arrow keys and the wheel handled in eventFilter(), so the log
    // on the right follows the list however the row was changed.
    connect(grid_, &QTableWidget::currentCellChanged, this, [this] { showSelectedLog(); });
    // With no row selected currentRow() is -1; deleteLog() and saveLog() both check the range and
    // return without asking or writing anything.
    connect(del, &QPushButton::clicked, this, [this] { logic_.deleteLog(grid_->currentRow()); });
    connect(save, &QPushButton::clicked, this, [this] { logic_.saveLog(grid_->currentRow()); });
}

// Run once after construction. False means that the settings base could not be opened, which
// start() has already told the user.
bool TForm1::FormCreate()
{
    if (!logic_.start())
        return false;
    tabs->setCurrentIndex(0);
    // start() reports a failed read of the settings or of the log and still returns true, and in
    // that case logChanged may not have been emitted. The two calls here fill the window in either
    // case.
    refresh();
    refreshLog();
    return true;
}

// Copies the logic's display and settings into the widgets. During a run it is called at each
// spinner tick, ten times a second, besides each progress report, so the log, the edit fields and
// their cursors are touched only where something differs.
void TForm1::refresh()
{
    const Display& d = logic_.display();
    status_->setText(d.status);
    QPalette p = status_->palette();
    // Dark green while a run works, navy once one has finished (run state 2), and the window's own
    // text colour before the first. The colour is taken from the window's palette and not from the
    // label's, which still holds the colour set last time.
    p.setColor(QPalette::WindowText, d.running ? QColor(Qt::darkGreen) : (logic_.runState() == 2 ? QColor(0, 0, 128) : palette().color(QPalette::WindowText)));
    status_->setPalette(p);
    spinner_->setText(d.spinner);
    files_->setText(d.files);
    errors_->setText(d.errors);
    fk_->setText(d.fkErrors);
    critical_->setText(d.critical);
    processed_->setText(d.processed);
    inserted_->setText(d.inserted);
    updated_->setText(d.updated);
    deleted_->setText(d.deleted);
    operation_->setText(d.operation);
    table_->setText(d.table);
    gauge_->setVisible(d.gaugeShown);
    // The maximum has to be set before the value, because QProgressBar ignores a value outside its
    // range. With the maximum still at 1 from the start of a run, a value of 3 out of 7 files
    // would be dropped.
    gauge_->setMaximum(d.gaugeMax);
    gauge_->setValue(d.gaugeValue);
    // The list is filled again only when its number of lines differs from the log's. Ticks that
    // bring no new line leave the user's scroll position and selection alone; a new line scrolls
    // the list to its end.
    if (log_->count() != d.log.size()) {
        log_->clear();
        log_->addItems(d.log);
        log_->scrollToBottom();
    }
    run_->setEnabled(!d.running);
    // startRun() has copied the settings for the run, so a change made now could not reach it; the
    // group stays locked until the run is over.
    settingsGroup_->setEnabled(!d.running);
    const Settings& s = logic_.settings();
    // Writes only a different text, because setText() moves the cursor to the end and drops the
    // undo history even when the text is the same.
    auto setText = [](QLineEdit* e, const QString& t) {
        if (e->text() != t)
            e->setText(t);
    };
    // The paths as they are on this machine (the stored ones may be written the Windows way, "C:\\GPN\\..."); a
    // path being typed stays as typed.
    auto setPath = [&](QLineEdit* e, const QString& stored) {
        // Both sides are compared in their mapped form, so two spellings of one path count as
        // equal and the field is not rewritten under the user's hands. The second test still
        // updates the field when just one of the two is empty, whatever the mapping makes of an
        // empty path.
        if (paths::mapPath(e->text()) != paths::mapPath(stored) || e->text().isEmpty() != stored.isEmpty())
            e->setText(paths::mapPath(stored));
    };
    setPath(pathBd_, s.PATHBD);
    setPath(pathArchive_, s.PATHARCHIV);
    setText(days_, QString::number(s.KOL_D));
    // Without the blocker, a tick set here from the loaded settings would emit toggled, and
    // setOneBackup() would store the same settings again and raise another changed from inside
    // this one.
    const QSignalBlocker block(oneBackup_);
    oneBackup_->setChecked(s.ONE_BACKUP);
}

// Fills the list of past runs so that grid row i is logRows()[i]; the other methods rely on that
// match, and the grid is therefore not to be sorted or filtered on its own.
void TForm1::refreshLog()
{
    const auto& rows = logic_.logRows();
    // Changing the row count and the current cell would emit currentCellChanged in the middle of
    // the refill. The signals are held back and the log is shown once, at the end.
    const QSignalBlocker block(grid_);
    grid_->setRowCount(int(rows.size()));
    for (size_t i = 0; i < rows.size(); ++i)
        grid_->setItem(int(i), 0, new QTableWidgetItem(rows[i].dt.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"))));
    // The first row becomes current after each refill, also after a deletion further down. With no
    // rows the current row is -1 and showSelectedLog() empties the text.
    if (!rows.empty())
        grid_->setCurrentCell(0, 0);
    showSelectedLog();
}

// Shows the log of the current row, or nothing when no row is current or its number lies beyond
// the rows held.
void TForm1::showSelectedLog()
{
    const int r = grid_->currentRow();
    const auto& rows = logic_.logRows();
    memo_->setPlainText(r >= 0 && size_t(r) < rows.size() ? rows[size_t(r)].log : QString());
}

// Turns the wheel over the list of runs into a move of one row. Returning true consumes the event,
// so the table does not scroll by itself as well; other events go on to QWidget.
bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    if (grid_ && watched == grid_->viewport() && event->type() == QEvent::Wheel) {
        const int dy = static_cast<QWheelEvent*>(event)->angleDelta().y();
        // Wheel up gives a positive dy and the previous row, wheel down the next; a purely
        // sideways turn has dy 0 and changes nothing. From row 2 a dy of 120 leads to row 1, while
        // from row 0 it gives -1, which the range check below discards.
        const int row = grid_->currentRow() + (dy > 0 ? -1 : dy < 0 ? 1 : 0);
        if (row >= 0 && row < grid_->rowCount() && row != grid_->currentRow())
            grid_->setCurrentCell(row, 0);
        grid_->viewport()->update();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// During a run mayClose() answers false, after asking whether to stop it. The window then stays
// open, and the user closes it again once the run has ended.
void TForm1::closeEvent(QCloseEvent* e)
{
    if (logic_.mayClose())
        e->accept();
    else
        e->ignore();
}

// Puts the instruction together as HTML, piece by piece. It names the window's captions and
// describes what FusionLogic does in words of its own, so a changed caption, file name or rule has
// to be changed here as well.
QString instructionText()
{
    // Templates for a heading and for bold text. Each is filled by a single arg(), so a percent
    // sign inside the inserted text is not taken for another place to fill.
    const QString h = QStringLiteral("<p style=\"color:#800000\"><b>%1</b></p>");
    const QString b = QStringLiteral("<b>%1</b>");
    QString t;
    t += QStringLiteral("<p align=\"center\"><b>Инструкция по работе с модулем слияния баз данных fusion</b></p>");
    t += h.arg(QStringLiteral("Общая информация."));
    t += QStringLiteral(
        "<p>Модуль fusion предназначен для объединения данных различных подразделений в одну базу данных района или "
        "региона. Он не предназначен для объединения данных нескольких компьютеров одного подразделения.</p>"
        "<p>Подразделения присылают архивы выгрузки (меню КЕСТОР «Экспорт данных в УНД»). Модуль принимает архивы "
        "*.zip и *.rar, разбирает их, переносит данные в общую базу и раскладывает обработанные архивы по папкам. "
        "Настройки модуля и журнал прошлых запусков хранятся в его собственной базе данных base_merg.gdb; путь к ней "
        "задаётся ключом PathMerg раздела [Path] файла kestor.ini, по умолчанию это папка Base программы.</p>");
    t += h.arg(QStringLiteral("Настройка и первый запуск."));
    t += QStringLiteral("<p>Перед первым запуском заполните вкладку «Настройки модуля», затем положите присланные архивы "
                        "в папку с архивами и нажмите кнопку «Выполнить слияние».</p>");
    t += h.arg(QStringLiteral("Меню окно слияния."));
    // This piece ends by opening the list; the loop below adds one item for each figure, and the
    // closing tag follows after the loop.
    t += QStringLiteral("<p>") + b.arg(QStringLiteral("Кнопка \"Выполнить слияние\"")) +
         QStringLiteral(" — проверяет папку с архивами, делает резервную копию общей базы, открывает новый день "
                        "статистики и переносит архивы, каждый подразделения от старого к новому.</p><ul>");
    // The pairs are plain char strings with Cyrillic text, hence fromUtf8() below; fromLatin1(),
    // used elsewhere for object names, would garble them.
    for (const auto& [name, text] : std::initializer_list<std::pair<const char*, const char*>>{
             {"Статус", "что модуль делает сейчас;"},
             {"Обработано файлов", "сколько архивов обработано из найденных;"},
             {"Ошибок в процессе обработки", "сколько записей или архивов не удалось перенести;"},
             {"Из них вторичного ключа", "отказы по внешнему ключу / сколько из них устранено повторной попыткой;"},
             {"Из них критических", "ошибки фиксации, резервного сохранения и потери соединения;"},
             {"Обработано записей", "сколько записей сверено с общей базой;"},
             {"Добавлено записей", "новые записи;"},
             {"Удалено записей", "записи, удалённые по распоряжениям подразделений;"},
             {"Текущая операция ", "обрабатываемый архив и таблица."}})
        t += QStringLiteral("<li>") + b.arg(QString::fromUtf8(name)) + QStringLiteral(" — ") + QString::fromUtf8(text) +
             QStringLiteral("</li>");
    t += QStringLiteral("</ul>");
    t += h.arg(QStringLiteral("Меню настроек модуля."));
    t += QStringLiteral("<ul><li>") + b.arg(QStringLiteral("Укажите  путь к общей базе данных")) +
         QStringLiteral(" — база, в которую переносятся данные; обычно она на сервере (сервер:путь).</li><li>") +
         b.arg(QStringLiteral("Укажите путь к папке с архивами")) +
         QStringLiteral(" — куда кладутся присланные архивы.</li><li>") + b.arg(QStringLiteral("Количество дней для слияния.")) +
         QStringLiteral(" Число дней статистики для архивов баз целиком; должно перекрывать промежуток между отправками "
                        "с запасом; 0 — все данные. Архивы выгрузки всегда несут 40 дней.</li><li>") +
         b.arg(QStringLiteral("Максимум одно резервное сохранение за сутки")) +
         QStringLiteral(" — при повторных запусках за день копия общей базы не делается снова.</li><li>") +
         b.arg(QStringLiteral("Режим синхронизации данных.")) +
         QStringLiteral(" Удаляет из общей базы записи, которых у подразделения больше нет; рекомендуется раз в два "
                        "месяца.</li></ul>");
    t += h.arg(QStringLiteral("Результаты объединения."));
    t += QStringLiteral("<p>Список прошлых запусков по дате соединения; справа журнал выбранного запуска.</p>");
    t += h.arg(QStringLiteral("Информация о логе."));
    // The N in the file name is the log row's uni, as saveLog() forms it: a row with uni 12 is
    // written to лог_12.txt.
    t += QStringLiteral("<p>В начале журнала — список присланных файлов: по каждому I — добавлено, U — обновлено, "
                        "D — удалено, ER — ошибок, FK — ошибок вторичного ключа, M_ERR — критических ошибок; затем "
                        "итоги запуска, итоги по таблицам и строки удалений.</p><p>") +
         b.arg(QStringLiteral("Кнопка \"Сохранить\"")) +
         QStringLiteral(" — записывает журнал в файл лог_N.txt в папке архивов и открывает его. ") +
         b.arg(QStringLiteral("Кнопка \"Удалить\"")) + QStringLiteral(" — удаляет запись журнала.</p>");
    t += h.arg(QStringLiteral("Дополнительная информация."));
    // This promise rests on mayClose(): closing the window during a run sets the run's stop flag
    // after a question, and does not break the run off.
    t += QStringLiteral("<p>Чтобы остановить работу, закройте окно: модуль закончит текущий архив и остановится. "
                        "Обработанные архивы и резервная копия дня лежат в папке с датой запуска внутри папки архивов; "
                        "архивы, которые нельзя принять, — в её подпапке Bugs с причиной в журнале. Архивы, оставшиеся "
                        "в папке архивов, не были перенесены и будут взяты при следующем запуске.</p>");
    return t;
}

} // namespace fusion
