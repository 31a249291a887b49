#pragma once
// The journal of attached documents ("Журнал учета документов",
// TPROSMOTR_DOC_Form): the files of DOCUMENT of every department created in
// a period, by kind, by name and by the name of their object, opened with the
// desktop's program. The list never reads the files themselves: a file is
// read when it is opened. Object names come from the main database, one
// statement for each batch of rows shown.
//
// Also the file naming shared with the object card's page "Документы".
#include "platform/db/dataset.h"
#include "platform/db/database.h"

#include <QDate>
#include <QDialog>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableView;
class TDataModule1;

namespace ui {
class DateEdit;
class Debounce;
} // namespace ui

namespace documents {

// The extensions an attached document's file may have.
const QStringList& attachedExtensions();
// The file in folder that a stored NAME and RAS name, reduced to a plain file
// name that stays in the folder (empty name: "1"; an extension not among
// attachedExtensions: ".doc").
QString attachedFilePath(const QString& folder, const QString& name, const QString& ras);
// Writes bytes as attachedFilePath(folder, name, ras) and opens the file
// with the desktop's program. A file open elsewhere is named ("Закройте файл
// ... и повторите попытку") and nothing is written. Returns the path written,
// or empty.
QString openAttachedFile(const QString& name, const QString& ras, const QByteArray& bytes, const QString& folder);

class DocumentJournalLogic {
public:
    explicit DocumentJournalLogic(TDataModule1& dm);
    // Over given connections: the main database (object names) and the
    // documents database, each with its reading transaction.
    DocumentJournalLogic(db::Database& main, db::Transaction& mainRead, db::Database& docs,
                         db::Transaction& docsRead);
    ~DocumentJournalLogic();
    db::Dataset& list() const { return *list_; }

    // The list's selection for the filters set.
    static QString listSelect(bool byKind, bool byName);

    // "Период анализа": from now minus 7 days to now at first.
    QDate from, to;
    // "Фильтровать по виду документа": 0 "Все", 1 to 5 the kinds.
    void setKind(int vid);
    int kind() const { return kind_; }
    // Whether a change of a name field restarts its timer.
    bool nameChanged(const QString& text) const;
    bool objectNameChanged(const QString& text) const;
    // The timers: fewer than three characters clear the filter.
    void applyName(const QString& text);
    void applyObjectName(const QString& text);
    const QString& nameFilter() const { return name_; }
    const QString& objectFilter() const { return objectName_; }

    // Selects the list again.
    void rebuild();
    // The object's name of a listed row (key "ID_RAION/OBJCT_COD"), read
    // with the names of all rows fetched so far that have none yet.
    QString objectNameOf(const QString& key);
    // Statements run for object names (for the tests and the benchmark).
    int nameStatements() const { return nameStatements_; }

    // "Открыть документ" (and a double click): the path written, or empty.
    QString open(const QString& folder);

private:
    void fetchNames();
    db::Database& main_;
    db::Transaction& mainRead_;
    db::Database& docs_;
    db::Transaction& docsRead_;
    std::unique_ptr<db::Dataset> list_;
    int kind_ = 0;
    QString name_, objectName_;
    QSet<QString> objectKeys_; // the objects whose names match, while that filter is set
    QHash<QString, QString> names_;
    int namedUpTo_ = 0;
    int nameStatements_ = 0;
};

class TPROSMOTR_DOC_Form : public QDialog {
    Q_OBJECT
public:
    explicit TPROSMOTR_DOC_Form(QWidget* parent = nullptr);
    ~TPROSMOTR_DOC_Form() override;
    DocumentJournalLogic& logic() { return *logic_; }

    void applyClicked();
    void openClicked();

    ui::DateEdit* DateTimePicker1;
    ui::DateEdit* DateTimePicker2;
    QPushButton* BtnApply;
    QComboBox* ComboKind;
    QLineEdit* EditObjectName;
    QLineEdit* EditName;
    QTableView* DBGrid1;
    QPushButton* BtnOpen;
    QPushButton* BtnExit;
    ui::Debounce* NameTimer;
    ui::Debounce* ObjectNameTimer;

private:
    std::unique_ptr<DocumentJournalLogic> logic_;
};

void registerDocumentJournal();

} // namespace documents
