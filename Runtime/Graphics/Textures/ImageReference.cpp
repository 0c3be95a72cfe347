/*
 * Performs pixel work on plain memory views and leaves conversion and resampling to the blitter.
 * `Init` decides once whether a view is usable and stores a null pointer when it is not, so the
 * functions that write through a view test just that pointer. Sub-images, owned images and mip
 * slices are all built through it. A blit turns both views into surfaces whose channel masks come
 * from `GetBlitPixelLayout`. Compressed levels take another path: `CopyCompressedBlocks` works on
 * raw bytes with explicit sizes and uses no view.
 */
#include "Graphics/Textures/ImageReference.h"

#include "Core/Log/Log.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{
constexpr std::size_t kImageAlignment = 16;
constexpr std::size_t kImageSlack = 16;
constexpr int kBlockSide = 4;

std::uint8_t ToByte(float channel)
{
    // Written as a negated test so that NaN, which fails every comparison, also gives 0 and never
    // reaches the cast.
    if (!(channel >= 0.0f))
        return 0;
    if (channel > 1.0f)
        return 255;
    // Adding 0.5 rounds to nearest where the cast alone would truncate: 0.5 becomes 128, not 127.
    return static_cast<std::uint8_t>(channel * 255.0f + 0.5f);
}

// Brings a coordinate into 0 to size - 1; `size` must be positive, which `ImageSetPixel` ensures
// by testing the view first.
int WrapCoordinate(int value, int size, bool clamp)
{
    if (clamp)
        return std::clamp(value, 0, size - 1);
    // The remainder of a negative value is negative in C++, so whole sizes are added first. With
    // size 4, -5 gains (5 / 4 + 1) * 4 = 8 and becomes 3, the last texel but none before the edge
    // twice over.
    if (value < 0)
        value += (-value / size + 1) * size;
    return value % size;
}

BlitSurface ToSurface(const ImageReference& image)
{
    BlitSurface surface;
    InitBlitSurface(surface, image.width, image.height, image.rowBytes, GetBlitPixelLayout(image.format), image.data);
    return surface;
}
} // namespace

void ImageReference::Init(int newWidth, int newHeight, int newRowBytes, TextureFormat newFormat, void* newData)
{
    format = newFormat;
    width = newWidth;
    height = newHeight;
    rowBytes = newRowBytes;
    // The sides and format are stored as given even when the view is refused, so a caller must
    // test the pointer and not the size.
    const bool addressable = newWidth > 0 && newHeight > 0 && IsBlittableTextureFormat(newFormat);
    data = addressable ? static_cast<std::uint8_t*>(newData) : nullptr;
}

// The result shares this image's memory and keeps its row stride, so it must not outlive the
// buffer. A negative start moves to 0 without shortening the wanted size: x = -3 with width 5
// gives columns 0 to 4. At the far edge the size is cut: x = 8 with width 5 in a 10 wide image
// gives 2 columns.
ImageReference ImageReference::GetSubImage(int x, int y, int wantedWidth, int wantedHeight) const
{
    x = std::clamp(x, 0, std::max(width, 0));
    y = std::clamp(y, 0, std::max(height, 0));
    const int newWidth = std::max(0, std::min<int>(x + std::max(wantedWidth, 0), width) - x);
    const int newHeight = std::max(0, std::min<int>(y + std::max(wantedHeight, 0), height) - y);
    std::uint8_t* start = data == nullptr ? nullptr
                                          : data + static_cast<std::ptrdiff_t>(x) * GetBytesFromTextureFormat(format) +
                                                static_cast<std::ptrdiff_t>(y) * rowBytes;
    return ImageReference(newWidth, newHeight, rowBytes, format, start);
}

void ImageReference::BlitImage(const ImageReference& destination, const ImageReference& source, BlitMode mode)
{
    if (!destination.IsAddressable() || !source.IsAddressable())
        return;
    BlitSurfaces(ToSurface(destination), ToSurface(source), mode);
}

// The buffer comes from `std::aligned_alloc`, which must be paired with `std::free`; the default
// deleter would use `delete`.
void Image::Free::operator()(std::uint8_t* memory) const
{
    std::free(memory);
}

Image::Image(int newWidth, int newHeight, TextureFormat newFormat)
{
    const int bytesPerPixel = GetBytesFromTextureFormat(newFormat);
    // Multiplied in 64 bits so that a huge width is caught by the test below instead of
    // overflowing; the stride itself is stored as an int.
    const std::int64_t rowSize = std::int64_t{newWidth} * bytesPerPixel;
    if (newWidth <= 0 || newHeight <= 0 || !IsBlittableTextureFormat(newFormat) || rowSize > INT32_MAX)
    {
        Init(newWidth, newHeight, 0, newFormat, nullptr);
        return;
    }
    std::size_t size = static_cast<std::size_t>(rowSize) * static_cast<std::size_t>(newHeight) + kImageSlack;
    // `std::aligned_alloc` wants a size that is a multiple of the alignment. A 5 x 3 image of 3
    // bytes per pixel needs 45 + 16 = 61 bytes, rounded up to 64.
    size = (size + kImageAlignment - 1) / kImageAlignment * kImageAlignment;
    m_Buffer.reset(static_cast<std::uint8_t*>(std::aligned_alloc(kImageAlignment, size)));
    // If the allocation failed the pointer is null, and the image simply ends up not addressable.
    Init(newWidth, newHeight, static_cast<int>(rowSize), newFormat, m_Buffer.get());
}

Image CreateOwnedImage(int width, int height, TextureFormat format)
{
    return Image(width, height, format);
}

void ReformatImage(Image& image, int width, int height, TextureFormat format, BlitMode mode)
{
    // The new image is a separate buffer because the blit still reads the old pixels; the move
    // then frees the old buffer, so views into it dangle.
    Image converted(width, height, format);
    ImageReference::BlitImage(converted, image, mode);
    image = std::move(converted);
}

void ReformatImageIfNeeded(Image& image, int width, int height, TextureFormat format, BlitMode mode)
{
    if (image.width != width || image.height != height || image.format != format)
        ReformatImage(image, width, height, format, mode);
}

BlitPixelLayout GetBlitPixelLayout(TextureFormat format)
{
    // The masks are in the order red, green, blue, alpha, and 0 means the channel is absent. The
    // lowest bits are the first byte in memory: ARGB32 has alpha in 0xFF, matching byte 0 in
    // `ImageSetPixel`, so the two must change together.
    switch (format)
    {
    case kTexFormatAlpha8:
        return BlitPixelLayout::Make(8, 0, 0, 0, 0xFF);
    case kTexFormatARGB4444:
        return BlitPixelLayout::Make(16, 0x0F00, 0x00F0, 0x000F, 0xF000);
    case kTexFormatRGB24:
    case kTexFormatRGB24Alt:
        return BlitPixelLayout::Make(24, 0xFF, 0xFF00, 0xFF0000, 0);
    case kTexFormatRGBA32:
        return BlitPixelLayout::Make(32, 0xFF, 0xFF00, 0xFF0000, 0xFF000000u);
    case kTexFormatARGB32:
        return BlitPixelLayout::Make(32, 0xFF00, 0xFF0000, 0xFF000000u, 0xFF);
    case kTexFormatARGBFloat:
        return BlitPixelLayout::MakeFloat();
    case kTexFormatRGB565:
        return BlitPixelLayout::Make(16, 0xF800, 0x07E0, 0x001F, 0);
    case kTexFormatRGBA4444:
        return BlitPixelLayout::Make(16, 0xF000, 0x0F00, 0x00F0, 0x000F);
    case kTexFormatBGRA32:
        return BlitPixelLayout::Make(32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000u);
    default:
        return {};
    }
}

void PadImageBorder(const ImageReference& image, int usedWidth, int usedHeight)
{
    if (!image.IsAddressable() || usedWidth <= 0 || usedHeight <= 0)
        return;
    // Keeps the last used column and row inside the image; when the used part covers a side, the
    // loop for that side does nothing.
    usedWidth = std::min(usedWidth, image.width);
    usedHeight = std::min(usedHeight, image.height);
    const int bytes = GetBytesFromTextureFormat(image.format);
    for (int y = 0; y < usedHeight; ++y)
    {
        std::uint8_t* row = image.GetRow(y);
        const std::uint8_t* last = row + static_cast<std::ptrdiff_t>(usedWidth - 1) * bytes;
        for (int x = usedWidth; x < image.width; ++x)
            std::memcpy(row + static_cast<std::ptrdiff_t>(x) * bytes, last, static_cast<std::size_t>(bytes));
    }
    // Rows come after columns because this row is already padded to the full width, which fills
    // the corner too. With 5 x 6 used of 8 x 8, columns 5 to 7 are filled in rows 0 to 5, then
    // rows 6 and 7 copy row 5.
    const std::uint8_t* lastRow = image.GetRow(usedHeight - 1);
    // Copies the pixels of the row and not its whole stride, so a sub-image leaves its parent's
    // neighbouring pixels alone.
    for (int y = usedHeight; y < image.height; ++y)
        std::memcpy(image.GetRow(y), lastRow, static_cast<std::size_t>(image.width) * bytes);
}

void CopyCompressedBlocks(TextureFormat format, const std::uint8_t* source, std::size_t sourceSize, int sourceWidth,
                          int sourceHeight, std::uint8_t* destination, std::size_t destinationSize,
                          int destinationWidth, int destinationHeight, bool zeroFill)
{
    if (source == nullptr || destination == nullptr || sourceWidth <= 0 || sourceHeight <= 0 || destinationWidth <= 0 ||
        destinationHeight <= 0)
        return;
    const std::size_t blockBytes = static_cast<std::size_t>(GetCompressedBlockBytes(format));
    // Sides round up to whole blocks: a width of 5 takes (5 + 3) / 4 = 2 blocks.
    const std::size_t sourceRow = static_cast<std::size_t>((sourceWidth + kBlockSide - 1) / kBlockSide) * blockBytes;
    const std::size_t destinationRow =
        static_cast<std::size_t>((destinationWidth + kBlockSide - 1) / kBlockSide) * blockBytes;
    const int sourceRows = (sourceHeight + kBlockSide - 1) / kBlockSide;
    const int destinationRows = (destinationHeight + kBlockSide - 1) / kBlockSide;
    // Each side advances by its own row length, but only the shared part is copied. From 16 texels
    // wide to 8, every row copies 2 blocks while the source moves on by 4.
    const std::size_t copied = std::min(sourceRow, destinationRow);
    for (int row = 0; row < destinationRows; ++row)
    {
        const std::size_t to = static_cast<std::size_t>(row) * destinationRow;
        if (to >= destinationSize)
            break;
        const std::size_t room = std::min(destinationRow, destinationSize - to);
        std::size_t written = 0;
        if (row < sourceRows)
        {
            const std::size_t from = static_cast<std::size_t>(row) * sourceRow;
            if (from < sourceSize)
            {
                // The last limit handles a source that ends in the middle of a row; what is
                // missing counts as not covered.
                written = std::min({copied, room, sourceSize - from});
                std::memcpy(destination + to, source + from, written);
            }
        }
        else if (!zeroFill)
        {
            // Rows above the source keep their old contents unless zero fill is on, in which case
            // `written` is still 0 and the whole row is cleared below.
            continue;
        }
        if (zeroFill && written < room)
            std::memset(destination + to + written, 0, room - written);
    }
}

void ImageSetPixel(const ImageReference& image, int x, int y, bool clamp, const std::array<float, 4>& rgba)
{
    if (!image.IsAddressable())
        return;
    x = WrapCoordinate(x, image.width, clamp);
    y = WrapCoordinate(y, image.height, clamp);
    const std::uint8_t red = ToByte(rgba[0]);
    const std::uint8_t green = ToByte(rgba[1]);
    const std::uint8_t blue = ToByte(rgba[2]);
    const std::uint8_t alpha = ToByte(rgba[3]);
    std::uint8_t* pixel = image.GetRow(y) + static_cast<std::ptrdiff_t>(x) * GetBytesFromTextureFormat(image.format);
    switch (image.format)
    {
    case kTexFormatAlpha8:
        pixel[0] = alpha;
        break;
    case kTexFormatRGB24:
        pixel[0] = red;
        pixel[1] = green;
        pixel[2] = blue;
        break;
    case kTexFormatRGBA32:
        pixel[0] = red;
        pixel[1] = green;
        pixel[2] = blue;
        pixel[3] = alpha;
        break;
    case kTexFormatARGB32:
        pixel[0] = alpha;
        pixel[1] = red;
        pixel[2] = green;
        pixel[3] = blue;
        break;
    default:
        // A format without a case above leaves the pixel untouched and logs on every call.
        LogError("Unsupported texture format - needs to be ARGB32, RGBA32, RGB24 or Alpha8");
        break;
    }
}

// Levels lie one after another without padding, and each is scaled from the one before it, so they
// must be made in order. For 4 x 4 x 1 at 4 bytes per pixel, level 1 starts at byte 64 and level 2
// at byte 80, and the chain ends at 84.
void CreateMipMap(std::uint8_t* data, std::size_t dataSize, int width, int height, int depth, TextureFormat format)
{
    if (data == nullptr || !IsBlittableTextureFormat(format) || width <= 0 || height <= 0 || depth <= 0)
        return;
    const int bytes = GetBytesFromTextureFormat(format);
    const int levels = CalculateMipMapCount3D(width, height, depth);
    std::size_t offset = 0;
    std::vector<std::uint8_t> scratch;
    for (int level = 0; level + 1 < levels; ++level)
    {
        const std::size_t sliceSize = static_cast<std::size_t>(CalculateImageSize(width, height, format));
        const int nextWidth = std::max(1, width / 2);
        const int nextHeight = std::max(1, height / 2);
        const int nextDepth = std::max(1, depth / 2);
        const std::size_t nextSliceSize = static_cast<std::size_t>(CalculateImageSize(nextWidth, nextHeight, format));
        const std::size_t nextOffset = offset + sliceSize * static_cast<std::size_t>(depth);
        // Checked before anything of the next level is written; a buffer too short for the full
        // chain keeps the levels made so far.
        if (nextOffset + nextSliceSize * static_cast<std::size_t>(nextDepth) > dataSize)
            return;
        const auto slice = [&](std::size_t at, int w, int h) {
            return ImageReference(w, h, w * bytes, format, data + at);
        };
        // Also taken by the later levels of a volume, once halving has brought its depth down to
        // 1.
        if (depth < 2)
        {
            ImageReference::BlitImage(slice(nextOffset, nextWidth, nextHeight), slice(offset, width, height),
                                      kBlitScale);
        }
        else
        {
            scratch.resize(nextSliceSize);
            const ImageReference second(nextWidth, nextHeight, nextWidth * bytes, format, scratch.data());
            // Each target slice is the mean of two neighbouring slices, both scaled first, the
            // second into `scratch`. An odd last slice has no partner and is left out: depth 5
            // gives 2 slices, from 0 and 1 and from 2 and 3.
            for (int pair = 0; pair < nextDepth; ++pair)
            {
                const ImageReference target = slice(nextOffset + pair * nextSliceSize, nextWidth, nextHeight);
                const std::size_t first = offset + static_cast<std::size_t>(pair) * 2 * sliceSize;
                ImageReference::BlitImage(target, slice(first, width, height), kBlitScale);
                ImageReference::BlitImage(second, slice(first + sliceSize, width, height), kBlitScale);
                for (std::size_t i = 0; i < nextSliceSize; ++i)
                    target.data[i] = static_cast<std::uint8_t>((target.data[i] + scratch[i]) >> 1);
            }
        }
        offset = nextOffset;
        width = nextWidth;
        height = nextHeight;
        depth = nextDepth;
    }
}
