#pragma once
// What the plan of a statement reads: the tables it reads whole, found in
// the engine's detailed plan ("Table "X" as "A" Full Scan"), the small
// reference tables (departments, inspection types, classifiers) aside; and,
// with KESTOR_BENCH_PLANS set, every distinct statement a run prepares that
// reads a table whole.
#include "platform/db/preparedobserver.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringList>
#include <cstdio>
#include <mutex>
#include <vector>

namespace benchplans {

// withSmall: the small reference tables too, marked "(small)".
inline QStringList readWhole(const QString& detailedPlan, bool withSmall = false)
{
    static const QStringList small{
        QStringLiteral("DISP_RAION"), QStringLiteral("MASTER"),      QStringLiteral("AGS_TEM"),
        QStringLiteral("AGS_AGIT"),   QStringLiteral("AGS_PPA"),     QStringLiteral("PROBAS"),
        QStringLiteral("AGS_PRED"),   QStringLiteral("AGS_PRIC"),    QStringLiteral("AGS_MEST"),
        QStringLiteral("AGS_REZ"),    QStringLiteral("AGS_VID_CHS"), QStringLiteral("AGS_SCALE_CHS")};
    static const QRegularExpression scan(QStringLiteral("Table \"(\\w+)\"(?: as \"([^\"]+)\")? Full Scan"));
    QStringList out;
    for (auto it = scan.globalMatch(detailedPlan); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const bool isSmall = small.contains(m.captured(1));
        if (!isSmall || withSmall)
            out << m.captured(1) + (m.captured(2).isEmpty() ? QString() : QLatin1Char(' ') + m.captured(2)) +
                       (isSmall ? QStringLiteral(" (small)") : QString());
    }
    return out;
}

// KESTOR_BENCH_PLANS set: every distinct statement the run prepares (on any
// thread) whose plan reads a table whole is kept, its plan asked of the
// engine once per distinct text, and printed by print() with the tables it
// reads whole (the small reference tables marked "small").
class WholeReads {
public:
    WholeReads()
    {
        if (!qEnvironmentVariableIsSet("KESTOR_BENCH_PLANS"))
            return;
        db::setPreparedObserver([this](const QString& sql, const db::PlanOfPrepared& plan) { heard(sql, plan); });
        on_ = true;
    }
    ~WholeReads() { stop(); }
    WholeReads(const WholeReads&) = delete;
    WholeReads& operator=(const WholeReads&) = delete;

    void stop()
    {
        if (on_)
            db::setPreparedObserver({});
        on_ = false;
    }

    // Stops listening and prints what was heard.
    void print()
    {
        if (!on_)
            return;
        stop();
        std::lock_guard<std::mutex> lock(guard_);
        std::printf("statements prepared: %d distinct, %d reading a table whole\n", int(seen_.size()),
                    int(found_.size()));
        for (const Found& f : found_)
            std::printf("reads whole: %s (prepared %d times)\n  %s\n", qPrintable(f.tables.join(QStringLiteral(", "))),
                        seen_.value(f.sql), qPrintable(QString(f.sql).simplified()));
        std::fflush(stdout);
    }

private:
    struct Found {
        QString sql;
        QStringList tables;
    };

    void heard(const QString& sql, const db::PlanOfPrepared& plan)
    {
        {
            std::lock_guard<std::mutex> lock(guard_);
            int& n = seen_[sql];
            if (n++ > 0)
                return;
        }
        QString detailed;
        try {
            detailed = plan();
        } catch (...) {
            return; // a statement without a plan (a procedure call, a block)
        }
        const QStringList tables = readWhole(detailed, true);
        if (tables.isEmpty())
            return;
        std::lock_guard<std::mutex> lock(guard_);
        found_.push_back({sql, tables});
    }

    bool on_ = false;
    std::mutex guard_;
    QHash<QString, int> seen_;
    std::vector<Found> found_;
};

} // namespace benchplans
