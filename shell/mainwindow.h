#pragma once
// The main window: the main menu and the panel of journal buttons that open
// the windows of every subsystem, the status bar, and the print popup menu
// that record forms borrow. What the items do lives in mainlogic.h; the
// window builds the widgets, binds them and forwards.
#include <QMainWindow>
#include <QString>

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QStatusBar;

class TMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TMain(QWidget* parent = nullptr);
    ~TMain() override;

    // ---- the window's events (also callable directly, as tests do)
    // Creation: the year caption of the last menu item, the required-fields
    // table, the department name of the login dialog emptied.
    void FormCreate();
    // First show: configuration, title, menu visibility by database kind,
    // department tree, program information window.
    void FormShow();
    // Every activation; the data-quality count runs while Global.UpDateBQ.
    void FormActivate();
    // Closing: the connections are closed.
    void FormClose();

    // Fills the data module's required-fields table.
    void mandatory_fields();

    // ---- components other windows use
    QMenu* PopupMenu1 = nullptr; // "Выбрать бланк для печати" (N1)
    QStatusBar* StatusBar1 = nullptr;
    QAction* Ngod = nullptr;     // last main-menu item: caption only

    // A menu item or journal button by its name (nullptr when there is none).
    QAction* item(const QString& name) const;
    QPushButton* button(const QString& name) const;

    // Status bar panels: 0 (progress texts of long operations), 1 (who works).
    void setStatusText(int panel, const QString& text);
    QString statusText(int panel) const;
    void setUserPanel(const QString& text) { setStatusText(1, text); }

    // Presses a menu item or button by name, as the user would.
    void click(const QString& name);

    // The administrator lapse: forgets the current user.
    void Timer_regimTimer();

protected:
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void buildMenu();
    void buildButtons();
    void buildStatusBar();
    void buildPopup();
    QAction* addItem(QMenu* menu, const char* name, const QString& caption, bool visible = true);
    QMenu* addSubmenu(QWidget* parentMenu, const char* name, const QString& caption);

    QLabel* panel0_ = nullptr;
    QLabel* panel1_ = nullptr;
    QLabel* headerTitle_ = nullptr;
    QLabel* headerDept_ = nullptr;
    bool shown_ = false;
    bool activating_ = false;
};

// The one main window of a run (nullptr before it is created).
extern TMain* Main;
