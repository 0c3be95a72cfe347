// Decoded video frames as GL textures. A `PixelBuffer` is one frame of 32-bit BGRA pixels in memory. The zero-copy
// texture cache of a phone has no counterpart on this device, so `IsTextureCacheAvailable` is false, the cache calls
// answer null and callers take their upload path: `VideoSampling` keeps two textures and fills them in turn, so the
// texture being drawn is never the one being written. Main thread only, with the main context current.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

struct PixelBuffer
{
    int width = 0;
    int height = 0;
    // Bytes from one row to the next, at least width x 4; rows may be padded.
    int bytesPerRow = 0;
    std::vector<std::uint8_t> bytes;
};

struct TextureCache;
struct CacheTexture;

bool IsTextureCacheAvailable();
TextureCache* CreateTextureCache();
void FlushTextureCache(TextureCache* cache);
void ReleaseTextureCache(TextureCache* cache);
CacheTexture* CreateTextureFromImage(TextureCache* cache, const PixelBuffer* image, int width, int height,
                                     unsigned format, unsigned internalFormat, unsigned type);
void ReleaseCacheTexture(CacheTexture* texture);
unsigned GetCVTextureName(const CacheTexture* texture);

// The frame-to-texture state of one video.
struct VideoSampling
{
    TextureCache* cvTextureCache = nullptr;
    CacheTexture* cvTextureCacheTexture = nullptr;
    std::array<unsigned, 2> glTex{};
};

void InitVideoSampling(VideoSampling& sampling);
void ReleaseVideoSampling(VideoSampling& sampling);
// Turns `sample` into a texture of `width` x `height` pixels and answers its GL name (0 when none could be made).
unsigned UploadVideoSample(VideoSampling& sampling, const PixelBuffer& sample, int width, int height);
unsigned LastVideoSampleTexture(const VideoSampling& sampling);
