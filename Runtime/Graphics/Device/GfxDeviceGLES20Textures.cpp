/*
 * Keeps the table from texture ids to GL textures, fills those textures and sets how they are
 * sampled. An upload checks its input, finds the stored format, converts levels that GL cannot
 * take as they are, and sends them. The shape it leaves in m_Textures decides whether the next
 * upload can replace pixels in place. Calls that change what a texture shows note this first, for
 * whatever relies on its content version. Most of the work binds on unit 0 and then writes that
 * into m_TextureUnits[0], so that the stage state agrees with GL.
 */
#include "Core/Log/Log.h"
#include "Graphics/Device/GLES2Internal.h"
#include "Graphics/Device/GfxDeviceGLES20.h"
#include "Graphics/Textures/TextureDecompression.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace
{
// Codes of the `format` argument that need handling by name. kRGBA32 also appears as convertTo,
// the form compressed textures are unpacked to.
constexpr int kARGB4444 = 2;
constexpr int kRGBA32 = 4;
constexpr int kARGB32 = 5;
constexpr int kAlpha16 = 9;
constexpr int kBGRA32 = 37;
constexpr int kCubeFaces = 6;

// 64 & 63 is 0, so 64 passes; 96 & 95 is 64, so 96 fails. Zero is excluded first, as it would pass
// the bit test.
bool IsPowerOfTwoSide(int value)
{
    return value > 0 && (value & (value - 1)) == 0;
}

// Bytes of `mipCount` levels from a width x height level 0.
std::size_t MipChainSize(int format, int width, int height, int mipCount)
{
    // Sides halve but stop at 1: 8 x 2 with four levels goes 8 x 2, 4 x 1, 2 x 1, 1 x 1. At 4
    // bytes a pixel that is 64 + 16 + 8 + 4 = 92. The sizes are those of the source format, before
    // any conversion.
    std::size_t total = 0;
    for (int level = 0; level < mipCount; ++level)
    {
        total += GetGLES2LevelSize(format, width, height);
        width = std::max(width / 2, 1);
        height = std::max(height / 2, 1);
    }
    return total;
}

// Converts one level to the layout the device stores; false when it cannot.
bool ConvertLevel(int format, const GLES2TextureFormat& stored, int width, int height, const std::uint8_t* source,
                  std::size_t sourceSize, std::vector<std::uint8_t>& out)
{
    // The caller must have checked that `source` holds the whole level, since the loops below do
    // not look at sourceSize. `out` is resized here, so one vector can serve level after level.
    const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    switch (format)
    {
    // Bytes A, R, G, B become R, G, B, A: 80 10 20 30 turns into 10 20 30 80.
    case kARGB32:
        out.resize(pixels * 4);
        for (std::size_t pixel = 0; pixel < pixels; ++pixel)
        {
            const std::uint8_t* in = source + pixel * 4;
            std::uint8_t* to = out.data() + pixel * 4;
            to[0] = in[1];
            to[1] = in[2];
            to[2] = in[3];
            to[3] = in[0];
        }
        return true;
    // Red and blue change places, while green and alpha stay.
    case kBGRA32:
        out.resize(pixels * 4);
        for (std::size_t pixel = 0; pixel < pixels; ++pixel)
        {
            const std::uint8_t* in = source + pixel * 4;
            std::uint8_t* to = out.data() + pixel * 4;
            to[0] = in[2];
            to[1] = in[1];
            to[2] = in[0];
            to[3] = in[3];
        }
        return true;
    // The word 0xF123 becomes 0x123F. The cast drops the bits that the shift pushes past the
    // sixteenth.
    case kARGB4444:
        out.resize(pixels * 2);
        for (std::size_t pixel = 0; pixel < pixels; ++pixel)
        {
            std::uint16_t word = 0;
            // Copied through memcpy, as the source need not be aligned for 16-bit reads.
            std::memcpy(&word, source + pixel * 2, 2);
            // Alpha moves from the top nibble to the bottom one.
            word = static_cast<std::uint16_t>((word << 4) | (word >> 12));
            std::memcpy(out.data() + pixel * 2, &word, 2);
        }
        return true;
    // Keeps the second byte of each pair, the high one in little-endian data: 34 12 gives 12. The
    // result has one byte a pixel.
    case kAlpha16:
        out.resize(pixels);
        for (std::size_t pixel = 0; pixel < pixels; ++pixel)
            out[pixel] = source[pixel * 2 + 1];
        return true;
    default:
        break;
    }
    // For compressed formats that the device cannot take: the level is unpacked to four bytes a
    // pixel. A failed decode still returns true, so the upload goes on with a blank level.
    if (stored.convertTo == kRGBA32 && IsGLES2CompressedFormat(format))
    {
        out.assign(pixels * 4, 0);
        if (!DecompressTextureImage(format, width, height, source, sourceSize, width, height, out.data()))
        {
            // What cannot be decoded shows as transparent black, never as leftover memory.
            LogError("Texture format " + std::to_string(format) + " could not be decompressed");
            std::fill(out.begin(), out.end(), 0);
        }
        return true;
    }
    // Reached for a format that no branch converts. The answer depends on the format alone, so an
    // upload fails at its first level or not at all.
    return false;
}

// Chooses the minifying filter. Without a mip chain it must not be a mipmap filter, as the texture
// would then be incomplete. Bilinear blends within the nearest level, and the default also blends
// between two levels.
GLenum MinFilter(int filter, bool hasMipMap)
{
    if (!hasMipMap)
        return filter == kTexFilterNearest ? GL_NEAREST : GL_LINEAR;
    switch (filter)
    {
    case kTexFilterNearest:
        return GL_NEAREST_MIPMAP_NEAREST;
    case kTexFilterBilinear:
        return GL_LINEAR_MIPMAP_NEAREST;
    default:
        return GL_LINEAR_MIPMAP_LINEAR;
    }
}
} // namespace

// A lookup that adds nothing to the table. An unknown id gives 0, and binding that leaves the unit
// without a texture.
unsigned GfxDeviceGLES20::GetGLTextureName(TextureID texture) const
{
    const auto found = m_Textures.find(texture);
    return found == m_Textures.end() ? 0 : found->second->name;
}

// Afterwards the table has an entry for the id, which lets callers dereference m_Textures[texture]
// without a test. An existing name is kept.
unsigned GfxDeviceGLES20::GetOrCreateGLTexture(TextureID texture)
{
    auto& info = m_Textures[texture];
    if (!info)
        info = std::make_unique<TextureInfo>();
    if (info->name == 0)
        GLES_CHK(glGenTextures(1, &info->name));
    return info->name;
}

// Leaves `unit` as the active one and does not touch m_TextureUnits, which the caller keeps.
void GfxDeviceGLES20::BindTextureUnit(int unit, unsigned target, unsigned name)
{
    GLES_CHK(glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit)));
    GLES_CHK(glBindTexture(target, name));
}

// Remembers the texture being magnified and gives the previous one its mip filter back. If that
// texture is gone from the table or still has its chain, nothing is bound.
void GfxDeviceGLES20::SetMagnifiedTexture(TextureID texture)
{
    // How a texture is sampled where it is magnified changes no pixel: a record leaves it to the draw for real.
    if (texture == m_MagnifiedTexture || m_IsRecording)
        return;
    const TextureID previous = m_MagnifiedTexture;
    m_MagnifiedTexture = texture;
    // Whatever draws the texture next may minify it: it gets its mip chain back now, not at its next bind.
    const auto found = m_Textures.find(previous);
    if (found == m_Textures.end() || !found->second->isBaseLevelOnly)
        return;
    // The filter belongs to the texture object, and GL changes it only through a binding, hence
    // the bind on unit 0.
    const TextureInfo& info = *found->second;
    const GLenum target = info.dimension == Fenwright::kTexDimCube ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
    GLES_CHK(glActiveTexture(GL_TEXTURE0));
    GLES_CHK(glBindTexture(target, info.name));
    SampleBaseLevelOnly(previous, target, false);
    // Unit 0 now shows this texture, not what the stage state says.
    m_TextureUnits[0].texture = previous;
    m_TextureUnits[0].dimension = info.dimension;
}

// Switches between the base level and the mip chain by the minifying filter alone. The texture
// must already be bound to `target` on the active unit. A minFilter of 0 means that
// SetTextureParams has not set filters yet, so there is nothing to switch.
void GfxDeviceGLES20::SampleBaseLevelOnly(TextureID texture, unsigned target, bool baseLevelOnly)
{
    const auto found = m_Textures.find(texture);
    if (found == m_Textures.end() || found->second->name == 0 || found->second->minFilter == 0)
        return;
    TextureInfo& info = *found->second;
    if (info.isBaseLevelOnly == baseLevelOnly)
        return;
    // The magnifying filter is NEAREST or LINEAR, neither of which reads mip levels, so as the
    // minifying filter it limits sampling to level 0.
    info.isBaseLevelOnly = baseLevelOnly;
    GLES_CHK(glTexParameteri(target, GL_TEXTURE_MIN_FILTER,
                             static_cast<GLint>(baseLevelOnly ? info.magFilter : info.minFilter)));
}

// Puts an existing GL texture under this id. It is marked as not owned, so neither DeleteTexture
// nor a later registration deletes it.
void GfxDeviceGLES20::RegisterNativeTexture(TextureID texture, std::uintptr_t nativeName)
{
    // A texture of the platform's, such as a video frame, now shows other pixels.
    NoteTextureContentChanged(texture);
    auto& info = m_Textures[texture];
    // Only a name the device made itself is deleted. Replacing the entry also drops the old size
    // and filters, which need not fit the new texture.
    if (info && info->isOwned && info->name != 0)
        glDeleteTextures(1, &info->name);
    info = std::make_unique<TextureInfo>();
    info->name = static_cast<unsigned>(nativeName);
    info->isOwned = false;
}

// The stage state is stored during a record as well, but GL is left alone then. A unit out of
// range is ignored.
void GfxDeviceGLES20::SetTexture(int, int unit, int, TextureID texture, int dimension, float)
{
    if (unit < 0 || unit >= kMaxSupportedTextureUnits)
        return;
    auto& state = m_TextureUnits[static_cast<std::size_t>(unit)];
    state.texture = texture;
    state.dimension = dimension;
    if (m_IsRecording)
        return;
    BindTextureUnit(unit, dimension == Fenwright::kTexDimCube ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D,
                    GetGLTextureName(texture));
}

// Stores the matrix of a texture unit and passes it on to the built-in parameters. `matrix` must
// point to 16 floats even when `identity` is set, as they are copied either way.
void GfxDeviceGLES20::SetTextureTransform(int unit, int dimension, int texGen, bool identity, const float matrix[16])
{
    if (unit < 0 || unit >= kMaxSupportedTextureUnits)
        return;
    auto& state = m_TextureUnits[static_cast<std::size_t>(unit)];
    state.dimension = dimension;
    state.texGen = texGen;
    // Generated coordinates rule the shortcut out, even with an identity matrix.
    state.identityMatrix = identity && texGen == kTexGenDisabled;
    std::array<float, 16> values{};
    std::copy(matrix, matrix + 16, values.begin());
    state.matrix = identity ? Matrix4x4f::kIdentity : Matrix4x4f(values);
    // Programs read the first four as built-in matrices.
    const BuiltinParamIndices& at = BuiltinParamIndices::Get();
    constexpr int kBuiltinTextureMatrices = 4;
    // The matrices lie one after another, so unit 2 writes to matrixTexture0 + 2. Units from 4 on
    // keep theirs only in the stage state, and a negative index means there is no such parameter.
    if (at.matrixTexture0 >= 0 && unit < kBuiltinTextureMatrices)
        m_BuiltinParams.GetMatrix(at.matrixTexture0 + unit) = state.matrix;
}

// Sets filter, wrap and anisotropy on the texture object. A texture without a GL name is skipped,
// so the parameters must come after the texture is made.
void GfxDeviceGLES20::SetTextureParams(TextureID texture, int dimension, int filter, int wrap, int anisoLevel,
                                       bool hasMipMap, int)
{
    // How a texture is sampled changes what is drawn with it as much as its pixels do.
    NoteTextureContentChanged(texture);
    const auto found = m_Textures.find(texture);
    if (found == m_Textures.end() || found->second->name == 0)
        return;
    const GraphicsCaps& caps = GetGraphicsCaps();
    const TextureInfo& info = *found->second;
    const GLenum target = dimension == Fenwright::kTexDimCube ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
    // 640 x 480 on a device without full support is restricted, 512 x 256 is not. A width of 0
    // means that the size is not known, and such a texture counts as unrestricted.
    const bool isRestricted =
        caps.npot != kNPOTFull && (!IsPowerOfTwoSide(info.width) || !IsPowerOfTwoSide(info.height)) && info.width > 0;
    // A texture without power-of-two sides on a restricted device takes neither a mip chain nor repeat.
    const bool useMips = hasMipMap && !isRestricted && info.mipCount != 1;
    GLES_CHK(glActiveTexture(GL_TEXTURE0));
    GLES_CHK(glBindTexture(target, info.name));
    TextureInfo& sampled = *found->second;
    // Both filters are stored for SampleBaseLevelOnly to switch between. The flag is cleared
    // because the calls below put the full filter in place.
    sampled.minFilter = MinFilter(filter, useMips);
    sampled.magFilter = filter == kTexFilterNearest ? GL_NEAREST : GL_LINEAR;
    sampled.isBaseLevelOnly = false;
    GLES_CHK(glTexParameteri(target, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(sampled.minFilter)));
    GLES_CHK(glTexParameteri(target, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(sampled.magFilter)));
    // Repeat is for 2D textures only. Cube maps clamp, whatever was asked for.
    const GLint wrapMode =
        wrap == kTexWrapRepeat && !isRestricted && target == GL_TEXTURE_2D ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    GLES_CHK(glTexParameteri(target, GL_TEXTURE_WRAP_S, wrapMode));
    GLES_CHK(glTexParameteri(target, GL_TEXTURE_WRAP_T, wrapMode));
    if (caps.hasAnisoFilter)
    {
        // The inner max keeps the upper bound at 1 or more, as std::clamp needs its bounds in
        // order even if the device reports 0.
        const float aniso = static_cast<float>(std::clamp(anisoLevel, 1, std::max(caps.maxAnisoLevel, 1)));
        GLES_CHK(glTexParameterf(target, 0x84FE, aniso)); // TEXTURE_MAX_ANISOTROPY_EXT
    }
    // Unit 0 now shows this texture, not what the stage state says.
    m_TextureUnits[0].texture = texture;
    m_TextureUnits[0].dimension = dimension;
}

// Sends a 2D texture with its mip levels, leaving out the first baseMipLevel of them. The checks
// come before the first GL call, so a refused upload leaves the texture as it was.
bool GfxDeviceGLES20::UploadTexture2D(TextureID texture, int dimension, const std::uint8_t* data, std::size_t dataSize,
                                      int width, int height, int format, int mipCount, std::uint32_t uploadFlags,
                                      int baseMipLevel, int, int)
{
    NoteTextureContentChanged(texture);
    if (dimension != Fenwright::kTexDim2D || texture == 0)
        return false;
    if (width <= 0 || height <= 0 || mipCount <= 0 || data == nullptr)
    {
        LogError("Texture upload refused: " + std::to_string(width) + "x" + std::to_string(height) + " with " +
                 std::to_string(mipCount) + " mip levels");
        return false;
    }
    GLES2TextureFormat stored;
    if (!GetGLES2TextureFormat(format, stored))
    {
        LogError("Texture format " + std::to_string(format) + " is not supported by this device");
        return false;
    }
    // The data starts at level 0 whatever baseMipLevel says, so the whole chain must be there,
    // skipped levels included.
    const std::size_t needed = MipChainSize(format, width, height, mipCount);
    if (dataSize < needed)
    {
        LogError("Texture upload refused: " + std::to_string(dataSize) + " bytes given, " + std::to_string(needed) +
                 " needed");
        return false;
    }
    const GraphicsCaps& caps = GetGraphicsCaps();
    // At least one level is left to upload: with 5 levels, a base of 7 becomes 4, the last one.
    baseMipLevel = std::clamp(baseMipLevel, 0, mipCount - 1);
    int levelWidth = width;
    int levelHeight = height;
    const std::uint8_t* levelData = data;
    // For 256 x 128 and a base of 2 this steps over 256 x 128 and 128 x 64, and starts at 64 x 32.
    for (int level = 0; level < baseMipLevel; ++level)
    {
        levelData += GetGLES2LevelSize(format, levelWidth, levelHeight);
        levelWidth = std::max(levelWidth / 2, 1);
        levelHeight = std::max(levelHeight / 2, 1);
    }
    int uploadLevels = mipCount - baseMipLevel;
    // A restricted device takes no mip chain for such sides, so only the first chosen level is
    // sent.
    if (caps.npot != kNPOTFull && (!IsPowerOfTwoSide(levelWidth) || !IsPowerOfTwoSide(levelHeight)))
        uploadLevels = 1;

    const unsigned name = GetOrCreateGLTexture(texture);
    TextureInfo& info = *m_Textures[texture];
    // Storage can be kept only if size, format and level count all equal those of the last upload.
    // The create flag forces new storage.
    const bool canReplace = (uploadFlags & kUploadTextureCreate) == 0 && info.width == levelWidth &&
                            info.height == levelHeight && info.format == format && info.mipCount == uploadLevels;
    GLES_CHK(glActiveTexture(GL_TEXTURE0));
    GLES_CHK(glBindTexture(GL_TEXTURE_2D, name));
    // One buffer for all levels, refilled by each conversion.
    std::vector<std::uint8_t> converted;
    for (int level = 0; level < uploadLevels; ++level)
    {
        const std::size_t levelSize = GetGLES2LevelSize(format, levelWidth, levelHeight);
        const std::uint8_t* pixels = levelData;
        std::size_t pixelBytes = levelSize;
        // kAlpha16 is named here because its pixels need narrowing even when the stored format
        // names no conversion.
        if (stored.convertTo != 0 || format == kAlpha16)
        {
            if (!ConvertLevel(format, stored, levelWidth, levelHeight, levelData, levelSize, converted))
                return false;
            pixels = converted.data();
            // The size changes with the conversion, and the compressed calls need the size of what
            // is really sent.
            pixelBytes = converted.size();
        }
        if (stored.isCompressed)
        {
            if (canReplace)
                GLES_CHK(glCompressedTexSubImage2D(GL_TEXTURE_2D, level, 0, 0, levelWidth, levelHeight,
                                                   stored.internalFormat, static_cast<GLsizei>(pixelBytes), pixels));
            else
                GLES_CHK(glCompressedTexImage2D(GL_TEXTURE_2D, level, stored.internalFormat, levelWidth, levelHeight, 0,
                                                static_cast<GLsizei>(pixelBytes), pixels));
        }
        else if (canReplace)
        {
            GLES_CHK(glTexSubImage2D(GL_TEXTURE_2D, level, 0, 0, levelWidth, levelHeight, stored.format, stored.type,
                                     pixels));
        }
        else
        {
            GLES_CHK(glTexImage2D(GL_TEXTURE_2D, level, static_cast<GLint>(stored.internalFormat), levelWidth,
                                  levelHeight, 0, stored.format, stored.type, pixels));
        }
        // Steps by the source size, not the converted one, as the next level follows in the source
        // data.
        levelData += levelSize;
        levelWidth = std::max(levelWidth / 2, 1);
        levelHeight = std::max(levelHeight / 2, 1);
    }
    info.dimension = Fenwright::kTexDim2D;
    // The loop has halved the running sides past the last level, so the size is worked out from
    // the original: 256 >> 2 is 64. A later upload compares against it.
    info.width = std::max(width >> baseMipLevel, 1);
    info.height = std::max(height >> baseMipLevel, 1);
    info.format = format;
    info.mipCount = uploadLevels;
    // A lone level under the default mipmap filter of GL would be incomplete, so a plain filter is
    // set until SetTextureParams chooses one.
    if (uploadLevels == 1)
        GLES_CHK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR));
    m_TextureUnits[0].texture = texture;
    m_TextureUnits[0].dimension = Fenwright::kTexDim2D;
    return true;
}

// Replaces a rectangle of one level in a texture uploaded before. Compressed formats are refused,
// as they are stored in blocks and not in single pixels.
bool GfxDeviceGLES20::UploadTextureSubData2D(TextureID texture, const std::uint8_t* data, std::size_t dataSize,
                                             int mipLevel, int x, int y, int width, int height, int format, int)
{
    NoteTextureContentChanged(texture);
    const auto found = m_Textures.find(texture);
    GLES2TextureFormat stored;
    if (found == m_Textures.end() || found->second->name == 0 || data == nullptr || width <= 0 || height <= 0 ||
        x < 0 || y < 0 || IsGLES2CompressedFormat(format) || !GetGLES2TextureFormat(format, stored))
    {
        return false;
    }
    const TextureInfo& info = *found->second;
    const int levelWidth = std::max(info.width >> mipLevel, 1);
    const int levelHeight = std::max(info.height >> mipLevel, 1);
    // The rectangle must end within the level: level 3 of 256 x 128 is 32 x 16, so x = 20 with a
    // width of 16 is refused.
    if (mipLevel < 0 || mipLevel >= info.mipCount || x + width > levelWidth || y + height > levelHeight ||
        dataSize < GetGLES2LevelSize(format, width, height))
    {
        return false;
    }
    std::vector<std::uint8_t> converted;
    const std::uint8_t* pixels = data;
    // Only the rectangle is converted, so `data` must hold its rows one after another.
    if (stored.convertTo != 0 || format == kAlpha16)
    {
        if (!ConvertLevel(format, stored, width, height, data, dataSize, converted))
            return false;
        pixels = converted.data();
    }
    GLES_CHK(glActiveTexture(GL_TEXTURE0));
    GLES_CHK(glBindTexture(GL_TEXTURE_2D, info.name));
    GLES_CHK(glTexSubImage2D(GL_TEXTURE_2D, mipLevel, x, y, width, height, stored.format, stored.type, pixels));
    m_TextureUnits[0].texture = texture;
    m_TextureUnits[0].dimension = Fenwright::kTexDim2D;
    return true;
}

// Sends six square faces, each with its own mip chain, in the order of the GL face targets.
bool GfxDeviceGLES20::UploadTextureCube(TextureID texture, const std::uint8_t* data, std::size_t dataSize,
                                        std::size_t faceDataSize, int size, int format, int mipCount,
                                        std::uint32_t uploadFlags, int)
{
    NoteTextureContentChanged(texture);
    if (m_Renderer != kGfxRendererGLES2 || !GetGraphicsCaps().hasCubeMapTexture)
    {
        LogError("Cubemaps are not supported by this device");
        return false;
    }
    GLES2TextureFormat stored;
    if (texture == 0 || data == nullptr || size <= 0 || mipCount <= 0 || !GetGLES2TextureFormat(format, stored))
        return false;
    const std::size_t faceNeeded = MipChainSize(format, size, size, mipCount);
    // faceDataSize is the distance between faces and may exceed what a face needs. For one level
    // of 64 x 64 at 4 bytes a pixel a face needs 16384 bytes, and six of them 98304.
    if (faceDataSize < faceNeeded || dataSize < faceDataSize * kCubeFaces)
    {
        LogError("Cubemap upload refused: six faces of " + std::to_string(faceNeeded) + " bytes are needed");
        return false;
    }
    const unsigned name = GetOrCreateGLTexture(texture);
    TextureInfo& info = *m_Textures[texture];
    // The dimension is compared too, as storage made for a 2D texture cannot serve a cube map.
    const bool canReplace = (uploadFlags & kUploadTextureCreate) == 0 && info.dimension == Fenwright::kTexDimCube &&
                            info.width == size && info.format == format && info.mipCount == mipCount;
    GLES_CHK(glActiveTexture(GL_TEXTURE0));
    GLES_CHK(glBindTexture(GL_TEXTURE_CUBE_MAP, name));
    std::vector<std::uint8_t> converted;
    for (int face = 0; face < kCubeFaces; ++face)
    {
        // Each face starts from its own offset, so bytes left over at the end of a face do not
        // shift the next one.
        const std::uint8_t* levelData = data + faceDataSize * static_cast<std::size_t>(face);
        int levelSize = size;
        for (int level = 0; level < mipCount; ++level)
        {
            const std::size_t bytes = GetGLES2LevelSize(format, levelSize, levelSize);
            const std::uint8_t* pixels = levelData;
            std::size_t pixelBytes = bytes;
            if (stored.convertTo != 0 || format == kAlpha16)
            {
                if (!ConvertLevel(format, stored, levelSize, levelSize, levelData, bytes, converted))
                    return false;
                pixels = converted.data();
                pixelBytes = converted.size();
            }
            const GLenum target = GL_TEXTURE_CUBE_MAP_POSITIVE_X + static_cast<GLenum>(face);
            // Compressed levels are defined anew at every upload; canReplace matters only for the
            // others.
            if (stored.isCompressed)
                GLES_CHK(glCompressedTexImage2D(target, level, stored.internalFormat, levelSize, levelSize, 0,
                                                static_cast<GLsizei>(pixelBytes), pixels));
            else if (canReplace)
                GLES_CHK(
                    glTexSubImage2D(target, level, 0, 0, levelSize, levelSize, stored.format, stored.type, pixels));
            else
                GLES_CHK(glTexImage2D(target, level, static_cast<GLint>(stored.internalFormat), levelSize, levelSize, 0,
                                      stored.format, stored.type, pixels));
            levelData += bytes;
            levelSize = std::max(levelSize / 2, 1);
        }
    }
    info.dimension = Fenwright::kTexDimCube;
    info.width = size;
    info.height = size;
    info.format = format;
    info.mipCount = mipCount;
    // The filter follows the level count, as a mipmap filter on a single level would leave the
    // cube map incomplete. Clamping keeps a face from wrapping round to its opposite edge.
    GLES_CHK(glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER,
                             mipCount > 1 ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR));
    GLES_CHK(glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE));
    GLES_CHK(glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE));
    m_TextureUnits[0].texture = texture;
    m_TextureUnits[0].dimension = Fenwright::kTexDimCube;
    return true;
}

// Core OpenGL ES 2 has no 3D textures, so the answer is false for every input.
bool GfxDeviceGLES20::UploadTexture3D(TextureID, const std::uint8_t*, std::size_t, int, int, int, int, int,
                                      std::uint32_t)
{
    LogError("3D textures are not supported by OpenGLES!");
    return false;
}

// Forgets the texture everywhere it is tracked here. An unknown id loses only its content version.
void GfxDeviceGLES20::DeleteTexture(TextureID texture)
{
    m_TextureContentVersions.erase(texture);
    const auto found = m_Textures.find(texture);
    if (found == m_Textures.end())
        return;
    // A texture registered from outside stays alive; only its entry goes.
    if (found->second->isOwned && found->second->name != 0)
        glDeleteTextures(1, &found->second->name);
    m_Textures.erase(found);
    // Units that name this id are cleared, so that a later texture with the same id is not taken
    // for one already bound.
    for (auto& unit : m_TextureUnits)
    {
        if (unit.texture == texture)
            unit.texture = 0;
    }
}
