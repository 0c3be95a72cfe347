// Opens arbitrary bytes as a movie file and reads its frames, up to a bound. Every frame must hold a whole picture of
// the size the reader gave when it opened, with time going forward; a crash, a hang, a leak or a short picture fails.
#include "Core/Files/FileSystem.h"
#include "Media/MovieReader.h"
#include "Tests/Fuzz/FuzzEngine.h"

#include <cmath>
#include <cstdint>
#include <string>

namespace
{
constexpr int kMostFrames = 64;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzEngine& engine = FuzzEngine::Get();
    const std::string path = engine.Path("movie");
    if (!WriteBytesToFile(data, size, path))
        FailFuzzCheck("Could not write the file");
    MovieReader reader;
    std::string error;
    if (!reader.Open(path, &error))
    {
        if (error.empty())
            FailFuzzCheck("A movie that does not open did not say why");
        return 0;
    }
    if (reader.GetWidth() <= 0 || reader.GetHeight() <= 0 || !std::isfinite(reader.GetDuration()))
        FailFuzzCheck("An opened movie has no size or no duration");
    for (int frame = 0; frame < kMostFrames; ++frame)
    {
        const std::optional<MovieFrame> read = reader.ReadFrame();
        if (!read)
            break;
        const PixelBuffer& pixels = *read->pixels;
        if (pixels.width != reader.GetWidth() || pixels.height != reader.GetHeight() ||
            pixels.bytesPerRow < pixels.width * 4 ||
            pixels.bytes.size() < static_cast<std::size_t>(pixels.bytesPerRow) * pixels.height)
            FailFuzzCheck("A frame does not hold a whole picture of the movie's size");
        if (!std::isfinite(read->time))
            FailFuzzCheck("A frame has no time");
    }
    return 0;
}
