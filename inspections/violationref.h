#pragma once
// "Справочник нарушений": the stock wordings of violations (AGS_VID_NAR) of
// one supervision type, shown for one kind of violation (AGS_VID_MEROPR) and
// one class of functional fire hazard (AGS_VED, or 0 "Не учитывать ФПО" for
// wordings that hold for every class) at a time. The items editor offers
// these wordings with their regulations.
//
// ViolationRef is the window without a screen; TForm_Add_VID_NAR binds to it.
// Wordings of every department are listed together; a new one records the
// user's department. Every change is written at once.
#include "platform/db/dataset.h"

#include <QDialog>
#include <QString>
#include <QVariant>
#include <memory>
#include <optional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class QToolButton;
class TDataModule1;

namespace inspections {

class ViolationRef {
public:
    ViolationRef(TDataModule1& dm, int typNadzor);
    ~ViolationRef();
    ViolationRef(const ViolationRef&) = delete;
    ViolationRef& operator=(const ViolationRef&) = delete;

    int typNadzor() const { return typ_; }
    db::Dataset& kinds() const;            // AGS_VID_MEROPR of the type; its current row is the kind
    db::Dataset& wordings() const;         // AGS_VID_NAR
    db::DataSource& wordingsSource() const;
    db::Dataset& regulations() const;      // AGS_VID_DOC of the type, without regulation 1
    db::Dataset& classes() const { return *classes_; } // IbQueryFPO; its current row is the class
    db::DataSource& classesSource() const { return *classesSrc_; }

    // Kinds, regulations and classes of the type; the first kind of the type
    // (1, 201, 301) and the first class ("Не учитывать ФПО"); the wordings.
    void create();

    QVariant currentKind() const;  // COD
    QString kindName() const;      // NAME1
    QVariant currentClass() const; // COD, 0 for every class
    QString className() const;     // NAME
    QString classFullName() const; // NAME1

    // The wordings of the current kind and class; a pending edit is posted first.
    void reloadWordings();
    // The editing panel is usable exactly when the list is not empty.
    bool panelEnabled() const;

    // "Вид нарушения": the kind picker; a chosen kind becomes current. The
    // wordings are read again whatever the outcome.
    void chooseKind();
    void kindChosen(std::optional<int> code);
    // Makes a kind current (false when the type has no such kind).
    bool setKind(int code);
    // "Классификация объектов по ПО": the class pick list; cancelling keeps the class.
    void chooseClass();
    bool setClass(int code);

    // "Добавить": a new wording of the current kind and class, written at once.
    void add();
    // Leaving the regulation box that shows shownName: the full reference := that name.
    void regulationBoxLeft(const QString& shownName);
    // "Удалить" after a question.
    void remove();
    // "Просмотреть документ": the current wording's regulation.
    void viewDocument();
    // Closing: the pending edit posted, the lists closed.
    void close();

private:
    TDataModule1& dm_;
    int typ_;
    std::unique_ptr<db::Dataset> classes_;
    std::unique_ptr<db::DataSource> classesSrc_;
};

} // namespace inspections

class TForm_Add_VID_NAR : public QDialog {
    Q_OBJECT
public:
    // For Global.typ_nadzor (taken now, held for the window's lifetime).
    explicit TForm_Add_VID_NAR(QWidget* parent = nullptr);
    ~TForm_Add_VID_NAR() override;

    inspections::ViolationRef& logic() { return *logic_; }

    void BitBtn4Click(); // "Вид нарушения"
    void BitBtn5Click(); // "Классификация объектов по ПО"
    void BitBtn1Click(); // "Добавить"
    void BitBtn2Click(); // "Удалить"
    void BitBtn6Click(); // "Просмотреть документ"
    void DBLookupComboBox1Exit();
    void BitBtn3Click(); // "Выход"

    QPushButton* BitBtn4;
    QLabel* Label_kind;
    QPushButton* BitBtn5;
    QLabel* Label_class;
    QGroupBox* GroupBox1;
    QTableView* DBGrid1;
    QToolButton* NavFirst;
    QToolButton* NavPrior;
    QToolButton* NavNext;
    QToolButton* NavLast;
    QGroupBox* Panel2; // the editing panel
    QComboBox* DBLookupComboBox1;
    QLineEdit* DBEdit1;       // FULL_NAME_DOC
    QPlainTextEdit* DBMemo1;  // NAIMEN
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
    QPushButton* BitBtn6;
    QPushButton* BitBtn7;     // "ТР": no action
    QPushButton* BitBtn3;

protected:
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void build();
    void refresh();
    void SetWordingPanelEnabled(bool on);
    void run(const std::function<void()>& handler);
    std::unique_ptr<inspections::ViolationRef> logic_;
    bool closing_ = false;
};
