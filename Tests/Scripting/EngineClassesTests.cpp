#include "Assets/Files/PersistentManager.h"
#include "Objects/GameObject.h"
#include "Objects/Lifetime/Creation.h"
#include "Objects/Lifetime/Destruction.h"
#include "Objects/Managers/GameManager.h"
#include "Objects/Object.h"
#include "Objects/ObjectRegistry.h"
#include "Objects/Transfer/SerializedState.h"
#include "Objects/Transform.h"
#include "Tests/Support/LogCapture.h"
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
// that file into an object of the same class that stores exactly what was written, with no warning or error logged on
// the way: a default object is a sound one. The managers are made once, by start-up, from the data's own files.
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
        LogCapture log;
        Object* loaded = storage.LoadObject(instanceID);
        for (const std::string& complaint : log.Errors())
            failures.push_back(name + ": loading logged the error \"" + complaint + "\"");
        for (const std::string& complaint : log.Warnings())
        {
            // A behaviour made with no script says so whenever it loads, as any behaviour whose script is gone.
            if (expected.first != ClassID::MonoBehaviour ||
                complaint != "The referenced script on this Behaviour is missing!")
                failures.push_back(name + ": loading logged the warning \"" + complaint + "\"");
        }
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

// The engine classes that start-up registers, with their numbers, names, bases and whether they are only bases. Stored
// files name classes by these numbers, and scripts name them by these names.
TEST(EngineClassesTest, StartUpRegistersTheEngineClassesWithTheirNumbersAndBases)
{
    struct Expected
    {
        int classID;
        const char* name;
        int baseClassID;
        bool isAbstract;
    };
    const Expected expected[] = {
        {1, "GameObject", 18, false},
        {2, "Component", 18, false},
        {3, "LevelGameManager", 9, true},
        {4, "Transform", 2, false},
        {5, "TimeManager", 6, false},
        {8, "Behaviour", 2, true},
        {9, "GameManager", 0, true},
        {11, "AudioManager", 6, false},
        {13, "InputManager", 6, false},
        {18, "EditorExtension", 0, false},
        {20, "Camera", 8, false},
        {21, "Material", 130, false},
        {23, "MeshRenderer", 25, false},
        {25, "Renderer", 2, true},
        {27, "Texture", 130, true},
        {28, "Texture2D", 27, false},
        {29, "SceneSettings", 3, false},
        {30, "GraphicsSettings", 6, false},
        {33, "MeshFilter", 2, false},
        {43, "Mesh", 130, false},
        {45, "Skybox", 8, false},
        {47, "QualitySettings", 6, false},
        {48, "Shader", 49, false},
        {49, "TextAsset", 130, false},
        {54, "Rigidbody", 2, false},
        {55, "PhysicsManager", 6, false},
        {56, "Collider", 2, true},
        {65, "BoxCollider", 56, false},
        {71, "AnimationManager", 6, false},
        {74, "AnimationClip", 207, false},
        {78, "TagManager", 6, false},
        {81, "AudioListener", 180, false},
        {82, "AudioSource", 180, false},
        {83, "AudioClip", 130, false},
        {84, "RenderTexture", 27, false},
        {89, "Cubemap", 28, false},
        {92, "GUILayer", 8, false},
        {94, "ScriptMapper", 6, false},
        {95, "Animator", 8, false},
        {98, "DelayedCallManager", 6, false},
        {104, "RenderSettings", 3, false},
        {108, "Light", 8, false},
        {111, "Animation", 8, false},
        {114, "MonoBehaviour", 8, false},
        {115, "MonoScript", 49, false},
        {116, "MonoManager", 6, false},
        {121, "Flare", 130, false},
        {123, "LensFlare", 8, false},
        {124, "FlareLayer", 8, false},
        {126, "NavMeshLayers", 6, false},
        {127, "HaloManager", 3, false},
        {128, "Font", 130, false},
        {129, "PlayerSettings", 6, false},
        {130, "NamedObject", 18, true},
        {132, "GUIText", 133, false},
        {133, "GUIElement", 8, true},
        {137, "SkinnedMeshRenderer", 25, false},
        {141, "BuildSettings", 6, false},
        {142, "AssetBundle", 130, false},
        {147, "ResourceManager", 6, false},
        {150, "PreloadData", 130, false},
        {155, "MasterServerInterface", 6, false},
        {157, "LightmapSettings", 3, false},
        {180, "AudioBehaviour", 8, true},
        {196, "NavMeshSettings", 3, false},
        {198, "ParticleSystem", 2, false},
        {199, "ParticleSystemRenderer", 25, false},
        {205, "LODGroup", 2, false},
        {207, "Motion", 130, true},
    };
    std::vector<std::string> failures;
    for (const auto& [number, name, baseNumber, isAbstract] : expected)
    {
        const auto classID = static_cast<ClassID>(number);
        const ClassRegistration* record = FindClassRecord(classID);
        if (record == nullptr || record->name != name || StringToClassID(name) != classID ||
            GetBaseClassID(classID) != static_cast<ClassID>(baseNumber) || record->isAbstract != isAbstract ||
            (record->factory == nullptr) != isAbstract)
            failures.push_back(name);
    }
    EXPECT_THAT(failures, IsEmpty());
}
