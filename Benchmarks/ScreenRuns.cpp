/*
 * Runs the game script, which leaves one line per frame in a temporary file, and gathers the
 * processor times under each screen's name, in frame order.
 */
#include "Benchmarks/ScreenRuns.h"

#include <filesystem>
#include <fstream>
#include <iostream>

#include <unistd.h>

namespace fs = std::filesystem;

std::map<std::string, std::vector<double>> RunScreens(const std::vector<std::string>& runs)
{
    const fs::path out = fs::temp_directory_path() / ("velto-whole-redraw-" + std::to_string(getpid()) + ".txt");
    if (!RunGameScript(VELTO_WHOLE_REDRAW_SCRIPT, out, runs))
    {
        std::cerr << "The runs of the whole-redraw benchmark failed\n";
        fs::remove(out);
        return {};
    }
    std::map<std::string, std::vector<double>> screens;
    std::ifstream file(out);
    std::string screen;
    // Reading stops at the first line that does not parse. The wall time is read only to step over
    // it.
    for (double wall = 0, processor = 0; file >> screen >> wall >> processor;)
        screens[screen].push_back(processor);
    fs::remove(out);
    return screens;
}
