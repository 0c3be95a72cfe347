// The tokens of the shader-description language. A character that no rule takes is its own token, with
// the character's code as its kind; every other kind lies above the character codes. Kind 0 ends the input.
#pragma once

#include <string>

namespace Fenwright
{
enum TokenKind : int
{
    kTokenEnd = 0,
    kTokenFirstNamed = 256,
    kTokenID = kTokenFirstNamed,
    kTokenString,
    kTokenPropRef,
    kTokenNumber,
    kTokenOn,
    kTokenOff,
    // Words of a value class; the token carries the class value.
    kTokenCmpFunc,
    kTokenStencilCmp,
    kTokenCullMode,
    kTokenBlendFactor,
    kTokenBlendOpVal,
    kTokenColorMaskVal,
    kTokenFogMode,
    kTokenStencilOp,
    kTokenCombSrc,
    kTokenTexDim,
    kTokenTexGenMode,
    kTokenColorMatMode,
    kTokenChannel,
    // Keywords.
    kTokenProperties,
    kTokenRange,
    kTokenBind,
    kTokenBindChannels,
    kTokenTags,
    kTokenLOD,
    kTokenShader,
    kTokenSubShader,
    kTokenCategory,
    kTokenFallback,
    kTokenDependency,
    kTokenCustomEditor,
    kTokenSeparateSpecular,
    kTokenOffset,
    kTokenName,
    kTokenZWrite,
    kTokenZTest,
    kTokenAlphaTest,
    kTokenFog,
    kTokenStencil,
    kTokenColorMask,
    kTokenAlphaToMask,
    kTokenCull,
    kTokenMaterial,
    kTokenAmbient,
    kTokenDiffuse,
    kTokenSpecular,
    kTokenEmission,
    kTokenShininess,
    kTokenBlend,
    kTokenBlendOp,
    kTokenColorMaterial,
    kTokenLighting,
    kTokenPass,
    kTokenGrabPass,
    kTokenUsePass,
    kTokenProgram,
    kTokenSubProgram,
    kTokenColor,
    kTokenSetTexture,
    kTokenFloat,
    kTokenVector,
    kTokenMatrix,
    kTokenKeywords,
    kTokenConstBuffer,
    kTokenBindCB,
    kTokenSetBuffer,
    kTokenConstantColor,
    kTokenCombine,
    kTokenOne,
    kTokenQuad,
    kTokenDouble,
    kTokenLerp,
    kTokenDot3,
    kTokenDot3RGBA,
    kTokenLightmapMode,
    kTokenTexGen,
    kTokenMode,
    kTokenDensity,
    kTokenRef,
    kTokenReadMask,
    kTokenWriteMask,
    kTokenComp,
    kTokenCompFront,
    kTokenCompBack,
    kTokenStencilPass,
    kTokenStencilFail,
    kTokenStencilZFail,
    kTokenPassFront,
    kTokenFailFront,
    kTokenZFailFront,
    kTokenPassBack,
    kTokenFailBack,
    kTokenZFailBack,
};

struct Token
{
    int kind = kTokenEnd;
    // The class value of a value word.
    int value = 0;
    float number = 0.0f;
    // The text of an identifier, a string or a property reference.
    std::string text;
    // The line the token ends on.
    int line = 1;
};
} // namespace Fenwright
