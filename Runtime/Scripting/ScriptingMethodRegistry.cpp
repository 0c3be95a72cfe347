/*
 * Caches method lookups in two maps: one holds the answers by class, name and flags, the other
 * owns the single record of each runtime method. GetMethod climbs the base classes by calling
 * itself, so each class on the way gets its own cached answer.
 */
#include "Scripting/ScriptingMethodRegistry.h"

#include "Scripting/ScriptingMethodFactory.h"

ScriptingMethod* ScriptingMethodRegistry::GetMethod(MonoClass* klass, std::string_view name, int flags)
{
    if (klass == nullptr)
        return nullptr;
    // Held across the recursion and the call to GetMethodFromRuntimeMethod, which lock it again,
    // so m_Lock must allow the same thread to lock it more than once.
    const ScopedLock lock(m_Lock);
    const auto key = std::make_tuple(klass, name, flags);
    if (const auto found = m_Answers.find(key); found != m_Answers.end())
        return found->second;

    ScriptingMethod* answer = nullptr;
    if (MonoMethod* method = m_Factory.FindMethod(klass, name, flags))
        answer = GetMethodFromRuntimeMethod(method);
    else if ((flags & kDoNotSearchBaseClasses) == 0)
        answer = GetMethod(mono_class_get_parent(klass), name, flags);
    // A miss is stored as null, which spares a second walk. The key copies the name here, so the
    // caller's string need not outlive the call.
    m_Answers.emplace(Key(klass, name, flags), answer);
    return answer;
}

ScriptingMethod* ScriptingMethodRegistry::GetMethodFromRuntimeMethod(MonoMethod* method)
{
    if (method == nullptr)
        return nullptr;
    const ScopedLock lock(m_Lock);
    std::unique_ptr<ScriptingMethod>& record = m_Methods[method];
    if (record == nullptr)
        record = m_Factory.Produce(method);
    return record.get();
}

void ScriptingMethodRegistry::AllMethodsInClass(MonoClass* klass, std::vector<ScriptingMethod*>& out, int flags)
{
    const ScopedLock lock(m_Lock);
    // An overridden method is listed for the derived class and again for the base, since these are
    // two runtime methods.
    for (; klass != nullptr; klass = mono_class_get_parent(klass))
    {
        void* iterator = nullptr;
        while (MonoMethod* method = mono_class_get_methods(klass, &iterator))
        {
            if (MethodPassesFlags(method, flags))
                out.push_back(GetMethodFromRuntimeMethod(method));
        }
        if ((flags & kDoNotSearchBaseClasses) != 0)
            break;
    }
}

void ScriptingMethodRegistry::InvalidateCache()
{
    const ScopedLock lock(m_Lock);
    m_Answers.clear();
    m_Methods.clear();
}
