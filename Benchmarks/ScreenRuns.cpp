#include "Benchmarks/ScreenRuns.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>

#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

// The main thread's processor milliseconds of each screen's frames; empty when the runs failed.
std::map<std::string, std::vector<double>> RunScreens(const std::vector<std::string>& runs)
{
    const fs::path out = fs::temp_directory_path() / ("velto-whole-redraw-" + std::to_string(getpid()) + ".txt");
    const pid_t child = fork();
    if (child == 0)
    {
        // What the runs print goes to standard error, with the rest of a measurement's log.
        dup2(STDERR_FILENO, STDOUT_FILENO);
        std::vector<const char*> arguments = {"python3",         VELTO_WHOLE_REDRAW_SCRIPT, VELTO_GAME_EXECUTABLE,
                                              VELTO_GAME_SERVER, VELTO_CONTENT_FOLDER,      out.c_str()};
        for (const std::string& run : runs)
            arguments.push_back(run.c_str());
        arguments.push_back(nullptr);
        execv("/usr/bin/python3", const_cast<char* const*>(arguments.data()));
        _exit(127);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    {
        std::cerr << "The runs of the whole-redraw benchmark failed\n";
        fs::remove(out);
        return {};
    }
    std::map<std::string, std::vector<double>> screens;
    std::ifstream file(out);
    std::string screen;
    for (double wall = 0, processor = 0; file >> screen >> wall >> processor;)
        screens[screen].push_back(processor);
    fs::remove(out);
    return screens;
}

double Percentile(std::vector<double> frames, double percentile)
{
    std::sort(frames.begin(), frames.end());
    const auto rank = static_cast<std::size_t>(std::ceil(percentile * static_cast<double>(frames.size()))) - 1;
    return frames[std::min(rank, frames.size() - 1)];
}
