#pragma once
// The territorial body of the region ("Настройки территориального органа
// ЗЕМК", TForm_nastr_organ) over the shared dataset NASTR_ORGAN_ZEMK: one row
// per region, under the key the document filler reads it by
// (documents::territorialBodyKey). The row is made when missing; every
// change is stored at once.
#include "platform/db/dataset.h"

#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;
class TDataModule1;

namespace objects {

class TerritorialBodyLogic {
public:
    explicit TerritorialBodyLogic(TDataModule1& dm);
    db::Dataset& organ() const; // NASTR_ORGAN_ZEMK
    QString key() const { return key_; }
    // Opening: positioned on the region's row, made and stored when missing.
    void opening();
    // Closing: pending edits stored, the dataset closed.
    void closing();

private:
    TDataModule1& dm_;
    QString key_;
};

class TForm_nastr_organ : public QDialog {
    Q_OBJECT
public:
    explicit TForm_nastr_organ(QWidget* parent = nullptr);
    ~TForm_nastr_organ() override;
    TerritorialBodyLogic& logic() { return logic_; }
    void reject() override;

    QLineEdit* DBEditNAME;
    QLineEdit* DBEditADRES;
    QLineEdit* DBEditTEL;
    QLineEdit* DBEditFAX;
    QLineEdit* DBEditMAIL;
    QLineEdit* DBEditFIO;
    QLineEdit* DBEditDOLG;
    QLineEdit* DBEditZVAN;
    QPushButton* BtnExit;

private:
    TerritorialBodyLogic logic_;
    bool closed_ = false;
};

void registerTerritorialBodyWindow();

} // namespace objects
