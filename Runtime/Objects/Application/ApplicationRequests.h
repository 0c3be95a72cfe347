// What scripts ask of the running application that the player carries out between frames: a frame rate to keep, a
// screenshot to take and an address to open. The player reads them once a frame. Running in the background is
// carried out at once, through the handler that the player installs. Main thread only.
#pragma once

#include <optional>
#include <string>

struct ScreenshotRequest
{
    std::string path;
    // From 0 to 16: how many times larger than the screen.
    int sizeFactor = 0;
};

class ApplicationRequests
{
public:
    static constexpr int kMaximumScreenshotFactor = 16;

    // Below 1 the player keeps its own rate. The display's tick follows a new rate from its next tick on.
    int GetTargetFrameRate() const { return m_TargetFrameRate; }
    void SetTargetFrameRate(int rate) { m_TargetFrameRate = rate; }

    // The player's setting, and what follows from changing it. Without a handler only the setting changes.
    using RunInBackgroundHandler = void (*)(bool run);
    void SetRunInBackgroundHandler(RunInBackgroundHandler handler) { m_RunInBackgroundHandler = handler; }
    void SetRunInBackground(bool run);

    // The file is named below the application's documents folder; false, with the reason logged, for a name that
    // would leave it.
    bool RequestScreenshot(const std::string& fileName, int sizeFactor);
    std::optional<ScreenshotRequest> TakeScreenshotRequest();
    bool IsScreenshotPending() const { return m_Screenshot.has_value(); }

    void RequestOpenURL(std::string url) { m_URLToOpen = std::move(url); }
    std::optional<std::string> TakeURLToOpen();

private:
    int m_TargetFrameRate = -1;
    RunInBackgroundHandler m_RunInBackgroundHandler = nullptr;
    std::optional<ScreenshotRequest> m_Screenshot;
    std::optional<std::string> m_URLToOpen;
};

ApplicationRequests& GetApplicationRequests();
