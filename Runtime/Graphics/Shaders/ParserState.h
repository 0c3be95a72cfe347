// The render state, pass name, tags, level of detail and channel bindings that the parser keeps on its
// state stack while it reads a shader text. Every block works on a copy of the enclosing state; a pass
// takes a copy of the state in force when it closes. Compare, blend, stencil and fog codes are the values
// of the shader language's words.
#pragma once

#include "Graphics/Shaders/ParserChannelBindings.h"
#include "Graphics/Shaders/ShaderTags.h"
#include "Graphics/Shaders/ShaderValues.h"

#include <cstdint>
#include <string>

namespace Fenwright
{
enum CompareFunction
{
    kCompareDisabled = 0,
    kCompareNever = 1,
    kCompareLess = 2,
    kCompareEqual = 3,
    kCompareLEqual = 4,
    kCompareGreater = 5,
    kCompareNotEqual = 6,
    kCompareGEqual = 7,
    kCompareAlways = 8,
};

enum CullMode
{
    kCullOff = 0,
    kCullFront = 1,
    kCullBack = 2,
};

enum BlendFactor
{
    kBlendZero = 0,
    kBlendOne = 1,
    kBlendDstColor = 2,
    kBlendSrcColor = 3,
    kBlendOneMinusDstColor = 4,
    kBlendSrcAlpha = 5,
    kBlendOneMinusSrcColor = 6,
    kBlendDstAlpha = 7,
    kBlendOneMinusDstAlpha = 8,
    kBlendSrcAlphaSaturate = 9,
    kBlendOneMinusSrcAlpha = 10,
};

enum FogMode
{
    kFogGlobal = -1,
    kFogOff = 0,
    kFogLinear = 1,
    kFogExp = 2,
    kFogExp2 = 3,
};

enum ColorMaterialMode
{
    kColorMaterialNone = 0,
    kColorMaterialEmission = 1,
    kColorMaterialAmbientAndDiffuse = 2,
};

struct StencilFace
{
    int pass = 0;
    int fail = 0;
    int zFail = 0;
    int comp = kCompareAlways;
    bool operator==(const StencilFace&) const = default;
};

struct ParserState
{
    // The seed of every parse: the state that statements change; fog reads the global fog properties.
    static ParserState MakeDefault();

    std::string name;
    int zTest = kCompareLEqual;
    int alphaTest = kCompareDisabled;
    FloatVal alphaTestRef;
    FloatVal shininess;
    int cull = kCullBack;
    bool zWrite = true;
    bool lighting = false;
    bool alphaToMask = false;
    int blendSrc = kBlendOne;
    int blendDst = kBlendZero;
    int blendSrcAlpha = kBlendOne;
    int blendDstAlpha = kBlendZero;
    int blendOp = 0;
    int blendOpAlpha = 0;
    int colorMask = 15;
    VectorVal color = VectorVal::Literal(0, 0, 0, 1);
    VectorVal diffuse = VectorVal::Literal(0, 0, 0, 1);
    VectorVal ambient = VectorVal::Literal(0, 0, 0, 1);
    VectorVal specular = VectorVal::Literal(0, 0, 0, 1);
    VectorVal emission = VectorVal::Literal(0, 0, 0, 1);
    bool separateSpecular = false;
    StencilFace stencil;
    StencilFace stencilFront;
    StencilFace stencilBack;
    std::uint8_t stencilReadMask = 255;
    std::uint8_t stencilWriteMask = 255;
    FloatVal stencilRef;
    FloatVal fogStart;
    FloatVal fogEnd;
    FloatVal fogDensity;
    VectorVal fogColor;
    int fogMode = kFogGlobal;
    float offsetFactor = 0.0f;
    float offsetUnits = 0.0f;
    int colorMaterial = kColorMaterialNone;
    ParserChannelBindings channelBindings;
    ShaderTagMap tags;
    int lod = 0;

    bool operator==(const ParserState&) const = default;
};
} // namespace Fenwright
