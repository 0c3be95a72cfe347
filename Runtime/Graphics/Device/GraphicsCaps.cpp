/*
 * Holds the capability record, created with its starting values on the first call, and answers
 * questions derived from it or from the driver. Light pre-pass support is worked out from fields
 * already in the record, so the shader, stencil and render-texture fields must be filled before it
 * is computed. The extension query keeps the driver's string in a file-wide pointer until that is
 * reset.
 */
#include "Graphics/Device/GraphicsCaps.h"

#include "Platform/DeviceInfo.h"

#include <GLES2/gl2.h>

#include <cstring>

namespace
{
constexpr int kRenderTextureDefaultRequest = 7;
constexpr int kRenderTextureDefaultHDRRequest = 9;
constexpr int kFirstUnsupportedTextureCode = 14;
constexpr int kDepthRenderTextureFormat = 1;
constexpr int kLightPrePassShaderCaps = 30;
constexpr int kLightPrePassMemoryMB = 450;

// The driver's own text; kept as long as its context lives.
const char* g_ExtensionCache = nullptr;

} // namespace

GraphicsCaps GraphicsCaps::MakeStartingValues()
{
    GraphicsCaps caps;
    for (int code = 0; code < kFirstUnsupportedTextureCode; ++code)
        caps.supportsTextureFormat[static_cast<std::size_t>(code)] = true;
    caps.supportsRenderTextureFormat[kRenderTextureDefaultRequest] = true;
    caps.supportsRenderTextureFormat[kRenderTextureDefaultHDRRequest] = true;
    return caps;
}

GraphicsCaps& GetGraphicsCaps()
{
    static GraphicsCaps caps = GraphicsCaps::MakeStartingValues();
    return caps;
}

void GraphicsCaps::ComputeLightPrePassSupport()
{
    ComputeLightPrePassSupport(GetPhysicalMemoryMB());
}

void GraphicsCaps::ComputeLightPrePassSupport(int physicalMemoryMB)
{
    // A memory figure of 0 passes too; otherwise 449 fails and 450 is enough.
    hasPrePassRenderLoop = shaderCaps >= kLightPrePassShaderCaps && hasRenderToTexture &&
                           supportsRenderTextureFormat[kDepthRenderTextureFormat] && hasStencilInDepthTexture &&
                           hasStencil && (physicalMemoryMB == 0 || physicalMemoryMB >= kLightPrePassMemoryMB);
}

bool FindExtensionToken(const char* list, const char* name)
{
    // An empty name would match at every position and could carry the loop past the terminator; a
    // name with a space could span two tokens.
    if (name == nullptr || *name == '\0' || std::strchr(name, ' ') != nullptr || list == nullptr)
        return false;
    const std::size_t length = std::strlen(name);
    const char* search = list;
    while (const char* found = std::strstr(search, name))
    {
        // Testing for the list's start first keeps `found[-1]` inside the string. Looking for "ab"
        // in "abc ab", the first hit fails because 'c' follows it, and the search goes on to the
        // second.
        const bool startsToken = found == list || found[-1] == ' ';
        const char after = found[length];
        if (startsToken && (after == ' ' || after == '\0'))
            return true;
        search = found + 1;
    }
    return false;
}

bool HasGLExtension(const char* name)
{
    if (g_ExtensionCache == nullptr)
        g_ExtensionCache = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (g_ExtensionCache == nullptr)
        return false;
    return FindExtensionToken(g_ExtensionCache, name);
}

void ResetGLExtensionCache()
{
    g_ExtensionCache = nullptr;
}

bool TargetUses64BitOffsets(std::int32_t targetPlatform)
{
    return targetPlatform == 19 || targetPlatform == 22 || targetPlatform == 24 || targetPlatform == 25;
}
