#include "platform/exchange/backup.h"

#include "platform/db/fbapi.h"
#include "platform/settings/databases.h"
#include "platform/settings/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <filesystem>

using namespace Firebird;

namespace exchange {

namespace {

using db::detail::Status;

// Runs one service action in this process's engine and hands its output over
// line by line until the service ends. Raises db::Error when it fails.
void runLocalService(const db::ConnectParams& p, const std::function<void(IXpbBuilder*, Status&)>& fill,
                     const LineSink& line)
{
    db::detail::call([&](Status& st) {
        IXpbBuilder* attach = db::detail::util()->getXpbBuilder(&st, IXpbBuilder::SPB_ATTACH, nullptr, 0);
        attach->insertString(&st, isc_spb_user_name, p.user.toUtf8().constData());
        attach->insertString(&st, isc_spb_password, p.password.toUtf8().constData());
        IProvider* prov = db::detail::master()->getDispatcher();
        IService* svc = nullptr;
        try {
            svc = prov->attachServiceManager(&st, "service_mgr", attach->getBufferLength(&st), attach->getBuffer(&st));
        } catch (...) {
            prov->release();
            attach->dispose();
            throw;
        }
        prov->release();
        attach->dispose();
        try {
            IXpbBuilder* start = db::detail::util()->getXpbBuilder(&st, IXpbBuilder::SPB_START, nullptr, 0);
            fill(start, st);
            svc->start(&st, start->getBufferLength(&st), start->getBuffer(&st));
            start->dispose();
            const unsigned char items[] = {isc_info_svc_line};
            std::vector<unsigned char> buf(16384);
            for (;;) {
                svc->query(&st, 0, nullptr, sizeof(items), items, unsigned(buf.size()), buf.data());
                const unsigned char* q = buf.data();
                if (*q != isc_info_svc_line)
                    break;
                ++q;
                const unsigned len = unsigned(q[0]) | (unsigned(q[1]) << 8);
                q += 2;
                if (len == 0) {
                    // An empty line ends the output only once the service has
                    // finished; a busy engine may simply have none ready yet.
                    if (q[0] == isc_info_data_not_ready) {
                        QThread::msleep(5);
                        continue;
                    }
                    break;
                }
                if (line)
                    line(QString::fromUtf8(reinterpret_cast<const char*>(q), int(len)));
            }
            svc->detach(&st);
        } catch (...) {
            svc->release();
            throw;
        }
    });
}

// Runs gbak with the password in its environment; hands over its output.
BackupOutcome runGbak(const QString& gbak, const QStringList& args, const db::ConnectParams& p, const LineSink& line)
{
    if (gbak.isEmpty() || !QFileInfo(gbak).isExecutable())
        return {false, QStringLiteral("Не найдена программа резервного копирования gbak")};
    QProcess proc;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ISC_USER"), p.user);
    env.insert(QStringLiteral("ISC_PASSWORD"), p.password);
    proc.setProcessEnvironment(env);
    proc.setProcessChannelMode(QProcess::MergedChannels);
    proc.start(gbak, args);
    if (!proc.waitForStarted(-1))
        return {false, QStringLiteral("Не удалось запустить ") + gbak + QStringLiteral(": ") + proc.errorString()};
    QString last;
    auto drain = [&] {
        while (proc.canReadLine()) {
            const QString l = QString::fromLocal8Bit(proc.readLine()).trimmed();
            if (l.isEmpty())
                continue;
            last = l;
            if (line)
                line(l);
        }
    };
    while (proc.state() != QProcess::NotRunning) {
        proc.waitForReadyRead(-1);
        drain();
    }
    proc.waitForFinished(-1);
    drain();
    const QString rest = QString::fromLocal8Bit(proc.readAll()).trimmed();
    if (!rest.isEmpty()) {
        last = rest;
        if (line)
            line(rest);
    }
    if (proc.exitStatus() == QProcess::NormalExit && proc.exitCode() == 0)
        return {true, {}};
    BackupOutcome out{false, QStringLiteral("gbak: код ") + QString::number(proc.exitCode()) +
                                 (last.isEmpty() ? QString() : QStringLiteral(", ") + last)};
    out.exitCode = proc.exitCode();
    out.commandLine = QDir::toNativeSeparators(gbak) + QLatin1Char(' ') + args.join(QLatin1Char(' '));
    return out;
}

} // namespace

QString partName(const QString& target)
{
    return target + QLatin1Char('.') + QString::number(QRandomGenerator::global()->generate(), 16) +
           QStringLiteral(".part");
}

bool replaceFile(const QString& from, const QString& to)
{
    std::error_code ec;
    std::filesystem::rename(std::filesystem::path(from.toStdU16String()), std::filesystem::path(to.toStdU16String()),
                            ec);
    return !ec;
}

QString localFileOf(const QString& databasePath)
{
    if (!paths::isServerPath(databasePath))
        return databasePath;
    // "host:path" or "host/port:path": the path on that computer, which may be this one.
    return databasePath.section(QLatin1Char(':'), 1);
}

bool sameFile(const QString& a, const QString& b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    std::error_code ec;
    const bool same =
        std::filesystem::equivalent(std::filesystem::path(a.toStdU16String()), std::filesystem::path(b.toStdU16String()), ec);
    return !ec && same;
}

bool samePath(const QString& a, const QString& b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    if (sameFile(a, b))
        return true;
    // Not both there yet: the paths as the file system would resolve them.
    std::error_code ec;
    const std::filesystem::path x = std::filesystem::weakly_canonical(std::filesystem::path(a.toStdU16String()), ec);
    if (ec)
        return false;
    const std::filesystem::path y = std::filesystem::weakly_canonical(std::filesystem::path(b.toStdU16String()), ec);
    if (ec)
        return false;
#ifdef Q_OS_WIN
    const Qt::CaseSensitivity cs = Qt::CaseInsensitive;
#else
    const Qt::CaseSensitivity cs = Qt::CaseSensitive;
#endif
    return QString::fromStdU16String(x.generic_u16string()).compare(QString::fromStdU16String(y.generic_u16string()), cs) ==
           0;
}

bool isDatabaseFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // The header page: its type (1), then at byte 16 the page size and the
    // structure's (ODS) version, the Firebird flag in its high bit.
    const QByteArray head = f.read(20);
    if (head.size() < 20 || head[0] != 1)
        return false;
    const auto word = [&](int at) { return unsigned(quint8(head[at])) | unsigned(quint8(head[at + 1])) << 8; };
    const unsigned pageSize = word(16), ods = word(18) & 0x7fffu;
    const bool sizeKnown = pageSize >= 1024 && pageSize <= 32768 && (pageSize & (pageSize - 1)) == 0;
    return sizeKnown && ods >= 8 && ods <= 13;
}

namespace {

// Whether the program reads its settings from the file a path names (there or
// not yet), or the file bears the name of one: another data root's (a portable
// copy's) settings are read by that copy.
bool isSettingsFile(const QString& path)
{
    for (const QString& settings : {paths::settingsFile(), paths::localIniFile(), paths::userSettingsFile()})
        if (samePath(path, settings))
            return true;
    // Letter case aside: a data root is carried between Windows and this
    // system, on drives that do not tell the cases apart.
    const auto settingsName = [](const QString& p) {
        const QString name = QFileInfo(p).fileName();
        for (const QString& settings : {paths::settingsFile(), paths::localIniFile()})
            if (name.compare(QFileInfo(settings).fileName(), Qt::CaseInsensitive) == 0)
                return true;
        return false;
    };
    // The name as given, and the name of the file a link leads to.
    const QString resolved = QFileInfo(path).canonicalFilePath();
    return settingsName(path) || (!resolved.isEmpty() && settingsName(resolved));
}

} // namespace

QString backupRefusal(const db::ConnectParams& source, const QString& target)
{
    if (paths::isServerPath(target))
        return QStringLiteral("Резервная копия записывается в файл на этом компьютере, а не по пути на сервере: «") +
               target.trimmed() +
               QStringLiteral("». Укажите файл на этом компьютере, без имени сервера и двоеточия перед путём.");
    if (samePath(target, localFileOf(source.path)))
        return QStringLiteral("Резервная копия не может быть записана поверх самой базы данных");
    // Nor over any other database the program works in.
    for (const QString& attached : db::attachedPaths())
        if (samePath(target, localFileOf(attached)))
            return QStringLiteral("Резервная копия не может быть записана поверх базы данных ") +
                   QDir::toNativeSeparators(localFileOf(attached)) + QStringLiteral(", с которой работает программа");
    // Nor over one the settings name, attached or not at the moment.
    for (const paths::NamedDatabase& named : paths::settingsDatabases(paths::settingsFile()))
        if (samePath(target, localFileOf(named.path)))
            return QStringLiteral("Резервная копия не может быть записана поверх базы данных ") +
                   QDir::toNativeSeparators(localFileOf(named.path)) + QStringLiteral(" (") + named.key +
                   QStringLiteral(" в настройках программы). Выберите другой файл.");
    // Nor over a file the program reads its settings from, here or in another data root.
    if (isSettingsFile(target))
        return QStringLiteral("Файл ") + QDir::toNativeSeparators(target) +
               QStringLiteral(" — файл настроек программы. Резервная копия не может быть записана поверх него, "
                              "выберите другой файл.");
    // Nor over any other database file (a classifier, another department's database).
    if (isDatabaseFile(target))
        return QStringLiteral("Файл ") + QDir::toNativeSeparators(target) +
               QStringLiteral(" — база данных. Резервная копия не может быть записана поверх неё, выберите другой "
                              "файл.");
    // The engine would only say in English that it cannot open the file.
    const QString folder = QFileInfo(target).absolutePath();
    if (!QFileInfo(folder).isDir())
        return QStringLiteral("Папка ") + QDir::toNativeSeparators(folder) +
               QStringLiteral(" не существует. Резервная копия не может быть записана в неё, выберите другую папку.");
    return {};
}

BackupOutcome backupDatabase(const db::ConnectParams& source, const QString& target, const QString& gbakPath,
                             const LineSink& line)
{
    if (const QString refused = backupRefusal(source, target); !refused.isEmpty())
        return {false, refused};
    const QString part = partName(target);
    BackupOutcome out;
    try {
        if (paths::isServerPath(source.path)) {
            out = runGbak(gbakPath, {QStringLiteral("-b"), QStringLiteral("-v"), source.path, part}, source, line);
        } else {
            runLocalService(
                source,
                [&](IXpbBuilder* b, Status& st) {
                    b->insertTag(&st, isc_action_svc_backup);
                    b->insertString(&st, isc_spb_dbname, source.path.toUtf8().constData());
                    b->insertString(&st, isc_spb_bkp_file, part.toUtf8().constData());
                    b->insertTag(&st, isc_spb_verbose);
                },
                line);
            out.ok = true;
        }
    } catch (const std::exception& e) {
        out = {false, QString::fromUtf8(e.what())};
    }
    if (out.ok && (!QFileInfo(part).isFile() || QFileInfo(part).size() == 0))
        out = {false, QStringLiteral("Файл резервной копии не создан")};
    if (out.ok && !replaceFile(part, target))
        out = {false, QStringLiteral("Не удалось записать ") + target};
    if (!out.ok)
        QFile::remove(part);
    return out;
}

BackupOutcome restoreDatabase(const QString& backupFile, const db::ConnectParams& target, const QString& gbakPath,
                              const LineSink& line, const RestoreOptions& options)
{
    try {
        if (paths::isServerPath(target.path)) {
            QStringList args{QStringLiteral("-c"), QStringLiteral("-v")};
            if (options.inactiveIndexes)
                args << QStringLiteral("-i");
            if (options.noValidity)
                args << QStringLiteral("-n");
            return runGbak(gbakPath, args << backupFile << target.path, target, line);
        }
        // A backup that ends early (cut, or not a backup past its first
        // records) ends the service without an error: only the closing line
        // of the verbose output tells a complete restore.
        bool finished = false;
        runLocalService(
            target,
            [&](IXpbBuilder* b, Status& st) {
                b->insertTag(&st, isc_action_svc_restore);
                b->insertString(&st, isc_spb_bkp_file, backupFile.toUtf8().constData());
                b->insertString(&st, isc_spb_dbname, target.path.toUtf8().constData());
                int flags = isc_spb_res_create;
                if (options.inactiveIndexes)
                    flags |= isc_spb_res_deactivate_idx;
                if (options.noValidity)
                    flags |= isc_spb_res_no_validity;
                b->insertInt(&st, isc_spb_options, flags);
                b->insertTag(&st, isc_spb_verbose);
            },
            [&](const QString& l) {
                if (l.contains(QLatin1String("finishing, closing, and going home")))
                    finished = true;
                if (line)
                    line(l);
            });
        if (!finished) {
            QFile::remove(target.path);
            return {false, QStringLiteral("Восстановление базы данных не завершено: копия неполна")};
        }
    } catch (const std::exception& e) {
        QFile::remove(target.path);
        return {false, QString::fromUtf8(e.what())};
    }
    if (!QFileInfo(target.path).isFile())
        return {false, QStringLiteral("База данных не восстановлена")};
    return {true, {}};
}

QString toolFileName(const QString& stem)
{
#ifdef Q_OS_WIN
    return stem + QStringLiteral(".exe");
#else
    return stem;
#endif
}

QString findTool(const QString& fileName, const QStringList& folders)
{
    QStringList dirs = folders;
    const QString path = qEnvironmentVariable("PATH");
    dirs += path.split(QDir::listSeparator(), Qt::SkipEmptyParts);
    for (const QString& d : dirs) {
        if (d.isEmpty())
            continue;
        const QFileInfo f(QDir(d).filePath(fileName));
        if (f.exists() && f.isFile())
            return f.absoluteFilePath();
    }
    return {};
}

} // namespace exchange
