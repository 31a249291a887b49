#pragma once
// What the journal of inspections ("Журнал учета проверок", Tresult_PPR)
// does, without a screen. Two contexts, by Global.Tag at creation: 1 the
// department's journal for the supervision type Global.typ_nadzor, with its
// period, type, object-kind, sort and district filters; any other value the
// journal of the current object OBJ, listing every begun inspection whose
// order covers it. Under the current inspection the four document lists
// show its acts, prescriptions, cases and the letters of every kind it
// produced under "Представления" (representations and information
// letters alike, each with its kind's name); every list
// reopens its row in its own card for correction.
//
// The journal is one statement assembled from fixed fragments with named
// parameters (JournalStatement); its two counts are built from the same
// fragments. Inspections that have not begun (no DAT_BEG) never appear.
#include "platform/db/dataset.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <memory>

class TDataModule1;

namespace inspections {

// The journal's statement in its fragments.
struct JournalStatement {
    QString select; // "select ... " up to the from clause
    QString from;   // " from PROV_OB A"
    QString joins;  // the looked-up rows, each joined as one row at most
    QString where;  // " where ..." with every filter (on the inspection's own columns)
    QString order;  // " ORDER BY ..."
    QVariantMap params;

    QString text() const { return select + from + joins + where + order; }
    // "select count(*) as KOL" over the same rows: no join adds or drops one.
    QString countText() const;
    // The right holders per inspection kind: a planned inspection counts once
    // for every object its order covers, any other once.
    QString holdersText() const;
};

// What the journal selects: the department journal's filters, or the
// object of the object journal. The supervision type, the database kind,
// the departments and the object kinds come from Global.
struct JournalFilter {
    bool department = true;
    QDate from, to;
    bool byEnd = true;
    int typeIndex = 0;
    int sortIndex = 3;
    QVariant objectRaion;
    QString objectCode;
};
// The journal's statement for a filter. A period that cannot be read is
// left out (badPeriod set).
JournalStatement journalStatement(const JournalFilter& filter, bool* badPeriod = nullptr);

// The items of the type list "Тип проверки:" and of the sort list.
QStringList journalTypeItems();
QStringList journalSortItems();

// The columns of the upper grid: field, title, width, shown at creation.
struct JournalColumn {
    QString field;
    QString title;
    int width;
    bool shown;
    bool centred;
};
QList<JournalColumn> journalColumns(int tipBd);

class JournalLogic {
public:
    enum class Panel { Inspections, Acts, Prescriptions, Representations, Cases };

    // Remembers Global.Tag and, for the object journal, the current object.
    explicit JournalLogic(TDataModule1& dm);
    ~JournalLogic();

    bool departmentJournal() const { return context_ == 1; }
    int context() const { return context_; }
    // The object of the object journal.
    QVariant objectRaion() const { return objectRaion_; }
    QString objectCode() const { return objectCode_; }

    // ---- filters (department journal)
    QDate from, to;
    bool byEnd = true;     // "По дате оконч." (else "По дате начала")
    int typeIndex = 0;     // "Тип проверки:"
    int sortIndex = 3;     // "По районам и №распоряжения"
    bool allDocuments = false; // "Все документы по объекту" (object journal)

    // The settings of a fresh show: the period today − 7 days .. today,
    // "По дате оконч.", "Все типы", "Все документы по объекту" unticked.
    void resetFilters();

    // The journal's statement for the current settings. A period that cannot
    // be read ("Интервал введен некорректно") is left out.
    JournalStatement statement(bool* badPeriod = nullptr) const;

    // "Применить": the journal opened (streamed), the counts, the documents.
    void apply();
    db::Dataset& journal() const { return *journal_; }
    db::Dataset& documents(Panel p) const;
    // The statement the journal was last opened with.
    const JournalStatement& current() const { return current_; }

    // The counts of the last apply (-1 when a count failed).
    qint64 rowCount() const { return rows_; }
    qint64 holders() const { return holders_; }
    // "Проведенные проверки" with its counts.
    QString title() const;
    // The grid's hint: the counting failure, or empty.
    QString countHint() const { return countHint_; }

    // The documents of the current journal row (or of every inspection of
    // the object when allDocuments is set in the object journal).
    void loadDocuments();

    // "Корректировка" of a panel: the checks, then the record's card opened
    // with Global.Tag 95 (department) or 96 (object) and the record named in
    // Global.ppr_result_*; the supervision type is the row's while the card
    // is open and restored afterwards. Returns whether a card was opened.
    bool correct(Panel p);
    // The message that refuses the correction of a panel's current row,
    // empty when it may go on (rights are checked by correct()).
    QString correctionRefusal(Panel p) const;

    // Closing: the object-kind filter is dropped.
    void closeWindow();

private:
    void count();

    TDataModule1& dm_;
    int context_;
    QVariant objectRaion_;
    QString objectCode_;
    std::unique_ptr<db::Dataset> journal_;
    std::unique_ptr<db::Dataset> acts_, prescriptions_, representations_, cases_;
    JournalStatement current_;
    qint64 rows_ = 0;
    qint64 holders_ = 0;
    QString countHint_;
};

} // namespace inspections
