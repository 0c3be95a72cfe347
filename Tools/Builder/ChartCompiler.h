// Compiles a chart, written in beats beside its score, into the chart text that the play screen reads, with every time
// in seconds from the score's tempo map, so that the notes and the music cannot drift apart. Both formats are
// described in docs/content.md. A note outside the song, an unknown kind or a note that cannot be played stops the
// build with the file and line.
#pragma once

#include "Tools/Builder/Score.h"

#include <functional>
#include <string>

// Chart times are song times, which run this far behind the music at the game's default timing offset, so that a
// note crosses the judge line at the moment its beat is heard.
inline constexpr double kChartLeadSeconds = 0.2;
// The lanes of the play screen, 0 to 2 from the left.
inline constexpr int kChartLaneCount = 3;

// `findScore` gives the score that the chart's "score" line names, by that name.
using ScoreFinder = std::function<const Score&(const std::string& name, const TextLine& where)>;
std::string CompileChart(const std::vector<TextLine>& lines, const ScoreFinder& findScore);
