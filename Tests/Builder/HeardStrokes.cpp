/*
 * Saves the sound to a temporary file, runs the Python script on it through a pipe, and reads
 * numbers until the output ends or holds something else.
 */
#include "Tests/Builder/HeardStrokes.h"

#include "Tests/Support/SourceFolder.h"
#include "Tests/Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdio>

std::vector<double> HearStrokes(const std::vector<std::uint8_t>& ogg)
{
    const TemporaryFolder folder;
    const std::string file = folder.Write("sound.ogg", std::string(ogg.begin(), ogg.end()));
    const std::string command =
        "python3 '" + (GetSourceFolder() / "Tests/Builder/stroke_onsets.py").string() + "' '" + file + "'";
    FILE* pipe = popen(command.c_str(), "r");
    std::vector<double> times;
    double time = 0;
    while (pipe != nullptr && std::fscanf(pipe, "%lf", &time) == 1)
        times.push_back(time);
    // pclose waits for the script and returns its exit status, so a script that fails after
    // printing some times still fails the test.
    EXPECT_EQ(pipe != nullptr ? pclose(pipe) : -1, 0) << command;
    return times;
}
