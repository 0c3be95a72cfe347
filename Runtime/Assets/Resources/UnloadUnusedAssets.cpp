#include "Assets/Resources/UnloadUnusedAssets.h"

#include "Assets/Files/PersistentManager.h"
#include "Core/Containers/HashMap.h"
#include "Core/Log/Console.h"
#include "Core/Log/Log.h"
#include "Core/Time/MonotonicClock.h"
#include "Objects/Component.h"
#include "Objects/Lifetime/Destruction.h"
#include "Objects/Managers/ManagerContext.h"
#include "Objects/ScriptingHooks.h"
#include "Objects/Transfer/IDRemapTransfer.h"

#include <algorithm>

namespace
{
constexpr TransferFlags kCollectorTransferFlags = 0x2002000;

// Their references are not followed. They have none, or only list assets that may come and go.
constexpr ClassID kLeafClasses[] = {
    ClassID::Texture,       ClassID::Texture2D,       ClassID::Mesh,         ClassID::TagManager,
    ClassID::RenderTexture, ClassID::Cubemap,         ClassID::ScriptMapper, ClassID::MonoScript,
    ClassID::AssetBundle,   ClassID::ResourceManager, ClassID::PreloadData,
};

// The scene's structure is never collected and leads to nothing but the scene's components, which are roots anyway.
bool IsSceneStructure(const Object& object)
{
    const ClassID classID = object.GetClassID();
    return !object.IsPersistent() && (classID == ClassID::GameObject || classID == ClassID::Transform);
}

bool IsRoot(Object& object)
{
    if (object.GetClassID() == ClassID::AssetBundle || HasAnyFlag(object.GetHideFlags(), HideFlags::DontSave))
        return true;
    const auto* component = ObjectCast<Component>(&object);
    if (component == nullptr || object.IsPersistent())
        return false;
    // A script object without a game object is an asset.
    return object.GetClassID() != ClassID::MonoBehaviour || component->GetGameObject() != nullptr;
}

// Marks by instance ID, so it never loads anything, and with a stack of its own, so a long chain cannot overflow.
class GenericSlowGarbageCollector final : public GenerateIDFunctor
{
public:
    void FindLiveObjects()
    {
        std::vector<Object*> objects;
        FindObjectsOfClass(ClassID::Object, &objects);
        for (Object* object : objects)
        {
            if (IsSceneStructure(*object))
                continue;
            if (IsRoot(*object))
                Follow(*object);
            else
                m_Candidates.push_back(object);
        }
    }

    void CreateObjectMapping()
    {
        m_Unmarked.resize(m_Candidates.size());
        for (Object* candidate : m_Candidates)
            m_Unmarked[candidate->GetInstanceID()] = candidate;
    }

    void MarkObjects()
    {
        for (const Object* manager : GetManagerContext().managers)
        {
            if (manager != nullptr)
                MarkInstanceID(manager->GetInstanceID());
        }
        // What managed code can reach is live too: what the classes' statics hold, and what each script object and
        // its coroutines hold, as the script objects are marked.
        ScriptingHooks* hooks = GetScriptingHooks();
        std::unique_ptr<ManagedReferenceWalk> managedWalk =
            hooks != nullptr ? hooks->BeginManagedReferenceWalk(MarkReachedByScripts, this, m_Candidates.size())
                             : nullptr;
        if (managedWalk != nullptr)
            managedWalk->WalkFromStatics();
        IDRemapTransfer transfer(*this, kCollectorTransferFlags, false);
        // Each run of the managed walks makes every walk asked for so far, after the native marks that asked for
        // them; the marking ends when one reaches nothing new.
        do
        {
            while (!m_MarkStack.empty())
            {
                Object* object = m_MarkStack.back();
                m_MarkStack.pop_back();
                object->TransferRemap(transfer);
                if (managedWalk != nullptr && object->GetClassID() == ClassID::MonoBehaviour)
                    managedWalk->WalkFromScriptObject(*object);
            }
            if (managedWalk != nullptr && !managedWalk->Run())
            {
                // What managed code holds is unknown, so nothing is unused.
                LogError("What scripts hold could not be walked (the script runtime did not pause, or its heap "
                         "did not fit); no asset is unloaded.");
                m_Unmarked.clear();
                return;
            }
        } while (!m_MarkStack.empty());
    }

    // Script behaviours hear of it first, while every object to be freed still exists; their scripts may run.
    void DeleteObjects() const
    {
        std::vector<InstanceID> unused;
        std::vector<InstanceID> scripts;
        for (const auto& [instanceID, object] : m_Unmarked)
        {
            unused.push_back(instanceID);
            if (object->GetClassID() == ClassID::MonoBehaviour)
                scripts.push_back(instanceID);
        }
        ScriptingHooks* hooks = GetScriptingHooks();
        for (const InstanceID script : scripts)
        {
            Object* behaviour = FindObjectInMemory(script);
            if (behaviour != nullptr && hooks != nullptr && !hooks->WillUnloadScriptBehaviour(*behaviour))
                std::erase(unused, script);
        }
        DestroyObjectsByInstanceIDs(unused);
    }

private:
    static void MarkReachedByScripts(InstanceID instanceID, void* collector)
    {
        static_cast<GenericSlowGarbageCollector*>(collector)->MarkInstanceID(instanceID);
    }

    InstanceID RemapID(InstanceID instanceID, TransferMetaFlags) override
    {
        MarkInstanceID(instanceID);
        return instanceID;
    }

    void MarkInstanceID(InstanceID instanceID)
    {
        if (const auto found = m_Unmarked.find(instanceID); found != m_Unmarked.end())
        {
            Follow(*found->second);
            m_Unmarked.erase(found);
        }
    }

    void Follow(Object& object)
    {
        if (std::ranges::count(kLeafClasses, object.GetClassID()) == 0)
            m_MarkStack.push_back(&object);
    }

    // No object has an odd ID.
    static constexpr InstanceID kEmptyKey = -1;
    static constexpr InstanceID kDeletedKey = -3;

    std::vector<Object*> m_Candidates;
    HashMap<InstanceID, Object*> m_Unmarked{kEmptyKey, kDeletedKey};
    std::vector<Object*> m_MarkStack;
};

int CountObjects()
{
    return FindObjectsOfClass(ClassID::Object, nullptr);
}

double MeasureMilliseconds(const auto& work)
{
    const double start = GetMonotonicSeconds();
    work();
    return (GetMonotonicSeconds() - start) * 1000.0;
}
} // namespace

void UnloadUnusedAssets()
{
    const int countBefore = CountObjects();
    GenericSlowGarbageCollector collector;
    const double finding = MeasureMilliseconds([&] { collector.FindLiveObjects(); });
    const double mapping = MeasureMilliseconds([&] { collector.CreateObjectMapping(); });
    const double marking = MeasureMilliseconds([&] { collector.MarkObjects(); });
    if (CountObjects() != countBefore)
        LogError(
            "UnloadUnusedAssets incorrect caused some assets to load. This can easily cause deadlocks or crashes.");
    const double deleting = MeasureMilliseconds([&] { collector.DeleteObjects(); });
    const double closing = MeasureMilliseconds([] { GetPersistentManager().CloseUnusedStreams(); });

    const int countAfter = CountObjects();
    PrintConsole("\nUnloading %d unused Assets to reduce memory usage. Loaded Objects now: %d.\n",
                 countBefore - countAfter, countAfter);
    PrintConsole("Total: %f ms (FindLiveObjects: %f ms CreateObjectMapping: %f ms MarkObjects: %f ms  "
                 "DeleteObjects: %f ms)\n\n",
                 finding + mapping + marking + deleting + closing, finding, mapping, marking, deleting);
}
