#pragma once
// The program's "today": the workstation's clock, unless a test has fixed it.
// Default periods, the period menu and the dates written into reports read
// it here, so that a test sees the same dates on any day it runs.
#include <QDate>
#include <QDateTime>

namespace appclock {

QDateTime now();
QDate today();

// Fixes the clock at `at`; an invalid date-time gives the workstation's clock back.
void setNow(const QDateTime& at);

// Fixes the clock for a scope and gives the previous setting back afterwards.
class FixedNow {
public:
    explicit FixedNow(const QDateTime& at);
    explicit FixedNow(const QDate& day) : FixedNow(QDateTime(day, QTime(10, 0))) {}
    ~FixedNow();
    FixedNow(const FixedNow&) = delete;
    FixedNow& operator=(const FixedNow&) = delete;

private:
    QDateTime previous_;
};

} // namespace appclock
