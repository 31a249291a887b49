#pragma once
// The counters of a merge run, kept for the whole run, the current table and
// the current archive, and the run's log lines.
#include <QString>
#include <QStringList>
#include <map>

namespace fusion {

struct Counters {
    qint64 processed = 0; // records looked up, organisation records, deletion orders
    qint64 inserted = 0;
    qint64 updated = 0;
    qint64 deleted = 0;
    qint64 errors = 0;    // every error logged for a record, an order or the run
    qint64 critical = 0;  // failed commits and backups, errors that escaped a record
    qint64 fkErrors = 0;  // inserts refused for a foreign key (also in errors)
    // Cards of other departments' organisations that a newer card deleted
    // (also in deleted).
    qint64 foreignCards = 0;

    // Takes away what one archive added (its counts from before to after it).
    void takeBack(const Counters& before, const Counters& after)
    {
        for (qint64 Counters::*c : {&Counters::processed, &Counters::inserted, &Counters::updated, &Counters::deleted,
                                    &Counters::errors, &Counters::critical, &Counters::fkErrors, &Counters::foreignCards})
            this->*c -= after.*c - before.*c;
    }
};

struct Tally {
    Counters run, table, archive;
    qint64 repaired = 0; // foreign-key refusals that the retry at the archive's end mended
    // Adds to the counter in all three tiers.
    void add(qint64 Counters::*counter, qint64 n = 1)
    {
        run.*counter += n;
        table.*counter += n;
        archive.*counter += n;
    }
};

// The deletions of one archive: rows deleted per table, in order of first deletion.
struct DeletionList {
    QStringList order;
    std::map<QString, int> counts;
    void add(const QString& table)
    {
        if (!counts.count(table))
            order << table;
        ++counts[table];
    }
    int count(const QString& table) const
    {
        const auto it = counts.find(table);
        return it == counts.end() ? 0 : it->second;
    }
    void clear()
    {
        order.clear();
        counts.clear();
    }
};

} // namespace fusion
