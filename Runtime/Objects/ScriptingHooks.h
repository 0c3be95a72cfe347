// What the object model needs of the script runtime, which implements it. While none is connected
// objects have no managed wrappers. Connect it on the main thread before any other thread runs; it
// must outlive the connection.
#pragma once

#include "Objects/ClassID.h"
#include "Objects/InstanceID.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class Object;

// A managed object. Only the script runtime looks inside.
struct ScriptingObject;

// A managed class. It lives as long as the script runtime.
struct ScriptingClass;

using ScriptingGCHandle = std::uint32_t;

// Whether a script's class can serve as a component.
enum class ScriptClassStatus
{
    Usable = 0,
    NoClassInformation = -1,
    NotABehaviour = -2,
    FileNameMismatch = -3,
    Abstract = -4,
    Interface = -5,
    Generic = -6,
};

// Finds the engine objects that managed code can still reach, for the collection of unused assets. The walks asked
// for are made together by Run, with the script runtime's threads stopped, and what they reached is reported by
// instance ID once Run has let the threads go on. Every Run makes every walk asked for so far; within one Run each
// reached object is reported once, and a later Run reports it again.
class ManagedReferenceWalk
{
public:
    using Reached = void (*)(InstanceID instanceID, void* userData);

    virtual ~ManagedReferenceWalk() = default;

    // From the static fields of the loaded classes, those of the core library aside; made by every Run from the next
    // on.
    virtual void WalkFromStatics() = 0;
    // From a script object's managed instance and its running coroutines, made by every Run from the next on, so the
    // object must live as long as the walk; the object itself is not reported.
    virtual void WalkFromScriptObject(Object& object) = 0;
    // Makes every walk asked for so far and reports what they reached. Answers false, having reported nothing, when
    // the script runtime's threads could not be stopped, or the walks did not fit in all the room they were given.
    virtual bool Run() = 0;
};

class ScriptingHooks
{
public:
    virtual ~ScriptingHooks() = default;

    // Gives a new clone of a script behaviour its source's script, and runs none of it.
    virtual void CopyScriptReference(Object& sourceBehaviour, Object& cloneBehaviour) = 0;
    // 0 for a script behaviour without a script.
    virtual int GetScriptExecutionOrder(Object& behaviour) = 0;

    // Keeps the wrapper alive and pins it, so that its address holds until the handle is freed.
    virtual ScriptingGCHandle ScriptingGCHandleNew(ScriptingObject* wrapper) = 0;
    virtual void ScriptingGCHandleFree(ScriptingGCHandle handle) = 0;

    // Makes the wrapper forget its engine object.
    virtual void ScriptingWrapperClearNativePointer(ScriptingObject* wrapper) = 0;

    // The rest have the answers of a runtime that knows no classes and no scripts.

    // The object's wrapper, made on first use.
    virtual ScriptingObject* ObjectToScriptingWrapper(Object&) { return nullptr; }

    // Managed classes.
    virtual ScriptingClass* ScriptingClassFromType(ScriptingObject& /*type*/) { return nullptr; }
    virtual ScriptingClass* GetClassOfManagedObject(ScriptingObject&) { return nullptr; }
    virtual ScriptingClass* GetClassOfEngineClass(ClassID) { return nullptr; }
    virtual std::string GetScriptingClassName(ScriptingClass&) { return {}; }
    virtual std::string GetScriptingClassNamespace(ScriptingClass&) { return {}; }
    virtual bool IsSubclassOf(ScriptingClass& /*derived*/, ScriptingClass& /*base*/) { return false; }
    // Whether the class is of the engine's own assembly and no script behaviour.
    virtual bool IsEngineComponentClass(ScriptingClass&) { return false; }
    // What the class's attributes require of its game object. Entries may be null.
    virtual std::vector<ScriptingClass*> GetRequiredComponentTypes(ScriptingClass&) { return {}; }

    // Scripts: the MonoScript assets that stand for managed classes.
    virtual Object* FindScriptByClassName(std::string_view) { return nullptr; }
    virtual Object* FindScriptForClass(ScriptingClass&) { return nullptr; }
    virtual Object* CreateScriptForClass(ScriptingClass&) { return nullptr; }
    virtual ScriptingClass* GetScriptClass(const Object& /*script*/) { return nullptr; }
    virtual ScriptClassStatus GetScriptClassStatus(const Object& /*script*/)
    {
        return ScriptClassStatus::NoClassInformation;
    }
    virtual bool IsEditorScript(const Object& /*script*/) { return false; }
    // "Namespace.Class", or the class name alone.
    virtual std::string GetScriptFullClassName(const Object& /*script*/) { return {}; }

    // Script behaviours. Setting the script makes the managed instance, whose code may destroy the behaviour.
    virtual Object* GetBehaviourScript(const Object& /*behaviour*/) { return nullptr; }
    virtual void SetBehaviourScript(Object& /*behaviour*/, Object* /*script*/) {}
    virtual bool IsBehaviourDestroying(const Object& /*behaviour*/) { return false; }
    // Told before the unloading of unreferenced objects frees the behaviour; its script may run. False when the
    // behaviour is to be left alone.
    virtual bool WillUnloadScriptBehaviour(Object& /*behaviour*/) { return true; }

    // Null when there is no managed heap to walk.
    virtual std::unique_ptr<ManagedReferenceWalk> BeginManagedReferenceWalk(ManagedReferenceWalk::Reached /*reached*/,
                                                                            void* /*userData*/,
                                                                            std::size_t /*expectedCount*/)
    {
        return nullptr;
    }
    // A full collection of the managed heap, finished when it returns.
    virtual void CollectManagedHeap() {}
};

// Null while nothing is connected.
ScriptingHooks* GetScriptingHooks();
void SetScriptingHooks(ScriptingHooks* hooks);
