/*
 * Maintains the stack of nested GUI clip areas and keeps the event's mouse values in the
 * coordinates of the top one. BeginOnGUI saves the absolute mouse position and pushes a root clip,
 * Push and Pop change the top, and EndOnGUI removes the root and restores the absolute values.
 * Every change of the stack top or matrix in between goes through Apply, which recomputes the
 * mouse and visible rectangle and, during a repaint, loads the projection and clip rectangle.
 */
#include "Gui/GUIClipState.h"

#include "Core/Log/Log.h"
#include "Graphics/Cameras/Camera.h"
#include "Graphics/Cameras/RenderManager.h"
#include "Graphics/Device/GfxDevice.h"
#include "Graphics/Textures/RenderTexture.h"
#include "Gui/GUIClipTexture.h"
#include "Input/InputEvent.h"
#include "Platform/ScreenManager.h"

#include <algorithm>
#include <cmath>

namespace
{
Vector2f Add(Vector2f a, Vector2f b)
{
    return {a.x + b.x, a.y + b.y};
}

Vector2f Subtract(Vector2f a, Vector2f b)
{
    return {a.x - b.x, a.y - b.y};
}

// The right and bottom edges are excluded, so a point on the border of two adjacent areas belongs
// to only one.
bool Contains(const Rectf& rect, Vector2f point)
{
    return rect.x <= point.x && point.x < rect.x + rect.width && rect.y <= point.y && point.y < rect.y + rect.height;
}

float Snap(float value)
{
    // Halves go up for both signs: 2.5 becomes 3 and -0.5 becomes 0.
    return std::floor(value + 0.5f);
}

// The size the GUI projection maps onto: the active render texture's, else the screen's.
Vector2f GetTargetSize()
{
    if (const RenderTexture* target = RenderTexture::GetActive())
        return {static_cast<float>(target->GetDataWidth()), static_cast<float>(target->GetDataHeight())};
    if (const ScreenManager* screen = GetScreenManager())
        return {static_cast<float>(screen->GetWidth()), static_cast<float>(screen->GetHeight())};
    return {0.0f, 0.0f};
}

// Local point p lands on target pixel M(p) + R - V, where R is the snapped area origin and V the transformed scroll.
void LoadProjection(const GUIClip& top, const Matrix4x4f& matrix)
{
    if (!IsGfxDevice())
        return;
    const float rx = Snap(top.physicalRect.x - top.renderOffset.x);
    const float ry = Snap(top.physicalRect.y - top.renderOffset.y);
    const float rw = Snap(std::max(0.0f, top.physicalRect.width));
    const float rh = Snap(std::max(0.0f, top.physicalRect.height));
    const Vector2f target = GetTargetSize();
    SetGLViewport({0.0f, 0.0f, target.x, target.y});
    // The divisions below need a target with a positive size.
    if (target.x <= 0.0f || target.y <= 0.0f)
        return;
    // The factors cancel out in the final pixel. With a target 800 wide and an area 400 wide, kx
    // is 0.5; a point with M(p) + R = 100 and V = 0 is scaled to 50 of 400, which the 800-wide
    // viewport shows at pixel 100.
    const float kx = rw / target.x;
    const float ky = rh / target.y;
    const Vector2f r = TransformGUIPoint(matrix, {rx, ry});
    const Vector2f v = TransformGUIPoint(matrix, {-top.scrollOffset.x, -top.scrollOffset.y});

    Matrix4x4f ortho;
    // The larger y is passed as the bottom, so y grows downwards on the target.
    ortho.SetOrtho(kx * v.x, kx * v.x + rw, ky * v.y + rh, ky * v.y, -1.0f, 100.0f);
    Matrix4x4f scale;
    scale.SetScale({kx, ky, 1.0f});
    scale.SetPosition({kx * r.x, ky * r.y, 0.0f});
    GfxDevice& device = GetGfxDevice();
    device.SetProjectionMatrix(ortho * scale * matrix);
    device.SetViewMatrix(Matrix4x4f::kIdentity);
}
} // namespace

Vector2f TransformGUIPoint(const Matrix4x4f& matrix, Vector2f point)
{
    const Vector3f result = matrix.PerspectiveMultiplyPoint3({point.x, point.y, 0.0f});
    return {result.x, result.y};
}

void GUIClipState::BeginOnGUI(InputEvent& event)
{
    m_AbsoluteMousePosition = event.mousePosition;
    // The previous position is kept in absolute form so that Apply can convert both ends of the
    // movement for each clip.
    m_LastAbsoluteMousePosition = Subtract(event.mousePosition, event.mouseDelta);
    // The matrices are reset before Apply, which takes the mouse through the inverse.
    m_Matrix = Matrix4x4f::kIdentity;
    m_InverseMatrix = Matrix4x4f::kIdentity;
    m_Stack.clear();
    m_Stack.push_back({kRootRect, {10000.0f, 10000.0f}, {0.0f, 0.0f}});
    Apply(event, m_Stack.back());
}

void GUIClipState::EndOnGUI(InputEvent& event)
{
    // Only the root clip should be left at this point.
    const bool isBalanced = m_Stack.size() == 1;
    if (!isBalanced && event.type != InputEventType::Ignore && event.type != InputEventType::Used)
    {
        if (m_Stack.empty())
        {
            LogError("GUI Error: You are popping more GUIClips than you are pushing. Make sure they are balanced)");
            return;
        }
        LogError("GUI Error: You are pushing more GUIClips than you are popping. Make sure they are balanced)");
    }
    if (!m_Stack.empty())
        m_Stack.pop_back();
    // Undoes the clip-local values that Apply wrote into the event.
    event.mousePosition = m_AbsoluteMousePosition;
    event.mouseDelta = Subtract(m_AbsoluteMousePosition, m_LastAbsoluteMousePosition);
}

void GUIClipState::EndOnGUIFromException()
{
    m_Stack.clear();
}

void GUIClipState::Push(InputEvent& event, const Rectf& screenRect, Vector2f scrollOffset, Vector2f renderOffset,
                        bool resetOffset)
{
    if (m_Stack.empty())
    {
        LogError("GUIClip pushing empty stack not allowed.");
        return;
    }
    const GUIClip& parent = m_Stack.back();
    // The new rectangle is given in the parent's scrolled coordinates, so the parent's origin
    // turns it into a physical one.
    const Vector2f origin = GetTopOrigin();
    float x0 = screenRect.x + origin.x;
    float y0 = screenRect.y + origin.y;
    float x1 = screenRect.x + screenRect.width + origin.x;
    float y1 = screenRect.y + screenRect.height + origin.y;
    const Rectf& bounds = parent.physicalRect;
    if (x0 < bounds.x)
    {
        // What is cut off at the left goes into the scroll, so local coordinates still count from
        // the uncut edge. With bounds starting at 100 and x0 at 80, the scroll changes by -20 and
        // x0 becomes 100; the origin stays 100 - 20 = 80.
        scrollOffset.x += x0 - bounds.x;
        x0 = bounds.x;
    }
    if (y0 < bounds.y)
    {
        scrollOffset.y += y0 - bounds.y;
        y0 = bounds.y;
    }
    // An area wholly outside its parent ends up with size 0, never a negative one.
    x1 = std::max(std::min(x1, bounds.GetXMax()), x0);
    y1 = std::max(std::min(y1, bounds.GetYMax()), y0);

    GUIClip clip;
    clip.physicalRect = {x0, y0, x1 - x0, y1 - y0};
    clip.scrollOffset = scrollOffset;
    // A reset makes the render offset start from this clip's own origin; otherwise offsets add up
    // through the nesting.
    clip.renderOffset = resetOffset
                            ? Vector2f(x0 + scrollOffset.x + renderOffset.x, y0 + scrollOffset.y + renderOffset.y)
                            : Add(parent.renderOffset, renderOffset);
    // parent refers into the vector, and this call may move its elements, so it must not be used
    // from here on.
    m_Stack.push_back(clip);
    Apply(event, m_Stack.back());
}

void GUIClipState::Pop(InputEvent& event)
{
    // The root clip cannot be popped here; EndOnGUI removes it.
    if (m_Stack.size() < 2)
    {
        LogError("Invalid GUIClip stack popping");
        return;
    }
    m_Stack.pop_back();
    Apply(event, m_Stack.back());
}

void GUIClipState::Apply(InputEvent& event, const GUIClip& top)
{
    if (!m_Stack.empty())
    {
        event.mousePosition = Clip(m_AbsoluteMousePosition);
        // Clip rectangles are stored as they are before the GUI matrix, so the mouse goes through
        // the inverse for the test.
        m_MouseInsideClip = Contains(top.physicalRect, TransformGUIPoint(m_InverseMatrix, m_AbsoluteMousePosition));
        // Converting both positions lets the movement follow the scale of the matrix. For a wheel
        // event the delta is left as it came.
        if (event.type != InputEventType::ScrollWheel)
            event.mouseDelta = Subtract(event.mousePosition, Clip(m_LastAbsoluteMousePosition));
    }
    // The visible part in local coordinates: a scroll of -30 makes it start at 30.
    m_VisibleRect = {-top.scrollOffset.x, -top.scrollOffset.y, top.physicalRect.width, top.physicalRect.height};
    if (event.type == InputEventType::Repaint)
    {
        LoadProjection(top, m_Matrix);
        SetGUIClipRect(m_VisibleRect);
    }
}

// The physical position of local point (0, 0) before the matrix. The stack must not be empty,
// which each caller checks first.
Vector2f GUIClipState::GetTopOrigin() const
{
    const GUIClip& top = m_Stack.back();
    return Add({top.physicalRect.x, top.physicalRect.y}, top.scrollOffset);
}

Vector2f GUIClipState::Unclip(Vector2f point) const
{
    if (m_Stack.empty())
        return {0.0f, 0.0f};
    return Add(TransformGUIPoint(m_Matrix, point), GetTopOrigin());
}

Rectf GUIClipState::UnclipRect(const Rectf& rect) const
{
    if (m_Stack.empty())
        return {};
    // Only the origin is added; the matrix is not applied to rectangles.
    const Vector2f origin = GetTopOrigin();
    return {rect.x + origin.x, rect.y + origin.y, rect.width, rect.height};
}

Vector2f GUIClipState::Clip(Vector2f point) const
{
    if (m_Stack.empty())
        return {0.0f, 0.0f};
    return Subtract(TransformGUIPoint(m_InverseMatrix, point), GetTopOrigin());
}

void GUIClipState::SetMatrix(InputEvent& event, const Matrix4x4f& matrix)
{
    // Inverting into a local leaves both stored matrices as they were when the inversion fails.
    Matrix4x4f inverse;
    if (!Matrix4x4f::InvertFull(matrix, inverse))
    {
        LogError("Ignoring invalid matrix assinged to GUI.matrix - the matrix needs to be invertible. Did you scale by "
                 "0 on Z-axis?");
        return;
    }
    m_Matrix = matrix;
    m_InverseMatrix = inverse;
    // The mouse values and the projection depend on the matrix, so the current clip is applied
    // again.
    if (!m_Stack.empty())
        Apply(event, m_Stack.back());
}
