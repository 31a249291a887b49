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
// A document is known by its key: one the copy made is new; one the copy
// was built with (portablebase.h) is the main database's own row of that key;
// one carried before is the row it became (MOBILE_CARRIED). Every column of
// a carried row that names another row is written through the declaration of
// the carried tables (portablecarried.h): a key through the key that row has
// in the main database, a number of an object through the number the object
// (known by its key) has there; a row neither database has refuses the
// document, and one the same transfer carries goes first.
//
// Of a row that both databases hold (the act's inspection, object card and
// controlled prescription; an office document edited in the copy; a document
// carried again and its items) only what the copy changed since it was built
// or last carried is written: the copy knows its own changes by the base it
// keeps (portablebase.h). A column only the office changed stays as the office
// has it; one both changed stays too and is named in the summary. An item the
// office added stays, one the copy deleted goes unless the office changed it
// meanwhile. A document the office deleted stays deleted unless the copy
// changed it since (then it is added again, and said). Whatever a written
// column names is checked, locked, as the office's own save of the row checks
// it. An object the copy gave a new number (its kind changed there) takes it
// here in the document's write, with every record of it, or the document is
// refused and stays marked; an object the office gave a new number is
// written with that number. A number the copy gave an office case goes
// through the office's own renumbering of a case, or stays refused and said
// while the case's other changes go; a representation names its case at the
// number the case has in the main database.
//
// A document is written into the main database in one transaction of that
// database alone, together with a row of MOBILE_CARRIED naming the copy
// (MOBILE_COPY), the document's key there and the key it got here; only then
// is its mark deleted in the copy. A transfer stopped between the two leaves
// the document marked, and the next one finds it carried: the main row is
// brought up to the copy's changes and the mark goes. A document edited
// again in the copy after its transfer is carried the same way. So a document
// is never in the main database twice, and one whose transfer did not end is
// still marked.
//
// What both changed is kept in the copy (MOBILE_CLASH) in the unit that
// renews its base, since after that no transfer finds it again: a transfer
// ended before its summary was shown leaves it there, and the next summary
// names it first. Once a summary has been shown, what it named is dropped.
#include "platform/db/database.h"
#include "platform/db/statement.h"
#include "service/portablebase.h"
#include "service/portablecarried.h"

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

class BuiltRows;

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

    // 0 when the document (its row in the copy, what it names as the main
    // database names it) may go, else the number of the check that refuses
    // it (its sentence added to the report). Run in the write of the
    // document: every owner it names (its object, its inspection) stays
    // locked until that write ends, so the office cannot delete one
    // meanwhile (an owner being deleted refuses it). missingThere: the object
    // or inspection the main database does not have, whatever its number or
    // key there names (the copy made it).
    int CheckDocumentTransferable(const QString& table, const RowValues& doc, const QString& number,
                                  const QStringList& missingThere = {});

private:
    struct Image {
        QStringList names;
        std::vector<QVariant> values;
        QVariant value(const QString& name) const;
        void set(const QString& name, const QVariant& v);
    };
    struct DocCounts {
        int items = 0;
        int inspection = -1, object = -1, controlled = -1; // -1 not tried or nothing changed, 0 not updated, 1 updated
    };
    // A base to be written into the copy with the document's unmarking (empty prints: dropped).
    struct PendingBase {
        QString table;
        QVariant raion, key;
        QByteArray prints;
    };
    // Where a row of the copy is in the main database.
    struct Identity {
        qint64 mainKey = 0;  // 0: the copy made it and it was never carried
        bool built = false;  // the copy was built with it (the same key)
        bool stored = false; // the main database still has it
    };
    // What becomes of a document.
    enum class Outcome { Refused, Deferred, Added, Readded, Updated, OfficeUpdated, StaysDeleted };

    bool prepare();
    // Locks in the document's write every owner the declaration says its
    // row names; the object or inspection the main database does not hold
    // (its table), or empty. Another owner missing raises its ConflictError.
    QString lockOwners(const QString& table, const RowValues& doc);
    bool stillMarked(const ListRow& row);
    // The key a row of the copy got in the main database (0: none).
    qint64 carriedKey(const QString& table, const QVariant& raion, const QVariant& uni);
    Identity identify(const QString& table, const QVariant& raion, const QVariant& uni);
    // Whether the copy was built with the row under that key: its build
    // recorded it, or the document's write took it as the office's own
    // (a copy built before its build recorded its rows).
    bool builtWith(const QString& table, const QVariant& raion, const QVariant& key) const;
    // A copy built before its build recorded its rows keeps in its base only
    // the objects, the inspections without an act and the prescriptions not
    // under an act it started with, and nothing of its acts and cases; the
    // copy's and the office's generators went on from the same values. Of
    // its document never carried, whose key the office holds: the office's
    // own (its key in the copy's base, one of its items unchanged since the
    // build under the office's key of that document's item, an act of the
    // inspection the office's act of that key closes, which had its act at
    // the build), one made in the field (an act of an inspection that had
    // none at the build), or one that cannot be told.
    enum class Earlier { Office, Field, Unknown };
    Earlier earlierDocument(const QString& table, const RowValues& doc);
    // Takes the office's document and the items it holds under it that the
    // copy holds under the same keys as what the copy was built with.
    void takeAsBuilt(const QString& table, const RowValues& doc);
    // The transaction that wrote the base of a copy built before its build
    // recorded its rows: a row of the copy of that number or lower is as the
    // build left it (0: none known).
    qint64 earlierBuildTx();
    // The keys of the items of a document of the main database (its row there).
    std::set<qint64> officeItemKeys(const CarriedTable& item, const RowValues& officeDoc);
    // A document carried before, taken whole (its owners checked as the office's save checks them).
    void overwriteRow(const QString& table, const Image& image, qint64 key, const QString& label);
    // Checks in the document's write, with each locked, the owners that a
    // stored row's write names, by the declaration's rule for a stored row;
    // one gone raises its text after the row's label.
    void checkOwners(const QString& table, const QString& label,
                     const std::function<QVariant(const QString&)>& valueOf,
                     const std::function<bool(const QString&)>& changed);
    // The number of the document's object: when the copy changed it (the
    // object's kind changed there) and the office did not, the office's
    // object takes the new number in the document's write, every record of
    // it carried, as the office's own change of kind does; true when it did.
    // Raises db::Error (the document refused) when it cannot, or when both
    // changed it.
    bool settleObjectNumber(const RowValues& doc);
    // The number (NOM, NOM_GOD) of the case the main database holds under
    // key, as the copy's row of it has it. Only the copy changed it: the case
    // takes it in the document's write through the office's own renumbering
    // of a case (what names the case by its number follows it), or, when the
    // office refuses the number, keeps its own and the report names both
    // numbers. Both changed it (or, merged without a base, they differ): the
    // office's number stays and the clash is named. whole: the copy's row is
    // taken whole, its number its change. The columns the write of the
    // case's row leaves alone.
    QStringList settleCaseNumber(const RowValues& doc, qint64 key, const std::optional<BaseRow>& base, bool whole,
                                 const QString& number, const QString& label);
    // The number the main database gives the object the copy names by
    // number: the number of the same object (by its key) there. Empty when
    // the main database has no such object (the copy made it, or the office
    // deleted it).
    std::optional<QVariant> officeNumber(const QVariant& number);
    // The key the main database gives the row of target the copy names by
    // key (itself when the copy was built with it, the key it got when
    // carried); empty when neither database has it.
    std::optional<QVariant> officeKey(const QString& target, const QVariant& raion, const QVariant& key);
    // The copy's row with every column that names another row written as the
    // main database names it (portablecarried.h). A value the base already
    // held names what it named at the build. A name the main database cannot
    // resolve raises NamesUncarried, or, when missing is given, names the
    // object or inspection missing there in it (the document's own checks say so).
    RowValues mapped(const QString& table, const RowValues& row, const std::optional<BaseRow>& base,
                     const QString& label, QStringList* missing = nullptr, bool numbers = true);
    // A value that names an organisation by its INN or an inspector by his
    // short name (namedByValue), written as the office names the row the
    // copy names by it: the row of the copy's register holding the value
    // (of the row's department when it has one), held by the copy at its
    // build, is the office's row of the same key (an organisation's COD and
    // ID_RAION, an inspector's ID_RAION and password), and the value is what
    // that row holds there now. A value no row of the copy's register holds
    // stays as it is, as does one the office's register holds when the copy
    // cannot tell the row (made in the copy, or a copy that recorded nothing
    // at its build). Raises db::Error naming the value when the office no
    // longer has that row (deleted, or its key changed), or has nothing of
    // that value for a row it cannot tell.
    QVariant officeName(NamedByValue kind, const QVariant& raion, const QVariant& value, const QString& label,
                        const QString& column);
    // Why a row names what neither database has: the row, the column and what it names.
    QString uncarriedText(const QString& label, const QString& column, const QString& target, const QVariant& key);
    // The copy's row with the keys of its items, for its fingerprints.
    RowValues withItemKeys(const QString& table, RowValues row, const QVariant& copyKey);
    // Whether the copy changed the document or its items since its base (a
    // new number of its object is no change of it).
    bool documentChanged(const QString& table, const RowValues& doc, const std::optional<BaseRow>& base);
    std::vector<RowValues> copyItems(const CarriedTable& item, const RowValues& doc);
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
    // The row's base as written (row: null drops it); asCopyHas, the row as
    // the copy holds it: a value naming a register row that was written as
    // the office names it is the copy's too (namedByValue), so that neither
    // counts as changed.
    void keepBase(const QString& table, const QVariant& raion, const QVariant& key, const RowValues* row,
                  const RowValues* asCopyHas = nullptr);
    const std::set<QString>& mainColumns(const QString& table);
    qint64 nextKey(const QString& generator);
    void insertRow(const QString& table, Image image, const QString& keyColumn, qint64 key);
    // A case naming another case's resolution (NUM_UNI) is joined into it: that case is locked as joining locks it.
    // named: the case the copy's row names; one this transfer carries goes first.
    void lockResolution(const RowValues& caseRow, qint64 key, const QVariant& named, const QString& label);
    // The key of a row of MOBILE_CARRIED (:I, :T, :R, :U).
    void bindCarried(db::Statement& q, const QString& table, const QVariant& raion, const QVariant& copyKey);
    void recordCarried(const QString& table, const QVariant& raion, const QVariant& copyKey, qint64 mainKey);
    // Writes the copy's changes to the main row of the same key; what was written and what clashed.
    RowMerge mergeInto(const QString& table, const QString& keyColumn, const RowValues& copy, const RowValues& main,
                       const QVariant& mainKey, const QStringList& skip, const QString& label);
    // An act's inspection, object card or controlled prescription: 1 when a
    // change was written, 0 when none could be (missing, or only clashes), -1
    // when the copy changed nothing.
    // A document brought along (the controlled prescription) brings its
    // items when withItems; found tells whether the main database has it.
    int carryRow(const QString& table, const QVariant& copyKey, const QVariant& mainKey, bool withItems = false,
                 bool* found = nullptr);
    // The rows of an item table that belong to a document row: the condition
    // (alias T) and its parameters.
    struct ItemRows {
        QString where;
        QVariantMap params;
    };
    static ItemRows itemRows(const CarriedTable& item, const RowValues& doc);
    // The document's items (doc: its row in the copy; docThere: as the main
    // database has it, key the key there): each merged into the row it is in
    // the main database, or inserted; what the copy deleted goes. fresh: an
    // item deleted in the main database is written anew (with a document
    // written anew); counts: the items inserted are counted.
    void carryItems(const QString& table, const RowValues& doc, const RowValues& docThere, qint64 key,
                    const QString& docLabel, DocCounts* counts, bool fresh);
    Outcome transferOne(ListRow& row);
    Outcome writeDocument(const QString& table, const RowValues& docRow, const QString& number, DocCounts& counts);
    // A new case under the number of the office's case of another object (the
    // same year and supervision): said, as the transfer never numbers a case.
    void noteSameCaseNumber(const RowValues& caseRow, qint64 key, const QString& number);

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
    BuiltKeys built_;
    BuiltBases builtBases_;
    std::unique_ptr<BuiltRows> builtRows_; // read when a value names a register row
    std::set<std::pair<QString, qint64>> takenAsBuilt_; // forgotten when a document's write ends
    std::optional<qint64> earlierTx_;
    // The keys the document's write gave (table, key in the copy), and the
    // numbers its objects have in the main database; both forgotten when
    // the write ends.
    std::map<std::pair<QString, qint64>, qint64> writeKeys_;
    std::map<QString, std::optional<QVariant>> numbers_;
    QString notes_; // what the report says of the document once it is written
    // Other documents the document's write carried whole: their marks go with its own.
    struct Mark {
        QString table;
        QVariant raion, uni;
    };
    std::vector<Mark> alsoUnmarked_;
    // Rows ticked for this transfer and not yet done: a document naming one goes after it.
    std::set<std::pair<QString, qint64>> pending_;
    bool lastRound_ = false; // nothing is put off any more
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
