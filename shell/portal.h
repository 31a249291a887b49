#pragma once
// Hand-offs from the main window to the world outside the program: the
// identified user's login to the analytic web portal (a form post, then the
// browser opens the portal with the token the server returned), the manuals
// shipped in the program folder and the normative-documents library program
// the department configures.
#include <QByteArray>
#include <QString>
#include <QUrl>

namespace portal {

inline const QString kNoPortalColumn = QStringLiteral("В БД отсутствует позиция: путь к АИС Ордемар!");
inline const QString kNoPortalPath = QStringLiteral("Зайдите в настройки программы и введите путь к серверу АИС!");
inline const QString kNoReply = QStringLiteral("Нет ответа с сервера. Вход не выполнен!");
inline const QString kIncorrectReply =
    QStringLiteral("Получен ответ с сервера АИС: получена некорректная строка. Вход не выполнен!");

// S: the portal's address + "/" (unless it ends so) + "fromvexo.php".
QString scriptAddress(const QString& pathAis);
// The form body: "idr=" + department + "&pwd=" + password, form-encoded.
QByteArray loginBody(int department, const QString& password);
// What a reply means: the token when it is one (empty otherwise), and the
// text to show when it is not (with plain true for the plain message box).
struct ReplyMeaning {
    QString token;
    QString text;
    bool plain = false;
};
ReplyMeaning interpretReply(const QString& reply);

// Posts the login to S and waits (the window stays live, the cursor busy)
// for the reply body; empty when the request fails or the time runs out.
QByteArray postLogin(const QString& script, int department, const QString& password);
// The time a login waits for the server (30 seconds unless set).
void setReplyTimeout(int milliseconds);

// "Система аналитических и статитических отчетов".
void BitBtn20Click();
// A manual of the program folder (relative path with either separator).
void openManual(const QString& relative);
// The library program at Global.Path_go_chs: 33 when it started or opened,
// else the code of the failure table (3 no path, 2 missing, 5 refused, 31
// no program for the file).
int startLibrary(const QString& path);
// The message of a failure code (empty for a start).
QString libraryMessage(int code, const QString& path);
void N78Click();

// The menu items' actions ("TMain.BitBtn20Click", the manuals, "TMain.N78Click").
void registerPortalActions();

} // namespace portal
