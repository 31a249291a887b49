#pragma once
// "О программе...": the program information window. It shows the program's
// name, version and history of changes, and keeps the user's wish whether it
// opens at start (the user setting "About": "On" / "Off").
//
// Opened modally from the help menu ("TfrmOProgram" in the main window's
// dispatch) and without waiting at start when the setting asks for it.
#include "platform/ui/teardown.h"
#include <QDialog>

class QCheckBox;
class QLabel;
class QPlainTextEdit;

// The version label: the version text up to its first ":" ("v14.04(30)").
QString aboutVersionText(const QString& vers);
// Whether the check box "Показывать при запуске" starts ticked: unless the
// setting is "Off".
bool aboutShowAtStartTicked();
// Stores the box: "On" when ticked, "Off" otherwise.
void storeAboutShowAtStart(bool ticked);

class TfrmOProgram : public QDialog {
    Q_OBJECT
public:
    explicit TfrmOProgram(QWidget* parent = nullptr);
    ~TfrmOProgram() override { ui::silenceChildren(this); }

    void FormCreate();
    // "Закрыть": closes the window.
    void Label5Click();
    // Pointer over "Закрыть": navy, bold, underlined; over the window: plain bold.
    void Label5MouseMove();
    void FormMouseMove();

    QLabel* Label1;       // the program's full name
    QLabel* Label2;       // "Версия:"
    QLabel* lbVersiy;
    QLabel* Label3;       // the second caption with the year
    QLabel* Image1;
    QPlainTextEdit* Memo1; // history of changes
    QCheckBox* CheckShow1; // "Показывать при запуске"
    QLabel* Label5;        // "Закрыть"

    // However the window closes ("Закрыть" or Esc), the check box is stored.
    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
};

// Registers "TfrmOProgram" with the main window's dispatch and the start-up
// showing of the window.
void registerAboutWindow();
