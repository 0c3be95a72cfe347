// whole-redraw: the costliest of the home, play and result screens of the built game when every camera draws its whole
// picture every frame (kept pictures off), at 607 x 1080 through the software GL driver on the game's thread: each
// screen's median frame, over the one-quad floor measured in the same run. The median is the whole redraw's cost; the
// rarer costly frames of the play come from its scripts, which draw nothing (they stay when nothing is drawn), and are
// logged with the 99th percentile. Frames are timed from one tick to the next in the main thread's processor time
// (whole_redraw.py beside this file), as the floor is. The goal is a 60th of a second over the floor as last seen,
// 3.7 ms.
#include "Benchmarks/Figure.h"
#include "Benchmarks/OneQuadFloor.h"
#include "Benchmarks/ScreenRuns.h"

#include <algorithm>
#include <iostream>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace
{
double MeasureWholeRedraw()
{
    const std::map<std::string, std::vector<double>> screens = RunScreens();
    if (screens.size() != 3)
        return std::numeric_limits<double>::infinity();
    const double floor = MeasureOneQuadFloorMilliseconds();
    double worst = 0.0;
    for (const auto& [screen, frames] : screens)
    {
        const double median = Percentile(frames, 0.5);
        std::cerr << "whole-redraw " << screen << ": " << frames.size() << " frames, median " << median << " ms, 99th "
                  << Percentile(frames, 0.99) << " ms, worst " << Percentile(frames, 1.0) << " ms\n";
        worst = std::max(worst, median);
    }
    std::cerr << "whole-redraw: floor " << floor << " ms\n";
    return worst / floor;
}

const Figure kWholeRedraw("whole-redraw", 4.5, MeasureWholeRedraw);
} // namespace
