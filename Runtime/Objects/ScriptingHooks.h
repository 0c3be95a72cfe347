// What the object model needs of the script runtime, which implements it. While none is connected
// objects have no managed wrappers. Connect it on the main thread before any other thread runs; it
// must outlive the connection.
#pragma once

#include <cstdint>

class Object;

// A managed object. Only the script runtime looks inside.
struct ScriptingObject;

using ScriptingGCHandle = std::uint32_t;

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
};

// Null while nothing is connected.
ScriptingHooks* GetScriptingHooks();
void SetScriptingHooks(ScriptingHooks* hooks);
