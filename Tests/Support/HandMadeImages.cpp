/*
 * Assembles small image files for tests. A PNG is put together in memory as a signature followed
 * by chunks, each framed and checksummed by one helper, while a JPEG goes out as a PPM file,
 * through an external tool and back in.
 */
#include "Tests/Support/HandMadeImages.h"

#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace HandMade
{
namespace
{
// Most significant byte first, as PNG stores its integers: 0x01020304 is appended as 01 02 03 04.
void AppendWord(Bytes& bytes, std::uint32_t word)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.push_back(static_cast<std::uint8_t>(word >> shift));
}

// The length counts the data alone but the checksum covers type and data, which is why those two
// are joined first. Empty data, as for IEND, gives length 0 and a checksum over the four letters
// of the type.
void AppendChunk(Bytes& file, const char* type, const Bytes& data)
{
    AppendWord(file, static_cast<std::uint32_t>(data.size()));
    Bytes typed(type, type + 4);
    typed.insert(typed.end(), data.begin(), data.end());
    file.insert(file.end(), typed.begin(), typed.end());
    AppendWord(file, static_cast<std::uint32_t>(crc32(0, typed.data(), static_cast<uInt>(typed.size()))));
}
} // namespace

Bytes MakePNG(std::uint32_t width, std::uint32_t height, int bitDepth, int colourType, const std::vector<Bytes>& rows,
              const Bytes& palette, const Bytes& transparency, std::uint32_t gamma, bool interlaced)
{
    Bytes file{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    AppendWord(header, width);
    AppendWord(header, height);
    // The two zeros are the compression and filter methods, for which PNG defines no other value.
    header.insert(header.end(), {static_cast<std::uint8_t>(bitDepth), static_cast<std::uint8_t>(colourType), 0, 0,
                                 static_cast<std::uint8_t>(interlaced ? 1 : 0)});
    AppendChunk(file, "IHDR", header);
    // The order of the chunks matters: gAMA has to precede PLTE, PLTE has to precede tRNS, and all
    // three have to precede IDAT.
    if (gamma != 0)
    {
        Bytes value;
        AppendWord(value, gamma);
        AppendChunk(file, "gAMA", value);
    }
    if (!palette.empty())
        AppendChunk(file, "PLTE", palette);
    if (!transparency.empty())
        AppendChunk(file, "tRNS", transparency);
    Bytes raw;
    for (const Bytes& row : rows)
    {
        // Filter type 0 means that the row's bytes are stored as they are.
        raw.push_back(0);
        raw.insert(raw.end(), row.begin(), row.end());
    }
    // This is the worst-case size. compress() replaces it with the size really used, and the
    // buffer is then cut to that, so no spare bytes end up in IDAT.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    Bytes packed(packedSize);
    compress(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()));
    packed.resize(packedSize);
    AppendChunk(file, "IDAT", packed);
    AppendChunk(file, "IEND", {});
    return file;
}

Bytes MakeJPEG(int width, int height, const Bytes& rgb, bool grayscale, const std::string& folder)
{
    const std::string ppm = folder + "/source.ppm";
    const std::string jpeg = folder + "/image.jpg";
    {
        // The inner scope closes the stream, so the whole file is written out before the tool
        // reads it.
        std::ofstream out(ppm, std::ios::binary);
        out << "P6\n" << width << " " << height << "\n255\n";
        out.write(reinterpret_cast<const char*>(rgb.data()), static_cast<std::streamsize>(rgb.size()));
    }
    // At 1x1 sampling the colour channels keep their full resolution, and quality 100 keeps the
    // decoded pixels close to the source.
    const std::string command = std::string("cjpeg -quality 100 -sample 1x1 ") + (grayscale ? "-grayscale " : "") +
                                "-outfile '" + jpeg + "' '" + ppm + "'";
    if (std::system(command.c_str()) != 0)
        return {};
    std::ifstream in(jpeg, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
} // namespace HandMade
