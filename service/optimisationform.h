#pragma once
// "Оптимизация БД" (TForm_medical): three operations to choose from, their
// explanation below, "Выполнить операцию" and "Выход". The work is done by
// service::DatabaseOptimisation.
#include "service/optimisation.h"
#include "platform/ui/teardown.h"

#include <QDialog>

class QGroupBox;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

class TForm_medical : public QDialog {
    Q_OBJECT
public:
    TForm_medical(db::Database& main, db::Database& documents, int idRaion, QWidget* parent = nullptr);
    ~TForm_medical() override { ui::silenceChildren(this); }

    // Selects "Общая информация" (its explanation shown, the run button disabled).
    void FormShow();
    // The clicked operation: its explanation, the run button, its caption bold.
    void RadioButton1Click(QRadioButton* button);
    // Runs the selected operation.
    void BitBtn1Click();

    QGroupBox* GroupBox1;
    QRadioButton* RadioButton1; // Tag 1
    QRadioButton* RadioButton2; // Tag 2
    QRadioButton* RadioButton3; // Tag 3, on top
    QPlainTextEdit* Memo1;
    QPushButton* BitBtn1;       // "Выполнить операцию"
    QPushButton* BitBtn2;       // "Выход"

protected:
    void showEvent(QShowEvent* e) override;

private:
    void ResetOperationFonts();
    QRadioButton* operationButton(int n) const;
    service::DatabaseOptimisation logic_;
    bool shown_ = false;
};
