// The managed side of asynchronous operations: a VeltoEngine.AsyncOperation, or a subclass, whose field
// `nativeOperation` holds one reference to the native operation until the object is finalized. Main thread, except
// ReleaseManagedOperation.
#pragma once

#include "Assets/Loading/AsyncOperation.h"
#include "Scripting/ScriptingTypes.h"

// Null for a null operation, or when the class is missing; else the new object takes over the reference.
MonoObject* CreateManagedOperation(MonoClass* klass, OperationRef<> operation);

// The operation that the object holds, or null.
AsyncOperation* GetNativeOperation(MonoObject* managed);

// From the finalizer, on any thread: clears the field and hands its reference to the main thread. Nothing for a
// cleared one.
void ReleaseManagedOperation(MonoObject* managed);

// When the runtime has stopped: gives back the references of objects that were never finalized. Main thread.
void ReleaseUnfinalizedOperations();
