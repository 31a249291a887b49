#pragma once
// The complex-safety passport of an object ("Паспорт комплексной
// безопасности учреждения (заполняется для объектов МКБ)", TPKB_FORM) over
// the shared dataset OB_PASPORT_OBJ.
//
// The editor shows one passport: the one the opener names by its key
// (options "ID_RAION" and "UNI"), else the object's first by UNI. Its value
// lists accept only their items and store the chosen text; the passport
// reports count the stored texts by the same table (passportChoices).
// Institution types come from TYPE_OBJECT ordered by OB; the group headers
// 1, 7, 14 and 18 cannot be chosen.
#include "objects/recordwidgets.h"
#include "platform/db/dataset.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class TDataModule1;

namespace ui {
class DateEdit;
}

namespace objects {

// One value list of the passport: its column, its caption on the form and
// the texts offered (and stored).
struct PassportChoice {
    QString field;
    QString caption;
    QStringList values;
};
const QList<PassportChoice>& passportChoices();
const PassportChoice* passportChoice(const QString& field);

// One item of the type list.
struct PassportType {
    int id = 0;
    QString text; // as shown: " - " before a type of a group
    bool header = false;
};
bool isPassportTypeHeader(int id);
// The type list: TYPE_OBJECT by OB, rows with an empty TEXT left out.
QList<PassportType> loadPassportTypes(TDataModule1& dm);

inline const QString kPassportHeaderRefused = QStringLiteral(
    "Выберите элемент более конкретно. Элементы отмеченные серым цветом не подлежат выбору!");

class PassportLogic {
public:
    PassportLogic(TDataModule1& dm, const QVariantMap& options = {});
    db::Dataset& passports() const; // OB_PASPORT_OBJ
    db::Dataset& obj() const;
    const QList<PassportType>& types() const { return types_; }
    // The list index of a type id; -1 when it is not offered.
    int typeIndex(const QVariant& id) const;

    void Range_zap();
    // A new passport of the object, filled from it, stored at once.
    void NEW_ZAP();
    // The type chosen at a list index: a header is refused (told) and the
    // index of the item after it returned; otherwise the type is written and
    // the index returned as it is.
    int chooseType(int index);
    // "Удалить" (caption "Внимание"): true when the passport shown was deleted.
    bool deleteClicked();
    // "ФИО инспектора".
    void chooseInspector();
    // Closing: the required type (raises), pending edits posted, dataset closed.
    void closing();

    // The object's values shown read-only (items 3, 4, 6, 8, 9, 10, 16).
    QString ownershipText() const;
    QString legalFormText() const;
    QString addressText() const;

private:
    QString referenceName(const char* table, const char* column) const;
    TDataModule1& dm_;
    QVariant keyRaion_, keyUni_;
    QList<PassportType> types_;
};

class TPKB_FORM : public RecordDialog {
    Q_OBJECT
public:
    explicit TPKB_FORM(const QVariantMap& options = {}, QWidget* parent = nullptr);
    ~TPKB_FORM() override;
    PassportLogic& logic() { return logic_; }

    // After the user chose a type item (mouse or keyboard).
    void typeActivated(int index);
    void showRecord();
    void deleteClicked();
    void printClicked();
    // The value-list combo of a column.
    QComboBox* choiceBox(const QString& field) const;

    QLabel* LabelObject;
    QTabWidget* Pages;
    QComboBox* ComboTYPE;
    QLineEdit* EditSOBSTV;
    QLineEdit* EditVID_ORG;
    QLineEdit* DBEditADRESURLICO;
    QLineEdit* EditADDRESS;
    QLineEdit* DBEditPATIENTS;
    QLineEdit* DBEditSTAFFS;
    QLineEdit* EditRUKOV;
    QLineEdit* EditCREATE_YEAR;
    QLineEdit* EditMAJOR_REPEARS;
    QLineEdit* EditETAG;
    QLineEdit* DBEditDIST_PCH;
    QPlainTextEdit* DBMemoPRIM;
    ui::DateEdit* DBEditDATE_SOOB;
    QLineEdit* DBEditFAM;
    QPushButton* BtnInspector;
    QPushButton* BtnExit;
    QPushButton* BtnPrint;
    QPushButton* BtnDelete;

protected:
    bool mayClose() override;

private:
    PassportLogic logic_;
    QList<QComboBox*> choiceBoxes_;
};

// Registers the editor with the main window's dispatch ("TPKB_FORM").
void registerPassportWindow();

} // namespace objects
