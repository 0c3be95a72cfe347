// Captures frames from one of the device's cameras and hands them to the engine: as a GL texture made from the
// frame, or as pixels copied into a buffer the engine supplies. A texture comes through the video texture cache
// where the device has one, else by uploading the frame into one of two textures used in turn, as a video does. The
// copy is bottom row first, each row the frame's width x 4 bytes, rows as far apart as a texture of the same width
// needs, and never past the size the engine states for its buffer. The frame hand-over is guarded by one lock: the
// frame callback holds it while it swaps the held frame and copies, `UpdateTexture` while it makes the texture.
#pragma once

#include "Graphics/Device/GfxDevice.h"
#include "Media/CaptureSession.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>

class MyAVController
{
public:
    struct PresetRow
    {
        int width;
        int height;
        CapturePreset preset;
    };
    static constexpr PresetRow kPresets[] = {
        {192, 144, CapturePreset::Low},
        {480, 360, CapturePreset::Medium},
        {640, 480, CapturePreset::Size640x480},
        {1280, 720, CapturePreset::Size1280x720},
    };

    ~MyAVController();

    // Makes no session when `deviceIndex` is outside the device list. `readable` 1 delivers frames on a queue of
    // their own; any other value on the main queue.
    void InitCapture(int deviceIndex, int width, int height, int fps, int readable);
    CaptureSession* GetCaptureSession() { return m_CaptureSession.get(); }

    bool NeedInitTexture() const;
    // With a buffer of `bufferSize` bytes frames are copied into it; without, frames become textures. The GL context
    // is current.
    void InitTexture(std::uint8_t* pixelBuffer, std::size_t bufferSize);
    // Makes a texture of the last frame and maps `textureID` to it; nothing before `InitTexture` without a buffer
    // or before the first frame. The GL context is current.
    void UpdateTexture(TextureID textureID);

    void Start();
    void Pause();
    void Stop();

    int GetWidth() const;
    int GetHeight() const;
    bool IsUpdated() const;
    bool IsFrontFacing() const { return m_IsFrontFacing; }

    // The frame callback of the capture output.
    void CaptureOutput(const std::shared_ptr<PixelBuffer>& frame);

    // The preset nearest the requested width that `session` takes; false when none is.
    static bool ChoosePreset(const CaptureSession& session, int width, CapturePreset& preset);

private:
    mutable std::mutex m_Lock;
    std::unique_ptr<CaptureSession> m_CaptureSession;
    std::uint8_t* m_ImageBuffer = nullptr;
    std::size_t m_ImageBufferSize = 0;
    // The texture cache and the cache texture of the last frame, or the two textures filled in turn.
    VideoSampling m_VideoSampling;
    bool m_HasTextures = false;
    std::shared_ptr<PixelBuffer> m_CVImageBuffer;
    int m_Width = 0;
    int m_Height = 0;
    bool m_IsUpdated = false;
    bool m_IsFrontFacing = false;
};
