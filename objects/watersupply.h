#pragma once
// The object's internal fire water supply (Tvodopr_form, one row of
// OB_VODOPR per object in the shared dataset VODOPR) and the window that
// edits one long text column of the object row (TMemo_form).
#include "objects/recordwidgets.h"
#include "platform/db/dataset.h"
#include "platform/ui/teardown.h"

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TDataModule1;

namespace ui {
class DateEdit;
}

namespace objects {

inline const QString kWaterRequired = QStringLiteral(
    "Не введены обязательные поля: \"Количество ПК\" или \"Дата последней проверки\". Введите данные или удалите "
    "запись!");

class WaterSupplyLogic {
public:
    explicit WaterSupplyLogic(TDataModule1& dm);
    db::Dataset& vodopr() const;

    // Appends and stores the object's row (VODOPROV 1, ISPR and OBSLUJ 0).
    void NewZAP();
    // "Выход": true when the window may close (the date of the last test and
    // a non-zero number of hydrant valves are entered, or there is no row).
    bool exitClicked();
    // Closing: a row in edit state is posted.
    void closing();
    // "Удалить": true when the row was deleted (the window closes).
    bool deleteClicked();

private:
    TDataModule1& dm_;
};

class Tvodopr_form : public RecordDialog {
    Q_OBJECT
public:
    explicit Tvodopr_form(QWidget* parent = nullptr);
    ~Tvodopr_form() override;
    WaterSupplyLogic& logic() { return logic_; }
    void deleteClicked();

    QCheckBox* DBCheckISPR;
    QCheckBox* DBCheckOBSLUJ;
    ui::DateEdit* DBEditDAT_LAST;
    QLineEdit* DBEditKOL_PK;
    QLineEdit* DBEditDIAM;
    QPlainTextEdit* DBMemoPRIM;
    QPushButton* BtnDelete;
    QPushButton* BtnExit;

protected:
    bool mayClose() override;

private:
    WaterSupplyLogic logic_;
};

// One long text of the object row: the caller names the field and the caption.
class TMemo_form : public QDialog {
    Q_OBJECT
public:
    TMemo_form(const QString& dataSource, const QString& field, const QString& caption, QWidget* parent = nullptr);
    ~TMemo_form() override { ui::silenceChildren(this); }
    QPlainTextEdit* DBMemo1;
    QPushButton* BtnExit;
};

} // namespace objects
