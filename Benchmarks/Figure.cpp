/*
 * Keeps the list of figures, which each Figure joins as it is constructed, and times work by the
 * fastest of several runs on a steady clock.
 */
#include "Benchmarks/Figure.h"

#include <algorithm>
#include <chrono>

namespace
{
std::vector<const Figure*>& GetFigures()
{
    // Made on first use, so figures at file scope can register whichever file is initialized
    // first.
    static std::vector<const Figure*> figures;
    return figures;
}
} // namespace

Figure::Figure(std::string_view name, double goal, double (*measure)()) : m_Name(name), m_Goal(goal), m_Measure(measure)
{
    GetFigures().push_back(this);
}

const std::vector<const Figure*>& Figure::All()
{
    return GetFigures();
}

double BestSeconds(int runs, const std::function<void()>& work)
{
    using Clock = std::chrono::steady_clock;
    // With no runs this maximum is what comes back, so `runs` should be at least 1.
    auto best = Clock::duration::max();
    for (int run = 0; run < runs; ++run)
    {
        const auto start = Clock::now();
        work();
        best = std::min(best, Clock::now() - start);
    }
    return std::chrono::duration<double>(best).count();
}
