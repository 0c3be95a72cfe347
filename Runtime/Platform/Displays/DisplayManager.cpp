/*
 * Keeps one process-wide manager that owns a connection per screen, with the main screen at index
 * 0. Screen events add, replace or erase connections and then publish the new handle list. The
 * display queries that go through FindReadyDisplay build a missing view and surface on the way.
 * Three flags beside the manager hold the application's state: two of them gate
 * PresentMainDisplay, and Destroy resets them along with the manager.
 */
#include "Platform/Displays/DisplayManager.h"

#include "Core/Log/Console.h"
#include "Platform/ScreenManager.h"

#include <SDL2/SDL.h>

#include <algorithm>

namespace
{
// Both the rate taken for a target that is not positive and the number that is divided to get the
// interval.
constexpr int kRefreshRate = 60;

std::unique_ptr<DisplayManager> s_Instance;
bool s_IsGraphicsUp = false;
bool s_IsPresentSuppressed = false;
bool s_IsApplicationInactive = false;
} // namespace

DisplayManager::DisplayManager(const PlatformScreen& mainScreen, const DisplayWindowOptions& options)
    : m_WindowOptions(options)
{
    m_Connections.push_back(std::make_unique<DisplayConnection>(mainScreen, true));
    // The connection is held by pointer, so this address stays valid when m_Connections grows and
    // moves its elements.
    SetMainSurface(&m_Connections.front()->GetSurface());
}

void DisplayManager::Initialize(const PlatformScreen& mainScreen, const DisplayWindowOptions& options)
{
    // A second call keeps the first manager with its screen and options; the new arguments are
    // dropped.
    if (s_Instance != nullptr)
    {
        PrintConsole("[DisplayManager Initialize] called after creating handler\n");
        return;
    }
    s_Instance.reset(new DisplayManager(mainScreen, options));
}

DisplayManager* DisplayManager::Instance()
{
    return s_Instance.get();
}

void DisplayManager::Destroy()
{
    if (s_Instance == nullptr)
        return;
    // Second screens share the main context's objects: they go first.
    while (s_Instance->m_Connections.size() > 1)
        s_Instance->m_Connections.pop_back();
    // The main surface lives inside the front connection, so it is withdrawn before the manager
    // frees it.
    SetMainSurface(nullptr);
    s_Instance.reset();
    // The flags live outside the manager; without these resets a manager made later would start
    // with the old state.
    s_IsGraphicsUp = false;
    s_IsPresentSuppressed = false;
    s_IsApplicationInactive = false;
}

// A known handle keeps its place in the list and its main flag, but pointers and references to the
// old connection end here. An unknown handle is appended as a second screen.
DisplayConnection& DisplayManager::RegisterScreen(const PlatformScreen& screen)
{
    for (auto& connection : m_Connections)
    {
        if (connection->GetHandle() == screen.handle)
        {
            const bool isMain = connection->IsMain();
            // Assignment alone would build the new connection while the old one still exists; the
            // reset destroys the old one first.
            connection.reset();
            connection = std::make_unique<DisplayConnection>(screen, isMain);
            return *connection;
        }
    }
    return *m_Connections.emplace_back(std::make_unique<DisplayConnection>(screen, false));
}

DisplayConnection* DisplayManager::GetDisplay(std::uintptr_t handle)
{
    for (auto& connection : m_Connections)
    {
        if (connection->GetHandle() == handle)
            return connection.get();
    }
    return nullptr;
}

std::vector<std::uintptr_t> DisplayManager::GetDisplayHandles() const
{
    std::vector<std::uintptr_t> handles;
    for (const auto& connection : m_Connections)
        handles.push_back(connection->GetHandle());
    return handles;
}

void DisplayManager::PresentAll()
{
    // This path does not test the inactive and suppressed flags itself; PresentMainDisplay does.
    for (auto& connection : m_Connections)
        connection->Present(GetMainDisplay());
}

void DisplayManager::PresentAllButMain()
{
    // Index 0 is the main screen, so with a single connection the loop does not run.
    for (std::size_t index = 1; index < m_Connections.size(); ++index)
        m_Connections[index]->Present(GetMainDisplay());
}

void DisplayManager::ScreenDidConnect(const PlatformScreen& screen)
{
    RegisterScreen(screen);
    UpdateDisplayListInVelto();
}

void DisplayManager::ScreenDidDisconnect(std::uintptr_t handle)
{
    const auto found = std::find_if(m_Connections.begin(), m_Connections.end(),
                                    [&](const auto& connection) { return connection->GetHandle() == handle; });
    // The device's own screen cannot go; a screen never connected has nothing to release.
    if (found == m_Connections.end() || (*found)->IsMain())
        return;
    // A screen whose surface was never built skips both the wait and the disconnect listener.
    if ((*found)->GetSurface().systemFB != 0)
    {
        {
            // The wait runs in the screen's own context. The inner block ends the scope before the
            // listener is called.
            ContextScope scope((*found)->GetSurface().layer, (*found)->GetSurface().context);
            glFinish();
        }
        if (m_DisconnectListener)
            m_DisconnectListener(**found);
    }
    m_Connections.erase(found);
    // Published after the erase, so the list no longer holds this handle.
    UpdateDisplayListInVelto();
}

void DisplayManager::UpdateDisplayListInVelto()
{
    if (!m_DisplayListListener)
        return;
    // The listener gets a span over this local vector, so it must copy what it keeps past the
    // call.
    const std::vector<std::uintptr_t> handles = GetDisplayHandles();
    m_DisplayListListener(handles);
}

void DisplayManager::SetDisplayBufferSettings(bool use32bitColor, bool use24bitDepth)
{
    // EnsureDisplayReady reads these when it builds a surface; a surface already built is left as
    // it is.
    m_Use32bitColor = use32bitColor;
    m_Use24bitDepth = use24bitDepth;
}

void SetGraphicsUp(bool isUp)
{
    s_IsGraphicsUp = isUp;
}

bool IsGraphicsUp()
{
    return s_IsGraphicsUp;
}

void SetPresentSuppressed(bool isSuppressed)
{
    s_IsPresentSuppressed = isSuppressed;
}

void SetApplicationInactive(bool isInactive)
{
    s_IsApplicationInactive = isInactive;
}

bool IsApplicationInactive()
{
    return s_IsApplicationInactive;
}

void PresentMainDisplay()
{
    DisplayManager* manager = DisplayManager::Instance();
    if (manager == nullptr || s_IsApplicationInactive || s_IsPresentSuppressed)
        return;
    DisplayConnection& main = manager->GetMainDisplay();
    main.Present(main);
}

void EnsureDisplayReady(DisplayConnection& display)
{
    // The manager must exist by now; FindReadyDisplay ensures it by finding the display through
    // it.
    DisplayManager& manager = *DisplayManager::Instance();
    if (!display.HasView())
    {
        if (std::string error = display.CreateView(manager.GetWindowOptions()); !error.empty())
        {
            // A failure is only printed: FindReadyDisplay still hands the display on, without a
            // newly built surface.
            PrintConsole("A display cannot be opened: %s\n", error.c_str());
            return;
        }
    }
    // systemFB is nonzero once the surface is built, so repeated queries stop here and leave the
    // current context alone.
    if (display.GetSurface().systemFB != 0)
        return;
    display.RecreateSurface(manager.Use32BitDisplayBuffer(), manager.Use24BitDepthBuffer());
    VeltoRenderingSurface& main = manager.GetMainDisplay().GetSurface();
    if (main.context != nullptr)
    {
        SDL_GL_MakeCurrent(main.layer, main.context);
        BindMainTargetFramebuffer(main);
    }
}

bool IsDisplayAvailable(std::uintptr_t handle)
{
    DisplayManager* manager = DisplayManager::Instance();
    return manager != nullptr && manager->IsDisplayAvailable(handle);
}

namespace
{
// Looking a display up also opens it: the first size or buffer query can create the window and the
// surface. Null means no manager or no such handle, not a failed opening.
DisplayConnection* FindReadyDisplay(std::uintptr_t handle)
{
    DisplayManager* manager = DisplayManager::Instance();
    DisplayConnection* display = manager != nullptr ? manager->GetDisplay(handle) : nullptr;
    if (display != nullptr)
        EnsureDisplayReady(*display);
    return display;
}
} // namespace

DisplaySize GetDisplaySize(std::uintptr_t handle)
{
    const DisplayConnection* display = FindReadyDisplay(handle);
    if (display == nullptr)
        return {};
    return {static_cast<int>(display->GetSurface().systemW), static_cast<int>(display->GetSurface().systemH)};
}

void GetDisplayRenderingBuffers(std::uintptr_t handle, void** colorBuffer, void** depthBuffer)
{
    const DisplayConnection* display = FindReadyDisplay(handle);
    // Either pointer may be null when the caller wants only one buffer. An unknown handle writes
    // null rather than leaving the caller's old value.
    if (colorBuffer != nullptr)
        *colorBuffer = display != nullptr ? display->GetSurface().veltoColorBuffer : nullptr;
    if (depthBuffer != nullptr)
        *depthBuffer = display != nullptr ? display->GetSurface().veltoDepthBuffer : nullptr;
}

void SetDisplayRenderingResolution(std::uintptr_t handle, int width, int height)
{
    DisplayConnection* display = FindReadyDisplay(handle);
    if (display == nullptr)
        return;
    if (display->IsMain())
        RequestRenderingResolution(width, height);
    else
        display->RequestRenderingResolution(width, height);
}

VeltoRenderingSurface* GetMainDisplaySurface()
{
    DisplayManager* manager = DisplayManager::Instance();
    return manager != nullptr ? &manager->GetMainDisplay().GetSurface() : nullptr;
}

int GetDisplayLinkFrameInterval(int framesPerSecond)
{
    // 30 gives 60 / 30 = 2 and 45 gives 60 / 45 = 1; 120 gives 0, raised to 1; 0 is taken as 60
    // and gives 1.
    const int rate = framesPerSecond <= 0 ? kRefreshRate : framesPerSecond;
    return std::max(1, kRefreshRate / rate);
}
