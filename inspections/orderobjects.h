#pragma once
// The objects an order covers and the kinds reference of the inspection card.
//
// TPROV_OT_OBJCT_Form ("На какой объект выписано распоряжение") keeps the
// list OB_PROV_TO_OBJCT of the current inspection (DataModule1's PROV_OBS)
// and finds more objects of the current object's (OBJ's) department to add:
// at the same address, of the same legal entity, or by name.
//
// TVID_PROVERKA_Help_form ("Справочник по видам проверок") shows the kinds
// the current inspection may take (the card's kind list IBQTIP_P) with their
// full names and descriptions; in context 5 a double click gives the
// inspection the kind.
#include "platform/db/dataset.h"

#include <QDialog>
#include <QString>
#include <QVariantMap>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class TDataModule1;

namespace inspections {

// ---------------------------------------------------------------- objects of an order

// The row that puts an object on the list of an inspection order
// (OB_PROV_TO_OBJCT), with a new key: every writer of that row goes through
// here. Written in the update transaction: inside a write unit it belongs to
// the unit, alone it is committed at once. Returns the row's key; raises
// db::Error (nothing written) when the key cannot be had or the row is refused.
qint64 addObjectToOrder(TDataModule1& dm, const QVariant& raion, const QVariant& order, const QString& codIdent);

class OrderObjectsLogic {
public:
    explicit OrderObjectsLogic(TDataModule1& dm);
    ~OrderObjectsLogic();
    OrderObjectsLogic(const OrderObjectsLogic&) = delete;
    OrderObjectsLogic& operator=(const OrderObjectsLogic&) = delete;

    db::Dataset& list() const;   // OB_PROV_TO_OBJCT of the inspection
    db::Dataset& search() const { return *search_; }
    db::Dataset& inspection() const; // PROV_OBS
    db::Dataset& object() const;     // OBJ

    // The list of the current inspection (re)opened.
    void openList();

    // The search filter.
    struct Filter {
        bool sameAddress = true;      // "Оставить объекты только по текущему адресу"
        bool sameOrganisation = false;// "Оставить все ЭКНД текущего ЮЛ/ИП"
        QString name;                 // "Фильтр по названию"
    };
    struct Query {
        QString sql;
        QVariantMap params;
    };
    // The selection for a filter: the department's objects that are not
    // archived, narrowed by the filter; every value is a parameter.
    Query findQuery(const Filter& f) const;
    // FindObjects: reopens the search list.
    void FindObjects(const Filter& f);

    // Header of the window.
    QString orderNumber() const;
    QString objectName() const;
    QString objectInn() const;

    // The add button, a double click or Enter on the search list: false when
    // the object is already on the list (told to the user) or nothing is chosen.
    bool addChosen();
    // Inserts one covered object and shows it on the list.
    void NEW_ZAP(const QVariant& idr, const QVariant& uniProv, const QString& codid);
    // The remove button: the current list row after the question; the row of
    // the object the user came from and the row of the object the inspection
    // was started on stay. True when a row was removed.
    bool removeCurrent();
    // Closing: pending edits of the list are posted.
    void closeWindow();

private:
    TDataModule1& dm_;
    std::unique_ptr<db::Dataset> search_;
};

class TPROV_OT_OBJCT_Form : public QDialog {
    Q_OBJECT
public:
    explicit TPROV_OT_OBJCT_Form(TDataModule1& dm, QWidget* parent = nullptr);
    ~TPROV_OT_OBJCT_Form() override;
    OrderObjectsLogic& logic() { return *logic_; }

    // The filter the controls show.
    OrderObjectsLogic::Filter filter() const;
    // "Фильтровать".
    void BitBtnFilterClick();
    // The add and remove buttons.
    void BitBtnAddClick();
    void BitBtnDelClick();

    QLabel* LabelNom = nullptr;      // "Номер распоряжения"
    QLabel* LabelObjct = nullptr;    // "ЭКНД"
    QLabel* LabelInn = nullptr;      // "Информация о ЮЛ/ИП"
    QTableView* DBGridList = nullptr;
    QTableView* DBGridSearch = nullptr;
    QCheckBox* CheckBoxAddress = nullptr; // "Оставить объекты только по текущему адресу"
    QCheckBox* CheckBoxInn = nullptr;     // "Оставить все ЭКНД текущего ЮЛ/ИП"
    QLineEdit* EditName = nullptr;        // "Фильтр по названию"
    QPushButton* BitBtnFilter = nullptr;  // "Фильтровать"
    QPushButton* BitBtnAdd = nullptr;     // "Добавить в список"
    QPushButton* BitBtnDel = nullptr;     // "Удалить из списка"
    QPushButton* BitBtnExit = nullptr;    // "Выход"

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void build();
    void showHeader();

    std::unique_ptr<OrderObjectsLogic> logic_;
    bool shown_ = false;
};

// ---------------------------------------------------------------- kinds reference

class TVID_PROVERKA_Help_form : public QDialog {
    Q_OBJECT
public:
    // Opens the kinds in context 5 (Global.Tag at creation).
    explicit TVID_PROVERKA_Help_form(TDataModule1& dm, QWidget* parent = nullptr);
    ~TVID_PROVERKA_Help_form() override;

    db::Dataset& kinds() const { return *kinds_; }
    int context() const { return context_; }
    // OpenKinds: the kinds the current inspection may take, standing on its kind.
    void OpenKinds();
    // A double click: the inspection gets the current kind and the window closes.
    void DBGrid1DblClick();

    QTableView* DBGrid1 = nullptr;
    QPlainTextEdit* DBMemoName = nullptr; // "Полное наименование проверки"
    QPlainTextEdit* DBMemoDescr = nullptr;// "Описание"

private:
    void showCurrent();

    TDataModule1& dm_;
    std::unique_ptr<db::Dataset> kinds_;
    int context_ = 0;
};

} // namespace inspections
