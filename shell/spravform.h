#pragma once
// The one modal pick list of the program. The caller hands it a data source
// of DataModule1 whose dataset is open, describes the grid columns, shows at
// most one search panel and learns the choice from the data source's tag:
//
//   Tsprav_Form f;
//   f.setWindowTitle("Выбор населенного пункта");
//   f.setDataSource(&DataModule1->src("DS_PUNKT"));      // tag := 0
//   f.addColumn("NAME", "Наименование", 300);
//   f.showPanel(Tsprav_Form::Settlements);
//   ui::messages().exec(&f);
//   if (f.takeChoice()) ... the current row of PUNKT ...
//
// "Выбрать", a double click and Enter in the grid set the tag to 1 and close;
// "Отказ" and Escape close without touching it.
//
// The search panels: violation wordings (reselects the list of that
// supervision type, narrowed by the texts), normative documents,
// settlements, streets and inspectors (these move the cursor to the first
// row that matches, from the third character typed). Search texts reach the
// database only as parameters and match literally ("%" and "_" included).
#include <QDialog>
#include <QString>
#include <optional>

class QCheckBox;
class QFrame;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class TDataModule1;

namespace db {
class Dataset;
class DataSource;
} // namespace db

namespace ui {
class DatasetModel;
}

// The searches and the pick protocol, without a screen.
class SpravSearch {
public:
    explicit SpravSearch(TDataModule1& dm);

    void setDataSource(db::DataSource* src); // its tag := 0
    db::DataSource* dataSource() const { return src_; }
    db::Dataset* dataset() const;
    // The choice: the data source's tag := 1.
    void choose();

    // ---- violation wordings (grid dataset over AGS_VID_NAR)
    // Acts when the trimmed text is longer than two characters or a name
    // search is set; a shorter text clears the name search. Returns whether
    // the list was selected again.
    bool violationNameChanged(const QString& text);
    // Always acts; an empty text clears the document search.
    bool violationDocChanged(const QString& text);
    // "Отключить фильтр по виду нарушения": the list of the supervision type.
    void violationKindFilterOff();
    bool hasNameSearch() const { return !namePattern_.isEmpty(); }
    bool hasDocSearch() const { return !docPattern_.isEmpty(); }
    std::optional<int> supervisionType() const { return typNadzor_; }

    // ---- cursor searches: the panel's lookup on the main database, then the
    // grid's dataset goes to the first row whose field begins with the value
    // found. Nothing happens for two characters or fewer. True when the
    // cursor moved.
    enum CursorPanel { Documents = 6, Settlements = 7, Streets = 8, Inspectors = 9 };
    bool cursorSearch(CursorPanel panel, const QString& text);

    // Prepares IBQ_main as the inspector list (idr: "(code,code,...)" or
    // empty for all departments) and stands on the identified user's row.
    void inspekVibor(const QString& idr);

private:
    void reselectViolations();
    TDataModule1& dm_;
    db::DataSource* src_ = nullptr;
    QString namePattern_;
    QString docPattern_;
    std::optional<int> typNadzor_;
};

class Tsprav_Form : public QDialog {
    Q_OBJECT
public:
    enum SearchPanel { NoPanel = 0, ViolationWordings = 5, Documents = 6, Settlements = 7, Streets = 8, Inspectors = 9 };

    explicit Tsprav_Form(QWidget* parent = nullptr);
    ~Tsprav_Form() override;

    SpravSearch& search() { return search_; }

    // The grid's data source (a data source of DataModule1 whose dataset is open); its tag := 0.
    void setDataSource(db::DataSource* src);
    void addColumn(const QString& field, const QString& title, int width,
                   Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);
    // Shows the memo under the grid with a field of the current row.
    void showMemo(const QString& field);
    void showPanel(SearchPanel panel);
    // The inspector picker: IBQ_main over the active inspectors (of the
    // departments idr lists), caption, columns and the inspector search.
    void inspek_vibor(const QString& idr);

    // The choice protocol for callers: true when a row was chosen (the tag
    // goes back to 0).
    bool takeChoice();
    // "Выбрать", a double click, Enter in the grid.
    void choose();

    QTableView* DBGrid1;
    QPlainTextEdit* DBMemo1;
    QPushButton* BitBtn1; // "Выбрать"
    QPushButton* BitBtn2; // "Отказ"
    QFrame* Panel5;       // violation wordings
    QFrame* Panel6;       // normative documents
    QFrame* Panel7;       // settlements
    QFrame* Panel8;       // streets
    QFrame* Panel9;       // inspectors
    QLineEdit* Edit_naimen;   // "Поиск по наименованию:"
    QLineEdit* Edit_doc;      // "Поиск по № документа:"
    QCheckBox* CheckBox1;     // "Отключить фильтр по виду нарушения"
    QLineEdit* Edit6;
    QLineEdit* Edit7;
    QLineEdit* Edit8;
    QLineEdit* Edit9;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QFrame* makeCursorPanel(const QString& name, const QString& label, QLineEdit*& edit,
                            SpravSearch::CursorPanel panel);
    SpravSearch search_;
    ui::DatasetModel* model_ = nullptr;
};
