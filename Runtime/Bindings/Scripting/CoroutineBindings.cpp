// The internal calls of VeltoEngine.Coroutine.
#include "Bindings/InternalCallTable.h"
#include "Scripting/Coroutine.h"

namespace
{
// From the finalizer, which may run on the runtime's own thread: the main thread does the release.
void Coroutine_ReleaseCoroutine(MonoObject* self)
{
    Coroutine::ReleaseFromFinalizer(Coroutine::FromManagedCoroutine(self));
}

const InternalCallTable kCoroutineCalls("VeltoEngine.Coroutine",
                                        {
                                            INTERNAL_CALL("ReleaseCoroutine", Coroutine_ReleaseCoroutine),
                                        });
} // namespace
