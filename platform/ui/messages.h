#pragma once
// How the program speaks to the user: information boxes, warnings, errors,
// questions, text input, file and folder choice, and modal forms. Window code
// and routines deep in the program talk through ui::messages(), so tests can
// put a scripted implementation in place of the real boxes.
#include <QList>
#include <QString>
#include <deque>
#include <functional>
#include <optional>

class QDialog;

namespace ui {

// Captions of the program's standard boxes.
inline const QString kSpravkaCaption = QStringLiteral("Справка КЕСТОР");
inline const QString kWarningCaption = QStringLiteral("Внимание!!!");
inline const QString kQuestionCaption = QStringLiteral("Справка");
inline const QString kInformationCaption = QStringLiteral("Информация");

enum class MessageKind { Spravka, Warning, Error, Question, Input, OpenFile, SaveFile, ChooseFolder, Exec, Plain,
                         Information };

// The picture a box carries beside its text.
enum class Icon { None, Information, Warning, Error, Question };

// The icon of a box of the given kind (a question's own icon is chosen by its caller).
Icon iconOf(MessageKind kind);

class Messages {
public:
    virtual ~Messages() = default;
    // A box with one OK button: the caption given and the icon of its kind.
    virtual void show(MessageKind kind, const QString& caption, const QString& text) = 0;
    // The information box: caption "Справка КЕСТОР" unless another is given, one OK button, no icon.
    void spravka(const QString& text, const QString& caption = kSpravkaCaption)
    {
        show(MessageKind::Spravka, caption, text);
    }
    // Warning icon, OK; caption "Внимание!!!" unless another is given.
    void warning(const QString& text, const QString& caption = kWarningCaption)
    {
        show(MessageKind::Warning, caption, text);
    }
    // Error icon, OK; caption "Внимание!!!" unless another is given.
    void error(const QString& text, const QString& caption = kWarningCaption)
    {
        show(MessageKind::Error, caption, text);
    }
    // Information icon, OK; caption "Информация" unless another is given.
    void information(const QString& text, const QString& caption = kInformationCaption)
    {
        show(MessageKind::Information, caption, text);
    }
    // The plain message box: no icon, OK; the application's name as caption
    // unless another is given.
    void plain(const QString& text, const QString& caption = {}) { show(MessageKind::Plain, caption, text); }
    // Yes/No; true on Yes.
    virtual bool question(const QString& text, const QString& caption = kQuestionCaption, Icon icon = Icon::Question) = 0;
    // A line of text; nothing when cancelled.
    virtual std::optional<QString> input(const QString& caption, const QString& prompt,
                                         const QString& defaultText = {}) = 0;
    // File and folder choice; an empty text when cancelled.
    virtual QString openFile(const QString& caption, const QString& dir, const QString& filter) = 0;
    virtual QString saveFile(const QString& caption, const QString& dir, const QString& filter) = 0;
    virtual QString chooseFolder(const QString& caption, const QString& dir) = 0;
    // Shows a form modally; returns its result (QDialog::Accepted / Rejected or done()'s code).
    virtual int exec(QDialog* dialog) = 0;
};

// The real boxes (QMessageBox, QInputDialog, QFileDialog) over the active window.
class QtMessages : public Messages {
public:
    void show(MessageKind kind, const QString& caption, const QString& text) override;
    bool question(const QString& text, const QString& caption = kQuestionCaption, Icon icon = Icon::Question) override;
    std::optional<QString> input(const QString& caption, const QString& prompt,
                                 const QString& defaultText = {}) override;
    QString openFile(const QString& caption, const QString& dir, const QString& filter) override;
    QString saveFile(const QString& caption, const QString& dir, const QString& filter) override;
    QString chooseFolder(const QString& caption, const QString& dir) override;
    int exec(QDialog* dialog) override;
};

// One thing said or asked. For file choice text is the starting folder; for
// exec caption is the dialog's window title and text its objectName.
struct Said {
    MessageKind kind;
    QString caption;
    QString text;
    Icon icon = Icon::None;
    bool operator==(const Said&) const = default;
};

// For tests: records every call and answers from queues. An empty queue
// answers No, cancel, an empty file name, and QDialog::Rejected.
class ScriptedMessages : public Messages {
public:
    QList<Said> said;
    std::deque<bool> answers;                          // questions
    std::deque<std::optional<QString>> inputs;         // input(); nullopt = cancelled
    std::deque<QString> files;                         // openFile, saveFile, chooseFolder
    std::deque<std::function<int(QDialog*)>> dialogs;  // exec(): drives the dialog, returns its result
    std::function<void()> whileAsked;                  // run once while the next question is up

    // Texts said with the given kind, in order.
    QStringList texts(MessageKind kind) const;
    // The boxes of the given kind as "caption: text", in order.
    QStringList captioned(MessageKind kind) const;

    void show(MessageKind kind, const QString& caption, const QString& text) override;
    bool question(const QString& text, const QString& caption = kQuestionCaption, Icon icon = Icon::Question) override;
    std::optional<QString> input(const QString& caption, const QString& prompt,
                                 const QString& defaultText = {}) override;
    QString openFile(const QString& caption, const QString& dir, const QString& filter) override;
    QString saveFile(const QString& caption, const QString& dir, const QString& filter) override;
    QString chooseFolder(const QString& caption, const QString& dir) override;
    int exec(QDialog* dialog) override;

private:
    QString nextFile();
};

// The process-wide message interface: the one set last, or real boxes.
Messages& messages();
// Installs m (not owned; nullptr restores the real boxes). Returns the one it replaces.
Messages* setMessages(Messages* m);

// What the user is told of a failure. The engine's common failures (a text
// too long, a record locked by someone else, a reference or a duplicate key,
// the connection lost, ...) become a Russian sentence saying what to do, the
// engine's own text going to the log; the program's own messages pass as
// they are.
QString failureText(const std::exception& e);

// Runs an event handler and reports what it raises: db::Error and any other
// std::exception through messages().error() in the words of failureText;
// db::Abort ends it silently. Returns true when the handler ran to the end.
bool runGuarded(const std::function<void()>& handler);

} // namespace ui
