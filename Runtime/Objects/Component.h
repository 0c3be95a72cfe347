// A part of a game object. A component belongs to at most one game object, takes its name from it and is destroyed
// with it. Add and destroy components through Objects/Lifetime/. Main thread only.
#pragma once

#include "Objects/CachedObjectReference.h"
#include "Objects/EditorExtension.h"
#include "Objects/Messages/MessageDefinition.h"

#include <cstdint>

class GameObject;

// Why a component stops being active.
enum class DeactivateMode
{
    Normal = 0,
    ComponentDestroyed = 2,
    GameObjectDestroyed = 3,
};

class Component : public EditorExtension
{
    DECLARE_OBJECT_CLASS(Component, EditorExtension)

public:
    explicit Component(MemoryLabel label) : Super(label) {}

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void OnLoaded(LoadMode mode) override;
    void CheckConsistency() override;
    // The game object's name; the class name while detached.
    const char* GetName() const override;
    void SetName(std::string_view name) override;

    // The bits this component adds to its game object's message mask, and the news of that mask's new value.
    // Neither may add or destroy objects.
    virtual std::uint32_t GetWantedMessageMask() const { return 0; }
    virtual void SetGameObjectMessageMask(std::uint32_t) {}
    // The last call before this component, or its game object, is deleted.
    virtual void WillDestroy() {}
    // Undoes what OnLoaded did for an active game object.
    virtual void Deactivate(DeactivateMode) {}

    // Null while detached.
    GameObject* GetGameObject() const;
    // The game object when its address is known already, else null. Finds nothing.
    const GameObject* GetGameObjectIfResolved() const { return m_GameObject.GetIfResolved(); }
    void SendMessageToGameObject(const MessageDefinition& message, const MessageArgument& argument = {});

private:
    friend class GameObject;

    CachedObjectReference<GameObject> m_GameObject;
};
