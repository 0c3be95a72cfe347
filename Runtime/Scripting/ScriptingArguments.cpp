/*
 * Stores each argument at the next free index of three parallel arrays: the value, the pointer the
 * runtime gets, and the kind. Booleans, ints and floats are copied into a value slot and the
 * pointer aims at that slot inside this same object, while references go into the pointer array
 * directly. Every add passes through Reserve first, so a refused argument leaves the count as it
 * was.
 */
#include "Scripting/ScriptingArguments.h"

#include "Core/Log/Log.h"
#include "Scripting/ScriptingStrings.h"

#include <cstring>

bool ScriptingArguments::Reserve()
{
    if (m_Count < kMaxArguments)
        return true;
    LogError("A managed call takes at most 10 arguments");
    m_IsOverfull = true;
    return false;
}

void ScriptingArguments::AddBoolean(bool value)
{
    if (!Reserve())
        return;
    m_Values[m_Count] = value ? 1 : 0;
    m_Pointers[m_Count] = &m_Values[m_Count];
    m_Kinds[m_Count++] = Kind::Boolean;
}

void ScriptingArguments::AddInt(int value)
{
    if (!Reserve())
        return;
    std::memcpy(&m_Values[m_Count], &value, sizeof(value));
    m_Pointers[m_Count] = &m_Values[m_Count];
    m_Kinds[m_Count++] = Kind::Int;
}

void ScriptingArguments::AddFloat(float value)
{
    if (!Reserve())
        return;
    std::memcpy(&m_Values[m_Count], &value, sizeof(value));
    m_Pointers[m_Count] = &m_Values[m_Count];
    m_Kinds[m_Count++] = Kind::Float;
}

void ScriptingArguments::AddString(std::string_view text)
{
    AddReference(ScriptingStringNew(text), Kind::String);
}

void ScriptingArguments::AddObject(MonoObject* object)
{
    AddReference(object, Kind::Object);
}

void ScriptingArguments::AddArray(MonoArray* array)
{
    AddReference(array, Kind::Array);
}

void ScriptingArguments::AddRecord(MonoObject* boxed)
{
    // The runtime takes a value type by the address of its data, so the box is opened here; a null
    // box becomes a null pointer.
    AddReference(boxed != nullptr ? mono_object_unbox(boxed) : nullptr, Kind::Record);
}

void ScriptingArguments::AddReference(void* reference, Kind kind)
{
    if (!Reserve())
        return;
    m_Pointers[m_Count] = reference;
    m_Kinds[m_Count++] = kind;
}

void ScriptingArguments::Truncate(int count)
{
    m_Count = count < m_Count ? count : m_Count;
}
