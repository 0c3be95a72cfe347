// The component that runs one instance of a script class. It turns the engine's events into calls of the script's
// methods by name, in this order for a script on an active game object: Awake and OnEnable when it is loaded or added,
// Main and Start at the next delayed-call pass (or at once before its first update), then each frame FixedUpdate in
// every fixed step, Update and LateUpdate; OnDisable when it is disabled or deactivated, OnDestroy when it is
// destroyed after an Awake. It joins an update pass only when its script has that method. A script's exception is
// logged and the engine goes on; one in Awake disables the behaviour. Any call may destroy the behaviour, so each step
// checks that it is still there. It also starts and stops the script's coroutines. Main thread only.
#pragma once

#include "Core/Containers/List.h"
#include "Objects/Behaviour.h"
#include "Objects/Managers/BaseBehaviourManager.h"
#include "Objects/Messages/MessageArgument.h"
#include "Objects/PPtr.h"
#include "Scripting/MonoScript.h"

#include <string>
#include <string_view>
#include <vector>

class Coroutine;
class MonoBehaviour;
struct ScriptingMethod;

// What the GUI does when a behaviour whose script has a GUI method joins or leaves the managers; the GUI installs
// them when it starts and clears them when it goes.
struct GUIBehaviourHooks
{
    void (*add)(MonoBehaviour& behaviour) = nullptr;
    void (*remove)(MonoBehaviour& behaviour) = nullptr;
};
void SetGUIBehaviourHooks(const GUIBehaviourHooks& hooks);

// What the cameras do when a behaviour whose script has an image method joins or leaves the managers: the camera of
// its game object runs the method as one of its image filters. The graphics install them at start-up.
struct ImageFilterHooks
{
    void (*add)(MonoBehaviour& behaviour, bool transformsToLDR, bool afterOpaque) = nullptr;
    void (*remove)(MonoBehaviour& behaviour) = nullptr;
};
void SetImageFilterHooks(const ImageFilterHooks& hooks);
const ImageFilterHooks& GetImageFilterHooks();

// Each behaviour with an "OnRenderObject" method that is enabled and active, in the order they became so. A camera
// calls this once it has drawn its scene. Main thread only.
void RenderScriptObjects();

class MonoBehaviour final : public Behaviour
{
    DECLARE_OBJECT_CLASS(MonoBehaviour, Behaviour)

public:
    explicit MonoBehaviour(MemoryLabel label);

    static void InitializeClass();

    // The script, the name and then the instance's fields; defined in MonoBehaviourTransfer.cpp.
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void OnLoaded(LoadMode mode) override;
    void ResetFromContext() override;
    const char* GetName() const override;
    void SetName(std::string_view name) override;
    bool HasInstanceTypeTree() const override { return true; }
    std::uint32_t GetWantedMessageMask() const override;
    void WillDestroy() override;
    void Deactivate(DeactivateMode mode) override;

    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;

    // Makes a new instance of the script's class, or links `instance` when one is given.
    void SetScript(const PPtr<MonoScript>& script, MonoObject* instance = nullptr);
    MonoScript* GetScript() const { return m_Script.Get(); }
    void RebuildMonoInstance(MonoObject* instance);
    // Unbinds the script instance, whose two wrapper fields are cleared, and forgets the script's methods, as before
    // the classes they came from are loaded anew.
    void ReleaseMonoInstance();

    // Null without an instance.
    MonoObject* GetInstance() const { return ToMono(GetScriptingObject()); }
    MonoClass* GetClass() const;
    ScriptType GetScriptType() const;
    // Null without an instance, and for a name the class has no method of.
    ScriptingMethod* FindMethod(std::string_view name) const;
    // Whatever the enabled state; false when it threw.
    bool CallMethodInactive(ScriptingMethod* method);
    bool CallMethodByName(std::string_view name);
    // Passes `argument`, converted to the parameter's type where it can be and else bound by reflection, to a
    // method of no or one parameter. Null when the call is refused or throws. A null `argument` is no argument, unless
    // `nullIsArgument`, when a method of one reference parameter gets null.
    MonoObject* CallMethodWithArgument(ScriptingMethod* method, MonoObject* argument, MonoObject** exception,
                                       bool nullIsArgument = false);
    // The same, but an exception is logged, and a method that answers an enumerator runs on as a coroutine, which
    // goes to `started` when it is given.
    void InvokeMethodOrCoroutineChecked(ScriptingMethod* method, MonoObject* argument, Coroutine** started = nullptr,
                                        bool nullIsArgument = false);

    // Managed Coroutines, or null when none keeps running; both refuse, with an error, on an inactive game object.
    MonoObject* StartCoroutine(std::string_view methodName, MonoObject* argument);
    MonoObject* StartCoroutineFromEnumerator(MonoObject* enumerator);
    // Stops the coroutines started by that name that wait for a time, a frame or a pass.
    void StopCoroutine(const char* methodName);
    void StopAllCoroutines();
    // Calls `visit` with the enumerator of each coroutine that keeps running. It takes no memory and no lock, so the
    // walk over the managed heap calls it with the world stopped.
    void ForEachCoroutineEnumerator(void (*visit)(MonoObject* enumerator, void* data), void* data) const;

    void HandleMessage(MessageID message, const MessageArgument& argument);
    bool CanHandleMessage(MessageID message) const;

    // The image method on the two render textures, after the delayed start when that has not run yet.
    void RenderImageFilter(Object* source, Object* destination);
    // "OnRenderObject" while the game object is active, after the delayed start when that has not run yet.
    void RenderObject();

    // Null without an instance or a GUI method.
    ScriptingMethod* GetGUIMethod() const { return GetMethod(ScriptMethod::OnGUI); }
    void SetUseGUILayout(bool use) { m_UseGUILayout = use; }
    bool GetUseGUILayout() const { return m_UseGUILayout; }
    bool IsDestroying() const { return m_IsBeingDestroyed; }

    // Before the unloading of objects that nothing refers to frees this one, which sends no other message: a
    // ScriptableObject hears that it is disabled while everything unloaded with it still exists. False when its
    // managed object died meanwhile.
    bool WillUnloadScriptableObject();

    // Empty without a script.
    std::string GetScriptClassName() const;
    std::string GetScriptFullClassName() const;

protected:
    void AddToManager() override;
    void RemoveFromManager() override;

private:
    friend class Coroutine;
    friend class AudioFilterReadCall;

    ~MonoBehaviour() override;

    ScriptingMethod* GetMethod(ScriptMethod slot) const;
    bool IsInstanceAlive() const;
    void CallAwake();
    void RunDelayedStart();
    static void DelayedStartCall(Object* object, void* userData);
    void CallUpdateMethod(ScriptMethod slot);
    Coroutine* StartCoroutineIfEnumerator(ScriptingMethod* method, MonoObject* result);
    void RegisterUpdateCallbacks();
    bool IsGameObjectActive() const;

    // What an update pass reads comes first, so that it shares the cache lines of the object's own fields.
    const MonoScriptCache::Methods* m_Methods = nullptr;
    bool m_DidAwake = false;
    bool m_DidStart = false;
    bool m_UseGUILayout = true;
    bool m_IsBeingDestroyed = false;
    BehaviourListNode m_UpdateNode{this};
    BehaviourListNode m_FixedUpdateNode{this};
    BehaviourListNode m_LateUpdateNode{this};
    ListNode<MonoBehaviour> m_RenderObjectNode{this};
    PPtr<MonoScript> m_Script;
    std::string m_Name;
    ScriptCacheRef m_ScriptCache;
    List<Coroutine> m_Coroutines;
};
