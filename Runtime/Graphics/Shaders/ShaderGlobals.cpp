/*
 * Keeps the process-wide shader state and makes it on demand. The property sheet and the texture
 * records sit in one Globals object, which GetGlobals builds through InitializeGlobals at the
 * first look-up; the maximum level of detail and the texture IDs are plain statics beside it.
 * After CleanupGlobals has dropped the object, a further look-up builds a new one.
 */
#include "Graphics/Shaders/ShaderGlobals.h"

#include "Graphics/Device/GfxDevice.h"
#include "Graphics/Shaders/FastPropertyName.h"
#include "Graphics/Shaders/PropertySheet.h"
#include "Graphics/Shaders/ShaderKeywords.h"
#include "Graphics/Shaders/ShaderTags.h"

namespace Fenwright
{
namespace
{
struct Globals
{
    Globals()
    {
        for (int dimension = 0; dimension <= kTexDimAny; ++dimension)
        {
            defaultTexEnvs[static_cast<std::size_t>(dimension)].currentDimension = dimension;
            defaultTexEnvs[static_cast<std::size_t>(dimension)].declaredDimension = dimension;
        }
    }

    PropertySheet globalProperties;
    std::array<TexEnv, kTexDimAny + 1> defaultTexEnvs;
};

std::unique_ptr<Globals> g_Globals;
int g_GlobalMaximumLOD = kNoMaximumLOD;

Globals& GetGlobals()
{
    if (!g_Globals)
        InitializeGlobals();
    return *g_Globals;
}
} // namespace

BuiltinShaderParams& GetBuiltinShaderValues()
{
    // The answer changes when a device appears or goes, so the reference must not be kept across
    // that.
    if (IsGfxDevice())
        return GetGfxDevice().GetBuiltinParamValues();
    static BuiltinShaderParams s_Values;
    return s_Values;
}

std::array<std::uint32_t, kTexDimAny + 1>& GetDefaultTextureIDs()
{
    static std::array<std::uint32_t, kTexDimAny + 1> s_TextureIDs{};
    return s_TextureIDs;
}

void InitializeGlobals()
{
    // A repeated call must not empty the sheet or lift the level-of-detail limit.
    if (g_Globals)
        return;
    g_Globals = std::make_unique<Globals>();
    g_GlobalMaximumLOD = kNoMaximumLOD;
}

void CleanupGlobals()
{
    g_Globals.reset();
    FastPropertyName::Cleanup();
    CleanupShaderTags();
    CleanupShaderKeywords();
}

PropertySheet& GetGlobalProperties()
{
    return GetGlobals().globalProperties;
}

TexEnv& GetDefaultTexEnv(int dimension)
{
    // A dimension out of range gets the record of kTexDimNone.
    if (dimension < 0 || dimension > kTexDimAny)
        dimension = kTexDimNone;
    return GetGlobals().defaultTexEnvs[static_cast<std::size_t>(dimension)];
}

int GetGlobalMaximumLOD()
{
    return g_GlobalMaximumLOD;
}

void SetGlobalMaximumLODValue(int lod)
{
    g_GlobalMaximumLOD = lod;
}
} // namespace Fenwright
