#include "Benchmarks/GameRuns.h"

#include <algorithm>
#include <cmath>

#include <sys/wait.h>
#include <unistd.h>

bool RunGameScript(const char* script, const std::filesystem::path& out)
{
    const pid_t child = fork();
    if (child == 0)
    {
        dup2(STDERR_FILENO, STDOUT_FILENO);
        execl("/usr/bin/python3", "python3", script, VELTO_GAME_EXECUTABLE, VELTO_GAME_SERVER, VELTO_CONTENT_FOLDER,
              out.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

double Percentile(std::vector<double> frames, double percentile)
{
    std::sort(frames.begin(), frames.end());
    const auto rank = static_cast<std::size_t>(std::ceil(percentile * static_cast<double>(frames.size()))) - 1;
    return frames[std::min(rank, frames.size() - 1)];
}
