/*
 * Finds a managed value type by name, allocates arrays or boxes of it and copies native values
 * into their fields. A writer works out the address of its record once; its setters then ask
 * FieldAddress for the field's place and store there. A type that was not found gives a null
 * class, then null arrays and boxes, then a writer without an address whose setters do nothing, so
 * a caller can fill records without testing each step.
 */
#include "Scripting/ScriptingRecords.h"

#include "Core/Log/Log.h"
#include "Core/Text/Format.h"
#include "Scripting/MonoManager.h"
#include "Scripting/ScriptingStrings.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/object.h>

#include <cstring>
#include <string>

ScriptingRecordType::ScriptingRecordType(std::string_view nameSpace, std::string_view className)
{
    MonoManager* manager = GetMonoManager();
    m_Class = manager != nullptr ? manager->FindClassInAllImages(nameSpace, className) : nullptr;
    // Reference types are refused too: their array elements are pointers, so fields written at an
    // element's address would run over the neighbouring elements.
    if (m_Class == nullptr || !mono_class_is_valuetype(m_Class))
    {
        LogError(Format("The record type %s.%s could not be found.", std::string(nameSpace).c_str(),
                        std::string(className).c_str()));
        m_Class = nullptr;
    }
}

MonoArray* ScriptingRecordType::NewArray(std::size_t count) const
{
    if (m_Class == nullptr)
        return nullptr;
    return mono_array_new(mono_domain_get(), m_Class, count);
}

MonoObject* ScriptingRecordType::NewBoxed() const
{
    if (m_Class == nullptr)
        return nullptr;
    return mono_object_new(mono_domain_get(), m_Class);
}

ScriptingRecordWriter::ScriptingRecordWriter(const ScriptingRecordType& type, MonoArray* array, std::size_t index)
    : m_Class(array != nullptr ? type.GetClass() : nullptr)
{
    if (m_Class != nullptr)
    {
        // The value size leaves out the object header and is the distance between elements: with
        // 24-byte records, index 2 starts 48 bytes after index 0. The index must be below the
        // array's length, since no bounds are checked here.
        const int size = mono_class_value_size(m_Class, nullptr);
        m_Value = mono_array_addr_with_size(array, size, index);
    }
}

ScriptingRecordWriter::ScriptingRecordWriter(const ScriptingRecordType& type, MonoObject* boxed)
    : m_Class(boxed != nullptr ? type.GetClass() : nullptr)
{
    if (m_Class != nullptr)
        m_Value = static_cast<char*>(mono_object_unbox(boxed));
}

// With a 16-byte object header, a field at offset 24 lies 8 bytes into the record.
char* ScriptingRecordWriter::FieldAddress(const char* field, std::size_t size) const
{
    if (m_Value == nullptr)
        return nullptr;
    MonoClassField* found = mono_class_get_field_from_name(m_Class, field);
    int alignment = 0;
    // Comparing sizes keeps a setter from writing past its field: SetDouble on a 4-byte field is
    // logged and skipped. Only the size is compared, not the type.
    if (found == nullptr || static_cast<std::size_t>(mono_type_size(mono_field_get_type(found), &alignment)) != size)
    {
        LogError(Format("The record %s has no field %s of %d bytes.", mono_class_get_name(m_Class), field,
                        static_cast<int>(size)));
        return nullptr;
    }
    // A field's offset counts the object header, which a value inside an array or a box does not have before it.
    return m_Value + mono_field_get_offset(found) - sizeof(MonoObject);
}

void ScriptingRecordWriter::SetString(const char* field, std::string_view text)
{
    SetObject(field, reinterpret_cast<MonoObject*>(ScriptingStringNew(text)));
}

void ScriptingRecordWriter::SetInt(const char* field, std::int32_t value)
{
    if (char* address = FieldAddress(field, sizeof(value)))
        std::memcpy(address, &value, sizeof(value));
}

void ScriptingRecordWriter::SetUInt(const char* field, std::uint32_t value)
{
    if (char* address = FieldAddress(field, sizeof(value)))
        std::memcpy(address, &value, sizeof(value));
}

void ScriptingRecordWriter::SetDouble(const char* field, double value)
{
    if (char* address = FieldAddress(field, sizeof(value)))
        std::memcpy(address, &value, sizeof(value));
}

void ScriptingRecordWriter::SetObject(const char* field, MonoObject* object)
{
    // The barrier tells the collector about the new reference; after a plain copy it could miss an
    // object that only this record holds.
    if (char* address = FieldAddress(field, sizeof(void*)))
        mono_gc_wbarrier_generic_store(address, object);
}
