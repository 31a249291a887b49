#pragma once
// "Конструктор выходных форм": the one window through which blanks are
// listed, added, loaded from files, deleted and opened, and from which the
// blank editor and the blank exchange start. Two roads:
//  - the administrator's designer (main menu; Global.Tag is 1 while it is
//    shown): the common blanks of all departments and the system blanks,
//    with the kind row and the filter group;
//  - the blank chooser of the print path: minimal layout, the blanks of the
//    kind being printed (Global.blanc_type_doc) of every department and
//    owner, and "Распечатать в данном бланке", which closes the window with
//    its Tag set to 10 and the chosen blank as the current row of
//    DataModule3->IBDataSet_Blanc.
//
// Who works and whether he is an administrator come from Global (who_rab,
// current_fio_Admin), never from the row the shared FIO dataset stands on.
#include "platform/db/dataset.h"
#include "platform/ui/datasetmodel.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <functional>
#include <utility>
#include <vector>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class QWidget;
class TDataModule3;

namespace ui {
class DateEdit;
}

namespace documents {

class BlankDesignerLogic;
// The blank editor (opened on the designer's current blank with Global.Tag
// 40), given the designer and the Tag it had. Not set: the editor is
// reported as not available.
void setBlankEditorOpener(std::function<void(BlankDesignerLogic&, int savedTag)> opener);
// "Экспорт" and "Импорт" of the exchange mode, given the designer. Not set:
// reported as not available.
class BlankDesignerLogic;
void setBlankExchange(std::function<void(BlankDesignerLogic&)> exportMarked,
                      std::function<void(BlankDesignerLogic&)> import);

// Everything the designer window does, without a screen.
class BlankDesignerLogic {
public:
    static constexpr int kChosenTag = 10;
    static constexpr int kMaxBlanksPerKind = 50;

    explicit BlankDesignerLogic(TDataModule3& dm3);
    ~BlankDesignerLogic();
    BlankDesignerLogic(const BlankDesignerLogic&) = delete;
    BlankDesignerLogic& operator=(const BlankDesignerLogic&) = delete;

    TDataModule3& dataModule() const { return dm3_; }
    db::Dataset& blanks() const;

    // The administrator's designer: decided by Global.Tag at the time each
    // rule runs.
    static bool adminDesigner();

    // Showing the window: the list selected for the road, fetched whole, the
    // kind filter on "Все". The scroll guard of the blank list acts from now
    // until close().
    void show();
    void close();
    bool active() const { return active_; }
    // The window's temporary folder (ends with a separator).
    const QString& tempFolder() const { return tempFolder_; }

    // Minimal / extended layout (Panel7's Tag: 0 extended, 1 minimal).
    int layoutTag() const { return layoutTag_; }
    bool extended() const { return layoutTag_ == 0; }
    void Panel7Click();
    QString layoutCaption() const;
    bool layoutCaptionGreen() const { return layoutTag_ == 0; }

    // The window's own Tag: kChosenTag after "Распечатать в данном бланке".
    int tag = 0;

    // Administrator's filters: index 0 "Все", i > 0 the kind blankKinds()[i-1].
    static QStringList kindFilterItems();
    int kindFilter() const { return kindFilter_; }
    void setKindFilter(int index);
    const QString& nameSearch() const { return nameSearch_; }
    void setNameSearch(const QString& text);
    // The administrator's list: common and system blanks, narrowed by the filters.
    void reopenAdminList();

    // "Указать путь к бланку": the file last loaded into the blank.
    const QString& fileField() const { return fileField_; }
    void clearFileField() { fileField_.clear(); }

    // Buttons. Each reports its refusals through ui::messages() and returns
    // whether it did its work; database errors raise.
    bool add();            // "Добавить"
    bool loadFile();       // "Изменить директорию"
    bool remove();         // "Удалить"
    bool openTokenList();  // "Открыть файл замен"
    bool openCurrent();    // "Открыть текущий бланк"
    bool choose();         // "Распечатать в данном бланке": true when the window is to close
    bool canClose();       // closing: true when the window may close
    bool openEditor();     // "Редактор бланков"

    // Exchange mode ("Режим экспорта/импорта") and its marks (UNI, marked) in
    // the order rows were first clicked.
    bool exchangeMode() const { return exchange_; }
    bool toggleExchange();
    void toggleMark(int uni);
    bool marked(int uni) const;
    void dropMarks();
    QList<int> markedBlanks() const;
    const std::vector<std::pair<int, bool>>& marks() const { return marks_; }
    void exportMarked();
    void importArchive();

private:
    // The missing-name / missing-file rule of the current row; true when it passes.
    bool currentRowComplete();

    TDataModule3& dm3_;
    bool active_ = false;
    int layoutTag_ = 0;
    int kindFilter_ = 0;
    QString nameSearch_;
    QString fileField_;
    QString tempFolder_;
    bool exchange_ = false;
    std::vector<std::pair<int, bool>> marks_;
};

// The grid model: rows of other departments in red, the mark column drawn as
// a check box.
class BlankGridModel : public ui::DatasetModel {
    Q_OBJECT
public:
    BlankGridModel(db::Dataset* ds, BlankDesignerLogic& logic, QObject* parent = nullptr);
    int markColumn() const { return int(columns().size()) - 1; }
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    void marksChanged();

private:
    BlankDesignerLogic& logic_;
};

// The window. Created on each opening and shown through ui::messages().exec.
class TControl_blank_Form : public QDialog {
    Q_OBJECT
public:
    explicit TControl_blank_Form(QWidget* parent = nullptr);
    ~TControl_blank_Form() override;

    BlankDesignerLogic& logic() { return logic_; }
    int Tag() const { return logic_.tag; }
    void setTag(int t) { logic_.tag = t; }

    // Published handlers.
    void Panel7Click();
    void BitBtn3Click();

    QGroupBox* GroupBox_filters = nullptr; // "Фильтры"
    QLineEdit* Edit_search = nullptr;      // "Поиск по названиию бланка"
    QComboBox* ComboBox_filter = nullptr;  // "Фильтр по типу бланка"
    QTableView* DBGrid1 = nullptr;
    QWidget* Panel5 = nullptr;             // blank properties
    QWidget* Panel_kind = nullptr;         // the field of the "Тип бланка" row
    QComboBox* DBComboBox_type = nullptr;  // TYPE_DOC
    QLineEdit* DBEdit_name = nullptr;      // NAME
    QPlainTextEdit* DBMemo_info = nullptr; // INFO_DOC
    QLineEdit* Edit_path = nullptr;        // the file last loaded
    QPushButton* s2 = nullptr;             // "Изменить директорию"
    ui::DateEdit* DBDateEdit1 = nullptr;   // DAT
    QWidget* Panel8 = nullptr;             // open buttons
    QPushButton* BitBtn1 = nullptr;        // "Открыть файл замен"
    QPushButton* BitBtn2 = nullptr;        // "Открыть текущий бланк"
    QWidget* Panel9 = nullptr;             // add / delete
    QPushButton* BitBtn_add = nullptr;
    QPushButton* BitBtn_del = nullptr;
    QWidget* Panel18 = nullptr;            // editor / exchange / forms
    QPushButton* BtnOpenBlank = nullptr;
    QPushButton* BtnExpImp = nullptr;
    QPushButton* BtnExp = nullptr;
    QPushButton* BtnImp = nullptr;
    QPushButton* BtnDropChecked = nullptr;
    QPushButton* BitBtn10 = nullptr;       // "Формы документов"
    QPushButton* BitBtn3 = nullptr;        // "Распечатать в данном бланке"
    QPushButton* BitBtn_exit = nullptr;    // "Выход"
    QPushButton* Panel7 = nullptr;         // the layout switch bar

    void done(int result) override;
    void reject() override;

private:
    void build();
    void applyLayout();
    void applyExchange();
    void showKind();
    void storeKind(int index);
    void refreshPath();

    BlankDesignerLogic logic_;
    BlankGridModel* model_ = nullptr;
    QFormLayout* props_ = nullptr;
    bool closing_ = false;
};

// The administrator's designer of the main menu: Global.Tag is 1 while it is shown.
void ShowBlankDesigner();

// Registers the documents windows with the main window's dispatcher
// ("TControl_blank_Form") and the shared popup menu's "Выбрать бланк для печати".
void registerDocumentWindows();

} // namespace documents
