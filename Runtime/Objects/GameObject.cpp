/*
 * Keeps the components in an ordered list that also stores each one's class ID and instance ID, so
 * searches can reject entries without touching the components. Attaching or detaching a component
 * also refreshes the message mask, which combines the bits that the components want. Calls into
 * components can change the list or destroy the game object, so those loops use a ComponentCursor,
 * which erasure and the destructor keep correct. Code that goes on after such a call checks
 * through a PPtr what is still alive.
 */
#include "Objects/GameObject.h"

#include "Core/Log/Log.h"
#include "Objects/ActiveGameObjectLists.h"
#include "Objects/ComponentCursor.h"
#include "Objects/Managers/Tags.h"
#include "Objects/Messages/EngineMessages.h"
#include "Objects/Messages/MessageHandler.h"
#include "Objects/Transfer/Transfers.h"
#include "Objects/Transform.h"

#include <algorithm>

namespace
{
constexpr int kLayoutVersion = 4;

// The class filter of a walk over the components that receive the message.
auto ReceiversOf(const MessageDefinition& message)
{
    return [&handler = GetMessageHandler(), id = message.GetID()](ClassID classID) {
        return handler.ClassReceives(classID, id);
    };
}
} // namespace

GameObject::GameObject(MemoryLabel label) : Super(label) {}

GameObject::~GameObject()
{
    // A callback may destroy the game object in the middle of a walk. Clearing the pointer ends
    // that walk and keeps the cursor's destructor from writing into freed memory.
    for (ComponentCursor* cursor = m_InnermostCursor; cursor; cursor = cursor->m_Outer)
        cursor->m_GameObject = nullptr;
}

void GameObject::InitializeClass()
{
    CreateActiveGameObjectLists();
    CreateMessageHandler();
}

void GameObject::CleanupClass()
{
    // Takes down in the reverse order of InitializeClass.
    DestroyMessageHandler();
    DestroyActiveGameObjectLists();
}

template <class TransferFunction>
void GameObject::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(kLayoutVersion);
    // In a live copy the list would name the source's components. Cloning has already linked the
    // clone's own.
    if (!transfer.HasFlag(kTransferLiveCopy))
        transfer.Transfer(m_Component, "m_Component", kMetaHidden | kMetaHierarchyLink | kMetaStrongReference);
    transfer.Transfer(m_Layer, "m_Layer");
    TransferConstantString(transfer, m_Name, "m_Name", GetMemoryLabel());
    transfer.Transfer(m_Tag, "m_Tag");
    transfer.Transfer(m_IsActive, "m_IsActive");

    // The stored flag may have changed, so an activity worked out earlier no longer counts.
    if constexpr (TransferFunction::IsReading())
        m_ActiveCache = ActiveCache::Unknown;
}

INSTANTIATE_OBJECT_TRANSFER(GameObject);

void GameObject::OnLoaded(LoadMode)
{
    UpdateMessageMask();
    RelinkActiveNode();
}

void GameObject::ResetDefaults()
{
    m_Layer = kDefaultLayer;
    m_Tag = kUntagged;
}

const char* GameObject::GetName() const
{
    return m_Name.c_str();
}

void GameObject::SetName(std::string_view name)
{
    // An empty name is ignored and the old one stays.
    if (!name.empty())
        m_Name.Assign(name, GetMemoryLabel());
}

void GameObject::SetHideFlags(HideFlags flags)
{
    Super::SetHideFlags(flags);
    for (ComponentCursor cursor(*this); Component* component = cursor.Next();)
        component->SetHideFlags(flags);
}

void GameObject::SetLayer(std::uint32_t layer)
{
    // The type is unsigned, so a negative number passed in, such as -1, becomes a huge one and is
    // refused here too.
    if (layer >= kLayerCount)
    {
        LogError("A game object can only be in one layer. The layer needs to be in the range [0...31]");
        return;
    }
    m_Layer = layer;
    // Sent after the new layer is stored, so receivers that ask for it see the new value.
    SendMessageToComponents(Messages::kOnLayersChanged);
}

void GameObject::SetTag(std::uint16_t tag)
{
    m_Tag = tag;
    RelinkActiveNode();
    // Tag changes share the layer message, so its receivers cannot tell from it which of the two
    // changed.
    SendMessageToComponents(Messages::kOnLayersChanged);
}

Component* GameObject::GetComponentExact(ClassID classID) const
{
    // Compares the listed class itself, so a derived class does not match. With several of the
    // class, the first in the list is taken.
    const auto found = std::ranges::find(m_Component, classID, &ComponentEntry::classID);
    return found != m_Component.end() ? found->component.Get() : nullptr;
}

Component* GameObject::QueryComponent(ClassID baseClassID) const
{
    // Accepts derived classes: asking for Component finds a Transform, which GetComponentExact
    // would not. Only the entry found is resolved.
    const auto found = std::ranges::find_if(
        m_Component, [=](const ComponentEntry& entry) { return ClassDerivesFrom(entry.classID, baseClassID); });
    return found != m_Component.end() ? found->component.Get() : nullptr;
}

Transform* GameObject::GetTransform() const
{
    return ObjectCast<Transform>(GetComponentExact(ClassID::Transform));
}

int GameObject::CountComponentsOfClass(ClassID baseClassID) const
{
    return static_cast<int>(std::ranges::count_if(
        m_Component, [=](const ComponentEntry& entry) { return ClassDerivesFrom(entry.classID, baseClassID); }));
}

int GameObject::GetComponentIndex(const Component& component) const
{
    // Comparing instance IDs touches none of the other components.
    const auto found = std::ranges::find(m_Component, component.GetInstanceID(), &ComponentEntry::instanceID);
    return found != m_Component.end() ? static_cast<int>(found - m_Component.begin()) : kNotListed;
}

void GameObject::LinkComponent(Component& component)
{
    // Sets both sides of the link and calls nothing on the component, which lets cloning build a
    // hierarchy before anything wakes. It does not look for an existing entry, so a component
    // linked twice would be listed twice.
    m_Component.push_back({component.GetClassID(), component.GetInstanceID(), &component});
    component.m_GameObject = this;
}

void GameObject::AttachComponent(Component& component)
{
    // OnLoaded and the message receivers may destroy the component or this game object, and the
    // raw pointers would not show it.
    const PPtr<GameObject> self(this);
    const PPtr<Component> added(&component);

    // Comes before OnLoaded, which may already ask for the game object.
    LinkComponent(component);
    component.SetHideFlags(GetHideFlags());
    component.OnLoaded(IsActive() ? LoadMode::Activated : LoadMode::Default);
    if (added.GetIfLoaded())
        AnnounceNewComponent(component);
    // This may be gone by now, and then no member may be touched.
    if (self.GetIfLoaded())
        UpdateMessageMask();
}

// Ends early when a receiver destroys the component, because the argument points at it.
void GameObject::AnnounceNewComponent(Component& component)
{
    const MessageDefinition& message = Messages::kOnDidAddComponent;
    const MessageArgument argument = MessageArgument::FromObject(ClassID::Component, &component);
    const PPtr<Component> added(&component);

    for (ComponentCursor cursor(*this); Component* receiver = cursor.Next(ReceiversOf(message));)
    {
        GetMessageHandler().Deliver(*receiver, message.GetID(), argument);
        // Returning is also right when the game object itself was destroyed, as the cursor has
        // been cut loose from it by then.
        if (!added.GetIfLoaded())
            return;
    }
}

void GameObject::DetachComponentAtIndex(std::size_t index)
{
    // An entry may have no component behind it; it is still erased.
    if (Component* component = GetComponentPtrAtIndex(index))
        component->m_GameObject = nullptr;
    EraseComponentEntry(index);
    // Follows the erasure, so that the bits of the removed component no longer count.
    UpdateMessageMask();
}

void GameObject::EraseComponentEntry(std::size_t index)
{
    m_Component.erase(m_Component.begin() + static_cast<std::ptrdiff_t>(index));
    for (ComponentCursor* cursor = m_InnermostCursor; cursor; cursor = cursor->m_Outer)
    {
        // Keeps each walk at the same next component. With A, B, C, D and B being visited, the
        // next index is 2: erasing A or B lowers it to 1, where C now stands, while erasing C
        // leaves it at 2, where D now stands.
        if (cursor->m_NextIndex > index)
            --cursor->m_NextIndex;
    }
}

void GameObject::SendMessageToComponents(const MessageDefinition& message, const MessageArgument& argument)
{
    // The filter judges the listed class, so components of classes that do not receive the message
    // are never resolved.
    for (ComponentCursor cursor(*this); Component* receiver = cursor.Next(ReceiversOf(message));)
        GetMessageHandler().Deliver(*receiver, message.GetID(), argument);
}

bool GameObject::WillHandleMessage(const MessageDefinition& message) const
{
    return std::ranges::any_of(m_Component, [&](const ComponentEntry& entry) {
        // The class must receive the message and the component itself must be willing to handle
        // it. The first that passes both ends the search.
        Component* component = ReceiversOf(message)(entry.classID) ? entry.component.Get() : nullptr;
        return component && GetMessageHandler().WillHandle(*component, message.GetID());
    });
}

void GameObject::UpdateMessageMask()
{
    const std::uint32_t oldMask = m_SupportedMessages;
    m_SupportedMessages = 0;
    // During destruction the mask stays zero and the components are not told.
    if (m_IsDestroying)
        return;

    for (ComponentCursor cursor(*this); const Component* component = cursor.Next();)
        m_SupportedMessages |= component->GetWantedMessageMask();
    // Components hear only of a change. Wanted masks 1 and 4 combine to 5; losing a second
    // component that wants 4 leaves 5, and nobody is called.
    if (m_SupportedMessages == oldMask)
        return;

    for (ComponentCursor cursor(*this); Component* component = cursor.Next();)
        component->SetGameObjectMessageMask(m_SupportedMessages);
}

void GameObject::BeginDestruction()
{
    // Set before the calls below, so that a mask update made from within WillDestroy stops early
    // instead of calling components that are being torn down.
    m_IsDestroying = true;
    for (ComponentCursor cursor(*this); Component* component = cursor.Next();)
        component->WillDestroy();
}
