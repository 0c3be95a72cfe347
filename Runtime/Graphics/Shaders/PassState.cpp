/*
 * Splits a parsed state in two: Build turns the fixed part into device objects and copies the
 * values that may name properties, and the apply methods hand those values over with the property
 * sheet at each use. A material change therefore needs no rebuild, while a change to the parsed
 * state does. The global fog mode and the stencil switch are shared by all passes and read at
 * apply time.
 */
#include "Graphics/Shaders/PassState.h"

#include "Graphics/Device/GfxDevice.h"
#include "Graphics/Shaders/PropertySheet.h"

#include <cmath>

namespace Fenwright
{
namespace
{
int g_GlobalFogMode = kFogOff;
bool g_PassStencilEnabled = true;

bool IsDefaultFace(const StencilFace& face)
{
    return face == StencilFace{};
}

GfxStencilFace ToDevice(const StencilFace& face)
{
    return GfxStencilFace{.comp = face.comp, .pass = face.pass, .fail = face.fail, .zFail = face.zFail};
}

// A cast of NaN or an out-of-range float to int is undefined, so those cases are settled first.
// The upper limit is stored as 2147483648.0f, the nearest float, hence >=. 200.7 gives 200, and
// NaN gives 0.
int SaturatingToInt(float value)
{
    if (std::isnan(value))
        return 0;
    if (value >= 2147483647.0f)
        return 2147483647;
    if (value <= -2147483648.0f)
        return -2147483647 - 1;
    return static_cast<int>(value);
}
} // namespace

float ResolveFloatProperty(const FloatVal& value, const PropertySheet& properties)
{
    if (value.property == -1)
        return value.value;
    return properties.GetFloatProperty(value.property);
}

// A property for the whole vector wins over the components; without one, each component may still
// name a float property of its own.
Vector4 ResolveVectorProperty(const VectorVal& value, const PropertySheet& properties)
{
    if (value.property != -1)
        return properties.GetVectorProperty(value.property);
    Vector4 result{};
    for (std::size_t index = 0; index < 4; ++index)
        result[index] = ResolveFloatProperty(value.components[index], properties);
    return result;
}

GfxStencilState MakeStencilState(const ParserState& state)
{
    StencilFace front = state.stencilFront;
    StencilFace back = state.stencilBack;
    // The general block replaces the block of the face that is drawn: back when front faces are
    // culled, else front. With kCullFront and comp kCompareEqual, the back face gets comp 3 and
    // the front keeps its own block.
    if (!IsDefaultFace(state.stencil))
        (state.cull == kCullFront ? back : front) = state.stencil;
    GfxStencilState stencil;
    stencil.readMask = state.stencilReadMask;
    stencil.writeMask = state.stencilWriteMask;
    // A face equal to the defaults counts as not written; if both are, the stencil stays disabled.
    if (!IsDefaultFace(front))
    {
        stencil.front = ToDevice(front);
        stencil.stencilEnable = true;
    }
    if (!IsDefaultFace(back))
    {
        stencil.back = ToDevice(back);
        stencil.stencilEnable = true;
    }
    return stencil;
}

// The references for alpha test and stencil are kept as values, outside the device objects,
// because a property may supply them.
void PassState::Build(const ParserState& state, GfxDevice& device)
{
    alphaTestRef = state.alphaTestRef;
    shininess = state.shininess;
    lighting = state.lighting;
    alphaToMask = state.alphaToMask;
    color = state.color;
    diffuse = state.diffuse;
    ambient = state.ambient;
    specular = state.specular;
    emission = state.emission;
    separateSpecular = state.separateSpecular;
    stencilRef = state.stencilRef;
    fogStart = state.fogStart;
    fogEnd = state.fogEnd;
    fogDensity = state.fogDensity;
    fogColor = state.fogColor;
    fogMode = state.fogMode;
    colorMaterial = state.colorMaterial;

    const GfxBlendState blendState{.srcBlend = state.blendSrc,
                                   .dstBlend = state.blendDst,
                                   .srcBlendAlpha = state.blendSrcAlpha,
                                   .dstBlendAlpha = state.blendDstAlpha,
                                   .blendOp = state.blendOp,
                                   .blendOpAlpha = state.blendOpAlpha,
                                   .renderTargetWriteMask = static_cast<std::uint32_t>(state.colorMask),
                                   .alphaTest = state.alphaTest,
                                   .alphaToMask = state.alphaToMask};
    blend = device.CreateBlendState(blendState);
    depth = device.CreateDepthState(GfxDepthState{.depthWrite = state.zWrite, .depthFunc = state.zTest});
    raster = device.CreateRasterState(GfxRasterState{
        .cullMode = state.cull, .depthBias = state.offsetUnits, .slopeScaledDepthBias = state.offsetFactor});
    stencil = device.CreateStencilState(MakeStencilState(state));
}

void PassState::ApplyFog(GfxDevice& device, const PropertySheet& properties) const
{
    // Only a pass that leaves fog at kFogGlobal follows the global mode; one that says kFogOff
    // stays without fog.
    const int mode = fogMode == kFogGlobal ? g_GlobalFogMode : fogMode;
    if (mode != kFogOff)
        device.EnableFogFromProperties(mode, fogStart, fogEnd, fogDensity, fogColor, &properties);
    else
        device.DisableFog();
}

void PassState::ApplyFixedState(GfxDevice& device, const PropertySheet& properties, bool hasVertexProgram) const
{
    device.SetFixedFunctionLighting(lighting, separateSpecular, colorMaterial);
    // The material colours are sent only when lighting or a vertex program can use them.
    if (lighting || hasVertexProgram)
        device.SetMaterialFromProperties(ambient, diffuse, specular, emission, shininess, &properties);
    device.SetColorFromProperty(color, &properties);
    device.SetBlendStateFromProperties(blend, alphaTestRef, &properties);
    device.SetDepthState(depth);
    device.SetRasterState(raster);
    // With the switch off, the device keeps whatever stencil state was set before.
    if (g_PassStencilEnabled)
        device.SetStencilState(stencil, SaturatingToInt(ResolveFloatProperty(stencilRef, properties)));
}

int GetGlobalFogMode()
{
    return g_GlobalFogMode;
}

void SetGlobalFogMode(int mode)
{
    g_GlobalFogMode = mode;
}

bool IsPassStencilEnabled()
{
    return g_PassStencilEnabled;
}

void SetPassStencilEnabled(bool enabled)
{
    g_PassStencilEnabled = enabled;
}
} // namespace Fenwright
