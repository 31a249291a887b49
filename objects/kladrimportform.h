#pragma once
// "Импорт улиц из ФИАС" (TForm_Add_street_from_kladr): the user points at a
// street classifier file, connects, chooses a region and a district or city,
// sees its streets and imports them into the department's address reference.
#include "objects/kladrimport.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace objects {

class TForm_Add_street_from_kladr : public QDialog {
    Q_OBJECT
public:
    explicit TForm_Add_street_from_kladr(QWidget* parent = nullptr);
    ~TForm_Add_street_from_kladr() override;
    KladrImportLogic& logic() { return logic_; }

    // The handlers, as the controls run them.
    void chooseFileClicked();
    void connectClicked();
    void regionChosen(int index);
    void areaChosen(int index);
    void importClicked();

    QLabel* Label_path;
    QLineEdit* Edit_path;
    QPushButton* BitBtn_dir;
    QPushButton* BitBtn_connect;
    QGroupBox* GroupBox_region;
    QComboBox* ComboBox_region;
    QGroupBox* GroupBox_area;
    QComboBox* ComboBox_area;
    QGroupBox* GroupBox_streets;
    QTableView* DBGrid1;
    QPushButton* BitBtn_import;
    QPushButton* BitBtn_exit;

private:
    // Runs a step's handler with the hourglass, reports what it raises, then syncs.
    void runStep(const std::function<void()>& handler);
    // Boxes, groups and caption colours as the logic's step says.
    void sync();
    void fillBox(QComboBox* box, const QList<KladrImportLogic::Item>& items);

    KladrImportLogic logic_;
};

void registerStreetClassifierImport();

} // namespace objects
