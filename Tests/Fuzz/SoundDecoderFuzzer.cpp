// Feeds arbitrary bytes to the sound decoder, as downloaded music reaches it. Whatever the bytes, it must refuse them
// or give frames of a known rate and channel count, and it must end soon: a hang or a crash fails.
#include "Audio/SoundDecoder.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

// The Vorbis library under the sound library keeps a few kilobytes of some damaged streams after they are closed. That
// is a fault of its own, out of reach of the decoder, and not what this target looks for.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libvorbis.so\n";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto sound = DecodeSound(std::span(data, size), "Fuzzed");
    if (sound != nullptr && (sound->channels <= 0 || sound->frequency <= 0 || sound->samples.empty() ||
                             sound->samples.size() % static_cast<std::size_t>(sound->channels) != 0))
        std::abort();
    return 0;
}
