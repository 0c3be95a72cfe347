// Feeds arbitrary bytes to the readers of image data that comes from outside: PNG and JPEG bytes loaded into a
// texture, and the stored forms of Texture2D and Cubemap, each then read back through every path that touches its
// pixels (extraction with decoding, block copies, mip chains, PNG encoding). The first byte picks the reader. Whatever
// the bytes, the reader must refuse them or give a texture whose pixels lie inside its buffer.
#include "Core/Memory/MemoryManager.h"
#include "Graphics/Textures/Cubemap.h"
#include "Graphics/Textures/ImageLoading.h"
#include "Graphics/Textures/Texture2D.h"
#include "Graphics/Textures/TextureClasses.h"
#include "Graphics/Textures/TextureDecompression.h"
#include "Objects/ObjectModel.h"
#include "Objects/Transfer/MemoryCacheReader.h"
#include "Objects/Transfer/Transfers.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace
{
enum Reader : std::uint8_t
{
    kImageFile = 0,
    kStoredTexture = 1,
    kStoredCubemap = 2,
    kBlocks = 3,
    kReaderCount = 4,
};

void InitializeOnce()
{
    static const bool initialized = [] {
        MemoryManager::ThreadInitialize();
        InitializeObjectModel(RegisterTextureClasses);
        return true;
    }();
    (void)initialized;
}

// Everything that reads the pixels of a texture.
void Exercise(Texture2D& texture)
{
    Image small = CreateOwnedImage(3, 5, kTexFormatRGBA32);
    texture.ExtractImage(small, 0);
    if (texture.GetDataWidth() > 0 && texture.GetDataHeight() > 0 && texture.GetDataWidth() <= 256 &&
        texture.GetDataHeight() <= 256)
    {
        const int width = texture.GetDataWidth() + 3;
        const int height = texture.GetDataHeight() + 5;
        std::vector<std::uint8_t> blocks(
            static_cast<std::size_t>(CalculateImageSize(width, height, texture.GetTextureFormat())));
        if (IsCompressedTextureFormat(texture.GetTextureFormat()))
            texture.GetCompressedImage(blocks.data(), blocks.size(), width, height, 0);
        Image large = CreateOwnedImage(width, height, kTexFormatRGBA32);
        texture.ExtractImage(large, texture.GetImageCount() - 1);
    }
    texture.RebuildMipMap();
    std::vector<std::uint8_t> png;
    if (!IsCompressedTextureFormat(texture.GetTextureFormat()) && texture.GetDataWidth() <= 256 &&
        texture.GetDataHeight() <= 256)
        texture.EncodeToPNG(png);
    texture.UploadTexture(false);
}

template <class T>
void ReadStored(const std::uint8_t* data, std::size_t size)
{
    T* texture = CreateObject<T>();
    texture->ResetDefaults();
    MemoryCacheReader source({data, size});
    BinaryReadTransfer read(source, 0, size, kNoTransferFlags);
    texture->TransferRead(read);
    read.End();
    texture->CheckConsistency();
    Exercise(*texture);
    DestroySingleObject(texture);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    InitializeOnce();
    if (size < 1)
        return 0;
    const auto reader = static_cast<Reader>(data[0] % kReaderCount);
    ++data;
    --size;
    switch (reader)
    {
    case kImageFile: {
        Texture2D* texture = CreateObject<Texture2D>();
        texture->ResetDefaults();
        LoadImageIntoTexture(*texture, data, size, false, false);
        Exercise(*texture);
        DestroySingleObject(texture);
        break;
    }
    case kStoredTexture:
        ReadStored<Texture2D>(data, size);
        break;
    case kStoredCubemap:
        ReadStored<Cubemap>(data, size);
        break;
    case kBlocks: {
        // A format, two sides up to 64 and the blocks, decoded into a destination of other sides.
        if (size < 3)
            return 0;
        const TextureFormat format = data[0] % 48;
        const int width = 1 + data[1] % 64;
        const int height = 1 + data[2] % 64;
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width + 3) * (height + 1) * 4);
        DecompressTextureImage(format, width, height, data + 3, size - 3, width + 3, height + 1, rgba.data());
        break;
    }
    default:
        break;
    }
    return 0;
}
