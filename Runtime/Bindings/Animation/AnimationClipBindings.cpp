// The internal calls of VeltoEngine.AnimationClip, and of VeltoEngine.AnimationEvent, whose object reaches a clip's
// native event only for the length of one event call. Also the sender that calls events on scripts.
#include "Animation/Animation.h"
#include "Animation/AnimationBinder.h"
#include "Animation/AnimationClip.h"
#include "Bindings/InternalCallTable.h"
#include "Core/Log/Log.h"
#include "Core/Math/AnimationCurve.h"
#include "Core/Text/Format.h"
#include "Objects/GameObject.h"
#include "Scripting/CommonScriptingClasses.h"
#include "Scripting/MonoBehaviour.h"
#include "Scripting/MonoScript.h"
#include "Scripting/ScriptingManager.h"
#include "Scripting/ScriptingMethod.h"
#include "Scripting/ScriptingNativePointer.h"
#include "Scripting/ScriptingObjectServices.h"
#include "Scripting/ScriptingStrings.h"
#include "Scripting/ScriptingTypeRegistry.h"
#include "Scripting/ScriptingWrapper.h"

#include <mono/metadata/attrdefs.h>
#include <mono/metadata/object.h>

namespace
{
constexpr const char* kEventPointerField = "eventPointer";

AnimationClip& Self(MonoObject* self)
{
    auto* clip = ObjectCast<AnimationClip>(ResolveWrapperToObject(self));
    if (clip == nullptr)
        RaiseNullException();
    return *clip;
}

void AnimationClip_Internal_CreateAnimationClip(MonoObject* self)
{
    auto* clip = CreateObject<AnimationClip>();
    clip->OnLoaded(LoadMode::CreatedFromCode);
    AttachScriptingWrapper(self, *clip);
}

float AnimationClip_get_length(MonoObject* self)
{
    return Self(self).GetRange().second;
}

float AnimationClip_get_startTime(MonoObject* self)
{
    return Self(self).GetRange().first;
}

float AnimationClip_get_frameRate(MonoObject* self)
{
    return Self(self).GetSampleRate();
}

void AnimationClip_SetCurve(MonoObject* self, MonoString* path, MonoObject* type, MonoString* property,
                            MonoObject* curve)
{
    if (type == nullptr)
        RaiseNullExceptionMessage("(null)");
    MonoClass* klass = ScriptingTypeRegistry::ClassFromTypeObject(type);
    ClassID classID = klass != nullptr ? GetNativeClassIDForScriptingClass(klass) : ClassID::Undefined;
    PPtr<MonoScript> script;
    if (classID == ClassID::MonoBehaviour)
    {
        MonoScript* found = FindScriptByClass(klass);
        if (found == nullptr)
        {
            LogError("The script class couldn't be found");
            return;
        }
        script = found;
    }
    AnimationClip& clip = Self(self);
    const auto* native =
        curve != nullptr
            ? static_cast<const AnimationCurve*>(GetNativePointerOfField(curve, kAnimationCurvePointerField))
            : nullptr;
    const std::int32_t id =
        classID == ClassID::Undefined ? AnimationClip::kNoComponentClass : static_cast<std::int32_t>(classID);
    clip.SetCurve(ScriptingStringToStdString(path), id, script, ScriptingStringToStdString(property), native);
}

void AnimationClip_EnsureQuaternionContinuity(MonoObject* self)
{
    Self(self).EnsureQuaternionContinuity();
}

void AnimationClip_ClearCurves(MonoObject* self)
{
    Self(self).ClearCurves();
}

int AnimationClip_get_wrapMode(MonoObject* self)
{
    return Self(self).GetWrapMode();
}

void AnimationClip_set_wrapMode(MonoObject* self, int mode)
{
    Self(self).SetWrapMode(mode);
}

void AnimationClip_AddEvent(MonoObject* self, MonoObject* event)
{
    AnimationClip& clip = Self(self);
    const auto* native = event != nullptr
                             ? static_cast<const AnimationEvent*>(GetNativePointerOfField(event, kEventPointerField))
                             : nullptr;
    if (native == nullptr)
        RaiseNullExceptionMessage("(null)");
    clip.AddEvent(*native);
}

void AnimationClip_get_localBounds(MonoObject* self, AABB* bounds)
{
    *bounds = Self(self).GetBounds();
}

void AnimationClip_set_localBounds(MonoObject* self, const AABB* bounds)
{
    Self(self).SetBounds(*bounds);
}

// Frees an event that the object owns; scripts make none, so there is nothing to free yet.
void AnimationEvent_Destroy(MonoObject* self)
{
    SetNativePointerOfField(self, kEventPointerField, nullptr);
}

// The argument for a method's one parameter, by its type; false when the type is none that an event can give.
bool MakeEventArgument(ScriptingMethod& method, const AnimationEvent& event, MonoObject*& argument,
                       MonoObject*& eventObject)
{
    MonoClass* parameter = method.GetFirstParameterClass();
    const CommonScriptingClasses& common = GetScriptingManager()->GetCommonClasses();
    MonoDomain* domain = mono_domain_get();
    if (parameter == mono_get_single_class())
    {
        float value = event.floatParameter;
        argument = mono_value_box(domain, parameter, &value);
    }
    else if (parameter == mono_get_int32_class() || mono_class_is_enum(parameter))
    {
        std::int32_t value = event.intParameter;
        argument = mono_value_box(domain, parameter, &value);
    }
    else if (parameter == mono_get_string_class())
    {
        argument = reinterpret_cast<MonoObject*>(ScriptingStringNew(event.data));
    }
    else if (parameter == common.GetClass(CommonSlot::AnimationEvent))
    {
        eventObject = mono_object_new(domain, parameter);
        SetNativePointerOfField(eventObject, kEventPointerField, const_cast<AnimationEvent*>(&event));
        argument = eventObject;
    }
    else if (mono_class_is_subclass_of(parameter, GetWrapperBaseClass(), false))
    {
        argument = ObjectToScriptingWrapper(event.objectReferenceParameter.Get());
    }
    else
    {
        return false;
    }
    return true;
}

void SendEventToScripts(GameObject& gameObject, const AnimationEvent& fired, AnimationState& state)
{
    AnimationEvent event = fired;
    event.stateSender = &state;
    std::vector<InstanceID> scripts;
    for (std::size_t i = 0; i < gameObject.GetComponentCount(); ++i)
        if (Component* component = gameObject.GetComponentPtrAtIndex(i))
            if (component->GetClassID() == ClassID::MonoBehaviour)
                scripts.push_back(component->GetInstanceID());
    for (const InstanceID id : scripts)
    {
        auto* behaviour = ObjectCast<MonoBehaviour>(FindObjectInMemory(id));
        if (behaviour == nullptr || behaviour->GetInstance() == nullptr)
            continue;
        ScriptingMethod* method = behaviour->FindMethod(event.functionName);
        if (method == nullptr)
            continue;
        MonoObject* argument = nullptr;
        MonoObject* eventObject = nullptr;
        if (method->GetParameterCount() > 1 ||
            (method->GetParameterCount() == 1 && !MakeEventArgument(*method, event, argument, eventObject)))
        {
            LogError(Format("Failed to call AnimationEvent %s of class %s.\nThe function must have either 0 or 1 "
                            "parameters and the parameter can only be: string, float, int, enum, Object and "
                            "AnimationEvent.",
                            event.functionName.c_str(), behaviour->GetScriptClassName().c_str()),
                     id);
            continue;
        }
        // An object parameter whose reference does not resolve is given null.
        behaviour->InvokeMethodOrCoroutineChecked(method, argument, nullptr, method->GetParameterCount() == 1);
        if (eventObject != nullptr)
            SetNativePointerOfField(eventObject, kEventPointerField, nullptr);
    }
}

// A float or bool field of the script's class or a base class, by name.
bool FindScriptField(Object& behaviour, std::string_view attribute, BoundType& type, std::int64_t& offset)
{
    MonoObject* instance = static_cast<MonoBehaviour&>(behaviour).GetInstance();
    if (instance == nullptr || attribute.find('.') != std::string_view::npos)
        return false;
    const std::string name(attribute);
    MonoClassField* field = mono_class_get_field_from_name(mono_object_get_class(instance), name.c_str());
    if (field == nullptr || (mono_field_get_flags(field) & MONO_FIELD_ATTR_STATIC) != 0)
        return false;
    switch (mono_type_get_type(mono_field_get_type(field)))
    {
    case MONO_TYPE_R4:
        type = BoundType::Float;
        break;
    case MONO_TYPE_BOOLEAN:
        type = BoundType::Bool;
        break;
    default:
        return false;
    }
    offset = mono_field_get_offset(field);
    return true;
}

const bool kScriptFieldFinderInstalled = (AnimationBinder::SetScriptFieldFinder(FindScriptField), true);

// The sender is set when the first binding table is made, which is before any script runs.
const bool kSenderInstalled = (Animation::SetEventSender(SendEventToScripts), true);

const InternalCallTable kAnimationClipCalls(
    "VeltoEngine.AnimationClip",
    {
        INTERNAL_CALL("Internal_CreateAnimationClip", AnimationClip_Internal_CreateAnimationClip),
        INTERNAL_CALL("get_length", AnimationClip_get_length),
        INTERNAL_CALL("get_startTime", AnimationClip_get_startTime),
        INTERNAL_CALL("get_stopTime", AnimationClip_get_length),
        INTERNAL_CALL("get_frameRate", AnimationClip_get_frameRate),
        INTERNAL_CALL("SetCurve", AnimationClip_SetCurve),
        INTERNAL_CALL("INTERNAL_CALL_EnsureQuaternionContinuity", AnimationClip_EnsureQuaternionContinuity),
        INTERNAL_CALL("INTERNAL_CALL_ClearCurves", AnimationClip_ClearCurves),
        INTERNAL_CALL("get_wrapMode", AnimationClip_get_wrapMode),
        INTERNAL_CALL("set_wrapMode", AnimationClip_set_wrapMode),
        INTERNAL_CALL("AddEvent", AnimationClip_AddEvent),
        INTERNAL_CALL("INTERNAL_get_localBounds", AnimationClip_get_localBounds),
        INTERNAL_CALL("INTERNAL_set_localBounds", AnimationClip_set_localBounds),
    });

const InternalCallTable kAnimationEventCalls("VeltoEngine.AnimationEvent",
                                             {
                                                 INTERNAL_CALL("Destroy", AnimationEvent_Destroy),
                                             });
} // namespace
