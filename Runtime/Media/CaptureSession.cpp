#include "Media/CaptureSession.h"

#include "Media/MovieReader.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <deque>

#include <pthread.h>

namespace
{
std::vector<CaptureDevice> s_Devices;

struct MainQueueFrame
{
    CaptureFrameHandler handler;
    std::shared_ptr<PixelBuffer> frame;
    std::shared_ptr<std::atomic<int>> pending;
    // Its place in the order of queuing, so that a delivery hands over only what was queued before it began.
    std::uint64_t serial = 0;
};
std::mutex s_MainQueueMutex;
std::deque<MainQueueFrame> s_MainQueue;
std::uint64_t s_LastQueuedSerial = 0;

// Cameras pad their rows to a multiple of this many bytes.
constexpr int kCameraRowAlignment = 64;

std::shared_ptr<PixelBuffer> PadRows(const PixelBuffer& tight)
{
    auto padded = std::make_shared<PixelBuffer>();
    padded->width = tight.width;
    padded->height = tight.height;
    padded->bytesPerRow = (tight.width * 4 + kCameraRowAlignment - 1) / kCameraRowAlignment * kCameraRowAlignment;
    padded->bytes.assign(static_cast<std::size_t>(padded->bytesPerRow) * static_cast<std::size_t>(tight.height), 0);
    for (int y = 0; y < tight.height; ++y)
        std::memcpy(padded->bytes.data() + static_cast<std::size_t>(y) * padded->bytesPerRow,
                    tight.bytes.data() + static_cast<std::size_t>(y) * tight.bytesPerRow,
                    static_cast<std::size_t>(tight.width) * 4);
    return padded;
}
} // namespace

void SetCaptureDevices(std::vector<CaptureDevice> devices)
{
    s_Devices = std::move(devices);
}

const std::vector<CaptureDevice>& GetCaptureDevices()
{
    return s_Devices;
}

CaptureSession::~CaptureSession()
{
    StopRunning();
}

void CaptureSession::SetOutput(CaptureFrameHandler handler, int fps, std::string queueName)
{
    m_Handler = std::move(handler);
    m_Fps = std::max(fps, 1);
    m_QueueName = std::move(queueName);
}

bool CaptureSession::CanSetSessionPreset(CapturePreset preset) const
{
    const std::vector<CapturePreset>& presets = m_Device.supportedPresets;
    return presets.empty() || std::find(presets.begin(), presets.end(), preset) != presets.end();
}

void CaptureSession::StartRunning()
{
    if (m_Thread.IsRunning() || !m_Handler)
        return;
    m_Thread.WaitForExit(false);
    m_Thread.Run(ReadFrames, this);
}

void CaptureSession::StopRunning()
{
    // Joined also when it has ended by itself, as it does when the camera's movie cannot be opened.
    m_Thread.WaitForExit(true);
    // Frames still on the main queue would reach an output that may be gone.
    std::lock_guard<std::mutex> lock(s_MainQueueMutex);
    std::erase_if(s_MainQueue, [this](const MainQueueFrame& item) { return item.pending == m_PendingOnMain; });
    m_PendingOnMain->store(0);
}

int CaptureSession::ReadFrames(void* userData)
{
    auto& session = *static_cast<CaptureSession*>(userData);
    if (!session.m_QueueName.empty())
        pthread_setname_np(pthread_self(), session.m_QueueName.substr(0, 15).c_str());
    MovieReader reader;
    if (!reader.Open(session.m_Device.moviePath))
        return 1;
    const double interval = 1.0 / session.m_Fps;
    while (!session.m_Thread.IsQuitSignaled())
    {
        std::optional<MovieFrame> frame = reader.ReadFrame();
        if (!frame)
        {
            // The camera's movie runs in a loop.
            if (!reader.Open(session.m_Device.moviePath))
                return 1;
            continue;
        }
        std::shared_ptr<PixelBuffer> padded = PadRows(*frame->pixels);
        if (session.m_QueueName.empty())
        {
            // A frame that finds the last one still waiting is late, and goes.
            if (session.m_PendingOnMain->load() == 0)
            {
                session.m_PendingOnMain->fetch_add(1);
                std::lock_guard<std::mutex> lock(s_MainQueueMutex);
                s_MainQueue.push_back(
                    {session.m_Handler, std::move(padded), session.m_PendingOnMain, ++s_LastQueuedSerial});
            }
        }
        else
        {
            session.m_Handler(padded);
        }
        Thread::Sleep(interval);
    }
    return 0;
}

std::size_t CaptureSession::CountMainQueueFrames()
{
    std::lock_guard<std::mutex> lock(s_MainQueueMutex);
    return s_MainQueue.size();
}

void CaptureSession::DeliverMainQueueFrames()
{
    // One frame at a time, each taken off the queue just before its handler runs: a handler may stop another
    // session, whose frames StopRunning then takes off the queue before they reach an output that may be gone.
    // Only frames queued before the delivery began are handed over: a session whose frame was just handed over
    // may queue its next one meanwhile, and that one waits for the next delivery.
    std::uint64_t last = 0;
    {
        std::lock_guard<std::mutex> lock(s_MainQueueMutex);
        last = s_LastQueuedSerial;
    }
    for (;;)
    {
        MainQueueFrame item;
        {
            std::lock_guard<std::mutex> lock(s_MainQueueMutex);
            if (s_MainQueue.empty() || s_MainQueue.front().serial > last)
                return;
            item = std::move(s_MainQueue.front());
            s_MainQueue.pop_front();
        }
        item.handler(item.frame);
        item.pending->fetch_sub(1);
    }
}
