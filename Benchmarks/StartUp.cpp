// start-up and start-up-memory: the built game from its launch to its title's first frame, in seconds and in peak
// memory, over an SDL program that only opens the same kind of window and context and shows one frame. The first
// frame counts as shown once its screenshot file is there. The best of three launches each.
#include "Benchmarks/Figure.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace
{
namespace fs = std::filesystem;

struct Launch
{
    double seconds = std::numeric_limits<double>::infinity();
    double peakMiB = std::numeric_limits<double>::infinity();
};

double PeakMiB(pid_t process)
{
    std::ifstream status("/proc/" + std::to_string(process) + "/status");
    for (std::string line; std::getline(status, line);)
    {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    }
    return std::numeric_limits<double>::infinity();
}

// Starts the program and waits for `shot` to appear, at most 30 seconds; then stops it.
Launch Measure(const std::vector<std::string>& command, const std::vector<std::string>& settings, const fs::path& shot)
{
    std::vector<std::string> environment(settings);
    for (char** entry = environ; *entry != nullptr; ++entry)
        environment.emplace_back(*entry);
    std::vector<char*> arguments;
    for (const std::string& argument : command)
        arguments.push_back(const_cast<char*>(argument.c_str()));
    arguments.push_back(nullptr);
    std::vector<char*> variables;
    for (const std::string& variable : environment)
        variables.push_back(const_cast<char*>(variable.c_str()));
    variables.push_back(nullptr);

    Launch launch;
    fs::remove(shot);
    // What the programs print would drown the figures.
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const auto start = std::chrono::steady_clock::now();
    const int spawned = posix_spawn(&child, arguments[0], &quiet, nullptr, arguments.data(), variables.data());
    posix_spawn_file_actions_destroy(&quiet);
    if (spawned != 0)
        return launch;
    while (std::chrono::steady_clock::now() - start < std::chrono::seconds(30))
    {
        std::error_code error;
        if (fs::exists(shot, error) && fs::file_size(shot, error) > 0)
        {
            launch.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            launch.peakMiB = PeakMiB(child);
            break;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    return launch;
}

// Both figures of the best of three launches of each program, as game over floor.
std::pair<double, double> MeasureStartUp()
{
    const fs::path folder = fs::temp_directory_path() / ("velto-start-up-" + std::to_string(getpid()));
    fs::create_directories(folder);
    const fs::path shot = folder / "first.png";
    {
        std::ofstream replay(folder / "first.replay");
        replay << "display 640 960\nscreenshot " << shot.string() << "\nwait 600\nquit\n";
    }
    Launch game;
    Launch floor;
    for (int run = 0; run < 3; ++run)
    {
        fs::remove_all(folder / "home");
        const Launch gameRun = Measure({VELTO_GAME_EXECUTABLE},
                                       {"VELTO_HOME=" + (folder / "home").string(),
                                        "VELTO_REPLAY=" + (folder / "first.replay").string(), "DISPLAY="},
                                       shot);
        const Launch floorRun = Measure({VELTO_START_UP_FLOOR, shot.string()}, {}, shot);
        game = {std::min(game.seconds, gameRun.seconds), std::min(game.peakMiB, gameRun.peakMiB)};
        floor = {std::min(floor.seconds, floorRun.seconds), std::min(floor.peakMiB, floorRun.peakMiB)};
    }
    fs::remove_all(folder);
    return {game.seconds / floor.seconds, game.peakMiB / floor.peakMiB};
}

const Figure kStartUp("start-up", 3.0, [] { return MeasureStartUp().first; });
const Figure kStartUpMemory("start-up-memory", 2.5, [] { return MeasureStartUp().second; });
} // namespace
