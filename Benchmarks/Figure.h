// One number that ./bench reports, with the most it should be. A figure is a ratio to a floor that was measured in
// the same run, so it means the same on any machine. Define one at file scope and it is listed:
//
//     const Figure kCloneGrowth("clone-growth", 12.0, MeasureCloneGrowth);
#pragma once

#include <functional>
#include <string_view>
#include <vector>

class Figure
{
public:
    Figure(std::string_view name, double goal, double (*measure)());
    Figure(const Figure&) = delete;
    Figure& operator=(const Figure&) = delete;

    static const std::vector<const Figure*>& All();

    std::string_view GetName() const { return m_Name; }
    double GetGoal() const { return m_Goal; }
    double Measure() const { return m_Measure(); }

private:
    std::string_view m_Name;
    double m_Goal;
    double (*m_Measure)();
};

// The seconds that the fastest of `runs` calls took: the one that the rest of the machine disturbed least.
double BestSeconds(int runs, const std::function<void()>& work);
