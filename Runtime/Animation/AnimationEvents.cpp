// How the animation component hands a clip event to the scripts of its game object. The scripting side does the
// calls; this side refuses immediate destruction while they run.
#include "Animation/Animation.h"

#include "Objects/GameObject.h"
#include "Objects/Object.h"

namespace
{
Animation::EventSender s_EventSender = nullptr;
} // namespace

void Animation::SetEventSender(EventSender sender)
{
    s_EventSender = sender;
}

void Animation::FireEvent(const AnimationEvent& event, AnimationState& state)
{
    GameObject* gameObject = GetGameObject();
    if (gameObject == nullptr || !gameObject->IsActive() || s_EventSender == nullptr)
        return;
    const bool wasForbidden = IsImmediateDestroyForbidden();
    SetImmediateDestroyForbidden(true);
    s_EventSender(*gameObject, event, state);
    SetImmediateDestroyForbidden(wasForbidden);
}
