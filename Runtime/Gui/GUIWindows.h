// The native half of immediate-mode windows. A script declares a window once per pass; the declaration records the
// window's function, skin, frame style, title, rectangle and the GUI colours and matrix in force, in a list that
// lives in the GUI state from frame to frame. The GUI manager then routes input events to the one window that should
// get them (the modal window, the focused one, or the front-most under the mouse), gives the layout event to every
// window and paints them back to front. Windows keep their own depth order and can be focused, reordered, dragged
// and moved. The managed objects are held through GC handles only for the event that declared them. Main thread.
#pragma once

#include "Core/Math/ColorRGBA.h"
#include "Core/Math/Matrix4x4f.h"
#include "Core/Math/Rectf.h"
#include "Gui/BehaviourGUIState.h"
#include "Gui/GUIContent.h"
#include "Scripting/ScriptingTypes.h"

#include <cstdint>
#include <memory>
#include <vector>

struct GUIState;

struct GUIWindow
{
    GUIWindow();
    ~GUIWindow();
    GUIWindow(const GUIWindow&) = delete;
    GUIWindow& operator=(const GUIWindow&) = delete;

    // Frees the three GC handles; the window is skipped until its next declaration.
    void ReleaseScriptingHandles();
    void CallWindowFunction(GUIState& state);

    std::int32_t id = 0;
    BehaviourGUIState guiState;
    Rectf position;
    // Smaller is further in front; after a sort, the index in the list.
    std::int32_t depth = -1;
    GUIContent title;
    bool used = false;
    bool moved = false;
    bool forceRect = false;
    std::uint32_t function = 0;
    std::uint32_t skin = 0;
    std::uint32_t style = 0;
    ColorRGBAf color{1.0f, 1.0f, 1.0f, 1.0f};
    ColorRGBAf backgroundColor{1.0f, 1.0f, 1.0f, 1.0f};
    ColorRGBAf contentColor{1.0f, 1.0f, 1.0f, 1.0f};
    Matrix4x4f matrix = Matrix4x4f::kIdentity;
    bool enabled = true;
};

class GUIWindowState
{
public:
    GUIWindowState() = default;
    ~GUIWindowState() = default;
    GUIWindowState(const GUIWindowState&) = delete;
    GUIWindowState& operator=(const GUIWindowState&) = delete;

    GUIWindow* FindWindow(std::int32_t id) const;
    void SortWindows();
    void ReleaseScriptingHandles();

    // Front to back after each sort.
    std::vector<std::unique_ptr<GUIWindow>> windows;
    std::int32_t focusedWindow = -1;
    bool layersChanged = false;
    GUIWindow* currentWindow = nullptr;
    std::unique_ptr<GUIWindow> modalWindow;
};

struct WindowDeclaration
{
    std::int32_t id = 0;
    Rectf clientRect;
    MonoObject* function = nullptr;
    const GUIContent* title = nullptr;
    MonoObject* style = nullptr;
    MonoObject* skin = nullptr;
    bool forceRect = false;
    bool isModal = false;
};

// The rectangle the script must keep.
Rectf DoWindow(GUIState& state, const WindowDeclaration& declaration);
void DragWindow(GUIState& state, const Rectf& dragRect);
void BeginWindows(GUIState& state, bool setupClipping, bool ignoreModalWindow);
void EndWindows(GUIState& state, bool ignoreModalWindow);
void RepaintModalWindow(GUIState& state);
GUIWindow* GetFocusedWindow(const GUIState& state);
void MoveWindow(GUIState& state, std::int32_t id, const Rectf& rect);
// All zero when there is no such window.
Rectf GetWindowRect(const GUIState& state, std::int32_t id);
void BringWindowToFront(GUIState& state, std::int32_t id);
void BringWindowToBack(GUIState& state, std::int32_t id);
// -1 unfocuses; ignored while another window is modal.
void FocusWindow(GUIState& state, std::int32_t id);
bool HasModalWindow(const GUIState& state);

// The native style behind a managed GUIStyle, or null.
class GUIStyle;
GUIStyle* GetNativeStyle(MonoObject* managedStyle);
