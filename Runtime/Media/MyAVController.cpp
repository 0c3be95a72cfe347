/*
 * Runs a capture session on one camera and passes its frames on by the route chosen in
 * `InitTexture`. With a buffer, `CaptureOutput` copies each frame into it; with textures, it only
 * holds the frame, and a later `UpdateTexture` turns it into a texture on the thread of the GL
 * context. `InitCapture` comes first, since it forgets the earlier route and makes the session
 * that `Start` runs.
 */
#include "Media/MyAVController.h"

#include "Graphics/Textures/Texture.h"
#include "Graphics/Textures/TextureFormat.h"

#include <bit>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace
{
constexpr const char* kCameraQueue = "cameraQueue";
constexpr int kReadableOnOwnQueue = 1;
// The texture the frames are laid out for: four bytes a pixel.
constexpr TextureFormat kFrameTextureFormat = kTexFormatARGB32;
} // namespace

MyAVController::~MyAVController()
{
    // The session's callback calls into this object, so the session goes before the textures are
    // released.
    Stop();
    ReleaseVideoSampling(m_VideoSampling);
}

// Compares widths only, and only among presets the session takes: for 1000 it picks 1280, 280
// away, or 640 if the session refuses that. On a tie the earlier row stays, so 560 gives 480
// rather than 640. `preset` is left untouched on false.
bool MyAVController::ChoosePreset(const CaptureSession& session, int width, CapturePreset& preset)
{
    const PresetRow* best = nullptr;
    for (const PresetRow& row : kPresets)
    {
        const bool isCandidate = best == nullptr || std::abs(row.width - width) < std::abs(best->width - width);
        if (isCandidate && session.CanSetSessionPreset(row.preset))
            best = &row;
    }
    if (best == nullptr)
        return false;
    preset = best->preset;
    return true;
}

void MyAVController::InitCapture(int deviceIndex, int width, int /*height*/, int fps, int readable)
{
    {
        // Back to the state before `InitTexture`: `NeedInitTexture` answers true again, and a
        // buffer given earlier is no longer written to.
        std::lock_guard<std::mutex> lock(m_Lock);
        m_ImageBuffer = nullptr;
        m_ImageBufferSize = 0;
        m_Width = 0;
        m_Height = 0;
        ReleaseVideoSampling(m_VideoSampling);
        m_HasTextures = false;
        m_CVImageBuffer.reset();
    }
    const std::vector<CaptureDevice>& devices = GetCaptureDevices();
    if (deviceIndex < 0 || static_cast<std::size_t>(deviceIndex) >= devices.size())
        return;
    const CaptureDevice& device = devices[static_cast<std::size_t>(deviceIndex)];
    m_IsFrontFacing = device.position == CaptureDevice::kFront;
    auto session = std::make_unique<CaptureSession>(device);
    session->SetOutput([this](const std::shared_ptr<PixelBuffer>& frame) { CaptureOutput(frame); }, fps,
                       readable == kReadableOnOwnQueue ? kCameraQueue : "");
    CapturePreset preset{};
    // When no preset is taken, the session keeps the one it was made with.
    if (ChoosePreset(*session, width, preset))
        session->SetSessionPreset(preset);
    m_CaptureSession = std::move(session);
}

bool MyAVController::NeedInitTexture() const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return !m_HasTextures && m_ImageBuffer == nullptr;
}

void MyAVController::InitTexture(std::uint8_t* pixelBuffer, std::size_t bufferSize)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    if (pixelBuffer != nullptr)
    {
        // The buffer remains the caller's and is not freed here. It has to stay valid while frames
        // can arrive, as the callback writes straight into it.
        m_ImageBuffer = pixelBuffer;
        m_ImageBufferSize = bufferSize;
        ReleaseVideoSampling(m_VideoSampling);
        m_HasTextures = false;
        return;
    }
    ReleaseVideoSampling(m_VideoSampling);
    InitVideoSampling(m_VideoSampling);
    // Either a cache or a name in `glTex[1]` will do. With neither, frames are not held and
    // `UpdateTexture` returns early.
    m_HasTextures = m_VideoSampling.cvTextureCache != nullptr || m_VideoSampling.glTex[1] != 0;
}

void MyAVController::CaptureOutput(const std::shared_ptr<PixelBuffer>& frame)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_CVImageBuffer.reset();
    // The frame is shared, not copied, and held until the next one replaces it; on the buffer
    // route alone there is no need to keep it.
    if (m_HasTextures)
        m_CVImageBuffer = frame;
    m_Width = frame->width;
    m_Height = frame->height;
    if (m_ImageBuffer != nullptr && frame->width > 0 && frame->height > 0)
    {
        const bool isPowerOfTwo = std::has_single_bit(static_cast<unsigned>(frame->width));
        // Without support for such sizes, a width that is no power of two is laid out one pixel
        // wider: for 480, rows start 481 x 4 = 1924 bytes apart while 1920 are copied.
        const int layoutWidth = !isPowerOfTwo && !IsNPOTTextureSupported(false) ? frame->width + 1 : frame->width;
        const auto targetRowBytes = static_cast<std::size_t>(GetRowBytes(layoutWidth, kFrameTextureFormat));
        const std::size_t rowBytes = static_cast<std::size_t>(frame->width) * 4;
        for (int row = 0; row < frame->height; ++row)
        {
            const std::size_t offset = static_cast<std::size_t>(row) * targetRowBytes;
            // Offsets only grow, so no later row would fit either. As the bottom row goes first, a
            // short buffer loses the top of the picture.
            if (offset + rowBytes > m_ImageBufferSize)
                break;
            // With a height of 360, row 0 takes source row 359 and row 359 takes source row 0. The
            // source is stepped by its own `bytesPerRow`, which may be more than the pixels need.
            const std::size_t sourceRow = static_cast<std::size_t>(frame->height - 1 - row);
            std::memcpy(m_ImageBuffer + offset, frame->bytes.data() + sourceRow * frame->bytesPerRow, rowBytes);
        }
    }
    m_IsUpdated = true;
}

void MyAVController::UpdateTexture(TextureID textureID)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    if (!m_HasTextures || m_CVImageBuffer == nullptr)
        return;
    // Through the cache where there is one, else uploaded into the texture not drawn last.
    const unsigned name = UploadVideoSample(m_VideoSampling, *m_CVImageBuffer, m_Width, m_Height);
    if (name == 0)
        return;
    GfxDevice& device = GetGfxDevice();
    // The ID is mapped before the two calls that use it, and again on each update, since the name
    // can change from frame to frame.
    device.RegisterNativeTexture(textureID, name);
    device.SetTexture(kShaderFragment, 0, 0, textureID, Fenwright::kTexDim2D, std::numeric_limits<float>::infinity());
    device.SetTextureParams(textureID, Fenwright::kTexDim2D, kTexFilterBilinear, kTexWrapClamp, 1, false, 0);
}

void MyAVController::Start()
{
    if (m_CaptureSession)
        m_CaptureSession->StartRunning();
}

void MyAVController::Pause()
{
    if (m_CaptureSession)
        m_CaptureSession->StopRunning();
}

// Destroys the session, so `Start` does nothing until the next `InitCapture`; after `Pause` it can
// run the same session again.
void MyAVController::Stop()
{
    if (m_CaptureSession)
        m_CaptureSession->StopRunning();
    m_CaptureSession.reset();
}

// The size of the last frame, not the one asked for; 0 from `InitCapture` until a frame arrives.
int MyAVController::GetWidth() const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Width;
}

int MyAVController::GetHeight() const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Height;
}

bool MyAVController::IsUpdated() const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_IsUpdated;
}
