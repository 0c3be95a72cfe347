// Feeds arbitrary bytes to the sound decoder, as downloaded music reaches it. Whatever the bytes, it must refuse them
// or give frames of a known rate and channel count, and it must end soon: a hang or a crash fails.
#include "Audio/SoundDecoder.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto sound = DecodeSound(std::span(data, size), "Fuzzed");
    if (sound != nullptr && (sound->channels <= 0 || sound->frequency <= 0 || sound->samples.empty() ||
                             sound->samples.size() % static_cast<std::size_t>(sound->channels) != 0))
        std::abort();
    return 0;
}
