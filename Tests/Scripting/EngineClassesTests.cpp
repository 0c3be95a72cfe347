#include "Assets/Files/PersistentManager.h"
#include "Objects/GameObject.h"
#include "Objects/Lifetime/Creation.h"
#include "Objects/Lifetime/Destruction.h"
#include "Objects/Managers/GameManager.h"
#include "Objects/Object.h"
#include "Objects/ObjectRegistry.h"
#include "Objects/Transfer/SerializedState.h"
#include "Objects/Transform.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tools/Builder/OutputFile.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace
{
using testing::IsEmpty;

std::vector<std::uint8_t> StoredForm(Object& object)
{
    dynamic_array<std::uint8_t> stored(MemoryLabel::Serialization);
    WriteObjectToBuffer(object, stored, kTransferConvertReferences);
    return {stored.begin(), stored.end()};
}

// A clip made from code has no runtime record yet; the stored empty one is built on load, and its size with it.
bool DerivesStoredFieldsOnLoad(ClassID classID)
{
    return classID == ClassID::AnimationClip;
}

// Game objects go with their components; the other objects one by one.
void DestroyAll(const std::vector<Object*>& objects)
{
    std::vector<Object*> loose;
    std::vector<GameObject*> gameObjects;
    for (Object* object : objects)
    {
        if (auto* gameObject = dynamic_cast<GameObject*>(object))
            gameObjects.push_back(gameObject);
        else if (!object->IsDerivedFrom(ClassID::Component) ||
                 static_cast<Component*>(object)->GetGameObject() == nullptr)
            loose.push_back(object);
    }
    for (GameObject* gameObject : gameObjects)
        DestroyObjectImmediate(gameObject);
    for (Object* object : loose)
        DestroySingleObject(object);
}
} // namespace

// Every class the player registers can be made from its number, written to a serialized file, and read back from
// that file into an object of the same class that stores exactly what was written. The managers are made once, by
// start-up, from the data's own files.
TEST(EngineClassesTest, EveryRegisteredClassIsMadeStoredAndLoadedFromAFile)
{
    std::vector<ClassID> classes;
    FindAllDerivedClasses(ClassID::Object, &classes, true);
    ASSERT_GT(classes.size(), 50u);

    TemporaryFolder folder;
    const std::string path = folder.Path("classes.assets");
    std::vector<Object*> made;
    std::vector<std::string> failures;
    for (const ClassID classID : classes)
    {
        if (ClassDerivesFrom(classID, ClassID::GameManager))
            continue;
        if (classID == ClassID::GameObject)
        {
            // A game object is stored with its transform, as a level holds it.
            GameObject& gameObject = CreateGameObjectWithTransform("Stored");
            made.push_back(&gameObject);
            made.push_back(gameObject.GetTransform());
            continue;
        }
        Object* object = CreateObjectFromClassID(classID);
        if (object == nullptr)
        {
            failures.push_back(ClassIDToString(classID) + ": not made");
            continue;
        }
        // As scripts and the engine make them: an asset is ready for use, a component waits for its game object.
        object->ResetDefaults();
        if (!ClassDerivesFrom(classID, ClassID::Component))
            object->OnLoaded(LoadMode::CreatedFromCode);
        made.push_back(object);
    }

    std::map<PathID, std::pair<ClassID, std::vector<std::uint8_t>>> written;
    {
        OutputFile file(path);
        file.Append(made);
        const Bytes bytes = file.Write();
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        PathID pathID = 1;
        for (Object* object : made)
            written[pathID++] = {object->GetClassID(), StoredForm(*object)};
    }
    DestroyAll(made);

    PersistentManager& storage = GetPersistentManager();
    std::vector<Object*> loadedObjects;
    for (const auto& [pathID, expected] : written)
    {
        const std::string name = ClassIDToString(expected.first);
        const InstanceID instanceID = storage.InstanceIDForPathAndPathID(path, pathID);
        Object* loaded = storage.LoadObject(instanceID);
        if (loaded == nullptr || loaded->GetClassID() != expected.first)
            failures.push_back(name + ": not loaded");
        else if (StoredForm(*loaded) != expected.second && !DerivesStoredFieldsOnLoad(expected.first))
            failures.push_back(name + ": loaded with other fields");
        if (loaded != nullptr && std::find(loadedObjects.begin(), loadedObjects.end(), loaded) == loadedObjects.end())
            loadedObjects.push_back(loaded);
    }
    DestroyAll(loadedObjects);
    storage.UnmapFile(path);

    EXPECT_THAT(failures, IsEmpty());
}

TEST(EngineClassesTest, EveryRegisteredManagerWasLoadedByStartUp)
{
    std::vector<ClassID> managers;
    FindAllDerivedClasses(ClassID::GameManager, &managers, true);
    ASSERT_FALSE(managers.empty());
    std::vector<std::string> missing;
    for (const ClassID classID : managers)
    {
        if (FindObjectsOfClass(classID, nullptr) == 0)
            missing.push_back(ClassIDToString(classID));
    }
    EXPECT_THAT(missing, IsEmpty());
}
