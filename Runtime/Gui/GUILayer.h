// The component of a camera that draws the GUI elements over what the camera rendered: every enabled element whose
// layer the camera sees, in the order of their local z, larger z on top. It also answers which element lies under a
// screen point, for the mouse messages of scripts. Main thread only.
#pragma once

#include "Core/Math/Vector2f.h"
#include "Objects/Behaviour.h"

class Camera;
class GUIElement;

class GUILayer final : public Behaviour
{
    DECLARE_OBJECT_CLASS(GUILayer, Behaviour)

public:
    using Behaviour::Behaviour;

    static void InitializeClass();
    static void CleanupClass();

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void RenderGUIElements();
    // The element under a point in screen pixels (origin bottom left) with the largest z; among equal z the one
    // with the smallest instance ID. Null outside the camera's viewport. Layer 2 is never hit.
    GUIElement* HitTest(Vector2f screenPoint);

protected:
    void AddToManager() override {}
    void RemoveFromManager() override {}
};
