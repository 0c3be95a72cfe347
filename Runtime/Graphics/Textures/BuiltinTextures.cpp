/*
 * Generates the engine's small utility textures and publishes them in three ways. Their instance
 * IDs go into g_Builtins, from which the getters look the object up again on each call. The device
 * IDs of the fallbacks go into the default table, which PrepareTexEnvBinding reads for records
 * without a texture. Names such as "white" are tied to the device's built-in texture records.
 * InitializeBuiltinTextures must run before the getters can return anything, and
 * ResetBuiltinTextures makes it able to run again.
 */
#include "Graphics/Textures/BuiltinTextures.h"

#include "Graphics/Device/GfxDevice.h"

#include "Graphics/Cameras/LightAttenuation.h"
#include "Graphics/Shaders/BuiltinShaderParamNames.h"
#include "Graphics/Shaders/ShaderGlobals.h"
#include "Graphics/Textures/Cubemap.h"
#include "Graphics/Textures/Texture2D.h"
#include "Graphics/Textures/Texture3D.h"
#include "Graphics/Textures/TextureFromFunction.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <string_view>

namespace
{
using RGBA = std::array<std::uint8_t, 4>;

constexpr int kSmallSide = 4;
constexpr int kRandomRotationSide = 16;
constexpr int kRampWidth = 256;
constexpr int kRampHeight = 2;
constexpr int kHaloSide = 64;
constexpr int kAttenuationWidth = 1024;
constexpr int kDefault2DSide = 16;
constexpr int kDitherSide = 4;
constexpr int kDitherDepth = 16;
constexpr std::uint8_t kDefaultGrey = 128;
constexpr std::array<int, 16> kDitherThresholds{0, 9, 3, 9, 9, 4, 9, 7, 2, 9, 1, 9, 9, 6, 9, 5};

// Holds IDs rather than pointers, so nothing here keeps an object's address. Textures without a
// field here, such as the ramp and the dither volume, are reached by their registered name.
struct BuiltinTextureIDs
{
    bool initialized = false;
    InstanceID white = kNoInstanceID;
    InstanceID black = kNoInstanceID;
    InstanceID attenuation = kNoInstanceID;
    InstanceID halo = kNoInstanceID;
    InstanceID randomRotation = kNoInstanceID;
    InstanceID default2D = kNoInstanceID;
    InstanceID defaultVolume = kNoInstanceID;
    InstanceID defaultCube = kNoInstanceID;
};

BuiltinTextureIDs g_Builtins;

// The built-ins' own generator: xorshift128 from a fixed state, so that the texture is the same on every start.
class RandomRotationGenerator
{
public:
    // Shifts the four state words down by one and returns the new last word. Each result depends
    // on all earlier draws, so the order in which texels are filled is part of the texture's
    // content.
    std::uint32_t Next()
    {
        const std::uint32_t t = m_X ^ (m_X << 11);
        m_X = m_Y;
        m_Y = m_Z;
        m_Z = m_W;
        m_W = m_W ^ (m_W >> 19) ^ t ^ (t >> 8);
        return m_W;
    }

private:
    std::uint32_t m_X = 0;
    std::uint32_t m_Y = 1;
    std::uint32_t m_Z = 0x6C078966;
    std::uint32_t m_W = 0x714ACB3F;
};

// Clamps to 0..1 and rounds to the nearest byte: 0.5 gives 127.5 + 0.5 = 128, and anything above 1
// gives 255.
std::uint8_t Quantize(float value)
{
    const float scaled = value > 1.0f ? 255.0f : 255.0f * std::max(value, 0.0f);
    return static_cast<std::uint8_t>(scaled + 0.5f);
}

Texture2D* CreateSolidTexture(int width, int height, const RGBA& colour, bool mipMapped)
{
    return CreateTextureFromFunction(
        width, height, kTexFormatRGBA32,
        [colour](Texture2D*, std::uint8_t* pixel, int, int, int, int) {
            std::copy(colour.begin(), colour.end(), pixel);
        },
        mipMapped);
}

Texture2D* CreateRandomRotationTexture()
{
    RandomRotationGenerator generator;
    // This bit pattern is the float one step above 2^-23. Multiplied by a 23-bit integer it covers
    // 0 to 1, and the largest, 0x7FFFFF, rounds to 1.
    const float unit = std::bit_cast<float>(0x34000001u);
    return CreateTextureFromFunction(
        kRandomRotationSide, kRandomRotationSide, kTexFormatRGBA32,
        [&generator, unit](Texture2D*, std::uint8_t* pixel, int, int, int, int) {
            const float r = static_cast<float>(generator.Next() & 0x7FFFFF) * unit;
            const float angle = r * 6.2831855f;
            const float c = std::cos(angle);
            const float s = std::sin(angle);
            // The four channels hold the 2 x 2 rotation matrix cos, -sin, sin, cos, moved from
            // -1..1 to 0..1. Angle 0 gives (255, 128, 128, 255), so a reader has to expand each
            // channel with 2v - 1.
            pixel[0] = Quantize(0.5f * c + 0.5f);
            pixel[1] = Quantize(0.5f - 0.5f * s);
            pixel[2] = Quantize(0.5f * s + 0.5f);
            pixel[3] = Quantize(0.5f * c + 0.5f);
        },
        false);
}

Texture2D* CreateHaloTexture()
{
    return CreateTextureFromFunction(
        kHaloSide, kHaloSide, kTexFormatAlpha8,
        [](Texture2D*, std::uint8_t* pixel, int x, int y, int width, int height) {
            // Distances are measured from texel 32 in units of half the side. The centre gets 255,
            // a texel 16 to the right has dx = 0.5 and gets 255 * 0.75, rounded to 191, and
            // anything at distance 1 or more gets 0.
            const int halfWidth = width / 2;
            const int halfHeight = height / 2;
            const float dx = static_cast<float>(x - halfWidth) / static_cast<float>(halfWidth);
            const float dy = static_cast<float>(y - halfHeight) / static_cast<float>(halfHeight);
            const float value = 255.0f * (1.0f - std::min(1.0f, dx * dx + dy * dy));
            pixel[0] = static_cast<std::uint8_t>(std::floor(value + 0.5f));
        },
        false);
}

Texture2D* CreateAttenuationTexture()
{
    // Sixteen bits give the falloff curve 65536 levels instead of 256; the 8-bit version below
    // samples the same curve when the device lacks the format.
    if (GetGraphicsCaps().supportsTextureFormat[kTexFormatAlpha16])
    {
        return CreateTextureFromFunction16(
            kAttenuationWidth, 1, kTexFormatAlpha16,
            [](Texture2D*, std::uint16_t* pixel, int x, int, int, int) {
                // The argument runs from 0 to 1023/1024, so the curve is never evaluated at
                // exactly 1.
                const float value = EvaluateLightAttenuation(static_cast<float>(x) / kAttenuationWidth);
                *pixel = static_cast<std::uint16_t>(std::floor(value * 65535.0f + 0.5f));
            },
            false);
    }
    return CreateTextureFromFunction(
        kAttenuationWidth, 1, kTexFormatAlpha8,
        [](Texture2D*, std::uint8_t* pixel, int x, int, int, int) {
            const float value = EvaluateLightAttenuation(static_cast<float>(x) / kAttenuationWidth);
            *pixel = static_cast<std::uint8_t>(std::floor(value * 255.0f + 0.5f));
        },
        false);
}

Texture3D* CreateDitherTexture()
{
    Texture3D* texture =
        CreateTexture3DFromFunction(kDitherSide, kDitherSide, kDitherDepth, kTexFormatAlpha8,
                                    [](Texture3D*, std::uint8_t* voxel, int x, int y, int z, int, int, int) {
                                        const int threshold =
                                            kDitherThresholds[static_cast<std::size_t>(y * kDitherSide + x)];
                                        // The depth is mirrored: z 0 to 7 gives slice 0 to 7, and
                                        // z 8 to 15 gives 7 down to 0. The second half then stores
                                        // the inverse. With threshold 0, z = 3 and z = 12 both
                                        // have slice 3 and pass the test, but the first writes 255
                                        // and the second 0. A threshold above 7 passes in no
                                        // slice.
                                        const int slice = z < kDitherDepth / 2 ? z : kDitherDepth - 1 - z;
                                        const bool set = threshold < slice;
                                        *voxel = (z < kDitherDepth / 2) == set ? 255 : 0;
                                    });
    // Nearest filtering keeps samples at exactly 0 or 255, where blending neighbours would give
    // values between them.
    if (texture != nullptr)
        texture->SetFilterMode(GLTextureSettings::kFilterNearest);
    return texture;
}

// Accepts null, so callers can pass the result of a creation function unchecked. The wrap mode is
// changed in the settings first and takes effect through ApplySettings.
void SetClamp(Texture* texture)
{
    if (texture == nullptr)
        return;
    texture->GetSettings().m_WrapMode = GLTextureSettings::kWrapClamp;
    texture->ApplySettings();
}

InstanceID IDOf(const Texture* texture)
{
    return texture == nullptr ? kNoInstanceID : texture->GetInstanceID();
}

template <class T>
T* Resolve(InstanceID id)
{
    if (id == kNoInstanceID)
        return nullptr;
    // The checked cast gives null when the object is not a T, so a getter cannot return a texture
    // of the wrong kind.
    return dynamic_cast<T*>(InstanceIDToObject(id));
}

// Does nothing without a texture, a device or a built-in of that name. The fields are set
// directly, not through TexEnv::SetTexture, so the record is not added to the texture's user list.
void RegisterBuiltinName(std::string_view name, const Texture* texture)
{
    if (texture == nullptr || !IsGfxDevice())
        return;
    const std::optional<int> index = Fenwright::FindBuiltinTexture(name);
    if (!index)
        return;
    Fenwright::TexEnv& texEnv = GetGfxDevice().GetBuiltinParamValues().GetTexEnv(*index);
    texEnv.assignedTextureID = texture->GetDeviceTextureID();
    texEnv.effectiveTextureID = texture->GetDeviceTextureID();
    texEnv.currentDimension = texture->GetDimension();
}

TextureID DeviceIDOf(InstanceID id)
{
    const Texture* texture = Resolve<Texture>(id);
    return texture == nullptr ? 0 : texture->GetDeviceTextureID();
}
} // namespace

void InitializeBuiltinTextures()
{
    if (g_Builtins.initialized)
        return;
    // Set before any texture is created, so a nested call returns at once instead of building a
    // second set.
    g_Builtins.initialized = true;
    const RGBA grey{127, 127, 127, 127};
    // Read as a normal map, this is a flat surface: x and y are close to 0 and z is 1.
    Texture2D* bump = CreateSolidTexture(kSmallSide, kSmallSide, {127, 127, 255, 127}, false);
    Texture2D* white = CreateSolidTexture(kSmallSide, kSmallSide, {255, 255, 255, 255}, false);
    Texture2D* black = CreateSolidTexture(kSmallSide, kSmallSide, {0, 0, 0, 0}, false);
    Texture2D* randomRotation = CreateRandomRotationTexture();
    Texture2D* red = CreateSolidTexture(kSmallSide, kSmallSide, {255, 0, 0, 0}, true);
    Texture2D* greyTexture = CreateSolidTexture(kSmallSide, kSmallSide, grey, false);
    Texture2D* ramp = CreateTextureFromFunction(
        kRampWidth, kRampHeight, kTexFormatRGBA32,
        [](Texture2D*, std::uint8_t* pixel, int x, int, int, int) {
            // The width of 256 gives each byte value its own column; a wider ramp would wrap round
            // to 0 in this cast.
            std::fill(pixel, pixel + 4, static_cast<std::uint8_t>(x));
        },
        false);
    // With clamping, a coordinate past the bright end does not filter into or repeat from the dark
    // end.
    SetClamp(ramp);
    Texture2D* halo = CreateHaloTexture();
    SetClamp(halo);
    Texture2D* attenuation = CreateAttenuationTexture();
    SetClamp(attenuation);
    // The fallback grey is 128, while the texture named "grey" is 127.
    const RGBA defaultGrey{kDefaultGrey, kDefaultGrey, kDefaultGrey, kDefaultGrey};
    Texture2D* default2D = CreateSolidTexture(kDefault2DSide, kDefault2DSide, defaultGrey, false);
    Texture3D* defaultVolume = CreateTexture3DFromFunction(
        1, 1, 1, kTexFormatRGBA32, [&defaultGrey](Texture3D*, std::uint8_t* voxel, int, int, int, int, int, int) {
            std::copy(defaultGrey.begin(), defaultGrey.end(), voxel);
        });
    // Stays null without a device or cube map support; its ID is then kNoInstanceID and the
    // default table holds 0 for cube maps.
    Cubemap* defaultCube = nullptr;
    if (IsGfxDevice() && GetGraphicsCaps().hasCubeMapTexture)
    {
        defaultCube = CreateCubemapFromFunction(1, kTexFormatRGBA32,
                                                [&defaultGrey](Cubemap*, std::uint8_t* texel, const Vector3f&) {
                                                    std::copy(defaultGrey.begin(), defaultGrey.end(), texel);
                                                });
        SetClamp(defaultCube);
    }
    Texture3D* dither = CreateDitherTexture();

    g_Builtins.white = IDOf(white);
    g_Builtins.black = IDOf(black);
    g_Builtins.attenuation = IDOf(attenuation);
    g_Builtins.halo = IDOf(halo);
    g_Builtins.randomRotation = IDOf(randomRotation);
    g_Builtins.default2D = IDOf(default2D);
    g_Builtins.defaultVolume = IDOf(defaultVolume);
    g_Builtins.defaultCube = IDOf(defaultCube);
    std::array<std::uint32_t, Fenwright::kTexDimAny + 1>& defaults = Fenwright::GetDefaultTextureIDs();
    // Has to follow the ID assignments above, because GetBuiltinDefaultTextureID reads them from
    // g_Builtins.
    for (int dimension = 0; dimension <= Fenwright::kTexDimAny; ++dimension)
        defaults[static_cast<std::size_t>(dimension)] = GetBuiltinDefaultTextureID(dimension);

    // Several names may share a texture: both spellings of grey and of the ramp do, and the
    // lightmap names all show black. The array size must grow with the list; if it is larger than
    // the list, the spare entries hold null and are skipped.
    const std::array<std::pair<std::string_view, const Texture*>, 14> names{{
        {"white", white},
        {"black", black},
        {"red", red},
        {"gray", greyTexture},
        {"grey", greyTexture},
        {"grayscaleRamp", ramp},
        {"greyscaleRamp", ramp},
        {"bump", bump},
        {"lightmap", black},
        {"velto_Lightmap", black},
        {"velto_LightmapInd", black},
        {"velto_LightmapThird", black},
        {"_DitherMaskLOD", dither},
        {"velto_RandomRotation16", randomRotation},
    }};
    for (const auto& [name, texture] : names)
        RegisterBuiltinName(name, texture);
}

// Forgets the IDs and zeroes the default table, but destroys no texture itself. Clearing the
// initialized flag lets the next InitializeBuiltinTextures build a new set.
void ResetBuiltinTextures()
{
    g_Builtins = BuiltinTextureIDs{};
    Fenwright::GetDefaultTextureIDs() = {};
}

Texture2D* GetBuiltinWhiteTexture()
{
    return Resolve<Texture2D>(g_Builtins.white);
}

Texture2D* GetBuiltinBlackTexture()
{
    return Resolve<Texture2D>(g_Builtins.black);
}

// Gives 0 when the black texture cannot be resolved, as before initialisation.
TextureID GetBuiltinBlackTextureID()
{
    return DeviceIDOf(g_Builtins.black);
}

Texture2D* GetBuiltinAttenuationTexture()
{
    return Resolve<Texture2D>(g_Builtins.attenuation);
}

Texture2D* GetBuiltinHaloTexture()
{
    return Resolve<Texture2D>(g_Builtins.halo);
}

Texture2D* GetBuiltinRandomRotationTexture()
{
    return Resolve<Texture2D>(g_Builtins.randomRotation);
}

// A property that accepts any dimension gets the 2D fallback. None, 1D and values outside the enum
// have no fallback and give 0.
TextureID GetBuiltinDefaultTextureID(int dimension)
{
    switch (dimension)
    {
    case Fenwright::kTexDim2D:
    case Fenwright::kTexDimAny:
        return DeviceIDOf(g_Builtins.default2D);
    case Fenwright::kTexDim3D:
        return DeviceIDOf(g_Builtins.defaultVolume);
    case Fenwright::kTexDimCube:
        return DeviceIDOf(g_Builtins.defaultCube);
    default:
        return 0;
    }
}
