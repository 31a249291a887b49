#pragma once
// Independent fire-risk assessments ("Независимые оценки пожарного риска в
// области ПБ", TForm_nor, table OB_NOR over the shared dataset NOR) and
// fire-safety declarations ("Декларации пожарной безопасности",
// TForm_declaration, table OB_DECLAR over DECLAR) of an object.
//
// Contexts (Global.Tag at creation): 10 the records of the object of OBJ;
// 90 and 91 the rows of the journal viewer's query Q_PROSM (its text and
// parameters), standing on the journal's current row; in 91 the data
// module's before-scroll check stays detached while the window is open.
#include "objects/recordwidgets.h"
#include "platform/db/dataset.h"

#include <QString>
#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class TDataModule1;

namespace ui {
class DateEdit;
}

namespace objects {

inline const QString kDeclarationPrefixError = QStringLiteral("Ошибка при попытке считать номер");
inline const QString kDeclarationInForce = QStringLiteral("действует");
inline const QString kDeclarationCancelled = QStringLiteral("отменена регистрация");
// The state of a declaration as the list shows it.
QString declarationState(const QVariant& sost);
// The number prefix of a department: the first 11 characters of the number
// of its latest numbered declaration (by DAT_NOM, then UNI); empty for none.
QString declarationPrefix(TDataModule1& dm, const QVariant& idRaion);

// What the two windows share: the context, the selection and the scroll
// check of their shared dataset.
class ObjectRecordsLogic {
public:
    ObjectRecordsLogic(TDataModule1& dm, const QString& dataset, const QString& table);
    virtual ~ObjectRecordsLogic();
    ObjectRecordsLogic(const ObjectRecordsLogic&) = delete;
    ObjectRecordsLogic& operator=(const ObjectRecordsLogic&) = delete;

    int context() const { return context_; }
    db::Dataset& rows() const;
    db::Dataset& obj() const;
    void RANGE_ZAP();
    // "Другой инспектор".
    void chooseInspector();
    // Closing: pending edits posted, the dataset closed, the scroll check back.
    void finish();

protected:
    TDataModule1& dm_;

private:
    QString dataset_;
    QString table_;
    int context_;
    bool scrollDetached_ = false;
    std::function<void(db::Dataset&)> savedScroll_;
};

class RiskAssessmentLogic : public ObjectRecordsLogic {
public:
    explicit RiskAssessmentLogic(TDataModule1& dm);
    db::Dataset& methodics() const; // AGS_METHODICS
    db::Dataset& results() const { return *results_; }
    // A new assessment of the object, numbered in the one running series;
    // stored at once. Nothing is stored when a key or number cannot be had.
    void NEW_ZAP_NOR();
    // "Удалить": true when the window is to close. The assessment's
    // commission and experts go with it, in the same write.
    bool deleteClicked();
    // "Экспертная организация".
    void pickExpertOrganisation();
    // "Эксперты".
    void showExperts();
    // Closing: the required fields of the current row (raises), then finish.
    void closing();

private:
    std::unique_ptr<db::Dataset> results_;
};

class DeclarationLogic : public ObjectRecordsLogic {
public:
    explicit DeclarationLogic(TDataModule1& dm);
    db::Dataset& states() const { return *states_; }
    // A new declaration in force, its number begun with the department's prefix.
    void NEW_ZAP_DECLAR();
    // "Удалить": true when the window is to close.
    bool deleteClicked();

private:
    std::unique_ptr<db::Dataset> states_;
};

class TForm_nor : public RecordDialog {
    Q_OBJECT
public:
    explicit TForm_nor(QWidget* parent = nullptr);
    ~TForm_nor() override;
    RiskAssessmentLogic& logic() { return logic_; }
    void addClicked();
    void deleteClicked();

    QLabel* LabelObject;
    QTableView* DBGrid1;
    QLineEdit* DBEditREGIST_NOM;
    ui::DateEdit* DBEditREG_ZEMK;
    ui::DateEdit* DBEditSROK_DEISTV;
    QComboBox* ComboRESULT;
    QComboBox* ComboMETHOD;
    QLineEdit* EditEXP_ORGANIZ;
    QLineEdit* EditEXP_LIC;
    QPlainTextEdit* DBMemoFIO_LIC;
    QLineEdit* DBEditFAM;
    QPushButton* BtnAdd;
    QPushButton* BtnDelete;
    QPushButton* BtnOrganisation;
    QPushButton* BtnInspector;
    QPushButton* BtnExperts;
    QPushButton* BtnExit;

protected:
    bool mayClose() override;

private:
    RiskAssessmentLogic logic_;
};

class TForm_declaration : public RecordDialog {
    Q_OBJECT
public:
    explicit TForm_declaration(QWidget* parent = nullptr);
    ~TForm_declaration() override;
    DeclarationLogic& logic() { return logic_; }
    void addClicked();
    void deleteClicked();

    QLabel* LabelObject;
    QTableView* DBGrid1;
    QLineEdit* DBEditNOM;
    ui::DateEdit* DBEditDAT_NOM;
    QComboBox* ComboSOST;
    QLineEdit* DBEditFIO_CREATE;
    QPlainTextEdit* DBMemoDOP_INFO;
    QLineEdit* DBEditFAM;
    QPushButton* BtnAdd;
    QPushButton* BtnDelete;
    QPushButton* BtnInspector;
    QPushButton* BtnExit;

protected:
    bool mayClose() override;

private:
    DeclarationLogic logic_;
};

// Registers both windows with the main window's dispatch.
void registerAssessmentWindows();

} // namespace objects
