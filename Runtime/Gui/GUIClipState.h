// The clip stack of the immediate-mode GUI: one record per nested group, scroll view or window. It turns the event's
// mouse position into the coordinates of the innermost area, says whether the mouse is inside that area, keeps the
// GUI matrix and its inverse, and on a repaint loads the device's projection so that local coordinates land on the
// right pixels and points the clip texture at the visible part of the area. Each script pass begins and ends it. An
// error (an unbalanced stack, a matrix that cannot be inverted) is logged and changes nothing. Main thread only.
#pragma once

#include "Core/Math/Matrix4x4f.h"
#include "Core/Math/Rectf.h"
#include "Core/Math/Vector2f.h"

#include <vector>

struct InputEvent;

struct GUIClip
{
    // In absolute GUI coordinates, already cut to the parent's.
    Rectf physicalRect;
    // Local (0, 0) lies at physicalRect's position plus this.
    Vector2f scrollOffset;
    // Subtracted from the area's position when the projection is loaded.
    Vector2f renderOffset;
};

class GUIClipState
{
public:
    // The root area: local and absolute coordinates coincide under it.
    static constexpr Rectf kRootRect{-10000.0f, -10000.0f, 40000.0f, 40000.0f};

    void BeginOnGUI(InputEvent& event);
    void EndOnGUI(InputEvent& event);
    void EndOnGUIFromException();

    void Push(InputEvent& event, const Rectf& screenRect, Vector2f scrollOffset, Vector2f renderOffset,
              bool resetOffset);
    void Pop(InputEvent& event);
    void Apply(InputEvent& event, const GUIClip& top);

    Vector2f Unclip(Vector2f point) const;
    Rectf UnclipRect(const Rectf& rect) const;
    Vector2f Clip(Vector2f point) const;

    const Matrix4x4f& GetMatrix() const { return m_Matrix; }
    void SetMatrix(InputEvent& event, const Matrix4x4f& matrix);

    const Rectf& GetVisibleRect() const { return m_VisibleRect; }
    bool IsMouseInsideClip() const { return m_MouseInsideClip; }
    Vector2f GetAbsoluteMousePosition() const { return m_AbsoluteMousePosition; }
    const std::vector<GUIClip>& GetStack() const { return m_Stack; }

private:
    Vector2f GetTopOrigin() const;

    std::vector<GUIClip> m_Stack;
    Matrix4x4f m_Matrix = Matrix4x4f::kIdentity;
    Matrix4x4f m_InverseMatrix = Matrix4x4f::kIdentity;
    Vector2f m_AbsoluteMousePosition;
    Vector2f m_LastAbsoluteMousePosition;
    Rectf m_VisibleRect;
    bool m_MouseInsideClip = false;
};

// The point through `matrix` with the perspective divide; (0, 0) when w is about 0.
Vector2f TransformGUIPoint(const Matrix4x4f& matrix, Vector2f point);
