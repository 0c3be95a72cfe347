// The one process-wide record of what the current graphics device can do. It holds its starting values from static
// initialisation until the device's capability query overwrites most of them; the texture, render-texture, shader
// and render-loop code read it. Tests may change it to make the device take the paths a driver never offers.
// Written on the main thread only, when the device starts (or by a test before it makes other threads); not locked.
// Other threads may read it then: the loading thread reads a texture's wrap rule, a camera's reader the layout of
// its copy.
#pragma once

#include <array>
#include <cstdint>
#include <string>

constexpr int kTextureFormatCodeCount = 48;
constexpr int kRenderTextureFormatCodeCount = 20;

enum NPOTSupport
{
    kNPOTNone = 0,
    kNPOTRestricted = 1, // no mip chain and no repeat
    kNPOTFull = 2,
};

struct GraphicsCaps
{
    // The record as it is before any device exists.
    static GraphicsCaps MakeStartingValues();

    // Light pre-pass support from the filled record and the machine's memory.
    void ComputeLightPrePassSupport();
    void ComputeLightPrePassSupport(int physicalMemoryMB);

    std::string rendererString;
    std::string vendorString;
    std::string versionString;
    std::string fixedVersionString;
    std::string driverLibraryString;

    int shaderCaps = 5; // 30 on OpenGL ES 2.0, 6 on OpenGL ES 1.x
    float videoMemoryMB = 16.0f;
    int maxLights = 8;
    int maxAnisoLevel = 1;
    int maxTexImageUnits = 1;
    int maxTexCoords = 1;
    int maxTexUnits = 1;
    int maxTextureSize = 256;
    int maxCubeMapSize = 64;
    int maxRenderTextureSize = 128;
    int maxVaryings = 0;
    int maxVertexAttributes = 0;

    std::array<bool, kTextureFormatCodeCount> supportsTextureFormat{};
    std::array<bool, kRenderTextureFormatCodeCount> supportsRenderTextureFormat{};

    int npot = kNPOTNone;
    int npotRT = kNPOTNone;

    bool hasScreenSpaceShadowCollection = true;
    bool hasRGBMLightmaps = true;
    bool hasPrePassRenderLoop = false;

    // Textures.
    bool hasCubeMapTexture = false;
    bool has3DTexture = false;
    bool hasAutoMipMapGeneration = false;
    bool hasMipLevelBias = false;
    bool hasAnisoFilter = false;
    bool compressesTexturesOnLoad = false;

    // Blending.
    bool hasSeparateAlphaBlend = false;
    bool hasBlendSub = false;
    bool hasBlendMinMax = false;
    bool hasColorBlendFactors = false;

    // Render targets.
    bool hasRenderToTexture = false;
    bool hasRenderToCubemap = false;
    bool hasRenderTo3D = false;
    bool hasMipMappedRenderTextures = false;
    bool excludesMipMappedCubeRenderTextures = false;
    bool excludesMipMappedVolumeRenderTextures = false;
    bool hasMultiSample = false;
    bool hasMultiSampleAutoResolve = false;
    bool hasNativeShadowMap = false;
    bool hasNativeDepthTexture = false;
    bool hasStencilInDepthTexture = false;
    bool hasStencil = false;
    bool hasDepthSurfaceSampling = false;
    bool excludesDepthSurfaceSampling = false;
    bool hasRenderTargetFilteringRestricted = false;

    // Vertices.
    bool hasHalfFloatVertex = false;
    bool needsToSwizzleVertexColors = false;
};

// The record. Its starting values are set before main.
GraphicsCaps& GetGraphicsCaps();

// Whether the driver's extension list holds `name` as a whole token. The list is fetched from the current context
// once and searched in place; before a context can answer, the answer is false and nothing is kept.
bool HasGLExtension(const char* name);
// Whether `list` holds `name` as a whole token; only spaces separate tokens.
bool FindExtensionToken(const char* list, const char* name);
// Forgets the kept extension list, for a test that brings up a second context.
void ResetGLExtensionCache();

// Whether a target platform code's blob offsets are 8 bytes wide.
bool TargetUses64BitOffsets(std::int32_t targetPlatform);
