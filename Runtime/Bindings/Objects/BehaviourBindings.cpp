// The internal calls of VeltoEngine.Behaviour.
#include "Bindings/InternalCallTable.h"
#include "Objects/Behaviour.h"
#include "Scripting/ScriptingWrapper.h"

namespace
{
Behaviour& BehaviourOrRaise(MonoObject* wrapper)
{
    // The wrapper is resolved and cast in one step, and a null outcome is left for the test below.
    auto* behaviour = ObjectCast<Behaviour>(ResolveWrapperToObject(wrapper));
    // Both properties go through this test, so they raise a null reference exception instead of
    // dereferencing a missing behaviour. The return below relies on the raise not coming back.
    if (behaviour == nullptr)
        RaiseNullException();
    return *behaviour;
}

bool Behaviour_get_enabled(MonoObject* self)
{
    return BehaviourOrRaise(self).IsEnabled();
}

void Behaviour_set_enabled(MonoObject* self, bool enabled)
{
    BehaviourOrRaise(self).SetEnabled(enabled);
}

const InternalCallTable kBehaviourCalls("VeltoEngine.Behaviour",
                                        {
                                            INTERNAL_CALL("get_enabled", Behaviour_get_enabled),
                                            INTERNAL_CALL("set_enabled", Behaviour_set_enabled),
                                        });
} // namespace
