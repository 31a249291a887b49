#pragma once
// The window of the portable copy, "ВОРСЕЛ" (TMobile_insp_form): the build
// tab in a department's database; the refresh and transfer tabs and the top
// panel with the main database's path and the temporary folder in a portable
// copy. Its logic is MobileInspLogic (portablewindow.h).
#include "service/portablewindow.h"

#include <QDialog>
#include <QStyledItemDelegate>
#include <QAbstractTableModel>
#include <memory>

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTableView;
class QTextEdit;

namespace portable {

// The transfer list: the tick column and the document columns.
class TransferListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TransferListModel(MobileInspLogic& logic, QObject* parent = nullptr);
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    void reload();

private:
    MobileInspLogic& logic_;
};

// Draws the tick column as a check box inside a raised button frame.
class TickDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

class TMobile_insp_form : public QDialog {
    Q_OBJECT
public:
    explicit TMobile_insp_form(QWidget* parent = nullptr);
    ~TMobile_insp_form() override;
    MobileInspLogic& logic() { return *logic_; }
    TransferListModel& listModel() { return *model_; }

    QGroupBox* Panel_top = nullptr; // "Настройки мобильного инспектора"
    QLineEdit* Edit1 = nullptr;     // "Путь к основной БД ОНД"
    QLineEdit* Edit2 = nullptr;     // "Папка с временными файлами"
    QPushButton* BitBtn2 = nullptr; // "Выход" of the top panel
    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheet1 = nullptr; // build
    QWidget* TabSheet2 = nullptr; // refresh
    QWidget* TabSheet3 = nullptr; // transfer
    QTextEdit* RichEdit1 = nullptr;
    QPushButton* BitBtn4 = nullptr; // "Сформировать мобильную версию программы"
    QPushButton* BitBtn5 = nullptr; // "Выход"
    QLabel* BuildStep = nullptr;
    QProgressBar* BuildProgress = nullptr;
    QFrame* Panels[4] = {};
    QLabel* TimeLabels[3] = {};
    QPushButton* BitBtn3 = nullptr; // "Обновить мобильную базу"
    QTextEdit* RichEdit2 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QComboBox* ComboSource = nullptr; // the running portable database or a kept copy
    QTableView* DBGrid1 = nullptr;
    QPushButton* BitBtn1 = nullptr; // "Перенести данные"

    // The buttons' work (also what the tests press).
    void BitBtn4Click();
    void BitBtn3Click();
    void BitBtn1Click();

public slots:
    void done(int r) override;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void build();
    void raisePanels();
    void onStep(RefreshStep step);
    void onRefreshFinished(const QString& message);
    void listRead();
    void fillSources();

    std::unique_ptr<MobileInspLogic> logic_;
    TransferListModel* model_ = nullptr;
    bool shownOnce_ = false;
};

void registerPortableWindow();

} // namespace portable
