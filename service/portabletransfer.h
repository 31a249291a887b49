#pragma once
// Documents made in a portable copy carried back into the main database. The
// list shows the own department's marked acts, prescriptions and
// administrative cases of the portable database, each once; each ticked
// document still marked is checked against the main database and, when it
// passes, written there with new keys from the main database's generators,
// followed by its items (and, for an act, the changes of its inspection,
// object card and controlled prescription). Values are copied as the
// database gives them, never through text.
//
// Of a row that both databases hold (the act's inspection, object card and
// controlled prescription; a document carried again and its items) only
// what the copy changed since it was built or last carried is written: the
// copy knows its own changes by the base it keeps (portablebase.h). A column
// only the office changed stays as the office has it; one both changed stays
// too and is named in the summary. An item the office added stays, one the
// copy deleted goes unless the office changed it meanwhile. Whatever a
// written column names is checked, locked, as the office's own save of the
// row checks it. An object the copy gave a new number (its kind changed
// there) takes it here in the document's write, with every record of it, or
// the document is refused and stays marked.
//
// A document is written into the main database in one transaction of that
// database alone, together with a row of MOBILE_CARRIED naming the copy
// (MOBILE_COPY), the document's key there and the key it got here; only then
// is its mark deleted in the copy. A transfer stopped between the two leaves
// the document marked, and the next one finds it carried: the main row is
// brought up to the copy's changes and the mark goes. A document edited
// again in the copy after its transfer is carried the same way. So a document is never in the main database twice, and one whose
// transfer did not end is still marked.
//
// What both changed is kept in the copy (MOBILE_CLASH) in the unit that
// renews its base, since after that no transfer finds it again: a transfer
// ended before its summary was shown leaves it there, and the next summary
// names it first. Once a summary has been shown, what it named is dropped.
#include "platform/db/database.h"
#include "platform/db/statement.h"
#include "service/portablebase.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace portable {

// The kinds of the list's drop-down, in its order.
enum class DocKind { All, Acts, Prescriptions, Protocols };
QStringList docKindCaptions();

struct ListRow {
    QString docum;
    QString tableName;
    QDate dat;
    QString blancNom;
    QString fam;
    QString objctName;
    int idRaion = 0;
    qint64 uni = 0;
    bool ticked = false;
};

// The list's statement for a kind (the own department as parameter :R).
QString transferListSql(DocKind kind);
// Reads the list; raises db::Error.
std::vector<ListRow> readTransferList(db::Database& portable, int ownRaion, DocKind kind);

struct TransferCounters {
    int actsAdded = 0, actsNotAdded = 0;
    int actItemsAdded = 0, actItemsNotAdded = 0;
    int prescriptionsAdded = 0, prescriptionsNotAdded = 0;
    int measuresAdded = 0, measuresNotAdded = 0;
    int protocolsAdded = 0, protocolsNotAdded = 0;
    int protocolItemsAdded = 0, protocolItemsNotAdded = 0;
    int inspectionsUpdated = 0, inspectionsNotUpdated = 0;
    int objectsUpdated = 0, objectsNotUpdated = 0;
    int controlledUpdated = 0, controlledNotUpdated = 0;
};

// The closing message: the report followed by the counts and, on a line of
// their own, the changes made in both databases that were left as the main
// database has them ("<row>: <columns>").
QString transferSummary(const QString& report, const TransferCounters& c, const QStringList& clashes = {});

class Transfer {
public:
    // Both databases connected; ownRaion is the own department.
    Transfer(db::Database& portable, db::Database& main, int ownRaion);
    ~Transfer();

    // Transfers the ticked rows in their order, unticking each; reads first
    // what the copy keeps of earlier transfers whose summary was not shown.
    void run(std::vector<ListRow>& rows);
    const QString& report() const { return report_; }
    const TransferCounters& counters() const { return counters_; }
    // What this transfer found changed on both sides.
    const QStringList& clashes() const { return clashes_; }
    // The earlier transfers' kept clashes, then this one's, each once.
    QStringList named() const;
    QString summary() const { return transferSummary(report_, counters_, named()); }
    // The summary has been shown: the copy no longer keeps what it named.
    void summaryShown();

    // 0 when the document (its row in the copy) may go, else the number of
    // the check that refuses it (its sentence added to the report). Run in
    // the write of the document: every owner it names (its object, its
    // inspection) stays locked until that write ends, so the office cannot
    // delete one meanwhile (an owner being deleted refuses it).
    int CheckDocumentTransferable(const QString& table, const RowValues& doc, const QString& number);

private:
    struct Image {
        QStringList names;
        std::vector<QVariant> values;
        QVariant value(const QString& name) const;
        void set(const QString& name, const QVariant& v);
    };
    struct DocCounts;
    // A base to be written into the copy with the document's unmarking (empty prints: dropped).
    struct PendingBase {
        QString table;
        QVariant raion, key;
        QByteArray prints;
    };

    bool prepare();
    // Locks in the document's write every owner the declaration says its
    // row names; the object or inspection the main database does not hold
    // (its table), or empty. Another owner missing raises its ConflictError.
    QString lockOwners(const QString& table, const RowValues& doc);
    bool stillMarked(const ListRow& row);
    // The key a row of the copy got in the main database (0: none), and the same
    // for a document whose row is still there.
    qint64 carriedKey(const QString& table, const QVariant& raion, const QVariant& uni);
    qint64 carriedAs(const QString& table, const QVariant& raion, const QVariant& uni);
    // A document carried before, taken whole (its owners checked as the office's save checks them).
    void overwriteRow(const QString& table, const Image& image, qint64 key, const QString& label);
    // Checks in the document's write, with each locked, the owners that a
    // stored row's write names, by the declaration's rule for a stored row;
    // one gone raises its text after the row's label.
    void checkOwners(const QString& table, const QString& label,
                     const std::function<QVariant(const QString&)>& valueOf,
                     const std::function<bool(const QString&)>& changed);
    // When the copy changed the number of the document's object (its kind
    // changed there) and the office did not, the office's object takes the
    // new number in the document's write, every record of it carried, as the
    // office's own change of kind does; true when it did. Raises db::Error
    // (the document refused) when it cannot.
    bool carryObjectNumber(const RowValues& doc);
    void deleteItems(const QString& table, const QVariant& raion, qint64 key);
    void readKeptClashes();
    // Renews the copy's base, keeps the document's clashes and takes its mark away, in one unit.
    void unmark(const QString& table, const QVariant& raion, const QVariant& uni, const QStringList& clashes);
    db::Statement& portableQuery(const QString& sql);
    db::Statement& portableWrite(const QString& sql);
    db::Statement& mainStatement(const QString& sql);
    bool mainHas(const QString& sql, const QVariantMap& params);
    static Image imageOf(const RowValues& row); // the columns that are not null
    std::vector<RowValues> readPortableRows(const QString& sql, const QVariantMap& params);
    RowValues readMainRow(const QString& table, const QString& keyColumn, const QVariant& raion, const QVariant& key);
    std::optional<BaseRow> baseOf(const QString& table, const QVariant& raion, const QVariant& key);
    void keepBase(const QString& table, const QVariant& raion, const QVariant& key, const RowValues* row);
    const std::set<QString>& mainColumns(const QString& table);
    qint64 nextKey(const QString& generator);
    void insertRow(const QString& table, Image image, const QString& keyColumn, qint64 key);
    // The key of a row of MOBILE_CARRIED (:I, :T, :R, :U).
    void bindCarried(db::Statement& q, const QString& table, const QVariant& raion, const QVariant& copyKey);
    void recordCarried(const QString& table, const QVariant& raion, const QVariant& copyKey, qint64 mainKey);
    // Writes the copy's changes to the main row of the same key; what was written and what clashed.
    RowMerge mergeInto(const QString& table, const QString& keyColumn, const RowValues& copy, const RowValues& main,
                   const QVariant& mainKey, const QStringList& skip, const QString& label);
    // An act's inspection, object card or controlled prescription: 1 when a
    // change was written, 0 when none could be (missing, or only clashes), -1
    // when the copy changed nothing.
    int carryRow(const QString& table, const QString& keyColumn, const QVariant& keyValue);
    void mergeItems(const QString& table, const QVariant& raion, const QVariant& oldKey, qint64 key,
                    const QString& docLabel);
    void transferOne(ListRow& row);
    void writeDocument(const QString& table, const RowValues& docRow, qint64 carried, bool renumbered,
                       DocCounts& counts);

    db::Database& portable_;
    db::Database& main_;
    int own_;
    db::Transaction portableRead_;
    db::Transaction mainWrite_;
    db::Transaction portableWrite_;
    std::map<QString, std::unique_ptr<db::Statement>> portableStatements_;
    std::map<QString, std::unique_ptr<db::Statement>> mainStatements_;
    std::map<QString, std::unique_ptr<db::Statement>> portableWrites_;
    QString copyId_;
    std::map<QString, std::set<QString>> columns_;
    std::vector<PendingBase> pendingBase_;
    QString report_;
    QStringList clashes_;
    QStringList earlier_;          // kept by transfers whose summary was not shown
    std::vector<qint64> keptNos_;  // the rows of MOBILE_CLASH the summary names
    QString lost_; // the engine's text once the main database stopped answering
    TransferCounters counters_;
};

} // namespace portable
