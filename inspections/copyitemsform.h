#pragma once
// "Скопировать нарушения": the window over CopyItemsLogic. Created by its
// opener with the target (0 prescription, 1 act, 2 case: the current row of
// OB_PREDP, OB_ACT or OB_ADMPR) and shown modally; it writes nothing until
// "Скопировать" and forgets its selection when it closes.
#include <QDialog>
#include <memory>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QTableView;
class QToolButton;

namespace ui {
class Debounce;
}

namespace inspections {
class CopyItemsLogic;
}

class TForm_meropr_copy : public QDialog {
    Q_OBJECT
public:
    explicit TForm_meropr_copy(int tag, QWidget* parent = nullptr);
    ~TForm_meropr_copy() override;

    int Tag() const;
    inspections::CopyItemsLogic& logic() { return *logic_; }

    // Handlers (also for tests).
    void BitBtn3Click();    // "Применить"
    void ComboBox1Change(); // "Отображать документы:"
    void Edit2Change();     // object name typed
    void Timer1Timer();     // 500 ms after the last key
    void CheckBox1Click();  // "Использовать фильтр по виду объекта"
    void Button3Click();    // "Вид объекта..."
    void SpeedButton2Click(); // clear the object kind
    void N2Click();         // documents: "Скопировать все пункты"
    void N3Click();         // items: "Скопировать выбранный пункт"
    void N4Click();         // items: "Скопировать все пункты"
    void N1Click();         // selection: "Удалить"
    void N5Click();         // selection: "Удалить всё"
    void BitBtn1Click();    // "Скопировать"

    QLabel* Label_head;
    QDateEdit* DateTimePicker1;
    QDateEdit* DateTimePicker2;
    QGroupBox* RadioGroup1; // "Надзор"
    QRadioButton* RadioAll;
    QRadioButton* RadioGpn;
    QRadioButton* RadioGo;
    QRadioButton* RadioChs;
    QComboBox* ComboBox1;
    QLineEdit* Edit2;
    QCheckBox* CheckBox1;
    QPushButton* Button3;
    QToolButton* SpeedButton2;
    QPushButton* BitBtn3;
    QLabel* Label_docs;
    QTableView* DBGrid4; // documents
    QTableView* DBGrid5; // items of the current document
    QTableView* DBGrid1; // selection
    QMenu* PopupMenu1;   // selection
    QMenu* PopupMenu2;   // documents
    QMenu* PopupMenu3;   // items
    QPushButton* BitBtn1;
    QPushButton* BtnClose;
    ui::Debounce* Timer1;

protected:
    void done(int result) override;

private:
    void build();
    void readFilter();
    void updateHeading();
    std::unique_ptr<inspections::CopyItemsLogic> logic_;
    bool syncing_ = false;
};
