#pragma once
// The register import module's window (TForm1_XML), its wait window
// (TfrmLoadP) and about window (TfrmAbout), and the entries into the module
// from the main menu and the organisation register.
#include "organisations/importmodule.h"
#include "platform/ui/teardown.h"

#include <QDialog>
#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QStatusBar;
class QTableView;
class QTimer;
class QToolButton;

namespace ui {
class DatasetModel;
}

class TForm1_XML : public QDialog {
    Q_OBJECT
public:
    // Takes the module (opened by the caller).
    explicit TForm1_XML(std::unique_ptr<taxreg::ImportModule> module, QWidget* parent = nullptr);
    ~TForm1_XML() override;

    taxreg::ImportModule& logic() { return *module_; }
    void setTag(int tag);

    enum Panel { ImportPanel = 0, IpPanel = 1, UlPanel = 2 };
    void showPanel(Panel p);
    Panel panel() const;

    // The filters as the boxes hold them.
    taxreg::IpFilter ipFilter() const;
    taxreg::UlFilter ulFilter() const;
    void runIpFilter();
    void runUlFilter();

    // Controls the entries fill in.
    QLineEdit* ipSurnameBox() const { return ipSurname_; }
    QLineEdit* ipInnBox() const { return ipInn_; }
    QLineEdit* ipOgrnBox() const { return ipOgrn_; }
    QLineEdit* ulNameBox() const { return ulName_; }
    QLineEdit* ulInnBox() const { return ulInn_; }
    QLineEdit* ulOgrnBox() const { return ulOgrn_; }
    QLineEdit* ulKppBox() const { return ulKpp_; }

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    QWidget* buildImportPanel();
    QWidget* buildIpPanel();
    QWidget* buildUlPanel();
    void pollProgress();
    void importEnded(const QString& message, bool failed = false);
    void exportEnded();
    void setBusyButtons();
    void toggleExtra(bool on);
    void toExcel(taxreg::FileKind kind);

    std::unique_ptr<taxreg::ImportModule> module_;
    QStackedWidget* pages_ = nullptr;
    QToolButton* panelButtons_[3] = {};
    QStatusBar* status_ = nullptr;
    QLabel* waitPanel_ = nullptr;
    // import panel
    QPushButton* importButton_ = nullptr;
    QLabel* filesLabel_ = nullptr;
    QLabel* recordsLabel_ = nullptr;
    QLabel* statusLabel_ = nullptr;
    QLabel* fileText_ = nullptr;
    QList<QWidget*> progressWidgets_;
    // entrepreneurs
    QLineEdit *ipOgrn_ = nullptr, *ipInn_ = nullptr, *ipSurname_ = nullptr, *ipOrgan_ = nullptr, *ipStatus_ = nullptr;
    QLineEdit *ipFrom_ = nullptr, *ipTo_ = nullptr;
    QPushButton *ipExport_ = nullptr, *ipExcel_ = nullptr;
    QTableView* ipGrid_ = nullptr;
    ui::DatasetModel* ipModel_ = nullptr;
    // legal entities
    QLineEdit *ulOgrn_ = nullptr, *ulInn_ = nullptr, *ulName_ = nullptr, *ulKpp_ = nullptr;
    QCheckBox* extra_ = nullptr;
    QGroupBox* extraGroup_ = nullptr;
    QLineEdit *ulOrgan_ = nullptr, *ulStatus_ = nullptr, *ulFrom_ = nullptr, *ulTo_ = nullptr, *ulCity_ = nullptr,
              *ulSettlement_ = nullptr;
    QComboBox *region_ = nullptr, *district_ = nullptr;
    QPushButton *ulExport_ = nullptr, *ulExcel_ = nullptr;
    QTableView* ulGrid_ = nullptr;
    ui::DatasetModel* ulModel_ = nullptr;
    QTimer* timer2_ = nullptr; // progress, every 100 ms during a run
    QTimer* timer1_ = nullptr; // closes the window after a stop
    bool closing_ = false;
};

// "Подожтите...": shown while a refresh copies; closed by the copy's end.
class TfrmLoadP : public QDialog {
    Q_OBJECT
public:
    explicit TfrmLoadP(QWidget* parent = nullptr);
    ~TfrmLoadP() override { ui::silenceChildren(this); }
};

class TfrmAbout : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAbout(QWidget* parent = nullptr);
    ~TfrmAbout() override { ui::silenceChildren(this); }
};

// The entries. The main database and the department come from the data
// module and Global. Each opening makes its own staging connection.
bool OpenImportExportModule();
// inn: one bare taxpayer number. True when a copy was started.
bool LoadEntrepreneursByInn(const QString& inn, bool quiet = false);
bool LoadLegalEntitiesByInn(const QString& inn, bool quiet = false);
// kind as the register's search modes (0 name, 1 INN, 2 OGRN, 3 KPP).
// Returns the INN copied into the register from the window, or empty;
// found tells whether the window was shown.
QString SearchTaxRegister(const QString& text, int kind, bool* found = nullptr);

// Menu item "Модуль Импорт/Экспорт" and the register's tax search and refresh.
void registerImportModule();
