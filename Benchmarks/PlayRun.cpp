// play-run-over: how many frames of a whole play took longer than a 60th of a second on the wall clock. The built game
// goes under replay at 607 x 1080, through the software GL driver on the game's thread, from the title through home,
// song select and Get Ready to a perfect play of Copper Sparrow at normal with a pause in its middle (the pause
// button, resume and the countdown), and on into the result (play_run.py beside this file); its frames are counted
// from the music's first sound to a few seconds into the result. The wall clock is what a player sees: a frame over
// a 60th misses a refresh, and so does every one that a busy machine stalls, so the figure means something only on a
// quiet machine. The places of the slow frames are logged.
#include "Benchmarks/Figure.h"
#include "Benchmarks/GameRuns.h"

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

double CountFramesOver()
{
    const fs::path out = fs::temp_directory_path() / ("velto-play-run-" + std::to_string(getpid()) + ".txt");
    if (!RunGameScript(VELTO_PLAY_RUN_SCRIPT, out))
    {
        std::cerr << "The play of the play-run benchmark failed\n";
        fs::remove(out);
        return std::numeric_limits<double>::infinity();
    }
    std::vector<double> frames;
    std::ifstream file(out);
    for (double wall = 0, processor = 0; file >> wall >> processor;)
        frames.push_back(wall);
    fs::remove(out);
    if (frames.empty())
        return std::numeric_limits<double>::infinity();
    int over = 0;
    for (std::size_t index = 0; index < frames.size(); ++index)
    {
        if (frames[index] <= kFrameMilliseconds)
            continue;
        ++over;
        std::cerr << "play-run: frame " << index << " of " << frames.size() << " took " << frames[index] << " ms\n";
    }
    std::cerr << "play-run: " << over << " of " << frames.size() << " frames over a 60th of a second, median "
              << Percentile(frames, 0.5) << " ms, worst " << Percentile(frames, 1.0) << " ms\n";
    return over;
}

const Figure kPlayRunOver("play-run-over", 2.0, CountFramesOver);
} // namespace
