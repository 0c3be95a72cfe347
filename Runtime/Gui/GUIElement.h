// A component that draws itself in screen space, over the scene, for every camera whose GUI layer sees its layer.
// Enabled elements are kept by instance ID in one registry; enabling and disabling only queue a change, which the
// next render of a GUI layer applies, so hit tests see the set as of the last render. Main thread only.
#pragma once

#include "Core/Math/Rectf.h"
#include "Core/Math/Vector2f.h"
#include "Objects/Behaviour.h"

#include <vector>

class GUIElement : public Behaviour
{
    DECLARE_ABSTRACT_OBJECT_CLASS(GUIElement, Behaviour)

public:
    using Behaviour::Behaviour;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // The camera's pixel rectangle, with zero origin.
    virtual void RenderGUIElement(const Rectf& cameraRect) = 0;
    virtual Rectf GetScreenRect(const Rectf& cameraRect) = 0;
    // Half-open: the left and bottom edges hit, the right and top ones do not.
    bool HitTest(Vector2f point, const Rectf& cameraRect);

protected:
    void AddToManager() override;
    void RemoveFromManager() override;
};

namespace GUIElementRegistry
{
void Initialize();
void Cleanup();
// Applies the queued changes and gives the enabled elements that still exist, in ascending instance ID.
std::vector<GUIElement*> ApplyChangesAndList();
// The enabled elements as of the last render, in ascending instance ID, without applying queued changes.
std::vector<GUIElement*> ListWithoutChanges();
} // namespace GUIElementRegistry
