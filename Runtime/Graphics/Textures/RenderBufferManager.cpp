/*
 * Lends and takes back temporary render textures by moving instance IDs between two containers:
 * m_Taken for textures on loan, m_Free for those waiting with the frame of their release. A
 * request first turns its format, colour space and camera-relative size into concrete values,
 * because these are compared with the textures in m_Free; creation follows only when none matches.
 * UpdateTempBuffers advances the clock that ages the free list. The single manager instance lives
 * between CreateRenderBufferManager and DestroyRenderBufferManager.
 */
#include "Graphics/Textures/RenderBufferManager.h"

#include "Core/Log/Log.h"
#include "Graphics/Cameras/Camera.h"
#include "Graphics/Cameras/RenderManager.h"
#include "Graphics/Device/GfxDevice.h"
#include "Graphics/Textures/RenderTexture.h"
#include "Objects/Lifetime/Destruction.h"
#include "Objects/ObjectRegistry.h"
#include "Objects/Settings/PlayerSettings.h"

#include <memory>
#include <string>

namespace
{
constexpr int kMaxAntiAliasing = 8;

std::unique_ptr<RenderBufferManager> s_Manager;

bool IsPowerOfTwoSide(int value)
{
    // A power of two shares no bit with the number below it: 8 & 7 is 0, while 6 & 5 is 4. Zero
    // would pass that test, hence the check for a positive value.
    return value > 0 && (value & (value - 1)) == 0;
}

RenderTexture* FindRenderTexture(InstanceID id)
{
    // The type is checked before the cast, so an ID that is gone or belongs to another kind of
    // object gives null.
    Object* object = FindObjectInMemory(id);
    return object != nullptr && object->IsDerivedFrom(ClassID::RenderTexture) ? static_cast<RenderTexture*>(object)
                                                                              : nullptr;
}
} // namespace

RenderTexture* RenderBufferManager::GetTempBuffer(int width, int height, int depthFormat, int colorFormat,
                                                  std::uint32_t flags, int readWrite, int antiAliasing)
{
    GfxDevice* device = IsGfxDevice() ? &GetGfxDevice() : nullptr;
    const int hdrFormat = device != nullptr ? device->GetDefaultHDRRenderTextureFormat() : kRTFormatARGBHalf;
    if (colorFormat == kRTFormatDefault && device != nullptr)
        colorFormat = device->GetDefaultRenderTextureFormat();
    // Unlike the default format above, this needs no device, since hdrFormat already has a
    // fallback.
    if (colorFormat == kRTFormatDefaultHDR)
        colorFormat = hdrFormat;
    const PlayerSettings* settings = GetPlayerSettings();
    const bool isLinear = settings != nullptr && settings->GetActiveColorSpace() == ColorSpace::Linear;
    // The default mode follows the project's colour space, and the HDR format turns sRGB off
    // whatever mode was asked for.
    const bool sRGB =
        (readWrite == kReadWriteSRGB || (readWrite == kReadWriteDefault && isLinear)) && colorFormat != hdrFormat;
    const bool isCube = (flags & kTempBufferCube) != 0;
    const int dimension = isCube ? Fenwright::kTexDimCube : Fenwright::kTexDim2D;
    if (width < 1 || height < 1)
    {
        // A side of -1 is the current camera's; a cube map or a request without a camera gets none.
        const Camera* camera = GetRenderManager().GetCurrentCamera();
        if (isCube || camera == nullptr)
            return nullptr;
        const Rectf pixels = camera->GetCameraRect(true);
        // Rounds to the nearest pixel: 1279.6 becomes 1280. Only a side of exactly kCameraSide is
        // replaced, so a side of 0 or -2 is still refused by the check below.
        if (width == kCameraSide)
            width = static_cast<int>(pixels.width + 0.5f);
        if (height == kCameraSide)
            height = static_cast<int>(pixels.height + 0.5f);
        if (width < 1 || height < 1)
            return nullptr;
    }
    if (isCube && (!IsPowerOfTwoSide(width) || width != height))
        return nullptr;
    if (antiAliasing < 1 || antiAliasing > kMaxAntiAliasing || !IsPowerOfTwoSide(antiAliasing))
        return nullptr;
    const bool depthSurfaceFlag = (flags & kTempBufferDepthSurface) != 0;
    const bool discard = (flags & kTempBufferDiscard) != 0;

    for (auto entry = m_Free.begin(); entry != m_Free.end();)
    {
        RenderTexture* texture = FindRenderTexture(entry->texture);
        if (texture == nullptr)
        {
            entry = m_Free.erase(entry);
            continue;
        }
        if (texture->GetDepthFormat() == depthFormat && texture->GetColorFormat() == colorFormat &&
            texture->GetDimension() == dimension && texture->GetSRGB() == sRGB &&
            texture->GetAntiAliasing() == antiAliasing && texture->GetDepthSurfaceFlag() == depthSurfaceFlag &&
            texture->GetDataWidth() == width && texture->GetDataHeight() == height)
        {
            // The ID is copied into m_Taken before the erase, which destroys the node that entry
            // points to.
            m_Taken.insert(entry->texture);
            m_Free.erase(entry);
            // Sampler settings left by the previous borrower must not carry over, so they go back
            // to defaults with clamped wrapping.
            texture->GetSettings().Reset();
            texture->GetSettings().m_WrapMode = GLTextureSettings::kWrapClamp;
            texture->SetDiscardFlag(discard);
            if (discard)
                RenderTexture::DiscardContents(*texture);
            return texture;
        }
        ++entry;
    }

    ++m_CreatedCount;
    RenderTexture* texture = CreateObject<RenderTexture>();
    texture->ResetDefaults();
    texture->SetHideFlags(HideFlags::DontSave);
    texture->SetName("TempBuffer " + std::to_string(m_CreatedCount));
    texture->SetWidth(width);
    texture->SetHeight(height);
    texture->SetColorFormat(colorFormat);
    texture->SetDepthFormat(depthFormat);
    texture->SetDimension(dimension);
    // Must follow SetColorFormat, because the sRGB setter compares the format already stored in
    // the texture.
    texture->SetSRGBReadWrite(sRGB);
    texture->SetAntiAliasing(antiAliasing);
    texture->SetDepthSurfaceFlag(depthSurfaceFlag);
    texture->OnLoaded(LoadMode::CreatedFromCode);
    m_Taken.insert(texture->GetInstanceID());
    return texture;
}

void RenderBufferManager::ReleaseTempBuffer(RenderTexture* texture)
{
    if (texture == nullptr)
        return;
    // A second release of the same texture finds no entry here, which keeps an ID from entering
    // the free list twice.
    const auto taken = m_Taken.find(texture->GetInstanceID());
    if (taken == m_Taken.end())
    {
        LogError("Attempting to release RenderTexture that were not gotten as a temp buffer", texture->GetInstanceID());
        return;
    }
    m_Taken.erase(taken);
    m_Free.push_back({m_FrameCounter, texture->GetInstanceID()});
}

void RenderBufferManager::UpdateTempBuffers()
{
    ++m_FrameCounter;
    for (auto entry = m_Free.begin(); entry != m_Free.end();)
    {
        // A counter above the current one has wrapped round.
        if (entry->releasedAt + kMaxUnusedFrames < m_FrameCounter || entry->releasedAt > m_FrameCounter)
        {
            if (RenderTexture* texture = FindRenderTexture(entry->texture))
                DestroyObjectImmediate(texture);
            entry = m_Free.erase(entry);
            continue;
        }
        ++entry;
    }
}

// Textures on loan are destroyed too, so a borrower must not use its pointer after this call.
void RenderBufferManager::ReleaseAllTempBuffers()
{
    for (const FreeEntry& entry : m_Free)
    {
        if (RenderTexture* texture = FindRenderTexture(entry.texture))
            DestroyObjectImmediate(texture);
    }
    m_Free.clear();
    for (InstanceID id : m_Taken)
    {
        if (RenderTexture* texture = FindRenderTexture(id))
            DestroyObjectImmediate(texture);
    }
    m_Taken.clear();
}

void CreateRenderBufferManager()
{
    s_Manager = std::make_unique<RenderBufferManager>();
}

// Frees only the manager and its ID lists; pooled textures outlive it unless ReleaseAllTempBuffers
// ran first.
void DestroyRenderBufferManager()
{
    s_Manager.reset();
}

RenderBufferManager* GetRenderBufferManager()
{
    return s_Manager.get();
}
