// play-screen: the play screen's frames drawn through the software GL driver on the game's thread, at 607 x 1080, at
// their 99th percentile, over the floor: a hand-written GL loop that fills the same screen once with one textured
// quad, measured in the same run. play-screen-worst: the costliest frame of the song as a share of a 60th of a
// second. The built game plays the densest chart perfectly under replay against the local game server
// (play_screen.py beside this file). Frames are timed from one tick to the next in the processor time of the main
// thread, which does all of a frame's work now that the driver draws on it, so that other work on a busy machine
// weighs less on the figures than on the wall clock (play_screen.py keeps both); the floor is timed the same way and
// draws each frame to its end (glFinish), as a present does.
#include "Benchmarks/Figure.h"
#include "Benchmarks/GameRuns.h"
#include "Benchmarks/OneQuadFloor.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <string>
#include <vector>

#include <unistd.h>

namespace
{
namespace fs = std::filesystem;

constexpr double kFrameMilliseconds = 1000.0 / 60.0;
constexpr double kNotMeasured = std::numeric_limits<double>::infinity();

// The main thread's processor milliseconds of each of the song's frames, from play_screen.py; empty when the play did
// not run.
std::vector<double> PlaySong()
{
    const fs::path out = fs::temp_directory_path() / ("velto-play-screen-" + std::to_string(getpid()) + ".txt");
    if (!RunGameScript(VELTO_PLAY_SCREEN_SCRIPT, out))
    {
        std::cerr << "The play of the play-screen benchmark failed\n";
        fs::remove(out);
        return {};
    }
    std::vector<double> frames;
    std::ifstream file(out);
    for (double wall = 0, processor = 0; file >> wall >> processor;)
        frames.push_back(processor);
    fs::remove(out);
    return frames;
}

double MeasurePlayScreen()
{
    const std::vector<double> frames = PlaySong();
    if (frames.empty())
        return kNotMeasured;
    const double floor = MeasureOneQuadFloorMilliseconds();
    const double p99 = Percentile(frames, 0.99);
    std::cerr << "play-screen: " << frames.size() << " frames, median " << Percentile(frames, 0.5) << " ms, 99th "
              << p99 << " ms, worst " << Percentile(frames, 1.0) << " ms, "
              << std::count_if(frames.begin(), frames.end(), [](double ms) { return ms > kFrameMilliseconds; })
              << " over a 60th of a second; floor " << floor << " ms\n";
    return p99 / floor;
}

double MeasurePlayScreenWorst()
{
    const std::vector<double> frames = PlaySong();
    return frames.empty() ? kNotMeasured : Percentile(frames, 1.0) / kFrameMilliseconds;
}

const Figure kPlayScreen("play-screen", 5.0, MeasurePlayScreen);
const Figure kPlayScreenWorst("play-screen-worst", 1.0, MeasurePlayScreenWorst);
} // namespace
