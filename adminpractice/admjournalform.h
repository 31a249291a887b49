#pragma once
// The journal of administrative practice window (TADMPR_PROSM_FORM): the
// period, inspector, object-kind, district, formation, supervision and
// violator filters, the identification-number search, the coloured journal
// grid with its filter menus, summary, total and legend, and the buttons
// that open the case card, the repeat offences and the export. Its logic is
// AdmJournalLogic (admjournal.h).
#include "adminpractice/admjournal.h"
#include "platform/ui/teardown.h"

#include <QDialog>
#include <memory>

class CheckedComboBox;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QTableView;
class QTimer;

namespace adminpractice {

class JournalModel;

class TADMPR_PROSM_FORM : public QDialog {
    Q_OBJECT
public:
    explicit TADMPR_PROSM_FORM(QWidget* parent = nullptr);
    ~TADMPR_PROSM_FORM() override;
    AdmJournalLogic& logic() { return *logic_; }

    // "Применить".
    void apply();
    // A filter-menu entry chosen (an empty key: the menu's "remove" entry).
    void chooseMenu(JournalMenu m, const QString& key);
    void showAll();
    // The legend beside a point of the window; hidden by Timer1.
    void showLegend(const QPoint& at);
    // The colour of a text rule.
    static QColor textColour(RowText t);
    static QColor lightColour();
    // The text of a coloured rule in the grid's focused current cell.
    static QColor focusedTextColour() { return QColor(Qt::yellow); }

    QGroupBox* GroupBoxPeriod = nullptr;
    QDateEdit* DateTimePicker1 = nullptr;
    QDateEdit* DateTimePicker2 = nullptr;
    QMenu* PeriodMenu = nullptr;
    QLineEdit* Edit1 = nullptr;            // identification number
    QCheckBox* ChBxFIO_nar = nullptr;
    QLineEdit* EditFIO_nar = nullptr;
    QPushButton* Button1 = nullptr;        // "Применить"
    QPushButton* Button2 = nullptr;        // "Инспектор:"
    QLabel* StaticText1 = nullptr;
    QPushButton* SpeedButton1 = nullptr;
    QPushButton* Button3 = nullptr;        // "Тип объекта :"
    QCheckBox* CheckBox2 = nullptr;
    QPushButton* SpeedButton2 = nullptr;
    QComboBox* ComboBox1 = nullptr;        // sort
    QWidget* PanelDistrict = nullptr;
    QPushButton* BitBtn4 = nullptr;
    CheckedComboBox* JvCheckedComboBox1 = nullptr;
    QWidget* PanelFormation = nullptr;
    QComboBox* ComboBox4 = nullptr;
    QCheckBox* CheckBox3 = nullptr;        // "Отображать состояние ДАП"
    QCheckBox* CheckBox4 = nullptr;        // "Все ДАП"
    QRadioButton* Radio[4] = {};
    QPushButton* BitBtn5 = nullptr;        // "Корректировка"
    QPushButton* BitBtn2 = nullptr;        // "Нарушители"
    QPushButton* BitBtn3 = nullptr;        // "Журнал ДАП"
    QPushButton* BitBtn7 = nullptr;        // "&Рецидив"
    QPushButton* BitBtn1 = nullptr;        // "Выход"
    QLabel* LabelSummary = nullptr;
    QLabel* LabelTotal = nullptr;
    QTableView* DBGrid1 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QFrame* PanelLegend = nullptr;
    QTimer* Timer1 = nullptr;

public slots:
    void done(int r) override;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void build();
    void bind();
    void buildMenus();
    void readFilters();
    void showFilters();
    void pickInspector();
    void chooseKinds();
    void refreshKindBox();
    void setPeriodItem(int i);
    void fillFormations();
    void showRepeats();

    std::unique_ptr<AdmJournalLogic> logic_;
    JournalModel* model_ = nullptr;
    QList<QAction*> periodActions_;
};

// "Печать журнала административной практики": the journal's selection
// ("По дате") or a range of case numbers of a year ("По номеру").
class TForm_prn_admrn : public QDialog {
    Q_OBJECT
public:
    TForm_prn_admrn(AdmJournalLogic& journal, QWidget* parent = nullptr);
    ~TForm_prn_admrn() override { ui::silenceChildren(this); }
    // "OK": the document written (and opened); its path, empty when none.
    QString print(bool open = true);

    QRadioButton* ByDate = nullptr;   // "По дате"
    QRadioButton* ByNumber = nullptr; // "По номеру"
    QLineEdit* Edit1 = nullptr;       // "c"
    QLineEdit* Edit2 = nullptr;       // "по"
    QLineEdit* Edit3 = nullptr;       // "год:"
    QWidget* PanelNumbers = nullptr;
    QPushButton* BitBtnOk = nullptr;
    QPushButton* BitBtnBack = nullptr; // "Возврат"

private:
    AdmJournalLogic& journal_;
};

void registerAdminJournalWindows();

} // namespace adminpractice
