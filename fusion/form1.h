#pragma once
// The merge tool's window: four tabs on its left edge (the merge, the
// settings, the results of past runs, the instruction). It binds its widgets
// to FusionLogic and forwards; everything it does is there.
#include "fusion/fusionlogic.h"
#include "platform/ui/teardown.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QTextBrowser;
class QGroupBox;

namespace fusion {

class TForm1 : public QWidget {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override { ui::silenceChildren(this); }
    FusionLogic& logic() { return logic_; }
    // Start-up: the settings database, the instruction. False: the program ends.
    bool FormCreate();

    QTabWidget* tabs = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void refresh();
    void refreshLog();
    void showSelectedLog();
    QLabel* value(const char* name);

    FusionLogic logic_;
    QLabel *status_ = nullptr, *spinner_ = nullptr;
    QLabel *files_ = nullptr, *errors_ = nullptr, *fk_ = nullptr, *critical_ = nullptr;
    QLabel *processed_ = nullptr, *inserted_ = nullptr, *updated_ = nullptr, *deleted_ = nullptr;
    QLabel *operation_ = nullptr, *table_ = nullptr;
    QPushButton* run_ = nullptr;
    QProgressBar* gauge_ = nullptr;
    QListWidget* log_ = nullptr;
    QGroupBox* settingsGroup_ = nullptr;
    QLineEdit *pathBd_ = nullptr, *pathArchive_ = nullptr, *days_ = nullptr;
    QCheckBox *oneBackup_ = nullptr, *sync_ = nullptr;
    QTableWidget* grid_ = nullptr;
    QTableWidget* journal_ = nullptr; // the merge journal of a department
    QPlainTextEdit* memo_ = nullptr;
    QTextBrowser* instruction_ = nullptr;
};

// The operating instructions shown on the last tab (rich text).
QString instructionText();

} // namespace fusion
