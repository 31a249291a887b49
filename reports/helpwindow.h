#pragma once
// "Информационное окно": how a report of "Отчеты ОНД" is counted. The
// report window's help button opens it through the main window's dispatch
// ("THelp_form", the form tag being the topic); the window binds its
// controls to reports::help::HelpWindowLogic.
#include "reports/helpwindowlogic.h"
#include "platform/ui/teardown.h"

#include <QDialog>

class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QSplitter;
class QTableWidget;
class QTextEdit;

class THelp_form : public QDialog {
    Q_OBJECT
public:
    explicit THelp_form(int topic, QWidget* parent = nullptr);
    ~THelp_form() override { ui::silenceChildren(this); }

    reports::help::HelpWindowLogic& logic() { return logic_; }

    // ---- handlers
    void FormShow();
    void StringGrid1SelectCell(int row);
    void FormKeyPress(int key);
    void FormClose();

    QGroupBox* GroupBoxInfo;    // "Общая информация"
    QPlainTextEdit* MemoHeader;
    QPlainTextEdit* MemoInfo;
    QGroupBox* GroupBoxPlan;    // "План подсчета"
    QSplitter* Splitter1;
    QTableWidget* StringGrid1;
    QGroupBox* GroupBoxName;    // "Полное наименование столбца"
    QLineEdit* JvEdit1;
    QGroupBox* GroupBoxText;    // "Полное наименование столбца"
    QTextEdit* JvRichEdit1;

    void done(int result) override;

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void showPosition();
    reports::help::HelpWindowLogic logic_;
    int topic_ = 0;
    bool shown_ = false;
    bool closed_ = false;
};

// Registers "THelp_form" with the main window's dispatch.
void registerHelpWindow();
