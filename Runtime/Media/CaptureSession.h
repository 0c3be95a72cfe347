// The device's cameras and a capture session over one of them. On this device a camera is a movie file: a running
// session reads its frames in a loop at the frame rate asked for and hands each one, as a BGRA pixel buffer with
// rows padded as a camera pads them, to its output. The output's frames arrive either on a serial queue of their own
// (a thread named after it) or on the main queue, which the main thread drains with `DeliverMainQueueFrames`.
// Late frames are dropped: a frame is read only once the previous one was handed over.
#pragma once

#include "Core/Threads/Thread.h"
#include "Platform/Displays/VideoTextures.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

enum class CapturePreset
{
    Low,
    Medium,
    Size640x480,
    Size1280x720,
};

struct CaptureDevice
{
    // As the device numbers positions: 1 faces away from the user, 2 faces the user.
    static constexpr int kBack = 1;
    static constexpr int kFront = 2;

    std::string name;
    // The movie file whose frames the camera sees.
    std::string moviePath;
    int position = kBack;
    // The presets a session on this camera takes; empty takes them all.
    std::vector<CapturePreset> supportedPresets;
};

// The cameras, in the order the device lists them.
void SetCaptureDevices(std::vector<CaptureDevice> devices);
const std::vector<CaptureDevice>& GetCaptureDevices();

using CaptureFrameHandler = std::function<void(const std::shared_ptr<PixelBuffer>& frame)>;

class CaptureSession
{
public:
    explicit CaptureSession(CaptureDevice device) : m_Device(std::move(device)) {}
    ~CaptureSession();
    CaptureSession(const CaptureSession&) = delete;
    CaptureSession& operator=(const CaptureSession&) = delete;

    // The output: frames at most `fps` a second, on a serial queue named `queueName`, or on the main queue when the
    // name is empty. Set while the session is not running: its thread reads them.
    void SetOutput(CaptureFrameHandler handler, int fps, std::string queueName);
    bool CanSetSessionPreset(CapturePreset preset) const;
    void SetSessionPreset(CapturePreset preset) { m_Preset = preset; }
    CapturePreset GetSessionPreset() const { return m_Preset; }

    void StartRunning();
    void StopRunning();
    bool IsRunning() const { return m_Thread.IsRunning(); }

    // Hands the frames that wait on the main queue to their outputs. Main thread only. A handler may stop any session:
    // no frame of a stopped session reaches its output.
    static void DeliverMainQueueFrames();
    // How many frames wait on the main queue for that. Any thread.
    static std::size_t CountMainQueueFrames();

private:
    static int ReadFrames(void* session);

    CaptureDevice m_Device;
    CaptureFrameHandler m_Handler;
    int m_Fps = 30;
    std::string m_QueueName;
    CapturePreset m_Preset = CapturePreset::Medium;
    Thread m_Thread;
    // Frames on the main queue not handed over yet; the reader waits for this to go back to zero.
    std::shared_ptr<std::atomic<int>> m_PendingOnMain = std::make_shared<std::atomic<int>>(0);
};
