// The internal calls of VeltoEngine.Animation and VeltoEngine.AnimationState. A native state keeps one managed
// AnimationState by GC handle, made on first request, and clears its pointer when the state is deleted.
#include "Animation/Animation.h"
#include "Bindings/InternalCallTable.h"
#include "Scripting/CommonScriptingClasses.h"
#include "Scripting/ScriptingManager.h"
#include "Scripting/ScriptingNativePointer.h"
#include "Scripting/ScriptingStrings.h"
#include "Scripting/ScriptingWrapper.h"

#include <mono/metadata/object.h>

namespace
{
// The managed field that holds the native address. The release, the creation and the lookup of a
// state all go by this name, so it must match the field in the managed class.
constexpr const char* kStatePointerField = "pointer";

// Turns the managed component into its native object, or raises the managed null exception when
// there is none of that type. The dereference at the end relies on the raise not returning, and so
// do the bindings, which use the result unchecked.
Animation& Self(MonoObject* self)
{
    auto* animation = ObjectCast<Animation>(ResolveWrapperToObject(self));
    if (animation == nullptr)
        RaiseNullException();
    return *animation;
}

// Leaves the decision about null to the caller: set_clip passes it on, while AddClip and
// RemoveClip raise.
AnimationClip* ClipOrNull(MonoObject* clip)
{
    return ObjectCast<AnimationClip>(ResolveWrapperToObject(clip));
}

// Runs through AnimationState::s_ReleaseWrapper. Script code may still hold the managed object
// after this; with its pointer cleared, the next call on it raises in State instead of reaching a
// deleted state.
void ReleaseStateWrapper(AnimationState& state)
{
    std::uint32_t& handle = state.GetWrapperHandle();
    // The target may already have been collected. Then there is no field to clear, but the handle
    // itself must still be freed.
    if (MonoObject* wrapper = ScriptingGCHandleGetTarget(handle))
        SetNativePointerOfField(wrapper, kStatePointerField, nullptr);
    ScriptingGCHandleFree(handle);
    // `handle` refers to the state's own field, so this leaves the state without a wrapper and a
    // stale number cannot be freed twice.
    handle = 0;
}

// Held weakly enough to be collected while the state lives: a new one is made when the old one is gone.
MonoObject* StateToScripting(AnimationState* state)
{
    // A missing state reaches script code as a plain null and not as an exception; no wrapper is
    // made for it.
    if (state == nullptr)
        return nullptr;
    std::uint32_t& handle = state->GetWrapperHandle();
    // While the wrapper lives, the same one is returned, so two requests for one state give script
    // code the same object.
    if (MonoObject* held = ScriptingGCHandleGetTarget(handle))
        return held;
    // Reached when no live wrapper is left. The old handle is given up before the field is
    // overwritten below, as its number would be lost after that.
    ScriptingGCHandleFree(handle);
    MonoClass* klass = GetScriptingManager()->GetCommonClasses().GetClass(CommonSlot::AnimationState);
    MonoObject* wrapper = mono_object_new(mono_domain_get(), klass);
    // mono_object_new runs no managed constructor, so the pointer has to be written here before
    // script code gets the object.
    SetNativePointerOfField(wrapper, kStatePointerField, state);
    handle = ScriptingGCHandleNew(wrapper);
    // Installed along with a wrapper: until the first one is made, there is nothing to release.
    // Storing the same function again changes nothing.
    AnimationState::s_ReleaseWrapper = ReleaseStateWrapper;
    return wrapper;
}

// Unlike Self, this takes the address straight from the managed field, with no check of its type.
// It relies on the field being written only by StateToScripting and cleared by
// ReleaseStateWrapper; a cleared field raises the null exception.
AnimationState& State(MonoObject* self)
{
    auto* state = static_cast<AnimationState*>(GetNativePointerOfField(self, kStatePointerField));
    if (state == nullptr)
        RaiseNullException();
    return *state;
}

MonoObject* Animation_get_clip(MonoObject* self)
{
    return ObjectToScriptingWrapper(Self(self).GetClip());
}

// A null clip is passed to SetClip and raises nothing here; only a missing component does.
void Animation_set_clip(MonoObject* self, MonoObject* clip)
{
    Self(self).SetClip(ClipOrNull(clip));
}

bool Animation_get_playAutomatically(MonoObject* self)
{
    return Self(self).GetPlayAutomatically();
}

void Animation_set_playAutomatically(MonoObject* self, bool play)
{
    Self(self).SetPlayAutomatically(play);
}

int Animation_get_wrapMode(MonoObject* self)
{
    return Self(self).GetWrapMode();
}

// The mode crosses as a plain integer and is not checked against the known values here. The play,
// queue and culling modes below are handled the same way.
void Animation_set_wrapMode(MonoObject* self, int mode)
{
    Self(self).SetWrapMode(mode);
}

// Acts on all states; stopping a single one goes through the call below, which takes a name.
void Animation_Stop(MonoObject* self)
{
    Self(self).StopAll();
}

void Animation_StopByName(MonoObject* self, MonoString* name)
{
    // Self is evaluated before the argument, so a missing component raises before the name is
    // converted and no std::string is alive at that moment.
    Self(self).StopByName(ScriptingStringToStdString(name));
}

void Animation_RewindByName(MonoObject* self, MonoString* name)
{
    Self(self).RewindByName(ScriptingStringToStdString(name));
}

void Animation_Rewind(MonoObject* self)
{
    Self(self).RewindAll();
}

void Animation_Sample(MonoObject* self)
{
    Self(self).Sample();
}

// Asks about the component as a whole, where IsPlaying below asks about one name.
bool Animation_get_isPlaying(MonoObject* self)
{
    return Self(self).IsPlayingAny();
}

bool Animation_IsPlaying(MonoObject* self, MonoString* name)
{
    return Self(self).IsPlayingByName(ScriptingStringToStdString(name));
}

bool Animation_Play(MonoObject* self, MonoString* name, int mode)
{
    return Self(self).Play(ScriptingStringToStdString(name), mode);
}

void Animation_CrossFade(MonoObject* self, MonoString* name, float fadeLength, int mode)
{
    Self(self).CrossFade(ScriptingStringToStdString(name), fadeLength, mode);
}

void Animation_Blend(MonoObject* self, MonoString* name, float targetWeight, float fadeLength)
{
    Self(self).Blend(ScriptingStringToStdString(name), targetWeight, fadeLength);
}

// The native call answers with a state, which goes through StateToScripting: script code gets null
// if there is none, and otherwise the wrapper that GetState would give for the same state.
MonoObject* Animation_CrossFadeQueued(MonoObject* self, MonoString* name, float fadeLength, int queue, int mode)
{
    return StateToScripting(Self(self).CrossFadeQueued(ScriptingStringToStdString(name), fadeLength, queue, mode));
}

MonoObject* Animation_PlayQueued(MonoObject* self, MonoString* name, int queue, int mode)
{
    return StateToScripting(Self(self).PlayQueued(ScriptingStringToStdString(name), queue, mode));
}

void Animation_AddClip(MonoObject* self, MonoObject* clip, MonoString* name, int firstFrame, int lastFrame,
                       bool addLoopFrame)
{
    Animation& animation = Self(self);
    AnimationClip* native = ClipOrNull(clip);
    // Both objects are checked before the name is converted, so the raise happens with no
    // std::string alive. AddClip takes a reference, which a null clip could not provide.
    if (native == nullptr)
        RaiseNullException();
    animation.AddClip(*native, ScriptingStringToStdString(name), firstFrame, lastFrame, addLoopFrame);
}

void Animation_RemoveClip(MonoObject* self, MonoObject* clip)
{
    Animation& animation = Self(self);
    AnimationClip* native = ClipOrNull(clip);
    if (native == nullptr)
        RaiseNullException();
    animation.RemoveClip(*native);
}

// Ends in the same native name as the call above; the string argument picks the overload that
// removes by name.
void Animation_RemoveClip2(MonoObject* self, MonoString* name)
{
    Self(self).RemoveClip(ScriptingStringToStdString(name));
}

// Counts clips, not states: a loop over GetStateAtIndex has to take its limit from GetStateCount.
int Animation_GetClipCount(MonoObject* self)
{
    return Self(self).GetClipCount();
}

bool Animation_PlayDefaultAnimation(MonoObject* self, int mode)
{
    return Self(self).PlayDefaultAnimation(mode);
}

void Animation_SyncLayer(MonoObject* self, int layer)
{
    Self(self).SyncLayer(layer);
}

MonoObject* Animation_GetState(MonoObject* self, MonoString* name)
{
    return StateToScripting(Self(self).GetState(ScriptingStringToStdString(name)));
}

MonoObject* Animation_GetStateAtIndex(MonoObject* self, int index)
{
    Animation& animation = Self(self);
    // With 3 states, 0 to 2 are valid, and -1 or 3 raise a managed exception. The count is read on
    // each call, so an index kept by script code can go out of range once states are removed.
    if (index < 0 || index >= animation.GetStateCount())
        RaiseVeltoException("Animation State out of bounds!");
    return StateToScripting(animation.GetStateAtIndex(index));
}

int Animation_GetStateCount(MonoObject* self)
{
    return Self(self).GetStateCount();
}

bool Animation_get_animatePhysics(MonoObject* self)
{
    return Self(self).GetAnimatePhysics();
}

void Animation_set_animatePhysics(MonoObject* self, bool animatePhysics)
{
    Self(self).SetAnimatePhysics(animatePhysics);
}

bool Animation_get_animateOnlyIfVisible(MonoObject* self)
{
    // An older two-way view of the culling type: every value other than kBasedOnRenderers reads as
    // false.
    return Self(self).GetCullingType() == Animation::kBasedOnRenderers;
}

void Animation_set_animateOnlyIfVisible(MonoObject* self, bool onlyIfVisible)
{
    // False writes kAlwaysAnimate whatever was set before, so writing back a false that was just
    // read can replace another culling type.
    Self(self).SetCullingType(onlyIfVisible ? Animation::kBasedOnRenderers : Animation::kAlwaysAnimate);
}

int Animation_get_cullingType(MonoObject* self)
{
    return Self(self).GetCullingType();
}

void Animation_set_cullingType(MonoObject* self, int type)
{
    Self(self).SetCullingType(type);
}

// The bounds are written into memory that the caller provides instead of being returned; the
// setter below reads them through a pointer in the same way.
void Animation_get_localBounds(MonoObject* self, AABB* bounds)
{
    *bounds = Self(self).GetLocalBounds();
}

void Animation_set_localBounds(MonoObject* self, const AABB* bounds)
{
    Self(self).SetLocalBounds(*bounds);
}

float AnimationState_get_time(MonoObject* self)
{
    // The cast narrows the native time to the float handed to script code, so a precise time need
    // not survive being read and set again.
    return static_cast<float>(State(self).GetTime());
}

void AnimationState_set_time(MonoObject* self, float time)
{
    State(self).SetTime(time);
}

float AnimationState_get_speed(MonoObject* self)
{
    return State(self).GetSpeed();
}

void AnimationState_set_speed(MonoObject* self, float speed)
{
    State(self).SetSpeed(speed);
}

float AnimationState_get_length(MonoObject* self)
{
    // The length given to script code is the end of the state's range as it stands; no start is
    // subtracted.
    return State(self).GetRangeEnd();
}

void AnimationState_set_layer(MonoObject* self, int layer)
{
    State(self).SetLayer(layer);
}

MonoObject* AnimationState_get_clip(MonoObject* self)
{
    return ObjectToScriptingWrapper(State(self).GetClip());
}

MonoString* AnimationState_get_name(MonoObject* self)
{
    return ScriptingStringNew(State(self).GetName());
}

// Ties managed method names to the functions above. A name must be spelled as the managed class
// declares it, which is not always the function's own: INTERNAL_CALL_Stop leads to Animation_Stop.
// Mono passes the arguments by position, so when a parameter changes here, the managed declaration
// has to change with it.
const InternalCallTable kAnimationCalls(
    "VeltoEngine.Animation", {
                                 INTERNAL_CALL("get_clip", Animation_get_clip),
                                 INTERNAL_CALL("set_clip", Animation_set_clip),
                                 INTERNAL_CALL("get_playAutomatically", Animation_get_playAutomatically),
                                 INTERNAL_CALL("set_playAutomatically", Animation_set_playAutomatically),
                                 INTERNAL_CALL("get_wrapMode", Animation_get_wrapMode),
                                 INTERNAL_CALL("set_wrapMode", Animation_set_wrapMode),
                                 INTERNAL_CALL("INTERNAL_CALL_Stop", Animation_Stop),
                                 INTERNAL_CALL("Internal_StopByName", Animation_StopByName),
                                 INTERNAL_CALL("Internal_RewindByName", Animation_RewindByName),
                                 INTERNAL_CALL("INTERNAL_CALL_Rewind", Animation_Rewind),
                                 INTERNAL_CALL("INTERNAL_CALL_Sample", Animation_Sample),
                                 INTERNAL_CALL("get_isPlaying", Animation_get_isPlaying),
                                 INTERNAL_CALL("IsPlaying", Animation_IsPlaying),
                                 INTERNAL_CALL("Play", Animation_Play),
                                 INTERNAL_CALL("CrossFade", Animation_CrossFade),
                                 INTERNAL_CALL("Blend", Animation_Blend),
                                 INTERNAL_CALL("CrossFadeQueued", Animation_CrossFadeQueued),
                                 INTERNAL_CALL("PlayQueued", Animation_PlayQueued),
                                 INTERNAL_CALL("AddClip", Animation_AddClip),
                                 INTERNAL_CALL("RemoveClip", Animation_RemoveClip),
                                 INTERNAL_CALL("RemoveClip2", Animation_RemoveClip2),
                                 INTERNAL_CALL("GetClipCount", Animation_GetClipCount),
                                 INTERNAL_CALL("PlayDefaultAnimation", Animation_PlayDefaultAnimation),
                                 INTERNAL_CALL("INTERNAL_CALL_SyncLayer", Animation_SyncLayer),
                                 INTERNAL_CALL("GetState", Animation_GetState),
                                 INTERNAL_CALL("GetStateAtIndex", Animation_GetStateAtIndex),
                                 INTERNAL_CALL("GetStateCount", Animation_GetStateCount),
                                 INTERNAL_CALL("get_animatePhysics", Animation_get_animatePhysics),
                                 INTERNAL_CALL("set_animatePhysics", Animation_set_animatePhysics),
                                 INTERNAL_CALL("get_animateOnlyIfVisible", Animation_get_animateOnlyIfVisible),
                                 INTERNAL_CALL("set_animateOnlyIfVisible", Animation_set_animateOnlyIfVisible),
                                 INTERNAL_CALL("get_cullingType", Animation_get_cullingType),
                                 INTERNAL_CALL("set_cullingType", Animation_set_cullingType),
                                 INTERNAL_CALL("INTERNAL_get_localBounds", Animation_get_localBounds),
                                 INTERNAL_CALL("INTERNAL_set_localBounds", Animation_set_localBounds),
                             });

// Here the first argument is a managed AnimationState, so these functions must start from State.
// Self expects the wrapper of a component and would not find the pointer field.
const InternalCallTable kAnimationStateCalls("VeltoEngine.AnimationState",
                                             {
                                                 INTERNAL_CALL("get_time", AnimationState_get_time),
                                                 INTERNAL_CALL("set_time", AnimationState_set_time),
                                                 INTERNAL_CALL("get_speed", AnimationState_get_speed),
                                                 INTERNAL_CALL("set_speed", AnimationState_set_speed),
                                                 INTERNAL_CALL("get_length", AnimationState_get_length),
                                                 INTERNAL_CALL("set_layer", AnimationState_set_layer),
                                                 INTERNAL_CALL("get_clip", AnimationState_get_clip),
                                                 INTERNAL_CALL("get_name", AnimationState_get_name),
                                             });
} // namespace
