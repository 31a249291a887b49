#pragma once
// The identity document of a person in the case forms: its kind, the series
// and number stored masked (docs::MaskDocumentField), the date of issue and
// the issuer. Kind 13, the insurance number, keeps the number in the series
// box: the number box and its label hide and the series box widens.
#include "platform/db/dataset.h"

#include <QGroupBox>
#include <QList>
#include <QPair>
#include <QString>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {
class DateEdit;
}

namespace adminpractice {

inline constexpr int kInsuranceNumber = 13;

// The kinds in list order: value and text.
const QList<QPair<int, QString>>& identityKinds();

// How the group is laid out for a kind.
struct IdentityLayout {
    bool numberShown = true;
    QString seriesCaption;
    int seriesWidth = 89;
};
// Nothing for no kind (the layout stays as it is).
std::optional<IdentityLayout> identityLayout(const QVariant& kind);

// Vid_doc: on a form, the combo "RxDBComboBox1" decides the layout of
// "LabelSeriy", "edit1", "labelNumber" and "Edit2".
void Vid_doc(QWidget* form);
// The same for the open window of that object name (nothing when none is open).
void Vid_doc(const QString& formName);

// The stored series and number of a row, unmasked, and their storing.
class IdentityDocLogic {
public:
    IdentityDocLogic(db::Dataset& row, const QString& seriesField, const QString& numberField);
    QString series() const;
    QString number() const;
    // "Сохранить": the typed texts stored masked (the row put into edit).
    // False (with the masking's message) when a text cannot be masked.
    bool save(const QString& series, const QString& number);

private:
    QString unmask(const QString& field) const;
    db::Dataset& row_;
    QString series_, number_;
};

// "Идентификация ФЛ": the group with its "Изменить" / "Сохранить" button.
class IdentityGroup : public QGroupBox {
    Q_OBJECT
public:
    // Fields of source's row: kind, series, number, date of issue, issuer.
    IdentityGroup(db::DataSource* source, const QString& prefix, QWidget* parent = nullptr);
    // Whether the series and number are open for typing.
    bool isOpen() const { return open_; }
    // "Изменить" / "Сохранить".
    void toggle();
    // Closing the window: typed series and number stored as "Сохранить" does.
    bool storeIfOpen();
    // Shows the stored values (masked while closed).
    void load();

    QComboBox* RxDBComboBox1 = nullptr;
    QLabel* LabelSeriy = nullptr;
    QLineEdit* edit1 = nullptr;
    QLabel* labelNumber = nullptr;
    QLineEdit* Edit2 = nullptr;
    ui::DateEdit* DateIssued = nullptr;
    QLineEdit* EditIssuer = nullptr;
    QPushButton* BtnChange = nullptr;

private:
    void setOpen(bool open);
    void kindChosen(int index);
    db::DataSource* source_;
    QString kindField_, seriesField_, numberField_;
    bool open_ = false;
};

} // namespace adminpractice
