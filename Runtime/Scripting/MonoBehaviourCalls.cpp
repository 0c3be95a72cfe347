// How a script behaviour calls its script: methods by name with one converted argument, messages, and coroutines.
#include "Core/Log/Log.h"
#include "Core/Text/Format.h"
#include "Objects/GameObject.h"
#include "Objects/Managers/DelayedCallManager.h"
#include "Objects/Messages/MessageHandler.h"
#include "Scripting/Coroutine.h"
#include "Scripting/MonoBehaviour.h"
#include "Scripting/MonoManager.h"
#include "Scripting/ScriptingExceptions.h"
#include "Scripting/ScriptingInvocation.h"
#include "Scripting/ScriptingMessageRecords.h"
#include "Scripting/ScriptingStrings.h"
#include "Scripting/ScriptingWrapper.h"

#include <mono/metadata/metadata.h>

#include <cmath>
#include <cstdint>
#include <cstring>

namespace
{
MonoClass* Common(CommonSlot slot)
{
    MonoManager* manager = GetMonoManager();
    return manager != nullptr ? manager->GetCommonClasses().GetClass(slot) : nullptr;
}

bool IsPrimitive(int kind)
{
    return kind >= MONO_TYPE_BOOLEAN && kind <= MONO_TYPE_R8;
}

// A number of another kind, as the parameter's kind; false when no such conversion is made.
bool ConvertNumber(MonoObject* argument, int parameterKind, std::uint64_t& storage)
{
    const int argumentKind = mono_type_get_type(mono_class_get_type(mono_object_get_class(argument)));
    if (argumentKind != MONO_TYPE_I4 && argumentKind != MONO_TYPE_R4 && argumentKind != MONO_TYPE_R8)
        return false;
    // Only a boxed value may be unboxed.
    const void* value = mono_object_unbox(argument);
    double number = 0.0;
    if (argumentKind == MONO_TYPE_I4)
        number = *static_cast<const std::int32_t*>(value);
    else if (argumentKind == MONO_TYPE_R4)
        number = *static_cast<const float*>(value);
    else
        number = *static_cast<const double*>(value);
    if (parameterKind == MONO_TYPE_R8 && argumentKind != MONO_TYPE_R8)
    {
        const double converted = number;
        std::memcpy(&storage, &converted, sizeof(converted));
        return true;
    }
    if (parameterKind == MONO_TYPE_R4 && argumentKind != MONO_TYPE_R4)
    {
        const auto converted = static_cast<float>(number);
        std::memcpy(&storage, &converted, sizeof(converted));
        return true;
    }
    if (parameterKind == MONO_TYPE_I4 && argumentKind != MONO_TYPE_I4)
    {
        // Toward zero; a value out of range or NaN saturates rather than being undefined.
        std::int32_t converted = 0;
        if (std::isnan(number))
            converted = 0;
        else if (number >= 2147483647.0)
            converted = INT32_MAX;
        else if (number <= -2147483648.0)
            converted = INT32_MIN;
        else
            converted = static_cast<std::int32_t>(number);
        std::memcpy(&storage, &converted, sizeof(converted));
        return true;
    }
    return false;
}

// What the runtime is to receive for the one parameter, or null when the argument does not fit it as it is.
void* FitArgument(MonoType* parameter, MonoObject* argument, std::uint64_t& storage)
{
    const int kind = mono_type_get_type(parameter);
    MonoClass* parameterClass = mono_class_from_mono_type(parameter);
    MonoClass* argumentClass = mono_object_get_class(argument);
    if (IsPrimitive(kind))
    {
        if (argumentClass == parameterClass)
            return mono_object_unbox(argument);
        return ConvertNumber(argument, kind, storage) ? &storage : nullptr;
    }
    switch (kind)
    {
    case MONO_TYPE_STRING:
        return argumentClass == mono_get_string_class() ? argument : nullptr;
    case MONO_TYPE_OBJECT:
        return argument;
    case MONO_TYPE_VALUETYPE:
        return argumentClass == parameterClass ? mono_object_unbox(argument) : nullptr;
    case MONO_TYPE_CLASS:
    case MONO_TYPE_SZARRAY:
    case MONO_TYPE_GENERICINST:
        return mono_class_is_subclass_of(argumentClass, parameterClass, true) ? argument : nullptr;
    default:
        return nullptr;
    }
}

// Whether the method's first parameter takes a reference, as one of System.Object does, so that a number must come
// boxed.
bool TakesReference(const ScriptingMethod& method)
{
    void* iterator = nullptr;
    MonoType* parameter = mono_signature_get_params(mono_method_signature(method.method), &iterator);
    return parameter != nullptr && mono_type_is_reference(parameter);
}

template <class Value>
MonoObject* Box(MonoClass* klass, Value value)
{
    return mono_value_box(mono_domain_get(), klass, &value);
}
} // namespace

bool MonoBehaviour::CallMethodInactive(ScriptingMethod* method)
{
    MonoObject* instance = GetInstance();
    if (method == nullptr || instance == nullptr)
        return true;
    // Named by ID in the log: the call may destroy the behaviour.
    const InstanceID self = GetInstanceID();
    MonoObject* exception = nullptr;
    mono_runtime_invoke(method->method, instance, nullptr, &exception);
    if (exception != nullptr)
        LogException(exception, self);
    return exception == nullptr;
}

bool MonoBehaviour::CallMethodByName(std::string_view name)
{
    ScriptingMethod* method = FindMethod(name);
    if (method == nullptr)
        return false;
    CallMethodInactive(method);
    return true;
}

MonoObject* MonoBehaviour::CallMethodWithArgument(ScriptingMethod* method, MonoObject* argument, MonoObject** exception,
                                                  bool nullIsArgument)
{
    *exception = nullptr;
    if (!CheckThreadIsAttached())
        return nullptr;
    MonoObject* instance = GetInstance();
    const int parameterCount = method->GetParameterCount();
    if (parameterCount == 0)
        return mono_runtime_invoke(method->method, instance, nullptr, exception);
    if (parameterCount == 1 && argument == nullptr && nullIsArgument)
    {
        void* arguments[] = {nullptr};
        return mono_runtime_invoke(method->method, instance, arguments, exception);
    }

    if (parameterCount == 1 && argument != nullptr)
    {
        void* iterator = nullptr;
        MonoType* parameter = mono_signature_get_params(mono_method_signature(method->method), &iterator);
        std::uint64_t storage = 0;
        if (void* fitted = FitArgument(parameter, argument, storage))
        {
            void* arguments[] = {fitted};
            return mono_runtime_invoke(method->method, instance, arguments, exception);
        }
        ScriptingMethod* invokeMember = GetMonoManager()->GetCommonClasses().GetMethod(CommonSlot::InvokeMember);
        if (invokeMember == nullptr)
            return nullptr;
        void* arguments[] = {instance, ScriptingStringNew(method->GetName()), argument};
        return mono_runtime_invoke(invokeMember->method, nullptr, arguments, exception);
    }

    const std::string failed =
        Format("Failed to call function %s of class %s\n", method->GetName(), GetScriptClassName().c_str());
    const char* detail = argument != nullptr ? "Calling function %s with 1 parameter but the function requires %d."
                                             : "Calling function %s with no parameters but the function requires %d.";
    LogError(failed + Format(detail, method->GetName(), parameterCount), GetInstanceID());
    return nullptr;
}

void MonoBehaviour::InvokeMethodOrCoroutineChecked(ScriptingMethod* method, MonoObject* argument, Coroutine** started,
                                                   bool nullIsArgument)
{
    if (started != nullptr)
        *started = nullptr;
    const InstanceID self = GetInstanceID();
    MonoObject* exception = nullptr;
    MonoObject* result = CallMethodWithArgument(method, argument, &exception, nullIsArgument);
    if (exception != nullptr)
    {
        LogException(exception, self);
        return;
    }
    if (result == nullptr || FindObjectInMemory(self) == nullptr)
        return;
    Coroutine* coroutine = StartCoroutineIfEnumerator(method, result);
    if (started != nullptr)
        *started = coroutine;
}

Coroutine* MonoBehaviour::StartCoroutineIfEnumerator(ScriptingMethod* method, MonoObject* result)
{
    MonoClass* enumerator = Common(CommonSlot::IEnumerator);
    if (enumerator == nullptr || method->GetReturnClass() != enumerator)
        return nullptr;
    return Coroutine::Create(*this, result, method);
}

MonoObject* MonoBehaviour::StartCoroutine(std::string_view methodName, MonoObject* argument)
{
    const std::string name(methodName);
    if (!IsGameObjectActive())
    {
        LogError(Format("Coroutine '%s' couldn't be started because the the game object '%s' is inactive!",
                        name.c_str(), GetName()),
                 GetInstanceID());
        return nullptr;
    }
    ScriptingMethod* method = FindMethod(name);
    if (method == nullptr)
    {
        LogError(Format("Coroutine '%s' couldn't be started!", name.c_str()), GetInstanceID());
        return nullptr;
    }
    Coroutine* started = nullptr;
    InvokeMethodOrCoroutineChecked(method, argument, &started);
    return Coroutine::CreateManagedCoroutine(started);
}

MonoObject* MonoBehaviour::StartCoroutineFromEnumerator(MonoObject* enumerator)
{
    if (!IsGameObjectActive())
    {
        LogError(Format("Coroutine couldn't be started because the the game object '%s' is inactive!", GetName()),
                 GetInstanceID());
        return nullptr;
    }
    return Coroutine::CreateManagedCoroutine(Coroutine::Create(*this, enumerator, nullptr));
}

void MonoBehaviour::StopCoroutine(const char* methodName)
{
    if (DelayedCallManager* delayedCalls = GetDelayedCallManager())
    {
        delayedCalls->CancelCallDelayed(PPtr<Object>(this), Coroutine::ContinueCoroutine, Coroutine::CompareMethodName,
                                        const_cast<char*>(methodName));
    }
}

void MonoBehaviour::StopAllCoroutines()
{
    if (m_Coroutines.empty())
        return;
    if (DelayedCallManager* delayedCalls = GetDelayedCallManager())
        delayedCalls->CancelCallDelayed(PPtr<Object>(this), Coroutine::ContinueCoroutine);
    while (!m_Coroutines.empty())
        m_Coroutines.front().Detach();
}

bool MonoBehaviour::CanHandleMessage(MessageID message) const
{
    return GetInstance() != nullptr && m_ScriptCache && m_ScriptCache->GetMessageMethod(message) != nullptr;
}

void MonoBehaviour::HandleMessage(MessageID message, const MessageArgument& argument)
{
    ScriptingMethod* method = m_ScriptCache ? m_ScriptCache->GetMessageMethod(message) : nullptr;
    MonoObject* instance = GetInstance();
    if (instance == nullptr || method == nullptr)
        return;
    const MessageDefinition& definition = GetMessageHandler().GetMessageDefinition(message);
    if (!IsEnabled() && definition.HasOption(MessageOptions::OnlyWhenEnabled))
        return;

    ScriptingInvocation invocation(method);
    invocation.object = instance;
    invocation.logException = false;
    const bool boxes = TakesReference(*method);
    switch (argument.type)
    {
    case MessageParameter::None:
        break;
    case MessageParameter::Integer:
        if (boxes)
            invocation.arguments.AddObject(Box(mono_get_int32_class(), argument.AsInt()));
        else
            invocation.arguments.AddInt(argument.AsInt());
        break;
    case MessageParameter::Boolean:
        if (boxes)
            invocation.arguments.AddObject(Box(mono_get_boolean_class(), MonoBoolean{argument.AsBool()}));
        else
            invocation.arguments.AddBoolean(argument.AsBool());
        break;
    case MessageParameter::Float:
        if (boxes)
            invocation.arguments.AddObject(Box(mono_get_single_class(), argument.AsFloat()));
        else
            invocation.arguments.AddFloat(argument.AsFloat());
        break;
    case MessageParameter::ManagedObject: {
        MonoObject* object = ToMono(argument.managedObject);
        MonoClass* expected = method->GetParameterCount() > 0 ? method->GetFirstParameterClass() : nullptr;
        if (object != nullptr && expected != nullptr &&
            !mono_class_is_subclass_of(mono_object_get_class(object), expected, true))
        {
            LogError(Format("%s couldn't be called because the expected parameter %s doesn't match %s.",
                            method->GetName(), mono_class_get_name(expected),
                            mono_class_get_name(mono_object_get_class(object))),
                     GetInstanceID());
            return;
        }
        invocation.arguments.AddObject(object);
        break;
    }
    case MessageParameter::Collision:
        if (const MessageRecordConverter convert = GetMessageRecordConverter(argument.type))
        {
            invocation.arguments.AddObject(convert(argument));
            break;
        }
        return;
    case MessageParameter::Collision2D:
    case MessageParameter::Vector3:
    case MessageParameter::RootMotion:
        // Their managed records come with physics and animation.
        return;
    default:
        invocation.arguments.AddObject(ObjectToScriptingWrapper(argument.AsObject()));
        break;
    }
    invocation.AdjustArgumentCountToMethod();
    const InstanceID self = GetInstanceID();
    MonoObject* exception = nullptr;
    MonoObject* result = invocation.Invoke(&exception);
    if (exception != nullptr)
        LogException(exception, self);
    else if (result != nullptr && FindObjectInMemory(self) != nullptr)
        StartCoroutineIfEnumerator(method, result);
}
