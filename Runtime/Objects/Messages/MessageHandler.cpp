#include "Objects/Messages/MessageHandler.h"

#include "Core/Log/Log.h"
#include "Core/Text/Format.h"

#include <optional>
#include <utility>

namespace
{
std::optional<MessageHandler> s_Handler;

std::string_view TextOrEmpty(const char* text)
{
    return text ? text : "";
}

void ReportConflicts(const MessageDefinition& kept, const MessageDefinition& other)
{
    const std::string name = kept.GetName();
    const std::string parameterConflict =
        "There are conflicting definitions of the message: " + name +
        ". The parameter of one message has to be the same across all definitions of that message.";

    if (kept.GetParameter() != other.GetParameter())
        LogError(parameterConflict);
    if (TextOrEmpty(kept.GetParameterTypeName()) != TextOrEmpty(other.GetParameterTypeName()))
        LogError(parameterConflict);
    if (kept.GetOptions() != other.GetOptions())
        LogError("There are conflicting options of the message: " + name);
}

// Negative IDs become indices beyond every table.
std::size_t ToIndex(ClassID classID)
{
    return static_cast<std::uint32_t>(classID);
}
} // namespace

ClassMessageReceivers::Slot ClassMessageReceivers::GetSlot(MessageID message) const
{
    return message < std::ssize(slots) ? slots[message] : Slot{};
}

void ClassMessageReceivers::SetSlot(MessageID message, Slot slot)
{
    if (message >= std::ssize(slots))
        slots.resize(message + 1);
    slots[message] = slot;
}

// The can-receive test is not handed down.
void ClassMessageReceivers::InheritFrom(const ClassMessageReceivers& ancestor)
{
    for (MessageID message = 0; message < std::ssize(ancestor.slots); ++message)
    {
        if (!GetSlot(message).receiver)
            SetSlot(message, ancestor.slots[message]);
    }
    if (!generalReceiver)
        generalReceiver = ancestor.generalReceiver;
}

void MessageHandler::AssignMessageIDs(std::span<const MessageDefinition* const> definitions)
{
    std::map<std::string_view, const MessageDefinition*> byName;
    for (const MessageDefinition* definition : definitions)
    {
        if (definition->HasOption(MessageOptions::KeptOutOfTable))
            continue;
        const auto [entry, isNew] = byName.emplace(definition->GetName(), definition);
        if (!isNew)
            ReportConflicts(*entry->second, *definition);
    }

    m_NameIndex.clear();
    m_Definitions.clear();
    for (const auto& [name, definition] : byName)
    {
        m_NameIndex[name] = GetMessageCount();
        m_Definitions.push_back(definition);
    }

    for (const MessageDefinition* definition : definitions)
    {
        if (const auto entry = m_NameIndex.find(definition->GetName()); entry != m_NameIndex.end())
            definition->m_ID = entry->second;
    }
}

void MessageHandler::RegisterReceiver(ClassID classID, const MessageDefinition& message, MessageReceiver receiver,
                                      MessageParameter parameter)
{
    if (message.GetID() != kNoMessageID)
        GetRegistered(classID).SetSlot(message.GetID(), {receiver, parameter});
}

void MessageHandler::RegisterGeneralReceiver(ClassID classID, MessageReceiver receiver, CanReceiveTest canReceive)
{
    ClassMessageReceivers& receivers = GetRegistered(classID);
    receivers.generalReceiver = receiver;
    receivers.canReceive = canReceive;
}

ClassMessageReceivers& MessageHandler::GetRegistered(ClassID classID)
{
    m_Registered.resize(kClassIDCount);
    return m_Registered[ToIndex(classID)];
}

// Answers one more than the highest registered class ID.
std::size_t MessageHandler::InheritRegisteredReceivers()
{
    std::vector<ClassID> classes;
    FindAllDerivedClasses(ClassID::Object, &classes, false);

    // Nearest ancestor first: a class's own receivers win, then its parent's.
    for (const ClassID classID : classes)
    {
        for (ClassID base = GetBaseClassID(classID); base != ClassID::Object; base = GetBaseClassID(base))
            GetRegistered(classID).InheritFrom(GetRegistered(base));
    }
    return classes.empty() ? 1 : ToIndex(classes.back()) + 1;
}

void MessageHandler::BuildReceiverMatrix()
{
    const std::size_t classCount = InheritRegisteredReceivers();
    m_Receivers = std::exchange(m_Registered, {});
    m_Receivers.resize(classCount);

    m_CanReceive.assign(classCount * m_Definitions.size(), false);
    for (std::size_t classIndex = 0; classIndex < classCount; ++classIndex)
    {
        for (MessageID message = 0; message < GetMessageCount(); ++message)
            m_CanReceive[classIndex + classCount * message] = AcceptsMessage(classIndex, message);
    }
}

bool MessageHandler::AcceptsMessage(std::size_t classIndex, MessageID message) const
{
    const MessageDefinition& definition = GetMessageDefinition(message);
    const ClassMessageReceivers::Slot slot = m_Receivers[classIndex].GetSlot(message);
    if (!slot.receiver)
        return m_Receivers[classIndex].generalReceiver && definition.HasOption(MessageOptions::ToScripts);
    if (slot.parameter == MessageParameter::None || slot.parameter == definition.GetParameter())
        return true;

    LogError(Format("The message: %s in the class with classID: %d uses a parameter type that is different from the "
                    "message's parameter type: %d != %d.",
                    definition.GetName(), static_cast<int>(classIndex), static_cast<int>(slot.parameter),
                    static_cast<int>(definition.GetParameter())));
    return false;
}

bool MessageHandler::ClassReceives(ClassID classID, MessageID message) const
{
    const std::size_t classCount = m_Receivers.size();
    return ToIndex(classID) < classCount && message >= 0 && message < GetMessageCount() &&
           m_CanReceive[ToIndex(classID) + classCount * message];
}

bool MessageHandler::WillHandle(Object& object, MessageID message) const
{
    if (!ClassReceives(object.GetClassID(), message))
        return false;
    const ClassMessageReceivers& receivers = m_Receivers[ToIndex(object.GetClassID())];
    return receivers.GetSlot(message).receiver || !receivers.canReceive || receivers.canReceive(object, message, {});
}

void MessageHandler::Deliver(Object& object, MessageID message, const MessageArgument& argument) const
{
    if (!ClassReceives(object.GetClassID(), message))
        return;
    const ClassMessageReceivers& receivers = m_Receivers[ToIndex(object.GetClassID())];
    const MessageReceiver ownReceiver = receivers.GetSlot(message).receiver;
    (ownReceiver ? ownReceiver : receivers.generalReceiver)(object, message, argument);
}

void CreateMessageHandler()
{
    s_Handler.emplace().AssignMessageIDs(MessageDefinition::GetAll());
}

void DestroyMessageHandler()
{
    s_Handler.reset();
}

MessageHandler& GetMessageHandler()
{
    return *s_Handler;
}

void ResolveAllMessageReceivers()
{
    GetMessageHandler().BuildReceiverMatrix();
}
