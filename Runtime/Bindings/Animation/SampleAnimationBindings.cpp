// The internal call of VeltoEngine.GameObject that poses a hierarchy at one time of a clip.
#include "Animation/AnimationClip.h"
#include "Animation/SampleAnimation.h"
#include "Bindings/InternalCallTable.h"
#include "Objects/GameObject.h"
#include "Scripting/ScriptingWrapper.h"

namespace
{
void GameObject_SampleAnimation(MonoObject* self, MonoObject* clip, float time, int wrapMode)
{
    auto* gameObject = ObjectCast<GameObject>(ResolveWrapperToObject(self));
    auto* native = ObjectCast<AnimationClip>(ResolveWrapperToObject(clip));
    if (gameObject == nullptr || native == nullptr)
        RaiseNullException();
    SampleAnimation(*gameObject, *native, time, wrapMode);
}

const InternalCallTable kGameObjectAnimationCalls("VeltoEngine.GameObject",
                                                  {
                                                      INTERNAL_CALL("SampleAnimation", GameObject_SampleAnimation),
                                                  });
} // namespace
