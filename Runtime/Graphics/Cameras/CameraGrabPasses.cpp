/*
 * Serves shader grab passes by copying the current camera's viewport into pooled textures and
 * binding them globally with a projection matrix. Textures are held by instance ID, in a list for
 * named grabs and a single slot for the unnamed one, and each ID is resolved again before use. The
 * one static service is installed as the shader system's grab service, and uninstalling it
 * releases whatever it still holds.
 */
#include "Graphics/Cameras/CameraGrabPasses.h"

#include "Graphics/Cameras/Camera.h"
#include "Graphics/Cameras/RenderManager.h"
#include "Graphics/Device/GfxDevice.h"
#include "Graphics/Shaders/FastPropertyName.h"
#include "Graphics/Shaders/TexEnv.h"
#include "Graphics/Textures/RenderBufferManager.h"
#include "Graphics/Textures/RenderTexture.h"
#include "Objects/PPtr.h"

namespace
{
CameraGrabPasses s_Service;

constexpr int kBilinearFilter = 1;

RenderTexture* Lookup(InstanceID texture)
{
    return texture != kNoInstanceID ? PPtr<RenderTexture>(texture).Get() : nullptr;
}

void GiveBack(RenderBufferManager& pool, InstanceID texture)
{
    // An ID that is unset or no longer resolves is skipped, so callers needn't check it first.
    if (RenderTexture* found = Lookup(texture))
        pool.ReleaseTempBuffer(found);
}

// Clip space to texture space: x, y and z from -1..1 to 0..1.
Matrix4x4f ScaleBias()
{
    Matrix4x4f matrix = Matrix4x4f::kIdentity;
    matrix.SetScale({0.5f, 0.5f, 0.5f});
    matrix.SetPosition({0.5f, 0.5f, 0.5f});
    return matrix;
}
} // namespace

void CameraGrabPasses::Grab(const Fenwright::Pass& pass)
{
    // A grab reads what was drawn so far, which a record of the draws cannot hold; and a named grab made while
    // recording would be taken for the frame's.
    if (IsGfxDevice() && GetGfxDevice().IsRecording())
    {
        GetGfxDevice().RefuseRecord();
        return;
    }
    Camera* camera = GetRenderManager().GetCurrentCamera();
    RenderBufferManager* pool = GetRenderBufferManager();
    if (camera == nullptr || pool == nullptr || !IsGfxDevice())
        return;
    GfxDevice& device = GetGfxDevice();

    int width = 0;
    int height = 0;
    if (RenderTexture* active = RenderTexture::GetActive())
    {
        width = active->GetDataWidth();
        height = active->GetDataHeight();
    }
    else
    {
        const RectInt pixels = RoundRectToInt(camera->GetPixelRect());
        width = pixels.width;
        height = pixels.height;
    }

    const std::int32_t name = pass.GetGrabTextureName();
    RenderTexture* texture = nullptr;
    if (name != -1)
    {
        for (const auto& [grabbed, id] : m_Named)
        {
            // If a stored ID no longer resolves, the texture stays null and a new pair is appended
            // below. The loop runs to the end so that the newest pair for a name decides.
            if (grabbed == name)
                texture = Lookup(id);
        }
    }
    else if (m_Unnamed != kNoInstanceID)
    {
        GiveBack(*pool, m_Unnamed);
        // Cleared at once: if no new texture can be had below, the old ID would otherwise remain
        // and be given back a second time.
        m_Unnamed = kNoInstanceID;
    }

    if (texture == nullptr)
    {
        // An HDR camera gets an HDR copy, so that its colours aren't cut to the default format's
        // range.
        const int format = camera->GetHDR() ? kRTFormatDefaultHDR : kRTFormatDefault;
        texture = pool->GetTempBuffer(width, height, kDepthFormatNone, format, 0, kReadWriteDefault, 1);
        if (texture == nullptr)
            return;
        if (name != -1)
            m_Named.emplace_back(name, texture->GetInstanceID());
        else
            m_Unnamed = texture->GetInstanceID();
        // The camera's viewport of the target, as drawn so far.
        const GfxViewport viewport = device.GetViewport();
        RenderTexture::GrabPixels(*texture, viewport.x, viewport.y, viewport.width, viewport.height);
    }

    // From here on the steps also run for a named grab that is reused, so the binding and matrix
    // follow the camera that is current now.
    texture->SetFilterMode(kBilinearFilter);
    static const Fenwright::KeptPropertyName s_DefaultName("_GrabTexture");
    Fenwright::TexEnv& texEnv = RenderTexture::SetGlobalProperty(*texture, name != -1 ? name : s_DefaultName.Get());
    // The bias is multiplied by w, so it comes out right after the divide: clip x = 0 with w = 2
    // gives 0 * 0.5 + 2 * 0.5 = 1, and 1 / 2 = 0.5, the middle of the texture.
    const Matrix4x4f toTexture = ScaleBias() * camera->GetProjectionMatrix();
    std::array<float, 16> values{};
    for (int index = 0; index < Matrix4x4f::kElementCount; ++index)
        values[static_cast<std::size_t>(index)] = toTexture[index];
    texEnv.SetMatrix(values);
    texEnv.SetTexGen(kTexGenEyeLinear);
}

void CameraGrabPasses::ReleaseGrabTextures()
{
    // The textures go back before the list is emptied, so that none stays taken for ever.
    if (RenderBufferManager* pool = GetRenderBufferManager())
    {
        for (const auto& entry : m_Named)
            GiveBack(*pool, entry.second);
        GiveBack(*pool, m_Unnamed);
    }
    // The IDs are forgotten even when there is no pool to take the textures.
    m_Named.clear();
    m_Unnamed = kNoInstanceID;
}

void CameraGrabPasses::Install()
{
    // A service that is already set stays in place, so calling this twice does no harm.
    if (Fenwright::GetGrabPassService() == nullptr)
        Fenwright::SetGrabPassService(&s_Service);
}

void CameraGrabPasses::Uninstall()
{
    // Another service is left alone; this one gives its textures back before it is unset.
    if (Fenwright::GetGrabPassService() == &s_Service)
    {
        s_Service.ReleaseGrabTextures();
        Fenwright::SetGrabPassService(nullptr);
    }
}
