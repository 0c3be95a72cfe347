// The internal calls of VeltoEngine.AsyncOperation.
#include "Bindings/InternalCallTable.h"
#include "Scripting/ScriptingAsyncOperation.h"

namespace
{
AsyncOperation& GetOperationOrRaise(MonoObject* self)
{
    AsyncOperation* operation = GetNativeOperation(self);
    if (operation == nullptr)
        RaiseNullException();
    return *operation;
}

// Only the finalizer calls it, on the runtime's own thread, so it never raises.
void AsyncOperation_InternalDestroy(MonoObject* self)
{
    ReleaseManagedOperation(self);
}

bool AsyncOperation_get_isDone(MonoObject* self)
{
    return GetOperationOrRaise(self).IsDone();
}

const InternalCallTable kAsyncOperationCalls("VeltoEngine.AsyncOperation",
                                             {
                                                 INTERNAL_CALL("InternalDestroy", AsyncOperation_InternalDestroy),
                                                 INTERNAL_CALL("get_isDone", AsyncOperation_get_isDone),
                                             });
} // namespace
