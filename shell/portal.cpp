/*
 * Carries out three kinds of main window command: signing in to a web portal, opening documents,
 * and starting an external program. For the sign-in, BitBtn20Click reads the address from the
 * database, checks the user's rights, posts the department and password, and opens the browser
 * with the token interpretReply finds in the answer. The other two look for a file first and
 * report in a message when it cannot be opened or started. registerPortalActions binds the
 * commands to opener names and has to run before those names can be used.
 */
#include "shell/portal.h"

#include "platform/db/statement.h"
#include "platform/office/desktop.h"
#include "platform/settings/paths.h"
#include "platform/ui/messages.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "shell/login.h"
#include "shell/mainlogic.h"
#include "shell/routines.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProcess>
#include <QTimer>

namespace portal {

namespace {

// Milliseconds, shared by setReplyTimeout and postLogin.
int& replyTimeout()
{
    static int ms = 30000;
    return ms;
}

struct Manual {
    const char* item;
    const char* file;
    const char* title; // the menu item's caption
    bool shipped;      // every data root carries it
};
// The first is the program's own user manual (schema::kUserManual); the
// others are the inspectorate's documents, which the program does not bring.
const Manual kManuals[] = {
    {"N14021", "Описание/Новое КЕСТОР14.02.docx", "Новое в версии 14.02", true},
    {"N13101", "Описание/Новое КЕСТОР13.5-10.doc", "Новое в версии 13.10", false},
    {"N94", "Инструкции/РО КЕСТОР V2013_08_p.doc", "Руководство оператора", false},
    {"N39", "Инструкции/RO АИС Ордемар_V2013_9V.doc", "Руководство оператора АИС Ордемар", false},
    {"N40", "Инструкции/РП ТЕЛМАР V2013.doc", "Руководство пользователя \"ТЕЛМАР\"", false},
};

const Manual* manualOf(const QString& relative)
{
    // Only the argument is normalised, so the paths in kManuals must themselves be written with
    // forward slashes and without redundant parts.
    const QString wanted = QDir::cleanPath(QDir::fromNativeSeparators(relative));
    for (const Manual& m : kManuals)
        if (QString::fromUtf8(m.file) == wanted)
            return &m;
    return nullptr;
}

} // namespace

QString scriptAddress(const QString& pathAis)
{
    QString s = pathAis;
    // Addresses ending in "ais" and "ais/" both lead to "ais/fromvexo.php".
    if (!s.endsWith(QLatin1Char('/')))
        s += QLatin1Char('/');
    return s + QStringLiteral("fromvexo.php");
}

QByteArray loginBody(int department, const QString& password)
{
    // Encoding keeps a & or = inside the password from splitting the form: "a&b" is sent as
    // "a%26b".
    return "idr=" + QUrl::toPercentEncoding(QString::number(department)) + "&pwd=" + QUrl::toPercentEncoding(password);
}

ReplyMeaning interpretReply(const QString& reply)
{
    ReplyMeaning m;
    // postLogin returns an empty body for a timeout and for a network error alike, so both end in
    // this text.
    if (reply.isEmpty()) {
        m.text = kNoReply;
        return m;
    }
    // Tested before the token: an error reply also contains VEXO once in upper case, and one of 26
    // characters would otherwise pass as a token.
    if (reply.contains(QLatin1String("error_vexo"))) {
        QString reason = QStringLiteral("код ошибки не распознан");
        const std::pair<const char*, const char*> reasons[] = {
            {"error_vexo_1", "запись не добавлена(строка не сформирована)"},
            {"error_vexo_2", "не верная передача параметров"},
            {"error_vexo_3", "пользователь не найден"},
            {"error_vexo_4", "время истекло"},
        };
        // The search does not stop at a match, so of several codes in one reply the last in the
        // table gives the reason.
        for (const auto& [code, text] : reasons)
            if (reply.contains(QLatin1String(code)))
                reason = QString::fromUtf8(text);
        m.text = QStringLiteral("Получен ответ с сервера АИС:") + reason + QStringLiteral(". Вход не выполнен!");
        m.plain = true;
        return m;
    }
    // The whole reply becomes the token, so its length must be exactly 26; a single extra
    // character makes it an incorrect reply.
    if (reply.size() == 26 && reply.toUpper().contains(QLatin1String("VEXO"))) {
        m.token = reply;
        return m;
    }
    m.text = kIncorrectReply;
    return m;
}

void setReplyTimeout(int milliseconds) { replyTimeout() = milliseconds; }

QByteArray postLogin(const QString& script, int department, const QString& password)
{
    QNetworkAccessManager net;
    net.setCookieJar(new QNetworkCookieJar(&net));
    QNetworkRequest r{QUrl(script)};
    r.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    r.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
    r.setRawHeader("User-Agent",
                   "Mozilla/5.0 (Windows; U; Windows NT 6.1; ru; rv:1.9.2.25) Gecko/20111212 Firefox/3.6.25");
    r.setRawHeader("Accept", "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8");
    r.setRawHeader("Accept-Language", "ru-ru,ru;q=0.8,en-us;q=0.5,en;q=0.3");
    r.setRawHeader("Accept-Charset", "windows-1251,utf-8;q=0.7,*;q=0.7");
    r.setRawHeader("Referer", script.toUtf8());
    office::setBusyCursor(true);
    QNetworkReply* reply = net.post(r, loginBody(department, password));
    // The local loop turns the asynchronous request into a call that returns the body. It ends on
    // the finished signal or the timer, whichever comes first; until then the program's other
    // events, user input included, are still handled.
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    timer.start(replyTimeout());
    // A reply that has already finished will not signal again, and the loop would then run until
    // the timer.
    if (!reply->isFinished())
        loop.exec();
    office::setBusyCursor(false);
    QByteArray body;
    // After a timeout the reply has no error set yet, so isFinished() is what tells an unfinished
    // answer from a complete one.
    if (reply->isFinished() && reply->error() == QNetworkReply::NoError)
        body = reply->readAll();
    else
        reply->abort();
    reply->deleteLater();
    return body;
}

void BitBtn20Click()
{
    if (!DataModule1)
        return;
    QString pathAis;
    {
        db::Statement& q = DataModule1->IBSQL_main;
        q.close();
        // All columns are read and PATH_AIS is looked up by name, so a table without that column
        // ends in a message instead of a failing statement.
        q.setSql(QStringLiteral("select * from NASTR"));
        q.execute();
        const int col = q.columnIndex(QStringLiteral("PATH_AIS"));
        if (col < 0) {
            q.close();
            ui::messages().spravka(kNoPortalColumn);
            return;
        }
        // A table without rows counts as an empty address and gets the same message as a blank
        // one.
        pathAis = q.eof() ? QString() : q.value(col).toString();
        q.close();
    }
    if (pathAis.trimmed().isEmpty()) {
        ui::messages().spravka(kNoPortalPath);
        return;
    }
    // Asked only once an address is known, so a missing setting ends the command before the user's
    // rights come into it.
    if (!CheckUserRights(false))
        return;
    const IdentifiedKey& key = identifiedKey();
    if (Global.who_rab.isEmpty())
        return;
    const QString script = scriptAddress(pathAis);
    const ReplyMeaning m = interpretReply(QString::fromUtf8(postLogin(script, key.department, key.password)));
    if (!m.token.isEmpty()) {
        openUrl(QUrl(script + QStringLiteral("?url=") + m.token));
        return;
    }
    if (m.plain)
        ui::messages().plain(m.text);
    else
        ui::messages().spravka(m.text);
}

void openManual(const QString& relative)
{
    const QString path = QDir(paths::programDir()).filePath(relative);
    if (!QFileInfo::exists(path)) {
        // A document marked as not shipped gets an explanation of where to put it. A missing
        // shipped one, or a path outside the table, gets the short not-found message.
        const Manual* m = manualOf(relative);
        if (m && !m->shipped)
            ui::messages().plain(QStringLiteral("Документ «") + QString::fromUtf8(m->title) +
                                 QStringLiteral("» не входит в поставку программы: это документ инспекции, его "
                                                "получают в управлении и кладут в папку ") +
                                 QDir::toNativeSeparators(QFileInfo(path).absolutePath()) +
                                 QStringLiteral(".\rКраткое руководство пользователя программы открывает пункт "
                                                "«Справка → Документация → ") +
                                 QString::fromUtf8(kManuals[0].title) + QStringLiteral("»."));
        else
            ui::messages().plain(QStringLiteral("Файл ") + QDir::toNativeSeparators(path) + QStringLiteral(" не найден!"));
        return;
    }
    office::openInDefaultProgram(path);
}

// The codes follow the Windows ShellExecute convention: above 32 means started, lower values are
// errors. libraryMessage turns them into text.
int startLibrary(const QString& path)
{
    if (path.trimmed().isEmpty())
        return 3;
    const QFileInfo f(path);
    if (!f.exists())
        return 2;
    if (!f.isFile() || !f.isReadable())
        return 5;
    const QString suffix = f.suffix().toLower();
    // Matters only for a file without execute permission: "run.sh" then ends with 5, while
    // "list.pdf" goes on to its default program and gives 33 or 31.
    const bool program = suffix.isEmpty() || suffix == QLatin1String("exe") || suffix == QLatin1String("sh");
    if (f.isExecutable()) {
        // Started in its own folder; the program does not wait for it.
        return QProcess::startDetached(f.absoluteFilePath(), {}, f.absolutePath()) ? 33 : 5;
    }
    if (program)
        return 5; // a program the system refuses to start
    return office::openInDefaultProgram(f.absoluteFilePath()) ? 33 : 31;
}

QString libraryMessage(int code, const QString& path)
{
    switch (code) {
    case 0:
        return QStringLiteral("Оперативной системе не хватает памяти или ресурсов\rОшибка 0");
    case 2:
        return QStringLiteral("Программа Zaro.exe по пути:\r") + QDir::toNativeSeparators(QFileInfo(path).absolutePath()) +
               QStringLiteral("\rне найдена\rОшибка 2");
    case 3:
        return QStringLiteral("Не правильный путь к файлу\rОшибка 3");
    case 5:
        return QStringLiteral("Брандмауер или антивирус заблокировал запуск.\rДобавьте в список доверенных приложений\rОшибка 5");
    default:
        // 33 gives an empty text, which N78Click takes as success; 31 gives "Ошибка 31".
        return code > 32 ? QString() : QStringLiteral("Ошибка ") + QString::number(code);
    }
}

void N78Click()
{
    const QString path = Global.Path_go_chs;
    const QString text = libraryMessage(startLibrary(path), path);
    if (!text.isEmpty())
        ui::messages().error(text, QStringLiteral("Ошибка при запуске"));
}

void registerPortalActions()
{
    registerWindowOpener(QStringLiteral("TMain.BitBtn20Click"), [](const OpenContext&) { ui::runGuarded(BitBtn20Click); });
    registerWindowOpener(QStringLiteral("TMain.N78Click"), [](const OpenContext&) { ui::runGuarded(N78Click); });
    for (const Manual& m : kManuals) {
        // The opener keeps its own copy of the path, as it runs after this loop has ended. Item
        // N94 is registered as "TMain.N94Click".
        const QString file = QString::fromUtf8(m.file);
        registerWindowOpener(QStringLiteral("TMain.") + QLatin1String(m.item) + QStringLiteral("Click"),
                             [file](const OpenContext&) { ui::runGuarded([&] { openManual(file); }); });
    }
}

} // namespace portal
