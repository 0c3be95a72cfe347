/*
 * Keeps the description of a render texture apart from the device surfaces made from it. Loading
 * and the setters shape the description, Create builds colour, depth and sometimes resolve
 * surfaces from it, and Release destroys those while the description stays, so EnsureCreated can
 * build them again on demand. Binding goes through SetActiveSurfaces, which resolves the outgoing
 * multisampled texture before it switches targets. Create and DestroySurfaces add and subtract the
 * same computed footprint in the frame statistics, so the values behind it must hold still while
 * surfaces exist.
 */
#include "Graphics/Textures/RenderTexture.h"

#include "Core/Log/Log.h"
#include "Graphics/Device/GfxDevice.h"
#include "Graphics/Shaders/PropertySheet.h"
#include "Graphics/Shaders/ShaderGlobals.h"
#include "Graphics/Shaders/TexEnv.h"
#include "Graphics/Textures/TextureFormat.h"
#include "Objects/Settings/PlayerSettings.h"
#include "Objects/Transfer/Transfers.h"
#include "Platform/ScreenManager.h"

#include <algorithm>
#include <string>

namespace
{
constexpr int kMaxAntiAliasing = 8;
constexpr int kMinHalvedSide = 4;
constexpr int kCubeFaces = 6;
constexpr std::uint32_t kDiscardSurfaceFlag = 2;
// Has every bit set except the lowest two, the pair that kDiscardSurfaceFlag lies in.
constexpr std::uint32_t kDiscardSurfaceMask = ~std::uint32_t{3};

// The list links nodes held inside the textures and does not own them. As a local static it is
// built on first use, whatever the order of static initialisation.
List<RenderTexture>& AllRenderTextures()
{
    static List<RenderTexture> list;
    return list;
}

bool IsPowerOfTwoSide(int value)
{
    return value > 0 && (value & (value - 1)) == 0;
}

bool IsLinearColorSpace()
{
    const PlayerSettings* settings = GetPlayerSettings();
    return settings != nullptr && settings->GetActiveColorSpace() == ColorSpace::Linear;
}

int DepthBytesPerPixel(int depthFormat)
{
    switch (depthFormat)
    {
    case kDepthFormat16:
        return 2;
    case kDepthFormat24:
        return 4;
    default:
        return 0;
    }
}

// The device flags of RenderTexture::SetActive's: bit 1 becomes bit 3, bits 2 and 3 become bits 0 and 1.
std::uint32_t DeviceTargetFlags(std::uint32_t flags)
{
    // Flags of 6, bits 1 and 2, give 8 | 1 = 9. Bit 0 and the bits above 3 are dropped and do not
    // reach the device.
    return (flags & 2u) << 2 | (flags >> 2 & 3u);
}
} // namespace

int GetRenderTextureBytesPerPixel(int format)
{
    // Indexed by format code, so the order must follow the codes. A code added to the count
    // without an entry here would silently read as 0 bytes.
    constexpr int kBytes[kRTFormatCount] = {4, 4, 8, 4, 2, 2, 2, 4, 4, 8, 8, 16, 8, 4, 4, 2, 1, 16, 8, 4};
    return format >= 0 && format < kRTFormatCount ? kBytes[format] : 0;
}

RenderTexture::RenderTexture(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode), m_ListNode(this)
{
    m_TextureSettings.m_WrapMode = GLTextureSettings::kWrapClamp;
    // This second texture ID is reserved for the object's whole life, but Create uses it only when
    // the depth buffer can be sampled alongside the colour.
    if (IsGfxDevice())
        m_DepthTextureID = GetGfxDeviceForResources().CreateTextureID();
}

RenderTexture::~RenderTexture()
{
    // Surfaces go first, since the depth surface may still be using the texture ID that is freed
    // below. Unlinking the node keeps ReleaseAll from walking into a destroyed object.
    Release();
    m_ListNode.RemoveFromList();
    if (m_DepthTextureID != 0 && IsGfxDevice())
        GetGfxDeviceForResources().FreeTextureID(m_DepthTextureID);
}

// The order of these calls is the stored layout. Dimension and volume depth are not transferred
// here, so they have to be set from code.
template <class TransferFunction>
void RenderTexture::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Width, "m_Width");
    transfer.Transfer(m_Height, "m_Height");
    transfer.Transfer(m_AntiAliasing, "m_AntiAliasing");
    transfer.Transfer(m_DepthFormat, "m_DepthFormat");
    transfer.Transfer(m_ColorFormat, "m_ColorFormat");
    transfer.Transfer(m_MipMap, "m_MipMap");
    transfer.Transfer(m_SRGB, "m_SRGB");
    transfer.Align();
    transfer.Transfer(m_TextureSettings, "m_TextureSettings");
}

INSTANTIATE_OBJECT_TRANSFER(RenderTexture);

// Repairs the description, whether it was read from storage or built by setters, and then links
// the texture into the list that ReleaseAll walks.
void RenderTexture::OnLoaded(LoadMode mode)
{
    Super::OnLoaded(mode);
    m_Width = std::max(m_Width, 1);
    m_Height = std::max(m_Height, 1);
    m_VolumeDepth = std::max(m_VolumeDepth, 1);
    m_AntiAliasing = std::clamp(m_AntiAliasing, 1, kMaxAntiAliasing);
    // Stored codes outside the tables are refused for the defaults.
    if (m_ColorFormat < 0 || m_ColorFormat >= kRTFormatCount)
    {
        LogError("RenderTexture has an invalid color format " + std::to_string(m_ColorFormat), GetInstanceID());
        m_ColorFormat = kRTFormatARGB32;
    }
    if (m_DepthFormat < kDepthFormatNone || m_DepthFormat > kDepthFormat24)
    {
        LogError("RenderTexture has an invalid depth format " + std::to_string(m_DepthFormat), GetInstanceID());
        m_DepthFormat = kDepthFormat24;
    }
    if (IsDepthRenderTextureFormat(m_ColorFormat))
        m_MipMap = false;
    // Done before the power-of-two test below, so that the test sees the final height of a cube
    // map.
    if (m_Dimension == Fenwright::kTexDimCube)
        m_Height = m_Width;
    // Repeat needs power-of-two sides here: 256 x 256 keeps it, 300 x 256 falls back to clamp.
    // Other wrap modes are left alone.
    if ((!IsPowerOfTwoSide(m_Width) || !IsPowerOfTwoSide(m_Height)) &&
        m_TextureSettings.m_WrapMode == GLTextureSettings::kWrapRepeat)
    {
        m_TextureSettings.m_WrapMode = GLTextureSettings::kWrapClamp;
    }
    if (IsDepthRenderTextureFormat(m_ColorFormat))
        m_TextureSettings.m_WrapMode = GLTextureSettings::kWrapClamp;
    if (IsFilterRestrictedRenderTextureFormat(m_ColorFormat) && !GetGraphicsCaps().hasRenderTargetFilteringRestricted)
        m_TextureSettings.m_FilterMode = GLTextureSettings::kFilterNearest;
    AllRenderTextures().push_back(m_ListNode);
    UpdateTexelSize();
}

// Estimates the bytes from the description, not from the surfaces. A 2D texture of 1024 x 1024
// with 4 colour bytes, 24-bit depth and one sample gives 4 MB + 4 MB = 8 MB; with 4 samples it
// gives 32 MB.
std::size_t RenderTexture::GetMemoryFootprint() const
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    std::size_t colorBytes = static_cast<std::size_t>(GetRenderTextureBytesPerPixel(m_ColorFormat));
    // With native support these formats keep their data in the depth surface, which is counted
    // further down.
    if ((m_ColorFormat == kRTFormatShadowMap && caps.hasNativeShadowMap) ||
        (m_ColorFormat == kRTFormatDepth && caps.hasNativeDepthTexture))
    {
        colorBytes = 0;
    }
    const std::size_t pixels =
        static_cast<std::size_t>(std::max(m_Width, 0)) * static_cast<std::size_t>(std::max(m_Height, 0));
    std::size_t bytes = colorBytes * pixels;
    if (m_Dimension == Fenwright::kTexDimCube)
        bytes *= kCubeFaces;
    else if (m_Dimension == Fenwright::kTexDim3D)
        bytes *= static_cast<std::size_t>(std::max(m_VolumeDepth, 1));
    // Each mip level has a quarter of the pixels of the one above, and 1/4 + 1/16 + ... approaches
    // 1/3.
    if (m_MipMap && caps.hasMipMappedRenderTextures)
        bytes += bytes / 3;
    bytes += pixels * static_cast<std::size_t>(DepthBytesPerPixel(m_DepthFormat));
    return bytes * static_cast<std::size_t>(std::max(m_AntiAliasing, 1));
}

bool RenderTexture::IsEnabled()
{
    return IsGfxDevice() && GetGraphicsCaps().hasRenderToTexture;
}

void RenderTexture::DestroySurfaces()
{
    // Leaving early when there is nothing to destroy also keeps the statistics from being lowered
    // twice for one creation.
    if (!IsCreated() && m_ResolveSurface == nullptr)
        return;
    GfxDevice& device = GetGfxDevice();
    device.GetFrameStats().renderTextureBytes -= static_cast<std::int64_t>(GetMemoryFootprint());
    device.DestroyRenderSurface(m_ColorSurface);
    device.DestroyRenderSurface(m_ResolveSurface);
    device.DestroyRenderSurface(m_DepthSurface);
    m_DepthSampled = false;
}

// Also serves to rebuild a texture, as existing surfaces are destroyed first; after a failure the
// old ones are therefore gone. Apart from the silent return when rendering to textures is
// unavailable, failures are logged.
bool RenderTexture::Create()
{
    if (!IsEnabled())
        return false;
    DestroySurfaces();
    GfxDevice& device = GetGfxDevice();
    const GraphicsCaps& caps = GetGraphicsCaps();
    const auto fail = [](const char* message) {
        LogError(message);
        return false;
    };
    if (m_Width < 1 || m_Height < 1)
        return fail("RenderTexture.Create failed: width & height must be larger than 0");
    const bool isCube = m_Dimension == Fenwright::kTexDimCube;
    const bool isVolume = m_Dimension == Fenwright::kTexDim3D;
    if (isCube && (!IsPowerOfTwoSide(m_Width) || !IsPowerOfTwoSide(m_Height) || m_Width != m_Height))
        return fail("RenderTexture.Create failed: cube maps must be power of two and width must match height");
    if (!device.IsRenderTargetSizeSupported(m_Width, m_Height, m_ColorFormat, m_DepthFormat))
    {
        // Only power-of-two sizes may shrink to fit; any other size that the device refuses is an
        // error.
        if (!IsPowerOfTwoSide(m_Width) || !IsPowerOfTwoSide(m_Height))
            return fail("RenderTexture.Create failed: requested size is too large.");
        // The halving below never goes under 4 a side, so with a maximum of 3 or less it could not
        // reach a size that fits.
        if (caps.maxRenderTextureSize <= 3)
            return fail("RenderTexture.Create failed: maxRenderTextureSize is too small");
        while (!device.IsRenderTargetSizeSupported(m_Width, m_Height, m_ColorFormat, m_DepthFormat))
        {
            // Both sides halve together: with a limit of 4096, 8192 x 1024 becomes 4096 x 512. The
            // reduced size replaces the requested one and stays after Release.
            m_Width = std::max(m_Width / 2, kMinHalvedSide);
            m_Height = std::max(m_Height / 2, kMinHalvedSide);
        }
    }
    if (m_ColorFormat < 0 || m_ColorFormat >= kRTFormatCount ||
        !caps.supportsRenderTextureFormat[static_cast<std::size_t>(m_ColorFormat)])
    {
        return fail("RenderTexture.Create failed: format unsupported.");
    }
    if ((!IsPowerOfTwoSide(m_Width) || !IsPowerOfTwoSide(m_Height)) && caps.npotRT == kNPOTNone)
        return fail("RenderTexture.Create failed: non-power-of-two sizes not supported.");
    if (isCube && (!caps.hasRenderToCubemap || !caps.hasCubeMapTexture || IsDepthRenderTextureFormat(m_ColorFormat)))
        return fail("RenderTexture.Create failed: cubemap not supported.");
    if (isVolume && (!caps.has3DTexture || !caps.hasRenderTo3D))
        return fail("RenderTexture.Create failed: volume texture not supported.");

    // Mip maps the device cannot provide are dropped quietly, where an unsupported format or
    // dimension fails the creation.
    const bool mipMap = m_MipMap && caps.hasMipMappedRenderTextures &&
                        !(isVolume && caps.excludesMipMappedVolumeRenderTextures) &&
                        !(isCube && caps.excludesMipMappedCubeRenderTextures);
    // Cube and volume textures get one sample, whatever m_AntiAliasing says.
    const int samples =
        m_Dimension == Fenwright::kTexDim2D && caps.hasMultiSample ? std::min(m_AntiAliasing, kMaxAntiAliasing) : 1;
    const bool singleSampled = samples < 2;

    // Decides which surface stands behind m_TexID, the texture that gets sampled. It is the depth
    // surface for native shadow and depth formats, the colour surface when single-sampled or
    // resolved automatically, and otherwise the resolve surface. With 4 samples and no automatic
    // resolve, colorID stays 0 and resolveID takes m_TexID.
    TextureID colorID = 0;
    TextureID resolveID = 0;
    TextureID depthID = 0;
    m_DepthSampled = false;
    if ((m_ColorFormat == kRTFormatShadowMap && caps.hasNativeShadowMap) ||
        (m_ColorFormat == kRTFormatDepth && caps.hasNativeDepthTexture))
    {
        depthID = m_TexID;
    }
    else
    {
        if (singleSampled || caps.hasMultiSampleAutoResolve)
            colorID = m_TexID;
        else
            resolveID = m_TexID;
        // Here the depth buffer gets a texture of its own, so that colour and depth can both be
        // sampled.
        if (m_Dimension == Fenwright::kTexDim2D && singleSampled && m_DepthFormat != kDepthFormatNone &&
            caps.hasDepthSurfaceSampling && !caps.excludesDepthSurfaceSampling)
        {
            depthID = m_DepthTextureID;
            m_DepthSampled = true;
        }
    }

    std::uint32_t colorFlags = 0;
    if (mipMap && singleSampled && IsPowerOfTwoSide(m_Width) && IsPowerOfTwoSide(m_Height))
        colorFlags |= kSurfaceCreateMipmap;
    if (m_SRGB)
        colorFlags |= kSurfaceCreateSRGB;
    // Only the native depth case gets here with one sample. A multisampled colour surface may also
    // have ID 0, but it is drawn into and later resolved, so it must not be marked.
    if (colorID == 0 && singleSampled)
        colorFlags |= kSurfaceCreateNeverUsed;
    m_ColorSurface = device.CreateRenderColorSurface(colorID, m_Width, m_Height, samples, m_VolumeDepth, m_Dimension,
                                                     m_ColorFormat, colorFlags);
    if (!singleSampled && !caps.hasMultiSampleAutoResolve)
    {
        m_ResolveSurface = device.CreateRenderColorSurface(resolveID, m_Width, m_Height, 1, m_VolumeDepth, m_Dimension,
                                                           m_ColorFormat, colorFlags);
    }
    std::uint32_t depthFlags = m_DepthSurfaceFlag ? std::uint32_t{kSurfaceCreateSampleOnly} : 0u;
    if (m_ColorFormat == kRTFormatShadowMap)
        depthFlags |= kSurfaceCreateShadowMap;
    m_DepthSurface =
        device.CreateRenderDepthSurface(depthID, m_Width, m_Height, samples, m_Dimension, m_DepthFormat, depthFlags);
    // One of the two surfaces is enough for success.
    if (m_ColorSurface == nullptr && m_DepthSurface == nullptr)
    {
        // Destroyed directly because the footprint has not been added yet; DestroySurfaces would
        // subtract it all the same.
        device.DestroyRenderSurface(m_ResolveSurface);
        return fail("RenderTexture.Create failed");
    }

    device.GetFrameStats().renderTextureBytes += static_cast<std::int64_t>(GetMemoryFootprint());
    if (m_DiscardFlag)
    {
        device.SetSurfaceFlags(m_ColorSurface, kDiscardSurfaceFlag, kDiscardSurfaceMask);
        device.SetSurfaceFlags(m_DepthSurface, kDiscardSurfaceFlag, kDiscardSurfaceMask);
    }
    SetStoredColorSpaceNoDirtyNoApply(m_SRGB ? 1 : 0);
    ApplySettings();
    // The size may have been halved above, so the texel size from the setters can be out of date.
    UpdateTexelSize();
    return true;
}

void RenderTexture::ApplySettings()
{
    if (IsDepthRenderTextureFormat(m_ColorFormat) || m_DepthSampled)
        m_TextureSettings.m_Aniso = 0;
    Super::ApplySettings();
    // The depth texture has its own ID, so the sampler settings have to be applied to it
    // separately.
    if (m_DepthSampled)
        Super::ApplySettings(m_DepthTextureID);
}

// Gives 1/256 and 1/128 for a 256 x 128 texture. A y that GetVerticalFlip made negative becomes
// positive again, and a side of 0 leaves the old values in place.
void RenderTexture::UpdateTexelSize()
{
    SetUVScale(1.0f, 1.0f);
    PushUVScaleToProperties();
    if (m_Width != 0 && m_Height != 0)
        SetTexelSize(1.0f / static_cast<float>(m_Width), 1.0f / static_cast<float>(m_Height));
}

RenderTexture* RenderTexture::EnsureCreated(RenderTexture* texture)
{
    if (!IsEnabled() || texture == nullptr)
        return nullptr;
    if (!texture->IsCreated() && !texture->Create())
        return nullptr;
    return texture;
}

bool RenderTexture::SetActive(RenderTexture* texture, int face, std::uint32_t flags)
{
    RenderTexture* created = EnsureCreated(texture);
    // A texture that cannot be created is treated like null: the back buffer becomes the target.
    if (created == nullptr)
    {
        RenderSurface* none = nullptr;
        return SetActiveSurfaces(1, &none, nullptr, nullptr, 0, 0, face, flags);
    }
    RenderSurface* color = created->m_ColorSurface;
    return SetActiveSurfaces(1, &color, created->m_DepthSurface, created, created->m_Width, created->m_Height, face,
                             flags);
}

// Returns true when the switch counts as a change and false when colour and depth were already
// bound or there is no device. The previous surfaces must be read before SetRenderTargets replaces
// them.
bool RenderTexture::SetActiveSurfaces(int count, RenderSurface* const* colors, RenderSurface* depth,
                                      RenderTexture* texture, int width, int height, int face, std::uint32_t flags)
{
    if (!IsGfxDevice())
        return false;
    GfxDevice& device = GetGfxDevice();
    RenderSurface* none[1] = {nullptr};
    if (!IsEnabled())
    {
        colors = none;
        count = 1;
        depth = nullptr;
        texture = nullptr;
    }
    RenderSurface* firstColor = count > 0 && colors != nullptr ? colors[0] : nullptr;
    RenderSurface* previousColor = device.GetActiveRenderColorSurface(0);
    // Leaving a multisampled texture is the moment to resolve it, while the device still reports
    // it as active. kResolvePrevious forces this even if the colour surface stays the same.
    if (previousColor != firstColor || (flags & kResolvePrevious) != 0)
    {
        RenderTexture* previous = device.GetActiveRenderTexture();
        if (previous != nullptr && previous->m_AntiAliasing > 1)
            ResolveAntiAliasedSurface(*previous);
    }
    RenderSurface* previousDepth = device.GetActiveRenderDepthSurface();
    // Issued even for unchanged surfaces, since the face or the flags may differ.
    device.SetRenderTargets(count, colors, depth, face, DeviceTargetFlags(flags));
    // A null first colour does not count as unchanged, so binding the back buffer again still
    // resets the viewport, unless kKeepViewport is set.
    if (firstColor == previousColor && depth == previousDepth && firstColor != nullptr)
        return false;
    device.SetActiveRenderTexture(texture);
    const bool isBackBuffer = firstColor == nullptr && depth == nullptr;
    if ((flags & kKeepViewport) == 0)
    {
        if (!isBackBuffer)
        {
            device.SetViewport(0, 0, width, height);
        }
        else if (const ScreenManager* screen = GetScreenManager(); screen != nullptr && screen->GetWidth() > 0)
        {
            // The whole window; y is already counted from the bottom on this device.
            device.SetViewport(0, 0, screen->GetWidth(), screen->GetHeight());
        }
    }
    device.SetIgnoredFlagA(!isBackBuffer && !device.UsesOpenGLTextureCoords());
    ++device.GetFrameStats().renderTextureChanges;
    return true;
}

RenderTexture* RenderTexture::GetActive()
{
    return IsGfxDevice() ? GetGfxDevice().GetActiveRenderTexture() : nullptr;
}

// Changes the texture as well as answering: flag makes the texel height positive, no flag makes it
// negative. For a height of 512 and no flag, the first call turns 1/512 into -1/512 and returns
// false; a second call finds it negative and returns true.
bool RenderTexture::GetVerticalFlip(RenderTexture* texture, bool flag)
{
    if (!IsGfxDevice() || GetGfxDevice().UsesOpenGLTextureCoords() || texture == nullptr)
        return true;
    const float y = texture->GetTexelSize()[1];
    const bool wasNegative = y < 0.0f;
    if (flag && y < 0.0f)
        texture->SetTexelSize(texture->GetTexelSize()[0], -y);
    else if (!flag && y > 0.0f)
        texture->SetTexelSize(texture->GetTexelSize()[0], -y);
    return !flag && wasNegative;
}

void RenderTexture::SetSRGBWrite(RenderTexture* texture)
{
    if (IsGfxDevice())
        GetGfxDevice().SetIgnoredFlagB(IsLinearColorSpace() && (texture == nullptr || texture->m_SRGB));
}

void RenderTexture::ResolveAntiAliasedSurface(RenderTexture& texture)
{
    // Only textures without automatic resolve have this surface; for the others the call does
    // nothing.
    if (texture.m_ResolveSurface != nullptr && IsGfxDevice())
        GetGfxDevice().ResolveColorSurface(texture.m_ColorSurface, texture.m_ResolveSurface);
}

void RenderTexture::DiscardContents(RenderTexture& texture, bool color, bool depth)
{
    if (!texture.IsCreated() || !IsGfxDevice())
        return;
    GfxDevice& device = GetGfxDevice();
    if (color)
    {
        device.DiscardContents(texture.m_ColorSurface);
        device.DiscardContents(texture.m_ResolveSurface);
    }
    if (depth)
        device.DiscardContents(texture.m_DepthSurface);
}

void RenderTexture::GrabPixels(RenderTexture& texture, int x, int y, int width, int height)
{
    if (!texture.IsCreated() && !texture.Create())
        return;
    // The resolve surface is preferred because it is the one that is sampled when it exists.
    RenderSurface* surface = texture.m_ResolveSurface != nullptr ? texture.m_ResolveSurface : texture.m_ColorSurface;
    if (surface == nullptr)
        return;
    // Cuts off the part left of the source: x = -10 with width 100 becomes x = 0 with width 90.
    // The same is done for y below.
    if (x < 0)
    {
        width += x;
        x = 0;
    }
    if (y < 0)
    {
        height += y;
        y = 0;
    }
    width = std::min(width, texture.m_Width);
    height = std::min(height, texture.m_Height);
    GfxDevice& device = GetGfxDevice();
    device.GrabIntoRenderTexture(surface, texture.m_DepthSurface, x, y, width, height);
    ++device.GetFrameStats().renderTextureCopies;
}

Fenwright::TexEnv& RenderTexture::SetGlobalProperty(RenderTexture& texture, std::int32_t name)
{
    Fenwright::PropertySheet& global = Fenwright::GetGlobalProperties();
    global.SetTexture(name, &texture);
    Fenwright::TexEnv& texEnv = *global.GetOrCreateTextureProperty(name).texEnv;
    // Clears the transform left by whatever texture used this name before. The returned reference
    // lets the caller set its own afterwards.
    texEnv.SetMatrix(Fenwright::kIdentityMatrix);
    texEnv.identityMatrix = true;
    texEnv.SetScale(1.0f, 1.0f);
    texEnv.SetOffset(0.0f, 0.0f);
    texEnv.SetTexGen(0);
    return texEnv;
}

void RenderTexture::Release()
{
    // The device must let go of the surfaces before they are destroyed. This talks to the device
    // directly, so nothing is resolved and the viewport stays as it was.
    if (IsGfxDevice() && GetGfxDevice().GetActiveRenderTexture() == this)
    {
        LogError("Releasing render texture that is set to be RenderTexture.active!");
        GetGfxDevice().SetActiveRenderTexture(nullptr);
        RenderSurface* none = nullptr;
        GetGfxDevice().SetRenderTargets(1, &none, nullptr, -1, 0);
    }
    if (IsGfxDevice())
        DestroySurfaces();
}

void RenderTexture::ReleaseAll()
{
    // Unbinding first spares the active texture the error that Release logs. The textures stay in
    // the list and can be created again.
    SetActive(nullptr);
    for (RenderTexture& texture : AllRenderTextures())
        texture.Release();
}

void RenderTexture::SetWidth(int width)
{
    // The surfaces already have the old size, and DestroySurfaces would subtract a footprint that
    // differs from the one Create added. The value itself is not checked here; OnLoaded and Create
    // do that.
    if (IsCreated())
    {
        LogError("Resizing of render texture that is loaded not supported!", GetInstanceID());
        return;
    }
    m_Width = width;
    UpdateTexelSize();
}

void RenderTexture::SetHeight(int height)
{
    if (IsCreated())
    {
        LogError("Resizing of render texture that is loaded not supported!", GetInstanceID());
        return;
    }
    m_Height = height;
    UpdateTexelSize();
}

void RenderTexture::SetDepthFormat(int format)
{
    if (IsCreated())
    {
        LogError("Setting depth of render texture that is loaded not supported!", GetInstanceID());
        return;
    }
    m_DepthFormat = format;
}

void RenderTexture::SetColorFormat(int format)
{
    if (IsCreated())
    {
        LogError("Changing format of render texture that is loaded not supported!", GetInstanceID());
        return;
    }
    // The placeholder is resolved at once, so later comparisons see the real format.
    if (format == kRTFormatDefault && IsGfxDevice())
        format = GetGfxDevice().GetDefaultRenderTextureFormat();
    m_ColorFormat = format;
    if (IsDepthRenderTextureFormat(format))
        m_TextureSettings.m_Aniso = 0;
}

void RenderTexture::SetDimension(int dimension)
{
    // Tested before the created check, so setting the current value again on a live texture logs
    // nothing.
    if (dimension == m_Dimension)
        return;
    if (IsCreated())
    {
        LogError("Setting dimension of already created render texture is not supported!", GetInstanceID());
        return;
    }
    m_Dimension = dimension;
}

void RenderTexture::SetAntiAliasing(int samples)
{
    if (samples == m_AntiAliasing)
        return;
    if (samples < 1 || samples > kMaxAntiAliasing || !IsPowerOfTwoSide(samples))
    {
        LogError("Invalid antiAliasing value (must be 1, 2, 4 or 8)", GetInstanceID());
        return;
    }
    if (IsCreated())
    {
        LogError("Setting anti-aliasing of already created render texture is not supported!", GetInstanceID());
        return;
    }
    m_AntiAliasing = samples;
}

void RenderTexture::SetSRGBReadWrite(bool sRGB)
{
    if (IsCreated())
    {
        LogError("Changing srgb mode of render texture that is loaded not supported!", GetInstanceID());
        return;
    }
    const int hdr = IsGfxDevice() ? GetGfxDevice().GetDefaultHDRRenderTextureFormat() : kRTFormatARGBHalf;
    // Depends on the format at the time of the call, so the colour format has to be set first.
    // Outside linear colour space the result is false whatever was asked.
    m_SRGB = sRGB && IsLinearColorSpace() && m_ColorFormat != hdr;
}
