/*
 * Clones in two passes. The first creates an empty clone for each source, links the new hierarchy
 * and enters the pairs in the table; the second copies the fields through a memory buffer and
 * redirects references. They are separate because a reference can be redirected only when the
 * clone it should lead to has an ID. Instantiate then names and places the result, and wakes the
 * clones last.
 */
#include "Objects/Cloning/Cloning.h"

#include "Objects/Cloning/BlockMemoryCacheWriter.h"
#include "Objects/GameObject.h"
#include "Objects/LoadedObjectLists.h"
#include "Objects/Transfer/MemoryCacherReadBlocks.h"
#include "Objects/Transfer/Transfers.h"
#include "Objects/Transform.h"

#include <string>

namespace
{
constexpr const char* kCloneSuffix = "(Clone)";

// The game object that an object is or belongs to, if any.
GameObject* FindGameObjectOf(Object& object)
{
    // A detached component gives null here, and ProduceClones then copies it alone.
    if (const Component* component = ObjectCast<Component>(&object))
        return component->GetGameObject();
    return ObjectCast<GameObject>(&object);
}

template <class T>
T* ProduceCloneObject(T& source, TempRemapTable& table)
{
    Object* clone = CreateObjectFromClassID(source.GetClassID());
    if (!clone)
        return nullptr;

    // A script behaviour's script decides which fields it reads, so the clone needs that first.
    if (ScriptingHooks* scripting = GetScriptingHooks(); scripting && source.IsDerivedFrom(ClassID::MonoBehaviour))
        scripting->CopyScriptReference(source, *clone);
    table.Insert(source.GetInstanceID(), clone->GetInstanceID());
    // The clone was made from the source's own class ID, so it has at least type T.
    return static_cast<T*>(clone);
}

void ProduceComponentClones(const GameObject& source, GameObject& clone, TempRemapTable& table)
{
    for (std::size_t index = 0; index < source.GetComponentCount(); ++index)
    {
        Component* component = source.GetComponentPtrAtIndex(index);
        // An entry without a component, or one whose clone cannot be made, is skipped and the rest
        // are still cloned.
        if (Component* componentClone = component ? ProduceCloneObject(*component, table) : nullptr)
            clone.LinkComponent(*componentClone);
    }
}

// Builds the links that a live copy leaves out, and answers the clone's transform.
Transform* ProduceGameObjectClone(GameObject& source, TempRemapTable& table)
{
    GameObject* clone = ProduceCloneObject(source, table);
    if (!clone)
        return nullptr;
    ProduceComponentClones(source, *clone, table);

    Transform* cloneTransform = clone->GetTransform();
    if (!cloneTransform)
        return nullptr;

    // Needs no null check: the clone has a transform only if one was cloned from the source.
    const Transform& sourceTransform = *source.GetTransform();
    cloneTransform->ReserveChildren(sourceTransform.GetChildCount());
    for (std::size_t slot = 0; slot < sourceTransform.GetChildCount(); ++slot)
    {
        const Transform* child = sourceTransform.GetChild(slot);
        GameObject* childObject = child ? child->GetGameObject() : nullptr;
        // Each child's whole subtree is finished before it is linked. A child that yields no
        // transform is left out.
        if (Transform* childClone = childObject ? ProduceGameObjectClone(*childObject, table) : nullptr)
            cloneTransform->LinkChild(*childClone);
    }
    return cloneTransform;
}

void ProduceClones(Object& source, TempRemapTable& table)
{
    if (GameObject* gameObject = FindGameObjectOf(source))
        ProduceGameObjectClone(*gameObject, table);
    else
        ProduceCloneObject(source, table);
}

void CopyFields(Object& source, Object& clone, BlockMemoryCacheWriter& buffer)
{
    // The live copy flag leaves out the component list and the components' game object. Without it
    // the copy would overwrite the links just built with those of the source.
    BinaryWriteTransfer write(buffer, kTransferLiveCopy);
    source.TransferWrite(write);
    // The buffer's length is set only when its writing is finished, so this must come before the
    // reader asks for it.
    write.FinishWriting();

    MemoryCacherReadBlocks written(buffer.GetBlocks(), buffer.GetLength(), buffer.GetBlockSize());
    BinaryReadTransfer read(written, 0, buffer.GetLength(), kTransferLiveCopy);
    clone.TransferRead(read);
    read.End();
}

void CopyAndRemap(const TempRemapTable& table)
{
    // One buffer serves all pairs, so blocks allocated for one object are used again for the next.
    BlockMemoryCacheWriter buffer(MemoryLabel::IOTemp);
    RemapFunctorTempRemapTable functor(table);
    IDRemapTransfer remap(functor, kTransferLiveCopy, /*writeBack=*/true);
    for (const auto [sourceID, cloneID] : table.GetPairs())
    {
        Object& clone = *FindObjectInMemory(cloneID);
        CopyFields(*FindObjectInMemory(sourceID), clone, buffer);
        // All pairs are in the table by now, so the order of the loop does not matter. With the
        // pair (10, 42), a copied reference to 10 becomes 42, whether or not object 42 has its
        // fields yet.
        clone.TransferRemap(remap);
    }
}

// `prepare` sees the named clone before anything is woken.
template <class Prepare>
Object* InstantiateWith(Object& source, const Prepare& prepare)
{
    TempRemapTable table;
    // Kept as a PPtr because waking may destroy the clone, which a raw pointer could not show.
    const PPtr<Object> clone(CloneObject(source, table));
    if (Object* made = clone.GetIfLoaded())
    {
        // The name is copied into a string first, since SetName replaces the text that GetName
        // points to. "Crate" becomes "Crate(Clone)"; for a component this renames its game object.
        made->SetName(std::string(made->GetName()) + kCloneSuffix);
        prepare(*made);
    }
    AwakeClonedObjects(table);
    return clone.GetIfLoaded();
}
} // namespace

Object* Instantiate(Object& source)
{
    return InstantiateWith(source, [](Object&) {});
}

Object* InstantiateAt(Object& source, const Vector3f& position, const Quaternionf& rotation)
{
    return InstantiateWith(source, [&](Object& clone) {
        const GameObject* gameObject = FindGameObjectOf(clone);
        // An object without a transform is cloned all the same, and the position is ignored.
        if (Transform* transform = gameObject ? gameObject->GetTransform() : nullptr)
            transform->SetPositionAndRotation(position, rotation);
    });
}

Object* CloneObject(Object& source, TempRemapTable& table)
{
    ProduceClones(source, table);
    CopyAndRemap(table);
    // Answers the clone of the object passed in: for a component that is the cloned component, not
    // its game object. If that clone could not be made, the table has no entry for it.
    return InstanceIDToObject(table.FindClone(source.GetInstanceID()));
}

void AwakeClonedObjects(const TempRemapTable& table)
{
    LoadedObjectLists queue(MemoryLabel::SerializationTemp);
    queue.Reserve(table.GetPairs().size());
    for (const TempRemapTable::Pair& pair : table.GetPairs())
    {
        if (Object* clone = FindObjectInMemory(pair.clone))
        {
            clone->SetHideFlags(HideFlags::None);
            queue.Add(*clone);
        }
    }
    // Runs after the loop, so that every clone is queued before the first one wakes.
    queue.AwakeInScriptOrder(LoadMode::CreatedFromCode);
}
