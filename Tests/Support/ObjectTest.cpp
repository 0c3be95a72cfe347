#include "Tests/Support/ObjectTest.h"

#include "Objects/GameObject.h"
#include "Objects/Lifetime/Destruction.h"
#include "Objects/ObjectModel.h"
#include "Objects/ObjectStorage.h"

namespace
{
// Oldest last, and by ID, because destroying one object may take others with it.
template <class Destroy>
void DestroyEach(ClassID classID, Destroy destroy)
{
    std::vector<InstanceID> instanceIDs;
    FindObjectIDsOfClass(classID, &instanceIDs, true);
    for (const InstanceID instanceID : instanceIDs)
    {
        if (Object* object = FindObjectInMemory(instanceID))
            destroy(*object);
    }
}

void DestroyRemainingObjects()
{
    DestroyEach(ClassID::GameObject,
                [](Object& object) { DestroyGameObjectHierarchy(static_cast<GameObject&>(object)); });

    // The managers go last, since other objects use them to the end.
    for (const ClassID classID : {ClassID::EditorExtension, ClassID::Object})
        DestroyEach(classID, [](Object& object) { DestroySingleObject(&object); });
}
} // namespace

void ObjectTest::SetUp()
{
    InitializeObjectModel([this] { RegisterTestClasses(); });
}

void ObjectTest::TearDown()
{
    SetObjectStorage(nullptr);
    SetScriptingHooks(nullptr);
    SetImmediateDestroyForbidden(false);
    DestroyRemainingObjects();
    CleanupObjectModel();
}
