#include "Platform/Displays/VideoTextures.h"

#include "Platform/Displays/GlesSupport.h"

#include <GLES2/gl2ext.h>

#include <algorithm>
#include <cstring>

namespace
{
constexpr const char* kSamplingSource = "Classes/Velto/CMVideoSampling";

void Check(int line)
{
    CheckOpenGLESError(kSamplingSource, line);
}

// Rows of exactly width x 4 bytes in the order the device takes: BGRA where the driver reads it, else RGBA.
std::vector<std::uint8_t> TightRows(const PixelBuffer& sample, int width, int height, bool isBGRA)
{
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> rows(rowBytes * static_cast<std::size_t>(height));
    const int copyWidth = std::min(width, sample.width);
    for (int y = 0; y < std::min(height, sample.height); ++y)
    {
        const std::uint8_t* source = sample.bytes.data() + static_cast<std::size_t>(y) * sample.bytesPerRow;
        std::uint8_t* target = rows.data() + static_cast<std::size_t>(y) * rowBytes;
        std::memcpy(target, source, static_cast<std::size_t>(copyWidth) * 4);
        if (!isBGRA)
            for (int x = 0; x < copyWidth; ++x)
                std::swap(target[x * 4], target[x * 4 + 2]);
    }
    return rows;
}
} // namespace

bool IsTextureCacheAvailable()
{
    return false;
}

TextureCache* CreateTextureCache()
{
    return nullptr;
}

void FlushTextureCache(TextureCache*) {}

void ReleaseTextureCache(TextureCache*) {}

CacheTexture* CreateTextureFromImage(TextureCache*, const PixelBuffer*, int, int, unsigned, unsigned, unsigned)
{
    return nullptr;
}

void ReleaseCacheTexture(CacheTexture*) {}

unsigned GetCVTextureName(const CacheTexture*)
{
    return 0;
}

void InitVideoSampling(VideoSampling& sampling)
{
    sampling = VideoSampling{};
    if (IsTextureCacheAvailable())
    {
        sampling.cvTextureCache = CreateTextureCache();
        return;
    }
    glGenTextures(2, sampling.glTex.data());
    Check(__LINE__);
}

void ReleaseVideoSampling(VideoSampling& sampling)
{
    ReleaseCacheTexture(sampling.cvTextureCacheTexture);
    ReleaseTextureCache(sampling.cvTextureCache);
    if (sampling.glTex[0] != 0 || sampling.glTex[1] != 0)
    {
        glDeleteTextures(2, sampling.glTex.data());
        Check(__LINE__);
    }
    sampling = VideoSampling{};
}

unsigned UploadVideoSample(VideoSampling& sampling, const PixelBuffer& sample, int width, int height)
{
    if (width <= 0 || height <= 0 || sample.bytesPerRow < sample.width * 4 ||
        sample.bytes.size() < static_cast<std::size_t>(sample.bytesPerRow) * static_cast<std::size_t>(sample.height))
        return 0;
    GLuint texture = 0;
    if (sampling.cvTextureCache != nullptr)
    {
        ReleaseCacheTexture(sampling.cvTextureCacheTexture);
        FlushTextureCache(sampling.cvTextureCache);
        sampling.cvTextureCacheTexture = CreateTextureFromImage(sampling.cvTextureCache, &sample, width, height,
                                                                GL_BGRA_EXT, GL_RGBA, GL_UNSIGNED_BYTE);
        texture = GetCVTextureName(sampling.cvTextureCacheTexture);
        if (texture == 0)
            return 0;
        glBindTexture(GL_TEXTURE_2D, texture);
        Check(__LINE__);
    }
    else
    {
        if (sampling.glTex[1] == 0)
            return 0;
        texture = sampling.glTex[1];
        // OpenGL ES takes BGRA only with the extension, and then as the internal format too.
        const bool isBGRA = HasGLExtensionNamed("GL_EXT_texture_format_BGRA8888");
        const std::vector<std::uint8_t> rows = TightRows(sample, width, height, isBGRA);
        const GLenum format = isBGRA ? GL_BGRA_EXT : GL_RGBA;
        glBindTexture(GL_TEXTURE_2D, texture);
        Check(__LINE__);
        // The device shares this context and uploads with the row alignment it set itself: leave it as found.
        GLint unpackAlignment = 1;
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &unpackAlignment);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), width, height, 0, format, GL_UNSIGNED_BYTE,
                     rows.data());
        Check(__LINE__);
        glPixelStorei(GL_UNPACK_ALIGNMENT, unpackAlignment);
        std::swap(sampling.glTex[0], sampling.glTex[1]);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    Check(__LINE__);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    Check(__LINE__);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    Check(__LINE__);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    Check(__LINE__);
    glBindTexture(GL_TEXTURE_2D, 0);
    Check(__LINE__);
    return texture;
}

unsigned LastVideoSampleTexture(const VideoSampling& sampling)
{
    if (sampling.cvTextureCacheTexture != nullptr)
        return GetCVTextureName(sampling.cvTextureCacheTexture);
    return sampling.glTex[0];
}
