// Movies for the media tests, made by the system's own command-line video tool from raw frames of known colours,
// stored losslessly so that every pixel can be checked.
#pragma once

#include "Tests/Support/TemporaryFolder.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

using Rgb = std::array<std::uint8_t, 3>;

// The colours of the frames of the standard test movie, one a frame.
const std::vector<Rgb>& TestMovieColors();

// A movie of `width` x `height` at `fps` frames a second with one frame for each picture; a picture is RGB rows from
// the top. Answers its path in `folder`.
std::string MakeMovie(const TemporaryFolder& folder, const std::string& name, int width, int height, int fps,
                      const std::vector<std::vector<std::uint8_t>>& pictures);
// Frames filled with `TestMovieColors` in turn.
std::string MakeColorMovie(const TemporaryFolder& folder, const std::string& name, int width, int height, int fps);

// One audio track of a test movie: a sine tone of `frequency` Hz between `from` and `to` seconds and silence around
// it, at `levels` of full scale on its channels (one level a channel), stored losslessly by `codec`.
struct TestTone
{
    double frequency;
    double from;
    double to;
    int rate;
    std::vector<double> levels;
    std::string codec;
};
// The colour movie with one audio track for each tone, each as long as the picture.
std::string MakeColorMovieWithTones(const TemporaryFolder& folder, const std::string& name, int width, int height,
                                    int fps, const std::vector<TestTone>& tones);
