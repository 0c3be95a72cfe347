// The render state of a normal pass as the device takes it: prebuilt device state objects for blending, depth,
// rasterisation and stencil, and the lighting, material, colour and fog values, each a literal or a property
// resolved when the pass is applied. The device objects are made once, when the block is built, and belong to
// the device. Main thread only (the thread of the device).
#pragma once

#include "Graphics/Shaders/ParserState.h"
#include "Graphics/Shaders/ShaderValues.h"

#include <array>
#include <cstdint>
#include <set>

class GfxDevice;
struct DeviceBlendState;
struct DeviceDepthState;
struct DeviceRasterState;
struct DeviceStencilState;
struct GfxStencilState;

namespace Fenwright
{
class PropertySheet;
using Vector4 = std::array<float, 4>;

struct PassState
{
    // Copies the values of `state`, records the properties they name and makes the device states.
    void Build(const ParserState& state, GfxDevice& device);
    // Fog, lighting, material, colour and the four device states, in that order, after `bindPrograms`
    // bound the programs; see Pass::ApplyPass.
    void ApplyFixedState(GfxDevice& device, const PropertySheet& properties, bool hasVertexProgram) const;
    void ApplyFog(GfxDevice& device, const PropertySheet& properties) const;

    DeviceBlendState* blend = nullptr;
    DeviceDepthState* depth = nullptr;
    DeviceRasterState* raster = nullptr;
    DeviceStencilState* stencil = nullptr;
    FloatVal alphaTestRef;
    FloatVal shininess;
    bool lighting = false;
    bool alphaToMask = false;
    VectorVal color = VectorVal::Literal(0, 0, 0, 1);
    VectorVal diffuse = VectorVal::Literal(0, 0, 0, 1);
    VectorVal ambient = VectorVal::Literal(0, 0, 0, 1);
    VectorVal specular = VectorVal::Literal(0, 0, 0, 1);
    VectorVal emission = VectorVal::Literal(0, 0, 0, 1);
    bool separateSpecular = false;
    FloatVal stencilRef;
    FloatVal fogStart;
    FloatVal fogEnd;
    FloatVal fogDensity;
    VectorVal fogColor;
    int fogMode = kFogGlobal;
    int colorMaterial = kColorMaterialNone;
};

// The stencil descriptor of a parsed state: the common operations go to the front face, or to the back face
// when front faces are culled; a face enters only when it is not the default.
GfxStencilState MakeStencilState(const ParserState& state);

float ResolveFloatProperty(const FloatVal& value, const PropertySheet& properties);
Vector4 ResolveVectorProperty(const VectorVal& value, const PropertySheet& properties);

// The fog mode of the render settings, which a pass with the global fog mode uses; off until they set it.
int GetGlobalFogMode();
void SetGlobalFogMode(int mode);
// The render loops suspend the passes' stencil state while they use the stencil buffer themselves.
bool IsPassStencilEnabled();
void SetPassStencilEnabled(bool enabled);
} // namespace Fenwright
