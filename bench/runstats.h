#pragma once
// What several runs of one measure say on a machine whose load changes from
// minute to minute and only ever slows a run down: the best run tells what
// the code does here, the middle one stands beside it.
#include <algorithm>
#include <vector>

namespace benchstats {

struct Spread {
    double best = 0, median = 0;
};

// Of rates (more is better); none gives zeros.
inline Spread spread(std::vector<double> rates)
{
    if (rates.empty())
        return {};
    std::sort(rates.begin(), rates.end());
    return {rates.back(), rates[rates.size() / 2]};
}

} // namespace benchstats
