#pragma once
// "Протокол" / "Протокол о временном запрете деятельности" (Tprotocol_form):
// the parties, the hearing place, the explanation and, for the ban, the
// covered violations. The window binds and forwards; ProtocolLogic does the work.
#include "adminpractice/protocol.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;

namespace ui {
class DateEdit;
}

namespace adminpractice {

class Tprotocol_form : public QDialog {
    Q_OBJECT
public:
    Tprotocol_form(AdmCaseLogic& card, int tag, QWidget* parent = nullptr);
    ~Tprotocol_form() override;
    ProtocolLogic& logic() { return logic_; }

    // One identity-document group: the offender's or the representative's.
    struct IdentityGroup {
        bool representative = false;
        QComboBox* kind = nullptr;
        QLabel* seriesLabel = nullptr;
        QLineEdit* series = nullptr;
        QLabel* numberLabel = nullptr;
        QLineEdit* number = nullptr;
        ui::DateEdit* issued = nullptr;
        QLineEdit* issuer = nullptr;
        QPushButton* button = nullptr;
        bool open = false;
    };
    // "Изменить" / "Сохранить".
    void identityClick(IdentityGroup& g);
    // The kind's layout: the insurance number lives in the series box alone.
    void applyKind(IdentityGroup& g);
    // The boxes refilled from the stored values (masked while closed).
    void showIdentity(IdentityGroup& g);
    void deleteClick();

    QTabWidget* PageControl1 = nullptr;
    IdentityGroup offender, representative;
    QLineEdit* EditSuspension = nullptr;
    QTableView* GridItems = nullptr;
    QTableView* GridCovered = nullptr;
    QLabel* LabelPersonal = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    void done(int result) override;

private:
    void build();
    QWidget* summaryPage();
    QWidget* legalPage();
    QWidget* personPage();
    QWidget* representativePage();
    QWidget* peoplePage(const char* prefix, const QString& first, const QString& second);
    QWidget* hearingPage();
    QWidget* explanationPage();
    QWidget* violationsPage();
    QWidget* identityBox(IdentityGroup& g, QWidget* parent);
    QList<int> selectedItems() const;

    ProtocolLogic logic_;
    bool shown_ = false;
};

} // namespace adminpractice
