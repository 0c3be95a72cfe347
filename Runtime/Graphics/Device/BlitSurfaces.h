// The pixel blitter: copies, converts and resamples between surfaces of integer pixel layouts. A layout names the
// bits of one pixel and the mask of each of its red, green, blue and alpha channels over the little-endian pixel
// word; a channel without a mask reads as 255, except that a layout of alpha alone takes the grey of a source
// without alpha. Surfaces are views of caller memory, rows of `rowBytes` bytes, row 0 first. Stateless apart from
// the grey weight table, which is built once on first use; any thread.
#pragma once

#include <array>
#include <cstdint>

struct BlitPixelLayout
{
    int bitsPerPixel = 0;
    bool isFloat = false;
    // Red, green, blue, alpha.
    std::array<std::uint32_t, 4> masks{};
    std::array<int, 4> lowBits{};
    std::array<int, 4> highBits{};

    // An integer layout; records the lowest and highest bit of each mask.
    static BlitPixelLayout Make(int bitsPerPixel, std::uint32_t red, std::uint32_t green, std::uint32_t blue,
                                std::uint32_t alpha);
    // Four 32-bit floats, alpha first.
    static BlitPixelLayout MakeFloat();

    bool IsEmpty() const { return bitsPerPixel == 0; }
    bool operator==(const BlitPixelLayout&) const = default;
};

struct BlitSurface
{
    int width = 0;
    int height = 0;
    int rowBytes = 0;
    BlitPixelLayout layout;
    void* data = nullptr;
};

enum BlitMode
{
    // Copies, or converts, the area that both surfaces cover.
    kBlitCopy = 0,
    // Resamples the whole source to the destination's size when the sizes differ.
    kBlitScale = 2,
};

void InitBlitSurface(BlitSurface& surface, int width, int height, int rowBytes, const BlitPixelLayout& layout,
                     void* data);

// Does nothing when a size or the data is missing or a layout is empty; refuses float layouts with a logged error.
// True when pixels were written.
bool BlitSurfaces(const BlitSurface& destination, const BlitSurface& source, BlitMode mode);
