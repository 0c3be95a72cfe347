/*
 * Answers the object model's questions about scripts by turning its objects and opaque scripting
 * types into MonoBehaviour, MonoScript and Mono types, then passing the call to the code that does
 * the work. Where the object is of another kind or no MonoManager exists, the methods that test
 * for this give a neutral answer such as null, 0 or an empty string. The largest part is a walk
 * over managed memory: BeginManagedReferenceWalk makes it, the WalkFrom calls note where to start,
 * and Run traverses in a pause and afterwards reports the instance IDs.
 */
#include "Scripting/MonoScriptingHooks.h"

#include "Scripting/LivenessState.h"
#include "Scripting/MonoBehaviour.h"
#include "Scripting/MonoManager.h"
#include "Scripting/MonoScript.h"
#include "Scripting/ScriptingInvocation.h"
#include "Scripting/ScriptingTypes.h"
#include "Scripting/ScriptingWrapper.h"
#include "Scripting/StoppedWorld.h"

#include <mono/metadata/mono-gc.h>

#include <algorithm>

namespace
{
// Callers treat null as "not a script" and fall back to a neutral answer. Const is dropped for the
// cast alone and comes back with the return type.
const MonoScript* AsScript(const Object& script)
{
    return ObjectCast<MonoScript>(const_cast<Object*>(&script));
}

// Hands back a mutable pointer even for a const object, so callers that were given a const
// behaviour keep it in a const pointer.
MonoBehaviour* AsBehaviour(const Object& behaviour)
{
    return ObjectCast<MonoBehaviour>(const_cast<Object*>(&behaviour));
}

// Reports the wrappers of engine objects, by the instance IDs they hold. The walks asked for wait for Run, which
// makes them together with the world stopped and reports once it goes on again: the engine's own code, which may make
// managed objects, never runs in the pause. Between pauses the runtime's threads run, so every Run walks from the
// statics and from every script object queued so far: a Run that reaches nothing new has seen all of them at once.
class WrapperWalk final : public ManagedReferenceWalk
{
public:
    // The state keeps this object's address for its callback, so the walk must stay where it was
    // made; the factory hands it out by unique_ptr, which never moves it.
    WrapperWalk(MonoClass* wrapperClass, Reached reached, void* userData, std::size_t expectedCount)
        : m_Reached(reached), m_UserData(userData), m_State(wrapperClass, expectedCount, CollectWrappers, this)
    {
        // An expected count of 50 still gets room for 1000 IDs, and one of 5000 gets room for
        // 5000. A good estimate saves a second pause.
        m_Found.reserve(std::max<std::size_t>(expectedCount, kFirstFoundRoom));
    }

    void WalkFromStatics() override { m_FromStatics = true; }

    // The queued pointers are raw and are followed in later Runs too, so the behaviours must stay
    // alive until the last Run is over. Objects of another kind are ignored.
    void WalkFromScriptObject(Object& object) override
    {
        if (MonoBehaviour* behaviour = AsBehaviour(object))
            m_Behaviours.push_back(behaviour);
    }

    // True means that the IDs were reported, or that no start was asked for. False means that the
    // world could not be stopped or that no try had enough room; in both cases this call has
    // reported nothing.
    bool Run() override
    {
        if (!m_FromStatics && m_Behaviours.empty())
            return true;
        // Each try that ran out of room is made again with twice the room; the heap is finite.
        for (int attempt = 0; attempt < kMostAttempts; ++attempt)
        {
            // A new try starts from nothing, or IDs from the cut-off one would be reported twice.
            // Clearing the list keeps its capacity, so room gained after an earlier try is still
            // there.
            m_State.Reset();
            m_Found.clear();
            m_FoundOverflowed = false;
            auto walk = [this] { WalkAll(); };
            if (!RunWithWorldStopped(walk))
                return false;
            if (!m_State.Overflowed() && !m_FoundOverflowed)
            {
                for (const InstanceID instanceID : m_Found)
                    m_Reached(instanceID, m_UserData);
                return true;
            }
            // Either store can run out without the other, so each is grown by its own flag. This
            // happens between pauses, where taking memory is allowed.
            if (m_State.Overflowed())
                m_State.Grow();
            // Room for 1000 becomes 2000, then 4000. The minimum set in the constructor matters
            // here, as doubling a capacity of zero would gain nothing.
            if (m_FoundOverflowed)
                m_Found.reserve(m_Found.capacity() * 2);
        }
        return false;
    }

private:
    static constexpr std::size_t kFirstFoundRoom = 1000;
    // Bounds the retries. Ten doublings already turn room for 1000 IDs into room for 1,024,000, so
    // a walk seldom needs more than a few.
    static constexpr int kMostAttempts = 40;

    // In the pause.
    void WalkAll()
    {
        if (m_FromStatics)
            m_State.FromStatics();
        for (const MonoBehaviour* behaviour : m_Behaviours)
        {
            // Without a managed instance there is no root to start from, and the behaviour's
            // coroutines are passed over as well.
            if (behaviour->GetInstance() == nullptr)
                continue;
            m_State.FromRoot(behaviour->GetInstance());
            // Each enumerator is a root of its own, so an object held by a running coroutine alone
            // is found too. The lambda captures nothing and gets the walk through the user
            // pointer.
            behaviour->ForEachCoroutineEnumerator(
                [](MonoObject* enumerator, void* walk) {
                    static_cast<WrapperWalk*>(walk)->m_State.FromRoot(enumerator);
                },
                this);
        }
    }

    // Called back with a batch of wrappers while the world is stopped, so it must neither allocate
    // nor call into managed code.
    static void CollectWrappers(MonoObject** wrappers, int count, void* userData)
    {
        auto* walk = static_cast<WrapperWalk*>(userData);
        for (int index = 0; index < count; ++index)
        {
            const InstanceID instanceID = GetInstanceIDFromWrapper(wrappers[index]);
            if (instanceID == kNoInstanceID)
                continue;
            // The list was given its room before the pause; it must not take memory in it.
            if (walk->m_Found.size() == walk->m_Found.capacity())
            {
                // The rest of the batch is dropped, which loses nothing: Run sees the flag,
                // discards this try and walks again with more room.
                walk->m_FoundOverflowed = true;
                return;
            }
            walk->m_Found.push_back(instanceID);
        }
    }

    Reached m_Reached;
    void* m_UserData;
    LivenessState m_State;
    bool m_FromStatics = false;
    std::vector<MonoBehaviour*> m_Behaviours;
    std::vector<InstanceID> m_Found;
    bool m_FoundOverflowed = false;
};
} // namespace

void MonoScriptingHooks::CopyScriptReference(Object& sourceBehaviour, Object& cloneBehaviour)
{
    MonoBehaviour* source = AsBehaviour(sourceBehaviour);
    MonoBehaviour* clone = AsBehaviour(cloneBehaviour);
    if (source != nullptr && clone != nullptr)
        clone->SetScript(PPtr<MonoScript>(source->GetScript()));
}

int MonoScriptingHooks::GetScriptExecutionOrder(Object& behaviour)
{
    const MonoBehaviour* scriptBehaviour = AsBehaviour(behaviour);
    const MonoScript* script = scriptBehaviour != nullptr ? scriptBehaviour->GetScript() : nullptr;
    return script != nullptr ? script->GetExecutionOrder() : 0;
}

ScriptingGCHandle MonoScriptingHooks::ScriptingGCHandleNew(ScriptingObject* wrapper)
{
    // The leading :: picks the free function; without it the name would find this method instead.
    // The wrapper calls below that share a name with a free function need it too.
    return ::ScriptingGCHandleNew(ToMono(wrapper));
}

void MonoScriptingHooks::ScriptingGCHandleFree(ScriptingGCHandle handle)
{
    ::ScriptingGCHandleFree(handle);
}

void MonoScriptingHooks::ScriptingWrapperClearNativePointer(ScriptingObject* wrapper)
{
    SetCachedPtrOfWrapper(ToMono(wrapper), nullptr);
}

ScriptingObject* MonoScriptingHooks::ObjectToScriptingWrapper(Object& object)
{
    return ToScripting(::ObjectToScriptingWrapper(&object));
}

ScriptingClass* MonoScriptingHooks::ScriptingClassFromType(ScriptingObject& type)
{
    return ToScripting(ScriptingTypeRegistry::ClassFromTypeObject(ToMono(&type)));
}

ScriptingClass* MonoScriptingHooks::GetClassOfManagedObject(ScriptingObject& object)
{
    return ToScripting(mono_object_get_class(ToMono(&object)));
}

// The class ID serves directly as the index into the manager's class table. Null while there is no
// manager.
ScriptingClass* MonoScriptingHooks::GetClassOfEngineClass(ClassID classID)
{
    MonoManager* manager = GetMonoManager();
    return manager != nullptr ? ToScripting(manager->GetScriptingClassByIndex(classID)) : nullptr;
}

std::string MonoScriptingHooks::GetScriptingClassName(ScriptingClass& klass)
{
    return mono_class_get_name(ToMono(&klass));
}

std::string MonoScriptingHooks::GetScriptingClassNamespace(ScriptingClass& klass)
{
    return mono_class_get_namespace(ToMono(&klass));
}

bool MonoScriptingHooks::IsSubclassOf(ScriptingClass& derived, ScriptingClass& base)
{
    // The last argument makes interfaces count, so a class that implements `base` passes. Mono
    // also answers true when both are the same class.
    return mono_class_is_subclass_of(ToMono(&derived), ToMono(&base), true);
}

// True for a class from the engine's own image that is neither MonoBehaviour nor derived from it.
// No component base is looked for here.
bool MonoScriptingHooks::IsEngineComponentClass(ScriptingClass& klass)
{
    MonoManager* manager = GetMonoManager();
    if (manager == nullptr || mono_class_get_image(ToMono(&klass)) != manager->GetEngineImage())
        return false;
    MonoClass* behaviour = manager->GetCommonClasses().GetClass(CommonSlot::MonoBehaviour);
    // Interfaces do not count in this test. While the MonoBehaviour class is unknown, any class of
    // the engine image passes.
    return behaviour == nullptr || !mono_class_is_subclass_of(ToMono(&klass), behaviour, false);
}

Object* MonoScriptingHooks::FindScriptByClassName(std::string_view className)
{
    return ::FindScriptByClassName(className);
}

Object* MonoScriptingHooks::FindScriptForClass(ScriptingClass& klass)
{
    return FindScriptByClass(ToMono(&klass));
}

Object* MonoScriptingHooks::CreateScriptForClass(ScriptingClass& klass)
{
    return CreateMonoScriptForClass(ToMono(&klass));
}

ScriptingClass* MonoScriptingHooks::GetScriptClass(const Object& script)
{
    const MonoScript* monoScript = AsScript(script);
    return monoScript != nullptr ? ToScripting(monoScript->GetClass()) : nullptr;
}

ScriptClassStatus MonoScriptingHooks::GetScriptClassStatus(const Object& script)
{
    const MonoScript* monoScript = AsScript(script);
    // An object that is no script is treated like a script whose type is unset, and takes the
    // default branch.
    const ScriptType type = monoScript != nullptr ? monoScript->GetScriptType() : ScriptType::Unset;
    switch (type)
    {
    case ScriptType::Behaviour:
        return ScriptClassStatus::Usable;
    case ScriptType::ScriptableObject:
    case ScriptType::Missing:
        return ScriptClassStatus::NotABehaviour;
    default:
        // The number is carried over unchanged, so the ScriptType values that reach this branch
        // must agree with those of ScriptClassStatus. A new script type needs either a matching
        // status or a case of its own.
        return static_cast<ScriptClassStatus>(type);
    }
}

bool MonoScriptingHooks::IsEditorScript(const Object& script)
{
    const MonoScript* monoScript = AsScript(script);
    return monoScript != nullptr && monoScript->IsEditorScript();
}

std::string MonoScriptingHooks::GetScriptFullClassName(const Object& script)
{
    const MonoScript* monoScript = AsScript(script);
    return monoScript != nullptr ? monoScript->GetScriptFullClassName() : std::string();
}

Object* MonoScriptingHooks::GetBehaviourScript(const Object& behaviour)
{
    const MonoBehaviour* scriptBehaviour = AsBehaviour(behaviour);
    return scriptBehaviour != nullptr ? scriptBehaviour->GetScript() : nullptr;
}

void MonoScriptingHooks::SetBehaviourScript(Object& behaviour, Object* script)
{
    if (MonoBehaviour* scriptBehaviour = AsBehaviour(behaviour))
        scriptBehaviour->SetScript(PPtr<MonoScript>(ObjectCast<MonoScript>(script)));
}

bool MonoScriptingHooks::IsBehaviourDestroying(const Object& behaviour)
{
    const MonoBehaviour* scriptBehaviour = AsBehaviour(behaviour);
    return scriptBehaviour != nullptr && scriptBehaviour->IsDestroying();
}

// An object that is no behaviour answers true here, whereas IsBehaviourDestroying and
// IsEditorScript fall back to false.
bool MonoScriptingHooks::WillUnloadScriptBehaviour(Object& behaviour)
{
    MonoBehaviour* scriptBehaviour = AsBehaviour(behaviour);
    return scriptBehaviour == nullptr || scriptBehaviour->WillUnloadScriptableObject();
}

// The wrapper class is looked up when the walk is made and kept by it. Starting points are added
// to the result before its Run, and later Runs can add more.
std::unique_ptr<ManagedReferenceWalk> MonoScriptingHooks::BeginManagedReferenceWalk(
    ManagedReferenceWalk::Reached reached, void* userData, std::size_t expectedCount)
{
    MonoManager* manager = GetMonoManager();
    MonoClass* wrapperClass = manager != nullptr ? manager->GetScriptingClassByIndex(ClassID::Object) : nullptr;
    if (wrapperClass == nullptr || !CheckThreadIsAttached())
        return nullptr;
    return std::make_unique<WrapperWalk>(wrapperClass, reached, userData, expectedCount);
}

void MonoScriptingHooks::CollectManagedHeap()
{
    // Quietly nothing on a thread the runtime does not know.
    if (mono_domain_get() != nullptr)
        mono_gc_collect(mono_gc_max_generation());
}
