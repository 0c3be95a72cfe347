// kept-parts: what each part of the kept pictures saves on the home, play and result screens of the built game (at
// 607 x 1080 through the software GL driver on the game's thread, whole_redraw.py beside this file): for each part, the
// mean frames of the screens where it acts with it on, over those with it off, all runs interleaved in one. The
// figure is the worst part's: a part whose frames are no cheaper than without it buys nothing. The mean, not the
// median: a picture put back acts only in the frames where nothing changed.
#include "Benchmarks/Figure.h"
#include "Benchmarks/ScreenRuns.h"

#include <algorithm>
#include <iostream>
#include <limits>
#include <numeric>
#include <string>
#include <vector>

namespace
{
struct Part
{
    const char* name;
    // The labels of the runs with the part on and off.
    const char* on;
    const char* off;
    // The screens where it acts.
    std::vector<const char*> screens;
};

// Each run: its label, then the variables it sets.
const std::vector<std::string> kRuns = {
    "all:",
    "no-first-batches:VELTO_KEEP_FIRST_BATCHES=0",
    "no-restore:VELTO_KEEP_PICTURES=0",
    "no-restore-no-opaque:VELTO_KEEP_PICTURES=0,VELTO_OPAQUE_DRAWS=0",
    "no-restore-no-magnified:VELTO_KEEP_PICTURES=0,VELTO_MAGNIFIED_DRAWS=0",
    "no-restore-no-depth-leave-out:VELTO_KEEP_PICTURES=0,VELTO_DEPTH_LEAVE_OUT=0",
};

const std::vector<Part> kParts = {
    {"whole-picture restore", "all", "no-restore", {"home", "play", "result"}},
    // The copy of a camera's clear and first batches acts where later batches change over them: the play's notes
    // over its lanes, its heads-up display, a menu's widgets over its stage.
    {"first batches", "all", "no-first-batches", {"home", "play", "result"}},
    // Opaque draws act in frames that draw their whole picture: those of the screens when pictures are not kept.
    {"opaque draws", "no-restore", "no-restore-no-opaque", {"home", "play", "result"}},
    // Reading a magnified texture's base level alone acts likewise in the frames that draw whole: the stage behind
    // every screen is magnified.
    {"magnified draws", "no-restore", "no-restore-no-magnified", {"home", "play", "result"}},
    // Leaving out a depth test that cannot fail acts likewise: the stage and the widgets write no depth.
    {"depth leave-out", "no-restore", "no-restore-no-depth-leave-out", {"home", "play", "result"}},
};

double Mean(const std::vector<double>& frames)
{
    return std::accumulate(frames.begin(), frames.end(), 0.0) / static_cast<double>(frames.size());
}

double MeasureKeptParts()
{
    const std::map<std::string, std::vector<double>> screens = RunScreens(kRuns);
    if (screens.size() != 3 * kRuns.size())
        return std::numeric_limits<double>::infinity();
    for (const auto& [name, frames] : screens)
        std::cerr << "kept-parts " << name << ": median " << Percentile(frames, 0.5) << " ms, mean " << Mean(frames)
                  << " ms, 99th " << Percentile(frames, 0.99) << " ms\n";
    double worst = 0.0;
    for (const Part& part : kParts)
    {
        double on = 0.0;
        double off = 0.0;
        for (const char* screen : part.screens)
        {
            on += Mean(screens.at(std::string(part.on) + "/" + screen));
            off += Mean(screens.at(std::string(part.off) + "/" + screen));
        }
        std::cerr << "kept-parts " << part.name << ": " << on << " ms with it, " << off
                  << " ms without (the mean frames of the screens where it acts, summed)\n";
        worst = std::max(worst, on / off);
    }
    return worst;
}

const Figure kKeptParts("kept-parts", 1.0, MeasureKeptParts);
} // namespace
