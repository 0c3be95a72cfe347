// The home, play and result screens of the built game timed under replay (whole_redraw.py beside this file).
#pragma once

#include "Benchmarks/GameRuns.h"

#include <map>
#include <string>
#include <vector>

// The main thread's processor milliseconds of each screen's frames, by screen name ("home", or "LABEL/home" for each
// run "LABEL:NAME=VALUE,..." given, which sets those variables in place of turning kept pictures off); empty when
// the runs failed.
std::map<std::string, std::vector<double>> RunScreens(const std::vector<std::string>& runs = {});
