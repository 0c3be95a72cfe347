// The script runtime's answers to the object model (Objects/ScriptingHooks.h). The player connects one at start-up.
// Main thread, except the wrapper requests of the loading thread.
#pragma once

#include "Objects/ScriptingHooks.h"

// Lets the object model work with scripts through plain objects and opaque scripting types, while
// the answers come from MonoBehaviour, MonoScript, MonoManager and the Mono runtime. It has no
// fields of its own, so what it answers depends on the state of those.
class MonoScriptingHooks : public ScriptingHooks
{
public:
    void CopyScriptReference(Object& sourceBehaviour, Object& cloneBehaviour) override;
    int GetScriptExecutionOrder(Object& behaviour) override;

    // A handle made here stays allocated until it is passed to ScriptingGCHandleFree.
    ScriptingGCHandle ScriptingGCHandleNew(ScriptingObject* wrapper) override;
    void ScriptingGCHandleFree(ScriptingGCHandle handle) override;
    // Managed code may hold a wrapper longer than its native object lives; with the cached pointer
    // set to null, the wrapper no longer leads to that object.
    void ScriptingWrapperClearNativePointer(ScriptingObject* wrapper) override;

    ScriptingObject* ObjectToScriptingWrapper(Object& object) override;

    ScriptingClass* ScriptingClassFromType(ScriptingObject& type) override;
    ScriptingClass* GetClassOfManagedObject(ScriptingObject& object) override;
    ScriptingClass* GetClassOfEngineClass(ClassID classID) override;
    std::string GetScriptingClassName(ScriptingClass& klass) override;
    std::string GetScriptingClassNamespace(ScriptingClass& klass) override;
    bool IsSubclassOf(ScriptingClass& derived, ScriptingClass& base) override;
    bool IsEngineComponentClass(ScriptingClass& klass) override;

    Object* FindScriptByClassName(std::string_view className) override;
    Object* FindScriptForClass(ScriptingClass& klass) override;
    Object* CreateScriptForClass(ScriptingClass& klass) override;
    ScriptingClass* GetScriptClass(const Object& script) override;
    ScriptClassStatus GetScriptClassStatus(const Object& script) override;
    bool IsEditorScript(const Object& script) override;
    std::string GetScriptFullClassName(const Object& script) override;

    Object* GetBehaviourScript(const Object& behaviour) override;
    void SetBehaviourScript(Object& behaviour, Object* script) override;
    bool IsBehaviourDestroying(const Object& behaviour) override;
    bool WillUnloadScriptBehaviour(Object& behaviour) override;

    // The caller owns the walk and must test for null, which is returned when the managed class of
    // Object is not available or the calling thread is not attached to the runtime.
    std::unique_ptr<ManagedReferenceWalk> BeginManagedReferenceWalk(ManagedReferenceWalk::Reached reached,
                                                                    void* userData, std::size_t expectedCount) override;
    void CollectManagedHeap() override;
};
