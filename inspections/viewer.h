#pragma once
// The journal viewer (TProsmotr_form) without a screen: fifteen department
// journals over a period, each declared once as a ViewerJournal (caption,
// columns, date columns, orderings, its statement's select list, main table
// and joins, and the columns its filters restrict), and ViewerLogic, which
// keeps the window's filters, assembles the statement from fixed fragments
// with named parameters, opens it into the shared Q_PROSM, counts its rows
// (from the main table and the joins that decide them) and opens the current
// row in its editing form.
//
// Journals: 1 orders, 2 acts, 3 prescriptions, 4 propaganda, 5 fire
// automatics, 6 training, 7 fire-proofing, 8 fires, 9 risk assessments,
// 10 declarations, 11 representations, 12 information letters, 13 man-made
// emergencies, 14 the weekly summary of the inspectors' work, 15 the
// violations written in prescriptions.
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

class TDataModule1;

namespace db {
class Dataset;
}

namespace inspections {

// The rows a journal reads when it opens (the grid reads on as it scrolls).
inline constexpr int kViewerFirstPage = 100;

struct ViewerColumn {
    QString field;
    QString title;
    int width = 80;
    bool hidden = false;
    bool centred = false;
};

// A menu item of the period's date column: its caption and the column (with
// its alias) the period restricts.
struct ViewerDate {
    QString caption;
    QString column;
    bool timestamp = false; // a date and time: the period's last day is taken whole
};

struct ViewerOrder {
    QString caption;
    QString clause; // " ORDER BY ..."
};

// What correction does with a journal's row.
enum class ViewerCorrection { Form, Unavailable, None };

// A join of a journal's statement. A look-up is an outer join to a table by
// its key (or by one row chosen as the key): it neither drops nor repeats a
// row of the journal, it only adds columns, and the count leaves it out
// unless a condition names what it joins. Any other join decides the rows.
struct ViewerJoin {
    QString text; // " LEFT JOIN MASTER C on A.TIP_O=C.UNICOD"
    bool lookup = true;
};

struct ViewerJournal {
    int tag = 0;
    QString caption;
    QList<ViewerColumn> columns;
    QList<ViewerDate> dates;      // the first is the default
    bool dateMenu = true;         // more than one date column offered by the menu
    bool periodHint = true;       // "Измените дату фильтрации ..." on the period group
    QList<ViewerOrder> orders;
    bool firstOrderChosen = false;
    // The statement up to its where clause: the select list, " from " and the
    // main table A, the joins in their order (empty for the weekly summary).
    // The first join is a small table's: an ordered journal's rows are sorted
    // with the columns of the main table and of its first join (the later
    // look-ups are read for the rows fetched), and an object card alone
    // carries some 13 KB of text to sort.
    QString select;
    QString from;
    QList<ViewerJoin> joins;
    QString head() const;
    // Its rows are sorted by their keys and the order's values alone, the
    // main table's row and the look-ups then read for the rows fetched: its
    // rows carry long texts that a sort of whole rows would copy over and
    // over. Only for an order naming nothing but the main table's columns.
    bool narrowSort = false;
    QString fixedCondition;       // a condition of the journal itself ("A.COD_P=1"), or empty
    // The columns each filter restricts; empty where the filter plays no part.
    QString kindColumn;
    QString inspectorColumn;
    QString supervisionColumn;
    QString departmentColumn;
    QString typeColumn;
    bool overdue = false;          // "Просроченные предписания"
    bool retryWithoutOrder = false; // the acts journal and the weekly summary
    bool readWhole = false;         // few rows (the weekly summary): read at once and counted by them
    ViewerCorrection correction = ViewerCorrection::Form;
    QString form;                  // the editing form's class
    QList<ViewerColumn> lowerColumns; // the objects of an order (journal 1)
};

// The journal of a tag 1..15 (tag 3 for anything else).
const ViewerJournal& viewerJournal(int tag);
// The main table of a journal, whose columns its editing form writes back.
QString viewerMainTable(int tag);
// The names a journal's statement adds to its main table's columns.
QStringList viewerAddedNames(int tag);

// The inspection-type tree: its nodes in order with their codes (the
// grouping node "Внеплановые" is −2, its children the types of unplanned
// inspections read from MASTER).
struct ViewerTypeNode {
    QString caption;
    int code;
    bool child;
};
QList<ViewerTypeNode> viewerTypeNodes(TDataModule1& dm);

struct ViewerStatement {
    QString body;  // select, where and filters, no ordering
    QString order; // " ORDER BY ..." or empty
    QString count; // the rows body lists, counted without reading its columns
    QVariantMap params;
    QString text() const { return body + order; }
    QString countText() const { return count; }
};

// The window's filters; each opening starts with them empty.
struct ViewerFilters {
    QDate from, to;       // today − 7 days .. today
    int dateIndex = 0;    // the date column chosen in the menu
    int orderIndex = -1;  // -1: not ordered
    QString inspector;    // the inspector's short name, empty: everybody
    QList<int> kinds;     // object kind codes, empty: every kind
    int supervision = 0;  // 1..3, 0: every supervision
    QList<int> types;     // inspection type codes, empty: every type
    bool overdue = false;
};

// The filters of a fresh window of the journal: the week up to today, the
// first date column, the first ordering where the journal chooses it, "ГПН"
// where the supervision group shows, nothing else.
ViewerFilters viewerDefaultFilters(int tag);

// A journal's statement for the filters; the departments are the own one,
// or in a regional database the ticked ones (Global).
ViewerStatement viewerStatement(int tag, const ViewerFilters& filters);

class ViewerLogic : public ViewerFilters {
public:
    ViewerLogic(TDataModule1& dm, int tag);

    int tag() const { return tag_; }
    const ViewerJournal& journal() const { return *journal_; }
    bool regional() const;
    bool supervisionShown() const { return !journal_->supervisionColumn.isEmpty() || tag_ == 14; }
    bool typeTreeShown() const { return !journal_->typeColumn.isEmpty(); }

    // "Период анализа" with the chosen date column's caption in quotes.
    QString periodCaption() const;

    ViewerStatement statement() const { return viewerStatement(tag_, *this); }
    // Opens the journal into Q_PROSM (its first page fetched). The acts
    // journal and the weekly summary, failing, say so and open unordered.
    void apply();
    db::Dataset& rows() const;
    db::Dataset& orderObjects() const;
    // "Всего записей - N", or the failure text.
    QString countText() const { return countText_; }
    qint64 count() const { return count_; }

    // The objects of the current order into Q_PROSM1 (journal 1 only).
    void followOrder();

    // The message that refuses correction, empty when it may go on (the
    // identification itself is asked by correct()).
    QString correctionRefusal() const;
    // "Корректировка": the checks, then the editing form through openWindow
    // under Global.Tag 90. Returns whether a form was opened.
    bool correct();

private:
    void countRows();

    TDataModule1& dm_;
    int tag_;
    const ViewerJournal* journal_;
    ViewerStatement current_;
    QString countText_;
    qint64 count_ = -1;
};

} // namespace inspections
