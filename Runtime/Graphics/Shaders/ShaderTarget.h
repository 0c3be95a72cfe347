// What the shader parser needs to know of the device it parses for: the renderer kind that picks the
// subprograms meant for it (7 on the OpenGL ES 1.x device, 8 on the OpenGL ES 2.0 device), and the
// capabilities that decide whether a pass can run. The device fills it from its capability record.
#pragma once

struct GraphicsCaps;

namespace Fenwright
{
constexpr int kRendererGLES1 = 7;
constexpr int kRendererGLES2 = 8;

struct ShaderTarget
{
    int rendererKind = kRendererGLES2;
    int textureUnits = 8;
    bool nativeShadowMaps = false;
    bool colorBlendFactors = true;
    bool separateAlphaBlend = true;
    bool blendSubtract = true;
    bool blendMinMax = false;
    bool renderTextures = true;
    // 0 none, 1 restricted, 2 full.
    int nonPowerOfTwoRenderTextures = 2;
};

// What the capability record says of a device of `rendererKind`.
ShaderTarget MakeShaderTarget(const GraphicsCaps& caps, int rendererKind);
// The target of the current device, from its capability record; without a device, the one last set.
const ShaderTarget& GetShaderTarget();
void SetShaderTarget(const ShaderTarget& target);

// Whether the device accepts a program's text: "!!GLES" programs only on the OpenGL ES 2.0 device; other
// texts that open with a "!!" header are for other devices; a text without a header is accepted.
bool AcceptsProgramText(const ShaderTarget& target, const char* text);
} // namespace Fenwright
