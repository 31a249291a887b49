#pragma once
// The dice of the generated administrative cases: seeded draws, picks from
// a list, and dates of a year and the year before (now and then a little
// outside them, with a given share of none); and a statement run with its
// values as positional parameters.
#include "platform/db/statement.h"

#include <QDate>
#include <QVariant>
#include <initializer_list>
#include <random>

namespace reptest {

class CaseDice {
public:
    explicit CaseDice(unsigned seed) : gen_(seed) {}
    int between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(gen_); }
    bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(gen_) < p; }
    QVariant pick(std::initializer_list<QVariant> list) { return *(list.begin() + between(0, int(list.size()) - 1)); }
    // A date of the two years, now and then a little outside, with the given share of none.
    QVariant date(int year, double none)
    {
        if (chance(none))
            return {};
        return QDate(year - 1, 1, 1).addDays(between(-10, 740));
    }

private:
    std::mt19937 gen_;
};

inline void runWith(db::Statement& st, const QVariantList& values)
{
    for (int i = 0; i < values.size(); ++i)
        st.setParam(i, values[i]);
    st.execute();
}

} // namespace reptest
