/*
 * Sorts a managed class into a script type and, for a class that can run, builds the table of
 * methods the engine calls on it. Build drives this in a fixed order: classify, map the methods by
 * name, size the table, then fill the fixed slots and after them the message slots. A method that
 * does not fit leaves its slot null. The classes that signatures are checked against come from the
 * Mono manager, and are null without it.
 */
#include "Scripting/MonoScriptCache.h"

#include "Core/Log/Log.h"
#include "Objects/ClassRegistry.h"
#include "Objects/Messages/MessageHandler.h"
#include "Objects/Object.h"
#include "Scripting/MonoManager.h"
#include "Scripting/ScriptingMethod.h"

#include <mono/metadata/metadata.h>

#include <array>
#include <cstring>

namespace
{
// Interfaces carry it too, so they are abstract scripts.
constexpr std::uint32_t kAbstractFlag = 0x80;

// Of the table's slots; the parameter rules are those of ScriptMethod.
constexpr std::array<const char*, kFixedScriptMethodCount> kFixedMethodNames = {
    "Update",
    "LateUpdate",
    "FixedUpdate",
    "Awake",
    "Start",
    "Main",
    "OnRenderObject",
    "OnEnable",
    "OnDisable",
    "OnDisableINTERNAL",
    "Start",
    "Main",
    "OnRenderImage",
    "OnDrawGizmos",
    "OnGUI",
    "OnValidate",
    "OnSerializeNetworkView",
    "OnNetworkInstantiate",
    "OnDestroy",
    "OnAudioFilterRead",
};

void LogScriptError(const std::string& text, int contextID)
{
    MonoManager* manager = GetMonoManager();
    LogMessage(text, 0, "", 0, LogMode::ScriptClassError | LogMode::Log, contextID,
               manager != nullptr ? manager->GetInstanceID() : 0);
}

MonoClass* Common(CommonSlot slot)
{
    MonoManager* manager = GetMonoManager();
    return manager != nullptr ? manager->GetCommonClasses().GetClass(slot) : nullptr;
}

bool IsCoroutine(const ScriptingMethod& method)
{
    // The null test keeps a method with no return class from matching when Common gives null too.
    // Only the exact class counts, so a method that returns the generic form of IEnumerator is not
    // a coroutine here.
    return method.GetReturnClass() != nullptr && method.GetReturnClass() == Common(CommonSlot::IEnumerator);
}

std::vector<MonoClass*> ParameterClasses(const ScriptingMethod& method)
{
    std::vector<MonoClass*> classes;
    // Mono keeps its place in the iterator: it must start null, and a null type marks the end.
    void* iterator = nullptr;
    while (MonoType* type = mono_signature_get_params(mono_method_signature(method.method), &iterator))
        classes.push_back(mono_class_from_mono_type(type));
    return classes;
}

int FirstParameterKind(const ScriptingMethod& method)
{
    void* iterator = nullptr;
    MonoType* type = mono_signature_get_params(mono_method_signature(method.method), &iterator);
    return type != nullptr ? mono_type_get_type(type) : 0;
}

std::string MessageTypeName(const MessageDefinition& message)
{
    switch (message.GetParameter())
    {
    case MessageParameter::Collision2D:
        return "Collision2D";
    case MessageParameter::Collision:
        return "Collision";
    default:
        break;
    }
    const auto parameter = static_cast<std::int32_t>(message.GetParameter());
    // No class is registered under the value kinds, so a message of a value names the type it takes itself (a
    // network message's "NetworkPlayer"): that is the type the script must use, and the report says it.
    if (parameter == -1 || parameter >= static_cast<std::int32_t>(MessageParameter::Integer))
        return message.GetParameterTypeName() != nullptr ? message.GetParameterTypeName() : "";
    return ClassIDToString(static_cast<ClassID>(parameter));
}

// Expects a method with exactly one parameter. The tests run from the type the message names,
// through System.Object and the two collision classes, to the value kinds, and last to engine
// classes by their ID.
bool AcceptsMessageParameter(const MessageDefinition& message, const ScriptingMethod& method)
{
    MonoClass* parameterClass = method.GetFirstParameterClass();
    const int kind = FirstParameterKind(method);
    const MessageParameter parameter = message.GetParameter();
    const auto parameterID = static_cast<std::int32_t>(parameter);
    MonoManager* manager = GetMonoManager();

    if (message.GetParameterTypeName() != nullptr && manager != nullptr &&
        parameterClass == manager->GetEngineClass(message.GetParameterTypeName(), true))
        return true;
    if (parameterID != -1 && parameterClass == Common(CommonSlot::SystemObject))
        return true;
    if (parameter == MessageParameter::Collision2D)
        return parameterClass == Common(CommonSlot::Collision2D);
    if (parameter == MessageParameter::Collision)
        return parameterClass == Common(CommonSlot::Collision);
    switch (parameter)
    {
    case MessageParameter::ManagedObject:
        return true;
    case MessageParameter::Boolean:
        return kind == MONO_TYPE_BOOLEAN;
    case MessageParameter::Float:
        return kind == MONO_TYPE_R4;
    case MessageParameter::Integer:
        return kind == MONO_TYPE_I4;
    default:
        break;
    }
    if (manager == nullptr || parameterID <= 0 || parameterID >= static_cast<std::int32_t>(MessageParameter::Integer))
        return false;
    const ClassID engineClass = manager->ScriptingClassToClassID(parameterClass);
    return engineClass != ClassID::Undefined && ClassDerivesFrom(engineClass, static_cast<ClassID>(parameterID));
}
} // namespace

// The caller owns the one reference the new cache starts with. The result is not null even for a
// null class.
MonoScriptCache* MonoScriptCache::Build(MonoClass* klass, const Object* script)
{
    auto* cache = new MonoScriptCache();
    cache->m_Class = klass;
    if (klass == nullptr)
    {
        cache->m_ScriptType = ScriptType::NoClass;
        return cache;
    }
    cache->m_ClassName = mono_class_get_name(klass);
    cache->ClassifyClass();
    // Types that cannot run leave with an empty method table. GetMethod indexes the table without
    // a range check, so a slot may be asked for only when the type is Behaviour or
    // ScriptableObject.
    if (cache->m_ScriptType != ScriptType::Behaviour && cache->m_ScriptType != ScriptType::ScriptableObject)
        return cache;

    const int contextID = script != nullptr ? script->GetInstanceID() : 0;
    cache->MapMethods();
    // The table is sized by the messages registered now. With 50 messages it has 20 + 50 = 70
    // entries, and message 3 sits at index 23. For a message registered later, GetMessageMethod
    // finds the index past the end and answers null.
    cache->m_Methods.assign(kFixedScriptMethodCount + GetMessageHandler().GetMessageCount(), nullptr);
    cache->FillFixedMethods(contextID);
    cache->FillMessageMethods(contextID);
    return cache;
}

void MonoScriptCache::Release()
{
    // fetch_sub returns the count before the subtraction, so 1 means this was the last reference.
    // The acquire-release order makes what other threads did before letting go visible here ahead
    // of the delete.
    if (m_ReferenceCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete this;
}

ScriptingMethod* MonoScriptCache::GetMessageMethod(int messageID) const
{
    const auto index = static_cast<std::size_t>(kFixedScriptMethodCount + messageID);
    // The sign test matters because a negative ID can still give a valid index: -1 leads to 19,
    // the OnAudioFilterRead slot.
    return messageID >= 0 && index < m_Methods.size() ? m_Methods[index] : nullptr;
}

ScriptingMethod* MonoScriptCache::FindMethod(std::string_view name) const
{
    const auto found = m_MethodsByName.find(name);
    return found != m_MethodsByName.end() ? found->second : nullptr;
}

void MonoScriptCache::ClassifyClass()
{
    const std::uint32_t flags = mono_class_get_flags(m_Class);
    // The order decides for a class that fits several types: an abstract class derived from
    // MonoBehaviour is Abstract and gets no table. A backtick in the metadata name marks a generic
    // class, such as Pool`1 with its one type parameter.
    if ((flags & kAbstractFlag) != 0)
        m_ScriptType = ScriptType::Abstract;
    else if (std::strchr(m_ClassName, '`') != nullptr)
        m_ScriptType = ScriptType::Generic;
    else if (MonoClass* behaviour = Common(CommonSlot::MonoBehaviour);
             behaviour != nullptr && mono_class_is_subclass_of(m_Class, behaviour, false))
        m_ScriptType = ScriptType::Behaviour;
    else if (MonoClass* scriptable = Common(CommonSlot::ScriptableObject);
             scriptable != nullptr && mono_class_is_subclass_of(m_Class, scriptable, false))
        m_ScriptType = ScriptType::ScriptableObject;
    else
        m_ScriptType = ScriptType::NotABehaviour;
}

void MonoScriptCache::MapMethods()
{
    std::vector<ScriptingMethod*> methods;
    GetScriptingManager()->GetMethodRegistry().AllMethodsInClass(m_Class, methods, kInstanceMethodsOnly);
    // emplace keeps the first entry of a name and drops later ones, so hiding a base's method
    // relies on the registry listing the derived class's first. Overloads share a name too: one is
    // kept, and only that one is checked for a slot.
    for (ScriptingMethod* method : methods)
        m_MethodsByName.emplace(method->GetName(), method);
}

void MonoScriptCache::FillFixedMethods(int contextID)
{
    for (int slot = 0; slot < kFixedScriptMethodCount; ++slot)
    {
        // The slot number indexes both the name table and ScriptMethod, so the two must keep the
        // same order. Start and Main each have two slots: a Start that returns void fills slots 4
        // and 10, while one that returns IEnumerator fills only slot 10.
        const std::string name = kFixedMethodNames[slot];
        ScriptingMethod* method = FindMethod(name);
        if (method == nullptr)
            continue;

        bool keep = true;
        switch (static_cast<ScriptMethod>(slot))
        {
        case ScriptMethod::OnRenderImage:
            keep = CheckMethodSignature(*method, {Common(CommonSlot::RenderTexture), Common(CommonSlot::RenderTexture)},
                                        contextID);
            break;
        case ScriptMethod::OnSerializeNetworkView:
            // One or two parameters will do. Any other count is measured against the longer form,
            // so a method with none is logged as needing exactly 2.
            keep = method->GetParameterCount() == 1
                       ? CheckMethodSignature(*method, {Common(CommonSlot::BitStream)}, contextID)
                       : CheckMethodSignature(*method,
                                              {Common(CommonSlot::BitStream), Common(CommonSlot::NetworkMessageInfo)},
                                              contextID);
            break;
        case ScriptMethod::OnNetworkInstantiate:
            keep = CheckMethodSignature(*method, {Common(CommonSlot::NetworkMessageInfo)}, contextID);
            break;
        case ScriptMethod::OnAudioFilterRead:
            keep =
                CheckMethodSignature(*method, {Common(CommonSlot::SingleArray), Common(CommonSlot::Int32)}, contextID);
            break;
        default:
            if (method->GetParameterCount() != 0)
            {
                LogScriptError("Script error: " + name + "() can not take parameters.", contextID);
                keep = false;
            }
            else if (IsCoroutine(*method))
            {
                const auto kind = static_cast<ScriptMethod>(slot);
                keep = kind == ScriptMethod::Start || kind == ScriptMethod::Main;
                // A coroutine is passed over silently for the UnlessCoroutine slots, since the
                // plain Start or Main slot takes it. For a method such as Update it is an error.
                if (!keep && kind != ScriptMethod::StartUnlessCoroutine && kind != ScriptMethod::MainUnlessCoroutine)
                    LogScriptError("Script error: " + name + "() can not be a coroutine.", contextID);
            }
            break;
        }
        if (keep)
            m_Methods[slot] = method;
    }
}

void MonoScriptCache::FillMessageMethods(int contextID)
{
    const MessageHandler& handler = GetMessageHandler();
    for (int messageID = 0; messageID < handler.GetMessageCount(); ++messageID)
    {
        const MessageDefinition& message = handler.GetMessageDefinition(messageID);
        // Without this option the slot stays null even when the script has a method of that name,
        // and nothing is logged.
        if (!message.HasOption(MessageOptions::ToScripts))
            continue;
        ScriptingMethod* method = FindMethod(message.GetName());
        if (method == nullptr)
            continue;

        const std::string name = message.GetName();
        const int parameterCount = method->GetParameterCount();
        if (parameterCount >= 2)
        {
            LogScriptError("Script error: " + name +
                               "\nThe message must have 0 or 1 parameters.\nThe message will be "
                               "ignored.",
                           contextID);
            continue;
        }
        if (parameterCount == 1 && message.GetParameter() == MessageParameter::None)
        {
            LogScriptError("Script error: " + name +
                               "\nThe message may not have any parameters.\nThe message will be ignored.",
                           contextID);
            continue;
        }
        // A method without parameters passes all three tests whatever the message carries, so a
        // script may leave out a value it does not need.
        if (parameterCount == 1 && !AcceptsMessageParameter(message, *method))
        {
            LogScriptError("Script error: " + name + "\nThis message parameter has to be of type: " +
                               MessageTypeName(message) + "\nThe message will be ignored.",
                           contextID);
            continue;
        }
        m_Methods[kFixedScriptMethodCount + messageID] = method;
    }
}

bool CheckMethodSignature(ScriptingMethod& method, const std::vector<MonoClass*>& expected, int contextID)
{
    const std::string head = std::string("Script error: ") + method.GetName() + ".\n";
    // The count has to match before the loop below, which indexes `expected` by the method's own
    // parameters.
    if (method.GetParameterCount() != static_cast<int>(expected.size()))
    {
        LogScriptError(head + "The function must have exactly " + std::to_string(expected.size()) +
                           " parameters.\nThe function will be ignored.",
                       contextID);
        return false;
    }
    const std::vector<MonoClass*> parameters = ParameterClasses(method);
    MonoClass* systemObject = Common(CommonSlot::SystemObject);
    for (std::size_t index = 0; index < parameters.size(); ++index)
    {
        MonoClass* parameter = parameters[index];
        // A parameter may be a base class or an interface of the class passed: in OnRenderImage, a
        // Texture parameter accepts a RenderTexture. An expected class that is null is accepted
        // only by a System.Object parameter.
        const bool accepts =
            parameter == systemObject ||
            (expected[index] != nullptr && parameter != nullptr &&
             (expected[index] == parameter || mono_class_is_subclass_of(expected[index], parameter, true)));
        if (accepts)
            continue;
        std::string names;
        // The first mismatch ends the check, so one call logs at most one error. It lists the
        // whole expected signature, such as "BitStream and NetworkMessageInfo".
        for (MonoClass* klass : expected)
            names += (names.empty() ? "" : " and ") + std::string(klass != nullptr ? mono_class_get_name(klass) : "");
        LogScriptError(head + "The function parameters have to be of type: " + names +
                           ".\nThe function will be ignored.",
                       contextID);
        return false;
    }
    return true;
}
