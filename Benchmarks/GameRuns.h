// What the benchmarks that time the built game share: running the script beside them that plays it, and reading the
// frame times it wrote.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

// Runs `script` with the built game, the game server, the content folder, `out` and then `more`, what it prints going
// to standard error; true when it ended well.
bool RunGameScript(const char* script, const std::filesystem::path& out, const std::vector<std::string>& more = {});

// The value at `percentile` (0 to 1) of the frames, which must not be empty.
double Percentile(std::vector<double> frames, double percentile);
