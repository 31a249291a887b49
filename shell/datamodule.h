#pragma once
// The shared data layer of the whole program: the connections to the main
// and documents databases, their transactions, the scratch statements, and
// the named datasets (one per table or view that several windows work on),
// each with its data source and, for edited tables, update statements that
// run in the update transaction and are committed at once.
//
// Windows bind to these datasets instead of owning their own, and reopen
// them with their own selection text and parameters.
#include "platform/db/dataset.h"
#include "platform/db/writeunit.h"
#include "shell/global.h"
#include "shell/objectkinds.h"
#include "shell/requiredfields.h"

#include <QDateTime>
#include <QObject>
#include <map>
#include <memory>

class TDataModule1 : public QObject {
    Q_OBJECT
public:
    explicit TDataModule1(QObject* parent = nullptr);
    ~TDataModule1() override;

    // ---- connections and transactions
    db::Database IBDatabase_main;
    db::Database IBDatabase_blanc;
    db::Transaction IBTransaction1;    // the reading transaction of every shared dataset (read-only)
    db::Transaction IBTransaction2;    // update statements, committed at once or by a write unit
    db::Transaction IBTransaction_UNI; // keys and document numbers only
    db::Transaction IBTransaction3;    // documents database: reading (read-only)
    db::Transaction IBTransaction4;    // documents database: short writes
    db::Transaction IBTransaction5;    // documents database: update statements

    // ---- scratch statements (main database, reading transaction; writes go
    // through execWrite below so that they are committed at once)
    db::Statement IBSQL_main;
    db::Statement IBSQL_main2;
    db::Statement IBSQL_TRN_uni;

    // ---- datasets and data sources by name ("OBJ", "FIO", "DS_OBJCT", ...)
    db::Dataset& ds(const QString& name) const;
    db::Dataset* findDataset(const QString& name) const;
    db::DataSource& src(const QString& name) const;
    QStringList datasetNames() const;
    // The update object's name of a dataset ("IBU_FIO"), empty when it has none.
    QString updateObjectName(const QString& dataset) const;

    // Shortcuts for the datasets most windows use.
    db::Dataset& OBJ() const { return ds(QStringLiteral("OBJ")); }
    db::Dataset& FIO() const { return ds(QStringLiteral("FIO")); }
    db::Dataset& DISP_RAION() const { return ds(QStringLiteral("DISP_RAION")); }
    db::Dataset& IBQ_main() const { return ds(QStringLiteral("IBQ_main")); }

    // Reopens a dataset with a new selection text (posting a pending edit first).
    void reselect(db::Dataset& d, const QString& sql);

    // ---- start-up
    enum class LoadResult { Ok, NoSettings, NoMainDatabase, NoVersionColumn, VersionTooOld };
    struct LoadOutcome {
        LoadResult result = LoadResult::Ok;
        QString message;         // the fatal message, when not Ok
        QString blancWarning;    // the documents database could not be opened
    };
    // Reads kestor.ini (and the local department file when it gives no
    // department), connects the main database, runs the version gate,
    // connects the documents database and opens the references.
    LoadOutcome load_iniFile(const QString& filePath, const QString& alternativeLocalIniPath);
    void open_ags(bool open);
    // Commits the transactions, closes the references and disconnects.
    void CloseConnections();
    // Ends the work at once (a termination request): every edit in progress
    // is dropped, writes not yet committed are rolled back, and the databases
    // are detached. Whatever runs afterwards cannot write.
    void abandon();
    // Forgets the current user.
    void clear_cuurent_inspek();

    // ---- record services
    // The next value of a database generator. Raises db::Error with a message
    // when it cannot be had: a key is never 0.
    qint64 NextGenId(const QString& generator);
    // The next document number for a table, year and supervision type
    // (department 0 when numbering is common to the whole database). Raises
    // db::Error with a message on failure: a number is never 0.
    int GetSerialNom(const QString& tableName, int year, int supervisionType);
    // Raises db::Error "Не введены обязательные поля: ...!!!" when a
    // required field of the current row is empty, colouring its controls.
    void CheckRecord(db::Dataset& table);
    // The before-scroll check of the record datasets.
    void BeforeScroll(db::Dataset& ds);
    // Whether a registered document of that date may still be deleted.
    bool checkdate(const QDateTime& date, const QDateTime& now = QDateTime::currentDateTime());
    // "FAM N.O." of the current FIO row.
    QString CopyFio_fromFAM() const;
    static QString shortName(const QString& fam, const QString& name, const QString& otch);
    void spravka(const QString& text) const;
    void Update_EKND();

    // Writes that belong together: a write unit on the update transaction that
    // takes the update objects of the given datasets for its lifetime
    // (db::WriteUnit). Commit it; ended without commit it rolls back, and a
    // unit made inside another joins it.
    db::WriteUnit writeUnit(std::initializer_list<db::Dataset*> datasets = {});
    // Runs writes that belong together in one write unit and commits them
    // together; on any failure nothing of them stays and the failure is raised.
    void inWriteTransaction(const std::function<void(db::Transaction&)>& work);
    // Runs one writing statement in the update transaction and commits it.
    // Returns the rows it changed.
    qint64 execWrite(const QString& sql, const QVariantMap& params = {});

    // The required-fields table (filled by the main window at creation).
    std::vector<TTable>& requiredFields() { return required_; }
    // Whether the table names the field of the dataset as required for its current row.
    bool isRequiredField(const db::Dataset& table, const QString& field) const;

    // Colouring of the controls bound to a dataset's fields; the window glue
    // installs it. fields are written "{FIELD}".
    using ColorHook = std::function<void(const db::Dataset&, const QStringList& fields, bool missing)>;
    static void setColorHook(ColorHook h);
    void ColorRequiredControls(const db::Dataset& ds, const QStringList& fields, bool missing);

private:
    struct Entry {
        std::unique_ptr<db::Dataset> dataset;
        std::unique_ptr<db::DataSource> source;
        QString updateObject;
    };
    void define(const QString& name, const QString& source, const QString& sql, const QString& updateName = {},
                const QString& table = {}, const QStringList& keys = {});
    void bindEvents();
    std::map<QString, Entry> entries_;
    std::map<QString, db::DataSource*> sources_;
    std::vector<TTable> required_;
    bool requiredChecked(const db::Dataset& table) const;
    const TTable* requiredEntry(const db::Dataset& table) const;
};

// The one data module of a run.
extern TDataModule1* DataModule1;
