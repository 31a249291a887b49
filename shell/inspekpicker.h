#pragma once
// Two small pickers many windows share.
//
// TW_INS_FORM picks one inspector from DataModule1's FIO dataset. The caller
// selects the rows that may be chosen, sets FIO.tag to 0, shows the picker
// through ui::messages().exec() and afterwards reads the current FIO row when
// FIO.tag is 1 (resetting it to 0).
//
// TFormCheckTreeView lets the user tick the departments of a regional
// database over the department tree of Global.subordinate_raion; "Применить"
// writes the ticks into its flag list ("Y"/"N"), node i to entry i.
#include "shell/global.h"
#include "platform/ui/teardown.h"

#include <QDialog>
#include <vector>

class QPushButton;
class QTableView;
class QTreeWidget;
class QTreeWidgetItem;

namespace db {
class Dataset;
}

class TW_INS_FORM : public QDialog {
    Q_OBJECT
public:
    explicit TW_INS_FORM(QWidget* parent = nullptr);
    ~TW_INS_FORM() override { ui::silenceChildren(this); }
    // "Выбрать" / a double click: FIO.tag := 1 and close.
    void choose();

    QTableView* DBGrid1;
    QPushButton* BitBtn1; // "Выбрать"
    QPushButton* BitBtn2; // "Отмена"

protected:
    void showEvent(QShowEvent* e) override;

private:
    db::Dataset* fio_;
};

// The ticks of the department tree: node i stands for entry i of the flag list.
class DistrictTreeChecks {
public:
    struct Node {
        QString name;
        QString code;
        int parent = -1; // index of the parent node, -1 at the top
    };
    // The nodes of the tree in depth-first order and the ticks from the flags.
    void load(const TSubordinateR& s);
    const std::vector<Node>& nodes() const { return nodes_; }
    int count() const { return int(nodes_.size()); }
    bool ticked(int i) const { return i >= 0 && i < count() && ticks_[size_t(i)]; }
    // The user's tick: "Все районы" (node 0) and single departments exclude
    // each other; any change of another node unticks node 0, any change of
    // node 0 unticks all the others.
    void setTicked(int i, bool on);
    // Every flag := "Y" for a ticked node, "N" otherwise.
    void apply(TSubordinateR& s) const;

private:
    std::vector<Node> nodes_;
    std::vector<bool> ticks_;
};

class TFormCheckTreeView : public QDialog {
    Q_OBJECT
public:
    explicit TFormCheckTreeView(QWidget* parent = nullptr);
    ~TFormCheckTreeView() override { ui::silenceChildren(this); }
    // "Применить": writes the ticks into Global.subordinate_raion and closes.
    void apply();
    DistrictTreeChecks& checks() { return checks_; }
    // The item that shows node i.
    QTreeWidgetItem* item(int i) const;

    QTreeWidget* TreeView1;
    QPushButton* BitBtn1; // "Применить"
    QPushButton* BitBtn2; // "Выход"

private:
    void showTicks();
    void itemChanged(QTreeWidgetItem* item);
    DistrictTreeChecks checks_;
    std::vector<QTreeWidgetItem*> items_;
    bool updating_ = false;
};
