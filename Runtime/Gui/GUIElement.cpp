/*
 * Tracks enabled GUI elements by ID in a set, with a queue of changes in front of it. The manager
 * callbacks only append to the queue, ApplyChangesAndList replays it into the set, and both list
 * functions turn the IDs into pointers afresh. Initialize must come first: without a registry,
 * changes are dropped and the lists are empty.
 */
#include "Gui/GUIElement.h"

#include "Objects/ObjectRegistry.h"
#include "Objects/Transfer/Transfers.h"

#include <memory>
#include <set>

namespace
{
struct PendingChange
{
    bool add = false;
    InstanceID instanceID = kNoInstanceID;
};

struct Registry
{
    std::set<InstanceID> elements;
    std::vector<PendingChange> pending;
};

std::unique_ptr<Registry> s_Registry;

std::vector<GUIElement*> Resolve(const std::set<InstanceID>& ids)
{
    std::vector<GUIElement*> elements;
    elements.reserve(ids.size());
    for (const InstanceID id : ids)
    {
        // An ID whose object no longer exists is left out of the list, though it stays in the set
        // until a queued removal erases it.
        if (auto* element = ObjectCast<GUIElement>(InstanceIDToObject(id)); element != nullptr)
            elements.push_back(element);
    }
    return elements;
}
} // namespace

template <class TransferFunction>
void GUIElement::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

INSTANTIATE_OBJECT_TRANSFER(GUIElement);

bool GUIElement::HitTest(Vector2f point, const Rectf& cameraRect)
{
    const Rectf r = GetScreenRect(cameraRect);
    return point.x >= r.x && point.x < r.x + r.width && point.y >= r.y && point.y < r.y + r.height;
}

void GUIElement::AddToManager()
{
    if (s_Registry)
        s_Registry->pending.push_back({true, GetInstanceID()});
}

void GUIElement::RemoveFromManager()
{
    if (s_Registry)
        s_Registry->pending.push_back({false, GetInstanceID()});
}

void GUIElementRegistry::Initialize()
{
    s_Registry = std::make_unique<Registry>();
}

void GUIElementRegistry::Cleanup()
{
    s_Registry.reset();
}

std::vector<GUIElement*> GUIElementRegistry::ApplyChangesAndList()
{
    if (!s_Registry)
        return {};
    // Replayed in the order queued, so the last change wins: add then remove leaves the element
    // out, remove then add keeps it. Repeated adds have no further effect in a set.
    for (const PendingChange& change : s_Registry->pending)
    {
        if (change.add)
            s_Registry->elements.insert(change.instanceID);
        else
            s_Registry->elements.erase(change.instanceID);
    }
    s_Registry->pending.clear();
    return Resolve(s_Registry->elements);
}

std::vector<GUIElement*> GUIElementRegistry::ListWithoutChanges()
{
    return s_Registry ? Resolve(s_Registry->elements) : std::vector<GUIElement*>{};
}
