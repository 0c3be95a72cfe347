/*
 * Plays the built game through a Python script in a child process and picks percentiles from frame
 * times.
 */
#include "Benchmarks/GameRuns.h"

#include <algorithm>
#include <cmath>

#include <sys/wait.h>
#include <unistd.h>

bool RunGameScript(const char* script, const std::filesystem::path& out, const std::vector<std::string>& more)
{
    std::vector<const char*> arguments = {
        "python3", script, VELTO_GAME_EXECUTABLE, VELTO_GAME_SERVER, VELTO_CONTENT_FOLDER, out.c_str()};
    for (const std::string& argument : more)
        arguments.push_back(argument.c_str());
    // execv() needs a null at the end. The pointers borrow from `out` and `more`, which outlive
    // the call.
    arguments.push_back(nullptr);
    const pid_t child = fork();
    if (child == 0)
    {
        // Keeps the script's output off the benchmark's own standard output.
        dup2(STDERR_FILENO, STDOUT_FILENO);
        execv("/usr/bin/python3", const_cast<char* const*>(arguments.data()));
        // Reached only if execv() fails; the parent then sees a nonzero status and returns false.
        _exit(127);
    }
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

double Percentile(std::vector<double> frames, double percentile)
{
    std::sort(frames.begin(), frames.end());
    // Nearest rank, counted from 0: 0.99 of 200 frames gives 198 - 1 = 197.
    const auto rank = static_cast<std::size_t>(std::ceil(percentile * static_cast<double>(frames.size()))) - 1;
    return frames[std::min(rank, frames.size() - 1)];
}
