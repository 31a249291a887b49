#pragma once
// "Окно ввода нарушений": the window over ViolationEditor. The opener
// positions the owner dataset (OB_ACT, OB_PREDP or OB_ADMPR of the data
// module) on the document, sets Global.Tag to 20, 30 or 60, creates the
// window and shows it modally; the case card also makes "Скопировать из
// акта" visible (setCopyFromActVisible) before showing it.
#include "platform/ui/teardown.h"
#include <QDialog>
#include <QList>
#include <functional>
#include <memory>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTableView;
class QToolButton;

namespace ui {
class DateEdit;
}

namespace inspections {
class ViolationEditor;
}

// The group tabs: buttons in as many rows as they need.
class ViolationTabs : public QWidget {
    Q_OBJECT
public:
    explicit ViolationTabs(QWidget* parent = nullptr);
    ~ViolationTabs() override { ui::silenceChildren(this); }
    void setTabs(const QStringList& captions, int current);
    int count() const { return int(buttons_.size()); }
    int current() const;
    QString caption(int i) const;
    QPushButton* button(int i) const { return buttons_.value(i); }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int w) const override;

signals:
    void tabChosen(int index);

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void place(int width, bool apply, int* height) const;
    QList<QPushButton*> buttons_;
    QButtonGroup* group_;
};

class Tact_meropr_form : public QDialog {
    Q_OBJECT
public:
    // Takes the context from Global.Tag; raises db::Error for other contexts.
    explicit Tact_meropr_form(QWidget* parent = nullptr);
    ~Tact_meropr_form() override;

    inspections::ViolationEditor& logic() { return *logic_; }
    // The case card shows "Скопировать из акта".
    void setCopyFromActVisible(bool on);

    // Handlers (also for tests).
    void BitBtn_add_newClick();
    void BitBtn2Click();  // "Вид нарушения"
    void BitBtn1Click();  // "Наименование нарушения"
    void BitBtn3Click();  // "Основной документ"
    void DBLookupComboBox1Exit();
    void btn_show_documentClick();
    void BitBtn15Click(); // object name into the place
    void BitBtn_DeleteClick();
    void BitBtn_copyClick();
    void BitBtn4Click();  // "Скопировать из акта"
    void BitBtn5Click();  // "Скопировать невып. мероприятия предписания"
    void BitBtn6Click();  // "Отметить по дате контрольной проверки"
    void BitBtn7Click();  // "Отметить все как выполненные"
    void TabControl1Change(int index);
    void RadioGroup1Click();
    void ComboBox1Change();
    void SpeedButton19Click(); // "Экспорт в Excel"
    void BitBtn_CloseClick();

    QLabel* Edit_object;        // the current object's name and address
    QLabel* Label_nom;          // "Номер текущего акта : ..."
    QGroupBox* RadioGroup1;     // "Фильтр нарушений"
    QRadioButton* RadioAll;
    QRadioButton* RadioObject;
    QComboBox* ComboBox1;       // objects of the filter
    ViolationTabs* TabControl1;
    QTableView* DBGrid1;
    QToolButton* NavFirst;
    QToolButton* NavPrior;
    QToolButton* NavNext;
    QToolButton* NavLast;
    QGroupBox* GroupBoxItem;
    QPushButton* BitBtn2;       // "Вид нарушения"
    QLineEdit* DBEdit_name;     // NAME
    QLineEdit* DBEdit_num;      // NUM_PP
    QComboBox* DBLookupComboBox2; // object of the item
    QToolButton* BitBtn15;
    QPushButton* BitBtn3;       // "Основной документ"
    QComboBox* DBLookupComboBox1; // regulation
    QPushButton* btn_show_document;
    QLineEdit* DBEdit_full;     // FULL_NAME_DOC
    QLineEdit* DBEdit_mesto;    // MESTO_NAR
    QPushButton* BitBtn1;       // "Наименование нарушения"
    QPlainTextEdit* DBMemo1;    // NAIMEN
    QLabel* Label_otv;
    QLineEdit* DBEdit_otv;      // OTV_LISO
    QLabel* Label_srok;
    ui::DateEdit* DBEdit_srok;  // SROK_VIP
    QLabel* Label_vip;
    ui::DateEdit* DBEdit_vip;   // DATE_VIP
    QPushButton* BitBtn6;
    QPushButton* BitBtn_add_new;
    QPushButton* BitBtn_Delete;
    QPushButton* BitBtn_copy;
    QPushButton* BitBtn4;
    QPushButton* BitBtn5;
    QPushButton* BitBtn7;
    QPushButton* BitBtn11;      // "ППБ"
    QPushButton* BitBtn12;      // "ТР"
    QPushButton* BitBtn13;      // "НД"
    QPushButton* SpeedButton19; // "Экспорт в Excel"
    QPushButton* BitBtn_Close;

protected:
    void done(int result) override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void build();
    void bindControls();
    void refresh();
    void SetItemControlsEnabled(bool on);
    void run(const std::function<void()>& handler);
    std::unique_ptr<inspections::ViolationEditor> logic_;
    bool closing_ = false;
};
