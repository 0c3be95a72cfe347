// Plays a score on the General MIDI sound font of the system's synthesiser, in memory, and encodes what it played as
// Ogg Vorbis. The same score always gives the same frames and the same bytes. Any thread; nothing is shared.
#pragma once

#include "Tools/Builder/Score.h"

#include <cstdint>
#include <string_view>
#include <vector>

struct RenderedSound
{
    static constexpr int kSampleRate = 44100;
    static constexpr int kChannels = 2;

    // Interleaved left and right.
    std::vector<float> samples;

    std::size_t GetFrameCount() const { return samples.size() / kChannels; }
};

// Where the Debian package fluid-soundfont-gm puts its sound font.
inline constexpr std::string_view kSoundFontPath = "/usr/share/sounds/sf2/FluidR3_GM.sf2";

// Each note starts on the frame its beat falls on. The sound runs until the form ends, and on for the score's tail,
// whose last moments fade out; silence at the end is cut. With `onlyInstruments`, the others are left out.
RenderedSound RenderScore(const Score& score, const std::vector<std::string>& onlyInstruments = {});

// `frameCount` frames of the sound from `firstFrame` on (fewer where it ends), faded in over their first moments and
// out over their last second, as a short excerpt is heard alone.
RenderedSound CutExcerpt(const RenderedSound& sound, std::size_t firstFrame, std::size_t frameCount);

// Ogg Vorbis of a fixed quality and stream number.
std::vector<std::uint8_t> EncodeOggVorbis(const RenderedSound& sound);
