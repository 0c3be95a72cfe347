/*
 * Holds the constant name tables for built-in vectors, matrices and textures and turns a name into
 * its position in one of them. The position is the whole result: FastPropertyName::Init joins it
 * to the class bits to make a property id, and GetName indexes the same tables to get the text
 * back. Vectors and matrices also accept alias names, which resolve to the position of another
 * entry, while textures have none. The data never changes and is searched linearly, so the lookups
 * take no lock and allocate nothing.
 */
#include "Graphics/Shaders/BuiltinShaderParamNames.h"

#include <algorithm>
#include <array>
#include <utility>

namespace Fenwright
{
namespace
{
// The textures come first so that their texel-size vectors below can follow the same order.
constexpr std::array<std::string_view, 14> kTextures = {"white",
                                                        "black",
                                                        "red",
                                                        "gray",
                                                        "grey",
                                                        "grayscaleRamp",
                                                        "greyscaleRamp",
                                                        "bump",
                                                        "lightmap",
                                                        "velto_Lightmap",
                                                        "velto_LightmapInd",
                                                        "velto_LightmapThird",
                                                        "_DitherMaskLOD",
                                                        "velto_RandomRotation16"};

// Order matters here, since an entry's position becomes the low bits of its property id; inserting
// a name in the middle shifts the ids of those after it. The texel-size block starts at index 47
// and repeats the order of kTextures, so texture i has its vector at 47 + i: bump is texture 7 and
// bump_TexelSize is vector 54. The declared size must match the list, because a larger one would
// leave empty names at the end.
constexpr std::array<std::string_view, 62> kVectors = {"velto_LightColor0",
                                                       "velto_LightColor1",
                                                       "velto_LightColor2",
                                                       "velto_LightColor3",
                                                       "velto_LightColor4",
                                                       "velto_LightColor5",
                                                       "velto_LightColor6",
                                                       "velto_LightColor7",
                                                       "velto_LightPosition0",
                                                       "velto_LightPosition1",
                                                       "velto_LightPosition2",
                                                       "velto_LightPosition3",
                                                       "velto_LightPosition4",
                                                       "velto_LightPosition5",
                                                       "velto_LightPosition6",
                                                       "velto_LightPosition7",
                                                       "velto_LightAtten0",
                                                       "velto_LightAtten1",
                                                       "velto_LightAtten2",
                                                       "velto_LightAtten3",
                                                       "velto_LightAtten4",
                                                       "velto_LightAtten5",
                                                       "velto_LightAtten6",
                                                       "velto_LightAtten7",
                                                       "velto_SpotDirection0",
                                                       "velto_SpotDirection1",
                                                       "velto_SpotDirection2",
                                                       "velto_SpotDirection3",
                                                       "velto_SpotDirection4",
                                                       "velto_SpotDirection5",
                                                       "velto_SpotDirection6",
                                                       "velto_SpotDirection7",
                                                       "glstate_lightmodel_ambient",
                                                       "_WorldSpaceCameraPos",
                                                       "_ProjectionParams",
                                                       "_ScreenParams",
                                                       "_ZBufferParams",
                                                       "_Time",
                                                       "_SinTime",
                                                       "_CosTime",
                                                       "velto_DeltaTime",
                                                       "_WorldSpaceLightPos0",
                                                       "velto_FogColor",
                                                       "velto_FogStart",
                                                       "velto_FogEnd",
                                                       "velto_FogDensity",
                                                       "velto_FogParams",
                                                       "white_TexelSize",
                                                       "black_TexelSize",
                                                       "red_TexelSize",
                                                       "gray_TexelSize",
                                                       "grey_TexelSize",
                                                       "grayscaleRamp_TexelSize",
                                                       "greyscaleRamp_TexelSize",
                                                       "bump_TexelSize",
                                                       "lightmap_TexelSize",
                                                       "velto_Lightmap_TexelSize",
                                                       "velto_LightmapInd_TexelSize",
                                                       "velto_LightmapThird_TexelSize",
                                                       "_DitherMaskLOD_TexelSize",
                                                       "velto_RandomRotation16_TexelSize",
                                                       "_glesFogParams"};

// Positions count here too: _Object2World is at 7, so its id is 0x80000000 | 7 = 0x80000007.
constexpr std::array<std::string_view, 16> kMatrices = {
    "velto_MatrixV",        "velto_MatrixVP",       "velto_MatrixMVP",      "velto_MatrixMV",
    "velto_MatrixTMV",      "velto_MatrixITMV",     "velto_MatrixP",        "_Object2World",
    "_World2Object",        "velto_MatrixTexture0", "velto_MatrixTexture1", "velto_MatrixTexture2",
    "velto_MatrixTexture3", "_World2Shadow",        "_LightMatrix0",        "_GUIClipTextureMatrix"};

// Each pair is the alias followed by the table entry it stands for. The second text must be
// spelled exactly as in kVectors, or the alias resolves to nothing and its name is interned as an
// ordinary property. velto_AmbientLight gives index 32, the same as glstate_lightmodel_ambient.
constexpr std::pair<std::string_view, std::string_view> kVectorAliases[] = {
    {"velto_AmbientLight", "glstate_lightmodel_ambient"}, {"velto_CameraPosition", "_WorldSpaceCameraPos"}};

// velto_World2Shadow0 gives 13 and glstate_matrix_mvp gives 2, so either spelling addresses the
// same matrix.
constexpr std::pair<std::string_view, std::string_view> kMatrixAliases[] = {
    {"velto_World2Shadow0", "_World2Shadow"},
    {"velto_ObjectToWorld", "_Object2World"},
    {"velto_WorldToObject", "_World2Object"},
    {"glstate_matrix_mvp", "velto_MatrixMVP"},
    {"glstate_matrix_modelview0", "velto_MatrixMV"}};

// Returns the position of the first exact, case-sensitive match, or no value. The scan is linear,
// which stays cheap for interned names because Init keeps the id it found and searches again only
// after a Cleanup.
template <std::size_t N>
std::optional<int> IndexIn(const std::array<std::string_view, N>& table, std::string_view name)
{
    const auto found = std::find(table.begin(), table.end(), name);
    if (found == table.end())
        return std::nullopt;
    // The distance from the start is below N, at most 61 for the vectors, so it fits an int and
    // stays clear of the class bits.
    return static_cast<int>(found - table.begin());
}

// Tries the table before the aliases, so a real entry wins over an alias with the same text. M is
// deduced from the alias array, so adding a pair needs no other change.
template <std::size_t N, std::size_t M>
std::optional<int> IndexWithAliases(const std::array<std::string_view, N>& table,
                                    const std::pair<std::string_view, std::string_view> (&aliases)[M],
                                    std::string_view name)
{
    if (auto index = IndexIn(table, name))
        return index;
    for (const auto& [alias, entry] : aliases)
    {
        // The target is looked up in the table alone, so an alias that names another alias finds
        // nothing.
        if (alias == name)
            return IndexIn(table, entry);
    }
    return std::nullopt;
}
} // namespace

// The span views an array with static storage, so it stays valid for the whole run and callers may
// keep it.
std::span<const std::string_view> GetBuiltinVectorNames()
{
    return kVectors;
}
std::span<const std::string_view> GetBuiltinMatrixNames()
{
    return kMatrices;
}
std::span<const std::string_view> GetBuiltinTextureNames()
{
    return kTextures;
}

std::optional<int> FindBuiltinVector(std::string_view name)
{
    return IndexWithAliases(kVectors, kVectorAliases, name);
}
std::optional<int> FindBuiltinMatrix(std::string_view name)
{
    return IndexWithAliases(kMatrices, kMatrixAliases, name);
}
// Takes the plain search because textures have no aliases; gray and grey are entries of their own,
// at 3 and 4, and so get different ids.
std::optional<int> FindBuiltinTexture(std::string_view name)
{
    return IndexIn(kTextures, name);
}
} // namespace Fenwright
