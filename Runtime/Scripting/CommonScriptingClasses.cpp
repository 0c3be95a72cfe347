/*
 * Indexes a fixed array by slot number. Setting a slot replaces the whole entry, so a slot holds a
 * class or a method but not both, and reading the other kind gives null.
 */
#include "Scripting/CommonScriptingClasses.h"

MonoClass* CommonScriptingClasses::GetClass(CommonSlot slot) const
{
    return m_Slots[static_cast<int>(slot)].klass;
}

ScriptingMethod* CommonScriptingClasses::GetMethod(CommonSlot slot) const
{
    return m_Slots[static_cast<int>(slot)].method;
}

void CommonScriptingClasses::SetClass(CommonSlot slot, MonoClass* klass)
{
    m_Slots[static_cast<int>(slot)] = {klass, nullptr};
}

void CommonScriptingClasses::SetMethod(CommonSlot slot, ScriptingMethod* method)
{
    m_Slots[static_cast<int>(slot)] = {nullptr, method};
}

void CommonScriptingClasses::Clear()
{
    m_Slots.fill({});
}
