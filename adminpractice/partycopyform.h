#pragma once
// The copy window (Tinformation_copy_Form): the candidates of its mode in a
// grid, "Поиск" over their surnames, "Скопировать", "Выход" and, for the
// experts' reference, "Экспорт в excel". Binds and forwards to PartyCopyLogic.
#include "adminpractice/partycopy.h"
#include "platform/ui/teardown.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class QTableView;

namespace ui {
class Debounce;
}

namespace adminpractice {

class Tinformation_copy_Form : public QDialog {
    Q_OBJECT
public:
    Tinformation_copy_Form(TDataModule1& dm, int mode, db::Dataset* experts = nullptr, QWidget* parent = nullptr);
    ~Tinformation_copy_Form() override { ui::silenceChildren(this); }
    PartyCopyLogic& logic() { return logic_; }

    void copyClick();
    // The search waiting for the typing to pause runs now.
    void flushSearch();

    QLineEdit* EditSearch = nullptr;
    QTableView* DBGrid1 = nullptr;
    QPushButton* BtnCopy = nullptr;
    QPushButton* BtnExport = nullptr;

private:
    PartyCopyLogic logic_;
    ui::Debounce* search_ = nullptr;
};

// Registers "Tinformation_copy_Form": the mode is the context's formTag; mode
// 4 copies into the dataset the option "target" points to (a db::Dataset*
// as quintptr), or else the data module's dataset named by "dataset".
void registerPartyCopyWindow();

} // namespace adminpractice
