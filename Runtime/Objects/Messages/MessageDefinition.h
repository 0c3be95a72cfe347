// Describes one message: its name, what it carries and who may receive it. A definition is a static object that
// enters itself in a process-wide list; the MessageHandler numbers that list when the engine starts.
#pragma once

#include "Objects/Messages/MessageArgument.h"

#include <span>

using MessageID = std::int32_t;
inline constexpr MessageID kNoMessageID = -1;

enum class MessageOptions : std::int32_t
{
    NativeOnly = 0,
    ToScripts = 1,       // Also reaches script components, through their general receiver.
    KeptOutOfTable = 2,  // Gets no ID and is never delivered.
    OnlyWhenEnabled = 4, // Disabled script behaviours drop it.
    ToEnabledScripts = ToScripts | OnlyWhenEnabled,
};

class MessageDefinition
{
public:
    // Both texts must outlive the definition. `parameterTypeName` is the script-side type of the argument, where
    // `parameter` alone does not give it.
    MessageDefinition(const char* name, MessageOptions options, MessageParameter parameter = MessageParameter::None,
                      const char* parameterTypeName = nullptr);
    ~MessageDefinition();
    MessageDefinition(const MessageDefinition&) = delete;
    MessageDefinition& operator=(const MessageDefinition&) = delete;

    // Every definition, in the order of construction.
    static std::span<const MessageDefinition* const> GetAll();

    const char* GetName() const { return m_Name; }
    const char* GetParameterTypeName() const { return m_ParameterTypeName; }
    MessageID GetID() const { return m_ID; }
    MessageParameter GetParameter() const { return m_Parameter; }
    MessageOptions GetOptions() const { return m_Options; }
    bool HasOption(MessageOptions option) const
    {
        return (static_cast<std::int32_t>(m_Options) & static_cast<std::int32_t>(option)) != 0;
    }

private:
    friend class MessageHandler;

    const char* m_Name;
    const char* m_ParameterTypeName;
    mutable MessageID m_ID = kNoMessageID;
    MessageParameter m_Parameter;
    MessageOptions m_Options;
};
