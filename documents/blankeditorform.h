#pragma once
// "Редактор бланка" (Tzp_bl) and its save dialog "Сохранение бланка"
// (TInputBoxForm). The work is done by documents::BlankEditorLogic.
#include "documents/blankeditor.h"
#include "platform/ui/teardown.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace ui {
class Debounce;
}

namespace documents {

class TInputBoxForm : public QDialog {
    Q_OBJECT
public:
    TInputBoxForm(BlankEditorLogic& editor, QWidget* parent = nullptr);
    ~TInputBoxForm() override { ui::silenceChildren(this); }
    QLineEdit* EdNameBlank;
    QPushButton* BtnPersonal; // "Личный"
    QPushButton* BtnCommon;   // "Общий"
    int savedUni = 0;

private:
    void save(bool common);
    BlankEditorLogic& editor_;
};

class Tzp_bl : public QDialog {
    Q_OBJECT
public:
    Tzp_bl(TDataModule3& dm3, BlankDesignerLogic* designer, int savedTag, QWidget* parent = nullptr);
    ~Tzp_bl() override;

    BlankEditorLogic& logic() { return logic_; }
    // Loads the blank (working copy, catalogue); called by the opener.
    void FormShow();
    void STGZamenFilter();
    void copyCurrentToken();
    void BtnSaveClick();
    void BtnFillClick();

    QLabel* LabelName;
    QPlainTextEdit* Memo1;
    QComboBox* ComboGroups;
    QLineEdit* EditSearchName;
    QLineEdit* EditSearchToken;
    QLabel* LabelFilter;
    QTableWidget* STGZamen;
    QPushButton* BtnSave;     // "Сохранить"
    QPushButton* BtnFill;     // "Сформировать"
    QPushButton* BtnExit;     // "Выход"
    QCheckBox* CheckNew;      // "Сохранить как новый бланк"
    QPushButton* BtnTokens;   // "Открыть файл замен"
    QLabel* LabelEditor;      // the right side: where the blank is edited
    QPushButton* BtnReopen;   // opens the working copy again

    void done(int r) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    BlankEditorLogic logic_;
    BlankDesignerLogic* designer_;
    ui::Debounce* search_;
};

} // namespace documents
