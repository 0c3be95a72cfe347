// Routes messages to the native functions that receive them. Classes register their receivers from their class
// initialisers; once all have, ResolveAllMessageReceivers hands the receivers down to subclasses and builds a bit
// matrix, so that asking whether a class receives a message is one bit read. Nothing is delivered before that.
// The engine's handler lives from the GameObject class initialiser to its clean-up. Main thread only.
#pragma once

#include "Objects/Messages/MessageDefinition.h"

#include <map>
#include <string_view>
#include <vector>

using MessageReceiver = void (*)(Object& receiver, MessageID message, const MessageArgument& argument);
// Tells whether this particular object does anything with a message that its general receiver would get.
using CanReceiveTest = bool (*)(Object& receiver, MessageID message, const MessageArgument& argument);

struct ClassMessageReceivers
{
    struct Slot
    {
        MessageReceiver receiver = nullptr;
        MessageParameter parameter = MessageParameter::None;
    };

    std::vector<Slot> slots; // By message ID.
    MessageReceiver generalReceiver = nullptr;
    CanReceiveTest canReceive = nullptr;

    Slot GetSlot(MessageID message) const;
    void SetSlot(MessageID message, Slot slot);
    void InheritFrom(const ClassMessageReceivers& ancestor);
};

class MessageHandler
{
public:
    // Numbers the definitions from 0 in byte order of their names; those of one name share an ID. They must outlive
    // the handler.
    void AssignMessageIDs(std::span<const MessageDefinition* const> definitions);

    // `parameter` is what the receiver expects; None leaves it unchecked.
    void RegisterReceiver(ClassID classID, const MessageDefinition& message, MessageReceiver receiver,
                          MessageParameter parameter = MessageParameter::None);
    // The general receiver gets every message meant for scripts that the class has no receiver of its own for.
    void RegisterGeneralReceiver(ClassID classID, MessageReceiver receiver, CanReceiveTest canReceive);
    // Puts everything registered so far into force.
    void BuildReceiverMatrix();

    // False for unknown classes and messages.
    bool ClassReceives(ClassID classID, MessageID message) const;
    bool WillHandle(Object& object, MessageID message) const;
    // Does nothing when the object's class does not receive the message.
    void Deliver(Object& object, MessageID message, const MessageArgument& argument) const;

    int GetMessageCount() const { return static_cast<int>(m_Definitions.size()); }
    // These three need an ID below GetMessageCount().
    const MessageDefinition& GetMessageDefinition(MessageID message) const { return *m_Definitions[message]; }
    const char* MessageIDToName(MessageID message) const { return GetMessageDefinition(message).GetName(); }
    MessageParameter MessageIDToParameter(MessageID message) const
    {
        return GetMessageDefinition(message).GetParameter();
    }

private:
    ClassMessageReceivers& GetRegistered(ClassID classID);
    std::size_t InheritRegisteredReceivers();
    bool AcceptsMessage(std::size_t classIndex, MessageID message) const;

    std::vector<bool> m_CanReceive;                      // Bit (class ID + class count * message ID).
    std::vector<ClassMessageReceivers> m_Receivers;      // By class ID.
    std::vector<ClassMessageReceivers> m_Registered;     // By class ID; collects until the matrix is built.
    std::vector<const MessageDefinition*> m_Definitions; // By message ID.
    std::map<std::string_view, MessageID> m_NameIndex;
};

void CreateMessageHandler();
void DestroyMessageHandler();
MessageHandler& GetMessageHandler();

// Run once at start-up, after the class post-initialisers.
void ResolveAllMessageReceivers();
