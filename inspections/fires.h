#pragma once
// The fires journal of an object ("Пожары", TPOG_Form, table POG_OBG): the
// date, losses, place and cause from the two-level classifiers, the fire
// automatics that worked and how they reacted, the inquiry's result and the
// measures taken against those responsible.
//
// Contexts (Global.Tag at creation): 5 the fires recorded from the current
// inspection (PROV_OBS); 10 the fires of the object card's object and those
// recorded from any inspection whose order covered it; 90 the journal
// viewer's rows, positioned on its row.
#include "inspections/journalrecords.h"
#include "platform/db/dataset.h"

#include <QList>
#include <QString>
#include <memory>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QTableView;
class TDataModule1;

namespace ui {
class DateEdit;
}

namespace inspections {

// An item of the places or causes classifier (UNICOD, NAME, in ORD1 order).
struct ClassifierItem {
    QString code;
    QString name;
};
enum class Classifier { Places, Causes };

// A code that contains "00" heads a group; its items follow it.
bool isClassifierHeading(const QString& code);
// Whether an item is drawn bold: headings; in places also code 99; in causes
// also codes 1, 13, 14, 15, 21, 23, 26 and 41.
bool isBoldItem(Classifier c, const QString& code);
// The text an item is drawn with: a bold item its name, any other " -" + name.
QString itemText(Classifier c, const ClassifierItem& item);
// Whether an item is drawn at all (places: not with an empty name).
bool isDrawnItem(Classifier c, const ClassifierItem& item);

// The plain text of a stored measures text: RTF is read down to its text;
// anything else is returned as it is.
QString plainTextOf(const QString& stored);

class FiresLogic {
public:
    explicit FiresLogic(TDataModule1& dm);
    ~FiresLogic();
    int context() const { return context_; }
    db::Dataset& fires() const; // POG_OBG
    db::Dataset& results() const { return *results_; }             // AGS_REZ
    db::Dataset& reactions() const { return *reactions_; }         // AGS_YPA
    db::Dataset& installations() const { return *installations_; } // SR_PPA of the current fire's object
    const QList<ClassifierItem>& places() const { return places_; }
    const QList<ClassifierItem>& causes() const { return causes_; }

    void Range_zap();
    // A new fire, stored at once (nothing when the key cannot be had).
    void new_zap();
    // "Новая": a pending edit posted first.
    void newClicked();
    // A list item chosen in a closed list: for a heading the user is told
    // "Выберите элемент более конкретно!" and the next item's index is
    // returned (the list then drops down again); otherwise the item's code
    // is written into the fire and -1 returned.
    int choose(Classifier c, int index);
    // A list left: the fire is posted and read again so that MESTO and PRICH follow.
    void listLeft();
    // The measures typed by the user (plain text); nothing when unchanged.
    void setMeasures(const QString& text);
    // The installations listed are those of the current fire's object.
    void followFire();
    void closing();

private:
    TDataModule1& dm_;
    int context_;
    std::unique_ptr<db::Dataset> results_, reactions_, installations_;
    QList<ClassifierItem> places_, causes_;
};

class TPOG_Form : public JournalRecordWindow {
    Q_OBJECT
public:
    explicit TPOG_Form(QWidget* parent = nullptr);
    ~TPOG_Form() override;
    FiresLogic& logic() { return logic_; }
    void new_zap();

    // A list closed on an item (as the user's choice does).
    void listChosen(Classifier c, int index);
    // The current fire shown in the lists and the measures.
    void showFire();

    QTableView* DBGrid1 = nullptr;
    ui::DateEdit* DBDateDAT_POG = nullptr;
    ui::DateEdit* DBDateDAT_RAZ = nullptr;
    QLineEdit* DBEditYSCHERB = nullptr;
    QLineEdit* DBEditGIB = nullptr;
    QLineEdit* DBEditTRAVM = nullptr;
    QComboBox* ComboMESTO = nullptr; // "Место возникновения :"
    QComboBox* ComboPRICH = nullptr; // "Причина пожара :"
    QComboBox* DBLookupREZ = nullptr;
    QComboBox* DBLookupNYPA = nullptr;
    QComboBox* DBLookupYPA = nullptr;
    QPlainTextEdit* MemoMERI = nullptr;

protected:
    db::Dataset& recordRows() override { return logic_.fires(); }
    void newRecord() override { logic_.newClicked(); }
    void closeRecordRows() override { logic_.closing(); }
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QComboBox* classifierCombo(const char* name, Classifier c);
    FiresLogic logic_;
    bool loadingMeasures_ = false;
};

} // namespace inspections
