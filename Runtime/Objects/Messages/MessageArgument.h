// The one value that travels with a message. It owns nothing: what it points at only has to outlive the send.
#pragma once

#include "Objects/Object.h"

#include <bit>
#include <cstdint>

// What a message carries: one of these, or an engine object, given by its class ID (see ObjectParameter).
enum class MessageParameter : std::int32_t
{
    None = 0,
    Integer = 100000,
    Boolean = 100001,
    Float = 100002,
    ManagedObject = 100003,
    Collision = 100004,
    Vector3 = 100005,
    RootMotion = 100006,
    Collision2D = 100007,
};

constexpr MessageParameter ObjectParameter(ClassID classID)
{
    return static_cast<MessageParameter>(classID);
}

struct MessageArgument
{
    MessageParameter type = MessageParameter::None;
    std::intptr_t value = 0;
    ScriptingObject* managedObject = nullptr;

    static MessageArgument FromInt(std::int32_t number) { return {MessageParameter::Integer, number}; }
    static MessageArgument FromBool(bool flag) { return {MessageParameter::Boolean, flag}; }
    static MessageArgument FromFloat(float number)
    {
        return {MessageParameter::Float, std::bit_cast<std::int32_t>(number)};
    }
    static MessageArgument FromManaged(ScriptingObject* object) { return {MessageParameter::ManagedObject, 0, object}; }
    static MessageArgument FromObject(ClassID parameterClass, Object* object)
    {
        return FromRecord(ObjectParameter(parameterClass), object);
    }
    static MessageArgument FromRecord(MessageParameter recordType, const void* record)
    {
        return {recordType, reinterpret_cast<std::intptr_t>(record)};
    }

    std::int32_t AsInt() const { return static_cast<std::int32_t>(value); }
    bool AsBool() const { return value != 0; }
    float AsFloat() const { return std::bit_cast<float>(AsInt()); }
    Object* AsObject() const { return AsRecord<Object>(); }
    template <class Record>
    Record* AsRecord() const
    {
        return reinterpret_cast<Record*>(value);
    }
};
