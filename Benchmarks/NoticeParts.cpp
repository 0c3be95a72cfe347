// notice-parts: what each part of the kept pictures that acts where a result's picture changes under its message saves,
// on the whole play of play-run-over (play_run.py beside this file: Copper Sparrow at normal, perfect, a new best, so
// that the result shows the new-best notice over its screen as its labels and buttons change beneath). For each part,
// the three costliest frames after the level switch to the result (the main thread's processor time), summed, with it
// on over the same with it off, the runs one after another in one. The figure is the worst part's: a part whose frames
// are no cheaper than without it buys nothing.
#include "Benchmarks/Figure.h"
#include "Benchmarks/GameRuns.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

namespace
{
namespace fs = std::filesystem;

struct Part
{
    const char* name;
    const char* on;
    const char* off;
};

// Each run: its label, then the variables it sets.
const std::vector<std::string> kRuns = {
    "all:",
    "no-first-batches:VELTO_KEEP_FIRST_BATCHES=0",
    "no-spares:VELTO_SPARE_PICTURES=0",
};

const std::vector<Part> kParts = {
    // The copy of a camera's clear and first batches: the result's stage under its changing widgets.
    {"first batches", "all", "no-first-batches"},
    // The buffers of copies let go, taken by the next copies: the result's cameras after the play's.
    {"spare copies", "all", "no-spares"},
};

// The frames of the result before the level switch to it are the play's; the level switch is the costliest of the
// last frames, which hold the result's first seconds.
constexpr std::size_t kResultFrames = 600;
constexpr std::size_t kFramesSummed = 3;

double ResultCost(const std::vector<double>& frames)
{
    if (frames.size() < kResultFrames)
        return std::numeric_limits<double>::infinity();
    const auto tail = frames.end() - static_cast<std::ptrdiff_t>(kResultFrames);
    std::vector<double> after(std::max_element(tail, frames.end()) + 1, frames.end());
    std::sort(after.begin(), after.end(), std::greater<>());
    after.resize(std::min(after.size(), kFramesSummed));
    double sum = 0.0;
    for (const double frame : after)
        sum += frame;
    return sum;
}

double MeasureNoticeParts()
{
    const fs::path out = fs::temp_directory_path() / ("velto-notice-parts-" + std::to_string(getpid()) + ".txt");
    if (!RunGameScript(VELTO_PLAY_RUN_SCRIPT, out, kRuns))
    {
        std::cerr << "The plays of the notice-parts benchmark failed\n";
        fs::remove(out);
        return std::numeric_limits<double>::infinity();
    }
    std::map<std::string, std::vector<double>> runs;
    std::ifstream file(out);
    std::string label;
    for (double wall = 0, processor = 0; file >> label >> wall >> processor;)
        runs[label].push_back(processor);
    fs::remove(out);
    double worst = 0.0;
    for (const Part& part : kParts)
    {
        const double on = ResultCost(runs[part.on]);
        const double off = ResultCost(runs[part.off]);
        std::cerr << "notice-parts " << part.name << ": " << on << " ms with it, " << off
                  << " ms without (the result's three costliest frames after its level switch, summed)\n";
        worst = std::max(worst, on / off);
    }
    return worst;
}

const Figure kNoticeParts("notice-parts", 1.0, MeasureNoticeParts);
} // namespace
