#pragma once
// The object-kind picker "Виды объекта": the kinds of AGS_OB in nine display
// groups, in two modes chosen by the caller through the window's tag:
//
//   tag 0: several kinds are ticked; "Применить" leaves their codes in
//          ObjectKindFilter (empty = no filter), by which registers, journals
//          and reports narrow their object queries;
//   tag 1: one kind is chosen; the modal result is its kind pick id
//          ("Отказ" gives kPickCancelled).
//
//   Tvib_objct f;
//   f.setTag(1);
//   f.selectKind(kindCode);               // optional preselection
//   const int r = ui::messages().exec(&f); // pick id, or 2
//
// Ticks are kept per kind for the whole visit: switching the display group
// keeps the ticks of the groups not shown, and "Применить" writes them all.
// The search text only moves the selection; it never reaches the database.
#include "shell/objectkinds.h"

#include <QDialog>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QStackedWidget;
class TDataModule1;

namespace objects {

// The captions of the display groups, entry n carrying group number n.
QStringList kindGroupCaptions();

// One list row: "<COD>.<NAME>" and its kind pick id.
struct KindItem {
    QString text;
    int id = 0;
    bool checked = false;
    int code() const { return (id < 0 ? -id : id) % 1000; }
    int group() const { return (id < 0 ? -id : id) / 1000; }
    bool header() const { return code() == 0; }
    // Bold rows: headers and the kinds of one-kind groups.
    bool bold() const { return id >= 0; }
};

// The picker without a screen.
class KindPickerLogic {
public:
    // Reads the whole kind list once (for the order of the chosen kinds)
    // and ticks the kinds of the given filter; shows group 0 ("Все").
    explicit KindPickerLogic(TDataModule1& dm, const ObjectKinds& filter);

    // Display group 0..9: the rows of the kind dataset OB for it.
    void setGroup(int group);
    int group() const { return group_; }
    const std::vector<KindItem>& items() const { return items_; }

    // The user's tick on row i, with the tick rule: a header passes its state
    // to the kinds of its group; a kind of a larger group ticks its header
    // exactly when all kinds of the group are ticked.
    void setChecked(int row, bool on);
    // "Очистить": no kind ticked (shown or not).
    void clearTicks();
    // Kind codes ticked, in the order of the whole list.
    QList<int> tickedKinds() const;

    // The first row whose text contains text (case-insensitive); -1 when none
    // or text is empty.
    int find(const QString& text) const;
    // The first row of a kind code; -1 when none.
    int rowOfKind(int code) const;

    // "Применить" in tag 0: the ticked kinds.
    ObjectKinds chosenKinds() const { return ObjectKinds(tickedKinds()); }

private:
    void refreshChecks();
    TDataModule1& dm_;
    int group_ = -1;
    std::vector<KindItem> items_;
    QSet<int> ticked_;
    QList<int> order_; // kind codes of the whole list, in order
};

class Tvib_objct : public QDialog {
    Q_OBJECT
public:
    explicit Tvib_objct(QWidget* parent = nullptr);
    ~Tvib_objct() override;

    // 0: several kinds into ObjectKindFilter; 1: one kind as the modal result.
    int Tag() const { return tag_; }
    void setTag(int tag);

    KindPickerLogic& logic() { return *logic_; }

    // Preselection of the single-choice list by kind code.
    void selectKind(int code);
    // The display group as the combo's entry.
    void setGroup(int group);
    // The search edit's text changed.
    void search(const QString& text);
    // Row ticks as the user clicks them (check list).
    void toggle(int row);
    // The buttons.
    void apply();  // "Применить"
    void cancel(); // "Отказ"
    void clear();  // "Очистить"

    QLabel* Label1;          // "Группа объектов"
    QComboBox* ComboBox1;
    QLabel* Label2;          // "Поиск"
    QLineEdit* Edit1;
    QStackedWidget* Pages;
    QListWidget* CheckListBox1; // tag 0
    QListWidget* ListBox1;      // tag 1
    QPushButton* BitBtn1;    // "Применить"
    QPushButton* BitBtn2;    // "Отказ"
    QPushButton* BitBtn3;    // "Очистить"

protected:
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void fillLists();
    void showChecks();
    // The width a row needs to show its whole name.
    int widestItem() const;
    void layoutColumns();
    void activateMode();
    std::unique_ptr<KindPickerLogic> logic_;
    int tag_ = 0;
    QString searchText_;
    bool filling_ = false;
};

} // namespace objects

using objects::Tvib_objct;
