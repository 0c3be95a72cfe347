#include "Objects/Lifetime/Destruction.h"

#include "Core/Containers/dynamic_array.h"
#include "Core/Log/Log.h"
#include "Core/Text/Format.h"
#include "Objects/ComponentCursor.h"
#include "Objects/Lifetime/ComponentRemoval.h"
#include "Objects/Managers/DelayedCall.h"
#include "Objects/Managers/ManagerContext.h"
#include "Objects/ObjectRegistry.h"
#include "Objects/ObjectStorage.h"
#include "Objects/Transform.h"

namespace
{
using DestroyList = dynamic_array<InstanceID>;

constexpr const char* kDestroyedTwice =
    "Destroying object multiple times. Don't use DestroyImmediate on the same object in OnDisable or OnDestroy.";
constexpr const char* kGameObjectIsActivating = "Cannot destroy GameObject while it is being activated or deactivated.";

bool Refuse(std::string_view reason, const Object* context = nullptr)
{
    LogError(reason, context ? context->GetInstanceID() : kNoInstanceID);
    return false;
}

std::string DescribeForbiddenMoment(const char* objectKind)
{
    return Format("Destroying %s immediately is not permitted during physics trigger/contact, animation event "
                  "callbacks or OnValidate. You must use Destroy instead.",
                  objectKind);
}

bool MayDestroyComponent(const Component& component, DependencyCheck check)
{
    ScriptingHooks* hooks = GetScriptingHooks();
    if (hooks && component.IsDerivedFrom(ClassID::MonoBehaviour) && hooks->IsBehaviourDestroying(component))
        return Refuse(kDestroyedTwice);

    const GameObject* gameObject = component.GetGameObject();
    if (!gameObject)
        return true;
    if (IsImmediateDestroyForbidden())
        return Refuse(DescribeForbiddenMoment("components"), &component);
    if (gameObject->IsDestroying())
        return Refuse(kDestroyedTwice);
    if (gameObject->IsActivating())
        return Refuse("Cannot destroy Component while GameObject is being activated or deactivated.", gameObject);

    std::string error;
    if (check == DependencyCheck::Apply && !CanRemoveComponent(component, ClassID::Undefined, error))
        return Refuse(error, &component);
    return true;
}

bool MayDestroyGameObject(const GameObject& gameObject)
{
    if (IsImmediateDestroyForbidden())
        return Refuse(DescribeForbiddenMoment("GameObjects"), &gameObject);
    if (gameObject.IsDestroying())
        return Refuse(kDestroyedTwice);

    const GameObject* parent = gameObject.GetParent();
    if (gameObject.IsActivating() || (parent && parent->IsActivating()))
        return Refuse(kGameObjectIsActivating, &gameObject);
    return true;
}

void DetachFromGameObject(Component& component)
{
    GameObject* gameObject = component.GetGameObject();
    if (!gameObject)
        return;

    const int index = gameObject->GetComponentIndex(component);
    if (index == GameObject::kNotListed)
        LogError("Component Removing internal failure");
    else
        gameObject->DetachComponentAtIndex(static_cast<std::size_t>(index));
}

// Both callbacks run scripts, which may get to destroy the component first.
void DestroyComponent(Component& component)
{
    const PPtr<Component> self(&component);

    if (const GameObject* gameObject = component.GetGameObject(); gameObject && gameObject->IsActive())
        component.Deactivate(DeactivateMode::ComponentDestroyed);
    if (!self.GetIfLoaded())
        return;

    component.WillDestroy();
    if (!self.GetIfLoaded())
        return;

    DetachFromGameObject(component);
    DestroySingleObject(&component);
}

void CutFromParent(const GameObject& gameObject)
{
    if (Transform* transform = gameObject.GetTransform())
    {
        transform->RemoveFromParent();
        transform->ForgetParent();
    }
}

// The visitor may take any children out of the list, but must not destroy the one it is given.
template <class Visitor>
void ForEachRemainingChild(const GameObject& parent, Visitor visit)
{
    const Transform* transform = parent.GetTransform();
    for (std::size_t index = 0; transform && index < transform->GetChildCount();)
    {
        const Transform* child = transform->GetChild(index);
        if (GameObject* gameObject = child ? child->GetGameObject() : nullptr)
            visit(*gameObject);

        if (index < transform->GetChildCount() && transform->GetChild(index) == child)
            ++index;
        else if (child->GetParent() == transform)
            index = transform->FindChildSlot(*child) + 1;
    }
}

// Tells the subtree's components, parents first, and answers how many objects that were.
std::size_t AnnounceDestruction(GameObject& gameObject)
{
    if (gameObject.IsActivating())
    {
        LogError(kGameObjectIsActivating, gameObject.GetInstanceID());
        return 0;
    }
    if (gameObject.IsDestroying())
    {
        // One of its own callbacks is destroying an ancestor. The destruction that is under way finishes it.
        CutFromParent(gameObject);
        return 0;
    }

    gameObject.BeginDestruction();
    std::size_t count = gameObject.GetComponentCount() + 1;
    ForEachRemainingChild(gameObject, [&](GameObject& child) { count += AnnounceDestruction(child); });
    return count;
}

void AppendToDestroyList(const Object& object, DestroyList& list)
{
    if (ObjectStorage* storage = GetObjectStorage(); storage && object.IsPersistent())
        storage->MakeObjectUnpersistent(object.GetInstanceID(), UnpersistMode::RemoveFromFile);
    list.push_back(object.GetInstanceID());
}

// An object in the middle of an activation pass lives on as a root, with its subtree.
void CollectSubtree(GameObject& gameObject, DestroyList& list)
{
    if (gameObject.IsActivating())
    {
        CutFromParent(gameObject);
        LogError(kGameObjectIsActivating, gameObject.GetInstanceID());
        return;
    }

    ForEachRemainingChild(gameObject, [&](GameObject& child) { CollectSubtree(child, list); });
    for (ComponentCursor cursor(gameObject); const Component* component = cursor.Next();)
        AppendToDestroyList(*component, list);
    AppendToDestroyList(gameObject, list);
}

// The objects of a hierarchy point at each other, so all their listeners are told while the whole still stands.
void TellListeners(const DestroyList& list)
{
    for (const InstanceID instanceID : list)
    {
        if (Object* object = FindObjectInMemory(instanceID))
            object->DismissListeners();
    }
}

// Each pass collects the IDs first and looks each one up at its turn, so what an earlier destruction took is skipped.
template <class Predicate>
void DestroyGameObjectsWhere(Predicate shouldDestroy)
{
    std::vector<InstanceID> instanceIDs;
    FindObjectIDsOfClass(ClassID::GameObject, &instanceIDs, true);
    for (const InstanceID instanceID : instanceIDs)
    {
        auto* gameObject = ObjectCast<GameObject>(FindObjectInMemory(instanceID));
        if (gameObject != nullptr && !gameObject->IsPersistent() && shouldDestroy(*gameObject))
            DestroyGameObjectHierarchy(*gameObject);
    }
}

// For holders of the registry mutex.
template <class Predicate>
void DestroyObjectsWhere(Predicate shouldDestroy)
{
    std::vector<InstanceID> instanceIDs;
    FindObjectIDsOfClass(ClassID::Object, &instanceIDs, true);
    for (const InstanceID instanceID : instanceIDs)
    {
        Object* object = FindObjectInMemory(instanceID);
        if (object != nullptr && shouldDestroy(*object))
            Object::DestroyNoLock(object);
    }
}
} // namespace

void DestroyObjectImmediate(Object* object, DependencyCheck check)
{
    if (!object)
        return;

    if (Component* component = ObjectCast<Component>(object))
    {
        if (MayDestroyComponent(*component, check))
            DestroyComponent(*component);
    }
    else if (GameObject* gameObject = ObjectCast<GameObject>(object))
    {
        if (MayDestroyGameObject(*gameObject))
            DestroyGameObjectHierarchy(*gameObject);
    }
    else if (object->IsDerivedFrom(ClassID::AssetBundle))
    {
        LogError("Destroying AssetBundle directly is not permitted.\nUse AssetBundle.UnloadBundle to destroy an asset "
                 "bundle.",
                 object->GetInstanceID());
    }
    else
    {
        DestroySingleObject(object);
    }
}

void DestroyObjectDelayed(Object* object, float delay)
{
    constexpr float kNoRepeat = 0.0f;
    const DelayedCallback destroy = [](Object* due, void*) { DestroyObjectImmediate(due); };
    CallDelayed(destroy, object, delay, nullptr, kNoRepeat, nullptr,
                DelayedCallMode::AfterFixedStep | DelayedCallMode::AfterUpdate);
}

void DestroyGameObjectHierarchy(GameObject& top)
{
    if (top.IsDestroying())
        return;

    // A subtree just moved under an inactive top may still count itself active, because the change of parent
    // reaches it only after the receivers of the move have run. A pass over the inactive top puts it right.
    const PPtr<GameObject> self(&top);
    const bool wasActive = top.IsActive();
    top.Deactivate(DeactivateMode::GameObjectDestroyed);
    if (!wasActive)
        top.RunActivationPass(DeactivateMode::GameObjectDestroyed);
    if (!self.GetIfLoaded())
        return;

    const std::size_t count = AnnounceDestruction(top);
    CutFromParent(top);

    DestroyList list(MemoryLabel::GarbageCollector);
    list.reserve(count);
    CollectSubtree(top, list);
    PrefetchInstanceIDs({list.data(), list.size()});
    TellListeners(list);
    DestroyObjectsByInstanceIDs({list.data(), list.size()});
}

// Each ID is looked up at its turn: it may be listed twice, or a listener may have destroyed its object.
void DestroyObjectsByInstanceIDs(std::span<const InstanceID> instanceIDs)
{
    const ObjectRegistryLock lock;
    for (const InstanceID instanceID : instanceIDs)
    {
        if (Object* object = FindObjectInMemory(instanceID))
            Object::DestroyNoLock(object);
    }
}

void DestroyAllObjects()
{
    // The scene's game objects go first and are told, then those kept across levels; the game objects of stored
    // files (prefabs) are never told.
    const auto isDontSave = [](const Object& object) { return HasAnyFlag(object.GetHideFlags(), HideFlags::DontSave); };
    DestroyGameObjectsWhere([&](const GameObject& gameObject) { return !isDontSave(gameObject); });
    DestroyGameObjectsWhere([](const GameObject&) { return true; });

    // Then every other object, quietly: the managers last, so that what goes before them may still reach them.
    const auto isManager = [](const Object& object) { return object.IsDerivedFrom(ClassID::GameManager); };
    {
        const ObjectRegistryLock lock;
        DestroyObjectsWhere([&](const Object& object) { return !isManager(object) && !isDontSave(object); });
        DestroyObjectsWhere([&](const Object& object) { return !isManager(object); });
    }
    // The player settings stay in their slot until the very end. A manager leaves its file as it goes, which takes
    // the storage's lock before the registry's, so the registry is not held here.
    for (std::size_t slot = kManagerCount - 1; slot > 0; --slot)
    {
        const auto managerSlot = static_cast<ManagerSlot>(slot);
        DestroySingleObject(GetManagerPtrFromContext(managerSlot));
        SetManagerInContext(managerSlot, nullptr);
    }
    const ObjectRegistryLock lock;
    DestroyObjectsWhere([](const Object&) { return true; });
}
