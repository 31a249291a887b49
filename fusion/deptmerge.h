#pragma once
// The merge of a department's whole database, restored from its archive into
// a private file and opened embedded: its stale deletion orders are removed,
// then the rows of the exchanged tables that belong to its departments (all
// of them, or those stamped within the last days) go through the record
// merge typed as read, and the common database drops the department's rows
// that the department no longer has. Everything of the common database
// happens in the archive's one transaction.
#include "fusion/merger.h"
#include "platform/exchange/received.h"

#include <QList>
#include <functional>
#include <map>
#include <set>
#include <vector>

namespace fusion {

struct DepartmentOptions {
    int days = 0;             // KOL_D: statistics days to take, 0 for everything
    bool synchronise = false; // "Режим синхронизации данных": every table, not FIO alone
};

// A copy restored with its indexes inactive: activates those the merge reads
// it by (the primary keys of the exchanged tables and OBJCT's index of INN).
// False when the engine refused (its message in why); the copy is still
// read then, only slower.
bool activateReadingIndexes(db::Database& copy, QString* why = nullptr);

// Every relation the merge reads of a department's database: the merge
// list's tables and the statistics days. Each statement on the database
// names its relation through this list, so the catalogue check, which
// covers it, covers every read.
const QStringList& relationsRead();

// What a department's database may hold around the relations read: plain
// tables, and on them only the schema's own triggers (the one that stamps
// the statistics day and the one that writes a deletion order); no stored
// routine but the schema's own.
exchange::ReceivedShape departmentShape();

class DepartmentSource : public ItemSource {
public:
    // incoming: the restored database, connected; log adds to the run's log,
    // logBeforeLast puts a line in front of its last one.
    DepartmentSource(db::Database& incoming, int sender, DepartmentOptions options, LogSink log, LogSink logBeforeLast);
    ~DepartmentSource() override;

    QString version() override;
    QSet<int> districts(Merger& m) override;
    void mergeInto(Merger& m) override;

    // Whether the incoming database holds the sender's own DISP_RAION row.
    // A failure to read the incoming database, here or in the merge, raises
    // Refusal: the archive is refused with it.
    bool holdsSender();
    // The sender's kind (TIP_BD, 1 when unreadable) and the departments read
    // from the incoming database (the sender first).
    int kind() const { return kind_; }
    const QList<int>& districtList() const { return districts_; }
    // Deletes from the common database the rows of the departments (districts
    // first) that the incoming database lacks: every table, or FIO alone.
    void synchronise(Merger& m, bool everyTable);

private:
    // Reads columns (fixed text) of the sender's own DISP_RAION row in the
    // incoming database; read is given the statement on the row (at its end
    // when there is none) and its transaction.
    void readSenderRow(const QString& columns, const std::function<void(db::Statement&, db::Transaction&)>& read);
    void checkDeletionOrders(Merger& m);
    int threshold();
    void walkTables(Merger& m, int threshold);
    QList<int> incomingDescendants(db::Transaction& t);
    QString districtMarks() const;
    void bindDistricts(db::Statement& q) const;

    db::Database& in_;
    int sender_;
    DepartmentOptions options_;
    LogSink log_, logBeforeLast_;
    int kind_ = 1;
    QList<int> districts_;
    // Tables walked whole, both sides in key order, at the last walk: the
    // stored rows met there, the keys of those among them the department no
    // longer has, and the table's deletion count when the walk began.
    // Synchronising such a table deletes those keys and reads nothing while
    // no deletion has touched it since.
    struct WholeMatch {
        qint64 rows = 0;
        std::vector<std::vector<QVariant>> missing;
        int deletions = 0;
    };
    std::map<QString, WholeMatch> matchedWhole_;
    // The numbers of the copy's deletion orders found stale: not merged.
    std::set<qint64> staleOrders_;
};

} // namespace fusion
