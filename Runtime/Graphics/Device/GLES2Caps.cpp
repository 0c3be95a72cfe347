/*
 * Fills a GraphicsCaps from the current OpenGL ES context, for both the 2.0 and the 1.x renderer.
 * QueryGLES2Caps mixes driver strings, integer limits and extension checks with fixed answers.
 * Several fields are worked out from ones set earlier in the same struct, so the order of
 * assignments matters: the render-to-texture flag feeds the multisample and render texture format
 * entries, and the native depth flag feeds depth sampling. A context has to be current first,
 * which IsOpenGLESContextCurrent can tell.
 */
#include "Graphics/Device/GLES2Internal.h"
#include "Graphics/Device/GLES2Multisample.h"
#include "Graphics/Device/GfxDeviceGLES20.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace
{
constexpr int kShaderCapsGLES2 = 30;
constexpr int kShaderCapsGLES1 = 6;

// The values index supportsRenderTextureFormat directly, so they must keep matching that table. A
// code with no entry here is not written by the query.
enum RenderTextureFormatCode
{
    kRTARGB32 = 0,
    kRTDepth = 1,
    kRTARGBHalf = 2,
    kRTRGB565 = 4,
    kRTARGB4444 = 5,
    kRTARGB1555 = 6,
};

// glGetString gives null on failure, for instance without a current context, and building a
// std::string from null is undefined, so null becomes an empty string.
std::string GetGLText(GLenum name)
{
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    return text != nullptr ? text : "";
}

// A name the context rejects leaves the variable unwritten, so the zero start makes such a limit
// read as 0 instead of garbage.
int GetGLInteger(GLenum name)
{
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

void SetTextureFormat(GraphicsCaps& caps, int code, bool supported)
{
    caps.supportsTextureFormat[static_cast<std::size_t>(code)] = supported;
}
} // namespace

bool IsOpenGLESContextCurrent()
{
    return glGetString(GL_VERSION) != nullptr;
}

void QueryGLES2Caps(GraphicsCaps& caps, int renderer)
{
    // Any renderer value other than the 2.0 one is treated as OpenGL ES 1.x below.
    const bool isGLES2 = renderer == kGfxRendererGLES2;
    caps.rendererString = GetGLText(GL_RENDERER);
    caps.vendorString = GetGLText(GL_VENDOR);
    caps.versionString = GetGLText(GL_VERSION);
    caps.fixedVersionString = isGLES2 ? "OpenGL ES 2.0" : "OpenGL ES 1.1";
    caps.driverLibraryString = GetGLText(GL_SHADING_LANGUAGE_VERSION);

    caps.shaderCaps = isGLES2 ? kShaderCapsGLES2 : kShaderCapsGLES1;
    caps.maxTextureSize = GetGLInteger(GL_MAX_TEXTURE_SIZE);
    caps.maxCubeMapSize = GetGLInteger(GL_MAX_CUBE_MAP_TEXTURE_SIZE);
    caps.maxRenderTextureSize = GetGLInteger(GL_MAX_RENDERBUFFER_SIZE);
    // The smaller of the driver's and the device's limits wins: if the driver reports 16 and the
    // device handles 8, the result is 8. The next two fields reuse this clamped number.
    caps.maxTexImageUnits = std::min(GetGLInteger(GL_MAX_TEXTURE_IMAGE_UNITS), GfxDevice::kMaxSupportedTextureUnits);
    caps.maxTexUnits = caps.maxTexImageUnits;
    caps.maxTexCoords = caps.maxTexImageUnits;
    caps.maxVaryings = GetGLInteger(GL_MAX_VARYING_VECTORS);
    caps.maxVertexAttributes = GetGLInteger(GL_MAX_VERTEX_ATTRIBS);
    caps.maxLights = GfxDevice::kMaxVertexLights;

    caps.hasAnisoFilter = HasGLExtension("GL_EXT_texture_filter_anisotropic");
    caps.maxAnisoLevel = 1;
    // The limit may be queried only when the extension exists, since the enum is an error
    // otherwise. A level of 1 means no anisotropic filtering.
    if (caps.hasAnisoFilter)
    {
        GLfloat maxAniso = 1.0f;
        glGetFloatv(0x84FF, &maxAniso); // MAX_TEXTURE_MAX_ANISOTROPY_EXT
        caps.maxAnisoLevel = static_cast<int>(maxAniso);
    }
    caps.hasMipLevelBias = true;
    caps.hasAutoMipMapGeneration = true;
    // The OpenGL ES 1.x device refuses cube uploads, so it must not offer cubemaps.
    caps.hasCubeMapTexture = isGLES2;
    caps.has3DTexture = false;
    caps.compressesTexturesOnLoad = false;
    // Without either extension, OpenGL ES 2.0 allows non-power-of-two textures only with clamped
    // wrapping and no mipmaps.
    caps.npot = HasGLExtension("GL_OES_texture_npot") || HasGLExtension("GL_ARB_texture_non_power_of_two")
                    ? kNPOTFull
                    : kNPOTRestricted;
    caps.npotRT = caps.npot;

    caps.hasSeparateAlphaBlend = true;
    caps.hasBlendSub = true;
    caps.hasBlendMinMax = HasGLExtension("GL_EXT_blend_minmax");
    caps.hasColorBlendFactors = true;

    const bool hasDepthTexture = HasGLExtension("GL_OES_depth_texture") || HasGLExtension("GL_GOOGLE_depth_texture");
    const bool hasPackedDepthStencil = HasGLExtension("GL_OES_packed_depth_stencil");
    // Framebuffer objects are core in OpenGL ES 2.0 but an extension in 1.x.
    caps.hasRenderToTexture = isGLES2 || HasGLExtension("GL_OES_framebuffer_object");
    caps.hasRenderToCubemap = caps.hasRenderToTexture && caps.hasCubeMapTexture;
    caps.hasRenderTo3D = false;
    caps.hasMipMappedRenderTextures = caps.hasRenderToTexture;
    caps.hasMultiSample = isGLES2 && caps.hasRenderToTexture && HasMultisampledRenderbuffers();
    caps.hasMultiSampleAutoResolve = false;
    caps.hasNativeShadowMap = HasGLExtension("GL_EXT_shadow_samplers");
    caps.hasNativeDepthTexture = isGLES2 && hasDepthTexture;
    caps.hasDepthSurfaceSampling = caps.hasNativeDepthTexture;
    caps.hasStencil = isGLES2 && hasPackedDepthStencil;
    caps.hasStencilInDepthTexture = caps.hasStencil;
    // Reads rendererString, so it must follow that assignment. Only stencil inside a depth texture
    // is withdrawn; hasStencil keeps its value.
    if (caps.rendererString.find("Adreno") != std::string::npos && !HasGLExtension("GL_OES_depth_texture_cube_map"))
        caps.hasStencilInDepthTexture = false;
    caps.hasRenderTargetFilteringRestricted = false;

    caps.hasHalfFloatVertex = isGLES2 && HasGLExtension("GL_OES_vertex_half_float");
    caps.needsToSwizzleVertexColors = false;

    // Texture formats: the uncompressed ones the device stores keep their starting value; the compressed ones the
    // driver lists are sampled as they are, the others decoded at upload.
    const bool hasDXT =
        HasGLExtension("GL_EXT_texture_compression_s3tc") ||
        (HasGLExtension("GL_EXT_texture_compression_dxt1") &&
         (HasGLExtension("GL_ANGLE_texture_compression_dxt3") || HasGLExtension("GL_ANGLE_texture_compression_dxt5")));
    // One flag drives all three codes: a driver listing dxt1 but neither ANGLE extension nor s3tc
    // gets none of them.
    for (int code : {10, 11, 12})
        SetTextureFormat(caps, code, hasDXT);
    const bool hasPVRTC = HasGLExtension("GL_IMG_texture_compression_pvrtc");
    for (int code : {30, 31, 32, 33})
        SetTextureFormat(caps, code, hasPVRTC);
    SetTextureFormat(caps, 34, HasGLExtension("GL_OES_compressed_ETC1_RGB8_texture"));
    const bool hasATC = HasGLExtension("GL_AMD_compressed_ATC_texture");
    SetTextureFormat(caps, 35, hasATC);
    SetTextureFormat(caps, 36, hasATC);
    SetTextureFormat(caps, 37, true);
    // Both ends are included, and these codes are refused whatever the driver lists.
    for (int code = 41; code <= 47; ++code)
        SetTextureFormat(caps, code, false);

    // Render texture formats; 7 and 9 stay as they start.
    auto setRT = [&caps](int code, bool supported) {
        caps.supportsRenderTextureFormat[static_cast<std::size_t>(code)] = supported;
    };
    setRT(kRTARGB32, caps.hasRenderToTexture);
    // Depth is sampled from a depth texture, which only the OpenGL ES 2.0 device makes.
    setRT(kRTDepth, caps.hasRenderToTexture && caps.hasNativeDepthTexture);
    // One extension lets half-float textures be created, the other lets them be rendered to, so
    // both are required.
    setRT(kRTARGBHalf, caps.hasRenderToTexture && HasGLExtension("GL_OES_texture_half_float") &&
                           HasGLExtension("GL_EXT_color_buffer_half_float"));
    setRT(kRTRGB565, caps.hasRenderToTexture);
    setRT(kRTARGB4444, caps.hasRenderToTexture);
    setRT(kRTARGB1555, caps.hasRenderToTexture);
}
