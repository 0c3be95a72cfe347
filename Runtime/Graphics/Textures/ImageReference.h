// Views of pixel memory and the operations on them: sub-images, blits between formats and sizes, border fill,
// block copies of compressed levels, pixel writes and mip chains. An `ImageReference` does not own its memory;
// `Image` owns its buffer. Row 0 is the bottom row. A reference is addressable only when it has data, positive
// sides and a blittable format; operations on one that is not do nothing. Stateless; any thread.
#pragma once

#include "Graphics/Device/BlitSurfaces.h"
#include "Graphics/Textures/TextureFormat.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

struct ImageReference
{
    TextureFormat format = 0;
    int width = 0;
    int height = 0;
    int rowBytes = 0;
    std::uint8_t* data = nullptr;

    ImageReference() = default;
    ImageReference(int width, int height, int rowBytes, TextureFormat format, void* data)
    {
        Init(width, height, rowBytes, format, data);
    }

    // A format that is not blittable, or an empty size, stores a null data pointer.
    void Init(int width, int height, int rowBytes, TextureFormat format, void* data);
    bool IsAddressable() const { return data != nullptr; }
    std::uint8_t* GetRow(int y) const { return data + static_cast<std::ptrdiff_t>(y) * rowBytes; }
    // The part from (x, y) of at most that size, clamped to the image; not addressable when empty.
    ImageReference GetSubImage(int x, int y, int wantedWidth, int wantedHeight) const;

    // Copies, converts or resamples `source` into `destination`; nothing when either is not addressable.
    static void BlitImage(const ImageReference& destination, const ImageReference& source, BlitMode mode);
};

// An image with its own buffer: width x height x bytes per pixel + 16 bytes, 16-byte aligned.
class Image : public ImageReference
{
public:
    Image() = default;
    Image(int width, int height, TextureFormat format);

    Image(Image&&) noexcept = default;
    Image& operator=(Image&&) noexcept = default;

private:
    struct Free
    {
        void operator()(std::uint8_t* memory) const;
    };
    std::unique_ptr<std::uint8_t, Free> m_Buffer;
};

Image CreateOwnedImage(int width, int height, TextureFormat format);
void ReformatImage(Image& image, int width, int height, TextureFormat format, BlitMode mode);
void ReformatImageIfNeeded(Image& image, int width, int height, TextureFormat format, BlitMode mode);

// The blitter's view of a format; empty for formats without a pixel layout.
BlitPixelLayout GetBlitPixelLayout(TextureFormat format);

// Repeats the last used column and row into the rest of the image.
void PadImageBorder(const ImageReference& image, int usedWidth, int usedHeight);

// Copies the 4 x 4 blocks of a compressed level into a level of other sides, block row by block row; with zero fill
// the blocks that the source does not cover are zeroed. Never reads or writes past either buffer's size.
void CopyCompressedBlocks(TextureFormat format, const std::uint8_t* source, std::size_t sourceSize, int sourceWidth,
                          int sourceHeight, std::uint8_t* destination, std::size_t destinationSize,
                          int destinationWidth, int destinationHeight, bool zeroFill);

// Writes one pixel of an Alpha8, RGB24, RGBA32 or ARGB32 image; coordinates outside are clamped or wrapped.
void ImageSetPixel(const ImageReference& image, int x, int y, bool clamp, const std::array<float, 4>& rgba);

// Fills levels 1 and on of a chain whose level 0 is in `data`, for a blittable format; `dataSize` bounds the chain.
void CreateMipMap(std::uint8_t* data, std::size_t dataSize, int width, int height, int depth, TextureFormat format);
