// The times, in seconds, at which another program than the builder hears strokes begin in an Ogg Vorbis file: sox
// decodes it and stroke_onsets.py finds the strokes. A test fails when that program does.
#pragma once

#include <cstdint>
#include <vector>

std::vector<double> HearStrokes(const std::vector<std::uint8_t>& ogg);
