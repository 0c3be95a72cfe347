// A scene object: a name, a layer, a tag, an active flag and its components in the order they were added. It is
// active in the hierarchy while its own flag is set, it is not stored in a file and its parent is active.
//
// Whatever calls the components (messages, activation, attaching) may run scripts, and those may destroy anything,
// this game object included: a caller that goes on afterwards looks it up again by instance ID. Create and destroy
// game objects through Objects/Lifetime/. Main thread only.
#pragma once

#include "Core/Containers/List.h"
#include "Core/Text/ConstantString.h"
#include "Objects/Component.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class ComponentCursor;
class LoadedObjectLists;
class Transform;

class GameObject final : public EditorExtension
{
    DECLARE_OBJECT_CLASS(GameObject, EditorExtension)

public:
    explicit GameObject(MemoryLabel label);
    // Does not destroy the components.
    ~GameObject() override;

    static void InitializeClass();
    static void CleanupClass();

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void OnLoaded(LoadMode mode) override;
    void CheckConsistency() override;
    // For a component that goes while a game object other than its own may list it, as a damaged file can make one
    // do: every game object in memory that lists it looks it up by instance ID again.
    static void ForgetListedComponent(const Component& component);
    void ResetDefaults() override;
    const char* GetName() const override;
    // An empty name is ignored.
    void SetName(std::string_view name) override;
    // The components get the same flags.
    void SetHideFlags(HideFlags flags) override;

    std::uint32_t GetLayer() const { return m_Layer; }
    void SetLayer(std::uint32_t layer);
    std::uint16_t GetTag() const { return m_Tag; }
    void SetTag(std::uint16_t tag);

    // Components. The searches answer the first match, or null.
    std::size_t GetComponentCount() const { return m_Component.size(); }
    Component* GetComponentPtrAtIndex(std::size_t index) const { return m_Component[index].component.Get(); }
    Component* GetComponentExact(ClassID classID) const;
    Component* QueryComponent(ClassID baseClassID) const;
    template <class T>
    T* QueryComponent() const
    {
        return ObjectCast<T>(QueryComponent(T::kClassID));
    }
    Transform* GetTransform() const;
    // The game object of the transform's parent; null for a root.
    GameObject* GetParent() const;
    int CountComponentsOfClass(ClassID baseClassID) const;
    static constexpr int kNotListed = -1;
    int GetComponentIndex(const Component& component) const;

    // The unchecked steps beneath AddComponent and DestroyObjectImmediate.
    void AttachComponent(Component& component);
    void DetachComponentAtIndex(std::size_t index);
    // Only joins the two, with no callbacks. For cloning, which wakes everything afterwards.
    void LinkComponent(Component& component);

    // Activity.
    bool IsActive() const;
    bool IsSelfActive() const { return m_IsActive; }
    bool IsActivating() const { return m_IsActivating; }
    void Activate();
    void Deactivate(DeactivateMode mode = DeactivateMode::Normal);
    void SetActiveRecursively(bool active);
    // Catches up with a change of parent.
    void RefreshActivation();
    // Brings the subtree's activity up to date. Components that become inactive are told at once, children first;
    // those that become active are woken once the whole subtree has been marked.
    void RunActivationPass(DeactivateMode mode);
    void RelinkActiveNode();

    // Messages. A component added by a receiver is reached by the same send.
    void SendMessageToComponents(const MessageDefinition& message, const MessageArgument& argument = {});
    bool WillHandleMessage(const MessageDefinition& message) const;
    // The union of the components' wanted-message masks.
    std::uint32_t GetSupportedMessages() const { return m_SupportedMessages; }
    void UpdateMessageMask();

    // Destruction. From BeginDestruction on, the object cannot be activated, moved or given components.
    bool IsDestroying() const { return m_IsDestroying; }
    void BeginDestruction();

private:
    friend class ComponentCursor;

    // The class is kept beside the reference, so that searches and sends need not touch the components. So is the
    // instance ID: a component that a damaged file lists here but assigns to another game object may be destroyed
    // while this one loads, after a look through this list cached its address, and the ID finds it gone.
    struct ComponentEntry
    {
        ClassID classID = ClassID::Undefined;
        InstanceID instanceID = kNoInstanceID;
        CachedObjectReference<Component> component;

        static const char* GetTypeString() { return "pair"; }
        template <class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            transfer.TransferWithTypeName(classID, "first", "SInt32");
            transfer.Transfer(component, "second");
            instanceID = component.GetInstanceID();
        }

        // Drops the cached address, so that the next use looks the component up by its ID.
        void ForgetAddress() { component.SetInstanceID(instanceID); }
    };

    enum class ActiveCache : std::uint8_t
    {
        Inactive = 0,
        Active = 1,
        Unknown = 255,
    };

    void EraseComponentEntry(std::size_t index);
    void AnnounceNewComponent(Component& component);

    void SetOwnFlagRecursively(bool active);
    void UpdateActivation(DeactivateMode mode, LoadedObjectLists& wakeQueue);
    void QueueComponents(LoadedObjectLists& wakeQueue);
    void DeactivateComponents(DeactivateMode mode);

    void RemoveUnavailableComponents();
    void LoadComponents();
    void ForgetComponentAddresses();
    void RemoveBrokenComponents();
    bool RepairComponentEntry(std::size_t index);

    std::vector<ComponentEntry> m_Component;
    std::uint32_t m_Layer = 0;
    std::uint16_t m_Tag = 0;
    bool m_IsActive = false;
    mutable ActiveCache m_ActiveCache = ActiveCache::Unknown;
    bool m_IsDestroying = false;
    bool m_IsActivating = false;
    std::uint32_t m_SupportedMessages = 0;
    ConstantString m_Name;
    ListNode<GameObject> m_ActiveNode{this};
    ComponentCursor* m_InnermostCursor = nullptr;
};
