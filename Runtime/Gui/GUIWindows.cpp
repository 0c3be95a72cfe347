/*
 * Keeps the list of GUI windows, sends each event to the right one and runs the window functions.
 * BeginWindows gives input to one target window, DoWindow records what the script declares, and
 * EndWindows lays out or repaints the windows; RepaintModalWindow then draws the modal one on top.
 * The list is ordered front to back, with the modal window held apart from it. Script objects are
 * held through handles that last from a declaration until the event is done, and a window whose
 * function handle is 0 is not called.
 */
#include "Gui/GUIWindows.h"

#include "Core/Log/Log.h"
#include "Gui/GUIEventFilters.h"
#include "Gui/GUIScriptCalls.h"
#include "Gui/GUIState.h"
#include "Gui/GUIStyle.h"
#include "Scripting/ScriptingNativePointer.h"
#include "Scripting/ScriptingWrapper.h"

#include <algorithm>

namespace
{
// Set by the mouse press in DragWindow and read by the drags after it. One pair is enough, since a
// single hot control owns the drag.
Vector2f s_DragOffset;
Vector2f s_DragSize;

// The left and top edges are inside, the right and bottom ones outside, so a point on the border
// of two adjoining windows belongs to one of them. A rectangle without width or height contains
// nothing.
bool Contains(const Rectf& rect, Vector2f point)
{
    return rect.x <= point.x && point.x < rect.x + rect.width && rect.y <= point.y && point.y < rect.y + rect.height;
}

// x' = m0 x + m4 y + m12, y' = m1 x + m5 y + m13.
Vector2f TransformAffine(const Matrix4x4f& m, Vector2f p)
{
    return {m[0] * p.x + m[4] * p.y + m[12], m[1] * p.x + m[5] * p.y + m[13]};
}

// Zero means no handle. Clearing it makes a second release do nothing, which matters because the
// destructor releases again.
void FreeHandle(std::uint32_t& handle)
{
    if (handle != 0)
        ScriptingGCHandleFree(handle);
    handle = 0;
}

GUIWindow* FindWindowUnderMouse(GUIWindowState& windows, GUIState& state)
{
    InputEvent& event = state.GetEvent();
    if (windows.modalWindow && Contains(windows.modalWindow->position, event.mousePosition))
        return windows.modalWindow.get();
    // The list runs front to back, so the first hit is the window the user sees there.
    for (const auto& window : windows.windows)
    {
        // Brings the mouse position into this window's coordinates before the test. The matrix of
        // the last window tried stays set when the search ends.
        state.clipState.SetMatrix(event, window->matrix);
        if (Contains(window->position, event.mousePosition))
            return window.get();
    }
    return nullptr;
}

// The GUI values that a window function runs with its own copies of. They are saved by value and
// are independent of the window list, so Restore works even if a window function has ended that
// list.
struct SavedGUIValues
{
    explicit SavedGUIValues(const GUIState& state)
        : matrix(state.clipState.GetMatrix()), color(state.color), backgroundColor(state.backgroundColor),
          contentColor(state.contentColor), enabled(state.enabled)
    {
    }

    void Restore(GUIState& state) const
    {
        state.clipState.SetMatrix(state.GetEvent(), matrix);
        state.color = color;
        state.backgroundColor = backgroundColor;
        state.contentColor = contentColor;
        state.enabled = enabled;
    }

    Matrix4x4f matrix;
    ColorRGBAf color;
    ColorRGBAf backgroundColor;
    ColorRGBAf contentColor;
    bool enabled;
};

// Window functions may declare or drop windows, so the walks go over IDs taken before and look each one up again.
std::vector<std::int32_t> ListWindowIDs(const GUIWindowState& windows, bool withModal)
{
    // The modal window comes first when it is asked for, then the others from front to back.
    std::vector<std::int32_t> ids;
    if (withModal && windows.modalWindow)
        ids.push_back(windows.modalWindow->id);
    for (const auto& window : windows.windows)
        ids.push_back(window->id);
    return ids;
}

// Leaves out MouseDown and ScrollWheel: BeginWindows swallows those two in any case, but these
// three only while no control is hot.
bool IsMouseEvent(InputEventType type)
{
    return type == InputEventType::MouseUp || type == InputEventType::MouseMove || type == InputEventType::MouseDrag;
}

// Puts window `id` before (lower depth) or behind every other window and every depth from 0; the modal window stays.
void MoveWindowToEnd(GUIState& state, std::int32_t id, bool front)
{
    GUIWindowState* windows = state.windowState;
    if (windows == nullptr || (windows->modalWindow && windows->modalWindow->id == id))
        return;
    GUIWindow* window = windows->FindWindow(id);
    if (window == nullptr)
        return;
    // Starts at 0, so the result goes past 0 as well as past every window. With depths 0, 1 and 2,
    // the front is -1 and the back is 3; the next sort numbers them from 0 again.
    std::int32_t end = 0;
    for (const auto& entry : windows->windows)
        end = front ? std::min(end, entry->depth) : std::max(end, entry->depth);
    window->depth = front ? end - 1 : end + 1;
    windows->layersChanged = true;
}
} // namespace

GUIStyle* GetNativeStyle(MonoObject* managedStyle)
{
    return static_cast<GUIStyle*>(GetNativePointerOfField(managedStyle, kGUIStylePointerField));
}

GUIWindow::GUIWindow() = default;

GUIWindow::~GUIWindow()
{
    ReleaseScriptingHandles();
}

void GUIWindow::ReleaseScriptingHandles()
{
    FreeHandle(function);
    FreeHandle(skin);
    FreeHandle(style);
}

// Draws the frame in the window's outer coordinates, then clips to the window and calls the
// script. The window's colours, enabled flag and matrix stay set on return; BeginWindows and
// EndWindows put the caller's back around their calls.
void GUIWindow::CallWindowFunction(GUIState& state)
{
    InputEvent& event = state.GetEvent();
    GUIWindowState& windows = *state.windowState;
    state.color = color;
    state.backgroundColor = backgroundColor;
    state.contentColor = contentColor;
    state.enabled = enabled;
    // Must come before the mouse test below, which compares the event's position with a rectangle
    // in this window's coordinates.
    state.clipState.SetMatrix(event, matrix);
    // DragWindow finds its window through this pointer, so it works only while the call runs.
    windows.currentWindow = this;
    const bool isRepaint = event.type == InputEventType::Repaint;
    const bool mouseInside = Contains(position, event.mousePosition);
    if (isRepaint && mouseInside)
        state.mouseUsed = true;
    const bool savedFocusVisible = state.keyboardFocusVisible;
    const bool isFocused = id == windows.focusedWindow;
    // The frame shows focus only if it was visible before, whereas the contents below go by the
    // window's focus alone. The saved value returns at the end.
    state.keyboardFocusVisible = savedFocusVisible && isFocused;
    MonoObject* frameStyle = style != 0 ? ScriptingGCHandleGetTarget(style) : nullptr;
    if (isRepaint)
    {
        if (const GUIStyle* native = GetNativeStyle(frameStyle))
            native->Draw(state, position, title, mouseInside, false, isFocused, false);
    }
    state.clipState.Push(event, position, {0.0f, 0.0f}, {0.0f, 0.0f}, false);
    // Kept as a pointer and put back after the call, so that the behaviour whose GUI declared the
    // windows carries on with its own state.
    BehaviourGUIState* savedBehaviourState = state.currentBehaviourState;
    state.SetBehaviourGUIState(guiState);
    state.keyboardFocusVisible = isFocused;

    const GUIWindowCall call{.function = function != 0 ? ScriptingGCHandleGetTarget(function) : nullptr,
                             .id = id,
                             .skin = skin != 0 ? ScriptingGCHandleGetTarget(skin) : nullptr,
                             .forceRect = forceRect,
                             .width = position.width,
                             .height = position.height,
                             .style = frameStyle};
    CallWindowDelegate(call);

    state.ClearBehaviourGUIState();
    state.currentBehaviourState = savedBehaviourState;
    // The window function may have ended the window list (a script destroying everything); keep to what is left.
    state.clipState.Pop(state.GetEvent());
    if (state.windowState != nullptr)
        state.windowState->currentWindow = nullptr;
    state.keyboardFocusVisible = savedFocusVisible;
}

// Searches the ordinary windows before the modal one. The pointer belongs to the list and is good
// only until the window is dropped.
GUIWindow* GUIWindowState::FindWindow(std::int32_t id) const
{
    for (const auto& window : windows)
    {
        if (window->id == id)
            return window.get();
    }
    if (modalWindow && modalWindow->id == id)
        return modalWindow.get();
    return nullptr;
}

void GUIWindowState::SortWindows()
{
    // Lowest depth first, and equal depths keep their order. Depths of 0, 1 and -1 put the third
    // window first, and the new numbers are 0, 1 and 2. Because sorted depths start at 0, a depth
    // of -1 is enough to bring a window to the front.
    std::stable_sort(windows.begin(), windows.end(), [](const auto& a, const auto& b) { return a->depth < b->depth; });
    for (std::size_t index = 0; index < windows.size(); ++index)
        windows[index]->depth = static_cast<std::int32_t>(index);
    layersChanged = false;
}

void GUIWindowState::ReleaseScriptingHandles()
{
    for (const auto& window : windows)
        window->ReleaseScriptingHandles();
    if (modalWindow)
        modalWindow->ReleaseScriptingHandles();
}

// Creates or updates the window with this ID and returns where it now is. The function is not
// called here: everything it needs is stored for BeginWindows and EndWindows.
Rectf DoWindow(GUIState& state, const WindowDeclaration& declaration)
{
    if (state.windowState == nullptr)
        state.windowState = new GUIWindowState();
    GUIWindowState& windows = *state.windowState;
    GUIWindow* window = windows.FindWindow(declaration.id);
    if (window == nullptr)
    {
        // A second new modal window is refused outright and its rectangle handed back unchanged.
        if (declaration.isModal && windows.modalWindow)
        {
            LogError("You cannot show two modal windows at once");
            return declaration.clientRect;
        }
        auto created = std::make_unique<GUIWindow>();
        created->id = declaration.id;
        window = created.get();
        if (declaration.isModal)
        {
            windows.modalWindow = std::move(created);
        }
        else
        {
            windows.windows.push_back(std::move(created));
            windows.layersChanged = true;
        }
    }
    else if (declaration.isModal && windows.modalWindow.get() != window)
    {
        if (!windows.modalWindow)
        {
            // The window was found by ID and is not the modal one, so it must be in the list.
            // Moving its owner leaves the object in place, and the window pointer stays good for
            // the code below.
            const auto found = std::find_if(windows.windows.begin(), windows.windows.end(),
                                            [window](const auto& entry) { return entry.get() == window; });
            windows.modalWindow = std::move(*found);
            windows.windows.erase(found);
            windows.layersChanged = true;
        }
        else
        {
            LogError("Attempting to show modal windows at once; the newer windows will not be modal");
        }
    }

    // After a drag or MoveWindow the window's own position wins once over the declared one. If the
    // script declares x 10 and the window was moved to 40, this call returns 40; a script that
    // does not pass 40 next time sends the window back to 10.
    if (window->moved)
        window->moved = false;
    else
        window->position = declaration.clientRect;
    if (declaration.title != nullptr)
        window->title = *declaration.title;
    // The old handles go before the new ones are stored, or they would keep their script objects
    // alive with nothing left to free them.
    window->ReleaseScriptingHandles();
    window->style = declaration.style != nullptr ? ScriptingGCHandleNew(declaration.style) : 0;
    window->function = declaration.function != nullptr ? ScriptingGCHandleNew(declaration.function) : 0;
    window->skin = declaration.skin != nullptr ? ScriptingGCHandleNew(declaration.skin) : 0;
    window->used = true;
    // The values in force at the declaration are kept, since the function runs later, when the
    // state may hold others.
    window->enabled = state.enabled;
    window->color = state.color;
    window->backgroundColor = state.backgroundColor;
    window->contentColor = state.contentColor;
    window->matrix = state.clipState.GetMatrix();
    window->forceRect = declaration.forceRect;
    return window->position;
}

// Must be called from inside a window function; the drag rectangle is in that window's
// coordinates. The new position takes effect through the moved flag, which makes the next DoWindow
// keep it.
void DragWindow(GUIState& state, const Rectf& dragRect)
{
    GUIWindowState* windows = state.windowState;
    GUIWindow* window = windows != nullptr ? windows->currentWindow : nullptr;
    if (window == nullptr)
    {
        LogError("Dragwindow can only be called within a window callback");
        return;
    }
    // Taken for every event, before the switch, so that the ID counting is the same whichever
    // event is being handled.
    const int id = state.GetControlID(0, static_cast<int>(FocusType::Passive));
    InputEvent& event = state.GetEvent();
    SharedGUIState& shared = *state.shared;
    switch (GetEventTypeForControl(state, event, id))
    {
    case InputEventType::MouseDown:
        if (Contains(dragRect, event.mousePosition))
        {
            shared.hotControl = id;
            event.type = InputEventType::Used;
            // The grip is measured in absolute coordinates, because the mouse position inside the
            // window shifts as the window moves. With no scaling, a press at (130, 90) on a window
            // at (100, 80) stores (30, 10), and a drag to (150, 95) puts the corner at (120, 85).
            const Vector2f corner = TransformAffine(window->matrix, {window->position.x, window->position.y});
            const Vector2f mouse = state.clipState.GetAbsoluteMousePosition();
            s_DragOffset = {mouse.x - corner.x, mouse.y - corner.y};
            s_DragSize = {window->position.width, window->position.height};
        }
        break;
    case InputEventType::MouseDrag:
        if (shared.hotControl == id)
        {
            Matrix4x4f inverse;
            // The stored position is in the coordinates before the window's matrix, so the
            // absolute corner is taken back through the inverse.
            Matrix4x4f::InvertFull(window->matrix, inverse);
            const Vector2f mouse = state.clipState.GetAbsoluteMousePosition();
            const Vector2f corner = TransformAffine(inverse, {mouse.x - s_DragOffset.x, mouse.y - s_DragOffset.y});
            window->position = {corner.x, corner.y, s_DragSize.x, s_DragSize.y};
            window->moved = true;
            event.type = InputEventType::Used;
        }
        break;
    case InputEventType::MouseUp:
        if (shared.hotControl == id)
        {
            shared.hotControl = 0;
            event.type = InputEventType::Used;
        }
        break;
    default:
        break;
    }
}

// Runs before the script's own controls, so that a window in front gets the event first. At most
// one window function is called here, and it uses the declaration kept from the earlier Layout
// event.
void BeginWindows(GUIState& state, bool setupClipping, bool ignoreModalWindow)
{
    if (state.windowState == nullptr)
        return;
    GUIWindowState& windows = *state.windowState;
    const SavedGUIValues saved(state);
    InputEvent& event = state.GetEvent();
    if (setupClipping)
        state.clipState.BeginOnGUI(event);
    // Hit tests depend on the order, so pending changes are sorted in first.
    if (windows.layersChanged)
        windows.SortWindows();
    const bool modalCapture = !ignoreModalWindow && windows.modalWindow != nullptr;
    SharedGUIState& shared = *state.shared;
    GUIWindow* target = nullptr;
    const InputEventType type = event.type;
    switch (type)
    {
    case InputEventType::MouseDown:
        // Focus is dropped first: a press outside every window leaves none focused.
        windows.focusedWindow = -1;
        target = modalCapture ? windows.modalWindow.get() : FindWindowUnderMouse(windows, state);
        if (target != nullptr)
        {
            // Lower than any sorted depth, so the sort below makes an ordinary window the first in
            // the list. The modal window is outside the list and stays apart.
            target->depth = -1;
            windows.focusedWindow = target->id;
            windows.SortWindows();
        }
        break;
    case InputEventType::MouseUp:
    case InputEventType::MouseMove:
    case InputEventType::MouseDrag:
        // Without a modal window, a held control keeps its events: while one is hot, the focused
        // window gets the mouse even when the pointer has left it.
        if (modalCapture)
            target = windows.modalWindow.get();
        else if (shared.hotControl != 0)
            target = windows.FindWindow(windows.focusedWindow);
        else
            target = FindWindowUnderMouse(windows, state);
        break;
    case InputEventType::ScrollWheel:
    case InputEventType::DragUpdated:
    case InputEventType::DragPerform:
    case InputEventType::DragExited:
        target = modalCapture ? windows.modalWindow.get() : FindWindowUnderMouse(windows, state);
        break;
    case InputEventType::Repaint:
        // Controls outside the windows may show hover only if no window covers the mouse and no
        // modal window captures it.
        shared.hoverAllowed = modalCapture ? false : FindWindowUnderMouse(windows, state) == nullptr;
        return;
    case InputEventType::Layout:
        // Cleared here and set by DoWindow; EndWindows drops the windows still unmarked, that is,
        // those the script no longer declares.
        for (const auto& window : windows.windows)
            window->used = false;
        if (modalCapture)
            windows.modalWindow->used = false;
        break;
    default:
        // Events without a position of their own to go by, such as keys, follow the focus.
        target = modalCapture ? windows.modalWindow.get() : windows.FindWindow(windows.focusedWindow);
        break;
    }
    if (target != nullptr && target->function != 0)
    {
        target->CallWindowFunction(state);
        if (modalCapture)
        {
            // What the modal window did not use must not reach the GUI behind it. Moves, drags and
            // releases pass while a control is hot, so that a control that holds the mouse still
            // sees them.
            const InputEventType after = event.type;
            const bool swallow = after == InputEventType::MouseDown || after == InputEventType::ScrollWheel ||
                                 (IsMouseEvent(after) && shared.hotControl == 0);
            if (swallow)
                event.type = InputEventType::Ignore;
        }
    }
    saved.Restore(state);
    if (setupClipping)
        state.clipState.EndOnGUI(state.GetEvent());
}

// Expects the script's DoWindow calls for this event to be done. Layout drops undeclared windows
// and then calls the rest; Repaint only draws.
void EndWindows(GUIState& state, bool ignoreModalWindow)
{
    if (state.windowState == nullptr)
        return;
    const SavedGUIValues saved(state);
    InputEvent& event = state.GetEvent();
    SharedGUIState& shared = *state.shared;
    if (event.type == InputEventType::Repaint)
    {
        GUIWindowState& windows = *state.windowState;
        GUIWindow* hovered = windows.modalWindow ? windows.modalWindow.get() : FindWindowUnderMouse(windows, state);
        const std::int32_t hoveredID = hovered != nullptr ? hovered->id : -1;
        const std::vector<std::int32_t> order = ListWindowIDs(windows, false);
        // Walked in reverse, from back to front, so that the front window is drawn last and covers
        // the others.
        for (auto it = order.rbegin(); it != order.rend(); ++it)
        {
            GUIWindow* window = state.windowState != nullptr ? state.windowState->FindWindow(*it) : nullptr;
            if (window == nullptr)
                continue;
            // Only the window under the mouse may show hover, and none of the ordinary ones while
            // a modal window is up.
            shared.hoverAllowed = *it == hoveredID && !state.windowState->modalWindow;
            if (window->function != 0)
                window->CallWindowFunction(state);
        }
        shared.hoverAllowed = ignoreModalWindow || state.windowState == nullptr || !state.windowState->modalWindow;
    }
    else if (event.type == InputEventType::Layout)
    {
        GUIWindowState& windows = *state.windowState;
        bool focusKept = false;
        // Goes from the last index down, so erasing an entry does not move those still to be
        // checked.
        for (std::size_t index = windows.windows.size(); index-- > 0;)
        {
            GUIWindow& window = *windows.windows[index];
            if (!window.used)
            {
                windows.windows.erase(windows.windows.begin() + static_cast<std::ptrdiff_t>(index));
                windows.layersChanged = true;
            }
            else if (window.id == windows.focusedWindow)
            {
                focusKept = true;
            }
        }
        if (!ignoreModalWindow && windows.modalWindow && !windows.modalWindow->used)
            windows.modalWindow.reset();
        if (!focusKept)
            windows.focusedWindow = -1;
        // Sorted before the IDs are taken, so the calls below run in the new order.
        if (windows.layersChanged)
            windows.SortWindows();
        for (const std::int32_t id : ListWindowIDs(windows, !ignoreModalWindow))
        {
            GUIWindow* window = state.windowState != nullptr ? state.windowState->FindWindow(id) : nullptr;
            if (window != nullptr && window->function != 0)
                window->CallWindowFunction(state);
        }
    }
    saved.Restore(state);
    // With a modal window up, the handles are kept for RepaintModalWindow, which still has to call
    // its function and then frees them. Layout frees none, because the next BeginWindows calls the
    // functions before the script has declared them again.
    const bool releases = ignoreModalWindow || state.windowState == nullptr || !state.windowState->modalWindow;
    if (state.GetEvent().type != InputEventType::Layout && releases && state.windowState != nullptr)
        state.windowState->ReleaseScriptingHandles();
}

// Belongs after EndWindows, so the modal window covers everything drawn before it. It also needs
// calling for events other than Repaint, since it frees the handles that EndWindows kept.
void RepaintModalWindow(GUIState& state)
{
    if (state.windowState == nullptr)
        return;
    InputEvent& event = state.GetEvent();
    if (event.type == InputEventType::Repaint)
    {
        state.shared->hoverAllowed = true;
        if (GUIWindow* modal = state.windowState->modalWindow.get(); modal != nullptr && modal->function != 0)
            modal->CallWindowFunction(state);
    }
    // The window function may have ended the list, so the pointer is tested again.
    if (event.type != InputEventType::Layout && state.windowState != nullptr)
        state.windowState->ReleaseScriptingHandles();
}

// Null when there are no windows or when the focused ID, -1 for none, matches no window.
GUIWindow* GetFocusedWindow(const GUIState& state)
{
    if (state.windowState == nullptr)
        return nullptr;
    return state.windowState->FindWindow(state.windowState->focusedWindow);
}

void MoveWindow(GUIState& state, std::int32_t id, const Rectf& rect)
{
    GUIWindow* window = state.windowState != nullptr ? state.windowState->FindWindow(id) : nullptr;
    // An equal rectangle is ignored, so the moved flag is not set and the next declaration still
    // decides the position.
    if (window != nullptr && !(window->position == rect))
    {
        window->position = rect;
        window->moved = true;
    }
}

Rectf GetWindowRect(const GUIState& state, std::int32_t id)
{
    const GUIWindow* window = state.windowState != nullptr ? state.windowState->FindWindow(id) : nullptr;
    return window != nullptr ? window->position : Rectf{};
}

void BringWindowToFront(GUIState& state, std::int32_t id)
{
    MoveWindowToEnd(state, id, true);
}

void BringWindowToBack(GUIState& state, std::int32_t id)
{
    MoveWindowToEnd(state, id, false);
}

// While a modal window is up, requests for any other window are ignored. The ID is stored without
// a lookup, so it may name a window that does not exist; GetFocusedWindow then gives null.
void FocusWindow(GUIState& state, std::int32_t id)
{
    GUIWindowState* windows = state.windowState;
    if (windows == nullptr)
        return;
    if (!windows->modalWindow || windows->modalWindow->id == id)
        windows->focusedWindow = id;
}

bool HasModalWindow(const GUIState& state)
{
    return state.windowState != nullptr && state.windowState->modalWindow != nullptr;
}
