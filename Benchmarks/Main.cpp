// Prints "name value goal" for every figure, or for the one named. Fails when a figure is over its goal. Each figure
// is measured in a process of its own, so that one that starts and stops the engine's script runtime leaves nothing
// behind for the next: the runtime starts only once in a process. Standard output holds the figures alone: whatever
// a measurement prints (the engine's log, the script runtime's, a child process's) goes to standard error.
#include "Benchmarks/Figure.h"
#include "Core/Memory/MemoryManager.h"

#include <cstdio>
#include <cstdlib>
#include <iomanip>
#include <iostream>
#include <limits>

#include <sys/wait.h>
#include <unistd.h>

namespace
{
// A figure whose process failed or ended without a value counts as far over its goal.
double MeasureApart(const Figure& figure)
{
    int channel[2];
    if (pipe(channel) != 0)
        return std::numeric_limits<double>::infinity();
    std::cout.flush();
    std::fflush(stdout);
    const pid_t child = fork();
    if (child < 0)
    {
        close(channel[0]);
        close(channel[1]);
        return std::numeric_limits<double>::infinity();
    }
    if (child == 0)
    {
        close(channel[0]);
        dup2(STDERR_FILENO, STDOUT_FILENO);
        const double value = figure.Measure();
        const bool written = write(channel[1], &value, sizeof value) == static_cast<ssize_t>(sizeof value);
        close(channel[1]);
        _exit(written ? EXIT_SUCCESS : EXIT_FAILURE);
    }
    close(channel[1]);
    double value = std::numeric_limits<double>::infinity();
    double received = 0.0;
    if (read(channel[0], &received, sizeof received) == static_cast<ssize_t>(sizeof received))
        value = received;
    close(channel[0]);
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != EXIT_SUCCESS)
        value = std::numeric_limits<double>::infinity();
    return value;
}
} // namespace

int main(int argc, char** argv)
{
    MemoryManager::ThreadInitialize();

    const std::string_view wanted = argc > 1 ? argv[1] : "";
    bool found = false;
    bool allMet = true;
    for (const Figure* figure : Figure::All())
    {
        if (!wanted.empty() && wanted != figure->GetName())
            continue;
        const double value = MeasureApart(*figure);
        std::cout << figure->GetName() << ' ' << std::setprecision(3) << value << ' ' << figure->GetGoal() << std::endl;
        found = true;
        allMet = allMet && value <= figure->GetGoal();
    }
    MemoryManager::ThreadCleanup();

    if (!found)
        std::cerr << "There is no benchmark named \"" << wanted << "\".\n";
    return found && allMet ? EXIT_SUCCESS : EXIT_FAILURE;
}
