/*
 * Gathers what building, refreshing and emptying a portable copy need from the running program,
 * starts that work and tells the user how it went. Documents are read from the running database or
 * from a kept copy opened beside it, and written over a separate connection to the main database
 * that each accepted transfer opens anew. A build runs on a worker thread while a local event loop
 * keeps the screen alive, and a flag bars a second one meanwhile. The list of rows is shared
 * state: it is read from the chosen source, ticked by the user, handed to the transfer and then
 * read again.
 */
#include "service/portablewindow.h"

#include "platform/ui/messages.h"
#include "service/exchangemenu.h"
#include "service/portablechanges.h"
#include "shell/datamodule.h"
#include "shell/global.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QMessageBox>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include "platform/settings/paths.h"
#include <QStandardPaths>
#include <QSysInfo>
#include <QThread>

namespace portable {

namespace {
// The name goes into the build and refresh inputs and into samePath(), which compares database
// paths with its help.
QString hostName() { return QSysInfo::machineHostName(); }

} // namespace

// With any message implementation other than the real boxes the question goes to that
// implementation's own question(), so no modal box is opened here.
bool askNoByDefault(const QString& text)
{
    // The real boxes make "Да" the default; losing documents must take a deliberate "Да".
    if (!dynamic_cast<ui::QtMessages*>(&ui::messages()))
        return ui::messages().question(text);
    QMessageBox b(QMessageBox::Question, ui::kQuestionCaption, text, QMessageBox::Yes | QMessageBox::No,
                  QApplication::activeWindow());
    b.button(QMessageBox::Yes)->setText(QStringLiteral("Да"));
    b.button(QMessageBox::No)->setText(QStringLiteral("Нет"));
    b.setDefaultButton(QMessageBox::No);
    // Escape and closing the box count as "Нет", so nothing but an explicit "Да" returns true.
    b.setEscapeButton(QMessageBox::No);
    return b.exec() == QMessageBox::Yes;
}

namespace {

// Looks for gbak in two steps: FindToolExe() first, and when that throws, findTool() with the
// ExeFile folder beside the program. The exception never reaches the caller.
QString gbakPath()
{
    QString found;
    try {
        service::FindToolExe(exchange::toolFileName(QStringLiteral("gbak")), found);
    } catch (const std::exception&) {
        found = exchange::findTool(exchange::toolFileName(QStringLiteral("gbak")),
                                   {QCoreApplication::applicationDirPath() + QStringLiteral("/ExeFile")});
    }
    return found;
}
} // namespace

QString instructionText()
{
    // Edits must keep %1 in the text: arg() at the end puts the program folder there, and without
    // the marker the folder would not be shown.
    return QStringLiteral(
        "Мобильный инспектор (ВОРСЕЛ) - переносная копия программы КЕСТОР для работы на ноутбуке вне сети "
        "отдела.\n\n"
        "Что можно делать в мобильной версии: исправлять карточки объектов (ЭКНД), составлять акты проверок, "
        "предписания и протоколы об административных правонарушениях во время проверок, отмечать контроль "
        "исполнения предписаний. Составленные документы затем переносятся в основную базу отдела; вместе с "
        "документом переносятся исправления карточки его объекта, а с актом - результаты проверки, по которой он "
        "составлен, и контроль исполнения предписания, которое она проверяла. Подобъекты и другие страницы карточки, "
        "результаты проверок без акта, агитационная работа, письма, прикреплённые файлы и другие записи, сделанные "
        "в мобильной версии, в основную базу не переносятся: итоговое сообщение переноса называет их.\n\n"
        "Чего мобильная версия не делает: не заводит новые карточки объектов, новые распоряжения о проверках, "
        "комиссии, не привязывает к распоряжению другие карточки объектов. Всё это готовится заранее в основной "
        "базе, до формирования мобильной версии.\n\n"
        "Как сформировать: подключите ноутбук к сети отдела, откройте в основной программе меню \"Сервис\" - "
        "\"ВОРСЕЛ\" и нажмите \"Сформировать мобильную версию программы\". Программа, копии основной базы и базы "
        "бланков и файл настроек kestor.ini записываются в папку %1 (базы - в её папку BaseM), на рабочем столе "
        "появляется ярлык \"Мобильная версия КЕСТОР\". Мобильная версия запускается этим ярлыком. Повторное "
        "формирование заменяет обе базы мобильной версии; если в них есть то, что не перенесено в основную базу, "
        "программа предупредит об этом и сохранит старые базы рядом.\n\n"
        "Как перенести документы: подключите ноутбук к сети отдела, запустите мобильную версию, откройте "
        "\"Сервис\" - \"ВОРСЕЛ\", на вкладке \"Передача данных из мобильной в БД ОНД\" отметьте акты, предписания "
        "и протоколы и нажмите \"Перенести данные\". Документы получают в основной базе новые номера записей; "
        "документ, который не может быть перенесён, остаётся отмеченным в списке, причина указывается в итоговом "
        "сообщении. Основная база должна быть доступна по сети через сервер базы данных (путь вида "
        "\"компьютер:путь к базе\").\n\n"
        "Обновление мобильной базы заменяет её свежей копией основной базы: перед обновлением перенесите все "
        "документы, иначе они не попадут в новую базу, как и всё, что в основную базу не переносится (программа "
        "предупредит об этом и сохранит старую базу рядом; её документы переносятся на той же вкладке, если "
        "выбрать её в поле \"Документы из\"). База бланков при обновлении не меняется. "
        "Резервная копия основной базы записывается в папку с временными файлами. После обновления "
        "перезапустите программу.")
        // In the copy itself its own program folder; in the department's program where the build puts it.
        .arg(QDir::toNativeSeparators(MobileInspLogic::portableMode() ? paths::programDir()
                                                                       : Layout::standard().programFolder()));
}

// This is only the starting value of the field: startRefresh() maps whatever folder it is given
// once more.
QString defaultTempFolder() { return QDir::toNativeSeparators(mapIgnoringCase(QStringLiteral("C:\\Gpn\\temp"))); }

MobileInspLogic::MobileInspLogic(TDataModule1& dm, QObject* parent) : QObject(parent), dm_(dm)
{
    // No connection is opened here. mainBase_ and kept_ are connected later, by ConnectMainBase()
    // and setSource().
    desktopFolder = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
}

MobileInspLogic::~MobileInspLogic()
{
    for (db::Database* d : {&mainBase_, &kept_}) {
        // Each connection has its own try, so a failure to close the first does not keep the
        // second open, and no db::Error leaves the destructor, which would end the program.
        try {
            d->disconnect();
        } catch (const db::Error&) {
        }
    }
}

// The previous kept copy is closed and source_ cleared before anything else, so after any failure
// below sourceBase() already answers with the running database.
bool MobileInspLogic::setSource(const QString& keptCopy)
{
    try {
        kept_.disconnect();
    } catch (const db::Error&) {
    }
    source_.clear();
    if (keptCopy.isEmpty())
        return true;
    // Everything but the path is taken over from the running database's connection.
    db::ConnectParams p = dm_.IBDatabase_main.params();
    p.path = keptCopy;
    kept_.setParams(p);
    try {
        kept_.connect();
    } catch (const db::Error& e) {
        ui::messages().error(QStringLiteral("Не удалось открыть сохранённую мобильную базу ") +
                             QDir::toNativeSeparators(keptCopy) + QStringLiteral(": ") + ui::failureText(e));
        return false;
    }
    // Set only once the connection stands: a source_ that is not empty means kept_ was opened, and
    // sourceBase() relies on that.
    source_ = keptCopy;
    return true;
}

QStringList MobileInspLogic::keptSources() const { return keptCopies(dm_.IBDatabase_main.params().path); }

db::Database& MobileInspLogic::sourceBase() { return source_.isEmpty() ? dm_.IBDatabase_main : kept_; }

bool MobileInspLogic::portableMode() { return Global.tip_bd == kPortableKind; }

BuildInputs MobileInspLogic::buildInputs() const
{
    BuildInputs in;
    in.layout = layout;
    in.main = dm_.IBDatabase_main.params();
    in.docs = dm_.IBDatabase_blanc.params();
    in.idRaion = Global.id_raion;
    in.programFile = QCoreApplication::applicationFilePath();
    in.toolFolder = QCoreApplication::applicationDirPath() + QStringLiteral("/ExeFile");
    in.desktop = desktopFolder;
    in.host = hostName();
    // gbak is looked for only when one of the two databases is reached through a server; for two
    // plain file paths in.gbak stays as it was constructed.
    if (paths::isServerPath(in.main.path) || paths::isServerPath(in.docs.path))
        in.gbak = gbakPath();
    return in;
}

BuildResult MobileInspLogic::build()
{
    // A running build or refresh gives back a default result with no message; the caller sees the
    // same as when the user declines.
    if (busy())
        return {};
    BuildInputs in = buildInputs();
    if (QFileInfo::exists(in.layout.mainDatabase())) {
        // Marks, kept clashes or changes no transfer carries (or an unreadable
        // copy, or one that recorded nothing at its build, which may hold any)
        // keep both databases of the old copy.
        const QDateTime now = QDateTime::currentDateTime();
        // Both old databases get names made from the same moment, so the pair kept beside can be
        // recognised as belonging together.
        CopyToReplace old;
        old.main = in.main;
        old.main.path = in.layout.mainDatabase();
        old.keptMainAs = datedCopyName(old.main.path, now);
        if (QFileInfo::exists(in.layout.docsDatabase())) {
            old.docs = in.docs;
            old.docs->path = in.layout.docsDatabase();
            old.keptDocsAs = datedCopyName(old.docs->path, now);
        }
        old.office = in.main;
        const QString question = replaceCopyQuestion(old);
        // An empty question means nothing would be lost: the keep names stay unset and the build
        // goes on without asking. Declining returns before busy_ is set, so nothing has to be
        // undone.
        if (!question.isEmpty()) {
            if (!askNoByDefault(question))
                return {};
            in.keepOldMainAs = old.keptMainAs;
            in.keepOldDocsAs = old.keptDocsAs;
        }
    }
    busy_ = true;
    BuildResult result;
    // The worker uses in and result by reference. Both live on this stack frame, which is sound
    // only because build() does not return before the worker has ended.
    QThread* worker = QThread::create([this, &in, &result] {
        result = BuildMobileVersion(in, [this](const QString& step) {
            // The step is copied into the inner lambda because it runs later, on this object's
            // thread, when the worker's reference may be gone. The signal is therefore emitted on
            // the thread that owns this object.
            QMetaObject::invokeMethod(this, [this, step] { emit buildProgress(step); }, Qt::QueuedConnection);
        });
    });
    QEventLoop loop;
    // Connected before start(), so the signal cannot be missed. The loop belongs to this thread,
    // so quit() arrives as a queued event and still ends exec() when the worker finishes before
    // the loop is entered.
    connect(worker, &QThread::finished, &loop, &QEventLoop::quit);
    worker->start();
    loop.exec();
    // finished() is emitted while the thread is still winding up; deleting the QThread before
    // wait() returns could destroy a running thread.
    worker->wait();
    delete worker;
    busy_ = false;
    ui::messages().spravka(result.message);
    return result;
}

bool MobileInspLogic::startRefresh(const QString& mainPath, const QString& tempFolder)
{
    RefreshRun::Inputs in;
    in.mainPath = mainPath.trimmed();
    // The folder is mapped here and the main path is only trimmed, since it may name a server
    // rather than a local file.
    in.tempFolder = mapIgnoringCase(tempFolder);
    in.current = dm_.IBDatabase_main.params();
    in.idRaion = Global.id_raion;
    in.host = hostName();
    if (paths::isServerPath(in.mainPath))
        in.gbak = gbakPath();
    return refresh_.start(in);
}

void MobileInspLogic::refreshList()
{
    // Cleared before the read, so a failed read leaves an empty list instead of rows of an earlier
    // source. listChanged is emitted in both cases.
    rows_.clear();
    try {
        rows_ = readTransferList(sourceBase(), Global.id_raion, kind);
    } catch (const db::Error& e) {
        ui::messages().error(ui::failureText(e));
    }
    emit listChanged();
}

void MobileInspLogic::toggle(int row)
{
    // A row outside the list, such as -1, is ignored.
    if (row < 0 || row >= int(rows_.size()))
        return;
    rows_[size_t(row)].ticked = !rows_[size_t(row)].ticked;
}

// An earlier connection is dropped first, so a failure leaves mainBase_ unconnected rather than
// joined to the previous path; withLeftBehind() tests for that.
bool MobileInspLogic::ConnectMainBase(const QString& path)
{
    try {
        mainBase_.disconnect();
    } catch (const db::Error&) {
    }
    db::ConnectParams p = dm_.IBDatabase_main.params();
    p.path = path.trimmed();
    mainBase_.setParams(p);
    try {
        mainBase_.connect();
        return true;
    } catch (const db::Error&) {
        ui::messages().error(QStringLiteral("Не могу присоединится к главной базе: ") + p.path);
        return false;
    }
}

QString MobileInspLogic::withLeftBehind(const QString& summary)
{
    // What stays behind in the database the documents come from (and in the
    // copy's documents database when that is the running copy).
    std::optional<db::ConnectParams> docs;
    if (source_.isEmpty() && dm_.IBDatabase_blanc.connected())
        docs = dm_.IBDatabase_blanc.params();
    // Without a connection to the main database the summary is asked for with a null pointer, so
    // it can be given after a failed connect too.
    const QString left = leftBehindSummary(sourceBase().params(), docs, mainBase_.connected() ? &mainBase_ : nullptr);
    return left.isEmpty() ? summary : summary + QLatin1Char('\n') + left;
}

QString MobileInspLogic::transfer(const QString& mainPath)
{
    QString summary;
    // The copy's own database typed as the main one would take its documents into itself.
    const QString host = hostName();
    // Both comparisons are needed when a kept copy is the source: then the running database and
    // the source are two files, and neither may be the target. This exit leaves the list and its
    // ticks as they are.
    if (samePath(mainPath, dm_.IBDatabase_main.params().path, host) ||
        samePath(mainPath, sourceBase().params().path, host)) {
        ui::messages().error(kSamePathMessage);
        return kSamePathMessage;
    }
    if (!ConnectMainBase(mainPath)) {
        // A failed connection still ends in a summary, with zero counters and what stays behind in
        // the copy.
        summary = withLeftBehind(transferSummary(QString(), TransferCounters{}));
        ui::messages().spravka(summary);
    } else {
        const bool listed = !rows_.empty();
        if (!listed) {
            summary = withLeftBehind(QStringLiteral("Нет данных для передачи"));
            ui::messages().spravka(summary);
        }
        Transfer t(sourceBase(), mainBase_, Global.id_raion);
        // Run even with an empty list, because named() and report() can then still hold something
        // to tell.
        t.run(rows_);
        // With nothing listed a summary follows only to name what earlier transfers kept.
        if (listed || !t.named().isEmpty() || !t.report().isEmpty()) {
            // With nothing listed the part about what stays behind was already shown above, so the
            // second box leaves it out.
            summary = listed ? withLeftBehind(t.summary()) : t.summary();
            ui::messages().spravka(summary);
            // Called after the box has been closed, so the transfer learns of it only once the
            // user has had the summary on screen.
            t.summaryShown();
        }
    }
    refreshList();
    return summary;
}

} // namespace portable
