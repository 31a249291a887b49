// The portal login against a stub server on 127.0.0.1, the manuals and the
// library program.
#include "shell/portal.h"
#include "platform/office/desktop.h"
#include "platform/office/docx.h"
#include "platform/settings/paths.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "shell/login.h"
#include "shell/routines.h"
#include "schema/schema.h"
#include "tests/support/appenv.h"

#include <QDir>
#include <QFile>
#include <QFileSystemWatcher>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <deque>
#include <optional>
#include <gtest/gtest.h>

using testing_support::AppEnv;

namespace {

// Answers each request with the next scripted reply (the raw text after the
// status line's headers); an empty deque leaves the request unanswered.
class StubServer : public QObject {
public:
    // One scripted answer. Each line in headers must end with its own CRLF, because the blank line
    // that closes the header block is added right after them.
    struct Reply {
        QByteArray status = "200 OK";
        QByteArray headers;
        QByteArray body;
    };
    // Replies are used up in order, one per request. A nullopt entry takes the request and leaves
    // it hanging, which is how a timeout is staged.
    std::deque<std::optional<Reply>> replies;
    // Complete raw requests, headers and body, in order of arrival.
    QList<QByteArray> requests;

    StubServer()
    {
        // Port 0 lets the system choose a free port, so parallel runs do not collide; base() asks
        // the server which one it got.
        server_.listen(QHostAddress::LocalHost, 0);
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = server_.nextPendingConnection()) {
                // Each connection collects into its own buffer. It lives on the heap because it
                // must outlast this handler, and it is freed when the socket disconnects.
                auto* buffer = new QByteArray;
                connect(s, &QTcpSocket::readyRead, this, [this, s, buffer] {
                    *buffer += s->readAll();
                    // TCP may deliver a request in pieces, so nothing is handled until the blank
                    // line after the headers has arrived.
                    const int end = buffer->indexOf("\r\n\r\n");
                    if (end < 0)
                        return;
                    const QByteArray head = buffer->left(end);
                    // Stays 0 when there is no Content-Length, so a request without a body is
                    // complete as soon as its headers are.
                    int length = 0;
                    for (const QByteArray& line : head.split('\n'))
                        if (line.toLower().startsWith("content-length:"))
                            length = line.mid(15).trimmed().toInt();
                    // The 4 is the blank-line separator. With 200 bytes of headers and a body of
                    // 10, the request is complete at 214 bytes.
                    if (buffer->size() < end + 4 + length)
                        return;
                    // Recorded before a reply is looked up, so requests that are never answered
                    // are counted as well.
                    requests << *buffer;
                    buffer->clear();
                    if (replies.empty())
                        return;
                    const std::optional<Reply> r = replies.front();
                    replies.pop_front();
                    if (!r)
                        return; // never answered
                    s->write("HTTP/1.1 " + r->status + "\r\nContent-Length: " + QByteArray::number(r->body.size()) +
                             "\r\nContent-Type: text/html\r\nConnection: close\r\n" + r->headers + "\r\n" + r->body);
                    // Qt sends the pending bytes before it closes the socket, so the reply is not
                    // cut short.
                    s->disconnectFromHost();
                });
                connect(s, &QTcpSocket::disconnected, s, [s, buffer] {
                    delete buffer;
                    s->deleteLater();
                });
            }
        });
    }
    QString base() const { return QStringLiteral("http://127.0.0.1:%1/ais").arg(server_.serverPort()); }
    static std::optional<Reply> body(const QByteArray& b) { return Reply{"200 OK", {}, b}; }

private:
    QTcpServer server_;
};

// A request's body: what follows its headers.
QByteArray bodyOf(const QByteArray& request) { return request.mid(request.indexOf("\r\n\r\n") + 4); }
// Finds a header whatever the case of its name and returns the value without surrounding blanks,
// including the CR left by splitting at LF. A missing header gives an empty array.
QByteArray header(const QByteArray& request, const QByteArray& name)
{
    for (const QByteArray& line : request.left(request.indexOf("\r\n\r\n")).split('\n'))
        if (line.toLower().startsWith(name.toLower() + ':'))
            return line.mid(name.size() + 1).trimmed();
    return {};
}

// Sets up a database, the stub server and hooks that record what would have been opened, so no
// browser or document program starts. The hooks are process-wide and capture this fixture, which
// is why the destructor must put the previous ones back.
class Portal : public ::testing::Test {
protected:
    Portal() : dm(env.startDataModule())
    {
        Global.mode_work = 1;
        previousUrl = setOpenUrlHook([this](const QUrl& u) {
            urls << u.toString();
            return true;
        });
        previousFile = office::setOpenFileHook([this](const QString& p) {
            files << p;
            return openSucceeds;
        });
        // The tests shorten this process-wide timeout, so it is set to the same value before and
        // after each of them.
        portal::setReplyTimeout(30000);
    }
    ~Portal() override
    {
        setOpenUrlHook(previousUrl);
        office::setOpenFileHook(previousFile);
        portal::setReplyTimeout(30000);
    }
    // Signs a user in through the login logic, activating it before the password is submitted. The
    // assertion only leaves this helper; the calling test goes on and fails at its own checks.
    void login(const QString& password)
    {
        LoginLogic l;
        l.activate();
        ASSERT_EQ(l.submit(password), LoginLogic::Result::Identified);
    }
    // Stores the portal address in the settings table. The tests change it between clicks, and the
    // next click must use the new value.
    void setPath(const QString& p) { dm.execWrite(QStringLiteral("update NASTR set PATH_AIS = :p"), {{"p", p}}); }
    QStringList said(ui::MessageKind k) { return env.messages().texts(k); }

    // Must stay declared before dm, because members are initialised in declaration order and dm is
    // taken from env.
    AppEnv env;
    TDataModule1& dm;
    StubServer stub;
    QStringList urls, files;
    // What the file hook reports back; false stands for a document that no program opens.
    bool openSucceeds = true;
    OpenUrlHook previousUrl;
    office::OpenFileHook previousFile;
};

TEST(PortalReply, EachKindOfReply)
{
    struct Case {
        QString reply;
        QString token;
        QString text;
        // Tells the message kind: server errors with a code are shown as plain messages, while a
        // missing reply goes out as Spravka.
        bool plain;
    };
    const QString noLogin = QStringLiteral(". Вход не выполнен!");
    const QString from = QStringLiteral("Получен ответ с сервера АИС:");
    // An error mark counts anywhere in the reply, and with 4 and 1 both present, 4 wins. A token
    // is 26 characters long and contains "vexo": 21 letters plus "vexo1" pass, 26 characters
    // without "vexo" fail, and 27 with it fail too.
    const Case cases[] = {
        {QString(), QString(), portal::kNoReply, false},
        {QStringLiteral("error_vexo_1"), QString(), from + QStringLiteral("запись не добавлена(строка не сформирована)") + noLogin, true},
        {QStringLiteral("error_vexo_2"), QString(), from + QStringLiteral("не верная передача параметров") + noLogin, true},
        {QStringLiteral("xx error_vexo_3"), QString(), from + QStringLiteral("пользователь не найден") + noLogin, true},
        {QStringLiteral("error_vexo_4"), QString(), from + QStringLiteral("время истекло") + noLogin, true},
        {QStringLiteral("error_vexo_4 error_vexo_1"), QString(), from + QStringLiteral("время истекло") + noLogin, true},
        {QStringLiteral("error_vexo_7"), QString(), from + QStringLiteral("код ошибки не распознан") + noLogin, true},
        {QStringLiteral("abcdefghijklmnopqrstuvexo1"), QStringLiteral("abcdefghijklmnopqrstuvexo1"), QString(), false},
        {QStringLiteral("abcdefghijklmnopqrstuvwxy1"), QString(), portal::kIncorrectReply, false},
        {QStringLiteral("abcdefghijklmnopqrstuVEXO12"), QString(), portal::kIncorrectReply, false},
    };
    for (const Case& c : cases) {
        const portal::ReplyMeaning m = portal::interpretReply(c.reply);
        EXPECT_EQ(m.token, c.token) << c.reply.toStdString();
        EXPECT_EQ(m.text, c.text) << c.reply.toStdString();
        EXPECT_EQ(m.plain, c.plain) << c.reply.toStdString();
    }
    // The script name is joined with exactly one slash, whether or not the address ends in one.
    EXPECT_EQ(portal::scriptAddress(QStringLiteral("http://h/a")), QStringLiteral("http://h/a/fromvexo.php"));
    EXPECT_EQ(portal::scriptAddress(QStringLiteral("http://h/a/")), QStringLiteral("http://h/a/fromvexo.php"));
}

TEST_F(Portal, TheLoginPostsTheIdentifiedUsersKeyAndOpensTheToken)
{
    // A password with characters a form must encode; another inspector on the shared row.
    dm.execWrite(QStringLiteral("update FIO set F_PASSWORD = :n where ID_RAION = :r and F_PASSWORD = :o"),
                 {{"n", QStringLiteral("п&а+1 x")}, {"r", AppEnv::kDemoRaion}, {"o", QString::fromLatin1(AppEnv::kInspectorPassword)}});
    dm.FIO().refresh();
    login(QStringLiteral("п&а+1 x"));
    // Moves the shared FIO cursor to another user. The login must still send the key of the user
    // who signed in, not that of the current row.
    ASSERT_TRUE(dm.FIO().locate(QStringLiteral("F_PASSWORD"), QString::fromLatin1(AppEnv::kAdminPassword)));
    setPath(stub.base());
    // 26 characters with "VEXO" in capitals, so the mark is accepted in either case.
    const QByteArray token = "0123456789abcdefVEXO012345";
    // A redirect that sets a cookie, then the token.
    stub.replies.push_back(StubServer::Reply{"302 Found", "Location: /ais/next.php\r\nSet-Cookie: s=42; Path=/\r\n", {}});
    stub.replies.push_back(StubServer::body(token));
    portal::BitBtn20Click();
    ASSERT_EQ(stub.requests.size(), 2);
    const QByteArray& first = stub.requests[0];
    EXPECT_TRUE(first.startsWith("POST /ais/fromvexo.php HTTP/1.1"));
    EXPECT_EQ(bodyOf(first), "idr=123001&pwd=" + QUrl::toPercentEncoding(QStringLiteral("п&а+1 x")));
    // Spells the encoding out byte by byte: "п" is D0 BF in UTF-8, "&" is %26, "+" is %2B and the
    // blank is %20. An unescaped "&" would end the pwd field early.
    EXPECT_EQ(bodyOf(first), QByteArray("idr=123001&pwd=%D0%BF%26%D0%B0%2B1%20x"));
    EXPECT_EQ(header(first, "User-Agent"),
              QByteArray("Mozilla/5.0 (Windows; U; Windows NT 6.1; ru; rv:1.9.2.25) Gecko/20111212 Firefox/3.6.25"));
    EXPECT_EQ(header(first, "Referer"), (stub.base() + QStringLiteral("/fromvexo.php")).toUtf8());
    EXPECT_EQ(header(first, "Accept-Language"), QByteArray("ru-ru,ru;q=0.8,en-us;q=0.5,en;q=0.3"));
    // The cookie set by the redirect must come back with the request that follows it.
    EXPECT_EQ(header(stub.requests[1], "Cookie"), QByteArray("s=42"));
    // The token is added to the configured script address, not to the address the redirect led to.
    EXPECT_EQ(urls, QStringList{stub.base() + QStringLiteral("/fromvexo.php?url=") + QString::fromLatin1(token)});
    EXPECT_TRUE(said(ui::MessageKind::Spravka).isEmpty());

    // With the slash written: one slash.
    setPath(stub.base() + QLatin1Char('/'));
    stub.replies.push_back(StubServer::body("error_vexo_3"));
    portal::BitBtn20Click();
    ASSERT_EQ(stub.requests.size(), 3);
    EXPECT_TRUE(stub.requests[2].startsWith("POST /ais/fromvexo.php HTTP/1.1"));
    EXPECT_EQ(said(ui::MessageKind::Plain),
              QStringList{QStringLiteral("Получен ответ с сервера АИС:пользователь не найден. Вход не выполнен!")});
}

TEST_F(Portal, NoReplyInTimeAndNoAddressStopTheLogin)
{
    login(QString::fromLatin1(AppEnv::kInspectorPassword));
    setPath(stub.base());
    // Short, so the unanswered request below ends in 300 ms instead of 30 seconds.
    portal::setReplyTimeout(300);
    stub.replies.push_back(std::nullopt);
    portal::BitBtn20Click();
    // An empty body is reported in the same way as no reply at all.
    stub.replies.push_back(StubServer::body(""));
    portal::BitBtn20Click();
    EXPECT_EQ(stub.requests.size(), 2);
    setPath(QString());
    portal::BitBtn20Click();
    // Without an address the click stops before the network, so the count stays at 2.
    EXPECT_EQ(stub.requests.size(), 2);
    EXPECT_EQ(said(ui::MessageKind::Spravka), (QStringList{portal::kNoReply, portal::kNoReply, portal::kNoPortalPath}));
    EXPECT_TRUE(urls.isEmpty());
}

TEST_F(Portal, ManualsOpenInTheirProgramOrAreReportedMissing)
{
    const QString folder = QDir(paths::programDir()).filePath(QStringLiteral("Инструкции"));
    QDir().mkpath(folder);
    // An empty file is enough, since the hook only records the path.
    QFile f(folder + QStringLiteral("/РО КЕСТОР V2013_08_p.doc"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    portal::openManual(QStringLiteral("Инструкции/РО КЕСТОР V2013_08_p.doc"));
    EXPECT_EQ(files, QStringList{f.fileName()});
    // The user manual every data root carries opens; one of the inspectorate's
    // documents the program does not bring is said to be such.
    portal::openManual(schema::kUserManual);
    ASSERT_EQ(files.size(), 2);
    // The manual's path is relative and is resolved against the program folder.
    EXPECT_EQ(files[1], QDir(paths::programDir()).filePath(schema::kUserManual));
    office::Docx manual;
    QString error;
    ASSERT_TRUE(manual.open(files[1], &error)) << error.toStdString();
    // Opens the manual as a real document and looks for its main topics, so an empty or damaged
    // file does not pass.
    for (const char* part : {"Первый запуск", "Реестр объектов", "Карточка объекта", "акт и предписание",
                             "Административное дело и постановление", "Отчёты", "Обмен с управлением"})
        EXPECT_TRUE(manual.text().contains(QString::fromUtf8(part))) << part;
    EXPECT_TRUE(said(ui::MessageKind::Plain).isEmpty());
    portal::openManual(QStringLiteral("Инструкции/RO АИС Ордемар_V2013_9V.doc"));
    const QStringList plain = said(ui::MessageKind::Plain);
    ASSERT_EQ(plain.size(), 1);
    EXPECT_TRUE(plain[0].startsWith(QStringLiteral("Документ «Руководство оператора АИС Ордемар» не входит в поставку")));
    // A known document that is not supplied gets its own explanation, and the general "not found"
    // wording must not appear with it.
    EXPECT_FALSE(plain[0].contains(QStringLiteral("не найден")));
    // A file nobody names is still just missing.
    portal::openManual(QStringLiteral("Описание/Другое.docx"));
    EXPECT_TRUE(said(ui::MessageKind::Plain).last().endsWith(QStringLiteral(" не найден!")));
}

TEST_F(Portal, TheLibraryProgramByItsPath)
{
    QTemporaryDir dir;
    const QString lib = dir.path() + QStringLiteral("/lib");
    QDir().mkpath(lib);
    // Writes a file with exactly the given permissions and returns its full path. The execute bit
    // is what separates a program that starts from one that is refused.
    const auto make = [&](const QString& name, const QByteArray& content, QFile::Permissions perms) {
        QFile f(lib + QLatin1Char('/') + name);
        f.open(QIODevice::WriteOnly);
        f.write(content);
        f.close();
        f.setPermissions(perms);
        return f.fileName();
    };
    const QFile::Permissions rw = QFile::ReadOwner | QFile::WriteOwner;
    const QString notExecutable = make(QStringLiteral("Zaro.exe"), "MZ", rw);
    const QString document = make(QStringLiteral("library.pdf"), "%PDF", rw);
    // Writes its working directory to a relative path, so started.txt both proves the start and
    // shows which folder it ran in.
    const QString script = make(QStringLiteral("zaro.sh"), "#!/bin/sh\npwd > started.txt\n", rw | QFile::ExeOwner);

    struct Case {
        QString path;
        int code;
        QString text;
    };
    // An empty path gives 3, a missing file 2, a program without the execute bit 5, and a document
    // that was opened 33, which brings no message.
    const Case cases[] = {
        {QString(), 3, QStringLiteral("Не правильный путь к файлу\rОшибка 3")},
        {lib + QStringLiteral("/missing.exe"), 2,
         QStringLiteral("Программа Zaro.exe по пути:\r") + QDir::toNativeSeparators(lib) + QStringLiteral("\rне найдена\rОшибка 2")},
        {notExecutable, 5,
         QStringLiteral("Брандмауер или антивирус заблокировал запуск.\rДобавьте в список доверенных приложений\rОшибка 5")},
        {document, 33, QString()},
    };
    for (const Case& c : cases) {
        Global.Path_go_chs = c.path;
        // Emptied on each turn, so the check sees only the messages of the current case.
        env.messages().said.clear();
        EXPECT_EQ(portal::startLibrary(c.path), c.code) << c.path.toStdString();
        portal::N78Click();
        EXPECT_EQ(env.messages().captioned(ui::MessageKind::Error),
                  c.text.isEmpty() ? QStringList() : QStringList{QStringLiteral("Ошибка при запуске: ") + c.text})
            << c.path.toStdString();
    }
    // The document appears twice because each case runs startLibrary directly and then again
    // through N78Click.
    EXPECT_EQ(files, (QStringList{document, document}));
    // No program for the document.
    openSucceeds = false;
    EXPECT_EQ(portal::startLibrary(document), 31);
    EXPECT_EQ(portal::libraryMessage(31, document), QStringLiteral("Ошибка 31"));

    // A program starts in its own folder, without being waited for.
    QFileSystemWatcher watch{QStringList{lib}};
    QSignalSpy changed(&watch, &QFileSystemWatcher::directoryChanged);
    Global.Path_go_chs = script;
    env.messages().said.clear();
    portal::N78Click();
    EXPECT_TRUE(said(ui::MessageKind::Error).isEmpty());
    QFile started(lib + QStringLiteral("/started.txt"));
    // Waits at most 50 times 200 ms, about 10 seconds. The size is tested as well because the
    // shell creates the file before pwd has written to it.
    for (int i = 0; i < 50 && !(started.exists() && started.size() > 0); ++i)
        changed.wait(200);
    ASSERT_TRUE(started.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(started.readAll()).trimmed(), QFileInfo(lib).canonicalFilePath());
}

} // namespace
