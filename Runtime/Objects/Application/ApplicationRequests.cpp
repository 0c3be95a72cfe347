/*
 * Holds each request until it is taken, and refuses screenshot names that lead out of the
 * documents folder. A newer request replaces one not yet taken, and taking a request empties its
 * slot, so it is handed out once.
 */
#include "Objects/Application/ApplicationRequests.h"

#include "Core/Files/PathName.h"
#include "Core/Files/SystemFolders.h"
#include "Core/Log/Log.h"
#include "Objects/Settings/PlayerSettings.h"

#include <algorithm>
#include <utility>

namespace
{
bool LeavesItsFolder(const std::string& fileName)
{
    if (fileName.empty() || fileName.front() == '/')
        return true;
    std::size_t start = 0;
    // Compares the parts between slashes: "a/../b" is refused at its second part, while "a..b"
    // passes as one ordinary name. For the last part, min turns npos into the length.
    while (start <= fileName.size())
    {
        const std::size_t end = std::min(fileName.find('/', start), fileName.size());
        if (fileName.compare(start, end - start, "..") == 0)
            return true;
        start = end + 1;
    }
    return false;
}
} // namespace

void ApplicationRequests::SetRunInBackground(bool run)
{
    // The handler replaces the direct change to the settings; with neither handler nor settings
    // the call does nothing.
    if (m_RunInBackgroundHandler != nullptr)
        m_RunInBackgroundHandler(run);
    else if (PlayerSettings* settings = GetPlayerSettings())
        settings->SetRunInBackground(run);
}

bool ApplicationRequests::RequestScreenshot(const std::string& fileName, int sizeFactor)
{
    if (LeavesItsFolder(fileName))
    {
        LogError("A screenshot's file name must stay inside the documents folder: " + fileName);
        return false;
    }
    // The factor is clamped, not refused: 20 becomes 16 and -1 becomes 0.
    m_Screenshot = ScreenshotRequest{AppendPathName(GetDocumentsDirectory(), fileName),
                                     std::clamp(sizeFactor, 0, kMaximumScreenshotFactor)};
    return true;
}

std::optional<ScreenshotRequest> ApplicationRequests::TakeScreenshotRequest()
{
    return std::exchange(m_Screenshot, std::nullopt);
}

std::optional<std::string> ApplicationRequests::TakeURLToOpen()
{
    return std::exchange(m_URLToOpen, std::nullopt);
}

ApplicationRequests& GetApplicationRequests()
{
    static ApplicationRequests requests;
    return requests;
}
