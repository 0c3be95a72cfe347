// Managed value types that native code fills field by field, found by name, as single values or arrays. The
// collector moves objects and may reorder fields, so every reference is stored through its write barrier. A record's
// memory lives in a managed object: keep it on the stack, where the collector sees it, until the call it is for has
// run. Main thread, or a thread attached to the runtime.
#pragma once

#include "Scripting/ScriptingTypes.h"

#include <cstdint>
#include <string_view>

class ScriptingRecordType
{
public:
    // Null class, and every record then empty, when the type is not found; that is logged.
    ScriptingRecordType(std::string_view nameSpace, std::string_view className);

    MonoClass* GetClass() const { return m_Class; }
    MonoArray* NewArray(std::size_t count) const;
    // A boxed record with every field zero.
    MonoObject* NewBoxed() const;

private:
    MonoClass* m_Class = nullptr;
};

// Writes the fields of one record: an array element or a boxed value.
class ScriptingRecordWriter
{
public:
    ScriptingRecordWriter(const ScriptingRecordType& type, MonoArray* array, std::size_t index);
    ScriptingRecordWriter(const ScriptingRecordType& type, MonoObject* boxed);

    // A field that the type lacks is logged and left alone. Invalid UTF-8 becomes the empty string.
    void SetString(const char* field, std::string_view text);
    void SetInt(const char* field, std::int32_t value);
    void SetUInt(const char* field, std::uint32_t value);
    void SetDouble(const char* field, double value);
    void SetObject(const char* field, MonoObject* object);

private:
    char* FieldAddress(const char* field, std::size_t size) const;

    MonoClass* m_Class = nullptr;
    char* m_Value = nullptr;
};
