/*
 * Binds a behaviour to an instance of its script's class and calls that script's methods as the
 * behaviour is loaded, registered, updated and destroyed. RebuildMonoInstance sets the class
 * cache, the managed instance and the method table, and GetMethod then reads the table by slot, so
 * a null slot means the script does not take part in that event. AddToManager joins the lists and
 * hooks that RemoveFromManager leaves again. m_DidAwake and m_DidStart are set before the calls
 * they stand for, so neither runs twice. Since a script may destroy its own behaviour, callers
 * save the instance ID first and look it up before touching members again.
 */
#include "Scripting/MonoBehaviour.h"

#include "Scripting/AudioFilterRead.h"

#include "Core/Log/Log.h"
#include "Core/Text/Format.h"
#include "Core/Threads/Thread.h"
#include "Objects/GameObject.h"
#include "Objects/Managers/BehaviourManagers.h"
#include "Objects/Managers/DelayedCall.h"
#include "Objects/Managers/DelayedCallManager.h"
#include "Objects/Managers/ManagerContext.h"
#include "Objects/Messages/EngineMessages.h"
#include "Objects/Messages/MessageHandler.h"
#include "Objects/ObjectRegistry.h"
#include "Objects/Transfer/Transfers.h"
#include "Scripting/AudioFilterRead.h"
#include "Scripting/CommonScriptingClasses.h"
#include "Scripting/Coroutine.h"
#include "Scripting/MonoManager.h"
#include "Scripting/ScriptingArguments.h"
#include "Scripting/ScriptingExceptions.h"
#include "Scripting/ScriptingInvocation.h"
#include "Scripting/ScriptingMethod.h"
#include "Scripting/ScriptingWrapper.h"

namespace
{
// The start falls due at once, in the next pass of the start of a frame, a fixed step or an update.
constexpr float kStartAtOnce = -10.0f;
constexpr auto kStartPasses =
    DelayedCallMode::AfterFixedStep | DelayedCallMode::AfterUpdate | DelayedCallMode::StartOfFrame;

// The game object's message mask bits that scripts can ask for.
constexpr std::uint32_t kCollisionStayBit = 0x1;
constexpr std::uint32_t kCollisionEnterExitBit = 0x2;
constexpr std::uint32_t kWillRenderObjectBit = 0x10;
constexpr std::uint32_t kAnimatorMoveBit = 0x40;
constexpr std::uint32_t kAnimatorIKBit = 0x80;
constexpr std::uint32_t kCollision2DBit = 0x100;

// The cast holds because InitializeClass registers this function for the MonoBehaviour class ID
// only.
void HandleScriptMessage(Object& receiver, MessageID message, const MessageArgument& argument)
{
    static_cast<MonoBehaviour&>(receiver).HandleMessage(message, argument);
}

bool CanHandleScriptMessage(Object& receiver, MessageID message, const MessageArgument&)
{
    return static_cast<MonoBehaviour&>(receiver).CanHandleMessage(message);
}

// An exception from the script's constructor is logged.
void RunConstructor(MonoObject* instance, int instanceID)
{
    MonoMethod* constructor = mono_class_get_method_from_name(mono_object_get_class(instance), ".ctor", 0);
    if (constructor == nullptr)
        return;
    // Given a place for the exception, the runtime hands it back here instead of raising it
    // further. RebuildMonoInstance goes on afterwards, so an instance whose constructor threw
    // stays linked.
    MonoObject* exception = nullptr;
    mono_runtime_invoke(constructor, instance, nullptr, &exception);
    if (exception != nullptr)
        LogException(exception, instanceID);
}

void LogBehaviourWarning(const std::string& text, int instanceID)
{
    LogWarning(text, instanceID);
}
} // namespace

MonoBehaviour::MonoBehaviour(MemoryLabel label) : Super(label) {}

MonoBehaviour::~MonoBehaviour()
{
    {
        const ObjectRegistryLock lock;
        // Clears the wrapper's pointer to this object before the memory goes, as managed code may
        // hold the wrapper for longer than the behaviour lives.
        ReleaseMonoInstance();
        StopAllCoroutines();
    }
    m_Coroutines.clear();
}

void MonoBehaviour::InitializeClass()
{
    GetMessageHandler().RegisterGeneralReceiver(ClassID::MonoBehaviour, HandleScriptMessage, CanHandleScriptMessage);
}

// ---- Loading, enabling and destruction

void MonoBehaviour::OnLoaded(LoadMode mode)
{
    // Only a script that is already in memory gets its instance here. An instance that exists,
    // such as one made before the load finished, is kept.
    if (GetInstance() == nullptr && m_Script.GetIfLoaded() != nullptr)
        RebuildMonoInstance(nullptr);
    // Comes after the rebuild, because GetWantedMessageMask answers 0 while there is no instance.
    if (GameObject* gameObject = GetGameObject())
        gameObject->UpdateMessageMask();

    const InstanceID self = GetInstanceID();
    // Handles only what is disabled or inactive. A behaviour that is both enabled and active gets
    // its Awake and OnEnable in AddToManager instead. A disabled component on an active game
    // object therefore still hears Awake, but not OnEnable.
    if (GetInstance() != nullptr && !(IsEnabled() && IsGameObjectActive()))
    {
        // Read before CallAwake sets the flag. A ScriptableObject loaded for the first time gets
        // Awake and then OnEnable; on a second load the flag is already true and it gets neither.
        const bool hadAwoken = m_DidAwake;
        if (!m_DidAwake && (IsGameObjectActive() || GetScriptType() == ScriptType::ScriptableObject))
        {
            CallAwake();
            // The order of the two tests matters: once the ID is no longer found, this object is
            // gone and its members must not be read.
            if (FindObjectInMemory(self) == nullptr || !IsInstanceAlive())
                return;
        }
        if (GetScriptType() == ScriptType::ScriptableObject && !hadAwoken)
        {
            CallMethodInactive(GetMethod(ScriptMethod::OnEnable));
            if (FindObjectInMemory(self) == nullptr || !IsInstanceAlive())
                return;
        }
    }
    Super::OnLoaded(mode);
}

namespace
{
// The function pointers in both hook sets are null until someone installs them, so each use tests
// its pointer first.
GUIBehaviourHooks s_GUIHooks;
ImageFilterHooks s_ImageFilterHooks;
// Links the nodes held inside the behaviours, so it owns nothing. RegisterUpdateCallbacks adds a
// node and RemoveFromManager takes it out.
List<MonoBehaviour> s_RenderObjectBehaviours;

// Answers false when there is no manager or the attribute's class was not found, so an image
// method then counts as unmarked.
bool HasCommonAttribute(const ScriptingMethod& method, CommonSlot slot)
{
    MonoManager* manager = GetMonoManager();
    MonoClass* attribute = manager != nullptr ? manager->GetCommonClasses().GetClass(slot) : nullptr;
    return attribute != nullptr && method.HasAttribute(attribute);
}
} // namespace

void SetGUIBehaviourHooks(const GUIBehaviourHooks& hooks)
{
    s_GUIHooks = hooks;
}

void SetImageFilterHooks(const ImageFilterHooks& hooks)
{
    s_ImageFilterHooks = hooks;
}

const ImageFilterHooks& GetImageFilterHooks()
{
    return s_ImageFilterHooks;
}

void RenderScriptObjects()
{
    // The scripts called in this loop may disable or destroy behaviours, which takes nodes out of
    // the list during the walk.
    SafeListIterator<MonoBehaviour> walk(s_RenderObjectBehaviours);
    while (MonoBehaviour* behaviour = walk.Next())
        behaviour->RenderObject();
}

void MonoBehaviour::RenderObject()
{
    const InstanceID self = GetInstanceID();
    RunDelayedStart();
    // Main or Start may just have destroyed the behaviour, released its instance or deactivated
    // its game object, so all three are tested again after the start.
    if (FindObjectInMemory(self) != nullptr && IsInstanceAlive() && IsGameObjectActive())
        CallMethodInactive(GetMethod(ScriptMethod::OnRenderObject));
}

void MonoBehaviour::RenderImageFilter(Object* source, Object* destination)
{
    ScriptingMethod* method = GetMethod(ScriptMethod::OnRenderImage);
    if (method == nullptr)
        return;
    // Kept on the stack because both the start and the image method may destroy the behaviour; the
    // exception is logged by this ID without reading a member.
    const InstanceID self = GetInstanceID();
    RunDelayedStart();
    if (FindObjectInMemory(self) == nullptr || !IsInstanceAlive())
        return;
    ScriptingArguments arguments;
    arguments.AddObject(ObjectToScriptingWrapper(source));
    arguments.AddObject(ObjectToScriptingWrapper(destination));
    MonoObject* exception = nullptr;
    InvokeScriptingMethod(method->method, GetInstance(), arguments, &exception);
    if (exception != nullptr)
        LogException(exception, self);
}

// Queues the start and joins the update passes first, then calls Awake when it is still due, then
// OnEnable, and last tells the image and audio hooks. The script calls can end the sequence early:
// a behaviour that was destroyed, lost its instance or was disabled in Awake or OnEnable is not
// handed to the later hooks.
void MonoBehaviour::AddToManager()
{
    if (GetInstance() == nullptr)
        return;
    if (s_GUIHooks.add != nullptr && GetMethod(ScriptMethod::OnGUI) != nullptr)
        s_GUIHooks.add(*this);
    // Queued before Awake runs, and cancelled by RemoveFromManager. If an update reaches the
    // behaviour before the queued call does, CallUpdateMethod runs the start itself and the queued
    // call then finds m_DidStart set.
    if (GetMethod(ScriptMethod::Start) != nullptr || GetMethod(ScriptMethod::Main) != nullptr)
        CallDelayed(DelayedStartCall, PPtr<Object>(this), kStartAtOnce, nullptr, 0.0f, nullptr, kStartPasses);
    RegisterUpdateCallbacks();

    const InstanceID self = GetInstanceID();
    // The lookup by ID comes first because the other two tests read this object. IsEnabled also
    // covers an Awake that threw, since CallAwake then disables the behaviour and OnEnable must
    // not follow.
    const auto goesOn = [&] { return FindObjectInMemory(self) != nullptr && IsInstanceAlive() && IsEnabled(); };
    if (!m_DidAwake)
    {
        CallAwake();
        if (!goesOn())
            return;
    }
    // Awake may have deactivated the game object without disabling the behaviour, which goesOn
    // does not test.
    if (GetMethod(ScriptMethod::OnEnable) != nullptr && IsGameObjectActive())
        CallMethodInactive(GetMethod(ScriptMethod::OnEnable));
    if (!goesOn())
        return;
    if (ScriptingMethod* image = GetMethod(ScriptMethod::OnRenderImage);
        image != nullptr && s_ImageFilterHooks.add != nullptr)
    {
        // The two marks on the method become the hook's transformsToLDR and afterOpaque flags, in
        // that order.
        s_ImageFilterHooks.add(*this, HasCommonAttribute(*image, CommonSlot::ImageEffectTransformsToLDR),
                               HasCommonAttribute(*image, CommonSlot::ImageEffectOpaque));
    }
    if (AudioCustomFilterHook hook = GetAudioCustomFilterHook();
        hook != nullptr && GetMethod(ScriptMethod::OnAudioFilterRead) != nullptr && IsGameObjectActive())
        hook(*this, true);
}

// Joins only the passes for which the script has a method, all with the script's one execution
// order, or 0 when the script is not to be had.
void MonoBehaviour::RegisterUpdateCallbacks()
{
    const MonoScript* script = m_Script.Get();
    const std::int32_t order = script != nullptr ? script->GetExecutionOrder() : 0;
    if (GetMethod(ScriptMethod::Update) != nullptr)
        GetBehaviourManager().AddToPending(m_UpdateNode, order);
    if (GetMethod(ScriptMethod::FixedUpdate) != nullptr)
        GetFixedBehaviourManager().AddToPending(m_FixedUpdateNode, order);
    if (GetMethod(ScriptMethod::LateUpdate) != nullptr)
        GetLateBehaviourManager().AddToPending(m_LateUpdateNode, order);
    // A node that is already linked keeps its place instead of being linked a second time.
    if (GetMethod(ScriptMethod::OnRenderObject) != nullptr && !m_RenderObjectNode.IsInList())
        s_RenderObjectBehaviours.push_back(m_RenderObjectNode);
}

// Leaves the hooks and lists before the script hears OnDisable, so that a script that destroys the
// behaviour there leaves no node of it in a pass. Each later step tests again that the object is
// still there.
void MonoBehaviour::RemoveFromManager()
{
    if (s_GUIHooks.remove != nullptr)
        s_GUIHooks.remove(*this);
    m_UpdateNode.RemoveFromList();
    m_FixedUpdateNode.RemoveFromList();
    m_LateUpdateNode.RemoveFromList();
    m_RenderObjectNode.RemoveFromList();
    if (s_ImageFilterHooks.remove != nullptr && GetInstance() != nullptr && GetMethod(ScriptMethod::OnRenderImage))
        s_ImageFilterHooks.remove(*this);

    const InstanceID self = GetInstanceID();
    const auto alive = [&] { return FindObjectInMemory(self) != nullptr && IsInstanceAlive(); };
    // OnDisable answers an earlier Awake, so a behaviour that never awoke hears nothing.
    if (alive() && m_DidAwake)
    {
        CallMethodInactive(GetMethod(ScriptMethod::OnDisable));
        if (alive())
            CallMethodInactive(GetMethod(ScriptMethod::OnDisableInternal));
    }
    // Drops a start that has not run yet. A later AddToManager queues it again, and m_DidStart
    // keeps it from running twice.
    if (alive() && (GetMethod(ScriptMethod::Start) != nullptr || GetMethod(ScriptMethod::Main) != nullptr))
    {
        if (DelayedCallManager* delayedCalls = GetDelayedCallManager())
            delayedCalls->CancelCallDelayed(PPtr<Object>(this), DelayedStartCall);
    }
    // Told whether or not the method is still there: the hook forgets what it knew of this behaviour.
    if (AudioCustomFilterHook hook = GetAudioCustomFilterHook(); hook != nullptr && FindObjectInMemory(self) != nullptr)
        hook(*this, false);
}

void MonoBehaviour::Deactivate(DeactivateMode mode)
{
    StopAllCoroutines();
    Super::Deactivate(mode);
}

void MonoBehaviour::WillDestroy()
{
    // The flag is set before any script call, so a script that destroys this behaviour again from
    // OnDisable or OnDestroy ends up here and gets the error instead of a second round of calls.
    if (m_IsBeingDestroyed)
    {
        LogError("DestroyImmediate should not be called on the same game object when destroying a MonoBehaviour",
                 GetInstanceID());
        return;
    }
    m_IsBeingDestroyed = true;
    if (GetInstance() == nullptr || !m_DidAwake)
        return;
    // A ScriptableObject hears OnDisable here, just before OnDestroy, while a component hears it
    // in RemoveFromManager.
    if (GetScriptType() == ScriptType::ScriptableObject)
    {
        CallMethodInactive(GetMethod(ScriptMethod::OnDisable));
        if (IsInstanceAlive())
            CallMethodInactive(GetMethod(ScriptMethod::OnDisableInternal));
    }
    if (IsInstanceAlive())
        CallMethodInactive(GetMethod(ScriptMethod::OnDestroy));
}

bool MonoBehaviour::WillUnloadScriptableObject()
{
    // With nothing to tell there is nothing that could fail, so the answer is true.
    if (GetInstance() == nullptr || GetScriptType() != ScriptType::ScriptableObject)
        return true;
    const InstanceID self = GetInstanceID();
    const auto alive = [&] { return FindObjectInMemory(self) != nullptr && IsInstanceAlive(); };
    if (ScriptingMethod* onDisable = GetMethod(ScriptMethod::OnDisable))
        CallMethodInactive(onDisable);
    if (!alive())
        return false;
    if (ScriptingMethod* onDisableInternal = GetMethod(ScriptMethod::OnDisableInternal))
        CallMethodInactive(onDisableInternal);
    return alive();
}

void MonoBehaviour::CallAwake()
{
    // Set before the call, so that a script that causes another load or registration from within
    // Awake does not get Awake again. It is set for a script without the method too, since
    // OnDisable and OnDestroy depend on it.
    m_DidAwake = true;
    ScriptingMethod* awake = GetMethod(ScriptMethod::Awake);
    if (awake == nullptr)
        return;
    const InstanceID self = GetInstanceID();
    // False means that Awake threw. The ID is looked up first, as Awake may have destroyed the
    // behaviour before throwing.
    if (!CallMethodInactive(awake) && FindObjectInMemory(self) != nullptr)
        SetEnabled(false);
}

void MonoBehaviour::DelayedStartCall(Object* object, void*)
{
    // The object is the behaviour that AddToManager passed when it queued the call, which makes
    // the cast valid.
    static_cast<MonoBehaviour*>(object)->RunDelayedStart();
}

// Runs Main and then Start, once in the behaviour's life. It may be reached from the delayed call,
// an update, an image filter or OnRenderObject, and whichever comes first does the work. Either
// method may run on as a coroutine.
void MonoBehaviour::RunDelayedStart()
{
    if (m_DidStart)
        return;
    m_DidStart = true;
    const InstanceID self = GetInstanceID();
    if (ScriptingMethod* main = GetMethod(ScriptMethod::Main))
        InvokeMethodOrCoroutineChecked(main, nullptr, nullptr);
    // Main may have destroyed the behaviour. If it only released the instance, the method table is
    // null and GetMethod finds no Start.
    if (FindObjectInMemory(self) == nullptr)
        return;
    if (ScriptingMethod* start = GetMethod(ScriptMethod::Start))
        InvokeMethodOrCoroutineChecked(start, nullptr, nullptr);
}

// ---- The update passes

void MonoBehaviour::Update()
{
    CallUpdateMethod(ScriptMethod::Update);
}

void MonoBehaviour::FixedUpdate()
{
    CallUpdateMethod(ScriptMethod::FixedUpdate);
}

void MonoBehaviour::LateUpdate()
{
    CallUpdateMethod(ScriptMethod::LateUpdate);
}

// Serves all three update passes. When the start is still due it runs first, so the script's first
// Update follows its Start within the same call.
void MonoBehaviour::CallUpdateMethod(ScriptMethod slot)
{
    MonoObject* instance = GetInstance();
    if (instance == nullptr)
        return;
    if (!m_DidStart)
    {
        const InstanceID self = GetInstanceID();
        RunDelayedStart();
        if (FindObjectInMemory(self) == nullptr)
            return;
        // The start may have released or replaced the instance, so the pointer read above could be
        // stale. The method is looked up only after this for the same reason.
        instance = GetInstance();
    }
    ScriptingMethod* method = GetMethod(slot);
    if (instance == nullptr || method == nullptr || !IsGameObjectActive())
        return;
    // The hottest call of a frame, so without the invocation's argument record. It may destroy the behaviour.
    const InstanceID self = GetInstanceID();
    // From the invocation on, only locals are used, because the behaviour may no longer exist when
    // it returns.
    MonoObject* exception = nullptr;
    mono_runtime_invoke(method->method, instance, nullptr, &exception);
    if (exception != nullptr)
        LogException(exception, self);
}

// ---- The script and its instance

namespace
{
// What a rebuild takes from its script, taken while the script cannot be destroyed.
struct ScriptSnapshot
{
    bool exists = false;
    ScriptCacheRef cache;
    std::string name;
};

// Gives one of three results: no script at all, a script without a class cache, or a script with
// its cache. RebuildMonoInstance turns the first into Missing and the second into Unset, and takes
// the type of the third from the cache.
ScriptSnapshot TakeSnapshot(const MonoScript* script)
{
    ScriptSnapshot snapshot;
    if (script == nullptr)
        return snapshot;
    snapshot.exists = true;
    if (MonoScriptCache* cache = script->GetScriptCache())
    {
        // The snapshot holds a reference of its own, so the cache stays usable after the registry
        // lock is released, even if the script is then destroyed.
        cache->Retain();
        snapshot.cache = ScriptCacheRef(cache);
    }
    snapshot.name = script->GetName();
    return snapshot;
}

// The loading thread reads behaviours too. There a live script is looked at under the registry lock, under which
// the main thread cannot destroy it; a script that is not live is read on this thread with the other objects it
// reads, and the main thread registers and wakes it with them.
ScriptSnapshot ResolveScript(const PPtr<MonoScript>& reference)
{
    if (Thread::IsMainThread())
        return TakeSnapshot(reference.Get());
    const InstanceID instanceID = reference.GetInstanceID();
    if (instanceID == kNoInstanceID)
        return {};
    {
        const ObjectRegistryLock lock;
        // The snapshot is completed before the lock is released on return, so no pointer to the
        // live script leaves the locked block.
        if (Object* live = FindObjectInMemory(instanceID))
            return TakeSnapshot(ObjectCast<MonoScript>(live));
    }
    // Reached when no live object has this ID, and with the registry lock already released.
    return TakeSnapshot(ObjectCast<MonoScript>(InstanceIDToObjectAnyThread(instanceID)));
}
} // namespace

void MonoBehaviour::SetScript(const PPtr<MonoScript>& script, MonoObject* instance)
{
    // Setting the script it already has rebuilds nothing, and an `instance` passed along is not
    // linked.
    if (script == m_Script)
    {
        if (IsPlayingFlagSet() && !ResolveScript(script).exists)
            LogBehaviourWarning("The referenced script on this Behaviour is missing!", GetInstanceID());
        return;
    }
    m_Script = script;
    // The behaviour leaves the managers while the old instance and methods are still there to hear
    // of it, and joins again by the methods of the new class. The state is remembered because one
    // that was not registered must not become so here.
    const bool wasRegistered = IsRegistered();
    if (wasRegistered)
        UpdateEnabledState(false);
    RebuildMonoInstance(instance);
    if (wasRegistered)
        UpdateEnabledState(true);
}

void MonoBehaviour::ReleaseMonoInstance()
{
    if (MonoObject* instance = GetInstance())
    {
        // Managed code may still hold the wrapper, so its ID and native pointer are cleared while
        // the instance can still be reached from here.
        SetInstanceIDOfWrapper(instance, kNoInstanceID);
        SetCachedPtrOfWrapper(instance, nullptr);
        SetScriptingObject(nullptr);
    }
    // The table lives inside the class cache, so the pointer to it goes before the reference that
    // keeps the cache alive.
    m_Methods = nullptr;
    m_ScriptCache = ScriptCacheRef();
}

// Ends in one of two states: cache, instance and methods all set, or none of them. The second
// happens when the script is missing, its type cannot be run, or the object could not be made.
// Callers tell them apart by GetInstance.
void MonoBehaviour::RebuildMonoInstance(MonoObject* instance)
{
    ReleaseMonoInstance();
    ScriptSnapshot script = ResolveScript(m_Script);
    ScriptType type = ScriptType::Missing;
    if (script.cache)
    {
        m_ScriptCache = std::move(script.cache);
        type = m_ScriptCache->GetScriptType();
    }
    else if (script.exists)
    {
        type = ScriptType::Unset;
    }

    const bool playing = IsPlayingFlagSet();
    const std::string className = m_ScriptCache ? m_ScriptCache->GetClassName() : "";
    const std::string& scriptName = script.name;
    // Outside play mode a script that cannot run is passed over without a warning; the outcome
    // below is the same.
    if (playing)
    {
        switch (type)
        {
        case ScriptType::Missing:
            LogBehaviourWarning("The referenced script on this Behaviour is missing!", GetInstanceID());
            break;
        case ScriptType::Abstract:
            LogBehaviourWarning(Format("The class in script file named '%s' is abstract. Change script to be not "
                                       "abstract!",
                                       className.c_str()),
                                GetInstanceID());
            break;
        case ScriptType::NoClass:
            LogBehaviourWarning(
                Format("The class defined in script file named '%s' does not match the file name!", scriptName.c_str()),
                GetInstanceID());
            break;
        case ScriptType::NotABehaviour:
            LogBehaviourWarning(Format("The class defined in the script file named '%s' is not derived from "
                                       "MonoBehaviour or ScriptableObject!",
                                       scriptName.c_str()),
                                GetInstanceID());
            break;
        case ScriptType::Unset:
            LogBehaviourWarning(
                Format("The class in script file named '%s' is not yet initialized!", className.c_str()),
                GetInstanceID());
            break;
        default:
            break;
        }
    }
    // Only these two types can have an instance. For the others the cache is dropped as well, so
    // GetClass gives null and GetScriptType gives Missing afterwards, whatever the type found here
    // was.
    if (type != ScriptType::Behaviour && type != ScriptType::ScriptableObject)
    {
        m_ScriptCache = ScriptCacheRef();
        return;
    }

    if (instance != nullptr)
    {
        // A given instance is only linked; its constructor is not run here.
        AttachScriptingWrapper(instance, *this);
    }
    else
    {
        // Allocates the object without running its constructor, which leaves room to link the
        // wrapper in between.
        instance = mono_object_new(mono_domain_get(), m_ScriptCache->GetClass());
        if (instance == nullptr)
        {
            if (playing)
                LogBehaviourWarning(Format("The script behaviour '%s' could not be instantiated!", className.c_str()),
                                    GetInstanceID());
            m_ScriptCache = ScriptCacheRef();
            return;
        }
        // Linked before the constructor runs, so that script code in the constructor already finds
        // the native object behind its wrapper.
        AttachScriptingWrapper(instance, *this);
        RunConstructor(instance, GetInstanceID());
    }
    // Set last, so GetMethod answers null for every slot while the constructor runs. The pointer
    // stays valid for as long as m_ScriptCache holds its reference.
    m_Methods = &m_ScriptCache->GetMethods();
}

// ---- Queries

ScriptingMethod* MonoBehaviour::GetMethod(ScriptMethod slot) const
{
    return m_Methods != nullptr ? (*m_Methods)[static_cast<int>(slot)] : nullptr;
}

bool MonoBehaviour::IsInstanceAlive() const
{
    return GetInstance() != nullptr;
}

bool MonoBehaviour::IsGameObjectActive() const
{
    const GameObject* gameObject = GetGameObject();
    return gameObject != nullptr && gameObject->IsActive();
}

MonoClass* MonoBehaviour::GetClass() const
{
    return m_ScriptCache ? m_ScriptCache->GetClass() : nullptr;
}

ScriptType MonoBehaviour::GetScriptType() const
{
    return m_ScriptCache ? m_ScriptCache->GetScriptType() : ScriptType::Missing;
}

ScriptingMethod* MonoBehaviour::FindMethod(std::string_view name) const
{
    return GetInstance() != nullptr && m_ScriptCache ? m_ScriptCache->FindMethod(name) : nullptr;
}

const char* MonoBehaviour::GetName() const
{
    // A component goes by the name of its game object. Only a behaviour without one, such as a
    // ScriptableObject, uses m_Name, and SetName chooses in the same way.
    return GetGameObject() != nullptr ? Super::GetName() : m_Name.c_str();
}

void MonoBehaviour::SetName(std::string_view name)
{
    if (GetGameObject() != nullptr)
        Super::SetName(name);
    else
        m_Name = name;
}

void MonoBehaviour::ResetFromContext()
{
    // The script's Reset is called outside play mode only.
    if (!IsPlayingFlagSet() && GetInstance() != nullptr)
        CallMethodByName("Reset");
}

// Builds the mask from the message methods that the script's class has. Related messages share a
// bit: a class with OnCollisionEnter and OnAnimatorIK gives 0x2 | 0x80 = 0x82, and adding
// OnCollisionExit leaves that unchanged. OnCollisionStay has a bit of its own, while all three 2D
// collision messages share 0x100.
std::uint32_t MonoBehaviour::GetWantedMessageMask() const
{
    if (GetInstance() == nullptr || !m_ScriptCache)
        return 0;
    const auto has = [&](const MessageDefinition& message) {
        return m_ScriptCache->GetMessageMethod(message.GetID()) != nullptr;
    };
    std::uint32_t mask = 0;
    if (has(Messages::kOnCollisionStay))
        mask |= kCollisionStayBit;
    if (has(Messages::kOnCollisionEnter) || has(Messages::kOnCollisionExit))
        mask |= kCollisionEnterExitBit;
    if (has(Messages::kOnWillRenderObject))
        mask |= kWillRenderObjectBit;
    if (has(Messages::kOnAnimatorMove))
        mask |= kAnimatorMoveBit;
    if (has(Messages::kOnAnimatorIK))
        mask |= kAnimatorIKBit;
    if (has(Messages::kOnCollision2DEnter) || has(Messages::kOnCollision2DExit) || has(Messages::kOnCollision2DStay))
        mask |= kCollision2DBit;
    return mask;
}

std::string MonoBehaviour::GetScriptClassName() const
{
    const MonoScript* script = m_Script.Get();
    return script != nullptr ? script->GetScriptClassName() : std::string();
}

std::string MonoBehaviour::GetScriptFullClassName() const
{
    const MonoScript* script = m_Script.Get();
    return script != nullptr ? script->GetScriptFullClassName() : std::string();
}

void MonoBehaviour::ForEachCoroutineEnumerator(void (*visit)(MonoObject* enumerator, void* data), void* data) const
{
    for (const Coroutine& coroutine : m_Coroutines)
    {
        // A handle without a target is passed over, so `visit` never gets null.
        if (MonoObject* enumerator = ScriptingGCHandleGetTarget(coroutine.m_EnumeratorHandle))
            visit(enumerator, data);
    }
}
