#pragma once
// The frame the acts window and the prescriptions window share: the list of
// documents over the current object's formatted name; the card of the
// current document ("Проверка по распоряжению №:", the numbers, the dates,
// the count of items, "Другой инспектор :", "Подобъект :" and the note);
// the items grid under its bold heading with "Сформировать"; and the column
// of command buttons at the right ("      Новая", "  Удалить", the print
// button with its pop-up menu and progress bar, "Выход"). A window builds
// the frame in steps, adding the rows its own card has between them, and
// hands the frame its logic's actions.
#include <QDialog>
#include <QString>
#include <functional>

class QBoxLayout;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTableView;
class QVBoxLayout;

namespace db {
class Dataset;
class DataSource;
} // namespace db

namespace ui {
class DateEdit;
}

namespace inspections {

// What the frame's controls do.
struct DocumentActions {
    std::function<void()> create;           // "      Новая" (and the openers' NEW_ZAP)
    std::function<bool()> remove;           // "  Удалить": true when no document is left
    std::function<void(int)> print;         // 0 the print button, 1 "Выбрать бланк для печати"
    std::function<void()> formItems;        // "Сформировать"
    std::function<void()> chooseInspector;  // "Другой инспектор :"
    std::function<void()> chooseSubObject;  // "Подобъект :"
    std::function<void()> clearSubObject;   // the clear button beside it
    std::function<void()> inspectionChosen; // another inspection in "Проверка по распоряжению №:"
    std::function<void()> syncItems;        // another document became current
    std::function<void()> close;            // the closing rules; raising keeps the window open
};

// The actions of a document window's logic (ActsLogic, PrescriptionsLogic).
template <class Logic>
DocumentActions documentActions(Logic& logic)
{
    DocumentActions a;
    a.create = [&logic] { logic.NEW_ZAP(); };
    a.remove = [&logic] { return logic.deleteCurrent(); };
    a.print = [&logic](int tag) { logic.print(tag); };
    a.formItems = [&logic] { logic.formItems(); };
    a.chooseInspector = [&logic] { logic.chooseInspector(); };
    a.chooseSubObject = [&logic] { logic.chooseSubObject(); };
    a.clearSubObject = [&logic] { logic.clearSubObject(); };
    a.inspectionChosen = [&logic] { logic.inspectionChosen(); };
    a.syncItems = [&logic] { logic.syncItems(); };
    a.close = [&logic] { logic.closeWindow(); };
    return a;
}

// Digits only, at most `digits` of them.
void digitsOnly(QLineEdit* e, int digits);

class DocumentWindow : public QDialog {
    Q_OBJECT
public:
    ~DocumentWindow() override;

    // The openers' "NEW_ZAP": a new document of the current inspection.
    void NEW_ZAP();
    // "Выход": closes the window (the closing rules run in done()).
    virtual void exitClicked();

    QTableView* DBGrid1 = nullptr;            // the documents
    QLabel* DBText1 = nullptr;                // FORMAT_OBJCT_NAME of the current object
    QGroupBox* GroupBoxCard = nullptr;        // the card of the current document
    QComboBox* DBLookupComboBox1 = nullptr;   // "Проверка по распоряжению №:" (UNI_PROVERKA)
    QLineEdit* DBEditBLANC_NOM = nullptr;     // the document's number
    QLineEdit* DBEditNOM = nullptr;           // "№ п/п"
    ui::DateEdit* DBDateDAT = nullptr;        // DAT
    QLineEdit* DBEditKOL_M = nullptr;         // "Кол-во выписанных пунктов :"
    QLineEdit* DBEditFAM = nullptr;           // the inspector, read-only
    QLineEdit* DBEditPOD_OBJ = nullptr;       // the sub-object, upper case
    QPlainTextEdit* DBMemoPRIM = nullptr;     // the note
    QTableView* DBGrid2 = nullptr;            // the document's items
    QPushButton* BitBtnNew = nullptr;         // "      Новая"
    QPushButton* BitBtnDelete = nullptr;      // "  Удалить"
    QPushButton* BitBtnPrint = nullptr;       // the print button
    QPushButton* BitBtnItems = nullptr;       // "Сформировать"
    QPushButton* BitBtnInspector = nullptr;   // "Другой инспектор :"
    QPushButton* BitBtnSubObject = nullptr;   // "Подобъект :"
    QPushButton* BitBtnClearSubObject = nullptr;
    QPushButton* BitBtnExit = nullptr;        // "Выход"
    QProgressBar* Gauge1 = nullptr;           // the print progress
    QMenu* PopupMenu1 = nullptr;              // "Выбрать бланк для печати"

public slots:
    // Runs the closing rules; the window stays open when they refuse.
    void done(int r) override;

protected:
    explicit DocumentWindow(QWidget* parent);

    void setActions(DocumentActions actions) { actions_ = std::move(actions); }

    // ---- building, in this order
    // The list (listHeight its minimum height), the object's name, and the
    // card titled cardTitle with "Проверка по распоряжению №:" in its row 0.
    // Returns the card's grid, for the rows of the window's own.
    QGridLayout* beginCard(const QString& cardTitle, int listHeight);
    // The document's number (numberCaption) and "№ п/п" (placeCaption).
    void numberRow(int row, const QString& numberCaption, const QString& placeCaption);
    // DBDateDAT (dateCaption) and a second date editor beside it.
    ui::DateEdit* dateRow(int row, const QString& dateCaption, const QString& secondName,
                          const QString& secondCaption);
    // "Кол-во выписанных пунктов :".
    void countRow(int row);
    // "Другой инспектор :" and "Подобъект :" at row and row + 1, the note
    // (noteLines high, captioned noteCaption) at row + 2; the card is placed.
    void endCard(int row, const QString& noteCaption, int noteLines);
    // The items heading and grid (itemsHeight its minimum height) and the
    // command column (printText and printTip for the print button, every
    // button commandWidth wide), their actions connected.
    void endFrame(const QString& itemsTitle, int itemsHeight, const QString& printText, const QString& printTip,
                  int commandWidth);
    // The command column alone, for a window without items (no print button
    // when printText is empty).
    void endCommands(const QString& printText, const QString& printTip, int commandWidth);

    // ---- binding
    // The card's shared fields on src.
    void bindCard(db::DataSource* src);
    // The frame follows its data: another inspection chosen, another
    // document made current, the object's name changed.
    void followData(db::DataSource* src, db::Dataset& documents);
    void showObjectName();

private:
    void deleteClicked();

    DocumentActions actions_;
    QBoxLayout* commands_ = nullptr; // the command column, outside the scrolling
    QVBoxLayout* left_ = nullptr;
    QGridLayout* card_ = nullptr;
    bool closing_ = false;
};

} // namespace inspections
